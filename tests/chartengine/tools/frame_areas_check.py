"""Compares the areas of a frame that chart_render wrote with an independent drawing of the
generator's own rectangles (frames_areas.txt): the view centre projected with pyproj, the
rectangles filled with PIL. Pixels within 1 px of an edge (3 px in a turned frame), and around the
icons of the tiles' points, are left out.
Arguments: PNG AREAS LAT LON METRES_PER_PIXEL ROTATION_DEG LEVEL (the frame's tile level).
Prints "checked wrong deep shallow land" (pixels; the last three as expected)."""
import math
import sys

from PIL import Image, ImageDraw
from pyproj import Transformer

CIRCUMFERENCE = 40075016.68557849
# Chart background, then the colours of features 0 deep, 1 shallow, 2 land.
BACKGROUND = (0xD0, 0xE8, 0xF0)
FEATURE_COLOURS = [(0x60, 0x90, 0xC0), (0xA0, 0xC8, 0xE0), (0xE0, 0xD0, 0x90)]
ICON_RADIUS = 12

png, listing = sys.argv[1], sys.argv[2]
lat, lon, mpp, rotation = (float(a) for a in sys.argv[3:7])
level = int(sys.argv[7])
# Edges are left out a pixel either side. A turned frame is drawn north up on whole pixels (tiles
# placed and sized to the pixel, half a pixel off at most, and stretched by at most a pixel across)
# and then turned and smoothed once, which blends its edges over more than a pixel: two pixels more
# either side.
EDGE_WIDTH = 3 if rotation == 0 else 7
frame = Image.open(png).convert("RGB")
width, height = frame.size

cx, cy = Transformer.from_crs("EPSG:4326", "EPSG:3857", always_xy=True).transform(lon, lat)
# The view turns the chart the other way round.
cos_r, sin_r = math.cos(math.radians(-rotation)), math.sin(math.radians(-rotation))


def to_frame(fx, fy):
    # World fraction (y down) to Mercator metres, then to frame pixels turned by the rotation.
    dx = ((fx - 0.5) * CIRCUMFERENCE - cx) / mpp
    dy = -((0.5 - fy) * CIRCUMFERENCE - cy) / mpp
    return (width / 2 + cos_r * dx - sin_r * dy, height / 2 + sin_r * dx + cos_r * dy)


def to_world(px, py):
    u, v = px - width / 2, py - height / 2
    dx, dy = cos_r * u + sin_r * v, -sin_r * u + cos_r * v
    return ((dx * mpp + cx) / CIRCUMFERENCE + 0.5, 0.5 - (-dy * mpp + cy) / CIRCUMFERENCE)


areas, points, levels = [], [], 0
with open(listing) as f:
    for line in f:
        kind, *values = line.split()
        if kind == "levels":
            levels = int(values[0])
        elif kind == "area":
            areas.append([float(v) for v in values[:4]] + [int(values[4])])
        elif kind == "point":
            points.append((float(values[0]), float(values[1])))

expected = Image.new("RGB", (width, height), BACKGROUND)
skip = Image.new("L", (width, height), 0)
draw, skip_draw = ImageDraw.Draw(expected), ImageDraw.Draw(skip)
# The chart draws its features in z-order: deep, shallow, then land.
for feature in range(3):
    for left, top, right, bottom, f in areas:
        if f != feature:
            continue
        corners = [to_frame(left, top), to_frame(right, top), to_frame(right, bottom), to_frame(left, bottom)]
        draw.polygon(corners, fill=FEATURE_COLOURS[f])
for left, top, right, bottom, f in areas:
    corners = [to_frame(left, top), to_frame(right, top), to_frame(right, bottom), to_frame(left, bottom)]
    skip_draw.line(corners + [corners[0]], fill=255, width=EDGE_WIDTH)
    # PIL does not round the joins: the corners themselves.
    for x, y in corners:
        r = EDGE_WIDTH / 2
        skip_draw.ellipse([x - r, y - r, x + r, y + r], fill=255)
# Icons of the points of every tile at the level the frame's tiles come from.
n = 2 ** min(level, levels)
corners = [to_world(x, y) for x in (0, width) for y in (0, height)]
for ty in range(max(0, int(min(c[1] for c in corners) * n) - 1), min(n, int(max(c[1] for c in corners) * n) + 2)):
    for tx in range(int(min(c[0] for c in corners) * n) - 1, int(max(c[0] for c in corners) * n) + 2):
        for px, py in points:
            x, y = to_frame(((tx % n) + px) / n + (tx // n), (ty + py) / n)
            skip_draw.ellipse([x - ICON_RADIUS, y - ICON_RADIUS, x + ICON_RADIUS, y + ICON_RADIUS], fill=255)

checked = wrong = 0
counts = [0, 0, 0]
got, want, skipped = frame.load(), expected.load(), skip.load()
for y in range(height):
    for x in range(width):
        if skipped[x, y]:
            continue
        checked += 1
        w = want[x, y]
        if w in FEATURE_COLOURS:
            counts[FEATURE_COLOURS.index(w)] += 1
        # The frame is RGB565: up to 7 off per channel.
        if max(abs(a - b) for a, b in zip(got[x, y], w)) > 8:
            wrong += 1
print(checked, wrong, *counts)
