// The accessory task and the "Accessory Test" view.
#include "sensors/t_accessory.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/t_info_layers.h"
#include "runtime/error.h"
#include "runtime/h_accpower.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_reset.h"
#include "texts/u_text_remote.h"
#include "texts/u_text_startup.h"

namespace {

struct BUILT_IN {
    const char* const* pName;
    const char (&key)[5];
};
// Order matters: a wide-text language takes only the first three rows, so the two remote entries
// have to stay last.
const BUILT_IN sArrayAccessory[] = {
    {Acc_Temperature, "ITMP"}, {Acc_Speed, "ISTW"},         {Acc_GPS, "IPFI"},
    {Acc_Remote, "IBTR"},      {Acc_Remote_Dongle, "IBTD"},
};

// Guards s_SupportedAccessoryList and every entry linked to it.
std::mutex s_listLock;
SUPPORTED_ACCESSORY* s_SupportedAccessoryList = nullptr;

// Task thread only.
BOOLEAN s_bDiagnosticMode = FALSE;
// What SVAC held before diagnostic mode switched it on; written back at shutdown.
BOOLEAN s_bInitialState = FALSE;
// Once set, language changes and run commands are ignored, while the task goes on receiving and
// releasing mail.
bool s_bShutdown = false;

constexpr U32 kNameCompareLength = 30;
// Rows start at y 411 and step by 38, so the eleventh lies at 31 and a twelfth would fall at -7.
constexpr U32 kMaxRows = 11;

// The result indexes the language text tables, so a value out of range falls back to entry 0.
int language() {
    const int lang = nCurrentLanguage();
    return lang >= 0 && lang < (int)NUMBER_OF_LANGUAGES ? lang : 0;
}

bool bWideLanguage() {
    return language() >= (int)LANGUAGE_JAPANESE;
}

const char* nameOf(const SUPPORTED_ACCESSORY* e) {
    return e->pAccessoryName[language()];
}

// Wide names compare by their 16-bit characters, up to the two-byte end.
int compareWide(const char* a, const char* b) {
    // Pairs are read high byte first. Unequal pairs return before the end test, so the shorter of
    // two names sorts first and neither is read past its end.
    for (;; a += 2, b += 2) {
        const unsigned ca = ((unsigned)(U8)a[0] << 8) | (U8)a[1];
        const unsigned cb = ((unsigned)(U8)b[0] << 8) | (U8)b[1];
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// Narrow names compare on their first 30 characters with the first one in upper case.
int compareNames(const char* a, const char* b) {
    if (bWideLanguage()) return compareWide(a, b);
    char ca[kNameCompareLength + 1], cb[kNameCompareLength + 1];
    strncpy(ca, a, kNameCompareLength);
    strncpy(cb, b, kNameCompareLength);
    // strncpy writes no end zero when a name has 30 characters or more.
    ca[kNameCompareLength] = cb[kNameCompareLength] = 0;
    // Only the first letter is folded: speed equals Speed, but SPEED stays different.
    if (ca[0] >= 'a' && ca[0] <= 'z') ca[0] = (char)(ca[0] - 'a' + 'A');
    if (cb[0] >= 'a' && cb[0] <= 'z') cb[0] = (char)(cb[0] - 'a' + 'A');
    return strcmp(ca, cb);
}

// The name table is kept by pointer and has to outlive the entry. The caller owns the entry until
// it is linked; null means no memory.
SUPPORTED_ACCESSORY* newEntry(const char* const* pName, FOURCHARID key, U8 unitID) {
    auto* e = static_cast<SUPPORTED_ACCESSORY*>(H_MEMORY_pvMalloc(sizeof(SUPPORTED_ACCESSORY)));
    if (!e) return nullptr;
    e->pAccessoryName = pName;
    e->bConnected = FALSE;
    e->FourCharId = key;
    e->unitID = unitID;
    e->next = nullptr;
    e->bShowVer = FALSE;
    return e;
}

void freeList(SUPPORTED_ACCESSORY* p) {
    while (p) {
        SUPPORTED_ACCESSORY* next = p->next;
        H_MEMORY_vFree(p);
        p = next;
    }
}

// Links e into the list in name order; false (e left alone) when a name is equal.
bool insertSorted(SUPPORTED_ACCESSORY** ppHead, SUPPORTED_ACCESSORY* e) {
    // The whole list is searched, not just the part before the insertion point, because updateOne
    // can rename a linked entry without moving it.
    for (SUPPORTED_ACCESSORY* p = *ppHead; p; p = p->next)
        if (compareNames(nameOf(p), nameOf(e)) == 0) return false;
    SUPPORTED_ACCESSORY** pp = ppHead;
    while (*pp && compareNames(nameOf(*pp), nameOf(e)) < 0) pp = &(*pp)->next;
    e->next = *pp;
    *pp = e;
    return true;
}

bool fetchValid(FOURCHARID key, DB_DATA_TYPE* pValue) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetch(key, pValue, &valid) && valid;
}

bool bIsKey(FOURCHARID id, const char (&key)[5]) {
    return id == FCC(key);
}

void updateOne(SUPPORTED_ACCESSORY* e) {
    if (e->unitID != 0) {
        U32 state = 0;
        // Entries with a unit number ignore their own key: they count as connected exactly while
        // the system is in the point-of-sale state.
        e->bConnected = H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_POINT_OF_SALE;
        return;
    }
    DB_DATA_TYPE v;
    if (!fetchValid(e->FourCharId, &v)) {
        e->bConnected = FALSE;
        return;
    }
    if (bIsKey(e->FourCharId, "ISTW")) {
        // Zero leaves the mark as it was, so a speed sensor once seen stays connected when its
        // reading drops to 0; an invalid or missing value clears it.
        if (v.fVal != 0.0f) e->bConnected = TRUE;
    } else if (bIsKey(e->FourCharId, "IBTR") || bIsKey(e->FourCharId, "IBTD")) {
        e->bConnected = v.u32Val != 0;
    } else if (bIsKey(e->FourCharId, "IPFI")) {
        DB_DATA_TYPE gpsc;
        // With GPSC at 5 the GPS row turns into the heading sensor row: key and name change
        // together, and later refreshes take the GPSC branch below.
        if (fetchValid(FCC("GPSC"), &gpsc) && gpsc.u32Val == 5) {
            e->FourCharId = FCC("GPSC");
            e->pAccessoryName = Acc_GPS_Heading_Sensor;
            e->bConnected = TRUE;
        } else {
            e->bConnected = v.u32Val != 0;
        }
    } else if (bIsKey(e->FourCharId, "GPSC")) {
        if (v.u32Val != 0) {
            e->bConnected = TRUE;
        } else {
            DB_DATA_TYPE fix;
            // The way back needs GPSC at 0 and IPFI at 1 or 2. With IPFI at 0 the entry stays a
            // heading sensor, shown as unconnected.
            if (fetchValid(FCC("IPFI"), &fix) && (fix.u32Val == 1 || fix.u32Val == 2)) {
                e->FourCharId = FCC("IPFI");
                e->pAccessoryName = Acc_GPS;
                e->bConnected = TRUE;
            } else {
                e->bConnected = FALSE;
            }
        }
    } else {
        // For the other keys, such as ITMP, a valid value is enough, whatever it is.
        e->bConnected = TRUE;
    }
}

// The key's third and fourth characters as a decimal number.
U8 unitIdOf(FOURCHARID key) {
    // The first character of a key sits in the lowest byte. XA12 gives 12 and XA1B gives 1, as
    // other characters are skipped; without digits the result is 0, which updateOne treats like a
    // built-in entry.
    const char c3 = (char)((key >> 16) & 0xFF), c4 = (char)((key >> 24) & 0xFF);
    U32 n = 0;
    for (char c : {c3, c4})
        if (c >= '0' && c <= '9') n = n * 10 + (U32)(c - '0');
    return (U8)n;
}

// ---- drawing ----

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

void line(BITMAP* b, U32 entry, S32 x1, S32 y1, S32 x2, S32 y2) {
    POINT p1 = {x1, y1}, p2 = {x2, y2};
    G_LINE_vDraw(b, colour(entry), &p1, &p2);
}

void box(BITMAP* b, U32 entry, S32 x, S32 y, S32 w, S32 h, bool filled) {
    // Tested while still signed: a negative size would turn into a huge one in the casts below.
    if (w <= 0 || h <= 0) return;
    POINT at = {x, y};
    if (filled)
        G_BOX_vDrawFilled(b, colour(entry), &at, (U32)w, (U32)h);
    else
        G_BOX_vDraw(b, colour(entry), &at, (U32)w, (U32)h);
}

void put(BITMAP* b, S32 x, S32 y, const char* text, const FONT_DEF* font, U32 entry) {
    POINT at = {x, y};
    G_STRING_vPut(b, colour(entry), &at, font, text);
}

void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            // SVAC was overwritten here only in diagnostic mode, so only then is the earlier value
            // put back.
            if (s_bDiagnosticMode) H_DATABASE_bUpdateValueBoolean(FCC("SVAC"), s_bInitialState, P_NORMAL);
            H_ACCPOWER_vPowerOff();
            s_bShutdown = true;
            break;
        case CMD_ID_NEW_DATA: {
            if (s_bShutdown) break;
            auto* m = reinterpret_cast<MESSAGE_NEW_DATA*>(msg);
            // Names, sort order and the number of built-in entries all depend on the language, so
            // the list is built anew.
            if (m->FourCharId == FCC("SLNG")) T_ACC_vInitSupportedAccessories();
            break;
        }
        case CMD_ID_RESET_POS:
            // The first call throws away the whole list, so the unit entries have to be added
            // after it.
            T_ACC_vInitSupportedAccessories();
            T_ACC_vFindAllSupportedAccessories();
            break;
        case CMD_ID_RUN_SYSTEM: {
            if (s_bShutdown) break;
            U32 state = 0;
            if (H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_DIAGNOSTIC) {
                s_bDiagnosticMode = TRUE;
                BOOLEAN before = FALSE;
                // Read before SVAC is overwritten; a failed read leaves FALSE as the value to
                // restore.
                H_DATABASE_bFetchBoolean(FCC("SVAC"), &before);
                s_bInitialState = before;
                H_DATABASE_bUpdateValueBoolean(FCC("SVAC"), TRUE, P_NORMAL);
            }
            T_ACC_vFindAllSupportedAccessories();
            break;
        }
        default:
            break;
    }
}

}  // namespace

// The mutex is not recursive: between lock and unlock, a caller must not use the functions here
// that lock it themselves, such as T_ACC_u32CopyList.
void T_ACC_vLockList(void) {
    s_listLock.lock();
}

void T_ACC_vUnlockList(void) {
    s_listLock.unlock();
}

SUPPORTED_ACCESSORY* T_ACC_pGetAccoryList(void) {
    return s_SupportedAccessoryList;
}

void T_ACC_vUpdateConnectionStatus(SUPPORTED_ACCESSORY* accList) {
    for (SUPPORTED_ACCESSORY* p = accList; p; p = p->next) updateOne(p);
}

void T_ACC_vUpdateAccessoryStatus(void) {
    std::lock_guard<std::mutex> lock(s_listLock);
    T_ACC_vUpdateConnectionStatus(s_SupportedAccessoryList);
}

// The rows hold name table pointers and plain values, no entry pointers, so they stay usable after
// the lock is released and the list replaced.
U32 T_ACC_u32CopyList(ACCESSORY_ROW* pRows, U32 u32Max) {
    std::lock_guard<std::mutex> lock(s_listLock);
    T_ACC_vUpdateConnectionStatus(s_SupportedAccessoryList);
    // Counts past u32Max too: with 7 entries and room for 5, five rows are written and 7 is
    // returned. A null pRows only counts.
    U32 n = 0;
    for (SUPPORTED_ACCESSORY* p = s_SupportedAccessoryList; p; p = p->next, n++)
        if (pRows && n < u32Max) pRows[n] = {p->pAccessoryName, p->FourCharId, p->unitID, p->bConnected};
    return n;
}

// Builds the new list unlocked, swaps the head under the lock and frees the old list afterwards.
// Readers touch entries only under the lock, so none can still be in the old list by then.
void T_ACC_vInitSupportedAccessories(void) {
    const U32 count = bWideLanguage() ? 3 : 5;
    SUPPORTED_ACCESSORY* head = nullptr;
    for (U32 i = 0; i < count; i++) {
        SUPPORTED_ACCESSORY* e = newEntry(sArrayAccessory[i].pName, FCC(sArrayAccessory[i].key), 0);
        if (e && !insertSorted(&head, e)) H_MEMORY_vFree(e);
    }
    SUPPORTED_ACCESSORY* old;
    {
        std::lock_guard<std::mutex> lock(s_listLock);
        old = s_SupportedAccessoryList;
        s_SupportedAccessoryList = head;
    }
    freeList(old);
}

void T_ACC_vFindAllSupportedAccessories(void) {
    // Entries are made outside the list lock: the settings walk takes the database's own.
    SUPPORTED_ACCESSORY* found = nullptr;
    MULTI_FETCH_CONTROL_STRUCTURE ctl = {};
    ctl.cMatch = 'X';
    ctl.__bNotFirst = FALSE;
    while (H_DATABASE_bFetchNextBeginningWith(&ctl)) {
        // A nameless key would leave the view nothing to draw or sort by.
        if (!ctl.extras.ppcText) continue;
        SUPPORTED_ACCESSORY* e = newEntry(ctl.extras.ppcText, ctl.id, unitIdOf(ctl.id));
        if (!e) continue;
        e->next = found;
        found = e;
    }
    SUPPORTED_ACCESSORY* rejected = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_listLock);
        while (found) {
            SUPPORTED_ACCESSORY* e = found;
            found = found->next;
            e->next = nullptr;
            // A name already in the list is refused, so running the search twice adds nothing
            // twice. Refused entries are chained and freed after the lock is released.
            if (!insertSorted(&s_SupportedAccessoryList, e)) {
                e->next = rejected;
                rejected = e;
            }
        }
    }
    freeList(rejected);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_ACC_vDrawInventoryView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    const bool wide = bWideLanguage();
    const int lang = language();
    const FONT_DEF* regular17 = wide ? wide_size17_font_def_ptr : sans_size17_font_def_ptr;
    const FONT_DEF* bold17 = wide ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
    const FONT_DEF* bold19 = wide ? wide_size19_font_def_ptr : sans_bold_size19_font_def_ptr;
    BOOLEAN bIce = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce);
    const S32 x0 = (S32)T_INFO_u32XOrigin();

    box(pBitmap, 238, 0, 0, 800, 480, true);
    box(pBitmap, 32, x0, 0, 800 - x0, 440, false);
    box(pBitmap, 237, x0 + 1, 1, 798 - x0, 438, true);
    box(pBitmap, 32, x0, 440, 800 - x0, 40, false);
    box(pBitmap, 238, x0 + 1, 441, 798 - x0, 38, true);
    const char* title = Acc_Accessory_Test[lang];
    const S32 w = (S32)G_STRING_u32GetWidth(bold17, title);
    put(pBitmap, x0 + (800 - x0 - w) / 2, 452, title, bold19, 35);
    line(pBitmap, 236, x0, 478, 798, 478);
    line(pBitmap, 236, x0, 478, x0, 441);
    line(pBitmap, 239, x0 + 1, 441, 798, 441);
    line(pBitmap, 239, 798, 441, 798, 477);

    {
        std::lock_guard<std::mutex> lock(s_listLock);
        // Refreshed on every draw, so the marks follow the settings without a message to the task.
        T_ACC_vUpdateConnectionStatus(s_SupportedAccessoryList);
        S32 y = 411;
        U32 rows = 0;
        for (SUPPORTED_ACCESSORY* p = s_SupportedAccessoryList; p && rows < kMaxRows; p = p->next) {
            // Skipped before y and rows change, so a hidden entry leaves no gap and uses up no
            // row.
            if (bIce && (bIsKey(p->FourCharId, "IBTR") || bIsKey(p->FourCharId, "IBTD"))) continue;
            put(pBitmap, x0 + 12, y, nameOf(p), regular17, 35);
            const char* mark = (p->bConnected ? Acc_CONNECTED : Acc_UNCONNECTED)[lang];
            const S32 m = (S32)G_STRING_u32GetWidth(bold17, mark);
            // The mark ends at x 788 whatever its width: 100 wide, it starts at 688 and the row's
            // line stops at 678.
            put(pBitmap, 788 - m, y, mark, bold17, p->bConnected ? 241 : 35);
            line(pBitmap, 236, x0 + 22, y, 778 - m, y);
            y -= 38;
            rows++;
        }
    }

    line(pBitmap, 236, x0, 439, 798, 439);
    line(pBitmap, 236, x0, 439, x0, 1);
    line(pBitmap, 238, x0 + 1, 1, 798, 1);
    line(pBitmap, 238, 798, 1, 798, 438);
}

void T_ACC_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", 297, "T_ACC_vMain", (long)syscall(SYS_gettid));
    if (H_DATABASE_bUpdateEverythingU32(FCC("TAUX"), M_ACCESSORY, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        ERROR_error("t_acc", 423, "Somebody else registered the Accessory Communications Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    H_ACCPOWER_vPowerOn();
    // No trolling motor can be linked to this unit, so none steers: the navigation menus offer
    // "Cancel Navigation" only while this key exists and says so.
    H_DATABASE_bUpdateEverythingBoolean(FCC("IPNE"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    L_MBOX_DefineSema(M_ACC_REPLY, SEMA_ACC_REPLY);
    DB_DATA_TYPE v = DB_dbFromU32(FALSE);
    const DB_ATTRIBUTES svac = {D_UNKNOWN, Acc_Accessory_Test, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("SVAC"), &v, P_NORMAL, &svac);
    U_VIEW_bRegisterLayer(T_ACC_vDrawInventoryView, DIAGNOSTIC_ACCESSORY_CATALOG, USED_BY_NONE, 0,
                          FCC("SVAC"), FALSE, Playback, Simulation, Simulation);
    U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, INFO_ACCESSORY_LAYER,
                          DIAGNOSTIC_ACCESSORY_CATALOG, 0, 0, TRUE, nullptr, nullptr, nullptr);
    // Only the built-in entries exist from here; the unit entries are added when CMD_ID_RUN_SYSTEM
    // or CMD_ID_RESET_POS arrives.
    T_ACC_vInitSupportedAccessories();
    H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), M_ACCESSORY, TRUE, FALSE, FALSE);
    for (;;) {
        L_SEMA_Wait(SEMA_MBOX_ACC);
        // The mailbox is emptied on each wake-up, and handleMessage keeps no message, so each one
        // is released here.
        while (MsgHeader* msg = L_MBOX_Receive(M_ACCESSORY)) {
            handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
    }
}
