// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two passes over a directory that size and fill the file chooser's
// list: a count, then the entry lines.

#include <cstdint>
#include <string>
#include <vector>

// Files, read-only, hidden, system, volume label and archive; not plain
// directories.
inline constexpr uint16_t kListingMask = 0x2F;

// The 31-character line of one entry: the name in 13 columns, the size
// right-justified in 9, a blank, the date as DD-MM-YY.
std::string entryLine(const std::string& name, uint32_t size, const std::string& date);

// How many entries a search with the pattern and mask 2Fh accepts.
int countEntries(const std::string& pattern);
// Fills the places of list (as many as the caller made) with entry lines in
// the order DOS returns them; returns the number of lines made.
int listEntries(const std::string& pattern, std::vector<std::string>& list);
