#!/usr/bin/env python3
"""Writes dictionaries and the S-57 enumeration block from the stored layout with struct and csv
alone, independently of the C++ record writer, so that the tests can compare bytes; reads the layer
records of a chart the same way.

  records_py.py dict OUT LANGUAGE TEXT...   a dictionary of the texts ("\\0" stands for a NUL byte)
  records_py.py enums GDAL_DIR DICT ENUMS   the enumerated S-57 attributes of gdal-data: their texts
                                             as a dictionary, their value tables as an enum block
  records_py.py layers CHART                 the layer records of the chart's information chain, one
                                             line each: "layer NUMBER ID NAME type T zorder Z", then
                                             for a coverage map "stored S map BYTES depth D nodes N"
                                             and its full cells as X,Y@LEVEL in pre-order
"""
import csv
import os
import struct
import sys
import zlib


def dictionary(language, entries, flags=0, uuid_seed=0x30):
    header = bytes((uuid_seed + i) & 0xFF for i in range(16)) + struct.pack("<iHHQ", len(entries), flags, language, 0)
    table, at = [0], 0
    for e in entries:
        at += len(e)
        table.append(at)
    return header + struct.pack("<%di" % len(table), *table) + b"".join(entries)


def enumerations(folder):
    attributes = {}
    with open(folder + "/s57attributes.csv", newline="", encoding="latin-1") as f:
        for row in csv.DictReader(f):
            if row["Attributetype"] == "E":
                attributes[int(row["Code"])] = (row["Acronym"], row["Attribute"], [])
    with open(folder + "/s57expectedinput.csv", newline="", encoding="latin-1") as f:
        # One meaning has its quotes escaped with backslashes.
        for row in csv.DictReader(f, escapechar="\\"):
            code = int(row["Code"])
            if code in attributes:
                attributes[code][2].append((int(row["ID"]), row["Meaning"]))
    return [attributes[c] for c in sorted(attributes) if attributes[c][2]]


def enum_block(folder):
    texts = []

    def add(text):
        data = text.encode("utf-8")
        if data not in texts:
            texts.append(data)
        return texts.index(data)

    tables = []
    for acronym, name, values in enumerations(folder):
        table = [add(acronym), add(name), [0xFFFFFFFF] * (max(v for v, _ in values) + 1)]
        for value, meaning in values:
            table[2][value] = add(meaning)
        tables.append(table)
    out = struct.pack("<iii", 12, 16, len(tables))
    at = 12 + 16 * len(tables)
    for name, description, values in tables:
        out += struct.pack("<IIii", name, description, len(values), at)
        at += 4 * len(values)
    for _, _, values in tables:
        out += struct.pack("<%dI" % len(values), *values)
    return dictionary(1, texts), out


class Chart:
    """A chart's logical address space over its segment files."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            head = f.read(272)
        if head[:8] != b"trassoV\0":
            sys.exit("not a chart")
        self.segment = struct.unpack_from("<q", head, 24)[0]
        self.header = head.ljust(272, b"\0")

    def read(self, offset, size):
        out = b""
        while size > 0:
            index, at = divmod(offset, self.segment)
            name = self.path
            if index:
                key = "k%02x" % index if index < 256 else "kx%x" % (index - 256)
                name = os.path.splitext(self.path)[0] + "." + key
            with open(name, "rb") as f:
                f.seek(at)
                part = f.read(min(size, self.segment - at))
            if not part:
                sys.exit("short read at %d" % offset)
            out += part
            offset += len(part)
            size -= len(part)
        return out

    def chain(self, field):
        """(id, payload) of every block of the chain whose first offset the header field holds."""
        offset = struct.unpack_from("<q", self.header, field)[0]
        seen = set()
        while offset > 0 and offset not in seen:
            seen.add(offset)
            block_id, flags, _, size = struct.unpack("<HBBi", self.read(offset, 8))
            at, following = offset + 8, 0
            if not flags & 4:
                following = struct.unpack("<q", self.read(at, 8))[0]
                at += 8
            if flags & 32:
                at += 16
            payload = self.read(at, size)
            if flags & 1:
                payload = zlib.decompress(payload[4:])
            yield block_id, payload
            offset = following


def dictionary_entries(data):
    count = struct.unpack_from("<i", data, 16)[0]
    table = struct.unpack_from("<%di" % (count + 1), data, 32)
    text = 32 + 4 * (count + 1)
    return [data[text + table[i]:text + table[i + 1]].split(b"\0")[0].decode("utf-8") for i in range(count)]


def coverage_map(data, at):
    """Depth, node count, full cells and the position after the map's last node."""
    depth = struct.unpack_from("<i", data, at + 8)[0]
    at += 12
    nodes, full = 0, []

    def node(at, x, y, level):
        nonlocal nodes
        nodes += 1
        bits = data[at] if at < len(data) else 0
        at += 1
        if bits & 15 == 0:
            full.append("%d,%d@%d" % (x, y, level))
        for child in range(4):
            if bits & (1 << child):
                at = node(at, 2 * x + (child & 1), 2 * y + (child >> 1), level + 1)
        return at

    if at < len(data):
        at = node(at, 0, 0, 0)
    return depth, nodes, full, at


def layers(path):
    chart = Chart(path)
    blocks = list(chart.chain(120))
    dictionaries = [d for i, d in blocks if i == 1028]
    chosen = next((d for d in dictionaries if struct.unpack_from("<H", d, 22)[0] == 0xFFFF), dictionaries[0])
    texts = dictionary_entries(chosen)

    def text(index):
        return texts[index] if index < len(texts) else ""

    records = next(d for i, d in blocks if i == 1027)
    at, number = 0, 0
    while at < len(records):
        size = struct.unpack_from("<H", records, at)[0]
        header = records[at:at + min(size, 60)].ljust(60, b"\0")
        at += size
        number += 1
        (layer_type, _, _, _, id_index, _, name_index, _, zorder,
         coverage) = struct.unpack_from("<2xBBI16sIIIIfi", header)
        line = "layer %d %s %s type %d zorder %g" % (number, text(id_index), text(name_index), layer_type, zorder)
        if coverage > 0:
            depth, nodes, full, end = coverage_map(records, at)
            line += " stored %d map %d depth %d nodes %d %s" % (coverage, end - at, depth, nodes, " ".join(full))
            at = end
        print(line)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "dict":
        entries = [t.encode("utf-8").replace(b"\\0", b"\0") for t in sys.argv[4:]]
        open(sys.argv[2], "wb").write(dictionary(int(sys.argv[3]), entries))
    elif len(sys.argv) == 5 and sys.argv[1] == "enums":
        texts, block = enum_block(sys.argv[2])
        open(sys.argv[3], "wb").write(texts)
        open(sys.argv[4], "wb").write(block)
    elif len(sys.argv) == 3 and sys.argv[1] == "layers":
        layers(sys.argv[2])
    else:
        sys.exit(__doc__)
