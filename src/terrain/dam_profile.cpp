/*
 * Samples heights along a polyline and handles contour requests over a rectangle, both against the
 * global dataset manager. A profile goes through stages: vertices are shifted to the dataset
 * origin, resampled by length when the counts differ, looked up tile by tile, then converted in
 * place to the caller's format. The manager-level calls load the tiles they need and release just
 * those they loaded, so tiles already in stay in. Work arrays come from the memory pools and are
 * given back before returning.
 */
#include "terrain/dam_profile.h"

#include <math.h>
#include <string.h>

#include "runtime/h_memory.h"
#include "terrain/dam_query.h"

namespace {

// A work array from the pools, none when it cannot be had (never the fatal path of a request above
// the pools' largest).
template <typename T>
T* profileWorkArray(S64 count) {
    // A count of 0 still asks for one element, so null can only mean failure.
    const U64 bytes = (U64)(count > 0 ? count : 1) * sizeof(T);
    // The size is compared in 64 bits; narrowing first could turn a huge request into a small one
    // that succeeds.
    return bytes <= H_MEMORY_MAX_REQUEST ? (T*)H_MEMORY_pvMallocNoWait((U32)bytes) : nullptr;
}

void profileGiveBack(void* p) {
    // Accepting null lets callers give back a whole set of arrays after only some were obtained.
    if (p) H_MEMORY_vFree(p);
}

U32 profileIsqrt(U64 v) {
    // The double root can be off by one for large v, so the loops settle it to the exact floor.
    U64 r = (U64)sqrt((double)v);
    while (r * r > v) r--;
    while ((r + 1) * (r + 1) <= v) r++;
    return (U32)r;
}

}  // namespace

// Spaces n samples evenly by length along the polyline. Returns 0, or -1 for empty input or no
// memory; in the latter case the two end samples are already written.
S32 InterpPolyLine(const float* xs, const float* ys, S32 count, float* xo, float* yo, S32 n) {
    if (count < 1 || n < 1) return -1;
    xo[0] = xs[0];
    yo[0] = ys[0];
    // With n == 1 this overwrites the first vertex: the single sample is the last one.
    xo[n - 1] = xs[count - 1];
    yo[n - 1] = ys[count - 1];
    if (n <= 2) return 0;
    float* L = profileWorkArray<float>(count);
    if (!L) return -1;
    L[0] = 0;
    for (S32 i = 1; i < count; i++) {
        const float dx = xs[i] - xs[i - 1], dy = ys[i] - ys[i - 1];
        L[i] = L[i - 1] + sqrtf(dx * dx + dy * dy);
    }
    const float total = L[count - 1];
    // Targets grow with j, so k only moves forward and one pass serves all samples. Its cap at
    // count - 2 keeps k + 1 a valid vertex even if rounding puts e past the total.
    S32 k = 0;
    for (S32 j = 1; j <= n - 2; j++) {
        const float e = total / (float)(n - 1) * (float)j;
        // A single vertex has no segment, and L[k + 1] would lie past the array.
        if (count == 1) {
            xo[j] = xs[0];
            yo[j] = ys[0];
            continue;
        }
        while (k < count - 2 && L[k + 1] < e) k++;
        // A segment of no length samples at its start.
        const float length = L[k + 1] - L[k];
        const float t = length > 0 ? (e - L[k]) / length : 0.0f;
        xo[j] = xs[k] + t * (xs[k + 1] - xs[k]);
        yo[j] = ys[k] + t * (ys[k + 1] - ys[k]);
    }
    profileGiveBack(L);
    return 0;
}

S32 InterpPolyLine_Fix(const S32* xs, const S32* ys, S32 count, S32* xo, S32* yo, S32 n) {
    if (count < 1 || n < 1) return -1;
    xo[0] = xs[0];
    yo[0] = ys[0];
    xo[n - 1] = xs[count - 1];
    yo[n - 1] = ys[count - 1];
    if (n <= 2) return 0;
    S64* L = profileWorkArray<S64>(count);
    if (!L) return -1;
    L[0] = 0;
    // Squares in 64 bits: in 32 they wrap beyond 46340 units a side.
    for (S32 i = 1; i < count; i++) {
        const S64 dx = (S64)xs[i] - xs[i - 1], dy = (S64)ys[i] - ys[i - 1];
        L[i] = L[i - 1] + profileIsqrt((U64)(dx * dx) + (U64)(dy * dy));
    }
    const S64 total = L[count - 1];
    S32 k = 0;
    for (S32 j = 1; j <= n - 2; j++) {
        // Multiplied before dividing to keep the fraction until the end. For (0,0), (3,4), (3,10)
        // L is 0, 5, 11; with n = 3 the middle target is 11 * 1 / 2 = 5, which gives (3,4).
        const S64 e = total * j / (n - 1);
        if (count == 1) {
            xo[j] = xs[0];
            yo[j] = ys[0];
            continue;
        }
        while (k < count - 2 && L[k + 1] < e) k++;
        const S64 length = L[k + 1] - L[k];
        if (length > 0) {
            xo[j] = (S32)(xs[k] + ((S64)xs[k + 1] - xs[k]) * (e - L[k]) / length);
            yo[j] = (S32)(ys[k] + ((S64)ys[k + 1] - ys[k]) * (e - L[k]) / length);
        } else {
            xo[j] = xs[k];
            yo[j] = ys[k];
        }
    }
    profileGiveBack(L);
    return 0;
}

// Returns 1 when every sample was handled, 0 when a tile failed to load or left a sample
// unanswered. A failed load ends the walk and leaves the remaining heights as the caller set them.
S32 DatasetMgr_GetZProfile(DatasetMgr* mgr, const float* xs, const float* ys, S32 n, S32* heights) {
    S32 own[DAM_PROFILE_OWN_TILES];
    S32 ownCount = 0;
    S32 answered = 1;
    S32 i = 0;
    while (i < n) {
        const double pos[2] = {xs[i], ys[i]};
        const S32 t = DatasetMgr_FindTileByPos(mgr, pos);
        if (t < 0) {
            // Outside all tiles the height is 0, and this does not count as a failure.
            heights[i++] = 0;
            continue;
        }
        if (!DatasetMgr_LoadedTile(mgr, t)) {
            if (!DatasetMgr_LoadTile(mgr, t)) {
                answered = 0;
                break;
            }
            if (ownCount == DAM_PROFILE_OWN_TILES) {
                // The list is full: the tile loaded longest ago goes first, as the walk has most
                // likely left it behind.
                DatasetMgr_ReleaseTile(mgr, own[0]);
                memmove(own, own + 1, sizeof own - sizeof own[0]);
                ownCount--;
            }
            own[ownCount++] = t;
        }
        const S32 before = i;
        // Advances i past the samples it answers, so one call can cover a run of them.
        DamTile_GetZProfile(DatasetMgr_LoadedTile(mgr, t), xs, ys, n, heights, &i);
        // A sample its tile does not answer keeps its height; the walk goes on past it.
        if (i <= before) {
            answered = 0;
            i = before + 1;
        }
    }
    for (S32 k = 0; k < ownCount; k++) DatasetMgr_ReleaseTile(mgr, own[k]);
    return answered;
}

S32 GetZProfile(const double* xs, const double* ys, S32 count, S32 n, S32 mode, void* heights, double* xsOut,
                double* ysOut) {
    // Only the two position outputs may be null.
    if (count < 1 || n < 1 || !xs || !ys || !heights) return 0;
    float* vx = profileWorkArray<float>(count);
    float* vy = profileWorkArray<float>(count);
    float* sx = profileWorkArray<float>(n);
    float* sy = profileWorkArray<float>(n);
    S32 result = 0;
    if (vx && vy && sx && sy) {
        const double ox = gDatasetMgr.header.originX, oy = gDatasetMgr.header.originY;
        for (S32 i = 0; i < count; i++) {
            // Subtracted in double first: large coordinates would lose their low digits if
            // narrowed to float before the shift.
            vx[i] = (float)(xs[i] - ox);
            vy[i] = (float)(ys[i] - oy);
        }
        bool sampled = true;
        // Equal counts mean the vertices themselves are the samples, with no respacing.
        if (count == n) {
            memcpy(sx, vx, (size_t)n * sizeof(float));
            memcpy(sy, vy, (size_t)n * sizeof(float));
        } else {
            sampled = InterpPolyLine(vx, vy, count, sx, sy, n) == 0;
        }
        if (sampled) {
            if (xsOut && ysOut)
                for (S32 j = 0; j < n; j++) {
                    xsOut[j] = sx[j] + ox;
                    ysOut[j] = sy[j] + oy;
                }
            S32* h = (S32*)heights;
            // Samples the walk does not reach are no heights.
            for (S32 j = 0; j < n; j++) h[j] = DAM_PROFILE_INVALID;
            result = DatasetMgr_GetZProfile(&gDatasetMgr, sx, sy, n, h);
            for (S32 j = 0; j < n; j++) {
                // Mode 0 stores floats in the same four-byte slots, mode 2 scales by 8192, and
                // other modes keep the raw values. Conversion also runs after a failed walk, so
                // partial results are usable.
                if (mode == 0) {
                    const float f = h[j] == DAM_PROFILE_INVALID ? -99999.0f : UNFIX(h[j]);
                    memcpy(&h[j], &f, sizeof f);
                } else if (mode == 2 && h[j] != DAM_PROFILE_INVALID) {
                    // 8 becomes 65536; from 262144 upwards the product passes the S32 range and is
                    // clamped.
                    const S64 v = (S64)h[j] * 8192;
                    h[j] = v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffffLL - 1 ? (S32)(-0x7fffffffLL - 1) : (S32)v;
                }
            }
        }
    }
    profileGiveBack(vx);
    profileGiveBack(vy);
    profileGiveBack(sx);
    profileGiveBack(sy);
    return result;
}

S32 DatasetMgr_GetContourLines(DatasetMgr* mgr, const DamContourRequest* request) {
    S32 tiles[16];
    const S32 n = DatasetMgr_GetTilesInRect(mgr, &request->rect, DAM_COORD_DATASET, tiles, 16);
    bool own[16] = {};
    S32 rc = 0;
    for (S32 i = 0; i < n; i++) {
        if (DatasetMgr_LoadedTile(mgr, tiles[i])) continue;
        if (!DatasetMgr_LoadTile(mgr, tiles[i])) {
            rc = DAM_ERR_HEADER;
            break;
        }
        // Set only after a successful load, so the release loop skips the failed tile and those
        // not reached.
        own[i] = true;
    }
    for (S32 i = 0; i < n; i++)
        if (own[i]) DatasetMgr_ReleaseTile(mgr, tiles[i]);
    return rc;
}

// Returns 1 on success, otherwise 0. A grid passed in must be of type 4 and match the size of
// grid; without one a temporary grid is used.
S32 GetContourLines(const DamRect* rect, const DamContourGrid* grid, const void* options, U8* buffer, U32 bufferSize,
                    DamContourGrid* existingGrid) {
    if (!rect || !grid) return 0;
    DamContourGrid work = {4, {0, 0, 0}, grid->width, grid->height, nullptr};
    DamContourGrid* target = existingGrid;
    if (existingGrid) {
        if (existingGrid->type != 4 || existingGrid->width != grid->width || existingGrid->height != grid->height)
            return 0;
    } else {
        if (grid->width < 0 || grid->height < 0) return 0;
        work.cells = profileWorkArray<U8>((S64)grid->width * grid->height * 4);
        if (!work.cells) return 0;
        target = &work;
    }
    U8* ownBuffer = nullptr;
    if (!buffer) {
        buffer = ownBuffer = profileWorkArray<U8>(DAM_CONTOUR_BUFFER);
        // The caller's size described no buffer, so it is replaced along with the pointer.
        bufferSize = DAM_CONTOUR_BUFFER;
    }
    S32 result = 0;
    if (buffer) {
        const double ox = gDatasetMgr.header.originX, oy = gDatasetMgr.header.originY;
        const DamContourRequest request = {{rect->x0 - ox, rect->y0 - oy, rect->x1 - ox, rect->y1 - oy},
                                           grid, target, buffer, bufferSize, options};
        result = DatasetMgr_GetContourLines(&gDatasetMgr, &request) == 0 ? 1 : 0;
    }
    // Both are null when the caller supplied the buffer or the grid, so the caller's memory is not
    // freed here.
    profileGiveBack(ownBuffer);
    profileGiveBack(work.cells);
    return result;
}
