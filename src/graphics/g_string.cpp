/*
 * Draws and measures strings by handing them to the TrueType layer. In the wide languages a
 * leading two-byte waypoint code is first replaced by the symbol's name in the current language.
 * Name and remainder are then drawn one after the other on the same anchor, or their widths are
 * added, so measuring and drawing split a text alike.
 */
#include "graphics/g_string.h"

#include "base/u_wstring.h"
#include "graphics/g_truetype.h"
#include "runtime/model.h"
#include "texts/u_text_system.h"

namespace {

// The waypoint-symbol names that the codes 0xFD 0xD0 + i stand for in the wide languages.
const char* const* const s_ChineseWaypoint[30] = {
    Wypt_Airport,
    Wypt_Anchor,
    Wypt_Base_Marine_Culture,
    Wypt_Beverage,
    Wypt_Boat_Ramp,
    Wypt_Buoy,
    Wypt_Camp,
    Wypt_Circle,
    Wypt_Danger,
    Wypt_Diamond,
    Wypt_Drilling_Platform,
    Wypt_Duck,
    Wypt_Fish,
    Wypt_Flag,
    Wypt_Gas,
    Wypt_Home,
    Wypt_Hydrologic_Station,
    Wypt_Medical,
    Wypt_Moor,
    Wypt_Pattern,
    Wypt_Phone,
    Wypt_Pier,
    Wypt_Restaurant,
    Wypt_Rocks,
    Wypt_Shower,
    Wypt_Slip,
    Wypt_Timber,
    Wypt_Water,
    Wypt_Weeds,
    Wypt_Wreck,
};

// Splits a wide text into the waypoint name of a leading code (or none) and the rest (or none).
void splitWaypointCode(const char* text, const char** pName, const char** pRest) {
    *pName = nullptr;
    *pRest = text;
    const U16 len = (U16)U_WSTRING_u32w_strlen(text, FALSE);
    if (len == 0) {
        *pRest = nullptr;
        return;
    }
    if ((U8)text[0] != 0xFD) return;
    // Adding 48 modulo 256 maps 0xD0 to 0 and 0xD3 to 3, while 0x41 gives 113 and so no name. A
    // code without a name is still removed from the rest.
    const U32 i = ((U32)(U8)text[1] + 48) & 0xFF;
    if (i < 30) *pName = s_ChineseWaypoint[i][nCurrentLanguage()];
    *pRest = ((text[2] == 0 && text[3] == 0) || len <= 2) ? nullptr : text + 2;
}

}  // namespace

void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                   const BYTE* pString) {
    if (!pString) return;
    const char* text = reinterpret_cast<const char*>(pString);
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        G_TRUETYPE_M_vPut(pDest, text, pAnchor, colorFont, pFont);
        return;
    }
    const char *name, *rest;
    splitWaypointCode(text, &name, &rest);
    // The name moves the anchor to its end, which is where the rest must start, so the order
    // matters.
    if (name) G_TRUETYPE_M_vPut(pDest, name, pAnchor, colorFont, pFont);
    if (rest) G_TRUETYPE_M_vPut(pDest, rest, pAnchor, colorFont, pFont);
}

void G_STRING_vPutWithOutline(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                              const BYTE* pString, COLOR colorOutline) {
    if (!pAnchor) return;
    static const POINT kOffsets[4] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    for (const POINT& o : kOffsets) {
        // Each copy gets its own anchor because drawing moves x; with a shared one the copies
        // would drift to the right. The text itself comes last, on top of the outline, and is the
        // only one to move the caller's anchor.
        POINT at = {pAnchor->x + o.x, pAnchor->y + o.y};
        G_STRING_vPut(pDest, colorOutline, &at, pFont, pString);
    }
    G_STRING_vPut(pDest, colorFont, pAnchor, pFont, pString);
}

U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const BYTE* pString) {
    if (!pString) return 0;
    const char* text = reinterpret_cast<const char*>(pString);
    if (!U_WSTRING_bIsUnicodeLanguage()) return G_TRUETYPE_M_u32GetWidth(text, pFont);
    const char *name, *rest;
    splitWaypointCode(text, &name, &rest);
    U32 w = 0;
    if (name) w += G_TRUETYPE_M_u32GetWidth(name, pFont);
    if (rest) w += G_TRUETYPE_M_u32GetWidth(rest, pFont);
    return w;
}

U32 G_STRING_u32GetHeight(const FONT_DEF* pFont) {
    return G_FONTS_u32GetHeight(pFont);
}
