// Date conversions of the chart kit and tide and current predictions of harmonic stations on a
// card's ports-and-services database:
//
//     tide_predict date --seconds T [--offset O]
//     tide_predict date --date DDMMYY --time HHMMSS [--offset O]
//     tide_predict sun --lat LAT --lon LON --date DDMMYY [--offset O]
//     tide_predict moon --lat LAT --lon LON --date DDMMYY [--offset O]
//     tide_predict phases --date DDMMYY --time HHMMSS [--offset O] [--count N] [--previous]
//     tide_predict FILE harmonic --item I --offset O [--ref R] --date DDMMYY --time HHMMSS
//                  [--hours H --step S | --daily] [--current] [--local L]
//     tide_predict FILE --port CODE | --name NAME --date DDMMYY [--time HHMMSS] [--local-offset L]
//                  [--variation V]
//
// `date` converts seconds since 1970 (UTC) to the local date and time at offset O seconds, or back.
// `sun` and `moon` print the kit's status and the local times of the rise and set on the local date
// at latitude LAT and longitude LON (degrees, east positive), "-" for one not on the date. `phases`
// prints the phase of the moon at the local date and time (the last principal phase before it),
// then the next N (default 4) principal phases, or the previous ones, with their local dates and
// times.
// `harmonic` loads the station whose data record is at offset O of the table of service item I
// (its reference: the record's own, or data offset R) and prints the public records: the tide or
// current at the date and time, a series of H hours every S x 3 minutes, or the day's events. L is
// the local time offset in seconds (local time minus UTC, default 0). Each line: type, time (a
// signed HHMMSS from the start of the date), then the height in metres or the direction in degrees
// and the speed in knots.
//
// `--port` and `--name` ask the tide service what the navigation data screens show of a station of
// any method: the tide and the current at the date and time, their 25-hour series every 15 minutes
// from it, and the day's high and low waters and slacks and maximum currents. Each part begins with
// a heading line and its status; a part the station has no data for shows the status alone. V is
// the magnetic variation in degrees.
//
// Exit status 0; 1 when the kit answered a status other than success (printed as "status 0x..."; for
// `sun` and `moon` only a bad place or date, their no-event statuses being answers), or a read of
// the file failed; 2 for bad arguments or a file that does not open.

#include <stdio.h>
#include <string.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "app/app_main.h"
#include "chartsource/u_chart_cache.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "vectorkit/tc_noaa.h"
#include "vectorkit/tc_service.h"
#include "vectorkit/tc_sun_moon.h"

namespace {

struct Request {
    S32 slot = -1;
    int item = -1;
    U32 offset = 0;
    bool haveRef = false;
    U32 ref = 0;
    U32 date = 0, time = 0;
    int hours = 0;
    U32 step = 0;
    bool daily = false, current = false;
    int local = 0;
    ERRORCODE status = 0;
    bool read = false;
    BPTABLE table;
    NOAA_TIDE_GLOBALS tide;
    NOAA_CURRENT_GLOBALS cur;
    std::vector<TIDE> tides;
    std::vector<CURRENT> currents;
    SINT word = 0;
    bool secondary = false;
};

Request s_r;
std::mutex s_m;
std::condition_variable s_cv;
bool s_done = false;

const char* tideName(unsigned t) {
    static const char* const names[] = {"HIGH_TIDE", "LOW_TIDE", "UP_TIDE", "DOWN_TIDE", "RISING", "FALLING", "NOTIDE"};
    return t < 7 ? names[t] : "?";
}

const char* currentName(unsigned t) {
    static const char* const names[] = {"MAX_FLOOD",     "MAX_EBB",     "SLACK_BEFORE_FLOOD", "SLACK_BEFORE_EBB",
                                        "FLOOD_CURRENT", "EBB_CURRENT", "UNDIRECT_CURRENT",   "SLACK",
                                        "NOCURR"};
    return t < 9 ? names[t] : "?";
}

// Loads the station and answers the request; runs under the cache's recovery point.
void vPredict(void*) {
    Request& r = s_r;
    BPTABLE* t = &r.table;
    bp_ResetBPTable(t);
    bp_SetPortPagesStatus(t, 3, 0);
    ERRORCODE s = bp_ReadBPTableAddr(t, r.slot);
    t->HarmonicInfoTable.LocalTimeOffset = r.local;
    SINT length = 0, refTable = 0;
    UINT32 refOffset = 0;
    if (s == BP_SUCCESS) s = bp_GetPortServiceDataInfo(t, r.item, r.offset, &r.word, &length, &refTable, &refOffset);
    if (s != BP_SUCCESS) {
        r.status = s;
        return;
    }
    if (r.haveRef) refOffset = r.ref;
    r.secondary = refOffset != 0;
    const SINT method = r.word & TC_METHOD_MASK;
    if (method != 0 && method != 0x40) {
        r.status = 0x1001Fu;
        return;
    }
    const ULONG n = r.daily ? (r.current ? 11 : 5) : r.step ? (ULONG)((S64)r.hours * 20 / r.step) : 1;
    if (!r.current) {
        tc_InitGlobalsStruct(&r.tide, 0, t);
        s = tc_NOAATideDataLoad(&r.tide, r.item, r.offset, refOffset, length, &r.word);
        r.tides.assign(n ? n : 1, TIDE());
        const SINT primary = r.secondary ? 0 : 1;
        if (s == TC_SUCCESS) {
            if (r.daily) {
                DAILY_TIDES day;
                for (TIDE& e : day.Tide) e.Type = NOTIDE;
                s = tc_NOAADailyTides(&r.tide, primary, r.date, &day);
                r.tides.assign(day.Tide, day.Tide + 5);
            } else if (r.step) {
                s = tc_NOAATides(&r.tide, primary, r.date, r.time, r.hours, r.step, r.tides.data());
            } else {
                s = tc_NOAATide(&r.tide, primary, r.date, r.time, r.tides.data());
            }
        }
    } else {
        tc_InitGlobalsStruct(&r.cur, 1, t);
        s = tc_NOAACurrentDataLoad(&r.cur, r.item, r.offset, refTable, refOffset, length, &r.word);
        r.currents.assign(n ? n : 1, CURRENT());
        const SINT secondary = r.secondary ? 1 : 0;
        if (s == TC_SUCCESS) {
            if (r.daily) {
                DAILY_CURRENTS day;
                for (CURRENT& e : day.Curr) e = CURRENT{NOCURR, 0, 0, 0};
                s = tc_NOAADailyCurrents(&r.cur, secondary, r.word, r.date, &day);
                r.currents.assign(day.Curr, day.Curr + 11);
            } else if (r.step) {
                s = tc_NOAACurrents(&r.cur, secondary, r.word, r.date, r.time, r.hours, r.step, r.currents.data());
            } else if ((r.word & TC_KIND_MASK) == 0) {
                s = tc_NOAACurrent(&r.cur, 1 - secondary, r.date, r.time, r.currents.data());
            } else {
                s = tc_NOAACurrents(&r.cur, secondary, r.word, r.date, r.time, 1, 20, r.currents.data());
            }
        }
    }
    r.status = s;
}

// What the navigation data screens show of one station.
struct Screens {
    SINT code = 0;
    std::string name;
    double variation = 0;
    ERRORCODE status[6] = {};
    TIDE tide;
    CURRENT current;
    TIDE tides[100];
    CURRENT currents[100];
    DAILY_TIDES dayTides;
    DAILY_CURRENTS dayCurrents;
};

Screens s_screens;
bool s_service = false;

void vService(void*) {
    Request& r = s_r;
    Screens& v = s_screens;
    BPTABLE* t = &r.table;
    bp_ResetBPTable(t);
    bp_SetPortPagesStatus(t, 3, 0);
    ERRORCODE s = bp_ReadBPTableAddr(t, r.slot);
    for (ERRORCODE& e : v.status) e = s;
    if (s != BP_SUCCESS) return;
    t->HarmonicInfoTable.LocalTimeOffset = r.local;
    tc_SetMagneticVariation(t, v.variation);
    const UT_DATETIME dt = {r.date, r.time};
    const char* name = v.name.c_str();
    const bool byName = !v.name.empty();
    v.status[0] = byName ? tc_GetTideByPortName(t, name, dt, &v.tide) : tc_GetTideByPortCode(t, v.code, dt, &v.tide);
    v.status[1] = byName ? tc_GetTidesByPortName(t, name, dt, 25, 5, v.tides, 100)
                         : tc_GetTidesByPortCode(t, v.code, dt, 25, 5, v.tides, 100);
    v.status[2] = byName ? tc_DailyTidesByPortName(t, name, r.date, &v.dayTides)
                         : tc_DailyTidesByPortCode(t, v.code, r.date, &v.dayTides);
    v.status[3] = byName ? tc_GetCurrentByPortName(t, name, dt, &v.current)
                         : tc_GetCurrentByPortCode(t, v.code, dt, &v.current);
    v.status[4] = byName ? tc_GetCurrentsByPortName(t, name, dt, 25, 5, v.currents, 100)
                         : tc_GetCurrentsByPortCode(t, v.code, dt, 25, 5, v.currents, 100);
    v.status[5] = byName ? tc_DailyCurrentsByPortName(t, name, r.date, &v.dayCurrents)
                         : tc_DailyCurrentsByPortCode(t, v.code, r.date, &v.dayCurrents);
}

void vChartTask() {
    s_r.read = U_CHART_CACHE_bRunWithRecovery(s_service ? vService : vPredict, nullptr) != FALSE;
    std::lock_guard<std::mutex> lock(s_m);
    s_done = true;
    s_cv.notify_all();
}

int usage() {
    fprintf(stderr,
            "usage: tide_predict date --seconds T [--offset O]\n"
            "       tide_predict date --date DDMMYY --time HHMMSS [--offset O]\n"
            "       tide_predict sun|moon --lat LAT --lon LON --date DDMMYY [--offset O]\n"
            "       tide_predict phases --date DDMMYY --time HHMMSS [--offset O] [--count N] [--previous]\n"
            "       tide_predict FILE harmonic --item I --offset O [--ref R] --date DDMMYY --time HHMMSS\n"
            "                    [--hours H --step S | --daily] [--current] [--local L]\n"
            "       tide_predict FILE --port CODE | --name NAME --date DDMMYY [--time HHMMSS]\n"
            "                    [--local-offset L] [--variation V]\n");
    return 2;
}

int dateCommand(int argc, char** argv) {
    int offset = 0, seconds = -1;
    U32 date = 0, time = 0;
    bool haveSeconds = false, haveDate = false;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds" && TOOL_bInteger(argv[i + 1], -2147483647L - 1, 2147483647L, &seconds))
            haveSeconds = true;
        else if (a == "--offset" && TOOL_bInteger(argv[i + 1], -2147483647L - 1, 2147483647L, &offset))
            ;
        else if (a == "--date" && TOOL_bNumber(argv[i + 1], 0, 999999, &date))
            haveDate = true;
        else if (a == "--time" && TOOL_bNumber(argv[i + 1], 0, 99999999, &time))
            ;
        else
            return usage();
    }
    if (argc % 2 != 0 || haveSeconds == haveDate) return usage();
    if (haveSeconds) {
        UT_DATE d;
        UT_TIME t;
        const S32 result = ut_time2date(offset, &d, &t, seconds);
        if (result != UT_OK) {
            printf("result %d\n", result);
            return 1;
        }
        printf("%06u %06u\n", d, t);
        return 0;
    }
    UT_TIME_T t = 0;
    const S32 result = ut_date2time(offset, date, time, &t);
    if (result != UT_OK) {
        printf("result %d\n", result);
        return 1;
    }
    printf("%d\n", t);
    return 0;
}

const char* const kPhaseNames[] = {"NEW_MOON", "FIRST_QUARTER", "FULL_MOON", "LAST_QUARTER"};

// An answer that is not a result: a bad place or a date that does not convert.
bool bFailed(ERRORCODE s) {
    return s == TC_BAD_TIME || s == TC_BAD_SEARCH;
}

int riseSetCommand(int argc, char** argv, bool sun) {
    double lat = 0, lon = 0;
    int offset = 0;
    U32 date = 0;
    bool haveLat = false, haveLon = false, haveDate = false;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--lat" && TOOL_bReal(argv[i + 1], &lat))
            haveLat = true;
        else if (a == "--lon" && TOOL_bReal(argv[i + 1], &lon))
            haveLon = true;
        else if (a == "--date" && TOOL_bNumber(argv[i + 1], 0, 999999, &date))
            haveDate = true;
        else if (a == "--offset" && TOOL_bInteger(argv[i + 1], -86400, 86400, &offset))
            ;
        else
            return usage();
    }
    if (argc % 2 != 0 || !haveLat || !haveLon || !haveDate) return usage();
    UT_TIME rise = 0, set = 0;
    const ERRORCODE s = sun ? tc_GetSunriseSunset(offset, date, lat, lon, &rise, &set)
                            : tc_GetMoonriseMoonset(offset, date, lat, lon, &rise, &set);
    printf("status 0x%X\n", s);
    if (bFailed(s)) return 1;
    // Which of the two the status places on the date (a sun without a rise may still set).
    const bool riseOn = s == TC_SUCCESS || s == (sun ? TC_NO_SUNSET : TC_MOONSET_ELSEWHEN);
    const bool setOn = s == TC_SUCCESS || s == (sun ? TC_NO_SUNRISE : TC_MOONRISE_ELSEWHEN);
    if (riseOn)
        printf("rise %06u\n", rise);
    else
        printf("rise -\n");
    if (setOn)
        printf("set %06u\n", set);
    else
        printf("set -\n");
    return 0;
}

int phasesCommand(int argc, char** argv) {
    int offset = 0, count = 4;
    U32 date = 0, time = 0;
    bool haveDate = false, previous = false;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--previous")
            previous = true;
        else if (a == "--date" && TOOL_bNumber(v, 0, 999999, &date))
            haveDate = true, i++;
        else if (a == "--time" && TOOL_bNumber(v, 0, 99999999, &time))
            i++;
        else if (a == "--offset" && TOOL_bInteger(v, -86400, 86400, &offset))
            i++;
        else if (a == "--count" && TOOL_bInteger(v, 0, 1000, &count))
            i++;
        else
            return usage();
    }
    if (!haveDate) return usage();
    UT_DATETIME dt = {date, time};
    SINT phase = 0;
    ERRORCODE s = tc_GetMoonPhase(offset, dt, &phase);
    if (s != TC_SUCCESS) {
        printf("status 0x%X\n", s);
        return 1;
    }
    printf("phase %s\n", kPhaseNames[phase & 3]);
    for (int k = 0; k < count; k++) {
        s = previous ? tc_GetPrevMoonPhase(offset, &dt, &phase) : tc_GetNextMoonPhase(offset, &dt, &phase);
        if (s != TC_SUCCESS) {
            printf("status 0x%X\n", s);
            return 1;
        }
        printf("%s %06u %06u\n", kPhaseNames[phase & 3], dt.Date, dt.Time);
    }
    return 0;
}

// Opens the card and runs the request on the chart task: false when the file does not open.
bool bRun(const char* file) {
    opt_nolog = TRUE;
    TaskParams[CHARTTASK - 1].TParamStartFunction = vChartTask;
    LSVC_vInitObjects();
    U_CHART_CACHE_vInit();
    s_r.slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, file, CHART_FILETYPE_ZV1);
    if (s_r.slot < 0) {
        fprintf(stderr, "tide_predict: %s does not open\n", file);
        return false;
    }
    if (L_TASK_Start(CHARTTASK) != 0) return false;
    std::unique_lock<std::mutex> lock(s_m);
    s_cv.wait(lock, [] { return s_done; });
    return true;
}

void printCurrent(const CURRENT& e) {
    printf("%s %d %.1f %.3f\n", currentName(e.Type), e.Time, e.Direction, e.Intensity);
}

int serviceCommand(int argc, char** argv) {
    Request& r = s_r;
    Screens& v = s_screens;
    bool haveStation = false, haveDate = false;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        const char* val = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!val) return usage();
        if (a == "--port" && TOOL_bInteger(val, 1, 2147483647L, &v.code))
            haveStation = true;
        else if (a == "--name" && *val)
            v.name = val, haveStation = true;
        else if (a == "--date" && TOOL_bNumber(val, 0, 999999, &r.date))
            haveDate = true;
        else if (a == "--time" && TOOL_bNumber(val, 0, 99999999, &r.time))
            ;
        else if (a == "--local-offset" && TOOL_bInteger(val, -86400, 86400, &r.local))
            ;
        else if (a == "--variation" && TOOL_bReal(val, &v.variation))
            ;
        else
            return usage();
        i++;
    }
    if (!haveStation || !haveDate) return usage();
    s_service = true;
    if (!bRun(argv[1])) return 2;
    if (!r.read) {
        printf("read failed\n");
        return 1;
    }
    const char* headings[] = {"tide", "tides", "daily tides", "current", "currents", "daily currents"};
    bool any = false;
    for (int k = 0; k < 6; k++) {
        const ERRORCODE s = v.status[k];
        printf("%s: status 0x%X\n", headings[k], s);
        // BA streams also answer tables whose spring rates are all equal or make no proper cycle.
        const bool values = s == TC_SUCCESS || ((k >= 3) && (s == TC_EQUAL_SPRINGS || s == TC_BAD_CYCLE));
        if (!values) continue;
        any = true;
        if (k == 0) printf("%s %d %.3f\n", tideName(v.tide.Type), v.tide.Time, v.tide.Intensity);
        if (k == 1)
            for (const TIDE& e : v.tides) printf("%s %d %.3f\n", tideName(e.Type), e.Time, e.Intensity);
        if (k == 2)
            for (const TIDE& e : v.dayTides.Tide) printf("%s %d %.3f\n", tideName(e.Type), e.Time, e.Intensity);
        if (k == 3) printCurrent(v.current);
        if (k == 4)
            for (const CURRENT& e : v.currents) printCurrent(e);
        if (k == 5)
            for (const CURRENT& e : v.dayCurrents.Curr) printCurrent(e);
    }
    return any ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    if (argc >= 2 && std::string(argv[1]) == "date") return dateCommand(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "sun") return riseSetCommand(argc, argv, true);
    if (argc >= 2 && std::string(argv[1]) == "moon") return riseSetCommand(argc, argv, false);
    if (argc >= 2 && std::string(argv[1]) == "phases") return phasesCommand(argc, argv);
    if (argc >= 3 && (std::string(argv[2]) == "--port" || std::string(argv[2]) == "--name")) return serviceCommand(argc, argv);
    if (argc < 3 || std::string(argv[2]) != "harmonic") return usage();
    Request& r = s_r;
    bool haveItem = false, haveOffset = false, haveDate = false;
    for (int i = 3; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--daily") {
            r.daily = true;
        } else if (a == "--current") {
            r.current = true;
        } else if (a == "--item" && TOOL_bInteger(v, 0, 65535, &r.item)) {
            haveItem = true, i++;
        } else if (a == "--offset" && TOOL_bNumber(v, 0, 0xFFFFFFFFu, &r.offset)) {
            haveOffset = true, i++;
        } else if (a == "--ref" && TOOL_bNumber(v, 0, 0xFFFFFFFFu, &r.ref)) {
            r.haveRef = true, i++;
        } else if (a == "--date" && TOOL_bNumber(v, 0, 999999, &r.date)) {
            haveDate = true, i++;
        } else if (a == "--time" && TOOL_bNumber(v, 0, 99999999, &r.time)) {
            i++;
        } else if (a == "--hours" && TOOL_bInteger(v, 0, 10000, &r.hours)) {
            i++;
        } else if (a == "--step" && TOOL_bNumber(v, 1, 65535, &r.step)) {
            i++;
        } else if (a == "--local" && TOOL_bInteger(v, -86400, 86400, &r.local)) {
            i++;
        } else {
            return usage();
        }
    }
    if (!haveItem || !haveOffset || !haveDate || (r.daily && r.step) || (!r.hours != !r.step)) return usage();
    if (!bRun(argv[1])) return 2;
    if (!r.read) {
        printf("read failed\n");
        return 1;
    }
    if (r.status != TC_SUCCESS) {
        printf("status 0x%X\n", r.status);
        return 1;
    }
    if (!r.current)
        for (const TIDE& e : r.tides) printf("%s %d %.3f\n", tideName(e.Type), e.Time, e.Intensity);
    else
        for (const CURRENT& e : r.currents) printCurrent(e);
    return 0;
}
