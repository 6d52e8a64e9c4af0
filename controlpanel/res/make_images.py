#!/usr/bin/env python3
"""Draws the control panel's icons and the home-page button bitmap.

Run once; the pictures are checked in beside this script. Each picture is a
simple geometric design so that it can be regenerated exactly.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp_rows_bottom_up(pixels, width, height):
    """24-bit rows, bottom row first, each padded to four bytes."""
    rows = []
    pad = (4 - (width * 3) % 4) % 4
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixels(x, y)
            row += bytes((b, g, r))
        row += b"\0" * pad
        rows.append(bytes(row))
    return b"".join(rows)


def write_bmp(name, width, height, pixels):
    data = bmp_rows_bottom_up(pixels, width, height)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(file_header + header + data)


def write_ico(name, size, pixels):
    """One 32x32 image, 32-bit with an all-opaque AND mask."""
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixels(x, y)
            xor += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + bytes(xor) + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(directory + image)


def glyph_g(x, y, size):
    """A ring open on the right with a bar: a simple "G" mark."""
    cx = cy = (size - 1) / 2.0
    dx, dy = x - cx, y - cy
    r = (dx * dx + dy * dy) ** 0.5
    outer, inner = size * 0.45, size * 0.28
    ring = inner <= r <= outer and not (dx > 0 and -size * 0.12 < dy < 0)
    bar = 0 <= dy <= size * 0.1 and -size * 0.02 <= dx <= outer
    return ring or bar


def panel_icon(x, y):  # icon 128: the program's picture, a blue G on white
    if glyph_g(x, y, 32):
        return (0x20, 0x50, 0xc0, 255)
    cx, cy = x - 15.5, y - 15.5
    return (255, 255, 255, 255) if cx * cx + cy * cy <= 15.5 * 15.5 else (0, 0, 0, 0)


def sheet_icon(x, y):  # icon 133: the sheet, the G on a rounded orange square
    if glyph_g(x, y, 32):
        return (255, 255, 255, 255)
    inside = 2 <= x <= 29 and 2 <= y <= 29
    return (0xe0, 0x70, 0x10, 255) if inside else (0, 0, 0, 0)


def about_icon(x, y):  # icon 140: the About tab, an "i" in a green disc
    cx, cy = x - 15.5, y - 15.5
    if cx * cx + cy * cy > 15.5 * 15.5:
        return (0, 0, 0, 0)
    dot = (x - 15.5) ** 2 + (y - 8.5) ** 2 <= 7
    stem = 13 <= x <= 18 and 13 <= y <= 25
    return (255, 255, 255, 255) if dot or stem else (0x20, 0x90, 0x40, 255)


def home_button(x, y):  # bitmap 130: a house and three bars on blue
    w, h = 64, 24
    house_roof = y >= 4 and y <= 11 and abs(x - 12) <= (y - 3)
    house_body = 11 <= y <= 19 and 5 <= x <= 19 and not (10 <= x <= 14 and y >= 14)
    bars = any(y0 <= y <= y0 + 2 and 26 <= x <= 26 + length for y0, length in ((6, 30), (11, 24), (16, 32)))
    border = x in (0, w - 1) or y in (0, h - 1)
    if border:
        return (0x10, 0x30, 0x70)
    if house_roof or house_body or bars:
        return (255, 255, 255)
    return (0x30, 0x60, 0xb0)


if __name__ == "__main__":
    write_ico("glyphora.ico", 32, panel_icon)
    write_ico("sheet.ico", 32, sheet_icon)
    write_ico("about.ico", 32, about_icon)
    write_bmp("homepage.bmp", 64, 24, home_button)
