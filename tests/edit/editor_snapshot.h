// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What undo and redo must put back, copied out of the running editor by the
// tests themselves: the melody with its texts, the clef, the tempo, the file
// name, the cursor and the insert mode; and the picture.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "platform/window_title.h"

struct EditorSnapshot {
    std::array<Note, kMaxNotes + 1> notes{};
    std::array<std::string, kMaxNotes + 1> texts{};
    int noteCount = 0;
    int clef = 0;
    int tempo = 0;
    int cursor = 0;
    bool insertMode = false;
    std::string fileName;

    bool operator==(const EditorSnapshot&) const = default;
};

inline EditorSnapshot takeSnapshot() {
    EditorSnapshot s;
    s.notes = score.notes;
    s.texts = score.texts;
    s.noteCount = score.noteCount;
    s.clef = score.clef;
    s.tempo = score.tempo;
    s.cursor = editor.cursor;
    s.insertMode = editor.insertMode;
    s.fileName = editor.fileName;
    return s;
}

// Where two snapshots part, for a failure message.
inline std::string firstDifference(const EditorSnapshot& a, const EditorSnapshot& b) {
    for (size_t i = 0; i < a.notes.size(); ++i) {
        if (!(a.notes[i] == b.notes[i])) {
            return "note " + std::to_string(i) + " (step " + std::to_string(a.notes[i].step) + " against " +
                   std::to_string(b.notes[i].step) + ")";
        }
        if (a.texts[i] != b.texts[i]) {
            return "text " + std::to_string(i) + " (\"" + a.texts[i] + "\" against \"" + b.texts[i] + "\")";
        }
    }
    if (a.noteCount != b.noteCount) {
        return "noteCount " + std::to_string(a.noteCount) + " against " + std::to_string(b.noteCount);
    }
    if (a.clef != b.clef) {
        return "clef " + std::to_string(a.clef) + " against " + std::to_string(b.clef);
    }
    if (a.tempo != b.tempo) {
        return "tempo " + std::to_string(a.tempo) + " against " + std::to_string(b.tempo);
    }
    if (a.cursor != b.cursor) {
        return "cursor " + std::to_string(a.cursor) + " against " + std::to_string(b.cursor);
    }
    if (a.insertMode != b.insertMode) {
        return "insert mode";
    }
    if (a.fileName != b.fileName) {
        return "fileName \"" + a.fileName + "\" against \"" + b.fileName + "\"";
    }
    return "nothing";
}

// The pixels that differ, and the first of them, for a failure message.
inline std::string frameDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t count = 0;
    size_t first = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            if (count == 0) {
                first = i;
            }
            ++count;
        }
    }
    if (count == 0) {
        return "none";
    }
    return std::to_string(count) + " pixels, the first at x " + std::to_string(first % kScreenWidth) + ", y " +
           std::to_string(first / kScreenWidth);
}

// The window title carries "*" exactly while the melody is modified.
inline bool titleMarked() {
    const std::string& title = shownWindowTitle();
    return !title.empty() && title[0] == '*';
}
