// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/edit_loop.h"

#include <string>

#include "core/score_model.h"
#include "edit/cursor_commands.h"
#include "edit/deletions.h"
#include "edit/note_entry.h"
#include "edit/page_drawing.h"
#include "edit/undo_history.h"
#include "platform/raster_surface.h"
#include "play/playback.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "view/cursor_marks.h"
#include "view/help_line.h"
#include "view/note_glyph.h"
#include "view/status_line.h"

namespace {

constexpr int kLastColumnIndex = kPageColumns - 1;
// Ctrl+Z and Ctrl+Y as the keyboard gives them; the hosts give Ctrl+Shift+Z
// as Ctrl+Y.
const std::string kKeyUndo = "\x1A";
const std::string kKeyRedo = "\x19";

// Carries out the command of one key; false when the key was Esc.
bool carryOut(const std::string& key) {
    if (key == " ") {
        playNote(noteAtCursor());
        moveRight();
    } else if (key == kKeyPgDn) {
        pageDown();
    } else if (key == kKeyPgUp) {
        pageUp();
    } else if (key == kKeyRight) {
        moveRight();
    } else if (key == kKeyLeft) {
        moveLeft();
    } else if (key == kKeyHome) {
        moveHome();
    } else if (key == kKeyEnd) {
        moveEnd();
    } else if (key == kKeyEnter) {
        beginChange();
        endChange(enterNote());
    } else if (key == kKeyBackspace) {
        beginChange();
        deleteBefore();
        endChange();
    } else if (key == kKeyIns) {
        toggleInsert();
    } else if (key == kKeyDel) {
        beginChange();
        deleteAt();
        endChange();
    } else if (key == kKeyUndo) {
        redrawWanted = undoChange();
    } else if (key == kKeyRedo) {
        redrawWanted = redoChange();
    } else {
        redrawWanted = false;
        return key != kKeyEsc;
    }
    return true;
}

}  // namespace

void redrawView() {
    const int old = markColumn;
    const int now = (editor.cursor - 1) % kPageColumns;
    markColumn = static_cast<int16_t>(now);
    if (now != old) {
        drawCursorMarks(now);
    }
    // Only a step across a page edge or a request (old -1) redraws the page;
    // moves inside it just move the marks.
    if ((now == 0 && old == kLastColumnIndex) || (now == kLastColumnIndex && old == 0) || old == -1) {
        drawPage(false);
    }
    drawStatusLine(noteAtCursor());
}

void editLoop() {
    resetWorldWindow();
    setViewport(0, 200, kScreenWidth - 1, 399);
    clearViewport();
    keepCursorInRange();
    markColumn = -1;
    redrawWanted = true;
    drawHelpLine(1);
    for (;;) {
        flushKeys();  // keys typed while the last command ran are dropped
        if (redrawWanted) {
            redrawView();
        }
        redrawWanted = true;
        if (!carryOut(upperCaseKey(waitKey()))) {
            return;
        }
    }
}
