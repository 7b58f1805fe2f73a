// The BA secondary-port and tidal-stream rules against a double-precision model written from their
// description (tc_ba_model.py), on random stations: times to the second, heights to the
// millimetre, rates to 0.001.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "vectorkit/tc_ba_streams.h"

namespace tc_ba_model_test {
namespace {

// Draws random inputs from a fixed seed, writes them as text commands, runs the Python model once
// on the whole batch and reads its answers back beside the results of the tide and stream
// functions. The answers carry no case number, so the loop that writes and the loop that reads
// must keep the same order: water, height, rate, offsets. Status codes are compared as well as
// values. The labels test works the same way on a fixed grid.
constexpr int kCases = 400;

// Times and differences are in seconds, but time is a packed hhmmss offset.
struct Water {
    double t1, t2, d1, d2;
    UT_TIMEOFS time;
};

struct Height {
    double l0, l1, da, db, h;
};

struct Rates {
    double v[13];
    double x;
    int phase;
};

// A failed run is recorded with EXPECT, since ASSERT needs a void function; the caller goes on
// with whatever output came.
std::string model(const std::string& input) {
    std::string out;
    EXPECT_EQ(tessix_test::runProgram({"/usr/bin/python3", std::string(tessix_test::kSourceDir) +
                                                               "/tests/vectorkit/tc_ba_model.py"},
                                      input, &out),
              0);
    return out;
}

TEST(BaModel, SecondaryPortsAndStreams) {
    std::mt19937 rng(20120615);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Water> waters;
    std::vector<Height> heights;
    std::vector<Rates> rates;
    std::ostringstream in;
    // Seventeen significant digits bring a double back unchanged, so the model computes on the
    // same inputs.
    in.precision(17);
    for (int k = 0; k < kCases; k++) {
        Water w{integer(0, 719) * 60.0, integer(0, 719) * 60.0, integer(-120, 120) * 60.0, integer(-120, 120) * 60.0,
                ut_secstotimeofs(integer(-30 * 3600, 30 * 3600))};
        waters.push_back(w);
        in << "water " << w.t1 << " " << w.t2 << " " << w.d1 << " " << w.d2 << " " << w.time << "\n";
        Height h{uniform(0, 8), uniform(0, 8), uniform(-1, 1), uniform(-1, 1), uniform(-1, 9)};
        // Equal l0 and l1 check that both sides treat a zero span between the two levels alike.
        if (k % 50 == 0) h.l1 = h.l0;
        heights.push_back(h);
        in << "height " << h.l0 << " " << h.l1 << " " << h.da << " " << h.db << " " << h.h << "\n";
        Rates r;
        // For k a multiple of 3 the rates run from 0 to 0.6 in tenths, seven values for 13 hours,
        // so some must repeat; otherwise they reach 6.0.
        for (double& v : r.v) v = std::round(uniform(0, 3) * (k % 3 == 0 ? 2 : 20)) / 10;  // ties often
        r.x = uniform(0, 1);
        r.phase = integer(0, 3);
        rates.push_back(r);
        in << "rate " << r.x << " " << r.phase << " " << r.v[k % 13] << " " << r.v[(k + 5) % 13] << "\n";
        in << "offsets";
        for (double v : r.v) in << " " << v;
        in << "\n";
    }
    std::istringstream out(model(in.str()));
    for (int k = 0; k < kCases; k++) {
        const Water& w = waters[(size_t)k];
        BA_TIDE_STATION s = BA_TIDE_STATION();
        s.HWTime1 = w.t1, s.HWTime2 = w.t2, s.HWDiff1 = w.d1, s.HWDiff2 = w.d2;
        TIDE e{HIGH_TIDE, w.time, 0};
        UT_TIMEOFS time = w.time;
        const ERRORCODE st = tc_GetBASecWaterTime(&s, &e, &time, 1);
        unsigned long mStatus;
        long mTime;
        out >> mStatus >> mTime;
        EXPECT_EQ(st, mStatus) << k;
        // Compared in seconds because packed times jump: 5959 and 10000 are one second apart, not
        // 4041.
        EXPECT_NEAR(ut_timeofstosecs(time), ut_timeofstosecs((UT_TIMEOFS)mTime), 1) << k << " " << w.time;

        const Height& h = heights[(size_t)k];
        s.MHWS = h.l0, s.MHWN = h.l1, s.DiffMHWS = h.da, s.DiffMHWN = h.db;
        s.DiffFlags = 0;
        s.TimeMeridian = 0;
        TIDE ev{HIGH_TIDE, 120000, h.h};
        const ERRORCODE hs = tc_GetBABigSec(&s, 150612, &ev);
        double mHeight;
        out >> mStatus >> mHeight;
        EXPECT_EQ(hs, mStatus) << k;
        if (hs == TC_SUCCESS) {
            EXPECT_NEAR(ev.Intensity, mHeight, 0.001) << k;
        }

        const Rates& r = rates[(size_t)k];
        BA_CURRENT_STATION c = BA_CURRENT_STATION();
        for (int i = 0; i < 13; i++) c.Hours[i] = {0, r.v[i], 0, r.v[i], 0};
        c.Hours[k % 13].SpringRate = r.v[k % 13];
        // Only this hour has different spring and neap rates, so the answer depends on x and
        // phase. For k = 9 it is index 9, hour +3, with the neap rate taken from v[1].
        c.Hours[k % 13].NeapRate = r.v[(k + 5) % 13];
        CURRENT v;
        tc_BADayCurrent(&c, k % 13 - 6, r.phase, r.x, &v);
        double mRate;
        out >> mRate;
        EXPECT_NEAR(v.Intensity, mRate, 0.001) << k;

        // Springs equal neaps at each hour, so blending them gives r.v whatever the weights.
        BA_CURRENT_STATION plain = BA_CURRENT_STATION();
        for (int i = 0; i < 13; i++) plain.Hours[i] = {0, r.v[i], 0, r.v[i], 0};
        SINT p, q, rr, ss;
        const ERRORCODE os = tc_FindBACurrentOffsets(&plain, 0, 1.0, &p, &q, &rr, &ss);
        long mp, mq, mr, ms;
        out >> mStatus >> mp >> mq >> mr >> ms;
        EXPECT_EQ(os, mStatus) << k;
        EXPECT_EQ(std::vector<long>({p, q, rr, ss}), std::vector<long>({mp, mq, mr, ms})) << k;
    }
    // A failed read sticks to the stream, so one check here catches output that was short or
    // malformed anywhere.
    EXPECT_FALSE(out.fail());
}

// Labels of neighbouring hours, the seam among them, for every cycle of hours.
TEST(BaModel, Labels) {
    std::ostringstream in;
    struct Case {
        int p, q, r, s, h1, h2;
        double i1, i2;
    };
    std::vector<Case> cases;
    for (int p : {-6, -1, 4, 6})
        for (int q : {-6, -3, 2, 6})
            for (int h1 = -6; h1 <= 6; h1 += 3)
                for (double i2 : {0.5, 1.0, 1.5}) {
                    // The table is a cycle: after hour +6 comes -6, the seam.
                    const int h2 = h1 == 6 ? -6 : h1 + 1;
                    cases.push_back({p, q, 0, 3, h1, h2, 1.0, i2});
                    in << "labels " << p << " " << q << " 0 3 " << h1 << " 1.0 " << h2 << " " << i2 << "\n";
                }
    std::istringstream out(model(in.str()));
    for (const Case& c : cases) {
        // Type carries the hour as a signed byte until it is labelled, so -6 is stored as 250.
        CURRENT a{(unsigned char)(signed char)c.h1, 0, 0, c.i1}, b{(unsigned char)(signed char)c.h2, 0, 0, c.i2};
        tc_BACurrentType(&a, nullptr, c.p, c.q, c.r, c.s);
        // This call may also take the label from a: with p = -6, hours +6 and -6 are both slacks,
        // and on equal rates the newer one keeps it. Both labels are therefore read only after it.
        tc_BACurrentType(&b, &a, c.p, c.q, c.r, c.s);
        unsigned la, lb;
        out >> la >> lb;
        EXPECT_EQ(a.Type, la) << c.p << " " << c.q << " " << c.h1;
        EXPECT_EQ(b.Type, lb) << c.p << " " << c.q << " " << c.h2;
    }
    EXPECT_FALSE(out.fail());
}

}  // namespace
}  // namespace tc_ba_model_test
