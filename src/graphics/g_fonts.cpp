/*
 * Defines the ready-made font pointers and answers metric queries from the font record. Drawing or
 * measuring a single character wraps it in a tiny text and hands that to the TrueType code. The
 * language decides both the form of that text and the line height, so results can change when the
 * language does.
 */
#include "graphics/g_fonts.h"

#include <stdio.h>

#include "base/u_wstring.h"
#include "graphics/g_truetype.h"
#include "runtime/error.h"
#include "runtime/u_reset.h"

// The nominal size is itself the index into the face's row, so each row needs entries up to 161.
// Row 0 of sans_fonts is bold and row 1 regular.
#define G_FONTS_DEFINE_WIDE(n) const FONT_DEF* const wide_size##n##_font_def_ptr = &wide_fonts[0][n];
#define G_FONTS_DEFINE_SANS(n) const FONT_DEF* const sans_size##n##_font_def_ptr = &sans_fonts[1][n];
#define G_FONTS_DEFINE_BOLD(n) const FONT_DEF* const sans_bold_size##n##_font_def_ptr = &sans_fonts[0][n];
G_FONTS_SIZES(G_FONTS_DEFINE_WIDE)
G_FONTS_SIZES_FROM_12(G_FONTS_DEFINE_SANS)
G_FONTS_SIZES(G_FONTS_DEFINE_BOLD)

namespace {

// The character as a one-character text of the current form.
void oneCharText(BYTE ucCharacter, char (&text)[4]) {
    // Zeroing all four bytes also supplies the two-byte terminator: 'A' becomes 41 00 00 00, or 00
    // 41 00 00 in the wide form.
    text[0] = text[1] = text[2] = text[3] = 0;
    snprintf(text, sizeof text, "%c", ucCharacter);
    if (U_WSTRING_bIsUnicodeLanguage()) {
        text[1] = text[0];
        text[0] = 0;
    }
}

// Multiplies before dividing to keep precision: size 44 gives 60, or 69 in the wide languages.
U32 lineHeight(U32 u32Height) {
    return U_WSTRING_bIsUnicodeLanguage() ? u32Height * 30 / 19 : u32Height * 60 / 44;
}

}  // namespace

void G_FONTS_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, BYTE ucCharacter) {
    if (!pAnchor || !pFont) {
        ERROR_error(__FILE__, __LINE__, "G_FONTS_vPut received bad pointer");
        U_RESET_vReset(FALSE, FALSE);
    }
    char text[4];
    oneCharText(ucCharacter, text);
    G_TRUETYPE_M_vPut(pDest, text, pAnchor, colorFont, pFont);
}

U32 G_FONTS_u32GetWidth(const FONT_DEF* pFont, BYTE ucCharacter) {
    char text[4];
    oneCharText(ucCharacter, text);
    return G_TRUETYPE_M_u32GetWidth(text, pFont);
}

U32 G_FONTS_u32GetHeight(const FONT_DEF* pFont) {
    return pFont ? lineHeight(pFont->u32Height) : 0;
}

U32 G_FONTS_u32GetCoreHeight(const FONT_DEF* pFont) {
    return pFont ? pFont->u32Height * 60 / 44 : 0;
}

U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF* pFont) {
    if (!pFont) return 0;
    // The face's line height can fall short of the nominal one; the space above is then none.
    const U32 h = lineHeight(pFont->u32Height);
    // The values are unsigned, so a plain subtraction would wrap to a huge number when the
    // ascender is smaller.
    return pFont->u32Ascender > h ? pFont->u32Ascender - h : 0;
}

U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF* pFont) {
    return pFont ? pFont->u32Descender : 0;
}

U32 G_FONTS_u32GetMaxWidth(const FONT_DEF* pFont) {
    return pFont ? pFont->u32MaxWidth : 0;
}

U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF* pFont) {
    return pFont ? pFont->u32InterCharSpacing : 0;
}
