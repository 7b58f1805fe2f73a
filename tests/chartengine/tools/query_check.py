#!/usr/bin/python3
"""Checks chart_dump query against an independent brute-force search and independent texts.

usage: query_check.py CHART_GEN CHART_DUMP

Writes the point chart with chart_gen, then for several centres compares the items the C
interface's proximity search lists with the ten nearest of the generator's own points within the
radius, projected with pyproj (EPSG:3857), across the date line both ways and with longitudes past
180 degrees taken round the world (190 as -170). For the stations it checks the local times and heights of the info texts against Python's
datetime and % formatting. Prints what differs and exits 1 then."""

import csv
import datetime
import math
import re
import subprocess
import sys
import tempfile

from pyproj import Transformer

C = 40075016.68557849
T = Transformer.from_crs("EPSG:4326", "EPSG:3857", always_xy=True)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def root(lat, lon):
    lon = (lon + 180.0) % 360.0 - 180.0
    x, y = T.transform(lon, lat)
    return x / C + 0.5, 0.5 - y / C


def query(dump, folder, lat, lon, radius, extra=()):
    out = subprocess.run([dump, "query", folder, "--at", f"{lat},{lon}", "--radius", str(radius), "--mpp", "2"]
                         + list(extra), capture_output=True, text=True)
    items, current = [], None
    for line in out.stdout.splitlines():
        m = re.match(r"item (\d+) lat (\S+) lon (\S+)", line)
        if m:
            current = {"lat": float(m.group(2)), "lon": float(m.group(3)), "lines": []}
            items.append(current)
        elif line.startswith("  ") and current is not None:
            current["lines"].append(line.strip())
    return out.returncode, items, out.stdout


def brute(points, lat, lon, radius):
    cx, cy = root(lat, lon)
    r = radius / (math.cos(math.radians(lat)) * C)
    found = []
    for feature, plat, plon in points:
        px, py = root(plat, plon)
        dx = (cx - px + 0.5) % 1.0 - 0.5  # the nearer way round
        d = math.hypot(dx, cy - py)
        check(abs(d - r) > 1e-4 * r, f"point {feature} lies on the radius around {lat},{lon}")
        if d < r:
            found.append((d, feature))
    found.sort()
    return [f for _, f in found[:10]]


def main():
    gen, dump = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp()
    subprocess.run([gen, "points", folder], check=True, stdout=subprocess.DEVNULL)
    points = [(int(f), float(la), float(lo)) for f, la, lo in csv.reader(open(folder + "/points.csv"))]

    cases = [(49.99, -4.01, 500), (49.99, -4.01, 300), (49.985, -4.005, 400), (49.995, -4.018, 250),
             (0.0, 179.9999, 90), (0.0, -179.9999, 90), (0.0, 180.0001, 90), (0.0, -180.0001, 90),
             (0.0, 539.9999, 90), (0.0, -539.9999, 90), (30.0, 30.0, 1000)]
    for lat, lon, radius in cases:
        status, items, text = query(dump, folder, lat, lon, radius)
        wanted = brute(points, lat, lon, radius)
        names = []
        for item in items:
            name = [l for l in item["lines"] if l.startswith("Name: P")]
            names.append(int(name[0][7:]) if name else -1)
        check(names == wanted, f"{lat},{lon} r {radius}: found {names}, brute force {wanted}")
        check(status == (0 if wanted else 1), f"{lat},{lon}: exit status {status}")
        for item, feature in zip(items, names):
            if feature < 0:
                continue
            _, plat, plon = points[feature]
            check(abs(item["lat"] - plat) < 1e-4 and abs((item["lon"] - plon + 180) % 360 - 180) < 1e-4,
                  f"item P{feature} at {item['lat']},{item['lon']}, placed at {plat},{plon}")

    # Stations at UTC-5 on 2012-06-01 03:00 UTC: the local day began 2012-05-31 05:00 UTC.
    now = datetime.datetime(2012, 6, 1, 3, 0, tzinfo=datetime.timezone.utc)
    shift = datetime.timedelta(seconds=-18000)
    status, items, text = query(dump, folder, 10.0, 10.0003, 100,
                                ["--tz", "-18000", "--now", str(int(now.timestamp())), "--units", "metric"])
    check(status == 0 and len(items) == 2, f"stations: {text}")
    today = now - datetime.timedelta(hours=22)

    def local(t):
        return (t + shift).strftime("%I:%M %p")

    first = datetime.datetime(2012, 5, 22, tzinfo=datetime.timezone.utc)
    extremes = []
    for d in range(20):
        day = first + datetime.timedelta(days=d)
        for h, m, high in ((3, 40, True), (9, 50, False), (16, 5, True), (22, 15, False)):
            extremes.append((day + datetime.timedelta(hours=h, minutes=m), 2.05 if high else 0.25))
    after = [e for e in extremes if e[0] > today]
    wanted = []
    for k, (t, h) in enumerate(after[:6]):
        if k > 0 and abs((t - today).total_seconds()) > 86400:
            break
        low = h < after[k + 1][1]
        wanted.append("tide: " + ("Low Tide: " if low else "High Tide: ") + local(t) + " %.2fm" % h)
    lines = [l for item in items for l in item["lines"]]
    tide = [l for l in lines if l.startswith("tide: ") and "Tide:" in l]
    check(tide == wanted, f"extremes {tide}, wanted {wanted}")
    check(any(re.fullmatch(r"tide: Now: %s -?\d+\.\d\dm" % re.escape(local(now)), l) for l in lines),
          f"tide now line in {lines}")
    check("Station ID: " in text and "TIDE STATION" in text and "CURRENT STATION" in text, "station names")
    slack = [l for l in lines if l.startswith("current: Slack:")]
    times = [first + datetime.timedelta(hours=3 * k) for k in range(160)]
    events = [t for t in times if t > today][:6]
    slacks = [t for t in events if (t - first).total_seconds() / 10800 % 2 == 0]
    check(slack == ["current: Slack: " + "".join(" " + local(t) for t in slacks)], f"slack {slack}")
    maxima = [l for l in lines if "Max: " in l]
    wanted = []
    for t in events:
        k = int((t - first).total_seconds() // 10800)
        if k % 4 == 1:
            wanted.append(r"current: Flood Max: %s \d+\.\dkts 90 T" % re.escape(local(t)))
        elif k % 4 == 3:
            wanted.append(r"current: Ebb Max: %s \d+\.\dkts 270 T" % re.escape(local(t)))
    check(len(maxima) == len(wanted) and all(re.fullmatch(w, l) for w, l in zip(wanted, maxima)),
          f"maxima {maxima}, wanted {wanted}")
    series = re.search(r"tide series (\d+):", text)
    check(series and int(series.group(1)) == 241, "tide series of 241 heights")

    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
