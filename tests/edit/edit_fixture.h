// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the editing tests: a freshly started editor on the headless host,
// melodies put straight into the score, the edit loop run on a key script,
// and band pixels read back in band coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/score_model.h"
#include "edit/edit_loop.h"
#include "host/headless/headless_host.h"
#include "platform/raster_surface.h"
#include "support/editor_harness.h"
#include "ui/keys.h"
#include "view/clef_table.h"
#include "view/note_glyph.h"
#include "view/staff_band.h"

inline constexpr char kEsc = '\x1B';
inline constexpr char kEnter = '\r';
inline constexpr char kBackspace = '\x08';
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanPgUp = 0x49;
inline constexpr uint8_t kScanPgDn = 0x51;
inline constexpr uint8_t kScanHome = 0x47;
inline constexpr uint8_t kScanEnd = 0x4F;
inline constexpr uint8_t kScanIns = 0x52;
inline constexpr uint8_t kScanDel = 0x53;

// Steps whose heads sit in a space under clef 1 (no staff line through the
// centre), so a filled head shows ink at its centre: RE4 FA4 LA4 DO5 MI5.
inline constexpr int kSpaceSteps[] = {16, 18, 20, 22, 24};

inline Note quarter(int step) {
    return Note{static_cast<int16_t>(step), 4, 0, 0, 0, 0};
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override { startEditorOnly(host); }
    void TearDown() override { installHost(nullptr); }

    // count quarter notes, note i on kSpaceSteps[(i - 1) % 5].
    static void melody(int count) {
        for (int i = 1; i <= count; ++i) {
            score.notes[static_cast<size_t>(i)] = quarter(kSpaceSteps[(i - 1) % 5]);
        }
        score.noteCount = static_cast<int16_t>(count);
        clearAfterLast();
    }
    // Runs the edit loop on what the script holds; true when it ended with Esc
    // rather than waiting for more keys.
    static bool runEditLoop() {
        try {
            editLoop();
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }
    // The edit loop on these keys (extended keys as scan codes after 0).
    bool keys(std::initializer_list<std::string> script) {
        for (const std::string& k : script) {
            if (k.size() == 2 && k[0] == '\0') {
                host.extendedKey(static_cast<uint8_t>(k[1]));
            } else {
                host.text(k);
            }
        }
        return runEditLoop();
    }

    HeadlessHost host;
};

// Band coordinates to screen pixels, as the band's world window maps them.
inline int bandScreenX(double bandX) {
    return static_cast<int>(std::lround(1.0 + bandX * 636.0 / 639.0));
}
inline int bandScreenY(double bandY) {
    return static_cast<int>(std::lround(10.0 + bandY));
}

// Whether column 1..8 shows a filled head at the place of step under clef 1.
inline bool headShown(int column, int step) {
    const double y = staffPositionY(clefBase(1) - step);
    return pixelAt(bandScreenX(columnCentreX(column)), bandScreenY(y)) == 0;
}

// Whether column 1..8 shows no head at any of the space steps.
inline bool columnEmpty(int column) {
    for (int step : kSpaceSteps) {
        if (headShown(column, step)) {
            return false;
        }
    }
    return true;
}
