#pragma once
// The load and save dialogs of the "Carica/Salva" menu.

#include <string>

// Runs the chooser and loads the picked file; true when a file was read.
bool loadScore();
// Asks "Nome File:" and writes the score; true when it was written.
bool saveScore();
// Writes the score under fileName as "Salvataggio" writes it, without the
// dialog; a failure shows its box. True when it was written.
bool saveUnderFileName();
// The host file a save under fileName goes to; empty without a name, or
// when no such place can be found.
std::string hostPathOfFileName();
