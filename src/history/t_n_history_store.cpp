/*
 * Turns the samples of each beam into coloured columns for the history windows and keeps the raw
 * samples in one ring per beam, guarded by RES_TSU. T_N_HISTORY_vInitColumnStores has to run
 * first, since it ties the rings to their storage. bGetAccumulatorAndResample then fetches one
 * column per call, colours it for the windows the beam feeds, and moves the ring on.
 * T_N_HISTORY_bRecolourFromStore rebuilds an older column from the ring for the windows' present
 * range. The scratch columns are shared between calls, so calls must not overlap.
 */
#include "history/t_n_history_store.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "graphics/g_color.h"
#include "history/t_n_history_combine.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_process.h"
#include "view/t_nav_view.h"

namespace {

// Scratch sample columns, reused on every call (process task only).
U8 au8MainColumn[HISTORY_COLUMN_MAX];
U8 au8ZoomColumn[HISTORY_COLUMN_MAX];
U8 au8LowerColumn[HISTORY_COLUMN_MAX];
U8 au8UpperColumn[HISTORY_COLUMN_MAX];
U8 au8NadrelImagingColumn[HISTORY_COLUMN_MAX];
// This column and the next carry data from one beam's call to another: beam 2 fills the first,
// beam 1 the second, and a later beam combines them.
U8 au8NadrelImagingColumnSave[HISTORY_COLUMN_MAX];
U8 au8NadrelImagingColumn2DSave[HISTORY_COLUMN_MAX];
U8 u8TsuRedrawColumn[HISTORY_COLUMN_MAX];

U8 au8StoreData[STORED_BEAMS][TSU_STORE_COLUMNS][TSU_COLUMN_BYTES];

// Screen row, not sample index, of the last bottom trace of each beam; 0 means there is none yet.
S32 lastDepthSample[STORED_BEAMS];
FISH_SIZE_ALARM s_FishAlarmSize = (FISH_SIZE_ALARM)0;

// Stands in for the main window when neither the beam nor its blend target has one.
SONAR_WINDOW default_sonar_window;

const GRAYSCALE_TABLE* grayScaleTable(BEAM b) {
    HISTORY_STATE& h = g_sHistory;
    const U32 t = S_TRANSDUCER_u8CurrentTransducer();
    if ((b == 2 || b == 3) && T_N_HISTORY_bIsSideLookingTransducer(t)) return &h.SidescanGrayScaleTable[0];
    if (b == 4 && T_N_HISTORY_bIsTrueWKTransducer(t)) return &h.SidescanGrayScaleTable[0];
    return &h.StandardBeamGrayScaleTable;
}

U32 span(const SONAR_WINDOW* w) {
    return w->u32LowerSample > w->u32UpperSample ? w->u32LowerSample - w->u32UpperSample : 0;
}

U32 rows(const SONAR_WINDOW* w) {
    return w ? std::min(w->u32HistoryHeight, HISTORY_COLUMN_MAX) : 0;
}

// au8Data and its length are left alone, so the blanked column keeps its storage and can be filled
// again when the ring comes round.
void emptyColumn(TSU_STORE_COLUMN& c) {
    c.u32SamplesInStore = 0;
    c.Location.bPositionValid = FALSE;
    c.fDepthMetres = 0;
    c.bNoiseTooHighForBlend = FALSE;
    c.u32TimeStamp = 0;
    c.HeadingSource = HEADING_SOURCE_NO_DATA;
    c.fHeadingTrueDegrees = 0;
    c.u32PingIndex = 0;
}

BOOLEAN playback() {
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    return state == STATE_PLAYBACK;
}

void publishNewest(BEAM b, const FULL_SCREEN_TSU& s) {
    const U32 n = s.u32NextFreeColumn;
    const TSU_STORE_COLUMN& e = s.aTsuStore[n == 0 ? TSU_STORE_COLUMNS - 1 : n - 1];
    if (e.Location.bPositionValid) {
        H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), e.Location.s32LatitudeMM, 2, D_POSITION_LAT_MM, nullptr,
                                        DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("ILON"), e.Location.s32LongitudeMM, 2, D_POSITION_LON_MM, nullptr,
                                        DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), e.fHeadingTrueDegrees, 2, D_HEADING, nullptr,
                                          DB_NO_TIMEOUT);
        const LAYER_ID v = U_VIEW_eCurrentView();
        if (T_NAV_bIsMyChartView(v) || T_NAV_bIsMySkyViewView(v)) L_SEMA_Signal(SEMA_VIEW_UPDATE);
    }
    static const char* const keys[STORED_BEAMS] = {"IDE8", "IDE2", nullptr, nullptr, "IDE4"};
    if (keys[b]) {
        T_N_PROCESS_vUpdateDepthInDatabase(e.fDepthMetres);
        const char* k = keys[b];
        // The key is picked at run time and packed with its first character in the lowest byte:
        // "IDE8" becomes 0x38454449.
        const FOURCHARID id = (FOURCHARID)(U8)k[0] | (FOURCHARID)(U8)k[1] << 8 | (FOURCHARID)(U8)k[2] << 16 |
                              (FOURCHARID)(U8)k[3] << 24;
        H_DATABASE_bUpdateEverythingFloat(id, e.fDepthMetres, 2, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    }
}

// Draws a vertical piece joining this column's bottom row to the last one, so that a steep bottom
// stays an unbroken line. With 480 rows over samples 0 to 1000, sample 500 is row 240; after a
// last row of 230 it paints 230 to 240, after 250 it paints 240 to 250.
void paintBottomTrace(BEAM b, const TSU_STORE_COLUMN& c, const SONAR_WINDOW* w, U32 H, COLOR* pColumn) {
    const U32 U = w->u32UpperSample, L = w->u32LowerSample;
    const U32 sound = g_u32SpeedOfSoundInWater.load();
    const U32 s =
        sound && c.fDepthMetres > 0 ? ((U32)(c.fDepthMetres * 2000000.0f / (float)sound) + 13) / 26 : 0;
    // Without a depth, or with the bottom above the window, the last row is kept and the trace
    // runs on level.
    S32 p = lastDepthSample[b];
    if (s != 0 && L != U && s > U && L > U) p = (S32)(((U64)H * (s - U)) / (L - U));
    // The first trace starts at its own row; otherwise it would be drawn as a line down from the
    // top.
    if (lastDepthSample[b] == 0) lastDepthSample[b] = p;
    const S32 q = lastDepthSample[b];
    S32 from, to;
    if (p < q) {
        from = p;
        to = std::max(p + 2, q);
    } else {
        from = std::min(p - 2, q);
        to = p;
    }
    const COLOR colour = COLOR_colEntry(b < 2 ? BOTTOM_TRACE_2D_ENTRY : BOTTOM_TRACE_SIDE_ENTRY);
    for (S32 r = std::max<S32>(from, 0); r <= to && r < (S32)H; r++) pColumn[r] = colour;
    lastDepthSample[b] = p;
}

// Resamples stored column c over a window's samples and colours it; FALSE for a column without data.
BOOLEAN recolour(const TSU_STORE_COLUMN& c, const SONAR_WINDOW* w, COLOR* out, const GRAYSCALE_TABLE* t,
                 S8 gain) {
    const U32 f = c.u8SampleFactor;
    if (f == 0) return FALSE;
    const U32 H = rows(w);
    // Window limits are in full-rate samples, stored bytes in steps of f. With f = 4 and a window
    // from 400 to 2400, reading starts at byte 100 and spans 500; a column holding 450 can supply
    // 350 of them.
    const U32 first = w->u32UpperSample / f;
    const U32 extent = first < c.u32SamplesInStore ? c.u32SamplesInStore - first : 0;
    if (!c.au8Data || H == 0) return TRUE;
    const U32 n = std::min(first, c.u32TSUDataLength);
    S_FRESAMPLE_vFastResample(c.au8Data + n, span(w) / f, std::min(extent, c.u32TSUDataLength - n),
                              u8TsuRedrawColumn, H);
    S_GRAYSCALE_vCategorize(u8TsuRedrawColumn, out, nullptr, H, t, H, gain);
    return TRUE;
}

}  // namespace

void T_N_HISTORY_vSetFishAlarmSize(FISH_SIZE_ALARM eSize) {
    s_FishAlarmSize = eSize;
}

// Has to run again after T_N_HISTORY_vResetState, which zeroes the stores and with them the
// au8Data pointers. Clearing lastDepthSample keeps a new trace from being joined to an old row.
void T_N_HISTORY_vInitColumnStores(void) {
    HISTORY_STATE& h = g_sHistory;
    L_MUTEX_LockWait(RES_TSU);
    for (U32 b = 0; b < STORED_BEAMS; b++) {
        FULL_SCREEN_TSU& s = h.TSUStore[b];
        h.sBeamInfo[b].pTSUStore = &s;
        for (U32 i = 0; i < TSU_STORE_COLUMNS; i++) {
            s.aTsuStore[i].au8Data = au8StoreData[b][i];
            s.aTsuStore[i].u32TSUDataLength = TSU_COLUMN_BYTES;
            S_TSU_vResetColumn(&s.aTsuStore[i]);
        }
        s.u32NextFreeColumn = 0;
        s.u32ColumnsInUse = 0;
        lastDepthSample[b] = 0;
    }
    L_MUTEX_Unlock(RES_TSU);
}

// Finds the latest non-zero depth by stepping back from the next free column. The farthest column
// is read first as the fallback. With a count of 5 and depths 0, 0, 12.5, 12.4, 12.0 going back,
// the answer is 12.5.
float fLookbackForDepth(FULL_SCREEN_TSU* pTsu, U32 u32LookbackCount) {
    if (!pTsu || u32LookbackCount == 0) return 0;
    L_MUTEX_LockWait(RES_TSU);
    const U32 n = pTsu->u32NextFreeColumn % TSU_STORE_COLUMNS;
    auto at = [&](U32 back) {
        return pTsu->aTsuStore[(n + TSU_STORE_COLUMNS - back % TSU_STORE_COLUMNS) % TSU_STORE_COLUMNS];
    };
    float d = at(u32LookbackCount).fDepthMetres;
    for (U32 k = 1; k < u32LookbackCount; k++) {
        if (at(k).fDepthMetres != 0) {
            d = at(k).fDepthMetres;
            break;
        }
    }
    L_MUTEX_Unlock(RES_TSU);
    return d;
}

// In a window from 0 to 20 m with 480 rows, 5 m is row 120. The two early returns clamp to the
// window and also ensure that lower is above upper, so the divisor is not 0.
U32 u32DepthToPixel(SONAR_WINDOW* w, float fDepth, U32 u32ScreenHeight) {
    const float upper = w->fUpperDisplayedMetres, lower = w->fLowerDisplayedMetres;
    if (fDepth <= upper) return 0;
    if (fDepth > lower) return u32ScreenHeight;
    return (U32)(((fDepth - upper) * (float)u32ScreenHeight) / (lower - upper) + 0.5f);
}

// Returns TRUE only for new data, and only then writes the colour columns; otherwise the caller's
// columns stay as they were. The beam's ring moves by one column in either case, so an extra call
// would shift it against the windows. RES_TSU is held from before the fetch until the index has
// moved.
BOOLEAN bGetAccumulatorAndResample(BEAM b, COLOR* pColorColumnMain, COLOR* pColorColumnZoom,
                                   BOOLEAN bResample, BOOLEAN* pbNoiseTooHigh, COLOR* pColorColumnLower,
                                   COLOR* pColorColumnUpper) {
    HISTORY_STATE& h = g_sHistory;
    if (b >= STORED_BEAMS) return FALSE;
    BEAM_INFO& bi = h.sBeamInfo[b];
    const SONAR_VIEW_INFO& v = h.SonarViewInfo;
    const GRAYSCALE_TABLE* table = grayScaleTable(b);
    const BEAM blend = bi.beamBlend;
    BEAM_INFO* target = blend < HISTORY_BEAMS ? &h.sBeamInfo[blend] : nullptr;

    SONAR_WINDOW* pMain =
        bi.pMain ? bi.pMain : (target && target->pMain ? target->pMain : &default_sonar_window);
    SONAR_WINDOW* pLower = bi.pMain ? bi.pLowerMain : nullptr;
    SONAR_WINDOW* pUpper = bi.pMain ? bi.pUpperMain : nullptr;
    SONAR_WINDOW* pZoom = bi.pZoom ? bi.pZoom : (target ? target->pZoom : nullptr);
    SONAR_WINDOW* pDown = blend == BEAM_NADREL_PICTURE ? h.sBeamInfo[BEAM_NADREL_PICTURE].pMain : nullptr;

    FULL_SCREEN_TSU* store = bi.pTSUStore;
    L_MUTEX_LockWait(RES_TSU);
    const U32 n = store ? store->u32NextFreeColumn % TSU_STORE_COLUMNS : 0;
    TSU_STORE_COLUMN* col = store ? &store->aTsuStore[n] : nullptr;

    const U32 H = rows(pMain);
    U32 mainCount = span(pMain);
    const U32 t = S_TRANSDUCER_u8CurrentTransducer();
    if (h.bTerrainMode && (((b == 2 || b == 3) && T_N_HISTORY_bIsSideLookingTransducer(t)) ||
                           (b == 4 && T_N_HISTORY_bIsTrueWKTransducer(t)))) {
        // Terrain mode counts range along the bottom: with a lower limit of 50 m and a depth of 30
        // m, R is sqrt(2500 - 900) = 40 m, or 2103 samples at 1463 m/s.
        const float L = pMain->fLowerDisplayedMetres, D = h.fCurrentDepth;
        const float R = L * L > D * D ? sqrtf(L * L - D * D) : 0.0f;
        const U32 c = g_u32SpeedOfSoundInWater.load();
        mainCount = c ? ((U32)(R * 2000000.0f / (float)c) + 13) / 26 : 0;
    }

    const U32 Z = rows(pZoom);
    U8* zoomDest = au8ZoomColumn;
    U32 zoomOffset = 0, zoomCount = 0, zoomRows = Z;
    if (pZoom) {
        const U32 U = pZoom->u32UpperSample, L = pZoom->u32LowerSample;
        if (!v.bBottomLockZoom) {
            zoomOffset = U;
            zoomCount = span(pZoom);
        } else {
            // With bottom lock, U and L count up and down from the bottom. At depth sample 500
            // with U = 100 and L = 50, the zoom takes 150 samples from sample 400.
            const U32 d = T_N_PROCESS_u32GetSmoothedDepthInSamples(b);
            if (d >= U) {
                zoomOffset = d - U;
                zoomCount = U + L;
            } else {
                // The range reaches above the surface, so those rows are blanked and the rest keep
                // their scale. With d = 30, U = 100, L = 50 and 300 rows, k is 300 * 70 / 150 =
                // 140; the other 160 rows show 80 samples, still two rows each.
                const U32 k = U + L ? std::min<U32>((U32)(((U64)Z * (U - d)) / (U + L)), Z) : 0;
                memset(au8ZoomColumn, 0, k);
                zoomDest = au8ZoomColumn + k;
                zoomRows = Z - k;
                zoomCount = d + L;
            }
        }
    }
    const U32 m = rows(pDown);

    BOOLEAN noise = FALSE;
    const ACCUMULATOR_STATUS status = T_N_PROCESS_eGetDataForDisplay(
        b, col, au8MainColumn, pMain->u32UpperSample, mainCount, pZoom ? zoomDest : nullptr, zoomOffset,
        zoomCount, pDown ? au8NadrelImagingColumn : nullptr, pDown ? pDown->u32UpperSample : 0,
        span(pDown ? pDown : pMain) * (pDown != nullptr), &bi.FishList, H, zoomRows, m, bResample, &noise,
        pLower ? au8LowerColumn : nullptr, rows(pLower), pUpper ? au8UpperColumn : nullptr, rows(pUpper));
    if (pbNoiseTooHigh) *pbNoiseTooHigh = noise;

    BOOLEAN result = FALSE;
    if (status == ACCUMULATOR_HAD_NEW_DATA) {
        result = TRUE;
        U32 black = H;
        float fDepth = 0;
        const BEAM wb = pMain->Beam;
        if (v.BottomView == POST_PROCESS_BOTTOM_BLACK && wb != 2 && wb != 3 && !(wb == 4 && h.bIsTrueWK)) {
            // The ring index has not moved yet, so when scrolling forward this looks at the five
            // columns before the current one.
            fDepth = fLookbackForDepth(store, 5);
            if (fDepth > 0) black = u32DepthToPixel(pMain, fDepth, H);
        }
        S_GRAYSCALE_vCategorize(au8MainColumn, pColorColumnMain, nullptr, H, table, black, bi.s8Gain);
        if (h.CurrentView == (LAYER_ID)36) {
            if (pLower && pColorColumnLower)
                S_GRAYSCALE_vCategorize(au8LowerColumn, pColorColumnLower, nullptr, rows(pLower), table,
                                        black, bi.s8Gain);
            if (pUpper && pColorColumnUpper)
                S_GRAYSCALE_vCategorize(au8UpperColumn, pColorColumnUpper, nullptr, rows(pUpper), table,
                                        black, bi.s8Gain);
        }
        SONAR_WINDOW* w6 = h.sBeamInfo[BEAM_NADREL_PICTURE].pMain;
        const U32 m6 = w6 ? w6->u32HistoryHeight : 0;
        if (w6 && m6 <= HISTORY_BITMAP_ROWS) {
            // The down-looking picture is built over several calls, so order matters: beams 1 and
            // 2 only save their columns, and beam 3 then combines them. With bIsTrueWK, beam 4
            // takes the place of 2 and 3.
            if (b == 1) {
                memcpy(au8NadrelImagingColumn2DSave, au8NadrelImagingColumn, m6);
            } else if (b == 2 && !h.bIsTrueWK) {
                memcpy(au8NadrelImagingColumnSave, au8NadrelImagingColumn, m6);
            } else if ((b == 3 && !h.bIsTrueWK) || b == 4) {
                if (b == 4 && h.bIsTrueWK) memcpy(au8NadrelImagingColumnSave, au8NadrelImagingColumn, m6);
                vCombineNadrelImagingBeams(au8NadrelImagingColumnSave, au8NadrelImagingColumn,
                                           au8NadrelImagingColumn2DSave, au8NadrelImagingColumnSave,
                                           h.fCurrentDepth, FALSE);
                if (h.sbWkFilterNeedsInit) {
                    memset(h.su8Filter, 0, sizeof h.su8Filter);
                    h.sbWkFilterNeedsInit = FALSE;
                }
                if (h.u32NadrelImagingFilter != 0)
                    S_FILTER_v2D_Side_Imaging_Filter(
                        m6, au8NadrelImagingColumnSave, au8NadrelImagingColumnSave,
                        (FILTER_TYPE)h.u32NadrelImagingFilter, &h.s32Line, h.su8Filter, 480);
                S_GRAYSCALE_vCategorize(au8NadrelImagingColumnSave, s_aColorColumnNadrelImaging, nullptr, m6,
                                        &h.NadrelImagingGrayScaleTable[0], black, bi.s8Gain);
            }
        }
        // The trace must follow the colouring, which would overwrite it. Beam 4 paints into the
        // down-looking column, limited to the smaller height; without that window m6 is 0 and
        // nothing is painted.
        if (h.bDrawDepthLine && col) {
            if (b == 4)
                paintBottomTrace(b, *col, pMain, std::min(H, m6), s_aColorColumnNadrelImaging);
            else
                paintBottomTrace(b, *col, pMain, H, pColorColumnMain);
        }
        if (pZoom) {
            const U32 zb = fDepth > 0 ? u32DepthToPixel(pZoom, fDepth, Z) : Z;
            S_GRAYSCALE_vCategorize(au8ZoomColumn, pColorColumnZoom, nullptr, Z, table, zb, bi.s8Gain);
        }
        S_PESCAL_vAddFishTargetListToHistory(&bi.FishHistory, &bi.FishList);
        if (v.bPescal) S_PESCAL_vCheckAlarm(&bi.FishHistory, s_FishAlarmSize);
        if (target) {
            // The first beam to report replaces the target's list, and later ones are merged into
            // it for as long as bFishListDirty stays set.
            if (target->bFishListDirty) {
                S_PESCAL_vMergeFishTargetLists(&target->FishList, &bi.FishList);
            } else {
                target->bFishListDirty = TRUE;
                S_PESCAL_vCopyFishTargetList(&target->FishList, &bi.FishList);
            }
            for (FISH_TARGET& f : target->FishList.target) f.pPreviousInstance = nullptr;
        }
    } else if (status == ACCUMULATOR_HAD_NO_NEW_DATA && bi.bPinging) {
        // A pinging beam with nothing new repeats its last column, which avoids a gap. Scrolling
        // backwards fills the ring downwards, so there the last one written is n + 1.
        if (col) {
            const U32 from = h.bReverseScroll ? (n == TSU_STORE_COLUMNS - 1 ? 0 : n + 1)
                                              : (n == 0 ? TSU_STORE_COLUMNS - 1 : n - 1);
            S_TSU_vCopyTsuColumn(col, &store->aTsuStore[from]);
        }
        S_PESCAL_vDuplicateFishTargetListInHistory(&bi.FishHistory);
    } else {
        // A blank column is still used up, so that the beam's ring stays in step with the picture.
        if (col) emptyColumn(*col);
        S_PESCAL_vAddEmptyFishTargetListToHistory(&bi.FishHistory);
    }

    if (store) {
        if (!h.bReverseScroll) {
            store->u32NextFreeColumn = n + 1 == TSU_STORE_COLUMNS ? 0 : n + 1;
            if (store->u32ColumnsInUse < TSU_STORE_COLUMNS) store->u32ColumnsInUse++;
        } else {
            store->u32NextFreeColumn = n == 0 ? TSU_STORE_COLUMNS - 1 : n - 1;
            publishNewest(b, *store);
            // Backward playback without new data from a beam that is not pinging gives up one
            // stored column per call; the last test keeps the count from wrapping below 0.
            if (playback() && status != ACCUMULATOR_HAD_NEW_DATA && !bi.bPinging && store->u32ColumnsInUse)
                store->u32ColumnsInUse--;
        }
    }
    L_MUTEX_Unlock(RES_TSU);
    return result;
}

// Returns whether the stored column for the main window holds data; bNewData comes back unchanged
// if the beam has no store or no main window to draw for.
BOOLEAN T_N_HISTORY_bRecolourFromStore(BEAM b, COLOR* pColorColumnMain, COLOR* pColorColumnZoom,
                                       BOOLEAN bNewData) {
    HISTORY_STATE& h = g_sHistory;
    if (b >= STORED_BEAMS || !h.sBeamInfo[b].pTSUStore) return bNewData;
    BEAM_INFO& bi = h.sBeamInfo[b];
    const GRAYSCALE_TABLE* table = grayScaleTable(b);
    BEAM_INFO* target = bi.beamBlend < HISTORY_BEAMS ? &h.sBeamInfo[bi.beamBlend] : nullptr;
    const FULL_SCREEN_TSU& s = *bi.pTSUStore;
    const U32 N = s.u32NextFreeColumn;
    L_MUTEX_LockWait(RES_TSU);
    auto at = [&](const SONAR_WINDOW* w) -> const TSU_STORE_COLUMN& {
        // The window's next free column serves as the number of steps back from N: with N = 10 and
        // a window at 3, column 7 is read. Adding TSU_STORE_COLUMNS first keeps the unsigned
        // difference from wrapping.
        return s.aTsuStore[(N + TSU_STORE_COLUMNS - w->ScreenHistory.u16NextFreeColumn % TSU_STORE_COLUMNS) %
                           TSU_STORE_COLUMNS];
    };
    SONAR_WINDOW* pMain = bi.pMain ? bi.pMain : (target ? target->pMain : nullptr);
    if (pMain) bNewData = recolour(at(pMain), pMain, pColorColumnMain, table, bi.s8Gain);
    SONAR_WINDOW* pZoom = bi.pZoom ? bi.pZoom : (target ? target->pZoom : nullptr);
    if (pZoom) recolour(at(pZoom), pZoom, pColorColumnZoom, table, bi.s8Gain);
    L_MUTEX_Unlock(RES_TSU);
    return bNewData;
}
