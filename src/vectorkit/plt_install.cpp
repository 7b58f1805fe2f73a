// The plotter's symbol and pattern tables: tables of the stated geometry and icon counts holding
// generic placeholder symbols and hatch patterns, with their pivot tables. Symbols are 4-bit, rows
// padded to multiples of 4 bytes, bottom row first; value 7 is the background, which the drawers
// print transparent.

#include <atomic>
#include <cstring>
#include <vector>

#include "vectorkit/pl_defs.h"

namespace {

constexpr UCHAR kBackground = 7;

struct BitmapTable {
    BMAPTYPE type;
    SINT width, height, bytes, count;
};

// In the order of registration.
const BitmapTable kBitmapTables[] = {
    {57, 18, 18, 216, 14},   {64, 21, 33, 396, 25},  {53, 32, 28, 448, 179}, {55, 29, 33, 528, 54},
    {56, 14, 12, 96, 12},    {60, 24, 15, 180, 156}, {59, 30, 29, 464, 26},  {58, 28, 21, 336, 13},
    {61, 44, 36, 864, 13},   {62, 52, 52, 1456, 26}, {51, 36, 34, 680, 14},  {63, 36, 59, 1180, 6},
    {52, 54, 54, 1512, 179}, {50, 58, 62, 1984, 54}, {65, 23, 23, 276, 16},  {67, 20, 20, 240, 29},
    {66, 46, 46, 1104, 16},  {68, 34, 34, 680, 29},
};

const BitmapTable* pTable(BMAPTYPE type) {
    for (const BitmapTable& t : kBitmapTables)
        if (t.type == type) return &t;
    return nullptr;
}

// The normal-print table of a large-print family.
BMAPTYPE normalPrint(BMAPTYPE type) {
    switch (type) {
        case 50:
            return 55;
        case 51:
            return 57;
        case 52:
            return 53;
        case 61:
            return 58;
        case 62:
            return 59;
        case 63:
            return 64;
        case 66:
            return 65;
        case 68:
            return 67;
        default:
            return type;
    }
}

std::atomic<bool> s_bObjectInfoPivots{false};

struct PatternTable {
    PTTRNTYPE type;
    SINT size, bytes, count;
};

const PatternTable kPatternTables[] = {
    {0, 8, 8, 16}, {1, 16, 32, 12}, {3, 64, 512, 3}, {4, 104, 1352, 3}, {5, 105, 1470, 34},
};

// Placeholder symbol n: a frame, a disc, a cross, a diamond, ... in a palette colour other than the
// background.
void vSymbol(UCHAR* bmp, const BitmapTable& t, int n) {
    const SINT rowbytes = t.bytes / t.height;
    std::memset(bmp, kBackground * 0x11, (size_t)t.bytes);
    static const UCHAR kInk[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14};
    const UCHAR v = kInk[n % 14];
    const SINT cx2 = t.width - 1, cy2 = t.height - 1, rr = (t.width < t.height ? t.width : t.height) - 1;
    for (SINT y = 0; y < t.height; ++y) {
        for (SINT x = 0; x < t.width; ++x) {
            const SINT dx = 2 * x - cx2, dy = 2 * y - cy2;
            const SINT adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
            bool ink = false;
            switch (n % 4) {
                case 0:
                    ink = x < 2 || y < 2 || x >= t.width - 2 || y >= t.height - 2;
                    break;
                case 1:
                    ink = dx * dx + dy * dy <= rr * rr;
                    break;
                case 2:
                    ink = adx <= 2 || ady <= 2;
                    break;
                default:
                    ink = adx + ady <= rr;
                    break;
            }
            if (!ink) continue;
            UCHAR& b = bmp[y * rowbytes + x / 2];
            b = (x & 1) ? (UCHAR)((b & 0xF0) | v) : (UCHAR)((b & 0x0F) | (v << 4));
        }
    }
}

// Placeholder pattern n: diagonal, horizontal or vertical hatching of growing spacing.
void vPattern(UCHAR* pat, const PatternTable& t, int n) {
    std::memset(pat, 0, (size_t)t.bytes);
    const SINT rowbytes = (t.size + 7) / 8;
    const SINT spacing = 2 + n / 3 % 6;
    for (SINT y = 0; y < t.size; ++y) {
        for (SINT x = 0; x < t.size; ++x) {
            const SINT k = n % 3 == 0 ? x + y : (n % 3 == 1 ? y : x);
            if (k % spacing == 0) pat[y * rowbytes + x / 8] |= (UCHAR)(1 << (x % 8));
        }
    }
}

std::vector<UCHAR>& storage() {
    static std::vector<UCHAR> data;
    return data;
}

}  // namespace

UINT32 plt_InstallPatternsAndBitmaps(void) {
    std::vector<UCHAR>& data = storage();
    if (data.empty()) {
        size_t total = 0;
        for (const BitmapTable& t : kBitmapTables) total += (size_t)t.bytes * t.count;
        for (const PatternTable& t : kPatternTables) total += (size_t)t.bytes * t.count;
        data.resize(total);
        UCHAR* p = data.data();
        for (const BitmapTable& t : kBitmapTables)
            for (int n = 0; n < t.count; ++n, p += t.bytes) vSymbol(p, t, n);
        for (const PatternTable& t : kPatternTables)
            for (int n = 0; n < t.count; ++n, p += t.bytes) vPattern(p, t, n);
    }
    GR_CONTEXT gc{};
    const UCHAR* p = data.data();
    for (const BitmapTable& t : kBitmapTables) {
        const UINT32 st = gr_InitBitmap(&gc, p, t.type, t.width, t.height, t.bytes);
        if (GL_bIsError(st)) return st;
        p += (size_t)t.bytes * t.count;
    }
    for (const PatternTable& t : kPatternTables) {
        const UINT32 st = gr_InitPattern(p, t.type, t.size, t.size, t.bytes);
        if (GL_bIsError(st)) return st;
        p += (size_t)t.bytes * t.count;
    }
    return GL_OK;
}

SINT plt_GetIconCount(BMAPTYPE type) {
    const BitmapTable* t = pTable(type);
    return t ? t->count : 0;
}

void plt_SetPointPivots(BOOL bObjectInfo) {
    s_bObjectInfoPivots = bObjectInfo != 0;
}

// Placeholder pivots: the icon's centre; the object-information window anchors point icons at
// their bottom centre.
PIXELPOS plt_GetPivot(BMAPTYPE type, BMAPTABLENDX index) {
    const BitmapTable* t = pTable(type);
    if (!t || index >= t->count) return PIXELPOS{0, 0};
    if (type == 55 && s_bObjectInfoPivots) return PIXELPOS{t->width / 2, 0};
    return PIXELPOS{t->width / 2, t->height / 2};
}

BOOL plt_CheckSymbol(GBITMAPINFO* pSymbol, PIXELPOS* pPivot) {
    if (pSymbol->ndx == 255) return 0;
    if (plt_GetIconCount(pSymbol->type) > pSymbol->ndx) return 1;
    const BMAPTYPE normal = normalPrint(pSymbol->type);
    if (normal != pSymbol->type && plt_GetIconCount(normal) > pSymbol->ndx) {
        pSymbol->type = normal;
        if (pPivot) *pPivot = plt_GetPivot(normal, pSymbol->ndx);
        return 1;
    }
    pSymbol->ndx = 255;
    if (pPivot) *pPivot = PIXELPOS{0, 0};
    return 0;
}
