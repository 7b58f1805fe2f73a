// The fishing-spot search panel's menu trees: linked records per tab, each row tied to its settings
// key, the "Species" tab rebuilt from a lake's species table, and the window of popup rows.

#include <cstring>

#include "base/u_stristr.h"
#include "lakechart/t_lure_cast_internal.h"
#include "menu/t_messagebox.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_lurecast.h"

// Builds the rows of the panel's three tabs as heap-allocated lists, finds and resets them by
// title, and works out which rows of a popup are in view. A tab's rows hang from pFirstItem, their
// sub-items from pSubMenu and flyout rows from pFlyoutSubMenu, with siblings chained through
// pNextMenu. The builders make rows with newItem, which also writes a keyed row's start value to
// the settings database, and attach them through link, parents before children. On the "Species"
// tab the species picks the seasons, and species and season pick the times of day. For popups,
// T_LURE_CAST_vSetActiveMenuItems counts the rows first and T_LURE_CAST_vFindTopAndBottom then
// places the window from that count.
VYD_TAB s_VYDMenuTabs[VYD_NUM_TABS] = {
    {Lurecast_Options, 0, 0, nullptr}, {Lurecast_Species, 0, 0, nullptr}, {Lurecast_Advanced, 0, 0, nullptr}};
S16 s_s16CurrentTab = OPTIONS;
// These five point into the tabs' trees and own nothing. Freeing a tab does not reset them, so
// they must be set to live rows again before they are next read.
VYD_menu_item* s_pSelectedMenuItem;
VYD_menu_item* s_pFirstSubmenu;
VYD_menu_item* s_pSelectedSubmenuItem;
VYD_menu_item* s_pFirstFlyoutSubmenu;
VYD_menu_item* s_pSelectedFlyoutSubmenuItem;
S16 s_s16ActiveSubMenus;
// The first and last popup rows in view, counted from 1 among the active rows, both ends included;
// a window holds at most 7.
S16 s_s16TopMenuIndex, s_s16BottomMenuIndex;
BOOLEAN s_bPopupMenuUp;
BOOLEAN s_bScrollUp, s_bScrollDown;

// A selector stores the index of its choice, so the order of a choice table gives the stored
// numbers their meaning: 0 is "none", 3 is "between". Reordering entries changes what a saved
// value selects.
const VYD_TEXT s_RangeSelections[4] = {Lurecast_None, Lurecast_Less_Than, Lurecast_Greater_Than,
                                       Lurecast_Between};
// Entry 0 of these three tables is the "select" prompt, which is also the value the rows start
// with and are reset to.
const VYD_TEXT s_AvailableWeatherCondition[3] = {Lurecast_Select, Lurecast_Clear_Skies, Lurecast_Hazy_Skies};
const VYD_TEXT s_AvailableWindCondition[3] = {Lurecast_Select, Lurecast_Calm, Lurecast_Windy};
const VYD_TEXT s_AvailableWaterCondition[3] = {Lurecast_Select, Lurecast_Clear, Lurecast_Murky};

namespace {

const VYD_TEXT s_Exposure[3] = {Lurecast_None, Lurecast_Sunniest, Lurecast_Shadiest};
const VYD_TEXT s_ExposureSeason[3] = {Lurecast_Spring, Lurecast_Summer, Lurecast_Fall};
const VYD_TEXT s_ExposureTimeOfDay[3] = {Lurecast_Morning, Lurecast_Midday, Lurecast_Afternoon};
const VYD_TEXT s_DistanceValues[5] = {Lurecast_Distance_25, Lurecast_Distance_50, Lurecast_Distance_100,
                                      Lurecast_Distance_250, Lurecast_Distance_500};
// The row that uses this table passes its length separately, so a new entry also needs the count
// in the "Advanced" table raised; setChoices drops whatever lies beyond 15.
const VYD_TEXT s_DistanceFromValues[13] = {
    Lurecast_Shoreline,     Lurecast_Boat_Ramp,    Lurecast_Vegetation,
    Lurecast_Shallow_Areas, Lurecast_Deep_Areas,   Lurecast_Base_Of_Drop_Offs,
    Lurecast_Points,        Lurecast_Inside_Bends, Lurecast_Ledges,
    Lurecast_Inlets,        Lurecast_Bays_Coves,   Lurecast_Main_Lake,
    Lurecast_Drop_Offs};
const VYD_TEXT NotFound = Lurecast_Unknown;

// Holds RES_VYD for a scope, so that the unlock runs on every way out of it.
struct ResLock {
    ResLock() { L_MUTEX_LockWait(RES_VYD); }
    ~ResLock() { L_MUTEX_Unlock(RES_VYD); }
};

// Compares the English forms, so two different text arrays with the same English wording count as
// equal. A null text equals nothing, not even another null, which lets callers pass a missing
// title without a check of their own.
bool same(VYD_TEXT a, VYD_TEXT b) {
    return a && b && strcmp(a[0], b[0]) == 0;
}

// Building a row overwrites its stored setting with the start value, so rebuilding a tab also
// resets the criteria behind it. A key of 0 marks a row without a setting, such as an action, and
// writes nothing.
VYD_menu_item* newItem(VYD_TEXT title, VYD_Menu_Type type, FOURCHARID key, S16 first, BOOLEAN active) {
    auto* p = static_cast<VYD_menu_item*>(H_MEMORY_pvMalloc(sizeof(VYD_menu_item)));
    // The links, counts and choices must start at zero: the list walks stop at a null pointer, and
    // T_LURE_CAST_vAddMenu does not clear all of them at the lower levels.
    memset(p, 0, sizeof *p);
    p->pMenuTitle = title;
    p->eMenuType = type;
    p->fcid = key;
    p->s16CurrentSelection = first;
    p->bActive = active;
    if (key) {
        // Checkbox values are seeded through the boolean call, other types as U32.
        if (type == CHECKBOX)
            H_DATABASE_bUpdateValueBoolean(key, (BOOLEAN)first, P_NORMAL);
        else
            H_DATABASE_bUpdateValueU32(key, (U32)first, P_NORMAL);
    }
    return p;
}

// Copies pointers, not texts, so the table's texts must outlive the row. An n below the table's
// length takes the first entries: "Proximity" passes 3 with s_RangeSelections and so does not
// offer "between".
void setChoices(VYD_menu_item* p, const VYD_TEXT* table, int n) {
    if (n > VYD_MAX_CHOICES) n = VYD_MAX_CHOICES;
    for (int i = 0; i < n; i++) p->pChoices[i] = table[i];
    p->s16NumChoices = (S16)n;
}

// Takes ownership of p: the tree keeps it on success and it is freed when its parent cannot be
// found. The pointer must therefore not be used after this call unless the row is known to have
// been attached, and its fields are best filled in before.
void link(S16 tab, VYD_menu_item* p, VYD_TEXT parent = nullptr, VYD_TEXT sub = nullptr) {
    if (!T_LURE_CAST_vAddMenu(tab, p, parent, sub)) H_MEMORY_vFree(p);
}

// Walks siblings in a loop and recurses only into children, so the recursion is as deep as the
// tree, not as long as a list. The next pointer is read before the free because the record is gone
// afterwards.
void freeList(VYD_menu_item* p) {
    while (p) {
        VYD_menu_item* next = p->pNextMenu;
        freeList(p->pSubMenu);
        freeList(p->pFlyoutSubMenu);
        H_MEMORY_vFree(p);
        p = next;
    }
}

// The panel's name for a name of the species file: the first table entry equal to it, letter case
// aside; "UNKNOWN" when none is.
VYD_TEXT match(const char* name, const char* const* const* table, int n) {
    // The result is the table's own 27-language text rather than the name from the file, so the
    // row can be shown in the current language.
    for (int i = 0; i < n; i++)
        if (T_NAV_EDIT_s32StrcmpIgnoreCase(table[i][0], name) == 0) return table[i];
    return NotFound;
}

// A selector holds 15 choices: the first 15 names of a longer list.
int capChoices(int n, const char* what) {
    // A negative count from the data becomes an empty list.
    if (n < 0) return 0;
    if (n > VYD_MAX_CHOICES) {
        log_me("[%d]%s: %d %s, the first %d shown\n", __LINE__, __func__, n, what, VYD_MAX_CHOICES);
        return VYD_MAX_CHOICES;
    }
    return n;
}

// The species record for a stored index, or null when no data is loaded or the index is past the
// end. The count is limited to VYD_MAX_SPECIES, the size the code assumes for sFishInfo, whatever
// the data claims.
const SINGLE_FISH_INFO* fishAt(U32 s) {
    if (!s_pFishSearch || s_pFishSearch->s32MaxFishInfo <= 0) return nullptr;
    const U32 n = (U32)(s_pFishSearch->s32MaxFishInfo < VYD_MAX_SPECIES ? s_pFishSearch->s32MaxFishInfo
                                                                        : VYD_MAX_SPECIES);
    return s < n ? &s_pFishSearch->sFishInfo[s] : nullptr;
}

// Refills the season list of an existing row for species s. With no such species the row stays in
// the tab with 0 choices.
void seasonChoices(VYD_menu_item* p, U32 s) {
    // The row is reused when the species changes; without clearing, a shorter list would leave the
    // former species' seasons behind its end.
    memset(p->pChoices, 0, sizeof p->pChoices);
    const SINGLE_FISH_INFO* f = fishAt(s);
    const int n =
        f ? capChoices(f->s32FishSeason < VYD_MAX_SEASONS ? f->s32FishSeason : VYD_MAX_SEASONS, "seasons")
          : 0;
    for (int i = 0; i < n; i++)
        p->pChoices[i] = match(f->sFishSeason[i].cFishInfoSeasonName, Lurecast_Seasons, LURECAST_SEASONS);
    p->s16NumChoices = (S16)n;
}

// Needs both indexes, since times of day are kept per season of a species. An index past the end
// of either list gives a row with no choices.
void timeChoices(VYD_menu_item* p, U32 s, U32 season) {
    memset(p->pChoices, 0, sizeof p->pChoices);
    const SINGLE_FISH_INFO* f = fishAt(s);
    int n = 0;
    if (f && season < (U32)(f->s32FishSeason < VYD_MAX_SEASONS ? f->s32FishSeason : VYD_MAX_SEASONS)) {
        const FISH_INFO_SEASON& se = f->sFishSeason[season];
        n = capChoices(
            se.s32FishTimeofDay < VYD_MAX_TIMES_OF_DAY ? se.s32FishTimeofDay : VYD_MAX_TIMES_OF_DAY,
            "times of day");
        for (int i = 0; i < n; i++)
            p->pChoices[i] =
                match(se.sFishTimeofDay[i].cFishInfoTimeofDay, Lurecast_Times_Of_Day, LURECAST_TIMES_OF_DAY);
    }
    // A leading "none" is shown as the "select" prompt, like entry 0 of the weather, wind and
    // water tables. Only the label changes; the choice keeps index 0.
    if (n > 0 && same(p->pChoices[0], Lurecast_None)) p->pChoices[0] = Lurecast_Select;
    p->s16NumChoices = (S16)n;
}

}  // namespace

// Without a parent this looks at top-level rows only; with one it looks at that row's sub-items.
// Flyout rows are never returned. The first row with a matching title wins, so titles must be
// unique among siblings, though the same title may occur on different levels, as "Proximity" does.
VYD_menu_item* T_LURE_CAST_pFindItem(VYD_TEXT pString, VYD_TEXT pParent, S16 s16Tab) {
    if (s16Tab < 0 || s16Tab >= VYD_NUM_TABS) return nullptr;
    for (VYD_menu_item* p = s_VYDMenuTabs[s16Tab].pFirstItem; p; p = p->pNextMenu) {
        if (!pParent) {
            if (same(p->pMenuTitle, pString)) return p;
        } else if (same(p->pMenuTitle, pParent)) {
            for (VYD_menu_item* s = p->pSubMenu; s; s = s->pNextMenu)
                if (same(s->pMenuTitle, pString)) return s;
            // The first row titled pParent settles the search; a later row of the same title is
            // not tried.
            return nullptr;
        }
    }
    return nullptr;
}

// Works on the "Advanced" tab alone, and a title not found there is ignored. It changes only the
// flag, so the popup's row count has to be taken again afterwards.
void T_LURE_CAST_vSetActive(VYD_TEXT pString, VYD_TEXT pParent, BOOLEAN bActive) {
    if (VYD_menu_item* p = T_LURE_CAST_pFindItem(pString, pParent, ADVANCED)) p->bActive = bActive;
}

// Appends a row at the level the titles pick: none for top level, pString1 for a sub-item of that
// row, both for a flyout row of pString2 under pString1. FALSE means nothing was attached and the
// caller still owns the record.
BOOLEAN T_LURE_CAST_vAddMenu(S16 s16Tab, VYD_menu_item* pNewMenu, VYD_TEXT pString1, VYD_TEXT pString2) {
    if (s16Tab < 0 || s16Tab >= VYD_NUM_TABS || !pNewMenu) return FALSE;
    VYD_TAB& tab = s_VYDMenuTabs[s16Tab];
    pNewMenu->pNextMenu = nullptr;
    if (!pString1) {
        // A top-level row loses any children it carried, so sub-items can only be added after
        // their parent is in the tab.
        pNewMenu->pSubMenu = pNewMenu->pFlyoutSubMenu = nullptr;
        pNewMenu->s16NumSubMenuItems = 0;
        pNewMenu->pParentMenuTitle = nullptr;
        // Counts the new row as 1 and adds one per row already there: with three rows present the
        // loop ends at n = 4. Walking the address of the link, not the row, lets an empty list and
        // a full one take the same path.
        S16 n = 1;
        VYD_menu_item** at = &tab.pFirstItem;
        for (; *at; at = &(*at)->pNextMenu) n++;
        *at = pNewMenu;
        tab.s16NumMenuItems = n;
        return TRUE;
    }
    VYD_menu_item* parent = T_LURE_CAST_pFindItem(pString1, nullptr, s16Tab);
    if (!parent) return FALSE;
    if (!pString2) {
        pNewMenu->pFlyoutSubMenu = nullptr;
        pNewMenu->pParentMenuTitle = pString1;
        S16 n = 1;
        VYD_menu_item** at = &parent->pSubMenu;
        for (; *at; at = &(*at)->pNextMenu) n++;
        *at = pNewMenu;
        parent->s16NumSubMenuItems = n;
        return TRUE;
    }
    VYD_menu_item* sub = T_LURE_CAST_pFindItem(pString2, pString1, s16Tab);
    if (!sub) return FALSE;
    // A flyout row remembers only its direct parent, the sub-item, not the top-level row above it.
    pNewMenu->pParentMenuTitle = pString2;
    S16 n = 1;
    VYD_menu_item** at = &sub->pFlyoutSubMenu;
    for (; *at; at = &(*at)->pNextMenu) n++;
    *at = pNewMenu;
    sub->s16NumFlyoutSubMenuItems = n;
    return TRUE;
}

// Sets the record and its stored setting together so that the two agree; an unknown title changes
// neither. The value is not checked against the row's number of choices.
void T_LURE_CAST_vResetValue(VYD_TEXT pString, VYD_TEXT pParent, S16 s16Tab, S16 s16Value) {
    VYD_menu_item* p = T_LURE_CAST_pFindItem(pString, pParent, s16Tab);
    if (!p) return;
    p->s16CurrentSelection = s16Value;
    if (p->fcid) H_DATABASE_bUpdateValueU32(p->fcid, (U32)(S32)s16Value, P_NORMAL);
}

// The settings keep their values; only the records go. The tab is left empty and ready for a
// builder.
void T_LURE_CAST_vFreeTab(S16 s16Tab) {
    if (s16Tab < 0 || s16Tab >= VYD_NUM_TABS) return;
    freeList(s_VYDMenuTabs[s16Tab].pFirstItem);
    s_VYDMenuTabs[s16Tab].pFirstItem = nullptr;
    s_VYDMenuTabs[s16Tab].s16NumMenuItems = 0;
}

// Rows are appended to whatever the tab holds, so a rebuild without T_LURE_CAST_vFreeTab first
// would show them twice. The same holds for the other two builders.
void T_LURE_CAST_vBuildOptionsTab(void) {
    link(OPTIONS, newItem(Lurecast_Display_Results, CHECKBOX, FCC("CS07"), 1, TRUE));
    VYD_menu_item* p = newItem(Lurecast_Clear_Results, ACTION, 0, 0, TRUE);
    p->p2Function = T_LURE_CAST_vClearResults;
    link(OPTIONS, p);
    p = newItem(Lurecast_Select_Lake, ACTION, 0, 0, TRUE);
    p->p2Function = T_LURE_CAST_vSelectLake;
    link(OPTIONS, p);
    p = newItem(Lurecast_Clear_Criteria, ACTION, 0, 0, TRUE);
    p->p2Function = T_LURE_CAST_vClearCriteria;
    link(OPTIONS, p);
}

// Three flat tables are joined by title into a tree. The order of entries within a table is the
// order of rows on screen, and the keys need not follow it: CS40 stands before CS13.
void T_LURE_CAST_vBuildAdvancedTab(void) {
    struct Top {
        VYD_TEXT title;
        VYD_Menu_Type type;
    };
    struct Sub {
        VYD_TEXT parent, title;
        VYD_Menu_Type type;
        const char* key;
        // The value the setting starts with, and whether the row counts as shown at first. An
        // inactive row still has its setting seeded: the "spot on spots" limit starts as 1 while
        // hidden.
        S16 first;
        BOOLEAN active;
        const VYD_TEXT* choices;
        int n;
    };
    struct Fly {
        VYD_TEXT top, sub, title;
        void (*fn)(void);
    };
    static const Top tops[] = {{Lurecast_Preset_Searches, FLYOUT},   {Lurecast_Lake_Region, POPUP},
                               {Lurecast_Depth_Slope, POPUP},        {Lurecast_Sun_And_Direction, POPUP},
                               {Lurecast_Proximity, POPUP},          {Lurecast_Structure, POPUP},
                               {Lurecast_Execute_Search, PNG_ACTION}};
    // Rows that start inactive depend on a choice made in another row, as the depth sliders do on
    // the depth range. A change to a start value or flag here must be repeated in
    // T_LURE_CAST_vClearCriteria, which restores them by title.
    static const Sub subs[] = {
        {Lurecast_Preset_Searches, Lurecast_Shallow, FLYOUT_SUBMENU, nullptr, 0, TRUE, nullptr, 0},
        {Lurecast_Preset_Searches, Lurecast_Mid_Depth, FLYOUT_SUBMENU, nullptr, 0, TRUE, nullptr, 0},
        {Lurecast_Preset_Searches, Lurecast_Deep, FLYOUT_SUBMENU, nullptr, 0, TRUE, nullptr, 0},
        {Lurecast_Preset_Searches, Lurecast_Other, FLYOUT_SUBMENU, nullptr, 0, TRUE, nullptr, 0},
        {Lurecast_Lake_Region, Lurecast_Entire_Lake, CHECKBOX, "CS08", 1, TRUE, nullptr, 0},
        {Lurecast_Lake_Region, Lurecast_Inlets, CHECKBOX, "CS09", 0, TRUE, nullptr, 0},
        {Lurecast_Lake_Region, Lurecast_Main_Lake_Channel, CHECKBOX, "CS10", 0, TRUE, nullptr, 0},
        {Lurecast_Lake_Region, Lurecast_Coves_Bays_With_Inlets, CHECKBOX, "CS11", 0, TRUE, nullptr, 0},
        {Lurecast_Lake_Region, Lurecast_Coves_Bays_Side_Channel, CHECKBOX, "CS12", 0, TRUE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Depth_Range, SELECTOR, "CS39", 0, TRUE, s_RangeSelections, 4},
        {Lurecast_Depth_Slope, Lurecast_Depth, SLIDER, "CS40", 0, FALSE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Depth_Start, SLIDER, "CS13", 0, FALSE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Depth_End, SLIDER, "CS14", 0, FALSE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Flat, CHECKBOX, "CS15", 0, TRUE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Gradual, CHECKBOX, "CS16", 0, TRUE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Moderate, CHECKBOX, "CS17", 0, TRUE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Sharp_Slope, CHECKBOX, "CS18", 0, TRUE, nullptr, 0},
        {Lurecast_Depth_Slope, Lurecast_Very_Sharp_Slope, CHECKBOX, "CS19", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_Exposure, SELECTOR, "CS28", 0, TRUE, s_Exposure, 3},
        {Lurecast_Sun_And_Direction, Lurecast_Season, SELECTOR, "CS29", 0, FALSE, s_ExposureSeason, 3},
        {Lurecast_Sun_And_Direction, Lurecast_Time_Of_Day, SELECTOR, "CS30", 0, FALSE, s_ExposureTimeOfDay,
         3},
        {Lurecast_Sun_And_Direction, Lurecast_North, CHECKBOX, "CS20", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_Northeast, CHECKBOX, "CS21", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_East, CHECKBOX, "CS22", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_Southeast, CHECKBOX, "CS23", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_South, CHECKBOX, "CS24", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_Southwest, CHECKBOX, "CS25", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_West, CHECKBOX, "CS26", 0, TRUE, nullptr, 0},
        {Lurecast_Sun_And_Direction, Lurecast_Northwest, CHECKBOX, "CS27", 0, TRUE, nullptr, 0},
        {Lurecast_Proximity, Lurecast_Proximity, SELECTOR, "CS31", 0, TRUE, s_RangeSelections, 3},
        {Lurecast_Proximity, Lurecast_Distance, SELECTOR, "CS38", 0, FALSE, s_DistanceValues, 5},
        {Lurecast_Proximity, Lurecast_Distance_From, SELECTOR, "CS32", 0, FALSE, s_DistanceFromValues, 13},
        {Lurecast_Structure, Lurecast_Points_Humps, CHECKBOX, "CS33", 0, TRUE, nullptr, 0},
        {Lurecast_Structure, Lurecast_Inside_Bends_Holes, CHECKBOX, "CS34", 0, TRUE, nullptr, 0},
        {Lurecast_Structure, Lurecast_Ledge_Drop_Offs, CHECKBOX, "CS35", 0, TRUE, nullptr, 0},
        {Lurecast_Structure, Lurecast_Base_Of_Drop_Offs, CHECKBOX, "CS36", 0, TRUE, nullptr, 0},
        {Lurecast_Structure, Lurecast_Limit_To_Spot_On_Spots, CHECKBOX, "CS37", 1, FALSE, nullptr, 0},
    };
    // "Structure" and "Spot on spots" recur under several depths, so a flyout row is told apart by
    // its sub-item's title as well as its own.
    static const Fly flys[] = {
        {Lurecast_Preset_Searches, Lurecast_Shallow, Lurecast_Structure, T_LURE_CAST_vLoadShallowStructure},
        {Lurecast_Preset_Searches, Lurecast_Shallow, Lurecast_Spot_On_Spots, T_LURE_CAST_vLoadShallowSpots},
        {Lurecast_Preset_Searches, Lurecast_Shallow, Lurecast_Feeding_Shelves,
         T_LURE_CAST_vLoadShallowShelves},
        {Lurecast_Preset_Searches, Lurecast_Mid_Depth, Lurecast_Structure,
         T_LURE_CAST_vLoadMidDepthStructure},
        {Lurecast_Preset_Searches, Lurecast_Mid_Depth, Lurecast_Spot_On_Spots,
         T_LURE_CAST_vLoadMidDepthSpots},
        {Lurecast_Preset_Searches, Lurecast_Deep, Lurecast_Structure, T_LURE_CAST_vLoadDeepStructure},
        {Lurecast_Preset_Searches, Lurecast_Deep, Lurecast_Spot_On_Spots, T_LURE_CAST_vLoadDeepSpots},
        {Lurecast_Preset_Searches, Lurecast_Deep, Lurecast_Feeding_Shelves, T_LURE_CAST_vLoadDeepShelves},
        {Lurecast_Preset_Searches, Lurecast_Other, Lurecast_Drop_Offs, T_LURE_CAST_vLoadOtherDrops},
        {Lurecast_Preset_Searches, Lurecast_Other, Lurecast_Structures_At_Weedline,
         T_LURE_CAST_vLoadOtherWeedline},
        {Lurecast_Preset_Searches, Lurecast_Other, Lurecast_Structures_At_Thermocline,
         T_LURE_CAST_vLoadOtherThermocline},
    };
    // Top-level row, its sub-items, each sub-item's flyout rows.
    for (const Top& t : tops) {
        VYD_menu_item* p = newItem(t.title, t.type, 0, 0, TRUE);
        if (t.type == PNG_ACTION) p->p2Function = T_LURE_CAST_vExecAdvancedSearch;
        // Must come before the inner loop, because sub-items find this row by its title in the
        // tab; for the same reason a sub-item is linked before its flyout rows.
        link(ADVANCED, p);
        for (const Sub& s : subs) {
            // Comparing pointers is enough here, since the tables name the very same text objects.
            if (s.parent != t.title) continue;
            VYD_menu_item* q = newItem(s.title, s.type, s.key ? VYD_Key(s.key) : 0, s.first, s.active);
            if (s.choices) setChoices(q, s.choices, s.n);
            link(ADVANCED, q, s.parent);
            for (const Fly& f : flys) {
                if (f.top != t.title || f.sub != s.title) continue;
                VYD_menu_item* r = newItem(f.title, ACTION, 0, 0, TRUE);
                r->p2Function = f.fn;
                link(ADVANCED, r, f.top, f.sub);
            }
        }
    }
}

// newItem sets CS01 and CS02 to 0, and the season and time lists are built for species 0 and
// season 0 to match. Without loaded data the rows are still made, but the first three have no
// choices.
void T_LURE_CAST_vBuildSpeciesTab(void) {
    VYD_menu_item* p = newItem(Lurecast_Target_Species, SELECTOR, FCC("CS01"), 0, TRUE);
    const int n = s_pFishSearch ? capChoices(s_pFishSearch->s32MaxFishInfo < VYD_MAX_SPECIES
                                                 ? (S16)s_pFishSearch->s32MaxFishInfo
                                                 : VYD_MAX_SPECIES,
                                             "species")
                                : 0;
    // Choices keep the order of sFishInfo, so the value stored under CS01 serves directly as an
    // index into it. Sorting or skipping species here would make the season and time lists belong
    // to the wrong fish.
    for (int i = 0; i < n; i++)
        p->pChoices[i] =
            match(s_pFishSearch->sFishInfo[i].cFishSpeciesName, Lurecast_Fish_Types, LURECAST_FISH_TYPES);
    p->s16NumChoices = (S16)n;
    link(SPECIES, p);
    p = newItem(Lurecast_Time_Of_Year, SELECTOR, FCC("CS02"), 0, TRUE);
    seasonChoices(p, 0);
    link(SPECIES, p);
    p = newItem(Lurecast_Time_Of_Day, SELECTOR, FCC("CS03"), 0, TRUE);
    timeChoices(p, 0, 0);
    link(SPECIES, p);
    struct Fixed {
        VYD_TEXT title;
        const char* key;
        const VYD_TEXT* choices;
    } const fixed[] = {{Lurecast_Weather, "CS04", s_AvailableWeatherCondition},
                       {Lurecast_Wind, "CS05", s_AvailableWindCondition},
                       {Lurecast_Water, "CS06", s_AvailableWaterCondition}};
    for (const Fixed& f : fixed) {
        p = newItem(f.title, SELECTOR, VYD_Key(f.key), 0, TRUE);
        setChoices(p, f.choices, 3);
        link(SPECIES, p);
    }
    p = newItem(Lurecast_Execute_Search, PNG_ACTION, 0, 0, TRUE);
    p->p2Function = T_LURE_CAST_vExecSpeciesSearch;
    link(SPECIES, p);
}

// Refreshes the season or time-of-day row after a choice above it changed; other titles do
// nothing. After a new species the season row should go first: that sets CS02 to 0, and the
// time-of-day list is then read for a season index valid for the new species.
void T_LURE_CAST_vModifyMenu(VYD_TEXT pString) {
    VYD_menu_item* p = T_LURE_CAST_pFindItem(pString, nullptr, SPECIES);
    if (!p) return;
    if (same(pString, Lurecast_Time_Of_Year))
        seasonChoices(p, VYD_u32Fetch("CS01"));
    else if (same(pString, Lurecast_Time_Of_Day))
        timeChoices(p, VYD_u32Fetch("CS01"), VYD_u32Fetch("CS02"));
    else
        return;
    // The old index may lie past the end of the new list or mean something else in it, so the row
    // goes back to its first choice.
    p->s16CurrentSelection = 0;
    if (p->fcid) H_DATABASE_bUpdateValueU32(p->fcid, 0, P_NORMAL);
    // Weather, wind and water keep their lists but lose their selections.
    for (VYD_TEXT t : {Lurecast_Weather, Lurecast_Wind, Lurecast_Water})
        T_LURE_CAST_vResetValue(t, nullptr, SPECIES, 0);
}

// Puts rows and sub-items of all tabs back to the values the builders seed: 0, except 1 for
// "Entire Lake", the "spot on spots" limit and "Display Results". Flyout rows hold no setting and
// are not visited.
void T_LURE_CAST_vClearCriteria(void) {
    // Sub-items that make sense only with a range, exposure or proximity chosen. Those selectors
    // return to 0, "none", so their dependent rows are hidden with them.
    static const VYD_TEXT hidden[] = {Lurecast_Distance,    Lurecast_Distance_From, Lurecast_Season,
                                      Lurecast_Time_Of_Day, Lurecast_Depth,         Lurecast_Depth_Start,
                                      Lurecast_Depth_End};
    auto write = [](VYD_menu_item* p, S16 v) {
        p->s16CurrentSelection = v;
        if (p->fcid)
            H_DATABASE_bUpdateEverythingU32(p->fcid, (U32)v, P_NORMAL, (DATA_TYPE)0, nullptr, DB_NO_TIMEOUT);
    };
    for (VYD_TAB& tab : s_VYDMenuTabs)
        for (VYD_menu_item* top = tab.pFirstItem; top; top = top->pNextMenu) {
            for (VYD_menu_item* s = top->pSubMenu; s; s = s->pNextMenu) {
                if (same(s->pMenuTitle, Lurecast_Entire_Lake)) {
                    write(s, 1);
                } else if (same(s->pMenuTitle, Lurecast_Limit_To_Spot_On_Spots)) {
                    write(s, 1);
                    s->bActive = FALSE;
                } else {
                    write(s, 0);
                    // Only sub-items are tested, so the top-level "Time of Day" row of the
                    // "Species" tab stays active although it shares its title with a hidden one.
                    for (VYD_TEXT h : hidden)
                        if (same(s->pMenuTitle, h)) s->bActive = FALSE;
                }
            }
            write(top, same(top->pMenuTitle, Lurecast_Display_Results) ? 1 : 0);
        }
    // No message while a species reload is pending.
    if (!s_bReloadSpecies) T_MESSAGEBOX_vSetupBasicMessage(Lurecast_Criteria_Cleared[nCurrentLanguage()], 2);
}

// Needs s_pSelectedMenuItem and s_pFirstSubmenu to belong to the same row, as the first decides
// how the second's list is counted.
void T_LURE_CAST_vSetActiveMenuItems(void) {
    if (!s_pFirstSubmenu) {
        log_me("[%d]%s: s_pFirstSubmenu = NULL, parent menu %s\n", __LINE__, __func__,
               s_pSelectedMenuItem ? VYD_pEnglish(s_pSelectedMenuItem->pMenuTitle) : "");
        s_s16ActiveSubMenus = 0;
        return;
    }
    VYD_menu_item* parent = s_pSelectedMenuItem;
    VYD_TEXT title = parent ? parent->pMenuTitle : nullptr;
    // These popups contain rows that can be hidden, so only active ones count: as built, "Depth /
    // Slope" has 9 sub-items, 6 of them active. The other popups take the full count.
    if (same(title, Lurecast_Proximity) || same(title, Lurecast_Sun_And_Direction) ||
        same(title, Lurecast_Depth_Slope) || same(title, Lurecast_Structure)) {
        ResLock lock;
        S16 n = 0;
        for (VYD_menu_item* s = s_pFirstSubmenu; s; s = s->pNextMenu)
            if (s->bActive) n++;
        s_s16ActiveSubMenus = n;
        // Up to 7 rows fit at once, so the last one is the bottom. With more, the window is left
        // where it was, so that switching a row on or off does not by itself scroll the popup.
        if (n <= 7) s_s16BottomMenuIndex = n;
    } else {
        s_s16TopMenuIndex = 1;
        s_s16ActiveSubMenus = s_s16BottomMenuIndex = parent ? parent->s16NumSubMenuItems : 0;
    }
}

// Keeps the selected row inside a window of 7, using the count from
// T_LURE_CAST_vSetActiveMenuItems. With no popup up, the window and scroll flags stay as they are.
void T_LURE_CAST_vFindTopAndBottom(void) {
    if (!s_bPopupMenuUp) return;
    const S16 n = s_s16ActiveSubMenus;
    const S16 c = s_pSelectedMenuItem ? s_pSelectedMenuItem->s16CurrentSubMenuIndex : 0;
    s_bScrollUp = s_bScrollDown = FALSE;
    if (n <= 7) {
        s_s16TopMenuIndex = 1;
        // With no active rows the bottom becomes 0, which is the case logged below.
        s_s16BottomMenuIndex = n;
    } else if (c == 1) {
        s_s16TopMenuIndex = 1;
        s_s16BottomMenuIndex = 7;
    } else if (c == n) {
        s_s16TopMenuIndex = (S16)(n - 6);
        s_s16BottomMenuIndex = n;
    } else {
        // Elsewhere the window moves by a single row, which suits a selection that moves one row
        // at a time: of 9 rows with 1 to 7 in view, going to row 8 gives 2 to 8, and both scroll
        // flags are set.
        if (c > s_s16BottomMenuIndex && s_s16BottomMenuIndex < n) {
            s_s16TopMenuIndex++;
            s_s16BottomMenuIndex++;
        }
        if (c < s_s16TopMenuIndex && s_s16TopMenuIndex > 1) {
            s_s16TopMenuIndex--;
            s_s16BottomMenuIndex--;
        }
    }
    if (s_s16TopMenuIndex == 0 || s_s16BottomMenuIndex == 0)
        log_me("[%d]%s: we missed something, active menus %d\n", __LINE__, __func__, (int)n);
    s_bScrollUp = s_s16TopMenuIndex > 1;
    s_bScrollDown = s_s16BottomMenuIndex < n;
}
