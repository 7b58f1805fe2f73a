// The engine interface: local seconds to engine time, series in pieces, event batches, units and
// classes.

#include "vectorkit/tc_interface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// M2 1.0 m and S2 0.3 m around a datum of 1.5 m.
struct TwoWaveStation {
    // Components are written as phase, amplitude in millimetres and constituent row; phases count
    // 65536 to a turn, so 16384 puts S2 a quarter turn behind. The station points at this object's
    // own array, so a copied HARMONIC_STATION still reads these components and needs the
    // TwoWaveStation to stay alive.
    tide_component c[2] = {{0, 1000, 0}, {16384, 300, 1}};
    HARMONIC_STATION s = {1500, 2, c, 0, 0};
};

// Scratch space that the caller lends to the engine, sized for one piece. Longer requests reuse it
// piece by piece, so after a call it holds no complete series.
struct EngineBuffers {
    SLONG buffer[TC_PIECE];
    fixed work[2 * TC_PIECE];
};

TEST(EngineInterface, EngineTimeSpan) {
    // Engine time is local seconds minus the zone shift minus 946684800, the start of 2000. A
    // shift of -50400 therefore turns local 946684800 into 50400, and TC_LOCAL_END itself is still
    // accepted while one second more is not.
    const struct {
        S64 local;
        SLONG shift;
        bool ok;
        ULONG t;
    } cases[] = {{946684800, 0, true, 0},
                 {946684799, 0, false, 0},
                 {946684800 + 36000, 36000, true, 0},  // UTC+10 at a zone-0 station
                 {946684800, -50400, true, 50400},
                 {TC_LOCAL_END, 0, true, (ULONG)(TC_LOCAL_END - 946684800)},
                 {TC_LOCAL_END + 1, 0, false, 0},
                 {0, 0, false, 0}};
    for (const auto& c : cases) {
        ULONG t = 12345;
        EXPECT_EQ(TC_engine_time(c.local, c.shift, &t), c.ok) << c.local;
        // On refusal only the return value is checked; what becomes of t is left open.
        if (c.ok) {
            EXPECT_EQ(t, c.t) << c.local;
        }
    }
}

TEST(EngineInterface, TideSeriesInPieces) {
    TwoWaveStation st;
    EngineBuffers w;
    const ULONG step = 900;
    std::vector<TIDE> out(300);
    TC_compute_primary_tide_array(&st.s, 946684800, step, 300, out.data(), w.buffer, w.work);
    std::vector<SLONG> h(300);
    // The reference heights come from one direct engine call at engine time 0, with no pieces, in
    // millimetres; the factor 0.001 below turns them into metres.
    compute_primary_tide_array(&st.s, 0, step, 300, h.data());
    for (ULONG k = 0; k < 300; k++) {
        EXPECT_EQ(out[k].Time, (SLONG)(946684800 + k * step)) << k;
        EXPECT_DOUBLE_EQ(out[k].Intensity, h[k] * 0.001) << k;
        // A sample is classed against its predecessor, so sample 256 needs the last height of the
        // piece before it. Sample 0 has no predecessor and borrows the comparison with sample 1,
        // which gives both the same class.
        const unsigned type = k == 0 ? (h[0] >= h[1] ? FALLING : RISING) : (h[k - 1] >= h[k] ? FALLING : RISING);
        EXPECT_EQ(out[k].Type, type) << k;  // unbroken across the seam at 256
    }
    // Two equal heights: both falling.
    TC_compute_primary_tide_array(&st.s, 946684800, 0, 2, out.data(), w.buffer, w.work);
    EXPECT_EQ(out[0].Type, FALLING);
    EXPECT_EQ(out[1].Type, FALLING);
    // Zone shift of 10 hours: the same engine times.
    st.s.ZoneShift = 36000;
    // Local time and zone shift both move by 36000 s and cancel, so engine time starts at 0 again
    // and the heights in h still apply.
    TC_compute_primary_tide_array(&st.s, 946684800 + 36000, step, 3, out.data(), w.buffer, w.work);
    EXPECT_DOUBLE_EQ(out[0].Intensity, h[0] * 0.001);
    EXPECT_DOUBLE_EQ(out[2].Intensity, h[2] * 0.001);
}

TEST(EngineInterface, SingleSampleTakesTheComingEvent) {
    TwoWaveStation st;
    EngineBuffers w;
    for (int k = 0; k < 4; k++) {
        TIDE_EVENT e;
        next_primary_tide(&e, &st.s, 86400 + k * 20000, w.work);
        ASSERT_NE(e.Type, NOTIDE);
        TIDE out;
        // With a count of 1 there is no neighbouring height to compare, so the class has to come
        // from the next event. Ten minutes before a low water the tide must be falling, before a
        // high water rising.
        TC_compute_primary_tide_array(&st.s, (SLONG)(946684800 + e.Time - 600), 0, 1, &out, w.buffer, w.work);
        EXPECT_EQ(out.Type, e.Type == LOW_TIDE ? FALLING : RISING) << e.Time;
    }
}

TEST(EngineInterface, OutsideTheSpanNothingIsPredicted) {
    TwoWaveStation st;
    EngineBuffers w;
    TIDE out[3];
    // The samples fall at 100 and 40 s before 2000 and 20 s after it. The third lies inside the
    // span, yet it is NOTIDE too: a start outside the span refuses the whole series.
    TC_compute_primary_tide_array(&st.s, 946684700, 60, 3, out, w.buffer, w.work);  // before 2000
    for (const TIDE& r : out) {
        EXPECT_EQ(r.Type, NOTIDE);
        EXPECT_EQ(r.Intensity, 0.0);
    }
    // Times are filled in even for refused samples: 946684700 + 2 x 60.
    EXPECT_EQ(out[2].Time, 946684820);
    TC_compute_primary_tide_array(&st.s, 2147483000, 60, 3, out, w.buffer, w.work);  // 2038
    EXPECT_EQ(out[0].Type, NOTIDE);
    // Extremes of this M2-dominated tide lie about 22400 s apart, so the last 40000 s have room
    // for one or two. The first slot must be filled and the third must not.
    TC_next_primary_tides(&st.s, (SLONG)(TC_LOCAL_END - 40000), out, 3, w.work);
    EXPECT_NE(out[0].Type, NOTIDE);
    EXPECT_EQ(out[2].Type, NOTIDE);
}

TEST(EngineInterface, SecondaryTideEventsInBatches) {
    TwoWaveStation st;
    EngineBuffers w;
    SECONDARY_TIDE_STATION sec = {};
    sec.Reference = st.s;
    sec.HighTimeOffset = 1200;
    sec.LowTimeOffset = -600;
    // 65536 is 1.0 in fixed point, so heights stay those of the reference and only the times are
    // shifted.
    sec.HighHeightRatio = sec.LowHeightRatio = 65536;
    std::vector<TIDE> out(120);
    TC_next_secondary_tides(&sec, 946684800 + 86400, out.data(), 120, w.work);
    // The batches as the engine gives them: 50, 50 and 20, each three hours after the last.
    std::vector<TIDE_EXTREME> expect;
    ULONG t = 86400;
    for (ULONG n : {50u, 50u, 20u}) {
        std::vector<TIDE_EXTREME> batch(n);
        next_secondary_tides(&sec, t, batch.data(), n, w.work);
        expect.insert(expect.end(), batch.begin(), batch.end());
        // Resuming three hours on keeps the last event from being returned twice, and is still
        // short of the next one, roughly six hours away.
        t = batch.back().Time + 10800;
    }
    for (size_t k = 0; k < 120; k++) {
        EXPECT_EQ(out[k].Type, expect[k].Type) << k;
        EXPECT_EQ(out[k].Time, (SLONG)(expect[k].Time + 946684800)) << k;
        EXPECT_DOUBLE_EQ(out[k].Intensity, expect[k].Value * 0.001) << k;
        if (k) {
            EXPECT_GT(out[k].Time, out[k - 1].Time) << k;
        }
    }
}

TEST(EngineInterface, ReversingCurrentClasses) {
    EngineBuffers w;
    // With no constituents the current stays at the datum, so each row tests a single speed. The
    // sign picks the class, with 0 counted as flood, and the weak 0.05 rows report direction 0
    // instead of the station's 600 or 12000.
    const struct {
        SINT16 datum;
        unsigned type;
        double intensity, direction;
    } cases[] = {{-50, EBB_CURRENT, -0.05, 0}, {50, FLOOD_CURRENT, 0.05, 0}, {-500, EBB_CURRENT, -0.5, 12000},
                 {500, FLOOD_CURRENT, 0.5, 600}, {0, FLOOD_CURRENT, 0, 0}};
    for (const auto& c : cases) {
        HARMONIC_CURRENT_STATION st = {{c.datum, 0, nullptr, 0, 0}, 600, 12000, 0};
        CURRENT out[2];
        TC_compute_primary_current_array(&st, 946684800, 60, 2, out, w.buffer, w.work);
        EXPECT_EQ(out[1].Type, c.type) << c.datum;
        EXPECT_DOUBLE_EQ(out[1].Intensity, c.intensity) << c.datum;
        EXPECT_EQ(out[1].Direction, c.direction) << c.datum;
        EXPECT_EQ(w.buffer[1], c.datum < 0 ? -c.datum : c.datum);  // the buffer keeps the speed
    }
}

TEST(EngineInterface, CurrentEvents) {
    tide_component c[1] = {{0, 1500, 0}};
    HARMONIC_CURRENT_STATION st = {{0, 1, c, 0, 0}, 600, 12000, 0};
    EngineBuffers w;
    CURRENT out[8];
    TC_next_primary_currents(&st, 946684800 + 86400, out, 8, w.work);
    for (int k = 0; k < 8; k++) {
        EXPECT_NE(out[k].Type, NOCURR) << k;
        if (k) {
            EXPECT_GE(out[k].Time, out[k - 1].Time + 3600) << k;
        }
        if (out[k].Type == MAX_FLOOD) {
            EXPECT_EQ(out[k].Direction, 600);
        }
        if (out[k].Type == MAX_EBB) {
            EXPECT_EQ(out[k].Direction, 12000);
        }
        // The comparison covers SLACK_BEFORE_FLOOD and the classes numbered above it, so it
        // depends on the order of the type constants.
        if (out[k].Type >= SLACK_BEFORE_FLOOD) {
            EXPECT_EQ(out[k].Direction, 0);
        }
    }

    tide_component b[1] = {{16384, 500, 0}};
    // The second component is M2 again, a quarter turn later, so the two are never zero at the
    // same moment.
    ROTARY_STATION rot = {st, {{0, 1, b, 0, 0}, 0, 0, 0}, 0, 600, 12000};
    CURRENT series[300];
    ROTARY_VELOCITY velocities[TC_PIECE];
    TC_compute_primary_rotary_array(&rot, 946684800 + 86400, 600, 300, series, velocities, w.work);
    for (const CURRENT& r : series) {
        EXPECT_TRUE(r.Type == FLOOD_CURRENT || r.Type == EBB_CURRENT || r.Type == NOCURR);
        // A rotary intensity is a speed and stays at or above 0 for ebb as well, unlike the
        // reversing series above, where ebb is negative.
        EXPECT_GE(r.Intensity, 0.0);
        if (r.Intensity < 0.1) {
            EXPECT_EQ(r.Direction, 0.0);
        }
    }
    TC_next_primary_rotaries(&rot, 946684800 + 86400, out, 8, w.work);
    for (int k = 1; k < 8; k++) EXPECT_GE(out[k].Time, out[k - 1].Time + 3600) << k;
}

}  // namespace
