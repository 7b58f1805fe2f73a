#!/usr/bin/python3
"""Follow-the-contour tracks of `lakecard track` on a generated card against the generator's own
shore polygon: the track's latitudes and longitudes go to UTM through GeographicLib's
TransverseMercatorProj, the distances and offset curves come from python3-shapely. The contour
`lakecard render --select-contour` draws lies on the shore of the same render without it
(python3-pil).

    ftc_reference.py LAKECARD GENERATOR WORKDIR

Prints one line per case and 'N passed, N failed'; exit status 1 when a case fails.
"""

import importlib.machinery
import os
import subprocess
import sys

from PIL import Image
from shapely.geometry import LineString, Point, Polygon

LEVEL = "3,400000,5000000,402000,5002000,250,250,8,8,2.5"
PIXEL = 250 / 64  # metres a tile pixel
PICK = ("45.14914575", "-94.26732384")  # on the shore's south-western edge


def utm(lat_lon):
    """Zone 15 UTM of (latitude, longitude) pairs by GeographicLib."""
    text = "".join("%s %s\n" % p for p in lat_lon)
    out = subprocess.run(["TransverseMercatorProj", "-l", "-93", "-k", "0.9996"], input=text,
                         capture_output=True, text=True, check=True).stdout
    return [(float(x) + 500000, float(y)) for x, y in (line.split()[:2] for line in out.splitlines())]


def track(lakecard, card, *options):
    out = subprocess.run([lakecard, "track", card, "--lat", PICK[0], "--lon", PICK[1]] + list(options),
                         capture_output=True, text=True, check=True).stdout.splitlines()
    assert out[-1].startswith("continuous "), out[-1]
    return utm([tuple(line.split()[:2]) for line in out[:-1]])


def render(lakecard, card, path, *options):
    subprocess.run([lakecard, "render", card, "--centre", "45.15553334,-94.25951396", "--scale", "5", "--size",
                    "400x400", "-o", path] + list(options), capture_output=True, text=True, check=True)
    return Image.open(path).convert("RGB")


def selection_on_shore(lakecard, card, work):
    """Counts of the red and blue selection pixels and of those without land and water of the
    plain picture within 6 pixels."""
    plain = render(lakecard, card, os.path.join(work, "plain.png"))
    chosen = render(lakecard, card, os.path.join(work, "selected.png"), "--select-contour", ",".join(PICK))
    w, h = plain.size
    land = lambda c: c[0] > c[2] + 40  # the land's brown; water is blue
    red = blue = astray = 0
    for y in range(h):
        for x in range(w):
            r, g, b = chosen.getpixel((x, y))
            selected = r > 200 and g < 60 and b < 60, b > 200 and r < 60 and g < 60
            if not any(selected):
                continue
            red += selected[0]
            blue += selected[1]
            near = [land(plain.getpixel((i, j))) for i in range(max(0, x - 6), min(w, x + 7))
                    for j in range(max(0, y - 6), min(h, y + 7))]
            astray += all(near) or not any(near)
    return red, blue, astray


def main(argv):
    lakecard, generator, work = argv
    gen = importlib.machinery.SourceFileLoader("lakecard_gen", generator).load_module()
    card = os.path.join(work, "ftc")
    subprocess.run([sys.executable, generator, "card", os.path.join(card, "Tkmark"), "--depth-layers", "0",
                    "--symbols", "symls2", "--symbol-range", "0", "7", "--tiles", "64", "--fonts", "--level", LEVEL],
                   check=True)
    level = [float(v) for v in LEVEL.split(",")]
    _, shore = gen.lake_polygons(level)[0]
    polygon = Polygon(shore)
    corners = [Point(p) for p in shore]
    passed = failed = 0

    def case(name, ok, detail):
        nonlocal passed, failed
        print("%s: %s%s" % ("ok" if ok else "FAILED", name, "" if ok else " (%s)" % detail))
        passed += ok
        failed += not ok

    # The traced contour follows the polygon's outline: a contour pixel's corner lies within one
    # pixel diagonal of it, and a resampled chord cuts a corner by little more.
    plain = track(lakecard, card, "--max", "300", "--spacing", "10")
    far = max(polygon.exterior.distance(Point(p)) for p in plain)
    case("track points on the shore", len(plain) == 300 and far <= 1.5 * PIXEL, "%d points, %.2f m off" % (len(plain), far))

    # Offsets of the same follow: every point away from the corners lies on shapely's offset curve
    # of the plain track, on the side of the sign, |d| from the contour.
    line = LineString(plain)
    for offset in (10, -10):
        moved = track(lakecard, card, "--max", "300", "--spacing", "10", "--offset", str(offset))
        curve = line.parallel_offset(abs(offset), "right" if offset > 0 else "left")
        away = [Point(p) for p in moved if min(c.distance(Point(p)) for c in corners) > 30]
        worst = max(curve.distance(p) for p in away)
        inside = sum(polygon.contains(p) for p in away)
        side = inside == len(away) or inside == 0
        depth = max(abs(polygon.exterior.distance(p) - abs(offset)) for p in away)
        case("offset %+d along shapely's offset curve" % offset,
             len(away) > 100 and worst < 1.0 and side and depth < 1.5 * PIXEL,
             "%d points, %.2f m off the curve, %d of them inside, %.2f m off |d|" % (len(away), worst, inside, depth))

    # The selected contour in the picture: red one way from the pick, blue the other, on the shore.
    red, blue, astray = selection_on_shore(lakecard, card, work)
    case("selected contour drawn on the shore", red > 300 and blue > 300 and astray == 0,
         "%d red, %d blue, %d away from the shore" % (red, blue, astray))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
