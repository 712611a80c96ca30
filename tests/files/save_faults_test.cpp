// SPDX-License-Identifier: GPL-3.0-or-later
// Every host call of a save and of a load, made to fail in turn the way a
// disk or the kernel fails it. The real editor is driven through its menus
// ("File", "Salvataggio" or "Caricamento"): the calls of a good save are
// recorded first and must be the ones the table lists, so a call added
// later cannot go unnoticed; then each of them fails once. The user must be
// told why, keep the melody and its modified flag, and find the old file
// byte for byte with no temporary beside it; and the same save, made again
// without the fault, must succeed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "core/main_loop.h"
#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "platform/host_call_plan.h"
#include "platform/platform_failure.h"
#include "support/editor_harness.h"
#include "support/recorded_host_calls.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

const std::string kSaveHeadline = "Errore: impossibile salvare il file";
const std::string kLoadHeadline = "Errore: impossibile leggere il file";
const std::string kOldBytes = "the old melody, which must survive";
constexpr int kNotes = 6;

// The script runs out where the editor first waits after the save or load:
// there the box (if any) is read, and the key that closes it is given.
class BoxWatcher : public HeadlessHost {
public:
    std::optional<std::string> headline;  // the box's two lines at that wait
    std::string reason;

protected:
    void scriptWanted() override {
        if (watched_)
            return;
        watched_ = true;
        const std::string top = line(21);
        if (top == kSaveHeadline || top == kLoadHeadline) {
            headline = top;
            reason = line(22);
            key(' ');
        }
    }

private:
    static std::string line(int row) {
        std::string text = screenText(row, 22, 52, 7, 1);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    bool watched_ = false;
};

std::string recordBytes(std::initializer_list<int> fields, const std::string& text) {
    std::string field = text;
    field.resize(20, ' ');
    return noteBytes(fields) + field;
}

// The melody in the editor, and the bytes its file must hold.
void fillScore() {
    newScore();
    score.clef = 3;
    score.tempo = 132;
    score.notes[0] = Note{0, 132, 0, 0, 0, 3};
    for (int i = 1; i <= kNotes; ++i) {
        score.notes[i] = Note{static_cast<int16_t>(10 + i), static_cast<int16_t>(i % 8 + 1), 0, 0, 0, 0};
        score.texts[i] = "T" + std::to_string(i);
    }
    score.noteCount = kNotes;
    editor.fileName = "SONG";
    editor.modified = true;
}

std::string expectedImage() {
    std::string image = recordBytes({0, 132, 0, 0, 0, 3}, "");
    for (int i = 1; i <= kNotes; ++i)
        image += recordBytes({10 + i, i % 8 + 1, 0, 0, 0, 0}, "T" + std::to_string(i));
    return image;
}

// The melody, everything of it but the modified flag.
struct Melody {
    std::array<Note, kMaxNotes + 1> notes;
    std::array<std::string, kMaxNotes + 1> texts;
    int16_t noteCount, clef, tempo;
    std::string fileName;
    static Melody now() {
        return {score.notes, score.texts, score.noteCount, score.clef, score.tempo, editor.fileName};
    }
    bool operator==(const Melody&) const = default;
};

// What the user got from one save or load; the table states what each
// fault must give in the same words.
struct Outcome {
    std::string summary;
    std::vector<HostCallRecord> calls;
};

std::string refused(const std::string& reason, const std::string& file) {
    return "box: " + reason + ", modified, file: " + file;
}

class SaveFaultsTest : public ::testing::Test {
protected:
    void TearDown() override { installHost(nullptr); }

    fs::path file() const { return scratch.path() / "SONG.CTV"; }
    fs::path target() const { return scratch.path() / "real.ctv"; }

    // The directory as a scenario starts: empty, an old SONG.CTV, or SONG.CTV
    // a link to an old real.ctv.
    enum class Old { None, File, Link };
    void prepare(Old old) {
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            fs::remove_all(entry.path());
        if (old == Old::File) {
            writeHostFile(file(), kOldBytes);
            ::chmod(file().c_str(), 0640);
        } else if (old == Old::Link) {
            writeHostFile(target(), kOldBytes);
            fs::create_symlink("real.ctv", file());
        }
    }

    // The bytes of the file the save writes to, in the summary's words.
    std::string fileState(Old old) const {
        const fs::path written = old == Old::Link ? target() : file();
        std::string state;
        if (!fs::exists(fs::symlink_status(written))) {
            state = "none";
        } else {
            const std::string bytes = readHostFile(written);
            state = bytes == kOldBytes         ? "old"
                    : bytes == expectedImage() ? "new"
                                               : "other (" + std::to_string(bytes.size()) + " bytes)";
        }
        if (old == Old::Link && !fs::is_symlink(file()))
            state += ", link replaced by a file";
        if (old == Old::File && (fs::status(file()).permissions() & fs::perms::all) != fs::perms(0640))
            state += ", mode changed";
        for (const std::string& name : hiddenNames(scratch.path()))
            state += ", temporary left: " + name;
        return state;
    }

    // "File", "Salvataggio" and Enter on the name SONG in the editor as it
    // stands, under a plan.
    Outcome saveInTheEditor(const std::vector<HostCallFault>& faults, Old old) {
        BoxWatcher watcher;
        installHost(&watcher);
        watcher.text("5\r2\r\r");
        const Melody before = Melody::now();
        Outcome run;
        {
            HostCallPlan plan(faults);
            try {
                mainLoop();
            } catch (const ScriptEnded&) {
            } catch (const PlatformFailure& failure) {
                run.summary = std::string("the program ended: ") + failure.what() + ", ";
            }
            run.calls = plan.calls();
        }
        installHost(nullptr);
        run.summary += watcher.headline ? "box: " + watcher.reason : "no box";
        if (watcher.headline && *watcher.headline != kSaveHeadline)
            run.summary += " (under " + *watcher.headline + ")";
        run.summary += editor.modified ? ", modified" : ", not modified";
        run.summary += ", file: " + fileState(old);
        if (!(Melody::now() == before))
            run.summary += ", melody changed";
        return run;
    }

    // A fresh editor holding the melody saves it, under the faults.
    Outcome save(const std::vector<HostCallFault>& faults, Old old) {
        HeadlessHost quiet;
        startEditorOnly(quiet);
        fillScore();
        return saveInTheEditor(faults, old);
    }

    ScratchDirectory scratch;
};

// One host call of the recorded save, its fault and what the user gets.
struct Step {
    std::string call;
    int error;
    std::string outcome;  // the summary: see Outcome
};

// A fault not on one call alone: a short write, a corrupt read-back...
struct Variant {
    std::string what;
    std::vector<HostCallFault> faults;
    std::string outcome;
};

const std::string kSaved = "no box, not modified, file: new";

class SaveFaultsTable : public SaveFaultsTest {
protected:
    // The scenario's good save is recorded and must make exactly the
    // table's calls; then each call fails in turn, and the same melody is
    // saved again in the same editor without a fault.
    void runTable(const char* what, Old old, const std::vector<HostCallFault>& premise, const std::vector<Step>& steps,
                  const std::vector<Variant>& variants) {
        prepare(old);
        const Outcome good = save(premise, old);
        ASSERT_EQ(good.summary, kSaved) << what << ": the good save";
        std::vector<std::string> expectedCalls;
        for (const Step& step : steps)
            expectedCalls.push_back(step.call);
        ASSERT_EQ(hostCallLabels(good.calls, scratch.path()), expectedCalls) << what << ": the calls of a save";

        auto tryFaults = [&](const std::string& row, std::vector<HostCallFault> faults, const std::string& outcome) {
            prepare(old);
            faults.insert(faults.end(), premise.begin(), premise.end());
            const Outcome failed = save(faults, old);
            EXPECT_EQ(failed.summary, outcome) << what << ": " << row;
            const Outcome again = saveInTheEditor(premise, old);
            EXPECT_EQ(again.summary, kSaved) << what << ": " << row << ", then saved again";
        };
        for (std::size_t i = 0; i < good.calls.size(); ++i) {
            const HostCallRecord& call = good.calls[i];
            const bool inPremise = std::any_of(premise.begin(), premise.end(), [&](const HostCallFault& fault) {
                return fault.call == call.call && fault.nth == call.nth;
            });
            if (inPremise)
                continue;
            tryFaults(steps[i].call + " #" + std::to_string(call.nth) + " fails with " + std::to_string(steps[i].error),
                      {{call.call, call.nth, steps[i].error}}, steps[i].outcome);
        }
        for (const Variant& variant : variants)
            tryFaults(variant.what, variant.faults, variant.outcome);
    }
};

TEST_F(SaveFaultsTable, EveryCallOfASaveOfANewFileFailsInTurn) {
    const std::string none = "none";
    runTable("a new file", Old::None, {},
             {
                 {"lstat SONG.CTV", EIO, refused("disco non pronto", none)},
                 {"stat SONG.CTV", EIO, refused("disco non pronto", none)},
                 {"mkstemp temporary", ENOSPC, refused("disco pieno", none)},
                 {"write temporary", ENOSPC, refused("disco pieno", none)},
                 {"fsync temporary", EIO, refused("disco non pronto", none)},
                 {"read temporary", EIO, refused("disco non pronto", none)},
                 {"read temporary", EIO, refused("disco non pronto", none)},
                 {"fchmod temporary", EIO, refused("disco non pronto", none)},
                 {"close temporary", EIO, refused("disco non pronto", none)},
                 {"rename temporary", EIO, refused("disco non pronto", none)},
                 {"open directory", EIO, refused("disco non pronto", "new")},
                 {"fsync directory", EIO, refused("disco non pronto", "new")},
                 {"close directory", EIO, kSaved},
             },
             {
                 {"a short write", {{HostCall::Write, 1, 0, FaultEffect::Short}}, kSaved},
                 {"a short write, then a full disk",
                  {{HostCall::Write, 1, 0, FaultEffect::Short}, {HostCall::Write, 2, ENOSPC}},
                  refused("disco pieno", none)},
                 {"a read-back that differs",
                  {{HostCall::Read, 1, 0, FaultEffect::Corrupt}},
                  refused("disco non pronto", none)},
                 {"a short read-back", {{HostCall::Read, 1, 0, FaultEffect::Short}}, kSaved},
                 {"a directory its file system cannot sync", {{HostCall::Fsync, 2, EINVAL}}, kSaved},
                 {"a rename refused", {{HostCall::Rename, 1, EACCES}}, refused("accesso negato", none)},
             });
}

TEST_F(SaveFaultsTable, EveryCallOfASaveOverAnOldFileFailsInTurn) {
    const std::string old = "old";
    runTable("over an old file", Old::File, {},
             {
                 {"lstat SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"stat SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"access SONG.CTV", EROFS, refused("accesso negato", old)},
                 {"mkstemp temporary", ENOSPC, refused("disco pieno", old)},
                 {"write temporary", ENOSPC, refused("disco pieno", old)},
                 {"fsync temporary", EIO, refused("disco non pronto", old)},
                 {"read temporary", EIO, refused("disco non pronto", old)},
                 {"read temporary", EIO, refused("disco non pronto", old)},
                 {"fchown temporary", EPERM, kSaved},
                 {"fchmod temporary", EIO, refused("disco non pronto", old)},
                 {"close temporary", EIO, refused("disco non pronto", old)},
                 {"rename temporary", EIO, refused("disco non pronto", old)},
                 {"open directory", EIO, refused("disco non pronto", "new")},
                 {"fsync directory", EIO, refused("disco non pronto", "new")},
                 {"close directory", EIO, kSaved},
             },
             {
                 {"neither the owner nor the group can be kept",
                  {{HostCall::Fchown, 1, EPERM}, {HostCall::Fchown, 2, EPERM}},
                  kSaved},
                 {"a short write, then a full disk",
                  {{HostCall::Write, 1, 0, FaultEffect::Short}, {HostCall::Write, 2, ENOSPC}},
                  refused("disco pieno", old)},
                 {"a read-back that differs",
                  {{HostCall::Read, 1, 0, FaultEffect::Corrupt}},
                  refused("disco non pronto", old)},
                 {"a rename onto a busy file", {{HostCall::Rename, 1, EBUSY}}, refused("accesso negato", old)},
             });
}

// A directory that takes no new file, holding a writable old file: the file
// is rewritten in place, and any failure puts its old bytes back.
TEST_F(SaveFaultsTable, EveryCallOfARewriteInPlaceFailsInTurn) {
    const std::string old = "old";
    runTable("rewritten in place", Old::File, {{HostCall::MakeTemporary, 1, EACCES}},
             {
                 {"lstat SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"stat SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"access SONG.CTV", EACCES, refused("accesso negato", old)},
                 {"mkstemp temporary", EACCES, ""},  // the premise: no new file here
                 {"open SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"fstat SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"fstat SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"read SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"write SONG.CTV", ENOSPC, refused("disco pieno", old)},
                 {"ftruncate SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"fsync SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"read SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"read SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"close SONG.CTV", EIO, refused("disco non pronto", old)},
             },
             {
                 {"a short write, then a full disk",
                  {{HostCall::Write, 1, 0, FaultEffect::Short}, {HostCall::Write, 2, ENOSPC}},
                  refused("disco pieno", old)},
                 {"a read-back that differs",
                  {{HostCall::Read, 2, 0, FaultEffect::Corrupt}},
                  refused("disco non pronto", old)},
             });
}

// A score that is a symbolic link: the file it points at is replaced and the
// link stays.
TEST_F(SaveFaultsTable, EveryCallOfASaveThroughASymbolicLinkFailsInTurn) {
    const std::string old = "old";
    runTable("through a symbolic link", Old::Link, {},
             {
                 {"lstat SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"realpath SONG.CTV", EIO, refused("disco non pronto", old)},
                 {"stat real.ctv", EIO, refused("disco non pronto", old)},
                 {"access real.ctv", EROFS, refused("accesso negato", old)},
                 {"mkstemp temporary", ENOSPC, refused("disco pieno", old)},
                 {"write temporary", ENOSPC, refused("disco pieno", old)},
                 {"fsync temporary", EIO, refused("disco non pronto", old)},
                 {"read temporary", EIO, refused("disco non pronto", old)},
                 {"read temporary", EIO, refused("disco non pronto", old)},
                 {"fchown temporary", EPERM, kSaved},
                 {"fchmod temporary", EIO, refused("disco non pronto", old)},
                 {"close temporary", EIO, refused("disco non pronto", old)},
                 {"rename temporary", EIO, refused("disco non pronto", old)},
                 {"open directory", EIO, refused("disco non pronto", "new")},
                 {"fsync directory", EIO, refused("disco non pronto", "new")},
                 {"close directory", EIO, kSaved},
             },
             {});
}

// The load reads the whole file before it touches the melody: any failure
// leaves the melody and its modified flag, and never changes the file.
TEST_F(SaveFaultsTest, EveryCallOfALoadFailsInTurn) {
    const std::string fileBytes = recordBytes({0, 75, 0, 0, 0, 5}, "") + recordBytes({20, 4, 0, 0, 0, 0}, "X");
    const std::string keys = "5\r1\rN\r";  // "File", "Caricamento", do not save, the only entry
    auto load = [&](const std::vector<HostCallFault>& faults) {
        prepare(Old::None);
        writeHostFile(file(), fileBytes);
        HeadlessHost quiet;
        startEditorOnly(quiet);
        fillScore();
        const Melody mine = Melody::now();
        BoxWatcher watcher;
        installHost(&watcher);
        watcher.text(keys);
        Outcome run;
        {
            HostCallPlan plan(faults);
            try {
                mainLoop();
            } catch (const ScriptEnded&) {
            }
            run.calls = plan.calls();
        }
        installHost(nullptr);
        run.summary = watcher.headline ? *watcher.headline + ": " + watcher.reason : "no box";
        run.summary += Melody::now() == mine                               ? ", melody kept"
                       : score.noteCount == 1 && score.notes[1].step == 20 ? ", file loaded"
                                                                           : ", melody changed";
        run.summary += editor.modified ? ", modified" : ", not modified";
        if (readHostFile(file()) != fileBytes)
            run.summary += ", file changed";
        return run;
    };
    const Outcome good = load({});
    ASSERT_EQ(good.summary, "no box, file loaded, not modified");
    const std::vector<std::string> calls = {"open SONG.CTV", "fstat SONG.CTV", "fstat SONG.CTV", "read SONG.CTV",
                                            "close SONG.CTV"};
    ASSERT_EQ(hostCallLabels(good.calls, scratch.path()), calls);
    for (const HostCallRecord& call : good.calls) {
        const Outcome failed = load({{call.call, call.nth, EIO}});
        EXPECT_EQ(failed.summary, kLoadHeadline + ": disco non pronto, melody kept, modified")
            << hostCallLabel(call, scratch.path());
    }
    const Outcome shortRead = load({{HostCall::Read, 1, 0, FaultEffect::Short}});
    EXPECT_EQ(shortRead.summary, "no box, file loaded, not modified") << "a short read";
    const Outcome denied = load({{HostCall::Open, 1, EACCES}});
    EXPECT_EQ(denied.summary, kLoadHeadline + ": accesso negato, melody kept, modified");
}

}  // namespace
