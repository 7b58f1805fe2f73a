// The chart file block cache (see the header).
#include "chartsource/u_chart_cache.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/u_file.h"
#include "chartsource/u_chart_cache_priv.h"
#include "platform/dd_path.h"
#include "runtime/error.h"
#include "runtime/fs.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_task.h"
#include "runtime/u_reset.h"

// Keeps fixed-size blocks of open chart files in memory, so that readers in several tasks share
// one pool instead of reading the card each time. A file takes a slot at open, and its blocks hang
// in that slot's hash chains. Each block sits either in the free pool or in the recency list,
// whose oldest entry is reused once the pool is empty. A failed block load unlocks the mutex and
// jumps back to the recovery point of the calling task, so block reads belong inside
// U_CHART_CACHE_bRunWithRecovery. This recursive mutex guards slots, blocks, lists and the read
// function.
pthread_mutex_t g_U_CHART_CACHE_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

FILE_CONTROL s_sFileControl[U_CHART_CACHE_FILES];
// The block found or loaded last, tried before the hash chains. It must be cleared or replaced
// whenever its block changes owner, or a reader would get another file's bytes.
LOADED_BLOCK s_sLoadedBlock = {U_CHART_CACHE_NONE, 0, nullptr};

namespace {

// Selects the offset within a block; its complement gives the block key. This holds only while the
// block size is a power of two.
constexpr U32 kOffsetMask = U_CHART_CACHE_BLOCK_SIZE - 1;

CACHE_BLOCK s_sBlocks[U_CHART_CACHE_BLOCKS];
alignas(64) U8 s_au8BlockData[U_CHART_CACHE_BLOCKS][U_CHART_CACHE_BLOCK_SIZE];
// Head of the free blocks, chained through pNewer alone; that field therefore has a different
// meaning in the pool than in the recency list.
CACHE_BLOCK* s_psBlockPool = nullptr;
CACHE_BLOCK* s_psOldest = nullptr;
CACHE_BLOCK* s_psMostRecentlyUsed = nullptr;
U_CHART_CACHE_READ_FN s_pfnRead = pread;

struct RECOVERY {
    jmp_buf buf;
    BOOLEAN bArmed;
};

// In the order the tasks are looked for.
constexpr TASK kReaderTasks[] = {CHARTTASK, CHARTINFOTASK, NAVTASK, VIEWTASK,
                                 HTMLTASK,  CHART3DTASK,   MENUTASK};
constexpr U32 kReaders = sizeof kReaderTasks / sizeof kReaderTasks[0];
// Each entry is used only by its own task's thread.
RECOVERY s_asRecovery[kReaders];

// Finds the calling task's own entry by its task id, so that a failure in one task never jumps
// into the stack of another.
RECOVERY* psRecovery() {
    const TASK task = L_TASK_GetID(0);
    for (U32 i = 0; i < kReaders; i++) {
        if (kReaderTasks[i] == task) return &s_asRecovery[i];
    }
    // A reader terminated mid-work no longer reads as its task: it ends here, the unit goes on.
    L_TASK_ExitIfTerminated();
    ERROR_error("u_chart_cache", 1035, "Unknown task requested jump buffer.");
    U_RESET_vReset(FALSE, FALSE);
}

// Keys are multiples of the block size, so their low bits are dropped first; otherwise all blocks
// would share one bucket. The mask needs a power of two as bucket count.
inline U32 u32Bucket(U32 u32Key) {
    return (u32Key >> U_CHART_CACHE_BLOCK_SHIFT) & (U_CHART_CACHE_BUCKETS - 1);
}

// Takes a block out of the recency list. A missing neighbour means the block was at that end, so
// the end pointer moves instead. The block must be listed: for a pooled one this would overwrite
// the list ends.
void vUnlinkRecent(CACHE_BLOCK* b) {
    if (b->pOlder)
        b->pOlder->pNewer = b->pNewer;
    else
        s_psOldest = b->pNewer;
    if (b->pNewer)
        b->pNewer->pOlder = b->pOlder;
    else
        s_psMostRecentlyUsed = b->pOlder;
    b->pOlder = b->pNewer = nullptr;
}

void vAppendRecent(CACHE_BLOCK* b) {
    b->pNewer = nullptr;
    b->pOlder = s_psMostRecentlyUsed;
    if (s_psMostRecentlyUsed)
        s_psMostRecentlyUsed->pNewer = b;
    else
        s_psOldest = b;
    s_psMostRecentlyUsed = b;
}

// Finds the chain through ownerIndex and nearestBlock, so it must run before either is changed for
// a new use. Walking the address of each link lets the head and inner entries be removed the same
// way.
void vUnlinkHash(CACHE_BLOCK* b) {
    CACHE_BLOCK** link = &s_sFileControl[b->ownerIndex].pHashEntry[u32Bucket(b->nearestBlock)];
    while (*link && *link != b) link = &(*link)->pNext;
    if (*link) *link = b->pNext;
    b->pNext = nullptr;
}

// Reuses pNewer as the pool link, so the block must have left the recency list before.
void vPushPool(CACHE_BLOCK* b) {
    b->pOlder = nullptr;
    b->pNext = nullptr;
    b->pNewer = s_psBlockPool;
    s_psBlockPool = b;
}

bool bValidSlot(S32 s32ChartId) {
    return s32ChartId >= 0 && (U32)s32ChartId < U_CHART_CACHE_FILES;
}

// The slot digit of a path in a card's folder ("/mnt/mmc1/..." under the device root); 0 else.
S32 s32UnitOf(const char* path) {
    const std::string mount = DD_PATH_sDevicePath("/mnt/mmc");
    if (strncmp(path, mount.c_str(), mount.size()) != 0) return 0;
    int unit = 0, end = 0;
    // The %n is stored only after the slash has matched. For "1/DIR/x" unit is 1 and end is 2; for
    // "1x/" the number is read but end stays 0, and the path counts as outside a card folder.
    if (sscanf(path + mount.size(), "%d/%n", &unit, &end) != 1 || end == 0) return 0;
    return unit;
}

// Returns a slot's blocks to the pool and releases its descriptor and resident copy. The caller
// holds the mutex. The hash heads are left as they are, because the next open of the slot clears
// them.
void vCloseSlot(U32 u32Slot) {
    FILE_CONTROL& f = s_sFileControl[u32Slot];
    s_sLoadedBlock = {U_CHART_CACHE_NONE, 0, nullptr};
    for (CACHE_BLOCK* b = s_psOldest; b;) {
        // Taken before the block moves, since vPushPool overwrites pNewer and the walk would go on
        // into the pool.
        CACHE_BLOCK* next = b->pNewer;
        if (b->ownerIndex == u32Slot) {
            vUnlinkRecent(b);
            vPushPool(b);
        }
        b = next;
    }
    if (f.device == DEVICE_MMC || f.device == DEVICE_EMMC) {
        close(f.u.fd);
        f.u.fd = -1;
    }
    delete[] f.pu8Resident;
    f.pu8Resident = nullptr;
    f.sAddressBlock = {0, 0};
    // Marks the slot free. Name, type, unit and links stay, so the getters still answer for it
    // until it is opened again.
    f.device = DEVICE_NONE;
}

// Reads exactly count bytes at offset; false on anything less.
bool bReadExactly(int fd, U8* dst, size_t count, U64 offset) {
    while (count > 0) {
        // One read may deliver less than asked, so the loop goes on from where it stopped; end of
        // file (0) and errors (-1) both end it.
        const ssize_t n = s_pfnRead(fd, dst, count, (off_t)offset);
        if (n <= 0) return false;
        dst += n;
        count -= (size_t)n;
        offset += (U64)n;
    }
    return true;
}

}  // namespace

void U_CHART_CACHE_vInit(void) {
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    // Open slots are closed before the lists are rebuilt, because wiping them alone would leak
    // descriptors and resident copies.
    for (U32 i = 0; i < U_CHART_CACHE_FILES; i++) {
        if (s_sFileControl[i].device != DEVICE_NONE) vCloseSlot(i);
    }
    s_psBlockPool = s_psOldest = s_psMostRecentlyUsed = nullptr;
    // The last block is handed out first.
    for (U32 i = 0; i < U_CHART_CACHE_BLOCKS; i++) {
        s_sBlocks[i].ownerIndex = U_CHART_CACHE_NONE;
        s_sBlocks[i].data = s_au8BlockData[i];
        vPushPool(&s_sBlocks[i]);
    }
    for (FILE_CONTROL& f : s_sFileControl) {
        memset(f.pHashEntry, 0, sizeof f.pHashEntry);
        f.device = DEVICE_NONE;
    }
    s_sLoadedBlock = {U_CHART_CACHE_NONE, 0, nullptr};
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
}

// Gives the lowest free slot, or U_CHART_CACHE_NONE when the device is no card or eMMC, the name
// is too long, all slots are taken or the path is no regular file.
U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE device, const char* pbyteFileName,
                                   CHART_FILETYPE eChartFileType) {
    if (device != DEVICE_MMC && device != DEVICE_EMMC) return U_CHART_CACHE_NONE;
    const char* slash = strrchr(pbyteFileName, '/');
    const char* name = slash ? slash + 1 : pbyteFileName;
    // The limit leaves room for the terminating zero, which the strcpy below relies on.
    if (strlen(name) >= sizeof s_sFileControl[0].cFileName) {
        log_me("chart file name too long, skipped: %s", pbyteFileName);
        return U_CHART_CACHE_NONE;
    }
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    U32 slot = 0;
    while (slot < U_CHART_CACHE_FILES && s_sFileControl[slot].device != DEVICE_NONE) slot++;
    if (slot == U_CHART_CACHE_FILES) {
        pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
        return U_CHART_CACHE_NONE;
    }
    // Not blocking: a FIFO left where a chart was expected must not stop the scan.
    const int fd = FS_nOpenCardFile(pbyteFileName, FS_CARD_FILE_BYTES);
    struct stat st;
    // The check is made on the open descriptor rather than the path, so it applies to the very
    // file that will be read.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
        return U_CHART_CACHE_NONE;
    }
    FILE_CONTROL& f = s_sFileControl[slot];
    f.device = device;
    f.unit = device == DEVICE_MMC ? s32UnitOf(pbyteFileName) : 0;
    f.u.fd = fd;
    memset(f.pHashEntry, 0, sizeof f.pHashEntry);
    f.eChartFileType = eChartFileType;
    f.s32EchartIndex = f.s32PortPages2Index = f.s32PanphoIndex = f.s32PsgIndex = f.s32ApIndex = -1;
    strcpy(f.cFileName, name);
    // Kept for the whole time the file is open; block lengths and the bounds of the address block
    // are worked out from this value.
    f.u64FileSize = (U64)st.st_size;
    f.sAddressBlock = {0, 0};
    f.pu8Resident = nullptr;
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return slot;
}

void U_CHART_CACHE_vCloseChartFile(U32 u32ChartIndex) {
    if (u32ChartIndex >= U_CHART_CACHE_FILES) return;
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    if (s_sFileControl[u32ChartIndex].device != DEVICE_NONE) vCloseSlot(u32ChartIndex);
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
}

void U_CHART_CACHE_vCloseAllChartFiles(void) {
    for (U32 i = 0; i < U_CHART_CACHE_FILES; i++) U_CHART_CACHE_vCloseChartFile(i);
}

// Returns the block that starts at u32Key, a multiple of the block size, loading it if needed. The
// caller holds the mutex and must keep it while using the block, since a later load may evict it.
// On a failed read it does not return.
CACHE_BLOCK* U_CHART_CACHE_psBlock(U32 u32Slot, U32 u32Key) {
    // A hit here needs no move in the recency list: the shortcut is set only right after its block
    // was appended, so the block is already the most recent.
    if (CACHE_BLOCK* hit = U_CHART_CACHE_psShortcut(u32Slot, u32Key)) return hit;
    FILE_CONTROL& f = s_sFileControl[u32Slot];
    CACHE_BLOCK** head = &f.pHashEntry[u32Bucket(u32Key)];
    for (CACHE_BLOCK* b = *head; b; b = b->pNext) {
        if (b->nearestBlock == u32Key) {
            vUnlinkRecent(b);
            vAppendRecent(b);
            s_sLoadedBlock = {u32Slot, u32Key, b};
            return b;
        }
    }
    // Cleared before a block is taken, as the evicted block may be the one the shortcut names and
    // the read below may fail.
    s_sLoadedBlock.pCacheBlock = nullptr;
    CACHE_BLOCK* b = s_psBlockPool;
    if (b) {
        s_psBlockPool = b->pNewer;
    } else {
        // With the pool empty every block is listed, so there is an oldest one. It may belong to
        // another slot, or to this very bucket, which is why the chain head is read again only at
        // insertion.
        b = s_psOldest;
        vUnlinkRecent(b);
        vUnlinkHash(b);
    }
    b->pNewer = b->pOlder = b->pNext = nullptr;
    b->ownerIndex = u32Slot;
    // The size kept from the open decides how much the block holds; one byte more is asked for
    // at the end of the file, so that a file that grew fails like one that shrank.
    const U64 size = f.u64FileSize;
    // A key equal to the size is allowed and gives an empty block. Testing this first also keeps
    // size - u32Key from wrapping around.
    bool ok = u32Key <= size;
    U32 length = 0;
    if (ok) {
        // With a block size of 4096, a file of 10000 bytes and key 8192, length is 1808 and 1809
        // bytes are asked for; only a result of exactly 1808 is accepted.
        length = size - u32Key < U_CHART_CACHE_BLOCK_SIZE ? (U32)(size - u32Key) : U_CHART_CACHE_BLOCK_SIZE;
        const size_t ask = length < U_CHART_CACHE_BLOCK_SIZE ? length + 1 : length;
        const ssize_t got = s_pfnRead(f.u.fd, b->data, ask, (off_t)u32Key);
        ok = got == (ssize_t)length;
    }
    if (!ok) {
        // The block is in no list or chain at this point, so it has to go back to the pool before
        // the jump or it would be lost for good.
        b->ownerIndex = U_CHART_CACHE_NONE;
        vPushPool(b);
        U_CHART_CACHE_vFail();
    }
    b->nearestBlock = u32Key;
    b->u32Length = length;
    b->pNext = *head;
    *head = b;
    vAppendRecent(b);
    s_sLoadedBlock = {u32Slot, u32Key, b};
    return b;
}

void U_CHART_CACHE_vLoadBlock(const CHARTCONTEXT2* pChart) {
    if (!bValidSlot(pChart->ChartId) || s_sFileControl[pChart->ChartId].device == DEVICE_NONE)
        U_CHART_CACHE_vFail();
    // Rounds the address down to its block: with 4096-byte blocks, address 10000 loads key 8192.
    U_CHART_CACHE_psBlock((U32)pChart->ChartId, pChart->Address & ~kOffsetMask);
}

// Abandons the current read and never returns. It gives up one level of the recursive mutex, so
// the reader must hold it exactly once here; a second level would stay locked after the jump.
void U_CHART_CACHE_vFail(void) {
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    RECOVERY* r = psRecovery();
    if (!r->bArmed) ERROR_FATAL("Chart read failed outside a recovery point.");
    longjmp(r->buf, 1);
}

jmp_buf* U_CHART_CACHE_pJumpBuffer(void) {
    return &psRecovery()->buf;
}

// Runs pfnRead and returns FALSE if a chart read inside it failed. The jump skips the frames in
// between, so pfnRead must not have objects with destructors alive during a cached read.
BOOLEAN U_CHART_CACHE_bRunWithRecovery(void (*pfnRead)(void* pvArg), void* pvArg) {
    RECOVERY* const r = psRecovery();
    RECOVERY saved;
    // The previous recovery point is saved and put back on both paths, so calls can nest: a
    // failure in the inner call ends only that one, and the outer point is armed again afterwards.
    memcpy(&saved, r, sizeof saved);
    volatile BOOLEAN bReturned = FALSE;
    r->bArmed = TRUE;
    if (setjmp(r->buf) == 0) {
        pfnRead(pvArg);
        bReturned = TRUE;
    }
    memcpy(r, &saved, sizeof saved);
    return bReturned;
}

BOOLEAN U_CHART_CACHE_bGetChartFilename(S32 s32ChartId, char* pFileName) {
    if (!bValidSlot(s32ChartId)) return FALSE;
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    // Copies the whole name field, so pFileName must have room for all of it, however short the
    // name is.
    memcpy(pFileName, s_sFileControl[s32ChartId].cFileName, sizeof s_sFileControl[0].cFileName);
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return TRUE;
}

namespace {

// One field of an open or once-open slot, read under the lock; fallback for unknown slots.
template <typename T>
T field(S32 s32ChartId, T FILE_CONTROL::*member, T fallback) {
    if (!bValidSlot(s32ChartId)) return fallback;
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    const T value = s_sFileControl[s32ChartId].*member;
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return value;
}

}  // namespace

CHART_FILETYPE U_CHART_CACHE_eGetChartFileType(S32 s32ChartId) {
    return field(s32ChartId, &FILE_CONTROL::eChartFileType, CHART_FILETYPE_UNKNOWN);
}
S32 U_CHART_CACHE_s32GetChartDevice(S32 s32ChartId) {
    return field(s32ChartId, &FILE_CONTROL::unit, -1);
}
S32 U_CHART_CACHE_s32GetZV2ChartId(S32 s32ChartId) {
    return field(s32ChartId, &FILE_CONTROL::s32EchartIndex, -1);
}
S32 U_CHART_CACHE_s32GetBP2ChartId(S32 s32ChartId) {
    return field(s32ChartId, &FILE_CONTROL::s32PortPages2Index, -1);
}
S32 U_CHART_CACHE_s32GetPSGChartId(S32 s32ChartId) {
    return field(s32ChartId, &FILE_CONTROL::s32PsgIndex, -1);
}
S32 U_CHART_CACHE_s32GetPPChartId(S32 s32ChartId) {
    return field(s32ChartId, &FILE_CONTROL::s32PanphoIndex, -1);
}
S32 U_CHART_CACHE_s32GetAPChartId(S32 s32ChartId) {
    return field(s32ChartId, &FILE_CONTROL::s32ApIndex, -1);
}

// Replaces the slot's resident copy with the bytes from ulEBSA to ulEBEA. The old copy is deleted
// first, so pointers into it end here even if the call then fails. Equal bounds mean no address
// block: the call succeeds and leaves none resident.
BOOLEAN U_CHART_CACHE_bLoadAddressBlock(S32 s32ChartId, const ADDRESSBLOCK2* psBlock) {
    if (!bValidSlot(s32ChartId)) return FALSE;
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    FILE_CONTROL& f = s_sFileControl[s32ChartId];
    BOOLEAN ok = f.device != DEVICE_NONE;
    if (ok) {
        delete[] f.pu8Resident;
        f.pu8Resident = nullptr;
        f.sAddressBlock = {0, 0};
    }
    if (ok && psBlock->ulEBSA != psBlock->ulEBEA) {
        // ulEBEA is the last byte itself, not one past it: bounds 100 and 199 give 100 bytes and
        // need a file of at least 200.
        ok = psBlock->ulEBSA < psBlock->ulEBEA && psBlock->ulEBEA < f.u64FileSize;
        if (ok) {
            const size_t length = (size_t)psBlock->ulEBEA - psBlock->ulEBSA + 1;
            U8* copy = new U8[length];
            ok = bReadExactly(f.u.fd, copy, length, psBlock->ulEBSA);
            if (ok) {
                // Set only after a complete read, so a resident copy and its bounds are always
                // both present or both absent.
                f.pu8Resident = copy;
                f.sAddressBlock = *psBlock;
            } else {
                delete[] copy;
            }
        }
    }
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return ok;
}

// Links each card file to its companion files by name and returns whether a PP or AP file is among
// them. It covers the slots from 0 up to the first free one, and has to run again after files are
// opened or closed for the links to be current.
BOOLEAN U_CHART_CACHE_bSetupPremiumCharts(void) {
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    U32 n = 0;
    while (n < U_CHART_CACHE_FILES && s_sFileControl[n].device != DEVICE_NONE) n++;
    BOOLEAN bPhotos = FALSE;
    for (U32 a = 0; a < n; a++) {
        FILE_CONTROL& fa = s_sFileControl[a];
        if (fa.eChartFileType == CHART_FILETYPE_PP || fa.eChartFileType == CHART_FILETYPE_AP) bPhotos = TRUE;
        // Links of an earlier call may name files closed since.
        fa.s32EchartIndex = fa.s32PortPages2Index = fa.s32PanphoIndex = fa.s32PsgIndex = fa.s32ApIndex = -1;
        const char* dot = strchr(fa.cFileName, '.');
        if (fa.device != DEVICE_MMC || !dot) {
            // Files not on a card, or without a dot in the name, have no companions and stand as
            // their own chart.
            fa.s32EchartIndex = (S32)a;
            continue;
        }
        const size_t length = (size_t)(dot - fa.cFileName);
        // Compares the part before the first dot: for "LAKE.A" the first four characters must
        // agree. The loop also meets the file itself, so a ZV1 file links to its own slot. Where
        // two files of one type match, the higher slot wins.
        for (U32 b = 0; b < n; b++) {
            const FILE_CONTROL& fb = s_sFileControl[b];
            if (fb.device != DEVICE_MMC || strncmp(fa.cFileName, fb.cFileName, length) != 0) continue;
            switch (fb.eChartFileType) {
                case CHART_FILETYPE_ZV1:
                    fa.s32EchartIndex = (S32)b;
                    break;
                case CHART_FILETYPE_BP2:
                    fa.s32PortPages2Index = (S32)b;
                    break;
                case CHART_FILETYPE_PSG:
                    fa.s32PsgIndex = (S32)b;
                    break;
                case CHART_FILETYPE_PP:
                    fa.s32PanphoIndex = (S32)b;
                    break;
                case CHART_FILETYPE_AP:
                    fa.s32ApIndex = (S32)b;
                    break;
                default:
                    break;
            }
        }
    }
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return bPhotos;
}

// Builds the path of a photo on the card that holds the chart, or nullptr if the name is refused
// or a step fails. The caller owns the returned string; the intermediate ones are freed here.
char* U_CHART_CACHE_pComposeAerialPhotoName(S32 s32ChartId, const char* pFileName) {
    if (!bValidSlot(s32ChartId) || !pFileName) return nullptr;
    // The name comes from the card: it must name a file inside the photo folder.
    const size_t length = strnlen(pFileName, U_CHART_CACHE_PHOTO_NAME_MAX);
    // The length tests come first: they show that the name ends within the limit before strchr and
    // strstr search it for its end.
    if (length == 0 || length >= U_CHART_CACHE_PHOTO_NAME_MAX || strchr(pFileName, '/') ||
        strchr(pFileName, '\\') || strstr(pFileName, ".."))
        return nullptr;
    char* device = U_FILE_psCreateDeviceName("mmc", U_CHART_CACHE_s32GetChartDevice(s32ChartId));
    if (!device) return nullptr;
    char* folder = U_FILE_psComposeFileName(device, "DEVEDIRO/CHARTS/TOPDOWN/");
    H_MEMORY_vFree(device);
    if (!folder) return nullptr;
    char* path = U_FILE_psComposeFileName(folder, pFileName);
    H_MEMORY_vFree(folder);
    return path;
}

void U_CHART_CACHE_vSetReadFunction(U_CHART_CACHE_READ_FN pfnRead) {
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    // A null pointer brings back the normal pread. A replacement must keep its conventions: the
    // count of bytes read, 0 at the end, negative on error.
    s_pfnRead = pfnRead ? pfnRead : pread;
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
}

// Checks that pool, recency list, hash chains and shortcut agree, changing nothing. The first
// mismatch is kept as the reason and ends the remaining walks; pcWhy receives it, cut to u32Size,
// or an empty text when all is well.
BOOLEAN U_CHART_CACHE_bConsistent(char* pcWhy, U32 u32Size) {
    std::string why;
    std::vector<U8> seen(U_CHART_CACHE_BLOCKS, 0);
    constexpr U8 kPooled = 1, kListed = 2;
    auto inside = [](const CACHE_BLOCK* b) { return b >= s_sBlocks && b < s_sBlocks + U_CHART_CACHE_BLOCKS; };
    // Notes where a block was met. Meeting it twice is an error, which also ends the walk of a
    // list that loops back on itself.
    auto mark = [&](const CACHE_BLOCK* b, U8 place) {
        if (!inside(b)) {
            why = "a pointer outside the blocks";
            return false;
        }
        U8& state = seen[(size_t)(b - s_sBlocks)];
        if (state) {
            why = "a block in two places";
            return false;
        }
        state = place;
        return true;
    };
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    U32 pooled = 0, listed = 0;
    for (const CACHE_BLOCK* b = s_psBlockPool; b && why.empty(); b = b->pNewer) {
        if (mark(b, kPooled)) pooled++;
    }
    const CACHE_BLOCK* previous = nullptr;
    for (const CACHE_BLOCK* b = s_psOldest; b && why.empty(); previous = b, b = b->pNewer) {
        if (!mark(b, kListed)) break;
        listed++;
        const FILE_CONTROL* owner =
            b->ownerIndex < U_CHART_CACHE_FILES ? &s_sFileControl[b->ownerIndex] : nullptr;
        if (b->pOlder != previous)
            why = "recency links differ";
        else if (!owner || owner->device == DEVICE_NONE)
            why = "a listed block of a free slot";
        else if ((b->nearestBlock & kOffsetMask) != 0 || b->u32Length > U_CHART_CACHE_BLOCK_SIZE)
            why = "a listed block with a bad key or length";
        else {
            // Counts how often the block appears in the chain its key belongs to. The step limit
            // ends the walk if the chain is circular.
            U32 found = 0, steps = 0;
            for (const CACHE_BLOCK* c = owner->pHashEntry[u32Bucket(b->nearestBlock)];
                 c && steps <= U_CHART_CACHE_BLOCKS; c = c->pNext, steps++)
                found += c == b;
            if (found != 1) why = "a listed block not once in its hash chain";
        }
    }
    if (why.empty() && previous != s_psMostRecentlyUsed) why = "the most recent end differs";
    // Each block must be in exactly one of the two places; a smaller sum means that some block can
    // no longer be reached.
    if (why.empty() && pooled + listed != U_CHART_CACHE_BLOCKS) why = "blocks lost";
    for (U32 s = 0; s < U_CHART_CACHE_FILES && why.empty(); s++) {
        const FILE_CONTROL& f = s_sFileControl[s];
        if (f.device == DEVICE_NONE) continue;
        for (U32 k = 0; k < U_CHART_CACHE_BUCKETS && why.empty(); k++) {
            U32 steps = 0;
            for (const CACHE_BLOCK* c = f.pHashEntry[k]; c && why.empty(); c = c->pNext) {
                // The bounds test must precede the next branch, which uses the pointer's distance
                // from s_sBlocks as an index into seen.
                if (++steps > U_CHART_CACHE_BLOCKS || !inside(c))
                    why = "a hash chain runs wild";
                else if (seen[(size_t)(c - s_sBlocks)] != kListed || c->ownerIndex != s ||
                         u32Bucket(c->nearestBlock) != k)
                    why = "a hash chain holds a block not listed for its slot";
            }
        }
    }
    if (why.empty() && s_sLoadedBlock.pCacheBlock) {
        const CACHE_BLOCK* b = s_sLoadedBlock.pCacheBlock;
        if (!inside(b) || seen[(size_t)(b - s_sBlocks)] != kListed ||
            b->ownerIndex != s_sLoadedBlock.chartIndex || b->nearestBlock != s_sLoadedBlock.nearestBlock)
            why = "the shortcut points elsewhere";
    }
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    if (pcWhy && u32Size) snprintf(pcWhy, u32Size, "%s", why.c_str());
    return why.empty() ? TRUE : FALSE;
}
