// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the view tests: a clean screen and editor, and band coordinates
// turned into screen pixels the way the band's world window maps them.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "view/staff_band.h"

inline constexpr int kInk = 0;
inline constexpr int kBack = 7;
inline constexpr int kMarker = 5;  // a colour the view never draws

// Band x 0 -> screen 1, 639 -> 637; band y 0 -> screen 10, 180 -> 190.
inline int screenX(double bandX) {
    return static_cast<int>(std::lround(1.0 + bandX * 636.0 / 639.0));
}
inline int screenY(double bandY) {
    return static_cast<int>(std::lround(10.0 + bandY));
}
inline int bandPixel(double bandX, double bandY) {
    return pixelAt(screenX(bandX), screenY(bandY));
}

inline std::vector<uint8_t> frameCopy() {
    return {frameData(), frameData() + kScreenWidth * kScreenHeight};
}

// Paints screen rows y1..y2 in the marker colour, then puts the band back.
inline void markScreenRows(int y1, int y2) {
    resetViewport();
    resetWorldWindow();
    fillRect(0, y1, kScreenWidth - 1, y2, kMarker);
    setStaffBand(false);
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setGraphicsMode();
        editor = EditorState{};
        score.tempo = 90;
        score.clef = 1;
        readFrequencyTable();
    }
};
