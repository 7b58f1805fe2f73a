// tides.jub: a harbour station with 6-minute heights and its high and low waters for the 2024
// season from a harmonic sum of the main constituents, a current station whose stream follows the
// same tide, sun and moon rises and sets from day-by-day approximations, and the moon's mean
// phases. The series are coded from plain lists by the tests' tide table writer.

#include "chart_gen_tides.h"

#include <cmath>

#include "fixtures/tide_tables.h"

using namespace tessix_test;

namespace {

constexpr int64_t kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;
// 2024-03-01 00:00 UTC, and the days the tables cover.
constexpr int64_t kStart = 1709251200000LL;
constexpr int kDays = 120;

// Height in 0.1 mm above chart datum: M2, S2, N2, K1, O1 (period in hours, amplitude in m, phase).
double tide(int64_t t) {
    static const struct {
        double period, amplitude, phase;
    } c[] = {{12.4206012, 1.45, 0.3},
             {12.0, 0.48, 1.1},
             {12.65834751, 0.28, 2.0},
             {23.93447213, 0.12, 0.7},
             {25.81933871, 0.09, 4.2}};
    const double hours = (double)(t - kStart) / kHour;
    double h = 2.6;
    for (const auto& k : c) h += k.amplitude * std::cos(2 * M_PI * hours / k.period + k.phase);
    return h * 10000;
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
    for (int64_t t = kStart + kMinute; t < kStart + kDays * kDay; t += kMinute) {
        const double a = tide(t - kMinute), b = tide(t), c = tide(t + kMinute);
        if ((b >= a && b > c) || (b <= a && b < c)) out.push_back({t, (int32_t)std::lround(b), b > a});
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
    TideChain c;
    c.texts = {"HB01", "Harbour North", "CS01", "Harbour Narrows"};
    c.series = {heights(), encodeExtremes(extremes(), 60000, 10, true),
                encodeCurrents(currents(), 60000, 10, 65, 245, true),
                encodeSkyEvents(4, 8, sun(), 60000, true), encodeSkyEvents(4, 8, moon(), 60000, true)};
    StationRecord harbour;
    harbour.lat = 50.9;
    harbour.lon = -1.4;
    harbour.id = 0;
    harbour.name = 1;
    harbour.interval = 0;
    harbour.extremes = 1;
    harbour.sun = 3;
    harbour.moon = 4;
    StationRecord narrows;
    narrows.lat = 50.88;
    narrows.lon = -1.38;
    narrows.id = 2;
    narrows.name = 3;
    narrows.reference = 0;
    narrows.current = 2;
    narrows.sun = 3;
    narrows.moon = 4;
    c.stations = {harbour, narrows};
    c.moonPhases = encodeSkyEvents(5, 128, phases(), 60000);
    ChartWriter w;
    addTideChain(w, c);
    return chart(w, dir + "/tides.jub") ? 0 : 1;
}
