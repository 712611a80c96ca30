// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_title.h"

#include <cstdint>

#include "core/score_model.h"
#include "platform/utf8_character.h"

namespace {

// A host name as the window system can show it: its UTF-8 characters as
// they are, a control character or a byte that is no UTF-8 as "?".
std::string shownHostName(const std::string& name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = utf8Character(name, i);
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
