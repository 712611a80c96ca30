// SPDX-License-Identifier: GPL-3.0-or-later
// make_example_scores: turns the melody sources of this folder into .CTV
// score files, storing every note as the editor stores one.
//
// usage: make_example_scores OUTPUT_DIR SOURCE...
// Each SOURCE (e.g. framarti.melody) gives OUTPUT_DIR/FRAMARTI.CTV.
//
// Source format: "#" starts a comment; "clef N" (1..8) and "tempo N"
// (30..250) come before the first note; then notes separated by blanks:
//   NAME[accidental]OCTAVE:VALUE[dots]    e.g. SOL4:4  FA#4:5.  SIb3:2
//   P:VALUE[dots]                         a rest
//   |                                     a bar line, for the reader only
// NAME is DO RE MI FA SOL LA SI, OCTAVE 2..7 (DO4 is middle C, up to DO7),
// VALUE 1 breve .. 8 sixty-fourth, dots "." or "..", accidental "#" sharp,
// "n" natural, "b" flat, "bb" double flat.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/note.h"
#include "files/score_records.h"

namespace {

constexpr std::array<const char*, 7> kDegreeNames = {"DO", "RE", "MI", "FA", "SOL", "LA", "SI"};
constexpr int kLowestOctave = 2;
constexpr int kHighestStep = 36;  // DO7, the top of the editor's range
constexpr int kLongestValue = 1;
constexpr int kShortestValue = 8;  // the editor offers no shorter value
constexpr int kLowestTempo = 30;
constexpr int kHighestTempo = 250;
constexpr int kClefCount = 8;
constexpr int kMiddleCStep = 15;
constexpr int16_t kRestFlag = -1;

struct SourceError {
    int line;
    std::string message;
};

struct Melody {
    int clef = 0;
    int tempo = 0;
    std::vector<Note> notes;
};

// The value and dots after the ":" of a token ("4", "5.", "3..").
bool parseLength(const std::string& text, Note& note, std::string& problem) {
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    const std::string dots = text.substr(digits);
    if (digits != 1 || (dots != "" && dots != "." && dots != "..")) {
        problem = "a length is a value 1..8 and up to two dots, not \"" + text + "\"";
        return false;
    }
    const int value = text[0] - '0';
    if (value < kLongestValue || value > kShortestValue) {
        problem = "value " + std::to_string(value) + " outside 1..8";
        return false;
    }
    note.value = static_cast<int16_t>(value);
    note.dots = static_cast<int16_t>(dots.size());
    return true;
}

// The pitch before the ":" of a token ("SOL4", "FA#4", "SIbb3").
bool parsePitch(const std::string& text, Note& note, std::string& problem) {
    int degree = -1;
    size_t nameLength = 0;
    for (size_t i = 0; i < kDegreeNames.size() && degree < 0; ++i) {
        const std::string name = kDegreeNames[i];
        if (text.compare(0, name.size(), name) == 0) {
            degree = static_cast<int>(i);
            nameLength = name.size();
        }
    }
    if (degree < 0) {
        problem = "no note name (DO RE MI FA SOL LA SI) in \"" + text + "\"";
        return false;
    }
    std::string rest = text.substr(nameLength);
    int16_t accidental = 0;
    for (const auto& [mark, code] : {std::pair<std::string, int16_t>{"bb", 4}, {"#", 1}, {"n", 2}, {"b", 3}}) {
        if (rest.compare(0, mark.size(), mark) == 0) {
            accidental = code;
            rest = rest.substr(mark.size());
            break;
        }
    }
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '9') {
        problem = "no octave digit in \"" + text + "\"";
        return false;
    }
    const int step = (rest[0] - '0' - kLowestOctave) * 7 + degree + 1;
    if (step < 1 || step > kHighestStep) {
        problem = "\"" + text + "\" lies outside DO2..DO7";
        return false;
    }
    note.step = static_cast<int16_t>(step);
    note.accidental = accidental;
    return true;
}

std::optional<int> parseNumber(const std::string& text) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(text);
}

Melody parseMelody(std::istream& in) {
    Melody melody;
    // A rest keeps the step of the note before it, as a note turned into a
    // rest with "P" does in the editor.
    int16_t lastStep = kMiddleCStep;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // "#" is also the sharp sign: a comment starts at a "#" that begins a word.
        for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
            if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
                line.resize(at);
                break;
            }
        }
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word == "clef" || word == "tempo") {
                std::string number;
                words >> number;
                const std::optional<int> value = parseNumber(number);
                if (!melody.notes.empty()) {
                    throw SourceError{lineNumber, word + " after the first note"};
                }
                if (word == "clef") {
                    if (!value || *value < 1 || *value > kClefCount) {
                        throw SourceError{lineNumber, "clef \"" + number + "\" is not 1..8"};
                    }
                    melody.clef = *value;
                } else {
                    if (!value || *value < kLowestTempo || *value > kHighestTempo) {
                        throw SourceError{lineNumber, "tempo \"" + number + "\" is not 30..250"};
                    }
                    melody.tempo = *value;
                }
                continue;
            }
            if (word == "|") {
                continue;
            }
            const size_t colon = word.find(':');
            if (colon == std::string::npos) {
                throw SourceError{lineNumber, "\"" + word + "\" has no \":\" before its length"};
            }
            Note note;
            std::string problem;
            if (!parseLength(word.substr(colon + 1), note, problem)) {
                throw SourceError{lineNumber, problem};
            }
            const std::string pitch = word.substr(0, colon);
            if (pitch == "P") {
                note.step = lastStep;
                note.rest = kRestFlag;
            } else {
                if (!parsePitch(pitch, note, problem)) {
                    throw SourceError{lineNumber, problem};
                }
                lastStep = note.step;
            }
            melody.notes.push_back(note);
        }
    }
    if (melody.clef == 0 || melody.tempo == 0) {
        throw SourceError{0, "a melody needs a clef and a tempo line"};
    }
    if (melody.notes.size() > kMaxScoreElements - 1) {
        throw SourceError{0, "more than 4000 notes"};
    }
    return melody;
}

// The score's name: the source's stem in capitals, which must be a DOS name.
std::optional<std::string> scoreNameFor(const std::filesystem::path& source) {
    std::string name = source.stem().string();
    if (name.empty() || name.size() > 8) {
        return std::nullopt;
    }
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9')) {
            return std::nullopt;
        }
    }
    return name + ".CTV";
}

bool makeScore(const std::filesystem::path& source, const std::filesystem::path& outputDir) {
    const std::optional<std::string> scoreName = scoreNameFor(source);
    if (!scoreName) {
        std::fprintf(stderr, "%s: the name must be 1..8 letters or digits\n", source.c_str());
        return false;
    }
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
        return false;
    }
    Melody melody;
    try {
        melody = parseMelody(in);
    } catch (const SourceError& error) {
        std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), error.line, error.message.c_str());
        return false;
    }

    std::vector<Note> elements;
    Note header;
    header.value = static_cast<int16_t>(melody.tempo);
    header.reserved = static_cast<int16_t>(melody.clef);
    elements.push_back(header);
    elements.insert(elements.end(), melody.notes.begin(), melody.notes.end());
    const std::string image = encodeScoreImage(elements);

    const std::filesystem::path target = outputDir / *scoreName;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_example_scores OUTPUT_DIR SOURCE...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        ok = makeScore(argv[i], argv[1]) && ok;
    }
    return ok ? 0 : 1;
}
