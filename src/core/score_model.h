// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The melody in memory and the editor state that every editor Part shares.
// Module-level, created at start-up and alive until the program ends.

#include <array>
#include <cstdint>
#include <string>

#include "core/note.h"

inline constexpr int kMaxNotes = 4000;
inline constexpr int kMaxTextLength = 20;

struct Score {
    // Element 0 is the header: the tempo in value, the clef in reserved.
    std::array<Note, kMaxNotes + 1> notes{};
    // Carried between file and memory only; never shown.
    std::array<std::string, kMaxNotes + 1> texts{};
    int16_t noteCount = 0;
    int16_t clef = 1;
    int16_t tempo = 90;
};

struct EditorState {
    int16_t cursor = 1;
    bool insertMode = false;
    bool modified = false;
    Note entryNote{0, 4, 0, 0, 0, 0};
    std::string fileName;
    // The file's own host name, UTF-8 as it is ("canción de cuna.ctv"),
    // while the melody is the one "cantova FILE" opened or named; the title
    // shows it in place of the DOS name. Empty otherwise.
    std::string titleName;

    // View constants, set at start-up.
    int16_t inkColour = 0;
    int16_t staffBackColour = 7;
    int16_t markColour = 2;
    int16_t screenWidth = 640;
    int16_t screenHeight = 480;
    int16_t staffTop = 10;
    int16_t staffHeight = 180;
};

extern Score score;
extern EditorState editor;

// Empties the melody, keeping the clef and the tempo.
void newScore();
// Empties the slot after the last note, when there is one.
void clearAfterLast();
