// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ctv2mid's whole command line: the DOS forms through runConverter, as the
// old program had them, and the ordinary Linux forms (options, host paths,
// several scores).

#include <string>
#include <vector>

// The arguments after the program name. Returns the exit status: 0 when
// everything asked for was done, 1 when a score failed (each failure on
// stderr), 2 for a wrong command line. The DOS forms end as runConverter
// does (ProgramExit, PlatformFailure).
int runConverterCommandLine(const std::vector<std::string>& arguments);

// What ctv2mid --help prints.
extern const char* const kConverterHelp;
