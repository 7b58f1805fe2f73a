#!/usr/bin/python3
"""Tide of a station's harmonic constants, computed on its own from the constants' text.

usage: harmonic_tide.py CONSTANTS START_MS DAYS

Prints "h TIME METRES" every 6 minutes from START_MS for DAYS days, then "x TIME METRES H|L" for
each high and low water in that time, the turning point found to the second by bisection on the
rate of change (numpy for the sums).
"""
import sys

import numpy as np


def read(path):
    datum, year, rows = 0.0, 0, []
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words or words[0] == "station":
                continue
            if words[0] == "datum":
                datum = float(words[1])
            elif words[0] == "year":
                year = int(words[1])
            else:
                rows.append([float(w) for w in words[1:6]])
    return datum, year, np.array(rows)


def main():
    datum, year, c = read(sys.argv[1])
    start, days = int(sys.argv[2]), int(sys.argv[3])
    year_start = np.datetime64(f"{year}-01-01T00:00", "ms").astype(np.int64)
    speed = np.radians(c[:, 0])  # radians an hour
    amplitude = c[:, 1] * c[:, 4]
    phase = np.radians(c[:, 3] - c[:, 2])

    def angle(t):
        return np.outer((np.asarray(t, dtype=np.float64) - year_start) / 3.6e6, speed) + phase

    def height(t):
        return datum + np.cos(angle(t)) @ amplitude

    def rate(t):
        return -(np.sin(angle(t)) @ (amplitude * speed))

    step = 360000
    times = np.arange(start, start + days * 86400000 + 1, step, dtype=np.int64)
    for t, h in zip(times, height(times)):
        print(f"h {t} {h:.6f}")
    # Sign changes of the rate on a one-minute grid, then bisection to the second.
    grid = np.arange(start, start + days * 86400000, 60000, dtype=np.int64)
    r = rate(grid)
    for i in np.nonzero(np.sign(r[:-1]) != np.sign(r[1:]))[0]:
        lo, hi = int(grid[i]), int(grid[i + 1])
        rising = r[i] > 0
        while hi - lo > 1000:
            mid = (lo + hi) // 2
            if (rate([mid])[0] > 0) == rising:
                lo = mid
            else:
                hi = mid
        print(f"x {lo} {height([lo])[0]:.6f} {'H' if rising else 'L'}")


if __name__ == "__main__":
    main()
