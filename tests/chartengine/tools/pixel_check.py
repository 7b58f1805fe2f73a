#!/usr/bin/python3
"""Reads images a test wrote, with PIL, and checks them against a list of expectations, one a line
(file names relative to the list's folder; colours as RRGGBB, compared opaque; WHAT is free text):

  at FILE X Y RRGGBB WHAT...             the pixel has that colour
  size FILE W H WHAT...                  the image has that size
  tiled FILE REF DX DY X0 Y0 X1 Y1 WHAT...
                                         each pixel (x, y) of the rectangle [X0, X1) x [Y0, Y1)
                                         equals REF's pixel ((x + DX) mod width, (y + DY) mod height)
  like FILE OTHER WHAT...                the two renderings of one picture agree: sizes within a
                                         pixel, and over the overlap at most one pixel in twenty
                                         differs by more than 64 in alpha or, where both are
                                         opaque, by more than 8 in red

usage: pixel_check.py LIST
Prints each failed line and exits 1, else prints how many lines were checked and exits 0."""
import os
import sys

from PIL import Image

images = {}


def load(folder, name):
    if name not in images:
        images[name] = Image.open(os.path.join(folder, name)).convert("RGBA")
    return images[name]


def rgb(text):
    v = int(text, 16)
    return (v >> 16) & 255, (v >> 8) & 255, v & 255


def check(folder, words):
    kind = words[0]
    if kind == "at":
        image = load(folder, words[1])
        x, y, want = int(words[2]), int(words[3]), rgb(words[4])
        got = image.getpixel((x, y))
        if got[:3] != want or got[3] != 255:
            return f"pixel ({x}, {y}) is {got}, expected {want} opaque"
    elif kind == "size":
        image = load(folder, words[1])
        want = (int(words[2]), int(words[3]))
        if image.size != want:
            return f"size {image.size}, expected {want}"
    elif kind == "tiled":
        image, ref = load(folder, words[1]), load(folder, words[2])
        dx, dy, x0, y0, x1, y1 = (int(w) for w in words[3:9])
        for y in range(y0, y1):
            for x in range(x0, x1):
                want = ref.getpixel(((x + dx) % ref.width, (y + dy) % ref.height))
                if image.getpixel((x, y)) != want:
                    return f"pixel ({x}, {y}) is {image.getpixel((x, y))}, the pattern has {want}"
    elif kind == "like":
        a, b = load(folder, words[1]), load(folder, words[2])
        if abs(a.width - b.width) > 1 or abs(a.height - b.height) > 1:
            return f"sizes {a.size} and {b.size}"
        width, height = min(a.width, b.width), min(a.height, b.height)
        differ = 0
        for y in range(height):
            for x in range(width):
                p, q = a.getpixel((x, y)), b.getpixel((x, y))
                if abs(p[3] - q[3]) > 64 or (p[3] > 200 and q[3] > 200 and abs(p[0] - q[0]) > 8):
                    differ += 1
        if differ > width * height // 20:
            return f"{differ} of {width * height} pixels differ"
    else:
        return "unknown check"
    return None


def main():
    folder = os.path.dirname(os.path.abspath(sys.argv[1]))
    failed = 0
    lines = [line.split() for line in open(sys.argv[1]) if line.strip()]
    for words in lines:
        problem = check(folder, words)
        if problem:
            print(" ".join(words), "->", problem)
            failed += 1
    print(f"{len(lines)} checked, {failed} failed")
    sys.exit(1 if failed else 0)


main()
