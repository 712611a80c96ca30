// SPDX-License-Identifier: GPL-3.0-or-later
// ctv2wav over its command line: scores read from host files, damaged ones
// refused, the WAV written beside them, to -o or to the standard output,
// failures with their status and nothing left behind.

#include "wav/ctv2wav_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/as_nobody.h"
#include "support/captured_run.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

// Runs the converter in-process on small scores and checks its exit status, its messages and the
// files it leaves. Scores are built as bytes, a header record and then one record for each note,
// and the tests that need files write them inside a scratch directory. Each run goes through one
// helper that captures status, output and errors together. Status 0 means all went well, 1 that a
// score could not be converted, and 2 that the command line itself was wrong.
std::string record(std::initializer_list<int> fields) {
    return noteBytes(fields) + std::string(20, ' ');
}

// A quarter note of 440 Hz at tempo 90.
std::string song() {
    // The header carries the tempo in its second field and 1 in its last; the note is step 20 with
    // value 4.
    return record({0, 90, 0, 0, 0, 1}) + record({20, 4, 0, 0, 0, 0});
}

using Outcome = CapturedRun;

// The words are the arguments alone, without the program's name, so an empty list means no score
// was given.
Outcome run(const std::vector<std::string>& words) {
    return captureRun([&] { return runCtv2wav(words); });
}

TEST(Ctv2wavRunTest, WritesTheSoundBesideEachScore) {
    ScratchDirectory scratch;
    writeHostFile("SONG.CTV", song());
    writeHostFile("tune.ctv", record({0, 120, 0, 0, 0, 1}) + record({15, 3, 0, 0, 0, 0}));
    const Outcome outcome = run({"SONG.CTV", "tune.ctv"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The exact listing also shows that no other file was left behind.
    EXPECT_EQ(hostListing(), "SONG.CTV SONG.wav tune.ctv tune.wav");
    // A quarter at 90 lasts 1092/90 ticks of 1/18.2 s: 32000 samples, and a
    // half at 120 as long as a quarter at 60.
    const std::string wav = readHostFile("SONG.wav");
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // 1092 / 90 / 18.2 is 2/3 s, at 48000 samples a second 32000 samples of two bytes, after a
    // 44-byte header. The closing tick of silence is part of that length.
    EXPECT_EQ(wav.size(), 44u + 2u * 32000u);
    EXPECT_EQ(readHostFile("tune.wav").size(), 44u + 2u * 48000u);
}

TEST(Ctv2wavRunTest, OutputToAFileOrTheStandardOutput) {
    ScratchDirectory scratch;
    writeHostFile("SONG.CTV", song());
    // Asserted, because the comparison below needs other.wav to exist.
    ASSERT_EQ(run({"-o", "other.wav", "SONG.CTV"}).status, 0);
    const Outcome toStdout = run({"-o", "-", "SONG.CTV"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, readHostFile("other.wav"));
    // With -o no SONG.wav appears beside the score, and "-" does not become a file name.
    EXPECT_EQ(hostListing(), "SONG.CTV other.wav");
}

// The converters' one command line: the same words for the same mistakes.
TEST(Ctv2wavRunTest, UsageErrorsAndHelp) {
    const std::string hint = "Try 'ctv2wav --help' for more information.\n";
    const struct {
        std::vector<std::string> words;
        std::string err;
    } cases[] = {
        {{}, "ctv2wav: no score given\n" + hint},
        {{"--loud", "A.CTV"}, "ctv2wav: unrecognized option '--loud'\n" + hint},
        {{"-o"}, "ctv2wav: option requires an argument -- 'o'\n" + hint},
        {{"-o", "x.wav", "A.CTV", "B.CTV"}, "ctv2wav: -o names the output of one score, and 2 are given\n" + hint},
        {{"-o", "", "A.CTV"}, "ctv2wav: -o needs a file name\n" + hint},
    };
    // The whole error text is compared, so a wrong command line must be reported without a second
    // message about A.CTV.
    for (const auto& c : cases) {
        const Outcome outcome = run(c.words);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.out, "");
    }
    // rfind from position 0 returns 0 only when the text starts with these words, so the rest of
    // the help may change freely.
    EXPECT_EQ(run({"--help"}).out.rfind("Usage: ctv2wav [OPTION]... SCORE...\n", 0), 0u);
    // A shortened long option is accepted: --vers prints the version text.
    EXPECT_EQ(run({"--vers"}).out, "ctv2wav (Cantova) 1.0\n"
              "Copyright The Cantova developers.\nLicense GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\nThis is free software: you are free to change and redistribute it.\nThere is NO WARRANTY, to the extent permitted by law.\n");
}

TEST(Ctv2wavRunTest, RefusesWhatTheEditorWouldNotLoad) {
    ScratchDirectory scratch;
    writeHostFile("EMPTY.CTV", "");
    // A note's length is divided by the tempo, so 0 would give no usable length.
    writeHostFile("ZERO.CTV", record({0, 0, 0, 0, 0, 1}) + record({20, 4, 0, 0, 0, 0}));
    std::string huge = record({0, 90, 0, 0, 0, 1});
    // With the header this makes 4002 records, one over the limit; 4000 notes would still fit.
    for (int i = 0; i < 4001; ++i) {
        huge += record({20, 4, 0, 0, 0, 0});
    }
    writeHostFile("HUGE.CTV", huge);
    writeHostFile("SONG.CTV", song());
    // The good score comes last, so it is written only if the four failures before it do not stop
    // the run.
    const Outcome outcome = run({"EMPTY.CTV", "ZERO.CTV", "HUGE.CTV", "MISSING.CTV", "SONG.CTV"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "ctv2wav: EMPTY.CTV: no header record (the file is shorter than 16 bytes)\n"
              "ctv2wav: ZERO.CTV: tempo 0 in the header (it must be at least 1)\n"
              "ctv2wav: HUGE.CTV: 4002 records, more than the 4001 of a score\n"
              "ctv2wav: MISSING.CTV: File not found\n");
    // The good one is written all the same; the bad ones leave nothing.
    EXPECT_EQ(hostListing(), "EMPTY.CTV HUGE.CTV SONG.CTV SONG.wav ZERO.CTV");
}

TEST(Ctv2wavRunTest, NeverReplacesTheScoreItself) {
    ScratchDirectory scratch;
    writeHostFile("SONG.CTV", song());
    // The output is spelled differently from the score, so comparing the two names as text would
    // not catch that they are one file.
    const Outcome outcome = run({"-o", "./SONG.CTV", "SONG.CTV"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("would replace the score itself"), std::string::npos) << outcome.err;
    EXPECT_EQ(readHostFile("SONG.CTV"), song());
}

TEST(Ctv2wavRunTest, AFolderTheUserCannotWriteKeepsItsOldFile) {
    // Root may write to a folder whatever its permission bits say, so the refusal can only be seen
    // as another user.
    ASSERT_TRUE(canBecomeNobody()) << "the permission case needs to run as root, to become nobody";
    ScratchDirectory scratch;
    // The outer folder is open to everyone, which leaves the locked one as the only obstacle.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
    std::filesystem::create_directory("locked");
    writeHostFile("locked/SONG.CTV", song());
    writeHostFile("locked/SONG.wav", "old");
    // Others may enter and read the folder, so the score can be opened, but only the owner may
    // create or replace files there.
    std::filesystem::permissions("locked", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    // Status and messages come back joined in one string, so a single comparison covers both.
    const std::string seen = asNobody([] {
        const Outcome outcome = run({"locked/SONG.CTV"});
        return std::to_string(outcome.status) + " " + outcome.err;
    });
    // Only the start is fixed: status 1 and the output's name, with the reason after it left open.
    EXPECT_EQ(seen.rfind("1 ctv2wav: locked/SONG.wav: ", 0), 0u) << seen;
    EXPECT_EQ(readHostFile("locked/SONG.wav"), "old");
    // hostListing takes no path, so the test steps into the folder to see that no partial output
    // remains, and steps out again before the scratch directory goes out of scope.
    std::filesystem::current_path("locked");
    EXPECT_EQ(hostListing(), "SONG.CTV SONG.wav");
    std::filesystem::current_path(scratch.path());
}

}  // namespace
