// The engine's settings file as a card holds it: the input is the INI file beside a chart, read
// by load. Whatever it holds, the values a renderer relies on stay usable.

#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "chart_fuzz_files.h"
#include "chartengine/query/jub_settings.h"

using JubLib::JubSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new name per input: Qt keeps what it read of a file by its path.
    static unsigned s_count = 0;
    const std::string base = chart_fuzz::folder() + "/c" + std::to_string(s_count++);
    if (!tessix_test::writeFile(base + ".jub", "") ||
        !tessix_test::writeFile(base + ".ini", std::string((const char*)data, size)))
        abort();
    JubSettings s;
    s.load(QString::fromStdString(base + ".jub"));
    if (!s.jubIniFound() || !s.getHazardTextPen() || !s.getHazardTextOutlinePen()) abort();
    if (s.contourGridSize() < 1 || s.contourGridSize() > 16 || s.contourOverzoomLevels() < 0 ||
        s.contourOverzoomLevels() > 4 || s.contourDistanceBetween() < 1 || !(s.contourGridDeadspace() >= 0) ||
        s.contourGridDeadspace() > 1)
        abort();
    const QString chart = s.defaultChart();
    if (chart.startsWith('/') || chart == ".." || chart.startsWith("../")) abort();
    s.getBoundaryPen(256, 1.5);
    s.maxContourDepth();
    unlink((base + ".jub").c_str());
    unlink((base + ".ini").c_str());
    return 0;
}
