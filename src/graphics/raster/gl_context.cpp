// Graphics context, modes, pen, clip rectangle and single pixels (interface layer).

#include "graphics/raster/gf_priv.h"

// Keeps the drawing state that the other drawing calls read from a context, and defines the
// palette pointer, font rack and pattern and bitmap tables that are shared between contexts.
// gr_InitGC comes first, since the later calls rely on its picture size and clip rectangle.
// Callers count y up from the bottom row, while the context stores rows counted down from the top,
// so positions are flipped on the way in and out.
const UINT16* gl_pucPalette = nullptr;
FONT* FontsRack[GL_FONTS_RACK_SIZE];
PTTRNTABLEINFO PatternInfo[GL_PATTERN_TABLES];
BMAPTABLEINFO BitmapInfo[GL_BITMAP_TABLES];

UINT32 gr_InitGC(GRCONTEXTPTR gc, PIXELDIM dim, VSCREENPTR buffer) {
    gc->vsptr = buffer;
    gc->pixdim = dim;
    gc->npix = 2;
    // A 32-bit word holds two pixels, so an odd width is rounded up: width 5 takes 3 words, or 12
    // bytes a row.
    gc->scrdim.rowsize = (dim.pw + 1) / 2;
    gc->scrdim.nrows = dim.ph;
    gc->nbytes = 4u * (UINT32)gc->scrdim.rowsize * (UINT32)dim.ph;
    gc->cp = {0, 0};
    gc->mode = GL_MODE_REPLACE;
    gc->colour = 0xFFFF;
    gc->cliporig = {0, 0};
    // The clip limits are inclusive, hence the last column and row rather than the size.
    gc->cliplim = {dim.pw - 1, dim.ph - 1};
    gc->status = GC_VIRTUAL;
    gc->transpflag = 0;
    gc->fntattrib.Ftyp = 0;
    gc->fntattrib.Fptr = nullptr;
    gc->fntattrib.fntdir = 0;
    gc->fntattrib.zx = 1;
    gc->fntattrib.zy = 1;
    gc->fntattrib.dimension = 0;
    gc->fntattrib.dotflag = 0;
    gc->PixelSize = 1;
    gc->DrTool = STD_PEN;
    gc->PrintDir = 0;
    return GL_OK;
}

UINT32 gr_SetColorPalette(const UINT16* palette) {
    gl_pucPalette = palette;
    return GL_OK;
}

UINT32 gr_SetPaletteEntry(void) {
    return GL_OK;
}

UINT32 gr_SetColor(GRCONTEXTPTR gc, UINT32 colour) {
    gc->colour = gf_ColourFromValue(colour);
    return GL_OK;
}

GL_COLOUR gr_GetColor(GRCONTEXTPTR gc) {
    return gc->colour;
}

UINT32 gr_SetGMode(GRCONTEXTPTR gc, UCHAR mode) {
    // The mode is stored even when the warning is returned; gr_SetDrawingTool tests the same pair,
    // so the order of the two calls does not matter.
    gc->mode = mode;
    return (mode == GL_MODE_XOR && gc->DrTool == BRUSH) ? GL_WARN_XOR_WITH_BRUSH : GL_OK;
}

UINT32 gr_SetDrawingTool(GRCONTEXTPTR gc, DRAWING_TOOL tool) {
    gc->DrTool = tool;
    return (tool == BRUSH && gc->mode == GL_MODE_XOR) ? GL_WARN_BRUSH_WITH_XOR : GL_OK;
}

UINT32 gr_SetPixelSize(GRCONTEXTPTR gc, SINT size) {
    if (size <= 0) return GL_ERR_PIXEL_SIZE;
    gc->PixelSize = size;
    return GL_OK;
}

UINT32 gr_SetTranspAttr(GRCONTEXTPTR gc, SINT flag, GL_COLOUR transpcolour) {
    gc->transpflag = flag;
    gc->bmpattrib.transpcolour = transpcolour;
    return GL_OK;
}

UINT32 gr_SetVideoGraphMode(GRCONTEXTPTR gc) {
    gc->status = GC_PHYSICAL;
    return GL_OK;
}

UINT32 gr_ResetVideoGraphMode(GRCONTEXTPTR gc) {
    gc->status = GC_VIRTUAL;
    return GL_OK;
}

UINT32 gr_SetAbsPenPos(GRCONTEXTPTR gc, SINT x, SINT y) {
    gc->cp.px = x;
    // With 240 rows, y = 0 becomes row 239. The pen moves there even if it lies outside the clip
    // rectangle.
    gc->cp.py = gc->pixdim.ph - 1 - y;
    return gf_bInClip(gc, gc->cp.px, gc->cp.py) ? GL_OK : GL_WARN_OUTSIDE_CLIP;
}

UINT32 gr_SetRelPenPos(GRCONTEXTPTR gc, SINT dx, SINT dy) {
    gc->cp.px += dx;
    gc->cp.py -= dy;
    return gf_bInClip(gc, gc->cp.px, gc->cp.py) ? GL_OK : GL_WARN_OUTSIDE_CLIP;
}

UINT32 gr_GetLogicPosition(GRCONTEXTPTR gc, PIXELPOS* pos) {
    pos->px = gc->cp.px;
    pos->py = gc->pixdim.ph - 1 - gc->cp.py;
    return GL_OK;
}

UINT32 gr_SetClipArea(GRCONTEXTPTR gc, SINT x, SINT y, SINT width, SINT height) {
    SINT left = x, right = x + width - 1;
    if (left > right) std::swap(left, right);
    SINT bottom = gc->pixdim.ph - 1 - y, top = bottom - height + 1;
    if (top > bottom) std::swap(top, bottom);
    UINT32 status = GL_OK;
    // Each side is limited in one direction only. In a picture 100 wide, x = 200 with width 10
    // leaves left at 200 and right at 99, a rectangle with no columns.
    if (right > gc->pixdim.pw - 1) right = gc->pixdim.pw - 1, status = GL_WARN_OUTSIDE_CLIP;
    if (bottom > gc->pixdim.ph - 1) bottom = gc->pixdim.ph - 1, status = GL_WARN_OUTSIDE_CLIP;
    if (left < 0) left = 0, status = GL_WARN_OUTSIDE_CLIP;
    if (top < 0) top = 0, status = GL_WARN_OUTSIDE_CLIP;
    gc->cliporig = {left, top};
    gc->cliplim = {right, bottom};
    return status;
}

UINT32 gr_SetPixel(GRCONTEXTPTR gc, SINT x, SINT y) {
    gc->cp.px = x;
    gc->cp.py = gc->pixdim.ph - 1 - y;
    if (!gf_bInClip(gc, gc->cp.px, gc->cp.py)) return GL_WARN_OUTSIDE_CLIP;
    // Tested after the clip, so a pixel outside does not use up a pattern step.
    if (gc->ptrnattrib.status && !gf_CheckPattern(gc)) return GL_OK;
    if (gc->DrTool == BRUSH && gc->PixelSize > 1) {
        gf_PutBrushPixel(gc, gc->cp.px, gc->cp.py, 0, 0);
    } else {
        gf_PutPixel(gc, gc->cp.px, gc->cp.py);
    }
    return GL_OK;
}
