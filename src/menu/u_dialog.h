#pragma once
// Message boxes, as far as the keyboard task draws them. Until the dialog code of the menus is
// built, a box holds its text on one line.

#include "graphics/g_fonts.h"
#include "graphics/g_types.h"

enum JUSTIFICATION : U32 {
    JUSTIFICATION_NOT_USED = 0,
    JUSTIFICATION_LEFT = 1,
    JUSTIFICATION_RIGHT = 2,
    JUSTIFICATION_CENTER = 3,
    JUSTIFICATION_TOP = 4,
    JUSTIFICATION_BOTTOM = 5,
    JUSTIFICATION_TOP_CENTER = 6,
    JUSTIFICATION_BOTTOM_CENTER = 7,
    JUSTIFICATION_SCREEN_CENTER = 8,
    JUSTIFICATION_BT_SCAN_SPECIAL = 9,
};

// A framed box 94 pixels wider than the text, centred on the bitmap (JUSTIFICATION_BOTTOM: at its
// bottom); a null text gives an empty box 94 pixels wide.
void U_DIALOG_vDrawDialog(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                          const ICON* pLeftHandIcon, const ICON* pRightHandIcon,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification);

// A notification banner along the bottom of the view area, from T_INFO_u32XOrigin to the right
// edge, the text in bold 17 wrapped to the banner's width less 30: 34 pixels high for one line,
// 34n + 12 for n.
void U_DIALOG_vDrawDialogGenericNotification(BITMAP* pBitmap, const char* pString);
