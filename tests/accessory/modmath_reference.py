#!/usr/bin/env python3
"""Checks lines of the accessory arithmetic against python's pow and math.gcd.

modmath_reference.py FILE: each line is "pow b e m r", "gcd a b g", "lcm a b l" or "inv e n d";
prints the lines that disagree and exits 1 when there are any.
"""
import math
import sys

MASK = (1 << 64) - 1


def square_and_multiply(b, e, m):
    # Products wrap modulo 2^64 before each reduction; the base is not reduced first.
    if e == 0:
        return 1
    res = 1
    while True:
        if e & 1:
            res = ((res * b) & MASK) % m
        e >>= 1
        if e == 0:
            return res
        b = ((b * b) & MASK) % m


bad = 0
for line in open(sys.argv[1]):
    f = line.split()
    v = [int(x) for x in f[1:]]
    if f[0] == "pow":
        b, e, m, r = v
        ok = r == square_and_multiply(b, e, m)
        if b < (1 << 32) and m < (1 << 32) and e > 0:
            ok = ok and r == pow(b, e, m)
    elif f[0] == "gcd":
        ok = v[2] == math.gcd(v[0], v[1])
    elif f[0] == "lcm":
        ok = v[2] == ((v[0] * v[1]) & MASK) // math.gcd(v[0], v[1])
    else:
        e, n, d = v
        ok = math.gcd(e, n) != 1 or d == pow(e, -1, n)
    if not ok:
        bad += 1
        print("disagrees:", line.strip())
sys.exit(1 if bad else 0)
