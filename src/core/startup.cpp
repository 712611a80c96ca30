// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup.h"

#include "core/builtin_tables.h"
#include "core/close_question.h"
#include "core/main_loop.h"
#include "core/score_model.h"
#include "core/window_title.h"
#include "edit/edit_loop.h"
#include "edit/undo_history.h"
#include "files/load_save.h"
#include "files/recovery_offers.h"
#include "files/recovery_writer.h"
#include "files/rout45e.h"
#include "files/start_score.h"
#include "platform/host_paths.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "platform/window_title.h"
#include "ui/input.h"
#include "ui/mmouse.h"
#include "ui/text_output.h"

void startUp() {
    // The input and text state start as at power-on, so a test can start
    // from a clean editor.
    resetMouseState();
    setEndRequestHandler(answerEndRequests);
    setRestHandler(recoveryAtRest);
    resetDirectorySearch();
    forgetKnownFile();
    setColours(0, 0);
    setWindowTitleSource(windowTitle);

    readKeyTable();

    // The score arrays and the other tables start zero or empty.
    score = Score{};
    editor = EditorState{};
    FrequencyTable.fill(0);
    menus.fill(MenuDef{});
    for (auto& items : menuItems) {
        items.fill({});
    }

    editor.inkColour = 0;
    editor.staffBackColour = 7;
    editor.markColour = 2;
    editor.screenWidth = 640;
    editor.screenHeight = 480;
    editor.staffTop = 10;
    editor.staffHeight = 180;
    editor.insertMode = false;
    score.tempo = 90;

    setGraphicsMode();
    if (!graphicsModeActive()) {
        platformFailure(FailureKind::DisplayUnavailable, "the 640x480 16-colour mode cannot be set");
    }

    score.clef = 1;
    newScore();
    resetHistory();
    editor.entryNote = Note{};
    editor.entryNote.value = 4;

    showTitleScreen();
    readFrequencyTable();
    readMenus();
}

namespace {

// However the editor ends, its copy is on disk and its lock let go.
struct RecoveryRun {
    RecoveryRun() { startRecovery(); }
    ~RecoveryRun() { finishRecovery(); }
    RecoveryRun(const RecoveryRun&) = delete;
    RecoveryRun& operator=(const RecoveryRun&) = delete;
};

// Whether the copy is of the score named at start: the same host file, or
// the same DOS name in the directory the editor starts in.
bool copyOfStartScore(const RecoveryCopy& copy, const StartScore& start) {
    if (start.form == StartScore::Form::HostPath) {
        return !copy.hostPath.empty() &&
               resolvedHostPath(copy.hostPath) == resolvedHostPath(absoluteHostPath(start.name));
    }
    return copy.fileName == start.name && resolvedHostPath(copy.directory) == resolvedHostPath(hostWorkingDirectory());
}

// A melody brought back is shown as a loaded one; undo stops at it.
void showBroughtBack() {
    takeLoadedScore();
    resetHistory();
    nextMenu = -1;
    editLoop();
}

}  // namespace

void runCantova() {
    startUp();
    const RecoveryRun recovery;
    nextMenu = 0;
    if (offerRecoveryCopies([](const RecoveryCopy&) { return false; })) {
        showBroughtBack();
    }
    mainLoop();
}

void runCantova(const StartScore& start) {
    startUp();
    const RecoveryRun recovery;
    if (offerRecoveryCopies([&](const RecoveryCopy& copy) { return copyOfStartScore(copy, start); })) {
        showBroughtBack();
        mainLoop();
    }
    if (openStartScore(start)) {
        takeLoadedScore();
    }
    resetHistory();  // the score it starts with is where undo stops
    nextMenu = -1;
    editLoop();
    mainLoop();
}
