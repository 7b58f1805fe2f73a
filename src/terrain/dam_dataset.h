#pragma once
// The dataset file (header, tile directory, tile file references, supertiles) and the dataset
// manager that keeps it and the table of loaded tiles. One dataset is open at a time.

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

struct DamTileEntry {
    char name[17];  // the stem of the tile's ".dam" file, at most 16 characters
    double x0, y0, x1, y1;
    float zMin, zMax;
    double gridStep;
    U16 gridSize;
    U16 stageCount;
    S32 dataSize;
};

struct DamTileFileRef {
    U16 reserved;
    U16 superTile;
    U32 offset;
};

struct DamSuperTile {
    double x0, y0, x1, y1;
    char name[9];  // the stem of its ".tdm" file, at most 8 characters
    float zMin, zMax;
    U16 tileIndexOffset;
    U16 tileCount;
    S32 tileIndexBase;
};

struct DamBoxFix {
    S32 x0, y0, x1, y1, z0, z1;
    U8 valid;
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
struct DamSuperTileIndex {
    S32 valid;
    double x0, y0, w, h;  // dataset coordinates of the grid and size of a bucket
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
// The loaded tile object of an index, none when the index is out of range or not loaded.
DamTile* DatasetMgr_LoadedTile(DatasetMgr* mgr, S32 tile);

S32 DatasetMgr_GetTileLoadedStages(DatasetMgr* mgr, S32 tile);
S32 DatasetMgr_LoadTileStage(DatasetMgr* mgr, S32 tile, S32 stage);
void DatasetMgr_ReleaseTileStage(DatasetMgr* mgr, S32 tile, S32 stage);
S32 DatasetMgr_GetTileLoadedSize(DatasetMgr* mgr, S32 tile);
S32 DatasetMgr_GetTileLoadedBlocks(DatasetMgr* mgr, S32 tile);
S32 DatasetMgr_GetTileBlocks(DatasetMgr* mgr, S32 tile);
void DatasetMgr_DiscardAllTileBlocks(DatasetMgr* mgr, S32 tile);
