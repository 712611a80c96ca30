// SPDX-License-Identifier: GPL-3.0-or-later
// The headless host's script: every item reaches the program as a person's
// key or click would at that moment. An untimed item comes when the program
// waits for a key, never while it empties the buffer; a timed one comes at
// its time, also when the program has been idling for long.

#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/score_model.h"
#include "platform/mouse_driver.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/mmouse.h"

namespace {

constexpr uint8_t kEscKey = 0x1B;
constexpr uint8_t kEnterKey = '\r';
constexpr uint8_t kScanRight = 0x4D;

// What the edit loop does with its input: empty the buffer, then wait for
// one key; the keys it was given, in order, until the script ends.
std::vector<std::string> keysAsTheEditLoopReadsThem() {
    std::vector<std::string> keys;
    try {
        for (;;) {
            flushKeys();
            keys.push_back(waitKey());
        }
    } catch (const ScriptEnded&) {
    }
    return keys;
}

class HeadlessHostScript : public ::testing::Test {
protected:
    void SetUp() override {
        resetPlatform(host);
        resetMouseState();
    }
    void TearDown() override { installHost(nullptr); }

    HeadlessHost host;
};

TEST_F(HeadlessHostScript, AKeyAfterAHeldButtonArrivesWhenTheProgramWaitsAgain) {
    struct Case {
        int buttons;
        int reads;
        std::string button;
    };
    const Case cases[] = {{kMouseButtonLeft, 1, kKeyEnter}, {kMouseButtonLeft, 2, kKeyEnter},
                          {kMouseButtonLeft, 3, kKeyEnter}, {kMouseButtonLeft, 4, kKeyEnter},
                          {kMouseButtonLeft, 9, kKeyEnter}, {kMouseButtonRight, 3, kKeyEsc},
                          {kMouseButtonRight, 5, kKeyEsc}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << " held for " << c.reads << " reads");
        SetUp();
        host.mouseButtons(c.buttons, c.reads);
        host.key('a');
        host.mouseButtons(c.buttons, c.reads);
        host.extendedKey(kScanRight);
        // The program saw each click once (its flush swallowed the rest of
        // the hold) and each key after it.
        EXPECT_EQ(keysAsTheEditLoopReadsThem(), (std::vector<std::string>{c.button, "a", c.button, kKeyRight}));
        EXPECT_TRUE(host.scriptDone());
        EXPECT_EQ(mouseButtons(), 0);
    }
}

TEST_F(HeadlessHostScript, AMouseMoveAndTheKeyAfterItBothArrive) {
    host.mouseMove(0, -12);
    host.key('b');
    host.mouseMove(30, 0);
    host.mouseButtons(kMouseButtonLeft, 3);
    host.key('c');
    EXPECT_EQ(keysAsTheEditLoopReadsThem(), (std::vector<std::string>{kKeyUp, "b", kKeyRight, kKeyEnter, "c"}));
}

TEST_F(HeadlessHostScript, ATimedKeyReachesAProgramThatHasIdledForLong) {
    // Far longer than the idle polls that end a finished script.
    for (const double at : {0.05, 0.5, 5.0, 60.0}) {
        SCOPED_TRACE(at);
        SetUp();
        host.at(at).key('x');
        EXPECT_EQ(waitKey(), "x");
        EXPECT_GE(host.nowSeconds(), at);
        EXPECT_LT(host.nowSeconds(), at + 0.01);
        EXPECT_TRUE(host.scriptDone());
    }
}

TEST_F(HeadlessHostScript, UntimedItemsAfterATimedOneFollowIt) {
    host.key('1');
    host.at(2.0).key('2');
    host.key('3');
    EXPECT_EQ(keysAsTheEditLoopReadsThem(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_GE(host.nowSeconds(), 2.0);
}

// A host that writes its script as the program asks for input.
class ScriptOnDemand : public HeadlessHost {
public:
    std::vector<int> askedAtPoll;

protected:
    void scriptWanted() override {
        askedAtPoll.push_back(static_cast<int>(polls()));
        if (askedAtPoll.size() <= 2) {
            key(static_cast<uint8_t>('p' + askedAtPoll.size()));
        }
    }
};

TEST(HeadlessHostOnDemand, AnItemAddedAtAWaitReachesThatWait) {
    ScriptOnDemand host;
    resetPlatform(host);
    resetMouseState();
    host.setIdleLimit(20);
    host.mouseButtons(kMouseButtonLeft, 4);
    const std::vector<std::string> keys = keysAsTheEditLoopReadsThem();
    installHost(nullptr);
    EXPECT_EQ(keys, (std::vector<std::string>{kKeyEnter, "q", "r"}));
    // Asked only once the held button was let go and the flush was over,
    // and again at every idle poll after the last item.
    ASSERT_GE(host.askedAtPoll.size(), 3u);
    EXPECT_GT(host.askedAtPoll[0], 3 + 4);  // given at poll 3, read four times
}

// Through the real editor.

TEST(HeadlessHostEditor, AKeyAfterAClickHeldForThreeReadsIsNotDropped) {
    HeadlessHost host;
    host.key(kEscKey);                       // the command menu's Esc: the edit loop
    host.mouseButtons(kMouseButtonLeft, 3);  // a slow click: note entry
    host.key(kEscKey);                       // cancels the entry
    host.key(kEscKey);                       // leaves the edit loop
    host.text("6\r");                        // "Uscita"
    const EditorRun run = runEditor(host);
    installHost(nullptr);
    EXPECT_TRUE(run.exited) << "the program is still waiting: a key was lost";
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(host.scriptDone());
    EXPECT_FALSE(editor.modified);
}

TEST(HeadlessHostEditor, ATimedEnterAfterALoadStoresTheNoteBeingEntered) {
    ScratchDirectory directory;
    std::string file = noteBytes({0, 120, 0, 0, 0, 3}) + std::string(20, ' ');
    for (int step : {15, 17, 19}) {
        file += noteBytes({step, 4, 0, 0, 0, 0}) + std::string(20, ' ');
    }
    writeHostFile("TRE.CTV", file);

    for (const double at : {0.5, 3.0}) {
        SCOPED_TRACE(at);
        HeadlessHost host;
        host.text("5\r1\r\r");  // "File", "Caricamento", the only file
        host.key(kEnterKey);    // note entry on the first note
        host.at(at).key(kEnterKey);
        const EditorRun run = runEditor(host);
        installHost(nullptr);
        EXPECT_TRUE(run.scriptEnded);
        EXPECT_TRUE(host.scriptDone());
        EXPECT_EQ(editor.fileName, "TRE");
        // The timed Enter stored the note (unchanged, over itself) and moved
        // the cursor on.
        EXPECT_EQ(editor.cursor, 2);
        EXPECT_TRUE(editor.modified);
        EXPECT_EQ(score.noteCount, 3);
        EXPECT_EQ(score.notes[1], (Note{15, 4, 0, 0, 0, 0}));
        EXPECT_GE(host.nowSeconds(), at);
    }
}

}  // namespace
