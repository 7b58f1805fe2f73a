// Shared map tiles: archives, inventory and chart frames.
#include "livemap/u_socialdatamng.h"

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <initializer_list>
#include <mutex>

#include "runtime/fs.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"

SocialDataMng_Struct SocialDataMng;

namespace {

constexpr U32 kSocialMaxInventory = 50000;
constexpr double kSocialDegToRad = 0.017453292519943295, kSocialRadToDeg = 57.29577951308232,
                 kSocialTwoPi = 6.283185307179586;
// Debian's unzip; run with an argument list, no shell.
const char* const kSocialUnzip = "/usr/bin/unzip";

U32 nSocialQKeyMask = 0xFFFFFFFFu;

// The chart drawing of the view task looks tiles up while the live-mapping task may scan again: the
// keys, their count and the look-up's mask change only under this lock. The count alone is also
// published atomically, for the menus' quick test.
std::mutex s_inventoryLock;

// The frames' switch, set by the live-mapping task's loads and read by the chart drawing.
BOOLEAN bDisplayFrames() {
    return __atomic_load_n(&SocialDataMng.bDisplaySocialFrames, __ATOMIC_ACQUIRE);
}
U32 u32SocialEntries() {
    return __atomic_load_n(&SocialDataMng.u32InventoryEntries, __ATOMIC_ACQUIRE);
}
void vSetSocialEntries(U32 n) {
    __atomic_store_n(&SocialDataMng.u32InventoryEntries, n, __ATOMIC_RELEASE);
}

bool bSocialTileCoordinate(double v, S32* out) {
    if (!std::isfinite(v) || v > 1073741824.0 || v < -1073741824.0) return false;
    *out = (S32)std::trunc(v);
    return true;
}

bool bSocialJoin(char* out, size_t size, const char* a, const char* b) {
    const int n = snprintf(out, size, "%s%s", a, b);
    return n > 0 && (size_t)n < size;
}

// A tile range of zoom z for a box; the counts are 0 when the box has no extent or is too large.
void vSocialRange(double dLatMin, double dLatMax, double dLongMin, double dLongMax, int z, bool wrap, S32* x0,
                  S32* y0, S32* x1, S32* y1, S32* sx, S32* sy, S32* count) {
    *x0 = *y0 = *x1 = *y1 = *sx = *sy = *count = 0;
    // A box with its minimum above its maximum holds nothing (only a view may cross the 180th meridian).
    if (!(dLatMin <= dLatMax) || (!wrap && !(dLongMin <= dLongMax))) return;
    S32 a, b, c, d;
    if (!U_SOCIALDATAMNG_bTileX(dLongMin, z, &a) || !U_SOCIALDATAMNG_bTileX(dLongMax, z, &b) ||
        !U_SOCIALDATAMNG_bTileY(dLatMax, z, &c) || !U_SOCIALDATAMNG_bTileY(dLatMin, z, &d))
        return;
    // A view across the 180th meridian runs on into the next turn of tiles.
    if (wrap && dLongMin > dLongMax) b += (S32)1 << z;
    *x0 = a;
    *x1 = b + 1;
    *y0 = c;
    *y1 = d + 1;
    const S64 w = (S64)*x1 - *x0, h = (S64)*y1 - *y0;
    if (w <= 0 || h <= 0 || w * h > 0x7FFFFFFF) return;
    *sx = (S32)w;
    *sy = (S32)h;
    *count = (S32)(w * h);
}

}  // namespace

// ---- Tile addressing

BOOLEAN U_SOCIALDATAMNG_bTileX(double dLong, int zoom, S32* ps32X) {
    return bSocialTileCoordinate(std::ldexp(1.0, zoom - 1) * (1.0 + dLong / 180.0), ps32X) ? TRUE : FALSE;
}

BOOLEAN U_SOCIALDATAMNG_bTileY(double dLat, int zoom, S32* ps32Y) {
    const double phi = dLat * kSocialDegToRad;
    const double l = std::log((1.0 + std::sin(phi)) / (1.0 - std::sin(phi)));
    return bSocialTileCoordinate(std::ldexp(1.0, zoom - 1) * (1.0 - l / kSocialTwoPi), ps32Y) ? TRUE : FALSE;
}

void U_SOCIALDATAMNG_XY2LatLong(double* dLat, double* dLong, int zoom, double x, double y) {
    const double n = std::ldexp(1.0, -(zoom - 1));
    const double e = std::exp(kSocialTwoPi * (1.0 - n * y));
    *dLat = std::asin((e - 1.0) / (e + 1.0)) * kSocialRadToDeg;
    *dLong = 180.0 * (n * x - 1.0);
}

U32 U_SOCIALDATAMNG_u32QuadKey(U32 x, U32 y) {
    U32 key = 0;
    for (int i = 15; i >= 0; i--) key = (key << 2) | (((x >> i) & 1u) << 1) | ((y >> i) & 1u);
    return key;
}

// Three-way comparisons: a name beyond zoom 15 (x or y from 0x8000) gives a key of 2^31 or more,
// whose signed difference would break the order for every other key.
int U_SOCIALDATAMNG_u32SortFun(const void* a, const void* b) {
    const U32 x = *(const U32*)a, y = *(const U32*)b;
    return x < y ? -1 : x > y ? 1 : 0;
}

int U_SOCIALDATAMNG_u32CompFun(const void* key, const void* entry) {
    const U32 k = *(const U32*)key, e = *(const U32*)entry;
    if ((e & nSocialQKeyMask) == k) return 0;
    return k < e ? -1 : 1;
}

BOOLEAN U_SOCIALDATAMNG_bInventoryLookUpQK(U32 kx, U32 ky, U32 nShift) {
    if (nShift > 15 || (kx >> (15 - nShift)) != 0 || (ky >> (15 - nShift)) != 0) return FALSE;
    std::lock_guard<std::mutex> lock(s_inventoryLock);
    nSocialQKeyMask = nShift == 0 ? 0xFFFFFFFFu : 0xFFFFFFFFu << (2 * nShift);
    const U32 q = U_SOCIALDATAMNG_u32QuadKey(kx << nShift, ky << nShift);
    const U32 entries = u32SocialEntries();
    const U32 n = entries > kSocialMaxInventory ? kSocialMaxInventory : entries;
    return bsearch(&q, SocialDataMng.u32InventoryQK, n, sizeof(U32), U_SOCIALDATAMNG_u32CompFun) ? TRUE
                                                                                                 : FALSE;
}

// ---- Names

int U_SOCIALDATAMNG_s32VerifyQzsZip(const struct dirent* entry) {
    const char* n = entry->d_name;
    if (strlen(n) != 12) return 0;
    if (strncasecmp(n, "qzs", 3) != 0 || n[3] < '0' || n[3] > '9' || strcasecmp(n + 9, "zip") != 0) return 0;
    return 1;
}

BOOLEAN U_SOCIALDATAMNG_bIsTileName(const char* pcName) {
    const size_t n = strlen(pcName);
    return n >= 5 && n <= 128 && strcasecmp(pcName + n - 3, "qzs") == 0 ? TRUE : FALSE;
}

BOOLEAN U_SOCIALDATAMNG_bNameKey(const char* pcName, U32* pu32Key) {
    const size_t n = strlen(pcName);
    // Shorter names hold no eight digits before their last four characters.
    if (n < 12) return FALSE;
    memcpy(SocialDataMng.cHexKey, pcName + n - 12, 8);
    SocialDataMng.cHexKey[8] = 0;
    U32 v = 0;
    for (const char* p = SocialDataMng.cHexKey; *p; p++) {
        const char c = *p;
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) break;
        v = (v << 4) | (U32)d;
    }
    *pu32Key = U_SOCIALDATAMNG_u32QuadKey(v >> 16, v & 0xFFFFu);
    return TRUE;
}

// ---- Archives

void U_SOCIALDATAMNG_vMoveFileToBase(const char* strPath, const char* strFile) {
    char from[512], to[512];
    if (!bSocialJoin(from, sizeof from, strPath, strFile) ||
        !bSocialJoin(to, sizeof to, SocialDataMng.cBasePath, strFile))
        return;
    if (rename(from, to) != 0)
        log_me("[%d]%s: cannot move %s: %s\n", __LINE__, __func__, from, strerror(errno));
}

void U_SOCIALDATAMNG_vUnzipAndWipe(const char* strFile) {
    char* path = SocialDataMng.cLoadTilePath;
    if (!bSocialJoin(path, sizeof SocialDataMng.cLoadTilePath, SocialDataMng.cBasePath, strFile)) return;
    const char* const argv[] = {kSocialUnzip, "-oq", path, "-d", SocialDataMng.cBasePath, nullptr};
    const int status = L_UTILS_nRunProgram(argv, TRUE);
    // An archive that did not unpack stays for the next scan.
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        unlink(path);
    } else {
        log_me("[%d]%s: unzip of %s failed (%d), archive kept\n", __LINE__, __func__, path, status);
    }
}

void U_SOCIALDATAMNG_vProcessZipFiles(void) {
    SocialDataMng_Struct& m = SocialDataMng;
    if (!m.cBasePath[0]) return;
    const U8 attr = FS_GetFileAttributes(m.cBasePath);
    bool present = attr != FS_ATTR_NONE && (attr & FS_ATTR_DIRECTORY);
    if (present)
        log_me("[%d]%s: qzsocial dir exists\n", __LINE__, __func__);
    else
        log_me("[%d]%s: creating qzsocial dir %s\n", __LINE__, __func__, m.cBasePath);
    for (const char* folder : {m.cRootPath, m.cQzPath}) {
        if (!folder[0]) continue;
        DIR* d = opendir(folder);
        if (!d) continue;
        while (const struct dirent* e = readdir(d)) {
            if (!U_SOCIALDATAMNG_s32VerifyQzsZip(e)) continue;
            if (!present) mkdir(m.cBasePath, 0777);
            U_SOCIALDATAMNG_vMoveFileToBase(folder, e->d_name);
            present = true;
        }
        closedir(d);
    }
    if (!present) return;
    struct dirent** list = nullptr;
    const int n = scandir(m.cBasePath, &list, U_SOCIALDATAMNG_s32VerifyQzsZip, alphasort);
    if (n < 0) {
        log_me("[%d]%s: ...scandir failed\n", __LINE__, __func__);
        return;
    }
    for (int i = 0; i < n; i++) {
        U_SOCIALDATAMNG_vUnzipAndWipe(list[i]->d_name);
        free(list[i]);
    }
    log_me("[%d]%s: unzipped %d files\n", __LINE__, __func__, n);
    free(list);
}

// ---- Inventory

S32 U_SOCIALDATAMNG_s32ScanSocialData(void) {
    SocialDataMng_Struct& m = SocialDataMng;
    U_SOCIALDATAMNG_vProcessZipFiles();
    __atomic_store_n(&m.bHasInventory, (BOOLEAN)TRUE, __ATOMIC_RELEASE);
    vSetSocialEntries(0);
    DIR* d = m.cBasePath[0] ? opendir(m.cBasePath) : nullptr;
    if (!d) {
        log_me("[%d]%s: scan, no social data\n", __LINE__, __func__);
        return 0;
    }
    U32 tiles = 0;
    while (const struct dirent* e = readdir(d))
        if (U_SOCIALDATAMNG_bIsTileName(e->d_name)) tiles++;
    if (tiles == 0) {
        closedir(d);
        return 0;
    }
    rewinddir(d);
    std::lock_guard<std::mutex> lock(s_inventoryLock);
    U32 n = 0;
    while (n < kSocialMaxInventory) {
        const struct dirent* e = readdir(d);
        if (!e) break;
        U32 key;
        if (U_SOCIALDATAMNG_bIsTileName(e->d_name) && U_SOCIALDATAMNG_bNameKey(e->d_name, &key))
            m.u32InventoryQK[n++] = key;
    }
    closedir(d);
    if (n >= 2) qsort(m.u32InventoryQK, n, sizeof(U32), U_SOCIALDATAMNG_u32SortFun);
    vSetSocialEntries(n);
    log_me("[%d]%s: %u shared tiles\n", __LINE__, __func__, (unsigned)n);
    return (S32)n;
}

S32 U_SOCIALDATAMNG_s32ClearSocialData(void) {
    __atomic_store_n(&SocialDataMng.bHasInventory, (BOOLEAN)FALSE, __ATOMIC_RELEASE);
    vSetSocialEntries(0);
    return 0;
}

BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void) {
    return u32SocialEntries() != 0 ? TRUE : FALSE;
}

// ---- Chart frames

BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM) {
    SocialDataMng_Struct& m = SocialDataMng;
    if (!bDisplayFrames() || u32SocialEntries() == 0 || nPixelsPerMMM <= 0) return FALSE;
    const double mpp = 1048576.0 / nPixelsPerMMM;
    if (mpp < 3 || mpp > 800) return FALSE;
    m.s32ChartEnumZoom = mpp < 40 ? 15 : mpp < 80 ? 14 : mpp < 160 ? 13 : 12;
    return TRUE;
}

S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax) {
    SocialDataMng_Struct& m = SocialDataMng;
    if (m.s32ChartEnumZoom < 12 || m.s32ChartEnumZoom > 15) m.s32ChartEnumZoom = 15;
    vSocialRange(dLatMin, dLatMax, dLongMin, dLongMax, m.s32ChartEnumZoom, true, &m.s32ChartTileX_UL,
                 &m.s32ChartTileY_UL, &m.s32ChartTileX_LR, &m.s32ChartTileY_LR, &m.s32ChartSplitX,
                 &m.s32ChartSplitY, &m.s32ChartTilesThisArea);
    m.s32ChartNextTile = 0;
    m.bHadPreviousTile = FALSE;
    return m.s32ChartTilesThisArea;
}

U32 U_SOCIALDATAMNG_u32GetNextChartTile(double* pdLatMin, double* pdLatMax, double* pdLongMin,
                                        double* pdLongMax) {
    SocialDataMng_Struct& m = SocialDataMng;
    if (m.s32ChartNextTile >= m.s32ChartTilesThisArea || m.s32ChartSplitX <= 0) return SOCIAL_TILE_LAST;
    const S32 t = m.s32ChartNextTile++;
    const int z = m.s32ChartEnumZoom;
    const S32 side = (S32)1 << z;
    const S32 x = m.s32ChartTileX_UL + t % m.s32ChartSplitX, y = m.s32ChartTileY_UL + t / m.s32ChartSplitX;
    const bool last = m.s32ChartNextTile == m.s32ChartTilesThisArea;
    const U32 shift = (U32)(15 - z);
    // Beyond the 180th meridian the tiles of the next turn are those of the first.
    const S32 xw = ((x % side) + side) % side;
    if (y < 0 || y >= side || !U_SOCIALDATAMNG_bInventoryLookUpQK((U32)xw, (U32)y, shift)) {
        m.bHadPreviousTile = FALSE;
        return last ? SOCIAL_TILE_LAST : 0;
    }
    U32 flags = SOCIAL_TILE_PRESENT | SOCIAL_TILE_TOP_EDGE;
    if (x == m.s32ChartTileX_UL || !m.bHadPreviousTile) flags |= SOCIAL_TILE_LEFT_EDGE;
    m.bHadPreviousTile = TRUE;
    if (y != m.s32ChartTileY_UL && y - 1 >= 0 &&
        U_SOCIALDATAMNG_bInventoryLookUpQK((U32)xw, (U32)(y - 1), shift))
        flags &= ~SOCIAL_TILE_TOP_EDGE;
    U_SOCIALDATAMNG_XY2LatLong(pdLatMax, pdLongMin, z, (double)xw, (double)y);
    U_SOCIALDATAMNG_XY2LatLong(pdLatMin, pdLongMax, z, (double)xw + 1, (double)y + 1);
    return last ? flags | SOCIAL_TILE_LAST : flags;
}

// ---- Enumeration of the load box (the loading itself is in u_socialdatamng_tiles.cpp)

S32 U_SOCIALDATAMNG_s32EnumerateTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax) {
    SocialDataMng_Struct& m = SocialDataMng;
    vSocialRange(dLatMin, dLatMax, dLongMin, dLongMax, 15, false, &m.s32TileX_UL, &m.s32TileY_UL,
                 &m.s32TileX_LR, &m.s32TileY_LR, &m.s32SplitX, &m.s32SplitY, &m.s32TilesThisArea);
    m.s32NextTile = 0;
    log_me("[%d]%s: num social tiles: %d, x=%d-%d, y=%d-%d\n", __LINE__, __func__, (int)m.s32TilesThisArea,
           (int)m.s32TileX_UL, (int)m.s32TileX_LR, (int)m.s32TileY_UL, (int)m.s32TileY_LR);
    m.dLoadLatMin = dLatMin;
    m.dLoadLatMax = dLatMax;
    m.dLoadLongMin = dLongMin;
    m.dLoadLongMax = dLongMax;
    return m.s32TilesThisArea;
}
