// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The melody line placed on a grid as the score's notes and rests. Onsets
// go to the nearest grid point from the music's own time, so that rounding
// never adds up from note to note; each note takes the value that fits its
// place, and rests fill the rest. Two notes on one grid point are a grace
// note and its neighbour: the earlier one is left out and its time goes to
// the note before it.
//
// The grid is chosen from the music: the grain (a quarter's 64th part, so
// that every value the editor writes is exact) when every onset lies on it;
// else the coarsest of the sixteenth, the thirty-second and the
// sixty-fourth that holds every onset within a sixty-fourth. In a file that
// ctv2mid wrote (192 ticks a quarter) the grain grid follows ctv2mid's own
// rounding of its delta times.

#include <cstdint>
#include <vector>

#include "core/note.h"
#include "import/played_notes.h"

struct MelodyTiming {
    double ticksPerQuarter = 192;
    int64_t end = 0;  // the end of the melody's track, in ticks
    // ctv2mid's tempo when the file may be one of its own (192 ticks a
    // quarter); 0 otherwise.
    int converterTempo = 0;
    // The gap ctv2mid leaves before each note's end, in ticks of the file.
    double converterGap = 0;
};

struct PlacedNote {
    int key = 0;       // the MIDI key
    int64_t tick = 0;  // where the music has it, for the key signature in force
    long long at = 0;  // its onset in the score, in grains
    int value = 4;
    int dots = 0;
    long long restsAfter = 0;  // grains of rest before the next note
};

struct PlacedMelody {
    long long leadingRest = 0;  // grains of rest before the first note
    std::vector<PlacedNote> notes;
    int grid = 1;        // grains between grid points
    int graceNotes = 0;  // notes left out, their time given to the note before
    int longNotes = 0;   // notes longer than a double-dotted breve, ended in rests
};

PlacedMelody placeMelody(const std::vector<PlayedNote>& line, const MelodyTiming& timing);
