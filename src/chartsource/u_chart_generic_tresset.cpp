#include "chartsource/u_chart_generic_tresset.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_priv.h"
#include "lakechart/u_vyd.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"

namespace {

constexpr U8 kDirectoryBit = 16;
constexpr size_t kItemMax = 127;  // every text item fits a cleared 128-byte buffer
constexpr U32 kBriefItems = 8, kFullItems = 19;

struct FRPriorityItem {
    const char* cLayerType;
    U32 u32Priority;
};

const FRPriorityItem FRPriorityList[] = {
    {"AUX", 10}, {"AUX1", 11}, {"AUX2", 11}, {"AUX3", 11}, {"QZ", 2},  {"QZ1", 3},  {"QZ2", 3},  {"QZ3", 3},
    {"BT", 6},   {"BT1", 7},   {"BT2", 7},   {"BT3", 7},   {"CT", 12}, {"CT1", 13}, {"CT2", 13}, {"CT3", 13},
    {"IMG", 8},  {"IMG1", 9},  {"IMG2", 9},  {"IMG3", 9},  {"VK", 4},  {"VK1", 5},  {"VK2", 5},  {"VK3", 5},
};

std::string local(const std::string& unit) {
    return U_CHART_GENERIC_sDevicePath(unit.c_str());
}

U8 attributes(const std::string& unit) {
    return FS_GetFileAttributes(local(unit).c_str());
}

bool exists(const std::string& unit) {
    return attributes(unit) != 255;
}

bool isDirectory(const std::string& unit) {
    const U8 a = attributes(unit);
    return a != 255 && (a & kDirectoryBit);
}

std::string slotRoot(U32 slot) {
    return "/mnt/mmc" + std::to_string(slot);
}

// Names of a folder in alphabetical order, "." and ".." left out. kOpenFailed when the folder does
// not open, kListFailed when it opened but could not be listed.
enum class Listing { kOk, kOpenFailed, kListFailed };

Listing listFolder(const std::string& unit, std::vector<std::string>& names) {
    names.clear();
    // The card's own folder: a link in its place lists nothing.
    FS_DIR* d = FS_OpenDir(local(unit).c_str());
    if (!d) return Listing::kOpenFailed;
    while (TESSIX_DIRENT* e = FS_ReadDir(d)) names.emplace_back(e->pDirent->d_name);
    FS_CloseDir(d);
    std::sort(names.begin(), names.end());
    return Listing::kOk;
}

// The first line of a text file, at most 255 characters, as read (line end kept).
bool firstLine(const std::string& unit, std::string& line) {
    FILE* f = FS_pOpenCardFile(local(unit).c_str(), FS_CARD_RECORD_BYTES);
    if (!f) return false;
    char buf[256] = {};
    const bool ok = fgets(buf, sizeof buf, f) != nullptr;
    fclose(f);
    line = ok ? buf : "";
    return ok;
}

// Strips a trailing CR and/or LF, whatever the line end of the card's editor was.
void stripLineEnd(char* text) {
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = 0;
}

// The version text of metadata item 6 ("V15" -> "1.0": tenths are dropped).
void versionText(const char* item, bool empty, char* out, size_t size) {
    int number = 0;
    if (empty)
        snprintf(out, size, "1.5");
    else if (sscanf(item, "V%d", &number) != 1 || number <= 0)
        snprintf(out, size, "1.0");
    else
        snprintf(out, size, "%.1f", (double)(number / 10));
}

// Item 2: lake name and county end at the first comma or apostrophe, the state at the line end.
bool splitLakeItem(const char* item, LAYERITEM& r) {
    auto field = [](const char*& p, const char* stops) {
        const size_t n = strcspn(p, stops);
        std::string s(p, n);
        p += n;
        return s;
    };
    const char* p = item;
    const std::string lake = field(p, ",'");
    std::string county, state;
    if (*p == ',') {
        p++;
        county = field(p, ",'");
        if (*p == ',') {
            p++;
            state = field(p, "\n");
        }
    }
    return U_CHART_GENERIC_bSetRecordText(r.cLakeName, lake.c_str()) &&
           U_CHART_GENERIC_bSetRecordText(r.cCountyName, county.c_str()) &&
           U_CHART_GENERIC_bSetRecordText(r.cStateName, state.c_str());
}

struct MetaFile {
    FILE* f;
    const char* name;
    bool read(void* dst, size_t n) { return fread(dst, 1, n, f) == n; }
    bool u32(U32& v) {
        U8 b[4];
        if (!read(b, 4)) return false;
        v = (U32)b[0] | (U32)b[1] << 8 | (U32)b[2] << 16 | (U32)b[3] << 24;
        return true;
    }
    bool f64(double& v) {
        U8 b[8];
        if (!read(b, 8)) return false;
        U64 bits = 0;
        for (int i = 7; i >= 0; i--) bits = bits << 8 | b[i];
        memcpy(&v, &bits, sizeof v);
        return true;
    }
    // Value of one of the trailing pairs: a header (not checked), then the value.
    bool pairU32(U32& v) {
        U32 header;
        return u32(header) && u32(v);
    }
    bool pairF64(double& v) {
        U32 header;
        return u32(header) && f64(v);
    }
};

bool fail(const char* file, U32 item, const char* why) {
    log_me("[%d]%s: %s item %u: %s, layer refused", __LINE__, __func__, file, (unsigned)item, why);
    return false;
}

bool readItems(MetaFile& m, U32 count, char items[][kItemMax + 1], bool present[]) {
    U8 skip[16];
    if (!m.read(skip, sizeof skip)) return fail(m.name, 0, "no header");
    for (U32 k = 1; k <= count; k++) {
        U32 header;
        if (!m.u32(header)) return fail(m.name, k, "past the end of the file");
        if (header >> 16 != k) return fail(m.name, k, "out of sequence");
        const U32 length = header & 0xFFFF;
        present[k] = length > 0;
        if (length == 0) continue;
        if (k <= kBriefItems) {
            if (length > kItemMax) return fail(m.name, k, "longer than 127 bytes");
            memset(items[k], 0, kItemMax + 1);
            if (!m.read(items[k], length)) return fail(m.name, k, "past the end of the file");
        } else if (fseek(m.f, length, SEEK_CUR) != 0) {
            return fail(m.name, k, "past the end of the file");
        }
    }
    return true;
}

bool metaData(const char* cFileName, LAYERITEM* pRecord, BOOLEAN bWrite, char* pGroupLakeID,
              char* pMapVersion) {
    FILE* f = FS_pOpenCardFile(cFileName, FS_CARD_RECORD_BYTES);
    if (!f) return false;
    MetaFile m{f, cFileName};
    char items[kFullItems + 1][kItemMax + 1] = {};
    bool present[kFullItems + 1] = {};
    bool ok = readItems(m, bWrite ? kFullItems : kBriefItems, items, present);
    for (U32 k : {2u, 3u, 4u, 7u, 8u})
        if (ok && !present[k]) ok = fail(cFileName, k, "missing");
    char version[20];
    if (ok) versionText(items[6], !present[6], version, sizeof version);
    if (ok && !bWrite) {
        ok = U_CHART_GENERIC_bCopyRecordText(pMapVersion, 20, version) &&
             U_CHART_GENERIC_bCopyRecordText(pGroupLakeID, 20, items[8]);
    } else if (ok) {
        LAYERITEM r{};
        double lon = 0, lat = 0;
        U32 priority = 0, unused = 0;
        ok = splitLakeItem(items[2], r) && U_CHART_GENERIC_bSetRecordText(r.cLayerDescriptor, items[3]) &&
             U_CHART_GENERIC_bSetRecordText(r.cLayerType, items[4]) &&
             U_CHART_GENERIC_bSetRecordText(r.cVersion, version) &&
             U_CHART_GENERIC_bSetRecordText(r.cLayerId, items[7]) &&
             U_CHART_GENERIC_bSetRecordText(r.cGroupLakeId, items[8]);
        if (ok && !(m.pairU32(r.u32GroupID) && m.pairU32(r.u32GroupDisplayType) && m.pairU32(priority) &&
                    m.pairU32(r.u32Acres) && m.pairU32(unused) && m.pairF64(lon) && m.pairF64(lat) &&
                    m.pairU32(unused) && m.pairU32(unused)))
            ok = fail(cFileName, kFullItems + 1, "group values past the end of the file");
        if (ok) {
            r.s32Priority = (S32)priority;
            r.dLon = lon;
            r.dLat = lat;
            *pRecord = r;
        }
    }
    fclose(f);
    return ok;
}

// What a scan gathers and where it stands.
struct Scan {
    U32 slot = 0;
    U32 groups = 0;          // the group counter
    bool listFailed = false;  // the card's root could not be listed: the rebuild ends
    bool full = false;        // the list or the slot's cache IDs are used up: no more records
    BOOLEAN* bCS = nullptr;
    BOOLEAN* bSS = nullptr;
};

// The layer folder F of a lake: the lake's own "tkmark", or "tkmark" of a layer sub-folder.
struct LayerFolder {
    std::string lake;   // unit path of the lake folder
    std::string layer;  // the sub-folder, empty for the first layer
    std::string tkmark() const { return layer.empty() ? lake + "/tkmark" : lake + "/" + layer + "/tkmark"; }
    std::string recordPath() const { return layer.empty() ? lake + "/" : lake + "/" + layer + "/"; }
};

// A partial.txt makes a partial record; true when the folder had one (no layer record then).
bool partial(const std::string& F) {
    const std::string marker = F + "/partial.txt";
    if (!exists(marker)) return false;
    std::string line;
    if (firstLine(marker, line) && !line.empty()) {
        if (U_CHART_GENERIC_bAddPartialLayer(line.c_str(), (F + "/").c_str()))
            log_me("[%d]%s: %d cPath %s", __LINE__, __func__, (int)U_CHART_GENERIC_u32NumOfPartialRecords(),
                   (F + "/").c_str());
        else
            log_me("[%d]%s: partial layer of %s refused", __LINE__, __func__, F.c_str());
    }
    return true;
}

// The file of folder F named by the layer's prefix ("%s/%c%cmdata.bin"); empty without a prefix.
std::string prefixed(const std::string& F, const char* name) {
    char prefix[3];
    if (!exists(F + "/setup.bin") || !U_CHART_GENERIC_pGetPrefix(local(F + "/setup.bin").c_str(), prefix)) return "";
    return F + "/" + prefix + name;
}

// Stores a record read from the card at index `at` (the end or an insertion place); false when
// the list or the slot's cache IDs are used up.
bool store(Scan& s, LAYERITEM& r, const LayerFolder& lf, U32 at, U32 group) {
    if (!U_CHART_GENERIC_bSetRecordPath(&r, lf.recordPath().c_str())) {
        log_me("[%d]%s: path of %s does not fit the record, layer refused", __LINE__, __func__, lf.tkmark().c_str());
        return true;
    }
    if (!U_CHART_GENERIC_bCacheIDLeft(s.slot)) {
        s.full = true;
        return false;
    }
    if (!r.cLayerDescriptor[0])
        U_CHART_GENERIC_bSetRecordText(r.cLayerDescriptor, U_CHART_GENERIC_pcFindLayerDescriptor(r.cLayerType));
    r.u32Grouping = group;
    r.eCardType = TRESSET;
    LAYERITEM* p = U_CHART_GENERIC_pAppendLayerRecord();
    if (!p) {
        s.full = true;
        return false;
    }
    *p = r;
    const U32 n = U_CHART_GENERIC_psLayerList()->u32NumRecords - 1;
    if (at < n) {
        U_CHART_GENERIC_vShiftRecords(at, n);
        U_CHART_GENERIC_psLayerList()->pRecord[at] = r;
    } else {
        at = n;
    }
    U_CHART_GENERIC_vSetCacheID(at, s.slot);
    *s.bCS = TRUE;
    return true;
}

// One layer folder of the card scan; returns the index of the record it added, -1 for none.
S32 scanLayer(Scan& s, const LayerFolder& lf, BOOLEAN& validLake) {
    const std::string F = lf.tkmark();
    if (!isDirectory(F) || partial(F)) return -1;
    const std::string meta = prefixed(F, "mdata.bin");
    if (meta.empty() || !exists(meta)) return -1;
    LAYERITEM r{};
    if (!U_CHART_GENERIC_bReadMetaData(local(meta).c_str(), &r, &validLake, TRUE, nullptr, nullptr)) return -1;
    const U32 n = U_CHART_GENERIC_psLayerList()->u32NumRecords;
    if (!store(s, r, lf, n, s.groups) || U_CHART_GENERIC_psLayerList()->u32NumRecords == n) return -1;
    if (!lf.layer.empty() && n >= 1) U_CHART_GENERIC_vReprioritizeLayerList(n);
    return (S32)n;
}

// The lake folders of a card root; calls lake(name) for each. False when the root did not open.
template <typename Fn>
bool forEachLake(Scan& s, bool single, Fn lake) {
    const std::string root = slotRoot(s.slot);
    std::vector<std::string> entries;
    const Listing l = listFolder(root, entries);
    if (l == Listing::kOpenFailed) return false;
    if (l == Listing::kListFailed) {
        log_me("[%d]%s: %s could not be listed", __LINE__, __func__, root.c_str());
        s.listFailed = true;
        return false;
    }
    for (const std::string& e : entries) {
        if (s.full) {
            log_me("[%d]%s: layer list full, the rest of %s is left out", __LINE__, __func__, root.c_str());
            break;
        }
        if (strcasecmp(e.c_str(), "lakes") == 0) {
            if (U_VYD_bIsLurecastCard(s.slot)) {
                *s.bSS = TRUE;
                if (single) log_me("[%d]%s: u32Device %d has lure cast data", __LINE__, __func__, (int)s.slot);
            }
            continue;
        }
        const std::string folder = root + "/" + e;
        if (!isDirectory(folder)) continue;
        std::vector<std::string> subs;
        const Listing sl = listFolder(folder, subs);
        if (sl == Listing::kOpenFailed) continue;
        if (sl == Listing::kListFailed) {
            log_me("[%d]%s: %s could not be listed", __LINE__, __func__, folder.c_str());
            break;
        }
        lake(folder, subs);
    }
    return true;
}

// The scan of one card: every lake folder, its first layer and its layer sub-folders.
void cardScan(Scan& s, bool single) {
    forEachLake(s, single, [&](const std::string& folder, const std::vector<std::string>& subs) {
        BOOLEAN validLake = FALSE;
        bool added = false;
        added |= scanLayer(s, {folder, ""}, validLake) >= 0;
        for (const std::string& sub : subs)
            if (strcasecmp(sub.c_str(), "tkmark") != 0 && !s.full)
                added |= scanLayer(s, {folder, sub}, validLake) >= 0;
        // A lake whose last layer folder failed still has its records: it keeps its own group.
        if (added) s.groups++;
    });
}

// Line 1 (lake name) and line 3 (layer type) of a second-card minfo.txt.
bool readInfo(const std::string& unit, std::string& lake, std::string& type) {
    FILE* f = FS_pOpenCardFile(local(unit).c_str(), FS_CARD_RECORD_BYTES);
    if (!f) return false;
    char l1[256] = {}, l2[256] = {}, l3[256] = {};
    const bool ok = fgets(l1, sizeof l1, f) && fgets(l2, sizeof l2, f) && fgets(l3, sizeof l3, f);
    fclose(f);
    if (!ok) return false;
    lake.assign(l1, strcspn(l1, ",'"));
    type.assign(l3, strnlen(l3, sizeof LAYERITEM::cLayerType - 1));
    return true;
}

// One layer folder of the merge scan; *newLake tells whether its lookup found no known lake.
bool mergeLayer(Scan& s, const LayerFolder& lf, BOOLEAN& validLake, BOOLEAN& newLake) {
    const std::string F = lf.tkmark();
    if (!isDirectory(F) || partial(F)) return false;
    const std::string info = prefixed(F, "minfo.txt");
    if (info.empty()) return false;
    std::string lake, type;
    const bool haveInfo = exists(info) && readInfo(info, lake, type);
    if (haveInfo) *s.bCS = TRUE;
    const std::string meta = prefixed(F, "mdata.bin");
    char groupLakeId[20] = {}, version[20] = {};
    const bool brief =
        U_CHART_GENERIC_bReadMetaData(local(meta).c_str(), nullptr, &validLake, FALSE, groupLakeId, version);
    if (!brief || !haveInfo) return false;
    BOOLEAN newLayer = FALSE;
    S32 group = -1;
    const S32 index = U_CHART_GENERIC_s32FindExistingLayerIndex(lake.c_str(), type.c_str(), groupLakeId, version,
                                                                &newLake, &newLayer, &group);
    if (lf.layer.empty()) log_me("[%d]%s: bNewLake = %d, layer type %s\n", __LINE__, __func__, (int)newLake, type.c_str());
    if (index >= 0 && !newLayer) {
        if (!lf.layer.empty())
            log_me("[%d]%s: found dupe at index %d, lake is %s, layer %s", __LINE__, __func__, (int)index, lake.c_str(),
                   type.c_str());
        return false;
    }
    LAYERITEM r{};
    if (!U_CHART_GENERIC_bReadMetaData(local(meta).c_str(), &r, &validLake, TRUE, nullptr, nullptr)) return false;
    const U32 n = U_CHART_GENERIC_psLayerList()->u32NumRecords;
    U32 at = n, grouping = group < 0 ? s.groups : (U32)group;
    if (!newLake) {
        at = (U32)index;
        log_me("[%d]%s: new layer %s for lake %s, entry number %d\n", __LINE__, __func__, type.c_str(), lake.c_str(),
               (int)at);
    }
    if (!store(s, r, lf, at, grouping) || U_CHART_GENERIC_psLayerList()->u32NumRecords == n) return false;
    if (at >= 1) U_CHART_GENERIC_vReprioritizeLayerList(at);
    return newLake && group < 0;
}

// The second card's layers into the lakes of the first; new lakes get groups of their own.
void mergeScan(Scan& s) {
    forEachLake(s, false, [&](const std::string& folder, const std::vector<std::string>& subs) {
        BOOLEAN validLake = FALSE, newLake = FALSE;
        bool newGroup = mergeLayer(s, {folder, ""}, validLake, newLake);
        for (const std::string& sub : subs)
            if (strcasecmp(sub.c_str(), "tkmark") != 0 && !s.full)
                newGroup |= mergeLayer(s, {folder, sub}, validLake, newLake);
        if (newGroup) {
            log_me("[%d]%s: lake++", __LINE__, __func__);
            s.groups++;
            // The lookup then finds this lake for the second card's later folders.
            U_CHART_GENERIC_vSetLayerListLoaded(s.groups);
        }
    });
}

void logRecords() {
    const LAYERLIST* l = U_CHART_GENERIC_psLayerList();
    for (U32 i = 0; i < l->u32NumRecords; i++) {
        const LAYERITEM& r = l->pRecord[i];
        log_me("[%d]%s: record %d: %s %s %s %s %s %s %s %s %s %d %d %d", __LINE__, __func__, (int)i, r.cLakeName,
               r.cCountyName, r.cStateName, U_CHART_GENERIC_pcRecordPath(&r), r.cLayerType, r.cLayerDescriptor,
               r.cCacheID, r.cLayerId, r.cVersion, (int)r.s32Priority, (int)r.u32GroupID, (int)r.u32Grouping);
    }
    for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfPartialRecords(); i++)
        log_me("[%d]%s: %d %s %s", __LINE__, __func__, (int)i, U_CHART_GENERIC_pGetPartialLayerPathAt(i),
               U_CHART_GENERIC_pGetPartialProductLayerID(i));
}

}  // namespace

BOOLEAN U_CHART_GENERIC_pGetPrefix(const char* pFile, char pPrefix[3]) {
    pPrefix[0] = pPrefix[1] = pPrefix[2] = 0;
    // A FIFO or device under the name would block the opening task for good.
    const int fd = FS_nOpenCardFile(pFile, FS_CARD_RECORD_BYTES);
    if (fd < 0) return FALSE;
    char setup[24];
    const ssize_t n = read(fd, setup, sizeof setup);
    close(fd);
    if (n != (ssize_t)sizeof setup) {
        log_me("[%d]%s: %s is %d bytes, not 24", __LINE__, __func__, pFile, (int)n);
        return FALSE;
    }
    // The prefix becomes part of file names.
    for (int i = 8; i < 10; i++)
        if (setup[i] == 0 || setup[i] == '/') {
            log_me("[%d]%s: %s has no usable prefix", __LINE__, __func__, pFile);
            return FALSE;
        }
    pPrefix[0] = setup[8];
    pPrefix[1] = setup[9];
    return TRUE;
}

BOOLEAN U_CHART_GENERIC_bReadMetaData(const char* cFileName, LAYERITEM* pRecord, BOOLEAN* bValidLake, BOOLEAN bWrite,
                                      char* pGroupLakeID, char* pMapVersion) {
    *bValidLake = FALSE;
    if (!cFileName || (bWrite && !pRecord) || (!bWrite && (!pGroupLakeID || !pMapVersion))) return FALSE;
    if (!metaData(cFileName, pRecord, bWrite, pGroupLakeID, pMapVersion)) return FALSE;
    if (bWrite) *bValidLake = TRUE;
    return TRUE;
}

S32 U_CHART_GENERIC_s32FindExistingLayerIndex(const char* cNewLake, const char* cLayerType, const char* cGroupLakeId,
                                              const char* cMapVersion, BOOLEAN* bNewLake, BOOLEAN* bNewLayer,
                                              S32* s32Grouping) {
    *s32Grouping = -1;
    *bNewLake = TRUE;
    *bNewLayer = TRUE;
    char type[20] = {};
    snprintf(type, sizeof type, "%s", cLayerType);
    stripLineEnd(type);
    const LAYERLIST* l = U_CHART_GENERIC_psLayerList();
    const U32 count = U_CHART_GENERIC_u32NumOfRecords();
    const U32 groups = U_CHART_GENERIC_u32GetTressetGroups();
    for (U32 g = 0; count > 0 && g <= groups; g++) {
        const U32 first = U_CHART_GENERIC_u32FirstLayerOfGroup(g);
        const LAYERITEM& head = l->pRecord[first];
        if (strcmp(head.cLakeName, cNewLake) != 0 || strcmp(head.cGroupLakeId, cGroupLakeId) != 0) continue;
        *bNewLake = FALSE;
        *s32Grouping = (S32)head.u32Grouping;
        // The group's records lie side by side: its range ends where another group begins.
        U32 end = first;
        while (end < count && l->pRecord[end].u32Grouping == head.u32Grouping) end++;
        for (U32 i = first; i < end; i++) {
            if (strcmp(l->pRecord[i].cLayerType, type) != 0) continue;
            *bNewLayer = FALSE;
            if (!U_CHART_GENERIC_bAddDuplicateLayer(l->pRecord[i].cLayerId, U_CHART_GENERIC_pcRecordPath(&l->pRecord[i]),
                                                    cMapVersion))
                log_me("[%d]%s: duplicate of record %d not recorded", __LINE__, __func__, (int)i);
            return (S32)i;
        }
        log_me("[%d]%s: *bNewLake = %d, add new lake %s %s", __LINE__, __func__, (int)*bNewLake, cNewLake, type);
        return (S32)end;
    }
    log_me("[%d]%s: *bNewLake = %d, add new lake %s %s", __LINE__, __func__, (int)*bNewLake, cNewLake, type);
    return -1;
}

void U_CHART_GENERIC_vSetupTresset(U32 u32Device0, U32 u32Device1, BOOLEAN* bCS0, BOOLEAN* bCS1, BOOLEAN* bSS0,
                                   BOOLEAN* bSS1) {
    U_CHART_GENERIC_vResetLayerLists();
    *bCS0 = *bCS1 = *bSS0 = *bSS1 = FALSE;
    BOOLEAN* cs[2] = {bCS0, bCS1};
    BOOLEAN* ss[2] = {bSS0, bSS1};
    if (u32Device0 && u32Device1) {
        Scan first;
        first.slot = 0;
        first.bCS = bCS0;
        first.bSS = bSS0;
        cardScan(first, false);
        if (first.listFailed) return logRecords();
        if (U_CHART_GENERIC_psLayerList()->u32NumRecords > 0) {
            U_CHART_GENERIC_vSetLayerListLoaded(first.groups);
            Scan second;
            second.slot = 1;
            second.groups = first.groups;
            second.bCS = bCS1;
            second.bSS = bSS1;
            mergeScan(second);
            U_CHART_GENERIC_vSetLayerListLoaded(second.groups);
            log_me("[%d]%s: number of entries = %d, number of lakes = %d\n", __LINE__, __func__,
                   (int)U_CHART_GENERIC_u32NumOfRecords(), (int)second.groups);
        } else {
            u32Device0 = 0;
        }
    }
    if (!U_CHART_GENERIC_psLayerList()->bIsLoaded && (u32Device0 || u32Device1)) {
        Scan s;
        s.slot = u32Device0 ? 0 : 1;
        s.bCS = cs[s.slot];
        s.bSS = ss[s.slot];
        cardScan(s, true);
        U_CHART_GENERIC_vSetLayerListLoaded(s.groups);
    }
    logRecords();
}

U32 U_CHART_GENERIC_u32FlatrulesPriority(const char* pcFolder) {
    for (const FRPriorityItem& row : FRPriorityList)
        if (strcasecmp(row.cLayerType, pcFolder) == 0) return row.u32Priority;
    return 10000;
}

void U_CHART_GENERIC_vAddCard(LK_MAP_CARD_TYPE eCard, U32 u32DeviceNum) {
    if (u32DeviceNum > 1) return;
    const char* card = U_CHART_GENERIC_pcChartCardName(u32DeviceNum);
    const std::string name = card ? card : "";
    const U32 group = U_CHART_GENERIC_psLayerList()->u32NumGroups;
    log_me("[%d]%s: card type %d, devicenum %d, records %d, card name %s", __LINE__, __func__, (int)eCard,
           (int)u32DeviceNum, (int)U_CHART_GENERIC_psLayerList()->u32NumRecords, name.c_str());
    const std::string root = slotRoot(u32DeviceNum);
    // One record of the card's group; false when it could not be added.
    auto add = [&](const char* lake, const char* code, const std::string& path, S32 priority, U32 display,
                   bool reprioritize) {
        LAYERITEM r{};
        const bool fits = U_CHART_GENERIC_bSetRecordText(r.cLakeName, lake) &&
                          U_CHART_GENERIC_bSetRecordText(r.cGroupLakeId, name.c_str()) &&
                          U_CHART_GENERIC_bSetRecordText(r.cLayerType, code) &&
                          U_CHART_GENERIC_bSetRecordText(r.cLayerId, code) &&
                          U_CHART_GENERIC_bSetRecordText(r.cVersion, code) &&
                          U_CHART_GENERIC_bSetRecordText(r.cCountyName, code) &&
                          U_CHART_GENERIC_bSetRecordText(r.cStateName, code) &&
                          U_CHART_GENERIC_bSetRecordText(r.cLayerDescriptor, U_CHART_GENERIC_pcFindLayerDescriptor(code)) &&
                          U_CHART_GENERIC_bSetRecordPath(&r, path.c_str());
        if (!fits || !U_CHART_GENERIC_bCacheIDLeft(u32DeviceNum)) return false;
        r.eCardType = eCard;
        r.u32Grouping = group;
        r.s32Priority = priority;
        r.u32GroupDisplayType = display;
        LAYERITEM* p = U_CHART_GENERIC_pAppendLayerRecord();
        if (!p) return false;
        *p = r;
        const U32 n = U_CHART_GENERIC_psLayerList()->u32NumRecords - 1;
        U_CHART_GENERIC_vSetCacheID(n, u32DeviceNum);
        if (reprioritize && n >= 1) U_CHART_GENERIC_vReprioritizeLayerList(n);
        return true;
    };
    if (eCard == ORBILAY)
        add(name.c_str(), "AER", root + "/", 5, 2, false);
    else
        add(name.c_str(), "2D", root + "/", 1, 1, false);
    if (eCard == TARNMARK_PLUS) add((name + "+").c_str(), "AER", root + "/aer/", 5, 2, false);
    if (eCard == FLATRULES) {
        // Directory order, as the card's file system gives it.
        if (FS_DIR* d = FS_OpenDir(local(root).c_str())) {
            while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
                const std::string n = e->pDirent->d_name;
                if (strcasecmp(n.c_str(), "tkmark") == 0 || !isDirectory(root + "/" + n + "/tkmark"))
                    continue;
                if (!add(name.c_str(), n.c_str(), root + "/" + n + "/",
                         (S32)U_CHART_GENERIC_u32FlatrulesPriority(n.c_str()), 1, true))
                    log_me("[%d]%s: layer folder %s refused", __LINE__, __func__, n.c_str());
            }
            FS_CloseDir(d);
        }
    }
    U_CHART_GENERIC_vSetLayerListLoaded(group + 1);
    const LAYERLIST* l = U_CHART_GENERIC_psLayerList();
    for (U32 i = 0; i < l->u32NumRecords; i++) {
        const LAYERITEM& r = l->pRecord[i];
        log_me("[%d]%s: record %d: %s %s %s %s %s %s %s %s %d %d", __LINE__, __func__, (int)i, r.cLakeName,
               r.cCountyName, r.cStateName, U_CHART_GENERIC_pcRecordPath(&r), r.cLayerType, r.cLayerDescriptor,
               r.cCacheID, r.cLayerId, (int)r.s32Priority, (int)r.u32Grouping);
    }
}
