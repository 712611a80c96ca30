/*
 * Turns the text of a key into a place on the circle of fifths and a mode, and tells from that
 * place how the key alters a letter. Text that begins with a sign or digit is read as a count;
 * other text gives a tonic, whose fifths are then shifted for sharp, flat and minor. The
 * alteration depends on the fifths alone, not on the mode.
 */
#include "musicxml/key_signature.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// Each tonic letter's place in the circle of fifths, C at 0.
int fifthsOfLetter(char letter) {
    switch (letter) {
        case 'F':
            return -1;
        case 'C':
            return 0;
        case 'G':
            return 1;
        case 'D':
            return 2;
        case 'A':
            return 3;
        case 'E':
            return 4;
        default:
            return 5;  // B
    }
}

struct Syllable {
    const char* name;
    char letter;
};
constexpr std::array<Syllable, 7> kSyllables = {
    {{"SOL", 'G'}, {"DO", 'C'}, {"RE", 'D'}, {"MI", 'E'}, {"FA", 'F'}, {"LA", 'A'}, {"SI", 'B'}}};

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::optional<KeySignature> parseCount(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    // Exactly one digit from 0 to 7 may follow the sign, so "-", "8" and "12" give nothing. The
    // size test comes first and guards the indexing.
    if (text.size() != at + 1 || text[at] < '0' || text[at] > '7')
        return std::nullopt;
    const int count = text[at] - '0';
    return KeySignature{negative ? -count : count, false};
}

}  // namespace

std::optional<KeySignature> parseKeySignature(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    if (text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'))
        return parseCount(text);

    const std::string word = upper(text);
    std::size_t at = 0;
    char letter = 0;
    // Syllables go before single letters, or DO would be read as D with an O left over.
    for (const Syllable& syllable : kSyllables) {
        const std::string_view name = syllable.name;
        if (word.compare(0, name.size(), name) == 0) {
            letter = syllable.letter;
            at = name.size();
            break;
        }
    }
    if (letter == 0) {
        if (word[0] < 'A' || word[0] > 'G')
            return std::nullopt;
        letter = word[0];
        at = 1;
    }
    int fifths = fifthsOfLetter(letter);
    if (at < word.size() && word[at] == '#') {
        fifths += 7;
        ++at;
    } else if (at < word.size() && word[at] == 'B') {
        // The text is in capitals by now, so a flat is 'B': Bb is 5 - 7 = -2.
        fifths -= 7;
        ++at;
    }
    bool minor = false;
    if (at < word.size() && word[at] == 'M') {
        minor = true;
        // A minor key has the signature of the major three fifths lower: F#m is -1 + 7 - 3 = 3
        // sharps.
        fifths -= 3;
        ++at;
    }
    // The range is checked only after the minor shift: G# (8) is refused, but G#m (5) is a key.
    if (at != word.size() || fifths < -7 || fifths > 7)
        return std::nullopt;
    return KeySignature{fifths, minor};
}

int keyAlter(const KeySignature& key, char letter) {
    // The order in which sharps are added; flats come in the reverse order.
    constexpr std::string_view kSharpOrder = "FCGDAEB";
    const auto place = static_cast<int>(kSharpOrder.find(letter));
    if (place < 0)
        return 0;
    if (key.fifths > 0 && place < key.fifths)
        return 1;
    // Counts from the other end of the order: with -2, B (0) and E (1) are flattened, A (2) is
    // not.
    if (key.fifths < 0 && 6 - place < -key.fifths)
        return -1;
    return 0;
}
