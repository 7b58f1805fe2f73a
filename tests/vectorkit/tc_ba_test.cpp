// The BA-method tide engine: the inferred constituents against the harmonic engine on the same 20
// components, the shallow-water corrections against a double-precision model, series and their
// refresh, the next high or low water, and the stations the engine refuses.

#include "vectorkit/tc_ba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tc_ba_test {
namespace {

fixed turns(double degrees) {
    return (fixed)std::lround(std::fmod(degrees / 360.0 + 1.0, 1.0) * 65536.0);
}

BA_TIDE_PARAMS params(SINT16 mean, UINT16 m2, UINT16 s2, UINT16 k1, UINT16 o1, SLONG zone = 0) {
    BA_TIDE_PARAMS p = {};
    p.MeanLevel = mean;
    p.M2 = {turns(40), m2};
    p.S2 = {turns(75), s2};
    p.K1 = {turns(200), k1};
    p.O1 = {turns(185), o1};
    p.ZoneOffset = zone;
    return p;
}

// The groups' 20 components as one harmonic station.
struct Merged {
    BA_GROUPS groups;
    std::vector<tide_component> components;
    HARMONIC_STATION station;
    explicit Merged(const BA_TIDE_PARAMS& p) {
        build_ba_groups(&groups, &p);
        for (const HARMONIC_STATION* g : {&groups.A, &groups.B, &groups.C})
            components.insert(components.end(), g->Components, g->Components + g->Count);
        station = {groups.C.Datum, (ULONG)components.size(), components.data(), p.ZoneOffset, 0};
    }
};

const BA_TIDE_PARAMS kStations[] = {
    params(2500, 1200, 400, 150, 120, 0),      // semidiurnal
    params(1800, 600, 200, 500, 380, -18000),  // mixed, five hours west
    params(900, 80, 30, 400, 350, 3600),       // diurnal
};

TEST(BaTide, WithoutShallowWaterItIsTheHarmonicSum) {
    for (const auto& p : kStations) {
        Merged m(p);
        ASSERT_TRUE(ba_tide_params_in_domain(&p));
        ASSERT_TRUE(harmonic_station_in_domain(&m.station));
        for (ULONG t = 300000000; t < 300000000 + 86400 * 3; t += 4111)
            EXPECT_EQ(ba_compute_primary_tide(&p, t), compute_primary_tide(&m.station, t)) << t;
        // Series: the same refresh rule as the harmonic engine's.
        for (const ULONG step : {0u, 600u, 900u, 3600u}) {
            std::vector<SLONG> ba(50), harmonic(50);
            ba_compute_primary_tide_array(&p, 400000000, step, 50, ba.data());
            compute_primary_tide_array(&m.station, 400000000, step, 50, harmonic.data());
            EXPECT_EQ(ba, harmonic) << step;
        }
        // High and low waters within the search's resolution of the harmonic engine's.
        fixed ratios[MAX_STATION_COMPONENTS];
        TIDE_EVENT ba, harmonic;
        ULONG t = 500000000;
        for (int k = 0; k < 6; k++) {
            ba_next_primary_tide(&ba, &p, t);
            next_primary_tide(&harmonic, &m.station, t, ratios);
            EXPECT_EQ(ba.Type, harmonic.Type) << k;
            EXPECT_NEAR((double)ba.Time, harmonic.Time, 120) << k;
            t = harmonic.Time + 600;
        }
    }
}

TEST(BaTide, SeriesAndTheirEdges) {
    const BA_TIDE_PARAMS& p = kStations[1];
    std::vector<SLONG> h(5, 777);
    ba_compute_primary_tide_array(&p, 123456789, 0, 4, h.data());
    for (int k = 0; k < 4; k++) EXPECT_EQ(h[k], ba_compute_primary_tide(&p, 123456789)) << k;
    EXPECT_EQ(h[4], 777);  // count 4 writes four
    ba_compute_primary_tide_array(&p, 123456789, 7200, 0, h.data());
    EXPECT_EQ(h[0], ba_compute_primary_tide(&p, 123456789));  // count 0 writes nothing
    // A step above 1800 s: every height is made afresh.
    ba_compute_primary_tide_array(&p, 123456789, 7200, 5, h.data());
    for (ULONG k = 0; k < 5; k++) EXPECT_EQ(h[k], ba_compute_primary_tide(&p, 123456789 + 7200 * k)) << k;
}

TEST(BaTide, ConstantLevelWithoutTide) {
    const struct {
        SINT16 mean, seasonal;
        ULONG start;
    } cases[] = {{1500, 0, 0}, {1500, -120, 300000000}, {-400, 90, 1000000000}, {0, 0, 4000000000u}};
    for (const auto& c : cases) {
        BA_TIDE_PARAMS p = params(c.mean, 0, 0, 0, 0);
        p.SeasonalLevel = c.seasonal;
        p.F4 = {turns(10), 50};
        p.F6 = {turns(20), 30};
        for (ULONG t = c.start; t < c.start + 200000; t += 33333)
            EXPECT_EQ(ba_compute_primary_tide(&p, t), c.mean + c.seasonal) << t;
        TIDE_EVENT e;
        ba_next_primary_tide(&e, &p, c.start);
        EXPECT_EQ(e.Type, NOTIDE);
        EXPECT_EQ(e.Time, c.start + 144000);
    }
}

// The height in double precision from the engine's own terms: X, Y, the polar form and the two
// corrections as the method defines them.
double modelHeight(const BA_TIDE_PARAMS& p, ULONG t) {
    BA_GROUPS g;
    build_ba_groups(&g, &p);
    compute_local_ba_tide_data(&g, t);
    double x = 0, y = 0, d = g.C.Datum;
    const auto add = [t](const HARMONIC_STATION& s, const TIDE_TERM* terms, double* c, double* sn) {
        for (ULONG k = 0; k < s.Count; k++) {
            const double angle =
                2 * M_PI * (ULONG)(compute_angle(s.Components[k].index, terms[k].Argument, t) & 0xFFFF) /
                65536.0;
            *c += terms[k].Amplitude / 65536.0 * std::cos(angle);
            if (sn) *sn += terms[k].Amplitude / 65536.0 * std::sin(angle);
        }
    };
    add(g.A, g.TermsA, &x, &y);
    add(g.B, g.TermsB, &x, &y);
    add(g.C, g.TermsC, &d, nullptr);
    const double r = std::hypot(x, y) / 1000.0, theta = std::atan2(-y, x);
    const double f4 = 2 * M_PI * p.F4.Phase / 65536.0, f6 = 2 * M_PI * p.F6.Phase / 65536.0;
    return x + d + r * r * p.F4.Amplitude * std::cos(2 * theta + f4) +
           r * r * r * p.F6.Amplitude * std::cos(3 * theta + f6);
}

TEST(BaTide, ShallowWaterCorrections) {
    const struct {
        UINT16 f4;
        double phase4;
        UINT16 f6;
        double phase6;
    } cases[] = {{120, 30, 0, 0}, {0, 0, 45, 250}, {300, 200, 60, 100}, {40, 355, 15, 5}};
    for (const auto& c : cases) {
        double largest = 0;  // the largest correction met: the corrections are in the heights
        for (const auto& station : kStations) {
            BA_TIDE_PARAMS p = station;
            p.F4 = {turns(c.phase4), c.f4};
            p.F6 = {turns(c.phase6), c.f6};
            ASSERT_TRUE(ba_tide_params_in_domain(&p));
            Merged plain(p);
            for (ULONG t = 600000000; t < 600000000 + 86400 * 2; t += 1777) {
                const SLONG h = ba_compute_primary_tide(&p, t);
                EXPECT_NEAR(h, modelHeight(p, t), 5) << c.f4 << " " << c.f6 << " " << t;
                largest = std::max(largest, std::fabs((double)(h - compute_primary_tide(&plain.station, t))));
            }
        }
        EXPECT_GE(largest, 15) << c.f4 << " " << c.f6;
    }
}

TEST(BaTide, StationsOutsideTheDomain) {
    const struct {
        SINT16 mean, seasonal;
        UINT16 m2, f4, f6;
        bool inside;
    } cases[] = {
        {2000, 100, 1500, 100, 50, true}, {30000, 5000, 0, 0, 0, false},  // the level does not fit 16 bits
        {-30000, -5000, 0, 0, 0, false},  {1000, 0, 30000, 0, 0, false},  // amplitudes past the fixed range
        {1000, 0, 3000, 5000, 0, false},                                  // 16 m^2 x 5000 mm
        {1000, 0, 3000, 0, 900, false},                                   // 64 m^3 x 900 mm
    };
    for (const auto& c : cases) {
        BA_TIDE_PARAMS p = params(c.mean, c.m2, 0, 0, 0);
        p.SeasonalLevel = c.seasonal;
        p.F4.Amplitude = c.f4;
        p.F6.Amplitude = c.f6;
        EXPECT_EQ(ba_tide_params_in_domain(&p), c.inside) << c.mean << " " << c.m2;
    }
    // The inference tables as stored: RHO1 (row 33) 2384, NU2 (row 13) 2383.
    EXPECT_EQ(ba_simple_elements[9].Constituent, 33);
    EXPECT_EQ(ba_simple_elements[9].Ratio, 2384);
    EXPECT_EQ(ba_m2_elements[4].Ratio, 2383);
}

}  // namespace
}  // namespace tc_ba_test
