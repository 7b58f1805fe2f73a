/*
 * Puts a flat, index-based interface over the global dataset manager, camera and caches.
 * InitDamLib must succeed before a dataset can be opened, and tiles must be loaded before their
 * textures, meshes or heights can be had. Most tile calls first check the index against the open
 * directory or look up the loaded tile, then forward to the manager or the tile. Points go from
 * world to dataset coordinates by subtracting the origin, and from there to W3D by the camera's
 * horizontal scale.
 */
#include "terrain/dam_lib.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "terrain/dam_cache.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_query.h"
#include "terrain/dam_texture.h"

S32 gDamLibInitialized;

namespace {

DatasetMgr& libMgr() { return gDatasetMgr; }

bool libInRange(S32 tile) { return tile >= 0 && tile < gDatasetMgr.tileCount; }

// Null covers both a bad index and a tile that is not loaded, so callers need no range check of
// their own.
DamTile* libLoaded(S32 tile) { return DatasetMgr_LoadedTile(&gDatasetMgr, tile); }

// Clamps to the S32 range instead of wrapping: 3000000000 becomes 2147483647.
S32 libSaturate(S64 v) {
    return v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffffLL - 1 ? (S32)(-0x7fffffffLL - 1) : (S32)v;
}

}  // namespace

// A second call while initialised returns 0 and leaves the running library alone. Any later
// failure tears everything down again, so a caller gets either the whole library or none of it.
S32 InitDamLib(S32 loadBufferSize, U8* loadBuffer, S32 blockCount, S32 blockSize, U8* blockMemory) {
    if (blockCount > DAM_MAX_BLOCK_RECORDS || gDamLibInitialized) return 0;
    InitCosSinTables();
    DatasetMgr_DatasetMgr(&gDatasetMgr);
    DamCamera_DamCamera(&gDamCamera);
    // Set before the cache and load buffer are tried, because ShutDownDamLib destroys the manager
    // and releases the cache only while this flag is set.
    gDamLibInitialized = 1;
    // The cache must report exactly the requested byte count. The product is taken in 64 bits,
    // since 4096 blocks of 1 MiB already exceed an S32.
    const S64 cache = InitBlockCache(blockCount, blockSize, blockMemory);
    // A load buffer that cannot be had leaves the library as uninitialised as any other failure.
    if (cache != 0 && cache == (S64)blockCount * blockSize && loadBufferSize > 0 &&
        InitLoadBuffer(loadBufferSize, loadBuffer))
        return 1;
    ShutDownDamLib();
    return 0;
}

// Also usable when the library is not initialised: the load buffer, the texture link file and the
// index buffer are released whatever the flag says. The manager is destroyed while the block cache
// still stands; keep that order.
void ShutDownDamLib() {
    ReleaseLoadBuffer();
    if (gDamLibInitialized) {
        DatasetMgr_Destructor(&gDatasetMgr);
        gDamLibInitialized = 0;
        ReleaseBlockCache();
    }
    CloseTextureLinkFile();
    if (DamTile_sNormIdxBuffer) H_MEMORY_vFree(DamTile_sNormIdxBuffer);
    // Pointer and size are reset together, so that a repeated shutdown frees nothing twice and the
    // size never describes a buffer that is gone.
    DamTile_sNormIdxBuffer = nullptr;
    DamTile_sNormIdxBufferSize = 0;
}

S32 OpenDataset(const char* path) { return gDamLibInitialized ? DatasetMgr_OpenDataset(&libMgr(), path) : 0; }

// Goes by the global file name, not by the manager's open field.
S32 DatasetIsOpen() { return gDatasetFileName[0] != 0 ? 1 : 0; }

void CloseDataset() { DatasetMgr_CloseDataset(&libMgr()); }

// A null path leaves the current one in place.
void SetDataPath(const char* path) {
    if (path) snprintf(libMgr().dataPath, sizeof libMgr().dataPath, "%s", path);
}

void GetDataPath(char* out) {
    const char* path = libMgr().dataPath;
    // The bounded length leaves room for the terminator, so out needs at most DAM_PATH_SIZE bytes.
    const size_t n = strnlen(path, DAM_PATH_SIZE - 1);
    memcpy(out, path, n);
    out[n] = 0;
}

// Reads the bounds from the file's header without going through OpenDataset. The four doubles
// start at byte 8, after the two reserved words, and out is written only on success.
S32 ReadDatasetExtents(const char* path, DamRect* out) {
    U8 raw[40];
    if (!path || !DatasetMgr_ReadDatasetBounds(&libMgr(), path, raw)) return 0;
    const DamRect r = {DamGetF64(raw + 8), DamGetF64(raw + 16), DamGetF64(raw + 24), DamGetF64(raw + 32)};
    // Extents that are no numbers are no extents.
    if (!isfinite(r.x0) || !isfinite(r.y0) || !isfinite(r.x1) || !isfinite(r.y1)) return 0;
    *out = r;
    return 1;
}

DamRect* GetDatasetExtents(DamRect* out) {
    const DamDatasetHeader& h = libMgr().header;
    *out = {h.west, h.south, h.east, h.north};
    return out;
}

void GetDatasetOrigin(double* x, double* y) {
    *x = libMgr().header.originX;
    *y = libMgr().header.originY;
}

void GetDatasetMinMaxZ(double* min, double* max) {
    *min = libMgr().header.minZ;
    *max = libMgr().header.maxZ;
}

double GetDatasetResolution() { return libMgr().header.resolution; }
S32 GetDatasetTileNum() { return libMgr().tileCount; }
S32 GetTileNum() { return libMgr().tileCount; }

// Types 1 and 2 select bits 8 and 1 of flagsA, while 4, 8 and 16 serve directly as masks on
// flagsB. With flagsA 0x0100, type 1 gives 1 and type 2 gives 0. Unknown types give 0.
S32 GetDatasetFormatInfo(S32 type) {
    const DamDatasetHeader& h = libMgr().header;
    switch (type) {
        case 1:
            return (h.flagsA >> 8) & 1;
        case 2:
            return (h.flagsA >> 1) & 1;
        case 4:
        case 8:
        case 16:
            return (h.flagsB & type) != 0 ? 1 : 0;
        default:
            return 0;
    }
}

void WorldToDataset(double* x, double* y) {
    *x -= libMgr().header.originX;
    *y -= libMgr().header.originY;
}

void DatasetToWorld(double* x, double* y) {
    *x += libMgr().header.originX;
    *y += libMgr().header.originY;
}

// The scale is in 256ths: at 128 a dataset coordinate of 100 becomes 50, and at 256 nothing
// changes.
void DatasetToW3D(double* x, double* y) {
    const S32 h = gDamCamera.horizontalScale;
    if (h == 256) return;
    *x *= h / 256.0;
    *y *= h / 256.0;
}

void W3DToDataset(double* x, double* y) {
    const S32 h = gDamCamera.horizontalScale;
    // A scale of 0 has no inverse, so the point is left unchanged rather than divided by zero.
    if (h == 256 || h == 0) return;
    *x *= 256.0 / h;
    *y *= 256.0 / h;
}

// The origin comes off before scaling; W3DToWorld undoes the two steps in the opposite order.
// Swapping them would scale the origin as well.
void WorldToW3D(double* x, double* y) {
    WorldToDataset(x, y);
    DatasetToW3D(x, y);
}

void W3DToWorld(double* x, double* y) {
    W3DToDataset(x, y);
    DatasetToWorld(x, y);
}

// The mode is only checked here and then passed on, unlike GetTileByPos, which converts the point
// itself. W3D coordinates are refused by both with -1.
S32 GetTilesInRect(const DamRect* rect, S32 mode, S32* out, S32 max) {
    if (mode != DAM_COORD_WORLD && mode != DAM_COORD_DATASET) return -1;
    return DatasetMgr_GetTilesInRect(&libMgr(), rect, mode, out, max);
}

S32 GetTileByPos(double x, double y, S32 mode) {
    if (mode == DAM_COORD_WORLD) {
        WorldToDataset(&x, &y);
    } else if (mode != DAM_COORD_DATASET) {
        return -1;
    }
    const double pos[2] = {x, y};
    return DatasetMgr_FindTileByPos(&libMgr(), pos);
}

namespace {

// No limit for a distance that is not above 0, or that has no eighths.
S32 libDistanceLimit(float d) { return d > 0 && DamFixable(d) ? FIX(d) : 0; }

}  // namespace

// A distance of 0 or below, or one that cannot be held in eighths, reaches the camera as 0,
// meaning no limit.
S32 GetTilesInViewFrustum(float maxDistance, S32* out, S32 max) {
    return DamCamera_GetTilesInViewFrustum(&gDamCamera, libDistanceLimit(maxDistance), out, max);
}

S32 TileIsInViewFrustum(S32 tile, float maxDistance) {
    if (!libInRange(tile)) return 0;
    return DamCamera_TileIsInViewFrustum(&gDamCamera, tile, libDistanceLimit(maxDistance));
}

S32 GetTileStatus(S32 tile) {
    if (!libInRange(tile)) return -1;
    return libLoaded(tile) ? 1 : 0;
}

S32 GetTileExtents(S32 tile, DamRect* out) {
    if (!libInRange(tile)) return 0;
    const DamTileEntry& e = libMgr().tiles[tile];
    *out = {e.x0, e.y0, e.x1, e.y1};
    return 1;
}

S32 GetTileExtents_Fix(S32 tile, DamRectFix* out) {
    if (!libInRange(tile)) return 0;
    // A loaded tile answers with its own rectangle; otherwise the directory entry is converted.
    if (const DamTile* t = libLoaded(tile)) {
        *out = t->rect;
        return 1;
    }
    // The directory was checked to have eighths of every coordinate when it was read.
    const DamTileEntry& e = libMgr().tiles[tile];
    *out = {(S32)e.x0 * 8, (S32)e.y0 * 8, (S32)e.x1 * 8, (S32)e.y1 * 8};
    return 1;
}

S32 GetTileMinMaxZ(S32 tile, double* min, double* max) {
    if (!libInRange(tile)) return 0;
    *min = libMgr().tiles[tile].zMin;
    *max = libMgr().tiles[tile].zMax;
    return 1;
}

// Needs the tile loaded, unlike GetTileMinMaxZ, which reads the directory.
S32 GetTileMinMaxZ_Fix(S32 tile, S32* min, S32* max) {
    const DamTile* t = libLoaded(tile);
    if (!t) return 0;
    *min = t->zMin;
    *max = t->zMax;
    return 1;
}

U16 GetTileGridSize(S32 tile) { return libInRange(tile) ? libMgr().tiles[tile].gridSize : 0; }
double GetTileGridStep(S32 tile) { return libInRange(tile) ? libMgr().tiles[tile].gridStep : 0; }
S32 GetTileDataSize(S32 tile) { return libInRange(tile) ? libMgr().tiles[tile].dataSize : 0; }

S32 GetTileName(S32 tile, char* out) {
    if (!libInRange(tile)) return 0;
    DamTileName(libMgr().tiles[tile], out);
    return 1;
}

// The path is built in a local buffer first, so out stays untouched on failure. The data offset is
// not passed on.
S32 GetTileFileName(S32 tile, char* out) {
    char path[DAM_PATH_SIZE];
    U32 offset;
    if (!libInRange(tile) || !DatasetMgr_GetTileFileInfo(&libMgr(), tile, path, &offset)) return 0;
    memcpy(out, path, strlen(path) + 1);
    return 1;
}

S32 GetTileStageNum(S32 tile) {
    const DamTile* t = libLoaded(tile);
    return t ? t->stageCount : -1;
}

S32 GetTileLoadedStages(S32 tile) { return libInRange(tile) ? DatasetMgr_GetTileLoadedStages(&libMgr(), tile) : -1; }

// Writes indices in ascending order up to max but returns the full count: with 5 tiles loaded and
// max 3, it writes 3 and returns 5. Callers must not read past max on the strength of the result.
S32 GetLoadedTiles(S32* out, U32 max) {
    U32 written = 0;
    for (S32 i = 0; i < libMgr().tileCount && written < max; i++)
        if (libMgr().loaded[i]) out[written++] = i;
    return libMgr().loadedTileCount;
}

S32 LoadTile(S32 tile) { return DatasetMgr_LoadTile(&libMgr(), tile); }
S32 ReleaseTile(S32 tile) { return libInRange(tile) ? DatasetMgr_ReleaseTile(&libMgr(), tile) : 0; }
S32 LoadTileStage(S32 tile, S32 stage) { return libInRange(tile) ? DatasetMgr_LoadTileStage(&libMgr(), tile, stage) : 0; }

void ReleaseTileStage(S32 tile, S32 stage) {
    if (libInRange(tile)) DatasetMgr_ReleaseTileStage(&libMgr(), tile, stage);
}

S32 GetTileLoadedBlocks(S32 tile) { return libInRange(tile) ? DatasetMgr_GetTileLoadedBlocks(&libMgr(), tile) : -1; }
S32 GetTileBlocks(S32 tile) { return libInRange(tile) ? DatasetMgr_GetTileBlocks(&libMgr(), tile) : -1; }

S32 DiscardAllTileBlocks(S32 tile) {
    if (!libInRange(tile)) return -1;
    DatasetMgr_DiscardAllTileBlocks(&libMgr(), tile);
    return 0;
}

S32 GetTextureInfo(S32 tile, S32 type, DamTextureInfo* info) {
    DamTile* t = libLoaded(tile);
    return t ? DamTile_GetTextureInfo(t, type, info) : 0;
}

S32 ReadTexture(S32 tile, S32 type, DamTexture* texture) {
    DamTile* t = libLoaded(tile);
    return t ? DamTile_ReadTexture(t, type, texture) : 0;
}

// 0 means either no loaded tile or a stored word of 0; GetTileStatus tells them apart.
U32 GetTileTexture(S32 tile) {
    const DamTile* t = libLoaded(tile);
    return t ? t->userTexture : 0;
}

S32 SetTileTexture(S32 tile, U32 word) {
    DamTile* t = libLoaded(tile);
    if (!t) return 0;
    t->userTexture = word;
    return 1;
}

S32 DatasetMgr_GetHMapMinMax(DatasetMgr* m, S32 tile, float* min, float* max) {
    DamTile* t = DatasetMgr_LoadedTile(m, tile);
    return t ? DamTile_GetHMapMinMax(t, min, max) : 0;
}

S32 GetHMapMinMax(S32 tile, float* min, float* max) { return DatasetMgr_GetHMapMinMax(&libMgr(), tile, min, max); }

// 0 is also the answer for a tile that is not loaded.
S32 TileHasInvalidPoints(S32 tile) {
    const DamTile* t = libLoaded(tile);
    return t && t->validityOffset != 0 ? 1 : 0;
}

S32 GetValidityMap(S32 tile, DamTexture* image) {
    DamTile* t = libLoaded(tile);
    return t ? DamTile_GetValidityMap(t, image) : 0;
}

S32 LoadHeightMap(const char* path) {
    // The fill comes before the open, so a missing file leaves the ramp all 255, and a short file
    // leaves 255 in the bytes it does not reach.
    memset(gHeightColorMap, 255, sizeof gHeightColorMap);
    FILE* f = path ? FS_pOpenCardFile(path, FS_CARD_RECORD_BYTES) : nullptr;
    if (!f) return 0;
    (void)fread(gHeightColorMap, 1, sizeof gHeightColorMap, f);
    fclose(f);
    return 1;
}

S32 SetHeightMap(S32 count, const float* levels, const U8* colours) {
    // Written as negated comparisons so that NaN fails too. The strict signs keep both divisors
    // below from being zero, and the limit of 256 keeps count + 1 positions within p.
    if (!levels || !colours || count < 1 || count > 256 || !(levels[0] < 0) || !(levels[count] > 0)) return 0;
    for (S32 i = 0; i <= count; i++)
        if (!isfinite(levels[i])) return 0;
    U8 p[257];
    const double below = fabs((double)levels[0]), above = fabs((double)levels[count]);
    for (S32 i = 0; i <= count; i++) {
        const double level = levels[i];
        // Negative levels spread over the lower half of the ramp, the others from 128 up. Levels
        // -100, 0 and 50 land on 0, 128 and 255.
        const double at = level < 0 ? ((double)(levels[i] - levels[0])) * 127 / below : 128 + level * 127 / above;
        // Levels out of order would place a band outside the ramp.
        const S32 r = at <= 0 ? 0 : at >= 255 ? 255 : ROUND(at);
        p[i] = (U8)r;
    }
    S32 d = 0;
    // Walks the ramp upward while d steps to the last band begun. With positions 0, 128 and 255,
    // steps 0 to 127 take colour 0 and 128 to 255 take colour 1. The map is stored from the top
    // down, so step 0 goes to the last entry.
    for (S32 i = 0; i < 256; i++) {
        while (i <= 254 && d < count && p[d + 1] <= i) d++;
        memcpy(gHeightColorMap + 3 * (255 - i), colours + 3 * d, 3);
    }
    return 1;
}

S32 SetHeightMapBits(const U8* ramp) {
    if (!ramp) return 0;
    memcpy(gHeightColorMap, ramp, sizeof gHeightColorMap);
    return 1;
}

S32 RefineTileMesh(S32 tile, IPoint3d* vertices, float* normals, float* waterDepths, float* texCoords,
                   S32 capacity) {
    DamTile* t = libLoaded(tile);
    return t ? DamTile_RefineTileMesh(t, vertices, normals, waterDepths, texCoords, capacity) : 0;
}

S32 RefineTileStrip(S32 tile, IPoint3d* vertices, float* normals, float* waterDepths, float* texCoords,
                    S32 capacity, const DamIndexOut* indexOut) {
    DamTile* t = libLoaded(tile);
    return t ? DamTile_RefineTileStrip(t, vertices, normals, waterDepths, texCoords, capacity, indexOut) : 0;
}

S32 RefineTileMesh_Fix(S32 tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords, S32 capacity) {
    DamTile* t = libLoaded(tile);
    return t ? DamTile_RefineTileMesh_Fix(t, vertices, waterDepths, texCoords, capacity) : 0;
}

S32 RefineTileStrip_Fix(S32 tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords, S32 capacity,
                        const DamIndexOut* indexOut) {
    DamTile* t = libLoaded(tile);
    return t ? DamTile_RefineTileStrip_Fix(t, vertices, waterDepths, texCoords, capacity, indexOut) : 0;
}

// Accepts W3D points as well as world and dataset ones. The outputs get their defaults before any
// check, so each early return leaves them defined, except tileOut, which is written only once a
// tile is found.
S32 GetZValue(double x, double y, S32 mode, S32* z, S32* water, S32* tileOut) {
    constexpr S32 kInvalid = 0x7FFFFFFF;
    // What a call that answers nothing leaves.
    if (z) *z = kInvalid;
    if (water) *water = 0;
    if (mode == DAM_COORD_WORLD) {
        WorldToDataset(&x, &y);
    } else if (mode == DAM_COORD_W3D) {
        W3DToDataset(&x, &y);
    } else if (mode != DAM_COORD_DATASET) {
        return -1;
    }
    const double pos[2] = {x, y};
    const S32 tile = DatasetMgr_FindTileByPos(&libMgr(), pos);
    if (tile < 0) return -1;
    // Reported even when the tile turns out not to be loaded, so the caller can tell which one to
    // load.
    if (tileOut) *tileOut = tile;
    DamTile* t = libLoaded(tile);
    // The coordinates are tested before FIX converts them to eighths.
    if (!t || !DamFixable(x) || !DamFixable(y)) return 0;
    S32 height = kInvalid, level = 0;
    if (!DamTile_GetMeshValue(t, FIX(x), FIX(y), 1, &height, &level, nullptr)) return 0;
    // The mesh answered but has no height here: the result is 1 while z keeps 0x7FFFFFFF, so
    // callers must test z too.
    if (height == kInvalid) return 1;
    // The exaggeration is in eighths, so 8 is neutral: height 80 stays 80, and 16 makes it 160.
    // The product is formed in 64 bits and clamped after the shift.
    const S64 e = gDamCamera.verticalExaggeration;
    if (z) *z = libSaturate(((S64)height * e) >> 3);
    if (water) *water = libSaturate(((S64)level * e) >> 3);
    return 1;
}
