#include "wav/ctv2wav_run.h"

#include <ostream>

#include "files/score_records.h"
#include "hostio/output_path.h"
#include "musicxml/score_host_file.h"
#include "platform/dos_files.h"
#include "platform/platform_failure.h"
#include "wav/melody_sound.h"
#include "wav/melody_tones.h"
#include "wav/wav_command_line.h"

namespace {

constexpr const char* kStandardOutput = "-";

std::string damagedScore(long long last, const std::vector<Note>& elements) {
    if (last < 0 || elements.empty())
        return "no record";
    if (last + 1 > kMaxScoreElements)
        return "more than " + std::to_string(kMaxScoreElements) + " records";
    if (elements.front().value <= 0)
        return "tempo " + std::to_string(elements.front().value) + " is not above 0";
    return {};
}

bool convertOne(const std::string& input, const std::string& output, std::ostream& out, std::ostream& err) {
    auto fail = [&](const std::string& file, const std::string& reason) {
        err << "ctv2wav: " << file << ": " << reason << "\n";
        return false;
    };
    if (output != kStandardOutput && sameExistingFile(input, output))
        return fail(input, "the output " + output + " would replace the score itself");
    std::string wav;
    try {
        long long last = -1;
        const std::vector<Note> elements = readHostScoreFile(input, last);
        // The editor refuses to load these, so it never plays them.
        const std::string problem = damagedScore(last, elements);
        if (!problem.empty())
            return fail(input, "damaged score: " + problem);
        wav = melodyWav(melodyTones(elements));
    } catch (const std::exception& error) {
        return fail(input, error.what());
    }
    if (output == kStandardOutput) {
        out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        out.flush();
        return out ? true : fail("standard output", "cannot write");
    }
    try {
        replaceHostFile(output, output, wav, WriteCare::Quick);
    } catch (const PlatformFailure& failure) {
        return fail(output, failureMessage(failure.kind()));
    }
    return true;
}

}  // namespace

int runCtv2wav(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    WavCommandLine line;
    try {
        line = parseWavCommandLine(words);
    } catch (const WavUsageError& error) {
        err << "ctv2wav: " << error.what() << "\n" << kWavUsage;
        return 2;
    }
    if (line.help) {
        out << kWavUsage;
        return 0;
    }
    if (line.version) {
        out << kWavVersion;
        return 0;
    }
    bool allWritten = true;
    for (const std::string& input : line.files) {
        const std::string output = line.output ? *line.output : outputPathBeside(input, ".wav", false);
        allWritten = convertOne(input, output, out, err) && allWritten;
    }
    return allWritten ? 0 : 1;
}
