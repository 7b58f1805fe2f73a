// The plotter's symbol and pattern tables: tables of the stated geometry and icon counts holding the
// chart symbols of buoys, beacons, top marks, lights, rocks and wrecks, generic placeholder symbols
// for the other points, hatch patterns, and their pivot tables. Symbols are 4-bit, rows
// padded to multiples of 4 bytes, bottom row first; value 7 is the background, which the drawers
// print transparent.

#include <algorithm>
#include <atomic>
#include <cmath>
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

// Inks of the chart palette the symbols are drawn in (day and night palettes keep their roles).
enum Ink : UCHAR {
    kBlack = 0,
    kBrown = 1,
    kGreyInk = 8,
    kRed = 9,
    kGreen = 10,
    kYellow = 11,
    kMagenta = 13,
    kWhite = 15,
};

// A symbol drawn into one icon of a table: x from the left, y from the bottom row, which the
// icons store first.
struct Canvas {
    UCHAR* bmp;
    SINT w, h, rowbytes;
    void put(SINT x, SINT y, UCHAR v) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        UCHAR& b = bmp[y * rowbytes + x / 2];
        b = (x & 1) ? (UCHAR)((b & 0xF0) | v) : (UCHAR)((b & 0x0F) | (v << 4));
    }
    UCHAR get(SINT x, SINT y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return kBackground;
        const UCHAR b = bmp[y * rowbytes + x / 2];
        return (x & 1) ? (UCHAR)(b & 0x0F) : (UCHAR)(b >> 4);
    }
};

// The colour patterns of a navaid's icon offset (the COLOUR lists of the buoy and beacon icons,
// top band first): none, one colour, the lateral, cardinal, isolated-danger, safe-water and
// two-colour patterns, then the special-purpose single colours.
struct Colours {
    UCHAR c[3];
    int n;
    bool stripes;  // vertical (safe water), not horizontal bands
};

Colours coloursOfOffset(int o) {
    static const UCHAR kSingle[] = {kRed, kGreen, kYellow, kBlack, kBrown, kGreyInk};
    if (o >= 1 && o <= 6) return {{kSingle[o - 1]}, 1, false};
    if (o >= 17 && o <= 22) return {{kSingle[o - 17]}, 1, false};
    switch (o) {
        case 7:
            return {{kRed, kGreen, kRed}, 3, false};
        case 8:
            return {{kGreen, kRed, kGreen}, 3, false};
        case 9:
            return {{kBlack, kYellow}, 2, false};
        case 10:
            return {{kYellow, kBlack}, 2, false};
        case 11:
            return {{kBlack, kYellow, kBlack}, 3, false};
        case 12:
            return {{kYellow, kBlack, kYellow}, 3, false};
        case 13:
            return {{kBlack, kRed, kBlack}, 3, false};
        case 14:
            return {{kRed, kWhite}, 2, true};
        case 15:
            return {{kRed, kGreen}, 2, false};
        case 16:
            return {{kGreen, kRed}, 2, false};
        default:
            return {{kWhite}, 1, false};  // no colour given: the outline alone
    }
}

// Buoy shapes (BOYSHP) over u across (-1..1) and v up from the waterline (0..1).
bool insideBuoy(int shape, double u, double v) {
    const double a = std::fabs(u);
    switch (shape) {
        case 1:  // conical
            return v <= 0.9 && a <= 0.72 * (1.0 - v / 0.9) + 0.08;
        case 2:  // can
            return v <= 0.72 && a <= 0.55;
        case 3:  // spherical
            return u * u + (v / 0.85) * (v / 0.85) <= 0.62;
        case 4:  // pillar
            return v <= 1.0 && a <= 0.55 - 0.35 * v;
        case 6:  // barrel
            return (u / 0.85) * (u / 0.85) + ((v - 0.32) / 0.32) * ((v - 0.32) / 0.32) <= 1.0;
        case 7:  // super-buoy
            return (v <= 0.45 && a <= 0.95 - 0.4 * v) || (v <= 0.95 && a <= 0.1);
        default:  // spar, ice buoy
            return v <= 1.0 && a <= 0.18;
    }
}

// Beacons: a tower on a short base.
bool insideBeacon(double u, double v) {
    const double a = std::fabs(u);
    return (v <= 0.12 && a <= 0.5) || (v <= 1.0 && a <= 0.3 - 0.15 * v);
}

// Top marks (TOPSHP) in the lower part of the icon: the icon is placed above its mark.
bool insideTopmark(int shape, double u, double v) {
    const double a = std::fabs(u);
    auto coneUp = [&](double b, double t) { return v >= b && v <= t && a <= 0.45 * (t - v) / (t - b); };
    auto coneDown = [&](double b, double t) { return v >= b && v <= t && a <= 0.45 * (v - b) / (t - b); };
    switch (shape) {
        case 1:
            return coneUp(0.05, 0.6);
        case 2:
            return coneDown(0.05, 0.6);
        case 3:
            return u * u + (v - 0.3) * (v - 0.3) <= 0.07;
        case 4:
            return u * u + (v - 0.2) * (v - 0.2) <= 0.03 || u * u + (v - 0.55) * (v - 0.55) <= 0.03;
        case 5:
            return v >= 0.05 && v <= 0.55 && a <= 0.3;
        case 6:
            return v >= 0.1 && v <= 0.45 && a <= 0.45;
        case 7:
            return v >= 0.05 && v <= 0.65 &&
                   (std::fabs(u - (v - 0.35) * 1.2) <= 0.12 || std::fabs(u + (v - 0.35) * 1.2) <= 0.12);
        case 10:  // two cones, points up
            return coneUp(0.05, 0.4) || coneUp(0.45, 0.8);
        case 11:  // two cones, points down
            return coneDown(0.05, 0.4) || coneDown(0.45, 0.8);
        case 13:  // base to base
            return coneDown(0.05, 0.4) || coneUp(0.4, 0.75);
        case 14:  // point to point
            return coneUp(0.05, 0.4) || coneDown(0.4, 0.75);
        default:
            return false;
    }
}

// What a navaid icon stands for, by its index in the big set (tables 52 and 53) or the small set
// (table 60), as the buoy and beacon choices number them.
struct Navaid {
    enum Kind { kNone, kBuoy, kBeacon, kTopmark, kLightFloat, kOther } kind = kNone;
    int shape = 0;
    Colours colours{{kWhite}, 1, false};
};

Navaid navaidOfIndex(int n, bool big) {
    Navaid a;
    // Base of each buoy shape's block in the small set; the big set's is 4 more.
    static const int kBase[] = {0, 56, 33, 90, 73, 107, 20, 124};
    const int topmarkFirst = big ? 163 : 140, shift = big ? 4 : 0;
    if (n >= topmarkFirst && n <= topmarkFirst + 15) {
        // From 163 (the big set) on: the shapes of the top mark choice's TOPSHP values, black,
        // then the red and green cylinders and cones and the red sphere.
        static const struct {
            int shape;
            UCHAR ink;
        } kTopmarks[] = {{1, kBlack}, {2, kBlack}, {13, kBlack}, {14, kBlack}, {11, kBlack}, {10, kBlack},
                         {3, kBlack}, {4, kBlack}, {5, kBlack},  {6, kBlack},  {7, kBlack},  {5, kRed},
                         {5, kGreen}, {1, kRed},   {1, kGreen},  {3, kRed}};
        a.kind = Navaid::kTopmark;
        a.shape = kTopmarks[n - topmarkFirst].shape;
        a.colours = {{kTopmarks[n - topmarkFirst].ink}, 1, false};
        return a;
    }
    if (n >= 1 && n <= (big ? 23 : 19)) {
        a.kind = Navaid::kBeacon;
        a.colours = coloursOfOffset(n <= 16 ? n : 0);
        return a;
    }
    if (n == (big ? 157 : 138) || n == (big ? 158 : 139)) {
        a.kind = Navaid::kLightFloat;
        a.colours = {{kRed}, 1, false};
        return a;
    }
    if (n == (big ? 152 : 137)) {
        a.kind = Navaid::kBeacon;
        return a;
    }
    if (big && n >= 141 && n <= 150) {
        // The US presentation's buoys, chosen by colour alone: a pillar, which says nothing of a
        // shape the choice did not look at.
        static const int kOffsets[] = {0, 1, 2, 3, 7, 8, 13, 14, 15, 16};
        a.kind = Navaid::kBuoy;
        a.shape = 4;
        a.colours = coloursOfOffset(kOffsets[n - 141]);
        return a;
    }
    for (int shape = 1; shape <= 7; ++shape) {
        const int o = n - shift - kBase[shape];
        const int last = shape == 2 ? 22 : 16;
        if (o < 0 || o > last) continue;
        a.kind = Navaid::kBuoy;
        a.shape = shape;
        // Barrel and super-buoy number their special-purpose colours 7 to 12.
        a.colours =
            (shape == 6 || shape == 7) && o >= 7 && o <= 12 ? coloursOfOffset(o - 6) : coloursOfOffset(o);
        return a;
    }
    a.kind = Navaid::kOther;
    return a;
}

// Fills the shape with its colours, outlined in black (white at night's black fills stays black).
template <typename Inside>
void vFillShape(const Canvas& cv, const Colours& k, double top, Inside inside) {
    const double bottom = 0.0;
    for (SINT y = 0; y < cv.h; ++y) {
        for (SINT x = 0; x < cv.w; ++x) {
            const double u = (2.0 * x + 1 - cv.w) / (cv.w - 2);
            const double v = (y + 0.5 - 1) / (cv.h - 2);
            if (!inside(u, v)) continue;
            int band = 0;
            if (k.stripes)
                band = ((int)((u + 1) * 2)) % k.n;
            else if (k.n > 1)
                band = std::min(k.n - 1, std::max(0, (int)((top - v) / (top - bottom) * k.n)));
            cv.put(x, y, k.c[band]);
        }
    }
    // The outline: filled pixels next to background ones.
    std::vector<UCHAR> keep((size_t)(cv.w * cv.h));
    for (SINT y = 0; y < cv.h; ++y)
        for (SINT x = 0; x < cv.w; ++x) keep[(size_t)(y * cv.w + x)] = cv.get(x, y);
    auto bg = [&](SINT x, SINT y) {
        return x < 0 || y < 0 || x >= cv.w || y >= cv.h || keep[(size_t)(y * cv.w + x)] == kBackground;
    };
    for (SINT y = 0; y < cv.h; ++y)
        for (SINT x = 0; x < cv.w; ++x)
            if (!bg(x, y) && (bg(x - 1, y) || bg(x + 1, y) || bg(x, y - 1) || bg(x, y + 1)))
                cv.put(x, y, kBlack);
}

void vNavaid(const Canvas& cv, int n, bool big) {
    const Navaid a = navaidOfIndex(n, big);
    switch (a.kind) {
        case Navaid::kBuoy: {
            const double top = a.shape == 2   ? 0.72
                               : a.shape == 6 ? 0.64
                               : a.shape == 7 ? 0.45
                               : a.shape == 3 ? 0.7
                                              : 1.0;
            vFillShape(cv, a.colours, top, [&](double u, double v) { return insideBuoy(a.shape, u, v); });
            break;
        }
        case Navaid::kBeacon:
            vFillShape(cv, a.colours, 1.0, insideBeacon);
            break;
        case Navaid::kTopmark:
            vFillShape(cv, a.colours, 1.0, [&](double u, double v) { return insideTopmark(a.shape, u, v); });
            break;
        case Navaid::kLightFloat:
            vFillShape(cv, a.colours, 0.6, [](double u, double v) {
                return (v <= 0.35 && std::fabs(u) <= 0.9 - v) || (v <= 0.9 && std::fabs(u) <= 0.1);
            });
            break;
        default:
            // Radar, radio and fog signals, daymarks: a magenta ring.
            vFillShape(cv, {{kMagenta}, 1, false}, 1.0, [](double u, double v) {
                const double r = u * u + (v - 0.5) * (v - 0.5) * 4;
                return r <= 0.5 && r >= 0.25;
            });
            break;
    }
}

// A light's flare: a tear from the light's position (the pivot, at the lower left) towards the
// upper right, in the light's colour (yellow for white lights, magenta for a light of no colour
// offset standing alone on a floodlit structure).
void vFlare(const Canvas& cv, UCHAR ink, double length) {
    vFillShape(cv, {{ink}, 1, false}, 1.0, [&](double u, double v) {
        const double x = (u + 1) / 2, y = v;  // 0..1 from the lower left
        const double along = (x + y) / 1.41421356, across = std::fabs(x - y) / 1.41421356 * 1.41421356;
        if (along > length) return false;
        const double t = along / length;
        const double half = 0.22 * std::sin(3.14159265 * std::pow(t, 0.6));
        return across <= half;
    });
}

void vLight(const Canvas& cv, BMAPTYPE type, int n) {
    // The flare's colour offset as the light choices number their icons: on a structure the offset
    // (plus one when big), alone from 21 + offset down in steps of 4 (table 64); floodlights,
    // strip lights and the sector lights' marks in magenta.
    static const UCHAR kByOffset[] = {kYellow, kRed, kGreen, kYellow};
    if (type == 64 || type == 63) {
        if (n == 4 || n == 12) return vFlare(cv, kMagenta, 1.0);
        const int offset = n <= 3 ? n : (n - 1) % 4;
        const double length = n <= 3 ? 0.8 : n <= 8 ? 1.2 : n <= 16 ? 1.35 : 1.0;
        return vFlare(cv, kByOffset[offset], length);
    }
    if (n == 0 || n == 9) return vFlare(cv, kMagenta, 1.2);
    vFlare(cv, kByOffset[(n >= 10 ? n - 10 : n - 1) % 4], 1.2);
}

// Rocks (a cross with dots) and wrecks (a hull with masts), in black; their night icons in white.
// The rock and wreck choices number them from 1 (small set) or 2 (big set): four rocks, three
// wrecks, then the night icons from 9 or 10 on, the wreck's last.
void vDanger(const Canvas& cv, int n, bool big) {
    const bool night = n >= (big ? 10 : 9);
    const bool wreck = night ? n == (big ? 12 : 11) : n >= (big ? 6 : 5);
    const UCHAR ink = night ? kWhite : kBlack;
    const double px = 2.0 / cv.w, py = 2.0 / cv.h;
    for (SINT y = 0; y < cv.h; ++y) {
        for (SINT x = 0; x < cv.w; ++x) {
            const double u = (2.0 * x + 1 - cv.w) / (cv.w - 2), v = (2.0 * y + 1 - cv.h) / (cv.h - 2);
            const double au = std::fabs(u), av = std::fabs(v);
            const bool on = wreck ? (std::fabs(v + 0.1) <= py && au <= 0.85) ||
                                        (v >= -0.1 && v <= 0.55 && (au <= px || std::fabs(au - 0.45) <= px))
                                  : (av <= py && au <= 0.8) || (au <= px && av <= 0.8) ||
                                        (au - 0.45) * (au - 0.45) + (av - 0.45) * (av - 0.45) <= 0.02;
            if (on) cv.put(x, y, ink);
        }
    }
}

// Placeholder symbol n of the other tables: a frame, a disc, a cross, a diamond, ... in a palette
// colour other than the background.
void vPlaceholder(const Canvas& cv, int n) {
    static const UCHAR kInk[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14};
    const UCHAR v = kInk[n % 14];
    const SINT cx2 = cv.w - 1, cy2 = cv.h - 1, rr = (cv.w < cv.h ? cv.w : cv.h) - 1;
    for (SINT y = 0; y < cv.h; ++y) {
        for (SINT x = 0; x < cv.w; ++x) {
            const SINT dx = 2 * x - cx2, dy = 2 * y - cy2;
            const SINT adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
            bool ink = false;
            switch (n % 4) {
                case 0:
                    ink = x < 2 || y < 2 || x >= cv.w - 2 || y >= cv.h - 2;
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
            if (ink) cv.put(x, y, v);
        }
    }
}

// Symbol n of a table. The buoys, beacons, top marks, lights, rocks and wrecks are drawn as the
// chart symbols their index stands for (shape and colours of the buoy and beacon choices, a
// light's flare in its colour); the other tables hold placeholders.
void vSymbol(UCHAR* bmp, const BitmapTable& t, int n) {
    std::memset(bmp, kBackground * 0x11, (size_t)t.bytes);
    const Canvas cv{bmp, t.width, t.height, t.bytes / t.height};
    switch (t.type) {
        case 52:
        case 53:
            vNavaid(cv, n, true);
            break;
        case 60:
            vNavaid(cv, n, false);
            break;
        case 51:
        case 57:
        case 63:
        case 64:
            vLight(cv, t.type, n);
            break;
        case 56:
            vDanger(cv, n, false);
            break;
        case 58:
        case 61:
            vDanger(cv, n, true);
            break;
        default:
            vPlaceholder(cv, n);
            break;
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
    // A light's flare starts at the light; a top mark stands on its mark's symbol.
    if (type == 51 || type == 57 || type == 63 || type == 64) return PIXELPOS{1, 1};
    if ((type == 52 || type == 53 || type == 60) && navaidOfIndex(index, type != 60).kind == Navaid::kTopmark)
        return PIXELPOS{t->width / 2, -(t->height / 2)};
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
