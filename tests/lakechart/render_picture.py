#!/usr/bin/python3
"""Renders a generated lake card with `lakecard render` and compares each pixel's shade class with
python3-pil's rasterisation of the generator's own polygons at the centre, scale and rotation the
render reports. Pixels within 2 px of a class edge of the reference are not compared, within 3 px
where the render reduces the tiles: a reduction keeps the darker of the pixels that meet, so a
deeper area may reach one pixel further.

    render_picture.py LAKECARD GENERATOR WORKDIR

Prints one line per case and 'N passed, N failed'; exit status 1 when a case fails.
"""

import importlib.util
import math
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFilter

W, H = 320, 200
TILE_METRES = 10  # a tile pixel of the level drawn
# Two levels of 64-pixel tiles over the same extent: 40 and 10 metres a tile pixel.
LEVELS = ["1,400000,5000000,420480,5020480,2560,2560,8,8,40",
          "2,400000,5000000,420480,5020480,640,640,32,32,10"]
# (what, centre offset east and north of the grid's centre in metres, scale, heading or None)
CASES = [("north-up at the centre", 0, 0, 40, None),
         ("north-up off the centre", 2500, -1800, 12, None),
         ("heading 45", 0, 0, 30, 45),
         ("heading 200 off the centre", -3000, 2000, 20, 200),
         ("heading 90, more pixels than metres", 1500, 1500, 10, 90)]


def load_generator(path):
    spec = importlib.util.spec_from_file_location("lakecard_gen", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run(argv):
    return subprocess.run(argv, check=False, capture_output=True, text=True)


def reference(gen, level, E, N, scale, rotation):
    """Classes: 255 outside the grid, 0 land, 1 to 3 the depth areas."""
    cos, sin = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))

    # The output pixel showing the point. An output pixel shows the work bitmap pixel under its
    # turned offset from the centre, which shows the world half a pixel north-east of its corner;
    # python3-pil puts pixel centres on whole numbers, rows counted from the top.
    def pixel(x, y):
        dx, dy = (x - E) / scale - 0.5, (y - N) / scale - 0.5
        return (W / 2 + dx * cos - dy * sin, H / 2 - 1 - (dx * sin + dy * cos))

    im = Image.new("L", (W, H), 255)
    draw = ImageDraw.Draw(im)
    x0, y0, x1, y1 = level[1:5]
    draw.polygon([pixel(x0, y0), pixel(x1, y0), pixel(x1, y1), pixel(x0, y1)], fill=0)
    for index, (_, pts) in enumerate(gen.lake_polygons(level)):
        draw.polygon([pixel(x, y) for x, y in pts], fill=index + 1)
    return im


def compare(rendered, ref, margin):
    """Mismatched pixels away from the reference's edges, and the colour of each class."""
    ref_px, ren_px = ref.load(), rendered.load()
    low = ref.filter(ImageFilter.MinFilter(2 * margin + 1)).load()
    high = ref.filter(ImageFilter.MaxFilter(2 * margin + 1)).load()
    colours = {}
    compared = 0
    for y in range(margin, H - margin):
        for x in range(margin, W - margin):
            c = ref_px[x, y]
            if low[x, y] != high[x, y]:
                continue
            colours.setdefault(c, {}).setdefault(ren_px[x, y], 0)
            colours[c][ren_px[x, y]] += 1
            compared += 1
    # Each class one colour, no colour for two classes.
    bad = sum(sum(n.values()) - max(n.values()) for n in colours.values())
    chosen = [max(n, key=n.get) for n in colours.values()]
    if len(set(chosen)) != len(chosen):
        bad += compared
    return bad, compared, {c: max(n, key=n.get) for c, n in colours.items()}


def main(argv):
    lakecard, generator, work = argv
    gen = load_generator(generator)
    card = os.path.join(work, "Tkmark")
    made = run([sys.executable, generator, "card", card, "--symbols", "symls2", "--symbol-range", "0", "7",
                "--tiles", "64", "--fonts"] + [a for lv in LEVELS for a in ("--level", lv)])
    if made.returncode != 0:
        print(made.stderr)
        return 1
    level = gen.level_fields(LEVELS[1])
    cx, cy = (level[1] + level[3]) / 2, (level[2] + level[4]) / 2
    passed = failed = 0
    for what, de, dn, scale, heading in CASES:
        ll = run([lakecard, "utm", "-i", "-z", "15", str(cx + de), str(cy + dn)]).stdout.split()
        png = os.path.join(work, "case%d.png" % (passed + failed))
        argv = [lakecard, "render", work, "--centre", "%s,%s" % (ll[0], ll[1]), "--scale", str(scale),
                "--size", "%dx%d" % (W, H), "-o", png]
        if heading is not None:
            argv += ["--heading", str(heading)]
        done = run(argv)
        report = dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
        if done.returncode != 0 or not report.get("result", "").startswith("0 "):
            print("FAIL %s: %s %s" % (what, done.stdout, done.stderr))
            failed += 1
            continue
        utm = report["centre"].split()
        E, N = float(utm[-2]), float(utm[-1])
        rotation, used = int(report["rotation"]), float(report["scale"])
        ref = reference(gen, level, E, N, used, rotation)
        margin = 2 if used <= TILE_METRES * 1.01 else 3
        bad, compared, classes = compare(Image.open(png).convert("RGB"), ref, margin)
        ok = bad == 0 and compared > W * H // 2 and len(classes) >= 2
        print("%s %s: rotation %d, %.3f m/px, %d of %d pixels off, classes %s" %
              ("ok" if ok else "FAIL", what, rotation, used, bad, compared, sorted(classes)))
        passed += ok
        failed += not ok
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
