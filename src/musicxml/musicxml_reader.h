// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MusicXML score (score-partwise or score-timewise) read with libxml2
// down to the melody of one part and one voice: its notes and rests with
// their times in quarter notes, chords reduced to their highest note and
// tied notes merged, grace and cue notes left out; the part's first clef
// and the score's first tempo.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MelodyChoice {
    std::optional<std::string> part;   // a number (1..) or a part's id; the first part without it
    std::optional<std::string> voice;  // the voice's text; the part's first voice without it
};

struct XmlPitch {
    char letter = 'C';  // 'A'..'G'
    int alter = 0;      // semitones, rounded
    int octave = 4;

    bool operator==(const XmlPitch&) const = default;
};

struct XmlEvent {
    double onset = 0;     // quarter notes from the start
    double duration = 0;  // quarter notes
    bool rest = false;
    XmlPitch pitch;            // a note's pitch; for a rest, its place on the staff when given
    bool placed = false;       // a rest with a place (display-step, display-octave)
    bool naturalSign = false;  // an <accidental>natural</accidental>
    int restAccidental = 0;    // the accidental ctv2xml keeps for a rest (a processing instruction)
    bool tieToNext = false;
};

struct XmlClef {
    std::string sign;  // "G", "F", "C", "percussion", ...
    int line = 0;      // 0 when not given
    int octaveChange = 0;
};

struct XmlMelody {
    std::vector<XmlEvent> events;  // in order of onset
    std::optional<XmlClef> clef;
    std::optional<double> tempo;  // quarter notes a minute
    std::string part;             // what messages call the part: "P1 (Flute)"
    std::string voice;
};

class MusicXmlRefused;

// Throws MusicXmlRefused (mxl_archive.h) for a document that is not
// well-formed, not a MusicXML score, or has no such part or voice.
XmlMelody readMusicXmlMelody(std::string_view document, const MelodyChoice& choice);
