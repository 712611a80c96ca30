// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/key_signature.h"

namespace {

// The naturals by their place on the circle of fifths from F.
constexpr std::string_view kFifthsFromF = "FCGDAEB";
constexpr int kFifthsPerAccidental = 7;
constexpr int kRelativeMinorFifths = 3;  // A minor shares C major's signature
constexpr int kMostAccidentals = 7;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// Reads letter, accidental and "m" in that order, adding up fifths. "C#m": C gives 0, "#" makes 7,
// "m" takes it to 4. Only the letter may be in either case, so "bb" is B flat but "BB" is no key.
std::optional<KeySignature> parseKeySignature(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto place = kFifthsFromF.find(upper(text[0]));
    if (place == std::string_view::npos) {
        return std::nullopt;
    }
    // C stands at place 1 and must give 0, so F becomes -1 and B 5.
    int fifths = static_cast<int>(place) - 1;
    std::size_t next = 1;
    if (next < text.size() && (text[next] == '#' || text[next] == 'b')) {
        fifths += text[next] == '#' ? kFifthsPerAccidental : -kFifthsPerAccidental;
        ++next;
    }
    KeySignature key;
    if (next < text.size() && text[next] == 'm') {
        key.minor = true;
        fifths -= kRelativeMinorFifths;
        ++next;
    }
    // Tested after the minor shift: G# is 8 and refused, G#m is 5 and kept.
    if (next != text.size() || fifths < -kMostAccidentals || fifths > kMostAccidentals) {
        return std::nullopt;
    }
    key.fifths = fifths;
    return key;
}
