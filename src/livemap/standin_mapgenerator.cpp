// Stand-in of the shared-data flag and tiles (see the header).
#include "livemap/standin_mapgenerator.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

// Set on its own: handing over an inventory does not change this flag.
std::atomic<BOOLEAN> s_bHasSocialData{FALSE};
}  // namespace

BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void) {
    return s_bHasSocialData.load();
}

void U_SOCIALDATAMNG_vSetHasSocialData(BOOLEAN bHas) {
    s_bHasSocialData.store(bHas);
}

// ---- Tile inventory and enumeration (one task drives it: the view task).

namespace {

std::set<std::string> s_Inventory;
// Chosen by U_SOCIALDATAMNG_bDisplayChartTiles and read by the enumeration and by present, so it
// must not change between preparing the tiles and fetching them.
S32 s_s32Zoom = 15;
// The enumeration: columns x0..x0+nx-1 (modulo 2^zoom), rows y0..y0+ny-1, row by row from the top.
S64 s_x0 = 0, s_y0 = 0, s_nx = 0, s_ny = 0, s_next = 0;

// One base-4 digit per level, highest bit first, with 1 for x and 2 for y: x 5 (101) and y 3 (011)
// at level 3 give "123".
std::string quadkey(S64 x, S64 y, S32 z) {
    std::string k;
    for (S32 i = z; i > 0; i--) {
        const S64 mask = (S64)1 << (i - 1);
        k += (char)('0' + ((x & mask) ? 1 : 0) + ((y & mask) ? 2 : 0));
    }
    return k;
}

S64 tileX(double lon, S32 z) {
    const S64 n = (S64)1 << z;
    S64 x = (S64)std::floor((lon + 180.0) / 360.0 * (double)n);
    return x < 0 ? 0 : x >= n ? n - 1 : x;
}

// The latitude limit keeps the projection finite near the poles; rows grow southward, with 0 at
// the north.
S64 tileY(double lat, S32 z) {
    const S64 n = (S64)1 << z;
    lat = lat > 85.0511 ? 85.0511 : lat < -85.0511 ? -85.0511 : lat;
    const double r = lat * M_PI / 180.0;
    S64 y = (S64)std::floor((1.0 - std::asinh(std::tan(r)) / M_PI) / 2.0 * (double)n);
    return y < 0 ? 0 : y >= n ? n - 1 : y;
}

double lonOf(S64 x, S32 z) {
    return (double)x / (double)((S64)1 << z) * 360.0 - 180.0;
}

double latOf(S64 y, S32 z) {
    const double n = M_PI - 2.0 * M_PI * (double)y / (double)((S64)1 << z);
    return std::atan(std::sinh(n)) * 180.0 / M_PI;
}

// x may be -1 or past the last column, so it wraps round the date line; y does not wrap. Keys of
// another zoom level differ in length and never match.
bool present(S64 x, S64 y) {
    const S64 n = (S64)1 << s_s32Zoom;
    if (y < 0 || y >= n) return false;
    return s_Inventory.count(quadkey(((x % n) + n) % n, y, s_s32Zoom)) != 0;
}

}  // namespace

void U_SOCIALDATAMNG_vSetInventory(const char* const* ppcQuadkeys, U32 u32Count) {
    s_Inventory.clear();
    for (U32 i = 0; ppcQuadkeys && i < u32Count; i++)
        if (ppcQuadkeys[i]) s_Inventory.insert(ppcQuadkeys[i]);
}

BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM) {
    if (s_Inventory.empty() || nPixelsPerMMM <= 0) return FALSE;
    const double mpp = 1048576.0 / nPixelsPerMMM;
    if (mpp < 3 || mpp > 800) return FALSE;
    // For example, 20000 pixels give 52.4 metres per pixel and so level 14.
    s_s32Zoom = mpp < 40 ? 15 : mpp < 80 ? 14 : mpp < 160 ? 13 : 12;
    return TRUE;
}

S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double dMinLat, double dMaxLat, double dMinLon, double dMaxLon) {
    // Emptied first, so a box that is not finite leaves nothing to fetch.
    s_nx = s_ny = s_next = 0;
    if (!std::isfinite(dMinLat) || !std::isfinite(dMaxLat) || !std::isfinite(dMinLon) ||
        !std::isfinite(dMaxLon))
        return 0;
    const S32 z = s_s32Zoom;
    const S64 n = (S64)1 << z;
    s_x0 = tileX(dMinLon, z);
    S64 x1 = tileX(dMaxLon, z);
    // At level 12, 170 to -170 degrees runs from column 3982 to 113 + 4096 = 4209, that is 228
    // columns.
    if (dMinLon > dMaxLon) x1 += n;
    s_y0 = tileY(dMaxLat, z);
    const S64 y1 = tileY(dMinLat, z);
    s_nx = std::min<S64>(x1 - s_x0 + 1, n);
    s_ny = y1 - s_y0 + 1;
    // A box of more than 100000 tiles yields none at all instead of a part.
    if (s_nx <= 0 || s_ny <= 0 || s_nx * s_ny > 100000) s_nx = s_ny = 0;
    return (S32)(s_nx * s_ny);
}

U32 U_SOCIALDATAMNG_u32GetNextChartTile(double* pdMinLat, double* pdMaxLat, double* pdMinLon,
                                        double* pdMaxLon) {
    // Leaves the outputs unwritten, and keeps a zero s_nx from reaching the division below.
    if (s_next >= s_nx * s_ny) return SOCIAL_TILE_LAST;
    const S64 n = (S64)1 << s_s32Zoom;
    const S64 x = s_x0 + s_next % s_nx, y = s_y0 + s_next / s_nx;
    s_next++;
    const S64 xw = x % n;
    *pdMinLon = lonOf(xw, s_s32Zoom);
    *pdMaxLon = lonOf(xw + 1, s_s32Zoom);
    *pdMaxLat = latOf(y, s_s32Zoom);
    *pdMinLat = latOf(y + 1, s_s32Zoom);
    U32 flags = s_next >= s_nx * s_ny ? SOCIAL_TILE_LAST : 0;
    if (present(x, y)) {
        flags |= SOCIAL_TILE_PRESENT;
        // An edge shared with an outlined neighbour is that neighbour's right or bottom edge.
        if (!present(x - 1, y)) flags |= SOCIAL_TILE_LEFT_EDGE;
        if (!present(x, y - 1)) flags |= SOCIAL_TILE_TOP_EDGE;
    }
    return flags;
}
