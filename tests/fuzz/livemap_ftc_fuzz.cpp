// Follow-the-contour on depth and hardness grids made from the input, through the query, both route
// builders, the offset change, the minimum depth, extension, the source-cell search and re-entry, and
// the geometry operations on point lists of the input. The input:
//   byte 0: bit 0 a depth surface, bit 1 a hardness surface, bit 2 the lake-level offset in use;
//   bytes 1, 2: the patch's width and height in blocks (1 + byte % 48), byte 3 the block size
//           (1 + byte % 24 cells), bytes 4, 5 the patch's west and north cell (byte * 4);
//   then width x height depth blocks (a byte: 255 no data, else byte / 8 metres) and as many
//   hardness blocks (a byte: 255 no data, else the value);
//   then the requests, until the input ends: an operation byte and its arguments (floats of any
//   bits, cells as signed 16-bit offsets from the map centre).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fuzz_input.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_livemapper_ftc.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_ftc.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

constexpr double kLat = 57.8, kLon = 11.6;

void check(bool ok) {
    if (!ok) abort();
}

struct Unit {
    Unit() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_MAPGENERATOR_vInit();
    }
};

// The published record stays within its arrays and the working state within its own.
void checkState() {
    const QZShmFTCResult_Struct& q = QZShmFTCResult;
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    check(q.s32FTCPointsA >= 0 && q.s32FTCPointsA <= 60);
    check(q.s32FTCPointsB >= 0 && q.s32FTCPointsB <= 60);
    check(q.s32FTCPointsHL >= 0 && q.s32FTCPointsHL <= FTC_RESULT_POSITIONS);
    check(q.s32FTCStatus == 0 || q.s32FTCStatus == 2 || q.s32FTCStatus == 4 || q.s32FTCStatus == 8);
    check(f.s32Ind_A_Index >= 0 && f.s32Ind_A_Index <= FTC_MAX_CELLS);
    check(f.s32Ind_B_Index >= 0 && f.s32Ind_B_Index <= FTC_MAX_CELLS);
    check(f.s32Ind_D_Index >= 0 && f.s32Ind_D_Index <= FTC_MAX_CELLS);
    check(f.s32Ind_T_Index >= 0 && f.s32Ind_T_Index <= FTC_MAX_CELLS);
}

void position(const uint8_t*& data, size_t& size, double* lat, double* lon) {
    const S16 x = take<S16>(data, size), y = take<S16>(data, size);
    const double c = std::cos(kLat * M_PI / 180.0);
    *lat = kLat + (507 - (507 + y)) * MAPGENERATOR_DEGREES_PER_METRE;
    *lon = kLon + x / (MAPGENERATOR_METRES_PER_DEGREE * c);
    // Now and then a position of no number or far away.
    if ((uint16_t)x == 0x7FFF) *lat = NAN;
    if ((uint16_t)y == 0x7FFF) *lon = 1e300;
}

void grid(const uint8_t*& data, size_t& size) {
    const U8 flags = take<U8>(data, size);
    const S32 w = 1 + take<U8>(data, size) % 48, h = 1 + take<U8>(data, size) % 48;
    const S32 block = 1 + take<U8>(data, size) % 24;
    const S32 x0 = take<U8>(data, size) * 4, y0 = take<U8>(data, size) * 4;
    std::vector<U8> depth(w * h), hard(w * h);
    for (U8& v : depth) v = take<U8>(data, size);
    for (U8& v : hard) v = take<U8>(data, size);
    U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
    QZShmGrid.s32CurrentArray = flags & 8 ? 1 : 0;
    S16(*d)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentDepth();
    S16(*b)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentBT();
    for (S32 x = 0; x < QZSHMGRID_SIZE; x++)
        for (S32 y = 0; y < QZSHMGRID_SIZE; y++) {
            const S32 i = (x - x0) / block, j = (y - y0) / block;
            const bool in = x >= x0 && y >= y0 && i < w && j < h;
            const U8 dv = in ? depth[i * h + j] : 255, hv = in ? hard[i * h + j] : 255;
            d[x][y] = dv == 255 ? (S16)-1 : (S16)(dv * 10);
            b[x][y] = hv == 255 ? (S16)-1 : (S16)hv;
        }
    QZShmGrid.bValid = flags & 1;
    QZShmGrid.bValidBT = (flags >> 1) & 1;
    S16* r = MapGenerator.s16M2MRange;
    r[0] = (S16)x0, r[1] = (S16)std::min(x0 + w * block, 1015), r[2] = (S16)y0,
    r[3] = (S16)std::min(y0 + h * block, 1015);
    LiveMapper.bUseDptOffset = (flags >> 2) & 1;
    LiveMapper.fDptOffset = (S8)(flags & 0xF0) / 16.0f;
}

// Loop removal as plainly as it can be written: every later segment in the window, the farthest
// first. The library skips segments that cannot meet; the result must be the same.
S32 plainLoops(double* X, double* Y, S32 n, S32 w0) {
    if (n <= 4) return n;
    auto between = [](double v, double a, double b) {
        return v > std::min(a, b) - 0.01 && v < std::max(a, b) + 0.01;
    };
    S64 w = w0;
    for (S32 i = 0; i == 0 || i <= n - 4; i++, w++) {
        const S32 jmax = n > w ? (S32)w : n - 1;
        for (S32 j = jmax; j >= i + 3; j--) {
            const double den = (Y[j - 1] - Y[j]) * (X[i] - X[i + 1]) + (X[j] - X[j - 1]) * (Y[i] - Y[i + 1]);
            if (std::trunc(den) == 0) continue;
            const double a = X[i] * Y[i + 1] - X[i + 1] * Y[i], b = Y[j - 1] * X[j] - X[j - 1] * Y[j];
            const double xs = ((X[j - 1] - X[j]) * a + b * (X[i] - X[i + 1])) / den;
            const double ys = ((Y[j - 1] - Y[j]) * a + b * (Y[i] - Y[i + 1])) / den;
            if (!between(xs, X[i], X[i + 1]) || !between(xs, X[j - 1], X[j]) ||
                !between(ys, Y[i], Y[i + 1]) || !between(ys, Y[j - 1], Y[j]))
                continue;
            X[i + 1] = xs, Y[i + 1] = ys;
            for (S32 k = j; k < n; k++) X[k - j + i + 2] = X[k], Y[k - j + i + 2] = Y[k];
            n -= j - i - 2;
            break;
        }
    }
    return n;
}

// Thinning as plainly as it can be written: every point of every candidate measured as written,
// deleted by moving the tail. The library decides without dividing where it can; the result must be
// the same, index entries included.
S32 plainThin(double* X, double* Y, S32* idx, S32 n, double L, double E) {
    if (n <= 4) return n;
    auto erase = [&](S32 from, S32 to) {
        for (S32 k = to; k < n; k++)
            X[k - to + from] = X[k], Y[k - to + from] = Y[k], idx[k - to + from] = idx[k];
        n -= to - from;
    };
    S32 last = 0, k = 2;
    while (k < n) {
        const double dx = X[k] - X[last], dy = Y[k] - Y[last];
        const double ds = std::sqrt(dx * dx + dy * dy);
        bool fail = ds > L;
        for (S32 j = last + 1; j < k && !fail; j++) {
            const double ex = X[j] - X[last], ey = Y[j] - Y[last];
            const double e = ds > 0 ? (dx * ey - dy * ex) / ds : std::sqrt(ex * ex + ey * ey);
            fail = std::fabs(std::trunc(e)) > E;
        }
        if (fail) {
            erase(last + 1, k - 1);
            last++;
            k = last + 2;
        } else if (k == n - 1) {
            erase(last + 1, k);
            break;
        } else {
            k++;
        }
    }
    return n;
}

bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Point lists of the input through the geometry operations.
void geometry(const uint8_t*& data, size_t& size) {
    static double x[FTC_MAX_CELLS], y[FTC_MAX_CELLS], h[FTC_MAX_CELLS], px[FTC_MAX_CELLS], py[FTC_MAX_CELLS];
    static S32 idx[FTC_MAX_CELLS], pidx[FTC_MAX_CELLS];
    S32 n = take<U16>(data, size) % (FTC_MAX_CELLS + 1);
    const U8 op = take<U8>(data, size);
    const float a = take<float>(data, size), b = take<float>(data, size);
    for (S32 i = 0; i < n; i++) {
        x[i] = take<S8>(data, size) + i * 0.5;
        y[i] = take<S8>(data, size);
        idx[i] = i;
    }
    MapGenerator_FTCData.bFTCIsLoop = op & 1;
    if (n >= 3) U_MAPGENERATOR_vSmoothAndGetHeading(x, y, h, n);
    if (n >= 3) U_MAPGENERATOR_vOffsetRoute(x, y, h, n, a);
    const S32 before = n;
    std::copy(x, x + n, px);
    std::copy(y, y + n, py);
    const S32 plain = plainLoops(px, py, n, (S32)(op >> 2));
    if (op & 2)
        U_MAPGENERATOR_vRemoveLoopsExt(x, y, idx, &n, (S32)(op >> 2));
    else
        U_MAPGENERATOR_vRemoveLoops(x, y, &n, (S32)(op >> 2));
    check(n >= 0 && n <= before);
    check(n == plain);
    for (S32 i = 0; i < n; i++) check(same(x[i], px[i]) && same(y[i], py[i]));
    const S32 loopless = n;
    std::copy(x, x + n, px);
    std::copy(y, y + n, py);
    std::copy(idx, idx + n, pidx);
    const S32 thin = plainThin(px, py, pidx, n, a, b);
    if (op & 2)
        U_MAPGENERATOR_vDecimateRouteExt(x, y, idx, &n, a, b);
    else
        U_MAPGENERATOR_vDecimateRoute(x, y, &n, a, b);
    check(n >= 0 && n <= loopless);
    check(n == thin);
    for (S32 i = 0; i < n; i++) check(same(x[i], px[i]) && same(y[i], py[i]));
    if (op & 2)
        for (S32 i = 0; i < n; i++) check(idx[i] >= 0 && idx[i] < before && idx[i] == pidx[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    if (size && data[0] == 0xFF) {
        data++, size--;
        while (size) geometry(data, size);
        return 0;
    }
    grid(data, size);
    MapGenerator_FTCData.s32FTCSideSelected = -1;
    MapGenerator_FTCData.s32Ind_D_Index = 0;
    bool traced = false;
    while (size) {
        const U8 op = take<U8>(data, size);
        double lat, lon;
        position(data, size, &lat, &lon);
        const float interval = take<float>(data, size), offset = take<float>(data, size);
        const S32 side = (S8)take<U8>(data, size) % 3, dir = (S8)take<U8>(data, size) % 2;
        switch (op % 8) {
            case 0:
            case 1: {
                const S32 mode = take<U8>(data, size) % 6, btMin = (S8)take<U8>(data, size);
                const S32 found = U_LIVEMAPPER_s32GetFTCContour(lat, lon, interval, mode, btMin);
                check(found >= 0 && found <= 2);
                traced = found != 0;
                break;
            }
            case 2:
                if (traced) U_LIVEMAPPER_bUpdateFTCContour(side, offset, FALSE);
                break;
            case 3:
                if (traced && MapGenerator_FTCData.s32FTCSideSelected != -1)
                    U_LIVEMAPPER_bUpdateFTCContour(side, offset, TRUE);
                break;
            case 4:
                if (traced) U_LIVEMAPPER_bUpdateFTCContourSeg(side, dir, offset);
                break;
            case 5: {
                double m;
                if (traced) U_MAPGENERATOR_bGetFtcMinimumDepth(&m);
                if (traced) U_LIVEMAPPER_bExtendFTCContour(lat, lon, dir);
                break;
            }
            case 6: {
                double la, lo;
                if (traced && U_MAPGENERATOR_bGetOriginalPoint(lat, lon, &la, &lo))
                    check(std::isfinite(la) && std::isfinite(lo));
                break;
            }
            case 7:
                if (traced) traced = U_LIVEMAPPER_bExtendFTCContourSeg(lat, lon, side, offset, interval);
                break;
        }
        checkState();
    }
    return 0;
}
