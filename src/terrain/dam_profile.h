#pragma once
// Depth profiles along polylines across the tiles of the open dataset (tiles loaded on the way and
// released after), the two polyline resamplers, and the contour request, which loads and releases
// the tiles under a rectangle and draws nothing.

#include "runtime/types.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_types.h"

// A sample in a tile that has no height for it.
constexpr S32 DAM_PROFILE_INVALID = 0x1000000;
constexpr int DAM_PROFILE_OWN_TILES = 64;
constexpr U32 DAM_CONTOUR_BUFFER = 0x60000;

// heights: n S32 (modes 1 and 2) or F32 (mode 0). xsOut, ysOut: the samples in world
// coordinates, when both are given. 1 when every sample was answered; 0 when the arguments are
// refused, memory is short, or a tile did not load (the samples from there on are invalid).
S32 GetZProfile(const double* xs, const double* ys, S32 count, S32 n, S32 mode, void* heights, double* xsOut,
                double* ysOut);
// Samples in dataset coordinates; samples in no tile get 0. 1, or 0 when a tile did not load
// (the heights from there on are left as they were).
S32 DatasetMgr_GetZProfile(DatasetMgr* mgr, const float* xs, const float* ys, S32 n, S32* heights);
// n samples evenly along the polyline; 0, or -1 for arguments below 1 or memory that is short.
S32 InterpPolyLine(const float* xs, const float* ys, S32 count, float* xsOut, float* ysOut, S32 n);
S32 InterpPolyLine_Fix(const S32* xs, const S32* ys, S32 count, S32* xsOut, S32* ysOut, S32 n);

// The result grid of a contour request: a type byte and its size in cells.
struct DamContourGrid {
    U8 type;  // 4: four bytes a cell
    U8 reserved[3];
    S32 width;
    S32 height;
    U8* cells;
};
struct DamContourRequest {
    DamRect rect;  // dataset coordinates
    const DamContourGrid* grid;
    DamContourGrid* work;
    U8* buffer;
    U32 bufferSize;
    const void* options;  // the caller's own, passed on unread
};
S32 GetContourLines(const DamRect* rect, const DamContourGrid* grid, const void* options, U8* buffer,
                    U32 bufferSize, DamContourGrid* existingGrid);
// 0, or DAM_ERR_HEADER (-11) when a tile under the rectangle does not load.
S32 DatasetMgr_GetContourLines(DatasetMgr* mgr, const DamContourRequest* request);
