#pragma once
// The fishing-spot search panel's menu records and navigation state, shared by the task, its menus,
// its criteria rules and its drawing.

#include <atomic>
#include <initializer_list>
#include <string>

#include "lakechart/t_lure_cast.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

typedef const char* const* VYD_TEXT;  // a 27-language text; its English form identifies a row

enum VYD_MenuTypeTag : S32 {
    SELECTOR = 0,
    ACTION = 1,
    CHECKBOX = 2,
    POPUP = 3,
    FLYOUT = 4,
    FLYOUT_SUBMENU = 5,
    SLIDER = 6,
    PNG_ACTION = 7,
};
typedef VYD_MenuTypeTag VYD_Menu_Type;

constexpr int VYD_MAX_CHOICES = 15;

struct VYD_menu_item {
    VYD_TEXT pMenuTitle;
    VYD_TEXT pParentMenuTitle;
    VYD_TEXT pChoices[VYD_MAX_CHOICES];
    VYD_Menu_Type eMenuType;
    S16 s16NumChoices;
    S16 s16CurrentSelection;
    S16 s16CurrentSubMenuIndex;
    S16 s16CurrentFlyoutSubMenuIndex;
    S16 s16NumSubMenuItems;
    S16 s16NumFlyoutSubMenuItems;
    void (*p2Function)(void);
    VYD_menu_item* pNextMenu;
    VYD_menu_item* pSubMenu;
    VYD_menu_item* pFlyoutSubMenu;
    FOURCHARID fcid;
    BOOLEAN bActive;
};

// The menu task has a NUM_TAB_PRIORITIES of its own: the panel's count is VYD_NUM_TABS.
enum VYD_TabTag : S16 { OPTIONS = 0, SPECIES = 1, ADVANCED = 2, VYD_NUM_TABS = 3 };

struct VYD_TAB {
    VYD_TEXT pTabTitle;
    S16 s16CurrentMenuIndex;
    S16 s16NumMenuItems;
    VYD_menu_item* pFirstItem;
};

extern VYD_TAB s_VYDMenuTabs[VYD_NUM_TABS];
extern S16 s_s16CurrentTab;
extern VYD_menu_item* s_pSelectedMenuItem;
extern VYD_menu_item* s_pFirstSubmenu;
extern VYD_menu_item* s_pSelectedSubmenuItem;
extern VYD_menu_item* s_pFirstFlyoutSubmenu;
extern VYD_menu_item* s_pSelectedFlyoutSubmenuItem;
extern S16 s_s16ActiveSubMenus;
extern S16 s_s16TopMenuIndex, s_s16BottomMenuIndex;
extern BOOLEAN s_bPopupMenuUp;
extern BOOLEAN s_bScrollUp, s_bScrollDown;

// The task's statics, read by the menus and the drawing. The flags and the name cross threads (the
// navigation task opens, the view task draws): atomics.
extern std::atomic<BOOLEAN> s_bLurecastMenuUp;
extern std::atomic<BOOLEAN> s_bVYDLoadingComplete;
extern std::atomic<const char*> s_pLakeName;
extern VYD_FISH_SEARCH_INFO* s_pFishSearch;
extern CAdvancedSearchData* s_AdvancedSearch;
extern std::atomic<BOOLEAN> s_bSearching;
extern BOOLEAN s_bNoResults;
extern BOOLEAN s_bReloadSpecies;
extern BOOLEAN s_bFirstBoot;
extern UNIT_TYPE s_eCurrentDepthUnit;

// Choice tables.
extern const VYD_TEXT s_RangeSelections[4];
extern const VYD_TEXT s_AvailableWeatherCondition[3];
extern const VYD_TEXT s_AvailableWindCondition[3];
extern const VYD_TEXT s_AvailableWaterCondition[3];

// --- Menus ---
BOOLEAN T_LURE_CAST_vAddMenu(S16 s16Tab, VYD_menu_item* pNewMenu, VYD_TEXT pString1, VYD_TEXT pString2);
void T_LURE_CAST_vResetValue(VYD_TEXT pString, VYD_TEXT pParent, S16 s16Tab, S16 s16Value);
void T_LURE_CAST_vModifyMenu(VYD_TEXT pString);
void T_LURE_CAST_vSetActiveMenuItems(void);
void T_LURE_CAST_vFindTopAndBottom(void);
// The "Options" and "Advanced" trees with their keys seeded.
void T_LURE_CAST_vBuildOptionsTab(void);
void T_LURE_CAST_vBuildAdvancedTab(void);
// The "Species" tab from s_pFishSearch (after freeing it).
void T_LURE_CAST_vBuildSpeciesTab(void);
// Frees every record of a tab's tree.
void T_LURE_CAST_vFreeTab(S16 s16Tab);
// The top-level row of a tab titled pString (English), or its sub-item titled pString under pParent.
VYD_menu_item* T_LURE_CAST_pFindItem(VYD_TEXT pString, VYD_TEXT pParent, S16 s16Tab);
void T_LURE_CAST_vSetActive(VYD_TEXT pString, VYD_TEXT pParent, BOOLEAN bActive);

// --- Criteria rules and presets ---
void T_LURE_CAST_vHandleNewData(FOURCHARID key, const U32* pValue);
void T_LURE_CAST_vSetDepth(S32 s32Upper, S32 s32Lower);
void T_LURE_CAST_vLoadShallowStructure(void);
void T_LURE_CAST_vLoadShallowSpots(void);
void T_LURE_CAST_vLoadShallowShelves(void);
void T_LURE_CAST_vLoadMidDepthStructure(void);
void T_LURE_CAST_vLoadMidDepthSpots(void);
void T_LURE_CAST_vLoadDeepStructure(void);
void T_LURE_CAST_vLoadDeepSpots(void);
void T_LURE_CAST_vLoadDeepShelves(void);
void T_LURE_CAST_vLoadOtherDrops(void);
void T_LURE_CAST_vLoadOtherWeedline(void);
void T_LURE_CAST_vLoadOtherThermocline(void);

// Mutex 110 for a scope: the panel's records and navigation state.
struct VYD_Lock {
    VYD_Lock();
    ~VYD_Lock();
    VYD_Lock(const VYD_Lock&) = delete;
    VYD_Lock& operator=(const VYD_Lock&) = delete;
};

// --- Drawing ---
// The origin the drawing takes instead of the data-box column's, when 0 or more (tests).
extern S32 s_s32OriginOverride;
// The lake name of the title: one of 41 characters or more is cut to 39 and "...".
std::string T_LURE_CAST_sShownLakeName(const char* pName);
// The right-hand summary of a "Lake Region" or "Structure" row, terminated in the language's form.
std::string T_LURE_CAST_sRowSummary(const VYD_menu_item* row);

// --- Task ---
void T_LURE_CAST_vHandleKeys(const struct MSG_KEY_CHANGE* pKey);
// A settings key named at run time.
inline FOURCHARID VYD_Key(const char* s) {
    return MAKE_FOURCHARID(s[0], s[1], s[2], s[3]);
}
// A criterion's stored value; 0 when the key is absent.
inline U32 VYD_u32Fetch(const char* key) {
    U32 v = 0;
    H_DATABASE_bFetchU32(VYD_Key(key), &v);
    return v;
}
inline S32 VYD_s32Fetch(const char* key) {
    S32 v = 0;
    H_DATABASE_bFetchS32(VYD_Key(key), &v);
    return v;
}
// The English form of a text.
inline const char* VYD_pEnglish(VYD_TEXT t) {
    return t ? t[0] : "";
}
