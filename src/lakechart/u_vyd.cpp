/*
 * Builds the list of fishing-spot lakes from the cards and answers index queries on it. A load
 * drops the old records, turns each slot's text lines into records, pairs them by position with
 * the sorted folder names, and merges the second slot into the first by name. The result is copied
 * into one pool block behind s_VYDLakeList, and a last pass exchanges folder names where a grid
 * file shows another lake's corner. The getters return pointers into that block, so they last only
 * until the next load. The name search stops early and therefore needs the records in name order.
 */
#include "lakechart/u_vyd.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lakechart/vyd_fishsearch.h"
#include "lakechart/vyd_interface.h"
#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

LQLakeList s_VYDLakeList = {FALSE, 0, nullptr};

namespace {

constexpr U32 kListMaxLine = 255;
// In degrees; about 0.11 m along a meridian.
constexpr double kListSamePoint = 0.000001;
// Keeps the single block requested in U_VYD_bLoadLakeList within the largest pool request.
constexpr U32 kListMaxRecords = H_MEMORY_MAX_REQUEST / sizeof(LQLakeListItem);

// A refused line stays in the vector with valid false, because folders are paired by position and
// dropping it early would shift the lakes after it.
struct ListLine {
    LQLakeListItem item;
    bool valid;
};

// out must hold 20 bytes; "/mnt/mmc0/lakes" takes 15 and the NUL.
void vSlotLakes(U32 slot, char* out) {
    snprintf(out, 20, "/mnt/mmc%1u/lakes", (unsigned)slot);
}

bool bListReal(const char* unit, char* out) {
    return VYD_bRealPath(unit, out) == TRUE;
}

// The next line of a card's text without its line end, its first max + 1 characters at most (so
// that a longer line shows as one); the rest of a longer line is passed over, never held.
bool bTextLine(FILE* f, std::string& line, size_t max) {
    // An empty line returns true with an empty string; false means the file ended before another
    // character. With max 255, up to 256 characters are held, which is enough for bParseLine to
    // see that the line is too long.
    line.clear();
    int c = fgetc(f);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = fgetc(f))
        if (line.size() <= max) line.push_back((char)c);
    return true;
}

bool bInRange(double lon, double lat) {
    // sscanf also accepts "nan" and "inf", which must not get into a record.
    return std::isfinite(lon) && std::isfinite(lat) && std::fabs(lon) <= 180 && std::fabs(lat) <= 90;
}

// One list line into a record; false when it does not parse or does not fit.
bool bParseLine(const char* text, size_t length, LQLakeListItem* item) {
    if (length > kListMaxLine) return false;
    // The name is everything before the first bar, spaces included; an empty name is refused.
    const char* bar = strchr(text, '|');
    if (!bar || bar == text || (size_t)(bar - text) >= sizeof item->cLakeName) return false;
    double v[8];
    // Scanning starts at the bar, so digits in the name cannot be taken for coordinates. Text
    // after the eighth number is ignored.
    if (sscanf(bar, "| %lf | %lf | %lf | %lf | %lf | %lf | %lf | %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
               &v[5], &v[6], &v[7]) != 8)
        return false;
    // The numbers come as longitude, latitude pairs, so even indexes are longitudes.
    for (int i = 0; i < 8; i += 2)
        if (!bInRange(v[i], v[i + 1])) return false;
    // The zeros terminate the name copied below and leave cLakeDir empty until a folder is paired.
    memset(item, 0, sizeof *item);
    memcpy(item->cLakeName, text, (size_t)(bar - text));
    for (int i = 0; i < 40 && item->cLakeName[i]; i++)
        if (item->cLakeName[i] == '[' || item->cLakeName[i] == ']') item->cLakeName[i] = '-';
    item->dLon1 = v[0], item->dLat1 = v[1], item->dLon2 = v[2], item->dLat2 = v[3];
    item->dLon3 = v[4], item->dLat3 = v[5], item->dLon4 = v[6], item->dLat4 = v[7];
    return true;
}

// A slot's list lines, each paired with the slot's n-th lake folder in name order; false when the
// list or the folder cannot be read.
bool bReadSlot(U32 slot, std::vector<ListLine>& lines) {
    char unit[20], real[VYD_PATH_BYTES], list[VYD_PATH_BYTES];
    vSlotLakes(slot, unit);
    if (!bListReal(unit, real) || snprintf(list, sizeof list, "%s/lakelist.txt", real) >= (int)sizeof list)
        return false;
    FILE* file = FS_pOpenCardFile(list, FS_CARD_LIST_BYTES);
    if (!file) return false;
    std::string line;
    // Blank lines are refused by bParseLine but still take an entry, and with it a folder.
    while (bTextLine(file, line, kListMaxLine)) {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const char* text = line.c_str();
        const size_t length = line.size();
        if (lines.size() >= kListMaxRecords) {
            log_me("[%d]%s: lake list %s holds more than %u lakes\n", __LINE__, __func__, list,
                   (unsigned)kListMaxRecords);
            break;
        }
        ListLine entry;
        entry.valid = bParseLine(text, length, &entry.item);
        if (!entry.valid) {
            // bParseLine can return before it writes the item, so a refused entry is cleared here
            // before it is copied.
            memset(&entry.item, 0, sizeof entry.item);
            log_me("[%d]%s: line %u of %s refused\n", __LINE__, __func__, (unsigned)lines.size() + 1, list);
        }
        // The unit's path is stored, not the real one; bGridPoint maps it again when it opens the
        // grid file.
        snprintf(entry.item.cPath, sizeof entry.item.cPath, "%s", unit);
        lines.push_back(entry);
    }
    fclose(file);

    // The card's own folders, in name order.
    std::vector<std::string> folders;
    FS_DIR* d = FS_OpenDir(real);
    if (!d) return false;
    while (TESSIX_DIRENT* e = FS_ReadDir(d))
        if (e->attr == FS_ATTR_DIRECTORY) folders.emplace_back(e->pDirent->d_name);
    FS_CloseDir(d);
    // Directory order is arbitrary, while the pairing needs a fixed one. The comparison is by
    // bytes, so "10" comes before "9".
    std::sort(folders.begin(), folders.end());
    size_t next = 0;
    // The third folder goes to the third line even when that line was refused. Lines left without
    // a folder keep an empty cLakeDir; surplus folders are ignored.
    for (const std::string& name : folders) {
        if (next >= lines.size()) break;
        ListLine& line = lines[next++];
        // The folder still uses up its line, so that the following pairs stay aligned.
        if (name.size() >= sizeof line.item.cLakeDir) {
            log_me("[%d]%s: lake folder %s refused\n", __LINE__, __func__, name.c_str());
            line.valid = false;
        } else {
            memcpy(line.item.cLakeDir, name.c_str(), name.size() + 1);
        }
    }
    return true;
}

// The lower-left point of a folder's grid file in degrees, read by line position.
bool bGridPoint(const LQLakeListItem& r, double* lat, double* lon) {
    char unit[VYD_PATH_BYTES], real[VYD_PATH_BYTES];
    if (!r.cLakeDir[0] ||
        snprintf(unit, sizeof unit, "%s/%s/grid.txt", r.cPath, r.cLakeDir) >= (int)sizeof unit ||
        !bListReal(unit, real))
        return false;
    FILE* file = FS_pOpenCardFile(real, FS_CARD_LIST_BYTES);
    if (!file) return false;
    std::string line;
    double x = NAN, y = NAN;
    int zone = 0;
    bool haveZone = false;
    char key[16];
    for (int number = 1; number <= 6 && bTextLine(file, line, kListMaxLine); number++) {
        const char* text = line.c_str();
        if (number == 3 && sscanf(text, "%15[^,],%lf", key, &x) != 2) x = NAN;
        if (number == 4 && sscanf(text, "%15[^,],%lf", key, &y) != 2) y = NAN;
        // The zone is the number after the second '=': "A=B=16" gives 16. The skipped parts do not
        // count in sscanf's result, hence 1.
        if (number == 6) haveZone = sscanf(text, "%*[^=]%*c%*[^=]%*c%d", &zone) == 1;
    }
    fclose(file);
    if (!std::isfinite(x) || !std::isfinite(y) || !haveZone) return false;
    Vyd_vUTMtoLatLon(x, y, lat, lon, (U32)zone);
    return std::isfinite(*lat) && std::isfinite(*lon);
}

bool bSame(double lat, double lon, const LQLakeListItem& r) {
    return std::fabs(lat - r.dLat1) <= kListSamePoint && std::fabs(lon - r.dLon1) <= kListSamePoint;
}

// The first pass collects records whose folder's grid point differs from corner 1; a grid that
// cannot be read is not a mismatch. The second hands the collected folders round by position. If
// lakes 3 and 5 hold each other's folders, both are collected and each takes the other's name. A
// record that finds no match keeps its folder.
void vCheckFolders(LQLakeListItem* records, U32 count) {
    std::vector<LQMismatchItem> mismatches;
    for (U32 i = 0; i < count; i++) {
        double lat, lon;
        if (!bGridPoint(records[i], &lat, &lon) || bSame(lat, lon, records[i])) continue;
        LQMismatchItem m;
        memset(&m, 0, sizeof m);
        m.u32Index = i;
        // Copied because the second pass may overwrite the record's own name before another record
        // needs it.
        memcpy(m.cLakeDir, records[i].cLakeDir, sizeof m.cLakeDir);
        m.dLat = lat;
        m.dLon = lon;
        m.bMatched = FALSE;
        mismatches.push_back(m);
    }
    log_me("[%d]%s: number of mismatches %d\n", __LINE__, __func__, (int)mismatches.size());
    for (const LQMismatchItem& m : mismatches) {
        LQLakeListItem& record = records[m.u32Index];
        for (LQMismatchItem& other : mismatches) {
            if (other.bMatched || !bSame(other.dLat, other.dLon, record)) continue;
            // A folder goes to one record at most, even if two lakes share a corner.
            other.bMatched = TRUE;
            memcpy(record.cLakeDir, other.cLakeDir, sizeof record.cLakeDir);
            break;
        }
    }
}

// Ends the life of pointers the getters have handed out.
void vFreeList() {
    s_VYDLakeList.bIsLoaded = FALSE;
    s_VYDLakeList.u32NumRecords = 0;
    if (s_VYDLakeList.pRecord) H_MEMORY_vFree(s_VYDLakeList.pRecord);
    s_VYDLakeList.pRecord = nullptr;
}

void vValid(const std::vector<ListLine>& lines, std::vector<LQLakeListItem>& out) {
    for (const ListLine& l : lines)
        if (l.valid) out.push_back(l.item);
}

}  // namespace

BOOLEAN U_VYD_bIsLurecastCard(U32 u32DeviceNum) {
    char unit[40], real[VYD_PATH_BYTES];
    snprintf(unit, sizeof unit, "/mnt/mmc%u/lakes/lakelist.txt", (unsigned)u32DeviceNum);
    return bListReal(unit, real) && FS_GetFileAttributes(real) != FS_ATTR_NONE ? TRUE : FALSE;
}

BOOLEAN U_VYD_bLoadLakeList(VYD_CARD_LOCATION eCardLocation) {
    // Freed first, so each failing return below leaves no list loaded.
    vFreeList();
    std::vector<LQLakeListItem> records;
    // The enum values 0 and 1 serve as the slot number.
    if (eCardLocation == VYD_CARD_LOCATION::MMC0 || eCardLocation == VYD_CARD_LOCATION::MMC1) {
        std::vector<ListLine> lines;
        if (!bReadSlot((U32)eCardLocation, lines)) return FALSE;
        vValid(lines, records);
    } else if (eCardLocation == VYD_CARD_LOCATION::BOTH) {
        std::vector<ListLine> first, second;
        // Both cards must be readable; one alone does not make a merged list.
        if (!bReadSlot(0, first) || !bReadSlot(1, second)) return FALSE;
        vValid(first, records);
        // The scan resumes behind the last position, as both lists are expected in name order.
        // With A, C, E and B, C, D: B goes in at 1, C is found at 2, D goes in at 3, giving A, B,
        // C, D, E.
        size_t from = 0;
        for (const ListLine& line : second) {
            if (!line.valid) continue;
            const char* name = line.item.cLakeName;
            const size_t length = strlen(name);
            size_t at = from;
            bool present = false;
            for (; at < records.size(); at++) {
                const int cmp = strncmp(records[at].cLakeName, name, length);
                if (cmp == 0) {
                    present = true;
                    break;
                }
                if (cmp > 0) break;
            }
            if (present) {
                log_me("[%d]%s: found lake %s at index %d\n", __LINE__, __func__, name, (int)at);
            } else {
                if (records.size() >= kListMaxRecords) continue;
                // In name order, which the prefix search relies on.
                records.insert(records.begin() + (long)at, line.item);
            }
            from = at + 1;
        }
    } else {
        return FALSE;
    }
    const U32 count = (U32)records.size();
    // A list without valid lakes still counts as loaded, with a null pRecord.
    if (count) {
        s_VYDLakeList.pRecord =
            static_cast<LQLakeListItem*>(H_MEMORY_pvMalloc(count * (U32)sizeof(LQLakeListItem)));
        memcpy(s_VYDLakeList.pRecord, records.data(), count * sizeof(LQLakeListItem));
    }
    s_VYDLakeList.u32NumRecords = count;
    s_VYDLakeList.bIsLoaded = TRUE;
    vCheckFolders(s_VYDLakeList.pRecord, count);
    return TRUE;
}

// The early stop depends on name order. With "Ash", "Bear", "Bear Creek", "Cedar", a search for
// "Bear" gives 1 from -1, 2 from 1, and -1 from 2, where "Cedar" compares greater. An empty text
// matches the next record whatever its name.
S32 U_VYD_s32ExistingLakeIndex(const char* pcNewLake, S32 s32Index) {
    if (!s_VYDLakeList.bIsLoaded || !pcNewLake) return -1;
    const size_t length = strlen(pcNewLake);
    for (S32 i = s32Index < -1 ? 0 : s32Index + 1; i >= 0 && (U32)i < s_VYDLakeList.u32NumRecords; i++) {
        const int cmp = strncmp(s_VYDLakeList.pRecord[i].cLakeName, pcNewLake, length);
        if (cmp == 0) return i;
        if (cmp > 0) return -1;
    }
    return -1;
}

// The getters below use this as their only check, so it covers both the loaded flag and the range.
BOOLEAN U_VYD_bIsRecordValid(U32 u32Index) {
    return s_VYDLakeList.bIsLoaded && u32Index < s_VYDLakeList.u32NumRecords ? TRUE : FALSE;
}

char* U_VYD_pGetLakeName(U32 u32Index) {
    return U_VYD_bIsRecordValid(u32Index) ? s_VYDLakeList.pRecord[u32Index].cLakeName : nullptr;
}

char* U_VYD_pGetPath(U32 u32Index) {
    return U_VYD_bIsRecordValid(u32Index) ? s_VYDLakeList.pRecord[u32Index].cPath : nullptr;
}

char* U_VYD_pGetLakeDirectory(U32 u32Index) {
    return U_VYD_bIsRecordValid(u32Index) ? s_VYDLakeList.pRecord[u32Index].cLakeDir : nullptr;
}

U32 U_VYD_u32NumberOfRecords(void) {
    return s_VYDLakeList.bIsLoaded ? s_VYDLakeList.u32NumRecords : 0;
}
