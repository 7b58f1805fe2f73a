#!/usr/bin/python3
"""Checks tools/vkit_dump against what tools/vkit_gen says it wrote, and the maps' extents against
PROJ's Mercator of the international ellipsoid (python3-pyproj):

    vkit_check.py --gen tools/vkit_gen --dump build/tools/vkit_dump --dir SCRATCH [--small]

Writes a database, dumps it with the first language and with the second (16-bit) one, and compares
maps, layer counts, the layers of the first views, every feature with its position, window pixels,
value, attributes, outline segments and relations, and the sample texts. Exit status 0 when all
agree; otherwise the differences are printed.
"""

import argparse
import json
import os
import re
import subprocess
import sys

# The kit's Mercator northings come from a spherical shortcut of the ellipsoid's; within 80 degrees of
# the equator it stays within 22.1 m of the ellipsoidal projection.
SHORTCUT_TOLERANCE_M = 25.0
CIRCLE = 40076600
BUFFER_FULL, SEGMENT_ENDED, SUCCESS = 0x10008103, 0x10008112, 0x80000000

problems = []


def expect(ok, what):
    if not ok:
        problems.append(what)
    return ok


def escaped(raw):
    return '"' + "".join(chr(c) if 0x20 <= c < 0x7F and c not in (0x22, 0x5C) else "\\x%02x" % c
                         for c in raw) + '"'


def parse(text):
    """The dump as maps of layers of features, with the lines that belong to each."""
    maps, texts = [], {}
    feature = layer = None
    for line in text.split("\n"):
        words = line.split()
        if line.startswith("map "):
            m = {"header": words, "layers": []}
            maps.append(m)
        elif line.startswith("  corners "):
            maps[-1]["corners"] = [float(v) for v in words[1:5]]
        elif line.startswith("  layers "):
            maps[-1]["count"] = {"layers": int(words[1]), "depths": [int(v) for v in words[3:7]]}
        elif line.startswith("  layer "):
            layer = {"code": int(words[3]), "unit": int(words[-3]), "depth": int(words[-1]), "features": []}
            maps[-1]["layers"].append(layer)
        elif line.startswith("    feature "):
            feature = {"words": words, "attributes": [], "vectors": [], "relations": None}
            layer["features"].append(feature)
        elif line.startswith("      attribute "):
            feature["attributes"].append(line[len("      attribute "):])
        elif line.startswith("      vector "):
            status = int(words[1], 16)
            hidden = len(words) > 2 and words[2] == "hidden"
            points = [tuple(int(v) for v in p.split(",")) for p in words[3 if hidden else 2:]]
            feature["vectors"].append((status, hidden, points))
        elif line.startswith("      relation"):
            feature["relations"] = [[int(v) for v in p.split(":")] for p in words[1:]]
        elif line.startswith("text "):
            texts[int(words[1])] = line.split(" ", 2)[2]
    return maps, texts


def rounded_div(n, d, v):
    n += d // 2 if v >= 0 else -(d // 2)
    q = abs(n) // abs(d)
    return q if (n >= 0) == (d > 0) else -q


def all_around(x):
    return x if x >= 0 else CIRCLE + x


def window(mmap, x, y):
    """Window pixels of a position in a view at zoom exponent 14 from the map's lower-left corner."""
    left, bottom, right, top = mmap["extent"]
    rx, ry = mmap["resolution"][0] << 14, mmap["resolution"][1] << 14
    width, dx = right - left, x - left
    if width < 0:
        width, dx = all_around(right) - all_around(left), all_around(x) - all_around(left)
    return rounded_div(dx * rx, width, dx) >> 14, rounded_div(ry * (y - bottom), top - bottom, y - bottom) >> 14


def text_value(texts, language, tid):
    own = texts[language].get(str(tid))
    if own is not None:
        return escaped(own.encode("utf-16-le" if language == "DE" else "latin-1"))
    first = texts["EN"].get(str(tid))
    return "-" if first is None else escaped(first.encode("latin-1"))


def check_attributes(where, want, got, texts, language):
    expect(len(want) == len(got), f"{where}: attributes {got} for {want}")
    for w, g in zip(want, got):
        name, _, value = g.partition(" ")
        expect(name == w["name"], f"{where}: attribute {name} for {w['name']}")
        if "value" in w:
            expect(value == w["value"], f"{where}: {name} is {value!r}, not {w['value']!r}")
        elif "prefix" in w:
            expect(value == w["prefix"] or value.startswith(w["prefix"] + " ("),
                   f"{where}: {name} is {value!r}, not {w['prefix']!r}")
        else:
            shown = "#%d %s%s" % (w["text_id"], text_value(texts, language, w["text_id"]), w["unit"])
            expect(value == shown, f"{where}: {name} is {value!r}, not {shown!r}")


def check_vectors(where, segments, buffers):
    """Buffers joined into segments: a full buffer goes on in the next, which repeats its last point."""
    joined, current = [], None
    for status, hidden, points in buffers:
        if current is None:
            current = {"points": list(points), "hidden": hidden, "status": status}
        else:
            expect(points[:1] == current["points"][-1:], f"{where}: a buffer does not repeat the last point")
            current["points"] += points[1:]
            expect(hidden == current["hidden"], f"{where}: hidden changes within a segment")
            current["status"] = status
        if status != BUFFER_FULL:
            joined.append(current)
            current = None
    expect(len(joined) == len(segments), f"{where}: {len(joined)} segments for {len(segments)}")
    for k, (s, j) in enumerate(zip(segments, joined)):
        expect([tuple(p) for p in s["points"]] == j["points"], f"{where}: segment {k} points {j['points']}")
        expect(s["hidden"] == j["hidden"], f"{where}: segment {k} hidden {j['hidden']}")
        following = segments[k + 1]["ring"] if k + 1 < len(segments) else True
        expect(j["status"] == (SUCCESS if following else SEGMENT_ENDED), f"{where}: segment {k} ends 0x{j['status']:X}")


def check_dump(manifest, dump, language):
    maps, texts = parse(dump)
    expect(len(maps) == len(manifest["maps"]), f"{len(maps)} maps")
    for i, (want, got) in enumerate(zip(manifest["maps"], maps)):
        h = got["header"]
        expect(int(h[3]) == want["code"], f"map {i}: code {h[3]}")
        expect([int(v) for v in h[7:11]] == want["extent"], f"map {i}: extent {h[7:11]}")
        expect([int(v) for v in h[12:14]] == [r << 14 for r in want["resolution"]], f"map {i}: resolution")
        expect(got.get("count") == want["count"], f"map {i}: count {got.get('count')}")
        expect(len(got["layers"]) == len(want["layers"]), f"map {i}: {len(got['layers'])} layers")
        for j, (wl, gl) in enumerate(zip(want["layers"], got["layers"])):
            where = f"map {i} layer {j}"
            expect((gl["code"], gl["unit"], gl["depth"]) == (wl["code"], wl["unit"], wl["depth"]),
                   f"{where}: {gl['code']} {gl['unit']} {gl['depth']}")
            expect(len(gl["features"]) == len(wl["features"]), f"{where}: {len(gl['features'])} features")
            for k, (wf, gf) in enumerate(zip(wl["features"], gl["features"])):
                fw = gf["words"]
                at = f"{where} feature {k}"
                expect(fw[1:4] == [str(wf["type"]), wf["object"], "zoom"] and fw[4] == "%d-%d" % tuple(wf["zoom"]),
                       f"{at}: {' '.join(fw)}")
                if "at" in wf:
                    x, y = wf["at"]
                    expect(fw[5:11] == ["at", str(x), str(y), "window", *map(str, window(want, x, y))],
                           f"{at}: position {' '.join(fw[5:11])}")
                if "value" in wf:
                    v = float(fw[fw.index("value") + 1])
                    expect(abs(v - wf["value"]) <= 1e-9 * max(1, abs(v)), f"{at}: value {v}")
                expect(("group" in fw) == wf.get("group", False), f"{at}: group flag")
                check_attributes(at, wf["attributes"], gf["attributes"], manifest["texts"], language)
                if "vectors" in wf:
                    check_vectors(at, wf["vectors"], gf["vectors"])
                if "relations" in wf:
                    expect(gf["relations"] == wf["relations"], f"{at}: relations")
    for tid in sorted(int(t) for t in manifest["texts"]["EN"]):
        expect(texts.get(tid) == text_value(manifest["texts"], language, tid), f"text {tid}: {texts.get(tid)}")
    return maps


def check_projection(manifest, maps):
    """The dump's corners in degrees, projected by PROJ, against the map extents in metres."""
    import pyproj

    merc = pyproj.Proj("+proj=merc +ellps=intl")
    for i, (want, got) in enumerate(zip(manifest["maps"], maps)):
        if not expect("corners" in got, f"map {i}: no corners"):
            continue
        lat0, lon0, lat1, lon1 = got["corners"]
        left, bottom, right, top = want["extent"]
        for (lon, lat), (x, y) in (((lon0, lat0), (left, bottom)), ((lon1, lat1), (right, top))):
            px, py = merc(lon, lat)
            expect(abs(px - x) <= SHORTCUT_TOLERANCE_M and abs(py - y) <= SHORTCUT_TOLERANCE_M,
                   f"map {i}: ({lat}, {lon}) projects to ({px:.1f}, {py:.1f}), the map says ({x}, {y})")
        expect(abs(lat0 - want["degrees"][0]) < 1e-5 and abs(lon0 - want["degrees"][1]) < 1e-5,
               f"map {i}: lower-left corner {lat0}, {lon0}")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--gen", required=True)
    p.add_argument("--dump", required=True)
    p.add_argument("--dir", required=True)
    p.add_argument("--small", action="store_true")
    a = p.parse_args()
    chart, manifest_path = os.path.join(a.dir, "CHECK.ZV1"), os.path.join(a.dir, "check.json")
    subprocess.run([sys.executable, a.gen, "--manifest", manifest_path, chart] + (["--small"] if a.small else []),
                   check=True)
    manifest = json.load(open(manifest_path, encoding="utf-8"))
    ids = [arg for t in sorted(int(t) for t in manifest["texts"]["EN"]) for arg in ("--text", str(t))]
    for language in ("EN", "DE"):
        out = subprocess.run([a.dump, "--language", language, *ids, chart], capture_output=True, text=True,
                             encoding="latin-1")
        if not expect(out.returncode == 0, f"vkit_dump exit {out.returncode}: {out.stderr}"):
            break
        expect(f"language {language} index " in out.stdout, f"language {language} not selected")
        maps = check_dump(manifest, out.stdout, language)
    index = re.search(r"language EN index 0x([0-9A-F]+) records (\d+)",
                      subprocess.run([a.dump, chart], capture_output=True, text=True, encoding="latin-1").stdout)
    expect(index is not None and index.groups() == (("10008128", "5000") if not a.small else ("80000000", "13")),
           f"the English index: {index.groups() if index else None}")
    check_projection(manifest, maps)
    for pr in problems[:40]:
        print(pr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
