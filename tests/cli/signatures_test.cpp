// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and time signatures as people write them.

#include <gtest/gtest.h>

#include "cli/key_signature.h"
#include "cli/time_signature.h"

namespace {

// Checks that typed keys and time signatures parse to the right numbers and that malformed ones
// are refused. An accepted key gives a count of fifths, negative for flats, and a minor flag; a
// time signature gives beats and beat type. A refused text gives a result that tests false, so the
// tables assert the result before reading its fields.
TEST(KeySignature, EveryMajorAndMinorKeyOnTheCircleOfFifths) {
    const struct {
        const char* major;
        const char* minor;
        int fifths;
    } keys[] = {
        {"Cb", "Abm", -7}, {"Gb", "Ebm", -6}, {"Db", "Bbm", -5}, {"Ab", "Fm", -4}, {"Eb", "Cm", -3},
        {"Bb", "Gm", -2},  {"F", "Dm", -1},   {"C", "Am", 0},    {"G", "Em", 1},   {"D", "Bm", 2},
        {"A", "F#m", 3},   {"E", "C#m", 4},   {"B", "G#m", 5},   {"F#", "D#m", 6}, {"C#", "A#m", 7},
    };
    // A major key and its relative minor share a signature, so one number serves both columns: Eb
    // and Cm are both -3.
    for (const auto& k : keys) {
        const auto major = parseKeySignature(k.major);
        ASSERT_TRUE(major) << k.major;
        EXPECT_EQ(major->fifths, k.fifths) << k.major;
        EXPECT_FALSE(major->minor) << k.major;
        const auto minor = parseKeySignature(k.minor);
        ASSERT_TRUE(minor) << k.minor;
        EXPECT_EQ(minor->fifths, k.fifths) << k.minor;
        EXPECT_TRUE(minor->minor) << k.minor;
    }
}

TEST(KeySignature, TheLetterInEitherCase) {
    for (const char* text : {"d", "bb", "f#m", "ebm"}) {
        EXPECT_TRUE(parseKeySignature(text)) << text;
    }
    EXPECT_EQ(parseKeySignature("bb")->fifths, -2);  // B flat, not a B and a b
    EXPECT_EQ(parseKeySignature("ebm")->fifths, -6);
}

// A sharp adds seven fifths and a flat takes seven away, which puts G# at 1 + 7 = 8 and Dbm at -1
// - 7 = -8, both outside -7..7.
TEST(KeySignature, WhatIsNoKey) {
    // Beyond seven sharps or flats, letters past G, a second accidental,
    // "B" or "M" read as anything, and trailing words.
    for (const char* text : {"", "H", "G#", "Fb", "E#m", "Dbm", "C##", "Cbb", "CB", "CM", "Cmaj", "C m", "#", "m",
                             "Am ", " A", "Cmm", "1"}) {
        EXPECT_FALSE(parseKeySignature(text)) << "'" << text << "'";
    }
}

// Beats run from 1 to 255 and the beat type is a power of two up to 32, so 255/4 and 7/32 pass
// while 256/4 and 3/64 do not. Leading zeros are accepted.
TEST(TimeSignature, WholeBeatsOverAPowerOfTwo) {
    const struct {
        const char* text;
        int beats;
        int beatType;
    } valid[] = {
        {"3/4", 3, 4}, {"4/4", 4, 4},   {"6/8", 6, 8},   {"2/2", 2, 2},     {"12/8", 12, 8},
        {"1/1", 1, 1}, {"5/16", 5, 16}, {"7/32", 7, 32}, {"255/4", 255, 4}, {"03/04", 3, 4},
    };
    for (const auto& v : valid) {
        const auto time = parseTimeSignature(v.text);
        ASSERT_TRUE(time) << v.text;
        EXPECT_EQ(time->beats, v.beats) << v.text;
        EXPECT_EQ(time->beatType, v.beatType) << v.text;
    }
    for (const char* text : {"", "3", "3/", "/4", "0/4", "3/0", "3/3", "3/6", "3/64", "256/4", "3/4/4", "3.0/4", "-3/4",
                             "3 /4", "3/4 ", "x/4", "3:4", "1000/4"}) {
        EXPECT_FALSE(parseTimeSignature(text)) << "'" << text << "'";
    }
}

}  // namespace
