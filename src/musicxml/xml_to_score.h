// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MusicXML melody as a score's elements: the header (tempo, clef), then
// its notes and rests. Values the editor writes are taken as they are, the
// spelling of every note with them; other lengths (tuplets, values past the
// editor's, notes tied into lengths no value has) go to a grid as mid2ctv
// places a MIDI file's notes.

#include <string>
#include <vector>

#include "core/note.h"
#include "musicxml/musicxml_reader.h"

struct XmlImport {
    std::vector<Note> elements;  // the header, then at most 4,000 notes and rests
    std::vector<std::string> warnings;
};

XmlImport scoreFromMelody(const XmlMelody& melody);
