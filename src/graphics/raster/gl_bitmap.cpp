// Bitmap tables of 4-bit symbols and their printing with zoom, direction and transparency.

#include "graphics/raster/gf_priv.h"

namespace {

// Unit steps along a bitmap row and from one row to the next, per direction (rows down).
const SINT kAlong[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
// Rows stack upward in direction 0, so the first table row is the bottom one. Each further
// direction turns both this step and the one in kAlong a quarter turn clockwise on screen.
const SINT kNext[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// Two pixels share a byte, the left one in the high half: j = 5 reads the low half of row[2].
inline UCHAR pixelValue(const UCHAR* row, SINT j) {
    const UCHAR b = row[j >> 1];
    return (j & 1) ? (b & 0x0F) : (b >> 4);
}

// Makes the bitmap current in gc and returns its table entry, or null when the type is out of
// range or has no table; both printers then draw nothing and return GL_OK. The index is not
// checked against the table's size, so callers must keep it in range.
const BMAPTABLEINFO* selectBitmap(GRCONTEXTPTR gc, BMAPTABLENDX index) {
    BITMAPATTRIB* ba = &gc->bmpattrib;
    if (ba->type >= GL_BITMAP_TABLES) return nullptr;
    const BMAPTABLEINFO* t = &BitmapInfo[ba->type];
    if (!t->ptr) return nullptr;
    ba->index = index;
    ba->ptr = t->ptr + (ptrdiff_t)index * t->bytes;
    return t;
}

}  // namespace

UINT32 gr_InitBitmap(GRCONTEXTPTR gc, const UCHAR* table, BMAPTYPE type, SINT width, SINT height,
                     SINT bytes) {
    if (type >= GL_BITMAP_TABLES) return GL_OK;
    // The entry goes into BitmapInfo, which is not part of gc, so a later call with the same type
    // replaces it for every context. Bytes per row come from the bitmap size: 80 bytes over 10
    // rows give 8, and a height of 0 gives 0 instead of dividing by zero.
    BitmapInfo[type] = {table, width, height, 0, bytes, height > 0 ? bytes / height : 0};
    BITMAPATTRIB* ba = &gc->bmpattrib;
    ba->type = type;
    ba->index = 0;
    ba->ptr = table;
    ba->zx = ba->zy = 1;
    ba->bmpdir = 0;
    return GL_OK;
}

UINT32 gr_SetBitmapZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
    gc->bmpattrib.zx = zx;
    gc->bmpattrib.zy = zy;
    return GL_OK;
}

UINT32 gr_SetBitmapDirection(GRCONTEXTPTR gc, PRINTDIR direction) {
    // Stored as given; gf_PrintBitmap uses only the low two bits, so 4 prints like 0 but does not
    // take the fast path.
    gc->bmpattrib.bmpdir = direction;
    return GL_OK;
}

// The type stays selected after the call. Direction 0 at zoom 1 by 1 gives the same pixels on
// either path, so the fast one skips the zoom loops.
UINT32 gr_PrintBitmapWithType(GRCONTEXTPTR gc, BMAPTYPE type, BMAPTABLENDX index) {
    gc->bmpattrib.type = type;
    gc->bmpattrib.index = 0;
    if (gc->bmpattrib.bmpdir == 0 && gc->bmpattrib.zx == 1 && gc->bmpattrib.zy == 1)
        return gf_PrintFastBitmap(gc, index);
    return gf_PrintBitmap(gc, index);
}

UINT32 gf_PrintFastBitmap(GRCONTEXTPTR gc, BMAPTABLENDX index) {
    const BMAPTABLEINFO* t = selectBitmap(gc, index);
    if (!t) return GL_OK;
    const UCHAR* bmp = gc->bmpattrib.ptr;
    const bool transparent = gc->transpflag != 0;
    const UCHAR tv = (UCHAR)gc->bmpattrib.transpcolour;
    const UINT16* pal = gf_pPalette();
    bool outside = false;
    for (SINT i = 0; i < t->height; ++i) {
        const UCHAR* row = bmp + (ptrdiff_t)i * t->rowsize;
        const SINT r = gc->cp.py - i;
        for (SINT j = 0; j < t->width; ++j) {
            const UCHAR v = pixelValue(row, j);
            // Skipped before the clip test, so transparent pixels outside the clip cause no
            // warning.
            if (transparent && v == tv) continue;
            const SINT x = gc->cp.px + j;
            // Clipping is per pixel: the rest of the bitmap is still painted and the warning only
            // reports that something was cut.
            if (!gf_bInClip(gc, x, r)) {
                outside = true;
                continue;
            }
            gf_vPutPixelColour(gc, x, r, pal[v]);
        }
    }
    return outside ? GL_WARN_OUTSIDE_CLIP : GL_OK;
}

UINT32 gf_PrintBitmap(GRCONTEXTPTR gc, BMAPTABLENDX index) {
    const BMAPTABLEINFO* t = selectBitmap(gc, index);
    if (!t) return GL_OK;
    const BITMAPATTRIB& ba = gc->bmpattrib;
    // Must follow selectBitmap, which sets this pointer for the requested index.
    const UCHAR* bmp = ba.ptr;
    const bool transparent = gc->transpflag != 0;
    const UCHAR tv = (UCHAR)ba.transpcolour;
    const UINT16* pal = gf_pPalette();
    const SINT dir = ba.bmpdir & 3;
    const SINT ax = kAlong[dir][0], ar = kAlong[dir][1], nx = kNext[dir][0], nr = kNext[dir][1];
    const SINT zx = ba.zx, zy = ba.zy;
    bool outside = false;
    for (SINT i = 0; i < t->height; ++i) {
        const UCHAR* row = bmp + (ptrdiff_t)i * t->rowsize;
        for (SINT j = 0; j < t->width; ++j) {
            const UCHAR v = pixelValue(row, j);
            if (transparent && v == tv) continue;
            // Each symbol becomes a block of zx by zy pixels; a zoom of 0 paints nothing.
            for (SINT a = 0; a < zx; ++a) {
                const SINT along = j * zx + a;
                for (SINT b = 0; b < zy; ++b) {
                    const SINT across = i * zy + b;
                    // With direction 1, zx = 2 and zy = 1, the second copy of column 3 in row 2
                    // has along = 7 and across = 2, so it lands 2 pixels right of and 7 rows below
                    // the pen.
                    const SINT x = gc->cp.px + along * ax + across * nx;
                    const SINT r = gc->cp.py + along * ar + across * nr;
                    if (!gf_bInClip(gc, x, r)) {
                        outside = true;
                        continue;
                    }
                    gf_vPutPixelColour(gc, x, r, pal[v]);
                }
            }
        }
    }
    return outside ? GL_WARN_OUTSIDE_CLIP : GL_OK;
}
