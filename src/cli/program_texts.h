#pragma once
// What every program says to --version and to a wrong command line.

#include <string>
#include <string_view>

// "ctv2mid (Cantova) 1.0"
std::string versionText(std::string_view program);

// Prints "program: message" and a hint at --help on stderr; returns the
// status of a wrong command line, 2.
int reportUsageError(std::string_view program, std::string_view message);

// Writes text to stdout as it is.
void printText(std::string_view text);
