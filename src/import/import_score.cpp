// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/import_score.h"

#include <algorithm>
#include <cmath>

#include "import/key_spelling.h"
#include "import/played_notes.h"
#include "import/score_lengths.h"

namespace {

constexpr int64_t kDefaultMicrosPerQuarter = 500000;  // 120 beats a minute, when a file sets no tempo
constexpr int kMaxElements = 4000;
constexpr int16_t kFirstClef = 1;
constexpr int16_t kMiddleCStep = 15;
constexpr int16_t kRestFlag = -1;
// ctv2mid ends a note this long before its time to keep repeated notes
// apart, when the note is longer than three times this.
constexpr double kConverterGapSeconds = 0.0390625;
constexpr int kConverterDivision = 192;

template <typename Found>
const MidiEvent* firstMeta(const MidiFile& file, uint8_t type, Found accept) {
    const MidiEvent* first = nullptr;
    for (const MidiTrack& track : file.tracks) {
        // The first in each track; of two at the same time, the earlier track's.
        const auto found = std::find_if(track.events.begin(), track.events.end(), [&](const MidiEvent& event) {
            return event.status == 0xFF && event.data1 == type && accept(event);
        });
        if (found != track.events.end() && (first == nullptr || found->tick < first->tick))
            first = &*found;
    }
    return first;
}

bool isTempo(const MidiEvent& event) {
    return event.meta.size() == 3;
}

int64_t microsPerQuarter(const MidiEvent& tempo) {
    return (int64_t{static_cast<uint8_t>(tempo.meta[0])} << 16) | (int64_t{static_cast<uint8_t>(tempo.meta[1])} << 8) |
           static_cast<uint8_t>(tempo.meta[2]);
}

struct KeyChange {
    int64_t tick;
    bool flats;
};

// Every key signature of the file in time order: from each on, black keys
// are flats when it has flats.
std::vector<KeyChange> keyChanges(const MidiFile& file) {
    std::vector<KeyChange> changes;
    for (const MidiTrack& track : file.tracks) {
        for (const MidiEvent& event : track.events) {
            if (event.status == 0xFF && event.data1 == 0x59 && event.meta.size() == 2)
                changes.push_back(KeyChange{event.tick, static_cast<int8_t>(event.meta[0]) < 0});
        }
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const KeyChange& a, const KeyChange& b) { return a.tick < b.tick; });
    return changes;
}

bool flatsAt(const std::vector<KeyChange>& changes, int64_t tick) {
    bool flats = false;
    for (const KeyChange& change : changes) {
        if (change.tick > tick)
            break;
        flats = change.flats;
    }
    return flats;
}

int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// How ctv2mid writes a delta time of v ticks: v when whole, else the odd
// number of v's pair.
double converterDelta(double v) {
    return v == std::floor(v) ? v : 2 * std::floor(v / 2) + 1;
}

class ScoreWriter {
public:
    explicit ScoreWriter(double ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}

    double grains(double ticks) const { return ticks * kGrainsPerQuarter / ticksPerQuarter_; }
    double ticks(const ScoreLength& length) const { return length.grains() * ticksPerQuarter_ / kGrainsPerQuarter; }

    void note(const Note& pitch, const ScoreLength& length) {
        ++count_;
        if (full())
            return;
        Note note = pitch;
        note.value = static_cast<int16_t>(length.value);
        note.dots = static_cast<int16_t>(length.dots);
        note.rest = 0;
        note.reserved = 0;
        lastStep_ = note.step;
        elements_.push_back(note);
    }

    // A rest keeps the step of the note before it, as one entered in the
    // editor does.
    void rests(double ticks) {
        if (grains(ticks) < kSixtyFourthGrains)
            return;
        const long long total = std::llround(grains(ticks));
        count_ += restCount(total);
        if (full())
            return;
        for (const ScoreLength& length : restLengths(std::min(total, kMostRestGrains))) {
            if (full())
                return;
            Note rest;
            rest.step = lastStep_;
            rest.value = static_cast<int16_t>(length.value);
            rest.dots = static_cast<int16_t>(length.dots);
            rest.rest = kRestFlag;
            elements_.push_back(rest);
        }
    }

    // At most a score's notes and rests are kept; the others only counted.
    const std::vector<Note>& elements() const { return elements_; }
    long long count() const { return count_; }

private:
    // A silence longer than a score can hold in rests is cut to that first.
    static constexpr long long kMostRestGrains = (kMaxElements + 2) * 896LL;

    bool full() const { return elements_.size() >= static_cast<std::size_t>(kMaxElements); }

    double ticksPerQuarter_;
    int16_t lastStep_ = kMiddleCStep;
    std::vector<Note> elements_;
    long long count_ = 0;
};

}  // namespace

ImportedScore importScore(const MidiFile& file, const ImportOptions& options) {
    ImportedScore result;

    const MidiEvent* tempoEvent = firstMeta(file, 0x51, isTempo);
    const int64_t micros = tempoEvent ? microsPerQuarter(*tempoEvent) : kDefaultMicrosPerQuarter;
    int tempo = kHighestScoreTempo;
    if (micros == 0) {
        result.warnings.push_back("the tempo event gives 0 microseconds a quarter note; the score has " +
                                  std::to_string(tempo));
    } else {
        tempo = roundHalfEven(60000000.0 / static_cast<double>(micros));
    }
    const int fileTempo = tempo;
    if (tempo < kLowestScoreTempo || tempo > kHighestScoreTempo) {
        const int clamped = std::clamp(tempo, kLowestScoreTempo, kHighestScoreTempo);
        result.warnings.push_back("tempo " + std::to_string(tempo) + " beats a minute is outside " +
                                  std::to_string(kLowestScoreTempo) + ".." + std::to_string(kHighestScoreTempo) +
                                  "; the score has " + std::to_string(clamped));
        tempo = clamped;
    }

    double ticksPerQuarter = file.division;
    if (file.division & 0x8000) {
        const int frames = -static_cast<int8_t>(file.division >> 8);
        const double framesPerSecond = frames == 29 ? 30000.0 / 1001.0 : frames;
        const double ticksPerSecond = framesPerSecond * (file.division & 0xFF);
        ticksPerQuarter = ticksPerSecond * static_cast<double>(std::max<int64_t>(micros, 1)) / 1e6;
    }

    // The track with the most notes, or the one asked for.
    std::optional<int> channel;
    if (options.channel)
        channel = *options.channel - 1;
    std::size_t chosen = 0;
    std::vector<PlayedNote> notes;
    if (options.track) {
        if (*options.track < 1 || *options.track > static_cast<int>(file.tracks.size()))
            throw ImportRefused("there is no track " + std::to_string(*options.track) + "; the file has " +
                                std::to_string(file.tracks.size()));
        chosen = static_cast<std::size_t>(*options.track - 1);
        notes = playedNotes(file.tracks[chosen], channel);
    } else {
        for (std::size_t i = 0; i < file.tracks.size(); ++i) {
            std::vector<PlayedNote> candidate = playedNotes(file.tracks[i], channel);
            if (candidate.size() > notes.size()) {
                notes = std::move(candidate);
                chosen = i;
            }
        }
    }
    if (notes.empty())
        result.warnings.push_back("no notes to import; the score is empty");

    const double sixtyFourth = ticksPerQuarter / 16;
    const std::vector<PlayedNote> line = highestLine(std::move(notes), std::max<int64_t>(1, std::llround(sixtyFourth)));
    const std::vector<KeyChange> keys = keyChanges(file);

    // ctv2mid's gap: in its own files (192 ticks a quarter) exactly tempo/8
    // ticks, written as it writes them; in others its length in time, with
    // some slack for how near the parts must add up to a length.
    const bool converterTicks = file.division == kConverterDivision;
    const double gap = converterTicks ? fileTempo / 8.0
                                      : kConverterGapSeconds * 1e6 / static_cast<double>(std::max<int64_t>(micros, 1)) *
                                            ticksPerQuarter;
    const double slack = std::max(1.5, ticksPerQuarter / 128);
    // Whether a note of this length is one ctv2mid shortened to sound for
    // `sounding` ticks.
    auto shortenedByConverter = [&](double lengthTicks, double sounding) {
        if (converterTicks)
            return lengthTicks > 3 * gap && converterDelta(lengthTicks - gap) == sounding;
        return lengthTicks > 3 * gap && std::abs(lengthTicks - gap - sounding) <= slack;
    };

    ScoreWriter score(ticksPerQuarter);
    const ScoreLength longest{1, 2};  // a double-dotted breve
    int moved = 0;
    int cut = 0;
    int64_t end = file.tracks.empty() ? 0 : file.tracks[chosen].endTick;
    if (!line.empty()) {
        end = std::max(end, line.back().off);
        score.rests(static_cast<double>(line.front().on));
    } else {
        score.rests(static_cast<double>(end));  // a melody of rests only
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const PlayedNote& played = line[i];
        const double sounding = static_cast<double>(played.off - played.on);
        const double span = static_cast<double>((i + 1 < line.size() ? line[i + 1].on : end) - played.on);
        const double silence = span - sounding;

        // Silences shorter than a sixty-fourth belong to the note; a note
        // that ctv2mid shortened gets its gap back; other silences are rests.
        double target = sounding;
        if (silence < sixtyFourth) {
            target = span;
        } else if (silence >= gap - slack) {
            const double whole = sounding + gap;
            if (shortenedByConverter(score.ticks(nearestLength(score.grains(whole))), sounding))
                target = whole;
        }
        // A note longer than the longest value ends in rests.
        const ScoreLength length = nearestLength(score.grains(target));
        if (score.grains(target) > longest.grains() + kSixtyFourthGrains / 2)
            ++cut;

        const int key = keyInScoreRange(played.key);
        if (key != played.key)
            ++moved;
        score.note(noteForKey(key, flatsAt(keys, played.on)), length);
        score.rests(span - score.ticks(length));
    }

    if (moved > 0)
        result.warnings.push_back(std::to_string(moved) + " note(s) outside DO2..DO7 moved by octaves into range");
    if (cut > 0)
        result.warnings.push_back(
            std::to_string(cut) +
            " note(s) longer than a double-dotted breve shortened to one, the rest kept as rests");
    const std::vector<Note>& elements = score.elements();
    if (score.count() > kMaxElements)
        result.warnings.push_back(std::to_string(score.count()) + " notes and rests; only the first " +
                                  std::to_string(kMaxElements) + " are kept");
    result.elements.reserve(elements.size() + 1);
    result.elements.push_back(Note{0, static_cast<int16_t>(tempo), 0, 0, 0, kFirstClef});
    result.elements.insert(result.elements.end(), elements.begin(), elements.end());
    return result;
}
