// The harmonic engine's astronomy and sums: the constituent and nodal tables, the per-station terms,
// the phase of a constituent, the period comparisons and ratios, and the sound handling of rows
// past the table and times past the nodal tables.

#include "vectorkit/tc_harmonic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr fixed ONE = FIXED_ONE;

HARMONIC_STATION station(tide_component* components, ULONG count, SINT16 datum = 0) {
    HARMONIC_STATION s = {};
    s.Datum = datum;
    s.Count = count;
    s.Components = components;
    return s;
}

TEST(HarmonicConstituents, ConstituentRowsAsTheCardsNumberThem) {
    // M2, S2, K1 and the first placeholder as stored; rows 65, 68, 69, 70 are placeholders.
    const struct {
        ULONG row, period, shift, factor, v0, argument;
    } rows[] = {{0, 183149217, 12, 6, 24847, 13},
                {1, 176947200, 12, 0, 0, 0},
                {2, 88232029, 10, 11, 1816, 4},
                {65, 1, 0, 0, 0, 0},
                {70, 1, 0, 0, 0, 0},
                {132, 965515354, 17, 33, 33854, 31}};
    for (const auto& r : rows) {
        const CONSTITUENT& c = constituent_table[r.row];
        EXPECT_EQ(c.Period, r.period) << r.row;
        EXPECT_EQ(c.Shift, r.shift) << r.row;
        EXPECT_EQ(c.FactorIndex, r.factor) << r.row;
        EXPECT_EQ(c.V0, r.v0) << r.row;
        EXPECT_EQ(c.ArgumentIndex, r.argument) << r.row;
    }
    // M2's period word is 44714.16 s with 12 fraction bits.
    EXPECT_NEAR(constituent_table[0].Period / 4096.0, 44714.16, 0.01);
    for (ULONG k = 0; k < CONSTITUENT_COUNT; k++) {
        const CONSTITUENT& c = constituent_table[k];
        EXPECT_LE(c.Shift, 17u);
        EXPECT_LT(c.Period, 0x80000000u);
        EXPECT_LT(c.FactorIndex, NODE_FACTOR_COUNT);
        EXPECT_LT(c.V0, 65536u);
        EXPECT_LE(c.ArgumentIndex, 41u);
    }
}

TEST(HarmonicConstituents, NodalTablesMatchTheirTellingRows) {
    const struct {
        const char* name;
        const SLONG* table;
        ULONG last;
        SLONG first, second, middle, end;
    } rows[] = {
        {"f78", f78_table, 768, 66959, 66913, 63153, 67488},
        {"f73", f73_table, 768, 70395, 70235, 57204, 72262},
        {"xi", xi_table, 768, 2005, 2025, -260, -1602},
        {"ni", ni_table, 768, 2163, 2186, -289, -1721},
        {"minus_ni_1", minus_ni_1_table, 768, 64096, 64078, 65743, 66662},
        {"ni_2", ni_2_table, 768, 2760, 2800, -439, -2097},
        {"f235", f235_table, 768, 56045, 56370, 86098, 52388},
        {"f206", f206_table, 3072, 64325, 63873, 117732, 109013},
        {"f215", f215_table, 3072, 78481, 78649, 66194, 56072},
        {"minus_ni_q", minus_ni_q_table, 3072, 60542, 60606, 62339, 66442},
        {"xi_ni_r", xi_ni_r_table, 3072, 64166, 64198, 61648, 65091},
    };
    SLONG largest = 0;
    for (const auto& r : rows) {
        const SLONG got[] = {r.table[0], r.table[1], r.table[r.last / 2], r.table[r.last]};
        const SLONG want[] = {r.first, r.second, r.middle, r.end};
        for (int k = 0; k < 4; k++) {
            EXPECT_LE(std::abs(got[k] - want[k]), 2) << r.name << " sample " << k;
            largest = std::max(largest, std::abs(got[k] - want[k]));
        }
    }
    std::printf("nodal tables: largest difference from the telling rows %d units\n", (int)largest);
    RecordProperty("largest_difference", (int)largest);

    // At t = 0 every lookup is its first sample exactly; the derived entries follow from them.
    GLOBAL_TIDE_DATA g;
    compute_global_tide_data(g, 0);
    for (const NODAL_COEFFICIENT& c : coefficient_table) EXPECT_EQ(g[c.Entry], c.Table[0]) << c.Entry;
    for (const NODAL_COEFFICIENT& c : coefficient_large_table) EXPECT_EQ(g[c.Entry], c.Table[0]) << c.Entry;
    EXPECT_EQ(g[0], ONE);
    EXPECT_EQ(g[2], fixed_multiply(65007, g[7]));
    EXPECT_EQ(g[TIDE_ARGUMENT_ENTRY], 0);
    EXPECT_EQ(g[TIDE_ARGUMENT_ENTRY + 2], ONE - g[38]);
    // Halfway between two samples, the lookup is their rounded mean.
    compute_global_tide_data(g, 1u << 20);
    EXPECT_EQ(g[6], f78_table[0] + (f78_table[1] - f78_table[0] - 1) / 2);
}

TEST(HarmonicConstituents, TimesPastTheNodalTablesReadTheLastSample) {
    GLOBAL_TIDE_DATA last, beyond, top;
    compute_global_tide_data(last, NODAL_TABLE_END - 1);
    compute_global_tide_data(beyond, NODAL_TABLE_END);
    compute_global_tide_data(top, 0xFFFFFFFFu);
    EXPECT_EQ(beyond[6], f78_table[768]);
    EXPECT_EQ(beyond[9], f206_table[3072]);
    EXPECT_EQ(top[6], f78_table[768]);
    EXPECT_LE(std::abs(last[6] - f78_table[768]), 1);
    for (ULONG k = 0; k < GLOBAL_TIDE_DATA_COUNT; k++) EXPECT_EQ(beyond[k], top[k]) << k;
}

TEST(HarmonicConstituents, PhaseOfAConstituent) {
    const struct {
        ULONG t, period, shift;
        fixed fraction;
    } cases[] = {
        {43200, 176947200, 12, 0},
        {21600, 176947200, 12, 32768},
        {10800, 176947200, 12, 16384},
        {0, 183149217, 12, 0},
        {86400 * 365, 31556925, 0, 65493},
        // The largest time: t x 2^17 mod W without overflow.
        {0xFFFFFFFFu, 965515354, 17,
         (fixed)(((((U64)0xFFFFFFFFu << 17) % 965515354) * 65536 * 2 + 965515354) / (2 * (U64)965515354))},
    };
    for (const auto& c : cases) EXPECT_EQ(period_fraction(c.t, c.period, c.shift), c.fraction) << c.t;
    EXPECT_EQ(compute_angle(1, 0x1000, 21600), 32768 + 0x1000);
    EXPECT_EQ(compute_angle(133, 0x1000, 21600), 0x1000);  // past the table: the phase alone
}

TEST(HarmonicConstituents, SumsOfOneExactConstituent) {
    // S2 alone (f 1, V0 0, u 0): datum + 1000 at 0 and datum - 1000 half a period later.
    tide_component s2[] = {{0, 1000, 1}};
    HARMONIC_STATION s = station(s2, 1, 250);
    GLOBAL_TIDE_DATA g;
    TIDE_TERM terms[1];
    compute_global_tide_data(g, 0);
    set_tide_data(&s, g, terms);
    EXPECT_EQ(terms[0].Amplitude, 1000 * ONE);
    EXPECT_EQ(terms[0].Argument, ONE);
    EXPECT_EQ(sum_components(&s, terms, 0), 1250 * ONE);
    EXPECT_EQ(sum_components(&s, terms, 21600), -750 * ONE);
    EXPECT_EQ(sum_variable_components(&s, terms, 10800), 0);
    // Derivative positive while the height falls.
    EXPECT_EQ(compute_primary_derivative(&s, terms, 10800), 1000 * ONE);
    EXPECT_EQ(compute_primary_derivative(&s, terms, 32400), -1000 * ONE);

    // The argument is 1.0 + V0 + u - phase: M2's V0 and u and the station phase.
    tide_component m2[] = {{0x1234, 100, 0}};
    HARMONIC_STATION m = station(m2, 1);
    compute_global_tide_data(g, 5000000);
    set_tide_data(&m, g, terms);
    EXPECT_EQ(terms[0].Amplitude, fixed_multiply_int(g[6], 100));
    EXPECT_EQ(terms[0].Argument, ONE + 24847 + g[TIDE_ARGUMENT_ENTRY + 13] - 0x1234);
}

TEST(HarmonicConstituents, FastestConstituentAndRatios) {
    // Equal periods and shifts: the second row; equal periods, different shifts: more fraction bits.
    EXPECT_EQ(min_period_index(51, 76), 76u);  // identical rows
    EXPECT_EQ(min_period_index(76, 51), 51u);
    EXPECT_EQ(min_period_index(1, 30), 30u);  // S2 vs S4 (43200 s vs 21600 s)
    EXPECT_EQ(min_period_index(30, 1), 30u);
    EXPECT_EQ(min_period_index(0, 1), 1u);    // S2 is faster than M2
    EXPECT_EQ(min_period_index(4, 5), 5u);    // Ssa is faster than Sa
    EXPECT_EQ(min_period_index(65, 1), 65u);  // a placeholder's period of 1 s
    // Rows 35 and 54 share a period word and shift; 9 (S1, shift 10) and 1 (S2, shift 12).
    EXPECT_EQ(min_period_index(35, 54), 54u);

    tide_component c[] = {{0, 10, 1}, {0, 10, 0}, {0, 10, 30}, {0, 10, 2}, {0, 10, 200}, {0, 10, 4}};
    HARMONIC_STATION s = station(c, 6);
    EXPECT_EQ(search_min_period(&s), 30u);  // S4; the row past the table is left out
    fixed ratios[6];
    compute_component_ratios(&s, 30, ratios);
    EXPECT_EQ(ratios[0], 32768);  // S2: twice S4's period, after the shift reduction
    EXPECT_EQ(ratios[2], ONE);
    EXPECT_EQ(ratios[4], 0);
    EXPECT_NEAR(ratios[1], 65536.0 * 21600 / 44714.16, 1);
    EXPECT_NEAR(ratios[3], 65536.0 * 21600 / 86164.09, 1);
    EXPECT_NEAR(ratios[5], 65536.0 * 21600 / 31556925, 1);
    // Same shift, exactly twice the period word.
    tide_component same[] = {{0, 10, 30}, {0, 10, 30}};
    HARMONIC_STATION t = station(same, 2);
    compute_component_ratios(&t, 30, ratios);
    EXPECT_EQ(ratios[0], ONE);
}

TEST(HarmonicConstituents, RowsPastTheTableContributeNothing) {
    tide_component c[] = {{0, 1000, 1}, {0, 5000, 133}, {0x4000, 7000, 65535}};
    HARMONIC_STATION s = station(c, 3, 10);
    GLOBAL_TIDE_DATA g;
    TIDE_TERM terms[3];
    compute_global_tide_data(g, 0);
    set_tide_data(&s, g, terms);
    EXPECT_EQ(terms[1].Amplitude, 0);
    EXPECT_EQ(sum_components(&s, terms, 0), 1010 * ONE);
    EXPECT_EQ(compute_primary_derivative(&s, terms, 10800), 1000 * ONE);
    EXPECT_FALSE(harmonic_station_in_domain(&s));
    s.Count = 1;
    EXPECT_TRUE(harmonic_station_in_domain(&s));
}

TEST(HarmonicConstituents, StationDomain) {
    // Sum of amplitude x largest node factor + |datum| <= 32767.
    tide_component c[MAX_STATION_COMPONENTS + 1];
    for (auto& k : c) k = {0, 200, 1};
    HARMONIC_STATION s = station(c, 150, -2767);
    EXPECT_TRUE(harmonic_station_in_domain(&s));  // 150 x 200 + 2767 = 32767
    s.Datum = -2768;
    EXPECT_FALSE(harmonic_station_in_domain(&s));
    s.Datum = 0;
    s.Count = 151;
    EXPECT_FALSE(harmonic_station_in_domain(&s));
    // M2's node factor reaches about 1.038: 32000 mm of M2 is outside, 32000 of S2 inside.
    tide_component big[] = {{0, 32000, 0}};
    HARMONIC_STATION m = station(big, 1);
    EXPECT_FALSE(harmonic_station_in_domain(&m));
    big[0].index = 1;
    EXPECT_TRUE(harmonic_station_in_domain(&m));
    // The bound holds every node factor the tables give.
    for (ULONG t = 0; t < NODAL_TABLE_END; t += 1u << 19) {
        GLOBAL_TIDE_DATA g;
        compute_global_tide_data(g, t);
        for (ULONG k = 0; k < NODE_FACTOR_COUNT; k++)
            ASSERT_LE(g[k], node_factor_bound[k]) << k << " at " << t;
    }
}

}  // namespace
