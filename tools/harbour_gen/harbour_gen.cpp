// Writes the sample harbour, the Espoo and Helsinki archipelago made from Debian's GSHHG
// shorelines (through GMT), into a unit's file tree ROOT (a TESSIX_ROOT):
//   ROOT/usr/tessix/Vossart/unified-basemap-r1.jub (and segments)   the built-in engine base map:
//                                    the world's land, the Gulf of Finland's in detail
//   ROOT/usr/tessix/Vossart/helsinki-harbour.jub   the built-in detailed chart of the harbour: ENC
//                                    objects the engine draws with its S-52 symbology
//   ROOT/sim/harbour.txt             the simulated GPS receiver's route and the depths under it
//
//   harbour_gen ROOT
// Fails (status 1) when GMT or the shorelines (gmt, gmt-gshhg-low, gmt-gshhg-high) are missing.

#include <stdio.h>

#include <filesystem>
#include <future>
#include <string>

#include "fixtures/harbour_maps.h"

using namespace tessix_test;

namespace {

bool writeText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "w");
    if (!f) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    return fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: harbour_gen ROOT\n");
        return 1;
    }
    const std::string root = argv[1];
    std::error_code ec;
    for (const char* d : {"/usr/tessix/Vossart", "/sim"}) std::filesystem::create_directories(root + d, ec);
    // GMT reads the base map's shorelines while the harbour's own are worked on.
    std::future<GeoGrid> world = std::async(std::launch::async, harbourWorldLand);
    std::future<GeoGrid> gulf = std::async(std::launch::async, harbourGulfLand);
    const GeoGrid land = harbourLand();
    if (land.v.empty()) return 1;
    const GeoGrid shore = shoreDistance(land);
    const std::vector<LonLat> route = harbourRoute(land, shore);
    if (route.empty()) return 1;
    const GeoGrid depths = harbourDepths(land, shore);
    const std::string sim = root + "/sim/harbour.txt";
    if (!writeText(sim, harbourSimFile(depths, route))) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", sim.c_str());
        return 1;
    }
    printf("%s: a route of %zu turns and the depths\n", sim.c_str(), route.size());
    ChartWriter base = harbourBaseMap(world.get(), gulf.get());
    const std::string map = root + "/usr/tessix/Vossart/unified-basemap-r1.jub";
    std::vector<std::string> files;
    if (!base.write(map, &files)) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", map.c_str());
        return 1;
    }
    printf("%s: %lld bytes in %zu files\n", map.c_str(), (long long)base.imageSize(), files.size());
    EncTileChart detail = harbourDetailChart(land, depths, route, TESSIX_FIXTURE_DIR);
    detail.writer.header.partNumberMajor = kHarbourDetailPart;
    detail.writer.header.partNumberMinor = 1;
    detail.writer.header.productFamily = 1;
    const std::string chart = root + "/usr/tessix/Vossart/helsinki-harbour.jub";
    if (!detail.writer.write(chart)) {
        fprintf(stderr, "harbour_gen: cannot write %s\n", chart.c_str());
        return 1;
    }
    printf("%s: %lld bytes, %zu tiles\n", chart.c_str(), (long long)detail.writer.imageSize(),
           detail.tileBlocks.size());
    return 0;
}
