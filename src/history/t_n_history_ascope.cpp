/*
 * Draws 480 echo values as a strip of horizontal bars, one per screen row, in one of two styles.
 * The mono style clears the strip and then draws bars of a single colour from the left edge. The
 * colour style first turns the values into colours and ranks, then centres bars whose length comes
 * from the rank table and paints the rest of the row itself.
 */
#include "history/t_n_history_ascope.h"

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "runtime/h_database.h"

// Bar lengths by rank, in 256ths of the strip width.
const S32 s_s32ColorAScopeLength2D[32] = {0,   16,  24,  32,  40,  48,  56,  64,  72,  80,  88,
                                          96,  104, 112, 120, 128, 136, 144, 152, 160, 168, 176,
                                          184, 192, 200, 208, 216, 224, 232, 240, 248, 256};

namespace {

constexpr U32 kRows = 480;
COLOR ColorRTSColumn[kRows];
S32 ColorRTSIndex[kRows];

void line(BITMAP* pBitmap, COLOR colour, S32 x1, S32 x2, S32 y) {
    POINT a = {x1, y}, b = {x2, y};
    G_LINE_vDraw(pBitmap, colour, &a, &b);
}

}  // namespace

void vDrawMonoAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U32 u32XOffset, U32 u32Width) {
    const HISTORY_STATE& h = g_sHistory;
    const U32 D = h.bSelectTvgView ? 180 : 256;
    // Pixels per echo unit in 16.16 fixed point: width 90 at full scale 180 gives 32768, so a
    // value of 100 becomes 50 pixels.
    const U32 step = (U32)(((U64)u32Width * 65536) / D);
    U32 palette = 0;
    H_DATABASE_bFetchU32(FCC("SSPL"), &palette);
    const bool light = (palette >= 8 && palette <= 17) || (palette >= 19 && palette <= 22);
    const COLOR bar = COLOR_colEntry(light ? 35 : 32);
    const POINT at = {(S32)u32XOffset, 0};
    G_BOX_vDrawFilled(pBitmap, h.BackGroundColor, &at, u32Width, kRows);
    for (U32 i = 0; i < kRows; i++) {
        const U32 end = u32XOffset + (U32)(((U64)pu8DirectData[i] * step) >> 16);
        if (end != u32XOffset) line(pBitmap, bar, (S32)u32XOffset, (S32)end, (S32)(479 - i));
    }
}

void vDrawColorAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U16 u16XOffset, U16 u16Width, S8 s8Gain) {
    const HISTORY_STATE& h = g_sHistory;
    S_GRAYSCALE_vCategorize(pu8DirectData, ColorRTSColumn, ColorRTSIndex, kRows,
                            &h.StandardBeamGrayScaleTable, 0, s8Gain);
    const S32 x0 = u16XOffset, w = u16Width;
    const COLOR bg = h.BackGroundColor;
    for (U32 i = 0; i < kRows; i++) {
        const S32 y = (S32)(479 - i);
        const S32 rank = ColorRTSIndex[i] < 0 ? 0 : ColorRTSIndex[i] > 31 ? 31 : ColorRTSIndex[i];
        // With w = 80, rank 15 looks up 128 and gives a 40 pixel bar from x0 + 20 to x0 + 59.
        const S32 b = s_s32ColorAScopeLength2D[rank] * w / 256;
        const COLOR colour = ColorRTSColumn[i];
        if (b == w) {
            line(pBitmap, colour, x0, x0 + w - 1, y);
        } else if (b < 1) {
            // Rank 0 lands here, and so does rank 1 in a strip narrower than 16 pixels.
            line(pBitmap, colour != 0 ? COLOR_colEntry(35) : bg, x0, x0 + w - 1, y);
        } else {
            const S32 c = x0 + (w - b) / 2;
            line(pBitmap, colour, c, c + b - 1, y);
            // No box is cleared beforehand, so both sides are repainted or an earlier, longer bar
            // would still show.
            if (c - 1 >= x0) line(pBitmap, bg, x0, c - 1, y);
            if (c + b <= x0 + w - 1) line(pBitmap, bg, c + b, x0 + w - 1, y);
        }
    }
}
