// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/main_loop.h"

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "edit/edit_loop.h"
#include "edit/undo_history.h"
#include "files/load_save.h"
#include "files/recovery_writer.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "play/playback.h"
#include "ui/box.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/popup_menu.h"
#include "ui/tempo_dialog.h"
#include "ui/text_output.h"

// Runs the menus as a small state machine. mainLoop shows the menu numbered by nextMenu and passes
// the item in menuResult to that menu's handler, which picks the next menu or -1 for the edit
// loop. Handlers that change the score do it between beginChange and endChange. A new score, a
// load and the exit first go through askSaveChanges, which can call them off.
int16_t nextMenu = 0;
int16_t menuResult = 0;
std::string lastKey;

namespace {
constexpr int16_t kRunEditLoop = -1;
constexpr int16_t kCommandMenu = 0;
constexpr int16_t kClefMenu = 1;
constexpr int16_t kFileMenu = 2;
constexpr int16_t kEscResult = 27;

void commandChosen() {
    switch (menuResult) {
        case kEscResult:
            nextMenu = kRunEditLoop;
            break;
        case 1:  // Chiave
            nextMenu = kClefMenu;
            break;
        case 2: {  // Tempo
            beginChange();
            // The old tempo is kept for comparison, so leaving the dialog at 90 when it was 90
            // does not mark the score as modified.
            const int16_t before = score.tempo;
            tempoDialog();
            if (score.tempo != before) {
                editor.modified = true;
            }
            // The header record has to follow the tempo, because takeLoadedScore reads it back
            // from there.
            score.notes[0].value = score.tempo;
            endChange();
            nextMenu = kRunEditLoop;
            break;
        }
        case 3:  // Suona
            playFrom(editor.cursor);
            nextMenu = kRunEditLoop;
            break;
        case 4:  // Nuovo
            if (askSaveChanges()) {
                beginChange();
                newScore();
                endChange();
                markNew();
                nextMenu = kRunEditLoop;
            }
            break;
        case 5:  // File
            nextMenu = kFileMenu;
            break;
        case 6:  // Uscita
            if (askSaveChanges()) {
                // Given up on purpose: no copy of it stays.
                dropRecoveryCopy();
                endProgram(0);
            }
            break;
        default:
            break;
    }
}

void clefChosen() {
    beginChange();
    // Esc arrives as 27, outside 1..8, and leaves the clef as it was.
    if (menuResult >= 1 && menuResult <= 8) {
        score.clef = menuResult;
    }
    // This test must come before the header is overwritten: with 1 in the header and 3 chosen, the
    // difference is what marks the score as modified.
    if (score.notes[0].reserved != score.clef) {
        editor.modified = true;
    }
    score.notes[0].reserved = score.clef;
    endChange();
    nextMenu = kRunEditLoop;
}

void fileChosen() {
    if (menuResult == 1) {  // Caricamento
        if (askSaveChanges()) {
            beginChange();
            const bool loaded = loadScore();
            if (loaded) {
                takeLoadedScore();
            }
            endChange();
            if (loaded) {
                markSaved();
            }
        }
    } else if (menuResult == 2) {  // Salvataggio
        if (saveScore()) {
            editor.modified = false;
            markSaved();
        }
    }
    nextMenu = kRunEditLoop;
}
}  // namespace

void takeLoadedScore() {
    score.clef = score.notes[0].reserved;
    score.tempo = score.notes[0].value;
    editor.cursor = 1;
    markColumn = -1;  // the edit loop redraws the whole page
    menus[kClefMenu].currentItem = score.clef;
}

// True means the caller may go on: nothing was modified, the save succeeded, or the answer was N.
// A failed save and any other key, Esc included, give false, so unsaved work is kept.
bool askSaveChanges() {
    if (!editor.modified) {
        return true;
    }
    setColours(15, 1);
    drawBox(20, 20, 26, 3);
    moveTextCursor(21, 22);
    setColours(7, 1);
    printColoured("Modificato: salvare ?");
    lastKey = upperCaseKey(waitKey());
    if (lastKey == kKeyEnter || lastKey == "S") {
        if (saveScore()) {
            editor.modified = false;
            markSaved();
            return true;
        }
        return false;
    }
    return lastKey == "N";
}

void mainLoop() {
    for (;;) {
        // nextMenu is still -1 when editLoop returns, so leaving the editor with Esc brings up the
        // command menu.
        if (nextMenu < 0) {
            nextMenu = kCommandMenu;
        }
        const int16_t shown = nextMenu;
        popupMenu(shown);
        if (shown == kCommandMenu) {
            commandChosen();
        } else if (shown == kClefMenu) {
            clefChosen();
        } else if (shown == kFileMenu) {
            fileChosen();
        }
        if (nextMenu < 0) {
            editLoop();
        }
    }
}
