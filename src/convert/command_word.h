#pragma once
// ASPLITCO: the words of the command tail.

#include <string>

// Word k (from 1) of the command tail, or "" when it has fewer words. Blanks
// and tabs separate words; "/" and "-" always begin a new word.
std::string commandWord(int wordNumber);
