#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the installed icon pictures with a PNG reader of its own.

  desktop_icon_check.py png SIZE FILE    FILE is a SIZE x SIZE picture of the icon
  desktop_icon_check.py svg FILE         FILE is a well-formed SVG document
  desktop_icon_check.py same DRAWN FILE  the SVG drawn by a renderer (DRAWN) and
                                         the PNG FILE show the same picture

Each check prints what is wrong and exits 1, or exits 0.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

# The 16 colours of the VGA palette; the icon is drawn in them alone.
PALETTE = {
    (0x00, 0x00, 0x00): "black", (0x00, 0x00, 0xAA): "blue", (0x00, 0xAA, 0x00): "green",
    (0x00, 0xAA, 0xAA): "cyan", (0xAA, 0x00, 0x00): "red", (0xAA, 0x00, 0xAA): "magenta",
    (0xAA, 0x55, 0x00): "brown", (0xAA, 0xAA, 0xAA): "light grey", (0x55, 0x55, 0x55): "dark grey",
    (0x55, 0x55, 0xFF): "light blue", (0x55, 0xFF, 0x55): "light green", (0x55, 0xFF, 0xFF): "light cyan",
    (0xFF, 0x55, 0x55): "light red", (0xFF, 0x55, 0xFF): "light magenta", (0xFF, 0xFF, 0x55): "yellow",
    (0xFF, 0xFF, 0xFF): "white",
}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_png(path):
    """Returns (width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG file")
    at = 8
    header = None
    compressed = b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail(f"{path}: chunk {kind!r} fails its CRC")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        fail(f"{path} has no IHDR chunk")
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        fail(f"{path}: depth {depth}, colour type {colour_type}, interlace {interlace} is not read here")
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(compressed)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        fail(f"{path}: image data of {len(raw)} bytes for {width}x{height}")
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                fail(f"{path}: unknown filter {kind} on row {y}")
        rows.append([tuple(line[x * channels:x * channels + 3]) + ((line[x * channels + 3],) if channels == 4 else (255,))
                     for x in range(width)])
        previous = line
    return width, height, rows


def colour_name(pixel):
    """'clear' for a transparent pixel, else the palette name or None."""
    if pixel[3] == 0:
        return "clear"
    return PALETTE.get(pixel[:3])


def runs(names):
    """Collapses a line of colour names into its runs: a b b c -> a b c."""
    out = []
    for name in names:
        if not out or out[-1] != name:
            out.append(name)
    return out


def check_png(size, path):
    width, height, rows = read_png(path)
    if (width, height) != (size, size):
        fail(f"{path} is {width}x{height}, not {size}x{size}")
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel[3] not in (0, 255):
                fail(f"{path}: pixel ({x}, {y}) is half transparent (alpha {pixel[3]})")
            if colour_name(pixel) is None:
                fail(f"{path}: pixel ({x}, {y}) {pixel[:3]} is not a colour of the palette")
    for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        if colour_name(rows[y][x]) != "clear":
            fail(f"{path}: corner ({x}, {y}) is not transparent")
    # From each side of the middle row inwards: the screen's black edge (from
    # 32 pixels up), the white rim, then the red of the disc.
    middle = size // 2
    expected_edge = ["clear", "black", "white", "red"] if size >= 32 else ["clear", "white", "red"]
    for side, line in (("left", rows[middle]), ("right", rows[middle][::-1])):
        seen = runs(colour_name(p) for p in line)
        if seen[0] != "clear":
            seen.insert(0, "clear")  # a disc may touch the border at small sizes
        if seen[:len(expected_edge)] != expected_edge:
            fail(f"{path}: from the {side} the middle row runs {seen}, not {expected_edge} and on")
    # Down the middle column: the rim, the red, and the white of the note's
    # beam on the red before the bottom rim.
    column = runs(colour_name(row[middle]) for row in rows)
    if column[0] != "clear":
        column.insert(0, "clear")
    inner = column[len(expected_edge) - 1:]
    if inner[:3] != ["red", "white", "red"]:
        fail(f"{path}: down the middle column {column}: no white note on the red disc")
    counts = {}
    for row in rows:
        for pixel in row:
            counts[colour_name(pixel)] = counts.get(colour_name(pixel), 0) + 1
    others = set(counts) - {"clear", "black", "white", "red"}
    if others:
        fail(f"{path}: colours {sorted(others)} are not part of the icon")


def check_svg(path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        fail(f"{path} is not well-formed XML: {error}")
    if root.tag != "{http://www.w3.org/2000/svg}svg":
        fail(f"{path}: the root element is {root.tag}, not an SVG svg element")
    box = root.get("viewBox", "").split()
    if len(box) != 4 or float(box[2]) <= 0 or float(box[3]) <= 0:
        fail(f"{path} has no usable viewBox: {root.get('viewBox')!r}")


def nearest(pixel):
    if pixel[3] < 128:
        return "clear"
    return min(PALETTE.items(), key=lambda item: sum((a - b) ** 2 for a, b in zip(item[0], pixel[:3])))[1]


def check_same(drawn_path, png_path):
    width, height, drawn = read_png(drawn_path)
    png_width, png_height, pixels = read_png(png_path)
    if (width, height) != (png_width, png_height):
        fail(f"{drawn_path} is {width}x{height} and {png_path} {png_width}x{png_height}")
    differ = sum(1 for y in range(height) for x in range(width)
                 if nearest(drawn[y][x]) != colour_name(pixels[y][x]))
    # The renderer smooths the edges; the shapes must still agree.
    if differ > width * height * 0.03:
        fail(f"the SVG and {png_path} differ in {differ} of {width * height} pixels")
    print(f"the SVG and {png_path} differ in {differ} of {width * height} pixels (edges)")


def main(argv):
    if len(argv) == 4 and argv[1] == "png":
        check_png(int(argv[2]), argv[3])
    elif len(argv) == 3 and argv[1] == "svg":
        check_svg(argv[2])
    elif len(argv) == 4 and argv[1] == "same":
        check_same(argv[2], argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
