#!/usr/bin/env python3
"""Checks `tools/vkit_dump FILE photos` against what `tools/vkit_gen --photos` says it wrote, with
the chart in a card's folder so that the picture files are tested:

    vkit_photos_check.py --gen tools/vkit_gen --dump build/tools/vkit_dump --dir SCRATCH

For views and scales around the photos, the listed names must be, in file order, the photos whose
box meets the view, whose scale range holds floor(log2(scale) + 3.5), whose picture exists and that
do not lie in the far section; batches hold ten, and only the last one ends with 0x80000000 (or
0x1004000E when none). Exit status 0 when all agree; otherwise the differences are printed.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys


def metres(lat, lon):
    y = math.log(math.tan((math.atan(math.tan(lat * 0.017453292519944003) * 0.9932811555305968) + 1.570796327)
                          * 0.5)) * 6378388
    return round(lon * 111323.8715697006), round(y)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--gen", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--dir", required=True)
    a = parser.parse_args()
    card = os.path.join(a.dir, "mnt", "mmc0", "DEVEDIRO")
    os.makedirs(card, exist_ok=True)
    chart, manifest_path = os.path.join(card, "PHOTOS.ZV1"), os.path.join(a.dir, "photos.json")
    subprocess.run([sys.executable, a.gen, "--photos", "--manifest", manifest_path, chart], check=True)
    photos = json.load(open(manifest_path, encoding="utf-8"))["photos"]
    problems = []
    for view in ((60.09, 24.89, 60.15, 24.97), (60.1, 24.9, 60.103, 24.905), (59.0, 20.0, 59.1, 20.1)):
        w, s = metres(view[0], view[1])
        e, n = metres(view[2], view[3])
        for scale in (1024, 4096, 2):
            v = math.floor(math.log2(scale) + 3.5)
            want = [p["name"] for p in photos
                    if p["exists"] and p["name"] != "FAR.JPG" and p["range"][0] <= v <= p["range"][1]
                    and p["metres"][0] <= e and p["metres"][2] >= w and p["metres"][1] <= n and p["metres"][3] >= s]
            out = subprocess.run([a.dump, chart, "photos", "--view", ",".join(str(x) for x in view),
                                  "--scale", str(scale)], capture_output=True, text=True, check=True).stdout
            got = re.findall(r'photo "([^"]*)"', out)
            batches = [(int(m.group(1), 16), int(m.group(2)))
                       for m in re.finditer(r"batch \d+ status 0x([0-9A-F]+) photos (\d+)", out)]
            what = f"view {view} scale {scale}"
            if got != want:
                problems.append(f"{what}: {got} != {want}")
            last = 0x80000000 if want else 0x1004000E
            expected = [(0x1004000D, 10)] * (len(want) // 10) + [(last, len(want) % 10)]
            if batches != expected:
                problems.append(f"{what}: batches {batches} != {expected}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
