// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real editor on the headless host from a clean state, and the
// helpers tests use to look at what it did.

#include <string>

#include "files/start_score.h"
#include "host/headless/headless_host.h"

struct EditorRun {
    bool scriptEnded = false;  // the program was waiting for input when the script ran out
    bool exited = false;       // the program ended itself
    int exitStatus = -1;
};

// Puts the tiny PC back to its power-on state (memory, keyboard, mouse,
// speaker, DOS) and installs the host.
void resetPlatform(HeadlessHost& host, bool mouseInstalled = true);

// Start-up and the main loop, driven by the host's script, until the script
// is done and the program waits, or the program ends.
EditorRun runEditor(HeadlessHost& host, bool mouseInstalled = true);
// The same, started with a score named on the command line.
EditorRun runEditor(HeadlessHost& host, const StartScore& start, bool mouseInstalled = true);

// Start-up only (tables, score, title screen), on a reset platform.
void startEditorOnly(HeadlessHost& host, bool mouseInstalled = true);

// The characters of text row (1-based) read back from the frame: each cell
// is matched against the font in the given colours; '?' where none fits.
std::string screenText(int row, int firstColumn, int length, int foreground, int background);

// Whether every pixel of the cell is either colour, with at least one of each
// unless the glyph is blank.
bool cellColours(int row, int column, int foreground, int background);
