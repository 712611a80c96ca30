// SPDX-License-Identifier: GPL-3.0-or-later
// How ctv2mid's cost grows with the melody: its whole run (read the score,
// build the MIDI file, replace the output file) repeated in one process on
// scores of 0, 1,000 and 4,000 notes, taken in turn. The time per note is
// the CPU time beyond the empty score's, divided by the notes; CPU time, so
// that the wait for the disk and the start of a process, which do not grow
// with the notes, cannot drown a thousand notes' work.
//
// Prints its figure as FIGURE<TAB>name<TAB>value<TAB>anchor<TAB>goal<TAB>pass|fail
// (bench/run_all.sh collects these lines). Exits non-zero, printing no
// figure, when a conversion fails.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/main_flow.h"
#include "core/note.h"
#include "files/score_records.h"
#include "platform/command_tail.h"
#include "platform/platform_failure.h"

namespace {

constexpr double kGoal = 1.25;

// A melody over the editor's range with every value, dot and accidental,
// and about one rest in ten, from a fixed seed.
std::vector<Note> melody(int count) {
    std::vector<Note> notes = {Note{0, 120, 0, 0, 0, 1}};  // header: tempo 120, clef 1
    uint32_t seed = 1994;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int16_t>((seed >> 16) % range);
    };
    for (int i = 0; i < count; ++i) {
        const bool rest = next(10) == 0;
        notes.push_back(Note{static_cast<int16_t>(rest ? 0 : 1 + next(36)), static_cast<int16_t>(2 + next(7)), next(3),
                             static_cast<int16_t>(rest ? 0 : next(5)), static_cast<int16_t>(rest ? -1 : 0), 0});
    }
    return notes;
}

struct Melody {
    std::string name;
    int notes;
    std::vector<double> cpuMs;
};

double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One ctv2mid run on the score; false when it failed.
bool convert(const std::string& name) {
    setCommandTail({name});
    try {
        runConverter();
        return true;
    } catch (const ProgramExit& exit) {
        std::fprintf(stderr, "convert_growth_bench: ctv2mid %s ended with status %d\n", name.c_str(), exit.status());
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "convert_growth_bench: ctv2mid %s: %s\n", name.c_str(), failure.what());
    }
    return false;
}

// The fastest batch: what the machine's other work adds is never negative.
double fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main() {
    char pattern[] = "/tmp/convert_growth_XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
        std::perror("convert_growth_bench: scratch directory");
        return 1;
    }
    const std::filesystem::path scratch = pattern;
    std::vector<Melody> scores = {{"EMPTY", 0, {}}, {"FIRST", 1000, {}}, {"BENCH", 4000, {}}};
    int status = 0;
    for (const Melody& score : scores) {
        std::ofstream(score.name + ".CTV", std::ios::binary) << encodeScoreImage(melody(score.notes));
        if (!convert(score.name)) {  // also warms the page cache
            status = 1;
        }
    }
    // Batches taken in turn, so a busy machine slows all three alike.
    constexpr int kBatches = 25;
    constexpr int kRuns = 20;
    for (int batch = 0; batch < kBatches && status == 0; ++batch) {
        for (Melody& score : scores) {
            const double start = cpuMilliseconds();
            for (int run = 0; run < kRuns && status == 0; ++run) {
                if (!convert(score.name)) {
                    status = 1;
                }
            }
            score.cpuMs.push_back((cpuMilliseconds() - start) / kRuns);
        }
    }
    for (const Melody& score : scores) {
        struct stat info {};
        if (status == 0 && (stat((score.name + ".MID").c_str(), &info) != 0 || info.st_size < 30 + 6 * score.notes)) {
            std::fprintf(stderr, "convert_growth_bench: %s.MID is missing or too short\n", score.name.c_str());
            status = 1;
        }
    }
    std::filesystem::remove_all(scratch);
    if (status != 0) {
        return status;
    }

    const double empty = fastest(scores[0].cpuMs);
    const double perNote1000 = (fastest(scores[1].cpuMs) - empty) / scores[1].notes;
    const double perNote4000 = (fastest(scores[2].cpuMs) - empty) / scores[2].notes;
    if (perNote1000 <= 0 || perNote4000 <= 0) {
        std::fprintf(stderr, "convert_growth_bench: the notes took no CPU time beyond the empty score's\n");
        return 1;
    }
    const double ratio = perNote4000 / perNote1000;
    std::printf(
        "ctv2mid runs in one process, fastest of %d batches of %d, CPU time per run: empty score %.3f ms, "
        "1,000 notes %.3f ms, 4,000 notes %.3f ms\n",
        kBatches, kRuns, empty, fastest(scores[1].cpuMs), fastest(scores[2].cpuMs));
    std::printf("FIGURE\tctv2mid CPU per note, 4,000 / 1,000 notes\t%.2f\t%.3f us per note at 1,000\t<= %.2f\t%s\n",
                ratio, perNote1000 * 1000, kGoal, ratio <= kGoal ? "pass" : "fail");
    return 0;
}
