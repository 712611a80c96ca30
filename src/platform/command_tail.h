// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The console side of the converter: the command tail DOS would have passed,
// and line output. The tail is made once from the program's arguments and
// read by the command-line splitting.

#include <string>
#include <vector>

constexpr std::size_t kMaxCommandTail = 127;

// Stores the command tail made from the arguments after the program name:
// joined with blanks, cut at 127 characters, leading blanks removed, ended
// before a CR or NUL, a..z in capitals.
void setCommandTail(const std::vector<std::string>& arguments);
// The command tail those arguments make, without storing it.
std::string commandTailFrom(const std::vector<std::string>& arguments);
void setCommandTailFromMain(int argc, char** argv);

// The stored command tail (empty until set).
const std::string& commandTail();

// One line of console output, ended by CR LF, on stdout.
void writeConsoleLine(const std::string& line);

// One line of failure report on stderr.
void writeConsoleFailure(const std::string& line);
