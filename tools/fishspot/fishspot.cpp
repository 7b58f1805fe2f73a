// Lists the fishing-spot lakes of the cards, loads one into internal storage and shows what the
// search engine holds, as the unit does:
//   fishspot [-v] list [0|1|both]   the lake list of a slot or of both merged (default: the slots
//                                   that hold a fishing-spot card, both when both do)
//   fishspot [-v] load SLOT INDEX   loads lake INDEX of that list (SLOT 0, 1 or both) into internal
//                                   storage and prints the loaded lake
//   fishspot [-v] status            reloads the lake held in internal storage, as the search task
//                                   does at its start, and prints it
//   fishspot [-v] preview OUT.png   reloads it and writes its preview picture as an RGBA PNG
// Cards are the folders mnt/mmc0 and mnt/mmc1 under TESSIX_ROOT; internal storage is "lqresult" in
// the data folder (TESSIX_CWD). -v shows the unit's log lines. Exit status 1 for a bad command
// line, no list, a lake that does not load or a preview that cannot be written.

#include <png.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "../tool_args.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc.h"

namespace {

int usage() {
    fprintf(stderr,
            "usage: fishspot [-v] list [0|1|both]\n"
            "       fishspot [-v] load SLOT INDEX\n"
            "       fishspot [-v] status\n"
            "       fishspot [-v] preview OUT.png\n");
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

}  // namespace

int main(int argc, char** argv) {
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
    if (cmd == "status" && i == argc) {
        CFishSearch::instance()->vLoadLakeFromInternal();
        return printStatus();
    }
    return usage();
}
