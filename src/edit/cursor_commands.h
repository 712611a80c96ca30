// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cursor moves of the edit loop. The cursor stays within 1..4000 and
// never goes past the empty slot after the last note.

void moveRight();
void moveLeft();
void pageDown();
void pageUp();
void moveHome();
void moveEnd();
void toggleInsert();

// Puts a cursor that damaged state has pushed out of 1..4000 back in range.
void keepCursorInRange();
