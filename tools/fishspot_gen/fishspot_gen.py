#!/usr/bin/python3
"""Writes fishing-spot cards and preview pictures from their file layouts.

  fishspot_gen.py card SLOT LAKE [LAKE ...]
      SLOT is a card folder (mnt/mmc0 under TESSIX_ROOT); writes SLOT/lakes/lakelist.txt with one
      line per LAKE in the order given, and one folder per lake. LAKE is
      NAME,FOLDER,ZONE,EASTING,NORTHING,COLS,ROWS,CELL[,BITS[,STRIDE]]: the grid's lower-left UTM
      point, its size in cells and the cell size in metres, the preview's bits per pixel (4, 8 or 24,
      default 8) and the distance in cells between points (default 1; a distance over 65,534 cells
      takes an escape record). The points fill an ellipse inside the grid, deepest at its middle.
  fishspot_gen.py bmp OUT BITS WIDTH HEIGHT
      one preview picture of a test pattern, rows padded to 4 bytes as BMP has them.
  fishspot_gen.py points WIDTH HEIGHT COUNT OUT
      a bare data.lq of COUNT points one cell apart (for benchmarks and tests of large lakes).

The lake list's corners are the grid's corners in degrees, converted with PROJ (python3-pyproj)
through the grid file's own projection line. Rows of every picture run bottom first.
"""

import math
import os
import struct
import sys
import zlib

RECORD = struct.Struct("<HHBBBBBBBBBBBB")


def projection(zone):
    return "+proj=utm +zone=%d +ellps=GRS80 +units=m +no_defs" % zone


def corners(zone, x, y, width, height):
    from pyproj import Transformer

    t = Transformer.from_crs(projection(zone), "+proj=longlat +ellps=GRS80", always_xy=True)
    points = [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]
    return [t.transform(px, py) for px, py in points]


def grid_text(zone, x, y, cols, rows, cell):
    # The reader takes values of 3 characters or more, line end included: one digit gets a blank.
    return ("g_numberRows,%2d\ng_numberCols,%2d\ng_xllCenter,%.2f\ng_yllCenter,%.2f\ng_cellSize,%2d\n"
            "g_projeciton,%s\n" % (rows, cols, x, y, cell, projection(zone)))


def point_bytes(delta, depth, n):
    extra = [(n * 7 + k * 13) & 0xFF for k in range(11)]
    sun = (n * 5) & 0x3FFFF
    return RECORD.pack(delta, depth, extra[0], extra[1], extra[2], extra[3], extra[4], extra[5], extra[6],
                       extra[7], extra[8], sun & 0xFF, (sun >> 8) & 0xFF, (sun >> 16) & 0x03)


def lake_points(cols, rows, stride):
    """The lake's points: (cell counted row by row, depth, n) inside an ellipse, in grid order."""
    points = []
    cx, cy = (cols - 1) / 2, (rows - 1) / 2
    for cell in range(0, cols * rows, stride):
        r, c = divmod(cell, cols)
        d = ((c - cx) / max(cx, 0.5)) ** 2 + ((r - cy) / max(cy, 0.5)) ** 2
        if d > 1:
            continue
        points.append((cell, int(round(60 * (1 - d))) + 1, len(points)))
    return points


def lake_records(cols, rows, stride):
    """The points' records, with an escape before a distance over 16 bits."""
    out = bytearray()
    previous = 0
    for cell, depth, n in lake_points(cols, rows, stride):
        distance = cell - previous if n else cell
        if distance >= 0xFFFF:
            out += struct.pack("<HIHQ", 0xFFFF, distance, 0, 0)
            distance = 0
        out += point_bytes(distance, depth, n)
        previous = cell
    return bytes(out)


def data_lq(width, height, records):
    stream = zlib.compress(records)
    return struct.pack("<IIhh", len(stream), len(records), width, height) + stream


def palette_entry(i):
    return (i * 37 & 0xFF, i * 91 & 0xFF, i * 53 & 0xFF)  # red, green, blue


def pattern(x, y):
    return (x * 9 + y * 5) & 0xFF


def bmp(bits, width, height):
    row_bytes = (bits * width + 31) // 32 * 4
    colours = {4: 16, 8: 256}.get(bits, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in map(palette_entry, range(colours)))
    offset = 14 + 40 + len(palette)
    rows = bytearray()
    for y in range(height):
        row = bytearray()
        if bits == 24:
            for x in range(width):
                v = pattern(x, y)
                row += bytes((v, 255 - v, (v * 3) & 0xFF))
        elif bits == 8:
            row += bytes(pattern(x, y) for x in range(width))
        elif bits == 4:
            nibbles = [pattern(x, y) & 0x0F for x in range(width)]
            if len(nibbles) % 2:
                nibbles.append(0)
            row += bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2))
        rows += row + bytes(row_bytes - len(row))
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 2835, 2835, colours, 0)
    return header + info + palette + bytes(rows)


def png(width, height):
    """A plain RGB picture of the same pattern, top row first."""
    raw = b"".join(b"\0" + bytes(c for x in range(width) for c in (pattern(x, height - 1 - y),) * 3)
                   for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


# The species file of every lake: species -> season -> time of day -> (criteria entries, adjustments).
# Entries are the twelve integers in file order: depth, planiform, profile, slope (min, max each),
# proximity type and largest class, region (min, max).
FISH = [
    ("Walleye", [
        ("Spring", [
            ("Morning", [(5, 25, 0, 15, 0, 15, 1, 15, 2, 3, 0, 15)], [("Cold front", 5)]),
            ("Evening", [(20, 45, 2, 9, 0, 15, 0, 15, 6, 8, 0, 9), (1, 12, 0, 4, 0, 4, 0, 15, 99, 0, 0, 15)],
             [("Windy", -4)]),
        ]),
    ]),
    ("Bass", [
        ("Summer", [
            ("Midday", [(1, 61, 0, 15, 3, 12, 0, 15, 11, 9, 2, 11)], []),
        ]),
    ]),
]


def fish_xml(fish=FISH):
    from xml.sax.saxutils import quoteattr
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<fish>"]
    for species, seasons in fish:
        out.append("  <species name=%s>" % quoteattr(species))
        for season, times in seasons:
            out.append("    <season name=%s>" % quoteattr(season))
            for time, entries, adjustments in times:
                out.append("      <time_of_day name=%s>" % quoteattr(time))
                out.append('        <condition name="none">')
                out.append('          <str name="message">Rocky points near deep water</str>')
                for n, e in enumerate(entries):
                    out.append('          <str name="c%d">%s</str>' % (n + 1, ",".join(map(str, e))))
                out.append("        </condition>")
                for name, change in adjustments:
                    out.append("        <condition name=%s>" % quoteattr(name))
                    out.append('          <str name="changeInDepth">%d</str>' % change)
                    out.append("        </condition>")
                out.append("      </time_of_day>")
            out.append("    </season>")
        out.append("  </species>")
    out.append("</fish>")
    return "\n".join(out) + "\n"


FISH_XML = fish_xml()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def card(slot, specs):
    lakes = os.path.join(slot, "lakes")
    os.makedirs(lakes, exist_ok=True)
    lines = []
    for spec in specs:
        f = spec.split(",")
        if len(f) < 8:
            sys.exit("fishspot_gen: a lake is NAME,FOLDER,ZONE,EASTING,NORTHING,COLS,ROWS,CELL[,BITS[,STRIDE]]")
        name, folder = f[0], f[1]
        zone, cols, rows, cell = int(f[2]), int(f[5]), int(f[6]), int(f[7])
        x, y = float(f[3]), float(f[4])
        bits = int(f[8]) if len(f) > 8 else 8
        stride = int(f[9]) if len(f) > 9 else 1
        d = os.path.join(lakes, folder)
        os.makedirs(d, exist_ok=True)
        write(os.path.join(d, "grid.txt"), grid_text(zone, x, y, cols, rows, cell).encode())
        write(os.path.join(d, "data.lq"), data_lq(cols, rows, lake_records(cols, rows, stride)))
        write(os.path.join(d, "fish.xml"), FISH_XML.encode())
        write(os.path.join(d, "preview.bmp"), bmp(bits, 150, 100))
        write(os.path.join(d, "preview.png"), png(150, 100))
        pts = corners(zone, x, y, cols * cell, rows * cell)
        lines.append(name + "".join("| %.9f | %.9f " % p for p in pts).rstrip() + "\n")
    write(os.path.join(lakes, "lakelist.txt"), "".join(lines).encode())


def main(argv):
    if len(argv) >= 3 and argv[1] == "card":
        card(argv[2], argv[3:])
    elif len(argv) == 6 and argv[1] == "bmp":
        write(argv[2], bmp(int(argv[3]), int(argv[4]), int(argv[5])))
    elif len(argv) == 6 and argv[1] == "points":
        count = int(argv[4])
        records = b"".join(point_bytes(1 if n else 0, (n % 300) + 1, n) for n in range(count))
        write(argv[5], data_lq(int(argv[2]), int(argv[3]), records))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
