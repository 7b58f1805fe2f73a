#include "menu/t_messagebox.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/u_wstring.h"
#include "graphics/g_fonts.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/u_datetime.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_hook.h"
#include "runtime/u_reset.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_startup.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

namespace {

U_HOOK<U32()> s_UpdatePercent;
U_HOOK<U32()> s_CurrentVersion;

constexpr U32 kDialogKeys = 0x1FF6F;  // every key up to 0x10000 but the cursor and MARK
constexpr U32 kAllButPower = 0x1FFFE;
constexpr U32 kLayerLockMs = 100;
constexpr U32 kMaxInputLine = 512;
constexpr U32 kMessageSize = 600;

// Guarded by RES_MESSAGEBOX_CONF.
MESSAGEBOX_CONF_NODE* s_pConf = nullptr;
MESSAGEBOX_INFO_NODE* s_pInfo = nullptr;
MESSAGEBOX_LOCAL_CONF_NODE* s_pLocalConf = nullptr;
BOOLEAN s_bKeysRegistered = FALSE;
BOOLEAN s_bLocalKeysRegistered = FALSE;
U8 s_u8TextMsgTotalLine = 0;
U8 s_u8TextMsgCurrentLine = 0;
U32 s_u32CurrentBaseMap = 0;
U32 s_u32CurrentMinorVersion = 0;
U32 s_u32NewBaseMap = 0;
U32 s_u32MinorVersion = 0;
char s_cMessage[kMessageSize];
BOOLEAN s_bBasemapMessageSetup = FALSE;
U32 s_u32Progress = 0;
U32 s_u32BaseMapScreen = 0xFFFFFFFF;  // the screen s_cMessage was built for

class Lock {
public:
    Lock() { L_MUTEX_LockWait(RES_MESSAGEBOX_CONF); }
    ~Lock() { L_MUTEX_Unlock(RES_MESSAGEBOX_CONF); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

// The renderers give up after a while: an action may hold the lock for long.
class LayerLock {
public:
    // Polled with try-locks rather than one timed lock: every lock stays a kind the thread checker
    // of the test runs follows.
    LayerLock() {
        const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        for (;;) {
            const S32 rc = L_MUTEX_Lock(RES_MESSAGEBOX_CONF);
            m_held = rc == lsSUCCESS || rc == -lsMUTEX_NESTED;
            if (m_held || H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start >= kLayerLockMs) return;
            usleep(1000);
        }
    }
    ~LayerLock() {
        if (m_held) L_MUTEX_Unlock(RES_MESSAGEBOX_CONF);
    }
    bool held() const { return m_held; }
    LayerLock(const LayerLock&) = delete;
    LayerLock& operator=(const LayerLock&) = delete;

private:
    bool m_held;
};

[[noreturn]] void fatal(U32 line, const char* text) {
    ERROR_error("t_messagebox", line, text);
    U_RESET_vReset(FALSE, FALSE);
}

int lang() {
    return nCurrentLanguage();
}

const FONT_DEF* boxFont() {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_size17_font_def_ptr;
}

void goodClick() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
void badClick() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

// A pool copy of a dual-width text (narrow only when forced); none when the pools are empty.
char* copyText(const char* pText, bool bForceNarrow = false) {
    if (!pText) pText = "\0";
    const bool wide = !bForceNarrow && U_WSTRING_bIsUnicodeLanguage();
    const U32 size = wide ? U_WSTRING_u32w_strlen(pText, FALSE) + 2 : (U32)strlen(pText) + 1;
    char* p = static_cast<char*>(H_MEMORY_pvMallocNoWait(size));
    if (!p) return nullptr;
    if (wide)
        U_WSTRING_vw_strncpy(p, pText, size, FALSE);
    else
        memcpy(p, pText, size);
    return p;
}

template <class N>
N* newRecord() {
    N* p = static_cast<N*>(H_MEMORY_pvMallocNoWait(sizeof(N)));
    if (p) memset(p, 0, sizeof(N));
    return p;
}

template <class N>
void append(N** ppHead, N* p) {
    while (*ppHead) ppHead = &(*ppHead)->pNext;
    *ppHead = p;
}

void freeConf(MESSAGEBOX_CONF_NODE* p) {
    if (p->pStatement) H_MEMORY_vFree(p->pStatement);
    for (char* line : p->apMultiLineStatement)
        if (line) H_MEMORY_vFree(line);
    H_MEMORY_vFree(p);
}

void freeLocal(MESSAGEBOX_LOCAL_CONF_NODE* p) {
    if (p->pStatement) H_MEMORY_vFree(p->pStatement);
    H_MEMORY_vFree(p);
}

void freeInfo(MESSAGEBOX_INFO_NODE* p) {
    if (p->pStatement) H_MEMORY_vFree(p->pStatement);
    H_MEMORY_vFree(p);
}

// --- Key registration with the keyboard task ---

void releaseKeys() {
    s_bLocalKeysRegistered = FALSE;
    if (s_bKeysRegistered) {
        U_KEYBOARD_bUnregisterKeys(M_MESSAGEBOX, kAllButPower);
        s_bKeysRegistered = FALSE;
    }
}

// The keys count as registered only once the keyboard task was sent the registration (sending fails
// while "TKBD" is not there yet): a box drawn before keeps asking at every drawing until it is. Half a
// registration is taken back, so that the next attempt does not give the keyboard task the dialog
// keys twice.
void registerDialogKeys() {
    if (s_bKeysRegistered && !s_bLocalKeysRegistered) return;
    if (s_bLocalKeysRegistered) releaseKeys();
    if (!U_KEYBOARD_bRegisterKeys(M_MESSAGEBOX, kDialogKeys, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                  REGISTER_DIALOG_BOX))
        return;
    if (!U_KEYBOARD_bRegisterKeys(M_MESSAGEBOX, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4,
                                  REGISTER_DIALOG_BOX)) {
        U_KEYBOARD_bUnregisterKeys(M_MESSAGEBOX, kDialogKeys);
        return;
    }
    s_bKeysRegistered = TRUE;
    s_bLocalKeysRegistered = FALSE;
}

void registerLocalKeys() {
    if (!U_KEYBOARD_bRegisterKeys(M_MESSAGEBOX, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_VIEW))
        return;
    s_bKeysRegistered = TRUE;
    s_bLocalKeysRegistered = TRUE;
}

// After a removal: a local box left alone takes the cursor for its pane.
void settleKeys() {
    if (s_pConf) return;
    if (s_pLocalConf) {
        if (!s_bLocalKeysRegistered) {
            releaseKeys();
            registerLocalKeys();
        }
    } else {
        releaseKeys();
    }
}

// --- Removal of head boxes ---

void resetConfState() {
    releaseKeys();
    MESSAGEBOX_CONF_NODE* p = s_pConf;
    if (!p) return;
    s_pConf = p->pNext;
    freeConf(p);
}

void resetLocalConfState() {
    releaseKeys();
    MESSAGEBOX_LOCAL_CONF_NODE* p = s_pLocalConf;
    if (!p) return;
    s_pLocalConf = p->pNext;
    freeLocal(p);
}

void resetInfoState() {
    MESSAGEBOX_INFO_NODE* p = s_pInfo;
    if (!p) return;
    s_pInfo = p->pNext;
    freeInfo(p);
}

// Starts the countdown at the first drawing as head; true once it has run out.
template <class N>
bool timedOut(N* p) {
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (p->u32Timer != 0 && p->u32TimerExpire == 0) {
        p->u32TimerExpire = now + 1000 * p->u32Timer;
        if (p->u32TimerExpire == 0) p->u32TimerExpire = 1;  // 0 means "not started"
    }
    return p->u32TimerExpire != 0 && now > p->u32TimerExpire;
}

bool textEquals(const char* a, const char* b) {
    if (!a || !b) return false;
    return U_WSTRING_s32w_strncmp(a, b, 0) == 0;
}

// Removes every record of the list that matches; returns how many went from the head.
template <class N, class Match, class Free>
U32 removeMatching(N** ppHead, Match match, Free freeFn) {
    U32 fromHead = 0;
    bool atHead = true;
    while (N* p = *ppHead) {
        if (match(p)) {
            *ppHead = p->pNext;
            freeFn(p);
            if (atHead) fromHead++;
        } else {
            ppHead = &p->pNext;
            atHead = false;
        }
    }
    return fromHead;
}

// --- Base-map dialog ---

U32 fetchU32(const char (&key)[5], U32 fallback) {
    U32 v = fallback;
    if (!H_DATABASE_bFetchU32(FCC(key), &v)) return fallback;
    return v;
}

void writeBaseMapState(U32 u32State) {
    H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), u32State, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

std::string mapName(int textLang, U32 u32Minor) {
    std::string s = Tarnmark[textLang];
    if (u32Minor > 1) s += " " + std::to_string(u32Minor);
    return s;
}

std::string version(U32 x) {
    char buf[24];
    snprintf(buf, sizeof buf, "%1u.%03u", x / 1000, x % 1000);
    return buf;
}

// Each "#" takes the next fill; a fill that is a version overwrites a whole "#.###".
std::string fillTemplate(const char* pTemplate, const std::string* fills, const bool* isVersion, U32 count) {
    std::string out;
    U32 next = 0;
    for (const char* p = pTemplate; *p;) {
        if (*p == '#' && next < count) {
            out += fills[next];
            p += (isVersion[next] && strncmp(p, "#.###", 5) == 0) ? 5 : 1;
            next++;
        } else {
            out += *p++;
        }
    }
    return out;
}

void buildBaseMapText(U32 u32Screen) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // Wide languages show the English text, widened.
    const int textLang = wide ? 0 : lang();
    std::string fills[4];
    bool isVersion[4] = {false, true, false, true};
    U32 count = 0;
    const char* pTemplate = nullptr;
    if (u32Screen == 0) {
        pTemplate = Basemap_Update[textLang];
        fills[0] = mapName(textLang, s_u32CurrentMinorVersion);
        fills[1] = version(s_u32CurrentBaseMap);
        fills[2] = mapName(textLang, s_u32MinorVersion);
        fills[3] = version(s_u32NewBaseMap);
        count = 4;
    } else if (u32Screen == 1 && s_u32NewBaseMap < s_u32CurrentBaseMap) {
        pTemplate = Abort_Basemap_Downgrade[textLang];
        fills[0] = mapName(textLang, s_u32MinorVersion);
        fills[1] = version(s_u32CurrentBaseMap);
        fills[2] = version(s_u32NewBaseMap);
        isVersion[2] = true;
        count = 3;
    } else {
        pTemplate = u32Screen == 1 ? Abort_Basemap_Update[textLang] : Updating_Basemap[textLang];
        fills[0] = mapName(textLang, s_u32MinorVersion);
        fills[1] = version(s_u32NewBaseMap);
        count = 2;
    }
    std::string text = fillTemplate(pTemplate, fills, isVersion, count);
    if (u32Screen == 2) text += "  " + std::to_string(s_u32Progress) + "%";
    // A widened text takes two bytes a character and a two-byte end.
    const size_t limit = wide ? kMessageSize / 2 - 1 : kMessageSize - 1;
    if (text.size() > limit) text.resize(limit);
    memcpy(s_cMessage, text.c_str(), text.size() + 1);
    if (wide) U_WSTRING_vReplaceNarrowWithWide(s_cMessage);
    s_bBasemapMessageSetup = TRUE;
}

void drawBaseMap(BITMAP* pBitmap) {
    const U32 screen = fetchU32("IBMU", 0);
    if (screen != s_u32BaseMapScreen) {
        s_bBasemapMessageSetup = FALSE;
        s_u32BaseMapScreen = screen;
    }
    const int l = lang();
    switch (screen) {
        case 0:
        case 1:
            if (!s_bBasemapMessageSetup) buildBaseMapText(screen);
            U_DIALOG_vDrawDialogWithConfirm(pBitmap, nullptr, s_cMessage, boxFont(), No[l], Yes[l],
                                            JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
            break;
        case 2: {
            const U32 percent = s_UpdatePercent();
            if (percent != s_u32Progress) {
                s_u32Progress = percent;
                s_bBasemapMessageSetup = FALSE;
            }
            if (!s_bBasemapMessageSetup) buildBaseMapText(screen);
            U_DIALOG_vDrawDialogWithConfirm(pBitmap, nullptr, s_cMessage, boxFont(), nullptr, nullptr,
                                            JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE,
                                            0);
            break;
        }
        case 3:
            s_bBasemapMessageSetup = FALSE;
            writeBaseMapState(0);
            resetConfState();
            H_DATABASE_bUpdateValueBoolean(FCC("PPOS"), FALSE, P_NORMAL);
            break;
        default:
            break;
    }
}

void cancelBaseMap() {
    writeBaseMapState(0);
    s_bBasemapMessageSetup = FALSE;
    goodClick();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    resetConfState();  // releases the keys too
    H_DATABASE_bUpdateValueBoolean(FCC("PPOS"), FALSE, P_NORMAL);
}

void handleBaseMapKey(const MSG_KEY_CHANGE* k) {
    const bool exitKey = k->key == KEYBIT_EXIT;
    const bool east = k->key == KEYBIT_CURSOR && k->cursor == CURSOR_EAST;
    const bool west = k->key == KEYBIT_CURSOR && k->cursor == CURSOR_WEST;
    switch (fetchU32("IBMU", 0)) {
        case 0:
            if (east) {
                writeBaseMapState(1);
                s_bBasemapMessageSetup = FALSE;
                goodClick();
            } else if (west || exitKey) {
                cancelBaseMap();
            } else {
                badClick();
            }
            break;
        case 1:
            if (west) {
                writeBaseMapState(2);
                s_bBasemapMessageSetup = FALSE;
                goodClick();
            } else if (east || exitKey) {
                cancelBaseMap();
            } else {
                badClick();
            }
            break;
        case 2:
            badClick();
            break;
        default:
            break;
    }
}

// A point-of-sale unit clicks on every key of this dialog: the click switch is forced on while the
// key is answered, then handed back as it was, at the priority of whoever had set it.
class ForcedKeyClick {
public:
    ForcedKeyClick() {
        if (fetchU32("CCST", 0) != STATE_POINT_OF_SALE) return;
        m_active = true;
        m_existed = H_DATABASE_bFetchWithPriority(FCC("CKCK"), &m_value, nullptr, &m_priority);
        H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_HIGHEST);
    }
    ~ForcedKeyClick() {
        if (!m_active) return;
        H_DATABASE_vRelinquishOwnership(FCC("CKCK"));
        if (m_existed)
            H_DATABASE_bUpdateValue(FCC("CKCK"), m_value, m_priority);
        else
            H_DATABASE_vDeleteEntry(FCC("CKCK"));
    }
    ForcedKeyClick(const ForcedKeyClick&) = delete;
    ForcedKeyClick& operator=(const ForcedKeyClick&) = delete;

private:
    bool m_active = false;
    BOOLEAN m_existed = FALSE;
    DB_DATA_TYPE m_value{};
    U32 m_priority = P_UNOWNED;
};

// --- Keys ---

void resetLineCounters() {
    s_u8TextMsgTotalLine = 0;
    s_u8TextMsgCurrentLine = 0;
}

bool isImageType(MESSAGE_BOX_TYPE e) {
    return e >= MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE &&
           e <= MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE;
}

// The answer to a key: the side's action, or the good click when the side has none. It is given
// once the lock is released (the action may lock what the tasks asking questions hold, the menu lock
// for one), and after the answered box has left its list, so that an action that queues or removes
// boxes never finds it there.
struct Answer {
    bool answered = false;
    MESSAGEBOX_ACTION action = nullptr;
};

void answerHead(MESSAGEBOX_ACTION(MESSAGEBOX_CONF_NODE::*side), Answer* pAnswer) {
    pAnswer->answered = true;
    pAnswer->action = s_pConf->*side;
    resetConfState();
}

BOOLEAN handleConfKeys(const MSG_KEY_CHANGE* k, Answer* pAnswer) {
    MESSAGEBOX_CONF_NODE* p = s_pConf;
    if (p->eType == MESSAGE_BOX_TYPE_UPDATE_BASE_MAP) {
        ForcedKeyClick click;
        handleBaseMapKey(k);
        return FALSE;  // the dialog keeps its keys from screen to screen
    }
    // These kinds take no keys; a key still on its way is dropped.
    if (p->eType == MESSAGE_BOX_TYPE_BASIC || p->eType == MESSAGE_BOX_TYPE_BT_MSG_POPUP) return FALSE;
    if (k->key == KEYBIT_EXIT) {
        resetLineCounters();
        answerHead(p->eType == MESSAGE_BOX_TYPE_WARN_SPECIAL ? &MESSAGEBOX_CONF_NODE::pYes
                                                             : &MESSAGEBOX_CONF_NODE::pNo,
                   pAnswer);
        return TRUE;
    }
    if (k->key != KEYBIT_CURSOR) {
        badClick();
        return FALSE;
    }
    switch (k->cursor) {
        case CURSOR_EAST:
            resetLineCounters();
            if (p->eType == MESSAGE_BOX_TYPE_CANCEL_ONLY || (isImageType(p->eType) && !p->pYes)) {
                badClick();
                return FALSE;
            }
            answerHead(&MESSAGEBOX_CONF_NODE::pYes, pAnswer);
            return TRUE;
        case CURSOR_WEST:
            if (isImageType(p->eType) && !p->pNo) {
                badClick();
                return FALSE;
            }
            resetLineCounters();
            if (p->pNo || p->pLeftChoice) {
                answerHead(&MESSAGEBOX_CONF_NODE::pNo, pAnswer);
                return TRUE;
            }
            badClick();
            return FALSE;
        case CURSOR_NORTH:
            if (s_u8TextMsgTotalLine > 6 && s_u8TextMsgCurrentLine > 0) {
                s_u8TextMsgCurrentLine--;
                goodClick();
                return TRUE;
            }
            break;
        case CURSOR_SOUTH:
            if (s_u8TextMsgTotalLine > 6 && s_u8TextMsgCurrentLine + 6 < s_u8TextMsgTotalLine) {
                s_u8TextMsgCurrentLine++;
                goodClick();
                return TRUE;
            }
            break;
        default:
            break;
    }
    badClick();
    return FALSE;
}

BOOLEAN handleLocalConfKeys(const MSG_KEY_CHANGE* k, Answer* pAnswer) {
    MESSAGEBOX_LOCAL_CONF_NODE* p = s_pLocalConf;
    if (k->key != KEYBIT_CURSOR || k->state != KEY_DOWN) {
        badClick();
        return FALSE;
    }
    MESSAGEBOX_ACTION action = nullptr;
    if (k->cursor == CURSOR_EAST) {
        action = p->pYes;
    } else if (k->cursor == CURSOR_WEST && (p->pNo || p->pLeftChoice)) {
        action = p->pNo;
    } else {
        badClick();
        return FALSE;
    }
    resetLocalConfState();
    pAnswer->answered = true;
    pAnswer->action = action;
    return TRUE;
}

// --- Drawing ---

const char* confTitle(const MESSAGEBOX_CONF_NODE* p) {
    switch (p->eType) {
        case MESSAGE_BOX_TYPE_CONF:
            return Confirm[lang()];
        case MESSAGE_BOX_TYPE_WARN:
            return Warning1[lang()];
        case MESSAGE_BOX_TYPE_CONF_CUSTOM:
        case MESSAGE_BOX_TYPE_WARN_SPECIAL:
        case MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE:
        case MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED:
        case MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE:
            return p->pTitle;
        default:
            return nullptr;
    }
}

void drawMessage(BITMAP* pBitmap) {
    MESSAGEBOX_CONF_NODE* p = s_pConf;
    const BOOLEAN left = p->pLeftChoice != nullptr, right = p->pRightChoice != nullptr;
    const char* title = confTitle(p);
    if (p->eType != MESSAGE_BOX_TYPE_BASIC && p->eType != MESSAGE_BOX_TYPE_BT_MSG_POPUP) registerDialogKeys();
    if (p->eType == MESSAGE_BOX_TYPE_UPDATE_BASE_MAP) {
        drawBaseMap(pBitmap);
        return;
    }
    if (isImageType(p->eType)) {
        const JUSTIFICATION text =
            p->eType == MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE ? JUSTIFICATION_CENTER : JUSTIFICATION_LEFT;
        const JUSTIFICATION box =
            p->eType == MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE
                ? JUSTIFICATION_SCREEN_CENTER
                : JUSTIFICATION_CENTER;
        U_DIALOG_vDrawDialogWithFixedImage(pBitmap, title, p->apMultiLineStatement, p->u32NumberOfInputLines,
                                           boxFont(), p->pLeftChoice, p->pRightChoice, text, box, left, right,
                                           FALSE, 0, p->pIcon);
    } else if (p->eType == MESSAGE_BOX_TYPE_BASIC) {
        U_DIALOG_vDrawDialogWithConfirm(pBitmap, nullptr, p->pStatement, boxFont(), No[lang()], Yes[lang()],
                                        JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0);
    } else {
        U_DIALOG_vDrawDialogWithConfirm(pBitmap, title, p->pStatement, boxFont(), p->pLeftChoice,
                                        p->pRightChoice, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, left,
                                        right, FALSE, 0);
    }
    if (timedOut(p)) resetConfState();
}

void drawInfo(BITMAP* pBitmap) {
    MESSAGEBOX_INFO_NODE* p = s_pInfo;
    const bool ascii = p->eIcon != INFO_ICON_NONE;
    if (ascii) G_TRUETYPE_vSetASCIIMode(TRUE);
    U_DIALOG_vDrawDialogGenericNotificationWithIcon(pBitmap, p->pStatement, p->eIcon);
    if (ascii) G_TRUETYPE_vSetASCIIMode(FALSE);
    if (timedOut(p)) resetInfoState();
}

void drawLocalConfMessage(BITMAP* pBitmap) {
    MESSAGEBOX_LOCAL_CONF_NODE* p = s_pLocalConf;
    const SPLIT_WINDOW_TYPE current = U_VIEW_eCurrentSplit();
    const bool paneActive = p->eViewSplit == SPLIT_FULL_WINDOW || p->eViewSplit == current;
    if (s_bLocalKeysRegistered && !paneActive) releaseKeys();
    const BOOLEAN leftShown = p->pLeftChoice || p->pLeftIcon;
    const BOOLEAN rightShown = p->pRightChoice || p->pRightIcon;
    const char* title = nullptr;
    if (p->eType == MESSAGE_BOX_TYPE_CONF) {
        title = p->pTitle ? p->pTitle : Confirm[lang()];
        if (!s_bKeysRegistered && paneActive) registerLocalKeys();
    }
    const U32 x = T_INFO_u32XOrigin();
    S32 left = (S32)x, right = 800;
    if (p->u32SplitSizeFcid) {
        U32 percent = 0;
        H_DATABASE_bFetchU32(p->u32SplitSizeFcid, &percent);
        left = T_VIEW_s32SplitViewClipLeft(800, (S32)percent, p->eViewSplit);
        if (p->eViewSplit == SPLIT_LEFT_WINDOW && p->BoxJustification == JUSTIFICATION_CENTER)
            right = (S32)((double)percent * 0.01 * (double)(800 - x) + (double)x);
    }
    const char* leftLabel = p->pLeftChoice ? p->pLeftChoice : No[lang()];
    const char* rightLabel = p->pRightChoice ? p->pRightChoice : (p->pRightIcon ? nullptr : Yes[lang()]);
    U_DIALOG_vDrawLocalDialogWithConfirm(pBitmap, title, p->pStatement, boxFont(), leftLabel, rightLabel,
                                         JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, leftShown, rightShown,
                                         FALSE, 0, left, right, p->pStatementIcon, p->pLeftIcon,
                                         p->pRightIcon);
    if (timedOut(p)) resetLocalConfState();
}

// --- Task ---

void init() {
    if (H_DATABASE_bUpdateEverythingU32(FCC("TMBX"), M_MESSAGEBOX, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT))
        fatal(271, "Somebody else registered the MessageBox Task Maibox");
    U_VIEW_bRegisterLayer(T_MESSAGEBOX_vDrawMessageBoxLayer, MESSAGEBOX_LAYER, USED_BY_ALL, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
    U_VIEW_bRegisterLayer(T_MESSAGEBOX_vDrawLocalMessageBoxLayer, SWEEP_NOTE_LAYER, USED_BY_ALL, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
}

void handleShutdown() {
    U_VIEW_bUnRegisterLayer(MESSAGEBOX_LAYER);
    U_VIEW_bUnRegisterLayer(SWEEP_NOTE_LAYER);
}

void handleMessage(const GENERIC_MESSAGE* m) {
    switch (m->Cmd) {
        case CMD_ID_RUN_SYSTEM:
            init();
            break;
        case CMD_ID_SHUTDOWN:
            handleShutdown();
            break;
        case CMD_ID_KEY_CHANGE:
            T_MESSAGEBOX_vHandleKeys(m);
            break;
        default:
            break;
    }
}

// Mailbox 62 has no task of its own: its key events belong to the date and time screen.
void handleDateTimeMessage(const GENERIC_MESSAGE* m) {
    if (m->Cmd == CMD_ID_KEY_CHANGE) U_DATETIME_bHandleKeys(reinterpret_cast<const MSG_KEY_CHANGE*>(m));
}

bool sameText(const char* a, const char* b) {
    return a == b || (a && b && strcmp(a, b) == 0);
}

bool sameBox(const MESSAGEBOX_CONF_NODE* a, const MESSAGEBOX_CONF_NODE* b) {
    if (a->eType != b->eType || a->pYes != b->pYes || a->pNo != b->pNo || a->pIcon != b->pIcon ||
        a->u32Timer != b->u32Timer || a->u32NumberOfInputLines != b->u32NumberOfInputLines ||
        !sameText(a->pTitle, b->pTitle) || !sameText(a->pLeftChoice, b->pLeftChoice) ||
        !sameText(a->pRightChoice, b->pRightChoice) || !sameText(a->pStatement, b->pStatement))
        return false;
    for (U32 i = 0; i < MESSAGEBOX_MAX_INPUT_LINES; i++)
        if (!sameText(a->apMultiLineStatement[i], b->apMultiLineStatement[i])) return false;
    return true;
}

void queueConf(MESSAGEBOX_CONF_NODE* p) {
    Lock lock;
    // A box the same as one shown or waiting tells nothing new. Queued again it would pile up
    // without end under a key pressed over and over (a remote's key that has no action), each
    // copy holding pool blocks that every task of the unit shares.
    for (const MESSAGEBOX_CONF_NODE* q = s_pConf; q; q = q->pNext) {
        if (sameBox(q, p)) {
            freeConf(p);
            return;
        }
    }
    append(&s_pConf, p);
}

}  // namespace

// --- Record builders ---

void T_MESSAGEBOX_vAddMessageBox(const char* pTitle, const char* pStatement, const char* pLeftChoice,
                                 const char* pRightChoice, MESSAGEBOX_ACTION pfLeftAction,
                                 MESSAGEBOX_ACTION pfRightAction, U32 u32Timer, MESSAGE_BOX_TYPE eType) {
    auto* p = newRecord<MESSAGEBOX_CONF_NODE>();
    if (!p) return;
    // The base-map dialog's statement is its narrow tag in every language.
    p->pStatement = copyText(pStatement, eType == MESSAGE_BOX_TYPE_UPDATE_BASE_MAP);
    if (!p->pStatement) {
        H_MEMORY_vFree(p);
        return;
    }
    p->pTitle = pTitle;
    p->pLeftChoice = pLeftChoice;
    p->pRightChoice = pRightChoice;
    p->pNo = pfLeftAction;
    p->pYes = pfRightAction;
    p->u32Timer = u32Timer;
    p->eType = eType;
    p->u32NumberOfInputLines = 1;
    queueConf(p);
}

void T_MESSAGEBOX_vAddMessageBoxWithIcon(const char* pTitle, const char* const* apStatement,
                                         const char* pLeftChoice, const char* pRightChoice,
                                         MESSAGEBOX_ACTION pfLeftAction, MESSAGEBOX_ACTION pfRightAction,
                                         U32 u32Timer, const ICON* pIcon, U32 u32NumberOfInputLines,
                                         MESSAGE_BOX_TYPE eType) {
    if (!apStatement) return;
    if (u32NumberOfInputLines > MESSAGEBOX_MAX_INPUT_LINES)
        u32NumberOfInputLines = MESSAGEBOX_MAX_INPUT_LINES;
    auto* p = newRecord<MESSAGEBOX_CONF_NODE>();
    if (!p) return;
    for (U32 i = 0; i < u32NumberOfInputLines; i++) {
        // Each line is cut to the work area's 511 bytes.
        char work[kMaxInputLine];
        U_WSTRING_vw_strncpy(work, apStatement[i] ? apStatement[i] : "\0", kMaxInputLine, FALSE);
        p->apMultiLineStatement[i] = copyText(work);
        if (!p->apMultiLineStatement[i]) {
            freeConf(p);
            return;
        }
    }
    p->pStatement = copyText(u32NumberOfInputLines ? p->apMultiLineStatement[0] : nullptr);
    if (!p->pStatement) {
        freeConf(p);
        return;
    }
    p->pTitle = pTitle;
    p->pLeftChoice = pLeftChoice;
    p->pRightChoice = pRightChoice;
    p->pNo = pfLeftAction;
    p->pYes = pfRightAction;
    p->u32Timer = u32Timer;
    p->eType = eType;
    p->pIcon = pIcon;
    p->u32NumberOfInputLines = u32NumberOfInputLines;
    queueConf(p);
}

void T_MESSAGEBOX_vAddLocalConfMessageBox(const char* pTitle, const char* pStatement, const char* pLeftChoice,
                                          const char* pRightChoice, MESSAGEBOX_ACTION pfLeftAction,
                                          MESSAGEBOX_ACTION pfRightAction, U32 u32Timer,
                                          MESSAGE_BOX_TYPE eType, FOURCHARID u32Fcid,
                                          SPLIT_WINDOW_TYPE eSplit, const ICON* pStatementIcon,
                                          const ICON* pLeftIcon, const ICON* pRightIcon, U32 u32Position) {
    auto* p = newRecord<MESSAGEBOX_LOCAL_CONF_NODE>();
    if (!p) {
        log_me("[%d]%s: no record for a local message box", __LINE__, "T_MESSAGEBOX_vAddLocalConfMessageBox");
        return;
    }
    if (pStatement) {
        p->pStatement = copyText(pStatement);
        if (!p->pStatement) {
            log_me("[%d]%s: no buffer for a local message box", __LINE__,
                   "T_MESSAGEBOX_vAddLocalConfMessageBox");
            H_MEMORY_vFree(p);
            return;
        }
    }
    p->pTitle = pTitle;
    p->pLeftChoice = pLeftChoice;
    p->pRightChoice = pRightChoice;
    p->pNo = pfLeftAction;
    p->pYes = pfRightAction;
    p->u32Timer = u32Timer;
    p->eType = eType;
    p->BoxJustification = u32Position == 1   ? JUSTIFICATION_TOP_CENTER
                          : u32Position == 2 ? JUSTIFICATION_BOTTOM_CENTER
                                             : JUSTIFICATION_CENTER;
    p->u32SplitSizeFcid = u32Fcid;
    p->eViewSplit = eSplit;
    p->pStatementIcon = pStatementIcon;
    p->pLeftIcon = pLeftIcon;
    p->pRightIcon = pRightIcon;
    Lock lock;
    append(&s_pLocalConf, p);
}

void T_MESSAGEBOX_vAddInfo(const char* pStatement, U32 u32Timer, INFO_ICON_TYPE eIcon) {
    auto* p = newRecord<MESSAGEBOX_INFO_NODE>();
    if (!p) return;
    p->pStatement = copyText(pStatement);
    if (!p->pStatement) {
        H_MEMORY_vFree(p);
        return;
    }
    p->eIcon = eIcon;
    p->u32Timer = u32Timer;
    Lock lock;
    append(&s_pInfo, p);
}

// --- Set-up calls ---

void T_MESSAGEBOX_vSetupConfMessageWithTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                             MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                             U32 u32Timer) {
    const int l = lang();
    T_MESSAGEBOX_vAddMessageBox(Confirm[l], statement, bLeftChoiceAllowed ? No[l] : nullptr, Yes[l], pNo,
                                pYes, u32Timer, MESSAGE_BOX_TYPE_CONF);
}

void T_MESSAGEBOX_vSetupConfMessageWithCustomTitle(const char* title, const char* statement,
                                                   MESSAGEBOX_ACTION pNo, MESSAGEBOX_ACTION pYes,
                                                   BOOLEAN bLeftChoiceAllowed, U32 u32Timer) {
    const int l = lang();
    T_MESSAGEBOX_vAddMessageBox(title, statement, bLeftChoiceAllowed ? No[l] : nullptr, Confirm_No_Colon[l],
                                pNo, pYes, u32Timer, MESSAGE_BOX_TYPE_CONF_CUSTOM);
}

void T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(const char* statement, MESSAGEBOX_ACTION pYes,
                                                    MESSAGEBOX_ACTION pNo, BOOLEAN bRightChoiceAllowed,
                                                    U32 u32Timer) {
    const int l = lang();
    T_MESSAGEBOX_vAddMessageBox(Confirm[l], statement, Yes[l], bRightChoiceAllowed ? No[l] : nullptr, pYes,
                                pNo, u32Timer, MESSAGE_BOX_TYPE_WARN_SPECIAL);
}

void T_MESSAGEBOX_vSetupConfMessageNoTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                           MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed, U32 u32Timer) {
    const int l = lang();
    T_MESSAGEBOX_vAddMessageBox(nullptr, statement, bLeftChoiceAllowed ? No[l] : nullptr, Yes[l], pNo, pYes,
                                u32Timer, MESSAGE_BOX_TYPE_CONF);
}

void T_MESSAGEBOX_vSetupFlipConfMessageNoTitle(const char* statement, MESSAGEBOX_ACTION pYes,
                                               MESSAGEBOX_ACTION pNo, U32 u32Timer) {
    const int l = lang();
    T_MESSAGEBOX_vAddMessageBox(nullptr, statement, Yes[l], No[l], pYes, pNo, u32Timer,
                                MESSAGE_BOX_TYPE_CONF);
}

void T_MESSAGEBOX_vSetupConfMessageNoTitleWithCancel(const char* statement, MESSAGEBOX_ACTION pCancel,
                                                     U32 u32Timer) {
    T_MESSAGEBOX_vAddMessageBox(nullptr, statement, Cancel[lang()], nullptr, pCancel, nullptr, u32Timer,
                                MESSAGE_BOX_TYPE_CANCEL_ONLY);
}

void T_MESSAGEBOX_vSetupWarnMessageWithTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                             MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                             U32 u32Timer) {
    const int l = lang();
    T_MESSAGEBOX_vAddMessageBox(Warning1[l], statement, bLeftChoiceAllowed ? No[l] : nullptr, Yes[l], pNo,
                                pYes, u32Timer, MESSAGE_BOX_TYPE_WARN);
}

void T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(const char* title, const char* statement,
                                                               MESSAGEBOX_ACTION pNo, MESSAGEBOX_ACTION pYes,
                                                               BOOLEAN bLeftChoiceAllowed, U32 u32Timer) {
    const int l = lang();
    T_MESSAGEBOX_vAddMessageBox(title, statement, bLeftChoiceAllowed ? Yes[l] : nullptr, No[l], pYes, pNo,
                                u32Timer, MESSAGE_BOX_TYPE_WARN_SPECIAL);
}

void T_MESSAGEBOX_vSetupBasicMessage(const char* statement, U32 u32Timer) {
    T_MESSAGEBOX_vAddMessageBox(nullptr, statement, nullptr, nullptr, nullptr, nullptr, u32Timer,
                                MESSAGE_BOX_TYPE_BASIC);
}

void T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(const char* title, const char* const* apInputLines,
                                                          U32 u32NumberOfInputLines, const char* pLeftText,
                                                          const char* pRightText, MESSAGEBOX_ACTION pNo,
                                                          MESSAGEBOX_ACTION pYes, const ICON* pIcon,
                                                          U32 u32Timer, BOOLEAN bTextCentered,
                                                          BOOLEAN bBoxCentered) {
    const MESSAGE_BOX_TYPE e = bTextCentered ? MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE
                               : bBoxCentered
                                   ? MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED
                                   : MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE;
    T_MESSAGEBOX_vAddMessageBoxWithIcon(title, apInputLines, pLeftText, pRightText, pNo, pYes, u32Timer,
                                        pIcon, u32NumberOfInputLines, e);
}

void T_MESSAGEBOX_vSetMapDataHooks(U32 (*pfnUpdatePercent)(void), U32 (*pfnCurrentVersion)(void)) {
    s_UpdatePercent.vSet(pfnUpdatePercent);
    s_CurrentVersion.vSet(pfnCurrentVersion);
}

void T_MESSAGEBOX_vSetupUpdateBaseMapDialog(U32 u32CurrentVersion, U32 u32NewVersion, U32 u32MinorVersion) {
    if (fetchU32("IBMU", 0) != 0) {
        printf("Already popup and during the handle, cannot popup again\n");
        return;
    }
    Lock lock;
    // Behind a text-message pop-up nothing is queued, and the dialog is not reported as up.
    if (s_pConf && s_pConf->eType == MESSAGE_BOX_TYPE_BT_MSG_POPUP) return;
    H_DATABASE_bUpdateValueBoolean(FCC("PPOS"), TRUE, P_NORMAL);
    s_u32CurrentBaseMap = u32CurrentVersion;
    // Read here, on the offering chart task, which rewrites its map records on every card change:
    // the view task drawing the text must not read them meanwhile.
    s_u32CurrentMinorVersion = s_CurrentVersion();
    s_u32NewBaseMap = u32NewVersion;
    s_u32MinorVersion = u32MinorVersion;
    s_bBasemapMessageSetup = FALSE;
    T_MESSAGEBOX_vAddMessageBox("IBMU", "IBMU", "IBMU", "IBMU", nullptr, nullptr, 0,
                                MESSAGE_BOX_TYPE_UPDATE_BASE_MAP);
}

void T_MESSAGEBOX_vSetupInfoMessage(const char* statement, U32 u32Timer) {
    T_MESSAGEBOX_vAddInfo(statement, u32Timer, INFO_ICON_NONE);
}

void T_MESSAGEBOX_vSetupInfoMessageWithIcon(const char* statement, INFO_ICON_TYPE eIcon, U32 u32Timer) {
    T_MESSAGEBOX_vAddInfo(statement, u32Timer, eIcon);
}

void T_MESSAGEBOX_vSetupLocalBasicMessage(const char* statement, U32 u32Timer, FOURCHARID u32Fcid,
                                          SPLIT_WINDOW_TYPE eSplit, U32 u32Position) {
    T_MESSAGEBOX_vAddLocalConfMessageBox(nullptr, statement, nullptr, nullptr, nullptr, nullptr, u32Timer,
                                         MESSAGE_BOX_TYPE_BASIC, u32Fcid, eSplit, nullptr, nullptr, nullptr,
                                         u32Position);
}

void T_MESSAGEBOX_vSetupLocalConfMessageWithTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                                  MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                  U32 u32Timer, FOURCHARID u32Fcid,
                                                  SPLIT_WINDOW_TYPE eSplit) {
    const int l = lang();
    T_MESSAGEBOX_vAddLocalConfMessageBox(Confirm[l], statement, bLeftChoiceAllowed ? No[l] : nullptr, Yes[l],
                                         pNo, pYes, u32Timer, MESSAGE_BOX_TYPE_CONF, u32Fcid, eSplit, nullptr,
                                         nullptr, nullptr, 0);
}

void T_MESSAGEBOX_vSetupLocalConfMessageNoTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                                MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                U32 u32Timer, FOURCHARID u32Fcid, SPLIT_WINDOW_TYPE eSplit) {
    const int l = lang();
    T_MESSAGEBOX_vAddLocalConfMessageBox(nullptr, statement, bLeftChoiceAllowed ? No[l] : nullptr, Yes[l],
                                         pNo, pYes, u32Timer, MESSAGE_BOX_TYPE_CONF, u32Fcid, eSplit, nullptr,
                                         nullptr, nullptr, 0);
}

void T_MESSAGEBOX_vSetupLocalConfMessageWithTitleAndLabels(const char* title, const char* statement,
                                                           const ICON* pStatementIcon, const char* pLeftLabel,
                                                           const ICON* pLeftIcon, MESSAGEBOX_ACTION pNo,
                                                           const char* pRightLabel, const ICON* pRightIcon,
                                                           MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                           U32 u32Timer, FOURCHARID u32Fcid,
                                                           SPLIT_WINDOW_TYPE eSplit, U32 u32Position) {
    T_MESSAGEBOX_vAddLocalConfMessageBox(title, statement, bLeftChoiceAllowed ? pLeftLabel : nullptr,
                                         pRightLabel, pNo, pYes, u32Timer, MESSAGE_BOX_TYPE_CONF, u32Fcid,
                                         eSplit, pStatementIcon, pLeftIcon, pRightIcon, u32Position);
}

// --- Removal ---

void T_MESSAGEBOX_vRemoveAllMatching(const char* pStatement) {
    Lock lock;
    // The base-map dialog has its own removal; its narrow tag is never compared as wide text.
    const U32 fromHead = removeMatching(
        &s_pConf,
        [&](const MESSAGEBOX_CONF_NODE* p) {
            return p->eType != MESSAGE_BOX_TYPE_UPDATE_BASE_MAP && textEquals(p->pStatement, pStatement);
        },
        freeConf);
    for (U32 i = 0; i < fromHead; i++) log_me("msgbox [%d] %s ", 906, "T_MESSAGEBOX_vRemoveAllMatching");
    removeMatching(
        &s_pLocalConf,
        [&](const MESSAGEBOX_LOCAL_CONF_NODE* p) { return textEquals(p->pStatement, pStatement); },
        freeLocal);
    settleKeys();
}

void T_MESSAGEBOX_vRemoveAllMatchingInfo(const char* pStatement) {
    Lock lock;
    removeMatching(
        &s_pInfo, [&](const MESSAGEBOX_INFO_NODE* p) { return textEquals(p->pStatement, pStatement); },
        freeInfo);
}

void T_MESSAGEBOX_vRemoveAllMatchingIcon(const ICON* pIcon) {
    Lock lock;
    removeMatching(
        &s_pLocalConf, [&](const MESSAGEBOX_LOCAL_CONF_NODE* p) { return p->pStatementIcon == pIcon; },
        freeLocal);
    settleKeys();
}

void T_MESSAGEBOX_vRemoveBaseMapUpdate(void) {
    Lock lock;
    const U32 fromHead = removeMatching(
        &s_pConf, [](const MESSAGEBOX_CONF_NODE* p) { return p->eType == MESSAGE_BOX_TYPE_UPDATE_BASE_MAP; },
        freeConf);
    // A dialog that was up held the keys.
    if (fromHead) settleKeys();
}

// --- Keys, layers and the task ---

void T_MESSAGEBOX_vHandleKeys(const GENERIC_MESSAGE* pMsg) {
    const auto* k = reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg);
    BOOLEAN handled = FALSE;
    Answer answer;
    {
        Lock lock;
        if (s_pConf)
            handled = handleConfKeys(k, &answer);
        else if (s_pLocalConf)
            handled = handleLocalConfKeys(k, &answer);
    }
    if (answer.answered) {
        if (answer.action)
            answer.action();
        else
            goodClick();
    }
    if (handled) {
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        Lock lock;
        releaseKeys();  // the next drawing takes them again
    }
}

void T_MESSAGEBOX_vDrawMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    LayerLock lock;
    if (!lock.held()) return;
    if (s_pConf) drawMessage(pBitmap);
    if (s_pInfo) drawInfo(pBitmap);
}

void T_MESSAGEBOX_vDrawLocalMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    LayerLock lock;
    if (!lock.held()) return;
    if (s_pLocalConf) drawLocalConfMessage(pBitmap);
}

void T_MESSAGEBOX_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", 207, "T_MESSAGEBOX_vMain", (long)syscall(SYS_gettid));
    const SEMA waitList[] = {SEMA_MBOX_MESSAGEBOX, SEMA_MBOX_SYSTIME_EDIT, 0};
    for (;;) {
        L_SEMA_WaitMultiple(waitList);
        while (MsgHeader* msg = L_MBOX_Receive(M_MESSAGEBOX)) {
            handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
        while (MsgHeader* msg = L_MBOX_Receive(M_SYSTIME_EDIT)) {
            handleDateTimeMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
    }
}

U32 T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE eQueue) {
    Lock lock;
    U32 n = 0;
    switch (eQueue) {
        case MESSAGEBOX_QUEUE_CONF:
            for (auto* p = s_pConf; p; p = p->pNext) n++;
            break;
        case MESSAGEBOX_QUEUE_INFO:
            for (auto* p = s_pInfo; p; p = p->pNext) n++;
            break;
        case MESSAGEBOX_QUEUE_LOCAL:
            for (auto* p = s_pLocalConf; p; p = p->pNext) n++;
            break;
    }
    return n;
}

BOOLEAN T_MESSAGEBOX_bQueuedMatching(const char* pStatement) {
    Lock lock;
    for (const MESSAGEBOX_CONF_NODE* p = s_pConf; p; p = p->pNext)
        if (p->eType != MESSAGE_BOX_TYPE_UPDATE_BASE_MAP && textEquals(p->pStatement, pStatement))
            return TRUE;
    return FALSE;
}

BOOLEAN T_MESSAGEBOX_bHeadStatement(MESSAGEBOX_QUEUE eQueue, char* pOut, U32 u32Size) {
    if (!pOut || u32Size == 0) return FALSE;
    pOut[0] = 0;
    if (u32Size > 1) pOut[1] = 0;
    Lock lock;
    const char* p = nullptr;
    switch (eQueue) {
        case MESSAGEBOX_QUEUE_CONF:
            p = s_pConf ? s_pConf->pStatement : nullptr;
            break;
        case MESSAGEBOX_QUEUE_INFO:
            p = s_pInfo ? s_pInfo->pStatement : nullptr;
            break;
        case MESSAGEBOX_QUEUE_LOCAL:
            p = s_pLocalConf ? s_pLocalConf->pStatement : nullptr;
            break;
    }
    if (!p) return FALSE;
    U_WSTRING_vw_strncpy(pOut, p, u32Size, FALSE);
    return TRUE;
}

BOOLEAN T_MESSAGEBOX_bKeysRegistered(BOOLEAN* pbLocal) {
    Lock lock;
    if (pbLocal) *pbLocal = s_bLocalKeysRegistered;
    return s_bKeysRegistered;
}

BOOLEAN T_MESSAGEBOX_bBaseMapText(char* pOut, U32 u32Size) {
    if (!pOut || u32Size < 2) return FALSE;
    Lock lock;
    if (!s_bBasemapMessageSetup) {
        pOut[0] = pOut[1] = 0;
        return FALSE;
    }
    const U32 n = std::min<U32>(u32Size, kMessageSize);
    memcpy(pOut, s_cMessage, n);
    pOut[n - 2] = pOut[n - 1] = 0;
    return TRUE;
}
