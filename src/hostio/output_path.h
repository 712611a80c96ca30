// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a converted file goes: beside its input, with the extension changed.

#include <string>

// "dir/song.ctv" with ".musicxml" gives "dir/song.musicxml"; a name without
// an extension gets one. With matchCase the new extension is in capitals
// when the old one is, as DOS names are (SONG.MID gives SONG.CTV). A leading
// dot does not start an extension.
std::string outputPathBeside(const std::string& input, const std::string& extension, bool matchCase);

// Whether two paths name the same existing file (an output must never
// replace its own input).
bool sameExistingFile(const std::string& first, const std::string& second);
