#!/usr/bin/env python3
"""Writes dictionaries and the S-57 enumeration block from the stored layout with struct and csv
alone, independently of the C++ record writer, so that the tests can compare bytes.

  records_py.py dict OUT LANGUAGE TEXT...   a dictionary of the texts ("\\0" stands for a NUL byte)
  records_py.py enums GDAL_DIR DICT ENUMS   the enumerated S-57 attributes of gdal-data: their texts
                                             as a dictionary, their value tables as an enum block
"""
import csv
import struct
import sys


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


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "dict":
        entries = [t.encode("utf-8").replace(b"\\0", b"\0") for t in sys.argv[4:]]
        open(sys.argv[2], "wb").write(dictionary(int(sys.argv[3]), entries))
    elif len(sys.argv) == 5 and sys.argv[1] == "enums":
        texts, block = enum_block(sys.argv[2])
        open(sys.argv[3], "wb").write(texts)
        open(sys.argv[4], "wb").write(block)
    else:
        sys.exit(__doc__)
