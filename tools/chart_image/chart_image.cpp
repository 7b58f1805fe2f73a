// Renders the main chart window of a vector-kit card as the chart task does on its render tick (or
// the fast map the view shows meanwhile) and writes the 1024 x 768 image as PNG:
//
//     chart_image CARD LAT,LON SCALE [--fast] [--rotation R] [--grid] [--borders N] [--night] -o OUT.png
//
// CARD is a card folder holding DEVEDIRO/CHARTS/ (as tools/vkit_gen makes it); the boat lies at
// LAT,LON (degrees) heading R degrees, the chart scale is SCALE (8 to 25); --rotation turns the chart
// heading-up; --grid draws the latitude/longitude lines ("SCLG"), --borders sets the map outlines
// ("SCMB": 0 none, 1 card maps, the default, 2 all); --night takes the night palettes ("SPAL" 3).
// The other chart settings are the unit's defaults. Exit status 0, 1 when no image was rendered, 2
// for bad arguments.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "base/gp_navig.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_render.h"
#include "charttask/t_chart_slots.h"
#include "charttask/t_chart_task.h"
#include "graphics/g_color.h"
#include "graphics/g_png.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "vectorkit/pl_defs.h"

namespace {

struct Options {
    double lat = 0, lon = 0, rotation = 0;
    S32 scale = 0;
    bool fast = false, grid = false, night = false;
    U32 borders = 1;
};

Options s_o;
std::vector<U16> s_image(1024 * 768, 0);
bool s_rendered = false;
std::mutex s_m;
std::condition_variable s_cv;
bool s_done = false;

void vS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void vU32(const char (&k)[5], U32 v) {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void vFastMap(POINT centre) {
    static MAPCONTEXT2 map;
    T_CHART_vInitializeMapContext(&map, 1024, 768);
    NAV_VIEW_INFO nvi{};
    nvi.nChartScale = s_o.scale;
    nvi.ptCenterMM = nvi.ptOffsetCenterMM = centre;
    if (T_CHART_eChooseView(CHART_FILETYPE_ZV1, s_o.scale, &centre, &map, &nvi.ptCenterRel,
                            T_CHART_s32AllowedOverzoom(), nullptr, nullptr, TRUE, FALSE) != CH2_SUCCESS)
        return;
    // The pane under a fast map is the chart background, as the view fills it.
    const UINT32 ground = COLOR_colEntry(T_CHART_BACKGROUND_ENTRY);
    std::vector<UINT32> words(512 * 768, ground | ground << 16);
    gr_InitGC(&nvi.GrContext, PIXELDIM{1024, 768}, words.data());
    gr_SetBitmapZoom(&nvi.GrContext, 1, 1);
    gr_ResetRotationContext(&nvi.RotContext);
    if (s_o.rotation != 0) gr_SetRotationAngle(&nvi.RotContext, s_o.rotation);
    nvi.CenterOffset = {512, 384};
    nvi.nPixelsPerMMM = (S32)(1LL << (32 - s_o.scale));
    ERRORCODE rc = T_CHART_ABANDONED;
    for (BOOLEAN more = FALSE; rc == T_CHART_ABANDONED; more = TRUE)
        rc = T_CHART_eRenderFastMap(&map, nullptr, &nvi, more);
    T_CHART_vRenderMapBorders(&nvi);
    if (s_o.grid) T_CHART_vRenderLatLonLines(&nvi, FALSE);
    memcpy(s_image.data(), words.data(), s_image.size() * 2);
    s_rendered = true;
}

void vChartTask() {
    // The unit's defaults of the drawing settings (safety depth, detail, soundings ...), weaker than
    // what the options set below.
    T_CHART_vSetDefaultSettings(FALSE);
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    T_CHART_vInitChartImages();
    T_CHART_vReloadCharts(0);
    POSITION p = {s_o.lat, s_o.lon};
    POINT centre{};
    nv_DegrToMeter(&p, &centre);
    vS32("CVEW", 41);
    vS32("ILAT", centre.y);
    vS32("ILON", centre.x);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), (float)s_o.rotation, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NO_TIMEOUT);
    vU32("SCOR", s_o.rotation != 0 ? 1 : 0);
    vS32("SNCS", s_o.scale);
    vU32("SCMB", s_o.borders);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SCLG"), s_o.grid ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    T_CHART_vSetBorderPixels(512, 512, 384, 384);
    if (s_o.fast) {
        vFastMap(centre);
    } else if (T_CHART_bBackgroundRender((U32)s_o.scale, CHART_TYPE_MAIN, TRUE)) {
        if (CHART_IMAGE* img = T_CHART_pNewestChartImage()) {
            if (img->nChartScale == s_o.scale && img->bRenderComplete) {
                memcpy(s_image.data(), img->pBitmap->pBuffer, s_image.size() * 2);
                s_rendered = true;
            }
        }
    }
    std::lock_guard<std::mutex> lock(s_m);
    s_done = true;
    s_cv.notify_all();
}

int usage() {
    fprintf(
        stderr,
        "usage: chart_image CARD LAT,LON SCALE [--fast] [--rotation R] [--grid] [--borders N] [--night] -o "
        "OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    std::vector<const char*> pos;
    const char* out = nullptr;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--fast") {
            s_o.fast = true;
        } else if (a == "--grid") {
            s_o.grid = true;
        } else if (a == "--night") {
            s_o.night = true;
        } else if (a == "--rotation" && v) {
            s_o.rotation = atof(argv[++i]);
        } else if (a == "--borders" && v) {
            s_o.borders = (U32)atoi(argv[++i]);
        } else if (a == "-o" && v) {
            out = argv[++i];
        } else if (a[0] != '-' || (a.size() > 1 && (a[1] == '.' || (a[1] >= '0' && a[1] <= '9')))) {
            pos.push_back(argv[i]);
        } else {
            return usage();
        }
    }
    if (pos.size() != 3 || !out || sscanf(pos[1], "%lf,%lf", &s_o.lat, &s_o.lon) != 2) return usage();
    s_o.scale = atoi(pos[2]);
    if (s_o.scale < 8 || s_o.scale > 25 || !(s_o.lat >= -85 && s_o.lat <= 85) ||
        !(s_o.lon >= -180 && s_o.lon <= 180))
        return usage();
    std::error_code ec;
    const std::string card = std::filesystem::absolute(pos[0], ec).string();
    if (!std::filesystem::is_directory(card + "/DEVEDIRO/CHARTS", ec)) {
        fprintf(stderr, "chart_image: %s has no DEVEDIRO/CHARTS folder\n", pos[0]);
        return 2;
    }
    // The card goes into slot 0 of a root of its own.
    char root[] = "/tmp/chart_image-XXXXXX";
    if (!mkdtemp(root)) return 2;
    std::filesystem::create_directories(std::string(root) + "/mnt", ec);
    std::filesystem::create_directory_symlink(card, std::string(root) + "/mnt/mmc0", ec);
    std::filesystem::create_directories(std::string(root) + "/data", ec);
    setenv("TESSIX_ROOT", root, 1);
    setenv("TESSIX_CWD", (std::string(root) + "/data").c_str(), 1);
    opt_nolog = TRUE;
    TaskParams[CHARTTASK - 1].TParamStartFunction = vChartTask;
    LSVC_vInitObjects();
    U_CONVERT_vInitialiseConversionUtility();
    U_CHART_CACHE_vInit();
    // The palettes as the chart task loads them at its start.
    H_DATABASE_bUpdateEverythingU32(FCC("SPAL"), s_o.night ? 3 : 1, P_NORMAL, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    T_CHART_vLoadPalettes();
    gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
    gr_AddStandardFonts();
    T_NAV_vRegisterNavBitmaps();
    T_CHART_vRegisterPortBitmaps();
    // The card's aerial photos are read through the image toolkit, as the unit starts it.
    T_CHART_3D_vInitImageToolkit();
    if (GL_bIsError(plt_InstallPatternsAndBitmaps())) return 2;
    H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    int rc = 2;
    if (L_TASK_Start(CHARTTASK) == 0) {
        std::unique_lock<std::mutex> lock(s_m);
        s_cv.wait(lock, [] { return s_done; });
        rc = s_rendered ? 0 : 1;
    }
    if (rc != 2 && !G_PNG_bWriteRGB565(out, s_image.data(), 1024, 768, 1024)) {
        fprintf(stderr, "chart_image: %s cannot be written\n", out);
        rc = 2;
    }
    if (rc == 1) fprintf(stderr, "chart_image: no chart image was rendered\n");
    std::filesystem::remove_all(root, ec);
    return rc;
}
