#include "play/pitch_index.h"

namespace {

constexpr int kDegreeSemitones[7] = {0, 2, 4, 5, 7, 9, 11};  // DO RE MI FA SOL LA SI

int accidentalOffset(int16_t accidental) {
    switch (accidental) {
        case 1:
            return 1;  // sharp
        case 3:
            return -1;  // flat
        case 4:
            return -2;  // double flat
        default:
            return 0;  // none, natural, or an unknown code
    }
}

}  // namespace

int16_t pitchIndex(const Note& note) {
    if (note.rest != 0 || note.step == 0)
        return 0;
    // Integer division truncates, so a negative step (only from a damaged
    // file) gives a negative degree; it takes no semitone rather than index
    // outside the table.
    const int octave = (note.step - 1) / 7 + 1;
    const int degree = (note.step - 1) % 7;
    const int semitone = degree >= 0 ? kDegreeSemitones[degree] : 0;
    return static_cast<int16_t>(12 * octave + semitone + accidentalOffset(note.accidental));
}
