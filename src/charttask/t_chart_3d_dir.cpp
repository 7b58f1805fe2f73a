// The cards' 3D datasets, the choice of the one under the view and the view's tile order.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/u_file.h"
#include "charttask/t_chart_3d_priv.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "terrain/dam_lib.h"

// Lists the dataset files found on the two card slots, opens the one whose bounds hold the view
// centre, and sorts the tiles around that centre for drawing. A rescan refills the directory;
// T_CHART_3D_bChooseDataset then loads an entry and writes its origin into the view record, which
// T_CHART_3D_vUpdateDamView needs, so the choice comes before the update. Tile numbers are valid
// for the open dataset alone, so a switch or a close also drops the texture cache and the
// remembered query. Other tasks can copy the tile bounds under mutex 45.
CHART_3D_DIR_ENTRY s_Chart3dDirectory[T_CHART_3D_MAX_CHARTS];
U32 s_u32Num3dCharts = 0;
// Null or an entry of s_Chart3dDirectory; it is set only after that entry's dataset has loaded.
CHART_3D_DIR_ENTRY* s_pChart3DCurrentChart = nullptr;
U32 s_u32TileIdxArray[T_CHART_3D_MAX_VIEW_TILES];

namespace {

// Mutex 45.
S32 s_DatasetTiles[T_CHART_3D_MAX_DATASET_TILES];
BOX_BOUNDS s_DatasetTileBounds[T_CHART_3D_MAX_DATASET_TILES];
S32 s_nDatasetTileCount = 0;

// The last query in the library's own order, so that the next result can be compared directly; the
// sorted order is in s_u32TileIdxArray.
U32 s_u32LastTileIdxArray[T_CHART_3D_MAX_VIEW_TILES];
S32 s_nLastNumTiles = 0;

// The reach is eight distance units, so an edge inside it falls into bucket 0 to 7 (16383 / 2048 =
// 7).
constexpr S32 kViewReach = 16384, kDistanceUnit = 2048, kLastPriority = 7;

void vSetDatasetTileCount0(void) {
    L_MUTEX_LockWait(RES_DAMTILES);
    s_nDatasetTileCount = 0;
    L_MUTEX_Unlock(RES_DAMTILES);
}

// Tile numbers name the tiles of one dataset: the cached textures and the last query's order are
// not another dataset's.
void vForgetTiles(void) {
    T_CHART_3D_vInitTextureCache();
    // Another dataset may return the same numbers; with the old count kept, the next query could
    // pass as unchanged.
    s_nLastNumTiles = 0;
}

// Also runs when nothing is open, as in the first scan or after a failed open, so the close calls
// of the table must accept that.
void vCloseDataset(void) {
    const T_CHART_3D_DAM& dam = T_CHART_3D_rDam();
    dam.CloseDataset();
    dam.CloseTextureLinkFile();
    vSetDatasetTileCount0();
    vForgetTiles();
}

// A library double as Mercator metres: truncated; false when it is no number or beyond 32 bits.
bool bMetres(double d, S32* out) {
    // Tested before the cast, because converting a double outside the 32-bit range is undefined.
    // The limits allow for truncation: 2147483647.9 still gives 2147483647. On false *out is
    // untouched, so callers preset it.
    if (!std::isfinite(d) || d <= -2147483649.0 || d >= 2147483648.0) return false;
    *out = (S32)d;
    return true;
}

// Edges are exclusive and nothing wraps: a point exactly on a border is in no dataset.
bool bContains(const BOX_BOUNDS& b, POINT p) {
    return b.s32West < p.x && p.x < b.s32East && b.s32South < p.y && p.y < b.s32North;
}

S32 s32Wrap(S64 x) {
    return (S32)T_CHART_3D_s64Wrap(x);
}

void vQueryDatasetTiles(const CHART_3D_DIR_ENTRY* e) {
    const T_CHART_3D_DAM& dam = T_CHART_3D_rDam();
    const DamRect r = {(double)e->sChartBounds.s32West, (double)e->sChartBounds.s32South,
                       (double)e->sChartBounds.s32East, (double)e->sChartBounds.s32North};
    // Held over the whole query, so that readers never see bounds and a count from different
    // datasets.
    L_MUTEX_LockWait(RES_DAMTILES);
    S32 n = dam.GetTilesInRect(&r, 0, s_DatasetTiles, T_CHART_3D_MAX_DATASET_TILES);
    if (n < 0) n = 0;
    if (n > T_CHART_3D_MAX_DATASET_TILES) n = T_CHART_3D_MAX_DATASET_TILES;
    for (S32 i = 0; i < n; i++) {
        DamRect t = {0, 0, 0, 0};
        dam.GetTileExtents(s_DatasetTiles[i], &t);
        BOX_BOUNDS& b = s_DatasetTileBounds[i];
        S32 w = 0, s = 0, east = 0, north = 0;
        bMetres(t.x0, &w), bMetres(t.y0, &s), bMetres(t.x1, &east), bMetres(t.y1, &north);
        // Eastings wrap at the date line, northings are clamped instead. An origin of 20,000,000
        // and an edge at 100,000 give 20,100,000, which becomes -19,976,600.
        b.s32West = s32Wrap((S64)w + e->ptOrigin.x);
        b.s32East = s32Wrap((S64)east + e->ptOrigin.x);
        b.s32South = (S32)std::max<S64>(INT32_MIN, std::min<S64>(INT32_MAX, (S64)s + e->ptOrigin.y));
        b.s32North = (S32)std::max<S64>(INT32_MIN, std::min<S64>(INT32_MAX, (S64)north + e->ptOrigin.y));
    }
    s_nDatasetTileCount = n;
    L_MUTEX_Unlock(RES_DAMTILES);
}

}  // namespace

void T_CHART_3D_vForgetDatasets(void) {
    s_u32Num3dCharts = 0;
    s_pChart3DCurrentChart = nullptr;
    // Closed before the file names are freed. The loop covers all entries, not just the counted
    // ones, and clears each, so a second call frees nothing twice.
    vCloseDataset();
    for (CHART_3D_DIR_ENTRY& e : s_Chart3dDirectory) {
        if (e.filename) H_MEMORY_vFree(e.filename);
        e = CHART_3D_DIR_ENTRY{};
    }
}

void T_CHART_3D_vScanFolder(const char* pcFolder, int nDevice) {
    FS_DIR* dir = pcFolder ? FS_OpenDir(pcFolder) : nullptr;
    if (!dir) return;
    while (s_u32Num3dCharts < (U32)T_CHART_3D_MAX_CHARTS) {
        TESSIX_DIRENT* d = FS_ReadDir(dir);
        if (!d) break;
        const char* name = d->pDirent->d_name;
        if (!U_FILE_bCheckExtension(name, "DDS")) continue;
        char* path = U_FILE_psComposeFileName(pcFolder, name);
        if (!path) continue;
        DamRect r = {0, 0, 0, 0};
        BOX_BOUNDS b{};
        // A file that cannot be read, or has an edge outside 32 bits, takes no entry and its path
        // is freed here. Otherwise the entry owns the path until T_CHART_3D_vForgetDatasets.
        if (!T_CHART_3D_rDam().ReadDatasetExtents(path, &r) || !bMetres(r.x0, &b.s32West) ||
            !bMetres(r.y0, &b.s32South) || !bMetres(r.x1, &b.s32East) || !bMetres(r.y1, &b.s32North)) {
            H_MEMORY_vFree(path);
            continue;
        }
        CHART_3D_DIR_ENTRY& e = s_Chart3dDirectory[s_u32Num3dCharts++];
        e.sChartBounds = b;
        // The real origin is known only once T_CHART_3D_bLoadDataset has opened the file.
        e.ptOrigin = {0, 0};
        e.filename = path;
        e.nDevice = nDevice;
    }
    FS_CloseDir(dir);
}

void T_CHART_3D_vSetup3dCharts(void) {
    L_SEMA_Wait(SEMA_CHART3D_SETUP);
    T_CHART_3D_vForgetDatasets();
    for (int slot = 0; slot < 2; slot++) {
        BOOLEAN present = FALSE, valid = FALSE;
        if (!H_DATABASE_bFetchBoolean(slot ? FCC("CSD1") : FCC("CSD0"), &present, &valid) || !valid ||
            !present)
            continue;
        char* device = U_FILE_psCreateDeviceName("mmc", slot);
        if (!device) continue;
        char* folder = U_FILE_psComposeFileName(device, "DEVEDIRO/CHARTS/");
        T_CHART_3D_vScanFolder(folder, slot);
        if (folder) H_MEMORY_vFree(folder);
        H_MEMORY_vFree(device);
    }
    log_me("[%d]%s: %u 3D datasets", __LINE__, __func__, (unsigned)s_u32Num3dCharts);
}

// Each step runs only if the one before succeeded; a failure at any step closes everything, so the
// caller has either a complete dataset or none.
BOOLEAN T_CHART_3D_bLoadDataset(CHART_3D_DIR_ENTRY* pChart) {
    const T_CHART_3D_DAM& dam = T_CHART_3D_rDam();
    bool ok = pChart && pChart->filename && dam.OpenDataset(pChart->filename);
    if (ok) {
        const size_t n = strlen(pChart->filename);
        char link[U_FILE_NAME_BLOCK + 1];
        // The link file differs in its last three characters: "A.DDS" gives "A.D2T". The length
        // test leaves room for the terminator.
        ok = n >= 3 && n < sizeof link;
        if (ok) {
            memcpy(link, pChart->filename, n - 3);
            memcpy(link + n - 3, "D2T", 4);
            ok = dam.OpenTextureLinkFile(link) != 0;
        }
    }
    if (ok) {
        double x = 0, y = 0;
        dam.GetDatasetOrigin(&x, &y);
        ok = bMetres(x, &pChart->ptOrigin.x) && bMetres(y, &pChart->ptOrigin.y);
    }
    if (ok) {
        char path[DAM_PATH_SIZE + 4] = "";
        dam.GetDataPath(path);
        // Cuts the path so that "3D/" and its terminator still fit in the four extra bytes.
        path[DAM_PATH_SIZE - 1] = 0;
        strcat(path, "3D/");
        dam.SetDataPath(path);
        return TRUE;
    }
    vCloseDataset();
    return FALSE;
}

BOOLEAN T_CHART_3D_bChooseDataset(NAV_VIEW_INFO* pNVI) {
    const POINT c = pNVI->ptOffsetCenterMM;
    CHART_3D_DIR_ENTRY* chosen = nullptr;
    // The current dataset stays while it holds the centre, even if an earlier entry does too, so
    // overlapping datasets cause no reloading. Otherwise the first match in scan order wins.
    if (s_pChart3DCurrentChart && bContains(s_pChart3DCurrentChart->sChartBounds, c)) {
        chosen = s_pChart3DCurrentChart;
    } else {
        for (U32 i = 0; i < s_u32Num3dCharts && !chosen; i++)
            if (bContains(s_Chart3dDirectory[i].sChartBounds, c)) chosen = &s_Chart3dDirectory[i];
    }
    if (!chosen) {
        vCloseDataset();
        s_pChart3DCurrentChart = nullptr;
        return FALSE;
    }
    if (chosen != s_pChart3DCurrentChart) {
        // The library has closed the dataset before: nothing stays current that is not open.
        s_pChart3DCurrentChart = nullptr;
        vForgetTiles();
        // After a failure no entry is current, so the next call tries to load again.
        if (!T_CHART_3D_bLoadDataset(chosen)) return FALSE;
        vQueryDatasetTiles(chosen);
        s_pChart3DCurrentChart = chosen;
    }
    pNVI->ptDataOrigin = s_pChart3DCurrentChart->ptOrigin;
    return TRUE;
}

void T_CHART_3D_vUpdateDamView(NAV_VIEW_INFO* pNVI) {
    const T_CHART_3D_DAM& dam = T_CHART_3D_rDam();
    // The shorter way round the world: centre -20,000,000 and origin 20,000,000 give 76,600, not
    // -40,000,000.
    const S64 dx = T_CHART_3D_s64Wrap((S64)pNVI->ptOffsetCenterMM.x - pNVI->ptDataOrigin.x);
    const S64 dy = (S64)pNVI->ptOffsetCenterMM.y - pNVI->ptDataOrigin.y;
    dam.SetVerticalExageration((float)pNVI->u32VerticalExaggeration);
    dam.SetScreenError(10.0f);
    dam.SetFieldOfViewParams(160.0f, 160.0f, 800);
    dam.SetCameraPos((float)dx, (float)dy, (float)(pNVI->nEyeOffsetMM / 2));
    dam.SetCameraViewDirection(0, 0, -1.0f);

    const DamRect r = {(double)T_CHART_3D_s64Wrap(dx - kViewReach), (double)(dy - kViewReach),
                       (double)T_CHART_3D_s64Wrap(dx + kViewReach), (double)(dy + kViewReach)};
    S32 tiles[T_CHART_3D_MAX_VIEW_TILES];
    S32 n = dam.GetTilesInRect(&r, 1, tiles, T_CHART_3D_MAX_VIEW_TILES);
    if (n < 0) n = 0;
    if (n > T_CHART_3D_MAX_VIEW_TILES) n = T_CHART_3D_MAX_VIEW_TILES;
    pNVI->nNumTiles = n;
    bool same = n == s_nLastNumTiles;
    for (S32 i = 0; i < n && same; i++) same = (U32)tiles[i] == s_u32LastTileIdxArray[i];
    // An unchanged set keeps its existing order, even if the centre has moved a little since it
    // was sorted.
    if (same) return;

    S32 priority[T_CHART_3D_MAX_VIEW_TILES];
    bool anyNear = false;
    for (S32 i = 0; i < n; i++) {
        DamRect t = {0, 0, 0, 0};
        dam.GetTileExtents(tiles[i], &t);
        S32 w = 0, s = 0, e = 0, no = 0;
        bMetres(t.x0, &w), bMetres(t.y0, &s), bMetres(t.x1, &e), bMetres(t.y1, &no);
        auto ns = [&](S32 edge) { return llabs((S64)edge - dy) >> 11; };
        auto we = [&](S32 edge) { return llabs(T_CHART_3D_s64Wrap((S64)edge - dx)) / kDistanceUnit; };
        const S64 ds = ns(s), dn = ns(no), dw = we(w), de = we(e);
        // Needs one tile with all four edges less than 4096 m from the centre.
        if (ds < 2 && dn < 2 && dw < 2 && de < 2) anyNear = true;
        // Beyond the last bucket (a tile wider than the reach across the centre) comes after it.
        priority[i] = (S32)std::min<S64>(kLastPriority + 1, std::max(std::min(dw, de), std::min(ds, dn)));
    }
    if (!anyNear) {
        pNVI->nNumTiles = 0;
        // With the count at zero, the next non-empty query cannot match and is tested for nearness
        // again.
        s_nLastNumTiles = 0;
        return;
    }
    // One pass per bucket, nearest first; tiles of equal priority keep the library's order. For
    // example, dw 3, de 1, ds 0 and dn 2 give max(1, 0) = 1.
    S32 k = 0;
    for (S32 p = 0; p <= kLastPriority + 1; p++)
        for (S32 i = 0; i < n; i++)
            if (priority[i] == p) s_u32TileIdxArray[k++] = (U32)tiles[i];
    for (S32 i = 0; i < n; i++) s_u32LastTileIdxArray[i] = (U32)tiles[i];
    s_nLastNumTiles = n;
}

void T_CHART_3D_vGetTilesInCurrentDataset(BOX_BOUNDS* pTiles, S32 nMax, S32* pnCount) {
    L_MUTEX_LockWait(RES_DAMTILES);
    // The number returned is what was copied, not the total; a null array or a negative nMax gives
    // 0.
    const S32 n = pTiles ? std::min(std::max(nMax, 0), s_nDatasetTileCount) : 0;
    if (n > 0) memcpy(pTiles, s_DatasetTileBounds, sizeof(BOX_BOUNDS) * (size_t)n);
    if (pnCount) *pnCount = n;
    L_MUTEX_Unlock(RES_DAMTILES);
}
