#!/usr/bin/python3
"""Checks a light sector image with PIL: the arc colour shows only at bearings inside the sector
(sector bearings are given from seaward, so the arc lies at s1 + 180 to s2 + 180 clockwise from the
top), the legs lie at those two bearings, and the rest is transparent.

usage: light_sector_check.py PNG S1 S2 RADIUS LEG R,G,B|dashed [OUTLINE]
OUTLINE is the R,G,B of the legs (and of a dashed arc), black when left out.
Prints what failed and exits 1, else exits 0."""
import math
import sys

from PIL import Image


def main():
    path, s1, s2, radius, leg, colour = sys.argv[1:7]
    outline = tuple(int(v) for v in sys.argv[7].split(",")) if len(sys.argv) > 7 else (0, 0, 0)
    s1, s2, radius, leg = int(s1), int(s2), int(radius), int(leg)
    img = Image.open(path).convert("RGBA")
    # Room for the half of the arc's outline that lies beyond it.
    side = 2 * (max(radius, leg) + 4)
    errors = []
    if img.size != (side, side):
        errors.append(f"size {img.size}, expected {side}")
    cx, cy = img.size[0] / 2, img.size[1] / 2
    if s2 < s1:
        s2 += 360
    start, end = (s1 + 180) % 360, (s1 + 180) % 360 + (s2 - s1)

    def at(bearing, dist):
        b = math.radians(bearing)
        x = int(round(cx + dist * math.sin(b)))
        y = int(round(cy - dist * math.cos(b)))
        if not (0 <= x < img.size[0] and 0 <= y < img.size[1]):
            return (0, 0, 0, 0)
        return img.getpixel((x, y))

    def inside(bearing):
        d = (bearing - start) % 360
        return d <= end - start

    def near_edge(bearing, margin):
        return any(abs((bearing - e + 180) % 360 - 180) <= margin for e in (start, end % 360))

    if colour != "dashed":
        want = tuple(int(v) for v in colour.split(",")) + (255,)
        for bearing in range(360):
            if near_edge(bearing, 3):
                continue
            px = at(bearing, radius)
            if inside(bearing) and px != want:
                errors.append(f"bearing {bearing}: {px} on the arc, expected {want}")
            if not inside(bearing) and px[3] != 0 and not near_edge(bearing, 3):
                errors.append(f"bearing {bearing}: {px} outside the sector")
    else:
        seen = sum(1 for b in range(360) if inside(b) and not near_edge(b, 3) and at(b, radius)[3] != 0)
        gaps = sum(1 for b in range(360) if inside(b) and not near_edge(b, 3) and at(b, radius)[3] == 0)
        if seen == 0 or gaps == 0:
            errors.append(f"dashed arc: {seen} drawn and {gaps} empty bearings")
        for bearing in range(360):
            if not inside(bearing) and not near_edge(bearing, 3) and at(bearing, radius)[3] != 0:
                errors.append(f"bearing {bearing}: dashed arc outside the sector")
    for edge in (start, end % 360):
        hits = [at(edge, d) for d in range(10, leg - 2) if abs(d - radius) >= 8]
        if not any(p[3] == 255 and p[:3] == outline for p in hits):
            errors.append(f"no leg at bearing {edge}")
    middle = (start + (end - start) / 2) % 360
    beyond = [at(middle, d) for d in range(radius + 8, leg)]
    if any(p[3] != 0 for p in beyond):
        errors.append(f"paint beyond the arc at bearing {middle}")
    for e in errors[:20]:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
