#include "runtime/l_mbox.h"

#include <errno.h>
#include <pthread.h>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"

namespace {

struct MBOX_INFO {
    MsgHeader* MboxHeadPtr;
    SEMA MboxSemaphore;
    pthread_mutex_t MboxMutex;
    pthread_condattr_t MboxCondAttr;
    pthread_cond_t MboxCond;
};

MBOX_INFO* s_mboxes = nullptr;

BOOLEAN valid(MBOX m) {
    return s_mboxes && m >= 1 && m <= (MBOX)LSVC_NMBOXES;
}
MBOX_INFO* rec(MBOX m) {
    return &s_mboxes[m - 1];
}

MsgHeader* unlinkHead(MBOX_INFO* r) {
    MsgHeader* msg = r->MboxHeadPtr;
    if (msg) r->MboxHeadPtr = msg->MsgNext;
    return msg;
}

// Blocking receive; a null deadline waits without limit.
MsgHeader* receiveWait(MBOX mbox, const struct timespec* deadline) {
    if (!valid(mbox)) return nullptr;
    MBOX_INFO* r = rec(mbox);
    L_TASK_ExitIfTerminated();
    pthread_mutex_lock(&r->MboxMutex);
    while (!r->MboxHeadPtr) {
        int rc = L_TASK_CondWait(&r->MboxCond, &r->MboxMutex, deadline);
        if (rc == ECANCELED) {
            // The mail stays for the task's next run.
            pthread_mutex_unlock(&r->MboxMutex);
            L_TASK_ExitIfTerminated();
        }
        if (rc == ETIMEDOUT) break;
    }
    MsgHeader* msg = unlinkHead(r);
    pthread_mutex_unlock(&r->MboxMutex);
    return msg;
}

BOOLEAN acked(const MsgHeader* msg) {
    return __atomic_load_n(&msg->MsgAcked, __ATOMIC_ACQUIRE);
}

// Waits until msg itself is acknowledged: the semaphore also fires for a late acknowledgement of
// an earlier message that timed out, and the message is still the receiver's then. A zero end
// waits without limit.
S32 awaitAck(MsgHeader* msg, SEMA sema, U64 endTicks) {
    while (!acked(msg)) {
        if (!endTicks) {
            S32 rc = L_SEMA_Wait(sema);
            if (rc != lsSUCCESS) return rc;
            continue;
        }
        U64 now = L_CLOCK_qwGetTimeInTicks();
        S32 rc = now < endTicks ? L_SEMA_WaitTicks(sema, (TICKS)(endTicks - now)) : -lsTIMEOUT;
        if (rc != lsSUCCESS) return acked(msg) ? lsSUCCESS : rc;
    }
    return lsSUCCESS;
}

U64 endOf(U64 ticks) {
    return L_CLOCK_qwGetTimeInTicks() + ticks + 1;
}

// The receiver's semaphore (0: none) and the receivers waiting on the mailbox itself.
void wakeReceiver(MBOX_INFO* r, SEMA sema) {
    if (sema) L_SEMA_Signal(sema);
    L_TASK_CondWake(&r->MboxCond, FALSE);
}

}  // namespace

S32 MBOX_Init(void) {
    s_mboxes = new MBOX_INFO[LSVC_NMBOXES]();
    for (U32 i = 0; i < LSVC_NMBOXES; i++) {
        MBOX_INFO* r = &s_mboxes[i];
        L_OS_vInitRecursiveMutex(&r->MboxMutex);
        L_OS_vInitMonotonicCond(&r->MboxCondAttr, &r->MboxCond);
    }
    return lsSUCCESS;
}

S32 L_MBOX_Send(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema) {
    if (!valid(mbox)) return -lsMBOX_INVALID;
    MBOX_INFO* r = rec(mbox);
    pthread_mutex_lock(&r->MboxMutex);
    msg->sema = sema;
    __atomic_store_n(&msg->MsgAcked, 0, __ATOMIC_RELAXED);
    msg->MsgPriority = priority;
    msg->task = L_TASK_GetID(0);
    MsgHeader* head = r->MboxHeadPtr;
    SEMA wake = -1;
    if (!head) {
        msg->MsgNext = nullptr;
        r->MboxHeadPtr = msg;
        wake = r->MboxSemaphore;
    } else if (priority < head->MsgPriority) {
        msg->MsgNext = head;
        r->MboxHeadPtr = msg;
    } else {
        MsgHeader* at = head;
        while (at->MsgNext && at->MsgNext->MsgPriority <= priority) at = at->MsgNext;
        msg->MsgNext = at->MsgNext;
        at->MsgNext = msg;
    }
    // On the test clock the receiver is woken before the mail can be seen, as in L_SEMA_Signal: a
    // later sender finds the mailbox not empty and wakes nobody.
    const bool wakeUnderLock = wake >= 0 && L_CLOCK_bTestClock();
    if (wakeUnderLock) wakeReceiver(r, wake);
    pthread_mutex_unlock(&r->MboxMutex);
    // Signalled after the lock is released so that the woken receiver does not block on it. A
    // receiver that drained the mailbox meanwhile only wakes once more and finds it empty; an
    // overrun (still signalled) merges, since the receiver drains everything when it wakes.
    if (wake >= 0 && !wakeUnderLock) wakeReceiver(r, wake);
    return lsSUCCESS;
}

void L_MBOX_SendWait(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema) {
    L_SEMA_SetPending(sema);
    if (L_MBOX_Send(mbox, msg, priority, sema) == lsSUCCESS) awaitAck(msg, sema, 0);
}

S32 L_MBOX_SendWaitTicks(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema, TICKS ticks) {
    U64 end = endOf(ticks);
    L_SEMA_SetPending(sema);
    S32 rc = L_MBOX_Send(mbox, msg, priority, sema);
    if (rc != lsSUCCESS) return rc;
    return awaitAck(msg, sema, end);
}

S32 L_MBOX_SendWaitSeconds(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema, U32 seconds) {
    U64 end = endOf((U64)seconds * 1000);
    L_SEMA_SetPending(sema);
    S32 rc = L_MBOX_Send(mbox, msg, priority, sema);
    if (rc != lsSUCCESS) return rc;
    return awaitAck(msg, sema, end);
}

S32 L_MBOX_WaitAck(MsgHeader* msg) {
    return awaitAck(msg, msg->sema, 0);
}

MsgHeader* L_MBOX_Receive(MBOX mbox) {
    if (!valid(mbox)) return nullptr;
    MBOX_INFO* r = rec(mbox);
    pthread_mutex_lock(&r->MboxMutex);
    MsgHeader* msg = unlinkHead(r);
    pthread_mutex_unlock(&r->MboxMutex);
    return msg;
}

MsgHeader* L_MBOX_ReceiveWait(MBOX mbox) {
    return receiveWait(mbox, nullptr);
}

MsgHeader* L_MBOX_ReceiveWaitTicks(MBOX mbox, TICKS ticks) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
    return receiveWait(mbox, &deadline);
}

MsgHeader* L_MBOX_ReceiveWaitSeconds(MBOX mbox, U32 seconds) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, seconds);
    return receiveWait(mbox, &deadline);
}

S32 L_MBOX_AckMessage(MsgHeader* msg) {
    // Read first: once the flag is set the sender may free the message.
    SEMA sema = msg->sema;
    if (sema) __atomic_store_n(&msg->MsgAcked, 1, __ATOMIC_RELEASE);
    return L_SEMA_Signal(sema);
}

S32 L_MBOX_DefineSema(MBOX mbox, SEMA sema) {
    if (!valid(mbox)) return -lsMBOX_INVALID;
    if (sema < 0 || sema > (SEMA)LSVC_NSEMAS) return -lsSEMA_INVALID;
    MBOX_INFO* r = rec(mbox);
    pthread_mutex_lock(&r->MboxMutex);
    r->MboxSemaphore = sema;
    pthread_mutex_unlock(&r->MboxMutex);
    return lsSUCCESS;
}

void L_MBOX_Debug(void) {
    if (!s_mboxes) return;
    log_me("mbox information (%d total)", (int)LSVC_NMBOXES);
    for (U32 i = 0; i < LSVC_NMBOXES; i++) {
        MBOX_INFO* r = &s_mboxes[i];
        int locked = L_OS_iIsLocked(&r->MboxMutex);
        log_me("  %02d %s: sema #%d (%s) mutex.lock %d", (int)i + 1, get_mailbox_name(i + 1),
               r->MboxSemaphore, get_semaphore_name((U32)r->MboxSemaphore), locked);
        // The other tasks run on during a dump: a message may be taken and freed while the list is
        // read, so it is read only under the mailbox's lock, and not at all when that is held.
        if (pthread_mutex_trylock(&r->MboxMutex) != 0) {
            log_me("    messages not listed: the mailbox is in use");
            continue;
        }
        int n = 1;
        for (MsgHeader* m = r->MboxHeadPtr; m; m = m->MsgNext, n++) {
            log_me("    msg #%d: sema %d (%s) priority %d task %d (%s)", n, m->sema,
                   get_semaphore_name((U32)m->sema), m->MsgPriority, m->task, get_task_name((U32)m->task));
        }
        pthread_mutex_unlock(&r->MboxMutex);
    }
}
