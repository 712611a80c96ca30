// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole run of ctv2xml over its command line, the one of ctv2mid: each
// score read, turned into MusicXML and written atomically, failures reported
// per score.

#include <string>
#include <vector>

// The arguments after the program name. Returns the exit status: 0 when
// every score was written (or for --help and --version), 1 when any failed
// (each failure on stderr), 2 for a wrong command line.
int runCtv2xml(const std::vector<std::string>& arguments);

// What ctv2xml --help prints.
extern const char* const kCtv2xmlHelp;
