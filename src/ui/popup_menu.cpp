// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/popup_menu.h"

#include <algorithm>
#include <string>

#include "core/builtin_tables.h"
#include "core/main_loop.h"
#include "platform/raster_surface.h"
#include "ui/box.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/text_output.h"
#include "ui/title_bar.h"

namespace {
// Draws one menu from the tables, then moves a highlight over its items until Enter or Esc. Each
// pass highlights the current item, reads a key, and either repaints that item in the normal
// colours before moving on or ends the loop. The outcome leaves through globals and the menu's own
// entry, not through a return value.
constexpr int16_t kEscResult = 27;

struct MenuLayout {
    int column;
    int row;
    int itemCount;
    size_t maxLength;
};

// Items count from 1, so row + item falls inside the frame. Padding to the longest label gives the
// highlight the same width on each item.
void showItem(const MenuLayout& layout, const std::string& label, int item, int foreground, int background) {
    moveTextCursor(layout.row + item, layout.column + 1);
    setColours(foreground, background);
    std::string padded = label;
    if (padded.size() < layout.maxLength) {
        padded.append(layout.maxLength - padded.size(), ' ');
    }
    printColoured(padded);
}

// "1".."9" are items 1..9 and "A".. items 10..; the seven characters between
// "9" and "A" fall on 3..9 by the same arithmetic. 0 for any other key.
int hotKeyItem(const std::string& key) {
    if (key.size() != 1) {
        return 0;
    }
    const int code = static_cast<unsigned char>(key[0]);
    if (code < '1' || code > 'Z') {
        return 0;
    }
    int item = code - 48;
    // "A" is 65, so 65 - 48 = 17, and 17 - 7 = 10.
    if (item > 9) {
        item -= 7;
    }
    return item;
}
}  // namespace

void popupMenu(int m) {
    MenuDef& menu = menus[static_cast<size_t>(m)];
    const auto& labels = menuItems[static_cast<size_t>(m)];

    int n = 0;
    size_t maxLength = 1;  // the "*" counts as one character
    // Slot 0 is passed over. The bound is tested before the label is read, which keeps the index
    // inside the table when no "*" ends the list.
    while (n + 1 < kMenuSlots && labels[static_cast<size_t>(n + 1)] != "*") {
        ++n;
        maxLength = std::max(maxLength, labels[static_cast<size_t>(n)].size());
    }
    const MenuLayout layout{menu.column, menu.row, n, maxLength};
    auto label = [&](int item) -> const std::string& { return labels[static_cast<size_t>(item)]; };

    setColours(15, 1);
    drawBox(layout.column, layout.row, static_cast<int>(maxLength) + 2, n + 2);
    showTitleBar(menu.title);
    setColours(7, 1);
    for (int item = 1; item <= n; ++item) {
        moveTextCursor(layout.row + item, layout.column + 1);
        printColoured(label(item));
    }

    // An empty menu leaves menuResult and lastKey as they were.
    if (n == 0) {
        return;
    }
    // A clef loaded from a damaged file can put currentItem outside the menu.
    int16_t saved = menu.currentItem;
    if (saved < 1 || saved > n) {
        saved = 1;
    }
    int i = saved;
    bool done = false;
    while (!done) {
        showItem(layout, label(i), i, 0, 7);
        lastKey = upperCaseKey(waitKey());
        const int hot = hotKeyItem(lastKey);
        // A hot key only moves the highlight; Enter must still follow. One beyond the last item is
        // ignored.
        if (hot != 0) {
            if (hot <= n) {
                showItem(layout, label(i), i, 7, 1);
                i = hot;
            }
        } else if (lastKey == kKeyUp) {
            showItem(layout, label(i), i, 7, 1);
            i = i == 1 ? n : i - 1;
        } else if (lastKey == kKeyDown) {
            showItem(layout, label(i), i, 7, 1);
            i = i == n ? 1 : i + 1;
        } else if (lastKey == kKeyEnter) {
            menuResult = static_cast<int16_t>(i);
            done = true;
        } else if (lastKey == kKeyEsc) {
            // Puts back the starting item, so the store below undoes the moves made since the menu
            // opened.
            i = saved;
            menuResult = kEscResult;
            done = true;
        }
        menu.currentItem = static_cast<int16_t>(i);
    }
}
