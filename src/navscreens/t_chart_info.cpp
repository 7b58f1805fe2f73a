// The chart-info task (see the header). Every chart read runs under U_CHART_CACHE_bRunWithRecovery,
// which puts the task's previous recovery point back on every return; what lives across a read is
// plain data.
#include "navscreens/t_chart_info.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/u_datum.h"
#include "chartsource/u_chart_cache.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "navscreens/t_chart_info_sites.h"
#include "navscreens/t_nav_edit.h"
#include "navstore/t_nav_twr.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "texts/u_text_nav.h"

namespace {

// kWrapX is twice kMaxX, the full width of the plane in metres, so adding or subtracting it brings
// an x past one edge back in at the other. y has no such wrap and is limited to kMaxY instead.
constexpr S32 kMaxX = 20038300, kWrapX = 40076600, kMaxY = 15433198;

struct NEAREST_ROW {
    S32 s32Qualifier;  // site qualifier of the port database
    MENU_TEXT pNote;
};

// Indexed directly by INFO_MENU_SELECTION, so the rows must stay in the order of that enum. The
// vessel row's qualifier is not used: vNearest handles vessels before it reaches the site search.
const NEAREST_ROW kNearest[] = {
    {1, No_Port_Information},
    {5, No_Tide_Station_Information},
    {6, No_Current_Station_Information},
    {0, No_Target_Vessel_Information},
};

// The items of the last port-info menu opened; the menu task reads them after the request returns.
MENU_TEXT s_pAvailableInfo[3];

void vGood() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void vBad() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

// True only when the key was fetched and is also flagged valid; callers must not use the value
// otherwise.
bool bValidS32(FOURCHARID key, S32* v) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchS32(key, v, &valid) && valid;
}

bool bValidFloat(FOURCHARID key, float* v) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(key, v, &valid) && valid;
}

// The chart offset: both keys, or none.
void vOffset(S64* pdx, S64* pdy) {
    S32 x = 0, y = 0;
    *pdx = *pdy = 0;
    // An offset made of one key alone would shift points along one axis only, so a failed fetch of
    // either leaves both at zero.
    if (H_DATABASE_bFetchS32(FCC("SCON"), &x) && H_DATABASE_bFetchS32(FCC("SCOT"), &y)) {
        *pdx = x;
        *pdy = y;
    }
}

// Wraps once across the edge of the plane. For example 20038400 is 100 past kMaxX and becomes
// 20038400 - 40076600 = -20038200, which is 100 inside the opposite edge.
S32 s32WrapX(S64 x) {
    if (x > kMaxX) x -= kWrapX;
    if (x < -kMaxX) x += kWrapX;
    // An offset beyond the plane itself still gives a value in range.
    if (x > kMaxX || x < -kMaxX) x = x > 0 ? kMaxX : -kMaxX;
    return (S32)x;
}

// Display to chart coordinates: adds the offset. The sum is made in 64 bits because two S32 values
// could overflow, then x is wrapped and y clamped to the chart plane.
POINT ptToChart(POINT p) {
    S64 dx, dy;
    vOffset(&dx, &dy);
    S64 y = (S64)p.y + dy;
    y = y > kMaxY ? kMaxY : (y < -kMaxY ? -kMaxY : y);
    return POINT{s32WrapX((S64)p.x + dx), (S32)y};
}

// The reverse of ptToChart, except for points that were clamped there. y is limited only to the
// S32 range, so a display y may lie beyond kMaxY.
POINT ptToDisplay(POINT p) {
    S64 dx, dy;
    vOffset(&dx, &dy);
    const S64 y = (S64)p.y - dy;
    return POINT{s32WrapX((S64)p.x - dx), (S32)(y > INT32_MAX ? INT32_MAX : (y < INT32_MIN ? INT32_MIN : y))};
}

// Copies the point and position into the message, so callers may pass addresses of locals. The
// task loop frees the message after handling it. When the task posts to itself, the request is
// handled after the current message.
void vPostRequest(const POINT* pptMM, const POSITION* ppos, INFO_REQUEST_TYPE type, BOOLEAN bIsPortPos) {
    MSG_CHART_INFO_REQUEST* m = U_MAIL_pNew<MSG_CHART_INFO_REQUEST>(CMD_ID_CHART_INFO_REQUEST);
    m->ptMM = *pptMM;
    m->pos = *ppos;
    m->request_type = type;
    m->bIsPortPos = bIsPortPos;
    U_MAIL_bPost(M_CHART_INFO, m, MSG_PRIORITY_NORMAL);
}

void vPostChartInfoMenu(INFO_MENU_SELECTION selection) {
    MSG_CHART_INFO_MENU* m = U_MAIL_pNew<MSG_CHART_INFO_MENU>(CMD_ID_CHART_INFO_MENU);
    m->selection = selection;
    U_MAIL_bPost(M_CHART_INFO, m, MSG_PRIORITY_NORMAL);
}

void vPostPortInfoMenu(PORT_INFO_MENU_SELECTION selection) {
    MSG_PORT_INFO_MENU* m = U_MAIL_pNew<MSG_PORT_INFO_MENU>(CMD_ID_PORT_INFO_MENU);
    m->selection = selection;
    U_MAIL_bPost(M_CHART_INFO, m, MSG_PRIORITY_NORMAL);
}

// Degrees of a display point in the display datum.
POSITION sDisplayDegrees(POINT p) {
    POSITION pos = {0, 0};
    nv_MeterToDegr(&p, &pos);
    U32 datum = 0;
    // When SDTM cannot be fetched, the degrees stay as the projection gave them.
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum)) {
        double lat = pos.lat, lon = pos.lon;
        WGS84_2_Datum(pos.lat, pos.lon, &lat, &lon, (DATUM_PLANE)datum);
        pos = {lat, lon};
    }
    return pos;
}

// The nearest search's state across its recovery point.
struct NEAREST {
    INFO_MENU_SELECTION selection;
    POINT boat;       // display coordinates
    POINT boatChart;  // chart coordinates
};

// Body of the nearest search, run under recovery by T_CHART_INFO_vHandleChartInfoMenuSelection,
// which shows the note and gives the bad click if a chart read fails. The good click acknowledges
// the key at once; a search that finds nothing adds the bad click later.
void vNearest(void* pv) {
    NEAREST* n = static_cast<NEAREST*>(pv);
    const INFO_MENU_SELECTION sel = n->selection;
    const bool station = sel == INFO_MENU_NEAREST_TIDE || sel == INFO_MENU_NEAREST_CURRENT;
    vGood();
    // Stations prepare the info window before the search, so the branch for no result has to reset
    // it. A port leaves the setup to the port-info path.
    if (station) T_NAV_INFO_vSetup(FALSE, TRUE);
    if (sel == INFO_MENU_NEAREST_VESSEL) {
        if (!T_CHART_INFO_bHandleAisInfoMenu(&n->boatChart)) {
            T_NAV_vSetNavUINote(kNearest[sel].pNote, nullptr, FALSE);
            vBad();
        }
        return;
    }
    POINT site = {0, 0};
    // The search works in chart coordinates, while the cursor keys and the window use display
    // coordinates; hence the conversion of the site below.
    const bool kept = T_CHART_INFO_bNearestSite(kNearest[sel].s32Qualifier, n->boatChart, &site) != FALSE;
    if (!kept) {
        if (station) T_NAV_INFO_vReset(P_NORMAL);
        T_NAV_vSetNavUINote(kNearest[sel].pNote, nullptr, FALSE);
        vBad();
        return;
    }
    const POINT siteDisplay = ptToDisplay(site);
    T_NAV_vMakeCursorActive();
    float heading = 0;
    // Without a valid IHDG, ICHD keeps its earlier value.
    if (bValidFloat(FCC("IHDG"), &heading))
        H_DATABASE_bUpdateEverythingFloat(FCC("ICHD"), heading, P_NORMAL, D_HEADING, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), siteDisplay.y, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), siteDisplay.x, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                    DB_NO_TIMEOUT);
    // Derived from the same display point as the metre keys, so the degree keys describe the same
    // spot in the display datum.
    const POSITION pos = sDisplayDegrees(siteDisplay);
    log_me("[%d]%s: nearest site at %.4f %.4f", __LINE__, __func__, pos.lat, pos.lon);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICTD"), (float)pos.lat, P_NORMAL, D_POSITION_LAT, nullptr,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICND"), (float)pos.lon, P_NORMAL, D_POSITION_LON, nullptr,
                                      DB_NO_TIMEOUT);
    // Both points are in display coordinates; using boatChart here would put the chart offset into
    // the distance and bearing.
    T_NAV_vUpdateCursorDistAndBearing(n->boat, siteDisplay);
    // A station's window is already set up, so only the fill is requested. A port may also offer a
    // pilot book or photo, so it goes through the port-info look-up, which runs under its own
    // nested recovery.
    if (station)
        vPostRequest(&siteDisplay, &pos, INFO_REQUEST_INFO, FALSE);
    else
        T_CHART_INFO_vHandlePortInfoMenu(&siteDisplay, &pos);
}

// The port-info menu's state across its recovery point, with the look-up's contexts (too large for
// a task's stack).
struct PORT_INFO {
    // pt and pos are passed on to the info window; chart and chartPos are the same place with the
    // offset applied, used for the look-ups and the photo at a point.
    POINT pt;  // the caller's, display coordinates
    POSITION pos;
    POINT chart;
    POSITION chartPos;
    MAPCONTEXT2 map;
    FEATURECONTEXT2 feature;
    RESOURCECONTEXT2 resource;
};

// Chooses between a menu and a direct request. A port with extras opens the Port Info menu and a
// port without them the info window; where there is no port, a photo at the point comes before the
// plain window.
void vPortInfo(void* pv) {
    PORT_INFO* p = static_cast<PORT_INFO*>(pv);
    POINT port = {0, 0};
    S32 code = 0;
    if (T_NAV_INFO_bGetPortAtCursor(&p->chart, &port, &code)) {
        const BOOLEAN pilot = T_NAV_INFO_bPortHasPilotBookEntry(&port, nullptr, 0, nullptr, 0, nullptr);
        const BOOLEAN photo = T_NAV_INFO_bSearchForPhoto(&port, &p->map, &p->feature, &p->resource, TRUE);
        if (pilot || photo) {
            log_me("bPhotoAvailable");
            // At most three items, which is the size of s_pAvailableInfo. With a photo but no
            // pilot book, n ends at 2 and the photo takes slot 1, so the menu has no gap.
            U8 n = 0;
            s_pAvailableInfo[n++] = Port_Information;
            if (pilot) s_pAvailableInfo[n++] = Pilot_Book;
            if (photo) s_pAvailableInfo[n++] = Panoramic_Photo;
            U_MENU_ActivateInfoMenu(Port_Info, s_pAvailableInfo, n, FALSE, nullptr);
        } else {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            vPostRequest(&p->pt, &p->pos, INFO_REQUEST_INFO, FALSE);
        }
        return;
    }
    if (T_NAV_INFO_bSearchForPhoto(&p->chart, &p->map, &p->feature, &p->resource, FALSE)) {
        T_NAV_INFO_vSetup(TRUE, TRUE);
        // The photo was found at the chart point, so that point is sent; the information requests
        // carry the caller's display point.
        vPostRequest(&p->chart, &p->chartPos, INFO_REQUEST_PANORAMIC_PHOTO, FALSE);
    } else {
        T_NAV_INFO_vSetup(FALSE, TRUE);
        vPostRequest(&p->pt, &p->pos, INFO_REQUEST_INFO, FALSE);
    }
}

// The menu choice arrives after the look-up that opened the menu, so the cursor is read afresh and
// the port searched again. If the cursor has moved meanwhile, the choice applies to its new place.
// An invalid cursor ends the request without a click.
void vPortSelection(void* pv) {
    const PORT_INFO_MENU_SELECTION sel = *static_cast<PORT_INFO_MENU_SELECTION*>(pv);
    S32 x = 0, y = 0;
    if (!bValidS32(FCC("ICLT"), &y) || !bValidS32(FCC("ICLN"), &x)) return;
    const POINT cursor = {x, y};
    const POINT chart = ptToChart(cursor);
    vGood();
    POINT port = {0, 0};
    S32 code = 0;
    POSITION pos = {0, 0};
    switch (sel) {
        case PORT_INFO_MENU_PILOT_BOOK:
            if (!T_NAV_INFO_bGetPortAtCursor(&chart, &port, &code)) return;
            // The position is converted from the port's own point, so the request names the port
            // and not the cursor beside it.
            nv_MeterToDegr(&port, &pos);
            T_CHART_INFO_vRequestPilotBook(&port, &pos);
            return;
        case PORT_INFO_MENU_INFO: {
            float lat = 0, lon = 0;
            // Uses the stored cursor degrees, with no new conversion from metres; both must be
            // valid.
            if (!bValidFloat(FCC("ICTD"), &lat) || !bValidFloat(FCC("ICND"), &lon)) return;
            pos = {lat, lon};
            T_NAV_INFO_vSetup(FALSE, TRUE);
            T_CHART_INFO_vRequest(&cursor, &pos);
            return;
        }
        case PORT_INFO_MENU_PANORAMIC_PHOTO:
            if (!T_NAV_INFO_bGetPortAtCursor(&chart, &port, &code)) return;
            nv_MeterToDegr(&port, &pos);
            T_NAV_INFO_vSetup(TRUE, TRUE);
            T_CHART_INFO_vRequestPanoramicPhoto(&port, &pos, TRUE);
            return;
        default:
            return;
    }
}

struct AIS_SEARCH {
    POINT pt;
    BOOLEAN bFound;
};

// Leaves bFound FALSE when SAIS is off or cannot be fetched, which the caller cannot tell from
// finding no target.
void vAis(void* pv) {
    AIS_SEARCH* a = static_cast<AIS_SEARCH*>(pv);
    BOOLEAN on = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("SAIS"), &on) || !on) return;
    // Held from the search until the cursor has moved, because target points into the shared AIS
    // data and T_NAV_vCursorToAisPoint expects its caller to hold this lock.
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_DeviceInfo* target = nullptr;
    const BOOLEAN found = T_NAV_bFindNearbyAisTarget(&a->pt, 0.0, &target);
    ais_DeviceInfo* const nearest = target;  // GCC 12 takes the out-parameter itself for dangling
    if (found) {
        T_NAV_vCursorToAisPoint(nearest);
        a->bFound = TRUE;
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
}

// Each menu is registered before the items that name it. The target vessel item is absent here;
// T_CHART_INFO_vAddNearestTargetVessel adds it separately.
void vRegisterMenus() {
    U_MENU_bRegisterInfoMenu(Chart_Info);
    U_MENU_bRegisterInfoActionMenu(Nearest_Port, Chart_Info, MENU_NEAREST_PORT,
                                   T_CHART_INFO_vChartInfoNearestPort, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Nearest_Tide_Station, Chart_Info, MENU_NEAREST_TIDE,
                                   T_CHART_INFO_vChartInfoNearestTide, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Nearest_Current_Station, Chart_Info, MENU_NEAREST_CURRENT,
                                   T_CHART_INFO_vChartInfoNearestCurrent, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Lurecast, Chart_Info, MENU_LQ_LAKELIST, T_NAV_vSelectLQLake, FALSE,
                                   M_BASIC);
    U_MENU_bRegisterInfoMenu(Port_Info);
    U_MENU_bRegisterInfoActionMenu(Port_Information, Port_Info, MENU_PORT_INFO_INFO,
                                   T_CHART_INFO_vPortInfoInfo, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Pilot_Book, Port_Info, MENU_PORT_INFO_PILOT,
                                   T_CHART_INFO_vPortInfoPilotBook, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Panoramic_Photo, Port_Info, MENU_PORT_INFO_PHOTO,
                                   T_CHART_INFO_vPortInfoPanoramicPhoto, FALSE, M_BASIC);
}

// Runs in the task's thread. The loop frees m on return, so handlers must copy what they want to
// keep. Unknown commands are ignored.
void vHandle(GENERIC_MESSAGE* m) {
    switch (m->Cmd) {
        case CMD_ID_NEW_DATA:
            if (reinterpret_cast<MESSAGE_NEW_DATA*>(m)->FourCharId == FCC("SPAL")) T_NAV_INFO_vRedrawGraph();
            return;
        case CMD_ID_RUN_SYSTEM:
            // The menus are registered on this message, not when the task starts.
            vRegisterMenus();
            return;
        case CMD_ID_CHART_INFO_MENU:
            T_CHART_INFO_vHandleChartInfoMenuSelection(reinterpret_cast<MSG_CHART_INFO_MENU*>(m)->selection);
            return;
        case CMD_ID_CHART_INFO_REQUEST: {
            const MSG_CHART_INFO_REQUEST* r = reinterpret_cast<MSG_CHART_INFO_REQUEST*>(m);
            // A type other than pilot book or panoramic photo falls through to the information
            // fill.
            if (r->request_type == INFO_REQUEST_PILOT_BOOK)
                T_NAV_INFO_vOpenPilotBook(&r->ptMM, &r->pos);
            else if (r->request_type == INFO_REQUEST_PANORAMIC_PHOTO)
                T_NAV_INFO_vOpenPanoramicPhoto(&r->ptMM, &r->pos, r->bIsPortPos);
            else
                T_NAV_INFO_vFill(&r->ptMM, &r->pos);
            return;
        }
        case CMD_ID_PORT_INFO_MENU:
            T_CHART_INFO_vHandlePortInfoMenuSelection(reinterpret_cast<MSG_PORT_INFO_MENU*>(m)->selection);
            return;
        default:
            return;
    }
}

}  // namespace

void T_CHART_INFO_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_CHART_INFO_vMain", (long)syscall(SYS_gettid));
    // A true result is taken to mean that TCIN was already registered; two tasks cannot share the
    // mailbox, so this is logged as an error and a reset requested.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TCIN"), M_CHART_INFO, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        ERROR_error("t_chart_info", 276, "Somebody else registered the Chart Info Task Mailbox");
        U_RESET_vReset(FALSE, FALSE);
    }
    H_DATABASE_bRegisterForDataWithConditions(FCC("SPAL"), M_CHART_INFO, TRUE, FALSE, FALSE);
    // The list ends with 0.
    const SEMA waitList[] = {SEMA_MBOX_CHART_INFO, 0};
    for (;;) {
        if (L_SEMA_WaitMultiple(waitList) != SEMA_MBOX_CHART_INFO) continue;
        // Empties the mailbox on each wake-up, so messages posted during handling need no further
        // wait. A wake-up that finds nothing just waits again.
        while (MsgHeader* msg = L_MBOX_Receive(M_CHART_INFO)) {
            vHandle(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            // The single place where received messages are released; a handler that freed its
            // message would cause a double free.
            H_MEMORY_vDumpMail(msg);
        }
    }
}

// Like the six menu actions after it, this only posts the selection, so the chart search does not
// run in the menu task.
void T_CHART_INFO_vChartInfoNearestPort(void) {
    vPostChartInfoMenu(INFO_MENU_NEAREST_PORT);
}

void T_CHART_INFO_vChartInfoNearestTide(void) {
    vPostChartInfoMenu(INFO_MENU_NEAREST_TIDE);
}

void T_CHART_INFO_vChartInfoNearestCurrent(void) {
    vPostChartInfoMenu(INFO_MENU_NEAREST_CURRENT);
}

void T_CHART_INFO_vChartInfoNearestTargetVessel(void) {
    vPostChartInfoMenu(INFO_MENU_NEAREST_VESSEL);
}

void T_CHART_INFO_vPortInfoInfo(void) {
    vPostPortInfoMenu(PORT_INFO_MENU_INFO);
}

void T_CHART_INFO_vPortInfoPilotBook(void) {
    vPostPortInfoMenu(PORT_INFO_MENU_PILOT_BOOK);
}

void T_CHART_INFO_vPortInfoPanoramicPhoto(void) {
    vPostPortInfoMenu(PORT_INFO_MENU_PANORAMIC_PHOTO);
}

void T_CHART_INFO_vRequest(const POINT* pptMM, const POSITION* ppos) {
    // bIsPortPos is FALSE because only the panoramic photo request reads it.
    vPostRequest(pptMM, ppos, INFO_REQUEST_INFO, FALSE);
}

void T_CHART_INFO_vRequestPilotBook(const POINT* pptMM, const POSITION* ppos) {
    vPostRequest(pptMM, ppos, INFO_REQUEST_PILOT_BOOK, FALSE);
}

void T_CHART_INFO_vRequestPanoramicPhoto(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos) {
    vPostRequest(pptMM, ppos, INFO_REQUEST_PANORAMIC_PHOTO, bIsPortPos);
}

void T_CHART_INFO_vAddNearestTargetVessel(void) {
    U_MENU_bRegisterInfoActionMenu(Nearest_Target_Vessel, Chart_Info, MENU_NEAREST_VESSEL,
                                   T_CHART_INFO_vChartInfoNearestTargetVessel, FALSE, M_BASIC);
}

void T_CHART_INFO_vHandlePortInfoMenu(const POINT* pptMM, const POSITION* ppos) {
    // On the heap because of the contexts' size, and zeroed so that the look-ups start with empty
    // ones.
    PORT_INFO* p = static_cast<PORT_INFO*>(H_MEMORY_pvMalloc(sizeof(PORT_INFO)));
    memset(p, 0, sizeof *p);
    p->pt = *pptMM;
    p->pos = *ppos;
    p->chart = ptToChart(*pptMM);
    nv_MeterToDegr(&p->chart, &p->chartPos);
    U_CHART_CACHE_bRunWithRecovery(vPortInfo, p);
    // Freed here and not in vPortInfo, because a failed chart read abandons that function midway;
    // this line is reached either way.
    H_MEMORY_vFree(p);
}

BOOLEAN T_CHART_INFO_bHandleAisInfoMenu(const POINT* pptMM) {
    AIS_SEARCH a = {*pptMM, FALSE};
    // FALSE covers both a failed read and no target found.
    if (!U_CHART_CACHE_bRunWithRecovery(vAis, &a)) return FALSE;
    return a.bFound;
}

void T_CHART_INFO_vHandleChartInfoMenuSelection(INFO_MENU_SELECTION selection) {
    // Keeps the selection inside kNearest, which is indexed by it both here and in vNearest.
    if (selection < INFO_MENU_NEAREST_PORT || selection > INFO_MENU_NEAREST_VESSEL) return;
    S32 lat = 0, lon = 0;
    // Both coordinates must be valid, since the search starts from the boat; otherwise the user
    // gets the GPS error and the bad click.
    if (!bValidS32(FCC("ILAT"), &lat) || !bValidS32(FCC("ILON"), &lon)) {
        T_NAV_vSetNavUIError(GPS_Fix_Required);
        vBad();
        log_me("[%d] %s no gps fix", __LINE__, "T_CHART_INFO_vHandleChartInfoMenuSelection");
        return;
    }
    NEAREST n;
    n.selection = selection;
    // POINT is x then y, so longitude comes first.
    n.boat = {lon, lat};
    // Everything the search needs is stored before the recovery starts, so the failure path does
    // not depend on values set midway.
    n.boatChart = ptToChart(n.boat);
    if (!U_CHART_CACHE_bRunWithRecovery(vNearest, &n)) {
        T_NAV_vSetNavUINote(kNearest[selection].pNote, nullptr, FALSE);
        vBad();
    }
}

void T_CHART_INFO_vHandlePortInfoMenuSelection(PORT_INFO_MENU_SELECTION selection) {
    // Passing the parameter's address works because vPortSelection runs to its end, or is
    // abandoned, before this call returns.
    U_CHART_CACHE_bRunWithRecovery(vPortSelection, &selection);
}
