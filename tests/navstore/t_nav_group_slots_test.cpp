// Group slots: allocation by zone, writes with their refusals and notes, reads by link, the
// not-shared test, the content searches made before linking, and the same over data spaces and
// the import buffer.

#include <gtest/gtest.h>
#include <string.h>

#include "base/u_wstring.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

using namespace navtest;

namespace {

// Holds the navigation data mutex for the enclosing scope. A failing ASSERT returns from the test
// early, and the destructor still gives the mutex back.
struct Locked {
    Locked() { L_MUTEX_LockWait(RES_NAV_DATA); }
    ~Locked() { L_MUTEX_Unlock(RES_NAV_DATA); }
};

// Runs on a store without a group tree, so slots 0 and 2999 are free when a test begins.
// NavGroupSearch below needs the tree, where the root and its two bodies already take three slots.
class NavGroupSlots : public NavStore {};
class NavGroupSearch : public NavTree {};

// A group link is 0xC000 with the slot number in the low bits. Shared slots are handed out upward
// from 0, not-shared ones downward from 2999, so two of each leave the zones' limits at 1 and
// 2998. Allocation marks the slot in RAM only; the file comes with the first write.
TEST_F(NavGroupSlots, AllocationTakesTheZonesEnds) {
    const Locked lock;
    const U16 shared = T_NAV_nAllocGroupSlot(FALSE);
    EXPECT_EQ(shared, 0xC000);
    EXPECT_EQ(T_NAV_pGetWaypoint(0)->u8Status, WPT_STATUS_GROUP_ALLOCATED);
    EXPECT_FALSE(exists("wpts", 0)) << "no file before it is written";
    EXPECT_EQ(T_NAV_nAllocGroupSlot(TRUE), 0xC000 | 2999);
    EXPECT_EQ(T_NAV_nAllocGroupSlot(TRUE), 0xC000 | 2998);
    EXPECT_EQ(T_NAV_nAllocGroupSlot(FALSE), 0xC001);
    EXPECT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), 1);
    EXPECT_EQ(T_NAV_s16GetMinLockWaypointIndex(), 2998);
    EXPECT_EQ(T_NAV_nGetWaypointsCount(), 1) << "raised to the slot, not above it";
}

TEST_F(NavGroupSlots, WithTheSeparatorOffTheTableEndsAreRefused) {
    const Locked lock;
    // Without the separator a search that arrives at slot 0 or slot 2999 gives up instead of
    // returning it. Once waypoints occupy both ends, the same calls go past them and return slots
    // 1 and 2998.
    T_NAV_TWR_bDisableShareLockSeperator(TRUE);
    EXPECT_EQ(T_NAV_nAllocGroupSlot(FALSE), NAV_NO_INDEX) << "slot 0 is free, and refused";
    EXPECT_EQ(T_NAV_nAllocGroupSlot(TRUE), NAV_NO_INDEX) << "slot 2999 is free, and refused";
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "W");
    T_NAV_vSaveWaypoint(0, &w, FALSE, FALSE);
    T_NAV_vSaveWaypoint(2999, &w, FALSE, FALSE);
    EXPECT_EQ(T_NAV_nAllocGroupSlot(FALSE), 0xC001);
    EXPECT_EQ(T_NAV_nAllocGroupSlot(TRUE), 0xC000 | 2998);
}

TEST_F(NavGroupSlots, FreeingClearsAGroupSlotAndItsFileOnly) {
    const Locked lock;
    const U16 link = T_NAV_nAllocGroupSlot(FALSE);
    GROUP_SLOT h;
    const GROUP_HEADER g = makeGroup("G");
    // The copy reads sizeof h bytes out of a GROUP_HEADER, so a header must not be smaller than a
    // GROUP_SLOT.
    memcpy(&h, &g, sizeof h);
    ASSERT_TRUE(T_NAV_bSetGroupSlot(link, &h));
    ASSERT_TRUE(exists("wpts", 0));
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "W");
    T_NAV_vSaveWaypoint(5, &w, FALSE, FALSE);
    // Slot 5 is tried under both of its names: 5 is a waypoint link, and 0xC005 is a group link to
    // a slot that holds a waypoint. Neither may free it, because both the link's form and the
    // record's status have to be those of a group.
    T_NAV_vFreeGroupSlot(5);
    T_NAV_vFreeGroupSlot(0xC005);
    EXPECT_EQ(T_NAV_pGetWaypoint(5)->u8Status, WPT_STATUS_WAYPOINT) << "a waypoint is no group slot";
    T_NAV_vFreeGroupSlot(link);
    EXPECT_EQ(T_NAV_pGetWaypoint(0)->u8Status, WPT_STATUS_FREE);
    EXPECT_FALSE(exists("wpts", 0));
}

struct SetCase {
    const char* name;
    U16 link;
    U8 status;
    U16 second;  // a header's depth, a body's next
    bool bWritten;
    const char* note;
};

// Both ways a link can be wrong are here. 0xB005 lacks the group bits and is refused with a note;
// 0xD005 has them, but 0xD005 & 0x3FFF is 4101, past the 3000 slots, and is refused silently. A
// wrong status is silent too, while a body naming itself as next is noted, since it would make an
// endless chain.
const SetCase kSets[] = {
    {"Header", 0xC005, WPT_STATUS_GROUP_HEADER, 0, true, nullptr},
    {"Body", 0xC005, WPT_STATUS_GROUP_BODY, 0xC006, true, nullptr},
    {"LockedBodyByItsLink", 0xCFFF, WPT_STATUS_GROUP_BODY, NAV_NO_INDEX, true, nullptr},
    {"NotAGroupLink", 0xB005, WPT_STATUS_GROUP_HEADER, 0, false,
     "Set Group Slot ERR: SLOT INDEX INVALID !!!"},
    {"SlotBeyondTheTable", 0xD005, WPT_STATUS_GROUP_HEADER, 0, false, nullptr},
    {"WaypointRecord", 0xC005, WPT_STATUS_WAYPOINT, 0, false, nullptr},
    {"AllocatedRecord", 0xC005, WPT_STATUS_GROUP_ALLOCATED, 0, false, nullptr},
    {"BodyLinkedToItself", 0xC005, WPT_STATUS_GROUP_BODY, 0xC005, false,
     "Set Group Slot ERR: SLOT LINK ITSELF !!!"},
    {"LockedBodyLinkedToItself", 0xCFFF, WPT_STATUS_GROUP_BODY, 0xCFFF, false,
     "Set Group Slot ERR: SLOT LINK ITSELF !!!"},
};

TEST_F(NavGroupSlots, WritesAreRefusedWithTheirNotes) {
    for (const SetCase& c : kSets) {
        SCOPED_TRACE(c.name);
        GROUP_SLOT s = makeBody({1, 2}, c.second);
        // One record serves all cases: it is built as a body and then given the status of the
        // case, so the status alone decides what the store takes it for.
        s.body.u8Status = c.status;
        ::testing::internal::CaptureStdout();
        const BOOLEAN written = T_NAV_bSetGroupSlot(c.link, &s);
        // The capture ends before the first expectation, because gtest prints failures to stdout
        // and they would otherwise land in the log.
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ((bool)written, c.bWritten);
        // 0xCFFF is an alias for the root's locked body in the last slot. Masking it like other
        // links would give 4095, which is no slot. For 0xB005 and 0xD005 the result is beyond the
        // table, so the slot checks are skipped.
        const U16 slot = c.link == 0xCFFF ? 2999 : c.link & 0x3FFF;
        if (slot < MAX_WAYPOINTS) {
            EXPECT_EQ(exists("wpts", slot), c.bWritten);
            EXPECT_EQ(T_NAV_pGetWaypoint(slot)->u8Status, c.bWritten ? c.status : 0);
        }
        if (c.note)
            EXPECT_NE(log.find(c.note), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("Set Group Slot ERR"), std::string::npos) << log;
        // The cases share slots 5 and 2999. Without this, a refused case would find the record and
        // file of an accepted one before it and fail its check for status 0.
        T_NAV_vFreeGroupSlot(c.link);
    }
}

TEST_F(NavGroupSlots, ReadsNameGroupSlotsOnly) {
    const Locked lock;
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "W");
    T_NAV_vSaveWaypoint(4, &w, FALSE, FALSE);
    const U16 allocated = T_NAV_nAllocGroupSlot(FALSE);
    EXPECT_EQ(T_NAV_pGetGroupSlot(4), nullptr) << "a waypoint's link";
    EXPECT_EQ(T_NAV_pGetGroupSlot(0xC004), nullptr) << "a waypoint's slot";
    EXPECT_EQ(T_NAV_pGetGroupSlot(0xC100), nullptr) << "a free slot";
    EXPECT_EQ(T_NAV_pGetGroupSlot(0xCFFF), nullptr) << "no locked body yet";
    // An allocated slot already counts as a group slot, although nothing has been written to it.
    EXPECT_NE(T_NAV_pGetGroupSlot(allocated), nullptr);
}

TEST_F(NavGroupSlots, TheNotSharedBitOfWhatALinkNames) {
    const Locked lock;
    WAYPOINT locked = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "L", true);
    T_NAV_vSaveWaypoint(7, &locked, FALSE, FALSE);
    GROUP_SLOT body = makeBody({}, NAV_NO_INDEX, true);
    T_NAV_bSetGroupSlot(0xCFFF, &body);
    T_NAV_bSetGroupSlot(0xC009, &body);
    ROUTE r = makeRoute({7}, "R", true);
    T_NAV_bSaveRoute(3, &r, FALSE);
    // A false answer covers several situations: an empty slot or route (8, 0xC008, 0x8804), a link
    // of no known kind (0x8003), a slot past the table (0xD007 is 4103) and no link at all. 0xCFFF
    // is false as well, even though a body with the bit set was just written through it.
    const struct {
        U16 link;
        bool bLocked;
    } cases[] = {{7, true},       {8, false},      {0xC009, true},  {0xC008, false},       {0x8803, true},
                 {0x8804, false}, {0xCFFF, false}, {0x8003, false}, {NAV_NO_INDEX, false}, {0xD007, false}};
    for (const auto& c : cases) EXPECT_EQ((bool)T_NAV_bIsNotSharedLink(c.link), c.bLocked) << c.link;
}

// ---- Content searches ------------------------------------------------------------------------

TEST_F(NavGroupSearch, ItemsOfEqualContentAreFoundInAGroup) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 g = newGroup(root, "G");
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, T_NAV_pGetWaypoint(0), g), NAV_NO_INDEX)
        << "a group with no body";
    const U16 w = newWaypoint(g, 5, "W");
    const U16 sub = newGroup(g, "SUB");
    ROUTE r = makeRoute({w}, "R");
    const U16 route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, route));
    auto t = makeTrack({{0, 0}, {5, 5}});
    // The track link packs three parts. The unit id is a multiple of 64, so the low six bits stay
    // free for the track's index: id 1856 (0x740) with track 3 gives 0x743, and & 0x3F yields 3
    // again.
    const U16 track =
        NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | T_NAV_nAddTrack(t.get(), 4, "T", FALSE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, track));

    // Records equal in content, not the items themselves.
    WAYPOINT wc = *T_NAV_pGetWaypoint(w);
    // The status is changed to show that it does not take part in the comparison; the date-time
    // does, as the increment further down shows.
    wc.u8Status = WPT_STATUS_TEMPORARY;
    const GROUP_HEADER sc = headerOf(sub);
    const ROUTE rc = *T_NAV_pGetRoute(route & 0x3F);
    const TRACK_HEADER tc = *T_NAV_pGetTrackHeader(track & 0x3F);
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, &wc, g), w);
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, &sc, g), sub);
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_ROUTE_IN_GROUP, &rc, g), route);
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_TRACK_IN_GROUP, &tc, g), track);
    // The search looks at the links of the given group alone: w lies in g, which is itself in the
    // root, and is not found from there.
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, &wc, root), NAV_NO_INDEX) << "not below";
    wc.u32DateTime++;
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, &wc, g), NAV_NO_INDEX);
    EXPECT_TRUE(T_NAV_bFindRouteInGroup(&rc, nullptr, g));

    // A waypoint of the same content in another slot counts as the same when linking.
    WAYPOINT twin = *T_NAV_pGetWaypoint(w);
    const U16 other = T_NAV_nAddWaypoint(&twin, TRUE);
    // The twin needs a slot of its own, or the checks below would merely find w by its link and
    // prove nothing about content.
    ASSERT_NE(other, w);
    EXPECT_TRUE(T_NAV_bHasSameContentLinkInTargetGroup(g, other));
    EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetGroup(sub, other));
    // Adding a link runs into the same content test, so a group cannot hold two waypoints of equal
    // content.
    EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(g, other));
    EXPECT_TRUE(T_NAV_bHasSameContentLinkInTargetRoute(route, other));
}

// The twin is copied from a locked waypoint and carries its not-shared bit. Its equal sits in the
// root's separate locked body, so looking through the shared bodies alone would miss it.
TEST_F(NavGroupSearch, ALockedItemIsLookedForInTheRootsLockedPart) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 locked = newWaypoint(root, 5, "L", true);
    WAYPOINT twin = *T_NAV_pGetWaypoint(locked);
    const U16 other = T_NAV_nAddWaypoint(&twin, TRUE);
    EXPECT_TRUE(T_NAV_bHasSameContentLinkInTargetGroup(root, other));
    EXPECT_EQ(bodyOf(NAV_LINK_ROOT_LOCKED_BODY).u16Item[0], locked);
}

TEST_F(NavGroupSearch, SearchesEndOnALoopingChain) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 g = newGroup(root, "G");
    // A body holds 12 links, so the thirteenth waypoint opens a second body and gives the chain
    // two members to loop through.
    for (int i = 0; i < 13; i++) newWaypoint(g, 10 * i, "W");
    const U16 first = headerOf(g).u16FirstBodyIndex;
    const U16 second = bodyOf(first).u16NextIndex;
    GROUP_SLOT b;
    memcpy(&b, T_NAV_pGetWaypoint(second & 0x3FFF), sizeof b);
    // The chain now runs first, second, first and so on. T_NAV_bSetGroupSlot is bypassed, and the
    // file and the RAM table are patched alike so that they agree.
    b.body.u16NextIndex = first;
    writeSlotFile(second & 0x3FFF, &b);
    memcpy(T_NAV_pGetWaypoint(second & 0x3FFF), &b, sizeof b);
    WAYPOINT absent = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "ABSENT");
    EXPECT_EQ(T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, &absent, g), NAV_NO_INDEX);
    // This waypoint is in the store but in no group, so each call below has to walk the whole
    // chain before it can answer, and must notice the loop to return at all.
    const U16 w = T_NAV_nAddWaypoint(&absent, TRUE);
    EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetGroup(g, w));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInGroup(g, w));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bReplaceLink(g, w, 5));
}

TEST_F(NavGroupSearch, GroupSlotsAreCounted) {
    const U16 g = newGroup(T_NAV_GROUP_DATA_nGetRootGroup(), "G");
    newWaypoint(g, 1, "W");
    // The visible count takes headers only: the root and G. The total adds the bodies: the root's
    // shared and locked ones and the one G got with its first waypoint, 2 + 3 = 5.
    EXPECT_EQ(T_NAV_TWR_nGetGroupVisibleCount(), 2);
    EXPECT_EQ(T_NAV_TWR_nGetGroupTotalCount(), 5);
}

// ---- Data spaces and the import buffer -------------------------------------------------------

class NavGroupSpaces : public NavTreeAndSpace {};

TEST_F(NavGroupSpaces, SlotsOfASpaceIgnoreZones) {
    // The not-shared flag has no influence here: both calls take the lowest free slot, where the
    // store would have given 2999 for TRUE.
    EXPECT_EQ(T_NAV_nAllocGroupSlotEX(space, TRUE), 0xC000) << "the lowest free slot";
    EXPECT_EQ(T_NAV_nAllocGroupSlotEX(space, FALSE), 0xC001);
    EXPECT_NE(T_NAV_pGetGroupSlotEX(space, 0xC001), nullptr);
    EXPECT_EQ(T_NAV_pGetGroupSlotEX(space, 0xC002), nullptr);
    GROUP_SLOT b = makeBody({4});
    EXPECT_TRUE(T_NAV_bSetGroupSlotEX(space, 0xCFFF, &b)) << "the root's locked body of the space";
    EXPECT_NE(T_NAV_pGetGroupSlotEX(space, 0xCFFF), nullptr);
    b.body.u8Status = WPT_STATUS_WAYPOINT;
    EXPECT_FALSE(T_NAV_bSetGroupSlotEX(space, 0xC001, &b));
    T_NAV_vFreeGroupSlotEX(space, 0xC001);
    EXPECT_EQ(T_NAV_pGetGroupSlotEX(space, 0xC001), nullptr);
    EXPECT_EQ(T_NAV_TWR_nGetGroupTotalCount(), 3) << "the store is not touched";
    // The space's own count bounds every lookup. Lowered to 100, it puts the locked body's slot
    // out of reach although the record was accepted before.
    space->u16WaypointCount = 100;
    EXPECT_EQ(T_NAV_pGetGroupSlotEX(space, 0xCFFF), nullptr) << "beyond the space's slots";
}

TEST_F(NavGroupSpaces, TheRootOfASpaceIsFoundByItsName) {
    EXPECT_EQ(T_NAV_vGetRootGroupIDEx(space), NAV_NO_INDEX);
    EXPECT_EQ(T_NAV_vGetRootGroupIDEx(nullptr), NAV_NO_INDEX);
    GROUP_HEADER h = makeGroup("Home");
    memcpy(&space->pWaypoint[7], &h, sizeof h);
    // This second "Home" lies in a lower slot than the real root and would be met first in an
    // upward search. Having a parent rules it out, so the answer stays slot 7.
    h = makeGroup("Home", false, 0xC000);
    memcpy(&space->pWaypoint[3], &h, sizeof h);  // has a parent
    EXPECT_EQ(T_NAV_vGetRootGroupIDEx(space), 0xC007);
    EXPECT_EQ(T_NAV_pGetRootGroupSlotEX(space), reinterpret_cast<GROUP_HEADER*>(&space->pWaypoint[7]));
    // In a wide-text language the root's name is the wide "Home".
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 22, P_NORMAL);
    // Changing the key alone is not enough; this call makes the text functions take up the new
    // language.
    U_WSTRING_vUpdateCurrentLanguage();
    EXPECT_EQ(T_NAV_vGetRootGroupIDEx(space), NAV_NO_INDEX);
    // Wide text is stored high byte first: four characters and a terminator make ten bytes. The
    // embedded zero bytes rule out a string copy.
    memcpy(space->pWaypoint[7].sName, "\0H\0o\0m\0e\0\0", 10);
    EXPECT_EQ(T_NAV_vGetRootGroupIDEx(space), 0xC007);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(NavGroupSpaces, ImportBufferLookupsStayInItsSlots) {
    EXPECT_EQ(T_NAV_pGetGroupSlotFromMMC(0xC000), nullptr) << "no buffer";
    T_NAV_vInitializeImportingBuffer();
    GROUP_SLOT root;
    const GROUP_HEADER h = makeGroup("Home");
    memcpy(&root, &h, sizeof root);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "W");
    // A record that is no group header is refused before anything is stored, so the buffer's slot
    // 0 is still empty for the real root.
    EXPECT_EQ(T_NAV_nReplaceRootGroup(reinterpret_cast<GROUP_SLOT*>(&w)), NAV_NO_INDEX);
    EXPECT_EQ(T_NAV_pGetWaypointFromMMC(0)->u8Status, 0) << "slot 0 as it was";
    EXPECT_EQ(T_NAV_nReplaceRootGroup(&root), 0);
    EXPECT_EQ(T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(), 1);
    EXPECT_NE(T_NAV_pGetRootSlotFromMMC(), nullptr);
    GROUP_SLOT body = makeBody({});
    // The fill index names the slot the next added record takes. Setting it to 2999 reaches the
    // buffer's last slot without adding thousands of records.
    T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(2999);
    EXPECT_EQ(T_NAV_nAddGroupFromMMC(&body, TRUE), 2999);
    // In the buffer 0xCFFF follows the fill index rather than standing for a fixed slot, which is
    // why it resolves here and no longer does once the index is 3000.
    EXPECT_NE(T_NAV_pGetGroupSlotFromMMC(0xCFFF), nullptr) << "the slot at the fill index";
    EXPECT_NE(T_NAV_pGetGroupSlotFromMMC(0xC000 | 2999), nullptr);
    T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(3000);
    EXPECT_EQ(T_NAV_pGetGroupSlotFromMMC(0xCFFF), nullptr) << "slot 3000 is beyond the buffer";
    EXPECT_EQ(T_NAV_nAddWaypointFromMMC(&w, TRUE), NAV_NO_INDEX);
    EXPECT_EQ(T_NAV_pGetGroupSlotFromMMC(0xC000 | 3000), nullptr);
}

}  // namespace
