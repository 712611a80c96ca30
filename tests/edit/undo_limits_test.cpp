// SPDX-License-Identifier: GPL-3.0-or-later
// The history's reach, on the real editor: 10,000 changes can all be undone
// and redone, one change more forgets the oldest, and an undo or a redo with
// nothing left changes nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "support/editor_harness.h"

namespace {

constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B;
constexpr uint8_t kEnter = '\r', kEsc = 0x1B, kCtrlZ = 0x1A, kCtrlY = 0x19;

struct Look {
    Note first;
    int noteCount = 0;
    int cursor = 0;
    bool operator==(const Look&) const = default;
};

// Takes the state each time the program is about to read the first key of
// an action.
class MomentHost : public HeadlessHost {
public:
    MomentHost() { setIdleLimit(50); }

    // The next keys are one action; the moment before it is taken.
    void action() { starts_.push_back(itemsQueued_); }
    void press(uint8_t character) {
        key(character);
        ++itemsQueued_;
    }
    void pressExtended(uint8_t scanCode) {
        extendedKey(scanCode);
        ++itemsQueued_;
    }

    void inputPolled(bool found) override {
        const size_t before = itemsLeft();
        HeadlessHost::inputPolled(found);
        if (itemsLeft() < before) {
            if (next_ < starts_.size() && delivered_ == starts_[next_]) {
                moments.push_back({score.notes[1], score.noteCount, editor.cursor});
                ++next_;
            }
            ++delivered_;
        }
    }

    std::vector<Look> moments;  // before each action, in order

private:
    std::vector<size_t> starts_;
    size_t itemsQueued_ = 0;
    size_t delivered_ = 0;
    size_t next_ = 0;
};

TEST(UndoLimitsTest, TenThousandChangesGoBackAndForthAndTheOneBeforeThemIsForgotten) {
    // The history keeps 10,000 steps.
    constexpr int kChanges = 10'000 + 1;
    MomentHost host;
    host.press(kEsc);  // into the edit loop
    // Change 1 puts DO4 at 1 on the empty score; every later one overwrites
    // it a step higher or lower, from a cursor moved back onto it.
    std::vector<size_t> changeAt;  // index of each change's action
    size_t actions = 0;
    for (int change = 1; change <= kChanges; ++change) {
        if (change > 1) {
            host.action();
            host.pressExtended(kLeft);
            ++actions;
        }
        host.action();
        changeAt.push_back(actions++);
        host.press(kEnter);
        if (change > 1) {
            host.pressExtended(change % 2 == 0 ? kUp : kDown);
        }
        host.press(kEnter);
    }
    const size_t firstUndo = actions;
    for (int i = 0; i <= kChanges; ++i) {
        host.action();
        host.press(kCtrlZ);
        ++actions;
    }
    const size_t firstRedo = actions;
    for (int i = 0; i <= kChanges; ++i) {
        host.action();
        host.press(kCtrlY);
        ++actions;
    }
    const EditorRun run = runEditor(host);
    ASSERT_TRUE(run.scriptEnded);
    host.moments.push_back({score.notes[1], score.noteCount, editor.cursor});  // after the last redo
    installHost(nullptr);
    ASSERT_EQ(host.moments.size(), actions + 1);
    const auto& m = host.moments;
    const auto before = [&](int change) { return m[changeAt[static_cast<size_t>(change - 1)]]; };
    const auto after = [&](int change) { return m[changeAt[static_cast<size_t>(change - 1)] + 1]; };

    ASSERT_FALSE(before(1) == after(1));
    ASSERT_FALSE(before(2) == after(2));
    // Undo k takes back change kChanges + 1 - k; the moment after it is the
    // one before the next undo.
    for (int k = 1; k < kChanges; ++k) {
        ASSERT_EQ(m[firstUndo + static_cast<size_t>(k)], before(kChanges + 1 - k)) << "undo " << k;
    }
    // Change 1 is gone: the undos beyond change nothing.
    EXPECT_EQ(m[firstUndo + kChanges], before(2));
    EXPECT_EQ(m[firstRedo], before(2));
    EXPECT_EQ(m[firstRedo].noteCount, 1);
    for (int k = 1; k < kChanges; ++k) {
        ASSERT_EQ(m[firstRedo + static_cast<size_t>(k)], after(k + 1)) << "redo " << k;
    }
    // Nothing is left to redo.
    EXPECT_EQ(m.back(), after(kChanges));
}

}  // namespace
