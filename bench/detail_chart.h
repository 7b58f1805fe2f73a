// The detailed chart the frame benchmarks draw (three layers, 1,002 squares and 201 named points,
// an icon and a label each, a frame tile), written once into a fresh temporary folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fixtures/chart_frames.h"

namespace bench_chart {

// The folder holding "detail.jub"; the caller removes it.
inline std::string writeDetailChart(const char* prefix, int level) {
    std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(templ.data())) abort();
    tessix_test::FrameChartSpec spec;
    spec.level = level;
    spec.layers = 3;
    spec.detailAreas = 334;
    spec.pointsPerTile = 67;
    spec.labelled = true;
    if (!tessix_test::frameChart(spec).write(templ + "/detail.jub")) abort();
    return templ;
}

}  // namespace bench_chart
