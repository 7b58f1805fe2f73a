#include "vectorkit/tc_moon_phase.h"

namespace {

constexpr SLONG kMeanQuarter = 637861;
constexpr SLONG kFirstQuarter = 483638;
constexpr fixed kAnomaly0 = 36694;     // turns at k = 0
constexpr fixed kAnomalyStep = 17559;  // turns per quarter
constexpr fixed kAmplitude = 122055819;

// The quarter index the arithmetic starts from: how many mean quarters t lies past the first.
SLONG quartersPast(ULONG t) {
    return t < (ULONG)kFirstQuarter ? -1 : (SLONG)((t - kFirstQuarter) / kMeanQuarter);
}

}  // namespace

SLONG moon_approximated_phase(SLONG k) {
    const fixed anomaly = fixed_add(kAnomaly0, fixed_multiply_int(kAnomalyStep, k));
    const SLONG c = round_fixed_to_int(fixed_multiply(kAmplitude, fixed_positive_sin(anomaly)));
    return k * kMeanQuarter + kFirstQuarter - 24 * c;
}

SLONG moon_phase_instant(SLONG k) {
    return moon_approximated_phase(k) + moon_phase_correction[k];
}

ERRORCODE next_moon_phase(ULONG t, ULONG* time, SINT* phase) {
    const SLONG q = quartersPast(t);
    SLONG k = q <= 0 ? 0 : q - 1;
    for (; k < TC_QUARTERS; k++) {
        const ULONG found = (ULONG)moon_phase_instant(k);
        if (found > t) {
            *time = found;
            *phase = k % 4;
            return TC_PHASE_OK;
        }
    }
    return TC_PHASE_OUTSIDE;
}

ERRORCODE previous_moon_phase(ULONG t, ULONG* time, SINT* phase) {
    const SLONG q = quartersPast(t);
    // Past the table's last instant the quarter that follows it is unknown.
    if (t > (ULONG)moon_phase_instant(TC_QUARTERS - 1)) return TC_PHASE_OUTSIDE;
    SLONG i = q < 0 ? 2 : (q + 2 < TC_QUARTERS - 1 ? q + 2 : TC_QUARTERS - 1);
    for (; i >= 0; i--) {
        const ULONG found = (ULONG)moon_phase_instant(i);
        if (found < t) {
            *time = found;
            *phase = i % 4;
            return TC_PHASE_OK;
        }
    }
    return TC_PHASE_OUTSIDE;
}

ERRORCODE moon_phase_fraction(ULONG t, fixed* fraction) {
    if (t < (ULONG)moon_phase_instant(0)) return TC_PHASE_OUTSIDE;
    // Quarter d is the first at or after t, e the one before it; d starts at 1 so that e exists.
    SLONG d = quartersPast(t) - 2;
    if (d < 1) d = 1;
    while (d < TC_QUARTERS && (ULONG)moon_phase_instant(d) < t) d++;
    if (d >= TC_QUARTERS) return TC_PHASE_OUTSIDE;
    const ULONG e = (ULONG)moon_phase_instant(d - 1), end = (ULONG)moon_phase_instant(d);
    const fixed lunations = fixed_add(int_to_fixed(d - 1), fixed_long_ratio(t - e, end - e));
    *fraction = fixed_scale(lunations, 4);
    return TC_PHASE_OK;
}
