#pragma once
// Fonts: the font record every text operation takes, the ready-made fonts by face and size,
// single characters and the vertical metrics that text is laid out by. Texts are wide
// (2-byte big-endian, two zero bytes at the end) in the languages 22 to 26, 8-bit otherwise.

#include "graphics/g_types.h"
#include "runtime/types.h"

typedef unsigned char BYTE;

typedef struct {
    const U8* pBuffer;
    U32 u32Width;
} CHAR_DESC;

typedef struct {
    // Every font of this system is a TrueType font: the pointer leads to its size record.
    union {
        const CHAR_DESC* const* ppCharDesc;
        const void* pu8TTFdata;
    };
    U32 u32Height;    // nominal size 0 to 161, drawn u32Height * 60 / 44 pixels high
    U32 u32Ascender;  // line height in pixels
    U32 u32Descender;
    U32 u32MaxWidth;
    U32 u32InterCharSpacing;
} FONT_DEF;

// The nominal sizes that have ready-made pointers, for the Unicode and the bold face; the
// regular face has them all but 9.
#define G_FONTS_SIZES_FROM_12(X) \
    X(12) X(14) X(16) X(17) X(19) X(21) X(26) X(32) X(38) X(44) X(57) X(62) X(71) X(76) X(100) X(133) X(161)
#define G_FONTS_SIZES(X) X(9) G_FONTS_SIZES_FROM_12(X)

#define G_FONTS_DECLARE_WIDE(n) extern const FONT_DEF* const wide_size##n##_font_def_ptr;
#define G_FONTS_DECLARE_SANS(n) extern const FONT_DEF* const sans_size##n##_font_def_ptr;
#define G_FONTS_DECLARE_BOLD(n) extern const FONT_DEF* const sans_bold_size##n##_font_def_ptr;
G_FONTS_SIZES(G_FONTS_DECLARE_WIDE)
G_FONTS_SIZES_FROM_12(G_FONTS_DECLARE_SANS)
G_FONTS_SIZES(G_FONTS_DECLARE_BOLD)
#undef G_FONTS_DECLARE_WIDE
#undef G_FONTS_DECLARE_SANS
#undef G_FONTS_DECLARE_BOLD

// Draws one character like a one-character string; the anchor advances past it. A null anchor
// or font is fatal.
void G_FONTS_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, BYTE ucCharacter);
U32 G_FONTS_u32GetWidth(const FONT_DEF* pFont, BYTE ucCharacter);
// Metrics; each is 0 for a null font.
U32 G_FONTS_u32GetHeight(const FONT_DEF* pFont);
U32 G_FONTS_u32GetCoreHeight(const FONT_DEF* pFont);
U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF* pFont);
U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF* pFont);
U32 G_FONTS_u32GetMaxWidth(const FONT_DEF* pFont);
U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF* pFont);
