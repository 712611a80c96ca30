// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A score as a MusicXML 3.1 partwise document: one part, one voice, the
// score's clef and tempo, every note and rest as written.

#include <span>
#include <string>

#include "core/note.h"
#include "musicxml/clef_sign.h"
#include "musicxml/measure_layout.h"

struct XmlScore {
    std::string title;  // the work title and the part's name
    int tempo = 90;     // quarter notes a minute
    ClefSign clef{'G', 2, 0};
    std::span<const Note> notes;  // each with a length, and a note's step 1 or more
    LayoutOptions layout;
};

std::string buildMusicXml(const XmlScore& score);
