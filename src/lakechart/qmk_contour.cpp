// Contour pixels of the trolling-motor requests: stepping from one pixel of a contour's palette
// index to the next, also into the neighbouring tiles, and marking pixels.

#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_torvane.h"

namespace {

// Ring 1 has its own order; rings 2 to 5 run from (-k, 0) through (-k, +k), (+k, +k), (+k, -k),
// (-k, -k) back to (-k, -1).
const CL_POINT kRing1[8] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// In ring 2, i = 0 is (-2, 0), 2 is (-2, 2), 6 is (2, 2), 10 is (2, -2), 14 is (-2, -2) and 15,
// the last, is (-2, -1).
CL_POINT squareRing(int k, int i) {
    // Side lengths: k up the west side, 2k east along the north, 2k down the east, 2k west along
    // the south, k - 1 up the west side to (-k, -1).
    if (i < k) return {-k, i};
    i -= k;
    if (i < 2 * k) return {-k + i, k};
    i -= 2 * k;
    if (i < 2 * k) return {k, k - i};
    i -= 2 * k;
    if (i < 2 * k) return {k - i, -k};
    i -= 2 * k;
    return {-k, -k + i};
}

bool insideTile(int x, int y, const QMKImageTile* t) {
    return x >= 0 && y >= 0 && x < t->TileWidth && y < t->TileHeight;
}

U8& pixelAt(QMKImageTile* t, int x, int y) {
    return t->pixels[(long)y * t->TileWidth + x];
}

}  // namespace

int TorvaneRingSize(int ring) {
    return ring >= 1 && ring <= 5 ? 8 * ring : 0;
}

// Ring 1 gives the four side neighbours before the diagonal ones, so a search prefers a direct
// step. The caller keeps i below TorvaneRingSize(ring).
CL_POINT TorvaneRingOffset(int ring, int i) {
    return ring == 1 ? kRing1[i] : squareRing(ring, i);
}

// Tiles have their own palettes, so the contour's index must be looked up again after a change of
// tile. The first match wins, the reserved byte is ignored, and 255 stands for no match or a null
// argument.
int TorvaneContourIndex(const QMKImageTile* tile, const TorvaneRequest* q) {
    if (!tile || !q) return 255;
    const int n = tile->nConvert < 0 ? 0 : tile->nConvert > 256 ? 256 : tile->nConvert;
    for (int i = 0; i < n; i++) {
        const CL_RGBQUAD& c = tile->palette[i];
        if (c.rgbBlue == q->contourColour.rgbBlue && c.rgbGreen == q->contourColour.rgbGreen &&
            c.rgbRed == q->contourColour.rgbRed)
            return i;
    }
    return 255;
}

bool IsPixelValue(int x, int y, int value, const QMKImageTile* tile) {
    return tile && insideTile(x, y, tile) && tile->pixels[(long)y * tile->TileWidth + x] == value;
}

// Cells are numbered row by row and y grows northwards, so a step north adds nGridCol. The point
// moves by one tile size at most and is changed even when the result is false, so callers pass a
// copy and check it against the new tile.
bool GetAdjoiningTile(CL_POINT* point, QMKImageTile** tile, TorvaneRequest* request) {
    const QMKImageTile* t = *tile;
    long long cell = t->cell;
    if (point->x < 0) {
        cell -= 1;
        point->x += t->TileWidth;
    } else if (point->x >= t->TileWidth) {
        cell += 1;
        point->x -= t->TileWidth;
    }
    if (point->y < 0) {
        cell -= nGridCol;
        point->y += t->TileHeight;
    } else if (point->y >= t->TileHeight) {
        cell += nGridCol;
        point->y -= t->TileHeight;
    }
    if (cell == t->cell || cell < 0 || cell > 2147483647) return false;
    // A step off the west or east edge of the grid would land in the row beside it: no neighbour.
    if (nGridCol > 0) {
        // With 10 columns, a step east from cell 19 gives cell 20; columns 9 and 0 are 9 apart, so
        // it is refused.
        const long long col = t->cell % nGridCol, newCol = cell % nGridCol;
        if (newCol - col > 1 || col - newCol > 1) return false;
    }
    int error = 0;
    // A tile decoded again gets the traced part of the contour marked from the request's items.
    QMKImageTile* next = GetQMKImageTileFromScaleAndID(t->level, (int)cell, request, &error, 1);
    if (!next) return false;
    *tile = next;
    return true;
}

// Tries one candidate pixel. Inside the tile the index must match; across the border the neighbour
// is fetched and its own index takes over. Point, tile and index change only on success, so the
// caller can go on to the next candidate.
bool GoToNextPoint(CL_POINT* point, const CL_POINT* candidate, QMKImageTile** tile, TorvaneRequest* q,
                   bool crossTiles, int* contourIndex) {
    QMKImageTile* t = *tile;
    if (insideTile(candidate->x, candidate->y, t)) {
        t->lastUse = lastUse++;
        if (pixelAt(t, candidate->x, candidate->y) != *contourIndex) return false;
        *point = *candidate;
        return true;
    }
    if (!crossTiles || !q) return false;
    // Done before the neighbour is fetched, so command 1 loads no tile for a pixel outside the
    // image.
    if (q->iCommand == 1) {
        const double wx = t->xmn + ((double)t->xmx - t->xmn) * candidate->x / t->TileWidth;
        const double wy = t->ymn + ((double)t->ymx - t->ymn) * candidate->y / t->TileHeight;
        if (wx < ZvlImageBounds.xmn || wx > ZvlImageBounds.xmx || wy < ZvlImageBounds.ymn ||
            wy > ZvlImageBounds.ymx)
            return false;
    }
    CL_POINT moved = *candidate;
    QMKImageTile* next = t;
    if (!GetAdjoiningTile(&moved, &next, q)) return false;
    // A crossing stores two items, the last pixel of the old tile and the first of the new one.
    // With a capacity of 10, 8 stored items still leave room and 9 do not.
    const int index = TorvaneContourIndex(next, q);
    if (!insideTile(moved.x, moved.y, next) || pixelAt(next, moved.x, moved.y) != index ||
        q->nItems >= q->iItemCapacity - 1)
        return false;
    const auto item = [](const QMKImageTile* tile, const CL_POINT& p) {
        return CL_POINT{ININT(tile->xmn64 + ((double)tile->xmx64 - tile->xmn64) * p.x / tile->TileWidth),
                        ININT(tile->ymn64 + ((double)tile->ymx64 - tile->ymn64) * p.y / tile->TileHeight)};
    };
    q->pItems[q->nItems++] = item(t, *point);
    *tile = next;
    *point = moved;
    q->pItems[q->nItems++] = item(next, moved);
    *contourIndex = index;
    return true;
}

// The stored seeds, at most eight, come first, then a search from the nearest ring outwards that
// bridges gaps of up to 4 pixels. Visited pixels are not remembered here: one that keeps the
// contour index can be found again, while marking it with another index takes it out of the
// search.
bool GetNextDepthPixel(CL_POINT* point, QMKImageTile** tile, TorvaneRequest* q, int index, bool crossTiles,
                       int* contourIndex) {
    if (q && q->iCommand == 3 && q->iDirection >= 1 && q->iDirection <= 2) {
        const int d = q->iDirection - 1;
        if (index >= 0 && index < q->nSeeds[d] && index < 8) {
            int error = 0;
            const int cell = q->seedTileId[d][index];
            // A seed that cannot be used ends the step; the ring search does not replace it.
            if (!crossTiles && cell != (*tile)->cell) return false;
            QMKImageTile* t = GetQMKImageTileFromScaleAndID(q->iLevel, cell, q, &error, 1);
            if (!t) return false;
            *tile = t;
            *point = q->seedPixel[d][index];
            *contourIndex = q->seedColourIndex[d][index];
            return true;
        }
    }
    for (int ring = 1; ring <= 5; ring++) {
        for (int i = 0; i < 8 * ring; i++) {
            const CL_POINT o = TorvaneRingOffset(ring, i);
            const CL_POINT c = {point->x + o.x, point->y + o.y};
            if (GoToNextPoint(point, &c, tile, q, crossTiles, contourIndex)) return true;
        }
    }
    return false;
}

// Repaints the contour pixels around a point, 8 or, when wide, 24 positions, with the chosen free
// entry. The point itself is left alone.
void SetSurroundingPixels(int x, int y, QMKImageTile* tile, int slot, int matchIndex, TorvaneRequest* q,
                          bool wide) {
    if (!tile || slot < 0 || slot > 1) return;
    for (int ring = 1; ring <= (wide ? 2 : 1); ring++) {
        for (int i = 0; i < 8 * ring; i++) {
            const CL_POINT o = TorvaneRingOffset(ring, i);
            CL_POINT p = {x + o.x, y + o.y};
            if (insideTile(p.x, p.y, tile)) {
                if (pixelAt(tile, p.x, p.y) == matchIndex)
                    pixelAt(tile, p.x, p.y) = (U8)tile->freeEntry[slot];
                continue;
            }
            QMKImageTile* other = tile;
            if (!GetAdjoiningTile(&p, &other, q) || !insideTile(p.x, p.y, other)) continue;
            // matchIndex holds for the starting tile only; a neighbour is compared and painted
            // with its own indexes.
            if (pixelAt(other, p.x, p.y) == TorvaneContourIndex(other, q))
                pixelAt(other, p.x, p.y) = (U8)other->freeEntry[slot];
        }
    }
}

// Fills a square of 2 * width + 1 pixels a side for widths 1 to 5, so width 3 gives 7 by 7. Ring 1
// is drawn for smaller widths too, and ring 5 is the limit. Pixels off the tile are dropped.
void SetWidePoint(U8* pixels, int x, int y, int value, int width, int tileSize) {
    const auto set = [&](int px, int py) {
        if (px >= 0 && py >= 0 && px < tileSize && py < tileSize)
            pixels[(long)py * tileSize + px] = (U8)value;
    };
    set(x, y);
    for (int ring = 1; ring <= 5; ring++) {
        if (ring > 1 && width <= ring - 1) break;
        for (int i = 0; i < 8 * ring; i++) {
            const CL_POINT o = TorvaneRingOffset(ring, i);
            set(x + o.x, y + o.y);
        }
    }
}

// Row h - 1 is the north edge and meets row 0 of the cell above; column w - 1 meets column 0 of
// the cell to the east. A neighbour that cannot be loaded leaves its edge unchanged.
void FixTopAndRightEdge(QMKImageTile* tile, TorvaneRequest* q, int value, int newValue) {
    if (!tile || !q || (q->iCommand != 1 && q->iCommand != 3)) return;
    const int w = tile->TileWidth, h = tile->TileHeight;
    int error = 0;
    // The neighbours are fetched outside the cache: they are freed here.
    if (QMKImageTile* north =
            GetQMKImageTileFromScaleAndID(tile->level, tile->cell + nGridCol, nullptr, &error, 0)) {
        const int c = TorvaneContourIndex(north, q);
        for (int x = 2; x < w && x - 1 < north->TileWidth; x++) {
            // The changed pixel breaks the run for the next x. If pixels 0 to 4 hold value and the
            // contour lies above them all, 1 and 3 change and 0, 2 and 4 stay, provided newValue
            // differs from value.
            if (pixelAt(tile, x - 2, h - 1) == value && pixelAt(tile, x - 1, h - 1) == value &&
                pixelAt(tile, x, h - 1) == value && pixelAt(north, x - 1, 0) == c)
                pixelAt(tile, x - 1, h - 1) = (U8)newValue;
        }
        cl_free(north);
    }
    if (QMKImageTile* east = GetQMKImageTileFromScaleAndID(tile->level, tile->cell + 1, nullptr, &error, 0)) {
        const int c = TorvaneContourIndex(east, q);
        for (int y = 2; y < h && y - 1 < east->TileHeight; y++) {
            if (pixelAt(tile, w - 1, y - 2) == value && pixelAt(tile, w - 1, y - 1) == value &&
                pixelAt(tile, w - 1, y) == value && pixelAt(east, 0, y - 1) == c)
                pixelAt(tile, w - 1, y - 1) = (U8)newValue;
        }
        cl_free(east);
    }
}
