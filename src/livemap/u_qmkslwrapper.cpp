// Shoreline points from the grid tiles of a blank-chart lake card.
#include "livemap/u_qmkslwrapper.h"

#include <lzo/lzo1x.h>
#include <stdarg.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lakechart/cl_utm.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"

QmkSLWrapper_Struct QmkSLWrapper;

namespace {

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

// Tile files are read by position through one window of the open file: index blocks, heads and
// neighbouring tiles come from memory, without a seek (a system call each) per read.
U8 s_au8QmkWindow[64 * 1024];
S64 s_qmkWindowAt = 0, s_qmkWindowLen = 0;

void vQmkClose() {
    if (QmkSLWrapper.ReadFile) fclose(QmkSLWrapper.ReadFile);
    QmkSLWrapper.ReadFile = nullptr;
    s_qmkOpenTileFile = -1;
    s_qmkWindowLen = 0;
}

bool bQmkPread(int fd, void* out, size_t n, S64 at) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = pread(fd, (U8*)out + done, n - done, (off_t)(at + (S64)done));
        if (got <= 0) return false;
        done += (size_t)got;
    }
    return true;
}

// n bytes of the open file from offset at; false when the file ends first.
bool bQmkReadAt(FILE* f, S64 at, void* out, size_t n) {
    if (at < 0 || at > 0x7FFFFFFF) return false;
    if (n > sizeof s_au8QmkWindow) return bQmkPread(fileno(f), out, n, at);
    if (at < s_qmkWindowAt || at + (S64)n > s_qmkWindowAt + s_qmkWindowLen) {
        s_qmkWindowLen = 0;
        size_t len = 0;
        while (len < sizeof s_au8QmkWindow) {
            const ssize_t got =
                pread(fileno(f), s_au8QmkWindow + len, sizeof s_au8QmkWindow - len, (off_t)(at + (S64)len));
            if (got <= 0) break;
            len += (size_t)got;
        }
        s_qmkWindowAt = at;
        s_qmkWindowLen = (S64)len;
        if (len < n) return false;
    }
    memcpy(out, s_au8QmkWindow + (at - s_qmkWindowAt), n);
    return true;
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
    w.ReadFile = FS_pOpenCardFile(w.strTempPath, FS_CARD_FILE_BYTES);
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
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || st.st_size < 24 || !bQmkReadAt(f, (S64)st.st_size - 24, b, 24))
        return false;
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
        if (!bQmkReadAt(f, offset, b, block)) return 0;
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
        if (!bQmkReadAt(f, at, b, 8)) return 0;
        const S32 id = s32QmkLe(b), len = s32QmkLe(b + 4);
        if (len < 0) return 0;
        if (id == nCellID) {
            // A tile larger than the buffer is not one of these images.
            if (len > QMKSL_TILE_BYTES) return 0;
            if (!bQmkReadAt(f, at + 8, w.pTileCompressed, (size_t)len)) return 0;
            return len;
        }
        at += 8 + (S64)len;
    }
}

// Run-length decoding of pTileTemp (n bytes) from *pIn into pTile from out on, until the input ends
// or out reaches stop; the decoded length, or -1 on overflow.
static_assert(QMKSL_TILE_BYTES >= QMKSL_BMP_BYTES + 17, "room for a 16-byte move past the image");
S32 s32QmkRuns(S32 n, S32* pIn, S32 out, S32 stop) {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    S32 in = *pIn;
    while (in < n && out < stop) {
#if defined(__SSE2__)
        // Runs of at most 16 bytes, literal or repeated, as one 16-byte store chosen by mask:
        // the two kinds alternate too irregularly for a branch between them.
        const S32 c = (S8)w.pTileTemp[in];
        if (c >= -16 && c <= 16 && in + 1 < n) {
            const S32 lit = c > 0;
            const S32 take = lit ? std::min(c, n - in - 1) : -c;
            if (out + (lit ? c : -c) > QMKSL_BMP_BYTES) return -1;
            const __m128i mask = _mm_set1_epi8((char)-lit);
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.pTileTemp + in + 1));
            const __m128i rep = _mm_set1_epi8((char)w.pTileTemp[in + 1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w.pTile + out),
                             _mm_or_si128(_mm_and_si128(mask, bytes), _mm_andnot_si128(mask, rep)));
            in += lit ? 1 + take : 2;
            out += take;
            continue;
        }
#endif
        const S32 count = (S8)w.pTileTemp[in++];
        if (count > 0) {
            if (out + count > QMKSL_BMP_BYTES) return -1;
            const S32 take = count < n - in ? count : n - in;
            // Both buffers have room past the image for the bytes moved beyond the run, which the
            // next runs overwrite.
            // Moves of 16 bytes, however long the run: a library call (or string instruction)
            // costs more than these runs of at most 127 bytes.
            for (S32 k = 0; k < take; k += 16) memcpy(w.pTile + out + k, w.pTileTemp + in + k, 16);
            in += take;
            out += take;
        } else {
            if (in >= n) break;
            const U8 v = w.pTileTemp[in++];
            if (out - count > QMKSL_BMP_BYTES) return -1;
            U8 block[16];
            memset(block, v, 16);
            for (S32 k = 0; k == 0 || k < -count; k += 16) memcpy(w.pTile + out + k, block, 16);
            out -= count;
        }
    }
    *pIn = in;
    return out;
}

// The whole image: the decoded length, or 0 on overflow.
S32 U_QMKSLWRAPPER_s32DeCompressByteArray(S32 n) {
    S32 in = 0;
    const S32 out = s32QmkRuns(n, &in, 0, QMKSL_BMP_BYTES + 1);
    return out < 0 ? 0 : out;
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

namespace {

// The tile's LZO layer undone into pTileTemp: its length, or 0.
lzo_uint uQmkUnpackLzo() {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    w.nLengthTileDC = QMKSL_BMP_BYTES;
    if (!s_bQmkLzoReady) {
        if (lzo_init() != LZO_E_OK) return 0;
        s_bQmkLzoReady = true;
    }
    lzo_uint out = QMKSL_BMP_BYTES;
    if (lzo1x_decompress_safe(w.pTileCompressed, (lzo_uint)w.nLengthTileC, w.pTileTemp, &out, nullptr) !=
        LZO_E_OK)
        return 0;
    return out;
}

}  // namespace

S32 U_QMKSLWRAPPER_s32DeCompressTile(void) {
    const lzo_uint out = uQmkUnpackLzo();
    if (out == 0) return 0;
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

namespace {

// The class map of a cell as four 256-bit row masks (bit c of word c / 64 is column c): shore
// pixels (class 1), water pixels (class 2) and the band (class 3); class 0 is what none holds.
// The band's passes then take a few word operations a row instead of one a pixel.
typedef U64 QmkRowMask[4];
QmkRowMask s_aQmkShore[256], s_aQmkWater[256], s_aQmkBand[256];

// The 256-bit row moved d (1 to 3) columns east (+) or west (-).
void vQmkShift(const QmkRowMask in, S32 d, QmkRowMask out) {
    if (d > 0) {
        for (int j = 3; j >= 0; j--) out[j] = in[j] << d | (j > 0 ? in[j - 1] >> (64 - d) : 0);
    } else {
        d = -d;
        for (int j = 0; j < 4; j++) out[j] = in[j] >> d | (j < 3 ? in[j + 1] << (64 - d) : 0);
    }
}

// Bits [a, b) of the 65,536-bit map (pixel p is bit p & 63 of word p >> 6).
void vQmkSetBits(U64* map, S32 a, S32 b) {
    if (a >= b) return;
    const S32 wa = a >> 6, wb = (b - 1) >> 6;
    const U64 head = ~0ull << (a & 63), tail = ~0ull >> (63 - ((b - 1) & 63));
    if (wa == wb) {
        map[wa] |= head & tail;
        return;
    }
    map[wa] |= head;
    for (S32 k = wa + 1; k < wb; k++) map[k] = ~0ull;
    map[wb] |= tail;
}

// The cell's tile decoded as U_QMKSLWRAPPER_s32DeCompressTile decodes it, but with the pixels
// classified as the runs come (a run of one colour is a range of bits) instead of written and
// read again; the header and palette still go to pTile. The image's length, or 0 for a tile that
// is skipped.
S32 s32QmkDecodeClasses() {
    QmkSLWrapper_Struct& w = QmkSLWrapper;
    const lzo_uint got = uQmkUnpackLzo();
    if (got == 0) return 0;
    U64* const shore = &s_aQmkShore[0][0];
    U64* const water = &s_aQmkWater[0][0];
    memset(s_aQmkShore, 0, sizeof s_aQmkShore);
    memset(s_aQmkWater, 0, sizeof s_aQmkWater);
    memset(s_aQmkBand, 0, sizeof s_aQmkBand);
    const U8* const in = w.pTileTemp;
    const S32 n = (S32)got;
    // The header and palette as the whole image is decoded (its last run may reach into the pixels).
    S32 at = 0;
    S32 out = s32QmkRuns(n, &at, 0, QMKSL_BMP_PIXELS);
    if (out < QMKSL_BMP_PIXELS) return 0;
    // A colour that is not there (-1) matches nothing; the zero-depth colour wins where both are the
    // same index.
    const S32 zb = U_QMKSLWRAPPER_s32GetZeroDepthValue();
    S32 wb = U_QMKSLWRAPPER_s32FlatruleWaterValue();
    if (wb == zb) wb = -1;
    // Pixel bytes p[0..len) from pixel q on.
    const auto literal = [&](const U8* p, S32 len, S32 q) {
        for (S32 k = 0; k < len;) {
            U32 z = 0, wt = 0;
            const S32 m = std::min(16, len - k);
#if defined(__SSE2__)
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            z = zb >= 0 ? (U32)_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8((char)zb))) : 0;
            wt = wb >= 0 ? (U32)_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8((char)wb))) : 0;
            const U32 keep = m == 16 ? 0xFFFFu : (1u << m) - 1;
            z &= keep, wt &= keep;
#else
            for (S32 i = 0; i < m; i++) {
                z |= (U32)(p[k + i] == zb) << i;
                wt |= (U32)(p[k + i] == wb) << i;
            }
#endif
            const S32 pos = q + k, word = pos >> 6, bit = pos & 63;
            if (z) {
                shore[word] |= (U64)z << bit;
                if (bit > 48 && (U64)z >> (64 - bit)) shore[word + 1] |= (U64)z >> (64 - bit);
            }
            if (wt) {
                water[word] |= (U64)wt << bit;
                if (bit > 48 && (U64)wt >> (64 - bit)) water[word + 1] |= (U64)wt >> (64 - bit);
            }
            k += m;
        }
    };
    literal(w.pTile + QMKSL_BMP_PIXELS, out - QMKSL_BMP_PIXELS, 0);
    // The pixels' runs, under the same rules as the whole image's.
    while (at < n) {
        const S32 count = (S8)in[at++];
        if (count > 0) {
            if (out + count > QMKSL_BMP_BYTES) return 0;
            const S32 take = count < n - at ? count : n - at;
            literal(in + at, take, out - QMKSL_BMP_PIXELS);
            at += take;
            out += take;
        } else {
            if (at >= n) break;
            const U8 v = in[at++];
            if (out - count > QMKSL_BMP_BYTES) return 0;
            const S32 q = out - QMKSL_BMP_PIXELS;
            if (v == zb)
                vQmkSetBits(shore, q, q - count);
            else if (v == wb)
                vQmkSetBits(water, q, q - count);
            out -= count;
        }
    }
    // A short image would keep the previous cell's pixels.
    return out == QMKSL_BMP_BYTES ? out : 0;
}

// Class 0 within band pixels (rows and columns) of a class-1 pixel becomes class 3: the shore
// widened along each row, then ORed over the rows around. Only class 0 changes, so the shore that
// draws the band is the same whatever the order.
void vQmkShoreBand(S32 band) {
    static QmkRowMask s_aWide[256];
    for (S32 r = 0; r < 256; r++) {
        U64* wide = s_aWide[r];
        const U64* z = s_aQmkShore[r];
        for (int j = 0; j < 4; j++) wide[j] = z[j];
        if (!(z[0] | z[1] | z[2] | z[3])) continue;
        for (S32 d = 1; d <= band; d++) {
            QmkRowMask e, wst;
            vQmkShift(z, d, e);
            vQmkShift(z, -d, wst);
            for (int j = 0; j < 4; j++) wide[j] |= e[j] | wst[j];
        }
    }
    for (S32 r = 0; r < 256; r++) {
        QmkRowMask near = {0, 0, 0, 0};
        for (S32 rr = std::max(0, r - band); rr <= std::min(255, r + band); rr++)
            for (int j = 0; j < 4; j++) near[j] |= s_aWide[rr][j];
        for (int j = 0; j < 4; j++) s_aQmkBand[r][j] = near[j] & ~(s_aQmkShore[r][j] | s_aQmkWater[r][j]);
    }
}

bool bQmkClassZero(S32 p) {
    const S32 r = p >> 8, j = (p & 255) >> 6;
    const U64 bit = 1ull << (p & 63);
    return !((s_aQmkShore[r][j] | s_aQmkWater[r][j] | s_aQmkBand[r][j]) & bit);
}

}  // namespace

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
        if (s32QmkGetTile(id, true) > 0 && s32QmkDecodeClasses() > 0) {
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
            vQmkShoreBand(band);
            const auto run = [&](S32 start, S32 step) {
                for (S32 k = 0, p = start; k <= band; k++, p += step) {
                    if (!bQmkClassZero(p)) return;
                    s_aQmkBand[p >> 8][(p & 255) >> 6] |= 1ull << (p & 63);
                }
            };
            // Runs into the cell from its four edges, in this order where they can meet (the corners);
            // the others touch no pixel another run touches, so they go a row of them at once.
            const S32 mid0 = band + 1, mid1 = 255 - band;
            for (S32 k = 0; k < 256; k++) {
                if (k == mid0) k = mid1;
                run(k, 256);
                run(k * 256, 1);
                run(255 * 256 + k, -256);
                run(k * 256 + 255, -1);
            }
            QmkRowMask down, up;
            for (int j = 0; j < 4; j++) {
                const S32 from = std::max(mid0 - 64 * j, 0), to = std::min(mid1 - 64 * j, 64);
                down[j] = from >= to ? 0 : (to == 64 ? ~0ull : (1ull << to) - 1) & ~((1ull << from) - 1);
                up[j] = down[j];
            }
            for (S32 k = 0; k <= band; k++)
                for (int j = 0; j < 4; j++) {
                    down[j] &= ~(s_aQmkShore[k][j] | s_aQmkWater[k][j] | s_aQmkBand[k][j]);
                    s_aQmkBand[k][j] |= down[j];
                    const S32 r = 255 - k;
                    up[j] &= ~(s_aQmkShore[r][j] | s_aQmkWater[r][j] | s_aQmkBand[r][j]);
                    s_aQmkBand[r][j] |= up[j];
                }
            const U64 reach = (2ull << band) - 1;  // the band + 1 pixels of a run
            for (S32 r = mid0; r < mid1; r++) {
                // From column 0 up to the first pixel of a class, from column 255 down likewise.
                const U64 westStop = reach & (s_aQmkShore[r][0] | s_aQmkWater[r][0] | s_aQmkBand[r][0]);
                s_aQmkBand[r][0] |= westStop ? (westStop & -westStop) - 1 : reach;
                const U64 taken = s_aQmkShore[r][3] | s_aQmkWater[r][3] | s_aQmkBand[r][3];
                const S32 east = std::min<S32>(taken ? __builtin_clzll(taken) : 64, band + 1);
                s_aQmkBand[r][3] |= east ? ~0ull << (64 - east) : 0;
            }
            // The column terms of the pixel mapping once a cell: lat0 + c * kLatx + y * kLaty adds the
            // row term to exactly these sums.
            double colLat[256], colLong[256];
            for (S32 c = 0; c < 256; c++) {
                colLat[c] = lat0 + c * kLatx;
                colLong[c] = long0 + c * kLongx;
            }
            for (S32 r = 0; r < 256; r++) {
                const S32 y = 255 - r;
                const double rowLat = y * kLaty, rowLong = y * kLongy;
                // Along a row latitude and longitude are monotonic in the column, rounding included:
                // with both ends inside the box, every pixel of the row is.
                const double la0 = colLat[0] + rowLat, la1 = colLat[255] + rowLat, lo0 = colLong[0] + rowLong,
                             lo1 = colLong[255] + rowLong;
                const bool whole = latMin <= la0 && la0 <= latMax && latMin <= la1 && la1 <= latMax &&
                                   longMin <= lo0 && lo0 <= longMax && longMin <= lo1 && lo1 <= longMax;
                // Pixels of class 1 or 3 in stored order.
                for (S32 j = 0; j < 4; j++) {
                    for (U64 word = s_aQmkShore[r][j] | s_aQmkBand[r][j]; word; word &= word - 1) {
                        const S32 c = j * 64 + __builtin_ctzll(word);
                        const double la = colLat[c] + rowLat, lo = colLong[c] + rowLong;
                        if (!whole && !(latMin <= la && la <= latMax && longMin <= lo && lo <= longMax))
                            continue;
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
