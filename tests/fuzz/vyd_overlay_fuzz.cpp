// The fishing-spot overlay drawn over random views of a searched lake: scale, rotation, pixels per
// metre, the view's extent and centre and the bitmap's size come from the input. Drawing stays in
// the bitmap, and a view that leaves the lake out draws nothing.

#include <stdint.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

#include "base/gp_navig.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "lakechart/vyd_interface.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_log.h"

namespace {

struct Setting {
    tessix_test::TempDir root, data;
    POINT lb{}, rt{};
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::FishLake lake;
        lake.name = "Alder", lake.folder = "alder", lake.cols = 30, lake.rows = 20, lake.cell = 5;
        tessix_test::writeFishLake(root.path() + "/mnt/mmc0/lakes", lake);
        CFishSearch* e = CFishSearch::instance();
        if (!e->bLoadLake("/mnt/mmc0/lakes", "alder", "Alder")) abort();
        FISH_INFO_SPECIES_SEARCH_INFO s{};
        s.s32SearchInfo = 1;
        s.sSearchInfo[0] = {0, 65535, 0, 15, 0, 15, 0, 15, 99, 0, 0, 15};
        if (!e->bSearchSpieces(&s)) abort();
        double x, y, lat1, lon1, lat2, lon2;
        e->vGetLakeCorners(&x, &y, &lat1, &lon1, &lat2, &lon2);
        POSITION p1 = {lat1, lon1}, p2 = {lat2, lon2};
        nv_DegrToMeter(&p1, &lb);
        nv_DegrToMeter(&p2, &rt);
    }
};

template <class T>
T take(const uint8_t*& p, const uint8_t* end) {
    T v{};
    if ((size_t)(end - p) >= sizeof v) memcpy(&v, p, sizeof v), p += sizeof v;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    const uint8_t *p = data, *end = data + size;
    const S32 w = 1 + take<U16>(p, end) % 700, h = 1 + take<U16>(p, end) % 500;
    NAV_VIEW_INFO view;
    memset(&view, 0, sizeof view);
    view.nChartScale = take<S8>(p, end);
    view.nPixelsPerMMM = take<S32>(p, end);
    view.RotContext.IntCosAngle = take<S16>(p, end) % 1025;
    view.RotContext.IntSinAngle = take<S16>(p, end) % 1025;
    // Centre and extent near the lake (offsets in metres), or anywhere when the flag says so.
    const U8 flags = take<U8>(p, end);
    auto coord = [&](S32 base) {
        const S32 v = take<S32>(p, end);
        return flags & 1 ? v : base + v % 2000;
    };
    const S32 cx = coord((s.lb.x + s.rt.x) / 2), cy = coord((s.lb.y + s.rt.y) / 2);
    const S32 left = coord(s.lb.x), bottom = coord(s.lb.y), right = coord(s.rt.x), top = coord(s.rt.y);

    // A margin of guard pixels around the bitmap's rows shows writes outside it.
    const U32 pitch = (U32)((w + 1) & ~1), rows = (U32)((h + 1) & ~1);
    std::vector<U32> buffer(pitch * (rows + 8) / 2, 0xA5A5A5A5u);
    BITMAP b;
    G_BUFFERS_pCreateBitmap((U32)w, (U32)h, &b, buffer.data() + pitch * 2);
    std::vector<U32> guard(buffer);
    int sequence = -7;
    const BOOLEAN drawn = T_Vyd_vRenderVydOverlay(&view, &b, cx, cy, left, bottom, right, top, &sequence);
    if (!drawn && sequence != -7) abort();
    if (drawn && sequence != CFishSearch::instance()->s32GetSequenceNo()) abort();
    const bool outside = (s.lb.x < left && s.rt.x < left) || (s.lb.x > right && s.rt.x > right) ||
                         (s.lb.y < bottom && s.rt.y < bottom) || (s.lb.y > top && s.rt.y > top);
    if (outside && drawn) abort();
    for (size_t i = 0; i < pitch * 2; i++)
        if (buffer[i] != 0xA5A5A5A5u || buffer[buffer.size() - 1 - i] != 0xA5A5A5A5u) abort();
    return 0;
}
