// Primary tide and current prediction: heights and speeds at a time and in series (with their
// 1800-second refresh), the guarded zero search, and the scans for high and low waters, maximum
// currents and slacks, on stations whose answers are known exactly (constituents with whole-second
// periods and no nodal corrections).

#include "vectorkit/tc_primary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr fixed ONE = FIXED_ONE;
constexpr ULONG DAY10 = 864000;  // a whole number of S2 periods

// Rows with exact periods and f = 1, V0 = 0, u = 0.
constexpr UINT16 S2 = 1, S4 = 30, S6 = 31, SA = 4;

fixed turns(double degrees) {
    return (fixed)std::lround(std::fmod(degrees / 360.0 + 1.0, 1.0) * 65536.0);
}

struct Station {
    std::vector<tide_component> components;
    HARMONIC_CURRENT_STATION current = {};
    HARMONIC_STATION* h() {
        current.Harmonics.Count = (ULONG)components.size();
        current.Harmonics.Components = components.data();
        return &current.Harmonics;
    }
    HARMONIC_CURRENT_STATION* c() {
        h();
        return &current;
    }
};

Station make(std::vector<tide_component> components, SINT16 datum = 0) {
    Station s;
    s.components = std::move(components);
    s.current.Harmonics.Datum = datum;
    return s;
}

TEST(PrimaryTide, HeightsAndSeries) {
    Station s = make({{0, 1000, S2}}, 37);
    EXPECT_EQ(compute_primary_tide(s.h(), 0), 1037);
    EXPECT_EQ(compute_primary_tide(s.h(), 21600), -963);
    // The zone offset moves only the astronomy, not the constituent phases.
    s.current.Harmonics.ZoneOffset = 3600;
    EXPECT_EQ(compute_primary_tide(s.h(), 21600), -963);

    // A real station's constants: a step above 1800 s sets the terms up at every point, one of
    // 600 s at every fourth.
    Station m =
        make({{0x1000, 1500, 0}, {0x3000, 400, 1}, {0x7000, 300, 2}, {0x9000, 250, 3}, {0, 30, 19}}, 100);
    m.current.Harmonics.ZoneOffset = -18000;
    const ULONG t0 = 300000000;
    std::vector<SLONG> heights(9);
    compute_primary_tide_array(m.h(), t0, 2000, 9, heights.data());
    for (ULONG k = 0; k < 9; k++) EXPECT_EQ(heights[k], compute_primary_tide(m.h(), t0 + 2000 * k)) << k;
    compute_primary_tide_array(m.h(), t0, 600, 9, heights.data());
    TIDE_TERM terms[5];
    for (ULONG k = 0; k < 9; k++) {
        if (k % 4 == 0) compute_local_tide_data(m.h(), terms, t0 + 600 * k);
        EXPECT_EQ(heights[k], round_fixed_to_int(sum_components(m.h(), terms, t0 + 600 * k))) << k;
    }
    heights.assign(3, 12345);
    compute_primary_tide_array(m.h(), t0, 600, 0, heights.data());
    EXPECT_EQ(heights[0], 12345);  // n = 0 fills nothing
}

// A straight line through root, and the calls made to it.
struct Line {
    double root, slope;
    int setups = 0, evaluations = 0;
};
void lineSetup(const void*, void* aux, TIDE_TERM*, ULONG) {
    static_cast<Line*>(aux)->setups++;
}
SLONG lineEvaluate(const void*, void* aux, TIDE_TERM*, ULONG t) {
    Line* l = static_cast<Line*>(aux);
    l->evaluations++;
    return (SLONG)std::lround(((double)t - l->root) * l->slope);
}

TEST(PrimaryTide, ZeroSearch) {
    struct {
        ULONG lo, hi;
        double root, slope;
        ULONG s;
        int setups;  // how many times the terms move more than 1800 s
    } cases[] = {{1000, 11800, 7777.3, 100.0, 1000, 1},
                 {1000, 11800, 1200.0, -3000.0, 1000, 1},
                 {500000, 510800, 509000.5, 65536.0, 500000, 1},
                 {0, 3600, 1.0, 10.0, 0, 0},
                 {1000, 2800, 2000.0, 7.0, 1900, 0}};
    for (const auto& c : cases) {
        Line l{c.root, c.slope};
        const SLONG flo = lineEvaluate(nullptr, &l, nullptr, c.lo),
                    fhi = lineEvaluate(nullptr, &l, nullptr, c.hi);
        l.evaluations = 0;
        const ULONG t = search_zero(nullptr, &l, nullptr, c.s, c.lo, c.hi, flo, fhi, lineSetup, lineEvaluate);
        EXPECT_NEAR((double)t, c.root, 1.0) << c.root;
        EXPECT_EQ(l.setups, c.setups) << c.root;
        EXPECT_GT(l.evaluations, 0);
    }
    // A bracket of 60 s or less: one secant step and no callback.
    Line l{1030, 2.0};
    EXPECT_EQ(search_zero(nullptr, &l, nullptr, 0, 1000, 1060, -60, 60, lineSetup, lineEvaluate), 1030u);
    EXPECT_EQ(l.setups + l.evaluations, 0);
    // Values whose difference leaves 32 bits, or a secant aiming outside the bracket, fall back
    // to the midpoint; the answer stays inside the bracket.
    EXPECT_EQ(search_zero(nullptr, &l, nullptr, 0, 1000, 1060, INT_MAX, INT_MIN, lineSetup, lineEvaluate),
              1030u);
    EXPECT_EQ(search_zero(nullptr, &l, nullptr, 0, 1000, 1060, 5, 5, lineSetup, lineEvaluate), 1030u);
    EXPECT_EQ(search_zero(nullptr, &l, nullptr, 0, 1000, 1060, 0, -1, lineSetup, lineEvaluate), 1000u);
    Line far{5000.0, 1.0};
    const ULONG t =
        search_zero(nullptr, &far, nullptr, 0, 0, 10000, INT_MIN + 1, INT_MAX, lineSetup, lineEvaluate);
    EXPECT_LE(t, 10000u);
    EXPECT_NEAR((double)t, 5000.0, 1.0);
}

TEST(PrimaryTide, ExtremesOfOneConstituent) {
    // S2 with phase 0: high water at every 43200 s, low water 21600 s after.
    Station s = make({{0, 1000, S2}}, 0);
    fixed ratios[1];
    TIDE_EVENT e;
    next_primary_tide(&e, s.h(), DAY10 + 100, ratios);
    EXPECT_EQ(e.Type, LOW_TIDE);
    EXPECT_NEAR((double)e.Time, DAY10 + 21600, 30);
    next_primary_tide(&e, s.h(), DAY10 + 21700, ratios);
    EXPECT_EQ(e.Type, HIGH_TIDE);
    EXPECT_NEAR((double)e.Time, DAY10 + 43200, 30);
    previous_primary_tide(&e, s.h(), DAY10 + 100, ratios);
    EXPECT_EQ(e.Type, HIGH_TIDE);
    EXPECT_NEAR((double)e.Time, DAY10, 30);
    previous_primary_tide(&e, s.h(), DAY10 - 100, ratios);
    EXPECT_EQ(e.Type, LOW_TIDE);
    EXPECT_NEAR((double)e.Time, DAY10 - 21600, 30);
    EXPECT_EQ(ratios[0], ONE);

    // A derivative exactly 0 at a probe: that probe, without refinement.
    next_primary_tide(&e, s.h(), DAY10 + 10800, ratios);
    EXPECT_EQ(e.Type, LOW_TIDE);
    EXPECT_EQ(e.Time, DAY10 + 21600);
    // Exactly 0 at the start: the start scan steps 600 s on.
    previous_primary_tide(&e, s.h(), DAY10 + 21600, ratios);
    EXPECT_EQ(e.Type, HIGH_TIDE);
    EXPECT_NEAR((double)e.Time, DAY10, 30);
}

TEST(PrimaryTide, ExtremesAtTheEndsOfTheSearch) {
    Station s = make({{0, 1000, S2}}, 0);
    fixed ratios[1];
    TIDE_EVENT e;
    const ULONG lastStart = 4294823296u;  // 2^32 - 144000
    next_primary_tide(&e, s.h(), lastStart, ratios);
    EXPECT_EQ(e.Type, NOTIDE);
    EXPECT_EQ(e.Time, lastStart);
    next_primary_tide(&e, s.h(), 0xFFFFFFFFu, ratios);
    EXPECT_EQ(e.Type, NOTIDE);
    next_primary_tide(&e, s.h(), lastStart - 1, ratios);
    EXPECT_NE(e.Type, NOTIDE);
    previous_primary_tide(&e, s.h(), 143999, ratios);
    EXPECT_EQ(e.Type, NOTIDE);
    EXPECT_EQ(e.Time, 143999u);
    previous_primary_tide(&e, s.h(), 144000, ratios);
    EXPECT_NE(e.Type, NOTIDE);

    // Sa alone: no turn within 40 hours, NOTIDE at the first probe at or past the limit.
    const ULONG turn = 2 * 31556925;  // Sa's phase fraction is 0 here
    Station sa = make({{(fixed)(constituent_table[SA].V0 + 0x100), 1000, SA}}, 0);
    next_primary_tide(&e, sa.h(), turn - 151200 - 5000, ratios);
    EXPECT_EQ(e.Type, NOTIDE);
    EXPECT_EQ(e.Time, turn - 5000);
    Station before = make({{(fixed)(constituent_table[SA].V0 - 0x100), 1000, SA}}, 0);
    previous_primary_tide(&e, before.h(), turn + 151200 + 5000, ratios);
    EXPECT_EQ(e.Type, NOTIDE);
    EXPECT_EQ(e.Time, turn + 5000);
    // A derivative exactly 0 at a probe past the limit is still that extreme.
    Station sa0 = make({{(fixed)constituent_table[SA].V0, 1000, SA}}, 0);
    next_primary_tide(&e, sa0.h(), turn - 151200, ratios);
    EXPECT_EQ(e.Type, HIGH_TIDE);
    EXPECT_EQ(e.Time, turn);
}

// -dh/dt of S2 (amplitude a1, phase p) plus S6 (a3, phase 3p), at S2's angle theta.
double s2s6Slope(double a1, double a3, double theta) {
    return a1 * std::sin(theta) + 3 * a3 * std::sin(3 * theta);
}

TEST(PrimaryTide, TwoExtremesWithinOneBracketArePassedOver) {
    // With a strong S6 the tide turns at S2 angles 0, 65.3 and 114.7 degrees. From -10 degrees the
    // probes at 80 and 170 degrees see the same sign as the start for the first two, so the search
    // reports the third.
    const double a1 = 900, a3 = 1000, p = 10.0;
    Station s = make({{turns(p), (UINT16)a1, S2}, {turns(3 * p), (UINT16)a3, S6}}, 0);
    fixed ratios[2];
    TIDE_EVENT e;
    next_primary_tide(&e, s.h(), DAY10, ratios);
    EXPECT_EQ(ratios[0], 21845);
    EXPECT_EQ(ratios[1], ONE);
    // The third turn: bisect the double-precision slope between 90 and 170 degrees.
    double lo = M_PI / 2, hi = 170 * M_PI / 180;
    for (int k = 0; k < 60; k++) {
        const double mid = (lo + hi) / 2;
        (s2s6Slope(a1, a3, mid) < 0) == (s2s6Slope(a1, a3, lo) < 0) ? lo = mid : hi = mid;
    }
    const double expect = DAY10 + (lo * 180 / M_PI + p) / 360 * 43200;
    EXPECT_EQ(e.Type, HIGH_TIDE);
    EXPECT_NEAR((double)e.Time, expect, 60);
    EXPECT_GT(e.Time, DAY10 + 10800);
}

TEST(PrimaryCurrent, SpeedsAndTheSquareRootLaw) {
    // S2 of 4 (squared hundredths of a knot) at 180 degrees: sum -4.0, root -2.0,
    // S = 10 x (-2.0 x 10 + datum).
    Station r = make({{turns(180), 4, S2}}, 3);
    r.current.SquareRootSpeed = 1;
    EXPECT_EQ(compute_primary_current(r.c(), 0), 10 * (-20 + 3));
    EXPECT_EQ(compute_primary_current(r.c(), 21600), 10 * (20 + 3));
    EXPECT_EQ(compute_primary_current(r.c(), 10800), 30);
    Station plain = make({{0, 1000, S2}}, -200);
    EXPECT_EQ(compute_primary_current(plain.c(), 0), 800);
    EXPECT_EQ(compute_primary_current(plain.c(), 21600), -1200);
    std::vector<SLONG> speeds(7);
    compute_primary_current_array(r.c(), 0, 7200, 7, speeds.data());
    for (ULONG k = 0; k < 7; k++) EXPECT_EQ(speeds[k], compute_primary_current(r.c(), 7200 * k)) << k;
    EXPECT_TRUE(current_station_in_domain(r.c()));
    r.components[0].amplitude = 20000;
    r.current.Harmonics.Datum = 2000;
    EXPECT_FALSE(current_station_in_domain(r.c()));  // 10 x (10 x 141 + 2000) > 32767
}

TEST(PrimaryCurrent, Events) {
    fixed ratios[1];
    TIDE_EVENT e;
    // Datum 985 of 1000: slack at 170.1 degrees, maximum ebb at 180, slack at 189.9. The hour from
    // 155 to 185 degrees holds a slack and the maximum: the slack is reported.
    Station both = make({{turns(-125), 1000, S2}}, 985);
    next_primary_current(&e, both.c(), DAY10, ratios);
    EXPECT_EQ(e.Type, SLACK_BEFORE_EBB);
    EXPECT_NEAR((double)e.Time, DAY10 + (std::acos(-0.985) * 180 / M_PI - 125) / 360 * 43200, 60);

    // A maximum: speed always above 0, the turn of S2 at 0 degrees.
    Station max = make({{0, 1000, S2}}, 2000);
    next_primary_current(&e, max.c(), DAY10 - 20000, ratios);
    EXPECT_EQ(e.Type, MAX_FLOOD);
    EXPECT_NEAR((double)e.Time, DAY10, 60);
    next_primary_current(&e, max.c(), DAY10 + 1000, ratios);
    EXPECT_EQ(e.Type, MAX_EBB);
    EXPECT_NEAR((double)e.Time, DAY10 + 21600, 60);
    // A derivative exactly 0 at an hourly probe: that probe.
    next_primary_current(&e, max.c(), DAY10 + 18000, ratios);
    EXPECT_EQ(e.Type, MAX_EBB);
    EXPECT_EQ(e.Time, DAY10 + 21600);
    // A speed exactly 0 at a probe is a slack there (before the maximum at the same time).
    Station zero = make({{0, 1000, S2}}, 1000);
    next_primary_current(&e, zero.c(), DAY10 + 18000, ratios);
    EXPECT_EQ(e.Type, SLACK_BEFORE_EBB);
    EXPECT_EQ(e.Time, DAY10 + 21600);
    // A slack before flood.
    Station flood = make({{0, 1000, S2}}, 0);
    next_primary_current(&e, flood.c(), DAY10 + 21600 + 1000, ratios);
    EXPECT_EQ(e.Type, SLACK_BEFORE_FLOOD);
    EXPECT_NEAR((double)e.Time, DAY10 + 32400, 60);
}

TEST(PrimaryCurrent, NoEventBracketedWithinThirtyHours) {
    // Sa alone above a mean speed: its turn placed at 20 hours is found, at 34.7 hours it is
    // bracketed after 30 hours and reported as NOCURR at the probe; none within 40 hours gives
    // NOCURR at the hour the scan ends.
    fixed ratios[1];
    TIDE_EVENT e;
    const ULONG t0 = 50000000;
    const struct {
        ULONG turnAfter;
        ULONG type, time;
    } cases[] = {
        {72000, MAX_FLOOD, t0 + 72000}, {125000, NOCURR, t0 + 126000}, {200000, NOCURR, t0 + 144000}};
    for (const auto& c : cases) {
        const fixed phase =
            fixed_add((fixed)constituent_table[SA].V0, period_fraction(t0 + c.turnAfter, 31556925, 0));
        Station sa = make({{phase, 1000, SA}}, 2000);
        next_primary_current(&e, sa.c(), t0, ratios);
        EXPECT_EQ(e.Type, c.type) << c.turnAfter;
        if (c.type == NOCURR)
            EXPECT_EQ(e.Time, c.time) << c.turnAfter;
        else
            EXPECT_NEAR((double)e.Time, c.time, 300) << c.turnAfter;  // Sa's phase moves 1/65536 in 481 s
    }
    // A start whose 30 hours wrap the time range: no start scan, the hours run to the top.
    Station s = make({{0, 1000, S2}}, 0);
    next_primary_current(&e, s.c(), 0xFFFFFFFFu - 100000, ratios);
    EXPECT_EQ(e.Type, NOCURR);
}

}  // namespace
