// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/encode_note.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "convert/midi_bytes.h"
#include "convert/midi_key.h"
#include "convert/midi_ticks.h"

namespace {

// Checks a note's length in ticks, its MIDI key and the event bytes made from them. encodeNote
// takes the silence owed by reference, writes it before note-on and leaves the new gap there, so
// the order of calls matters and tests reset pending to start afresh. A fractional delta goes to
// the odd whole number beside it: 180.75 becomes 181 and 11.25 becomes 11.
Note note(int16_t step, int16_t value, int16_t dots = 0, int16_t accidental = 0) {
    return Note{step, value, dots, accidental, 0, 0};
}
Note rest(int16_t value, int16_t dots = 0) {
    return Note{0, value, dots, 0, -1, 0};
}

// Value 1 is 1536 ticks and each next value up to 9 is half as long. One dot gives 1.5 times the
// length and two give 1.75, while three change nothing; the values tried outside 1..9 give 0.
TEST(MidiTicks, ValuesAndDots) {
    const struct {
        int16_t value;
        int16_t dots;
        double ticks;
    } cases[] = {{1, 0, 1536}, {2, 0, 768}, {3, 0, 384}, {4, 0, 192}, {5, 0, 96},  {6, 0, 48},
                 {7, 0, 24},   {8, 0, 12},  {9, 0, 6},   {4, 1, 288}, {4, 2, 336}, {9, 2, 10.5},
                 {1, 2, 2688}, {0, 0, 0},   {10, 1, 0},  {-1, 0, 0},  {4, 3, 192}};
    for (const auto& c : cases)
        EXPECT_EQ(midiTicks(note(15, c.value, c.dots)), c.ticks) << c.value << "/" << c.dots;
}

// Seven steps make an octave of 12 keys: step 54 lies 53 steps above key 36, seven octaves and
// four steps, so 36 + 84 + 7 = 127. Accidentals 1, 3 and 4 shift the key by 1, -1 and -2.
TEST(MidiKey, PitchIndexPlus24) {
    const struct {
        int16_t step;
        int16_t accidental;
        int key;
    } cases[] = {{15, 0, 60}, {20, 0, 69}, {1, 0, 36},   {36, 0, 96},  {15, 1, 61},
                 {15, 4, 58}, {15, 3, 59}, {15, 2, 60},  {15, 9, 60},  {1, 4, 34},
                 {36, 1, 97}, {0, 0, 24},  {54, 0, 127}, {54, 1, 128},  // a damaged step beyond the MIDI range
                 {-6, 0, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(midiKey(note(c.step, 4, 0, c.accidental)), c.key) << c.step;
    EXPECT_EQ(midiKey(Note{20, 4, 0, 1, -1, 0}), 24);  // a rest has index 0
}

TEST(EncodeNote, TheGapComesOffLongNotesAndGoesBeforeTheNextEvent) {
    double pending = 0;
    EXPECT_EQ(asHex(encodeNote(note(15, 4), 120, pending)), "00 90 3C 40 81 31 80 3C 40");
    EXPECT_EQ(pending, 15);

    pending = 0;
    EXPECT_EQ(asHex(encodeNote(note(15, 4), 90, pending)), "00 90 3C 40 81 35 80 3C 40");
    EXPECT_EQ(pending, 11.25);
    EXPECT_EQ(encodeNote(rest(4), 90, pending), "");
    EXPECT_EQ(pending, 203.25);
    EXPECT_EQ(asHex(encodeNote(note(15, 4), 90, pending)), "81 4B 90 3C 40 81 35 80 3C 40");
    // Two equal notes: the first is off before the second is on.
    EXPECT_EQ(asHex(encodeNote(note(15, 4), 90, pending)), "0B 90 3C 40 81 35 80 3C 40");
}

TEST(EncodeNote, ShortNotesKeepTheirWholeLength) {
    double pending = 0;
    EXPECT_EQ(asHex(encodeNote(note(15, 9), 90, pending)), "00 90 3C 40 06 80 3C 40");  // a 128th
    EXPECT_EQ(pending, 0);
    // 33.75 ticks at tempo 90: a sixteenth (48) is shortened, a thirty-second (24) is not.
    EXPECT_EQ(asHex(encodeNote(note(15, 7), 90, pending)), "00 90 3C 40 18 80 3C 40");
    // 48 - 11.25 = 36.75 ticks remain, above the limit of 90 / 4 = 22.5, and are written as 37 (25
    // in hexadecimal).
    EXPECT_EQ(asHex(encodeNote(note(15, 6), 90, pending)), "00 90 3C 40 25 80 3C 40");
    EXPECT_EQ(pending, 11.25);
    pending = 0;
    EXPECT_EQ(asHex(encodeNote(note(15, 0), 90, pending)), "00 90 3C 40 00 80 3C 40");  // an unknown value
}

// 2^60 ticks would be 2^63 eighths, one more than an int64_t holds; 0.1 and 11.3 fall between
// eighths.
TEST(EncodeNote, TicksOwedMustBeWholeEighths) {
    for (double owed : {0.1, 11.3, -0.125, std::numeric_limits<double>::quiet_NaN(), 0x1p60}) {
        double pending = owed;
        EXPECT_THROW(encodeNote(note(15, 4), 90, pending), std::invalid_argument) << owed;
    }
    double pending = 0.125;  // the finest a gap can leave, at an odd tempo; 180.625 is written as 181
    EXPECT_EQ(asHex(encodeNote(note(15, 4), 91, pending)), "01 90 3C 40 81 35 80 3C 40");
    EXPECT_EQ(pending, 11.375);
}

}  // namespace
