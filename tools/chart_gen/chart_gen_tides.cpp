// tides.jub: a harbour station with 6-minute heights and its high and low waters for the 2024
// season from the harmonic constants of a real reference station (read from Debian's xtide-data
// with libtcd), a current station whose stream follows the same tide, sun and moon rises and sets
// from day-by-day approximations, and the moon's mean phases. The series are coded from plain
// lists by the tests' tide table writer. The constants used go beside the chart as text, so that
// another program can compute the same tide.

#include "chart_gen_tides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "fixtures/chart_layers.h"
#include "fixtures/harmonic_tide.h"
#include "fixtures/tide_tables.h"

using namespace tessix_test;

namespace {

constexpr int64_t kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;
// 2024-03-01 00:00 UTC, and the days the tables cover.
constexpr int64_t kStart = 1709251200000LL;
constexpr int kDays = 120;

const char* const kHarmonicStation = "Boston, Boston Harbor, Massachusetts";
HarmonicStation s_station;

// Height in 0.1 mm above chart datum.
double tide(int64_t t) {
    return harmonicHeight(s_station, t) * 10000;
}

TideBytes heights() {
    std::vector<int32_t> h;
    for (int64_t t = kStart; t <= kStart + kDays * kDay; t += 6 * kMinute)
        h.push_back((int32_t)std::lround(tide(t)));
    return encodeHeights(kStart, 6 * kMinute, h, 10, true);
}

// Turning points of the sum, found on a one-minute grid.
std::vector<Extreme> extremes() {
    std::vector<Extreme> out;
    double a = tide(kStart), b = tide(kStart + kMinute);
    for (int64_t t = kStart + kMinute; t < kStart + kDays * kDay; t += kMinute) {
        const double c = tide(t + kMinute);
        if ((b >= a && b > c) || (b <= a && b < c)) out.push_back({t, (int32_t)std::lround(b), b > a});
        a = b;
        b = c;
    }
    return out;
}

// The stream follows the rate of rise: flood while rising, ebb while falling, every 30 minutes.
std::vector<CurrentEvent> currents() {
    std::vector<CurrentEvent> out;
    for (int64_t t = kStart; t <= kStart + kDays * kDay; t += 30 * kMinute) {
        const double rate = (tide(t + 5 * kMinute) - tide(t - 5 * kMinute)) / 10;  // 0.1 mm a minute
        const int speed = (int)std::lround(std::clamp(rate / 6.0, -62.0, 62.0));
        out.push_back({t, (int8_t)speed});
    }
    return out;
}

// Rises at 06:00 and sets at 18:00 moved by the season; the moon 50 minutes later each day.
std::vector<SkyEvent> sun() {
    std::vector<SkyEvent> out;
    for (int d = 0; d < kDays; d++) {
        const double shift = 100 * std::sin(2 * M_PI * (d - 20) / 365.25);  // minutes
        out.push_back({kStart + d * kDay + 6 * kHour - (int64_t)(shift * kMinute)});
        out.push_back({kStart + d * kDay + 18 * kHour + (int64_t)(shift * kMinute)});
    }
    return out;
}

std::vector<SkyEvent> moon() {
    std::vector<SkyEvent> out;
    for (int64_t rise = kStart + 3 * kHour; rise < kStart + kDays * kDay; rise += kDay + 50 * kMinute) {
        out.push_back({rise});
        out.push_back({rise + 12 * kHour + 25 * kMinute});
    }
    return out;
}

// Mean phases from the new moon of 2000-01-06 18:14 UTC.
std::vector<SkyEvent> phases() {
    const double month = 29.530588853 * kDay, first = 947182440000.0;
    const double k0 = std::ceil((kStart - first) / month);
    std::vector<SkyEvent> out;
    for (int q = 0; q < 4 * 5; q++) out.push_back({(int64_t)std::llround(first + (k0 + q / 4.0) * month)});
    return out;
}

}  // namespace

int chartGenTides(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                  const ChartGenWrite&) {
    if (what != "tides") return -1;
    std::string error;
    const std::string harmonics = defaultHarmonicsFile();
    if (harmonics.empty() || !readHarmonicStation(harmonics, kHarmonicStation, 2024, s_station, &error)) {
        std::fprintf(stderr, "chart_gen: no harmonic constants (xtide-data): %s\n", error.c_str());
        return 1;
    }
    std::ofstream(dir + "/tides_constants.txt") << harmonicConstantsText(s_station);
    TideChain c;
    c.texts = {"HB01", s_station.name, "CS01", "Harbour Narrows"};
    c.series = {heights(), encodeExtremes(extremes(), 60000, 10, true),
                encodeCurrents(currents(), 60000, 10, 65, 245, true),
                encodeSkyEvents(4, 8, sun(), 60000, true), encodeSkyEvents(4, 8, moon(), 60000, true)};
    StationRecord harbour;
    harbour.lat = s_station.latitude;
    harbour.lon = s_station.longitude;
    harbour.id = 0;
    harbour.name = 1;
    harbour.interval = 0;
    harbour.extremes = 1;
    harbour.sun = 3;
    harbour.moon = 4;
    StationRecord narrows;
    narrows.lat = s_station.latitude - 0.02;
    narrows.lon = s_station.longitude + 0.02;
    narrows.id = 2;
    narrows.name = 3;
    narrows.reference = 0;
    narrows.current = 2;
    narrows.sun = 3;
    narrows.moon = 4;
    c.stations = {harbour, narrows};
    c.moonPhases = encodeSkyEvents(5, 128, phases(), 60000);
    ChartWriter w;
    addChartDictionary(w, {"tides"});
    addTideChain(w, c);
    return chart(w, dir + "/tides.jub") ? 0 : 1;
}
