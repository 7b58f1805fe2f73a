/*
 * Fills and copies 16-bit pixel bitmaps, by whole buffer, by row or by single pixel. Buffer rows
 * are addressed with the padded pixel width as pitch, while the logical and physical helpers turn
 * coordinates into row addresses.
 */
#include "graphics/g_bmp.h"

#include <algorithm>

#include "graphics/g_pixel.h"
#include "platform/dd_util.h"

void G_BMP_vSet(const BITMAP* pDest, const COLOR color) {
    const size_t n = (size_t)pDest->__u32PixelWidthOfBuffer * pDest->__u32PixelHeightOfBuffer;
    std::fill_n(reinterpret_cast<U16*>(pDest->pBuffer), n, color);
}

void G_BMP_vCopyRegion(BITMAP* pbitmapSource, BITMAP* pbitmapDestination, PIXEL pixSource,
                       PIXEL pixDestination, U32 u32Length) {
    if (u32Length == 0) return;
    const U16* src = reinterpret_cast<const U16*>(pbitmapSource->pBuffer) + pixSource;
    U16* dst = reinterpret_cast<U16*>(pbitmapDestination->pBuffer) + pixDestination;
    const ptrdiff_t sp = pbitmapSource->__u32PixelWidthOfBuffer,
                    dp = pbitmapDestination->__u32PixelWidthOfBuffer;
    // The row count is the source's full-screen height, so a smaller pixels_high does not shorten
    // the copy and the destination needs that many rows too.
    for (S32 i = 0; i < pbitmapSource->pixels_high_full_screen; i++)
        DD_UTIL_Memcpy(dst + i * dp, src + i * sp, u32Length * 2);
}

void G_BMP_vCopyPhysicalToLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest,
                                  const BITMAP* pSrcBitmap, const POINT* pSrc, U32 u32Width, U32 u32Height,
                                  const COLOR colorTransparency) {
    for (U32 j = 0; j < u32Height; j++) {
        // Physical rows run downwards and logical ones upwards, so j = 0, the bottom row, reads
        // the block's last physical row.
        const U16* row = G_PIXEL_pu16Physical(pSrcBitmap, pSrc->x, pSrc->y + (S32)(u32Height - 1 - j));
        for (U32 i = 0; i < u32Width; i++) {
            if (colorTransparency != G_BMP_NO_TRANSPARENCY && row[i] == colorTransparency) continue;
            G_PIXEL_vPut(pDestBitmap, pLogicalDest->x + (S32)i, pLogicalDest->y + (S32)j, row[i]);
        }
    }
}

void G_BMP_vPlaceLogicalOnLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest,
                                  const BITMAP* pSrcBitmap, const POINT* pLogicalSrc, U32 u32Width,
                                  U32 u32Height) {
    // Going from the highest row down lets a block move upwards within one bitmap without
    // overwriting rows still to be read. A height of 0 starts at -1 and copies nothing.
    for (S32 j = (S32)u32Height - 1; j >= 0; j--) {
        DD_UTIL_Memcpy(G_PIXEL_pu16Logical(pDestBitmap, pLogicalDest->x, pLogicalDest->y + j),
                       G_PIXEL_pu16Logical(pSrcBitmap, pLogicalSrc->x, pLogicalSrc->y + j), u32Width * 2);
    }
}
