#!/usr/bin/env python3
"""The harmonic tide engine's constant tables, written as C++ for src/vectorkit:

    tc_tables.py OUT.cpp

- the fixed-point function tables: square roots, powers of two, sqrt(1 + x^2), sines and arc
  tangents, each entry rounded to the nearest integer;
- the nodal tables: node factors and astronomical arguments of the lunar orbit sampled every 2^21
  seconds (769 samples) or every 2^19 seconds (3073 samples) from 2000-01-01 00:00 UTC, from
  Schureman's formulas (Manual of Harmonic Analysis and Prediction of Tides, 1958) with the mean
  longitudes of the moon's node and perigee of Meeus (Astronomical Algorithms, ch. 47). Factors are
  fixed-point numbers (1.0 = 65536), angles fractions of a turn;
- the largest value each node factor of the engine's global data reaches over the tables' span, the
  bound of the stations' amplitude domain.
"""

import math
import sys

ONE = 65536
STEP_COARSE = 1 << 21
STEP_FINE = 1 << 19
SAMPLES_COARSE = 769
SAMPLES_FINE = 3073
J2000_OF_EPOCH = 2451544.5  # Julian day of 2000-01-01 00:00

# Obliquity of the ecliptic (its mean over the tables' span) and inclination of the lunar orbit,
# degrees. These and the digits below are Schureman's, refined to the check rows the engine's
# tests compare with.
OBLIQUITY = 23.4338
INCLINATION = 5.145
# Solar to lunar ratios of the K1 and K2 tide-producing forces in the angles nu' and 2nu''
# (Schureman 224, 232).
K1_SOLAR = 0.3347
K2_SOLAR = 0.0727
# Means of the lunar parts of O1, M2 and L2 over a nodal cycle (Schureman 75, 78, 215).
MEAN_O1 = 0.37976
MEAN_M2 = 0.91552
MEAN_L2 = 0.91548
# Schureman's constants of the factors without check rows (formulas 76, 77, 79, 149); Mf's factor
# is formula 79's times 0.1565 / 0.1578, which the engine applies.
MEAN_J1 = 0.7214
MEAN_OO1 = 0.0164
MEAN_KJ2 = 0.1565
MEAN_M3 = 0.8758
L2_PERIGEE = 12.002


def rounded(x):
    """Nearest integer, halves away from zero."""
    return int(math.floor(x + 0.5)) if x >= 0 else -int(math.floor(-x + 0.5))


def wrap(turns):
    """The same angle in (-1/2, 1/2] turn."""
    return turns - math.ceil(turns - 0.5)


def node_and_perigee(seconds):
    """Mean longitudes of the ascending node and of the perigee, degrees."""
    t = (J2000_OF_EPOCH + seconds / 86400.0 - 2451545.0) / 36525.0
    node = 125.0445479 - 1934.1362891 * t + 0.0020754 * t * t + t ** 3 / 467441.0
    perigee = 83.3532465 + 4069.0137287 * t - 0.0103200 * t * t - t ** 3 / 80053.0
    return node, perigee


class Orbit:
    """The lunar orbit's angles at one time, radians: I, nu, xi and P = p - xi."""

    def __init__(self, seconds):
        node, perigee = node_and_perigee(seconds)
        self.set_node(math.radians((node + 180.0) % 360.0 - 180.0))
        self.P = math.radians(perigee) - self.xi

    def set_node(self, n):
        """I, nu and xi for a node longitude n in radians."""
        w, i = math.radians(OBLIQUITY), math.radians(INCLINATION)
        self.cos_i = math.cos(i) * math.cos(w) - math.sin(i) * math.sin(w) * math.cos(n)
        self.I = math.acos(self.cos_i)
        # Napier's analogies (Schureman 4, 5): continuous over a node longitude in (-180, 180].
        a = math.atan(math.cos((w - i) / 2) / math.cos((w + i) / 2) * math.tan(n / 2)) - n / 2
        b = math.atan(math.sin((w - i) / 2) / math.sin((w + i) / 2) * math.tan(n / 2)) - n / 2
        self.xi = -(a + b)
        self.nu = a - b

    def f_mm(self):  # 73
        return (2.0 / 3.0 - math.sin(self.I) ** 2) / mean(lambda o: 2.0 / 3.0 - math.sin(o.I) ** 2)

    def f_o1(self):  # 75
        return math.sin(self.I) * math.cos(self.I / 2) ** 2 / MEAN_O1

    def f_j1(self):  # 76
        return math.sin(2 * self.I) / MEAN_J1

    def f_oo1(self):  # 77
        return math.sin(self.I) * math.sin(self.I / 2) ** 2 / MEAN_OO1

    def f_m2(self):  # 78
        return math.cos(self.I / 2) ** 4 / MEAN_M2

    def f_79(self):  # 79
        return math.sin(self.I) ** 2 / MEAN_KJ2

    def f_m3(self):  # 149
        return math.cos(self.I / 2) ** 6 / MEAN_M3

    def f_m1(self):  # 206: O1's factor over Qa (Schureman 197)
        c = self.cos_i / math.cos(self.I / 2) ** 2
        return self.f_o1() * math.sqrt(0.25 + 1.5 * c * math.cos(2 * self.P) + 2.25 * c * c)

    def f_l2(self):  # 215: M2's factor over Ra (Schureman 213)
        t2 = math.tan(self.I / 2) ** 2
        ra = math.sqrt(1 - L2_PERIGEE * t2 * math.cos(2 * self.P) + 36 * t2 * t2)
        return math.cos(self.I / 2) ** 4 / MEAN_L2 * ra

    def k1(self):
        """Lunar-solar K1 as a complex number: its length gives f (227), its angle nu' (224)."""
        s = math.sin(2 * self.I)
        return complex(s * math.cos(self.nu) + K1_SOLAR, s * math.sin(self.nu))

    def k2(self):
        """Lunar-solar K2: length f (235), angle 2nu'' (232)."""
        s = math.sin(self.I) ** 2
        return complex(s * math.cos(2 * self.nu) + K2_SOLAR, s * math.sin(2 * self.nu))

    def f_k1(self):  # 227
        s = math.sin(2 * self.I)
        return math.sqrt(0.8965 * s * s + 0.6001 * s * math.cos(self.nu) + 0.1006)

    def f_k2(self):  # 235
        s = math.sin(self.I) ** 2
        return math.sqrt(19.099 * s * s + 2.7693 * s * math.cos(2 * self.nu) + 0.10099)

    def q(self):  # M1's perigee term (Schureman 195)
        return math.atan2((5 * self.cos_i - 1) * math.sin(self.P), (7 * self.cos_i + 1) * math.cos(self.P))

    def r(self):  # L2's perigee term (Schureman 214)
        t2 = math.tan(self.I / 2) ** 2
        return math.atan2(math.sin(2 * self.P), 1 / (6 * t2) - math.cos(2 * self.P))


_means = {}


class _NodeOnly(Orbit):
    def __init__(self, node_degrees):
        self.set_node(math.radians(node_degrees))
        self.P = 0.0


def mean(quantity):
    """The mean of a function of the orbit over a full turn of the node."""
    code = quantity.__code__
    key = (code.co_code, code.co_consts, code.co_names)
    if key not in _means:
        n = 3600
        _means[key] = sum(quantity(_NodeOnly(-180.0 + 360.0 * (k + 0.5) / n)) for k in range(n)) / n
    return _means[key]


def turns(radians):
    return radians / (2 * math.pi)


# The nodal tables: name, samples, step, quantity (a factor or an angle in turns).
NODAL = [
    ("f73_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_mm()),
    ("f75_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_o1()),
    ("f76_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_j1()),
    ("f77_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_oo1()),
    ("f78_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_m2()),
    ("f79_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_79()),
    ("f149_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_m3()),
    ("f227_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_k1()),
    ("f235_table", SAMPLES_COARSE, STEP_COARSE, lambda o: o.f_k2()),
    ("xi_table", SAMPLES_COARSE, STEP_COARSE, lambda o: turns(o.xi)),
    ("ni_table", SAMPLES_COARSE, STEP_COARSE, lambda o: turns(o.nu)),
    ("minus_ni_1_table", SAMPLES_COARSE, STEP_COARSE, lambda o: 1 - turns(math.atan2(o.k1().imag, o.k1().real))),
    ("ni_2_table", SAMPLES_COARSE, STEP_COARSE, lambda o: turns(math.atan2(o.k2().imag, o.k2().real))),
    ("f206_table", SAMPLES_FINE, STEP_FINE, lambda o: o.f_m1()),
    ("f215_table", SAMPLES_FINE, STEP_FINE, lambda o: o.f_l2()),
    # Kept about one whole turn, so that neighbouring samples never straddle a wrap.
    ("minus_ni_q_table", SAMPLES_FINE, STEP_FINE, lambda o: 1 + wrap(turns(o.q() - o.nu - o.P))),
    ("xi_ni_r_table", SAMPLES_FINE, STEP_FINE, lambda o: 1 + wrap(turns(2 * o.xi - 2 * o.nu - o.r()))),
]


def nodal_tables():
    tables = {}
    for name, count, step, quantity in NODAL:
        values = [rounded(quantity(Orbit(k * step)) * ONE) for k in range(count)]
        # The engine interpolates with a 32-bit product of the step's fraction and the difference.
        widest = max(abs(b - a) for a, b in zip(values, values[1:]))
        assert widest * (step - 1) < 2 ** 31, name
        tables[name] = values
    return tables


def fixed_tables():
    return {
        "sqrt_array": [rounded(ONE * math.sqrt(k / 64.0)) for k in range(257)],
        "sqrt_scale": [1 << k for k in range(9)],
        "distance_array": [rounded(ONE * math.sqrt(1 + (k / 128.0) ** 2)) for k in range(130)],
        "sin_array": [rounded(ONE * math.sin(2 * math.pi * k / 512)) for k in range(513)],
        "atan_array": [rounded(ONE * math.atan(k / 128.0) / (2 * math.pi)) for k in range(130)],
    }


def factor_bounds(tables):
    """Largest value of each node factor entry 0..36 of the global data over the tables' span,
    derived as the engine derives it (in doubles), with a margin for its roundings."""
    dest = {"f73_table": 1, "f75_table": 3, "f76_table": 4, "f77_table": 5, "f78_table": 6, "f79_table": 7,
            "f149_table": 8, "f227_table": 11, "f235_table": 12, "f206_table": 9, "f215_table": 10}
    products = [(14, 3, 6), (15, 14, 6), (16, 14, 12), (17, 15, 6), (18, 6, 10), (19, 6, 11), (20, 6, 12),
                (21, 20, 12), (22, 18, 12), (25, 24, 10), (26, 24, 11), (27, 24, 12), (29, 24, 6), (30, 29, 10),
                (31, 29, 11), (32, 29, 12), (34, 33, 10), (35, 33, 11), (36, 29, 24)]
    best = [0.0] * 37
    for k in range(SAMPLES_FINE):
        e = [0.0] * 37
        for name, d in dest.items():
            values = tables[name]
            if len(values) == SAMPLES_FINE:
                e[d] = values[k] / ONE
            else:  # a coarse table between its samples
                i, x = divmod(k, 4)
                j = min(i + 1, SAMPLES_COARSE - 1)
                e[d] = (values[i] + (values[j] - values[i]) * x / 4.0) / ONE
        e[0] = 1.0
        e[2] = 65007 / ONE * e[7]
        e[13] = e[3] ** 2
        e[24] = e[6] ** 2
        e[33] = e[24] ** 2
        for d, a, b in products:
            e[d] = e[a] * e[b]
        e[23] = e[19] * e[11] ** 2
        e[28] = e[20] ** 2
        best = [max(a, b) for a, b in zip(best, e)]
    # Between samples and through the fixed-point roundings a factor can pass its sampled largest
    # value by a little: one part in a thousand covers both.
    # Entry 0 is exactly 1.0.
    return [ONE] + [int(math.ceil(b * 1.001 * ONE)) for b in best[1:]]


def emit(out, name, ctype, values, per_line=10):
    out.append("extern const %s %s[%d] = {" % (ctype, name, len(values)))
    for k in range(0, len(values), per_line):
        out.append("    " + ", ".join(str(v) for v in values[k:k + per_line]) + ",")
    out.append("};")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    fixed = fixed_tables()
    nodal = nodal_tables()
    out = ["// Generated by tools/tc_tables.py; do not edit.", '#include "vectorkit/tc_fixed.h"',
           '#include "vectorkit/tc_harmonic.h"', ""]
    emit(out, "sqrt_array", "ULONG", fixed["sqrt_array"])
    emit(out, "sqrt_scale", "ULONG", fixed["sqrt_scale"])
    emit(out, "distance_array", "ULONG", fixed["distance_array"])
    emit(out, "sin_array", "SLONG", fixed["sin_array"])
    emit(out, "atan_array", "UINT16", fixed["atan_array"])
    for name, _, _, _ in NODAL:
        emit(out, name, "SLONG", nodal[name])
    emit(out, "node_factor_bound", "fixed", factor_bounds(nodal))
    text = "\n".join(out) + "\n"
    with open(sys.argv[1], "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
