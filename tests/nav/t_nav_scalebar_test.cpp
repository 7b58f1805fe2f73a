// Scale-bar rows by chart scale and distance unit, and scales outside the tables.

#include <gtest/gtest.h>

#include "fixtures/test_runtime.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

// Checks that the scale-bar lookup picks its row from the chart scale passed in and from the
// distance unit stored under "SUDS", which therefore has to be written before each call. Scales
// beyond the table take the nearest end row, so the result is never null here.
TESSIX_PROCESS_PER_TEST(NavScaleBar);

class NavScaleBar : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
    }
};

TEST_F(NavScaleBar, RowsFollowScaleAndUnitAndStayInsideTheTable) {
    // metres is the length of the first label, rounded to whole metres: 0.25 nm is 463 and 1000 ft
    // is 304.8, stored as 305. The third label is three times the first.
    struct Case {
        UNIT_TYPE unit;
        S32 scale;
        const char *first, *third, *unitText;
        U32 metres;
    };
    const Case cases[] = {
        {U_KM, 8, "5", "15", "m", 5},
        {U_KM, 16, "1", "3", "km", 1000},
        {U_NAUT_MILES_M, 15, "0.25", "0.75", "nm", 463},
        {U_NAUT_MILES_FT, 14, "1000", "3000", "ft", 305},
        {U_STAT_MILES, 25, "250", "750", "sm", 402336},
        {U_STAT_MILES, 21, "20", "60", "sm", 32187},
        // Outside 8-25: the nearest end row.
        {U_KM, 6, "5", "15", "m", 5},
        {U_KM, 40, "500", "1500", "km", 500000},
        {U_STAT_MILES, -2, "10", "30", "ft", 3},
    };
    for (const Case& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("SUDS"), c.unit, P_NORMAL);
        const SCALE_BAR_LENGTHS* r = T_NAV_pGetScaleBarLengths(c.scale);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->sNumber, c.first) << c.unit << " " << c.scale;
        EXPECT_STREQ(r->sNumber3, c.third) << c.unit << " " << c.scale;
        EXPECT_STREQ(r->sUnits[0], c.unitText) << c.unit << " " << c.scale;
        EXPECT_EQ(r->nMeters, c.metres) << c.unit << " " << c.scale;
    }
}

}  // namespace
