#!/usr/bin/env python3
"""Draws the program's icon (an envelope over a setup box) as a 16-colour .ico
with a 32x32 and a 16x16 picture. Run it again after changing the art."""
import struct
import sys

# The standard 16-colour palette of Windows, as (red, green, blue).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# Palette index per letter of the art; '.' is transparent.
COLOURS = {'.': None, 'k': 0, 'o': 3, 'b': 4, 'y': 11, 'w': 15}


def envelope(size):
    rows = [['.'] * size for _ in range(size)]
    m = size // 16  # scale: 1 for 16, 2 for 32

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                rows[y][x] = c

    # the box the program ships in
    rect(1 * m, 8 * m, 15 * m, 15 * m, 'k')
    rect(1 * m + 1, 8 * m + 1, 15 * m - 1, 15 * m - 1, 'o')
    rect(1 * m + 1, 11 * m, 15 * m - 1, 11 * m + 1, 'y')
    # the envelope above it
    rect(2 * m, 2 * m, 14 * m, 10 * m, 'k')
    rect(2 * m + 1, 2 * m + 1, 14 * m - 1, 10 * m - 1, 'w')
    w = 12 * m - 2
    for i in range((w + 1) // 2):
        y = 2 * m + 1 + i * (8 * m - 2) // max(1, (w + 1) // 2)
        rows[y][2 * m + 1 + i] = 'b'
        rows[y][14 * m - 2 - i] = 'b'
    return rows


def image(size):
    rows = envelope(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    xor = b''
    andmask = b''
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    for row in reversed(rows):
        nibbles = [COLOURS[c] or 0 for c in row]
        data = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor += data + b'\0' * (xor_stride - len(data))
        mask = bytearray(and_stride)
        for x, c in enumerate(row):
            if COLOURS[c] is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        andmask += bytes(mask)
    return header + palette + xor + andmask


def main(out):
    images = [image(32), image(16)]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, img in zip((32, 16), images):
        data += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(img), offset)
        offset += len(img)
    data += b''.join(images)
    with open(out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'setup.ico')
