// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the editor's benchmarks: the editor started on the headless
// host with a melody of 4,000 notes, one page of every kind of glyph (filled
// and hollow heads, flags, dots, ledger lines, accidentals, rests) repeated
// over it, and the edit loop's working area set up as the page redraw wants.

#include <cstdio>

#include "core/note.h"
#include "core/score_model.h"
#include "core/startup.h"
#include "host/headless/headless_host.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"
#include "platform/raster_surface.h"
#include "view/note_glyph.h"

inline constexpr Note kBenchPage[kPageColumns] = {
    {19, 4, 0, 0, 0, 0}, {23, 5, 1, 1, 0, 0}, {27, 8, 0, 3, 0, 0},  {1, 3, 2, 4, 0, 0},
    {20, 2, 0, 2, 0, 0}, {15, 1, 0, 0, 0, 0}, {19, 9, 2, 0, -1, 0}, {19, 4, 1, 0, -1, 0},
};

// False, with the reason on stderr under the benchmark's name, when the
// editor did not start.
inline bool startOnFullScore(HeadlessHost& host, const char* benchmark) {
    powerOn(host, true);
    try {
        startUp();
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "%s: the editor did not start: %s\n", benchmark, failure.what());
        return false;
    }
    for (int n = 1; n <= kMaxNotes; ++n) {
        score.notes[static_cast<size_t>(n)] = kBenchPage[(n - 1) % kPageColumns];
    }
    score.noteCount = kMaxNotes;
    resetWorldWindow();
    setViewport(0, 200, kScreenWidth - 1, 399);
    clearViewport();
    return true;
}
