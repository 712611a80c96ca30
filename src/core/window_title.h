#pragma once
// What the editor's window is called: the melody and whether it changed.

#include <string>

// "Cantova" for a melody without a name, "FRERE.CTV - Cantova" once it has
// one, with "*" in front while it is modified.
std::string windowTitle();
