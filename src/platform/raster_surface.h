// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 640x480, 16-colour raster surface with its viewport (clip rectangle),
// world window (linear map onto the viewport) and last point.

#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kNoColour = -1;

// Switches to the graphics screen: all black, the viewport is the whole
// screen, no world window, text cursor at row 1, column 1.
void setGraphicsMode();
bool graphicsModeActive();

// Clips to the rectangle (both corners included). The fill is done first;
// the frame is drawn one pixel outside the rectangle.
void setViewport(int x1, int y1, int x2, int y2, int fillColour = kNoColour, int frameColour = kNoColour);
void resetViewport();
void clearViewport();  // the viewport becomes black

// x1 maps to the viewport's left edge, x2 to its right, y1 to its top and y2
// to its bottom. Without a world window, coordinates are screen pixels.
void setWorldWindow(double x1, double y1, double x2, double y2);
void resetWorldWindow();

void drawLine(double x1, double y1, double x2, double y2, int colour);
void drawLineBy(double dx, double dy, int colour);  // from the last point
void drawRect(double x1, double y1, double x2, double y2, int colour);
void fillRect(double x1, double y1, double x2, double y2, int colour);

// Angles in radians, counterclockwise as seen on the screen from the
// direction of increasing x; an end below the start passes through angle 0.
// The radius is measured along x; an aspect below 1 makes the vertical
// half-axis radius * aspect. Afterwards the last point is the centre.
void drawArc(double centreX, double centreY, double radius, int colour, std::optional<double> startAngle = std::nullopt,
             std::optional<double> endAngle = std::nullopt, std::optional<double> aspect = std::nullopt);

// Fills the region around the point up to pixels of the border colour,
// within the viewport. Works on a whole-screen region without recursion.
void floodFill(double x, double y, int fillColour, int borderColour);

// Draws one 8x16 glyph into text cell (row, column), counted from 1. Plain:
// glyph pixels take the colour and the rest of the cell black. Combined: the
// glyph's pixels are combined with the screen by exclusive or.
void writeGlyph(uint8_t code, int row, int column, int colour, bool combine);

// Text cursor of the 80x30 grid, counted from 1.
inline constexpr int kTextRows = 30;
inline constexpr int kTextColumns = 80;
void moveTextCursor(int row, int column);
int textCursorRow();
int textCursorColumn();
void hideTextCursor();
bool textCursorHidden();
void lineEnd();  // column 1 of the next row

// The frame, for hosts and tests.
uint8_t pixelAt(int x, int y);
const uint8_t* frameData();  // kScreenWidth * kScreenHeight palette indices
// Changes whenever anything is drawn, so a host can present only new pictures.
uint64_t frameGeneration();

// Every pixel of the screen, for a passing dialog to put back exactly.
std::vector<uint8_t> copyFrame();
void restoreFrame(const std::vector<uint8_t>& pixels);
