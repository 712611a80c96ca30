// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/staff_band.h"

#include "core/score_model.h"
#include "platform/raster_surface.h"

namespace {
// Maps band coordinates onto the band's screen rectangle, sized from the editor's settings.
// Colours are passed only to wipe the band; without them the notes already drawn stay.
constexpr int kBandFrameColour = 15;
}

void setStaffBand(bool clear) {
    setWorldWindow(0.0, 0.0, editor.screenWidth - 1, editor.staffHeight);
    const int right = editor.screenWidth - 3;
    const int top = editor.staffTop;
    const int bottom = editor.staffTop + editor.staffHeight;
    if (clear) {
        setViewport(1, top, right, bottom, editor.staffBackColour, kBandFrameColour);
    } else {
        setViewport(1, top, right, bottom);
    }
}
