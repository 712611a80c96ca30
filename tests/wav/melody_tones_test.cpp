// SPDX-License-Identifier: GPL-3.0-or-later
// The tones of a melody played from its first note, as the editor's rules
// give them: each note's frequency for its length less one tick and a tick
// of silence after it when it lasts two ticks or more, all of it back to
// back from time 0, at the header's tempo.

#include "wav/melody_tones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/score_notes.h"

namespace {

constexpr double kTick = 1.0 / 18.2;
constexpr double kSecondsTolerance = 1e-6;  // the speaker takes lengths as single precision

Note header(int tempo) {
    return Note{0, static_cast<int16_t>(tempo), 0, 0, 0, 1};
}
struct Expected {
    int frequencyHz;
    double lengthSeconds;
};

struct Case {
    std::string name;
    std::vector<Note> elements;
    std::vector<Expected> tones;  // back to back from 0
};

TEST(MelodyTonesTest, PlaysEachNoteByTheEditorsRules) {
    const double quarter90 = 1092.0000457763672 / 90;  // ticks
    const std::vector<Case> cases = {
        {"a quarter at 90, then its tick of silence",
         {header(90), note(20, 4)},
         {{440, (quarter90 - 1) * kTick}, {0, kTick}}},
        {"a rest takes the same steps", {header(90), rest(4)}, {{0, (quarter90 - 1) * kTick}, {0, kTick}}},
        {"a 64th at 250 has no gap",
         {header(250), note(15, 8), note(36, 8, 0, 1)},
         {{262, 8 / (250.0 * 128) * 1092.0000457763672 * kTick},
          {2217, 8 / (250.0 * 128) * 1092.0000457763672 * kTick}}},
        {"dots add a half and a quarter",
         {header(120), note(1, 4, 1, 4), note(15, 9, 2)},
         {{58, (192 / (120.0 * 128) * 1092.0000457763672 - 1) * kTick},
          {0, kTick},
          {262, 7 / (120.0 * 128) * 1092.0000457763672 * kTick}}},
        {"a whole note at the slowest tempo",
         {header(30), note(15, 2)},
         {{262, (512 / (30.0 * 128) * 1092.0000457763672 - 1) * kTick}, {0, kTick}}},
        {"an empty melody plays nothing", {header(90)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MelodyTone> tones = melodyTones(c.elements);
        ASSERT_EQ(tones.size(), c.tones.size());
        double at = 0.0;
        for (size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].frequencyHz, c.tones[i].frequencyHz) << "tone " << i;
            EXPECT_NEAR(tones[i].startSeconds, at, kSecondsTolerance) << "tone " << i;
            at += c.tones[i].lengthSeconds;
            EXPECT_NEAR(tones[i].endSeconds, at, kSecondsTolerance) << "tone " << i;
        }
    }
}

TEST(MelodyTonesTest, AnUnknownValueCutsOffWhatStillSounds) {
    // The short note still sounds when the value-0 note asks for nothing:
    // it is cut where it began, and leaves no tone at all.
    const std::vector<MelodyTone> tones = melodyTones(std::vector<Note>{header(250), note(15, 9), note(17, 0)});
    EXPECT_TRUE(tones.empty());
    // After a long note only its trailing silence is cut.
    const std::vector<MelodyTone> longer = melodyTones(std::vector<Note>{header(90), note(15, 4), note(17, 0)});
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_EQ(longer[0].frequencyHz, 262);
}

TEST(MelodyTonesTest, EachMelodyStartsAfresh) {
    // A melody played before leaves nothing behind: the second starts at 0.
    melodyTones(std::vector<Note>{header(30), note(15, 1)});
    const std::vector<MelodyTone> tones = melodyTones(std::vector<Note>{header(90), note(20, 4)});
    ASSERT_FALSE(tones.empty());
    EXPECT_DOUBLE_EQ(tones[0].startSeconds, 0.0);
}

}  // namespace
