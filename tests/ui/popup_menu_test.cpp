// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes, the title bar and pop-up menus, driven by scripted keys on the
// headless host over the start-up screen.
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "core/builtin_tables.h"
#include "core/main_loop.h"
#include "host/headless/headless_host.h"
#include "platform/host.h"
#include "platform/raster_surface.h"
#include "support/editor_harness.h"
#include "ui/box.h"
#include "ui/mmouse.h"
#include "ui/text_output.h"
#include "ui/title_bar.h"

namespace {

constexpr uint8_t kUp = 0x48;
constexpr uint8_t kDown = 0x50;

// Colour of a pixel inside text cell (row, column), counted from 1.
int cellPixel(int row, int column, int dx = 3, int dy = 8) {
    return pixelAt(8 * (column - 1) + dx, 16 * (row - 1) + dy);
}

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        startEditorOnly(host);
        resetMouseState();
    }
    void TearDown() override { installHost(nullptr); }
    HeadlessHost host;
};

TEST_F(PopupMenuTest, ArrowsWrapAroundAndEnterChooses) {
    struct Case {
        const char* name;
        int menu;
        int startItem;
        uint8_t arrow;
        int presses;
        int chosen;
    };
    const Case cases[] = {
        {"up from the first item", 0, 1, kUp, 1, 6}, {"down from the last item", 0, 6, kDown, 1, 1},
        {"down twice", 1, 7, kDown, 2, 1},           {"up through the clefs", 1, 2, kUp, 3, 7},
        {"up in the file menu", 2, 1, kUp, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menus[c.menu].currentItem = static_cast<int16_t>(c.startItem);
        for (int i = 0; i < c.presses; ++i) {
            host.extendedKey(c.arrow);
        }
        host.key('\r');
        popupMenu(c.menu);
        EXPECT_EQ(menuResult, c.chosen);
        EXPECT_EQ(menus[c.menu].currentItem, c.chosen);
        EXPECT_EQ(lastKey, "\r");
    }
}

TEST_F(PopupMenuTest, HotKeysOnlyHighlight) {
    struct Case {
        const char* name;
        int menu;
        std::string keys;
        int chosen;
    };
    const Case cases[] = {
        {"digit", 0, "4\r", 4},
        {"colon lies between 9 and A", 0, ":\r", 3},
        {"question mark", 1, "?\r", 8},
        {"digit beyond the items", 2, "9\r", 1},
        {"letter beyond the items", 0, "a\r", 1},
        {"last hot key wins", 1, "825\r", 5},
        {"zero is no hot key", 0, "0\r", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menus[c.menu].currentItem = 1;
        host.text(c.keys);
        popupMenu(c.menu);
        EXPECT_EQ(menuResult, c.chosen);
        EXPECT_EQ(menus[c.menu].currentItem, c.chosen);
    }
}

TEST_F(PopupMenuTest, LowerCaseLettersAreTheirUpperCaseHotKeys) {
    // A menu of twelve items, so that letters reach items.
    menus[3] = MenuDef{2, 2, 1, std::string(80, ' ')};
    for (int i = 1; i <= 12; ++i) {
        menuItems[3][static_cast<size_t>(i)] = " item " + std::to_string(i) + " ";
    }
    menuItems[3][13] = "*";
    host.text("b\r");
    popupMenu(3);
    EXPECT_EQ(menuResult, 11);
    EXPECT_EQ(lastKey, "\r");
}

TEST_F(PopupMenuTest, EscKeepsTheItemTheMenuOpenedWith) {
    menus[0].currentItem = 2;
    host.extendedKey(kDown);
    host.extendedKey(kDown);
    host.text("5");
    host.key(0x1B);
    popupMenu(0);
    EXPECT_EQ(menuResult, 27);
    EXPECT_EQ(lastKey, "\x1B");
    EXPECT_EQ(menus[0].currentItem, 2);

    // The next opening highlights item 2 again: its bar is light grey.
    host.key(0x1B);
    popupMenu(0);
    EXPECT_EQ(cellPixel(15 + 2, 41), 7);
    EXPECT_EQ(cellPixel(15 + 5, 41), 1);
}

TEST_F(PopupMenuTest, AnItemOutsideTheMenuOpensOnTheFirstItem) {
    // A clef loaded from a damaged file ends up as the clef menu's item.
    for (int16_t item : {int16_t{0}, int16_t{9}, int16_t{-3}, int16_t{200}}) {
        SCOPED_TRACE(item);
        menus[1].currentItem = item;
        host.extendedKey(kDown);
        host.key('\r');
        popupMenu(1);
        EXPECT_EQ(menuResult, 2);
    }
    menus[1].currentItem = 40;
    host.key(0x1B);
    popupMenu(1);
    EXPECT_EQ(menuResult, 27);
    EXPECT_EQ(menus[1].currentItem, 1);
}

TEST_F(PopupMenuTest, MouseMovesTheHighlightAndTheButtonsChooseOrLeave) {
    host.mouseMove(0, 12);  // one Down
    host.mouseMove(40, 0);  // Right: nothing in a menu
    host.mouseButtons(1);
    menus[0].currentItem = 1;
    popupMenu(0);
    EXPECT_EQ(menuResult, 2);

    host.mouseButtons(2);
    popupMenu(0);
    EXPECT_EQ(menuResult, 27);
    EXPECT_EQ(menus[0].currentItem, 2);
}

TEST_F(PopupMenuTest, CommandMenuDrawsItsBoxItemsHighlightAndTitleBar) {
    menus[0].currentItem = 3;
    host.key('\r');
    popupMenu(0);
    // Box: columns 29 to 42, rows 15 to 22; frame white on blue.
    EXPECT_EQ(cellPixel(15, 29, 4, 8), 15);  // "┌" vertical stroke
    EXPECT_EQ(cellPixel(15, 29, 0, 0), 1);
    EXPECT_EQ(cellPixel(22, 42, 3, 0), 15);  // "┘" vertical stroke
    EXPECT_EQ(cellPixel(15, 43, 3, 8), 0);   // left of the title, outside the box
    // Items light grey on blue; the highlighted one black on light grey.
    EXPECT_EQ(cellPixel(16, 41), 1);
    EXPECT_EQ(cellPixel(18, 41), 7);
    EXPECT_EQ(cellPixel(18, 30), 7);
    // Title bar: row 27 light grey from end to end, the title in black from column 2.
    EXPECT_EQ(cellPixel(27, 1), 7);
    EXPECT_EQ(cellPixel(27, 80), 7);
    EXPECT_EQ(screenText(27, 1, 28, 0, 7), " Menu principale - Esc=Edit ");
    EXPECT_EQ(screenText(18, 30, 12, 0, 7), " 3 - Suona  ");
    EXPECT_EQ(screenText(17, 30, 12, 7, 1), " 2 - Tempo  ");
}

TEST_F(PopupMenuTest, TitleBarKeepsTheRowEightyLongAndLeavesBlackOnGrey) {
    showTitleBar(std::string(100, '\xDB'));
    EXPECT_EQ(cellPixel(27, 1), 7);
    EXPECT_EQ(cellPixel(27, 2), 0);
    EXPECT_EQ(cellPixel(27, 80), 0);
    EXPECT_EQ(cellPixel(28, 1), 0);
    EXPECT_EQ(textForeground, 0);
    EXPECT_EQ(textBackground, 7);
}

TEST_F(PopupMenuTest, BoxCoversItsRowsAndColumnsOnly) {
    setGraphicsMode();
    setColours(15, 1);
    drawBox(20, 20, 24, 3);
    EXPECT_EQ(cellPixel(20, 20, 4, 15), 15);  // corner stroke going down
    EXPECT_EQ(cellPixel(21, 20, 4, 8), 15);   // "│"
    EXPECT_EQ(cellPixel(21, 30), 1);          // blank inside
    EXPECT_EQ(cellPixel(22, 43, 4, 0), 15);   // "┘"
    EXPECT_EQ(cellPixel(21, 44), 0);
    EXPECT_EQ(cellPixel(23, 20), 0);
    EXPECT_EQ(cellPixel(19, 43), 0);
}

}  // namespace
