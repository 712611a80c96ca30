// SPDX-License-Identifier: GPL-3.0-or-later
// The interrupt services as the programs raise them.

#include "platform/software_interrupt.h"

#include <gtest/gtest.h>

#include "platform/keyboard_buffer.h"
#include "platform/raster_surface.h"
#include "platform/real_mode_memory.h"
#include "support/editor_harness.h"

namespace {

// Raises the video (0x10), DOS (0x21) and mouse (0x33) services by loading a Registers object and
// passing it to softwareInterrupt. Answers come back in the same object; other effects are read
// from the screen, the emulated memory or the headless host. SetUp resets the platform onto that
// host before entering graphics mode.
class Interrupts : public ::testing::Test {
protected:
    void SetUp() override {
        resetPlatform(host);
        setGraphicsMode();
    }
    HeadlessHost host;
};

TEST_F(Interrupts, WriteCharacterRepeatsFromTheCursorAndLeavesIt) {
    moveTextCursor(3, 5);
    Registers r;
    // AH 9 writes the character in AL, here the full block, CX times in colour BL. Column 5 starts
    // at x 32 and row 3 at y 32, so three cells end at x 55 and y 47.
    r.ax = 0x09DB;
    r.bx = 0x0004;
    r.cx = 3;
    softwareInterrupt(0x10, r);
    EXPECT_EQ(pixelAt(8 * 4, 32), 4);
    EXPECT_EQ(pixelAt(8 * 7 - 1, 47), 4);
    EXPECT_EQ(pixelAt(8 * 7, 40), 0);
    EXPECT_EQ(textCursorRow(), 3);
    EXPECT_EQ(textCursorColumn(), 5);
}

TEST_F(Interrupts, BitSevenCombinesTheGlyphByExclusiveOr) {
    moveTextCursor(1, 1);
    Registers fill;
    fill.ax = 0x09DB;
    fill.bx = 0x0001;
    fill.cx = 1;
    softwareInterrupt(0x10, fill);
    Registers glyph;
    glyph.ax = 0x09DB;
    // The colour is 15 ^ 1 = 14, and bit 7 asks for exclusive or: over the 1 already there, 1 ^ 14
    // gives 15.
    glyph.bx = 0x0080 | (15 ^ 1);
    glyph.cx = 1;
    softwareInterrupt(0x10, glyph);
    EXPECT_EQ(pixelAt(3, 3), 15);
}

TEST_F(Interrupts, ConsoleInputGivesExtendedKeysInTwoReads) {
    pushKey('a', 0x1E);
    // A character code of 0 marks an extended key; the scan code 0x48 follows in the next read.
    pushKey(0, 0x48);
    auto read = [] {
        Registers r;
        r.ax = 0x0600;
        r.dx = 0x00FF;
        softwareInterrupt(0x21, r);
        return std::pair<bool, int>{r.zero(), r.al()};
    };
    EXPECT_EQ(read(), (std::pair<bool, int>{false, 'a'}));
    EXPECT_EQ(read(), (std::pair<bool, int>{false, 0}));
    EXPECT_EQ(read(), (std::pair<bool, int>{false, 0x48}));
    EXPECT_TRUE(read().first);  // nothing waiting: zero flag set
}

TEST_F(Interrupts, BellSoundsTheBeep) {
    Registers r;
    r.ax = 0x0600;
    r.dx = 0x0007;
    softwareInterrupt(0x21, r);
    EXPECT_EQ(host.beeps(), 1);
}

TEST_F(Interrupts, MouseVectorAndDriverFunctions) {
    // A vector takes four bytes, so 0x33 sits at 0xCC with its segment word at 0xCE. The byte 0xCF
    // is IRET, the sign of a handler that does nothing.
    EXPECT_EQ(peekWord(0, 0xCE), kMouseDriverSegment);
    EXPECT_NE(peekByte(kMouseDriverSegment, kMouseDriverOffset), 0xCF);
    Registers reset;
    softwareInterrupt(0x33, reset);
    EXPECT_EQ(reset.ax, 0xFFFF);
    Registers move;
    move.ax = 4;
    move.cx = 100;
    move.dx = 200;
    softwareInterrupt(0x33, move);
    Registers read;
    read.ax = 3;
    softwareInterrupt(0x33, read);
    EXPECT_EQ(read.cx, 100);
    EXPECT_EQ(read.dx, 200);
    EXPECT_EQ(read.bx, 0);
}

TEST_F(Interrupts, WithoutAMouseTheVectorIsEmptyAndNothingAnswers) {
    resetPlatform(host, false);
    EXPECT_EQ(peekWord(0, 0xCC), 0);
    EXPECT_EQ(peekWord(0, 0xCE), 0);
    Registers reset;
    softwareInterrupt(0x33, reset);
    EXPECT_EQ(reset.ax, 0);
}

TEST_F(Interrupts, SecondFormPassesTheSegments) {
    const uint16_t offset = reserveData(16);
    pokeString(kDataSegment, offset, "*.CTV");
    EXPECT_EQ(peekString(kDataSegment, offset, 16), "*.CTV");
    // 0xFFFF * 16 + 0x10 is 0x100000, one past the last address.
    EXPECT_EQ(linearAddress(0xFFFF, 0x0010), 0u);  // wraps at 1 MiB
}

}  // namespace
