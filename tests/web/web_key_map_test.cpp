// SPDX-License-Identifier: GPL-3.0-or-later
// The page's key presses become the BIOS keys the desktop gives for the same
// keys: characters from the user's layout, the rest by the physical key.

#include "host/web/web_key_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks how a page key press turns into BIOS keystrokes, and separately which presses ask for
// fullscreen. Each row of the table pairs one press with the keystrokes it must give. The
// parameterised test takes one row at a time, converts the press, then compares first the number
// of keystrokes and then the character and scan code of each. The row's text serves both as the
// failure message and, stripped to letters and digits, as the test's name, so a new row needs a
// text of its own.
struct Case {
    const char* what;
    PageKeyDown press;
    // Empty when the press must give the program nothing, as for F11 or a dead key. A character of
    // 0x00 marks a key known by its scan code alone: Up is {0x00, 0x48}.
    std::vector<BiosKeystroke> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// The four flags are all bool, so a swapped pair still compiles. Count the places: false, false,
// true is left Alt alone, and false, true is Ctrl.
PageKeyDown press(std::string code, std::string key, bool shift = false, bool control = false, bool leftAlt = false,
                  bool altGraph = false) {
    return {std::move(code), std::move(key), shift, control, leftAlt, altGraph};
}

class WebKeyMapTest : public testing::TestWithParam<Case> {};

TEST_P(WebKeyMapTest, GivesTheDesktopsBiosKeys) {
    const Case& c = GetParam();
    const std::vector<BiosKeystroke> keys = biosKeysForPageKey(c.press);
    // ASSERT rather than EXPECT: a wrong count ends the row here, so the loop below can't index
    // past the end of the expected list. For a row that expects nothing, this is the whole check.
    ASSERT_EQ(keys.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].character, c.expected[i].character) << c.what;
        EXPECT_EQ(keys[i].scanCode, c.expected[i].scanCode) << c.what;
    }
}

// With Ctrl, the character is the letter's place in the alphabet, and the scan code follows the
// letter too: "q" typed on KeyA gives 0x11 (17th letter) and 0x10, not the 0x1E of KeyA. The
// accented letter arrives as two UTF-8 bytes and must leave as one code page byte, 0x8A, with scan
// code 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeyMapTest,
    testing::Values(
        Case{"Enter", press("Enter", "Enter"), {{0x0D, 0x1C}}},
        Case{"keypad Enter", press("NumpadEnter", "Enter"), {{0x0D, 0x1C}}},
        Case{"Ctrl+Enter is line feed", press("Enter", "Enter", false, true), {{0x0A, 0x1C}}},
        Case{"Esc", press("Escape", "Escape"), {{0x1B, 0x01}}},
        Case{"Backspace", press("Backspace", "Backspace"), {{0x08, 0x0E}}},
        Case{"Ctrl+Backspace", press("Backspace", "Backspace", false, true), {{0x7F, 0x0E}}},
        Case{"Tab", press("Tab", "Tab"), {{0x09, 0x0F}}},
        Case{"Shift+Tab is extended", press("Tab", "Tab", true), {{0x00, 0x0F}}},
        Case{"F1", press("F1", "F1"), {{0x00, 0x3B}}}, Case{"Shift+F1", press("F1", "F1", true), {{0x00, 0x54}}},
        Case{"Ctrl+F10", press("F10", "F10", false, true), {{0x00, 0x67}}},
        Case{"Alt+F2", press("F2", "F2", false, false, true), {{0x00, 0x69}}},
        Case{"F11 has no old BIOS code", press("F11", "F11"), {}},
        Case{"Up", press("ArrowUp", "ArrowUp"), {{0x00, 0x48}}},
        Case{"Down", press("ArrowDown", "ArrowDown"), {{0x00, 0x50}}},
        Case{"Left", press("ArrowLeft", "ArrowLeft"), {{0x00, 0x4B}}},
        Case{"Right", press("ArrowRight", "ArrowRight"), {{0x00, 0x4D}}},
        Case{"PgUp", press("PageUp", "PageUp"), {{0x00, 0x49}}},
        Case{"PgDn", press("PageDown", "PageDown"), {{0x00, 0x51}}},
        Case{"Home", press("Home", "Home"), {{0x00, 0x47}}}, Case{"End", press("End", "End"), {{0x00, 0x4F}}},
        Case{"Ins", press("Insert", "Insert"), {{0x00, 0x52}}}, Case{"Del", press("Delete", "Delete"), {{0x00, 0x53}}},
        Case{"Shift+Up is still Up", press("ArrowUp", "ArrowUp", true), {{0x00, 0x48}}},
        Case{"keypad 8 without num lock is Up", press("Numpad8", "ArrowUp"), {{0x00, 0x48}}},
        Case{"keypad . without num lock is Del", press("NumpadDecimal", "Delete"), {{0x00, 0x53}}},
        Case{"keypad 8 with num lock types 8", press("Numpad8", "8"), {{'8', 0x09}}},
        Case{"Ctrl+Left", press("ArrowLeft", "ArrowLeft", false, true), {{0x00, 0x73}}},
        Case{"Ctrl+PgUp", press("PageUp", "PageUp", false, true), {{0x00, 0x84}}},
        Case{"Ctrl+Up has no code", press("ArrowUp", "ArrowUp", false, true), {}},
        Case{"a letter", press("KeyA", "a"), {{'a', 0x1E}}}, Case{"a capital", press("KeyA", "A", true), {{'A', 0x1E}}},
        Case{"the blank", press("Space", " "), {{' ', 0x39}}},
        Case{"a sharp sign", press("Digit3", "#", true), {{'#', 0x04}}},
        Case{"an accented letter of an Italian layout", press("Quote", "\xC3\xA8"), {{0x8A, 0x00}}},
        Case{"a character the code page lacks", press("KeyE", "\xE2\x82\xAC", false, false, false, true), {}},
        Case{"a dead key", press("BracketLeft", "Dead"), {}},
        Case{"Shift alone", press("ShiftLeft", "Shift", true), {}},
        Case{"Ctrl+A", press("KeyA", "a", false, true), {{0x01, 0x1E}}},
        Case{"Ctrl+Shift+A", press("KeyA", "A", true, true), {{0x01, 0x1E}}},
        Case{"Ctrl+Z, undo", press("KeyZ", "z", false, true), {{0x1A, 0x2C}}},
        Case{"Ctrl+Y, redo", press("KeyY", "y", false, true), {{0x19, 0x15}}},
        Case{"Ctrl+Shift+Z is redo, as Ctrl+Y", press("KeyZ", "Z", true, true), {{0x19, 0x15}}},
        Case{"Ctrl+Z of a German layout, on the key of Y", press("KeyY", "z", false, true), {{0x1A, 0x2C}}},
        Case{"Ctrl with the layout's letter, not the key's place", press("KeyA", "q", false, true), {{0x11, 0x10}}},
        Case{"Alt+X", press("KeyX", "x", false, false, true), {{0x00, 0x2D}}},
        Case{"Alt with a digit", press("Digit1", "1", false, false, true), {}},
        Case{"AltGr reported as Ctrl+Alt types its character",
             press("Digit2", "@", false, true, false, true),
             {{'@', 0x03}}},
        Case{"Alt+Enter goes to the picture, not the program", press("Enter", "Enter", false, false, true), {}},
        Case{"Ctrl+Alt+Enter is a line feed", press("Enter", "Enter", false, true, true), {{0x0A, 0x1C}}}),
    [](const testing::TestParamInfo<Case>& param) {
        // GoogleTest takes no spaces or punctuation in these names and needs them unique:
        // "Shift+Tab is extended" becomes ShiftTabisextended. Two texts that differ only in
        // punctuation would collide.
        std::string name;
        for (const char c : std::string(param.param.what)) {
            // The cast matters where char is signed: isalnum is undefined for negative values
            // other than EOF.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name.push_back(c);
            }
        }
        return name;
    });

// Complements the table above: Alt+Enter gives no keystroke there and is claimed here, while
// adding Ctrl turns it back into a line feed and must not toggle.
TEST(WebKeyMapFullscreen, OnlyLeftAltWithEnterAsksForIt) {
    EXPECT_TRUE(togglesFullscreen(press("Enter", "Enter", false, false, true)));
    EXPECT_TRUE(togglesFullscreen(press("NumpadEnter", "Enter", false, false, true)));
    EXPECT_FALSE(togglesFullscreen(press("Enter", "Enter")));
    EXPECT_FALSE(togglesFullscreen(press("Enter", "Enter", false, true, true)));
    EXPECT_FALSE(togglesFullscreen(press("KeyF", "f", false, false, true)));
}

}  // namespace
