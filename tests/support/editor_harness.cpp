// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_harness.h"

#include "core/main_loop.h"
#include "core/startup.h"
#include "platform/cp437_font.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"
#include "platform/raster_surface.h"

// Drives the editor on an emulated machine and reads the result back from its pixels. Each run
// goes through a power-on first, so nothing on that machine carries over from an earlier one. The
// program is left by exception, which is turned into an EditorRun. The screen helpers then look at
// the frame that run left, in cells of 8 by 16 pixels counted from 1.
void resetPlatform(HeadlessHost& host, bool mouseInstalled) {
    powerOn(host, mouseInstalled);
}

void startEditorOnly(HeadlessHost& host, bool mouseInstalled) {
    resetPlatform(host, mouseInstalled);
    startUp();
}

namespace {

template <typename Program>
EditorRun runUntilDone(HeadlessHost& host, bool mouseInstalled, const Program& program) {
    resetPlatform(host, mouseInstalled);
    EditorRun run;
    // These two exceptions are the expected ends of a run; others pass on to the caller. If the
    // program simply returns, both flags stay false and the status stays -1.
    try {
        program();
    } catch (const ScriptEnded&) {
        run.scriptEnded = true;
    } catch (const ProgramExit& exit) {
        run.exited = true;
        run.exitStatus = exit.status();
    }
    return run;
}

}  // namespace

EditorRun runEditor(HeadlessHost& host, bool mouseInstalled) {
    return runUntilDone(host, mouseInstalled, [] { runCantova(); });
}

EditorRun runEditor(HeadlessHost& host, const StartScore& start, bool mouseInstalled) {
    return runUntilDone(host, mouseInstalled, [&] { runCantova(start); });
}

namespace {

// Row 2, column 3 starts at x 16, y 16. The highest bit of a font byte is the leftmost pixel, and
// one wrong pixel rules the code out.
bool cellShows(int row, int column, int code, int foreground, int background) {
    const int x0 = 8 * (column - 1);
    const int y0 = 16 * (row - 1);
    for (int gy = 0; gy < 16; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            const bool on = (kCp437Font[code][gy] & (0x80 >> gx)) != 0;
            if (pixelAt(x0 + gx, y0 + gy) != (on ? foreground : background)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string screenText(int row, int firstColumn, int length, int foreground, int background) {
    std::string text;
    for (int column = firstColumn; column < firstColumn + length; ++column) {
        char found = '?';
        // Printable ASCII first, then the rest of the code page.
        for (int code = 32; code < 256 + 32; ++code) {
            // Runs 32 to 255, then 0 to 31 (256 % 256 is 0), so a blank cell reads as a space
            // before another code with an empty glyph can match.
            const int c = code % 256;
            if (cellShows(row, column, c, foreground, background)) {
                found = static_cast<char>(c);
                break;
            }
        }
        text.push_back(found);
    }
    return text;
}

bool cellColours(int row, int column, int foreground, int background) {
    bool sawForeground = false;
    bool sawBackground = false;
    for (int y = 16 * (row - 1); y < 16 * row; ++y) {
        for (int x = 8 * (column - 1); x < 8 * column; ++x) {
            const int p = pixelAt(x, y);
            if (p == foreground) {
                sawForeground = true;
            } else if (p == background) {
                sawBackground = true;
            } else {
                // One pixel of a third colour settles it.
                return false;
            }
        }
    }
    return sawBackground || sawForeground;
}
