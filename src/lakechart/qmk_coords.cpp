/*
 * Converts positions between tile, world, image and grid cell, and holds the view and grid state
 * these conversions share. Image conversions measure from the view centre, known both in pixels
 * and in world units, and scale by MetersPerPixel. The grid functions use the level last chosen
 * with SetGridVals, which must therefore run before them and after MetersPerPixel is set. Scale
 * selection and integer trigonometry complete the set.
 */
#include "lakechart/qmk_coords.h"

#include <limits.h>

#include <cmath>

#include "lakechart/cl_utm.h"
#include "lakechart/qmk_setup.h"

CL_POINT ZvlImageCenter;
CL_POINT ZvlImageCenterWorld;
CL_POINT ZvlImageCenterWorld_100;
double MetersPerPixel = 0;
// MetersPerPixel times 100000 for the integer path, so 2 m is 200000; the two must be changed
// together.
int MetersPerPixel_100000 = 0;
MNMXCORL ZvlImageBounds;
int ImageWidth = 0;
int ImageHeight = 0;

int GridMinX, GridMinY, GridMaxX, GridMaxY, GridWidth, GridHeight, nGridCol, nGridRow;
int SameDepthFilter, DiffDepthFilter;

namespace {

// One full turn in 512 steps, scaled by 256: entry 64 is 181 and entry 128 is 256.
struct SinTable {
    int v[512];
    SinTable() {
        for (int i = 0; i < 512; i++) v[i] = (int)(256.0 * std::sin(2.0 * M_PI * i / 512.0));
    }
};
const SinTable s_sin;

// A 64-bit result into an int, saturating.
int narrow(S64 v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

// 804 is half a turn and maps to 256, half the table. Negative angles give negative indexes, which
// the callers wrap with & 511.
int fxIndex(int angle) {
    const S64 q = (S64)angle * 65536 / 804;
    return (int)(q >> 8);
}

}  // namespace

const int* const m_sinTable = s_sin.v;

int CL_iNarrow(long long value) {
    return value > 2147483647 ? 2147483647 : value < -2147483647 - 1 ? -2147483647 - 1 : (int)value;
}

// Converting a double that does not fit an int is undefined in C++, so NaN becomes 0 and large
// values saturate.
int CL_iTrunc(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return (int)value;
}

// Image y grows downwards, world y upwards. With the centre at pixel (320, 240) and world (1000,
// 1000) and 2 m per pixel, world (1010, 1010) becomes (325, 235).
void WorldPointToImagePoint(CL_POINT* p, int x, int y) {
    p->x = ZvlImageCenter.x - CL_iTrunc((ZvlImageCenterWorld.x - (double)x) / MetersPerPixel);
    p->y = ZvlImageCenter.y + CL_iTrunc((ZvlImageCenterWorld.y - (double)y) / MetersPerPixel);
}

void WorldPointToScreenPoint(CL_POINT* p, int x, int y) {
    WorldPointToImagePoint(p, x, y);
}

void ScreenPointToWorldPoint(DPOINT* w, double px, double py) {
    w->x = ZvlImageCenterWorld.x - (ZvlImageCenter.x - px) * MetersPerPixel;
    w->y = ZvlImageCenterWorld.y + (ZvlImageCenter.y - py) * MetersPerPixel;
}

// tx and ty are ten-thousandths of the tile, ty counted from the north edge. For a tile 400 m
// wide, tx 5000 gives 20000 cm; times 1000 and divided by 200000 (2 m per pixel) that is 100
// pixels from the west edge.
void TilePointToImagePoint(CL_POINT* p, int tx, int ty, const QMKImageTile* tile) {
    if (MetersPerPixel_100000 == 0) {
        *p = ZvlImageCenter;
        return;
    }
    const S64 e100 = (S64)ZvlImageCenterWorld.x * 100, n100 = (S64)ZvlImageCenterWorld.y * 100;
    const S64 dy = (n100 - (S64)tile->ymx * 100 + ((S64)(tile->ymx - (S64)tile->ymn) * ty) / 100) * 1000;
    const S64 dx = ((S64)tile->xmn * 100 - e100 + (((S64)tile->xmx - tile->xmn) * tx) / 100) * 1000;
    p->y = narrow(ZvlImageCenter.y + dy / MetersPerPixel_100000);
    p->x = narrow(ZvlImageCenter.x + dx / MetersPerPixel_100000);
}

// Unlike TilePointToImagePoint, this takes tile pixels, with ty counted from the south edge.
void TilePointToImagePoint2(CL_POINT* p, double tx, double ty, const QMKImageTile* tile) {
    const double m = MetersPerPixel;
    p->x = ININT((((double)tile->xmn - ZvlImageCenterWorld.x) +
                  tx * ((double)tile->xmx - tile->xmn) / tile->TileWidth) /
                     m +
                 ZvlImageCenter.x);
    p->y = ININT((((double)ZvlImageCenterWorld.y - tile->ymn) -
                  ty * ((double)tile->ymx - tile->ymn) / tile->TileHeight) /
                     m +
                 ZvlImageCenter.y);
}

// Ten-thousandths again, cut to thousandths: tx 5009 gives the same point as 5000.
void TilePointToWorldPoint(CL_POINT* w, int tx, int ty, const QMKImageTile* tile) {
    w->x = narrow(((S64)tile->xmx - tile->xmn) * (tx / 10) / 1000 + tile->xmn);
    w->y = narrow(((S64)tile->ymx - tile->ymn) * ((10000 - (S64)ty) / 10) / 1000 + tile->ymn);
}

void TilePointToWorldPoint2(DPOINT* w, double tx, double ty, const QMKImageTile* tile) {
    w->x = tx * ((double)tile->xmx - tile->xmn) / tile->TileWidth + tile->xmn;
    w->y = ty * ((double)tile->ymx - tile->ymn) / tile->TileHeight + tile->ymn;
}

void TilePointToWorldPoint64(CL_POINT* w, double tx, double ty, const QMKImageTile* tile) {
    w->x = ININT(tx * ((double)tile->xmx64 - tile->xmn64) / tile->TileWidth + tile->xmn64);
    w->y = ININT(ty * ((double)tile->ymx64 - tile->ymn64) / tile->TileHeight + tile->ymn64);
}

// A tile without extent gives 0 instead of a division by zero.
void WorldPoint64ToTilePoint(CL_POINT* t, int x64, int y64, const QMKImageTile* tile) {
    const S64 w = (S64)tile->xmx64 - tile->xmn64, h = (S64)tile->ymx64 - tile->ymn64;
    t->x = w ? narrow((S64)tile->TileWidth * ((S64)x64 - tile->xmn64) / w) : 0;
    t->y = h ? narrow((S64)tile->TileHeight * ((S64)y64 - tile->ymn64) / h) : 0;
}

void WorldPointToTilePoint(CL_POINT* t, double x, double y, const QMKImageTile* tile) {
    t->x = CL_iTrunc((x - tile->xmn) * tile->TileWidth / ((double)tile->xmx - tile->xmn));
    t->y = CL_iTrunc((y - tile->ymn) * tile->TileHeight / ((double)tile->ymx - tile->ymn));
}

bool PointInBound(int x, int y, const MNMXCORL* rect) {
    return rect->xmn <= x && x <= rect->xmx && rect->ymn <= y && y <= rect->ymx;
}

// Mode 0 asks whether a lies within b, mode 1 whether they overlap, where touching edges count;
// other modes accept everything.
bool BoundsInBound(const MNMXCORL* a, const MNMXCORL* b, int mode) {
    if (mode == 0) return a->xmn >= b->xmn && a->xmx <= b->xmx && a->ymn >= b->ymn && a->ymx <= b->ymx;
    if (mode == 1) return a->xmn <= b->xmx && a->xmx >= b->xmn && a->ymn <= b->ymx && a->ymx >= b->ymn;
    return true;
}

void InflateMnMxL(MNMXCORL* rect, int d) {
    rect->xmn -= d;
    rect->ymn -= d;
    rect->xmx += d;
    rect->ymx += d;
}

bool TilePointOnScreen(double tx, double ty, const QMKImageTile* tile) {
    DPOINT w;
    TilePointToWorldPoint2(&w, tx, ty, tile);
    return ZvlImageBounds.xmn <= w.x && w.x <= ZvlImageBounds.xmx && ZvlImageBounds.ymn <= w.y &&
           w.y <= ZvlImageBounds.ymx;
}

// With the origin at 0, cells of 100 by 100 and 10 columns, point (250, 130) is column 2, row 1,
// cell 12.
int GridCellID(const CL_POINT* point) {
    if (nGridCol < 1 || GridWidth < 1 || GridHeight < 1) return -1;
    const S64 col = ((S64)point->x - GridMinX) / GridWidth;
    const S64 row = ((S64)point->y - GridMinY) / GridHeight;
    if (col >= nGridCol || row >= nGridRow) return -1;
    return narrow((S64)nGridCol * row + col);
}

// The - 1 puts a point on a row line into the row below: with height 100 and origin 0, y = 200 is
// row 1 here but row 2 in GridCellID.
int GridCellRow(const CL_POINT* point) {
    if (GridHeight < 1) return -1;
    return narrow(((S64)point->y - 1 - GridMinY) / GridHeight);
}

bool GetGridBounds(int cell, MNMXCORL* rect) {
    if (nGridCol == 0) return false;
    const int col = cell % nGridCol, row = cell / nGridCol;
    rect->xmn = narrow(GridMinX + (S64)col * GridWidth);
    rect->xmx = narrow((S64)rect->xmn + GridWidth);
    rect->ymn = narrow(GridMinY + (S64)row * GridHeight);
    rect->ymx = narrow((S64)rect->ymn + GridHeight);
    return true;
}

void GetGridPoint(CL_POINT* point, int cell) {
    MNMXCORL r;
    if (!GetGridBounds(cell, &r)) {
        point->x = point->y = 0;
        return;
    }
    point->x = r.xmn;
    point->y = r.ymn;
}

void SetGridVals(int level) {
    // The zeros for an unknown level make GridCellID and GridCellRow return -1 and GetGridBounds
    // return false.
    if (level < 0 || level >= NumGrids || level >= QMK_MAX_GRIDS) {
        GridMinX = GridMinY = GridMaxX = GridMaxY = GridWidth = GridHeight = nGridCol = nGridRow = 0;
    } else {
        const GRIDDEF& g = GridDefs[level];
        GridMinX = g.GridMinX;
        GridMinY = g.GridMinY;
        GridMaxX = g.GridMaxX;
        GridMaxY = g.GridMaxY;
        GridWidth = g.GridWidth;
        GridHeight = g.GridHeight;
        nGridCol = g.nGridCol;
        nGridRow = g.nGridRow;
    }
    SameDepthFilter = CL_iTrunc(SameDepthFilterBase * MetersPerPixel);
    DiffDepthFilter = CL_iTrunc(DiffDepthFilterBase * MetersPerPixel);
}

int GetPaletteIndexForColor(int rgb, const QMKImageTile* tile) {
    const int n = tile->nConvert < 0 ? 0 : tile->nConvert > 256 ? 256 : tile->nConvert;
    for (int i = 0; i < n; i++) {
        const CL_RGBQUAD& q = tile->palette[i];
        if (q.rgbBlue == (rgb & 0xFF) && q.rgbGreen == ((rgb >> 8) & 0xFF) &&
            q.rgbRed == ((rgb >> 16) & 0xFF))
            return i;
    }
    return -1;
}

// Expects GridDefs from coarse to fine and takes the first scale not above the wanted one: of 100,
// 50 and 20, scale 80 selects 50. Without grids the result is negative, which SetGridVals treats
// as no level.
int GetClosestScaleIndex(double scale) {
    const int n = NumGrids > QMK_MAX_GRIDS ? QMK_MAX_GRIDS : NumGrids;
    if (n < 1) return NumGrids - 1;
    if (scale >= GridDefs[0].dScale) return 0;
    for (int i = 1; i < n; i++)
        if (GridDefs[i].dScale <= scale) return i;
    return n - 1;
}

double AdjustToClosestScale(double scale) {
    const int n = NumGrids > QMK_MAX_GRIDS ? QMK_MAX_GRIDS : NumGrids;
    if (n < 1 || scale >= GridDefs[0].dScale) return scale;
    for (int i = 1; i < n; i++) {
        if (GridDefs[i].dScale <= scale) {
            const double coarser = GridDefs[i - 1].dScale, finer = GridDefs[i].dScale;
            // Takes the nearer neighbour: between 100 and 50, 80 becomes 100, while the tie at 75
            // goes to 50.
            return coarser - scale >= scale - finer ? finer : coarser;
        }
    }
    return GridDefs[n - 1].dScale;
}

// 90 degrees gives 128 * 804 >> 8 = 402, which FxSin finds at table index 128.
int FxAngleFromDegrees(int degrees) {
    return (int)((((S64)degrees * 256) / 180 * 804) >> 8);
}

int FxSin(int angle) {
    return m_sinTable[fxIndex(angle) & 511];
}

int FxCos(int angle) {
    return m_sinTable[(fxIndex(angle) + 128) & 511];
}

// Builds the root bit by bit, rounded down. The factor 16 keeps 8 fraction bits: 4.0 is 1024, its
// root 32, and 32 * 16 = 512 is 2.0.
unsigned FxSqrt(unsigned value) {
    U32 root = 0, rem = value, bit = 1u << 30;
    while (bit > rem) bit >>= 2;
    while (bit) {
        if (rem >= root + bit) {
            rem -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root * 16;
}
