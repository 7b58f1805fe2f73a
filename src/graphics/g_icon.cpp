/*
 * Draws icons of 4-bit pixels by looking each value up in a palette and passing the colour to a
 * put-pixel function, which also does the rotation. One walker serves all storage forms; each form
 * supplies a way to read the next value and a way to tell whether the pixel is hidden. Streamed
 * forms have no random access, so the walker must read every pixel in order, hidden or not. Icons
 * in the 32-bit image form are passed to the image code by the plain and the angle entry points.
 */
#include "graphics/g_icon.h"

#include "graphics/g_color.h"
#include "graphics/g_image.h"
#include "graphics/g_pixel.h"
#include "graphics/u_rle_nibble.h"

namespace {

// A mask value of 15 hides the pixel; any other value shows it.
constexpr U8 kMaskTransparent = 15;

// Set at platform set-up; the table's own palette until then.
const COLOR* s_pcolorLookup = gCOLOR_pcolColorTable + COLOR_ICON_PALETTE_INDEX;

// 4-bit pixel i of a padded bitmap: eight per 32-bit word, the first in the top four bits.
U8 paddedNibble(const BITMAP* b, S32 x, S32 r) {
    // The pitch is the padded width, counted in 4-bit pixels here. Pixel 10 lies in word 1 and is
    // shifted down by 20 bits.
    const size_t i = (size_t)x + (size_t)r * b->__u32PixelWidthOfBuffer;
    return (U8)((b->pBuffer[i / 8] >> (28 - 4 * (i % 8))) & 0xF);
}

// Running read position over unpadded 4-bit pixels.
struct NibbleCursor {
    const U8* p;
    bool high = true;
    explicit NibbleCursor(const void* data) : p(static_cast<const U8*>(data)) {}
    U8 next() {
        // The pointer moves on only after the low half: byte 0x3A gives 3, then 10. Rows are not
        // byte-aligned, so with a width of 3 the second row starts in the low half of the second
        // byte.
        U8 v = high ? (*p >> 4) : (*p++ & 0xF);
        high = !high;
        return v;
    }
};

G_ICON_PUT_PIXEL_FUNCTION* rotationFunction(S32 q) {
    switch (q) {
        case G_ICON_ROTATE_90:
            return G_ICON_vRot90PutPixel;
        case G_ICON_ROTATE_180:
            return G_ICON_vRot180PutPixel;
        case G_ICON_ROTATE_270:
            return G_ICON_vRot270PutPixel;
        // Any value that is not one of the three turns draws upright.
        default:
            return G_ICON_vRot0PutPixel;
    }
}

}  // namespace

void G_ICON_vRot0PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
    G_PIXEL_vPut(pDest, a->x + x, a->y + y, color);
}

// Turns clockwise about the anchor, as y points up: icon pixel (9, 3) lands 3 right of and 9 below
// it. The icon therefore extends down from the anchor instead of up.
void G_ICON_vRot90PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
    G_PIXEL_vPut(pDest, a->x + y, a->y - x, color);
}

void G_ICON_vRot180PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
    G_PIXEL_vPut(pDest, a->x - x, a->y - y, color);
}

// The opposite quarter turn: pixel (9, 3) lands 3 left of and 9 above the anchor.
void G_ICON_vRot270PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
    G_PIXEL_vPut(pDest, a->x - y, a->y + x, color);
}

void G_ICON_vSetIconPalette(const COLOR* pcolorTable) {
    // Keeps the pointer, not a copy. The table must outlive all later drawing, and changes to its
    // entries show in the next icon drawn.
    s_pcolorLookup = pcolorTable;
}

U32 G_ICON_u32GetWidth(const ICON* pIcon) {
    return pIcon ? (U32)pIcon->nWidth : 0;
}

U32 G_ICON_u32GetHeight(const ICON* pIcon) {
    return pIcon ? (U32)pIcon->nHeight : 0;
}

void G_ICON_vDecompressAndPutIndirect(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                                      G_ICON_PUT_PIXEL_FUNCTION* pPutPixel, void* vpOther) {
    if (!pIcon || pIcon->eCompression > ICON_RLE_TRANSPARENT_COLOR) return;
    const S32 w = pIcon->nWidth, h = pIcon->nHeight;
    const ICON_COMPRESSION form = pIcon->eCompression;
    // In these two forms pMask points to a single byte, the pixel value to leave out, so it is
    // required. In the others it is an optional mask.
    if ((form == ICON_TRANSPARENT_COLOR || form == ICON_RLE_TRANSPARENT_COLOR) && !pIcon->pMask) return;
    const U8 transparent = pIcon->pMask ? *static_cast<const U8*>(pIcon->pMask) : 0;

    // Visits every pixel, top data row first; value() and hidden() read the next value. A
    // run-length stream that ends early sets ended, and nothing more is drawn.
    bool ended = false;
    auto walk = [&](auto value, auto hidden, auto put) {
        for (S32 r = 0; r < h; r++) {
            // Data rows run from the top while y points up, so row 0 goes to h - 1.
            const S32 y = h - 1 - r;
            for (S32 x = 0; x < w; x++) {
                const U8 v = value(x, r);
                // Must follow value(), whose result it may compare, and must run for every pixel
                // so that the mask stream stays in step with the pixel stream.
                const bool skip = hidden(x, r, v);
                // Tested after both reads, so a pixel for which either stream ran out is not put.
                // Those already drawn remain.
                if (ended) return;
                if (!skip) put(pDest, pptAnchor, x, y, s_pcolorLookup[v], vpOther);
            }
        }
    };
    // The upright put is called in line: map overlays put thousands of icons a frame.
    auto visit = [&](auto value, auto hidden) {
        if (pPutPixel == G_ICON_vRot0PutPixel)
            walk(value, hidden, [](BITMAP* d, const POINT* a, S32 x, S32 y, COLOR c, void*) {
                G_PIXEL_vPut(d, a->x + x, a->y + y, c);
            });
        else
            walk(value, hidden, pPutPixel);
    };
    auto next = [&](NIBBLE_RLE_STATE* s) {
        const U8 v = U_RLE_NIBBLE_u8GetNext(s);
        if (s->bOverrun) ended = true;
        return v;
    };

    switch (form) {
        case ICON_PADDED_BITMAPS: {
            const BITMAP* bits = static_cast<const BITMAP*>(pIcon->pBitmap);
            const BITMAP* mask = static_cast<const BITMAP*>(pIcon->pMask);
            visit([&](S32 x, S32 r) { return paddedNibble(bits, x, r); },
                  [&](S32 x, S32 r, U8) { return mask && paddedNibble(mask, x, r) == kMaskTransparent; });
            break;
        }
        case ICON_UNPADDED_BUFFERS: {
            NibbleCursor bits(pIcon->pBitmap), mask(pIcon->pMask);
            const bool hasMask = pIcon->pMask != nullptr;
            // The hasMask test comes first, so the cursor built on a null mask is never read.
            visit([&](S32, S32) { return bits.next(); },
                  [&](S32, S32, U8) { return hasMask && mask.next() == kMaskTransparent; });
            break;
        }
        case ICON_TRANSPARENT_COLOR: {
            NibbleCursor bits(pIcon->pBitmap);
            visit([&](S32, S32) { return bits.next(); }, [&](S32, S32, U8 v) { return v == transparent; });
            break;
        }
        case ICON_RLE_BUFFERS: {
            NIBBLE_RLE_STATE bits, mask;
            U_RLE_NIBBLE_vInit(&bits, static_cast<const U8*>(pIcon->pBitmap), pIcon->u32BitmapBytes);
            const bool hasMask = pIcon->pMask != nullptr;
            // Without a mask this state stays uninitialised; the hasMask test below keeps it from
            // being used.
            if (hasMask) U_RLE_NIBBLE_vInit(&mask, static_cast<const U8*>(pIcon->pMask), pIcon->u32MaskBytes);
            visit([&](S32, S32) { return next(&bits); },
                  [&](S32, S32, U8) { return hasMask && next(&mask) == kMaskTransparent; });
            break;
        }
        case ICON_RLE_TRANSPARENT_COLOR: {
            NIBBLE_RLE_STATE bits;
            U_RLE_NIBBLE_vInit(&bits, static_cast<const U8*>(pIcon->pBitmap), pIcon->u32BitmapBytes);
            visit([&](S32, S32) { return next(&bits); }, [&](S32, S32, U8 v) { return v == transparent; });
            break;
        }
        default:
            break;
    }
}

void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft) {
    // Reads the icon before any null check, so unlike the indirect call this one needs a valid
    // icon.
    if (pIcon->eCompression == ICON_PNG_IMAGE32)
        G_IMAGE32_vPutOld(pDest, pIcon, pptLowerLeft);
    else
        G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptLowerLeft, G_ICON_vRot0PutPixel, nullptr);
}

void G_ICON_vPutRotated(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, G_ICON_ROTATION eRotation) {
    G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, rotationFunction(eRotation), nullptr);
}

void G_ICON_vPutRotatedAngle(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                             const POINT* pptRotateCenter, double dRotateAngle) {
    if (pIcon->eCompression == ICON_PNG_IMAGE32) {
        G_IMAGE32_vPutRotatedOld(pDest, pIcon, pptAnchor, pptRotateCenter, dRotateAngle);
        return;
    }
    const double degrees = dRotateAngle * 180 / 3.1415926535;
    // Adding 45 makes the truncation pick the nearest quarter: 40 degrees gives 0 and 50 gives 1.
    // 320 degrees gives 4.06, which the range test turns into 0, again upright.
    const double q = (degrees + 45) / 90;
    // Out-of-range angles count as no turn rather than overflowing the conversion.
    const S32 quarter = (q > -4 && q < 4) ? (S32)q : 0;
    // Here the icon turns about pptAnchor; pptRotateCenter is used only for the image form.
    G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, rotationFunction(quarter), nullptr);
}
