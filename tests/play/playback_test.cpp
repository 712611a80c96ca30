// SPDX-License-Identifier: GPL-3.0-or-later
// Pitch, length and playing, checked on the headless host's tone log.
#include "play/playback.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "platform/keyboard_buffer.h"
#include "platform/speaker.h"
#include "support/editor_harness.h"
#include "ui/mmouse.h"

namespace {

// Checks how a note becomes a length, a frequency and a row of logged tones. noteTicks and
// noteFrequency are compared directly, while playNote and playFrom work on the shared score and
// speaker and are judged by the host's tone log. Key presses must be scripted with host.at before
// playFrom is called, since it returns only when playing is over. Expected lengths are in ticks of
// 1/18.2 second.
constexpr double kTick = 1.0 / 18.2;
constexpr double kTolerance = 1e-5;

Note note(int16_t step, int16_t value, int16_t dots = 0, int16_t accidental = 0, int16_t rest = 0) {
    return Note{step, value, dots, accidental, rest, 0};
}

struct Tone {
    int frequencyHz;
    double ticks;
};

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        startEditorOnly(host);
        resetMouseState();
    }
    // The host is a member and dies with the fixture, so it is uninstalled first; the platform
    // must not keep using it.
    void TearDown() override { installHost(nullptr); }
    void expectTones(const std::vector<Tone>& expected) {
        const auto& tones = host.tones();
        // Has to stop on a mismatch, as the loop indexes both lists by the same i.
        ASSERT_EQ(tones.size(), expected.size());
        for (size_t i = 0; i < tones.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tones[i].frequencyHz, expected[i].frequencyHz);
            EXPECT_NEAR(tones[i].lengthSeconds, expected[i].ticks * kTick, kTolerance);
            EXPECT_FALSE(tones[i].cut);
            if (i > 0) {  // one behind the other, no gaps
                EXPECT_NEAR(tones[i].startSeconds, tones[i - 1].startSeconds + tones[i - 1].lengthSeconds, 1e-9);
            }
        }
    }
    void setMelody(const std::vector<Note>& notes) {
        for (size_t i = 0; i < notes.size(); ++i) {
            // Melody notes start at slot 1, so the last one sits at index noteCount.
            score.notes[i + 1] = notes[i];
        }
        score.noteCount = static_cast<int16_t>(notes.size());
    }
    HeadlessHost host;
};

TEST(NoteTicks, LengthFromValueDotsAndTempo) {
    struct Case {
        Note note;
        int tempo;
        double ticks;
    };
    // Ticks in a minute divided by the tempo: 60 * 18.2 / 90 is about 12.133. The odd tail comes
    // from 18.2 held as a float.
    const double beatAt90 = 1092.0000457763672 / 90;
    // Value v lasts 2^(4 - v) beats, so 4 is one beat and 8 a sixteenth of one. One dot gives 1.5
    // times, two give 1.75, three count as none. Values outside 1 to 9 and tempos of 0 or less
    // give length 0; a rest is as long as its note.
    const Case cases[] = {
        {note(20, 4), 90, beatAt90},
        {note(20, 2), 90, 4 * beatAt90},
        {note(20, 1), 90, 8 * beatAt90},
        {note(20, 4, 1), 90, 1.5 * beatAt90},
        {note(20, 4, 2), 90, 1.75 * beatAt90},
        {note(20, 9, 1), 90, 6.0 / 128 * beatAt90},
        {note(20, 9, 2), 90, 7.0 / 128 * beatAt90},
        {note(20, 4, 3), 90, beatAt90},
        {note(20, 8), 250, 8.0 / 128 * 1092.0000457763672 / 250},
        {note(20, 4, 0, 0, -1), 90, beatAt90},
        {note(20, 0), 90, 0},
        {note(20, 10), 90, 0},
        {note(20, -1), 90, 0},
        {note(20, 4), 0, 0},
        {note(20, 4), -30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.note.value << " dots " << c.note.dots << " tempo " << c.tempo);
        EXPECT_NEAR(noteTicks(c.note, c.tempo), c.ticks, 1e-9);
    }
    EXPECT_NEAR(noteTicks(note(20, 4), 90), 12.1333, 1e-4);
    EXPECT_NEAR(noteTicks(note(20, 8), 250), 0.273, 1e-4);
}

TEST_F(PlaybackTest, FrequencyFromTheTableOrSilence) {
    struct Case {
        Note note;
        int16_t hertz;
    };
    // Steps 1 to 57 sound and those outside are silent. Accidental 2 leaves step 15 at 262 Hz; 4
    // takes it two semitones down to 233.
    const Case cases[] = {
        {note(20, 4), 440},        {note(15, 4), 262},       {note(15, 4, 0, 2), 262}, {note(1, 4, 0, 4), 58},
        {note(36, 4, 0, 1), 2217}, {note(15, 4, 0, 4), 233}, {note(57, 4), 16863},     {note(20, 4, 0, 0, -1), 0},
        {note(0, 4), 0},           {note(58, 4), 0},         {note(300, 4), 0},        {note(-20, 4), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.note.step << " accidental " << c.note.accidental);
        EXPECT_EQ(noteFrequency(c.note), c.hertz);
    }
}

TEST_F(PlaybackTest, NotesOfTwoTicksOrMoreEndWithOneTickOfSilence) {
    struct Case {
        const char* name;
        Note note;
        int16_t tempo;
        std::vector<Tone> tones;
    };
    // The last two cases straddle the limit: 546/273 is a hair over 2 ticks and splits into 1 + 1,
    // while 546/274 is about 1.993 and stays whole.
    const Case cases[] = {
        {"quarter at 90", note(20, 4), 90, {{440, 11.13333}, {0, 1}}},
        {"rest at 90", note(20, 4, 0, 0, -1), 90, {{0, 11.13333}, {0, 1}}},
        {"dotted quarter at 90", note(15, 4, 1), 90, {{262, 17.2}, {0, 1}}},
        {"sixty-fourth at 250", note(20, 8), 250, {{440, 0.2730}}},
        {"eighth just over two ticks", note(20, 5), 273, {{440, 1.0}, {0, 1}}},
        {"eighth just under two ticks", note(20, 5), 274, {{440, 546.0000228881836 / 274}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearTones();
        resetSpeaker();
        score.tempo = c.tempo;
        playNote(c.note);
        expectTones(c.tones);
    }
}

TEST_F(PlaybackTest, TheEmptySlotSoundsNothingAndCutsOffWhatSounds) {
    playNote(note(20, 4));
    ASSERT_EQ(host.tones().size(), 2u);
    // An all-zero note has value 0 and so length 0. That adds no log entry but cuts what is
    // sounding, here the silence that ends the quarter.
    playNote(Note{});
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_TRUE(host.tones().back().cut);
    EXPECT_LE(speakerBusyUntil(), host.nowSeconds());
}

TEST_F(PlaybackTest, PlayFromPlaysToTheLastNote) {
    setMelody({note(15, 4), note(20, 8), note(17, 4, 0, 0, -1)});
    // The sixty-fourth lasts 12.133 / 16, about 0.76 tick, so no silence is split off before the
    // rest.
    playFrom(2);
    expectTones({{440, 1092.0000457763672 / 90 / 16}, {0, 11.13333}, {0, 1}});

    host.clearTones();
    playFrom(4);  // the empty slot after the last note
    playFrom(9);
    EXPECT_TRUE(host.tones().empty());

    setMelody({});
    playFrom(1);
    EXPECT_TRUE(host.tones().empty());
}

TEST_F(PlaybackTest, EscStopsAfterTheCurrentNoteOtherKeysAreSwallowed) {
    setMelody({note(15, 4), note(17, 4), note(19, 4)});
    // The quarter lasts about 0.67 s, so less than a second is left when Esc arrives. It therefore
    // ends uncut, with its silence, and only the following notes are dropped.
    host.at(0.1).key(0x1B);
    playFrom(1);
    expectTones({{262, 11.13333}, {0, 1}});

    host.clearTones();
    host.at(host.nowSeconds() + 0.1).key('x');
    host.at(host.nowSeconds() + 0.9).key(' ');
    playFrom(1);
    // Three notes with two tones each: neither key stopped the melody.
    EXPECT_EQ(host.tones().size(), 6u);
    EXPECT_EQ(keysWaiting(), 0);
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(PlaybackTest, EscEndsAMinuteLongNoteAtOnceAndStopsTheMelody) {
    score.tempo = 1;  // accepted from a file: a quarter note lasts a minute
    setMelody({note(15, 4), note(17, 4)});
    host.at(2.0).key(0x1B);
    playFrom(1);
    // One Esc does both jobs: it cuts the wait for the long note and is still there to stop the
    // melody before step 17.
    ASSERT_EQ(host.tones().size(), 2u);  // the cut note and its silence
    EXPECT_EQ(host.tones()[0].frequencyHz, 262);
    EXPECT_TRUE(host.tones()[0].cut);
    EXPECT_NEAR(host.tones()[0].lengthSeconds, 2.0, 0.03);
    EXPECT_EQ(host.tones()[1].frequencyHz, 0);
    EXPECT_LT(host.nowSeconds(), 3.0);
}

}  // namespace
