// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mouse buttons as keys: a click is Enter (left) or Esc (right) once; a
// button held on repeats its key as a key held down does.

#include <string>

// The key the buttons give in this poll, or empty; left and right are the
// buttons the driver reports held. With repeats off, a held button gives
// nothing more than its press.
std::string mouseClickKey(bool left, bool right, bool repeats = true);
// Drops the presses not yet turned into keys.
void dropMouseClicks();
// Back to the state at program start.
void resetMouseClicks();
