// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS wildcard patterns ("*.CTV", "SONG?.*") matched against 8.3 names the
// way DOS does it: both are spread into the 11 characters of a directory
// entry (8 for the base, 3 for the extension, blank-padded), "*" fills the
// rest of its part with "?", and "?" matches any character, the padding too.
// Letters match ignoring case.

#include <string>

bool matchesDosPattern(const std::string& pattern, const std::string& name);

// Whether the pattern's extension is all wildcards ("*.*", "SONG.???"), so
// that it takes any extension at all.
bool patternTakesAnyExtension(const std::string& pattern);
