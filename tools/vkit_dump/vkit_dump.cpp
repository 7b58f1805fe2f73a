// Prints a vector chart database as the chart database reader sees it, through the block cache:
//
//     vkit_dump [--scale S] [--window W H] [--language XX] [--text ID]... FILE
//     vkit_dump FILE ports [--lang N] [--near LAT,LON] [--name TEXT] [--area S,W,N,E] [--service N]
//     vkit_dump FILE find --at LAT,LON [--max NM] [--uid N] [--scale S]
//     vkit_dump FILE photos [--view S,W,N,E] [--scale S] [--any-file]
//
// The second form prints the ports-and-services databases of the file (those its port-pages
// directory lists, or the file itself as a card database): every site with its name, position,
// icon, main port, service tree, file names, XF2 entities and other data, the services, the pages
// by name, and the queries asked for (positions in degrees; --service names an item).
//
// The third form runs the feature searches around a position in every map of the chart: the nearest
// point features page by page (ten to a page, within --max nautical miles, carrying the unique id of
// --uid), the areas holding the position and the lines through its window pixel; with --uid also the
// first point feature of the chart carrying that id.
//
// The fourth form lists the photos of a photo chart that meet the view (degrees) and suit the scale
// (0: any), in batches of ten as the chart task asks for them, each file tested in the card's photo
// folder unless --any-file. The file is taken as a card file: when it lies under ".../mnt/mmcN/" and
// TESSIX_ROOT is not set, the folder above "mnt" is taken as the root.
//
// The first form prints maps with their extents, corners in degrees and views; layers; features with their
// attributes, window-pixel vectors (buffer by buffer, with the reader's status) and relations; the languages
// and the texts asked for. The view of each map has its lower-left corner at the map's; with the default
// scale 14 a window pixel is a chart pixel. Exit status 0, 1 when a read of the file failed (the walk
// stops there), 2 for bad arguments or a file that does not open.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "base/gp_navig.h"
#include "chartsource/u_chart_cache.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "vkit_find.h"
#include "vkit_photos.h"
#include "vkit_ports.h"
#include "vkit_walk.h"

namespace {

VKIT_WALK_OPTIONS s_options;
VKIT_PORTS_OPTIONS s_ports;
VKIT_FIND_OPTIONS s_find;
VKIT_PHOTOS_OPTIONS s_photos;
enum { MODE_WALK, MODE_PORTS, MODE_FIND, MODE_PHOTOS } s_mode = MODE_WALK;
std::vector<U32> s_texts;
S32 s_slot = -1;
bool s_whole = false;
std::mutex s_m;
std::condition_variable s_cv;
bool s_done = false;

// The walk runs as the chart task, one of the tasks that may read charts.
void vChartTask() {
    if (s_mode == MODE_PORTS)
        s_whole = VKIT_bWalkPorts(s_slot, s_ports, stdout);
    else if (s_mode == MODE_FIND)
        s_whole = VKIT_bFind(s_slot, s_find, stdout);
    else if (s_mode == MODE_PHOTOS)
        s_whole = VKIT_bPhotos(s_slot, s_photos, stdout);
    else
        s_whole = VKIT_bWalk(s_slot, s_options, stdout);
    fflush(stdout);
    std::lock_guard<std::mutex> lock(s_m);
    s_done = true;
    s_cv.notify_all();
}

int usage() {
    fprintf(stderr,
            "usage: vkit_dump [--scale S] [--window W H] [--language XX] [--text ID]... FILE\n"
            "       vkit_dump FILE ports [--lang N] [--near LAT,LON] [--name TEXT] [--area S,W,N,E] "
            "[--service N]\n"
            "       vkit_dump FILE find --at LAT,LON [--max NM] [--uid N] [--scale S]\n"
            "       vkit_dump FILE photos [--view S,W,N,E] [--scale S] [--any-file]\n");
    return 2;
}

// Degrees to Mercator metres: false outside the Mercator plane.
bool bMetres(double lat, double lon, S32* x, S32* y) {
    POSITION p = {lat, lon};
    POINT m;
    if (nv_DegrToMeter(&p, &m) != 0x80000000u) return false;
    *x = m.x;
    *y = m.y;
    return true;
}

// The options after `ports`.
bool bPortsOptions(int argc, char** argv, int i) {
    for (; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        i++;
        double lat, lon, s, w, n, e;
        if (a == "--lang") {
            s_ports.iLanguage = atoi(v);
        } else if (a == "--near" && sscanf(v, "%lf,%lf", &lat, &lon) == 2) {
            s_ports.bNear = bMetres(lat, lon, &s_ports.s32NearX, &s_ports.s32NearY);
            if (!s_ports.bNear) return false;
        } else if (a == "--name") {
            s_ports.pcName = v;
        } else if (a == "--area" && sscanf(v, "%lf,%lf,%lf,%lf", &s, &w, &n, &e) == 4) {
            s_ports.bArea = bMetres(s, w, &s_ports.s32West, &s_ports.s32South) &&
                            bMetres(n, e, &s_ports.s32East, &s_ports.s32North);
            if (!s_ports.bArea) return false;
        } else if (a == "--service") {
            s_ports.iService = atoi(v);
        } else {
            return false;
        }
    }
    return true;
}

// The options after `find`.
bool bFindOptions(int argc, char** argv, int i) {
    bool at = false;
    for (; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        i++;
        double lat, lon;
        if (a == "--at" && sscanf(v, "%lf,%lf", &lat, &lon) == 2) {
            at = bMetres(lat, lon, &s_find.s32X, &s_find.s32Y);
            if (!at) return false;
        } else if (a == "--max") {
            s_find.dMaxNM = atof(v);
            if (!(s_find.dMaxNM >= 0)) return false;
        } else if (a == "--uid") {
            s_find.u32Uid = (U32)strtoul(v, nullptr, 0);
        } else if (a == "--scale") {
            s_find.iScale = atoi(v);
        } else {
            return false;
        }
    }
    return at;
}

// The options after `photos`.
bool bPhotosOptions(int argc, char** argv, int i) {
    for (; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--any-file") {
            s_photos.bDevice = false;
            continue;
        }
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        i++;
        double s, w, n, e;
        if (a == "--view" && sscanf(v, "%lf,%lf,%lf,%lf", &s, &w, &n, &e) == 4) {
            if (!bMetres(s, w, &s_photos.s32West, &s_photos.s32South) ||
                !bMetres(n, e, &s_photos.s32East, &s_photos.s32North))
                return false;
        } else if (a == "--scale") {
            s_photos.dScale = atof(v);
            if (!(s_photos.dScale >= 0)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// A card file's root: the folder above "mnt/mmcN/" in its path.
void vCardRoot(const char* file) {
    if (getenv("TESSIX_ROOT")) return;
    const std::string path = file;
    const size_t at = path.rfind("/mnt/mmc");
    if (at != std::string::npos && at > 0) setenv("TESSIX_ROOT", path.substr(0, at).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    const char* file = nullptr;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--scale" && i + 1 < argc) {
            s_options.iScale = atoi(argv[++i]);
        } else if (a == "--window" && i + 2 < argc) {
            s_options.iWidth = atoi(argv[++i]);
            s_options.iHeight = atoi(argv[++i]);
        } else if (a == "--language" && i + 1 < argc && strlen(argv[i + 1]) == 2) {
            s_options.pcLanguage = argv[++i];
        } else if (a == "--text" && i + 1 < argc) {
            s_texts.push_back((U32)strtoul(argv[++i], nullptr, 0));
        } else if (file && a == "ports") {
            if (!bPortsOptions(argc, argv, i + 1)) return usage();
            s_mode = MODE_PORTS;
            break;
        } else if (file && a == "photos") {
            if (!bPhotosOptions(argc, argv, i + 1)) return usage();
            s_mode = MODE_PHOTOS;
            break;
        } else if (file && a == "find") {
            if (!bFindOptions(argc, argv, i + 1)) return usage();
            s_mode = MODE_FIND;
            break;
        } else if (!file && a[0] != '-') {
            file = argv[i];
        } else {
            return usage();
        }
    }
    if (!file) return usage();
    s_options.pu32Texts = s_texts.data();
    s_options.iTexts = (int)s_texts.size();
    opt_nolog = TRUE;
    TaskParams[CHARTTASK - 1].TParamStartFunction = vChartTask;
    LSVC_vInitObjects();
    U_CHART_CACHE_vInit();
    if (s_mode == MODE_PHOTOS) vCardRoot(file);
    s_slot = (S32)U_CHART_CACHE_u32OpenChartFile(s_mode == MODE_PHOTOS ? DEVICE_MMC : DEVICE_EMMC, file,
                                                 CHART_FILETYPE_ZV1);
    if (s_slot < 0) {
        fprintf(stderr, "vkit_dump: %s does not open\n", file);
        return 2;
    }
    if (L_TASK_Start(CHARTTASK) != 0) return 2;
    std::unique_lock<std::mutex> lock(s_m);
    s_cv.wait(lock, [] { return s_done; });
    return s_whole ? 0 : 1;
}
