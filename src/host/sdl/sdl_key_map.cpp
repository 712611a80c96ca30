// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/sdl_key_map.h"

#include "platform/control_keys.h"
#include "platform/typed_text.h"

namespace {

// Turns an SDL key press into the character and scan code pair the BIOS would report, or into
// nothing when the press has no such code or its character arrives as text. The tests run in a
// fixed order and the first match decides: keys with a control character, function keys,
// navigation keys, then letters held with Ctrl or Alt. The helpers only look codes up and keep no
// state, so a result depends on the one key event and the modifiers it carries.
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kPageUp = 0x49;
constexpr uint8_t kPageDown = 0x51;
constexpr uint8_t kHome = 0x47;
constexpr uint8_t kEnd = 0x4F;
constexpr uint8_t kInsert = 0x52;
constexpr uint8_t kDelete = 0x53;
// First codes of four runs of ten, one for each modifier, to which the key's index is added. Plain
// F10 is 0x3B + 9 = 0x44, and Shift+F10 is 0x54 + 9 = 0x5D, just below the Ctrl run.
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kShiftF1 = 0x54;
constexpr uint8_t kCtrlF1 = 0x5E;
constexpr uint8_t kAltF1 = 0x68;

BiosKey extended(uint8_t scanCode) {
    return {0, scanCode};
}

// The grey navigation keys and, with num lock off, the keypad's.
std::optional<uint8_t> navigationScanCode(SDL_Scancode code, bool numLock) {
    // The grey keys are matched before num lock is looked at, so they navigate whatever its state.
    switch (code) {
        case SDL_SCANCODE_UP:
            return kUp;
        case SDL_SCANCODE_DOWN:
            return kDown;
        case SDL_SCANCODE_LEFT:
            return kLeft;
        case SDL_SCANCODE_RIGHT:
            return kRight;
        case SDL_SCANCODE_PAGEUP:
            return kPageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return kPageDown;
        case SDL_SCANCODE_HOME:
            return kHome;
        case SDL_SCANCODE_END:
            return kEnd;
        case SDL_SCANCODE_INSERT:
            return kInsert;
        case SDL_SCANCODE_DELETE:
            return kDelete;
        default:
            break;
    }
    if (numLock) {
        return std::nullopt;  // the keypad types digits, which arrive as text
    }
    switch (code) {
        case SDL_SCANCODE_KP_8:
            return kUp;
        case SDL_SCANCODE_KP_2:
            return kDown;
        case SDL_SCANCODE_KP_4:
            return kLeft;
        case SDL_SCANCODE_KP_6:
            return kRight;
        case SDL_SCANCODE_KP_9:
            return kPageUp;
        case SDL_SCANCODE_KP_3:
            return kPageDown;
        case SDL_SCANCODE_KP_7:
            return kHome;
        case SDL_SCANCODE_KP_1:
            return kEnd;
        case SDL_SCANCODE_KP_0:
            return kInsert;
        case SDL_SCANCODE_KP_PERIOD:
            return kDelete;
        default:
            return std::nullopt;
    }
}

// Ctrl with a navigation key; the others have no code on the old BIOS call.
std::optional<uint8_t> controlNavigation(uint8_t scanCode) {
    // These codes keep no fixed distance from the plain ones, so each is listed. Up, Down, Insert
    // and Delete end in the default.
    switch (scanCode) {
        case kLeft:
            return 0x73;
        case kRight:
            return 0x74;
        case kEnd:
            return 0x75;
        case kPageDown:
            return 0x76;
        case kHome:
            return 0x77;
        case kPageUp:
            return 0x84;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool altKeyHeld(uint16_t modifiers) {
    return (modifiers & KMOD_LALT) != 0;
}

std::optional<BiosKey> biosKeyForKeyDown(const SDL_Keysym& key) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool control = (key.mod & KMOD_CTRL) != 0;
    const bool alt = altKeyHeld(key.mod);
    const bool numLock = (key.mod & KMOD_NUM) != 0;

    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            // Ctrl changes only the character; the scan code stays that of Enter. Shift and Alt
            // make no difference.
            return BiosKey{static_cast<uint8_t>(control ? 0x0A : 0x0D), 0x1C};
        case SDL_SCANCODE_ESCAPE:
            return BiosKey{0x1B, 0x01};
        case SDL_SCANCODE_BACKSPACE:
            return BiosKey{static_cast<uint8_t>(control ? 0x7F : 0x08), 0x0E};
        case SDL_SCANCODE_TAB:
            // Shift+Tab keeps scan code 0x0F but has character 0, which is how a reader tells it
            // from Tab.
            return shift ? extended(0x0F) : BiosKey{0x09, 0x0F};
        default:
            break;
    }
    // Relies on SDL numbering F1 to F10 without a gap. F11 and F12 lie outside the range and end
    // as nothing.
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F10) {
        const auto index = static_cast<uint8_t>(key.scancode - SDL_SCANCODE_F1);
        // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F3 gives
        // 0x5E + 2 = 0x60.
        const uint8_t first = alt ? kAltF1 : control ? kCtrlF1 : shift ? kShiftF1 : kF1;
        return extended(static_cast<uint8_t>(first + index));
    }
    if (const auto navigation = navigationScanCode(key.scancode, numLock)) {
        if (!control) {
            return extended(*navigation);
        }
        // Ctrl+Left goes from 0x4B to 0x73. Ctrl+Up has no entry and yields nothing, rather than
        // passing for a plain Up.
        if (const auto withControl = controlNavigation(*navigation)) {
            return extended(*withControl);
        }
        return std::nullopt;
    }
    // Ctrl and Alt with a letter of the user's layout.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z && (control || alt)) {
        // SDL's letter key codes are the lower-case ASCII values, so the cast loses nothing.
        const auto letter = static_cast<uint8_t>(key.sym);
        // Alt is tested first, so Ctrl+Alt with a letter counts as the Alt key.
        if (alt) {
            return extended(scanCodeForCharacter(letter));
        }
        const ControlKey controlKey = controlKeyForLetter(letter, shift);
        return BiosKey{controlKey.character, controlKey.scanCode};
    }
    return std::nullopt;
}
