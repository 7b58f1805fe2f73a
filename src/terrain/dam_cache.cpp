/*
 * Keeps a fixed pool of equally sized block records and hands them out from a stack of free ids.
 * Records in use hang in a doubly linked list between two sentinels, the most recently touched
 * first. A marker in the same list separates the blocks touched since the last BeginNewRefinement
 * from older ones, which may be discarded. InitBlockCache must succeed before records are taken,
 * and tiles refer to records by id, so their slots must be cleared when a record is given back.
 */
#include "terrain/dam_cache.h"

#include <string.h>

#include "runtime/h_memory.h"
#include "terrain/dam_tile.h"

DamBlockCache gBlockCache;
// Its null links make DamCache_Touch and DamCache_GiveBack ignore it.
DamBlockRecord gNullBlock = {-1, nullptr, nullptr, nullptr, nullptr, -1, 0, DAM_BLOCK_UNUSABLE};
U8* gLoadBuffer;
S32 gLoadBufferSize;
S32 gOwnsLoadBuffer;

// A request above the pools' largest is a fatal reset there: refuse it here instead.
static void* cachePoolBlock(U64 size) {
    if (size == 0 || size > H_MEMORY_MAX_REQUEST) return nullptr;
    return H_MEMORY_pvMallocNoWait((U32)size);
}

// Returns the bytes of block memory, or 0 on failure; 256 blocks of 1024 bytes give 262144. The
// product is limited to what the S32 result can hold.
S32 InitBlockCache(S32 n, S32 size, U8* memory) {
    DamBlockCache& c = gBlockCache;
    if (n <= 0 || n > DAM_MAX_BLOCK_RECORDS || size <= 0 || (U64)n * (U64)size > 0x7fffffffu) return 0;
    c.records = nullptr;
    c.freeIds = nullptr;
    if (memory) {
        c.blockMemory = memory;
        c.ownsMemory = 0;
    } else {
        c.blockMemory = (U8*)cachePoolBlock((U64)n * (U64)size);
        c.ownsMemory = 1;
        if (!c.blockMemory) return 0;
    }
    c.records = (DamBlockRecord*)cachePoolBlock((U64)n * sizeof(DamBlockRecord));
    c.freeIds = (S32*)cachePoolBlock((U64)n * sizeof(S32));
    if (!c.records || !c.freeIds) {
        if (c.records) H_MEMORY_vFree(c.records);
        if (c.freeIds) H_MEMORY_vFree(c.freeIds);
        // Memory passed in by the caller is not freed here.
        if (c.ownsMemory) H_MEMORY_vFree(c.blockMemory);
        c.records = nullptr;
        c.freeIds = nullptr;
        c.blockMemory = nullptr;
        return 0;
    }
    memset(c.records, 0, (size_t)n * sizeof(DamBlockRecord));
    for (S32 i = 0; i < n; i++) {
        c.freeIds[i] = i;
        c.records[i].id = i;
        c.records[i].block = -1;
        c.records[i].state = DAM_BLOCK_FREE;
        c.records[i].data = c.blockMemory + (size_t)i * (size_t)size;
    }
    c.recordCount = n;
    c.blockSize = size;
    c.recordsInUse = 0;
    c.listCount = 0;
    memset(&c.head, 0, sizeof c.head);
    memset(&c.tail, 0, sizeof c.tail);
    memset(&c.marker, 0, sizeof c.marker);
    // With both sentinels linked, linking and unlinking need no case for an empty list. The
    // marker's zeroed links mean that it is not in the list yet.
    c.head.next = &c.tail;
    c.tail.prev = &c.head;
    return n * size;
}

void ReleaseBlockCache() {
    DamBlockCache& c = gBlockCache;
    if (c.ownsMemory && c.blockMemory) H_MEMORY_vFree(c.blockMemory);
    if (c.records) H_MEMORY_vFree(c.records);
    if (c.freeIds) H_MEMORY_vFree(c.freeIds);
    c.blockMemory = nullptr;
    c.records = nullptr;
    c.freeIds = nullptr;
    // No slot may be handed out from the freed arrays.
    c.recordCount = 0;
    c.recordsInUse = 0;
}

S32 InitLoadBuffer(S32 size, U8* buffer) {
    if (buffer) {
        gLoadBuffer = buffer;
        gLoadBufferSize = size;
        gOwnsLoadBuffer = 0;
        return 1;
    }
    gOwnsLoadBuffer = 1;
    gLoadBuffer = size > 0 ? (U8*)cachePoolBlock((U64)size) : nullptr;
    gLoadBufferSize = gLoadBuffer ? size : 0;
    return gLoadBuffer ? 1 : 0;
}

void ReleaseLoadBuffer() {
    if (gOwnsLoadBuffer && gLoadBuffer) H_MEMORY_vFree(gLoadBuffer);
    gLoadBuffer = nullptr;
    gLoadBufferSize = 0;
    gOwnsLoadBuffer = 0;
}

static void cacheUnlink(DamBlockRecord* r) {
    r->prev->next = r->next;
    r->next->prev = r->prev;
    // Null links are the sign of not being in the list that the other functions test for.
    r->prev = r->next = nullptr;
}

static void cacheLinkFront(DamBlockRecord* r) {
    DamBlockCache& c = gBlockCache;
    r->prev = &c.head;
    r->next = c.head.next;
    c.head.next->prev = r;
    c.head.next = r;
}

void BeginNewRefinement() {
    DamBlockCache& c = gBlockCache;
    if (c.head.next == &c.marker) return;
    if (c.marker.prev && c.marker.next) {
        cacheUnlink(&c.marker);
    } else {
        // The marker counts as a list entry from its first linking on; moving it later leaves the
        // count alone.
        c.listCount++;
    }
    cacheLinkFront(&c.marker);
}

S32 GetLoadedBlocks() { return gBlockCache.listCount; }

S32 DiscardUnusedBlocks(U32 n) {
    S32 before = gBlockCache.listCount;
    // Limited before the cast, since a count such as 0xFFFFFFFF would turn into -1 and discard
    // nothing.
    DamTile_ReleaseUnusedBlocks((S32)(n > 0x7fffffffu ? 0x7fffffffu : n));
    return before - gBlockCache.listCount;
}

DamBlockRecord* DamCache_TakeRecord(DamTile* tile, S32 block) {
    DamBlockCache& c = gBlockCache;
    if (c.recordsInUse >= c.recordCount) return nullptr;
    // Entries of freeIds from recordsInUse on are the free ones, so the count doubles as the stack
    // position.
    DamBlockRecord* r = &c.records[c.freeIds[c.recordsInUse]];
    c.recordsInUse++;
    r->state = DAM_BLOCK_FREE;
    cacheLinkFront(r);
    c.listCount++;
    r->tile = tile;
    r->block = block;
    return r;
}

void DamCache_Touch(DamBlockRecord* r) {
    if (!r->prev || !r->next || gBlockCache.head.next == r) return;
    cacheUnlink(r);
    cacheLinkFront(r);
}

void DamCache_GiveBack(DamBlockRecord* r) {
    DamBlockCache& c = gBlockCache;
    // A record already given back has null links, so a second call cannot push its id twice.
    if (c.recordsInUse <= 0 || !r->prev || !r->next) return;
    cacheUnlink(r);
    c.listCount--;
    // With 3 in use, giving back id 0 stores it in freeIds[2], and the next take gets record 0
    // again.
    c.freeIds[--c.recordsInUse] = r->id;
    r->tile = nullptr;
    r->block = -1;
    r->length = 0;
    r->state = DAM_BLOCK_FREE;
}
