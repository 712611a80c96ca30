// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compressed MusicXML (.mxl): a zip archive whose META-INF/container.xml
// names the score inside it. Read with libzip and libxml2.

#include <stdexcept>
#include <string>
#include <string_view>

class MusicXmlRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the bytes begin as a zip archive does.
bool looksLikeZip(std::string_view bytes);

// The score document inside the archive: the first root file that the
// container names (not one of its other formats), or without a container
// the first .musicxml or .xml file outside META-INF. Throws
// MusicXmlRefused for a damaged archive or one without a score.
std::string musicXmlFromArchive(std::string_view bytes);
