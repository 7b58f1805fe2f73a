// The navigation task's one-second cycle as the unit runs it while navigating a 50-point route in
// normal operation: a track point recorded and logged each cycle, 150 AIS targets checked. Against
// the same navigation-maths calls (the rhumb lines of the cycle and of the remaining legs) in a
// plain loop. And the start-up replay of two full current-track logs against a plain read of the
// same two files.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "bench_task.h"
#include "nav/t_nav.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"

namespace {

constexpr int kRoutePoints = 50;
constexpr U32 kNow = 1700000000;

POINT pointOf(double lat, double lon) {
    POSITION p = {lat, lon};
    POINT pt;
    nv_DegrToMeter(&p, &pt);
    return pt;
}

struct Route {
    std::vector<U16> slots;
    std::vector<POINT> points;
};

// A route north along a meridian, its waypoints in the store; the keys of a navigation on its
// first leg; 150 AIS targets around the boat.
Route setUp() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    Route r;
    for (int i = 0; i < kRoutePoints; i++) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u32DateTime = 1;
        w.pt = pointOf(40.0 + 0.01 * i, -70.0 + 0.002 * (i % 3));
        w.sName[0] = 'B';
        r.slots.push_back(T_NAV_nAddWaypoint(&w, FALSE));
        r.points.push_back(w.pt);
    }
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_CurrentRoute.nCount = kRoutePoints;
    for (int i = 0; i < kRoutePoints; i++) s_CurrentRoute.anWaypoint[i] = r.slots[(size_t)i];
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    L_MUTEX_Unlock(RES_NAV_DATA);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IDWP"), r.slots[1], P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IOWP"), r.slots[0], P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ITRK"), 0.0f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SNAO"), 100.0f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SNAA"), 50.0f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SNCM"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CCNC"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ISOG"), 3.0f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 1.0f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), kNow, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SNTI"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SNTD"), 1.0f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 2, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SCPA"), 100.0f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STCP"), 10, P_NORMAL);
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_InitStruct(&s_aAisDB);
    for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
        ais_DeviceInfo& t = s_aAisDB.TargetStruct[i];
        t.aisInfo.validTarget = TRUE;
        t.aisInfo.MMSI = 200000000 + i;
        t.aisInfo.Latitude = 40.0 + 0.001 * (i % 50);
        t.aisInfo.Longitude = -70.0 + 0.001 * (i / 50);
        t.aisInfo.Sog = 5;
        t.aisInfo.Cog = (float)(i * 7 % 360);
        t.ReceiveLastTime = kNow;
    }
    s_aAisDB.NumOfTargets = AIS_MAX_TARGETS;
    L_MUTEX_Unlock(RES_AIS_DATA);
    return r;
}

void tearDown(const Route& r) {
    T_NAV_NVRAM_vEraseCurrentTrack();
    for (U16 s : r.slots) T_NAV_bDeleteWaypoint(s, TRUE);
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_InitStruct(&s_aAisDB);
    L_MUTEX_Unlock(RES_AIS_DATA);
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_CurrentRoute.nCount = 0;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

double rhumbMetres(POINT a, POINT b) {
    POSITION pa, pb;
    double brg = 0, nm = 0;
    nv_MeterToDegr(&a, &pa);
    nv_MeterToDegr(&b, &pb);
    nv_RouteAngle(&a, &b, &brg);
    nv_CalcDistance(&pa, &pb, brg, &nm);
    return nm;
}

void BM_NavCycleNavigatingAndLogging(benchmark::State& state) {
    const Route r = setUp();
    POINT boat = r.points[0];
    int step = 0;
    const double ratio = bench::ratioToReference(
        state, true,
        [&] {
            // The cycle's own rhumb lines (destination, origin, start, trip, drift) and those of the
            // remaining legs.
            double sum = 0;
            for (int i = 0; i < 5; i++) sum += rhumbMetres(boat, r.points[1]);
            for (int i = 1; i + 1 < kRoutePoints; i++)
                sum += rhumbMetres(r.points[(size_t)i], r.points[(size_t)i + 1]);
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            // The boat moves 3 m north each cycle, so every cycle records and logs a point.
            boat.y += 4;
            H_DATABASE_bUpdateValueS32(FCC("ILAT"), boat.y, P_NORMAL);
            H_DATABASE_bUpdateValueS32(FCC("ILON"), boat.x, P_NORMAL);
            if (++step % 20000 == 0) boat = r.points[0];
            T_NAV_vHandleUpdateTimer();
        });
    state.counters["vs_plain_maths"] = ratio;
    state.counters["track_points"] = s_CurrentTrack.sHeader.u16Count;
    tearDown(r);
}
BENCHMARK(BM_NavCycleNavigatingAndLogging)->Unit(benchmark::kMicrosecond);

// Two full log files, replayed as the start-up does, against reading the same bytes.
void BM_NavCurrentTrackReplay(benchmark::State& state) {
    H_DATABASE_vInit();
    T_NAV_NVRAM_vInit();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    T_NAV_NVRAM_vEraseCurrentTrack();
    static TRACK t;
    U_NAV_vClearTrack(&t.sHeader);
    POINT p = pointOf(40.0, -70.0);
    U_NAV_vAddTrackPoint(&t, p, 0, FALSE);
    T_NAV_NVRAM_vAddCurrentTrackPoint(&t, 0, NAV_NO_INDEX, FALSE);
    for (U32 i = 0; i < 2 * (U32)MAX_TRACK_DELTAS + 1; i++) {
        const TRACK_HEADER& h = t.sHeader;
        const U32 first = ((U32)h.u16FirstDelta + h.u16Count - 1) % MAX_TRACK_DELTAS;
        p.x += 7 + (S32)(i % 5);
        p.y += (S32)(i % 11) - 5;
        U_NAV_vAddTrackPoint(&t, p, (U16)i, FALSE);
        const U16 last = (U16)((h.u16FirstDelta + h.u16Count - 2) % MAX_TRACK_DELTAS);
        T_NAV_NVRAM_vAddCurrentTrackPoint(&t, (U16)first, last, FALSE);
    }
    const std::string dir = std::string(L_UTILS_cpGetPathnamePtr()) + "/cr_track/";
    static std::vector<char> buf(1 << 18);
    const double ratio = bench::ratioToReference(
        state, false,
        [&] {
            for (const char* name : {"track.1", "track.2"}) {
                const int fd = open((dir + name).c_str(), O_RDONLY);
                benchmark::DoNotOptimize(read(fd, buf.data(), buf.size()));
                close(fd);
            }
        },
        [&] {
            static TRACK replayed;
            T_NAV_NVRAM_vScanCurrentTrack(&replayed);
            benchmark::DoNotOptimize(replayed.sHeader.u16Count);
        });
    state.counters["vs_plain_read"] = ratio;
    T_NAV_NVRAM_vEraseCurrentTrack();
}
BENCHMARK(BM_NavCurrentTrackReplay)->Unit(benchmark::kMillisecond);

}  // namespace
