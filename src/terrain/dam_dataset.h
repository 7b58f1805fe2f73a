#pragma once
// The dataset file (header, tile directory, tile file references, supertiles) and the dataset
// manager that keeps it and the table of loaded tiles. One dataset is open at a time.

#include <string.h>

#include "runtime/types.h"
#include "terrain/dam_tile.h"
#include "terrain/dam_types.h"

constexpr int DAM_PATH_SIZE = 260;
constexpr int DAM_MAX_TILES = 16384;
constexpr int DAM_MAX_SUPERTILES = 4096;
constexpr int DAM_HEADER_SIZE = 112;
constexpr int DAM_TILE_ENTRY_SIZE = 80;
constexpr int DAM_FILE_REF_SIZE = 8;
constexpr int DAM_SUPERTILE_SIZE = 64;

// The directory entry, the file reference and the supertile record lie in memory as they lie in
// the file, so that a table takes one read (on a little-endian host; others reorder the numbers).
struct DamTileEntry {
    char name[16];  // the stem of the tile's ".dam" file; unterminated when 16 characters long
    U8 reserved[8];
    double x0, y0, x1, y1;
    float zMin, zMax;
    double gridStep;
    U16 gridSize;
    U16 stageCount;
    S32 dataSize;
};
static_assert(sizeof(DamTileEntry) == 80, "directory entries are read whole");

struct DamTileFileRef {
    U16 reserved;
    U16 superTile;
    U32 offset;
};
static_assert(sizeof(DamTileFileRef) == 8, "file references are read whole");

struct DamSuperTile {
    U8 reserved[8];
    double x0, y0, x1, y1;
    char name[8];  // the stem of its ".tdm" file; unterminated when 8 characters long
    float zMin, zMax;
    U16 tileIndexOffset;
    U16 tileCount;
    S32 tileIndexBase;
};
static_assert(sizeof(DamSuperTile) == 64, "supertile records are read whole");

// A stored name as a terminated string.
inline void DamTileName(const DamTileEntry& e, char out[17]) {
    memcpy(out, e.name, 16);
    out[16] = 0;
}
inline void DamSuperTileName(const DamSuperTile& s, char out[9]) {
    memcpy(out, s.name, 8);
    out[8] = 0;
}

struct DamBoxFix {
    S32 x0, y0, x1, y1, z0, z1;
    U8 valid;  // filled since the last open: equal to the manager's box stamp
};

struct DamDatasetHeader {
    U8 raw[DAM_HEADER_SIZE];  // as read
    double west, south, east, north;
    char tag[8];
    double originX, originY;
    float minZ, maxZ;
    double resolution;
    S32 tileCount;
    U16 flagsA, flagsB;
    U16 superAcross, superDown;
    S32 directoryOffset, fileRefOffset, superTileOffset;
};

constexpr int DAM_BUCKETS = 64;
constexpr int DAM_BUCKET_ITEMS = 32768;

// Supertiles by buckets of a grid over the dataset's extents, for the point search.
// Built by the first point search after an open, so that opening reads only the tables.
struct DamSuperTileIndex {
    S32 built;
    S32 valid;  // built and usable; else the searches walk every supertile
    double x0, y0, sx, sy;  // dataset coordinates of the grid, buckets per unit
    U32 start[DAM_BUCKETS * DAM_BUCKETS + 1];
    U16 items[DAM_BUCKET_ITEMS];
};

struct DatasetMgr {
    S32 open;
    char dataPath[DAM_PATH_SIZE];
    S32 tileCount;
    DamTileEntry tiles[DAM_MAX_TILES];
    DamBoxFix tileBoxes[DAM_MAX_TILES];
    DamTile* loaded[DAM_MAX_TILES];
    S32 loadedTileCount;
    DamDatasetHeader header;
    damFixed originFixX, originFixY;
    DamTileFileRef fileRefs[DAM_MAX_TILES];
    DamSuperTile superTiles[DAM_MAX_SUPERTILES];
    DamBoxFix superTileBoxes[DAM_MAX_SUPERTILES];
    S32 superTileCount;
    DamSuperTileIndex superIndex;
    // Every open moves the stamp on instead of clearing the boxes; it comes back round to 1 after
    // 255 opens, when the boxes are cleared once.
    U8 boxStamp;
};

extern DatasetMgr gDatasetMgr;
extern char gDatasetFileName[DAM_PATH_SIZE];

void DatasetMgr_DatasetMgr(DatasetMgr* mgr);
S32 DatasetMgr_OpenDataset(DatasetMgr* mgr, const char* path);
void DatasetMgr_CloseDataset(DatasetMgr* mgr);
void DatasetMgr_Destructor(DatasetMgr* mgr);
void DatasetMgr_ReleaseAllTileInfo(DatasetMgr* mgr);
void DatasetMgr_InitDatasetInfo(DatasetMgr* mgr);
// out: the header's first 40 bytes (two reserved words, west, south, east, north).
S32 DatasetMgr_ReadDatasetBounds(DatasetMgr* mgr, const char* path, U8 out[40]);
S32 DatasetMgr_FindTileByPos(DatasetMgr* mgr, const double pos[2]);
S32 DatasetMgr_GetTilesInRect(DatasetMgr* mgr, const DamRect* rect, S32 mode, S32* out, S32 max);
S32 DatasetMgr_LoadTile(DatasetMgr* mgr, S32 tile);
S32 DatasetMgr_ReleaseTile(DatasetMgr* mgr, S32 tile);
// 1 with the tile's file path and the offset of its data; 0 when the path would not fit or the
// tile's names would lead out of the data folder.
S32 DatasetMgr_GetTileFileInfo(DatasetMgr* mgr, S32 tile, char pathOut[DAM_PATH_SIZE], U32* offsetOut);
S32 DatasetMgr_GetTileSuperTileId(DatasetMgr* mgr, S32 tile);
void DatasetMgr_InitTileInfoFix(DatasetMgr* mgr, S32 tile);
void DatasetMgr_InitSupertileInfoFix(DatasetMgr* mgr, S32 superTile);
// The fixed-point box of a tile or supertile, filled first when it is not (the index must be in
// range).
const DamBoxFix& DatasetMgr_TileBox(DatasetMgr* mgr, S32 tile);
const DamBoxFix& DatasetMgr_SuperTileBox(DatasetMgr* mgr, S32 superTile);
// The loaded tile object of an index, none when the index is out of range or not loaded.
DamTile* DatasetMgr_LoadedTile(DatasetMgr* mgr, S32 tile);

S32 DatasetMgr_GetTileLoadedStages(DatasetMgr* mgr, S32 tile);
S32 DatasetMgr_LoadTileStage(DatasetMgr* mgr, S32 tile, S32 stage);
void DatasetMgr_ReleaseTileStage(DatasetMgr* mgr, S32 tile, S32 stage);
S32 DatasetMgr_GetTileLoadedSize(DatasetMgr* mgr, S32 tile);
S32 DatasetMgr_GetTileLoadedBlocks(DatasetMgr* mgr, S32 tile);
S32 DatasetMgr_GetTileBlocks(DatasetMgr* mgr, S32 tile);
void DatasetMgr_DiscardAllTileBlocks(DatasetMgr* mgr, S32 tile);
