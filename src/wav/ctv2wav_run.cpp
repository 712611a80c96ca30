// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav/ctv2wav_run.h"

#include "cli/converter_command_line.h"
#include "cli/job_files.h"
#include "cli/score_reader.h"
#include "wav/melody_sound.h"
#include "wav/melody_tones.h"

const char* const kCtv2wavHelp =
    "Usage: ctv2wav [OPTION]... SCORE...\n"
    "Write Cantova scores (.CTV) as the sound the editor makes playing them from\n"
    "the first note: WAV files, 48 kHz, mono, 16-bit.\n"
    "\n"
    "A SCORE is a path (./song.ctv, ~/tunes/song, \"My Song.ctv\"; the .ctv may be\n"
    "left out), a name in DOS form (SONG, song.ctv, TUNES\\SONG: capitals, \"\\\"\n"
    "between directories, quoted for the shell), or \"-\" for standard input. Each\n"
    "WAV file goes beside its score, with the score's name and the extension .wav;\n"
    "a score read from standard input or a FIFO goes to standard output.\n"
    "\n"
    "  -o, --output=FILE  write the WAV file to FILE, or to standard output for \"-\"\n"
    "                     (one SCORE only)\n"
    "  -h, --help         print this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "Exit status: 0 when every score was written, 1 when any failed, 2 for a\n"
    "wrong command line.\n";

namespace {

std::string dosScoreName(const std::string& word) {
    return dosNameWithExtension(word, "CTV");
}

const ConverterCommand& wavCommand() {
    static const ConverterCommand command{"ctv2wav", "ctv", {}, dosScoreName, false};
    return command;
}

void convertScore(const ConversionJob& job) {
    const JobInput input = locateJobInput(job, dosScoreName);
    const BesideOutput beside = outputBeside(input, job, ".wav", false);
    const JobOutputRules rules{"score", true, false};
    checkJobOutput(job, input, beside, rules);
    const ConverterScore score = readConverterScore(input);
    std::string wav;
    failingAs(input.name, [&] {
        // The editor refuses to load these, so it never plays them.
        const int16_t tempo = score.elements.front().value;
        if (tempo < 1) {
            throw std::runtime_error("tempo " + std::to_string(tempo) + " in the header (it must be at least 1)");
        }
        wav = melodyWav(melodyTones(score.elements));
    });
    writeJobOutput(job, input, beside, wav, rules);
}

}  // namespace

int runCtv2wav(const std::vector<std::string>& arguments) {
    return runConverterCommand(wavCommand(), kCtv2wavHelp, arguments,
                               [](const ParsedArguments&) -> JobConverter { return convertScore; });
}
