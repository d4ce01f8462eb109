#!/usr/bin/env python3
"""Draws the desktop icon, a calendar page, as daywarden-SIZE.png for each size below (run it in
this folder). The page is drawn in a 48-unit square scaled to the size, so every size shows the same
picture: a red header with two binder rings over a grid of days, today in blue."""
import struct
import zlib

SIZES = (48, 128)
CLEAR = (0, 0, 0, 0)
BORDER = (40, 40, 48, 255)
PAGE = (255, 255, 255, 255)
HEADER = (200, 32, 32, 255)
RING = (96, 96, 104, 255)
DAY = (176, 176, 184, 255)
TODAY = (32, 80, 200, 255)


def inside_rounded(x, y, left, top, right, bottom, radius):
    """Whether the point lies in the rectangle with corners rounded by radius."""
    if x < left or x >= right or y < top or y >= bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(u, v):
    """The colour of the point (u, v) of the 48-unit design square."""
    for ring_x in (15, 33):
        if ring_x - 2 <= u < ring_x + 2 and 3 <= v < 12:
            return RING
    if not inside_rounded(u, v, 4, 6, 44, 44, 4):
        return CLEAR
    if not inside_rounded(u, v, 6, 8, 42, 42, 2.5):
        return BORDER
    if v < 16:
        return HEADER
    # Five columns and four rows of days below the header.
    column, row = int((u - 8) // 6.8), int((v - 18) // 6)
    in_cell = (u - 8) % 6.8 < 5 and (v - 18) % 6 < 4
    if 0 <= column < 5 and 0 <= row < 4 and in_cell:
        return TODAY if (column, row) == (2, 1) else DAY
    return PAGE


def render(size):
    """Rows of RGBA pixels, each the average of 4 x 4 samples for smooth edges."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(4):
                for sx in range(4):
                    u = (x + (sx + 0.5) / 4) * 48 / size
                    v = (y + (sy + 0.5) / 4) * 48 / size
                    r, g, b, a = colour_at(u, v)
                    total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
            alpha = total[3]
            if alpha == 0:
                row += bytes(4)
            else:
                row += bytes([round(total[0] / alpha), round(total[1] / alpha), round(total[2] / alpha),
                              round(alpha / 16)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    for size in SIZES:
        with open(f"daywarden-{size}.png", "wb") as out:
            out.write(png(size, render(size)))
