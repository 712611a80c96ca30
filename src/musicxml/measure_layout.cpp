// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/measure_layout.h"

#include <map>
#include <utility>

#include "musicxml/beam_groups.h"

namespace {

// Which alteration each letter of each octave has at this point of a
// measure: the key's, until an accidental changes it.
class MeasureAccidentals {
public:
    explicit MeasureAccidentals(const KeySignature& key) : key_(key) {}

    void newMeasure() { altered_.clear(); }

    // The sign a note must show, and the alteration it leaves in force.
    std::string_view signFor(const WrittenPitch& pitch) {
        const std::pair<char, int> place{pitch.letter, pitch.octave};
        const auto found = altered_.find(place);
        const int current = found != altered_.end() ? found->second : keyAlter(key_, pitch.letter);
        if (current == pitch.alter)
            return {};
        altered_[place] = pitch.alter;
        return accidentalForAlter(pitch.alter);
    }

private:
    KeySignature key_;
    std::map<std::pair<char, int>, int> altered_;
};

// SI of MusicXML's highest octave, 9.
constexpr int kHighestPlacedStep = 56;

}  // namespace

int measureUnits(const TimeSignature& time) {
    return time.beats * 512 / time.beatType;
}

std::vector<Measure> layoutMeasures(std::span<const Note> notes, const LayoutOptions& options) {
    std::vector<Measure> measures(1);
    const bool asEntered = !options.time && !options.key;
    MeasureAccidentals accidentals(options.key.value_or(KeySignature{}));
    const int barUnits = options.time ? measureUnits(*options.time) : 0;
    int position = 0;  // units from the start of the current measure
    // The upbeat is the end of a bar: its measure is full after the pickup.
    const int pickup = barUnits > 0 && options.pickupUnits ? *options.pickupUnits : 0;
    if (pickup > 0)
        position = barUnits - pickup;

    for (const Note& note : notes) {
        const bool rest = note.rest != 0;
        // A rest stands where its step is: the editor draws it there.
        const bool placed = rest && note.step >= 1 && note.step <= kHighestPlacedStep;
        Note place = note;
        place.accidental = 0;
        const WrittenPitch pitch = placed ? writtenPitch(place) : rest ? WrittenPitch{'C', 0, 4} : writtenPitch(note);
        int left = noteUnits(note);
        bool first = true;
        while (left > 0) {
            if (barUnits > 0 && position == barUnits) {
                measures.emplace_back();
                accidentals.newMeasure();
                position = 0;
            }
            const int take = barUnits > 0 ? std::min(left, barUnits - position) : left;
            left -= take;
            position += take;
            const std::vector<WrittenLength> pieces = splitLength(take);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                WrittenNote written;
                written.rest = rest;
                written.pitch = pitch;
                written.length = pieces[i];
                written.placed = placed;
                written.restAccidental = rest ? note.accidental : 0;
                if (!rest) {
                    written.tieFromBefore = !first;
                    written.tieToNext = i + 1 < pieces.size() || left > 0;
                    if (first)
                        written.accidental = asEntered ? enteredAccidental(note) : accidentals.signFor(pitch);
                }
                first = false;
                measures.back().push_back(written);
            }
        }
    }
    const int beat = beatUnits(options.time);
    for (std::size_t i = 0; i < measures.size(); ++i)
        beamMeasure(measures[i], beat, i == 0 && pickup > 0 ? barUnits - pickup : 0);
    return measures;
}
