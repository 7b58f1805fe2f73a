/*
 * Renders a chart image by stretching the card's tiles into the instance's bitmap.
 * TarnmarkToVlaneImage stores the lake level offset and hands over to
 * TarnmarkToVlaneImage_internal, which settles scale, contour options and grid level;
 * TarnmarkToVlaneImage2 then draws one level, sub-file by sub-file. When the tiles leave part of
 * the image uncovered, lower levels are drawn too. Many settings travel through globals, so they
 * are set before the first tile is fetched.
 */
#include "lakechart/qmk_render.h"

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"
#include "lakechart/qmk_torvane.h"
#include "lakechart/zvl_stretch.h"

int DisplayContourText = 0;
int PixelsPerScreen = 0;
int currentCellID = -1;
long NumRenderAborts = 0;

namespace {

constexpr int kFirstFillInLevel = 6;

// Whether the last pass had a request; kept between renders to notice a switch.
bool hadRequest = false;

int clampInt(long long v) {
    return v > 2147483647 ? 2147483647 : v < -2147483647 - 1 ? -2147483647 - 1 : (int)v;
}

// The part of [at, at + size) inside [0, limit).
long long visible(long long at, long long size, long long limit) {
    // With a limit of 640 and a size of 100, a tile at -30 shows 70 pixels, one at 600 shows 40
    // and one at 640 shows none.
    if (at < 0) return at + size > 0 ? at + size : 0;
    if (at + size <= limit) return size;
    return limit - at > 0 ? limit - at : 0;
}

void resetStatistics() {
    for (int& r : readloc) r = 0;
    for (long& t : readtim) t = 0;
    numopen = maxopentime = numseek = maxseektime = numreads = totread = totreadtime = actualRead = 0;
    NotNeededReads = nRepeats = nReads = 0;
    totdecomptime = 0;
}

void setImageBounds(int w, int h, int E, int N, double scale) {
    // Half the image in metres, to which one metre of margin is added: 640 pixels at scale 2 reach
    // 641 metres to either side of E.
    const int hx = CL_iTrunc(w * 0.5 * scale), hy = CL_iTrunc(h * 0.5 * scale);
    ZvlImageBounds = {clampInt((long long)E - 1 - hx), clampInt((long long)N - 1 - hy),
                      clampInt((long long)E + hx + 1), clampInt((long long)N + hy + 1)};
}

}  // namespace

ClPaletteBitmap* TarnmarkToVlaneImage(ClChartInstance* instance, int w, int h, int E, int N, double* scale,
                                      int lakeLevelOffset, int highlightXQ, int seamless, int rotation,
                                      int depthColors, int contourLines, int highlightDepth, int highlightRange,
                                      int safety, int safetyDepth, int snap, ClAbortCallback abortCallback,
                                      void* cookie, int* dbError) {
    DepthOffset = lakeLevelOffset;
    return TarnmarkToVlaneImage_internal(instance, w, h, E, N, scale, lakeLevelOffset, highlightXQ, seamless,
                                         rotation, depthColors, contourLines, highlightDepth, highlightRange,
                                         safety, safetyDepth, snap, TorvaneCreateSelectionImage, abortCallback,
                                         cookie, dbError);
}

// DepthOffset is left as it stands here, which matters to a direct caller; lakeLevelOffset is only
// compared with -1 for the debug switch.
ClPaletteBitmap* TarnmarkToVlaneImage_internal(ClChartInstance* instance, int w, int h, int E, int N,
                                               double* scale, int lakeLevelOffset, int, int, int rotation,
                                               int depthColors, int contourLines, int highlightDepth,
                                               int highlightRange, int safety, int safetyDepth, int snap,
                                               TorvaneRequest* request, ClAbortCallback abortCallback,
                                               void* cookie, int* dbError) {
    DepthFactor = depthColors > 1 ? depthColors : 1;
    *dbError = 0;
    resetStatistics();
    ShowHazardAreas = safety;
    HazardDepth = safetyDepth;
    if (lakeLevelOffset == -1 && AllowDbug) Dbug = 1;

    const bool contoursWanted = contourLines != 0;
    // Up to twice MAX_CONTOURLINE_SCALE the contour setting is replaced by 5, and beyond that
    // contours are off. This uses the scale the caller passed, before snapping.
    if (contourLines != 0 && *scale > MAX_CONTOURLINE_SCALE)
        contourLines = *scale * 0.5 > MAX_CONTOURLINE_SCALE ? 0 : 5;
    DisplayContourText = contoursWanted && contourLines != 0 && *scale <= MAX_CONTOURTEXT_SCALE;

    // Snapping writes back to the caller's scale and comes first, because the level,
    // MetersPerPixel and the image bounds derive from it.
    if (snap && NumGrids > 0) *scale = AdjustToClosestScale(*scale);

    int level = QMKLevelForScale(*scale);
    MetersPerPixel = *scale;
    SetGridVals(level);
    PixelsPerScreen = clampInt((long long)w * h);

    long long covered = 0;
    bool ok = TarnmarkToVlaneImage2(instance, w, h, E, N, scale, level, rotation, depthColors, contourLines,
                                    highlightDepth, highlightRange, &covered, request, abortCallback, cookie,
                                    dbError);
    // Fills gaps from lower levels: a start at level 8 can go on to 7 and 6, while a start at 6 or
    // below draws a single pass. covered begins at 0 for each pass and counts overlapping tiles
    // twice.
    while (ok && covered < (long long)w * h && level - 1 >= kFirstFillInLevel) {
        level--;
        covered = 0;
        ok = TarnmarkToVlaneImage2(instance, w, h, E, N, scale, level, rotation, depthColors, contourLines,
                                   highlightDepth, highlightRange, &covered, request, abortCallback, cookie,
                                   dbError);
    }
    // Only the abort callback makes a pass fail. Database errors travel through *dbError alone, so
    // the caller has to check it even when a bitmap comes back.
    if (!ok) {
        NumRenderAborts++;
        return nullptr;
    }
    // A trolling-motor pass renders into no bitmap.
    return instance ? &instance->bmChart : nullptr;
}

bool TarnmarkToVlaneImage2(ClChartInstance* instance, int w, int h, int E, int N, double* scale, int level,
                           int rotation, int depthColors, int contourLines, int highlightDepth,
                           int highlightRange, long long* covered, TorvaneRequest* request,
                           ClAbortCallback abortCallback, void* cookie, int* dbError) {
    setImageBounds(w, h, E, N, *scale);
    // Tiles buffered with a request are not reused without one, nor the other way round.
    if ((request != nullptr) != hadRequest) ClearImageTileBuffer();
    hadRequest = request != nullptr;
    if (request && ProcessTorvaneCommand(request, *scale)) setImageBounds(w, h, E, N, *scale);

    for (int id = 'A'; id <= MaxSubFileID; id++) {
        char letter = (char)id;
        // The call can change letter, so the loop goes on from whatever it hands back.
        const bool meets = ImageBoundsInFileBounds(level, &letter);
        id = letter;  // a letter past the bounds file's records ends the loop
        if (!meets) continue;
        currentSubFileID = letter;
        CL_POINT walk;
        if (!GetQMKImageInit(w, h, E, N, *scale, level, letter, rotation, depthColors, contourLines,
                             highlightDepth, highlightRange, &walk))
            continue;
        while (QMKImageTile* tile = GetQMKImageTile(&walk, level, request, dbError)) {
            // Rewrites the tile's own palette, so it must precede the stretch that draws with it.
            ConvertVlaneColors(tile->nConvert, tile->palette);
            *covered += visible(tile->dstX, tile->dstWidth, ImageWidth) * visible(tile->dstY, tile->dstHeight, ImageHeight);
            currentCellID = tile->cell;
            StretchZvlBits(instance, tile->dstX, tile->dstY, tile->dstWidth, tile->dstHeight, tile->srcLeft,
                           tile->srcTop, tile->srcWidth, tile->srcHeight, tile->pixels, tile->TileHeight,
                           tile->TileWidth, tile->nConvert, tile->palette);
            cl_free(tile);
            // Asked after each tile, once that tile is freed, so an abort leaves no tile behind.
            // The open sub-file still has to be terminated before returning.
            if (abortCallback && abortCallback(instance, cookie)) {
                GetQMKImageTerminate();
                ClearReadBuffer(0, -1);
                ClearImageTileBuffer();
                return false;
            }
        }
        GetQMKImageTerminate();
    }
    return true;
}
