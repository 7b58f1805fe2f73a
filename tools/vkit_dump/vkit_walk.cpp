// The walk of tools/vkit_dump (see the header). Everything between the recovery point and the reads
// is plain data: no object with a destructor lives there.
#include "vkit_walk.h"

#include <stdarg.h>
#include <string.h>

#include <memory>

#include "chartsource/u_chart_cache.h"
#include "vectorkit/gp2chart.h"

namespace {

// State shared by the stages that VKIT_bWalk runs one after another. It is allocated there with
// new WALK(), so whatever has no default starts at zero, textsLoaded included. What one stage
// loads stays here for the next: vDirectory fills headers and directory for vMap, and vLanguages
// fills texts for bSayText.
struct WALK {
    S32 slot;
    VKIT_WALK_OPTIONS o;
    FILE* out;
    CHARTCONFIG2 chart;
    MAPHEADER2 headers[64];
    MAPDIRECTORY2 directory;
    MAPCONTEXT2 map;
    LAYERCONTEXT2 layer;
    FEATURECONTEXT2 feature;
    ATTRIBUTEINFO2 attribute;
    VECTORCONTEXT2 vector;
    MAPDATA2 data;
    RELATIONDATA2 relations;
    RESOURCECONTEXT2 texts;
    bool textsLoaded;
    int mapIndex;
};

// With a null out nothing is printed, but the callers still make all their reads, so the reader is
// exercised the same way.
void say(WALK* w, const char* format, ...) {
    if (!w->out) return;
    va_list a;
    va_start(a, format);
    vfprintf(w->out, format, a);
    va_end(a);
}

// Takes a byte count, so a zero byte inside the text is printed rather than ending it. Quotes and
// backslashes become hex as well, which keeps the closing quote unambiguous: the three bytes a"b
// print as "a\x22b".
void sayEscaped(WALK* w, const UCHAR* bytes, int n) {
    say(w, "\"");
    for (int i = 0; i < n; i++) {
        const UCHAR c = bytes[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            say(w, "%c", c);
        else
            say(w, "\\x%02x", c);
    }
    say(w, "\"");
}

// A text of the chart as the reader copies it (the selected language's bytes, or those of the first
// language it fell back to); false when there is none.
bool bSayText(WALK* w, UINT32 id) {
    // Set only once vLanguages has loaded the text table without an error; before that the context
    // must not be asked for a text.
    if (!w->textsLoaded) return false;
    char buffer[256];
    // Goes in as the capacity, 256, and comes back as the number of bytes to print.
    UINT16 length = sizeof buffer;
    if (ch2_GetResourceText(id, &w->texts, buffer, &length) != CH2_SUCCESS) return false;
    sayEscaped(w, (const UCHAR*)buffer, length);
    return true;
}

// Prints the attribute that vFeature has just read into w->attribute. The status is tested first,
// because the value union is read only when there is a value; after that the attribute type
// selects the union member.
void vSayAttribute(WALK* w, ERRORCODE status) {
    const ATTRIBUTEINFO2& a = w->attribute;
    say(w, "      attribute %s ", ch2_GetAttributeCodeTextPointer(a.usAttributeCode));
    if (status == CH2_VALUE_UNKNOWN) {
        say(w, "unknown\n");
        return;
    }
    if (status == CH2_VALUE_NOT_AVAILABLE) {
        say(w, "n/a\n");
        return;
    }
    if (CH2_bIsError(status)) {
        say(w, "status 0x%X\n", (unsigned)status);
        return;
    }
    const auto& v = a.uAttributeValue;
    switch (a.ucAttributeType) {
        case CH2_ATTR_STRING:
            sayEscaped(w, (const UCHAR*)v.sString.cString, v.sString.iNoOfCharsInString);
            break;
        case CH2_ATTR_LIST:
            say(w, "[");
            for (int i = 0; i < v.sList.iNoInList; i++)
                say(w, "%s%u", i ? "," : "", v.sList.ucAttributeListValue[i]);
            say(w, "]");
            break;
        // The number is always printed; its wording follows only when the reader has a non-empty
        // one.
        case CH2_ATTR_ENUM: {
            say(w, "%u", v.ucEnum);
            const char* text = ch2_GetAttributeEnumText(a.usAttributeCode, v.ucEnum);
            if (text && *text) say(w, " (%s)", text);
            break;
        }
        // Prints the id and then the text, or a dash when bSayText finds none, as in "#12 -".
        case CH2_ATTR_TEXT_ID:
            say(w, "#%u", (unsigned)v.ulResourceId);
            say(w, " ");
            if (!bSayText(w, v.ulResourceId)) say(w, "-");
            break;
        case CH2_ATTR_FLOAT:
            say(w, "%g", v.fFloat);
            break;
        case CH2_ATTR_SIGNED:
            say(w, "%d", (int)v.slSignedInteger);
            break;
        case CH2_ATTR_DISPLAY:
            say(w, "display");
            for (int i = 0; i < v.sDisplayControl.iNoInDisplayControl; i++) {
                const ATTRIBUTEDSPCNT2& d = v.sDisplayControl.sForZoomLevel[i];
                say(w, " %u:%d:%d:%d", d.ucDirectionAlignmentAndJustification, d.iSymbolSizeAndRotation,
                    d.cOffsetX, d.cOffsetY);
            }
            break;
        default:
            say(w, "%u", (unsigned)v.ulUnsignedInteger);
            break;
    }
    // A unit of zero is left out of the line.
    if (a.ucUnitOfMeasure) say(w, " unit %u", a.ucUnitOfMeasure);
    say(w, "\n");
}

// Expects w->feature as ch2_GetFeature left it and w->map and w->layer still on the same layer,
// since the attribute and vector calls continue from those contexts. Prints the record line, then
// the attributes, then either the relations or the vectors.
void vFeature(WALK* w) {
    FEATURECONTEXT2& f = w->feature;
    const FEATUREINFO2& i = f.sFeatureRecordInfo;
    const SINT type = f.usRecordTypeOfFeature;
    say(w, "    feature %d %s zoom %d-%d", type, ch2_GetS57CodeTextPointer(i.ucS57Type), i.cMinZoomLevel,
        i.cMaxZoomLevel);
    // Relies on the point record types having consecutive codes from CH2_REC_POINT to
    // CH2_REC_3D_POINTS.
    const bool point = type >= CH2_REC_POINT && type <= CH2_REC_3D_POINTS;
    if (point)
        say(w, " at %d %d window %d %d", (int)i.lLongitudeCoordinates, (int)i.lLatitudeCoordinates,
            (int)i.lxViewCoordinates, (int)i.lyViewCoordinates);
    if (type == CH2_REC_VALUED_POINT || type == CH2_REC_3D_POINTS) say(w, " value %g", i.fValue);
    if (i.bGroupFlag) say(w, " group");
    say(w, "\n");
    // first is 1 on the opening call and 0 afterwards, which moves on to the next attribute. Only
    // CH2_NO_MORE_ATTRIBUTES ends the loop early; another status, an error included, is printed as
    // a line of its own, so the cap of 64 bounds a record that never reports its end.
    for (SINT first = 1, n = 0; n < 64; first = 0, n++) {
        const ERRORCODE s = ch2_GetAttribute(&w->map, &f, &w->attribute, first);
        if (s == CH2_NO_MORE_ATTRIBUTES) break;
        vSayAttribute(w, s);
    }
    if (type == CH2_REC_RELATION) {
        say(w, "      relation");
        // The entries are printed before the status is tested, so the last, partly filled buffer
        // is not lost. CH2_BUFFER_FULL means that another call is needed for the rest.
        for (SINT first = 1, n = 0; n < 64; first = 0, n++) {
            const ERRORCODE s = ch2_GetRelationData(w->slot, &f, &w->relations, first);
            for (int k = 0; k < w->relations.iCount; k++)
                say(w, " %u:%u", w->relations.sEntry[k].ucKind, (unsigned)w->relations.sEntry[k].ulValue);
            if (s != CH2_BUFFER_FULL) break;
        }
        say(w, "\n");
    }
    // Points have their position on the record line and relations their entries above, so neither
    // goes on to the vector reads.
    if (point || type == CH2_REC_RELATION) return;
    // A long line arrives in several buffers. The layer's state, not the returned status, tells
    // whether to call again; the status is only printed.
    for (int n = 0; n < w->o.iMaxBuffers; n++) {
        const ERRORCODE s = ch2_GetVector(&w->map, &w->layer, &f, &w->vector, &w->data);
        say(w, "      vector 0x%X%s", (unsigned)s, w->vector.bIsHiddenLine ? " hidden" : "");
        // Coordinates come in x,y pairs. Testing k + 1 keeps an odd count in bounds: with 5 values
        // the pairs at 0 and 2 are printed and the last value is skipped.
        for (SINT k = 0; k + 1 < w->data.iCount; k += 2)
            say(w, " %d,%d", w->data.iBuf[k], w->data.iBuf[k + 1]);
        say(w, "\n");
        if (w->layer.usCurrentState != LAYERSTATE_BUFFER_FULL2 &&
            w->layer.usCurrentState != LAYERSTATE_BUFFER_RETURNED2)
            break;
    }
}

// Needs the view and the record context that vMap sets up. The feature count runs across all
// layers of the map, so iMaxFeatures bounds the map and not each layer; once it is reached,
// further layers are still listed, without features.
void vLayers(WALK* w) {
    MAPCONTEXT2& m = w->map;
    int features = 0;
    for (SINT first = 1, n = 0; n < w->o.iMaxLayers; first = 0, n++) {
        if (ch2_GetLayer(&m, &w->layer, first) != CH2_SUCCESS) break;
        const MAPLAYER2& l = w->layer.sLayerInformation;
        say(w, "  layer %d code %u \"%s\" limits %g %g unit %u depth %u\n", m.usCurrentLayerNumber,
            l.ucLayerCode, ch2_GetLayerTextDescription(l.ucLayerCode), l.dLimitLower, l.dLimitUpper,
            w->layer.ucUnitOfMeasure, w->layer.iCurrentDepthLayerNumber);
        // Cleared for each layer so that nothing of the previous layer's last feature carries
        // over.
        memset(&w->feature, 0, sizeof w->feature);
        while (features < w->o.iMaxFeatures && ch2_GetFeature(&m, &w->layer, &w->feature, 0) == CH2_SUCCESS) {
            features++;
            vFeature(w);
        }
    }
}

void vMap(WALK* w, int index) {
    MAPCONTEXT2& m = w->map;
    const MAPHEADER2& h = w->headers[index];
    say(w, "map %d code %u type %d extent %d %d %d %d resolution %d %d maxscale %d fields %g %g\n", index,
        h.usMapCode, h.usMapType, (int)h.slLeftInMercatorMeters, (int)h.slBottomInMercatorMeters,
        (int)h.slRightInMercatorMeters, (int)h.slTopInMercatorMeters, (int)h.slResolutionX,
        (int)h.slResolutionY, h.iMaxScale, h.fMaxField, h.fMinField);
    // The same context serves every map in turn, so it is emptied before the header, zoom and view
    // of this one are set.
    memset(&m, 0, sizeof m);
    ch2_ClearMapHeader(&m);
    ch2_ClearMapZoom(&m);
    ch2_ClearMapView(&m);
    ch2_ClearChartView(&m);
    ch2_SetMapHeader(&m, &h);
    ch2_SetAllLayersOn(&m);
    m.sVideoSize = {w->o.iWidth, w->o.iHeight};
    POSITION a, b;
    // Converts the two opposite corners of the chart's pixel range to degrees; the line is skipped
    // if either conversion fails.
    const POINT low = {0, 0}, high = {h.slResolutionX, h.slResolutionY};
    if (ch2_PixelToDegr(&m, &low, &a) == CH2_SUCCESS && ch2_PixelToDegr(&m, &high, &b) == CH2_SUCCESS)
        say(w, "  corners %.6f %.6f %.6f %.6f\n", a.lat, a.lon, b.lat, b.lon);
    const ERRORCODE zoom = ch2_CalcMapZoom(&m, w->o.iScale, w->o.iWidth, w->o.iHeight);
    // Ends this map only: the function returns normally, so VKIT_bWalk goes on to the next one.
    if (CH2_bIsError(zoom)) {
        say(w, "  zoom status 0x%X\n", (unsigned)zoom);
        return;
    }
    // The view is requested around chart pixel 0,0, the first corner converted above. Its status
    // is printed but does not stop the layers from being walked.
    const POINT centre = {0, 0};
    BOOL unclamped;
    const ERRORCODE view = ch2_CalcMapView(&m, &centre, 0, &unclamped);
    ch2_CalcChartView(&m);
    say(w, "  view scale %d window %d %d origin %d %d range %g grid %g zoom %d scaling %d status 0x%X\n",
        m.sMapZoom.iScaling, w->o.iWidth, w->o.iHeight, m.sMapView.sPointScreenOrg.x,
        m.sMapView.sPointScreenOrg.y, m.sMapView.fRange, m.sMapView.fGridStep, m.sChartView.iZoomLevel,
        m.sChartView.iScaling, (unsigned)view);
    ch2_CountLayers(&m);
    say(w, "  layers %u depths %d %d %d %d\n", m.usNumberOfLayers, m.slDepthValuesList[0],
        m.slDepthValuesList[1], m.slDepthValuesList[2], m.slDepthValuesList[3]);
    // Ties the record reads to the slot; it has to follow the memset above, which would wipe it,
    // and precede vLayers.
    SetRecordContext(&m.sRecordContext, w->slot, 0);
    vLayers(w);
}

void vDirectory(void* p) {
    WALK* w = static_cast<WALK*>(p);
    w->chart = {w->slot, 0, 1, {0, 0}};
    SINT listed = 0;
    // This count is only printed, as -1 on an error. The maps walked later are those that
    // ch2_LoadMapDirectory puts in the directory.
    ERRORCODE s = ch2_GetMapDirectoryCount(&w->chart, &listed);
    say(w, "presence 0x%X maps %d\n", (unsigned)ch2_ChartPresence(w->slot),
        CH2_bIsError(s) ? -1 : (int)listed);
    // Never more than the 64 entries of headers: an iMaxMaps of 100 gives 64, one of 10 gives 10.
    const int capacity = w->o.iMaxMaps < 64 ? w->o.iMaxMaps : 64;
    w->directory = {0, capacity, w->headers};
    ch2_ClearMapDirectory(&w->directory);
    s = ch2_LoadMapDirectory(&w->chart, &w->directory, nullptr);
    say(w, "directory 0x%X loaded %d\n", (unsigned)s, w->directory.iNumOfMaps);
    PORTPAGESCONTEXT2 ports;
    if (ch2_LoadPortPagesDirectory(w->slot, &ports) == CH2_SUCCESS) {
        say(w, "port pages");
        UINT32 address;
        for (SINT first = 1, n = 0; n < 64 && ch2_GetPortPagesAddress(&ports, &address, first) == CH2_SUCCESS;
             first = 0, n++)
            say(w, " 0x%X", (unsigned)address);
        say(w, "\n");
    }
}

// Loads the language directory first, since choosing a language and loading its text table both
// work on it. On either early return textsLoaded stays false, and texts then print as a dash.
void vLanguages(void* p) {
    WALK* w = static_cast<WALK*>(p);
    RESOURCECONTEXT2& r = w->texts;
    r.iChartDeviceId = w->slot;
    SINT n = 0;
    const ERRORCODE s = ch2_LoadLanguageDirectory(w->slot, &r, &n);
    if (s != CH2_SUCCESS) {
        say(w, "languages status 0x%X\n", (unsigned)s);
        return;
    }
    say(w, "languages %d:", (int)n);
    for (int i = 0; i < n; i++)
        say(w, " %c%c/%d", r.sLanguageDirectory.sLanglist[i].cLanguage[0],
            r.sLanguageDirectory.sLanglist[i].cLanguage[1],
            r.sLanguageDirectory.sLanglist[i].ucUnicodeIndicator == 1 ? 16 : 8);
    say(w, "\n");
    if (n == 0) return;
    // A missing language is reported and the walk carries on; the language actually in use is
    // printed below.
    if (w->o.pcLanguage && ch2_SetLanguage(w->o.pcLanguage, &r) != CH2_SUCCESS)
        say(w, "language %s not in the chart\n", w->o.pcLanguage);
    const ERRORCODE index = ch2_LoadTextResourceTable(&r);
    char code[2];
    ch2_GetLanguage(code, &r);
    say(w, "language %c%c index 0x%X records %d\n", code[0], code[1], (unsigned)index,
        (int)r.sTextResourceTable.iNumOfEntries);
    w->textsLoaded = !CH2_bIsError(index);
}

void vTexts(void* p) {
    WALK* w = static_cast<WALK*>(p);
    for (int i = 0; i < w->o.iTexts; i++) {
        say(w, "text %u ", (unsigned)w->o.pu32Texts[i]);
        if (!bSayText(w, w->o.pu32Texts[i])) say(w, "-");
        say(w, "\n");
    }
}

// The recovery callback takes a single pointer, so the map index travels in w->mapIndex.
void vMapAt(void* p) {
    WALK* w = static_cast<WALK*>(p);
    vMap(w, w->mapIndex);
}

}  // namespace

// Each stage, and each map, runs under its own recovery point, and the first failure skips all
// that follow. The directory must come first because it sets the number of maps, and the languages
// before the maps because attributes print texts. The WALK is owned here, outside the recovery
// points, so it is freed after an abandoned read too.
bool VKIT_bWalk(S32 s32Slot, const VKIT_WALK_OPTIONS& options, FILE* out) {
    std::unique_ptr<WALK> w(new WALK());
    w->slot = s32Slot;
    w->o = options;
    w->out = out;
    bool whole = U_CHART_CACHE_bRunWithRecovery(vDirectory, w.get()) != FALSE;
    if (whole) whole = U_CHART_CACHE_bRunWithRecovery(vLanguages, w.get()) != FALSE;
    for (int i = 0; whole && i < w->directory.iNumOfMaps; i++) {
        w->mapIndex = i;
        whole = U_CHART_CACHE_bRunWithRecovery(vMapAt, w.get()) != FALSE;
    }
    if (whole) whole = U_CHART_CACHE_bRunWithRecovery(vTexts, w.get()) != FALSE;
    if (!whole && out) fprintf(out, "read failed: walk abandoned\n");
    return whole;
}
