// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_chooser.h"

#include <algorithm>
#include <cmath>

#include "files/beep.h"
#include "platform/raster_surface.h"
#include "ui/box.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/text_output.h"

namespace {

// Shows the list in a framed window and lets the keys move a highlight through it. The places in
// use are counted first, which sets the window's height, then sorted in the caller's own list.
// After that each turn of the loop draws, waits for a key and moves two indices: top, the entry on
// the first row, and sel, the highlighted one. A changed top redraws every row, an unchanged one
// only two.
constexpr int kLeftColumn = 39;
constexpr int kWidth = 35;
constexpr int kUsualHeight = 24;
constexpr int kTitleColumn = 50;
constexpr size_t kEntryColumns = 31;
const std::string kTitle = "SCELTA ARCHIVI";

// The last place that holds neither an empty text nor a single blank ends
// the list.
int countListed(const std::vector<std::string>& list) {
    int n = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].empty() && list[i] != " ") {
            n = static_cast<int>(i) + 1;
        }
    }
    return n;
}

// Byte order on the code page 437 codes, a prefix before the longer text.
bool greaterThan(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void exchangeSort(std::vector<std::string>& list, int n) {
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (greaterThan(list[i], list[j])) {
                std::swap(list[i], list[j]);
            }
        }
    }
}

bool isLetterOrDigit(const std::string& key) {
    // The size test comes first because a longer text such as "AB" would also compare between "A"
    // and "Z".
    return key.size() == 1 && ((key >= "A" && key <= "Z") || (key >= "0" && key <= "9"));
}

struct Window {
    int n = 0;
    int h = 0;
    int top = 0;  // the window's top row
};

// One line of the window: a blank, the entry, a blank, from border to border.
void drawLine(const Window& w, const std::vector<std::string>& list, int listTop, int index, bool highlighted) {
    std::string text(kEntryColumns + 2, ' ');
    if (index < w.n) {
        std::string entry = list[index].substr(0, kEntryColumns);
        text.replace(1, entry.size(), entry);
    }
    moveTextCursor(w.top + 1 + (index - listTop), kLeftColumn + 1);
    if (highlighted) {
        setColours(0, 7);
    } else {
        setColours(7, 1);
    }
    printColoured(text);
}

}  // namespace

std::string chooseFile(std::vector<std::string>& list) {
    Window w;
    w.n = countListed(list);
    // Up to 21 entries the box shrinks to fit: 5 entries give height 7 and 5 rows. An empty list
    // gets the full 24.
    w.h = (w.n > 0 && w.n + 2 < kUsualHeight) ? w.n + 2 : kUsualHeight;
    // Halves round to the even row in the default rounding mode: height 7 gives 9.5, so row 10;
    // height 5 gives 10.5, also row 10.
    w.top = static_cast<int>(std::nearbyint(13.0 - w.h / 2.0));
    const int n = w.n;
    const int shown = w.h - 2;

    setColours(15, 1);
    drawBox(kLeftColumn, w.top, kWidth, w.h);
    moveTextCursor(w.top, kTitleColumn);
    printColoured(kTitle);
    setColours(7, 1);
    if (n == 0) {
        // Returns at once without waiting for a key, leaving the empty frame on the screen.
        return {};
    }
    exchangeSort(list, n);

    int top = 0;
    int sel = 0;
    // No entry has index -1, so the first turn draws the whole page.
    int shownTop = -1;
    int shownSel = 0;
    std::string key;
    while (true) {
        if (top != shownTop) {
            for (int i = top; i < top + shown; ++i) {
                drawLine(w, list, top, i, i == sel);
            }
            shownTop = top;
            shownSel = sel;
            flushKeys();
        } else {
            // The old line goes first: when sel has not moved, both calls draw the same row and
            // the highlight must win.
            drawLine(w, list, top, shownSel, false);
            drawLine(w, list, top, sel, true);
            shownSel = sel;
        }
        const int bottom = std::min(top + shown - 1, n - 1);
        key = upperCaseKey(waitKey());

        if (key == kKeyPgUp) {
            if (sel > top) {
                sel = top;
            } else {
                top = std::max(top - shown, 0);
                sel = top;
            }
        } else if (key == kKeyPgDn) {
            if (sel < bottom) {
                sel = bottom;
            } else if (bottom + 1 < n) {
                top = bottom + 1;
                // The highlight lands on the new page's last entry. With 50 entries and 22 rows,
                // PgDn from entry 21 gives top 22 and sel 43, then top 44 and sel 49.
                sel = std::min(top + shown - 1, n - 1);
            }
        } else if (key == kKeyUp) {
            --sel;
            if (sel < top) {
                top = sel;
            }
            if (top < 0) {
                top = 0;
                sel = 0;
            }
        } else if (key == kKeyDown) {
            ++sel;
            if (sel >= n) {
                --sel;
            }
            if (sel > bottom) {
                top = std::max(sel - (shown - 1), 0);
            }
        } else if (key == kKeyHome) {
            top = 0;
            sel = 0;
        } else if (key == kKeyEnd) {
            sel = n - 1;
            if (sel > bottom) {
                top = std::max(n - shown, 0);
            }
        } else if (isLetterOrDigit(key)) {
            // Forward only: the search never wraps round to the first entry.
            int found = -1;
            for (int i = sel + 1; i < n; ++i) {
                if (!list[i].empty() && list[i][0] == key[0]) {
                    found = i;
                    break;
                }
            }
            if (found < 0) {
                soundBeep();
            } else {
                sel = found;
            }
            if (sel > bottom) {
                // The entry found becomes the top row unless that would leave blank rows: with 50
                // entries and 22 rows, entry 40 gives top 28.
                top = std::max(std::min(sel, n - shown), 0);
            }
        } else if (key == kKeyEnter || key == kKeyEsc) {
            break;
        }
    }
    // Enter and Esc both return the highlighted entry, uncut; only the key in front tells them
    // apart.
    return key + list[sel];
}
