// SPDX-License-Identifier: GPL-3.0-or-later
#include <png.h>

#include <cstdio>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/raster_surface.h"
#include "platform/vga_palette.h"

// Converts the current frame row by row from palette indexes to 8-bit RGB and streams it through
// libpng, so one row buffer serves the whole picture. Returns true only when encoding and closing
// the file both succeed.
bool writePngSnapshot(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Also covers a failed info struct: libpng accepts null pointers here.
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(kScreenWidth) * 3);
    // With no error handlers given, libpng reports failures by jumping back here; row is built
    // earlier so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const uint8_t* frame = frameData();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // The low four bits pick the colour: 0x12 gives entry 2.
            const PaletteColour& c = kVgaPalette[frame[y * kScreenWidth + x] & 0x0F];
            row[static_cast<size_t>(x) * 3] = c.red;
            row[static_cast<size_t>(x) * 3 + 1] = c.green;
            row[static_cast<size_t>(x) * 3 + 2] = c.blue;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only now.
    return std::fclose(file) == 0;
}
