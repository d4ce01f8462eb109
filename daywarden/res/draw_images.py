#!/usr/bin/env python3
"""Draws the program's small images as PNG files from the pictures below (run it in this folder).

Each picture is 16 rows of 16 characters: '.' transparent, 'k' black, 'w' white, 'g' grey,
'b' blue, 'r' red, 'y' yellow. Bitmap 106 is the four menu bar images side by side."""
import struct
import zlib

COLOURS = {'.': (0, 0, 0, 0), 'k': (0, 0, 0, 255), 'w': (255, 255, 255, 255), 'g': (128, 128, 128, 255),
           'b': (0, 0, 160, 255), 'r': (192, 0, 0, 255), 'y': (255, 224, 64, 255)}

NEXT = """
................
................
................
......k.........
......kk........
......kkk.......
..kkkkkkkk......
..kkkkkkkkk.....
..kkkkkkkkk.....
..kkkkkkkk......
......kkk.......
......kk........
......k.........
................
................
................"""

PREVIOUS = "\n".join(row[::-1] for row in NEXT.strip("\n").split("\n"))

TODAY = """
................
.kkkkkkkkkkkkkk.
.krrrrrrrrrrrrk.
.kkkkkkkkkkkkkk.
.kwwwwwwwwwwwwk.
.kwgwgwgwgwgwwk.
.kwwwwwwwwwwwwk.
.kwgwgwkkkwgwwk.
.kwwwwwkbkwwwwk.
.kwgwgwkkkwgwwk.
.kwwwwwwkwwwwwk.
.kwgwgwwkwwgwwk.
.kwwwwkkkkkwwwk.
.kwwwwwkkkwwwwk.
.kkkkkkkkkkkkkk.
................"""

AGENDA = """
................
..kkkkkkkkkkk...
..kwwwwwwwwwk...
..kwkkkkkkwwk...
..kwwwwwwwwwk...
..kwkkkkkwwwk...
..kwwwwwwwwwk...
..kwkkkkkkkwk...
..kwwwwwwwwwk...
..kwbwkkkkwwk...
..kwwwwwwwwwk...
..kwbwkkkwwwk...
..kwwwwwwwwwk...
..kkkkkkkkkkk...
................
................"""

WEEK = """
................
.kkkkkkkkkkkkkk.
.kwwwwwwwwwwwwk.
.kggggggggggggk.
.kwwwwwwwwwwwwk.
.kggggggggggggk.
.bbbbbbbbbbbbbb.
.bwwwwwwwwwwwwb.
.bbbbbbbbbbbbbb.
.kggggggggggggk.
.kwwwwwwwwwwwwk.
.kggggggggggggk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
................
................"""

MONTH = """
................
.bbbbbbbbbbbbbb.
.bwgwwgwwgwwgwb.
.bggggggggggggb.
.bwgwwgwwgwwgwb.
.bggggggggggggb.
.bwgwwgwwgwwgwb.
.bggggggggggggb.
.bwgwwgwwgwwgwb.
.bggggggggggggb.
.bwgwwgwwgwwgwb.
.bggggggggggggb.
.bwgwwgwwgwwgwb.
.bbbbbbbbbbbbbb.
................
................"""

FAST_TASK = """
................
..kkkkkkkkk.....
..kyyyyyyyk.....
..kkkkkkkkk..r..
..kwwwwwwwk.rr..
..kwkkkkwwkrr...
..kwwwwwwwrr....
..kwkkkkwrrk....
..kwwwwwrrwk....
..kwkkkkkwwk....
..kwwwwwwwwk....
..kwkkkkwwwk....
..kwwwwwwwwk....
..kkkkkkkkkk....
................
................"""

# The program's own icon (About box), drawn twice as large: a calendar page with a checked day.
PROGRAM = """
................
..k...k...k...k.
.kkkkkkkkkkkkkkk
.krrrrrrrrrrrrrk
.krrrrrrrrrrrrrk
.kkkkkkkkkkkkkkk
.kwwgwwgwwgwwgwk
.kwwwwwwwwwwwwwk
.kwwgwwgwwgwbbwk
.kwwwwwwwwwwbbwk
.kwwgwwgbwwbbgwk
.kwwwwwwbbbbwwwk
.kwwgwwgwbbwwgwk
.kwwwwwwwwwwwwwk
.kkkkkkkkkkkkkkk
................"""


def rows(picture):
    lines = picture.strip("\n").split("\n")
    assert len(lines) == 16 and all(len(line) == 16 for line in lines), picture
    return lines


def write_png(name, lines):
    width, height = len(lines[0]), len(lines)
    raw = b"".join(b"\0" + b"".join(bytes(COLOURS[c]) for c in line) for line in lines)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def doubled(lines):
    return [row for line in lines for row in ("".join(c + c for c in line),) * 2]


write_png("next.png", rows(NEXT))
write_png("previous.png", rows(PREVIOUS))
write_png("goto_today.png", rows(TODAY))
strip = [rows(AGENDA), rows(WEEK), rows(MONTH), rows(FAST_TASK)]
write_png("menu_bar.png", ["".join(picture[y] for picture in strip) for y in range(16)])
write_png("program.png", doubled(rows(PROGRAM)))
