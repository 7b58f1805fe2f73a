// The chart side of the user interface, built when a GPS receiver is detected: chart views and
// their data-box layers, data-box keys, the Nav, Chart and "Zvl Chart" tabs with their items, the
// hot items of the chart panes, the GO TO and MARK keys and the one-second timer.

#include <atomic>
#include <initializer_list>

#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_queries.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "history/t_n_history.h"
#include "history/t_n_history_downscan.h"
#include "lakechart/t_lure_cast.h"
#include "menu/t_info_layers.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_livemenus.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_infobox.h"
#include "pilotbook/t_html.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_nmea.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

// Registers views, data-box layers, menu items and keys with the view, menu and keyboard services.
// T_NAV_vHandleGPSDetected is the main path: it makes the tabs first, then the items that name
// them, then the views and the layers over them, and last the keys and the timer. It can run
// again, so one-time steps are guarded by flags, while the rest is matched anew to ice mode, map
// source and cards. T_NAV_vEnableSonarDisplays and T_NAV_vRefreshSkyViewsViews add or remove
// single groups of views, and the sonar views may come before a receiver is found.
U32 s_eCurrentMapSource = CSM_UNKNOWN;
BOOLEAN s_bLurecastAvailable = FALSE;

namespace {

// Set by T_NAV_vHandleGPSDetected and cleared nowhere here; atomic, so T_NAV_bGPSDetected can read
// it without a lock.
std::atomic<bool> s_b_GPSDetected{false};
bool s_bWPMRegistered = false;
// Set at the very end of T_NAV_vHandleGPSDetected, so the Nav and Chart tabs are made in the first
// run only.
bool s_bNavChartTabsRegistered = false;
bool s_bZvlTabRegistered = false;
bool s_bKeysRegistered = false;
// These four say which chart and sonar views are registered, so that T_NAV_vEnableSonarDisplays
// does not register the 2D and flasher views twice and, on disabling, takes down only the ones it
// made.
bool s_bChart2DRegistered = false;
bool s_bChartFlasherRegistered = false;
bool s_bChartDownRegistered = false;
bool s_bChart2DDownRegistered = false;

const MENU_TEXT kOffOn[] = {Off, On};
const U32 kOffOnValues[] = {0, 1};

// Succeeds only if the key is found and its value is also marked valid. The array type accepts
// only literals of four characters and the closing null, the length of a key.
bool bReadU32(const char (&k)[5], U32* pValue) {
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(FCC(k), pValue, &bValid) && bValid;
}

bool bLakeChartSource(void) {
    U32 source = 0;
    return bReadU32("IPCS", &source) && source == CSM_TARNMARK;
}

bool bLakeChartSelection(void) {
    U32 select = 0;
    if (!bReadU32("SCSL", &select)) return false;
    // Value 5 selects the lake chart outright; value 0 does so only if a legacy card is there and
    // no vector card, so with both cards in place the answer is no.
    return select == 5 ||
           (select == 0 && T_CHART_bZVLLegacyCardAvailable() && !T_CHART_bZVLVectorCardAvailable());
}

// View layers carry the watermarks of playback, simulation and the point-of-sale demonstration.
void vRegisterFull(DRAW_FUNCTION* pDraw, LAYER_ID view, FOURCHARID key, BOOLEAN bDefault) {
    U_VIEW_bRegisterLayer(pDraw, view, USED_BY_NONE, 0, key, bDefault, Playback, Simulation, Simulation);
}

void vRegisterSplit(DRAW_FUNCTION* pLeft, DRAW_FUNCTION* pRight, LAYER_ID view, FOURCHARID key,
                    BOOLEAN bDefault, FOURCHARID splitKey) {
    // Both halves must carry the same view, key and split key, since together they form one view;
    // vUnregisterSplit likewise has to take out both.
    U_VIEW_bRegisterLayerSplit(pLeft, view, USED_BY_NONE, 0, key, bDefault, Playback, Simulation, Simulation,
                               SPLIT_LEFT_WINDOW, splitKey);
    U_VIEW_bRegisterLayerSplit(pRight, view, USED_BY_NONE, 0, key, bDefault, Playback, Simulation, Simulation,
                               SPLIT_RIGHT_WINDOW, splitKey);
}

void vUnregisterSplit(LAYER_ID view) {
    U_VIEW_bUnRegisterLayerSplit(view, SPLIT_LEFT_WINDOW);
    U_VIEW_bUnRegisterLayerSplit(view, SPLIT_RIGHT_WINDOW);
}

// User value of the data-box layers over sonar views. vRegisterSonarSplit and vInfoLayers register
// the same layers, so both must pass it; the chart and sky view layers pass 0.
constexpr U32 SONAR_USER = 0x333333;

void vRegisterInfo(LAYER_ID layer, DRAW_FUNCTION* pDraw, LAYER_ID over, U32 u32User) {
    U_VIEW_bRegisterLayer(pDraw, layer, over, u32User, 0, TRUE, nullptr, nullptr, nullptr);
}

// A chart-plus-sonar view comes with the transducer, before any GPS receiver is heard, so it brings
// its data-box layer along: without it the sonar pane shows neither depth nor temperature until a
// receiver is detected (which registers the same layer again).
void vRegisterSonarSplit(DRAW_FUNCTION* pLeft, DRAW_FUNCTION* pRight, LAYER_ID view, FOURCHARID key,
                         FOURCHARID splitKey, LAYER_ID info) {
    vRegisterSplit(pLeft, pRight, view, key, TRUE, splitKey);
    vRegisterInfo(info, T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, view, SONAR_USER);
}

bool bDownLookingTransducer(U32 id) {
    // A transducer type needs its number here to get the down-imaging views; an unlisted number
    // makes T_NAV_vEnableSonarDisplays remove them.
    for (U32 t : {5u, 9u, 10u, 15u, 16u, 17u, 18u, 25u, 26u, 28u, 30u, 31u, 33u, 34u, 35u, 36u, 37u, 38u})
        if (t == id) return true;
    return false;
}

bool bVKTransducer(U32 id) {
    // The list overlaps the one above but is not part of it: 3 occurs only here, 15 only there.
    for (U32 t : {3u, 5u, 9u, 10u, 25u, 26u, 31u, 34u, 36u, 37u})
        if (t == id) return true;
    return false;
}

// Main menu items of the Chart, Setup and Alarms tabs (first group of the registration).
void vRegisterMainItems(void) {
    // Each row gives a unit, the lowest and highest value and the step. The U_NONE row closes the
    // table and serves units not listed, so it must stay last.
    static const MENU_LIMITS kOffsetSpeed[] = {{U_KPH, 8, 95, 1}, {U_NONE, 8, 95, 1}};
    static const MENU_LIMITS kAlarm[] = {{U_METRES, 0, 1000, 10}, {U_NONE, 0, 1000, 10}};
    U_MENU_bRegisterMainSelectorMenu(Auto_Zoom, Chart_Tab, MENU_AUTO_ZOOM, FCC("SAZM"), 2, kOffOn,
                                     kOffOnValues, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Auto_Range, Chart_Tab, MENU_AUTO_RANGE, FCC("SARS"), 2, kOffOn,
                                     kOffOnValues, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Vessel_Offset, Chart_Tab, MENU_VESSEL_OFFSET, FCC("SVOS"), 2, kOffOn,
                                     kOffOnValues, M_ADVANCED);
    U_MENU_bRegisterMainSliderMenu(Offset_Speed, Chart_Tab, MENU_OFFSET_SPEED, FCC("SNOS"), kOffsetSpeed,
                                   nullptr, nullptr, nullptr, M_ADVANCED);

    // Names and minutes share one index and are static, so their addresses stay valid after the
    // function returns.
    static MENU_TEXT s_zoneNames[35];
    static U32 s_zoneValues[35];
    static const S32 kZoneMinutes[35] = {
        -660, -600, -540, -480, -420, -360, -300, -240, -210, -180, -120, -60, 0,   60,  120, 180, 210, 240,
        270,  300,  330,  345,  360,  390,  420,  480,  540,  570,  600,  660, 690, 720, 765, 780, 840};
    const bool bDomestic = MODEL_bDomesticModel() != FALSE;
    // Domestic models see only entries 1 to 7, from -600 to -240 minutes; the others see all 35.
    // Time_Zones must keep the order of kZoneMinutes, or a name would set another zone's offset.
    const U32 first = bDomestic ? 1 : 0, count = bDomestic ? 7 : 35;
    for (U32 i = 0; i < count; i++) {
        s_zoneNames[i] = Time_Zones[first + i];
        // Negative offsets wrap in the unsigned value, -300 becoming 4294966996, and come back
        // when read as signed 32-bit.
        s_zoneValues[i] = (U32)kZoneMinutes[first + i];
    }
    U_MENU_bRegisterMainSelectorMenu(Local_Time_Zone, Setup, MENU_TIME_ZONE, FCC("SLTZ"), count, s_zoneNames,
                                     s_zoneValues, M_BASIC);
    if (!bDomestic) {
        static const MENU_TEXT kDates[] = {Date_MDY, Date_DMY, Date_YMD};
        static const U32 kDateValues[] = {0, 1, 2};
        static const MENU_TEXT kHours[] = {Hour_12, Hour_24};
        // Date, time and position formats number their choices on from each other, 0 to 2, 3 to 4
        // and 5 to 7, so the stored value is not always the place in the list.
        static const U32 kHourValues[] = {3, 4};
        U_MENU_bRegisterMainSelectorMenu(Date_Format, Setup, MENU_DATE_FORMAT, FCC("SIDF"), 3, kDates,
                                         kDateValues, M_ADVANCED);
        U_MENU_bRegisterMainSelectorMenu(Time_Format, Setup, MENU_TIME_FORMAT, FCC("SITF"), 2, kHours,
                                         kHourValues, M_ADVANCED);
    }
    U_MENU_bRegisterMainSelectorMenu(Daylight_Saving_Time, Setup, MENU_DST, FCC("SDST"), 2, kOffOn,
                                     kOffOnValues, M_BASIC);
    static const MENU_TEXT kPositions[] = {Position_Degrees, Position_Degrees_Minutes,
                                           Position_Degrees_Minutes_Seconds};
    static const U32 kPositionValues[] = {5, 6, 7};
    U_MENU_bRegisterMainSelectorMenu(Position_Format, Setup, MENU_POSITION_FORMAT, FCC("SIPF"), 3, kPositions,
                                     kPositionValues, M_ADVANCED);
    U_MENU_bRegisterMainSliderMenu(Off_Course_Alarm, Alarms, MENU_OFF_COURSE_ALARM, FCC("SNAO"), kAlarm, Off,
                                   nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(Arrival_Alarm, Alarms, MENU_ARRIVAL_ALARM, FCC("SNAA"), kAlarm, Off,
                                   nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(Drift_Alarm, Alarms, MENU_DRIFT_ALARM, FCC("CNDA"), kAlarm, Off, nullptr,
                                   nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(Saved_Tracks_Defaults, Nav_Tab, MENU_TRACKS, T_NAV_vTrackDefaults, FALSE,
                                   M_BASIC);
    U_MENU_bRegisterMainActionMenu(Waypoints_Routes_Tracks, Nav_Tab, MENU_WAYPOINTS_ROUTES_TRACKS,
                                   T_NAV_GROUP_vSetup, FALSE, M_BASIC);
    s_bWPMRegistered = true;
    U_MENU_bRegisterMainActionMenu(Waypoint_Settings, Nav_Tab, MENU_WAYPOINT_SETTINGS,
                                   T_NAV_GROUP_vWaypointSettings_Setup, FALSE, M_BASIC);
}

// The Nav items after "Current Track", then the rest of the Chart items.
void vRegisterNavItems(void) {
    static const MENU_TEXT kNormal[] = {Save_Item, Clear_Item, Appearance, Stop_Tracking};
    static const MENU_ACTION kNormalActions[] = {T_NAV_vSaveCurrentTrack, T_NAV_vClearCurrentTrack,
                                                 T_NAV_vCurrentTrackAppearance, T_NAV_vStopTrack};
    static const BOOLEAN kNormalConfirm[] = {FALSE, FALSE, FALSE, FALSE};
    // Ice mode offers to start the track, not to save, clear or stop it. Names and actions are
    // matched by index, and the counts 2 and 4 passed below must follow the arrays; the first two
    // confirm flags serve the short list.
    static const MENU_TEXT kIce[] = {Appearance, Start_Tracking};
    static const MENU_ACTION kIceActions[] = {T_NAV_vCurrentTrackAppearance, T_NAV_vStartTrack};
    if (s_bInIceMode)
        U_MENU_bRegisterMainActionListMenu(Current_Track, Nav_Tab, MENU_CURRENT_TRACK, kIce, kIceActions, 2,
                                           M_BASIC, 0, kNormalConfirm);
    else
        U_MENU_bRegisterMainActionListMenu(Current_Track, Nav_Tab, MENU_CURRENT_TRACK, kNormal,
                                           kNormalActions, 4, M_BASIC, 0, kNormalConfirm);
    U32 transducer = 0;
    // A transducer number that is absent, invalid or not listed adds no item.
    if (bReadU32("SSTS", &transducer) && bVKTransducer(transducer))
        U_MENU_bRegisterMainSelectorMenu(VK_Navigation, Nav_Tab, MENU_VK_NAVIGATION, FCC("SSIN"), 2, kOffOn,
                                         kOffOnValues, M_ADVANCED);
    static const MENU_TEXT kProjection[] = {Hidden_Choice, Standard_Choice, Single_Vector_Choice,
                                            COG_SOG_Choice};
    static const U32 kProjectionValues[] = {0, 1, 2, 3};
    U_MENU_bRegisterMainSelectorMenu(Course_Projection_Line, Nav_Tab, MENU_COURSE_PROJECTION_LINE,
                                     FCC("SCCP"), 4, kProjection, kProjectionValues, M_ADVANCED);
    // The separate waypoint and route items leave the tab, as vRegisterMainItems has put in one
    // item for waypoints, routes and tracks.
    U_MENU_bUnregisterMainMenuItem(Waypoints_Item, Nav_Tab);
    U_MENU_bUnregisterMainMenuItem(Routes_Item, Nav_Tab);

    // A single row without a unit, as the value is an angle; it is passed by address where the
    // other sliders pass an array.
    static const MENU_LIMITS kGrid = {U_NONE, 0, 89, 1};
    static const MENU_LIMITS kRings[] = {{U_METRES, 0, 50, 1}, {U_NONE, 0, 50, 1}};
    static const MENU_LIMITS kTrackDistance[] = {{U_METRES, 1, 100, 1}, {U_NONE, 1, 100, 1}};
    U_MENU_bRegisterMainSliderMenu(Trolling_Grid_Rotation, Nav_Tab, MENU_GRID_ROTATION, FCC("SNGA"), &kGrid,
                                   nullptr, nullptr, Degree_Suffix, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Continuous_Navigation_Mode, Nav_Tab, MENU_CONT_NAV_MODE, FCC("SNCM"), 2,
                                     kOffOn, kOffOnValues, M_ADVANCED);
    U_MENU_bRegisterMainSliderMenu(Casting_Rings, Nav_Tab, MENU_CASTING_RINGS, FCC("SNCR"), kRings, Off,
                                   nullptr, nullptr, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(North_Up_Indicator, Chart_Tab, MENU_NORTH_UP_INDICATOR, FCC("SNUP"), 2,
                                     kOffOn, kOffOnValues, M_BASIC);
    static const MENU_TEXT kOrientation[] = {North_Up_Choice, Head_Up_Choice, Course_Up_Choice};
    static const U32 kOrientationValues[] = {0, 1, 2};
    U_MENU_bRegisterMainSelectorMenu(Chart_Orientation, Chart_Tab, MENU_CHART_ORIENTATION, FCC("SCOR"), 3,
                                     kOrientation, kOrientationValues, M_BASIC);
    static const MENU_TEXT kNorth[] = {True_Choice, Magnetic_Choice};
    // The stored values are 30 and 31, so code that reads SUHD must not take it for an index of 0
    // or 1.
    static const U32 kNorthValues[] = {30, 31};
    U_MENU_bRegisterMainSelectorMenu(North_Reference, Chart_Tab, MENU_NORTH_REFERENCE, FCC("SUHD"), 2, kNorth,
                                     kNorthValues, M_BASIC);
    static const MENU_TEXT kIntervals[] = {Interval_1s,  Interval_5s,  Interval_10s,
                                           Interval_15s, Interval_30s, Interval_60s};
    static const U32 kIntervalValues[] = {1, 5, 10, 15, 30, 60};
    U_MENU_bRegisterMainSelectorMenu(Trackpoint_Interval, Nav_Tab, MENU_TRACKPOINT_INTERVAL, FCC("SNTI"), 6,
                                     kIntervals, kIntervalValues, M_ADVANCED);
    U_MENU_bRegisterMainSliderMenu(Track_Min_Distance, Nav_Tab, MENU_TRACK_MIN_DISTANCE, FCC("SNTD"),
                                   kTrackDistance, nullptr, nullptr, nullptr, M_ADVANCED);
    static const MENU_TEXT kHiddenVisible[] = {Hidden_Choice, Visible_Choice};
    U_MENU_bRegisterMainSelectorMenu(Waypoint_Proximity_Flags, Nav_Tab, MENU_WAYPOINT_PROXIMITY, FCC("SNWP"),
                                     2, kHiddenVisible, kOffOnValues, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Waypoint_Decluttering, Nav_Tab, MENU_WAYPOINT_DECLUTTERING, FCC("SNWD"),
                                     2, kOffOn, kOffOnValues, M_ADVANCED);
}

void vCloseZvlMenus(void) {
    // The main menu is closed only while it shows the Zvl tab, so a user in another tab is not
    // disturbed. Other open menus are closed too, except quick setup.
    if (s_eCurrentMenu == MAIN_MENU) {
        if (T_MENU_aGetActiveMenuTitle() == Zvl_Chart_Tab) T_MENU_vRemoveMenus();
    } else if (s_eCurrentMenu != NO_MENU && s_eCurrentMenu != QUICK_SETUP_MENU) {
        T_MENU_vRemoveMenus();
    }
}

void vMapOffsetItem(void) {
    // The offset applies to the normal map source alone; with another source neither item is
    // shown.
    if (s_eCurrentMapSource != CSM_NORMAL) {
        U_MENU_bUnregisterMainMenuItem(Set_Map_Offset, Chart_Tab);
        U_MENU_bUnregisterMainMenuItem(Clear_Map_Offset, Chart_Tab);
        return;
    }
    S32 east = 0, north = 0;
    // If either offset cannot be read, the menu stays as it is.
    if (!H_DATABASE_bFetchS32(FCC("SCOT"), &east) || !H_DATABASE_bFetchS32(FCC("SCON"), &north)) return;
    // One non-zero offset is enough for the clear item: east 0 and north 12 count as set. Both
    // items use MENU_MAP_OFFSET, so the other is taken out before one goes in.
    if (east != 0 || north != 0) {
        U_MENU_bUnregisterMainMenuItem(Set_Map_Offset, Chart_Tab);
        U_MENU_bRegisterMainActionMenu(Clear_Map_Offset, Chart_Tab, MENU_MAP_OFFSET, T_NAV_vClearMapOffset,
                                       TRUE, M_ADVANCED);
    } else {
        U_MENU_bUnregisterMainMenuItem(Clear_Map_Offset, Chart_Tab);
        U_MENU_bRegisterMainActionMenu(Set_Map_Offset, Chart_Tab, MENU_MAP_OFFSET, T_NAV_vSetMapOffset, TRUE,
                                       M_ADVANCED);
    }
}

void vCardItems(void) {
    if (!s_bLurecastAvailable) {
        if (s_eCurrentMenu == INFO_MENU) T_NAV_vSetupChartInfo();
        U_KEYBOARD_bUnregisterKeys(M_LURE_CAST, 131070);
        U_VIEW_bUnRegisterLayer(NAV_LURE_CAST_LAYER);
        T_LURE_CAST_vResetLurecastMenuStatus(FALSE);
    } else if (s_eCurrentMenu == INFO_MENU) {
        // The records are counted first, since lure cast can be available while the list holds no
        // lake for it; the open menu is then left as it is.
        if (U_CHART_GENERIC_nLakeListGetNumberOfRecords(1) > 0)
            T_NAV_vSetupChartInfo();
        else
            log_me("[%d]%s: no lure cast lakes\n", __LINE__, __func__);
    }
    // The cast makes the comparison with -1 work even if the slot type is unsigned, and one such
    // slot is enough to take down the chart selection.
    if ((S32)s_eSlotType[0] == -1 || (S32)s_eSlotType[1] == -1) {
        U_KEYBOARD_bUnregisterKeys(M_CHART_SELECT, 131070);
        U_VIEW_bUnRegisterLayer(NAV_CHART_SELECT_LAYER);
        T_CHART_SELECT_vCleanUp();
    }
    // The lake list has to be loaded before it is counted in the next condition.
    U_CHART_GENERIC_bLoadXQLakeList();
    if (bLakeChartSelection() && U_CHART_GENERIC_nLakeListGetNumberOfRecords(0) > 0)
        U_MENU_bRegisterMainActionMenu(Lake_List, Zvl_Chart_Tab, MENU_CHART_LOCATIONS,
                                       T_NAV_vSelectLakeListToCursorTo, FALSE, M_BASIC);
    else
        U_MENU_bUnregisterMainMenuItem(Lake_List, Zvl_Chart_Tab);
}

// One row per data box. With live set, the box key stores the key of the value to show; with live
// 0 it stores the address of a function that draws the box.
struct DataBox {
    FOURCHARID key;
    FOURCHARID live;  // 0: a render function
    INFO_BOX_RENDERING_FUNCTION pRender;
    const char* const* pTitle;
};

// BSOG, for example, stores the key ISOG with type D_FCID, while BPOS stores
// IBRF_vRenderPositionInfoBox with type D_POINTER. A row with live 0 must have a function, because
// vDataBoxKeys does not check it.
const DataBox kDataBoxes[] = {
    {FCC("BHDG"), FCC("IHDG"), nullptr, Box_Course},
    {FCC("BALT"), FCC("IALT"), nullptr, Box_Altitude},
    {FCC("BPOS"), 0, IBRF_vRenderPositionInfoBox, Box_Position},
    {FCC("BTIM"), 0, IBRF_vRenderTimeDateInfoBox, Box_Time_Date},
    {FCC("BSUN"), 0, IBRF_vRenderSunriseSunsetInfoBox, Box_Sunrise_Sunset},
    {FCC("BMPH"), 0, IBRF_vRenderMoonPhaseInfoBox, Box_Moon_Phase},
    {FCC("BTMO"), 0, IBRF_vRenderTimeOnlyInfoBox, Box_Time},
    {FCC("BTAW"), FCC("ITAW"), nullptr, Box_Timer},
    {FCC("QTTG"), FCC("ITTG"), nullptr, Box_TTG},
    {FCC("QBRG"), FCC("IBRG"), nullptr, Box_Bearing},
    {FCC("QCTD"), 0, IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox, Box_XTE_Distance},
    {FCC("QTSP"), 0, IBRF_vRenderTimeToGoOverSpeedInfoBox, Box_TTG_Speed},
    {FCC("QXTE"), FCC("IXTE"), nullptr, Box_XTE},
    {FCC("BSOG"), FCC("ISOG"), nullptr, Box_SOG},
    {FCC("QWTG"), 0, IBRF_vRenderWayPointOverTimeToGoInfoBox, Box_Waypoint_TTG},
    {FCC("QVMG"), FCC("IVMG"), nullptr, Box_VMG},
    {FCC("QDTG"), 0, IBRF_vRenderDistanceToGoOverTimeToGoInfoBox, Box_WPTnext_TTG_DTG},
    {FCC("QETA"), 0, IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox, Box_WPTnext_ETA_DTG},
    {FCC("QDTF"), 0, IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox, Box_WPTend_TTG_DTG},
    {FCC("QETF"), 0, IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox, Box_WPTend_ETA_DTG},
    {FCC("QCOS"), 0, IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox, Box_CMG_SMG},
    {FCC("QTOC"), 0, IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox, Box_TRK_CMG},
};

void vDataBoxKeys(void) {
    // These values are set before the boxes that name them are written. Time to go starts at -1,
    // which no real time to go can be, whereas 0 could.
    H_DATABASE_bUpdateEverythingS32(FCC("ITAW"), 0, P_NORMAL, D_TIME, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IXTE"), 0.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IBRG"), 0.0f, P_NORMAL, D_HEADING, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IVMG"), 0.0f, P_NORMAL, D_SPEED, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ITTG"), -1, P_NORMAL, D_TIME, nullptr, DB_NO_TIMEOUT);
    for (const DataBox& b : kDataBoxes) {
        if (b.live)
            H_DATABASE_bUpdateEverythingU32(b.key, b.live, P_NORMAL, D_FCID, b.pTitle, DB_NO_TIMEOUT);
        else
            H_DATABASE_bUpdateEverythingVoidPointer(b.key, reinterpret_cast<void*>(b.pRender), P_NORMAL,
                                                    D_POINTER, b.pTitle, DB_NO_TIMEOUT);
    }
    // Signalled once, after the last key is written, so that a task waiting for it finds the full
    // set.
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

void vViews(void) {
    if (!s_bInIceMode) {
        // Each mode has its own chart view. The one of the other mode is removed first, so a
        // change of ice mode followed by another run leaves only one of the two.
        U_VIEW_bUnRegisterLayer(CHART_ICE_VIEW_PRIORITY);
        vRegisterFull(T_CHART_vDrawChartView, CHART_VIEW_PRIORITY, FCC("SVNA"), TRUE);
    } else {
        U_VIEW_bUnRegisterLayer(CHART_VIEW_PRIORITY);
        vRegisterFull(T_CHART_vDrawChartView, CHART_ICE_VIEW_PRIORITY, FCC("SV17"), TRUE);
    }
    // Does nothing in ice mode, so the sky view with instruments is taken down further below for
    // that mode.
    T_NAV_vRefreshSkyViewsViews();
    if (!s_bInIceMode) {
        vUnregisterSplit(CHART_PLUS_CHART_ICE_VIEW_PRIORITY);
        // Both halves draw with the same function and differ only in the window they are
        // registered for.
        vRegisterSplit(T_CHART_vDrawChartView, T_CHART_vDrawChartView, CHART_PLUS_CHART_VIEW_PRIORITY,
                       FCC("SVCC"), TRUE, FCC("SZCC"));
        vRegisterFull(T_CHART_vDrawChartView, CHART_INSTRUMENT_VIEW_PRIORITY, FCC("SVIC"), FALSE);
        vRegisterInfo(INFO_CHART_INSTRUMENT_LAYER, T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView,
                      CHART_INSTRUMENT_VIEW_PRIORITY, 0);
    } else {
        vUnregisterSplit(CHART_PLUS_CHART_VIEW_PRIORITY);
        vRegisterSplit(T_CHART_vDrawChartView, T_CHART_vDrawChartView, CHART_PLUS_CHART_ICE_VIEW_PRIORITY,
                       FCC("SV20"), FALSE, FCC("SZCC"));
        U_VIEW_bUnRegisterLayer(CHART_INSTRUMENT_VIEW_PRIORITY);
        U_VIEW_bUnRegisterLayer(INFO_CHART_INSTRUMENT_LAYER);
    }
    if (bLakeChartSource() || s_bInIceMode) {
        vUnregisterSplit(CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY);
        U_VIEW_bUnRegisterLayer(INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER);
    } else {
        vRegisterSplit(T_CHART_3D_vDrawPremium, T_CHART_vDrawChartView,
                       CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, FCC("SVI2"), FALSE, FCC("SZI2"));
        vRegisterInfo(INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER,
                      T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView,
                      CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, 0);
    }
}

void vInfoLayers(void) {
    DRAW_FUNCTION* const track = T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView;
    // Taken out first because their place depends on the mode: the chart layer, for one, lies over
    // CHART_ICE_VIEW_PRIORITY in ice mode and over CHART_VIEW_PRIORITY otherwise, and the flasher
    // layer comes back only in ice mode.
    for (LAYER_ID l :
         {INFO_CHART_LAYER, INFO_CHART_2D_LAYER, INFO_CHART_FLASHER_LAYER, INFO_CHART_CHART_LAYER})
        U_VIEW_bUnRegisterLayer(l);
    const bool ice = s_bInIceMode;
    vRegisterInfo(INFO_CHART_LAYER, track, ice ? CHART_ICE_VIEW_PRIORITY : CHART_VIEW_PRIORITY, 0);
    vRegisterInfo(INFO_CHART_2D_LAYER, track,
                  ice ? CHART_PLUS_2D_ICE_VIEW_PRIORITY : CHART_PLUS_2D_VIEW_PRIORITY, SONAR_USER);
    vRegisterInfo(INFO_CHART_CHART_LAYER, track,
                  ice ? CHART_PLUS_CHART_ICE_VIEW_PRIORITY : CHART_PLUS_CHART_VIEW_PRIORITY, 0);
    if (ice) {
        vRegisterInfo(INFO_CHART_FLASHER_LAYER, track, CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SONAR_USER);
        // These layers are registered here in normal mode only; without this step those from an
        // earlier normal run would stay.
        for (LAYER_ID l :
             {INFO_CHART_2D_NADRELIMAGING_LAYER, INFO_NADRELIMAGING_VIEW_CHART_LAYER,
              INFO_CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_LAYER, INFO_CHART_SKYVIEW_LAYER, INFO_SKYVIEW_LAYER})
            U_VIEW_bUnRegisterLayer(l);
        return;
    }
    vRegisterInfo(INFO_CHART_2D_NADRELIMAGING_LAYER, track, CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY,
                  SONAR_USER);
    vRegisterInfo(INFO_NADRELIMAGING_VIEW_CHART_LAYER, track, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY,
                  SONAR_USER);
    vRegisterInfo(INFO_CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_LAYER, track,
                  CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SONAR_USER);
    vRegisterInfo(INFO_CHART_SKYVIEW_LAYER, track, CHART_PLUS_SKYVIEW_VIEW_PRIORITY, 0);
    vRegisterInfo(INFO_SKYVIEW_LAYER, T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews,
                  SKYVIEW_VIEW_PRIORITY, 0);
}

}  // namespace

// The chart and pilot-book split view while a card carries a pilot book ("IPPB").
void T_NAV_vRegisterHTMLView(bool bAvailable) {
    log_me("[%d]%s: chart and pilot-book view %s", __LINE__, __func__, bAvailable ? "registered" : "removed");
    if (bAvailable) {
        vRegisterSplit(T_CHART_vDrawChartView, T_HTML_vDrawHtmlView, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY,
                       FCC("SVCH"), FALSE, FCC("SZCH"));
        vRegisterInfo(INFO_CHART_PILOT_BOOK_LAYER, T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView,
                      CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, 0);
        return;
    }
    // If the view about to go is the current one, the chart becomes current first, so that CVEW
    // does not name a view that is no longer registered.
    S32 view = NO_VIEW_PRIORITY;
    if (H_DATABASE_bFetchS32(FCC("CVEW"), &view) && view == CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY)
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
    vUnregisterSplit(CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);
    U_VIEW_bUnRegisterLayer(INFO_CHART_PILOT_BOOK_LAYER);
}

BOOLEAN T_NAV_bGPSDetected(void) {
    return s_b_GPSDetected;
}

void T_NAV_vTrackDefaults(void) {
    T_NAV_EDIT_vTrackDefaultsSetup();
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// A later run skips the tabs, the Zvl block and the keys, but registers the items, data boxes and
// views again so that they follow the present mode, map source, transducer and cards. The helpers
// read those settings themselves, so these must be up to date before the call.
void T_NAV_vHandleGPSDetected(void) {
    s_b_GPSDetected = true;
    // SSEN and SSTS decide whether sonar views are shown and which ones; both are read again
    // further down for the state at this moment.
    H_DATABASE_bRegisterForDataWithConditions(FCC("SSEN"), M_NAV, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SSTS"), M_NAV, TRUE, FALSE, FALSE);

    // Hot items belong to one pane of one view, so each pair in s_aNavViews gets its own.
    for (const VIEW_AND_SPLIT& v : s_aNavViews) {
        U_MENU_bRegisterEskerritMenu(v.eView, v.eSplit);
        if (s_bTrackEnable) {
            U_MENU_bRegisterHotActionMenu(Clear_Current_Track, nullptr, MENU_CLEAR_CTRACK,
                                          T_NAV_vClearCurrentTrack, TRUE, M_BASIC, v.eView, v.eSplit);
            U_MENU_bRegisterHotActionMenu(Save_Current_Track, nullptr, MENU_SAVE_CTRACK,
                                          T_NAV_vSaveCurrentTrack, TRUE, M_BASIC, v.eView, v.eSplit);
        }
    }
    T_NAV_vUpdateCursorToWaypointMenuRegistration();

    // The items registered below name these tabs, so the tabs have to be there first.
    if (!s_bNavChartTabsRegistered) {
        U_MENU_bRegisterTab(Nav_Tab, NAV_TAB_PRIORITY, &Navtab_icon, M_BASIC);
        U_MENU_bRegisterTab(Chart_Tab, CHART_TAB_PRIORITY, &ChartTab_icon, M_BASIC);
        T_CHART_vCallRegisterTressetMenuItem();
    }
    if (!s_bZvlTabRegistered) {
        s_bZvlTabRegistered = true;
        U_MENU_bRegisterTab(Zvl_Chart_Tab, ZVL_CARTOGRAPHY_TAB_PRIORITY, &Vorlane_Cartography_icon, M_BASIC);
        T_NAV_vSetupZVLChartMenus();
        T_NAV_vRegisterQuarvisLiveMenus();
        static const MENU_LIMITS kOffset[] = {{U_METRES, -60, 20, 0.25f}, {U_NONE, -60, 20, 0.25f}};
        U_MENU_bRegisterMainSliderMenu(Water_Level_Offset, Zvl_Chart_Tab, MENU_LAKE_LEVEL_OFFSET, FCC("SCLO"),
                                       kOffset, nullptr, nullptr, nullptr, M_BASIC);
        // Menus open at this point were built without the new tab, so they are closed; quick setup
        // is left to finish.
        if (s_eCurrentMenu != QUICK_SETUP_MENU) T_MENU_vRemoveMenus();
    }

    vRegisterMainItems();
    vRegisterNavItems();

    U32 state = STATE_NORMAL_RUN;
    // A failed read counts as a normal run, in which no start position for the simulation is
    // offered.
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state) && state != STATE_NORMAL_RUN)
        U_MENU_bRegisterMainActionMenu(Set_Simulation_Position, Chart_Tab, MENU_SET_SIMULATION_POSITION,
                                       T_NAV_vSetBoatSimulationStartPosition, TRUE, M_ADVANCED);

    T_NAV_vUpdateChartMenu();
    // With a source other than the lake chart, open menus that may show Zvl items are closed
    // before the Tarnmark menus are set up with FALSE.
    if (bLakeChartSource()) {
        T_NAV_vSetupTarnmarkMenus(TRUE);
    } else {
        vCloseZvlMenus();
        T_NAV_vSetupTarnmarkMenus(FALSE);
    }
    vMapOffsetItem();
    vCardItems();
    vDataBoxKeys();
    vViews();

    BOOLEAN bSonar = FALSE;
    // With sonar off the sonar views are not touched here; with sonar on, transducer number 0
    // disables them.
    if (H_DATABASE_bFetchBoolean(FCC("SSEN"), &bSonar) && bSonar) {
        U32 transducer = 0;
        H_DATABASE_bFetchU32(FCC("SSTS"), &transducer);
        T_NAV_vEnableSonarDisplays(transducer != 0, transducer);
    }
    // Runs after the view steps, sonar included, because each layer is registered over one of
    // those views.
    vInfoLayers();

    if (!s_bKeysRegistered) {
        s_bKeysRegistered = true;
        // Both keys are claimed exclusively, so this is done once. GO TO is registered for key
        // down, MARK for a change of the key.
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_GOTO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_EXCLUSIVE);
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_MARK, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_EXCLUSIVE);
    }
    T_NAV_vStartUpdateTimer();
    s_bNavChartTabsRegistered = true;
}

void T_NAV_vEnableSonarDisplays(BOOLEAN bEnable, U32 u32Transducer) {
    U32 state = STATE_NORMAL_RUN;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    BOOLEAN bDemo = FALSE;
    // In a normal run or at startup with SDEN set, the views stay as they are until ITXD reports a
    // transducer; 0 and 0xFFFFFFFF count as none. The early return also holds for a call to
    // disable.
    if ((state == STATE_NORMAL_RUN || state == STATE_STARTUP) &&
        H_DATABASE_bFetchBoolean(FCC("SDEN"), &bDemo) && bDemo) {
        U32 connected = 0;
        if (!bReadU32("ITXD", &connected) || connected == 0 || connected == 0xFFFFFFFFu) return;
    }
    if (!bEnable) {
        if (s_bChart2DRegistered) {
            // The 2D view of both modes is taken out, since the mode may have changed after it was
            // registered.
            vUnregisterSplit(s_bInIceMode ? CHART_PLUS_2D_ICE_VIEW_PRIORITY : CHART_PLUS_2D_VIEW_PRIORITY);
            vUnregisterSplit(s_bInIceMode ? CHART_PLUS_2D_VIEW_PRIORITY : CHART_PLUS_2D_ICE_VIEW_PRIORITY);
        }
        if (s_bChartFlasherRegistered) vUnregisterSplit(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
        if (s_bChartDownRegistered) vUnregisterSplit(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
        if (s_bChart2DDownRegistered) vUnregisterSplit(CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY);
        s_bChart2DRegistered = s_bChartFlasherRegistered = s_bChartDownRegistered = s_bChart2DDownRegistered =
            false;
        return;
    }
    if (!s_bChart2DRegistered) {
        s_bChart2DRegistered = true;
        if (s_bInIceMode)
            vRegisterSonarSplit(T_N_HISTORY_vDrawSonarSplit, T_CHART_vDrawChartView,
                                CHART_PLUS_2D_ICE_VIEW_PRIORITY, FCC("SV19"), FCC("SZCO"),
                                INFO_CHART_2D_LAYER);
        else
            vRegisterSonarSplit(T_N_HISTORY_vDrawSonarSplit, T_CHART_vDrawChartView,
                                CHART_PLUS_2D_VIEW_PRIORITY, FCC("SVCO"), FCC("SZCO"), INFO_CHART_2D_LAYER);
    }
    // Ice mode adds the flasher view and ends here, so the down-imaging views below are not
    // registered in it.
    if (s_bInIceMode) {
        if (!s_bChartFlasherRegistered) {
            s_bChartFlasherRegistered = true;
            vRegisterSonarSplit(T_N_HISTORY_vDrawCircularFlasher, T_CHART_vDrawChartView,
                                CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, FCC("SV18"), FCC("SZGZ"),
                                INFO_CHART_FLASHER_LAYER);
        }
        vUnregisterSplit(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
        s_bChartDownRegistered = false;
        return;
    }
    // No flag is tested here: the down-imaging views follow the transducer given in each call.
    // Number 5 registers both, number 3 removes both.
    if (bDownLookingTransducer(u32Transducer)) {
        vRegisterSonarSplit(T_N_HISTORY_vDrawNadrelImagingSplit, T_CHART_vDrawChartView,
                            CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, FCC("SVCQ"), FCC("SZCD"),
                            INFO_NADRELIMAGING_VIEW_CHART_LAYER);
        // Here the chart takes the left pane and sonar the right, the reverse of the other sonar
        // views.
        vRegisterSonarSplit(T_CHART_vDrawChartView, T_N_HISTORY_vDrawNadrelImagingSonarSplit,
                            CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, FCC("SVC1"), FCC("SZC1"),
                            INFO_CHART_2D_NADRELIMAGING_LAYER);
        s_bChartDownRegistered = s_bChart2DDownRegistered = true;
        log_me("[%d]%s: register Chart/2D/WK view\n", __LINE__, __func__);
    } else {
        vUnregisterSplit(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
        vUnregisterSplit(CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY);
        s_bChartDownRegistered = s_bChart2DDownRegistered = false;
        log_me("[%d]%s: unregister Chart/2D/WK view\n", __LINE__, __func__);
    }
}

void T_NAV_vRefreshSkyViewsViews(void) {
    if (s_bInIceMode) return;
    // With this base map all sky views go, the full one included. With the lake chart only those
    // that share the screen with a chart go, and the full sky view stays.
    if (s_eCurrentMapSource == CSM_VOSSARTBASEMAP) {
        U_VIEW_bUnRegisterLayer(SKYVIEW_VIEW_PRIORITY);
        vUnregisterSplit(CHART_PLUS_SKYVIEW_VIEW_PRIORITY);
        U_VIEW_bUnRegisterLayer(INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER);
        vUnregisterSplit(CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY);
        return;
    }
    vRegisterFull(T_CHART_3D_vDrawPremium, SKYVIEW_VIEW_PRIORITY, FCC("SVHI"), TRUE);
    if (bLakeChartSource()) {
        vUnregisterSplit(CHART_PLUS_SKYVIEW_VIEW_PRIORITY);
        vUnregisterSplit(CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY);
        U_VIEW_bUnRegisterLayer(INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER);
    } else {
        vRegisterSplit(T_CHART_3D_vDrawPremium, T_CHART_vDrawChartView, CHART_PLUS_SKYVIEW_VIEW_PRIORITY,
                       FCC("SVCB"), TRUE, FCC("SZCB"));
        // vViews registers this view too, with the same keys and default; a change here has to be
        // made there as well.
        vRegisterSplit(T_CHART_3D_vDrawPremium, T_CHART_vDrawChartView,
                       CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, FCC("SVI2"), FALSE, FCC("SZI2"));
        vRegisterInfo(INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER,
                      T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView,
                      CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, 0);
    }
}
