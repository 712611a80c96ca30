// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/command_line.h"

#include "cli/converter_command_line.h"
#include "cli/signature_options.h"
#include "convert/main_flow.h"
#include "platform/command_tail.h"

const char* const kConverterHelp =
    "Usage: ctv2mid [OPTION]... SCORE...\n"
    "Convert Cantova scores (.CTV) into Standard MIDI Files.\n"
    "\n"
    "A SCORE is a path (./song.ctv, ~/tunes/song, \"My Song.ctv\"; the .ctv may be\n"
    "left out), a name in DOS form (SONG, song.ctv, TUNES\\SONG: capitals, \"\\\"\n"
    "between directories, quoted for the shell), or \"-\" for standard input. Each\n"
    "MIDI file goes beside its score, with the score's name and the extension .mid;\n"
    "a score read from standard input or a FIFO goes to standard output.\n"
    "\n"
    "  -o, --output=FILE  write the MIDI file to FILE, or to standard output for \"-\"\n"
    "                     (one SCORE only)\n"
    "      --time=N/D     begin with that time signature in place of 4/4:\n"
    "                     3/4, 6/8, 2/2, ...\n"
    "      --key=KEY      begin with that key signature in place of C major:\n"
    "                     C, G, D, F#, Bb, Eb, ... major; Am, Em, C#m, Dm, ... minor\n"
    "  -h, --help         print this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "\"ctv2mid SONG\" and \"ctv2mid /?\" work as the DOS program did.\n"
    "\n"
    "Exit status: 0 when every score was converted, 1 when any failed, 2 for a\n"
    "wrong command line.\n";

namespace {

// Built at the first call and kept until the program ends, so the reference stays good. The names
// "time" and "key" must stay the ones that timeSignatureOption and keySignatureOption ask for;
// both take a value and have no short letter.
const ConverterCommand& converterCommand() {
    static const ConverterCommand command{"ctv2mid", "ctv", {{"time", 0, true}, {"key", 0, true}}, dosScoreName};
    return command;
}

// An option not given leaves its field nullopt; a malformed one leaves as a UsageError.
MidiSignatures signaturesAsked(const ParsedArguments& arguments) {
    MidiSignatures signatures;
    signatures.time = timeSignatureOption(arguments);
    signatures.key = keySignatureOption(arguments);
    return signatures;
}

}  // namespace

// Gives the shared runner two ways to work: the first function makes the converter applied to each
// job of the Linux forms, the second carries out the DOS forms through runConverter.
int runConverterCommandLine(const std::vector<std::string>& arguments) {
    return runConverterCommand(
        converterCommand(), kConverterHelp, arguments,
        [](const ParsedArguments& given) -> JobConverter {
            // Read once, when the converter is made, so a wrong --time or --key is a UsageError
            // before that converter has touched a score.
            const MidiSignatures signatures = signaturesAsked(given);
            // The signatures are captured by copy because the returned function outlives this
            // local; a reference would dangle by the first job.
            return [signatures](const ConversionJob& job) { convertJob(job, signatures); };
        },
        [](const std::vector<std::string>& dosArguments) {
            // Must come before runConverter: commandWord takes its words from the command tail,
            // not from an argument.
            setCommandTail(dosArguments);
            // One word alone is named in messages as it was typed.
            runConverter(dosArguments.size() == 1 ? dosArguments[0] : std::string());
            // Reached only when runConverter returns; a ProgramExit or PlatformFailure passes this
            // line by.
            return 0;
        });
}
