// Aerial photos and port symbols over a vector-kit image (see t_chart_grid.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/u_nav.h"
#include "chartsource/u_chart_cache.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_ports.h"
#include "graphics/g_color.h"
#include "graphics/raster/gp_gl.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "terrain/iit_toolkit.h"
#include "terrain/itl_image.h"
#include "vectorkit/gp_apchart.h"

namespace {

// Ties a site qualifier to its drawing. The pivot is the distance in pixels from the bitmap's
// lower left corner to the charted position, the same for both axes, so it must change together
// with the shape drawn in T_CHART_vRegisterPortBitmaps.
struct PortSymbol {
    SITE_QUALIFIER eQualifier;
    BMAPTABLENDX bitmap;
    S32 pivot;
    S32 belowScale;  // drawn only at chart scales below this
};
const PortSymbol kPortSymbols[] = {
    {PORT, 10, 13, 16}, {TIDE_STATION, 11, 10, 19}, {CURRENT_STATION, 12, 10, 19}};
// The largest belowScale less one: at scale 19 the loop would skip all three symbols, so the pass
// ends before it touches a table. Raise it when a row gets a higher limit.
constexpr S32 kPortLastScale = 18;
// Bitmap table 0: 13 symbols of 26 x 26 pixels, 4 bits each; the port (10) a framed square, the tide
// station (11) a disc and the current station (12) a diamond, each around its pivot.
constexpr SINT kSymbol = 26, kSymbolRow = kSymbol / 2, kSymbolBytes = kSymbolRow * kSymbol, kSymbols = 13;
// The value a pixel holds until a symbol is drawn over it.
constexpr UCHAR kClear = 15;
UCHAR s_aucPortSymbols[kSymbols * kSymbolBytes];

// Two pixels share a byte, the even x in the high half. For x 5, y 2 the byte is 2 * 13 + 2 = 28
// and its low half is replaced. The neighbour's half is kept, so v must stay within 0 to 15 and x
// and y within 0 to 25.
void vSymbolPixel(UCHAR* bmp, SINT x, SINT y, UCHAR v) {
    UCHAR& b = bmp[y * kSymbolRow + x / 2];
    b = (x & 1) ? (UCHAR)((b & 0xF0) | v) : (UCHAR)((b & 0x0F) | (v << 4));
}

// Body of T_CHART_eRenderPortPageInfo, run under the cache's recovery. A table or site that fails
// to read is skipped, and the rest is still drawn.
void vPortSymbols(void* p) {
    NAV_VIEW_INFO* nvi = static_cast<NAV_VIEW_INFO*>(p);
    if (nvi->nChartScale > kPortLastScale || nvi->nPixelsPerMMM <= 0) return;
    // The distance 1024 pixels cover, since nPixelsPerMMM counts pixels per 1048576 Mercator
    // metres: at 1048576 it is 1024 metres, at 524288 it is 2048. The scale test above keeps the
    // divisor positive.
    const S64 reach = ((S64)1 << 30) / nvi->nPixelsPerMMM;
    GR_CONTEXT* gc = &nvi->GrContext;
    const S32 n = T_CHART_nNumCharts();
    for (U32 e = 0; e < (U32)n && e < T_CHART_FILES; e++) {
        BPTABLE* t = T_CHART_pPortTable(e, FALSE);
        // The companion's table stands in only when the entry has none of its own, so an entry is
        // drawn from one table at most.
        if (!t) t = T_CHART_pPortTable(e, TRUE);
        if (!t) continue;
        bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr);
        SINT count = 0;
        if (bp_GetPortsNumber(t, &count) != BP_SUCCESS) continue;
        // Site codes count from 1, so count itself is a valid code.
        for (SINT code = 1; code <= count; code++) {
            SITE_QUALIFIER q = VOID_QUALIFIER;
            if (bp_GetSiteQualifier(t, code, &q) != BP_SUCCESS) continue;
            const PortSymbol* s = nullptr;
            for (const PortSymbol& k : kPortSymbols)
                if (k.eQualifier == q) s = &k;
            // Sites without a symbol drop out here. At scale 16 ports are left out while tide and
            // current stations still show, up to 18.
            if (!s || nvi->nChartScale >= s->belowScale) continue;
            SLONG xy[2] = {0, 0};
            if (bp_GetPortCoord(t, code, xy) != BP_SUCCESS) continue;
            // Taken in 64 bits and wrapped, so that a site just across the date line counts as
            // near.
            const S64 dx = T_CHART_s64WrapX((S64)xy[0] - nvi->ptOffsetCenterMM.x);
            const S64 dy = (S64)xy[1] - nvi->ptOffsetCenterMM.y;
            // Must come before the narrowing to 32 bits below. It also spares the conversion for
            // sites far outside the view.
            if (std::llabs(dx) >= reach || std::llabs(dy) >= reach) continue;
            POINT pt = {(S32)dx, (S32)dy};
            U_NAV_vConvertMMToPixel(&pt, &nvi->RotContext, &nvi->CenterOffset, nvi->nPixelsPerMMM);
            gr_SetAbsPenPos(gc, pt.x - s->pivot, pt.y - s->pivot);
            gr_PrintBitmapWithType(gc, 0, s->bitmap);
        }
    }
}

// An image of 1024 x 768 has a diagonal of exactly 1280, so a square of that side holds it at
// whatever angle it is turned.
constexpr S32 kRot = 1280, kW = T_CHART_IMAGE_WIDTH, kH = T_CHART_IMAGE_HEIGHT;
// The photos of a render (chart task only).
U16 s_Final[kW * kH];
// Photos are gathered here north up when the chart is turned, then rotated into s_Final; otherwise
// they go straight to s_Final.
U16 s_Rotation[kRot * kRot];
AP_TOPDOWN_INFO_PHOTOS s_ApTopDownInfo;
AP_SECTIONCONTEXT s_Section;

// The recovery runner hands its callback a single pointer, so both arguments travel in this.
struct PhotoRun {
    NAV_VIEW_INFO* pNVI;
    CHART_IMAGE* pImage;
};

// Reads one photo's part within the search area into the buffer; refuses rectangles the card
// makes impossible.
void vReadPhoto(S32 ap, const AP_TOPDOWN_INFO& ph, const S64 area[4], U16* buf, S32 bw, S32 bh, POINT centre,
                const NAV_VIEW_INFO* nvi, const POINT& viewMM) {
    const S64 pl = ph.sAreaCovered.sLowerLeft.ilongitude, pb = ph.sAreaCovered.sLowerLeft.ilatitude;
    const S64 pr = ph.sAreaCovered.sUpperRight.ilongitude, pt = ph.sAreaCovered.sUpperRight.ilatitude;
    // The overlap of photo and search area, in Mercator metres. An empty one is refused below, as
    // are photo sizes of zero, which would be divisors further down.
    const S64 l = std::max(pl, area[0]), b = std::max(pb, area[1]), r = std::min(pr, area[2]),
              t = std::min(pt, area[3]);
    if (l >= r || b >= t || pr <= pl || pt <= pb || ph.usXResolution == 0 || ph.usYResolution == 0) return;
    POINT lb = {(S32)T_CHART_s64WrapX(l - viewMM.x), (S32)(b - viewMM.y)};
    POINT rt = {(S32)T_CHART_s64WrapX(r - viewMM.x), (S32)(t - viewMM.y)};
    U_NAV_vConvertMMToPixelNoRotation(&lb, &centre, nvi->nPixelsPerMMM);
    U_NAV_vConvertMMToPixelNoRotation(&rt, &centre, nvi->nPixelsPerMMM);
    // Converted points count y from the bottom, buffer rows from the top: with bh 768 and the
    // upper edge at y 700 the rectangle starts at row 68.
    ItlRect dst = {lb.x, bh - rt.y, rt.x - lb.x, rt.y - lb.y};
    // The overlap as fractions of the photo, y measured from its upper edge. A photo 1000 metres
    // and 500 pixels wide, entered 250 metres from its left edge, gives fx0 0.25 and source column
    // 125.
    const double fx0 = (double)(l - pl) / (double)(pr - pl), fx1 = (double)(r - pl) / (double)(pr - pl);
    const double fy0 = (double)(pt - t) / (double)(pt - pb), fy1 = (double)(pt - b) / (double)(pt - pb);
    ItlRect src = {(S32)(fx0 * ph.usXResolution), (S32)(fy0 * ph.usYResolution),
                   (S32)((fx1 - fx0) * ph.usXResolution), (S32)((fy1 - fy0) * ph.usYResolution)};
    // Rectangles from the card: the destination within the buffer, the source within the photo.
    if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0) return;
    if (src.left < 0 || src.top < 0 || src.left + src.width > (S32)ph.usXResolution ||
        src.top + src.height > (S32)ph.usYResolution)
        return;
    if (dst.left < 0 || dst.top < 0 || dst.left + dst.width > bw || dst.top + dst.height > bh) {
        // Cuts the destination to the buffer and the source in proportion. With dst.left -10,
        // dst.width 100 and src.width 200, sx is 2: the source moves 20 columns right and keeps
        // 180. At least one source pixel remains, so a strong enlargement does not end with an
        // empty rectangle.
        const S32 x0 = std::max(dst.left, 0), y0 = std::max(dst.top, 0);
        const S32 x1 = std::min(dst.left + dst.width, bw), y1 = std::min(dst.top + dst.height, bh);
        if (x0 >= x1 || y0 >= y1) return;
        const double sx = (double)src.width / dst.width, sy = (double)src.height / dst.height;
        src = {src.left + (S32)((x0 - dst.left) * sx), src.top + (S32)((y0 - dst.top) * sy),
               std::max(1, (S32)((x1 - x0) * sx)), std::max(1, (S32)((y1 - y0) * sy))};
        dst = {x0, y0, x1 - x0, y1 - y0};
    }
    // The composed name belongs to this function and is freed after the read.
    char* name = U_CHART_CACHE_pComposeAerialPhotoName(ap, reinterpret_cast<const char*>(ph.ucFilePath));
    if (!name) return;
    ItlImage img = {reinterpret_cast<U8*>(buf), bw, bh, 2, (U32)(bw * bh * 2)};
    // The same mutex guards the rotation in vPhotos; it is held for one photo at a time.
    L_MUTEX_LockWait(RES_IIT);
    iitReadImage(name, &img, &src, &dst);
    L_MUTEX_Unlock(RES_IIT);
    H_MEMORY_vFree(name);
}

// Finds the photos for the image's view, gathers them in a buffer, turns them if needed and blends
// them into the chart. The chart's pixels are written only by the last step.
void vPhotos(void* p) {
    const PhotoRun* run = static_cast<PhotoRun*>(p);
    NAV_VIEW_INFO* nvi = run->pNVI;
    const MAPCONTEXT2& map = run->pImage->MapContext;
    const S32 ap = U_CHART_CACHE_s32GetAPChartId(map.sMapHeader.iChartDeviceId);
    if (ap == -1) return;
    const AP_CHARTCONFIG config = {ap, {0, 0}};
    U32 orientation = 0;
    // The orientation setting decides this, not the angle itself; a missing setting counts as
    // north up.
    const bool rotated = H_DATABASE_bFetchU32(FCC("SCOR"), &orientation) && orientation != 0;
    const POINT lb = map.sMapView.sLeftBottomInMM, rt = map.sMapView.sRightTopInMM;
    if (!nvi->pBitmap) return;
    U16* chart = reinterpret_cast<U16*>(nvi->pBitmap->pBuffer);
    S64 area[4];
    const S64 w = T_CHART_s64WrapX((S64)rt.x - lb.x), h = (S64)rt.y - lb.y;
    const POINT mid = {(S32)T_CHART_s64WrapX(lb.x + w / 2), (S32)(lb.y + h / 2)};
    if (!rotated) {
        // The right edge is lb.x + w rather than rt.x, so it stays right of the left edge when the
        // view crosses the date line.
        area[0] = lb.x, area[1] = lb.y, area[2] = lb.x + w, area[3] = rt.y;
        // Starting from the chart leaves pixels without a photo as they are, since blending a
        // colour with itself returns it. The chart buffer must be as large as s_Final.
        memcpy(s_Final, chart, sizeof s_Final);
    } else {
        // Half the view's diagonal, rounded: a view of 8000 x 6000 metres gives 5000. The square
        // around the middle then covers the view at any angle.
        const S64 half = (S64)(0.5 + std::sqrt((double)w * w + (double)h * h) / 2);
        area[0] = mid.x - half, area[1] = mid.y - half, area[2] = mid.x + half, area[3] = mid.y + half;
        // When turned, places without a photo take this colour and are blended with it. The static
        // table serves while no palette is set.
        const U16 fill =
            (gl_pucPalette ? gl_pucPalette : gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX)[151];
        for (U16& v : s_Final) v = fill;
        for (U16& v : s_Rotation) v = fill;
    }
    U16* buf = rotated ? s_Rotation : s_Final;
    const S32 bw = rotated ? kRot : kW, bh = rotated ? kRot : kH;
    // North up, the view's own centre makes photo and chart pixels coincide. Turned, the middle of
    // the view goes to the middle of the square, the point the rotation turns about.
    const POINT centre = rotated ? POINT{kRot / 2, kRot / 2} : nvi->CenterOffset;
    const POINT viewMM = rotated ? mid : nvi->ptOffsetCenterMM;
    const double zoom = map.sMapView.fRange;
    // Factors on the view's zoom, nearest first. The first one that yields a photo ends the
    // search, so photos of different zooms are not mixed.
    const double retries[] = {1, 0.5, 2, 0.25, 4, 0.125, 8};
    bool any = false;
    for (double f : retries) {
        memset(&s_Section, 0, sizeof s_Section);
        ERRORCODE st = AP_BATCH_FULL;
        // A full batch means more may follow: the first call starts the search, later ones
        // continue it with first at 0. s_Section is cleared only per zoom and must survive between
        // batches.
        for (SINT first = 1; st == AP_BATCH_FULL; first = 0) {
            s_ApTopDownInfo.iNoOfPhotos = 0;
            st = ap_GetBestTopdownPhotosInfoInViewInDevice(ap, &config, first, zoom * f, (SLONG)area[0],
                                                           (SLONG)area[1], (SLONG)area[2], (SLONG)area[3],
                                                           &s_Section, &s_ApTopDownInfo);
            // An error ends this zoom only; the next one is tried unless photos were already
            // found.
            if (st != AP_SUCCESS && st != AP_BATCH_FULL && st != AP_NO_PHOTOS) break;
            // Bounds the count by the array, whatever the search reports.
            const SINT n = std::min<SINT>(s_ApTopDownInfo.iNoOfPhotos, AP_BATCH);
            if (first && n == 0) break;
            any = any || n > 0;
            for (SINT i = 0; i < n; i++)
                vReadPhoto(ap, s_ApTopDownInfo.sAp_TopDown_Info[i], area, buf, bw, bh, centre, nvi, viewMM);
        }
        if (any) break;
    }
    if (!any) return;
    if (rotated) {
        ItlImage src = {reinterpret_cast<U8*>(s_Rotation), kRot, kRot, 2, (U32)sizeof s_Rotation};
        ItlImage dst = {reinterpret_cast<U8*>(s_Final), kW, kH, 2, (U32)sizeof s_Final};
        L_MUTEX_LockWait(RES_IIT);
        // Turns about the square's middle and puts that point at the middle of the image.
        itlRotateImage(&src, &dst, kRot / 2, kRot / 2, kW / 2, kH / 2, (float)nvi->nChartRotation, 0);
        L_MUTEX_Unlock(RES_IIT);
    }
    T_CHART_vBlendPhoto(s_Final, chart, (U32)(kW * kH), T_CHART_u32PhotoAlpha());
}

}  // namespace

// Draws the three symbols by formula and registers the table. Bitmaps 0 to 9 stay clear.
void T_CHART_vRegisterPortBitmaps(void) {
    memset(s_aucPortSymbols, kClear * 0x11, sizeof s_aucPortSymbols);
    for (SINT y = 0; y < kSymbol; y++) {
        for (SINT x = 0; x < kSymbol; x++) {
            // Row 0 is the bottom row, where the pivots count from.
            const SINT px = x, py = y;
            // Doubled coordinates keep centres between two pixels in whole numbers. 2 * px - 25 is
            // zero at 12.5, the middle of 26 pixels; 2 * px - 19 runs from -19 at pixel 0 to 19 at
            // pixel 19, so disc and diamond are 20 pixels wide around 9.5.
            const SINT dx13 = 2 * px - 25, dy13 = 2 * py - 25, dx10 = 2 * px - 19, dy10 = 2 * py - 19;
            const bool frame = px < 2 || px > 23 || py < 2 || py > 23;
            vSymbolPixel(s_aucPortSymbols + 10 * kSymbolBytes, x, y,
                         frame ? 0 : (std::abs(dx13) + std::abs(dy13) < 8 ? 0 : 2));
            if (dx10 * dx10 + dy10 * dy10 <= 19 * 19)
                vSymbolPixel(s_aucPortSymbols + 11 * kSymbolBytes, x, y, 12);
            if (std::abs(dx10) + std::abs(dy10) <= 19)
                vSymbolPixel(s_aucPortSymbols + 12 * kSymbolBytes, x, y, 10);
        }
    }
    GR_CONTEXT gc{};
    gr_InitBitmap(&gc, s_aucPortSymbols, 0, kSymbol, kSymbol, kSymbolBytes);
}

// A run that is abandoned before the blend leaves the chart without photos but otherwise intact,
// so the result is not passed on.
void T_CHART_vDrawAerialPhotos(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage) {
    PhotoRun run = {pNVI, pChartImage};
    U_CHART_CACHE_bRunWithRecovery(vPhotos, &run);
}

// The chart's weight in the photo blend, from a percentage: the default 60 gives 60 * 255 / 100 =
// 153.
U32 T_CHART_u32PhotoAlpha(void) {
    U32 spot = 60;
    if (!H_DATABASE_bFetchU32(FCC("SPOT"), &spot)) spot = 60;
    // A percentage beyond 100 would weigh the chart above the whole.
    if (spot > 100) spot = 100;
    return spot * 255 / 100;
}

// Blends in place, channel by channel in 5-6-5 bits. The alpha weighs the chart and the rest of
// 256 the photo: at 153, photo red 31 and chart red 10 give (103 * 31 + 153 * 10) >> 8 = 18.
// Limiting alpha to 256 keeps the photo's weight from wrapping below zero.
void T_CHART_vBlendPhoto(const U16* pPhoto, U16* pChart, U32 u32Pixels, U32 u32Alpha) {
    const U32 a = u32Alpha > 256 ? 256 : u32Alpha, na = 256 - a;
    for (U32 i = 0; i < u32Pixels; i++) {
        const U32 p = pPhoto[i], c = pChart[i];
        const U32 r = (na * (p >> 11) + a * (c >> 11)) >> 8;
        const U32 g = (na * ((p >> 5) & 0x3F) + a * ((c >> 5) & 0x3F)) >> 8;
        const U32 b = (na * (p & 0x1F) + a * (c & 0x1F)) >> 8;
        pChart[i] = (U16)((r << 11) | (g << 5) | b);
    }
}

// Success means only that the pass ran to its end; it may have drawn nothing.
ERRORCODE T_CHART_eRenderPortPageInfo(NAV_VIEW_INFO* pNVI) {
    return U_CHART_CACHE_bRunWithRecovery(vPortSymbols, pNVI) ? CH2_SUCCESS : T_CHART_ABANDONED;
}
