#!/usr/bin/python3
"""Outside references of the dataset library's pictures and profiles.

    dam_pictures.py composite HMAP.pgm SHADING.pgm RAMP OUT.ppm
        the composite texture: ramp entry 255 - h (768 bytes of red, green, blue) lit by the
        shading s, ((((s + 1) * e) >> 7) + 1) >> 1 per component, as numpy evaluates it
    dam_pictures.py interpolate N X,Y X,Y ...
        N points evenly along the polyline by shapely's interpolate, one "X Y" a line
"""
import sys

import numpy as np


def read_pnm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    kind, width, height = fields[0], int(fields[1]), int(fields[2])
    components = 1 if kind == b"P5" else 3
    pixels = np.frombuffer(data, dtype=np.uint8, count=width * height * components, offset=at)
    return pixels.reshape(height, width, components)


def composite(hmap, shading, ramp, out):
    h = read_pnm(hmap)[:, :, 0].astype(np.uint32)
    s = read_pnm(shading)[:, :, 0].astype(np.uint32)
    colours = np.frombuffer(open(ramp, "rb").read(), dtype=np.uint8).reshape(256, 3).astype(np.uint32)
    e = colours[255 - h]
    c = ((((s[:, :, None] + 1) * e) >> 7) + 1) >> 1
    height, width = h.shape
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(c.astype(np.uint8).tobytes())


def interpolate(n, points):
    from shapely.geometry import LineString

    line = LineString(points)
    for j in range(n):
        p = line.interpolate(line.length * j / (n - 1) if n > 1 else line.length)
        print("%.9g %.9g" % (p.x, p.y))


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "composite":
        composite(*sys.argv[2:])
    elif len(sys.argv) >= 5 and sys.argv[1] == "interpolate":
        interpolate(int(sys.argv[2]), [tuple(float(v) for v in p.split(",")) for p in sys.argv[3:]])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
