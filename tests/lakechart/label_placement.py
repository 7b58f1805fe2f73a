#!/usr/bin/python3
"""Renders a generated lake card with its labels (`lakecard_gen.py card --labels --fonts`) and checks
that each lake and city name is drawn where it belongs: the render's centre is projected to UTM with
python3-pyproj, the name's position turned about it by the rotation the render reports, and the
name's ink (its colour in the picture read with python3-pil) must lie around that point: the point
within 2 px of the ink's bounding box, the box's middle within 2 px across and within half the
text's height up or down (a text is centred on its line, ascent and descent included).

    label_placement.py LAKECARD GENERATOR WORKDIR

Prints one line per case and 'N passed, N failed'; exit status 1 when a case fails.
"""

import importlib.util
import math
import os
import subprocess
import sys

from PIL import Image
from pyproj import Proj

W, H = 400, 300
# Text colours of the names as the picture shows them (0x00BBGGRR 0xFF0000 and 0x707070 through RGB565).
LAKE_INK, CITY_INK = (0, 0, 255), (115, 113, 115)


def load_generator(path):
    spec = importlib.util.spec_from_file_location("lakecard_gen", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run(argv):
    return subprocess.run(argv, check=False, capture_output=True, text=True)


def main(argv):
    lakecard, generator, work = argv
    gen = load_generator(generator)
    card = os.path.join(work, "Tkmark")
    made = run([sys.executable, generator, "card", card, "--symbols", "symls2", "--tiles", "16", "--fonts",
                "--labels"])
    if made.returncode != 0:
        print(made.stderr)
        return 1
    level = gen.level_fields(gen.DEFAULT_LEVELS[1])
    utm = Proj(proj="utm", zone=15, ellps="WGS84")
    cases = []
    for _, fx, fy, text, _ in gen.LAKES:
        cases.append((text.decode(), gen.at(level, fx, fy), LAKE_INK, 12, None))
        cases.append((text.decode(), gen.at(level, fx, fy), LAKE_INK, 15, 35))
    for _, fx, fy, text in gen.CITIES:
        cases.append((text.decode(), gen.at(level, fx, fy), CITY_INK, 25, 300))
    passed = failed = 0
    for name, (x, y), ink, scale, heading in cases:
        # The name off the picture's centre, so that the rotation moves it.
        lon, lat = utm(x - 40 * scale, y + 30 * scale, inverse=True)
        png = os.path.join(work, "label%d.png" % (passed + failed))
        argv = [lakecard, "render", work, "--centre", "%.9f,%.9f" % (lat, lon), "--scale", str(scale),
                "--size", "%dx%d" % (W, H), "-o", png]
        if heading is not None:
            argv += ["--heading", str(heading)]
        done = run(argv)
        report = dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
        if done.returncode != 0:
            print("FAIL %s: %s %s" % (name, done.stdout, done.stderr))
            failed += 1
            continue
        centre = report["centre"].split()
        E, N = utm(float(centre[1]), float(centre[0]))
        rotation, used = int(report["rotation"]), float(report["scale"])
        cos, sin = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
        dx, dy = (x - E) / used, (y - N) / used
        px, py = W / 2 + dx * cos - dy * sin, H / 2 - (dx * sin + dy * cos)
        im = Image.open(png).convert("RGB")
        pixels = im.load()
        dots = [(i, j) for j in range(H) for i in range(W) if pixels[i, j] == ink]
        if not dots:
            print("FAIL %s: no ink (expected near %.1f, %.1f)" % (name, px, py))
            failed += 1
            continue
        x0, x1 = min(d[0] for d in dots), max(d[0] for d in dots)
        y0, y1 = min(d[1] for d in dots), max(d[1] for d in dots)
        inside = x0 - 2 <= px <= x1 + 2 and y0 - 2 <= py <= y1 + 2
        across = abs((x0 + x1) / 2 - px) <= 2
        updown = abs((y0 + y1) / 2 - py) <= (y1 - y0 + 1) / 2
        ok = inside and across and updown
        print("%s %s: heading %s, rotation %d, expected (%.1f, %.1f), ink x %d..%d y %d..%d" %
              ("ok" if ok else "FAIL", name, heading, rotation, px, py, x0, x1, y0, y1))
        passed += ok
        failed += not ok
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
