/*
 * Draws the fish symbols of the history ring in three layouts: a plain or slanted scroll, a view
 * locked to the bottom, and a vertically scrolling view. Each drawing call rejects an empty depth
 * range, takes RES_PESCAL, narrows a copy of the bitmap to its area, then walks from the newest
 * column back through the ring. A fish's depth is scaled linearly to a pixel, and its symbol comes
 * from a table by beam and size. The first two layouts can also print a number above the symbol.
 */
#include <stdio.h>

#include <algorithm>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "runtime/l_mutex.h"
#include "sonar/s_pescal.h"
#include "sonar/s_pescal_icons.h"

namespace {

constexpr U32 kLabelAlphaVector = 3355443;
constexpr COLOR kLabelBoxColor = 0x3A08;
// Rows count upward from the bottom of the screen, so an area of 400 rows under the top edge runs
// from 480 - 400 = 80 to 479.
constexpr PIXEL kScreenTopRow = 479;
constexpr PIXEL kScreenRows = 480;

// Rows are indexed by beam and columns by FISH_SIZE, so the order of entries matters. The null row
// lets beam 4 pass the index check and still draw nothing.
const ICON* const FishIconsHorizontal[5][3] = {
    {&SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon},
    {&Smfish_icon, &Medfish_icon, &Lrgfish_icon},
    {&fish_scl_icon, &fish_mcl_icon, &fish_lcl_icon},
    {&fish_scr_icon, &fish_mcr_icon, &fish_lcr_icon},
    {nullptr, nullptr, nullptr},
};

const ICON* const FishIconsVertical[5][3] = {
    {&SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon},
    {&Smfish_icon, &Medfish_icon, &Lrgfish_icon},
    {&VertFishS_icon, &VertFishM_icon, &VertFishL_icon},
    {&VertFishS_icon, &VertFishM_icon, &VertFishL_icon},
    {nullptr, nullptr, nullptr},
};

// Holds the mutex for a scope, so the continue and break paths of the drawing loops can't leave it
// locked. Copying is deleted because a copy would unlock a second time.
struct PescalLock {
    PescalLock() { L_MUTEX_LockWait(RES_PESCAL); }
    ~PescalLock() { L_MUTEX_Unlock(RES_PESCAL); }
    PescalLock(const PescalLock&) = delete;
    PescalLock& operator=(const PescalLock&) = delete;
};

// Steps one column back in the ring: 5 gives 4, and 0 wraps to 819.
U16 olderColumn(U32 index) {
    return index == 0 ? (U16)(FISH_HISTORY_COLUMNS - 1) : (U16)(index - 1);
}

// A copy of the bitmap whose clip rectangle is narrowed to the given one.
BITMAP clippedCopy(const BITMAP* pBmp, PIXEL left, PIXEL right, PIXEL bottom, PIXEL top) {
    // Limits are only ever tightened, so a clip already set by the caller still holds, and the
    // caller's own bitmap keeps its rectangle.
    BITMAP b = *pBmp;
    b.s32ClipLeft = std::max(b.s32ClipLeft, left);
    b.s32ClipRight = std::min(b.s32ClipRight, right);
    b.s32ClipBottom = std::max(b.s32ClipBottom, bottom);
    b.s32ClipTop = std::min(b.s32ClipTop, top);
    return b;
}

// The depth (or height) of a fish as printed above its symbol.
void vDrawLabel(BITMAP* pBmp, S64 s64Samples, PIXEL x, PIXEL textY, UNIT_TYPE DepthUnits, COLOR NumberColor) {
    // With a sound speed of 1500, 400 samples give 1500 * 5e-7 * 10400 = 7.8 metres. The count is
    // signed because the bottom-lock view passes a difference.
    const double metres = g_u32SpeedOfSoundInWater * 5e-7 * (double)(s64Samples * 26);
    const double value = dGenericConvert(metres, U_METRES, DepthUnits);
    char narrow[24];
    // The limit is 9.95 and not 10 because one decimal would round 9.96 to "10.0"; this way it
    // prints as "10".
    snprintf(narrow, sizeof narrow, value < 9.95 ? "%.1f" : "%.0f", value);
    const bool bWide = U_WSTRING_bIsUnicodeLanguage();
    const FONT_DEF* pFont = bWide ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
    // Twice the size of the narrow buffer, leaving two bytes for each character in the wide case.
    char text[48];
    if (bWide)
        U_WSTRING_vAscii2Unicode(text, narrow, sizeof text, TRUE);
    else
        snprintf(text, sizeof text, "%s", narrow);
    const U32 width = G_STRING_u32GetWidth(pFont, text);
    POINT at = {x - (PIXEL)(width / 2) - 1, textY};
    const POINT box = {at.x - 3, at.y - 3};
    // Computed as signed so that an ascender above 23 skips the box instead of wrapping to a huge
    // unsigned height. The box goes down before the text, which it would otherwise cover.
    const S32 boxHeight = 23 - (S32)G_FONTS_u32GetAscenderHeight(pFont);
    if (boxHeight > 0)
        G_BOX_vDrawFilledAlpha(pBmp, kLabelBoxColor, &box, width + 5, (U32)boxHeight,
                               T_INFO_u8ConvertAlphaVector(kLabelAlphaVector));
    G_STRING_vPut(pBmp, NumberColor, &at, pFont, text);
}

// Both indices are checked before the table is read. Beam 4 is in range but yields null, so
// callers must test the result.
const ICON* iconOf(const ICON* const table[5][3], const FISH_TARGET& f) {
    if (f.beam > 4 || f.u8Size > 2) return nullptr;
    return table[f.beam][f.u8Size];
}

}  // namespace

const ICON* S_PESCAL_pGetFishIcon(U8 beam, U8 u8Size, BOOLEAN bVertical) {
    if (beam > 4 || u8Size > 2) return nullptr;
    return bVertical ? FishIconsVertical[beam][u8Size] : FishIconsHorizontal[beam][u8Size];
}

void S_PESCAL_vDrawStandardFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory, PIXEL OldestColumn,
                                       PIXEL NewestColumn, PIXEL BottomPixel, PIXEL TopPixel,
                                       U32 u32UpperSamples, U32 u32LowerSamples, UNIT_TYPE DepthUnits,
                                       COLOR NumberColor, BOOLEAN bSlanted) {
    // Keeps the range below positive, as it is the divisor of the depth scaling.
    if (u32LowerSamples <= u32UpperSamples) return;
    PescalLock lock;
    const PIXEL span =
        OldestColumn > NewestColumn ? OldestColumn - NewestColumn : NewestColumn - OldestColumn;
    // In a slanted drawing the oldest column ends up span rows lower than the newest, so the clip
    // area is extended downward by that amount.
    BITMAP b = clippedCopy(pBmp, std::min(OldestColumn, NewestColumn), std::max(OldestColumn, NewestColumn),
                           bSlanted ? BottomPixel - span : BottomPixel, TopPixel);
    const PIXEL step = NewestColumn < OldestColumn ? 1 : -1;
    U32 index = pTargetHistory->u16IndexToMostRecentTargets;
    // While scrolling in reverse, the newest drawn column is the one before the recorded index.
    if (S_PESCAL_bGetReverseScroll()) index = olderColumn(index);
    PIXEL bottom = BottomPixel, top = TopPixel;
    const S64 range = (S64)u32LowerSamples - u32UpperSamples;
    // Runs from newest to oldest in whichever direction that lies on screen. The end test comes
    // after the drawing, so the oldest column is included and equal columns still draw one.
    for (PIXEL column = NewestColumn;; column += step) {
        const FISH_TARGET_LIST& l = pTargetHistory->Items[index];
        for (U32 k = 0; k < l.u8NumberOfTargets && k < FISH_PER_LIST; k++) {
            const FISH_TARGET& f = l.target[k];
            if (f.bIgnoreThisFish || f.u32DepthInSamples <= u32UpperSamples ||
                f.u32DepthInSamples >= u32LowerSamples)
                continue;
            const ICON* pIcon = iconOf(FishIconsHorizontal, f);
            if (!pIcon) continue;
            // With top 99, bottom 0 and a range of 0 to 1000 samples, depth 500 gives 100 - 500 *
            // 100 / 1000 = row 50. The 64-bit product avoids overflow at large depths.
            const PIXEL y =
                top + 1 - (PIXEL)(((S64)f.u32DepthInSamples - u32UpperSamples) * (top - bottom + 1) / range);
            const POINT at = {column - pIcon->nWidth / 2, y + 1};
            G_ICON_vPut(&b, pIcon, &at);
            if (f.bPescalPlusThisFish)
                vDrawLabel(&b, f.u32DepthInSamples, column, y + pIcon->nHeight + 4, DepthUnits, NumberColor);
        }
        if (column == OldestColumn) break;
        index = olderColumn(index);
        if (bSlanted) {
            bottom--;
            top--;
        }
    }
}

void S_PESCAL_vDrawBottomLockFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory,
                                         const FULL_SCREEN_TSU* pTSUStore, PIXEL LeftHandEdgePixel,
                                         PIXEL RightHandEdgePixel, U32 u32DisplayHeight, U32 u32UpperSamples,
                                         U32 u32LowerSamples, UNIT_TYPE DepthUnits, COLOR NumberColor) {
    // The window reaches from u32UpperSamples above the bottom to u32LowerSamples below it, so its
    // size is the sum of both.
    const S64 span = (S64)u32UpperSamples + u32LowerSamples;
    if (span == 0 || RightHandEdgePixel < LeftHandEdgePixel) return;
    PescalLock lock;
    BITMAP b = clippedCopy(pBmp, LeftHandEdgePixel, RightHandEdgePixel, kScreenRows - (PIXEL)u32DisplayHeight,
                           kScreenTopRow);
    U32 index = pTargetHistory->u16IndexToMostRecentTargets;
    // The store is walked with the same wrap as the fish ring, which requires both to have the
    // same number of columns. The newest stored column is the one before the next free one.
    U32 store = olderColumn(pTSUStore->u32NextFreeColumn % TSU_STORE_COLUMNS);
    for (PIXEL column = RightHandEdgePixel; column >= LeftHandEdgePixel; column--) {
        // Signed, so that bottom - u32UpperSamples may go below zero in shallow water without
        // wrapping.
        const S64 bottom = pTSUStore->aTsuStore[store].u32SmoothedDepthInSamples;
        const FISH_TARGET_LIST& l = pTargetHistory->Items[index];
        for (U32 k = 0; k < l.u8NumberOfTargets && k < FISH_PER_LIST; k++) {
            const FISH_TARGET& f = l.target[k];
            const S64 depth = f.u32DepthInSamples;
            if (f.bIgnoreThisFish || depth <= bottom - u32UpperSamples || depth >= bottom + u32LowerSamples)
                continue;
            const ICON* pIcon = iconOf(FishIconsHorizontal, f);
            if (!pIcon) continue;
            // With a height of 400, upper 300, lower 100 and bottom 1000, a fish at 900 gives 480
            // - 400 * 200 / 400 = row 280.
            const PIXEL y =
                kScreenRows - (PIXEL)((S64)u32DisplayHeight * (depth + u32UpperSamples - bottom) / span);
            const POINT at = {column - pIcon->nWidth / 2, y + 1};
            G_ICON_vPut(&b, pIcon, &at);
            if (f.bPescalPlusThisFish)
                vDrawLabel(&b, bottom - depth, column, y + pIcon->nHeight + 4, DepthUnits, NumberColor);
        }
        index = olderColumn(index);
        store = olderColumn(store);
    }
}

void S_PESCAL_vDrawVerticalFishHistory(FISH_TARGET_HISTORY* pTargetHistory, BITMAP* pBmp,
                                       const POINT* pDeepestOldest, const POINT* pShallowestYoungest,
                                       U32 u32LowerSamples, UNIT_TYPE, BOOLEAN bWyvrelActive) {
    if (u32LowerSamples == 0) return;
    PescalLock lock;
    const POINT deep = *pDeepestOldest, shallow = *pShallowestYoungest;
    BITMAP b = clippedCopy(pBmp, std::min(deep.x, shallow.x), std::max(deep.x, shallow.x),
                           std::min(deep.y, shallow.y), std::max(deep.y, shallow.y));
    const S32 rows = shallow.y - deep.y + 1;
    const S64 width = (shallow.x > deep.x ? shallow.x - deep.x : deep.x - shallow.x) + 1;
    U32 index = pTargetHistory->u16IndexToMostRecentTargets;
    // One ring column per row, newest at the shallow point's row and older ones below it.
    for (S32 i = 0; i < rows; i++, index = olderColumn(index)) {
        const PIXEL row = shallow.y - i;
        if (row < 0) continue;
        const FISH_TARGET_LIST& l = pTargetHistory->Items[index];
        for (U32 k = 0; k < l.u8NumberOfTargets && k < FISH_PER_LIST; k++) {
            const FISH_TARGET& f = l.target[k];
            // The beam is checked here because the bWyvrelActive case indexes the table directly,
            // without iconOf.
            if (f.bIgnoreThisFish || f.u32DepthInSamples >= u32LowerSamples || f.beam > 4) continue;
            const ICON* pIcon =
                bWyvrelActive ? FishIconsVertical[f.beam][FISH_SIZE_MEDIUM] : iconOf(FishIconsVertical, f);
            if (!pIcon) continue;
            const S64 depth = f.u32DepthInSamples;
            // The symbol lies on the shallow side of its depth in both directions. With shallow.x
            // 0, deep.x 399 and 800 samples, depth 400 maps to 200, and a symbol 7 wide starts at
            // 193.
            const PIXEL x = shallow.x < deep.x
                                ? shallow.x + (PIXEL)(depth * width / u32LowerSamples) - pIcon->nWidth
                                : shallow.x - (PIXEL)(width * depth / u32LowerSamples) + 1;
            const POINT at = {x, row - pIcon->nHeight / 2};
            G_ICON_vPut(&b, pIcon, &at);
            // One medium symbol per row is enough here; fish skipped above don't count as that
            // one.
            if (bWyvrelActive) break;
        }
    }
}
