// Shows what the lake chart library reads of a lake card, and converts positions with its UTM
// routines:
//   lakecard info DIR        the card's set-up, grid levels, markers, parameter settings and
//                            symbol depth list (DIR: the card folder, or a card holding "Tkmark/")
//   lakecard utm [-s lake|vyd] [-e ROW] [-z ZONE] [-S] [-i] [A B]
//                            degrees to UTM (LAT LON -> zone text, easting, northing) or, with -i,
//                            UTM to degrees (EASTING NORTHING -> LAT LON); without A B one pair per
//                            line of standard input. -s: the lake chart library's set (default) or
//                            the fishing-spot search's; -e: ellipsoid row 1 to 23 (default 23,
//                            WGS-84; "-e list" prints the table); -z: the zone to project into
//                            (forward: default the position's own; inverse: required); -S: southern
//                            hemisphere (the fishing-spot forward follows the latitude's sign).
// Exit status 1 for a bad command line, a card the library refuses or a line it cannot read.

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
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/vyd_utm.h"

namespace {

FILE* out = stdout;

int usage() {
    fprintf(stderr,
            "usage: lakecard info DIR\n"
            "       lakecard utm [-s lake|vyd] [-e ROW|list] [-z ZONE] [-S] [-i] [A B]\n");
    return 1;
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
    // The library logs to standard output: its lines go to standard error, the answers stay apart.
    fflush(stdout);
    const int answers = dup(1);
    if (answers >= 0 && dup2(2, 1) >= 0) out = fdopen(answers, "w");
    if (!out) out = stderr;
    int status;
    if (argc == 3 && strcmp(argv[1], "info") == 0)
        status = info(argv[2]);
    else if (argc >= 2 && strcmp(argv[1], "utm") == 0)
        status = utm(argc - 2, argv + 2);
    else
        status = usage();
    fflush(out);
    return status;
}
