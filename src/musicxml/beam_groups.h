// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Beams over the eighths and shorter notes of a measure, grouped by beat:
// a quarter, or a dotted quarter in compound time (6/8, 9/8, 12/8, 3/8).
// Level 1 joins the notes of a group of two or more; level 2 the
// sixteenths among them, level 3 the thirty-seconds, and so on, a lone
// shorter note taking a hook. Rests and longer notes break a group.

#include <optional>

#include "cli/time_signature.h"
#include "musicxml/measure_layout.h"

// The beat in the score's units (128 to a quarter).
int beatUnits(const std::optional<TimeSignature>& time);

// Sets the beams of each note of the measure; `offset` is how far into a
// whole bar the measure begins (a pickup begins late).
void beamMeasure(Measure& measure, int beat, int offset);
