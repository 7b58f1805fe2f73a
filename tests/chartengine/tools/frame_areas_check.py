"""Compares the areas of a frame that chart_render wrote with an independent drawing of the
generator's own rectangles (frames_areas.txt): the view centre projected with pyproj, the
rectangles filled with PIL. Pixels within 1 px of an edge are left out.
Arguments: PNG AREAS LAT LON METRES_PER_PIXEL ROTATION_DEG. Prints "checked wrong deep shallow land"."""
import math
import sys

from PIL import Image, ImageDraw
from pyproj import Transformer

CIRCUMFERENCE = 40075016.68557849
# Chart background, then the colours of features 0 deep, 1 shallow, 2 land.
BACKGROUND = (0xD0, 0xE8, 0xF0)
FEATURE_COLOURS = [(0x60, 0x90, 0xC0), (0xA0, 0xC8, 0xE0), (0xE0, 0xD0, 0x90)]

png, areas_file = sys.argv[1], sys.argv[2]
lat, lon, mpp, rotation = (float(a) for a in sys.argv[3:7])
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


areas = []
with open(areas_file) as f:
    for line in f:
        left, top, right, bottom, feature = line.split()
        areas.append((float(left), float(top), float(right), float(bottom), int(feature)))

expected = Image.new("RGB", (width, height), BACKGROUND)
edges = Image.new("L", (width, height), 0)
draw, edge_draw = ImageDraw.Draw(expected), ImageDraw.Draw(edges)
# The chart draws its features in z-order: deep, shallow, then land.
for feature in range(3):
    for left, top, right, bottom, f in areas:
        if f != feature:
            continue
        corners = [to_frame(left, top), to_frame(right, top), to_frame(right, bottom), to_frame(left, bottom)]
        draw.polygon(corners, fill=FEATURE_COLOURS[f])
for left, top, right, bottom, f in areas:
    corners = [to_frame(left, top), to_frame(right, top), to_frame(right, bottom), to_frame(left, bottom)]
    edge_draw.line(corners + [corners[0]], fill=255, width=3)

checked = wrong = 0
counts = [0, 0, 0]
got, want, edge = frame.load(), expected.load(), edges.load()
for y in range(height):
    for x in range(width):
        if edge[x, y]:
            continue
        checked += 1
        w = want[x, y]
        if w in FEATURE_COLOURS:
            counts[FEATURE_COLOURS.index(w)] += 1
        # The frame is RGB565: up to 7 off per channel.
        if max(abs(a - b) for a, b in zip(got[x, y], w)) > 8:
            wrong += 1
print(checked, wrong, *counts)
