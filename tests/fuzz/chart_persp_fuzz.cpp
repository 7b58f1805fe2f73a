// Vector chart databases, mutated, put on a card and loaded by the chart task, then drawn in the
// perspective view as the highway view does: the map chosen two scales coarser around a centre
// taken from the input's last bytes, the land areas, the shore lines and the navaids with their
// symbols, at a heading and, on request, as over a 3D render. A read past the file's end fails as a
// bad card would; the drawing must end with a status, never read or write outside a buffer, loop,
// or stop the unit.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_persp.h"
#include "charttask/t_chart_persp_land.h"
#include "charttask/t_chart_slots.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "runtime/h_database.h"
#include "vectorkit/pl_defs.h"
#include "view/u_view.h"
#include "vkit_fuzz_unit.h"

namespace {

struct Scene {
    std::vector<UINT32> pixels = std::vector<UINT32>(400 * 480);
    MAPCONTEXT2 map{};
    std::string root, charts;
    explicit Scene(const std::string& dir)
        : root(dir + "/root"), charts(dir + "/root/mnt/mmc0/DEVEDIRO/CHARTS") {
        std::filesystem::create_directories(charts);
        std::filesystem::create_directories(root + "/data");
        setenv("TESSIX_ROOT", root.c_str(), 1);
        setenv("TESSIX_CWD", (root + "/data").c_str(), 1);
        gr_AddStandardFonts();
        plt_InstallPatternsAndBitmaps();
        H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit("PERSP.ZV1");
    // The shared unit's slot helpers: this target opens its input through the card scan instead.
    (void)&s32OpenInput;
    (void)&vCloseInput;
    static Scene* scene = new Scene(u.dir.path());
    const uint8_t* t = size >= 6 ? data + size - 6 : nullptr;
    auto b = [&](int i) { return t ? (int)t[i] : (int)(size >> (i % 4)) & 0xFF; };
    const std::string file = scene->charts + "/FUZZ.ZV1";
    const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) abort();
    close(fd);
    s_data = data;
    s_size = size;
    u.run([&] {
        U_CHART_GENERIC_vSetChartSourceZadavezor();
        T_CHART_vInitChartImages();
        U_CHART_CACHE_vCloseAllChartFiles();
        T_CHART_vFreeAll();
        T_CHART_vLoadCharts(0);
        MAPDIRECTORY2* dir = nullptr;
        const S32* best = nullptr;
        S32 id = -1;
        if (!T_CHART_bEntryMaps(0, &dir, &best, &id) || dir->iNumOfMaps <= 0) return;
        const MAPHEADER2& h = dir->sMapHeader[b(0) % dir->iNumOfMaps];
        const POINT centre = {
            (S32)(h.slLeftInMercatorMeters +
                  ((S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters) * (b(1) % 17) / 16),
            (S32)(h.slBottomInMercatorMeters +
                  ((S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters) * (b(2) % 17) / 16)};
        const S32 scale = 8 + b(3) % 18;
        NAV_VIEW_INFO nvi{};
        nvi.nChartScale = scale;
        nvi.ptCenterMM = nvi.ptOffsetCenterMM = centre;
        gr_InitGC(&nvi.GrContext, PIXELDIM{800, 480}, scene->pixels.data());
        gr_SetBitmapZoom(&nvi.GrContext, 1, 1);
        gr_ResetRotationContext(&nvi.RotContext);
        gr_SetRotationAngle(&nvi.RotContext, (double)(b(5) * 360 / 256));
        T_CHART_vCalculateHighwayParameters(&nvi, 0, 799, SKYVIEW_VIEW_PRIORITY);
        nvi.bPremiumRender = (b(4) & 8) ? TRUE : FALSE;
        nvi.nHorizonMM = 4 * nvi.nEyeOffsetMM;
        T_CHART_vInitializeMapContext(&scene->map, 2048, 1536);
        POINT c = centre;
        if (T_CHART_eChooseView(CHART_FILETYPE_ZV1, scale - 2, &c, &scene->map, &nvi.ptCenterRel, 8, nullptr,
                                nullptr, TRUE, FALSE) != CH2_SUCCESS ||
            scene->map.sMapHeader.slResolutionX == 0 || scene->map.sMapHeader.slResolutionY == 0)
            return;
        if (!nvi.bPremiumRender) T_CHART_eRenderPerspectiveLand(&scene->map, &nvi);
        T_CHART_eRenderPerspectiveLandLineAndNavaids(&scene->map, &nvi, (b(4) & 1) ? FALSE : TRUE,
                                                     (b(4) & 2) ? FALSE : TRUE);
    });
    return 0;
}
