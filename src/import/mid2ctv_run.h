#pragma once
// The whole run of mid2ctv over its command line: each MIDI file read, made
// into a score and written atomically as the editor writes one; failures
// reported per file, and nothing written for a file that failed.

#include <iosfwd>
#include <span>
#include <string>

// Returns the exit status: 0 when every file was written (or for --help and
// --version), 1 when any file failed, 2 for a usage error.
int runMid2ctv(std::span<const std::string> words, std::ostream& out, std::ostream& err);
