// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/score_lengths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Works out which note and rest lengths fill a number of grains. One sorted list of lengths feeds
// both the search for the nearest note length and a table of the fewest rests for each total. Long
// silences are first cut down by whole double-dotted breves, so that the table can stay small.
// restCount follows the same path as restLengths, and the two must change together.
struct Choice {
    ScoreLength length;
    int grains;
};

// Every value and dots, longest first.
std::array<Choice, 24> allLengths() {
    std::array<Choice, 24> all{};
    std::size_t i = 0;
    for (int value = 1; value <= 8; ++value) {
        for (int dots = 2; dots >= 0; --dots) {
            const ScoreLength length{value, dots};
            all[i++] = Choice{length, length.grains()};
        }
    }
    // Callers rely on this order: the front is the longest length, the back the shortest (4
    // grains), and RestTable settles ties by it.
    std::sort(all.begin(), all.end(), [](const Choice& a, const Choice& b) { return a.grains > b.grains; });
    return all;
}

const std::array<Choice, 24> kLengths = allLengths();
// Must stay below kLengths, as globals of one file are initialized in order.
const int kLongest = kLengths.front().grains;  // a double-dotted breve, 896

// The fewest rests that add up to each total up to a little over twice the
// longest length: for each total, the longest of those rests (-1 when no
// rests add up to it), worked out once.
constexpr int kTableEnd = 2 * 896 + 8;

// Taking the longest rest first would not do: 10 grains less 8 leaves 2, which no rest fills,
// while 6 + 4 works. So each total is built from the smaller ones already solved.
struct RestTable {
    std::vector<int> fewest;
    std::vector<int> part;

    RestTable() : fewest(kTableEnd + 1, std::numeric_limits<int>::max()), part(kTableEnd + 1, -1) {
        fewest[0] = 0;
        for (int sum = 1; sum <= kTableEnd; ++sum) {
            for (std::size_t i = 0; i < kLengths.size(); ++i) {
                const int grains = kLengths[i].grains;
                const int before = sum - grains;
                // part[0] is -1 too, so a remainder of 0 is let through by itself. Other
                // unreachable remainders are skipped, which also keeps the int maximum in fewest
                // from overflowing below.
                if (before < 0 || (before > 0 && part[static_cast<std::size_t>(before)] < 0))
                    continue;
                const int count = fewest[static_cast<std::size_t>(sum - grains)] + 1;
                // Strictly less, so of equal counts the longest rest, tried first, stays: 10 is
                // kept as 6 + 4.
                if (count < fewest[static_cast<std::size_t>(sum)]) {
                    fewest[static_cast<std::size_t>(sum)] = count;
                    part[static_cast<std::size_t>(sum)] = static_cast<int>(i);
                }
            }
        }
    }
};

std::vector<ScoreLength> exactRests(int total) {
    static const RestTable table;
    std::vector<ScoreLength> rests;
    if (total <= 0 || total > kTableEnd || table.part[static_cast<std::size_t>(total)] < 0)
        return rests;
    for (int sum = total; sum > 0;) {
        const Choice& choice = kLengths[static_cast<std::size_t>(table.part[static_cast<std::size_t>(sum)])];
        rests.push_back(choice.length);
        sum -= choice.grains;
    }
    std::sort(rests.begin(), rests.end(),
              [](const ScoreLength& a, const ScoreLength& b) { return a.grains() > b.grains(); });
    return rests;
}

// The allowed length nearest the wanted one; of two as near, the one with
// fewer dots, then the shorter. Null when none is allowed.
template <typename Allowed>
const Choice* nearestChoice(double wanted, Allowed allowed) {
    const Choice* best = nullptr;
    double bestDistance = 0;
    for (const Choice& choice : kLengths) {
        if (!allowed(choice))
            continue;
        const double distance = std::abs(choice.grains - wanted);
        // For 15 grains, 14 and 16 are equally near; 16 wins because it has no dots.
        const bool better =
            best == nullptr || distance < bestDistance ||
            (distance == bestDistance && (choice.length.dots < best->length.dots ||
                                          (choice.length.dots == best->length.dots && choice.grains < best->grains)));
        if (better) {
            best = &choice;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

int ScoreLength::grains() const {
    // value runs from 1 (512 grains) to 8 (4 grains), with a quarter at 4 (64). Even two dots on
    // the shortest divide evenly: 4 + 2 + 1 = 7.
    const int plain = 512 >> (value - 1);
    return plain + (dots >= 1 ? plain / 2 : 0) + (dots >= 2 ? plain / 4 : 0);
}

ScoreLength nearestLength(double grains) {
    return nearestChoice(grains, [](const Choice&) { return true; })->length;
}

bool restsAddUpTo(long long grains) {
    // The table's answer in closed form: 1, 2, 3, 5 and 9 cannot be made. 10 to 13 can, and adding
    // fours reaches every larger total. A negative remainder gives false.
    return grains == 0 || grains == 4 || grains == 6 || grains == 7 || grains == 8 || grains >= 10;
}

ScoreLength lengthWithin(long long span, double wanted) {
    const Choice* best = nearestChoice(
        wanted, [span](const Choice& choice) { return choice.grains <= span && restsAddUpTo(span - choice.grains); });
    // With a span of 10 and 8 wanted, 8 and 7 leave 2 and 3, so 6 is taken. A span of 5 or 9
    // allows no length and gets the shortest, so callers must still test the remainder.
    return best != nullptr ? best->length : kLengths.back().length;
}

namespace {

// Long silences: whole double-dotted breves first, then the last stretch of
// at most two of them worked out.
long long longestRestsBefore(long long grains) {
    // Rounded up, so that what remains is 897 to 1792 grains and fits the table: 2000 gives one
    // breve and leaves 1104.
    return grains > 2LL * kLongest ? (grains - 2LL * kLongest + kLongest - 1) / kLongest : 0;
}

std::vector<ScoreLength> lastStretch(long long grains) {
    const int left = static_cast<int>(grains);
    for (int distance = 0;; ++distance) {
        // The shorter total is tried first, so 5 becomes 4 and 9 becomes 8, while 2 and 3 go up to
        // 4. From 10 on the first try is exact.
        for (const int total : {left - distance, left + distance}) {
            if (total < kSixtyFourthGrains)
                continue;
            std::vector<ScoreLength> exact = exactRests(total);
            if (!exact.empty())
                return exact;
        }
    }
}

}  // namespace

std::vector<ScoreLength> restLengths(long long grains) {
    std::vector<ScoreLength> rests;
    if (grains < kSixtyFourthGrains / 2)
        return rests;
    const long long longest = longestRestsBefore(grains);
    rests.assign(static_cast<std::size_t>(longest), kLengths.front().length);
    const std::vector<ScoreLength> last = lastStretch(grains - longest * kLongest);
    rests.insert(rests.end(), last.begin(), last.end());
    return rests;
}

long long restCount(long long grains) {
    if (grains < kSixtyFourthGrains / 2)
        return 0;
    const long long longest = longestRestsBefore(grains);
    return longest + static_cast<long long>(lastStretch(grains - longest * kLongest).size());
}
