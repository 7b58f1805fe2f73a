#!/usr/bin/python3
"""A lake chart's 8-bit image as the window shows it, made with Pillow alone.

usage: lake_rgb565.py WIDTH HEIGHT IMAGE PALETTE OUT
IMAGE holds WIDTH x HEIGHT palette indices, the library's rows bottom first; PALETTE 256 RGB
triples. OUT receives the RGB565 pixels (little-endian), top row first.
"""
import struct
import sys

from PIL import Image


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    with open(sys.argv[3], "rb") as f:
        indices = f.read()
    with open(sys.argv[4], "rb") as f:
        palette = f.read()
    image = Image.frombytes("P", (width, height), indices)
    image.putpalette(palette)
    # The library's first row is the bottom one.
    rgb = image.convert("RGB").transpose(Image.Transpose.FLIP_TOP_BOTTOM)
    out = bytearray()
    for r, g, b in rgb.getdata():
        out += struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
    with open(sys.argv[5], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
