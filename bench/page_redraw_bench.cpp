// Time of one full page redraw on the headless raster: the staff with its
// clef and eight notes, as the edit loop draws a page.

#include <chrono>
#include <cstdio>

#include "core/note.h"
#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "view/note_glyph.h"
#include "view/staff.h"

namespace {

// A page with filled and hollow heads, flags, dots, ledger lines,
// accidentals and rests.
constexpr Note kPage[kPageColumns] = {
    {19, 4, 0, 0, 0, 0}, {23, 5, 1, 1, 0, 0}, {27, 8, 0, 3, 0, 0},  {1, 3, 2, 4, 0, 0},
    {20, 2, 0, 2, 0, 0}, {15, 1, 0, 0, 0, 0}, {19, 9, 2, 0, -1, 0}, {19, 4, 1, 0, -1, 0},
};

void drawPage(int clef) {
    drawStaff(clef);
    for (int column = 1; column <= kPageColumns; ++column) {
        drawNote(clef, kPage[column - 1], column);
    }
}

}  // namespace

int main() {
    setGraphicsMode();
    for (int i = 0; i < 20; ++i) {  // warm up
        drawPage(1 + i % 8);
    }
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        drawPage(1 + i % 8);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double perPage = std::chrono::duration<double, std::micro>(elapsed).count() / kRounds;
    std::printf("page redraw (staff, clef, 8 notes): %.1f us per page over %d pages\n", perPage, kRounds);
    return 0;
}
