// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A score file's elements checked and turned into MusicXML: what cannot be
// written is refused, what has no length is left out with a warning.

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/note.h"
#include "musicxml/measure_layout.h"

class ScoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XmlConversion {
    std::string document;
    std::vector<std::string> warnings;
};

// elements are the header and the notes as read (readConverterScore), with
// lastInFile the n of the file's length. Throws ScoreRefused for a file
// with no header, more records than a score holds, a tempo below 1, or a
// note whose step has no written pitch.
XmlConversion scoreToXml(std::span<const Note> elements, long long lastInFile, const std::string& title,
                         const LayoutOptions& layout);
