// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top level after start-up: menus, commands, the save question.

#include <cstdint>
#include <string>

extern int16_t nextMenu;    // -1 edit loop, 0 command menu, 1 clef menu, 2 load and save menu
extern int16_t menuResult;  // item chosen, or 27 for Esc
extern std::string lastKey;

// Never returns; the program ends through "Uscita" (endProgram).
[[noreturn]] void mainLoop();
bool askSaveChanges();
// After a load: the clef and tempo of the file's header, the cursor on the
// first note, the whole page redrawn, the clef menu on the loaded clef.
void takeLoadedScore();
