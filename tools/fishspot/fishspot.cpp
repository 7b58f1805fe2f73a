// Lists the fishing-spot lakes of the cards, loads one into internal storage and shows what the
// search engine holds, as the unit does:
//   fishspot [-v] list [0|1|both]   the lake list of a slot or of both merged (default: the slots
//                                   that hold a fishing-spot card, both when both do)
//   fishspot [-v] load SLOT INDEX   loads lake INDEX of that list (SLOT 0, 1 or both) into internal
//                                   storage and prints the loaded lake
//   fishspot [-v] status            reloads the lake held in internal storage, as the search task
//                                   does at its start, and prints it
//   fishspot [-v] preview OUT.png   reloads it and writes its preview picture as an RGBA PNG
//   fishspot [-v] STEP ...          reloads it and runs the steps in order, each search adding to
//                                   the result:
//     info                          prints the species table of its "fish.xml"
//     species SPECIES SEASON TIME [ADJUSTMENT]
//                                   the species search with that time of day's criteria (names as
//                                   "info" prints them, any letter case; the adjustment's depth
//                                   change added to every entry's depth limits)
//     advanced FIELD=VALUE[,...]    the advanced search; fields as the criteria record names them
//                                   (bNorth, s32DepthEnum, ...), "-" for none
//     clear                         clears the result
//     result OUT.pbm                writes the result over the lake's grid as a PBM, first walked
//                                   row on top
//     overlay OUT.png SCALE MPP [DEGREES [WIDTH HEIGHT [DX DY]]]
//                                   draws the overlay over a grey view of the lake's centre (moved
//                                   by DX, DY Mercator metres) at MPP metres a pixel, chart scale
//                                   index SCALE, rotated by DEGREES, 320 x 240 pixels by default
// Cards are the folders mnt/mmc0 and mnt/mmc1 under TESSIX_ROOT; internal storage is "lqresult" in
// the data folder (TESSIX_CWD). -v shows the unit's log lines. Exit status 1 for a bad command
// line, no list, a lake that does not load or a preview that cannot be written.

#include <math.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "../tool_args.h"
#include "app/app_main.h"
#include "base/gp_navig.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_png.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_fishsearch.h"
#include "lakechart/vyd_interface.h"
#include "nav/t_nav_overlay.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc.h"

namespace {

int usage() {
    fprintf(stderr,
            "usage: fishspot [-v] list [0|1|both]\n"
            "       fishspot [-v] load SLOT INDEX\n"
            "       fishspot [-v] status\n"
            "       fishspot [-v] preview OUT.png\n"
            "       fishspot [-v] STEP ...   (info | species SPECIES SEASON TIME [ADJUSTMENT] |\n"
            "                                 advanced FIELD=VALUE[,...] | clear | result OUT.pbm |\n"
            "                                 overlay OUT.png SCALE MPP [DEGREES [WIDTH HEIGHT [DX DY]]])\n");
    return 1;
}

bool bLocation(const char* text, VYD_CARD_LOCATION* out) {
    if (!strcmp(text, "0"))
        *out = VYD_CARD_LOCATION::MMC0;
    else if (!strcmp(text, "1"))
        *out = VYD_CARD_LOCATION::MMC1;
    else if (!strcmp(text, "both"))
        *out = VYD_CARD_LOCATION::BOTH;
    else
        return false;
    return true;
}

bool bLoadList(int argc, char** argv) {
    VYD_CARD_LOCATION where;
    if (argc > 0) {
        if (!bLocation(argv[0], &where)) return false;
    } else {
        const bool first = U_VYD_bIsLurecastCard(0), second = U_VYD_bIsLurecastCard(1);
        where = first && second ? VYD_CARD_LOCATION::BOTH
                : first         ? VYD_CARD_LOCATION::MMC0
                                : VYD_CARD_LOCATION::MMC1;
    }
    if (!U_VYD_bLoadLakeList(where)) {
        fprintf(stderr, "fishspot: no lake list\n");
        return false;
    }
    return true;
}

int cmdList(int argc, char** argv) {
    if (argc > 1) return usage();
    if (!bLoadList(argc, argv)) return 1;
    for (U32 i = 0; i < U_VYD_u32NumberOfRecords(); i++) {
        const LQLakeListItem& r = s_VYDLakeList.pRecord[i];
        printf("%u\t%s\t%s/%s\t%.7f %.7f\n", (unsigned)i, r.cLakeName, r.cPath, r.cLakeDir, r.dLat1, r.dLon1);
    }
    return 0;
}

int printStatus() {
    CFishSearch* e = CFishSearch::instance();
    char name[128];
    BOOLEAN loaded, searched;
    U32 loadMs, loadPct, searchMs, searchPct;
    S32 matches;
    e->vGetVydStatus(name, &loaded, &loadMs, &loadPct, &searched, &searchMs, &searchPct, &matches);
    if (!loaded) {
        printf("no lake loaded\n");
        return 1;
    }
    double x, y, lat1, lon1, lat2, lon2;
    e->vGetLakeCorners(&x, &y, &lat1, &lon1, &lat2, &lon2);
    printf("lake: %s\nfolder: %s\nsize: %u x %u\npoints: %u\nmax depth: %d ft\ncell: %d m\nzone: %d%s\n",
           name, e->m_pcCurrentLakePathName, (unsigned)e->u32GetWidth(), (unsigned)e->u32GetHeight(),
           (unsigned)e->u32GetTotalPoints(), (int)e->s32GetMaxDepth(), (int)e->s32GetCellSize(),
           (int)e->s32GetUtmZone(), e->m_bUtmProjection ? " utm" : "");
    printf("lower left: %.2f %.2f (%.7f %.7f)\nupper right: %.2f %.2f (%.7f %.7f)\n", x, y, lat1, lon1,
           e->m_dUtmRightTopX, e->m_dUtmRightTopY, lat2, lon2);
    printf("preview: %s\nloading: %u ms, %u %%\n", e->bPreviewLoaded() ? "yes" : "no", (unsigned)loadMs,
           (unsigned)loadPct);
    return 0;
}

int cmdLoad(int argc, char** argv) {
    U32 index;
    if (argc != 2 || !TOOL_bNumber(argv[1], 0, 0xFFFFFFFF, &index)) return usage();
    if (!bLoadList(1, argv)) return 1;
    if (!U_VYD_bIsRecordValid(index)) {
        fprintf(stderr, "fishspot: no lake %u in the list\n", (unsigned)index);
        return 1;
    }
    if (!CFishSearch::instance()->bLoadLake(U_VYD_pGetPath(index), U_VYD_pGetLakeDirectory(index),
                                            U_VYD_pGetLakeName(index))) {
        fprintf(stderr, "fishspot: lake %s was not loaded\n", U_VYD_pGetLakeName(index));
        return 1;
    }
    return printStatus();
}

int cmdPreview(int argc, char** argv) {
    if (argc != 1) return usage();
    CFishSearch* e = CFishSearch::instance();
    e->vLoadLakeFromInternal();
    if (!e->bIsLakeLoaded() || !e->bPreviewLoaded()) {
        fprintf(stderr, "fishspot: no lake with a preview in internal storage\n");
        return 1;
    }
    int w, h;
    unsigned char* data;
    e->bGetPreViewIcon(&w, &h, &data);
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)w;
    image.height = (png_uint_32)h;
    image.format = PNG_FORMAT_RGBA;
    // The picture's rows run bottom first.
    if (!png_image_write_to_file(&image, argv[0], 0, data, -(png_int_32)(w * 4), nullptr)) {
        fprintf(stderr, "fishspot: cannot write %s\n", argv[0]);
        return 1;
    }
    printf("%d x %d\n", w, h);
    return 0;
}

bool bStepWord(const char* w) {
    for (const char* s : {"info", "species", "advanced", "clear", "result", "overlay"})
        if (!strcmp(w, s)) return true;
    return false;
}

bool bDouble(const char* text, double* out) {
    char* end = nullptr;
    *out = strtod(text, &end);
    return end != text && *end == 0 && isfinite(*out);
}

bool bInt(const char* text, long lo, long hi, int* out) {
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (end == text || *end || v < lo || v > hi) return false;
    *out = (int)v;
    return true;
}

void vMatches(const char* what) {
    printf("%s: %d matches\n", what, (int)Vyd_GetTotalSearchResultPoints());
}

// The time of day by names, and the adjustment's depth change.
bool bSpeciesCriteria(char** a, int n, FISH_INFO_SPECIES_SEARCH_INFO* out) {
    const VYD_FISH_SEARCH_INFO* t = pGetSearchCondition();
    for (int i = 0; i < t->s32MaxFishInfo; i++) {
        const SINGLE_FISH_INFO& sp = t->sFishInfo[i];
        if (strcasecmp(sp.cFishSpeciesName, a[0])) continue;
        for (int j = 0; j < sp.s32FishSeason; j++) {
            const FISH_INFO_SEASON& se = sp.sFishSeason[j];
            if (strcasecmp(se.cFishInfoSeasonName, a[1])) continue;
            for (int k = 0; k < se.s32FishTimeofDay; k++) {
                const FISH_INFO_TIME_OF_DAY& td = se.sFishTimeofDay[k];
                if (strcasecmp(td.cFishInfoTimeofDay, a[2])) continue;
                *out = td.sSpeciesCondition.sFishSpeciesSearchInfo;
                if (n < 4) return true;
                for (int o = 0; o < td.sSpeciesCondition.s32SearchInfoOthers; o++) {
                    const FISH_INFO_SPECIES_SEARCH_INFO_OTHERS& adj = td.sSpeciesCondition.sOtherInfo[o];
                    if (strcasecmp(adj.cSearchInfoName, a[3])) continue;
                    for (int e = 0; e < out->s32SearchInfo; e++) {
                        out->sSearchInfo[e].m_minDepth += adj.s32ChangeInDepth;
                        out->sSearchInfo[e].m_maxDepth += adj.s32ChangeInDepth;
                    }
                    return true;
                }
                return false;
            }
        }
    }
    return false;
}

bool bAdvancedCriteria(const char* text, CAdvancedSearchData* c) {
    static const char* const kFields[32] = {"bEntireLake",
                                            "bInlets",
                                            "bMainLakeChannel",
                                            "bCovesBaysWithInlets",
                                            "bCovesBaysSideChannel",
                                            "s32DepthEnum",
                                            "s32DepthLower",
                                            "s32DepthHigher",
                                            "bFlat",
                                            "bGradual",
                                            "bModerate",
                                            "bSharp",
                                            "bVerySharp",
                                            "bNorth",
                                            "bNortheast",
                                            "bNorthwest",
                                            "bSouth",
                                            "bSoutheast",
                                            "bSouthwest",
                                            "bEast",
                                            "bWest",
                                            "s32SunExposure",
                                            "s32Season",
                                            "s32TimeOfDay",
                                            "s32ProximityEnum",
                                            "s32ProximityDistance",
                                            "s32ProximitySearchType",
                                            "bPointsHumps",
                                            "bInsideBends",
                                            "bLedgesLips",
                                            "bBasesOfDropoffs",
                                            "bSpotsOnSpots"};
    Vyd_InitAdvanceSearch(c);
    if (!strcmp(text, "-")) return true;
    int* fields = reinterpret_cast<int*>(c);
    std::string all = text;
    size_t at = 0;
    while (at <= all.size()) {
        const size_t comma = all.find(',', at);
        const std::string item = all.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const size_t eq = item.find('=');
        if (eq == std::string::npos) return false;
        int f = 0;
        while (f < 32 && item.compare(0, eq, kFields[f]) != 0) f++;
        if (f == 32 || !bInt(item.c_str() + eq + 1, -2147483647L - 1, 2147483647L, &fields[f])) return false;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return true;
}

bool bWriteResult(const char* path) {
    CFishSearch* e = CFishSearch::instance();
    const int w = (int)e->u32GetWidth(), h = (int)e->u32GetHeight();
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    fprintf(f, "P4\n%d %d\n", w, h);
    std::vector<unsigned char> row((size_t)(w + 7) / 8);
    // The walk's row i is bitmap row height - i.
    for (int i = 0; i < h; i++) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; x++)
            if (CFishSearch::bResultBit(x, h - i)) row[(size_t)x / 8] |= (unsigned char)(0x80 >> (x % 8));
        fwrite(row.data(), 1, row.size(), f);
    }
    return fclose(f) == 0;
}

int s32Overlay(char** a, int n) {
    int scale = 0, width = 320, height = 240;
    double mpp = 0, degrees = 0, dx = 0, dy = 0;
    if (n < 3 || !bInt(a[1], -1000, 1000, &scale) || !bDouble(a[2], &mpp) || mpp <= 0 ||
        (n > 3 && !bDouble(a[3], &degrees)) ||
        (n > 4 && (n < 6 || !bInt(a[4], 1, 4096, &width) || !bInt(a[5], 1, 4096, &height))) ||
        (n > 6 && (n < 8 || !bDouble(a[6], &dx) || !bDouble(a[7], &dy))))
        return -1;
    CFishSearch* e = CFishSearch::instance();
    double lat1, lon1, lat2, lon2, x, y;
    e->vGetLakeCorners(&x, &y, &lat1, &lon1, &lat2, &lon2);
    POSITION p1 = {lat1, lon1}, p2 = {lat2, lon2};
    POINT m1, m2;
    nv_DegrToMeter(&p1, &m1);
    nv_DegrToMeter(&p2, &m2);
    // Across the date line the lake's right corner lies a world further east.
    const double east = m2.x < m1.x ? m2.x + (double)NV_FULL_CIRCLE_X : m2.x;
    double cx = (m1.x + east) / 2 + dx;
    if (cx > NV_MAX_X) cx -= NV_FULL_CIRCLE_X;
    const int centreX = (int)lround(cx), centreY = (int)lround((m1.y + m2.y) / 2.0 + dy);
    const int halfW = (int)lround(width * mpp / 2), halfH = (int)lround(height * mpp / 2);

    std::vector<U32> buffer((size_t)(width + 2) * (height + 2) / 2 + 2);
    BITMAP bitmap;
    G_BUFFERS_pCreateBitmap((U32)width, (U32)height, &bitmap, buffer.data());
    const POINT corner = {0, 0};
    G_BOX_vDrawFilled(&bitmap, 0x8410, &corner, width, height);
    NAV_VIEW_INFO view;
    memset(&view, 0, sizeof view);
    view.nChartScale = scale;
    view.nPixelsPerMMM = (S32)lround(1048576.0 / mpp);
    view.RotContext.IntCosAngle = (S32)lround(cos(degrees * M_PI / 180) * 1024);
    view.RotContext.IntSinAngle = (S32)lround(sin(degrees * M_PI / 180) * 1024);
    int sequence = 0;
    const BOOLEAN drawn =
        T_Vyd_vRenderVydOverlay(&view, &bitmap, centreX, centreY, centreX - halfW, centreY - halfH,
                                centreX + halfW, centreY + halfH, &sequence);
    printf("overlay: %s, centre %d %d, sequence %d\n", drawn ? "drawn" : "nothing", centreX, centreY,
           sequence);
    return G_PNG_bWriteBitmap(a[0], &bitmap) ? 0 : 1;
}

// Steps after the lake in internal storage was reloaded; -1 for a bad command line.
int s32Steps(int argc, char** argv) {
    CFishSearch* e = CFishSearch::instance();
    e->vLoadLakeFromInternal();
    if (!e->bIsLakeLoaded()) {
        fprintf(stderr, "fishspot: no lake in internal storage\n");
        return 1;
    }
    for (int i = 0; i < argc;) {
        const char* step = argv[i++];
        int n = 0;
        while (i + n < argc && !bStepWord(argv[i + n])) n++;
        char** a = argv + i;
        i += n;
        if (!strcmp(step, "info") && n == 0) {
            e->vPrintSearchInfo();
        } else if (!strcmp(step, "species") && (n == 3 || n == 4)) {
            FISH_INFO_SPECIES_SEARCH_INFO criteria;
            if (!bSpeciesCriteria(a, n, &criteria)) {
                fprintf(stderr, "fishspot: no such species, season, time of day or adjustment\n");
                return 1;
            }
            if (!Vyd_SearchLakeBySpieces(&criteria)) return 1;
            vMatches("species");
        } else if (!strcmp(step, "advanced") && n == 1) {
            CAdvancedSearchData criteria;
            if (!bAdvancedCriteria(a[0], &criteria)) return -1;
            Vyd_SearchLakeAdvanceSearch(&criteria);
            vMatches("advanced");
        } else if (!strcmp(step, "clear") && n == 0) {
            Vyd_ClearSearchResult();
        } else if (!strcmp(step, "result") && n == 1) {
            if (!bWriteResult(a[0])) {
                fprintf(stderr, "fishspot: cannot write %s\n", a[0]);
                return 1;
            }
        } else if (!strcmp(step, "overlay")) {
            const int r = s32Overlay(a, n);
            if (r != 0) return r;
        } else {
            return -1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    int i = 1;
    opt_nolog = TRUE;
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (!strcmp(argv[i], "-v"))
            opt_nolog = FALSE;
        else
            return usage();
    }
    if (i >= argc) return usage();
    const std::string cmd = argv[i++];
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    if (cmd == "list") return cmdList(argc - i, argv + i);
    if (cmd == "load") return cmdLoad(argc - i, argv + i);
    if (cmd == "preview") return cmdPreview(argc - i, argv + i);
    if (bStepWord(cmd.c_str())) {
        const int r = s32Steps(argc - i + 1, argv + i - 1);
        return r < 0 ? usage() : r;
    }
    if (cmd == "status" && i == argc) {
        CFishSearch::instance()->vLoadLakeFromInternal();
        return printStatus();
    }
    return usage();
}
