// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emulated mouse driver behind int 33h: it keeps its own pointer, which
// function 4 sets and the host's motion moves.

inline constexpr int kMouseButtonLeft = 1;
inline constexpr int kMouseButtonRight = 2;
inline constexpr int kMouseButtonMiddle = 4;

// Installs or removes the driver (and its vector at 0000:00CC).
void setMouseInstalled(bool installed);
bool mouseInstalled();
// A driver that is loaded but finds no mouse answers the reset with 0.
void setMouseHardwareFound(bool found);
// Host side: motion in pixels of the 640x480 picture, and the buttons held.
void moveMouseBy(int dx, int dy);
// Motion that may hold fractions of a picture pixel (a scaled window, a
// high-density screen): the driver keeps what has not yet made a whole
// pixel for the next motion. True when the pointer was moved.
bool moveMouseByFraction(double dx, double dy);
void setMouseButtons(int buttons);
// A button went down or up. A press is reported by the next read even when
// its release came first, so a quick click between two reads is one press.
void mouseButtonDown(int button);
void mouseButtonUp(int button);
// Holds the buttons until the driver has been read that many times (a click
// is one read), then releases them.
void pressMouseButtons(int buttons, int releaseAfterReads);
// The buttons the next read reports.
int mouseButtons();
int mousePointerX();
int mousePointerY();
// Back to the state after a driver load (pointer centred, no buttons).
void resetMouseDriver();
