// One overlay frame on an 800 x 480 chart image with everything in view: 3,000 waypoint-table
// slots of waypoints, 50 routes of 50 points, 50 saved tracks of 10,000 points (loaded from their
// flash files on the first frame and kept decoded while the files stay the same), a full current
// track and 150 moving AIS targets. The
// frame is timed warm and cold (the first after the store was filled) against drawing the same
// route and track segments, already in pixels, straight with the raster line routine (counter
// vs_direct_lines). The frame budget is 20 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "base/gp_navig.h"
#include "graphics/g_buffers.h"
#include "nav/t_nav.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_overlay.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr S32 kZoom = 16;  // 16 Mercator metres a pixel: the image spans about 12.8 by 7.7 km
constexpr int kTrackPoints = 10000;

struct Scene {
    std::vector<U32> pixels = std::vector<U32>(800 * 480 / 2);
    BITMAP bitmap{};
    NAV_VIEW_INFO nvi{};
    POINT centre{};
    std::vector<POINT> segments;  // pairs of pixels: every route leg and track step of the frame
};

POINT pixelOf(const Scene& s, POINT mm) {
    POINT p = T_NAV_ptOffset(&s.nvi, mm);
    return T_NAV_ptToPixel(&s.nvi, p);
}

// Deleting and writing the store's files must not flush the machine's file systems.
void noFlush() {}

void fill(Scene& s) {
    FS_vSetFlushFunction(noFlush);
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    POSITION pos = {45.0, 10.0};
    nv_DegrToMeter(&pos, &s.centre);
    G_BUFFERS_pCreateBitmap(800, 480, &s.bitmap, s.pixels.data());
    s.nvi.pBitmap = &s.bitmap;
    T_NAV_vBindContext(&s.nvi);
    s.nvi.ptCenterMM = s.nvi.ptBoatMM = s.centre;
    s.nvi.CenterOffset = POINT{400, 240};
    s.nvi.nWindowWidth = 800, s.nvi.nWindowHeight = 480;
    s.nvi.nChartScale = kZoom;
    s.nvi.nPixelsPerMMM = 1 << (32 - kZoom);
    gr_ResetRotationContext(&s.nvi.RotContext);
    std::mt19937 rng(46);
    std::uniform_int_distribution<S32> dx(-6000, 6000), dy(-3600, 3600);
    auto inView = [&] { return POINT{s.centre.x + dx(rng), s.centre.y + dy(rng)}; };

    std::vector<U16> slots;
    for (int i = 0; i < MAX_WAYPOINTS; i++) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_TEMPORARY;
        w.u8Icon = (U8)(i % 83);
        w.pt = inView();
        snprintf(w.sName, sizeof w.sName, "W%04d", i);
        const U16 slot = T_NAV_nAddWaypoint(&w, FALSE);
        if (slot == NAV_NO_INDEX) break;
        slots.push_back(slot);
    }
    for (int r = 0; r < MAX_ROUTES; r++) {
        ROUTE route{};
        for (int k = 0; k < MAX_ROUTE_POINTS; k++)
            route.anWaypoint[route.nCount++] = slots[(r * 50 + k) % slots.size()];
        T_NAV_nAddRoute(&route);
        for (int k = 0; k + 1 < MAX_ROUTE_POINTS; k++) {
            s.segments.push_back(pixelOf(s, T_NAV_pGetWaypoint(route.anWaypoint[k])->pt));
            s.segments.push_back(pixelOf(s, T_NAV_pGetWaypoint(route.anWaypoint[k + 1])->pt));
        }
    }
    static TRACK track;
    auto walk = [&](TRACK& t, int points) {
        U_NAV_vClearTrack(&t.sHeader);
        POINT p = inView(), prev = p;
        std::uniform_int_distribution<S32> step(-60, 60);
        for (int k = 0; k < points; k++) {
            p = POINT{std::clamp(p.x + step(rng), s.centre.x - 6000, s.centre.x + 6000),
                      std::clamp(p.y + step(rng), s.centre.y - 3600, s.centre.y + 3600)};
            U_NAV_vAddTrackPoint(&t, p, 0, FALSE);
            if (k > 0) {
                s.segments.push_back(pixelOf(s, prev));
                s.segments.push_back(pixelOf(s, p));
            }
            prev = p;
        }
    };
    for (int t = 0; t < MAX_TRACKS; t++) {
        walk(track, kTrackPoints);
        const U16 slot = T_NAV_nAddTrack(&track, 0, "Bench", TRUE);
        if (slot != NAV_NO_INDEX) T_NAV_bSetTrackStyle(slot, 2);
    }
    walk(s_CurrentTrack, MAX_TRACK_DELTAS);
    H_DATABASE_bUpdateValueU32(FCC("SNCP"), 2, P_NORMAL);

    s_aAisDB.NumOfTargets = AIS_MAX_TARGETS;
    for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
        ais_DeviceInfo& a = s_aAisDB.TargetStruct[i];
        a = ais_DeviceInfo{};
        POINT p = inView();
        POSITION g;
        nv_MeterToDegr(&p, &g);
        a.aisInfo.Latitude = g.lat, a.aisInfo.Longitude = g.lon;
        a.aisInfo.Cog = (double)(i * 37 % 360);
        a.aisInfo.Sog = 8;
        a.aisInfo.ShipType = (UCHAR)(20 + i % 70);
        a.aisInfo.MMSI = 200000000 + i;
        a.aisInfo.TCPA = 5;
        a.aisInfo.validityFlag[AIS_VALID_COG] = TRUE;
        a.bAisAlarmActive = i % 10 == 0;
    }
    for (FOURCHARID k : {FCC("SAIS"), FCC("SNUP"), FCC("SLBL")})
        H_DATABASE_bUpdateValueBoolean(k, TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SCCP"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ISOG"), 5.0f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("STCL"), 6.0f, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CCRT"), -1, P_NORMAL);
}

void direct(Scene& s) {
    GR_CONTEXT* gc = &s.nvi.GrContext;
    gr_SetColor(gc, 23);
    for (size_t i = 0; i + 1 < s.segments.size(); i += 2) {
        gr_SetAbsPenPos(gc, s.segments[i].x, s.segments[i].y);
        gr_DrawAbsLine(gc, s.segments[i + 1].x, s.segments[i + 1].y);
    }
}

void BM_NavOverlayFrame(benchmark::State& state) {
    Scene s;
    fill(s);
    const auto c0 = Clock::now();
    T_NAV_vDrawChartOverlay(&s.nvi, TRUE, FALSE);
    const double coldMs = std::chrono::duration<double, std::milli>(Clock::now() - c0).count();
    double refMs = 1e300;
    for (int round = 0; round < 4; round++) {
        const auto t0 = Clock::now();
        direct(s);
        refMs = std::min(refMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const auto t0 = Clock::now();
    for (auto _ : state) {
        std::fill(s.pixels.begin(), s.pixels.end(), 0x3A9C3A9Cu);
        T_NAV_vDrawChartOverlay(&s.nvi, TRUE, FALSE);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_direct_lines"] = ms / refMs;
    state.counters["cold_ms"] = coldMs;
    state.counters["of_20ms_budget"] = ms / 20.0;
    state.counters["segments"] = (double)s.segments.size() / 2;
    // The programs's other benchmarks start from an empty store and pool.
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    s_aAisDB.NumOfTargets = 0;
}
BENCHMARK(BM_NavOverlayFrame)->Unit(benchmark::kMillisecond);

}  // namespace
