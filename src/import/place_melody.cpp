// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/place_melody.h"

#include <cmath>
#include <limits>
#include <optional>

#include "import/score_lengths.h"

namespace {

constexpr int kCoarseGrids[] = {16, 8, 4};  // a sixteenth, a thirty-second, a sixty-fourth
// How far from the music an onset may be on a coarse grid: a sixty-fourth.
constexpr double kCoarseTolerance = kSixtyFourthGrains + 1e-9;
// How far from a grain an onset may be for the grain grid.
constexpr double kGrainTolerance = 0.4;
constexpr int kLongestGrains = 896;  // a double-dotted breve
constexpr double kConverterTicksPerGrain = 3;

// How ctv2mid writes a delta time of v ticks: v when whole, else the odd
// number of v's pair.
double converterDelta(double v) {
    return v == std::floor(v) ? v : 2 * std::floor(v / 2) + 1;
}

// The delta times ctv2mid would write for the score made so far: where in
// its file the next event falls.
class ConverterClock {
public:
    explicit ConverterClock(int tempo) : gap_(tempo / 8.0), shortest_(tempo / 4.0) {}

    void rest(double ticks) { pending_ += ticks; }

    void note(double ticks) {
        written_ += converterDelta(pending_);
        double sound = ticks - gap_;
        if (!(sound > shortest_))
            sound = ticks;
        written_ += converterDelta(sound);
        pending_ = ticks - sound;
    }

    double nextEvent() const { return written_ + converterDelta(pending_); }

private:
    double gap_;
    double shortest_;
    double written_ = 0;
    double pending_ = 0;
};

class Placer {
public:
    Placer(const std::vector<PlayedNote>& line, const MelodyTiming& timing)
        : line_(line), timing_(timing), ticksPerGrain_(timing.ticksPerQuarter / kGrainsPerQuarter) {
        end_ = static_cast<double>(timing.end);
        if (!line.empty())
            end_ = std::max(end_, static_cast<double>(line.back().off));
    }

    // The melody on the grid, or nothing when the grid does not hold it.
    std::optional<PlacedMelody> onGrid(int grid) const {
        if (grid == 1 && timing_.converterTempo > 0)
            return onConverterGrains();
        std::vector<long long> onsets;
        onsets.reserve(line_.size());
        for (std::size_t i = 0; i < line_.size(); ++i) {
            const double on = grains(line_[i].on);
            const long long at = grid * std::llround(on / grid);
            const double distance = std::abs(static_cast<double>(at) - on);
            if (grid == 1) {
                if (distance > kGrainTolerance)
                    return std::nullopt;
            } else if (distance > kCoarseTolerance && musicToNext(i) >= grid / 2.0) {
                // A note much shorter than the grid is a grace note: it may
                // go anywhere, the others must be near their time.
                return std::nullopt;
            }
            onsets.push_back(at);
        }
        PlacedMelody melody;
        melody.grid = grid;
        long long end = grid * std::llround(grains(static_cast<int64_t>(end_)) / grid);
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < line_.size(); ++i) {
            if (i + 1 < line_.size() && onsets[i] >= onsets[i + 1]) {
                if (grid == 1)
                    return std::nullopt;
                ++melody.graceNotes;
                continue;
            }
            kept.push_back(i);
        }
        if (!kept.empty())
            end = std::max(end, onsets[kept.back()] + std::max(grid, kSixtyFourthGrains));
        melody.leadingRest = kept.empty() ? std::max(0LL, end) : onsets[kept.front()];
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const std::size_t i = kept[k];
            const long long next = k + 1 < kept.size() ? onsets[kept[k + 1]] : end;
            const long long span = next - onsets[i];
            if (span < kSixtyFourthGrains)
                return std::nullopt;  // only on the grain grid
            double wanted = 0;
            const ScoreLength length = chooseLength(i, span, melody, wanted);
            if (!restsAddUpTo(span - length.grains()) ||
                (grid == 1 && std::abs(length.grains() - wanted) > kGrainTolerance))
                return std::nullopt;
            melody.notes.push_back(
                PlacedNote{line_[i].key, line_[i].on, onsets[i], length.value, length.dots, span - length.grains()});
        }
        return melody;
    }

private:
    double grains(int64_t ticks) const { return static_cast<double>(ticks) / ticksPerGrain_; }

    double musicToNext(std::size_t i) const {
        return i + 1 < line_.size() ? grains(line_[i + 1].on) - grains(line_[i].on)
                                    : std::numeric_limits<double>::infinity();
    }

    // Whether a note of this many grains is one ctv2mid shortened to sound
    // for `sounding` ticks.
    bool shortenedByConverter(int lengthGrains, double soundingTicks) const {
        const double gap = timing_.converterGap;
        const double lengthTicks = lengthGrains * ticksPerGrain_;
        if (timing_.converterTempo > 0)
            return lengthTicks > 3 * gap && converterDelta(lengthTicks - gap) == soundingTicks;
        const double slack = std::max(1.5, timing_.ticksPerQuarter / 128);
        return lengthTicks > 3 * gap && std::abs(lengthTicks - gap - soundingTicks) <= slack;
    }

    // Whether ctv2mid would write a note sounding this long as it is: a
    // value short enough to keep its whole length. Such a note followed by
    // a rest is read as itself, not as a longer value shortened to it.
    bool soundsWhole(double soundingTicks) const {
        if (timing_.converterTempo == 0 || soundingTicks > 3 * timing_.converterGap)
            return false;
        const double lengthGrains = soundingTicks / ticksPerGrain_;
        return lengthGrains == std::floor(lengthGrains) &&
               lengthWithin(static_cast<long long>(lengthGrains), lengthGrains).grains() == lengthGrains;
    }

    // The value for note i in its span: its whole span when the silence
    // after it is shorter than a sixty-fourth; its sounding length with the
    // gap back when ctv2mid shortened it; else its sounding length.
    // On the grain grid a note must get its own length: `wanted` says it.
    ScoreLength chooseLength(std::size_t i, long long span, PlacedMelody& melody, double& wanted) const {
        const PlayedNote& played = line_[i];
        const double soundingTicks = static_cast<double>(played.off - played.on);
        const double sounding = std::min(soundingTicks / ticksPerGrain_, static_cast<double>(span));
        wanted = sounding;
        if (static_cast<double>(span) - sounding < kSixtyFourthGrains) {
            wanted = static_cast<double>(span);
        } else if (lengthWithin(span, static_cast<double>(span)).grains() == span &&
                   shortenedByConverter(static_cast<int>(std::min<long long>(span, kLongestGrains)), soundingTicks)) {
            wanted = static_cast<double>(span);  // one value that ctv2mid shortened: no rest
        } else {
            // A longer value that ctv2mid shortened to this, or (when ctv2mid
            // would leave a value this long whole) that value itself: of the
            // two the one that needs fewer rests after it, the shorter when
            // they need as many.
            const double whole = sounding + timing_.converterGap / ticksPerGrain_;
            const ScoreLength longer = lengthWithin(span, whole);
            if (shortenedByConverter(longer.grains(), soundingTicks) &&
                (!soundsWhole(soundingTicks) ||
                 restCount(span - longer.grains()) < restCount(span - lengthWithin(span, sounding).grains())))
                wanted = whole;
        }
        if (wanted > kLongestGrains + kSixtyFourthGrains / 2.0)
            ++melody.longNotes;
        return lengthWithin(span, wanted);
    }

    // On the grains, through ctv2mid's rounding: each next onset is the one
    // whose delta time, as ctv2mid would write it, falls on the music's.
    std::optional<PlacedMelody> onConverterGrains() const {
        PlacedMelody melody;
        melody.grid = 1;
        ConverterClock clock(timing_.converterTempo);
        const double tpg = kConverterTicksPerGrain;
        if (line_.empty()) {
            melody.leadingRest = std::llround(end_ / tpg);
            return melody;
        }
        long long at = std::llround(static_cast<double>(line_.front().on) / tpg);
        melody.leadingRest = at;
        clock.rest(static_cast<double>(at) * tpg);
        if (std::abs(clock.nextEvent() - static_cast<double>(line_.front().on)) > tpg * kGrainTolerance)
            return std::nullopt;
        for (std::size_t i = 0; i < line_.size(); ++i) {
            const double next = i + 1 < line_.size() ? static_cast<double>(line_[i + 1].on) : end_;
            const double lag = (clock.nextEvent() - static_cast<double>(at) * tpg) / tpg;
            const long long guess = std::llround(next / tpg - lag);
            std::optional<ConverterClock> best;
            long long bestAt = 0;
            ScoreLength bestLength;
            double bestMiss = 0;
            for (const long long candidate : {guess, guess - 1, guess + 1}) {
                const long long span = candidate - at;
                if (span < kSixtyFourthGrains)
                    continue;
                PlacedMelody scratch;
                double wanted = 0;
                const ScoreLength length = chooseLength(i, span, scratch, wanted);
                if (!restsAddUpTo(span - length.grains()) || std::abs(length.grains() - wanted) > kGrainTolerance)
                    continue;
                ConverterClock after = clock;
                after.note(length.grains() * tpg);
                after.rest(static_cast<double>(span - length.grains()) * tpg);
                const double miss = std::abs(after.nextEvent() - next);
                if (!best || miss < bestMiss) {
                    best = after;
                    bestAt = candidate;
                    bestLength = length;
                    bestMiss = miss;
                }
            }
            if (!best || bestMiss > tpg * kGrainTolerance)
                return std::nullopt;
            double wanted = 0;
            chooseLength(i, bestAt - at, melody, wanted);  // counts a long note
            melody.notes.push_back(PlacedNote{line_[i].key, line_[i].on, at, bestLength.value, bestLength.dots,
                                              bestAt - at - bestLength.grains()});
            clock = *best;
            at = bestAt;
        }
        return melody;
    }

    const std::vector<PlayedNote>& line_;
    const MelodyTiming& timing_;
    double ticksPerGrain_;
    double end_ = 0;
};

}  // namespace

PlacedMelody placeMelody(const std::vector<PlayedNote>& line, const MelodyTiming& timing) {
    const Placer placer(line, timing);
    if (auto exact = placer.onGrid(1))
        return *exact;
    for (const int grid : kCoarseGrids) {
        if (auto placed = placer.onGrid(grid))
            return *placed;
    }
    return PlacedMelody{};  // the sixty-fourth grid always holds the melody
}
