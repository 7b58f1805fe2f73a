// Initialisers of the six built-in raster fonts.

#include <cstdio>

#include "graphics/raster/fonts/fnt_tables.h"

namespace {

// Returns 1 for a null font before anything is written, and 0 once every field is set. Only the
// table's address is stored, so the table must outlive the font.
SINT fill(FONT* font, const char* name, const UCHAR* table, SINT width, SINT height, SINT descender) {
    if (!font) return 1;
    // snprintf cuts a name that does not fit and still terminates it.
    std::snprintf(reinterpret_cast<char*>(font->FontDescr), sizeof font->FontDescr, "%s", name);
    font->TablePtr = table;
    font->PixWidth = width;
    font->PixHeight = height;
    // Rows are padded to whole bytes: width 9 gives (9 + 7) / 8 = 2.
    font->RowSize = (width + 7) / 8;
    // A block is one byte longer than its rows: 9x15 gives 1 + 15 * 2 = 31.
    font->BlockSize = 1 + height * font->RowSize;
    font->FirstChar = 0;
    font->LastChar = 255;
    font->Descender = descender;
    return 0;
}

}  // namespace

SINT fnt_INIT_Zadavezor06x09(FONT* font) {
    return fill(font, "Zadavezor06x09", fnt_aucZadavezor06x09, 6, 9, 2);
}

SINT fnt_INIT_Zadavezor06x11(FONT* font) {
    return fill(font, "Zadavezor06x11", fnt_aucZadavezor06x11, 6, 11, 2);
}

SINT fnt_INIT_Zadavezor09x15(FONT* font) {
    return fill(font, "Zadavezor09x15", fnt_aucZadavezor09x15, 9, 15, 3);
}

SINT fnt_INIT_Zadavezor12x17_OldEy(FONT* font) {
    return fill(font, "Zadavezor12x17_OldEy", fnt_aucZadavezor12x17_OldEy, 12, 17, 4);
}

SINT fnt_INIT_Zadavezor12x21_OldEy(FONT* font) {
    return fill(font, "Zadavezor12x21_OldEy", fnt_aucZadavezor12x21_OldEy, 12, 21, 4);
}

SINT fnt_INIT_Zadavezor18x29_OldEy(FONT* font) {
    return fill(font, "Zadavezor18x29_OldEy", fnt_aucZadavezor18x29_OldEy, 18, 29, 6);
}
