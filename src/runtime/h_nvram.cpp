#include "runtime/h_nvram.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/dd_path.h"
#include "platform/dd_util.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"
#include "runtime/model.h"

const char* const tessix_filenames[nfCOUNT] = {"sonar.dat", "personal.dat", "nvr_statbit.dat",
                                               "nvr_entries.dat"};

const FOURCHARID H_NVRAM_UnitHeaderKeys[NVR_UNIT_HEADER_ENTRIES] = {
    FCC("NVER"),    FCC("CREV"),    FCC("SCFO"),    FCC("SMDL"),    FCC("SENB"),
    FCC("SENU"),    FCC("SEDB"),    FCC("SEDU"),    FCC("SEIB"),    FCC("SEIU"),
    FCC("SETB"),    FCC("SCOM"),    FCC("SSTD"),    FCC("SMAC"),    NVR_HEADER_END,
    NVR_HEADER_END, NVR_HEADER_END, NVR_HEADER_END, NVR_HEADER_END, NVR_HEADER_END,
};

namespace {

constexpr FOURCHARID special_fcids[3] = {FCC("NVER"), FCC("CREV"), FCC("FFST")};
constexpr U32 kNoSlot = 0xFFFFFFFF;
constexpr U32 kEntriesBytes = NVR_SLOTS * 4;
constexpr U32 kStatbitBytes = NVR_STATBIT_WORDS * 4;
constexpr U32 kLastSWord = NVR_S_SLOTS / 32 - 1;  // 1457
constexpr U32 kSpecialWord = NVR_S_SLOTS / 32;    // 1458

constexpr const char* kNewSuffix = ".new";
// Present while a commit is renaming the working copies into place.
constexpr const char* kCommitMarker = "nvr_commit";

// Images of the two slot files as they stand committed plus the writes of the open batch.
U8 s_au8Entries[kEntriesBytes];
U32 s_u32EntriesLen = 0;  // length of "nvr_entries.dat"
U32 fcid_statbits[NVR_STATBIT_WORDS];
U32 s_u32StatbitLen = 0;  // length of "nvr_statbit.dat"
bool s_bLoaded = false;
// Byte form of the bitmap; static because task stacks are small.
U8 s_au8StatbitRaw[kStatbitBytes];

// The working copies of the open batch.
int s_fdNewEntries = -1;
int s_fdNewStatbit = -1;
bool s_bStale = false;        // a working copy may differ from the images
bool s_bUncommitted = false;  // the images hold writes that are not on disk yet

// Enumeration state.
U32 fcread_offset = 0;
U32 fcread_offbit = 0;
U32 fcread_offbno = 0;

std::string pathOf(const char* name) {
    return std::string(L_UTILS_cpGetPathnamePtr()) + "/" + name;
}
std::string pathOf(NVRAM_FILENAMES_ED f) {
    return pathOf(tessix_filenames[f]);
}
std::string newPathOf(NVRAM_FILENAMES_ED f) {
    return pathOf(f) + kNewSuffix;
}

inline U32 getLE(const U8* p) {
    return (U32)p[0] | ((U32)p[1] << 8) | ((U32)p[2] << 16) | ((U32)p[3] << 24);
}
inline void putLE(U8* p, U32 v) {
    p[0] = (U8)v;
    p[1] = (U8)(v >> 8);
    p[2] = (U8)(v >> 16);
    p[3] = (U8)(v >> 24);
}

// Base-36 digit value, or -1 for a character the slot scheme cannot represent.
int digitOf(U8 c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// Keys that the scheme cannot tell apart from another key have no slot.
U32 slotOf(FOURCHARID k) {
    for (U32 i = 0; i < 3; i++) {
        if (k == special_fcids[i]) return NVR_S_SLOTS + i;
    }
    if ((k & 0xFF) != 'S') return kNoSlot;
    U32 slot = 0;
    for (int shift = 8; shift <= 24; shift += 8) {
        int d = digitOf((U8)(k >> shift));
        if (d < 0) return kNoSlot;
        slot = slot * 36 + (U32)d;
    }
    return slot;
}

FOURCHARID keyOfSlot(U32 slot) {
    if (slot < NVR_S_SLOTS) {
        return MAKE_FOURCHARID('S', DD_UTIL_FormCapNumeric(slot / 1296),
                               DD_UTIL_FormCapNumeric(slot / 36 % 36), DD_UTIL_FormCapNumeric(slot % 36));
    }
    if (slot < NVR_SLOTS) return special_fcids[slot - NVR_S_SLOTS];
    return NVR_NO_KEY;
}

bool isHeaderKey(FOURCHARID k) {
    for (FOURCHARID h : H_NVRAM_UnitHeaderKeys) {
        if (h == NVR_HEADER_END) break;
        if (h == k) return true;
    }
    return false;
}

inline bool bitSet(U32 slot) {
    return (fcid_statbits[slot / 32] >> (slot % 32)) & 1;
}

bool writeAll(int fd, const void* data, size_t n, off_t offset) {
    const U8* p = static_cast<const U8*>(data);
    while (n > 0) {
        ssize_t w = pwrite(fd, p, n, offset);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= (size_t)w;
        offset += w;
    }
    return true;
}

// Reads up to max bytes; -1 when the file exists but cannot be read, 0 when it is missing.
ssize_t readFile(const std::string& path, void* buffer, size_t max) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : -1;
    size_t got = 0;
    U8* p = static_cast<U8*>(buffer);
    while (got < max) {
        ssize_t r = pread(fd, p + got, max - got, (off_t)got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            close(fd);
            return -1;
        }
        if (r == 0) break;
        got += (size_t)r;
    }
    close(fd);
    return (ssize_t)got;
}

bool fsyncDataDir() {
    int fd = open(L_UTILS_cpGetPathnamePtr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Only a plain file of ours decides a commit; anything else under its name is not a marker.
bool markerPresent() {
    struct stat st;
    return lstat(pathOf(kCommitMarker).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Logs the step of a write that failed, with errno's reason; false for the caller to return.
bool failed(const char* what) {
    int err = errno;
    log_me("NVRAM - %s failed: %s", what, strerror(err));
    return false;
}

// Renames a damaged entry to its NVR_DAMAGED_SUFFIX name; earlier damaged copies are kept as well.
bool setAside(const std::string& path) {
    char aside[512];
    if (!FS_bSetAside(path.c_str(), aside, sizeof aside)) return failed(("setting aside " + path).c_str());
    log_me("NVRAM - damaged %s kept as %s", path.c_str(), aside);
    return true;
}

void closeBatch(bool bUnlink) {
    if (s_fdNewEntries >= 0) close(s_fdNewEntries);
    if (s_fdNewStatbit >= 0) close(s_fdNewStatbit);
    s_fdNewEntries = s_fdNewStatbit = -1;
    if (bUnlink) {
        unlink(newPathOf(nfFCID_ENTRIES).c_str());
        unlink(newPathOf(nfFCID_STATBIT).c_str());
    }
    s_bStale = false;
}

// Finishes a commit that a crash or a failed rename interrupted, or drops an unfinished batch.
void recover() {
    if (s_fdNewEntries >= 0 || s_fdNewStatbit >= 0) return;
    std::string marker = pathOf(kCommitMarker);
    if (markerPresent()) {
        for (NVRAM_FILENAMES_ED f : {nfFCID_ENTRIES, nfFCID_STATBIT}) {
            if (exists(newPathOf(f)) && rename(newPathOf(f).c_str(), pathOf(f).c_str()) != 0) return;
        }
        fsyncDataDir();
        unlink(marker.c_str());
        fsyncDataDir();
    } else {
        unlink(newPathOf(nfFCID_ENTRIES).c_str());
        unlink(newPathOf(nfFCID_STATBIT).c_str());
    }
}

bool ensureLoaded() {
    if (s_bLoaded) return true;
    recover();
    memset(s_au8Entries, 0, sizeof s_au8Entries);
    memset(fcid_statbits, 0, sizeof fcid_statbits);
    ssize_t n = readFile(pathOf(nfFCID_ENTRIES), s_au8Entries, sizeof s_au8Entries);
    if (n < 0) return false;
    s_u32EntriesLen = (U32)n;
    memset(s_au8StatbitRaw, 0, sizeof s_au8StatbitRaw);
    n = readFile(pathOf(nfFCID_STATBIT), s_au8StatbitRaw, sizeof s_au8StatbitRaw);
    if (n < 0) return false;
    s_u32StatbitLen = (U32)n;
    // A short bitmap leaves the slots it would cover empty.
    for (U32 w = 0; w < NVR_STATBIT_WORDS; w++) fcid_statbits[w] = getLE(s_au8StatbitRaw + 4 * w);
    s_bLoaded = true;
    return true;
}

// The bitmap as its file holds it.
U8* statbitBytes() {
    for (U32 w = 0; w < NVR_STATBIT_WORDS; w++) putLE(s_au8StatbitRaw + 4 * w, fcid_statbits[w]);
    return s_au8StatbitRaw;
}

int createNew(NVRAM_FILENAMES_ED f) {
    return open(newPathOf(f).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

// Working copies start as copies of the images.
bool openBatch() {
    if (s_fdNewEntries >= 0 && !s_bStale) return true;
    closeBatch(false);
    recover();
    s_fdNewEntries = createNew(nfFCID_ENTRIES);
    s_fdNewStatbit = createNew(nfFCID_STATBIT);
    if (s_fdNewEntries < 0 || s_fdNewStatbit < 0 ||
        !writeAll(s_fdNewEntries, s_au8Entries, s_u32EntriesLen, 0) ||
        !writeAll(s_fdNewStatbit, statbitBytes(), kStatbitBytes, 0)) {
        failed("writing the working copies");
        closeBatch(true);
        return false;
    }
    s_u32StatbitLen = kStatbitBytes;
    return true;
}

// Puts both working copies in place. Once the marker exists the commit is decided: a crash
// from then on is completed by recover() at the next start.
bool commitBatch() {
    if (!s_bUncommitted) {
        closeBatch(true);
        return true;
    }
    if (!openBatch()) return false;
    if (fsync(s_fdNewEntries) != 0 || fsync(s_fdNewStatbit) != 0) {
        failed("flushing the working copies");
        closeBatch(true);
        return false;
    }
    std::string marker = pathOf(kCommitMarker);
    int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        failed("creating the commit marker");
        closeBatch(true);
        return false;
    }
    bool ok = fsync(fd) == 0;
    close(fd);
    ok = ok && fsyncDataDir();
    if (!ok) {
        failed("flushing the commit marker");
        unlink(marker.c_str());
        closeBatch(true);
        return false;
    }
    closeBatch(false);
    recover();
    // Retried by the next commit.
    if (markerPresent()) return failed("putting the working copies in place");
    s_bUncommitted = false;
    return true;
}

bool writeSlot(U32 slot, U32 value) {
    if (!ensureLoaded()) return false;
    // The slot already holds the value: the files would not change.
    if (bitSet(slot) && 4 * slot + 4 <= s_u32EntriesLen && getLE(s_au8Entries + 4 * slot) == value)
        return true;
    if (!openBatch()) return false;
    U8 bytes[4];
    putLE(bytes, value);
    if (!writeAll(s_fdNewEntries, bytes, 4, (off_t)slot * 4)) {
        s_bStale = true;
        return false;
    }
    U32 word = slot / 32;
    U32 bits = fcid_statbits[word] | (1u << (slot % 32));
    putLE(bytes, bits);
    if (!writeAll(s_fdNewStatbit, bytes, 4, (off_t)word * 4)) {
        s_bStale = true;
        return false;
    }
    putLE(s_au8Entries + 4 * slot, value);
    if (4 * slot + 4 > s_u32EntriesLen) s_u32EntriesLen = 4 * slot + 4;
    fcid_statbits[word] = bits;
    s_bUncommitted = true;
    return true;
}

bool readSlot(U32 slot, U32* value) {
    if (slot >= NVR_SLOTS || !ensureLoaded() || !bitSet(slot) || 4 * slot + 4 > s_u32EntriesLen) return false;
    *value = getLE(s_au8Entries + 4 * slot);
    return true;
}

void markUnread(NVR_ENTRY* e) {
    e->id = NVR_NO_KEY;
    e->data = DB_dbFromU32(0xFFFFFFFF);
}

// Next set bit from the enumeration state up to lastWord whose slot has a key and a value.
bool nextStored(U32 lastWord, NVR_ENTRY* e) {
    while (fcread_offset <= lastWord) {
        U32 word = fcid_statbits[fcread_offset];
        U32 b = fcread_offbit ? fcread_offbno + 1 : 0;
        for (; b < 32; b++) {
            if (!(word & (1u << b))) continue;
            fcread_offbit = 1u << b;
            fcread_offbno = b;
            U32 slot = 32 * fcread_offset + b;
            U32 value;
            FOURCHARID key = keyOfSlot(slot);
            if (key == NVR_NO_KEY || !readSlot(slot, &value)) continue;
            e->id = key;
            e->data = DB_dbFromU32(value);
            return true;
        }
        fcread_offset++;
        fcread_offbit = 0;
        fcread_offbno = 0;
    }
    return false;
}

// Record files are replaced whole through a working copy.
bool replaceRecordFile(NVRAM_FILENAMES_ED f, const void* buffer, U32 count) {
    std::vector<U8> content(static_cast<const U8*>(buffer), static_cast<const U8*>(buffer) + count);
    // Bytes beyond the record stay as they were.
    std::vector<U8> old(count + 65536);
    ssize_t n = readFile(pathOf(f), old.data(), old.size());
    if (n < 0) return false;
    if ((U32)n > count) content.insert(content.end(), old.begin() + count, old.begin() + n);
    int fd = createNew(f);
    if (fd < 0) return false;
    bool ok = writeAll(fd, content.data(), content.size(), 0) && fsync(fd) == 0;
    close(fd);
    ok = ok && rename(newPathOf(f).c_str(), pathOf(f).c_str()) == 0;
    if (!ok) {
        unlink(newPathOf(f).c_str());
        return false;
    }
    fsyncDataDir();
    return true;
}

bool readRecordFile(NVRAM_FILENAMES_ED f, void* buffer, U32 count) {
    std::vector<U8> data(count);
    ssize_t n = readFile(pathOf(f), data.data(), count);
    if (n < 0 || (U32)n < count) return false;
    memcpy(buffer, data.data(), count);
    return true;
}

// mkdir -p; existing directories are fine.
void makeDirs(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); pos++) {
        if (pos == path.size() || path[pos] == '/') mkdir(path.substr(0, pos).c_str(), 0777);
    }
}

void makeDirectories() {
    makeDirs(L_UTILS_cpGetPathnamePtr());
    makeDirs(DD_PATH_sDevicePath("/tmp/tessix"));
}

}  // namespace

NVR_STATE H_NVRAM_eInit(void) {
    makeDirectories();
    struct stat st;
    if (stat(L_UTILS_cpGetPathnamePtr(), &st) != 0 || !S_ISDIR(st.st_mode)) return STATE_HARDWARE_FAILURE;
    // Anything but a plain file under the marker's name would refuse every commit for good.
    if (lstat(pathOf(kCommitMarker).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        setAside(pathOf(kCommitMarker));
    recover();
    if (stat(pathOf(nfFCID_STATBIT).c_str(), &st) != 0 || st.st_size == 0) return STATE_VIRGIN;
    return STATE_ACTIVE;
}

BOOLEAN H_NVRAM_bScratchNVR(U32 u32Guard1, U32 u32Guard2) {
    if (u32Guard1 != NVR_SCRATCH_GUARD1 || u32Guard2 != NVR_SCRATCH_GUARD2) return FALSE;
    closeBatch(true);
    unlink(pathOf(kCommitMarker).c_str());
    for (U32 f = 0; f < nfCOUNT; f++) {
        unlink(pathOf((NVRAM_FILENAMES_ED)f).c_str());
        unlink(newPathOf((NVRAM_FILENAMES_ED)f).c_str());
    }
    fsyncDataDir();
    memset(s_au8Entries, 0, sizeof s_au8Entries);
    memset(fcid_statbits, 0, sizeof fcid_statbits);
    s_u32EntriesLen = s_u32StatbitLen = 0;
    s_bUncommitted = false;
    s_bLoaded = true;
    fcread_offset = fcread_offbit = fcread_offbno = 0;
    makeDirectories();
    return TRUE;
}

BOOLEAN H_NVRAM_bIsFactoryKey(FOURCHARID id) {
    return isHeaderKey(id) ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_bOutsideMayWrite(FOURCHARID id) {
    if (isHeaderKey(id) || id == FCC("CCST") || id == FCC("SMSU")) return FALSE;
    return (id & 0xFF) == 'T' ? FALSE : TRUE;
}

BOOLEAN H_NVRAM_bScratchKeepingFactoryKeys(U32 u32Guard1, U32 u32Guard2) {
    if (u32Guard1 != NVR_SCRATCH_GUARD1 || u32Guard2 != NVR_SCRATCH_GUARD2) return FALSE;
    std::vector<NVR_ENTRY> kept;
    for (U32 i = 0; i < NVR_UNIT_HEADER_ENTRIES; i++) {
        NVR_ENTRY e;
        if (H_NVRAM_bReadUnitHeaderEntry(i, &e) && e.id != FCC("NVER")) kept.push_back(e);
    }
    // Kept keys make a store of this format: without its version it would be taken for damaged.
    if (!kept.empty()) kept.push_back({FCC("NVER"), DB_dbFromU32(NVR_VERSION)});
    H_NVRAM_bScratchNVR(u32Guard1, u32Guard2);
    bool ok = true;
    for (const NVR_ENTRY& e : kept) ok = H_NVRAM_bWriteFCID(&e) && ok;
    ok = H_NVRAM_vFlashWriteBack() && ok;
    if (!ok) log_me("NVRAM - the factory keys could not be written back after the wipe");
    return ok ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_vFlashWriteBack(void) {
    return commitBatch();
}

BOOLEAN H_NVRAM_bHasSlot(FOURCHARID FourCharId) {
    return slotOf(FourCharId) != kNoSlot;
}

BOOLEAN H_NVRAM_bSetAsideStore(void) {
    closeBatch(false);
    bool ok = true;
    for (const std::string& path : {pathOf(nfFCID_ENTRIES), pathOf(nfFCID_STATBIT), newPathOf(nfFCID_ENTRIES),
                                    newPathOf(nfFCID_STATBIT), pathOf(kCommitMarker)}) {
        if (exists(path) && !setAside(path)) ok = false;
    }
    fsyncDataDir();
    memset(s_au8Entries, 0, sizeof s_au8Entries);
    memset(fcid_statbits, 0, sizeof fcid_statbits);
    s_u32EntriesLen = s_u32StatbitLen = 0;
    s_bUncommitted = false;
    s_bLoaded = ok;
    fcread_offset = fcread_offbit = fcread_offbno = 0;
    return ok;
}

BOOLEAN H_NVRAM_bWriteFCID(const NVR_ENTRY* pEntry) {
    U32 slot = slotOf(pEntry->id);
    if (slot == kNoSlot) return FALSE;
    return writeSlot(slot, pEntry->data.u32Val);
}

BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY* pEntry) {
    U8 first = (U8)(pEntry->id & 0xFF);
    if (first != 'F' && first != 'S' && !isHeaderKey(pEntry->id)) return FALSE;
    U32 slot = slotOf(pEntry->id);
    U32 value;
    if (slot == kNoSlot || !readSlot(slot, &value)) {
        markUnread(pEntry);
        return FALSE;
    }
    pEntry->data = DB_dbFromU32(value);
    return TRUE;
}

BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 index, NVR_ENTRY* pEntry) {
    if (index >= NVR_UNIT_HEADER_ENTRIES) return FALSE;
    pEntry->id = H_NVRAM_UnitHeaderKeys[index];
    pEntry->data = DB_dbFromU32(0);
    if (pEntry->id == NVR_HEADER_END) {
        pEntry->id = NVR_NO_KEY;
        return FALSE;
    }
    return H_NVRAM_bGetItemByID(pEntry);
}

BOOLEAN H_NVRAM_bGetItemByNumber(U32 slot, NVR_ENTRY* pEntry) {
    U32 value;
    if (!readSlot(slot, &value)) return FALSE;
    pEntry->data = DB_dbFromU32(value);
    return TRUE;
}

BOOLEAN H_NVRAM_bReadSEntry(U32 index, NVR_ENTRY* pEntry) {
    if (index == 0) fcread_offset = fcread_offbit = fcread_offbno = 0;
    if (!ensureLoaded()) return FALSE;
    return nextStored(kLastSWord, pEntry);
}

BOOLEAN H_NVRAM_bReadFEntry(U32 index, NVR_ENTRY* pEntry) {
    if (index == 0) {
        fcread_offset = kSpecialWord;
        fcread_offbit = fcread_offbno = 0;
    }
    if (!ensureLoaded()) return FALSE;
    return nextStored(kSpecialWord, pEntry);
}

BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK* pData) {
    return H_NVRAM_bReadBlock(nfSONAR_DATA, pData, sizeof *pData);
}
BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK* pData) {
    return H_NVRAM_bWriteBlock(nfSONAR_DATA, pData, sizeof *pData);
}
BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK* pData) {
    return H_NVRAM_bReadBlock(nfPERSONAL_DATA, pData, sizeof *pData);
}
BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK* pData) {
    return H_NVRAM_bWriteBlock(nfPERSONAL_DATA, pData, sizeof *pData);
}

BOOLEAN H_NVRAM_bReadBlock(NVRAM_FILENAMES_ED file, void* pBuffer, U32 u32Count) {
    switch (file) {
        case nfSONAR_DATA:
        case nfPERSONAL_DATA:
            return readRecordFile(file, pBuffer, u32Count);
        case nfFCID_ENTRIES:
            if (!ensureLoaded() || u32Count > s_u32EntriesLen) return FALSE;
            memcpy(pBuffer, s_au8Entries, u32Count);
            return TRUE;
        case nfFCID_STATBIT: {
            if (!ensureLoaded() || u32Count > s_u32StatbitLen) return FALSE;
            memcpy(pBuffer, statbitBytes(), u32Count);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

BOOLEAN H_NVRAM_bWriteBlock(NVRAM_FILENAMES_ED file, const void* pBuffer, U32 u32Count) {
    switch (file) {
        case nfSONAR_DATA:
        case nfPERSONAL_DATA:
            return replaceRecordFile(file, pBuffer, u32Count);
        case nfFCID_ENTRIES:
        case nfFCID_STATBIT: {
            U32 limit = file == nfFCID_ENTRIES ? kEntriesBytes : kStatbitBytes;
            if (u32Count > limit || !ensureLoaded()) return FALSE;
            if (file == nfFCID_ENTRIES) {
                memcpy(s_au8Entries, pBuffer, u32Count);
                if (u32Count > s_u32EntriesLen) s_u32EntriesLen = u32Count;
            } else {
                U8* raw = statbitBytes();
                memcpy(raw, pBuffer, u32Count);
                for (U32 w = 0; w < NVR_STATBIT_WORDS; w++) fcid_statbits[w] = getLE(raw + 4 * w);
            }
            s_bStale = true;
            s_bUncommitted = true;
            return commitBatch();
        }
        default:
            return FALSE;
    }
}

BOOLEAN H_NVRAM_bVersionChangeFindAndSave(FOURCHARID FourCharId) {
    NVR_ENTRY e = {FourCharId, DB_dbFromU32(0)};
    if (!H_NVRAM_bGetItemByID(&e)) return FALSE;
    const char* why = nullptr;
    if (!H_NVRAM_bStoredValueFits(FourCharId, e.data.u32Val, &why)) {
        log_me("NVRAM - stored %.4s = 0x%08X refused: %s", reinterpret_cast<const char*>(&FourCharId),
               (unsigned)e.data.u32Val, why);
        return FALSE;
    }
    H_DATABASE_bUpdateValue(FourCharId, e.data, P_NORMAL);
    return TRUE;
}

BOOLEAN H_NVRAM_bStoredValueFits(FOURCHARID id, U32 value, const char** ppcWhy) {
    const char* why = nullptr;
    if (id == FCC("SMDL") && !MODEL_bRegisterModel((MODEL_TYPE)value)) why = "no model of the model table";
    if (id == FCC("SLNG") && value >= NUMBER_OF_LANGUAGES) why = "no language";
    if (ppcWhy) *ppcWhy = why;
    return why ? FALSE : TRUE;
}

void H_NVRAM_vForget(void) {
    closeBatch(false);
    s_bLoaded = false;
    s_bUncommitted = false;
    s_u32EntriesLen = s_u32StatbitLen = 0;
    fcread_offset = fcread_offbit = fcread_offbno = 0;
}
