#include "import/mid2ctv_run.h"

#include <ostream>

#include "files/score_records.h"
#include "hostio/host_file_bytes.h"
#include "hostio/output_path.h"
#include "import/import_command_line.h"
#include "import/import_score.h"
#include "import/smf_reader.h"
#include "platform/dos_files.h"
#include "platform/platform_failure.h"

namespace {

// Far more than any melody needs; a larger file is refused before reading.
constexpr std::size_t kMaxMidiFileBytes = 16u << 20;

bool importOne(const std::string& input, const std::string& output, const ImportOptions& options, std::ostream& err) {
    auto fail = [&](const std::string& file, const std::string& reason) {
        err << "mid2ctv: " << file << ": " << reason << "\n";
        return false;
    };
    if (sameExistingFile(input, output))
        return fail(input, "the output " + output + " would replace the MIDI file itself");
    ImportedScore score;
    try {
        score = importScore(readMidiFile(readHostFileBytes(input, kMaxMidiFileBytes)), options);
    } catch (const std::exception& error) {
        return fail(input, error.what());
    }
    for (const std::string& warning : score.warnings)
        err << "mid2ctv: " << input << ": warning: " << warning << "\n";
    try {
        // Exactly the bytes the editor saves: blank texts throughout.
        replaceHostFile(output, output, encodeScoreImage(score.elements), WriteCare::Quick);
    } catch (const PlatformFailure& failure) {
        return fail(output, failureMessage(failure.kind()));
    }
    return true;
}

}  // namespace

int runMid2ctv(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    ImportCommandLine line;
    try {
        line = parseImportCommandLine(words);
    } catch (const ImportUsageError& error) {
        err << "mid2ctv: " << error.what() << "\n" << kImportUsage;
        return 2;
    }
    if (line.help) {
        out << kImportUsage;
        return 0;
    }
    if (line.version) {
        out << kImportVersion;
        return 0;
    }
    bool allWritten = true;
    for (const std::string& input : line.files) {
        const std::string output = line.output ? *line.output : outputPathBeside(input, ".ctv", true);
        allWritten = importOne(input, output, line.import, err) && allWritten;
    }
    return allWritten ? 0 : 1;
}
