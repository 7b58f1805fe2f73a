#include "chartsource/t_chart_select.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "base/u_wstring.h"
#include "graphics/g_color.h"
#include "graphics/g_entry_draw.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_icons.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

namespace {

constexpr U32 kRowHeight = 40;
constexpr U32 kMinWidth = 176;
constexpr U32 kWidestEntry = 599;
constexpr U32 kFooter = 24;
constexpr U32 kOverlayRows = 10;
// Key bits of the key messages: the view key, the cursor pad, the info key.
constexpr U32 kViewKey = 8, kCursorKey = 16, kInfoKey = 512;
constexpr U32 kAllKeys = 0x1FFFE;

// The lake list, like the layer list, is held under mutex 99: the nav task frees it when a card
// goes, the menu task builds it, this task walks it on keys and the view task while it draws.
CS_LLItem* s_pLakeListHead;
CS_LLItem* s_pLakeListTail;
CS_LLItem* s_pSelectedLLItem;
LAYERINFONODE* s_pAvailableLayers;
U32 s_u32NumLayerEntries;
U32 s_u32NumGroups;
S32 s_s32LakeListIndex = 1;
S32 s_s32LayerIndex;
S32 s_s32LakeTopIndex = 1, s_s32LakeBottomIndex = 8;
S32 s_s32LayerTopIndex, s_s32LayerBottomIndex = 7;
U32 s_u32MaxLakesOnScreen = 8, s_u32MaxLayersOnScreen = 8, s_u32MaxLayersAllowedOnScreen = 8;
U32 s_u32ActualLakeMenuWidth = kMinWidth, s_u32ActualLayerMenuWidth = kMinWidth;
S32 s_s32SelectedIndexBase, s_s32SelectedIndexOverlay = -1, s_s32SelectedIndexOverlayR = -1;
S32 s_s32GroupIndexBase, s_s32GroupIndexOverlay = -1, s_s32GroupIndexOverlayR = -1;
std::atomic<bool> s_bBaseMenuUp{false}, s_bOverlayMenuUp{false};
bool s_bEskerrit;
std::atomic<bool> s_bLakesReady{false}, s_bLayersReady{false};
std::atomic<bool> s_bManualBase{false}, s_bManualOverlay{false}, s_bManualOverlayR{false};
S32 s_s32MenuIndex;  // the menu's highlighted item position when the base window opened

struct Mutex99 {
    Mutex99() { L_MUTEX_LockWait(RES_CHART_SELECT_MENU); }
    ~Mutex99() { L_MUTEX_Unlock(RES_CHART_SELECT_MENU); }
};

const FONT_DEF* font() {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
}

U32 textWidth(const char* text) {
    return G_STRING_u32GetWidth(font(), text);
}

// Row counts of the base window for menu position m; never below one row.
U32 rows(S32 top, S32 m) {
    const S32 n = (top - 54 * m) / (S32)kRowHeight;
    return n > 0 ? (U32)n : 1;
}

// Under mutex 99.
void freeLakes() {
    s_bLakesReady = false;
    for (CS_LLItem* p = s_pLakeListHead; p;) {
        CS_LLItem* next = p->pNextItem;
        H_MEMORY_vFree(p);
        p = next;
    }
    s_pLakeListHead = s_pLakeListTail = s_pSelectedLLItem = nullptr;
    s_s32LakeListIndex = 1;
}

// Under mutex 99.
void freeLayers() {
    s_bLayersReady = false;
    if (s_pAvailableLayers) H_MEMORY_vFree(s_pAvailableLayers);
    s_pAvailableLayers = nullptr;
    s_u32NumLayerEntries = 0;
}

CS_LLItem* addLake(const char* name, S32 group, U32 layers) {
    auto* item = static_cast<CS_LLItem*>(H_MEMORY_pvMalloc(sizeof(CS_LLItem)));
    memset(item, 0, sizeof *item);
    U_WSTRING_vAscii2Unicode(item->cLakeName, name, 31, FALSE);
    item->s32Grouping = group;
    item->u32NumLayers = layers;
    if (s_pLakeListTail)
        s_pLakeListTail->pNextItem = item;
    else
        s_pLakeListHead = item;
    s_pLakeListTail = item;
    return item;
}

U32 lakeCount() {
    U32 n = 0;
    for (const CS_LLItem* p = s_pLakeListHead; p; p = p->pNextItem) n++;
    return n;
}

CS_LLItem* lakeAt(S32 row) {
    S32 i = 1;
    for (CS_LLItem* p = s_pLakeListHead; p; p = p->pNextItem, i++)
        if (i == row) return p;
    return nullptr;
}

// One entry per group with a lake name.
void addGroupLakes(U32 groups) {
    for (U32 g = 0; g < groups; g++)
        if (const char* name = U_CHART_GENERIC_pGetTressetLakeName(g))
            addLake(name, (S32)g, U_CHART_GENERIC_u32NumberLayers(g));
}

void tone(bool good) {
    L_SEMA_Signal(good ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}

void registerWindow() {
    U_VIEW_bRegisterLayer(T_CHART_SELECT_vDrawMasterList, NAV_CHART_SELECT_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
    U_KEYBOARD_bRegisterKeys(M_CHART_SELECT, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_CHART_SELECT, kCursorKey, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

void closeEverything() {
    U_KEYBOARD_bUnregisterKeys(M_CHART_SELECT, kAllKeys);
    U_VIEW_bUnRegisterLayer(NAV_CHART_SELECT_LAYER);
    T_CHART_SELECT_vCleanUp();
    s_bBaseMenuUp = false;
    s_bOverlayMenuUp = false;
}

// Cursor left and the view key: from the layer window back to the lakes, else close.
void back() {
    {
        Mutex99 lock;
        if (s_pAvailableLayers && lakeCount() > 1) {
            freeLayers();
            s_s32LayerIndex = 0;
            return;
        }
    }
    closeEverything();
}

void writeChoice(const LAYERINFONODE& e) {
    const S32 index = (S32)e.u32Index;
    if (s_bBaseMenuUp) {
        if (index < 0) return;  // nothing to choose: the list has no layer
        s_bManualBase = true;
        s_s32SelectedIndexBase = index;
        H_DATABASE_bUpdateValueU32(FCC("CLMB"), (U32)index, P_NORMAL);
        s_s32GroupIndexBase = e.s32GroupIndex;
    } else if (!s_bEskerrit) {
        s_bManualOverlay = true;
        s_s32SelectedIndexOverlay = index;
        H_DATABASE_bUpdateValueS32(FCC("CLMO"), index, P_NORMAL);
        s_s32GroupIndexOverlay = e.s32GroupIndex;
    } else {
        s_bManualOverlayR = true;
        s_s32SelectedIndexOverlayR = index;
        H_DATABASE_bUpdateValueS32(FCC("CLRO"), index, P_NORMAL);
        s_s32GroupIndexOverlayR = e.s32GroupIndex;
    }
}

S32 currentChoice() {
    if (s_bBaseMenuUp) return s_s32SelectedIndexBase;
    return s_bEskerrit ? s_s32SelectedIndexOverlayR : s_s32SelectedIndexOverlay;
}

// Layer entries of a group with "OFF" first (overlay windows with a single lake).
void buildWithOff(U32 group, U32 layers) {
    Mutex99 lock;
    T_CHART_SELECT_vBuildLayerList(group, layers + 1);
    auto* e = s_pAvailableLayers;
    memmove(&e[1], &e[0], layers * sizeof(LAYERINFONODE));
    memset(&e[0], 0, sizeof e[0]);
    e[0].u32Index = (U32)-1;
    e[0].s32GroupIndex = -1;
    U_WSTRING_vAscii2Unicode(e[0].cLakeName, "OFF", 31, FALSE);
    U_WSTRING_vAscii2Unicode(e[0].cLayerName, "OFF", 7, FALSE);
    U_WSTRING_vAscii2Unicode(e[0].cLayerDescriptor, "OFF", 63, FALSE);
    s_bLayersReady = true;
}

void keyChange(const MSG_KEY_CHANGE* k) {
    if (k->key == kCursorKey) {
        switch (k->cursor) {
            case CURSOR_NORTH:
            case CURSOR_SOUTH: {
                Mutex99 lock;
                const bool layers = s_pAvailableLayers != nullptr;
                const S32 step = k->cursor == CURSOR_NORTH ? -1 : 1;
                if (layers) {
                    const S32 n = (S32)s_u32NumLayerEntries;
                    if (n > 0) s_s32LayerIndex = (s_s32LayerIndex + step + n) % n;
                    T_CHART_SELECT_vFindTopAndBottom(FALSE, FALSE, (U32)s_s32LayerIndex);
                } else {
                    const S32 n = (S32)lakeCount();
                    if (n > 0) s_s32LakeListIndex = (s_s32LakeListIndex - 1 + step + n) % n + 1;
                    T_CHART_SELECT_vFindTopAndBottom(TRUE, FALSE, (U32)s_s32LakeListIndex);
                    s_pSelectedLLItem = lakeAt(s_s32LakeListIndex);
                }
                tone(true);
                break;
            }
            case CURSOR_EAST:
                T_CHART_SELECT_vHandleCursorKeyEast();
                break;
            case CURSOR_WEST:
                back();
                break;
            default:
                break;
        }
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    } else if (k->key == kInfoKey) {
        bool open;
        {
            Mutex99 lock;
            open = s_pAvailableLayers || s_pSelectedLLItem;
        }
        if (open)
            T_CHART_SELECT_vHandleCursorKeyEast();
        else
            tone(false);
    } else if (k->key == kViewKey) {
        back();
        tone(true);
    } else {
        log_me("[%d]%s: received %d\n", __LINE__, __func__, (int)k->key);
        if (k->state == KEY_DOWN) tone(false);
    }
}

void newData(const MESSAGE_NEW_DATA* d) {
    const S32 v = d->dbValue.s32Val;
    struct Target {
        FOURCHARID id;
        S32* var;
        const char* name;
    } targets[] = {{FCC("CLGB"), &s_s32GroupIndexBase, "s_s32GroupIndexBase"},
                   {FCC("CLMB"), &s_s32SelectedIndexBase, "s_s32SelectedIndexBase"},
                   {FCC("CLGO"), &s_s32GroupIndexOverlay, "s_s32GroupIndexOverlay"},
                   {FCC("CLMO"), &s_s32SelectedIndexOverlay, "s_s32SelectedIndexOverlay"},
                   {FCC("CLRO"), &s_s32SelectedIndexOverlayR, "s_s32SelectedIndexOverlayR"},
                   {FCC("CLGR"), &s_s32GroupIndexOverlayR, "s_s32GroupIndexOverlayR"}};
    for (const Target& t : targets)
        if (d->FourCharId == t.id) {
            *t.var = v;
            log_me("[%d]%s: %s %d", __LINE__, __func__, t.name, (int)v);
            return;
        }
    if (d->FourCharId == FCC("CMNU") && d->dbValue.u32Val == 0) {
        s_bBaseMenuUp = false;
        s_bOverlayMenuUp = false;
    }
}

// Drawing helpers (logical coordinates, y up).
constexpr auto fill = G_ENTRY_vFill;
constexpr auto frame = G_ENTRY_vBox;

void line(BITMAP* b, U32 entry, S32 x0, S32 y, S32 x1) {
    G_ENTRY_vLine(b, entry, x0, y, x1, y);
}

void text(BITMAP* b, U32 entry, S32 x, S32 y, const char* t) {
    POINT at = {x, y};
    G_STRING_vPut(b, COLOR_colEntry(entry), &at, font(), t);
}

void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    POINT at = {x, y};
    G_ICON_vPut(b, i, &at);
}

// A window of `visible` rows from `top` (its first row's top edge) with rows first..last of
// `count` shown; returns the bottom edge of the last row. rowFn(row, x, yBottom) draws one row.
template <typename RowFn>
void window(BITMAP* b, S32 x, S32 top, U32 width, U32 visible, S32 first, S32 count, S32 highlighted,
            RowFn rowFn) {
    const bool above = first > 0, below = first + (S32)visible < count;
    const S32 shown = std::min<S32>((S32)visible, count - first);
    const S32 height = shown * (S32)kRowHeight + (above || below ? (S32)kFooter : 0);
    const S32 bottom = top - height;
    fill(b, 237, x, bottom, (S32)width, height);
    for (S32 r = 0; r < shown; r++) {
        const S32 rowBottom = top - (r + 1) * (S32)kRowHeight;
        if (r > 0) line(b, 236, x + 1, rowBottom + (S32)kRowHeight, x + (S32)width - 2);
        rowFn(first + r, x, rowBottom);
        if (first + r == highlighted)
            for (S32 i = 0; i < 3; i++) frame(b, 241, x + i, rowBottom + i, (S32)width - 2 * i, (S32)kRowHeight - 2 * i);
    }
    if (above || below) {
        const S32 footTop = top - shown * (S32)kRowHeight;
        line(b, 239, x + 1, footTop, x + (S32)width - 2);
        const ICON* mark = above && below ? &Zvl_Zorvu_Footer_Both : below ? &Zvl_Zorvu_Footer_Down : &Zvl_Zorvu_Footer_Up;
        icon(b, mark, x + ((S32)width - (S32)G_ICON_u32GetWidth(mark)) / 2, bottom + 4);
    }
    frame(b, 32, x, bottom, (S32)width, height);
}

S32 lakeWindowX() {
    if (s_bOverlayMenuUp) return 412;
    const S32 min = (S32)T_MENU_u32GetMinMenuWidth();
    S32 x = min + (S32)T_INFO_u32XOrigin() + (800 - min) / 2;
    if (x + (S32)s_u32ActualLakeMenuWidth > 798) x = 798 - (S32)s_u32ActualLakeMenuWidth;
    return x;
}

S32 baseTop() {
    return 438 - 54 * s_s32MenuIndex;
}

}  // namespace

void T_CHART_SELECT_vCleanUp(void) {
    Mutex99 lock;
    freeLakes();
    freeLayers();
}

BOOLEAN T_CHART_SELECT_bIsLayerListUp(void) {
    return s_bBaseMenuUp || s_bOverlayMenuUp ? TRUE : FALSE;
}

void T_CHART_SELECT_vResetManual(CS_LAYER_TYPE eLayer) {
    if (eLayer == Base) s_bManualBase = false;
    if (eLayer == Overlay) s_bManualOverlay = false;
    if (eLayer == OverlayR) s_bManualOverlayR = false;
}

BOOLEAN T_CHART_SELECT_bIsManual(CS_LAYER_TYPE eLayer) {
    if (eLayer == Base) return s_bManualBase ? TRUE : FALSE;
    if (eLayer == Overlay) return s_bManualOverlay ? TRUE : FALSE;
    if (eLayer == OverlayR) return s_bManualOverlayR ? TRUE : FALSE;
    return FALSE;
}

void T_CHART_SELECT_vFindTopAndBottom(BOOLEAN bLake, BOOLEAN bInitial, U32 u32Index) {
    if (bLake) {
        const S32 v = (S32)s_u32MaxLakesOnScreen;
        S32 r = (S32)u32Index;
        if (bInitial) {
            const S32 group = s_bBaseMenuUp ? s_s32GroupIndexBase : s_s32GroupIndexOverlay;
            r = 1;
            S32 i = 1;
            for (const CS_LLItem* p = s_pLakeListHead; p; p = p->pNextItem, i++)
                if (p->s32Grouping == group) {
                    r = i;
                    break;
                }
            s_s32LakeListIndex = r;
            s_pSelectedLLItem = lakeAt(r);
        }
        if (r == 0) {
            s_s32LakeBottomIndex = 0;
            s_s32LakeTopIndex = 1 - v;
        } else if (r > v) {
            s_s32LakeBottomIndex = r;
            s_s32LakeTopIndex = r - v + 1;
        } else {
            s_s32LakeTopIndex = 1;
            s_s32LakeBottomIndex = v;
        }
        return;
    }
    const S32 v = (S32)s_u32MaxLayersOnScreen;
    S32 r = (S32)u32Index;
    if (bInitial) {
        r = 0;
        for (U32 i = 0; s_pAvailableLayers && i < s_u32NumLayerEntries; i++)
            if ((S32)s_pAvailableLayers[i].u32Index == currentChoice()) {
                r = (S32)i;
                break;
            }
        s_s32LayerIndex = r;
    }
    if (r > v - 1) {
        s_s32LayerBottomIndex = r;
        s_s32LayerTopIndex = r - v + 1;
    } else {
        s_s32LayerTopIndex = 0;
        s_s32LayerBottomIndex = v - 1;
    }
}

void T_CHART_SELECT_vFindMenuWidth(BOOLEAN bLake) {
    if (!bLake) return;
    if (lakeCount() < 2) {
        s_u32ActualLakeMenuWidth = 0;
        return;
    }
    U32 widest = 0;
    for (const CS_LLItem* p = s_pLakeListHead; p; p = p->pNextItem) {
        const U32 w = textWidth(p->cLakeName);
        if (w > kWidestEntry) {
            s_u32ActualLakeMenuWidth = kMinWidth;
            return;
        }
        widest = std::max(widest, w);
    }
    s_u32ActualLakeMenuWidth = std::max(kMinWidth, widest + 39);
}

void T_CHART_SELECT_vBuildLayerList(U32 u32Grouping, U32 u32Layers) {
    if (u32Layers == 0) {
        // The "OFF" lake: the overlay goes off at once.
        if (!s_bEskerrit) {
            s_bManualOverlay = true;
            H_DATABASE_bUpdateValueS32(FCC("CLMO"), -1, P_NORMAL);
            s_s32GroupIndexOverlay = s_s32SelectedIndexOverlay = -1;
        } else {
            s_bManualOverlayR = true;
            H_DATABASE_bUpdateValueS32(FCC("CLRO"), -1, P_NORMAL);
            s_s32GroupIndexOverlayR = s_s32SelectedIndexOverlayR = -1;
        }
        freeLayers();
        return;
    }
    void* p = H_MEMORY_pvRealloc(s_pAvailableLayers, u32Layers * (U32)sizeof(LAYERINFONODE));
    s_pAvailableLayers = static_cast<LAYERINFONODE*>(p);
    memset(s_pAvailableLayers, 0, u32Layers * sizeof(LAYERINFONODE));
    s_u32NumLayerEntries = u32Layers;
    if (!U_CHART_GENERIC_vGetTressetLayers(s_pAvailableLayers, u32Grouping, u32Layers))
        log_me("[%d]%s: unable to build layer list", __LINE__, __func__);
    U32 widest = 0;
    for (U32 i = 0; i < u32Layers; i++) widest = std::max(widest, textWidth(s_pAvailableLayers[i].cLayerDescriptor));
    s_u32ActualLayerMenuWidth = std::max(kMinWidth, widest + 49);
}

void T_CHART_SELECT_vSetupMenuBase(void) {
    const S32 m = T_MENU_s32GetMenuIndex();
    // The window's lists are rebuilt whole under the lock before another task sees them; the
    // window is registered once it is let go.
    std::optional<Mutex99> lock(std::in_place);
    s_s32MenuIndex = m;
    T_CHART_SELECT_vCleanUp();
    const U32 groups = U_CHART_GENERIC_u32GetTressetGroups();
    s_u32NumGroups = groups;
    s_u32MaxLakesOnScreen = rows(438, m);
    s_u32MaxLayersOnScreen = s_u32MaxLayersAllowedOnScreen = rows(430, m);
    s_bBaseMenuUp = true;
    s_bOverlayMenuUp = false;
    s_bLakesReady = false;
    if (groups > 1) {
        addGroupLakes(groups);
        const U32 lakes = lakeCount();
        s_u32MaxLakesOnScreen = lakes > s_u32MaxLakesOnScreen ? rows(406, m) : std::max<U32>(lakes, 1);
        T_CHART_SELECT_vFindTopAndBottom(TRUE, TRUE, 0);
        T_CHART_SELECT_vFindMenuWidth(TRUE);
    } else {
        // One lake, or none: its layers at once ("OFF" alone when the list is empty).
        const char* name = groups ? U_CHART_GENERIC_pGetTressetLakeName(0) : nullptr;
        const U32 layers = groups ? U_CHART_GENERIC_u32NumberLayers(0) : 0;
        s_pSelectedLLItem = addLake(name ? name : "", groups ? 0 : -1, layers);
        if (layers) {
            T_CHART_SELECT_vBuildLayerList(0, layers);
            s_bLayersReady = true;
        } else {
            buildWithOff(0, 0);
        }
        const U32 n = s_u32NumLayerEntries;
        s_u32MaxLayersOnScreen = s_u32MaxLayersAllowedOnScreen = n > s_u32MaxLayersOnScreen ? rows(406, m) : n;
        T_CHART_SELECT_vFindTopAndBottom(FALSE, TRUE, 0);
    }
    s_bLakesReady = true;
    log_me("[%d]%s; s_u32MaxLayersOnScreen = %d, s_u32MaxLakesOnScreen = %d", __LINE__, __func__,
           (int)s_u32MaxLayersOnScreen, (int)s_u32MaxLakesOnScreen);
    lock.reset();
    registerWindow();
}

void T_CHART_SELECT_vSetupMenuOverlay(BOOLEAN bEskerrit) {
    std::optional<Mutex99> lock(std::in_place);
    T_CHART_SELECT_vCleanUp();
    s_u32MaxLakesOnScreen = kOverlayRows;
    s_u32MaxLayersOnScreen = s_u32MaxLayersAllowedOnScreen = kOverlayRows;
    s_bOverlayMenuUp = true;
    s_bBaseMenuUp = false;
    s_bEskerrit = bEskerrit != FALSE;
    const U32 groups = U_CHART_GENERIC_u32GetTressetGroups();
    if (groups < 2) {
        const char* name = groups ? U_CHART_GENERIC_pGetTressetLakeName(0) : nullptr;
        const U32 layers = groups ? U_CHART_GENERIC_u32NumberLayers(0) : 0;
        s_pSelectedLLItem = addLake(name ? name : "", 0, layers + 1);
        buildWithOff(0, layers);
        s_u32NumGroups = 1;
        log_me("[%d]%s; s_u32MaxLayersOnScreen = %d, layers = %d", __LINE__, __func__, (int)s_u32MaxLayersOnScreen,
               (int)(layers + 1));
        if (layers + 1 <= s_u32MaxLayersOnScreen) s_u32MaxLayersOnScreen = layers + 1;
        T_CHART_SELECT_vFindTopAndBottom(FALSE, TRUE, 0);
    } else {
        addLake("OFF", -1, 0);
        addGroupLakes(groups);
        s_u32NumGroups = lakeCount();
        s_u32MaxLakesOnScreen = std::min(kOverlayRows, s_u32NumGroups);
        T_CHART_SELECT_vFindTopAndBottom(TRUE, TRUE, 0);
        T_CHART_SELECT_vFindMenuWidth(TRUE);
    }
    s_bLakesReady = true;
    log_me("[%d]%s; s_u32MaxLayersOnScreen = %d", __LINE__, __func__, (int)s_u32MaxLayersOnScreen);
    lock.reset();
    registerWindow();
}

void T_CHART_SELECT_vSetupMenuOverlayMain(void) {
    T_CHART_SELECT_vSetupMenuOverlay(FALSE);
}

void T_CHART_SELECT_vSetupMenuOverlayEskerrit(void) {
    T_CHART_SELECT_vSetupMenuOverlay(TRUE);
}

void T_CHART_SELECT_vHandleCursorKeyEast(void) {
    {
        Mutex99 lock;
        if (!s_pAvailableLayers && s_pSelectedLLItem) {
            const U32 layers = s_pSelectedLLItem->u32NumLayers;
            T_CHART_SELECT_vBuildLayerList((U32)std::max<S32>(s_pSelectedLLItem->s32Grouping, 0), layers);
            if (s_pAvailableLayers) {
                s_bLayersReady = true;
                if (layers > s_u32MaxLayersOnScreen)
                    s_u32MaxLayersAllowedOnScreen = s_bBaseMenuUp ? rows(406, s_s32MenuIndex) : kOverlayRows;
                s_u32MaxLayersOnScreen = layers > s_u32MaxLayersAllowedOnScreen && s_u32MaxLayersAllowedOnScreen != 0
                                             ? s_u32MaxLayersAllowedOnScreen
                                             : layers;
                T_CHART_SELECT_vFindTopAndBottom(FALSE, TRUE, 0);
            }
        } else if (s_pAvailableLayers && s_s32LayerIndex >= 0 && (U32)s_s32LayerIndex < s_u32NumLayerEntries) {
            const LAYERINFONODE& e = s_pAvailableLayers[s_s32LayerIndex];
            char type[16], lake[64];
            U_WSTRING_vUnicode2Ascii(type, e.cLayerName, 15, FALSE);
            U_WSTRING_vUnicode2Ascii(lake, e.cLakeName, 63, FALSE);
            log_me("[%d]%s: index %d layer type %s lake %s", __LINE__, __func__, (int)e.u32Index, type, lake);
            writeChoice(e);
        }
    }
    tone(true);
}

void T_CHART_SELECT_vHandleMessage(const GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_NEW_DATA:
            newData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_KEY_CHANGE:
            keyChange(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg));
            break;
        case CMD_ID_SHUTDOWN:
            T_CHART_SELECT_vCleanUp();
            break;
        default:
            break;
    }
}

void T_CHART_SELECT_vMain(void) {
    U32 held = M_CHART_SELECT;
    BOOLEAN valid = FALSE;
    if ((H_DATABASE_bFetchU32(FCC("TCSM"), &held, &valid) && valid && held != M_CHART_SELECT) ||
        H_DATABASE_bUpdateEverythingU32(FCC("TCSM"), M_CHART_SELECT, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the Tresset Mailbox");
    for (FOURCHARID k : {FCC("CLMB"), FCC("CLMO"), FCC("CLRO")})
        H_DATABASE_bRegisterForDataWithConditions(k, M_CHART_SELECT, TRUE, FALSE, FALSE);
    for (FOURCHARID k : {FCC("CLGB"), FCC("CLGO"), FCC("CLGR"), FCC("CMNU")})
        H_DATABASE_bRegisterForDataWithConditions(k, M_CHART_SELECT, TRUE, FALSE, TRUE);
    const SEMA waits[] = {SEMA_MBOX_TRESSET, 0};
    for (;;) {
        L_SEMA_WaitMultiple(waits);
        while (MsgHeader* msg = L_MBOX_Receive(M_CHART_SELECT)) {
            T_CHART_SELECT_vHandleMessage(reinterpret_cast<const GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
    }
}

void T_CHART_SELECT_vDrawLayerList(BITMAP* pBitmap) {
    Mutex99 lock;
    if (!s_bLayersReady || !s_pAvailableLayers) return;
    const bool oneLake = lakeCount() <= 1;
    const U32 width = s_u32ActualLayerMenuWidth;
    S32 x, top;
    if (s_bBaseMenuUp && oneLake) {
        x = lakeWindowX();
        top = baseTop();
    } else {
        x = oneLake ? 412 : lakeWindowX() + (S32)s_u32ActualLakeMenuWidth;
        if (x + (S32)width > 796) x = 796 - (S32)width;
        top = s_bBaseMenuUp ? 430 : 440;
    }
    const S32 choice = currentChoice();
    window(pBitmap, x, top, width, s_u32MaxLayersOnScreen, s_s32LayerTopIndex, (S32)s_u32NumLayerEntries,
           s_s32LayerIndex, [&](S32 row, S32 left, S32 bottom) {
               const LAYERINFONODE& e = s_pAvailableLayers[row];
               text(pBitmap, (S32)e.u32Index == choice ? 241 : 35, left + 10, bottom + 8, e.cLayerDescriptor);
               icon(pBitmap, (S32)e.u32Index == choice ? &Zorvu_9_10_Radio_On : &Zorvu_9_10_Radio_Off,
                    left + (S32)width - 52, bottom - 7);
           });
}

void T_CHART_SELECT_vDrawMasterList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Mutex99 lock;
    if (!s_bLakesReady) return;
    const U32 lakes = lakeCount();
    if (lakes > 1) {
        const S32 x = lakeWindowX();
        const S32 top = s_bOverlayMenuUp ? 440 : baseTop();
        const U32 width = s_u32ActualLakeMenuWidth;
        const S32 group = s_bBaseMenuUp ? s_s32GroupIndexBase : s_s32GroupIndexOverlay;
        const bool overlayOff = (s_bEskerrit ? s_s32SelectedIndexOverlayR : s_s32SelectedIndexOverlay) < 0;
        window(pBitmap, x, top, width, s_u32MaxLakesOnScreen, s_s32LakeTopIndex - 1, (S32)lakes,
               s_s32LakeListIndex - 1, [&](S32 row, S32 left, S32 bottom) {
                   const CS_LLItem* p = lakeAt(row + 1);
                   if (!p) return;
                   text(pBitmap, p->s32Grouping == group ? 241 : 35, left + 10, bottom + 8, p->cLakeName);
                   if (p->s32Grouping < 0)
                       icon(pBitmap, overlayOff ? &Zorvu_9_10_Radio_On : &Zorvu_9_10_Radio_Off,
                            left + (S32)width - 52, bottom - 7);
                   else
                       icon(pBitmap, &Zvl_Zorvu_Action_Arrow,
                            left + (S32)width - (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow) - 4, bottom + 8);
               });
    }
    T_CHART_SELECT_vDrawLayerList(pBitmap);
}

T_CHART_SELECT_VIEW T_CHART_SELECT_sView(void) {
    Mutex99 lock;
    T_CHART_SELECT_VIEW v{};
    v.baseUp = s_bBaseMenuUp;
    v.overlayUp = s_bOverlayMenuUp;
    v.eskerrit = s_bEskerrit;
    v.lakesReady = s_bLakesReady;
    v.layersReady = s_bLayersReady;
    v.numGroups = s_u32NumGroups;
    v.maxLakes = s_u32MaxLakesOnScreen;
    v.maxLayers = s_u32MaxLayersOnScreen;
    v.maxLayersAllowed = s_u32MaxLayersAllowedOnScreen;
    v.lakeWidth = s_u32ActualLakeMenuWidth;
    v.layerWidth = s_u32ActualLayerMenuWidth;
    v.lakeRow = s_s32LakeListIndex;
    v.layerRow = s_s32LayerIndex;
    v.lakeTop = s_s32LakeTopIndex;
    v.lakeBottom = s_s32LakeBottomIndex;
    v.layerTop = s_s32LayerTopIndex;
    v.layerBottom = s_s32LayerBottomIndex;
    char narrow[128];
    for (const CS_LLItem* p = s_pLakeListHead; p; p = p->pNextItem) {
        U_WSTRING_vUnicode2Ascii(narrow, p->cLakeName, 63, FALSE);
        v.lakes.push_back(narrow);
    }
    for (U32 i = 0; s_pAvailableLayers && i < s_u32NumLayerEntries; i++) {
        v.layers.push_back((S32)s_pAvailableLayers[i].u32Index);
        U_WSTRING_vUnicode2Ascii(narrow, s_pAvailableLayers[i].cLayerDescriptor, 127, FALSE);
        v.layerNames.push_back(narrow);
    }
    v.selectedGroup = s_pSelectedLLItem ? s_pSelectedLLItem->s32Grouping : -2;
    return v;
}
