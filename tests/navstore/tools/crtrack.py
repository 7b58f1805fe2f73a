#!/usr/bin/python3
"""Reads the current-track log of a data folder (the unit's /usr/tessix, TESSIX_CWD on a PC) with
nothing but the file format: cr_track/track.1 then cr_track/track.2, each a 10-byte base point
(s32 x, s32 y, u16 depth) and 6-byte records (s16 dx, s16 dy, u16 depth), little-endian.

    crtrack.py FOLDER

One line per point, "P x y depth gap" (gap 1 for the first point after a break), in order. A
marker pair (32767, 32767), (-32768, -32768) announces a break before the record after it; a
flag record (1, 1) right after such a marker at the start of a file says the base point itself
follows the break. A record cut short at the end of a file, or a marker without its point, is
left out; so is a whole file whose base point lies off the Mercator plane. A file's base point
counts once the first record after it is read, or at the end of the file."""
import os
import struct
import sys

MAX_X = 20038300
FULL = 40076600
MAX_Y = 15433198
START = (32767, 32767)
END = (-32768, -32768)


def wrap(x):
    if x > MAX_X:
        x -= FULL
    if x < -MAX_X:
        x += FULL
    return x


def clamp(y):
    return max(-MAX_Y, min(MAX_Y, y))


def read(path, out):
    try:
        data = open(path, "rb").read()
    except OSError:
        return
    if len(data) < 10:
        return
    x, y, depth = struct.unpack_from("<iiH", data, 0)
    if not (-MAX_X <= x <= MAX_X and -MAX_Y <= y <= MAX_Y):
        return
    recs = [struct.unpack_from("<hhH", data, at) for at in range(10, len(data) - 5, 6)]
    base = [x, y, depth]
    pending = True
    cur = [x, y]
    i = 0

    def add(px, py, d, gap):
        out.append((px, py, d, gap))

    while i < len(recs):
        r = recs[i]
        gap = False
        if (r[0], r[1]) == START:
            if i + 1 >= len(recs):
                break
            if (recs[i + 1][0], recs[i + 1][1]) != END:
                for k, d in ((0, 0), (1, recs[i + 1][2])):
                    if pending:
                        add(base[0], base[1], base[2], False)
                        pending = False
                    cur = [wrap(cur[0] + recs[i + k][0]), clamp(cur[1] + recs[i + k][1])]
                    add(cur[0], cur[1], d, False)
                i += 2
                continue
            if i + 2 >= len(recs):
                break
            r = recs[i + 2]
            i += 2
            gap = True
        i += 1
        if gap and pending:
            pending = False
            if (r[0], r[1]) == (1, 1):
                add(base[0], base[1], base[2], True)
                continue
            add(base[0], base[1], base[2], False)
        if pending:
            add(base[0], base[1], base[2], False)
            pending = False
        cur = [wrap(cur[0] + r[0]), clamp(cur[1] + r[1])]
        add(cur[0], cur[1], r[2], gap)
    if pending:
        add(base[0], base[1], base[2], False)


def main():
    points = []
    for name in ("track.1", "track.2"):
        read(os.path.join(sys.argv[1], "cr_track", name), points)
    for p in points:
        print("P %d %d %d %d" % (p[0], p[1], p[2], 1 if p[3] else 0))


if __name__ == "__main__":
    main()
