#!/usr/bin/python3
"""Checks offset paths written by the follow-the-contour tests against shapely.

Lines of the input file:
  O d n x1 y1 ... xn yn  m px1 py1 t1 ... pxm pym tm
      a walked line of n points, turning only away from the offset side, and its offset path of m
      points (type t) at distance d, positive to the right of travel (y north); every offset point
      other than a knot point must lie |d| from the line, on the side of the sign
  S n x1 y1 ... xn yn
      an offset path that must not cross itself
Prints every disagreement and exits 1 when there is one.
"""
import sys

from shapely.geometry import LineString, Point

failures = []
for number, text in enumerate(open(sys.argv[1]), 1):
    f = text.split()
    if not f:
        continue
    if f[0] == "O":
        d = float(f[1])
        n = int(f[2])
        line = LineString([(float(f[3 + 2 * i]), float(f[4 + 2 * i])) for i in range(n)])
        at = 3 + 2 * n
        m = int(f[at])
        coords = list(line.coords)
        segments = [LineString([coords[i], coords[i + 1]]) for i in range(n - 1)]
        for k in range(m):
            x, y, t = float(f[at + 1 + 3 * k]), float(f[at + 2 + 3 * k]), int(f[at + 3 + 3 * k])
            if t == 3:
                continue
            p = Point(x, y)
            dist = line.distance(p)
            if abs(dist - abs(d)) > 1e-6 * max(1.0, abs(d)):
                failures.append("%d: point %d at %.9f from the line, not %g" % (number, k, dist, abs(d)))
            # The side of every nearest segment, by the sign of the cross product (right is negative).
            for (ax, ay), (bx, by), segment in zip(coords, coords[1:], segments):
                if segment.distance(p) > dist + 1e-9 * max(1.0, abs(d)):
                    continue
                cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
                if (cross < 0) != (d > 0):
                    failures.append("%d: point %d (%g, %g) on the wrong side" % (number, k, x, y))
    elif f[0] == "S":
        n = int(f[1])
        path = LineString([(float(f[2 + 2 * i]), float(f[3 + 2 * i])) for i in range(n)])
        if not path.is_simple:
            failures.append("%d: the path crosses itself" % number)
for line in failures:
    print(line)
sys.exit(1 if failures else 0)
