#include <string>

#include "core/startup.h"
#include "platform/raster_surface.h"
#include "ui/text_output.h"

namespace {

// The banner's strokes: double verticals, single horizontals.
std::string toCodePage437(const std::u32string& text) {
    std::string bytes;
    for (char32_t c : text) {
        switch (c) {
            case U'╓':
                bytes.push_back('\xD6');
                break;
            case U'╖':
                bytes.push_back('\xB7');
                break;
            case U'╙':
                bytes.push_back('\xD3');
                break;
            case U'╜':
                bytes.push_back('\xBD');
                break;
            case U'╥':
                bytes.push_back('\xD2');
                break;
            case U'╨':
                bytes.push_back('\xD0');
                break;
            case U'╟':
                bytes.push_back('\xC7');
                break;
            case U'║':
                bytes.push_back('\xBA');
                break;
            case U'─':
                bytes.push_back('\xC4');
                break;
            default:
                bytes.push_back(static_cast<char>(c));
                break;
        }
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
