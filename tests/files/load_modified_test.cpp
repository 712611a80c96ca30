// SPDX-License-Identifier: GPL-3.0-or-later
// The modified flag around "Caricamento", on the real editor driven by keys:
// a load that reads a file leaves the score unmodified, however the user got
// there, and a load that reads nothing leaves the flag as it was. "Uscita"
// afterwards shows what the user would see: it ends at once on an unmodified
// score and asks "Modificato: salvare ?" on a modified one.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

std::string record(std::initializer_list<int> fields, const std::string& text = "") {
    std::string field = text;
    field.resize(20, ' ');
    return noteBytes(fields) + field;
}

// The file a successful load reads here: clef 5, tempo 120, two notes.
const std::string kSong = record({0, 120, 0, 0, 0, 5}) + record({20, 3, 0, 0, 0, 0}, "A") + record({22, 5, 1, 0, 0, 0});
const std::string kDamaged(15, 'x');  // not one whole record

// From the command menu: into the edit loop, enter DO4 as the first note,
// back to the command menu. The score is then modified.
const std::string kEnterANote = "\x1B\r\r\x1B";
const std::string kCaricamento = "5\r1\r";  // "File", "Caricamento"
// From the edit loop that every load leads into: back to the command menu
// and "Uscita".
const std::string kThenUscita =
    "\x1B"
    "6\r";

TEST(LoadModifiedTest, ALoadClearsModifiedAndARefusedOneLeavesIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string keys;
        bool loaded;
        bool modifiedAfter;
        int noteCountIfNotLoaded;
    };
    const Case cases[] = {
        // A fresh start: nothing modified, no question.
        {"fresh start, file picked", {{"SONG.CTV", kSong}}, kCaricamento + "\r", true, false, 0},
        {"fresh start, chooser left with Esc", {{"SONG.CTV", kSong}}, kCaricamento + "\x1B", false, false, 0},
        {"fresh start, no score file", {}, kCaricamento, false, false, 0},
        {"fresh start, damaged file", {{"BAD.CTV", kDamaged}}, kCaricamento + "\r ", false, false, 0},
        // A note entered, then "N" to the question: the changes are given up.
        {"answered N, file picked", {{"SONG.CTV", kSong}}, kEnterANote + kCaricamento + "N\r", true, false, 1},
        {"answered n, file picked", {{"SONG.CTV", kSong}}, kEnterANote + kCaricamento + "n\r", true, false, 1},
        {"answered N, chooser left with Esc",
         {{"SONG.CTV", kSong}},
         kEnterANote + kCaricamento + "N\x1B",
         false,
         true,
         1},
        {"answered N, no score file", {}, kEnterANote + kCaricamento + "N", false, true, 1},
        {"answered N, damaged file", {{"BAD.CTV", kDamaged}}, kEnterANote + kCaricamento + "N\r ", false, true, 1},
        // Any other answer loads nothing.
        {"answered Esc", {{"SONG.CTV", kSong}}, kEnterANote + kCaricamento + "\x1B", false, true, 1},
        {"answered Q", {{"SONG.CTV", kSong}}, kEnterANote + kCaricamento + "Q", false, true, 1},
        // "S" or Enter saves first; SONG sorts before TUNE in the chooser.
        {"answered S, saved, file picked",
         {{"SONG.CTV", kSong}},
         kEnterANote + kCaricamento + "STUNE\r\r",
         true,
         false,
         1},
        {"answered Enter, saved, file picked",
         {{"SONG.CTV", kSong}},
         kEnterANote + kCaricamento + "\rTUNE\r\r",
         true,
         false,
         1},
        {"answered S, save dialog left with Esc",
         {{"SONG.CTV", kSong}},
         kEnterANote + kCaricamento + "S\x1B",
         false,
         true,
         1},
        // Reached after the flag was cleared some other way.
        {"after Salvataggio, file picked",
         {{"SONG.CTV", kSong}},
         kEnterANote + "5\r2\rTUNE\r\x1B" + kCaricamento + "\r",
         true,
         false,
         1},
        {"after Nuovo answered N, file picked",
         {{"SONG.CTV", kSong}},
         kEnterANote + "4\rN\x1B" + kCaricamento + "\r",
         true,
         false,
         0},
        // A second load, after the loaded score was changed and the change given up.
        {"after a load and a change, answered N, file picked",
         {{"SONG.CTV", kSong}},
         kCaricamento + "\r\x1B" + kEnterANote + kCaricamento + "N\r",
         true,
         false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        for (const auto& [name, bytes] : c.files) {
            writeHostFile(name, bytes);
        }
        HeadlessHost host;
        host.text(c.keys + kThenUscita);
        const EditorRun run = runEditor(host);
        installHost(nullptr);

        EXPECT_EQ(editor.modified, c.modifiedAfter);
        if (c.loaded) {
            EXPECT_EQ(editor.fileName, "SONG");
            EXPECT_EQ(score.noteCount, 2);
            EXPECT_EQ(score.notes[1], (Note{20, 3, 0, 0, 0, 0}));
            EXPECT_EQ(score.clef, 5);
            EXPECT_EQ(score.tempo, 120);
            EXPECT_EQ(menus[1].currentItem, 5);
        } else {
            EXPECT_EQ(score.noteCount, c.noteCountIfNotLoaded);
            EXPECT_EQ(score.clef, 1);
            EXPECT_EQ(score.tempo, 90);
        }
        if (c.modifiedAfter) {
            // "Uscita" stops at the question and waits for its answer.
            EXPECT_TRUE(run.scriptEnded);
            EXPECT_FALSE(run.exited);
            EXPECT_EQ(screenText(21, 22, 21, 7, 1), "Modificato: salvare ?");
        } else {
            EXPECT_TRUE(run.exited) << "Uscita asked about an unmodified score";
            EXPECT_EQ(run.exitStatus, 0);
        }
    }
}

}  // namespace
