#!/usr/bin/python3
"""Converts a file of navigation items (the card data and track files, the transfer stream) between
the big-endian byte order of the file and the little-endian order of the unit's records, field
by field from the format tables alone:

    navitems.py --to-host IN OUT
    navitems.py --to-big IN OUT
    navitems.py --tree FILE

With --tree a card file (big-endian, as written) is read and its group tree listed from the root
(the group header without parent; the one whose chain names the locked body 0xCFFF first): one
line per item, two blanks of indent per level, "G name", "W name", "R name: point names" or
"T name", items of a group in their stored order.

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


def name(raw):
    raw = bytes(raw)
    if len(raw) >= 2 and raw[0] == 0 and raw[1] != 0:
        chars = [struct.unpack_from(">H", raw, i)[0] for i in range(0, len(raw) - 1, 2)]
        return "".join(chr(c) for c in chars if c).rstrip()
    return raw.split(b"\0")[0].decode("latin-1").rstrip()


def tree(path):
    buf = open(path, "rb").read()
    slots, routes, tracks = {}, {}, {}
    at = 0
    while at + 8 <= len(buf):
        type_, version = buf[at], buf[at + 1]
        size, index = struct.unpack_from(">HH", buf, at + 2)
        n = length(type_, version, size)
        if n is None or at + n > len(buf):
            break
        data = buf[at + 8:at + n]
        if type_ == 2:
            slots[index] = data
        elif type_ == 3 and version >= 3:
            routes[index] = data
        elif type_ == 1 and version >= 3:
            tracks[index] = data
        at += n

    def slot_of(link):
        return 2999 if link == 0xCFFF else link & 0x0FFF

    def header(link):
        d = slots.get(slot_of(link))
        return d if d and d[0] & 0x3F == 16 else None

    def chain(first):
        seen, link = set(), first
        while link != 0xFFFF and link not in seen:
            seen.add(link)
            d = slots.get(slot_of(link))
            if not d or d[0] & 0x3F != 17:
                return
            nxt = struct.unpack_from(">H", d, 2)[0]
            for i in range(12):
                item = struct.unpack_from(">H", d, 4 + 2 * i)[0]
                if item != 0xFFFF:
                    yield item
            link = nxt

    def waypoint_name(link):
        d = slots.get(link & 0x0FFF)
        return name(d[16:28]) if d and d[0] & 0x3F in (1, 2, 3) else "?%d" % link

    def walk(link, depth, groups):
        pad = "  " * depth
        if link & 0xC000 == 0xC000:
            d = header(link)
            if d is None or link in groups:
                print(pad + "? %04x" % link)
                return
            print(pad + "G " + name(d[16:28]))
            for item in chain(struct.unpack_from(">H", d, 12)[0]):
                walk(item, depth + 1, groups | {link})
        elif link & 0xC000 == 0:
            print(pad + "W " + waypoint_name(link))
        elif link & 0xC800 == 0x8800:
            d = routes.get(link & 0x7FF)
            if d is None:
                print(pad + "? %04x" % link)
                return
            count = struct.unpack_from(">I", d, 0)[0] & 0x3FFFFFFF
            points = [struct.unpack_from(">H", d, 28 + 2 * i)[0] for i in range(min(count, 50))]
            print(pad + "R " + name(d[8:28]) + ": " + " ".join(waypoint_name(p) for p in points))
        else:
            d = tracks.get(link & 0x3F)
            print(pad + ("T " + name(d[40:60]) if d else "? %04x" % link))

    roots = []
    for index in sorted(slots):
        d = slots[index]
        if d[0] & 0x3F == 16 and struct.unpack_from(">H", d, 8)[0] == 0xFFFF:
            locked = 0xCFFF in set(chain_links(slots, struct.unpack_from(">H", d, 12)[0], slot_of))
            roots.append((not locked, index))
    if not roots:
        print("no root")
        return 1
    walk(0xC000 | sorted(roots)[0][1], 0, frozenset())
    return 0


def chain_links(slots, first, slot_of):
    seen, link = [], first
    while link != 0xFFFF and link not in seen:
        seen.append(link)
        d = slots.get(slot_of(link))
        if not d or d[0] & 0x3F != 17:
            break
        link = struct.unpack_from(">H", d, 2)[0]
    return seen


def main():
    if sys.argv[1] == "--tree":
        sys.exit(tree(sys.argv[2]))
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
