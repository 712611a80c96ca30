// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key presses that type no text, as the BIOS reports them: a control
// character with its scan code, or character 0 and the scan code of an
// extended key. Typed characters come from text input instead, in the
// user's own layout.

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

struct BiosKey {
    uint8_t character;
    uint8_t scanCode;
};

std::optional<BiosKey> biosKeyForKeyDown(const SDL_Keysym& key);

// Left Alt held (AltGr does not count): its letters are keys, not text.
bool altKeyHeld(uint16_t modifiers);
