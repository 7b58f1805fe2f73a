// Rotary currents and secondary rotary stations: velocity from the two axes, the local speed
// extremes and their merging and naming, and the secondary station's times, speed corrections,
// directions and series, on stations whose answers are known exactly (constituents with
// whole-second periods and no nodal corrections).

#include "vectorkit/tc_rotary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tc_rotary_test {
namespace {

constexpr fixed ONE = FIXED_ONE, HALF = FIXED_HALF;
constexpr ULONG DAY10 = 864000;  // a whole number of S2 periods
constexpr UINT16 S2 = 1, S4 = 30, S6 = 31;

fixed turns(double degrees) {
    return (fixed)std::lround(std::fmod(degrees / 360.0 + 1.0, 1.0) * 65536.0);
}

struct Rotary {
    std::vector<tide_component> a, b;
    ROTARY_STATION s = {};
    ROTARY_STATION* station() {
        s.AxisA.Harmonics.Count = (ULONG)a.size();
        s.AxisA.Harmonics.Components = a.data();
        s.AxisB.Harmonics.Count = (ULONG)b.size();
        s.AxisB.Harmonics.Components = b.data();
        return &s;
    }
};

Rotary rotary(std::vector<tide_component> a, SINT16 datumA, std::vector<tide_component> b, SINT16 datumB,
              UINT16 major = 0, UINT16 flood = 0, UINT16 ebb = 10800) {
    Rotary r;
    r.a = std::move(a);
    r.b = std::move(b);
    r.s.AxisA.Harmonics.Datum = datumA;
    r.s.AxisB.Harmonics.Datum = datumB;
    r.s.MajorDirection = major;
    r.s.FloodDirection = flood;
    r.s.EbbDirection = ebb;
    return r;
}

TEST(RotaryCurrent, VelocityFromTheAxes) {
    const struct {
        SINT16 a, b;
        UINT16 major;
        ULONG direction;
        SLONG speed;
    } cases[] = {
        {0, 0, 5000, 0, 0},          // no speed: direction 0
        {0, 500, 21000, 4800, 500},  // a quarter turn past 21000 wraps to 4800
        {300, 0, 100, 100, 300},    {-300, 0, 100, 10900, 300},
        {0, -500, 0, 16200, 500},   {300, 300, 0, 2700, 424},
    };
    for (const auto& c : cases) {
        Rotary r = rotary({}, c.a, {}, c.b, c.major);
        ROTARY_VELOCITY v;
        compute_primary_rotary(&v, r.station(), 12345);
        EXPECT_EQ(v.Direction, c.direction) << c.a << " " << c.b << " " << c.major;
        EXPECT_EQ(v.Speed, c.speed) << c.a << " " << c.b << " " << c.major;
    }
}

TEST(RotaryCurrent, ZeroAxisBIsTheReversingCurrent) {
    // The speed of axis A alone, towards MajorDirection or its opposite.
    Rotary r = rotary({{turns(20), 1000, S2}, {turns(70), 300, 2}}, 150, {}, 0, 20000);
    HARMONIC_CURRENT_STATION reversing = r.station()->AxisA;
    const ULONG t0 = 300000000, n = 120;
    std::vector<ROTARY_VELOCITY> v(n);
    std::vector<SLONG> speeds(n);
    compute_primary_rotary_array(r.station(), t0, 900, n, v.data());
    compute_primary_current_array(&reversing, t0, 900, n, speeds.data());
    for (ULONG k = 0; k < n; k++) {
        EXPECT_NEAR(v[k].Speed, std::abs(speeds[k]), 1) << k;
        const ULONG towards = speeds[k] > 0 ? 20000u : 20000u + 10800 - ARC_MINUTES;
        if (std::abs(speeds[k]) > 1) {
            EXPECT_EQ(v[k].Direction, towards) << k;
        }
    }
}

TEST(RotaryCurrent, NamesFromTheFloodAndEbbHalves) {
    const struct {
        UINT16 flood, ebb;
        ULONG direction, name;
    } cases[] = {
        {0, 10800, 0, MAX_FLOOD},     {0, 10800, 10800, MAX_EBB},     {0, 10800, 5400, MAX_FLOOD},
        {0, 10800, 16200, MAX_FLOOD}, {0, 10800, 16199, MAX_EBB},     {0, 10800, 5401, MAX_EBB},
        {10800, 0, 10800, MAX_FLOOD}, {10800, 0, 0, MAX_EBB},         {10800, 0, 16200, MAX_FLOOD},
        {10800, 0, 5399, MAX_EBB},    {3000, 13800, 3000, MAX_FLOOD}, {3000, 13800, 13800, MAX_EBB},
    };
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    for (const auto& c : cases) {
        Rotary r = rotary({}, 0, {}, 0, 0, c.flood, c.ebb);
        const ROTARY_EVENT e = {ROTARY_MAXIMUM, 5000, c.direction, 100};
        EXPECT_EQ(identify_rotary_event(&e, r.station(), ratios), c.name) << c.flood << " " << c.direction;
    }
    const struct {
        ULONG type, state;
    } states[] = {{MAX_FLOOD, FLOOD_CURRENT},
                  {MAX_EBB, EBB_CURRENT},
                  {SLACK_BEFORE_FLOOD, EBB_CURRENT},
                  {SLACK_BEFORE_EBB, FLOOD_CURRENT},
                  {4, NOCURR},
                  {NOCURR, NOCURR},
                  {99, NOCURR}};
    for (const auto& s : states) EXPECT_EQ(identify_rotary(s.type), s.state) << s.type;
}

TEST(RotaryCurrent, EventsOfAnEllipse) {
    // Axis A 1000 cos, axis B 500 sin of S2: fastest towards 0 and 10800 at DAY10 and 6 hours on,
    // slowest towards 5400 and 16200 between.
    Rotary r = rotary({{0, 1000, S2}}, 0, {{turns(90), 500, S2}}, 0);
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    const struct {
        ULONG type, time, direction;
        SLONG speed;
    } expect[] = {{SLACK_BEFORE_EBB, 10800, 5400, 500},
                  {MAX_EBB, 21600, 10800, 1000},
                  {SLACK_BEFORE_FLOOD, 32400, 16200, 500},
                  {MAX_FLOOD, 43200, 0, 1000}};
    ULONG t = DAY10 + 100;
    for (const auto& x : expect) {
        ROTARY_EVENT e;
        next_primary_rotary(&e, r.station(), t, ratios);
        EXPECT_EQ(e.Type, x.type) << x.time;
        EXPECT_NEAR((double)e.Time, DAY10 + x.time, 60) << x.time;
        EXPECT_NEAR((double)e.Direction, x.direction, 10) << x.time;
        EXPECT_NEAR(e.Speed, x.speed, 2) << x.time;
        t = e.Time;
    }
    EXTREME slot;
    search_previous_rotary_extreme(&slot, r.station(), DAY10 + 100, ratios);
    EXPECT_EQ(slot.Type, MAX_FLOOD);
    EXPECT_NEAR((double)slot.Time, DAY10, 60);
    EXPECT_NEAR(slot.Value, 1000, 2);
    TIDE_EVENT local;
    previous_local_primary_rotary(&local, r.station(), DAY10 - 100, ratios);
    EXPECT_EQ(local.Type, ROTARY_MINIMUM);
    EXPECT_NEAR((double)local.Time, DAY10 - 10800, 60);
    // Near the ends of the time range the merged searches start at 0 and at the top instead of
    // wrapping to the other end.
    ROTARY_EVENT first;
    next_primary_rotary(&first, r.station(), 5000, ratios);
    EXPECT_NE(first.Type, NOCURR);
    EXPECT_NEAR((double)first.Time, 10800, 60);
    const ULONG late = 4294960000u;  // late + 10800 passes the top
    search_previous_rotary_extreme(&slot, r.station(), late, ratios);
    EXPECT_NE(slot.Type, NOCURR);
    EXPECT_LT(slot.Time, late);
    EXPECT_GT(slot.Time, late - 43200);
    // No turn of the speed: NOCURR, direction and speed 0.
    Rotary still = rotary({}, 300, {}, 0);
    ROTARY_EVENT e;
    next_primary_rotary(&e, still.station(), DAY10, ratios);
    EXPECT_EQ(e.Type, NOCURR);
    EXPECT_EQ(e.Speed, 0);
    EXPECT_EQ(e.Direction, 0u);
    next_local_primary_rotary(&local, still.station(), 0xFFFFFFFFu - 100000, ratios);
    EXPECT_EQ(local.Type, NOCURR);
}

TEST(RotaryCurrent, CloseMaximaMerge) {
    // |cos x + cos 3x| has weak maxima (0.54 of 2) 2.2 hours before its strong ones: a search
    // that meets the weak one first merges it into the strong one. |cos x + 0.5 cos 2x| has weak
    // maxima (0.75 of 1.5) 4 hours before its strong ones: two events.
    const struct {
        std::vector<tide_component> a;
        ULONG weak, strong;  // seconds after DAY10
        SLONG weakSpeed;
        bool listed;  // the weak one among the merged events
    } cases[] = {{{{0, 1000, S2}, {0, 1000, S6}}, 13691, 21600, 544, false},
                 {{{0, 1000, S2}, {0, 500, S4}}, 28800, 43200, 750, true}};
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    for (const auto& c : cases) {
        Rotary r = rotary(c.a, 0, {}, 0);
        TIDE_EVENT local;
        next_local_primary_rotary(&local, r.station(), DAY10 + c.weak - 2000, ratios);
        ROTARY_VELOCITY v;
        compute_primary_rotary(&v, r.station(), local.Time);
        EXPECT_EQ(local.Type, ROTARY_MAXIMUM) << c.weak;
        EXPECT_NEAR((double)local.Time, DAY10 + c.weak, 60) << c.weak;
        EXPECT_NEAR(v.Speed, c.weakSpeed, 2) << c.weak;
        ROTARY_EVENT e;
        next_primary_rotary(&e, r.station(), DAY10 + c.weak - 2000, ratios);
        EXPECT_NEAR((double)e.Time, DAY10 + (c.listed ? c.weak : c.strong), 60) << c.weak;
        EXPECT_EQ(e.Type, MAX_EBB) << c.weak;  // both towards 10800
    }
}

// A ring whose slots are given directly.
EXTREMES_ARRAY ringOf(std::vector<std::pair<ULONG, ULONG>> typeAndDirection, ULONG current) {
    EXTREMES_ARRAY a = {};
    for (ULONG k = 0; k < EXTREMES_COUNT; k++) {
        const auto td = k < typeAndDirection.size() ? typeAndDirection[k] : std::pair<ULONG, ULONG>(0, 0);
        a.Slots[k] = {100000 * k, 100000 * k, (ULONG)td.first, 1000, (ULONG)td.second};
    }
    a.Current = current;
    a.Previous = (current + 11) % EXTREMES_COUNT;
    return a;
}

TEST(SecondaryRotary, Directions) {
    const UINT16 dirs[2] = {0, 10800};  // secondary flood, ebb
    const struct {
        std::vector<std::pair<ULONG, ULONG>> slots;  // slots 0, 1, 2; Current 1
        ULONG a, direction;
    } cases[] = {
        // Any NOCURR among the slots used: 10800.
        {{{NOCURR, 0}, {MAX_FLOOD, 100}}, 100, 10800},
        {{{MAX_EBB, 0}, {NOCURR, 100}}, 100, 10800},
        {{{MAX_EBB, 0}, {SLACK_BEFORE_FLOOD, 100}, {NOCURR, 0}}, 100, 10800},
        // At the later event's direction: the secondary's flood for MAX_FLOOD, ebb for MAX_EBB.
        {{{MAX_EBB, 9000}, {MAX_FLOOD, 2000}}, 2000, 0},
        {{{MAX_FLOOD, 2000}, {MAX_EBB, 9000}}, 9000, 10800},
        // Halfway along the arc towards an ebb maximum (f = 0.5, k = 1 - 1 = 0): ebb to flood.
        {{{MAX_FLOOD, 0}, {MAX_EBB, 10800}}, 5400, 5400},
        // f = 0.5 and k != 0: g = 21600, h = 10800, 16200.
        {{{MAX_EBB, 0}, {MAX_FLOOD, 10800}}, 5400, 16200},
        // A slack takes the event after it as the later one.
        {{{MAX_EBB, 0}, {SLACK_BEFORE_FLOOD, 3000}, {MAX_FLOOD, 10800}}, 5400, 16200},
        // Off the arc: k = b = 1, f = 5400 / 16200 from the opposite arc: 21600 - 3600.
        {{{MAX_FLOOD, 0}, {MAX_EBB, 5400}}, 16200, 18000},
    };
    for (const auto& c : cases) {
        EXTREMES_ARRAY a = ringOf(c.slots, 1);
        EXPECT_EQ(secondary_rotary_direction(&a, dirs, c.a), c.direction) << c.a << " " << c.slots.size();
    }
}

TEST(SecondaryRotary, TimesAndSpeedCorrections) {
    SECONDARY_CURRENT_STATION s = {};
    s.FloodTimeOffset = 1000;
    s.EbbTimeOffset = -2001;
    s.SlackFloodTimeOffset = 300;
    s.SlackEbbTimeOffset = -500;
    s.FloodSpeedOffset = 100;
    s.FloodSpeedRatio = 0x18000;
    s.EbbSpeedOffset = -60;
    s.EbbSpeedRatio = HALF;
    const struct {
        ULONG type;
        SLONG value;
        SLONG offset;
    } times[] = {
        // base -100 (mean slack); flood at the range's top: FloodTimeOffset; at its bottom the base.
        {MAX_FLOOD, 2000, 1000},
        {MAX_FLOOD, 0, -100},
        {MAX_FLOOD, 1000, 450},
        {MAX_EBB, 2000, -2001},
        // Slacks: their own offset at the bottom, the mean maximum offset (-500) at the top.
        {SLACK_BEFORE_FLOOD, 0, 300},
        {SLACK_BEFORE_FLOOD, 2000, -500},
        {SLACK_BEFORE_EBB, 1000, -500},
        // Any other type: (2 x 1000 + 2 x -2001) / 4 = -500 whatever the speed.
        {NOCURR, 0, -500},
        {NOCURR, 2000, -500},
        {77, 1500, -500},
    };
    for (const auto& c : times) {
        EXTREMES_ARRAY a = {};
        a.Secondary = &s;
        a.MinValue = 0;
        a.MaxValue = 2000;
        a.Slots[2] = {70000, 70000, c.type, c.value, 0};
        compute_secondary_rotary_time(&a, 2);
        EXPECT_EQ((SLONG)(a.Slots[2].SecondaryTime - 70000), c.offset) << c.type << " " << c.value;
    }
    const struct {
        ULONG currentType;
        SLONG v;
        SLONG offset;
        fixed ratio;
    } speeds[] = {
        {MAX_FLOOD, 2000, 100, 0x18000},         // e = 1: the flood correction in full
        {MAX_EBB, 2000, -60, HALF},              // e = 0: the ebb correction in full
        {SLACK_BEFORE_EBB, 2000, 100, 0x18000},  //
        {SLACK_BEFORE_FLOOD, 0, 20, ONE},        // e = 0.5
        {NOCURR, 2000, 20, ONE},                 //
        {MAX_FLOOD, 1000, 60, 0x14000},          // e = 0.75
    };
    for (const auto& c : speeds) {
        EXTREMES_ARRAY a = {};
        a.MinValue = 0;
        a.MaxValue = 2000;
        a.Current = 4;
        a.Slots[4].Type = c.currentType;
        SPEED_CORRECTION out;
        interpolate_rotary_data(&out, c.v, &s, &a);
        EXPECT_EQ(out.Offset, c.offset) << c.currentType << " " << c.v;
        EXPECT_EQ(out.Ratio, c.ratio) << c.currentType << " " << c.v;
    }
    const struct {
        SLONG min, max, v;
        fixed level;
    } levels[] = {{0, 2000, -5, 0}, {0, 2000, 2000, ONE}, {0, 2000, 500, 0x4000}, {100, 100, 100, 0}};
    for (const auto& c : levels) {
        EXTREMES_ARRAY a = {};
        a.MinValue = c.min;
        a.MaxValue = c.max;
        EXPECT_EQ(rotary_level(&a, c.v), c.level) << c.v;
    }
}

TEST(SecondaryRotary, EventListsFollowTheRingOfTheRotaryPolicy) {
    // The operation answers repeated searches from what it found before: its events are those of a
    // ring searching afresh each time, on an ellipse whose merged events come from several local
    // searches each.
    Rotary r = rotary({{turns(30), 2000, S2}, {turns(80), 300, S4}, {turns(10), 90, S6}}, 100,
                      {{turns(120), 900, S2}, {turns(200), 200, S4}}, -50, 2000, 2000, 12800);
    SECONDARY_CURRENT_STATION s = {};
    s.Reference = r.station();
    s.FloodTimeOffset = 1500;
    s.EbbTimeOffset = -900;
    s.SlackFloodTimeOffset = 600;
    s.SlackEbbTimeOffset = -300;
    s.FloodSpeedRatio = 0x12000;
    s.EbbSpeedRatio = 0xC000;
    s.FloodDirection = 2500;
    s.EbbDirection = 13500;
    const UINT16 directions[2] = {s.FloodDirection, s.EbbDirection};
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    for (const ULONG t : {DAY10, DAY10 + 7777, DAY10 + 30000, 5 * DAY10 + 123}) {
        ROTARY_EVENT got[10];
        next_secondary_rotaries(&s, t, got, 10, ratios);
        EXTREMES_ARRAY a;
        setup_extremes_array(&a, 3600, &s, search_next_rotary_extreme, search_previous_rotary_extreme,
                             is_null_rotary_extreme, compute_secondary_rotary_time, skip_slack_search);
        std::vector<ROTARY_EVENT> want(10);
        const ULONG given =
            list_ring_events(&a, r.station(), t, 10, 3600, ratios, [&](ULONG k, const EXTREME& e) {
                want[k] = {e.Type, e.SecondaryTime, secondary_rotary_direction(&a, directions, e.Direction), 0};
            });
        ASSERT_EQ(given, 10u) << t;
        for (ULONG k = 0; k < 10; k++) {
            EXPECT_EQ(got[k].Type, want[k].Type) << t << " " << k;
            EXPECT_EQ(got[k].Time, want[k].Time) << t << " " << k;
            EXPECT_EQ(got[k].Direction, want[k].Direction) << t << " " << k;
        }
    }
}

TEST(SecondaryRotary, IdentityOnAReversingReference) {
    // Axis B zero: the reference flows towards 3000 or 13800; a secondary with those directions and
    // no corrections gives the reference's velocity, and the state follows the direction.
    Rotary r = rotary({{turns(30), 1000, S2}}, 100, {}, 0, 3000, 3000, 13800);
    SECONDARY_CURRENT_STATION s = {};
    s.Reference = r.station();
    s.FloodSpeedRatio = s.EbbSpeedRatio = ONE;
    s.FloodDirection = 3000;
    s.EbbDirection = 13800;
    const ULONG t0 = DAY10 + 500, n = 100;
    std::vector<ROTARY_VELOCITY> secondary(n), reference(n);
    std::vector<ULONG> states(n);
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    compute_secondary_rotary_array(&s, t0, 900, n, secondary.data(), states.data(), ratios);
    compute_primary_rotary_array(r.station(), t0, 900, n, reference.data());
    for (ULONG k = 0; k < n; k++) {
        EXPECT_EQ(secondary[k].Speed, reference[k].Speed) << k;
        if (reference[k].Speed < 5) continue;
        EXPECT_EQ(secondary[k].Direction, reference[k].Direction) << k;
        EXPECT_EQ(states[k], reference[k].Direction == 3000 ? FLOOD_CURRENT : EBB_CURRENT) << k;
    }
    // Events: the reference's, at least an hour apart.
    ROTARY_EVENT events[6];
    next_secondary_rotaries(&s, t0, events, 6, ratios);
    ROTARY_EVENT e;
    ULONG t = t0 - 1;
    for (const auto& x : events) {
        next_primary_rotary(&e, r.station(), t, ratios);
        t = e.Time;
        EXPECT_EQ(x.Type, e.Type) << x.Time;
        EXPECT_NEAR((double)x.Time, e.Time, 60);
        EXPECT_NEAR(x.Speed, e.Speed, 2) << x.Time;
    }
}

}  // namespace
}  // namespace tc_rotary_test
