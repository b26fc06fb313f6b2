#!/usr/bin/env python3
"""Draws the folder chooser's picture strips as 16-colour .bmp files:
folders.bmp (bitmap 133, 48x32: open, current and closed folder) and
drives.bmp (bitmap 134, 80x32: floppy, hard disk, CD-ROM, network, memory chip).
Each 16x16 picture sits in the upper half; its mask lies below it (black = opaque,
white = transparent), and the picture is black wherever the mask is white.
Run it again after changing the art: python3 tools/make_bitmaps.py src/res"""
import os
import struct
import sys

# The standard 16-colour palette of Windows, as (red, green, blue).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# Palette index per letter of the art; '.' is transparent.
COLOURS = {'.': None, 'k': 0, 'o': 3, 'n': 2, 'b': 4, 'g': 7, 'd': 8, 'r': 9, 'y': 11, 'w': 15}
BLANK = '.' * 16

OPEN_FOLDER = [
    BLANK, BLANK,
    '.kkkk...........',
    'kyyyyk..........',
    'kywyyykkkkkkk...',
    'kyyyyyyyyyyyk...',
    'kyyyyyyyyyyyk...',
    'kyykkkkkkkkkkkkk',
    'kykyyyyyyyyyyyk.',
    'kkywyyyyyyyyyk..',
    'kkyyyyyyyyyyyk..',
    'kyyyyyyyyyyyk...',
    'kyyyyyyyyyyyk...',
    'kkkkkkkkkkkkk...',
    BLANK, BLANK,
]

# The current directory: the same folder with its back in dark yellow and light grey.
CURRENT_FOLDER = [
    BLANK, BLANK,
    '.kkkk...........',
    'kooook..........',
    'kogogokkkkkkk...',
    'kgogogogogogk...',
    'kogogogogogok...',
    'kgokkkkkkkkkkkkk',
    'kokyyyyyyyyyyyk.',
    'kkywyyyyyyyyyk..',
    'kkyyyyyyyyyyyk..',
    'kyyyyyyyyyyyk...',
    'kyyyyyyyyyyyk...',
    'kkkkkkkkkkkkk...',
    BLANK, BLANK,
]

CLOSED_FOLDER = [
    BLANK, BLANK,
    '.kkkk...........',
    'kyyyyk..........',
    'kyyyyykkkkkkkkk.',
    'kwwwwwwwwwwwwwk.',
    'kywyyyyyyyyyyok.',
    'kyyyyyyyyyyyyok.',
    'kyyyyyyyyyyyyok.',
    'kyyyyyyyyyyyyok.',
    'kyyyyyyyyyyyyok.',
    'kyyyyyyyyyyyyok.',
    'kooooooooooooook',
    'kkkkkkkkkkkkkkkk',
    BLANK, BLANK,
]


def drive(face):
    """A grey drive front, rows 3 to 11, with the given seven rows inside its outline."""
    rows = [BLANK, BLANK, BLANK, 'kkkkkkkkkkkkkkkk']
    rows += ['k' + line + 'k' for line in face]
    rows += ['kkkkkkkkkkkkkkkk', BLANK, BLANK, BLANK, BLANK]
    return rows


FLOPPY = drive([
    'wwwwwwwwwwwwww',
    'wggggggggggggd',
    'wgkkkkkkkkkkgd',
    'wgddddddddddgd',
    'wggggggggggggd',
    'wgggggggggkkgd',
    'dddddddddddddd',
])

HARD_DISK = drive([
    'wwwwwwwwwwwwww',
    'wggggggggggggd',
    'wddddddddddddd',
    'wggggggggggggd',
    'wddddddddddddd',
    'wgggggggggnngd',
    'dddddddddddddd',
])

CD_ROM = drive([
    'wwwwwwwwwwwwww',
    'wgkkkkkkkkkkgd',
    'wgkddddddddkgd',
    'wgkkkkkkkkkkgd',
    'wggggggggggggd',
    'wggggggggggrrd',
    'dddddddddddddd',
])

NETWORK = drive([
    'wwwwwkkkkwwwww',
    'wggggkbbkggggd',
    'wggggkbbkggggd',
    'wggggkkkkggggd',
    'wgggggkkgggggd',
    'wkkkkkkkkkkkkd',
    'dddddkkkkddddd',
])

MEMORY_CHIP = [
    BLANK, BLANK, BLANK,
    'gkgkgkgkgkgkgkgk',
    'kkkkkkkkkkkkkkkk',
    'kddddddddddddddk',
    'kdwwwwwwwwwwwwdk',
    'kddddddddddddddk',
    'kdddddddddddgddk',
    'kkkkkkkkkkkkkkkk',
    'kkkkkkkkkkkkkkkk',
    'gkgkgkgkgkgkgkgk',
    BLANK, BLANK, BLANK, BLANK,
]


def strip(cells):
    """The 32 rows of a strip: pictures above, masks below; palette indexes per pixel."""
    width = 16 * len(cells)
    rows = [[0] * width for _ in range(32)]
    for n, art in enumerate(cells):
        assert len(art) == 16 and all(len(line) == 16 for line in art)
        for y, line in enumerate(art):
            for x, c in enumerate(line):
                colour = COLOURS[c]
                rows[y][16 * n + x] = 0 if colour is None else colour
                rows[16 + y][16 * n + x] = 15 if colour is None else 0
    return rows


def write_bmp(path, rows):
    width = len(rows[0])
    stride = ((width * 4 + 31) // 32) * 4
    pixels = b''
    for row in reversed(rows):
        data = bytes((row[i] << 4) | row[i + 1] for i in range(0, width, 2))
        pixels += data + b'\0' * (stride - len(data))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, len(rows), 1, 4, 0, len(pixels), 0, 0, 16, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + palette + pixels)


def main(folder):
    write_bmp(os.path.join(folder, 'folders.bmp'), strip([OPEN_FOLDER, CURRENT_FOLDER, CLOSED_FOLDER]))
    write_bmp(os.path.join(folder, 'drives.bmp'), strip([FLOPPY, HARD_DISK, CD_ROM, NETWORK, MEMORY_CHIP]))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else '.')
