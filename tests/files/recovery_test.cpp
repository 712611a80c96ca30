// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy on the real editor driven by scripted keys: a modified
// melody reaches the recovery folder and comes back at the next start when
// its editor is gone; saving or quitting on purpose leaves none; an end by a
// signal finds a place for its emergency copy when the score's folder takes
// none.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "core/score_model.h"
#include "files/recovery_writer.h"
#include "host/headless/headless_host.h"
#include "support/as_nobody.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"
#include "support/staged_host.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kEsc = 0x1B;
const std::string kQuestion = "Ripristinare la melodia non salvata ?";

// A record of the file format: six fields and a text of 20 blanks.
std::string record(std::initializer_list<int> fields) {
    return noteBytes(fields) + std::string(20, ' ');
}

// The score bytes a copy holds, read by its own layout: text lines up to
// "bytes=N", then N bytes.
std::optional<std::string> imageInCopy(const std::string& copy) {
    const size_t field = copy.find("\nbytes=");
    if (copy.rfind("CANTOVA RECUPERO 1\n", 0) != 0 || field == std::string::npos) {
        return std::nullopt;
    }
    const size_t start = copy.find('\n', field + 1) + 1;
    const size_t count = std::stoul(copy.substr(field + 7, start - field - 8));
    return copy.substr(start, count);
}

std::string rowText(int row) {
    return screenText(row, 1, 80, 7, 1);
}

bool screenShows(const std::string& text) {
    for (int row = 1; row <= 30; ++row) {
        if (rowText(row).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(state);
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        enableRecovery(true);
    }
    void TearDown() override {
        enableRecovery(false);
        ::unsetenv("XDG_STATE_HOME");
    }

    // The editor from start-up, in the score folder, with these keys.
    EditorRun run(StagedHost& host) {
        fs::current_path(scratch.path());
        return runEditor(host);
    }
    EditorRun run(const std::string& keys) {
        StagedHost host;
        host.text(keys);
        return run(host);
    }

    std::vector<fs::path> filesIn(const fs::path& folder, const std::string& ending) const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().filename().string().ends_with(ending)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    std::vector<fs::path> copies() const { return filesIn(folder(), ".rec"); }
    fs::path folder() const { return state / "cantova" / "recovery"; }

    // Three notes typed from the title screen, and the run ends with the
    // editor still waiting: as a kill would leave it.
    std::string crashWithThreeNotes() {
        const EditorRun crashed = run("\x1B\r\r\r\r\r\r");  // each note is composed, then stored
        EXPECT_TRUE(crashed.scriptEnded);
        EXPECT_EQ(copies().size(), 1u);
        EXPECT_EQ(score.noteCount, 3);
        std::string melody;
        for (int i = 0; i <= 3; ++i) {
            const Note& n = score.notes[i];
            melody += record({n.step, n.value, n.dots, n.accidental, n.rest, n.reserved});
        }
        return melody;
    }

    ScratchDirectory scratch;
    fs::path state = scratch.path() / "state";
};

TEST_F(RecoveryTest, AKilledEditorsMelodyComesBackAtTheNextStart) {
    const std::string melody = crashWithThreeNotes();
    EXPECT_EQ(melody.size(), 4u * 32);
    const auto image = imageInCopy(readHostFile(copies().front().string()));
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, melody) << "the copy holds the header (clef, tempo) and the three notes";
    const fs::path oldCopy = copies().front();

    // The next editor asks before the menu, with the copy's date.
    char today[16];
    const time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%d/%m/%Y", std::localtime(&now));
    run("");
    EXPECT_TRUE(screenShows(kQuestion));
    EXPECT_TRUE(screenShows(today));

    // S: the same melody, modified; the old copy gives way to this editor's.
    score = Score{};
    const EditorRun back = run("S");
    EXPECT_TRUE(back.scriptEnded);
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(score.noteCount, 3);
    std::string shown;
    for (int i = 0; i <= 3; ++i) {
        const Note& n = score.notes[i];
        shown += record({n.step, n.value, n.dots, n.accidental, n.rest, n.reserved});
    }
    EXPECT_EQ(shown, melody);
    EXPECT_FALSE(fs::exists(oldCopy));
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(imageInCopy(readHostFile(copies().front().string())), melody);
}

struct AnswerCase {
    std::string key;
    bool askedAgain;
    size_t discarded;
};

class RecoveryAnswers : public RecoveryTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RecoveryAnswers, NDiscardsAndEscAsksAgain) {
    crashWithThreeNotes();
    const EditorRun answered = run(GetParam().key);
    EXPECT_TRUE(answered.scriptEnded);
    EXPECT_EQ(score.noteCount, 0) << "no melody came back";
    EXPECT_EQ(filesIn(folder() / "discarded", ".rec").size(), GetParam().discarded);
    run("");
    EXPECT_EQ(screenShows(kQuestion), GetParam().askedAgain);
}

INSTANTIATE_TEST_SUITE_P(Keys, RecoveryAnswers,
                         ::testing::Values(AnswerCase{"N", false, 1}, AnswerCase{"\x1B", true, 0}));

TEST_F(RecoveryTest, ALiveEditorsCopyIsNeverOffered) {
    crashWithThreeNotes();
    const std::string id = copies().front().stem().string();
    // As the editor that wrote it would while it runs.
    const int lock = ::open((folder() / (id + ".lock")).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    run("");
    EXPECT_FALSE(screenShows(kQuestion));
    ::close(lock);
    run("");
    EXPECT_TRUE(screenShows(kQuestion));
}

// Where editors share the files but not their file locks (the pages of a
// web site), the host's lock tells a running editor.
class PagesHost : public StagedHost {
public:
    std::set<std::string> heldByAnotherPage;
    std::set<std::string> heldHere;

protected:
    bool takeSharedLock(const std::string& name, bool) override {
        if (heldByAnotherPage.contains(name)) {
            return false;
        }
        heldHere.insert(name);
        return true;
    }
    void releaseSharedLock(const std::string& name) override { heldHere.erase(name); }
};

TEST_F(RecoveryTest, ACopyWhoseEditorHoldsTheHostsLockIsNeverOffered) {
    crashWithThreeNotes();
    const std::string lock = (folder() / (copies().front().stem().string() + ".lock")).string();
    {
        PagesHost host;
        host.heldByAnotherPage.insert(lock);
        size_t heldWaiting = 0;
        host.stages.push_back([&](StagedHost&) { heldWaiting = host.heldHere.size(); });
        run(host);
        EXPECT_FALSE(screenShows(kQuestion)) << "its editor runs in another page";
        EXPECT_EQ(heldWaiting, 1u) << "at the menu this editor holds its own lock alone";
        EXPECT_TRUE(host.heldHere.empty()) << "an editor that ends lets its lock go";
    }
    PagesHost host;
    bool copyLockHeld = false;
    host.stages.push_back([&](StagedHost&) { copyLockHeld = host.heldHere.contains(lock); });
    run(host);
    EXPECT_TRUE(screenShows(kQuestion)) << "that page has gone";
    EXPECT_TRUE(copyLockHeld) << "the copy is held while it is asked about, so no other page asks too";
    EXPECT_TRUE(host.heldHere.empty());
}

TEST_F(RecoveryTest, SavingOrQuittingWithoutSavingLeavesNoCopy) {
    run("\x1B\r\r\x1B"
        "5\r2\rSONG\r");
    EXPECT_TRUE(fs::exists(scratch.path() / "SONG.CTV"));
    EXPECT_FALSE(editor.modified);
    EXPECT_TRUE(copies().empty()) << "saved";
    EXPECT_TRUE(filesIn(folder(), ".lock").empty());

    const EditorRun quit =
        run("\x1B\r\r\x1B"
            "6\rN");
    EXPECT_TRUE(quit.exited);
    EXPECT_TRUE(copies().empty()) << "given up through Uscita";
    EXPECT_TRUE(filesIn(folder(), ".lock").empty());
}

TEST_F(RecoveryTest, OldDiscardedCopiesGoAfterThirtyDays) {
    fs::create_directories(folder() / "discarded");
    const time_t now = std::time(nullptr);
    for (const auto& [name, days] : {std::pair{"old.rec", 31}, std::pair{"young.rec", 29}}) {
        const std::string path = (folder() / "discarded" / name).string();
        writeHostFile(path, "x");
        const timespec when[2] = {{now - days * 86400, 0}, {now - days * 86400, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), when, 0);
    }
    run("");
    EXPECT_FALSE(fs::exists(folder() / "discarded" / "old.rec"));
    EXPECT_TRUE(fs::exists(folder() / "discarded" / "young.rec"));
}

TEST_F(RecoveryTest, ACopyCutOffByAKillLeavesTheOneBeforeWhole) {
    const std::string melody = crashWithThreeNotes();
    const std::string id = copies().front().stem().string();
    // What a kill in the middle of the next write leaves: half a new copy
    // under its temporary name.
    writeHostFile((folder() / ("." + id + ".rec.AbC123")).string(), "CANTOVA RECUPERO 1\nname=");
    score = Score{};
    run("S");
    EXPECT_EQ(score.noteCount, 3);
    EXPECT_FALSE(fs::exists(folder() / ("." + id + ".rec.AbC123"))) << "the torn copy is cleared away";
}

// An end by a signal with the melody modified, the score's folder being as
// the fault leaves it; the copy's folder is checked against where it must be.
struct FaultCase {
    const char* what;
    std::function<void(const fs::path& scores)> fault;
    bool besideScore;
};

class EmergencyPlaces : public RecoveryTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EmergencyPlaces, ASignalsCopyFindsAPlace) {
    const fs::path scores = scratch.path() / "scores";
    fs::create_directories(scores);
    enableRecovery(false);  // the emergency copy alone
    StagedHost host;
    host.text("\x1B\r\r");
    host.stages.push_back([&](StagedHost& h) {
        GetParam().fault(scores);
        h.terminationSignal(SIGUSR1);
    });
    fs::current_path(scores);
    const EditorRun ended = runEditor(host);
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.exitStatus, 128 + SIGUSR1);
    std::error_code error;
    fs::current_path(scratch.path());
    const bool beside = fs::exists(scores / "MELODIA-emergenza-1.CTV", error);
    const bool inRecovery = fs::exists(folder() / "MELODIA-emergenza-1.CTV", error);
    EXPECT_EQ(beside, GetParam().besideScore) << GetParam().what;
    EXPECT_EQ(inRecovery, !GetParam().besideScore) << GetParam().what;
    if (inRecovery) {
        EXPECT_EQ(fs::status(folder() / "MELODIA-emergenza-1.CTV").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readHostFile((folder() / "MELODIA-emergenza-1.CTV").string()).size(), 2u * 32);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, EmergencyPlaces,
                         ::testing::Values(FaultCase{"writable", [](const fs::path&) {}, true},
                                           FaultCase{"folder removed",
                                                     [](const fs::path& scores) { fs::remove_all(scores); }, false}));

}  // namespace
