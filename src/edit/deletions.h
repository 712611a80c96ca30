// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two deletions of the edit loop. Whole note records move down; the
// texts stay at their index.

// Backspace: deletes the note before the cursor (the last note when the
// cursor is on the empty slot after it); nothing at index 1.
void deleteBefore();
// Del: deletes the note at the cursor, which then shows the note after it;
// nothing on the empty slot.
void deleteAt();
