// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_output.h"

#include "platform/raster_surface.h"
#include "platform/software_interrupt.h"

int16_t textForeground = 0;
int16_t textBackground = 0;

void setColours(int foreground, int background) {
    textForeground = static_cast<int16_t>(foreground);
    textBackground = static_cast<int16_t>(background);
}

void printColoured(const std::string& text) {
    if (!text.empty()) {
        const int row = textCursorRow();
        const int column = textCursorColumn();
        // Solid blocks in the background colour over the whole text first.
        Registers r;
        r.ax = 0x09DB;
        r.bx = static_cast<uint16_t>(textBackground & 0xFF);
        r.cx = static_cast<uint16_t>(text.size());
        softwareInterrupt(0x10, r);
        // Then each letter combined by exclusive or, so its pixels, which
        // were the background colour, become the foreground colour.
        const int combined = ((textForeground | 0x80) ^ textBackground) & 0xFF;
        for (size_t k = 0; k < text.size(); ++k) {
            moveTextCursor(row, column + static_cast<int>(k));
            Registers glyph;
            glyph.ax = static_cast<uint16_t>(0x0900 | static_cast<uint8_t>(text[k]));
            glyph.bx = static_cast<uint16_t>(combined);
            glyph.cx = 1;
            softwareInterrupt(0x10, glyph);
        }
    }
    lineEnd();
}
