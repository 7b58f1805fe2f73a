#pragma once
// Depth colouring of tile palettes. Tile pixels are never recoloured: the chart look (depth
// shades, contour lines, safety areas, the highlighted depth band, overlay transparency) comes
// from rewriting a tile's palette, whose entries are plain colours or depth symbol numbers looked
// up in the card's symbol depth table. Colours as U32 are 0x00RRGGBB (blue in the low byte).

#include "lakechart/cl_bitmap.h"
#include "lakechart/qmk_tiles.h"

extern int DepthOffset;  // lake level offset, added to every depth
extern int DepthFactor;  // spread of the shading, at least 1
extern int ShowDepthColors;
extern int ShowContourLines;  // 0 none, 1 all, n > 1 depths divisible by n - 1
extern int HighlightDepth;    // 0: none
extern int HighlightDepthRange;
extern int ShowHazardAreas;
extern int HazardDepth;
extern int g_bRenderingOverlay;
extern int g_eLayerType;  // 0 to 3

// Input markers of the two survey areas.
extern const CL_RGBQUAD StandardResColorIn;
extern const CL_RGBQUAD OrvidaColorIn;

int ConvertVlaneColors(int count, CL_RGBQUAD* palette);
U32 DepthColor(int depth1, int depth2, int highlightDepth, int highlightRange, int wantColors);
U32 ColorOfDepth(int depth);
void SetShowContourLines(int value);
void SetShowDepthColors(int value);
void SetHighlightDepth(int value);
// The palette entries to convert; stores the tile's two free entries.
int GetLeastUsedPaletteEntry(QMKImageTile* tile);
