// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What cantova does between being started and its first menu.

// Start-up steps 1 to 10: tables, score, state, graphics mode, title screen.
void startUp();
void showTitleScreen();
struct StartScore;

// Start-up and then the main loop; returns only through ProgramExit.
void runCantova();
// The same with a score named at start: it is opened (openStartScore) and
// the edit loop comes first, as after "Caricamento".
void runCantova(const StartScore& start);
