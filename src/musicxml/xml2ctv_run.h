// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole run of xml2ctv over the converters' command line: each MusicXML
// file (a .musicxml or .xml document, or a compressed .mxl) read, its
// melody made into a score and written atomically as the editor writes
// one; failures reported per file, and nothing written for a file that
// failed.

#include <string>
#include <vector>

// The arguments after the program name. Returns the exit status: 0 when
// every score was written (or for --help and --version), 1 when any file
// failed (each failure on stderr), 2 for a wrong command line.
int runXml2ctv(const std::vector<std::string>& arguments);

// What xml2ctv --help prints.
extern const char* const kXml2ctvHelp;
