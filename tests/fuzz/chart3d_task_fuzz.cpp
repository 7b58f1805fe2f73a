// The 3D chart view over datasets made from the input: a made-up dataset library answers with the
// input's extents, origins, tiles, texture sizes and texture links (any names and rectangles), the
// card folder holds the datasets' files, and the task scans the card, chooses a dataset for a boat
// placed by the input, orders its tiles and draws frames with photos on or off, the cursor moving
// or not, the boat moving between the datasets, and clips and draws lines. Nothing may read or
// write outside a buffer, loop or stop the unit.

#include <stdint.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "charttask/t_chart_3d_task.h"
#include "fixtures/chart3d_fake_dam.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_truetype.h"
#include "runtime/l_sema.h"

namespace {

namespace fake = chart3d_fake;

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t u8() {
        if (!n) return 0;
        n--;
        return *p++;
    }
    int16_t s16() {
        const uint16_t lo = u8(), hi = u8();
        return (int16_t)(lo | hi << 8);
    }
    int32_t s32() {
        const uint32_t lo = (uint16_t)s16(), hi = (uint16_t)s16();
        return (int32_t)(lo | hi << 16);
    }
    // A coordinate: mostly small, now and then one no library should give.
    double coord(double scale) {
        const uint8_t k = u8();
        if (k == 0xFF) return NAN;
        if (k == 0xFE) return 1e12;
        if (k == 0xFD) return -3e9;
        return s16() * scale;
    }
    S32 size() {
        static const S32 kSizes[] = {512, 256, 0,   1,   64,   513, 1024, -5,
                                     511, 300, 128, 600, 2048, 512, 256,  512};
        return kSizes[u8() & 15];
    }
    std::string text(size_t max) {
        std::string s;
        const size_t n = u8() % (max + 1);
        for (size_t i = 0; i < n; i++) s.push_back((char)u8());
        return s;
    }
};

struct Scene {
    tessix_test::TempDir dir;
    std::string charts;
    Scene() {
        tessix_test::vInitRuntime();
        charts = dir.path() + "/root/mnt/mmc0/DEVEDIRO/CHARTS/";
        std::filesystem::create_directories(charts);
        std::filesystem::create_directories(dir.path() + "/data");
        setenv("TESSIX_ROOT", (dir.path() + "/root").c_str(), 1);
        setenv("TESSIX_CWD", (dir.path() + "/data").c_str(), 1);
        G_TRUETYPE_bInit();
        fake::vInstall();
        T_CHART_3D_vInitTask();
    }
};

void vSetS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void vSetBool(const char (&k)[5], BOOLEAN v) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// The boat near the south-west corner of a dataset's extents.
void vPlaceBoat(const fake::Dataset& d, Reader& in) {
    const double cx = std::isfinite(d.extents.x0) ? d.extents.x0 : 0;
    const double cy = std::isfinite(d.extents.y0) ? d.extents.y0 : 0;
    const S32 bx = (S32)std::max(-2e9, std::min(2e9, cx + in.s16()));
    const S32 by = (S32)std::max(-2e9, std::min(2e9, cy + in.s16()));
    vSetS32("ILON", bx);
    vSetS32("ILAT", by);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scene* scene = new Scene;
    Reader in{data, size};
    fake::vInstall();
    std::filesystem::remove_all(scene->charts);
    std::filesystem::create_directories(scene->charts);

    const int datasets = 1 + in.u8() % 3;
    for (int d = 0; d < datasets; d++) {
        fake::Dataset ds;
        ds.path = scene->charts + "D" + std::to_string(d) + ".DDS";
        std::ofstream(ds.path) << "x";
        const double w = in.coord(64), s = in.coord(64);
        ds.extents = {w, s, w + std::fabs(in.coord(16)), s + std::fabs(in.coord(16))};
        ds.originX = in.coord(64), ds.originY = in.coord(64);
        const uint8_t flags = in.u8();
        ds.opens = !(flags & 1), ds.linksOpen = !(flags & 2);
        ds.dataPath = in.text(24);
        const int tiles = in.u8() % 48;
        for (int t = 0; t < tiles; t++) {
            fake::Tile tile;
            tile.number = in.u8() % 64;
            const double x = in.coord(16), y = in.coord(16);
            tile.extents = {x, y, x + in.coord(4), y + in.coord(4)};
            const uint8_t f = in.u8();
            tile.loads = !(f & 1);
            tile.shading = {in.size(), in.size(), 1 + (f >> 1 & 1), f >> 2 & 1};
            tile.height = {in.size(), in.size(), 1 + (f >> 3 & 1), f >> 4 & 1};
            tile.shadingValue = in.u8(), tile.heightValue = in.u8();
            for (fake::Link& l : tile.links) {
                l.present = in.u8() & 1;
                l.name = in.text(20);
                l.left = in.s16(), l.top = in.s16(), l.width = in.size(), l.height = in.size();
            }
            ds.tiles.push_back(tile);
        }
        fake::state().datasets.push_back(ds);
    }
    fake::state().photoResult = in.u8() & 1;
    fake::state().photoValue = (U16)in.s16();

    vSetBool("CSD0", TRUE);
    vSetBool("CSD1", FALSE);
    L_SEMA_Signal(SEMA_CHART3D_SETUP);
    T_CHART_3D_vSetup3dCharts();

    vSetBool("SP3E", TRUE);
    vSetS32("CVEW", (in.u8() & 1) ? SKYVIEW_VIEW_PRIORITY : CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY);
    vSetS32("SZI2", in.u8() % 101);
    vPlaceBoat(fake::state().datasets[0], in);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), (float)(in.s16() % 720), P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NO_TIMEOUT);
    vSetS32("SNBS", 16 + in.u8() % 6);

    const int passes = 1 + in.u8() % 4;
    for (int pass = 0; pass < passes; pass++) {
        const uint8_t f = in.u8();
        vSetBool("SP3O", f & 1);
        s_bGuiActivity = (f & 2) != 0;
        // The boat sails into another dataset (or the same again), whose tile numbers may repeat.
        if (f & 8) vPlaceBoat(fake::state().datasets[in.u8() % datasets], in);
        NAV_VIEW_INFO* v = T_CHART_3D_pTop3DView();
        if (!T_CHART_3D_bPrepareView(v)) continue;
        s_bRenderInProgress = true;
        for (int frame = 0; frame < 6 && s_bRenderInProgress; frame++) T_CHART_3D_vRenderFrame(v);
        POINT a{in.s32(), in.s32()}, b{in.s32(), in.s32()};
        T_CHART_3D_bClipLineTo3DView(&a, &b, &v->RotContext, v);
        POINT p{in.s16(), in.s16()};
        T_CHART_3D_bIn3DView(&p, in.u8() & 127, v);
        T_CHART_3D_vProjectPoint(&p, in.s16(), v->ptOffsetCenterMM, v->ptDataOrigin, nullptr);
        const POINT l0{in.s32(), in.s32()}, l1{in.s32(), in.s32()};
        const S32 alt0 = in.s16(), alt1 = in.s16();
        T_CHART_3D_bDrawClippedLine(&l0, alt0, &l1, alt1, v);
        if (f & 4) {
            MESSAGE_NEW_DATA m{};
            m.Header.Cmd = CMD_ID_NEW_DATA;
            m.FourCharId = FCC("SP3O");
            T_CHART_3D_vHandleNewData(&m);
        }
    }
    T_CHART_3D_vForgetDatasets();
    return 0;
}
