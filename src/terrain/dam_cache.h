#pragma once
// The block cache that all loaded tiles share (equal slots in a most-recently-used list, with a
// marker for the current refinement pass) and the load buffer of the texture readers.

#include "runtime/types.h"

struct DamTile;

struct DamBlockRecord {
    S32 id;
    DamBlockRecord* prev;  // toward head, more recently used
    DamBlockRecord* next;  // toward tail
    U8* data;
    DamTile* tile;  // owner, none when free
    S32 block;      // -1 when free
    S32 length;     // bytes of data loaded
    S32 state;      // DAM_BLOCK_*
};

enum { DAM_BLOCK_UNUSABLE = 0, DAM_BLOCK_FREE = 1, DAM_BLOCK_LOADING = 2, DAM_BLOCK_LOADED = 3 };

struct DamBlockCache {
    U8* blockMemory;
    S32 ownsMemory;
    DamBlockRecord* records;
    S32* freeIds;  // ids from position recordsInUse upward are free
    S32 recordCount;
    S32 recordsInUse;
    S32 blockSize;
    S32 listCount;  // records in the use list, the marker included once linked
    DamBlockRecord head;
    DamBlockRecord tail;
    DamBlockRecord marker;
};

constexpr S32 DAM_MAX_BLOCK_RECORDS = 32766;

extern DamBlockCache gBlockCache;
extern DamBlockRecord gNullBlock;
extern U8* gLoadBuffer;
extern S32 gLoadBufferSize;
extern S32 gOwnsLoadBuffer;

// recordCount × blockSize on success, 0 when the sizes are out of range or memory cannot be had
// (nothing then stays allocated). memory null: the cache takes the block memory from the pools.
S32 InitBlockCache(S32 recordCount, S32 blockSize, U8* memory);
void ReleaseBlockCache();
S32 InitLoadBuffer(S32 size, U8* buffer);
void ReleaseLoadBuffer();

void BeginNewRefinement();
S32 GetLoadedBlocks();
S32 DiscardUnusedBlocks(U32 n);

// The list discipline: a slot taken for a block (none: nullptr), a slot moved to the front, a slot
// given back to the free stack.
DamBlockRecord* DamCache_TakeRecord(DamTile* tile, S32 block);
void DamCache_Touch(DamBlockRecord* r);
void DamCache_GiveBack(DamBlockRecord* r);
