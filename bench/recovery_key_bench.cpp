// SPDX-License-Identifier: GPL-3.0-or-later
// From a key that changes the melody to its frame, with the recovery copy
// kept and without: a note stored on a score of 4,000 notes (the change and
// the edit loop's redraw; the snapshot for the copy is taken once the frame
// is shown, and written by the writer meanwhile), in batches taken in turn
// with recovery on and off. A key must cost hardly more with it than
// without.
//
// Prints its figure as FIGURE<TAB>name<TAB>value<TAB>anchor<TAB>goal<TAB>pass|fail
// (bench/run_all.sh collects these lines).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/score_model.h"
#include "edit/edit_loop.h"
#include "edit/note_entry.h"
#include "edit/undo_history.h"
#include "files/recovery_writer.h"
#include "full_score_editor.h"
#include "host/headless/headless_host.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"

namespace {

constexpr double kGoal = 1.10;
constexpr int kBatches = 21;
constexpr int kRounds = 200;

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::mt19937 random(20261225);

// Microseconds per key: a note overwritten at a random place, then the
// redraw that answers it; between keys the editor waits, as it does for a
// typist, and what it does there (the snapshot for the copy) is not timed
// but runs, with the writer, as it would.
double keyMicroseconds(HeadlessHost& host, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        host.key('\r');
    }
    Clock::duration keys{};
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        editor.cursor = static_cast<int16_t>(1 + random() % static_cast<unsigned>(score.noteCount));
        editor.insertMode = false;
        beginChange();
        endChange(enterNote());
        redrawView();
        keys += Clock::now() - start;
        recoveryAtRest(true);
    }
    return std::chrono::duration<double, std::micro>(keys).count() / rounds;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/recovery_key_bench.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("recovery_key_bench: scratch folder");
        return 1;
    }
    const std::filesystem::path scratch = pattern;
    ::setenv("XDG_STATE_HOME", scratch.c_str(), 1);
    const auto cleanUp = [&] {
        std::error_code error;
        std::filesystem::remove_all(scratch, error);
    };

    HeadlessHost host;
    if (!startOnFullScore(host, "recovery_key_bench")) {
        cleanUp();
        return 1;
    }
    enableRecovery(true);
    int status = 0;
    try {
        std::vector<double> on;
        std::vector<double> off;
        bool copyWritten = false;
        keyMicroseconds(host, 50);  // warm up
        for (int batch = 0; batch < kBatches; ++batch) {
            startRecovery();
            if (ownRecoveryId().empty()) {
                std::fprintf(stderr, "recovery_key_bench: recovery did not start in %s\n", scratch.c_str());
                cleanUp();
                return 1;
            }
            on.push_back(keyMicroseconds(host, kRounds));
            finishRecovery();  // the last snapshot reaches the disk
            copyWritten = copyWritten || !std::filesystem::is_empty(scratch / "cantova" / "recovery");
            off.push_back(keyMicroseconds(host, kRounds));
        }
        if (!copyWritten) {
            std::fprintf(stderr, "recovery_key_bench: no recovery copy was written\n");
            cleanUp();
            return 1;
        }
        installHost(nullptr);
        const double onUs = median(on);
        const double offUs = median(off);
        const double ratio = onUs / offUs;
        std::printf("key to frame on 4,000 notes, median of %d batches of %d: recovery on %.1f us, off %.1f us\n",
                    kBatches, kRounds, onUs, offUs);
        std::printf("FIGURE\tkey to frame, recovery on / off, 4,000 notes\t%.3f\trecovery off %.1f us\t<= %.2f\t%s\n",
                    ratio, offUs, kGoal, ratio <= kGoal ? "pass" : "fail");
    } catch (const ScriptEnded&) {
        std::fprintf(stderr, "recovery_key_bench: the note entries ran out of keys\n");
        status = 1;
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "recovery_key_bench: %s\n", failure.what());
        status = 1;
    }
    cleanUp();
    return status;
}
