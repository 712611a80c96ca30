// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notes as tones on the PC speaker: their frequency, their length, and
// playing one note or the melody from a position.

#include <cstdint>

#include "core/note.h"

// Hertz from the frequency table at the note's pitch index; 0 (silence) for
// a rest, an empty step, or an index outside the table.
int16_t noteFrequency(const Note& note);
// Length in clock ticks at the tempo in beats per minute; 0 for an unknown
// value, and for a tempo of 0 or below.
double noteTicks(const Note& note, int tempo);
// Sounds the note at the editor's tempo and returns once its last tone has
// started; a note of two ticks or more ends with one tick of silence.
void playNote(const Note& note);
// Plays notes first .. noteCount in order; Esc between notes stops.
void playFrom(int first);
