// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/question_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/raster_surface.h"
#include "ui/box.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/text_output.h"

namespace {

// Where the close question stands, so every question of ours looks alike;
// a longer line widens the frame about the screen's middle, never cut.
constexpr int kNarrowColumn = 20;
constexpr int kNarrowWidth = 46;
constexpr int kScreenColumns = 80;
constexpr int kBottomRow = 24;
struct Frame {
    int column;
    int width;
};

// The width is the longest line plus the two frame sides and a blank next to each. Lines of up to
// 42 characters keep width 46; one of 60 gives width 64 at column (80 - 64) / 2 + 1 = 9. Answers
// are not measured here.
Frame frameFor(const std::vector<std::string>& lines) {
    size_t longest = 0;
    for (const std::string& line : lines) {
        longest = std::max(longest, line.size());
    }
    const int width = std::clamp(static_cast<int>(longest) + 4, kNarrowWidth, kScreenColumns - 2);
    return {width == kNarrowWidth ? kNarrowColumn : (kScreenColumns - width) / 2 + 1, width};
}

// The Esc key string is a control character, so it needs a name that can be printed.
std::string keyName(const std::string& key) {
    return key == kKeyEsc ? "Esc" : key;
}

void showAnswer(const Frame& frame, int row, const QuestionAnswer& answer, bool highlighted) {
    moveTextCursor(row, frame.column + 1);
    if (highlighted) {
        setColours(0, 7);
    } else {
        setColours(7, 1);
    }
    std::string label = " " + keyName(answer.key) + " - " + answer.label;
    // Cuts or pads to the inner width, so a repaint covers the old highlight completely.
    label.resize(frame.width - 2, ' ');
    printColoured(label);
}

}  // namespace

int askQuestion(const std::vector<std::string>& lines, const std::vector<QuestionAnswer>& answers, int highlighted,
                int escAnswer) {
    // Picture, cursor and colours must be saved before the first drawing call, since the dialog
    // changes them all.
    const std::vector<uint8_t> picture = copyFrame();
    const int cursorRow = textCursorRow();
    const int cursorColumn = textCursorColumn();
    const int16_t foreground = textForeground;
    const int16_t background = textBackground;

    const Frame frame = frameFor(lines);
    const int count = static_cast<int>(answers.size());
    // Two edges and a blank row between question and answers make the 3. Two lines and three
    // answers give height 8: top edge on row 17, lines on 18 and 19, answers on 21 to 23, bottom
    // edge on 24.
    const int height = static_cast<int>(lines.size()) + count + 3;
    const int top = kBottomRow - height + 1;
    const int firstAnswerRow = top + static_cast<int>(lines.size()) + 2;
    setColours(15, 1);
    drawBox(frame.column, top, frame.width, height);
    setColours(7, 1);
    for (size_t line = 0; line < lines.size(); ++line) {
        moveTextCursor(top + 1 + static_cast<int>(line), frame.column + 2);
        printColoured(lines[line].substr(0, frame.width - 4));
    }
    for (int answer = 0; answer < count; ++answer) {
        showAnswer(frame, firstAnswerRow + answer, answers[answer], answer == highlighted);
    }
    const auto escGiven = std::find_if(answers.begin(), answers.end(),
                                       [](const QuestionAnswer& answer) { return answer.key == kKeyEsc; });
    const int onEsc = escGiven != answers.end() ? static_cast<int>(escGiven - answers.begin()) : escAnswer;
    int given = -1;
    while (given < 0) {
        const std::string key = upperCaseKey(waitKey());
        // Answer keys are tried before the general meaning of Esc, Enter and the arrows. If two
        // answers share a key, the later one wins.
        for (int answer = 0; answer < count; ++answer) {
            if (key == answers[answer].key) {
                given = answer;
            }
        }
        if (given >= 0) {
            break;
        }
        if (key == kKeyEsc) {
            // A negative escAnswer keeps the loop running, so Esc is then ignored.
            given = onEsc;
        } else if (key == kKeyEnter) {
            given = highlighted;
        } else if (key == kKeyUp || key == kKeyDown) {
            showAnswer(frame, firstAnswerRow + highlighted, answers[highlighted], false);
            // Adding count - 1 steps back without going below zero: with three answers, Up from 0
            // gives (0 + 2) % 3 = 2. highlighted must be a valid index from the start, as it is
            // used unchecked.
            highlighted = (highlighted + (key == kKeyUp ? count - 1 : 1)) % count;
            showAnswer(frame, firstAnswerRow + highlighted, answers[highlighted], true);
        }
    }
    // The answer's button, still held, must not act again on the screen below.
    flushKeys();
    restoreFrame(picture);
    moveTextCursor(cursorRow, cursorColumn);
    setColours(foreground, background);
    return given;
}
