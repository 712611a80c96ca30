// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/xml2ctv_run.h"

#include <cstdio>

#include "cli/converter_command_line.h"
#include "cli/job_files.h"
#include "files/score_records.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/mxl_archive.h"
#include "musicxml/xml_to_score.h"

const char* const kXml2ctvHelp =
    "Usage: xml2ctv [OPTION]... MUSICXMLFILE...\n"
    "Make Cantova scores (.CTV) from the melody of MusicXML files.\n"
    "\n"
    "A MUSICXMLFILE is a MusicXML score, partwise or timewise (.musicxml, .xml) or\n"
    "compressed (.mxl): a path (./song.musicxml, ~/tunes/song, \"My Song.mxl\"; the\n"
    ".musicxml may be left out), a name in DOS form (SONG, song.xml, TUNES\\SONG:\n"
    "capitals, \"\\\" between directories, quoted for the shell), or \"-\" for\n"
    "standard input. Each score goes beside its MusicXML file, with the file's\n"
    "name and the extension .ctv (.CTV beside a .XML), but never over a score\n"
    "already there, nor over one that -o names, unless -f is given; a file read\n"
    "from standard input or a FIFO gives its score to standard output.\n"
    "\n"
    "The melody is the first part's first voice: chords give their highest note,\n"
    "tied notes one note; tuplets and lengths the editor has no value for go to\n"
    "the nearest grid point.\n"
    "\n"
    "  -o, --output=FILE  write the score to FILE, or to standard output for \"-\"\n"
    "                     (one MUSICXMLFILE only)\n"
    "      --part=PART    take the melody from part PART: its number (1..) or its id\n"
    "      --voice=VOICE  take the melody from voice VOICE (1, 2, ...)\n"
    "  -f, --force        replace a score already there\n"
    "  -h, --help         print this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any failed, 2 for a\n"
    "wrong command line.\n";

namespace {

// Far more than any melody needs; a larger file is refused before reading.
constexpr std::size_t kMaxInputBytes = 32u << 20;

// Used both in the command's description and when an input is located, so the two complete a DOS
// name alike.
std::string dosXmlName(const std::string& word) {
    return dosNameWithExtension(word, "XML");
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const ConverterCommand& xmlImportCommand() {
    static const ConverterCommand command{
        "xml2ctv",  "musicxml", {{"part", 0, true}, {"voice", 0, true}, {"force", 'f', false}},
        dosXmlName, false,      "MusicXML file"};
    return command;
}

// Both options go through the same loop and differ only in the field they fill. An option that was
// not given leaves its field as MelodyChoice sets it up.
MelodyChoice choiceAsked(const ParsedArguments& arguments) {
    MelodyChoice choice;
    for (const char* name : {"part", "voice"}) {
        if (const std::string* value = arguments.last(name)) {
            // An empty value, as in "--part=", is an error of the command line, not the name of a
            // part to look for.
            if (value->empty())
                throw UsageError(std::string("--") + name + ": an empty value");
            (std::string_view(name) == "part" ? choice.part : choice.voice) = *value;
        }
    }
    return choice;
}

// Converts one input. The output is settled and checked before the input is read, so a refused
// output costs no reading, and the score is written only after the whole conversion has succeeded.
void importFile(const ConversionJob& job, const MelodyChoice& choice, bool force) {
    const JobInput input = locateJobInput(job, dosXmlName);
    const BesideOutput beside = outputBeside(input, job, ".ctv", true);
    // A score is the user's work: one already there is replaced only when
    // asked (-f).
    const JobOutputRules rules{"MusicXML file", true, !force, !force};
    checkJobOutput(job, input, beside, rules);
    const InputBytes bytes = readJobInput(input, kMaxInputBytes);
    // Declared outside the lambda because the warnings and the elements are needed after it has
    // run.
    XmlImport score;
    failingAs(input.name, [&] {
        // The reported length is compared, not the size of the bytes, and this happens before any
        // unpacking or parsing.
        if (bytes.lengthBytes > static_cast<int64_t>(kMaxInputBytes))
            throw std::runtime_error("longer than " + std::to_string(kMaxInputBytes) + " bytes");
        // The content decides, not the extension, so a compressed score is recognised under any
        // name and from standard input as well.
        const std::string document = looksLikeZip(bytes.bytes) ? musicXmlFromArchive(bytes.bytes) : bytes.bytes;
        const XmlMelody melody = readMusicXmlMelody(document, choice);
        // The message names the part and voice that were actually read, which helps when neither
        // was asked for.
        if (melody.events.empty())
            throw std::runtime_error("part " + melody.part + ", voice " + melody.voice + " has no notes");
        score = scoreFromMelody(melody);
        // Element 0 is the header, so fewer than two elements mean an empty score. This can happen
        // although there were events: a voice of rests alone whose lengths need the grid adds
        // nothing.
        if (score.elements.size() < 2)
            throw std::runtime_error("part " + melody.part + ", voice " + melody.voice + " has no notes");
    });
    for (const std::string& warning : score.warnings)
        std::fprintf(stderr, "xml2ctv: %s: warning: %s\n", input.name.c_str(), warning.c_str());
    // The warnings are out before the score is written, which may go to standard output.
    std::fflush(stderr);
    // Exactly the bytes the editor saves: blank texts throughout.
    writeJobOutput(job, input, beside, encodeScoreImage(score.elements), rules);
}

}  // namespace

// The outer lambda turns the parsed arguments into the converter, so an empty --part or --voice is
// found before that converter can be applied to a job.
int runXml2ctv(const std::vector<std::string>& arguments) {
    return runConverterCommand(xmlImportCommand(), kXml2ctvHelp, arguments,
                               [](const ParsedArguments& given) -> JobConverter {
                                   const MelodyChoice choice = choiceAsked(given);
                                   const bool force = given.has("force");
                                   // Captured by value: the converter is used after the outer
                                   // lambda has returned, when references to its locals would
                                   // dangle.
                                   return [choice, force](const ConversionJob& job) { importFile(job, choice, force); };
                               });
}
