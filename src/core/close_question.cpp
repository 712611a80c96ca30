// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/close_question.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/score_model.h"
#include "edit/undo_history.h"
#include "files/emergency_copy.h"
#include "files/load_save.h"
#include "files/recovery_writer.h"
#include "platform/end_requests.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "ui/box.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/text_output.h"

namespace {

enum Answer { kSaveAndQuit = 0, kQuitWithoutSaving = 1, kCancel = 2 };
constexpr int kAnswerCount = 3;

// The question in the picture, always the editor's own, so the keys and the
// mouse answer it as they answer every other screen: a frame like the other
// dialogs' with the answers as a little menu.
constexpr int kColumn = 20;
constexpr int kRow = 19;
constexpr int kWidth = 42;
constexpr int kHeight = 6;
const char* const kHotKeys[] = {"S", "N", "A"};

// A second close while the question is up asks nothing more.
bool asking = false;

struct Asking {
    Asking() { asking = true; }
    ~Asking() { asking = false; }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;
};

void showAnswer(int answer, bool highlighted) {
    moveTextCursor(kRow + 2 + answer, kColumn + 1);
    if (highlighted) {
        setColours(0, 7);
    } else {
        setColours(7, 1);
    }
    std::string label = std::string(" ") + kHotKeys[answer] + " - " + kCloseAnswers[answer];
    label.resize(kWidth - 2, ' ');
    printColoured(label);
}

int askInPicture() {
    setColours(15, 1);
    drawBox(kColumn, kRow, kWidth, kHeight);
    moveTextCursor(kRow + 1, kColumn + 2);
    setColours(7, 1);
    printColoured(kCloseQuestion);
    int highlighted = kCancel;
    for (int answer = 0; answer < kAnswerCount; ++answer) {
        showAnswer(answer, answer == highlighted);
    }
    for (;;) {
        const std::string key = upperCaseKey(waitKey());
        for (int answer = 0; answer < kAnswerCount; ++answer) {
            if (key == kHotKeys[answer]) {
                return answer;
            }
        }
        if (key == kKeyEsc) {
            return kCancel;
        }
        if (key == kKeyEnter) {
            return highlighted;
        }
        if (key == kKeyUp || key == kKeyDown) {
            showAnswer(highlighted, false);
            highlighted = (highlighted + (key == kKeyUp ? kAnswerCount - 1 : 1)) % kAnswerCount;
            showAnswer(highlighted, true);
        }
    }
}

// Saved where "Salvataggio" would save it; a melody without a name asks for
// one as "Salvataggio" does.
bool saveBeforeQuitting() {
    return editor.fileName.empty() ? saveScore() : saveUnderFileName();
}

void askBeforeClosing() {
    if (!editor.modified) {
        endProgram(0);
    }
    // Whatever the question draws goes away with it.
    const std::vector<uint8_t> picture = copyFrame();
    const int row = textCursorRow();
    const int column = textCursorColumn();
    const int16_t foreground = textForeground;
    const int16_t background = textBackground;
    {
        const Asking guard;
        const int answer = askInPicture();
        if (answer == kQuitWithoutSaving) {
            dropRecoveryCopy();
            endProgram(0);
        }
        if (answer == kSaveAndQuit && saveBeforeQuitting()) {
            editor.modified = false;
            markSaved();
            endProgram(0);
        }
        // The answer's button, still held, must not act again on the screen
        // below as one more Enter or Esc.
        flushKeys();
    }
    restoreFrame(picture);
    moveTextCursor(row, column);
    setColours(foreground, background);
}

// The status of an end by a signal: as the shell reports a program the
// signal ended, once the melody is safe or was never changed.
constexpr int kSignalStatusBase = 128;

}  // namespace

void answerEndRequests() {
    switch (pendingEndRequest()) {
        case EndRequest::None:
            return;
        case EndRequest::Signal:
            if (!editor.modified) {
                endProgram(0);
            }
            // Safe in its emergency copy, the melody needs no recovery copy
            // as well; with none written, the recovery copy is all there is.
            if (rescueModifiedMelody()) {
                dropRecoveryCopy();
            }
            endProgram(kSignalStatusBase + requestingSignal());
        case EndRequest::Close:
            clearCloseRequest();
            if (!asking) {
                askBeforeClosing();
            }
            return;
    }
}
