// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/midi_key.h"

#include "play/pitch_index.h"

// Shifts the pitch index up two octaves, unclamped even outside 0..127.
int midiKey(const Note& note) {
    return pitchIndex(note) + 24;
}
