/*
 * Turns calls from any task into messages for the UART task's mailbox, and puts transmit bytes
 * straight into the port's queue. The request functions gather their arguments in a struct on the
 * stack; post makes the message, fills it from that struct and sends it, without waiting for the
 * UART task to act on it. U_UART_bTransmitData can wait for queue room, except when the UART task
 * itself calls it. U_UART_vRegisterHooks hands several of these functions down to the storage
 * folder.
 */
#include "sensors/u_uart.h"

#include <pthread.h>

#include "runtime/l_queue.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "sensors/t_uart.h"
#include "storage/u_serial.h"

namespace {

constexpr U8 kPorts = 3;
constexpr PRIORITY kPriority = 3;

// fill runs before post returns, so arg may point into the caller's stack. It is a plain function
// pointer: the lambdas given to it can capture nothing, and their data has to come through arg.
template <typename M>
BOOLEAN post(U8 port, CMD_ID cmd, void (*fill)(M*, const void*), const void* arg) {
    if (port >= kPorts) return FALSE;
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TURT"));
    if (mbox == 0) return FALSE;
    M* msg = U_MAIL_pNew<M>(cmd);
    if (!msg) return FALSE;
    fill(msg, arg);
    return U_MAIL_bPost(mbox, msg, kPriority);
}

struct Capture {
    U8 port;
    U8 match;
    SEMA sema;
    BOOLEAN toldWhileHeld;
};

BOOLEAN capture(U8 port, U8 match, SEMA sema, BOOLEAN toldWhileHeld = FALSE) {
    const Capture c{port, match, sema, toldWhileHeld};
    return post<MSG_CAPTURE_CHANNEL>(
        port, CMD_ID_CAPTURE_CHANNEL,
        [](MSG_CAPTURE_CHANNEL* m, const void* a) {
            const Capture* c = static_cast<const Capture*>(a);
            m->uart = c->port;
            m->byteMatchCharacter = c->match;
            m->semaphore = c->sema;
            m->bToldWhileHeld = c->toldWhileHeld;
        },
        &c);
}

}  // namespace

BOOLEAN U_UART_bAllocateChannel(U8 port) {
    return capture(port, 0, 0);
}

BOOLEAN U_UART_bRegisterForChannel(U8 port, U8 matchChar, SEMA semaphore) {
    return capture(port, matchChar, semaphore);
}

BOOLEAN U_UART_bRegisterForChannelToldWhileHeld(U8 port, U8 matchChar, SEMA semaphore) {
    return capture(port, matchChar, semaphore, TRUE);
}

BOOLEAN U_UART_bReleaseChannel(U8 port, BOOLEAN bForce4800) {
    // Only the payload fields are copied in the fill, so the first member of the message stays as
    // U_MAIL_pNew made it.
    const MSG_DISCONNECT d{{}, port, bForce4800, FALSE};
    return post<MSG_DISCONNECT>(
        port, CMD_ID_DISCONNECT,
        [](MSG_DISCONNECT* m, const void* a) {
            const MSG_DISCONNECT* d = static_cast<const MSG_DISCONNECT*>(a);
            m->channel = d->channel;
            m->flag = d->flag;
        },
        &d);
}

BOOLEAN U_UART_bReleaseChannelKeepRate(U8 port) {
    const MSG_DISCONNECT d{{}, port, FALSE, TRUE};
    return post<MSG_DISCONNECT>(
        port, CMD_ID_DISCONNECT,
        [](MSG_DISCONNECT* m, const void* a) {
            const MSG_DISCONNECT* d = static_cast<const MSG_DISCONNECT*>(a);
            m->channel = d->channel;
            m->flag = d->flag;
            m->bKeepRate = d->bKeepRate;
        },
        &d);
}

BOOLEAN U_UART_bChangeBaudRate(U8 port, U32 rate) {
    const MSG_CHANGE_BAUD_RATE r{{}, rate, port, 0};
    return post<MSG_CHANGE_BAUD_RATE>(
        port, CMD_ID_CHANGE_BAUD_RATE,
        [](MSG_CHANGE_BAUD_RATE* m, const void* a) {
            const MSG_CHANGE_BAUD_RATE* r = static_cast<const MSG_CHANGE_BAUD_RATE*>(a);
            m->baud_rate = r->baud_rate;
            m->uart = r->uart;
        },
        &r);
}

// With 100 bytes and room for 60, PutMultiple takes 60, PutWait adds the byte at index 60 once
// there is room, and the next turn offers the other 39. FALSE can come after part of the data was
// queued.
BOOLEAN U_UART_bTransmitData(U8 port, const U8* data, S32 size) {
    const S32 queue = T_UART_nGetQueue(port, TRUE);
    if (queue < 0) return FALSE;
    // Task priorities do nothing on Linux, so a caller waits for room instead of spinning on them.
    // The wait is short: the UART task hands the queue to its driver, which never blocks.
    const BOOLEAN bUartTask = L_TASK_GetID(pthread_self()) == UARTTASK;
    S32 i = 0;
    while (i < size) {
        const S32 put = L_QUEUE_PutMultiple(queue, &data[i], (U32)(size - i));
        if (put < 0) return FALSE;
        i += put;
        if (i == size) break;
        // The UART task is the one that empties the queue, so it would wait for itself here; it
        // moves bytes out and tries again.
        if (bUartTask) {
            T_UART_vHandleTransmit(port);
            continue;
        }
        if (L_QUEUE_PutWait(queue, &data[i]) != 0) return FALSE;
        i++;
    }
    return TRUE;
}

void U_UART_vRegisterHooks(void) {
    // Static, so the address handed over stays valid after the return.
    static const U_SERIAL_HOOKS kHooks = {U_UART_bRegisterForChannel, U_UART_bRegisterForChannelToldWhileHeld,
                                          U_UART_bReleaseChannel,     U_UART_bReleaseChannelKeepRate,
                                          U_UART_bTransmitData,       T_UART_taskChannelOwner,
                                          T_UART_vSetBinary};
    U_SERIAL_vSetHooks(&kHooks);
}
