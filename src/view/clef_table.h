// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight clefs: a note's staff position is the clef base minus its step.

inline constexpr int kClefCount = 8;

// 33, 26, 21, 23, 25, 27, 29, 31 for clefs 1..8; 0 for any other number.
int clefBase(int clef);
