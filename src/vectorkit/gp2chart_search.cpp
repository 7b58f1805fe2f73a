// Feature search: the nearest points, lines and areas of a position, paged by ten, and the point
// features carrying unique ids; with the out-codes of points and boxes against rectangles that the
// layer and feature walks filter with.
#include <math.h>
#include <string.h>

#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"
#include "vectorkit/ut_string.h"

namespace {

constexpr UINT16 kUniqueId = 191;
constexpr SINT kPointLayer = 0, kLineLayer = 1, kAreaLayer = 2;
constexpr UCHAR kValid[6] = {'V', 'A', 'L', 'I', 'D', 0};

enum KIND { POINTS, LINES, AREAS };

bool bStarted(const SEARCHCONTEXT2* s) {
    // A context never started may hold anything: the comparison stays within its six bytes.
    return memcmp(s->ucValidString, kValid, sizeof kValid) == 0;
}

bool bIsPointRecord(SINT type) {
    return type >= CH2_REC_POINT && type <= CH2_REC_3D_POINTS;
}

// The map context cleared as the unique-id searches start: no header, zoom or views, the cursor on
// the chart.
void vClearForIds(MAPCONTEXT2* m, SINT iChartId) {
    ch2_ClearMapHeader(m);
    ch2_ClearMapZoom(m);
    ch2_ClearMapView(m);
    ch2_ClearChartView(m);
    SetRecordContext(&m->sRecordContext, iChartId, 0);
}

bool bUniqueId(MAPCONTEXT2* m, FEATURECONTEXT2* f, ULONG* pul) {
    ATTRIBUTEINFO2 a;
    if (ch2_GetSpecificAttribute(m, f, &a, kUniqueId) != CH2_SUCCESS) return false;
    *pul = a.uAttributeValue.ulUnsignedInteger;
    return true;
}

// Whether the map's extent meets the area, either way round.
bool bMapMeetsArea(const MAPHEADER2& h, SLONG l, SLONG b, SLONG r, SLONG t) {
    // The box test is not symmetric: it reports a possible overlap for an inverted first box (x2
    // below x1) even where both corners share an outside bit, but not for an inverted rectangle.
    // Swapping the roles below gives an inverted map extent the same treatment.
    const SINT a =
        ch2_CheckBoundingBoxesInMeters(l, b, r, t, h.slLeftInMercatorMeters, h.slBottomInMercatorMeters,
                                       h.slRightInMercatorMeters, h.slTopInMercatorMeters);
    if (a == 1 || a == 2) return true;
    if (a != 0) return false;
    const SINT m =
        ch2_CheckBoundingBoxesInMeters(h.slLeftInMercatorMeters, h.slBottomInMercatorMeters,
                                       h.slRightInMercatorMeters, h.slTopInMercatorMeters, l, b, r, t);
    return m == 1 || m == 2;
}

// Clamped to the directory's capacity, so a count of 12 with room for 8 gives 8; a negative count
// or a null header array gives 0 and the callers' loops do not run.
SINT iMapCount(const MAPDIRECTORY2* d) {
    SINT n = d->iNumOfMaps;
    if (n > d->iMaxMaps) n = d->iMaxMaps;
    return n < 0 || !d->sMapHeader ? 0 : n;
}

// The search position in window pixels; an error of the conversion.
ERRORCODE ulWindowPoint(MAPCONTEXT2* m, const SEARCHCRITERIA2& c, POINT* p) {
    const POINT metres = {c.lLongitudeCoordinates, c.lLatitudeCoordinates};
    POINT pixel;
    const ERRORCODE s = ch2_MeterToPixel(m, &metres, &pixel);
    if (CH2_bIsError(s)) return s;
    return ch2_RelativePixels(m, &pixel, p);
}

double dHypot(double dx, double dy) {
    return sqrt(dx * dx + dy * dy);
}

// Rounded half away from zero.
double dRound(double v) {
    return v < 0 ? -floor(-v + 0.5) : floor(v + 0.5);
}

// Smallest distance from P to the buffer's vertices and, with edges, to the feet of the
// perpendiculars that fall on an edge.
void vNearestInBuffer(const MAPDATA2& d, const POINT& p, bool edges, double* best, bool* seen) {
    // iCount counts coordinates, two to a vertex, and a buffer with fewer than two vertices adds
    // nothing. The caller keeps best and seen from buffer to buffer, so one minimum covers the
    // whole feature.
    const SINT n = d.iCount / 2;
    if (n < 2) return;
    for (SINT k = 0; k < n; k++) {
        const double x = d.iBuf[2 * k], y = d.iBuf[2 * k + 1];
        const double dist = dHypot(x - p.x, y - p.y);
        if (!*seen || dist < *best) *best = dist;
        *seen = true;
        if (!edges || k + 1 >= n) continue;
        const double x2 = d.iBuf[2 * k + 2], y2 = d.iBuf[2 * k + 3];
        const double ex = x2 - x, ey = y2 - y, len2 = ex * ex + ey * ey;
        if (len2 == 0) continue;  // a zero-length edge has no perpendicular
        // t is the foot's place along the edge, 0 at its start and 1 at its end. For P (3,4) and
        // the edge (0,0)-(10,0), t is 30/100 = 0.3, the foot is (3,0) and the distance 4, nearer
        // than the vertex at 5.
        const double t = ((p.x - x) * ex + (p.y - y) * ey) / len2;
        const double fx = dRound(x + t * ex), fy = dRound(y + t * ey);
        // t is not clamped, so a foot beyond either end is dropped here; the ends themselves are
        // measured as vertices.
        if (fx < fmin(x, x2) || fx > fmax(x, x2) || fy < fmin(y, y2) || fy > fmax(y, y2)) continue;
        const double footDist = dHypot(fx - p.x, fy - p.y);
        if (footDist < *best) *best = footDist;
    }
}

// ch2_LinearDistance in metres from a point to the search position, whose degrees (and their
// conversion's status) are given: the same value and status.
ERRORCODE ulDistanceTo(POINT a, POINT b, const POSITION& bDegrees, ERRORCODE bStatus, FLOAT* pfDistance) {
    *pfDistance = 0.0;
    double bearing = 0.0;
    nv_RouteAngle(&a, &b, &bearing);
    POSITION pa;
    ERRORCODE status = nv_MeterToDegr(&a, &pa);
    if (CH2_bIsError(status)) return status;
    if (CH2_bIsError(bStatus)) return bStatus;
    double d = 0.0;
    status = nv_CalcDistance(&pa, &bDegrees, bearing, &d);
    *pfDistance = d;
    return status;
}

// One run of a search of the kind into the table.
ERRORCODE ulRun(MAPCONTEXT2* m, UCHAR ucCode, SEARCHCONTEXT2* s, SINT iNew, SINT iZoomCheck, SINT iAny,
                KIND kind, SINT iMode) {
    ch2_InitNearest(s, iNew);
    const SEARCHCRITERIA2& c = s->sCriteria;
    const SINT flags = iZoomCheck == 1 ? (CH2_FILTER_VIEW | CH2_FILTER_ZOOM) : 0;
    const POINT metres = {c.lLongitudeCoordinates, c.lLatitudeCoordinates};
    POINT window = {0, 0};
    if (kind != POINTS) {
        const ERRORCODE w = ulWindowPoint(m, c, &window);
        if (CH2_bIsError(w)) return w;
    }
    // The search position in degrees, once for every point measured.
    POSITION searchDegrees = {0, 0};
    // A failed conversion is not returned here but handed to ulDistanceTo, so it shows only once a
    // matching point is measured; with no such point the run still succeeds.
    const ERRORCODE searchStatus = kind == POINTS ? nv_MeterToDegr(&metres, &searchDegrees) : CH2_SUCCESS;
    const SINT wantedType = kind == POINTS ? kPointLayer : kind == LINES ? kLineLayer : kAreaLayer;
    LAYERCONTEXT2 layer;
    memset(&layer, 0, sizeof layer);
    FEATURECONTEXT2 f;
    VECTORCONTEXT2 v;
    MAPDATA2 data;
    for (SINT first = 1;; first = 0) {
        if (ch2_GetLayer(m, &layer, first) != CH2_SUCCESS) break;
        const UCHAR code = layer.sLayerInformation.ucLayerCode;
        if (ch2_GetLayerTypeFromLayerCode(code) != wantedType || !ch2_LayerMatching(m, code, ucCode, iAny))
            continue;
        memset(&f, 0, sizeof f);
        for (;;) {
            const ERRORCODE got = ch2_GetFeature(m, &layer, &f, flags);
            if (got == CH2_NO_MORE_FEATURES) break;
            if (got != CH2_SUCCESS) return got;
            if (!ch2_FeatureMatching(m, &f, &c)) continue;
            FLOAT d = -1.0;
            if (kind == POINTS) {
                // Only point records carry a position of their own.
                if (!bIsPointRecord(f.usRecordTypeOfFeature)) continue;
                const POINT at = {f.sFeatureRecordInfo.lLongitudeCoordinates,
                                  f.sFeatureRecordInfo.lLatitudeCoordinates};
                const ERRORCODE st = ulDistanceTo(at, metres, searchDegrees, searchStatus, &d);
                if (CH2_bIsError(st)) return st;
                // A limit of 0 means no limit. Here it is in metres; the line search compares the
                // same field with a distance in window pixels.
                if (c.fMaxDistance == 0 || d <= c.fMaxDistance) ch2_AddNewNearest(s, iNew, d, &f);
                continue;
            }
            if (kind == LINES) {
                if (iMode == 0 && ch2_CheckPointAgainstRect(window.x, window.y, f.iLowerLeftLonInPixels,
                                                            f.iLowerLeftLatInPixels, f.iUpperRightLonInPixels,
                                                            f.iUpperRightLatInPixels) != 0)
                    continue;
                double best = 0;
                bool seen = false;
                memset(&v, 0, sizeof v);
                // ch2_GetVector is given f itself to work on, so the table gets this copy of the
                // feature as it was fetched.
                const FEATURECONTEXT2 kept = f;
                for (;;) {
                    const ERRORCODE st = ch2_GetVector(m, &layer, &f, &v, &data);
                    if (CH2_bIsError(st)) return st;
                    vNearestInBuffer(data, window, iMode == 0, &best, &seen);
                    if (st == CH2_SUCCESS) break;
                }
                // seen stays false when no buffer had two vertices; without it the initial 0 would
                // be taken for a perfect hit.
                if (seen && (c.fMaxDistance == 0 || best <= c.fMaxDistance))
                    ch2_AddNewNearest(s, iNew, best, &kept);
                continue;
            }
            if (iMode == 1) {
                POINT q = window;
                const SINT out = ch2_CheckPointAgainstRect(window.x, window.y, f.iLowerLeftLonInPixels,
                                                           f.iLowerLeftLatInPixels, f.iUpperRightLonInPixels,
                                                           f.iUpperRightLatInPixels);
                // Clamps the position to the area's box: the out-code tells which sides it lies
                // beyond, and each bit moves only its own axis. With a box of 100 to 200 both
                // ways, (250,150) has code 4 and becomes (200,150); a position inside has code 0
                // and stays put.
                if (out & 1) q.y = f.iUpperRightLatInPixels;
                if (out & 2) q.y = f.iLowerLeftLatInPixels;
                if (out & 4) q.x = f.iUpperRightLonInPixels;
                if (out & 8) q.x = f.iLowerLeftLonInPixels;
                POINT pixel, qm;
                ch2_AbsolutePixels(m, &q, &pixel);
                ERRORCODE st = ch2_PixelToMeter(m, &pixel, &qm);
                if (CH2_bIsError(st)) return st;
                st = ch2_LinearDistance(m, &metres, &qm, TRUE, &d);
                if (CH2_bIsError(st)) return st;
                ch2_AddNewNearest(s, iNew, d, &f);
                // In box mode the first matching area ends the run, so the table never holds more
                // than one.
                return CH2_SUCCESS;
            }
            const FEATURECONTEXT2 kept = f;
            const ERRORCODE st = ch2_PointInsidePolygon(m, &layer, &f, &window, &d);
            if (CH2_bIsError(st)) return st;
            // 0 means inside and -1 outside, so the hits tie at distance 0 and the table keeps
            // them in the order of the walk.
            if (d >= 0) ch2_AddNewNearest(s, iNew, d, &kept);
        }
    }
    return CH2_SUCCESS;
}

// What the three Find calls share: hand out the next match, running the search as needed.
ERRORCODE ulFind(MAPCONTEXT2* m, UCHAR ucCode, FEATURECONTEXT2* out, SEARCHCONTEXT2* s, SINT iFirst,
                 SINT iZoomCheck, SINT iAny, KIND kind, SINT iMode) {
    ERRORCODE st;
    if (iFirst == 1) {
        ut_strcpy((char*)s->ucValidString, "VALID");
        if (kind != POINTS) s->sCriteria.usVALFLAG = 0;
        st = ulRun(m, ucCode, s, 1, iZoomCheck, iAny, kind, iMode);
    } else {
        if (!bStarted(s)) return CH2_NO_SEARCH;
        if (s->iNearestIdx >= 0 && s->iNearestIdx < s->iNearestCount && s->iNearestIdx < CH2_SEARCH_PAGE) {
            *out = s->sNearestTable[s->iNearestIdx++];
            return CH2_SUCCESS;
        }
        // A page that was not full was the last. With 23 matches at well separated distances the
        // runs fill 10, 10 and 3 entries, and the 24th call ends here without another walk.
        if (s->iNearestCount != CH2_SEARCH_PAGE) return CH2_NO_MORE_FEATURES;
        st = ulRun(m, ucCode, s, 0, iZoomCheck, iAny, kind, iMode);
    }
    if (CH2_bIsError(st)) return st;
    if (s->iNearestCount == 0) return CH2_NO_MORE_FEATURES;
    *out = s->sNearestTable[0];
    s->iNearestIdx = 1;
    return st;
}

// Walks every layer and feature of the map set up in m (fetch flags as given), calling fn with each
// feature whose uniqid reads; fn returns a status to end the walk with, or 0 to go on.
template <typename FN>
ERRORCODE ulWalkIds(MAPCONTEXT2* m, SINT flags, FEATURECONTEXT2* f, FN fn) {
    LAYERCONTEXT2 layer;
    memset(&layer, 0, sizeof layer);
    for (SINT first = 1;; first = 0) {
        // Any result but CH2_SUCCESS is taken as the end of the layers and gives 0, which the
        // callers read as leave to go on with the next map.
        if (ch2_GetLayer(m, &layer, first) != CH2_SUCCESS) return 0;
        memset(f, 0, sizeof *f);
        for (;;) {
            const ERRORCODE got = ch2_GetFeature(m, &layer, f, flags);
            if (got == CH2_NO_MORE_FEATURES) break;
            if (got != CH2_SUCCESS) return got;
            ULONG id;
            if (!bUniqueId(m, f, &id)) continue;
            // Ending here leaves f and the map context at the feature that matched, which is how
            // the callers get it.
            const ERRORCODE end = fn(id);
            if (end) return end;
        }
    }
}

ERRORCODE ulFindById(SINT iChartId, bool bArea, SLONG l, SLONG b, SLONG r, SLONG t, MAPDIRECTORY2* pDirectory,
                     ULONG ulId, MAPCONTEXT2* m, FEATURECONTEXT2* f) {
    vClearForIds(m, iChartId);
    if (bArea) {
        m->sMapView.sLeftBottomInMM = {l, b};
        m->sMapView.sRightTopInMM = {r, t};
    }
    const SINT n = iMapCount(pDirectory);
    for (SINT i = 0; i < n; i++) {
        const MAPHEADER2& h = pDirectory->sMapHeader[i];
        if (h.iChartDeviceId != iChartId) continue;
        if (bArea && !bMapMeetsArea(h, l, b, r, t)) continue;
        ch2_SetMapHeader(m, &h);
        // The 0 for a mismatch keeps the walk going, which relies on CH2_SUCCESS being a
        // different, non-zero value. A fetch error that the walk returns ends the search in the
        // same way as a match.
        const ERRORCODE st = ulWalkIds(m, bArea ? CH2_FILTER_VIEW : 0, f,
                                       [&](ULONG id) -> ERRORCODE { return id == ulId ? CH2_SUCCESS : 0; });
        if (st) return st;
    }
    return CH2_NO_UNIQUE_ID;
}

// Crossings of the horizontal through p by the buffer's edges, toggled into *odd.
void vCrossings(const MAPDATA2& d, const POINT& p, bool* odd) {
    // The edge from the last vertex back to the first is not added, so the closing edge has to be
    // in the data.
    const SINT n = d.iCount / 2;
    for (SINT k = 0; k + 1 < n; k++) {
        const S64 x1 = d.iBuf[2 * k], y1 = d.iBuf[2 * k + 1], x2 = d.iBuf[2 * k + 2], y2 = d.iBuf[2 * k + 3];
        // One end has to be strictly below p and the other level or above, so a vertex exactly
        // level with p is not counted twice where the outline passes through that level.
        // Horizontal edges are skipped, which keeps y2 - y1 from being 0 in the division.
        if (!((y1 < p.y && y2 >= p.y) || (y2 < p.y && y1 >= p.y))) continue;
        // Mercator-scale window coordinates overflow a 32-bit product.
        const S64 product = ((S64)p.y - y1) * (x2 - x1);
        // Only crossings to the left of p count. For p (5,5) in the square from (0,0) to (10,10),
        // the side at x = 0 toggles and the one at x = 10 does not, so the result is odd: inside.
        if ((double)p.x > (double)product / (double)(y2 - y1) + (double)x1) *odd = !*odd;
    }
}

}  // namespace

// A position on an edge counts as inside. Bits add up at the corners: against 0 to 10 both ways,
// (12,-3) gives 2 + 4 = 6.
SINT ch2_CheckPointAgainstRect(SINT x, SINT y, SINT left, SINT bottom, SINT right, SINT top) {
    SINT code = 0;
    if (y > top) code |= 1;
    if (y < bottom) code |= 2;
    if (x > right) code |= 4;
    if (x < left) code |= 8;
    return code;
}

SINT ch2_CheckPointAgainstRectInMeter(SLONG x, SLONG y, SLONG left, SLONG bottom, SLONG right, SLONG top) {
    // A right edge below the left cannot be compared as it stands, so all three x values go
    // through nv_AllAround together; converting only some would compare values from different
    // ranges.
    if (right < left) {
        x = nv_AllAround(x);
        left = nv_AllAround(left);
        right = nv_AllAround(right);
    }
    return ch2_CheckPointAgainstRect(x, y, left, bottom, right, top);
}

SINT ch2_CheckBoundingBoxesInMeters(SLONG x1, SLONG y1, SLONG x2, SLONG y2, SLONG left, SLONG bottom,
                                    SLONG right, SLONG top) {
    const SINT a = ch2_CheckPointAgainstRectInMeter(x1, y1, left, bottom, right, top);
    const SINT b = ch2_CheckPointAgainstRectInMeter(x2, y2, left, bottom, right, top);
    if (a == 0 && b == 0) return 2;
    // A shared bit means that both corners lie beyond the same side, so the box is apart. Against
    // 0 to 10 both ways, (-5,2)-(-1,8) gives 8 and 8 and returns 0, while (-5,2)-(5,8) gives 8 and
    // 0 and returns 1. An inverted box is not ruled out this way and gets 1.
    if ((a & b) != 0) return x2 < x1 ? 1 : 0;
    return 1;
}

BOOL ch2_LayerMatching(const MAPCONTEXT2* pMap, UCHAR ucLayerCode, UCHAR ucWanted, SINT iAnyState) {
    if (ucWanted != 0 && ucWanted != ucLayerCode) return FALSE;
    return iAnyState != 0 || ch2_IsLayerOn(pMap, ucLayerCode);
}

BOOL ch2_FeatureMatching(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const SEARCHCRITERIA2* pCriteria) {
    const FEATUREINFO2& i = pFeature->sFeatureRecordInfo;
    if (pCriteria->ucS57Type != 0 && i.ucS57Type != pCriteria->ucS57Type) return FALSE;
    if (pCriteria->ulUNIQID != 0) {
        ULONG id;
        if (!bUniqueId(pMap, pFeature, &id) || id != pCriteria->ulUNIQID) return FALSE;
    }
    const SINT type = pFeature->usRecordTypeOfFeature;
    // 0 leaves out the valued and 3D records and 1 the plain and multi-point ones; any other value
    // lets both through.
    if (pCriteria->usVALFLAG == 0) return type != CH2_REC_VALUED_POINT && type != CH2_REC_3D_POINTS;
    if (pCriteria->usVALFLAG == 1)
        return type != CH2_REC_POINT && type != CH2_REC_MULTI_POINT_CODES && type != CH2_REC_MULTI_POINT;
    return TRUE;
}

ERRORCODE ch2_InitNearest(SEARCHCONTEXT2* pSearch, SINT iNewSearch) {
    if (iNewSearch) {
        pSearch->iSameDistNum = 0;
        pSearch->fMaxDist = 0.0;
    } else {
        pSearch->iSameDistNum += CH2_SEARCH_PAGE;
        // Reads the tenth entry before the new run overwrites it, so a further page needs a full
        // table from the run before; ulFind makes sure of that through its count check.
        pSearch->fMaxDist = pSearch->fDistanceTable[CH2_SEARCH_PAGE - 1];
    }
    pSearch->iNearestCount = 0;
    pSearch->iNearestIdx = 0;
    pSearch->iSameDistIdx = 0;
    return CH2_SUCCESS;
}

ERRORCODE ch2_AddNewNearest(SEARCHCONTEXT2* pSearch, SINT iNewSearch, double dDistance,
                            const FEATURECONTEXT2* pFeature) {
    SEARCHCONTEXT2* s = pSearch;
    // Each page starts the walk afresh, so candidates are counted off first: on the second page
    // the first ten at or below the previous last distance are passed over, on the third page the
    // first twenty. The tolerance lets a distance that is computed again still count as equal.
    if (!iNewSearch && s->iSameDistIdx < s->iSameDistNum) {
        if (dDistance < s->fMaxDist || fabs(dDistance - s->fMaxDist) < 0.0001) {
            s->iSameDistIdx++;
            return CH2_SUCCESS;
        }
    }
    SINT n = s->iNearestCount;
    if (n < 0 || n > CH2_SEARCH_PAGE) n = CH2_SEARCH_PAGE;
    // Insertion from the back; stopping at an equal distance puts the newcomer after those already
    // there, so ties keep the order of the walk.
    SINT at = n;
    while (at > 0 && s->fDistanceTable[at - 1] > dDistance) at--;
    if (at == CH2_SEARCH_PAGE) return CH2_SUCCESS;
    const SINT last = n < CH2_SEARCH_PAGE ? n : CH2_SEARCH_PAGE - 1;
    for (SINT k = last; k > at; k--) {
        s->sNearestTable[k] = s->sNearestTable[k - 1];
        s->fDistanceTable[k] = s->fDistanceTable[k - 1];
    }
    s->sNearestTable[at] = *pFeature;
    s->fDistanceTable[at] = dDistance;
    s->iNearestCount = n < CH2_SEARCH_PAGE ? n + 1 : CH2_SEARCH_PAGE;
    return CH2_SUCCESS;
}

// Ring 0 is the outline and later rings are holes: the point must have an odd number of crossings
// with the first and an even number with each later one. v is cleared once and then kept from ring
// to ring, since it carries the reader's progress through the feature.
ERRORCODE ch2_PointInsidePolygon(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                                 const POINT* pPoint, FLOAT* pfResult) {
    VECTORCONTEXT2 v;
    memset(&v, 0, sizeof v);
    MAPDATA2 data;
    bool inside = false;
    ERRORCODE st = CH2_SUCCESS;
    for (SINT ring = 0;; ring++) {
        bool odd = false;
        for (;;) {
            st = ch2_GetVector(pMap, pLayer, pFeature, &v, &data);
            if (CH2_bIsError(st)) {
                *pfResult = -1.0;
                return st;
            }
            vCrossings(data, *pPoint, &odd);
            if (st == CH2_SUCCESS) break;
        }
        if (ring == 0)
            inside = odd;
        else if (odd)
            inside = false;
        // A ring that ends the feature leaves the reader's state at 3; any other leaves nothing more.
        if (!inside || pLayer->usCurrentState != LAYERSTATE_BUFFER_RETURNED2) break;
    }
    *pfResult = inside ? 0.0 : -1.0;
    return st;
}

// One run only: unlike ch2_FindPoint it does not write the start marker, and the matches stay in
// the search context's table. Passing 0 for iNewSearch asks for the next page.
ERRORCODE ch2_SearchPoints(MAPCONTEXT2* pMap, UCHAR ucLayerCode, SEARCHCONTEXT2* pSearch, SINT iNewSearch,
                           SINT iZoomCheck, SINT iAnyState) {
    return ulRun(pMap, ucLayerCode, pSearch, iNewSearch, iZoomCheck, iAnyState, POINTS, 0);
}

// Mode 0 measures to edges as well as vertices but considers only lines whose pixel box contains
// the position; another mode measures just the vertices and skips the box test. usVALFLAG stays as
// the caller set it, whereas ch2_FindLine resets it.
ERRORCODE ch2_SearchLines(MAPCONTEXT2* pMap, UCHAR ucLayerCode, SEARCHCONTEXT2* pSearch, SINT iNewSearch,
                          SINT iZoomCheck, SINT iAnyState, SINT iMode) {
    return ulRun(pMap, ucLayerCode, pSearch, iNewSearch, iZoomCheck, iAnyState, LINES, iMode);
}

ERRORCODE ch2_SearchAreas(MAPCONTEXT2* pMap, UCHAR ucLayerCode, SEARCHCONTEXT2* pSearch, SINT iNewSearch,
                          SINT iZoomCheck, SINT iAnyState, SINT iBoxMode) {
    return ulRun(pMap, ucLayerCode, pSearch, iNewSearch, iZoomCheck, iAnyState, AREAS, iBoxMode);
}

// pFeature is written only when a match is handed out. iFirst has to be 1 for a new search; a
// later call on a context without the marker returns CH2_NO_SEARCH.
ERRORCODE ch2_FindPoint(MAPCONTEXT2* pMap, UCHAR ucLayerCode, FEATURECONTEXT2* pFeature,
                        SEARCHCONTEXT2* pSearch, SINT iFirst, SINT iZoomCheck, SINT iAnyState) {
    return ulFind(pMap, ucLayerCode, pFeature, pSearch, iFirst, iZoomCheck, iAnyState, POINTS, 0);
}

ERRORCODE ch2_FindLine(MAPCONTEXT2* pMap, UCHAR ucLayerCode, FEATURECONTEXT2* pFeature,
                       SEARCHCONTEXT2* pSearch, SINT iFirst, SINT iZoomCheck, SINT iAnyState, SINT iMode) {
    return ulFind(pMap, ucLayerCode, pFeature, pSearch, iFirst, iZoomCheck, iAnyState, LINES, iMode);
}

// With box mode 1 a search yields one area at most; in other modes the areas containing the
// position come out one per call.
ERRORCODE ch2_FindArea(MAPCONTEXT2* pMap, UCHAR ucLayerCode, FEATURECONTEXT2* pFeature,
                       SEARCHCONTEXT2* pSearch, SINT iFirst, SINT iZoomCheck, SINT iAnyState, SINT iBoxMode) {
    return ulFind(pMap, ucLayerCode, pFeature, pSearch, iFirst, iZoomCheck, iAnyState, AREAS, iBoxMode);
}

// With bArea false the four zeros go unused: the chart's maps are walked whatever their extent,
// without the view filter, until the id turns up.
ERRORCODE ch2_FindPointByID(SINT iChartId, MAPDIRECTORY2* pDirectory, ULONG ulId, MAPCONTEXT2* pMap,
                            FEATURECONTEXT2* pFeature) {
    return ulFindById(iChartId, false, 0, 0, 0, 0, pDirectory, ulId, pMap, pFeature);
}

ERRORCODE ch2_FindPointByIDInArea(SINT iChartId, SLONG slLeft, SLONG slBottom, SLONG slRight, SLONG slTop,
                                  MAPDIRECTORY2* pDirectory, ULONG ulId, MAPCONTEXT2* pMap,
                                  FEATURECONTEXT2* pFeature) {
    return ulFindById(iChartId, true, slLeft, slBottom, slRight, slTop, pDirectory, ulId, pMap, pFeature);
}

ERRORCODE ch2_FindPointByMultipeIDsInArea(SINT iChartId, SLONG slLeft, SLONG slBottom, SLONG slRight,
                                          SLONG slTop, MAPDIRECTORY2* pDirectory, const ULONG* pulIds,
                                          SINT iIds, IDSEARCHRESULT2* pResults) {
    // Results are appended: the low 16 bits of uiCount say how many slots are already taken, and
    // only the slots after them are cleared.
    const SINT atEntry = (SINT)(pResults->uiCount & 0xFFFF);
    for (SINT k = atEntry; k < CH2_SEARCH_PAGE; k++) vClearForIds(&pResults->sMap[k], iChartId);
    MAPCONTEXT2 work;
    memset(&work, 0, sizeof work);
    vClearForIds(&work, iChartId);
    work.sMapView.sLeftBottomInMM = {slLeft, slBottom};
    work.sMapView.sRightTopInMM = {slRight, slTop};
    // The target includes what was there at entry: 3 taken slots and 4 ids make 7.
    const SINT wanted = (iIds > 0 ? iIds : 0) + atEntry;
    SINT results = atEntry;
    FEATURECONTEXT2 f;
    const SINT n = iMapCount(pDirectory);
    for (SINT i = 0; i < n; i++) {
        const MAPHEADER2& h = pDirectory->sMapHeader[i];
        if (h.iChartDeviceId != iChartId || !bMapMeetsArea(h, slLeft, slBottom, slRight, slTop)) continue;
        ch2_SetMapHeader(&work, &h);
        const ERRORCODE st = ulWalkIds(&work, CH2_FILTER_VIEW, &f, [&](ULONG id) -> ERRORCODE {
            // There is no break after a match, so an id listed twice fills two slots for the same
            // feature. Features sharing an id also take a slot each, and each slot counts toward
            // wanted.
            for (SINT j = 0; j < iIds; j++) {
                if (pulIds[j] != id) continue;
                // Ten slots: a fuller list stops there rather than writing past them.
                if (results >= CH2_SEARCH_PAGE) {
                    pResults->uiCount = (UINT32)results;
                    return CH2_BUFFER_FULL;
                }
                // work and f are overwritten as the walk goes on, so a result needs its own
                // copies.
                pResults->sMap[results] = work;
                pResults->sFeature[results] = f;
                results++;
                if (results == wanted) {
                    pResults->uiCount = (UINT32)results;
                    return CH2_SUCCESS;
                }
            }
            return 0;
        });
        if (st) return st;
    }
    return atEntry != 0 ? CH2_SUCCESS : CH2_NO_UNIQUE_ID;
}
