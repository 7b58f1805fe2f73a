// Pattern tables, the line pattern step and patterned spans.

#include "graphics/raster/gf_priv.h"

namespace {

// Selects one-bit patterns from shared tables and applies them in two independent ways. For lines,
// gf_CheckPattern moves a position kept in the context by one step per call and tells whether to
// paint. For filled spans, gf_HorLineWithPattern derives the bit from the pixel's place in the
// picture. A table must be installed before its type is selected, because selecting copies the
// pointer.
void vResetPosition(PATTERNATTRIB* pa) {
    pa->curbyte = 0;
    pa->curbit = 0;
    pa->zxcounter = 0;
    pa->zycounter = 0;
}

const PTTRNTABLEINFO* pTable(const GR_CONTEXT* gc) {
    return gc->ptrnattrib.type < GL_PATTERN_TABLES ? &PatternInfo[gc->ptrnattrib.type] : nullptr;
}

}  // namespace

UINT32 gr_InitPattern(const UCHAR* table, PTTRNTYPE type, SINT width, SINT height, SINT bytes) {
    // The table is not copied, so it must stay valid while in use. A type out of range is ignored.
    if (type < GL_PATTERN_TABLES) PatternInfo[type] = {table, width, height, bytes};
    return GL_OK;
}

UINT32 gr_SetPatternType(GRCONTEXTPTR gc, PTTRNTYPE type) {
    PATTERNATTRIB* pa = &gc->ptrnattrib;
    pa->type = type;
    pa->index = 0;
    pa->ptr = type < GL_PATTERN_TABLES ? PatternInfo[type].ptr : nullptr;
    vResetPosition(pa);
    pa->zx = pa->zy = 1;
    return GL_OK;
}

UINT32 gr_SetPatternIndex(GRCONTEXTPTR gc, PTTRNTABLENDX index) {
    PATTERNATTRIB* pa = &gc->ptrnattrib;
    pa->index = index;
    const PTTRNTABLEINFO* t = pTable(gc);
    // Patterns lie one after another: with 8 bytes each, index 3 starts at byte 24.
    pa->ptr = (t && t->ptr) ? t->ptr + (ptrdiff_t)index * t->bytes : nullptr;
    vResetPosition(pa);
    // Selecting resets the zoom, so gr_SetPatternZoom has to come afterwards.
    pa->zx = pa->zy = 1;
    return GL_OK;
}

UINT32 gr_SetPatternStatus(GRCONTEXTPTR gc, BOOL on) {
    gc->ptrnattrib.status = on;
    vResetPosition(&gc->ptrnattrib);
    return GL_OK;
}

UINT32 gr_SetPatternZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
    gc->ptrnattrib.zx = zx;
    gc->ptrnattrib.zy = zy;
    gc->ptrnattrib.zxcounter = 0;
    gc->ptrnattrib.zycounter = 0;
    return GL_OK;
}

void gf_ResetPattern(GRCONTEXTPTR gc) {
    vResetPosition(&gc->ptrnattrib);
}

UINT32 gr_ResetPattern(GRCONTEXTPTR gc) {
    gf_ResetPattern(gc);
    return GL_OK;
}

SINT gf_CheckPattern(GRCONTEXTPTR gc) {
    PATTERNATTRIB* pa = &gc->ptrnattrib;
    if (!pa->status) return 1;
    const PTTRNTABLEINFO* t = pTable(gc);
    // Without an installed pattern the line is solid.
    if (!pa->ptr || !t || t->bytes <= 0) return 1;
    // A zoom of 0 counts as 1, which avoids a remainder by zero.
    const SINT zx = pa->zx ? pa->zx : 1;
    pa->zxcounter = (ZOOMFACTOR)((pa->zxcounter + 1) % zx);
    // The bit moves on only when the counter wraps, so at zoom 3 it changes on every third call.
    if (pa->zxcounter == 0) {
        pa->curbit = (UCHAR)((pa->curbit + 1) & 7);
        if (pa->curbit == 0) {
            pa->curbyte = (UCHAR)(pa->curbyte + 1);
            if (pa->curbyte >= t->bytes) pa->curbyte = 0;
        }
    }
    return (pa->ptr[pa->curbyte] >> pa->curbit) & 1;
}

void gf_HorLineWithPattern(GRCONTEXTPTR gc, SINT x, SINT r, SINT length) {
    if (length < 0) {
        // A negative length runs left from x: x = 10 with length -4 covers columns 7 to 10.
        x += length + 1;
        length = -length;
    }
    if (length <= 0) return;
    const PTTRNTABLEINFO* t = pTable(gc);
    const UCHAR* pat = gc->ptrnattrib.ptr;
    if (!pat || !t || t->width <= 0 || t->height <= 0) {
        gf_HorLine(gc, x, r, length);
        return;
    }
    const SINT w = t->width, h = t->height;
    // Anchored at the picture's bottom-left corner.
    SINT up = (gc->pixdim.ph - 1 - r) % h;
    if (up < 0) up += h;
    // Rows are stored top first and padded to whole bytes. For a 12 by 8 pattern, the bottom row
    // of the picture uses row 7, at byte 14.
    const UCHAR* row = pat + (ptrdiff_t)(h - 1 - up) * ((w + 7) / 8);
    SINT col = x % w;
    // Keeps the tiling continuous left of column 0: for width 8, x = -3 gives column 5.
    if (col < 0) col += w;
    const UINT16 c = (UINT16)gc->colour;
    gf_vWithMode(gc->mode, [&](auto m) {
        constexpr int M = decltype(m)::value;
        GF_PIX* p = gf_pPixel(gc, x, r);
        for (SINT i = 0; i < length; ++i, ++p) {
            // Clear bits leave the picture as it is; no background is painted.
            if ((row[col >> 3] >> (col & 7)) & 1) *p = gf_Rop<M>(*p, c);
            if (++col == w) col = 0;
        }
    });
}
