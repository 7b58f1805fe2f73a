#!/usr/bin/python3
"""Checks the depth areas and land that tools/vkit_plot draws against an outside fill of the same
polygons: `tools/vkit_gen --areas` writes the chart and lists its areas in chart pixels of a map given
by its corners in degrees; PROJ's Mercator of the international ellipsoid (python3-pyproj) places the
window's centre, and Pillow (python3-pil) fills each area's rings even-odd into the window, rotated
as asked. Every pixel further than one pixel from an outline must show its area's colour (or the
sea's): one colour per band, the bands apart from one another and from the sea, a deep area
(deeper than the safety contour) left unfilled.

    vkit_plot_check.py --gen tools/vkit_gen --plot build/tools/vkit_plot --dir SCRATCH
"""

import argparse
import json
import math
import os
import subprocess
import sys

import pyproj
from PIL import Image, ImageChops, ImageDraw, ImageFilter

W, H = 400, 240
# (centre in chart pixels, range in nautical miles, angle in degrees)
WINDOWS = [
    ((1400, 1250), 1.5, 0.0),
    ((1400, 1250), 3.0, 0.0),
    ((1350, 1300), 0.75, 0.0),
    ((1400, 1250), 1.5, 30.0),
    ((1450, 1280), 3.0, -75.0),
    ((1120, 1100), 0.75, 135.0),
]
COLOURED = ("drying", "shallow", "medium", "land")


def window_transform(mmap, merc, centre, nm, angle):
    """Chart pixel -> window pixel, and the centre in degrees. The range is the nautical miles along
    the meridian across 256 window pixels; the zoom is the power of two of chart pixels per window
    pixel nearest to it. The view keeps within the map, and turns about the window's middle
    (counterclockwise for a positive angle)."""
    south, west, north, east = mmap["degrees"]
    rx, ry = mmap["resolution"]
    left, bottom = merc(west, south)
    right, top = merc(east, north)
    cx_m = left + centre[0] * (right - left) / rx
    cy_m = bottom + centre[1] * (top - bottom) / ry
    lon, lat = merc(cx_m, cy_m, inverse=True)
    # Back through PROJ: the pixel the plotter finds for the position it is given.
    px_m, py_m = merc(lon, lat)
    cx = (px_m - left) * rx / (right - left)
    cy = (py_m - bottom) * ry / (top - bottom)
    metres_per_pixel = (north - south) * 111136.2 / ry
    zoom = round(math.log2(nm * 1852 / 256 / metres_per_pixel))
    k = 2.0 ** zoom
    # A turned window reads a square view of its diagonal. The view's corner and its points are
    # whole chart-view pixels.
    vw, vh = (math.ceil(math.hypot(W, H)),) * 2 if int(angle) != 0 else (W, H)
    ox = math.floor(min(max(cx - k * vw / 2, 0), max(rx - k * vw, 0)))
    oy = math.floor(min(max(cy - k * vh / 2, 0), max(ry - k * vh, 0)))
    # The graphics library turns whole pixels by its sine and cosine in 1024ths, rounding half away
    # from zero.
    s, c = (math.trunc(f(math.radians(angle)) * 1024) for f in (math.sin, math.cos))

    def turn(v):
        return math.copysign(math.floor(abs(v) / 1024 + 0.5), v)

    def to_window(p):
        # North up: chart pixels count northwards, picture rows southwards.
        dx, dy = math.floor((p[0] - ox) / k) - vw // 2, math.floor((p[1] - oy) / k) - vh // 2
        if int(angle) != 0:
            dx, dy = turn(dx * c - dy * s), turn(dx * s + dy * c)
        return (W // 2 + dx, H - (H // 2 + dy))

    return to_window, lat, lon


def expected(mmap, to_window):
    """Labels per pixel (0 sea, 1 + index of the area painted last) and the pixels near outlines."""
    labels = Image.new("L", (W, H), 0)
    edges = Image.new("L", (W, H), 0)
    for index, area in enumerate(mmap["areas"]):
        if area["band"] not in COLOURED:
            continue
        inside = Image.new("1", (W, H), 0)
        for r in area["rings"]:
            pts = [to_window(p) for p in r]
            one = Image.new("1", (W, H), 0)
            ImageDraw.Draw(one).polygon(pts, fill=1)
            inside = ImageChops.logical_xor(inside, one)
            ImageDraw.Draw(edges).line(pts, fill=255, width=1)
        labels.paste(1 + index, mask=inside)
    # Within one pixel of an outline either side may be right; the picture's border cuts the outlines.
    ImageDraw.Draw(edges).rectangle((0, 0, W - 1, H - 1), outline=255)
    return labels, edges.filter(ImageFilter.MaxFilter(3))


def check_window(args, mmap, merc, chart, n, window):
    centre, nm, angle = window
    to_window, lat, lon = window_transform(mmap, merc, centre, nm, angle)
    out = os.path.join(args.dir, "w%d.png" % n)
    cmd = [args.plot, chart, "--centre", "%.9f,%.9f" % (lat, lon), "--range", repr(nm), "--angle", repr(angle),
           "--size", str(W), str(H), "-o", out]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        return ["%s: exit %d: %s" % (" ".join(cmd[1:]), run.returncode, run.stderr.strip())]
    picture = Image.open(out).convert("RGB")
    labels, edges = expected(mmap, to_window)
    lab, edge, pix = labels.load(), edges.load(), picture.load()
    colours = {}  # label -> {colour: count}
    for y in range(H):
        for x in range(W):
            if edge[x, y]:
                continue
            counts = colours.setdefault(lab[x, y], {})
            counts[pix[x, y]] = counts.get(pix[x, y], 0) + 1
    errors = []
    where = "window %d (centre %s, %g NM, %g deg)" % (n, centre, nm, angle)
    band_colour = {}
    for label, counts in sorted(colours.items()):
        name = "sea" if label == 0 else mmap["areas"][label - 1]["band"]
        colour, count = max(counts.items(), key=lambda kv: kv[1])
        wrong = sum(counts.values()) - count
        # Where the kit's earth model and PROJ part by a fraction of a chart pixel, a vertex can
        # land a whole pixel over: a few pixels just beyond the outline's band.
        if wrong > sum(counts.values()) * 0.002:
            errors.append("%s: %d of %d %s pixels are not %s: %s" % (
                where, wrong, sum(counts.values()), name, colour,
                sorted(counts.items(), key=lambda kv: -kv[1])[1:4]))
        if band_colour.setdefault(name, colour) != colour:
            errors.append("%s: %s drawn in two colours" % (where, name))
    names = sorted(band_colour)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if band_colour[a] == band_colour[b]:
                errors.append("%s: %s and %s in one colour %s" % (where, a, b, band_colour[a]))
    if len(colours) < 3:
        errors.append("%s: only %d areas in the window" % (where, len(colours)))
    return errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gen", required=True)
    parser.add_argument("--plot", required=True)
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    chart = os.path.join(args.dir, "AREAS.ZV1")
    manifest = os.path.join(args.dir, "areas.json")
    subprocess.run([sys.executable, args.gen, "--areas", "--manifest", manifest, chart], check=True)
    with open(manifest, encoding="utf-8") as f:
        mmap = json.load(f)
    merc = pyproj.Proj("+proj=merc +ellps=intl")
    errors = []
    for n, window in enumerate(WINDOWS):
        errors += check_window(args, mmap, merc, chart, n, window)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
