// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/line_input.h"

#include <algorithm>
#include <string_view>

#include "platform/host.h"
#include "platform/raster_surface.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/text_output.h"

namespace {
// Runs an edit loop on the caller's own string: draw the field, wait for a key, change the text,
// and repeat until Enter or Esc. The cursor position is taken once on entry, and each redraw
// starts from it.
constexpr std::string_view kAccepted = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:\\";
constexpr char kBlock = '\xDB';

// The list has no lower-case letters, so the key must be upper-cased before it is tested here.
bool accepted(const std::string& key) {
    return key.size() == 1 && key[0] != '\0' && kAccepted.find(key[0]) != std::string_view::npos;
}

// The host hears of the field while it is read, however the reading ends.
struct FieldShown {
    FieldShown() { currentHost().textFieldShown(true); }
    ~FieldShown() { currentHost().textFieldShown(false); }
    FieldShown(const FieldShown&) = delete;
    FieldShown& operator=(const FieldShown&) = delete;
};
}  // namespace

void lineInput(std::string& text, int maxLength) {
    const FieldShown shown;
    const int row = textCursorRow();
    const int column = textCursorColumn();
    const size_t limit = static_cast<size_t>(std::max(maxLength, 0));
    for (;;) {
        hideTextCursor();
        moveTextCursor(row, column);
        // Clears the block and letters of the previous pass. With limit 3, "12" is padded with
        // five blanks and cut to four cells.
        printColoured((text + std::string(limit + 2, ' ')).substr(0, limit + 1));
        moveTextCursor(row, column);
        // A full text puts the block in the extra cell.
        if (text.size() == limit) {
            printColoured(text + kBlock);
        } else {
            printColoured(text + kBlock + ' ');
        }

        const std::string key = upperCaseKey(waitKey());
        if (accepted(key) && text.size() < limit) {
            text += key;
        }
        if (key == kKeyBackspace) {
            if (!text.empty()) {
                text.pop_back();
            }
            continue;
        }
        if (key == kKeyEsc) {
            // To the caller this looks the same as Enter on an empty field.
            text.clear();
            return;
        }
        if (key == kKeyEnter) {
            return;
        }
    }
}
