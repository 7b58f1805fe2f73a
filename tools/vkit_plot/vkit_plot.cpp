// Draws a window of a vector chart database through the chart layer plotter into a PNG picture:
//
//     vkit_plot FILE --centre LAT,LON --range NM [--angle DEG] [--large] [--night] [--us]
//               [--no-sectors] [--detail N] [--safety D] [--size W H] -o OUT.png
//
// The map holding the centre is drawn at the zoom of the range (nautical miles across the window's
// half height), rotated by the angle, in large print, night colours or the US presentation when
// asked; --detail 1 and 3 draw the everyday groups only, 2 (the default) everything. The colours are
// the chart task's: its day palettes, or with --night its night palettes, over its chart background.
// Exit status 0, 1 when a read of the file failed or the plotter answered an error, 2 for bad
// arguments.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "chartsource/u_chart_cache.h"
#include "charttask/t_chart_render.h"
#include "charttask/t_chart_task.h"
#include "graphics/g_color.h"
#include "graphics/g_png.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "vectorkit/pl_defs.h"
#include "vkit_plot/vkit_draw.h"

namespace {

VKIT_PLOT_OPTIONS s_o;
S32 s_slot = -1;
int s_w = 800, s_h = 480;
bool s_whole = false;
U32 s_status = 0;
std::vector<UINT32> s_pixels;
GR_CONTEXT s_gc;
std::mutex s_m;
std::condition_variable s_cv;
bool s_done = false;
bool s_night = false;

void vChartTask() {
    std::unique_ptr<GL_POLYFILL> fill(new GL_POLYFILL());
    std::vector<UINT32> mask((size_t)(s_w / 32 + 2) * (s_h + 1));
    gr_PolyFillInit(fill.get(), s_w, s_h, mask.data());
    s_whole = VKIT_bPlot(s_slot, s_o, &s_gc, fill.get(), &s_status);
    std::lock_guard<std::mutex> lock(s_m);
    s_done = true;
    s_cv.notify_all();
}

int usage() {
    fprintf(stderr,
            "usage: vkit_plot FILE --centre LAT,LON --range NM [--angle DEG] [--large] [--night] [--us]\n"
            "                 [--no-sectors] [--detail N] [--safety D] [--size W H] -o OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    const char* file = nullptr;
    const char* out = nullptr;
    bool centre = false;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--centre" && v && sscanf(v, "%lf,%lf", &s_o.dLat, &s_o.dLon) == 2) {
            centre = true;
            i++;
        } else if (a == "--range" && v) {
            s_o.dRange = atof(argv[++i]);
        } else if (a == "--angle" && v) {
            s_o.dAngle = atof(argv[++i]);
        } else if (a == "--detail" && v) {
            s_o.iDetail = atoi(argv[++i]);
        } else if (a == "--safety" && v) {
            s_o.iSafety = atoi(argv[++i]);
        } else if (a == "--size" && i + 2 < argc) {
            s_w = atoi(argv[++i]);
            s_h = atoi(argv[++i]);
        } else if (a == "--large") {
            s_o.bLargePrint = true;
        } else if (a == "--night") {
            s_night = true;
        } else if (a == "--us") {
            s_o.bUS = true;
        } else if (a == "--no-sectors") {
            s_o.bSectors = false;
        } else if (a == "-o" && v) {
            out = argv[++i];
        } else if (!file && a[0] != '-') {
            file = argv[i];
        } else {
            return usage();
        }
    }
    if (!file || !out || !centre || !(s_o.dRange > 0) || s_o.iDetail < 1 || s_o.iDetail > 3 || s_w < 16 ||
        s_h < 16 || s_w > 4096 || s_h > 4096)
        return usage();
    opt_nolog = TRUE;
    TaskParams[CHARTTASK - 1].TParamStartFunction = vChartTask;
    LSVC_vInitObjects();
    U_CHART_CACHE_vInit();
    // The palettes of the night-mode setting's values, as the chart task loads them.
    T_CHART_vLoadPalettesOf(s_night ? 3 : 1);
    gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
    gr_AddStandardFonts();
    if (GL_bIsError(plt_InstallPatternsAndBitmaps())) return 2;
    // The chart background, with which the chart task clears an image before the layers.
    const U32 ground = COLOR_colEntry(T_CHART_BACKGROUND_ENTRY);
    s_pixels.assign((size_t)((s_w + 1) / 2) * s_h, ground | ground << 16);
    gr_InitGC(&s_gc, PIXELDIM{s_w, s_h}, s_pixels.data());
    s_slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, file, CHART_FILETYPE_ZV1);
    if (s_slot < 0) {
        fprintf(stderr, "vkit_plot: %s does not open\n", file);
        return 2;
    }
    if (L_TASK_Start(CHARTTASK) != 0) return 2;
    {
        std::unique_lock<std::mutex> lock(s_m);
        s_cv.wait(lock, [] { return s_done; });
    }
    const U32 pitch = (U32)((s_w + 1) / 2) * 2;
    if (!G_PNG_bWriteRGB565(out, reinterpret_cast<const U16*>(s_pixels.data()), (U32)s_w, (U32)s_h, pitch)) {
        fprintf(stderr, "vkit_plot: %s cannot be written\n", out);
        return 2;
    }
    if (!s_whole) fprintf(stderr, "vkit_plot: read failed: drawing abandoned\n");
    if ((s_status & 0xF0000000u) == 0) fprintf(stderr, "vkit_plot: plotter status 0x%X\n", s_status);
    return s_whole && (s_status & 0xF0000000u) != 0 ? 0 : 1;
}
