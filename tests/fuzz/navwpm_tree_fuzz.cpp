// The waypoint manager on group trees as the flash files may hold them (the navgroups target's
// inputs: loops of bodies, groups linking their ancestors, missing slots, links of every form),
// with any name bytes: after the store starts on them, every group and route is entered with each
// listed item highlighted in turn, its path built, its items collected and framed for the pop-up
// chart, the visibility marks computed, the listing sorted in each order and the frame drawn.
// Every walk must end and every index stay inside its table.
//
// Input: as navgroups (flags byte, slots, routes, tracks sections), then a names section: a count
// byte and that many (slot byte, 12 name bytes) written over the slot's name.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/nav_fuzz_unit.h"
#include "fuzz/navwpm_fuzz_tree.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"

namespace {

U32 s_pixels[800 * 480 / 2 + 1];
BITMAP s_page;

void browse(U16 dir) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_bEnterDirectory(dir, NAV_NO_INDEX);
    const std::vector<U16> listed(s.au16ListIDs, s.au16ListIDs + s.u16ListCount);
    if (listed.size() > NAV_GROUP_MAX_LISTED) abort();
    for (size_t i = 0; i < listed.size() && i < 40; i++) {
        T_NAV_GROUP_bEnterDirectory(dir, listed[i]);
        if (s.u16HighlightIndex != NAV_GROUP_NONE && s.u16HighlightIndex >= s.u16ShowItemsCount) abort();
        T_NAV_GROUP_vComputeChartScale();
        if (s.u16ShowGroupListCount > NAV_GROUP_MAX_LISTED) abort();
        POINT c, lo, hi;
        T_NAV_GROUP_vComputeCenterPosition(&c, &lo, &hi);
        T_NAV_GROUP_vGenerateGroupPath(dir);
        if (s.u16CurrentGroupPathDepth > NAV_GROUP_PATH_LEVELS) abort();
        s.eInputState = STATE_ITEM_LIST;
        T_NAV_GROUP_vDrawMainFrame(&s_page, nullptr);
    }
    for (U32 order = SORTBY_ATOZ; order <= SORTBY_ICON; order++) {
        s.eSortByOrder = (SORTBY_ORDER)order;
        s.s16SortByMenuSelection = (S16)order;
        T_NAV_GROUP_bEnterDirectory(dir, NAV_NO_INDEX);
    }
    s.eSortByOrder = SORTBY_ATOZ;
    s.s16SortByMenuSelection = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static navfuzz::Unit unit;
    static const bool fonts = [] {
        G_BUFFERS_pCreateBitmap(800, 480, &s_page, s_pixels);
        G_TRUETYPE_bInit();
        G_TRUETYPE_vSelectFontSet(0);
        return true;
    }();
    (void)fonts;
    const std::string dir = unit.data.path();
    for (const char* f : {"wpts", "routes", "tracks", "cr_track"}) std::filesystem::remove_all(dir + "/" + f);
    H_DATABASE_vInit();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5000000, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), 1000000, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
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

    // The started store as the manager finds it, then the same walks over the raw table: the
    // start repairs what it finds, so loops are put back afterwards to reach the manager too.
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 1) {
            L_MUTEX_LockWait(RES_NAV_DATA);
            for (U16 i = 0; i < MAX_WAYPOINTS; i++)
                if (s_written[i]) *T_NAV_pGetWaypoint(i) = s_slots[i];
            L_MUTEX_Unlock(RES_NAV_DATA);
        }
        NAV_GROUP_STATE& s = NAV_GROUP_S();
        s.eInputState = STATE_ITEM_LIST;
        s.u16CurrentGroupPathDepth = 1;
        T_NAV_GROUP_vCheckWaypointInVisibleGroup();
        T_NAV_GROUP_vRender(&s_page, nullptr);
        for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
            const U8 st = T_NAV_pGetWaypoint(i)->u8Status;
            if (st == WPT_STATUS_GROUP_HEADER) browse((U16)(NAV_LINK_GROUP | i));
        }
        for (U16 r = 0; r < MAX_ROUTES; r++) browse((U16)(NAV_LINK_ROUTE | r));
        double d = 0;
        T_NAV_GROUP_vCalGroupDistance(T_NAV_GROUP_DATA_nGetRootGroup(), &d);
        s.eInputState = STATE_SLEEP;
    }
    return 0;
}
