// One perspective (sky-view) frame of the navigation overlay and compass with the store full:
// 3,000 waypoint-table slots, 50 routes of 50 points with one being navigated, 50 saved tracks of
// 10,000 points loaded from flash each frame, a full current track, 150 AIS targets and the target
// rings, all within the view's 4 eye offsets. Timed cold and warm against drawing the visible
// segments, already projected, with the raster line routine (counter vs_direct_lines); the frame
// budget is 10 ms. All in thread CPU time, which the machine's load leaves alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "base/gp_navig.h"
#include "graphics/g_buffers.h"
#include "nav/t_nav_highway.h"
#include "nav/t_nav_internal.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"
#include "thread_clock.h"

namespace {

using tessix_bench::threadSeconds;
constexpr S32 kScale = 18;  // "SNBS" default: the eye 4096 Mercator metres behind the boat

struct Frame {
    std::vector<U32> pixels = std::vector<U32>(800 * 480 / 2);
    BITMAP bitmap{};
    NAV_VIEW_INFO nvi{};
    std::vector<POINT> ground;  // pairs of Mercator points: route legs and track steps
};

void keepFiles() {}

void build(Frame& f) {
    FS_vSetFlushFunction(keepFiles);
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    G_BUFFERS_pCreateBitmap(800, 480, &f.bitmap, f.pixels.data());
    NAV_VIEW_INFO& v = f.nvi;
    v.pBitmap = &f.bitmap;
    T_NAV_vBindContext(&v);
    const POSITION at = {45.0, 10.0};
    nv_DegrToMeter(&at, &v.ptCenterMM);
    v.ptBoatMM = v.ptOffsetCenterMM = v.ptCenterMM;
    v.CenterOffset = POINT{400, 551};
    v.nChartScale = kScale;
    v.nEyeOffsetMM = 1 << (kScale - 6);
    v.nHorizonMM = 4 * v.nEyeOffsetMM;
    v.nPixelsPerMMM = 14 << (32 - kScale);
    v.fHeading = v.fBoatHeading = 20;
    gr_ResetRotationContext(&v.RotContext);
    gr_SetRotationAngle(&v.RotContext, 20);

    // Everything lies in a box of 4 eye offsets around the boat, most of it in view.
    std::mt19937 rng(47);
    const S32 e4 = 4 * v.nEyeOffsetMM;
    std::uniform_int_distribution<S32> d(-e4, e4);
    const POINT c = v.ptCenterMM;
    const auto near = [&] { return POINT{c.x + d(rng), c.y + d(rng)}; };
    std::vector<U16> slots;
    for (int i = 0; i < MAX_WAYPOINTS; i++) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_TEMPORARY;
        w.pt = near();
        snprintf(w.sName, sizeof w.sName, "P%04d", i);
        const U16 slot = T_NAV_nAddWaypoint(&w, FALSE);
        if (slot == NAV_NO_INDEX) break;
        slots.push_back(slot);
    }
    for (int r = 0; r < MAX_ROUTES; r++) {
        ROUTE route{};
        for (int k = 0; k < MAX_ROUTE_POINTS; k++)
            route.anWaypoint[route.nCount++] = slots[(r * 7 + k * 3) % slots.size()];
        const U16 slot = T_NAV_nAddRoute(&route);
        if (r == 0 && slot != NAV_NO_INDEX) {
            s_CurrentRoute = route;
            s_pCurrentRoute = T_NAV_pGetRoute(slot);
            for (int k = 0; k < MAX_ROUTE_POINTS; k++)
                s_ptRoutePoint[k] = T_NAV_pGetWaypoint(route.anWaypoint[k])->pt;
            s_nRoutePointUsed = MAX_ROUTE_POINTS;
            s_nRoutePointTarget = 10;
            for (int k = 0; k + 1 < MAX_ROUTE_POINTS; k++) {
                f.ground.push_back(s_ptRoutePoint[k]);
                f.ground.push_back(s_ptRoutePoint[k + 1]);
            }
        }
    }
    H_DATABASE_bUpdateValueU32(FCC("ITWP"), slots[0], P_NORMAL);
    static TRACK track;
    const auto wander = [&](TRACK& t, int n) {
        U_NAV_vClearTrack(&t.sHeader);
        POINT p = near();
        std::uniform_int_distribution<S32> step(-30, 30);
        for (int k = 0; k < n; k++) {
            const POINT q{std::clamp(p.x + step(rng), c.x - e4, c.x + e4),
                          std::clamp(p.y + step(rng), c.y - e4, c.y + e4)};
            U_NAV_vAddTrackPoint(&t, q, 0, FALSE);
            if (k > 0) f.ground.push_back(p), f.ground.push_back(q);
            p = q;
        }
    };
    for (int t = 0; t < MAX_TRACKS; t++) {
        wander(track, 10000);
        const U16 slot = T_NAV_nAddTrack(&track, 0, "Bench", TRUE);
        if (slot != NAV_NO_INDEX) T_NAV_bSetTrackStyle(slot, 2);
    }
    wander(s_CurrentTrack, MAX_TRACK_DELTAS);
    H_DATABASE_bUpdateValueU32(FCC("SNCP"), 2, P_NORMAL);
    s_aAisDB.NumOfTargets = AIS_MAX_TARGETS;
    for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
        ais_DeviceInfo& a = s_aAisDB.TargetStruct[i];
        a = ais_DeviceInfo{};
        POINT p = near();
        POSITION g;
        nv_MeterToDegr(&p, &g);
        a.aisInfo.Latitude = g.lat, a.aisInfo.Longitude = g.lon;
        a.aisInfo.ShipType = (UCHAR)(20 + i % 70);
        a.aisInfo.MMSI = 300000000 + i;
    }
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
}

// The visible ground segments, projected once, drawn as plain lines.
struct Direct {
    std::vector<POINT> px;
    explicit Direct(const Frame& f) {
        const NAV_PERSPECTIVE p(&f.nvi);
        for (size_t i = 0; i + 1 < f.ground.size(); i += 2) {
            const POINT a = T_NAV_ptOffset(&f.nvi, f.ground[i]), b = T_NAV_ptOffset(&f.nvi, f.ground[i + 1]);
            if (!p.bVisible(a) || !p.bVisible(b)) continue;
            px.push_back(p.ptProject(a));
            px.push_back(p.ptProject(b));
        }
    }
    void draw(Frame& f) const {
        GR_CONTEXT* gc = &f.nvi.GrContext;
        gr_SetColor(gc, 7);
        for (size_t i = 0; i + 1 < px.size(); i += 2) {
            gr_SetAbsPenPos(gc, px[i].x, px[i].y);
            gr_DrawAbsLine(gc, px[i + 1].x, px[i + 1].y);
        }
    }
};

void BM_NavHighwayFrame(benchmark::State& state) {
    Frame f;
    build(f);
    const auto frame = [&] {
        std::fill(f.pixels.begin(), f.pixels.end(), 0x5C775C77u);
        T_NAV_vDrawHighwayOverlay(&f.nvi);
        T_NAV_vDrawHighwayCompass(&f.nvi);
    };
    const double c0 = threadSeconds();
    frame();
    const double coldMs = (threadSeconds() - c0) * 1e3;
    const Direct direct(f);
    double refMs = 1e300;
    for (int round = 0; round < 4; round++) {
        const double t0 = threadSeconds();
        direct.draw(f);
        refMs = std::min(refMs, (threadSeconds() - t0) * 1e3);
    }
    const double t0 = threadSeconds();
    for (auto _ : state) frame();
    const double ms = (threadSeconds() - t0) * 1e3 / (double)state.iterations();
    state.counters["vs_direct_lines"] = ms / refMs;
    state.counters["cold_ms"] = coldMs;
    state.counters["of_10ms_budget"] = ms / 10.0;
    state.counters["visible_segments"] = (double)direct.px.size() / 2;
    // The program's other benchmarks start from an empty store and pool.
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    s_CurrentRoute = ROUTE{};
    s_pCurrentRoute = nullptr;
    s_nRoutePointUsed = s_nRoutePointTarget = 0;
    s_aAisDB.NumOfTargets = 0;
    H_DATABASE_bUpdateValueU32(FCC("ITWP"), 0xFFFF, P_NORMAL);
}
BENCHMARK(BM_NavHighwayFrame)->Unit(benchmark::kMillisecond);

}  // namespace
