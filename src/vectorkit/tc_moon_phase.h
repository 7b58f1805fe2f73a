#pragma once
// Instants of the moon's four principal phases in fixed point, in seconds since 2000-01-01 00:00
// UTC: a two-term approximation per quarter index k (0 the new moon of 2000-01-06, then first
// quarter, full moon, last quarter, ...) corrected by a generated table of 2524 quarters, to
// January 2051. Phase numbers: 0 new moon, 1 first quarter, 2 full moon, 3 last quarter.
//
// A time whose answer needs a quarter before index 0 or past the table's last one is refused
// with TC_PHASE_OUTSIDE and nothing is written.

#include "base/gp_navig.h"
#include "vectorkit/tc_fixed.h"

constexpr ERRORCODE TC_PHASE_OK = 0x80000000u;
constexpr ERRORCODE TC_PHASE_OUTSIDE = 0x1001001Eu;
constexpr SLONG TC_QUARTERS = 2524;

// Seconds, the true instant of quarter k less its approximation (tools/tc_moon_table.py).
extern const SINT16 moon_phase_correction[TC_QUARTERS];

// The approximated instant of quarter k, without the table's correction.
SLONG moon_approximated_phase(SLONG k);
// The corrected instant of quarter k, 0 <= k < TC_QUARTERS.
SLONG moon_phase_instant(SLONG k);

// The first phase instant after t (t itself excluded) and its phase number.
ERRORCODE next_moon_phase(ULONG t, ULONG* time, SINT* phase);
// The last phase instant before t (t itself excluded) and its phase number.
ERRORCODE previous_moon_phase(ULONG t, ULONG* time, SINT* phase);
// Lunations since the new moon of 2000-01-06 at t: the integer part counts them, the fraction is
// the phase (0 new, 0.25 first quarter, 0.5 full, 0.75 last quarter), linear between the quarters.
ERRORCODE moon_phase_fraction(ULONG t, fixed* fraction);
