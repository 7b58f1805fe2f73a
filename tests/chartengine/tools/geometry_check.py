#!/usr/bin/python3
"""Checks segment and ring results written by the engine's tests against shapely.

Lines of the input file:
  X ax ay bx by cx cy dx dy kind px py   intersection of a-b with c-d (kind 0 none, 1 bounded, 2 unbounded)
  C ax ay bx by x y cx cy dist           closest point of a-b to (x, y) and the distance
  R labelled cx cy x1 y1 x2 y2 ...       whether the ring is labelled unforced (a signed area above half the
                                         256 tile, clockwise on screen with y downward) and its forced centroid
Prints every disagreement and exits 1 when there is one.
"""
import sys

from shapely.geometry import LineString, Point, Polygon

failures = []


def close(a, b, tol):
    return abs(a - b) <= tol * max(1.0, abs(a), abs(b))


for number, text in enumerate(open(sys.argv[1]), 1):
    f = text.split()
    if not f:
        continue
    v = [float(x) for x in f[1:]]
    if f[0] == "X":
        ab, cd = LineString([v[0:2], v[2:4]]), LineString([v[4:6], v[6:8]])
        kind, px, py = int(v[8]), v[9], v[10]
        crosses = ab.intersects(cd)
        if crosses != (kind == 1):
            failures.append(f"{number}: kind {kind}, shapely intersects {crosses}")
        elif crosses:
            p = ab.intersection(cd)
            if p.geom_type != "Point" or not (close(p.x, px, 1e-7) and close(p.y, py, 1e-7)):
                failures.append(f"{number}: point ({px}, {py}), shapely {p.wkt}")
        elif kind == 0:
            # Parallel lines: the direction vectors' cross product vanishes.
            cross = (v[2] - v[0]) * (v[7] - v[5]) - (v[3] - v[1]) * (v[6] - v[4])
            if cross != 0:
                failures.append(f"{number}: none for lines that cross")
    elif f[0] == "C":
        ab, p = LineString([v[0:2], v[2:4]]), Point(v[4], v[5])
        nearest = ab.interpolate(ab.project(p))
        if not (close(nearest.x, v[6], 1e-7) and close(nearest.y, v[7], 1e-7)):
            failures.append(f"{number}: closest ({v[6]}, {v[7]}), shapely {nearest.wkt}")
        if not close(ab.distance(p), v[8], 1e-7):
            failures.append(f"{number}: distance {v[8]}, shapely {ab.distance(p)}")
    elif f[0] == "R":
        ring = list(zip(v[3::2], v[4::2]))
        polygon = Polygon(ring)
        # shapely's orientation is that of y upward; the engine's y runs down.
        signed = polygon.area if polygon.exterior.is_ccw else -polygon.area
        if abs(signed - 32768) > 1 and (signed > 32768) != (v[0] == 1):
            failures.append(f"{number}: labelled {int(v[0])}, shapely signed area {signed}")
        c = polygon.centroid
        if not (close(c.x, v[1], 1e-3) and close(c.y, v[2], 1e-3)):
            failures.append(f"{number}: centroid ({v[1]}, {v[2]}), shapely {c.wkt}")
    else:
        failures.append(f"{number}: unknown line")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
