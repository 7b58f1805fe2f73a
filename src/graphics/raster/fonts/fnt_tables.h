#pragma once
// Glyph tables of the built-in raster fonts, generated at build time (tools/raster_fontgen).

#include "graphics/raster/gp_gl.h"

extern const UCHAR fnt_aucZadavezor06x09[];
extern const UCHAR fnt_aucZadavezor06x11[];
extern const UCHAR fnt_aucZadavezor09x15[];
extern const UCHAR fnt_aucZadavezor12x17_OldEy[];
extern const UCHAR fnt_aucZadavezor12x21_OldEy[];
extern const UCHAR fnt_aucZadavezor18x29_OldEy[];
