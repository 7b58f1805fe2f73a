#pragma once
// What the 3D chart view's files share: the dataset directory and tile order (t_chart_3d_dir), the
// task with its texture cache and renderer instance (t_chart_3d), the published frame and the
// overlay services (t_chart_3d_view). Everything here belongs to the 3D task unless it says so.

#include <atomic>

#include "base/u_nav_view.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_3d_dam.h"
#include "charttask/ts_display.h"

constexpr S32 T_CHART_3D_MAX_CHARTS = 64;
constexpr S32 T_CHART_3D_MAX_DATASET_TILES = 16384;
constexpr S32 T_CHART_3D_MAX_VIEW_TILES = 128;
constexpr S32 T_CHART_3D_TEXTURES = 128;
constexpr S32 T_CHART_3D_TEXTURE_SIDE = 512;
constexpr S64 T_CHART_3D_WORLD = 40076600, T_CHART_3D_HALF_WORLD = 20038300;
constexpr S32 T_CHART_3D_MAX_NORTHING = 15433198;

struct CHART_3D_DIR_ENTRY {
    BOX_BOUNDS sChartBounds;
    POINT ptOrigin;
    char* filename;  // pool block
    int nDevice;
};

// The table of the dataset library calls in use.
const T_CHART_3D_DAM& T_CHART_3D_rDam(void);
// x brought into -20,038,300..20,038,300.
inline S64 T_CHART_3D_s64Wrap(S64 x) {
    if (x > T_CHART_3D_HALF_WORLD) return x - T_CHART_3D_WORLD;
    if (x < -T_CHART_3D_HALF_WORLD) return x + T_CHART_3D_WORLD;
    return x;
}

// Dataset directory and tile order (t_chart_3d_dir.cpp).
extern CHART_3D_DIR_ENTRY s_Chart3dDirectory[T_CHART_3D_MAX_CHARTS];
extern U32 s_u32Num3dCharts;
extern CHART_3D_DIR_ENTRY* s_pChart3DCurrentChart;
extern U32 s_u32TileIdxArray[T_CHART_3D_MAX_VIEW_TILES];
void T_CHART_3D_vSetup3dCharts(void);
BOOLEAN T_CHART_3D_bLoadDataset(CHART_3D_DIR_ENTRY* pChart);
// The dataset that holds pNVI's offset centre made current (loaded when it changes); its origin into
// ptDataOrigin. FALSE when none holds it or it does not load.
BOOLEAN T_CHART_3D_bChooseDataset(tag_NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vUpdateDamView(tag_NAV_VIEW_INFO* pNVI);
// Forgets the directory (file names freed) and closes the dataset, as a rescan does first.
void T_CHART_3D_vForgetDatasets(void);
// Scans one folder of datasets into the directory (the rescan's step for a card slot).
void T_CHART_3D_vScanFolder(const char* pcFolder, int nDevice);

// Task (t_chart_3d.cpp).
extern tsDisplay s_Display;
extern std::atomic<bool> s_b3DDataAvailable;
void T_CHART_3D_vInitTextureCache(void);
void T_CHART_3D_vUpdate3DView(tag_NAV_VIEW_INFO* pNVI);
// Whether the calling thread is the 3D task (its live renderer may be used without a lock).
BOOLEAN T_CHART_3D_bOnTask(void);
// Marks the calling thread as the 3D task (the task itself, and tests that step it).
void T_CHART_3D_vBecomeTask(void);

// Published frame and view stack (t_chart_3d_view.cpp).
void T_CHART_3D_vPublishFrame(const tag_NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vInvalidateFrame(void);
// The view stack's base record (the task's own).
tag_NAV_VIEW_INFO* T_CHART_3D_pTop3DView(void);
void T_CHART_3D_vInitViewStack(void);
