#pragma once
// Types shared by all drawing code: colours, coordinates, bitmaps, images and icons.

#include <stddef.h>

#include "runtime/types.h"

// RGB565: red in bits 15-11, green in bits 10-5, blue in bits 4-0.
typedef U16 COLOR;
typedef S32 PIXEL;
// Pixel k of a patterned line is drawn when bit 15 - (k mod 16) is set.
typedef U16 PATTERN;

// y counts up from the bottom edge.
typedef struct {
    PIXEL x;
    PIXEL y;
} POINT;

// A buffer of RGB565 pixels, top row first, addressed in logical coordinates with y up from the
// bottom row. Clip rectangles are inclusive on all sides; a pane of a larger picture is a copy
// of the record with narrowed clip rectangles, and the vertical flip stays on
// pixels_high_full_screen.
typedef struct {
    U32* pBuffer;  // 4-byte aligned
    S32 pixels_wide;
    S32 pixels_high;
    PIXEL s32ClipLeft;
    PIXEL s32ClipTop;  // the larger y
    PIXEL s32ClipRight;
    PIXEL s32ClipBottom;
    S32 pixels_wide_full_screen;
    S32 pixels_high_full_screen;
    PIXEL s32ClipLeft_full_screen;
    PIXEL s32ClipTop_full_screen;
    PIXEL s32ClipRight_full_screen;
    PIXEL s32ClipBottom_full_screen;
    U32 __u32PixelWidthOfBuffer;   // row pitch in pixels, even
    U32 __u32PixelHeightOfBuffer;  // rows, even
} BITMAP;

// 16-bit image (COLOR values) and 32-bit image (R, G, B, A bytes per pixel), bottom row first.
typedef struct {
    const void* data;
    const void* mask;
    S32 s32Width;
    S32 s32Height;
    U32 eCompression;
} IMAGE;

typedef struct {
    const void* data;
    const void* mask;
    S32 s32Width;
    S32 s32Height;
    U32 eCompression;
} IMAGE32;

enum ICON_COMPRESSION : U32 {
    ICON_PADDED_BITMAPS = 0,
    ICON_UNPADDED_BUFFERS = 1,
    ICON_TRANSPARENT_COLOR = 2,
    ICON_RLE_BUFFERS = 3,
    ICON_RLE_TRANSPARENT_COLOR = 4,
    ICON_PNG_IMAGE32 = 5,
};

// An ICON_PNG_IMAGE32 icon has the layout of IMAGE32. The run-length forms carry the lengths
// of their streams in bytes (the mask's only in ICON_RLE_BUFFERS); drawing stops where a
// stream ends.
typedef struct tag_ICON {
    const void* pBitmap;
    const void* pMask;
    S32 nWidth;
    S32 nHeight;
    ICON_COMPRESSION eCompression;
    U32 u32BitmapBytes = 0;
    U32 u32MaskBytes = 0;
} ICON;

enum G_ICON_ROTATION : int {
    G_ICON_ROTATE_0 = 0,
    G_ICON_ROTATE_90 = 1,
    G_ICON_ROTATE_180 = 2,
    G_ICON_ROTATE_270 = 3,
};

// Maps icon pixel (x, y) to the bitmap and writes it.
typedef void G_ICON_PUT_PIXEL_FUNCTION(BITMAP* pDest, const POINT* pptAnchor, S32 s32X, S32 s32Y, COLOR color,
                                       void* vpOther);

// Channel access of RGB565 colours.
constexpr U32 G_COLOR_u32Red(COLOR c) {
    return (U32)(c >> 11) & 0x1F;
}
constexpr U32 G_COLOR_u32Green(COLOR c) {
    return (U32)(c >> 5) & 0x3F;
}
constexpr U32 G_COLOR_u32Blue(COLOR c) {
    return (U32)c & 0x1F;
}
constexpr COLOR G_COLOR_colorFromChannels(U32 r5, U32 g6, U32 b5) {
    return (COLOR)(((r5 & 0x1F) << 11) | ((g6 & 0x3F) << 5) | (b5 & 0x1F));
}
// The RGB565 colour of 8-bit channels, as images convert them.
constexpr COLOR G_COLOR_colorFromRGB888(U32 r, U32 g, U32 b) {
    return (COLOR)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// An RGBA icon is read as an IMAGE32: the fields they share lie at the same places.
static_assert(offsetof(IMAGE32, data) == offsetof(ICON, pBitmap) &&
                  offsetof(IMAGE32, mask) == offsetof(ICON, pMask) &&
                  offsetof(IMAGE32, s32Width) == offsetof(ICON, nWidth) &&
                  offsetof(IMAGE32, s32Height) == offsetof(ICON, nHeight) &&
                  offsetof(IMAGE32, eCompression) == offsetof(ICON, eCompression),
              "an RGBA icon is read as an IMAGE32");
