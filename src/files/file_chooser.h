// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "SCELTA ARCHIVI" window in which the user picks the score to load.

#include <string>
#include <vector>

// Sorts the entry lines in place, shows them in a scrolling window and lets
// the user move the highlight. Returns the key that ended the choice (Enter
// or Esc) followed by the highlighted line; empty at once for an empty list.
std::string chooseFile(std::vector<std::string>& list);
