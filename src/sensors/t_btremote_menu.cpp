// The remote's key assignments: the "SK" settings, the key definitions they fill and the
// "Wireless Remote" menus of check boxes that choose them.
#include <string.h>

#include <initializer_list>
#include <mutex>

#include "chartsource/u_chart_generic.h"
#include "history/t_n_history.h"
#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc_objects.h"
#include "sensors/t_btremote_internal.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_remote.h"

namespace btr {
// The last value seen of each followed setting; bHandleSetting compares several of them with the
// incoming value, so that a repeated value does not rebuild a menu.
U32 s_u32Transducer2D = 0;
U32 s_u32TransducerWK = 0;
U32 s_u32TransducerVK = 0;
bool s_bChirp2D = false;
bool s_bChirpWK = false;
bool s_bChirpVK = false;
bool s_bPremiumCard = false;
U32 s_u32ChartSelection = 0;
}  // namespace btr

namespace {

using btr::TABLE_ID;

// Values outside the range of view classes: kAllClasses makes fillLocked write the column in each
// row, while kNoClass matches no row, so a key that carries it fills nothing.
constexpr U32 kAllClasses = (U32)-1;
constexpr U32 kNoClass = (U32)-2;
// A bit for a key-definition column or a choice, so c must stay below 32. The masks below come to
// 0x6, 0x8 and 0x400.
constexpr U32 col(U32 c) {
    return 1u << c;
}
constexpr U32 kPlusMinus = col(1) | col(2);
constexpr U32 kMenuKey = col(3);
constexpr U32 kMenuHold = col(10);

// One key-assignment setting: its menu-map entries, default, the table its choices index and
// the key-definition columns it fills.
struct KEY_DESC {
    char key[5];
    // Index of choice 0 in s_RemoteMenuMap. Choice i sits at first + i, so the ranges of two keys
    // must not overlap.
    U32 first;
    // With 0 the key has no check boxes, and validated answers dflt whatever value comes in.
    U32 count;
    // Must be below count unless count is 0, because validated hands it out unchecked.
    U32 dflt;
    TABLE_ID table;
    U32 cls;
    U32 columns;
};

// The ranges follow one another without gaps: SK12 takes entries 0 to 4, SK13 starts at 5 and SK03
// ends at 134, so BT_MENU_COUNT must be at least 135. A choice added to one row moves the first
// entry of each later row that has choices. SK12 and SK92 fill the same cells, as SK01 and SK03 do
// in column 7; such a cell holds whichever was written last, so a reader has to check it against
// the table in use.
const KEY_DESC kKeys[] = {
    {"SK12", 0, 5, 0, btr::TABLE_2D_PLUS_MINUS, 0, kPlusMinus},
    {"SK13", 5, 7, 0, btr::TABLE_2D_MENU, 0, kMenuKey},
    {"SK14", 12, 7, 0, btr::TABLE_2D_MENU, 0, kMenuHold},
    {"SK22", 19, 6, 0, btr::TABLE_WK_PLUS_MINUS, 1, kPlusMinus},
    {"SK23", 25, 4, 1, btr::TABLE_WK_MENU, 1, kMenuKey},
    {"SK24", 29, 4, 1, btr::TABLE_WK_MENU, 1, kMenuHold},
    {"SK32", 33, 6, 0, btr::TABLE_VK_PLUS_MINUS, 2, kPlusMinus},
    {"SK33", 39, 6, 0, btr::TABLE_VK_MENU, 2, kMenuKey},
    {"SK34", 45, 6, 0, btr::TABLE_VK_MENU, 2, kMenuHold},
    {"SK52", 51, 5, 0, btr::TABLE_VORN_PLUS_MINUS, 5, kPlusMinus},
    {"SK53", 56, 5, 0, btr::TABLE_VORN_MENU, 5, kMenuKey},
    {"SK54", 61, 5, 0, btr::TABLE_VORN_MENU, 5, kMenuHold},
    {"SK62", 66, 3, 0, btr::TABLE_NAV_PLUS_MINUS, 4, kPlusMinus},
    {"SK63", 69, 7, 0, btr::TABLE_NAV_MENU, 4, kMenuKey},
    {"SK64", 76, 7, 0, btr::TABLE_NAV_MENU, 4, kMenuHold},
    {"SK01", 83, 3, 0, btr::TABLE_MARK_HOLD, kAllClasses, col(7)},
    {"SK82", 86, 5, 0, btr::TABLE_FLASHER_PLUS_MINUS, 7, kPlusMinus},
    {"SK83", 91, 7, 1, btr::TABLE_FLASHER_MENU, 7, kMenuKey},
    {"SK84", 98, 7, 2, btr::TABLE_FLASHER_MENU, 7, kMenuHold},
    {"SK92", 105, 5, 0, btr::TABLE_ICE_2D_PLUS_MINUS, 0, kPlusMinus},
    {"SK93", 110, 10, 1, btr::TABLE_ICE_2D_MENU, 0, kMenuKey},
    {"SK94", 120, 10, 2, btr::TABLE_ICE_2D_MENU, 0, kMenuHold},
    {"SK02", 130, 2, 0, btr::TABLE_ICE_MARK, kAllClasses, col(0)},
    {"SK03", 132, 3, 2, btr::TABLE_ICE_MARK_HOLD, kAllClasses, col(7)},
    // Rotating-sonar and radar views, and "SK05": no choices in this system.
    {"SK42", 0, 0, 0, btr::TABLE_NONE, 3, kPlusMinus},
    {"SK43", 0, 0, 0, btr::TABLE_NONE, 3, kMenuKey},
    {"SK44", 0, 0, 0, btr::TABLE_NONE, 3, kMenuHold},
    {"SK72", 0, 0, 0, btr::TABLE_NONE, 6, kPlusMinus},
    {"SK73", 0, 0, 0, btr::TABLE_NONE, 6, kMenuKey},
    {"SK74", 0, 0, 0, btr::TABLE_NONE, 6, kMenuHold},
    {"SK05", 0, 0, 0, btr::TABLE_NONE, kNoClass, 0},
};

// A null result means that the key is no key assignment; bHandleSetting relies on this to tell the
// two kinds of setting apart.
const KEY_DESC* descOf(FOURCHARID fcid) {
    for (const KEY_DESC& d : kKeys)
        if (FCC(d.key) == fcid) return &d;
    return nullptr;
}

// Dereferences the result without a test, so the key must be a row of kKeys.
const KEY_DESC& desc(const char (&key)[5]) {
    return *descOf(FCC(key));
}

// The menu map and the key definitions: the check-box callbacks write them on the menu task, the
// key actions read them on the remote task. A leaf lock: nothing is called while it is held.
std::mutex s_mapLock;
// T_BTREMOTE_vSetDefaults gives each entry its key and choice number; after that fillLocked
// changes only the check mark. Until then T_BTREMOTE_bSelect finds no key in an entry and refuses
// it.
REMOTE_MENU_MAP s_RemoteMenuMap[BT_MENU_COUNT];
U32 s_u32ViewKeyDefs[REMOTE_VIEW_COUNT][REMOTE_KEY_DEF_COLUMNS];

// Remote task only: what is registered, under which names.
MENU_TEXT s_apRegisteredName[BT_MENU_COUNT];
bool s_bMenusRegistered = false;
enum SETUP { SETUP_2D = 0, SETUP_WK, SETUP_VK, SETUP_VORN, SETUP_ZAD, SETUP_OPTIONS, SETUP_COUNT };
bool s_bSetupRegistered[SETUP_COUNT];
// The mode each menu was registered in, which may differ from the current one by the time the menu
// is removed.
bool s_bSetupIce[SETUP_COUNT];

// The caller holds s_mapLock; the value is already valid for the key.
void fillLocked(const KEY_DESC& d, U32 value) {
    for (U32 c = 0; c < REMOTE_VIEW_COUNT; c++) {
        if (d.cls != kAllClasses && d.cls != c) continue;
        for (U32 column = 0; column < REMOTE_KEY_DEF_COLUMNS; column++)
            if (d.columns & col(column)) s_u32ViewKeyDefs[c][column] = value;
    }
    // Rewrites the whole range, so exactly one box of a key is marked: value 2 for SK53 writes
    // entries 56 to 60 and leaves only 58 selected.
    for (U32 i = 0; i < d.count; i++) s_RemoteMenuMap[d.first + i].bIsSelected = i == value;
}

// With five choices and default 0, a value of 4 is kept and 5 becomes 0.
U32 validated(const KEY_DESC& d, U32 value) {
    if (d.count == 0) return d.dflt;
    return value < d.count ? value : d.dflt;
}

U32 fetchChoice(const KEY_DESC& d) {
    U32 v = d.dflt;
    // The default is set again after a failed fetch, so the result does not depend on what the
    // call left in v.
    if (!H_DATABASE_bFetchU32(FCC(d.key), &v)) v = d.dflt;
    return validated(d, v);
}

// Publishes a choice the menus no longer offer in its place.
void force(const KEY_DESC& d, U32 value) {
    H_DATABASE_bUpdateValueU32(FCC(d.key), value, P_NORMAL);
    // Brings the check marks and key definitions up to date at once, without waiting for the
    // setting to come back through bHandleSetting. This takes s_mapLock, which is not recursive,
    // so the caller must not hold it.
    T_BTREMOTE_vSetSelected(FCC(d.key), value);
}

// Single-item arrays of the sub-menu names: a sub-menu item keeps its choice list by reference.
const MENU_TEXT kSubMenus[] = {
    Remote_Wireless_Remote,
    Remote_Sonar_2D,
    Remote_Sonar_WK,
    Remote_Sonar_VK,
    Remote_Chart_Vorlane,
    Remote_Chart_Zadavezor,
    Remote_Options,
    Remote_Flasher,
    Remote_Sonar_2D_PlusMinus,
    Remote_Sonar_2D_Menu,
    Remote_Sonar_2D_Hold,
    Remote_Flasher_PlusMinus,
    Remote_Flasher_Menu,
    Remote_Flasher_Hold,
    Remote_Sonar_WK_PlusMinus,
    Remote_Sonar_WK_Menu,
    Remote_Sonar_WK_Hold,
    Remote_Sonar_VK_PlusMinus,
    Remote_Sonar_VK_Menu,
    Remote_Sonar_VK_Hold,
    Remote_Chart_Vorlane_PlusMinus,
    Remote_Chart_Vorlane_Menu,
    Remote_Chart_Vorlane_Hold,
    Remote_Chart_Zadavezor_PlusMinus,
    Remote_Chart_Zadavezor_Menu,
    Remote_Chart_Zadavezor_Hold,
    Remote_Mark,
    Remote_Mark_Hold,
};

// Returns the address of a static element because the address of the parameter would dangle after
// the call. A name that is not in kSubMenus gets the first element, so a new sub-menu has to be
// added to that array too.
const MENU_TEXT* self(MENU_TEXT name) {
    for (const MENU_TEXT& t : kSubMenus)
        if (t == name) return &t;
    return &kSubMenus[0];
}

struct LIST {
    MENU_TEXT name;
    FOURCHARID key;
    U32 skip;  // choices not offered, one bit each
};

// Adds the sub-menu before its check boxes, which name it as their parent.
void registerList(MENU_TEXT parent, U32 prio, const LIST& l) {
    const KEY_DESC& d = *descOf(l.key);
    U_MENU_bRegisterSubMenuSubMenu(l.name, parent, nullptr, (MENU_PRIORITY)prio, self(l.name), self(l.name),
                                   nullptr, 1, M_BASIC);
    U32 count = 0;
    const REMOTE_KEY_ACTION* table = btr::pTable(d.table, &count);
    // Stops at the shorter of the key's range and the table's present length, so neither the menu
    // map nor the table is read past its end.
    for (U32 c = 0; c < d.count && c < count; c++) {
        if (l.skip & col(c)) continue;
        // The index handed to both callbacks, which is all they need to find the key and the
        // choice: choice 3 of SK63 is entry 72.
        const U32 entry = d.first + c;
        // Removal goes by name, and vRefreshActions may have rebuilt the table by then, so the
        // name used here is remembered.
        s_apRegisteredName[entry] = table[c].pString;
        // The priority follows the choice number, so a skipped choice leaves a gap and the others
        // keep their places.
        U_MENU_bRegisterSubMenuCheckBoxMenu(table[c].pString, l.name, nullptr, (MENU_PRIORITY)(c + 2), entry,
                                            T_BTREMOTE_bIsSelected, T_BTREMOTE_bSelect, M_BASIC);
    }
}

// Takes out the items first and their sub-menu last. It works from the remembered names alone, so
// a skip mask or table length that has changed since registration does not matter.
void unregisterList(MENU_TEXT parent, const LIST& l) {
    const KEY_DESC& d = *descOf(l.key);
    for (U32 c = 0; c < d.count; c++) {
        MENU_TEXT& name = s_apRegisteredName[d.first + c];
        // A null name belongs to a choice that was skipped or lay beyond the table, so there is
        // nothing to remove.
        if (name) U_MENU_bUnregisterSubMenuItem(l.name, name);
        // The reference clears the stored slot, so a later removal does not use a stale name.
        name = nullptr;
    }
    U_MENU_bUnregisterSubMenuItem(parent, l.name);
}

// The view comes first because the three lists hang below it, at priorities 2, 3 and 4.
void registerView(MENU_TEXT view, U32 prio, const LIST (&lists)[3]) {
    U_MENU_bRegisterSubMenuSubMenu(view, Remote_Wireless_Remote, nullptr, (MENU_PRIORITY)prio, self(view),
                                   self(view), nullptr, 1, M_BASIC);
    for (U32 i = 0; i < 3; i++) registerList(view, 2 + i, lists[i]);
}

// Reverses registerView from the leaves up: the lists go while their parent still exists.
void unregisterView(MENU_TEXT view, const LIST (&lists)[3]) {
    for (const LIST& l : lists) unregisterList(view, l);
    U_MENU_bUnregisterSubMenuItem(Remote_Wireless_Remote, view);
}

// Runs the routine's registration or removal once per state change.
template <typename Fn>
void toggle(SETUP which, BOOLEAN bEnable, Fn&& fn) {
    if (bEnable) {
        if (s_bSetupRegistered[which]) return;
        // Kept for the removal: if the mode changes to ice while the normal 2D lists are
        // registered, the next call with FALSE still removes the normal lists and not the ice
        // ones.
        s_bSetupIce[which] = btr::s_bInIceMode;
        fn(true, s_bSetupIce[which]);
        s_bSetupRegistered[which] = true;
    } else {
        if (!s_bSetupRegistered[which]) return;
        fn(false, s_bSetupIce[which]);
        s_bSetupRegistered[which] = false;
    }
}

// The removal has to come first, since toggle ignores an enable for a menu that is already
// registered. Before the main menu exists this does nothing; vRegisterMenusOnce will then build
// from the settings as they stand.
void rebuild(void (*setup)(BOOLEAN)) {
    if (!s_bMenusRegistered) return;
    setup(FALSE);
    setup(TRUE);
}

void rebuildOtherCharts() {
    rebuild(T_BTREMOTE_vSetupChartVorlaneMenu);
}

// Stores the new value and reports true only when it differs, so that the caller can skip the
// refresh and rebuild for a repeat.
bool changedU32(U32* pStore, U32 v) {
    if (*pStore == v) return false;
    *pStore = v;
    return true;
}

bool changedBool(bool* pStore, bool v) {
    if (*pStore == v) return false;
    *pStore = v;
    return true;
}

// Subscribed in addition to the keys of kKeys. Each needs a branch in bHandleSetting, which
// otherwise reports it as not handled.
const FOURCHARID kFollowed[] = {FCC("YCFE"), FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YCIE"), FCC("YCJE"),
                                FCC("IPEN"), FCC("IPCS"), FCC("CSD0"), FCC("CSD1"), FCC("CSL0"), FCC("CSL1")};

}  // namespace

U32 T_BTREMOTE_u32ViewKeyDef(REMOTE_KEY_VIEW eView, U32 u32Column) {
    // The 0 returned here looks the same as choice 0, so a caller cannot detect a bad view or
    // column from the result.
    if (eView < 0 || eView >= REMOTE_VIEW_COUNT || u32Column >= REMOTE_KEY_DEF_COLUMNS) return 0;
    std::lock_guard<std::mutex> lock(s_mapLock);
    return s_u32ViewKeyDefs[eView][u32Column];
}

REMOTE_MENU_MAP T_BTREMOTE_sMenuMapEntry(U32 u32Entry) {
    if (u32Entry >= BT_MENU_COUNT) return {0, 0, FALSE};
    std::lock_guard<std::mutex> lock(s_mapLock);
    return s_RemoteMenuMap[u32Entry];
}

BOOLEAN T_BTREMOTE_bIsSelected(U32 u32Entry) {
    if (u32Entry >= BT_MENU_COUNT) return FALSE;
    std::lock_guard<std::mutex> lock(s_mapLock);
    return s_RemoteMenuMap[u32Entry].bIsSelected;
}

// Runs when a box is chosen: entry 27 holds SK23 and position 2, so column 3 of class 1 becomes 2,
// entry 27 alone is marked within 25 to 28, and SK23 is published as 2.
BOOLEAN T_BTREMOTE_bSelect(U32 u32Entry) {
    if (u32Entry >= BT_MENU_COUNT) return FALSE;
    FOURCHARID key;
    U32 value;
    {
        // Key and value are copied out under the lock, and the database is called only after this
        // block has released it; calling it inside would break the leaf-lock rule.
        std::lock_guard<std::mutex> lock(s_mapLock);
        key = s_RemoteMenuMap[u32Entry].fcid;
        value = s_RemoteMenuMap[u32Entry].u32MenuPosition;
        const KEY_DESC* d = descOf(key);
        // An entry whose key is unknown is refused before anything has been written or published.
        if (!d) return FALSE;
        fillLocked(*d, value);
    }
    H_DATABASE_bUpdateValueU32(key, value, P_NORMAL);
    return TRUE;
}

// Applies a value from the database or from force without publishing it. An unknown key is
// ignored. A value out of range is replaced only here: SK62 = 5 acts as 0, while the database
// keeps 5.
void T_BTREMOTE_vSetSelected(FOURCHARID fcid, U32 u32Value) {
    const KEY_DESC* d = descOf(fcid);
    if (!d) return;
    const U32 value = validated(*d, u32Value);
    if (value != u32Value)
        log_me("[%d]%s: %c%c%c%c = %u is no choice, taking %u", __LINE__, __func__, d->key[0], d->key[1],
               d->key[2], d->key[3], u32Value, value);
    std::lock_guard<std::mutex> lock(s_mapLock);
    fillLocked(*d, value);
}

// Prepares the menu map, publishes the defaults, then applies what the database holds and
// refreshes the action tables. The order matters, because each step uses the result of the one
// before.
void T_BTREMOTE_vSetDefaults(BOOLEAN bSetFactoryDefaults) {
    const U32 prio = bSetFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
    {
        std::lock_guard<std::mutex> lock(s_mapLock);
        // Clears all marks as well; the vSetSelected calls below set one again for each key that
        // has choices.
        for (const KEY_DESC& d : kKeys)
            for (U32 i = 0; i < d.count; i++) s_RemoteMenuMap[d.first + i] = {i, FCC(d.key), FALSE};
    }
    for (const KEY_DESC& d : kKeys)
        H_DATABASE_bUpdateEverythingU32(FCC(d.key), d.dflt, prio, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    for (const KEY_DESC& d : kKeys) {
        U32 v = d.dflt;
        // The value is read back rather than taken to be the default, so whatever the database
        // holds after the update is what the keys use.
        H_DATABASE_bFetchU32(FCC(d.key), &v);
        T_BTREMOTE_vSetSelected(FCC(d.key), v);
    }
    U32 v = 0;
    btr::s_u32ChartSelection = H_DATABASE_bFetchU32(FCC("IPCS"), &v) ? v : 0;
    BOOLEAN b = FALSE;
    btr::s_bPremiumCard = H_DATABASE_bFetchBoolean(FCC("IPEN"), &b) && b;
    // The assignment inside the argument clears v before the fetch, so nothing is carried over
    // from the previous setting.
    btr::s_u32TransducerWK = H_DATABASE_bFetchU32(FCC("YST2"), &(v = 0)) ? v : 0;
    btr::s_u32TransducerVK = H_DATABASE_bFetchU32(FCC("YST3"), &(v = 0)) ? v : 0;
    btr::s_u32Transducer2D = H_DATABASE_bFetchU32(FCC("YST1"), &(v = 0)) ? v : 0;
    btr::vResetLink(prio);
    // Comes after the reads above because the tables are built from those settings.
    btr::vRefreshActions();
}

void T_BTREMOTE_vSetupSonar2DMenu(BOOLEAN bEnable) {
    toggle(SETUP_2D, bEnable, [](bool on, bool ice) {
        // Ice mode has two views here, the flasher and 2D with its own SK9x keys, where normal
        // mode has one. The flag is the mode of registration, so both branches serve removal as
        // well.
        if (ice) {
            static const LIST kFlasher[3] = {{Remote_Flasher_PlusMinus, FCC("SK82"), 0},
                                             {Remote_Flasher_Menu, FCC("SK83"), 0},
                                             {Remote_Flasher_Hold, FCC("SK84"), 0}};
            static const LIST kIce2D[3] = {{Remote_Sonar_2D_PlusMinus, FCC("SK92"), 0},
                                           {Remote_Sonar_2D_Menu, FCC("SK93"), 0},
                                           {Remote_Sonar_2D_Hold, FCC("SK94"), 0}};
            if (on) {
                registerView(Remote_Flasher, 2, kFlasher);
                registerView(Remote_Sonar_2D, 2, kIce2D);
            } else {
                unregisterView(Remote_Flasher, kFlasher);
                unregisterView(Remote_Sonar_2D, kIce2D);
            }
            return;
        }
        static const LIST k2D[3] = {{Remote_Sonar_2D_PlusMinus, FCC("SK12"), 0},
                                    {Remote_Sonar_2D_Menu, FCC("SK13"), col(0)},
                                    {Remote_Sonar_2D_Hold, FCC("SK14"), col(0)}};
        if (!on) return unregisterView(Remote_Sonar_2D, k2D);
        // Choice 0 is not offered for these two keys, so a stored 0 would leave the list without a
        // marked box. The default of SK13 is 0, for example: it is published as 1 and entry 6 is
        // marked. This comes before registration so that the boxes start out right.
        for (FOURCHARID k : {FCC("SK13"), FCC("SK14")})
            if (fetchChoice(*descOf(k)) == 0) force(*descOf(k), 1);
        registerView(Remote_Sonar_2D, 2, k2D);
    });
}

void T_BTREMOTE_vSetupSonarWKMenu(BOOLEAN bEnable) {
    // Only enabling is refused in ice mode. Removal must still get through, or a menu registered
    // before the mode changed could not be taken away.
    if (bEnable && btr::s_bInIceMode) return;
    toggle(SETUP_WK, bEnable, [](bool on, bool) {
        static const LIST kWK[3] = {{Remote_Sonar_WK_PlusMinus, FCC("SK22"), 0},
                                    {Remote_Sonar_WK_Menu, FCC("SK23"), col(0)},
                                    {Remote_Sonar_WK_Hold, FCC("SK24"), col(0)}};
        if (!on) return unregisterView(Remote_Sonar_WK, kWK);
        // As with the 2D keys, a stored 0 has no box in these lists and is moved to choice 1
        // first.
        for (FOURCHARID k : {FCC("SK23"), FCC("SK24")})
            if (fetchChoice(*descOf(k)) == 0) force(*descOf(k), 1);
        registerView(Remote_Sonar_WK, 3, kWK);
    });
}

void T_BTREMOTE_vSetupSonarVKMenu(BOOLEAN bEnable) {
    // Removal stays possible in ice mode, as for the WK menu.
    if (bEnable && btr::s_bInIceMode) return;
    toggle(SETUP_VK, bEnable, [](bool on, bool) {
        static const LIST kVK[3] = {{Remote_Sonar_VK_PlusMinus, FCC("SK32"), 0},
                                    {Remote_Sonar_VK_Menu, FCC("SK33"), 0},
                                    {Remote_Sonar_VK_Hold, FCC("SK34"), 0}};
        if (on)
            registerView(Remote_Sonar_VK, 4, kVK);
        else
            unregisterView(Remote_Sonar_VK, kVK);
    });
}

void T_BTREMOTE_vSetupChartVorlaneMenu(BOOLEAN bEnable) {
    toggle(SETUP_VORN, bEnable, [](bool on, bool) {
        // With a chart of the system's own format the depth shading choices do not apply.
        const bool bOwnFormat = U_CHART_GENERIC_bIsChartVossart() && !U_CHART_GENERIC_bIsChartTarnmark();
        // Not const, unlike the other views' lists, because the choices offered depend on the
        // chart and are worked out again at each registration.
        static LIST kVorn[3] = {{Remote_Chart_Vorlane_PlusMinus, FCC("SK52"), 0},
                                {Remote_Chart_Vorlane_Menu, FCC("SK53"), 0},
                                {Remote_Chart_Vorlane_Hold, FCC("SK54"), 0}};
        if (!on) return unregisterView(Remote_Chart_Vorlane, kVorn);
        // The mask has each bit set except 0 and 1, so of the five choices of SK52 the last three
        // are left out.
        kVorn[0].skip = bOwnFormat ? ~(col(0) | col(1)) : 0;
        // A stored 3, say, would have no box now, so it is replaced by 0 before the list is built.
        if (bOwnFormat && fetchChoice(desc("SK52")) > 1) force(desc("SK52"), 0);
        registerView(Remote_Chart_Vorlane, 6, kVorn);
    });
}

void T_BTREMOTE_vSetupChartZadavezorMenu(BOOLEAN bEnable) {
    toggle(SETUP_ZAD, bEnable, [](bool on, bool) {
        static LIST kZad[3] = {{Remote_Chart_Zadavezor_PlusMinus, FCC("SK62"), 0},
                               {Remote_Chart_Zadavezor_Menu, FCC("SK63"), 0},
                               {Remote_Chart_Zadavezor_Hold, FCC("SK64"), 0}};
        if (!on) return unregisterView(Remote_Chart_Zadavezor, kZad);
        // Choice 3 of the menu key and of its hold is offered only while s_bPremiumCard is set;
        // otherwise the mask is 8 and the boxes for entries 72 and 79 are not registered.
        const U32 skip = btr::s_bPremiumCard ? 0 : col(3);
        kZad[1].skip = kZad[2].skip = skip;
        // Moves a stored 3 to 0, so that the keys do not keep an assignment the menu no longer
        // shows.
        if (!btr::s_bPremiumCard)
            for (FOURCHARID k : {FCC("SK63"), FCC("SK64")})
                if (fetchChoice(*descOf(k)) == 3) force(*descOf(k), 0);
        registerView(Remote_Chart_Zadavezor, 7, kZad);
    });
}

void T_BTREMOTE_vSetupOptionsMenu(BOOLEAN bEnable) {
    toggle(SETUP_OPTIONS, bEnable, [](bool on, bool ice) {
        static const LIST kMarkHold = {Remote_Mark_Hold, FCC("SK01"), 0};
        static const LIST kIceMark = {Remote_Mark, FCC("SK02"), 0};
        static const LIST kIceMarkHold = {Remote_Mark_Hold, FCC("SK03"), 0};
        if (on) {
            U_MENU_bRegisterSubMenuSubMenu(Remote_Options, Remote_Wireless_Remote, nullptr, (MENU_PRIORITY)9,
                                           self(Remote_Options), self(Remote_Options), nullptr, 1, M_BASIC);
            // Ice mode assigns the mark key and its hold separately through SK02 and SK03; normal
            // mode offers only the hold, SK01.
            if (ice) {
                registerList(Remote_Options, 2, kIceMark);
                registerList(Remote_Options, 3, kIceMarkHold);
            } else {
                registerList(Remote_Options, 2, kMarkHold);
            }
            U_MENU_bRegisterSubMenuActionMenu(Remote_Sync_New_Remote, Remote_Options, nullptr,
                                              (MENU_PRIORITY)5, T_BTREMOTE_vSyncNewRemote, FALSE, M_BASIC);
            return;
        }
        // The sync item was registered outside registerList, so unregisterList does not know it
        // and it has to be removed by name before its parent goes.
        U_MENU_bUnregisterSubMenuItem(Remote_Options, Remote_Sync_New_Remote);
        if (ice) {
            unregisterList(Remote_Options, kIceMark);
            unregisterList(Remote_Options, kIceMarkHold);
        } else {
            unregisterList(Remote_Options, kMarkHold);
        }
        U_MENU_bUnregisterSubMenuItem(Remote_Wireless_Remote, Remote_Options);
    });
}

namespace btr {

void vRegisterMenusOnce(void) {
    if (s_bMenusRegistered) return;
    if (!U_MENU_bRegisterMainSubMenu(Remote_Wireless_Remote, Accessories, MENU_BTREMOTE,
                                     self(Remote_Wireless_Remote), self(Remote_Wireless_Remote), nullptr, 1,
                                     M_BASIC))
        return;  // no menu task yet: the next link-up tries again
    // Set only once the main menu has been accepted. While it is false, rebuild does nothing and
    // the next call starts again from the top.
    s_bMenusRegistered = true;
    T_BTREMOTE_vSetupSonar2DMenu(TRUE);
    // In ice mode this call and the next return without registering anything.
    T_BTREMOTE_vSetupSonarWKMenu(TRUE);
    T_BTREMOTE_vSetupSonarVKMenu(TRUE);
    T_BTREMOTE_vSetupChartVorlaneMenu(TRUE);
    T_BTREMOTE_vSetupChartZadavezorMenu(TRUE);
    T_BTREMOTE_vSetupOptionsMenu(TRUE);
}

void vSubscribeSettings(void) {
    for (const KEY_DESC& d : kKeys)
        H_DATABASE_bRegisterForDataWithConditions(FCC(d.key), M_BT_REMOTE, TRUE, FALSE, FALSE);
    for (FOURCHARID k : kFollowed)
        H_DATABASE_bRegisterForDataWithConditions(k, M_BT_REMOTE, TRUE, FALSE, FALSE);
    // Subscribing comes first, so that a change made while these are read still arrives as mail.
    // The transducer, card and chart settings are read in T_BTREMOTE_vSetDefaults instead.
    BOOLEAN b = FALSE;
    s_bChirp2D = H_DATABASE_bFetchBoolean(FCC("YCFE"), &b) && b;
    s_bChirpWK = H_DATABASE_bFetchBoolean(FCC("YCIE"), &(b = FALSE)) && b;
    s_bChirpVK = H_DATABASE_bFetchBoolean(FCC("YCJE"), &(b = FALSE)) && b;
}

// Runs on the remote task for each setting mail. Where tables and menus both depend on a setting,
// the order is store, refresh, rebuild: registerList takes its names and length from the tables,
// so a rebuild before the refresh would show the old choices.
bool bHandleSetting(FOURCHARID fcid, DB_DATA_TYPE value, BOOLEAN) {
    if (descOf(fcid)) {
        T_BTREMOTE_vSetSelected(fcid, value.u32Val);
        return true;
    }
    const U32 v = value.u32Val;
    if (fcid == FCC("YCFE")) {
        if (changedBool(&s_bChirp2D, v != 0)) {
            vRefreshActions();
            rebuild(T_BTREMOTE_vSetupSonar2DMenu);
        }
    } else if (fcid == FCC("YST1")) {
        if (changedU32(&s_u32Transducer2D, v)) {
            vRefreshActions();
            rebuild(T_BTREMOTE_vSetupSonar2DMenu);
        }
    } else if (fcid == FCC("YST2")) {
        // In composite mode WK has no chirp flag of its own and takes over the one of VK.
        if (T_N_HISTORY_bGetCompositeWKMode()) s_bChirpWK = s_bChirpVK;
        if (changedU32(&s_u32TransducerWK, v)) {
            vRefreshActions();
            rebuild(T_BTREMOTE_vSetupSonarWKMenu);
        }
    } else if (fcid == FCC("YST3")) {
        // The menu is removed before the transducer changes and comes back only for a value other
        // than 0, so 0 leaves the VK view without a menu.
        if (s_bMenusRegistered) T_BTREMOTE_vSetupSonarVKMenu(FALSE);
        s_u32TransducerVK = v;
        vRefreshActions();
        if (s_bMenusRegistered && v != 0) T_BTREMOTE_vSetupSonarVKMenu(TRUE);
    } else if (fcid == FCC("YCIE")) {
        if (changedBool(&s_bChirpWK, v != 0)) {
            vRefreshActions();
            rebuild(T_BTREMOTE_vSetupSonarWKMenu);
        }
    } else if (fcid == FCC("YCJE")) {
        s_bChirpVK = v != 0;
        if (T_N_HISTORY_bGetCompositeWKMode()) s_bChirpWK = s_bChirpVK;
        vRefreshActions();
        rebuild(T_BTREMOTE_vSetupSonarVKMenu);
        // The WK flag has just followed the VK one, so the WK lists may have changed too.
        if (T_N_HISTORY_bGetCompositeWKMode()) rebuild(T_BTREMOTE_vSetupSonarWKMenu);
    } else if (fcid == FCC("IPEN")) {
        s_bPremiumCard = v != 0;
        rebuild(T_BTREMOTE_vSetupChartZadavezorMenu);
    } else if (fcid == FCC("IPCS")) {
        // The rebuild makes T_BTREMOTE_vSetupChartVorlaneMenu ask for the chart's format again,
        // which decides its skip mask.
        if (changedU32(&s_u32ChartSelection, v)) rebuildOtherCharts();
    } else if (fcid == FCC("CSD0") || fcid == FCC("CSD1") || fcid == FCC("CSL0") || fcid == FCC("CSL1")) {
        rebuildOtherCharts();
    } else {
        return false;
    }
    return true;
}

U32 u32KeyDef(REMOTE_KEY_VIEW eView, U32 u32Column) {
    return T_BTREMOTE_u32ViewKeyDef(eView, u32Column);
}

U32 u32DefaultChoice(REMOTE_KEY_VIEW eView, U32 u32Column) {
    const bool ice = s_bInIceMode;
    // Columns 0 and 7 are filled by kAllClasses rows, whose class equals no view, so the loop
    // below would not find them. In column 7 the default is 2 in ice mode and 0 otherwise.
    if (u32Column == 0) return desc("SK02").dflt;
    if (u32Column == 7) return ice ? desc("SK03").dflt : desc("SK01").dflt;
    for (const KEY_DESC& d : kKeys) {
        if (d.cls != (U32)eView || !(d.columns & col(u32Column))) continue;
        // The ice and the normal 2D keys share class 0.
        const bool iceKey = d.key[2] == '9';
        if (eView == REMOTE_VIEW_SONAR_2D && iceKey != ice) continue;
        return d.dflt;
    }
    // Reached for a column that no key of the view fills, such as column 4.
    return 0;
}

}  // namespace btr
