// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notes and rests of a score laid out in measures: one free measure
// when there is no time signature, else bars of the signature's length with
// notes tied across the bar lines. Each written note carries the accidental
// it shows.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cli/time_signature.h"
#include "core/note.h"
#include "musicxml/key_alter.h"
#include "musicxml/note_length.h"
#include "musicxml/written_pitch.h"

enum class BeamKind { Begin, Continue, End, ForwardHook, BackwardHook };
constexpr int kMostBeams = 6;  // to the 512th

struct WrittenNote {
    bool rest = false;
    WrittenPitch pitch{'C', 0, 4};  // for a note
    WrittenLength length{128, 0};
    bool tieFromBefore = false;   // continues the note before it
    bool tieToNext = false;       // goes on in the note after it
    std::string_view accidental;  // the sign shown, empty for none
    // A rest's place on the staff (its step as a pitch), when it has one,
    // and the accidental code it carries, which shows nothing.
    bool placed = false;
    int restAccidental = 0;
    std::vector<BeamKind> beams;  // level 1 first; none for a note outside a beam

    bool operator==(const WrittenNote&) const = default;
};

using Measure = std::vector<WrittenNote>;

// The length of one bar in the score's units (128 to a quarter).
int measureUnits(const TimeSignature& time);

struct LayoutOptions {
    std::optional<TimeSignature> time;
    std::optional<KeySignature> key;
    // With a time signature: the first measure an upbeat (anacrusis) of
    // this many units, shorter than a bar.
    std::optional<int> pickupUnits;
};

// The notes and rests, in order; each must have a length (noteUnits above 0)
// and each note a step of 1 or more. Without a time signature and a key the
// accidentals are shown as entered; with either, as the key (C major when
// none is given) requires in each measure. The eighths and shorter notes
// are beamed by beat.
std::vector<Measure> layoutMeasures(std::span<const Note> notes, const LayoutOptions& options);
