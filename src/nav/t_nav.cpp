// The raster symbols the navigation overlays select by table number, and the removal of the
// snapshot preview (a stand-in: no task shows one yet). The symbols are simple shapes in the
// library's 4-bit format (rows of (width + 1) / 2 bytes, bottom row first, left pixel in the high
// nibble); value 15 is the background, which the overlays print as transparent.

#include "nav/t_nav.h"

#include <cstring>

#include "graphics/raster/gp_gl.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

constexpr UCHAR kBackground = 15;

// Vertical stripes two pixels wide, a diagonal cross hatch and a sparse dot grid.
const UCHAR s_aucNavPatterns[3 * 8] = {
    0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33,  //
    0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81,  //
    0x11, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,  //
};

enum Shape { kSquare, kRing, kDisc, kDot, kFrame, kDiamond };

void vPut(UCHAR* bmp, SINT rowbytes, SINT x, SINT y, UCHAR v) {
    UCHAR& b = bmp[y * rowbytes + x / 2];
    b = (x & 1) ? (UCHAR)((b & 0xF0) | v) : (UCHAR)((b & 0x0F) | (v << 4));
}

void vShape(UCHAR* bmp, SINT w, SINT h, Shape shape, UCHAR v) {
    const SINT rowbytes = (w + 1) / 2;
    std::memset(bmp, kBackground * 0x11, (size_t)rowbytes * h);
    const SINT cx2 = w - 1, cy2 = h - 1;  // twice the centre
    const SINT rr = (w < h ? w : h) - 1;  // twice the radius
    for (SINT y = 0; y < h; ++y) {
        for (SINT x = 0; x < w; ++x) {
            const SINT dx = 2 * x - cx2, dy = 2 * y - cy2, d2 = dx * dx + dy * dy;
            bool ink = false;
            switch (shape) {
                case kSquare:
                    ink = true;
                    break;
                case kRing:
                    ink = d2 <= rr * rr && d2 >= (rr - 4) * (rr - 4);
                    break;
                case kDisc:
                    ink = d2 <= rr * rr;
                    break;
                case kDot:
                    ink = d2 <= rr * rr && (d2 >= (rr - 4) * (rr - 4) || d2 <= 16);
                    break;
                case kFrame:
                    ink = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                    break;
                case kDiamond:
                    ink = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= rr;
                    break;
            }
            if (ink) vPut(bmp, rowbytes, x, y, v);
        }
    }
}

UCHAR s_aucTrackPoint[6], s_aucTrackPoint2[6], s_aucSavedTrackPoint[231], s_aucBoat[128], s_aucBoat2[325],
    s_aucPort[200], s_aucCurrent[200];

}  // namespace

void T_NAV_vRegisterNavBitmaps(void) {
    GR_CONTEXT gc{};
    gr_InitPattern(s_aucNavPatterns, 49, 8, 8, 8);
    struct {
        UCHAR* data;
        BMAPTYPE type;
        SINT size;
        Shape shape;
        UCHAR value;
    } const tables[] = {
        {s_aucTrackPoint, 4, 3, kSquare, 0},     {s_aucTrackPoint2, 5, 3, kSquare, 1},
        {s_aucSavedTrackPoint, 8, 21, kRing, 0}, {s_aucBoat, 9, 16, kDot, 0},
        {s_aucBoat2, 10, 25, kDot, 0},           {s_aucPort, 11, 20, kFrame, 0},
        {s_aucCurrent, 12, 20, kDiamond, 0},
    };
    for (const auto& t : tables) {
        vShape(t.data, t.size, t.size, t.shape, t.value);
        gr_InitBitmap(&gc, t.data, t.type, t.size, t.size, t.size * ((t.size + 1) / 2));
    }
}

// No snapshot preview is ever shown until the snapshot preview exists.
void T_NAV_vUnRegisterSnapshotPreviewLayer(void) {}
