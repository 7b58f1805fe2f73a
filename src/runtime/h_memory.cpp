#include "runtime/h_memory.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <mutex>

#include "platform/dd_cache.h"
#include "platform/dd_util.h"
#include "runtime/error.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mem.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// The header in front of every block names its map. It takes 16 bytes rather than one word so
// that the caller's area is aligned for any type on a 64-bit machine; the usable sizes stay.
struct P_HDR {
    U32 map;  // little-endian word, readers use the low byte
    U32 pad[3];
};
static_assert(sizeof(P_HDR) == 16, "pool header keeps 16-byte alignment");
static_assert(sizeof(P_HDR) >= sizeof(void*), "pool header holds a pointer-sized slot");

constexpr U32 kHdr = sizeof(P_HDR);

constexpr U32 blockSize(U32 usable) {
    return (usable + kHdr + 15) & ~15u;
}

struct MAP_CONFIG {
    U32 usable;
    U32 count;
};

constexpr MAP_CONFIG s_partitionConfig[8] = {
    {60, 4050}, {340, 1500}, {1024, 120}, {4096, 600}, {8796, 250}, {16384, 15}, {131076, 10}, {819896, 8},
};

constexpr size_t totalBytes() {
    size_t n = 0;
    for (const auto& c : s_partitionConfig) n += (size_t)blockSize(c.usable) * c.count;
    return n;
}

alignas(16) U8 s_partitionData[totalBytes()];

struct MAP_LIST {
    U32 partition_size;  // usable bytes
    U32 block_size;
    MAP map;
};

MAP_LIST s_partitions[8];
U32 s_nPartitions = 0;
std::once_flag s_initOnce;

void createClasses() {
    size_t offset = 0;
    for (const auto& c : s_partitionConfig) {
        U32 bs = blockSize(c.usable);
        U8* body = s_partitionData + offset;
        offset += (size_t)bs * c.count;
        MAP map = L_MEM_Create(body, bs, c.count);
        if (map <= 0) continue;
        s_partitions[s_nPartitions++] = {c.usable, bs, map};
        POOL_POISON(body, (size_t)bs * c.count);
    }
    // Insertion sort by usable size: eight rows.
    for (U32 i = 1; i < s_nPartitions; i++) {
        MAP_LIST row = s_partitions[i];
        U32 j = i;
        for (; j > 0 && s_partitions[j - 1].partition_size > row.partition_size; j--)
            s_partitions[j] = s_partitions[j - 1];
        s_partitions[j] = row;
    }
}

void ensureClasses() {
    std::call_once(s_initOnce, createClasses);
}

// Index of the smallest class that fits; fatal when none does.
U32 fittingClass(U32 size) {
    for (U32 i = 0; i < s_nPartitions; i++) {
        if (s_partitions[i].partition_size >= size) return i;
    }
    ERROR_FATAL("Requesting a partition that is too large");
}

void* finish(U8* block, U32 cls) {
    POOL_UNPOISON(block, s_partitions[cls].block_size);
    P_HDR* hdr = reinterpret_cast<P_HDR*>(block);
    memset(hdr, 0, sizeof *hdr);
    hdr->map = (U32)s_partitions[cls].map;
    return block + kHdr;
}

// Tries the fitting class and every larger one without waiting.
void* tryFrom(U32 cls) {
    for (U32 i = cls; i < s_nPartitions; i++) {
        if (i > cls && s_partitions[i].partition_size == s_partitions[i - 1].partition_size) continue;
        if (void* b = L_MEM_Allocate(s_partitions[i].map)) return finish(static_cast<U8*>(b), i);
    }
    return nullptr;
}

void* allocate(U32 cls) {
    if (void* p = tryFrom(cls)) return p;
    return finish(static_cast<U8*>(L_MEM_AllocateWait(s_partitions[cls].map)), cls);
}

P_HDR* headerOf(void* area) {
    return reinterpret_cast<P_HDR*>(static_cast<U8*>(area) - kHdr);
}

S32 classOfMap(MAP map) {
    for (U32 i = 0; i < s_nPartitions; i++) {
        if (s_partitions[i].map == map) return (S32)i;
    }
    return -1;
}

}  // namespace

void H_MEMORY_vInit(void) {
    ensureClasses();
}

void* H_MEMORY_pvMalloc(U32 size) {
    ensureClasses();
    return allocate(fittingClass(size));
}

void* H_MEMORY_pvMallocNoWait(U32 size) {
    ensureClasses();
    U32 cls = fittingClass(size);
    if (void* p = tryFrom(cls)) return p;
    void* b = L_MEM_Allocate(s_partitions[cls].map);
    return b ? finish(static_cast<U8*>(b), cls) : nullptr;
}

void* H_MEMORY_pvRealloc(void* old, U32 size) {
    if (!old) return H_MEMORY_pvMalloc(size);
    ensureClasses();
    U32 cls = fittingClass(size);
    MAP oldMap = (MAP)(headerOf(old)->map & 0xFF);
    if (oldMap == s_partitions[cls].map) return old;
    void* fresh = allocate(cls);
    S32 oldCls = classOfMap(oldMap);
    U32 oldUsable = oldCls >= 0 ? s_partitions[oldCls].partition_size : 0;
    DD_UTIL_Memcpy(fresh, old, std::min(oldUsable, s_partitions[cls].partition_size));
    H_MEMORY_vFree(old);
    return fresh;
}

void* H_MEMORY_pvCalloc(U32 count, U32 size) {
    U64 total = (U64)count * size;
    // A product that wraps would give a block smaller than asked: it is too large instead.
    void* p = H_MEMORY_pvMalloc(total > H_MEMORY_MAX_REQUEST ? H_MEMORY_MAX_REQUEST + 1 : (U32)total);
    memset(p, 0, (size_t)total);
    return p;
}

S32 H_MEMORY_vFree(void* block) {
    if (!block) return lsSUCCESS;
    U8* raw = static_cast<U8*>(block) - kHdr;
    MAP map = (MAP)(reinterpret_cast<P_HDR*>(raw)->map & 0xFF);
    S32 cls = classOfMap(map);
    // Poisoned while still ours: once freed, another task may take the block at once.
    if (cls >= 0) POOL_POISON(raw, s_partitions[cls].block_size);
    S32 rc = L_MEM_Free(map, raw);
    if (rc != lsSUCCESS && cls >= 0) POOL_UNPOISON(raw, s_partitions[cls].block_size);
    return rc;
}

void H_MEMORY_vDumpMail(MsgHeader* msg) {
    if (msg->sema != 0)
        L_MBOX_AckMessage(msg);
    else
        H_MEMORY_vFree(msg);
}

char* U_UTILS_strdup(const char* text) {
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(H_MEMORY_pvMalloc((U32)n));
    memcpy(copy, text, n);
    return copy;
}

void H_MMU_vInit(void) {}
void H_MMU_vSetMTT(U32) {}
void H_MMU_vDisableAll(void) {}
U32* H_MMU_pu32AllocateNonCachedArea(U32 size) {
    return static_cast<U32*>(malloc(size));
}
void H_CACHE_vEnable(BOOLEAN) {}
void H_CACHE_vFlush(void) {}

void H_CACHE_vSetNonCacheableArea(U32 area, void* address, U32 size) {
    void* last = static_cast<U8*>(address) + (size ? size - 1 : 0);
    if (area == SONAR_AREA) DD_CACHE_vSetNonCacheableArea0(address, last);
    if (area == ASSIGNABLE_AREA) DD_CACHE_vSetNonCacheableArea1(address, last);
}

void H_CACHE_vReinstateCacheableArea(U32 area) {
    if (area == SONAR_AREA) DD_CACHE_vResetNonCacheableArea0();
    if (area == ASSIGNABLE_AREA) DD_CACHE_vResetNonCacheableArea1();
}
