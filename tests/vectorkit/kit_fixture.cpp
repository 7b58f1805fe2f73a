/*
 * Carries a test's chart bytes from a file in the temporary folder into the block cache, runs
 * reads on the chart task, and builds the map context they work on. The slot from open() goes to
 * vSetUpMap(), which is called inside read(). Slots serve until TearDown closes the chart files.
 */
#include "kit_fixture.h"

#include "chartsource/u_chart_cache.h"
#include "fixtures/test_util.h"

TESSIX_LEND_UNIT_TASK(CHARTTASK);

namespace kit_test {

namespace {

// The recovery call takes a plain function and a void pointer, so the std::function travels by
// address and must outlive the call.
void vTrampoline(void* p) {
    (*static_cast<const std::function<void()>*>(p))();
}

}  // namespace

void KitTest::SetUp() {
    tessix_test::vInitRuntime();
    U_CHART_CACHE_vInit();
}

void KitTest::TearDown() {
    U_CHART_CACHE_vCloseAllChartFiles();
}

S32 KitTest::open(const Bytes& bytes) {
    const std::string path = m_dir.file("C" + std::to_string(m_files++) + ".ZV1");
    EXPECT_TRUE(tessix_test::writeBytes(path, bytes));
    return (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_ZV1);
}

bool KitTest::read(const std::function<void()>& fn) {
    bool returned = false;
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        returned =
            U_CHART_CACHE_bRunWithRecovery(vTrampoline, const_cast<std::function<void()>*>(&fn)) != FALSE;
    });
    return returned;
}

void vSetUpMap(MAPCONTEXT2* m, S32 slot, SINT scale, SINT w, SINT h, POINT centre) {
    *m = MAPCONTEXT2();
    MAPHEADER2 headers[1];
    MAPDIRECTORY2 directory = {0, 1, headers};
    CHARTCONFIG2 chart = {slot, 0, 1, {0, 0}};
    ch2_LoadMapDirectory(&chart, &directory, nullptr);
    ch2_ClearMapHeader(m);
    ch2_ClearMapZoom(m);
    ch2_ClearMapView(m);
    ch2_ClearChartView(m);
    ch2_SetMapHeader(m, &headers[0]);
    SetRecordContext(&m->sRecordContext, slot, 0);
    // Zoom needs the header set above, and the view steps follow the zoom.
    ch2_CalcMapZoom(m, scale, w, h);
    BOOL unclamped;
    ch2_CalcMapView(m, &centre, 0, &unclamped);
    ch2_CalcChartView(m);
    m->sVideoSize = {w, h};
}

MapSpec sSquareMap() {
    MapSpec m;
    m.left = 0;
    m.bottom = 0;
    m.right = 1000000;
    m.top = 1000000;
    m.resolutionX = m.resolutionY = 1024;
    return m;
}

}  // namespace kit_test
