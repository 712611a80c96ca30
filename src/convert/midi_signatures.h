// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time and key signature a MIDI file announces at its start, for
// notation programs to bar and spell the melody by. The template's track
// already opens with a 4/4 time signature and a C major key signature at
// time 0; given ones take their place, so the track holds one of each and
// keeps its length.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/key_signature.h"
#include "cli/time_signature.h"

struct MidiSignatures {
    std::optional<TimeSignature> time;
    std::optional<KeySignature> key;
};

// The four data bytes of the time signature meta event: the beats, the
// beat type as a power of two, MIDI clocks per metronome click (a beat, or
// three of them in 6/8, 9/8, 12/8 and the like), 8 thirty-seconds a quarter.
std::array<uint8_t, 4> timeSignatureBytes(const TimeSignature& time);

// The two data bytes of the key signature meta event: sharps (flats
// negative, as a signed byte) and 1 for minor.
std::array<uint8_t, 2> keySignatureBytes(const KeySignature& key);

// Writes the given signatures over those of the image's first meta events;
// an image is left as it is for signatures not given.
void applySignatures(std::string& image, const MidiSignatures& signatures);
