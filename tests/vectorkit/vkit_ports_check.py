#!/usr/bin/env python3
"""Checks `tools/vkit_dump FILE ports` against what `tools/vkit_gen --ports` says it wrote, for a
card database (kind 3) and for one inside a chart database (kind 2):

    vkit_ports_check.py --gen tools/vkit_gen --dump build/tools/vkit_dump --dir SCRATCH

Compares every site's name, qualifier, position and main port, the external file names, the XF2
entities and the telephone numbers, and the German texts of the second language. Exit status 0 when
all agree; otherwise the differences are printed.
"""

import argparse
import json
import os
import re
import subprocess
import sys

problems = []


def expect(ok, what):
    if not ok:
        problems.append(what)


def unescape(text):
    return re.sub(r"\\x([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def parse(out):
    sites, site = {}, None
    for line in out.splitlines():
        m = re.match(r'site (\d+) qualifier (\d+) 0x80000000 name "(.*)" 0x80000000 at (-?\d+) (-?\d+)', line)
        if m:
            site = {"qualifier": int(m.group(2)), "name": unescape(m.group(3)), "x": int(m.group(4)),
                    "y": int(m.group(5)), "files": [], "xf2": [], "tel": None, "main": 0}
            mm = re.search(r" main (\d+)", line)
            if mm:
                site["main"] = int(mm.group(1))
            sites[int(m.group(1))] = site
            continue
        if not line.startswith(" ") or site is None:
            site = None if not line.startswith(" ") else site
            continue
        m = re.match(r' file "(.*)"$', line)
        if m:
            site["files"].append(unescape(m.group(1)))
        m = re.match(r' xf2 (\d+) (\d+) "(.*)"$', line)
        if m:
            site["xf2"].append([int(m.group(1)), int(m.group(2)), unescape(m.group(3))])
        m = re.match(r' tel "(.*)"$', line)
        if m:
            site["tel"] = unescape(m.group(1))
    return sites


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--gen", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--dir", required=True)
    a = parser.parse_args()
    for kind in (3, 2):
        db = os.path.join(a.dir, "PORTS%d.ZV1" % kind)
        manifest_file = os.path.join(a.dir, "ports%d.json" % kind)
        subprocess.run([sys.executable, a.gen, "--ports", "--kind", str(kind), "--manifest", manifest_file, db],
                       check=True)
        with open(manifest_file, encoding="utf-8") as f:
            manifest = json.load(f)
        dump = subprocess.run([a.dump, db, "ports", "--lang", "3"], capture_output=True, text=True, encoding="latin-1")
        expect(dump.returncode == 0, "kind %d: dump exit %d: %s" % (kind, dump.returncode, dump.stderr))
        out = dump.stdout
        expect(re.search(r"^ports kind %d address 0x[0-9A-F]+ directory 0x80000000$" % kind, out, re.M),
               "kind %d: directory not read" % kind)
        expect('languages 0x80000000: 1 "English" 3 "Deutsch"' in out, "kind %d: languages" % kind)
        expect('"Yachthafen"' in out, "kind %d: German texts" % kind)
        sites = parse(out)
        expect(len(sites) == len(manifest["sites"]), "kind %d: %d sites, want %d" % (kind, len(sites),
                                                                                    len(manifest["sites"])))
        for want in manifest["sites"]:
            got = sites.get(want["code"])
            if not expect(got is not None, "kind %d: site %d missing" % (kind, want["code"])) and got is None:
                continue
            for key in ("name", "qualifier", "x", "y", "main"):
                expect(got[key] == want[key], "kind %d site %d %s: %r, want %r" % (kind, want["code"], key,
                                                                                   got[key], want[key]))
            code = str(want["code"])
            expect(got["files"] == manifest["files"].get(code, []), "kind %d site %s files %r" % (kind, code,
                                                                                               got["files"]))
            expect(got["xf2"] == manifest["xf2"].get(code, []), "kind %d site %s xf2 %r" % (kind, code, got["xf2"]))
            expect(got["tel"] == manifest["tel"].get(code), "kind %d site %s tel %r" % (kind, code, got["tel"]))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
