/*
 * Supplies the font-set hook as an empty function that ignores its argument.
 */
#include "base/u_fonts.h"

void U_FONTS_vSelectFontSet(S32) {}
