// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/undo_history.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/score_model.h"
#include "edit/edit_loop.h"
#include "files/recovery_writer.h"
#include "platform/raster_surface.h"

namespace {

// What a change can alter, as it stood when the change began.
struct State {
    std::array<Note, kMaxNotes + 1> notes{};
    std::array<std::string, kMaxNotes + 1> texts{};
    int16_t noteCount = 0;
    int16_t clef = 0;
    int16_t tempo = 0;
    int16_t cursor = 0;
    bool insertMode = false;
    std::string fileName;
    // The pixel row above the cursor strip: no redraw of the editing screen
    // reaches it, but a tall file chooser does.
    std::vector<uint8_t> topRow;
};

struct TextChange {
    int16_t index;
    std::string before;
    std::string after;
};

// The rarer parts of a change, kept apart so that a note's step stays small.
struct Extras {
    std::optional<std::string> nameBefore;  // set only when the change renamed the melody
    std::optional<std::string> nameAfter;
    std::vector<TextChange> texts;
    std::vector<uint8_t> topRowBefore;  // empty unless the change drew over it
    std::vector<uint8_t> topRowAfter;
};

// How the slots first..last of the melody changed.
enum class Splice : uint8_t {
    None,
    Replace,    // notes: before ^ after, field by field, one per slot; its own inverse
    ShiftUp,    // a note went in at first, the rest moved up: notes = {the new note, the one pushed off last}
    ShiftDown,  // the note at first went, the rest moved down: notes = {the removed note, the one now at last}
};

struct Step {
    Splice splice = Splice::None;
    bool insertBefore = false;
    bool insertAfter = false;
    int16_t first = 0;
    int16_t last = 0;
    int16_t noteCountBefore = 0;
    int16_t noteCountAfter = 0;
    int16_t cursorBefore = 0;
    int16_t cursorAfter = 0;
    int16_t clefBefore = 0;
    int16_t clefAfter = 0;
    int16_t tempoBefore = 0;
    int16_t tempoAfter = 0;
    bool cleanAfter = false;  // the state after it has nothing to save
    std::vector<Note> notes;
    std::unique_ptr<Extras> extras;
};

std::deque<Step> steps;
size_t done = 0;  // steps before the current state; steps from here on can be redone
// Whether the state before the oldest step has nothing to save; the states
// after the steps say so in cleanAfter.
bool cleanAtStart = true;
// The file name of the current state, as the history knows it.
std::string currentName;
State before;  // the state of the change under way

Note exclusiveOr(const Note& a, const Note& b) {
    const auto x = [](int16_t p, int16_t q) { return static_cast<int16_t>(p ^ q); };
    return Note{x(a.step, b.step), x(a.value, b.value),      x(a.dots, b.dots), x(a.accidental, b.accidental),
                x(a.rest, b.rest), x(a.reserved, b.reserved)};
}

Note& slot(int index) {
    return score.notes[static_cast<size_t>(index)];
}

std::vector<uint8_t> topPixelRow() {
    const uint8_t* frame = frameData();
    return std::vector<uint8_t>(frame, frame + kScreenWidth);
}

void putTopPixelRow(const std::vector<uint8_t>& row) {
    std::vector<uint8_t> picture = copyFrame();
    std::copy(row.begin(), row.end(), picture.begin());
    restoreFrame(picture);
}

bool& cleanFlag(size_t position) {
    return position == 0 ? cleanAtStart : steps[position - 1].cleanAfter;
}

void updateModified() {
    editor.modified = !cleanFlag(done);
    recoveryFollowsMelody();
}

// The smallest splice that turns the notes of before into the score's.
void recordNotes(Step& step) {
    const auto& old = before.notes;
    const auto& now = score.notes;
    int first = 0;
    while (first <= kMaxNotes && old[static_cast<size_t>(first)] == now[static_cast<size_t>(first)]) {
        ++first;
    }
    if (first > kMaxNotes) {
        return;
    }
    int last = kMaxNotes;
    while (old[static_cast<size_t>(last)] == now[static_cast<size_t>(last)]) {
        --last;
    }
    step.first = static_cast<int16_t>(first);
    step.last = static_cast<int16_t>(last);
    if (last > first) {
        const auto begin = static_cast<ptrdiff_t>(first);
        const auto end = static_cast<ptrdiff_t>(last);
        if (std::equal(old.begin() + begin, old.begin() + end, now.begin() + begin + 1)) {
            step.splice = Splice::ShiftUp;
            step.notes = {now[static_cast<size_t>(first)], old[static_cast<size_t>(last)]};
            return;
        }
        if (std::equal(old.begin() + begin + 1, old.begin() + end + 1, now.begin() + begin)) {
            step.splice = Splice::ShiftDown;
            step.notes = {old[static_cast<size_t>(first)], now[static_cast<size_t>(last)]};
            return;
        }
    }
    step.splice = Splice::Replace;
    step.notes.reserve(static_cast<size_t>(last - first + 1));
    for (int n = first; n <= last; ++n) {
        step.notes.push_back(exclusiveOr(old[static_cast<size_t>(n)], now[static_cast<size_t>(n)]));
    }
}

Extras& extrasOf(Step& step) {
    if (!step.extras) {
        step.extras = std::make_unique<Extras>();
    }
    return *step.extras;
}

void recordTextsAndName(Step& step) {
    for (size_t i = 0; i <= kMaxNotes; ++i) {
        if (before.texts[i] != score.texts[i]) {
            extrasOf(step).texts.push_back({static_cast<int16_t>(i), before.texts[i], score.texts[i]});
        }
    }
    if (before.fileName != editor.fileName) {
        extrasOf(step).nameBefore = before.fileName;
        extrasOf(step).nameAfter = editor.fileName;
    }
}

// A dialog of the change may have drawn where the editing screen never
// draws; undo and redo put back what was there on either side.
void recordTopRow(Step& step) {
    std::vector<uint8_t> topRow = topPixelRow();
    if (topRow != before.topRow) {
        extrasOf(step).topRowBefore = before.topRow;
        extrasOf(step).topRowAfter = std::move(topRow);
    }
}

void applyNotes(const Step& step, bool forward) {
    const int first = step.first;
    const int last = step.last;
    // Undoing a shift up is a shift down, and the other way round.
    const bool up = (step.splice == Splice::ShiftUp) == forward;
    switch (step.splice) {
        case Splice::None:
            return;
        case Splice::Replace:
            for (int n = first; n <= last; ++n) {
                slot(n) = exclusiveOr(slot(n), step.notes[static_cast<size_t>(n - first)]);
            }
            return;
        case Splice::ShiftUp:
        case Splice::ShiftDown:
            break;
    }
    // Moving up leaves first to fill, and first always holds notes[0] (the
    // note inserted, or the note removed); moving down leaves last, which
    // holds notes[1] (the note pushed off, or the note that came in).
    if (up) {
        std::copy_backward(score.notes.begin() + first, score.notes.begin() + last, score.notes.begin() + last + 1);
        slot(first) = step.notes[0];
    } else {
        std::copy(score.notes.begin() + first + 1, score.notes.begin() + last + 1, score.notes.begin() + first);
        slot(last) = step.notes[1];
    }
}

void apply(const Step& step, bool forward) {
    applyNotes(step, forward);
    score.noteCount = forward ? step.noteCountAfter : step.noteCountBefore;
    score.clef = forward ? step.clefAfter : step.clefBefore;
    score.tempo = forward ? step.tempoAfter : step.tempoBefore;
    editor.cursor = forward ? step.cursorAfter : step.cursorBefore;
    editor.insertMode = forward ? step.insertAfter : step.insertBefore;
    if (const Extras* extras = step.extras.get()) {
        for (const TextChange& text : extras->texts) {
            score.texts[static_cast<size_t>(text.index)] = forward ? text.after : text.before;
        }
        if (extras->nameBefore) {
            editor.fileName = forward ? *extras->nameAfter : *extras->nameBefore;
        }
        const std::vector<uint8_t>& topRow = forward ? extras->topRowAfter : extras->topRowBefore;
        if (!topRow.empty()) {
            putTopPixelRow(topRow);
        }
    }
    currentName = editor.fileName;
    markColumn = -1;  // the edit loop redraws the whole page
}

// Sets the name a step gives the melody on one side, keeping the record of
// names only while the two sides differ.
void renameSide(Step& step, bool after, const std::string& name) {
    Extras& extras = extrasOf(step);
    if (!extras.nameBefore) {
        extras.nameBefore = currentName;
        extras.nameAfter = currentName;
    }
    (after ? extras.nameAfter : extras.nameBefore) = name;
    if (extras.nameBefore == extras.nameAfter) {
        extras.nameBefore.reset();
        extras.nameAfter.reset();
    }
}

size_t stringBytes(const std::string& text) {
    // Short texts live inside the string itself.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

}  // namespace

void resetHistory() {
    steps.clear();
    done = 0;
    cleanAtStart = !editor.modified;
    currentName = editor.fileName;
}

void beginChange() {
    before.notes = score.notes;
    for (size_t i = 0; i <= kMaxNotes; ++i) {
        before.texts[i] = score.texts[i];
    }
    before.noteCount = score.noteCount;
    before.clef = score.clef;
    before.tempo = score.tempo;
    before.cursor = editor.cursor;
    before.insertMode = editor.insertMode;
    before.fileName = editor.fileName;
    before.topRow = topPixelRow();
}

void endChange(bool alwaysAStep) {
    Step step;
    recordNotes(step);
    recordTextsAndName(step);
    step.noteCountBefore = before.noteCount;
    step.noteCountAfter = score.noteCount;
    step.clefBefore = before.clef;
    step.clefAfter = score.clef;
    step.tempoBefore = before.tempo;
    step.tempoAfter = score.tempo;
    step.cursorBefore = before.cursor;
    step.cursorAfter = editor.cursor;
    step.insertBefore = before.insertMode;
    step.insertAfter = editor.insertMode;
    const bool changed = step.splice != Splice::None || step.extras || step.noteCountBefore != step.noteCountAfter ||
                         step.clefBefore != step.clefAfter || step.tempoBefore != step.tempoAfter;
    currentName = editor.fileName;
    if (!changed && !alwaysAStep) {
        return;
    }
    recordTopRow(step);
    steps.erase(steps.begin() + static_cast<ptrdiff_t>(done), steps.end());
    steps.push_back(std::move(step));
    ++done;
    if (steps.size() > kHistorySteps) {
        cleanAtStart = steps.front().cleanAfter;
        steps.pop_front();
        --done;
    }
    updateModified();
}

bool undoChange() {
    if (done == 0) {
        return false;
    }
    --done;
    apply(steps[done], false);
    updateModified();
    return true;
}

bool redoChange() {
    if (done == steps.size()) {
        return false;
    }
    apply(steps[done], true);
    ++done;
    updateModified();
    return true;
}

void markSaved() {
    if (editor.fileName != currentName) {
        // The state was saved under a new name: both steps that meet at it
        // now name it so.
        if (done > 0) {
            renameSide(steps[done - 1], true, editor.fileName);
        }
        if (done < steps.size()) {
            renameSide(steps[done], false, editor.fileName);
        }
        currentName = editor.fileName;
    }
    for (size_t position = 0; position <= steps.size(); ++position) {
        cleanFlag(position) = false;
    }
    markNew();
}

void markNew() {
    cleanFlag(done) = true;
    updateModified();
}

size_t undoSteps() {
    return done;
}

size_t redoSteps() {
    return steps.size() - done;
}

size_t historyBytes() {
    size_t bytes = 0;
    for (const Step& step : steps) {
        bytes += sizeof(Step) + step.notes.capacity() * sizeof(Note);
        if (const Extras* extras = step.extras.get()) {
            bytes += sizeof(Extras) + extras->texts.capacity() * sizeof(TextChange) + extras->topRowBefore.capacity() +
                     extras->topRowAfter.capacity();
            for (const TextChange& text : extras->texts) {
                bytes += stringBytes(text.before) + stringBytes(text.after);
            }
            if (extras->nameBefore) {
                bytes += stringBytes(*extras->nameBefore) + stringBytes(*extras->nameAfter);
            }
        }
    }
    return bytes;
}
