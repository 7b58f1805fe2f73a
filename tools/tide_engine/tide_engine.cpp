// Runs the tide engines on a station given as text, in engine units:
//
//     tide_engine STATION heights T0 STEP N     heights (millimetres) at T0 + k STEP, k < N
//     tide_engine STATION extremes T0 N         the next N high and low waters after T0
//     tide_engine STATION previous T0 N         the N last high and low waters before T0
//     tide_engine STATION speeds T0 STEP N      current speeds (thousandths of a knot)
//     tide_engine STATION velocities T0 STEP N  rotary currents: direction (arc-minutes) and speed
//     tide_engine STATION events T0 N           the next N slacks and maximum currents after T0
//     tide_engine STATION --ring T              a secondary station's ring of reference extremes at T
//     tide_engine --globals T                   the 85 entries of the astronomical data at T
//
// Times are engine seconds since 2000-01-01 00:00 of the station's time. Each line holds a time
// and a value or an event type. For a primary station's events the next search starts ten minutes
// after the last event (before, for previous), so that an event refined to just before its
// crossing is not found twice; a secondary station lists its events as its ring gives them.
//
// STATION is a text file of lines (# starts a comment):
//     datum D        mean level or mean speed, engine units (default 0)
//     zone Z         seconds subtracted from the time for the astronomy (default 0)
//     sqrt 0|1       square-root law of a current station (default 0)
//     ROW AMPLITUDE PHASE
//                    a component: constituent row, amplitude in engine units (0..65535),
//                    phase lag in degrees
// A rotary current station gives axis A's lines, then `axis b` and axis B's, with
//     major M        the direction of axis A, arc-minutes
//     directions F E the station's flood and ebb directions, arc-minutes
// The constants above are the reference of a secondary station when the file also holds its
// corrections: a secondary tide station
//     high SECONDS MM RATIO   time, height offset and height ratio (within 100) of high water
//     low SECONDS MM RATIO    the same of low water
// or a secondary current station (rotary when the reference is)
//     flood SECONDS SPEED RATIO     time, speed offset and speed ratio of maximum flood
//     ebb SECONDS SPEED RATIO       the same of maximum ebb
//     slack FLOOD EBB               time differences of the slacks before flood and before ebb
//     secondary-directions F E      a rotary secondary's own flood and ebb directions
// A BA station holds instead
//     ba MEAN SEASONAL              mean level and its seasonal change, millimetres
//     m2|s2|k1|o1 AMPLITUDE PHASE   the four main constants (millimetres, degrees)
//     f4|f6 COEFFICIENT PHASE       the shallow-water corrections (mm per m^2 and per m^3)
//     zone Z
// A station outside the engine's domain (more than 150 components, a row past the table, too
// large amplitudes for its node factors and datum) is refused, as the card loaders refuse it.
// Exit status 0, 1 for a refused station, 2 for bad arguments or a file that does not open or read.

#include <stdio.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "vectorkit/tc_ba.h"
#include "vectorkit/tc_rotary.h"

namespace {

constexpr ULONG kRestart = 600;

enum class Kind { Tide, SecondaryTide, SecondaryCurrent, Rotary, SecondaryRotary, Ba };

struct Station {
    std::vector<tide_component> components[2];  // axis A (or the only one), axis B
    HARMONIC_CURRENT_STATION axes[2] = {};
    ROTARY_STATION rotary = {};
    SECONDARY_TIDE_STATION tide = {};
    SECONDARY_CURRENT_STATION current = {};
    BA_TIDE_PARAMS ba = {};
    bool hasAxisB = false, hasTide = false, hasCurrent = false, hasBa = false, hasRows = false;
    Kind kind = Kind::Tide;
};

int usage() {
    fprintf(stderr,
            "usage: tide_engine STATION heights|speeds|velocities T0 STEP N\n"
            "       tide_engine STATION extremes|previous|events T0 N\n"
            "       tide_engine STATION --ring T\n"
            "       tide_engine --globals T\n");
    return 2;
}

// Degrees to a fixed fraction of a turn, rounded half away from zero.
fixed phaseOf(double degrees) {
    const double turns = std::fmod(degrees / 360.0, 1.0) * 65536.0;
    return (fixed)(turns >= 0 ? std::floor(turns + 0.5) : -std::floor(-turns + 0.5));
}

bool ratioOf(double value, fixed* out) {
    if (!std::isfinite(value) || std::fabs(value) > 100.0) return false;
    *out = (fixed)std::lround(value * 65536.0);
    return true;
}

bool inRange(long v, long lo, long hi) {
    return v >= lo && v <= hi;
}

// One line's key and values into the station; false when it cannot be read.
bool readLine(const std::string& first, std::istringstream& words, Station& s, int& axis) {
    long a = 0, b = 0;
    double r = 0;
    HARMONIC_STATION& h = s.axes[axis].Harmonics;
    if (first == "datum") {
        if (!(words >> a) || !inRange(a, -32768, 32767)) return false;
        h.Datum = (SINT16)a;
        return true;
    }
    if (first == "zone") {
        if (!(words >> a) || !inRange(a, INT32_MIN, INT32_MAX)) return false;
        s.axes[0].Harmonics.ZoneOffset = s.axes[1].Harmonics.ZoneOffset = s.ba.ZoneOffset = (SLONG)a;
        return true;
    }
    if (first == "sqrt") {
        if (!(words >> a)) return false;
        s.axes[axis].SquareRootSpeed = a != 0;
        return true;
    }
    if (first == "axis") {
        std::string which;
        if (!(words >> which) || which != "b" || s.hasAxisB) return false;
        s.hasAxisB = true;
        axis = 1;
        return true;
    }
    if (first == "major") {
        if (!(words >> a) || !inRange(a, 0, ARC_MINUTES - 1)) return false;
        s.rotary.MajorDirection = (UINT16)a;
        return true;
    }
    if (first == "directions" || first == "secondary-directions") {
        if (!(words >> a >> b) || !inRange(a, 0, ARC_MINUTES - 1) || !inRange(b, 0, ARC_MINUTES - 1))
            return false;
        UINT16& flood = first == "directions" ? s.rotary.FloodDirection : s.current.FloodDirection;
        UINT16& ebb = first == "directions" ? s.rotary.EbbDirection : s.current.EbbDirection;
        flood = (UINT16)a;
        ebb = (UINT16)b;
        if (first != "directions") s.hasCurrent = true;
        return true;
    }
    if (first == "high" || first == "low") {
        if (!(words >> a >> b >> r) || !inRange(a, INT32_MIN, INT32_MAX) || !inRange(b, -32768, 32767))
            return false;
        const bool high = first == "high";
        (high ? s.tide.HighTimeOffset : s.tide.LowTimeOffset) = (SLONG)a;
        (high ? s.tide.HighHeightOffset : s.tide.LowHeightOffset) = (SINT16)b;
        s.hasTide = true;
        return ratioOf(r, high ? &s.tide.HighHeightRatio : &s.tide.LowHeightRatio);
    }
    if (first == "flood" || first == "ebb") {
        if (!(words >> a >> b >> r) || !inRange(a, INT32_MIN, INT32_MAX) || !inRange(b, -32768, 32767))
            return false;
        const bool flood = first == "flood";
        (flood ? s.current.FloodTimeOffset : s.current.EbbTimeOffset) = (SLONG)a;
        (flood ? s.current.FloodSpeedOffset : s.current.EbbSpeedOffset) = (SINT16)b;
        s.hasCurrent = true;
        return ratioOf(r, flood ? &s.current.FloodSpeedRatio : &s.current.EbbSpeedRatio);
    }
    if (first == "slack") {
        if (!(words >> a >> b) || !inRange(a, INT32_MIN, INT32_MAX) || !inRange(b, INT32_MIN, INT32_MAX))
            return false;
        s.current.SlackFloodTimeOffset = (SLONG)a;
        s.current.SlackEbbTimeOffset = (SLONG)b;
        s.hasCurrent = true;
        return true;
    }
    if (first == "ba") {
        if (!(words >> a >> b) || !inRange(a, -32768, 32767) || !inRange(b, -32768, 32767)) return false;
        s.ba.MeanLevel = (SINT16)a;
        s.ba.SeasonalLevel = (SINT16)b;
        s.hasBa = true;
        return true;
    }
    BA_CONSTANT* constant = first == "m2"   ? &s.ba.M2
                            : first == "s2" ? &s.ba.S2
                            : first == "k1" ? &s.ba.K1
                            : first == "o1" ? &s.ba.O1
                            : first == "f4" ? &s.ba.F4
                            : first == "f6" ? &s.ba.F6
                                            : nullptr;
    if (constant) {
        if (!(words >> a >> r) || !inRange(a, 0, 65535) || !std::isfinite(r)) return false;
        *constant = {phaseOf(r), (UINT16)a};
        s.hasBa = true;
        return true;
    }
    U32 row;
    if (!TOOL_bNumber(first.c_str(), 0, 65535, &row) || !(words >> a >> r) || !inRange(a, 0, 65535) ||
        !std::isfinite(r))
        return false;
    s.components[axis].push_back({phaseOf(r), (UINT16)a, (UINT16)row});
    s.hasRows = true;
    return true;
}

bool kindOf(Station& s) {
    if (s.hasBa) {
        s.kind = Kind::Ba;
        return !s.hasRows && !s.hasAxisB && !s.hasTide && !s.hasCurrent;
    }
    if (s.hasTide && (s.hasCurrent || s.hasAxisB)) return false;
    s.kind = s.hasTide      ? Kind::SecondaryTide
             : s.hasAxisB   ? (s.hasCurrent ? Kind::SecondaryRotary : Kind::Rotary)
             : s.hasCurrent ? Kind::SecondaryCurrent
                            : Kind::Tide;
    return true;
}

// 0 loaded, 1 refused, 2 unreadable.
int load(const char* path, Station& s) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "tide_engine: cannot open %s\n", path);
        return 2;
    }
    int axis = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first, rest;
        if (!(words >> first)) continue;
        if (!readLine(first, words, s, axis) || (words >> rest)) {
            fprintf(stderr, "tide_engine: %s:%d: cannot read \"%s\"\n", path, number, line.c_str());
            return 2;
        }
    }
    if (!kindOf(s)) {
        fprintf(stderr, "tide_engine: %s mixes the keys of different kinds of station\n", path);
        return 2;
    }
    for (int k = 0; k < 2; k++) {
        HARMONIC_STATION& h = s.axes[k].Harmonics;
        h.Count = (ULONG)s.components[k].size();
        h.Components = s.components[k].data();
    }
    s.rotary.AxisA = s.axes[0];
    s.rotary.AxisB = s.axes[1];
    s.tide.Reference = s.axes[0].Harmonics;
    s.current.Reference = s.hasAxisB ? (const void*)&s.rotary : (const void*)&s.axes[0];
    bool inside;
    if (s.kind == Kind::Ba)
        inside = ba_tide_params_in_domain(&s.ba);
    else if (s.hasAxisB)
        inside = rotary_station_in_domain(&s.rotary);
    else
        inside = current_station_in_domain(&s.axes[0]);
    if (!inside) {
        fprintf(stderr,
                "tide_engine: %s is outside the engine's domain (at most %u components, rows below %u, "
                "amplitudes times node factors plus the datum within 32767, for BA stations also the "
                "shallow-water corrections and a level within 16 bits, for rotary stations a speed of both "
                "axes within 23170)\n",
                path, (unsigned)MAX_STATION_COMPONENTS, (unsigned)CONSTITUENT_COUNT);
        return 1;
    }
    return 0;
}

const char* tideType(ULONG type) {
    return type == HIGH_TIDE ? "HIGH" : type == LOW_TIDE ? "LOW" : "NOTIDE";
}

const char* currentType(ULONG type) {
    switch (type) {
        case MAX_FLOOD:
            return "MAX_FLOOD";
        case MAX_EBB:
            return "MAX_EBB";
        case SLACK_BEFORE_FLOOD:
            return "SLACK_BEFORE_FLOOD";
        case SLACK_BEFORE_EBB:
            return "SLACK_BEFORE_EBB";
        default:
            return "NOCURR";
    }
}

const char* stateName(ULONG state) {
    return state == FLOOD_CURRENT ? "FLOOD" : state == EBB_CURRENT ? "EBB" : "NOCURR";
}

int printRing(Station& s, ULONG t) {
    EXTREMES_ARRAY a;
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    const void* reference;
    switch (s.kind) {
        case Kind::SecondaryTide:
            setup_extremes_array(&a, 10800, &s.tide, search_next_tide_extreme, search_previous_tide_extreme,
                                 is_null_tide_extreme, compute_secondary_tide_time, skip_slack_search);
            reference = &s.tide.Reference;
            break;
        case Kind::SecondaryCurrent:
            setup_extremes_array(&a, 3600, &s.current, search_next_current_extreme,
                                 search_previous_current_extreme, is_null_tide_extreme,
                                 compute_secondary_current_time, search_current_slack);
            reference = &s.axes[0];
            break;
        case Kind::SecondaryRotary:
            setup_extremes_array(&a, 3600, &s.current, search_next_rotary_extreme,
                                 search_previous_rotary_extreme, is_null_rotary_extreme,
                                 compute_secondary_rotary_time, skip_slack_search);
            reference = &s.rotary;
            break;
        default:
            fprintf(stderr, "tide_engine: --ring needs a secondary station\n");
            return 2;
    }
    load_extremes_array(&a, reference, t, ratios);
    for (ULONG k = 0; k < EXTREMES_COUNT; k++) {
        const EXTREME& e = a.Slots[k];
        printf("slot %u %u %u %s %d %u\n", (unsigned)k, (unsigned)e.Time, (unsigned)e.SecondaryTime,
               s.kind == Kind::SecondaryTide ? tideType(e.Type) : currentType(e.Type), (int)e.Value,
               (unsigned)e.Direction);
    }
    printf("Current %u\nPrevious %u\nrange %d %d\nslack %u %u\n", (unsigned)a.Current, (unsigned)a.Previous,
           (int)a.MinValue, (int)a.MaxValue, (unsigned)a.SlackTime, (unsigned)a.SlackSecondaryTime);
    return 0;
}

int series(Station& s, const std::string& what, U32 t0, U32 step, U32 n) {
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    const bool rotary = s.kind == Kind::Rotary || s.kind == Kind::SecondaryRotary;
    if (rotary != (what == "velocities")) return usage();
    if (rotary) {
        std::vector<ROTARY_VELOCITY> v(n);
        std::vector<ULONG> states(n);
        if (s.kind == Kind::Rotary)
            compute_primary_rotary_array(&s.rotary, t0, step, n, v.data());
        else
            compute_secondary_rotary_array(&s.current, t0, step, n, v.data(), states.data(), ratios);
        for (U32 k = 0; k < n; k++) {
            printf("%u %u %d", (unsigned)(t0 + k * step), (unsigned)v[k].Direction, (int)v[k].Speed);
            printf(s.kind == Kind::Rotary ? "\n" : " %s\n", stateName(states[k]));
        }
        return 0;
    }
    std::vector<SLONG> values(n);
    const bool heights = what == "heights";
    switch (s.kind) {
        case Kind::Tide:
            if (heights)
                compute_primary_tide_array(&s.axes[0].Harmonics, t0, step, n, values.data());
            else
                compute_primary_current_array(&s.axes[0], t0, step, n, values.data());
            break;
        case Kind::SecondaryTide:
            if (!heights) return usage();
            compute_secondary_tide_array(&s.tide, t0, step, n, values.data(), ratios);
            break;
        case Kind::SecondaryCurrent:
            if (heights) return usage();
            compute_secondary_current_array(&s.current, t0, step, n, values.data(), ratios);
            break;
        default:
            if (!heights) return usage();
            ba_compute_primary_tide_array(&s.ba, t0, step, n, values.data());
    }
    for (U32 k = 0; k < n; k++) printf("%u %d\n", (unsigned)(t0 + k * step), (int)values[k]);
    return 0;
}

int events(Station& s, const std::string& what, U32 t0, U32 n) {
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    if (s.kind == Kind::SecondaryTide || s.kind == Kind::SecondaryCurrent) {
        if (what != (s.kind == Kind::SecondaryTide ? "extremes" : "events")) return usage();
        std::vector<TIDE_EXTREME> out(n);
        if (s.kind == Kind::SecondaryTide)
            next_secondary_tides(&s.tide, t0, out.data(), n, ratios);
        else
            next_secondary_currents(&s.current, t0, out.data(), n, ratios);
        for (const auto& e : out)
            printf("%u %s %d\n", (unsigned)e.Time,
                   s.kind == Kind::SecondaryTide ? tideType(e.Type) : currentType(e.Type), (int)e.Value);
        return 0;
    }
    if (s.kind == Kind::SecondaryRotary || s.kind == Kind::Rotary) {
        if (what != "events") return usage();
        std::vector<ROTARY_EVENT> out(n);
        if (s.kind == Kind::SecondaryRotary) {
            next_secondary_rotaries(&s.current, t0, out.data(), n, ratios);
        } else {
            ULONG t = t0;
            for (auto& e : out) {
                next_primary_rotary(&e, &s.rotary, t, ratios);
                t = e.Time;
            }
        }
        for (const auto& e : out)
            printf("%u %s %u %d\n", (unsigned)e.Time, currentType(e.Type), (unsigned)e.Direction,
                   (int)e.Speed);
        return 0;
    }
    const HARMONIC_STATION* h = &s.axes[0].Harmonics;
    if (s.kind == Kind::Ba && what != "extremes") return usage();
    TIDE_EVENT event;
    ULONG t = t0;
    for (U32 k = 0; k < n; k++) {
        if (s.kind == Kind::Ba) {
            ba_next_primary_tide(&event, &s.ba, t);
            printf("%u %s\n", (unsigned)event.Time, tideType(event.Type));
            t = event.Time + kRestart;
        } else if (what == "extremes") {
            next_primary_tide(&event, h, t, ratios);
            printf("%u %s\n", (unsigned)event.Time, tideType(event.Type));
            t = event.Time + kRestart;
        } else if (what == "previous") {
            previous_primary_tide(&event, h, t, ratios);
            printf("%u %s\n", (unsigned)event.Time, tideType(event.Type));
            t = event.Time < kRestart ? 0 : event.Time - kRestart;
        } else {
            next_primary_current(&event, &s.axes[0], t, ratios);
            printf("%u %s\n", (unsigned)event.Time, currentType(event.Type));
            t = event.Time + kRestart;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    U32 t0, step, n;
    if (argc == 3 && !strcmp(argv[1], "--globals")) {
        if (!TOOL_bNumber(argv[2], 0, UINT32_MAX, &t0)) return usage();
        GLOBAL_TIDE_DATA data;
        compute_global_tide_data(data, t0);
        for (ULONG k = 0; k < GLOBAL_TIDE_DATA_COUNT; k++) printf("%u %d\n", (unsigned)k, (int)data[k]);
        return 0;
    }
    if (argc < 4) return usage();
    const std::string what = argv[2];
    if (what == "--ring") {
        if (argc != 4 || !TOOL_bNumber(argv[3], 0, UINT32_MAX, &t0)) return usage();
        Station s;
        if (const int status = load(argv[1], s)) return status;
        return printRing(s, t0);
    }
    const bool isSeries = what == "heights" || what == "speeds" || what == "velocities";
    if (!(isSeries || what == "extremes" || what == "previous" || what == "events")) return usage();
    if (argc != (isSeries ? 6 : 5) || !TOOL_bNumber(argv[3], 0, UINT32_MAX, &t0)) return usage();
    if (isSeries ? !TOOL_bNumber(argv[4], 0, UINT32_MAX, &step) || !TOOL_bNumber(argv[5], 0, 10000000, &n)
                 : !TOOL_bNumber(argv[4], 0, 100000000, &n))
        return usage();
    Station s;
    if (const int status = load(argv[1], s)) return status;
    if (s.kind != Kind::Tide && what == "previous") return usage();
    return isSeries ? series(s, what, t0, step, n) : events(s, what, t0, n);
}
