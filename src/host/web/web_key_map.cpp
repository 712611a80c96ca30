// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/web_key_map.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/control_keys.h"
#include "platform/typed_text.h"

namespace {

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
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kShiftF1 = 0x54;
constexpr uint8_t kCtrlF1 = 0x5E;
constexpr uint8_t kAltF1 = 0x68;

BiosKeystroke extended(uint8_t scanCode) {
    return {0, scanCode};
}

// The grey navigation keys.
std::optional<uint8_t> navigationScanCode(std::string_view code) {
    static constexpr std::pair<std::string_view, uint8_t> kKeys[] = {
        {"ArrowUp", kUp},    {"ArrowDown", kDown},    {"ArrowLeft", kLeft}, {"ArrowRight", kRight},
        {"PageUp", kPageUp}, {"PageDown", kPageDown}, {"Home", kHome},      {"End", kEnd},
        {"Insert", kInsert}, {"Delete", kDelete},
    };
    for (const auto& [name, scanCode] : kKeys) {
        if (code == name) {
            return scanCode;
        }
    }
    return std::nullopt;
}

// The keypad's keys with num lock off: the browser names them by what they
// do (key "ArrowUp" on code "Numpad8"); with num lock on they type digits,
// which arrive as text.
std::optional<uint8_t> keypadScanCode(std::string_view code, std::string_view key) {
    if (!code.starts_with("Numpad")) {
        return std::nullopt;
    }
    static constexpr std::pair<std::string_view, std::string_view> kKeypad[] = {
        {"Numpad8", "ArrowUp"}, {"Numpad2", "ArrowDown"},    {"Numpad4", "ArrowLeft"}, {"Numpad6", "ArrowRight"},
        {"Numpad9", "PageUp"},  {"Numpad3", "PageDown"},     {"Numpad7", "Home"},      {"Numpad1", "End"},
        {"Numpad0", "Insert"},  {"NumpadDecimal", "Delete"},
    };
    for (const auto& [padCode, padKey] : kKeypad) {
        if (code == padCode && key == padKey) {
            return navigationScanCode(padKey);
        }
    }
    return std::nullopt;
}

// Ctrl with a navigation key; the others have no code on the old BIOS call.
std::optional<uint8_t> controlNavigation(uint8_t scanCode) {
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

// F1..F10 by code; 0 for any other key.
int functionKeyNumber(std::string_view code) {
    if (code.size() < 2 || code[0] != 'F') {
        return 0;
    }
    int number = 0;
    for (const char c : code.substr(1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 10 ? number : 0;
}

// One character of text (one code point) in UTF-8, not a key name such as
// "Enter" or "Dead".
bool isOneCharacter(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(key[0]);
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    return key.size() == length;
}

// AltGr on systems that report it as Ctrl with Alt types text, not Ctrl keys.
bool controlHeld(const PageKeyDown& press) {
    return press.control && !press.altGraph;
}

}  // namespace

bool togglesFullscreen(const PageKeyDown& press) {
    return (press.code == "Enter" || press.code == "NumpadEnter") && press.leftAlt && !controlHeld(press);
}

std::vector<BiosKeystroke> biosKeysForPageKey(const PageKeyDown& press) {
    const bool shift = press.shift;
    const bool control = controlHeld(press);
    const bool alt = press.leftAlt;
    const std::string_view code = press.code;

    if (togglesFullscreen(press)) {
        return {};
    }
    if (code == "Enter" || code == "NumpadEnter") {
        return {{static_cast<uint8_t>(control ? 0x0A : 0x0D), 0x1C}};
    }
    if (code == "Escape") {
        return {{0x1B, 0x01}};
    }
    if (code == "Backspace") {
        return {{static_cast<uint8_t>(control ? 0x7F : 0x08), 0x0E}};
    }
    if (code == "Tab") {
        return {shift ? extended(0x0F) : BiosKeystroke{0x09, 0x0F}};
    }
    if (const int number = functionKeyNumber(code); number != 0) {
        const uint8_t first = alt ? kAltF1 : control ? kCtrlF1 : shift ? kShiftF1 : kF1;
        return {extended(static_cast<uint8_t>(first + number - 1))};
    }
    std::optional<uint8_t> navigation = navigationScanCode(code);
    if (!navigation) {
        navigation = keypadScanCode(code, press.key);
    }
    if (navigation) {
        if (!control) {
            return {extended(*navigation)};
        }
        if (const auto withControl = controlNavigation(*navigation)) {
            return {extended(*withControl)};
        }
        return {};
    }
    if (!isOneCharacter(press.key)) {
        return {};  // a key that types nothing (Shift, Dead, AudioVolumeUp, ...)
    }
    // Ctrl and Alt with a letter of the user's layout.
    if (control || alt) {
        const std::string typed = textToCp437(press.key);
        if (typed.size() != 1) {
            return {};
        }
        auto letter = static_cast<uint8_t>(typed[0]);
        if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<uint8_t>(letter - 'A' + 'a');
        }
        if (letter < 'a' || letter > 'z') {
            return {};  // with Ctrl or Alt held, other characters are not text
        }
        if (alt) {
            return {extended(scanCodeForCharacter(letter))};
        }
        const ControlKey controlKey = controlKeyForLetter(letter, shift);
        return {{controlKey.character, controlKey.scanCode}};
    }
    std::vector<BiosKeystroke> keys;
    for (const char character : textToCp437(press.key)) {
        const auto byte = static_cast<uint8_t>(character);
        keys.push_back({byte, scanCodeForCharacter(byte)});
    }
    return keys;
}
