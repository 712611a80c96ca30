// SPDX-License-Identifier: GPL-3.0-or-later
// A save never silently replaces work someone else wrote: when the file
// changed on disk since the editor loaded or last saved it, the editor asks
// first, and only S writes; a file another running editor has open says so
// as it is loaded; and a save clears away the temporaries that killed saves
// left in its folder, but never one a save under way is writing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "core/score_model.h"
#include "files/recovery_writer.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"
#include "support/staged_host.h"

namespace fs = std::filesystem;

namespace {

const std::string kQuestionWords = "cambiato sul disco: sovrascrivere ?";
const std::string kElsewhereWords = "aperto in un altro editor";

std::string header(int clef) {
    return noteBytes({0, 120, 0, 0, 0, clef}) + std::string(20, ' ');
}
std::string oneNote() {
    return noteBytes({15, 4, 0, 0, 0, 0}) + std::string(20, ' ');
}
// SONG.CTV as the editor first finds it, as someone else rewrote it, and as
// the editor writes it after its change (clef 5).
const std::string kFirst = header(4) + oneNote();
const std::string kTheirs = header(2) + oneNote() + oneNote();
const std::string kOurs = header(5) + oneNote();

bool screenShows(const std::string& text) {
    for (int row = 1; row <= 30; ++row) {
        if (screenText(row, 1, 80, 7, 1).find(text) != std::string::npos ||
            screenText(row, 1, 80, 15, 1).find(text) != std::string::npos ||
            screenText(row, 1, 80, 0, 7).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Pushes the file's modification time a second on, as a later write by
// another program would leave it even on a coarse clock.
void laterTime(const std::string& path) {
    const time_t later = std::time(nullptr) + 1;
    const timespec when[2] = {{later, 0}, {later, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), when, 0);
}

struct OnDiskCase {
    const char* what;
    std::function<void()> meanwhile;  // done to SONG.CTV between load and save
    std::string answer;               // keys given to the question, when it is asked
    bool asked;
    std::string afterSave;  // SONG.CTV's bytes at the end
};

class ChangedOnDisk : public ::testing::TestWithParam<OnDiskCase> {};

TEST_P(ChangedOnDisk, TheSaveAsksBeforeReplacingAnotherWrite) {
    const OnDiskCase& c = GetParam();
    ScratchDirectory scratch;
    writeHostFile("SONG.CTV", kFirst);
    StagedHost host;
    host.text("5\r1\r\r");  // "File", "Caricamento", the only entry
    host.key('\x1B');       // from the staff to the menu
    host.text("1\r5\r");    // "Chiave", clef 5
    host.key('\x1B');
    bool shown = false;
    host.stages.push_back([&](StagedHost& h) {
        c.meanwhile();
        h.text("5\r2\r\r");  // "File", "Salvataggio", the name it goes by
    });
    host.stages.push_back([&](StagedHost& h) {
        shown = screenShows(kQuestionWords);
        h.text(c.answer);
    });
    const EditorRun run = runEditor(host);
    installHost(nullptr);
    ASSERT_TRUE(run.scriptEnded) << c.what;
    EXPECT_EQ(shown, c.asked) << c.what;
    EXPECT_EQ(readHostFile("SONG.CTV"), c.afterSave) << c.what;
    EXPECT_EQ(editor.modified, c.afterSave != kOurs) << c.what << ": a save not made leaves the melody modified";
    EXPECT_EQ(score.clef, 5) << c.what << ": the melody on screen is the editor's, whatever the answer";
}

void rewriteInPlace() {
    writeHostFile("SONG.CTV", kTheirs);
    laterTime("SONG.CTV");
}
void replaceByRename() {
    writeHostFile("other.tmp", kTheirs);
    fs::rename("other.tmp", "SONG.CTV");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedOnDisk,
    ::testing::Values(OnDiskCase{"untouched", [] {}, "", false, kOurs},
                      OnDiskCase{"only touched: the same bytes", [] { laterTime("SONG.CTV"); }, "", false, kOurs},
                      OnDiskCase{"rewritten, then N", rewriteInPlace, "N", true, kTheirs},
                      OnDiskCase{"rewritten, then Esc", rewriteInPlace, "\x1B", true, kTheirs},
                      OnDiskCase{"rewritten, then Enter on the default", rewriteInPlace, "\r", true, kTheirs},
                      OnDiskCase{"replaced by another file, then N", replaceByRename, "N", true, kTheirs},
                      OnDiskCase{"rewritten, then S", rewriteInPlace, "S", true, kOurs},
                      OnDiskCase{"removed: nothing to replace", [] { fs::remove("SONG.CTV"); }, "", false, kOurs}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(ChangedOnDiskAfterSave, TheFileJustSavedIsTheOneKnown) {
    // Two saves in a row ask nothing: the second compares with the first.
    ScratchDirectory scratch;
    writeHostFile("SONG.CTV", kFirst);
    StagedHost host;
    host.text("5\r1\r\r");
    host.key('\x1B');
    host.text("1\r5\r");
    host.key('\x1B');
    host.text("5\r2\r\r");  // first save
    host.key('\x1B');
    host.text("1\r3\r");
    host.key('\x1B');
    bool asked = true;
    host.stages.push_back([&](StagedHost& h) { h.text("5\r2\r\r"); });
    host.stages.push_back([&](StagedHost&) { asked = screenShows(kQuestionWords); });
    runEditor(host);
    installHost(nullptr);
    EXPECT_FALSE(asked);
    EXPECT_EQ(readHostFile("SONG.CTV"), header(3) + oneNote());
}

class OpenElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(state / "cantova" / "recovery");
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        enableRecovery(true);
    }
    void TearDown() override {
        enableRecovery(false);
        ::unsetenv("XDG_STATE_HOME");
    }
    // A running editor's lock: held, naming the file it has open.
    int otherEditorHolding(const std::string& path) {
        const int lock = ::open((state / "cantova" / "recovery" / "Ab12Cd.lock").c_str(), O_RDWR | O_CREAT, 0600);
        EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(::write(lock, path.data(), path.size()), static_cast<ssize_t>(path.size()));
        return lock;
    }
    bool loadShowsTheLine() {
        StagedHost host;
        host.text("5\r1\r\r");
        bool shown = false;
        host.stages.push_back([&](StagedHost& h) {
            shown = screenShows(kElsewhereWords);
            h.key('\r');
        });
        runEditor(host);
        installHost(nullptr);
        return shown;
    }
    ScratchDirectory scratch;
    fs::path state = scratch.path() / "state";
};

TEST_F(OpenElsewhere, ALoadSaysSoWhileTheOtherEditorRuns) {
    writeHostFile("SONG.CTV", kFirst);
    const std::string song = fs::canonical("SONG.CTV").string();
    const int lock = otherEditorHolding(song);
    EXPECT_TRUE(loadShowsTheLine()) << "another editor holds SONG.CTV";
    EXPECT_EQ(score.clef, 4) << "the file is loaded all the same";
    ::close(lock);
    EXPECT_FALSE(loadShowsTheLine()) << "the other editor has ended: its lock is free";
    const int another = otherEditorHolding((scratch.path() / "OTHER.CTV").string());
    EXPECT_FALSE(loadShowsTheLine()) << "the other editor has another file open";
    ::close(another);
}

TEST(StaleTemporaries, ASaveClearsWhatKilledSavesLeftButNotASaveUnderWay) {
    ScratchDirectory scratch;
    writeHostFile(".SONG.CTV.Kx81Qa", "half a score");  // a save killed mid-way
    writeHostFile(".OTHER.CTV.Zz00Yy", "half a score");
    writeHostFile(".notes.txt.Aa11Bb", "not ours");  // not a score's temporary
    writeHostFile("SONGS.CTV.Kx81Qa", "visible");    // not hidden: someone's file
    // A save of another editor, under way: it holds its temporary's lock.
    writeHostFile(".BUSY.CTV.Qq22Ww", "being written");
    const int busy = ::open(".BUSY.CTV.Qq22Ww", O_RDONLY);
    ASSERT_EQ(::flock(busy, LOCK_EX | LOCK_NB), 0);
    // Left a minute ago; one made just now may be a save about to lock it.
    for (const char* name : {".SONG.CTV.Kx81Qa", ".OTHER.CTV.Zz00Yy", ".BUSY.CTV.Qq22Ww"}) {
        const time_t before = std::time(nullptr) - 60;
        const timespec when[2] = {{before, 0}, {before, 0}};
        ::utimensat(AT_FDCWD, name, when, 0);
    }
    writeHostFile(".FRESH.CTV.Nn33Mm", "just made");

    HeadlessHost host;
    host.text("1\r5\r");
    host.key('\x1B');
    host.text("5\r2\rSONG\r");
    const EditorRun run = runEditor(host);
    installHost(nullptr);
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_TRUE(fs::exists("SONG.CTV"));
    EXPECT_FALSE(fs::exists(".SONG.CTV.Kx81Qa"));
    EXPECT_FALSE(fs::exists(".OTHER.CTV.Zz00Yy"));
    EXPECT_TRUE(fs::exists(".BUSY.CTV.Qq22Ww")) << "a save under way keeps its temporary";
    EXPECT_TRUE(fs::exists(".FRESH.CTV.Nn33Mm")) << "a temporary just made may be a save about to lock it";
    EXPECT_TRUE(fs::exists(".notes.txt.Aa11Bb"));
    EXPECT_TRUE(fs::exists("SONGS.CTV.Kx81Qa"));
    ::close(busy);
}

}  // namespace
