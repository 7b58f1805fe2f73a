/*
 * Predicts tide heights in fixed-point millimetres by expanding the main constants into three
 * constituent groups and summing their terms at a given time. build_ba_groups has to run first,
 * then compute_local_ba_tide_data, and only then compute_ba_tide, which reads the terms the second
 * step left; Heights keeps that order for the public height calls. The search for the next high or
 * low water walks forward until the tide turns, narrows the bracket around the turn and fits a
 * parabola through its three points.
 */
#include "vectorkit/tc_ba.h"

#include <cmath>
#include <cstdint>

// Phase offsets and ratios as stored: RHO1's ratio is 2384, one more than NU2's.
const BA_ELEMENT ba_m2_elements[BA_M2_COUNT] = {
    {0, 0, 0, 65536},     {0, 16, 60075, 1661}, {0, 17, 60075, 2003}, {0, 12, 62805, 12548},
    {0, 13, 62805, 2383}, {0, 32, 2731, 484},   {0, 15, 2731, 1853},
};
const BA_ELEMENT ba_s2_elements[BA_S2_COUNT] = {{1, 1, 0, 65536}, {1, 18, 0, 3841}, {1, 14, 0, 17836}};
// The first row hangs on K1 and the second on O1; the pair is looked up row by row, so one group
// can mix both.
const BA_ELEMENT ba_simple_elements[BA_SIMPLE_COUNT] = {
    {2, 2, 0, 65536}, {2, 40, 0, 1271}, {2, 11, 0, 21688}, {2, 42, 0, 933},   {2, 22, 0, 3664},
    {3, 3, 0, 65536}, {3, 28, 0, 1661}, {3, 38, 0, 2003},  {3, 10, 0, 12548}, {3, 33, 0, 2384},
};

namespace {

constexpr ULONG kBaWindow = 144000;  // 40 hours
constexpr ULONG kCoarse = 600;
// Three hours is about half the time from a high water to the next low one; a much longer step
// could jump over both and miss the turn.
constexpr ULONG kBaBracket = 10800;
constexpr ULONG kBaFinal = 180;
// The refinement halves its bracket every step or two; a bound keeps degenerate brackets finite.
constexpr int kMaxRefinements = 128;

const BA_CONSTANT& mainConstant(const BA_TIDE_PARAMS* p, SLONG pair) {
    switch (pair) {
        case 0:
            return p->M2;
        case 1:
            return p->S2;
        case 2:
            return p->K1;
        default:
            return p->O1;
    }
}

// Each component takes its main constant's phase plus the offset, and the main amplitude times a
// ratio in 65536ths: 2000 mm with ratio 12548 gives about 383 mm. The group keeps a pointer to the
// components array, so that array must outlive it.
void buildGroup(HARMONIC_STATION* group, tide_component* components, const BA_ELEMENT* elements, ULONG count,
                const BA_TIDE_PARAMS* p, SINT16 level, SLONG zone) {
    for (ULONG k = 0; k < count; k++) {
        const BA_ELEMENT& e = elements[k];
        const BA_CONSTANT& main = mainConstant(p, e.Pair);
        components[k] = {fixed_add(main.Phase, e.PhaseOffset),
                         (UINT16)round_fraction(e.Ratio, main.Amplitude), e.Constituent};
    }
    *group = {level, count, components, zone, 0};
}

// Amplitude x cos and x sin of one group's angles at t, added to x and y.
void semidiurnal(const HARMONIC_STATION* g, const TIDE_TERM* terms, ULONG t, fixed* x, fixed* y) {
    for (ULONG k = 0; k < g->Count; k++) {
        const fixed angle = compute_angle(g->Components[k].index, terms[k].Argument, t);
        *x = fixed_add(*x, fixed_multiply(fixed_positive_cos(angle), terms[k].Amplitude));
        *y = fixed_add(*y, fixed_multiply(fixed_positive_sin(angle), terms[k].Amplitude));
    }
}

// Heights at any time with the refresh rule: the astronomy is made again when the time has moved
// more than 1800 s on from the last computation, or back from it.
struct Heights {
    const BA_TIDE_PARAMS* params;
    BA_GROUPS groups;
    ULONG last;
    Heights(const BA_TIDE_PARAMS* p, ULONG t0) : params(p) {
        build_ba_groups(&groups, p);
        compute_local_ba_tide_data(&groups, t0);
        last = t0;
    }
    fixed operator()(ULONG t) {
        // The subtraction is unsigned, so a time before last wraps to a huge value and takes this
        // branch too; one test covers both directions.
        if (t - last > TERMS_REFRESH) {
            compute_local_ba_tide_data(&groups, t);
            last = t;
        }
        return compute_ba_tide(params, &groups, t);
    }
};

ULONG midpoint(ULONG a, ULONG b) {
    // The sum is formed in 64 bits because two late engine times added in 32 would wrap.
    return (ULONG)(((U64)a + b) >> 1);
}

}  // namespace

// The groups point into the component arrays of this same struct, so a copy of it would still
// refer to the arrays of the source. Build it where it will be used.
void build_ba_groups(BA_GROUPS* g, const BA_TIDE_PARAMS* p) {
    buildGroup(&g->A, g->ComponentsA, ba_m2_elements, BA_M2_COUNT, p, 0, p->ZoneOffset);
    buildGroup(&g->B, g->ComponentsB, ba_s2_elements, BA_S2_COUNT, p, 0, p->ZoneOffset);
    // The constant level rides on this group alone; the other two get 0, so it is counted once.
    buildGroup(&g->C, g->ComponentsC, ba_simple_elements, BA_SIMPLE_COUNT, p,
               (SINT16)(p->MeanLevel + p->SeasonalLevel), p->ZoneOffset);
    g->ZoneOffset = p->ZoneOffset;
}

void compute_local_ba_tide_data(BA_GROUPS* g, ULONG t) {
    GLOBAL_TIDE_DATA data;
    // Converting the offset to unsigned keeps the arithmetic modular: an offset of -18000 moves
    // the time 18000 s later.
    compute_global_tide_data(data, t - (ULONG)g->ZoneOffset);
    set_tide_data(&g->A, data, g->TermsA);
    set_tide_data(&g->B, data, g->TermsB);
    set_tide_data(&g->C, data, g->TermsC);
}

fixed compute_ba_tide(const BA_TIDE_PARAMS* p, const BA_GROUPS* g, ULONG t) {
    fixed x = 0, y = 0;
    semidiurnal(&g->A, g->TermsA, t, &x, &y);
    semidiurnal(&g->B, g->TermsB, t, &x, &y);
    fixed theta, r;
    // With the sine sum negated, theta runs against the tide's angle a, so cos(2 theta + phase)
    // equals cos(2a - phase) and the stored phases act as lags.
    cartesian_to_polar(x, fixed_minus(y), &theta, &r);
    const fixed metres = fixed_scale(r, 1000), square = fixed_square(metres);
    // The quarter-diurnal part grows with the square of the radius and the sixth-diurnal one with
    // its cube: at 2 m, factors of 10 and 5 both give 40 mm before the cosine.
    const fixed c4 = fixed_multiply(fixed_multiply_int(square, p->F4.Amplitude),
                                    fixed_positive_cos(fixed_add(fixed_multiply_int(theta, 2), p->F4.Phase)));
    const fixed c6 = fixed_multiply(fixed_multiply_int(fixed_multiply(metres, square), p->F6.Amplitude),
                                    fixed_positive_cos(fixed_add(fixed_multiply_int(theta, 3), p->F6.Phase)));
    const fixed diurnal = sum_components(&g->C, g->TermsC, t);
    return fixed_add(fixed_add(fixed_add(x, diurnal), c4), c6);
}

SLONG ba_compute_primary_tide(const BA_TIDE_PARAMS* params, ULONG t) {
    Heights h(params, t);
    return round_fixed_to_int(h(t));
}

void ba_compute_primary_tide_array(const BA_TIDE_PARAMS* params, ULONG start, ULONG step, ULONG count,
                                   SLONG* heights) {
    if (count == 0) return;
    // One Heights serves the whole series, so with a step of 600 s the astronomy is made again at
    // every fourth value, not at each.
    Heights h(params, start);
    for (ULONG k = 0; k < count; k++) heights[k] = round_fixed_to_int(h(start + k * step));
}

void ba_next_primary_tide(TIDE_EVENT* event, const BA_TIDE_PARAMS* params, ULONG start) {
    Heights h(params, start);
    const ULONG end = time_after(start, kBaWindow);
    // The direction of the first change from this height decides whether a high or a low water is
    // sought; a level stretch is stepped over.
    const fixed h0 = h(start);
    ULONG t = start;
    fixed h1;
    do {
        t = time_after(t, kCoarse);
        if (t >= end) return set_tide_event(event, NOTIDE, t);
        h1 = h(t);
    } while (h1 == h0);
    const bool rising = h1 > h0;
    const ULONG type = rising ? HIGH_TIDE : LOW_TIDE;
    ULONG l = start, m = t, r;
    fixed hl = h0, hm = h1, hr;
    for (;;) {
        r = time_after(m, kBaBracket);
        hr = h(r);
        // An equal height counts as the turn, so a flat top ends the walk. From here l, m and r
        // bracket the extremum, with m at least as good as either end.
        if (hr == hm || (rising ? hr < hm : hr > hm)) {
            if (r < end) break;
            return set_tide_event(event, NOTIDE, r);
        }
        l = m;
        hl = hm;
        m = r;
        hm = hr;
        if (r >= end) return set_tide_event(event, NOTIDE, r);
    }
    // The better of a point is the higher for a high water, the lower for a low water; ties keep
    // the new point.
    const auto atLeast = [rising](fixed a, fixed b) { return rising ? a >= b : a <= b; };
    // A new midpoint that beats its neighbours becomes the middle; otherwise both ends close in on
    // m. An even bracket of 21600 s needs seven halvings to get to 180 s or less.
    for (int k = 0; k < kMaxRefinements && r - l > kBaFinal; k++) {
        const ULONG x = midpoint(l, m);
        const fixed hx = h(x);
        if (atLeast(hx, hl) && atLeast(hx, hm)) {
            r = m;
            hr = hm;
            m = x;
            hm = hx;
            continue;
        }
        const ULONG y = midpoint(m, r);
        const fixed hy = h(y);
        if (atLeast(hy, hm) && atLeast(hy, hr)) {
            l = m;
            hl = hm;
            m = y;
            hm = hy;
        } else {
            l = x;
            hl = hx;
            r = y;
            hr = hy;
        }
    }
    // This is the curvature of the parabola through the three points. With heights 90, 100 and 96
    // spaced 80 s apart it is -14, and the vertex lies (90 - 96) / -14 x 40, about 17 s, after m.
    // Zero means three level points, and m stands.
    const fixed d = fixed_subtract(fixed_add(hl, hr), fixed_multiply_int(hm, 2));
    if (d != 0) {
        const SLONG shift = round_fixed_to_int(
            fixed_multiply_int(fixed_divide(fixed_subtract(hl, hr), d), (SLONG)((m - l) >> 1)));
        // A quotient past the fixed range wraps: the vertex stays within its bracket.
        const S64 vertex = (S64)m + shift;
        m = vertex < l ? l : vertex > r ? r : (ULONG)vertex;
    }
    set_tide_event(event, type, m);
}

BOOL ba_tide_params_in_domain(const BA_TIDE_PARAMS* params) {
    const S64 level = (S64)params->MeanLevel + params->SeasonalLevel;
    // build_ba_groups narrows this sum to 16 bits, so the range has to be checked before the
    // groups are made.
    if (level < -32768 || level > 32767) return FALSE;
    BA_GROUPS g;
    build_ba_groups(&g, params);
    if (!harmonic_amplitudes_in_domain(&g.A) || !harmonic_amplitudes_in_domain(&g.B) ||
        !harmonic_amplitudes_in_domain(&g.C))
        return FALSE;
    // The semidiurnal radius in metres, rounded up, and the corrections it drives.
    const double semidiurnal =
        (double)(harmonic_amplitude_bound(&g.A) + harmonic_amplitude_bound(&g.B)) / 65536.0;
    // Rounding up and adding one metre keeps the bound above the real radius: 3400 mm counts as 5
    // m, so an F4 factor of 10 adds 250 mm to the total.
    const double metres = std::ceil(semidiurnal / 1000.0) + 1.0;
    const double c4 = metres * metres * params->F4.Amplitude,
                 c6 = metres * metres * metres * params->F6.Amplitude;
    const double diurnal = (double)harmonic_amplitude_bound(&g.C) / 65536.0 + std::fabs((double)level);
    // The cube is an intermediate value in compute_ba_tide and has to fit the fixed range by
    // itself, which limits the widened radius to 31 m.
    return semidiurnal + diurnal + c4 + c6 + 2.0 <= 32767.0 && metres * metres * metres <= 32767.0;
}
