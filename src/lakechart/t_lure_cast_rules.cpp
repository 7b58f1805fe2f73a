// Rules that keep the fishing-spot criteria consistent when one of them changes, and the eleven
// preset searches of the "Advanced" tab.

#include <cmath>

#include "lakechart/t_lure_cast_internal.h"
#include "lakechart/vyd_interface.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_lurecast.h"

namespace {

// The value is narrowed to 16 bits on its way to the row, so callers must pass numbers that fit in
// an S16.
void reset(VYD_TEXT row, VYD_TEXT parent, S32 v) {
    T_LURE_CAST_vResetValue(row, parent, ADVANCED, (S16)v);
}

void activate(VYD_TEXT row, VYD_TEXT parent, BOOLEAN on) {
    T_LURE_CAST_vSetActive(row, parent, on);
}

// A region switched on clears the whole-lake row, and that row comes back once all three region
// keys read 0. With two regions on, switching one off changes nothing. The changed key is fetched
// again as well, so its new 0 must already be stored for the fallback to apply.
void regionRule(U32 value) {
    if (value == 1) {
        reset(Lurecast_Entire_Lake, Lurecast_Lake_Region, 0);
    } else if (VYD_u32Fetch("CS09") == 0 && VYD_u32Fetch("CS10") == 0 && VYD_u32Fetch("CS11") == 0) {
        reset(Lurecast_Entire_Lake, Lurecast_Lake_Region, 1);
    }
}

// Any value other than U_METRES counts as feet, and a repeated notice for the current unit
// rewrites nothing.
void unitRule(U32 value) {
    const UNIT_TYPE unit = value == U_METRES ? U_METRES : U_FEET;
    if (unit == s_eCurrentDepthUnit) return;
    // The old unit is saved before the global is overwritten, because it is the source unit of the
    // conversions below.
    const UNIT_TYPE old = s_eCurrentDepthUnit;
    s_eCurrentDepthUnit = unit;
    for (VYD_TEXT row : {Lurecast_Depth_Start, Lurecast_Depth_End, Lurecast_Depth}) {
        VYD_menu_item* p = T_LURE_CAST_pFindItem(row, Lurecast_Depth_Slope, ADVANCED);
        if (!p) continue;
        U32 stored = 0;
        H_DATABASE_bFetchU32(p->fcid, &stored);
        // Zero is the same depth in both units, and it is also what remains here if the fetch
        // writes nothing. Other depths are rounded to whole units: 15 feet is 4.57 metres and is
        // stored as 5.
        if (stored == 0) continue;
        reset(row, Lurecast_Depth_Slope, (S32)lround(dGenericConvert((double)stored, old, unit)));
    }
}

// Presets end on "Execute Search" with the flyout and popup closed.
void finishPreset() {
    L_MUTEX_LockWait(RES_VYD);
    // The flyout index is reached through the selected submenu item, so it must be cleared before
    // that pointer is dropped.
    if (s_pSelectedSubmenuItem) s_pSelectedSubmenuItem->s16CurrentFlyoutSubMenuIndex = 0;
    s_pFirstFlyoutSubmenu = s_pSelectedFlyoutSubmenuItem = nullptr;
    s_pFirstSubmenu = s_pSelectedSubmenuItem = nullptr;
    VYD_TAB& tab = s_VYDMenuTabs[s_s16CurrentTab];
    VYD_menu_item* target = s_pSelectedMenuItem;
    // The first PNG_ACTION item in the tab's list wins. Without one the current selection is kept,
    // which may be null, hence the test before target is used.
    for (VYD_menu_item* p = tab.pFirstItem; p; p = p->pNextMenu)
        if (p->eMenuType == PNG_ACTION) {
            target = p;
            break;
        }
    if (target) target->s16CurrentSubMenuIndex = 0;
    s_pSelectedMenuItem = target;
    tab.s16CurrentMenuIndex = 7;
    L_MUTEX_Unlock(RES_VYD);
}

// With spots false the two extra rows are not written and keep what they held. The limit row is
// enabled in both cases, as the CS33 to CS36 rule does when one of its keys is set.
void structure(bool spots) {
    for (VYD_TEXT row : {Lurecast_Points_Humps, Lurecast_Inside_Bends_Holes, Lurecast_Ledge_Drop_Offs})
        reset(row, Lurecast_Structure, 1);
    if (spots) {
        reset(Lurecast_Base_Of_Drop_Offs, Lurecast_Structure, 1);
        reset(Lurecast_Limit_To_Spot_On_Spots, Lurecast_Structure, 1);
    }
    activate(Lurecast_Limit_To_Spot_On_Spots, Lurecast_Structure, TRUE);
}

void shelves() {
    for (VYD_TEXT row : {Lurecast_Flat, Lurecast_Gradual, Lurecast_Moderate})
        reset(row, Lurecast_Depth_Slope, 1);
    reset(Lurecast_Proximity, Lurecast_Proximity, 1);
    reset(Lurecast_Distance, Lurecast_Proximity, 1);
    reset(Lurecast_Distance_From, Lurecast_Proximity, CS_LEDGES);
    // Proximity was just switched on, so its two dependent rows are enabled, matching the CS31
    // rule for a nonzero value.
    activate(Lurecast_Distance, Lurecast_Proximity, TRUE);
    activate(Lurecast_Distance_From, Lurecast_Proximity, TRUE);
}

// Unlike structure(true), this enables the limit row but leaves its value as it was.
void weedline() {
    for (VYD_TEXT row : {Lurecast_Points_Humps, Lurecast_Inside_Bends_Holes, Lurecast_Ledge_Drop_Offs,
                         Lurecast_Base_Of_Drop_Offs})
        reset(row, Lurecast_Structure, 1);
    activate(Lurecast_Limit_To_Spot_On_Spots, Lurecast_Structure, TRUE);
}

}  // namespace

// A null pValue counts as 0. changedRows stays true in the branches that enable or disable rows,
// so that T_LURE_CAST_vFindTopAndBottom runs after them; value-only rules and unknown keys skip
// it.
void T_LURE_CAST_vHandleNewData(FOURCHARID key, const U32* pValue) {
    const U32 v = pValue ? *pValue : 0;
    bool changedRows = true;
    if (key == FCC("CS09") || key == FCC("CS10") || key == FCC("CS11")) {
        regionRule(v);
        changedRows = false;
    } else if (key == FCC("CS13")) {
        // The start may not pass the end, so the end is pulled along: with an end of 15, a start
        // of 20 makes both 20. Should that write return as a CS14 change, 20 is not below 20 and
        // nothing more is written.
        if (VYD_u32Fetch("CS14") < v) reset(Lurecast_Depth_End, Lurecast_Depth_Slope, (S32)v);
        changedRows = false;
    } else if (key == FCC("CS14")) {
        if (v < VYD_u32Fetch("CS13")) reset(Lurecast_Depth_Start, Lurecast_Depth_Slope, (S32)v);
        changedRows = false;
    } else if (key == FCC("CS28")) {
        activate(Lurecast_Season, Lurecast_Sun_And_Direction, v != 0);
        activate(Lurecast_Time_Of_Day, Lurecast_Sun_And_Direction, v != 0);
    } else if (key == FCC("CS31")) {
        activate(Lurecast_Distance, Lurecast_Proximity, v != 0);
        activate(Lurecast_Distance_From, Lurecast_Proximity, v != 0);
    } else if (key == FCC("CS33") || key == FCC("CS34") || key == FCC("CS35") || key == FCC("CS36")) {
        // All four keys are read, since clearing one must not disable the limit row while another
        // is still set.
        const bool any =
            VYD_u32Fetch("CS33") || VYD_u32Fetch("CS34") || VYD_u32Fetch("CS35") || VYD_u32Fetch("CS36");
        activate(Lurecast_Limit_To_Spot_On_Spots, Lurecast_Structure, any);
    } else if (key == FCC("CS39")) {
        // 1 and 2 use the single depth, 3 uses start and end, and 0 disables all three rows.
        // Larger values leave the rows as they are.
        if (v <= 3) {
            activate(Lurecast_Depth, Lurecast_Depth_Slope, v == 1 || v == 2);
            activate(Lurecast_Depth_Start, Lurecast_Depth_Slope, v == 3);
            activate(Lurecast_Depth_End, Lurecast_Depth_Slope, v == 3);
        }
    } else if (key == FCC("SUDP")) {
        unitRule(v);
        changedRows = false;
    } else {
        changedRows = false;
    }
    if (changedRows) T_LURE_CAST_vFindTopAndBottom();
}

// Both arguments are in feet, whatever the current unit. s32Upper is the larger number and becomes
// the end of the range; s32Lower becomes the start.
void T_LURE_CAST_vSetDepth(S32 s32Upper, S32 s32Lower) {
    const S32 deepest = Vyd_GetMaxDepth(U_FEET);
    // The cap is applied in feet, before any conversion. At a maximum of 40 feet, 45 and 31 become
    // 40 and 31; at 20 feet both become 20.
    if (s32Upper > deepest) s32Upper = deepest;
    if (s32Lower > deepest) s32Lower = deepest;
    if (s_eCurrentDepthUnit == U_METRES) {
        s32Upper = (S32)lround(dGenericConvert(s32Upper, U_FEET, U_METRES));
        s32Lower = (S32)lround(dGenericConvert(s32Lower, U_FEET, U_METRES));
    }
    reset(Lurecast_Depth_Start, Lurecast_Depth_Slope, s32Lower);
    reset(Lurecast_Depth_End, Lurecast_Depth_Slope, s32Upper);
    reset(Lurecast_Depth_Range, Lurecast_Depth_Slope, CS_DEPTH_LGB_BETWEEN);
    activate(Lurecast_Depth, Lurecast_Depth_Slope, FALSE);
    activate(Lurecast_Depth_Start, Lurecast_Depth_Slope, TRUE);
    activate(Lurecast_Depth_End, Lurecast_Depth_Slope, TRUE);
}

// The presets share one order: depth range, criteria rows, then finishPreset. Criteria that a
// preset does not write keep their earlier values.
void T_LURE_CAST_vLoadShallowStructure(void) {
    T_LURE_CAST_vSetDepth(15, 0);
    structure(false);
    finishPreset();
}

void T_LURE_CAST_vLoadShallowSpots(void) {
    T_LURE_CAST_vSetDepth(15, 0);
    structure(true);
    finishPreset();
}

void T_LURE_CAST_vLoadShallowShelves(void) {
    T_LURE_CAST_vSetDepth(15, 4);
    shelves();
    finishPreset();
}

void T_LURE_CAST_vLoadMidDepthStructure(void) {
    // In metres this band becomes 5 to 9, so it shares the edge at 5 with the shallow band, which
    // rounds to 0 to 5.
    T_LURE_CAST_vSetDepth(30, 16);
    structure(false);
    finishPreset();
}

void T_LURE_CAST_vLoadMidDepthSpots(void) {
    T_LURE_CAST_vSetDepth(30, 16);
    structure(true);
    finishPreset();
}

void T_LURE_CAST_vLoadDeepStructure(void) {
    T_LURE_CAST_vSetDepth(45, 31);
    structure(false);
    finishPreset();
}

void T_LURE_CAST_vLoadDeepSpots(void) {
    T_LURE_CAST_vSetDepth(45, 31);
    structure(true);
    finishPreset();
}

void T_LURE_CAST_vLoadDeepShelves(void) {
    T_LURE_CAST_vSetDepth(25, 16);
    shelves();
    finishPreset();
}

void T_LURE_CAST_vLoadOtherDrops(void) {
    T_LURE_CAST_vSetDepth(40, 5);
    for (VYD_TEXT row : {Lurecast_Sharp_Slope, Lurecast_Very_Sharp_Slope})
        reset(row, Lurecast_Depth_Slope, 1);
    finishPreset();
}

void T_LURE_CAST_vLoadOtherWeedline(void) {
    T_LURE_CAST_vSetDepth(15, 9);
    weedline();
    finishPreset();
}

void T_LURE_CAST_vLoadOtherThermocline(void) {
    T_LURE_CAST_vSetDepth(28, 22);
    weedline();
    finishPreset();
}
