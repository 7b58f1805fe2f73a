#!/usr/bin/python3
"""Reference for the 3D chart view's fixed-point renderer, in floating point.

Reads cases from standard input, one a line, each the inputs and the renderer's results, and
prints a line per case that differs by more than the allowed error, then "done N". With the
argument "osmesa", renders textured ground quads with OSMesa instead (see render_osmesa).

Cases (integers, space-separated):
  sintab v0 .. v1024                    the renderer's sine table
  mul a0..a15 b0..b15 o0..o15           o = b x a (16.16, row vectors)
  set yaw pitch x y z m0..m15           view matrix
  fov fov*1e6 ratio*1e7 near*1e6 far*1e3 m0..m15   (the arguments as the renderer saw them)
  proj c0..c15 W H x y h col row ok     projection of one point
  calcz c0..c15 W H row x h z           inverse projection onto a row
  calcx c0..c15 W H col z h x           inverse projection onto a column
  clip c0..c15 W H view ocx ocy ox oy eye bottom lb rb lh rh horizon
                                        clip factors of the heading-0 view c (offset centre, dataset
                                        origin and results in metres)
"""
import math
import sys

import numpy as np


def sintab():
    t = []
    for i in range(1024):
        v = 16384 * math.sin(math.radians(i * 90 / 1023))
        # sin 0, 30 and 90 degrees are exact: do not let the last bit of a double floor them.
        t.append(round(v) if abs(v - round(v)) < 1e-9 else math.floor(v))
    return t + [16384]


SIN = sintab()


def sine16(angle):
    """Sine in 16.16 from the table, as the view matrix takes it."""
    s = angle & 0x3FFFF
    q = s >> 16
    idx = [s >> 6, (0x20000 - s) >> 6, (s - 0x20000) >> 6, (0x40000 - s) >> 6][q]
    return (SIN[idx] if q < 2 else -SIN[idx]) * 4  # Q14 to 16.16


def matrix(vals):
    return np.array(vals, dtype=np.float64).reshape(4, 4)


def transform_matrix(c):
    """The renderer's combined matrix as a float matrix of row vectors (x, -height, y, 1): rows
    0..2 are 16.16, row 3 (the translation) is in the unit of the points."""
    m = matrix(c)
    m[:3, :] /= 65536.0
    return m


def check(fails, name, got, want, tol):
    got = np.asarray(got, dtype=np.float64)
    want = np.asarray(want, dtype=np.float64)
    bad = np.abs(got - want) > tol
    if bad.any():
        fails.append("%s: got %s want %s" % (name, got[bad].tolist(), want[bad].tolist()))


def case(words, fails):
    kind, v = words[0], [int(w) for w in words[1:]]
    if kind == "sintab":
        if v != SIN:
            bad = [i for i in range(1025) if v[i] != SIN[i]]
            fails.append("sintab differs at %s" % bad[:10])
    elif kind == "mul":
        a, b, o = matrix(v[0:16]), matrix(v[16:32]), v[32:48]
        # Floor of the exact sum; products of the inputs are exact in Python integers.
        want = [(sum(v[16 + r * 4 + k] * v[k * 4 + c] for k in range(4))) / 65536.0
                for r in range(4) for c in range(4)]
        check(fails, "mul", o, want, 1.0)
        del a, b
    elif kind == "set":
        yaw, pitch, x, y, z = v[0:5]
        m = v[5:21]
        sy, cy = sine16(yaw), sine16(yaw + 0x10000)
        sp, cp = sine16(pitch), sine16(pitch + 0x10000)
        ry = np.array([[cy, 0, sy], [0, 65536, 0], [-sy, 0, cy]], dtype=np.float64) / 65536
        rp = np.array([[65536, 0, 0], [0, cp, -sp], [0, sp, cp]], dtype=np.float64) / 65536
        r = ry @ rp
        t = np.array([x, y, z], dtype=np.float64) @ r
        want = np.zeros((4, 4))
        want[:3, :3] = r * 65536
        want[3, :3] = t
        want[3, 3] = 65536
        # The translation is floored twice (through q, then scaled by a sine of either sign): within
        # two units.
        check(fails, "set rotation", matrix(m)[:3], want[:3], 1.0)
        check(fails, "set translation", matrix(m)[3], want[3], 1.999)
    elif kind == "fov":
        fov, ratio, near, far = v[0] / 1e6, v[1] / 1e7, v[2] / 1e6, v[3] / 1e3
        m = matrix(v[4:20])
        f = 1 / math.tan(fov * 0.008726647)  # the renderer's half-angle factor
        want = np.zeros((4, 4))
        want[0, 0] = f / ratio * 65536
        want[1, 1] = f * 65536
        want[2, 2] = far / (far - near) * 65536
        want[2, 3] = 65536
        want[3, 2] = -near * 65536 * far / (far - near)
        check(fails, "fov", m, want, 1.0)
    elif kind == "proj":
        c, (W, H, x, y, h, col, row, ok) = v[0:16], v[16:24]
        p = np.array([x, -h, y, 1.0]) @ transform_matrix(c)
        X, Y, w = p[0], p[1], p[3]
        if abs(w) < 1:
            if ok:
                fails.append("proj: w 0 but projected")
            return
        X, Y = min(max(X, -w), w), min(max(Y, -w), w)
        want = [X / w * (W // 2) + W // 2, Y / w * (H // 2) + H // 2]
        check(fails, "proj %d %d %d" % (x, y, h), [col, row], want, 1.0)
    elif kind in ("calcz", "calcx"):
        c, (W, H, screen, a, h, got) = v[0:16], v[16:22]
        m = transform_matrix(c)
        half = (H if kind == "calcz" else W) // 2
        # The screen line in normalised 16.16, rounded as the renderer rounds it (C division).
        num = screen * 65536 - half * 65536 + half - 1
        n = int(num / half) / 65536.0
        axis = 1 if kind == "calcz" else 0
        # The free coordinate t of the point (a, -h, t) (calcz) or (t, -h, a) (calcx) whose
        # transform satisfies axis / w = n.
        if kind == "calcz":
            base, along = np.array([a, -h, 0, 1.0]) @ m, np.array([0, 0, 1.0, 0]) @ m
        else:
            base, along = np.array([0, -h, a, 1.0]) @ m, np.array([1.0, 0, 0, 0]) @ m
        divisor = along[axis] - n * along[3]
        if abs(divisor) < 1e-9:
            # The line of points runs parallel to the screen line: the renderer answers +-1.
            if got not in (1, -1):
                fails.append("%s %d: parallel, got %d" % (kind, screen, got))
            return
        want = (n * base[3] - base[axis]) / divisor
        # The renderer's divisor is an integer in 16.16 (truncated): the answer may move by its
        # relative error too.
        tol = 1.0 + abs(want) * 2.0 / max(abs(divisor) * 65536.0, 1.0)
        check(fails, "%s %d" % (kind, screen), [got], [want], tol)
    elif kind == "clip":
        clip_case(v, fails)
    else:
        fails.append("unknown case " + kind)


def screen_line(screen, half):
    """The screen row or column as the renderer's normalised 16.16 line (C division, rounded up)."""
    return int((screen * 65536 - half * 65536 + half - 1) / half) / 65536.0


def solve(m, base, along, axis, n):
    """Free coordinate t of the input point base + t along whose transform satisfies axis / w = n,
    and the renderer's divisor for it (16.16)."""
    b, a = np.array(base, dtype=np.float64) @ m, np.array(along, dtype=np.float64) @ m
    divisor = (n * a[3] - a[axis]) * 65536.0
    return (b[axis] - n * b[3]) * 65536.0 / divisor, divisor


def clip_case(v, fails):
    c, (W, H, view, ocx, ocy, ox, oy, eye), got = v[0:16], v[16:24], v[24:30]
    m = transform_matrix(c)
    dx = (ocx - ox + 20038300) % 40076600 - 20038300
    dy = ocy - oy
    forward = np.array([0, 0, 1.0, 0]) @ m
    want, err = [], []
    # Bottom row, then the horizon row (125 in CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, 49).
    for row in (479, 125 if view == 49 else 94):
        # Depth seen on the row straight ahead of the offset centre (1/256 metre). The renderer's
        # own fixed-point steps may move it by: Y0, W0 and n x W0 floored (3 units of the dividend),
        # the 16.16 divisor truncated (z / divisor) and the final division (1).
        z, zdiv = solve(m, [dx * 256.0, 0, 0, 1], [0, 0, 1.0, 0], 1, screen_line(row, H // 2))
        ez = 1 + (3 * 65536 + abs(z)) / abs(zdiv)
        if row == 479:
            want.append(z / 256 - dy)
            err.append(ez)
        for col in (0, W - 1):
            # The ground seen in the column at that depth: the same steps again, and the depth's
            # error carried along the slope of x against z.
            n = screen_line(col, W // 2)
            x, xdiv = solve(m, [0, 0, z, 1], [1.0, 0, 0, 0], 0, n)
            slope = abs((forward[0] - n * forward[3]) * 65536.0 / xdiv)
            want.append(x / 256 - dx)
            err.append(1 + (3 * 65536 + abs(x)) / abs(xdiv) + slope * ez)
    # The record keeps floor(value / 256) - offset: one metre for that shift on top of the error
    # above; the horizon is exact.
    want.append(4 * eye)
    lim = [1.0 + e / 256.0 for e in err] + [0.0]
    names = ["bottom", "left bottom", "right bottom", "left horizon", "right horizon", "horizon"]
    for k in range(6):
        if abs(got[k] - want[k]) > lim[k]:
            fails.append("clip %s (W %d H %d view %d eye %d): got %d want %.3f +- %.3f" %
                         (names[k], W, H, view, eye, got[k], want[k], lim[k]))


def render_osmesa(lines):
    """Renders textured quads: first line W H and the 16 elements of the combined matrix, then one
    line a quad of four vertices "x y h u v" (in the unit of the points, 16.16 texture coordinates
    as the renderer stores them). The texture is the tests' formula. Writes W x H RGB565 values
    (little-endian, rows from the top of the renderer's screen) to standard output."""
    import os
    os.environ["PYOPENGL_PLATFORM"] = "osmesa"
    from OpenGL import GL, arrays
    from OpenGL import osmesa

    head = [int(w) for w in lines[0].split()]
    W, H, c = head[0], head[1], head[2:18]
    ctx = osmesa.OSMesaCreateContextExt(osmesa.OSMESA_RGBA, 0, 0, 0, None)
    buf = arrays.GLubyteArray.zeros((H, W, 4))
    if not osmesa.OSMesaMakeCurrent(ctx, buf, GL.GL_UNSIGNED_BYTE, W, H):
        raise SystemExit("no OSMesa context")
    GL.glViewport(0, 0, W, H)
    GL.glClearColor(0, 0, 0, 0)
    GL.glClear(GL.GL_COLOR_BUFFER_BIT)
    GL.glDisable(GL.GL_DEPTH_TEST)
    # OpenGL samples pixel centres, the renderer pixel corners: move the picture half a pixel.
    shift = np.identity(4)
    shift[3, 0], shift[3, 1] = 1.0 / W, 1.0 / H
    m = transform_matrix(c) @ shift
    GL.glMatrixMode(GL.GL_PROJECTION)
    GL.glLoadMatrixd(m.flatten())  # row vectors x M is OpenGL's M^T x column vectors
    GL.glMatrixMode(GL.GL_MODELVIEW)
    GL.glLoadIdentity()
    r, col = np.mgrid[0:512, 0:512]
    tex = texture_formula(r, col).astype(np.uint16)
    GL.glPixelStorei(GL.GL_UNPACK_ALIGNMENT, 2)
    t = GL.glGenTextures(1)
    GL.glBindTexture(GL.GL_TEXTURE_2D, t)
    GL.glTexImage2D(GL.GL_TEXTURE_2D, 0, GL.GL_RGB, 512, 512, 0, GL.GL_RGB, GL.GL_UNSIGNED_SHORT_5_6_5,
                    tex.tobytes())
    for p in (GL.GL_TEXTURE_MIN_FILTER, GL.GL_TEXTURE_MAG_FILTER):
        GL.glTexParameteri(GL.GL_TEXTURE_2D, p, GL.GL_NEAREST)
    for p in (GL.GL_TEXTURE_WRAP_S, GL.GL_TEXTURE_WRAP_T):
        GL.glTexParameteri(GL.GL_TEXTURE_2D, p, GL.GL_REPEAT)
    GL.glTexEnvi(GL.GL_TEXTURE_ENV, GL.GL_TEXTURE_ENV_MODE, GL.GL_REPLACE)
    GL.glEnable(GL.GL_TEXTURE_2D)
    GL.glHint(GL.GL_PERSPECTIVE_CORRECTION_HINT, GL.GL_NICEST)
    for line in lines[1:]:
        q = [int(w) for w in line.split()]
        if not q:
            continue
        GL.glBegin(GL.GL_QUADS)
        for k in range(4):
            x, y, h, u, v = q[5 * k:5 * k + 5]
            GL.glTexCoord2d(u / 65536.0, v / 65536.0)
            GL.glVertex4d(x, -h, y, 1.0)
        GL.glEnd()
    GL.glFinish()
    img = np.frombuffer(bytes(buf), dtype=np.uint8).reshape(H, W, 4)
    # Rows from the bottom of the OpenGL window are rows from the top of the renderer's screen.
    out = ((img[:, :, 0].astype(np.uint16) >> 3) << 11) | ((img[:, :, 1].astype(np.uint16) >> 2) << 5) | (
        img[:, :, 2].astype(np.uint16) >> 3)
    sys.stdout.buffer.write(out.astype("<u2").tobytes())


def texture_formula(r, c):
    """Texel (row r, column c) of the tests' texture: cells of 8 x 8 texels, never black."""
    cell = ((r >> 3) * 37 + (c >> 3) * 101) & 0xFFFF
    return ((cell * 40503) & 0xFFFF) | 0x0821


def main():
    lines = sys.stdin.read().splitlines()
    if len(sys.argv) > 1 and sys.argv[1] == "osmesa":
        render_osmesa(lines)
        return
    fails = []
    n = 0
    for line in lines:
        words = line.split()
        if words:
            case(words, fails)
            n += 1
    for f in fails:
        print(f)
    print("done %d" % n)


if __name__ == "__main__":
    main()
