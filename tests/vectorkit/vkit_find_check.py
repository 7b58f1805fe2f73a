#!/usr/bin/env python3
"""Checks the order of `tools/vkit_dump FILE find` against rhumb-line distances of GeographicLib's
RhumbSolve (geographiclib-tools) on a chart of `tools/vkit_gen`:

    vkit_find_check.py --gen tools/vkit_gen --dump build/tools/vkit_dump --dir SCRATCH

Each listed point's position (Mercator metres on the chart's sphere, turned into degrees as the
chart format defines them) is measured from the search position with RhumbSolve on WGS84; the
points must come nearest first, and each printed distance must agree within 1 %. Exit status 0 when
all agree; otherwise the differences are printed.
"""

import argparse
import math
import os
import re
import subprocess
import sys


def degrees(x, y):
    lat = 0.0 if y == 0 else math.degrees(math.atan(math.tan(2 * math.atan(math.exp(y * 1.5677942451917318e-07))
                                                             - 1.570796327) * 1.0067642927))
    return lat, x * 8.982799339438115e-06


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--gen", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--dir", required=True)
    a = parser.parse_args()
    chart = os.path.join(a.dir, "FIND.ZV1")
    subprocess.run([sys.executable, a.gen, chart], check=True)
    problems = []
    for at in ("60.1,24.9", "59.95,25.2", "60.25,24.6"):
        out = subprocess.run([a.dump, chart, "find", "--at", at], capture_output=True, text=True, check=True).stdout
        points = [(int(m.group(1)), int(m.group(2)), float(m.group(3)))
                  for m in re.finditer(r"point \d+ \S+ at (-?\d+) (-?\d+).* distance ([0-9.]+) NM", out)]
        if len(points) < 5:
            problems.append(f"{at}: only {len(points)} points")
            continue
        lat0, lon0 = (float(v) for v in at.split(","))
        query = "".join(f"{lat0} {lon0} {degrees(x, y)[0]:.9f} {degrees(x, y)[1]:.9f}\n" for x, y, _ in points)
        ref = subprocess.run(["RhumbSolve", "-i"], input=query, capture_output=True, text=True, check=True).stdout
        metres = [float(line.split()[1]) for line in ref.splitlines()]
        for k, ((x, y, nm), m) in enumerate(zip(points, metres)):
            if abs(nm * 1852 - m) > 0.01 * m:
                problems.append(f"{at}: point {k + 1} at {x} {y}: {nm} NM, RhumbSolve {m / 1852:.4f} NM")
            if k and m < metres[k - 1] * 0.99:
                problems.append(f"{at}: point {k + 1} nearer than point {k} by RhumbSolve")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
