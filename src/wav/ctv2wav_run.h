#pragma once
// The whole run of ctv2wav over its command line: each score read, played
// by the editor's rules, rendered and written atomically, failures reported
// per file.

#include <iosfwd>
#include <span>
#include <string>

// Returns the exit status: 0 when every file was written (or for --help and
// --version), 1 when any file failed, 2 for a usage error.
int runCtv2wav(std::span<const std::string> words, std::ostream& out, std::ostream& err);
