// Links: what each form names, and the forms that name nothing.

#include "base/u_nav_twr.h"

#include <gtest/gtest.h>

namespace {

// Exactly one form may hold for a link, or none. The cases sit on both sides of each table's end:
// 2999 and 3000 for waypoints, 49 and 50 for routes.
TEST(NavLinks, EachFormNamesItsSlotOrNothing) {
    struct {
        U16 link;
        bool waypoint, group, route;
        U16 slot;  // of the form that holds
    } const cases[] = {
        {0, true, false, false, 0},
        {2999, true, false, false, 2999},
        {3000, false, false, false, 0},
        {0x1005, false, false, false, 0},  // bits 12-13 set: slot 4101 is outside the table
        {0xC000 | 5, false, true, false, 5},
        {0xC000 | 2999, false, true, false, 2999},
        {0xCFFF, false, false, false, 2999},  // not a general group link, yet slot 2999
        {0xD005, false, false, false, 0},
        {0x8800 | 49, false, false, true, 49},
        {0x8800 | 50, false, false, false, 0},
        {0x9801, false, false, false, 0},  // would index route 4097
        {NAV_NO_INDEX, false, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NAV_bIsWaypointLink(c.link), c.waypoint) << std::hex << c.link;
        EXPECT_EQ(NAV_bIsGroupLink(c.link), c.group) << std::hex << c.link;
        EXPECT_EQ(NAV_bIsRouteLink(c.link), c.route) << std::hex << c.link;
        // The slot is read only where the link has one. 0xCFFF is the exception that fails the
        // group check yet has a slot: its low twelve bits are 4095, so 2999 cannot come from
        // masking alone.
        if (c.group || c.link == NAV_LINK_ROOT_LOCKED_BODY) {
            EXPECT_EQ(NAV_u16GroupSlot(c.link), c.slot);
        }
        if (c.route) {
            EXPECT_EQ(NAV_u16RouteIndex(c.link), c.slot);
        }
    }
}

TEST(NavLinks, ATrackLinkResolvesOnlyOnTheUnitThatRecordedIt) {
    // The unit sits above the low six bits, which hold the slot. Six bits reach 63 but the table
    // ends at 49, so slot 50 is refused even on the right unit.
    const U16 unit = 3 * 64, other = 4 * 64;
    EXPECT_TRUE(NAV_bIsLocalTrackLink(NAV_LINK_TRACK | unit | 5, unit));
    EXPECT_EQ(NAV_u16TrackIndex(NAV_LINK_TRACK | unit | 5), 5);
    EXPECT_FALSE(NAV_bIsLocalTrackLink(NAV_LINK_TRACK | other | 5, unit)) << "slot 5 may be used here";
    EXPECT_FALSE(NAV_bIsLocalTrackLink(NAV_LINK_TRACK | unit | 50, unit));
    EXPECT_FALSE(NAV_bIsLocalTrackLink(NAV_LINK_ROUTE | 5, unit));
}

}  // namespace
