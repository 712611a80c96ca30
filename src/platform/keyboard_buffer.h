// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The BIOS-like keyboard buffer the host fills and DOS console input drains.
// Each entry is a character code and a scan code; an extended key has
// character code 0.

#include <cstdint>

inline constexpr int kKeyboardBufferSize = 16;

// Returns false (and drops the key) when the buffer is full.
bool pushKey(uint8_t character, uint8_t scanCode);
// Pushes each byte of text as an ordinary character.
void pushText(const char* text);
bool keyWaiting();
// Whether an ordinary character of this code waits anywhere in the buffer.
bool characterWaiting(uint8_t character);
// Removes the oldest entry; false when the buffer is empty.
bool popKey(uint8_t& character, uint8_t& scanCode);
void clearKeyboardBuffer();
int keysWaiting();
