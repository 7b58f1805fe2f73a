// Back-end pixels, spans and filled rectangles (rows counted down from the top, no clipping).

#include "graphics/raster/gf_priv.h"

void gf_PutPixel(GRCONTEXTPTR gc, SINT x, SINT r) {
    gf_vPutPixelColour(gc, x, r, (UINT16)gc->colour);
}

// Changes a 16-bit field starting at bit shift and keeps the word's other bits. Above shift 16 the
// field runs off the top: at 24 only the low 8 bits of colour land, in bits 24 to 31.
void gf_SetBit(UINT32* word, SINT shift, GL_COLOUR colour, UCHAR mode) {
    // Shifting a 32-bit value by a negative count or by 32 or more is undefined in C++, so such
    // calls leave the word alone.
    if (shift < 0 || shift >= 32) return;
    GF_WORD* w = word;
    const UINT32 mask = 0xFFFFu << shift;
    const UINT32 c = (colour & 0xFFFFu) << shift;
    UINT32 d = *w;
    UINT32 v;
    switch (mode) {
        case GL_MODE_REPLACE:
            v = c;
            break;
        case GL_MODE_AND:
            // This also zeroes bits outside the field; the final merge takes those from d again.
            v = d & c;
            break;
        case GL_MODE_OR:
            v = d | c;
            break;
        case GL_MODE_XOR:
            v = d ^ c;
            break;
        default:
            return;
    }
    *w = (d & ~mask) | (v & mask);
}

UINT16 gf_GetPixel(GRCONTEXTPTR gc, SINT x, SINT r) {
    return *gf_pPixel(gc, x, r);
}

void gf_HorLine(GRCONTEXTPTR gc, SINT x, SINT r, SINT length) {
    // A negative length runs left and still includes x: x = 10, length = -3 becomes x = 8, length
    // 3, painting 8, 9 and 10.
    if (length < 0) {
        x += length + 1;
        length = -length;
    }
    gf_vSpanColour(gc, x, r, length, (UINT16)gc->colour);
}

void gf_VertLine(GRCONTEXTPTR gc, SINT x, SINT r, SINT length) {
    if (length < 0) {
        r += length + 1;
        length = -length;
    }
    // Zero length paints nothing.
    if (length <= 0) return;
    const UINT16 c = (UINT16)gc->colour;
    const SINT pitch = gf_Pitch(gc);
    gf_vWithMode(gc->mode, [&](auto m) {
        constexpr int M = decltype(m)::value;
        GF_PIX* p = gf_pPixel(gc, x, r);
        for (SINT i = 0; i < length; ++i, p += pitch) *p = gf_Rop<M>(*p, c);
    });
}

// The extents count pixels beyond the first, so 0 and 0 paint one pixel; a negative extent paints
// nothing.
void gf_DrawRectangle(GRCONTEXTPTR gc, SINT x, SINT r, SINT extracols, SINT extrarows) {
    const UINT16 c = (UINT16)gc->colour;
    gf_vWithMode(gc->mode, [&](auto m) {
        constexpr int M = decltype(m)::value;
        for (SINT row = r; row <= r + extrarows; ++row) gf_vSpan<M>(gc, x, row, extracols + 1, c);
    });
}
