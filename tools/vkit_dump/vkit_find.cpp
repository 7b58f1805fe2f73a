// The searches of `vkit_dump FILE find` (see the header). Everything between the recovery point and
// the reads is plain data: no object with a destructor lives there.
#include "vkit_find.h"

#include <stdarg.h>
#include <string.h>

#include <memory>

#include "chartsource/u_chart_cache.h"
#include "vectorkit/gp2chart.h"

namespace vkit_find {

// Runs the feature searches around one position and prints what each finds and the status it ended
// with. VKIT_bFind loads the map directory, searches the maps in turn and, when a unique id was
// given, looks it up across the directory. Each of these stages is a callback under its own
// recovery call, and the first failed read ends the run. The callbacks take a single pointer, so
// options, directory, contexts and the current map index travel in one SEARCHRUN. The directory
// stage has to come first because it fills the headers the others use.
struct SEARCHRUN {
    S32 slot;
    VKIT_FIND_OPTIONS o;
    FILE* out;
    CHARTCONFIG2 chart;
    MAPHEADER2 headers[64];
    MAPDIRECTORY2 directory;
    MAPCONTEXT2 map;
    MAPCONTEXT2 idMap;
    SEARCHCONTEXT2 search;
    FEATURECONTEXT2 feature;
    ATTRIBUTEINFO2 attribute;
    int mapIndex;
};

// Without an output stream only the printing is dropped; the searches still run in full.
void say(SEARCHRUN* w, const char* format, ...) {
    if (!w->out) return;
    va_list a;
    va_start(a, format);
    vfprintf(w->out, format, a);
    va_end(a);
}

// Prints the feature the last search left in w->feature, so it has to be called before the next
// search overwrites it.
void vSayPoint(SEARCHRUN* w, MAPCONTEXT2* m, int n) {
    const FEATUREINFO2& i = w->feature.sFeatureRecordInfo;
    say(w, "    point %d %s at %d %d", n, ch2_GetS57CodeTextPointer(i.ucS57Type),
        (int)i.lLongitudeCoordinates, (int)i.lLatitudeCoordinates);
    // The id is an optional attribute: a feature without it gets a line with no uniqid part.
    if (ch2_GetSpecificAttribute(m, &w->feature, &w->attribute, 191) == CH2_SUCCESS)
        say(w, " uniqid %u", (unsigned)w->attribute.uAttributeValue.ulUnsignedInteger);
    const POINT a = {i.lLongitudeCoordinates, i.lLatitudeCoordinates}, b = {w->o.s32X, w->o.s32Y};
    FLOAT d = 0;
    if (!CH2_bIsError(ch2_LinearDistance(m, &a, &b, TRUE, &d))) say(w, " distance %.4f NM", d);
    say(w, "\n");
}

void vSayBox(SEARCHRUN* w, const char* what, int n) {
    const FEATURECONTEXT2& f = w->feature;
    say(w, "    %s %d %s record %u box %d %d %d %d\n", what, n,
        ch2_GetS57CodeTextPointer(f.sFeatureRecordInfo.ucS57Type), (unsigned)f.usRecordTypeOfFeature,
        f.iLowerLeftLonInPixels, f.iLowerLeftLatInPixels, f.iUpperRightLonInPixels, f.iUpperRightLatInPixels);
}

// Clears the search context before setting the criteria. The point, area and line searches share
// w->search, so each needs this call first or it would start with what the previous one left
// there.
void vCriteria(SEARCHRUN* w) {
    memset(&w->search, 0, sizeof w->search);
    SEARCHCRITERIA2& c = w->search.sCriteria;
    c.lLongitudeCoordinates = w->o.s32X;
    c.lLatitudeCoordinates = w->o.s32Y;
    c.fMaxDistance = w->o.dMaxNM;
    c.ulUNIQID = w->o.u32Uid;
}

// Builds the map context from nothing, in order: header, record context, zoom, the position's
// pixel, then the map and chart views. The searches come last because they work on this context.
// The early returns are not read failures; the caller goes on to the next map.
void vMap(SEARCHRUN* w, int index) {
    MAPCONTEXT2& m = w->map;
    memset(&m, 0, sizeof m);
    ch2_ClearMapHeader(&m);
    ch2_ClearMapZoom(&m);
    ch2_ClearMapView(&m);
    ch2_ClearChartView(&m);
    ch2_SetMapHeader(&m, &w->headers[index]);
    SetRecordContext(&m.sRecordContext, w->slot, 0);
    say(w, "map %d\n", index);
    if (CH2_bIsError(ch2_CalcMapZoom(&m, w->o.iScale, w->o.iWidth, w->o.iHeight))) {
        say(w, "  no zoom\n");
        return;
    }
    const POINT metres = {w->o.s32X, w->o.s32Y};
    POINT centre;
    if (ch2_MeterToPixel(&m, &metres, &centre) != CH2_SUCCESS) {
        say(w, "  position outside the map\n");
        return;
    }
    BOOL unclamped;
    ch2_CalcMapView(&m, &centre, 0, &unclamped);
    ch2_CalcChartView(&m);
    m.sVideoSize = {w->o.iWidth, w->o.iHeight};
    vCriteria(w);
    int n = 0;
    ERRORCODE s = 0;
    for (int page = 0; page < w->o.iMaxPages; page++) {
        for (int k = 0; k < CH2_SEARCH_PAGE; k++) {
            // The first-call flag is 1 only while nothing has been found, so a new page continues
            // the same search. With pages of ten, 13 hits give ten on page 1 and three on page 2,
            // and the fourteenth call ends both loops.
            s = ch2_FindPoint(&m, 0, &w->feature, &w->search, n == 0 ? 1 : 0, 0, 1);
            if (s != CH2_SUCCESS) break;
            // The heading waits for a page's first hit, so a search that ends exactly at a page
            // boundary prints no empty page.
            if (k == 0) say(w, "  page %d\n", page + 1);
            vSayPoint(w, &m, ++n);
        }
        if (s != CH2_SUCCESS) break;
    }
    // This is the status that stopped the search, or success when the page limit stopped it first.
    say(w, "  points status 0x%X\n", (unsigned)s);
    vCriteria(w);
    n = 0;
    // The first call passes 1 and later ones 0 to continue. After 100 hits the loop ends by
    // itself, and the status printed is then still success.
    for (SINT first = 1; n < 100; first = 0) {
        s = ch2_FindArea(&m, 0, &w->feature, &w->search, first, 0, 1, 0);
        if (s != CH2_SUCCESS) break;
        vSayBox(w, "area", ++n);
    }
    say(w, "  areas status 0x%X\n", (unsigned)s);
    vCriteria(w);
    n = 0;
    for (SINT first = 1; n < 100; first = 0) {
        s = ch2_FindLine(&m, 0, &w->feature, &w->search, first, 0, 1, 0);
        if (s != CH2_SUCCESS) break;
        vSayBox(w, "line", ++n);
    }
    say(w, "  lines status 0x%X\n", (unsigned)s);
}

void vDirectory(void* p) {
    SEARCHRUN* w = static_cast<SEARCHRUN*>(p);
    w->chart = {w->slot, 0, 1, {0, 0}};
    // The headers array has 64 entries, so a larger iMaxMaps is cut to that before the reader is
    // told the capacity.
    const int capacity = w->o.iMaxMaps < 64 ? w->o.iMaxMaps : 64;
    w->directory = {0, capacity, w->headers};
    ch2_ClearMapDirectory(&w->directory);
    const ERRORCODE s = ch2_LoadMapDirectory(&w->chart, &w->directory, nullptr);
    say(w, "directory 0x%X maps %d\n", (unsigned)s, w->directory.iNumOfMaps);
}

void vMapAt(void* p) {
    SEARCHRUN* w = static_cast<SEARCHRUN*>(p);
    vMap(w, w->mapIndex);
}

void vById(void* p) {
    SEARCHRUN* w = static_cast<SEARCHRUN*>(p);
    // The map that holds the feature goes into idMap, a context separate from the per-map
    // searches, and its map id is printed on success.
    const ERRORCODE s = ch2_FindPointByID(w->slot, &w->directory, w->o.u32Uid, &w->idMap, &w->feature);
    say(w, "uniqid %u status 0x%X", (unsigned)w->o.u32Uid, (unsigned)s);
    if (s == CH2_SUCCESS)
        say(w, " map %d %s at %d %d", (int)w->idMap.sMapHeader.iMapId,
            ch2_GetS57CodeTextPointer(w->feature.sFeatureRecordInfo.ucS57Type),
            (int)w->feature.sFeatureRecordInfo.lLongitudeCoordinates,
            (int)w->feature.sFeatureRecordInfo.lLatitudeCoordinates);
    say(w, "\n");
}

}  // namespace vkit_find

bool VKIT_bFind(S32 s32Slot, const VKIT_FIND_OPTIONS& options, FILE* out) {
    using namespace vkit_find;
    // The run is owned here, outside the callbacks, so it is freed on return even when a callback
    // was abandoned halfway.
    std::unique_ptr<SEARCHRUN> w(new SEARCHRUN());
    w->slot = s32Slot;
    w->o = options;
    w->out = out;
    bool whole = U_CHART_CACHE_bRunWithRecovery(vDirectory, w.get()) != FALSE;
    for (int i = 0; whole && i < w->directory.iNumOfMaps; i++) {
        w->mapIndex = i;
        whole = U_CHART_CACHE_bRunWithRecovery(vMapAt, w.get()) != FALSE;
    }
    // An id of 0 means none was asked for, so this lookup is skipped.
    if (whole && options.u32Uid) whole = U_CHART_CACHE_bRunWithRecovery(vById, w.get()) != FALSE;
    if (!whole && out) fprintf(out, "read failed: search abandoned\n");
    return whole;
}
