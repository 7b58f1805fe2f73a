// Bitmap fonts: the font rack, text attributes, character and string printing and measuring.

#include <cmath>
#include <cstring>

#include "graphics/raster/gf_priv.h"
#include "graphics/raster/gl_standard_fonts.h"

namespace {

// Prints and measures text with bitmap fonts held in a shared rack of pointers. A font is added to
// the rack, then selected into a context, and gr_PrintString picks a fast or a general routine for
// each character depending on zoom and direction. Both routines decode the same glyph layout,
// paint from the pen upward and then advance the pen, which is how the characters of a string
// follow one another.
constexpr double kDegPerRad = 57.29577951308;
constexpr double kRadPerDeg = 0.017453292519944003;

// The table opens with one 4-byte offset per character, counted from TablePtr. With FirstChar 32,
// character 65 uses entry 33 at byte 132. The index wraps at 256, so the table needs an entry for
// whatever character is printed.
inline const UCHAR* glyphOf(const FONT* f, UCHAR c) {
    const UCHAR* e = f->TablePtr + 4 * (UCHAR)(c - f->FirstChar);
    // Put together byte by byte, low byte first, so neither alignment nor the byte order of the
    // machine matters: 10 02 00 00 in hex gives 528.
    const UINT32 off = (UINT32)e[0] | ((UINT32)e[1] << 8) | ((UINT32)e[2] << 16) | ((UINT32)e[3] << 24);
    return f->TablePtr + off;
}

// A glyph starts with a byte holding its own width, and its bitmap rows follow. The font's cell
// width is the upper limit, so a glyph width of 7 in a cell of 6 draws 6 columns.
inline SINT drawnWidth(const FONT* f, const UCHAR* glyph) {
    return glyph[0] < f->PixWidth ? glyph[0] : f->PixWidth;
}

const FONT* rackFont(FONTINDEX index) {
    return (index >= 0 && index < GL_FONTS_RACK_SIZE) ? FontsRack[index] : nullptr;
}

// The cast cuts toward zero, so this rounds correctly only for values that are not negative;
// callers round the magnitude and add the sign afterwards.
SINT roundHalfUp(double v) {
    return (SINT)(v + 0.5);
}

}  // namespace

UINT32 gr_AddStandardFonts(void) {
    // Static because the rack keeps pointers to these fonts after the call returns.
    static FONT fonts[6];
    static SINT (*const inits[6])(FONT*) = {fnt_INIT_Zadavezor06x09,       fnt_INIT_Zadavezor06x11,
                                            fnt_INIT_Zadavezor09x15,       fnt_INIT_Zadavezor12x17_OldEy,
                                            fnt_INIT_Zadavezor12x21_OldEy, fnt_INIT_Zadavezor18x29_OldEy};
    // The position in the initialiser list becomes the rack index, so reordering the list changes
    // which font an index selects.
    for (SINT i = 0; i < 6; ++i) {
        inits[i](&fonts[i]);
        gr_AddFont(&fonts[i], i);
    }
    return GL_OK;
}

UINT32 gr_AddFont(FONT* font, FONTINDEX index) {
    if (index < 0 || index >= GL_FONTS_RACK_SIZE) return GL_ERR_FONT_INDEX;
    // Only the pointer is kept, so the font must outlive its use. A context that has already
    // selected this slot keeps the old font until gr_SetFontType is called again.
    FontsRack[index] = font;
    return GL_OK;
}

UINT32 gr_SetFontType(GRCONTEXTPTR gc, FONTINDEX index) {
    if (index < 0 || index >= GL_FONTS_RACK_SIZE) return GL_ERR_FONT_INDEX;
    gc->fntattrib.Ftyp = index;
    // An empty slot is accepted and leaves a null font, which gr_PrintString later reports as an
    // error.
    gc->fntattrib.Fptr = FontsRack[index];
    return GL_OK;
}

UINT32 gr_SetFontZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
    gc->fntattrib.zx = zx;
    gc->fntattrib.zy = zy;
    return GL_OK;
}

UINT32 gr_SetFontDirection(GRCONTEXTPTR gc, PRINTDIR direction) {
    gc->fntattrib.fntdir = direction;
    return GL_OK;
}

UINT32 gr_SetPrintingDirection(GRCONTEXTPTR gc, SINT angle) {
    // Angles are not wrapped: 360 is refused, and the previous direction stays.
    if (angle < 0 || angle >= 360) return GL_ERR_DIRECTION;
    gc->PrintDir = angle;
    return GL_OK;
}

SINT gr_GetFontWidth(FONTINDEX index) {
    const FONT* f = rackFont(index);
    return f ? f->PixWidth : 0;
}

SINT gr_GetFontHeight(FONTINDEX index) {
    const FONT* f = rackFont(index);
    return f ? f->PixHeight : 0;
}

SINT gr_GetFontDescender(FONTINDEX index) {
    const FONT* f = rackFont(index);
    return f ? f->Descender : 0;
}

// Handles unzoomed, upright text only. The font must not be null, which gr_PrintString checks
// beforehand.
UINT32 gf_PrintFastChar(GRCONTEXTPTR gc, UCHAR c) {
    const FONT* f = gc->fntattrib.Fptr;
    const UCHAR* glyph = glyphOf(f, c);
    const SINT w = drawnWidth(f, glyph);
    const SINT rs = f->RowSize;
    const bool transparent = gc->transpflag != 0;
    const UINT16 ink = (UINT16)gc->colour, paper = gf_pPalette()[0];
    const SINT x0 = gc->cp.px;
    bool outside = false;
    // Columns of the cell inside the clip rectangle.
    SINT jFirst = gc->cliporig.px - x0, jLast = gc->cliplim.px - x0;
    // Limiting the columns once spares a clip test per pixel. With the clip starting at 0, a pen
    // at -3 and a width of 6, columns 3 to 5 are painted.
    if (jFirst < 0) jFirst = 0;
    if (jLast > w - 1) jLast = w - 1;
    gf_vWithMode(gc->mode, [&](auto m) {
        constexpr int M = decltype(m)::value;
        for (SINT i = 0; i < f->PixHeight; ++i) {
            const UCHAR* bits = glyph + 1 + i * rs;
            // Glyph rows are stored bottom row first, so row i lies i rows above the pen.
            const SINT r = gc->cp.py - i;
            const bool rowInside = r >= gc->cliporig.py && r <= gc->cliplim.py;
            // Only a row that may be cut needs the scan. Clear bits cut off in transparent mode do
            // not count, so a glyph that loses nothing but blank columns gives no warning.
            if (!rowInside || jFirst > 0 || jLast < w - 1) {
                // Whether a pixel that would be painted lies outside.
                for (SINT j = 0; j < w && !outside; ++j) {
                    const bool set = (bits[j >> 3] >> (j & 7)) & 1;
                    if ((set || !transparent) && (!rowInside || j < jFirst || j > jLast)) outside = true;
                }
            }
            if (!rowInside) continue;
            if (jFirst > jLast) continue;
            GF_PIX* p = gf_pPixel(gc, x0 + jFirst, r);
            for (SINT j = jFirst; j <= jLast; ++j, ++p) {
                // Bit 0 of a byte is its leftmost pixel: column 9 is bit 1 of byte 1.
                if ((bits[j >> 3] >> (j & 7)) & 1) {
                    *p = gf_Rop<M>(*p, ink);
                } else if (!transparent) {
                    *p = gf_Rop<M>(*p, paper);
                }
            }
        }
    });
    // The pen advances even when the glyph was clipped, so the rest of the string keeps its place.
    gc->cp.px += w;
    return outside ? GL_WARN_OUTSIDE_CLIP : GL_OK;
}

// Paints a block of zx by zy pixels for each glyph bit, with a clip test per pixel, and then moves
// the pen according to the direction.
UINT32 gf_PrintChar(GRCONTEXTPTR gc, UCHAR c) {
    const FONT* f = gc->fntattrib.Fptr;
    const UCHAR* glyph = glyphOf(f, c);
    const SINT w = drawnWidth(f, glyph);
    const SINT rs = f->RowSize;
    const SINT zx = gc->fntattrib.zx, zy = gc->fntattrib.zy;
    const PRINTDIR dir = gc->fntattrib.fntdir;
    const bool transparent = gc->transpflag != 0;
    const UINT16 ink = (UINT16)gc->colour, paper = gf_pPalette()[0];
    const SINT px = gc->cp.px, pr = gc->cp.py;
    bool outside = false;
    for (SINT i = 0; i < f->PixHeight; ++i) {
        const UCHAR* bits = glyph + 1 + i * rs;
        for (SINT j = 0; j < w; ++j) {
            const bool set = (bits[j >> 3] >> (j & 7)) & 1;
            if (!set && transparent) continue;
            const UINT16 colour = set ? ink : paper;
            for (SINT a = 0; a < zx; ++a) {
                for (SINT b = 0; b < zy; ++b) {
                    SINT x, r;
                    // Direction 2 turns the glyph to read upward and direction 3 to read downward.
                    // For column 3 of row 2, unzoomed and with the pen at (50, 50), direction 2
                    // paints column 48, row 47, and direction 3 paints column 52, row 53.
                    if (dir == 2) {
                        r = pr - j * zx - a;
                        x = px - i * zy - b;
                    } else if (dir == 3) {
                        r = pr + j * zx + a;
                        x = px + i * zy + b;
                    } else {
                        x = px + j * zx + a;
                        r = pr - i * zy - b;
                    }
                    if (gf_bInClip(gc, x, r)) {
                        gf_vPutPixelColour(gc, x, r, colour);
                    } else {
                        outside = true;
                    }
                }
            }
        }
    }
    switch (dir) {
        case 1:
            // Direction 1 draws the glyph upright like direction 0, but the next one goes a full
            // zoomed height lower.
            gc->cp.py += zy * f->PixHeight;
            break;
        case 2:
            gc->cp.py -= zx * w;
            break;
        case 3:
            gc->cp.py += zx * w;
            break;
        default:
            if (gc->PrintDir == 0) {
                gc->cp.px += zx * w;
            } else {
                SINT dx, dy;
                gf_ComputeNewCurPosInHorMode(gc->PrintDir, w, f->PixHeight, (ZOOMFACTOR)zx, (ZOOMFACTOR)zy,
                                             &dx, &dy);
                gc->cp.px += dx;
                // dy is counted upward while rows are counted downward, hence the subtraction.
                gc->cp.py -= dy;
            }
            break;
    }
    return outside ? GL_WARN_OUTSIDE_CLIP : GL_OK;
}

// Gives the pen offset to the next character, with dy positive upward. For a 10 by 20 box, 45
// degrees leaves through the right side and gives (10, 10), while 80 degrees leaves through the
// top and gives (4, 20).
void gf_ComputeNewCurPosInHorMode(SINT angle, SINT width, SINT height, ZOOMFACTOR zx, ZOOMFACTOR zy, SINT* dx,
                                  SINT* dy) {
    const double a = angle;
    const double W = (double)width * zx, H = (double)height * zy;
    // Where the ray at the angle leaves the W by H box of the character.
    const double theta = (W != 0.0 ? std::atan(H / W) : std::atan(INFINITY)) * kDegPerRad;
    // The same corner measured from the vertical. A zero side is taken as 90 degrees, which avoids
    // dividing by it.
    const double phi = (H != 0.0 ? std::atan(W / H) : std::atan(INFINITY)) * kDegPerRad;
    auto tanDeg = [](double deg) { return std::tan(deg * kRadPerDeg); };
    SINT x = 0, y = 0;
    if (a >= 0 && a < 90) {
        if (a >= theta) {
            y = (SINT)H;
            x = roundHalfUp(H / tanDeg(a));
        } else {
            x = (SINT)W;
            y = roundHalfUp(tanDeg(a) * W);
        }
    } else if (a == 90) {
        // The tangent is of no use at a right angle, so straight up is simply one full height.
        x = 0;
        y = (SINT)H;
    } else if (a > 90 && a < 180) {
        if (a >= 90 + phi) {
            x = -(SINT)W;
            y = roundHalfUp(W * tanDeg(180 - a));
        } else {
            y = (SINT)H;
            x = -roundHalfUp(H * tanDeg(a - 90));
        }
    } else if (a >= 180 && a < 270) {
        if (a >= 180 + theta) {
            y = -(SINT)H;
            // The tangent repeats every 180 degrees and is positive in this quarter, so the
            // rounding sees a positive value.
            x = -roundHalfUp(H / tanDeg(a));
        } else {
            x = -(SINT)W;
            y = -roundHalfUp(W * tanDeg(a));
        }
    } else if (a == 270) {
        x = 0;
        y = -(SINT)H;
    } else if (a > 270 && a < 360) {
        if (a >= 270 + phi) {
            x = (SINT)W;
            y = -roundHalfUp(W * tanDeg(360 - a));
        } else {
            y = -(SINT)H;
            x = roundHalfUp(H * tanDeg(a - 270));
        }
    }
    *dx = x;
    *dy = y;
}

UINT32 gr_PrintString(GRCONTEXTPTR gc, const char* text) {
    if (!gc->fntattrib.Fptr) return GL_ERR_FONT_INDEX;
    const UCHAR* s = reinterpret_cast<const UCHAR*>(text);
    const FONTATTRIB& fa = gc->fntattrib;
    UINT32 status = GL_OK;
    // The fast routine knows neither zoom nor rotation, so all four settings must be neutral.
    if (fa.fntdir == 0 && fa.zx == 1 && fa.zy == 1 && gc->PrintDir == 0) {
        for (; *s; ++s) {
            status = gf_PrintFastChar(gc, *s);
            // Clipping warnings do not stop the string, because later characters may still be
            // visible.
            if (GL_bIsError(status)) break;
        }
    } else if (fa.fntdir == 0 && gc->PrintDir >= 90 && gc->PrintDir <= 269) {
        // Printed leftward from the last character, so the text still reads left to right.
        for (const UCHAR* p = s + std::strlen(text); p != s;) {
            // The pointer starts at the terminator, so it is stepped back before it is read.
            status = gf_PrintChar(gc, *--p);
            if (GL_bIsError(status)) break;
        }
    } else {
        for (; *s; ++s) {
            status = gf_PrintChar(gc, *s);
            if (GL_bIsError(status)) break;
        }
    }
    return status;
}

// Measures only unrotated text and leaves dim untouched on an error. Glyph widths 5 and 6 at zoom
// 2 give 22; an empty string gives width 0 but still the full line height.
UINT32 gr_StringPixelDim(GRCONTEXTPTR gc, const char* text, PIXELDIM* dim) {
    const FONT* f = gc->fntattrib.Fptr;
    if (gc->fntattrib.fntdir != 0 || gc->PrintDir != 0) return GL_ERR_DIRECTION;
    if (!f) return GL_ERR_FONT_INDEX;
    SINT width = 0;
    for (const UCHAR* s = reinterpret_cast<const UCHAR*>(text); *s; ++s)
        width += gc->fntattrib.zx * drawnWidth(f, glyphOf(f, *s));
    dim->pw = width;
    dim->ph = gc->fntattrib.zy * f->PixHeight;
    return GL_OK;
}

// Kind 's' is a zero-terminated string, and kind 'l' starts with a length byte, so it holds at
// most 255 characters and may contain zeros. The kind is checked before the font: an unknown kind
// gives -1 even without a font, and a missing font gives 0. Zoom is not applied.
SINT gf_GetPStrLen(const FONT* font, const char* text, char kind) {
    const UCHAR* s = reinterpret_cast<const UCHAR*>(text);
    SINT n;
    if (kind == 's' || kind == 'S') {
        n = (SINT)std::strlen(text);
    } else if (kind == 'l' || kind == 'L') {
        n = s[0];
        ++s;
    } else {
        return -1;
    }
    if (!font) return 0;
    SINT width = 0;
    for (SINT i = 0; i < n; ++i) width += drawnWidth(font, glyphOf(font, s[i]));
    return width;
}

SINT gr_GetPStrLen(GRCONTEXTPTR gc, const char* text, char kind) {
    return gf_GetPStrLen(gc->fntattrib.Fptr, text, kind);
}
