// SPDX-License-Identifier: GPL-3.0-or-later
// Notes, clefs and tempos from a damaged file: every 16-bit value must draw
// without a crash, without endless loops and without touching the screen
// outside the band (the sanitizer build runs these too).

#include <array>
#include <cstdint>

#include "band_pixels.h"
#include "support/editor_harness.h"
#include "view/note_glyph.h"
#include "view/staff.h"
#include "view/status_line.h"

namespace {

constexpr std::array<int16_t, 8> kExtremes{0, 1, 36, 57, 58, 32767, -32768, -1};
constexpr std::array<int, 14> kClefs{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 32767, -32768, 12};

std::vector<Note> damagedNotes() {
    std::vector<Note> notes;
    for (int field = 0; field < 6; ++field) {
        for (int16_t v : kExtremes) {
            Note note{19, 9, 2, 1, 0, 0};
            int16_t* fields[] = {&note.step, &note.value, &note.dots, &note.accidental, &note.rest, &note.reserved};
            *fields[field] = v;
            notes.push_back(note);
        }
    }
    // All fields extreme at once: huge positions with the most flags.
    for (int16_t v : kExtremes) {
        notes.push_back(Note{v, v, v, v, v, v});
        notes.push_back(Note{v, 32767, 2, 4, 0, v});
    }
    return notes;
}

using DamagedValuesTest = ViewTest;

TEST_F(DamagedValuesTest, NotesAndClefsDrawOnlyInsideTheBand) {
    const auto notes = damagedNotes();
    for (int clef : kClefs) {
        SCOPED_TRACE(clef);
        drawStaff(clef);
        markScreenRows(0, 8);
        markScreenRows(192, kScreenHeight - 1);
        int column = 1;
        for (const Note& note : notes) {
            drawNote(clef, note, column);
            column = column % kPageColumns + 1;
        }
        for (int x = 0; x < kScreenWidth; x += 7) {
            for (int y : {0, 8, 192, 300, kScreenHeight - 1}) {
                ASSERT_EQ(pixelAt(x, y), kMarker) << x << "," << y;
            }
        }
    }
}

TEST_F(DamagedValuesTest, LowestAndHighestPositionsKeepTheirVisibleLedgerLines) {
    // Clef 1 with step -32768 puts the head at position 32801, far below.
    drawStaff(1);
    drawNote(1, Note{-32768, 4, 0, 0, 0, 0}, 2);
    for (int y : {135, 151, 167}) {
        EXPECT_EQ(bandPixel(228, y), kInk) << y;
    }
    // Step 32767 puts it at position -32734, far above.
    drawStaff(1);
    drawNote(1, Note{32767, 4, 0, 0, 0, 0}, 2);
    for (int y : {39, 23, 7}) {
        EXPECT_EQ(bandPixel(228, y), kInk) << y;
    }
    EXPECT_EQ(bandPixel(228, 31), kBack);
}

TEST_F(DamagedValuesTest, StatusLineTakesAnyNoteAndTempo) {
    HeadlessHost host;
    resetPlatform(host);
    setGraphicsMode();
    for (int16_t tempo : kExtremes) {
        score.tempo = tempo;
        for (const Note& note : damagedNotes()) {
            const StatusLineFields fields = statusLineFields(note);
            EXPECT_EQ(fields.note.size(), 12u);
            EXPECT_EQ(fields.tempo.size(), 10u);
            EXPECT_EQ(fields.frequency.size(), 19u);
            drawStatusLine(note);
        }
    }
}

}  // namespace
