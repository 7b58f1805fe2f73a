#!/usr/bin/python3
"""Writes a tiled image file ("tpg") on its own, from a PPM, with Pillow's JPEG encoder.

usage: tpg_write.py IN.ppm OUT.tpg TILE [--builtin] [--key ID:SIZE:HEX]... [--tiles DIR]

Layout, little-endian 32-bit numbers: a 52-byte header (tag, tile size, two free fields, width,
height, tiles across and down, table offset, shared header offset and size, metadata offset), the
metadata section right behind the header ("0100", key count, 16-byte entries of id, element size,
value offset from the section and count, then the values), the shared header (unless built in),
the tile data, and the tile table last (six numbers a tile: left, top, width, height, data offset,
data size). Every tile is a baseline JPEG; the shared header is what precedes its frame header
(or the 10-byte built-in prefix). --tiles writes each tile's whole stream to DIR/C_R.jpg.
"""

import io
import struct
import sys

from PIL import Image

BUILT_IN = bytes([0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46])


def frame_start(stream):
    """Offset of the first SOF0 marker, walking the segments from the start."""
    at = 2
    while at + 4 <= len(stream) and stream[at] == 0xFF and stream[at + 1] != 0xC0:
        at += 2 + struct.unpack(">H", stream[at + 2:at + 4])[0]
    return at


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    src, out, tile = argv[1], argv[2], int(argv[3])
    builtin, keys, tiles_dir = False, [], None
    rest = argv[4:]
    while rest:
        a = rest.pop(0)
        if a == "--builtin":
            builtin = True
        elif a == "--key":
            ident, size, value = rest.pop(0).split(":")
            value = bytes.fromhex(value)
            keys.append((int(ident), int(size), len(value) // int(size), value))
        elif a == "--tiles":
            tiles_dir = rest.pop(0)
        else:
            sys.exit(__doc__)
    picture = Image.open(src).convert("RGB")
    width, height = picture.size
    across, down = (width + tile - 1) // tile, (height + tile - 1) // tile
    streams = []
    for r in range(down):
        for c in range(across):
            box = (c * tile, r * tile, min(width, (c + 1) * tile), min(height, (r + 1) * tile))
            buf = io.BytesIO()
            picture.crop(box).save(buf, "JPEG", quality=85, subsampling=0)
            streams.append((box, buf.getvalue()))
            if tiles_dir:
                with open("%s/%d_%d.jpg" % (tiles_dir, c, r), "wb") as f:
                    f.write(buf.getvalue())
    if builtin:
        shared = BUILT_IN
    else:
        shared = streams[0][1][:frame_start(streams[0][1])]
    for _, s in streams:
        assert s.startswith(shared), "tiles do not share their header"

    section = b""
    if keys:
        values = b""
        offset = 8 + 16 * len(keys)
        directory = b""
        for ident, size, count, value in keys:
            directory += struct.pack("<4I", ident, size, offset + len(values), count)
            values += value
        section = b"0100" + struct.pack("<I", len(keys)) + directory + values
    metadata_at = 52 if section else 0
    shared_at = 0 if builtin else 52 + len(section)
    data_at = 52 + len(section) + (0 if builtin else len(shared))
    data, table = b"", b""
    for (left, top, right, bottom), s in streams:
        body = s[len(shared):]
        table += struct.pack("<6I", left, top, right - left, bottom - top, data_at + len(data), len(body))
        data += body
    table_at = data_at + len(data)
    header = b"TPG100b2" + struct.pack("<11I", tile, 85, 0, width, height, across, down, table_at, shared_at,
                                       len(shared), metadata_at)
    with open(out, "wb") as f:
        f.write(header + section + (b"" if builtin else shared) + data + table)


if __name__ == "__main__":
    main(sys.argv)
