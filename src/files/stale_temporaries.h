// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hidden temporary files (".NAME.CTV.XXXXXX") that score saves killed
// half-way left behind. A save in progress holds a lock on its temporary
// (dos_files.h), so only those nobody is writing, and that have not been
// written for some seconds, are taken for leftovers.

#include <string>

// Removes the leftover temporaries of score files in the host directory.
void removeStaleScoreTemporaries(const std::string& directory);
