// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/xml_to_score.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "import/place_melody.h"
#include "import/score_lengths.h"

namespace {

// The most notes and rests a score keeps; the header comes on top of them.
constexpr int kMaxElements = 4000;
constexpr int kLowestTempo = 30;
constexpr int kHighestTempo = 250;
constexpr int kDefaultTempo = 120;
constexpr int16_t kMiddleCStep = 15;
// DO7: (7 - 2) * 7 + 0 + 1 = 36, by the formula in spell.
constexpr int kHighestStep = 36;
constexpr int16_t kRestFlag = -1;
// Ticks a quarter for the grid: every grain and the triplets, quintuplets
// and septuplets of the values fall on a tick.
constexpr double kGridTicksPerQuarter = 64 * 105;
// Indexed by letter - 'A', so a letter must lie in 'A'..'G'.
constexpr int kLetterIndex[7] = {5, 6, 0, 1, 2, 3, 4};       // A B C D E F G -> DO = 0 .. SI = 6
constexpr int kDegreeSemitones[7] = {0, 2, 4, 5, 7, 9, 11};  // DO RE MI FA SOL LA SI

struct Spelled {
    int step = kMiddleCStep;
    int accidental = 0;
};

// The editor's step and accidental of a written pitch; a double sharp,
// which the editor lacks, as the next letter.
Spelled spell(const XmlPitch& pitch, bool naturalSign) {
    int degree = kLetterIndex[pitch.letter - 'A'];
    int octave = pitch.octave;
    int alter = pitch.alter;
    while (alter > 1) {
        // Semitones up to the next degree; from SI that is the DO of the next octave, 12 - 11 = 1.
        // F with alter 2 becomes G with 0, while B with alter 2 becomes C with 1, an octave number
        // higher.
        const int up = degree == 6 ? 12 - kDegreeSemitones[6] : kDegreeSemitones[degree + 1] - kDegreeSemitones[degree];
        alter -= up;
        if (++degree == 7) {
            degree = 0;
            ++octave;
        }
    }
    Spelled spelled;
    // Seven steps to an octave, with DO2 as step 1: octave 4, degree 0 gives 2 * 7 + 0 + 1 = 15,
    // middle C.
    spelled.step = (octave - 2) * 7 + degree + 1;
    // Accidental codes: 1 sharp, 2 natural, 3 flat, 4 double flat. An unaltered note gets the
    // natural only when its sign is asked for, otherwise 0.
    spelled.accidental = alter == 1 ? 1 : alter == -1 ? 3 : alter == -2 ? 4 : naturalSign ? 2 : 0;
    return spelled;
}

// The staff position alone, for rests: no alteration is considered, and the result may lie outside
// the editor's range.
int16_t placeStep(const XmlPitch& pitch) {
    return static_cast<int16_t>((pitch.octave - 2) * 7 + kLetterIndex[pitch.letter - 'A'] + 1);
}

// The tolerance absorbs floating-point error in lengths that come from divisions.
bool wholeGrains(double quarters) {
    const double grains = quarters * kGrainsPerQuarter;
    return std::abs(grains - std::round(grains)) < 1e-6;
}

long long grainsOf(double quarters) {
    return std::llround(quarters * kGrainsPerQuarter);
}

// Whether one written value has exactly this length: the value that fits within it must give the
// same number of grains back. The bounds keep out lengths shorter or longer than a single value
// can be.
bool isValue(long long grains) {
    return grains >= kSixtyFourthGrains && grains <= 896 &&
           lengthWithin(grains, static_cast<double>(grains)).grains() == grains;
}

int16_t clefNumber(const std::optional<XmlClef>& clef, std::vector<std::string>& warnings) {
    if (!clef)
        return 1;
    struct Known {
        const char* sign;
        int line;
        int octaveChange;
    };
    // The order matters: the position in the table plus 1 is the clef number stored in the header.
    constexpr Known kClefs[8] = {{"G", 2, 0}, {"G", 2, -1}, {"F", 4, 0}, {"F", 3, 0},
                                 {"C", 4, 0}, {"C", 3, 0},  {"C", 2, 0}, {"C", 1, 0}};
    // A line of 0 means none was given, and each sign then has its usual one: F 4, C 3, others 2.
    // An F clef without a line thus becomes number 3.
    const int line = clef->line != 0 ? clef->line : clef->sign == "F" ? 4 : clef->sign == "C" ? 3 : 2;
    for (int i = 0; i < 8; ++i) {
        if (clef->sign == kClefs[i].sign && line == kClefs[i].line && clef->octaveChange == kClefs[i].octaveChange)
            return static_cast<int16_t>(i + 1);
    }
    // No exact match: the sign alone decides, and signs other than F and C fall back to number 1.
    const int16_t nearest = clef->sign == "F" ? 3 : clef->sign == "C" ? 6 : 1;
    warnings.push_back("the " + clef->sign + " clef on line " + std::to_string(line) +
                       " is none of the editor's eight; the score has " +
                       (nearest == 3   ? "Fa - Basso"
                        : nearest == 6 ? "Do - Contralto"
                                       : "Sol - Violino"));
    return nearest;
}

int16_t tempoOf(const std::optional<double>& tempo, std::vector<std::string>& warnings) {
    if (!tempo)
        return kDefaultTempo;
    // Clamped before rounding because llround has no defined result for a value too large for long
    // long.
    const long long rounded = std::llround(std::clamp(*tempo, -1e9, 1e9));
    const long long held = std::clamp<long long>(rounded, kLowestTempo, kHighestTempo);
    // The rounded tempo is compared, so 29.6 becomes 30 without a warning.
    if (held != rounded)
        warnings.push_back("tempo " + std::to_string(rounded) + " beats a minute is outside " +
                           std::to_string(kLowestTempo) + ".." + std::to_string(kHighestTempo) + "; the score has " +
                           std::to_string(held));
    return static_cast<int16_t>(held);
}

// Collects the score's notes and rests in order. It stores at most kMaxElements of them but goes
// on counting, so the caller can report how many there would have been. It also remembers the step
// of the last note, which places rests that have no position of their own.
class ScoreMaker {
public:
    void note(const Spelled& spelled, const ScoreLength& length) {
        Note made;
        made.step = static_cast<int16_t>(spelled.step);
        made.accidental = static_cast<int16_t>(spelled.accidental);
        made.value = static_cast<int16_t>(length.value);
        made.dots = static_cast<int16_t>(length.dots);
        // Only notes set this; rests leave it alone, so a run of silences stays on the step of the
        // note before.
        lastStep_ = made.step;
        add(made);
    }

    void rest(const ScoreLength& length, int16_t step, int16_t accidental) {
        Note made;
        made.step = step;
        made.accidental = accidental;
        made.value = static_cast<int16_t>(length.value);
        made.dots = static_cast<int16_t>(length.dots);
        made.rest = kRestFlag;
        add(made);
    }

    // A silence without a rest of its own: rests on the step before.
    void silence(long long grains) {
        // A gap shorter than a sixty-fourth cannot be written as a rest and is dropped; so are
        // zero and negative gaps.
        if (grains < kSixtyFourthGrains)
            return;
        if (grains > static_cast<long long>(kMaxElements + 1) * 896) {
            count_ += grains / 896;
            return;
        }
        for (const ScoreLength& length : restLengths(grains))
            rest(length, lastStep_, 0);
    }

    int16_t lastStep() const { return lastStep_; }
    const std::vector<Note>& elements() const { return elements_; }
    long long count() const { return count_; }

private:
    void add(const Note& made) {
        ++count_;
        if (elements_.size() < static_cast<std::size_t>(kMaxElements))
            elements_.push_back(made);
    }

    int16_t lastStep_ = kMiddleCStep;
    std::vector<Note> elements_;
    long long count_ = 0;
};

// A note's step moved by octaves into DO2..DO7.
Spelled inRange(Spelled spelled, int& moved) {
    // Counted once for each note, however many octaves it moves. Steps of 7 keep the letter and
    // the accidental: step 38 becomes 31.
    if (spelled.step < 1 || spelled.step > kHighestStep)
        ++moved;
    while (spelled.step < 1)
        spelled.step += 7;
    while (spelled.step > kHighestStep)
        spelled.step -= 7;
    return spelled;
}

int16_t restStep(const XmlEvent& event, int16_t before) {
    // A rest without a position takes the step it is handed. A placed one is brought into range
    // like a note, but without being counted as moved, since it has no pitch to change.
    if (!event.placed)
        return before;
    int step = placeStep(event.pitch);
    while (step < 1)
        step += 7;
    while (step > kHighestStep)
        step -= 7;
    return static_cast<int16_t>(step);
}

// Whether every onset and length is a whole number of grains that notes
// and rests can make exactly, so that nothing moves.
bool onTheGrains(const XmlMelody& melody) {
    long long end = 0;
    for (const XmlEvent& event : melody.events) {
        // One event off the grains is enough to send the whole melody to the grid.
        if (!wholeGrains(event.onset) || !wholeGrains(event.duration))
            return false;
        const long long onset = grainsOf(event.onset);
        const long long length = grainsOf(event.duration);
        // Refuses an event that starts before the previous one ends, a gap that rests cannot fill
        // exactly, and a length that is too short or cannot be made up.
        if (onset < end || !restsAddUpTo(onset - end) || length < kSixtyFourthGrains || !restsAddUpTo(length))
            return false;
        end = onset + length;
    }
    return true;
}

// Every value as written: a note or rest of an editor's value is that
// value; a longer or odd length of a note is its nearest value that fits
// with rests after it.
void exactly(const XmlMelody& melody, ScoreMaker& score, int& moved) {
    // The end of the previous event; what lies between it and the next onset becomes rests.
    long long at = 0;
    for (const XmlEvent& event : melody.events) {
        const long long onset = grainsOf(event.onset);
        const long long length = grainsOf(event.duration);
        score.silence(onset - at);
        at = onset + length;
        if (event.rest) {
            const int16_t step = restStep(event, score.lastStep());
            if (isValue(length)) {
                // isValue has shown that a value of exactly this length exists, so the nearest one
                // is exact. The accidental is held to the codes 0..4.
                score.rest(nearestLength(static_cast<double>(length)), step,
                           static_cast<int16_t>(std::clamp(event.restAccidental, 0, 4)));
            } else {
                // A rest that takes several values has no single sign to carry the written
                // accidental, so its parts get none.
                for (const ScoreLength& part : restLengths(length))
                    score.rest(part, step, 0);
            }
            continue;
        }
        const ScoreLength value =
            length >= kSixtyFourthGrains ? lengthWithin(length, static_cast<double>(length)) : ScoreLength{8, 0};
        score.note(inRange(spell(event.pitch, event.naturalSign), moved), value);
        // What the value leaves over follows as rests, which keeps the next onset in place. It
        // must come after the note, whose step these rests take.
        score.silence(length - value.grains());
    }
}

// Tuplets and other lengths off the grains: the notes placed on a grid,
// silences as rests.
void onAGrid(const XmlMelody& melody, ScoreMaker& score, int& moved, std::vector<std::string>& warnings) {
    std::vector<PlayedNote> line;
    std::map<int64_t, const XmlEvent*> byTick;
    int64_t end = 0;
    for (const XmlEvent& event : melody.events) {
        const auto on = static_cast<int64_t>(std::llround(event.onset * kGridTicksPerQuarter));
        // Rounded from the sum, not from the duration alone, so that a note ending where the next
        // one starts lands on the same tick.
        const auto off = static_cast<int64_t>(std::llround((event.onset + event.duration) * kGridTicksPerQuarter));
        // Rests move the end too, although they are not placed; a rest at the close still counts
        // in the melody's length.
        end = std::max(end, off);
        if (event.rest)
            continue;
        // Of notes starting on the same tick the first is kept, which also makes the tick a unique
        // key in byTick.
        if (!line.empty() && line.back().on == on)
            continue;
        // One voice only: a note still sounding is cut where the next begins. This relies on
        // events in order of onset.
        if (!line.empty())
            line.back().off = std::min(line.back().off, on);
        // The 60 is the same for every note; the written pitch is fetched through byTick after
        // placing.
        line.push_back(PlayedNote{on, std::max(on, off), 60, 0});
        // Points into melody.events, which outlives the map and does not change here.
        byTick[on] = &event;
    }
    // Rests alone add no elements, so the score is left with its header only.
    if (line.empty())
        return;
    MelodyTiming timing;
    timing.ticksPerQuarter = kGridTicksPerQuarter;
    timing.end = end;
    const PlacedMelody placed = placeMelody(line, timing);
    score.silence(placed.leadingRest);
    for (const PlacedNote& note : placed.notes) {
        // A placed note still carries the tick it was entered with, which leads back to its event
        // and spelling.
        const XmlEvent& event = *byTick.at(note.tick);
        score.note(inRange(spell(event.pitch, event.naturalSign), moved), ScoreLength{note.value, note.dots});
        score.silence(note.restsAfter);
    }
    if (placed.graceNotes > 0)
        warnings.push_back(std::to_string(placed.graceNotes) +
                           " note(s) shorter than the grid left out, their time given to the note before");
}

}  // namespace

// Tempo and clef are settled first, then the notes go one of two ways: exactly as written when all
// of them fit the grains, otherwise all through the grid, so a single triplet moves the whole
// melody there. Everything that had to be changed is reported in warnings.
XmlImport scoreFromMelody(const XmlMelody& melody) {
    XmlImport result;
    const int16_t tempo = tempoOf(melody.tempo, result.warnings);
    const int16_t clef = clefNumber(melody.clef, result.warnings);
    ScoreMaker score;
    int moved = 0;
    if (onTheGrains(melody)) {
        exactly(melody, score, moved);
    } else {
        onAGrid(melody, score, moved, result.warnings);
    }
    if (moved > 0)
        result.warnings.push_back(std::to_string(moved) + " note(s) outside DO2..DO7 moved by octaves into range");
    // count() includes what was not stored, so it can exceed the size of elements().
    if (score.count() > kMaxElements)
        result.warnings.push_back(std::to_string(score.count()) + " notes and rests; only the first " +
                                  std::to_string(kMaxElements) + " are kept");
    // The header goes first, with the tempo where a note has its value and the clef in the last
    // field.
    result.elements.push_back(Note{0, tempo, 0, 0, 0, clef});
    result.elements.insert(result.elements.end(), score.elements().begin(), score.elements().end());
    return result;
}
