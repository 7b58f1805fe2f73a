#!/usr/bin/python3
"""Lists the waypoint, route and track record files of a data folder (the unit's /usr/tessix,
TESSIX_CWD on a PC), read with nothing but the file format: every file is an 8-byte
little-endian header (u32 magic 147984, u8 type, u8 version, u16 index) and the record.

    navfiles.py FOLDER [--points]
    navfiles.py FOLDER --tree

One line per file, fields as key=value:
  W wpts/N ...     waypoint-table slot holding a waypoint (status 1, 2 or 3)
  G wpts/N ...     group header (status 16)      B wpts/N ...   group body (status 17)
  S wpts/N ...     any other slot status
  R routes/N ...   route                         T tracks/N ... saved track
  X dir/N why      a file the unit would not load (foreign magic, index, size, counts or slot
                   status), or one it set aside ("N.damaged", "N.damaged.2", ...: "set-aside")
                   or an unfinished save ("N.new": "unfinished")
With --points every track is followed by its points, "P x y depth gap", decoded from the ring.
Names are shown as text (wide names as their characters) and as hex bytes.

With --tree the group tree is walked from the root as the files hold it. The root is a group
header without parent that is named Home with icon 1 and no date-time, or whose chain names the
locked body 0xCFFF (both first, then the lowest slot); any other header without parent is a group
cut off before it was filed. Output: "ROOT link",
then "N link" for every group, waypoint, route and track link it reaches, "BAD why" for every
link, chain or entry that breaks the tree's rules, and "U wpts/N"
for a slot file the tree does not reach (the next start files it into the root, or drops it when
it is a group body or a reserved slot)."""
import os
import struct
import sys

MAGIC = 147984
RING = 21835
KINDS = {"wpts": (2, 28, 3000), "routes": (3, 128, 50), "tracks": (1, 131072, 50)}
FULL_CIRCLE_X = 40076600
MAX_X = 20038300


def text(raw):
    """A name field as readable text: wide (2-byte big-endian) when it looks so, else bytes."""
    wide = len(raw) >= 2 and (raw[0] == 0 or raw[0] in (0x30, 0xFD, 0xFF)) and any(raw[1::2])
    if wide:
        chars = []
        for i in range(0, len(raw) - 1, 2):
            c = raw[i] << 8 | raw[i + 1]
            if c == 0:
                break
            chars.append(chr(c))
        s = "".join(chars)
    else:
        s = raw.split(b"\0", 1)[0].decode("latin-1")
    return "".join(ch if ch.isprintable() and ch != " " else "\\x%02x" % ord(ch) for ch in s) or '""'


def name_fields(raw):
    return "name=%s namehex=%s" % (text(raw), raw.hex())


def waypoint_line(path, idx, ver, rec):
    b0, icon = rec[0], rec[1]
    status, hide, locked = b0 & 0x3F, (b0 >> 6) & 1, b0 >> 7
    head = "idx=%d ver=%d status=%d hide=%d locked=%d icon=%d" % (idx, ver, status, hide, locked, icon)
    if status == 16:
        depth, time, parent, _, first, _ = struct.unpack_from("<HIHHHH", rec, 2)
        return "G %s %s time=%d parent=%d first=%d %s" % (path, head, time, parent, first, name_fields(rec[16:28]))
    if status == 17:
        nxt = struct.unpack_from("<H", rec, 2)[0]
        items = struct.unpack_from("<12H", rec, 4)
        return "B %s %s next=%d items=%s" % (path, head, nxt, ",".join(str(i) for i in items))
    depth, time, x, y = struct.unpack_from("<HIii", rec, 2)
    kind = "W" if status in (1, 2, 3) else "S"
    return "%s %s %s depth=%d time=%d x=%d y=%d %s" % (kind, path, head, depth, time, x, y, name_fields(rec[16:28]))


def route_line(path, idx, ver, rec):
    word, time = struct.unpack_from("<II", rec, 0)
    count, hide, locked = word & 0x3FFFFFFF, (word >> 30) & 1, word >> 31
    points = struct.unpack_from("<50H", rec, 28)[:count]
    return "R %s idx=%d ver=%d count=%d hide=%d locked=%d time=%d points=%s %s" % (
        path, idx, ver, count, hide, locked, time, ",".join(str(p) for p in points) or "-", name_fields(rec[8:28]))


def wrap(x):
    while x > MAX_X:
        x -= FULL_CIRCLE_X
    while x < -MAX_X:
        x += FULL_CIRCLE_X
    return x


def track_points(rec, count, first_delta):
    """The points of the ring: the first in full, then offsets; a (32767, 32767), (-32768, -32768)
    pair before an entry marks a gap."""
    deltas = [struct.unpack_from("<hhH", rec, 60 + 6 * ((first_delta + k) % RING)) for k in range(max(count - 1, 0))]
    x, y = struct.unpack_from("<ii", rec, 8)
    out = [(x, y, 0, 0)]
    k = 0
    while k < len(deltas):
        gap = 0
        if k + 2 < len(deltas) and deltas[k][:2] == (32767, 32767) and deltas[k + 1][:2] == (-32768, -32768):
            k += 2
            gap = 1
        dx, dy, depth = deltas[k]
        x, y = wrap(x + dx), y + dy
        out.append((x, y, depth, gap))
        k += 1
    return out


def track_lines(path, idx, ver, rec, with_points):
    count, first_delta, time = struct.unpack_from("<HHI", rec, 0)
    fx, fy, lx, ly, llx, lly, urx, ury = struct.unpack_from("<8i", rec, 8)
    lines = ["T %s idx=%d ver=%d count=%d firstdelta=%d time=%d first=%d,%d last=%d,%d box=%d,%d,%d,%d %s" % (
        path, idx, ver, count, first_delta, time, fx, fy, lx, ly, llx, lly, urx, ury, name_fields(rec[40:60]))]
    if with_points and count:
        lines += ["P %d %d %d %d" % p for p in track_points(rec, count, first_delta)]
    return lines


def why_damaged(kind, data):
    typ, size, entries = KINDS[kind]
    if len(data) < 8:
        return None, "short"
    magic, t, ver, idx = struct.unpack_from("<IBBH", data, 0)
    if magic != MAGIC:
        return None, "magic=%d" % magic
    if t != typ:
        return None, "type=%d" % t
    if idx >= entries:
        return None, "index=%d" % idx
    if len(data) != 8 + size:
        return None, "size=%d" % len(data)
    rec = data[8:]
    if t == 3 and struct.unpack_from("<I", rec, 0)[0] & 0x3FFFFFFF > 50:
        return None, "count"
    if t == 1:
        count, first = struct.unpack_from("<HH", rec, 0)
        if count > RING + 1 or first >= RING:
            return None, "count"
    if t == 2 and rec[0] & 0x3F not in (0, 1, 2, 3, 16, 17, 63):
        return None, "status=%d" % (rec[0] & 0x3F)
    return (idx, ver, rec), None


def passed_over(name):
    """Why the unit's scan leaves a file alone by its name, or None."""
    if ".damaged" in name:
        return "set-aside"
    if name.endswith(".new"):
        return "unfinished"
    return None


def loaded(folder):
    """The records the unit would load: {kind: {index: record}}."""
    out = {k: {} for k in KINDS}
    for kind in KINDS:
        d = os.path.join(folder, kind)
        if not os.path.isdir(d):
            continue
        for n in os.listdir(d):
            if passed_over(n):
                continue
            with open(os.path.join(d, n), "rb") as f:
                ok, _ = why_damaged(kind, f.read())
            if ok:
                out[kind][ok[0]] = ok[2]
    return out


def tree(folder):
    recs = loaded(folder)
    slots, routes = recs["wpts"], recs["routes"]
    status = lambda i: slots[i][0] & 0x3F if i in slots else 0
    header = lambda i: struct.unpack_from("<HIHHHH", slots[i], 2)  # depth time parent r1 first r2
    parentless = [i for i in sorted(slots) if status(i) == 16 and header(i)[2] == 0xFFFF]
    if not parentless:
        print("BAD no root")
        return

    def reaches_locked_body(i):
        link, seen = header(i)[4], set()
        while link != 0xFFFF:
            if link == 0xCFFF:
                return True
            slot = link & 0x3FFF
            if link & 0xC000 != 0xC000 or slot >= 3000 or slot in seen or status(slot) != 17:
                return False
            seen.add(slot)
            link = struct.unpack_from("<H", slots[slot], 2)[0]
        return False

    def score(i):
        shaped = slots[i][1] == 1 and header(i)[1] == 0 and text(slots[i][16:28]) == "Home"
        return 2 * shaped + reaches_locked_body(i)

    # A group cut off while it was being filed has no parent either: the root's marks decide.
    root = max(parentless, key=lambda i: (score(i), -i))
    if score(root) == 0:
        print("BAD no root")
        return
    print("ROOT %d" % (0xC000 | root))
    groups, bodies, reached = {root}, set(), {root}
    pending = [root]
    while pending:
        g = pending.pop()
        link = header(g)[4]
        while link != 0xFFFF:
            if link == 0xCFFF:
                if g != root:
                    print("BAD group %d: chain enters the root's locked part" % g)
                    break
                slot = 2999
            elif link & 0xC000 == 0xC000 and link & 0x3FFF < 3000:
                slot = link & 0x3FFF
            else:
                print("BAD group %d: next %d is no group link" % (g, link))
                break
            if status(slot) != 17:
                print("BAD group %d: next %d names no body" % (g, link))
                break
            if slot in bodies:
                print("BAD group %d: body %d met twice" % (g, slot))
                break
            bodies.add(slot)
            reached.add(slot)
            nxt = struct.unpack_from("<H", slots[slot], 2)[0]
            for item in struct.unpack_from("<12H", slots[slot], 4):
                if item == 0xFFFF:
                    continue
                if item < 3000:
                    if status(item) not in (1, 2, 3):
                        print("BAD body %d: waypoint %d names no waypoint" % (slot, item))
                        continue
                    reached.add(item)
                elif item & 0xC000 == 0xC000 and item & 0x0FFF < 3000 and item & 0x3FFF <= 3000:
                    child = item & 0x3FFF
                    if status(child) != 16 or child in groups:
                        print("BAD body %d: group %d names no header or is linked twice" % (slot, item))
                        continue
                    groups.add(child)
                    reached.add(child)
                    pending.append(child)
                elif item & 0xC800 == 0x8800 and item & 0x37FF < 50:
                    r = routes.get(item & 0x37FF)
                    word, time = struct.unpack_from("<II", r, 0) if r else (0, 0)
                    count = word & 0x3FFFFFFF
                    points = struct.unpack_from("<50H", r, 28)[:count] if r and count <= 50 else None
                    if not r or time == 0 or points is None or any(p >= 3000 or status(p) not in (1, 2, 3) for p in points):
                        print("BAD body %d: route %d is missing or damaged" % (slot, item))
                        continue
                    reached.update(points)
                elif item & 0xC800 != 0x8000:
                    continue
                print("N %d" % item)
            link = nxt
    for i in sorted(slots):
        if status(i) != 0 and i not in reached:
            print("U wpts/%d" % i)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    with_points = "--points" in sys.argv
    if "--tree" in sys.argv and len(args) == 1:
        tree(args[0])
        return 0
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    folder = args[0]
    for kind in ("wpts", "routes", "tracks"):
        d = os.path.join(folder, kind)
        if not os.path.isdir(d):
            continue
        names = sorted(os.listdir(d), key=lambda n: (not n.isdigit(), int(n) if n.isdigit() else 0, n))
        for n in names:
            path = "%s/%s" % (kind, n)
            if passed_over(n):
                print("X %s %s" % (path, passed_over(n)))
                continue
            with open(os.path.join(d, n), "rb") as f:
                data = f.read()
            ok, why = why_damaged(kind, data)
            if not ok:
                print("X %s %s" % (path, why))
            elif kind == "wpts":
                print(waypoint_line(path, *ok))
            elif kind == "routes":
                print(route_line(path, *ok))
            else:
                print("\n".join(track_lines(path, *ok, with_points)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
