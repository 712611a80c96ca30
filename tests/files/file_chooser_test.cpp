// SPDX-License-Identifier: GPL-3.0-or-later
// The "SCELTA ARCHIVI" chooser on the headless frame, driven by scripted keys.

#include "files/file_chooser.h"

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "platform/keyboard_buffer.h"
#include "support/editor_harness.h"
#include "ui/keys.h"

namespace {

constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPgUp = 0x49;
constexpr uint8_t kScanPgDn = 0x51;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanEnd = 0x4F;

// Entry i of a list of n: names that sort as they are numbered.
std::string entry(int i) {
    std::string name = "F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".CTV";
    name.resize(13, ' ');
    return name + "       32 01-01-80";
}

std::vector<std::string> entries(int n) {
    std::vector<std::string> list;
    for (int i = n - 1; i >= 0; --i) {
        list.push_back(entry(i));  // handed over in reverse: the chooser sorts
    }
    return list;
}

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override { startEditorOnly(host); }
    void TearDown() override { installHost(nullptr); }

    // Runs the chooser on n entries with the script already given.
    std::string choose(int n) {
        list = entries(n);
        return chooseFile(list);
    }

    // The highlighted line of the window whose top row is top, and its row.
    static std::string lineAt(int row, bool highlighted) {
        return highlighted ? screenText(row, 40, 33, 0, 7) : screenText(row, 40, 33, 7, 1);
    }
    static std::string shown(int i) { return " " + entry(i) + " "; }

    HeadlessHost host;
    std::vector<std::string> list;
};

TEST_F(FileChooserTest, OneEntryIsAlwaysHighlighted) {
    for (uint8_t scan : {kScanUp, kScanDown, kScanPgUp, kScanPgDn, kScanHome, kScanEnd}) {
        host.extendedKey(scan);
    }
    host.key('\r');
    EXPECT_EQ(choose(1), kKeyEnter + entry(0));
    EXPECT_EQ(screenText(12, 50, 14, 15, 1), "SCELTA ARCHIVI");
    EXPECT_EQ(screenText(12, 39, 1, 15, 1), "\xDA");
    EXPECT_EQ(screenText(14, 39, 1, 15, 1), "\xC0");
    EXPECT_EQ(screenText(14, 73, 1, 15, 1), "\xD9");
    EXPECT_EQ(lineAt(13, true), shown(0));
}

TEST_F(FileChooserTest, ThreeEntriesAreSortedInAFiveRowWindowFromRow10) {
    host.extendedKey(kScanDown);
    host.key('\r');
    EXPECT_EQ(choose(3), kKeyEnter + entry(1));
    EXPECT_EQ(screenText(10, 50, 14, 15, 1), "SCELTA ARCHIVI");
    EXPECT_EQ(screenText(14, 39, 1, 15, 1), "\xC0");
    EXPECT_EQ(lineAt(11, false), shown(0));
    EXPECT_EQ(lineAt(12, true), shown(1));
    EXPECT_EQ(lineAt(13, false), shown(2));
    EXPECT_EQ(list[0], entry(0));  // the caller's list is sorted too
}

TEST_F(FileChooserTest, TwentyTwoEntriesFitAndNeverScroll) {
    host.extendedKey(kScanEnd);
    host.key('\r');
    EXPECT_EQ(choose(22), kKeyEnter + entry(21));
    EXPECT_EQ(screenText(1, 50, 14, 15, 1), "SCELTA ARCHIVI");
    EXPECT_EQ(lineAt(2, false), shown(0));
    EXPECT_EQ(lineAt(23, true), shown(21));
    EXPECT_EQ(screenText(24, 39, 1, 15, 1), "\xC0");
}

TEST_F(FileChooserTest, TwentyThreeEntriesScrollByOneLine) {
    for (int i = 0; i < 22; ++i) {
        host.extendedKey(kScanDown);
    }
    host.key('\r');
    EXPECT_EQ(choose(23), kKeyEnter + entry(22));
    EXPECT_EQ(lineAt(2, false), shown(1));
    EXPECT_EQ(lineAt(23, true), shown(22));
}

TEST_F(FileChooserTest, EndOnTwentyThreeEntriesShowsTheLastWindowAtOnce) {
    host.extendedKey(kScanEnd);
    host.key('\x1B');
    EXPECT_EQ(choose(23), kKeyEsc + entry(22));
    EXPECT_EQ(lineAt(2, false), shown(1));
    EXPECT_EQ(lineAt(23, true), shown(22));
}

TEST_F(FileChooserTest, PagingThroughFiftyEntries) {
    struct Step {
        uint8_t scan;
        int top;
        int sel;
    };
    // The window after each key: its first entry and the highlighted one.
    const Step steps[] = {{kScanPgDn, 0, 21}, {kScanPgDn, 22, 43}, {kScanPgUp, 22, 22}, {kScanPgUp, 0, 0},
                          {kScanEnd, 28, 49}, {kScanPgDn, 28, 49}, {kScanHome, 0, 0},   {kScanUp, 0, 0}};
    for (const Step& step : steps) {
        std::vector<std::string> fresh = entries(50);
        HeadlessHost run;
        startEditorOnly(run);
        for (const Step& before : steps) {
            run.extendedKey(before.scan);
            if (&before == &step) {
                break;
            }
        }
        run.key('\x1B');
        EXPECT_EQ(chooseFile(fresh), kKeyEsc + entry(step.sel)) << "after step to " << step.sel;
        EXPECT_EQ(lineAt(2 + step.sel - step.top, true), shown(step.sel));
        EXPECT_EQ(lineAt(step.sel == step.top ? 3 : 2, false), shown(step.sel == step.top ? step.top + 1 : step.top));
        installHost(nullptr);
    }
}

TEST_F(FileChooserTest, LetterSearchGoesForwardOnlyAndBeepsWhenNothingFollows) {
    std::vector<std::string> names = {"BETA.CTV", "ALFA.CTV", "BRAVO.CTV", "CIAO.CTV", "ARIA.CTV"};
    list.clear();
    for (std::string name : names) {
        name.resize(13, ' ');
        list.push_back(name + "        0 01-01-80");
    }
    // Sorted: ALFA ARIA BETA BRAVO CIAO. "a" from ALFA finds ARIA, then
    // nothing after it: a beep. "b" goes on to BETA and BRAVO, "c" to CIAO.
    host.text("aab");
    host.key('\r');
    EXPECT_EQ(chooseFile(list).substr(0, 9), kKeyEnter + "BETA.CTV");
    EXPECT_EQ(host.beeps(), 1);

    HeadlessHost again;
    startEditorOnly(again);
    again.extendedKey(kScanHome);
    again.text("A");  // entry 0 begins with A but is never reached this way
    again.key('\r');
    EXPECT_EQ(chooseFile(list).substr(0, 9), kKeyEnter + "ARIA.CTV");
    EXPECT_EQ(again.beeps(), 0);
}

TEST_F(FileChooserTest, LetterSearchScrollsTheFoundEntryIntoView) {
    host.text("F4");  // "F" finds F01; "4" finds no entry beginning with 4
    host.key('\x1B');
    EXPECT_EQ(choose(50), kKeyEsc + entry(1));
    EXPECT_EQ(host.beeps(), 1);
}

// Keys typed before the window is drawn whole are dropped; keys that arrive
// while only the highlight moves are kept.
TEST_F(FileChooserTest, OnlyAFullDrawDiscardsWaitingKeys) {
    ASSERT_TRUE(pushKey(0, kScanDown));  // typed ahead: dropped by the first draw
    host.key('\r');
    EXPECT_EQ(choose(3), kKeyEnter + entry(0));

    HeadlessHost again;
    startEditorOnly(again);
    const double soon = again.nowSeconds() + 0.5;
    again.at(soon).extendedKey(kScanDown);  // both arrive in one go: the second
    again.at(soon).extendedKey(kScanDown);  // waits while the first is drawn
    again.key('\r');
    EXPECT_EQ(choose(3), kKeyEnter + entry(2));
}

TEST_F(FileChooserTest, EmptyListDrawsTheFrameAndReturnsAtOnce) {
    list = {"", " ", ""};
    EXPECT_EQ(chooseFile(list), "");
    EXPECT_EQ(screenText(1, 50, 14, 15, 1), "SCELTA ARCHIVI");
}

}  // namespace
