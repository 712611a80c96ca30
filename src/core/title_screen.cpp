// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>

#include "core/startup.h"
#include "platform/cp437_unicode.h"
#include "platform/raster_surface.h"
#include "ui/text_output.h"

namespace {

// The banner is kept readable in the program as Unicode and shown in the
// code page's box-drawing characters.
std::string toCodePage437(const std::u32string& text) {
    std::string bytes;
    for (char32_t c : text) {
        const auto code = std::find(kCp437ToUnicode.begin() + 0x20, kCp437ToUnicode.end(), c);
        bytes.push_back(static_cast<char>(code - kCp437ToUnicode.begin()));
    }
    return bytes;
}

// "CANTOVA", three rows high, 60 characters a row.
const std::u32string kBanner[3] = {
    U"   ╓─────  ╓────╖  ╥─╖  ╥  ──╥──  ╓────╖  ╥    ╥  ╓────╖    ",
    U"   ║       ╟────║  ║ ╙─╖║    ║    ║    ║  ╙╖  ╓╜  ╟────║    ",
    U"   ╙─────  ║    ║  ╨   ╙╜    ╨    ╙────╜   ╙──╜   ║    ║    ",
};

const char* const kCredit = " Bentis Roval - 1993 ";

}  // namespace

void showTitleScreen() {
    drawArc(320, 100, 300, 4, std::nullopt, std::nullopt, 0.25);
    floodFill(320, 100, 4, 4);
    drawArc(320, 100, 300, 15, std::nullopt, std::nullopt, 0.25);
    setColours(15, 4);
    for (int i = 0; i < 3; ++i) {
        moveTextCursor(6 + i, 10);
        printColoured(toCodePage437(kBanner[i]));
    }
    moveTextCursor(13, 40);
    setColours(7, 0);
    printColoured(kCredit);
}
