// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/raster_surface.h"
#include "platform/software_interrupt.h"

// int 10h. Only function 09h, write character and attribute at the cursor,
// in graphics mode: CX copies from the cursor to the right, the cursor stays.
// With bit 7 of BL set the glyph is combined with the screen by exclusive or.
void videoInterrupt(SegmentRegisters& r) {
    switch (r.ah()) {
        case 0x09: {
            const int row = textCursorRow();
            const int column = textCursorColumn();
            const bool combine = (r.bl() & 0x80) != 0;
            const int colour = r.bl() & 0x0F;
            for (int k = 0; k < r.cx; ++k) {
                if (column + k > kTextColumns) {
                    break;
                }
                writeGlyph(r.al(), row, column + k, colour, combine);
            }
            break;
        }
        default:
            break;
    }
}
