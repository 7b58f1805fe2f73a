// Describes the chart objects at a position as the chart object info screen gathers them:
//
//     object_describe FILE --at LAT,LON [--lang 0..4] [--depth 1|2|3] [--max NM] [--scale S]
//                     [--sentence] [--detailed]
//
// In every map of the vector chart that holds the position, the point features nearest it (within
// --max nautical miles, default 0.5), then the areas holding it, then the lines passing near it are
// found by the chart's feature search and loaded into the description store, a navaid with its light,
// fog signal and topmark in one description. Each description is printed: its entries with object
// names, layer codes, master and group data, attribute names, value texts with their units in the
// --depth unit (1 metres, the default; 2 feet; 3 fathoms) and the short description, in the language
// of --lang (0 English, 1 French, 2 Spanish, 3 German, 4 Italian). With --sentence each description
// prints its plain-language sentence instead, with --detailed its detailed lines (a list attribute
// one line per code), with both the sentence and then the lines. Texts print as UTF-8.
// Exit status 0, 1 when a read of the file failed, 2 for bad arguments or a file that does not open.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "app/app_main.h"
#include "base/gp_navig.h"
#include "chartsource/u_chart_cache.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "vectorkit/gp2chart.h"
#include "vectorkit/xp_descr.h"

namespace {

struct Options {
    S32 x = 0, y = 0;
    int language = 0;
    int depthUnit = 1;
    double maxNM = 0.5;
    int scale = 10;
    bool sentence = false;
    bool detailed = false;
};

// Everything the chart task's run works on; plain data, so that a failed read may leave it.
struct RUN {
    S32 slot;
    Options o;
    CHARTCONFIG2 chart;
    MAPHEADER2 headers[64];
    MAPDIRECTORY2 directory;
    MAPCONTEXT2 map;
    RESOURCECONTEXT2 texts;
    bool textsLoaded;
    XP_OBJSLIST_CONTEXT list;
    char value[XP_TEXT_BUFFER];
    int mapIndex;
};

Options s_options;
S32 s_slot = -1;
bool s_whole = false;
std::mutex s_m;
std::condition_variable s_cv;
bool s_done = false;

// ISO 8859-1 as UTF-8.
void vPrint(const char* text) {
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        if (*p < 0x80) {
            putchar(*p);
        } else {
            putchar(0xC0 | (*p >> 6));
            putchar(0x80 | (*p & 0x3F));
        }
    }
}

void vPrintValue(RUN* w, const XP_OBJ_DESCR& d, int i, SINT object) {
    const UCHAR kind = d.ucObjType[i];
    if (kind == XP_KIND_NOT_AVAILABLE || kind == XP_KIND_UNKNOWN) {
        vPrint(xp_ch2_GetResourceTextSystem(kind == XP_KIND_NOT_AVAILABLE ? 1 : 2));
        return;
    }
    if (d.unObjValue[i].ucAttributeType == CH2_ATTR_FLOAT) {
        char label[8];
        xp_ConvertUnits(&d, i, w->value, label);
        vPrint(w->value);
        if (label[0]) {
            putchar(' ');
            vPrint(label);
        }
        return;
    }
    w->value[0] = 0;
    xp_getstring_from_attrib_value(object, d.uiObjCode[i], &d.unObjValue[i], w->value);
    putchar('"');
    vPrint(w->value);
    putchar('"');
    const XP_OBJECT_VALUE& v = d.unObjValue[i];
    if (v.ucAttributeType == CH2_ATTR_LIST) {
        for (int k = 1; k < v.unAttributeValue.sList.iNoInList; k++) {
            const char* more = xp_ch2_GetAttributeEnumText(d.uiObjCode[i], v.unAttributeValue.sList.ucAttributeListValue[k]);
            if (!more) continue;
            snprintf(w->value, sizeof w->value, "%s", more);
            if (object != 214) xp_MakeStringLowerCase(w->value);
            printf(", \"");
            vPrint(w->value);
            putchar('"');
        }
    }
}

void vPrintTexts(RUN* w, const XP_OBJ_DESCR& d) {
    if (w->o.sentence) {
        ULONG abbreviated;
        w->value[0] = 0;
        const ERRORCODE s = xp_GetNaturalLanguageString(&d, w->value, &abbreviated);
        printf("    sentence \"");
        vPrint(w->value);
        printf("\"");
        if (CH2_bIsError(s)) printf(" status 0x%X", (unsigned)s);
        printf("\n");
    }
    if (!w->o.detailed) return;
    for (int i = 0; i < d.iMaxLines && i < XP_MAX_ENTRIES; i++) {
        const XP_OBJECT_VALUE& v = d.unObjValue[i];
        const bool list = d.ucObjType[i] == XP_KIND_ATTRIBUTE && v.ucAttributeType == CH2_ATTR_LIST;
        int n = list ? v.unAttributeValue.sList.iNoInList : 1;
        if (n > XP_MAX_VALUES) n = XP_MAX_VALUES;
        for (int k = 0; k < (n < 1 ? 1 : n); k++) {
            xp_GetDetailedLanguageStrings(&d, i, k, w->value);
            printf("    line \"");
            vPrint(w->value);
            printf("\"\n");
        }
    }
}

void vPrintDescriptions(RUN* w, const char* kind) {
    const XP_OBJSLIST_INFO& info = w->list.sObjsInfo;
    for (int k = 0; k < info.iMaxLines; k++) {
        const XP_OBJ_DESCR& d = info.sObjDescr[k];
        const XP_MASTER_RELATION_INFO& r = d.sMasterRelationInfo;
        const XP_POINT_LAYER_DATA& g = info.sPointLayerData[k];
        printf("  %s description %d: entries %d", kind, k + 1, (int)d.iMaxLines);
        if (r.isMaster)
            printf(", master with %d slaves (light %d, fog signal %d, topmark %d), group of %d, %s", r.ucNoofSlaves,
                   r.isLightPresent, r.isFogSignalPresent, r.isTopMarkPresent, g.ucNoOfObjectsInGroup,
                   g.isValidGroup ? "valid" : "not valid");
        printf("\n");
        if (w->o.sentence || w->o.detailed) {
            vPrintTexts(w, d);
            continue;
        }
        SINT object = 0;
        for (int i = 0; i < d.iMaxLines && i < XP_MAX_ENTRIES; i++) {
            if (d.ucObjType[i] == XP_KIND_OBJECT) {
                object = d.uiObjCode[i];
                printf("    object %d \"", (int)object);
                vPrint(xp_ch2_GetS57CodeTextShortDescription(object));
                printf("\" layer %d\n", xp_GetLayerCodeFromS57Code(object));
                continue;
            }
            printf("      %s \"", ch2_GetAttributeCodeTextPointer(d.uiObjCode[i]));
            vPrint(xp_GetExtendS57AttributeEncodingText(d.uiObjCode[i]));
            printf("\" ");
            vPrintValue(w, d, i, object);
            printf("\n");
        }
    }
}

bool bMapAround(RUN* w) {
    MAPCONTEXT2& m = w->map;
    memset(&m, 0, sizeof m);
    ch2_ClearMapHeader(&m);
    ch2_ClearMapZoom(&m);
    ch2_ClearMapView(&m);
    ch2_ClearChartView(&m);
    ch2_SetMapHeader(&m, &w->headers[w->mapIndex]);
    SetRecordContext(&m.sRecordContext, w->slot, 0);
    if (CH2_bIsError(ch2_CalcMapZoom(&m, w->o.scale, 512, 512))) return false;
    const POINT metres = {w->o.x, w->o.y};
    POINT centre;
    if (ch2_MeterToPixel(&m, &metres, &centre) != CH2_SUCCESS) return false;
    BOOL unclamped;
    ch2_CalcMapView(&m, &centre, 0, &unclamped);
    ch2_CalcChartView(&m);
    m.sVideoSize = {512, 512};
    return true;
}

void vCriteria(RUN* w, double maxDistance) {
    memset(&w->list.sSearchCtx, 0, sizeof w->list.sSearchCtx);
    SEARCHCRITERIA2& c = w->list.sSearchCtx.sCriteria;
    c.lLongitudeCoordinates = w->o.x;
    c.lLatitudeCoordinates = w->o.y;
    c.fMaxDistance = maxDistance;
}

// One kind of feature: 1 points, 2 lines, 3 areas.
void vDescribe(RUN* w, int kind) {
    xp_Init(w->o.language, w->textsLoaded ? &w->texts : nullptr, nullptr, nullptr, w->o.depthUnit);
    xp_reset_objectinfo_list(&w->list);
    vCriteria(w, kind == 1 ? w->o.maxNM : 0);
    ERRORCODE s = CH2_SUCCESS;
    for (int n = 0; n < XP_MAX_DESCRIPTIONS * 4; n++) {
        const SINT first = n == 0 ? 1 : 0;
        FEATURECONTEXT2* f = &w->list.sFeatureCtx;
        SEARCHCONTEXT2* search = &w->list.sSearchCtx;
        s = kind == 1   ? ch2_FindPoint(&w->map, 0, f, search, first, 0, 1)
            : kind == 2 ? ch2_FindLine(&w->map, 0, f, search, first, 0, 1, 0)
                        : ch2_FindArea(&w->map, 0, f, search, first, 0, 1, 0);
        if (s != CH2_SUCCESS) break;
        s = xp_load_object_info(&w->map, &w->list, kind);
        if (CH2_bIsError(s)) {
            printf("  load status 0x%X\n", (unsigned)s);
            break;
        }
    }
    vPrintDescriptions(w, kind == 1 ? "point" : kind == 2 ? "line" : "area");
}

void vMap(void* p) {
    RUN* w = static_cast<RUN*>(p);
    if (!bMapAround(w)) return;
    printf("map %d\n", w->mapIndex);
    vDescribe(w, 1);
    vDescribe(w, 3);
    vDescribe(w, 2);
}

void vDirectory(void* p) {
    RUN* w = static_cast<RUN*>(p);
    w->chart = {w->slot, 0, 1, {0, 0}};
    w->directory = {0, 64, w->headers};
    ch2_ClearMapDirectory(&w->directory);
    ch2_LoadMapDirectory(&w->chart, &w->directory, nullptr);
    RESOURCECONTEXT2& r = w->texts;
    r.iChartDeviceId = w->slot;
    SINT n = 0;
    w->textsLoaded = ch2_LoadLanguageDirectory(w->slot, &r, &n) == CH2_SUCCESS && n > 0 &&
                     !CH2_bIsError(ch2_LoadTextResourceTable(&r));
}

bool bRun(S32 slot, const Options& o) {
    std::unique_ptr<RUN> w(new RUN());
    w->slot = slot;
    w->o = o;
    bool whole = U_CHART_CACHE_bRunWithRecovery(vDirectory, w.get()) != FALSE;
    for (int i = 0; whole && i < w->directory.iNumOfMaps; i++) {
        w->mapIndex = i;
        whole = U_CHART_CACHE_bRunWithRecovery(vMap, w.get()) != FALSE;
    }
    if (!whole) printf("read failed: descriptions abandoned\n");
    return whole;
}

// The run is the chart task's, one of the tasks that may read charts.
void vChartTask() {
    s_whole = bRun(s_slot, s_options);
    fflush(stdout);
    std::lock_guard<std::mutex> lock(s_m);
    s_done = true;
    s_cv.notify_all();
}

int usage() {
    fprintf(stderr, "usage: object_describe FILE --at LAT,LON [--lang 0..4] [--depth 1|2|3] [--max NM] [--scale S]\n"
                    "                       [--sentence] [--detailed]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    const char* file = nullptr;
    bool at = false;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        double lat, lon;
        if (a[0] != '-' && !file) {
            file = argv[i];
            continue;
        }
        if (a == "--sentence" || a == "--detailed") {
            (a == "--sentence" ? s_options.sentence : s_options.detailed) = true;
            continue;
        }
        if (!v) return usage();
        i++;
        if (a == "--at" && sscanf(v, "%lf,%lf", &lat, &lon) == 2) {
            POSITION p = {lat, lon};
            POINT m;
            if (nv_DegrToMeter(&p, &m) != 0x80000000u) return usage();
            s_options.x = m.x;
            s_options.y = m.y;
            at = true;
        } else if (a == "--lang") {
            s_options.language = atoi(v);
        } else if (a == "--depth") {
            s_options.depthUnit = atoi(v);
        } else if (a == "--max") {
            s_options.maxNM = atof(v);
            if (!(s_options.maxNM >= 0)) return usage();
        } else if (a == "--scale") {
            s_options.scale = atoi(v);
        } else {
            return usage();
        }
    }
    if (!file || !at) return usage();
    opt_nolog = TRUE;
    TaskParams[CHARTTASK - 1].TParamStartFunction = vChartTask;
    LSVC_vInitObjects();
    U_CHART_CACHE_vInit();
    s_slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, file, CHART_FILETYPE_ZV1);
    if (s_slot < 0) {
        fprintf(stderr, "object_describe: %s does not open\n", file);
        return 2;
    }
    if (L_TASK_Start(CHARTTASK) != 0) return 2;
    std::unique_lock<std::mutex> lock(s_m);
    s_cv.wait(lock, [] { return s_done; });
    return s_whole ? 0 : 1;
}
