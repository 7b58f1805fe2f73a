#!/usr/bin/python3
"""Checks `livemap ftc` on a synthetic cone against the cone itself, with shapely.

Reads the tool's output on standard input. The cone's apex is the map centre, cell (507, 507);
its depth is DEPTH + SLOPE x r metres at r metres from it. A chain cell lies on the shallow side of
the iso-line between its band and the next, (value + INTERVAL) metres deep: within 1.5 cells of
that circle. Every working-route point with an offset of d metres lies within 1 m of |d| from the
traced chain (on it, within 1.5 cells, under 1 m), toward deeper water for d > 0 and shallower for
d < 0, and the working route is a simple line.

usage: ftc_reference.py --cone DEPTH,SLOPE --interval I --offset D  (or --simple only)
"""

import argparse
import sys

from shapely.geometry import LineString, MultiLineString, Point


def parse(text):
    out = {}
    for line in text.splitlines():
        head, sep, rest = line.partition(":")
        if not sep:
            words = line.split()
            if words and words[0] == "contour":
                out["value"] = float(words[words.index("value") + 1])
            continue
        name = head.rsplit(" ", 1)[0]
        pairs = [tuple(map(float, p.split(","))) for p in rest.split()]
        out[name] = pairs
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cone")
    ap.add_argument("--interval", type=float, default=1.0)
    ap.add_argument("--offset", type=float, default=0.0)
    ap.add_argument("--simple", action="store_true", help="check only that the working route is simple")
    a = ap.parse_args()
    got = parse(sys.stdin.read())
    failures = []
    working = [(x - 507, y - 507) for x, y in got.get("working", [])]
    if len(working) < 4:
        failures.append("no working route")
    elif not LineString(working).is_simple:
        failures.append("the working route crosses itself")
    if not a.simple:
        depth, slope = map(float, a.cone.split(","))
        radius = (got["value"] + a.interval - depth) / slope
        circle = Point(0, 0).buffer(radius, resolution=512).exterior
        if radius < 25:
            failures.append(f"circle of {radius:.1f} m is under 50 m across")
        for name in ("chain A", "chain B"):
            worst = max(circle.distance(Point(x - 507, y - 507)) for x, y in got[name])
            if worst > 1.5:
                failures.append(f"{name}: a cell {worst:.2f} cells from the circle")
        chains = MultiLineString([[(x - 507, y - 507) for x, y in got[n]] for n in ("chain A", "chain B")
                                  if len(got[n]) > 1])
        mean = sum(Point(x - 507, y - 507).distance(Point(0, 0)) for x, y in got["chain A"]) / len(got["chain A"])
        # Deeper water lies outside a cone that deepens outward.
        deeper = 1 if slope > 0 else -1
        d = a.offset if abs(a.offset) >= 1 else 0.0
        for x, y in working:
            apart = chains.distance(Point(x, y))
            side = (Point(x, y).distance(Point(0, 0)) - mean) * deeper
            if (d == 0 and apart > 1.5) or (d != 0 and (abs(apart - abs(d)) > 1.0 or side * d < 0)):
                failures.append(f"route point {x:.2f},{y:.2f}: {apart:.2f} m from the chains, {side:+.2f} m deeper "
                                f"than their mean radius, offset {a.offset}")
                break
    for f in failures:
        print(f)
    print("ok" if not failures else "failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
