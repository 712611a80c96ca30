// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/help_line.h"

#include "platform/raster_surface.h"
#include "ui/text_output.h"

namespace {
// Builds a fixed-width help row for a mode number and paints it over the old one, leaving its
// colour pair in force.
constexpr int kHelpForeground = 7;
constexpr int kHelpBackground = 6;

const char* const kEditHelp = "INVIO=Edit  ESC=Menu SPAZIO INS  CANC  BS  PGUP  PGDOWN  <-  ->";
// 1Eh and 1Fh are the up and down triangles of the display font.
const char* const kEntryHelp = "INVIO=Conf. ESC=Annulla N=Nota P=Pausa +/-=Alteraz. SPAZIO INS  \x1E  \x1F  <- ->";
}  // namespace

std::string helpLineText(int number) {
    const char* text = nullptr;
    if (number == 1) {
        text = kEditHelp;
    } else if (number == 2) {
        text = kEntryHelp;
    } else {
        return {};
    }
    std::string line(kTextColumns, ' ');
    const std::string help(text);
    // The text may run past the row's end: replace then lengthens the line, and the resize below
    // cuts it back to the row's width.
    line.replace(1, help.size(), help);
    line.resize(kTextColumns);
    return line;
}

void drawHelpLine(int number) {
    const std::string line = helpLineText(number);
    // An unknown number leaves the cursor and colours untouched too.
    if (line.empty()) {
        return;
    }
    moveTextCursor(kHelpRow, 1);
    setColours(kHelpForeground, kHelpBackground);
    printColoured(line);
}
