// Settings notices of the navigation task: its copies of settings, the live-map redraw notice,
// the menus that depend on other settings, views, cards and system state.
#include "nav/t_nav_newdata.h"

#include <stdio.h>
#include <string.h>

#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "chartengine/capi/jub_quillet_interface.h"
#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_layers.h"
#include "chartsource/u_chart_generic_tresset.h"
#include "charttask/t_chart_queries.h"
#include "lakechart/t_lure_cast.h"
#include "lakechart/u_vyd.h"
#include "livemap/u_mapgenerator.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "menu/u_menu.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_defaults.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_livemenus.h"
#include "navscreens/t_nav_edit.h"
#include "navstore/t_nav_nvram.h"
#include "platform/h_keyboard.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "texts/u_text.h"
#include "texts/u_text_nav.h"
#include "view/u_keyboard.h"

// Raised by vNotifyLiveMap together with the map generator's own flag; nothing here lowers it.
std::atomic<BOOLEAN> s_bZQLSettingUpdated{FALSE};
// Contour intervals are kept in metres whatever depth unit is in use. The start value 0.25 is the
// metric choice 0.
float s_fZQLContourIntervalValue = 0.25f;
float s_fZQLContourIntervalValueRight = 0.25f;
float s_fLakeContourIntervalValue = 1.0f;

// Each row pairs a view with the side of the split its chart is on, so the chart-plus-chart views
// have two rows. vAerialOverlay walks the whole table; a new chart view needs a row and a higher
// NAV_CHART_VIEW_COUNT, since a count without a row leaves a zeroed entry.
const VIEW_AND_SPLIT s_aChartViews[NAV_CHART_VIEW_COUNT] = {
    {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_INSTRUMENT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
};

namespace {

// The state before the current notice, by which vSystemState tells entering or leaving playback
// from a repeated notice.
SYSTEM_STATE eLastState = STATE_NORMAL_RUN;
// Keeps T_NAV_vCheckKeyRegistration from registering the keys twice or releasing keys it does not
// hold.
BOOLEAN s_bKeysRegistered = FALSE;
// One-shot: the next view change clears it and leaves the cursor active.
BOOLEAN s_bOpenPilotBook = FALSE;
// Latched at the first sky view, so the water level offset is announced at most once per run.
BOOLEAN bWaterOfsetCheck = FALSE;
BOOLEAN s_bHeadingLine = FALSE;
BOOLEAN s_bDepthHighLightOn = FALSE;

FOURCHARID fcc(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}
// Builds the key of one preset: "SDW" and '2' give "SDW2". The digit is a character, not a number.
FOURCHARID fccDigit(const char* k3, char digit) {
    return MAKE_FOURCHARID(k3[0], k3[1], k3[2], digit);
}
// The first character of a key sits in the lowest byte and the fourth in the highest. For "SDX1",
// cName 0 to 2 give 'S', 'D' and 'X', and cDigit gives '1'.
char cDigit(FOURCHARID id) {
    return (char)((id >> 24) & 0xFF);
}
char cName(FOURCHARID id, int i) {
    return (char)((id >> (8 * i)) & 0xFF);
}

// The current chart preset digit ("SCCS"); an unknown preset counts as the first.
char cPreset() {
    U32 p = 0;
    if (!H_DATABASE_bFetchU32(FCC("SCCS"), &p) || p > 2) {
        if (p > 2)
            log_me("[%d]%s: chart preset %u out of range, preset 0 used", __LINE__, __func__, (unsigned)p);
        p = 0;
    }
    // A character from '0' to '2', ready for fccDigit.
    return (char)('0' + p);
}

void vNotifyLiveMap() {
    s_bZQLSettingUpdated = TRUE;
    U_MAPGENERATOR_bSetZqlUpdated();
}

// Live-map range sliders of the depth unit in use.
const MENU_LIMITS kDepthLimits[] = {
    {U_METRES, 0, 5400, 0.25f},
    {U_FEET, 0, 18000, 1},
    {U_FATHOMS, 0, 2945, 0.25f},
    {U_NONE, 0, 5400, 0.25f},
};
// The U_NONE row repeats the metric one in all three tables, so a change to the metric figures
// belongs in both rows.
const MENU_STEP_LEVELS kDepthSteps[] = {
    {U_METRES, 30, 300, 3000},
    {U_FEET, 100, 1000, 10000},
    {U_FATHOMS, 16, 165, 1665},
    {U_NONE, 30, 300, 3000},
};
const MENU_STEP_MULTIPLIER kDepthMultipliers[] = {
    {U_METRES, 1, 2, 120, 1200},
    {U_FEET, 1, 5, 100, 1000},
    {U_FATHOMS, 1, 2, 60, 640},
    {U_NONE, 1, 2, 120, 1200},
};

// Called when a minimum has changed: maxKey names its partner, the upper bound, which is adjusted
// to the new minimum.
void vLimitMax(FOURCHARID maxKey, float fNewMin) {
    T_NAV_vAdjustMaxRange(maxKey, kDepthLimits, kDepthSteps, kDepthMultipliers, fNewMin);
}
// The counterpart for a changed maximum; minKey names the lower bound.
void vLimitMin(FOURCHARID minKey, float fNewMax) {
    T_NAV_vAdjustMinRange(minKey, kDepthLimits, kDepthSteps, kDepthMultipliers, fNewMax);
}

// Contour interval of a choice index, in metres: the interval its text names.
bool bContourInterval(U32 u32Index, float* pfMetres) {
    // Each table holds the figures in its own unit and has to match the seven menu texts of that
    // unit. Choice 3 is 5 feet, stored as 1.524 metres, but 1.5 metres with a metric unit.
    static const float kFeet[7] = {1, 2, 3, 5, 10, 50, 100};
    static const float kMetres[7] = {0.25f, 0.5f, 1, 1.5f, 3, 15, 30};
    static const float kFathoms[7] = {0.15f, 0.3f, 0.5f, 0.8f, 1.5f, 8, 17};
    // *pfMetres stays untouched here, so the caller can put a default in its place.
    if (u32Index > 6) return false;
    if (s_u32CurrentDepthUnit == U_FEET)
        *pfMetres = (float)dConvertToInternal(kFeet[u32Index], D_DEPTH, U_FEET);
    else if (s_u32CurrentDepthUnit == U_FATHOMS)
        *pfMetres = (float)dConvertToInternal(kFathoms[u32Index], D_DEPTH, U_FATHOMS);
    else
        *pfMetres = kMetres[u32Index];
    return true;
}

void vSetInterval(const char* pcKey, U32 u32Index, U32 u32Default, float* pfValue) {
    if (!bContourInterval(u32Index, pfValue)) {
        log_me("[%d]%s: %s index %u out of range, %u used", __LINE__, "T_NAV_vHandleNewData", pcKey,
               (unsigned)u32Index, (unsigned)u32Default);
        // The result is not checked, so u32Default itself has to lie between 0 and 6.
        bContourInterval(u32Default, pfValue);
    }
}

float fValue(const MESSAGE_NEW_DATA* m) {
    return m->dbValue.fVal;
}

// Family A: live-map values the generator redraws for.
void vLiveMapRedraw(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID id = m->FourCharId;
    // These five keys are chart values that the live map also depends on: they cause a redraw but
    // are not copied into the live settings. "SACL" is stored as 0 or 1 whatever nonzero value
    // comes in.
    if (id != FCC("SCHR") && id != FCC("SCHZ") && id != FCC("SM10") && id != FCC("SX10") && id != FCC("SWH0"))
        T_NAV_bStoreLiveSetting(id, id == FCC("SACL") ? (m->dbValue.u32Val != 0) : m->dbValue.u32Val);
    vNotifyLiveMap();
    if (id == FCC("SACN")) {
        vLimitMax(FCC("SACX"), fValue(m));
    } else if (id == FCC("SACX")) {
        vLimitMin(FCC("SACN"), fValue(m));
    } else if (id == FCC("SACI")) {
        vSetInterval("SACI", m->dbValue.u32Val, 0, &s_fZQLContourIntervalValue);
    } else if (id == FCC("SACR")) {
        // The source menus need both the choice 2 and a slot of type 2, the same slot test that
        // brings up "Shoreline Reference". With "SACR" at 2 and slot types 0 and 2 they are
        // enabled.
        T_NAV_vSetupFlatruleSourceMenus(m->dbValue.u32Val == 2 &&
                                        (s_eSlotType[0] == 2 || s_eSlotType[1] == 2));
    } else if (id == FCC("SM10")) {
        // The first preset's pair is limited here because its notices come to this function; the
        // pairs of the other presets go through vChartOptions.
        vLimitMax(FCC("SX10"), fValue(m));
    } else if (id == FCC("SX10")) {
        vLimitMin(FCC("SM10"), fValue(m));
    } else if (id == FCC("SWH0")) {
        // While "SSDS" is on, "SRDS" follows this depth. This is the first preset's part of the
        // rule; "SWH1" and "SWH2" have theirs in vChartOptions, along with the way back from
        // "SRDS".
        BOOLEAN follow = FALSE;
        if (H_DATABASE_bFetchBoolean(FCC("SSDS"), &follow) && follow)
            H_DATABASE_bUpdateEverythingFloat(FCC("SRDS"), fValue(m), P_NORMAL, D_DEPTH, nullptr,
                                              DB_NO_TIMEOUT);
    }
    if (id != FCC("SACL"))
        log_me("[%d]%s: live map %08X = %u", __LINE__, __func__, (unsigned)id, (unsigned)m->dbValue.u32Val);
}

// Family B: live-map values of the right pane and the lake-chart contours, no redraw.
void vLiveMapStore(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID id = m->FourCharId;
    T_NAV_bStoreLiveSetting(id, m->dbValue.u32Val);
    if (id == FCC("SARI")) {
        vSetInterval("SARI", m->dbValue.u32Val, 0, &s_fZQLContourIntervalValueRight);
    } else if (id == FCC("SCCI")) {
        // The fallback for the lake chart is choice 3, not 0: with feet in use, an index of 9
        // gives 5 feet, or 1.524 metres.
        vSetInterval("SCCI", m->dbValue.u32Val, 3, &s_fLakeContourIntervalValue);
        log_me("[%d]%s: lake contour interval %f", __LINE__, __func__, (double)s_fLakeContourIntervalValue);
    }
}

// Family C: the live-map menu structure.
void vLiveMapMenus(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID id = m->FourCharId;
    const char a = cName(id, 2);
    // A preset's own switch is copied to the key the live map works with: "SDz" keys to "SACH",
    // "SDU" keys to "SARO". Storing and redrawing are left to the handling of those two keys.
    if (cName(id, 0) == 'S' && cName(id, 1) == 'D' && (a == 'z' || a == 'U')) {
        H_DATABASE_bUpdateEverythingBoolean(a == 'z' ? FCC("SACH") : FCC("SARO"), m->dbValue.u32Val != 0,
                                            P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        return;
    }
    if (id == FCC("SCCR")) {
        U32 preset = m->dbValue.u32Val;
        if (preset > 2) {
            log_me("[%d]%s: SCCR %u out of range, preset 0 used", __LINE__, __func__, (unsigned)preset);
            preset = 0;
        }
        // Stays FALSE if the preset's switch cannot be read, which turns "SACH" off. With preset 1
        // the value comes from "SDz1".
        BOOLEAN on = FALSE;
        H_DATABASE_bFetchBoolean(fccDigit("SDz", (char)('0' + preset)), &on);
        H_DATABASE_bUpdateEverythingBoolean(FCC("SACH"), on, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        return;
    }
    if (id == FCC("SUDP")) {
        // Stored before the menus are rebuilt, because the choice texts depend on the unit in use
        // and bContourInterval reads this copy too.
        s_u32CurrentDepthUnit = m->dbValue.u32Val;
        T_NAV_vZQLContourIntervalsMenu();
        BOOLEAN lines = FALSE;
        if (H_DATABASE_bFetchBoolean(fccDigit("SCL", cPreset()), &lines) && lines)
            T_NAV_vShowContourLinesMenus();
        return;
    }
    if (id == FCC("SABT") && m->dbValue.u32Val > 2) {
        log_me("[%d]%s: bottom type %u out of range, 1 used", __LINE__, __func__,
               (unsigned)m->dbValue.u32Val);
        // The live setting gets 1 in place of the bad value; the database entry is not rewritten
        // here.
        T_NAV_bStoreLiveSetting(id, 1);
    } else {
        T_NAV_bStoreLiveSetting(id, m->dbValue.u32Val);
    }
    if (id == FCC("SACH") && m->dbValue.u32Val != 1) {
        U32 mode = 0;
        H_DATABASE_bFetchU32(FCC("SACM"), &mode);
        // T_NAV_vRawOrMapData flips the mode, so it may run only if the mode is not already 1;
        // without the test, switching the live map off would leave mode 1 half the time. It runs
        // before T_NAV_vUpdateQuarvisLiveItems, which sets the raw/map item.
        if (mode != 1) T_NAV_vRawOrMapData();
        T_NAV_vUpdateQuarvisLiveItems();
    } else if (id == FCC("SACH")) {
        T_NAV_vUpdateQuarvisLiveItems();
    } else if (id == FCC("SABL") || id == FCC("SABT")) {
        T_NAV_vZQLBottomOptionsMenu();
    }
    // Reached by "SACH", "SARO", "SABL", "SABR" and "SABT"; the keys handled above return before
    // it.
    vNotifyLiveMap();
}

// The shallow-water and first-range switches take effect while depth highlighting is on. Only the
// system's own vector charts have a depth highlight switch ("Depth Highlights", which also shows or
// hides those switches); with any other chart the switches stand in the "Zvl Chart" tab whatever it
// says, and the live map counts highlighting as on, so their menus and the live map follow them
// always: else switching one off would leave its sliders behind.
bool bHighlightSwitchesApply() {
    return s_bDepthHighLightOn || T_NAV_u32GetMapSource() != 4;
}

// Family D: chart option menus of the current preset.
void vChartOptions(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID id = m->FourCharId;
    // c0 is the second character of the key, c1 the third and d the preset digit: "SH21" gives
    // 'H', '2' and '1'.
    const char c0 = cName(id, 1), c1 = cName(id, 2), d = cDigit(id);
    const float v = fValue(m);
    // Range pairs: a bound re-limits its partner of the same digits.
    if (c0 == 'D' && (c1 == 'X' || c1 == 'x')) return vLimitMax(fccDigit(c1 == 'X' ? "SDW" : "SDw", d), v);
    // Case matters, as 'X' pairs with 'W' and 'x' with 'w'. The X keys are the lower bounds: a new
    // "SDX2" limits "SDW2", and a new "SDw0" limits "SDx0".
    if (c0 == 'D' && (c1 == 'W' || c1 == 'w')) return vLimitMin(fccDigit(c1 == 'W' ? "SDX" : "SDx", d), v);
    // Any key routed here that starts with "SM" or "SX" is taken for a range bound: "SM21" limits
    // "SX21". A new key with such a start but another meaning needs its test above this line.
    if (c0 == 'M') return vLimitMax(MAKE_FOURCHARID('S', 'X', c1, d), v);
    if (c0 == 'X') return vLimitMin(MAKE_FOURCHARID('S', 'M', c1, d), v);
    // The third character is the band from 1 to 4 and the last one the preset, so "SH31" is band 3
    // of preset 1.
    if (c0 == 'H' && c1 >= '1' && c1 <= '4') {
        const U32 on = m->dbValue.u32Val;
        // The engine's band switches, applied at its next render.
        if (c1 == '1') {
            if (!bHighlightSwitchesApply()) return;
            vNotifyLiveMap();
            // The engine's first band answers to the vector charts' own switch alone.
            if (s_bDepthHighLightOn) vSetDepthHighlight1(on != 0);
        } else {
            void (*const set[3])(BOOLEAN) = {vSetDepthHighlight2, vSetDepthHighlight3, vSetDepthHighlight4};
            // Band 2 is entry 0 of the table: '3' picks vSetDepthHighlight3. Unlike band 1, these
            // bands are set whatever the depth highlight switch says, and the live map is not
            // told.
            set[c1 - '2'](on != 0);
        }
        T_NAV_vShowDepthHighlightMenus((U32)(c1 - '0'), on != 0);
        return;
    }
    if (id == FCC("SDH0")) {
        // Stored first, since bHighlightSwitchesApply decides by this copy whether later "SH1" and
        // "SHP" notices count.
        s_bDepthHighLightOn = m->dbValue.u32Val != 0;
        if (T_NAV_u32GetMapSource() == 4) T_NAV_vSetupDepthHighlightMenus(TRUE);
        vNotifyLiveMap();
        return;
    }
    if (c0 == 'H' && c1 == 'P') {
        if (!bHighlightSwitchesApply()) return;
        vNotifyLiveMap();
        T_NAV_vShowShallowHighlightMenus(m->dbValue.u32Val != 0);
        return;
    }
    // Receives "SWH1" and "SWH2"; "SWH0" goes to vLiveMapRedraw because the live map redraws for
    // it.
    if (c0 == 'W' && c1 == 'H') {
        BOOLEAN follow = FALSE;
        if (H_DATABASE_bFetchBoolean(FCC("SSDS"), &follow) && follow)
            H_DATABASE_bUpdateEverythingFloat(FCC("SRDS"), v, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
        return;
    }
    if (id == FCC("SRDS")) {
        BOOLEAN follow = FALSE;
        // The way back: the depth goes to the current preset, so with "SCCS" at 1 it is written to
        // "SWH1".
        if (H_DATABASE_bFetchBoolean(FCC("SSDS"), &follow) && follow)
            H_DATABASE_bUpdateEverythingFloat(fccDigit("SWH", cPreset()), v, P_NORMAL, D_DEPTH, nullptr,
                                              DB_NO_TIMEOUT);
        return;
    }
    if (c0 == 'D' && c1 == 'S') return T_NAV_vShowDepthPaletteMenus();
    if (c0 == 'C' && c1 == 'L') return T_NAV_vShowContourLinesMenus();
    if (id == FCC("SCSL")) {
        T_NAV_vRefreshSkyViewsViews();
        T_NAV_vUpdateChartMenu();
        return;
    }
    if (id == FCC("SCCS")) {
        U32 preset = m->dbValue.u32Val;
        if (preset > 2) {
            log_me("[%d]%s: SCCS %u out of range, preset 0 used", __LINE__, __func__, (unsigned)preset);
            preset = 0;
        }
        // The style menus belong to map source 4 alone, but "SARO" is reloaded below for every
        // source.
        if (T_NAV_u32GetMapSource() == 4) T_NAV_vSetupChartStyleDependentMenus(preset, TRUE);
        BOOLEAN right = FALSE;
        H_DATABASE_bFetchBoolean(fccDigit("SDU", (char)('0' + preset)), &right);
        H_DATABASE_bUpdateEverythingBoolean(FCC("SARO"), right, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        return;
    }
    // What no test above has claimed, such as the "SDt", "SDY" and "SY" keys, goes on by key and
    // value.
    T_NAV_vChartOptionMenu(id, m->dbValue.u32Val);
}

// Both "SSEN" and a nonzero "SSTS" are needed, and their notices may come in either order, so both
// are read afresh each time. The function enables displays but does not take them away.
void vSonarDisplays() {
    BOOLEAN on = FALSE;
    U32 transducer = 0;
    if (H_DATABASE_bFetchBoolean(FCC("SSEN"), &on) && on && H_DATABASE_bFetchU32(FCC("SSTS"), &transducer) &&
        transducer != 0)
        T_NAV_vEnableSonarDisplays(TRUE, transducer);
}

void vSystemState(const MESSAGE_NEW_DATA* m) {
    s_eCurrentState = (SYSTEM_STATE)m->dbValue.u32Val;
    if (s_eCurrentState == STATE_SIMULATION || s_eCurrentState == STATE_POINT_OF_SALE)
        T_NAV_vInitSimulation();
    if (s_eCurrentState == STATE_PLAYBACK) {
        T_NAV_vStopNavigating(TRUE, nullptr);
        H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), 2, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        // The track is cleared on entering playback, not on a repeated playback notice. On
        // leaving, the branch below scans the current track again to fill the cleared copy.
        if (eLastState != STATE_PLAYBACK) {
            L_MUTEX_LockWait(RES_NAV_DATA);
            U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
            L_MUTEX_Unlock(RES_NAV_DATA);
        }
    } else if (eLastState == STATE_PLAYBACK) {
        L_MUTEX_LockWait(RES_NAV_DATA);
        T_NAV_NVRAM_vScanCurrentTrack(&s_CurrentTrack);
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    // Updated after the comparisons above, which would otherwise see no change of state.
    eLastState = s_eCurrentState;
    vSonarDisplays();
}

void vViewChanged(bool bResetChart) {
    T_NAV_vCheckKeyRegistration();
    // Opening the pilot book changes the view too; the flag spares the cursor for that one change.
    if (s_bOpenPilotBook)
        s_bOpenPilotBook = FALSE;
    else
        T_NAV_vMakeCursorInactive();
    // "CVAS" notices end here; a new view in "CVEW" goes on to put the chart's view-dependent
    // values back to their start values.
    if (!bResetChart) return;
    for (const char* k : {"KZMC", "KZLC", "KTMC", "KTLC"}) H_DATABASE_bUpdateValueS32(fcc(k), 0, P_NORMAL);
    for (const char* k : {"KSMC", "KSLC"}) H_DATABASE_bUpdateValueFloat(fcc(k), 0.0f, P_NORMAL);
    T_NAV_vForceZqlRedraw();
    for (const char* k : {"OMLC", "OLLC"}) H_DATABASE_bUpdateValueFloat(fcc(k), -380.0f, P_NORMAL);
    for (const char* k : {"OLPC", "OMPC", "OMCC", "OLCC"})
        H_DATABASE_bUpdateValueFloat(fcc(k), 0.0f, P_NORMAL);
    T_NAV_bWaterOffsetWarningCheck();
}

// Run for a change of either "IPEN" or "SPCO". It reads both from the database, so the slider
// appears once both conditions hold, whichever came last, and goes from all chart views as soon as
// one fails.
void vAerialOverlay() {
    U32 choice = 0;
    BOOLEAN on = FALSE;
    H_DATABASE_bFetchU32(FCC("SPCO"), &choice);
    H_DATABASE_bFetchBoolean(FCC("IPEN"), &on);
    // Static, so the address handed to the menu registration stays valid after the function
    // returns.
    static const MENU_LIMITS kPercent = {U_NONE, 0, 100, 10};
    for (const VIEW_AND_SPLIT& v : s_aChartViews) {
        if (choice != 0 && on)
            U_MENU_bRegisterHotSliderMenu(Overlay_Transparency, nullptr, MENU_PREMIUM_OVERLAY_TRANSPARENCY,
                                          FCC("SPOT"), &kPercent, nullptr, nullptr, nullptr, M_BASIC, v.eView,
                                          v.eSplit);
        else
            U_MENU_bUnregisterHotMenuItem(Overlay_Transparency, v.eView, v.eSplit);
    }
}

// A failed fetch or an entry marked invalid counts as no card.
bool bPresent(FOURCHARID key) {
    BOOLEAN on = FALSE, valid = FALSE;
    return H_DATABASE_bFetchBoolean(key, &on, &valid) && valid && on;
}

// "CSLR": the chart task has published the slot types; the layer list is rebuilt from the cards.
void vReviewCardLayers(U32 u32Value) {
    // An open layer list is taken down before T_CHART_SELECT_vCleanUp, so the screen does not keep
    // showing a list that is being rebuilt.
    if (T_CHART_SELECT_bIsLayerListUp()) {
        U_KEYBOARD_bUnregisterKeys(M_CHART_SELECT, 131070);
        U_VIEW_bUnRegisterLayer(NAV_CHART_SELECT_LAYER);
        U_MENU_vClearMenus();
    }
    T_CHART_SELECT_vCleanUp();
    // -1 stands for a slot type that is not known and lets the scan below look at the card.
    S32 type[2] = {-1, -1};
    H_DATABASE_bFetchS32(FCC("CSL0"), &type[0]);
    H_DATABASE_bFetchS32(FCC("CSL1"), &type[1]);
    if (u32Value == 1) {
        const bool card[2] = {bPresent(FCC("CSD0")), bPresent(FCC("CSD1"))};
        U32 scan[2];
        // A slot is scanned if a card is in and its type is unknown or already TRESSET. With types
        // -1 and 2 and both cards in, the scan flags are 1 and 0.
        for (int i = 0; i < 2; i++) scan[i] = card[i] && (type[i] == -1 || type[i] == TRESSET) ? 1 : 0;
        BOOLEAN cs[2], ss[2];
        U_CHART_GENERIC_vSetupTresset(scan[0], scan[1], &cs[0], &cs[1], &ss[0], &ss[1]);
        for (int i = 0; i < 2; i++)
            if (cs[i]) {
                // The local copy changes along with the key, since the loop that adds cards and
                // the last test of this function use the local one.
                type[i] = TRESSET;
                H_DATABASE_bUpdateValueS32(i ? FCC("CSL1") : FCC("CSL0"), TRESSET, P_NORMAL);
            }
        if (ss[0] || ss[1]) {
            T_NAV_vLoadVydLakelist(ss[0] ? 1 : 0, ss[1] ? 1 : 0);
            s_bLurecastAvailable = TRUE;
        }
        // TRESSET slots are left out here; U_CHART_GENERIC_vSetupTresset has already dealt with
        // them.
        for (U32 i = 0; i < 2; i++)
            if (type[i] > 0 && type[i] != TRESSET) U_CHART_GENERIC_vAddCard((LK_MAP_CARD_TYPE)type[i], i);
    }
    H_DATABASE_bUpdateValueBoolean(FCC("CSLR"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CLMR"), TRUE, P_NORMAL);
    log_me("[%d]%s: CSLR to 0, CLMR to 1", __LINE__, "T_NAV_vHandleNewData");
    // Done after the cards have been added, because the grouping is looked up from the index of a
    // layer in the rebuilt list.
    if (type[0] > 0 || type[1] > 0) {
        U32 base = 0;
        H_DATABASE_bFetchU32(FCC("CLMB"), &base);
        H_DATABASE_bUpdateValueU32(FCC("CLGB"), U_CHART_GENERIC_u32GetGroupingFromIndex(base), P_NORMAL);
    }
}

// "CSD0", "CSD1": a card put in or taken out. The menus close, since what they offer may have
// come with the card; the quick set-up stays, as long as it is still to be answered ("SQCD" 0: it
// may be on its way to the screen, where the task's copy of the open menu does not show it yet).
// The fishing-spot lake lists follow the cards that hold lake sets.
void vCardPresence(FOURCHARID id, bool bIn) {
    // Both slots start as empty, so an "out" notice at start-up changes nothing, and a repeated
    // notice does not close the menus again.
    static bool s_abIn[2];
    const int slot = id == FCC("CSD1") ? 1 : 0;
    if (s_abIn[slot] == bIn) return;
    s_abIn[slot] = bIn;
    // The start values are the ones that close the menus, so an unreadable key does not keep a
    // menu open.
    U32 quickSetUpDone = 1, menu = 0;
    H_DATABASE_bFetchU32(FCC("SQCD"), &quickSetUpDone);
    H_DATABASE_bFetchU32(FCC("CMNU"), &menu);
    if (quickSetUpDone != 0 && menu != QUICK_SETUP_MENU) T_MENU_vRemoveMenus();
    log_me("[%d]%s: card %s %s", __LINE__, "T_NAV_vHandleNewData", bIn ? "inserted on" : "out on",
           slot ? "right" : "left");
    if (U_WSTRING_bIsUnicodeLanguage()) return;
    // Both slots are looked at for either notice, so pulling one lake card keeps the lakes of the
    // other: with only the second slot left, the list is loaded from MMC1.
    const bool lakes[2] = {s_abIn[0] && U_VYD_bIsLurecastCard(0) != FALSE,
                           s_abIn[1] && U_VYD_bIsLurecastCard(1) != FALSE};
    if (lakes[0] || lakes[1]) {
        s_bLurecastAvailable = TRUE;
        U_VYD_bLoadLakeList(lakes[0] && lakes[1] ? VYD_CARD_LOCATION::BOTH
                            : lakes[0]           ? VYD_CARD_LOCATION::MMC0
                                                 : VYD_CARD_LOCATION::MMC1);
        return;
    }
    // The lakes the fishing-spot panel shows went with the card.
    if (T_LURE_CAST_bMenuIsUp()) {
        U_KEYBOARD_bUnregisterKeys(M_LURE_CAST, 131070);
        U_VIEW_bUnRegisterLayer(NAV_LURE_CAST_LAYER);
        T_LURE_CAST_vResetLurecastMenuStatus(FALSE);
    }
    s_bLurecastAvailable = FALSE;
}

// Family E: system, views, cards and navigation.
void vSystem(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID id = m->FourCharId;
    switch (id) {
        case FCC("CCST"):
            return vSystemState(m);
        case FCC("CMNU"):
            s_eCurrentMenu = m->dbValue.u32Val;
            // With a menu open the cursor key works in four directions; 0 means no menu.
            H_KEYBOARD_vSetCursorKeyMode(s_eCurrentMenu ? CURSOR_4 : NOT_CURSOR_KEY);
            return;
        case FCC("CVEW"):
            return vViewChanged(true);
        case FCC("CVAS"):
            return vViewChanged(false);
        case FCC("SLNG"):
            if (s_u32CurrentLanguage != m->dbValue.u32Val) s_u32CurrentLanguage = m->dbValue.u32Val;
            return;
        case FCC("SICE"):
            // Set before T_NAV_vSetDefaultSettings runs, so the defaults are set with the new mode
            // in place. The semaphore is signalled last, when the icon key has been written too.
            s_bInIceMode = m->dbValue.u32Val != 0;
            T_NAV_vSetDefaultSettings(TRUE);
            H_DATABASE_bUpdateValueU32(FCC("SWDI"), s_bInIceMode ? T_NAV_u32FirstIceIcon() : 0, P_NORMAL);
            L_SEMA_Signal(SEMA_NVRAM_UPDATE);
            log_me("[%d]%s: ice mode change done", __LINE__, "T_NAV_vHandleNewData");
            return;
        case FCC("SNHL"):
            s_bHeadingLine = m->dbValue.u32Val != 0;
            return;
        case FCC("CNDA"): {
            // Both coordinates are checked before either is written, so a missing fix leaves the
            // old "IDLT" and "IDLN" as a pair.
            BOOLEAN valid = FALSE;
            S32 lat = 0, lon = 0;
            if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &valid) || !valid ||
                !H_DATABASE_bFetchS32(FCC("ILON"), &lon, &valid) || !valid) {
                T_NAV_vSetNavUIError(GPS_Fix_Required);
                return;
            }
            H_DATABASE_bUpdateValueS32(FCC("IDLT"), lat, P_NORMAL);
            H_DATABASE_bUpdateValueS32(FCC("IDLN"), lon, P_NORMAL);
            return;
        }
        case FCC("SSEN"):
        case FCC("SSTS"):
            return vSonarDisplays();
        case FCC("IPEN"):
            vAerialOverlay();
            T_NAV_vRegisterPremiumMenus(m->dbValue.u32Val != 0);
            return;
        case FCC("SPCO"):
            return vAerialOverlay();
        case FCC("IPPB"):
            return T_NAV_vRegisterHTMLView(m->dbValue.u32Val != 0);
        case FCC("CLWC"):
            T_NAV_vRegister_Last_Waypoint_Menu();
            T_NAV_GROUP_vHandleNewData(m);
            return;
        case FCC("CLRT"):
            return T_NAV_vRegister_Last_Saved_Route_Menu();
        case FCC("CCRT"):
            return T_NAV_vRegister_Current_Traveling_Route_Menu();
        case FCC("CSL0"):
        case FCC("CSL1"):
            // The last character is the slot number. The types are kept because "SACR" notices
            // need them later, and they are set before the shoreline menu is decided from both
            // slots.
            s_eSlotType[cDigit(id) - '0'] = m->dbValue.u32Val;
            T_NAV_vSetupShorelineReference(s_eSlotType[0] == 2 || s_eSlotType[1] == 2);
            T_NAV_vUpdateChartMenu();
            return;
        case FCC("CSLR"):
            return vReviewCardLayers(m->dbValue.u32Val);
        case FCC("CSD0"):
        case FCC("CSD1"):
            vCardPresence(id, m->dbValue.u32Val != 0);
            return T_NAV_vUpdateZQLSaveLocations();
        default:
            return;
    }
}

using Reaction = void (*)(const MESSAGE_NEW_DATA*);

const std::unordered_map<FOURCHARID, Reaction>& reactions() {
    // Built at the first call and constant from then on; C++ guarantees that the initialisation of
    // a local static runs once even if several tasks arrive together. A key without an entry gets
    // no reaction, so a new setting has to be listed in one of the groups.
    static const std::unordered_map<FOURCHARID, Reaction> table = [] {
        std::unordered_map<FOURCHARID, Reaction> t;
        for (const char* k : {"SAC1", "SAC2", "SAC3", "SAC4", "SACD", "SACR", "SACG", "SACT", "SACN",
                              "SACX", "SACI", "SACL", "SABI", "SABA", "SABC", "SAHL", "SAVI", "SAVA",
                              "SAVC", "SAVL", "SCDC", "SCHR", "SCHZ", "SM10", "SX10", "SWH0"})
            t[fcc(k)] = vLiveMapRedraw;
        for (const char* k :
             {"SARA", "SARC", "SARD", "SARI", "SARH", "SARV", "SART", "SARE", "SARL", "SACB", "SACE", "SCCI"})
            t[fcc(k)] = vLiveMapStore;
        for (const char* k : {"SACH", "SARO", "SABL", "SABR", "SABT", "SCCR", "SDU0", "SDU1", "SDU2", "SDz0",
                              "SDz1", "SDz2", "SUDP"})
            t[fcc(k)] = vLiveMapMenus;
        // "SM10", "SX10" and "SWH0" are missing from this list on purpose of routing: a key has
        // one reaction, and a second entry would replace the one set above.
        for (const char* k :
             {"SDX0", "SDX1", "SDX2", "SDx0", "SDx1", "SDx2", "SDW0", "SDW1", "SDW2", "SDw0", "SDw1", "SDw2",
              "SM11", "SM12", "SM20", "SM21", "SM22", "SM30", "SM31", "SM32", "SM40", "SM41", "SM42", "SX11",
              "SX12", "SX20", "SX21", "SX22", "SX30", "SX31", "SX32", "SX40", "SX41", "SX42", "SH10", "SH11",
              "SH12", "SH20", "SH21", "SH22", "SH30", "SH31", "SH32", "SH40", "SH41", "SH42", "SDH0", "SHP0",
              "SHP1", "SHP2", "SWH1", "SWH2", "SRDS", "SDS0", "SDS1", "SDS2", "SCL0", "SCL1", "SCL2", "SDt0",
              "SDt1", "SDt2", "SDY0", "SDY1", "SDY2", "SYG0", "SYG1", "SYG2", "SYM0", "SYM1", "SYM2", "SYW0",
              "SYW1", "SYW2", "SYA0", "SYA1", "SYA2", "SCHD", "SCRZ", "SCSL", "SCCS", "SCB1"})
            t[fcc(k)] = vChartOptions;
        for (const char* k :
             {"CCST", "CMNU", "CVEW", "CVAS", "SLNG", "SICE", "SNHL", "CNDA", "SSEN", "SSTS", "IPEN",
              "SPCO", "IPPB", "CLWC", "CLRT", "CCRT", "CSD0", "CSD1", "CSL0", "CSL1", "CSLR"})
            t[fcc(k)] = vSystem;
        return t;
    }();
    return table;
}

}  // namespace

U32 T_NAV_u32ReactionCount(void) {
    // Counts distinct keys, as a key listed twice takes up one entry.
    return (U32)reactions().size();
}

void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    const auto it = reactions().find(pMsg->FourCharId);
    // Keys that are not in the table are ignored without a log entry.
    if (it != reactions().end()) it->second(pMsg);
}

void T_NAV_vCheckKeyRegistration(void) {
    S32 view = 0, split = 0;
    H_DATABASE_bFetchS32(FCC("CVEW"), &view);
    H_DATABASE_bFetchS32(FCC("CVAS"), &split);
    // The keys are held while one of the task's views is shown. Moving between two such views
    // changes nothing, because the flag is already set.
    if (T_NAV_bIsMyView(view, split)) {
        if (s_bKeysRegistered) return;
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_ZOOM_IN | KEYBIT_ZOOM_OUT, KEY_CHANGE, FALSE, FALSE,
                                 NOT_CURSOR_KEY, REGISTER_VIEW);
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_INFO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
        s_bKeysRegistered = TRUE;
    } else if (s_bKeysRegistered) {
        // The mask has to name every key bit registered above, or a key would stay with this task
        // in foreign views.
        U_KEYBOARD_bUnregisterKeys(M_NAV, KEYBIT_CURSOR | KEYBIT_ZOOM_IN | KEYBIT_ZOOM_OUT | KEYBIT_INFO);
        s_bKeysRegistered = FALSE;
    }
}

BOOLEAN T_NAV_bWaterOffsetWarningCheck(void) {
    if (bWaterOfsetCheck) return FALSE;
    S32 view = 0;
    H_DATABASE_bFetchS32(FCC("CVEW"), &view);
    if (!T_NAV_bIsMySkyViewView((LAYER_ID)view)) return FALSE;
    // Set once a sky view is seen, before the offset is read. Other views do not use up the check,
    // but a first sky view with an offset of 0 does.
    bWaterOfsetCheck = TRUE;
    float offset = 0;
    if (!H_DATABASE_bFetchFloat(FCC("SCLO"), &offset) || offset == 0.0f || !std::isfinite(offset))
        return FALSE;
    char text[256];
    T_NAV_vWaterLevelOffsetText(offset, text, sizeof text);
    T_MESSAGEBOX_vSetupBasicMessage(text, 10);
    if (!U_WSTRING_bIsUnicodeLanguage()) log_me("[%d]%s: %s", __LINE__, __func__, text);
    return TRUE;
}

void T_NAV_vWaterLevelOffsetText(float fOffsetMetres, char* pcOut, U32 u32Size) {
    // Four bytes hold one wide character and its two-byte terminator, the least the wide branch
    // can produce.
    if (!pcOut || u32Size < 4) return;
    // Feet and fathoms as chosen; anything else is the internal unit, metres.
    UNIT_TYPE unit = H_DATABASE_CurrentUnits(D_DEPTH);
    if (unit != U_FEET && unit != U_FATHOMS) unit = U_METRES;
    const double value = dConvertFromInternal(fOffsetMetres, D_DEPTH, unit);
    // The slider moves in quarters: a whole number shows as one, anything else with what it has,
    // so that a quarter of a metre does not read as no offset at all.
    char number[24];
    // Closer than 0.005 to a whole number, two decimals would add nothing: 2.998 shows as "3",
    // while 0.25 metres in feet is 0.8202 and shows as "0.82".
    if (std::fabs(value - std::round(value)) < 0.005) {
        snprintf(number, sizeof number, "%.0f", value);
    } else {
        snprintf(number, sizeof number, "%.2f", value);
        // Drops trailing zeros, turning "2.50" into "2.5".
        for (size_t n = strlen(number); n > 0 && number[n - 1] == '0'; n--) number[n - 1] = '\0';
    }
    const U32 lang = (U32)nCurrentLanguage();
    const bool wide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
    // The wide template takes its argument in narrow form: the unit's English abbreviation.
    char arg[40];
    snprintf(arg, sizeof arg, "%s%s", number, H_DATABASE_pcUnitsString(unit, wide ? 0 : lang));
    // A language number outside the table falls back to the first template.
    const char* t = Water_Level_Offset_Set[lang < NUMBER_OF_LANGUAGES ? lang : 0];
    if (wide) {
        const char* args[1] = {arg};
        char work[512] = {};
        U_WSTRING_vReplaceCrossHatchWithNString(t, work, args, 1, FALSE, TRUE);
        const U32 n = U_WSTRING_u32w_strlen(work, TRUE);
        // Lengths here are bytes. Text that does not fit is cut to an even count, so that no
        // character is split and the two zero bytes still fit: a size of 7 keeps 4 bytes and ends
        // with bytes 4 and 5.
        const U32 keep = n + 2 <= u32Size ? n : (u32Size - 2) & ~1u;
        memcpy(pcOut, work, keep);
        pcOut[keep] = pcOut[keep + 1] = '\0';
        return;
    }
    // The narrow text is the template up to its first '{' followed by the value; without a brace
    // the value goes to the end. snprintf cuts it to u32Size.
    const char* brace = strchr(t, '{');
    const size_t head = brace ? (size_t)(brace - t) : strlen(t);
    snprintf(pcOut, u32Size, "%.*s%s", (int)head, t, arg);
}

U32 T_NAV_u32GetMapSource(void) {
    U32 source = 0;
    H_DATABASE_bFetchU32(FCC("SCSL"), &source);
    // A nonzero choice in "SCSL" wins. With 0, or if the key cannot be read, the source is 4 while
    // a vector chart card is available and 0 otherwise.
    if (source != 0) return source;
    return T_CHART_bZVLVectorCardAvailable() ? 4 : 0;
}

void T_NAV_vSetOpenPilotBook(BOOLEAN bOpening) {
    // Has to be set before the notice of the view change arrives, as vViewChanged uses it up.
    s_bOpenPilotBook = bOpening;
}

BOOLEAN T_NAV_bHeadingLine(void) {
    return s_bHeadingLine;
}

void T_NAV_vSetDepthHighlightOn(BOOLEAN bOn) {
    // Sets the copy alone; the menus and the live map follow on a notice of "SDH0", not on this
    // call.
    s_bDepthHighLightOn = bOn;
}

BOOLEAN T_NAV_bDepthHighlightOn(void) {
    return s_bDepthHighLightOn;
}

void T_NAV_vForceZqlRedraw(void) {
    // The overlays' render sequence numbers come with the live-map overlay; the generator is told.
    vNotifyLiveMap();
}
