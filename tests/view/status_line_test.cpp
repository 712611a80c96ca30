// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/status_line.h"

#include <string>

#include "band_pixels.h"
#include "support/editor_harness.h"

namespace {

using StatusLineTest = ViewTest;

// Checks the text and the drawing of the editor's status line: the note name alone, the fields
// built from a note, and the pixels they leave on the screen. The note, octave and frequency come
// from the Note passed in, while tempo and mode come from the shared score and editor, so tests
// set those before asking for fields. The field texts are padded with blanks to a fixed width,
// which lets a redraw cover what stood there before.
TEST_F(StatusLineTest, NoteNamesAreSixCharacters) {
    struct Case {
        Note note;
        std::string name;
    };
    const Case cases[] = {
        {{1, 4, 0, 0, 0, 0}, "DO    "},      {{4, 4, 0, 1, 0, 0}, "FA #  "},     {{7, 4, 0, 4, 0, 0}, "SI bb "},
        {{5, 4, 0, 3, 0, 0}, "SOL b "},      {{12, 4, 0, 4, 0, 0}, "SOL bb"},    {{3, 4, 0, 2, 0, 0}, "MI    "},
        {{17, 4, 0, 9, 0, 0}, "MI    "},     {{36, 4, 0, 1, 0, 0}, "DO #  "},    {{15, 4, 0, 0, -1, 0}, "      "},
        {{0, 4, 0, 1, 0, 0}, "      "},      {{23, 4, 0, 0, 1, 0}, "      "},    {{-1, 4, 0, 0, 0, 0}, "LA    "},
        {{-32768, 4, 0, 0, 0, 0}, "LA    "}, {{32767, 4, 0, 0, 0, 0}, "SI    "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noteName(c.note), c.name) << c.note.step << " " << c.note.accidental << " " << c.note.rest;
    }
}

TEST_F(StatusLineTest, FieldsForNotesAndRests) {
    struct Case {
        Note note;
        const char* name;
        const char* octave;
        const char* frequency;
    };
    // The octave is (step - 1) / 7 + 2 in whole numbers: step 20 gives 19 / 7 = 2, so 4, and step
    // 36 gives 5, so 7.
    const Case cases[] = {
        {{1, 4, 0, 0, 0, 0}, "Nota: DO    ", "Ottava: 2", "Frequenza: 65 Hz   "},
        {{15, 4, 0, 0, 0, 0}, "Nota: DO    ", "Ottava: 4", "Frequenza: 262 Hz  "},
        {{36, 4, 0, 0, 0, 0}, "Nota: DO    ", "Ottava: 7", "Frequenza: 2093 Hz "},
        {{36, 4, 0, 1, 0, 0}, "Nota: DO #  ", "Ottava: 7", "Frequenza: 2217 Hz "},
        {{20, 4, 0, 0, 0, 0}, "Nota: LA    ", "Ottava: 4", "Frequenza: 440 Hz  "},
        {{15, 4, 0, 0, -1, 0}, "Nota:       ", "Ottava:  ", "Frequenza:         "},
        {{0, 0, 0, 0, 0, 0}, "Nota:       ", "Ottava:  ", "Frequenza:         "},
        // Beyond the frequency table there is no frequency, but the name stays.
        {{70, 4, 0, 0, 0, 0}, "Nota: SI    ", "Ottava:  ", "Frequenza:         "},
        // Octave 10 (a damaged step 57) keeps the field two cells wide.
        {{57, 4, 0, 0, 0, 0}, "Nota: DO    ", "Ottava:10", "Frequenza: 16863 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.step);
        const StatusLineFields fields = statusLineFields(c.note);
        // This test sets neither mode nor tempo, so both expectations rest on the state it starts
        // with: insert mode off, tempo 90.
        EXPECT_EQ(fields.mode, "SOVRASCRITTURA");
        EXPECT_EQ(fields.note, c.name);
        EXPECT_EQ(fields.octave, c.octave);
        EXPECT_EQ(fields.tempo, "Tempo: 90 ");
        EXPECT_EQ(fields.frequency, c.frequency);
    }
    // A natural sounds like no accidental.
    EXPECT_EQ(statusLineFields(Note{17, 4, 0, 2, 0, 0}).frequency, statusLineFields(Note{17, 4, 0, 0, 0, 0}).frequency);
    EXPECT_EQ(statusLineFields(Note{17, 4, 0, 2, 0, 0}).note, "Nota: MI    ");
}

TEST_F(StatusLineTest, TempoAndModeTexts) {
    struct Case {
        int tempo;
        const char* text;
    };
    // Four characters of the number with its sign place, then blanks; a
    // damaged tempo from a file is cut like any other.
    for (const Case& c :
         {Case{90, "Tempo: 90 "}, Case{30, "Tempo: 30 "}, Case{120, "Tempo: 120"}, Case{250, "Tempo: 250"},
          Case{0, "Tempo: 0  "}, Case{-5, "Tempo:-5  "}, Case{32767, "Tempo: 327"}, Case{-32768, "Tempo:-327"}}) {
        // With its sign place 32767 is " 32767", and the first four characters leave " 327".
        score.tempo = static_cast<int16_t>(c.tempo);
        EXPECT_EQ(statusLineFields(Note{}).tempo, c.text);
    }
    // Blanks bring the shorter word to 14 characters, the length of SOVRASCRITTURA.
    editor.insertMode = true;
    EXPECT_EQ(statusLineFields(Note{}).mode, " INSERIMENTO  ");
}

TEST_F(StatusLineTest, DrawnAtItsColumnsInItsColours) {
    HeadlessHost host;
    resetPlatform(host);
    setGraphicsMode();
    resetViewport();
    // Text row 26 covers pixel rows 400 to 415; marking it first shows later which cells the
    // drawing left alone.
    fillRect(0, 400, 639, 415, kMarker);
    score.tempo = 120;
    drawStatusLine(Note{36, 4, 0, 1, 0, 0});

    EXPECT_EQ(screenText(26, 1, 14, 15, 2), "SOVRASCRITTURA");
    EXPECT_EQ(screenText(26, 16, 12, 7, 0), "Nota: DO #  ");
    EXPECT_EQ(screenText(26, 29, 9, 7, 0), "Ottava: 7");
    EXPECT_EQ(screenText(26, 40, 10, 7, 0), "Tempo: 120");
    EXPECT_EQ(screenText(26, 52, 19, 7, 0), "Frequenza: 2217 Hz ");
    // These columns are the gaps between fields and the tail after the last, which ends at 52 + 19
    // - 1 = 70. Column 15 is sampled at x 8 * 14 + 3 = 115.
    for (int column : {15, 28, 38, 39, 50, 51, 71, 80}) {
        EXPECT_EQ(pixelAt(8 * (column - 1) + 3, 407), kMarker) << "column " << column << " is not written";
    }

    editor.insertMode = true;
    drawStatusLine(Note{36, 4, 0, 1, 0, 0});
    EXPECT_EQ(screenText(26, 1, 14, 15, 4), " INSERIMENTO  ");
    // Every cell is checked, so the blanks at columns 1, 13 and 14 must take the new background
    // too.
    for (int column = 1; column <= 14; ++column) {
        EXPECT_TRUE(cellColours(26, column, 15, 4)) << column;
    }
    EXPECT_EQ(screenText(26, 16, 12, 7, 0), "Nota: DO #  ");
}

}  // namespace
