// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI events of one score element on channel 1: a Note On and a Note
// Off, each after its delta time. A rest writes nothing and only lengthens
// the next delta.

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/encode_var_len.h"
#include "core/note.h"

// pendingDelta is the ticks owed to the next event. A note longer than
// 3 x tempo / 8 ticks sounds tempo / 8 ticks short (39 ms at any tempo), and
// that gap is left in pendingDelta. Every length and gap is a whole number of
// eighths of a tick, and so is pendingDelta: std::invalid_argument for one
// that is not.
std::string encodeNote(const Note& note, int16_t tempo, double& pendingDelta);

// The most bytes one note's events take: two deltas and two three-byte events.
constexpr std::size_t kNoteEventBytes = 2 * (kVarLenOfEighthsBytes + 3);

// The same bytes written at `at`, which has room for kNoteEventBytes, with
// the ticks owed counted in eighths (midiTickEighths) and the note's MIDI
// key worked out by the caller, which has refused one outside 0..127;
// returns their end.
char* putNoteEvents(char* at, const Note& note, int key, int16_t tempo, int64_t& pendingEighths);
