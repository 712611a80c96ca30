// SPDX-License-Identifier: GPL-3.0-or-later
// A driver that is loaded but finds no mouse: its reset answers 0, and the
// driver is never called again.

#include <gtest/gtest.h>

#include "platform/dos_services.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/real_mode_memory.h"
#include "ui/input.h"
#include "ui/mmouse.h"

namespace {

TEST(MouseNotFound, ResetAnsweringZeroLeavesOnlyTheKeyboard) {
    resetMemory(true);
    setMouseInstalled(true);
    setMouseHardwareFound(false);
    resetMouseDriver();
    clearKeyboardBuffer();
    resetDosConsole();
    resetMouseState();

    EXPECT_EQ(pollInput(), "");  // the reset: no mouse
    EXPECT_TRUE(mouseChecked);
    EXPECT_FALSE(mousePresent);
    // Later polls never reach the driver: a motion is not turned into an
    // arrow (which would centre the pointer again) and a held button is
    // not seen.
    moveMouseBy(0, -40);
    setMouseButtons(kMouseButtonLeft);
    EXPECT_EQ(pollInput(), "");
    EXPECT_EQ(mousePointerY(), 200);
    pushKey('x', 0x2D);
    EXPECT_EQ(pollInput(), "x");

    setMouseButtons(0);
    setMouseHardwareFound(true);
}

}  // namespace
