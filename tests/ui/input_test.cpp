// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and mouse input: AINKEY, MMOUSE and the combined poll, driven
// through the emulated DOS console and mouse driver.
#include "ui/input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_services.h"
#include "platform/host.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/real_mode_memory.h"
#include "ui/ainkey.h"
#include "ui/keys.h"
#include "ui/mmouse.h"

namespace {

// A host whose clock stands where the test puts it.
class ClockHost : public Host {
public:
    double now = 0.0;
    double nowSeconds() override { return now; }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        installHost(&clock);
        resetMemory(true);
        setMouseInstalled(true);
        resetMouseDriver();
        clearKeyboardBuffer();
        resetDosConsole();
        resetMouseState();
    }
    void TearDown() override {
        clearKeyboardBuffer();
        setMouseInstalled(true);
        installHost(nullptr);
    }
    ClockHost clock;
    // The first poll with nothing waiting resets and centres the mouse.
    void startMouse() { ASSERT_EQ(pollInput(), ""); }
};

TEST_F(InputTest, KeysArriveAsOneOrTwoByteStrings) {
    pushKey('a', 0x1E);
    pushKey(0, 0x48);
    pushKey('\r', 0x1C);
    EXPECT_EQ(pollKey(), "a");
    EXPECT_EQ(pollKey(), kKeyUp);
    EXPECT_EQ(pollKey(), kKeyEnter);
    EXPECT_EQ(pollKey(), "");
}

TEST_F(InputTest, WithoutADriverVectorOnlyKeysArriveAndTheDriverIsLeftAlone) {
    struct Case {
        const char* name;
        uint16_t segment;
        uint16_t offset;
    };
    for (const Case& c : {Case{"empty vector", 0x0000, 0x0000}, Case{"vector at an IRET", 0x9000, 0x0040}}) {
        SCOPED_TRACE(c.name);
        resetMouseState();
        resetMouseDriver();
        pokeByte(0x9000, 0x0040, 0xCF);
        pokeWord(0x0000, 0x00CC, c.offset);
        pokeWord(0x0000, 0x00CE, c.segment);

        moveMouseBy(0, -40);
        setMouseButtons(kMouseButtonLeft);
        EXPECT_EQ(pollInput(), "");
        EXPECT_TRUE(mouseChecked);
        EXPECT_FALSE(mousePresent);
        pushKey('x', 0x2D);
        EXPECT_EQ(pollInput(), "x");
        EXPECT_EQ(pollInput(), "");
        // A driver call would have centred the pointer; it stays where it was.
        EXPECT_EQ(mousePointerY(), 200);
        setMouseButtons(0);
    }
}

TEST_F(InputTest, AMovementNeedsFivePixelsFromTheCentre) {
    struct Case {
        int dx;
        int dy;
        std::string key;
    };
    const Case cases[] = {
        {0, -4, ""},          {0, -5, kKeyUp},      {0, 4, ""},          {0, 5, kKeyDown},
        {-4, 0, ""},          {-5, 0, kKeyLeft},    {4, 0, ""},          {5, 0, kKeyRight},
        {-20, -20, kKeyLeft}, {20, -20, kKeyRight}, {-30, 30, kKeyLeft}, {4, -4, ""},
    };
    startMouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.dx << ", " << c.dy);
        resetMouseDriver();
        moveMouseBy(c.dx, c.dy);
        EXPECT_EQ(pollInput(), c.key);
        const bool recentred = mousePointerX() == 320 && mousePointerY() == 240;
        EXPECT_EQ(recentred, !c.key.empty());
    }
}

TEST_F(InputTest, SmallMovementsAddUpUntilOnePollSeesFivePixels) {
    startMouse();
    moveMouseBy(0, 3);
    EXPECT_EQ(pollInput(), "");
    moveMouseBy(0, 1);
    EXPECT_EQ(pollInput(), "");
    moveMouseBy(0, 1);
    EXPECT_EQ(pollInput(), kKeyDown);
    EXPECT_EQ(mousePointerY(), 240);
    EXPECT_EQ(pollInput(), "");
}

// A scaled window moves the pointer in fractions of a picture pixel: they are
// kept, both ways, until they make whole ones, and a reset forgets them.
TEST_F(InputTest, FractionsOfAPixelAreKeptUntilTheyMakeAWholeOne) {
    startMouse();
    EXPECT_FALSE(moveMouseByFraction(0.0, 0.5));
    EXPECT_EQ(mousePointerY(), 240);
    EXPECT_TRUE(moveMouseByFraction(0.0, 0.75));
    EXPECT_EQ(mousePointerY(), 241);
    EXPECT_FALSE(moveMouseByFraction(-0.5, -0.25));  // y back to exactly 241.0, x at -0.5
    EXPECT_TRUE(moveMouseByFraction(-0.5, 0.0));
    EXPECT_EQ(mousePointerX(), 319);
    EXPECT_EQ(mousePointerY(), 241);
    moveMouseByFraction(0.0, 0.5);
    resetMouseDriver();
    EXPECT_FALSE(moveMouseByFraction(0.0, 0.5));
    EXPECT_EQ(mousePointerY(), 240);
}

TEST_F(InputTest, ButtonsAreEnterAndEscAndOutrankAMovement) {
    struct Case {
        int buttons;
        std::string key;
    };
    const Case cases[] = {{kMouseButtonLeft, kKeyEnter},
                          {kMouseButtonRight, kKeyEsc},
                          {kMouseButtonLeft | kMouseButtonRight, kKeyEsc},
                          {kMouseButtonMiddle, ""}};
    startMouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        moveMouseBy(0, -10);
        setMouseButtons(c.buttons);
        EXPECT_EQ(pollInput(), c.key.empty() ? kKeyUp : c.key);
        // Held on, the button gives nothing more: the movement comes through.
        moveMouseBy(0, -10);
        EXPECT_EQ(pollInput(), kKeyUp);
        setMouseButtons(0);
        resetMouseDriver();
    }
}

// A button held is read as a key held down: its key once, then again only
// after the typematic delay (half a second), then 10.9 times a second,
// timed on the timer's ticks of 1/18.2 s. A waiting key comes first.
TEST_F(InputTest, AHeldButtonGivesOneKeyThenRepeatsAfterTheTypematicDelay) {
    startMouse();
    for (const int button : {kMouseButtonLeft, kMouseButtonRight}) {
        const std::string key = button == kMouseButtonLeft ? kKeyEnter : kKeyEsc;
        SCOPED_TRACE(key);
        const double press = 1820.5 / 18.2;  // halfway through tick 1820
        clock.now = press;
        setMouseButtons(button);
        pushKey('q', 0x10);
        EXPECT_EQ(pollInput(), "q");
        EXPECT_EQ(pollInput(), key);
        // Held over many polls up to 9 ticks (0.49 s): nothing more.
        for (const double held : {0.0, 0.1, 0.25, 0.4, 0.49}) {
            clock.now = press + held;
            EXPECT_EQ(pollInput(), "") << held;
        }
        // The first repeat at 9.1 ticks after the press: tick 1830.
        clock.now = press + 10 / 18.2;
        EXPECT_EQ(pollInput(), key);
        EXPECT_EQ(pollInput(), "");
        // Then one every 1.67 ticks: at 1830.77 (seen at tick 1831) and 1832.4 (1833).
        clock.now = press + 11 / 18.2;
        EXPECT_EQ(pollInput(), key);
        clock.now = press + 12 / 18.2;
        EXPECT_EQ(pollInput(), "");
        clock.now = press + 13 / 18.2;
        EXPECT_EQ(pollInput(), key);
        setMouseButtons(0);
        EXPECT_EQ(pollInput(), "");
        clock.now = 200.0;
        EXPECT_EQ(pollInput(), "");
    }
}

// A press and release between two polls is one click; two are two, one
// poll after the other.
TEST_F(InputTest, EveryClickBetweenTwoPollsIsOneKey) {
    struct Case {
        int button;
        std::string key;
    };
    startMouse();
    for (const Case& c : {Case{kMouseButtonLeft, kKeyEnter}, Case{kMouseButtonRight, kKeyEsc}}) {
        SCOPED_TRACE(c.button);
        mouseButtonDown(c.button);
        mouseButtonUp(c.button);  // both between two polls
        EXPECT_EQ(mouseButtons(), c.button);
        EXPECT_EQ(pollInput(), c.key);
        EXPECT_EQ(pollInput(), "");  // one press, not a held button
    }
    for (int i = 0; i < 2; ++i) {
        mouseButtonDown(kMouseButtonLeft);
        mouseButtonUp(kMouseButtonLeft);
    }
    EXPECT_EQ(pollInput(), kKeyEnter);
    EXPECT_EQ(pollInput(), kKeyEnter);
    EXPECT_EQ(pollInput(), "");
    // A press while the button is still held from one before is none.
    mouseButtonDown(kMouseButtonLeft);
    EXPECT_EQ(pollInput(), kKeyEnter);
    mouseButtonDown(kMouseButtonLeft);
    EXPECT_EQ(pollInput(), "");
    mouseButtonUp(kMouseButtonLeft);
    EXPECT_EQ(pollInput(), "");
}

// The flush drops typed keys and a click; a button held on from it gives
// nothing afterwards, so the screen that follows waits for a new click.
TEST_F(InputTest, FlushKeysDropsTypedKeysAndTheClick) {
    startMouse();
    pushText("abc");
    pushKey(0, 0x50);
    pressMouseButtons(kMouseButtonLeft, 5);
    flushKeys();
    EXPECT_EQ(keysWaiting(), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pollInput(), "");
    }
    EXPECT_EQ(mouseButtons(), 0);
    mouseButtonDown(kMouseButtonRight);
    EXPECT_EQ(pollInput(), kKeyEsc);
}

TEST_F(InputTest, TheResetIsTheDriverCheck) {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    mouseCall(ax, bx, cx, dx);
    EXPECT_EQ(ax, 0xFFFF);
    EXPECT_TRUE(mouseChecked);
    EXPECT_TRUE(mousePresent);

    moveMouseBy(7, -3);
    setMouseButtons(kMouseButtonRight | kMouseButtonMiddle);
    int16_t y = 0;
    int16_t x = 0;
    bool left = true;
    bool right = false;
    bool middle = false;
    mouseRead(y, x, left, right, middle);
    EXPECT_EQ(x, 327);
    EXPECT_EQ(y, 237);
    EXPECT_FALSE(left);
    EXPECT_TRUE(right);
    EXPECT_TRUE(middle);
    setMouseButtons(0);
}

TEST(UpperCaseKey, OnlyLowerCaseLettersChange) {
    EXPECT_EQ(upperCaseKey("a"), "A");
    EXPECT_EQ(upperCaseKey("z"), "Z");
    EXPECT_EQ(upperCaseKey("N"), "N");
    EXPECT_EQ(upperCaseKey(":"), ":");
    EXPECT_EQ(upperCaseKey(std::string{'\0', 'a'}), std::string({'\0', 'a'}));
    EXPECT_EQ(upperCaseKey(""), "");
}

}  // namespace
