// Secondary tide and current stations: the ring's range and levels, its fill and advance, the
// reference-time mapping, secondary times of tide and current extremes, the slack between two
// extremes, and the series and event lists against their reference station, on stations whose
// answers are known exactly (constituents with whole-second periods and no nodal corrections).

#include "vectorkit/tc_secondary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tc_secondary_test {
namespace {

constexpr fixed ONE = FIXED_ONE, HALF = FIXED_HALF;
constexpr ULONG DAY10 = 864000;  // a whole number of S2 periods
constexpr UINT16 S2 = 1;

// A ring whose slots are given directly: k's values, secondary times equal to the times.
EXTREMES_ARRAY ringOf(const std::vector<SLONG>& values, ULONG current, ULONG spacing = 20000) {
    EXTREMES_ARRAY a = {};
    for (ULONG k = 0; k < EXTREMES_COUNT; k++) {
        const ULONG t = 1000000 + k * spacing;
        a.Slots[k] = {t, t, k % 2 ? (ULONG)LOW_TIDE : (ULONG)HIGH_TIDE, values[k], 0};
    }
    a.Current = current;
    a.Previous = (current + 11) % EXTREMES_COUNT;
    return a;
}

TEST(SecondaryRing, LevelsWithinTheRange) {
    const struct {
        SLONG min, max, v;
        fixed level;
    } cases[] = {
        {-1000, 2000, 2000, ONE},      {-1000, 2000, 2500, ONE},    {-1000, 2000, -1000, 0},
        {-1000, 2000, -1500, 0},       {-1000, 2000, 0, HALF},      {-1000, 2000, 1000, 0xC000},
        {-1000, 2000, -500, 0x4000},   {500, 2000, 1000, 0xC000},  // a range above zero: above 0.5
        {500, 2000, 501, HALF + 8208}, {-3000, -100, -200, 0x7777},
    };
    for (const auto& c : cases) {
        EXTREMES_ARRAY a = {};
        a.MinValue = c.min;
        a.MaxValue = c.max;
        EXPECT_EQ(extreme_level(&a, c.v), c.level) << c.min << " " << c.max << " " << c.v;
    }
}

TEST(SecondaryRing, WeightedRange) {
    // Current 6: the ten slots 1 .. 10 span [-900, 900]; the oldest (0) and newest (11) weigh by
    // where t lies between S(Previous) and S(Current).
    std::vector<SLONG> v = {1500, -900, 900, -900, 900, -900, 900, -900, 900, -900, 900, -1700};
    const struct {
        ULONG t;         // offset into the piece from S(Previous) = 1100000 to S(Current) = 1120000
        SLONG min, max;  // oldest taken in full at S(Current), newest in full at S(Previous)
    } cases[] = {{20000, -900, 1500}, {0, -1700, 900}, {10000, -1300, 1200}, {5000, -1500, 1050}};
    for (const auto& c : cases) {
        EXTREMES_ARRAY a = ringOf(v, 6);
        update_extremes(&a, 1100000 + c.t);
        EXPECT_EQ(a.MinValue, c.min) << c.t;
        EXPECT_EQ(a.MaxValue, c.max) << c.t;
    }
    // Equal secondary times at both ends of the piece: I = 0.5 whatever t is; secondary times out
    // of order likewise.
    for (const ULONG previousTime : {1120000u, 1130000u}) {
        EXTREMES_ARRAY a = ringOf(v, 6);
        a.Slots[5].SecondaryTime = previousTime;
        update_extremes(&a, 999);
        EXPECT_EQ(a.MinValue, -1300) << previousTime;
        EXPECT_EQ(a.MaxValue, 1200) << previousTime;
    }
    // Differences past 32767 keep their weight: 30000 over a range near -30000, at S(Previous).
    std::vector<SLONG> deep = {30000,  -29000, -29500, -29000, -29500, -29000,
                               -29500, -29000, -29500, -29000, -29500, -29000};
    EXTREMES_ARRAY d = ringOf(deep, 6);
    update_extremes(&d, 1100000);
    EXPECT_EQ(d.MaxValue, -29000);
    update_extremes(&d, 1120000);
    EXPECT_EQ(d.MaxValue, 30000);
    // A time past the piece (a ring that could not advance) weighs as at S(Current).
    EXTREMES_ARRAY a = ringOf(v, 6);
    update_extremes(&a, 4000000000u);
    EXPECT_EQ(a.MaxValue, 1500);
    EXPECT_EQ(a.MinValue, -900);
}

TEST(SecondaryRing, ReferenceTimeMapping) {
    const struct {
        ULONG t, t0, s0, t1, s1, tp;
    } cases[] = {
        {1500, 1000, 1100, 2000, 2100, 1400},        // shifted by 100
        {1100, 1000, 1100, 3000, 2100, 1000},        // the ends map onto the ends
        {2100, 1000, 1100, 3000, 2100, 3000},        //
        {1600, 1000, 1100, 3000, 2100, 2000},        // stretched twice
        {1600, 1000, 1100, 3000, 1100, 1000},        // equal secondary times: the earlier time
        {900, 1000, 1100, 2000, 2100, 800},          // before the piece: no wrap
        {40000, 50000, 60000, 70000, 80000, 30000},  //
        {4000000000u, 1000, 1100, 22000, 22100, 4000000000u - 100},  // far beyond: no wrap
        {3000000000u, 2999990000u, 3000000000u, 3000030000u, 3000010000u, 2999990000u},
        {3000005000u, 2999990000u, 3000000000u, 3000030000u, 3000010000u, 3000010000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map_reference_time(c.t, c.t0, c.s0, c.t1, c.s1), c.tp) << c.t << " " << c.t0;
}

TEST(SecondaryRing, SecondaryTimesStopAtTheEndsOfTheRange) {
    const struct {
        ULONG t;
        S64 offset;
        ULONG shifted;
    } cases[] = {{1000, -300, 700},
                 {1000, -1000, 0},
                 {1000, -86400, 0},
                 {0xFFFFF000u, 4095, 0xFFFFFFFFu},
                 {0xFFFFF000u, 86400, 0xFFFFFFFFu},
                 {5, 0, 5}};
    for (const auto& c : cases) EXPECT_EQ(shifted_time(c.t, c.offset), c.shifted) << c.t << " " << c.offset;
}

struct Tide {
    std::vector<tide_component> components;
    SECONDARY_TIDE_STATION s = {};
    SECONDARY_TIDE_STATION* station() {
        s.Reference.Count = (ULONG)components.size();
        s.Reference.Components = components.data();
        return &s;
    }
};

Tide identityTide(std::vector<tide_component> components, SINT16 datum = 0) {
    Tide t;
    t.components = std::move(components);
    t.s.Reference.Datum = datum;
    t.s.HighHeightRatio = t.s.LowHeightRatio = ONE;
    return t;
}

// A realistic reference: M2, S2, K1, O1 and a shallow-water term, with nodal corrections.
std::vector<tide_component> mixedTide() {
    return {{0x1000, 1500, 0}, {0x3000, 400, 1}, {0x7000, 300, 2}, {0x9000, 250, 3}, {0, 30, 19}};
}

TEST(SecondaryTide, IdentityCorrectionsGiveTheReference) {
    fixed ratios[MAX_STATION_COMPONENTS];
    const struct {
        std::vector<tide_component> components;
        SINT16 datum;
        ULONG t0, step, n;
    } cases[] = {{{{0, 1000, S2}}, 0, DAY10 + 77, 900, 100},
                 {mixedTide(), 100, 300000000, 900, 200},
                 {mixedTide(), -40, 400000000, 3000, 60}};
    for (const auto& c : cases) {
        Tide t = identityTide(c.components, c.datum);
        std::vector<SLONG> secondary(c.n), reference(c.n);
        compute_secondary_tide_array(t.station(), c.t0, c.step, c.n, secondary.data(), ratios);
        compute_primary_tide_array(&t.s.Reference, c.t0, c.step, c.n, reference.data());
        EXPECT_EQ(secondary, reference) << c.t0;
    }
}

TEST(SecondaryTide, EventsShiftedAndScaled) {
    // S2 of 1000 mm: high waters of 1000 at every 43200 s, low waters of -1000 between. Each
    // extreme is at its range's bound, so it takes its own corrections in full.
    Tide t = identityTide({{0, 1000, S2}});
    t.s.HighTimeOffset = 3600;
    t.s.LowTimeOffset = -1800;
    t.s.HighHeightOffset = 100;
    t.s.HighHeightRatio = 0x18000;  // 1.5
    t.s.LowHeightOffset = -50;
    t.s.LowHeightRatio = HALF;
    fixed ratios[MAX_STATION_COMPONENTS];
    TIDE_EXTREME out[6];
    next_secondary_tides(t.station(), DAY10 + 100, out, 6, ratios);
    TIDE_EVENT e;
    ULONG from = DAY10 + 100 - 3600;
    for (const auto& x : out) {
        next_primary_tide(&e, &t.s.Reference, from, ratios);
        from = e.Time + 600;
        EXPECT_EQ(x.Type, e.Type) << x.Time;
        // Extremes within a unit of the range's bound: within a few seconds and millimetres.
        EXPECT_NEAR((double)x.Time, e.Time + (e.Type == HIGH_TIDE ? 3600.0 : -1800.0), 6) << x.Time;
        EXPECT_NEAR(x.Value, e.Type == HIGH_TIDE ? 1600 : -550, 2) << x.Time;
    }
    // The first listed event is the first at or after the start at the secondary station: the
    // high water of DAY10, an hour later there.
    EXPECT_EQ(out[0].Type, HIGH_TIDE);
    EXPECT_NEAR((double)out[0].Time, DAY10 + 3600, 60);

    // The series at the secondary's high water is the high water's corrected height.
    SLONG h;
    compute_secondary_tide_array(t.station(), out[0].Time, 0, 1, &h, ratios);
    EXPECT_NEAR(h, 1600, 2);
}

TEST(SecondaryTide, EventListsKeepTheirGapAndRepeatAtTheEnd) {
    fixed ratios[MAX_STATION_COMPONENTS];
    Tide t = identityTide(mixedTide(), 0);
    t.s.HighTimeOffset = 7000;
    t.s.LowTimeOffset = -7000;
    TIDE_EXTREME out[10];
    next_secondary_tides(t.station(), 300000000, out, 10, ratios);
    for (int k = 1; k < 10; k++) EXPECT_GE(out[k].Time - out[k - 1].Time, 10800u) << k;

    // Near the top of the time range the reference's searches give no event: the ring cannot
    // advance and the list repeats its last event.
    const ULONG top = 0xFFFFFFFFu - 250000;
    next_secondary_tides(t.station(), top, out, 8, ratios);
    EXPECT_NE(out[0].Type, NOTIDE);
    int repeats = 0;
    for (int k = 1; k < 8; k++)
        if (out[k].Time == out[k - 1].Time && out[k].Type == out[k - 1].Type) repeats++;
    EXPECT_GE(repeats, 1);
    EXPECT_EQ(out[7].Time, out[6].Time);
    // Even where the ring advanced part of the way before it stopped: never two different events
    // less than 10800 s apart.
    for (int k = 1; k < 8; k++)
        EXPECT_TRUE(out[k].Time == out[k - 1].Time || out[k].Time - out[k - 1].Time >= 10800) << k;
    // Near time 0 secondary times before 0 are 0, not the top of the range: the list ends.
    Tide early = identityTide(mixedTide(), 0);
    early.s.HighTimeOffset = -100000;
    early.s.LowTimeOffset = -90000;
    next_secondary_tides(early.station(), 100, out, 8, ratios);
    for (int k = 0; k < 8; k++) EXPECT_LT(out[k].Time, 400000u) << k;
    // The series there goes on with the unchanged ring.
    std::vector<SLONG> h(40);
    compute_secondary_tide_array(t.station(), top, 3600, 40, h.data(), ratios);
}

struct Current {
    std::vector<tide_component> components;
    HARMONIC_CURRENT_STATION reference = {};
    SECONDARY_CURRENT_STATION s = {};
    SECONDARY_CURRENT_STATION* station() {
        reference.Harmonics.Count = (ULONG)components.size();
        reference.Harmonics.Components = components.data();
        s.Reference = &reference;
        return &s;
    }
};

Current identityCurrent(std::vector<tide_component> components, SINT16 datum = 0) {
    Current c;
    c.components = std::move(components);
    c.reference.Harmonics.Datum = datum;
    c.s.FloodSpeedRatio = c.s.EbbSpeedRatio = ONE;
    return c;
}

TEST(SecondaryCurrent, SecondaryTimesOfExtremes) {
    // Range [-800, 1000]; flood 600, ebb -1200, slacks 100 and 300 (mean 200).
    SECONDARY_CURRENT_STATION s = {};
    s.FloodTimeOffset = 600;
    s.EbbTimeOffset = -1200;
    s.SlackFloodTimeOffset = 100;
    s.SlackEbbTimeOffset = 300;
    const struct {
        ULONG type;
        SLONG value;
        SLONG offset;
    } cases[] = {
        {MAX_FLOOD, 1000, 600}, {MAX_FLOOD, 1200, 600}, {MAX_FLOOD, -50, 200},  // wrong sign: mean slack
        {MAX_FLOOD, 500, 400},  {MAX_FLOOD, 0, 200},    {MAX_EBB, -800, -1200},
        {MAX_EBB, -400, -500},  {MAX_EBB, 10, 200},     {NOTIDE, -800, -1200},
    };
    for (const auto& c : cases) {
        EXTREMES_ARRAY a = {};
        a.Secondary = &s;
        a.MinValue = -800;
        a.MaxValue = 1000;
        a.Slots[3] = {50000, 50000, c.type, c.value, 0};
        compute_secondary_current_time(&a, 3);
        EXPECT_EQ((SLONG)(a.Slots[3].SecondaryTime - 50000), c.offset) << c.type << " " << c.value;
    }
    // The mean slack offset truncates toward zero.
    s.SlackFloodTimeOffset = -101;
    s.SlackEbbTimeOffset = 0;
    EXTREMES_ARRAY a = {};
    a.Secondary = &s;
    a.MaxValue = 1000;
    a.Slots[0] = {50000, 50000, MAX_FLOOD, -5, 0};
    compute_secondary_current_time(&a, 0);
    EXPECT_EQ((SLONG)(a.Slots[0].SecondaryTime - 50000), -50);
}

TEST(SecondaryCurrent, SlackBetweenTwoExtremes) {
    fixed ratios[MAX_STATION_COMPONENTS];
    const struct {
        SINT16 datum;
        ULONG t;
        bool midpoint;  // no slack: the midpoints of the two extremes, past 2^31 too
    } cases[] = {{0, DAY10 + 100, false}, {2000, DAY10 + 100, true}, {2000, 3000009700u, true}};
    for (const auto& c : cases) {
        Current cur = identityCurrent({{0, 1000, S2}}, c.datum);
        cur.s.SlackFloodTimeOffset = 500;
        cur.s.SlackEbbTimeOffset = -700;
        EXTREMES_ARRAY a;
        setup_extremes_array(&a, 3600, cur.station(), search_next_current_extreme,
                             search_previous_current_extreme, is_null_tide_extreme,
                             compute_secondary_current_time, search_current_slack);
        load_extremes_array(&a, &cur.reference, c.t, ratios);
        const EXTREME &p = a.Slots[a.Previous], &n = a.Slots[a.Current];
        if (c.midpoint) {
            EXPECT_EQ(a.SlackTime, (ULONG)(((U64)p.Time + n.Time) >> 1)) << c.t;
            EXPECT_EQ(a.SlackSecondaryTime, (ULONG)(((U64)p.SecondaryTime + n.SecondaryTime) >> 1)) << c.t;
            EXPECT_GT(a.SlackTime, p.Time) << c.t;
        } else {
            // Flood maximum at DAY10, slack before ebb at DAY10 + 10800.
            EXPECT_NEAR((double)a.SlackTime, DAY10 + 10800, 60);
            EXPECT_EQ(a.SlackSecondaryTime, a.SlackTime - 700);
        }
    }
}

TEST(SecondaryCurrent, IdentityCorrectionsGiveTheReference) {
    fixed ratios[MAX_STATION_COMPONENTS];
    const struct {
        std::vector<tide_component> components;
        SINT16 datum;
        ULONG t0, step, n;
    } cases[] = {{{{0, 1000, S2}}, 0, DAY10 + 77, 900, 100}, {mixedTide(), 100, 300000000, 900, 150}};
    for (const auto& c : cases) {
        Current cur = identityCurrent(c.components, c.datum);
        std::vector<SLONG> secondary(c.n), reference(c.n);
        compute_secondary_current_array(cur.station(), c.t0, c.step, c.n, secondary.data(), ratios);
        compute_primary_current_array(&cur.reference, c.t0, c.step, c.n, reference.data());
        for (ULONG k = 0; k < c.n; k++) EXPECT_EQ(secondary[k], reference[k]) << c.t0 << " " << k;
    }
}

TEST(SecondaryCurrent, EventListsStartWithTheSlackOrTheMaximum) {
    // S2 of 1000: flood maximum at DAY10, slack before ebb at +10800, ebb maximum at +21600, slack
    // before flood at +32400.
    fixed ratios[MAX_STATION_COMPONENTS];
    Current cur = identityCurrent({{0, 1000, S2}});
    const struct {
        ULONG t, n;
        std::vector<ULONG> types;
        std::vector<ULONG> times;
    } cases[] = {
        // Flooding at t, the next maximum an ebb: its slack comes first.
        {DAY10 + 100,
         4,
         {SLACK_BEFORE_EBB, MAX_EBB, SLACK_BEFORE_FLOOD, MAX_FLOOD},
         {10800, 21600, 32400, 43200}},
        // Ebbing already: the maximum itself.
        {DAY10 + 12000, 3, {MAX_EBB, SLACK_BEFORE_FLOOD, MAX_FLOOD}, {21600, 32400, 43200}},
        // One output slot and a change of sign: only the slack.
        {DAY10 + 100, 1, {SLACK_BEFORE_EBB}, {10800}},
    };
    for (const auto& c : cases) {
        std::vector<TIDE_EXTREME> out(c.n);
        next_secondary_currents(cur.station(), c.t, out.data(), c.n, ratios);
        for (ULONG k = 0; k < c.n; k++) {
            EXPECT_EQ(out[k].Type, c.types[k]) << c.t << " " << k;
            EXPECT_NEAR((double)out[k].Time, DAY10 + c.times[k], 60) << c.t << " " << k;
            if (c.types[k] >= SLACK_BEFORE_FLOOD) {
                EXPECT_EQ(out[k].Value, 0);
            }
        }
    }
    // Corrections: flood 1.5 x + 100 at +900 s, ebb 0.5 x - 50 at -600 s.
    cur.s.FloodSpeedRatio = 0x18000;
    cur.s.FloodSpeedOffset = 100;
    cur.s.FloodTimeOffset = 900;
    cur.s.EbbSpeedRatio = HALF;
    cur.s.EbbSpeedOffset = -50;
    cur.s.EbbTimeOffset = -600;
    TIDE_EXTREME out[4];
    next_secondary_currents(cur.station(), DAY10 + 100, out, 4, ratios);
    // At the reference's slack the secondary runs at the mean offset, 25: its own slack lies where
    // the reference runs at -25, 172 s after the reference's slack before ebb and as much before
    // the slack before flood.
    const double kSlackShift = std::asin(0.025) / (2 * M_PI) * 43200;
    const struct {
        ULONG type;
        double time;
        SLONG value;
    } expect[] = {{MAX_FLOOD, DAY10 + 900, 1600},
                  {SLACK_BEFORE_EBB, DAY10 + 10800 + kSlackShift, 0},
                  {MAX_EBB, DAY10 + 21600 - 600, -550},
                  {SLACK_BEFORE_FLOOD, DAY10 + 32400 - kSlackShift, 0}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(out[k].Type, expect[k].type) << k;
        EXPECT_NEAR((double)out[k].Time, expect[k].time, 60) << k;
        EXPECT_NEAR(out[k].Value, expect[k].value, 2) << k;
    }
}

}  // namespace
}  // namespace tc_secondary_test
