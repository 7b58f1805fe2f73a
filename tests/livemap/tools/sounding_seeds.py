#!/usr/bin/env python3
"""Writes the seed inputs of the sounding_logs fuzz target (see tests/fuzz/sounding_logs_fuzz.cpp).

    tests/livemap/tools/sounding_seeds.py tests/fuzz/corpus/sounding_logs
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qzlogs import check_word  # noqa: E402

NAMES = ["index.qzi", "actvelog.qzu", "24010100.qzu", "24010101.qzu", "24010102.QZU", "x.qzu",
         "2401010A.qzu", "active~1.qzu"]
LAT, LON = 57.8, 11.6


def log(samples, version=11, fields=7, closed=1, start=1700000000, bad_check=False):
    lats = [s[0] for s in samples]
    lons = [s[1] for s in samples]
    bounds = (max(lats), min(lats), max(lons), min(lons)) if closed else (0.0, 0.0, 0.0, 0.0)
    check = check_word(start, *bounds) if closed else 0
    if bad_check:
        check ^= 1
    out = struct.pack("<IIIIddddII", version, start, 10, closed, *bounds, check, len(samples) if closed else 0)
    if version == 11:
        out += struct.pack("<BBBBf", 0, 0, 0, fields, 1.0)
    for lat, lon, dpt, hard, weed in samples:
        out += struct.pack("<ddf", lat, lon, dpt)
        if version == 11:
            for bit, value in ((0, None), (1, hard), (2, weed)):
                if fields & (1 << bit):
                    out += struct.pack("<I", 1234) if value is None else struct.pack("<f", value)
            out += b"\0" * 4 * bin(fields & 0xF8).count("1")
    return out


def index(entries):
    out = struct.pack("<i", len(entries))
    for _, b in entries:
        out += struct.pack("<dddd", *b)
    for name, _ in entries:
        out += name.encode()[:8].ljust(8, b"\0")
    return out


def track(n, lat=LAT, lon=LON, step=1e-5, dpt=5.0):
    return [(lat + i * step, lon + i * step / 2, dpt + i * 0.1, 1.5, 0.25) for i in range(n)]


def entry(name, content):
    return bytes([NAMES.index(name)]) + struct.pack("<H", len(content)) + content


def main(folder):
    os.makedirs(folder, exist_ok=True)
    t = track(12)
    seeds = {
        "logs_and_index": bytes([0x00, 20, 0]) + entry("24010100.qzu", log(t))
        + entry("index.qzi", index([("24010100", (LAT, LAT + 1.1e-4, LON, LON + 5.5e-5))]))
        + entry("actvelog.qzu", log(track(5, LAT + 1e-4), closed=0)),
        "versions_and_fields": bytes([0x11, 60, 1]) + entry("24010101.qzu", log(t, version=10))
        + entry("24010102.QZU", log(t, fields=5)) + entry("x.qzu", log(t, fields=0xFF))
        + entry("2401010A.qzu", log(t, bad_check=True)),
        "shallow_and_shared": bytes([0x21, 255, 2]) + entry("24010100.qzu", log(track(20, dpt=0.05)))
        + entry("index.qzi", struct.pack("<i", 5001)) + entry("active~1.qzu", log(t)),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
