#!/usr/bin/env python3
"""A double-precision model of the BA method's secondary-port conversion and tidal-stream rules,
written from their description, to check the kit against. Reads one request a line on stdin and
prints one answer a line:

    water T1 T2 D1 D2 TIME      -> STATUS TIME     time difference by time of day (seconds; TIME a
                                                   signed HHMMSS)
    height L0 L1 DA DB H        -> STATUS HEIGHT   height difference by the standard height
    rate X PHASE SPRING NEAP    -> RATE            the rate at the spring-neap ratio X
    offsets V0 .. V12           -> STATUS P Q R S  slack and maximum hours of 13 rates
    labels P Q R S H1 I1 H2 I2  -> L1 L2           labels of two neighbouring hours (the second
                                                   labelled against the first)
"""
import math
import sys

SUCCESS, OUTSIDE, UNSUPPORTED, CYCLE = 0x80000000, 0x10018, 0x1001D, 0x1001001F
MAX_FLOOD, MAX_EBB, SBF, SBE, UNDIRECT = 0, 1, 2, 3, 6


def to_secs(packed):
    sign = -1 if packed < 0 else 1
    p = abs(packed)
    return sign * (p // 10000 * 3600 + p // 100 % 100 * 60 + p % 100)


def to_packed(secs):
    sign = -1 if secs < 0 else 1
    s = abs(secs)
    return sign * (s // 3600 * 10000 + s // 60 % 60 * 100 + s % 60)


def water(t1, t2, d1, d2, packed):
    f, adjust = to_secs(packed), 0
    if f < 0:
        f, adjust = f + 86400, -86400
    elif packed > 240000:
        adjust = f // 86400 * 86400
        f %= 86400
    h = 43200
    if t1 <= f < t2:
        tl, tr, dl, dr = t1, t2, d1, d2
    elif t2 <= f < t1 + h:
        tl, tr, dl, dr = t2, t1 + h, d2, d1
    elif t1 + h <= f < t2 + h:
        tl, tr, dl, dr = t1 + h, t2 + h, d1, d2
    elif t2 + h <= f <= 2 * h:
        tl, tr, dl, dr = t2 + h, t1 + 2 * h, d2, d1
    elif 0 <= f < t1:
        tl, tr, dl, dr = t2 - h, t1, d2, d1
    else:
        return OUTSIDE, packed
    moved = dl + f + (f - tl) * (dr - dl) / (tr - tl) if tr != tl else dl + f
    return SUCCESS, to_packed(int(math.trunc(moved)) + adjust)


def height(l0, l1, da, db, h):
    if l0 - l1 == 0:
        return UNSUPPORTED, h
    return SUCCESS, db + h + (h - l1) * (da - db) / (l0 - l1)


def rate(x, phase, spring, neap):
    return x * spring + (1 - x) * neap if phase in (1, 3) else x * neap + (1 - x) * spring


def offsets(v):
    j = 0
    if v[10] <= v[11]:
        p, m = 4, v[10]
    elif v[11] <= v[12]:
        p, m = 5, v[11]
    else:
        p, m = 6, v[12]
    for i in range(5):
        if v[i] <= m:
            p, m = i - 6, v[i]
            if i >= 1:
                j = i
    if v[5] <= m and j != 0:
        p, j = -1, 5
    q, top = j - 6, v[j]
    k_end = (j + 6 if j < 3 else 9) if p < 1 else p - 1
    for i in range(j + 1, min(k_end, 12) + 1):
        if v[i] > top:
            q, j, top = i - 6, i, v[i]
    if j == k_end and k_end + 1 <= 12 and v[k_end + 1] >= top:
        i = k_end + 1
        while i <= 12 and v[i] >= top:
            q, j, top = i - 6, i, v[i]
            i += 1

    def end(frm):
        return min(12, (0 if p < 1 else p - 6) + (frm + 6 if frm < 7 else 12))
    r, low = j - 6, v[j]
    for i in range(j + 1, end(j) + 1):
        if v[i] < low:
            r, low = i - 6, v[i]
    j = r + 6
    s, top = j - 6, v[j]
    for i in range(j + 1, end(j) + 1):
        if v[i] > top:
            s, top = i - 6, v[i]
    if p < 0:
        for i in range(0, p + 6):
            if v[i] > top:
                s, top = i - 6, v[i]
        if s < 0:
            low2 = v[r + 6]
            for i in range(0, s + 6):
                if v[i] < low2:
                    r, low2 = i - 6, v[i]
    status = CYCLE if p == q or q == r or r == s or p == s else SUCCESS
    return status, p, q, r, s


def seam_label(p, q, r, s):
    # An end of the table: the first of p, q, r, s that is an end too.
    for hour, lab in ((p, SBF), (q, MAX_FLOOD), (r, SBE), (s, MAX_EBB)):
        if abs(hour) == 6:
            return lab
    return UNDIRECT


def first_label(p, q, r, s, h):
    # The first of p, q, r, s in that order that equals h.
    for hour, lab in ((p, SBF), (q, MAX_FLOOD), (r, SBE), (s, MAX_EBB)):
        if hour == h:
            return lab
    return UNDIRECT


def labels(p, q, r, s, h1, i1, h2, i2):
    l1 = first_label(p, q, r, s, h1) if abs(h1) != 6 else seam_label(p, q, r, s)
    l2 = first_label(p, q, r, s, h2) if abs(h2) != 6 else seam_label(p, q, r, s)
    if abs(h2) == 6 and l2 != UNDIRECT and l1 == l2:
        keep_new = i2 <= i1 if l2 in (SBF, SBE) else i2 >= i1
        if keep_new:
            l1 = UNDIRECT
        else:
            l2 = UNDIRECT
    return l1, l2


def main():
    for line in sys.stdin:
        w = line.split()
        if not w:
            continue
        a = [float(x) for x in w[1:]]
        if w[0] == "water":
            st, t = water(a[0], a[1], a[2], a[3], int(a[4]))
            print("%d %d" % (st, t))
        elif w[0] == "height":
            st, h = height(*a)
            print("%d %.9f" % (st, h))
        elif w[0] == "rate":
            print("%.9f" % rate(a[0], int(a[1]), a[2], a[3]))
        elif w[0] == "offsets":
            print("%d %d %d %d %d" % offsets(a))
        elif w[0] == "labels":
            print("%d %d" % labels(*[int(x) if k % 2 == 0 or k < 4 else x for k, x in enumerate(a)]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
