// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/midi_ticks.h"

// Dividing by 8.0 keeps half ticks: 84 eighths give 10.5.
double midiTicks(const Note& note) {
    return midiTickEighths(note) / 8.0;
}
