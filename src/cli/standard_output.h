#pragma once
// A converted file written to standard output, for "-o -".

#include <string_view>

// Writes the bytes whole to stdout. A binary file is refused when stdout is a
// terminal, where it would only garble the screen. Raises PlatformFailure
// when the write fails (a full disk, a closed pipe).
void writeToStandardOutput(std::string_view bytes, bool binary);
