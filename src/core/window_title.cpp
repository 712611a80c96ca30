// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_title.h"

#include <cstdint>

#include "core/score_model.h"

namespace {

// The length of the UTF-8 character that starts at i, 0 when the bytes there
// are none (a stray continuation byte, a cut or over-long sequence).
std::size_t utf8CharacterLength(const std::string& text, std::size_t i) {
    const auto lead = static_cast<uint8_t>(text[i]);
    std::size_t length = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// A host name as the window system can show it: its UTF-8 characters as
// they are, a control character or a byte that is no UTF-8 as "?".
std::string shownHostName(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = utf8CharacterLength(name, i);
        const auto lead = static_cast<uint8_t>(name[i]);
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            shown += '?';
            i += 1;
        } else {
            shown.append(name, i, length);
            i += length;
        }
    }
    return shown;
}

}  // namespace

std::string windowTitle() {
    std::string title = editor.modified ? "*" : "";
    if (!editor.titleName.empty()) {
        title += shownHostName(editor.titleName) + " - ";
    } else if (!editor.fileName.empty()) {
        // A name holds only what the save dialog takes, or a listed short
        // name; anything else would not be text to the window system.
        for (const char c : editor.fileName) {
            title += c >= ' ' && c <= '~' ? c : '?';
        }
        title += ".CTV - ";
    }
    return title + "Cantova";
}
