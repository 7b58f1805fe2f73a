// The 3D chart view task: its loop, its mail, the camera and the frames with their texture cache.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "charttask/t_chart_3d_priv.h"
#include "charttask/t_chart_3d_task.h"
#include "charttask/t_chart_highway.h"
#include "charttask/t_chart_persp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "terrain/dam_cache.h"
#include "terrain/dam_lib.h"
#include "view/t_nav_view.h"
#include "view/t_view.h"

tsDisplay s_Display;
// True while vMain has a prepared view to refine, false once bPrepareView refuses or the task has
// shut down.
std::atomic<bool> s_b3DDataAvailable{false};
// s_bRenderInProgress keeps the inner loop of vMain running, and clearing it makes the loop
// prepare the view afresh. s_bGuiActivity is set while the cursor moves and holds back tile
// loading.
std::atomic<bool> s_bShutdown{false}, s_bRenderInProgress{false}, s_bGuiActivity{false};
// Position in s_u32TileIdxArray of the next tile to draw; each frame starts again from 0.
S32 s_IterTile = 0;

namespace {

constexpr S32 kTextureBytes = T_CHART_3D_TEXTURE_SIDE * T_CHART_3D_TEXTURE_SIDE * 2;
// The four stores together hold 128 textures, so T_CHART_3D_TEXTURES must not exceed that.
constexpr S32 kTexturesPerStore = 32;
constexpr S32 kScreenWidth = 800, kScreenHeight = 480;
constexpr U32 kRefinementMs = 1000, kCursorMs = 2000, kIdleTicks = 1000;
constexpr i32 kPitch = 0x3BE94;
constexpr U32 kBackground = 179;

// ---- dataset library ----

const T_CHART_3D_DAM* s_pDam = &g_T_CHART_3D_RealDam;

// ---- texture cache ----

struct TEXTURE_CACHE_NODE {
    TEXTURE_CACHE_NODE* pNextNode;
    TEXTURE_CACHE_NODE* pPrevNode;
    u16* pData;
    // -1 marks a node that holds no tile yet.
    S32 s32TileIdx;
    i32 tileFixedVertices[4][3];
};
// Kept in order of use: the head was drawn last and the tail is the next to be reused. Within a
// frame, nodes ahead of the marker have been drawn already, so searches begin at the marker.
struct TEXTURE_CACHE_LIST {
    TEXTURE_CACHE_NODE* pHeadNode;
    TEXTURE_CACHE_NODE* pMarkerNode;
    TEXTURE_CACHE_NODE* pTailNode;
};

alignas(64) U8 s_u8TextureCache0[kTexturesPerStore * kTextureBytes];
alignas(64) U8 s_u8TextureCache1[kTexturesPerStore * kTextureBytes];
alignas(64) U8 s_u8TextureCache2[kTexturesPerStore * kTextureBytes];
alignas(64) U8 s_u8TextureCache3[kTexturesPerStore * kTextureBytes];
TEXTURE_CACHE_NODE s_CacheNodes[T_CHART_3D_TEXTURES];
TEXTURE_CACHE_LIST s_CacheList;

// Texture building.
U8 s_HeightMap[T_CHART_3D_TEXTURE_SIDE * T_CHART_3D_TEXTURE_SIDE];
U8 s_ShadeMap[T_CHART_3D_TEXTURE_SIDE * T_CHART_3D_TEXTURE_SIDE];
u16 s_PhotoMap[T_CHART_3D_TEXTURE_SIDE * T_CHART_3D_TEXTURE_SIDE];
// One RGB565 colour per pair of elevation (high byte of the index) and brightness (low byte),
// filled by vBuildColorMap.
u16 s_ColorMap[65536];

struct U8_TRIPLE {
    U8 r, g, b;
};
struct ELEVATION_MAP {
    U8_TRIPLE u8tColor;
    U8 u8Index;
};
// Colour stops along the elevation byte, in ascending order of u8Index. The narrow step from 127
// to 129 makes a sharp change from blue to yellow.
const ELEVATION_MAP s_ElevationMap[7] = {{{17, 82, 97}, 0},     {{46, 115, 135}, 42},  {{76, 169, 196}, 84},
                                         {{78, 203, 236}, 127}, {{255, 244, 89}, 129}, {{255, 244, 89}, 255},
                                         {{255, 255, 255}, 255}};

// Same corner order as the quad built in vRenderFrame: south-west, south-east, north-west,
// north-east. Changing one without the other would turn or mirror the texture.
const i32 s_damFixedTxtCoords[4][2] = {{0, 0}, {0xFFFF, 0}, {0, 0xFFFF}, {0xFFFF, 0xFFFF}};
// Swaps the last two corners so that the outline runs round the quad instead of crossing itself.
const i32 s_damFixedIndices[4] = {0, 1, 3, 2};

// ---- renderer buffers and library memory ----

u32 s_FrontBuffer[kScreenWidth * kScreenHeight];
u32 s_BackBuffer[kScreenWidth * kScreenHeight];
tsTVertex s_TransformVertices[4];
tsVertex s_ScreenVertices[4];

U8 s_u8DamLibBuffer[0x100000];
U8 s_u8BlockCache[4096 * 4096];
constexpr U32 kIitLoadBufferSize = 0x300000;
U8 iitLoadBuffer[kIitLoadBufferSize];
// Sizes and counts must agree pair by pair with the iitCacheMemorySize arguments below, because
// the toolkit receives the caches as bare pointers.
const S32 tileSizes[3] = {256, 128, 64};
const S32 tileNum[3] = {64, 128, 256};
U8 s_u8TileCache_0[iitCacheMemorySize(256, 64)];
U8 s_u8TileCache_1[iitCacheMemorySize(128, 128)];
U8 s_u8TileCache_2[iitCacheMemorySize(64, 256)];
U8* const tileCachePtr[3] = {s_u8TileCache_0, s_u8TileCache_1, s_u8TileCache_2};

TIMER_INFO* s_RefinementTimer = nullptr;
TIMER_INFO* s_CursorTimer = nullptr;
// Each thread has its own copy, so it reads true only on the thread that called
// T_CHART_3D_vBecomeTask.
thread_local bool t_bOnTask = false;

// ---- settings ----

bool bReadS32(FOURCHARID k, S32* v) {
    // A value counts only when the fetch succeeds and the database also marks it valid.
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchS32(k, v, &valid) && valid;
}
bool bReadFloat(FOURCHARID k, float* v) {
    BOOLEAN valid = FALSE;
    // NaN and infinity are refused here, so a heading read this way is a finite number.
    return H_DATABASE_bFetchFloat(k, v, &valid) && valid && std::isfinite(*v);
}
// A missing or invalid setting reads the same as one that is switched off.
bool bReadTrue(FOURCHARID k) {
    BOOLEAN v = FALSE, valid = FALSE;
    return H_DATABASE_bFetchBoolean(k, &v, &valid) && valid && v;
}

void vSubscribe(FOURCHARID k) {
    H_DATABASE_bRegisterForDataWithConditions(k, M_CHART3D, TRUE, FALSE, FALSE);
}

// ---- texture cache ----

void vUnlink(TEXTURE_CACHE_NODE* n) {
    TEXTURE_CACHE_LIST& l = s_CacheList;
    if (n->pPrevNode)
        n->pPrevNode->pNextNode = n->pNextNode;
    else
        l.pHeadNode = n->pNextNode;
    if (n->pNextNode)
        n->pNextNode->pPrevNode = n->pPrevNode;
    else
        l.pTailNode = n->pPrevNode;
    n->pNextNode = n->pPrevNode = nullptr;
}

void vMoveToHead(TEXTURE_CACHE_NODE* n) {
    TEXTURE_CACHE_LIST& l = s_CacheList;
    if (l.pHeadNode == n) return;
    vUnlink(n);
    n->pNextNode = l.pHeadNode;
    if (l.pHeadNode) l.pHeadNode->pPrevNode = n;
    l.pHeadNode = n;
    if (!l.pTailNode) l.pTailNode = n;
}

// A library double truncated into 1/8 metre, kept within 32 bits.
i32 i32Eighths(double d) {
    // The largest whole number whose eightfold still fits: 268435455 * 8 = 2147483640.
    constexpr double kLimit = 268435455.0;
    if (!std::isfinite(d)) return 0;
    if (d > kLimit) d = kLimit;
    if (d < -kLimit) d = -kLimit;
    // The fraction goes before the multiplication, so 12.9 becomes 12 and then 96, not 103.
    return (i32)(S32)d * 8;
}

// "<data path without its last three characters>TopDown/<name>.tpg"; false for a name that could
// leave the photo folder, a data path too short to lose its "3D/", or a path that does not fit.
bool bPhotoPath(const char* pcName, char* pcOut, size_t size) {
    if (!pcName[0] || strchr(pcName, '/') || strstr(pcName, "..")) return false;
    char dataPath[DAM_PATH_SIZE + 4] = "";
    s_pDam->GetDataPath(dataPath);
    dataPath[DAM_PATH_SIZE - 1] = 0;
    const size_t n = strlen(dataPath);
    if (n < 3) return false;
    // With the data path "/maps/3D/" and the name "A1" the result is "/maps/TopDown/A1.tpg".
    dataPath[n - 3] = 0;
    const int w = snprintf(pcOut, size, "%sTopDown/%s.tpg", dataPath, pcName);
    return w > 0 && (size_t)w < size;
}

// Texture kind of a tile into a 512 x 512 map, when the library has it and it fits the map.
void vReadMap(S32 tile, S32 kind, U8* pMap) {
    DamTextureInfo info = {0, 0, 0, 0};
    if (!s_pDam->GetTextureInfo(tile, kind, &info) || !info.present) return;
    // Widened to 64 bits because a 65536 x 65536 texture would wrap to 0 in 32 bits and pass the
    // size test. The limit is 262144 bytes, one byte for each texel of a 512 x 512 map.
    const S64 bytes = (S64)info.width * info.height * info.bytesPerPixel;
    if (info.width <= 0 || info.height <= 0 || info.bytesPerPixel <= 0 || info.bytesPerPixel > 255 ||
        bytes > (S64)T_CHART_3D_TEXTURE_SIDE * T_CHART_3D_TEXTURE_SIDE)
        return;
    DamTexture t = {0, (U32)info.width, (U32)info.height, pMap, (U8)info.bytesPerPixel};
    s_pDam->ReadTexture(tile, kind, &t);
}

// Fills the node's texture from relief, and from a photo where one is linked, wanted and readable.
// vRenderFrame calls it between LoadTile and ReleaseTile.
void vBuildTexture(TEXTURE_CACHE_NODE* node, S32 tile, bool bPhotos) {
    char name[17] = "";
    S32 left = 0, top = 0, width = 0, height = 0;
    // The library's tables hold an entry for every tile: one without a name or a width links nothing,
    // and the coarser resolution is asked.
    const auto link = [&](S32 resolution) {
        if (!s_pDam->GetTextureLink(tile, resolution, name, &left, &top, &width, &height)) return false;
        // The name may fill all 16 characters, so the seventeenth byte is forced to end it.
        name[16] = 0;
        return name[0] != 0 && width != 0;
    };
    // Resolution 1 is asked only when 2 links nothing; the rectangle and name used below come from
    // the last call.
    const bool linked = link(2) || link(1);
    bool photo = false;
    if (linked && bPhotos) {
        // A photo wider than the photo map would overrun it: the tile keeps its relief. The fusion reads
        // the map 512 texels a row, or 256 enlarged: a rectangle of another width is scaled to the map.
        char path[DAM_PATH_SIZE + 32];
        if (width > 0 && width <= T_CHART_3D_TEXTURE_SIDE && bPhotoPath(name, path, sizeof path)) {
            // A 256-wide rectangle stays at 256 and is enlarged by the fusion, while a 300-wide
            // one is scaled to 512 on reading.
            const S32 side = width == T_CHART_3D_TEXTURE_SIDE / 2 ? width : T_CHART_3D_TEXTURE_SIDE;
            ItlImage image = {reinterpret_cast<U8*>(s_PhotoMap), side, side, 2, (U32)(side * side * 2)};
            ItlRect src, dst;
            itlSetRect(&src, left, top, width, height);
            itlSetRect(&dst, 0, 0, side, side);
            // The image toolkit is shared under this lock, which its start and shutdown take as
            // well.
            L_MUTEX_LockWait(RES_IIT);
            photo = s_pDam->iitReadImage(path, &image, &src, &dst) == 0;
            L_MUTEX_Unlock(RES_IIT);
        }
    }
    vReadMap(tile, 2, s_ShadeMap);
    vReadMap(tile, 1, s_HeightMap);
    // A photo that failed to read lands in the plain relief branch. The 256 flag must follow the
    // same rule as side above, or the fusion would step through the photo map with the wrong row
    // length.
    if (photo)
        tsDisplay_FusePhotoShadeHeight(node->pData, s_PhotoMap, s_ShadeMap, s_HeightMap, s_ColorMap,
                                       width == 256 ? TRUE : FALSE);
    else
        tsDisplay_FuseShadeHeight(node->pData, s_ShadeMap, s_HeightMap, s_ColorMap);
}

void vDrawNode(const TEXTURE_CACHE_NODE* node) {
    // The strides are three and two 32-bit values. Both pointers refer to memory that stays in
    // place, but the matrices must already be set by vUpdate3DView for the vertices to land
    // correctly.
    tsDisplay_VertexPointer(&s_Display, 3, TS_FIXED, 12, node->tileFixedVertices);
    tsDisplay_TexCoordPointer(&s_Display, 2, TS_FIXED, 8, s_damFixedTxtCoords);
    if (tsDisplay_ProcessVertices(&s_Display, 0, 4)) {
        s_Display.CurTexturePtr = node->pData;
        tsDisplay_DrawTextureQuad(&s_Display, 4, s_damFixedIndices);
    }
}

void vBuildColorMap(void) {
    // k only moves forward, as i rises. It stops at 5 so that k + 1 remains inside the seven
    // stops; at i = 255 both stops have index 255 and the span is zero.
    S32 k = 0;
    for (S32 i = 0; i < 256; i++) {
        while (k < 5 && i >= s_ElevationMap[k + 1].u8Index) k++;
        const ELEVATION_MAP& a = s_ElevationMap[k];
        const ELEVATION_MAP& b = s_ElevationMap[k + 1];
        const S32 span = b.u8Index - a.u8Index;
        // Interpolates with rounding by half a span: i = 21 lies midway from 0 to 42, so red is 17
        // + (21 * 29 + 21) / 42 = 32. A zero span takes the first colour and avoids dividing by
        // zero.
        auto channel = [&](S32 ca, S32 cb) {
            return span == 0 ? ca : ca + ((i - a.u8Index) * (cb - ca) + span / 2) / span;
        };
        const S32 r = channel(a.u8tColor.r, b.u8tColor.r), g = channel(a.u8tColor.g, b.u8tColor.g),
                  bl = channel(a.u8tColor.b, b.u8tColor.b);
        // Brightness j scales the colour and the shifts reduce it to 5, 6 and 5 bits. Full red at
        // j = 255 gives (255 + 65025) >> 11 = 31, the largest 5-bit value, and j = 0 gives black.
        for (S32 j = 0; j < 256; j++)
            s_ColorMap[i * 256 + j] =
                (u16)(((255 + r * j) >> 11) << 11 | ((255 + g * j) >> 10) << 5 | ((255 + bl * j) >> 11));
    }
}

// ---- timers ----

void vStartTimer(TIMER_INFO* t, U32 ms, SEMA sema) {
    // The timers are null until vMain allocates them, so mail can be handled without them.
    if (t) L_TIMER_Start(t, ms, 0, sema);
}
void vStopTimer(TIMER_INFO* t) {
    if (t) L_TIMER_Stop(t);
}

// Ends the current pass only. vMain then runs bPrepareView again, which is how a changed setting
// reaches the picture.
void vEndRefinement(void) {
    s_bRenderInProgress = false;
}

// ---- the view of a pass ----

S32 s32Split(FOURCHARID k) {
    // Starts from 50 so that p has a defined value even if the read leaves it untouched.
    S32 p = 50;
    bReadS32(k, &p);
    return p;
}

}  // namespace

const T_CHART_3D_DAM& T_CHART_3D_rDam(void) {
    return *s_pDam;
}

// Null brings back the real library. The table is kept by pointer and must outlive its use; it has
// to be chosen before vInitTask, which starts the library through it.
void T_CHART_3D_vUseDam(const T_CHART_3D_DAM* pDam) {
    s_pDam = pDam ? pDam : &g_T_CHART_3D_RealDam;
}

BOOLEAN T_CHART_3D_bOnTask(void) {
    return t_bOnTask ? TRUE : FALSE;
}

void T_CHART_3D_vBecomeTask(void) {
    t_bOnTask = true;
}

void T_CHART_3D_vInitImageToolkit(void) {
    L_MUTEX_LockWait(RES_IIT);
    // A failed start is only logged, and the lock is released either way.
    if (iitInitToolkit(iitLoadBuffer, kIitLoadBufferSize, 3, tileSizes, tileNum, tileCachePtr) != 0)
        log_me("[%d]%s: image toolkit not started", __LINE__, __func__);
    L_MUTEX_Unlock(RES_IIT);
}

void T_CHART_3D_vShutdownImageToolkit(void) {
    L_MUTEX_LockWait(RES_IIT);
    iitShutdown();
    L_MUTEX_Unlock(RES_IIT);
}

// Forgets all cached tiles and relinks the nodes in array order. It serves both the start of the
// task and a change that makes the built textures stale.
void T_CHART_3D_vInitTextureCache(void) {
    U8* const stores[4] = {s_u8TextureCache0, s_u8TextureCache1, s_u8TextureCache2, s_u8TextureCache3};
    for (S32 k = 0; k < T_CHART_3D_TEXTURES; k++) {
        TEXTURE_CACHE_NODE& n = s_CacheNodes[k];
        n.pPrevNode = k > 0 ? &s_CacheNodes[k - 1] : nullptr;
        n.pNextNode = k + 1 < T_CHART_3D_TEXTURES ? &s_CacheNodes[k + 1] : nullptr;
        n.s32TileIdx = -1;
        // Node 33 gets store 1, slot 1, which begins kTextureBytes into that store.
        n.pData = reinterpret_cast<u16*>(stores[k / kTexturesPerStore] +
                                         (size_t)(k % kTexturesPerStore) * kTextureBytes);
    }
    s_CacheList = {&s_CacheNodes[0], &s_CacheNodes[0], &s_CacheNodes[T_CHART_3D_TEXTURES - 1]};
}

// Lists tiles from most to least recently drawn, at most nMax of them; empty nodes appear as -1.
S32 T_CHART_3D_s32CachedTiles(S32* pTiles, S32 nMax) {
    S32 n = 0;
    for (const TEXTURE_CACHE_NODE* p = s_CacheList.pHeadNode; p && n < nMax; p = p->pNextNode)
        pTiles[n++] = p->s32TileIdx;
    return n;
}

// The pointer goes to the cache's own memory, whose content changes once the node is reused for
// another tile.
const u16* T_CHART_3D_pTextureOfTile(S32 s32Tile) {
    for (const TEXTURE_CACHE_NODE& n : s_CacheNodes)
        if (n.s32TileIdx == s32Tile) return n.pData;
    return nullptr;
}

const u16* T_CHART_3D_pColorMap(void) {
    return s_ColorMap;
}

// Must run on the task's own thread, because it marks that thread as the task. The display is set
// up before any matrix call, and the perspective set here is replaced by vUpdate3DView for each
// pass.
void T_CHART_3D_vInitTask(void) {
    T_CHART_3D_vBecomeTask();
    T_CHART_3D_vInitViewStack();
    if (!s_pDam->InitDamLib(0x100000, s_u8DamLibBuffer, 4096, 4096, s_u8BlockCache))
        log_me("[%d]%s: dataset library not started", __LINE__, __func__);
    T_CHART_3D_vInitTextureCache();
    tsDisplay_Init(&s_Display, kScreenWidth, kScreenHeight, s_FrontBuffer, s_BackBuffer);
    g_CurDisplay = &s_Display;
    s_Display.RenderMode = tsRM_FLAT;
    tsDisplay_SetVertexBuffers(&s_Display, s_TransformVertices, s_ScreenVertices, 4);
    tsDisplay_MatrixMode(&s_Display, TS_PROJECTION);
    tsDisplay_LoadIdentity(&s_Display);
    tsDisplay_Perspective(&s_Display, 35.0f, 1.6666666f, 0.1f, 10000.0f);
    tsDisplay_MatrixMode(&s_Display, TS_MODELVIEW);
    tsDisplay_LoadIdentity(&s_Display);
    vBuildColorMap();
}

void T_CHART_3D_vUpdate3DView(NAV_VIEW_INFO* pNVI) {
    // Differences are taken in 64 bits, as two distant 32-bit coordinates could overflow. Only the
    // easting wraps round.
    const S64 dx = T_CHART_3D_s64Wrap((S64)pNVI->ptOffsetCenterMM.x - pNVI->ptDataOrigin.x);
    const S64 dy = (S64)pNVI->ptOffsetCenterMM.y - pNVI->ptDataOrigin.y;
    const S32 W = pNVI->nWindowWidth > 0 ? pNVI->nWindowWidth : kScreenWidth;
    const S32 H = pNVI->nWindowHeight > 0 ? pNVI->nWindowHeight : kScreenHeight;
    if (s_Display.Width != W || s_Display.Height != H) tsDisplay_Resize(&s_Display, W, H);

    tsDisplay_MatrixMode(&s_Display, TS_PROJECTION);
    tsDisplay_LoadIdentity(&s_Display);
    // Moves the picture sideways when the centre is not mid-window: W = 800 with CenterOffset.x =
    // 600 gives 32768, half of 65536, while 400 gives 0.
    tsDisplay_Translatex(&s_Display, (i32)(((2 * (S64)pNVI->CenterOffset.x - W) * 65536) / W), 0, 0);
    tsDisplay_Perspective(&s_Display, 35.0f, (float)W / (float)H, 0.1f, 10000.0f);
    tsDisplay_MatrixMode(&s_Display, TS_MODELVIEW);
    tsDisplay_LoadIdentity(&s_Display);

    const double heading = std::isfinite(pNVI->fHeading) ? pNVI->fHeading : 0.0;
    // A full turn is 262144 units, so a heading of 90 degrees becomes 65536.
    const i32 yaw = (i32)(S64)(heading * 728.1778 + 0.5);
    const double eye = pNVI->nEyeOffsetMM, rad = heading * M_PI / 180.0;
    // Converting an out-of-range double to an integer is undefined, so both ends are clamped. The
    // negated comparisons also catch NaN, which ends up as INT32_MIN.
    auto fix = [](double v) {
        if (!(v > -2147483648.0)) return (i32)INT32_MIN;
        if (!(v < 2147483647.0)) return (i32)INT32_MAX;
        return (i32)v;
    };
    // Eye position relative to the dataset origin, times 256, at a height of half the eye offset.
    // With no centre offset, heading 90 and an eye offset of 1000 give 256000, 128000, 0.
    const i32 t[3] = {fix(std::sin(rad) * eye * 256 - (double)dx * 256),
                      fix((double)(pNVI->nEyeOffsetMM / 2) * 256),
                      fix(std::cos(rad) * eye * 256 - (double)dy * 256)};
    tsMatrix m;
    tsMatrix_Set(&m, yaw, kPitch, 0, t);
    tsDisplay_LoadMatrixx(&s_Display, &m);
    // Comes after both matrices are loaded, as it joins them for the vertices that follow.
    tsDisplay_CombineMatrices(&s_Display);
    T_CHART_3D_vCalculateClipFactors(pNVI->nWindowWidth, pNVI->nEyeOffsetMM);
}

// Collects everything one pass needs from the settings, then sets the camera and chooses tiles.
// FALSE means there is nothing to show, and vMain falls back to waiting for mail.
BOOLEAN T_CHART_3D_bPrepareView(NAV_VIEW_INFO* pNVI) {
    if (s_u32Num3dCharts == 0 || !bReadTrue(FCC("SP3E")) || !T_NAV_bIsMySkyViewView(UNKNOWN_VIEW))
        return FALSE;
    S32 lat = 0, lon = 0;
    float heading = 0;
    if (!bReadS32(FCC("ILAT"), &lat) || !bReadS32(FCC("ILON"), &lon) || !bReadFloat(FCC("IHDG"), &heading))
        return FALSE;
    pNVI->ptBoatMM = {lon, lat};
    pNVI->fBoatHeading = heading;
    float corrected = 0;
    // The corrected heading replaces the plain one when readable, but IHDG is still required
    // above.
    if (bReadFloat(FCC("IHDC"), &corrected)) pNVI->fBoatHeading = corrected;

    S32 clt = 0, cln = 0;
    float chd = 0;
    // The cursor takes over the centre only if its position and heading are all valid; otherwise
    // the view follows the boat.
    if (T_NAV_bIsMySkyViewCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW) && bReadTrue(FCC("ICAC")) &&
        bReadS32(FCC("ICLT"), &clt) && bReadS32(FCC("ICLN"), &cln) && bReadFloat(FCC("ICHD"), &chd)) {
        pNVI->bCursorActive = TRUE;
        pNVI->ptCenterMM = {cln, clt};
        pNVI->fHeading = chd;
    } else {
        pNVI->bCursorActive = FALSE;
        pNVI->ptCenterMM = pNVI->ptBoatMM;
        pNVI->fHeading = pNVI->fBoatHeading;
    }
    S32 north = 0, east = 0;
    // The map offset applies only when both halves are valid. The northing is added in 64 bits and
    // clamped to its limits, whereas the easting wraps.
    if (bReadS32(FCC("SCOT"), &north) && bReadS32(FCC("SCON"), &east)) {
        const S64 y = (S64)pNVI->ptCenterMM.y + north;
        pNVI->ptOffsetCenterMM = {
            (S32)T_CHART_3D_s64Wrap((S64)pNVI->ptCenterMM.x + east),
            (S32)std::max<S64>(-T_CHART_3D_MAX_NORTHING, std::min<S64>(T_CHART_3D_MAX_NORTHING, y))};
    } else {
        pNVI->ptOffsetCenterMM = pNVI->ptCenterMM;
    }
    if (!T_CHART_3D_bChooseDataset(pNVI)) return FALSE;
    S32 scale = 0;
    if (!bReadS32(FCC("SNBS"), &scale) || scale < 16 || scale > 21) return FALSE;
    pNVI->nChartScale = scale;
    pNVI->u32VerticalExaggeration = 1;

    S32 view = 0;
    bReadS32(FCC("CVEW"), &view);
    S32 clipLeft = 0, clipRight = kScreenWidth - 1;
    pNVI->nWindowWidth = kScreenWidth;
    pNVI->nWindowHeight = kScreenHeight;
    if (view == CHART_PLUS_SKYVIEW_VIEW_PRIORITY || view == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY) {
        // Each split view keeps its divider position under its own key, and the sky view takes the
        // left window.
        const S32 p = s32Split(view == CHART_PLUS_SKYVIEW_VIEW_PRIORITY ? FCC("SZCB") : FCC("SZI2"));
        pNVI->nWindowWidth = T_VIEW_s32SplitViewLeftWidth(kScreenWidth, p);
        pNVI->nWindowHeight = view == CHART_PLUS_SKYVIEW_VIEW_PRIORITY ? kScreenHeight : 449;
        clipLeft = T_VIEW_s32SplitViewClipLeft(kScreenWidth, p, SPLIT_LEFT_WINDOW);
        clipRight = T_VIEW_s32SplitViewClipRight(kScreenWidth, p, SPLIT_LEFT_WINDOW);
    }
    // A split that yields no width, or more than the screen has, falls back to 800.
    if (pNVI->nWindowWidth < 1 || pNVI->nWindowWidth > kScreenWidth) pNVI->nWindowWidth = kScreenWidth;
    T_CHART_vCalculateHighwayParameters(pNVI, clipLeft, clipRight, (LAYER_ID)view);
    gr_ResetRotationContext(&pNVI->RotContext);
    gr_SetRotationAngle(&pNVI->RotContext, (double)pNVI->fHeading);

    // The camera is set before tiles are selected for it; a selection without tiles makes the view
    // unusable.
    T_CHART_3D_vUpdate3DView(pNVI);
    T_CHART_3D_vUpdateDamView(pNVI);
    return pNVI->nNumTiles >= 1 ? TRUE : FALSE;
}

// Draws one frame of a pass: cached tiles in list order until the first missing one, which is
// loaded and ends the frame, so mail never waits for more than one load. With five tiles and the
// first three cached, one frame draws four and the next draws all five and finishes the pass.
void T_CHART_3D_vRenderFrame(NAV_VIEW_INFO* pNVI) {
    const bool photos = bReadTrue(FCC("SP3O"));
    T_CHART_vSetPremiumHighwayViewCustomColor(6);
    tsDisplay_ClearColorx(&s_Display, COLOR_colEntry(kBackground), 0);

    TEXTURE_CACHE_LIST& l = s_CacheList;
    l.pMarkerNode = l.pHeadNode;
    s_IterTile = 0;
    S32 count = 0;
    // The tile count is capped to the array that holds the indices.
    const S32 n = std::min(pNVI->nNumTiles, T_CHART_3D_MAX_VIEW_TILES);
    while (count < n) {
        const S32 t = (S32)s_u32TileIdxArray[s_IterTile];
        TEXTURE_CACHE_NODE* node = l.pMarkerNode;
        while (node && node->s32TileIdx != t) node = node->pNextNode;
        if (node) {
            // The marker steps on before the node moves; otherwise it would follow the node to the
            // head and the search would cover drawn tiles again.
            if (node == l.pMarkerNode) l.pMarkerNode = node->pNextNode;
            vMoveToHead(node);
            vDrawNode(node);
            s_IterTile++, count++;
            continue;
        }
        // While the cursor moves, loading is put off to keep redraws quick. The count stays below
        // n, so the pass remains unfinished.
        if (s_bGuiActivity) break;
        if (!s_pDam->LoadTile(t)) {
            s_IterTile++, count++;
            break;
        }
        // The tail is the least recently drawn node and gives up its texture. If it was also the
        // marker, no undrawn node is left behind it.
        node = l.pTailNode;
        if (l.pMarkerNode == node) l.pMarkerNode = nullptr;
        vMoveToHead(node);
        node->s32TileIdx = t;
        DamRect r = {0, 0, 0, 0};
        s_pDam->GetTileExtents(t, &r);
        const i32 w = i32Eighths(r.x0), s = i32Eighths(r.y0), e = i32Eighths(r.x1), no = i32Eighths(r.y1);
        const i32 quad[4][3] = {{w, s, 0}, {e, s, 0}, {w, no, 0}, {e, no, 0}};
        // The corners are stored with the node, so later frames draw this tile without loading it.
        memcpy(node->tileFixedVertices, quad, sizeof quad);
        vBuildTexture(node, t, photos);
        // Extents and textures have been read by now, and the node keeps its own copies.
        s_pDam->ReleaseTile(t);
        vDrawNode(node);
        s_IterTile++, count++;
        break;
    }

    // The overlays project onto the 480-row screen: the bitmap spans it whatever the window's height.
    BITMAP bitmap;
    G_BUFFERS_pCreateBitmap((U32)s_Display.Width, kScreenHeight, &bitmap, s_Display.BackBuffer);
    pNVI->pBitmap = &bitmap;
    T_CHART_vDrawPremiumHighwayViewOverlay(pNVI);
    // The bitmap lives on this stack frame, so the view must not keep its address.
    pNVI->pBitmap = nullptr;
    T_CHART_3D_vPublishFrame(pNVI);
    // Signalled after publishing, so that whoever wakes finds the new frame.
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    if (count >= n) s_bRenderInProgress = false;
}

// Each key ends the running pass, and does more where old results have become wrong: charts are
// set up again, the published frame is dropped or the textures are discarded.
void T_CHART_3D_vHandleNewData(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID k = m->FourCharId;
    if (k == FCC("SCSL") || k == FCC("CSD0") || k == FCC("CSD1")) {
        vEndRefinement();
        T_CHART_3D_vInvalidateFrame();
        T_CHART_3D_vSetup3dCharts();
    } else if (k == FCC("SZI2") || k == FCC("SZCB") || k == FCC("CVEW")) {
        vEndRefinement();
        T_CHART_3D_vInvalidateFrame();
    } else if (k == FCC("ICLT") || k == FCC("ICLN") || k == FCC("ICHD") || k == FCC("SNBS")) {
        if (!T_NAV_bIsMySkyViewCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW)) return;
        vEndRefinement();
        // Started again at each cursor message, so s_bGuiActivity lasts until two seconds pass
        // without one.
        vStartTimer(s_CursorTimer, kCursorMs, SEMA_TIMER_CHART3D_CURSOR);
        if (!s_bGuiActivity) {
            s_IterTile = 0;
            s_bGuiActivity = true;
        }
    } else if (k == FCC("SP3O")) {
        vEndRefinement();
        // Photos are blended into the cached textures, so switching them on or off means building
        // all of them again.
        T_CHART_3D_vInitTextureCache();
    } else if (k == FCC("SPVT")) {
        vEndRefinement();
    }
}

void T_CHART_3D_vHandleMail(void) {
    // Empties the mailbox. Each message is released after its case, so a handler must not keep a
    // pointer into it.
    while (MsgHeader* msg = L_MBOX_Receive(M_CHART3D)) {
        switch (reinterpret_cast<const GENERIC_MESSAGE*>(msg)->Cmd) {
            case CMD_ID_NEW_DATA:
                T_CHART_3D_vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(msg));
                break;
            case CMD_ID_RUN_SYSTEM:
                T_CHART_3D_vSetup3dCharts();
                // Chart data keys are subscribed only once the system runs, after the first setup
                // of the charts.
                vSubscribe(FCC("CSD0"));
                vSubscribe(FCC("CSD1"));
                break;
            case CMD_ID_SHUTDOWN:
                s_pDam->ShutDownDamLib();
                T_CHART_3D_vShutdownImageToolkit();
                // From here vMain no longer prepares views and the closed libraries are not drawn
                // from, though mail is still taken.
                s_bShutdown = true;
                s_bRenderInProgress = false;
                break;
            default:
                break;
        }
        H_MEMORY_vDumpMail(msg);
    }
}

void T_CHART_3D_vCursorTimeout(void) {
    vStopTimer(s_CursorTimer);
    // Puts the semaphore back to pending, or the expired timer would wake the next wait at once.
    L_SEMA_SetPending(SEMA_TIMER_CHART3D_CURSOR);
    s_bGuiActivity = false;
}

void T_CHART_3D_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
    // A true result means the mailbox key was already in the database, which is fatal because two
    // tasks would share it.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TC3D"), M_CHART3D, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the Chart 3D Task Mailbox");
    for (FOURCHARID k : {FCC("SNBS"), FCC("ICLT"), FCC("ICLN"), FCC("ICHD"), FCC("CVEW"), FCC("SZCB"),
                         FCC("SZI2"), FCC("SP3O"), FCC("SPVT"), FCC("SCSL")})
        vSubscribe(k);
    s_RefinementTimer = L_TIMER_Allocate();
    s_CursorTimer = L_TIMER_Allocate();
    T_CHART_3D_vInitTask();

    // The zero ends the list.
    const SEMA waits[] = {SEMA_MBOX_CHART3D, SEMA_TIMER_CHART3D_CURSOR, SEMA_TIMER_CHART3D_RENDER, 0};
    for (;;) {
        NAV_VIEW_INFO* pNVI = T_CHART_3D_pTop3DView();
        if (!s_bShutdown && T_CHART_3D_bPrepareView(pNVI)) {
            s_pDam->BeginNewRefinement();
            s_bRenderInProgress = true;
            // Limits a pass to one second. Position and heading are not subscribed to, so
            // preparing the view again is what picks up their new values.
            vStartTimer(s_RefinementTimer, kRefinementMs, SEMA_TIMER_CHART3D_RENDER);
            s_b3DDataAvailable = true;
            while (s_bRenderInProgress) {
                T_CHART_3D_vRenderFrame(pNVI);
                const S32 fired = L_SEMA_WaitMultiple(waits);
                if (fired == SEMA_TIMER_CHART3D_RENDER) {
                    L_SEMA_SetPending(SEMA_TIMER_CHART3D_RENDER);
                    vEndRefinement();
                } else if (fired == SEMA_TIMER_CHART3D_CURSOR) {
                    T_CHART_3D_vCursorTimeout();
                } else if (fired == SEMA_MBOX_CHART3D) {
                    T_CHART_3D_vHandleMail();
                }
                // The wait reports a single semaphore, so mail that arrived along with a timer is
                // collected here.
                if (L_SEMA_GetWaitingTaskID(SEMA_MBOX_CHART3D) == -lsSEMA_DONE) {
                    L_SEMA_SetPending(SEMA_MBOX_CHART3D);
                    T_CHART_3D_vHandleMail();
                }
            }
            vStopTimer(s_RefinementTimer);
            continue;
        }
        s_b3DDataAvailable = false;
        // The timeout matters as much as the mail: keys such as SP3E and ILAT send none here, and
        // only another round notices that they have changed.
        if (L_SEMA_WaitTicks(SEMA_MBOX_CHART3D, kIdleTicks) == 0) T_CHART_3D_vHandleMail();
        // Clears a timer signal left from the last pass, which would otherwise cut the next one
        // short.
        L_SEMA_SetPending(SEMA_TIMER_CHART3D_RENDER);
    }
}

void T_CHART_3D_vReadTexture(U32 u32TileIndex, U32 u32Type, U8* pu8Map) {
    if (pu8Map) vReadMap((S32)u32TileIndex, (S32)u32Type, pu8Map);
}

// Writes through the same shade and height maps as vBuildTexture, so the two must not run at the
// same time.
void T_CHART_3D_vFuseShadeHeight(U32 u32TileIndex, U16* pu8Image) {
    if (!pu8Image) return;
    vReadMap((S32)u32TileIndex, 2, s_ShadeMap);
    vReadMap((S32)u32TileIndex, 1, s_HeightMap);
    tsDisplay_FuseShadeHeight(pu8Image, s_ShadeMap, s_HeightMap, s_ColorMap);
}

// Entries are matched by position, so their order must follow the members of T_CHART_3D_DAM.
const T_CHART_3D_DAM g_T_CHART_3D_RealDam = {
    InitDamLib,
    ShutDownDamLib,
    OpenDataset,
    CloseDataset,
    ReadDatasetExtents,
    GetDatasetOrigin,
    GetDataPath,
    SetDataPath,
    GetTilesInRect,
    GetTileExtents,
    LoadTile,
    ReleaseTile,
    BeginNewRefinement,
    GetTextureInfo,
    ReadTexture,
    OpenTextureLinkFile,
    CloseTextureLinkFile,
    GetTextureLink,
    SetVerticalExageration,
    SetScreenError,
    SetFieldOfViewParams,
    SetCameraPos,
    SetCameraViewDirection,
    iitReadImage,
};
