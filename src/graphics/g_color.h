#pragma once
// The system's table of 256 RGB565 colours. Drawing code reads colour i as
// COLOR_colEntry(i); entries change only through the section operations, whose callers
// keep start + count within 256.
//
// Sections: 0-31 2D sonar palette, 80-95 icon palette, 96-111 chart colours, 128-131 info-bar
// colours, 148-195 raster graphics library palette (its index i is entry 148 + i), 200-231
// imaging-sonar palette.

#include "graphics/g_types.h"

constexpr U32 COLOR_TABLE_SIZE = 256;
constexpr U32 COLOR_ICON_PALETTE_INDEX = 80;
constexpr U32 COLOR_RASTER_PALETTE_INDEX = 148;
constexpr U32 COLOR_RASTER_PALETTE_SIZE = 48;

extern COLOR* gCOLOR_pcolColorTable;

// Other tasks change sections while a task draws: an entry is read whole, never torn.
inline COLOR COLOR_colEntry(U32 u32Index) {
    return __atomic_load_n(&gCOLOR_pcolColorTable[u32Index], __ATOMIC_RELAXED);
}

void COLOR_vSetColorTableSection(U32 u32StartIndex, U32 u32Count, const COLOR* pcolorSource);
void COLOR_vFetchColorTableSection(U32 u32StartIndex, U32 u32Count, COLOR* pcolorDest);
// One entry at a time in ascending order, so overlapping ranges behave as a forward copy.
void COLOR_vCopyColorTableSection(U32 u32SourceIndex, U32 u32DestinationIndex, U32 u32Count);
void COLOR_vSetPOSPalette(void);
void COLOR_vSetStandardPalette(void);
