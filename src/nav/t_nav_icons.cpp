// Overlay symbols painted from simple shapes into icon-palette pictures. Shapes are tested at pixel
// centres in coordinates u (right) and v (up) that run from -1 to 1 across the picture, and every
// symbol gets a black edge so it reads on any chart colour.
#include "nav/t_nav_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <list>
#include <vector>

#include "livemap/u_mapgenerator_overlay.h"

namespace {

// Icon palette entries (colour table 80 + i).
enum Ink : U8 {
    BLACK = 0,
    DARK = 1,
    GREY = 2,
    LIGHT = 3,
    WHITE = 4,
    RED = 5,
    ORANGE = 6,
    YELLOW = 7,
    PINK = 8,
    DKGREEN = 9,
    GREEN = 10,
    NAVY = 11,
    SLATE = 12,
    BLUE = 13,
    SKY = 14,
    // Ink numbers must fit in four bits, because palette() packs two to a byte. CLEAR sets all
    // four, so a byte of 0xFF is two clear pixels.
    CLEAR = 15,
};

// RGB of the icon palette as the RGBA pictures bake it in.
constexpr COLOR kInk[16] = {0x0000, 0x4208, 0x8410, 0xA510, 0xFFFF, 0xF800, 0xE400, 0xE600,
                            0xE708, 0x0300, 0x07E0, 0x0008, 0x2210, 0x0318, 0x6418, 0x8618};
// The 4-bit icons keep a pointer to this value rather than a copy, so it has to be an object that
// lasts as long as they do.
const U8 kClear = CLEAR;

using Shape = std::function<bool(double u, double v)>;

// A canvas holding one ink number per pixel, clear at first. Later painting overwrites earlier
// painting, so symbols are built from the back to the front and then handed to palette() or rgba()
// for packing.
struct Art {
    S32 w, h;
    std::vector<U8> px;  // top row first
    Art(S32 width, S32 height) : w(width), h(height), px((size_t)(width * height), CLEAR) {}

    // Runs the shape test once per pixel and sets the ink where it holds; pixels outside the shape
    // keep what they had. The shape is stretched with the canvas, so a circle in u and v is round
    // only on a square picture.
    void paint(U8 ink, const Shape& inside) {
        for (S32 y = 0; y < h; y++)
            for (S32 x = 0; x < w; x++) {
                // Samples the middle of the pixel: with w = 16, x = 0 gives u = -15/16 and x = 15
                // gives 15/16, so the picture is symmetrical about 0. Row 0 gets the largest v
                // because v points up while rows count down.
                const double u = (2.0 * x + 1 - w) / w, v = (h - 2.0 * y - 1) / h;
                if (inside(u, v)) px[(size_t)(y * w + x)] = ink;
            }
    }
    // Corners beyond the canvas are clipped, so a rectangle may overhang; one that lies wholly
    // outside, or has its corners swapped, paints nothing.
    void rect(U8 ink, S32 x0, S32 y0, S32 x1, S32 y1) {  // inclusive, top-row coordinates
        for (S32 y = std::max(0, y0); y <= std::min(h - 1, y1); y++)
            for (S32 x = std::max(0, x0); x <= std::min(w - 1, x1); x++) px[(size_t)(y * w + x)] = ink;
    }
    // A black edge around everything painted.
    void edge(U8 ink = BLACK) {
        // Neighbours are read from px and results go to out, so each decision rests on the picture
        // as it was before the edge.
        std::vector<U8> out = px;
        for (S32 y = 0; y < h; y++)
            for (S32 x = 0; x < w; x++) {
                // The edge grows outwards into clear pixels and never covers the symbol. Where a
                // shape touches the border of the picture there is no room left, and that side
                // stays without an edge.
                if (px[(size_t)(y * w + x)] != CLEAR) continue;
                // Looks right, left, below and above. Diagonal neighbours do not count, so a pixel
                // that meets the shape only at a corner stays clear.
                for (S32 d = 0; d < 4; d++) {
                    const S32 nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                    // The bounds are tested before the index is used. A neighbour already in the
                    // edge ink does not count, so a shape painted in that same ink gets no edge: a
                    // black ring would gain nothing from a black edge.
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && px[(size_t)(ny * w + nx)] != CLEAR &&
                        px[(size_t)(ny * w + nx)] != ink) {
                        out[(size_t)(y * w + x)] = ink;
                        break;
                    }
                }
            }
        px = out;
    }
    // Swaps left and right only; rows stay in place. It works on unpacked pixels, so it must come
    // before palette() or rgba().
    Art mirrored() const {
        Art m(w, h);
        for (S32 y = 0; y < h; y++)
            for (S32 x = 0; x < w; x++) m.px[(size_t)(y * w + x)] = px[(size_t)(y * w + w - 1 - x)];
        return m;
    }
};

// Owns the pixel bytes of every picture made here, since an ICON holds only a bare pointer to
// them. A list does not move its elements when it grows, so the pointers already handed out stay
// valid; nothing may be erased from it. The function-local static is built on first use, which
// makes it ready for the initialisers below that run before main.
std::list<std::vector<U8>>& store() {
    static std::list<std::vector<U8>> s;
    return s;
}

// 4-bit picture, two pixels a byte (left in the high nibble), top row first; 15 is clear.
ICON palette(const Art& a) {
    // Rounds an odd width up to whole bytes: 11 pixels take 6 bytes. The spare low nibble at the
    // end of the row keeps its 15 from the 0xFF fill and so stays clear.
    const S32 rowBytes = (a.w + 1) / 2;
    std::vector<U8> bits((size_t)(rowBytes * a.h), 0xFF);
    for (S32 y = 0; y < a.h; y++)
        for (S32 x = 0; x < a.w; x++) {
            // Pixels x = 0 and 1 share byte 0, 2 and 3 share byte 1, and so on.
            U8& b = bits[(size_t)(y * rowBytes + x / 2)];
            const U8 v = a.px[(size_t)(y * a.w + x)];
            // Replaces one nibble and keeps the other. A red pixel (5) followed by a clear one
            // (15) gives 0x5F.
            b = x % 2 == 0 ? (U8)((b & 0x0F) | (v << 4)) : (U8)((b & 0xF0) | v);
        }
    // After the move the list element holds the bytes, so the address has to be taken from
    // store().back(), not from the local vector.
    store().push_back(std::move(bits));
    return ICON{store().back().data(), &kClear, a.w, a.h, ICON_TRANSPARENT_COLOR};
}

// RGBA picture, bottom row first, clear pixels with alpha 0.
ICON rgba(const Art& a) {
    // Filled with zeros, so a pixel skipped below is already fully transparent.
    std::vector<U8> bytes((size_t)(4 * a.w * a.h), 0);
    for (S32 y = 0; y < a.h; y++)
        for (S32 x = 0; x < a.w; x++) {
            // Turns the rows over: output row 0 is read from canvas row h - 1.
            const U8 v = a.px[(size_t)((a.h - 1 - y) * a.w + x)];
            if (v == CLEAR) continue;
            U8* p = &bytes[(size_t)(4 * (y * a.w + x))];
            const COLOR c = kInk[v];
            // Widens each channel to 8 bits by repeating its top bits in the low ones, so that
            // full strength reaches 255: a 5-bit 31 gives 248 | 7, a 6-bit 63 gives 252 | 3. A
            // plain shift would leave white slightly grey.
            p[0] = (U8)(G_COLOR_u32Red(c) << 3 | G_COLOR_u32Red(c) >> 2);
            p[1] = (U8)(G_COLOR_u32Green(c) << 2 | G_COLOR_u32Green(c) >> 4);
            p[2] = (U8)(G_COLOR_u32Blue(c) << 3 | G_COLOR_u32Blue(c) >> 2);
            p[3] = 255;
        }
    store().push_back(std::move(bytes));
    return ICON{store().back().data(), nullptr, a.w, a.h, ICON_PNG_IMAGE32};
}

// ---- Waypoint icons: ten outlines in nine colours.

bool bStar(double u, double v, int points, double inner) {
    // The outline radius swings between inner and 0.95 as the angle passes through each point.
    // With inner = 0.4 it is 0.95 at a tip, 0.675 halfway down the flank and 0.4 in the notch.
    const double r = std::hypot(u, v), a = std::atan2(v, u) + M_PI / 2;
    const double seg = 2 * M_PI / points;
    // fmod keeps the sign of its first argument and the angle can be as low as -pi/2, so 10 pi is
    // added to make it positive. That is 5 * points whole segments, so it does not turn the star.
    double t = std::fmod(a + 10 * M_PI, seg) / seg;  // 0..1 within one point
    t = std::fabs(t - 0.5) * 2;                      // 1 at the tips, 0 between
    return r <= inner + (0.95 - inner) * t;
}

// The position in this table is the last digit of the waypoint icon number, so reordering it
// changes what existing numbers look like. The std::function objects are built at start-up in file
// order, so the table must stay above the code that paints the waypoint icons.
const Shape kWaypointShapes[10] = {
    [](double u, double v) { return std::fabs(u) + std::fabs(v) <= 0.95; },            // diamond
    [](double u, double v) { return u * u + v * v <= 0.8; },                           // disc
    [](double u, double v) { return std::fabs(u) <= 0.75 && std::fabs(v) <= 0.75; },   // square
    [](double u, double v) { return v >= -0.8 && std::fabs(u) <= (0.9 - v) * 0.55; },  // triangle
    [](double u, double v) { return v <= 0.8 && std::fabs(u) <= (0.9 + v) * 0.55; },   // pennant down
    [](double u, double v) { return bStar(u, v, 5, 0.4); },                            // star
    [](double u, double v) { return std::fabs(u) <= 0.28 || std::fabs(v) <= 0.28; },   // plus
    [](double u, double v) {
        // Keeps the pixels near both diagonals, where u and v have almost the same size, and cuts
        // the arms off short of the left and right borders.
        return std::fabs(std::fabs(u) - std::fabs(v)) <= 0.3 && std::fabs(u) < 0.9;
    },                        // cross
    [](double u, double v) {  // flag
        // The first part is the pole. The second is the cloth, whose right side comes to a blunt
        // point: it reaches u = 0.85 at v = 0.475 but only about 0.6 at the top edge.
        return (u >= -0.75 && u <= -0.5 && std::fabs(v) <= 0.95) ||
               (u >= -0.5 && v >= 0.05 && v <= 0.9 && u <= 0.85 - (std::fabs(v - 0.475) * 0.6));
    },
    [](double u, double v) {  // fish
        // An ellipse centred at u = -0.15, about 0.71 by 0.45 in half-axes. The tail starts inside
        // its right end and widens to the right, so the fish faces left.
        const double body = (u + 0.15) * (u + 0.15) / 0.5 + v * v / 0.2;
        const bool tail = u >= 0.45 && u <= 0.95 && std::fabs(v) <= (u - 0.45) * 1.1;
        return body <= 1 || tail;
    },
};
constexpr U8 kWaypointInks[9] = {RED, YELLOW, GREEN, SKY, ORANGE, WHITE, PINK, BLUE, DKGREEN};

// Valid numbers are 0 to NAV_NUM_LARGE_ICONS - 1. The last one has its own picture; for the others
// the tens pick the colour and the units the shape. Number 37 is entry 3 of the inks (SKY) with
// entry 7 of the shapes (the cross), and 80 and 81 are the dark green diamond and disc.
ICON waypointIcon(U32 n) {
    Art a(16, 16);
    if (n == NAV_NUM_LARGE_ICONS - 1) {  // ice fishing: a hole in the ice
        a.paint(WHITE, [](double u, double v) { return u * u + v * v <= 0.85; });
        a.paint(BLUE, [](double u, double v) { return u * u + v * v <= 0.3; });
    } else {
        a.paint(kWaypointInks[(n / 10) % 9], kWaypointShapes[n % 10]);
    }
    a.edge();
    return palette(a);
}

// ---- Boats: a hull with a pointed bow, facing up (north).

bool bHull(double u, double v) {
    if (v < -0.9 || v > 0.95) return false;
    // Straight sides up to v = 0.2, then a linear taper: the half-width is 0.5 at v = 0.2, 0.25 at
    // 0.575 and 0 at the bow. Both branches give 0.5 at the join, so the side has no step.
    const double half = v < 0.2 ? 0.5 : 0.5 * (0.95 - v) / 0.75;
    return std::fabs(u) <= half;
}

// The dark line along the keel covers the two middle columns at all three sizes in use (14, 20 and
// 26), because the next pixel centres already lie beyond 0.1. Another size may need another limit.
ICON movingBoat(S32 size, U8 ink) {
    Art a(size, size);
    a.paint(ink, bHull);
    a.paint(BLACK, [](double u, double v) { return std::fabs(u) <= 0.1 && v > -0.5 && v < 0.3; });
    a.edge();
    return rgba(a);
}

// A disc has no bow, so it shows no heading. With a fix the centre mark comes out as a block of 4
// by 4 black pixels; without one a red cross takes its place.
ICON stationaryBoat(U8 ink, bool bNoFix) {
    Art a(16, 16);
    a.paint(ink, [](double u, double v) { return u * u + v * v <= 0.8; });
    if (bNoFix)
        a.paint(RED, [](double u, double v) {
            return std::fabs(std::fabs(u) - std::fabs(v)) <= 0.2 && std::fabs(u) < 0.6;
        });
    else
        a.paint(BLACK, [](double u, double v) { return u * u + v * v <= 0.1; });
    a.edge();
    return palette(a);
}

// ---- AIS targets: one outline per ship family, in the colour of the target's state.

enum Family { CARGO, DREDGE, LAW, PASSENGER, SAIL, TOW, TUG, UNKNOWN };

// The outline is painted and edged first, then the family's mark is laid on top. SAIL and UNKNOWN
// have no mark, as their outlines already differ. The rectangles are in pixels of this 16 by 22
// canvas, so a change of size means new numbers there, while the outlines would stretch by
// themselves.
ICON aisIcon(Family f, U8 ink) {
    Art a(16, 22);
    if (f == SAIL) {
        // A sail with an upright left side and a sloping right one. The hull below starts lower
        // down, which leaves rows 14 and 15 clear between them for the black edge to fill.
        a.paint(ink, [](double u, double v) {
            return v >= -0.3 && v <= 0.95 && u >= -0.05 && u <= (0.95 - v) * 0.6;
        });
        a.paint(ink, [](double u, double v) {
            return v < -0.45 && v > -0.95 && std::fabs(u) <= 0.6 + (v + 0.45);
        });
    } else if (f == UNKNOWN) {
        // An arrowhead with a wedge cut out of its base. The cut begins at v = -0.4 and opens
        // downwards to a half-width of 0.6 at v = -0.9, which leaves two legs.
        a.paint(ink, [](double u, double v) {
            return v >= -0.9 && std::fabs(u) <= (0.95 - v) * 0.42 &&
                   !(v < -0.4 && std::fabs(u) < (-0.4 - v) * 1.2);
        });
    } else if (f == TUG) {
        // Scaling the arguments scales the shape the other way: the hull becomes wider (half-width
        // 0.5 / 0.85, about 0.59) and shorter (its stern at v = -0.72).
        a.paint(ink, [](double u, double v) { return std::fabs(v) <= 0.75 && bHull(u * 0.85, v * 1.25); });
    } else {
        a.paint(ink, bHull);
    }
    a.edge();
    switch (f) {
        case CARGO:
            a.rect(BLACK, 6, 9, 9, 16);
            a.rect(DARK, 7, 10, 8, 15);
            break;
        case DREDGE:
            a.rect(BLACK, 7, 4, 8, 15);
            a.rect(BLACK, 5, 12, 10, 13);
            break;
        case LAW:
            // Shrinks the star to 0.45 of its size and centres it at v = -0.2, in the wide part of
            // the hull.
            a.paint(BLACK, [](double u, double v) { return bStar(u / 0.45, (v + 0.2) / 0.45, 5, 0.4); });
            break;
        case PASSENGER:
            // Four deck lines, at rows 8, 11, 14 and 17.
            for (S32 y = 8; y <= 17; y += 3) a.rect(BLACK, 6, y, 9, y);
            break;
        case TOW:
            a.rect(BLACK, 7, 8, 8, 21);
            break;
        case TUG:
            a.rect(BLACK, 5, 10, 10, 12);
            break;
        default:
            break;
    }
    return rgba(a);
}

// The limits are squared radii, so the band runs from about 0.59 to 0.97 of the half-width. The
// middle stays clear and shows what lies beneath. No edge is added.
ICON ring(S32 size, U8 ink) {
    Art a(size, size);
    a.paint(ink, [](double u, double v) {
        const double r = u * u + v * v;
        return r <= 0.95 && r >= 0.35;
    });
    return palette(a);
}

// Neighbouring pixels differ by 2/11, about 0.18, so the limit of 0.25 makes each arm three pixels
// wide along a row.
ICON redCross() {
    Art a(11, 11);
    a.paint(RED, [](double u, double v) { return std::fabs(std::fabs(u) - std::fabs(v)) <= 0.25; });
    return palette(a);
}

// ---- North box and arrow.

ICON northBox() {
    // Filling everything with white and then all but the outermost pixels with dark leaves a white
    // frame one pixel wide.
    Art a(60, 24);
    a.rect(WHITE, 0, 0, 59, 23);
    a.rect(DARK, 1, 1, 58, 22);
    return palette(a);
}

// The red head is wider at the middle than the white tail (about 0.86 against 0.61 in half-width),
// so the pointing end stands out when the arrow is turned.
ICON northArrow() {
    Art a(14, 22);
    a.paint(RED, [](double u, double v) { return v >= 0 && std::fabs(u) <= (0.95 - v) * 0.9; });
    a.paint(WHITE, [](double u, double v) {
        return v < 0 && v >= -0.95 && std::fabs(u) <= (0.95 + v) * 0.9 * 0.6 + 0.1;
    });
    a.edge();
    return rgba(a);
}

// ---- Proximity flags: a pole with the start of the banner, middle pieces and an end cap.
constexpr S32 kBanner = 18;

// The pole fills the whole height in columns 0 and 1, while the banner hangs from the top 18 rows.
// Its white lines are rows 0 and 17 with navy between.
Art poleRight() {
    Art a(20, 32);
    a.rect(BLACK, 0, 0, 1, 31);
    a.rect(WHITE, 2, 0, 19, kBanner - 1);
    a.rect(NAVY, 2, 1, 19, kBanner - 2);
    return a;
}

// Uses the same rows as the banner on the pole, so pieces laid side by side join without a step.
// Change the colours or the height in all three pieces together.
Art middle() {
    Art a(4, kBanner);
    a.rect(WHITE, 0, 0, 3, kBanner - 1);
    a.rect(NAVY, 0, 1, 3, kBanner - 2);
    return a;
}

// The limit of 0.88 keeps navy out of rows 0 and 17, whose centres lie at 0.94, so the white lines
// of the banner run on into the cap. The left column is filled on every row to meet the piece
// before it.
Art endRight() {
    Art a(10, kBanner);
    a.paint(WHITE, [](double u, double v) { return u <= 0.9 - std::fabs(v) * 0.9; });
    a.paint(NAVY, [](double u, double v) { return u <= 0.7 - std::fabs(v) * 0.9 && std::fabs(v) < 0.88; });
    return a;
}

ICON startIcon() {
    Art a(16, 16);
    a.paint(GREEN, [](double u, double v) { return u >= -0.8 && std::fabs(v) <= (0.9 - u) * 0.55; });
    a.edge();
    return palette(a);
}

// On 6 by 6 pixels the disc reaches the border with only the two middle pixels of each side. The
// edge takes the pixels next to them, and the four corners stay clear.
ICON dctrIcon() {
    Art a(6, 6);
    a.paint(WHITE, [](double u, double v) { return u * u + v * v <= 0.9; });
    a.edge();
    return palette(a);
}

}  // namespace

// These pictures are built before main, in the order they stand here. Code in another source file
// that copies an ICON during its own start-up may still find it zeroed; taking its address is
// fine. The extern declarations in the header are what make these names visible elsewhere, since a
// namespace-scope const is otherwise local to its file.
const ICON Waypoint_dctr_icon = dctrIcon();
const ICON WaypointStart_icon = startIcon();
const ICON Waypointcursor_icon = ring(20, WHITE);

const ICON boat_icon_stationary = stationaryBoat(WHITE, false);
const ICON Ice_icon_stationary = stationaryBoat(SKY, false);
const ICON boat_icon_no_gps = stationaryBoat(GREY, true);
const ICON boat_icon_0 = movingBoat(26, WHITE);
const ICON boat_icon_0_medium = movingBoat(20, WHITE);
const ICON boat_icon_0_small = movingBoat(14, WHITE);
const ICON boat_icon_ice_0 = movingBoat(26, SKY);
const ICON boat_icon_ice_0_medium = movingBoat(20, SKY);
const ICON boat_icon_ice_0_small = movingBoat(14, SKY);

// Makes three pictures per family, differing only in ink: its own colour, grey and red. The names
// are pasted together and must match the header.
#define AIS_FAMILY(name, family, ink)                     \
    const ICON name##_boat_0 = aisIcon(family, ink);      \
    const ICON name##_boat_grey0 = aisIcon(family, GREY); \
    const ICON name##_boat_red0 = aisIcon(family, RED);
AIS_FAMILY(cargo, CARGO, GREEN)
AIS_FAMILY(dredge, DREDGE, ORANGE)
AIS_FAMILY(law, LAW, SKY)
AIS_FAMILY(passenger, PASSENGER, WHITE)
AIS_FAMILY(sail, SAIL, YELLOW)
AIS_FAMILY(tow, TOW, PINK)
AIS_FAMILY(tug, TUG, BLUE)
AIS_FAMILY(unknown, UNKNOWN, DKGREEN)
#undef AIS_FAMILY
const ICON AIS_circle = ring(9, BLACK);
const ICON red_x_icon = redCross();

const ICON NupBox = northBox();
const ICON NupArrow = northArrow();

const ICON PBox_R = palette(poleRight());
// Mirroring moves the pole to columns 18 and 19, so the banner runs off to the left.
const ICON PBox_L = palette(poleRight().mirrored());
const ICON PBox_Middle = palette(middle());
const ICON PBox_End_R = palette(endRight());
const ICON PBox_End_L = palette(endRight().mirrored());

namespace {
ICON s_aWaypointIcons[NAV_NUM_LARGE_ICONS];
// The flag exists only so that its initialiser runs the loop at start-up. The array cannot be
// const because it is filled here, after the zeroing all statics get.
const bool s_bWaypointIconsPainted = [] {
    for (U32 i = 0; i < NAV_NUM_LARGE_ICONS; i++) s_aWaypointIcons[i] = waypointIcon(i);
    return true;
}();
}  // namespace

// Constant addresses, so the table is usable before the pictures are painted.
const ICON* const g_NAV_Icons_Large[NAV_NUM_LARGE_ICONS] = {
    &s_aWaypointIcons[0],  &s_aWaypointIcons[1],  &s_aWaypointIcons[2],  &s_aWaypointIcons[3],
    &s_aWaypointIcons[4],  &s_aWaypointIcons[5],  &s_aWaypointIcons[6],  &s_aWaypointIcons[7],
    &s_aWaypointIcons[8],  &s_aWaypointIcons[9],  &s_aWaypointIcons[10], &s_aWaypointIcons[11],
    &s_aWaypointIcons[12], &s_aWaypointIcons[13], &s_aWaypointIcons[14], &s_aWaypointIcons[15],
    &s_aWaypointIcons[16], &s_aWaypointIcons[17], &s_aWaypointIcons[18], &s_aWaypointIcons[19],
    &s_aWaypointIcons[20], &s_aWaypointIcons[21], &s_aWaypointIcons[22], &s_aWaypointIcons[23],
    &s_aWaypointIcons[24], &s_aWaypointIcons[25], &s_aWaypointIcons[26], &s_aWaypointIcons[27],
    &s_aWaypointIcons[28], &s_aWaypointIcons[29], &s_aWaypointIcons[30], &s_aWaypointIcons[31],
    &s_aWaypointIcons[32], &s_aWaypointIcons[33], &s_aWaypointIcons[34], &s_aWaypointIcons[35],
    &s_aWaypointIcons[36], &s_aWaypointIcons[37], &s_aWaypointIcons[38], &s_aWaypointIcons[39],
    &s_aWaypointIcons[40], &s_aWaypointIcons[41], &s_aWaypointIcons[42], &s_aWaypointIcons[43],
    &s_aWaypointIcons[44], &s_aWaypointIcons[45], &s_aWaypointIcons[46], &s_aWaypointIcons[47],
    &s_aWaypointIcons[48], &s_aWaypointIcons[49], &s_aWaypointIcons[50], &s_aWaypointIcons[51],
    &s_aWaypointIcons[52], &s_aWaypointIcons[53], &s_aWaypointIcons[54], &s_aWaypointIcons[55],
    &s_aWaypointIcons[56], &s_aWaypointIcons[57], &s_aWaypointIcons[58], &s_aWaypointIcons[59],
    &s_aWaypointIcons[60], &s_aWaypointIcons[61], &s_aWaypointIcons[62], &s_aWaypointIcons[63],
    &s_aWaypointIcons[64], &s_aWaypointIcons[65], &s_aWaypointIcons[66], &s_aWaypointIcons[67],
    &s_aWaypointIcons[68], &s_aWaypointIcons[69], &s_aWaypointIcons[70], &s_aWaypointIcons[71],
    &s_aWaypointIcons[72], &s_aWaypointIcons[73], &s_aWaypointIcons[74], &s_aWaypointIcons[75],
    &s_aWaypointIcons[76], &s_aWaypointIcons[77], &s_aWaypointIcons[78], &s_aWaypointIcons[79],
    &s_aWaypointIcons[80], &s_aWaypointIcons[81], &s_aWaypointIcons[82]};

// ---- Perspective views: track dots, pins, AIS targets, the boat seen from behind, compass posts.

namespace {

// Nearer dots (lower on screen, smaller index) are fuller.
ICON trackDot(U32 index, U8 ink) {
    // The radius falls from 0.95 at index 0 to 0.45 at index 10, but so few pixels allow only four
    // different dots: 24 pixels for indexes 0 to 2, 16 for 3 and 4, 12 for 5 to 8 and 4 for 9 and
    // 10.
    Art a(6, 6);
    const double r = 0.95 - 0.05 * index;
    a.paint(ink, [r](double u, double v) { return u * u + v * v <= r * r; });
    return palette(a);
}

ICON pin(U8 head, U8 edgeInk) {
    Art a(16, 28);  // 4-bit rows are drawn two pixels a byte: keep the width even
    // The needle comes first so that the head covers its top. It runs to the last row, which puts
    // the point at the bottom of the picture with no edge beneath it.
    a.rect(DARK, 7, 13, 8, 27);
    // The factor 3.3 makes up for the tall canvas: the head is about 7 pixels in radius both
    // across and up. Without it the head would be stretched upwards.
    a.paint(head, [](double u, double v) { return u * u + (v - 0.45) * (v - 0.45) * 3.3 <= 0.8; });
    a.edge(edgeInk);
    return palette(a);
}

// The boat from behind on the water, turned by iDegrees of relative heading (clockwise).
ICON skyviewArrow(S32 iDegrees) {
    // Each pixel is turned back into the boat's own axes and tested there, which leaves no holes
    // as moving painted pixels could. At 90 degrees the pixel at u = 0.5, v = 0 becomes x = 0, y =
    // 0.5, so the bow points right.
    Art a(75, 75);
    const double t = iDegrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    a.paint(WHITE, [c, s](double u, double v) {
        const double x = u * c - v * s, y = u * s + v * c;
        // The hull is scaled to a half-width of 0.3 and a length from -0.72 to 0.76, so its
        // farthest corner is about 0.78 from the centre and it fits the picture at any angle.
        return bHull(x / 0.6, y / 0.8);
    });
    a.paint(RED, [c, s](double u, double v) {
        const double x = u * c - v * s, y = u * s + v * c;
        return std::fabs(x) <= 0.06 && y > -0.4 && y < 0.5;
    });
    a.edge();
    return rgba(a);
}

// Both posts stand in columns 4 and 5 and end at the bottom row. The small one starts at row 9,
// the large one at row 3 under a yellow ball; the factor 4 keeps the ball roughly round on this
// tall canvas.
ICON post(bool bLarge) {
    Art a(10, 21);
    a.rect(bLarge ? WHITE : LIGHT, 4, bLarge ? 3 : 9, 5, 20);
    if (bLarge)
        a.paint(YELLOW, [](double u, double v) { return u * u + (v - 0.75) * (v - 0.75) * 4 <= 0.5; });
    a.edge();
    return palette(a);
}

// A horizontal colour ramp through the given stops (RGB888), with a dark frame.
ICON colourBar(const std::vector<U32>& stops, S32 w = 180) {
    // Writes RGBA directly instead of going through Art, as a ramp needs more colours than the
    // icon palette has. All inner rows are alike, so the bottom-first row order makes no
    // difference.
    const S32 h = 18;
    std::vector<U8> bytes((size_t)(4 * w * h), 0);
    std::vector<U32> st(stops);
    // A single colour is doubled into a ramp between two equal stops. Blending needs a pair, and
    // size() - 2 below would wrap round with one stop, so the list must not be empty either.
    if (st.size() == 1) st.push_back(st[0]);
    for (S32 y = 0; y < h; y++)
        for (S32 x = 0; x < w; x++) {
            U8* p = &bytes[(size_t)(4 * (y * w + x))];
            p[3] = 255;
            // Frame pixels are opaque and keep the zero fill, which makes them black.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) continue;
            // Stretches the inner columns 1 to w - 2 over the stops, so both ends show their exact
            // colour. With w = 180 and five stops, x = 1 gives f = 0 and x = 178 gives f = 4.
            const double f = (double)(x - 1) / (w - 3) * (double)(st.size() - 1);
            // At the last column f equals the last stop; holding i one lower keeps st[i + 1]
            // inside the list, and k = 1 then picks that last colour.
            const size_t i = std::min(st.size() - 2, (size_t)f);
            const double k = f - (double)i;
            for (int ch = 0; ch < 3; ch++) {
                // Takes red, green and blue in turn, by shifts of 16, 8 and 0.
                const double c0 = (st[i] >> (16 - 8 * ch)) & 0xFF, c1 = (st[i + 1] >> (16 - 8 * ch)) & 0xFF;
                p[ch] = (U8)std::lround(c0 + (c1 - c0) * k);
            }
        }
    store().push_back(std::move(bytes));
    return ICON{store().back().data(), nullptr, w, h, ICON_PNG_IMAGE32};
}

// The bar of a live-map palette: the colours the map draws with that setting, first to last.
ICON paletteBar(U32 (*pfnColours)(int, U32*, U32), int s32Palette) {
    // The colour function is called while statics are being initialised, so it must not depend on
    // objects that another source file builds at start-up.
    U32 colours[32];
    // Limits the count to the size of the buffer, in case the function reports more colours than
    // it was given room for.
    const U32 n = std::min<U32>(pfnColours(s32Palette, colours, 32), 32);
    return colourBar(std::vector<U32>(colours, colours + (n ? n : 1)));
}

}  // namespace

// Defines eleven dots in one ink and a table of their addresses, nearest first. The table has no
// bounds check, so users must keep the index within 0 to 10.
#define NAV_DOTS(name, ink)                                                                                \
    const ICON name##1 = trackDot(0, ink), name##2 = trackDot(1, ink), name##3 = trackDot(2, ink),         \
               name##4 = trackDot(3, ink), name##5 = trackDot(4, ink), name##6 = trackDot(5, ink),         \
               name##7 = trackDot(6, ink), name##8 = trackDot(7, ink), name##9 = trackDot(8, ink),         \
               name##10 = trackDot(9, ink), name##11 = trackDot(10, ink);                                  \
    const ICON* const s_p##name##Icons[11] = {&name##1, &name##2, &name##3, &name##4,  &name##5, &name##6, \
                                              &name##7, &name##8, &name##9, &name##10, &name##11};
NAV_DOTS(Wpt_Temp, ORANGE)
NAV_DOTS(Wpt_Save, SKY)
#undef NAV_DOTS
const ICON* const* const s_pCurrentTrackpointIcons = s_pWpt_TempIcons;
const ICON* const* const s_pSavedTrackpointIcons = s_pWpt_SaveIcons;

// The black head needs the white edge: edge() passes over pixels of its own ink, so a black edge
// would leave that head without an outline.
const ICON Wpt_pin_icon = pin(WHITE, BLACK), Wpt_pin_blk_icon = pin(BLACK, WHITE);
const ICON Wpt_pin_start_icon = pin(GREEN, BLACK), Wpt_pin_end_icon = pin(RED, BLACK);
const ICON Wpt_pin_start_wht_icon = pin(GREEN, WHITE), Wpt_pin_end_wht_icon = pin(RED, WHITE);

// The drawing is the same as for the flat chart icons of each family, but every name gets its own
// copy of the bytes.
#define AIS_SKYVIEW(name, family, ink)                           \
    const ICON name##_boat_skyview = aisIcon(family, ink);       \
    const ICON name##_boat_skyview_grey = aisIcon(family, GREY); \
    const ICON name##_boat_skyview_red = aisIcon(family, RED);
AIS_SKYVIEW(cargo, CARGO, GREEN)
AIS_SKYVIEW(dredge, DREDGE, ORANGE)
AIS_SKYVIEW(law, LAW, SKY)
AIS_SKYVIEW(passenger, PASSENGER, WHITE)
AIS_SKYVIEW(sail, SAIL, YELLOW)
AIS_SKYVIEW(tow, TOW, PINK)
AIS_SKYVIEW(tug, TUG, BLUE)
AIS_SKYVIEW(unknown, UNKNOWN, DKGREEN)
#undef AIS_SKYVIEW

namespace {
ICON s_aSkyviewArrows[36];
// Entry i is turned by 10 * i degrees. Each picture takes 75 * 75 * 4 = 22500 bytes, so the full
// set holds 810000 bytes from start-up on.
const bool s_bSkyviewArrowsPainted = [] {
    for (S32 i = 0; i < 36; i++) s_aSkyviewArrows[i] = skyviewArrow(10 * i);
    return true;
}();
}  // namespace
const ICON* skyviewarrow(U32 u32Index) {
    // The index counts steps of ten degrees, so 9 is 90 degrees. It does not wrap: 37 gives entry
    // 0, not entry 1, and callers have to reduce the heading first.
    return &s_aSkyviewArrows[u32Index < 36 ? u32Index : 0];
}

const ICON PostSm_icon = post(false), PostLrg_icon = post(true);

// ---- Live-map colour bars: depth palettes shallow (left) to deep, bottom hardness and vegetation.

// Each bar shows the palette its setting draws the map with; Quarvis_Range_ColorBar stands for the
// numbers without a picture of their own, which draw palette 1's colours.
const ICON Quarvis_Generic_Palette_1 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 1);
const ICON Quarvis_Generic_Palette_2 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 2);
const ICON Quarvis_Generic_Palette_3 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 3);
// From here on the number in the name and the palette number part ways: picture 4 shows palette 6,
// picture 5 palette 8, and picture 12 palette 34.
const ICON Quarvis_Generic_Palette_4 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 6);
const ICON Quarvis_Generic_Palette_5 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 8);
const ICON Quarvis_Generic_Palette_6 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 9);
const ICON Quarvis_Generic_Palette_7 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 10);
const ICON Quarvis_Generic_Palette_8 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 11);
const ICON Quarvis_Generic_Palette_9 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 31);
const ICON Quarvis_Generic_Palette_10 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 32);
const ICON Quarvis_Generic_Palette_11 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 33);
const ICON Quarvis_Generic_Palette_12 = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 34);
const ICON Quarvis_Range_ColorBar = paletteBar(U_MAPGENERATOR_u32DepthPaletteColours, 0);
const ICON Quarvis_Hardness_Palette_1 = paletteBar(U_MAPGENERATOR_u32HardnessPaletteColours, 1);
const ICON Quarvis_Hardness_Palette_2 = paletteBar(U_MAPGENERATOR_u32HardnessPaletteColours, 2);
const ICON Quarvis_Hardness_Palette_3 = paletteBar(U_MAPGENERATOR_u32HardnessPaletteColours, 3);
const ICON Quarvis_Hardness_Palette_4 = paletteBar(U_MAPGENERATOR_u32HardnessPaletteColours, 4);
const ICON Quarvis_Hardness_Palette_5 = paletteBar(U_MAPGENERATOR_u32HardnessPaletteColours, 5);
const ICON Quarvis_Hardness_Palette_6 = paletteBar(U_MAPGENERATOR_u32HardnessPaletteColours, 6);
const ICON Quarvis_Vegetation_Palette_1 = paletteBar(U_MAPGENERATOR_u32VegetationPaletteColours, 1);
const ICON Quarvis_Vegetation_Palette_2 = paletteBar(U_MAPGENERATOR_u32VegetationPaletteColours, 2);
const ICON Quarvis_Vegetation_Palette_3 = paletteBar(U_MAPGENERATOR_u32VegetationPaletteColours, 3);
const ICON Quarvis_Vegetation_Palette_4 = paletteBar(U_MAPGENERATOR_u32VegetationPaletteColours, 4);
const ICON Quarvis_Vegetation_Palette_5 = paletteBar(U_MAPGENERATOR_u32VegetationPaletteColours, 5);
const ICON Quarvis_Vegetation_Palette_6 = paletteBar(U_MAPGENERATOR_u32VegetationPaletteColours, 6);
const ICON Quarvis_Vegetation_Palette_7 = paletteBar(U_MAPGENERATOR_u32VegetationPaletteColours, 7);
// Entry 0 is palette 1, so a palette number must be lowered by one before it is used as an index.
// The vegetation table below works the same way.
const ICON* const g_ZQL_Hardness_Palette[6] = {&Quarvis_Hardness_Palette_1, &Quarvis_Hardness_Palette_2,
                                               &Quarvis_Hardness_Palette_3, &Quarvis_Hardness_Palette_4,
                                               &Quarvis_Hardness_Palette_5, &Quarvis_Hardness_Palette_6};
const ICON* const g_ZQL_Vegetaion_Palette[7] = {&Quarvis_Vegetation_Palette_1, &Quarvis_Vegetation_Palette_2,
                                                &Quarvis_Vegetation_Palette_3, &Quarvis_Vegetation_Palette_4,
                                                &Quarvis_Vegetation_Palette_5, &Quarvis_Vegetation_Palette_6,
                                                &Quarvis_Vegetation_Palette_7};

// Chart menu choices: colour swatches and the chart engine's depth-shading palettes.
const ICON Chart_Depth_Highlight_1 = colourBar({0xEC0005}, 40),
           Chart_Depth_Highlight_2 = colourBar({0xF8B920}, 40),
           Chart_Depth_Highlight_3 = colourBar({0x08F300}, 40),
           Chart_Depth_Highlight_4 = colourBar({0x500097}, 40),
           Chart_Depth_Highlight_5 = colourBar({0xFF00FF}, 40),
           Chart_Depth_Highlight_6 = colourBar({0x0000FF}, 40),
           Chart_Depth_Highlight_7 = colourBar({0xFFFF00}, 40),
           Chart_Depth_Highlight_8 = colourBar({0x00FFFF}, 40);
const ICON* const g_NAV_DepthHighlightIcons[8] = {
    &Chart_Depth_Highlight_1, &Chart_Depth_Highlight_2, &Chart_Depth_Highlight_3, &Chart_Depth_Highlight_4,
    &Chart_Depth_Highlight_5, &Chart_Depth_Highlight_6, &Chart_Depth_Highlight_7, &Chart_Depth_Highlight_8};
// Five stops lie about 44 columns apart on the 180-pixel bar; the four-stop palettes below have 59
// columns between stops.
const ICON Chart_Depth_Shading_1 = colourBar({0xAF4B00, 0xFF9600, 0xFFFF00, 0x64FF96, 0x00BEFF});
const ICON Chart_Depth_Shading_2 = colourBar({0x00FFFF, 0x009E93, 0x00D432, 0xFBFF00, 0xFFE100});
const ICON Chart_Depth_Shading_3 = colourBar({0x7BC1F1, 0x98D3EF, 0xB9E1DE, 0xD8F4E1});
const ICON Chart_Depth_Shading_4 = colourBar({0xC8E6FF, 0x6EAAE6, 0x1E5AB4, 0x0A1E5A});
// The same four colours as the palette above, in reverse order.
const ICON Chart_Depth_Shading_5 = colourBar({0x0A1E5A, 0x1E5AB4, 0x6EAAE6, 0xC8E6FF});
const ICON* const g_NAV_DepthShadingIcons[5] = {&Chart_Depth_Shading_1, &Chart_Depth_Shading_2,
                                                &Chart_Depth_Shading_3, &Chart_Depth_Shading_4,
                                                &Chart_Depth_Shading_5};
// The first swatch has the same black as the frame, so it is one solid block.
const ICON Chart_Contour_Color_1 = colourBar({0x000000}, 40),
           Chart_Contour_Color_2 = colourBar({0x7F7F7F}, 40),
           Chart_Contour_Color_3 = colourBar({0x00007D}, 40);
const ICON* const g_NAV_ContourColorIcons[3] = {&Chart_Contour_Color_1, &Chart_Contour_Color_2,
                                                &Chart_Contour_Color_3};
// The live map's highlight (green, purple) and shallow-water (red, amber) colours.
const ICON Quarvis_Highlight_Color_1 = colourBar({0x08F300}, 40),
           Quarvis_Highlight_Color_2 = colourBar({0x960050}, 40);
// The red equals chart highlight 1, but the amber is one green step away from chart highlight 2
// (B8 against B9), so the two are not interchangeable.
const ICON Quarvis_Shallow_Color_1 = colourBar({0xEC0005}, 40),
           Quarvis_Shallow_Color_2 = colourBar({0xF8B820}, 40);
const ICON* const g_ZQL_Highlight_Colors[2] = {&Quarvis_Highlight_Color_1, &Quarvis_Highlight_Color_2};
const ICON* const g_ZQL_Shallow_Colors[2] = {&Quarvis_Shallow_Color_1, &Quarvis_Shallow_Color_2};
