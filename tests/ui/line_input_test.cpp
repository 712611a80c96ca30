// SPDX-License-Identifier: GPL-3.0-or-later
// The text field and the tempo dialog, driven by scripted keys on the
// headless host.
#include "ui/line_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "platform/host.h"
#include "platform/raster_surface.h"
#include "support/editor_harness.h"
#include "ui/mmouse.h"
#include "ui/tempo_dialog.h"
#include "ui/text_output.h"

namespace {

int cellPixel(int row, int column, int dx = 3, int dy = 8) {
    return pixelAt(8 * (column - 1) + dx, 16 * (row - 1) + dy);
}

class LineInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostPtr = std::make_unique<HeadlessHost>();
        startEditorOnly(*hostPtr);
        resetMouseState();
    }
    void TearDown() override { installHost(nullptr); }
    // A host with an empty script, so no leftover keys reach the next case.
    void renewHost() {
        installHost(nullptr);
        hostPtr = std::make_unique<HeadlessHost>();
        installHost(hostPtr.get());
    }
    HeadlessHost& host() { return *hostPtr; }
    std::string edit(std::string text, int maxLength, const std::string& keys) {
        host().text(keys);
        moveTextCursor(21, 38);
        setColours(4, 7);
        lineInput(text, maxLength);
        return text;
    }
    std::unique_ptr<HeadlessHost> hostPtr;
};

TEST_F(LineInputTest, TakesOnlyTheAcceptedCharactersUpToTheLimit) {
    struct Case {
        const char* name;
        std::string start;
        int maxLength;
        std::string keys;
        std::string result;
    };
    const Case cases[] = {
        {"lower case is upper-cased", "", 3, "a\r", "A"},
        {"full stop and blank refused", "", 5, ". b,-\r", "B"},
        {"colon and backslash taken", "", 8, "c:\\x1\r", "C:\\X1"},
        {"fourth digit refused", "250", 3, "1\r", "250"},
        {"backspace on empty", "", 3, "\b\b7\r", "7"},
        {"backspace edits", "90", 3, "\b\b12\b5\r", "15"},
        {"esc empties", "90", 3, "4\x1B", ""},
        {"enter keeps", "90", 3, "\r", "90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edit(c.start, c.maxLength, c.keys), c.result);
    }
}

TEST_F(LineInputTest, ArrowsAndMouseMovesChangeNothingButTheButtonsAnswer) {
    host().extendedKey(0x4B);
    host().mouseMove(0, 30);
    host().mouseButtons(1);
    EXPECT_EQ(edit("12", 3, ""), "12");
    host().mouseButtons(2);
    EXPECT_EQ(edit("12", 3, ""), "");
}

TEST_F(LineInputTest, BlockCursorFollowsTheTextAndTheFieldIsMaxLengthPlusOneCells) {
    // A full field: the block stands right after the text, nothing after it.
    setGraphicsMode();
    EXPECT_EQ(edit("250", 3, "\r"), "250");
    EXPECT_EQ(cellPixel(21, 41, 0, 0), 4);  // block in red
    EXPECT_EQ(cellPixel(21, 41, 7, 15), 4);
    EXPECT_EQ(cellPixel(21, 42), 0);  // the field ends at column 41

    // A shorter text leaves a blank after the block.
    setGraphicsMode();
    EXPECT_EQ(edit("9", 3, "\r"), "9");
    EXPECT_EQ(cellPixel(21, 39, 0, 0), 4);
    EXPECT_EQ(cellPixel(21, 40, 0, 0), 7);
    EXPECT_EQ(cellPixel(21, 41, 0, 0), 7);

    // Backspace from a full field clears what was typed beyond the text.
    setGraphicsMode();
    EXPECT_EQ(edit("250", 3, "\b\b\r"), "2");
    EXPECT_EQ(cellPixel(21, 39, 0, 0), 4);
    EXPECT_EQ(cellPixel(21, 40, 0, 0), 7);
    EXPECT_EQ(cellPixel(21, 41, 0, 0), 7);
    EXPECT_EQ(cellPixel(21, 42), 0);
}

TEST(TempoTextValue, ReadsLeadingDigitsAndAnExponent) {
    struct Case {
        const char* text;
        int64_t value;
    };
    const Case cases[] = {
        {"90", 90}, {"1E2", 100}, {"1D2", 100}, {"2E", 2},      {"12X", 12},         {"ABC", 0},
        {"E2", 0},  {"", 0},      {"0E9", 0},   {"25E1X", 250}, {"9E9", 9000000000}, {"3:4", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tempoTextValue(c.text), c.value);
    }
    // Far beyond any tempo, and still no overflow.
    EXPECT_GT(tempoTextValue("9E99999999"), 250);
    EXPECT_GT(tempoTextValue(std::string(60, '9') + "E9"), 250);
}

class TempoDialogTest : public LineInputTest {};

TEST_F(TempoDialogTest, TakesTempos30To250AndShowsTheOldTempoAfterARefusal) {
    struct Case {
        std::string typed;
        int16_t tempo;
    };
    // Each entry starts from 120. A refused entry brings the field back
    // showing 120, and the Backspace and "5" typed next make it 125.
    const Case cases[] = {
        {"30", 30}, {"250", 250}, {"1E2", 100}, {"29", 125}, {"251", 125}, {"ABC", 125}, {"9E9", 125}, {"0", 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        score.tempo = 120;
        renewHost();
        host().text("\b\b\b" + c.typed + "\r\b5\r");
        tempoDialog();
        EXPECT_EQ(score.tempo, c.tempo);
    }
}

TEST_F(TempoDialogTest, EscOrAnEmptiedFieldKeepTheTempo) {
    for (const std::string keys : {"\x1B", "\b\b\r", "\b\b\b\b\r"}) {
        score.tempo = 90;
        editor.modified = false;
        renewHost();
        host().text(keys);
        tempoDialog();
        EXPECT_EQ(score.tempo, 90);
        EXPECT_FALSE(editor.modified);
        EXPECT_EQ(score.notes[0].value, 90);
    }
}

TEST_F(TempoDialogTest, DrawsItsBoxLabelAndField) {
    setGraphicsMode();
    host().key('\r');
    tempoDialog();
    EXPECT_EQ(cellPixel(21, 21, 0, 0), 1);   // inside the box, blue
    EXPECT_EQ(cellPixel(21, 43, 4, 8), 15);  // right frame
    EXPECT_EQ(cellPixel(21, 37, 0, 0), 1);   // between label and field
    EXPECT_EQ(cellPixel(21, 38, 0, 0), 7);   // field: red on light grey
    EXPECT_EQ(cellPixel(21, 40, 0, 0), 4);   // block after "90"
    EXPECT_EQ(cellPixel(21, 41, 0, 0), 7);
    EXPECT_EQ(cellPixel(21, 42, 0, 0), 1);
}

}  // namespace
