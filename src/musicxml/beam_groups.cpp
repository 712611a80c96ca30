// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/beam_groups.h"

#include <cstddef>
#include <vector>

namespace {

// An eighth, at 128 units to a quarter.
constexpr int kEighthUnits = 64;

bool beamable(const WrittenNote& note) {
    return !note.rest && note.length.plainUnits <= kEighthUnits;
}

// The number of beams of a note: 1 for an eighth, 2 for a sixteenth...
int beamCount(const WrittenNote& note) {
    int count = 0;
    // For plainUnits 16 the loop passes 64, 32 and 16: three beams. The test for units > 0 ends it
    // when plainUnits is 0.
    for (int units = kEighthUnits; units >= note.length.plainUnits && units > 0; units /= 2)
        ++count;
    return std::min(count, kMostBeams);
}

// Sets the beams of the notes from `first` up to but not including `end`. Needs first <= end, as
// the difference is unsigned; a group of none or one is left untouched.
void beamGroup(Measure& measure, std::size_t first, std::size_t end) {
    if (end - first < 2)
        return;
    for (std::size_t i = first; i < end; ++i) {
        WrittenNote& note = measure[i];
        const int levels = beamCount(note);
        note.beams.clear();
        // A dotted eighth and a sixteenth get Begin and End at level 1; at level 2 the sixteenth
        // has no partner and takes a BackwardHook.
        for (int level = 1; level <= levels; ++level) {
            const bool before = i > first && beamCount(measure[i - 1]) >= level;
            const bool after = i + 1 < end && beamCount(measure[i + 1]) >= level;
            if (before && after)
                note.beams.push_back(BeamKind::Continue);
            else if (after)
                note.beams.push_back(BeamKind::Begin);
            else if (before)
                note.beams.push_back(BeamKind::End);
            else
                note.beams.push_back(i == first ? BeamKind::ForwardHook : BeamKind::BackwardHook);
        }
    }
}

}  // namespace

int beatUnits(const std::optional<TimeSignature>& time) {
    if (time && time->beatType == 8 && time->beats % 3 == 0)
        return 3 * kEighthUnits;
    return 2 * kEighthUnits;
}

void beamMeasure(Measure& measure, int beat, int offset) {
    int position = offset;
    std::size_t groupStart = 0;
    // -1 means no group is open.
    int groupBeat = -1;
    for (std::size_t i = 0; i < measure.size(); ++i) {
        const WrittenNote& note = measure[i];
        const int start = position;
        position += note.length.units();
        // position - 1 keeps a note that ends exactly on the next beat in its own: with beat 128,
        // an eighth at 64 ends at 128 and 127 / 128 is still 0.
        const bool inOneBeat = start / beat == (position - 1) / beat;
        if (!beamable(note) || !inOneBeat || start / beat != groupBeat) {
            beamGroup(measure, groupStart, i);
            groupStart = i;
            groupBeat = beamable(note) && inOneBeat ? start / beat : -1;
            // This note cannot be beamed, so the next group starts after it.
            if (groupBeat < 0)
                groupStart = i + 1;
        }
    }
    // The last group has no later note to close it.
    beamGroup(measure, groupStart, measure.size());
}
