#pragma once
// The load and save dialogs of the "Carica/Salva" menu.

// Runs the chooser and loads the picked file; true when a file was read.
bool loadScore();
// Asks "Nome File:" and writes the score; true when it was written.
bool saveScore();
