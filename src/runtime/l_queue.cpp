/*
 * Passes fixed-width elements between threads through ring buffers, one record per queue id in a
 * table that QUEUE_Init must build first; until then the operations return -lsQUEUE_INVALID.
 * Single puts and gets go through putLocked and getLocked under the queue's mutex, and the waiting
 * forms retry these in waitOp. Semaphores are signalled while the mutex is held, but registered
 * functions are only collected in Calls and run after its release. Storage is allocated at first
 * use unless L_QUEUE_Define supplies a buffer.
 */
#include "runtime/l_queue.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "platform/dd_util.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"

namespace {

// The put and get pointers are equal both in an empty ring and in a full one, so QueueCount alone
// tells the two apart. Both wrap to ptrQueueBase on reaching ptrQueueEnd, which lies one past the
// last byte.
struct QUEUE_INFO {
    QUEUE_PARAM QueueParam;
    U8* ptrQueueBase;
    U8* ptrQueueEnd;
    U32 QueueCount;
    U8* ptrQueuePut;
    U8* ptrQueueGet;
    // Set only for storage that ensureBuffer allocated. It stays null for a caller's buffer, so
    // L_QUEUE_Define never frees memory the queue does not own.
    void* ptrQueueCreated;
    size_t sizQueueCreated;
    // Indexed by QUEUE_CONDITION; 0 means no semaphore is attached.
    SEMA QueueSemas[QCOND_COUNT];
    L_QUEUE_CALL QueueCalls[QCOND_COUNT];
    pthread_mutex_t QueueMutex;
    pthread_condattr_t QueueCondAttr;
    pthread_cond_t QueueCond;       // getters wait here for an element
    pthread_cond_t QueueSpaceCond;  // putters wait here for room
};

QUEUE_INFO* s_queues = nullptr;

// Ids start at 1, so a valid id's record is s_queues[q - 1]. Also false before QUEUE_Init has run.
BOOLEAN valid(QUEUE q) {
    return s_queues && q >= 1 && q <= (QUEUE)LSVC_NQUEUES;
}

// Gives the queue a buffer of its own at first use.
BOOLEAN ensureBuffer(QUEUE_INFO* r) {
    if (r->ptrQueueBase) return TRUE;
    // Widened before multiplying, so that large dimensions do not wrap in 32 bits. A zero width or
    // depth gives size 0 and is refused like a failed allocation.
    size_t size = (size_t)r->QueueParam.QParamWidth * r->QueueParam.QParamDepth;
    void* buf = size ? malloc(size) : nullptr;
    if (!buf) return FALSE;
    r->ptrQueueCreated = buf;
    r->sizQueueCreated = size;
    r->ptrQueueBase = static_cast<U8*>(buf);
    r->ptrQueueEnd = r->ptrQueueBase + size;
    r->ptrQueuePut = r->ptrQueueGet = r->ptrQueueBase;
    r->QueueCount = 0;
    return TRUE;
}

// The functions of the conditions an operation brought about, taken under the lock and run after
// it is released.
struct Calls {
    L_QUEUE_CALL fn[QCOND_COUNT] = {};
    void run(QUEUE queue) const {
        for (L_QUEUE_CALL f : fn)
            if (f) f(queue);
    }
};

// Call with the queue's mutex held. The function is copied here rather than called, so a later
// L_QUEUE_DefineCall does not change what this operation will run.
void signalCond(QUEUE_INFO* r, QUEUE_CONDITION c, Calls* calls) {
    if (r->QueueSemas[c]) L_SEMA_Signal(r->QueueSemas[c]);
    if (calls) calls->fn[c] = r->QueueCalls[c];
}

// QNE is raised by every successful put, not just the first into an empty queue; QF only by the
// put that fills the last slot. With depth 3, the third put raises both. A refused put changes no
// element and records no call.
S32 putLocked(QUEUE_INFO* r, const void* element, Calls* calls) {
    if (!ensureBuffer(r)) return -lsQUEUE_INVALID;
    if (r->QueueCount >= r->QueueParam.QParamDepth) return -lsQUEUE_FULL;
    DD_UTIL_Memcpy(r->ptrQueuePut, element, r->QueueParam.QParamWidth);
    r->ptrQueuePut += r->QueueParam.QParamWidth;
    if (r->ptrQueuePut >= r->ptrQueueEnd) r->ptrQueuePut = r->ptrQueueBase;
    r->QueueCount++;
    signalCond(r, QNE, calls);
    if (r->QueueCount == r->QueueParam.QParamDepth) signalCond(r, QF, calls);
    L_TASK_CondWake(&r->QueueCond, FALSE);
    return lsSUCCESS;
}

// QNF is raised only when the get leaves a full queue, and QE only when it takes the last element.
// With depth 1, every successful get raises both.
S32 getLocked(QUEUE_INFO* r, void* element, Calls* calls) {
    if (!ensureBuffer(r)) return -lsQUEUE_INVALID;
    if (r->QueueCount == 0) return -lsQUEUE_EMPTY;
    DD_UTIL_Memcpy(element, r->ptrQueueGet, r->QueueParam.QParamWidth);
    r->ptrQueueGet += r->QueueParam.QParamWidth;
    if (r->ptrQueueGet >= r->ptrQueueEnd) r->ptrQueueGet = r->ptrQueueBase;
    // Must be read before the count drops, or the step from full to not full could not be seen.
    BOOLEAN wasFull = r->QueueCount == r->QueueParam.QParamDepth;
    r->QueueCount--;
    if (wasFull) signalCond(r, QNF, calls);
    if (r->QueueCount == 0) signalCond(r, QE, calls);
    // Getters and putters wait on conditions of their own: a shared one lets a get wake another
    // getter while a putter sleeps on a full queue.
    L_TASK_CondWake(&r->QueueSpaceCond, FALSE);
    return lsSUCCESS;
}

// The waiting forms: try, and while the queue refuses with `busy`, wait on its condition.
template <typename Op>
S32 waitOp(QUEUE queue, Op op, S32 busy, const struct timespec* deadline) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    pthread_cond_t* cond = busy == -lsQUEUE_FULL ? &r->QueueSpaceCond : &r->QueueCond;
    Calls calls;
    L_TASK_ExitIfTerminated();
    pthread_mutex_lock(&r->QueueMutex);
    S32 rc;
    // The operation is tried again after each wake, because another thread may have taken the
    // element or the room first.
    while ((rc = op(r, &calls)) == busy) {
        int w = L_TASK_CondWait(cond, &r->QueueMutex, deadline);
        if (w == ECANCELED) {
            // The mutex has to be released before the thread may end, or the queue would stay
            // locked for everyone else.
            pthread_mutex_unlock(&r->QueueMutex);
            L_TASK_ExitIfTerminated();
        }
        if (w == ETIMEDOUT) {
            // One last try, since an element or room may have arrived while the expired wait was
            // getting the mutex back.
            rc = op(r, &calls);
            break;
        }
    }
    pthread_mutex_unlock(&r->QueueMutex);
    calls.run(queue);
    return rc;
}

S32 putWait(QUEUE queue, const void* element, const struct timespec* deadline) {
    S32 rc = waitOp(
        queue, [element](QUEUE_INFO* r, Calls* calls) { return putLocked(r, element, calls); }, -lsQUEUE_FULL,
        deadline);
    // Without a limit, any other refusal also ends the wait as done.
    return deadline ? rc : (rc == -lsQUEUE_INVALID && !valid(queue) ? rc : lsSUCCESS);
}

// Mirrors putWait with getLocked: without a deadline, -lsQUEUE_INVALID is returned only for a bad
// id.
S32 getWait(QUEUE queue, void* element, const struct timespec* deadline) {
    S32 rc = waitOp(
        queue, [element](QUEUE_INFO* r, Calls* calls) { return getLocked(r, element, calls); },
        -lsQUEUE_EMPTY, deadline);
    return deadline ? rc : (rc == -lsQUEUE_INVALID && !valid(queue) ? rc : lsSUCCESS);
}

}  // namespace

S32 QUEUE_Init(void) {
    // Value-initialised, so each queue starts with no buffer, semaphores or functions.
    s_queues = new QUEUE_INFO[LSVC_NQUEUES]();
    for (U32 i = 0; i < LSVC_NQUEUES; i++) {
        QUEUE_INFO* r = &s_queues[i];
        r->QueueParam = QueueParams[i];
        L_OS_vInitRecursiveMutex(&r->QueueMutex);
        L_OS_vInitMonotonicCond(&r->QueueCondAttr, &r->QueueCond);
        // Reuses the attribute the line above prepared, so timed putters also measure their
        // deadlines on the monotonic clock.
        pthread_cond_init(&r->QueueSpaceCond, &r->QueueCondAttr);
    }
    return lsSUCCESS;
}

S32 L_QUEUE_Put(QUEUE queue, const void* element) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    Calls calls;
    pthread_mutex_lock(&r->QueueMutex);
    S32 rc = putLocked(r, element, &calls);
    pthread_mutex_unlock(&r->QueueMutex);
    calls.run(queue);
    return rc;
}

S32 L_QUEUE_PutMultiple(QUEUE queue, const void* elements, U32 u32Count) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    const U32 width = r->QueueParam.QParamWidth;
    const U8* in = static_cast<const U8*>(elements);
    U32 n = 0;
    pthread_mutex_lock(&r->QueueMutex);
    if (!ensureBuffer(r)) {
        pthread_mutex_unlock(&r->QueueMutex);
        return -lsQUEUE_INVALID;
    }
    // At most two runs: up to the end of the ring, then from its start.
    while (n < u32Count && r->QueueCount < r->QueueParam.QParamDepth) {
        // The run is the smallest of the slots before the end, the free room and what is left to
        // put. With depth 8, 2 elements stored, the put pointer at slot 6 and 5 to add, the first
        // run is 2 and wraps to slot 0; the second is 3, leaving a count of 7.
        U32 run = (U32)(r->ptrQueueEnd - r->ptrQueuePut) / width;
        if (run > r->QueueParam.QParamDepth - r->QueueCount) run = r->QueueParam.QParamDepth - r->QueueCount;
        if (run > u32Count - n) run = u32Count - n;
        memcpy(r->ptrQueuePut, in, (size_t)run * width);
        in += (size_t)run * width;
        r->ptrQueuePut += (size_t)run * width;
        if (r->ptrQueuePut >= r->ptrQueueEnd) r->ptrQueuePut = r->ptrQueueBase;
        r->QueueCount += run;
        n += run;
    }
    Calls calls;
    // Conditions are judged once on the final count, so a batch raises QNE a single time. All
    // getters are woken because several may now find an element.
    if (n > 0) {
        signalCond(r, QNE, &calls);
        if (r->QueueCount == r->QueueParam.QParamDepth) signalCond(r, QF, &calls);
        L_TASK_CondWake(&r->QueueCond, TRUE);
    }
    pthread_mutex_unlock(&r->QueueMutex);
    calls.run(queue);
    return (S32)n;
}

S32 L_QUEUE_PutWait(QUEUE queue, const void* element) {
    return putWait(queue, element, nullptr);
}

S32 L_QUEUE_PutWaitTicks(QUEUE queue, const void* element, TICKS ticks) {
    struct timespec deadline;
    // The deadline is fixed once before waiting, so wakes that find the queue still full do not
    // extend the limit.
    L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
    return putWait(queue, element, &deadline);
}

S32 L_QUEUE_PutWaitSeconds(QUEUE queue, const void* element, U32 seconds) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, seconds);
    return putWait(queue, element, &deadline);
}

S32 L_QUEUE_Get(QUEUE queue, void* element) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    Calls calls;
    pthread_mutex_lock(&r->QueueMutex);
    S32 rc = getLocked(r, element, &calls);
    pthread_mutex_unlock(&r->QueueMutex);
    calls.run(queue);
    return rc;
}

S32 L_QUEUE_GetMultiple(QUEUE queue, void* elements, U32 u32Max) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    const U32 width = r->QueueParam.QParamWidth;
    U8* out = static_cast<U8*>(elements);
    U32 n = 0;
    pthread_mutex_lock(&r->QueueMutex);
    if (!ensureBuffer(r)) {
        pthread_mutex_unlock(&r->QueueMutex);
        return -lsQUEUE_INVALID;
    }
    // Remembered before the loop lowers the count. Emptying a full queue in one call raises both
    // QNF and QE.
    const BOOLEAN wasFull = r->QueueCount == r->QueueParam.QParamDepth;
    // At most two runs: up to the end of the ring, then from its start.
    while (n < u32Max && r->QueueCount > 0) {
        // Limited by the slots before the end, the elements stored and the space left in the
        // caller's array. With depth 8, the get pointer at slot 6 and 5 stored, taking all of them
        // copies 2, then 3 from slot 0.
        U32 run = (U32)(r->ptrQueueEnd - r->ptrQueueGet) / width;
        if (run > r->QueueCount) run = r->QueueCount;
        if (run > u32Max - n) run = u32Max - n;
        memcpy(out, r->ptrQueueGet, (size_t)run * width);
        out += (size_t)run * width;
        r->ptrQueueGet += (size_t)run * width;
        if (r->ptrQueueGet >= r->ptrQueueEnd) r->ptrQueueGet = r->ptrQueueBase;
        r->QueueCount -= run;
        n += run;
    }
    Calls calls;
    if (n > 0) {
        if (wasFull) signalCond(r, QNF, &calls);
        if (r->QueueCount == 0) signalCond(r, QE, &calls);
        L_TASK_CondWake(&r->QueueSpaceCond, TRUE);
    }
    pthread_mutex_unlock(&r->QueueMutex);
    calls.run(queue);
    return (S32)n;
}

S32 L_QUEUE_GetWait(QUEUE queue, void* element) {
    return getWait(queue, element, nullptr);
}

S32 L_QUEUE_GetWaitTicks(QUEUE queue, void* element, TICKS ticks) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
    return getWait(queue, element, &deadline);
}

S32 L_QUEUE_GetWaitSeconds(QUEUE queue, void* element, U32 seconds) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, seconds);
    return getWait(queue, element, &deadline);
}

S32 L_QUEUE_Purge(QUEUE queue) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    Calls calls;
    pthread_mutex_lock(&r->QueueMutex);
    // An empty queue is left alone and raises nothing, which also covers one that has no buffer
    // yet.
    if (r->QueueCount > 0) {
        BOOLEAN wasFull = r->QueueCount == r->QueueParam.QParamDepth;
        r->QueueCount = 0;
        // Moving the get pointer to the put pointer is enough to drop the contents; the ring may
        // restart at any slot.
        r->ptrQueueGet = r->ptrQueuePut;
        if (wasFull) signalCond(r, QNF, &calls);
        signalCond(r, QE, &calls);
        L_TASK_CondWake(&r->QueueSpaceCond, TRUE);  // all the room is free at once
    }
    pthread_mutex_unlock(&r->QueueMutex);
    calls.run(queue);
    return lsSUCCESS;
}

// The count may already have changed when the caller reads it, so it does not promise that a
// following put or get will succeed.
S32 L_QUEUE_Inquire(QUEUE queue) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    pthread_mutex_lock(&r->QueueMutex);
    S32 n = (S32)r->QueueCount;
    pthread_mutex_unlock(&r->QueueMutex);
    return n;
}

S32 L_QUEUE_DefineSema(QUEUE queue, SEMA sema, U32 condition) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    if (condition >= QCOND_COUNT) return -lsQCOND_INVALID;
    // 0 is accepted and detaches the semaphore. A new one hears only of later operations, even if
    // the condition holds already.
    if (sema < 0 || sema > (SEMA)LSVC_NSEMAS) return -lsSEMA_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    pthread_mutex_lock(&r->QueueMutex);
    r->QueueSemas[condition] = sema;
    pthread_mutex_unlock(&r->QueueMutex);
    return lsSUCCESS;
}

// A null function removes the current one. An operation that has already copied the old function
// still runs it after this returns.
S32 L_QUEUE_DefineCall(QUEUE queue, L_QUEUE_CALL fn, U32 condition) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    if (condition >= QCOND_COUNT) return -lsQCOND_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    pthread_mutex_lock(&r->QueueMutex);
    r->QueueCalls[condition] = fn;
    pthread_mutex_unlock(&r->QueueMutex);
    return lsSUCCESS;
}

// Discards the contents and replaces the ring, keeping attached semaphores and functions. A
// supplied buffer must hold width * depth bytes and outlive its use here; `count` says how many
// elements it already contains from its start, and is ignored without a buffer. No condition is
// raised, even for a prefilled queue.
S32 L_QUEUE_Define(QUEUE queue, U32 width, U32 depth, void* buffer, U32 count) {
    if (!valid(queue)) return -lsQUEUE_INVALID;
    QUEUE_INFO* r = &s_queues[queue - 1];
    pthread_mutex_lock(&r->QueueMutex);
    free(r->ptrQueueCreated);
    r->ptrQueueCreated = nullptr;
    r->sizQueueCreated = 0;
    r->ptrQueueBase = r->ptrQueueEnd = r->ptrQueuePut = r->ptrQueueGet = nullptr;
    r->QueueCount = 0;
    r->QueueParam.QParamWidth = width;
    r->QueueParam.QParamDepth = depth;
    S32 rc = lsSUCCESS;
    if (buffer) {
        r->ptrQueueBase = static_cast<U8*>(buffer);
        r->ptrQueueEnd = r->ptrQueueBase + (size_t)width * depth;
        r->QueueCount = count;
        r->ptrQueueGet = r->ptrQueueBase;
        // With depth 8, a count of 3 puts next at slot 3, while a count of 8 wraps to slot 0, as a
        // full ring requires. The depth test avoids a division by zero.
        r->ptrQueuePut = r->ptrQueueBase + (size_t)width * (depth ? count % depth : 0);
    } else if (!ensureBuffer(r)) {
        rc = -lsQUEUE_NO_MEMORY;
    }
    // A new shape can satisfy waiters of either kind.
    L_TASK_CondWake(&r->QueueCond, TRUE);
    L_TASK_CondWake(&r->QueueSpaceCond, TRUE);
    pthread_mutex_unlock(&r->QueueMutex);
    return rc;
}

// Reads the records without holding their locks, so a stuck holder cannot block the dump, though
// figures may be caught in mid-change.
void L_QUEUE_Debug(void) {
    if (!s_queues) return;
    log_me("queue information (%d total)", (int)LSVC_NQUEUES);
    for (U32 i = 0; i < LSVC_NQUEUES; i++) {
        QUEUE_INFO* r = &s_queues[i];
        int locked = L_OS_iIsLocked(&r->QueueMutex);
        log_me("  %02d %s: width %d depth %d count %d QNE %d QNF %d QF %d QE %d mutex.lock %d", (int)i + 1,
               get_queue_name(i + 1), (int)r->QueueParam.QParamWidth, (int)r->QueueParam.QParamDepth,
               (int)r->QueueCount, r->QueueSemas[QNE], r->QueueSemas[QNF], r->QueueSemas[QF],
               r->QueueSemas[QE], locked);
    }
}
