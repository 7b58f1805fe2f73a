// The trolling-motor pick and contour tracing, and the track requests built on it.

#include "lakechart/qmk_torvane.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_render.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_textenum.h"
#include "lakechart/qmk_trackline.h"

// Borrowed pointer, set by the two enable functions and dropped by QMKTorvaneRequestTrack.
// QMKTorvaneClear nulls it when it names the request being freed, so it does not outlive that
// request.
TorvaneRequest* TorvaneCreateSelectionImage = nullptr;
TorvaneRequest* activeTorvanes[TORVANE_MAX_ACTIVE] = {};
// Entries 0 to numActiveTorvanes - 1 are in use, without gaps: QMKTorvaneClear closes the hole
// when it removes one.
int numActiveTorvanes = 0;

namespace {

// The state runPass last handled, kept across calls and across requests. A change of state clears
// the image tile buffer before the new pass starts.
int previousCommand = -1;

// A depth text as a number; false when it starts with none.
bool depthNumber(const char* text, long* value) {
    // strtol skips leading blanks and stops at the first character that is no digit, so "12 to 18"
    // yields 12. On failure *value keeps what the caller put there.
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (end == text) return false;
    *value = v;
    return true;
}

// Interpolates linearly between the cell bounds, with row 0 at ymn, so rows grow northward. A
// 256-pixel tile from 1000 to 1512 m puts column 3 at 1000 + 512 * 3 / 256 = 1006. The cast to
// double comes before the subtraction, which therefore cannot overflow an int.
DPOINT pixelWorld(const QMKImageTile* t, int px, int py) {
    return {t->xmn + ((double)t->xmx - t->xmn) * px / t->TileWidth,
            t->ymn + ((double)t->ymx - t->ymn) * py / t->TileHeight};
}

// The same interpolation in 1/64 metre, rounded to integers. This is the unit of pItems and ptFar,
// which ProcessTorvaneCrossingPoints compares with the tile's 1/64 metre bounds.
CL_POINT pixelItem(const QMKImageTile* t, int px, int py) {
    return {ININT(t->xmn64 + ((double)t->xmx64 - t->xmn64) * px / t->TileWidth),
            ININT(t->ymn64 + ((double)t->ymx64 - t->ymn64) * py / t->TileHeight)};
}

// Returns 0 for a level outside the loaded grids, so a caller that divides by the result has to
// test it first, as runPass does for the pixel skip.
double levelResolution(int level) {
    return level >= 0 && level < NumGrids && level < QMK_MAX_GRIDS ? GridDefs[level].dScale : 0;
}

// Items past the capacity are dropped silently; nItems never exceeds iItemCapacity.
void appendItem(TorvaneRequest* q, CL_POINT item) {
    if (q->nItems < q->iItemCapacity) q->pItems[q->nItems++] = item;
}

// Runs the render pipeline without an output bitmap on a side x side image centred at p, the
// level offset held at 0.
void runPipeline(TorvaneRequest* q, DPOINT p, int side, double scale) {
    // With the offset at 0 the depth texts met during the run are the chart's own. Callers add
    // DepthOffset afterwards, so it must be put back before they go on.
    const int saved = DepthOffset;
    DepthOffset = 0;
    int dbError = 0;
    double s = scale;
    TarnmarkToVlaneImage_internal(nullptr, side, side, ININT(p.x), ININT(p.y), &s, 0, 0, 0, 0, 1, 0, 0, 0,
                                  ShowHazardAreas, HazardDepth, 0, q, nullptr, nullptr, &dbError);
    DepthOffset = saved;
}

// The grid of level and its depth filters, as a follow sets them.
void setFollowGrid(int level) {
    // The filters are computed after the grid switch and truncated to whole numbers: a base of 3
    // at 0.5 metres per pixel gives 1.
    SetGridVals(level);
    SameDepthFilter = CL_iTrunc(SameDepthFilterBase * MetersPerPixel);
    DiffDepthFilter = CL_iTrunc(DiffDepthFilterBase * MetersPerPixel);
}

// Progress of one follow. counter is the number of steps since the last kept track point, length
// the sum of the distances between kept points, and limit the length at which the follow ends; a
// limit of 1 or less is ignored.
struct Follow {
    int k = 0;  // pixel skip between distance checks
    double limit = 0;
    double length = 0;
    int counter = 0;
};

// One direction (d = 0 or 1) from the start pixel: m > 0 ends it at step m (a closed contour,
// traced half-way), remembering the pixel at step m / 2 in *quarter. Returns the last step.
int traceDirection(TorvaneRequest* q, QMKImageTile* tile, int d, int m, Follow* f, CL_POINT* quarter,
                   bool* haveQuarter, CL_POINT* lastPixel, QMKImageTile** lastTile) {
    // States 1 and 5 to 8 look for a contour and record seeds; state 3 follows one and records
    // track points instead.
    const int state = q->iCommand;
    const bool picking = state == 1 || (state >= 5 && state <= 8);
    CL_POINT pt = {q->iPixelX, q->iPixelY};
    int ci = TorvaneContourIndex(tile, q);
    int j = 0;
    for (;; j++) {
        // The visited pixel is overwritten with the tile's free palette entry for this direction.
        // The trace therefore changes the cached tile, and a second trace that needs an unmarked
        // contour must start from a cleared cache.
        if (pt.x >= 0 && pt.y >= 0 && pt.x < tile->TileWidth && pt.y < tile->TileHeight)
            tile->pixels[(long)pt.y * tile->TileWidth + pt.x] = (U8)tile->freeEntry[d];
        SetSurroundingPixels(pt.x, pt.y, tile, d, ci, q, false);
        // The first eight pixels are kept with their cell and colour index, and the eighth gives
        // the point from which the direction's azimuth is later taken. That point is written only
        // when the trace gets as far as step 7.
        if (j < 8 && picking) {
            q->seedPixel[d][j] = pt;
            q->seedTileId[d][j] = tile->cell;
            q->seedColourIndex[d][j] = (U8)ci;
            q->nSeeds[d] = j + 1;
            if (j == 7) (d == 0 ? q->ptDirection1 : q->ptDirection2) = pixelWorld(tile, pt.x, pt.y);
        }
        // A rejoin only has to learn which way each direction leads, and that point was stored one
        // step earlier.
        if (j == 8 && state >= 5 && state <= 8) break;
        if (m != 0) {
            // For a contour that closed after 400 steps m is 200: the quarter pixel is taken at
            // step 100 and the trace ends at step 200, the far side. An m of 0 means no such
            // limit.
            if (j == m / 2) {
                *quarter = pixelItem(tile, pt.x, pt.y);
                *haveQuarter = true;
            }
            if (j == m) {
                if (state == 1) q->ptFar = pixelItem(tile, pt.x, pt.y);
                break;
            }
        }
        if (state == 3) {
            // The distance is not measured until k steps have passed since the last kept point.
            // The counter is reset only when a point is kept, so from then on each pixel is
            // measured until the spacing is reached. With k = 4 the fifth step is the first one
            // measured.
            if (++f->counter > f->k && q->nPoints < q->iMaxTrackPoints) {
                const DPOINT P = pixelWorld(tile, pt.x, pt.y);
                const double dd = distpd(&P, &q->pPoints[q->nPoints - 1]);
                if (dd >= q->dblTrackPointSpacing) {
                    q->pPoints[q->nPoints++] = P;
                    f->length += dd;
                    f->counter = 0;
                }
            }
            // The follow ends when the point array is full or the wanted length is reached, and
            // its last pixel becomes an item. A follow that ends because the contour stops adds no
            // end item.
            if (q->nPoints >= q->iMaxTrackPoints || (f->limit > 1 && f->length >= f->limit)) {
                appendItem(q, pixelItem(tile, pt.x, pt.y));
                break;
            }
        }
        // The position, the tile and the colour index are passed by address because the next pixel
        // may lie in another tile; the loop must go on with the updated values.
        if (!GetNextDepthPixel(&pt, &tile, q, j + 1, true, &ci)) break;
    }
    *lastPixel = pt;
    *lastTile = tile;
    // This is the index of the last step, so j + 1 pixels were visited.
    return j;
}

// Fetches through the cache, so a repeated call can return the tile with the marks of an earlier
// trace still in it. The error code is dropped; callers test for null.
QMKImageTile* startTile(TorvaneRequest* q) {
    int error = 0;
    return GetQMKImageTileFromScaleAndID(q->iLevel, q->iTileId, q, &error, 1);
}

// The pick's results from the two traced directions.
void pickResults(TorvaneRequest* q) {
    // ptStart is the contour pixel that was found and ptPrevious the position asked for, so the
    // azimuth between them tells on which side of each direction the user is.
    const DPOINT S = q->ptStart;
    const DPOINT* ends[2] = {&q->ptDirection1, &q->ptDirection2};
    long label = 0;
    const bool haveLabel = depthNumber(q->szDepthText, &label);
    const double D = 2.0 * MAX_CONTOURTEXT_SCALE;
    for (int i = 0; i < 2; i++) {
        q->iAzimuthFromStart[i] = GetAZMInDegrees(&S, ends[i]);
        const double az = getazmd(&S, ends[i]);
        const double toUser = getazmd(&S, &q->ptPrevious);
        q->iUserSide[i] = DeltaAZ(&az, &toUser) >= 0 ? -1 : 1;
        DPOINT right, left;
        // Two points are taken square to the direction, at D and -D, and the depths there are
        // compared. The result is -1 when the first is shallower, and 1 otherwise, including when
        // both are equal.
        dnewpt(&right, *ends[i], az - M_PI / 2, D);
        dnewpt(&left, *ends[i], az - M_PI / 2, -D);
        q->iDeeperSide[i] = GetDepthAtPoint(&right) < GetDepthAtPoint(&left) ? -1 : 1;
        // For a contour no deeper than HazardDepth the user's side is replaced by the deeper side.
        if (haveLabel && HazardDepth >= label) q->iUserSide[i] = q->iDeeperSide[i];
    }
    ClearImageTileBuffer();
}

// Steps 1 to 13 of one pass; the caller restores the image bounds.
int runPass(TorvaneRequest* q, double s) {
    // The look-ups below move the image frame; the bounds of a rejoin need the pipeline's.
    const int imageW = ImageWidth, imageH = ImageHeight;
    // One turn handles one state. A finished pick goes from 1 to 2 and a finished follow from 3 to
    // 4, both returning 1. States 5 to 8 pick the contour again, choose a direction, become state
    // 3 and go round once more. A return of 0 means that there was nothing to trace or that a step
    // failed.
    for (;;) {
        if (q->iCommand != previousCommand) ClearImageTileBuffer();
        previousCommand = q->iCommand;
        const int state = q->iCommand;
        if (state == 5 || state == 6) {
            q->nItems = 0;
            q->ptStart = q->ptTrackEnd;
            // State 6 runs back along the contour, which swaps left and right; turning the sign
            // keeps the offset track on the same side of the contour.
            if (state == 6) q->dblOffset = -q->dblOffset;
        }
        // Must be saved before ptStart is moved onto the contour pixel further down; pickResults
        // needs the original position.
        q->ptPrevious = q->ptStart;
        if (state == 2 || state == 4) return 0;
        if (state < 1 || state > 8) return 0;

        double r;
        Follow f;
        CL_POINT c;
        DPOINTtoCL_POINT(&c, q->ptStart);
        const MNMXCORL pipelineBounds = ZvlImageBounds;
        if (state != 3) {
            int deciding = 0;
            r = TorvaneResolution(0.5, &deciding);
            // Stays 1 until both directions have been traced, so a pass that returns early leaves
            // it set and QMKTorvaneInit can tell that the pick is incomplete.
            q->bPickPending = 1;
            q->ptFar = {0, 0};
            // iPickRadius2 is already twice the caller's radius: a radius of 10 at 0.5 metres per
            // pixel gives 1 + 0.5 * 20 = 11.
            const double radius = 1 + s * q->iPickRadius2;
            QMKTextEnum* e = nullptr;
            if (!QMKBeginEnumObjectsText(c.x, c.y, radius, r, &e)) return 0;
            bool found = false;
            char text[34];
            bool first = true;
            while (QMKEnumNextObjectText(e, text, 32)) {
                // Only the first text of an enumeration carries a depth; one without a number is
                // no label.
                long value = 0;
                if (first && e->depthKind == 1 && depthNumber(text, &value)) {
                    found = true;
                    // Cut at 31 characters.
                    const size_t n = strnlen(text, sizeof q->szDepthText - 1);
                    memcpy(q->szDepthText, text, n);
                    q->szDepthText[n] = '\0';
                    // Level, cell and pixel of the hit are where the traces begin. A rejoin hands
                    // the same values on to its follow, which does not look for the contour again.
                    q->iLevel = e->level;
                    q->iTileId = e->tileCell;
                    q->iPixelX = e->pixelColumn;
                    q->iPixelY = e->pixelRow;
                    q->contourColour = e->depthColour;
                }
                first = false;
            }
            QMKEndEnumObjectsText(e);
            ClearImageTileBuffer();
            if (!found) return 0;
        } else {
            r = levelResolution(q->iLevel);
            setFollowGrid(q->iLevel);
            // The start is stored as point 0 because traceDirection measures against
            // pPoints[nPoints - 1]. pPoints must already be allocated with room for at least one
            // point.
            q->nPoints = 1;
            q->pPoints[0] = q->ptStart;
            const int h = CL_iTrunc(10000 * r + 0.5);
            // The skip is a third of the spacing in pixels: 12 m at 1 m per pixel gives 4. Even on
            // diagonal steps, about 1.4 pixels long, that stays well short of the spacing. A
            // resolution of 0 gives no skip.
            f.k = r > 0 ? CL_iTrunc(q->dblTrackPointSpacing / r) / 3 : 0;
            f.limit = q->iMaxTrackPoints * q->dblTrackPointSpacing;
            q->iDirection2Item = 0;
            QMKTextEnum* e = nullptr;
            if (QMKBeginEnumObjectsText(c.x, c.y, h, r, &e)) {
                char none[1];
                QMKEnumNextObjectText(e, none, 0);
                QMKEndEnumObjectsText(e);
            }
        }
        // The text enumeration may have moved the bounds, so they are put back before being
        // widened for the trace.
        ZvlImageBounds = pipelineBounds;
        if (state == 3) {
            InflateMnMxL(&ZvlImageBounds, 200000);
        } else if (state >= 5) {
            // A rejoin frames the pipeline's image size around the start at the picked resolution:
            // 400 pixels at 0.5 m reach 100 m to each side. The extra metre covers the truncation.
            const double hx = imageW / 2.0 * r, hy = imageH / 2.0 * r;
            ZvlImageBounds = {CL_iTrunc(q->ptStart.x - hx) - 1, CL_iTrunc(q->ptStart.y - hy) - 1,
                              CL_iTrunc(q->ptStart.x + hx) + 1, CL_iTrunc(q->ptStart.y + hy) + 1};
        }
        // One cell is added on each side, so that cells just beyond the frame are included too.
        // The sums run in 64 bits because the bounds may already have been widened a long way.
        if (q->iLevel >= 0 && q->iLevel < NumGrids) {
            const GRIDDEF& g = GridDefs[q->iLevel];
            ZvlImageBounds.xmn = CL_iNarrow((long long)ZvlImageBounds.xmn - g.GridWidth);
            ZvlImageBounds.xmx = CL_iNarrow((long long)ZvlImageBounds.xmx + g.GridWidth);
            ZvlImageBounds.ymn = CL_iNarrow((long long)ZvlImageBounds.ymn - g.GridHeight);
            ZvlImageBounds.ymx = CL_iNarrow((long long)ZvlImageBounds.ymx + g.GridHeight);
        }

        // The order matters: the cache is emptied and the first slot pinned before the start tile
        // is fetched, so that tile takes the pinned slot and survives however many tiles the trace
        // loads.
        ClearTorvaneTileBuffer();
        QMKKeepFirstTileSlot = 1;
        QMKImageTile* tile = startTile(q);
        // The pixel indexes the tile's pixel array from here on, so a position outside the tile
        // ends the pass.
        if (!tile || q->iPixelX < 0 || q->iPixelY < 0 || q->iPixelX >= tile->TileWidth ||
            q->iPixelY >= tile->TileHeight)
            return 0;
        q->ptStart = pixelWorld(tile, q->iPixelX, q->iPixelY);
        const CL_POINT startItem = pixelItem(tile, q->iPixelX, q->iPixelY);

        // Direction 1, or the whole follow.
        CL_POINT quarter = {0, 0}, last;
        bool haveQuarter = false;
        QMKImageTile* lastTile = nullptr;
        appendItem(q, startItem);
        int j = traceDirection(q, tile, 0, 0, &f, &quarter, &haveQuarter, &last, &lastTile);
        if (state == 3) {
            // Two points before the end are needed for a direction to continue from. The track
            // counts as continuous when its end comes back within two spacings of the start, such
            // as under 20 m for a spacing of 10 m.
            if (q->nPoints > 2) {
                q->ptTrackEnd = q->pPoints[q->nPoints - 1];
                q->ptTrackBeforeEnd = q->pPoints[q->nPoints - 2];
                q->bContinuous = distpd(&q->ptStart, &q->ptTrackEnd) < 2 * q->dblTrackPointSpacing ? 1 : 0;
            }
            q->iCommand++;
            return 1;
        }
        bool closed = false;
        if (j >= 2) {
            // The start is expressed in pixels of the tile where the trace ended, which works even
            // if it lies in another cell. The contour is closed when column and row differences
            // together are at most 9: an end at (100, 40) and a start at (104, 37) differ by 7.
            const double sx = (q->ptStart.x - lastTile->xmn) * lastTile->TileWidth /
                              ((double)lastTile->xmx - lastTile->xmn);
            const double sy = (q->ptStart.y - lastTile->ymn) * lastTile->TileHeight /
                              ((double)lastTile->ymx - lastTile->ymn);
            closed = fabs(last.x - sx) + fabs(last.y - sy) <= 9;
        }
        int m = 0;
        if (closed) {
            // Trace again from fresh tiles, ending half-way round.
            m = j / 2;
            q->nItems = 0;
            ClearTorvaneTileBuffer();
            // The cache has just been cleared, so the start tile is fetched anew, without the
            // marks of the first trace.
            tile = startTile(q);
            if (!tile) return 0;
            appendItem(q, startItem);
            traceDirection(q, tile, 0, m, &f, &quarter, &haveQuarter, &last, &lastTile);
        }
        // Direction 2 from the start pixel, the start tile held in the cache's first slot.
        if (haveQuarter) appendItem(q, quarter);
        // Splits the items into two halves. A closed contour gives start, quarter, start, second
        // quarter, start, with the split at 2; an open one gives start, start, with the split at
        // 1. ProcessTorvaneCrossingPoints chooses the colour by this index.
        q->iDirection2Item = q->nItems;
        appendItem(q, startItem);
        tile = startTile(q);
        if (!tile) return 0;
        CL_POINT quarter2 = {0, 0};
        bool haveQuarter2 = false;
        traceDirection(q, tile, 1, m, &f, &quarter2, &haveQuarter2, &last, &lastTile);
        if (m != 0) {
            if (haveQuarter2) appendItem(q, quarter2);
            appendItem(q, q->pItems[0]);
        }
        q->bPickPending = 0;
        if (state >= 5) {
            // The items of the short pick are dropped because the follow appends its own.
            q->nItems = 0;
            const double d1 = distpd(&q->ptDirection1, &q->ptTrackBeforeEnd);
            const double d2 = distpd(&q->ptDirection2, &q->ptTrackBeforeEnd);
            q->iDirection = 1;
            // ptTrackBeforeEnd is the reference point. States 6 and 7 take the direction that ends
            // nearer to it, states 5 and 8 the one farther away. With d1 = 3 and d2 = 9, state 6
            // takes direction 1 and state 5 direction 2.
            if (((state == 6 || state == 7) && d1 > d2) || ((state == 5 || state == 8) && d1 < d2))
                q->iDirection = 2;
            q->iCommand = 3;
            s = r;
            continue;
        }
        pickResults(q);
        q->iCommand++;
        return 1;
    }
}

}  // namespace

// Returns the level resolution nearest to t, and relies on the levels running from coarse to fine.
// For 4, 1.2 and 0.5 with t = 1, level 2 decides, but 1.2 is nearer and is returned; a tie goes to
// the finer one. If level 0 is already fine enough, t itself comes back. If no level is, the
// finest valid one is used and decidingLevel stays -1.
double TorvaneResolution(double t, int* decidingLevel) {
    int p = 0;
    *decidingLevel = -1;
    const int n = NumGrids < QMK_MAX_GRIDS ? NumGrids : QMK_MAX_GRIDS;
    for (int i = 0; i < n; i++) {
        if (GridDefsValid[i] != 1) continue;
        const double res = GridDefs[i].dScale;
        if (res > t) {
            p = i;
            continue;
        }
        *decidingLevel = i;
        if (i == 0) return t;
        const double pres = GridDefs[p].dScale;
        return t - res > pres - t ? pres : res;
    }
    return n > 0 ? GridDefs[p].dScale : t;
}

int ProcessTorvaneCommand(TorvaneRequest* q, double metresPerPixel) {
    if (!q) return 0;
    const MNMXCORL saved = ZvlImageBounds;
    // runPass returns from many places with the bounds widened and the first cache slot pinned;
    // both are undone here so that no exit can leave them changed.
    const int done = runPass(q, metresPerPixel);
    QMKKeepFirstTileSlot = 0;
    ZvlImageBounds = saved;
    return done;
}

// Reads the depth from the first text found at the point: a contour's own number, or the middle of
// a range, so "12 to 18" gives 15. The result is 0 when nothing is found, which cannot be told
// from a real depth of 0. The image bounds are left as they were.
double GetDepthAtPoint(const DPOINT* point) {
    int deciding = 0;
    const double r = TorvaneResolution(1, &deciding);
    const int d = deciding == 0 ? 1 : CL_iTrunc(r + 0.5);
    CL_POINT c;
    DPOINTtoCL_POINT(&c, *point);
    const MNMXCORL saved = ZvlImageBounds;
    double depth = 0;
    QMKTextEnum* e = nullptr;
    if (QMKBeginEnumObjectsText(c.x, c.y, d, r, &e)) {
        char text[34];
        bool first = true;
        while (QMKEnumNextObjectText(e, text, 33)) {
            const int kind = first ? e->depthKind : 0;
            first = false;
            long a = 0;
            if (kind == 1 && depthNumber(text, &a)) depth = (double)a;
            // Later texts count as kind 0 and are passed over, so they cannot change the depth
            // taken from the first.
            if (kind != 2) continue;
            const char* to = strstr(text, " to ");
            long b = 0;
            if (to && depthNumber(text, &a) && depthNumber(to + 4, &b))
                depth = (a + b) / 2.0;
            else if (depthNumber(text, &a))
                depth = (double)a;
            break;
        }
        QMKEndEnumObjectsText(e);
    }
    ZvlImageBounds = saved;
    return depth;
}

// Builds a request and runs a pick around the position; null means no usable contour. The caller
// owns the result and frees it with QMKTorvaneClear. *depth is the label without the offset and
// text has it added: label 24 with offset 3 gives 24 and "27 feet". The output pointers may be
// null.
TorvaneRequest* QMKTorvaneInit(double easting, double northing, double pickRadius, int maxTrackPoints, int,
                               double trackPointSpacing, char* text, int* depth, int azimuths[2],
                               int deeperSides[2], int userSides[2]) {
    // A request that could hold no track point would write past its point array.
    if (maxTrackPoints < 1 || !isfinite(easting) || !isfinite(northing) || !isfinite(pickRadius) ||
        !isfinite(trackPointSpacing))
        return nullptr;
    int deciding = 0;
    const double r = TorvaneResolution(0.5, &deciding);
    TorvaneRequest* q = static_cast<TorvaneRequest*>(cl_malloc(sizeof(TorvaneRequest)));
    if (!q) return nullptr;
    // The zeroed pointers let QMKTorvaneClear run on a request whose arrays were never allocated.
    memset(q, 0, sizeof *q);
    q->pItems = static_cast<CL_POINT*>(cl_malloc(sizeof(CL_POINT) * TORVANE_ITEM_CAPACITY));
    if (!q->pItems) {
        cl_free(q);
        return nullptr;
    }
    q->iCommand = 1;
    q->ptStart = {easting, northing};
    q->iItemCapacity = TORVANE_ITEM_CAPACITY;
    const double twice = 2 * pickRadius;
    // Converting a double beyond the int range is undefined, so such a radius becomes 0, which
    // leaves runPass with its minimum of 1.
    q->iPickRadius2 = twice > -2147483648.0 && twice < 2147483647.0 ? (int)twice : 0;
    q->dblTrackPointSpacing = trackPointSpacing;
    q->iMaxTrackPoints = maxTrackPoints;
    runPipeline(q, q->ptStart, TORVANE_PICK_IMAGE, r);
    q->szDepthText[31] = '\0';
    long label = 0;
    const bool haveLabel = depthNumber(q->szDepthText, &label);
    // A pick that never finished still has iCommand 1, and one that stopped between the traces
    // still has bPickPending set. A label that the offset would bring below zero is refused as
    // well.
    if (q->bPickPending > 0 || q->iCommand == 1 || !haveLabel || label + DepthOffset < 0) {
        QMKTorvaneClear(q);
        return nullptr;
    }
    if (depth) *depth = (int)label;
    if (text) sprintf(text, "%d feet", (int)(label + DepthOffset));
    for (int i = 0; i < 2; i++) {
        if (azimuths) azimuths[i] = q->iAzimuthFromStart[i];
        if (deeperSides) deeperSides[i] = q->iDeeperSide[i];
        if (userSides) userSides[i] = q->iUserSide[i];
    }
    return q;
}

// --- Tracks and selection ---------------------------------------------------------------------

void QMKTorvaneClear(TorvaneRequest* q) {
    if (!q) return;
    for (void* p : {(void*)q->pItems, (void*)q->pPoints, (void*)q->pTrackLatLon, (void*)q->pTrackDepths,
                    (void*)q->pTrackDepthsOut, (void*)q->pOffsetPoints})
        if (p) cl_free(p);
    if (TorvaneCreateSelectionImage == q) TorvaneCreateSelectionImage = nullptr;
    // Only the list entry is removed here; the entries behind it move up by one so that the list
    // stays dense.
    for (int i = 0; i < numActiveTorvanes && i < TORVANE_MAX_ACTIVE; i++) {
        if (activeTorvanes[i] != q) continue;
        for (int k = i; k + 1 < numActiveTorvanes && k + 1 < TORVANE_MAX_ACTIVE; k++)
            activeTorvanes[k] = activeTorvanes[k + 1];
        numActiveTorvanes--;
        break;
    }
    cl_free(q);
}

// Copies the plain fields but none of the arrays. pItems is allocated yet not filled while nItems
// and nPoints keep the source's values, so the caller must either reset the counts or copy the
// data before using them.
TorvaneRequest* CloneTorvane(const TorvaneRequest* q) {
    if (!q) return nullptr;
    TorvaneRequest* c = static_cast<TorvaneRequest*>(cl_malloc(sizeof(TorvaneRequest)));
    if (!c) return nullptr;
    *c = *q;
    const int cap = q->iItemCapacity > 0 ? q->iItemCapacity : TORVANE_ITEM_CAPACITY;
    c->iItemCapacity = cap;
    c->pItems = static_cast<CL_POINT*>(cl_malloc(sizeof(CL_POINT) * (size_t)cap));
    if (!c->pItems) {
        cl_free(c);
        return nullptr;
    }
    c->nTrackPoints = 0;
    c->pTrackLatLon = c->pTrackDepths = c->pTrackDepthsOut = nullptr;
    c->nOffsetPoints = 0;
    // The copy owns no array of the source.
    c->pOffsetPoints = nullptr;
    c->pPoints = nullptr;
    return c;
}

namespace {

// The track of a finished follow: offset, resampled, with depths and in degrees.
void finishTrack(TorvaneRequest* t, int wantDepths) {
    // The offset, knot window and smoothing must be set before this call. The resampler gets the
    // address of the point array, so the pointer has to be read again afterwards.
    OffsetTrackPoints(t);
    t->nTrackPoints = t->nOffsetPoints > 0 && t->pOffsetPoints
                          ? ReSampleToOriginalSpacing(t->nOffsetPoints, &t->pOffsetPoints, t->iMaxTrackPoints)
                          : 0;
    const int n = t->nTrackPoints;
    if (n > 0) {
        t->pTrackLatLon = static_cast<int*>(cl_malloc(sizeof(int) * 2 * (size_t)n));
        if (wantDepths) {
            t->pTrackDepths = static_cast<int*>(cl_malloc(sizeof(int) * (size_t)n));
            t->pTrackDepthsOut = static_cast<int*>(cl_malloc(sizeof(int) * (size_t)n));
        }
        if (!t->pTrackLatLon || (wantDepths && (!t->pTrackDepths || !t->pTrackDepthsOut))) {
            // All or nothing: if one array is missing, all are released and the count is 0, so the
            // getters never report points without data.
            for (int** p : {&t->pTrackLatLon, &t->pTrackDepths, &t->pTrackDepthsOut}) {
                if (*p) cl_free(*p);
                *p = nullptr;
            }
            t->nTrackPoints = 0;
        } else {
            if (wantDepths) {
                // Depths are stored in tenths and without the offset, 12.5 as 125;
                // GetFTCTrackDepths adds the offset in force when it is called.
                const int saved = DepthOffset;
                DepthOffset = 0;
                for (int i = 0; i < n; i++)
                    t->pTrackDepths[i] = (int)(GetDepthAtPoint(&t->pOffsetPoints[i]) * 10);
                DepthOffset = saved;
            }
            for (int i = 0; i < n; i++) {
                // The conversion overwrites its argument, so it works on a copy. Each point takes
                // two ints in millionths of a degree, cut off rather than rounded.
                DPOINT p = t->pOffsetPoints[i];
                ConvertUTMtoLatLon(&p, UTMZone, (int)s_lUTMZoneHemisphere);
                t->pTrackLatLon[2 * i] = (int)(p.x * 1000000);
                t->pTrackLatLon[2 * i + 1] = (int)(p.y * 1000000);
            }
        }
    }
    if (t->pOffsetPoints) cl_free(t->pOffsetPoints);
    t->pOffsetPoints = nullptr;
}

// On failure the caller still owns the request and must clear it.
bool freshPoints(TorvaneRequest* t) {
    t->pPoints = static_cast<DPOINT*>(cl_malloc(sizeof(DPOINT) * (size_t)t->iMaxTrackPoints));
    t->nPoints = 0;
    return t->pPoints != nullptr;
}

}  // namespace

// Returns a new request and leaves Q as it was; both need clearing. Modes 1 and 2 follow one
// direction of the pick, 3 and 4 go on from the track's end, onward or back, 5 reuses the points
// with new offset settings, and 6 and 7 rejoin at the track point nearest to the position. The
// result can hold zero track points, so the count must be checked.
TorvaneRequest* QMKTorvaneRequestTrack(TorvaneRequest* Q, int mode, double longitude, double latitude, double,
                                       double, double offset, int knotWindow, int smoothing, int wantDepths) {
    if (!Q) return nullptr;
    TorvaneCreateSelectionImage = nullptr;
    // Modes 0 and below name no traced direction.
    if (mode < 1 || mode > 7 || Q->iMaxTrackPoints < 1) return nullptr;
    TorvaneRequest* t = nullptr;
    const double r = levelResolution(Q->iLevel);
    if (mode <= 4) {
        t = CloneTorvane(Q);
        if (!t) return nullptr;
        t->nItems = 0;
        if (!freshPoints(t)) {
            QMKTorvaneClear(t);
            return nullptr;
        }
        if (mode <= 2) {
            t->iCommand = 3;
            t->iDirection = mode;
            setFollowGrid(t->iLevel);
            runPipeline(t, t->ptStart, TORVANE_TRACK_IMAGE, r);
        } else {
            // Mode 3 becomes state 5 and mode 4 state 6.
            t->iCommand = mode + 2;
            runPipeline(t, t->ptTrackEnd, TORVANE_TRACK_IMAGE, r);
        }
    } else if (mode == 5) {
        if (!Q->pPoints || Q->nPoints < 1) return nullptr;
        t = CloneTorvane(Q);
        if (!t) return nullptr;
        memcpy(t->pItems, Q->pItems,
               sizeof(CL_POINT) * (size_t)(Q->nItems < t->iItemCapacity ? Q->nItems : t->iItemCapacity));
        t->pPoints = static_cast<DPOINT*>(cl_malloc(sizeof(DPOINT) * (size_t)Q->iMaxTrackPoints));
        if (!t->pPoints) {
            QMKTorvaneClear(t);
            return nullptr;
        }
        memcpy(t->pPoints, Q->pPoints, sizeof(DPOINT) * (size_t)Q->nPoints);
    } else {
        if (!Q->pPoints || Q->nPoints < 1) return nullptr;
        // A position that cannot be converted leaves nothing to rejoin.
        DPOINT at;
        int zone = 0;
        // The position is converted in the chart's own zone, since distances to the stored points
        // mean nothing across zones.
        if (Convert_Geodetic_To_UTM(latitude, longitude, UTMZone, &zone, nullptr, &at.x, &at.y,
                                    (int)s_lUTMZoneHemisphere) != 0)
            return nullptr;
        int K = 0;
        double best = distpd(&at, &Q->pPoints[0]);
        for (int i = 1; i < Q->nPoints; i++) {
            const double d = distpd(&at, &Q->pPoints[i]);
            if (d < best) {
                best = d;
                K = i;
            }
        }
        // The track's heading at the nearest point: towards the next point, or from the one before
        // when the nearest is the last. A track of one point has no heading and uses 0.
        double az = 0;
        if (Q->nPoints > 1)
            az = K + 1 < Q->nPoints ? getazmd(&Q->pPoints[K], &Q->pPoints[K + 1])
                                    : getazmd(&Q->pPoints[K - 1], &Q->pPoints[K]);
        t = CloneTorvane(Q);
        if (!t) return nullptr;
        t->iCommand = mode + 1;
        t->nItems = 0;
        if (!freshPoints(t)) {
            QMKTorvaneClear(t);
            return nullptr;
        }
        t->ptStart = Q->pPoints[K];
        // The reference point is placed four pixels ahead along the heading, so state 7 goes on in
        // the track's direction and state 8 against it.
        dnewpt(&t->ptTrackBeforeEnd, t->ptStart, az, 4 * r);
        runPipeline(t, t->ptStart, TORVANE_TRACK_IMAGE, r);
    }
    // Modes 3 and 4 keep the settings copied from the source; writing the offset here would undo
    // the sign that state 6 has just turned.
    if (mode != 3 && mode != 4) {
        t->dblOffset = offset;
        t->iKnotWindow = knotWindow;
        t->iSmoothing = smoothing;
    }
    finishTrack(t, wantDepths);
    return t;
}

// colours holds two four-byte palette entries, the first half's and then the second's; null keeps
// the present ones. The active list is emptied without freeing its requests, which remain with
// their owners.
int QMKTorvaneEnableSelectionImage(TorvaneRequest* q, const U8 colours[8], int width, int dashed) {
    if (!q) return 0;
    if (colours) {
        memcpy(&q->selectionColour, colours, 4);
        memcpy(&q->secondColour, colours + 4, 4);
    }
    q->iSelectionWidth = width;
    q->bSelectionDashed = dashed;
    q->iCommand = 2;
    TorvaneCreateSelectionImage = q;
    numActiveTorvanes = 0;
    return 1;
}

// A null request turns the highlight off. The lowest byte of colour goes into the first palette
// field: 0x00FF8040 is stored as 0x40, 0x80, 0xFF, 0x00.
TorvaneRequest* QMKTorvaneEnableSelectedContourHighlight(TorvaneRequest* q, int colour, int width) {
    TorvaneCreateSelectionImage = q;
    if (q) {
        const U32 c = (U32)colour;
        q->selectionColour = {(U8)(c & 0xFF), (U8)((c >> 8) & 0xFF), (U8)((c >> 16) & 0xFF), (U8)(c >> 24)};
        q->iCommand = 4;
        q->bHighlight = 1;
        q->iSelectionWidth = width;
    }
    return q;
}

// Draws the request into one decoded tile by recolouring its two free palette entries and walking
// the contour from each item inside it. The tile is changed in place, so it has to be a tile meant
// for this request.
void ProcessTorvaneCrossingPoints(TorvaneRequest* q, QMKImageTile* T) {
    if (!q || !T || (q->iCommand == 4 && !q->bHighlight)) return;
    const int first = T->freeEntry[0], second = T->freeEntry[1];
    if (first >= 0 && first < 256) T->palette[first] = q->selectionColour;
    if (second >= 0 && second < 256) T->palette[second] = q->secondColour;
    const int c = TorvaneContourIndex(T, q);
    if (c == 255) return;
    FixTopAndRightEdge(T, q, c, first);
    const int width = q->iCommand == 3 ? 0 : q->iSelectionWidth;
    const long size = (long)T->TileWidth * T->TileHeight;
    // The drawing goes into a copy so that wide points never hide the contour from the walks.
    U8* copy = static_cast<U8*>(cl_malloc((size_t)size));
    // Without memory for the copy the tile keeps its contour undrawn.
    if (!copy) return;
    memcpy(copy, T->pixels, (size_t)size);
    // Half-open, so that an item on a seam belongs to one tile only.
    const auto inside = [T](const CL_POINT& item) {
        return item.x >= T->xmn64 && item.x < T->xmx64 && item.y >= T->ymn64 && item.y < T->ymx64;
    };
    const auto toPixel = [T](const CL_POINT& item) {
        CL_POINT p;
        WorldPoint64ToTilePoint(&p, item.x, item.y, T);
        return p;
    };
    const int n = q->nItems < q->iItemCapacity ? q->nItems : q->iItemCapacity;
    CL_POINT stop = {-1, -1};
    if (n > 0) {
        // The first and last items in this tile get a wide dot; when they are the same item the
        // dot is simply drawn twice.
        int firstIn = -1, lastIn = -1;
        for (int k = 0; k < n; k++) {
            if (!inside(q->pItems[k])) continue;
            if (firstIn < 0) firstIn = k;
            lastIn = k;
        }
        for (int k : {firstIn, lastIn}) {
            if (k < 0) continue;
            const CL_POINT p = toPixel(q->pItems[k]);
            SetWidePoint(copy, p.x, p.y, first, 5, T->TileWidth);
        }
        if (q->iCommand == 2) {
            // (0, 0) stands for no far point, the value runPass sets before each pick.
            if ((q->ptFar.x != 0 || q->ptFar.y != 0) && inside(q->ptFar)) {
                const CL_POINT p = toPixel(q->ptFar);
                SetWidePoint(copy, p.x, p.y, first, 3, T->TileWidth);
            }
            if (q->iDirection2Item >= 1 && q->iDirection2Item < n)
                stop = toPixel(q->pItems[q->iDirection2Item]);
        }
    }
    const int rounds = q->iCommand == 2 ? 2 : 1;
    for (int round = 0; round < rounds; round++) {
        for (int k = 0; k + 1 < n; k++) {
            if (!inside(q->pItems[k])) continue;
            CL_POINT p = toPixel(q->pItems[k]);
            // The writes below index the pixel arrays directly, so an item that converts to a
            // pixel outside the tile is skipped.
            if (p.x < 0 || p.y < 0 || p.x >= T->TileWidth || p.y >= T->TileHeight) continue;
            const bool secondPart = q->iCommand == 2 && k >= q->iDirection2Item;
            const int value = secondPart ? second : first;
            QMKImageTile* walk = T;
            int ci = c;
            long count = 0;
            for (;;) {
                T->pixels[(long)p.y * T->TileWidth + p.x] = (U8)value;
                // The walk marks each pixel in the tile itself, but a dashed second half reaches
                // the copy only while bit 3 of count is set: steps 0 to 7 are a gap, 8 to 15 are
                // drawn, 16 to 23 are a gap.
                if (!(secondPart && q->bSelectionDashed) || (count & 8)) {
                    copy[(long)p.y * T->TileWidth + p.x] = (U8)value;
                    if (width > 0) SetWidePoint(copy, p.x, p.y, value, width, T->TileWidth);
                }
                count++;
                if (!GetNextDepthPixel(&p, &walk, nullptr, 0, false, &ci)) break;
                if (p.x == stop.x && p.y == stop.y) break;
            }
        }
    }
    // Replaces the walk's marks with the drawing, so pixels in dash gaps show the contour's own
    // colour again.
    memcpy(T->pixels, copy, (size_t)size);
    cl_free(copy);
}

// The array belongs to the request and is valid until it is cleared. count is in points, and each
// takes two ints: 3 points mean 6 values.
const int* GetFTCTrack(const TorvaneRequest* q, int* count) {
    if (!q) {
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = q->nTrackPoints;
    return q->pTrackLatLon;
}

// Gives null unless the track was requested with depths. The result is rebuilt in the same array
// on each call, so a later call overwrites an earlier one.
const int* GetFTCTrackDepths(TorvaneRequest* q, int* count) {
    if (!q || !q->pTrackDepths || !q->pTrackDepthsOut) {
        if (count) *count = 0;
        return nullptr;
    }
    if (count) *count = q->nTrackPoints;
    for (int i = 0; i < q->nTrackPoints; i++) {
        // In tenths and summed in 64 bits: offset 3 and stored 125 give 155. Results below 0
        // become 0 and those above the int range its maximum.
        const long long v = (long long)DepthOffset * 10 + q->pTrackDepths[i];
        q->pTrackDepthsOut[i] = v < 0 ? 0 : v > 2147483647 ? 2147483647 : (int)v;
    }
    return q->pTrackDepthsOut;
}

int IsFTCTrackContinuous(const TorvaneRequest* q) {
    return q ? q->bContinuous : 0;
}
