// Runs the harmonic tide engine on a station given as text, in engine units:
//
//     tide_engine STATION heights T0 STEP N   heights (millimetres) at T0 + k STEP, k < N
//     tide_engine STATION extremes T0 N       the next N high and low waters after T0
//     tide_engine STATION previous T0 N       the N last high and low waters before T0
//     tide_engine STATION speeds T0 STEP N    current speeds (thousandths of a knot)
//     tide_engine STATION events T0 N         the next N slacks and maximum currents after T0
//     tide_engine --globals T                 the 85 entries of the astronomical data at T
//
// Times are engine seconds since 2000-01-01 00:00 of the station's time. Each line holds a time
// and a value or an event type. After an event the next search starts ten minutes on (before, for
// previous), so that an event refined to just before its crossing is not found twice.
//
// STATION is a text file of lines (# starts a comment):
//     datum D        mean level or mean speed, engine units (default 0)
//     zone Z         seconds subtracted from the time for the astronomy (default 0)
//     sqrt 0|1       square-root law of a current station (default 0)
//     ROW AMPLITUDE PHASE
//                    a component: constituent row, amplitude in engine units (0..65535),
//                    phase lag in degrees
// A station outside the engine's domain (more than 150 components, a row past the table, too
// large amplitudes for its node factors and datum) is refused, as the card loaders refuse it.
// Exit status 0, 1 for a refused station, 2 for bad arguments or a file that does not open.

#include <stdio.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "vectorkit/tc_primary.h"

namespace {

constexpr ULONG kRestart = 600;

struct Station {
    std::vector<tide_component> components;
    HARMONIC_CURRENT_STATION current = {};
};

int usage() {
    fprintf(stderr,
            "usage: tide_engine STATION heights|speeds T0 STEP N\n"
            "       tide_engine STATION extremes|previous|events T0 N\n"
            "       tide_engine --globals T\n");
    return 2;
}

// Degrees to a fixed fraction of a turn, rounded half away from zero.
fixed phaseOf(double degrees) {
    const double turns = std::fmod(degrees / 360.0, 1.0) * 65536.0;
    return (fixed)(turns >= 0 ? std::floor(turns + 0.5) : -std::floor(-turns + 0.5));
}

// 0 loaded, 1 refused, 2 unreadable.
int load(const char* path, Station& s) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "tide_engine: cannot open %s\n", path);
        return 2;
    }
    long datum = 0, zone = 0, root = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first, rest;
        if (!(words >> first)) continue;
        bool ok;
        if (first == "datum") {
            ok = (bool)(words >> datum) && datum >= -32768 && datum <= 32767;
        } else if (first == "zone") {
            ok = (bool)(words >> zone) && zone >= INT32_MIN && zone <= INT32_MAX;
        } else if (first == "sqrt") {
            ok = (bool)(words >> root);
        } else {
            U32 row;
            long amplitude;
            double phase;
            ok = TOOL_bNumber(first.c_str(), 0, 65535, &row) && (bool)(words >> amplitude >> phase) &&
                 amplitude >= 0 && amplitude <= 65535 && std::isfinite(phase);
            if (ok) s.components.push_back({phaseOf(phase), (UINT16)amplitude, (UINT16)row});
        }
        if (!ok || (words >> rest)) {
            fprintf(stderr, "tide_engine: %s:%d: cannot read \"%s\"\n", path, number, line.c_str());
            return 2;
        }
    }
    HARMONIC_STATION& h = s.current.Harmonics;
    h.Datum = (SINT16)datum;
    h.Count = (ULONG)s.components.size();
    h.Components = s.components.data();
    h.ZoneOffset = (SLONG)zone;
    s.current.SquareRootSpeed = root != 0;
    if (!current_station_in_domain(&s.current)) {
        fprintf(stderr,
                "tide_engine: %s is outside the engine's domain (%u components of at most %u, rows below "
                "%u, amplitudes times node factors plus the datum within 32767)\n",
                path, (unsigned)h.Count, (unsigned)MAX_STATION_COMPONENTS, (unsigned)CONSTITUENT_COUNT);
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
    if (argc < 5) return usage();
    const std::string what = argv[2];
    const bool series = what == "heights" || what == "speeds";
    if (!(series || what == "extremes" || what == "previous" || what == "events")) return usage();
    if (argc != (series ? 6 : 5) || !TOOL_bNumber(argv[3], 0, UINT32_MAX, &t0)) return usage();
    if (series ? !TOOL_bNumber(argv[4], 0, UINT32_MAX, &step) || !TOOL_bNumber(argv[5], 0, 10000000, &n)
               : !TOOL_bNumber(argv[4], 0, 100000000, &n))
        return usage();
    Station s;
    if (const int status = load(argv[1], s)) return status;
    const HARMONIC_STATION* h = &s.current.Harmonics;
    if (series) {
        std::vector<SLONG> values(n);
        if (what == "heights")
            compute_primary_tide_array(h, t0, step, n, values.data());
        else
            compute_primary_current_array(&s.current, t0, step, n, values.data());
        for (U32 k = 0; k < n; k++) printf("%u %d\n", (unsigned)(t0 + k * step), (int)values[k]);
        return 0;
    }
    fixed ratios[MAX_STATION_COMPONENTS];
    TIDE_EVENT event;
    ULONG t = t0;
    for (U32 k = 0; k < n; k++) {
        if (what == "extremes") {
            next_primary_tide(&event, h, t, ratios);
            printf("%u %s\n", (unsigned)event.Time, tideType(event.Type));
            t = event.Time + kRestart;
        } else if (what == "previous") {
            previous_primary_tide(&event, h, t, ratios);
            printf("%u %s\n", (unsigned)event.Time, tideType(event.Type));
            t = event.Time < kRestart ? 0 : event.Time - kRestart;
        } else {
            next_primary_current(&event, &s.current, t, ratios);
            printf("%u %s\n", (unsigned)event.Time, currentType(event.Type));
            t = event.Time + kRestart;
        }
    }
    return 0;
}
