/*
 * Offers the unit's views as a grouped hot menu and switches to the one picked. A static table
 * ties each view's layer id to its title, group, database key and action. The view task sets
 * presence flags in that table, and the view-key task reads them while building the menu, so the
 * flags are atomic. Picking an item runs an action generated for that view, which posts a message
 * to the view task instead of switching the view itself. The NMEA 2000 views have their own table
 * without flags and depend on two settings.
 */
#include "menu/gui_view_select.h"

#include <atomic>
#include <mutex>

#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_info.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_startup.h"
#include "view/t_view.h"

// Filled by pGetInstance on first use and null until then, so callers go through that method.
CViewSelectMenu* CViewSelectMenu::pInstance = nullptr;

namespace {

// One selectable view. The pri field does two jobs: it is the menu priority of the item and the
// layer id that vSetViewRegisteration searches for.
struct VIEW {
    MENU_TEXT pSubMenuItem;
    MENU_TEXT pParentMenuItem;
    MENU_PRIORITY pri;
    pFun fun;
    FOURCHARID fcid;
    // Written by the view task, read by the view-key task.
    std::atomic<BOOLEAN> bRegistered;
};

// Takes view and key once and uses each twice, in the row and as template arguments, so the action
// cannot disagree with the row it belongs to. A row starts as absent until the view task reports
// its layer.
#define ROW(title, parent, view, key)                                                                 \
    {                                                                                                 \
        title, parent, (MENU_PRIORITY)(view), &CViewSelectMenu::vSetView<view, FCC(key)>, FCC(key), { \
            FALSE                                                                                     \
        }                                                                                             \
    }

// Row order is the index that GUI_bViewRegistered takes. Titles may repeat within a group: View_2D
// stands for both SONAR_VIEW_PRIORITY and SONAR_ICE_VIEW_PRIORITY, which differ in id and key.
VIEW viewInfo[] = {
    ROW(View_WK_2D, View_Sonar, NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, "SV2D"),
    ROW(View_VK, View_Sonar, SONAR_SIDEVIEW, "SVSV"),
    ROW(View_VK_VK, View_Sonar, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, "SVSH"),
    ROW(View_2D, View_Sonar, SONAR_VIEW_PRIORITY, "SVSO"),
    ROW(View_2D_Zoom, View_Sonar, SONAR_ZOOM_VIEW_PRIORITY, "SVSZ"),
    ROW(View_2D, View_Sonar, SONAR_ICE_VIEW_PRIORITY, "SV14"),
    ROW(View_2D_Zoom, View_Sonar, SONAR_ZOOM_ICE_VIEW_PRIORITY, "SV10"),
    ROW(Split_Sonar_View, View_Sonar, SONAR_DUAL_BEAM_VIEW_PRIORITY, "SVSS"),
    ROW(Split_Sonar_View, View_Sonar, SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, "SV16"),
    ROW(Big_Digits_View, View_Sonar, ZAVN_DIGIT_VIEW_PRIORITY, "SVBD"),
    ROW(Big_Digits_View, View_Sonar, ZAVN_DIGIT_ICE_VIEW_PRIORITY, "SV15"),
    ROW(Flasher_View, View_Sonar, SONAR_FLASHER_ICE_PRIORITY, "SV13"),
    ROW(View_Flasher_2D, View_Sonar, SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, "SV12"),
    ROW(View_Flasher_2D_Zoom, View_Sonar, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, "SV11"),
    ROW(View_WK, View_Sonar, NADRELIMAGING_VIEW_PRIORITY, "SVDO"),
    ROW(View_VK_WK, View_Sonar, VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, "SVDH"),
    ROW(View_VK_2D_WK, View_Sonar, VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, "SSDH"),
    ROW(Chart_View, View_Chart, CHART_VIEW_PRIORITY, "SVNA"),
    ROW(Chart_View, View_Chart, CHART_ICE_VIEW_PRIORITY, "SV17"),
    ROW(Chart_Flasher_Combo_View, View_Chart, CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, "SV18"),
    ROW(Sky_View_View, View_Chart, SKYVIEW_VIEW_PRIORITY, "SVHI"),
    ROW(View_Chart_2D_WK, View_Chart, CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, "SVC1"),
    ROW(View_Chart_WK, View_Chart, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, "SVCQ"),
    ROW(View_Chart_Chart, View_Chart, CHART_PLUS_CHART_VIEW_PRIORITY, "SVCC"),
    ROW(View_Chart_Chart, View_Chart, CHART_PLUS_CHART_ICE_VIEW_PRIORITY, "SV20"),
    ROW(Chart_Sky_View_Combo_View, View_Chart, CHART_PLUS_SKYVIEW_VIEW_PRIORITY, "SVCB"),
    ROW(View_Chart_2D, View_Chart, CHART_PLUS_2D_VIEW_PRIORITY, "SVCO"),
    ROW(View_Chart_2D, View_Chart, CHART_PLUS_2D_ICE_VIEW_PRIORITY, "SV19"),
    ROW(Chart_Instrument_View, View_Chart, CHART_INSTRUMENT_VIEW_PRIORITY, "SVIC"),
    ROW(Chart_Plus_Sky_View_Instrument_View, View_Chart, CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, "SVI2"),
    ROW(System_Status, View_System, DIAGNOSTIC_SELF_TEST, "SVST"),
    ROW(Accessory_Test, View_System, DIAGNOSTIC_ACCESSORY_CATALOG, "SVAC"),
    ROW(GPS_Diagnostic_View, View_System, DIAGNOSTIC_GPS_CARTOGRAPHY, "SVGD"),
    ROW(Snapshot_and_Recording_View, View_System, CAPTURE_REVIEW_VIEW_PRIORITY, "SVCR"),
    ROW(Downrigger_View, View_System, DOWNRIGGER_VIEW_PRIORITY, "SVDR"),
};
#undef ROW

constexpr U32 kViews = sizeof viewInfo / sizeof viewInfo[0];
// Adding or removing a row stops the build until this number is changed too.
static_assert(kViews == 35, "one row per selectable view");

// registerGroup picks titles by position, for example 3 for VIEW_NMEA_2000 and 5 for View_System,
// so reordering this array would put the wrong heading on a group.
const MENU_TEXT subname[6] = {View_Sonar,     View_Chart,     View_Radar,
                              VIEW_NMEA_2000, View_Accessory, View_System};

// Here pri is only the menu priority; the layer to open is a template argument of fun. There is no
// presence flag, so vSetViewRegisteration does not affect these items.
struct Nmea2kView {
    MENU_TEXT title;
    MENU_PRIORITY pri;
    pFun fun;
};

const Nmea2kView kNmea2k[4] = {
    {Gauge_View, MENU_NMEA2K_GAUGE_VIEW, &CViewSelectMenu::vSetView<NMEA2K_GAGUE_VIEW, FCC("IVNG")>},
    {One_Engine_View, MENU_NMEA2K_ONE_ENGINE_VIEW,
     &CViewSelectMenu::vSetView<NMEA2K_ONEENGINE_VIEW, FCC("IVN1")>},
    {Engine_View, MENU_NMEA2K_TWO_ENGINE_VIEW, &CViewSelectMenu::vSetView<NMEA2K_ENGINE_VIEW, FCC("IVNE")>},
    {Data_Box, MENU_NMEA2K_DATA_VIEW, &CViewSelectMenu::vSetView<NMEA2K_DATA_VIEW, FCC("IVND")>},
};

// Passes the address of the array element as well as the title, which is why subname has static
// storage.
void registerGroup(U32 u32Sub, MENU_PRIORITY pri) {
    U_MENU_bRegisterHotSubMenuWithNoArrow(subname[u32Sub], nullptr, pri, nullptr, &subname[u32Sub], nullptr,
                                          1, M_BASIC, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
}

}  // namespace

CViewSelectMenu* CViewSelectMenu::pGetInstance() {
    // Created by whichever task asks first: the view task and the view-key task both do.
    static std::once_flag once;
    // If two tasks arrive together, one constructs and the other waits, so the read of pInstance
    // below sees the finished object.
    std::call_once(once, [] { pInstance = new CViewSelectMenu(); });
    return pInstance;
}

// The Sonar, Chart and System groups are added even if none of their views is present. The NMEA
// 2000 group comes last because the early returns below skip it.
void CViewSelectMenu::vRegisterMenuItem() {
    U_MENU_bRegisterEskerritMenu(VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
    registerGroup(0, MENU_NMEA2K_TO_SONAR_VIEW);
    registerGroup(1, MENU_NMEA2K_TO_CHART_VIEW);
    registerGroup(5, MENU_NMEA2K_TO_SYSTEM_VIEW);
    for (VIEW& v : viewInfo) {
        BOOLEAN bValue = FALSE, bValid = FALSE;
        // Both conditions must hold: a valid key without a registered layer gives no item, and
        // neither does a registered layer whose key is missing or invalid.
        if (H_DATABASE_bFetchBoolean(v.fcid, &bValue, &bValid) && bValid && v.bRegistered.load())
            U_MENU_bRegisterHotSubMenuActionMenu(v.pSubMenuItem, v.pParentMenuItem, nullptr, v.pri, v.fun,
                                                 FALSE, M_BASIC);
    }
    BOOLEAN bIce = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce);
    if (bIce) return;
    // A network value of 1 adds the group; 0, 2 or a missing key ends the build here.
    U32 u32Network = 0;
    H_DATABASE_bFetchU32(FCC("SNID"), &u32Network);
    if (u32Network != 1) return;
    registerGroup(3, MENU_NMEA2K_TO_DATA_VIEW);
    for (const Nmea2kView& n : kNmea2k)
        U_MENU_bRegisterHotSubMenuActionMenu(n.title, VIEW_NMEA_2000, nullptr, n.pri, n.fun, FALSE, M_BASIC);
}

// Tries every row without looking at bRegistered, since a flag may have changed after the menu was
// built and testing it could leave an item behind. Items go before the groups that hold them.
void CViewSelectMenu::vUnRegisterMenuItem() {
    for (const VIEW& v : viewInfo) U_MENU_bUnregisterSubMenuItem(v.pParentMenuItem, v.pSubMenuItem);
    for (MENU_TEXT t : {Engine_View, One_Engine_View, Data_Box, Gauge_View})
        U_MENU_bUnregisterSubMenuItem(VIEW_NMEA_2000, t);
    // View_Radar and View_Accessory are left out because vRegisterMenuItem adds no group for them.
    for (MENU_TEXT t : {View_Sonar, View_Chart, VIEW_NMEA_2000, View_System})
        U_MENU_bUnregisterHotMenuItem(t, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
}

// Changes the flag and leaves an open menu as it is; the new state counts at the next
// vRegisterMenuItem. The search runs through the whole table, so rows sharing an id would change
// together.
void CViewSelectMenu::vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister) {
    for (VIEW& v : viewInfo)
        if ((U32)v.pri == LayerID) v.bRegistered = bRegister;
}

// A pFun takes no arguments, so layer and key are compiled into a separate function for each view.
// The body is visible in this file alone, so instantiations are made by the tables above.
template <LAYER_ID view, FOURCHARID key>
void CViewSelectMenu::vSetView() {
    // A layer can disappear between building the menu and picking the item. The check precedes the
    // allocation, so a refusal leaves nothing to release, and the menus stay open.
    if (!T_VIEW_bIsLayerActive(view)) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    // Heap memory, because the view task reads the message after this function has returned.
    auto* msg = static_cast<MSG_LAYER_FROM_HOT*>(H_MEMORY_pvMalloc(sizeof(MSG_LAYER_FROM_HOT)));
    msg->header.Cmd = CMD_ID_SET_VIEW;
    msg->layer = (U32)view;
    // Picking a hidden view also marks it as shown, and the key is written before the message that
    // asks for the switch.
    H_DATABASE_bUpdateValueBoolean(key, TRUE, P_NORMAL);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    L_MBOX_Send(M_VIEW, &msg->header.msghdr, MSG_PRIORITY_NORMAL, 0);
    U_MENU_vClearMenus();
}

BOOLEAN bMoreThenOneEngine(void) {
    return TRUE;
}

void GUI_vRegisterSelectViewMenu(void) {
    CViewSelectMenu::pGetInstance()->vRegisterMenuItem();
}

void GUI_vUnRegisterSelectViewMenu(void) {
    CViewSelectMenu::pGetInstance()->vUnRegisterMenuItem();
}

void GUI_vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister) {
    CViewSelectMenu::pGetInstance()->vSetViewRegisteration(LayerID, bRegister);
}

// Rows 0 to 34 are valid; 35 and above give FALSE without touching the table.
BOOLEAN GUI_bViewRegistered(U32 u32Row) {
    return u32Row < kViews ? viewInfo[u32Row].bRegistered.load() : FALSE;
}
