#include "menu/u_dialog.h"

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_string.h"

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
