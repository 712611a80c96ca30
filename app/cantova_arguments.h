// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// cantova's command line: cantova [--no-mouse] [FILE], --help, --version.

#include <optional>
#include <string>
#include <vector>

#include "files/start_score.h"

struct CantovaArguments {
    bool mouse = true;  // --no-mouse: as if no mouse driver were loaded
    std::optional<StartScore> start;
};

// Reads the arguments after the program name. Returns the exit status when
// the program is to end at once (after the help or the version, 0; after a
// wrong command line, reported on stderr, 2), nullopt to start the editor.
// Needs no display.
std::optional<int> readCantovaArguments(const std::vector<std::string>& arguments, CantovaArguments& into);
