#pragma once
// A loaded tile of a 3D dataset: its header values, triangle trees, stage and block tables, radii
// and corner water levels; and the residency of its blocks in the shared block cache.

#include <stdio.h>

#include "runtime/types.h"
#include "terrain/dam_cache.h"
#include "terrain/dam_tree.h"
#include "terrain/dam_types.h"

struct DamStageInfo {
    S32 firstBlock0;
    S32 reserved0;
    S32 stageBlockCount0;
    S32 firstBlock1;
    S32 reserved1;
    S32 stageBlockCount1;
    S32 reserved2;
};

constexpr int DAM_TILE_HEADER_SIZE = 192;
constexpr int DAM_STAGE_RECORD_SIZE = 28;
constexpr int DAM_MAX_BLOCKS = 1024;
constexpr int DAM_MAX_LEVELS = 23;
constexpr int DAM_MAX_COMPRESSED_BLOCK = 16384;

enum : U8 { DAM_BLOCKS_FIXED = 1, DAM_BLOCKS_ZLIB = 2 };
enum { DAM_STAGE_NOT_LOADED = 1, DAM_STAGE_LOADING = 2, DAM_STAGE_LOADED = 3 };

// Results of the tile layer.
enum {
    DAM_ERR_OPEN = -2,
    DAM_ERR_NOT_LOADED = -6,
    DAM_ERR_HEADER = -11,
    DAM_ERR_RANGE = -14,
    DAM_ERR_CACHE_FULL = -19,
    DAM_ERR_BLOCK_FILE = -21,
    DAM_ERR_SHORT = -22,
};

struct DamTile {
    S32 tileIndex;
    U16 gridSize;
    U16 levelCount;
    S32 hasNormals;
    DamRectFix rect;
    S32 spacing;
    S32 zMin, zMax;
    S32 centreX, centreY, zMid;
    DamTree* tree[2];
    DamStageInfo* stages;
    S32* stageState;
    U16 stageCount;
    S32 loadedBlockCount;
    S32 blockDataOffset;
    U32* blockOffsets;
    U8 blockFlags;
    U16 blockSize;
    U16 blockCount;
    S16 blockSlot[DAM_MAX_BLOCKS];
    U8* validityMap;
    // The map was attached but could not be read: its cells answer invalid.
    U8 validityFailed;
    // The tile's file, kept open from its load to its release (descriptor + 1, so that a cleared
    // tile holds none), and where the tile's data starts in it: texture and block reads then cost
    // no open.
    S32 keptFile;
    U32 keptOffset;
    S32 radii[DAM_MAX_LEVELS + 1];
    U32 userTexture;
    // Header offsets 136 to 190, in header order.
    U32 rgbOffset, rgbSize;
    U16 rgbDim, rgbCodec;
    U32 validityOffset, validitySize;
    U32 hmapOffset, hmapSize;
    U16 hmapDim, hmapCodec;
    float hmapMin, hmapMax;
    U32 reserved176;
    U32 shadingOffset, shadingSize;
    U16 shadingDim, shadingCodec;
};

typedef S32 (*DamLoadBlockCallback)(S32 tileIndex, S32 block);
extern DamLoadBlockCallback DamTile_sLoadBlockCallback;
extern float DamTile_sNormTable[65536][3];
extern S32 DamTile_sNormalTableInited;

void DamTile_DamTile(DamTile* tile, S32 tileIndex);
// 0, or DAM_ERR_OPEN, DAM_ERR_HEADER (values the tile cannot hold), DAM_ERR_SHORT (a short read).
S32 DamTile_LoadDamData(DamTile* tile, const char* path, U32 fileOffset, S32 radiusLevelOffset,
                        const DamRectFix* rect);
void DamTile_Destructor(DamTile* tile);
// The descriptor of the tile's file kept since its load, with the offset of the tile's data; -1
// when none is kept or the file has been removed since (the descriptor is then closed), so that
// the caller opens the path as it stands.
int DamTile_KeptFile(DamTile* tile, U32* dataOffset);
// n bytes at offset of a descriptor, all or nothing.
bool DamTile_ReadAt(int fd, U64 offset, void* dst, size_t n);
void DamTile_SetRadii(DamTile* tile, S32 radiusLevelOffset);
// Applies every corner water level entry (type 1) of the auxiliary-data directory; 0, or
// DAM_ERR_SHORT when the directory or an entry's levels are cut short.
S32 DamTile_LoadAuxiliaryData(DamTile* tile, FILE* file, U32 fileOffset, U32 auxDataOffset);
// Applies the four corner water levels at a file position; corner B's level in eighths (0, and
// nothing applied, when they are cut short).
S32 DamTile_LoadCornerWaterLevel(DamTile* tile, FILE* file, U64 absoluteOffset);
// The 192 header bytes of a tile at a file position: 0, DAM_ERR_OPEN or DAM_ERR_SHORT.
S32 DamTile_ReadTileHeader(const char* path, U32 absoluteOffset, U8 header[DAM_TILE_HEADER_SIZE]);
void DamTile_ReleaseTreeData(DamTile* tile);
void DamTile_InitNormalsTable();

// Block and stage residency.
DamLoadBlockCallback SetLoadBlockCallback(DamLoadBlockCallback f);
S32 DamTile_LoadBlock(DamTile* tile, S32 block);
S32 DoLoadBlock(S32 tileIndex, S32 block);
S32 DoLoadStage(S32 tileIndex, S32 stage);
S32 DamTile_ReleaseStage(DamTile* tile, S32 stage);
void DamTile_InitStageInfo(DamTile* tile, S32 count);
void DamTile_ReleaseStageInfo(DamTile* tile);
void DamTile_DiscardAllBlocks(DamTile* tile);
void DamTile_DiscardBlock(DamBlockRecord* record);
S32 DamTile_ReleaseUnusedBlocks(S32 count);
// The loaded cache record of a block, or none.
DamBlockRecord* DamTile_LoadedRecord(const DamTile* tile, S32 block);
// The record of a block, taken from the cache and read when the block has none (through the load
// callback, or DoLoadBlock directly); none when the block is out of range or could not be brought
// in. touch: moved to the front of the use list.
DamBlockRecord* DamTile_BringBlock(DamTile* tile, S32 block, S32 throughCallback, S32 touch);
