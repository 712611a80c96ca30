// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl with a letter, as every host hands it to the keyboard: the control
// character of the letter (Ctrl+A 01h .. Ctrl+Z 1Ah) with the letter key's
// scan code, Shift or not, as the PC keyboard reports it. The one exception
// is Ctrl+Shift+Z, the desktop's other name for Ctrl+Y (redo): the PC has no
// code of its own for it, so it comes as Ctrl+Y does.

#include <cstdint>

struct ControlKey {
    uint8_t character;
    uint8_t scanCode;
};

// letter: 'a'..'z' (the letter of the user's layout).
ControlKey controlKeyForLetter(uint8_t letter, bool shift);
