#pragma once
// Lines, outlines and fills in a colour of the colour table, as the menus and list windows draw
// them: by entry number, in logical coordinates (y up); an empty size draws nothing.

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"

inline void G_ENTRY_vLine(BITMAP* b, U32 entry, PIXEL x0, PIXEL y0, PIXEL x1, PIXEL y1) {
    POINT a = {x0, y0}, c = {x1, y1};
    G_LINE_vDraw(b, COLOR_colEntry(entry), &a, &c);
}

inline void G_ENTRY_vBox(BITMAP* b, U32 entry, PIXEL x, PIXEL y, S32 w, S32 h) {
    if (w <= 0 || h <= 0) return;
    POINT at = {x, y};
    G_BOX_vDraw(b, COLOR_colEntry(entry), &at, (U32)w, (U32)h);
}

inline void G_ENTRY_vFill(BITMAP* b, U32 entry, PIXEL x, PIXEL y, S32 w, S32 h) {
    if (w <= 0 || h <= 0) return;
    POINT at = {x, y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(entry), &at, (U32)w, (U32)h);
}
