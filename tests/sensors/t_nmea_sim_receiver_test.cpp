// The simulated GPS receiver's sentences through the unit's own receive machine and parsers.
#include <gtest/gtest.h>

#include <cmath>

#include "base/gp_navig.h"
#include "nmea_fixture.h"
#include "platform/dd_gps_sim.h"

namespace {

using tessix_test::NmeaParse;

// Feeds one burst per simulated second and checks the database keys against the simulator's own
// fix for the same moment. After the loop, fix and used describe the last second, 14, so the keys
// are compared with that one.
TEST_F(NmeaParse, TheSimulatedReceiverGivesAFixMovingAlongItsCourse) {
    const time_t start = 1782036000;  // 2026-06-21 10:00:00 UTC
    char buf[2048];
    DD_GPS_SIM_FIX fix{};
    int used = 0;
    // Long enough for the speed average over ten sentences to fill.
    for (int s = 0; s < 15; s++) {
        DD_GPS_SIM_u32Sentences(1000u * s, start + s, buf, sizeof buf);
        feed(m_int, buf);
        DD_GPS_SIM_vFixAt(1000u * s, &fix);
        const std::string text(buf);
        const size_t gsa = text.find("$GPGSA");
        used = 0;
        // Counts the filled satellite fields, those after commas 3 to 14. In
        // "$GPGSA,A,3,04,05,,09" the fields 04, 05 and 09 count and the empty one does not, giving
        // 3. Without a GSA sentence the loop does not run and used stays 0.
        for (size_t i = gsa, commas = 0; i < text.size() && text[i] != '*'; i++)
            if (text[i] == ',' && ++commas > 2 && i + 1 < text.size() && text[i + 1] != ',' && commas <= 14)
                used++;
    }
    EXPECT_EQ(m_int->eGPSType, GPS_TYPE_LEGACY) << "a plain NMEA receiver";
    POSITION pos{fix.dLatitude, fix.dLongitude};
    POINT pt{};
    nv_DegrToMeter(&pos, &pt);
    EXPECT_NEAR(s32("ILAT"), pt.y, 2) << "metres";
    EXPECT_NEAR(s32("ILON"), pt.x, 2);
    EXPECT_EQ(u32("IPFI"), 1u);
    EXPECT_EQ(u32("IGSM"), 3u);
    EXPECT_EQ(u32("ISAN"), (U32)used);
    EXPECT_GE(used, 4);
    EXPECT_EQ(u32("ITME"), (U32)(start + 14));
    EXPECT_NEAR(flt("ISOG"), dConvertToInternal(fix.dSpeedKnots, D_SPEED, U_KNOTS), 0.01);
    EXPECT_NEAR(flt("IHDG"), fix.dCourseDegrees, 0.1);
    U32 satellite = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("ISA1"), &satellite));
    EXPECT_NE(satellite, 0u) << "the first satellite record is filled";
}

}  // namespace
