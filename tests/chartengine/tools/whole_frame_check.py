"""Compares a whole-frame PNG with the render loop's picture of the same view. Pixels within 1 px
of a tile border of the view's level are left out: tile images meet there. Elsewhere a pixel may
differ only where its colour lies within 1 px in the other picture (a turned tile image is
sampled a little differently into 32-bit and 16-bit frames). A turned render-loop picture is
smoothed once as a whole: there a pixel may also blend the colours around it in the whole frame.
Colours are compared at the 16-bit frame's 5-6-5 precision.
Arguments: WHOLE.png LOOP.png LAT LON LEVEL ROTATION_DEG. Prints "checked shifted wrong colours
blended"."""
import math
import sys

from PIL import Image
from pyproj import Transformer

CIRCUMFERENCE = 40075016.68557849

whole_png, loop_png = sys.argv[1], sys.argv[2]
lat, lon, level, rotation = float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6])
whole, loop = Image.open(whole_png).convert("RGB"), Image.open(loop_png).convert("RGB")
# PIL widens 5-6-5 with other rounding than the 32-bit drawing: compare the bits a 16-bit frame keeps.
def to565(image):
    r, g, b = image.split()
    return Image.merge("RGB", (r.point(lambda v: v & 0xF8), g.point(lambda v: v & 0xFC), b.point(lambda v: v & 0xF8)))


whole, loop = to565(whole), to565(loop)
if whole.size != loop.size:
    sys.exit("sizes differ: %s %s" % (whole.size, loop.size))
width, height = whole.size
tiles = 256 * 2**level
mpp = CIRCUMFERENCE / tiles
cx, cy = Transformer.from_crs("EPSG:4326", "EPSG:3857", always_xy=True).transform(lon, lat)
# The view turns the chart the other way round.
cos_r, sin_r = math.cos(math.radians(-rotation)), math.sin(math.radians(-rotation))


def near_seam(x, y):
    fx, fy = x + 0.5 - width / 2, y + 0.5 - height / 2
    dx, dy = cos_r * fx + sin_r * fy, -sin_r * fx + cos_r * fy
    px = (0.5 + (cx + dx * mpp) / CIRCUMFERENCE) * tiles
    py = (0.5 - (cy - dy * mpp) / CIRCUMFERENCE) * tiles
    return min(abs(px - round(px / 256) * 256), abs(py - round(py / 256) * 256)) < 1.5


def within_1px(image, x, y, colour):
    return any(
        image[i, j] == colour
        for i in range(max(0, x - 1), min(width, x + 2))
        for j in range(max(0, y - 1), min(height, y + 2))
    )


def blends_around(image, x, y, colour):
    around = [
        image[i, j]
        for i in range(max(0, x - 1), min(width, x + 2))
        for j in range(max(0, y - 1), min(height, y + 2))
    ]
    return all(min(p[k] for p in around) - 8 <= colour[k] <= max(p[k] for p in around) + 8 for k in range(3))


checked = shifted = wrong = blended = 0
a, b = whole.load(), loop.load()
for y in range(height):
    for x in range(width):
        if near_seam(x, y):
            continue
        checked += 1
        if a[x, y] == b[x, y]:
            continue
        if within_1px(b, x, y, a[x, y]) and within_1px(a, x, y, b[x, y]):
            shifted += 1
        elif rotation != 0 and blends_around(a, x, y, b[x, y]):
            blended += 1
        else:
            wrong += 1
print(checked, shifted, wrong, len(whole.getcolors(1 << 16)), blended)
