/*
 * Points a view's graphics context at its bitmap's pixel buffer, clips it and sets fixed zoom and
 * direction.
 */
#include "base/u_nav_view.h"

void T_NAV_vBindContext(NAV_VIEW_INFO* pNVI) {
    const BITMAP* b = pNVI->pBitmap;
    gr_InitGC(&pNVI->GrContext, PIXELDIM{(SINT)b->__u32PixelWidthOfBuffer, b->pixels_high_full_screen},
              b->pBuffer);
    // Clip edges are inclusive, so left 0 and right 319 make a width of 320.
    gr_SetClipArea(&pNVI->GrContext, b->s32ClipLeft, b->s32ClipBottom, b->s32ClipRight - b->s32ClipLeft + 1,
                   b->s32ClipTop - b->s32ClipBottom + 1);
    // Track dots and dashes at their own size.
    gr_SetBitmapZoom(&pNVI->GrContext, 1, 1);
    gr_SetBitmapDirection(&pNVI->GrContext, 0);
    gr_SetPatternZoom(&pNVI->GrContext, 1, 1);
}
