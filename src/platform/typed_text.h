// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typed text (UTF-8, as the host's keyboard layout produced it) to the
// program's code page 437 characters.

#include <cstdint>
#include <string>
#include <string_view>

// Each character that code page 437 has, in order; the others are dropped,
// and so are control characters.
std::string textToCp437(std::string_view utf8);

// The PC scan code of the key that types this character on a US keyboard, or
// 0 for characters no key of it types.
uint8_t scanCodeForCharacter(uint8_t character);
