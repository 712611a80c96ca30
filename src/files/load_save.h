// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The load and save dialogs of the "Carica/Salva" menu.

#include <string>

// Asked before a save replaces a file that changed on disk since it was
// loaded or last saved here (code page 437: 8Ah is the e with a grave).
inline constexpr const char* kChangedOnDiskQuestion = "Il file \x8A cambiato sul disco: sovrascrivere ?";
// Shown when a file is loaded that another running editor has open.
inline constexpr const char* kOpenElsewhereLine = "Attenzione: il file \x8A aperto in un altro editor";

// Runs the chooser and loads the picked file; true when a file was read.
bool loadScore();
// Loads the host file as a pick of name in the chooser loads it: read and
// checked first (a failure box, and false, for a file it cannot take), then
// the melody, fileName and modified; a save under the unchanged name goes
// back to that file.
bool loadScoreFromHost(const std::string& name, const std::string& hostPath);
// Names the melody for a file yet to be made: the save dialog offers name,
// and saving under it makes that host file.
void nameNewScore(const std::string& name, const std::string& hostPath);
// Asks "Nome File:" and writes the score; true when it was written.
bool saveScore();
// Writes the score under fileName as "Salvataggio" writes it, without the
// dialog; a failure shows its box. True when it was written.
bool saveUnderFileName();
// The host file a save under fileName goes to; empty without a name, or
// when no such place can be found.
std::string hostPathOfFileName();
// The host file the melody was loaded from, last saved to or named for;
// empty for a melody with none.
std::string boundHostPath();
// A new editor knows no file yet (start-up).
void forgetKnownFile();
