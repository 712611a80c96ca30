// SPDX-License-Identifier: GPL-3.0-or-later
// The window's key presses that type no text become the BIOS keys the
// program reads: here Ctrl with a letter, undo and redo among them.

#include "host/sdl/sdl_key_map.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

SDL_Keysym keyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t modifiers) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = modifiers;
    return key;
}

TEST(SdlKeyMapTest, CtrlWithALetterIsItsControlCharacterAndCtrlShiftZIsRedo) {
    struct Case {
        const char* what;
        SDL_Keysym key;
        uint8_t character;
        uint8_t scanCode;
    };
    const Case cases[] = {
        {"Ctrl+Z, undo", keyDown(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), 0x1A, 0x2C},
        {"right Ctrl+Z", keyDown(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL), 0x1A, 0x2C},
        {"Ctrl+Y, redo", keyDown(SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL), 0x19, 0x15},
        {"Ctrl+Shift+Z, redo as Ctrl+Y", keyDown(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), 0x19, 0x15},
        {"Ctrl+Z of a German layout, on the key of Y", keyDown(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL), 0x1A, 0x2C},
        {"Ctrl+Shift+A keeps Ctrl+A", keyDown(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT), 0x01, 0x1E},
        {"Ctrl+Shift+Y is Ctrl+Y", keyDown(SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL | KMOD_LSHIFT), 0x19, 0x15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<BiosKey> bios = biosKeyForKeyDown(c.key);
        ASSERT_TRUE(bios.has_value());
        EXPECT_EQ(bios->character, c.character);
        EXPECT_EQ(bios->scanCode, c.scanCode);
    }
    // Alt with Z is an extended key, not undo; a plain z is text.
    const std::optional<BiosKey> altZ = biosKeyForKeyDown(keyDown(SDL_SCANCODE_Z, SDLK_z, KMOD_LALT));
    ASSERT_TRUE(altZ.has_value());
    EXPECT_EQ(altZ->character, 0);
    EXPECT_EQ(altZ->scanCode, 0x2C);
    EXPECT_FALSE(biosKeyForKeyDown(keyDown(SDL_SCANCODE_Z, SDLK_z, KMOD_NONE)).has_value());
}

}  // namespace
