#!/usr/bin/python3
"""python3-shapely's answers for the follow-the-contour tests, one line of numbers per request line
of standard input:

    shore GENERATOR LEVEL          the generator's shore polygon of that level (prints "ok")
    pixel X Y SIZE                 distance from the pixel square (X, Y)-(X+SIZE, Y+SIZE) to the shore
    offset D N x y ... M x y ...   for M points: distance to shapely's parallel_offset |D| of the
                                   N-point line on the side of D's sign (positive: right), distance
                                   to the line itself, and 1 when right of it, -1 when left
    cross ax ay bx by cx cy dx dy  "1 X Y" when the segments cross in one point, else "0"
"""

import importlib.machinery
import sys

from shapely.geometry import LineString, Point, Polygon, box


def side(line, p):
    """1 when p lies right of the nearest segment of line, -1 when left."""
    coords = list(line.coords)
    best = None
    for a, b in zip(coords, coords[1:]):
        d = LineString([a, b]).distance(p)
        if best is None or d < best[0]:
            best = (d, a, b)
    _, a, b = best
    cross = (b[0] - a[0]) * (p.y - a[1]) - (b[1] - a[1]) * (p.x - a[0])
    return -1 if cross > 0 else 1


def main():
    shore = None
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "shore":
            gen = importlib.machinery.SourceFileLoader("lakecard_gen", words[1]).load_module()
            level = [float(v) for v in words[2].split(",")]
            shore = Polygon(gen.lake_polygons(level)[0][1]).exterior
            print("ok")
        elif words[0] == "pixel":
            x, y, size = (float(v) for v in words[1:4])
            print("%.6f" % box(x, y, x + size, y + size).distance(shore))
        elif words[0] == "offset":
            v = [float(w) for w in words[1:]]
            d, n = v[0], int(v[1])
            contour = LineString(list(zip(v[2:2 + 2 * n:2], v[3:3 + 2 * n:2])))
            rest = v[2 + 2 * n:]
            m = int(rest[0])
            curve = contour.parallel_offset(abs(d), "right" if d > 0 else "left", join_style=1)
            out = []
            for x, y in zip(rest[1:1 + 2 * m:2], rest[2:2 + 2 * m:2]):
                p = Point(x, y)
                out.append("%.6f %.6f %d" % (curve.distance(p), contour.distance(p), side(contour, p)))
            print(" ".join(out))
        elif words[0] == "cross":
            a, b, c, d = [tuple(float(w) for w in words[i:i + 2]) for i in (1, 3, 5, 7)]
            x = LineString([a, b]).intersection(LineString([c, d]))
            print("1 %.9f %.9f" % (x.x, x.y) if x.geom_type == "Point" else "0")
        else:
            print("?")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
