// tides.jub: a harbour station with 6-minute heights and its high and low waters for the 2024
// season from the harmonic constants of a real reference station (read from Debian's xtide-data
// with libtcd), a current station whose stream follows the same tide, the sun and moon rises and
// sets at each station and the moon's phases from the tests' almanac. The series are coded from
// plain lists by the tests' tide table writer. The constants used go beside the chart as text, so
// that another program can compute the same tide.

#include "chart_gen_tides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "fixtures/chart_layers.h"
#include "fixtures/harmonic_tide.h"
#include "fixtures/sky_almanac.h"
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
                encodeCurrents(currents(), 60000, 10, 65, 245, true)};
    // The sun and the moon where each station is: series 3 and 4, then 5 and 6.
    const double at[2][2] = {{s_station.latitude, s_station.longitude},
                             {s_station.latitude - 0.02, s_station.longitude + 0.02}};
    for (const auto& place : at)
        for (SkyBody body : {SkyBody::Sun, SkyBody::Moon})
            c.series.push_back(encodeAlmanac(4, riseAndSet(body, place[0], place[1], kStart, kDays), true));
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
    narrows.sun = 5;
    narrows.moon = 6;
    c.stations = {harbour, narrows};
    c.moonPhases = encodeAlmanac(5, moonPhases(kStart, kStart + kDays * kDay));
    ChartWriter w;
    addChartDictionary(w, {"tides"});
    addTideChain(w, c);
    return chart(w, dir + "/tides.jub") ? 0 : 1;
}
