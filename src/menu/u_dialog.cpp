#include "menu/u_dialog.h"

#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"

void U_DIALOG_vDrawDialog(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont, const ICON*,
                          const ICON*, JUSTIFICATION, JUSTIFICATION BoxJustification) {
    if (!pBitmap) return;
    const U32 textWidth = pString ? G_STRING_u32GetWidth(pFont, pString) : 0;
    const U32 lineHeight = G_STRING_u32GetHeight(pFont);
    const U32 width = textWidth + 94;
    const U32 height = lineHeight + 34;
    const S32 x = (pBitmap->pixels_wide - (S32)width) / 2;
    const S32 y = BoxJustification == JUSTIFICATION_BOTTOM ? 0 : (pBitmap->pixels_high - (S32)height) / 2;
    const POINT box = {x, y};
    G_BOX_vDrawFilled(pBitmap, gCOLOR_pcolColorTable[237], &box, width, height);
    G_BOX_vDraw(pBitmap, gCOLOR_pcolColorTable[238], &box, width, height);
    if (!pString) return;
    POINT pen = {x + 47, y + 17 + (S32)G_FONTS_u32GetDescenderHeight(pFont)};
    G_STRING_vPut(pBitmap, gCOLOR_pcolColorTable[35], &pen, pFont, pString);
}

namespace {

// Breaks an 8-bit text between words into lines no wider than the width.
std::vector<std::string> wrap(const char* pString, U32 u32Width, U32 u32Size) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = pString; *p;) {
        while (*p == ' ') p++;
        const char* end = p;
        while (*end && *end != ' ') end++;
        if (end == p) break;
        const std::string word(p, end);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && G_TRUETYPE_u32GetWidth(candidate.c_str(), u32Size, 0) > u32Width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        p = end;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void U_DIALOG_vDrawDialogGenericNotification(BITMAP* pBitmap, const char* pString) {
    if (!pBitmap || !pString) return;
    constexpr U32 kSize = 17;
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    const S32 width = pBitmap->pixels_wide - x0;
    if (width <= 30) return;
    // A wide text stays on one line.
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    std::vector<std::string> lines;
    if (!wide) lines = wrap(pString, (U32)(width - 30), kSize);
    const S32 n = wide ? 1 : (S32)lines.size();
    const S32 inner = n == 1 ? 30 : 34 * n + 8;
    const S32 height = n == 1 ? 34 : 34 * n + 12;
    const POINT box = {x0, 0};
    G_BOX_vDrawFilled(pBitmap, gCOLOR_pcolColorTable[237], &box, (U32)width, (U32)height);
    G_BOX_vDraw(pBitmap, gCOLOR_pcolColorTable[238], &box, (U32)width, (U32)height);
    for (S32 i = 0; i < n; i++) {
        POINT pen = {x0 + 15, inner + 2 + (n == 1 ? -1 : -10) - 23 - 34 * i};
        G_TRUETYPE_vPut(pBitmap, wide ? pString : lines[(size_t)i].c_str(), &pen, 0xFFFF, kSize, 0);
    }
}
