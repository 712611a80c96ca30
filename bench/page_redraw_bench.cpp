// SPDX-License-Identifier: GPL-3.0-or-later
// The edit loop's full page redraw (the staff band, the clef, eight notes,
// the cursor marks and the status line) on the headless host, with a score
// of 4,000 notes: the last page against the first, which hold the same
// notes. A redraw that walked the melody up to the cursor would show as a
// ratio far above 1.
//
// Prints its figure as FIGURE<TAB>name<TAB>value<TAB>anchor<TAB>goal<TAB>pass|fail
// (bench/run_all.sh collects these lines).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/score_model.h"
#include "edit/edit_loop.h"
#include "full_score_editor.h"
#include "host/headless/headless_host.h"
#include "platform/raster_surface.h"
#include "view/note_glyph.h"

namespace {

constexpr double kGoal = 1.25;

// Microseconds per redraw with the cursor at the given note.
double redrawMicroseconds(int16_t cursor, int rounds) {
    editor.cursor = cursor;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        markColumn = -1;  // a full redraw, as after a command
        redrawView();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count() / rounds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    HeadlessHost host;
    if (!startOnFullScore(host, "page_redraw_bench")) {
        return 1;
    }

    constexpr int16_t kFirst = 1;
    constexpr int16_t kLast = kMaxNotes;
    redrawMicroseconds(kFirst, 50);  // warm up
    redrawMicroseconds(kLast, 50);
    // Batches taken in turn, so a busy machine slows both alike.
    constexpr int kBatches = 15;
    constexpr int kRounds = 200;
    std::vector<double> first;
    std::vector<double> last;
    for (int batch = 0; batch < kBatches; ++batch) {
        first.push_back(redrawMicroseconds(kFirst, kRounds));
        last.push_back(redrawMicroseconds(kLast, kRounds));
    }
    installHost(nullptr);

    const double firstUs = median(first);
    const double lastUs = median(last);
    const double ratio = lastUs / firstUs;
    std::printf("page redraw, median of %d batches of %d: first page %.1f us, last page %.1f us\n", kBatches, kRounds,
                firstUs, lastUs);
    std::printf("FIGURE\tpage redraw, last / first page of 4,000 notes\t%.2f\tfirst page %.1f us\t<= %.2f\t%s\n", ratio,
                firstUs, kGoal, ratio <= kGoal ? "pass" : "fail");
    return 0;
}
