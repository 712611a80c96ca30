// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/key_script.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/control_keys.h"
#include "platform/mouse_driver.h"

// Turns one token into one call on the host, which holds the script. Whole names are looked up
// first, then prefixes are tested, where rfind at position 0 means "starts with". A refused token
// adds nothing to the script, so the caller can stop and report it.
bool addScriptToken(HeadlessHost& host, const std::string& token) {
    static const std::map<std::string, int> extended = {{"up", 0x48},   {"down", 0x50}, {"left", 0x4B}, {"right", 0x4D},
                                                        {"pgup", 0x49}, {"pgdn", 0x51}, {"home", 0x47}, {"end", 0x4F},
                                                        {"ins", 0x52},  {"del", 0x53}};
    static const std::map<std::string, int> plain = {
        {"esc", 0x1B}, {"enter", 0x0D}, {"bs", 0x08}, {"space", 0x20}, {"tab", 0x09}};
    if (auto e = extended.find(token); e != extended.end()) {
        host.extendedKey(static_cast<uint8_t>(e->second));
    } else if (auto p = plain.find(token); p != plain.end()) {
        host.key(static_cast<uint8_t>(p->second));
    } else if (token.rfind("key:", 0) == 0 && token.size() == 5) {
        // Exactly one character may follow: "key:" and "key:ab" fall through to the refusal at the
        // end.
        host.key(static_cast<uint8_t>(token[4]));
    } else if ((token.rfind("ctrl:", 0) == 0 && token.size() == 6) ||
               (token.rfind("ctrl+shift:", 0) == 0 && token.size() == 12)) {
        // The length tells the two forms apart: "ctrl:a" has 6 characters, "ctrl+shift:a" has 12.
        // Capitals are refused, as Shift is spelled out in the token.
        const auto letter = static_cast<uint8_t>(token.back());
        if (letter < 'a' || letter > 'z') {
            return false;
        }
        host.key(controlKeyForLetter(letter, token.size() == 12).character);
    } else if (token.rfind("text:", 0) == 0) {
        host.text(token.substr(5));
    } else if (token.rfind("wait:", 0) == 0) {
        host.at(std::atof(token.c_str() + 5));
    } else if (token.rfind("mouse:", 0) == 0) {
        int dx = 0;
        int dy = 0;
        // Both numbers are needed: "mouse:0,-40" gives 0 and -40, while "mouse:5" fills one and is
        // refused.
        if (std::sscanf(token.c_str() + 6, "%d,%d", &dx, &dy) != 2) {
            return false;
        }
        host.mouseMove(dx, dy);
    } else if (token == "click") {
        host.mouseButtons(kMouseButtonLeft);
    } else if (token.rfind("hold:", 0) == 0) {
        host.mouseButtons(kMouseButtonLeft, std::atoi(token.c_str() + 5));
    } else {
        return false;
    }
    return true;
}
