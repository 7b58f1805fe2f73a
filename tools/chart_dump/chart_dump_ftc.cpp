// chart_dump ftc FILE LAT,LON [--radius M] [--offset M] [--level L] [--option N]
//   follows the depth contour nearest the position (radius in ground metres, default 20, held to
//   4..100; level of the search, default 16) as the C interface does, and prints its depth, the
//   walked contour both ways, both highlight contours at the offset (default 0) and the follow
//   path of the option (default 1), every point with its type, latitude, longitude and Mercator
//   metres.

#include "chart_dump_ftc.h"

#include <stdio.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <algorithm>
#include <cmath>

#include "../tool_args.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/query/jub_chart_ftc.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;

namespace {

// A value outside the five listed types leaves the switch and gives "?", so print() always has a
// string.
const char* typeName(Vossart::JubChartFtcPointType type) {
    switch (type) {
        case Vossart::JUBFTCORIGINALPOINT:
            return "original";
        case Vossart::JUBFTCOFFSETORIGINALPOINT:
            return "offset-original";
        case Vossart::JUBFTCOFFSETPOINT:
            return "offset";
        case Vossart::JUBFTCKNOTPOINT:
            return "knot";
        case Vossart::JUBFTCSMOOTHPOINT:
            return "smooth";
    }
    return "?";
}

// The points are kept in Mercator metres and converted row by row. Latitude comes from y and
// longitude from x, so the degrees print in the opposite order to the metres after them.
void print(const char* name, const Vossart::JubChartContour& list) {
    printf("%s: %zu points\n", name, list.size());
    for (size_t i = 0; i < list.size(); i++) {
        const JubMMPointF& p = list[i].offsetPoint;
        printf("  %3zu %-15s %.7f,%.7f  (%.2f, %.2f)\n", i, typeName(list[i].ePointType),
               WebMercator::YToLat(p.y), WebMercator::XToLon(p.x), p.x, p.y);
    }
}

int usage() {
    fprintf(stderr,
            "usage: chart_dump ftc FILE LAT,LON [--radius M] [--offset M] [--level L] [--option N]\n");
    return 2;
}

}  // namespace

// Returns 0 when a contour was followed, 1 when none lies within the radius and 2 for wrong
// arguments.
int chartDumpFtc(int argc, char** argv) {
    if (argc < 2) return usage();
    double lat = NAN, lon = NAN, radius = 20, offset = 0;
    int level = 16, option = 1;
    // The comparison is written as a negated <= so that NaN is refused too. The limit is the
    // latitude where the square Web Mercator map ends; nearer the pole y grows without bound.
    if (!TOOL_bPair(argv[1], ',', &lat, &lon) || !(std::fabs(lat) <= 85.0511287798066) || !std::isfinite(lon))
        return usage();
    for (int i = 2; i < argc; i++) {
        const char* opt = argv[i];
        // Takes the next word as the value and steps past it, so the loop moves on by two words
        // for each option.
        const char* value = i + 1 < argc ? argv[++i] : "";
        bool ok;
        if (!strcmp(opt, "--radius"))
            ok = TOOL_bReal(value, &radius) && std::isfinite(radius);
        else if (!strcmp(opt, "--offset"))
            ok = TOOL_bReal(value, &offset) && std::isfinite(offset);
        else if (!strcmp(opt, "--level"))
            ok = TOOL_bInteger(value, 0, 30, &level);
        else if (!strcmp(opt, "--option"))
            ok = TOOL_bInteger(value, 0, 9, &option);
        else
            ok = false;
        if (!ok) {
            fprintf(stderr, "chart_dump: bad %s \"%s\"\n", opt, value);
            return usage();
        }
    }
    // Lets the program run without a display. It has to be set before QGuiApplication is
    // constructed, and a platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to the count and the array, so both are declared before it
    // and outlive it.
    int appArgc = 1;
    char appName[] = "chart_dump";
    char* appArgv[] = {appName, nullptr};
    QGuiApplication app(appArgc, appArgv);
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->AddFile(JubFile::Create(JubFileSourceFile::Create(QString::fromLocal8Bit(argv[0]))));
    QImage dpi(1, 1, QImage::Format_RGB32);
    const JubRenderAssetsPtr assets(
        new JubRenderAssets(set->file(0)->GetPresentation(), set->settings(), dpi));
    assets->SetViewOptions(JubViewOptionsPtr(new JubViewOptions));
    // A radius of 2 becomes 4 and one of 500 becomes 100. The finite check above matters because
    // clamp would let NaN through.
    const double metres = std::clamp(radius, 4.0, 100.0);
    // Dividing by the cosine allows for Mercator stretching: at latitude 60 the cosine is 0.5, so
    // 20 ground metres count as 40. The latitude limit keeps the cosine above zero.
    const double root = metres / (std::cos(lat * WebMercator::degreesToRadians) * WebMercator::ec);
    Vossart::JubChartFtc::vSetTrace(false);
    const JubContourFollowerPtr follower =
        JubContourFollower::Create(set, assets, level, JubLocation(lat, lon), 0, root, JubDepthRange());
    // Tested before the follower is handed to JubChartFtc, which is built only on a contour that
    // was found.
    if (!follower->Found()) {
        printf("no contour within %.1f m of %.7f,%.7f at level %d\n", metres, lat, lon, level);
        return 1;
    }
    Vossart::JubChartFtc ftc(follower);
    printf("depth %.2f ft (%.2f m), ring %s, loop %s, ring length %.2f m\n", ftc.dGetContourDepth(),
           follower->GetDepth().Meters(), ftc.bIsRing() ? "yes" : "no", ftc.bIsLoop() ? "yes" : "no",
           ftc.dRingDistance());
    print("contour backward", ftc.rGetOriginalContourLeft());
    print("contour forward", ftc.rGetOriginalContourRight());
    // The highlight contours depend on the offset, so this comes before they are read. The two
    // original contours above do not need it.
    ftc.vUpdateHighlightContour(offset);
    print("highlight left", ftc.rGetHighlightContourLeft());
    print("highlight right", ftc.rGetHighlightContourRight());
    const Vossart::JubChartContour& path = ftc.rGetFTCContour(option, lat, lon, offset);
    print("follow path", path);
    return 0;
}
