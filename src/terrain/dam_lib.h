#pragma once
// The 3D dataset library's public interface: flat functions over the library's globals (dataset
// manager, camera, block cache and load buffer, texture links, colour ramp) that check their
// arguments, convert the caller's floating-point units into the library's eighths and forward.
// Results: 1 / 0, -1 for a bad index or mode where noted. No locks: the one caller serialises.
//
// The camera setters are declared in dam_camera.h, the texture-link calls in dam_txl.h, the
// profile and contour calls in dam_profile.h.

#include "runtime/types.h"
#include "terrain/dam_camera.h"
#include "terrain/dam_mesh.h"
#include "terrain/dam_profile.h"
#include "terrain/dam_tile.h"
#include "terrain/dam_txl.h"
#include "terrain/dam_types.h"

extern S32 gDamLibInitialized;

S32 InitDamLib(S32 loadBufferSize, U8* loadBuffer, S32 blockCount, S32 blockSize, U8* blockMemory);
void ShutDownDamLib();

S32 OpenDataset(const char* path);
S32 DatasetIsOpen();
void CloseDataset();
// Paths are copied within the 260 bytes of the data path; a longer one is cut.
void SetDataPath(const char* path);
void GetDataPath(char* out);
S32 ReadDatasetExtents(const char* path, DamRect* out);
DamRect* GetDatasetExtents(DamRect* out);
void GetDatasetOrigin(double* x, double* y);
void GetDatasetMinMaxZ(double* min, double* max);
double GetDatasetResolution();
S32 GetDatasetTileNum();
S32 GetTileNum();
S32 GetDatasetFormatInfo(S32 type);

void WorldToDataset(double* x, double* y);
void DatasetToWorld(double* x, double* y);
void DatasetToW3D(double* x, double* y);
void W3DToDataset(double* x, double* y);
void WorldToW3D(double* x, double* y);
void W3DToWorld(double* x, double* y);

S32 GetTilesInRect(const DamRect* rect, S32 mode, S32* out, S32 max);
S32 GetTileByPos(double x, double y, S32 mode);
S32 GetTilesInViewFrustum(float maxDistance, S32* out, S32 max);
S32 TileIsInViewFrustum(S32 tile, float maxDistance);

S32 GetTileStatus(S32 tile);
S32 GetTileExtents(S32 tile, DamRect* out);
S32 GetTileExtents_Fix(S32 tile, DamRectFix* out);
S32 GetTileMinMaxZ(S32 tile, double* min, double* max);
S32 GetTileMinMaxZ_Fix(S32 tile, S32* min, S32* max);
U16 GetTileGridSize(S32 tile);
double GetTileGridStep(S32 tile);
S32 GetTileDataSize(S32 tile);
// out: 17 bytes.
S32 GetTileName(S32 tile, char* out);
// out: 260 bytes.
S32 GetTileFileName(S32 tile, char* out);
S32 GetTileStageNum(S32 tile);
S32 GetTileLoadedStages(S32 tile);
S32 GetLoadedTiles(S32* out, U32 max);

S32 LoadTile(S32 tile);
S32 ReleaseTile(S32 tile);
S32 LoadTileStage(S32 tile, S32 stage);
void ReleaseTileStage(S32 tile, S32 stage);
S32 GetTileLoadedBlocks(S32 tile);
S32 GetTileBlocks(S32 tile);
S32 DiscardAllTileBlocks(S32 tile);

S32 GetTextureInfo(S32 tile, S32 type, DamTextureInfo* info);
S32 ReadTexture(S32 tile, S32 type, DamTexture* texture);
U32 GetTileTexture(S32 tile);
S32 SetTileTexture(S32 tile, U32 word);
S32 GetHMapMinMax(S32 tile, float* min, float* max);
S32 TileHasInvalidPoints(S32 tile);
S32 GetValidityMap(S32 tile, DamTexture* image);
S32 LoadHeightMap(const char* path);
// count + 1 levels (below 0 … above 0) and count + 1 RGB colours.
S32 SetHeightMap(S32 count, const float* levels, const U8* colours);
S32 SetHeightMapBits(const U8* ramp);
S32 DatasetMgr_GetHMapMinMax(DatasetMgr* mgr, S32 tile, float* min, float* max);

// Meshes of a loaded tile: the tile functions' results, 0 for a bad index or a tile not loaded.
S32 RefineTileMesh(S32 tile, IPoint3d* vertices, float* normals, float* waterDepths, float* texCoords,
                   S32 capacity);
S32 RefineTileStrip(S32 tile, IPoint3d* vertices, float* normals, float* waterDepths, float* texCoords,
                    S32 capacity, const DamIndexOut* indexOut);
S32 RefineTileMesh_Fix(S32 tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords, S32 capacity);
S32 RefineTileStrip_Fix(S32 tile, IPoint3d* vertices, S32* waterDepths, S32* texCoords, S32 capacity,
                        const DamIndexOut* indexOut);
// Height and water level (exaggerated eighths) at a point: 1, 0 when the tile is not loaded or does
// not answer (z then 0x7FFFFFFF, water 0), -1 for a bad mode or a point in no tile.
S32 GetZValue(double x, double y, S32 mode, S32* z, S32* water, S32* tileOut);
