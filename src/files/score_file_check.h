#pragma once
// The checks a score file must pass before a load replaces the melody.

#include <string>

// Why the file cannot be loaded, in Italian, or empty when it can: no record
// at all, more records than the score holds, or a header tempo of 0 or
// below (the note lengths divide by it). Raises PlatformFailure when the
// file cannot be read.
std::string damagedScoreReason(const std::string& path);
