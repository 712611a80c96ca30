// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks a score file must pass before a load replaces the melody.

#include <cstdint>
#include <string>

#include "core/note.h"

// Why a file whose records gave this last element index and this header
// cannot be loaded, in Italian, or empty when it can: no record at all, more
// records than the score holds, or a header tempo of 0 or below (the note
// lengths divide by it).
std::string damagedScoreReason(int64_t lastIndex, const Note& header);
