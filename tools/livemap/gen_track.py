#!/usr/bin/env python3
"""Writes the recorded test track of the live-map simulation (src/livemap/testdata_track.inc).

A meandering survey track of 1216 soundings around 57.8253666 N, 11.6242166 E that crosses a
shallow rise near that point many times: a Catmull-Rom curve through hand-placed points, sampled
every 2.6 m on average with a varying step, depths from a smooth field. The first five rows, the
deepest, the shallowest and the last row are fixed values that the tests look for.

    tools/livemap/gen_track.py > src/livemap/testdata_track.inc
"""
import math

REF_LAT, REF_LON = 57.8253666, 11.6242166
M_LAT = 111177.4733520388
M_LON = M_LAT * math.cos(math.radians(REF_LAT))
COUNT = 1216

# Fixed rows: index -> (lat, lon, depth).
FIXED = {
    0: (57.825268, 11.623562, 19.06),
    1: (57.825267, 11.623548, 19.09),
    2: (57.825265, 11.623531, 19.18),
    3: (57.825263, 11.623517, 19.18),
    4: (57.825263, 11.623480, 19.32),
    366: (57.824382, 11.623515, 25.45),
    919: (57.825403, 11.624395, 7.69),
    1215: (57.824998, 11.623105, 20.58),
}
LAT_MIN, LAT_MAX, LON_MIN, LON_MAX = 57.824338, 57.826168, 11.622705, 11.625493


def to_xy(lat, lon):
    return ((lon - REF_LON) * M_LON, (lat - REF_LAT) * M_LAT)


def to_ll(x, y):
    return (REF_LAT + y / M_LAT, REF_LON + x / M_LON)


X_MIN, Y_MIN = to_xy(LAT_MIN, LON_MIN)
X_MAX, Y_MAX = to_xy(LAT_MAX, LON_MAX)
RISE = to_xy(*FIXED[919][:2])
DEEP = to_xy(*FIXED[366][:2])

# Control points of the three legs between fixed rows (metres east and north of the reference).
LEGS = [
    (4, 366, [to_xy(*FIXED[4][:2]), (-62, -8), (-80, 8), (-86, 34), (-72, 62), (-44, 80), (-16, 86),
              (10, 70), (22, 40), (14, 14), (-8, 2), (-20, 20), (0, 40), (36, 44), (60, 24), (72, 0),
              (66, -30), (40, -40), (20, -12), (30, 12), (44, -8), (56, -20), (40, -50), (10, -30), (-16, -10),
              (-40, -30), (-60, -50), (-76, -70), (-50, -80), (-30, -60), (0, -86), (-24, -104), DEEP]),
    (366, 919, [DEEP, (-62, -106), (-84, -84), (-80, -50), (-56, -30), (-30, -40), (-10, -20),
                (12, 8), (28, 30), (16, 52), (-12, 56), (-40, 40), (-50, 10), (-26, -8), (4, 4),
                (24, 22), (46, 40), (66, 60), (52, 80), (20, 84), (4, 66), (10, 36), (26, 6),
                (36, -24), (56, -50), (70, -84), (44, -104), (16, -92), (8, -60), (0, -30), (2, -6),
                (20, 18), (8, 30), (-6, 14), (-30, -6), (-60, -20), (-82, 0), (-76, 40), (-56, 66),
                (-30, 60), (-20, 30), (-2, 12), (18, -4), (40, 4), (58, 30), (42, 52), (26, 20),
                RISE]),
    (919, 1215, [RISE, (22, -6), (30, -26), (10, -40), (-14, -24), (-6, 0), (14, 18), (2, 36),
                 (-28, 30), (-52, 8), (-40, -20), (-10, -50), (20, -70), (50, -76), (60, -50),
                 (40, -20), (16, -4), (-4, -20), (-30, -50), (-56, -70), (-80, -60), (-84, -30),
                 (-66, -10), (-40, 0), (-30, -20), (-50, -30), (-76, -50), to_xy(*FIXED[1215][:2])]),
]


def catmull(points, steps=400):
    """Dense points along a Catmull-Rom curve through the points."""
    pts = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


def resample(dense, n, phase):
    """n steps along the curve with a step that varies about its mean; returns n + 1 points."""
    cum = [0.0]
    for a, b in zip(dense, dense[1:]):
        cum.append(cum[-1] + math.dist(a, b))
    total = cum[-1]
    weights = [1 + 0.4 * math.sin(2 * math.pi * i / 41 + phase) + 0.15 * math.sin(2 * math.pi * i / 13) for i in range(n)]
    # A receiver that missed a few fixes.
    if phase == 1:
        weights[n // 2] = 4.6
    scale = total / sum(weights)
    targets = [0.0]
    for w in weights:
        targets.append(targets[-1] + w * scale)
    out, j = [], 0
    for d in targets:
        while j < len(cum) - 2 and cum[j + 1] < d:
            j += 1
        f = 0 if cum[j + 1] == cum[j] else (d - cum[j]) / (cum[j + 1] - cum[j])
        f = min(max(f, 0.0), 1.0)
        a, b = dense[j], dense[j + 1]
        out.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
    return out, total


def depth_field(x, y):
    r = math.hypot(x - RISE[0], y - RISE[1])
    deep = math.hypot(x - DEEP[0], y - DEEP[1])
    return 7.69 + 15.0 * (1 - math.exp(-(r / 45) ** 2)) + 2.7 * math.exp(-(deep / 70) ** 2)


def main():
    xy = [None] * COUNT
    for k in range(5):
        xy[k] = to_xy(*FIXED[k][:2])
    for phase, (a, b, ctrl) in enumerate(LEGS):
        pts, total = resample(catmull(ctrl), b - a, phase)
        for i, p in enumerate(pts):
            xy[a + i] = p
    for k, v in FIXED.items():
        xy[k] = to_xy(*v[:2])
    rows = []
    for i, (x, y) in enumerate(xy):
        lat, lon = to_ll(x, y)
        rows.append([min(max(lat, LAT_MIN), LAT_MAX), min(max(lon, LON_MIN), LON_MAX), depth_field(x, y)])
    # The bounds are reached: the extreme rows are moved onto them.
    for col, pick, value in ((0, min, LAT_MIN), (0, max, LAT_MAX), (1, min, LON_MIN), (1, max, LON_MAX)):
        i = pick((i for i in range(COUNT) if i not in FIXED), key=lambda i: rows[i][col])
        rows[i][col] = value
    # Depths meet the fixed rows smoothly.
    raw = [r[2] for r in rows]
    for i in range(COUNT):
        corr = sum((v[2] - raw[k]) * math.exp(-abs(i - k) / 20.0) for k, v in FIXED.items())
        rows[i][2] = min(max(raw[i] + corr, 7.71), 25.43)
    for k, v in FIXED.items():
        rows[k] = list(v)
    print("// Written by tools/livemap/gen_track.py: latitude, longitude (degrees), depth (metres).")
    for r in rows:
        print("{%.6f, %.6f, %.2f}," % (r[0], r[1], r[2]))


if __name__ == "__main__":
    main()
