// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/ctv2xml_run.h"

#include <cstdio>

#include "cli/converter_command_line.h"
#include "cli/job_files.h"
#include "cli/score_reader.h"
#include "cli/signature_options.h"
#include "cli/time_signature.h"
#include "musicxml/score_to_xml.h"

// --time, --key and --pickup are also declared in xmlCommand and handled in layoutAsked; a change
// to one of these places needs the others.
const char* const kCtv2xmlHelp =
    "Usage: ctv2xml [OPTION]... SCORE...\n"
    "Write Cantova scores (.CTV) as MusicXML.\n"
    "\n"
    "A SCORE is a path (./song.ctv, ~/tunes/song, \"My Song.ctv\"; the .ctv may be\n"
    "left out), a name in DOS form (SONG, song.ctv, TUNES\\SONG: capitals, \"\\\"\n"
    "between directories, quoted for the shell), or \"-\" for standard input. Each\n"
    "MusicXML file goes beside its score, with the score's name and the extension\n"
    ".musicxml; a score read from standard input or a FIFO goes to standard output.\n"
    "\n"
    "  -o, --output=FILE  write the MusicXML file to FILE, or to standard output for\n"
    "                     \"-\" (one SCORE only)\n"
    "      --time=N/D     bars of N beats of 1/D, notes tied across the bar lines:\n"
    "                     3/4, 6/8, 2/2, ...\n"
    "      --key=KEY      that key signature, the accidentals written by it:\n"
    "                     C, G, D, F#, Bb, Eb, ... major; Am, Em, C#m, Dm, ... minor\n"
    "      --pickup=N/D   with --time: the first bar an upbeat of N/D of a whole\n"
    "                     note (1/4, 3/8, ...), the bars counted after it\n"
    "  -h, --help         print this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "Exit status: 0 when every score was written, 1 when any failed, 2 for a\n"
    "wrong command line.\n";

namespace {

// Used both by the command and by convertScore when it locates the input, so both build DOS names
// with the same extension.
std::string dosScoreName(const std::string& word) {
    return dosNameWithExtension(word, "CTV");
}

// Built on the first call; later calls return the same object.
const ConverterCommand& xmlCommand() {
    static const ConverterCommand command{
        "ctv2xml", "ctv", {{"time", 0, true}, {"key", 0, true}, {"pickup", 0, true}}, dosScoreName, false};
    return command;
}

// Turns the options into a layout, throwing UsageError for a pickup that cannot be used. The
// pickup is checked for form first, then for the presence of --time, because the comparison after
// that reads layout.time.
LayoutOptions layoutAsked(const ParsedArguments& arguments) {
    LayoutOptions layout{timeSignatureOption(arguments), keySignatureOption(arguments), std::nullopt};
    if (const std::string* text = arguments.last("pickup")) {
        const std::optional<TimeSignature> length = parseTimeSignature(*text);
        if (!length)
            throw UsageError("--pickup: '" + *text + "' is no length N/D (1/4, 3/8, ...)");
        if (!layout.time)
            throw UsageError("--pickup needs --time: an upbeat is part of a bar");
        // Both lengths are in units of 512 to a whole note: 1/4 is 128 and a 3/4 bar 384, so that
        // pickup passes. An equal length is refused as well: layoutMeasures starts at bar minus
        // pickup, which would be 0, no upbeat at all, and negative for a longer one.
        const int units = measureUnits(*length);
        if (units >= measureUnits(*layout.time))
            throw UsageError("--pickup: " + *text + " is not shorter than a bar of " +
                             std::to_string(layout.time->beats) + "/" + std::to_string(layout.time->beatType));
        layout.pickupUnits = units;
    }
    return layout;
}

void convertScore(const ConversionJob& job, const LayoutOptions& layout) {
    const JobInput input = locateJobInput(job, dosScoreName);
    const BesideOutput beside = outputBeside(input, job, ".musicxml", false);
    // MusicXML is text: a terminal may show it.
    const JobOutputRules rules{"score", false, false};
    const ConverterScore score = readConverterScore(input);
    XmlConversion conversion;
    failingAs(input.name, [&] {
        // The title a score is known by is its file's name, as ctv2mid names its track.
        const auto last = static_cast<long long>(score.elements.size()) - 1;
        // `last` is the index of the final element. The size is made signed before the
        // subtraction, so an empty score gives -1 instead of wrapping.
        conversion = scoreToXml(score.elements, last, score.name, layout);
    });
    // Warnings do not stop the conversion; the document is still written below.
    for (const std::string& warning : conversion.warnings) {
        std::fprintf(stderr, "ctv2xml: %s: warning: %s\n", input.name.c_str(), warning.c_str());
    }
    // Puts the warnings out before the document, which may go to standard output on the same
    // terminal.
    std::fflush(stderr);
    writeJobOutput(job, input, beside, conversion.document, rules);
}

}  // namespace

int runCtv2xml(const std::vector<std::string>& arguments) {
    // The options are read once, in the outer function, and the layout then serves each job. The
    // inner function captures it by value because the local is gone by the time a job runs.
    return runConverterCommand(xmlCommand(), kCtv2xmlHelp, arguments, [](const ParsedArguments& given) -> JobConverter {
        const LayoutOptions layout = layoutAsked(given);
        return [layout](const ConversionJob& job) { convertScore(job, layout); };
    });
}
