// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav/ctv2wav_run.h"

#include <optional>

#include "cli/converter_command_line.h"
#include "cli/job_files.h"
#include "cli/score_reader.h"
#include "platform/ascii_case.h"
#include "wav/melody_sound.h"
#include "wav/melody_tones.h"

// Converts score files to sound by plugging score reading and melody rendering into the shared
// converter command line. The option handler settles the format once and returns a converter that
// is run with a job. For that job the output is checked before the score is read, the notes become
// a list of tones, and the samples are then streamed to the output. Problems with the tempo or the
// WAV length stop a job before writing starts.
const char* const kCtv2wavHelp =
    "Usage: ctv2wav [OPTION]... SCORE...\n"
    "Write Cantova scores (.CTV) as the sound the editor makes playing them from\n"
    "the first note: WAV or FLAC files, 48 kHz, mono, 16-bit.\n"
    "\n"
    "A SCORE is a path (./song.ctv, ~/tunes/song, \"My Song.ctv\"; the .ctv may be\n"
    "left out), a name in DOS form (SONG, song.ctv, TUNES\\SONG: capitals, \"\\\"\n"
    "between directories, quoted for the shell), or \"-\" for standard input. Each\n"
    "sound file goes beside its score, with the score's name and the extension\n"
    ".wav (or .flac); a score read from standard input or a FIFO goes to standard\n"
    "output. A melody longer than a WAV file can hold (about 12 hours 25 minutes)\n"
    "is refused as WAV, with nothing written; FLAC holds any melody.\n"
    "\n"
    "  -o, --output=FILE  write the sound to FILE, or to standard output for \"-\"\n"
    "                     (one SCORE only); a FILE named *.flac gets FLAC\n"
    "      --format=FMT   wav or flac, whatever the names (default: wav, or flac\n"
    "                     for -o *.flac)\n"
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
    // Built on the first call and kept, so the returned reference stays valid.
    static const ConverterCommand command{"ctv2wav", "ctv", {{"format", 0, true}}, dosScoreName, false};
    return command;
}

bool namedFlac(const ConversionJob& job) {
    // Only a host path can choose FLAC by name. The size test wants at least one character before
    // the extension and keeps the substr start in range; case does not matter, so "a.Flac" counts.
    const std::string& name = job.output.hostPath;
    return job.output.kind == OutputTarget::Kind::HostPath && name.size() > 5 &&
           upperAscii(name.substr(name.size() - 5)) == ".FLAC";
}

void convertScore(const ConversionJob& job, std::optional<SoundFormat> chosen) {
    // The option wins over the name: -o x.flac with --format=wav still writes WAV. With neither,
    // the result is WAV.
    const SoundFormat format = chosen ? *chosen : namedFlac(job) ? SoundFormat::Flac : SoundFormat::Wav;
    const JobInput input = locateJobInput(job, dosScoreName);
    const BesideOutput beside = outputBeside(input, job, format == SoundFormat::Flac ? ".flac" : ".wav", false);
    const JobOutputRules rules{"score", true, false};
    checkJobOutput(job, input, beside, rules);
    const ConverterScore score = readConverterScore(input);
    std::vector<MelodyTone> tones;
    // The tones are filled in by reference, as they are needed after this block; failures inside
    // it are tied to the input's name.
    failingAs(input.name, [&] {
        // The editor refuses to load these, so it never plays them.
        const int16_t tempo = score.elements.front().value;
        if (tempo < 1) {
            throw std::runtime_error("tempo " + std::to_string(tempo) + " in the header (it must be at least 1)");
        }
        // Reached only with a tempo of at least 1.
        tones = melodyTones(score.elements);
        // Refused before a byte of the file is written.
        if (format == SoundFormat::Wav) {
            checkWavLength(tones);
        }
    });
    // The tones are complete by now, but the sound is not held in memory: writeMelodySound hands
    // its bytes to put piece by piece.
    writeJobOutputStream(
        job, input, beside,
        [&](const std::function<void(std::string_view)>& put) { writeMelodySound(tones, format, put); }, rules);
}

}  // namespace

int runCtv2wav(const std::vector<std::string>& arguments) {
    return runConverterCommand(wavCommand(), kCtv2wavHelp, arguments,
                               [](const ParsedArguments& parsed) -> JobConverter {
                                   // Stays empty without the option, which leaves the choice to
                                   // each job's output name.
                                   std::optional<SoundFormat> format;
                                   if (const std::string* word = parsed.last("format")) {
                                       // The match is exact, so "FLAC" in capitals is refused.
                                       if (*word == "wav") {
                                           format = SoundFormat::Wav;
                                       } else if (*word == "flac") {
                                           format = SoundFormat::Flac;
                                       } else {
                                           // Thrown before a converter exists, so a wrong format
                                           // stops the run with no score converted.
                                           throw UsageError("unknown format '" + *word + "' (wav or flac)");
                                       }
                                   }
                                   // The format is captured by copy because the converter outlives
                                   // this local variable.
                                   return [format](const ConversionJob& job) { convertScore(job, format); };
                               });
}
