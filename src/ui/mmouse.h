// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unit MMOUSE: calls of the mouse driver (int 33h), guarded by a one-time
// check that a driver is there at all.

#include <cstdint>

extern bool mouseChecked;  // the driver check has been made
extern bool mousePresent;  // a driver answered the reset
extern bool mouseStarted;  // pollInput has reset and centred the mouse

// One driver call; the four registers go in and come back as the driver
// left them. Without a driver nothing is called and they stay unchanged.
void mouseCall(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);
// Driver function 0.
void mouseReset();
// Driver function 3: the pointer in pixels and the buttons held.
void mouseRead(int16_t& y, int16_t& x, bool& left, bool& right, bool& middle);

// Back to the state at program start: nothing checked, nothing started.
void resetMouseState();
