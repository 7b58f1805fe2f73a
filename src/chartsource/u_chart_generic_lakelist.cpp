/*
 * Gathers the lakes listed in the lakelist.txt files of the chart layers into one array and
 * answers queries on it by index, such as name, county, acres, position and zoom. A load empties
 * the array and refills it; the getters then share one lookup that yields nothing outside lake
 * mode, before a load or past the end. Some queries take a type, and a non-zero one goes to the
 * U_VYD functions instead. The rest finds the layer nearest the boat, walks the object texts at a
 * position (begin, next until null, end), starts the QMK pilot and changes the chart path.
 */
#include "chartsource/u_chart_generic_lakelist.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_priv.h"
#include "lakechart/u_vyd.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

XQLakeList s_XQLakeList;
// Each text lasts until the next call of its getter, whichever lake that call asks for.
char s_cInfo1[80], s_cInfo2[80];

void freeList() {
    s_XQLakeList.bIsLoaded = FALSE;
    s_XQLakeList.u32NumRecords = 0;
    if (s_XQLakeList.pRecord) H_MEMORY_vFree(s_XQLakeList.pRecord);
    // Null here lets the next reserve start a new block and keeps a second freeList from freeing
    // the old one again.
    s_XQLakeList.pRecord = nullptr;
}

// Room for `more` lakes after the current ones; false (logged) beyond the pool's largest block.
bool reserve(U32 more) {
    // Added in 64 bits so that a large request cannot wrap round and pass the limit check.
    const U64 count = (U64)s_XQLakeList.u32NumRecords + more;
    if (count > U_CHART_GENERIC_MAX_LAKES) {
        log_me("[%d]%s: more than %u lakes, the rest are left out", __LINE__, __func__,
               (unsigned)U_CHART_GENERIC_MAX_LAKES);
        return false;
    }
    // The result goes through p first: if the call fails, pRecord still holds its old value and
    // the lakes read so far stay listed.
    void* p = H_MEMORY_pvRealloc(s_XQLakeList.pRecord, (U32)(count * sizeof(XQLakeListItem)));
    if (!p) return false;
    s_XQLakeList.pRecord = static_cast<XQLakeListItem*>(p);
    return true;
}

// A field ending at a tab; false when empty or longer than the field holds.
bool tabField(const char*& p, char* out, size_t size) {
    // The tab must really be there: a field cut off by the end of the line is refused, as is one
    // with no room left for the terminating zero.
    const size_t n = strcspn(p, "\t");
    if (n == 0 || n >= size || p[n] != '\t') return false;
    memcpy(out, p, n);
    out[n] = 0;
    // p moves on only after a whole field, and the loop below makes a run of tabs and spaces count
    // as one separator.
    p += n + 1;
    while (*p == ' ' || *p == '\t') p++;
    return true;
}

// One lake line: name and county up to a tab, then latitude, longitude, width, height, acres and
// the marker separated by white space. A line that does not parse whole gives no lake.
bool parseLake(const char* line, XQLakeListItem& lake) {
    // Cleared first, so nothing of the previous line stays. After a false return the lake may be
    // partly filled and must not be used.
    lake = XQLakeListItem{};
    const char* p = line;
    if (!tabField(p, lake.cLakeName, sizeof lake.cLakeName) || !tabField(p, lake.cCounty, sizeof lake.cCounty))
        return false;
    long long width = 0, height = 0, acres = 0;
    char marker[64] = {};
    // Five numbers are enough, the marker is optional. After the two names, "45.5 -93.25 4000 3000
    // 120 OV" gives n = 6 and sets bOrvida; without "OV" n is 5, the marker stays empty and
    // bOrvida is FALSE. The sizes are read as long long so that a negative number or one above
    // 4294967295 is seen and refused instead of being cut to 32 bits.
    const int n = sscanf(p, "%lf %lf %lld %lld %lld %63[^\t]", &lake.dLat, &lake.dLon, &width, &height, &acres, marker);
    if (n < 5 || !std::isfinite(lake.dLat) || !std::isfinite(lake.dLon) || width < 0 || height < 0 || acres < 0 ||
        width > 0xFFFFFFFFll || height > 0xFFFFFFFFll || acres > 0xFFFFFFFFll)
        return false;
    lake.u32Width = (U32)width;
    lake.u32Height = (U32)height;
    lake.u32Acres = (U32)acres;
    lake.bOrvida = strncmp(marker, "OV", 2) == 0 ? TRUE : FALSE;
    return true;
}

// Checks no bound: the caller must have reserved the slot.
void append(const XQLakeListItem& lake) {
    s_XQLakeList.pRecord[s_XQLakeList.u32NumRecords++] = lake;
}

// The lakes of one lakelist.txt: the first lake only for a custom-chart layer, else every line.
void readLakeFile(FILE* f, LK_MAP_CARD_TYPE type, const char* pcName) {
    char line[256];
    // The first line of the file is skipped for both kinds of layer and never parsed as a lake.
    if (!fgets(line, sizeof line, f)) return;
    XQLakeListItem lake;
    if (type == TRESSET) {
        if (fgets(line, sizeof line, f) && parseLake(line, lake) && reserve(1))
            append(lake);
        else
            log_me("[%d]%s: no lake on line 2", __LINE__, __func__);
        return;
    }
    // First of two passes: the lines are counted so that the array grows once, then the file is
    // read again from the start. A line longer than the buffer counts as several pieces, in the
    // same way in both passes.
    U32 lines = 0;
    while (fgets(line, sizeof line, f)) lines++;
    if (lines == 0) return;
    // The room is cut to what the limit leaves: with 10 places left and 25 lines it is 10. Lines
    // that are no lake use up no place, so the second pass may read further than the tenth line to
    // fill them.
    U32 room = lines;
    if (s_XQLakeList.u32NumRecords + (U64)room > U_CHART_GENERIC_MAX_LAKES)
        room = U_CHART_GENERIC_MAX_LAKES - s_XQLakeList.u32NumRecords;
    if (room < lines)
        log_me("[%d]%s: more than %u lakes, the rest are left out", __LINE__, __func__,
               (unsigned)U_CHART_GENERIC_MAX_LAKES);
    if (room == 0 || !reserve(room)) return;
    const U32 end = s_XQLakeList.u32NumRecords + room;
    const U32 before = s_XQLakeList.u32NumRecords;
    rewind(f);
    if (!fgets(line, sizeof line, f)) return;
    while (s_XQLakeList.u32NumRecords < end && fgets(line, sizeof line, f))
        if (parseLake(line, lake)) append(lake);
    // Compared with the count before this file, so lakes from earlier files do not hide a file
    // that gave none.
    if (s_XQLakeList.u32NumRecords == before) FS_vCardFileRefused(pcName, "no line of it is a lake");
}

bool lakeMode() {
    return U_CHART_GENERIC_eGetChartSourceMode() == CSM_TARNMARK;
}

// The lake of a type-0 query: mode 1, list loaded, index in range.
const XQLakeListItem* lakeAt(U32 u32Index) {
    // A negative index passed as U32 becomes a large number and fails the range test too. The
    // pointer returned leads into the array and is good only until the next load.
    if (!lakeMode() || !s_XQLakeList.bIsLoaded || u32Index >= s_XQLakeList.u32NumRecords) return nullptr;
    return &s_XQLakeList.pRecord[u32Index];
}

bool boatPosition(POINT& boat) {
    S32 lat = 0, lon = 0;
    BOOLEAN vLat = FALSE, vLon = FALSE;
    if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &vLat) || !H_DATABASE_bFetchS32(FCC("ILON"), &lon, &vLon) || !vLat ||
        !vLon)
        return false;
    // Longitude is x and latitude y, while POSITION takes latitude first. The two words are used
    // without conversion beside the result of nv_DegrToMeter, so they must be in the same units.
    boat.x = lon;
    boat.y = lat;
    return true;
}

// Distance of a lake's position from the boat (nautical miles); none when it cannot be converted.
bool distance(const POINT& boat, const LAYERITEM& r, float& out) {
    const POSITION pos = {r.dLat, r.dLon};
    POINT mm;
    POLAR polar;
    if (!NV_bSucceeded(nv_DegrToMeter(&pos, &mm)) || !NV_bSucceeded(nv_CalcRngBrg(&boat, &mm, 0.0, &polar)))
        return false;
    out = (float)polar.Range;
    return true;
}

// The library's scale of the current view ("ICPM") at a position; false without a usable map scale.
bool viewScale(double lat, double lon, double numerator, double& scale) {
    S32 icpm = 0;
    BOOLEAN valid = FALSE;
    // A zero or negative "ICPM" is refused because it divides below. scale is written only on
    // success, so a default set by the caller survives a failure.
    if (!H_DATABASE_bFetchS32(FCC("ICPM"), &icpm, &valid) || !valid || icpm <= 0) return false;
    const POSITION pos = {lat, lon};
    POINT mm;
    if (!NV_bSucceeded(nv_DegrToMeter(&pos, &mm))) return false;
    const U16 k = U_NAV_u16ScalingMMPerKm(mm.y);
    if (k == 0) return false;
    // With k = 1024 the first factor is 1: numerator 26214400 and "ICPM" 10000 give 2621.44, and
    // numerator 1048576 gives 104.8576. With k = 512 both double.
    scale = (1024.0 / k) * numerator / icpm;
    return true;
}

}  // namespace

BOOLEAN U_CHART_GENERIC_bLoadXQLakeList(void) {
    freeList();
    const LAYERLIST* layers = U_CHART_GENERIC_psLayerList();
    const U32 groups = U_CHART_GENERIC_u32GetTressetGroups();
    const U32 count = U_CHART_GENERIC_u32NumOfRecords();
    // First record still to be looked at. Each group takes its list from its first record that has
    // the file, and the search for the next group starts behind that record, which relies on the
    // records being sorted by group. For groups 0, 0, 1, 1 with a file at record 1, group 0 reads
    // record 1 and group 1 starts at record 2.
    U32 a = 0;
    for (U32 g = 0; g < groups; g++) {
        for (U32 i = a; i < count; i++) {
            const LAYERITEM& r = layers->pRecord[i];
            if (r.u32Grouping != g) continue;
            const std::string unit = std::string(U_CHART_GENERIC_pcRecordPath(&r)) + "tkmark/lakelist.txt";
            const std::string file = U_CHART_GENERIC_sDevicePath(unit.c_str());
            if (FS_GetFileAttributes(file.c_str()) == 255) continue;
            if (FILE* f = FS_pOpenCardFile(file.c_str(), FS_CARD_LIST_BYTES)) {
                readLakeFile(f, r.eCardType, file.c_str());
                fclose(f);
            }
            s_XQLakeList.bIsLoaded = s_XQLakeList.u32NumRecords > 0 ? TRUE : FALSE;
            // The group is done even when its file could not be opened or held no lake.
            a = i + 1;
            break;
        }
    }
    log_me("[%d]%s: %u lakes", __LINE__, __func__, (unsigned)s_XQLakeList.u32NumRecords);
    return TRUE;
}

S32 U_CHART_GENERIC_nLakeListGetNumberOfRecords(U32 u32Type) {
    U_CHART_GENERIC_Lock lock;
    if (u32Type != 0) return (S32)U_VYD_u32NumberOfRecords();
    // The array stays in memory when the mode changes, so the mode is asked on each query.
    return lakeMode() && s_XQLakeList.bIsLoaded ? (S32)s_XQLakeList.u32NumRecords : 0;
}

BOOLEAN U_CHART_GENERIC_bLakeListIsRecordValid(U32 u32Index, U32 u32Type) {
    U_CHART_GENERIC_Lock lock;
    if (u32Type != 0) return U_VYD_bIsRecordValid(u32Index);
    return lakeAt(u32Index) ? TRUE : FALSE;
}

const char* U_CHART_GENERIC_pcLakeListGetName(U32 u32Index, U32 u32Type) {
    U_CHART_GENERIC_Lock lock;
    if (u32Type != 0) return U_VYD_pGetLakeName(u32Index);
    const XQLakeListItem* l = lakeAt(u32Index);
    // The text lies in the array itself, so it must be used or copied before the next load.
    return l ? l->cLakeName : nullptr;
}

BOOLEAN U_CHART_GENERIC_bLakeListIsKelvra(U32 u32Index) {
    U_CHART_GENERIC_Lock lock;
    const XQLakeListItem* l = lakeAt(u32Index);
    return l ? l->bOrvida : FALSE;
}

// "County" is added only for a lake with acres: Polk with 120 acres gives "Polk County" here and
// "120 Acres" in the second text; with 0 acres it gives "Polk" and an empty second text.
const char* U_CHART_GENERIC_pcLakeListGetInfo1(U32 u32Index) {
    U_CHART_GENERIC_Lock lock;
    const XQLakeListItem* l = lakeAt(u32Index);
    if (!l)
        s_cInfo1[0] = 0;
    else if (l->u32Acres > 0)
        snprintf(s_cInfo1, sizeof s_cInfo1, "%s County", l->cCounty);
    else
        snprintf(s_cInfo1, sizeof s_cInfo1, "%s", l->cCounty);
    return s_cInfo1;
}

const char* U_CHART_GENERIC_pcLakeListGetInfo2(U32 u32Index) {
    U_CHART_GENERIC_Lock lock;
    const XQLakeListItem* l = lakeAt(u32Index);
    if (!l || l->u32Acres == 0)
        s_cInfo2[0] = 0;
    else if (l->bOrvida)
        snprintf(s_cInfo2, sizeof s_cInfo2, "Kelvra Orvida, %.0f Acres", (double)l->u32Acres);
    else
        snprintf(s_cInfo2, sizeof s_cInfo2, "%.0f Acres", (double)l->u32Acres);
    return s_cInfo2;
}

double U_CHART_GENERIC_dLakeListGetLatitude(U32 u32Index) {
    U_CHART_GENERIC_Lock lock;
    const XQLakeListItem* l = lakeAt(u32Index);
    // 0.0 is also a real coordinate; U_CHART_GENERIC_bLakeListIsRecordValid tells whether the lake
    // exists.
    return l ? l->dLat : 0.0;
}

double U_CHART_GENERIC_dLakeListGetLongitude(U32 u32Index) {
    U_CHART_GENERIC_Lock lock;
    const XQLakeListItem* l = lakeAt(u32Index);
    return l ? l->dLon : 0.0;
}

S32 U_CHART_GENERIC_s32LakeListGetChartScale(U32 u32Index) {
    U_CHART_GENERIC_Lock lock;
    if (!lakeMode()) return 0;
    S32 v = 0;
    if (const XQLakeListItem* l = lakeAt(u32Index)) {
        // The side with the larger weighted size decides. Width 8000 gives 10 and height 3000
        // gives 6.25, so v is about 10 * 565.6 = 5656; if its logarithm comes out as 12, the zoom
        // is 16.
        const double w = (double)(float)l->u32Width * 0.00125;
        const double h = (double)(float)l->u32Height * 0.0020833333333333333;
        // A lake wider than the integer holds gets the widest zoom rather than a wrapped one.
        const double scaled = std::max(w, h) * 565.6;
        v = scaled >= 2147483647.0 ? 2147483647 : (S32)scaled;
    }
    S32 zoom = U_NAV_nIntLog2(v) + 4;
    // In lake mode the result lies between 8 and 31, also for an index without a lake, where v is
    // 0. Outside lake mode it is 0.
    if (zoom < 8) zoom = 8;
    if (zoom > 30) zoom = 31;
    return zoom;
}

void U_CHART_GENERIC_vFindClosestLake(U32* u32BaseLayer, S32* s32OverlayLayer) {
    *u32BaseLayer = 0;
    *s32OverlayLayer = -1;
    const U32 count = U_CHART_GENERIC_u32NumOfRecords();
    POINT boat;
    if (count == 0 || !boatPosition(boat)) return;
    const LAYERITEM* r = U_CHART_GENERIC_psLayerList()->pRecord;
    U32 best = U_CHART_GENERIC_u32FirstLayerOfType(TRESSET);
    U32 bestGroup = r[best].u32Grouping;
    float bestDistance = 0;
    // Infinity lets the first lake whose distance can be worked out win.
    if (!distance(boat, r[best], bestDistance)) bestDistance = INFINITY;
    const U32 groups = U_CHART_GENERIC_u32GetTressetGroups();
    U32 from = best + 1;
    for (U32 g = 1; groups >= 2 && g < groups; g++) {
        for (U32 i = from; i < count; i++) {
            // Only the first TRESSET record of each group is measured; at equal distance the
            // earlier group stays chosen.
            if (r[i].u32Grouping != g || r[i].eCardType != TRESSET) continue;
            float d;
            if (distance(boat, r[i], d) && d < bestDistance) {
                best = i;
                bestGroup = g;
                bestDistance = d;
            }
            from = i + 1;
            break;
        }
    }
    S32 overlay = -1;
    // Runs from the chosen record to the end of its group, and the last "AER" record found counts.
    for (U32 i = best; i < count && r[i].u32Grouping == bestGroup; i++)
        if (strncmp(r[i].cLayerType, "AER", 3) == 0) overlay = (S32)i;
    *u32BaseLayer = best;
    // The two change roles: with the lake at record 4 and an "AER" record at 6, the base layer is
    // 6 and the overlay 4. Without one the lake is the base and the overlay stays -1.
    if (overlay >= 0) {
        *u32BaseLayer = (U32)overlay;
        *s32OverlayLayer = (S32)best;
    }
}

BOOLEAN U_CHART_GENERIC_bEnumChartInfoBegin(double fLatitude, double fLongitude) {
    U_CHART_GENERIC_Lock lock;
    double s1 = 20.0, s2 = 0.0;
    // Without a usable view scale the defaults 20.0 and 0.0 go to the library.
    if (viewScale(fLatitude, fLongitude, 26214400.0, s1)) viewScale(fLatitude, fLongitude, 1048576.0, s2);
    U_CHART_GENERIC_ChartInstance_Tarnmark& t = s_ChartInstance_Tarnmark;
    if (!lakeMode() || !t.pXQInstance) return FALSE;
    // Drops what is left of an earlier enumeration, so that the first call for a text fetches a
    // new one.
    t.hChartInfoEnum = nullptr;
    t.pcChartInfoBufPtr = nullptr;
    return U_CHART_GENERIC_rLake().ClBeginEnumObjectsText(t.pXQInstance, 0, fLatitude, fLongitude, s1, s2,
                                                          &t.hChartInfoEnum) == 1
               ? TRUE
               : FALSE;
}

const char* U_CHART_GENERIC_pcEnumChartInfoNext(void) {
    U_CHART_GENERIC_Lock lock;
    U_CHART_GENERIC_ChartInstance_Tarnmark& t = s_ChartInstance_Tarnmark;
    if (!lakeMode() || !t.pcChartInfoBuf || t.nChartInfoBufLen == 0) return nullptr;
    char* token = nullptr;
    // Goes on in the text already fetched. "Buoy\tRed\n" is handed out as "Buoy", then "Red", and
    // the call after that asks the library for the next object.
    if (t.pcChartInfoBufPtr) token = strtok_r(nullptr, "\t\n", &t.pcChartInfoBufPtr);
    if (!token) {
        t.pcChartInfoBufPtr = nullptr;
        // One byte is kept back for the zero written below; the length test at the top keeps this
        // from becoming -1.
        if (U_CHART_GENERIC_rLake().ClEnumNextObjectText(t.hChartInfoEnum, t.pcChartInfoBuf,
                                                         (int)t.nChartInfoBufLen - 1) != 1)
            return nullptr;
        t.pcChartInfoBuf[t.nChartInfoBufLen - 1] = 0;
        token = strtok_r(t.pcChartInfoBuf, "\t\n", &t.pcChartInfoBufPtr);
        // A text made of separators alone also ends the walk with null.
        if (!token) {
            t.pcChartInfoBufPtr = nullptr;
            return nullptr;
        }
    }
    // The carriage return is not a separator, so it would stay at the end of the token. A token
    // that held nothing else becomes an empty string, which does not mean the end; null does.
    if (char* cr = strchr(token, '\r')) *cr = 0;
    return token;
}

void U_CHART_GENERIC_pcEnumChartInfoEnd(void) {
    U_CHART_GENERIC_Lock lock;
    U_CHART_GENERIC_ChartInstance_Tarnmark& t = s_ChartInstance_Tarnmark;
    if (!lakeMode()) return;
    U_CHART_GENERIC_rLake().ClEndEnumObjectsText(t.hChartInfoEnum);
    t.hChartInfoEnum = nullptr;
    t.pcChartInfoBufPtr = nullptr;
}

TorvaneRequest* U_CHART_GENERIC_vQMKPilotInit(double fLatitude, double fLongitude, int maxTrackPoints,
                                              double trackPointSpacing, char* pickText, int* pnPickDepth,
                                              int* pnazimuthFromStart, int* pndeeperFlag, int* pnuserPicked) {
    U_CHART_GENERIC_Lock lock;
    if (!lakeMode()) return nullptr;
    double scale = 20.0;
    // The result is not tested: on failure scale keeps its 20.0.
    viewScale(fLatitude, fLongitude, 26214400.0, scale);
    return U_CHART_GENERIC_rLake().ClQMKPilotInit(fLatitude, fLongitude, scale, maxTrackPoints, 0, trackPointSpacing,
                                                  pickText, pnPickDepth, pnazimuthFromStart, pndeeperFlag,
                                                  pnuserPicked);
}

BOOLEAN U_CHART_GENERIC_vChartCardOpen_TarnmarkDualMMCPath(S32 s32Index, S32 nMapX, S32 nMapY) {
    if (s32Index < 0 || !U_CHART_GENERIC_bChartValid(s32Index)) return FALSE;
    const LAYERITEM& r = U_CHART_GENERIC_psLayerList()->pRecord[s32Index];
    // Held until both the library's path and s_ChartPath have changed, so that code holding this
    // mutex does not see one without the other.
    L_MUTEX_LockWait(RES_QMK_ZVLIMAGE);
    const std::string card = U_CHART_GENERIC_sDevicePath(U_CHART_GENERIC_pcRecordPath(&r));
    // The library keeps its work area from the open; the sizes asked for here are only logged.
    log_me("[%d]%s: %s %dx%d", __LINE__, __func__, card.c_str(), (int)nMapX, (int)nMapY);
    U_CHART_GENERIC_rLake().ClCreatePath(s_ChartInstance_Tarnmark.pXQInstance, card.c_str());
    // The library gets the device path, while s_ChartPath keeps the record's cCacheID; clearing it
    // first leaves no remains of a longer earlier entry.
    memset(s_ChartPath, 0, sizeof s_ChartPath);
    memcpy(s_ChartPath, r.cCacheID, sizeof r.cCacheID);
    L_MUTEX_Unlock(RES_QMK_ZVLIMAGE);
    return TRUE;
}

void U_CHART_GENERIC_vGetCurrentPathName(char* ChartPathString) {
    // Copies the whole buffer whatever the length of the text, so the caller must provide at least
    // sizeof s_ChartPath bytes.
    memcpy(ChartPathString, s_ChartPath, sizeof s_ChartPath);
}
