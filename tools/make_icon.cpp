// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon, two beamed quavers in white on the title screen's
// red disc with its white rim and the black of the screen around it, on the
// raster surface at each size of the icon theme. Each size is drawn at its
// own pixel size, in the 16 colours, rather than scaled from a large picture,
// so the small ones stay sharp. The SVG carries the same shapes as the
// largest size.
// usage: make_icon OUTPUT_DIR
// writes OUTPUT_DIR/SxS/apps/cantova.png for each size and
// OUTPUT_DIR/scalable/apps/cantova.svg.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/raster_surface.h"
#include "platform/vga_palette.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

constexpr int kBlack = 0;
constexpr int kRed = 4;
constexpr int kWhite = 15;
// Never part of the drawing: whatever keeps it is transparent.
constexpr int kClear = 5;

// The drawing at one size, in pixels of that size on a continuous plane:
// pixel (x, y) covers x..x+1 and y..y+1, and is painted when its centre lies
// inside a shape. Stems and the beam's ends sit on whole pixels, so they
// stay sharp at every size.
struct IconShape {
    int size;
    double margin;          // transparent border
    double edge;            // black edge round the rim
    double rim;             // white rim
    double headRx, headRy;  // the note heads' half-axes, before the tilt
    double head1X, head1Y;  // centres
    double head2X, head2Y;
    double stem1X, stem2X;  // left edges of the stems
    double stemWidth;
    double beamLeftY, beamRightY;  // top of the beam at its two ends
    double beamThickness;
};

// The heads lean up to the right, as engraved heads do.
constexpr double kHeadTilt = 20.0 * std::numbers::pi / 180.0;

double whole(double v) {
    return std::round(v);
}

// Half the width of a tilted head.
double headReach(double rx, double ry) {
    return std::sqrt(rx * rx * std::cos(kHeadTilt) * std::cos(kHeadTilt) +
                     ry * ry * std::sin(kHeadTilt) * std::sin(kHeadTilt));
}

IconShape shapeFor(int size) {
    const double n = size;
    IconShape s{};
    s.size = size;
    s.margin = size >= 48 ? whole(n / 32) : 0;
    s.edge = size >= 32 ? std::max(1.0, whole(n / 64)) : 0;
    s.rim = std::max(1.0, whole(n / 16));
    s.stemWidth = std::max(1.0, whole(n / 28));
    s.headRx = n * 0.12;
    s.headRy = n * 0.082;
    // Stems' right edges, then the heads hung on them.
    const double stem1Right = whole(n * 0.46);
    const double stem2Right = whole(n * 0.75);
    s.stem1X = stem1Right - s.stemWidth;
    s.stem2X = stem2Right - s.stemWidth;
    const double reach = headReach(s.headRx, s.headRy);
    s.head1X = stem1Right - reach + n / 64;
    s.head2X = stem2Right - reach + n / 64;
    s.head1Y = whole(n * 0.70);
    s.head2Y = whole(n * 0.64);
    s.beamLeftY = whole(n * 0.25);
    s.beamRightY = whole(n * 0.19);
    s.beamThickness = std::max(2.0, whole(n * 0.09));
    return s;
}

// Paints every pixel whose centre passes the test, row by row, one line for
// each run.
template <class Inside>
void fillShape(int size, int colour, Inside inside) {
    for (int y = 0; y < size; ++y) {
        int runStart = -1;
        for (int x = 0; x <= size; ++x) {
            const bool in = x < size && inside(x + 0.5, y + 0.5);
            if (in && runStart < 0) {
                runStart = x;
            } else if (!in && runStart >= 0) {
                drawLine(runStart, y, x - 1, y, colour);
                runStart = -1;
            }
        }
    }
}

void fillDisc(int size, double radius, int colour) {
    const double c = size / 2.0;
    fillShape(size, colour,
              [&](double x, double y) { return (x - c) * (x - c) + (y - c) * (y - c) <= radius * radius; });
}

void fillHead(const IconShape& s, double cx, double cy) {
    const double cosT = std::cos(kHeadTilt);
    const double sinT = std::sin(kHeadTilt);
    fillShape(s.size, kWhite, [&](double x, double y) {
        // Along the leaning axis and across it (y grows downwards).
        const double u = (x - cx) * cosT - (y - cy) * sinT;
        const double v = (x - cx) * sinT + (y - cy) * cosT;
        return (u * u) / (s.headRx * s.headRx) + (v * v) / (s.headRy * s.headRy) <= 1.0;
    });
}

void drawIcon(const IconShape& s) {
    setGraphicsMode();
    setViewport(0, 0, s.size - 1, s.size - 1, kClear);
    const double outer = s.size / 2.0 - s.margin;
    if (s.edge > 0) {
        fillDisc(s.size, outer, kBlack);
    }
    fillDisc(s.size, outer - s.edge, kWhite);
    fillDisc(s.size, outer - s.edge - s.rim, kRed);

    fillHead(s, s.head1X, s.head1Y);
    fillHead(s, s.head2X, s.head2Y);
    const double left = s.stem1X;
    const double right = s.stem2X + s.stemWidth;
    fillShape(s.size, kWhite, [&](double x, double y) {
        const bool stem1 = x >= s.stem1X && x < s.stem1X + s.stemWidth && y >= s.beamLeftY && y < s.head1Y;
        const bool stem2 = x >= s.stem2X && x < s.stem2X + s.stemWidth && y >= s.beamRightY && y < s.head2Y;
        const double top = s.beamLeftY + (s.beamRightY - s.beamLeftY) * (x - left) / (right - left);
        const bool beam = x >= left && x < right && y >= top && y < top + s.beamThickness;
        return stem1 || stem2 || beam;
    });
    resetViewport();
}

bool writeIconPng(const std::filesystem::path& path, int size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t colour = pixelAt(x, y);
            const PaletteColour& c = kVgaPalette[colour];
            const bool clear = colour == kClear;
            png_byte* out = &row[static_cast<size_t>(x) * 4];
            out[0] = clear ? 0 : c.red;
            out[1] = clear ? 0 : c.green;
            out[2] = clear ? 0 : c.blue;
            out[3] = clear ? 0 : 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

std::string rgb(int colour) {
    const PaletteColour& c = kVgaPalette[static_cast<size_t>(colour)];
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

// The largest drawing as shapes, on the same plane as its pixels.
bool writeIconSvg(const std::filesystem::path& path) {
    const IconShape s = shapeFor(kSizes[std::size(kSizes) - 1]);
    const double c = s.size / 2.0;
    const double outer = c - s.margin;
    const double left = s.stem1X;
    const double right = s.stem2X + s.stemWidth;
    const double tiltDegrees = -kHeadTilt * 180.0 / std::numbers::pi;
    std::ofstream out(path);
    auto circle = [&](double r, int colour) {
        out << "  <circle cx=\"" << c << "\" cy=\"" << c << "\" r=\"" << r << "\" fill=\"" << rgb(colour) << "\"/>\n";
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << s.size << "\" height=\"" << s.size
        << "\" viewBox=\"0 0 " << s.size << ' ' << s.size << "\">\n"
        << "  <title>Cantova</title>\n";
    circle(outer, kBlack);
    circle(outer - s.edge, kWhite);
    circle(outer - s.edge - s.rim, kRed);
    out << "  <g fill=\"" << rgb(kWhite) << "\">\n";
    for (const auto& [x, y] : {std::pair{s.head1X, s.head1Y}, std::pair{s.head2X, s.head2Y}}) {
        out << "    <ellipse cx=\"" << x << "\" cy=\"" << y << "\" rx=\"" << s.headRx << "\" ry=\"" << s.headRy
            << "\" transform=\"rotate(" << tiltDegrees << ' ' << x << ' ' << y << ")\"/>\n";
    }
    out << "    <rect x=\"" << s.stem1X << "\" y=\"" << s.beamLeftY << "\" width=\"" << s.stemWidth << "\" height=\""
        << s.head1Y - s.beamLeftY << "\"/>\n"
        << "    <rect x=\"" << s.stem2X << "\" y=\"" << s.beamRightY << "\" width=\"" << s.stemWidth << "\" height=\""
        << s.head2Y - s.beamRightY << "\"/>\n"
        << "    <polygon points=\"" << left << ',' << s.beamLeftY << ' ' << right << ',' << s.beamRightY << ' ' << right
        << ',' << s.beamRightY + s.beamThickness << ' ' << left << ',' << s.beamLeftY + s.beamThickness << "\"/>\n"
        << "  </g>\n"
        << "</svg>\n";
    out.close();
    return !out.fail();
}

// The window's own icon, for the window host to hand the desktop: the
// drawing at one size as 32-bit ARGB pixels in a C++ source.
bool writeIconSource(const std::filesystem::path& path, int size) {
    drawIcon(shapeFor(size));
    std::ofstream out(path);
    out << "// The window icon, drawn by make_icon; generated, not edited.\n"
        << "#include \"host/sdl/window_icon.h\"\n\n"
        << "const int kWindowIconSize = " << size << ";\n"
        << "const uint32_t kWindowIconPixels[" << size * size << "] = {\n";
    for (int y = 0; y < size; ++y) {
        out << "   ";
        for (int x = 0; x < size; ++x) {
            const uint8_t colour = pixelAt(x, y);
            const PaletteColour& c = kVgaPalette[colour];
            const uint32_t argb = colour == kClear ? 0u
                                                   : (0xFFu << 24) | (static_cast<uint32_t>(c.red) << 16) |
                                                         (static_cast<uint32_t>(c.green) << 8) | c.blue;
            char text[16];
            std::snprintf(text, sizeof text, " 0x%08X,", argb);
            out << text;
        }
        out << "\n";
    }
    out << "};\n";
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--window-icon") {
        if (!writeIconSource(argv[2], 64)) {
            std::cerr << "make_icon: cannot write " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: make_icon OUTPUT_DIR | make_icon --window-icon OUT.cpp\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code error;
    for (int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = root / name / "apps";
        std::filesystem::create_directories(dir, error);
        drawIcon(shapeFor(size));
        if (!writeIconPng(dir / "cantova.png", size)) {
            std::cerr << "make_icon: cannot write " << (dir / "cantova.png").string() << "\n";
            return 1;
        }
    }
    const std::filesystem::path scalable = root / "scalable" / "apps";
    std::filesystem::create_directories(scalable, error);
    if (!writeIconSvg(scalable / "cantova.svg")) {
        std::cerr << "make_icon: cannot write " << (scalable / "cantova.svg").string() << "\n";
        return 1;
    }
    return 0;
}
