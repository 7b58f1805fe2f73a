#pragma once
// The calls of the 3D chart view into the dataset library and the image toolkit, gathered in one
// table so that tests and the fuzz target can hand the task a dataset library of their own. The
// default table is the real library (terrain/dam_lib.h, terrain/iit_toolkit.h).

#include "terrain/dam_types.h"
#include "terrain/iit_toolkit.h"

struct T_CHART_3D_DAM {
    S32 (*InitDamLib)(S32 loadBufferSize, U8* loadBuffer, S32 blockCount, S32 blockSize, U8* blockMemory);
    void (*ShutDownDamLib)();
    S32 (*OpenDataset)(const char* path);
    void (*CloseDataset)();
    S32 (*ReadDatasetExtents)(const char* path, DamRect* out);
    void (*GetDatasetOrigin)(double* x, double* y);
    // out: 260 bytes.
    void (*GetDataPath)(char* out);
    void (*SetDataPath)(const char* path);
    S32 (*GetTilesInRect)(const DamRect* rect, S32 level, S32* out, S32 max);
    S32 (*GetTileExtents)(S32 tile, DamRect* out);
    S32 (*LoadTile)(S32 tile);
    S32 (*ReleaseTile)(S32 tile);
    void (*BeginNewRefinement)();
    S32 (*GetTextureInfo)(S32 tile, S32 kind, DamTextureInfo* info);
    S32 (*ReadTexture)(S32 tile, S32 kind, DamTexture* texture);
    S32 (*OpenTextureLinkFile)(const char* path);
    void (*CloseTextureLinkFile)();
    // name: 17 bytes.
    S32 (*GetTextureLink)(S32 tile, S32 resolution, char* name, S32* left, S32* top, S32* width, S32* height);
    void (*SetVerticalExageration)(float factor);
    void (*SetScreenError)(float error);
    void (*SetFieldOfViewParams)(float h, float v, S32 width);
    void (*SetCameraPos)(float x, float y, float z);
    void (*SetCameraViewDirection)(float x, float y, float z);
    iitError (*iitReadImage)(const char* path, ItlImage* image, const ItlRect* src, const ItlRect* dst);
};

// The real library.
extern const T_CHART_3D_DAM g_T_CHART_3D_RealDam;
// The table the task calls through; null restores the real library. Only while the task is idle
// (tests, fuzzing).
void T_CHART_3D_vUseDam(const T_CHART_3D_DAM* pDam);
