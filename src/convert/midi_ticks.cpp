#include "convert/midi_ticks.h"

double midiTicks(const Note& note) {
    return midiTickEighths(note) / 8.0;
}
