// Shoreline points from the grid tiles of a blank-chart lake card.
#include "livemap/u_qmkslwrapper.h"

#include <lzo/lzo1x.h>
#include <stdarg.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "lakechart/cl_utm.h"
#include "runtime/l_log.h"

QmkSLWrapper_Struct QmkSLWrapper;

namespace {

// The emitting pass reads eight class bytes as one word, the first pixel in its lowest byte.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "class words are read little-endian");

bool s_bQmkLzoReady = false;
// Index descents deeper than this are not a grid of cells.
constexpr S32 kQmkMaxIndexLevels = 32;

S32 s32QmkLe(const U8* p) {
    return (S32)((U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24);
}

bool bQmkExists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// The tile file left open by an extraction between its cells (-1: none) and its header, so that
// cells of one file cost neither an open nor a header read each.
S32 s_qmkOpenTileFile = -1;
GRIDFILEHEADER s_qmkOpenHeader;

void vQmkClose() {
    if (QmkSLWrapper.ReadFile) fclose(QmkSLWrapper.ReadFile);
    QmkSLWrapper.ReadFile = nullptr;
    s_qmkOpenTileFile = -1;
}

FILE* fpQmkOpen(const char* format, ...) __attribute__((format(printf, 1, 2)));
FILE* fpQmkOpen(const char* format, ...) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    vQmkClose();
    va_list ap;
    va_start(ap, format);
    const int n = vsnprintf(w.strTempPath, sizeof w.strTempPath, format, ap);
    va_end(ap);
    if (n <= 0 || (size_t)n >= sizeof w.strTempPath) return nullptr;
    w.ReadFile = fopen(w.strTempPath, "rb");
    return w.ReadFile;
}

char cQmkPrefix(int i) {
    return QmkSLWrapper.SetupData.cMapPrefix[i];
}

const GRIDDEF& qmkLevel() {
    return QmkSLWrapper.GridDefs[QmkSLWrapper.s32ZoomSLIndex];
}

bool U_QMKSLWRAPPER_bLoadSetupAndGrid() {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    FILE* f = fpQmkOpen("%s/setup.bin", w.strTkmarkPath);
    if (!f) return false;
    U8 b[29];
    const size_t n = fread(b, 1, 24, f);
    const size_t more = n == 24 ? fread(b + 24, 1, 5, f) : 0;
    vQmkClose();
    if (n < 24) return false;
    w.SetupData.iUTMZone = s32QmkLe(b);
    w.SetupData.iMaxDepthLayer = s32QmkLe(b + 4);
    memcpy(w.SetupData.cMapPrefix, b + 8, 4);
    memcpy(w.SetupData.cCardName, b + 12, 12);
    w.nUTMZoneHemisphere = more == 4 ? s32QmkLe(b + 24) : more == 5 ? s32QmkLe(b + 25) : 1;
    f = fpQmkOpen("%s/%c%cgrddef.bin", w.strTkmarkPath, cQmkPrefix(0), cQmkPrefix(1));
    if (!f) return false;
    U8 c[44];
    bool ok = fread(c, 1, 4, f) == 4;
    w.nNumGrids = ok ? s32QmkLe(c) : 0;
    // More levels than the record holds: not a card of this kind.
    if (w.nNumGrids > QMKSL_MAX_GRIDS) ok = false;
    for (S32 i = 0; ok && i < w.nNumGrids; i++) {
        ok = fread(c, 1, 44, f) == 44;
        if (!ok) break;
        GRIDDEF& g = w.GridDefs[i];
        S32* fields[9] = {&g.FileNumber, &g.GridMinX,   &g.GridMinY, &g.GridMaxX, &g.GridMaxY,
                          &g.GridWidth,  &g.GridHeight, &g.nGridCol, &g.nGridRow};
        for (int k = 0; k < 9; k++) *fields[k] = s32QmkLe(c + 4 * k);
        memcpy(&g.dScale, c + 36, 8);
    }
    vQmkClose();
    return ok;
}

bool U_QMKSLWRAPPER_bGetSLExtractionZoom() {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    static const struct {
        const char* marker;
        S32 zoom, index;
        double res;
    } kLevels[] = {
        {"qz20A.bin", 20, 12, 0.78125}, {"qz40A.bin", 40, 11, 1.5625}, {"qz80A.bin", 80, 10, 3.125}};
    for (const auto& l : kLevels) {
        const int n = snprintf(w.strTempPath, sizeof w.strTempPath, "%s/%s", w.strTkmarkPath, l.marker);
        if (n <= 0 || (size_t)n >= sizeof w.strTempPath || !bQmkExists(w.strTempPath)) continue;
        w.s32ZoomSL = l.zoom;
        w.s32ZoomSLIndex = l.index;
        w.dResPixSL = l.res;
        // The level must exist and have cells that can be divided into.
        if (l.index >= w.nNumGrids) return false;
        const GRIDDEF& g = qmkLevel();
        return g.GridWidth > 0 && g.GridHeight > 0 && g.nGridCol > 0 && g.nGridRow > 0 &&
               (S64)g.nGridCol * g.nGridRow <= 0x7FFFFFFF;
    }
    return false;
}

bool U_QMKSLWRAPPER_bLoadSymList() {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    FILE* f = fpQmkOpen("%s/%c%csymls2.bin", w.strTkmarkPath, cQmkPrefix(0), cQmkPrefix(1));
    if (!f) return false;
    U8 b[4];
    bool ok = fread(b, 1, 4, f) == 4;
    w.minsym = (S16)(U16)(b[0] | b[1] << 8);
    w.maxsym = (S16)(U16)(b[2] | b[3] << 8);
    const S32 n = (S32)w.maxsym - w.minsym + 1;
    if (ok && n >= 0 && n < QMKSL_MAX_SYMBOLS) {
        static U8 raw[4 * QMKSL_MAX_SYMBOLS];
        ok = fread(raw, 1, 4 * (size_t)n, f) == 4 * (size_t)n;
        for (S32 i = 0; ok && i < n; i++) {
            w.SymDep[i][0] = (S16)(U16)(raw[4 * i] | raw[4 * i + 1] << 8);
            w.SymDep[i][1] = (S16)(U16)(raw[4 * i + 2] | raw[4 * i + 3] << 8);
        }
    } else {
        ok = false;
    }
    vQmkClose();
    return ok;
}

bool U_QMKSLWRAPPER_bLoadIndex() {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    w.NumIndexBounds = 0;
    FILE* f = fpQmkOpen("%s/%c%c%dX.bin", w.strTkmarkPath, cQmkPrefix(0), cQmkPrefix(1), (int)w.s32ZoomSL);
    if (!f) return false;
    U8 b[16];
    // Tile files beyond the record's capacity are not read.
    while (w.NumIndexBounds < QMKSL_MAX_BOUNDS && fread(b, 1, 16, f) == 16) {
        MNMXCORL& r = w.IndexBounds[w.NumIndexBounds++];
        r = {s32QmkLe(b), s32QmkLe(b + 4), s32QmkLe(b + 8), s32QmkLe(b + 12)};
    }
    vQmkClose();
    return true;
}

// Cell rectangle in S64: the card's values may overflow S32 arithmetic.
struct QmkBox {
    S64 xmn, ymn, xmx, ymx;
};
QmkBox qmkCellBox(S32 nCellID) {
    const GRIDDEF& g = qmkLevel();
    const S64 row = nCellID / g.nGridCol, col = nCellID % g.nGridCol;
    return {g.GridMinX + col * g.GridWidth, g.GridMinY + row * g.GridHeight,
            g.GridMinX + (col + 1) * g.GridWidth, g.GridMinY + (row + 1) * g.GridHeight};
}

bool U_QMKSLWRAPPER_bInBounds(const MNMXCORL& b, const QmkBox& c) {
    return b.xmn <= c.xmx && c.xmn <= b.xmx && b.ymn <= c.ymx && c.ymn <= b.ymx;
}

// The header in the last 24 bytes of a tile file; false when it cannot be read or searched.
bool bQmkReadHeader(FILE* f, GRIDFILEHEADER* ph) {
    U8 b[24];
    if (fseek(f, -24, SEEK_END) != 0 || fread(b, 1, 24, f) != 24) return false;
    const GRIDFILEHEADER h = {s32QmkLe(b),      s32QmkLe(b + 4),  s32QmkLe(b + 8),
                              s32QmkLe(b + 12), s32QmkLe(b + 16), s32QmkLe(b + 20)};
    if (h.NumPerIndexRec < 1 || h.NumPerIndexRec > QMKSL_MAX_INDEX_ENTRIES || h.NumIndexLevs < 1 ||
        h.NumIndexLevs > kQmkMaxIndexLevels || h.FirstIndexLoc < 0)
        return false;
    *ph = h;
    return true;
}

// Searches one tile file with its header for the cell; the stored length, or 0.
S32 s32QmkSearchFile(FILE* f, const GRIDFILEHEADER& h, S32 nCellID) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    U8 b[8 * (QMKSL_MAX_INDEX_ENTRIES + 1)];
    S32 offset = h.FirstIndexLoc;
    const size_t block = 8 * ((size_t)h.NumPerIndexRec + 1);
    for (S32 lev = 0; lev < h.NumIndexLevs; lev++) {
        if (fseek(f, offset, SEEK_SET) != 0 || fread(b, 1, block, f) != block) return 0;
        if (s32QmkLe(b) > nCellID) return 0;
        // A block without an offset of its own leaves nothing to follow.
        if (s32QmkLe(b + 4) < 0) return 0;
        offset = s32QmkLe(b + 4);
        for (S32 j = 1; j < h.NumPerIndexRec; j++) {
            const S32 id = s32QmkLe(b + 8 * j), loc = s32QmkLe(b + 8 * j + 4);
            if (id > nCellID || loc < 0) break;
            offset = loc;
        }
    }
    S64 at = offset;
    for (;;) {
        if (at > 0x7FFFFFFF || fseek(f, (long)at, SEEK_SET) != 0 || fread(b, 1, 8, f) != 8) return 0;
        const S32 id = s32QmkLe(b), len = s32QmkLe(b + 4);
        if (len < 0) return 0;
        if (id == nCellID) {
            // A tile larger than the buffer is not one of these images.
            if (len > QMKSL_TILE_BYTES) return 0;
            if (fread(w.pTileCompressed, 1, (size_t)len, f) != (size_t)len) return 0;
            return len;
        }
        at += 8 + (S64)len;
    }
}

// Run-length decoding of pTileTemp (n bytes) into pTile; the decoded length, or 0 on overflow.
static_assert(QMKSL_TILE_BYTES >= QMKSL_BMP_BYTES + 16, "room for a 16-byte move past the image");
S32 U_QMKSLWRAPPER_s32DeCompressByteArray(S32 n) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    S32 in = 0, out = 0;
    while (in < n) {
        const S32 count = (S8)w.pTileTemp[in++];
        if (count > 0) {
            if (out + count > QMKSL_BMP_BYTES) return 0;
            const S32 take = count < n - in ? count : n - in;
            // Short runs as one 16-byte move: both buffers have room past the image for the
            // bytes beyond the run, which the next runs overwrite.
            if (take <= 16)
                memcpy(w.pTile + out, w.pTileTemp + in, 16);
            else
                memcpy(w.pTile + out, w.pTileTemp + in, (size_t)take);
            in += take;
            out += take;
        } else {
            if (in >= n) break;
            const U8 v = w.pTileTemp[in++];
            if (out - count > QMKSL_BMP_BYTES) return 0;
            if (count >= -16)
                memset(w.pTile + out, v, 16);
            else
                memset(w.pTile + out, v, (size_t)-count);
            out -= count;
        }
    }
    return out;
}

}  // namespace

void U_QMKSLWRAPPER_ConvertLL2UTM(double dLat, double dLong, double* pdEasting, double* pdNorthing) {
    char zone[8];
    LLtoUTM(UTM_WGS84, dLat, dLong, pdNorthing, pdEasting, QmkSLWrapper.SetupData.iUTMZone, zone,
            QmkSLWrapper.nUTMZoneHemisphere);
}

void U_QMKSLWRAPPER_ConvertUTM2LL(double dEasting, double dNorthing, double* pdLat, double* pdLong) {
    UTMtoLL(UTM_WGS84, dNorthing, dEasting, QmkSLWrapper.SetupData.iUTMZone, QmkSLWrapper.nUTMZoneHemisphere,
            pdLat, pdLong);
}

BOOLEAN U_QMKSLWRAPPER_bInvalidateQZFlatruleCard(void) {
    QmkSLWrapper.bHasQmkQZ = FALSE;
    return TRUE;
}

BOOLEAN U_QMKSLWRAPPER_bFlatruleSLAviable(void) {
    return QmkSLWrapper.bHasQmkQZ;
}

BOOLEAN U_QMKSLWRAPPER_bLoadQZFlatruleCardQmk(const char* strPath) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    w.bHasQmkQZ = FALSE;
    const int n = snprintf(w.strTkmarkPath, sizeof w.strTkmarkPath, "%sTkmark", strPath);
    if (n <= 0 || (size_t)n >= sizeof w.strTkmarkPath) return FALSE;
    if (!U_QMKSLWRAPPER_bLoadSetupAndGrid() || !U_QMKSLWRAPPER_bGetSLExtractionZoom() ||
        !U_QMKSLWRAPPER_bLoadSymList())
        return FALSE;
    char name[13];
    memcpy(name, w.SetupData.cCardName, 12);
    name[12] = 0;
    log_me("[%d]%s: card %s, %d grids, qmkLevel %d (%f m), symbols %d to %d (%d)\n", __LINE__, __func__, name,
           (int)w.nNumGrids, (int)w.s32ZoomSL, w.dResPixSL, w.minsym, w.maxsym, w.maxsym - w.minsym);
    w.bHasQmkQZ = TRUE;
    return TRUE;
}

BOOLEAN U_QMKSLWRAPPER_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin, double dLongMax) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    w.dLoadLatMin = dLatMin;
    w.dLoadLatMax = dLatMax;
    w.dLoadLongMin = dLongMin;
    w.dLoadLongMax = dLongMax;
    w.s32NumSLTiles = 0;
    w.NumIndexBounds = 0;
    if (!w.bHasQmkQZ) return FALSE;
    MNMXCORL& b = w.shoreExtractGridBounds;
    b = {2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1};
    const double corners[4][2] = {
        {dLatMin, dLongMin}, {dLatMax, dLongMin}, {dLatMin, dLongMax}, {dLatMax, dLongMax}};
    for (const auto& c : corners) {
        double e = NAN, nn = NAN;
        U_QMKSLWRAPPER_ConvertLL2UTM(c[0], c[1], &e, &nn);
        if (!(std::fabs(e) < 2e9 && std::fabs(nn) < 2e9)) return FALSE;
        const S32 x = (S32)e, y = (S32)nn;
        b.xmn = x < b.xmn ? x : b.xmn;
        b.xmx = x > b.xmx ? x : b.xmx;
        b.ymn = y < b.ymn ? y : b.ymn;
        b.ymx = y > b.ymx ? y : b.ymx;
    }
    const GRIDDEF& g = qmkLevel();
    const S64 c0 = std::max<S64>(0, ((S64)b.xmn - g.GridMinX) / g.GridWidth);
    const S64 c1 = std::min<S64>(g.nGridCol, ((S64)b.xmx - g.GridMinX) / g.GridWidth + 1);
    const S64 r0 = std::max<S64>(0, ((S64)b.ymn - g.GridMinY) / g.GridHeight);
    const S64 r1 = std::min<S64>(g.nGridRow, ((S64)b.ymx - g.GridMinY) / g.GridHeight + 1);
    for (S64 r = r0; r < r1; r++)
        for (S64 c = c0; c < c1; c++) {
            if (w.s32NumSLTiles >= QMKSL_MAX_CELLS) {
                log_me("[%d]%s: more than %d cells, the rest left out\n", __LINE__, __func__,
                       QMKSL_MAX_CELLS);
                r = r1;
                break;
            }
            w.s32CellIDArraySL[w.s32NumSLTiles++] = (S32)(r * g.nGridCol + c);
        }
    U_QMKSLWRAPPER_bLoadIndex();
    return w.NumIndexBounds >= 1 && w.s32NumSLTiles > 0 ? TRUE : FALSE;
}

namespace {

// The cell's tile as U_QMKSLWRAPPER_s32GetQmkTile finds it; with keepOpen the file that held it
// stays open for the next cell (the caller closes it), any other one is closed as usual.
S32 s32QmkGetTile(S32 nCellID, bool keepOpen) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    const GRIDDEF& g = qmkLevel();
    if (nCellID < 0 || (S64)nCellID >= (S64)g.nGridCol * g.nGridRow) return 0;
    const QmkBox cell = qmkCellBox(nCellID);
    for (S32 i = 0; i < w.NumIndexBounds; i++) {
        if (!U_QMKSLWRAPPER_bInBounds(w.IndexBounds[i], cell)) continue;
        if (s_qmkOpenTileFile != i) {
            FILE* f = fpQmkOpen("%s/%c%c%d%c.bin", w.strTkmarkPath, cQmkPrefix(0), cQmkPrefix(1),
                                (int)w.s32ZoomSL, 'A' + (int)i);
            if (!f) continue;
            // Index blocks and neighbouring tiles are read from one buffer instead of a page at a time.
            static char s_acTileFileBuffer[64 * 1024];
            setvbuf(f, s_acTileFileBuffer, _IOFBF, sizeof s_acTileFileBuffer);
            if (!bQmkReadHeader(f, &s_qmkOpenHeader)) {
                vQmkClose();
                continue;
            }
            s_qmkOpenTileFile = i;
        }
        const S32 len = s32QmkSearchFile(w.ReadFile, s_qmkOpenHeader, nCellID);
        if (!keepOpen || len <= 0) vQmkClose();
        if (len > 0) {
            w.nLengthTileC = len;
            return len;
        }
    }
    return 0;
}

}  // namespace

S32 U_QMKSLWRAPPER_s32GetQmkTile(S32 nCellID) {
    return s32QmkGetTile(nCellID, false);
}

S32 U_QMKSLWRAPPER_s32DeCompressTile(void) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    w.nLengthTileDC = QMKSL_BMP_BYTES;
    if (!s_bQmkLzoReady) {
        if (lzo_init() != LZO_E_OK) return 0;
        s_bQmkLzoReady = true;
    }
    lzo_uint out = QMKSL_BMP_BYTES;
    if (lzo1x_decompress_safe(w.pTileCompressed, (lzo_uint)w.nLengthTileC, w.pTileTemp, &out, nullptr) !=
            LZO_E_OK ||
        out == 0)
        return 0;
    const S32 n = U_QMKSLWRAPPER_s32DeCompressByteArray((S32)out);
    // A short image would keep the previous cell's pixels.
    return n == QMKSL_BMP_BYTES ? n : 0;
}

S32 U_QMKSLWRAPPER_s32GetZeroDepthValue(void) {
    const QmkSLWrapper_Struct& w = QmkSLWrapper;
    for (S32 i = 0; i < 256; i++) {
        const U8* e = w.pTile + QMKSL_BMP_PALETTE + 4 * i;
        if (e[0] < 254 || (e[1] == 255 && e[2] == 255)) continue;
        const S32 s = e[1] * 256 + e[2] - 32768;
        if (s < w.minsym || s > w.maxsym) continue;
        if (w.SymDep[s - w.minsym][0] == 0 && w.SymDep[s - w.minsym][1] == 0) return i;
    }
    return -1;
}

S32 U_QMKSLWRAPPER_s32FlatruleWaterValue(void) {
    const QmkSLWrapper_Struct& w = QmkSLWrapper;
    for (S32 i = 0; i < 256; i++) {
        const U8* e = w.pTile + QMKSL_BMP_PALETTE + 4 * i;
        if (e[0] == 251 && e[1] == 128 && e[2] == 0) return i;
    }
    return -1;
}

S32 U_QMKSLWRAPPER_s32GetSL(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT,
                            S32 s32AddIndex, S32 s32AddBufferSize) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    if (s32AddIndex < 0 || s32AddIndex >= s32AddBufferSize) return 0;
    const S32 limit = s32AddBufferSize - s32AddIndex - 1;
    S32 n = 0;
    const S32 band = w.s32ZoomSL == 20 ? 1 : w.s32ZoomSL == 40 ? 2 : 3;
    // The box in locals: the writes to the arrays could otherwise be the record's fields.
    const double latMin = w.dLoadLatMin, latMax = w.dLoadLatMax, longMin = w.dLoadLongMin,
                 longMax = w.dLoadLongMax;
    for (S32 cell = 0; cell < w.s32NumSLTiles; cell++) {
        const S32 id = w.s32CellIDArraySL[cell];
        if (s32QmkGetTile(id, true) > 0 && U_QMKSLWRAPPER_s32DeCompressTile() > 0) {
            const QmkBox b = qmkCellBox(id);
            double lat[4], lon[4];  // upper-left, upper-right, lower-right, lower-left
            U_QMKSLWRAPPER_ConvertUTM2LL((double)b.xmn, (double)b.ymx, &lat[0], &lon[0]);
            U_QMKSLWRAPPER_ConvertUTM2LL((double)b.xmx, (double)b.ymx, &lat[1], &lon[1]);
            U_QMKSLWRAPPER_ConvertUTM2LL((double)b.xmx, (double)b.ymn, &lat[2], &lon[2]);
            U_QMKSLWRAPPER_ConvertUTM2LL((double)b.xmn, (double)b.ymn, &lat[3], &lon[3]);
            const double kLatx = (lat[2] + lat[1] - lat[0] - lat[3]) / 512,
                         kLaty = (lat[3] + lat[2] - lat[0] - lat[1]) / 512;
            const double kLongx = (lon[2] + lon[1] - lon[0] - lon[3]) / 512,
                         kLongy = (lon[3] + lon[2] - lon[0] - lon[1]) / 512;
            const double lat0 = (lat[0] + lat[1] + lat[2] + lat[3]) / 4 - 127.5 * kLatx - 127.5 * kLaty;
            const double long0 = (lon[0] + lon[1] + lon[2] + lon[3]) / 4 - 127.5 * kLongx - 127.5 * kLongy;
            const S32 zero = U_QMKSLWRAPPER_s32GetZeroDepthValue(),
                      water = U_QMKSLWRAPPER_s32FlatruleWaterValue();
            const U8* px = w.pTile + QMKSL_BMP_PIXELS;
            U8* cls = w.pTileTemp;
            // Compared as bytes, with a colour that is not there (-1) matching nothing.
            const U8 zeroByte = (U8)zero, waterByte = (U8)water;
            const U8 hasZero = zero >= 0, hasWater = water >= 0;
            for (S32 i = 0; i < 65536; i++) {
                const U8 isZero = (U8)((px[i] == zeroByte) & hasZero);
                const U8 isWater = (U8)((px[i] == waterByte) & hasWater);
                cls[i] = isZero ? 1 : (U8)(isWater << 1);
            }
            // The band only turns class 0 into 3, so the shore pixels, found by memchr, stay the
            // same whichever order they are visited in.
            for (const U8* at = (const U8*)memchr(cls, 1, 65536); at;
                 at = (const U8*)memchr(at + 1, 1, (size_t)(cls + 65536 - (at + 1)))) {
                const S32 r = (S32)(at - cls) >> 8, c = (S32)(at - cls) & 255;
                for (S32 rr = std::max(0, r - band); rr <= std::min(255, r + band); rr++)
                    for (S32 cc = std::max(0, c - band); cc <= std::min(255, c + band); cc++)
                        if (cls[rr * 256 + cc] == 0) cls[rr * 256 + cc] = 3;
            }
            const auto run = [&](S32 start, S32 step) {
                for (S32 k = 0, p = start; k <= band; k++, p += step) {
                    if (cls[p] != 0) return;
                    cls[p] = 3;
                }
            };
            for (S32 k = 0; k < 256; k++) {
                run(k, 256);
                run(k * 256, 1);
                run(255 * 256 + k, -256);
                run(k * 256 + 255, -1);
            }
            // Classes are 0 to 3: clearing bit 1 leaves 1 exactly in the bytes of class 1 or 3, so
            // eight pixels without one are passed over at once.
            for (S32 i = 0; i < 65536; i += 8) {
                U64 word;
                memcpy(&word, cls + i, 8);
                word &= ~0x0202020202020202ull;
                for (; word; word &= word - 1) {
                    const S32 at = i + (__builtin_ctzll(word) >> 3);
                    const S32 c = at & 255, y = 255 - (at >> 8);
                    const double la = lat0 + c * kLatx + y * kLaty, lo = long0 + c * kLongx + y * kLongy;
                    if (!(latMin <= la && la <= latMax && longMin <= lo && lo <= longMax)) continue;
                    pdAddLat[s32AddIndex + n] = la;
                    pdAddLong[s32AddIndex + n] = lo;
                    pfAddDpt[s32AddIndex + n] = 0.0f;
                    pfAddBT[s32AddIndex + n] = -1.0f;
                    n++;
                    if (n > limit) {
                        log_me("[%d]%s:max no points reached! exiting! \n", __LINE__, __func__);
                        vQmkClose();
                        return n;
                    }
                }
            }
        }
        if (n > limit) {
            log_me("[%d]%s:max no points reached! exiting! \n", __LINE__, __func__);
            vQmkClose();
            return n;
        }
    }
    vQmkClose();
    return n;
}
