// Commands other tasks mail to the NMEA task: detection, rates and resets of receivers, the
// internal receiver's e-fuse, the compass commands and the remote dongle's commands.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/u_mail.h"
#include "sensors/t_nmea_gps.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/t_nmea_setup.h"
#include "sensors/u_uart.h"

namespace {

// The e-fuse answer is awaited this long at most (polled every 10 ms); the task's mailbox,
// timer and other ports wait meanwhile.
constexpr int kEfusePolls = 300;
// The compass answers within ten ticks.
constexpr int kCompassAnswerTicks = 10;

// A port counts as present only with its serial info, so after one null test callers may use
// pSerialInfo freely.
NMEA_PORT_INFO* pExternal() {
    NMEA_PORT_INFO* p = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
    return p && p->pSerialInfo ? p : nullptr;
}

// pFormat must take one int and end in '*', where the checksum goes. With no external port the
// command is dropped silently.
void vSendToExternal(const char* pFormat, S32 value) {
    NMEA_PORT_INFO* ext = pExternal();
    if (!ext) return;
    char s[40];
    // The five bytes held back leave room for the checksum that T_NMEA_vAppendChecksum adds in the
    // same buffer.
    snprintf(s, sizeof s - 5, pFormat, (int)value);
    T_NMEA_vAppendChecksum(s);
    T_NMEA_vTransmitConfigString(ext, s);
}

NMEA_PORT_INFO* pPortOfSource(GPS_SOURCE_ID id) {
    return T_NMEA_pGetPortInfo(T_NMEA_eGetPortIndex(id));
}

// Acknowledgement frames of the receiver (class 05), read straight from the port's queue.
struct AckReader {
    // The states follow the frame byte by byte: two sync bytes, class, id, length with the low
    // byte first, payload and two checksum bytes. A byte that does not fit sends the reader back
    // to SYNC1.
    enum State { SYNC1, SYNC2, CLASS, ID, LEN1, LEN2, PAYLOAD, CKA, CKB } state = SYNC1;
    // The longest accepted frame stores 6 header bytes, 8 of payload and the first checksum byte,
    // 15 in all; the limit on length at LEN2 keeps it inside these 16.
    U8 frame[16];
    U32 n = 0, length = 0;
    U8 a = 0, b = 0, givenA = 0;
    int syncs = 0;

    // A running pair of sums: b adds up the successive values of a, so swapped bytes are noticed
    // too. Bytes 05 01 give a = 6 and b = 5 + 6 = 11.
    void sum(U8 c) {
        a = (U8)(a + c);
        b = (U8)(b + a);
    }
    // 0: frame not complete; 1: acknowledged; -1: refused; -2: the wait is over.
    int feed(U8 c) {
        switch (state) {
            case SYNC1:
                if (c == 0xB5) {
                    // The start of a second frame ends the wait, whatever the first one was.
                    if (++syncs == 2) return -2;
                    n = 0;
                    frame[n++] = c;
                    state = SYNC2;
                }
                return 0;
            case SYNC2:
                state = c == 0x62 ? CLASS : SYNC1;
                frame[n++] = c;
                // The sums start after the sync bytes, which are not part of the checksum.
                a = b = 0;
                return 0;
            case CLASS:
                state = c == 0x05 ? ID : SYNC1;
                break;
            case ID:
                // Id 1 is an acknowledgement and id 0 a refusal; both are read to the end and told
                // apart at CKB.
                state = c <= 0x01 ? LEN1 : SYNC1;
                break;
            case LEN1:
                length = c;
                state = LEN2;
                break;
            case LEN2:
                length |= (U32)c << 8;
                // An empty payload goes straight to the checksum, since PAYLOAD would take at
                // least one byte.
                state = length <= 8 ? (length ? PAYLOAD : CKA) : SYNC1;
                break;
            case PAYLOAD:
                // n still excludes this byte, and the payload starts at index 6. With length 2, n
                // = 6 gives 1 and stays; n = 7 gives 2, so this is the last payload byte.
                if (n - 6 + 1 >= length) state = CKA;
                break;
            case CKA:
                givenA = c;
                state = CKB;
                frame[n++] = c;
                // Checksum bytes return early so that they are not added to the sums they are
                // compared with.
                return 0;
            case CKB: {
                state = SYNC1;
                log_me("Got Checksum B 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x\n",
                       frame[0], frame[1], frame[2], frame[3], frame[4], frame[5], frame[6], frame[7], givenA,
                       c);
                log_me("pRxParse->cRunningChecksumB 0x%x, pRxParse->cGivenChecksumB 0x%x\n", b, c);
                // The payload names the command being answered: 06 41 are the bytes that follow
                // the sync bytes in the program command. Answers to other commands count as no
                // answer. The length test ensures that frame[6] and frame[7] belong to the
                // payload.
                if (c != b || givenA != a || length < 2 || frame[6] != 0x06 || frame[7] != 0x41) return 0;
                return frame[3] == 0x01 ? 1 : -1;
            }
        }
        // Shared tail for class, id, length and payload bytes: an accepted byte is stored and
        // summed, a rejected one dropped.
        if (state != SYNC1) {
            frame[n++] = c;
            sum(c);
        }
        return 0;
    }
};

void vEfuseProgrammed(NMEA_PORT_INFO* p) {
    static const U8 reset[12] = {0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x64};
    log_me("Got Program ACK \n");
    log_me("Sending Reset command\n");
    T_NMEA_vTransmitConfigBinary(p, reset, sizeof reset);
    // The purge below would otherwise throw the reset away before it left.
    T_NMEA_bWaitTransmitDrained(p->pSerialInfo->TxDataQueue);
    U_UART_bChangeBaudRate(1, 9600);
    // Purging after the speed change also discards what arrived at the old speed, so the
    // initialisation starts with empty queues.
    if (p->pSerialInfo->RxDataQueue) L_QUEUE_Purge(p->pSerialInfo->RxDataQueue);
    if (p->pSerialInfo->TxDataQueue) L_QUEUE_Purge(p->pSerialInfo->TxDataQueue);
    p->eState = NMEA_STATE_OFFLINE;
    p->bSentenceReceived = FALSE;
    T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
}

}  // namespace

void T_NMEA_vHandleGPSDetect(GENERIC_MESSAGE* pMsg) {
    NMEA_PORT_INFO* p = pPortOfSource((GPS_SOURCE_ID) reinterpret_cast<GPS_DETECT_MSG*>(pMsg)->eSourceID);
    if (!p) return;
    // A mailed detection is recorded as if the port had received a sentence. A source without a
    // port is ignored.
    p->bSentenceReceived = TRUE;
    T_NMEA_vGPSDetected(p);
}

void T_NMEA_vHandleGPSRate(GENERIC_MESSAGE* pMsg) {
    const S32 view = (S32) reinterpret_cast<GPS_RATE_MSG*>(pMsg)->eView;
    // Entries may be null, and ports that are not serial or have no receiver are passed over.
    for (NMEA_PORT_INFO* p : s_NMEAPortInfo)
        if (p && p->ePortType == NMEA_PORT_TYPE_SERIAL && p->eGPSType != GPS_TYPE_DISCONNECTED)
            T_NMEA_vSetupSentences(p, view);
}

void T_NMEA_vHandleGPSReset(GENERIC_MESSAGE* pMsg) {
    const auto* m = reinterpret_cast<GPS_RESET_MSG*>(pMsg);
    NMEA_PORT_INFO* p = pPortOfSource((GPS_SOURCE_ID)m->eSourceID);
    if (p && p->ePortType == NMEA_PORT_TYPE_SERIAL) T_NMEA_vInitializeGPS((NMEA_RESET)m->eNMEAReset, p);
}

// The result goes back in pMsg->Cmd: 0 when there is no port or it is not online, 1 when the
// command went out but no acknowledgement came, 2 when it was acknowledged and the receiver is
// being restarted.
void T_NMEA_vHandleProgramEfuse(GENERIC_MESSAGE* pMsg) {
    static const U8 program[20] = {0xB5, 0x62, 0x06, 0x41, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x1F,
                                   0xC6, 0xFF, 0xB0, 0xDD, 0xFF, 0x76, 0xF2, 0xFF, 0x2D, 0xE7};
    NMEA_PORT_INFO* p = s_NMEAPortInfo[PORT_INDEX_INTERNAL_GPS];
    pMsg->Cmd = (CMD_ID)0;
    if (!p || !p->pSerialInfo) return;
    log_me("Sending Program command\n");
    T_NMEA_vTransmitConfigBinary(p, program, sizeof program);
    L_CLOCK_Sleep(10);
    if (p->eState != NMEA_STATE_ONLINE) return;
    pMsg->Cmd = (CMD_ID)1;
    const QUEUE q = p->pSerialInfo->RxDataQueue;
    AckReader reader;
    // Only empty polls count towards the limit: 300 of them at 10 ms make 3 seconds. Bytes taken
    // here are gone from the queue and do not reach the receive machine.
    for (int polls = 0; polls < kEfusePolls;) {
        U16 element;
        if (L_QUEUE_Get(q, &element) != 0) {
            L_CLOCK_Sleep(10);
            polls++;
            continue;
        }
        const int r = reader.feed((U8)element);
        if (r == 1) {
            pMsg->Cmd = (CMD_ID)2;
            vEfuseProgrammed(p);
            return;
        }
        // A refusal does not end the loop; it runs until the next frame starts or the polls are
        // used up, and Cmd stays 1.
        if (r == -1) log_me("Got Program NAK \n");
        if (r == -2) return;
    }
    log_me("NMEA: no answer to the e-fuse program command");
}

void T_NMEA_vSetQwexHDGRate(S32 s32Rate) {
    // Only the low byte counts here: 261 (0x105) is sent as rate 5, while 256 becomes 0 and is
    // ignored. T_NMEA_vSetQwexPnRRate tests the whole value and would ignore 261.
    const S32 v = s32Rate & 0xFF;
    if (v >= 1 && v <= 10) vSendToExternal("$PZRK153,%d*", v);
}

void T_NMEA_vSetQwexBaudRate(S32 s32Baud) {
    // Any other speed leaves both the compass and the port as they are.
    if (s32Baud != COMPASS_BAUD_4800 && s32Baud != COMPASS_BAUD_9600 && s32Baud != COMPASS_BAUD_38400) return;
    NMEA_PORT_INFO* ext = pExternal();
    if (!ext) return;
    vSendToExternal("$PZRK152,%d*", s32Baud);
    ext->pSerialInfo->nBaudRate = ext->pSerialInfo->nNewBaudRate = s32Baud;
    U_UART_bChangeBaudRate(ext->pSerialInfo->u8Port, (U32)s32Baud);
}

void T_NMEA_vSetQwexPnRRate(S32 s32Rate) {
    if (s32Rate >= 1 && s32Rate <= 10) vSendToExternal("$PZRK154,%d*", s32Rate);
}

void T_NMEA_vSendQwexTestCmd(S32 s32Test) {
    // The range test relies on the enum order, with TEST_SEND_VERSION lowest and
    // TEST_SEND_CAL_DATA highest.
    if (s32Test < TEST_SEND_VERSION || s32Test > TEST_SEND_CAL_DATA) return;
    vSendToExternal("$PZRK151,%d*", s32Test);
    // Normal mode is not commanded here, only armed; T_NMEA_vCompassNormalModeRetry sends it
    // later.
    if (s32Test == TEST_STOP_HARD_IRON_CAL) T_NMEA_vArmCompassNormalMode();
}

// TRUE means that a byte was waiting after the command. FALSE covers a bad mode, no port and no
// answer, and is also the normal result for test mode.
BOOLEAN T_NMEA_bSetQwexCompassMode(S32 s32Mode) {
    if (s32Mode < COMPASS_TEST_MODE || s32Mode > COMPASS_ALL_MSG_MODE) return FALSE;
    NMEA_PORT_INFO* ext = pExternal();
    if (!ext) return FALSE;
    vSendToExternal("$PZRK150,%1d*", s32Mode);
    if (s32Mode == COMPASS_TEST_MODE) {
        L_CLOCK_Sleep(10);  // the compass needs a moment before the next command
        return FALSE;
    }
    // Any byte counts as the answer; it is left in the queue for the receive machine.
    const QUEUE q = ext->pSerialInfo->RxDataQueue;
    // Eleven looks with ten sleeps between them: the first comes at once, the last after the tenth
    // tick. Without a queue the full wait passes and the result is FALSE.
    for (int t = 0; t <= kCompassAnswerTicks; t++) {
        if (q && L_QUEUE_Inquire(q) > 0) return TRUE;
        if (t < kCompassAnswerTicks) L_CLOCK_Sleep(1);
    }
    return FALSE;
}

void T_NMEA_vHandleBluetoothRemoteTxMessage(GENERIC_MESSAGE* pMsg) {
    const auto* m = reinterpret_cast<MSG_BLUETOOTH_REMOTE_GENERIC*>(pMsg);
    NMEA_PORT_INFO* ext = pExternal();
    if (!ext) return;
    const char* format = nullptr;
    switch (m->eMsgtype) {
        case BLUETOOTH_TYPE_STATUS:
            format = "$PZRK127,%02x*";
            break;
        case BLUETOOTH_TYPE_SET_MODE:
            format = "$PZRK126,%02x*";
            break;
        case BLUETOOTH_TYPE_BAUDRATE:
            format = "$PZRK128,%02x*";
            break;
        case BLUETOOTH_TYPE_POLLINGRATE:
            format = "$PZRK129,%02x*";
            break;
        default:
            break;
    }
    U8 checksum = 0;
    if (format) {
        char s[32];
        snprintf(s, sizeof s - 5, format, (unsigned)m->u8Value);
        T_NMEA_vAppendChecksum(s);
        T_NMEA_vTransmitConfigString(ext, s);
        // The checksum is read back from the string that was sent, so the reply matches it
        // exactly. Copying two digits keeps anything after them out of the conversion: "0B" gives
        // 11.
        if (const char* star = strchr(s, '*')) {
            const char digits[3] = {star[1], star[2], 0};
            checksum = (U8)strtoul(digits, nullptr, 16);
        }
    }
    // An unknown type is answered too, with checksum 0 and nothing sent. Without an external port
    // there is no reply at all.
    auto* reply = U_MAIL_pNew<MSG_BLUETOOTH_REMOTE_GENERIC>(CMD_ID_BLUETOOTH_REMOTE_RX);
    if (!reply) return;
    reply->eMsgtype = BLUETOOTH_TYPE_CHECKSUM;
    reply->u8Value = checksum;
    U_MAIL_bPost(M_BT_REMOTE, reply, MSG_PRIORITY_NORMAL);
}
