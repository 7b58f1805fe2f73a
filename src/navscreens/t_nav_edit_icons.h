#pragma once
// Pictures of the navigation edit screens: track styles, track colours in their tray, and the
// cursor cell and check key of the digit editor.

#include "graphics/g_types.h"

extern const ICON Zvl_Zorvu_Track_Style_Dot_Large;
extern const ICON Zvl_Zorvu_Track_Style_Dot_Small;
extern const ICON Zvl_Zorvu_Track_Style_Line_Small;
extern const ICON Zvl_Zorvu_Track_Style_Line_Large;
extern const ICON Zvl_Zorvu_Track_Color_Tray;
extern const ICON Zvl_Zorvu_Track_Color_Black;
extern const ICON Zvl_Zorvu_Track_Color_Dark_Red;
extern const ICON Zvl_Zorvu_Track_Color_Light_Green;
extern const ICON Zvl_Zorvu_Track_Color_Beige;
extern const ICON Zvl_Zorvu_Track_Color_Navy;
extern const ICON Zvl_Zorvu_Track_Color_Maroon;
extern const ICON Zvl_Zorvu_Track_Color_Light_Blue;
extern const ICON Zvl_Zorvu_Track_Color_Gray;
extern const ICON Zvl_Zorvu_Track_Color_Dark_Gray;
extern const ICON Zvl_Zorvu_Track_Color_Red;
extern const ICON Zvl_Zorvu_Track_Color_Lime;
extern const ICON Zvl_Zorvu_Track_Color_Yellow;
extern const ICON Zvl_Zorvu_Track_Color_Bright_Blue;
extern const ICON Zvl_Zorvu_Track_Color_Magenta;
extern const ICON Zvl_Zorvu_Track_Color_Teal;
extern const ICON Zvl_Zorvu_Track_Color_White;
extern const ICON Zvl_Zorvu_Text_Editor_Highlight;
extern const ICON Zvl_Zorvu_Text_Editor_CheckKey;

// Style 0 to 3 and colour 0 to 15; null outside (there is no picture for those).
const ICON* T_NAV_EDIT_pTrackStyleIcon(U32 u32Style);
const ICON* T_NAV_EDIT_pTrackColorIcon(U32 u32Color);
