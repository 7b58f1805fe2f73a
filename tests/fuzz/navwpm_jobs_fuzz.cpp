// The waypoint manager's work on many items over group trees as the flash files may hold them
// (loops of bodies, groups linking their ancestors, both zones, dangling links): after the store
// starts on them, random selections are made in random directories and random jobs run on them
// (paste as duplicate and move, share, lock, hide, delete, "All Instances", discarding a group
// edit). Every walk must end, every index stay inside its table, and after a collection the store
// must pass its own integrity check.
//
// Input: as navwpm_tree (flags byte, slots, routes, tracks, names), then operations: each a byte
// choosing the operation and bytes choosing directories and rows.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/nav_fuzz_unit.h"
#include "fuzz/navwpm_fuzz_tree.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navstore/t_nav_group_data.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"

namespace {

// A directory of the store by a byte: a group header's link or a route's.
U16 directoryOf(uint8_t b) {
    if (b & 0x80) return (U16)(NAV_LINK_ROUTE | (b & 0x7F) % MAX_ROUTES);
    U16 n = (U16)(b % 64), seen = 0;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        if (T_NAV_pGetWaypoint(i)->u8Status != WPT_STATUS_GROUP_HEADER) continue;
        if (seen++ == n) return (U16)(NAV_LINK_GROUP | i);
    }
    return T_NAV_GROUP_DATA_nGetRootGroup();
}

void show(U16 dir, uint8_t row) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_bEnterDirectory(dir, NAV_NO_INDEX);
    if (s.u16ListCount) {
        T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, s.au16ListIDs[row % s.u16ListCount]);
        s.eInputState = STATE_ITEM_LIST;
    }
}

void choose(Input& in) {
    const unsigned n = in.byte() % 6;
    for (unsigned i = 0; i < n && !in.empty(); i++) {
        show(directoryOf(in.byte()), in.byte());
        T_NAV_GROUP_vSelectItem(0);
    }
}

void operate(Input& in) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    for (int count = 0; count < 12 && !in.empty(); count++) {
        const uint8_t op = in.byte();
        s.eMode = MODE_BROWSE;
        s.u16SelectedCount = 0;
        switch (op % 10) {
            case 0:
            case 1:
                T_NAV_GROUP_vSelectMultipleAndDuplicate(0);
                if (op % 10) T_NAV_GROUP_vSelectMultipleAndMove(0);
                choose(in);
                (op % 10 ? T_NAV_GROUP_vCutSelectedItems : T_NAV_GROUP_vCopySelectedItems)(0);
                T_NAV_GROUP_bEnterDirectory(directoryOf(in.byte()), NAV_NO_INDEX);
                T_NAV_GROUP_vPasteSelectedItems();
                break;
            case 2:
                choose(in);
                T_NAV_GROUP_vShareSelectedItems(0);
                break;
            case 3:
                choose(in);
                T_NAV_GROUP_vNoShareSelectedItems(0);
                break;
            case 4:
                choose(in);
                T_NAV_GROUP_vHideSelectedItems(0);
                break;
            case 5:
                choose(in);
                T_NAV_GROUP_vDeleteSelectedItemsEx();
                break;
            case 6:
                show(directoryOf(in.byte()), in.byte());
                T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), T_NAV_GROUP_u16Highlighted());
                break;
            case 7:
                show(directoryOf(in.byte()), in.byte());
                if (T_NAV_GROUP_bIsGroup(T_NAV_GROUP_u16Highlighted())) T_NAV_GROUP_vDeleteGroup();
                break;
            case 8: {
                show(directoryOf(in.byte()), in.byte());
                if (!T_NAV_GROUP_bIsGroup(T_NAV_GROUP_u16Highlighted())) break;
                T_NAV_GROUP_vAddRemoveGroup();
                show(directoryOf(in.byte()), in.byte());
                MSG_KEY_CHANGE m{};
                m.key = KEYBIT_CURSOR;
                m.state = KEY_DOWN;
                m.cursor = CURSOR_EAST;
                m.count = 1;
                T_NAV_GROUP_bHandleKeys(&m);
                s.pPopupWindow = nullptr;
                if (in.byte() & 1) T_NAV_GROUP_vDiscardChangesConfirm();
                break;
            }
            default:
                (in.byte() & 1 ? T_NAV_GROUP_vSelectAllAndLock : T_NAV_GROUP_vSelectAllAndShare)(0);
                break;
        }
        if (s.u16SelectedCount > NAV_GROUP_LIST_SIZE || s.u16ListCount > NAV_GROUP_MAX_LISTED) abort();
        s.pPopupWindow = nullptr;
    }
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
    if (!T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, T_NAV_GROUP_DATA_nGetRootGroup())) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static navfuzz::Unit unit;
    // The busy notice's second and the pauses pass on the test clock, which this thread drives.
    static const bool clock = [] {
        L_CLOCK_vStartTestClock();
        return true;
    }();
    (void)clock;
    const std::string dir = unit.data.path();
    for (const char* f : {"wpts", "routes", "tracks", "cr_track"}) std::filesystem::remove_all(dir + "/" + f);
    H_DATABASE_vInit();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
    T_NAV_NVRAM_vInit();
    Input in{data, size};
    const uint8_t flags = in.byte();
    const U32 unitIds[] = {0, 640, 5, 2000};
    if ((flags >> 1) & 3) H_DATABASE_bUpdateValueU32(FCC("SUID"), unitIds[(flags >> 1) & 3], P_NORMAL);
    const U16 unitBits = (flags >> 1) & 3 ? 640 : 64;
    if (flags & 8) H_DATABASE_bUpdateValueU32(FCC("SNDG"), linkOf(in.byte(), unitBits), P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SFVR"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SAGS"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SAGE"), flags & 1 ? 2 : 1, P_NORMAL);
    VERSION_bDetectVersionChange();
    memset(s_slots, 0, sizeof s_slots);
    memset(s_written, 0, sizeof s_written);
    readSlots(in, unitBits);
    writeRoutes(in, unitBits);
    writeTracks(in);
    readNames(in);
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        if (s_written[i]) T_NAV_NVRAM_vSaveWaypoint(&s_slots[i], i, TRUE);
    T_NAV_vInitTracksWaypointsRoutes();
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    s.eInputState = STATE_ITEM_LIST;
    s.u16CurrentGroupPathDepth = 1;
    operate(in);
    s.eInputState = STATE_SLEEP;
    s.eMode = MODE_BROWSE;
    s.u16SelectedCount = 0;
    return 0;
}
