/*
 * Divides, takes square roots and converts to polar form in 16.16 fixed point, using rounded
 * integer steps and interpolated tables. Division works on magnitudes and restores the sign last,
 * while the root and polar routines first bring their argument into table range. fixed_scale and
 * fixed_divide leave it to the caller to pass a non-zero divisor.
 */
#include "vectorkit/tc_fixed.h"

fixed fixed_scale(fixed a, ULONG n) {
    // Halves round away from zero on both sides: 7 by 2 gives 4 and -7 by 2 gives -4.
    if (a >= 0) return (fixed)(((ULONG)a + n / 2) / n);
    return (fixed)(0u - (n / 2 - (ULONG)a) / n);
}

// Sixteen restoring steps, then the half-up rounding from the remainder.
ULONG fixed_ratio_from_steps(ULONG r, ULONG b) {
    // Needs r below b, and b no more than 2^31 so that the doubling can't wrap. For r 2 and b 3
    // the steps give 43690 with remainder 2, which rounds to 43691.
    ULONG q = 0;
    for (int k = 0; k < 16; k++) {
        r <<= 1;
        q <<= 1;
        if (r >= b) {
            r -= b;
            q++;
        }
    }
    return 2 * r >= b ? q + 1 : q;
}

// The quotient of two magnitudes, 16 fraction bits, wrapping from 65536.0 on. The integer part
// and the restoring steps on the remainder are one division of ma x 2^16.
static ULONG u32MagnitudeQuotient(ULONG ma, ULONG mb) {
    const U64 n = (U64)ma << 16, q = n / mb, r = n % mb;
    return (ULONG)(2 * r >= mb ? q + 1 : q);
}

fixed fixed_divide(fixed a, fixed b) {
    const ULONG q = u32MagnitudeQuotient(fixed_magnitude(a), fixed_magnitude(b));
    if (q == 0) return 0;
    return (a < 0) != (b < 0) ? (fixed)(0u - q) : (fixed)q;
}

// sqrt_array interpolated at b, 0x10000 <= b < 0x40000.
static ULONG u32SqrtTable(ULONG b) {
    const ULONG i = b >> 10, f = b & 0x3FF;
    return sqrt_array[i] + ((f * (sqrt_array[i + 1] - sqrt_array[i]) + 0x200) >> 10);
}

fixed fixed_square_root(fixed a) {
    if (a <= 0) return 0;
    ULONG b = (ULONG)a, k = 0;
    if (b < 0x40000) {
        // Each factor of 4 in b doubles the root, so k counts the doublings to take out. 0x1000
        // becomes 0x10000 with k 2, and the root 1.0 scales back to 0.25.
        while (b <= 0x3FFF) {
            b <<= 4;
            k += 2;
        }
        if (b < 0x10000) {
            b <<= 2;
            k += 1;
        }
        const ULONG v = u32SqrtTable(b);
        return k == 0 ? (fixed)v : fixed_scale((fixed)v, sqrt_scale[k]);
    }
    while (b > 0xFFFFF) {
        b = (b + 8) >> 4;
        k += 2;
    }
    // A loop, not a single test: 0xFFFFF rounds up to 0x40000 and needs a second pass.
    while (b > 0x3FFFF) {
        b = (b + 2) >> 2;
        k += 1;
    }
    const ULONG c = sqrt_scale[k] * u32SqrtTable(b);
    // One Newton step, the mean of c and a / c, wins back the precision lost by shifting and
    // interpolating.
    const ULONG s = c + (ULONG)fixed_divide(a, (fixed)c);
    return (fixed)((s + 1) >> 1);
}

// The interpolation of fixed_distance and fixed_reduced_atan: the table entry and the increment.
template <typename T>
static ULONG u32Increment(const T* table, ULONG a, ULONG* entry) {
    // An argument of 0x10000 reads entries 128 and 129, the latter with weight 0, so a table has
    // to extend one entry past 1.0.
    const ULONG i = a >> 9, f = a & 0x1FF;
    *entry = table[i];
    return (f * (ULONG)(table[i + 1] - table[i]) + 256) >> 9;
}

fixed fixed_distance(fixed a) {
    ULONG entry;
    const ULONG up = u32Increment(distance_array, (ULONG)a, &entry);
    return (fixed)(entry + up);
}

fixed fixed_reduced_atan(fixed a) {
    ULONG entry;
    const ULONG up = u32Increment(atan_array, (ULONG)a, &entry);
    return (fixed)(entry + up);
}

void cartesian_to_polar(fixed x, fixed y, fixed* angle, fixed* radius) {
    const ULONG ax = fixed_magnitude(x), ay = fixed_magnitude(y);
    ULONG t, m, e, entry;
    // Dividing the smaller side by the larger keeps the ratio within 1.0, and the radius is the
    // larger side times fixed_distance of it.
    if (ay < ax) {
        t = u32MagnitudeQuotient(ay, ax);
        const ULONG up = u32Increment(atan_array, t, &entry);
        e = entry + up;
        m = ax;
    } else {
        if (ay == 0) {
            *angle = 0;
            *radius = 0;
            return;
        }
        t = u32MagnitudeQuotient(ax, ay);
        const ULONG up = u32Increment(atan_array, t, &entry);
        e = 0x4000 - entry - up;
        m = ay;
    }
    // A full turn is 0x10000. For x and y both -1.0 the angle goes from 0x2000 to 0x6000 and then
    // 0xA000. The zero test keeps the result below a full turn.
    if (x < 0) e = 0x8000 - e;
    if (y < 0 && e != 0) e = 0x10000 - e;
    *angle = (fixed)e;
    *radius = fixed_multiply((fixed)m, fixed_distance((fixed)t));
}
