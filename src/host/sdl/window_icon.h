// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's icon, the desktop icon's drawing at one size, generated at
// build time: row after row of 32-bit ARGB pixels.

#include <cstdint>

extern const int kWindowIconSize;
extern const uint32_t kWindowIconPixels[];
