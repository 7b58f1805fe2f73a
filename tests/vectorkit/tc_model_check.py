#!/usr/bin/env python3
"""The secondary, rotary and BA engines against double-precision models of their rules, run
through tools/tide_engine as a user runs it:

    tc_model_check.py --engine build/tools/tide_engine --dir SCRATCH

- secondary tide: the ring of twelve reference extremes, its weighted range, the levels, the
  secondary times, the mapping to reference time and the height corrections, in floating point;
  heights within 2 mm, high and low waters within 2 s and 2 mm;
- rotary current: direction and speed from the two axes' speeds (atan2 and hypot) within 2 units
  and 2 arc-minutes where the speed is large enough to fix the direction that closely;
- secondary rotary: the ring with the rotary policy, the linear level, the secondary times, the
  speed corrections and the direction mapping; velocities and events within 2 units, 2 s and
  2 arc-minutes;
- BA: the shallow-water terms (polar form of the semidiurnal vector, quarter- and sixth-diurnal
  corrections) within 5 mm.

The models take what they are built on from the engine: the reference station's extremes or
merged events and its values every second (the harmonic engine has its own references), and for
BA the harmonic sums of the 20 constituents of each group.

Exit status 0 when everything agrees; the differences found are printed.
"""

import argparse
import math
import os
import subprocess
import sys

T0 = 788000000  # 2024-12-21
ARC = 21600
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)


def run(engine, station, *args):
    out = subprocess.run([engine, station] + [str(a) for a in args], check=True, capture_output=True,
                         text=True).stdout
    return [line.split() for line in out.splitlines()]


def write(directory, name, text):
    path = os.path.join(directory, name)
    with open(path, "w") as f:
        f.write(text)
    return path


class Series:
    """The engine's values every second from t0, read between the seconds."""

    def __init__(self, t0, values, angles=None):
        self.t0, self.values, self.angles = t0, values, angles

    def value(self, t):
        k = min(max(int(math.floor(t - self.t0)), 0), len(self.values) - 2)
        w = t - self.t0 - k
        return self.values[k] + w * (self.values[k + 1] - self.values[k])

    def angle(self, t):
        k = min(max(int(math.floor(t - self.t0)), 0), len(self.angles) - 2)
        w = t - self.t0 - k
        a, b = self.angles[k], self.angles[k + 1]
        d = (b - a + ARC / 2) % ARC - ARC / 2
        return (a + w * d) % ARC


# The ring of twelve reference extremes, in floating point.
class Ring:
    def __init__(self, events, step, secondary_time, search=None, loaded=None):
        self.events = events  # (time, type, value, direction), in time order
        # Or the engine's own searches: the first event after a time, and the twelve events a
        # ring loads.
        self.search, self.loaded = search, loaded
        self.step = step
        self.secondary_time = secondary_time  # (ring, slot) -> secondary time
        self.slots = [None] * 12
        self.current, self.previous = 6, 5
        self.lo = self.hi = 0.0

    def next_after(self, t):
        if self.search:
            e = self.search(t)
            return dict(time=e[0], type=e[1], value=e[2], direction=e[3], s=float(e[0]))
        for e in self.events:
            if e[0] > t:
                return dict(time=e[0], type=e[1], value=e[2], direction=e[3], s=float(e[0]))
        raise RuntimeError("the reference events end before %d" % t)

    def previous_before(self, t):
        for e in reversed(self.events):
            if e[0] < t:
                return dict(time=e[0], type=e[1], value=e[2], direction=e[3], s=float(e[0]))
        raise RuntimeError("the reference events start after %d" % t)

    def update(self, t):
        c = self.current
        near = [self.slots[(c + k) % 12]["value"] for k in range(-5, 5)]
        hi, lo = max(near), min(near)
        sc, sp = self.slots[c]["s"], self.slots[self.previous]["s"]
        i = 0.5 if sc <= sp else min(max((sc - t) / (sc - sp), 0.0), 1.0)
        vo, vn = self.slots[(c + 6) % 12]["value"], self.slots[(c + 5) % 12]["value"]
        if vo > hi:
            hi = vo + i * (hi - vo)
        if vo < lo:
            lo = vo + i * (lo - vo)
        if vn > hi:
            hi += i * (vn - hi)
        if vn < lo:
            lo += i * (vn - lo)
        self.hi, self.lo = hi, lo

    def advance(self, t):
        while t > self.slots[self.current]["s"]:
            o = (self.current + 6) % 12
            w = (o + 11) % 12
            self.slots[o] = self.next_after(self.slots[w]["time"] + self.step)
            self.previous = self.current
            self.current = (self.current + 1) % 12
            self.slots[o]["s"] = whole(self.secondary_time(self, self.slots[o]))

    def load(self, t):
        s = self.slots
        if self.loaded:
            for k, e in enumerate(self.loaded):
                s[k] = dict(time=e[0], type=e[1], value=e[2], direction=e[3], s=float(e[0]))
        else:
            s[5] = self.previous_before(t)
            for k in range(4, -1, -1):
                s[k] = self.previous_before(s[k + 1]["time"] - self.step)
            for k in range(6, 12):
                s[k] = self.next_after(s[k - 1]["time"] + self.step)
        while self.current < 11 and t > s[self.current]["s"]:
            self.previous = self.current
            self.current += 1
        self.update(t)
        for k in range(12):
            s[k]["s"] = whole(self.secondary_time(self, s[k]))
        while self.current > 1 and t < s[self.current - 1]["s"]:
            self.current -= 1
            self.previous = (self.current + 11) % 12
        self.advance(t)
        self.update(t)

    def reference_time(self, t):
        p, c = self.slots[self.previous], self.slots[self.current]
        if c["s"] == p["s"]:
            return p["time"]
        # Times are whole seconds: the quotient truncates towards zero.
        return p["time"] + int((c["time"] - p["time"]) * (t - p["s"]) / (c["s"] - p["s"]))

    def events_from(self, t, n, gap, output):
        self.load(t)
        out = []
        for _ in range(n):
            slot = self.slots[self.current]
            self.update(slot["s"])
            out.append(output(slot))
            target = slot["s"] + gap
            self.advance(target)
            self.update(target)
        return out


def level(ring, v):
    if v >= ring.hi:
        return 1.0
    if v <= ring.lo:
        return 0.0
    return 0.5 + v / (2 * ring.hi) if v >= 0 else 0.5 - v / (2 * ring.lo)


def linear_level(ring, v):
    if v <= ring.lo:
        return 0.0
    if v >= ring.hi:
        return 1.0
    return (v - ring.lo) / (ring.hi - ring.lo)


def whole(x):
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def half(a):
    return int(a / 2)


# M2, S2, K1, O1, N2, K2, P1, Q1, M4 of a harbour: row, amplitude, phase in degrees.
HARBOUR = [(0, 1400, 60.4), (1, 400, 82.4), (2, 300, 164.8), (3, 250, 153.8), (12, 280, 49.4),
           (14, 110, 85.2), (11, 95, 162.1), (10, 50, 137.3), (19, 40, 22.0)]


def components(scale, shift=0.0):
    return "".join("%d %d %r\n" % (row, round(a * scale), p + shift) for row, a, p in HARBOUR)


def secondary_tide(engine, directory):
    ref = "datum 1500\n" + components(1.0)
    hi_t, hi_h, hi_r, lo_t, lo_h, lo_r = 1800, 60, 1.25, -1200, -30, 0.875
    reference = write(directory, "reference.txt", ref)
    station = write(directory, "secondary.txt",
                    ref + "high %d %d %r\nlow %d %d %r\n" % (hi_t, hi_h, hi_r, lo_t, lo_h, lo_r))
    # Heights every second from three days before the series to three days after it, and the
    # extremes over that span with their heights.
    start = T0 - 3 * 86400
    series = Series(start, [int(v) for _, v in run(engine, reference, "heights", start, 1, 7 * 86400)])
    events = [(int(t), 0 if kind == "HIGH" else 1, series.value(int(t)), 0)
              for t, kind in run(engine, reference, "extremes", start, 26)]

    def secondary_time(ring, slot):
        return slot["time"] + lo_t + level(ring, slot["value"]) * (hi_t - lo_t)

    def height(ring, h):
        c = level(ring, h)
        return (lo_r + c * (hi_r - lo_r)) * h + c * (hi_h - lo_h) + lo_h

    t1, step, n = T0, 600, 6 * 25
    ring = Ring(events, 10800, secondary_time)
    ring.load(t1)
    worst = 0.0
    for k, (t, got) in enumerate(run(engine, station, "heights", t1, step, n)):
        t = int(t)
        ring.advance(t)
        ring.update(t)
        want = height(ring, series.value(ring.reference_time(t)))
        worst = max(worst, abs(int(got) - want))
        check(abs(int(got) - want) <= 2, "secondary tide height at %d: %s, model %.2f" % (t, got, want))
    print("secondary tide: %d heights, largest difference %.2f mm" % (n, worst))

    ring = Ring(events, 10800, secondary_time)
    want = ring.events_from(t1, 8, 10800, lambda s: (s["s"], s["type"], height(ring, s["value"])))
    worst_t = worst_h = 0.0
    for (t, kind, value), (wt, wkind, wh) in zip(run(engine, station, "extremes", t1, 8), want):
        worst_t, worst_h = max(worst_t, abs(int(t) - wt)), max(worst_h, abs(int(value) - wh))
        check(kind == ("HIGH" if wkind == 0 else "LOW"), "secondary tide event at %s: %s" % (t, kind))
        check(abs(int(t) - wt) <= 2 and abs(int(value) - wh) <= 2,
              "secondary tide event %s %s %s, model %.1f %.2f" % (t, kind, value, wt, wh))
    print("secondary tide: 8 events, largest differences %.1f s, %.2f mm" % (worst_t, worst_h))


KINDS = {"MAX_FLOOD": 0, "MAX_EBB": 1, "SLACK_BEFORE_FLOOD": 2, "SLACK_BEFORE_EBB": 3, "NOCURR": 8}


def angle_difference(a, b):
    d = abs(a - b) % ARC
    return min(d, ARC - d)


def rotary(engine, directory):
    major, flood, ebb = 2000, 2000, 12800
    axis_a = "datum 100\n" + components(4.0)
    axis_b = components(1.6, 90.0)
    ref = axis_a + "axis b\n" + axis_b + "major %d\ndirections %d %d\n" % (major, flood, ebb)
    reference = write(directory, "rotary.txt", ref)
    a_only = write(directory, "axis_a.txt", axis_a)
    b_only = write(directory, "axis_b.txt", axis_b)

    # The velocity from the axes.
    t1, step, n = T0, 300, 12 * 25
    a = run(engine, a_only, "speeds", t1, step, n)
    b = run(engine, b_only, "speeds", t1, step, n)
    worst_s = worst_d = 0.0
    for (t, d, v), (_, va), (_, vb) in zip(run(engine, reference, "velocities", t1, step, n), a, b):
        va, vb = int(va), int(vb)
        speed = math.hypot(va, vb)
        direction = (major + math.degrees(math.atan2(vb, va)) * 60) % ARC
        worst_s = max(worst_s, abs(int(v) - speed))
        check(abs(int(v) - speed) <= 2, "rotary speed at %s: %s, model %.1f" % (t, v, speed))
        # Each axis is given to half a unit: the direction is fixed within 2 arc-minutes from 1000 on.
        if speed >= 1000:
            worst_d = max(worst_d, angle_difference(int(d), direction))
            check(angle_difference(int(d), direction) <= 2,
                  "rotary direction at %s: %s, model %.1f" % (t, d, direction))
    print("rotary: %d velocities, largest differences %.2f units, %.2f arc-minutes" % (n, worst_s, worst_d))

    # The secondary rotary station.
    ft, fo, fr, et, eo, er, sf, se = 1500, 40, 1.125, -900, -20, 0.75, 600, -300
    sflood, sebb = 2500, 13500
    station = write(directory, "secondary_rotary.txt",
                    ref + "flood %d %d %r\nebb %d %d %r\nslack %d %d\nsecondary-directions %d %d\n" %
                    (ft, fo, fr, et, eo, er, sf, se, sflood, sebb))
    # The engine takes each reference velocity with the astronomy of its own time, a series with
    # that of up to 1800 s before, which turns the direction by up to about an arc-minute here: of
    # four series 450 s apart, the one whose astronomy is the youngest gives each value.
    start = T0 - 3 * 3600
    staggered = []
    for j in range(4):
        velocities = run(engine, reference, "velocities", start + 450 * j, 1, 31 * 3600)
        staggered.append(Series(start + 450 * j, [int(v) for _, _, v in velocities],
                                [int(d) for _, d, _ in velocities]))

    def youngest(t):
        return min(staggered, key=lambda s: (int(math.floor(t)) - s.t0) % 1801)
    # A merged event depends on where its search starts by a second or so, which the direction
    # mapping magnifies: the model's ring holds the events the engine's searches give from the same
    # times, the twelve it loads and each next one.
    found = {}

    def search(t):
        if t not in found:
            (e,) = run(engine, reference, "events", t, 1)
            found[t] = (int(e[0]), KINDS[e[1]], int(e[3]), int(e[2]))
        return found[t]

    def loaded(t):
        slots = [(int(w[2]), KINDS[w[4]], int(w[5]), int(w[6]))
                 for w in run(engine, station, "--ring", t) if w[0] == "slot"]
        # A ring that moved on while loading no longer holds its slots in time order.
        assert all(a[0] < b[0] for a, b in zip(slots, slots[1:])), "the ring moved on at %d" % t
        return slots

    def secondary_time(ring, slot):
        c = linear_level(ring, slot["value"])
        kind = slot["type"]
        if kind in (0, 1):
            base = half(se + sf)
            delta = (ft if kind == 0 else et) - base
        elif kind in (2, 3):
            base = sf if kind == 2 else se
            delta = half(et + ft) - base
        else:
            base, delta = int((2 * ft + 2 * et) / 4), 0
        return slot["time"] + base + c * delta

    def speed(ring, v):
        c = linear_level(ring, v) / 2
        kind = ring.slots[ring.current]["type"]
        e = 0.5 + c if kind in (0, 3) else 0.5 - c if kind in (1, 2) else 0.5
        return eo + e * (fo - eo) + (er + e * (fr - er)) * v

    def direction(ring, angle):
        c, p = ring.slots[ring.current], ring.slots[ring.previous]
        if c["type"] == 8 or p["type"] == 8:
            return 10800.0
        later = c
        if c["type"] in (2, 3):
            later = ring.slots[(ring.current + 1) % 12]
            if later["type"] == 8:
                return 10800.0
        b, to, frm = later["type"], later["direction"], p["direction"]
        on_arc = frm <= angle <= to if frm <= to else angle >= frm or angle <= to

        def cw(x, y):
            return (y - x) % ARC

        def span_of(x, y):
            return ARC if x == y else cw(x, y)

        if on_arc:
            k = 1 - b if b <= 1 else 0
            f = cw(angle, to) / span_of(frm, to)
        else:
            k = b
            f = cw(angle, frm) / span_of(to, frm)
        g, h = (sflood, sebb) if k != 0 else (sebb, sflood)
        if g < h:
            g += ARC
        return (g - f * (g - h)) % ARC

    t1, step, n = T0, 900, 100
    ring = Ring(None, 3600, secondary_time, search, loaded(t1))
    ring.load(t1)
    worst_s = worst_d = 0.0
    states = {0: "FLOOD", 3: "FLOOD", 1: "EBB", 2: "EBB"}
    for t, d, v, state in run(engine, station, "velocities", t1, step, n):
        t = int(t)
        ring.advance(t)
        ring.update(t)
        tp = ring.reference_time(t)
        want_v = speed(ring, youngest(tp).value(tp))
        want_d = direction(ring, youngest(tp).angle(tp))
        worst_s, worst_d = max(worst_s, abs(int(v) - want_v)), max(worst_d, angle_difference(int(d), want_d))
        check(abs(int(v) - want_v) <= 2 and angle_difference(int(d), want_d) <= 2,
              "secondary rotary at %d: %s %s, model %.1f %.1f" % (t, d, v, want_d, want_v))
        check(state == states.get(ring.slots[ring.current]["type"], "NOCURR"),
              "secondary rotary state at %d: %s" % (t, state))
    print("secondary rotary: %d velocities, largest differences %.2f units, %.2f arc-minutes" %
          (n, worst_s, worst_d))

    ring = Ring(None, 3600, secondary_time, search, loaded(t1))
    want = ring.events_from(t1, 12, 3600, lambda s: (s["s"], s["type"], direction(ring, s["direction"]),
                                                     speed(ring, s["value"])))
    worst_t = worst_s = worst_d = 0.0
    for (t, kind, d, v), (wt, wkind, wd, wv) in zip(run(engine, station, "events", t1, 12), want):
        worst_t = max(worst_t, abs(int(t) - wt))
        worst_s, worst_d = max(worst_s, abs(int(v) - wv)), max(worst_d, angle_difference(int(d), wd))
        check(KINDS[kind] == wkind and abs(int(t) - wt) <= 2 and abs(int(v) - wv) <= 2 and
              angle_difference(int(d), wd) <= 2,
              "secondary rotary event %s %s %s %s, model %.1f %d %.1f %.1f" % (t, kind, d, v, wt, wkind, wd, wv))
    print("secondary rotary: 12 events, largest differences %.1f s, %.2f units, %.2f arc-minutes" %
          (worst_t, worst_s, worst_d))


# The BA groups: main constant, constituent row, phase offset and amplitude ratio (fixed).
BA_ELEMENTS = {
    "ab": [("m2", 0, 0, 65536), ("m2", 16, 60075, 1661), ("m2", 17, 60075, 2003), ("m2", 12, 62805, 12548),
           ("m2", 13, 62805, 2383), ("m2", 32, 2731, 484), ("m2", 15, 2731, 1853), ("s2", 1, 0, 65536),
           ("s2", 18, 0, 3841), ("s2", 14, 0, 17836)],
    "c": [("k1", 2, 0, 65536), ("k1", 40, 0, 1271), ("k1", 11, 0, 21688), ("k1", 42, 0, 933),
          ("k1", 22, 0, 3664), ("o1", 3, 0, 65536), ("o1", 28, 0, 1661), ("o1", 38, 0, 2003),
          ("o1", 10, 0, 12548), ("o1", 33, 0, 2384)],
}


def ba(engine, directory):
    # Phases as fractions of a turn (65536), amplitudes in mm; f4 and f6 per m^2 and m^3.
    stations = [
        dict(mean=2500, seasonal=-40, m2=(1200, 7282), s2=(400, 13653), k1=(150, 36409), o1=(120, 33678),
             f4=(120, 5461), f6=(40, 45511)),
        dict(mean=4000, seasonal=100, m2=(3100, 60000), s2=(1050, 2000), k1=(90, 12000), o1=(70, 20000),
             f4=(60, 30000), f6=(9, 50000)),
    ]
    worst = 0.0
    for number, p in enumerate(stations):
        degrees = lambda fx: fx * 360.0 / 65536
        text = "ba %d %d\n" % (p["mean"], p["seasonal"])
        for key in ("m2", "s2", "k1", "o1", "f4", "f6"):
            text += "%s %d %r\n" % (key, p[key][0], degrees(p[key][1]))
        station = write(directory, "ba%d.txt" % number, text)

        def group(elements, extra=0.0):
            lines = ""
            for main, row, offset, ratio in elements:
                amplitude = int(math.floor(ratio * p[main][0] / 65536.0 + 0.5))
                lines += "%d %d %r\n" % (row, amplitude, degrees((p[main][1] + offset) % 65536) + extra)
            return lines

        x_file = write(directory, "x.txt", group(BA_ELEMENTS["ab"]))
        # sin(theta) = cos(theta - 90 degrees): the phase lag 90 degrees more.
        y_file = write(directory, "y.txt", group(BA_ELEMENTS["ab"], 90.0))
        d_file = write(directory, "d.txt", "datum %d\n" % (p["mean"] + p["seasonal"]) + group(BA_ELEMENTS["c"]))
        t1, step, n = T0 + number * 86400 * 40, 600, 6 * 24 * 3
        xs, ys, ds = (run(engine, f, "heights", t1, step, n) for f in (x_file, y_file, d_file))
        for (t, got), (_, x), (_, y), (_, d) in zip(run(engine, station, "heights", t1, step, n), xs, ys, ds):
            x, y, d = int(x), int(y), int(d)
            r, theta = math.hypot(x, y) / 1000.0, math.atan2(-y, x)
            f4, f6 = p["f4"][0], p["f6"][0]
            phase4, phase6 = 2 * math.pi * p["f4"][1] / 65536, 2 * math.pi * p["f6"][1] / 65536
            want = x + d + f4 * r * r * math.cos(2 * theta + phase4) + f6 * r ** 3 * math.cos(3 * theta + phase6)
            worst = max(worst, abs(int(got) - want))
            check(abs(int(got) - want) <= 5, "BA station %d at %s: %s, model %.1f" % (number, t, got, want))
    print("BA: shallow-water model, largest difference %.2f mm" % worst)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True)
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    secondary_tide(args.engine, args.dir)
    rotary(args.engine, args.dir)
    ba(args.engine, args.dir)
    for f in FAILURES[:20]:
        print("FAIL: " + f)
    if FAILURES:
        print("%d differences beyond the bounds" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
