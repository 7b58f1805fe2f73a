#include "navstore/t_nav_nvram.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "navstore/t_nav_data.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"

namespace {

constexpr U32 kPathSize = 256;
constexpr const char* kNewSuffix = ".new";

struct Kind {
    NAV_FILE_TYPE eType;
    const char* pcDir;
    U32 u32RecordSize;
    U32 u32Entries;
    U32 u32ScanBytes;  // what the scan puts into the table entry
};

const Kind kKinds[] = {
    {NAV_FILE_WAYPOINT, "wpts", sizeof(WAYPOINT), MAX_WAYPOINTS, sizeof(WAYPOINT)},
    {NAV_FILE_ROUTE, "routes", sizeof(ROUTE), MAX_ROUTES, sizeof(ROUTE)},
    {NAV_FILE_TRACK, "tracks", sizeof(TRACK_V3), MAX_TRACKS, sizeof(TRACK_HEADER)},
};
constexpr const char* kCurrentTrackDir = "cr_track";

const Kind* pKindOf(NAV_FILE_TYPE eType) {
    for (const Kind& k : kKinds)
        if (k.eType == eType) return &k;
    return nullptr;
}

void vDirPath(const char* pcDir, char* pcPath) {
    snprintf(pcPath, kPathSize, "%s/%s", L_UTILS_cpGetPathnamePtr(), pcDir);
}

// Flash writes are frozen at the point of sale, and while the state cannot be read.
bool bFlashWritable(BOOLEAN bOverridePointOfSale) {
    if (bOverridePointOfSale) return true;
    U32 state = 0;
    return H_DATABASE_bFetchU32(FCC("CCST"), &state) && state != STATE_POINT_OF_SALE;
}

// Header and record in one call where the file system takes them whole.
bool bWriteRecord(int fd, const FILE_HEADER& h, const void* pRecord, size_t n) {
    iovec parts[2] = {{const_cast<FILE_HEADER*>(&h), sizeof h}, {const_cast<void*>(pRecord), n}};
    iovec* at = parts;
    int left = 2;
    while (left > 0) {
        const ssize_t done = writev(fd, at, left);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        size_t d = (size_t)done;
        while (left > 0 && d >= at->iov_len) {
            d -= at->iov_len;
            at++;
            left--;
        }
        if (left > 0) {
            at->iov_base = static_cast<char*>(at->iov_base) + d;
            at->iov_len -= d;
        }
    }
    return true;
}

NAV_SYNC_FN s_pfnSync = fsync;

// A power cut must not publish a name whose data never reached the storage.
bool bSyncFile(int fd) {
    return s_pfnSync(fd) == 0;
}

// The folder's entry of a name just made or replaced, on the storage.
void vSyncFolderOf(const char* pcPath) {
    char dir[kPathSize];
    snprintf(dir, sizeof dir, "%s", pcPath);
    char* slash = strrchr(dir, '/');
    if (!slash) return;
    *slash = 0;
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (s_pfnSync(fd) != 0) log_me("NAV - cannot sync %s (%s)", dir, strerror(errno));
    close(fd);
}

// Writes, syncs and closes; the errno of the first failure in *pErr.
bool bWriteAndClose(int fd, const FILE_HEADER& h, const void* pRecord, size_t n, int* pErr) {
    errno = 0;
    bool ok = bWriteRecord(fd, h, pRecord, n) && bSyncFile(fd);
    *pErr = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        *pErr = errno;
    }
    LS_sync();
    return ok;
}

void vSave(NAV_FILE_TYPE eType, const void* pRecord, U16 u16Index, BOOLEAN bOverridePointOfSale) {
    const Kind* k = pKindOf(eType);
    if (!pRecord || u16Index >= k->u32Entries || !bFlashWritable(bOverridePointOfSale)) return;
    char path[kPathSize], work[kPathSize + 8];
    T_NAV_NVRAM_vRecordPath(eType, u16Index, path, sizeof path);
    const FILE_HEADER h = {NAV_FS_VERSION, (U8)eType, NAV_FS_RECORD_VERSION, u16Index};
    int err = 0;
    // A record without a file has no old content to keep: written in place, a process ending
    // half way leaves a short file, which the scan sets aside as damaged.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (bWriteAndClose(fd, h, pRecord, k->u32RecordSize, &err)) {
            vSyncFolderOf(path);
            return;
        }
        log_me("NAV - save of %s failed (%s); the old record stays", path, strerror(err));
        unlink(path);
        return;
    }
    snprintf(work, sizeof work, "%s%s", path, kNewSuffix);
    fd = open(work, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log_me("NAV - cannot write %s (%s); the old record stays", path, strerror(errno));
        return;
    }
    bool ok = bWriteAndClose(fd, h, pRecord, k->u32RecordSize, &err);
    if (ok && rename(work, path) == 0) {
        vSyncFolderOf(path);
        return;
    }
    log_me("NAV - save of %s failed (%s); the old record stays", path, strerror(err ? err : errno));
    remove(work);
}

// Group-slot saves held back while a batch of links is filed: each slot's last content, written
// once when the batch ends.
struct Held {
    int nDepth = 0;
    std::vector<WAYPOINT> records;
    std::vector<U8> marks;  // kHeld, kOverride, kWalked
    std::vector<U16> order;
};
Held s_held;
constexpr U8 kHeld = 1, kOverride = 2, kWalked = 4;

bool bIsGroupRecord(const WAYPOINT& w) {
    return w.u8Status == WPT_STATUS_GROUP_HEADER || w.u8Status == WPT_STATUS_GROUP_BODY;
}

// The held slot a link names, or none.
U16 u16HeldSlot(U16 link) {
    if (!NAV_bIsGroupLink(link)) return NAV_NO_INDEX;
    const U16 slot = NAV_u16GroupSlot(link);
    return slot < MAX_WAYPOINTS && (s_held.marks[slot] & kHeld) ? slot : NAV_NO_INDEX;
}

// Every held slot written, each after the held slots its links name, so that a process ending
// half way leaves no link to a slot whose file is not written yet.
void vWriteHeld() {
    std::vector<std::pair<U16, U32>> stack;  // slot, next link to look at
    for (const U16 start : s_held.order) {
        if (!(s_held.marks[start] & kHeld) || (s_held.marks[start] & kWalked)) continue;
        s_held.marks[start] |= kWalked;
        stack.push_back({start, 0});
        while (!stack.empty()) {
            auto& [slot, next] = stack.back();
            GROUP_SLOT g;
            memcpy(&g, &s_held.records[slot], sizeof g);
            const bool header = g.header.u8Status == WPT_STATUS_GROUP_HEADER;
            const U32 links = header ? 1 : 1 + NAV_GROUP_BODY_ITEMS;
            U16 below = NAV_NO_INDEX;
            while (next < links && below == NAV_NO_INDEX) {
                const U16 link = header      ? g.header.u16FirstBodyIndex
                                 : next == 0 ? g.body.u16NextIndex
                                             : g.body.u16Item[next - 1];
                next++;
                below = u16HeldSlot(link);
                if (below != NAV_NO_INDEX && (s_held.marks[below] & kWalked)) below = NAV_NO_INDEX;
            }
            if (below != NAV_NO_INDEX) {
                s_held.marks[below] |= kWalked;
                stack.push_back({below, 0});
                continue;
            }
            const U16 done = slot;
            stack.pop_back();
            vSave(NAV_FILE_WAYPOINT, &s_held.records[done], done, (s_held.marks[done] & kOverride) != 0);
        }
    }
    for (const U16 slot : s_held.order) s_held.marks[slot] = 0;
    s_held.order.clear();
}

// FALSE when the save is to be written now.
bool bHold(const void* pRecord, U16 u16Index, BOOLEAN bOverridePointOfSale) {
    if (s_held.nDepth == 0 || u16Index >= MAX_WAYPOINTS) return false;
    WAYPOINT w;
    memcpy(&w, pRecord, sizeof w);
    U8& mark = s_held.marks[u16Index];
    if (!bIsGroupRecord(w)) {
        // A later plain record takes the slot's place.
        mark &= (U8) ~(kHeld | kOverride);
        return false;
    }
    if (!(mark & kHeld)) s_held.order.push_back(u16Index);
    mark |= (U8)(kHeld | (bOverridePointOfSale ? kOverride : 0));
    s_held.records[u16Index] = w;
    return true;
}

void vDelete(NAV_FILE_TYPE eType, U16 u16Index, BOOLEAN bOverridePointOfSale) {
    // A file goes only after whatever is held that may have stopped naming it.
    if (!s_held.order.empty()) vWriteHeld();
    if (!bFlashWritable(bOverridePointOfSale)) return;
    char path[kPathSize];
    T_NAV_NVRAM_vRecordPath(eType, u16Index, path, sizeof path);
    FS_Remove(path);
}

bool bEndsWith(const char* s, const char* suffix) {
    const size_t n = strlen(s), m = strlen(suffix);
    return n >= m && strcmp(s + n - m, suffix) == 0;
}

// Whether a record read from a file can be held by its table entry without harm to its readers.
bool bRecordFits(NAV_FILE_TYPE eType, const U8* pRecord) {
    switch (eType) {
        case NAV_FILE_ROUTE: {
            ROUTE r;
            memcpy(&r, pRecord, sizeof r);
            return r.nCount <= MAX_ROUTE_POINTS;
        }
        case NAV_FILE_TRACK: {
            TRACK_HEADER t;
            memcpy(&t, pRecord, sizeof t);
            return t.u16Count <= MAX_TRACK_DELTAS + 1 && t.u16FirstDelta < MAX_TRACK_DELTAS;
        }
        case NAV_FILE_WAYPOINT: {
            WAYPOINT w;
            memcpy(&w, pRecord, sizeof w);
            switch (w.u8Status) {
                case WPT_STATUS_FREE:
                case WPT_STATUS_WAYPOINT:
                case WPT_STATUS_TEMPORARY:
                case WPT_STATUS_MOB:
                case WPT_STATUS_GROUP_HEADER:
                case WPT_STATUS_GROUP_BODY:
                case WPT_STATUS_GROUP_ALLOCATED:
                    return true;
                default:
                    return false;
            }
        }
        default:
            return true;
    }
}

// A file the store cannot load is user data all the same: kept under a name the scan passes over.
void vDamaged(int fd, const char* pcPath, const char* pcWhy) {
    close(fd);
    char aside[kPathSize + 16];
    if (FS_bSetAside(pcPath, aside, sizeof aside))
        log_me("NAV - %s: %s; kept as %s", pcPath, pcWhy, aside);
    else
        log_me("NAV - %s: %s; cannot be set aside (%s), left in place", pcPath, pcWhy, strerror(errno));
}

// Whether the open file has exactly u32Size bytes; reads at its end only.
bool bSizeIs(int fd, U32 u32Size) {
    char tail[2];
    return pread(fd, tail, sizeof tail, (off_t)u32Size - 1) == 1;
}

// One file of the scan: the header and what the table keeps of the record, read in one go with a
// byte more to tell a longer file (a track file's size is checked at its end).
void vScanFile(const Kind& kind, U8* pTable, const char* pcPath, S32* pCounter) {
    const int fd = open(pcPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    U8 buf[sizeof(FILE_HEADER) + sizeof(ROUTE) + 1];
    static_assert(sizeof(ROUTE) >= sizeof(WAYPOINT) && sizeof(ROUTE) >= sizeof(TRACK_HEADER), "scan buffer");
    const size_t whole = sizeof(FILE_HEADER) + kind.u32RecordSize;
    const size_t want = sizeof(FILE_HEADER) + kind.u32ScanBytes + (kind.u32ScanBytes == kind.u32RecordSize);
    const ssize_t got = read(fd, buf, want);
    FILE_HEADER h;
    memcpy(&h, buf, sizeof h);
    if (got < (ssize_t)sizeof h || h.U32FSVersion != NAV_FS_VERSION) {
        vDamaged(fd, pcPath, "foreign or damaged file");
        return;
    }
    if (h.u8Type != kind.eType) {
        // Kept for whatever wrote it; not ours to read here.
        close(fd);
        return;
    }
    if (h.u16Index >= kind.u32Entries) {
        vDamaged(fd, pcPath, "index beyond the table");
        return;
    }
    const bool sizeFits = kind.u32ScanBytes == kind.u32RecordSize
                              ? (size_t)got == whole
                              : (size_t)got == want && bSizeIs(fd, (U32)whole);
    if (!sizeFits) {
        vDamaged(fd, pcPath, "size does not fit its record");
        return;
    }
    const U8* record = buf + sizeof h;
    if (!bRecordFits(kind.eType, record)) {
        vDamaged(fd, pcPath, "counts or status do not fit its record");
        return;
    }
    close(fd);
    memcpy(pTable + (size_t)h.u16Index * kind.u32ScanBytes, record, kind.u32ScanBytes);
    if (kind.eType != NAV_FILE_WAYPOINT) return;
    if (pCounter && *pCounter < (S32)h.u16Index + 1) *pCounter = (S32)h.u16Index + 1;
    T_NAV_DATA_vFixBadTallekIcon(h.u16Index, h.u8Version, reinterpret_cast<WAYPOINT*>(pTable) + h.u16Index);
}

TRACK_V3 s_sTrack;

}  // namespace

void T_NAV_NVRAM_vRecordPath(NAV_FILE_TYPE eType, U32 u32Index, char* pcPath, U32 u32Size) {
    const Kind* k = pKindOf(eType);
    snprintf(pcPath, u32Size, "%s/%s/%u", L_UTILS_cpGetPathnamePtr(), k ? k->pcDir : "", u32Index);
}

void T_NAV_NVRAM_vSaveWaypoint(const void* pRecord, U16 u16Index, BOOLEAN bOverridePointOfSale) {
    if (!pRecord || bHold(pRecord, u16Index, bOverridePointOfSale)) return;
    vSave(NAV_FILE_WAYPOINT, pRecord, u16Index, bOverridePointOfSale);
}

void T_NAV_NVRAM_vSetSyncFunction(NAV_SYNC_FN pfnSync) {
    s_pfnSync = pfnSync ? pfnSync : fsync;
}

void T_NAV_NVRAM_vHoldGroupSlots(BOOLEAN bHold) {
    if (bHold) {
        if (s_held.nDepth++ == 0 && s_held.records.empty()) {
            s_held.records.resize(MAX_WAYPOINTS);
            s_held.marks.assign(MAX_WAYPOINTS, 0);
        }
        return;
    }
    if (s_held.nDepth == 0) return;
    if (--s_held.nDepth == 0) vWriteHeld();
}

void T_NAV_NVRAM_vSaveRoute(const ROUTE_V3* pRoute, U16 u16Index, BOOLEAN bOverridePointOfSale) {
    vSave(NAV_FILE_ROUTE, pRoute, u16Index, bOverridePointOfSale);
}

void T_NAV_NVRAM_vSaveTrack(const TRACK_V3* pTrack, U16 u16Index, BOOLEAN bOverridePointOfSale) {
    vSave(NAV_FILE_TRACK, pTrack, u16Index, bOverridePointOfSale);
}

void T_NAV_NVRAM_vDeleteWaypoint(U16 u16Index, BOOLEAN bOverridePointOfSale) {
    vDelete(NAV_FILE_WAYPOINT, u16Index, bOverridePointOfSale);
}

void T_NAV_NVRAM_vDeleteRoute(U16 u16Index, BOOLEAN bOverridePointOfSale) {
    vDelete(NAV_FILE_ROUTE, u16Index, bOverridePointOfSale);
}

void T_NAV_NVRAM_vDeleteTrack(U16 u16Index, BOOLEAN bOverridePointOfSale) {
    vDelete(NAV_FILE_TRACK, u16Index, bOverridePointOfSale);
}

void T_NAV_NVRAM_vScanData(void* pTableBase, const char* pcDirectory, S32* pCounter) {
    if (!pTableBase || !pcDirectory) return;
    const char* slash = strrchr(pcDirectory, '/');
    const char* name = slash ? slash + 1 : pcDirectory;
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (strcmp(name, k.pcDir) == 0) kind = &k;
    if (!kind) return;
    // Listed without a stat per entry: the size is judged on the open file.
    DIR* dir = opendir(pcDirectory);
    if (!dir) return;
    char path[kPathSize];
    while (struct dirent* e = readdir(dir)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        if (snprintf(path, sizeof path, "%s/%s", pcDirectory, e->d_name) >= (int)sizeof path) continue;
        struct stat st;
        if (e->d_type != DT_REG && (e->d_type != DT_UNKNOWN || stat(path, &st) != 0 || !S_ISREG(st.st_mode)))
            continue;
        // Damaged files kept for a look: what could be read of them is in the log.
        if (FS_bIsSetAsideName(e->d_name)) continue;
        if (bEndsWith(e->d_name, kNewSuffix)) {
            // A save that never reached its rename: the record file beside it is still whole.
            log_me("NAV - %s: unfinished save; removed", path);
            remove(path);
            continue;
        }
        vScanFile(*kind, static_cast<U8*>(pTableBase), path, pCounter);
    }
    closedir(dir);
}

void T_NAV_NVRAM_vScan(TRACK_HEADER* pTrackHeaders, WAYPOINT* pWaypoints, S32* pnMaxUsedWaypoint,
                       ROUTE* pRoutes) {
    char path[kPathSize];
    vDirPath("wpts", path);
    T_NAV_NVRAM_vScanData(pWaypoints, path, pnMaxUsedWaypoint);
    vDirPath("routes", path);
    T_NAV_NVRAM_vScanData(pRoutes, path, nullptr);
    vDirPath("tracks", path);
    T_NAV_NVRAM_vScanData(pTrackHeaders, path, nullptr);
}

BOOLEAN T_NAV_NVRAM_bReadTrack(S32 s32Index, TRACK_V3* pTrack) {
    bool ok = false;
    if (s32Index >= 0 && s32Index < MAX_TRACKS) {
        char path[kPathSize];
        T_NAV_NVRAM_vRecordPath(NAV_FILE_TRACK, (U32)s32Index, path, sizeof path);
        if (FILE* f = fopen(path, "rb")) {
            FILE_HEADER h;
            ok = fread(&h, sizeof h, 1, f) == 1 && h.U32FSVersion == NAV_FS_VERSION &&
                 h.u8Type == NAV_FILE_TRACK && h.u16Index == s32Index &&
                 fread(pTrack, sizeof *pTrack, 1, f) == 1 && fgetc(f) == EOF &&
                 bRecordFits(NAV_FILE_TRACK, (const U8*)&pTrack->sHeader);
            fclose(f);
            if (!ok) log_me("NAV - %s: damaged track file; loaded empty", path);
        }
    }
    if (!ok) memset(pTrack, 0, sizeof *pTrack);
    return ok ? TRUE : FALSE;
}

namespace {

bool bReadAt(int fd, void* pBuffer, size_t uSize, off_t offset) {
    return uSize == 0 || pread(fd, pBuffer, uSize, offset) == (ssize_t)uSize;
}

// T_NAV_NVRAM_bReadTrack's checks, with only the used slots read: a frame draws every saved track
// near the view, and most of a file is unused ring.
bool bReadTrackPoints(S32 s32Index, TRACK_V3* pTrack) {
    if (s32Index < 0 || s32Index >= MAX_TRACKS) return false;
    char path[kPathSize];
    T_NAV_NVRAM_vRecordPath(NAV_FILE_TRACK, (U32)s32Index, path, sizeof path);
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
    FILE_HEADER h;
    const off_t body = sizeof h, slots = body + (off_t)offsetof(TRACK_V3, aDelta);
    bool ok = bReadAt(fd, &h, sizeof h, 0) && h.U32FSVersion == NAV_FS_VERSION &&
              h.u8Type == NAV_FILE_TRACK && h.u16Index == s32Index &&
              bSizeIs(fd, (U32)(sizeof h + sizeof *pTrack)) &&
              bReadAt(fd, pTrack, offsetof(TRACK_V3, aDelta), body) &&
              bRecordFits(NAV_FILE_TRACK, (const U8*)&pTrack->sHeader);
    if (ok) {
        // Points 1 to count - 1 are the slots from the first delta on, round the ring.
        const U32 first = pTrack->sHeader.u16FirstDelta;
        const U32 used = pTrack->sHeader.u16Count > 1 ? pTrack->sHeader.u16Count - 1u : 0u;
        const U32 head = std::min<U32>(used, MAX_TRACK_DELTAS - first);
        const size_t each = sizeof pTrack->aDelta[0];
        ok = bReadAt(fd, &pTrack->aDelta[first], head * each, slots + (off_t)(first * each)) &&
             bReadAt(fd, &pTrack->aDelta[0], (used - head) * each, slots);
    }
    close(fd);
    if (!ok) log_me("NAV - %s: damaged track file; loaded empty", path);
    return ok;
}

}  // namespace

TRACK_V3* T_NAV_NVRAM_pLoadTrackPoints(S32 s32Index) {
    L_MUTEX_LockWait(RES_STATIC_TRACK);
    if (!bReadTrackPoints(s32Index, &s_sTrack)) memset(&s_sTrack, 0, sizeof s_sTrack);
    return &s_sTrack;
}

TRACK_V3* T_NAV_NVRAM_pLoadTrack(S32 s32Index) {
    L_MUTEX_LockWait(RES_STATIC_TRACK);
    T_NAV_NVRAM_bReadTrack(s32Index, &s_sTrack);
    return &s_sTrack;
}

void T_NAV_NVRAM_vReleaseTrack(void) {
    L_MUTEX_Unlock(RES_STATIC_TRACK);
}

void T_NAV_NVRAM_vInit(void) {
    char path[kPathSize];
    const char* dirs[] = {"wpts", "routes", "tracks", kCurrentTrackDir};
    for (const char* d : dirs) {
        vDirPath(d, path);
        if (FS_DIR* dir = FS_OpenDir(path)) {
            FS_CloseDir(dir);
            continue;
        }
        if (mkdir(path, 0755) != 0) log_me("NAV - cannot create %s (%s)", path, strerror(errno));
    }
}

int T_NAV_NVRAM_vRemoveDir(const char* pcDirectory) {
    if (FS_DIR* dir = FS_OpenDir(pcDirectory)) {
        while (TESSIX_DIRENT* e = FS_ReadDir(dir)) FS_Remove((const char*)e->full_name);
        FS_CloseDir(dir);
    }
    return rmdir(pcDirectory);
}

void T_NAV_NVRAM_vErase(void) {
    char path[kPathSize];
    const char* dirs[] = {"wpts", "routes", "tracks", kCurrentTrackDir};
    for (const char* d : dirs) {
        vDirPath(d, path);
        T_NAV_NVRAM_vRemoveDir(path);
    }
}
