#!/usr/bin/python3
"""Writes lake chart cards and their files from the card layouts, for trying the lake chart library
and its tools (lakecard) on a PC. All numbers of the card files are little-endian.

    lakecard_gen.py card DIR [options]   a card folder DIR (the "Tkmark" folder of a card): the
                                         set-up file, the grid definition file with its markers,
                                         an empty A file per level, and optionally "ZvlParm.txt", a
                                         symbol depth list, (--tiles) tile files of depth areas and
                                         (--fonts) "fonts.txt" with font files of sizes 14, 16, 18
                                         and (--labels) the label and text files: points, cities,
                                         lake names, shields of every level, long texts, contour
                                         labels, the symbol name list and symbol and shield bitmaps
    lakecard_gen.py bmp FILE [options]   an uncompressed 8-bit BMP file drawn with python3-pil
    lakecard_gen.py sample DIR           a sample card under DIR/Tkmark/ with symbol bitmaps
    lakecard_gen.py slot ROOT N KIND     the card of slot N in the folder a PC run takes as that
                                         slot's card, ROOT/dev/mmcblk0 or ROOT/dev/mmcblk2 (ROOT being
                                         the run's TESSIX_ROOT); KIND is lake, lakeplus,
                                         custom (lake folders with per-layer metadata), blank (a
                                         blank live-map card with layer folders) or fishing

Run with --help after a command for its options.
"""

import argparse
import os
import struct
import sys

METRIC_MARKER = 0x7F73E4C3
DEFAULT_LEVELS = ["1,400000,5000000,420000,5020000,10000,10000,2,2,40",
                  "2,400000,5000000,420000,5020000,2500,2500,8,8,10",
                  "3,400000,5000000,420000,5020000,625,625,32,32,2.5"]


def setup_bytes(zone, depth_layers, prefix, max_subfile, name, length, hemisphere):
    """The 24-byte set-up record, then what a file of the given length carries after it: 25 a spare
    byte, 28 the hemisphere, 29 a spare byte and the hemisphere."""
    prefix = prefix.encode("ascii")[:2].ljust(2, b"\0")
    record = struct.pack("<ii2scx12s", zone, depth_layers, prefix, max_subfile.encode("ascii")[:1],
                         name.encode("latin-1")[:12])
    tail = {24: b"", 25: b"\0", 26: b"\0\0", 27: b"\0\0\0", 28: struct.pack("<i", hemisphere),
            29: b"\0" + struct.pack("<i", hemisphere)}
    return record + tail[length]


def level_fields(text):
    parts = text.split(",")
    if len(parts) != 10:
        raise argparse.ArgumentTypeError("a level is FILE,MINX,MINY,MAXX,MAXY,CELLW,CELLH,COLS,ROWS,M_PER_PIXEL")
    return [int(p, 0) for p in parts[:9]] + [float(parts[9])]


def grid_bytes(levels, count, markers):
    data = struct.pack("<i", len(levels) if count is None else count)
    for lv in levels:
        data += struct.pack("<9id", *lv)
    return data + struct.pack("<2I", *(m & 0xFFFFFFFF for m in markers))


def symbol_bytes(form, low, high, entries):
    """The symbol depth list: minsym, maxsym and one (depth 1, depth 2) pair per symbol; a pair with
    depth 2 = 0 is a contour line of depth 1."""
    data = struct.pack("<hh", low, high)
    for d1, d2 in entries:
        data += struct.pack("<hh", d1, d2) if form == "symls2" else struct.pack("<BB", d1 & 0xFF, d2 & 0xFF)
    return data


def default_symbols(low, high):
    return [(10 + i, 0 if i % 4 == 0 else 15 + i) for i in range(high - low + 1)]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def write_card(a):
    os.makedirs(a.dir, exist_ok=True)
    levels = a.level or [level_fields(t) for t in DEFAULT_LEVELS]
    write(os.path.join(a.dir, "setup.bin"),
          setup_bytes(a.zone, a.depth_layers, a.prefix, a.max_subfile, a.name, a.setup_bytes, a.hemisphere))
    markers = [a.marker1, a.marker2]
    if a.metric:
        markers[a.metric - 1] = METRIC_MARKER
    write(os.path.join(a.dir, a.prefix + "grddef.bin"), grid_bytes(levels, a.grid_count, markers))
    for lv in levels:
        if lv[0] not in (a.no_a_file or []):
            write(os.path.join(a.dir, "%s%dA.bin" % (a.prefix, lv[0])), b"")
    if a.param:
        write(os.path.join(a.dir, "ZvlParm.txt"), ("\r\n".join(a.param) + "\r\n").encode("ascii"))
    if a.symbols:
        low, high = a.symbol_range
        write(os.path.join(a.dir, a.prefix + a.symbols + ".bin"),
              symbol_bytes(a.symbols, low, high, default_symbols(low, high)))
    if a.tiles:
        write_tiles(a, levels, a.symbol_range[0])
    if a.fonts:
        write_fonts(a.dir, a.font)
    if a.labels:
        write_labels(a, levels)


FONT_SIZES = (14, 16, 18)
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def glyph(font, ch):
    """The glyph of ch rasterised by FreeType (python3-pil): (width, height, rows bottom first), a
    byte 0 for ink, 255 for background; the width is the advance, the height the font's line."""
    from PIL import Image, ImageDraw
    ascent, descent = font.getmetrics()
    width, height = max(1, int(round(font.getlength(ch)))), ascent + descent
    im = Image.new("L", (width, height), 0)
    ImageDraw.Draw(im).text((0, 0), ch, fill=255, font=font)
    pixels = list(im.getdata())
    rows = [pixels[r * width:(r + 1) * width] for r in range(height)]
    return width, height, b"".join(bytes(0 if v >= 128 else 255 for v in row) for row in reversed(rows))


def font_bytes(path, size):
    """A font file: length, count, {code, offset, width, height} per glyph, then the images; codes
    32 to 126 and the degree sign, which the library keeps in its slot for other codes."""
    from PIL import ImageFont
    font = ImageFont.truetype(path, size)
    codes = list(range(32, 127)) + [0xB0]
    glyphs = [(code,) + glyph(font, chr(code)) for code in codes]
    offset = 8 + 16 * len(glyphs)
    directory, data = b"", b""
    for code, width, height, image in glyphs:
        directory += struct.pack("<4i", code, offset + len(data), width, height)
        data += image
    return struct.pack("<ii", 4 + len(directory) + len(data), len(glyphs)) + directory + data


def write_fonts(folder, path):
    lines = []
    for size in FONT_SIZES:
        name = "font%d.bin" % size
        write(os.path.join(folder, name), font_bytes(path, size))
        lines.append("%d ,%s" % (size, name))
    write(os.path.join(folder, "fonts.txt"), ("\r\n".join(lines) + "\r\n").encode("ascii"))


# The lake of --tiles: depth areas as polygons in fractions of the grid's half extents about its
# centre, shallow to deep, each with the symbol (offset in the symbol range) it is drawn with.
LAKE_AREAS = [(1, [(-0.85, -0.5), (-0.4, -0.9), (0.5, -0.8), (0.9, -0.1), (0.6, 0.7), (-0.2, 0.85), (-0.8, 0.4)]),
              (2, [(-0.6, -0.35), (-0.1, -0.6), (0.5, -0.45), (0.6, 0.3), (0.0, 0.55), (-0.55, 0.2)]),
              (3, [(-0.3, -0.2), (0.2, -0.3), (0.3, 0.15), (-0.1, 0.3)])]
LAKE_SHORE = 0  # the contour line drawn round the outer area
LAND = (178, 165, 99)


def lake_polygons(level):
    """The lake's polygons of a level in UTM metres."""
    cx, cy = (level[1] + level[3]) / 2, (level[2] + level[4]) / 2
    hx, hy = (level[3] - level[1]) / 2, (level[4] - level[2]) / 2
    return [(sym, [(cx + fx * hx, cy + fy * hy) for fx, fy in pts]) for sym, pts in LAKE_AREAS]


def symbol_entry(symbol):
    """The palette colour (red, green, blue) naming symbol: blue 254, green and red its number + 32768."""
    v = symbol + 32768
    return (v & 0xFF, (v >> 8) & 0xFF, 254)


def byte_runs(data):
    """Repeats of 3 to 128 bytes as (-n, byte), literal runs of up to 127 bytes as (n, bytes)."""
    out = bytearray()
    i = 0
    while i < len(data):
        same = 1
        while i + same < len(data) and same < 128 and data[i + same] == data[i]:
            same += 1
        if same >= 3:
            out += struct.pack("<bB", -same, data[i])
            i += same
            continue
        n = 0
        while i + n < len(data) and n < 127:
            if i + n + 2 < len(data) and data[i + n] == data[i + n + 1] == data[i + n + 2]:
                break
            n += 1
        out.append(n)
        out += data[i:i + n]
        i += n
    return bytes(out)


def tile_bmp(level, cell, side, low):
    """The 8-bit BMP of a cell: land, the depth areas and the shore line, drawn with python3-pil."""
    from io import BytesIO
    from PIL import Image, ImageDraw
    cols = level[7]
    xmn = level[1] + (cell % cols) * level[5]
    ymx = level[2] + (cell // cols + 1) * level[6]
    im = Image.new("P", (side, side), 0)
    colours = [LAND] + [symbol_entry(low + sym) for sym, _ in LAKE_AREAS] + [symbol_entry(low + LAKE_SHORE)]
    colours += [(0, 0, 0)] * (256 - len(colours))
    im.putpalette([c for rgb in colours for c in rgb])
    draw = ImageDraw.Draw(im)
    shore = len(LAKE_AREAS) + 1
    for index, (sym, pts) in enumerate(lake_polygons(level)):
        xy = [((x - xmn) * side / level[5], (ymx - y) * side / level[6]) for x, y in pts]
        draw.polygon(xy, fill=index + 1, outline=shore if index == 0 else None)
    buf = BytesIO()
    im.save(buf, format="BMP")
    return buf.getvalue()


def tile_file(side, records, per_block=8):
    """Records (cell, packed bytes) one chain each, an index of per_block records a block, the trailer."""
    data = bytearray()
    entries = []
    for cell, packed in sorted(records):
        entries.append((cell, len(data)))
        data += struct.pack("<ii", cell, len(packed)) + packed + struct.pack("<ii", 0, -1)
    levels = 0
    while True:
        upper = []
        for i in range(0, max(len(entries), 1), per_block):
            upper.append((entries[i][0] if entries else 0, len(data)))
            for j in range(i, i + per_block + 1):
                data += struct.pack("<ii", *(entries[j] if j < len(entries) else (0, -1)))
        entries = upper
        levels += 1
        if len(entries) <= 1:
            break
    return bytes(data + struct.pack("<6i", side, side, per_block, levels, entries[0][1], len(records)))


def write_tiles(a, levels, low):
    """Sub-file A of every level: the cells the lake meets, their bounds file the grid's."""
    import lzo
    for lv in levels:
        if lv[5] < 1 or lv[6] < 1 or lv[7] < 1 or lv[8] < 1:
            continue
        xs = [x for _, pts in lake_polygons(lv) for x, _ in pts]
        ys = [y for _, pts in lake_polygons(lv) for _, y in pts]
        records = []
        for cell in range(lv[7] * lv[8]):
            x0, y0 = lv[1] + (cell % lv[7]) * lv[5], lv[2] + (cell // lv[7]) * lv[6]
            if x0 > max(xs) or x0 + lv[5] < min(xs) or y0 > max(ys) or y0 + lv[6] < min(ys):
                continue
            records.append((cell, lzo.compress(byte_runs(tile_bmp(lv, cell, a.tiles, low)), 1, False)))
        write(os.path.join(a.dir, "%s%dA.bin" % (a.prefix, lv[0])), tile_file(a.tiles, records))
        write(os.path.join(a.dir, "%s%dX.bin" % (a.prefix, lv[0])), struct.pack("<4i", *lv[1:5]))


def cell_file(groups, trailer, per_block=8):
    """A cell-indexed file: groups (key, payload) one chain each, ascending, an index of per_block
    entries a block, then the trailer packed by trailer(levels, first index location)."""
    data = bytearray()
    entries = []
    for key, payload in sorted(groups):
        entries.append((key, len(data)))
        data += struct.pack("<ii", key, len(payload)) + payload + struct.pack("<ii", 0, -1)
    levels = 0
    while True:
        upper = []
        for i in range(0, max(len(entries), 1), per_block):
            upper.append((entries[i][0] if entries else 0, len(data)))
            for j in range(i, i + per_block + 1):
                data += struct.pack("<ii", *(entries[j] if j < len(entries) else (0, -1)))
        entries = upper
        levels += 1
        if len(entries) <= 1:
            break
    return bytes(data + trailer(levels, entries[0][1]))


def object_file(grid_id, groups, per_block=8):
    """Points, names and contour labels: the 20-byte trailer names the grid level of the cells."""
    return cell_file(groups, lambda levels, first: struct.pack("<5i", grid_id, per_block, levels, first, 0), per_block)


def place(level, x, y):
    """(cell, x offset, y offset from the south edge) of a UTM position, offsets in 1/10000 of the cell
    rounded to the thousandth the library keeps."""
    col, row = int((x - level[1]) // level[5]), int((y - level[2]) // level[6])
    xo = int(round((x - level[1] - col * level[5]) * 1000 / level[5])) * 10
    yo = int(round((y - level[2] - row * level[6]) * 1000 / level[6])) * 10
    return col + row * level[7], min(xo, 9990), min(yo, 9990)


def grouped(records):
    """(cell, record bytes) pairs to (cell, payload) groups, records in the order given."""
    groups = {}
    for cell, rec in records:
        groups.setdefault(cell, b"")
        groups[cell] += rec
    return sorted(groups.items())


def at(level, fx, fy):
    """A position in fractions of the grid's half extents about its centre."""
    cx, cy = (level[1] + level[3]) / 2, (level[2] + level[4]) / 2
    return cx + fx * (level[3] - level[1]) / 2, cy + fy * (level[4] - level[2]) / 2


# The labels of --labels: (fx, fy) as for the lake's areas.
NAVAIDS = [(1, 0, -0.3, 0.2, b""), (2, 1002, 0.45, -0.1, b"")]                 # symbol, text id, position
CHART_TEXTS = [(3, 0, 0, 0.3, -0.35, b"Boat ramp"), (4, 1004, 1, -0.5, -0.5, b"")]  # symbol, id, flag, position
LONG_TEXTS = {1002: b"Marker buoy\tprivate", 1004: b"Fishing pier"}
SYMBOL_NAMES = {1: "Red buoy", 2: "Green buoy", 3: "Ramp", 4: "Pier"}
CITIES = [(5000, -0.95, 0.95, b"Northtown"), (800, 0.9, -0.95, b"Westville")]
LAKES = [(1000, 0.0, 0.0, b"SAMPLE LAKE", b"01"), (50, 0.75, 0.8, b"Mill Pond", b"02")]
SHIELDS = [(5001, -0.9, -0.6, b"35"), (5002, -0.9, 0.6, b"169")]


def name_record(population, name_type, xo, yo, text, code=b"00"):
    return struct.pack("<ihhhh2s2x68s", population, name_type, len(text), xo, yo, code, text)


def write_labels(a, levels):
    """The label and text files on the second level (the first on a one-level card)."""
    lv = levels[1] if len(levels) > 1 else levels[0]
    d = lambda name: os.path.join(a.dir, a.prefix + name)
    points = []
    for value, ident, fx, fy, text in NAVAIDS:
        cell, xo, yo = place(lv, *at(lv, fx, fy))
        points.append((cell, struct.pack("<ihhhh64s", ident, value, 2 if ident else 0, xo, yo, text)))
        write(d("%d.bmp" % value), bmp_bytes(9, 9, 16, "symbol", False))
    for value, ident, flag, fx, fy, text in CHART_TEXTS:
        cell, xo, yo = place(lv, *at(lv, fx, fy))
        points.append((cell, struct.pack("<ihhhh64s", ident, value, flag, xo, yo, text)))
    write(d("pnts.bin"), object_file(lv[0], grouped(points)))
    write(d("text.bin"), object_file(0, sorted(LONG_TEXTS.items())))
    write(d("objlst.txt"), b"".join(b"|%d,%s\r\n" % (k, v.encode("ascii")) for k, v in sorted(SYMBOL_NAMES.items())))
    for name, kind, entries in (("cities.bin", 1, [(p, fx, fy, t, b"00") for p, fx, fy, t in CITIES]),
                                ("lnames.bin", 2, LAKES)):
        recs = []
        for population, fx, fy, text, code in sorted(entries, key=lambda e: -e[0]):
            cell, xo, yo = place(lv, *at(lv, fx, fy))
            recs.append((cell, name_record(population, kind, xo, yo, text, code)))
        write(d(name), object_file(lv[0], grouped(recs)))
    for level in levels:
        recs = []
        for style, fx, fy, text in SHIELDS:
            cell, xo, yo = place(level, *at(level, fx, fy))
            recs.append((cell, struct.pack("<ihhhh64s", 0, -style, 0, xo, yo, text)))
        write(d("%dS.bin" % level[0]), object_file(level[0], grouped(recs)))
    for style, _, _, _ in SHIELDS:
        for form in "ab":
            write(os.path.join(a.dir, "sh%d%s.bmp" % (style, form)), bmp_bytes(22 if form == "a" else 30, 16, 4, "checker", False))
    # Contour labels: the depth of each area's first symbol at its polygon's corners, angled along
    # the next edge, one character record each, the vertical offset from the cell's north edge.
    low = a.symbol_range[0]
    depths = dict(enumerate(default_symbols(low, a.symbol_range[1])))
    recs = []
    for sym, pts in lake_polygons(lv):
        depth = depths.get(sym, (10 + sym, 0))[0]
        for i, (x, y) in enumerate(pts):
            nx, ny = pts[(i + 1) % len(pts)]
            import math
            angle = int(round(math.degrees(math.atan2(ny - y, nx - x)) * 10)) % 3600
            cell, xo, yo = place(lv, x, y)
            for k, ch in enumerate(str(depth).encode("ascii")):
                recs.append((cell, struct.pack("<hBxhhhh", k, ch, xo, 10000 - yo, 14, angle)))
    write(d("ctextA.bin"), object_file(lv[0], grouped(recs)))
    write(d("ctextX.bin"), struct.pack("<4i", *lv[1:5]))


def palette(count):
    """count colours: a blue ramp, white last."""
    colours = [(i * 255 // max(1, count - 1) // 3, i * 255 // max(1, count - 1) // 2, 255 - i * 255 // max(1, count))
               for i in range(count)]
    colours[-1] = (255, 255, 255)
    return colours


def pattern_pixels(name, width, height, count):
    """Rows top first, as PIL keeps them."""
    def value(x, y):
        if name == "ramp":
            return (x + 3 * y) % count
        if name == "checker":
            return ((x // 2 + y // 2) % 2) * (count - 1)
        # symbol: a filled circle of colour 1 on the last colour (white), which a chart draws as transparent
        cx, cy, r = (width - 1) / 2, (height - 1) / 2, min(width, height) / 2 - 1
        return 1 % count if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else count - 1
    return [value(x, y) for y in range(height) for x in range(width)]


def bmp_bytes(width, height, count, pattern, top_down):
    from io import BytesIO
    from PIL import Image
    im = Image.new("P", (width, height))
    im.putpalette([c for rgb in palette(count) for c in rgb])
    im.putdata(pattern_pixels(pattern, width, height, count))
    buf = BytesIO()
    im.save(buf, format="BMP")
    data = bytearray(buf.getvalue())
    (offset,) = struct.unpack_from("<I", data, 10)
    (colours_used,) = struct.unpack_from("<I", data, 46)
    if colours_used != (0 if count == 256 else count) and colours_used != count:
        raise SystemExit("python3-pil wrote %d colours, not %d" % (colours_used, count))
    if top_down:
        # PIL writes bottom-up files only: the same rows in the other order, the height negative.
        stride = (width + 3) & ~3
        rows = [data[offset + r * stride:offset + (r + 1) * stride] for r in range(height)]
        data[offset:] = b"".join(reversed(rows))
        struct.pack_into("<i", data, 22, -height)
    return bytes(data)


def write_bmp(a):
    write(a.file, bmp_bytes(a.width, a.height, a.colours, a.pattern, a.top_down))


def write_sample(a):
    card = os.path.join(a.dir, "Tkmark")
    args = card_parser().parse_args([card, "--name", "SAMPLE LAKE", "--setup-bytes", "29", "--metric", "2",
                                     "--param", "CITYTS=18", "--param", "HDC=255 0 0", "--param", "MXCTLS=12",
                                     "--symbols", "symls2", "--symbol-range", "-32768", "-32700",
                                     "--tiles", "64", "--fonts", "--labels"])
    write_card(args)
    write(os.path.join(card, "symbol.bmp"), bmp_bytes(15, 15, 16, "symbol", False))
    write(os.path.join(card, "shield.bmp"), bmp_bytes(22, 14, 4, "checker", True))


# Card folders of a slot: the files the layer list and the lake lists read. Lines of the text
# files end in CR LF; every number is little-endian.

def meta_bytes(lake, county, state, descriptor, layer, version, layer_id, group_lake_id, group_id, display,
               priority, acres, lon, lat):
    """A layer's metadata: 16 bytes, items 1 to 19 (header = number x 65536 + length), then nine
    header/value pairs."""
    items = {2: "%s,%s,%s" % (lake, county, state), 3: descriptor, 4: layer, 6: version, 7: layer_id,
             8: group_lake_id}
    data = bytearray(16)
    for k in range(1, 20):
        text = items.get(k, "").encode("latin-1")
        if k in (3,) and not text:
            text = b"\0"  # an empty descriptor: the unit takes the layer's default name
        data += struct.pack("<I", (k << 16) + len(text)) + text
    for v in (group_id, display, priority & 0xFFFFFFFF, acres, 0):
        data += struct.pack("<II", 0x00140004, v)
    data += struct.pack("<Id", 0x00150008, lon) + struct.pack("<Id", 0x00160008, lat)
    data += struct.pack("<IIII", 0x00170004, 0, 0x00170004, 0)
    return bytes(data)


def crlf(lines):
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def lake_list_bytes(lakes):
    """lakelist.txt: a header, then name, county (tab-separated), latitude, longitude, width, height,
    acres and the marker ("OV" for a high-definition lake)."""
    lines = ["Name\tCounty\tLat\tLon\tWidth\tHeight\tAcres\tType"]
    for name, county, lat, lon, width, height, acres, marker in lakes:
        lines.append("%s\t%s\t%.6f\t%.6f\t%d\t%d\t%d\t%s" % (name, county, lat, lon, width, height, acres, marker))
    return crlf(lines)


def info_bytes(lake, county, state, layer, card_name):
    return crlf(["%s,%s,%s" % (lake, county, state), "", layer, "", "", card_name])


# Layers of a custom-chart lake: code, priority, display type (2 for aerial images).
LAKE_LAYERS = [("2D", 1, 1), ("BT", 6, 1), ("AER", 5, 2), ("VK", 4, 1), ("IMG", 8, 1), ("QZ", 2, 1)]


def chart_args(folder, prefix, name, at=None):
    """A chart the lake chart library opens: the sample's levels, tiles and fonts; with at (zone,
    easting, northing) the levels are moved to be centred on that point of that zone."""
    args = [folder, "--name", name, "--prefix", prefix, "--metric", "2", "--symbols", "symls2",
            "--symbol-range", "-32768", "-32700", "--tiles", "64", "--fonts", "--labels"]
    if at:
        zone, east, north = at
        args += ["--zone", str(zone)]
        for text in DEFAULT_LEVELS:
            lv = level_fields(text)
            dx, dy = east - (lv[1] + lv[3]) // 2, north - (lv[2] + lv[4]) // 2
            lv[1:5] = [lv[1] + dx, lv[2] + dy, lv[3] + dx, lv[4] + dy]
            args += ["--level", ",".join(str(v) for v in lv)]
    return card_parser().parse_args(args)


def utm_point(text):
    parts = text.split(",")
    try:
        zone, east, north = int(parts[0]), int(parts[1]), int(parts[2])
    except (ValueError, IndexError):
        raise argparse.ArgumentTypeError("a point is ZONE,EASTING,NORTHING")
    if len(parts) != 3 or not 1 <= zone <= 60:
        raise argparse.ArgumentTypeError("a point is ZONE,EASTING,NORTHING with a zone of 1 to 60")
    return zone, east, north


def write_layer(folder, prefix, lake, layer, priority, display, version, group_lake_id, index, chart=False,
                at=None):
    os.makedirs(folder, exist_ok=True)
    # The library opens "Tkmark/", the lists read "tkmark/": one folder on a FAT card, and the unit
    # finds a card's names in any case on a PC too.
    if chart:
        write_card(chart_args(folder, prefix, "CUSTOM", at))
    zone = at[0] if chart and at else 15
    write(os.path.join(folder, "setup.bin"), setup_bytes(zone, 7, prefix, "D", "CUSTOM", 24, 1))
    lat, lon = 45.0 + index * 0.05, -93.0 - index * 0.05
    write(os.path.join(folder, prefix + "mdata.bin"),
          meta_bytes(lake, "Hennepin", "MN", "", layer, version, "%s-%s" % (group_lake_id, layer), group_lake_id,
                     7, display, priority, 100 + 10 * index, lon, lat))
    write(os.path.join(folder, prefix + "minfo.txt"), info_bytes(lake, "Hennepin", "MN", layer, "CUSTOM"))
    write(os.path.join(folder, "lakelist.txt"),
          lake_list_bytes([(lake, "Hennepin", lat, lon, 1600 + 400 * (index % 5), 900, 100 + 10 * index,
                            "OV" if index % 2 else "STD")]))


def write_custom(root, a):
    names = a.lake or ["Lake %03d" % i for i in range(a.lakes)]
    for i, name in enumerate(names):
        lake = os.path.join(root, name.replace("/", "_"))
        for j, (layer, priority, display) in enumerate(LAKE_LAYERS[:a.layers]):
            folder = os.path.join(lake, "tkmark") if j == 0 else os.path.join(lake, layer, "tkmark")
            write_layer(folder, a.prefix, name, layer, priority, display, a.version, "GL%04d" % (i + a.first_id), i,
                        a.charts, a.at)
    for name in a.partial or []:
        folder = os.path.join(root, name, "tkmark")
        os.makedirs(folder, exist_ok=True)
        write(os.path.join(folder, "partial.txt"), crlf(["PARTIAL-" + name]))


def write_lake_card(card, a, lakes, chart=False):
    """A lake card's own folder: set-up record, information text with the card name on line 6, the
    lake list ("tkmark" is the same folder: the unit finds a card's names in any case)."""
    tk = os.path.join(card, "Tkmark")
    os.makedirs(tk, exist_ok=True)
    if chart:
        write_card(chart_args(tk, a.prefix, a.name[:12], a.at))
    zone = a.at[0] if chart and a.at else 15
    write(os.path.join(tk, "setup.bin"), setup_bytes(zone, 7, a.prefix, "D", a.name[:12], 24, 1))
    write(os.path.join(tk, a.prefix + "minfo.txt"), info_bytes(a.name, "", "", "2D", a.name))
    write(os.path.join(tk, "lakelist.txt"), lake_list_bytes(lakes))


def sample_lakes(count):
    return [("Lake %03d" % i, "Hennepin", 45.0 + i * 0.01, -93.0 - i * 0.01, 2000 + 500 * (i % 7), 1200, 50 + i,
             "OV" if i % 3 == 0 else "STD") for i in range(count)]


def write_slot(a):
    # The folder a PC run takes as the slot's card: the unit mounts it at ROOT/mnt/mmcN itself, and
    # a folder already there would keep it from mounting.
    root = os.path.join(a.root, "dev", "mmcblk%d" % (0 if a.slot == 0 else 2))
    os.makedirs(root, exist_ok=True)
    if a.kind == "custom":
        write_custom(root, a)
    elif a.kind in ("lake", "lakeplus"):
        write_lake_card(root, a, sample_lakes(a.lakes), a.charts)
        if a.kind == "lakeplus":
            write_lake_card(os.path.join(root, "aer"), a, sample_lakes(a.lakes), a.charts)
    elif a.kind == "blank":
        write_lake_card(root, a, [])
        write(os.path.join(root, "Tkmark", "qzgrddef.bin"), b"")
        for layer in a.layer or ["BT1", "VK", "QZ", "Shore"]:
            os.makedirs(os.path.join(root, layer, "tkmark"), exist_ok=True)
    elif a.kind == "fishing":
        write_lake_card(root, a, [])
        lakes = os.path.join(root, "lakes")
        os.makedirs(lakes, exist_ok=True)
        write(os.path.join(lakes, "lakelist.txt"), lake_list_bytes(sample_lakes(a.lakes)))
        write(os.path.join(lakes, "vorqex.bin"), b"")


def slot_parser():
    p = argparse.ArgumentParser(prog="lakecard_gen.py slot", description="writes the card of a slot")
    p.add_argument("root", help="the folder standing for the unit's root (TESSIX_ROOT)")
    p.add_argument("slot", type=int, choices=[0, 1])
    p.add_argument("kind", choices=["lake", "lakeplus", "custom", "blank", "fishing"])
    p.add_argument("--name", default="LAKE CARD", help="the card's display name")
    p.add_argument("--prefix", default="QM")
    p.add_argument("--lake", action="append", help="a custom-chart lake by name (repeat); default --lakes names")
    p.add_argument("--lakes", type=int, default=3, help="number of lakes (custom, lake list)")
    p.add_argument("--layers", type=int, default=3, choices=range(1, len(LAKE_LAYERS) + 1),
                   help="layers per custom-chart lake: 2D, BT, AER, VK, IMG, QZ in that order")
    p.add_argument("--first-id", type=int, default=0, help="number of the first group lake id (GLnnnn)")
    p.add_argument("--version", default="V15", help='metadata item 6 ("" for none)')
    p.add_argument("--partial", action="append", help="a custom-chart lake folder still being copied")
    p.add_argument("--layer", action="append", help="a layer folder of a blank card (repeat)")
    p.add_argument("--charts", action="store_true",
                   help="lake, lakeplus and custom: each chart folder also holds a chart the lake chart "
                        "library opens (the sample's levels, 64-pixel tiles and fonts)")
    p.add_argument("--at", type=utm_point, metavar="ZONE,EASTING,NORTHING",
                   help="with --charts: the charts' levels centred on this UTM point (northern hemisphere)")
    return p


def card_parser():
    p = argparse.ArgumentParser(prog="lakecard_gen.py card", description="writes a lake card folder")
    p.add_argument("dir")
    p.add_argument("--zone", type=int, default=15)
    p.add_argument("--depth-layers", type=int, default=7)
    p.add_argument("--prefix", default="QM")
    p.add_argument("--max-subfile", default="D")
    p.add_argument("--name", default="SAMPLE")
    p.add_argument("--setup-bytes", type=int, choices=[24, 25, 26, 27, 28, 29], default=24)
    p.add_argument("--hemisphere", type=int, default=1, help="stored by a set-up file of 28 or 29 bytes")
    p.add_argument("--level", type=level_fields, action="append",
                   help="FILE,MINX,MINY,MAXX,MAXY,CELLW,CELLH,COLS,ROWS,M_PER_PIXEL (coarse first; repeat)")
    p.add_argument("--grid-count", type=int, help="the level count stored, if not the number of levels")
    p.add_argument("--no-a-file", type=int, action="append", help="a level file number without its A file")
    p.add_argument("--marker1", type=lambda t: int(t, 0), default=0)
    p.add_argument("--marker2", type=lambda t: int(t, 0), default=0)
    p.add_argument("--metric", type=int, choices=[1, 2], help="the metric marker in this position")
    p.add_argument("--param", action="append", help="a line of ZvlParm.txt, as KEY=VALUE")
    p.add_argument("--symbols", choices=["symls2", "symlst"], help="the symbol depth list's form")
    p.add_argument("--symbol-range", type=int, nargs=2, default=[0, 7], metavar=("MIN", "MAX"))
    p.add_argument("--tiles", type=int, metavar="SIDE",
                   help="tile files of SIDE x SIDE pixel tiles (python3-pil, python3-lzo)")
    p.add_argument("--fonts", action="store_true",
                   help='"fonts.txt" and font files of sizes 14, 16 and 18 (python3-pil with FreeType)')
    p.add_argument("--font", default=DEJAVU, help="the TrueType font rasterised (default DejaVu Sans)")
    p.add_argument("--labels", action="store_true",
                   help="the label and text files (points, names, shields, texts, contour labels, bitmaps)")
    return p


def bmp_parser():
    p = argparse.ArgumentParser(prog="lakecard_gen.py bmp", description="writes an 8-bit BMP with python3-pil")
    p.add_argument("file")
    p.add_argument("--width", type=int, required=True)
    p.add_argument("--height", type=int, required=True)
    p.add_argument("--colours", type=int, default=256, choices=range(2, 257), metavar="2..256")
    p.add_argument("--pattern", choices=["ramp", "checker", "symbol"], default="ramp")
    p.add_argument("--top-down", action="store_true", help="rows stored top first (negative height)")
    return p


def main(argv):
    commands = {"card": (card_parser, write_card), "bmp": (bmp_parser, write_bmp), "slot": (slot_parser, write_slot)}
    if len(argv) >= 2 and argv[0] == "sample":
        write_sample(argparse.Namespace(dir=argv[1]))
        return 0
    if not argv or argv[0] not in commands:
        sys.stderr.write(__doc__)
        return 1
    parser, run = commands[argv[0]]
    run(parser().parse_args(argv[1:]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
