// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 437 to Unicode: what each byte of the PC's character set shows.

#include <array>
#include <cstdint>

extern const std::array<uint16_t, 256> kCp437ToUnicode;
