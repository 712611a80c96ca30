// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lengths of the notes and rests of an imported score, in grains of a
// quarter note's 64th part, so that every value from the breve (512) to the
// sixty-fourth (4) and its dots are whole numbers: a double-dotted
// sixty-fourth is 7.

#include <vector>

struct ScoreLength {
    int value = 4;  // 1 breve .. 8 sixty-fourth
    int dots = 0;   // 0..2

    int grains() const;
    bool operator==(const ScoreLength&) const = default;
};

constexpr int kGrainsPerQuarter = 64;
constexpr int kSixtyFourthGrains = 4;

// The nearest of breve .. sixty-fourth with 0..2 dots; of two equally near,
// the one with fewer dots, then the shorter.
ScoreLength nearestLength(double grains);

// Rests adding up to the given length, or to the nearest length that rests
// can add up to, in as few rests as possible, longest first; none below half
// a sixty-fourth.
std::vector<ScoreLength> restLengths(long long grains);

// Whether rests can add up to exactly this many grains: 0, 4, 6, 7, 8 and
// everything from 10 on (no rests make 1, 2, 3, 5 or 9).
bool restsAddUpTo(long long grains);

// The value (with dots) for a note that holds its place for `span` grains,
// the rest of the span made of rests: of the lengths no longer than the
// span whose remainder rests can make, the nearest to `wanted`; of two
// equally near, the one with fewer dots, then the shorter. The span must be
// at least a sixty-fourth.
ScoreLength lengthWithin(long long span, double wanted);

// How many rests restLengths gives, without making them (a hostile file's
// silence can need millions).
long long restCount(long long grains);
