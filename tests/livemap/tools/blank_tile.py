#!/usr/bin/python3
"""Writes one grid tile of a blank-chart card as the card stores it, made without the unit's code:
an 8-bit BMP drawn by Pillow, run-length coded (a signed count byte: above 0 that many literal bytes,
0 and below one byte repeated -count times) and packed by python-lzo (LZO1X, no header).

    blank_tile.py OUT LEVEL

The image: a ring of the zero-depth colour (palette index 1) of radius 80 pixels about (128, 128),
water (index 2) inside it and in the 20 southernmost rows, land (index 0) elsewhere. LEVEL 1 or 9
picks python-lzo's compressor."""
import io
import math
import sys

import lzo
from PIL import Image


def rle(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and data[i + run] == data[i] and run < 128:
            run += 1
        if run >= 3:
            out += bytes([(256 - run) & 0xFF, data[i]])
            i += run
            continue
        lit = 0
        while i + lit < len(data) and lit < 127:
            if i + lit + 2 < len(data) and data[i + lit] == data[i + lit + 1] == data[i + lit + 2]:
                break
            lit += 1
        out.append(lit)
        out += data[i:i + lit]
        i += lit
    return bytes(out)


def main():
    out, level = sys.argv[1], int(sys.argv[2])
    img = Image.new("P", (256, 256), 0)
    # Stored bytes of an entry are blue, green, red: the zero-depth entry is (254, 0x80, 0), water
    # (251, 128, 0), land grey.
    palette = [200, 200, 200] * 256
    palette[3:6] = [0, 0x80, 254]
    palette[6:9] = [0, 128, 251]
    img.putpalette(palette)
    px = img.load()
    for top in range(256):
        r = 255 - top  # stored row, 0 the southernmost
        for c in range(256):
            d = math.hypot(c - 128, r - 128)
            px[c, top] = 1 if abs(d - 80) < 0.7 else 2 if d < 80 or r < 20 else 0
    buf = io.BytesIO()
    img.save(buf, "BMP")
    bmp = buf.getvalue()
    assert len(bmp) == 66614, len(bmp)
    with open(out, "wb") as f:
        f.write(lzo.compress(rle(bmp), level, False))


if __name__ == "__main__":
    main()
