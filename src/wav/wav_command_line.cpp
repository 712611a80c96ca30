/*
 * Sorts the words of the ctv2wav command line into options and score files, and holds the usage
 * and version texts. One pass reads the words in order; the checks that need the whole line, such
 * as one output for several files, wait until it ends. A mistake leaves as a WavUsageError, so the
 * caller gets no half-read line.
 */
#include "wav/wav_command_line.h"

const char* const kWavUsage =
    "usage: ctv2wav [-o OUT] FILE...\n"
    "Writes each .CTV score FILE as the editor plays it from the first note,\n"
    "as a WAV file beside it (FILE.wav): 48 kHz, mono, 16-bit.\n"
    "  -o OUT      write to OUT (one FILE only); - is the standard output\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

const char* const kWavVersion = "ctv2wav (Cantova) 1.0\n";

WavCommandLine parseWavCommandLine(std::span<const std::string> words) {
    WavCommandLine line;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        // A lone "-" is a file, and after "--" so is a word like "-h".
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            line.files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (word == "--version") {
            line.version = true;
        } else if (word == "-o" || word == "--output") {
            if (at + 1 >= words.size())
                throw WavUsageError(word + " needs a value");
            line.output = words[++at];
        } else if (word.compare(0, 9, "--output=") == 0) {
            line.output = word.substr(9);
        } else if (word.size() > 2 && word.compare(0, 2, "-o") == 0) {
            // The value may be joined on: "-oout.wav" gives "out.wav".
            line.output = word.substr(2);
        } else {
            throw WavUsageError("unknown option " + word);
        }
    }
    // Help and version need no FILE, but an unknown option has already thrown by here.
    if (line.help || line.version)
        return line;
    if (line.files.empty())
        throw WavUsageError("no score FILE given");
    if (line.output && line.files.size() > 1)
        throw WavUsageError("-o names one output, but " + std::to_string(line.files.size()) + " files were given");
    if (line.output && line.output->empty())
        throw WavUsageError("-o needs a file name");
    return line;
}
