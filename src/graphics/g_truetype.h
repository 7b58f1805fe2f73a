#pragma once
// TrueType text: three faces built into the program (bold and regular Latin, and a Unicode face
// for the East Asian languages), rasterised by FreeType through its caches into 8-bit coverage
// and blended into RGB565 bitmaps. Mutex RES_TRUETYPE_FONT serialises every use.
//
// Layout rule: a glyph is placed with its bitmap's left edge at the pen and advances the pen by
// its bitmap width + size / 64 + 1; a space advances size / 2. Kerning applies between
// neighbouring glyphs of one face.

#include "graphics/g_fonts.h"
#include "graphics/g_types.h"
#include "runtime/types.h"

enum TTF_SIZE : U32 {
    TTF_SIZE_0 = 0,
    TTF_SIZE_161 = 161,
    TTF_SIZE_COUNT = 162,
};

// Rows by nominal size: sans_fonts[0] bold, sans_fonts[1] regular, wide_fonts[0] the Unicode face.
extern FONT_DEF sans_fonts[2][TTF_SIZE_COUNT];
extern FONT_DEF wide_fonts[1][TTF_SIZE_COUNT];

// Set up once at start-up; true on success.
BOOLEAN G_TRUETYPE_bInit(void);
// Blocks of memory FreeType has asked for since start-up: a text drawn again from the glyph
// caches asks for none.
U32 G_TRUETYPE_u32FreeTypeBlocks(void);
// Empties the glyph caches; the faces stay loaded. Takes the text mutex.
void G_TRUETYPE_vFlushCaches(void);

U32 G_TRUETYPE_M_u32GetWidth(const char* pText, const FONT_DEF* pFontPtr);
// Draws nothing when the anchor's x lies outside the clip's left or right edge. A glyph that
// would cross the bitmap's top or bottom edge ends the text; the anchor still gets the x reached.
void G_TRUETYPE_M_vPut(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText,
                       const FONT_DEF* pFontPtr);
// 8-bit text turned by dRotateAngle radians about pptRotateCenter.
void G_TRUETYPE_M_vPutRotated(BITMAP* pBmp, const char* pText, POINT* pptAnchor, COLOR colorText,
                              const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle);

// The 8-bit coding of texts: 1 or 2 select that character map, anything else map 0. Map 1 is
// coding 1, map 2 takes the bytes as Unicode values.
void G_TRUETYPE_vSelectFontSet(int nSelectSet);
// While on, 8-bit texts are read as Unicode values through the bold face's map.
void G_TRUETYPE_vSetASCIIMode(BOOLEAN bASCII);

// By nominal size and weight (1 regular, anything else bold; the Unicode face in the languages
// 22 to 26). These leave the anchor where it is.
U32 G_TRUETYPE_u32GetWidth(const char* pText, U32 u32Size, U32 u32FontStyle);
void G_TRUETYPE_vPut(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText, U32 u32Height,
                     U32 u32FontStyle);
void G_TRUETYPE_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor,
                            const POINT* pptRotateCenter, double dRotateAngle, COLOR colorText, U32 u32Height,
                            U32 u32FontStyle);
// Numbers in fixed-width digit cells; a "." takes half a cell and makes the rest 70 % high.
void G_TRUETYPE_vPutNumWidthFixed(BITMAP* pBmp, const char* pText, POINT* pAnchor, COLOR colorText,
                                  U32 u32Height, U32 u32FontStyle);
U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char* pText, U32 u32Height, U32 u32FontStyle);
// Width of "0" by digit set (0 bold, 1 regular, 2 bold or Unicode) and nominal size; 0 outside 1 to 161.
S32 G_TRUETYPE_s32FixedDigitWidth(U32 u32Set, U32 u32Size);

// Rotated text with an optional outline (diagonal neighbours) and background.
void vDrawRotateText(BITMAP* pBmp, const char* pText, POINT* pptAnchor, COLOR colorText,
                     const FONT_DEF* pFontPtr, const POINT* pptRotateCenter, double dRotateAngle,
                     S32 s32OutLineThickness, COLOR cOutLineColor, BOOLEAN bHasBackGround,
                     COLOR cBackGroundColor);
// The same for a depth: the digits after the "." in pDecimalFontPtr, 6 pixels lower.
void vDrawRotateDepth(BITMAP* pBmp, const char* pText, POINT* pptAnchor, COLOR colorText,
                      const FONT_DEF* pFontPtr, const FONT_DEF* pDecimalFontPtr, const POINT* pptRotateCenter,
                      double dRotateAngle, S32 s32OutLineThickness, COLOR cOutLineColor,
                      BOOLEAN bHasBackGround, COLOR cBackGroundColor);
