// Writes sample charts of the engine's own format into a folder, from the stored layout alone:
//   chart_gen small DIR     forms.jub (every header form, stored and compressed blocks),
//                           basemap2010.jub (the 2010 base map), short_header.jub (200-byte header)
//   chart_gen segments DIR  segments.jub: 512-byte segments, a chain through k01, kff, kx0 ... kx1f
//   chart_gen large DIR     large.jub: 100 MiB in 1 MiB segments (k01 ... k63)
//   chart_gen image DIR     the small charts and a five-segment chart as single logical images,
//                           the seed inputs of the chart fuzz targets
//   chart_gen seeds DIR     every chart fuzz target's seeds in DIR/<target> (tests/fuzz/corpus)
//   chart_gen enc DIR       s52.jub: ENC features for each conditional procedure, with the engine
//                           attributes 65001 to 65005
//   chart_gen enctiles DIR  enc_tiles.jub: 2 x 2 ENC tiles whose features carry S-52 instruction
//                           records (fills, patterns, lines, symbols, texts, the procedures), with
//                           the S-52 day, dusk and night colour tables and symbols of each palette;
//                           enc_tiles.txt: "level L", "tiles X Y" (the top-left one), "center LAT
//                           LON" and a "feature I X Y NAME" line per feature (X, Y: its first point,
//                           0 to 512 across the tiles)
//   chart_gen s52cases DIR  s52_cases.jub and s52_cases.txt: the same for the standard's cases of
//                           the conditional procedures over shallow, intertidal and deep water
//   chart_gen contours DIR  contours.jub: lake depth contours near 45.2 N, 84.5 W at level 15
// and the charts of dictionaries and records (chart_gen_records.cpp), of tile indexes and raster
// tiles (chart_gen_tiles.cpp), of presentation tables and settings (chart_gen_presentation.cpp),
// of tide tables (chart_gen_tides.cpp) and the chart folders of a chart set (chart_gen_sets.cpp).

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "chart_gen_presentation.h"
#include "chart_gen_records.h"
#include "chart_gen_sets.h"
#include "chart_gen_tides.h"
#include "chart_gen_tiles.h"
#include "fixtures/chart_contours.h"
#include "fixtures/chart_enc_samples.h"
#include "fixtures/chart_enc_tiles.h"
#include "fixtures/chart_frames.h"
#include "fixtures/chart_points.h"
#include "fixtures/chart_samples.h"

using namespace tessix_test;

namespace {

bool writeChart(ChartWriter w, const std::string& path) {
    std::vector<std::string> files;
    if (!w.write(path, &files)) {
        fprintf(stderr, "chart_gen: cannot write %s\n", path.c_str());
        return false;
    }
    printf("%s: %lld bytes in %zu file%s\n", path.c_str(), (long long)w.imageSize(), files.size(),
           files.size() == 1 ? "" : "s");
    return true;
}

bool writeImage(ChartWriter w, const std::string& path) {
    const std::vector<uint8_t> image = w.image();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(image.data(), 1, image.size(), f) == image.size();
    if (fclose(f) != 0 || !ok) return false;
    printf("%s: %zu bytes\n", path.c_str(), image.size());
    return true;
}

// Named point objects at random places inside one tile of level 12 off Plymouth, four on both
// sides of the date line, a tide station (station 0) and a current station (1) at 10 N 10 E with
// their tables from 2012-05-22; points.csv lists every object as feature,lat,lon.
bool writePoints(const std::string& dir) {
    tessix_test::PointChartSpec spec;
    tessix_test::DefinitionRecord named, tide, current;
    named.point = tide.point = current.point = 3;
    named.queryFlags = tide.queryFlags = current.queryFlags = 1;
    named.attributes = {{spec.texts.add("Name"), tessix_test::kAttrName, 4}};
    tide.featureType = 7, current.featureType = 8;
    tide.attributes = current.attributes = {{spec.texts.add("Index"), tessix_test::kAttrObjectIndex, 4}};
    spec.definitions = {named, tide, current};
    std::mt19937 random(2012);
    std::uniform_real_distribution<double> lat(49.98, 50.0), lon(-4.02, -4.0);
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < 40; i++) at.push_back({lat(random), lon(random)});
    for (double l : {179.999, 179.9995, -179.9995, -179.999}) at.push_back({0.0, l});
    for (size_t i = 0; i < at.size(); i++) {
        tessix_test::Bytes v;
        v.u32(spec.texts.add("P" + std::to_string(i)));
        spec.features.push_back({0, v.data()});
        spec.points.push_back({at[i].first, at[i].second, (int)i});
    }
    for (int s = 0; s < 2; s++) {
        tessix_test::Bytes v;
        v.i32(s);
        spec.features.push_back({(uint32_t)(1 + s), v.data()});
        spec.points.push_back({10.0, 10.0 + 0.0005 * s, (int)spec.features.size() - 1});
    }
    spec.tides = tessix_test::sampleStations(1338508800000LL);
    FILE* csv = fopen((dir + "/points.csv").c_str(), "w");
    if (!csv) return false;
    for (const tessix_test::PointObject& p : spec.points)
        fprintf(csv, "%d,%.10f,%.10f\n", p.feature, p.lat, p.lon);
    if (fclose(csv) != 0) return false;
    return writeChart(tessix_test::pointChart(spec), dir + "/points.jub");
}

// The frame chart as the generator lays it out, for checking drawn frames against: "area left top
// right bottom feature" lines in world fractions (0 to 1, y down), "point x y" lines in fractions
// of every tile, and "levels N", the deepest level.
bool writeFrameAreas(const tessix_test::FrameChartSpec& spec, const std::string& dir) {
    const std::string path = dir + "/frames_areas.txt";
    FILE* f = fopen(path.c_str(), "w");
    if (!f) return false;
    fprintf(f, "levels %d\n", spec.level);
    for (const tessix_test::FrameArea& a : tessix_test::frameChartAreas(spec))
        fprintf(f, "area %.17g %.17g %.17g %.17g %d\n", a.left, a.top, a.right, a.bottom, a.feature);
    for (const std::array<double, 2>& p : tessix_test::frameChartPoints(spec))
        fprintf(f, "point %.17g %.17g\n", p[0], p[1]);
    return fclose(f) == 0;
}

bool writeEncTiles(const tessix_test::EncTileChart& c, const std::string& stem) {
    FILE* f = fopen((stem + ".txt").c_str(), "w");
    if (!f) return false;
    fprintf(f, "level %d\ntiles %d %d\ncenter %.10f %.10f\n", c.level, c.x, c.y, c.lat, c.lon);
    for (size_t i = 0; i < c.features.size(); i++)
        fprintf(f, "feature %zu %g %g %s\n", i, c.features[i].points[0][0], c.features[i].points[0][1],
                c.features[i].sample.name.c_str());
    if (fclose(f) != 0) return false;
    return writeChart(c.writer, stem + ".jub");
}

int usage() {
    fprintf(stderr,
            "usage: chart_gen "
            "small|frames|contours|points|segments|large|image|seeds|enc|enctiles|s52cases|dicts|records|"
            "features|"
            "tiles|"
            "presentation|themes|settings|sets|tides|harbour|basemap DIR\n"
            "       chart_gen basemap DIR BUILD   (a base map of another build number, 1234 by default)\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the base map takes a third argument: the build number that makes it another version.
    if (argc != 3 && !(argc == 4 && std::string(argv[1]) == "basemap")) return usage();
    const std::string what = argv[1], dir = argv[2];
    uint32_t build = 1234;
    if (argc == 4) {
        char* end = nullptr;
        const unsigned long v = strtoul(argv[3], &end, 10);
        if (!*argv[3] || *end || v == 0 || v > 0xFFFFFFFFul) return usage();
        build = (uint32_t)v;
    }
    bool ok = true;
    if (what == "small") {
        ok = writeChart(sampleForms(), dir + "/forms.jub") &&
             writeChart(sampleBasemap2010(), dir + "/basemap2010.jub") &&
             writeChart(sampleShortHeader(), dir + "/short_header.jub");
    } else if (what == "enc") {
        ok = writeChart(encProcedureChart(), dir + "/s52.jub");
    } else if (what == "enctiles") {
        ok = writeEncTiles(tessix_test::encTileChart(TESSIX_FIXTURE_DIR), dir + "/enc_tiles");
    } else if (what == "s52cases") {
        ok = writeEncTiles(tessix_test::encCaseChart(TESSIX_FIXTURE_DIR), dir + "/s52_cases");
    } else if (what == "frames") {
        // Depth areas, land and points on every tile down to level 4; level 6 for benchmarks.
        tessix_test::FrameChartSpec spec;
        spec.level = 4;
        ok = writeChart(tessix_test::frameChart(spec), dir + "/frames.jub") && writeFrameAreas(spec, dir);
    } else if (what == "basemap") {
        // The engine base map as the unit finds it in its chart folder: the world's frames under
        // the base map's part number and stem, in a chart file and two segment files.
        tessix_test::FrameChartSpec spec;
        spec.level = 4;
        spec.segmentSize = 16384;
        spec.nightColours = true;
        ChartWriter w = tessix_test::frameChart(spec);
        w.header.partNumberMajor = 590843;
        w.header.partNumberMinor = 7;
        w.header.buildNumber = build;
        ok = writeChart(w, dir + "/unified-basemap-r1.jub");
    } else if (what == "contours") {
        ok = writeChart(tessix_test::sampleContourChart(), dir + "/contours.jub");
    } else if (what == "points") {
        ok = writePoints(dir);
    } else if (what == "segments") {
        ok = writeChart(sampleSegments(), dir + "/segments.jub");
    } else if (what == "large") {
        ok = writeChart(sampleLarge().writer, dir + "/large.jub");
    } else if (what == "image") {
        ok = writeImage(sampleForms(), dir + "/forms.img") &&
             writeImage(sampleBasemap2010(), dir + "/basemap2010.img") &&
             writeImage(sampleShortHeader(), dir + "/short_header.img") &&
             writeImage(sampleSegments(4), dir + "/segments5.img");
    } else if (what == "seeds") {
        const std::string chain = dir + "/chart_chain";
        std::error_code ec;
        std::filesystem::create_directories(chain, ec);
        ok = !ec && writeImage(sampleForms(), chain + "/forms.img") &&
             writeImage(sampleBasemap2010(), chain + "/basemap2010.img") &&
             writeImage(sampleShortHeader(), chain + "/short_header.img") &&
             writeImage(sampleSegments(4), chain + "/segments5.img");
        tessix_test::FrameChartSpec small;
        small.level = 2;
        small.areasPerTile = 3;
        small.pointsPerTile = 1;
        std::filesystem::create_directories(dir + "/chart_frame", ec);
        ok = ok && !ec && writeImage(tessix_test::frameChart(small), dir + "/chart_frame/frames.img");
    }
    const int records = chartGenRecords(what, dir, writeChart, writeImage);
    const int tiles = chartGenTiles(what, dir, writeChart, writeImage);
    const int presentation = chartGenPresentation(what, dir, writeChart);
    const int sets = chartGenSets(what, dir);
    const int tides = chartGenTides(what, dir, writeChart, writeImage);
    if (records < 0 && tiles < 0 && presentation < 0 && sets < 0 && tides < 0 && what != "small" &&
        what != "segments" && what != "large" && what != "image" && what != "enc" && what != "enctiles" &&
        what != "s52cases" && what != "frames" && what != "contours" && what != "points" && what != "basemap")
        return usage();
    return ok && records <= 0 && tiles <= 0 && presentation <= 0 && sets <= 0 && tides <= 0 ? 0 : 1;
}
