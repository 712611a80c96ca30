// SPDX-License-Identifier: GPL-3.0-or-later
// Any 16-bit value in any field, and any tempo from a file, plays without a
// crash: lengths stay finite and non-negative, pitches come from the table
// or are silence.

#include <gtest/gtest.h>

#include <cmath>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "play/playback.h"
#include "support/editor_harness.h"

namespace {

TEST(PlaybackDamagedValues, EveryFieldAtItsExtremes) {
    HeadlessHost host;
    startEditorOnly(host);
    const int16_t extremes[] = {0, 1, 36, 57, 58, 32767, -32768, -1};
    const int tempos[] = {90, 0, -1, 1, 32767, -32768};
    int played = 0;
    for (int field = 0; field < 6; ++field) {
        for (int16_t value : extremes) {
            Note note{15, 4, 0, 0, 0, 0};
            int16_t* fields[] = {&note.step, &note.value, &note.dots, &note.accidental, &note.rest, &note.reserved};
            *fields[field] = value;
            for (int tempo : tempos) {
                SCOPED_TRACE(::testing::Message() << "field " << field << " value " << value << " tempo " << tempo);
                const double ticks = noteTicks(note, tempo);
                ASSERT_TRUE(std::isfinite(ticks));
                ASSERT_GE(ticks, 0.0);
                const int hertz = noteFrequency(note);
                ASSERT_TRUE(hertz == 0 ||
                            std::find(FrequencyTable.begin(), FrequencyTable.end(), hertz) != FrequencyTable.end());
                score.tempo = static_cast<int16_t>(tempo);
                host.clearTones();
                playNote(note);
                ++played;
                for (const ToneRecord& tone : host.tones()) {
                    ASSERT_TRUE(std::isfinite(tone.lengthSeconds));
                    ASSERT_GE(tone.lengthSeconds, 0.0);
                    ASSERT_GE(tone.frequencyHz, 0);
                }
            }
        }
    }
    EXPECT_EQ(played, 6 * 8 * 6);
    // A whole melody of damaged notes plays to its end as well.
    score.tempo = 0;
    score.noteCount = 3;
    score.notes[1] = Note{-32768, 32767, -1, 32767, 0, -1};
    score.notes[2] = Note{32767, 9, 2, -32768, 0, 0};
    score.notes[3] = Note{58, 1, 32767, 4, 0, 0};
    host.clearTones();
    playFrom(1);
    EXPECT_TRUE(host.tones().empty());  // no length at tempo 0: nothing sounds
    score.tempo = 90;
    playFrom(1);
    // The note without a length cuts off; the short one sounds alone (its
    // step lies beyond the table: silence); the breve, a double flat down to
    // the table's last entry, takes its gap.
    ASSERT_EQ(host.tones().size(), 3u);
    EXPECT_EQ(host.tones()[0].frequencyHz, 0);
    EXPECT_EQ(host.tones()[1].frequencyHz, 16863);
    EXPECT_EQ(host.tones()[2].frequencyHz, 0);
}

}  // namespace
