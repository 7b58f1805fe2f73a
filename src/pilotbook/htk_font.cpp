// The toolkit's font table: 6 levels by 4 styles of the raster library's font rack.
#include "pilotbook/htk_defs.h"

namespace {
// Keeps width and height by level and style, so that layout can measure text without asking the
// raster library again. htk_vFillFontTable must run first, since an unfilled slot is zero and
// would give text no size. A format reaches its slot through ht_getFontLevel and htk_getStyle.
FONT_DETAILS s_fontDetails[6][4];
constexpr FONTINDEX PAGE_FONT = 2;  // the 9 x 15 bitmap font
}  // namespace

// Style column: 0 plain, 1 bold, 2 italic, 3 both.
int htk_getStyle(DISPLAY_FORMAT format) {
    const bool bold = ht_isFontBold(format), italic = ht_isFontItalic(format);
    return bold && italic ? 3 : bold ? 1 : italic ? 2 : 0;
}

UINT32 htk_AddFontInfo(FONTINDEX font, int level, int style) {
    if (level < 0 || level > 5 || style < 0 || style > 3) return HTK_OUT_OF_RANGE;
    FONT_DETAILS& d = s_fontDetails[level][style];
    d.font = font;
    d.zx = d.zy = 1;
    d.width = gr_GetFontWidth(font) * d.zx;
    d.height = gr_GetFontHeight(font) * d.zy;
    return HTK_SUCCESS;
}

UINT32 htk_getFont(FONT_DETAILS* font, int level, int style) {
    if (!font) return HTK_MISSING_ARG;
    if (level < 0 || level > 5 || style < 0 || style > 3) return HTK_OUT_OF_RANGE;
    *font = s_fontDetails[level][style];
    return HTK_SUCCESS;
}

UINT32 htk_getFontWidth(DISPLAY_FORMAT format, SINT* width, SINT* height) {
    if (!width || !height) return HTK_MISSING_ARG;
    // ht_getFontLevel yields 1 to 6 while the rows run from 0 to 5, hence the minus one.
    const FONT_DETAILS& d = s_fontDetails[ht_getFontLevel(format) - 1][htk_getStyle(format)];
    *width = d.width;
    *height = d.height;
    return HTK_SUCCESS;
}

UINT32 htk_getNormalTextDim(DISPLAY_FORMAT format, HTML_PAGE_INFO* page, PIXELDIM* dim) {
    if (!page || !dim) return HTK_MISSING_ARG;
    SINT w = 0, h = 0;
    htk_getFontWidth(format, &w, &h);
    // Cells are of equal width: 10 characters at 9 pixels give 90.
    dim->pw = (SINT)ht_getCurrentElementTextLen(&page->htcontext) * w;
    dim->ph = h;
    return HTK_SUCCESS;
}

// Every place holds the same font: the pages are drawn with one bitmap font.
void htk_vFillFontTable(void) {
    for (int level = 0; level < 6; level++)
        for (int style = 0; style < 4; style++) htk_AddFontInfo(PAGE_FONT, level, style);
}
