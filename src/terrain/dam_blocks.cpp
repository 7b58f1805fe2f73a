// Residency of a tile's blocks in the shared block cache, and of its stages.

#include <fcntl.h>
#include <unistd.h>

#include "runtime/fs.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_tile.h"

// DamTile_LoadBlock starts every load through this pointer, so a replacement can defer the read;
// DoLoadStage points it back at DoLoadBlock while it runs.
DamLoadBlockCallback DamTile_sLoadBlockCallback = DoLoadBlock;

// Where a compressed block lands before it is inflated.
static U8 sBlockTmp[DAM_MAX_COMPRESSED_BLOCK];

// Hands back the callback it replaces, so that a caller can restore it afterwards.
DamLoadBlockCallback SetLoadBlockCallback(DamLoadBlockCallback f) {
    DamLoadBlockCallback previous = DamTile_sLoadBlockCallback;
    DamTile_sLoadBlockCallback = f;
    return previous;
}

// The record of block b, taken from the free stack when it has none; none when the cache is full.
static DamBlockRecord* findOrTake(DamTile* tile, S32 b) {
    if (tile->blockSlot[b] != -1) {
        DamBlockRecord* r = &gBlockCache.records[tile->blockSlot[b]];
        DamCache_Touch(r);
        return r;
    }
    DamBlockRecord* r = DamCache_TakeRecord(tile, b);
    // The shared null record is in state DAM_BLOCK_UNUSABLE, so callers can test the state without
    // a null check. The tile's slot stays -1, and a later call tries again.
    if (!r) return &gNullBlock;
    tile->blockSlot[b] = (S16)r->id;
    return r;
}

// Unlike findOrTake this neither takes a record nor moves one in the list, so a lookup does not
// keep a block from being discarded.
DamBlockRecord* DamTile_LoadedRecord(const DamTile* tile, S32 block) {
    if (block < 0 || block >= tile->blockCount || tile->blockSlot[block] == -1) return nullptr;
    DamBlockRecord* r = &gBlockCache.records[tile->blockSlot[block]];
    return r->state == DAM_BLOCK_LOADED ? r : nullptr;
}

// A return of 0 does not mean that the data is there: a block still in DAM_BLOCK_LOADING gives 0
// too. DamTile_LoadedRecord tells the two apart.
S32 DamTile_LoadBlock(DamTile* tile, S32 b) {
    if (b < 0 || b >= tile->blockCount) return DAM_ERR_RANGE;
    DamBlockRecord* r = findOrTake(tile, b);
    switch (r->state) {
        case DAM_BLOCK_FREE:
            // Set before the callback runs, so that another request for the block while it is
            // pending does not start a second load.
            r->state = DAM_BLOCK_LOADING;
            return DamTile_sLoadBlockCallback(tile->tileIndex, b);
        case DAM_BLOCK_UNUSABLE:
            return DAM_ERR_CACHE_FULL;
        default:
            return 0;
    }
}

namespace {
// The descriptor the tile kept since its load when it has one, else the file opened for the load.
struct BlockFile {
    int fd = -1;
    bool own = false;
    U32 dataOffset = 0;
    BlockFile(DamTile* tile, const char* path, U32 offset) {
        // A kept descriptor leaves own false, so the destructor does not close what still belongs
        // to the tile.
        fd = DamTile_KeptFile(tile, &dataOffset);
        if (fd >= 0) return;
        fd = FS_nOpenCardFile(path, FS_CARD_FILE_BYTES);
        dataOffset = offset;
        own = true;
    }
    ~BlockFile() {
        if (own && fd >= 0) close(fd);
    }
    bool read(U64 offset, U8* dst, size_t n) { return DamTile_ReadAt(fd, offset, dst, n); }
};
}  // namespace

// Reads the block before it returns. The tile, the index and the file are checked before
// findOrTake, so a failure there uses up no cache record.
S32 DoLoadBlock(S32 tileIndex, S32 b) {
    DamTile* tile = DatasetMgr_LoadedTile(&gDatasetMgr, tileIndex);
    if (!tile) return DAM_ERR_NOT_LOADED;
    if (b < 0 || b >= tile->blockCount) return DAM_ERR_RANGE;
    char path[DAM_PATH_SIZE];
    U32 dataOffset;
    if (!DatasetMgr_GetTileFileInfo(&gDatasetMgr, tileIndex, path, &dataOffset)) return DAM_ERR_BLOCK_FILE;
    BlockFile file(tile, path, dataOffset);
    if (file.fd < 0) return DAM_ERR_BLOCK_FILE;
    // With a kept descriptor the offset that DamTile_KeptFile filled in applies, not the one
    // looked up with the path.
    dataOffset = file.dataOffset;
    DamBlockRecord* r = findOrTake(tile, b);
    if (r->state == DAM_BLOCK_UNUSABLE) return DAM_ERR_CACHE_FULL;
    r->state = DAM_BLOCK_LOADING;
    // Nothing is written past a cache record or past sBlockTmp.
    U32 capacity = (U32)gBlockCache.blockSize;
    U32 length;
    if (tile->blockFlags & DAM_BLOCKS_FIXED) {
        length = tile->blockSize;
        // Blocks of equal size need no table: with dataOffset 1000, blockDataOffset 200 and
        // blockSize 512, block 3 starts at 1000 + 200 + 1536 = 2736. The sum is made in 64 bits so
        // that it cannot wrap at 4 GB.
        U64 pos = (U64)dataOffset + (U64)(U32)tile->blockDataOffset + (U64)b * tile->blockSize;
        if (length > capacity || !file.read(pos, r->data, length)) return DAM_ERR_SHORT;
    } else {
        // The entry after a block's own is its end, so the table needs blockCount + 1 entries.
        // Offsets 100 and 350 give 250 bytes, starting 100 past dataOffset; blockDataOffset plays
        // no part here.
        U32 start = tile->blockOffsets[b], end = tile->blockOffsets[b + 1];
        if (end < start) return DAM_ERR_SHORT;
        length = end - start;
        U64 pos = (U64)dataOffset + start;
        if (tile->blockFlags & DAM_BLOCKS_ZLIB) {
            // Two limits apply: the compressed bytes must fit sBlockTmp, and the inflated block
            // must fit a cache record.
            if (length > sizeof sBlockTmp || tile->blockSize > capacity || !file.read(pos, sBlockTmp, length))
                return DAM_ERR_SHORT;
            U32 produced = tile->blockSize;
            S32 rc = Zipper_DecodeData(sBlockTmp, length, r->data, &produced);
            if (rc != 0) return rc;
            length = produced;
        } else if (length > capacity || !file.read(pos, r->data, length)) {
            return DAM_ERR_SHORT;
        }
    }
    r->length = (S32)length;
    // Goes up only together with the change to DAM_BLOCK_LOADED, which is the state
    // DamTile_DiscardBlock checks before it counts down.
    tile->loadedBlockCount++;
    r->state = DAM_BLOCK_LOADED;
    return 0;
}

// Stops at the first error; blocks loaded before it stay in the cache.
static S32 loadRange(DamTile* tile, S32 first, S32 count) {
    for (S32 b = first; b < first + count; b++) {
        if (tile->blockSlot[b] != -1) continue;
        S32 rc = DamTile_LoadBlock(tile, b);
        if (rc != 0) return rc;
    }
    return 0;
}

S32 DoLoadStage(S32 tileIndex, S32 s) {
    DamTile* tile = DatasetMgr_LoadedTile(&gDatasetMgr, tileIndex);
    if (!tile) return DAM_ERR_NOT_LOADED;
    if (s < 0 || s >= tile->stageCount) return DAM_ERR_RANGE;
    // The stage's state is decided from the return codes as soon as the ranges are done, so its
    // blocks must be read at once, not through a callback that defers them. No return may come
    // between this and the restoring call below.
    DamLoadBlockCallback previous = SetLoadBlockCallback(DoLoadBlock);
    tile->stageState[s] = DAM_STAGE_LOADING;
    const DamStageInfo& st = tile->stages[s];
    S32 rc = loadRange(tile, st.firstBlock0, st.stageBlockCount0);
    if (rc == 0) rc = loadRange(tile, st.firstBlock1, st.stageBlockCount1);
    tile->stageState[s] = rc == 0 ? DAM_STAGE_LOADED : DAM_STAGE_NOT_LOADED;
    SetLoadBlockCallback(previous);
    return rc;
}

// Works from the last stage down to s and stops at one that is still loading. With s = 2, stage 4
// loaded and stage 3 loading, only stage 4 is released and the result is 1.
S32 DamTile_ReleaseStage(DamTile* tile, S32 s) {
    if (s < 0 || s >= tile->stageCount || tile->stageState[s] != DAM_STAGE_LOADED) return 0;
    S32 released = 0;
    for (S32 i = tile->stageCount - 1; i >= s; i--) {
        if (tile->stageState[i] == DAM_STAGE_LOADING) break;
        if (tile->stageState[i] != DAM_STAGE_LOADED) continue;
        DamTree_ReleaseStage(tile->tree[0], i);
        DamTree_ReleaseStage(tile->tree[1], i);
        released = 1;
    }
    return released;
}

void DamTile_DiscardBlock(DamBlockRecord* r) {
    DamTile* tile = r->tile;
    if (tile && r->block >= 0 && r->block < DAM_MAX_BLOCKS) {
        // The slot and the count are settled before DamCache_GiveBack, which clears the tile,
        // block and state they depend on.
        tile->blockSlot[r->block] = -1;
        // The count follows the loaded records only, so that it never drifts after a failed load.
        if (r->state == DAM_BLOCK_LOADED) tile->loadedBlockCount--;
    }
    DamCache_GiveBack(r);
}

void DamTile_DiscardAllBlocks(DamTile* tile) {
    // Every slot: a record of a failed load is the tile's as well.
    for (S32 b = 0; b < DAM_MAX_BLOCKS; b++) {
        if (tile->blockSlot[b] != -1) DamTile_DiscardBlock(&gBlockCache.records[tile->blockSlot[b]]);
    }
}

// Discards from the tail, the least recently touched end, up to the marker, and returns how much
// of count is left over. With the order A, marker, B, C and a count of 5, C and then B go and 3 is
// returned.
S32 DamTile_ReleaseUnusedBlocks(S32 count) {
    DamBlockCache& c = gBlockCache;
    // Until BeginNewRefinement has linked the marker, nothing counts as unused.
    if (!c.marker.prev || !c.marker.next) return count;
    while (count > 0 && c.tail.prev != &c.marker && c.tail.prev != &c.head) {
        DamTile_DiscardBlock(c.tail.prev);
        count--;
    }
    return count;
}

// Gives the record only when its data is loaded. With touch 0, a block already loaded keeps its
// place in the list.
DamBlockRecord* DamTile_BringBlock(DamTile* tile, S32 b, S32 throughCallback, S32 touch) {
    if (b < 0 || b >= tile->blockCount) return nullptr;
    DamBlockRecord* r;
    if (tile->blockSlot[b] != -1) {
        r = &gBlockCache.records[tile->blockSlot[b]];
    } else {
        r = DamCache_TakeRecord(tile, b);
        if (!r) return nullptr;
        tile->blockSlot[b] = (S16)r->id;
    }
    if (r->state == DAM_BLOCK_FREE) {
        if (throughCallback)
            DamTile_LoadBlock(tile, b);
        else
            DoLoadBlock(tile->tileIndex, b);
    }
    // The state decides, not the load's return code: a callback that defers the read leaves the
    // block in DAM_BLOCK_LOADING, and the caller gets null for now.
    if (r->state != DAM_BLOCK_LOADED) return nullptr;
    if (touch) DamCache_Touch(r);
    return r;
}
