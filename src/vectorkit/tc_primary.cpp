/*
 * Computes tide heights and current speeds at local times and searches for the extremes and slacks
 * around a time. Station terms are set up for one moment and reused until the time has moved more
 * than TERMS_REFRESH from it. A search walks in steps until the derivative, or a current's speed,
 * changes sign, and then passes that bracket to search_zero. The derivative uses amplitudes scaled
 * by ratios, which must belong to the same station. A positive derivative here means a falling
 * height or speed, which decides the event types.
 */
#include "vectorkit/tc_primary.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

constexpr ULONG kWindow = 144000;       // 40 hours
constexpr ULONG kEventWindow = 108000;  // 30 hours: currents' refinement limit
constexpr ULONG kZeroStep = 600;        // while the derivative is exactly 0
constexpr ULONG kBracket = 10800;       // tide extremes' probe spacing
constexpr ULONG kHour = 3600;           // current events' probe spacing
constexpr ULONG kFinal = 60;            // search_zero's last bracket

// The secant's offset into a bracket of d seconds, or its middle where there is no secant.
ULONG secantOffset(SLONG f_lo, SLONG f_hi, ULONG d) {
    // Two values of opposite sign can differ by more than 32 bits hold, so the difference is taken
    // in 64 bits, and one that does not fit falls back to the middle.
    const S64 difference = (S64)f_lo - f_hi;
    if (difference != 0 && difference >= INT32_MIN && difference <= INT32_MAX) {
        // The share of the bracket before the zero is f_lo / (f_lo - f_hi). With 300, -100 and
        // 3600 seconds it is 0.75, an offset of 2700.
        const fixed share = fixed_divide(f_lo, (fixed)difference);
        const SLONG r = round_fixed_to_int(fixed_multiply_int(share, (SLONG)d));
        if (r >= 0 && (ULONG)r <= d) return (ULONG)r;
    }
    return d / 2;
}

template <typename Evaluate>
void computeArray(const HARMONIC_STATION* station, ULONG t0, ULONG step, ULONG n, SLONG* out,
                  Evaluate evaluate) {
    if (n == 0) return;
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    compute_local_tide_data(station, terms, t0);
    ULONG s = t0, t = t0;
    out[0] = round_fixed_to_int(evaluate(terms, t0));
    for (ULONG k = 1; k < n; k++) {
        t += step;
        // The subtraction is unsigned, so sample times must not run backwards or wrap. Terms
        // exactly TERMS_REFRESH old are still used.
        if (t - s > TERMS_REFRESH) {
            compute_local_tide_data(station, terms, t);
            s = t;
        }
        out[k] = round_fixed_to_int(evaluate(terms, t));
    }
}

// Multiplies in place and leaves the arguments alone. Terms must be freshly set up before each
// call, or the ratios are applied twice.
void scaleByRatios(const HARMONIC_STATION* station, const fixed* ratios, TIDE_TERM* terms) {
    const ULONG n = harmonic_component_count(station);
    for (ULONG k = 0; k < n; k++) terms[k].Amplitude = fixed_multiply(terms[k].Amplitude, ratios[k]);
}

void prepareRatios(const HARMONIC_STATION* station, fixed* ratios) {
    compute_component_ratios(station, search_min_period(station), ratios);
}

// The current speed S(t) in fixed thousandths of a knot.
fixed currentSpeed(const HARMONIC_CURRENT_STATION* c, const TIDE_TERM* terms, ULONG t) {
    const fixed sum = sum_variable_components(&c->Harmonics, terms, t);
    const fixed datum = int_to_fixed(c->Harmonics.Datum);
    if (!c->SquareRootSpeed) return fixed_add(sum, datum);
    // The root is taken of the magnitude and given the sum's sign back, so ebb stays negative.
    // 0xA0000 is 10 in 16.16 fixed point. A sum of -4 with datum 5 gives -2, then -20 + 5 = -15,
    // and -150 after the last factor.
    const fixed root = sum >= 0 ? fixed_square_root(sum) : fixed_minus(fixed_square_root(fixed_minus(sum)));
    return fixed_multiply_int(fixed_add(fixed_multiply(root, 0xA0000), datum), 10);
}

bool sqrtResultInDomain(const HARMONIC_CURRENT_STATION* c) {
    if (!c->SquareRootSpeed) return true;
    const double root = std::sqrt((double)harmonic_amplitude_bound(&c->Harmonics) / 65536.0);
    // Bounds the largest result of currentSpeed by what 16.16 can hold. An amplitude bound of
    // 32761 has root 181, so a datum of 1500 gives 10 * (1810 + 1500) = 33100 and is refused.
    return 10.0 * (10.0 * root + std::abs((double)c->Harmonics.Datum)) <= 32767.0;
}

}  // namespace

// Narrows a bracket whose ends have values of opposite sign. s is the time the given terms were
// set up for; a wrong s would let stale terms be used. An empty bracket answers t_lo.
ULONG search_zero(const void* context, void* aux, TIDE_TERM* terms, ULONG s, ULONG t_lo, ULONG t_hi,
                  SLONG f_lo, SLONG f_hi, TC_SETUP_CALLBACK setup, TC_EVALUATE_CALLBACK evaluate) {
    if (t_hi <= t_lo) return t_lo;
    for (;;) {
        const ULONG d = t_hi - t_lo;
        const ULONG r = secantOffset(f_lo, f_hi, d);
        // Within a minute the secant's point is returned without another evaluation.
        if (d <= kFinal) return t_lo + r;
        // One third bisection, two thirds secant.
        ULONG m = t_lo + (ULONG)(((U64)(d / 2) + 2 * (U64)r) / 3);
        if (m <= t_lo || m >= t_hi) m = t_lo + d / 2;
        // m can fall on either side of s, so the age is checked in both directions to keep the
        // unsigned difference from wrapping.
        if ((m > s && m - s > TERMS_REFRESH) || (s > m && s - m > TERMS_REFRESH)) {
            setup(context, aux, terms, m);
            s = m;
        }
        const SLONG e = evaluate(context, aux, terms, m);
        if (e == 0) return m;
        // The end with the same sign as e is replaced, which keeps the zero between two values of
        // opposite sign.
        if (fixed_same_sign(f_lo, e)) {
            t_lo = m;
            f_lo = e;
        } else {
            t_hi = m;
            f_hi = e;
        }
    }
}

void compute_local_tide_data(const HARMONIC_STATION* station, TIDE_TERM* terms, ULONG t) {
    GLOBAL_TIDE_DATA data;
    // t is local, the global data are for UTC. The unsigned subtraction also handles negative
    // offsets: 100000 with an offset of -18000 gives 118000.
    compute_global_tide_data(data, t - (ULONG)station->ZoneOffset);
    set_tide_data(station, data, terms);
}

SLONG compute_primary_tide(const HARMONIC_STATION* station, ULONG t) {
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    compute_local_tide_data(station, terms, t);
    return round_fixed_to_int(sum_components(station, terms, t));
}

void compute_primary_tide_array(const HARMONIC_STATION* station, ULONG t0, ULONG step, ULONG n,
                                SLONG* heights) {
    computeArray(station, t0, step, n, heights,
                 [station](const TIDE_TERM* terms, ULONG t) { return sum_components(station, terms, t); });
}

// Callback form for search_zero, with the ratios passed as aux. It rebuilds the terms before
// scaling them, so repeated calls do not compound the ratios.
void setup_derivative(const void* station, void* ratios, TIDE_TERM* terms, ULONG t) {
    const HARMONIC_STATION* h = static_cast<const HARMONIC_STATION*>(station);
    compute_local_tide_data(h, terms, t);
    scaleByRatios(h, static_cast<const fixed*>(ratios), terms);
}

SLONG evaluate_tide_derivative(const void* station, void*, TIDE_TERM* terms, ULONG t) {
    return compute_primary_derivative(static_cast<const HARMONIC_STATION*>(station), terms, t);
}

// Fills ratios and then searches. Repeated searches at one station can call the prepared form
// directly while ratios still holds that station's values.
void next_primary_tide(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t, fixed* ratios) {
    prepareRatios(station, ratios);
    next_primary_tide_prepared(event, station, t, ratios);
}

void next_primary_tide_prepared(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t,
                                 fixed* ratios) {
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    setup_derivative(station, ratios, terms, t);
    ULONG s = t;
    const auto probe = [&](ULONG x) {
        if (x - s > TERMS_REFRESH) {
            setup_derivative(station, ratios, terms, x);
            s = x;
        }
        return compute_primary_derivative(station, terms, x);
    };
    const ULONG limit = t + kWindow;
    // Holds when t + kWindow wraps around, and then no search is made.
    if (t >= limit) return set_tide_event(event, NOTIDE, t);
    ULONG x = t;
    fixed f = compute_primary_derivative(station, terms, x);
    // An extreme exactly at t is passed over: the walk needs a non-zero sign to compare the later
    // probes with.
    while (f == 0) {
        x = time_after(x, kZeroStep);
        if (x >= limit) return set_tide_event(event, NOTIDE, x);
        f = probe(x);
    }
    for (ULONG p = x;; p = x) {
        x = time_after(p, kBracket);
        const fixed g = probe(x);
        // A fall before the crossing ends in a low water.
        const ULONG type = f > 0 ? LOW_TIDE : HIGH_TIDE;
        if (g == 0) return set_tide_event(event, type, x);
        if (!fixed_same_sign(f, g)) {
            // A bracket that reaches the limit is not refined, even with a sign change in it.
            // Starting at t, the last usable probe is the 13th, at 140400 seconds, as the 14th at
            // 151200 lies past 144000.
            if (x >= limit) return set_tide_event(event, NOTIDE, x);
            return set_tide_event(event, type,
                                  search_zero(station, ratios, terms, s, p, x, f, g, setup_derivative,
                                              evaluate_tide_derivative));
        }
        if (x >= limit) return set_tide_event(event, NOTIDE, x);
        f = g;
    }
}

void previous_primary_tide(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t, fixed* ratios) {
    prepareRatios(station, ratios);
    previous_primary_tide_prepared(event, station, t, ratios);
}

void previous_primary_tide_prepared(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t,
                                 fixed* ratios) {
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    setup_derivative(station, ratios, terms, t);
    ULONG s = t;
    const auto probe = [&](ULONG x) {
        if (s - x > TERMS_REFRESH) {
            setup_derivative(station, ratios, terms, x);
            s = x;
        }
        return compute_primary_derivative(station, terms, x);
    };
    // Earlier than this, t - kWindow would wrap to a huge limit.
    if (t < kWindow) return set_tide_event(event, NOTIDE, t);
    const ULONG limit = t - kWindow;
    ULONG x = t;
    fixed e = compute_primary_derivative(station, terms, x);
    while (e == 0) {
        x = time_before(x, kZeroStep);
        if (x <= limit) return set_tide_event(event, NOTIDE, x);
        e = probe(x);
    }
    for (ULONG p = x;; p = x) {
        x = time_before(p, kBracket);
        const fixed g = probe(x);
        // A rise after the crossing follows a low water.
        const ULONG type = e <= 0 ? LOW_TIDE : HIGH_TIDE;
        if (g == 0) return set_tide_event(event, type, x);
        if (!fixed_same_sign(e, g)) {
            if (x <= limit) return set_tide_event(event, NOTIDE, x);
            // The walk goes backwards, so x is the earlier end and p the later one; g and e are
            // passed in that order to match.
            return set_tide_event(event, type,
                                  search_zero(station, ratios, terms, s, x, p, g, e, setup_derivative,
                                              evaluate_tide_derivative));
        }
        if (x <= limit) return set_tide_event(event, NOTIDE, x);
        e = g;
    }
}

SLONG compute_primary_current(const HARMONIC_CURRENT_STATION* station, ULONG t) {
    assert(sqrtResultInDomain(station));
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    compute_local_tide_data(&station->Harmonics, terms, t);
    return round_fixed_to_int(currentSpeed(station, terms, t));
}

void compute_primary_current_array(const HARMONIC_CURRENT_STATION* station, ULONG t0, ULONG step, ULONG n,
                                   SLONG* speeds) {
    assert(sqrtResultInDomain(station));
    computeArray(&station->Harmonics, t0, step, n, speeds,
                 [station](const TIDE_TERM* terms, ULONG t) { return currentSpeed(station, terms, t); });
}

// Returns the raw fixed value, not the rounded speed of the arrays, so that the search keeps the
// fraction and its sign near zero.
SLONG evaluate_primary_current(const void* station, void*, TIDE_TERM* terms, ULONG t) {
    return currentSpeed(static_cast<const HARMONIC_CURRENT_STATION*>(station), terms, t);
}

void setup_primary_current(const void* station, void*, TIDE_TERM* terms, ULONG t) {
    compute_local_tide_data(&static_cast<const HARMONIC_CURRENT_STATION*>(station)->Harmonics, terms, t);
}

void next_primary_current(TIDE_EVENT* event, const HARMONIC_CURRENT_STATION* station, ULONG t,
                          fixed* ratios) {
    assert(sqrtResultInDomain(station));
    const HARMONIC_STATION* h = &station->Harmonics;
    const ULONG n = harmonic_component_count(h);
    // Plain terms for the speed, ratio-scaled ones for its derivative, set up together.
    TIDE_TERM plain[MAX_STATION_COMPONENTS], scaled[MAX_STATION_COMPONENTS];
    ULONG s = t;
    const auto setupAt = [&](ULONG x) {
        compute_local_tide_data(h, plain, x);
        for (ULONG k = 0; k < n; k++)
            scaled[k] = {fixed_multiply(plain[k].Amplitude, ratios[k]), plain[k].Argument};
        s = x;
    };
    const auto speed = [&](ULONG x) { return currentSpeed(station, plain, x); };
    const auto derivative = [&](ULONG x) { return compute_primary_derivative(h, scaled, x); };
    // setupAt reads the ratios, so they must be filled before its first call.
    prepareRatios(h, ratios);
    setupAt(t);
    const ULONG limit1 = t + kEventWindow, limit2 = t + kWindow;
    ULONG x = t;
    fixed b = 0, e = 0;
    if (limit1 > t) {
        b = speed(x);
        e = derivative(x);
        // Both signs are needed before the walk: the speed's to recognize a slack, the
        // derivative's to recognize a maximum.
        while (b == 0 || e == 0) {
            x = time_after(x, kZeroStep);
            if (x >= limit1) break;
            if (x - s > TERMS_REFRESH) setupAt(x);
            b = speed(x);
            e = derivative(x);
        }
    }
    ULONG p = x;
    fixed l = 0, g = 0;
    for (;; p = x) {
        if (p >= limit2) return set_tide_event(event, NOCURR, p);
        x = time_after(p, kHour);
        if (x - s > TERMS_REFRESH) setupAt(x);
        l = speed(x);
        // Positive speed is flood, so a zero reached from above is the slack before ebb.
        if (l == 0) return set_tide_event(event, b > 0 ? SLACK_BEFORE_EBB : SLACK_BEFORE_FLOOD, x);
        // A change of the speed's sign within the hour comes first.
        if (!fixed_same_sign(l, b)) break;
        // When the speed has changed sign the loop ends before this, leaving g from an earlier
        // probe. The slack search below does not read g.
        g = derivative(x);
        if (g == 0) return set_tide_event(event, e > 0 ? MAX_EBB : MAX_FLOOD, x);
        if (!fixed_same_sign(g, e)) break;
        b = l;
        e = g;
    }
    // Brackets are refined only if they end before 30 hours. Without any sign change the walk
    // itself goes on to 40 hours before it gives NOCURR.
    if (x >= limit1) return set_tide_event(event, NOCURR, x);
    if (fixed_same_sign(b, l))
        return set_tide_event(
            event, e > 0 ? MAX_EBB : MAX_FLOOD,
            search_zero(h, ratios, scaled, s, p, x, e, g, setup_derivative, evaluate_tide_derivative));
    // The slack search refreshes the plain terms and needs no ratios, while the search for a
    // maximum works on the scaled ones.
    return set_tide_event(
        event, b > 0 ? SLACK_BEFORE_EBB : SLACK_BEFORE_FLOOD,
        search_zero(station, nullptr, plain, s, p, x, b, l, setup_primary_current, evaluate_primary_current));
}

// Call this before the current functions: they check the square root's range only by assert, which
// is gone when NDEBUG is defined.
BOOL current_station_in_domain(const HARMONIC_CURRENT_STATION* station) {
    return harmonic_station_in_domain(&station->Harmonics) && sqrtResultInDomain(station);
}
