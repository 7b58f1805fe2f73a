"""Compares a raw RGB565 frame of the C program with a PNG frame, at the frame's own 5-6-5 bits
(the two expand them to 8 bits differently): "SAME DIFFERENT COLOURS", colours of the raw frame."""
import sys

from PIL import Image

raw, size, png = sys.argv[1], sys.argv[2], sys.argv[3]
width, height = (int(v) for v in size.split("x"))
with open(raw, "rb") as f:
    data = f.read()
if len(data) != width * height * 2:
    sys.exit("raw frame of %d bytes, not %d x %d x 2" % (len(data), width, height))
ours = Image.frombytes("RGB", (width, height), data, "raw", "BGR;16")
theirs = Image.open(png).convert("RGB")
if theirs.size != ours.size:
    sys.exit("sizes differ: %s and %s" % (ours.size, theirs.size))


def bits(p):
    return (p[0] >> 3, p[1] >> 2, p[2] >> 3)


same = sum(1 for a, b in zip(ours.getdata(), theirs.getdata()) if bits(a) == bits(b))
print(same, width * height - same, len(set(ours.getdata())))
