#pragma once
// The raster graphics library: a graphics context over a 16-bit RGB565 pixel buffer, lines,
// rectangles, arcs, polygon fill with patterns, bitmap fonts, bitmap tables and the rotation
// context. The gr_ interface counts y up from the bottom row; the gf_ back end works in rows
// counted down from the top. Interface operations return status words: GL_OK on success,
// 0x10000000..0x1FFFFFFF warnings, smaller values errors.

#include "runtime/types.h"

typedef S32 SINT;
typedef S32 SLONG;
typedef U32 UINT32;
typedef U16 UINT16;
typedef U8 UCHAR;
typedef double DOUBLE;

// TRUE and FALSE are the runtime's macros (1 and 0).
typedef SINT BOOL;

typedef UINT32 GL_COLOUR;  // RGB565 in the low 16 bits
typedef UINT32* VSCREENPTR;
typedef UCHAR ZOOMFACTOR;
typedef UCHAR PRINTDIR;
typedef UCHAR BMAPTYPE;
typedef UCHAR BMAPTABLENDX;
typedef UCHAR PTTRNTYPE;
typedef UCHAR PTTRNTABLENDX;
typedef SINT FONTINDEX;

typedef struct {
    SINT px;
    SINT py;
} PIXELPOS;

typedef struct {
    SINT pw;
    SINT ph;
} PIXELDIM;

typedef struct {
    SINT rowsize;  // 32-bit words per row
    SINT nrows;
} SCREENDIM;

enum GCSTATUS { GC_VIRTUAL = 0, GC_PHYSICAL = 1 };
enum DRAWING_TOOL { STD_PEN = 0, BRUSH = 1 };

// Status words.
constexpr UINT32 GL_OK = 0x80000000u;
constexpr UINT32 GL_WARN_OUTSIDE_CLIP = 0x10000401u;
constexpr UINT32 GL_WARN_XOR_WITH_BRUSH = 0x10000404u;
constexpr UINT32 GL_WARN_BRUSH_WITH_XOR = 0x10000405u;
constexpr UINT32 GL_WARN_NOTHING_TO_FILL = 0x10000407u;
constexpr UINT32 GL_ERR_CANCELLED = 0x400u;
constexpr UINT32 GL_ERR_FONT_INDEX = 0x404u;
constexpr UINT32 GL_ERR_PIXEL_SIZE = 0x419u;
constexpr UINT32 GL_ERR_DIRECTION = 0x41Du;
constexpr UINT32 GL_ERR_EDGES_FULL = 0x41Eu;

constexpr bool GL_bIsError(UINT32 status) {
    return status < 0x10000000u;
}

// Raster operations (GR_CONTEXT::mode).
constexpr UCHAR GL_MODE_REPLACE = 0;
constexpr UCHAR GL_MODE_AND = 8;
constexpr UCHAR GL_MODE_OR = 16;
constexpr UCHAR GL_MODE_XOR = 24;

// Colour values with this bit are direct RGB565 colours, others palette indexes.
constexpr UINT32 GL_DIRECT_COLOUR = 0x80000000u;

constexpr SINT GL_FONTS_RACK_SIZE = 70;
constexpr SINT GL_PATTERN_TABLES = 50;
constexpr SINT GL_BITMAP_TABLES = 100;

// ---------------------------------------------------------------------------------------------
// Fonts

typedef struct font_tag {
    UCHAR FontDescr[20];
    const UCHAR* TablePtr;  // offsets of 256 codes + terminator, then the glyphs
    SINT PixWidth;
    SINT PixHeight;
    SINT BlockSize;  // 1 + PixHeight * RowSize
    SINT RowSize;    // (PixWidth + 7) / 8
    UCHAR FirstChar;
    UCHAR LastChar;
    SINT Descender;
} FONT;

typedef struct {
    FONTINDEX Ftyp;
    FONT* Fptr;
    PRINTDIR fntdir;
    ZOOMFACTOR zx;
    ZOOMFACTOR zy;
    UCHAR dimension;
    SINT dotflag;
} FONTATTRIB;

typedef struct {
    BMAPTYPE type;
    BMAPTABLENDX index;
    const UCHAR* ptr;
    PRINTDIR bmpdir;
    ZOOMFACTOR zx;
    ZOOMFACTOR zy;
    GL_COLOUR transpcolour;
} BITMAPATTRIB;

typedef struct {
    BOOL status;
    PTTRNTYPE type;
    PTTRNTABLENDX index;
    const UCHAR* ptr;
    UCHAR curbyte;
    UCHAR curbit;
    ZOOMFACTOR zx;
    ZOOMFACTOR zy;
    ZOOMFACTOR zycounter;
    ZOOMFACTOR zxcounter;
} PATTERNATTRIB;

// The graphics context; owned by its caller, the library keeps no pointer to it.
typedef struct {
    VSCREENPTR vsptr;
    SINT npix;
    UINT32 nbytes;
    PIXELPOS cp;  // pen, internal coordinates
    UCHAR mode;
    GL_COLOUR colour;
    PIXELDIM pixdim;
    SCREENDIM scrdim;
    PIXELPOS cliporig;  // left column, top row (inclusive)
    PIXELPOS cliplim;   // right column, bottom row (inclusive)
    FONTATTRIB fntattrib;
    BITMAPATTRIB bmpattrib;
    PATTERNATTRIB ptrnattrib;
    GCSTATUS status;
    SINT transpflag;
    SINT PixelSize;
    DRAWING_TOOL DrTool;
    SINT PrintDir;
} GR_CONTEXT;

typedef GR_CONTEXT* GRCONTEXTPTR;

typedef struct {
    const UCHAR* ptr;
    SINT width;
    SINT height;
    SINT bytes;  // per pattern
} PTTRNTABLEINFO;

typedef struct {
    const UCHAR* ptr;
    SINT width;
    SINT height;
    SINT unused;
    SINT bytes;    // per bitmap
    SINT rowsize;  // bytes per row
} BMAPTABLEINFO;

// Library-wide state, written at start-up.
extern const UINT16* gl_pucPalette;
extern FONT* FontsRack[GL_FONTS_RACK_SIZE];
extern PTTRNTABLEINFO PatternInfo[GL_PATTERN_TABLES];
extern BMAPTABLEINFO BitmapInfo[GL_BITMAP_TABLES];

// ---------------------------------------------------------------------------------------------
// Context, modes, clipping and pixels

UINT32 gr_InitGC(GRCONTEXTPTR gc, PIXELDIM dim, VSCREENPTR buffer);
UINT32 gr_SetColorPalette(const UINT16* palette);
UINT32 gr_SetPaletteEntry(void);
UINT32 gr_SetColor(GRCONTEXTPTR gc, UINT32 colour);
GL_COLOUR gr_GetColor(GRCONTEXTPTR gc);
UINT32 gr_SetGMode(GRCONTEXTPTR gc, UCHAR mode);
UINT32 gr_SetDrawingTool(GRCONTEXTPTR gc, DRAWING_TOOL tool);
UINT32 gr_SetPixelSize(GRCONTEXTPTR gc, SINT size);
UINT32 gr_SetTranspAttr(GRCONTEXTPTR gc, SINT flag, GL_COLOUR transpcolour);
UINT32 gr_SetVideoGraphMode(GRCONTEXTPTR gc);
UINT32 gr_ResetVideoGraphMode(GRCONTEXTPTR gc);
UINT32 gr_SetAbsPenPos(GRCONTEXTPTR gc, SINT x, SINT y);
UINT32 gr_SetRelPenPos(GRCONTEXTPTR gc, SINT dx, SINT dy);
UINT32 gr_GetLogicPosition(GRCONTEXTPTR gc, PIXELPOS* pos);
UINT32 gr_SetClipArea(GRCONTEXTPTR gc, SINT x, SINT y, SINT width, SINT height);
UINT32 gr_SetPixel(GRCONTEXTPTR gc, SINT x, SINT y);

// Back end: no clipping, the caller keeps the pixel inside the buffer.
void gf_PutPixel(GRCONTEXTPTR gc, SINT x, SINT r);
void gf_SetBit(UINT32* word, SINT shift, GL_COLOUR colour, UCHAR mode);
UINT16 gf_GetPixel(GRCONTEXTPTR gc, SINT x, SINT r);

// ---------------------------------------------------------------------------------------------
// Lines, rectangles and arcs

UINT32 gr_DrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y);
UINT32 gr_DrawRelLine(GRCONTEXTPTR gc, SINT dx, SINT dy);
// gr_DrawAbsLine to each of the n points in turn; the status of the last.
UINT32 gr_DrawAbsPolyLine(GRCONTEXTPTR gc, const PIXELPOS* points, SINT n);
UINT32 gr_ClipAndDrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y, SINT clip);
UINT32 gr_SmartDrawLine(GRCONTEXTPTR gc, SINT clip, SINT x0, SINT y0, SINT x1, SINT y1);
UINT32 gr_DrawRectangle(GRCONTEXTPTR gc, SINT x, SINT y, SINT width, SINT height);
UINT32 gr_DrawArc(GRCONTEXTPTR gc, SINT dx, SINT dy, DOUBLE start, DOUBLE end, SINT radius);

UINT32 gf_DrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT r);
UINT32 gf_DrawRelLine(GRCONTEXTPTR gc, SINT dx, SINT dr);
// gf_DrawAbsLine to each point, its row taken as bottom - y.
UINT32 gf_DrawAbsPolyLine(GRCONTEXTPTR gc, const PIXELPOS* points, SINT n, SINT bottom);
UINT32 gf_DrawSolidLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT clip);
UINT32 gf_DrawSolidLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1);
UINT32 gf_DrawPttrnLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT clip);
UINT32 gf_DrawPttrnLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1);
UINT32 gf_DrawBrushLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1);
void gf_PutBrushPixel(GRCONTEXTPTR gc, SINT x, SINT r, SINT sx, SINT sr);
// Cuts the line to the clip rectangle; startcut/endcut tell which ends were moved.
UINT32 gf_ClipLine(GRCONTEXTPTR gc, SINT* x0, SINT* r0, SINT* x1, SINT* r1, SINT* startcut, SINT* endcut);
void gf_HorLine(GRCONTEXTPTR gc, SINT x, SINT r, SINT length);
void gf_VertLine(GRCONTEXTPTR gc, SINT x, SINT r, SINT length);
void gf_DrawRectangle(GRCONTEXTPTR gc, SINT x, SINT r, SINT extracols, SINT extrarows);
UINT32 gf_DrawUndulatedLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1);
UINT32 gf_DrawCrossLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT gap);

// ---------------------------------------------------------------------------------------------
// Polygon fill and patterns

typedef struct {
    SINT xmin;
    SINT ymin;
    SINT xmax;
    SINT ymax;
} GL_BOUNDINGBOX;

typedef struct {
    VSCREENPTR vsptr;  // one-bit mask, bit 0 of a word the leftmost pixel
    SINT npix;
    UINT32 nbytes;
    PIXELDIM pixdim;
    GL_BOUNDINGBOX scrbox;
    SCREENDIM scrdim;
    GL_BOUNDINGBOX clipbox;
} GL_POLYFILLCTX;

constexpr SINT GL_MAX_EDGES = 65536;

typedef struct {
    SINT ymin[GL_MAX_EDGES];
    SINT ymax[GL_MAX_EDGES];
    SINT xval[GL_MAX_EDGES];      // 1/1024 pixel
    SINT invslope[GL_MAX_EDGES];  // 1/1024 pixel per row
} GL_EDGESTABLE;

enum GL_POLYFILL_STATUS {
    GL_POLYFILL_SKIP = 0,
    GL_POLYFILL_NOCLIP = 1,
    GL_POLYFILL_CLIPPED = 2,
    GL_POLYFILL_USECLIP = 3,
};

// About 1 MB: keep descriptors in static or allocated memory, never on a stack.
typedef struct {
    GL_POLYFILLCTX polyctx;
    GL_EDGESTABLE edgestable;
    SINT gtblnoedges;
    SINT gtblfirstentry;
    SINT atblnoedges;
    GL_POLYFILL_STATUS status;
    VSCREENPTR inversefillmask;
} GL_POLYFILL;

typedef GL_POLYFILL* GL_POLYFILL_PTR;

// Polled during long fills; nonzero abandons the fill.
typedef BOOLEAN (*GL_CANCEL_CALLBACK)(void);

UINT32 gr_PolyFillInit(GL_POLYFILL_PTR pf, SINT width, SINT height, VSCREENPTR mask);
// With clear 1, clears the part of the mask the previous polygon's box covers (nothing when it
// filled nothing).
UINT32 gr_PolyFillStart(GL_POLYFILL_PTR pf, const GL_BOUNDINGBOX* box, SINT clear);
// Vertices may lie anywhere in the 32-bit range: only the rows of an edge that meet the mask are
// kept, and an edge reaching past a side may take up to three table entries. GL_ERR_EDGES_FULL
// (nothing added) when the table cannot take the list.
UINT32 gr_PolyFillAddVertices(GL_POLYFILL_PTR pf, const PIXELPOS* vertices, SINT count);
UINT32 gr_PolyFillProcess(GL_POLYFILL_PTR pf, GL_CANCEL_CALLBACK cancel);
UINT32 gr_PolyFillDraw(GL_POLYFILL_PTR pf, GRCONTEXTPTR gc, UINT32 colour, GL_CANCEL_CALLBACK cancel);
UINT32 gr_PolyFillClearInverseMask(GL_POLYFILL_PTR pf);
UINT32 gr_PolyFillAddToInverseMask(GL_POLYFILL_PTR pf);
UINT32 gr_PolyFillDrawInverseMask(GL_POLYFILL_PTR pf, GRCONTEXTPTR gc, UINT32 colour,
                                  GL_CANCEL_CALLBACK cancel);

UINT32 gr_InitPattern(const UCHAR* table, PTTRNTYPE type, SINT width, SINT height, SINT bytes);
UINT32 gr_SetPatternType(GRCONTEXTPTR gc, PTTRNTYPE type);
UINT32 gr_SetPatternIndex(GRCONTEXTPTR gc, PTTRNTABLENDX index);
UINT32 gr_SetPatternStatus(GRCONTEXTPTR gc, BOOL on);
UINT32 gr_SetPatternZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
UINT32 gr_ResetPattern(GRCONTEXTPTR gc);
void gf_ResetPattern(GRCONTEXTPTR gc);
// Advances the line pattern by one pixel; nonzero when that pixel is drawn.
SINT gf_CheckPattern(GRCONTEXTPTR gc);
void gf_HorLineWithPattern(GRCONTEXTPTR gc, SINT x, SINT r, SINT length);

// ---------------------------------------------------------------------------------------------
// Bitmap fonts and text

SINT fnt_INIT_Zadavezor06x09(FONT* font);
SINT fnt_INIT_Zadavezor06x11(FONT* font);
SINT fnt_INIT_Zadavezor09x15(FONT* font);
SINT fnt_INIT_Zadavezor12x17_OldEy(FONT* font);
SINT fnt_INIT_Zadavezor12x21_OldEy(FONT* font);
SINT fnt_INIT_Zadavezor18x29_OldEy(FONT* font);

UINT32 gr_AddFont(FONT* font, FONTINDEX index);
UINT32 gr_SetFontType(GRCONTEXTPTR gc, FONTINDEX index);
UINT32 gr_SetFontZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
UINT32 gr_SetFontDirection(GRCONTEXTPTR gc, PRINTDIR direction);
UINT32 gr_SetPrintingDirection(GRCONTEXTPTR gc, SINT angle);
SINT gr_GetFontWidth(FONTINDEX index);
SINT gr_GetFontHeight(FONTINDEX index);
SINT gr_GetFontDescender(FONTINDEX index);
UINT32 gr_PrintString(GRCONTEXTPTR gc, const char* text);
UINT32 gr_StringPixelDim(GRCONTEXTPTR gc, const char* text, PIXELDIM* dim);
SINT gr_GetPStrLen(GRCONTEXTPTR gc, const char* text, char kind);
SINT gf_GetPStrLen(const FONT* font, const char* text, char kind);
UINT32 gf_PrintChar(GRCONTEXTPTR gc, UCHAR c);
UINT32 gf_PrintFastChar(GRCONTEXTPTR gc, UCHAR c);
void gf_ComputeNewCurPosInHorMode(SINT angle, SINT width, SINT height, ZOOMFACTOR zx, ZOOMFACTOR zy, SINT* dx,
                                  SINT* dy);

// ---------------------------------------------------------------------------------------------
// Bitmap tables (4 bits per pixel, left pixel in the high nibble, bottom row first)

UINT32 gr_InitBitmap(GRCONTEXTPTR gc, const UCHAR* table, BMAPTYPE type, SINT width, SINT height, SINT bytes);
UINT32 gr_SetBitmapZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
UINT32 gr_SetBitmapDirection(GRCONTEXTPTR gc, PRINTDIR direction);
UINT32 gr_PrintBitmapWithType(GRCONTEXTPTR gc, BMAPTYPE type, BMAPTABLENDX index);
UINT32 gf_PrintFastBitmap(GRCONTEXTPTR gc, BMAPTABLENDX index);
UINT32 gf_PrintBitmap(GRCONTEXTPTR gc, BMAPTABLENDX index);

// ---------------------------------------------------------------------------------------------
// Rotation context

typedef struct gp_rotcontext_tag {
    DOUBLE AngleRad;
    DOUBLE AngleNorm;
    SINT Quadrant;
    SINT CenterX;
    SINT CenterY;
    SINT CurrX;
    SINT CurrY;
    SINT PrevRotX;
    SINT PrevRotY;
    SINT x;
    SINT y;
    SINT xrot;
    SINT yrot;
    GRCONTEXTPTR pSrcGC;
    PIXELPOS RotAreaSrcOrg;
    PIXELPOS RotAreaDestOrg;
    PIXELDIM RotAreaDim;  // last column and last row
    SLONG IntSinAngle;
    SLONG IntCosAngle;
    SLONG IntShearX;
    SLONG IntShearY;
} GP_ROTCONTEXT;

UINT32 gr_ResetRotationContext(GP_ROTCONTEXT* rc);
UINT32 gr_SetRotationAngle(GP_ROTCONTEXT* rc, DOUBLE degrees);
UINT32 gr_StepRotationAngle(GP_ROTCONTEXT* rc, DOUBLE degrees);
UINT32 gr_SetCenterOfRotation(GP_ROTCONTEXT* rc, SINT x, SINT y);
UINT32 gr_SetRotationAreaSource(GP_ROTCONTEXT* rc, GRCONTEXTPTR gc);
UINT32 gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT* rc, PIXELPOS org);
UINT32 gr_SetRotationAreaDestOrg(GP_ROTCONTEXT* rc, PIXELPOS org);
UINT32 gr_SetRotationAreaDim(GP_ROTCONTEXT* rc, PIXELDIM dim);
UINT32 gr_RotatePoint(GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* xout, SINT* yout);
UINT32 gr_PutStraightPoint(GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* xout, SINT* yout);
