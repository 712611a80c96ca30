// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole run of ctv2wav over the converters' command line: each score
// read, played by the editor's rules, rendered and written atomically,
// failures reported per file.

#include <string>
#include <vector>

// The arguments after the program name. Returns the exit status: 0 when
// every file was written (or for --help and --version), 1 when any file
// failed (each failure on stderr), 2 for a wrong command line.
int runCtv2wav(const std::vector<std::string>& arguments);

// What ctv2wav --help prints.
extern const char* const kCtv2wavHelp;
