// Follow-the-contour over contour charts made from the input: random chains (plain, reversed,
// touching, closed) in up to three neighbouring tiles, then random selections, follow paths and
// highlight contours with random positions, radii, offsets and options (not-a-number, infinities
// and huge values included).

#include <stdint.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "chart_fuzz_files.h"
#include "chartengine/capi/jub_quillet_ftc.h"
#include "chartengine/query/jub_chart_ftc.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_contours.h"

namespace {

// Turns the input into a contour chart and then into a sequence of calls on the C interface. One
// Input cursor serves both: chart() consumes bytes first and the loop decodes operations from what
// is left. The interface calls take no handle and work on shared state, so the chart source and
// view are set up before the loop, and an operation's result can depend on the ones before it.
constexpr int kLevel = 16, kX = 20000, kY = 21000;

std::string s_folder;

// Reads past the end give 0, so a short input still yields a complete chart. An empty one makes
// one tile with one object holding one chain without points, and no operations.
struct Input {
    const uint8_t* data;
    size_t size, pos = 0;
    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    // Takes eight bytes as they are, so every bit pattern of a double can occur, not-a-number and
    // infinities included.
    double raw() {
        double v = 0;
        uint8_t b[8] = {};
        for (uint8_t& x : b) x = byte();
        memcpy(&v, b, sizeof v);
        return v;
    }
    // Maps 0 to 0 and 255 to 256, so points can lie exactly on both edges of a tile.
    double local() { return byte() * (256.0 / 255.0); }
    // Mostly a place on the chart's tiles, sometimes any double.
    void position(double& lat, double& lon) {
        const uint8_t kind = byte();
        // The same byte picks the branch and the column: 4 gives column kX + 1, and a next byte of
        // 51 adds 0.2 of a tile, so rx is 20001.2 / 65536, about 0.305. Three columns are used
        // even if the chart has fewer tiles, so some places fall outside it.
        if (kind < 200) {
            const double n = std::ldexp(1.0, kLevel);
            const double rx = (kX + kind % 3 + local() / 256.0) / n, ry = (kY + local() / 256.0) / n;
            JubLib::WebMercator::RootToLatLon(rx, ry, lat, lon);
        } else {
            lat = raw();
            lon = raw();
        }
    }
    // The short form spends two bytes and gives -64 to 63.5 in steps of 0.5; the other spends
    // nine. An exhausted input gives -64.
    double number() { return byte() < 128 ? (byte() - 128) * 0.5 : raw(); }
};

tessix_test::ContourChartSpec chart(Input& in) {
    tessix_test::ContourChartSpec spec;
    spec.features = {{5, 10, tessix_test::ContourDepth::Chart},
                     {5, 10, tessix_test::ContourDepth::Float},
                     {5, 12, tessix_test::ContourDepth::Chart}};
    const int tiles = 1 + in.byte() % 3;
    for (int t = 0; t < tiles; t++) {
        tessix_test::ContourTile tile{kX + t, kY, kLevel, {}, false};
        const int objects = 1 + in.byte() % 3;
        for (int o = 0; o < objects; o++) {
            tessix_test::ContourObject object;
            object.feature = in.byte() % 3;
            const int chains = 1 + in.byte() % 3;
            for (int c = 0; c < chains; c++) {
                tessix_test::ContourChain chain;
                // One byte sets the whole shape, and its top bit counts towards the points too.
                // For 0x85, 33 % 24 gives 9 points; touching the previous chain makes 10 and
                // closing makes 11.
                const uint8_t shape = in.byte();
                chain.flags = shape & 2;
                const int points = (shape >> 2) % 24;
                for (int p = 0; p < points; p++) chain.points.push_back({in.local(), in.local()});
                // Touching the previous chain, or closed on itself.
                if ((shape & 1) && !object.chains.empty() && !object.chains.back().points.empty())
                    chain.points.insert(chain.points.begin(), object.chains.back().points.back());
                // Closing comes after the touching point is inserted, so the chain returns to that
                // point. A chain with no points of its own can thus end up as the same point
                // twice.
                if ((shape & 0x80) && !chain.points.empty()) chain.points.push_back(chain.points.front());
                object.chains.push_back(chain);
            }
            tile.objects.push_back(object);
        }
        spec.tiles.push_back(tile);
    }
    return spec;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    // Must be set before vInitQt, since Qt reads the platform name when the application object is
    // made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    s_folder = chart_fuzz::folder() + "/ftc";
    mkdir(s_folder.c_str(), 0700);
    Vossart::JubChartFtc::vSetTrace(false);
    vInitQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    if (!tessix_test::contourChart(chart(in)).write(s_folder + "/contours.jub")) abort();
    vInitJubChart();
    vAddMapFilePath(const_cast<char*>(s_folder.c_str()));
    vUpdateJubChartSource();
    double lat = 0, lon = 0;
    // The view starts on the border between the first two tile columns, halfway down the row.
    JubLib::WebMercator::RootToLatLon((kX + 1.0) / std::ldexp(1.0, kLevel),
                                      (kY + 0.5) / std::ldexp(1.0, kLevel), lat, lon);
    SetViewSize(200, 150);
    SetViewPosition(lat, lon);
    SetViewScale(1);
    vSetJubViews();
    for (int calls = 0; in.more() && calls < 24; calls++) {
        const uint8_t op = in.byte();
        switch (op % 6) {
            case 0:
                // The position is read in its own statement because the order in which arguments
                // are evaluated is unspecified, and the same input must decode to the same call.
                in.position(lat, lon);
                bInitFtc(lat, lon, in.number());
                break;
            case 1: {
                const int option = in.byte() % 8;
                in.position(lat, lon);
                vGetFTCContour(option, lat, lon, in.number());
                break;
            }
            case 2:
                vUpdateHighlightContour(in.number());
                break;
            case 3:
                vClearFtc();
                break;
            case 4: {
                // Scales the chart task sets (0.1 m to 100 km a pixel), or a refused one: at deeper
                // view levels the search would enumerate millions of over-zoomed frame tiles.
                const double scale = in.number();
                // Finite scales lose their sign and are clamped: -5 becomes 5 and 0 becomes 0.1.
                // Not-a-number and infinities go through unchanged.
                SetViewScale(std::isfinite(scale) ? std::clamp(std::fabs(scale), 0.1, 1e5) : scale);
                vSetJubViews();
                break;
            }
            default: {
                const unsigned counts[3] = {s32GetLeftContourPointCount(), s32GetRightContourPointCount(),
                                            s32GetFTCContourPointCount()};
                if (counts[2] > 60) abort();
                const unsigned index = in.byte();
                const VOSSARTLATLONG points[3] = {vGetLeftContourPoint(index), vGetRightContourPoint(index),
                                                  vGetFTCContourPoint(index)};
                // Both arrays hold left, right and followed contour in that order. An index at or
                // past a count must give exactly 0, 0; not-a-number fails this as well.
                for (int k = 0; k < 3; k++)
                    if (index >= counts[k] && (points[k].lat != 0 || points[k].lon != 0)) abort();
                // Holds at every point of the sequence, also before a selection and after a clear.
                if (std::isnan(dGetFtcDepth())) abort();
                break;
            }
        }
    }
    vClearFtc();
    return 0;
}
