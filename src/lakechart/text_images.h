#pragma once
// Texts of the lake chart library drawn with the card's bitmap fonts: "fonts.txt" in the card
// folder names one font file per size ("SIZE ,FILE" a line); a font file holds a directory of
// glyphs {code, offset, width, height} and their images, one byte a pixel (0 ink), bottom row
// first. Only the current size's glyphs are in memory; a change of size reads its file again.
// Font files are checked: a directory or glyph outside the file makes it invalid.

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_types.h"
#include "runtime/types.h"

struct FontSizeEntry {
    int size;
    char name[128];  // the font file, NUL-terminated; empty: the name did not fit
};

struct TextGlyph {
    int code;    // 0: an empty slot
    int offset;  // of the image within the glyph data
    int width;
    int height;
};

// All zero when empty.
struct TextImages {
    FontSizeEntry* pFonts;
    int nFonts;
    U8 u8CurrentSize;
    U8* pGlyphData;
    TextGlyph glyphs[97];  // slot 0: codes outside 32 to 127; code c in slot c - 31
};

// Reads folder + "fonts.txt" and loads size: 0, or the error with the set left empty.
ClError TextImagesInit(TextImages* images, const char* folder, int size);
// Makes size current, reading its font file unless it is current already.
ClError TextChangeFontSize(TextImages* images, const char* folder, int size);
bool TextImagesAreValid(const TextImages* images);
void TextImagesDestroy(TextImages* images);
// Draws length characters of text into bitmap, y counted from the top row: centred on x when
// centred is nonzero, always centred on y, turned by angle degrees about (x, y); colour and halo
// (0: none) as 0x00BBGGRR. size is not used: the caller selects it first.
void TextRender(TextImages* images, ClPaletteBitmap* bitmap, const char* text, int length, int centred, int x,
                int y, int angle, int size, int colour, int halo);
// The glyph drawing behind TextRender: lines from the top row y (rows counted from the bottom)
// down, starting at x, turned about (anchorX, anchorY).
void DrawText(const TextImages* images, int anchorX, int anchorY, ClPaletteBitmap* bitmap, int x, int y,
              int angle, const char* text, int length, int colourIndex);
