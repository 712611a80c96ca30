// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Host names and texts are UTF-8: where each character begins and ends.

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 character at text[at] (1 for ASCII),
// with its code point when asked; 0 for bytes that are none: a stray
// continuation byte, a sequence cut off, an over-long form, a surrogate or a
// point past U+10FFFF.
std::size_t utf8Character(std::string_view text, std::size_t at, char32_t* point = nullptr);
