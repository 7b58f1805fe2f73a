// Vector chart databases, mutated, put on a card and loaded by the chart task, then rendered as its
// render tick and the view's fast map do: the map choice at a scale and centre taken from the
// input's last bytes, the fast map in slices, the detailed render with its layer callbacks, the map
// outlines and the port symbols. A read past the file's end fails as a bad card would; the renders
// must end with a status, never read or write outside a buffer, loop, or stop the unit.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_render.h"
#include "charttask/t_chart_slots.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "vectorkit/pl_defs.h"
#include "vkit_fuzz_unit.h"

namespace {

struct Scene {
    std::vector<UINT32> pixels = std::vector<UINT32>(512 * 768);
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
        T_NAV_vRegisterNavBitmaps();
        T_CHART_vRegisterPortBitmaps();
        H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCC("SCMB"), 2, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingBoolean(FCC("SCLG"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
};

// A clock that ends a fast-map slice at every check, so that the slices' hand-over is walked.
U64 u64Hasty(void) {
    static U64 t = 0;
    return t += 70;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit("RENDER.ZV1");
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
        T_CHART_vSetBorderPixels(512, 512, 384, 384);
        MAPDIRECTORY2* dir = nullptr;
        const S32* best = nullptr;
        S32 id = -1;
        if (!T_CHART_bEntryMaps(0, &dir, &best, &id) || dir->iNumOfMaps <= 0) return;
        // A centre inside one of the maps, at a scale around its best zoom.
        const MAPHEADER2& h = dir->sMapHeader[b(0) % dir->iNumOfMaps];
        POINT centre = {
            (S32)(h.slLeftInMercatorMeters +
                  ((S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters) * (b(1) % 17) / 16),
            (S32)(h.slBottomInMercatorMeters +
                  ((S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters) * (b(2) % 17) / 16)};
        const S32 scale = 8 + b(3) % 18;
        T_CHART_vInitializeMapContext(&scene->map, 1024, 768);
        NAV_VIEW_INFO nvi{};
        nvi.nChartScale = scale;
        nvi.ptCenterMM = nvi.ptOffsetCenterMM = centre;
        nvi.nPixelsPerMMM = (S32)(1LL << (32 - scale));
        nvi.bOldEyes = (b(4) & 1) ? TRUE : FALSE;
        gr_InitGC(&nvi.GrContext, PIXELDIM{1024, 768}, scene->pixels.data());
        gr_SetBitmapZoom(&nvi.GrContext, 1, 1);
        gr_ResetRotationContext(&nvi.RotContext);
        gr_SetRotationAngle(&nvi.RotContext, (double)(b(5) * 360 / 256));
        nvi.CenterOffset = {512, 384};
        S32 suit = 0;
        BOOLEAN covered = FALSE;
        if (T_CHART_eChooseView(CHART_FILETYPE_ZV1, scale, &centre, &scene->map, &nvi.ptCenterRel,
                                (b(4) & 2) ? 24 : 6, &suit, &covered, TRUE, nvi.bOldEyes) != CH2_SUCCESS)
            return;
        T_CHART_vSetFastMapClock((b(4) & 4) ? u64Hasty : nullptr);
        ERRORCODE rc = T_CHART_ABANDONED;
        for (int i = 0; i < 64 && rc == T_CHART_ABANDONED; i++)
            rc = T_CHART_eRenderFastMap(&scene->map, nullptr, &nvi, i > 0 ? TRUE : FALSE);
        T_CHART_vSetFastMapClock(nullptr);
        static CHART_IMAGE image;
        image.MapContext = scene->map;
        image.bChartView = TRUE;
        T_CHART_vSetRenderTarget(&nvi, &image);
        RESOURCECONTEXT2* res = nullptr;
        T_CHART_bGetResourceContext(&res, id);
        S32 pct = 0;
        if (res) T_CHART_eRenderDetailedMap(&scene->map, res, &nvi, &pct, TRUE, CHART_TYPE_MAIN);
        T_CHART_vSetRenderTarget(nullptr, nullptr);
        T_CHART_vRenderMapBorders(&nvi);
        T_CHART_vRenderLatLonLines(&nvi, TRUE);
        T_CHART_eRenderPortPageInfo(&nvi);
    });
    return 0;
}
