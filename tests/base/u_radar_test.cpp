/*
 * Checks that radar queries without an address report failure yet clear exactly 16 and 18 bytes,
 * then runs font and palette calls.
 */
#include "base/u_radar.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/u_fonts.h"
#include "base/u_palette.h"

namespace {

TEST(EmptyServices, RadarHasNoRangesAndNoAddress) {
    EXPECT_EQ(U_RADAR_fConvertIdxToRange(3, 7), 0.125f);
    char ip[20], mac[20];
    // Filling with 'x' makes untouched bytes at 16 and 18 recognisable.
    memset(ip, 'x', sizeof ip);
    memset(mac, 'x', sizeof mac);
    EXPECT_FALSE(U_RADAR_bRadarIpAndMacAddress(3, ip, mac));
    for (int i = 0; i < 16; i++) EXPECT_EQ(ip[i], 0);
    for (int i = 0; i < 18; i++) EXPECT_EQ(mac[i], 0);
    EXPECT_EQ(ip[16], 'x');
    EXPECT_EQ(mac[18], 'x');
    U_FONTS_vSelectFontSet(0);
    U_PALETTE_vChangePalette(1);
    U_PALETTE_vRegisterMenuItem();
}

}  // namespace
