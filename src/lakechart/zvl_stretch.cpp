/*
 * Scales a rectangle of 8-bit palette pixels into a bitmap with its own palette, picking pixels
 * without blending them. Both entry points lead to stretch, which rejects bad input, forms the
 * scales from the uncut sizes, cuts the rectangles, turns their rows to storage order and picks a
 * loop by the ratio in x. expand walks the destination and shrink the source; both write through
 * one Copy, which remembers where each source index went. The loops rely on inside having passed
 * both rectangles.
 */
#include "lakechart/zvl_stretch.h"

namespace {

constexpr int kColumnTable = 4096;

// One copy: the colour translation of its source indices, looked up or added once each.
class Copy {
public:
    Copy(ClPaletteBitmap* dst, const U8* src, int srcWidth, const CL_RGBQUAD* quads, bool transparentOn,
         int transparentColour)
        : m_dst(dst),
          m_src(src),
          m_srcWidth(srcWidth),
          m_quads(quads),
          m_transparentOn(transparentOn),
          m_transparent(transparentColour & 0xFFFFFF) {
        PaletteMapInit(&m_map);
        for (int i = 0; i < 256; i++) m_state[i] = kUnknown;
    }

    const U8* sourceRow(S64 row) const { return m_src + row * m_srcWidth; }
    U8* destinationRow(S64 row) const { return m_dst->pixels + row * m_dst->width; }
    // Transparent: looked up without touching the destination palette.
    bool skipped(U8 index) {
        // An index that is not transparent stays unknown here, so shrink can pass over a pixel
        // without its colour taking a place in the destination palette.
        if (m_state[index] == kUnknown && transparent(index)) m_state[index] = kTransparent;
        return m_state[index] == kTransparent;
    }

    // Writes the destination index of a source index; nothing for a transparent or unplaceable one.
    void put(U8 index, U8* out) {
        const int state = resolve(index);
        if (state >= 0) *out = (U8)state;
    }

    // Squared distance of a source index's colour to a reference and to the colour of a pixel.
    const CL_RGBQUAD& quad(U8 index) const { return m_quads[index]; }
    const ClColor& present(U8 pixel) const { return m_dst->palette.colors[pixel]; }

private:
    static constexpr int kUnknown = -3;
    static constexpr int kTransparent = -2;
    static constexpr int kNoRoom = -1;  // a new colour the full destination palette cannot take

    // The transparent colour is in quad order: blue in the low byte.
    bool transparent(U8 index) const {
        const CL_RGBQUAD& q = m_quads[index];
        return m_transparentOn && (q.rgbBlue | q.rgbGreen << 8 | q.rgbRed << 16) == m_transparent;
    }

    // Quads are read only for the indices the source uses: the caller's table may be shorter than 256.
    int resolve(U8 index) {
        if (m_state[index] != kUnknown) return m_state[index];
        U8 d;
        if (transparent(index))
            m_state[index] = kTransparent;
        else if (PaletteColorIndexGet(&m_dst->palette, &m_map, CL_iQuadColor(m_quads[index]), index, &d))
            m_state[index] = d;
        else
            m_state[index] = kNoRoom;
        return m_state[index];
    }

    ClPaletteBitmap* m_dst;
    const U8* m_src;
    S64 m_srcWidth;
    const CL_RGBQUAD* m_quads;
    bool m_transparentOn;
    int m_transparent;
    ClColorIndexMap m_map;
    int m_state[256];
};

// Destination-driven nearest neighbour; bits: fraction bits of the scales.
void expand(Copy& copy, const ZVL_RECT& s, const ZVL_RECT& d, S64 scaleX, S64 scaleY, int bits) {
    const S64 srcW = s.x1 - s.x0, srcH = s.y1 - s.y0, dstW = d.x1 - d.x0;
    int cols[kColumnTable];
    const S64 tabled = dstW < kColumnTable ? dstW : kColumnTable;
    S64 width = 0;
    for (; width < tabled; width++) {
        const S64 c = (width * scaleX) >> bits;
        // Cuts on both sides can leave the destination a column too wide: 51 columns from -1 over
        // a 49-column image, drawn onto 100, become 49 onto 98, and column 97 would read source
        // column 49. Such columns keep their old pixels.
        if (c >= srcW) break;
        cols[width] = (int)c;
    }
    // True when the table ran full before the destination ended; if the source ended first, there
    // is nothing left to draw.
    const bool wholeTable = width == tabled && tabled < dstW;
    for (S64 r = 0; d.y0 + r < d.y1; r++) {
        const S64 srow = (r * scaleY) >> bits;
        if (srow >= srcH) break;
        const U8* in = copy.sourceRow(s.y0 + srow) + s.x0;
        U8* out = copy.destinationRow(d.y0 + r) + d.x0;
        for (S64 k = 0; k < width; k++) copy.put(in[cols[k]], out + k);
        if (!wholeTable) continue;
        for (S64 k = width; k < dstW; k++) {
            const S64 c = (k * scaleX) >> bits;
            if (c >= srcW) break;
            copy.put(in[c], out + k);
        }
    }
}

int squared(int a, int b) {
    return (a - b) * (a - b);
}

// Source-driven reduction; where source rows meet on one destination row, darker pixels stay.
void shrink(Copy& copy, const ZVL_RECT& s, const ZVL_RECT& d, S64 scaleX, S64 scaleY) {
    const S64 srcW = s.x1 - s.x0, srcH = s.y1 - s.y0, dstW = d.x1 - d.x0, dstH = d.y1 - d.y0;
    // Weight of one source pixel within a destination pixel, in 256ths: scales of 512 both ways
    // give 128 * 128 / 256 = 64, a quarter.
    const S64 share = (65536 / scaleX) * (65536 / scaleY) / 256;
    S64 previous = -1;
    for (S64 n = 0; n < srcH; n++) {
        // Adding 128 rounds to the nearest row. At a scale of 512, source rows 0 to 3 go to rows
        // 0, 1, 1 and 2, so rows 1 and 2 meet.
        const S64 dr = (128 + n * 65536 / scaleY) >> 8;
        if (dr >= dstH) break;
        const bool again = dr == previous;
        previous = dr;
        const U8* in = copy.sourceRow(s.y0 + n) + s.x0;
        U8* out = copy.destinationRow(d.y0 + dr) + d.x0;
        for (S64 k = 0; k < srcW; k++) {
            const S64 dc = (128 + k * 65536 / scaleX) >> 8;
            // Rounding up can pass the edge: 4 columns onto 2 send column 3 to column 2.
            if (dc >= dstW) break;
            const U8 index = in[k];
            if (copy.skipped(index)) continue;
            if (again) {
                const CL_RGBQUAD& q = copy.quad(index);
                const ClColor& p = copy.present(out[dc]);
                const int rr = (int)(q.rgbRed * share / 256), rg = (int)(q.rgbGreen * share / 256),
                          rb = (int)(q.rgbBlue * share / 256);
                // With a share of 64, white scales to 63, which is nearer to a present black than
                // to white itself, so black stays; black over white has distance 0 and replaces
                // it. A tie keeps the present pixel.
                const int toNew = squared(rr, q.rgbRed) + squared(rg, q.rgbGreen) + squared(rb, q.rgbBlue);
                const int toPresent = squared(rr, p.ucRed) + squared(rg, p.ucGreen) + squared(rb, p.ucBlue);
                if (!(toNew < toPresent)) continue;
            }
            copy.put(index, out + dc);
        }
    }
}

// Cuts the source overhang first, then the destination overhang of what is left. Either rectangle
// can end up empty or reversed, so the result still has to be tested.
bool clip(ZVL_RECT* s, ZVL_RECT* d, S64 srcHeight, S64 srcWidth, S64 dstHeight, S64 dstWidth, S64 scaleX,
          S64 scaleY, int bits) {
    if (scaleX <= 0 || scaleY <= 0) return false;
    // When halving with 8 bits (scale 512), a source start of -10 moves the destination start by
    // (10 << 16) / 512 >> 8 = 5.
    const auto toDst = [bits](S64 a, S64 scale) { return ((a << (bits + 8)) / scale) >> 8; };
    const auto toSrc = [bits](S64 a, S64 scale) { return (a * scale) >> bits; };
    if (s->x0 < 0) {
        d->x0 += toDst(-s->x0, scaleX);
        s->x0 = 0;
    }
    if (s->x1 > srcWidth) {
        d->x1 -= toDst(s->x1 - srcWidth, scaleX);
        s->x1 = srcWidth;
    }
    if (s->y0 < 0) {
        d->y0 += toDst(-s->y0, scaleY);
        s->y0 = 0;
    }
    if (s->y1 > srcHeight) {
        d->y1 -= toDst(s->y1 - srcHeight, scaleY);
        s->y1 = srcHeight;
    }
    if (d->x0 < 0) {
        s->x0 += toSrc(-d->x0, scaleX);
        d->x0 = 0;
    }
    if (d->x1 > dstWidth) {
        s->x1 -= toSrc(d->x1 - dstWidth, scaleX);
        d->x1 = dstWidth;
    }
    if (d->y0 < 0) {
        s->y0 += toSrc(-d->y0, scaleY);
        d->y0 = 0;
    }
    if (d->y1 > dstHeight) {
        s->y1 -= toSrc(d->y1 - dstHeight, scaleY);
        d->y1 = dstHeight;
    }
    return true;
}

// The start must lie strictly before the end, so an empty rectangle fails too.
bool inside(const ZVL_RECT& r, S64 width, S64 height) {
    return 0 <= r.x0 && r.x0 < r.x1 && r.x1 <= width && 0 <= r.y0 && r.y0 < r.y1 && r.y1 <= height;
}

int stretch(ClPaletteBitmap* bitmap, S64 dx, S64 dy, S64 dw, S64 dh, S64 sx, S64 sy, S64 sw, S64 sh,
            const U8* pixels, S64 srcHeight, S64 srcWidth, const CL_RGBQUAD* quads, bool transparentOn,
            int transparentColour) {
    if (!bitmap || !BmIsValid(bitmap) || !pixels || !quads || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return 0;
    if (sx + sw < 0 || sx > srcWidth || sy + sh < 0 || sy > srcHeight) return 0;
    if (dx + dw < 0 || dx > bitmap->width || dy + dh < 0 || dy > bitmap->height) return 0;
    ZVL_RECT s = {sx, sy, sx + sw, sy + sh}, d = {dx, dy, dx + dw, dy + dh};
    const bool fine = sw * 3 / 2 < dw;
    const int bits = fine ? 14 : 8;
    // Whole-number division can reach 0: 1 row onto 300 with 8 bits gives 256 / 300 = 0.
    const S64 scaleX = (sw << bits) / dw, scaleY = (sh << bits) / dh;
    // A scale of 0 (a strong enlargement in y) cannot carry a cut: nothing is drawn.
    if (!clip(&s, &d, srcHeight, srcWidth, bitmap->height, bitmap->width, scaleX, scaleY, bits)) return 0;
    if (!inside(s, srcWidth, srcHeight) || !inside(d, bitmap->width, bitmap->height)) return 0;
    // Turns rows counted from the top into stored rows, bottom first: 10 to 30 of 100 become 70 to
    // 90.
    s = {s.x0, srcHeight - s.y1, s.x1, srcHeight - s.y0};
    d = {d.x0, bitmap->height - d.y1, d.x1, bitmap->height - d.y0};
    Copy copy(bitmap, pixels, (int)srcWidth, quads, transparentOn, transparentColour);
    // Judged by the whole-number ratio: 1001 columns onto 1000 give 256 and go to expand, which
    // leaves out the last one; 257 onto 256 give 257 and go to shrink.
    if (sw * 256 / dw > 256)
        shrink(copy, s, d, scaleX, scaleY);
    else
        expand(copy, s, d, scaleX, scaleY, bits);
    return 0;
}

}  // namespace

bool ClipRectangles(ZVL_RECT* src, ZVL_RECT* dst, int srcHeight, int srcWidth, int dstHeight, int dstWidth,
                    S64 scaleX, S64 scaleY) {
    return clip(src, dst, srcHeight, srcWidth, dstHeight, dstWidth, scaleX, scaleY, 8);
}

bool ClipRectanglesOZ(ZVL_RECT* src, ZVL_RECT* dst, int srcHeight, int srcWidth, int dstHeight, int dstWidth,
                      S64 scaleX, S64 scaleY) {
    return clip(src, dst, srcHeight, srcWidth, dstHeight, dstWidth, scaleX, scaleY, 14);
}

// The unnamed count is not used, so quads must reach up to the highest index among the copied
// pixels.
int StretchZvlBits(ClChartInstance* instance, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                   const U8* pixels, int srcHeight, int srcWidth, int, const CL_RGBQUAD* quads) {
    if (!instance) return 0;
    return stretch(&instance->bmChart, dx, dy, dw, dh, sx, sy, sw, sh, pixels, srcHeight, srcWidth, quads,
                   false, 0);
}

int TransparentStretchZvlBits(ClPaletteBitmap* bitmap, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                              int sh, const U8* pixels, int srcHeight, int srcWidth, int,
                              const CL_RGBQUAD* quads, int transparentOn, int transparentColour) {
    return stretch(bitmap, dx, dy, dw, dh, sx, sy, sw, sh, pixels, srcHeight, srcWidth, quads,
                   transparentOn != 0, transparentColour);
}
