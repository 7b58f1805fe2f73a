// Shows what the lake chart library reads of a lake card, and converts positions with its UTM
// routines:
//   lakecard info DIR        the card's set-up, grid levels, markers, parameter settings and
//                            symbol depth list (DIR: the card folder, or a card holding "Tkmark/")
//   lakecard render DIR [options] -o FILE.png
//                            renders the card as the chart-source layer does: through the library
//                            heap to ClRenderChart, each palette index to RGB565, the library's row
//                            0 at the bottom; prints the result, the rotation applied, the corrected
//                            scale and the centre in UTM metres. The options are the render
//                            parameters (--help lists them); the centre defaults to the finest
//                            level's grid centre.
//   lakecard query DIR --lat LAT --lon LON [--scale M] [--radius M] [--buffer N]
//                            the chart-info texts of a position as ClEnumNextObjectText gives them,
//                            one a line: on the depth layers the depth found, then the navigation
//                            aids around; zoomed out the largest lake's name. --scale: metres per
//                            pixel (default 10); --radius: metres (default 25 x the scale, as the
//                            chart-source layer asks); --buffer: the text buffer's size (default 1024)
//   lakecard enum DIR KIND [--centre LAT,LON | --utm E,N] [--half M] [--scale M]
//                            [--min-population N] [--per-tile N] [--long-texts]
//                            the items of one kind lying in a square around the centre (default the
//                            finest level's grid centre): KIND 3 navigation aids, 4 chart texts, 11
//                            cities, 12 lakes, 13 highway shields (the shield level follows --scale,
//                            default 10), negative: without texts. --half: half the square's side in
//                            metres (default the whole grid); --long-texts: texts of "text.bin" too.
//                            One line an item: kind, value, priority, code, easting, northing, text
//   lakecard pilot DIR --lat LAT --lon LON [--radius P] [--spacing M] [--max N]
//                            a trolling-motor pick as ClQMKPilotInit makes it: the depth text, the
//                            azimuths of both directions, their deeper and user sides and the
//                            position the pick snapped to. --radius: pixels (default 10); --spacing:
//                            metres between track points (default 10); --max: track points (default
//                            100). Status 1 when the pick finds no contour
//   lakecard track DIR --lat LAT --lon LON [pick options] [--direction 1|2] [--mode M] [--at LAT,LON]
//                  [--offset M] [--knot-window W] [--smoothing L] [--depths] [--lake-level-offset N]
//                            a follow-the-contour track from that pick: modes 1 and 2 follow a
//                            direction, 3 to 7 (continue, reverse, re-shape, rejoin at --at in the
//                            old direction or against it) act on the track of --direction first.
//                            One line a point: latitude, longitude, depth (with --depths), then
//                            "continuous 0|1"
//   lakecard utm [-s lake|vyd] [-e ROW] [-z ZONE] [-S] [-i] [A B]
//                            degrees to UTM (LAT LON -> zone text, easting, northing) or, with -i,
//                            UTM to degrees (EASTING NORTHING -> LAT LON); without A B one pair per
//                            line of standard input. -s: the lake chart library's set (default) or
//                            the fishing-spot search's; -e: ellipsoid row 1 to 23 (default 23,
//                            WGS-84; "-e list" prints the table); -z: the zone to project into
//                            (forward: default the position's own; inverse: required); -S: southern
//                            hemisphere (the fishing-spot forward follows the latitude's sign).
// Exit status 1 for a bad command line, a card the library refuses, a render that fails or a line it
// cannot read.

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "app/app_main.h"
#include "graphics/g_png.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_objects.h"
#include "lakechart/qmk_objtext.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_torvane.h"
#include "lakechart/vyd_utm.h"

namespace {

FILE* out = stdout;

int usage() {
    fprintf(stderr,
            "usage: lakecard info DIR\n"
            "       lakecard render DIR [options] -o FILE.png   (lakecard render --help)\n"
            "       lakecard query DIR --lat LAT --lon LON [--scale M] [--radius M] [--buffer N]\n"
            "       lakecard enum DIR KIND [--centre LAT,LON | --utm E,N] [--half M] [--scale M]\n"
            "                     [--min-population N] [--per-tile N] [--long-texts]\n"
            "       lakecard pilot DIR --lat LAT --lon LON [--radius P] [--spacing M] [--max N]\n"
            "       lakecard track DIR --lat LAT --lon LON [--radius P] [--spacing M] [--max N]\n"
            "                      [--direction 1|2] [--mode 1-7] [--at LAT,LON] [--offset M]\n"
            "                      [--knot-window W] [--smoothing L] [--depths] [--lake-level-offset N]\n"
            "       lakecard utm [-s lake|vyd] [-e ROW|list] [-z ZONE] [-S] [-i] [A B]\n");
    return 1;
}

const char* const kRenderHelp =
    "lakecard render DIR [options] -o FILE.png\n"
    "  --centre LAT,LON        centre in degrees (default: the finest level's grid centre)\n"
    "  --scale M               metres per pixel (default 10)\n"
    "  --heading D             heading-up, the picture turned by D whole degrees\n"
    "  --north-up              north up (the default): the heading is ignored\n"
    "  --size WxH              output size in pixels (default 800x480)\n"
    "  --depth-colours N       0 one water colour, 1 and up depth shades spread by N (default 1)\n"
    "  --contour-lines N       0 none, 1 all, N > 1 at multiples of N - 1 (default 0)\n"
    "  --highlight-depth D     --highlight-range R   highlighted depth band, card units\n"
    "  --safety-depth D        shallower areas in the hazard colour (off without it)\n"
    "  --lake-level-offset N   added to every depth of the card\n"
    "  --highlight-xq N        --seamless N           passed to the labelling\n"
    "  --layer T               layer type 0 to 3      --overlay   an overlay render\n"
    "  --abort-after N         the abort callback stops the render on its Nth call\n"
    "  --select-contour LAT,LON  the contour a trolling-motor pick there finds, drawn selected\n"
    "  --heap MB               the library heap (default 32)\n";

int abortAfter(ClInstanceHandle, void* cookie) {
    int* left = static_cast<int*>(cookie);
    return *left > 0 && --*left == 0;
}

const char* errorName(ClError e) {
    static const char* const names[] = {"clError_Success",       "clError_InvalidLatLon",   "clError_ChartMemAlloc",
                                        "clError_ChartDbAccess", "clError_ChartFileIo",     "clError_IconMemAlloc",
                                        "clError_TextMemAlloc",  "clError_FontFileIo",      "clError_FontFileMissing",
                                        "clError_FontFileEmpty", "clError_FontFileInvalid", "clError_FileIo",
                                        "clError_MemAlloc",      "clError_ChartRenderAbort"};
    return e >= 0 && e <= clError_ChartRenderAbort ? names[e] : "?";
}

// The card path ClCreateInstance takes: DIR or DIR's parent when DIR is the "Tkmark" folder.
std::string cardPath(const char* dir) {
    std::string card = dir;
    while (card.size() > 1 && card.back() == '/') card.pop_back();
    if (card.size() >= 6 && card.compare(card.size() - 6, 6, "Tkmark") == 0) card.resize(card.size() - 6);
    if (!card.empty() && card.back() != '/') card += '/';
    return card;
}

// The library heap and the open card of the query and enum commands.
struct OpenCard {
    std::vector<U64> heap = std::vector<U64>((size_t)32 << 17);
    ClInstanceHandle instance = nullptr;
    explicit OpenCard(const std::string& card) {
        ClSetHeap(heap.data(), heap.size() * sizeof heap[0]);
        instance = ClCreateInstance(card.c_str());
        if (!instance) fprintf(stderr, "lakecard: %sTkmark/: not a lake card the library can open\n", card.c_str());
    }
    ~OpenCard() { ClDestroyInstance(instance); }
};

int query(int argc, char** argv) {
    if (argc < 1) return usage();
    double lat = NAN, lon = NAN, scale = 10, radius = NAN;
    int buffer = 1024;
    for (int i = 1; i < argc; i++) {
        if (i + 1 >= argc) return usage();
        const std::string opt = argv[i];
        const char* v = argv[++i];
        bool ok;
        if (opt == "--lat")
            ok = TOOL_bReal(v, &lat) && lat >= -90 && lat <= 90;
        else if (opt == "--lon")
            ok = TOOL_bReal(v, &lon) && lon >= -180 && lon <= 180;
        else if (opt == "--scale")
            ok = TOOL_bReal(v, &scale) && scale >= 0;
        else if (opt == "--radius")
            ok = TOOL_bReal(v, &radius) && radius >= 0;
        else if (opt == "--buffer")
            ok = TOOL_bInteger(v, 0, 1 << 20, &buffer);
        else
            ok = false;
        if (!ok) return usage();
    }
    if (std::isnan(lat) || std::isnan(lon)) return usage();
    if (std::isnan(radius)) radius = 25 * scale;
    OpenCard card(cardPath(argv[0]));
    if (!card.instance) return 1;
    ClEnumTextHandle handle = nullptr;
    if (!ClBeginEnumObjectsText(card.instance, 0, lat, lon, radius, scale, &handle)) {
        fprintf(stderr, "lakecard: the position cannot be queried\n");
        return 1;
    }
    std::vector<char> text((size_t)buffer + 1, 0);
    while (ClEnumNextObjectText(handle, text.data(), buffer)) fprintf(out, "%s\n", text.data());
    ClEndEnumObjectsText(handle);
    return 0;
}

int enumerate(int argc, char** argv) {
    if (argc < 2) return usage();
    int kind;
    if (!TOOL_bInteger(argv[1], -13, 13, &kind)) return usage();
    const int absKind = kind < 0 ? -kind : kind;
    if (absKind != 3 && absKind != 4 && absKind != 11 && absKind != 12 && absKind != 13) return usage();
    double lat = NAN, lon = NAN, e = NAN, n = NAN, half = NAN, scale = 10;
    int minPopulation = 0, perTile = 2147483647;
    bool longTexts = false;
    for (int i = 2; i < argc; i++) {
        const std::string opt = argv[i];
        if (opt == "--long-texts") {
            longTexts = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        bool ok;
        if (opt == "--centre")
            ok = TOOL_bPair(v, ',', &lat, &lon);
        else if (opt == "--utm")
            ok = TOOL_bPair(v, ',', &e, &n) && std::fabs(e) < 2e9 && std::fabs(n) < 2e9;
        else if (opt == "--half")
            ok = TOOL_bReal(v, &half) && half >= 0 && half < 2e9;
        else if (opt == "--scale")
            ok = TOOL_bReal(v, &scale) && scale >= 0;
        else if (opt == "--min-population")
            ok = TOOL_bInteger(v, -2147483647, 2147483647, &minPopulation);
        else if (opt == "--per-tile")
            ok = TOOL_bInteger(v, 0, 2147483647, &perTile);
        else
            ok = false;
        if (!ok) return usage();
    }
    OpenCard card(cardPath(argv[0]));
    if (!card.instance) return 1;
    int x = 0, y = 0;
    if (!std::isnan(lat)) {
        x = y = -2147483647 - 1;
        GeoToBitmapCoord(lat, lon, &x, &y);
        if (x == -2147483647 - 1) {
            fprintf(stderr, "lakecard: the centre cannot be converted\n");
            return 1;
        }
    } else if (!std::isnan(e)) {
        x = (int)e;
        y = (int)n;
    } else if (NumGrids > 0) {
        const GRIDDEF& g = GridDefs[NumGrids - 1];
        x = (int)(((long long)g.GridMinX + g.GridMaxX) / 2);
        y = (int)(((long long)g.GridMinY + g.GridMaxY) / 2);
    }
    if (std::isnan(half)) {
        half = 0;
        for (int i = 0; i < NumGrids; i++) {
            const GRIDDEF& g = GridDefs[i];
            for (double d : {std::fabs((double)x - g.GridMinX), std::fabs((double)x - g.GridMaxX),
                             std::fabs((double)y - g.GridMinY), std::fabs((double)y - g.GridMaxY)})
                half = d > half ? d : half;
        }
    }
    MinPopulation = minPopulation;
    MaxNamesPerTile = perTile;
    WantExtendedText = longTexts ? 1 : 0;
    QMKObjectEnum* handle = nullptr;
    if (!QMKBeginEnumObjects(x, y, half, scale, kind, &handle)) {
        fprintf(stderr, "lakecard: the file of kind %d cannot be read\n", kind);
        return 1;
    }
    const bool names = absKind == 11 || absKind == 12;
    QMKObject* o;
    while (names ? QMKEnumNextName(handle, &o) : QMKEnumNextObject(handle, &o)) {
        fprintf(out, "%d %d %d %d %d %d %s\n", o->kind, o->value, o->priority, o->code, o->x, o->y, o->text);
        cl_free(o);
    }
    QMKEndEnumObjects(handle);
    return 0;
}

int render(int argc, char** argv) {
    if (argc >= 1 && strcmp(argv[0], "--help") == 0) {
        fputs(kRenderHelp, out);
        return 0;
    }
    if (argc < 1) return usage();
    const std::string card = cardPath(argv[0]);
    ClRenderChartParams p = {};
    p.dblScale = 10;
    p.bIsNorthUp = 1;
    p.iWantDepthColors = 1;
    p.iHighlightDepthRange = 0;
    bool haveCentre = false, overlay = false;
    bool select = false;
    double selectLat = 0, selectLon = 0;
    int w = 800, h = 480, layer = 0, abortCalls = 0, heapMb = 32;
    const char* png = nullptr;
    for (int i = 1; i < argc; i++) {
        const std::string opt = argv[i];
        if (opt == "--north-up") {
            p.bIsNorthUp = 1;
            continue;
        }
        if (opt == "--overlay") {
            overlay = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        bool ok = true;
        if (opt == "--centre") {
            ok = haveCentre = TOOL_bPair(v, ',', &p.dblLatitude, &p.dblLongitude);
        } else if (opt == "--scale") {
            ok = TOOL_bReal(v, &p.dblScale) && p.dblScale > 0;
        } else if (opt == "--heading") {
            ok = TOOL_bInteger(v, -3600, 3600, &p.iHeadingRotation);
            p.bIsNorthUp = 0;
        } else if (opt == "--size") {
            ok = sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 4096 && h <= 4096;
        } else if (opt == "--depth-colours") {
            ok = TOOL_bInteger(v, 0, 1000, &p.iWantDepthColors);
        } else if (opt == "--contour-lines") {
            ok = TOOL_bInteger(v, 0, 1000, &p.iWantContourLines);
        } else if (opt == "--highlight-depth") {
            ok = TOOL_bInteger(v, -100000, 100000, &p.iHighlightDepth);
        } else if (opt == "--highlight-range") {
            ok = TOOL_bInteger(v, 0, 100000, &p.iHighlightDepthRange);
        } else if (opt == "--safety-depth") {
            ok = TOOL_bInteger(v, -100000, 100000, &p.iSafetyDepth);
            p.bShowSafetyDepths = 1;
        } else if (opt == "--lake-level-offset") {
            ok = TOOL_bInteger(v, -100000, 100000, &p.iLakeLevelOffset);
        } else if (opt == "--highlight-xq") {
            ok = TOOL_bInteger(v, -100000, 100000, &p.iHighLightXQLakes);
        } else if (opt == "--seamless") {
            ok = TOOL_bInteger(v, -100000, 100000, &p.iSeamless);
        } else if (opt == "--layer") {
            ok = TOOL_bInteger(v, 0, 3, &layer);
        } else if (opt == "--abort-after") {
            ok = TOOL_bInteger(v, 1, 1000000, &abortCalls);
        } else if (opt == "--heap") {
            ok = TOOL_bInteger(v, 1, 2048, &heapMb);
        } else if (opt == "--select-contour") {
            ok = select = TOOL_bPair(v, ',', &selectLat, &selectLon);
        } else if (opt == "-o") {
            png = v;
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    if (!png) return usage();

    std::vector<U64> heap((size_t)heapMb << 17);
    ClSetHeap(heap.data(), heap.size() * sizeof heap[0]);
    ClInstanceHandle instance = ClCreateInstance(card.c_str());
    if (!instance) {
        fprintf(stderr, "lakecard: %sTkmark/: not a lake card the library can open\n", card.c_str());
        return 1;
    }
    if (!haveCentre && NumGrids > 0) {
        const GRIDDEF& g = GridDefs[NumGrids - 1];
        UTMtoLL(UTM_WGS84, (g.GridMinY + (double)g.GridMaxY) / 2, (g.GridMinX + (double)g.GridMaxX) / 2, UTMZone,
                QmkZvl_lGetUtmZoneHemisphere() > 0 ? 1 : 0, &p.dblLatitude, &p.dblLongitude);
    }
    TorvaneRequest* selection = nullptr;
    if (select) {
        char text[64] = "";
        int depth = 0, az[2], deeper[2], user[2];
        selection = ClQMKPilotInit(selectLat, selectLon, 10, 100, 0, 10, text, &depth, az, deeper, user);
        if (!selection) {
            fprintf(stderr, "lakecard: no contour found at %.9f %.9f\n", selectLat, selectLon);
            ClDestroyInstance(instance);
            return 1;
        }
        // The first part in red, the second in blue, as {blue, green, red, reserved} entries.
        const U8 colours[8] = {0, 0, 255, 0, 255, 0, 0, 0};
        QMKTorvaneEnableSelectionImage(selection, colours, 1, 0);
        fprintf(out, "selected %s\n", text);
    }
    ClSetLayerType(layer);
    SetOverlayInProgressXQ(overlay ? 1 : 0);
    std::vector<U8> pixels((size_t)w * h, 0);
    ClBitmap bitmap = {w, h, pixels.data()};
    const ClError result = ClRenderChart(instance, &p, &bitmap, abortCalls ? abortAfter : nullptr, &abortCalls);
    ClPalette* palette = nullptr;
    ClGetChartPalette(instance, &palette);
    std::vector<U16> screen((size_t)w * h);
    for (int r = 0; r < h; r++) {
        for (int x = 0; x < w; x++) {
            const ClColor& c = palette->colors[pixels[(size_t)r * w + x]];
            screen[(size_t)(h - 1 - r) * w + x] = (U16)((c.ucRed >> 3) << 11 | (c.ucGreen >> 2) << 5 | c.ucBlue >> 3);
        }
    }
    int E = 0, N = 0;
    GeoToBitmapCoord(p.dblLatitude, p.dblLongitude, &E, &N);
    fprintf(out, "result %d %s\n", (int)result, errorName(result));
    fprintf(out, "centre %.9f %.9f utm %d %d\n", p.dblLatitude, p.dblLongitude, E, N);
    fprintf(out, "rotation %d\n", instance->lastParams.iHeadingRotation);
    fprintf(out, "scale %.9f\n", p.dblScale);
    fprintf(out, "work %dx%d colours %d\n", instance->bmChart.width, instance->bmChart.height,
            palette->nColorCount);
    QMKTorvaneClear(selection);
    ClDestroyInstance(instance);
    if (!G_PNG_bWriteRGB565(png, screen.data(), (U32)w, (U32)h, (U32)w)) {
        fprintf(stderr, "lakecard: cannot write %s\n", png);
        return 1;
    }
    return result == clError_Success ? 0 : 1;
}

// The pick options of pilot and track; other options go to extra, which takes (option, value)
// and answers whether it knew them.
struct PickArgs {
    double lat = NAN, lon = NAN, radius = 10, spacing = 10;
    int max = 100;
};

template <typename Extra>
bool pickArgs(int argc, char** argv, PickArgs* a, Extra extra) {
    for (int i = 1; i < argc; i++) {
        const std::string opt = argv[i];
        if (extra(opt, nullptr)) continue;
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        bool ok;
        if (opt == "--lat")
            ok = TOOL_bReal(v, &a->lat) && a->lat >= -90 && a->lat <= 90;
        else if (opt == "--lon")
            ok = TOOL_bReal(v, &a->lon) && a->lon >= -180 && a->lon <= 180;
        else if (opt == "--radius")
            ok = TOOL_bReal(v, &a->radius) && a->radius >= 0 && a->radius <= 10000;
        else if (opt == "--spacing")
            ok = TOOL_bReal(v, &a->spacing) && a->spacing > 0 && a->spacing <= 100000;
        else if (opt == "--max")
            ok = TOOL_bInteger(v, 1, 100000, &a->max);
        else
            ok = extra(opt, v);
        if (!ok) return false;
    }
    return !std::isnan(a->lat) && !std::isnan(a->lon);
}

TorvaneRequest* pick(const PickArgs& a, bool print) {
    char text[64] = "";
    int depth = 0, az[2] = {0, 0}, deeper[2] = {0, 0}, user[2] = {0, 0};
    TorvaneRequest* q = ClQMKPilotInit(a.lat, a.lon, a.radius, a.max, 0, a.spacing, text, &depth, az, deeper, user);
    if (!q) {
        fprintf(stderr, "lakecard: no contour found\n");
        return nullptr;
    }
    if (print) {
        fprintf(out, "depth %s\n", text);
        fprintf(out, "azimuths %d %d\n", az[0], az[1]);
        fprintf(out, "deeper %d %d\n", deeper[0], deeper[1]);
        fprintf(out, "user %d %d\n", user[0], user[1]);
        fprintf(out, "start %.3f %.3f\n", q->ptStart.x, q->ptStart.y);
    }
    return q;
}

int pilot(int argc, char** argv) {
    if (argc < 1) return usage();
    PickArgs a;
    if (!pickArgs(argc, argv, &a, [](const std::string&, const char*) { return false; })) return usage();
    OpenCard card(cardPath(argv[0]));
    if (!card.instance) return 1;
    TorvaneRequest* q = pick(a, true);
    QMKTorvaneClear(q);
    return q ? 0 : 1;
}

int track(int argc, char** argv) {
    if (argc < 1) return usage();
    PickArgs a;
    int direction = 1, mode = 1, window = 0, smoothing = 0, levelOffset = 0;
    double offset = 0, atLat = NAN, atLon = NAN;
    bool depths = false;
    const auto extra = [&](const std::string& opt, const char* v) {
        if (!v) {
            if (opt != "--depths") return false;
            depths = true;
            return true;
        }
        if (opt == "--direction") return TOOL_bInteger(v, 1, 2, &direction);
        if (opt == "--mode") return TOOL_bInteger(v, -10, 10, &mode);
        if (opt == "--offset") return TOOL_bReal(v, &offset) && std::fabs(offset) <= 10000;
        if (opt == "--knot-window") return TOOL_bInteger(v, -1000, 1000, &window);
        if (opt == "--smoothing") return TOOL_bInteger(v, -10, 10, &smoothing);
        if (opt == "--lake-level-offset") return TOOL_bInteger(v, -100000, 100000, &levelOffset);
        if (opt == "--at") return TOOL_bPair(v, ',', &atLat, &atLon);
        return false;
    };
    if (!pickArgs(argc, argv, &a, extra)) return usage();
    if ((mode == 6 || mode == 7) && std::isnan(atLat)) return usage();
    OpenCard card(cardPath(argv[0]));
    if (!card.instance) return 1;
    DepthOffset = levelOffset;
    TorvaneRequest* q = pick(a, false);
    if (!q) return 1;
    TorvaneRequest* t = nullptr;
    if (mode == 1 || mode == 2) {
        t = QMKTorvaneRequestTrack(q, mode, 0, 0, 0, 0, offset, window, smoothing, depths);
    } else {
        TorvaneRequest* first = QMKTorvaneRequestTrack(q, direction, 0, 0, 0, 0, offset, window, smoothing, 1);
        t = QMKTorvaneRequestTrack(first, mode, atLon, atLat, 0, 0, offset, window, smoothing, depths);
        QMKTorvaneClear(first);
    }
    QMKTorvaneClear(q);
    if (!t) {
        fprintf(stderr, "lakecard: no track\n");
        return 1;
    }
    int n = 0, nd = 0;
    const int* points = GetFTCTrack(t, &n);
    const int* tenths = GetFTCTrackDepths(t, &nd);
    for (int i = 0; i < n; i++) {
        fprintf(out, "%.6f %.6f", points[2 * i + 1] / 1e6, points[2 * i] / 1e6);
        if (tenths && i < nd) fprintf(out, " %.1f", tenths[i] / 10.0);
        fprintf(out, "\n");
    }
    fprintf(out, "continuous %d\n", IsFTCTrackContinuous(t));
    QMKTorvaneClear(t);
    return 0;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string rgb(int colour) {
    char text[32];
    snprintf(text, sizeof text, "%d %d %d", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

std::string quad(const CL_RGBQUAD& q) {
    char text[32];
    snprintf(text, sizeof text, "%d %d %d", q.rgbRed, q.rgbGreen, q.rgbBlue);
    return text;
}

int info(const char* dir) {
    std::string folder = dir;
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (!exists(folder + "setup.bin") && exists(folder + "Tkmark/setup.bin")) folder += "Tkmark/";

    std::vector<U64> heap(8u << 17);  // 8 MiB, as 8-byte words
    ClSetHeap(heap.data(), heap.size() * sizeof heap[0]);
    const int zone = QMKToZvlInit(folder.c_str());
    if (!zone) {
        fprintf(stderr, "lakecard: %s: not a lake card the library can open\n", folder.c_str());
        return 1;
    }
    fprintf(out, "card          %s\n", folder.c_str());
    fprintf(out, "name          \"%s\"\n", cCardName);
    fprintf(out, "zone          %d\n", UTMZone);
    const long hemisphere = QmkZvl_lGetUtmZoneHemisphere();
    fprintf(out, "hemisphere    %ld (%s)\n", hemisphere, hemisphere > 0 ? "northern" : "southern");
    fprintf(out, "depth layers  %d\n", MaxDepthLayer);
    fprintf(out, "map prefix    \"%s\", tile sub-files A to %c\n", MapPrefix, MaxSubFileID);
    fprintf(out, "markers       0x%08x 0x%08x\n", (unsigned)CardMarker[0], (unsigned)CardMarker[1]);
    fprintf(out, "depth unit    %s\n", IsQuarvisMetric() ? "quarter metres (metric marker)" : "feet");
    fprintf(out, "levels        %d\n", NumGrids);
    fprintf(out,
            "  level  file   min x     min y     max x     max y  cell w  cell h   cols   rows      m/px  A "
            "file\n");
    for (int i = 0; i < NumGrids; i++) {
        const GRIDDEF& g = GridDefs[i];
        char aFile[300];
        snprintf(aFile, sizeof aFile, "%s%dA.bin", ImageLibraryIndex, g.FileNumber);
        fprintf(out, "  %5d %5d %9d %9d %9d %9d %7d %7d %6d %6d %9.3f  %s%s\n", i, g.FileNumber, g.GridMinX,
                g.GridMinY, g.GridMaxX, g.GridMaxY, g.GridWidth, g.GridHeight, g.nGridCol, g.nGridRow,
                g.dScale, exists(aFile) ? "yes" : "no",
                GridDefsValid[i] ? ""
                : g.nGridCol     ? ""
                                 : " (no usable grid)");
    }
    fprintf(out, "parameters    %s\n",
            exists(folder + "ZvlParm.txt") ? "ZvlParm.txt" : "no ZvlParm.txt: the defaults");
    const struct {
        const char* key;
        std::string value;
    } settings[] = {{"DBUG=", std::to_string(AllowDbug)},
                    {"READBUF=", std::to_string(READ_BUFFER_SIZE)},
                    {"IMAGEBUF=", std::to_string(MAXBUFFEREDIMAGETILES)},
                    {"SDF=", std::to_string(SameDepthFilterBase)},
                    {"DDF=", std::to_string(DiffDepthFilterBase)},
                    {"CHARTTS=", std::to_string(ChartTextSize)},
                    {"CITYTS=", std::to_string(CityTextSize)},
                    {"LAKETS=", std::to_string(LakeTextSize)},
                    {"CHARTTC=", rgb(ChartTextColor)},
                    {"CITYTC=", rgb(CityTextColor)},
                    {"LAKETC=", rgb(LakeTextColor)},
                    {"HDC=", quad(HazardDepthColor)},
                    {"DOC=", quad(DepthOffsetColor)},
                    {"SRC=", quad(StandardResColor)},
                    {"OVC=", quad(OrvidaColor)},
                    {"MXCOS=", std::to_string(MAX_CHARTOBJECT_SCALE)},
                    {"MXCTS=", std::to_string(MAX_CHARTTEXT_SCALE)},
                    {"MNLTS=", std::to_string(MIN_LAKENAME_TEXT_SCALE)},
                    {"MNCTYTS=", std::to_string(MIN_CITY_TEXT_SCALE)},
                    {"MXCTLS=", std::to_string(MAX_CONTOURLINE_SCALE)},
                    {"MXCTTS=", std::to_string(MAX_CONTOURTEXT_SCALE)}};
    for (const auto& s : settings) fprintf(out, "  %-9s %s\n", s.key, s.value.c_str());
    const std::string wide = folder + MapPrefix + "symls2.bin", bytes = folder + MapPrefix + "symlst.bin";
    if (!exists(wide) && !exists(bytes)) {
        fprintf(out, "symbols       none\n");
    } else {
        fprintf(out, "symbols       %d to %d (%d) from %s\n", minsym, maxsym, maxsym - minsym + 1,
                exists(wide) ? "symls2.bin" : "symlst.bin");
    }
    return 0;
}

bool parsePair(const char* a, const char* b, double* x, double* y) {
    return TOOL_bReal(a, x) && TOOL_bReal(b, y);
}

struct UtmOptions {
    bool vyd = false;
    int row = UTM_WGS84;
    int zone = 0;
    bool south = false;
    bool inverse = false;
};

bool convert(const UtmOptions& o, double a, double b) {
    if (o.inverse) {
        double lat = NAN, lon = NAN;
        if (o.vyd)
            Vyd::UTMtoLL(o.row, b, a, o.zone, o.south ? 0 : 1, &lat, &lon);
        else
            UTMtoLL(o.row, b, a, o.zone, o.south ? 0 : 1, &lat, &lon);
        fprintf(out, "%.9f %.9f\n", lat, lon);
        return true;
    }
    if (a < -90 || a > 90) return false;
    const int zone = o.zone ? o.zone : UTM_iNaturalZone(a, b);
    char text[8];
    double n, e;
    if (o.vyd)
        Vyd::LLtoUTM(o.row, a, b, &n, &e, zone, text);
    else
        LLtoUTM(o.row, a, b, &n, &e, zone, text, o.south ? 0 : 1);
    fprintf(out, "%s %.3f %.3f\n", text, e, n);
    return true;
}

int utm(int argc, char** argv) {
    UtmOptions o;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] && !isdigit((unsigned char)argv[i][1]) &&
           argv[i][1] != '.';
         i++) {
        const std::string opt = argv[i];
        if (opt == "-S") {
            o.south = true;
        } else if (opt == "-i") {
            o.inverse = true;
        } else if (i + 1 >= argc) {
            return usage();
        } else if (opt == "-s") {
            const std::string set = argv[++i];
            if (set != "lake" && set != "vyd") return usage();
            o.vyd = set == "vyd";
        } else if (opt == "-e" && std::string(argv[i + 1]) == "list") {
            for (int r = 1; r < UTM_ELLIPSOID_ROWS; r++)
                fprintf(out, "%2d %-24s %.0f %.9g\n", r, ellipsoid[r].ellipsoidName,
                        ellipsoid[r].EquatorialRadius, ellipsoid[r].eccentricitySquared);
            return 0;
        } else if (opt == "-e") {
            if (!TOOL_bInteger(argv[++i], 1, UTM_ELLIPSOID_ROWS - 1, &o.row)) return usage();
        } else if (opt == "-z") {
            if (!TOOL_bInteger(argv[++i], 1, 60, &o.zone)) return usage();
        } else {
            return usage();
        }
    }
    if (o.inverse && !o.zone) {
        fprintf(stderr, "lakecard: utm -i needs the zone (-z)\n");
        return 1;
    }
    if (argc - i == 2) {
        double a, b;
        if (!parsePair(argv[i], argv[i + 1], &a, &b) || !convert(o, a, b)) return usage();
        return 0;
    }
    if (argc != i) return usage();
    char line[256];
    int status = 0;
    while (fgets(line, sizeof line, stdin)) {
        double a, b;
        char extra;
        if (sscanf(line, "%lf %lf %c", &a, &b, &extra) != 2 || !std::isfinite(a) || !std::isfinite(b) ||
            !convert(o, a, b)) {
            fprintf(stderr, "lakecard: cannot convert: %s", line);
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    // The library logs to standard output: its lines go to standard error, the answers stay apart.
    fflush(stdout);
    const int answers = dup(1);
    if (answers >= 0 && dup2(2, 1) >= 0) out = fdopen(answers, "w");
    if (!out) out = stderr;
    int status;
    if (argc == 3 && strcmp(argv[1], "info") == 0)
        status = info(argv[2]);
    else if (argc >= 2 && strcmp(argv[1], "render") == 0)
        status = render(argc - 2, argv + 2);
    else if (argc >= 2 && strcmp(argv[1], "query") == 0)
        status = query(argc - 2, argv + 2);
    else if (argc >= 2 && strcmp(argv[1], "enum") == 0)
        status = enumerate(argc - 2, argv + 2);
    else if (argc >= 2 && strcmp(argv[1], "pilot") == 0)
        status = pilot(argc - 2, argv + 2);
    else if (argc >= 2 && strcmp(argv[1], "track") == 0)
        status = track(argc - 2, argv + 2);
    else if (argc >= 2 && strcmp(argv[1], "utm") == 0)
        status = utm(argc - 2, argv + 2);
    else
        status = usage();
    fflush(out);
    return status;
}
