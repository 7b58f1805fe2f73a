#include "sensors/t_uart.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/dd_uart.h"
#include "platform/h_uart.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "sensors/u_uart.h"

namespace {

constexpr U8 kChannels = 3;
constexpr U32 kInitPeriodMs = 800;
constexpr U32 kFallbackBaudRate = 4800;
// Fine ticks are 200 microseconds.
constexpr U32 kFineTickUs = 200;
constexpr SEMA kForcedCapture = (SEMA)-1;

struct CONDITIONAL_CHANNEL_LOCK {
    U8 cTriggerCharacter;
    SEMA semaNotify;
    TASK taskOwner;
    CONDITIONAL_CHANNEL_LOCK* pNext;
    BOOLEAN bToldWhileHeld;
};

struct CHANNEL_CONTROL {
    // Read by other tasks through T_UART_bChannelIsOwned.
    std::atomic<TASK> taskOwner;
    U32 u32CharacterTime;
    U32 u32CurrentBaudrate;
    CONDITIONAL_CHANNEL_LOCK* pConditionalList;
    BOOLEAN bFindInitialCR;
    BOOLEAN bLastCharCR;
    const BOOLEAN bHalfDuplex;
    const U32 u32InitialBaudRate;
    const QUEUE queueTransmit;
    const QUEUE queueReceive;
    const SEMA semaTransmit;
    const SEMA semaReceive;
};

CHANNEL_CONTROL s_sControl[kChannels] = {
    {{0},
     0,
     4800,
     nullptr,
     FALSE,
     FALSE,
     FALSE,
     4800,
     Q_TRANSMIT_UART0,
     Q_RECEIVE_UART0,
     SEMA_QUEUE_TX0,
     SEMA_QUEUE_RX0},
    {{0},
     0,
     38400,
     nullptr,
     FALSE,
     FALSE,
     FALSE,
     38400,
     Q_TRANSMIT_UART1,
     Q_RECEIVE_UART1,
     SEMA_QUEUE_TX1,
     SEMA_QUEUE_RX1},
    {{0},
     0,
     38400,
     nullptr,
     FALSE,
     FALSE,
     FALSE,
     38400,
     Q_TRANSMIT_UART2,
     Q_RECEIVE_UART2,
     SEMA_QUEUE_TX2,
     SEMA_QUEUE_RX2},
};

// Received elements of a channel not queued yet: the start of a line whose end has not come, and
// whole lines its full receive queue had no room for. The channel reads its driver only while
// there is room here, so a queue that stays full holds the bytes back in the device.
constexpr U32 kHeldSize = 1024;
// A line of text longer than this is no sentence: it goes on without waiting for its end.
constexpr U32 kLongestHeldLine = 256;
struct RX_HELD {
    U16 au16Elements[kHeldSize];
    U32 u32Count;
    // While elements wait for room, the getter that empties the receive queue runs the receive
    // step itself (vRoomMade).
    BOOLEAN bWaitingForRoom;
};
RX_HELD s_aHeld[kChannels];
// The receive step runs on the port's reader thread as bytes come and on the thread that empties
// a full queue; the lock keeps it apart from itself and from the changes of ownership, start-up
// discard and line state made here. Taken before any queue or semaphore lock, and never held by a
// getter of the receive queue.
std::mutex s_aReceiveLock[kChannels];

// Channels carrying a binary transfer: what arrives is queued at once, text or not (a lone "C" of
// XMODEM is no start of a sentence to wait for).
std::atomic<bool> s_abBinary[kChannels];

std::atomic<BOOLEAN> s_bInitPeriod{TRUE};
TIMER_INFO* s_pInitTimer = nullptr;
// Also read by tasks that transmit through U_UART_bTransmitData.
std::atomic<BOOLEAN> s_bShutdown{FALSE};

bool isLineEnd(U8 byte) {
    return byte == '\r' || byte == '\n';
}

U32 turnAroundTicks(U8 port) {
    const CHANNEL_CONTROL& c = s_sControl[port];
    const U32 pending = (U32)L_QUEUE_Inquire(c.queueTransmit) + DD_UART_u32FetchTxCount(port);
    return c.u32CharacterTime * pending / kFineTickUs + 1;
}

// The fine timer's callback takes no argument: one trampoline per channel.
void turnAround0() {
    T_UART_vHandleLineTurnAround(0);
}
void turnAround1() {
    T_UART_vHandleLineTurnAround(1);
}
void turnAround2() {
    T_UART_vHandleLineTurnAround(2);
}
constexpr H_TICK_FINE_CALLBACK kTurnAround[kChannels] = {turnAround0, turnAround1, turnAround2};

void armTurnAround(U8 port) {
    H_TICK_vSetFineTimer(port, turnAroundTicks(port), kTurnAround[port]);
}

bool isText(U8 byte) {
    return byte >= 0x20 && byte < 0x7F;
}

// How many held elements go to the queue now: all up to the last line end, and the rest too when
// it is not a line of text still coming (binary frames, receive errors, text too long for a line).
U32 u32Deliverable(const RX_HELD& h) {
    for (U32 i = h.u32Count; i > 0; i--) {
        const U16 e = h.au16Elements[i - 1];
        if (isLineEnd((U8)e)) return h.u32Count - i >= kLongestHeldLine ? h.u32Count : i;
        if (!isText((U8)e) || (e & 0xFF00)) return h.u32Count;
    }
    return h.u32Count >= kLongestHeldLine ? h.u32Count : 0;
}

void T_UART_vHandleReceive(U8 port);

// The getter that empties a receive queue whose channel holds elements back takes them on at once,
// on its own thread: a queue emptied by its reader is refilled before the reader asks again, and
// nobody wakes for it.
void vRoomMade(QUEUE queue) {
    for (U8 port = 0; port < kChannels; port++)
        if (s_sControl[port].queueReceive == queue) T_UART_vHandleReceive(port);
}

// Needs the channel's lock.
void vWaitForRoomLocked(U8 port, bool bWait) {
    L_QUEUE_DefineCall(s_sControl[port].queueReceive, bWait ? vRoomMade : nullptr, QE);
    s_aHeld[port].bWaitingForRoom = bWait;
}

// Held elements are dropped; nothing waits for room any more. Needs the channel's lock, and comes
// before a purge of the receive queue made under it.
void vForgetHeld(U8 port) {
    s_aHeld[port].u32Count = 0;
    if (s_aHeld[port].bWaitingForRoom) vWaitForRoomLocked(port, false);
}

// Queues what may go now (everything when bForce) with one put; false when the queue had no room
// for all of it. The channel is then woken again when its queue has been emptied.
bool bQueueHeld(U8 port, bool bForce) {
    RX_HELD& h = s_aHeld[port];
    const QUEUE queue = s_sControl[port].queueReceive;
    const U32 n = bForce || s_abBinary[port] ? h.u32Count : u32Deliverable(h);
    const S32 put = n ? L_QUEUE_PutMultiple(queue, h.au16Elements, n) : 0;
    const U32 m = put > 0 ? (U32)put : 0;
    if (m) {
        memmove(h.au16Elements, h.au16Elements + m, (h.u32Count - m) * sizeof h.au16Elements[0]);
        h.u32Count -= m;
    }
    const bool all = m == n;
    if (all != !h.bWaitingForRoom) vWaitForRoomLocked(port, !all);
    return all;
}

void vTellWhileHeld(U8 port, const U8* bytes, U32 n) {
    const CHANNEL_CONTROL& c = s_sControl[port];
    if (s_abBinary[port]) return;  // a transfer's bytes are no lines
    for (const CONDITIONAL_CHANNEL_LOCK* p = c.pConditionalList; p; p = p->pNext) {
        if (!p->bToldWhileHeld || p->taskOwner == c.taskOwner) continue;
        bool lineStart = c.bLastCharCR;
        for (U32 k = 0; k < n; k++) {
            if (lineStart && bytes[k] == p->cTriggerCharacter) L_SEMA_Signal(p->semaNotify);
            lineStart = isLineEnd(bytes[k]);
        }
    }
}

// The receive step on bytes taken from the driver, no more than there is room to hold: the start-up
// discard, the wait for a first line end, and ownership by trigger. The owner's bytes are held; a
// byte that gives an unowned channel away is queued before its task is told. Needs the channel's
// lock.
void vTakeLocked(U8 port, const U8* bytes, U32 n, U16 status) {
    CHANNEL_CONTROL& c = s_sControl[port];
    RX_HELD& h = s_aHeld[port];
    for (U32 i = s_bInitPeriod ? n : 0; i < n; i++) {
        const U8 byte = bytes[i];
        if (c.bFindInitialCR) {
            if (isLineEnd(byte)) {
                c.bFindInitialCR = FALSE;
                c.bLastCharCR = TRUE;
            }
            continue;
        }
        if (c.taskOwner != 0) {
            // The rest of the block is the owner's, as it came; a registrant that wants to hear of
            // its match character at a line start meanwhile is told.
            vTellWhileHeld(port, bytes + i, n - i);
            U16* out = h.au16Elements + h.u32Count;
            for (U32 k = i; k < n; k++) out[k - i] = (U16)(bytes[k] | status);
            h.u32Count += n - i;
            c.bLastCharCR = isLineEnd(bytes[n - 1]);
            break;
        }
        if (c.bLastCharCR) {
            for (CONDITIONAL_CHANNEL_LOCK* p = c.pConditionalList; p; p = p->pNext) {
                if (p->cTriggerCharacter != byte) continue;
                h.au16Elements[h.u32Count++] = (U16)(byte | status);
                bQueueHeld(port, true);
                // Owned before the task is told: a task that gives the channel back at once must
                // find it its own, or the release is dropped and the channel stays with it.
                c.taskOwner = p->taskOwner;
                L_SEMA_Signal(p->semaNotify);
                break;
            }
        }
        c.bLastCharCR = isLineEnd(byte);
    }
}

// Takes what the driver holds while there is room to hold it, and queues whole lines with one put
// per block taken.
void T_UART_vHandleReceive(U8 port) {
    std::lock_guard<std::mutex> guard(s_aReceiveLock[port]);
    RX_HELD& h = s_aHeld[port];
    U8 bytes[kHeldSize];
    for (;;) {
        const U32 room = kHeldSize - h.u32Count;
        const U32 n = room ? DD_UART_u32Receive(port, bytes, room) : 0;
        vTakeLocked(port, bytes, n, (U16)(DD_UART_u8GetRxStatus() << 8));
        if (!bQueueHeld(port, false)) {
            // Emptied meanwhile: go on, the signal may have come before the condition was set.
            if (L_QUEUE_Inquire(s_sControl[port].queueReceive) == 0) continue;
            return;
        }
        if (n == 0 && room > 0) return;
    }
}

void T_UART_vProcessError(U8 port) {
    if (DD_UART_u8GetRxStatus() == 0) return;
    CHANNEL_CONTROL& c = s_sControl[port];
    c.u32CharacterTime = H_UART_u32Setup(port, c.u32CurrentBaudrate, c.bHalfDuplex);
    std::lock_guard<std::mutex> guard(s_aReceiveLock[port]);
    vForgetHeld(port);
    L_QUEUE_Purge(c.queueReceive);
    if (port == 0) L_QUEUE_Purge(c.queueTransmit);
    c.bFindInitialCR = TRUE;
    c.bLastCharCR = FALSE;
}

void setRate(U8 port, U32 rate) {
    CHANNEL_CONTROL& c = s_sControl[port];
    c.u32CurrentBaudrate = rate;
    c.u32CharacterTime = H_UART_u32SetBaudRate(port, rate);
}

void changeBaudRate(MSG_CHANGE_BAUD_RATE* m) {
    const U8 port = m->uart;
    if (port >= kChannels) {
        m->flag = FALSE;
        return;
    }
    CHANNEL_CONTROL& c = s_sControl[port];
    const TASK owner = c.taskOwner;
    if (owner != 0 && owner != m->hdr.msghdr.task) {
        m->flag = FALSE;
        return;
    }
    m->flag = TRUE;
    if (m->baud_rate != c.u32CurrentBaudrate) setRate(port, m->baud_rate);
}

void disconnect(MSG_DISCONNECT* m) {
    const U8 port = m->channel;
    if (port >= kChannels) return;
    CHANNEL_CONTROL& c = s_sControl[port];
    // Under the lock the receive step gives the channel away with.
    std::unique_lock<std::mutex> guard(s_aReceiveLock[port]);
    if (c.taskOwner == 0 || c.taskOwner != m->hdr.msghdr.task) return;
    guard.unlock();
    if (!m->bKeepRate) setRate(port, m->flag ? kFallbackBaudRate : c.u32InitialBaudRate);
    guard.lock();
    c.taskOwner = 0;
    vForgetHeld(port);
    c.bFindInitialCR = TRUE;
    c.bLastCharCR = FALSE;
}

void capture(MSG_CAPTURE_CHANNEL* m) {
    const U8 port = m->uart;
    m->flag = FALSE;
    if (port >= kChannels) return;
    CHANNEL_CONTROL& c = s_sControl[port];
    const TASK sender = m->hdr.msghdr.task;
    std::lock_guard<std::mutex> guard(s_aReceiveLock[port]);
    if (m->semaphore == 0) {
        if (c.taskOwner != 0 && (c.taskOwner != sender || c.pConditionalList)) return;
        c.taskOwner = sender;
        c.bFindInitialCR = FALSE;
        m->flag = TRUE;
    } else if (m->semaphore == kForcedCapture) {
        c.taskOwner = sender;
        c.bFindInitialCR = FALSE;
        m->flag = TRUE;
    } else {
        if (c.taskOwner != 0 && !c.pConditionalList) return;
        auto* entry =
            static_cast<CONDITIONAL_CHANNEL_LOCK*>(H_MEMORY_pvMalloc(sizeof(CONDITIONAL_CHANNEL_LOCK)));
        *entry = {m->byteMatchCharacter, m->semaphore, sender, c.pConditionalList, m->bToldWhileHeld};
        c.pConditionalList = entry;
        m->flag = TRUE;
    }
}

void shutdown() {
    for (U8 port = 0; port < kChannels; port++) {
        CHANNEL_CONTROL& c = s_sControl[port];
        H_TICK_vSetFineTimer(port, 0, nullptr);
        // The reader ends before the lock is taken: it may be waiting for it.
        DD_UART_vSetReceiveHandler(port, nullptr);
        H_UART_vShutdown(port);
        std::lock_guard<std::mutex> guard(s_aReceiveLock[port]);
        c.taskOwner = 0;
        vForgetHeld(port);
        while (CONDITIONAL_CHANNEL_LOCK* p = c.pConditionalList) {
            c.pConditionalList = p->pNext;
            H_MEMORY_vFree(p);
        }
    }
    s_bShutdown = TRUE;
}

void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            shutdown();
            break;
        case CMD_ID_CHANGE_BAUD_RATE:
            changeBaudRate(reinterpret_cast<MSG_CHANGE_BAUD_RATE*>(msg));
            break;
        case CMD_ID_DISCONNECT:
            disconnect(reinterpret_cast<MSG_DISCONNECT*>(msg));
            break;
        case CMD_ID_CAPTURE_CHANNEL:
            capture(reinterpret_cast<MSG_CAPTURE_CHANNEL*>(msg));
            break;
        default:
            break;
    }
}

void T_UART_vInit() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_UART_vMain", (long)syscall(SYS_gettid));
    if (H_DATABASE_bUpdateEverythingU32(FCC("TURT"), M_COM1A, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the UART Task Mailbox");
    for (U8 port = 0; port < kChannels; port++) {
        CHANNEL_CONTROL& c = s_sControl[port];
        L_QUEUE_DefineSema(c.queueTransmit, c.semaTransmit, QNE);
        L_QUEUE_DefineSema(c.queueReceive, c.semaReceive, QNE);
        {
            std::lock_guard<std::mutex> guard(s_aReceiveLock[port]);
            s_bInitPeriod = TRUE;
            vForgetHeld(port);
            vWaitForRoomLocked(port, false);
            L_QUEUE_Purge(c.queueReceive);
            c.bFindInitialCR = TRUE;
            c.bLastCharCR = FALSE;
        }
        // Received bytes are taken on the reader's thread as they come, not a wake-up later here.
        DD_UART_vSetReceiveHandler(port, T_UART_vHandleReceive);
        c.u32CurrentBaudrate = c.u32InitialBaudRate;
        c.u32CharacterTime = H_UART_u32Setup(port, c.u32InitialBaudRate, c.bHalfDuplex);
        if (!c.bHalfDuplex) H_UART_vSetMode(port, UART_FULL_DUPLEX);
        L_QUEUE_Purge(c.queueTransmit);
    }
    s_bShutdown = FALSE;
    s_pInitTimer = L_TIMER_Allocate();
    if (!s_pInitTimer || !L_TIMER_Start(s_pInitTimer, kInitPeriodMs, 0, SEMA_TIMER_UART_INIT))
        ERROR_FATAL("No TImers");
}

}  // namespace

void T_UART_vMain(void) {
    T_UART_vInit();
    static const SEMA waitList[] = {
        SEMA_RECEIVE_RDY_UART0,   SEMA_RECEIVE_RDY_UART1,  SEMA_TRANSMIT_RDY_UART0,
        SEMA_TRANSMIT_RDY_UART1,  SEMA_QUEUE_TX0,          SEMA_QUEUE_TX1,
        SEMA_HDTX0_COMPLETE,      SEMA_HDTX1_COMPLETE,     SEMA_FINE_TIMER0,
        SEMA_FINE_TIMER1,         SEMA_MBOX_COM1A,         SEMA_RECEIVE_ERROR,
        SEMA_RECEIVE_RDY_UART2,   SEMA_TRANSMIT_RDY_UART2, SEMA_QUEUE_TX2,
        SEMA_HDTX2_COMPLETE,      SEMA_FINE_TIMER2,        SEMA_UART1_RECEIVE_ERROR,
        SEMA_UART2_RECEIVE_ERROR, SEMA_TIMER_UART_INIT,    0};
    for (;;) {
        const S32 fired = L_SEMA_WaitMultiple(waitList);
        switch (fired) {
            case SEMA_RECEIVE_RDY_UART0:
                T_UART_vHandleReceive(0);
                break;
            case SEMA_RECEIVE_RDY_UART1:
                T_UART_vHandleReceive(1);
                break;
            case SEMA_RECEIVE_RDY_UART2:
                T_UART_vHandleReceive(2);
                break;
            case SEMA_TRANSMIT_RDY_UART0:
            case SEMA_QUEUE_TX0:
                T_UART_vHandleTransmit(0);
                break;
            case SEMA_TRANSMIT_RDY_UART1:
            case SEMA_QUEUE_TX1:
                T_UART_vHandleTransmit(1);
                break;
            case SEMA_TRANSMIT_RDY_UART2:
            case SEMA_QUEUE_TX2:
                T_UART_vHandleTransmit(2);
                break;
            case SEMA_FINE_TIMER0:
                T_UART_vHandleLineTurnAround(0);
                break;
            case SEMA_FINE_TIMER1:
                T_UART_vHandleLineTurnAround(1);
                break;
            case SEMA_FINE_TIMER2:
                T_UART_vHandleLineTurnAround(2);
                break;
            case SEMA_HDTX0_COMPLETE:
                armTurnAround(0);
                break;
            case SEMA_HDTX1_COMPLETE:
                armTurnAround(1);
                break;
            case SEMA_HDTX2_COMPLETE:
                armTurnAround(2);
                break;
            case SEMA_RECEIVE_ERROR:
                T_UART_vProcessError(0);
                break;
            case SEMA_UART1_RECEIVE_ERROR:
                T_UART_vProcessError(1);
                break;
            case SEMA_UART2_RECEIVE_ERROR:
                T_UART_vProcessError(2);
                break;
            case SEMA_MBOX_COM1A:
                while (MsgHeader* msg = L_MBOX_Receive(M_COM1A)) {
                    handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                    H_MEMORY_vDumpMail(msg);
                }
                break;
            case SEMA_TIMER_UART_INIT:
                // What came in the period and waits unread for its line end is dropped with it.
                for (U8 port = 0; port < kChannels; port++) T_UART_vHandleReceive(port);
                s_bInitPeriod = FALSE;
                if (s_pInitTimer) {
                    L_TIMER_Stop(s_pInitTimer);
                    L_TIMER_Release(s_pInitTimer);
                    s_pInitTimer = nullptr;
                }
                break;
            default:
                break;
        }
    }
}

void T_UART_vHandleTransmit(U8 u8Port) {
    if (u8Port >= kChannels) return;
    CHANNEL_CONTROL& c = s_sControl[u8Port];
    if (s_bShutdown) {
        L_QUEUE_Purge(c.queueTransmit);
        L_QUEUE_Purge(c.queueReceive);
        return;
    }
    if (L_QUEUE_Inquire(c.queueTransmit) <= 0) return;
    if (c.bHalfDuplex) H_UART_vSetMode(u8Port, UART_HALF_DUPLEX_TRANSMIT);
    // The driver takes every byte without waiting (what its device cannot take yet it keeps or
    // drops), so the queue is handed over in blocks.
    U8 block[256];
    S32 n;
    while (DD_UART_bTxBufferEmpty() && (n = L_QUEUE_GetMultiple(c.queueTransmit, block, sizeof block)) > 0)
        H_UART_vPutBytes(u8Port, block, (U32)n);
}

void T_UART_vHandleLineTurnAround(U8 u8Port) {
    if (u8Port >= kChannels) return;
    if (DD_UART_bIsTxShifterEmpty(u8Port) && L_QUEUE_Inquire(s_sControl[u8Port].queueTransmit) == 0)
        H_UART_vSetMode(u8Port, UART_HALF_DUPLEX_RECEIVE);
    else
        armTurnAround(u8Port);
}

void T_UART_vSetBinary(U8 u8Port, BOOLEAN bBinary) {
    if (u8Port >= kChannels) return;
    DD_UART_vSetImmediate(u8Port, bBinary);
    {
        std::lock_guard<std::mutex> guard(s_aReceiveLock[u8Port]);
        s_abBinary[u8Port] = bBinary != FALSE;
        if (bBinary) bQueueHeld(u8Port, true);
    }
    // Text the driver read before and kept waiting for its line end (the peer's first "C").
    if (bBinary) T_UART_vHandleReceive(u8Port);
}

S32 T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx) {
    if (u8Channel >= kChannels) return -1;
    return bTxNotRx ? s_sControl[u8Channel].queueTransmit : s_sControl[u8Channel].queueReceive;
}

TASK T_UART_taskChannelOwner(U8 u8Channel) {
    return u8Channel < kChannels ? s_sControl[u8Channel].taskOwner.load() : (TASK)0;
}

BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel) {
    return u8Channel < kChannels && s_sControl[u8Channel].taskOwner != 0;
}

U32 T_UART_u32ReceiveBytes(U8 u8Port, const U8* pu8Bytes, U32 u32Count) {
    if (u8Port >= kChannels) return 0;
    std::lock_guard<std::mutex> guard(s_aReceiveLock[u8Port]);
    const U32 room = kHeldSize - s_aHeld[u8Port].u32Count;
    const U32 n = u32Count < room ? u32Count : room;
    vTakeLocked(u8Port, pu8Bytes, n, 0);
    bQueueHeld(u8Port, false);
    return n;
}

void T_UART_vSetUpChannelForTest(U8 u8Port, TASK owner) {
    if (u8Port >= kChannels) return;
    std::lock_guard<std::mutex> guard(s_aReceiveLock[u8Port]);
    CHANNEL_CONTROL& c = s_sControl[u8Port];
    s_bInitPeriod = FALSE;
    c.taskOwner = owner;
    c.bFindInitialCR = FALSE;
    c.bLastCharCR = TRUE;
    vForgetHeld(u8Port);
    vWaitForRoomLocked(u8Port, false);
    L_QUEUE_Purge(c.queueReceive);
}
