/*
 * Turns the words of the command line into an XmlCommandLine in one pass from left to right, then
 * checks how the results go together. For long options, one helper recognises the name, joined to
 * its value or not, and another takes the value, moving the loop's index on when the value is a
 * word of its own. Bad values, unknown options and wrong combinations end in a UsageError.
 */
#include "musicxml/xml_command_line.h"

const char* const kXmlUsage =
    "usage: ctv2xml [--time N/D] [--key K] [-o OUT] FILE...\n"
    "Writes each .CTV score FILE as MusicXML beside it (FILE.musicxml).\n"
    "  --time N/D  bars of N beats of 1/D, with notes tied across the bar lines\n"
    "  --key K     a key signature: C G D ... F Bb Eb ..., DO SOL ... FA SIb ...,\n"
    "              \"m\" after it for minor (Am, LAm), or -7..7 flats or sharps\n"
    "  -o OUT      write to OUT (one FILE only)\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

const char* const kXmlVersion = "ctv2xml (Cantova) 1.0\n";

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE".
std::string optionValue(std::span<const std::string> words, std::size_t& at, const std::string& name) {
    const std::string& word = words[at];
    if (word.size() > name.size() && word[name.size()] == '=')
        return word.substr(name.size() + 1);
    if (at + 1 >= words.size())
        throw UsageError(name + " needs a value");
    // Moving the caller's index makes its loop skip the value, so the -3 in "--key -3" is not
    // taken for an option.
    return words[++at];
}

// Comparing with the "=" included keeps a longer name such as --timer from passing as --time.
bool isOption(const std::string& word, const std::string& name) {
    return word == name || (word.size() > name.size() && word.compare(0, name.size() + 1, name + "=") == 0);
}

}  // namespace

XmlCommandLine parseXmlCommandLine(std::span<const std::string> words) {
    XmlCommandLine line;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        // A lone "-", an empty word and everything after "--" count as files.
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            line.files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word == "--version") {
            line.version = true;
        } else if (isOption(word, "--time")) {
            const std::string value = optionValue(words, at, "--time");
            line.layout.time = parseTimeSignature(value);
            if (!line.layout.time)
                throw UsageError("--time " + value + ": not a time signature N/D (N 1..99, D 1, 2, 4 .. 64)");
        } else if (isOption(word, "--key")) {
            const std::string value = optionValue(words, at, "--key");
            line.layout.key = parseKeySignature(value);
            if (!line.layout.key)
                throw UsageError("--key " + value + ": not a key (C, F#, Bb, SOL, SIb, Am, -3 ..)");
        } else if (word == "-o" || isOption(word, "--output")) {
            line.output = word == "-o" ? optionValue(words, at, "-o") : optionValue(words, at, "--output");
        } else if (word.size() > 2 && word.compare(0, 2, "-o") == 0) {
            // The joined form, -oOUT: the value starts at the third character.
            line.output = word.substr(2);
        } else {
            throw UsageError("unknown option " + word);
        }
    }
    // Help and version need no FILE, so they return before the checks below; errors met in the
    // loop are thrown all the same.
    if (line.help || line.version)
        return line;
    if (line.files.empty())
        throw UsageError("no score FILE given");
    if (line.output && line.files.size() > 1)
        throw UsageError("-o names one output, but " + std::to_string(line.files.size()) + " files were given");
    if (line.output && line.output->empty())
        throw UsageError("-o needs a file name");
    return line;
}
