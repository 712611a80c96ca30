// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's promise: one tone after another, gapless, length 0 cuts off.

#include "platform/speaker.h"

#include <gtest/gtest.h>

#include "platform/end_requests.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "support/editor_harness.h"

namespace {

class Speaker : public ::testing::Test {
protected:
    void SetUp() override { resetPlatform(host); }
    HeadlessHost host;
};

TEST_F(Speaker, ACallReturnsAtOnceAndTheNextWaitsForIt) {
    const double t0 = host.nowSeconds();
    speakerTone(440, 18.2f);
    EXPECT_DOUBLE_EQ(host.nowSeconds(), t0);  // did not wait
    speakerTone(0, 9.1f);
    EXPECT_NEAR(host.nowSeconds(), t0 + 1.0, 1e-6);  // waited for the first
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_EQ(host.tones()[0].frequencyHz, 440);
    EXPECT_NEAR(host.tones()[0].lengthSeconds, 1.0, 1e-6);
    // The second starts exactly where the first ends.
    EXPECT_EQ(host.tones()[1].startSeconds, host.tones()[0].startSeconds + host.tones()[0].lengthSeconds);
}

TEST_F(Speaker, TonesBelowOneTickAreHonoured) {
    speakerTone(880, 0.273f);
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_NEAR(host.tones()[0].lengthSeconds, 0.273 / 18.2, 1e-6);
}

TEST_F(Speaker, LengthZeroCutsOffWhatSounds) {
    speakerTone(440, 20.0f);
    speakerTone(0, 0.0f);
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_TRUE(host.tones()[0].cut);
    EXPECT_LT(host.tones()[0].lengthSeconds, 0.01);
    // Nothing is left to wait for.
    const double t = host.nowSeconds();
    speakerTone(330, 1.0f);
    EXPECT_DOUBLE_EQ(host.nowSeconds(), t);
}

TEST_F(Speaker, ALongMelodyDoesNotDrift) {
    for (int i = 0; i < 4000; ++i) {
        speakerTone(262 + i % 12, 11.1333f);
        speakerTone(0, 1.0f);
    }
    const auto& tones = host.tones();
    for (size_t i = 1; i < tones.size(); ++i) {
        ASSERT_EQ(tones[i].startSeconds, tones[i - 1].startSeconds + tones[i - 1].lengthSeconds) << i;
    }
}

TEST_F(Speaker, EscEndsAToneWithMoreThanASecondLeftAndStaysForTheProgram) {
    struct Case {
        const char* name;
        double lengthSeconds;
        double escAtSeconds;
        bool cut;
    };
    const Case cases[] = {
        {"a minute-long tone", 60.0, 2.0, true},
        {"1.5 seconds left", 3.0, 1.5, true},
        {"less than a second left", 3.0, 2.2, false},
        {"an ordinary note", 0.6, 0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlatform(host);
        host.clearTones();
        const double t0 = host.nowSeconds();
        host.at(t0 + c.escAtSeconds).key(0x1B);
        speakerTone(440, static_cast<float>(c.lengthSeconds * 18.2));
        speakerTone(0, 1.0f);
        ASSERT_EQ(host.tones().size(), 2u);
        const ToneRecord& tone = host.tones()[0];
        EXPECT_EQ(tone.cut, c.cut);
        if (c.cut) {
            // At once: within one look at the keyboard.
            EXPECT_NEAR(tone.lengthSeconds, c.escAtSeconds, 0.021);
        } else {
            EXPECT_NEAR(tone.lengthSeconds, c.lengthSeconds, 1e-6);
        }
        // The silence after it follows where the tone ended.
        EXPECT_NEAR(host.tones()[1].startSeconds, tone.startSeconds + tone.lengthSeconds, 1e-9);
        EXPECT_EQ(keysWaiting(), 1);  // the program still reads the Esc
        clearKeyboardBuffer();
    }
}

TEST_F(Speaker, TheRightButtonEndsALongToneAsEscDoes) {
    speakerTone(440, 182.0f);  // ten seconds
    pressMouseButtons(kMouseButtonRight, 1);
    speakerTone(0, 1.0f);
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_TRUE(host.tones()[0].cut);
    EXPECT_EQ(mouseButtons(), kMouseButtonRight);  // still there for the next read
}

TEST_F(Speaker, ARequestToEndBreaksOffTheWaitAndTheToneSoundsOn) {
    const double t0 = host.nowSeconds();
    speakerTone(440, 182.0f);  // ten seconds
    host.at(t0 + 3.0).closeWindow();
    speakerTone(330, 18.2f);
    EXPECT_LT(host.nowSeconds(), t0 + 3.1);  // back to the program long before the tone ends
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_FALSE(host.tones()[0].cut);
    EXPECT_NEAR(host.tones()[0].lengthSeconds, 10.0, 1e-6);
    // The next tone still follows without a gap.
    EXPECT_NEAR(host.tones()[1].startSeconds, t0 + 10.0, 1e-9);
    EXPECT_EQ(pendingEndRequest(), EndRequest::Close);
    resetEndRequests();
}

// A host that has not sounded the last few milliseconds yet.
class HostWithLead : public HeadlessHost {
public:
    double toneLeadSeconds() override { return 0.005; }
};

TEST(SpeakerLateRequest, JoinsOnWithinTheHostsLeadAndLeavesAGapBeyondIt) {
    HostWithLead host;
    resetPlatform(host);
    speakerTone(440, 1.82f);  // 0.1 s
    const double firstEnd = host.tones()[0].startSeconds + host.tones()[0].lengthSeconds;
    host.waitUntil(firstEnd + 0.004);  // the program was held up a little
    speakerTone(330, 1.82f);
    EXPECT_EQ(host.tones()[1].startSeconds, firstEnd);
    const double secondEnd = host.tones()[1].startSeconds + host.tones()[1].lengthSeconds;
    host.waitUntil(secondEnd + 0.05);  // held up for longer than the lead
    speakerTone(262, 1.82f);
    EXPECT_DOUBLE_EQ(host.tones()[2].startSeconds, secondEnd + 0.05);
}

}  // namespace
