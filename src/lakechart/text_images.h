#pragma once
// The text-image set of a chart instance: the card's font list and the glyphs of the current
// size. Only the records so far; the text drawing is not built yet.

#include "runtime/types.h"

struct FontSizeEntry {
    int size;
    char name[128];  // the font file, NUL-terminated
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
