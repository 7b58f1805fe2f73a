#include "menu/t_menu.h"

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "view/u_view.h"

namespace {

constexpr U32 kMarkWidth = 13, kMarkHeight = 7, kMarkGap = 6;
constexpr U32 kMaskColour = 32;
constexpr U8 kMaskAlpha = 0x80;

// A filled triangle pointing up or down with its base kMarkWidth wide.
void triangle(BITMAP* pBitmap, PIXEL x, PIXEL y, bool bUp) {
    const COLOR c = gCOLOR_pcolColorTable[241];
    for (PIXEL row = 0; row < (PIXEL)kMarkHeight; row++) {
        const PIXEL half = bUp ? (PIXEL)kMarkHeight - 1 - row : row;
        POINT a = {x + (PIXEL)kMarkHeight - 1 - half, y + row},
              b = {x + (PIXEL)kMarkHeight - 1 + half, y + row};
        G_LINE_vDraw(pBitmap, c, &a, &b);
    }
}

}  // namespace

// No hot menu is active until the menu task exists.
U32 T_MENU_u32GetHotMenuView(void) {
    return (U32)NO_VIEW_PRIORITY;
}

// A plain dimming stands for the mask picture.
void T_MENU_vDrawMaskBackground(BITMAP* pBitmap) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    if (view != DIAGNOSTIC_SELF_TEST && view != DIAGNOSTIC_GPS_CARTOGRAPHY &&
        view != DIAGNOSTIC_ACCESSORY_CATALOG && view != CAPTURE_REVIEW_VIEW_PRIORITY)
        return;
    POINT origin = {0, 0};
    G_BOX_vDrawFilledAlpha(pBitmap, gCOLOR_pcolColorTable[kMaskColour], &origin, (U32)pBitmap->pixels_wide,
                           (U32)pBitmap->pixels_high, kMaskAlpha);
}

void T_MENU_vDrawMoreDownTab(BITMAP* pBitmap, POINT* pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown, BOOLEAN,
                             BOOLEAN) {
    if (!bUp && !bDown) return;
    const U32 markWidth = bUp && bDown ? 2 * kMarkWidth + kMarkGap : kMarkWidth;
    PIXEL x = pAnchor->x + (PIXEL)((width - markWidth) / 2);
    const PIXEL y = pAnchor->y + (PIXEL)((24 - kMarkHeight) / 2);
    if (bUp) {
        triangle(pBitmap, x, y, true);
        x += (PIXEL)(kMarkWidth + kMarkGap);
    }
    if (bDown) triangle(pBitmap, x, y, false);
}
