// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor's window is called: the melody and whether it changed.

#include <string>

// "Cantova" for a melody without a name, "FRERE.CTV - Cantova" once it has
// one, with "*" in front while it is modified; the file's own host name in
// UTF-8 ("canción de cuna.ctv - Cantova") for the file "cantova FILE"
// opened or named, never a DOS alias of it.
std::string windowTitle();
