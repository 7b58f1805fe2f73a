#!/usr/bin/env python3
"""Decodes 3D bathymetry datasets on its own, as the outside reference of the dataset library.

    dam_decode.py nodes FILE.DDS TILE [--tree T]   node records in pre-order, as terrain_dump nodes
    dam_decode.py check FILE.DDS HEIGHTS           every vertex of every tile against the heights
    dam_decode.py heights FILE.DDS TILE COUNT SEED  heights at random points of a tile

HEIGHTS holds float32 heights, tile by tile, row by row from the south (terrain_gen --heights).
A child without a record continues the surface by halving its hypotenuse, down to the grid.
heights prints "X Y LOW HIGH" per point: dataset coordinates and the heights (eighths) of the planes
through the finest triangles that hold the point (several on an edge).
"""
import os
import struct
import sys
import zlib

import numpy as np


def fix(v):
    """Eighths as single precision rounds them: x16, truncated, +1, halved."""
    f = np.float32(v)
    if f == 0:
        return 0
    t = int(np.float32(f * np.float32(16.0)))
    return (t + 1) >> 1


class Dataset:
    def __init__(self, path):
        self.dir = os.path.dirname(path)
        data = open(path, 'rb').read()
        self.data = data
        (self.originx, self.originy) = struct.unpack_from('<dd', data, 48)
        self.resolution = struct.unpack_from('<d', data, 80)[0]
        (self.count, _fa, _fb, across, down, diro, refo, supo) = struct.unpack_from('<iHHHHiii', data, 88)
        self.supers = across * down
        self.tiles = []
        for i in range(self.count):
            e = data[diro + 80 * i: diro + 80 * i + 80]
            name = e[:16].split(b'\0')[0].decode()
            x0, y0, x1, y1 = struct.unpack_from('<dddd', e, 24)
            step = struct.unpack_from('<d', e, 64)[0]
            self.tiles.append(dict(name=name, rect=(x0, y0, x1, y1), step=step))
        self.refs = [struct.unpack_from('<HHI', data, refo + 8 * i) for i in range(self.count)] if self.supers else []
        self.snames = []
        for s in range(self.supers):
            self.snames.append(data[supo + 64 * s + 40: supo + 64 * s + 48].split(b'\0')[0].decode())

    def tile_bytes(self, i):
        if self.supers:
            _r, s, off = self.refs[i]
            blob = open(os.path.join(self.dir, self.snames[s] + '.tdm'), 'rb').read()
            return blob[off:]
        return open(os.path.join(self.dir, self.tiles[i]['name'] + '.dam'), 'rb').read()


class Tile:
    def __init__(self, ds, i):
        b = ds.tile_bytes(i)
        self.b = b
        t = ds.tiles[i]
        x0, x1 = fix(t['rect'][0]), fix(t['rect'][2])
        self.grid, self.levels, self.normals = struct.unpack_from('<HBB', b, 104)
        self.corners = [struct.unpack_from('<iif', b, 56 + 12 * k) for k in range(4)]
        self.cnormals = struct.unpack_from('<4H', b, 108)
        self.n0, self.n1, table, self.bsize, self.bflags, _sc = struct.unpack_from('<HHIHBB', b, 116)
        aux = struct.unpack_from('<I', b, 132)[0]
        self.water = [0, 0, 0, 0]
        if aux:
            (n,) = struct.unpack_from('<I', b, aux)
            for k in range(n):
                typ, off, _len = struct.unpack_from('<III', b, aux + 4 + 12 * k)
                if typ == 1:
                    self.water = [v >> 1 for v in struct.unpack_from('<4i', b, off)]
        count = self.n0 + self.n1
        self.blocks = []
        if self.bflags & 1:
            (start,) = struct.unpack_from('<I', b, table)
            for k in range(count):
                self.blocks.append(b[start + k * self.bsize: start + (k + 1) * self.bsize])
        else:
            offs = struct.unpack_from('<%dI' % (count + 1), b, table)
            for k in range(count):
                raw = b[offs[k]:offs[k + 1]]
                self.blocks.append(zlib.decompress(raw) if self.bflags & 2 else raw)

    def roots(self):
        c = [(x, y, fix(z)) for (x, y, z) in self.corners]
        # tree 0 (A, B, D), tree 1 (C, D, B)
        return [((0, 1, 3), 0), ((2, 3, 1), self.n0)], c


FACES = []  # the finest triangles of the walks: vertices (grid units) and heights (eighths)


def walk(tile, tree, out, grid):
    order, first = tile.roots()[0][tree]
    c = tile.roots()[1]
    verts = [(c[k][0], c[k][1]) for k in order]
    zs = [c[k][2] for k in order]
    ws = [tile.water[k] for k in order]
    for (x, y), z in zip(verts, zs):
        put(grid, x, y, z)
    node(tile, tree, tile.blocks[first], 0, None, verts, zs, ws, 1, None, out, grid)


def put(grid, x, y, z):
    if grid is None:
        return
    old = grid.get((x, y))
    if old is not None and old != z:
        raise ValueError('vertex %d,%d: %d and %d' % (x, y, old, z))
    grid[(x, y)] = z


def children(level, verts, zs, ws, zmid, wmid):
    p0, p1, p2 = verts
    m = ((p1[0] + p2[0]) >> 1, (p1[1] + p2[1]) >> 1)
    a = ([m, p0, p1], [zmid, zs[0], zs[1]], [wmid, ws[0], ws[1]])
    b = ([m, p2, p0], [zmid, zs[2], zs[0]], [wmid, ws[2], ws[0]])
    return (a, b) if level % 2 == 0 else (b, a)


def implicit(level, verts, zs, grid):
    p0, p1, p2 = verts
    if (p1[0] + p2[0]) % 2 or (p1[1] + p2[1]) % 2 or p1 == p2:
        return
    z = (zs[1] + zs[2]) >> 1
    put(grid, (p1[0] + p2[0]) >> 1, (p1[1] + p2[1]) >> 1, z)
    for v, zz, _w in children(level, verts, zs, [0, 0, 0], z, 0):
        implicit(level + 1, v, zz, grid)


def node(tile, tree, blk, pos, perr, verts, zs, ws, level, parent_w, out, grid):
    if pos >= len(blk):
        return
    flags = blk[pos]
    pos += 1
    coarse = flags & 0x80
    wmid = ws[0] if parent_w is None else parent_w
    if flags & 0x60 == 0x60:
        (w,) = struct.unpack_from('<h', blk, pos)
        pos += 2
        wmid = w * 4 if coarse else w >> 1
        flags &= ~0x60
    if flags & 0x10:
        (d,) = struct.unpack_from('<b', blk, pos)
        pos += 1
    else:
        (d,) = struct.unpack_from('<h', blk, pos)
        pos += 2
    zmid = ((zs[1] + zs[2]) >> 1) + (d * 4 if coarse else d >> 1)
    if flags & 0x40 and perr is not None:
        err = perr
    else:
        if flags & 0x20:
            e = blk[pos]
            pos += 1
        else:
            (e,) = struct.unpack_from('<H', blk, pos)
            pos += 2
        err = e * 4 if coarse else e >> 1
    nmid = 0
    if tile.normals:
        (nmid,) = struct.unpack_from('<H', blk, pos)
        pos += 2
    p1, p2 = verts[1], verts[2]
    mx, my = (p1[0] + p2[0]) >> 1, (p1[1] + p2[1]) >> 1
    out.append('%d %d %d %d %d %d %d %d' % (tree, level, mx, my, zmid, err, wmid, nmid))
    put(grid, mx, my, zmid)

    def link(at):
        v = blk[at] | blk[at + 1] << 8 | blk[at + 2] << 16
        return tile.blocks[v >> 14], v & 0x3fff

    layout = flags & 15
    kids = [None, None]
    if layout == 1:
        kids[0] = (blk, pos)
    elif layout == 2:
        kids[1] = (blk, pos)
    elif layout == 3:
        (length,) = struct.unpack_from('<H', blk, pos)
        kids[0] = (blk, pos + 2)
        kids[1] = (blk, pos + 2 + length)
    elif layout == 5:
        kids[0] = link(pos)
    elif layout == 7:
        kids[0] = link(pos)
        kids[1] = (blk, pos + 3)
    elif layout == 10:
        kids[1] = link(pos)
    elif layout == 11:
        kids[1] = link(pos)
        kids[0] = (blk, pos + 3)
    elif layout == 15:
        kids[0] = link(pos)
        kids[1] = link(pos + 3)
    if level >= tile.levels:
        kids = [None, None]
    for k, (v, zz, ww) in enumerate(children(level, verts, zs, ws, zmid, wmid)):
        if kids[k] is None:
            FACES.append((v, zz))
            implicit(level + 1, v, zz, grid)
        else:
            node(tile, tree, kids[k][0], kids[k][1], err, v, zz, ww, level + 1, wmid, out, grid)


def main(argv):
    if len(argv) >= 4 and argv[1] == 'nodes':
        ds = Dataset(argv[2])
        tile = Tile(ds, int(argv[3]))
        trees = [int(argv[5])] if len(argv) == 6 and argv[4] == '--tree' else [0, 1]
        out = []
        for t in trees:
            walk(tile, t, out, None)
        print('\n'.join(out))
        return 0
    if len(argv) == 4 and argv[1] == 'check':
        ds = Dataset(argv[2])
        heights = np.fromfile(argv[3], dtype='<f4')
        at = 0
        bad = 0
        for i in range(ds.count):
            tile = Tile(ds, i)
            g = tile.grid
            hs = heights[at: at + g * g].reshape(g, g)
            at += g * g
            grid = {}
            for t in (0, 1):
                walk(tile, t, [], grid)
            for y in range(g):
                for x in range(g):
                    want = fix(hs[y, x])
                    got = grid.get((x, y))
                    if got != want:
                        bad += 1
                        if bad <= 10:
                            print('tile %d vertex %d,%d: %s, heights give %d' % (i, x, y, got, want))
        print('%d tiles, %d vertices differ' % (ds.count, bad))
        return 1 if bad else 0
    if len(argv) == 6 and argv[1] == 'heights':
        ds = Dataset(argv[2])
        i = int(argv[3])
        tile = Tile(ds, i)
        for t in (0, 1):
            walk(tile, t, [], None)
        g = tile.grid
        rect = ds.tiles[i]['rect']
        step = (rect[2] - rect[0]) / (g - 1)
        rng = np.random.default_rng(int(argv[5]))
        for _ in range(int(argv[4])):
            # Eighths of a grid unit: exact in the dataset's eighths for the generator's steps.
            qx, qy = rng.integers(0, 8 * (g - 1) + 1, size=2)
            px, py = qx / 8.0, qy / 8.0
            found = []
            for v, zz in FACES:
                a = np.array([[v[k][0], v[k][1], 1.0] for k in range(3)])
                if abs(np.linalg.det(a)) < 1e-9:
                    continue
                # Barycentric weights, all at least 0 inside (edges included).
                w = np.linalg.solve(a.T, np.array([px, py, 1.0]))
                if (w >= -1e-9).all():
                    found.append(float(np.dot(w, np.array(zz, dtype=float))))
            if found:
                print('%.6f %.6f %.4f %.4f' % (rect[0] + px * step, rect[1] + py * step, min(found), max(found)))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
