// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/title_bar.h"

#include "platform/raster_surface.h"
#include "ui/text_output.h"

namespace {
// Paints one whole text row with a blank-padded title.
constexpr int kTitleRow = 27;
constexpr size_t kBarLength = 80;
}  // namespace

void showTitleBar(const std::string& text) {
    moveTextCursor(kTitleRow, 1);
    setColours(0, 7);
    std::string bar(kBarLength, ' ');
    // Equal counts go out and in, so the bar stays 80 long; text past 79 characters is cut.
    bar.replace(1, std::min(text.size(), kBarLength - 1), text, 0, kBarLength - 1);
    printColoured(bar);
}
