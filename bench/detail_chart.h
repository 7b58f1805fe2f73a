// The detailed charts the frame benchmarks draw (three layers of small squares and named points,
// an icon and a label each, a frame tile), written into fresh temporary folders.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fixtures/chart_frames.h"

namespace bench_chart {

// Down to level, squares and points a tile and layer.
inline tessix_test::FrameChartSpec detailSpec(int level, int squares = 334, int points = 67) {
    tessix_test::FrameChartSpec spec;
    spec.level = level;
    spec.layers = 3;
    spec.detailAreas = squares;
    spec.pointsPerTile = points;
    spec.labelled = true;
    return spec;
}

// The folder holding "detail.jub"; the caller removes it.
inline std::string writeDetailChart(const char* prefix, const tessix_test::FrameChartSpec& spec) {
    std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(templ.data())) abort();
    if (!tessix_test::frameChart(spec).write(templ + "/detail.jub")) abort();
    return templ;
}

// Every tile of a layer sharing one block of 334 squares and 67 points.
inline std::string writeDetailChart(const char* prefix, int level) {
    return writeDetailChart(prefix, detailSpec(level));
}

}  // namespace bench_chart
