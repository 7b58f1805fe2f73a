#include "runtime/l_mem.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>

#include <atomic>

#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"
#include "runtime/l_task.h"

namespace {

struct BLOCK_CTRL_INFO {
    TASK BlockOwner;
};

constexpr U32 kNoBlock = 0xFFFFFFFF;

struct MAP_INFO {
    MAP_PARAM MapParam;
    BLOCK_CTRL_INFO* MapCtrlArray;
    U8* MapBlockArray;
    U32 MapFree;  // free blocks, for the dump and a quick refusal
    // The free blocks as a stack threaded through MapNextFree, so that taking and giving back a
    // block costs the same however many are held. The links live beside the blocks, not in them:
    // a freed block's memory stays untouched (and poisoned by the pools).
    U32* MapNextFree;
    U32 MapFreeHead;
    // ceil(2^64 / block size): for offsets below 2^32 the high half of the product is the block
    // index, a multiplication where a division costs tens of cycles. 0: divide.
    U64 MapReciprocal;
    // Taking and giving back a block is a few instructions: a spin lock costs a fraction of the
    // mutex's pair of calls. The mutex and condition serve only allocations that wait.
    std::atomic<bool> MapLock;
    std::atomic<U32> MapWaiters;  // allocations waiting on MapCond
    pthread_mutex_t MapMutex;
    pthread_condattr_t MapCondAttr;
    pthread_cond_t MapCond;
};

MAP_INFO* s_maps = nullptr;
pthread_mutex_t s_createMutex = PTHREAD_MUTEX_INITIALIZER;

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

class SpinGuard {
public:
    explicit SpinGuard(std::atomic<bool>& lock) : m_lock(lock) {
        for (U32 spins = 0; m_lock.exchange(true, std::memory_order_acquire);) {
            // The holder runs a few instructions; one preempted (a single core) gets the processor.
            while (m_lock.load(std::memory_order_relaxed)) {
                if (++spins < 64) {
                    cpuRelax();
                } else {
                    sched_yield();
                    spins = 0;
                }
            }
        }
    }
    ~SpinGuard() { m_lock.store(false, std::memory_order_release); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    std::atomic<bool>& m_lock;
};

BOOLEAN valid(MAP m) {
    return s_maps && m >= 1 && m <= (MAP)LSVC_DNMAPS && s_maps[m - 1].MapParam.MParamBlockMax;
}

// Takes the most recently freed block (at first the lowest); the map's lock is held.
void* takeLocked(MAP_INFO* r, TASK owner) {
    U32 i = r->MapFreeHead;
    if (i == kNoBlock) return nullptr;
    r->MapFreeHead = r->MapNextFree[i];
    r->MapCtrlArray[i].BlockOwner = owner;
    r->MapFree--;
    return r->MapBlockArray + (size_t)i * r->MapParam.MParamBlockSize;
}

void* allocateWait(MAP map, const struct timespec* deadline) {
    if (!valid(map)) return nullptr;
    MAP_INFO* r = &s_maps[map - 1];
    L_TASK_ExitIfTerminated();
    TASK owner = L_TASK_GetID(0);
    auto take = [r, owner] {
        SpinGuard guard(r->MapLock);
        return takeLocked(r, owner);
    };
    pthread_mutex_lock(&r->MapMutex);
    void* block;
    for (;;) {
        // Counted before the try: a free after it sees the waiter and wakes it through the mutex,
        // which the waiter holds until it sleeps.
        r->MapWaiters++;
        if ((block = take())) {
            r->MapWaiters--;
            break;
        }
        int rc = L_TASK_CondWait(&r->MapCond, &r->MapMutex, deadline);
        r->MapWaiters--;
        if (rc == ECANCELED) {
            pthread_mutex_unlock(&r->MapMutex);
            L_TASK_ExitIfTerminated();
        }
        if (rc == ETIMEDOUT) {
            block = take();
            break;
        }
    }
    pthread_mutex_unlock(&r->MapMutex);
    return block;
}

}  // namespace

S32 MEM_Init(void) {
    s_maps = static_cast<MAP_INFO*>(calloc(LSVC_DNMAPS, sizeof(MAP_INFO)));
    if (!s_maps) return 0;
    for (U32 i = 0; i < LSVC_DNMAPS; i++) {
        MAP_INFO* r = &s_maps[i];
        L_OS_vInitRecursiveMutex(&r->MapMutex);
        L_OS_vInitMonotonicCond(&r->MapCondAttr, &r->MapCond);
    }
    return lsSUCCESS;
}

MAP L_MEM_Create(U8* body, U32 blockSize, U32 blockCount) {
    if (!body || !blockSize || !blockCount) return -lsMAP_INVALID;
    if (!s_maps) return -lsMAP_NO_MEMORY;
    pthread_mutex_lock(&s_createMutex);
    MAP id = -lsMAP_NONE_AVAIL;
    for (U32 i = 0; i < LSVC_DNMAPS; i++) {
        MAP_INFO* r = &s_maps[i];
        if (r->MapParam.MParamBlockMax != 0) continue;
        r->MapCtrlArray = static_cast<BLOCK_CTRL_INFO*>(calloc(blockCount, sizeof(BLOCK_CTRL_INFO)));
        r->MapNextFree = static_cast<U32*>(malloc(blockCount * sizeof(U32)));
        if (!r->MapCtrlArray || !r->MapNextFree) {
            free(r->MapCtrlArray);
            free(r->MapNextFree);
            r->MapCtrlArray = nullptr;
            r->MapNextFree = nullptr;
            id = -lsMAP_NO_MEMORY;
            break;
        }
        for (U32 b = 0; b < blockCount; b++) r->MapNextFree[b] = b + 1 < blockCount ? b + 1 : kNoBlock;
        r->MapFreeHead = 0;
        r->MapWaiters = 0;
        r->MapBlockArray = body;
        r->MapFree = blockCount;
        r->MapParam.MParamBlockSize = blockSize;
        r->MapParam.MParamBlockMax = blockCount;
        r->MapReciprocal = 0;
#if defined(__SIZEOF_INT128__)
        if (blockSize > 1 && (U64)blockSize * blockCount <= UINT32_MAX)
            r->MapReciprocal = UINT64_MAX / blockSize + 1;
#endif
        id = (MAP)i + 1;
        break;
    }
    pthread_mutex_unlock(&s_createMutex);
    return id;
}

void* L_MEM_Allocate(MAP map) {
    if (!valid(map)) return nullptr;
    MAP_INFO* r = &s_maps[map - 1];
    TASK owner = L_TASK_GetID(0);
    SpinGuard guard(r->MapLock);
    return takeLocked(r, owner);
}

void* L_MEM_AllocateWait(MAP map) {
    return allocateWait(map, nullptr);
}

void* L_MEM_AllocateWaitTicks(MAP map, TICKS ticks) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
    return allocateWait(map, &deadline);
}

void* L_MEM_AllocateWaitSeconds(MAP map, U32 seconds) {
    struct timespec deadline;
    L_CLOCK_PrepTimeoutSeconds(&deadline, seconds);
    return allocateWait(map, &deadline);
}

S32 L_MEM_Free(MAP map, void* block) {
    if (!valid(map)) return -lsMAP_INVALID;
    MAP_INFO* r = &s_maps[map - 1];
    U8* p = static_cast<U8*>(block);
    if (p < r->MapBlockArray) return -lsMAP_CROSSED;
    const size_t offset = (size_t)(p - r->MapBlockArray);
    const U32 size = r->MapParam.MParamBlockSize;
    if (offset >= (size_t)size * r->MapParam.MParamBlockMax) return -lsMAP_CROSSED;
#if defined(__SIZEOF_INT128__)
    const size_t index =
        r->MapReciprocal ? (size_t)(((unsigned __int128)offset * r->MapReciprocal) >> 64) : offset / size;
#else
    const size_t index = offset / size;
#endif
    if (offset - index * size != 0) return -lsMAP_CROSSED;
    {
        SpinGuard guard(r->MapLock);
        // A block freed twice goes on the stack once.
        if (r->MapCtrlArray[index].BlockOwner != 0) {
            r->MapCtrlArray[index].BlockOwner = 0;
            r->MapNextFree[index] = r->MapFreeHead;
            r->MapFreeHead = (U32)index;
            r->MapFree++;
        }
    }
    if (r->MapWaiters.load()) {
        pthread_mutex_lock(&r->MapMutex);
        L_TASK_CondWake(&r->MapCond, FALSE);
        pthread_mutex_unlock(&r->MapMutex);
    }
    return lsSUCCESS;
}

S32 L_MEM_GetBlockSize(MAP map) {
    if (!valid(map)) return -lsMAP_INVALID;
    return (S32)s_maps[map - 1].MapParam.MParamBlockSize;
}

void L_MEM_Debug(void) {
    if (!s_maps) return;
    log_me("memory block information (%d static %d dynamic)", 0, (int)LSVC_DNMAPS);
    for (U32 i = 0; i < LSVC_DNMAPS; i++) {
        MAP_INFO* r = &s_maps[i];
        int locked = L_OS_iIsLocked(&r->MapMutex) || r->MapLock.load() ? 1 : 0;
        log_me("  %02d %s: available %d size %d max %d mutex.lock %d", (int)i + 1, get_memory_name(i + 1),
               (int)r->MapFree, (int)r->MapParam.MParamBlockSize, (int)r->MapParam.MParamBlockMax, locked);
        for (U32 b = 0; b < r->MapParam.MParamBlockMax; b++) {
            TASK owner = r->MapCtrlArray[b].BlockOwner;
            if (owner)
                log_me("    blk #%d owned by task #%d (%s)", (int)b + 1, owner, get_task_name((U32)owner));
        }
    }
}
