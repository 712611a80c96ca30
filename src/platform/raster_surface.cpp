// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/raster_surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/cp437_font.h"

namespace {

// Draws lines, boxes, ellipses, fills and characters into one frame with a byte per pixel. Shapes
// take world coordinates, which screenXOf and screenYOf map through the window onto the viewport
// and toPixel rounds; the pixel routines then clip to the viewport, whose corners are inclusive.
// Characters and the viewport's own frame ignore the viewport and are kept only to the screen.
// Lines, boxes and arcs leave a last point for drawLineBy, and drawing raises a generation number
// that tells a reader the picture may have changed.
struct Rect {
    int x1, y1, x2, y2;
};

// The first corner falls on the viewport's upper left pixel and the second on its lower right. The
// corners may be in either order, which mirrors that axis. While inactive, coordinates are plain
// screen pixels, not offsets into the viewport.
struct WorldWindow {
    bool active = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

std::array<uint8_t, kScreenWidth * kScreenHeight> frame{};
// setViewport keeps this ordered and within the screen; plot and the fills rely on that when they
// index the frame.
Rect viewport{0, 0, kScreenWidth - 1, kScreenHeight - 1};
WorldWindow window;
// The last point is kept in world coordinates, so a change of window moves the pixel it stands
// for.
double lastX = 0;
double lastY = 0;
int cursorRow = 1;
int cursorColumn = 1;
bool cursorHidden = false;
bool graphicsActive = false;
// Only ever goes up, even across setGraphicsMode, so an old number is not mistaken for a new
// picture.
uint64_t generation = 0;

// Keeps the low four bits: 17 becomes 1 and -1 becomes 15.
constexpr uint8_t toColour(int colour) {
    return static_cast<uint8_t>(colour & 0x0F);
}

void plot(int x, int y, uint8_t colour) {
    if (x < viewport.x1 || x > viewport.x2 || y < viewport.y1 || y > viewport.y2) {
        return;
    }
    frame[static_cast<size_t>(y * kScreenWidth + x)] = colour;
}

// Plots without the viewport, only kept on the screen (the viewport frame).
void plotOnScreen(int x, int y, uint8_t colour) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) {
        return;
    }
    frame[static_cast<size_t>(y * kScreenWidth + x)] = colour;
}

double scaleX() {
    // The span is taken without adding 1, so the window's far edge lands on the last pixel: a
    // window of 0 to 100 on pixels 0 to 639 has scale 6.39, and 100 maps to 639. setWorldWindow
    // keeps the divisor from being 0.
    return window.active ? (viewport.x2 - viewport.x1) / (window.x2 - window.x1) : 1.0;
}
double scaleY() {
    return window.active ? (viewport.y2 - viewport.y1) / (window.y2 - window.y1) : 1.0;
}

// World to screen, to the nearest pixel. Values far off the screen are kept
// within a range where integer arithmetic stays safe.
int toPixel(double v) {
    // Converting a double that does not fit an int is undefined, and the limit also bounds the
    // number of steps a line can take.
    const double limited = std::clamp(v, -1.0e6, 1.0e6);
    return static_cast<int>(std::nearbyint(limited));
}

double screenXOf(double x) {
    // With a viewport from 100 to 300 and a window from 0 to 10 the scale is 20, so x = 5 lands on
    // pixel 200.
    return window.active ? viewport.x1 + (x - window.x1) * scaleX() : x;
}
double screenYOf(double y) {
    return window.active ? viewport.y1 + (y - window.y1) * scaleY() : y;
}

void rasterLine(int x1, int y1, int x2, int y2, uint8_t colour) {
    // Trivially outside the viewport on one side: nothing to draw.
    if ((x1 < viewport.x1 && x2 < viewport.x1) || (x1 > viewport.x2 && x2 > viewport.x2) ||
        (y1 < viewport.y1 && y2 < viewport.y1) || (y1 > viewport.y2 && y2 > viewport.y2)) {
        return;
    }
    // Bresenham's line for all directions: dy is held negative, and err tells which axis is due. A
    // step may move x, y or both. From (0,0) to (2,1), err starts at 1 and the pixels are (0,0),
    // (1,1) and (2,1).
    long long dx = std::llabs(static_cast<long long>(x2) - x1);
    long long dy = -std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    int x = x1;
    int y = y1;
    for (;;) {
        plot(x, y, colour);
        // Tested after plotting, so the end point is drawn and a line of no length is one pixel.
        if (x == x2 && y == y2) {
            break;
        }
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void fillScreenRect(int x1, int y1, int x2, int y2, uint8_t colour) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // A rectangle wholly outside the viewport ends up with its first corner beyond its second, and
    // the loops do nothing.
    x1 = std::max(x1, viewport.x1);
    y1 = std::max(y1, viewport.y1);
    x2 = std::min(x2, viewport.x2);
    y2 = std::min(y2, viewport.y2);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            frame[static_cast<size_t>(y * kScreenWidth + x)] = colour;
        }
    }
}

double normalAngle(double a) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    a = std::fmod(a, kTurn);
    // fmod keeps the sign of its argument, so a negative angle is raised by a full turn: -90
    // degrees becomes 270.
    return a < 0 ? a + kTurn : a;
}

}  // namespace

void setGraphicsMode() {
    frame.fill(0);
    viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
    window = {};
    lastX = kScreenWidth / 2;
    lastY = kScreenHeight / 2;
    cursorRow = 1;
    cursorColumn = 1;
    cursorHidden = false;
    graphicsActive = true;
    ++generation;
}

bool graphicsModeActive() {
    return graphicsActive;
}

void setViewport(int x1, int y1, int x2, int y2, int fillColour, int frameColour) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    viewport = {std::clamp(x1, 0, kScreenWidth - 1), std::clamp(y1, 0, kScreenHeight - 1),
                std::clamp(x2, 0, kScreenWidth - 1), std::clamp(y2, 0, kScreenHeight - 1)};
    if (fillColour != kNoColour) {
        // Fills through the viewport just set, so the assignment above must come first.
        fillScreenRect(viewport.x1, viewport.y1, viewport.x2, viewport.y2, toColour(fillColour));
    }
    if (frameColour != kNoColour) {
        const uint8_t c = toColour(frameColour);
        // The frame lies one pixel outside the requested corners, before clamping. A side that
        // falls off the screen is therefore left out, not drawn along the screen's edge.
        for (int x = x1 - 1; x <= x2 + 1; ++x) {
            plotOnScreen(x, y1 - 1, c);
            plotOnScreen(x, y2 + 1, c);
        }
        for (int y = y1 - 1; y <= y2 + 1; ++y) {
            plotOnScreen(x1 - 1, y, c);
            plotOnScreen(x2 + 1, y, c);
        }
    }
    ++generation;
}

void resetViewport() {
    // No pixel changes, so the generation stays. An active world window now maps onto the whole
    // screen.
    viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
}

void clearViewport() {
    fillScreenRect(viewport.x1, viewport.y1, viewport.x2, viewport.y2, 0);
    ++generation;
}

void setWorldWindow(double x1, double y1, double x2, double y2) {
    // Equal corners would make scaleX or scaleY divide by zero.
    if (x1 == x2 || y1 == y2) {
        window = {};  // a window without extent maps nothing: keep pixels
        return;
    }
    window = {true, x1, y1, x2, y2};
}

void resetWorldWindow() {
    window = {};
}

void drawLine(double x1, double y1, double x2, double y2, int colour) {
    rasterLine(toPixel(screenXOf(x1)), toPixel(screenYOf(y1)), toPixel(screenXOf(x2)), toPixel(screenYOf(y2)),
               toColour(colour));
    // The unclipped end is remembered, even if no pixel of the line was visible.
    lastX = x2;
    lastY = y2;
    ++generation;
}

void drawLineBy(double dx, double dy, int colour) {
    // drawLine moves the last point to the new end, so repeated calls draw a connected path.
    drawLine(lastX, lastY, lastX + dx, lastY + dy, colour);
}

void drawRect(double x1, double y1, double x2, double y2, int colour) {
    const int sx1 = toPixel(screenXOf(x1));
    const int sy1 = toPixel(screenYOf(y1));
    const int sx2 = toPixel(screenXOf(x2));
    const int sy2 = toPixel(screenYOf(y2));
    const uint8_t c = toColour(colour);
    rasterLine(sx1, sy1, sx2, sy1, c);
    rasterLine(sx2, sy1, sx2, sy2, c);
    rasterLine(sx2, sy2, sx1, sy2, c);
    rasterLine(sx1, sy2, sx1, sy1, c);
    lastX = x2;
    lastY = y2;
    ++generation;
}

void fillRect(double x1, double y1, double x2, double y2, int colour) {
    // A mirrored window can swap the corners here; fillScreenRect puts them in order again.
    fillScreenRect(toPixel(screenXOf(x1)), toPixel(screenYOf(y1)), toPixel(screenXOf(x2)), toPixel(screenYOf(y2)),
                   toColour(colour));
    lastX = x2;
    lastY = y2;
    ++generation;
}

void drawArc(double centreX, double centreY, double radius, int colour, std::optional<double> startAngle,
             std::optional<double> endAngle, std::optional<double> aspect) {
    // The last point becomes the centre, not an end of the arc.
    lastX = centreX;
    lastY = centreY;
    ++generation;
    const int cx = toPixel(screenXOf(centreX));
    const int cy = toPixel(screenYOf(centreY));
    // Only the horizontal scale is applied, so without an aspect the shape is a circle in pixels
    // whatever the window's proportions. fabs covers a mirrored window.
    double horizontal = std::fabs(radius * scaleX());
    double vertical = horizontal;
    if (aspect) {
        // A positive aspect shrinks one axis and leaves the other at the full radius: radius 100
        // gives 100 by 50 for aspect 0.5, and 50 by 100 for aspect 2.
        if (*aspect < 1.0) {
            vertical = horizontal * std::fabs(*aspect);
        } else if (*aspect > 1.0) {
            horizontal = horizontal / *aspect;
        }
    }
    // The cap bounds the loops and keeps the products below well inside 64 bits: 4096 to the
    // fourth power is 2 to the 48th.
    const long long rx = std::llround(std::min(horizontal, 4096.0));
    const long long ry = std::llround(std::min(vertical, 4096.0));
    const uint8_t c = toColour(colour);
    // With only one of the two angles given, the whole outline is drawn.
    const bool partial = startAngle.has_value() && endAngle.has_value();
    const double from = partial ? normalAngle(*startAngle) : 0.0;
    const double to = partial ? normalAngle(*endAngle) : 0.0;

    // Draws one outline point if its angle is in the arc. Multiplying dy by rx and dx by ry undoes
    // the flattening: with rx 100 and ry 50, the offset (71, -35) counts as about 45 degrees. dy
    // is negated because rows grow downwards.
    auto put = [&](long long dx, long long dy) {
        if (partial) {
            // The parametric angle of the point, counterclockwise on screen.
            const double a = normalAngle(std::atan2(static_cast<double>(-dy) * static_cast<double>(std::max(rx, 1LL)),
                                                    static_cast<double>(dx) * static_cast<double>(std::max(ry, 1LL))));
            // A start beyond the end means the arc passes through angle 0: from 270 to 90 degrees
            // covers the right half.
            const bool inside = from <= to ? (a >= from && a <= to) : (a >= from || a <= to);
            if (!inside) {
                return;
            }
        }
        plot(static_cast<int>(cx + dx), static_cast<int>(cy + dy), c);
    };
    // One computed quarter is mirrored into four. Points on an axis are plotted twice, which
    // changes nothing since plot overwrites.
    auto put4 = [&](long long x, long long y) {
        put(x, y);
        put(-x, y);
        put(x, -y);
        put(-x, -y);
    };

    // With no extent along one axis the ellipse is a straight line, and with none along either a
    // single pixel.
    if (rx == 0 || ry == 0) {
        for (long long x = -rx; x <= rx; ++x)
            put(x, 0);
        for (long long y = -ry; y <= ry; ++y)
            put(0, y);
        return;
    }
    // Midpoint ellipse: an 8-connected outline, so a 4-connected fill inside
    // never leaks through it.
    const long long a2 = rx * rx;
    const long long b2 = ry * ry;
    long long x = 0;
    long long y = ry;
    // px and py stand for 2 * b2 * x and 2 * a2 * y and are kept up to date by addition.
    long long px = 0;
    long long py = 2 * a2 * y;
    put4(x, y);
    long long p = b2 - a2 * ry + (a2 + 2) / 4;
    // The flatter part of the quarter: x moves at each step, and y drops only when the midpoint
    // between the two candidate rows is not inside the ellipse. For rx = ry = 2 this part plots
    // (0,2), (1,2) and (2,1), then px reaches 16 against py 8 and it ends.
    while (px < py) {
        ++x;
        px += 2 * b2;
        if (p < 0) {
            p += b2 + px;
        } else {
            --y;
            py -= 2 * a2;
            p += b2 + px - py;
        }
        put4(x, y);
    }
    // The steeper part needs its own decision value, taken at x + 1/2 on the next row. Now y moves
    // at each step, and x grows only when that midpoint is not outside. It ends at y = 0, where
    // the quarters meet; in the example it adds (2,0).
    p = b2 * (2 * x + 1) * (2 * x + 1) / 4 + a2 * (y - 1) * (y - 1) - a2 * b2;
    while (y > 0) {
        --y;
        py -= 2 * a2;
        if (p > 0) {
            p += a2 - py;
        } else {
            ++x;
            px += 2 * b2;
            p += a2 - py + px;
        }
        put4(x, y);
    }
}

void floodFill(double x, double y, int fillColour, int borderColour) {
    ++generation;
    const int sx = toPixel(screenXOf(x));
    const int sy = toPixel(screenYOf(y));
    const uint8_t fill = toColour(fillColour);
    const uint8_t border = toColour(borderColour);
    // The pixel access below has no range check, so the start must be inside the viewport first.
    if (sx < viewport.x1 || sx > viewport.x2 || sy < viewport.y1 || sy > viewport.y2) {
        return;
    }
    auto at = [](int px, int py) -> uint8_t& { return frame[static_cast<size_t>(py * kScreenWidth + px)]; };
    if (at(sx, sy) == border) {
        return;
    }
    // Scanline fill with an explicit stack. When the fill colour is the
    // border colour, filled pixels stop the fill themselves; otherwise a
    // visited map keeps it from going round in circles.
    const bool needsMap = fill != border;
    // Comparing with the fill colour would not do in place of this map: pixels that had that
    // colour before the call must still be passed through.
    std::vector<uint8_t> visited(needsMap ? frame.size() : 0, 0);
    auto closed = [&](int px, int py) {
        return at(px, py) == border || (needsMap && visited[static_cast<size_t>(py * kScreenWidth + px)] != 0);
    };
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(sx, sy);
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // A waiting start may have been filled by another run since it was pushed, so it is tested
        // again.
        if (closed(px, py)) {
            continue;
        }
        int left = px;
        // The run spreads left and right until a closed pixel or the viewport's edge, and is then
        // filled whole.
        while (left > viewport.x1 && !closed(left - 1, py)) {
            --left;
        }
        int right = px;
        while (right < viewport.x2 && !closed(right + 1, py)) {
            ++right;
        }
        for (int i = left; i <= right; ++i) {
            at(i, py) = fill;
            if (needsMap) {
                visited[static_cast<size_t>(py * kScreenWidth + i)] = 1;
            }
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < viewport.y1 || ny > viewport.y2) {
                continue;
            }
            // Only the first pixel of each open stretch is pushed, since the run spreads sideways
            // when popped: open pixels at 3, 4, 5 and 8 give starts at 3 and 8. This keeps the
            // stack small.
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool open = !closed(i, ny);
                if (open && !inRun) {
                    stack.emplace_back(i, ny);
                }
                inRun = open;
            }
        }
    }
}

void writeGlyph(uint8_t code, int row, int column, int colour, bool combine) {
    // Cells outside the text grid are ignored, which is what lets the frame be indexed below
    // without a check per pixel.
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
        return;
    }
    const uint8_t c = toColour(colour);
    // Rows and columns count from 1 and a cell is 8 by 16 pixels: row 2, column 3 starts at x =
    // 16, y = 16.
    const int x0 = 8 * (column - 1);
    const int y0 = 16 * (row - 1);
    for (int gy = 0; gy < 16; ++gy) {
        const uint8_t bits = kCp437Font[code][gy];
        for (int gx = 0; gx < 8; ++gx) {
            uint8_t& pixel = frame[static_cast<size_t>((y0 + gy) * kScreenWidth + x0 + gx)];
            // The highest bit of a font row is its leftmost pixel.
            const bool on = (bits & (0x80 >> gx)) != 0;
            if (combine) {
                if (on) {
                    // Exclusive or leaves the background in place, and writing the same character
                    // again in the same colour restores it. Without combine the whole cell is
                    // replaced, its background by 0.
                    pixel = static_cast<uint8_t>(pixel ^ c);
                }
            } else {
                pixel = on ? c : 0;
            }
        }
    }
    ++generation;
}

void moveTextCursor(int row, int column) {
    // The position is stored as given; writeGlyph does the range check.
    cursorRow = row;
    cursorColumn = column;
}

int textCursorRow() {
    return cursorRow;
}
int textCursorColumn() {
    return cursorColumn;
}
void hideTextCursor() {
    cursorHidden = true;
}
bool textCursorHidden() {
    return cursorHidden;
}

void lineEnd() {
    cursorColumn = 1;
    // The screen never scrolls: nothing is written on the last row.
    cursorRow = std::min(cursorRow + 1, kTextRows);
}

uint8_t pixelAt(int x, int y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) {
        // A position off the screen reads as colour 0 instead of reaching outside the frame.
        return 0;
    }
    return frame[static_cast<size_t>(y * kScreenWidth + x)];
}

const uint8_t* frameData() {
    // This is the live frame, not a copy: the pointer stays valid, but later drawing shows through
    // it. Use copyFrame for a picture that must not change.
    return frame.data();
}

uint64_t frameGeneration() {
    return generation;
}

std::vector<uint8_t> copyFrame() {
    return {frame.begin(), frame.end()};
}

void restoreFrame(const std::vector<uint8_t>& pixels) {
    // Copies no more than both sides hold: a shorter picture replaces only the first pixels, and
    // the surplus of a longer one is ignored. The viewport, window and cursor stay as they are.
    std::copy_n(pixels.begin(), std::min(pixels.size(), frame.size()), frame.begin());
    ++generation;
}
