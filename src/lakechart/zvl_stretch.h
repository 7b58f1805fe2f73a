#pragma once
// Copies an 8-bit palette image into a ClPaletteBitmap at another size: chart tiles into the work
// bitmap of a render, symbols into the output bitmap with one colour transparent. Rectangles are
// given as x, y, width, height with y counted from the top row; the images are stored bottom row
// first. Both rectangles are clipped in fixed point (8.8, or 18.14 for an enlargement of more than
// 1.5 times in x), and every source colour is found in or added to the destination palette once
// per copy; a colour that no longer fits leaves its pixels unchanged. Both return 0, drawn or not.

#include "lakechart/chartlib.h"

int StretchZvlBits(ClChartInstance* instance, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                   const U8* pixels, int srcHeight, int srcWidth, int colourCount, const CL_RGBQUAD* quads);
// Source pixels whose quad's blue, green and red equal the three low bytes of transparentColour
// (blue lowest) are skipped when transparentOn is nonzero.
int TransparentStretchZvlBits(ClPaletteBitmap* bitmap, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                              int sh, const U8* pixels, int srcHeight, int srcWidth, int colourCount,
                              const CL_RGBQUAD* quads, int transparentOn, int transparentColour);

// A rectangle {x0, y0, x1, y1}, x1 and y1 exclusive; 64-bit, so that no cut can overflow.
struct ZVL_RECT {
    S64 x0, y0, x1, y1;
};

// Clip src against the source image and dst against the destination, carrying each cut to the
// other rectangle through the scales (8 fraction bits; ...OZ: 14). False when a scale is 0.
bool ClipRectangles(ZVL_RECT* src, ZVL_RECT* dst, int srcHeight, int srcWidth, int dstHeight, int dstWidth,
                    S64 scaleX, S64 scaleY);
bool ClipRectanglesOZ(ZVL_RECT* src, ZVL_RECT* dst, int srcHeight, int srcWidth, int dstHeight, int dstWidth,
                      S64 scaleX, S64 scaleY);
