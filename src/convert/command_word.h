// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ASPLITCO: the words of the command tail.

#include <string>

// Word k (from 1) of the command tail, or "" when it has fewer words. Blanks
// and tabs separate words; "/" and "-" always begin a new word.
std::string commandWord(int wordNumber);
// The same rule on a tail given here.
std::string commandWordIn(const std::string& tail, int wordNumber);
