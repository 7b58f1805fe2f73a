// The fishing-spot search task: its mailbox loop, the panel's keys, opening the panel for a lake,
// and the species and advanced searches.
//
// Unlike the unit's first design, the records and navigation state are touched under mutex 110 by
// every thread (the view task's drawing, the task's keys and criteria rules, the navigation task's
// rebuild of the "Species" tab), and row actions run after the keys' lock is let go, so that a
// search leaves the panel drawable. A search call returns when the search is done, so the task ends
// the search itself instead of waiting for the drawing to see it end.

#include <cmath>
#include <cstring>

#include "base/u_stristr.h"
#include "lakechart/t_lure_cast_internal.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_interface.h"
#include "menu/t_messagebox.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_hook.h"
#include "texts/u_text_lurecast.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

std::atomic<BOOLEAN> s_bLurecastMenuUp{FALSE};
// While FALSE the draw function shows the loading dialog alone and follows no row pointer, so the
// rows can be replaced meanwhile.
std::atomic<BOOLEAN> s_bVYDLoadingComplete{FALSE};
// The pointer U_VYD_pGetLakeName gave, not a copy: the text must outlive the open panel.
std::atomic<const char*> s_pLakeName{nullptr};
VYD_FISH_SEARCH_INFO* s_pFishSearch;
// Allocated by T_LURE_CAST_vInit and refilled for each advanced search; null after shutdown, which
// makes that search return at once.
CAdvancedSearchData* s_AdvancedSearch;
std::atomic<BOOLEAN> s_bSearching{FALSE};
BOOLEAN s_bNoResults;
// Set before a load and cleared once the species rows are rebuilt, so a load that fails leaves it
// set and the next successful opening still rebuilds them.
BOOLEAN s_bReloadSpecies;
BOOLEAN s_bFirstBoot = TRUE;
UNIT_TYPE s_eCurrentDepthUnit = U_FEET;

VYD_Lock::VYD_Lock() {
    L_MUTEX_LockWait(RES_VYD);
}
VYD_Lock::~VYD_Lock() {
    L_MUTEX_Unlock(RES_VYD);
}

namespace {

constexpr U32 kExitKey = 0x8, kCursorKey = 0x10;
constexpr U32 kAllKeys = 0x1FFFE;
// Set by CMD_ID_SHUTDOWN: the records are gone, later mail is dropped.
bool s_bShutDown;

int fetchFlag(const char* key) {
    BOOLEAN b = FALSE;
    H_DATABASE_bFetchBoolean(VYD_Key(key), &b);
    return (U8)b;
}

UNIT_TYPE depthUnit(U32 v) {
    return v == U_METRES ? U_METRES : U_FEET;
}

void closePanel() {
    U_KEYBOARD_bUnregisterKeys(M_LURE_CAST, kAllKeys);
    U_VIEW_bUnRegisterLayer(NAV_LURE_CAST_LAYER);
    log_me("[%d]%s: unregister NAV_LURE_CAST_LAYER\n", __LINE__, __func__);
    s_bLurecastMenuUp = FALSE;
}

// What a key asks for once the lock is let go.
struct KeyOutcome {
    void (*action)(void) = nullptr;
    bool good = false, bad = false, redraw = false;
};

void writeCheckbox(VYD_menu_item* p, S16 v) {
    p->s16CurrentSelection = v;
    if (p->fcid) H_DATABASE_bUpdateValueBoolean(p->fcid, (BOOLEAN)v, P_NORMAL);
}

void writeU32(VYD_menu_item* p, S16 v) {
    p->s16CurrentSelection = v;
    if (p->fcid) H_DATABASE_bUpdateValueU32(p->fcid, (U32)(S32)v, P_NORMAL);
}

// 0 becomes 1 and 1 becomes 0; any other value, say 7, falls back to 0 rather than to 1 - 7 = -6.
void toggle(VYD_menu_item* p) {
    const S16 s = p->s16CurrentSelection;
    writeCheckbox(p, (s == 0 || s == 1) ? (S16)(1 - s) : (S16)0);
}

// The fish table nests seasons inside species and times of day inside seasons, so a new species
// can change both later lists and a new season the last one. Titles are matched in English because
// the shown text depends on the language.
void fishLinks(VYD_menu_item* p) {
    if (!strcmp(VYD_pEnglish(p->pMenuTitle), Lurecast_Target_Species[0])) {
        T_LURE_CAST_vModifyMenu(Lurecast_Time_Of_Year);
        T_LURE_CAST_vModifyMenu(Lurecast_Time_Of_Day);
    } else if (!strcmp(VYD_pEnglish(p->pMenuTitle), Lurecast_Time_Of_Year[0])) {
        T_LURE_CAST_vModifyMenu(Lurecast_Time_Of_Day);
    }
}

// Indexes run from lowest to highest inclusive. With 1 to 5, up from 3 gives 2 and up from 1 gives
// 5; wrapDown turns 5 into 1. A lowest of 0 takes the tab strip into the cycle.
S16 wrapUp(S16 i, S16 lowest, S16 highest) {
    return i - 1 < lowest ? highest : (S16)(i - 1);
}
S16 wrapDown(S16 i, S16 lowest, S16 highest) {
    return i + 1 > highest ? lowest : (S16)(i + 1);
}

// A slider step: a held key (count above 1) redraws without the good click.
void sliderStep(VYD_menu_item* p, const MSG_KEY_CHANGE* k, int step, KeyOutcome& o) {
    const S32 v = p->s16CurrentSelection;
    // The value stays between 0 and Vyd_GetMaxDepth for the shown unit. With a greatest depth of
    // 100, a step right takes 99 to 100, and the next one changes nothing and gives the bad click.
    const bool blocked = step > 0 ? v >= Vyd_GetMaxDepth(s_eCurrentDepthUnit) : v <= 0;
    o.redraw = true;
    if (blocked) {
        o.bad = true;
        return;
    }
    writeU32(p, (S16)(v + step));
    o.good = k->count == 1;
}

// Acts on the innermost open level: tab strip, then preset fly-out, then popup or preset list,
// then the tab's row. Each level returns, so one press never reaches two of them. The row pointers
// tested here are set by the drawing, from the indexes the keys move.
void cursorRight(const MSG_KEY_CHANGE* k, S16& I, KeyOutcome& o) {
    o.good = o.redraw = true;
    if (I == 0) {
        s_s16CurrentTab = (S16)((s_s16CurrentTab + 1) % VYD_NUM_TABS);
        return;
    }
    if (s_pSelectedFlyoutSubmenuItem) {
        if (s_pSelectedFlyoutSubmenuItem->eMenuType == ACTION)
            o.action = s_pSelectedFlyoutSubmenuItem->p2Function;
        return;
    }
    if (s_pSelectedSubmenuItem) {
        VYD_menu_item* s = s_pSelectedSubmenuItem;
        switch (s->eMenuType) {
            case CHECKBOX:
                // Ticking the entire lake clears the four partial regions; pressing right on it
                // again leaves it ticked, since it is not toggled like the other boxes.
                if (!strcmp(VYD_pEnglish(s->pMenuTitle), Lurecast_Entire_Lake[0])) {
                    if (s->s16CurrentSelection == 0) writeCheckbox(s, 1);
                    for (VYD_TEXT t : {Lurecast_Inlets, Lurecast_Main_Lake_Channel,
                                       Lurecast_Coves_Bays_With_Inlets, Lurecast_Coves_Bays_Side_Channel})
                        T_LURE_CAST_vResetValue(t, Lurecast_Lake_Region, ADVANCED, 0);
                } else {
                    toggle(s);
                }
                break;
            case SELECTOR:
                if (s->s16CurrentSelection < s->s16NumChoices - 1)
                    writeU32(s, (S16)(s->s16CurrentSelection + 1));
                break;
            case FLYOUT_SUBMENU:
                s->s16CurrentFlyoutSubMenuIndex = 1;
                s_pFirstFlyoutSubmenu = s->pFlyoutSubMenu;
                break;
            case SLIDER:
                o.good = false;
                sliderStep(s, k, 1, o);
                break;
            default:
                break;
        }
        return;
    }
    VYD_menu_item* p = s_pSelectedMenuItem;
    if (!p) return;
    switch (p->eMenuType) {
        case SELECTOR:
            if (p->s16CurrentSelection < p->s16NumChoices - 1) {
                writeU32(p, (S16)(p->s16CurrentSelection + 1));
                fishLinks(p);
            }
            break;
        case ACTION:
        case PNG_ACTION:
            o.action = p->p2Function;
            break;
        case CHECKBOX:
            toggle(p);
            break;
        case POPUP:
        case FLYOUT:
            s_pFirstSubmenu = p->pSubMenu;
            p->s16CurrentSubMenuIndex = 1;
            T_LURE_CAST_vFindTopAndBottom();
            break;
        default:
            break;
    }
}

void cursorLeft(const MSG_KEY_CHANGE* k, S16& I, KeyOutcome& o) {
    o.good = o.redraw = true;
    if (I == 0) {
        // Adding VYD_NUM_TABS - 1 steps back without a negative operand to %: with three tabs, 0
        // gives 2 % 3 = 2 and 2 gives 4 % 3 = 1.
        s_s16CurrentTab = (S16)((s_s16CurrentTab + VYD_NUM_TABS - 1) % VYD_NUM_TABS);
        return;
    }
    if (s_pSelectedSubmenuItem) {
        VYD_menu_item* s = s_pSelectedSubmenuItem;
        if (s->eMenuType == SLIDER) {
            o.good = false;
            sliderStep(s, k, -1, o);
        } else if (s->s16CurrentSelection >= 1) {
            writeU32(s, (S16)(s->s16CurrentSelection - 1));
        }
        return;
    }
    VYD_menu_item* p = s_pSelectedMenuItem;
    if (p && p->eMenuType == SELECTOR && p->s16CurrentSelection >= 1) {
        writeU32(p, (S16)(p->s16CurrentSelection - 1));
        fishLinks(p);
    }
}

// Changes the selection and the rows but signals nothing. The caller must hold VYD_Lock, because
// the view task reads the same indexes and pointers. The result tells T_LURE_CAST_vHandleKeys what
// to do afterwards.
KeyOutcome keysLocked(const MSG_KEY_CHANGE* k) {
    KeyOutcome o;
    VYD_TAB& tab = s_VYDMenuTabs[s_s16CurrentTab];
    S16& I = tab.s16CurrentMenuIndex;
    if (k->key == kExitKey) {
        // Each press closes one level: fly-out, list, row selection and at last the panel. List
        // head, selected pointer and index are reset together; a leftover selected pointer would
        // make the next cursor key act on a closed list.
        if (I != 0 && s_pSelectedFlyoutSubmenuItem) {
            s_pFirstFlyoutSubmenu = s_pSelectedFlyoutSubmenuItem = nullptr;
            if (s_pSelectedSubmenuItem) s_pSelectedSubmenuItem->s16CurrentFlyoutSubMenuIndex = 0;
        } else if (I != 0 && s_pFirstSubmenu) {
            s_pFirstSubmenu = s_pSelectedSubmenuItem = nullptr;
            if (s_pSelectedMenuItem) s_pSelectedMenuItem->s16CurrentSubMenuIndex = 0;
        } else if (I != 0) {
            I = 0;
        } else {
            closePanel();
        }
        o.good = true;
        return o;
    }
    if (k->key != kCursorKey) {
        log_me("[%d]%s: received %d\n", __LINE__, __func__, (int)k->key);
        o.bad = k->state == KEY_DOWN;
        return o;
    }
    switch (k->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH: {
            const bool up = k->cursor == CURSOR_NORTH;
            // The move stays in the innermost open list. Lists wrap from 1, since 0 is their
            // closed state, while the tab's own rows include 0 and so lead back to the tab strip.
            if (s_pSelectedFlyoutSubmenuItem && s_pSelectedSubmenuItem) {
                S16& f = s_pSelectedSubmenuItem->s16CurrentFlyoutSubMenuIndex;
                const S16 n = s_pSelectedSubmenuItem->s16NumFlyoutSubMenuItems;
                f = up ? wrapUp(f, 1, n) : wrapDown(f, 1, n);
            } else if (s_pSelectedSubmenuItem && s_pSelectedMenuItem) {
                S16& c = s_pSelectedMenuItem->s16CurrentSubMenuIndex;
                c = up ? wrapUp(c, 1, s_s16ActiveSubMenus) : wrapDown(c, 1, s_s16ActiveSubMenus);
                T_LURE_CAST_vFindTopAndBottom();
            } else {
                I = up ? wrapUp(I, 0, tab.s16NumMenuItems) : wrapDown(I, 0, tab.s16NumMenuItems);
            }
            o.good = o.redraw = true;
            break;
        }
        case CURSOR_EAST:
            cursorRight(k, I, o);
            break;
        case CURSOR_WEST:
            cursorLeft(k, I, o);
            break;
        default:
            o.redraw = true;
            break;
    }
    return o;
}

// The engine has finished (its call returned): a search that matched closes the panel, one that
// matched nothing keeps it on the same row with a message.
void finishSearch(bool advanced) {
    char name[128];
    BOOLEAN loaded = FALSE, finished = FALSE;
    U32 loadMs = 0, loadPct = 0, searchMs = 0, searchPct = 0;
    S32 total = 0;
    vGetVydStatus(name, &loaded, &loadMs, &loadPct, &finished, &searchMs, &searchPct, &total);
    s_bSearching = FALSE;
    if (total > 0) {
        log_me("[%d]%s: found %d points\n", __LINE__, __func__, (int)total);
    } else {
        s_bNoResults = TRUE;
        T_MESSAGEBOX_vSetupBasicMessage(Lurecast_No_Results[nCurrentLanguage()], 4);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    if (s_bNoResults) {
        s_bNoResults = FALSE;
        if (advanced) log_me("[%d]%s: here\n", __LINE__, __func__);
        return;
    }
    // The lock is taken only now: the search call, the status query and the message box have all
    // run without it, so the view task could draw progress meanwhile.
    VYD_Lock lock;
    s_VYDMenuTabs[s_s16CurrentTab].s16CurrentMenuIndex = 0;
    closePanel();
}

// The depth adjustment of a chosen condition: the first adjustment entry of that name.
S32 adjustment(const FISH_INFO_SPECIES_CONDITION& c, const VYD_TEXT* table, U32 choice) {
    // Choice 0 moves nothing and only 1 and 2 are looked up; the test keeps any larger settings
    // value from indexing the table.
    if (choice == 0 || choice >= 3) return 0;
    for (const FISH_INFO_SPECIES_SEARCH_INFO_OTHERS& e : c.sOtherInfo) {
        // The stored name may fill its field with no terminator, so it is copied into one byte
        // more and closed there.
        char name[sizeof e.cSearchInfoName + 1];
        memcpy(name, e.cSearchInfoName, sizeof e.cSearchInfoName);
        name[sizeof e.cSearchInfoName] = 0;
        // Takes the low 16 bits as signed: 65534 becomes -2, which lowers both depth limits by 2.
        if (T_NAV_EDIT_s32StrcmpIgnoreCase(name, table[choice][0]) == 0) return (S16)e.s32ChangeInDepth;
    }
    return 0;
}

U32 lakeNameDiffers(const char* lake) {
    char name[128];
    BOOLEAN loaded = FALSE, finished = FALSE;
    U32 loadMs = 0, loadPct = 0, searchMs = 0, searchPct = 0;
    S32 total = 0;
    vGetVydStatus(name, &loaded, &loadMs, &loadPct, &finished, &searchMs, &searchPct, &total);
    return !lake || strcmp(name, lake) != 0;
}

}  // namespace

void T_LURE_CAST_vHandleKeys(const MSG_KEY_CHANGE* pKey) {
    KeyOutcome o;
    {
        VYD_Lock lock;
        o = keysLocked(pKey);
        // The searches and the lake list leave the panel drawable while they run.
        if (o.action && o.action != T_LURE_CAST_vExecSpeciesSearch &&
            o.action != T_LURE_CAST_vExecAdvancedSearch && o.action != T_LURE_CAST_vSelectLake) {
            // Other row functions run here under the lock, since the view task draws the rows they
            // may change. Clearing the pointer keeps the call below from running them a second
            // time.
            o.action();
            o.action = nullptr;
        }
    }
    if (o.action) o.action();
    if (o.good) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    if (o.bad) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    if (o.redraw) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Runs one mail to its end and does not free it; T_LURE_CAST_vMain does. After shutdown the rows
// are gone, so everything is ignored until T_LURE_CAST_vInit clears the flag.
void T_LURE_CAST_vHandleMessage(const GENERIC_MESSAGE* pMsg) {
    if (s_bShutDown) return;
    switch (pMsg->Cmd) {
        case CMD_ID_NEW_DATA: {
            const auto* d = reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg);
            const U32 v = d->dbValue.u32Val;
            VYD_Lock lock;
            T_LURE_CAST_vHandleNewData(d->FourCharId, &v);
            break;
        }
        case CMD_ID_KEY_CHANGE:
            T_LURE_CAST_vHandleKeys(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg));
            break;
        case CMD_ID_SHUTDOWN: {
            VYD_Lock lock;
            // The rows, the search record and the pointers to them go under one hold of the lock,
            // so a draw cannot follow a pointer to a freed row. The flag set last shuts out later
            // mail.
            if (s_AdvancedSearch) H_MEMORY_vFree(s_AdvancedSearch);
            s_AdvancedSearch = nullptr;
            for (S16 t = 0; t < VYD_NUM_TABS; t++) T_LURE_CAST_vFreeTab(t);
            s_pSelectedMenuItem = s_pFirstSubmenu = s_pSelectedSubmenuItem = nullptr;
            s_pFirstFlyoutSubmenu = s_pSelectedFlyoutSubmenuItem = nullptr;
            s_bShutDown = true;
            break;
        }
        default:
            break;
    }
}

void T_LURE_CAST_vInit(void) {
    Vyd_LoadLakeDataFromInternal();
    if (H_DATABASE_bUpdateEverythingU32(FCC("TSMK"), M_LURE_CAST, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the Lurecast Mailbox");
    H_DATABASE_bRegisterForDataWithConditions(FCC("SUDP"), M_LURE_CAST, TRUE, FALSE, FALSE);
    s_eCurrentDepthUnit = depthUnit(VYD_u32Fetch("SUDP"));
    for (const char* k :
         {"CS09", "CS10", "CS11", "CS13", "CS14", "CS28", "CS31", "CS33", "CS34", "CS35", "CS36", "CS39"})
        H_DATABASE_bRegisterForDataWithConditions(VYD_Key(k), M_LURE_CAST, TRUE, FALSE, FALSE);
    VYD_Lock lock;
    s_bShutDown = false;
    T_LURE_CAST_vBuildOptionsTab();
    T_LURE_CAST_vBuildAdvancedTab();
    s_AdvancedSearch = static_cast<CAdvancedSearchData*>(H_MEMORY_pvMalloc(sizeof(CAdvancedSearchData)));
    memset(s_AdvancedSearch, 0, sizeof *s_AdvancedSearch);
}

void T_LURE_CAST_vMain(void) {
    T_LURE_CAST_vInit();
    const SEMA waits[] = {SEMA_MBOX_LURECAST, 0};
    for (;;) {
        if (L_SEMA_WaitMultiple(waits) != SEMA_MBOX_LURECAST) continue;
        // One wake-up may stand for several mails, so the mailbox is emptied before waiting again.
        // Each mail is released right after handling; a handler must copy what it wants to keep.
        while (MsgHeader* msg = L_MBOX_Receive(M_LURE_CAST)) {
            T_LURE_CAST_vHandleMessage(reinterpret_cast<const GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
    }
}

// Runs in the caller's thread and returns when the lake is loaded or has failed. The layer is
// registered before the load so that progress shows, and the keys after it so that a first opening
// takes no key on a half-built tab. If loading or key registration fails, the layer is taken down
// again.
void T_LURE_CAST_vSetupLurecastMenu(U32 u32Index) {
    const char* lake = U_VYD_pGetLakeName(u32Index);
    if (!lake) {
        log_me("[%d]%s: no lake %u\n", __LINE__, __func__, (unsigned)u32Index);
        return;
    }
    {
        // Once this is let go, no drawing reads the engine until the lake is loaded.
        VYD_Lock lock;
        s_s16CurrentTab = OPTIONS;
        s_bVYDLoadingComplete = FALSE;
        s_pLakeName = lake;
    }
    // A panel reopened from its own lake row already has its layer and keys, so both registrations
    // are skipped and only the content changes.
    const bool wasUp = s_bLurecastMenuUp;
    if (!wasUp) {
        log_me("[%d]%s: register NAV_LURE_CAST_LAYER\n", __LINE__, __func__);
        if (!U_VIEW_bRegisterLayer(T_LURE_CAST_vDrawLurecastMenu, NAV_LURE_CAST_LAYER, USED_BY_ALL, 0, 0,
                                   TRUE, nullptr, nullptr, nullptr)) {
            log_me("[%d]%s: NAV_LURE_CAST_LAYER not registered\n", __LINE__, __func__);
            s_bLurecastMenuUp = FALSE;
            return;
        }
    }
    const bool differs = lakeNameDiffers(lake);
    if (differs || s_bFirstBoot) s_bReloadSpecies = TRUE;
    if (!Vyd_IsLakeLoaded() || differs) {
        if (!Vyd_LoadLakeData(U_VYD_pGetPath(u32Index), U_VYD_pGetLakeDirectory(u32Index), lake)) {
            log_me("[%d]%s: no lake data\n", __LINE__, __func__);
            // A panel reopened from its own "Select Lake" row still holds the keys.
            if (wasUp) U_KEYBOARD_bUnregisterKeys(M_LURE_CAST, kAllKeys);
            log_me("[%d]%s: unregister NAV_LURE_CAST_LAYER\n", __LINE__, __func__);
            U_VIEW_bUnRegisterLayer(NAV_LURE_CAST_LAYER);
            s_bLurecastMenuUp = FALSE;
            return;
        }
    }
    {
        VYD_Lock lock;
        s_pFishSearch = pGetSearchCondition();
        if (s_bReloadSpecies) {
            T_LURE_CAST_vClearCriteria();
            // These pointers may refer to rows that T_LURE_CAST_vFreeTab releases next; clearing
            // them under the same lock leaves the keys and the drawing nothing stale to follow.
            s_pSelectedMenuItem = s_pFirstSubmenu = s_pSelectedSubmenuItem = nullptr;
            s_pFirstFlyoutSubmenu = s_pSelectedFlyoutSubmenuItem = nullptr;
            T_LURE_CAST_vFreeTab(SPECIES);
            T_LURE_CAST_vBuildSpeciesTab();
            s_bReloadSpecies = FALSE;
            s_bFirstBoot = FALSE;
        }
    }
    s_bVYDLoadingComplete = TRUE;
    if (wasUp) return;
    // Mask 0x1FFEF lacks bit 0x10, the cursor key, which is registered separately with its own
    // arguments. A failure of either takes the whole panel down.
    if (!U_KEYBOARD_bRegisterKeys(M_LURE_CAST, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                  REGISTER_DIALOG_BOX) ||
        !U_KEYBOARD_bRegisterKeys(M_LURE_CAST, kCursorKey, KEY_DOWN, TRUE, TRUE, CURSOR_4,
                                  REGISTER_DIALOG_BOX)) {
        log_me("[%d]%s: keys not registered\n", __LINE__, __func__);
        closePanel();
        return;
    }
    s_bLurecastMenuUp = TRUE;
}

BOOLEAN T_LURE_CAST_bMenuIsUp(void) {
    return s_bLurecastMenuUp;
}

void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN bUp) {
    s_bLurecastMenuUp = bUp;
}

namespace {
U_HOOK<void()> s_SelectLake;
}  // namespace

void T_LURE_CAST_vSetSelectLakeHook(void (*pfnHook)(void)) {
    s_SelectLake.vSet(pfnHook);
}

void T_LURE_CAST_vSelectLake(void) {
    s_SelectLake();
}

void T_LURE_CAST_vClearResults(void) {
    Vyd_ClearSearchResult();
    T_MESSAGEBOX_vSetupBasicMessage(Lurecast_Results_Cleared[nCurrentLanguage()], 2);
}

// The record of the chosen species, season and time of day, its depth limits moved by the chosen
// conditions; FALSE when the keys point past the lake's table.
static bool fishRecord(FISH_INFO_SPECIES_SEARCH_INFO& out) {
    const U32 s = VYD_u32Fetch("CS01"), season = VYD_u32Fetch("CS02"), time = VYD_u32Fetch("CS03");
    const U32 weather = VYD_u32Fetch("CS04"), wind = VYD_u32Fetch("CS05"), water = VYD_u32Fetch("CS06");
    VYD_Lock lock;
    const VYD_FISH_SEARCH_INFO* t = s_pFishSearch;
    // Each index is tested against the lake's count and the array's fixed size before the next
    // level is read through it. A count of -1 would turn into 4294967295 as unsigned and admit any
    // index, so the fixed size is the bound that holds then.
    if (!t || s >= (U32)t->s32MaxFishInfo || s >= (U32)VYD_MAX_SPECIES ||
        season >= (U32)t->sFishInfo[s].s32FishSeason || season >= (U32)VYD_MAX_SEASONS ||
        time >= (U32)t->sFishInfo[s].sFishSeason[season].s32FishTimeofDay ||
        time >= (U32)VYD_MAX_TIMES_OF_DAY) {
        log_me("[%d]%s: no species entry %u/%u/%u\n", __LINE__, __func__, (unsigned)s, (unsigned)season,
               (unsigned)time);
        return false;
    }
    const FISH_INFO_SPECIES_CONDITION& c =
        t->sFishInfo[s].sFishSeason[season].sFishTimeofDay[time].sSpeciesCondition;
    // A copy, so the shift below does not touch the lake's table and repeated searches do not add
    // up their adjustments.
    out = c.sFishSpeciesSearchInfo;
    if (weather || wind || water) {
        const S32 sum = adjustment(c, s_AvailableWeatherCondition, weather) +
                        adjustment(c, s_AvailableWindCondition, wind) +
                        adjustment(c, s_AvailableWaterCondition, water);
        // The count is in the low 16 bits: 0x00010003 means three entries.
        U32 n = (U16)out.s32SearchInfo;
        if (n > (U32)VYD_MAX_ENTRIES) n = VYD_MAX_ENTRIES;  // the record holds 8 entries
        for (U32 i = 0; i < n; i++) {
            // Both limits move alike, so the band keeps its width: adjustments of -2 and 5 sum to
            // 3 and turn 10 to 20 into 13 to 23.
            out.sSearchInfo[i].m_minDepth += sum;
            out.sSearchInfo[i].m_maxDepth += sum;
        }
    }
    return true;
}

// Nothing starts without a valid record. The flag goes up before the call, which blocks this
// thread until the search ends; meanwhile the view task sees the flag and draws the progress. The
// record on the stack outlives the search for the same reason.
void T_LURE_CAST_vExecSpeciesSearch(void) {
    FISH_INFO_SPECIES_SEARCH_INFO record;
    if (!fishRecord(record)) return;
    s_bSearching = TRUE;
    Vyd_SearchLakeBySpieces(&record);
    finishSearch(false);
}

void T_LURE_CAST_vExecAdvancedSearch(void) {
    CAdvancedSearchData* a = s_AdvancedSearch;
    if (!a) return;
    // Prepares the record; fields that the conditions below skip keep what this call left in them.
    Vyd_InitAdvanceSearch(a);
    a->bCovesBaysSideChannel = fetchFlag("CS12");
    a->bEntireLake = fetchFlag("CS08");
    if (!a->bEntireLake) {
        a->bInlets = fetchFlag("CS09");
        a->bMainLakeChannel = fetchFlag("CS10");
        a->bCovesBaysWithInlets = fetchFlag("CS11");
    }
    // The record takes depths in feet whatever unit is shown: with metres selected, 10 becomes
    // 32.8 and rounds to 33.
    auto feet = [](S32 v) {
        return s_eCurrentDepthUnit == U_METRES ? (S32)lround(dGenericConvert(v, U_METRES, U_FEET)) : v;
    };
    a->s32DepthEnum = VYD_s32Fetch("CS39");
    // Choices 1 and 2 need a single limit, taken from "CS40" into the lower field; 3 reads a range
    // from two other keys. Any other value leaves both limits as they were initialised.
    if (a->s32DepthEnum == 1 || a->s32DepthEnum == 2) {
        a->s32DepthLower = feet(VYD_s32Fetch("CS40"));
    } else if (a->s32DepthEnum == 3) {
        a->s32DepthLower = feet(VYD_s32Fetch("CS13"));
        a->s32DepthHigher = feet(VYD_s32Fetch("CS14"));
    }
    a->bFlat = fetchFlag("CS15");
    a->bGradual = fetchFlag("CS16");
    a->bModerate = fetchFlag("CS17");
    a->bSharp = fetchFlag("CS18");
    a->bVerySharp = fetchFlag("CS19");
    a->bNorth = fetchFlag("CS20");
    a->bNortheast = fetchFlag("CS21");
    a->bEast = fetchFlag("CS22");
    a->bSoutheast = fetchFlag("CS23");
    a->bSouth = fetchFlag("CS24");
    a->bSouthwest = fetchFlag("CS25");
    a->bWest = fetchFlag("CS26");
    a->bNorthwest = fetchFlag("CS27");
    a->s32SunExposure = VYD_s32Fetch("CS28");
    if (a->s32SunExposure > 0) {
        a->s32Season = VYD_s32Fetch("CS29");
        a->s32TimeOfDay = VYD_s32Fetch("CS30");
    }
    a->s32ProximityEnum = VYD_s32Fetch("CS31");
    if (a->s32ProximityEnum <= 0) {
        a->s32ProximitySearchType = CS_PROXIMITY_TYPE_NS;
    } else {
        static const S32 metres[] = {25, 50, 100, 250, 500};
        // The key holds an index: 2 gives 100. An index of 5 or more, which includes a negative
        // value read as unsigned, leaves the initialised distance in place instead of reading past
        // the table.
        const U32 d = VYD_u32Fetch("CS38");
        if (d < 5) a->s32ProximityDistance = metres[d];
        a->s32ProximitySearchType = VYD_s32Fetch("CS32");
    }
    a->bPointsHumps = fetchFlag("CS33");
    a->bInsideBends = fetchFlag("CS34");
    a->bLedgesLips = fetchFlag("CS35");
    a->bBasesOfDropoffs = fetchFlag("CS36");
    // The spots-on-spots limit refers to the four structures, so its key is read only when at
    // least one of them is ticked.
    if (a->bPointsHumps || a->bInsideBends || a->bLedgesLips || a->bBasesOfDropoffs)
        a->bSpotsOnSpots = fetchFlag("CS37");
    s_bSearching = TRUE;
    Vyd_SearchLakeAdvanceSearch(a);
    finishSearch(true);
}
