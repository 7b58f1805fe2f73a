#include "storage/t_pcc.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "base/u_wstring.h"
#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "platform/dd_path.h"
#include "platform/dd_util.h"
#include "platform/h_backlight.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/t_nvram.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "runtime/u_shutdown.h"
#include "runtime/uart_message.h"
#include "storage/t_mmc.h"
#include "storage/u_hex.h"
#include "storage/u_serial.h"
#include "storage/u_xmodem.h"
#include "texts/u_text_card.h"
#include "view/t_keyboard.h"
#include "view/u_keyboard.h"

namespace {

constexpr U8 kPort = 2;
constexpr U32 kKeyMask = 0x1FFFE;
constexpr U32 kBlockBytes = 1024;
constexpr U32 kPersonalBytes = 252;
constexpr U32 kFastBaud = 115200;
constexpr U32 kNormalBaud = 38400;
constexpr MBOX kKeyboardMailbox = 10;

struct LOOKUP_COMMAND {
    PC_FUNCTION pFunction;
    U8 u8FunctionCode;
    BOOLEAN bHasData;
};

RX_STATE s_eRxState = RX_WAIT_PREFIX;
U8 s_u8Command;
U8* s_pBuffer;
U8* s_pIn;
BOOLEAN s_bContinue = TRUE;

U32 s_u32PreviousSystemState;
BOOLEAN s_bFirstOn = TRUE;
// Read by the draw function in the view task.
std::atomic<BOOLEAN> s_bShowWarningWindow{FALSE};
std::atomic<PCC_UPDATE> s_eUpdateState{PCC_UPDATE_NONE};
std::atomic<S32> s_u32NewVersion{0};
char s_cMessage[600];
U32 s_nLightIndex = 0;
U32 s_nBacklight = DISPLAY_BACKLIGHT_LOW;

SEMA s_waitList[4] = {SEMA_MBOX_PCC, SEMA_PC_CONNECT, 0, 0};

// The PC's line that ended a store download in place of its last acknowledgement: the next
// request, taken before what the queue holds.
constexpr U32 kAfterTransferSize = 256;
U16 s_au16AfterTransfer[kAfterTransferSize];
U32 s_u32AfterTransfer;
U32 s_u32AfterTransferAt;

// The warning exists for the first language slot; the second has it empty.
const char* const kUpgradeWarning[2] = {"Must upgrade software-Vorlane PC", ""};

// ---- Replies ----------------------------------------------------------------------------------

void put(U8 byte) {
    L_QUEUE_PutWait(Q_TRANSMIT_UART2, &byte);
}

void send(const char* text) {
    while (*text) put((U8)*text++);
}

void ack() {
    send("#ACK\n\r");
}

void nak() {
    send("#NAK\n\r");
}

void endLine() {
    send("\r\n");
}

// "KEY0x" and the eight hex digits of the value, most significant first.
void sendItem(FOURCHARID id, U32 value) {
    char item[15];
    memcpy(item, &id, 4);
    item[4] = '0';
    item[5] = 'x';
    const U32 swapped = DD_UTIL_EndianSwap(value);
    U_HEX_v2ASCII(reinterpret_cast<const U8*>(&swapped), reinterpret_cast<U8*>(item + 6), 4);
    item[14] = 0;
    send(item);
}

bool fetchItem(FOURCHARID id, U32* value) {
    return H_DATABASE_bFetchU32(id, value) != FALSE;
}

// ---- Messages to other tasks -------------------------------------------------------------------

void shiftBaudrate(U32 rate) {
    const MBOX uart = U_MAIL_mbxTaskMailbox(FCC("TURT"));
    if (uart == 0) return;
    auto* m = U_MAIL_pNew<MSG_CHANGE_BAUD_RATE>(CMD_ID_CHANGE_BAUD_RATE);
    m->baud_rate = rate;
    m->uart = kPort;
    // Acknowledged mail is the sender's to free: dumping it would acknowledge it a second time,
    // and the next wait on the semaphore would end before its own answer.
    L_MBOX_SendWait(uart, &m->hdr.msghdr, 3, SEMA_PC_CONNECT);
    H_MEMORY_vFree(m);
    L_CLOCK_Sleep(2);
}

// ---- Navigation store transfers -----------------------------------------------------------------

struct SEND_STREAM {
    TRANSMIT_BLOCK_FUNCTION* pfnFiller;
    bool bEnded;
};

U32 fillAndNote(U8* buffer, void* param) {
    SEND_STREAM* s = static_cast<SEND_STREAM*>(param);
    const U32 n = s->pfnFiller(buffer, nullptr);
    if (n == 0) s->bEnded = true;
    return n;
}

void sendStore(TRANSMIT_BLOCK_FUNCTION* filler) {
    ack();
    U8* buffer = static_cast<U8*>(H_MEMORY_pvMalloc(kBlockBytes));
    T_NAV_DATA_vFillBufferInit();
    SEND_STREAM stream = {filler, false};
    if (!U_XMODEM_bTransmit(kPort, buffer, kBlockBytes, fillAndNote, &stream))
        log_me("pcc: navigation download not acknowledged to its end");
    s_u32AfterTransfer = U_XMODEM_u32TakeLineAfterEnd(s_au16AfterTransfer, kAfterTransferSize);
    s_u32AfterTransferAt = 0;
    // A transfer that ended early leaves the stream open and the store locked.
    if (!stream.bEnded) T_NAV_DATA_vFillBufferAbandon();
    H_MEMORY_vFree(buffer);
}

// The store stages what comes and is replaced only by a whole transfer; a failed one keeps it.
void receiveStore() {
    ack();
    U8* buffer = static_cast<U8*>(H_MEMORY_pvMalloc(kBlockBytes));
    T_NAV_DATA_vSaveBufferInit();
    S32 size = kBlockBytes;
    if (U_XMODEM_bReceive(kPort, buffer, &size, T_NAV_DATA_vSaveBufferSegment, nullptr)) {
        if (!T_NAV_DATA_bSaveBufferComplete()) log_me("pcc: navigation upload damaged, the store is kept");
    } else {
        log_me("pcc: navigation upload failed, the store is kept");
    }
    T_NAV_DATA_vSaveBufferFree();
    H_MEMORY_vFree(buffer);
}

// ---- Command handlers -------------------------------------------------------------------------

BOOLEAN T_PCC_bSendAccessories(U8*) {
    struct XREF {
        FOURCHARID id;
        BOOLEAN bFound;
    };
    XREF xref[30];
    for (int i = 0; i < 30; i++) {
        xref[i].id = MAKE_FOURCHARID('X', 'X', (char)('0' + (i + 1) / 10), (char)('0' + (i + 1) % 10));
        xref[i].bFound = FALSE;
    }
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'X';
    while (H_DATABASE_bFetchNextBeginningWith(&it))
        for (XREF& x : xref)
            if (x.id == it.id) x.bFound = TRUE;
    bool first = true;
    for (int i = 0; i < 30; i++) {
        if (!xref[i].bFound) continue;
        char name[3] = {(char)('0' + (i + 1) / 10), (char)('0' + (i + 1) % 10), 0};
        send(first ? "#" : ",");
        send(name);
        first = false;
    }
    if (first)
        nak();
    else
        endLine();
    return TRUE;
}

BOOLEAN T_PCC_bFetchNavNVRAMVer(U8*) {
    send("#2\r\n");
    return TRUE;
}

BOOLEAN T_PCC_bFetchNavVersions(U8*) {
    send("#3,3,3\r\n");
    return TRUE;
}

BOOLEAN T_PCC_bGetNavDataSpace(U8*) {
    S32 tracks = 0, routes = 0;
    U16 slots[64];
    T_NAV_vGetTracks(&tracks, slots);
    T_NAV_vGetRoutes(&routes, slots);
    char text[96];
    snprintf(text, sizeof text, "#W:%d/%d,G:%d/%d,R:%d/%d,T:%d/%d\r\n", (int)T_NAV_TWR_nGetWaypointCount(),
             3000, (int)T_NAV_TWR_nGetGroupVisibleCount(), (int)T_NAV_TWR_nGetGroupTotalCount(), (int)routes,
             50, (int)tracks, 50);
    send(text);
    return TRUE;
}

BOOLEAN T_PCC_bSendModel(U8*) {
    U32 model = 0;
    if (!fetchItem(FCC("SMDL"), &model)) {
        nak();
        return TRUE;
    }
    const U32 swapped = DD_UTIL_EndianSwap(model);
    char digits[9] = {};
    U_HEX_v2ASCII(reinterpret_cast<const U8*>(&swapped), reinterpret_cast<U8*>(digits), 4);
    send("#");
    send(digits);
    endLine();
    return TRUE;
}

BOOLEAN T_PCC_bSendSerialNum(U8*) {
    static const FOURCHARID kKeys[] = {FCC("SEDB"), FCC("SEDU"), FCC("SEIB"), FCC("SEIU"), FCC("SENB"),
                                       FCC("SENU"), FCC("SETB"), FCC("SMDL"), FCC("SIMT")};
    send("#");
    bool any = false;
    for (FOURCHARID k : kKeys) {
        U32 v;
        if (!fetchItem(k, &v)) continue;
        if (any) send(",");
        sendItem(k, v);
        any = true;
    }
    if (any)
        endLine();
    else
        nak();
    return TRUE;
}

BOOLEAN T_PCC_bSendSItems(U8* pu8Data) {
    if (pu8Data && pu8Data[0]) {
        if (strlen(reinterpret_cast<char*>(pu8Data)) < 4) {
            nak();
            return TRUE;
        }
        const FOURCHARID id = MAKE_FOURCHARID(pu8Data[0], pu8Data[1], pu8Data[2], pu8Data[3]);
        U32 v;
        if (!fetchItem(id, &v)) {
            nak();
            return TRUE;
        }
        send("#");
        sendItem(id, v);
        endLine();
        return TRUE;
    }
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'S';
    bool any = false;
    while (H_DATABASE_bFetchNextBeginningWith(&it)) {
        send(any ? "," : "#");
        sendItem(it.id, it.data.u32Val);
        any = true;
    }
    if (any)
        endLine();
    else
        nak();
    return TRUE;
}

bool isHexDigit(U8 c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The PC writes the unit's settings: persisted keys of its own. The factory's identity, the
// system state (burn-in would hand the port to the factory test and its shell), super-user mode
// and the tasks' keys are no settings of the PC's.
bool bWritable(FOURCHARID id) {
    const U8 letter = (U8)(id & 0xFF);
    return (letter == 'S' || letter == 'F') && H_NVRAM_bHasSlot(id) && H_NVRAM_bOutsideMayWrite(id);
}

BOOLEAN T_PCC_bWriteSettings(U8* pu8Data) {
    const size_t len = pu8Data ? strlen(reinterpret_cast<char*>(pu8Data)) : 0;
    if (len == 0 || len == 4) return T_PCC_bSendSItems(pu8Data);
    size_t at = 0;
    while (at < len) {
        const U8* item = pu8Data + at;
        // A cut or garbled item is refused with the rest of the line.
        bool whole = len - at >= 14;
        for (int i = 6; whole && i < 14; i++) whole = isHexDigit(item[i]);
        if (!whole) {
            nak();
            break;
        }
        const FOURCHARID id = MAKE_FOURCHARID(item[0], item[1], item[2], item[3]);
        if (bWritable(id)) {
            U32 raw = 0;
            U_HEX_v2Hex(item + 6, reinterpret_cast<U8*>(&raw), 4);
            H_DATABASE_bUpdateValueU32(id, DD_UTIL_EndianSwap(raw), P_NORMAL);
            ack();
        } else {
            log_me("pcc: %.4s is not the PC's to write: refused", item);
            nak();
        }
        at += 14;
        if (at < len && pu8Data[at] == ',') at++;
    }
    L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    return TRUE;
}

// The version record's texts are wide, so that their first byte is zero: each goes out narrowed.
void sendNarrow(const char* pWide) {
    char plain[48];
    U_WSTRING_vUnicode2Ascii(plain, pWide, sizeof plain - 1, TRUE);
    plain[sizeof plain - 1] = 0;
    send(plain);
}

BOOLEAN T_PCC_bSendVersion(U8*) {
    const VERSION_INFO* v = VERSION_pversion_infoGetCurrentVersion();
    send("#Ver.");
    sendNarrow(v->version);
    send(";Dat.");
    sendNarrow(v->date);
    send(";Rev.");
    sendNarrow(v->rev);
    send(";Spd.");
    sendNarrow(v->speed);
    endLine();
    return TRUE;
}

BOOLEAN T_PCC_bSendTest(U8*) {
    send("#1234567890\r\n");
    return TRUE;
}

BOOLEAN personalisation(U8* buffer, bool write) {
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (nvr == 0) {
        nak();
        return FALSE;
    }
    auto* m =
        U_MAIL_pNew<MSG_READ_PERSONALIZED>(write ? CMD_ID_WRITE_PERSONALIZED : CMD_ID_READ_PERSONALIZED);
    m->pPersonData = reinterpret_cast<PERSONALIZATION_DATA_BLOCK*>(buffer);
    // Waits for this message's own acknowledgement: the settings task writes into the buffer,
    // which is freed once the handler returns.
    L_MBOX_SendWait(nvr, &m->Header.msghdr, 3, SEMA_PC_CONNECT);
    const BOOLEAN ok = m->bSuccess;
    H_MEMORY_vFree(m);
    return ok;
}

BOOLEAN T_PCC_bPersonalize(U8* pu8Data) {
    if (!pu8Data) return TRUE;
    if (pu8Data[0] == 0) {
        if (U_MAIL_mbxTaskMailbox(FCC("TNVR")) == 0) {
            nak();
            return TRUE;
        }
        if (!personalisation(pu8Data, false)) {
            nak();
            return TRUE;
        }
        send("#");
        for (U32 i = 0; i < kPersonalBytes && pu8Data[i]; i++) put(pu8Data[i]);
        endLine();
        return TRUE;
    }
    if (U_MAIL_mbxTaskMailbox(FCC("TNVR")) == 0) {
        nak();
        return TRUE;
    }
    // The record is the buffer's first 252 bytes: what follows the text is zero, never stale pool
    // bytes.
    const size_t len = strlen(reinterpret_cast<char*>(pu8Data));
    if (len < kPersonalBytes) memset(pu8Data + len, 0, kPersonalBytes - len);
    if (personalisation(pu8Data, true))
        ack();
    else
        nak();
    return TRUE;
}

BOOLEAN T_PCC_bQuit(U8*) {
    ack();
    return FALSE;
}

BOOLEAN T_PCC_bSetFastBaudRate(U8*) {
    shiftBaudrate(kFastBaud);
    ack();
    return TRUE;
}

BOOLEAN T_PCC_bSetNormalBaudRate(U8*) {
    ack();
    L_CLOCK_Sleep(100);
    shiftBaudrate(kNormalBaud);
    return TRUE;
}

BOOLEAN T_PCC_bWipeFlash(U8* pu8Data) {
    if (!pu8Data) return TRUE;
    const char* word = reinterpret_cast<char*>(pu8Data);
    const bool all = !strcmp(word, "ALL"), nvr = !strcmp(word, "NVR"), nav = !strcmp(word, "NAV");
    if (!all && !nvr && !nav) return TRUE;
    static const FOURCHARID kKeep[] = {FCC("TPCC"), FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(kKeep);
    // The unit stays the one the factory made: its serial number and model outlive the wipe.
    if (all || nvr) H_NVRAM_bScratchKeepingFactoryKeys(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2);
    if (all || nav) {
        T_NAV_NVRAM_vErase();
        T_NAV_NVRAM_vInit();
    }
    U_RESET_vReset(FALSE, FALSE);
}

BOOLEAN T_PCC_bSendGPSData(U8*) {
    sendStore(T_NAV_DATA_u32FillNoGroupBufferSegment);
    return TRUE;
}

BOOLEAN T_PCC_bSendExGPSData(U8*) {
    sendStore(T_NAV_DATA_u32FillBufferSegment);
    return TRUE;
}

BOOLEAN T_PCC_bGetGPSData(U8*) {
    U32 groups = 0;
    if (!fetchItem(FCC("CGRP"), &groups) || groups == 0) {
        s_bShowWarningWindow = TRUE;
        nak();
        return FALSE;
    }
    receiveStore();
    return TRUE;
}

BOOLEAN T_PCC_bGetExGPSData(U8*) {
    receiveStore();
    return TRUE;
}

const LOOKUP_COMMAND s_tLookupCommand[] = {
    {T_PCC_bSendAccessories, 'A', FALSE},  {T_PCC_bStartReFlash, 'B', FALSE},
    {T_PCC_bFetchNavNVRAMVer, 'C', FALSE}, {T_PCC_bGetGPSData, 'G', FALSE},
    {T_PCC_bGetNavDataSpace, 'I', FALSE},  {T_PCC_bSendModel, 'M', FALSE},
    {T_PCC_bPersonalize, 'P', TRUE},       {T_PCC_bQuit, 'Q', FALSE},
    {T_PCC_bSendSItems, 'R', TRUE},        {T_PCC_bSendSerialNum, 'S', FALSE},
    {T_PCC_bSendTest, 'T', FALSE},         {T_PCC_bSendVersion, 'V', FALSE},
    {T_PCC_bWipeFlash, 'W', TRUE},         {T_PCC_bSetFastBaudRate, 'b', FALSE},
    {T_PCC_bFetchNavVersions, 'c', FALSE}, {T_PCC_bStartReFlash, 'd', FALSE},
    {T_PCC_bSendGPSData, 'g', TRUE},       {T_PCC_bSetNormalBaudRate, 'n', FALSE},
    {T_PCC_bWriteSettings, 's', TRUE},     {T_PCC_bGetExGPSData, 'E', FALSE},
    {T_PCC_bSendExGPSData, 'e', TRUE},
};
constexpr int kCommands = sizeof s_tLookupCommand / sizeof s_tLookupCommand[0];

// ---- Receive state machine --------------------------------------------------------------------

bool T_PCC_u8FetchCommand(U8 ch) {
    for (int i = 0; i < kCommands; i++) {
        if (s_tLookupCommand[i].u8FunctionCode != ch) continue;
        s_u8Command = (U8)i;
        if (s_tLookupCommand[i].bHasData) {
            // Zeroed: the personalisation record is the buffer's start.
            s_pBuffer = static_cast<U8*>(H_MEMORY_pvCalloc(1, PCC_PAYLOAD_BYTES));
            s_pIn = s_pBuffer;
            *s_pIn = 0;
            s_eRxState = RX_WAIT_DATA;
        } else {
            s_eRxState = RX_WAIT_CR;
        }
        return true;
    }
    return false;
}

BOOLEAN T_PCC_bProcessCommand(U8* pu8Data) {
    return s_tLookupCommand[s_u8Command].pFunction(pu8Data);
}

void runPayloadCommand() {
    T_PCC_bProcessCommand(s_pBuffer);
    H_MEMORY_vFree(s_pBuffer);
    s_pBuffer = s_pIn = nullptr;
    s_bContinue = TRUE;
    s_eRxState = RX_WAIT_PREFIX;
}

bool isEnd(U8 ch) {
    return ch == '\r' || ch == '\n';
}

// The next character of the PC's: what a transfer's end took from the line first, then the queue.
bool nextElement(U16* pElement) {
    if (s_u32AfterTransferAt < s_u32AfterTransfer) {
        *pElement = s_au16AfterTransfer[s_u32AfterTransferAt++];
        return true;
    }
    return L_QUEUE_Get(Q_RECEIVE_UART2, pElement) == 0;
}

// ---- Mode ---------------------------------------------------------------------------------------

void T_PCC_bSetStatePCConect() {
    if (!s_bFirstOn) return;
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    s_u32PreviousSystemState = state;
    s_bFirstOn = FALSE;
}

void enterMode() {
    s_waitList[2] = SEMA_QUEUE_RX2;
    T_PCC_vSetPCConnectMode();
}

BOOLEAN T_PCC_bHandleRunSystem() {
    U32 state = 0;
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_PC_CONNECT) enterMode();
    return TRUE;
}

void T_PCC_vInit() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_PCC_vMain", (long)syscall(SYS_gettid));
    s_bShowWarningWindow = FALSE;
    if (H_DATABASE_bUpdateEverythingU32(FCC("TPCC"), M_PCCOM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error(__FILE__, __LINE__, "Somebody else registered the PC Connect Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    U_SERIAL_bRegisterForChannel(kPort, '#', SEMA_PC_CONNECT);
}

const char* languageText(const char* const* table) {
    const int lang = nCurrentLanguage();
    return table[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0];
}

}  // namespace

BOOLEAN T_PCC_bHandleRX(U8 ch) {
    switch (s_eRxState) {
        case RX_WAIT_PREFIX:
            if (ch == '#') s_eRxState = RX_WAIT_COMMAND;
            break;
        case RX_WAIT_COMMAND:
            if (!T_PCC_u8FetchCommand(ch)) {
                nak();
                s_eRxState = RX_WAIT_PREFIX;
            }
            break;
        case RX_WAIT_DATA:
            if (isEnd(ch)) {
                runPayloadCommand();
            } else if (s_pIn - s_pBuffer >= (ptrdiff_t)(PCC_PAYLOAD_BYTES - 1)) {
                runPayloadCommand();
            } else {
                *s_pIn++ = ch;
                *s_pIn = 0;
                s_bContinue = TRUE;
            }
            break;
        case RX_WAIT_CR:
            if (isEnd(ch)) s_bContinue = T_PCC_bProcessCommand(nullptr);
            s_eRxState = RX_WAIT_PREFIX;
            break;
    }
    return s_bContinue;
}

void T_PCC_vSetPCConnectMode(void) {
    T_PCC_bSetStatePCConect();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PC_CONNECT, P_NORMAL);
    U_KEYBOARD_bRegisterKeys(M_PCCOM, kKeyMask, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_PC_CONNECT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SVPC"), TRUE, P_NORMAL, D_UNKNOWN, PC_Connect, DB_NO_TIMEOUT);
    H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_LOW);
    U_VIEW_bRegisterLayer(T_PCC_vDrawScreen, PC_CONNECT_VIEW, USED_BY_NONE, 0, FCC("SVPC"), TRUE, nullptr,
                          nullptr, nullptr);
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), PC_CONNECT_VIEW,
                               s_u32PreviousSystemState == STATE_PC_CONNECT ? 1u : (U32)P_NORMAL);
    U32 groups;
    if (!H_DATABASE_bFetchU32(FCC("CGRP"), &groups)) H_DATABASE_bUpdateValueU32(FCC("CGRP"), 0, P_NORMAL);
    s_bShowWarningWindow = FALSE;
    // The PC's page replaces every view: a menu left open (the quick set-up of a first start) would
    // stand over it and keep the keys that the link now holds.
    U_MENU_vClearMenus();
    L_SEMA_Signal(SEMA_CLEAR_ALARMS);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

BOOLEAN T_PCC_bExitPCConnectMode(void) {
    H_DATABASE_bUpdateValueU32(FCC("CCST"), s_u32PreviousSystemState, P_NORMAL);
    s_bFirstOn = TRUE;
    H_DATABASE_bUpdateValueBoolean(FCC("SVPC"), FALSE, P_NORMAL);
    U_VIEW_bUnRegisterLayer(PC_CONNECT_VIEW);
    U_KEYBOARD_bUnregisterKeys(M_PCCOM, kKeyMask);
    U_SERIAL_bReleaseChannel(kPort, TRUE);
    L_SEMA_Signal(SEMA_CLEAR_ALARMS);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s_waitList[2] = 0;
    return TRUE;
}

void T_PCC_vMain(void) {
    T_PCC_vInit();
    for (;;) {
        const S32 fired = L_SEMA_WaitMultiple(s_waitList);
        if (fired == SEMA_MBOX_PCC) {
            while (MsgHeader* h = L_MBOX_Receive(M_PCCOM)) {
                GENERIC_MESSAGE* msg = reinterpret_cast<GENERIC_MESSAGE*>(h);
                if (msg->Cmd == CMD_ID_KEY_CHANGE)
                    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
                else if (msg->Cmd == CMD_ID_RUN_SYSTEM)
                    T_PCC_bHandleRunSystem();
                H_MEMORY_vDumpMail(h);
            }
        } else if (fired == SEMA_PC_CONNECT) {
            enterMode();
        } else if (fired == SEMA_QUEUE_RX2) {
            s_bContinue = TRUE;
            U16 element;
            while (nextElement(&element)) T_PCC_bHandleRX((U8)element);
            if (!s_bContinue && s_u32PreviousSystemState != STATE_PC_CONNECT) T_PCC_bExitPCConnectMode();
        }
    }
}

void T_PCC_vRestoreFactoryDefaults(void) {
    H_DATABASE_bUpdateEverythingBoolean(FCC("SDBV"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'T';
    while (H_DATABASE_bFetchNextBeginningWith(&it)) {
        if (it.data.u32Val == (U32)kKeyboardMailbox) continue;
        GENERIC_MESSAGE* m = U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RESET_POS);
        U_MAIL_bPost((MBOX)it.data.u32Val, m, 3);
    }
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// ---- Screen -------------------------------------------------------------------------------------

const char* T_PCC_pcComposeReflashMessage(void) {
    char version[16];
    const S32 v = s_u32NewVersion;
    snprintf(version, sizeof version, "%1d.%03d", (int)(v / 1000), (int)(v % 1000));
    const char* text = languageText(Updating_Flash);
    if (U_WSTRING_bIsUnicodeLanguage()) {
        version[6] = 0;
        const char* args[1] = {version};
        U_WSTRING_vReplaceCrossHatchWithNString(text, s_cMessage, args, 1, FALSE, FALSE);
        return s_cMessage;
    }
    snprintf(s_cMessage, sizeof s_cMessage, "%s", text);
    char* mark = strchr(s_cMessage, '#');
    if (mark) {
        // Written over the placeholder without a new end: "#.###" takes a one-digit major version.
        const size_t room = sizeof s_cMessage - 1 - (size_t)(mark - s_cMessage);
        const size_t n = strlen(version) < room ? strlen(version) : room;
        const bool pastEnd = n > strlen(mark);
        memcpy(mark, version, n);
        if (pastEnd) mark[n] = 0;
    }
    return s_cMessage;
}

void T_PCC_vDrawScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    G_BMP_vSet(pBitmap, COLOR_colEntry(35));
    U_DIALOG_vDrawDialogGenericNotification(pBitmap, languageText(PC_Connect));
    if (s_bShowWarningWindow) {
        if (s_nLightIndex > 9) s_nLightIndex = DISPLAY_BACKLIGHT_LOW;
        H_BACKLIGHT_vChangeIntensity(s_nLightIndex);
        s_nLightIndex++;
        const int lang = nCurrentLanguage();
        // English only; a wide-text language has no text to show.
        if (!U_WSTRING_bIsUnicodeLanguage())
            U_DIALOG_vDrawDialogGenericNotification(pBitmap, kUpgradeWarning[lang == 1 ? 1 : 0]);
    }
    const PCC_UPDATE state = s_eUpdateState;
    if (state == PCC_UPDATE_DOWNLOAD || state == PCC_UPDATE_REFLASH) {
        U_DIALOG_vDrawDialogGenericNotification(pBitmap, state == PCC_UPDATE_DOWNLOAD
                                                             ? languageText(Software_Downloading)
                                                             : T_PCC_pcComposeReflashMessage());
        if (++s_nBacklight > DISPLAY_BACKLIGHT_MAX) s_nBacklight = DISPLAY_BACKLIGHT_LOW;
        H_BACKLIGHT_vChangeIntensity(s_nBacklight);
    } else if (s_nBacklight != DISPLAY_BACKLIGHT_LOW) {
        s_nBacklight = DISPLAY_BACKLIGHT_LOW;
        H_BACKLIGHT_vChangeIntensity(s_nBacklight);
    }
}

// ---- Software download --------------------------------------------------------------------------

namespace {

// The received file's last block size, for the pad that may follow the image in it.
U32 s_u32LastBlockBytes = 0;

bool readTail(FILE* f, long size, char* tail) {
    return size >= (long)UPDATE_TAIL_BYTES && fseek(f, size - (long)UPDATE_TAIL_BYTES, SEEK_SET) == 0 &&
           fread(tail, 1, UPDATE_TAIL_BYTES, f) == UPDATE_TAIL_BYTES;
}

// The image's length in the received file: the length whose trailer names this model and a
// version and whose signature verifies, trying the file without the last block's pad first. 0
// when none does; *pu32Version gets its version.
long acceptedLength(FILE* f, long size, U32* pu32Version) {
    long pad = 0;
    U8 byte = 0;
    while (pad < (long)s_u32LastBlockBytes && pad < size && fseek(f, size - pad - 1, SEEK_SET) == 0 &&
           fread(&byte, 1, 1, f) == 1 && byte == XMODEM_PAD_BYTE)
        pad++;
    char tail[UPDATE_TAIL_BYTES];
    for (long n = size - pad; n <= size; n++) {
        if (!readTail(f, n, tail) || !T_MMC_bVerifyNewCodeModel(tail)) continue;
        const U32 version = T_MMC_u32FetchNewCodeVersion(tail);
        if (version == 0) continue;
        if (fflush(f) != 0 || !T_MMC_bVerifyUpdateSignature(fileno(f), (U64)n)) continue;
        *pu32Version = version;
        return n;
    }
    return 0;
}

U32 runningVersion() {
    VERSION_INFO* v = VERSION_pversion_infoGetCurrentVersion();
    char plain[40];
    U_WSTRING_vUnicode2Ascii(plain, v->version, sizeof plain - 1, TRUE);
    plain[sizeof plain - 1] = 0;
    return (U32)((atof(plain) + 0.000001) * 1000);
}

[[noreturn]] void T_PCC_bReFlash(const std::string& path) {
    s_eUpdateState = PCC_UPDATE_REFLASH;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_MAX);
    L_CLOCK_Sleep(1000);
    static const FOURCHARID kKeep[] = {FCC("TMMC"), FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(kKeep);
    (void)path;
    lm_exit(__FILE__, __LINE__, PCC_UPDATE_EXIT_STATUS);
}

}  // namespace

void T_PCC_vSaveXmodemBlock(U32 u32Count, U8* pu8Buffer, void* pParam) {
    FILE* f = static_cast<FILE*>(pParam);
    if (u32Count > 0) {
        if (fwrite(pu8Buffer, 1, u32Count, f) != u32Count) log_me("pcc: update file write failed");
        s_u32LastBlockBytes = u32Count;
        return;
    }
    // The pad of the last block stays until the signature tells the image's end.
    fflush(f);
}

BOOLEAN T_PCC_bStartReFlash(U8*) {
    U8* buffer = static_cast<U8*>(H_MEMORY_pvMalloc(kBlockBytes));
    S32 size = kBlockBytes;
    const std::string path = DD_PATH_sDevicePath(PCC_UPDATE_FILE);
    FILE* f = fopen(path.c_str(), "w+e");
    if (!f) {
        H_MEMORY_vFree(buffer);
        return TRUE;
    }
    shiftBaudrate(kFastBaud);
    ack();
    s_eUpdateState = PCC_UPDATE_DOWNLOAD;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s_u32LastBlockBytes = 0;
    const BOOLEAN received = U_XMODEM_bReceive(kPort, buffer, &size, T_PCC_vSaveXmodemBlock, f);
    H_MEMORY_vFree(buffer);
    if (!received || fflush(f) != 0) {
        // A transfer cut off leaves no part of an image behind for anything to take for one.
        log_me("pcc: software download failed; the partial file is removed");
        fclose(f);
        unlink(path.c_str());
        return TRUE;
    }
    fseek(f, 0, SEEK_END);
    const long total = ftell(f);
    U32 version = 0;
    const long length = total > 0 ? acceptedLength(f, total, &version) : 0;
    if (length == 0) {
        log_me("pcc: downloaded image refused (model, version or signature)");
        fclose(f);
        return TRUE;
    }
    s_u32NewVersion = (S32)version;
    const bool trimmed = ftruncate(fileno(f), (off_t)length) == 0;
    fclose(f);
    if (!trimmed) return TRUE;
    if (version == runningVersion()) {
        log_me("pcc: downloaded image is the running version");
        return TRUE;
    }
    // Written before anything changes, so that a failed write leaves the unit as it was.
    if (!T_MMC_bWriteHandOverFile(path.c_str())) return TRUE;
    H_DATABASE_bUpdateValueBoolean(FCC("SSRD"), TRUE, P_NORMAL);
    T_KEYBOARD_vRestoreFactoryDefaults();
    T_PCC_bReFlash(path);
}

PCC_UPDATE T_PCC_eUpdateState(void) {
    return s_eUpdateState;
}

void T_PCC_vSetUpdateState(PCC_UPDATE eState, U32 u32NewVersion) {
    s_eUpdateState = eState;
    s_u32NewVersion = (S32)u32NewVersion;
}

BOOLEAN T_PCC_bWarningShown(void) {
    return s_bShowWarningWindow;
}

void T_PCC_vResetForTest(void) {
    if (s_pBuffer) H_MEMORY_vFree(s_pBuffer);
    s_pBuffer = s_pIn = nullptr;
    s_eRxState = RX_WAIT_PREFIX;
    s_bContinue = TRUE;
    s_bFirstOn = TRUE;
    s_u32PreviousSystemState = 0;
    s_bShowWarningWindow = FALSE;
    s_eUpdateState = PCC_UPDATE_NONE;
    s_u32NewVersion = 0;
    s_waitList[2] = 0;
    s_u32AfterTransfer = s_u32AfterTransferAt = 0;
}
