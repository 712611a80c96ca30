#pragma once
// A key signature given on the command line, and the alteration it gives
// each letter.

#include <optional>
#include <string_view>

struct KeySignature {
    int fifths = 0;  // -7 (seven flats) .. 7 (seven sharps)
    bool minor = false;

    bool operator==(const KeySignature&) const = default;
};

// A key by its tonic, in letters (C, G, F#, Bb, ...) or in the editor's
// names (DO, SOL, FA#, SIb, ...), any case, with "m" after it for minor
// (Am, F#m, LAm); or a number of sharps (1..7) or flats (-1..-7), 0 for none.
// Nothing when the text is none of these or the key would need more than
// seven sharps or flats.
std::optional<KeySignature> parseKeySignature(std::string_view text);

// +1 when the key sharpens the letter ('A'..'G'), -1 when it flattens it.
int keyAlter(const KeySignature& key, char letter);
