// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of each kind of change, on the real editor driven by keys:
// Ctrl+Z puts back the state and the very picture the edit loop showed just
// before the change, Ctrl+Y the state and the picture just after it, with
// the modified flag and the window title's mark of either moment. Each
// picture and state is the one the same keys gave in a run of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor_snapshot.h"
#include "host/headless/headless_host.h"
#include "support/editor_harness.h"
#include "support/key_script.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

using Tokens = std::vector<std::string>;

std::string record(std::initializer_list<int> fields, const std::string& text = "") {
    std::string padded = text;
    padded.resize(20, ' ');
    return noteBytes(fields) + padded;
}

// Clef 5, tempo 120, three notes with texts.
const std::string kSong = record({0, 120, 0, 0, 0, 5}, "TITOLO") + record({20, 3, 0, 0, 0, 0}, "A") +
                          record({22, 5, 1, 0, 0, 0}) + record({18, 4, 0, 3, -1, 0}, "FINE");

struct Moment {
    EditorSnapshot state;
    std::vector<uint8_t> frame;
    bool modified = false;
    bool titleMark = false;
    bool waitingInTheEditLoop = false;
};

// Runs the editor from start-up on the keys and takes what it shows when
// they have run out.
Moment after(const Tokens& tokens) {
    HeadlessHost host;
    for (const std::string& token : tokens) {
        EXPECT_TRUE(addScriptToken(host, token)) << token;
    }
    const EditorRun run = runEditor(host);
    Moment moment;
    moment.state = takeSnapshot();
    moment.frame = copyFrame();
    moment.modified = editor.modified;
    moment.titleMark = titleMarked();
    moment.waitingInTheEditLoop = run.scriptEnded;
    installHost(nullptr);
    return moment;
}

Tokens operator+(Tokens a, const Tokens& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// From the command menu into the edit loop, then three notes DO4 RE4 MI4
// (each entry starts from the note last composed), the cursor after them.
const Tokens kThreeNotes = {"esc", "enter", "enter", "enter", "up", "enter", "enter", "up", "enter"};

struct Case {
    const char* kind;
    std::vector<std::pair<std::string, std::string>> files;
    Tokens before;  // from start-up to the edit loop, just before the change
    Tokens change;  // the change, from the edit loop back to it
};

std::vector<std::pair<std::string, std::string>> manyScores() {
    // More scores than the chooser shows at once: its frame then starts on
    // the top row of the screen.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 24; ++i) {
        files.push_back({"BRANO" + std::to_string(10 + i) + ".CTV", kSong});
    }
    return files;
}

// The change on its keys, then undone, then redone; the moments the test
// holds them to are the runs that stop before the change and after it.
void checkUndoAndRedo(const Case& c) {
    SCOPED_TRACE(c.kind);
    ScratchDirectory scratch;
    for (const auto& [name, bytes] : c.files) {
        writeHostFile(name, bytes);
    }
    const Moment was = after(c.before);
    const Moment changed = after(c.before + c.change);
    ASSERT_TRUE(was.waitingInTheEditLoop && changed.waitingInTheEditLoop);
    ASSERT_FALSE(was.state == changed.state) << "the change changed nothing: the case proves nothing";

    const Moment undone = after(c.before + c.change + Tokens{"ctrl:z"});
    EXPECT_TRUE(undone.state == was.state) << "undo differs in " << firstDifference(undone.state, was.state);
    EXPECT_EQ(frameDifference(undone.frame, was.frame), "none") << "undo";
    EXPECT_EQ(undone.modified, was.modified) << "undo";
    EXPECT_EQ(undone.titleMark, was.modified) << "undo";

    for (const char* redo : {"ctrl:y", "ctrl+shift:z"}) {
        SCOPED_TRACE(redo);
        const Moment redone = after(c.before + c.change + Tokens{"ctrl:z", redo});
        EXPECT_TRUE(redone.state == changed.state)
            << "redo differs in " << firstDifference(redone.state, changed.state);
        EXPECT_EQ(frameDifference(redone.frame, changed.frame), "none") << "redo";
        EXPECT_EQ(redone.modified, changed.modified) << "redo";
        EXPECT_EQ(redone.titleMark, changed.modified) << "redo";
    }
}

TEST(UndoScreenTest, UndoShowsTheMomentBeforeEachKindOfChangeAndRedoTheMomentAfter) {
    const Case cases[] = {
        {"a note entered on an empty score", {}, {"esc"}, {"enter", "enter"}},
        {"a note entered in insert mode, with arrows and keys in the entry",
         {},
         kThreeNotes + Tokens{"left", "left", "ins"},
         {"enter", "up", "up", "right", "key:#", "key:.", "enter"}},
        {"a note overwritten", {}, kThreeNotes + Tokens{"home", "right"}, {"enter", "down", "key:p", "enter"}},
        {"the last note overwritten on a full page, cursor to the next page",
         {},
         Tokens{"esc"} + Tokens(16, "enter") + Tokens{"left"},
         {"enter", "up", "enter"}},
        {"Del", {}, kThreeNotes + Tokens{"home", "right"}, {"del"}},
        {"Del of the only note", {}, {"esc", "enter", "enter", "home"}, {"del"}},
        {"Backspace", {}, kThreeNotes, {"bs"}},
        {"Backspace in insert mode", {}, kThreeNotes + Tokens{"left", "ins"}, {"bs"}},
        {"a clef chosen", {}, kThreeNotes, {"esc", "text:1\r", "text:5\r"}},
        {"a tempo accepted", {}, kThreeNotes, {"esc", "text:2\r", "bs", "bs", "text:120\r"}},
        {"Nuovo, answered N", {}, kThreeNotes, {"esc", "text:4\r", "key:N"}},
        {"Nuovo on an unmodified loaded score",
         {{"SONG.CTV", kSong}},
         {"text:5\r1\r", "enter", "right"},
         {"esc", "text:4\r"}},
        {"a load, answered N", {{"SONG.CTV", kSong}}, kThreeNotes, {"esc", "text:5\r1\r", "key:N", "enter"}},
        {"a load over a loaded score, answered N",
         {{"SONG.CTV", kSong}, {"ZETA.CTV", record({0, 60, 0, 0, 0, 3}) + record({30, 2, 0, 0, 0, 0}, "Z")}},
         {"text:5\r1\r", "enter", "del"},
         {"esc", "text:5\r1\r", "key:N", "down", "enter"}},
    };
    for (const Case& c : cases) {
        checkUndoAndRedo(c);
    }
}

// The file chooser, taller with many scores, draws on the top pixel row,
// where no redraw of the editing screen reaches: undo and redo put back what
// it held there at either moment.
TEST(UndoScreenTest, ALoadWhoseChooserDrewOnTheTopRowIsUndoneWithIt) {
    const Case load = {"a load from a chooser that reaches the top row",
                       manyScores(),
                       kThreeNotes,
                       {"esc", "text:5\r1\r", "key:N", "pgdn", "enter"}};
    {
        ScratchDirectory scratch;
        for (const auto& [name, bytes] : load.files) {
            writeHostFile(name, bytes);
        }
        const Moment was = after(load.before);
        const Moment changed = after(load.before + load.change);
        ASSERT_FALSE(std::equal(was.frame.begin(), was.frame.begin() + kScreenWidth, changed.frame.begin()))
            << "the chooser left the top row alone: the case proves nothing";
    }
    checkUndoAndRedo(load);
}

// Only the edit loop knows the keys: in note entry, in the menus and in the
// dialogs they do what any key without a meaning there does.
TEST(UndoScreenTest, TheKeysDoNothingOutsideTheEditLoop) {
    const Case cases[] = {
        {"in note entry", {}, kThreeNotes + Tokens{"enter", "up"}, {"ctrl:z", "ctrl:y"}},
        {"in the command menu", {}, kThreeNotes + Tokens{"esc"}, {"ctrl:z", "ctrl:y"}},
        {"in the clef menu", {}, kThreeNotes + Tokens{"esc", "text:1\r"}, {"ctrl:z", "ctrl:y"}},
        {"in the tempo dialog", {}, kThreeNotes + Tokens{"esc", "text:2\r"}, {"ctrl:z", "ctrl:y"}},
        {"in the save dialog", {}, kThreeNotes + Tokens{"esc", "text:5\r2\r"}, {"ctrl:z", "ctrl:y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Moment was = after(c.before);
        const Moment pressed = after(c.before + c.change);
        EXPECT_TRUE(pressed.state == was.state) << firstDifference(pressed.state, was.state);
        EXPECT_EQ(frameDifference(pressed.frame, was.frame), "none");
    }
}

}  // namespace
