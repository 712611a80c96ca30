#pragma once
// The MIDI events of one score element on channel 1: a Note On and a Note
// Off, each after its delta time. A rest writes nothing and only lengthens
// the next delta.

#include <cstdint>
#include <string>

#include "core/note.h"

// pendingDelta is the ticks owed to the next event. A note longer than
// 3 x tempo / 8 ticks sounds tempo / 8 ticks short (39 ms at any tempo), and
// that gap is left in pendingDelta.
std::string encodeNote(const Note& note, int16_t tempo, double& pendingDelta);
// The same bytes appended to out.
void appendNoteEvents(std::string& out, const Note& note, int16_t tempo, double& pendingDelta);
