// The Bluetooth remote task: the dongle's messages, the link watch, pairing, the remote's keys
// and the data-box page.
#include "sensors/t_btremote.h"

#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <initializer_list>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_menu.h"
#include "menu/u_dialog.h"
#include "menu/u_info.h"
#include "platform/dd_power.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_reset.h"
#include "sensors/t_btremote_internal.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_remote.h"
#include "view/u_keyboard.h"

namespace btr {
std::atomic<bool> s_bSyncMessage{false};
std::atomic<bool> s_bSyncComplete{false};
std::atomic<bool> s_bDataBarDisplayOn{false};
std::atomic<U32> s_eLastMsgType{BLUETOOTH_TYPE_NONE};
std::atomic<U32> s_u8LastValue{0};
}  // namespace btr

namespace {

constexpr const char* kSourceName = "t_btremote";
constexpr U32 kDialogKeys = 131054;  // every unit key but power and the cursor
constexpr U32 kAllUnitKeys = 131070;
constexpr U32 kHoldMs = 1000;
constexpr U32 kLinkLostSeconds = 46;
constexpr COLOR kGaugeGreen = 0x07E0;

std::atomic<S32> s_eBtOpMode{BT_OP_MODE_NOT_PRESENT};
bool s_bRemoteConnected = false;
std::atomic<U32> s_u32LastBluetoothRemoteHB{0};
U8 s_u8LastMessageChecksum = 0;
std::atomic<U32> s_u32BatteryStatus{0};
REMOTE_KEY s_eKey = REMOTE_KEY_NONE;
REMOTE_KEY s_eLastKey = REMOTE_KEY_NONE;
U32 s_u32KeyPressTimestamp = 0;
bool s_bDoubleKeyPress = false;
bool s_bLastKeyPressAndHold = false;
std::atomic<U32> s_u32DataBarPage{1};
std::atomic<bool> s_bDataFlashOn{false};
U32 s_u32SystemState = 0;

TIMER_INFO* s_apTimers[btr::TIMER_COUNT] = {};
bool s_bHeartbeatRunning = false;

struct TIMER_SPEC {
    SEMA sema;
    U32 ms;
    bool periodic;
    const char* outOfTimers;
};
const TIMER_SPEC kTimers[btr::TIMER_COUNT] = {
    {SEMA_TIMER_BT_BUTTON, 1000, false, "T_BTREMOTE_vStartTimer Button Timer - Out of timers"},
    {SEMA_TIMER_BT_ACK, 1000, false, "T_BTREMOTE_vStartTimer ACK Timer - Out of timers"},
    {SEMA_TIMER_BT_HB, 15000, true, "T_BTREMOTE_vStartTimer Heartbeat Timer - Out of timers"},
    {SEMA_TIMER_BT_CONF, 2000, false, "T_BTREMOTE_vStartTimer Confirmation Timer - Out of timers"},
};

U32 nowSeconds() {
    return (U32)time(nullptr);
}

bool bWideLanguage() {
    return nCurrentLanguage() >= (int)LANGUAGE_JAPANESE;
}

int language() {
    const int lang = nCurrentLanguage();
    return lang >= 0 && lang < (int)NUMBER_OF_LANGUAGES ? lang : 0;
}

void publish(const char (&key)[5], U32 value, U32 prio = P_NORMAL) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), value, prio, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void setConnected(bool bLinked) {
    s_bRemoteConnected = bLinked;
    publish("IBTR", bLinked ? 1 : 0);
}

void releaseAckTimer() {
    TIMER_INFO*& t = s_apTimers[btr::TIMER_ACK];
    if (!t) return;
    L_TIMER_Stop(t);
    L_TIMER_Release(t);
    t = nullptr;
}

void registerDialogKeys() {
    U_KEYBOARD_bRegisterKeys(M_BT_REMOTE, kDialogKeys, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_BT_REMOTE, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

// ---- data-box page ----

void showDataBar() {
    btr::s_bDataBarDisplayOn = true;
    U_VIEW_bRegisterLayer(T_BTREMOTE_vDrawRemoteInfoLayer, INFO_BT_REMOTE_LAYER, USED_BY_ALL, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
    registerDialogKeys();
}

void hideDataBar() {
    if (!btr::s_bDataBarDisplayOn) return;
    btr::s_bDataBarDisplayOn = false;
    U_VIEW_bUnRegisterLayer(INFO_BT_REMOTE_LAYER);
    U_KEYBOARD_bUnregisterKeys(M_BT_REMOTE, kAllUnitKeys);
}

// ---- link ----

void linkUp() {
    btr::vStartTimer(btr::TIMER_HB);
    btr::vRegisterMenusOnce();
    btr::vSendRequest(BLUETOOTH_TYPE_STATUS, (U8)REMOTE_STATUS_TYPE_OP_MODE);
}

void handleBtOpMode(S32 mode) {
    if (bWideLanguage()) {
        setConnected(false);
        return;
    }
    if (mode == BT_OP_MODE_NORMAL) {
        if (btr::s_bSyncMessage) {
            setConnected(true);
            U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
            btr::s_bSyncMessage = false;
            btr::s_bSyncComplete = true;
            L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
            U_VIEW_bRegisterLayer(T_BTREMOTE_vRenderMessageBox, INFO_BT_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE,
                                  nullptr, nullptr, nullptr);
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            btr::vStartTimer(btr::TIMER_CONF);
        }
        U_KEYBOARD_bUnregisterKeys(M_BT_REMOTE, kAllUnitKeys);
        publish("IBTD", 1);
    } else if (mode >= BT_OP_MODE_FACTORY && mode <= BT_OP_MODE_IDLE) {
        setConnected(false);
        publish("IBTD", 1);
    } else {
        publish("IBTD", 1);
    }
    if (!s_bHeartbeatRunning) linkUp();
    s_bDoubleKeyPress = false;
}

void heartbeatCheck() {
    const U32 last = s_u32LastBluetoothRemoteHB;
    if (last == 0 || nowSeconds() - last < kLinkLostSeconds) return;
    log_me("[%d]%s: no word from the remote's dongle for %u s", __LINE__, __func__, nowSeconds() - last);
    s_bRemoteConnected = false;
    publish("IBTR", 0);
    publish("IBTD", 0);
    s_u32LastBluetoothRemoteHB = 0;
    // The dongle counts as absent again, so that its next message brings it back as idle.
    s_eBtOpMode = BT_OP_MODE_NOT_PRESENT;
}

// ---- remote keys ----

bool isPlusMinus(REMOTE_KEY k) {
    return k == REMOTE_KEY_PLUS || k == REMOTE_KEY_MINUS;
}

void sendViewKey(U32 key) {
    if (!btr::mboxOf("TVUE")) return;
    btr::vSendKey(M_VIEWKEY, key, KEY_DOWN, CURSOR_ILLEGAL);
    btr::vSendKey(M_VIEWKEY, key, KEY_UP, CURSOR_ILLEGAL);
}

const char* keyName(REMOTE_KEY key) {
    switch (key) {
        case REMOTE_KEY_MENU:
            return "menu";
        case REMOTE_KEY_DATA_BOX:
            return "data box";
        case REMOTE_KEY_MARK:
            return "mark";
        default:
            return "other";
    }
}

void runAction(REMOTE_KEY key, bool bHold) {
    const REMOTE_KEY_VIEW cls = T_BTREMOTE_eActiveView();
    // Frames from the dongle can be lost on a busy port: the log says which press was taken.
    log_me("[%d]%s: the remote's %s key %s", __LINE__, "T_BTREMOTE_vMain", keyName(key),
           bHold ? "held" : "pressed");
    switch (key) {
        case REMOTE_KEY_MENU:
            if (cls == REMOTE_VIEW_INVALID) return;
            T_BTREMOTE_vKeyMenu(cls, btr::u32Choice(cls, bHold ? 10 : 3));
            return;
        case REMOTE_KEY_DATA_BOX:
            if (bHold) {
                if (btr::s_bDataBarDisplayOn) {
                    s_u32DataBarPage = s_u32DataBarPage == 1 ? 2 : 1;
                    L_SEMA_Signal(SEMA_VIEW_UPDATE);
                }
            } else if (btr::s_bDataBarDisplayOn) {
                hideDataBar();
            } else {
                showDataBar();
            }
            return;
        case REMOTE_KEY_MARK:
            // The mark columns are the same in every class.
            if (bHold) {
                T_BTREMOTE_vKeyMark(btr::u32Choice(REMOTE_VIEW_SONAR_2D, 7));
            } else if (!btr::s_bInIceMode) {
                btr::vNavMark();
            } else {
                U32 n = 0;
                const REMOTE_KEY_ACTION* t = btr::pTable(btr::TABLE_ICE_MARK, &n);
                const U32 choice = btr::u32Choice(REMOTE_VIEW_SONAR_2D, 0);
                if (t && choice < n && t[choice].pfn) t[choice].pfn();
            }
            return;
        default:
            return;
    }
}

void handleButton(const MSG_BLUETOOTH_REMOTE_BUTTON* m) {
    const REMOTE_KEY key = m->eRemoteKey;
    if (key < REMOTE_KEY_MARK || key > REMOTE_KEY_VIEW2) return;
    if (m->eRemoteKeyState == REMOTE_KEY_PRESS) {
        if ((key == REMOTE_KEY_VIEW1 && s_eKey == REMOTE_KEY_VIEW2) ||
            (key == REMOTE_KEY_VIEW2 && s_eKey == REMOTE_KEY_VIEW1)) {
            btr::vStopTimer(btr::TIMER_BUTTON);
            s_eKey = REMOTE_KEY_NONE;
            s_bDoubleKeyPress = true;
            return;
        }
        if (s_eKey != REMOTE_KEY_NONE || s_bDoubleKeyPress) return;
        const bool pm = isPlusMinus(key);
        if (s_eLastKey == REMOTE_KEY_NONE || (pm && !isPlusMinus(s_eLastKey)) || (!pm && key != s_eLastKey))
            T_BTREMOTE_vClearVisualConfirmation();
        s_eLastKey = key;
        s_eKey = key;
        s_u32KeyPressTimestamp = m->u32Timestamp;
        switch (key) {
            case REMOTE_KEY_MARK:
            case REMOTE_KEY_MENU:
                hideDataBar();
                btr::vStartTimer(btr::TIMER_BUTTON);
                break;
            case REMOTE_KEY_PLUS:
            case REMOTE_KEY_MINUS:
                hideDataBar();
                T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_PRESS);
                break;
            case REMOTE_KEY_DATA_BOX:
                L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
                btr::vStartTimer(btr::TIMER_BUTTON);
                break;
            case REMOTE_KEY_VIEW1:
            case REMOTE_KEY_VIEW2:
                hideDataBar();
                L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
                sendViewKey(key == REMOTE_KEY_VIEW1 ? KEYBIT_EXIT : KEYBIT_VIEW);
                break;
            default:
                break;
        }
        return;
    }
    s_bDoubleKeyPress = false;
    if (s_eKey == REMOTE_KEY_MARK || s_eKey == REMOTE_KEY_MENU || s_eKey == REMOTE_KEY_DATA_BOX) {
        btr::vStopTimer(btr::TIMER_BUTTON);
        const bool hold = m->u32Timestamp - s_u32KeyPressTimestamp > kHoldMs;
        if (hold != s_bLastKeyPressAndHold) T_BTREMOTE_vClearVisualConfirmation();
        runAction(s_eKey, hold);
        s_bLastKeyPressAndHold = hold;
    } else if (isPlusMinus(s_eKey)) {
        T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_RELEASE);
    }
    s_eKey = REMOTE_KEY_NONE;
}

void buttonTimer() {
    btr::vStopTimer(btr::TIMER_BUTTON);
    if (s_eKey != REMOTE_KEY_MARK && s_eKey != REMOTE_KEY_MENU && s_eKey != REMOTE_KEY_DATA_BOX) return;
    if (!s_bLastKeyPressAndHold) T_BTREMOTE_vClearVisualConfirmation();
    runAction(s_eKey, true);
    s_bLastKeyPressAndHold = true;
    s_eKey = REMOTE_KEY_WAITING_FOR_RELEASE;
}

// ---- messages ----

U8 hexDigit(U8 c) {
    return (U8)(c <= '9' ? c - '0' : c - 55);
}

void handleDongle(GENERIC_MESSAGE* msg) {
    s_u32LastBluetoothRemoteHB = nowSeconds();
    if (s_eBtOpMode == BT_OP_MODE_NOT_PRESENT) {
        s_eBtOpMode = BT_OP_MODE_IDLE;
        handleBtOpMode(BT_OP_MODE_IDLE);
    }
    const REMOTE_MSG_TYPE type = reinterpret_cast<MSG_BLUETOOTH_REMOTE_GENERIC*>(msg)->eMsgtype;
    switch (type) {
        case BLUETOOTH_TYPE_BUTTON:
            // A wide-text language does not serve the remote: it never counts as linked there.
            if (!s_bRemoteConnected && !bWideLanguage()) setConnected(true);
            handleButton(reinterpret_cast<MSG_BLUETOOTH_REMOTE_BUTTON*>(msg));
            break;
        case BLUETOOTH_TYPE_STATUS: {
            auto* m = reinterpret_cast<MSG_BLUETOOTH_REMOTE_STATUS*>(msg);
            if (m->eStatusType != REMOTE_STATUS_TYPE_OP_MODE) break;
            const S32 mode = (S32)(U8)(hexDigit(m->au8Status[0]) * 16 + hexDigit(m->au8Status[1]));
            if (mode != s_eBtOpMode) {
                s_eBtOpMode = mode;
                handleBtOpMode(mode);
            }
            break;
        }
        case BLUETOOTH_TYPE_ACK: {
            auto* m = reinterpret_cast<MSG_BLUETOOTH_REMOTE_GENERIC*>(msg);
            if (m->u8Value == s_u8LastMessageChecksum) {
                btr::s_eLastMsgType = BLUETOOTH_TYPE_NONE;
                btr::s_u8LastValue = 0;
                s_u8LastMessageChecksum = 0;
            }
            releaseAckTimer();
            break;
        }
        case BLUETOOTH_TYPE_HB:
            s_u32BatteryStatus = reinterpret_cast<MSG_BLUETOOTH_REMOTE_GENERIC*>(msg)->u8Value;
            break;
        case BLUETOOTH_TYPE_HELLO:
            if (!s_bHeartbeatRunning) linkUp();
            break;
        case BLUETOOTH_TYPE_CHECKSUM:
            s_u8LastMessageChecksum = reinterpret_cast<MSG_BLUETOOTH_REMOTE_GENERIC*>(msg)->u8Value;
            btr::vStartTimer(btr::TIMER_ACK);
            break;
        default:
            break;
    }
}

void ackTimer() {
    s_u8LastMessageChecksum = 0;
    const U32 type = btr::s_eLastMsgType;
    if (type == BLUETOOTH_TYPE_NONE) return;
    btr::vSendRequest((REMOTE_MSG_TYPE)type, (U8)btr::s_u8LastValue);
}

void handleUnitKey(const MSG_KEY_CHANGE* k) {
    if (btr::s_bSyncMessage) {
        if (k->key == KEYBIT_EXIT || (k->key == KEYBIT_CURSOR && k->cursor == CURSOR_EAST)) {
            L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
            U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
            U_KEYBOARD_bUnregisterKeys(M_BT_REMOTE, kAllUnitKeys);
            btr::s_bSyncMessage = false;
        } else {
            L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        }
        return;
    }
    hideDataBar();
}

void handleNewData(const MESSAGE_NEW_DATA* m) {
    if (btr::bHandleSetting(m->FourCharId, m->dbValue, m->bValid)) return;
    if (m->FourCharId == FCC("CVEW")) {
        hideDataBar();
        T_BTREMOTE_vClearVisualConfirmation();
        btr::s_eCurrentView = m->dbValue.s32Val;
        btr::vSetVKSideSetting();
    } else if (m->FourCharId == FCC("CVAS")) {
        // An item opened for the other pane would otherwise go on taking the keys.
        if (btr::s_eActiveSplit != m->dbValue.s32Val) T_BTREMOTE_vClearVisualConfirmation();
        btr::s_eActiveSplit = m->dbValue.s32Val;
        btr::vSetVKSideSetting();
    } else if (m->FourCharId == FCC("SICE")) {
        btr::s_bInIceMode = m->dbValue.u32Val != 0;
        btr::vRefreshActions();
    }
}

void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            btr::vStopTimer(btr::TIMER_BUTTON);
            releaseAckTimer();
            btr::vStopTimer(btr::TIMER_HB);
            break;
        case CMD_ID_NEW_DATA:
            handleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        case CMD_ID_RESET_POS:
            T_BTREMOTE_vSetDefaults(TRUE);
            break;
        case CMD_ID_KEY_CHANGE:
            handleUnitKey(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_RUN_SYSTEM:
            H_DATABASE_bFetchU32(FCC("CCST"), &s_u32SystemState);
            break;
        case CMD_ID_BLUETOOTH_REMOTE_RX:
            handleDongle(msg);
            break;
        default:
            break;
    }
}

void readViewSettings() {
    S32 v = 0;
    if (H_DATABASE_bFetchS32(FCC("CVEW"), &v)) btr::s_eCurrentView = v;
    v = SPLIT_FULL_WINDOW;
    if (H_DATABASE_bFetchS32(FCC("CVAS"), &v)) btr::s_eActiveSplit = v;
    BOOLEAN ice = FALSE;
    btr::s_bInIceMode = H_DATABASE_bFetchBoolean(FCC("SICE"), &ice) && ice;
    for (FOURCHARID k : {FCC("CVEW"), FCC("CVAS"), FCC("SICE")})
        H_DATABASE_bRegisterForDataWithConditions(k, M_BT_REMOTE, TRUE, FALSE, FALSE);
}

// ---- drawing ----

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

void drawDataBox(BITMAP* b, S32 x, S32 y, FOURCHARID boxKey, MENU_TEXT title, bool flash) {
    const bool wide = bWideLanguage();
    const int lang = language();
    const FONT_DEF* f38 = wide ? wide_size38_font_def_ptr : sans_bold_size38_font_def_ptr;
    const FONT_DEF* f100 = wide ? wide_size100_font_def_ptr : sans_bold_size100_font_def_ptr;
    POINT at = {x + 12, y + 240 - 50};
    G_STRING_vPut(b, colour(35), &at, f38, title[lang]);
    U32 valueKey = 0;
    if (!H_DATABASE_bFetchU32(boxKey, &valueKey) || valueKey == 0) return;
    DB_ATTRIBUTES attrs = {};
    DB_DATA_TYPE raw;
    if (H_DATABASE_bFetch((FOURCHARID)valueKey, &raw, nullptr, &attrs) && attrs.DataType == D_POINTER) return;
    BOOLEAN valid = FALSE;
    char value[T_INFO_VALUE_SIZE] = {};
    char units[T_INFO_UNITS_SIZE] = {};
    T_INFO_vGetData((FOURCHARID)valueKey, &valid, value, units, f100, f38, (U32)lang);
    if (!valid && !flash) return;
    const S32 uw = (S32)G_STRING_u32GetWidth(f38, units);
    const S32 vw = (S32)G_STRING_u32GetWidth(f100, value);
    POINT v = {x + 400 - 16 - uw - vw, y + 40};
    G_STRING_vPut(b, colour(35), &v, f100, value);
    POINT u = {x + 400 - 12 - uw, y + 40};
    G_STRING_vPut(b, colour(35), &u, f38, units);
}

}  // namespace

namespace btr {

void vStartTimer(TIMER_KIND eKind) {
    TIMER_INFO*& t = s_apTimers[eKind];
    // Once the acknowledgement timer has fired, the request is not repeated again until an
    // acknowledgement releases it.
    if (eKind == TIMER_ACK && t) return;
    if (!t) {
        t = L_TIMER_Allocate();
        if (!t) {
            ERROR_error(kSourceName, __LINE__, kTimers[eKind].outOfTimers);
            DD_POWER_vShutdown();
        }
    }
    const TIMER_SPEC& s = kTimers[eKind];
    L_TIMER_Start(t, s.ms, s.periodic ? s.ms : 0, s.sema);
    if (eKind == TIMER_HB) s_bHeartbeatRunning = true;
}

void vStopTimer(TIMER_KIND eKind) {
    if (s_apTimers[eKind]) L_TIMER_Stop(s_apTimers[eKind]);
    if (eKind == TIMER_HB) s_bHeartbeatRunning = false;
}

void vSendRequest(REMOTE_MSG_TYPE eType, U8 u8Value) {
    s_eLastMsgType = eType;
    s_u8LastValue = u8Value;
    auto* m = static_cast<MSG_BLUETOOTH_REMOTE_GENERIC*>(
        H_MEMORY_pvMallocNoWait(sizeof(MSG_BLUETOOTH_REMOTE_GENERIC)));
    if (!m) return;
    memset(m, 0, sizeof *m);
    m->Header.Cmd = CMD_ID_BLUETOOTH_REMOTE_TX;
    m->eMsgtype = eType;
    m->u8Value = u8Value;
    if (L_MBOX_Send(M_NMEA, &m->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != 0) H_MEMORY_vFree(m);
}

void vSendKey(MBOX mbox, U32 u32Key, KEY_STATE eState, CURSOR_POSITION eCursor) {
    auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_KEY_CHANGE)));
    if (!m) return;
    memset(m, 0, sizeof *m);
    m->Header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = u32Key;
    m->state = eState;
    m->count = 1;
    m->cursor = eCursor;
    if (L_MBOX_Send(mbox, &m->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != 0) H_MEMORY_vFree(m);
}

MBOX mboxOf(const char (&key)[5]) {
    U32 v = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC(key), &v, &valid) || !valid) return 0;
    return (MBOX)v;
}

REMOTE_KEY eCurrentKey(void) {
    return s_eKey;
}

void vResetLink(U32 u32Priority) {
    s_bRemoteConnected = false;
    publish("IBTR", 0, u32Priority);
    publish("IBTD", 0, u32Priority);
}

}  // namespace btr

void T_BTREMOTE_vSyncNewRemote(void) {
    btr::s_eLastMsgType = BLUETOOTH_TYPE_SET_MODE;
    btr::s_u8LastValue = REMOTE_MODE_PAIRING;
    T_MENU_vRemoveMenus();
    registerDialogKeys();
    btr::s_bSyncMessage = true;
    U_VIEW_bRegisterLayer(T_BTREMOTE_vRenderSyncMessage, INFO_BT_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
    btr::vSendRequest(BLUETOOTH_TYPE_SET_MODE, REMOTE_MODE_PAIRING);
}

void T_BTREMOTE_vRenderSyncMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap) return;
    // The layer is shared with the confirmation box, which draws once pairing is done.
    if (!btr::s_bSyncMessage) return T_BTREMOTE_vRenderMessageBox(pBitmap, psWindowSpec);
    const int lang = language();
    U_DIALOG_vDrawTwoInstructionDialogWithIconAndConfirm(
        pBitmap, Remote_Sync_New_Remote[lang], nullptr, Remote_Sync_Step1[lang], Remote_Sync_Step2[lang],
        bWideLanguage() ? wide_size17_font_def_ptr : sans_size17_font_def_ptr, Cancel[lang], nullptr,
        JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, TRUE, FALSE, 620, 400);
}

U32 T_BTREMOTE_u32BatteryGaugeHeight(U32 u32BatteryStatus, BOOLEAN* pbRed) {
    const U32 h = (u32BatteryStatus + 9) / 10;
    if (pbRed) *pbRed = h < 3;
    return u32BatteryStatus ? h * 6 - 1 : 0;
}

void T_BTREMOTE_vDrawRemoteInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    POINT origin = {0, 0};
    G_BOX_vDrawFilled(pBitmap, colour(238), &origin, 800, 480);
    G_BOX_vDraw(pBitmap, colour(32), &origin, 800, 480);
    POINT a = {400, 0}, b = {400, 479}, c = {0, 240}, d = {799, 240};
    G_LINE_vDraw(pBitmap, colour(32), &a, &b);
    G_LINE_vDraw(pBitmap, colour(32), &c, &d);
    const bool flash = !s_bDataFlashOn.load();
    s_bDataFlashOn = flash;
    struct BOX {
        S32 x, y;
        FOURCHARID key;
        MENU_TEXT title;
    };
    const bool page1 = s_u32DataBarPage != 2;
    const BOX boxes[] = {
        {0, 240, page1 ? FCC("BDEP") : FCC("BXTE"), page1 ? Remote_Depth : Remote_XTE},
        {400, 240, FCC("BSPD"), Remote_Speed},
        {400, 0, FCC("BHDG"), Remote_Course},
        {0, 0, page1 ? FCC("BVLT") : FCC("BBRG"), page1 ? Remote_Voltage : Remote_Bearing},
    };
    for (const BOX& bx : boxes) drawDataBox(pBitmap, bx.x, bx.y, bx.key, bx.title, flash);
    const U32 battery = s_u32BatteryStatus;
    if (battery == 0) return;
    BOOLEAN red = FALSE;
    const U32 filled = T_BTREMOTE_u32BatteryGaugeHeight(battery, &red);
    // The gauge: a 14-pixel column 61 high at the top right, filled from the bottom.
    POINT frame = {770, 410};
    G_BOX_vDraw(pBitmap, colour(35), &frame, 16, 63);
    POINT cap = {775, 473};
    G_BOX_vDrawFilled(pBitmap, colour(35), &cap, 6, 3);
    if (filled == 0) return;
    POINT fill = {771, 411};
    G_BOX_vDrawFilled(pBitmap, red ? colour(36) : kGaugeGreen, &fill, 14, filled > 61 ? 61 : filled);
}

BT_OP_MODE T_BTREMOTE_eOpMode(void) {
    return (BT_OP_MODE)s_eBtOpMode.load();
}

U32 T_BTREMOTE_u32BatteryStatus(void) {
    return s_u32BatteryStatus;
}

BOOLEAN T_BTREMOTE_bDataBarDisplayOn(void) {
    return btr::s_bDataBarDisplayOn;
}

U32 T_BTREMOTE_u32DataBarPage(void) {
    return s_u32DataBarPage;
}

void T_BTREMOTE_vAgeLastMessageForTest(U32 u32Seconds) {
    const U32 last = s_u32LastBluetoothRemoteHB;
    if (last) s_u32LastBluetoothRemoteHB = last > u32Seconds ? last - u32Seconds : 1;
}

void T_BTREMOTE_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_BTREMOTE_vMain", (long)syscall(SYS_gettid));
    if (H_DATABASE_bUpdateEverythingU32(FCC("TBTR"), M_BT_REMOTE, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        ERROR_error(kSourceName, 1301, "Somebody else registered the Bluetooth Remote Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    readViewSettings();
    btr::vSubscribeSettings();
    T_BTREMOTE_vSetDefaults(FALSE);
    const SEMA waitList[] = {SEMA_MBOX_BTREMOTE, SEMA_TIMER_BT_BUTTON, SEMA_TIMER_BT_ACK,
                             SEMA_TIMER_BT_HB,   SEMA_TIMER_BT_CONF,   0};
    for (;;) T_BTREMOTE_vHandleEvent((SEMA)L_SEMA_WaitMultiple(waitList));
}

void T_BTREMOTE_vHandleEvent(SEMA fired) {
    switch (fired) {
        case SEMA_MBOX_BTREMOTE:
            while (MsgHeader* msg = L_MBOX_Receive(M_BT_REMOTE)) {
                handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                H_MEMORY_vDumpMail(msg);
            }
            break;
        case SEMA_TIMER_BT_BUTTON:
            buttonTimer();
            break;
        case SEMA_TIMER_BT_ACK:
            ackTimer();
            break;
        case SEMA_TIMER_BT_HB:
            heartbeatCheck();
            break;
        case SEMA_TIMER_BT_CONF:
            T_BTREMOTE_vClearVisualConfirmation();
            break;
        default:
            break;
    }
}
