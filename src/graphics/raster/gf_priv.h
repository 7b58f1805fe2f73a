#pragma once
// Inline helpers shared by the raster library's back end.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "graphics/g_color.h"
#include "graphics/raster/gp_gl.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel x & 1 is the high half of its word");

// The buffer is written both as 16-bit pixels and as 32-bit words.
typedef UINT16 __attribute__((may_alias)) GF_PIX;
typedef UINT32 __attribute__((may_alias)) GF_WORD;

// The palette installed at start-up; before that, the system colour table's raster section.
inline const UINT16* gf_pPalette() {
    return gl_pucPalette ? gl_pucPalette : gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX;
}

inline GL_COLOUR gf_ColourFromValue(UINT32 value) {
    if (value & GL_DIRECT_COLOUR) return value & ~GL_DIRECT_COLOUR;
    return gf_pPalette()[value];
}

inline GF_PIX* gf_pPixel(const GR_CONTEXT* gc, SINT x, SINT r) {
    return reinterpret_cast<GF_PIX*>(gc->vsptr) + (ptrdiff_t)r * (gc->scrdim.rowsize * 2) + x;
}

inline SINT gf_Pitch(const GR_CONTEXT* gc) {
    return gc->scrdim.rowsize * 2;
}

inline bool gf_bInClip(const GR_CONTEXT* gc, SINT x, SINT r) {
    return x >= gc->cliporig.px && x <= gc->cliplim.px && r >= gc->cliporig.py && r <= gc->cliplim.py;
}

inline bool gf_bClipEmpty(const GR_CONTEXT* gc) {
    return gc->cliporig.px > gc->cliplim.px || gc->cliporig.py > gc->cliplim.py;
}

// Raster operation M on one pixel; modes other than the four leave it unchanged (M = -1).
template <int M>
inline UINT16 gf_Rop(UINT16 d, UINT16 c) {
    if constexpr (M == GL_MODE_REPLACE) return c;
    if constexpr (M == GL_MODE_AND) return d & c;
    if constexpr (M == GL_MODE_OR) return d | c;
    if constexpr (M == GL_MODE_XOR) return d ^ c;
    return d;
}

template <int M>
inline UINT32 gf_RopWord(UINT32 d, UINT32 c) {
    if constexpr (M == GL_MODE_REPLACE) return c;
    if constexpr (M == GL_MODE_AND) return d & c;
    if constexpr (M == GL_MODE_OR) return d | c;
    if constexpr (M == GL_MODE_XOR) return d ^ c;
    return d;
}

template <int M>
using GfMode = std::integral_constant<int, M>;

// Calls f(GfMode<M>{}) for the context's raster operation, so inner loops are specialised.
template <class F>
inline void gf_vWithMode(UCHAR mode, F&& f) {
    switch (mode) {
        case GL_MODE_REPLACE:
            f(GfMode<GL_MODE_REPLACE>{});
            break;
        case GL_MODE_AND:
            f(GfMode<GL_MODE_AND>{});
            break;
        case GL_MODE_OR:
            f(GfMode<GL_MODE_OR>{});
            break;
        case GL_MODE_XOR:
            f(GfMode<GL_MODE_XOR>{});
            break;
        default:
            break;  // unknown modes change nothing
    }
}

inline void gf_vPutPixelColour(const GR_CONTEXT* gc, SINT x, SINT r, UINT16 c) {
    GF_PIX* p = gf_pPixel(gc, x, r);
    switch (gc->mode) {
        case GL_MODE_REPLACE:
            *p = c;
            break;
        case GL_MODE_AND:
            *p &= c;
            break;
        case GL_MODE_OR:
            *p |= c;
            break;
        case GL_MODE_XOR:
            *p ^= c;
            break;
        default:
            break;
    }
}

// Span of n pixels from (x, r) to the right in colour c with raster operation M, no clipping;
// whole words in the middle.
template <int M>
inline void gf_vSpan(const GR_CONTEXT* gc, SINT x, SINT r, SINT n, UINT16 c) {
    if (n <= 0) return;
    GF_PIX* p = gf_pPixel(gc, x, r);
    if (x & 1) {
        *p = gf_Rop<M>(*p, c);
        ++p;
        --n;
    }
    GF_WORD* w = reinterpret_cast<GF_WORD*>(p);
    const UINT32 cc = (UINT32)c | ((UINT32)c << 16);
    SINT words = n >> 1;
    for (SINT i = 0; i < words; ++i) w[i] = gf_RopWord<M>(w[i], cc);
    if (n & 1) {
        GF_PIX* q = reinterpret_cast<GF_PIX*>(w + words);
        *q = gf_Rop<M>(*q, c);
    }
}

inline void gf_vSpanColour(const GR_CONTEXT* gc, SINT x, SINT r, SINT n, UINT16 c) {
    gf_vWithMode(gc->mode, [&](auto m) { gf_vSpan<decltype(m)::value>(gc, x, r, n, c); });
}

// Horizontal span [x0, x1] clipped to the clip rectangle; false when something was cut.
inline bool gf_bClippedSpan(const GR_CONTEXT* gc, SINT x0, SINT x1, SINT r, UINT16 c) {
    if (x0 > x1) return true;
    if (r < gc->cliporig.py || r > gc->cliplim.py) return false;
    bool whole = true;
    if (x0 < gc->cliporig.px) x0 = gc->cliporig.px, whole = false;
    if (x1 > gc->cliplim.px) x1 = gc->cliplim.px, whole = false;
    if (x0 <= x1) gf_vSpanColour(gc, x0, r, x1 - x0 + 1, c);
    return whole;
}

// Vertical span [r0, r1] in column x clipped to the clip rectangle.
inline bool gf_bClippedColumn(const GR_CONTEXT* gc, SINT x, SINT r0, SINT r1, UINT16 c) {
    if (r0 > r1) return true;
    if (x < gc->cliporig.px || x > gc->cliplim.px) return false;
    bool whole = true;
    if (r0 < gc->cliporig.py) r0 = gc->cliporig.py, whole = false;
    if (r1 > gc->cliplim.py) r1 = gc->cliplim.py, whole = false;
    for (SINT r = r0; r <= r1; ++r) gf_vPutPixelColour(gc, x, r, c);
    return whole;
}

// Rounding half away from zero.
inline SINT gf_RoundHalfAway(double v) {
    return (SINT)(v < 0 ? v - 0.5 : v + 0.5);
}
