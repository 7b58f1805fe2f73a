/*
 * Draws RGB565 pictures upward from their lower-left point, handing the pixels one by one to
 * G_PIXEL_vPut. Run-length rows differ in length, so putRunLength has to decode from the first row
 * on; G_IMAGE_PART_vPut instead jumps to a row by its index, which works for plain data alone.
 */
#include "graphics/g_image.h"
#include "graphics/g_pixel.h"

namespace {

constexpr COLOR kRunMarker = 0xFFFF;

float clampFraction(float f) {
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}

// Reads nRows rows of run-length data and draws the first nCols pixels of each; the rest of a
// row is read past so that every row starts with its own data.
void putRunLength(BITMAP* pDest, const IMAGE* pImage, const POINT* ll, S32 nCols, S32 nRows) {
    const COLOR* p = static_cast<const COLOR*>(pImage->data);
    const S32 width = pImage->s32Width;
    for (S32 row = 0; row < nRows; row++) {
        // A run marker at the start of a row repeats colour 0, because the last colour does not
        // carry over from the row before.
        COLOR last = 0;
        S32 col = 0;
        while (col < width) {
            const COLOR v = *p++;
            if (v == kRunMarker) {
                // The count is cut off at the end of the row. With width 5, the data 1234 FFFF
                // 0003 ABCD puts 1234 in column 0 and again in columns 1 to 3, then ABCD in column
                // 4.
                for (U32 n = *p++; n > 0 && col < width; n--, col++) {
                    if (col < nCols) G_PIXEL_vPut(pDest, ll->x + col, ll->y + row, last);
                }
            } else {
                last = v;
                if (col < nCols) G_PIXEL_vPut(pDest, ll->x + col, ll->y + row, v);
                col++;
            }
        }
    }
}

}  // namespace

void G_IMAGE_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft) {
    putRunLength(pDest, pImage, pptLowerLeft, pImage->s32Width, pImage->s32Height);
}

void G_IMAGE_PART_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                       float fHightPercent) {
    // Fractions above 1 would read past the picture's data.
    const S32 rows = (S32)(clampFraction(fHightPercent) * pImage->s32Height);
    // Parts of a pixel are dropped: half of 5 columns is 2.
    const S32 cols = (S32)(clampFraction(fwidthPercent) * pImage->s32Width);
    const COLOR* data = static_cast<const COLOR*>(pImage->data);
    for (S32 row = 0; row < rows; row++) {
        const COLOR* p = data + (ptrdiff_t)row * pImage->s32Width;
        for (S32 col = 0; col < cols; col++)
            G_PIXEL_vPut(pDest, pptLowerLeft->x + col, pptLowerLeft->y + row, p[col]);
    }
}

void G_IMAGE_PART_vPutNew(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                          float fHightPercent) {
    const S32 rows = (S32)(clampFraction(fHightPercent) * pImage->s32Height);
    if (rows < 1) return;
    const S32 cols = (S32)(clampFraction(fwidthPercent) * pImage->s32Width);
    putRunLength(pDest, pImage, pptLowerLeft, cols, rows);
}
