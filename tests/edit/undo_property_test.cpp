// SPDX-License-Identifier: GPL-3.0-or-later
// Random editing on the real editor with random undos and redos among the
// changes: notes entered and overwritten, Del, Backspace, clefs, tempos,
// Nuovo, loads and saves, cursor moves and Ins in between. The test keeps
// its own record of every change: the state and the picture of the moment
// just before it and just after it. At every wait for a key it holds the
// editor to that record: an undo must show the moment before the change it
// takes back, a redo the moment after the change it makes again, an undo or
// redo with nothing left must change nothing, and modified and the title's
// mark must say whether the state is the one last saved or loaded (or a new
// melody). It never asks the history.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor_snapshot.h"
#include "host/headless/headless_host.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kPgUp = 0x49, kPgDn = 0x51, kHome = 0x47,
                  kEnd = 0x4F, kIns = 0x52, kDel = 0x53;
constexpr uint8_t kEnter = '\r', kEsc = 0x1B, kBackspace = 0x08;
constexpr uint8_t kCtrlZ = 0x1A, kCtrlY = 0x19;

std::string record(std::initializer_list<int> fields, const std::string& text = "") {
    std::string padded = text;
    padded.resize(20, ' ');
    return noteBytes(fields) + padded;
}

void seedScoreFiles() {
    writeHostFile("TESTI.CTV", record({0, 120, 0, 0, 0, 6}, "TITOLO") + record({15, 4, 0, 0, 0, 0}, "DO") +
                                   record({0, 3, 1, 0, -1, 0}, "PAUSA") + record({20, 5, 2, 1, 0, 0}, "ULTIMA"));
    std::string long_ = record({0, 70, 0, 0, 0, 3});
    for (int i = 1; i <= 30; ++i) {
        long_ += record({8 + i % 20, 1 + i % 8, i % 3, i % 5, i % 7 == 0 ? -1 : 0, 0}, i % 4 == 0 ? "T" : "");
    }
    writeHostFile("LUNGO.CTV", long_);
}

uint64_t frameHash() {
    // FNV-1a over the palette indices.
    uint64_t hash = 1469598103934665603ull;
    const uint8_t* pixels = frameData();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        hash = (hash ^ pixels[i]) * 1099511628211ull;
    }
    return hash;
}

struct Moment {
    EditorSnapshot state;
    uint64_t frame = 0;
};

// One change as the test saw it happen.
struct Change {
    Moment before;
    Moment after;
};

enum class Action { None, Entry, Deletion, Clef, Tempo, Nuovo, Load, Save, Undo, Redo, Other };

bool sameContents(const EditorSnapshot& a, const EditorSnapshot& b) {
    return a.notes == b.notes && a.texts == b.texts && a.noteCount == b.noteCount && a.clef == b.clef &&
           a.tempo == b.tempo && a.fileName == b.fileName;
}

class PropertyHost : public HeadlessHost {
public:
    PropertyHost(uint32_t seed, int actions) : random_(seed), actionsLeft_(actions) { setIdleLimit(50); }

    const std::string& failure() const { return failure_; }
    int undosChecked = 0;
    int redosChecked = 0;
    int emptyUndosAndRedos = 0;
    int changesRecorded = 0;
    int deepestUndo = 0;

    void inputPolled(bool found) override {
        bool startsAction = false;
        if (itemsLeft() == 0 && !found && actionsLeft_ > 0) {
            startsAction = true;
        }
        if (startsAction) {
            pendingCheck_ = true;
            generate();
        }
        const size_t before = itemsLeft();
        HeadlessHost::inputPolled(found);
        // The first key of the new action has gone to the keyboard, unseen
        // by the program: the state is still that of the wait.
        if (pendingCheck_ && itemsLeft() < before) {
            pendingCheck_ = false;
            checkMoment();
            lastAction_ = nextAction_;
            lastEntryConfirmed_ = nextEntryConfirmed_;
        }
    }

private:
    void fail(const std::string& what) {
        if (failure_.empty()) {
            std::ostringstream out;
            out << what << " (after " << changesRecorded << " changes, at position " << position_ << " of "
                << changes_.size() << ")";
            failure_ = out.str();
        }
        actionsLeft_ = 0;
    }

    bool expectMoment(const Moment& now, const Moment& expected, const char* what) {
        if (!(now.state == expected.state)) {
            fail(std::string(what) + ": the state differs in " + firstDifference(now.state, expected.state));
            return false;
        }
        if (now.frame != expected.frame) {
            fail(std::string(what) + ": the picture differs");
            return false;
        }
        return true;
    }

    bool cleanAt(size_t position) const { return clean_[position]; }

    void recordChange(const Moment& now, bool cleanAfterIt) {
        changes_.resize(position_);
        clean_.resize(position_ + 1);
        changes_.push_back({previous_, now});
        clean_.push_back(cleanAfterIt);
        ++position_;
        ++changesRecorded;
    }

    void checkMoment() {
        const Moment now{takeSnapshot(), frameHash()};
        if (!first_) {
            judge(now);
        } else {
            first_ = false;
            clean_ = {true};
        }
        if (editor.modified != !cleanAt(position_)) {
            fail(std::string("modified is ") + (editor.modified ? "set" : "clear") + ", the record says otherwise");
        }
        if (titleMarked() != editor.modified) {
            fail("the window title's mark does not follow modified");
        }
        previous_ = now;
    }

    // What the last action must have done, by the test's own record.
    void judge(const Moment& now) {
        const bool contentsChanged = !sameContents(now.state, previous_.state);
        switch (lastAction_) {
            case Action::Entry:
                if (lastEntryConfirmed_) {
                    recordChange(now, false);
                } else if (!(now.state.notes == previous_.state.notes) ||
                           now.state.noteCount != previous_.state.noteCount) {
                    fail("an entry left with Esc changed the melody");
                }
                break;
            case Action::Deletion:
            case Action::Clef:
            case Action::Tempo:
                if (contentsChanged) {
                    recordChange(now, false);
                }
                break;
            case Action::Nuovo:
                if (contentsChanged) {
                    recordChange(now, true);
                } else {
                    clean_[position_] = true;
                }
                break;
            case Action::Load:
                if (contentsChanged) {
                    recordChange(now, true);
                }
                clean_.assign(clean_.size(), false);
                clean_[position_] = true;
                break;
            case Action::Save:
                // The saved state is now the clean one, and it carries the name.
                clean_.assign(clean_.size(), false);
                clean_[position_] = true;
                if (position_ > 0) {
                    changes_[position_ - 1].after.state.fileName = now.state.fileName;
                }
                if (position_ < changes_.size()) {
                    changes_[position_].before.state.fileName = now.state.fileName;
                }
                break;
            case Action::Undo:
                if (position_ == 0) {
                    ++emptyUndosAndRedos;
                    expectMoment(now, previous_, "an undo with nothing to undo");
                } else {
                    expectMoment(now, changes_[position_ - 1].before, "undo");
                    --position_;
                    ++undosChecked;
                    deepestUndo = std::max<int>(deepestUndo, static_cast<int>(changes_.size() - position_));
                }
                break;
            case Action::Redo:
                if (position_ == changes_.size()) {
                    ++emptyUndosAndRedos;
                    expectMoment(now, previous_, "a redo with nothing to redo");
                } else {
                    expectMoment(now, changes_[position_].after, "redo");
                    ++position_;
                    ++redosChecked;
                }
                break;
            case Action::Other:
                if (contentsChanged) {
                    fail("a cursor move, Ins or Space changed the melody");
                }
                break;
            case Action::None:
                break;
        }
    }

    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random_); }

    void typeText(const std::string& text) {
        for (char c : text) {
            key(static_cast<uint8_t>(c));
        }
    }

    // The keys of one action, from the edit loop back to it.
    void generate() {
        --actionsLeft_;
        if (below(25) == 0) {
            // A run of undos, then a run of redos over some of them (or past
            // the last).
            const uint32_t undos = 2 + below(10);
            queued_.assign(undos, Action::Undo);
            queued_.insert(queued_.end(), below(undos + 3), Action::Redo);
        }
        if (!queued_.empty()) {
            nextAction_ = queued_.front();
            queued_.erase(queued_.begin());
            key(nextAction_ == Action::Undo ? kCtrlZ : kCtrlY);
            return;
        }
        const uint32_t pick = below(100);
        // Undo and redo come in runs now and then, so the history is walked
        // deep as well as a step at a time.
        if (pick < 14) {
            nextAction_ = Action::Undo;
            key(kCtrlZ);
        } else if (pick < 22) {
            nextAction_ = Action::Redo;
            key(kCtrlY);
        } else if (pick < 47) {
            nextAction_ = Action::Entry;
            key(kEnter);
            static const uint8_t kExtended[] = {kUp, kUp, kDown, kLeft, kRight, kIns};
            static const char kPlain[] = {'.', '+', '-', 'b', '#', 'n', 'p'};
            for (uint32_t i = below(5); i > 0; --i) {
                if (below(2) == 0) {
                    extendedKey(kExtended[below(sizeof kExtended)]);
                } else {
                    key(static_cast<uint8_t>(kPlain[below(sizeof kPlain)]));
                }
            }
            nextEntryConfirmed_ = below(8) != 0;
            key(nextEntryConfirmed_ ? kEnter : kEsc);
        } else if (pick < 57) {
            nextAction_ = Action::Deletion;
            if (below(2) == 0) {
                extendedKey(kDel);
            } else {
                key(kBackspace);
            }
        } else if (pick < 77) {
            nextAction_ = Action::Other;
            static const uint8_t kMoves[] = {kLeft, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns};
            extendedKey(kMoves[below(sizeof kMoves)]);
        } else if (pick < 81) {
            nextAction_ = Action::Clef;
            key(kEsc);
            typeText("1\r");
            typeText(below(5) == 0 ? "\x1B" : std::to_string(1 + below(8)) + "\r");
        } else if (pick < 85) {
            nextAction_ = Action::Tempo;
            key(kEsc);
            typeText("2\r\b\b\b");
            typeText(std::to_string(below(4) == 0 ? score.tempo : 30 + below(221)) + "\r");
        } else if (pick < 88) {
            nextAction_ = Action::Nuovo;
            key(kEsc);
            typeText("4\r");
            if (editor.modified) {
                key('N');
            }
        } else if (pick < 93) {
            nextAction_ = Action::Load;
            key(kEsc);
            typeText("5\r1\r");
            if (editor.modified) {
                key('N');
            }
            for (uint32_t i = below(4); i > 0; --i) {
                extendedKey(kDown);
            }
            key(kEnter);
        } else if (pick < 97) {
            nextAction_ = Action::Save;
            key(kEsc);
            typeText("5\r2\r");
            for (int i = 0; i < 12; ++i) {
                key(kBackspace);
            }
            static const char* const kNames[] = {"CANTO", "TESTI", "NUOVA"};
            typeText(std::string(kNames[below(3)]) + "\r");
        } else {
            nextAction_ = Action::Other;
            key(' ');
        }
    }

    std::mt19937 random_;
    std::vector<Action> queued_;
    int actionsLeft_;
    std::string failure_;
    bool first_ = true;
    bool pendingCheck_ = false;
    // The keys of the next action are made before the last one is judged.
    bool lastEntryConfirmed_ = false;
    bool nextEntryConfirmed_ = false;
    Action lastAction_ = Action::None;
    Action nextAction_ = Action::None;
    Moment previous_;
    std::vector<Change> changes_;
    std::vector<bool> clean_;  // per position: nothing to save there
    size_t position_ = 0;
};

TEST(UndoPropertyTest, RandomEditsUndosAndRedosMatchTheTestsOwnRecord) {
    for (const uint32_t seed : {20260101u, 7u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScratchDirectory scratch;
        seedScoreFiles();
        PropertyHost host(seed, 1500);
        host.key(kEsc);  // from the command menu into the edit loop
        const EditorRun run = runEditor(host);
        installHost(nullptr);
        EXPECT_TRUE(run.scriptEnded);
        EXPECT_EQ(host.failure(), "");
        // The stream must have walked the history both ways, and deep.
        EXPECT_GT(host.undosChecked, 100);
        EXPECT_GT(host.redosChecked, 50);
        EXPECT_GT(host.emptyUndosAndRedos, 0);
        EXPECT_GT(host.deepestUndo, 3);
    }
}

}  // namespace
