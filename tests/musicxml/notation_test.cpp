// SPDX-License-Identifier: GPL-3.0-or-later
// The notation rules of the MusicXML writer: clefs, written pitches and
// accidentals, note types and dots, and the key and time signatures given on
// the command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "musicxml/clef_sign.h"
#include "musicxml/key_alter.h"
#include "musicxml/measure_layout.h"
#include "musicxml/note_length.h"
#include "musicxml/written_pitch.h"
#include "play/pitch_index.h"
#include "view/clef_table.h"

namespace {

// A plain quarter note, for tests where only the pitch matters. The casts are needed because
// braces do not allow narrowing from int to int16_t.
Note noteAt(int step, int accidental = 0) {
    return Note{static_cast<int16_t>(step), 4, 0, static_cast<int16_t>(accidental), 0, 0};
}

// The MIDI key of a written pitch by standard numbering (C4 is 60).
int midiKeyOf(const WrittenPitch& pitch) {
    // The blanks stand for the black keys, so a letter's place in the string is its distance from
    // C in semitones: D is 2, F is 5, B is 11.
    const std::string letters = "C D EF G A B";
    // E flat in octave 4 gives 12 * 5 + 4 - 1 = 63.
    return 12 * (pitch.octave + 1) + static_cast<int>(letters.find(pitch.letter)) + pitch.alter;
}

TEST(ClefSignTest, EachClefOfTheMenuHasItsSignLineAndOctave) {
    struct Case {
        int clef;
        ClefSign sign;
    };
    const std::vector<Case> cases = {
        {1, {'G', 2, 0}}, {2, {'G', 2, -1}}, {3, {'F', 4, 0}}, {4, {'F', 3, 0}},
        {5, {'C', 4, 0}}, {6, {'C', 3, 0}},  {7, {'C', 2, 0}}, {8, {'C', 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clef);
        const auto sign = clefSign(c.clef);
        // Stops the test on an empty result, which the lines below would otherwise dereference.
        ASSERT_TRUE(sign.has_value());
        EXPECT_EQ(sign->sign, c.sign.sign);
        EXPECT_EQ(sign->line, c.sign.line);
        EXPECT_EQ(sign->octaveChange, c.sign.octaveChange);
    }
    EXPECT_FALSE(clefSign(0).has_value());
    EXPECT_FALSE(clefSign(9).has_value());
    EXPECT_FALSE(clefSign(-1).has_value());
}

// The note the editor draws on the MusicXML clef's line is the clef's own
// pitch there (G4, F3 or C4, an octave lower for the tenor G clef): the
// written clef and the editor's staff agree.
TEST(ClefSignTest, TheNoteOnTheClefLineIsTheClefPitchOnTheEditorsStaff) {
    for (int clef = 1; clef <= kClefCount; ++clef) {
        SCOPED_TRACE(clef);
        const ClefSign sign = *clefSign(clef);
        // Staff lines 1 (bottom) .. 5 lie at positions 16, 14, .. 8; a note's
        // position is the clef base minus its step.
        const int position = 18 - 2 * sign.line;
        const int step = clefBase(clef) - position;
        const WrittenPitch pitch = writtenPitch(noteAt(step));
        EXPECT_EQ(pitch.letter, sign.sign);
        EXPECT_EQ(pitch.alter, 0);
        EXPECT_EQ(pitch.octave, (sign.sign == 'F' ? 3 : 4) + sign.octaveChange);
    }
}

TEST(WrittenPitchTest, StepsGiveLettersAndOctavesMiddleCIsC4) {
    struct Case {
        int step;
        WrittenPitch pitch;
    };
    // Seven steps make an octave, counted from C2 at step 1. Step 20 is 19 past it: two octaves
    // and five letters, which is A4. Step 56, B9, is the last one with a written pitch.
    const std::vector<Case> cases = {
        {1, {'C', 0, 2}},  {2, {'D', 0, 2}},  {7, {'B', 0, 2}},  {8, {'C', 0, 3}},  {15, {'C', 0, 4}},
        {19, {'G', 0, 4}}, {20, {'A', 0, 4}}, {35, {'B', 0, 6}}, {36, {'C', 0, 7}}, {56, {'B', 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(writtenPitch(noteAt(c.step)), c.pitch);
    }
}

TEST(WrittenPitchTest, TheFiveAccidentalsAlterAndShowAsEntered) {
    struct Case {
        int accidental;
        int alter;
        std::string shown;
    };
    // What sounds and what is shown are separate: codes 0 and 2 both leave the pitch alone, but
    // only 2 shows a sign.
    const std::vector<Case> cases = {
        {0, 0, ""},           {1, 1, "sharp"}, {2, 0, "natural"}, {3, -1, "flat"},
        {4, -2, "flat-flat"}, {5, 0, ""},  // a code the editor never writes alters nothing, as it sounds
        {-1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accidental);
        const Note note = noteAt(17, c.accidental);
        // The extra parentheses keep the macro from splitting the braces at their commas.
        EXPECT_EQ(writtenPitch(note), (WrittenPitch{'E', c.alter, 4}));
        EXPECT_EQ(std::string(enteredAccidental(note)), c.shown);
    }
}

// Every pitch the editor can enter sounds, as written, at the key ctv2mid
// plays for it.
TEST(WrittenPitchTest, EveryEditorPitchIsWrittenAtTheKeyTheConverterPlays) {
    for (int step = 1; step <= 36; ++step) {
        for (int accidental = 0; accidental <= 4; ++accidental) {
            SCOPED_TRACE(std::to_string(step) + "/" + std::to_string(accidental));
            const Note note = noteAt(step, accidental);
            // The two numberings lie 24 apart: C4, step 15, is key 60 and so must have index 36.
            // An alteration does not change the written octave, so B sharp 2 is 36 + 11 + 1 = 48,
            // the key of C3.
            EXPECT_EQ(midiKeyOf(writtenPitch(note)), pitchIndex(note) + 24);
        }
    }
}

TEST(WrittenPitchTest, AlterationsShowByTheirSign) {
    EXPECT_EQ(accidentalForAlter(1), "sharp");
    // Here 0 gives a natural sign, whereas enteredAccidental shows nothing for a note entered
    // without one.
    EXPECT_EQ(accidentalForAlter(0), "natural");
    EXPECT_EQ(accidentalForAlter(-1), "flat");
    EXPECT_EQ(accidentalForAlter(-2), "flat-flat");
}

TEST(NoteLengthTest, TheNineValuesWithTheirDotsHaveTheirTypeAndLength) {
    const std::vector<std::string> types = {"breve", "whole", "half", "quarter", "eighth",
                                            "16th",  "32nd",  "64th", "128th"};
    for (int value = 1; value <= 9; ++value) {
        // Lengths count 512th notes and halve with each value: 1024 for the breve, 128 for the
        // quarter, 4 for the 128th. That unit keeps two dots exact even on the shortest value: 4 *
        // 7 / 4 = 7.
        const int plain = 1024 >> (value - 1);
        const int lengths[3] = {plain, plain * 3 / 2, plain * 7 / 4};
        for (int dots = 0; dots <= 2; ++dots) {
            SCOPED_TRACE(std::to_string(value) + " with " + std::to_string(dots) + " dots");
            const Note note{15, static_cast<int16_t>(value), static_cast<int16_t>(dots), 0, 0, 0};
            ASSERT_EQ(noteUnits(note), lengths[dots]);
            // Uncut, every note is one written note of its own value and dots.
            const std::vector<WrittenLength> pieces = splitLength(noteUnits(note));
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(pieces[0], (WrittenLength{plain, dots}));
            EXPECT_EQ(std::string(noteTypeName(pieces[0].plainUnits)), types[static_cast<std::size_t>(value - 1)]);
        }
    }
}

TEST(NoteLengthTest, ValuesWithoutALengthAndDotsThatAddNothing) {
    EXPECT_EQ(noteUnits(Note{15, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(noteUnits(Note{15, 10, 0, 0, 0, 0}), 0);
    EXPECT_EQ(noteUnits(Note{15, -4, 0, 0, 0, 0}), 0);
    // Dot counts other than 1 and 2 add nothing, so the quarter keeps its 128 units.
    EXPECT_EQ(noteUnits(Note{15, 4, 3, 0, 0, 0}), 128);
    EXPECT_EQ(noteUnits(Note{15, 4, -1, 0, 0, 0}), 128);
}

TEST(NoteLengthTest, CutLengthsSplitIntoTiedNotesThatAddUp) {
    struct Case {
        int units;
        std::vector<WrittenLength> pieces;
    };
    // The pieces go from long to short, each the longest written length that still fits, dots
    // included. For 240 units that is a double-dotted quarter of 224, then 16. For 5 a dotted
    // 128th would be 6, so it becomes 4 + 1.
    const std::vector<Case> cases = {
        {128 + 64 + 32 + 16, {{128, 2}, {16, 0}}},  // more than a double dot holds
        {5 * 128, {{512, 0}, {128, 0}}},            // five quarters
        {2048, {{1024, 2}, {256, 0}}},              // beyond the double-dotted breve
        {1024 + 512 + 256 + 128, {{1024, 2}, {128, 0}}},
        {5, {{4, 0}, {1, 0}}},  // down to a 512th
        {3, {{2, 1}}},
        {1, {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        const std::vector<WrittenLength> pieces = splitLength(c.units);
        EXPECT_EQ(pieces, c.pieces);
        int total = 0;
        for (const WrittenLength& piece : pieces)
            total += piece.units();
        EXPECT_EQ(total, c.units);
    }
    // These two names lie below the nine values of a note and are needed for pieces of cut notes.
    EXPECT_EQ(noteTypeName(2), "256th");
    EXPECT_EQ(noteTypeName(1), "512th");
}

// The keys ctv2xml takes are ctv2mid's: by letter only.
TEST(KeySignatureTest, KeysByLetter) {
    struct Case {
        std::string text;
        int fifths;
        bool minor;
    };
    // Case does not matter, so "bb" is B flat major and not a kind of B minor; minor takes the m.
    // A minor key has the fifths of its relative major: F#m has the 3 of A.
    const std::vector<Case> cases = {
        {"C", 0, false},  {"G", 1, false},   {"d", 2, false},   {"F#", 6, false},  {"C#", 7, false},
        {"F", -1, false}, {"Bb", -2, false}, {"bb", -2, false}, {"Eb", -3, false}, {"Cb", -7, false},
        {"B", 5, false},  {"Am", 0, true},   {"em", 1, true},   {"F#m", 3, true},  {"A#m", 7, true},
        {"Dm", -1, true}, {"Bbm", -5, true}, {"Abm", -7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto key = parseKeySignature(c.text);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->fifths, c.fifths);
        EXPECT_EQ(key->minor, c.minor);
    }
    // G#, Fb and Dbm are refused because they would need eight sharps or flats, one more than the
    // seven letters allow. Numbers of fifths and syllable names such as SOL are no keys here
    // either.
    for (const std::string bad : {"",  "H", "G#", "Fb", "Dbm", "8",   "-8",  "Bbb", "C major", "DOO",
                                  "m", "#", "3m", "DO", "SOL", "SIb", "LAm", "0",   "3",       "-4"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseKeySignature(bad).has_value());
    }
}

TEST(KeySignatureTest, TheKeyAltersTheLettersOfItsSharpsOrFlats) {
    // Lists the altered letters in scale order, not in the order of the key signature: two sharps
    // read "C#F#", although F# comes first in the key.
    auto altered = [](int fifths) {
        std::string letters;
        for (const char letter : std::string("CDEFGAB")) {
            const int alter = keyAlter(KeySignature{fifths, false}, letter);
            if (alter != 0)
                letters += std::string(1, letter) + (alter > 0 ? "#" : "b");
        }
        return letters;
    };
    EXPECT_EQ(altered(0), "");
    EXPECT_EQ(altered(1), "F#");
    EXPECT_EQ(altered(2), "C#F#");
    EXPECT_EQ(altered(7), "C#D#E#F#G#A#B#");
    EXPECT_EQ(altered(-1), "Bb");
    EXPECT_EQ(altered(-3), "EbAbBb");
    EXPECT_EQ(altered(-7), "CbDbEbFbGbAbBb");
}

TEST(TimeSignatureTest, NOverAPowerOfTwo) {
    struct Case {
        std::string text;
        int beats;
        int beatType;
        int measureUnits;
    };
    // A bar is beats * 512 / beatType units: 5/16 gives 5 * 32 = 160. The cases reach the limits,
    // 255 beats and a beat type of 32.
    const std::vector<Case> cases = {
        {"4/4", 4, 4, 512},   {"3/4", 3, 4, 384},  {"6/8", 6, 8, 384},        {"2/2", 2, 2, 512},
        {"5/16", 5, 16, 160}, {"1/32", 1, 32, 16}, {"99/1", 99, 1, 99 * 512}, {"255/4", 255, 4, 255 * 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto time = parseTimeSignature(c.text);
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(time->beats, c.beats);
        EXPECT_EQ(time->beatType, c.beatType);
        EXPECT_EQ(measureUnits(*time), c.measureUnits);
    }
    // Just past those limits, 256/4 and 1/64 are refused, as is 4/3, whose 3 is no power of two.
    // Signs, blanks and trailing text are not skipped but make the whole word invalid.
    for (const std::string bad :
         {"", "4", "4/", "/4", "0/4", "4/3", "4/128", "1/64", "256/4", "-3/4", "3/-4", "3/4x", "a/4", "3 /4", "+3/4"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseTimeSignature(bad).has_value());
    }
}

}  // namespace
