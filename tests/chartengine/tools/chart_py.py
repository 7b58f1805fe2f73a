#!/usr/bin/env python3
"""Writes two charts from the stored layout with struct and zlib alone, independently of the C++
writer, and inflates qCompress payloads, so that the tests can compare bytes.

  chart_py.py write DIR      writes DIR/forms.jub and DIR/segments.jub with its segment files
  chart_py.py inflate IN OUT checks IN's 4-byte big-endian length, inflates the rest into OUT
"""
import struct
import sys
import zlib

COMPRESSED, COMPACT, UUID = 1, 4, 32
BASEMAP_2010 = bytes([0xC9, 0x28, 0x50, 0xE4, 0x9D, 0x7C, 0xBF, 0x43,
                      0xBF, 0x32, 0x5A, 0xC4, 0x13, 0x74, 0xC1, 0x92])
CHAIN_FIELDS = {"Feature": 104, "Dictionary": 112, "TidesAndCurrents": 216}


def pattern(n, seed):
    return bytes((seed + i * 7) & 0xFF for i in range(n))


def block(block_id, flags, data, at=None):
    return {"id": block_id, "flags": flags, "data": data, "at": at}


def stored_payload(b):
    if b["flags"] & COMPRESSED:
        return struct.pack(">I", len(b["data"])) + zlib.compress(b["data"], 6)
    return b["data"]


def header_size(flags):
    return 8 + (0 if flags & COMPACT else 8) + (16 if flags & UUID else 0)


def write_chart(path, segment_size, header, chains):
    # Lay the blocks out in order, each wholly inside one segment.
    blocks = [b for _, chain in chains for b in chain]
    pos = header["size"]
    for b in blocks:
        b["stored"] = stored_payload(b)
        size = header_size(b["flags"]) + len(b["stored"])
        if b["at"] is not None:
            pos = b["at"]
        if pos // segment_size != (pos + size - 1) // segment_size:
            pos = (pos // segment_size + 1) * segment_size
        b["offset"] = pos
        pos += size
    end = max(pos, header["size"])
    count = (end + segment_size - 1) // segment_size
    image = bytearray(end)

    h = bytearray(272)
    struct.pack_into("<8sqqqq16sqq", h, 0, b"trassoV\0", header["size"], 16, segment_size, count,
                     header["uuid"], header["version"], header["minimum"])
    struct.pack_into("<4i", h, 128, *header["software"])
    # Build number index, engineering revision index, part number text index (none), build number.
    struct.pack_into("<IIII", h, 144, 0, 0, 0xFFFFFFFF, 0)
    struct.pack_into("<II", h, 160, header["part"][1], header["part"][0])
    struct.pack_into("<IIqqII", h, 240, header["family"], 0, header["created"], header["modified"], 0, 1)
    for name, chain in chains:
        struct.pack_into("<q", h, CHAIN_FIELDS[name], chain[0]["offset"])
    image[0:header["size"]] = h[:header["size"]]

    for chain in (c for _, c in chains):
        for i, b in enumerate(chain):
            nxt = chain[i + 1]["offset"] if i + 1 < len(chain) else 0
            raw = struct.pack("<HBBi", b["id"], b["flags"], 0, len(b["stored"]))
            if not b["flags"] & COMPACT:
                raw += struct.pack("<q", nxt)
            if b["flags"] & UUID:
                raw += bytes(range(0x10, 0x20))
            raw += b["stored"]
            image[b["offset"]:b["offset"] + len(raw)] = raw

    for i in range(count):
        name = path
        if i:
            key = "k%02x" % i if i < 256 else "kx%x" % (i - 256)
            name = path[:path.rfind(".") + 1] + key if "." in path else path + "." + key
        with open(name, "wb") as f:
            f.write(image[i * segment_size:(i + 1) * segment_size])


def write(folder):
    write_chart(folder + "/forms.jub", 1 << 30,
                {"size": 272, "uuid": BASEMAP_2010, "version": 12, "minimum": 5, "software": (2, 5, 77, 1),
                 "part": (42, 7), "family": 0x20003, "created": 1262304000000, "modified": 1262304000001},
                [("Dictionary", [block(2048, 0, pattern(40, 1)), block(3, UUID, pattern(30, 2)),
                                 block(3, COMPRESSED, pattern(1000, 3)), block(3, COMPACT | UUID, pattern(20, 4))]),
                 ("TidesAndCurrents", [block(2304, COMPRESSED | UUID, pattern(5000, 5)), block(2305, 0, pattern(10, 6)),
                                       block(2307, COMPACT, pattern(7, 7))])])
    write_chart(folder + "/segments.jub", 512,
                {"size": 200, "uuid": bytes(16), "version": 5, "minimum": 12, "software": (0, 0, 0, 0),
                 "part": (0, 0), "family": 0, "created": 0, "modified": 0},
                [("Feature", [block(512 + i, 0, pattern(300, i)) for i in range(4)] +
                  [block(530, COMPRESSED, pattern(3000, 9), at=256 * 512 + 40),
                   block(531, UUID, pattern(100, 10), at=287 * 512)])])


def inflate(source, target):
    data = open(source, "rb").read()
    (length,) = struct.unpack(">I", data[:4])
    out = zlib.decompress(data[4:])
    if len(out) != length:
        sys.exit("stated length %d, inflated %d" % (length, len(out)))
    open(target, "wb").write(out)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "inflate":
        inflate(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
