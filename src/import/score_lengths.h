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

// How many rests restLengths gives, without making them (a hostile file's
// silence can need millions).
long long restCount(long long grains);
