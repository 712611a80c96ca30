// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The code page 437 8x16 font, generated at build time from the VGA console
// fonts. Row 0 is the top of the glyph; bit 7 is its leftmost pixel.

#include <cstdint>

extern const uint8_t kCp437Font[256][16];
