// Engine maps: the base map and detail maps found in the chart folders, their version records, and
// the map data update that replaces the internal base map with a newer one from a card.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_priv.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

std::atomic<bool> s_bHasInternalBasemap{false}, s_bHasDetailmapInSlot1{false}, s_bHasDetailmapInSlot2{false};
std::atomic<bool> bAddMapData{false}, bUpdatingData{false}, bHasVossartSdCard{false};

namespace {

constexpr char kInternalFolder[] = "/usr/tessix/Vossart/";
constexpr char kSlot0[] = "/mnt/mmc0/";
constexpr char kSlot1[] = "/mnt/mmc1/";
constexpr char kUpdateFolder[] = "/mnt/mmc_ext4/";
// Segments of a chart, the chart file itself being segment 0.
constexpr int kMaxSegments = 512;

struct MapRecord {
    bool found;
    JubMapDataInfo info;
    char path[100];
    char name[100];
};

MapRecord s_InternalBasemap, s_Slot1Basemap, s_Slot2Basemap, s_UpdateBasemap, s_Slot1Detail, s_Slot2Detail;
std::atomic<S32> s32CurrentUpdatePercentage{0};

void clear(MapRecord& r) {
    memset(&r, 0, sizeof r);
}

bool same(const char* a, const char* b) {
    return a && strcmp(a, b) == 0;
}

// Bounded "%s%s%s" into a record's 100-byte field; false (logged) when it does not fit.
bool compose(char (&out)[100], const char* a, const char* b, const char* c = "") {
    const int n = snprintf(out, sizeof out, "%s%s%s", a, b, c);
    if (n >= 0 && (size_t)n < sizeof out) return true;
    memset(out, 0, sizeof out);
    log_me("[%d]%s: path too long: %.60s%.60s%s", __LINE__, __func__, a, b, c);
    return false;
}

// The engine's key of segment n: "k01" to "kff", then "kx0" to "kxff".
std::string segmentKey(int n) {
    static const char digits[] = "0123456789abcdef";
    std::string key = "k";
    if (n < 256) {
        key += digits[n / 16];
        key += digits[n % 16];
    } else if (n - 256 < 16) {
        key += 'x';
        key += digits[n - 256];
    } else {
        key += 'x';
        key += digits[(n - 256) / 16];
        key += digits[(n - 256) % 16];
    }
    return key;
}

bool isSegmentName(const char* name) {
    const char* dot = strrchr(name, '.');
    if (!dot) return false;
    for (int n = 0; n < kMaxSegments; n++)
        if (segmentKey(n) == dot + 1) return true;
    return false;
}

struct Candidate {
    std::string stem;
    char path[100];  // the chart file as a path of the unit
    int valid;
    JubMapDataInfo info;
};

// Walks a folder's chart files in directory order and hands each valid one to take(), which
// answers true to stop. False when the folder cannot be opened or nothing was taken.
template <typename Take>
bool scan(const char* cPath, Take take) {
    if (!cPath || !*cPath) return false;
    const std::string folder = std::string(cPath) + (cPath[strlen(cPath) - 1] == '/' ? "" : "/");
    const std::string real = U_CHART_GENERIC_sDevicePath(folder.c_str());
    DIR* dir = opendir(real.c_str());
    if (!dir) return false;
    const U_CHART_GENERIC_ENGINE_CALLS& e = U_CHART_GENERIC_rEngine();
    bool taken = false;
    while (!taken) {
        const dirent* d = readdir(dir);
        if (!d) break;
        if (strcmp(d->d_name, ".") == 0 || strcmp(d->d_name, "..") == 0) continue;
        if (!strstr(d->d_name, ".jub")) continue;
        // Only regular files: a FIFO or a device under a chart's name would block or never end.
        struct stat st;
        if (stat((real + d->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        Candidate c;
        c.stem.assign(d->d_name, strlen(d->d_name) - 4);
        if (!compose(c.path, folder.c_str(), c.stem.c_str(), ".jub") || c.stem.size() >= 100) continue;
        std::string file = U_CHART_GENERIC_sDevicePath(c.path);
        c.valid = e.s32CheckJubFile(&file[0]) & 0xFF;
        if (!c.valid) continue;
        c.info = e.rGetVersions(&file[0]);
        taken = take(c);
    }
    closedir(dir);
    return taken;
}

void record(MapRecord& r, const Candidate& c, bool withName) {
    r.found = true;
    r.info = c.info;
    memcpy(r.path, c.path, sizeof r.path);
    if (withName) snprintf(r.name, sizeof r.name, "%s", c.stem.c_str());
}

const MapRecord* cardBasemap(const char* cPath) {
    return same(cPath, kSlot0) ? &s_Slot1Basemap : same(cPath, kSlot1) ? &s_Slot2Basemap : nullptr;
}

// Copies a file whole into dst (created or truncated), synced; false (logged) on any failure.
bool copyFile(const std::string& src, const std::string& dst) {
    // Regular files of the card only (opened without waiting for a FIFO's writer, through no link).
    const int in = FS_nOpenCardFile(src.c_str(), FS_CARD_FILE_BYTES);
    if (in < 0) return false;
    struct stat st;
    const int out = fstat(in, &st) == 0 ? FS_nCreateRegularAt(AT_FDCWD, dst.c_str()) : -1;
    if (out < 0) {
        log_me("[%d]%s: cannot create %s: %s", __LINE__, __func__, dst.c_str(), strerror(errno));
        close(in);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    off_t copied = 0;
    bool ok = true;
    while (ok) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; done < n && ok;) {
            const ssize_t w = write(out, buffer.data() + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            else done += w;
        }
        copied += n;
    }
    if (ok && fsync(out) != 0) ok = false;
    struct stat written;
    if (ok && (fstat(out, &written) != 0 || written.st_size != st.st_size || copied != st.st_size)) ok = false;
    if (close(out) != 0) ok = false;
    close(in);
    if (!ok) log_me("[%d]%s: copy of %s to %s failed: %s", __LINE__, __func__, src.c_str(), dst.c_str(), strerror(errno));
    return ok;
}

void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool makeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); i++) {
        if (i != path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Removes the chart files of the internal folder (and the old base maps beside it) except those
// named in keep.
void deleteChartFiles(const std::set<std::string>& keep) {
    const std::string folder = U_CHART_GENERIC_sDevicePath(kInternalFolder);
    if (DIR* dir = opendir(folder.c_str())) {
        std::vector<std::string> doomed;
        while (const dirent* d = readdir(dir)) {
            if (keep.count(d->d_name)) continue;
            std::string name = d->d_name;
            // Temporaries an interrupted update left behind go too.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) name.resize(name.size() - 4);
            if (strstr(name.c_str(), ".jub") || isSegmentName(name.c_str())) doomed.push_back(folder + d->d_name);
        }
        closedir(dir);
        for (const std::string& path : doomed) {
            printf("delete file %s\n", path.c_str());
            unlink(path.c_str());
        }
    }
    for (const char* old : {"zvlbmwd", "zvlbmus"}) {
        const std::string base = U_CHART_GENERIC_sDevicePath("/usr/tessix/") + old;
        unlink((base + ".jub").c_str());
        for (int n = 1; n < kMaxSegments; n++)
            if (unlink((base + "." + segmentKey(n)).c_str()) != 0) break;
    }
    sync();
}

}  // namespace

const char* U_CHART_GENERIC_pcDetailPath(U32 u32Slot) {
    return u32Slot ? s_Slot2Detail.path : s_Slot1Detail.path;
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(const char* cPath) {
    if (same(cPath, kSlot0)) clear(s_Slot1Basemap);
    if (same(cPath, kSlot1)) clear(s_Slot2Basemap);
    const bool found = scan(cPath, [cPath](const Candidate& c) {
        if (!strstr(c.stem.c_str(), "unifie") || c.info.s32PartMajor != U_CHART_GENERIC_BASEMAP_PART) return false;
        printf("has valid jub base map %s, valid %d part %d\n", c.path, c.valid, c.info.s32PartMajor);
        if (same(cPath, kSlot0))
            record(s_Slot1Basemap, c, true);
        else if (same(cPath, kSlot1))
            record(s_Slot2Basemap, c, true);
        else if (same(cPath, kUpdateFolder))
            record(s_UpdateBasemap, c, true);
        else {
            record(s_InternalBasemap, c, false);
            s_bHasInternalBasemap = true;
        }
        return true;
    });
    return found ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid_KsChartDataInPath(const char* cPath) {
    const bool found = scan(cPath, [cPath](const Candidate& c) {
        const S32 part = c.info.s32PartMajor;
        if (part == 590702 || part == 590703 || part == 590705 || part == U_CHART_GENERIC_BASEMAP_PART) return false;
        printf("has valid jub map %s, valid %d\n", c.path, c.valid);
        if (same(cPath, kSlot0)) {
            record(s_Slot1Detail, c, false);
            s_bHasDetailmapInSlot1 = true;
        } else if (same(cPath, kSlot1)) {
            record(s_Slot2Detail, c, false);
            s_bHasDetailmapInSlot2 = true;
        }
        return true;
    });
    return found ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid_VossartChartData(U32) {
    U_CHART_GENERIC_rEngine().vInitQt();
    bHasVossartSdCard = false;
    bAddMapData = false;
    s_bHasInternalBasemap = false;
    s_bHasDetailmapInSlot1 = false;
    s_bHasDetailmapInSlot2 = false;
    clear(s_InternalBasemap);
    clear(s_Slot1Detail);
    clear(s_Slot2Detail);
    U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(kInternalFolder);
    bHasVossartSdCard = s_bHasDetailmapInSlot1 || s_bHasDetailmapInSlot2;
    S32 slot0 = 0;
    if (H_DATABASE_bFetchS32(FCC("CSL0"), &slot0)) H_DATABASE_bUpdateValueS32(FCC("CSL0"), slot0, P_NORMAL);
    return s_bHasInternalBasemap || bHasVossartSdCard ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bHasVossartData(void) {
    return s_bHasInternalBasemap || s_bHasDetailmapInSlot1 || s_bHasDetailmapInSlot2 ? TRUE : FALSE;
}

S32 U_CHART_GENERIC_s32GetVossartBaseMapPartNumber(void) {
    return U_CHART_GENERIC_BASEMAP_PART;
}

BOOLEAN U_CHART_GENERIC_bHasVossartBasemap(const char* cPath) {
    const MapRecord* r = cardBasemap(cPath);
    return r && r->found ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bHasVossartMap(const char* cPath) {
    if (same(cPath, kSlot0)) return s_bHasDetailmapInSlot1 ? TRUE : FALSE;
    if (same(cPath, kSlot1)) return s_bHasDetailmapInSlot2 ? TRUE : FALSE;
    return FALSE;
}

U32 U_CHART_GENERIC_u32GetVossartDataBasemapPartNumber(const char* cPath) {
    const MapRecord* r = cardBasemap(cPath);
    return r ? (U32)r->info.s32PartMajor : 0;
}

U32 U_CHART_GENERIC_u32GetVossartDataBasemapSoftwareNumber(const char* cPath) {
    const MapRecord* r = cardBasemap(cPath);
    return r ? (U32)r->info.s32BuildVersion1000 : 0;
}

U32 U_CHART_GENERIC_u32GetVossartDataBasemapVersionNumber(const char* cPath) {
    const MapRecord* r = cardBasemap(cPath);
    return r ? (U32)r->info.s32PartMinor : 0;
}

U32 U_CHART_GENERIC_u32GetVossartDataCurrentPartNumber(void) {
    return (U32)s_InternalBasemap.info.s32PartMajor;
}

U32 U_CHART_GENERIC_u32GetVossartDataCurrentSoftwareNumber(void) {
    return (U32)s_InternalBasemap.info.s32BuildVersion1000;
}

U32 U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(void) {
    return (U32)s_InternalBasemap.info.s32PartMinor;
}

const char* U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber(void) {
    return s_InternalBasemap.info.buildNumber;
}

U32 U_CHART_GENERIC_u32GetUpdateMapdataPercent(void) {
    return (U32)s32CurrentUpdatePercentage.load();
}

U32 U_CHART_GENERIC_u32InitVossartLibrary(U32 a) {
    return a;
}

BOOLEAN U_CHART_GENERIC_bSetVossartGPSTimeInSec(U32 u32GpsTimeInSec) {
    return U_CHART_GENERIC_rEngine().bSetVossartGPSTimeInSec(u32GpsTimeInSec);
}

U32 U_CHART_GENERIC_u32InitUpdateMapdata(void) {
    s32CurrentUpdatePercentage = 0;
    clear(s_UpdateBasemap);
    return 0;
}

U32 U_CHART_GENERIC_DeleteAllChartFile(void) {
    deleteChartFiles({});
    return 0;
}

// The new map goes to temporaries first, each written whole, synced and compared by size; only
// then are they renamed to their final names (the chart file last, so that the map is detected
// only complete) and the old map's other files removed. A failure removes the temporaries and
// leaves the old map as it was.
U32 U_CHART_GENERIC_CopyAllChartFile(const char* inDirectoryPath) {
    if (!same(inDirectoryPath, kUpdateFolder) || !s_UpdateBasemap.found) return 1;
    const std::string stem = s_UpdateBasemap.name;
    printf("cChartFileName %s\n", stem.c_str());
    const std::string from = U_CHART_GENERIC_sDevicePath(inDirectoryPath);
    const std::string to = U_CHART_GENERIC_sDevicePath(kInternalFolder);
    auto exists = [](const std::string& p) { return access(p.c_str(), F_OK) == 0; };
    // The chart file, then its segments up to the first one missing.
    std::vector<std::string> names;
    int count = exists(from + stem + ".jub") ? 1 : 0;
    bool gap = false;
    if (count) names.push_back(stem + ".jub");
    for (int n = 1; n < kMaxSegments; n++) {
        const std::string name = stem + "." + segmentKey(n);
        if (!exists(from + name)) {
            gap = true;
            continue;
        }
        count++;
        if (!gap) names.push_back(name);
    }
    s32CurrentUpdatePercentage = 0;
    if (names.empty() || names.front() != stem + ".jub") return 1;
    if (!makeFolders(to)) {
        log_me("[%d]%s: cannot create %s", __LINE__, __func__, to.c_str());
        return 1;
    }
    const double q = 100.0 / count;
    std::vector<std::string> written;
    bool ok = true;
    for (size_t i = 0; i < names.size() && ok; i++) {
        const std::string temp = to + names[i] + ".tmp";
        written.push_back(temp);
        ok = copyFile(from + names[i], temp);
        if (!ok) break;
        s32CurrentUpdatePercentage = (S32)(q * (double)(i + 1));
        printf("map data update %d%%\n", (int)s32CurrentUpdatePercentage.load());
    }
    if (ok) {
        // Segments first: the chart file's name makes the map visible.
        for (size_t i = names.size(); i-- > 0 && ok;)
            if (rename(written[i].c_str(), (to + names[i]).c_str()) != 0) {
                log_me("[%d]%s: cannot rename %s: %s", __LINE__, __func__, written[i].c_str(), strerror(errno));
                ok = false;
            }
    }
    if (!ok) {
        for (const std::string& temp : written) unlink(temp.c_str());
        log_me("[%d]%s: map data update from %s failed; the old map stays", __LINE__, __func__, from.c_str());
        return 1;
    }
    syncFolder(to);
    deleteChartFiles(std::set<std::string>(names.begin(), names.end()));
    s32CurrentUpdatePercentage = 100;
    printf("map data update 100%%\n");
    return 0;
}

U32 U_CHART_GENERIC_u32UpdateVossartEmbeddedData(const char* cFromPath) {
    U_CHART_GENERIC_Lock lock;
    bUpdatingData = true;
    U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(cFromPath);
    const U32 rc = U_CHART_GENERIC_CopyAllChartFile(cFromPath);
    if (rc != 0) log_me("[%d]%s: no new map from %s", __LINE__, __func__, cFromPath ? cFromPath : "(none)");
    U32 selection = 0;
    if (H_DATABASE_bFetchU32(FCC("SCSL"), &selection))
        H_DATABASE_bUpdateEverythingU32(FCC("SCSL"), selection, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    bUpdatingData = false;
    clear(s_UpdateBasemap);
    return rc;
}
