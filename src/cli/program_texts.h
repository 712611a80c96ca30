// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every program says to --help, --version and a wrong command line.

#include <string>
#include <string_view>

// "ctv2mid (Cantova) 1.0", then the copyright and the licence.
std::string versionText(std::string_view program);

// Prints "program: message" (none when getopt_long has said what is wrong)
// and a hint at --help on stderr; returns the status of a wrong command
// line, 2.
int reportUsageError(std::string_view program, std::string_view message);

// Writes the text to stdout whole. Returns the exit status: 0, or 1 after
// "program: standard output: <the system's reason>" on stderr when it could
// not be written (a full device, a closed pipe).
int printProgramText(std::string_view program, std::string_view text);
