#!/usr/bin/python3
"""Decodes 3D bathymetry datasets on its own, as the outside reference of the dataset library.

    dam_decode.py nodes FILE.DDS TILE [--tree T]   node records in pre-order, as terrain_dump nodes
    dam_decode.py check FILE.DDS HEIGHTS           every vertex of every tile against the heights
    dam_decode.py heights FILE.DDS TILE COUNT SEED  heights at random points of a tile
    dam_decode.py mesh FILE.DDS TILE OBJ [HEIGHTS]  checks a mesh of a tile (terrain_dump mesh)
    dam_decode.py frustum FILE.DDS X,Y,Z DX,DY,DZ H,V  tiles a camera sees well inside, well outside

HEIGHTS holds float32 heights, tile by tile, row by row from the south (terrain_gen --heights).
A child without a record continues the surface by halving its hypotenuse, down to the grid.
heights prints "X Y LOW HIGH" per point: dataset coordinates and the heights (eighths) of the planes
through the finest triangles that hold the point (several on an edge).
mesh checks that the triangles of the OBJ run counter-clockwise over grid points of the tile and
cover its square exactly once (their areas sum to the square's, and a point inside each quarter of
every cell lies in exactly one); with HEIGHTS (a mesh at exaggeration 1) every vertex carries the
generator's height rounded to eighths. It prints "N triangles" and exits 1 on a fault.
frustum works in floats with the exact angles: "inside T..." lists the tiles whose box lies inside
all four side planes, "outside T..." those wholly beyond one, both by a margin that covers the
library's fixed-point planes (a fifth of the distance) and its bounding sphere; the boxes' heights
are exaggerated 8 times, as the library's camera does by default.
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
            z0, z1 = struct.unpack_from('<ff', e, 56)
            step = struct.unpack_from('<d', e, 64)[0]
            self.tiles.append(dict(name=name, rect=(x0, y0, x1, y1), z=(z0, z1), step=step))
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


def read_obj(path):
    verts, faces = [], []
    for line in open(path):
        parts = line.split()
        if not parts:
            continue
        if parts[0] == 'v':
            verts.append([float(v) for v in parts[1:4]])
        elif parts[0] == 'f':
            faces.append([int(p.split('/')[0]) - 1 for p in parts[1:4]])
    return np.array(verts, dtype=float).reshape(-1, 3), np.array(faces, dtype=int).reshape(-1, 3)


def check_mesh(ds, i, obj, heights_path):
    verts, faces = read_obj(obj)
    rect = ds.tiles[i]['rect']
    g = Tile(ds, i).grid
    step = (rect[2] - rect[0]) / (g - 1)
    gx = (verts[:, 0] - rect[0]) / step
    gy = (verts[:, 1] - rect[1]) / step
    faults = []
    if len(faces) == 0:
        faults.append('no triangles')
    grid = np.stack([np.rint(gx), np.rint(gy)], axis=1)
    off = np.abs(grid - np.stack([gx, gy], axis=1)).max() if len(verts) else 0
    if off > 1e-3 or (grid < 0).any() or (grid > g - 1).any():
        faults.append('a vertex off the grid (%g)' % off)
    t = grid[faces]  # triangles x corners x (x, y)
    e1 = t[:, 1] - t[:, 0]
    e2 = t[:, 2] - t[:, 0]
    area = 0.5 * (e1[:, 0] * e2[:, 1] - e1[:, 1] * e2[:, 0])
    if (area <= 0).any():
        faults.append('%d triangles not counter-clockwise' % int((area <= 0).sum()))
    if abs(area.sum() - (g - 1) ** 2) > 1e-6:
        faults.append('areas sum to %g, not %d' % (area.sum(), (g - 1) ** 2))
    # Quarter points of the cells lie on no line of the bintree (x, y, x + y and x - y whole).
    quarters = np.array([[0.25, 0.5], [0.75, 0.5], [0.5, 0.25], [0.5, 0.75]])
    cells = np.stack(np.meshgrid(np.arange(g - 1), np.arange(g - 1), indexing='xy'), axis=-1).astype(float)
    points = cells[:, :, None, :] + quarters[None, None, :, :]  # [y, x, k, (x, y)]
    hits = np.zeros(points.shape[:3], dtype=int)
    for tri in t:
        x0, y0 = tri.min(axis=0).astype(int)
        x1, y1 = tri.max(axis=0).astype(int)
        p = points[y0:y1, x0:x1]
        inside = np.ones(p.shape[:3], dtype=bool)
        for k in range(3):
            a, b = tri[k], tri[(k + 1) % 3]
            inside &= (b[0] - a[0]) * (p[..., 1] - a[1]) - (b[1] - a[1]) * (p[..., 0] - a[0]) > 0
        hits[y0:y1, x0:x1] += inside
    if (hits != 1).any():
        faults.append('%d points not covered once' % int((hits != 1).sum()))
    if heights_path:
        hs = np.fromfile(heights_path, dtype='<f4')[i * g * g:(i + 1) * g * g]
        bad = 0
        for (x, y), z in zip(grid.astype(int), verts[:, 2]):
            if z * 8 != fix(hs[y * g + x]):
                bad += 1
        if bad:
            faults.append('%d vertices off the heights' % bad)
    for f in faults:
        print(f)
    print('%d triangles' % len(faces))
    return 1 if faults else 0


def frustum(ds, cam, d, fov):
    cam = np.array(cam, dtype=float)
    d = np.array(d, dtype=float)
    d /= np.linalg.norm(d)
    if d[0] == 0 and d[1] == 0:
        r = np.array([-1.0, 0, 0])
    else:
        r = np.array([d[1], -d[0], 0])
        r /= np.linalg.norm(r)
    u = np.cross(r, d)
    h, v = np.radians(fov[0]) / 2, np.radians(fov[1]) / 2
    planes = [-np.sin(h) * d - np.cos(h) * r, -np.sin(h) * d + np.cos(h) * r,
              -np.sin(v) * d + np.cos(v) * u, -np.sin(v) * d - np.cos(v) * u]
    inside, outside = [], []
    for i in range(ds.count):
        x0, y0, x1, y1 = ds.tiles[i]['rect']
        z0, z1 = (8 * z for z in ds.tiles[i]['z'])
        corners = np.array([[x, y, z] for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)])
        centre = np.array([(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2])
        hx, hz = (x1 - x0) / 2, (z1 - z0) / 2
        sphere = 1.5 * (hx + hz * hz / (2 * hx))
        delta = corners - cam
        margin = 0.2 * np.linalg.norm(delta, axis=1)
        if all((delta @ n + margin < 0).all() for n in planes):
            inside.append(i)
        dc = centre - cam
        if any(dc @ n - sphere > 0.2 * np.linalg.norm(dc) for n in planes):
            outside.append(i)
    return inside, outside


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
    if len(argv) in (5, 6) and argv[1] == 'mesh':
        ds = Dataset(argv[2])
        return check_mesh(ds, int(argv[3]), argv[4], argv[5] if len(argv) == 6 else None)
    if len(argv) == 6 and argv[1] == 'frustum':
        ds = Dataset(argv[2])
        numbers = [[float(v) for v in a.split(',')] for a in argv[3:6]]
        inside, outside = frustum(ds, *numbers)
        print('inside ' + ' '.join(map(str, inside)))
        print('outside ' + ' '.join(map(str, outside)))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
