/*
 * Merges the side beams, and for transducer 34 the 2D beam, into one down-looking column, and uses
 * the same merge to paint a magnified inset around the cursor. The inset update checks that pane,
 * cursor and zoom step allow an inset, places it, converts its edges to sample depths and walks
 * its columns from left to right. Each column is interpolated between two neighbouring stored
 * columns, merged, optionally filtered, coloured and written to the inset bitmap. Static scratch
 * columns carry data from one inset column to the next, so the walk has to stay in order.
 */
#include "history/t_n_history_combine.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "history/t_n_history_palette.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"

// Magnification by zoom step. Step 0 means no inset and is turned away before the lookup.
const U8 s_u8WkZoomTable[4] = {0, 2, 4, 6};

namespace {

// Inset scratch (view task only).
U8 s_au8PrevL[WK_ZOOM_COLUMN_MAX], s_au8PrevR[WK_ZOOM_COLUMN_MAX], s_au8PrevD[WK_ZOOM_COLUMN_MAX];
// The Prev and Next sets hold the two stored columns around the current inset column; the plain
// set below holds their interpolation.
U8 s_au8NextL[WK_ZOOM_COLUMN_MAX], s_au8NextR[WK_ZOOM_COLUMN_MAX], s_au8NextD[WK_ZOOM_COLUMN_MAX];
U8 s_au8L[WK_ZOOM_COLUMN_MAX], s_au8R[WK_ZOOM_COLUMN_MAX], s_au8D[WK_ZOOM_COLUMN_MAX];
U8 s_au8Combined[WK_ZOOM_COLUMN_MAX];
COLOR s_acColours[WK_ZOOM_COLUMN_MAX];

U32 fetchU32(const char (&key)[5], U32 def) {
    U32 v = def;
    return H_DATABASE_bFetchU32(FCC(key), &v) ? v : def;
}

float fetchFloat(const char (&key)[5], float def) {
    float v = def;
    return H_DATABASE_bFetchFloat(FCC(key), &v) ? v : def;
}

// Resamples a depth band of one stored column to height rows. Depths count raw samples, of which
// u8SampleFactor make one stored sample: with factor 4, the band 100 to 500 starts at stored
// sample 25 and spans 100. A column without data or an impossible band leaves out untouched, so
// the caller clears it first.
void buildOne(const TSU_STORE_COLUMN& c, S32 minDepth, S32 maxDepth, U8* out, S32 height) {
    if (!c.u8SampleFactor || !c.au8Data || height <= 0 || minDepth < 0 || maxDepth < minDepth) return;
    const U32 f = c.u8SampleFactor;
    const U32 u = (U32)minDepth / f, n = (U32)(maxDepth - minDepth) / f;
    // A band that starts past the stored samples gets extent 0 and the column's start as its
    // pointer, so no pointer is formed beyond the data.
    const U32 extent = u < c.u32SamplesInStore ? c.u32SamplesInStore - u : 0;
    S_FRESAMPLE_vFastResample(extent ? c.au8Data + u : c.au8Data, n, extent, out, (U32)height);
}

// Split percentage of the layers whose down-looking pane shares the screen.
U32 splitPercent(LAYER_ID layer) {
    switch (layer) {
        case NADRELIMAGING_PLUS_2D_VIEW_PRIORITY:
            return fetchU32("SZD2", 0);
        case VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY:
            return fetchU32("SZD3", 0);
        case CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY:
            return fetchU32("SZC1", 0);
        default:
            return 0;
    }
}

bool insetPane(LAYER_ID layer, SPLIT_WINDOW_TYPE split) {
    switch (layer) {
        case NADRELIMAGING_VIEW_PRIORITY:
            return true;
        case NADRELIMAGING_PLUS_2D_VIEW_PRIORITY:
        case VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY:
        case VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY:
        case CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY:
        case CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY:
            return split == SPLIT_RIGHT_WINDOW;
        case CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY:
        case NADRELIMAGING_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY:
            return split == SPLIT_LEFT_WINDOW;
        default:
            return false;
    }
}

}  // namespace

U32 T_N_HISTORY_u32Fusion(void) {
    U32 v = 0;
    if (!H_DATABASE_bFetchU32(FCC("SDBW"), &v)) return 0;
    return v == 0 ? 100 : v == 1 ? 65 : 0;
}

// Blends the weakest and the strongest beam value of each row. Fusion 100 keeps the minimum,
// fusion 0 the maximum, and 65 mixes both.
void vCombineNadrelImagingBeams(const U8* u8LeftColumn, const U8* u8RightColumn, const U8* u8DownColumn,
                                U8* u8OutputColumn, float fDepthInSample, BOOLEAN bZoomed) {
    HISTORY_STATE& h = g_sHistory;
    float N = fetchFloat("SSLD", 0);
    if (T_N_PING_bAutoDepthRange(N, T_N_HISTORY_eDepthUnits())) N = s_fCurrentDisplayedLowerRange.load();
    const U32 wk = fetchU32("YST2", 0);
    // The weights add up to 256, so the blend fits a byte. Fusion 65 gives 166 and 90, and a
    // minimum of 40 with a maximum of 200 then blends to 96.
    const U32 alpha = T_N_HISTORY_u32Fusion() * 256 / 100, beta = 256 - alpha;
    const SONAR_WINDOW* pMain = h.sBeamInfo[BEAM_NADREL_PICTURE].pMain;
    if (!pMain || pMain->u32HistoryHeight > 480) return;
    const U32 H = pMain->u32HistoryHeight;
    const U32 rows =
        bZoomed ? (U32)std::clamp<S32>(h.WkZoomWin.s32ZoomHeight, 0, (S32)WK_ZOOM_COLUMN_MAX) : H;
    const U32 T = T_N_HISTORY_u32MetresToSamples(fetchFloat("SSUD", 0));
    const U32 D = T_N_HISTORY_u32MetresToSamples(fDepthInSample);
    const U32 NS = T_N_HISTORY_u32MetresToSamples(N);
    U32 B = 0;
    // Picture row of the given depth: with T = 100, NS = 500, D = 300 and H = 480 it is row 240.
    // The comparisons keep the unsigned differences from wrapping; a depth above the range leaves
    // B at 0.
    if (D > T && NS > T) B = (U32)((float)(D - T) / (float)(NS - T) * (float)H);
    const U32 amp = h.u32AmplitudeAdjust;
    for (U32 j = 0; j < rows; j++) {
        U32 m = std::min(u8LeftColumn[j], u8RightColumn[j]), M = std::max(u8LeftColumn[j], u8RightColumn[j]);
        if (wk == 34 && u8DownColumn) {
            // The inset update has already taken the amplitude adjustment off this column and
            // blanked it above the bottom, so it goes in unchanged.
            if (bZoomed) {
                m = std::min<U32>(m, u8DownColumn[j]);
                M = std::max<U32>(M, u8DownColumn[j]);
            } else if (j > B) {
                // The subtraction stops at 0; unsigned arithmetic would otherwise turn a weak echo
                // into a huge value.
                const U32 d = u8DownColumn[j] > amp ? u8DownColumn[j] - amp : 0;
                m = std::min(m, d);
                M = std::max(M, d);
            }
        }
        u8OutputColumn[j] = (U8)((alpha * m + beta * M) >> 8);
    }
}

void T_N_HISTORY_vBuildWkZoomColumn(U32 u32Index, U8* u8ZoomColumnL, U8* u8ZoomColumnR, U8* u8ZoomColumnD,
                                    S32 s32WindowHeight, S32 s32MinDepthL, S32 s32MaxDepthL, S32 s32MinDepthR,
                                    S32 s32MaxDepthR, U32 u32WKXducer) {
    HISTORY_STATE& h = g_sHistory;
    if (s32WindowHeight <= 0) return;
    const U32 idx = u32Index % TSU_STORE_COLUMNS;
    L_MUTEX_LockWait(RES_TSU);
    // With bIsTrueWK set, beam 4 supplies both sides; otherwise beams 2 and 3 supply one each.
    const FULL_SCREEN_TSU* left = h.sBeamInfo[h.bIsTrueWK ? 4 : 2].pTSUStore;
    const FULL_SCREEN_TSU* right = h.sBeamInfo[h.bIsTrueWK ? 4 : 3].pTSUStore;
    const FULL_SCREEN_TSU* down = u32WKXducer == 34 ? h.sBeamInfo[1].pTSUStore : nullptr;
    // Cleared first because a missing store or a column that buildOne rejects writes nothing.
    memset(u8ZoomColumnL, 0, (size_t)s32WindowHeight);
    memset(u8ZoomColumnR, 0, (size_t)s32WindowHeight);
    if (u32WKXducer == 34 && u8ZoomColumnD) memset(u8ZoomColumnD, 0, (size_t)s32WindowHeight);
    if (left) buildOne(left->aTsuStore[idx], s32MinDepthL, s32MaxDepthL, u8ZoomColumnL, s32WindowHeight);
    if (right)
        buildOne(right->aTsuStore[idx], s32MinDepthR, s32MaxDepthR, u8ZoomColumnR, s32WindowHeight - 1);
    if (down && u8ZoomColumnD && left) {
        // The 2D beam takes the left column's band, measured with the left column's factor.
        TSU_STORE_COLUMN c = down->aTsuStore[idx];
        // c is a copy of the column entry, so changing its factor does not reach the shared store.
        c.u8SampleFactor =
            left->aTsuStore[idx].u8SampleFactor ? left->aTsuStore[idx].u8SampleFactor : c.u8SampleFactor;
        buildOne(c, s32MinDepthL, s32MaxDepthL, u8ZoomColumnD, s32WindowHeight);
    }
    L_MUTEX_Unlock(RES_TSU);
}

BOOLEAN T_N_HISTORY_bUpdateWkZoomWindow(WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    HISTORY_STATE& h = g_sHistory;
    VK_ZOOM_WINDOW_TYPE& z = h.WkZoomWin;
    const LAYER_ID passed = psWindowSpec->currentLayer;
    const LAYER_ID layer = passed == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : passed;
    const SPLIT_WINDOW_TYPE split =
        psWindowSpec->drawWindowType == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : psWindowSpec->drawWindowType;
    U32 cursorOn = 0, step = 0;
    S32 cx = 0, cy = 0;
    if (!insetPane(layer, split) || !H_DATABASE_bFetchU32(FCC("ICAC"), &cursorOn) || !cursorOn ||
        !H_DATABASE_bFetchU32(FCC("IWKZ"), &step) || step == 0 || step > 3 ||
        !H_DATABASE_bFetchS32(FCC("ICPX"), &cx) || !H_DATABASE_bFetchS32(FCC("ICPY"), &cy)) {
        z.bActive = FALSE;
        return FALSE;
    }
    const S32 zf = s_u8WkZoomTable[step];
    // With the same cursor and zoom step the finished inset is kept. Newly stored sonar columns do
    // not cause a rebuild here; bForceUpdate does.
    if (!z.bForceUpdate && z.ptCursor.x == cx && z.ptCursor.y == cy && z.s32ZoomFactor == zf && z.bActive)
        return TRUE;

    z.ptCursor = {cx, cy};
    z.s32ZoomFactor = zf;
    z.pGrayScaleTable = &h.NadrelImagingGrayScaleTable[0];
    z.bForceUpdate = FALSE;
    z.eView = passed;
    const WINDOW_LOCATION& dw = psWindowSpec->drawWindow;
    S32 left = std::max(dw.s32ClipLeft, (S32)T_INFO_u32XOrigin());
    S32 right = dw.s32ClipRight, top = dw.s32ClipTop, bottom = dw.s32ClipBottom;
    POINT cursor = z.ptCursor;
    if (layer == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY) {
        // The cursor is shifted into the same half-height coordinates, 0 to 240, that bottom and
        // top use in this view.
        cursor.y -= 240;
        bottom = 0;
        top = 240;
        z.s32Height = 240;
    } else {
        if (layer == VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY)
            left = (((S32)T_INFO_u32XOrigin() + dw.s32ClipRight - dw.s32ClipLeft) >> 1) + 3;
        // s32Height leaves out the top offset and spaces the depth lines, while f below is the
        // full height that sizes the inset and scales depth.
        z.s32Height = top - z.s32TopOffset - bottom;
    }
    z.s32LeftEdge = left;
    z.s32RightEdge = right;
    z.s32TopEdge = top;
    z.s32BottomEdge = bottom;
    z.s32Width = right - left;
    const S32 f = top - bottom;
    // Half the pane less 8 pixels, which leaves a 4 pixel margin on each side once ptWindow adds
    // its 4.
    z.s32ZoomWidth = z.s32Width / 2 - 8;
    z.s32ZoomHeight = f / 2 - 8;

    S32 x = left, y = bottom;
    // Centres the half-pane box on the cursor but holds it inside the pane. In a pane from 0 to
    // 800, a cursor at 100 puts the box at 0, one at 400 at 200, and one at 700 at 400. The
    // vertical placement below works the same way.
    if (cursor.x - left >= z.s32Width / 4)
        x = right - cursor.x < z.s32Width / 4 ? right - z.s32Width / 2 : cursor.x - z.s32Width / 4;
    if (cursor.y - bottom >= f / 4)
        y = (cursor.y >= top || top - cursor.y < f / 4) ? top - f / 2 : cursor.y - f / 4;
    z.ptWindow = {x + 4, y + 4};

    // The inset must fit its buffer and the scratch columns.
    if (z.s32ZoomWidth > 0 && z.s32ZoomHeight > 0) {
        // The size check rounds both sides up to even numbers, so a width of 391 counts as 392.
        const U32 pitch = ((U32)z.s32ZoomWidth + 1) & ~1u;
        const U32 rowsRounded = ((U32)z.s32ZoomHeight + 1) & ~1u;
        if ((U64)pitch * rowsRounded > WK_ZOOM_BUFFER_PIXELS || z.s32ZoomHeight > (S32)WK_ZOOM_COLUMN_MAX) {
            log_me("[%d]%s: inset %dx%d does not fit its buffer\n", 30, __func__, z.s32ZoomWidth,
                   z.s32ZoomHeight);
            z.bActive = FALSE;
            return FALSE;
        }
        // The bitmap is set up again over its fixed buffer only when the inset's size has changed.
        if (!z.pBitmap || z.pBitmap->pixels_wide != z.s32ZoomWidth ||
            z.pBitmap->pixels_high != z.s32ZoomHeight)
            z.pBitmap = G_BUFFERS_pCreateBitmap((U32)z.s32ZoomWidth, (U32)z.s32ZoomHeight, &h.WkZoomBitmap,
                                                h.au32WkZoomBuffer);
        G_BMP_vSet(z.pBitmap, COLOR_colEntry(0));
    }
    T_N_HISTORY_vSetSonarColorTable(h.u32WKColor, h.u32WKGammaCorrection);

    const U32 wk = fetchU32("YST2", 0);
    const FULL_SCREEN_TSU* first = h.sBeamInfo[h.bIsTrueWK ? 4 : 2].pTSUStore;
    const SONAR_WINDOW* pMain = h.sBeamInfo[BEAM_NADREL_PICTURE].pMain;
    const bool storesThere =
        h.bIsTrueWK ? first != nullptr
                    : first && h.sBeamInfo[3].pTSUStore && (wk != 34 || h.sBeamInfo[1].pTSUStore);
    // Without sources to draw from, the inset still counts as active, but no column is painted.
    if (!pMain || !storesThere || z.s32ZoomWidth <= 0 || z.s32ZoomHeight <= 0) {
        z.bActive = TRUE;
        return TRUE;
    }

    L_MUTEX_LockWait(RES_TSU);
    // The newest column is the one before the next free one. Adding the ring size first keeps the
    // unsigned subtraction from wrapping when the next free column is 0.
    const U32 c = (first->u32NextFreeColumn + TSU_STORE_COLUMNS - 1) % TSU_STORE_COLUMNS;
    L_MUTEX_Unlock(RES_TSU);

    const S32 zh = z.s32ZoomHeight;
    // Raw samples per pane row.
    const double R = f > 0 ? (double)((S64)pMain->u32LowerSample - (S64)pMain->u32UpperSample) / f : 0;
    // Rows from the cursor up to the inset's top edge.
    const double Q = z.ptWindow.y + zh - cursor.y;
    // Depths at the inset's top and bottom edges, found by shrinking their distance from the
    // cursor by the zoom factor. With top 480, cursor 240, R = 2, zf = 4, zh = 232 and the window
    // at y 124, Q is 116 and the band runs from 422 to 538. A band reaching above the surface is
    // cut at 0.
    const S32 minimum = (S32)std::max(0.0, R * ((top - cursor.y) - Q / zf));
    const S32 maximum = (S32)(R * ((top - cursor.y) + (double)(cursor.y - z.ptWindow.y) / zf));
    S32 lineRows[3];
    for (S32 k = 1; k <= 3; k++)
        lineRows[k - 1] = (S32)Q - zf * (bottom + 1 - cursor.y + k * (z.s32Height / 4));

    const U32 percent = splitPercent(passed);
    // Scales the pane up to the full width it is split from: 400 pixels at 50 percent give 800.
    // The test keeps the divisor above zero.
    const double paneWidth = percent < 100 ? (double)z.s32Width * 100.0 / (100.0 - percent) : z.s32Width;
    const bool filterOn = h.u32NadrelImagingFilter != 0 && pMain->u32HistoryHeight <= 480;
    const COLOR lineColour = COLOR_colEntry(h.u32WKColor == 2 ? 32 : 35);
    S32 lastPrev = -1;
    for (S32 i = 0; i < z.s32ZoomWidth; i++) {
        // Z is the age, in stored columns behind the newest, of what inset column i shows. It
        // falls by 1 / zf per inset column, so it is mostly fractional.
        double Z = 8 - cursor.x + paneWidth - (double)(z.ptWindow.x - cursor.x + i) / zf;
        if (h.eDataBoxOption == DATA_BOXES_ON) Z += 158;
        // whole is the older neighbour's age and w the weight of the newer one. For Z = 10.25 they
        // are 11 and 0.75, so the column of age 10 dominates.
        const S64 whole = (S64)floor(Z + 1);
        S64 prev = ((S64)c - whole) % (S64)TSU_STORE_COLUMNS;
        // The remainder of a negative number is negative in C++, so it is moved back into the
        // ring.
        if (prev < 0) prev += TSU_STORE_COLUMNS;
        const U32 next = prev + 1 >= TSU_STORE_COLUMNS ? 0 : (U32)prev + 1;
        const double w = (double)whole - Z;
        if (i == 0) {
            T_N_HISTORY_vBuildWkZoomColumn((U32)prev, s_au8PrevL, s_au8PrevR, s_au8PrevD, zh, minimum,
                                           maximum, minimum, maximum, wk);
            T_N_HISTORY_vBuildWkZoomColumn(next, s_au8NextL, s_au8NextR, s_au8NextD, zh, minimum, maximum,
                                           minimum, maximum, wk);
        } else if (prev != lastPrev) {
            // With a zoom factor of at least 2, the position moves by at most one stored column
            // per step, so the old Next is the new Prev and just one column has to be built. The
            // copy must come before Next is overwritten.
            memcpy(s_au8PrevL, s_au8NextL, (size_t)zh);
            memcpy(s_au8PrevR, s_au8NextR, (size_t)zh);
            memcpy(s_au8PrevD, s_au8NextD, (size_t)zh);
            T_N_HISTORY_vBuildWkZoomColumn(next, s_au8NextL, s_au8NextR, s_au8NextD, zh, minimum, maximum,
                                           minimum, maximum, wk);
        }
        lastPrev = (S32)prev;
        auto lerp = [w](U8 a, U8 b) { return (U8)((double)a + w * ((double)b - (double)a)); };
        for (S32 j = 0; j < zh; j++) {
            s_au8L[j] = lerp(s_au8PrevL[j], s_au8NextL[j]);
            s_au8R[j] = lerp(s_au8PrevR[j], s_au8NextR[j]);
            s_au8D[j] = lerp(s_au8PrevD[j], s_au8NextD[j]);
        }
        if (wk == 34) {
            // The 2D beam counts only below the bottom. For a band from 422 to 538 over 232 rows,
            // a bottom at sample 480 blanks the first 116 rows; a bottom outside the band blanks
            // the whole column.
            const S32 s = (S32)T_N_HISTORY_u32MetresToSamples(h.fCurrentDepth);
            S32 hh = 0;
            if (minimum < s && s < maximum)
                hh = (S32)((double)(s - minimum) / (double)(maximum - minimum) * zh);
            else
                memset(s_au8D, 0, (size_t)zh);
            for (S32 j = 0; j < zh; j++) {
                s_au8D[j] = s_au8D[j] > h.u32AmplitudeAdjust ? (U8)(s_au8D[j] - h.u32AmplitudeAdjust) : 0;
                if (j < hh) s_au8D[j] = 0;
            }
        }
        vCombineNadrelImagingBeams(s_au8L, s_au8R, s_au8D, s_au8Combined, h.fCurrentDepth, TRUE);
        // Filter state left from earlier use is cleared once, before the first column that could
        // be filtered.
        if (h.sbWkFilterNeedsInit) {
            memset(h.su8Filter, 0, sizeof h.su8Filter);
            h.sbWkFilterNeedsInit = FALSE;
        }
        if (filterOn)
            S_FILTER_v2D_Side_Imaging_Filter((U32)zh, s_au8Combined, s_au8Combined,
                                             (FILTER_TYPE)h.u32NadrelImagingFilter, &h.s32Line, h.su8Filter,
                                             480);
        S_GRAYSCALE_vCategorize(s_au8Combined, s_acColours, nullptr, (U32)zh, z.pGrayScaleTable, (U32)zh,
                                h.sBeamInfo[BEAM_NADREL_PICTURE].s8Gain);
        // Written after colouring, so neither the filter nor the gain alters the lines. Lines that
        // fall outside the inset are skipped.
        if (h.SonarViewInfo.u32DepthLines)
            for (S32 r : lineRows)
                if (r >= 0 && r < zh) s_acColours[r] = lineColour;
        // Scratch row 0 is the shallowest while bitmap y counts up from the bottom, so the column
        // is flipped.
        for (S32 j = 0; j < zh; j++) *G_PIXEL_pu16Logical(z.pBitmap, i, j) = s_acColours[zh - 1 - j];
    }
    z.bActive = TRUE;
    return TRUE;
}
