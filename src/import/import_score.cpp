// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/import_score.h"

#include <algorithm>
#include <cmath>

#include "import/key_spelling.h"
#include "import/place_melody.h"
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

// Returns the earliest matching meta event, or null when no track has one. Taking the first match
// in a track relies on its events being in time order. The pointer leads into file and is valid
// only as long as its events are.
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

// microsPerQuarter reads three bytes without a check of its own, so a tempo event of another
// length is passed over here.
bool isTempo(const MidiEvent& event) {
    return event.meta.size() == 3;
}

// The bytes are the number from high to low: 07 A1 20 gives 500000. The casts to unsigned keep a
// byte of 0x80 or more from becoming negative and spoiling the higher bits.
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
            // The first byte is a signed count, negative for flats: 0xFD is -3, three flats. Zero
            // and sharps both give false.
            if (event.status == 0xFF && event.data1 == 0x59 && event.meta.size() == 2)
                changes.push_back(KeyChange{event.tick, static_cast<int8_t>(event.meta[0]) < 0});
        }
    }
    // Stable, so signatures at the same tick stay in track order, and flatsAt lets the last of
    // them win.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const KeyChange& a, const KeyChange& b) { return a.tick < b.tick; });
    return changes;
}

// Needs changes in time order, since it stops at the first one after tick. A change exactly at
// tick already holds, and before the first change the answer is false.
bool flatsAt(const std::vector<KeyChange>& changes, int64_t tick) {
    bool flats = false;
    for (const KeyChange& change : changes) {
        if (change.tick > tick)
            break;
        flats = change.flats;
    }
    return flats;
}

// In the default rounding mode a half goes to the even neighbour: 120.5 gives 120 and 121.5 gives
// 122.
int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// Collects notes and rests in the order they are played. elements_ stops growing at kMaxElements
// while count_ goes on, so importScore can say how many the whole melody would have needed.
class ScoreWriter {
public:
    void note(const Note& pitch, const PlacedNote& placed) {
        // Counted before the test for room, so a note that is dropped still shows in count().
        ++count_;
        if (full())
            return;
        Note note = pitch;
        note.value = static_cast<int16_t>(placed.value);
        note.dots = static_cast<int16_t>(placed.dots);
        note.rest = 0;
        note.reserved = 0;
        // Remembered for the rests that follow, which take over this step.
        lastStep_ = note.step;
        elements_.push_back(note);
    }

    // A rest keeps the step of the note before it, without its accidental,
    // as one entered in the editor after that note does; before any note,
    // DO4.
    void rests(long long grains) {
        // Anything shorter than a sixty-fourth cannot be written as a rest and is dropped without
        // being counted.
        if (grains < kSixtyFourthGrains)
            return;
        // Counts the whole silence, not the part kept after the cut below.
        count_ += restCount(grains);
        if (full())
            return;
        // The cut keeps restLengths from building a huge list for a very long silence. The score
        // can fill up in the middle of the list, hence the second test inside the loop.
        for (const ScoreLength& length : restLengths(std::min(grains, kMostRestGrains))) {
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

    int16_t lastStep_ = kMiddleCStep;
    std::vector<Note> elements_;
    long long count_ = 0;
};

// "1", "1 and 2", "1, 2 and 3".
std::string numberList(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

std::string plural(const std::string& word, std::size_t count) {
    return count == 1 ? word : word + "s";
}

// What a file without the notes asked for has instead: "no notes on
// channel 5; notes are on channels 1 and 2".
std::string missingNotes(const MidiFile& file, const ImportOptions& options) {
    // Runs only once nothing was found to import, so it can afford to ask playedNotes again for
    // each track and channel.
    std::string asked;
    if (options.track)
        asked += " in track " + std::to_string(*options.track);
    if (options.channel)
        asked += " on channel " + std::to_string(*options.channel);
    std::vector<int> tracks;
    std::vector<int> channels;
    bool channelUsed[16] = {};
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        // Channels are gathered from the track asked for alone, or from all tracks when none was
        // asked for; the list of tracks with notes covers the whole file either way.
        const bool thisTrack = !options.track || static_cast<int>(t) + 1 == *options.track;
        bool trackHas = false;
        for (int c = 0; c < 16; ++c) {
            if (!playedNotes(file.tracks[t], c).empty()) {
                trackHas = true;
                if (thisTrack)
                    channelUsed[c] = true;
            }
        }
        if (trackHas)
            tracks.push_back(static_cast<int>(t) + 1);
    }
    for (int c = 0; c < 16; ++c) {
        if (channelUsed[c])
            channels.push_back(c + 1);
    }
    if (tracks.empty())
        return "no notes in the file";
    std::string where;
    // Channels are named when one was asked for or when percussion is all there is; otherwise the
    // tracks are. With --track 2 empty and notes in 1 and 3, channels is empty and the text is "no
    // notes in track 2; notes are in tracks 1 and 3".
    if (!channels.empty() && (options.channel || channels == std::vector<int>{kPercussionChannel + 1})) {
        where = options.track ? "; track " + std::to_string(*options.track) + " has notes on " : "; notes are on ";
        where += plural("channel", channels.size()) + " " + numberList(channels);
        if (channels == std::vector<int>{kPercussionChannel + 1} && !options.channel)
            where += " (percussion: --channel 10 takes them)";
    } else {
        where = "; notes are in " + plural("track", tracks.size()) + " " + numberList(tracks);
    }
    return "no notes" + (asked.empty() ? std::string(" to take") : asked) + where;
}

}  // namespace

ImportedScore importScore(const MidiFile& file, const ImportOptions& options) {
    ImportedScore result;

    // The earliest tempo holds for the whole score; later tempo changes are not read.
    const MidiEvent* tempoEvent = firstMeta(file, 0x51, isTempo);
    const int64_t micros = tempoEvent ? microsPerQuarter(*tempoEvent) : kDefaultMicrosPerQuarter;
    int tempo = kHighestScoreTempo;
    // Stands only when the event gives 0, which cannot be divided by. Otherwise 500000
    // microseconds give 60000000 / 500000 = 120.
    if (micros == 0) {
        result.warnings.push_back("the tempo event gives 0 microseconds a quarter note; the score has " +
                                  std::to_string(tempo));
    } else {
        tempo = roundHalfEven(60000000.0 / static_cast<double>(micros));
    }
    // Kept from before the clamp, because the gap computed below follows the tempo the file was
    // written with, not the one the score can hold.
    const int fileTempo = tempo;
    if (tempo < kLowestScoreTempo || tempo > kHighestScoreTempo) {
        const int clamped = std::clamp(tempo, kLowestScoreTempo, kHighestScoreTempo);
        result.warnings.push_back("tempo " + std::to_string(tempo) + " beats a minute is outside " +
                                  std::to_string(kLowestScoreTempo) + ".." + std::to_string(kHighestScoreTempo) +
                                  "; the score has " + std::to_string(clamped));
        tempo = clamped;
    }

    double ticksPerQuarter = file.division;
    // With the top bit set, the division counts ticks in real time: the high byte is a negative
    // frame rate, the low byte the ticks in a frame. 0xE728 is 25 frames of 40 ticks, 1000 ticks a
    // second, so a quarter of 500000 microseconds has 500 ticks. A rate of 29 stands for 29.97
    // frames.
    if (file.division & 0x8000) {
        const int frames = -static_cast<int8_t>(file.division >> 8);
        const double framesPerSecond = frames == 29 ? 30000.0 / 1001.0 : frames;
        const double ticksPerSecond = framesPerSecond * (file.division & 0xFF);
        ticksPerQuarter = ticksPerSecond * static_cast<double>(std::max<int64_t>(micros, 1)) / 1e6;
    }

    // The track with the most notes, or the one asked for.
    std::optional<int> channel;
    // The option counts channels from 1, playedNotes from 0.
    if (options.channel)
        channel = *options.channel - 1;
    std::size_t chosen = 0;
    std::vector<PlayedNote> notes;
    if (options.track) {
        // Tested here because only the file tells how many tracks there are, and the index below
        // relies on it.
        if (*options.track < 1 || *options.track > static_cast<int>(file.tracks.size()))
            throw ImportRefused("there is no track " + std::to_string(*options.track) + "; the file has " +
                                std::to_string(file.tracks.size()));
        chosen = static_cast<std::size_t>(*options.track - 1);
        notes = playedNotes(file.tracks[chosen], channel);
    } else {
        for (std::size_t i = 0; i < file.tracks.size(); ++i) {
            std::vector<PlayedNote> candidate = playedNotes(file.tracks[i], channel);
            // Strictly more, so of two tracks with equally many notes the earlier is taken. A
            // track without notes never replaces the empty start.
            if (candidate.size() > notes.size()) {
                notes = std::move(candidate);
                chosen = i;
            }
        }
    }
    if (notes.empty())
        throw ImportRefused(missingNotes(file, options));

    const double sixtyFourth = ticksPerQuarter / 16;
    // At 192 ticks a quarter this passes 12. A coarse file of 4 ticks a quarter would round 0.25
    // to 0, so at least 1 is passed. The notes are moved out here, and only line is used from now
    // on.
    const std::vector<PlayedNote> line = highestLine(std::move(notes), std::max<int64_t>(1, std::llround(sixtyFourth)));
    // Key signatures come from all tracks, since the one with the melody need not carry them.
    const std::vector<KeyChange> keys = keyChanges(file);

    // ctv2mid's gap: in its own files (192 ticks a quarter) exactly tempo/8
    // ticks, written as it writes them; in others its length in time.
    MelodyTiming timing;
    timing.ticksPerQuarter = ticksPerQuarter;
    timing.end = file.tracks[chosen].endTick;
    // At tempo 120 the gap is 120 / 8 = 15 ticks. The other branch gives the same length in time:
    // 0.0390625 s at 500000 microseconds and 480 ticks a quarter is 37.5 ticks. There
    // converterTempo is left as MelodyTiming has it.
    if (file.division == kConverterDivision) {
        timing.converterTempo = fileTempo;
        timing.converterGap = fileTempo / 8.0;
    } else {
        timing.converterGap =
            kConverterGapSeconds * 1e6 / static_cast<double>(std::max<int64_t>(micros, 1)) * ticksPerQuarter;
    }
    const PlacedMelody melody = placeMelody(line, timing);

    ScoreWriter score;
    // The leading rest goes in before any note, so its rests stand on the starting step.
    score.rests(melody.leadingRest);
    int moved = 0;
    for (const PlacedNote& placed : melody.notes) {
        // The key is brought into range before it is spelled, and flats or sharps are chosen by
        // the signature in force at the note's own tick.
        const int key = keyInScoreRange(placed.key);
        if (key != placed.key)
            ++moved;
        score.note(noteForKey(key, flatsAt(keys, placed.tick)), placed);
        score.rests(placed.restsAfter);
    }

    if (moved > 0)
        result.warnings.push_back(std::to_string(moved) +
                                  " note(s) outside DO2 double flat..DO7 sharp moved by octaves into range");
    if (melody.graceNotes > 0)
        result.warnings.push_back(std::to_string(melody.graceNotes) +
                                  " grace note(s) shorter than the grid left out, their time given to the note "
                                  "before");
    if (melody.longNotes > 0)
        result.warnings.push_back(
            std::to_string(melody.longNotes) +
            " note(s) longer than a double-dotted breve shortened to one, the rest kept as rests");
    const std::vector<Note>& elements = score.elements();
    // Happens when the leading rest alone takes all kMaxElements places, so that each note was
    // counted but none kept.
    if (std::none_of(elements.begin(), elements.end(), [](const Note& element) { return element.rest == 0; }))
        throw ImportRefused("no notes among the first " + std::to_string(kMaxElements) +
                            " notes and rests: the silence before the first note fills them");
    // The count includes what was dropped; a melody of exactly kMaxElements gives no warning.
    if (score.count() > kMaxElements)
        result.warnings.push_back(std::to_string(score.count()) + " notes and rests; only the first " +
                                  std::to_string(kMaxElements) + " are kept");
    result.elements.reserve(elements.size() + 1);
    // The first element is no note: it carries the clamped tempo and the clef in a Note's fields.
    // It comes on top of the limit, so the result can hold kMaxElements + 1 elements.
    result.elements.push_back(Note{0, static_cast<int16_t>(tempo), 0, 0, 0, kFirstClef});
    result.elements.insert(result.elements.end(), elements.begin(), elements.end());
    return result;
}
