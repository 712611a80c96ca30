// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo on a score of 4,000 notes: 10,000 changes made with the edit
// loop's own commands (notes inserted and overwritten at random places, Del),
// then all undone and all redone, each followed by the redraw the edit loop
// makes. Time per undo and per redo against a full page redraw in the same
// run, and the heap the 10,000 steps hold.
//
// Prints its figures as FIGURE<TAB>name<TAB>value<TAB>anchor<TAB>goal<TAB>pass|fail
// (bench/run_all.sh collects these lines).

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "core/score_model.h"
#include "edit/deletions.h"
#include "edit/edit_loop.h"
#include "edit/note_entry.h"
#include "edit/undo_history.h"
#include "full_score_editor.h"
#include "host/headless/headless_host.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "view/note_glyph.h"

namespace {

constexpr int kSteps = 10000;
// Undo and redo redraw the page as any command does; what they add to it
// must stay small beside it.
constexpr double kTimeGoal = 1.5;
constexpr double kMemoryGoalMiB = 4.0;

size_t heapInUse() {
    return mallinfo2().uordblks;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration elapsed, int rounds) {
    return std::chrono::duration<double, std::micro>(elapsed).count() / rounds;
}

double pageRedrawMicroseconds(int rounds) {
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        markColumn = -1;
        redrawView();
    }
    return microseconds(Clock::now() - start, rounds);
}

// Rounds of undo (or redo) with their redraws; false when one found nothing.
bool historyMicroseconds(bool undo, int rounds, double& perStep) {
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (!(undo ? undoChange() : redoChange())) {
            return false;
        }
        redrawView();
    }
    perStep = microseconds(Clock::now() - start, rounds);
    return true;
}

}  // namespace

int main() {
    HeadlessHost host;
    if (!startOnFullScore(host, "undo_redo_bench")) {
        return 1;
    }

    // Every note entry is confirmed at once: the keys go in first, so that
    // the script's own memory is not counted with the history's.
    for (int i = 0; i <= kSteps; ++i) {
        host.key('\r');
    }
    std::mt19937 random(20260101);
    const auto change = [&](int i) {
        editor.cursor = static_cast<int16_t>(1 + random() % static_cast<unsigned>(score.noteCount));
        beginChange();
        // A Del, two notes inserted (on a full score they overwrite), one
        // overwritten: the score stays at about 4,000 notes.
        if (i % 4 == 0) {
            deleteAt();
            endChange();
        } else {
            editor.insertMode = i % 4 != 3;
            endChange(enterNote());
        }
    };
    try {
        change(1);  // the first change makes the buffers every change reuses
        resetHistory();
        const size_t heapBefore = heapInUse();
        for (int i = 0; i < kSteps; ++i) {
            change(i);
        }
        const size_t heldBytes = heapInUse() - heapBefore;
        if (undoSteps() != kSteps || score.noteCount < kMaxNotes - 10) {
            std::fprintf(stderr, "undo_redo_bench: %zu steps kept, %d notes\n", undoSteps(), score.noteCount);
            return 1;
        }
        std::printf("history of %d steps on %d notes: %zu bytes of heap (%zu counted by the history itself)\n", kSteps,
                    static_cast<int>(score.noteCount), heldBytes, historyBytes());

        // Batches of undo, of redraw and of redo taken in turn, so a busy
        // machine slows them alike.
        constexpr int kBatches = 25;
        constexpr int kRounds = kSteps / kBatches;
        pageRedrawMicroseconds(50);  // warm up
        std::vector<double> undos;
        std::vector<double> redos;
        std::vector<double> redraws;
        for (int batch = 0; batch < kBatches; ++batch) {
            double perStep = 0;
            if (!historyMicroseconds(true, kRounds, perStep)) {
                std::fprintf(stderr, "undo_redo_bench: the history ran out at batch %d\n", batch);
                return 1;
            }
            undos.push_back(perStep);
            redraws.push_back(pageRedrawMicroseconds(kRounds));
        }
        if (undoChange()) {
            std::fprintf(stderr, "undo_redo_bench: more than %d steps to undo\n", kSteps);
            return 1;
        }
        for (int batch = 0; batch < kBatches; ++batch) {
            double perStep = 0;
            if (!historyMicroseconds(false, kRounds, perStep)) {
                std::fprintf(stderr, "undo_redo_bench: the history ran out at batch %d\n", batch);
                return 1;
            }
            redos.push_back(perStep);
            redraws.push_back(pageRedrawMicroseconds(kRounds));
        }
        installHost(nullptr);

        const double redrawUs = median(redraws);
        const double undoUs = median(undos);
        const double redoUs = median(redos);
        const double worstUndoUs = *std::max_element(undos.begin(), undos.end());
        const double worstRedoUs = *std::max_element(redos.begin(), redos.end());
        const double mib = static_cast<double>(heldBytes) / (1024.0 * 1024.0);
        std::printf(
            "medians of %d batches of %d: undo %.1f us, redo %.1f us, page redraw %.1f us; slowest batch: undo %.1f "
            "us, redo %.1f us\n",
            kBatches, kRounds, undoUs, redoUs, redrawUs, worstUndoUs, worstRedoUs);
        const auto verdict = [](bool ok) { return ok ? "pass" : "fail"; };
        std::printf("FIGURE\tundo with its redraw / page redraw, 4,000 notes\t%.2f\tpage redraw %.1f us\t<= %.2f\t%s\n",
                    undoUs / redrawUs, redrawUs, kTimeGoal, verdict(undoUs / redrawUs <= kTimeGoal));
        std::printf("FIGURE\tredo with its redraw / page redraw, 4,000 notes\t%.2f\tpage redraw %.1f us\t<= %.2f\t%s\n",
                    redoUs / redrawUs, redrawUs, kTimeGoal, verdict(redoUs / redrawUs <= kTimeGoal));
        std::printf("FIGURE\thistory of 10,000 steps on 4,000 notes, MiB\t%.2f\theap in use before\t<= %.0f\t%s\n", mib,
                    kMemoryGoalMiB, verdict(mib <= kMemoryGoalMiB));
    } catch (const ScriptEnded&) {
        std::fprintf(stderr, "undo_redo_bench: the note entries ran out of keys\n");
        return 1;
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "undo_redo_bench: %s\n", failure.what());
        return 1;
    }
    return 0;
}
