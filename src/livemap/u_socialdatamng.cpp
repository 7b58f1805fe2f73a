// Shared map tiles: archives, inventory and chart frames.
#include "livemap/u_socialdatamng.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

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
//
// An archive comes from a card and is unpacked onto it. Its folders must be the card's own (a link
// under the name of the tile folder would take the tiles, and anything an archive holds, to
// wherever it points), it is listed before anything is unpacked (absolute member names, ".." and
// links refuse it), and it is unpacked into a fresh folder of the card whose tiles are moved into
// the tile folder only once the whole archive came out.

namespace {

constexpr U32 kSocialListingBytes = 8u << 20;  // the names of every tile an archive may hold
constexpr const char kSocialUnpackPrefix[] = ".qzsunpack.";

std::string sSocialFdPath(int fd) {
    return "/proc/" + std::to_string((long)getpid()) + "/fd/" + std::to_string(fd);
}

bool bSocialExitedWell(int status) {
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A member name unzip may write: relative, without "..", without back-slashes (which unzip reads as
// folder separators in archives made on other systems).
bool bSocialMemberName(const std::string& n) {
    if (n.empty() || n[0] == '/' || n.find('\\') != std::string::npos) return false;
    for (size_t at = 0; at <= n.size();) {
        size_t end = n.find('/', at);
        if (end == std::string::npos) end = n.size();
        if (end - at == 2 && n.compare(at, 2, "..") == 0) return false;
        at = end + 1;
    }
    return true;
}

// Lists the archive; false, with the reason, when it is to be refused.
bool bSocialArchiveListed(const std::string& archive, std::string* why) {
    std::string names;
    const char* const list[] = {kSocialUnzip, "-Z1", archive.c_str(), nullptr};
    if (!bSocialExitedWell(L_UTILS_nRunProgramOutput(list, &names, kSocialListingBytes))) {
        *why = "not an archive unzip can list";
        return false;
    }
    for (size_t at = 0; at < names.size();) {
        size_t end = names.find('\n', at);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(at, end - at);
        if (!bSocialMemberName(name)) {
            *why = "member \"" + name + "\" has an absolute name or \"..\"";
            return false;
        }
        at = end + 1;
    }
    // The short listing opens each member's line with its mode: "l" for a link.
    std::string modes;
    const char* const shortList[] = {kSocialUnzip, "-Z", "-s", archive.c_str(), nullptr};
    if (!bSocialExitedWell(L_UTILS_nRunProgramOutput(shortList, &modes, kSocialListingBytes))) {
        *why = "not an archive unzip can list";
        return false;
    }
    for (size_t at = 0; at < modes.size();) {
        size_t end = modes.find('\n', at);
        if (end == std::string::npos) end = modes.size();
        if (end - at > 10 && modes[at] == 'l' && (modes[at + 1] == 'r' || modes[at + 1] == '-')) {
            *why = "it holds a link";
            return false;
        }
        at = end + 1;
    }
    return true;
}

// Removes a folder of the card and what it holds, following no link (a link is removed as one).
void vSocialRemoveTree(int parentFd, const char* name) {
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        const int list = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (DIR* d = list >= 0 ? fdopendir(list) : nullptr) {
            while (const struct dirent* e = readdir(d)) {
                if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
                struct stat st;
                if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                    vSocialRemoveTree(fd, e->d_name);
                else
                    unlinkat(fd, e->d_name, 0);
            }
            closedir(d);
        } else if (list >= 0) {
            close(list);
        }
        close(fd);
    }
    unlinkat(parentFd, name, AT_REMOVEDIR);
}

// Unpack folders an earlier run left behind (power lost while unzip ran).
void vSocialRemoveLeftovers(int rootFd) {
    const int list = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    DIR* d = list >= 0 ? fdopendir(list) : nullptr;
    if (!d) {
        if (list >= 0) close(list);
        return;
    }
    std::vector<std::string> names;
    while (const struct dirent* e = readdir(d))
        if (strncmp(e->d_name, kSocialUnpackPrefix, sizeof kSocialUnpackPrefix - 1) == 0)
            names.emplace_back(e->d_name);
    closedir(d);
    for (const std::string& n : names) vSocialRemoveTree(rootFd, n.c_str());
}

// What came out of an archive: its tile files at the top. False when anything in it is a link.
bool bSocialUnpacked(int fd, std::vector<std::string>& tiles, bool top) {
    const int list = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* d = list >= 0 ? fdopendir(list) : nullptr;
    if (!d) {
        if (list >= 0) close(list);
        return false;
    }
    bool ok = true;
    while (const struct dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        struct stat st;
        if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode)) {
            ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            const int sub = openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = sub >= 0 && bSocialUnpacked(sub, tiles, false) && ok;
            if (sub >= 0) close(sub);
        } else if (top && S_ISREG(st.st_mode) && U_SOCIALDATAMNG_bIsTileName(e->d_name)) {
            tiles.emplace_back(e->d_name);
        }
    }
    closedir(d);
    return ok;
}

// The card's folder of a path, opened (the card root itself for the root path); -1 when it is not a
// folder of the card.
int nSocialFolder(const char* path) {
    return path[0] ? FS_nOpenFolderAt(AT_FDCWD, path) : -1;
}

// Unpacks one archive of the tile folder; true when its tiles are in place and it may go.
bool bSocialUnpack(int baseFd, const char* strFile, std::string* why) {
    SocialDataMng_Struct& m = SocialDataMng;
    struct stat st;
    if (fstatat(baseFd, strFile, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return false;
    }
    if ((U64)st.st_size > FS_CARD_FILE_BYTES) {
        *why = "larger than a card's file can be";
        return false;
    }
    const std::string archive = sSocialFdPath(baseFd) + "/" + strFile;
    if (!bSocialArchiveListed(archive, why)) return false;
    const int rootFd = nSocialFolder(m.cRootPath);
    if (rootFd < 0) {
        *why = "the card has no folder to unpack it in";
        return false;
    }
    static std::atomic<U32> s_u32Unpack{0};
    const std::string fresh =
        kSocialUnpackPrefix + std::to_string((long)getpid()) + "." + std::to_string(s_u32Unpack++);
    bool ok = false;
    if (mkdirat(rootFd, fresh.c_str(), 0700) != 0) {
        *why = std::string("no unpack folder: ") + strerror(errno);
    } else if (const int freshFd =
                   openat(rootFd, fresh.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
               freshFd >= 0) {
        const std::string into = sSocialFdPath(freshFd);
        const char* const argv[] = {kSocialUnzip, "-oq", archive.c_str(), "-d", into.c_str(), nullptr};
        std::vector<std::string> tiles;
        if (!bSocialExitedWell(L_UTILS_nRunProgram(argv, TRUE))) {
            *why = "unzip failed";
        } else if (!bSocialUnpacked(freshFd, tiles, true)) {
            *why = "it held a link";
        } else {
            ok = true;
            for (const std::string& t : tiles)
                if (renameat(freshFd, t.c_str(), baseFd, t.c_str()) != 0) {
                    *why = "tile " + t + " could not be moved: " + strerror(errno);
                    ok = false;
                }
        }
        close(freshFd);
    }
    vSocialRemoveTree(rootFd, fresh.c_str());
    close(rootFd);
    return ok;
}

}  // namespace

void U_SOCIALDATAMNG_vMoveFileToBase(const char* strPath, const char* strFile) {
    char from[512], to[512];
    if (!bSocialJoin(from, sizeof from, strPath, strFile) ||
        !bSocialJoin(to, sizeof to, SocialDataMng.cBasePath, strFile))
        return;
    // An archive is a regular file of the card; the move goes between the card's own folders.
    struct stat st;
    if (lstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
        FS_vCardFileRefused(from, "not a regular file");
        return;
    }
    if ((U64)st.st_size > FS_CARD_FILE_BYTES) {
        FS_vCardFileRefused(from, "larger than a card's file can be");
        return;
    }
    if (FS_nRenameAt(AT_FDCWD, from, AT_FDCWD, to) != 0)
        log_me("[%d]%s: cannot move %s: %s\n", __LINE__, __func__, from, strerror(errno));
}

void U_SOCIALDATAMNG_vUnzipAndWipe(const char* strFile) {
    char* path = SocialDataMng.cLoadTilePath;
    if (!bSocialJoin(path, sizeof SocialDataMng.cLoadTilePath, SocialDataMng.cBasePath, strFile)) return;
    const int baseFd = nSocialFolder(SocialDataMng.cBasePath);
    if (baseFd < 0) return;
    std::string why;
    if (bSocialUnpack(baseFd, strFile, &why)) {
        unlinkat(baseFd, strFile, 0);
    } else {
        // An archive the unit will not unpack is kept under another name, out of the next scan's way.
        char aside[300];
        FS_vCardFileRefused(path, why.c_str());
        if (FS_bSetAside(path, aside, sizeof aside))
            log_me("[%d]%s: %s kept as %s\n", __LINE__, __func__, path, aside);
    }
    close(baseFd);
}

void U_SOCIALDATAMNG_vProcessZipFiles(void) {
    SocialDataMng_Struct& m = SocialDataMng;
    if (!m.cBasePath[0]) return;
    int baseFd = nSocialFolder(m.cBasePath);
    if (baseFd < 0 && errno != ENOENT) {
        log_me("[%d]%s: %s is no folder of the card: shared tiles passed over\n", __LINE__, __func__,
               m.cBasePath);
        return;
    }
    bool present = baseFd >= 0;
    if (present)
        log_me("[%d]%s: qzsocial dir exists\n", __LINE__, __func__);
    else
        log_me("[%d]%s: creating qzsocial dir %s\n", __LINE__, __func__, m.cBasePath);
    if (const int rootFd = nSocialFolder(m.cRootPath); rootFd >= 0) {
        vSocialRemoveLeftovers(rootFd);
        close(rootFd);
    }
    for (const char* folder : {m.cRootPath, m.cQzPath}) {
        const int fd = nSocialFolder(folder);
        if (fd < 0) continue;
        std::vector<std::string> archives;
        if (DIR* d = fdopendir(fd)) {
            while (const struct dirent* e = readdir(d))
                if (U_SOCIALDATAMNG_s32VerifyQzsZip(e)) archives.emplace_back(e->d_name);
            closedir(d);
        } else {
            close(fd);
        }
        for (const std::string& a : archives) {
            if (!present) {
                baseFd = FS_nMakeFolderAt(AT_FDCWD, m.cBasePath);
                if (baseFd < 0) {
                    log_me("[%d]%s: %s cannot be made: %s\n", __LINE__, __func__, m.cBasePath,
                           strerror(errno));
                    return;
                }
                present = true;
            }
            U_SOCIALDATAMNG_vMoveFileToBase(folder, a.c_str());
        }
    }
    if (!present) return;
    std::vector<std::string> archives;
    const int list = fcntl(baseFd, F_DUPFD_CLOEXEC, 0);
    DIR* d = list >= 0 ? fdopendir(list) : nullptr;
    close(baseFd);
    if (!d) {
        if (list >= 0) close(list);
        log_me("[%d]%s: ...scandir failed\n", __LINE__, __func__);
        return;
    }
    while (const struct dirent* e = readdir(d))
        if (U_SOCIALDATAMNG_s32VerifyQzsZip(e)) archives.emplace_back(e->d_name);
    closedir(d);
    std::sort(archives.begin(), archives.end());
    for (const std::string& a : archives) U_SOCIALDATAMNG_vUnzipAndWipe(a.c_str());
    log_me("[%d]%s: unzipped %d files\n", __LINE__, __func__, (int)archives.size());
}

// ---- Inventory

S32 U_SOCIALDATAMNG_s32ScanSocialData(void) {
    SocialDataMng_Struct& m = SocialDataMng;
    U_SOCIALDATAMNG_vProcessZipFiles();
    __atomic_store_n(&m.bHasInventory, (BOOLEAN)TRUE, __ATOMIC_RELEASE);
    vSetSocialEntries(0);
    const int fd = nSocialFolder(m.cBasePath);
    DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (fd >= 0 && !d) close(fd);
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
