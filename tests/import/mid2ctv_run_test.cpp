// SPDX-License-Identifier: GPL-3.0-or-later
// mid2ctv over its command line: MIDI files read from host files, scores
// written beside them (or to -o) exactly as the editor saves them, and
// nothing written for a file that cannot be read.

#include "import/mid2ctv_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "import/midi_file_bytes.h"
#include "support/captured_run.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

using Outcome = CapturedRun;

// The words are what follows the program name on a command line. Each call gives a fresh Outcome
// with the exit status and the texts of out and err, so a test can run the converter several times
// and judge each run alone.
Outcome run(const std::vector<std::string>& words) {
    return captureRun([&] { return runMid2ctv(words); });
}

// Builds one stored record: the fields as noteBytes lays them out, then 20 spaces, 32 bytes in all
// as the size check on out.ctv counts them. The first record of a score has the tempo in its
// second field, as in {0, 120, 0, 0, 0, 1}; notes and rests follow it.
std::string record(std::initializer_list<int> fields) {
    return noteBytes(fields) + std::string(20, ' ');
}

// At 120 beats a minute: C4 a quarter, a quarter rest, E flat 4 an eighth
// under a key signature with flats.
const std::string kTune =
    singleTrackFile("00 FF 51 03 07 A1 20 00 FF 59 02 FE 00 00 90 3C 40 81 40 80 3C 40 81 40 90 3F 40 60 80 3F 40");

// Checks the bytes twice: against records written by hand, then by a scripted editor session that
// loads the score and saves it under another name. The second half catches a file that has the
// expected bytes but that the editor would refuse or change.
TEST(Mid2ctvRunTest, WritesTheScoreBesideTheFileAsTheEditorWritesOne) {
    ScratchDirectory scratch;
    writeHostFile("TUNE.MID", kTune);
    const Outcome result = run({"TUNE.MID"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // C4 is 15 and its quarter is 4. The rest has the same length and is told from a note by the
    // -1 in the fifth field. E flat 4 is 17, two steps above C, with 3 in the fourth field for the
    // flat, and its eighth is 5.
    const std::string expected = record({0, 120, 0, 0, 0, 1}) + record({15, 4, 0, 0, 0, 0}) +
                                 record({15, 4, 0, 0, -1, 0}) + record({17, 5, 0, 3, 0, 0});
    // Stops the test here on a mismatch, since the editor session below has to load this very
    // file.
    ASSERT_EQ(readHostFile("TUNE.CTV"), expected);

    // The editor loads it and saves it back to the same bytes.
    HeadlessHost host;
    host.text("5\r1\r");  // "File", "Caricamento"
    host.key('\r');       // the only score
    host.key('\x1B');
    host.text("5\r2\r");  // "File", "Salvataggio" under the name it has
    // Four backspaces rub out the four letters of TUNE, the name offered, so that COPIA replaces
    // it instead of being added to it.
    for (int i = 0; i < 4; ++i)
        host.key('\b');
    host.text("COPIA\r");
    const EditorRun editorRun = runEditor(host);
    // The host is a local variable, so it is uninstalled before the ASSERT below, which leaves the
    // test at once when it fails.
    installHost(nullptr);
    ASSERT_TRUE(editorRun.scriptEnded);
    // The score and the editor are globals that still hold the state the session ended in. The
    // count is 3, two notes and a rest, so the tempo record is not part of it.
    EXPECT_EQ(score.noteCount, 3);
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(readHostFile("COPIA.CTV"), expected);
}

// The output takes the case of the input's extension, and a name without one, such as "one", is
// read as it stands and gets .ctv added. Options apply to every file of the run, and a value may
// follow its option as the next word or after an equals sign.
TEST(Mid2ctvRunTest, LowerCaseNamesGetALowerCaseExtensionAndOptionsPassOn) {
    ScratchDirectory scratch;
    writeHostFile("two.mid", headerChunk(1, 2, 96) + trackChunk("00 90 3C 40 60 80 3C 40") +
                                 trackChunk("00 90 40 40 60 80 40 40 00 90 41 40 60 80 41 40"));
    writeHostFile("one", singleTrackFile("00 90 3C 40 60 80 3C 40"));
    // Both files hold the same delta of 0x60, 96 ticks. At 96 ticks a quarter in two.mid that is a
    // quarter (4), and at 192 in "one" it is an eighth (5). The choice of track 1 leaves the
    // second track of two.mid out.
    const Outcome result = run({"--track", "1", "two.mid", "one"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readHostFile("two.ctv"), record({0, 120, 0, 0, 0, 1}) + record({15, 4, 0, 0, 0, 0}));
    EXPECT_EQ(readHostFile("one.ctv"), record({0, 120, 0, 0, 0, 1}) + record({15, 5, 0, 0, 0, 0}));
    const Outcome named = run({"--channel=1", "-o", "out.ctv", "two.mid"});
    EXPECT_EQ(named.status, 0) << named.err;
    // Choosing by channel takes notes from both tracks. C4 and E4 start together at tick 0 and F4
    // follows, yet only three records come out: the tempo and two notes, so the pair that sounds
    // together leaves a single one.
    EXPECT_EQ(readHostFile("out.ctv").size(), 3u * 32);
    EXPECT_EQ(hostListing(), "one one.ctv out.ctv two.ctv two.mid");
}

// One bad file does not stop the run: good.mid, third in the list, still gets its score, while the
// exit status is 1 because others failed. The errors come in the order of the words.
TEST(Mid2ctvRunTest, DamagedFilesAreReportedAndNothingIsWrittenForThem) {
    ScratchDirectory scratch;
    writeHostFile("good.mid", kTune);
    // The last five bytes are the four of the end of track and one data byte before them. The
    // chunk length still says 35, so 30 are left.
    writeHostFile("cut.mid", kTune.substr(0, kTune.size() - 5));
    writeHostFile("orphan.mid", singleTrackFile("00 3C 40"));
    // This file is as damaged as orphan.mid, but the run complains only of the score beside it:
    // the check for an existing output comes before the MIDI data is judged.
    writeHostFile("old.mid", singleTrackFile("00 3C 40"));
    writeHostFile("old.ctv", "keep me");
    writeHostFile("notes.mid", singleTrackFile("00 90 3C 40 60 80 3C 40"));
    // Every input is named as given; an old score beside is kept.
    const Outcome result = run({"./cut.mid", "orphan", "good.mid", "old.mid", "none.mid", "./none.mid"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "mid2ctv: ./cut.mid: byte 14: the MTrk chunk claims 35 bytes, but only 30 follow\n"
              "mid2ctv: orphan: track 1, byte 22: a data byte (0x3C) with no status byte before it\n"
              "mid2ctv: OLD.CTV: already exists (use -f to replace it)\n"
              "mid2ctv: none.mid: File not found\n"
              "mid2ctv: ./none.mid: File not found\n");
    const Outcome noTrack = run({"--track", "2", "./notes.mid"});
    EXPECT_EQ(noTrack.status, 1);
    EXPECT_EQ(noTrack.err, "mid2ctv: ./notes.mid: there is no track 2; the file has 1\n");
    EXPECT_EQ(readHostFile("old.ctv"), "keep me");
    // The listing shows every file in the directory, so a half-written or temporary output would
    // fail here too. Of the new scores only good.ctv may appear.
    EXPECT_EQ(hostListing(), "cut.mid good.ctv good.mid notes.mid old.ctv old.mid orphan.mid");
}

TEST(Mid2ctvRunTest, WarningsAreShownAndTheScoreStillWritten) {
    ScratchDirectory scratch;
    // The tempo bytes 00 EA 60 are 60000 microseconds a quarter, which is 60000000 / 60000 = 1000
    // beats a minute. Key 0x7F is 127, a G far above the range.
    writeHostFile("fast.mid", singleTrackFile("00 FF 51 03 00 EA 60 00 90 7F 40 60 80 7F 40"));
    const Outcome result = run({"fast"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "mid2ctv: fast: warning: tempo 1000 beats a minute is outside 30..250; the score has 250\n"
              "mid2ctv: fast: warning: 1 note(s) outside DO2 double flat..DO7 sharp moved by octaves into range\n");
    // The tempo is held at 250. Key 127 comes down three octaves to 91, the G that is 18 steps
    // above C4, so 15 + 18 = 33.
    EXPECT_EQ(readHostFile("fast.ctv"), record({0, 250, 0, 0, 0, 1}) + record({33, 5, 0, 0, 0, 0}));
}

// The input here is MIDI data under a .ctv name, so the output name worked out from it is the
// input itself.
TEST(Mid2ctvRunTest, NeverReplacesItsInputAndLeavesNothingWhenTheOutputFails) {
    ScratchDirectory scratch;
    writeHostFile("song.ctv", kTune);
    const Outcome self = run({"song.ctv"});
    EXPECT_EQ(self.status, 1);
    EXPECT_EQ(self.err, "mid2ctv: song.ctv: the output SONG.CTV would replace the MIDI file itself\n");
    // An output named with -o may replace an old score, but not the input. The two spellings
    // differ by "./" and must still be seen as one file.
    const Outcome named = run({"-o", "song.ctv", "./song.ctv"});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err, "mid2ctv: ./song.ctv: the output song.ctv would replace the MIDI file itself\n");
    EXPECT_EQ(readHostFile("song.ctv"), kTune);
    // The input is good, so this failure comes from opening the output, and the message names the
    // output rather than the MIDI file.
    const Outcome nowhere = run({"-o", "missing/dir/x.ctv", "song.ctv"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "mid2ctv: missing/dir/x.ctv: No such file or directory\n");
    EXPECT_EQ(hostListing(), "song.ctv");
}

// A score is the user's work: the one beside the MIDI file is replaced only
// with -f or when -o names it, and a MIDI file with no notes to take writes
// nothing at all.
TEST(Mid2ctvRunTest, AnOldScoreIsKeptUnlessAskedAndNoNotesWriteNothing) {
    // Differs from the converted tune in tempo, note and length, so a kept score cannot be
    // mistaken for a new one.
    const std::string old = record({0, 90, 0, 0, 0, 1}) + record({20, 4, 0, 0, 0, 0});
    const std::string made = record({0, 120, 0, 0, 0, 1}) + record({15, 4, 0, 0, 0, 0}) + record({15, 4, 0, 0, -1, 0}) +
                             record({17, 5, 0, 3, 0, 0});
    // Where two things are wrong, the cases fix which is reported. With channel 5 and an old score
    // beside, the old score is named first; only with -f, or another output through -o, does the
    // run get as far as finding no notes. Even with -f the old score then stays, so nothing may be
    // removed before there are notes to write.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string err;
        std::string scoreAfter;  // SONG.CTV
        const char* listing;
    } cases[] = {
        {{"SONG.MID"}, 1, "mid2ctv: SONG.CTV: already exists (use -f to replace it)\n", old, "SONG.CTV SONG.MID"},
        {{"song"}, 1, "mid2ctv: SONG.CTV: already exists (use -f to replace it)\n", old, "SONG.CTV SONG.MID"},
        {{"./SONG.MID"}, 1, "mid2ctv: ./SONG.CTV: already exists (use -f to replace it)\n", old, "SONG.CTV SONG.MID"},
        {{"-f", "SONG.MID"}, 0, "", made, "SONG.CTV SONG.MID"},
        {{"--force", "./SONG.MID"}, 0, "", made, "SONG.CTV SONG.MID"},
        {{"-o", "SONG.CTV", "SONG.MID"}, 0, "", made, "SONG.CTV SONG.MID"},
        {{"--channel", "5", "SONG.MID"},
         1,
         "mid2ctv: SONG.CTV: already exists (use -f to replace it)\n",
         old,
         "SONG.CTV SONG.MID"},
        {{"-f", "--channel=5", "SONG.MID"},
         1,
         "mid2ctv: SONG.MID: no notes on channel 5; notes are on channel 1\n",
         old,
         "SONG.CTV SONG.MID"},
        {{"--channel=5", "-o", "new.ctv", "SONG.MID"},
         1,
         "mid2ctv: SONG.MID: no notes on channel 5; notes are on channel 1\n",
         old,
         "SONG.CTV SONG.MID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        // Each case gets its own directory with both files written anew, because a case that
        // replaces the score would spoil the next one.
        ScratchDirectory scratch;
        writeHostFile("SONG.MID", kTune);
        writeHostFile("SONG.CTV", old);
        const Outcome result = run(c.words);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(readHostFile("SONG.CTV"), c.scoreAfter);
        EXPECT_EQ(hostListing(), c.listing);
    }
    // Without an old score there is nothing to keep.
    ScratchDirectory scratch;
    writeHostFile("SONG.MID", kTune);
    EXPECT_EQ(run({"SONG.MID"}).status, 0);
    EXPECT_EQ(readHostFile("SONG.CTV"), made);
}

// Exit status 2 is for a command line that cannot be used, apart from the 1 of a file that could
// not be converted.
TEST(Mid2ctvRunTest, HelpVersionAndUsageErrors) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, kMid2ctvHelp);
    EXPECT_EQ(run({"/?"}).out, kMid2ctvHelp);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "mid2ctv (Cantova) 1.0\n"
              "Copyright The Cantova developers.\nLicense GPL-3.0-or-later: GNU GPL version 3 or later "
              "<https://gnu.org/licenses/gpl.html>.\nThis is free software: you are free to change and redistribute "
              "it.\nThere is NO WARRANTY, to the extent permitted by law.\n");
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, "no MIDI file given"},
        {{"--track", "0", "a.mid"}, "--track: '0' is no number 1..65535"},
        {{"--channel", "17", "a.mid"}, "--channel: '17' is no number 1..16"},
        {{"--channel=x", "a.mid"}, "--channel: 'x' is no number 1..16"},
        {{"a.mid", "--track"}, "option '--track' requires an argument"},
        {{"-o", "x.ctv", "a.mid", "b.mid"}, "-o names the output of one MIDI file, and 2 are given"},
        {{"--quiet", "a.mid"}, "unrecognized option '--quiet'"},
    };
    // No files are set up: the words are judged before any file is looked for, or a missing a.mid
    // would be reported instead. The message in a case is the middle part only; the program name
    // and the hint are added here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome result = run(c.words);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "mid2ctv: " + c.message + "\nTry 'mid2ctv --help' for more information.\n");
    }
}

}  // namespace
