#pragma once
// The faces of the menu texts: the 8-bit faces, or the wide face of the same size in the wide
// languages.

#include "base/u_wstring.h"
#include "graphics/g_fonts.h"

inline const FONT_DEF* U_MENU_pRegular17(void) {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_size17_font_def_ptr;
}
inline const FONT_DEF* U_MENU_pBold17(void) {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
}
inline const FONT_DEF* U_MENU_pBold14(void) {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
}
