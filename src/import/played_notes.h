// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notes one track plays, paired from their Note On and Note Off events,
// and the single line of the highest notes a melody is made of.

#include <cstdint>
#include <optional>
#include <vector>

#include "import/smf_reader.h"

struct PlayedNote {
    int64_t on = 0;   // ticks
    int64_t off = 0;  // ticks, not before on
    int key = 0;
    int channel = 0;  // 0..15

    bool operator==(const PlayedNote&) const = default;
};

constexpr int kPercussionChannel = 9;  // channel 10, as users count

// The track's notes in order of their start, on one channel (0..15) or on
// all but the percussion channel. A Note On of a key already sounding on its
// channel ends the earlier note; a note never ended lasts to the end of the
// track.
std::vector<PlayedNote> playedNotes(const MidiTrack& track, std::optional<int> channel);

// The notes left when overlapping ones are reduced to the highest: of notes
// starting together the highest is kept; a note starting while a higher one
// still sounds for at least `overlap` ticks more is dropped; otherwise the
// note sounding before is cut where the new one starts.
std::vector<PlayedNote> highestLine(std::vector<PlayedNote> notes, int64_t overlap);
