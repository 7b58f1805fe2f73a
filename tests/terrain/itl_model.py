#!/usr/bin/python3
"""A model of the image toolkit's pixel operations, written from their fixed-point rules, checked
byte for byte against tools/image_tool on random pictures, rectangles, angles and matrices.

usage: itl_model.py IMAGE_TOOL WORKDIR [--cases N] [--seed S]
The cases run through one `image_tool batch`.
Exit status 0 when every case agrees; mismatches are printed."""

import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image

F32 = np.float32


def lt(fy, fx):
    return ((8 - fx) * (8 - fy) + 1) // 2


def rt(fy, fx):
    return fx * (8 - fy) // 2


def lb(fy, fx):
    return (8 - fx) * fy // 2


def rb(fy, fx):
    return (fx * fy + 1) // 2


def to565(p):
    return (int(p[0]) >> 3) << 11 | (int(p[1]) >> 2) << 5 | (int(p[2]) >> 3)


def spread(w):
    return (w & 0x1F) | (w & 0x7E0) << 5 | (w & 0xF800) << 11


def unspread(s):
    return ((s >> 5) & 0x1F) | ((s >> 15) & 0x3F) << 5 | ((s >> 27) & 0x1F) << 11


class Img:
    """depth 2: words[h][w]; depth 3: bytes[h][w][3]."""

    def __init__(self, pix, depth):
        self.pix = pix
        self.depth = depth
        self.h, self.w = pix.shape[0], pix.shape[1]

    def get(self, x, y):
        return self.pix[y, x]

    def word(self, x, y):
        p = self.pix[y, x]
        return int(p) if self.depth == 2 else to565(p)


def near(src, dst, x, y, dx, dy):
    if dst.depth == 3:
        dst.pix[dy, dx] = src.pix[y, x]
    else:
        dst.pix[dy, dx] = src.word(x, y)


def linear(src, dst, x, y, x1, y1, fx, fy, dx, dy):
    w = (lt(fy, fx), rt(fy, fx), lb(fy, fx), rb(fy, fx))
    pts = ((x, y), (x1, y), (x, y1), (x1, y1))
    if dst.depth == 3:
        for k in range(3):
            s = sum(wi * int(src.pix[py, px][k]) for wi, (px, py) in zip(w, pts))
            dst.pix[dy, dx, k] = s >> 5
    else:
        s = sum(wi * spread(src.word(px, py)) for wi, (px, py) in zip(w, pts))
        dst.pix[dy, dx] = unspread(s)


def rescale(v, r):
    return (((v * r) >> 17) + 1) >> 1


def check_rects(sw, sh, dw, dh, s, d):
    s, d = list(s), list(d)
    if min(s[2], s[3], d[2], d[3]) <= 0 or max(s[2], s[3], d[2], d[3]) >= 8192:
        return None

    def source_cut(side, r, i):
        if s[i] < 0:
            s[i + 2] += s[i]
            if s[i + 2] < 1:
                return False
            cut = rescale(-s[i], r)
            d[i + 2] -= cut
            d[i] += cut
            if d[i + 2] < 1:
                return False
            s[i] = 0
        if s[i] + s[i + 2] > side:
            s[i + 2] = side - s[i]
            if s[i + 2] <= 0:
                return False
            d[i + 2] = rescale(s[i + 2], r)
            if d[i + 2] < 1:
                return False
        return True

    def dest_cut(side, i):
        g = (s[i + 2] << 18) // d[i + 2]
        if d[i] < 0:
            d[i + 2] += d[i]
            if d[i + 2] < 1:
                return False
            cut = rescale(-d[i], g)
            s[i + 2] -= cut
            s[i] += cut
            if s[i + 2] < 1:
                return False
            d[i] = 0
        if d[i] + d[i + 2] > side:
            d[i + 2] = side - d[i]
            if d[i + 2] < 1:
                return False
            s[i + 2] = rescale(d[i + 2], g)
            if s[i + 2] < 1:
                return False
        return True

    rx = (d[2] << 18) // s[2]
    ry = (d[3] << 18) // s[3]
    if source_cut(sw, rx, 0) and source_cut(sh, ry, 1) and dest_cut(dw, 0) and dest_cut(dh, 1):
        return s, d
    return None


def copy(src, dst, s, d, method):
    if s is None:
        s = (0, 0, src.w, src.h)
    if d is None:
        d = (0, 0, dst.w, dst.h)
    if s[2] == d[2] and s[3] == d[3]:
        method = 2
    if (src.depth, dst.depth) not in ((2, 2), (3, 2), (3, 3)) or method not in (0, 1, 2):
        return 0
    clipped = check_rects(src.w, src.h, dst.w, dst.h, s, d)
    if clipped is None:
        return 0
    s, d = clipped
    if method == 2:
        w, h = (d[2], d[3]) if src.depth != dst.depth else (s[2], s[3])
        w = min(w, src.w - s[0], dst.w - d[0])
        h = min(h, src.h - s[1], dst.h - d[1])
        for j in range(h):
            for i in range(w):
                near(src, dst, s[0] + i, s[1] + j, d[0] + i, d[1] + j)
        return 1
    sx = (s[2] << 18) // d[2]
    sy = (s[3] << 18) // d[3]
    for j in range(d[3]):
        v = j * sy
        y = s[1] + (v >> 18)
        for i in range(d[2]):
            u = i * sx
            x = s[0] + (u >> 18)
            if method == 0:
                near(src, dst, x, y, d[0] + i, d[1] + j)
                continue
            fx = 0 if x == src.w - 1 else (u >> 15) & 7
            fy = 0 if y == src.h - 1 else (v >> 15) & 7
            x1 = x if x == src.w - 1 else x + 1
            y1 = y if y == src.h - 1 else y + 1
            linear(src, dst, x, y, x1, y1, fx, fy, d[0] + i, d[1] + j)
    return 1


def map_image(src, dst, scx, scy, dcx, dcy, a, b, c, d, bits, last_near, method):
    if (src.depth, dst.depth) not in ((2, 2), (3, 2), (3, 3)) or method not in (0, 1):
        return
    lim_x = src.w if (method == 0 and last_near) else src.w - 1
    lim_y = src.h if (method == 0 and last_near) else src.h - 1
    for j in range(dst.h):
        dy = j - dcy
        for i in range(dst.w):
            dx = i - dcx
            X = dx * a + dy * b
            Y = dx * c + dy * d
            if method == 0:
                x = scx + (((X >> (bits - 1)) + 1) >> 1)
                y = scy + (((Y >> (bits - 1)) + 1) >> 1)
                if 0 <= x < lim_x and 0 <= y < lim_y:
                    near(src, dst, x, y, i, j)
            else:
                x = scx + (X >> bits)
                y = scy + (Y >> bits)
                if 0 <= x < lim_x and 0 <= y < lim_y:
                    linear(src, dst, x, y, x + 1, y + 1, (X >> (bits - 3)) & 7, (Y >> (bits - 3)) & 7, i, j)


def rotate(src, dst, sc, dc, angle, method):
    rad = F32(angle) * F32(0.017453292)
    c = (int(math.trunc(math.cos(float(rad)) * 8192)) + 1) >> 1
    s = (int(math.trunc(math.sin(float(rad)) * 8192)) + 1) >> 1
    map_image(src, dst, sc[0], sc[1], dc[0], dc[1], c, -s, s, c, 12, True, method)


def fixed14(m):
    v = float(F32(m)) * 32768
    if not math.isfinite(v) or abs(v) >= 2147483647.0:
        return None
    return (int(math.trunc(v)) + 1) >> 1


def transform(src, dst, sc, dc, m, method):
    q = [fixed14(x) for x in m]
    if None in q:
        return
    map_image(src, dst, sc[0], sc[1], dc[0], dc[1], q[0], q[1], q[2], q[3], 14, False, method)


def scale_rotate(src, dst, sc, dc, scale, angle, method):
    rad = F32(angle) * F32(0.017453292)
    c = F32(math.cos(float(rad)))
    s = F32(math.sin(float(rad)))
    sx, sy = F32(scale[0]), F32(scale[1])
    with np.errstate(all="ignore"):
        m = [c / sx, -s / sx, s / sy, c / sy]
    transform(src, dst, sc, dc, m, method)


def load(path, depth):
    rgb = np.asarray(Image.open(path).convert("RGB"), dtype=np.int64)
    if depth == 3:
        return Img(rgb.copy(), 3)
    words = (rgb[:, :, 0] >> 3) << 11 | (rgb[:, :, 1] >> 2) << 5 | (rgb[:, :, 2] >> 3)
    return Img(words, 2)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 1
    tool, work = args[0], args[1]
    cases, seed = 300, 1
    if "--cases" in args:
        cases = int(args[args.index("--cases") + 1])
    if "--seed" in args:
        seed = int(args[args.index("--seed") + 1])
    rng = np.random.default_rng(seed)
    os.makedirs(work, exist_ok=True)
    failures = 0
    ops = ["copy", "rotate", "transform", "scale-rotate"]
    pending = []
    for n in range(cases):
        op = ops[n % 4]
        sd, dd = [(2, 2), (3, 2), (3, 3), (2, 3)][rng.integers(0, 20) % 4 if rng.integers(0, 10) else 3]
        sw, sh = int(rng.integers(1, 33)), int(rng.integers(1, 33))
        dw, dh = int(rng.integers(1, 33)), int(rng.integers(1, 33))
        src_path = os.path.join(work, "src%d.png" % n)
        onto_path = os.path.join(work, "onto%d.png" % n)
        out_path = os.path.join(work, "out%d.png" % n)
        Image.fromarray(rng.integers(0, 256, (sh, sw, 3), dtype=np.uint8), "RGB").save(src_path)
        Image.fromarray(rng.integers(0, 256, (dh, dw, 3), dtype=np.uint8), "RGB").save(onto_path)
        src = load(src_path, sd)
        dst = load(onto_path, dd)
        method = int(rng.integers(0, 3)) if op == "copy" else int(rng.integers(0, 2))
        cmd = [op, src_path, out_path, "--depth", str(sd), "--to-depth", str(dd), "--onto", onto_path,
               "--method", str(method)]
        sc = (int(rng.integers(-4, sw + 4)), int(rng.integers(-4, sh + 4)))
        dc = (int(rng.integers(-4, dw + 4)), int(rng.integers(-4, dh + 4)))
        if op != "copy":
            cmd += ["--centre", "%d,%d" % sc, "--to-centre", "%d,%d" % dc]
        if op == "copy":
            s = [int(rng.integers(-12, sw + 4)), int(rng.integers(-12, sh + 4)), int(rng.integers(-2, 48)),
                 int(rng.integers(-2, 48))]
            d = [int(rng.integers(-12, dw + 4)), int(rng.integers(-12, dh + 4)), int(rng.integers(-2, 48)),
                 int(rng.integers(-2, 48))]
            if rng.integers(0, 4) == 0:
                d[2], d[3] = s[2], s[3]
            cmd += ["--src", ",".join(map(str, s)), "--dst", ",".join(map(str, d))]
            copy(src, dst, s, d, method)
        elif op == "rotate":
            angle = [0.0, 90.0, -90.0, 180.0][n // 4 % 4] if n % 16 < 4 else float(rng.uniform(-400, 400))
            cmd += ["--angle", repr(angle)]
            rotate(src, dst, sc, dc, angle, method)
        elif op == "transform":
            m = [float(F32(x)) for x in rng.uniform(-2.5, 2.5, 4)]
            if n % 16 == 2:
                m = [1.0, 0.0, 0.0, 1.0]
            cmd += ["--matrix", ",".join(repr(x) for x in m)]
            transform(src, dst, sc, dc, m, method)
        else:
            angle = float(rng.uniform(-360, 360))
            scale = [float(F32(x)) for x in rng.uniform(0.3, 3.0, 2)]
            cmd += ["--scale", ",".join(repr(x) for x in scale), "--angle", repr(angle)]
            scale_rotate(src, dst, sc, dc, scale, angle, method)
        pending.append((n, cmd, out_path, dd, dst))
    run = subprocess.run([tool, "batch"], input="".join(" ".join(c[1]) + "\n" for c in pending),
                         capture_output=True, text=True)
    statuses = run.stdout.split()
    if len(statuses) != len(pending):
        print("image_tool batch answered %d of %d cases: %s" % (len(statuses), len(pending), run.stderr))
        return 1
    for (n, cmd, out_path, dd, dst), status in zip(pending, statuses):
        if status not in ("0", "2"):
            print("case %d: %s failed with %s" % (n, " ".join(cmd), status))
            failures += 1
            continue
        got = load(out_path, dd)
        if not np.array_equal(got.pix, dst.pix):
            diff = np.argwhere(got.pix != dst.pix)
            print("case %d: %s differs at %d places, first %s" % (n, " ".join(cmd), len(diff), diff[0].tolist()))
            failures += 1
    print("%d cases, %d differ" % (cases, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
