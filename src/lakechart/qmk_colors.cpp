/*
 * Rewrites the raw entries of a tile palette into the colours shown on screen. ConvertVlaneColors
 * sorts entries into survey markers, plain colours and depth symbols; symbols take their depths
 * from the card's table plus DepthOffset and get a shade from DepthColor and ColorOfDepth. The
 * settings are globals read during conversion, so a change shows only in palettes converted
 * afterwards. GetLeastUsedPaletteEntry works from the pixels instead and picks two entries for
 * marking.
 */
#include "lakechart/qmk_colors.h"

#include <string.h>

#include "lakechart/qmk_setup.h"

int DepthOffset = 0;
int DepthFactor = 1;
int ShowDepthColors = 0;
int ShowContourLines = 0;
int HighlightDepth = 0;
int HighlightDepthRange = 5;
int ShowHazardAreas = 1;
int HazardDepth = 5;
int g_bRenderingOverlay = 0;
int g_eLayerType = 0;

const CL_RGBQUAD StandardResColorIn = {240, 240, 0, 0};
const CL_RGBQUAD OrvidaColorIn = {251, 128, 0, 0};

namespace {

constexpr U32 kHighlight = 0x08F300;
constexpr U32 kUniformWater = 0xB4B4FF;
constexpr U32 kContourLine = 0x000000;
constexpr U32 kTransparent = 0xFF00FF;
constexpr U32 kKeptMarker = 0xFF7C52;

U32 quadValue(const CL_RGBQUAD& q) {
    return (U32)q.rgbBlue | (U32)q.rgbGreen << 8 | (U32)q.rgbRed << 16 | (U32)q.rgbReserved << 24;
}

CL_RGBQUAD quadOf(U32 colour) {
    return {(U8)colour, (U8)(colour >> 8), (U8)(colour >> 16), 0};
}

bool overlayLayer2() {
    return g_bRenderingOverlay && g_eLayerType == 2;
}

// Depths come from the card plus the caller's offset: compared in 64 bits.
bool inBand(S64 d1, S64 d2, S64 hd, S64 hr) {
    // Strict at both ends, with the shallower depth first: for depth 10 and range 2, an entry from
    // 11 to 15 is inside and one from 12 to 15 is not.
    return d1 < hd + hr && d2 > hd - hr;
}

}  // namespace

U32 ColorOfDepth(int depth) {
    S64 v;
    if (DepthFactor < 4)
        v = (S64)(5 - DepthFactor) * depth;
    else if (DepthFactor == 4)
        v = depth;
    else
        v = depth / (DepthFactor - 3);
    // Rounds towards zero to an even number. With factor 1 and depth 10, v is 40 and c is 10159 &
    // 0xFF = 175, that is 255 - 2 * 40; at the cap of 127 it is 1.
    v = (v - (v < 0 ? -1 : 0)) & ~(S64)1;
    if (v >= 127) v = 127;
    const U32 c = (U32)((254 * v - 1) & 0xFF);
    return c << 16 | c << 8 | 0xFF;
}

U32 DepthColor(int depth1, int depth2, int highlightDepth, int highlightRange, int wantColors) {
    if (wantColors) {
        // With range 0, inBand holds only for an entry spanning the highlight depth, so a single
        // depth equal to it needs its own test.
        if (highlightDepth != 0 &&
            ((highlightRange == 0 && depth1 == highlightDepth && depth2 == highlightDepth) ||
             inBand(depth1, depth2, highlightDepth, highlightRange)))
            return kHighlight;
        if (overlayLayer2()) return kTransparent;
        return ColorOfDepth((int)(((S64)depth1 + depth2) / 2));
    }
    if (highlightDepth != 0 && highlightRange != 0 && inBand(depth1, depth2, highlightDepth, highlightRange))
        return kHighlight;
    return overlayLayer2() ? kTransparent : kUniformWater;
}

void SetShowContourLines(int value) {
    ShowContourLines = value;
}
void SetShowDepthColors(int value) {
    ShowDepthColors = value;
}
void SetHighlightDepth(int value) {
    HighlightDepth = value;
}

namespace {

// A symbol entry's colour; DepthOffsetColor is told apart because overlays drop it.
U32 symbolColour(int id, bool* land) {
    const SYMDEP& s = SymDep[id - minsym];
    const S64 d1 = (S64)s.depth1 + DepthOffset;
    *land = false;
    if (s.depth2 == 0) {
        const int d = (int)d1;
        if (ShowContourLines == 0) {
            if (d1 < 0) {
                *land = true;
                return quadValue(DepthOffsetColor);
            }
            if (ShowHazardAreas && d1 < HazardDepth) return quadValue(HazardDepthColor);
            return DepthColor(d, d, HighlightDepth, HighlightDepthRange, ShowDepthColors);
        }
        if (d1 == HighlightDepth && HighlightDepthRange == 0) return kHighlight;
        if (d1 < 0) {
            *land = true;
            return quadValue(DepthOffsetColor);
        }
        // A setting of 6 draws multiples of 5: depth 10 is black, depth 12 gets the shade of the
        // water.
        if (ShowContourLines > 1 && d1 % (ShowContourLines - 1) != 0)
            return DepthColor(d, d, HighlightDepth, HighlightDepthRange, ShowDepthColors);
        return kContourLine;
    }
    const S64 d2 = (S64)s.depth2 + DepthOffset;
    if (d1 < 0 || d2 < 0) {
        *land = true;
        return quadValue(DepthOffsetColor);
    }
    if (ShowHazardAreas && (d1 < HazardDepth || d2 < HazardDepth)) return quadValue(HazardDepthColor);
    return DepthColor((int)d1, (int)d2, HighlightDepth, HighlightDepthRange, ShowDepthColors);
}

}  // namespace

// Needs the raw palette: uniform water comes out with blue 255, which a second pass would read as
// a symbol number.
int ConvertVlaneColors(int count, CL_RGBQUAD* palette) {
    if (g_eLayerType == 3) return 1;
    if (count > 256) count = 256;
    const bool plainLayer = g_eLayerType == 1 || g_eLayerType == 2;
    const CL_RGBQUAD transparent = quadOf(kTransparent);
    for (int i = 0; i < count; i++) {
        CL_RGBQUAD& e = palette[i];
        const U32 value = quadValue(e);
        if (g_bRenderingOverlay && e.rgbReserved == 1) {
            e = transparent;
        } else if (value == quadValue(StandardResColorIn) || value == quadValue(OrvidaColorIn)) {
            // The markers have blue 240 and 251, so they must be tested before the plain colours,
            // which take all blues up to 253.
            e = value == quadValue(StandardResColorIn) ? StandardResColor : OrvidaColor;
            if (overlayLayer2()) e = transparent;
        } else if (e.rgbBlue <= 253) {
            if (plainLayer && value != kKeptMarker && g_bRenderingOverlay) e = transparent;
        } else if (e.rgbGreen == 255 && e.rgbRed == 255) {
            if (plainLayer && g_bRenderingOverlay) e = transparent;
        } else {
            // Green 128 and red 5 give 32773 - 32768 = symbol 5. A number outside the table leaves
            // the entry unchanged.
            const int id = e.rgbGreen * 256 + e.rgbRed - 32768;
            if (id < minsym || id > maxsym || id - minsym >= QMK_MAX_SYMBOLS) continue;
            bool land;
            const U32 c = symbolColour(id, &land);
            e = land && overlayLayer2() ? transparent : quadOf(c);
        }
    }
    return 1;
}

int GetLeastUsedPaletteEntry(QMKImageTile* tile) {
    int counts[256] = {};
    const long n = (long)tile->TileWidth * tile->TileHeight;
    for (long i = 0; i < n; i++) counts[tile->pixels[i]]++;
    int k = 255;
    while (k >= 0 && counts[k] == 0) k--;
    // With 20 as the highest used index, 21 and 22 become the free entries and 23 is returned.
    // Otherwise, also for a tile without pixels, the two least used entries serve, ties going to
    // the lower index.
    if (k >= 0 && k <= 253) {
        tile->freeEntry[0] = k + 1;
        tile->freeEntry[1] = k + 2;
        return k + 3;
    }
    int first = 0;
    for (int i = 1; i < 256; i++)
        if (counts[i] < counts[first]) first = i;
    int second = first == 0 ? 1 : 0;
    for (int i = 0; i < 256; i++)
        if (i != first && counts[i] < counts[second]) second = i;
    tile->freeEntry[0] = first;
    tile->freeEntry[1] = second;
    return 256;
}
