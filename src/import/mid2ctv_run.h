// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole run of mid2ctv over its command line, the one of ctv2mid: each
// MIDI file read, made into a score and written atomically as the editor
// writes one; failures reported per file, and nothing written for a file
// that failed.

#include <string>
#include <vector>

// The arguments after the program name. Returns the exit status: 0 when
// every score was written (or for --help and --version), 1 when any file
// failed (each failure on stderr), 2 for a wrong command line.
int runMid2ctv(const std::vector<std::string>& arguments);

// What mid2ctv --help prints.
extern const char* const kMid2ctvHelp;
