#!/usr/bin/env python3
"""Runs `tools/object_describe` on a chart of `tools/vkit_gen` at the position of its first light, as
`tools/vkit_dump FILE find` lists it, in every description language and depth unit:

    object_describe_check.py --gen tools/vkit_gen --dump build/tools/vkit_dump
                             --describe build/tools/object_describe --dir SCRATCH

The light (COLOUR white and red, HEIGHT 12.5 m, LITCHR flashing, OBJNAM a chart text) must be
described with its object name, attribute names, value texts and units in the language asked for.
Exit status 0 when everything is found; otherwise what is missing is printed.
"""

import argparse
import math
import os
import re
import subprocess
import sys


def degrees(x, y):
    lat = 0.0 if y == 0 else math.degrees(math.atan(math.tan(2 * math.atan(math.exp(y * 1.5677942451917318e-07))
                                                             - 1.570796327) * 1.0067642927))
    return lat, x * 8.982799339438115e-06


# Per language: object name, attribute name of COLOUR and HEIGHT, first colour, light character.
EXPECTED = {
    0: ['object 71 "Light"', 'COLOUR "Colour" "white", "red"', 'HEIGHT "Height" 12.50 m',
        'LITCHR "Light characteristic" "flashing"'],
    1: ['object 71 "Feu"', 'COLOUR "Couleur" "blanc", "rouge"', 'HEIGHT "Hauteur" 12.50 m',
        'LITCHR "Caractère du feu" "À éclats"'],
    2: ['object 71 "Luz"', 'COLOUR "Color" "blanco", "rojo"', 'HEIGHT "Altura" 12.50 m',
        'LITCHR "Característica de la luz" "de destellos"'],
    3: ['object 71 "Leuchtfeuer"', 'COLOUR "Farbe" "weiß", "rot"', 'HEIGHT "Höhe" 12.50 m',
        'LITCHR "Kennung des Feuers" "blitzfeuer"'],
    4: ['object 71 "Fanale"', 'COLOUR "Colore" "bianco", "rosso"', 'HEIGHT "Altezza" 12.50 m',
        'LITCHR "Caratteristica del fanale" "lampeggiante"'],
}

# The light's sentence per language (--sentence), and some of its detailed lines in English (--detailed).
SENTENCES = {
    0: 'sentence "White-red flashing light with a period of 6 seconds and a range of 15 miles."',
    1: 'sentence "Un feu à éclats blanc-rouge avec une période de 6 secondes et une portée de 15 milles."',
    2: 'sentence "Una luz de destellos blanca-roja con periodo de 6 segundos y alcance de 15 millas."',
    3: 'sentence "Weissem-rotem Blitzfeuer alle 6 Sekunden sichtbar auf 15 Meilen."',
    4: 'sentence "Luce lampeggiante bianca-rossa di periodo 6 secondi e portata 15 miglia."',
}
DETAILED = ['line "Light"', 'line "  Colour: White"', 'line "  Colour: Red"',
            'line "  Object name: Helsinki Lighthouse"', 'line "  Signal period: 6 s"']


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--gen", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--describe", required=True)
    parser.add_argument("--dir", required=True)
    a = parser.parse_args()
    chart = os.path.join(a.dir, "DESCRIBE.ZV1")
    subprocess.run([sys.executable, a.gen, chart], check=True)
    found = subprocess.run([a.dump, chart, "find", "--at", "60.1,24.9"], capture_output=True, text=True,
                           check=True).stdout
    m = re.search(r"point \d+ LIGHTS at (-?\d+) (-?\d+)", found)
    if not m:
        print("no light in the chart's search")
        return 1
    lat, lon = degrees(int(m.group(1)), int(m.group(2)))
    at = f"{lat:.9f},{lon:.9f}"
    problems = []
    for language, wanted in EXPECTED.items():
        out = subprocess.run([a.describe, chart, "--at", at, "--lang", str(language), "--max", "0.01"],
                             capture_output=True, text=True, check=True).stdout
        for w in wanted:
            if w not in out:
                problems.append(f"language {language}: no line with {w!r}")
        if "OBJNAM" not in out or "helsinki Lighthouse" not in out:
            problems.append(f"language {language}: the object name text is not read from the chart")
    for language, wanted in SENTENCES.items():
        out = subprocess.run([a.describe, chart, "--at", at, "--lang", str(language), "--max", "0.01", "--sentence"],
                             capture_output=True, text=True, check=True).stdout
        if wanted not in out:
            problems.append(f"language {language}: no line with {wanted!r}")
        if "COLOUR" in out:
            problems.append(f"language {language}: --sentence prints the entries")
    out = subprocess.run([a.describe, chart, "--at", at, "--max", "0.01", "--detailed"], capture_output=True,
                         text=True, check=True).stdout
    problems += [f"detailed: no line with {w!r}" for w in DETAILED if w not in out]
    feet = subprocess.run([a.describe, chart, "--at", at, "--depth", "2", "--max", "0.01"], capture_output=True,
                          text=True, check=True).stdout
    if 'HEIGHT "Height" 41.01 ft' not in feet:
        problems.append("the height is not shown in feet")
    bad = subprocess.run([a.describe, chart], capture_output=True, text=True)
    if bad.returncode != 2:
        problems.append(f"no position: exit status {bad.returncode}, not 2")
    for p in problems:
        print(p)
    if problems:
        print(out)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
