// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/playback.h"

#include <algorithm>
#include <cmath>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "platform/speaker.h"
#include "play/pitch_index.h"
#include "ui/input.h"
#include "ui/keys.h"

namespace {
// Clock ticks per minute: 60 times 18.2 with 18.2 in single precision.
constexpr double kTicksPerMinute = 1092.0000457763672;
constexpr double kUnitsPerBeat = 128.0;
constexpr double kGapThresholdTicks = 2.0;
constexpr float kGapTicks = 1.0f;

double valueUnits(int16_t value) {
    if (value < 1 || value > 9) {
        return 0.0;
    }
    return static_cast<double>(1 << (11 - value));
}
}  // namespace

int16_t noteFrequency(const Note& note) {
    if (note.rest != 0 || note.step == 0) {
        return 0;
    }
    // Only a damaged file's step (above 57, or negative) leaves the table.
    const int index = pitchIndex(note);
    if (index < 0 || index >= kFrequencyEntries) {
        return 0;
    }
    return FrequencyTable[static_cast<size_t>(index)];
}

double noteTicks(const Note& note, int tempo) {
    // A tempo of 0 or below only comes from a damaged file; it must not divide.
    if (tempo <= 0) {
        return 0.0;
    }
    double units = valueUnits(note.value);
    if (note.dots == 1) {
        units = units + units / 2;
    } else if (note.dots == 2) {
        units = units + units / 2 + units / 4;
    }
    units = std::nearbyint(units);
    return units / (tempo * kUnitsPerBeat) * kTicksPerMinute;
}

void playNote(const Note& note) {
    const double ticks = noteTicks(note, score.tempo);
    const int16_t frequency = noteFrequency(note);
    if (ticks >= kGapThresholdTicks) {
        speakerTone(frequency, static_cast<float>(ticks - 1.0));
        speakerTone(0, kGapTicks);
    } else {
        speakerTone(frequency, static_cast<float>(ticks));
    }
}

void playFrom(int first) {
    const int last = std::min<int>(score.noteCount, kMaxNotes);
    for (int i = std::max(first, 0); i <= last; ++i) {
        playNote(score.notes[static_cast<size_t>(i)]);
        // The speaker is one tone behind, so Esc takes effect after this note.
        if (pollInput() == kKeyEsc) {
            return;
        }
    }
}
