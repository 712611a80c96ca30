// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop and its three menus, driven by scripted keys on the
// headless host from a freshly started editor.
#include "core/main_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "support/editor_harness.h"
#include "support/scratch_directory.h"
#include "ui/keys.h"
#include "ui/mmouse.h"

namespace {

// Feeds a scripted key string to mainLoop() on the headless host, then checks the global score,
// editor, menus and screen cells. The loop is left by exception: ScriptEnded when it asks for a
// key the script no longer has, ProgramExit when the program ends itself; run() turns these into
// false and true. Because score, editor, menus and nextMenu are globals, the table-driven tests
// repeat the fixture's set-up steps before each case. In the scripts a digit picks a menu item and
// Enter confirms it, so "6\r" is Uscita.
constexpr char kEsc = '\x1B';

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        startEditorOnly(host);
        resetMouseState();
        nextMenu = 0;
    }
    // The host is a member of the fixture and dies with it, so it is uninstalled first; otherwise
    // the global host would point at a destroyed object.
    void TearDown() override { installHost(nullptr); }
    // Runs the main loop on the script; true when the program ended itself.
    bool run(const std::string& keys) {
        host.text(keys);
        try {
            mainLoop();
        } catch (const ScriptEnded&) {
            // The loop was waiting for another key. State and screen stay as they were at that
            // moment, which is what the tests then inspect.
            return false;
        } catch (const ProgramExit& exit) {
            exitStatus = exit.status();
            return true;
        }
        return false;
    }
    // A short melody that the commands below must not lose.
    void modifiedMelody() {
        score.notes[1] = Note{15, 4, 0, 0, 0, 0};
        score.notes[2] = Note{20, 4, 0, 0, 0, 0};
        score.noteCount = 2;
        // With two notes, 3 is the empty slot after the last one, a position that a reset to 1
        // cannot be confused with.
        editor.cursor = 3;
        editor.modified = true;
    }
    HeadlessHost host;
    // Starts at a value other than the 0 that a normal exit gives, so a run that never exits
    // cannot pass the status check.
    int exitStatus = -1;
};

TEST_F(MainLoopTest, UscitaEndsAtOnceWhenNothingIsModified) {
    EXPECT_TRUE(run("6\r"));
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(MainLoopTest, UscitaOnAModifiedScoreAsksFirst) {
    struct Case {
        std::string answer;
        bool ends;
    };
    // Only N, in either case, drops the changes and lets the exit go ahead. Esc and an unrelated
    // key both cancel it, and the loop then runs out of script in the reopened menu.
    for (const Case& c : {Case{"n", true}, Case{"N", true}, Case{std::string(1, kEsc), false}, Case{"x", false}}) {
        SCOPED_TRACE(c.answer);
        startEditorOnly(host);
        resetMouseState();
        nextMenu = 0;
        modifiedMelody();
        EXPECT_EQ(run("6\r" + c.answer), c.ends);
        // The answer is kept in upper case: "n" leaves "N" in lastKey, while Esc and other keys
        // without case stay as typed.
        EXPECT_EQ(lastKey, upperCaseKey(c.answer));
        if (!c.ends) {
            EXPECT_EQ(nextMenu, 0);  // the command menu opens again
            EXPECT_TRUE(editor.modified);
            EXPECT_EQ(score.noteCount, 2);
        }
    }
}

TEST_F(MainLoopTest, NuovoOnAModifiedScore) {
    struct Case {
        const char* name;
        std::string keys;
        bool emptied;
    };
    const Case cases[] = {
        {"answered n", "4\rn", true},
        {"answered Esc", "4\r\x1B", false},
        {"answered with another key", "4\r7", false},
        // Enter opens the save dialog; leaving it with Esc saves nothing.
        {"save dialog cancelled", "4\r\r\x1B", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEditorOnly(host);
        resetMouseState();
        nextMenu = 0;
        modifiedMelody();
        // The result of run() is not needed: Nuovo does not end the program, so what counts is
        // whether the melody survived.
        run(c.keys);
        if (c.emptied) {
            EXPECT_EQ(score.noteCount, 0);
            EXPECT_EQ(score.notes[1], Note{});
            EXPECT_FALSE(editor.modified);
            EXPECT_EQ(editor.cursor, 1);
        } else {
            EXPECT_EQ(score.noteCount, 2);
            EXPECT_EQ(score.notes[2], (Note{20, 4, 0, 0, 0, 0}));
            EXPECT_TRUE(editor.modified);
            EXPECT_EQ(editor.cursor, 3);
        }
    }
}

TEST_F(MainLoopTest, NuovoOnAnUnmodifiedScoreAsksNothing) {
    score.notes[1] = Note{15, 4, 0, 0, 0, 0};
    score.noteCount = 1;
    run("4\r");
    EXPECT_EQ(score.noteCount, 0);
    // The menu remembers the item that was confirmed, here 4, for the next time it opens.
    EXPECT_EQ(menus[0].currentItem, 4);
}

TEST_F(MainLoopTest, ClefMenuSetsTheClefAndModifiedOnlyWhenItChanges) {
    struct Case {
        const char* name;
        std::string keys;
        int16_t clef;
        bool modified;
    };
    // In the last case the Esc leaves the edit loop that follows a clef choice, so the menu can be
    // used again. Its string is in two pieces because a hex escape takes in every hex digit after
    // it: "\x1B1" would be one oversized character. Modified stays true there, since going from 6
    // back to 1 does not undo the earlier change.
    const Case cases[] = {
        {"the current clef", "1\r1\r", 1, false},
        {"Esc", "1\r5\x1B", 1, false},
        {"another clef", "1\r5\r", 5, true},
        {"another and back",
         "1\r6\r\x1B"
         "1\r1\r",
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEditorOnly(host);
        resetMouseState();
        nextMenu = 0;
        run(c.keys);
        EXPECT_EQ(score.clef, c.clef);
        // The header record, notes[0], carries the clef in its reserved field and must agree with
        // score.clef.
        EXPECT_EQ(score.notes[0].reserved, c.clef);
        EXPECT_EQ(editor.modified, c.modified);
        // Esc after moving to item 5 must leave the current item at 1, in step with the clef in
        // force.
        EXPECT_EQ(menus[1].currentItem, c.clef);
    }
}

TEST_F(MainLoopTest, TempoSetsModifiedOnlyWhenItChanges) {
    struct Case {
        const char* name;
        std::string keys;
        int16_t tempo;
        bool modified;
    };
    // The field opens with the tempo in force, so Enter alone keeps 90 and two backspaces clear
    // it. Retyping 90 is no change. 300 is not accepted and the field stays open, so one more Esc
    // is needed to leave, with 90 still set.
    const Case cases[] = {
        {"unchanged", "2\r\r", 90, false},
        {"retyped", "2\r\b\b90\r", 90, false},
        {"left with Esc", "2\r\x1B", 90, false},
        {"changed", "2\r\b\b120\r", 120, true},
        {"refused, then left", "2\r\b\b300\r\x1B", 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEditorOnly(host);
        resetMouseState();
        nextMenu = 0;
        run(c.keys);
        EXPECT_EQ(score.tempo, c.tempo);
        // In the header record the value field holds the tempo, not a note length.
        EXPECT_EQ(score.notes[0].value, c.tempo);
        EXPECT_EQ(editor.modified, c.modified);
    }
}

TEST_F(MainLoopTest, EscAndSuonaLeadIntoTheEditLoopAndTheMenuKeepsItsItem) {
    score.notes[1] = Note{20, 4, 0, 0, 0, 0};
    score.noteCount = 1;
    editor.cursor = 1;
    // Suona, then Esc for the edit loop that follows: the menu comes back.
    run("3\r\x1B");
    // The single note yields two tone records, so this is not a count of notes.
    EXPECT_EQ(host.tones().size(), 2u);
    EXPECT_EQ(menus[0].currentItem, 3);
    // Item 3 lies three rows below the box's top row 15, and black on grey marks it as the
    // selected one.
    EXPECT_EQ(screenText(18, 30, 12, 0, 7), " 3 - Suona  ");
    EXPECT_EQ(screenText(27, 2, 26, 0, 7), "Menu principale - Esc=Edit");
}

TEST_F(MainLoopTest, FileMenuLeftWithEscLeadsIntoTheEditLoop) {
    modifiedMelody();
    run("5\r\x1B");
    EXPECT_EQ(menus[0].currentItem, 5);
    EXPECT_EQ(score.noteCount, 2);
    EXPECT_TRUE(editor.modified);
}

TEST_F(MainLoopTest, CaricamentoRefusedByTheQuestionLoadsNothing) {
    modifiedMelody();
    // The clef is set to 3 in all the places that hold it, so a load or a reset that touched one
    // of them would show.
    score.clef = 3;
    score.notes[0].reserved = 3;
    menus[1].currentItem = 3;
    run("5\r1\rq");
    EXPECT_EQ(lastKey, "Q");
    EXPECT_EQ(score.noteCount, 2);
    EXPECT_EQ(score.clef, 3);
    EXPECT_EQ(menus[1].currentItem, 3);
    EXPECT_TRUE(editor.modified);
}

TEST_F(MainLoopTest, TheSaveQuestionIsGreyOnBlueInAWhiteFrame) {
    modifiedMelody();
    // False means that the script ran out while the question was open, so its box is still on the
    // screen for the checks below.
    EXPECT_FALSE(run("4\r"));  // "Nuovo": the question waits for its answer
    // Code page 437 line-drawing characters: a corner, 24 horizontal strokes and a corner make 26
    // cells, columns 20 to 45.
    const std::string top = "\xDA" + std::string(24, '\xC4') + "\xBF";
    const std::string bottom = "\xC0" + std::string(24, '\xC4') + "\xD9";
    EXPECT_EQ(screenText(20, 20, 26, 15, 1), top);
    EXPECT_EQ(screenText(21, 20, 2, 15, 1), "\xB3 ");
    // The 23 cells of text fill columns 22 to 44, between the left border with its blank and the
    // right border in column 45.
    EXPECT_EQ(screenText(21, 22, 23, 7, 1), "Modificato: salvare ?  ");
    EXPECT_EQ(screenText(21, 45, 1, 15, 1), "\xB3");
    EXPECT_EQ(screenText(22, 20, 26, 15, 1), bottom);
    // The command menu's box shows on either side of the question, untouched.
    EXPECT_EQ(screenText(19, 29, 1, 15, 1), "\xB3");
    EXPECT_EQ(screenText(19, 42, 1, 15, 1), "\xB3");
    // The box is three rows high, 20 to 22, so row 23 must hold no part of its bottom edge.
    EXPECT_EQ(screenText(23, 20, 26, 15, 1).find_first_of("\xC0\xC4\xD9"), std::string::npos);
}

TEST_F(MainLoopTest, AnsweringTheQuestionWithSOrEnterSavesThenGoesAhead) {
    struct Case {
        const char* name;
        std::string keys;
        bool ends;
    };
    const Case cases[] = {
        {"Uscita, answered s", "6\rsTUNE\r", true},
        {"Uscita, answered S", "6\rSTUNE\r", true},
        {"Nuovo, answered Enter", "4\r\rTUNE\r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves into its own directory, so a TUNE.CTV from the case before cannot
        // satisfy the size check.
        ScratchDirectory scratch;
        startEditorOnly(host);
        resetMouseState();
        nextMenu = 0;
        modifiedMelody();
        EXPECT_EQ(run(c.keys), c.ends);
        // One header record and two notes, 32 bytes each, make 96 bytes.
        EXPECT_EQ(readHostFile("TUNE.CTV").size(), 3u * 32u);
        EXPECT_FALSE(editor.modified);
        if (!c.ends) {
            // "Nuovo" went ahead after the save: the score is empty.
            EXPECT_EQ(score.noteCount, 0);
            // 0 would open the command menu again; -1 shows that the loop went on past it.
            EXPECT_EQ(nextMenu, -1);
        }
    }
}

}  // namespace
