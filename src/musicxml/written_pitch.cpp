// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/written_pitch.h"

#include "play/pitch_index.h"

namespace {

constexpr char kLetters[7] = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};  // DO RE MI FA SOL LA SI

}  // namespace

WrittenPitch writtenPitch(const Note& note) {
    const int fromLowest = note.step - 1;
    // The alteration is what the accidental adds to the sounding pitch, by
    // the rule playback and the converter use.
    Note plain = note;
    plain.accidental = 0;
    plain.rest = 0;
    Note altered = plain;
    altered.accidental = note.accidental;
    return WrittenPitch{kLetters[fromLowest % 7], pitchIndex(altered) - pitchIndex(plain), fromLowest / 7 + 2};
}

std::string_view enteredAccidental(const Note& note) {
    switch (note.accidental) {
        case 1:
            return "sharp";
        case 2:
            return "natural";
        case 3:
            return "flat";
        case 4:
            return "flat-flat";
        default:
            return {};
    }
}

std::string_view accidentalForAlter(int alter) {
    switch (alter) {
        case 1:
            return "sharp";
        case -1:
            return "flat";
        case -2:
            return "flat-flat";
        default:
            return "natural";
    }
}
