// Point queries, frustum tests and meshes on a 3D dataset's tile: the input is 64 bytes of camera,
// points and capacities, then the tile's data (the only tile of a fixed index). The tile is loaded
// into a small block cache, asked for heights, faces and a profile across it and at the input's
// points, tested against the input's camera, and refined into meshes by the four mesh calls; every
// output buffer is exactly the size given.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/dam_writer.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/l_log.h"
#include "terrain/dam_camera.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_mesh.h"
#include "terrain/dam_query.h"

namespace {

constexpr size_t kControl = 64;

struct Setting {
    tessix_test::TempDir dir;
    std::string index, tile;
    std::vector<U8> memory = std::vector<U8>(24 * 4096);
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        tessix_test::dam::Options o;
        o.tilesX = o.tilesY = 1;
        tessix_test::dam::Dataset d = tessix_test::dam::build(o);
        index = dir.file("fuzz.DDS");
        if (!tessix_test::dam::write(d, index)) abort();
        tile = dir.file(d.names[0]);
        // Few records: queries also meet a full cache.
        if (InitBlockCache(24, 4096, memory.data()) == 0) abort();
        DatasetMgr_DatasetMgr(&gDatasetMgr);
        if (!DatasetMgr_OpenDataset(&gDatasetMgr, index.c_str())) abort();
        InitCosSinTables();
        DamTile_InitNormalsTable();
    }
};

struct Control {
    const U8* p;
    size_t at = 0;
    S32 s32() {
        U32 v = (U32)p[at] | (U32)p[at + 1] << 8 | (U32)p[at + 2] << 16 | (U32)p[at + 3] << 24;
        at += 4;
        return (S32)v;
    }
    S32 s8() { return (S8)p[at++]; }
    U32 u8() { return p[at++]; }
    U32 u16() {
        U32 v = (U32)p[at] | (U32)p[at + 1] << 8;
        at += 2;
        return v;
    }
};

// A buffer of exactly n elements (none for n ≤ 0, still a pointer of its own).
template <typename T>
struct Exact {
    std::unique_ptr<T[]> p;
    explicit Exact(S32 n) : p(new T[n > 0 ? (size_t)n : 0]) {}
    T* get(bool on) { return on ? p.get() : nullptr; }
};

// The four mesh calls with buffers of exactly the capacities given; what they return must fit them.
void meshes(DamTile* t, S32 capacity, S32 indexCapacity, U32 outputs) {
    for (int call = 0; call < 4; call++) {
        const bool strip = call & 1, fix = call & 2;
        Exact<IPoint3d> v(capacity);
        Exact<float> normals(3 * capacity), uv(2 * capacity), depths(capacity);
        Exact<S32> water(capacity), uvFix(2 * capacity), indices(indexCapacity);
        S32 indexCount = -1;
        const DamIndexOut out = {indices.get(true), indexCapacity, &indexCount};
        BeginNewRefinement();
        S32 n;
        if (fix)
            n = strip ? DamTile_RefineTileStrip_Fix(t, v.get(true), water.get(outputs & 1),
                                                    uvFix.get(outputs & 2), capacity, &out)
                      : DamTile_RefineTileMesh_Fix(t, v.get(true), water.get(outputs & 1),
                                                   uvFix.get(outputs & 2), capacity);
        else
            n = strip ? DamTile_RefineTileStrip(t, v.get(true), normals.get(outputs & 4),
                                                depths.get(outputs & 1), uv.get(outputs & 2), capacity, &out)
                      : DamTile_RefineTileMesh(t, v.get(true), normals.get(outputs & 4),
                                               depths.get(outputs & 1), uv.get(outputs & 2), capacity);
        if (n < 0 || n > (capacity > 3 ? capacity - 1 : 0)) abort();
        if (!strip) continue;
        if (indexCount < 0 || indexCount > (indexCapacity > 3 ? indexCapacity - 1 : 0) || indexCount % 3)
            abort();
        for (S32 i = 0; i < indexCount; i++)
            if (indices.p[(size_t)i] < 0 || indices.p[(size_t)i] >= n) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* s = new Setting;
    U8 control[kControl] = {};
    memcpy(control, data, size < kControl ? size : kControl);
    const U8* tileBytes = size > kControl ? data + kControl : data;
    if (!tessix_test::writeBytes(s->tile, std::vector<U8>(tileBytes, data + size))) abort();
    if (!DatasetMgr_LoadTile(&gDatasetMgr, 0)) return 0;
    DamTile* t = gDatasetMgr.loaded[0];
    Control c{control};

    // The camera, and the tiles it sees into a list of exactly the capacity given.
    DamCamera_DamCamera(&gDamCamera);
    SetCameraPos_Fix(c.s32(), c.s32(), c.s32());
    const float dx = (float)c.s8(), dy = (float)c.s8(), dz = (float)c.s8();
    SetCameraViewDirection(dx, dy, dz);
    SetFieldOfViewParams((float)c.u8(), (float)c.u8(), (S32)c.u8() * 8);
    SetVerticalExageration((float)c.u8() / 8);
    const S32 maxDistance = c.s32();
    const S32 capacity = (S32)(c.u8() % 3);
    std::vector<S32> visible((size_t)capacity);
    DamCamera_GetTilesInViewFrustum(&gDamCamera, maxDistance, visible.data(), capacity);
    DamCamera_TileIsInViewFrustum(&gDamCamera, 0, maxDistance);
    const S32 centre[3] = {c.s32(), c.s32(), c.s32()};
    DamCamera_BoxIsInViewFrustum(&gDamCamera, centre, c.s32(), c.s32(), c.s32(), maxDistance);

    // Heights across the tile and at the input's point, in every mode.
    BeginNewRefinement();
    const S32 px = c.s32() % 100000, py = (S32)(c.u8() << 8 | c.u8());
    S32 side = (S32)t->gridSize * 8;
    for (S32 y = -8; y <= side + 8; y += side / 6 + 1)
        for (S32 x = -8; x <= side + 8; x += side / 6 + 1) {
            S32 h, w;
            float n[3];
            DamTile_GetMeshValue(t, x, y, 3, &h, &w, n);
        }
    for (S32 mode = 0; mode <= 4; mode++) {
        S32 h;
        DamTile_GetMeshValue(t, px, py, mode, &h, nullptr, nullptr);
    }
    std::vector<float> face(16);
    DamTile_GetFace2D(t, px, py, face.data());

    // A profile of exactly the count given, from a point outside to one across the tile.
    const S32 count = (S32)(c.u8() % 12);
    std::vector<float> xs((size_t)count), ys((size_t)count);
    std::vector<S32> heights((size_t)count);
    const float span = (float)(t->rect.x1 - t->rect.x0) / 8;
    for (S32 i = 0; i < count; i++) {
        xs[(size_t)i] = UNFIX(t->rect.x0) + span * (float)(i - 1) / 8;
        ys[(size_t)i] = UNFIX(t->rect.y0) + span * (float)((i * 5) % 9) / 8;
    }
    const S32 start = (S32)(c.u8() % 4);
    S32 index = start;
    DamTile_GetZProfile(t, xs.data(), ys.data(), count, heights.data(), &index);
    if (index < start || index > (start > count ? start : count)) abort();

    // Meshes for the camera, a screen error of either sign or none, and capacities from below 0 on.
    SetScreenError((float)c.s8() / 4);
    const S32 vertexCapacity = (S32)c.u16() - 16, indexCapacity = (S32)c.u16() - 16;
    const U32 outputs = c.u8();
    meshes(t, vertexCapacity, indexCapacity, outputs);
    auto within = [](S64 v) { return (S32)(v > 0x7fffffff ? 0x7fffffff : v); };
    const DamRectFix rect = {centre[0], centre[1], within((S64)centre[0] + (c.u8() << 6)),
                             within((S64)centre[1] + 4096)};
    IPoint3d none[1];
    if (DamTile_GetTileMesh_Fix(t, &rect, none, nullptr, nullptr, 1) != 0) abort();

    BeginNewRefinement();
    DiscardUnusedBlocks(1u << 20);
    if (!DatasetMgr_ReleaseTile(&gDatasetMgr, 0)) abort();
    if (gBlockCache.recordsInUse != 0) abort();
    return 0;
}
