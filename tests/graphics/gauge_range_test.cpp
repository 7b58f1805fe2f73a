/*
 * Checks that bGetRange finds a gauge's limits by item and unit together, and that its table
 * sGaugeRange is consistent.
 */
#include "graphics/gauge_range.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(GaugeRange, LooksUpByItemAndUnit) {
    const struct {
        DATA_ID id;
        int unit;
        BOOLEAN found;
        S32 lo, hi;
    } cases[] = {
        {DATA_ID_OUTSIDE_AIR_TEMPERATURE, 28, TRUE, -30, 50},
        {DATA_ID_FUEL_RATE_ENGINE_1, 19, FALSE, 0, 0},
        {DATA_ID_FUEL_RATE_ENGINE_2, 19, TRUE, 0, 20},
        {DATA_ID_SEA_TEMPERATURE, 5, FALSE, 0, 0},
        {DATA_ID_SPEED_THROUGH_WATER, 5, TRUE, 0, 100},
        {DATA_ID_TRUE_WIND_SPEED, 6, TRUE, 0, 60},
        {DATA_ID_BAROMETRIC_PRESSURE, 36, TRUE, 950, 1050},
        {DATA_ID_OIL_PRESSURE_ENGINE_1, 35, TRUE, 0, 80},
    };
    for (const auto& k : cases) {
        // Values no case expects: a failed lookup must leave both outputs as the caller set them.
        S32 lo = 123, hi = 456;
        EXPECT_EQ(bGetRange(k.id, k.unit, &lo, &hi), k.found) << k.id;
        EXPECT_EQ(lo, k.found ? k.lo : 123) << k.id;
        EXPECT_EQ(hi, k.found ? k.hi : 456) << k.id;
    }
}

TEST(GaugeRange, NoPairTwice) {
    std::set<std::pair<int, int>> seen;
    for (const T_GAUGE_RANGE& r : sGaugeRange) {
        // The insertion fails for a repeated pair of item and unit, which would make the lookup
        // ambiguous.
        EXPECT_TRUE(seen.insert({r.dataId, r.unit}).second) << r.dataId << " " << r.unit;
        EXPECT_LT(r.minV, r.maxV);
    }
}

}  // namespace
