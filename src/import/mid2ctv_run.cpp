// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/mid2ctv_run.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "cli/converter_command_line.h"
#include "cli/job_files.h"
#include "files/score_records.h"
#include "import/import_score.h"
#include "import/smf_reader.h"

// Hands the shared converter runner a command description, this help text and a function that
// reads the options. That function returns the converter for the jobs, so a bad number raises
// UsageError before importFile handles a file. importFile takes one job from MIDI bytes through
// importScore to the encoded score, with the output checked first and written last.
const char* const kMid2ctvHelp =
    "Usage: mid2ctv [OPTION]... MIDIFILE...\n"
    "Make Cantova scores (.CTV) from the melody of Standard MIDI Files.\n"
    "\n"
    "A MIDIFILE is a path (./song.mid, ~/tunes/song, \"My Song.mid\"; the .mid may be\n"
    "left out), a name in DOS form (SONG, song.mid, TUNES\\SONG: capitals, \"\\\"\n"
    "between directories, quoted for the shell), or \"-\" for standard input. Each\n"
    "score goes beside its MIDI file, with the file's name and the extension .ctv\n"
    "(.CTV beside a .MID), but never over a score already there unless -f is given;\n"
    "a MIDI file read from standard input or a FIFO gives its score to standard\n"
    "output.\n"
    "\n"
    "  -o, --output=FILE  write the score to FILE, or to standard output for \"-\"\n"
    "                     (one MIDIFILE only)\n"
    "      --track=N      take the melody from track N (1..), not the one with the\n"
    "                     most notes\n"
    "      --channel=N    take only the notes of channel N (1..16); without it, all\n"
    "                     but channel 10\n"
    "  -f, --force        replace a score already beside the MIDI file\n"
    "  -h, --help         print this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any failed, 2 for a\n"
    "wrong command line.\n";

namespace {

// Far more than any melody needs; a larger file is refused before reading.
constexpr std::size_t kMaxMidiFileBytes = 16u << 20;
// A MIDI file's header holds its track count in 16 bits. Whether the file has the track asked for
// shows only later, in importScore.
constexpr int kMostTracks = 65535;
constexpr int kMostChannels = 16;

// One function of one argument serves both the command description and locateJobInput, so both
// read a DOS name with the same extension.
std::string dosMidiName(const std::string& word) {
    return dosNameWithExtension(word, "MID");
}

// Built on the first call and kept, since callers get a reference. In the option entries 0 stands
// for no short letter, and true marks an option that takes a value.
const ConverterCommand& importCommand() {
    static const ConverterCommand command{
        "mid2ctv",   "mid", {{"track", 0, true}, {"channel", 0, true}, {"force", 'f', false}},
        dosMidiName, false, "MIDI file"};
    return command;
}

std::optional<int> numberOption(const ParsedArguments& arguments, const std::string& name, int highest) {
    const std::string* text = arguments.last(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars skips no blanks and takes no plus sign. It stops at the first character that does
    // not fit, so the end test refuses "3x". A number too big for int comes back as an error; 0
    // and -1 parse but fail the range.
    if (text->empty() || error != std::errc() || end != text->data() + text->size() || value < 1 || value > highest) {
        throw UsageError("--" + name + ": '" + *text + "' is no number 1.." + std::to_string(highest));
    }
    return value;
}

ImportOptions importAsked(const ParsedArguments& arguments) {
    ImportOptions options;
    options.track = numberOption(arguments, "track", kMostTracks);
    options.channel = numberOption(arguments, "channel", kMostChannels);
    return options;
}

void importFile(const ConversionJob& job, const ImportOptions& options, bool force) {
    const JobInput input = locateJobInput(job, dosMidiName);
    const BesideOutput beside = outputBeside(input, job, ".ctv", true);
    // A score is the user's work: the one beside the MIDI file is replaced
    // only when asked (-f), or when -o names it.
    const JobOutputRules rules{"MIDI file", true, !force};
    // Comes before the read, and with the same rules as the write at the end, so an output that is
    // not allowed costs no conversion.
    checkJobOutput(job, input, beside, rules);
    const InputBytes midi = readJobInput(input, kMaxMidiFileBytes);
    ImportedScore score;
    failingAs(input.name, [&] {
        // Exactly 16,777,216 bytes still pass; one more is refused before readMidiFile parses
        // anything.
        if (midi.lengthBytes > static_cast<int64_t>(kMaxMidiFileBytes)) {
            throw std::runtime_error("longer than " + std::to_string(kMaxMidiFileBytes) + " bytes");
        }
        score = importScore(readMidiFile(midi.bytes), options);
    });
    // Warnings do not stop the write. They go to stderr because the score itself may go to
    // standard output.
    for (const std::string& warning : score.warnings) {
        std::fprintf(stderr, "mid2ctv: %s: warning: %s\n", input.name.c_str(), warning.c_str());
    }
    std::fflush(stderr);
    // Exactly the bytes the editor saves: blank texts throughout.
    writeJobOutput(job, input, beside, encodeScoreImage(score.elements), rules);
}

}  // namespace

int runMid2ctv(const std::vector<std::string>& arguments) {
    return runConverterCommand(
        importCommand(), kMid2ctvHelp, arguments, [](const ParsedArguments& given) -> JobConverter {
            const ImportOptions options = importAsked(given);
            const bool force = given.has("force");
            // Captured by value: the converter is called after this function has returned and its
            // locals are gone.
            return [options, force](const ConversionJob& job) { importFile(job, options, force); };
        });
}
