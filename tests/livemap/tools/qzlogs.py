#!/usr/bin/env python3
"""Lists the sounding logs and the log index of a live-map save folder, field by field.

An independent reader of the log format (written from its tables, not from the unit's code):

    qzlogs.py FOLDER [--samples]

Each log file (a name of 5 to 128 characters ending in "qzu" in any case, other than
"active~1.qzu"; the active log "actvelog.qzu" is listed too) gives one line with its header, its
sub-header (version 11), its whole samples and whether the check word matches; with --samples one
line per sample follows. "index.qzi" gives its count and one line per entry. The output is the
same as `livemap list`, so that the two can be compared.
"""
import os
import stat
import struct
import sys

HEADER = struct.Struct("<IIIIddddII")  # 56 bytes
# Multipliers of the check word: latitude maximum, latitude minimum, longitude maximum, minimum.
MULTIPLIERS = (11863279.0, 10000019.0, 12345701.0, 9765629.0)


def term(bound, multiplier):
    t = abs(bound) * multiplier
    if not t < 4294967296.0:
        return 0xFFFFFFFF
    return int(t)


def check_word(start, lat_max, lat_min, lon_max, lon_min):
    s = start
    for b, m in zip((lat_max, lat_min, lon_max, lon_min), MULTIPLIERS):
        s += term(b, m)
    return s % (1 << 32)


def is_log_name(name):
    if not 5 <= len(name) <= 128:
        return False
    if name[-3:].lower() != b"qzu":
        return False
    return name not in (b"actvelog.qzu", b"active~1.qzu")


def fmt(x):
    return "%.9f" % x


def list_file(folder, name, samples):
    path = os.path.join(folder, name)
    shown = name.decode("latin-1")
    try:
        if not stat.S_ISREG(os.stat(path).st_mode):
            print("%s notfile" % shown)
            return
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        print("%s unreadable" % shown)
        return
    line = "%s size=%d" % (shown, len(data))
    if len(data) < HEADER.size:
        print(line + " short")
        return
    version, start, word2, closed, lat_max, lat_min, lon_max, lon_min, check, count = HEADER.unpack_from(data)
    computed = check_word(start, lat_max, lat_min, lon_max, lon_min)
    line += (" version=%d start=%d word2=%d closed=%d latmax=%s latmin=%s lonmax=%s lonmin=%s check=%d"
             " computed=%d count=%d" % (version, start, word2, closed, fmt(lat_max), fmt(lat_min),
                                         fmt(lon_max), fmt(lon_min), check, computed, count))
    if version not in (10, 11):
        print(line + " unknown")
        return
    if version == 11:
        if len(data) < 64:
            print(line + " nosub")
            return
        water, temp1, temp2, fields, gain = struct.unpack_from("<BBBBf", data, 56)
        line += " water=%d temp1=%d temp2=%d fields=%d gain=%.6f" % (water, temp1, temp2, fields, gain)
        first = 64
        size = (5 + bin(fields).count("1")) * 4
    else:
        first = 56
        size = 20
    whole, extra = divmod(len(data) - first, size)
    readable = closed != 0 and check == computed
    print(line + " samples=%d extra=%d %s" % (whole, extra, "ok" if readable else "rejected"))
    if not samples:
        return
    for i in range(whole):
        at = first + i * size
        lat, lon, depth = struct.unpack_from("<ddf", data, at)
        words = struct.unpack_from("<%dI" % ((size - 20) // 4), data, at + 20)
        print("  %d %s %s %.3f%s" % (i, fmt(lat), fmt(lon), depth, "".join(" %08X" % w for w in words)))


def list_index(folder):
    path = os.path.join(folder, b"index.qzi")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return
    line = "index.qzi size=%d" % len(data)
    n = struct.unpack_from("<i", data)[0] if len(data) >= 4 else -1
    if n < 0 or n > 5000 or len(data) < 4 + 40 * n:
        print(line + " unreadable")
        return
    print(line + " count=%d" % n)
    for i in range(n):
        lat_min, lat_max, lon_min, lon_max = struct.unpack_from("<dddd", data, 4 + 32 * i)
        key_bytes = data[4 + 32 * n + 8 * i:4 + 32 * n + 8 * i + 8]
        key = struct.unpack("<Q", key_bytes)[0]
        name = key_bytes.split(b"\0")[0]
        name = "".join("?" if b < 32 or b > 126 else chr(b) for b in name)
        print("  %d key=%016x name=%s latmin=%s latmax=%s lonmin=%s lonmax=%s"
              % (i, key, name, fmt(lat_min), fmt(lat_max), fmt(lon_min), fmt(lon_max)))


def main(argv):
    args = [a for a in argv[1:] if a != "--samples"]
    if len(args) != 1:
        sys.stderr.write("usage: qzlogs.py FOLDER [--samples]\n")
        return 1
    folder = os.fsencode(args[0])
    for name in sorted(os.listdir(folder)):
        if is_log_name(name) or name == b"actvelog.qzu":
            list_file(folder, name, "--samples" in argv)
    list_index(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
