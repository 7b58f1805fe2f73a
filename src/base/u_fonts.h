#pragma once
// Font-set selection hook; the fonts of every language are always loaded.

#include "runtime/types.h"

// lang is a LANGUAGE number. Does nothing.
void U_FONTS_vSelectFontSet(S32 lang);
