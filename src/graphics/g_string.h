#pragma once
// Strings: drawn with the baseline start at the anchor, whose x then moves to the pen position
// after the text, so consecutive calls continue a line.

#include "graphics/g_fonts.h"

void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                   const BYTE* pString);
// Four copies in colorOutline one pixel off diagonally, then the text itself.
void G_STRING_vPutWithOutline(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                              const BYTE* pString, COLOR colorOutline);
U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const BYTE* pString);
U32 G_STRING_u32GetHeight(const FONT_DEF* pFont);

// The same for the plain char texts most callers hold.
inline void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                          const char* pString) {
    G_STRING_vPut(pDest, colorFont, pAnchor, pFont, reinterpret_cast<const BYTE*>(pString));
}
inline void G_STRING_vPutWithOutline(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                                     const char* pString, COLOR colorOutline) {
    G_STRING_vPutWithOutline(pDest, colorFont, pAnchor, pFont, reinterpret_cast<const BYTE*>(pString),
                             colorOutline);
}
inline U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const char* pString) {
    return G_STRING_u32GetWidth(pFont, reinterpret_cast<const BYTE*>(pString));
}
