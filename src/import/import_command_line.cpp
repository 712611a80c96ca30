/*
 * Turns the words after the program's name into an ImportCommandLine, or throws ImportUsageError
 * with a message for the user. One pass sorts the words into files and options, and optionValue
 * moves the pass's own index on when a value stands as a separate word. Rules about the whole
 * line, such as one output for one file, are tested after the pass. Numbers are held only to fixed
 * ranges here; whether the file has the track is decided in importScore.
 */
#include "import/import_command_line.h"

#include <charconv>

const char* const kImportUsage =
    "usage: mid2ctv [--track N] [--channel N] [-o OUT] FILE.mid...\n"
    "Writes each Standard MIDI File as a .CTV score beside it (FILE.ctv).\n"
    "  --track N    take the melody from track N (1..), not the one with the most notes\n"
    "  --channel N  take only the notes of channel N (1..16); without it all but channel 10\n"
    "  -o OUT       write to OUT (one FILE only)\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

const char* const kImportVersion = "mid2ctv (Cantova) 1.0\n";

namespace {

// "--track=3" gives "3" and leaves at alone; "--track 3" moves at to the value, so the caller's
// loop does not take it for a file. The following word is taken as it is, even when it begins with
// a dash.
std::string optionValue(std::span<const std::string> words, std::size_t& at, const std::string& name) {
    const std::string& word = words[at];
    if (word.size() > name.size() && word[name.size()] == '=')
        return word.substr(name.size() + 1);
    if (at + 1 >= words.size())
        throw ImportUsageError(name + " needs a value");
    return words[++at];
}

// The name must end the word or be followed by '=', so "--tracks" is not taken for "--track".
bool isOption(const std::string& word, const std::string& name) {
    return word == name || (word.size() > name.size() && word.compare(0, name.size() + 1, name + "=") == 0);
}

int numberIn(const std::string& name, const std::string& text, int lowest, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "3x", "+3" and an empty value are refused along
    // with numbers out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        throw ImportUsageError(name + " " + text + ": not a number " + std::to_string(lowest) + ".." +
                               std::to_string(highest));
    return value;
}

}  // namespace

ImportCommandLine parseImportCommandLine(std::span<const std::string> words) {
    ImportCommandLine line;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        // A lone "-" and an empty word count as files, as does every word after "--".
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            line.files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word == "--version") {
            line.version = true;
        } else if (isOption(word, "--track")) {
            line.import.track = numberIn("--track", optionValue(words, at, "--track"), 1, 65535);
        } else if (isOption(word, "--channel")) {
            line.import.channel = numberIn("--channel", optionValue(words, at, "--channel"), 1, 16);
        } else if (word == "-o" || isOption(word, "--output")) {
            // Must stand before the next branch, which takes the rest of a word such as
            // "-osong.ctv" as the name.
            line.output = word == "-o" ? optionValue(words, at, "-o") : optionValue(words, at, "--output");
        } else if (word.size() > 2 && word.compare(0, 2, "-o") == 0) {
            line.output = word.substr(2);
        } else {
            throw ImportUsageError("unknown option " + word);
        }
    }
    // Help or version needs no FILE, but a bad option anywhere in the line has already thrown.
    if (line.help || line.version)
        return line;
    if (line.files.empty())
        throw ImportUsageError("no MIDI FILE given");
    if (line.output && line.files.size() > 1)
        throw ImportUsageError("-o names one output, but " + std::to_string(line.files.size()) + " files were given");
    if (line.output && line.output->empty())
        throw ImportUsageError("-o needs a file name");
    return line;
}
