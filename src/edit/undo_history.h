// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The changes made to the melody, kept so that they can be taken back
// (Ctrl+Z) and made again (Ctrl+Y). A change is one whole action: a note
// stored, a Del, a Backspace, a clef or a tempo set, Nuovo, a load. Each
// step holds only what its change altered; the melody, the clef, the tempo,
// the file name, the cursor and the insert mode on either side of it come
// back from that.

#include <cstddef>

// The oldest step is forgotten when one more would exceed this.
inline constexpr size_t kHistorySteps = 10000;

// Nothing to undo or redo; the melody as it stands is the one last saved.
void resetHistory();

// Remembers the state a change starts from. Every beginChange is followed
// by one endChange.
void beginChange();
// Records the change as one step when it altered the melody, the clef, the
// tempo or the file name (or always, for a note stored whatever it was), and
// drops the steps that could have been redone. modified then says whether
// the state differs from the one last saved.
void endChange(bool alwaysAStep = false);

// Puts back the state just before the last change (undo) or just after the
// next one (redo), and asks the edit loop for a whole redraw. False, with
// nothing done, when there is no such step.
bool undoChange();
bool redoChange();

// The melody as it stands is now the one in its file (a save or a load):
// reaching this state again clears modified, and any other state sets it. A
// save that named the melody names this state too.
void markSaved();
// The melody as it stands is a new one (Nuovo): like the state last saved,
// it has nothing to save, until the next save or load.
void markNew();

// For the benchmarks: steps kept, and the bytes they hold.
size_t undoSteps();
size_t redoSteps();
size_t historyBytes();
