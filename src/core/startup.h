#pragma once
// What cantova does between being started and its first menu.

// Start-up steps 1 to 10: tables, score, state, graphics mode, title screen.
void startUp();
void showTitleScreen();
// Start-up and then the main loop; returns only through ProgramExit.
void runCantova();
