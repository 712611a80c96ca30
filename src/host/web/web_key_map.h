// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key press in the page, as the BIOS reports it, the same as on the
// desktop: typed characters in the user's own layout (KeyboardEvent.key),
// the keys that type nothing by where they sit (KeyboardEvent.code), each
// with its PC scan code; an extended key is character 0 and its scan code.

#include <cstdint>
#include <string>
#include <vector>

struct PageKeyDown {
    std::string code;  // the physical key, e.g. "ArrowUp", "Numpad8", "KeyA"
    std::string key;   // what the layout gives, e.g. "a", "\xC3\xA8", "Enter", "Dead"
    bool shift = false;
    bool control = false;
    bool leftAlt = false;   // AltGr does not count: its characters are text
    bool altGraph = false;  // AltGr held (on some systems it also sets control)
};

struct BiosKeystroke {
    uint8_t character;
    uint8_t scanCode;

    bool operator==(const BiosKeystroke&) const = default;
};

// What the program gets for the press: nothing, one key, or (for a character
// the code page lacks) nothing either.
std::vector<BiosKeystroke> biosKeysForPageKey(const PageKeyDown& press);

// Alt with Enter shows the picture full screen instead of reaching the program.
bool togglesFullscreen(const PageKeyDown& press);
