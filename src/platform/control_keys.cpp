// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control_keys.h"

#include "platform/typed_text.h"

ControlKey controlKeyForLetter(uint8_t letter, bool shift) {
    if (shift && letter == 'z') {
        // Changed before both uses below, so the character (25, 19h) and the scan code agree.
        letter = 'y';
    }
    return {static_cast<uint8_t>(letter - 'a' + 1), scanCodeForCharacter(letter)};
}
