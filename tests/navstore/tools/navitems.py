#!/usr/bin/python3
"""Converts a file of navigation items (the card data and track files, the transfer stream) between
the big-endian byte order of the file and the little-endian order of the unit's records, field
by field from the format tables alone:

    navitems.py --to-host IN OUT
    navitems.py --to-big IN OUT

An item is an 8-byte header (u8 type, u8 version, u16 size, u16 index, u16 reserved; size and
index swapped, reserved copied) and its record: type 1 track (version 3: size 0 and 131072 bytes;
2: 8040; 1: 2840), 2 waypoint-table slot (28 bytes, layout by its status byte), 3 route (version
3: 128 bytes; older: 68). Counts that bound the swapped entries are read in host order. The
walk stops at the first item of another shape; what follows is copied unchanged. Prints the
number of items converted."""
import struct
import sys


def swap(buf, at, fmt):
    (v,) = struct.unpack_from("<" + fmt, buf, at)
    struct.pack_into(">" + fmt, buf, at, v)


def count_of(buf, at, fmt, to_host):
    return struct.unpack_from((">" if to_host else "<") + fmt, buf, at)[0]


def slot(buf, at):
    status = buf[at] & 0x3F
    if status == 0:
        return
    if status == 16:
        swap(buf, at + 2, "H")
        swap(buf, at + 4, "I")
        for o in (8, 10, 12, 14):
            swap(buf, at + o, "H")
    elif status == 17:
        for o in range(2, 28, 2):
            swap(buf, at + o, "H")
    else:
        swap(buf, at + 2, "H")
        for o in (4, 8, 12):
            swap(buf, at + o, "I")


def route(buf, at, points, points_at, to_host):
    n = min(count_of(buf, at, "I", to_host) & 0x3FFFFFFF, points)
    swap(buf, at, "I")
    swap(buf, at + 4, "I")
    for i in range(n):
        swap(buf, at + points_at + 2 * i, "H")


def track(buf, at, version, to_host):
    n = count_of(buf, at, "H", to_host)
    swap(buf, at, "H")
    swap(buf, at + 2, "H")
    if version >= 3:
        for o in range(4, 40, 4):
            swap(buf, at + o, "I")
        for i in range(min(n, 21835)):
            for k in range(3):
                swap(buf, at + 60 + 6 * i + 2 * k, "H")
    else:
        ring = 1999 if version == 2 else 699
        for o in range(4, 24, 4):
            swap(buf, at + o, "I")
        for i in range(min(n, ring)):
            swap(buf, at + 24 + 4 * i, "H")
            swap(buf, at + 26 + 4 * i, "H")


def length(type_, version, size):
    shapes = {
        (1, 3): (0, 131080),
        (1, 2): (8048, 8048),
        (1, 1): (2848, 2848),
        (2, 3): (36, 36),
        (2, 2): (36, 36),
        (3, 3): (136, 136),
        (3, 1): (76, 76),
        (3, 2): (76, 76),
    }
    want = shapes.get((type_, version))
    return want[1] if want and want[0] == size else None


def main():
    to_host = sys.argv[1] == "--to-host"
    buf = bytearray(open(sys.argv[2], "rb").read())
    at = items = 0
    while at + 8 <= len(buf):
        type_, version = buf[at], buf[at + 1]
        size = struct.unpack_from(">H" if to_host else "<H", buf, at + 2)[0]
        n = length(type_, version, size)
        if n is None or at + n > len(buf):
            break
        swap(buf, at + 2, "H")
        swap(buf, at + 4, "H")
        data = at + 8
        if type_ == 1:
            track(buf, data, version, to_host)
        elif type_ == 2:
            slot(buf, data)
        elif version >= 3:
            route(buf, data, 50, 28, to_host)
        else:
            route(buf, data, 20, 8, to_host)
        at += n
        items += 1
    open(sys.argv[3], "wb").write(buf)
    print(items)


main()
