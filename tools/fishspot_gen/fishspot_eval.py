#!/usr/bin/python3
"""The fishing-spot searches and overlay worked out from their rules over fishspot_gen's own points.

  fishspot_eval.py result COLS,ROWS[,STRIDE] OUT.pbm STEP ...
      runs the steps over the points fishspot_gen writes for a lake of that size (STRIDE as there),
      as `fishspot` runs them: species SPECIES SEASON TIME [ADJUSTMENT] | advanced FIELD=VALUE[,...]
      | clear; prints "<step>: N matches" after each search and writes the result as a PBM, first
      walked row on top.
  fishspot_eval.py centres ZONE,EASTING,NORTHING,CELL RESULT.pbm MPP WIDTH HEIGHT
      where the overlay's squares of a view of the lake's centre at MPP metres a pixel, unrotated,
      have their centres: one "x y" line per result cell (pixels from the left and from the top),
      from PROJ (python3-pyproj): UTM to degrees, degrees to Web Mercator.
"""

import math
import struct
import sys

import fishspot_gen as gen

FIELDS = ("bEntireLake bInlets bMainLakeChannel bCovesBaysWithInlets bCovesBaysSideChannel s32DepthEnum "
          "s32DepthLower s32DepthHigher bFlat bGradual bModerate bSharp bVerySharp bNorth bNortheast "
          "bNorthwest bSouth bSoutheast bSouthwest bEast bWest s32SunExposure s32Season s32TimeOfDay "
          "s32ProximityEnum s32ProximityDistance s32ProximitySearchType bPointsHumps bInsideBends "
          "bLedgesLips bBasesOfDropoffs bSpotsOnSpots").split()

# Which byte and nibble each proximity type reads (byte offsets of the record, "low" or "high").
PROXIMITY = {0: (6, "high"), 1: (7, "low"), 2: (7, "high"), 3: (8, "low"), 4: (8, "high"), 5: (6, "low"),
             6: (9, "low"), 7: (9, "high"), 8: (10, "low"), 9: (11, "low"), 10: (11, "high"), 11: (12, "low"),
             12: (10, "high")}


class Point:
    def __init__(self, cell, depth, n):
        rec = gen.point_bytes(0, depth, n)
        self.cell = cell
        self.bytes = rec
        self.depth = struct.unpack_from("<H", rec, 2)[0]
        self.plan, self.profile = rec[4] & 15, rec[4] >> 4
        self.aspect, self.slope = rec[5] & 15, rec[5] >> 4
        self.region = rec[12] >> 4
        self.sun = rec[13] | rec[14] << 8 | rec[15] << 16

    def proximity(self, kind):
        offset, half = PROXIMITY[kind]
        return self.bytes[offset] & 15 if half == "low" else self.bytes[offset] >> 4

    def sun_value(self, season, time):
        return (self.sun >> (2 * ((season - 1) * 3 + time - 1))) & 3


def species_fits(entries, p):
    for e in entries:
        min_d, max_d, min_pl, max_pl, min_pr, max_pr, min_s, max_s, kind, largest, min_r, max_r = e
        if 0 <= kind <= 12 and p.proximity(kind) > largest:
            continue
        if (min_d <= p.depth <= max_d and min_pl <= p.plan <= max_pl and min_pr <= p.profile <= max_pr
                and min_s <= p.slope <= max_s and min_r <= p.region <= max_r):
            return True
    return False


def advanced_fits(c, p):
    g = c.get
    depth = p.depth
    kind = g("s32DepthEnum")
    if kind == 1 and not depth < g("s32DepthLower"):
        return False
    if kind == 2 and not depth > g("s32DepthLower"):
        return False
    if kind == 3 and not g("s32DepthLower") <= depth <= g("s32DepthHigher"):
        return False
    directions = {1: "bNorth", 2: "bNortheast", 3: "bEast", 4: "bSoutheast", 5: "bSouth", 6: "bSouthwest",
                  7: "bWest", 8: "bNorthwest"}
    if p.aspect != 0:
        if any(g(f) for f in directions.values()):
            if not (p.aspect in directions and g(directions[p.aspect])):
                return False
        elif p.aspect > 9:
            return False
    slopes = {1: "bFlat", 2: "bGradual", 3: "bModerate", 4: "bSharp", 5: "bVerySharp"}
    if any(g(f) for f in slopes.values()):
        if not (p.slope in slopes and g(slopes[p.slope])):
            return False
    elif p.slope > 9:
        return False
    season, time, wanted = g("s32Season"), g("s32TimeOfDay"), g("s32SunExposure")
    if season != 0:
        if depth > 20:
            if wanted != 1:
                return False
        elif 1 <= season <= 3:
            if time not in (1, 2, 3) or (time == 1 and depth < 2) or p.sun_value(season, time) != wanted:
                return False
    kind = g("s32ProximitySearchType")
    if 0 <= kind <= 12:
        cls, d, how = p.proximity(kind), g("s32ProximityDistance"), g("s32ProximityEnum")
        if how == 1:
            ok = {1: d > 24, 2: d > 49, 3: d > 99, 4: d > 249, 5: d > 499}.get(cls, False)
        elif how == 2:
            ok = cls == 9 or {2: d < 26, 3: d < 51, 4: d < 101, 5: d < 251, 6: d < 501}.get(cls, False)
        else:
            ok = 1 <= cls <= 6 or cls == 9
        if not ok:
            return False
    regions = {1: "bMainLakeChannel", 2: "bInlets", 3: "bCovesBaysWithInlets", 4: "bCovesBaysSideChannel"}
    if g("bEntireLake"):
        if p.region > 9:
            return False
    elif not (p.region in regions and g(regions[p.region])):
        return False
    structure = ("bPointsHumps", "bInsideBends", "bLedgesLips", "bBasesOfDropoffs")
    if not any(g(f) for f in structure):
        plan_ok, proof_ok = p.plan <= 9, p.profile <= 9
    else:
        plan_ok = (p.plan in (2, 3) and g("bPointsHumps")) or (p.plan in (4, 5) and g("bInsideBends"))
        proof_ok = (p.profile in (2, 3) and g("bBasesOfDropoffs")) or (p.profile in (4, 5) and g("bLedgesLips"))
    pl, pr = p.plan, p.profile
    if not g("bSpotsOnSpots"):
        return bool(plan_ok or proof_ok)
    if (g("bPointsHumps") or g("bInsideBends")) and plan_ok and (pl in (3, 5) or 2 <= pr <= 5):
        return True
    return bool((g("bLedgesLips") or g("bBasesOfDropoffs")) and proof_ok and (pr in (3, 5) or 2 <= pl <= 5))


def species_entries(args):
    for species, seasons in gen.FISH:
        if species.lower() != args[0].lower():
            continue
        for season, times in seasons:
            if season.lower() != args[1].lower():
                continue
            for time, entries, adjustments in times:
                if time.lower() != args[2].lower():
                    continue
                change = 0
                if len(args) > 3:
                    change = dict((n.lower(), v) for n, v in adjustments)[args[3].lower()]
                return [(e[0] + change, e[1] + change) + tuple(e[2:]) for e in entries]
    sys.exit("fishspot_eval: no such species, season or time of day")


def advanced_criteria(text):
    c = dict((f, 0) for f in FIELDS)
    c["s32ProximitySearchType"] = 99
    if text != "-":
        for item in text.split(","):
            name, value = item.split("=")
            if name not in c:
                sys.exit("fishspot_eval: no field " + name)
            c[name] = int(value)
    return c


def steps(argv):
    words = ("species", "advanced", "clear")
    i = 0
    while i < len(argv):
        j = i + 1
        while j < len(argv) and argv[j] not in words:
            j += 1
        yield argv[i], argv[i + 1:j]
        i = j


def result(size, out, argv):
    f = [int(v) for v in size.split(",")]
    cols, rows, stride = f[0], f[1], f[2] if len(f) > 2 else 1
    points = [Point(*p) for p in gen.lake_points(cols, rows, stride)]
    marked = set()
    for step, args in steps(argv):
        if step == "clear":
            marked = set()
            continue
        if step == "species":
            entries = species_entries(args)
            fits = lambda p: species_fits(entries, p)
        elif step == "advanced":
            criteria = advanced_criteria(args[0])
            fits = lambda p: advanced_fits(criteria, p)
        else:
            sys.exit(__doc__)
        marked |= {p.cell for p in points if fits(p)}
        print("%s: %d matches" % (step, len(marked)))
    with open(out, "wb") as f:
        f.write(b"P4\n%d %d\n" % (cols, rows))
        for r in range(rows):
            row = bytearray((cols + 7) // 8)
            for c in range(cols):
                if r * cols + c in marked:
                    row[c // 8] |= 0x80 >> (c % 8)
            f.write(bytes(row))


def read_pbm(path):
    data = open(path, "rb").read()
    parts = data.split(b"\n", 2)
    cols, rows = map(int, parts[1].split())
    stride = (cols + 7) // 8
    bits = parts[2]
    return cols, rows, [(c, r) for r in range(rows) for c in range(cols)
                        if bits[r * stride + c // 8] & (0x80 >> (c % 8))]


def centres(lake, pbm, mpp, width, height):
    from pyproj import Transformer
    zone, x0, y0, cell = lake.split(",")
    zone, x0, y0, cell = int(zone), float(x0), float(y0), int(cell)
    cols, rows, cells = read_pbm(pbm)
    to_web = Transformer.from_crs(gen.projection(zone), "EPSG:3857", always_xy=True)
    to_deg = Transformer.from_crs(gen.projection(zone), "+proj=longlat +ellps=GRS80", always_xy=True)
    # The unit's Mercator (navigation maths: sphere of 6,378,388 m over geocentric latitude) and Web
    # Mercator differ in scale; near the view both are linear, so the view is scaled by their ratio.
    lon1, lat1 = to_deg.transform(x0, y0)
    lon2, lat2 = to_deg.transform(x0 + cols * cell, y0 + rows * cell)
    lat = (lat1 + lat2) / 2

    def unit_y(phi):
        psi = math.atan(math.tan(math.radians(phi)) * 0.9932811555305968)
        return math.log(math.tan((psi + math.pi / 2) / 2)) * 6378388.0

    def web_y(phi):
        return math.log(math.tan((math.radians(phi) + math.pi / 2) / 2)) * 6378137.0

    kx = 111323.8715697006 / (math.pi / 180 * 6378137.0)
    ky = (unit_y(lat + 1e-4) - unit_y(lat - 1e-4)) / (web_y(lat + 1e-4) - web_y(lat - 1e-4))
    wx1, wy1 = to_web.transform(x0, y0)
    wx2, wy2 = to_web.transform(x0 + cols * cell, y0 + rows * cell)
    cx, cy = (wx1 + wx2) / 2, (wy1 + wy2) / 2
    for c, j in cells:
        r = rows - j  # the walk's row j is the overlay's row height - j
        if r >= rows:
            continue
        wx, wy = to_web.transform(x0 + c * cell, y0 + r * cell)
        px = width // 2 + (wx - cx) * kx / mpp
        py = height // 2 + (wy - cy) * ky / mpp
        print("%.2f %.2f" % (px, height - 1 - py))


def main(argv):
    if len(argv) >= 4 and argv[1] == "result":
        result(argv[2], argv[3], argv[4:])
    elif len(argv) == 7 and argv[1] == "centres":
        centres(argv[2], argv[3], float(argv[4]), int(argv[5]), int(argv[6]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
