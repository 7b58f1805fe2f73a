// tides.jub: a harbour station with 6-minute heights and its high and low waters for the 2024
// season from the harmonic constants of a real reference station (read from Debian's xtide-data
// with libtcd), a current station whose stream follows the same tide, the sun and moon rises and
// sets at each station and the moon's phases from the tests' almanac. The series are coded from
// plain lists by the tests' tide table writer. The constants used go beside the chart as text, so
// that another program can compute the same tide. "harbour" writes both stations as an engine base
// map whose query finds them, and in "card/" the harbour as a vector chart card whose port has a
// panoramic photo.

#include "chart_gen_tides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fixtures/chart_layers.h"
#include "fixtures/harbour_chart.h"
#include "fixtures/harmonic_tide.h"
#include "fixtures/sky_almanac.h"
#include "fixtures/tide_tables.h"

using namespace tessix_test;

namespace {

// 2024-03-01 00:00 UTC, and the days the tables cover.
constexpr int64_t kStart = 1709251200000LL;
constexpr int kDays = 120;
constexpr int64_t kDay = 86400000;

const char* const kHarmonicStation = "Boston, Boston Harbor, Massachusetts";

}  // namespace

int chartGenTides(const std::string& what, const std::string& dir, const ChartGenWrite& chart,
                  const ChartGenWrite&) {
    if (what != "tides" && what != "harbour") return -1;
    HarmonicStation station;
    std::string error;
    const std::string harmonics = defaultHarmonicsFile();
    if (harmonics.empty() || !readHarmonicStation(harmonics, kHarmonicStation, 2024, station, &error)) {
        std::fprintf(stderr, "chart_gen: no harmonic constants (xtide-data): %s\n", error.c_str());
        return 1;
    }
    if (what == "harbour") {
        // As the unit finds an engine base map in its chart folder.
        ChartWriter w = harbourChart(station, kStart, kDays);
        w.header.partNumberMajor = 590843;
        w.header.partNumberMinor = 7;
        w.header.buildNumber = 1234;
        if (!chart(w, dir + "/unified-basemap-r1.jub")) return 1;
        const std::string card = dir + "/card/";
        std::error_code ec;
        std::filesystem::create_directories(card + "DEVEDIRO/CHARTS", ec);
        std::filesystem::create_directories(std::filesystem::path(card + kHarbourPhotoFile).parent_path(),
                                            ec);
        bool ok = !ec;
        auto put = [&](const std::string& path, const std::vector<uint8_t>& bytes) {
            std::ofstream f(path, std::ios::binary);
            f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
            ok = ok && (bool)f;
        };
        for (const HarbourCardFile& f : harbourCard(station))
            put(card + "DEVEDIRO/CHARTS/" + f.name, f.bytes);
        put(card + kHarbourPhotoFile, harbourPhoto(800, 600));
        return ok ? 0 : 1;
    }
    std::ofstream(dir + "/tides_constants.txt") << harmonicConstantsText(station);
    TideChain c = harbourTides(station, kStart, kDays);
    // The sun and the moon where each station is: series 3 and 4, then 5 and 6.
    for (StationRecord& r : c.stations) {
        r.sun = (uint32_t)c.series.size();
        c.series.push_back(encodeAlmanac(4, riseAndSet(SkyBody::Sun, r.lat, r.lon, kStart, kDays), true));
        r.moon = (uint32_t)c.series.size();
        c.series.push_back(encodeAlmanac(4, riseAndSet(SkyBody::Moon, r.lat, r.lon, kStart, kDays), true));
    }
    c.moonPhases = encodeAlmanac(5, moonPhases(kStart, kStart + kDays * kDay));
    ChartWriter w;
    addChartDictionary(w, {"tides"});
    addTideChain(w, c);
    return chart(w, dir + "/tides.jub") ? 0 : 1;
}
