// Recordings cut off before their close (the power went, the program was killed): their index and
// header are brought level with the pings their .SON files hold when the card comes into service.
// The .SON files, the recorded pings themselves, are only read.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_internal.h"

namespace {

// The fields before the samples never take this much; anything longer is not a record.
constexpr U32 kHeadLimit = 1024;

ssize_t readAt(int fd, U8* b, size_t n, off_t at) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = pread(fd, b + got, n - got, at + (off_t)got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += (size_t)r;
    }
    return (ssize_t)got;
}

bool writeAt(int fd, const U8* b, size_t n, off_t at) {
    size_t put = 0;
    while (put < n) {
        const ssize_t w = pwrite(fd, b + put, n - put, at + (off_t)put);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        put += (size_t)w;
    }
    return true;
}

PING_RECORD_SCAN recordAt(int son, U64 sonSize, U64 at, PING_RECORD_INFO* info) {
    if (at >= sonSize) return PING_RECORD_CUT;
    U8 head[kHeadLimit];
    const U64 left = sonSize - at;
    const ssize_t n = readAt(son, head, left < kHeadLimit ? (size_t)left : kHeadLimit, (off_t)at);
    if (n < 0) return PING_RECORD_BAD;
    return T_MMC_eScanPingRecord(head, (U32)n, left, info);
}

struct BEAM_STATE {
    U32 entries = 0;
    PING_RECORD_INFO first{}, second{}, last{};  // records of the first, second and last entry
};

// Brings one beam's index level with its .SON: entries that all point at whole records of their
// times are kept (the last one checked, the file being written in order), those the .SON holds
// behind them are added. False when the index could not be written.
bool mendBeam(const std::string& folder, int beam, BEAM_STATE* st, U32* added, bool* rebuilt) {
    char son[32], idx[32];
    snprintf(son, sizeof son, "B%03d.SON", beam);
    snprintf(idx, sizeof idx, "B%03d.IDX", beam);
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, folder.c_str());
    if (dirFd < 0) return true;
    const int sfd = FS_nOpenRegularAt(dirFd, son);
    if (sfd < 0) {
        close(dirFd);
        return true;
    }
    struct stat ss;
    const U64 sonSize = fstat(sfd, &ss) == 0 ? (U64)ss.st_size : 0;
    // Opened for writing only where it is a plain file or missing, never through a link.
    struct stat is;
    const bool idxThere = fstatat(dirFd, idx, &is, AT_SYMLINK_NOFOLLOW) == 0;
    if (idxThere && !S_ISREG(is.st_mode)) {
        close(sfd);
        close(dirFd);
        return true;
    }
    const int ifd = openat(dirFd, idx, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    close(dirFd);
    if (ifd < 0) {
        close(sfd);
        return false;
    }
    struct stat ist;
    U64 entries = fstat(ifd, &ist) == 0 ? (U64)ist.st_size / 8 : 0;
    U64 next = 0;  // where the first record not in the index starts
    auto entryAt = [&](U64 i, U32* time, U32* offset) {
        U8 e[8];
        if (readAt(ifd, e, 8, (off_t)(i * 8)) != 8) return false;
        *time = T_MMC_u32GetBE32(e);
        *offset = T_MMC_u32GetBE32(e + 4);
        return true;
    };
    bool keep = false;
    if (entries > 0) {
        U32 t = 0, o = 0;
        PING_RECORD_INFO r{};
        if (entryAt(entries - 1, &t, &o) && recordAt(sfd, sonSize, o, &r) == PING_RECORD_WHOLE &&
            r.u32Time == t) {
            keep = true;
            next = o + r.u64Length;
            st->last = r;
        }
    }
    if (!keep) {
        // An index that points where the .SON has no such record is made again from the start.
        *rebuilt = entries > 0;
        entries = 0;
    }
    bool ok = (U64)ist.st_size == entries * 8 || ftruncate(ifd, (off_t)(entries * 8)) == 0;
    U32 count = 0;
    while (ok) {
        PING_RECORD_INFO r{};
        if (recordAt(sfd, sonSize, next, &r) != PING_RECORD_WHOLE || next > 0xFFFFFFFFull) break;
        U8 e[8];
        T_MMC_vPutBE32(e, r.u32Time);
        T_MMC_vPutBE32(e + 4, (U32)next);
        ok = writeAt(ifd, e, 8, (off_t)((entries + count) * 8));
        count++;
        st->last = r;
        next += r.u64Length;
    }
    st->entries = (U32)(entries + count);
    *added = count;
    // The first two records give the recording's start.
    for (U32 i = 0; i < 2 && i < st->entries; i++) {
        U32 t = 0, o = 0;
        PING_RECORD_INFO r{};
        if (entryAt(i, &t, &o) && recordAt(sfd, sonSize, o, &r) == PING_RECORD_WHOLE)
            (i ? st->second : st->first) = r;
    }
    if (close(ifd) != 0) ok = false;
    close(sfd);
    return ok;
}

// One recording: its folder and its header beside it. Whether anything had to be mended.
bool mendRecording(const std::string& recordFolder, const std::string& stem) {
    const std::string folder = recordFolder + "/" + stem, header = folder + ".DAT";
    U8 b[RECORDING_SUMMARY_SIZE] = {};
    const int hfd = FS_nOpenRegularAt(AT_FDCWD, header.c_str());
    const ssize_t got = hfd >= 0 ? readAt(hfd, b, sizeof b, 0) : -1;
    if (hfd >= 0) close(hfd);
    SONAR_RECORD_THUMB_HEADER h{};
    const bool whole = got == (ssize_t)sizeof b;
    if (whole) {
        T_MMC_vDecodeRecordingHeader(b, &h);
        // A recording with a header of another version is not ours to change.
        if (h.u8Version != SONAR_RECORD_VERSION) return false;
    }
    BEAM_STATE beams[kFileBeams];
    U32 added = 0;
    bool rebuilt = false, ok = true;
    for (int b = 0; b < (int)kFileBeams; b++) {
        U32 n = 0;
        ok = mendBeam(folder, b, &beams[b], &n, &rebuilt) && ok;
        added += n;
    }
    // What the header should say.
    U32 pings = 0, mask = 0;
    const PING_RECORD_INFO* last = nullptr;
    U32 firstPeriod = 0;
    for (int b = 0; b < (int)kFileBeams; b++) {
        const BEAM_STATE& s = beams[b];
        if (!s.entries) continue;
        pings += s.entries;
        mask |= 1u << b;
        if (!last || s.last.u32Number > last->u32Number) last = &s.last;
        for (const PING_RECORD_INFO* r : {&s.first, &s.second})
            if (r->u32Number == 1 && r->u64Length) firstPeriod = r->u32Time;
    }
    if (!pings) return false;
    const U32 lastTime = last->u32Time, lastSize = (U32)last->u64Length;
    const bool level = whole && h.u32NumberOfPings == pings && h.u32TotalTimeMs == lastTime &&
                       h.u32PingSizeBytes == lastSize && (h.u32BeamMask & 0x1F) == mask;
    if (level && !added && !rebuilt) return false;
    if (!whole) {
        // Nothing of the start is known but the name; the beam configuration is today's.
        h = SONAR_RECORD_THUMB_HEADER{};
        h.u8Version = SONAR_RECORD_VERSION;
        h.u8WaterType = 255;
        H_DATABASE_bFetchU32(FCC("SMDL"), &h.u32ModelNumber);
        snprintf(h.RecordingStartWaypoint.sName, sizeof h.RecordingStartWaypoint.sName, "%s.SON",
                 stem.c_str());
        h.u32BeamMask = T_MMC_u32RecordingBeamMaskHigh();
        h.u32FirstPingPeriodMs = firstPeriod;
    } else if (!h.u32FirstPingPeriodMs) {
        h.u32FirstPingPeriodMs = firstPeriod;
    }
    h.u32NumberOfPings = pings;
    h.u32TotalTimeMs = lastTime;
    h.u32PingSizeBytes = lastSize;
    h.u32BeamMask = (h.u32BeamMask & ~0x1Fu) | mask;
    T_MMC_vEncodeRecordingHeader(&h, b);
    if (!level) {
        // Written whole beside it and put in its place, so that no header is ever half written.
        const std::string tmp = header + ".tmp";
        const int fd = FS_nCreateRegularAt(AT_FDCWD, tmp.c_str());
        bool put = fd >= 0 && writeAt(fd, b, sizeof b, 0);
        if (fd >= 0 && close(fd) != 0) put = false;
        put = put && FS_nRenameAt(AT_FDCWD, tmp.c_str(), AT_FDCWD, header.c_str()) == 0;
        if (!put) FS_nRemoveAt(AT_FDCWD, tmp.c_str());
        ok = ok && put;
    }
    log_me("recording %s mended: %u pings, %u of them indexed again%s%s%s", stem.c_str(), (unsigned)pings,
           (unsigned)added, rebuilt ? ", an index made again" : "", whole ? "" : ", its header made again",
           ok ? "" : "; not all could be written");
    return true;
}

}  // namespace

PING_RECORD_SCAN T_MMC_eScanPingRecord(const U8* pu8Head, U32 u32HeadLen, U64 u64Available,
                                       PING_RECORD_INFO* pInfo) {
    PING_RECORD_INFO info{};
    info.u32Number = 0xFFFFFFFFu;
    const U32 have = (U64)u32HeadLen < u64Available ? u32HeadLen : (U32)u64Available;
    // A field that runs past what was read: cut when the file ends there, else too long.
    auto beyond = [&](U64 end) { return end > u64Available ? PING_RECORD_CUT : PING_RECORD_BAD; };
    if (have < 4) return beyond(4);
    const U32 sync = T_MMC_u32GetBE32(pu8Head);
    const U32 low = sync & 0xFF;
    if ((sync >> 8) != 0xC0DEAB || (low != 0x20 && low != 0x21 && low != 0xC0 && low != 0xC1))
        return PING_RECORD_BAD;
    bool haveTime = false;
    U64 samples = 0;
    for (U32 at = 4;;) {
        if (at >= have) return beyond((U64)at + 1);
        const U8 tag = pu8Head[at++];
        const U32 id = tag & 0x3F;
        if (id == 33) {
            if (!haveTime || samples > PING_MAX_SAMPLES) return PING_RECORD_BAD;
            info.u64Length = at + samples;
            if (pInfo) *pInfo = info;
            return info.u64Length > u64Available ? PING_RECORD_CUT : PING_RECORD_WHOLE;
        }
        const U32 size = (tag >> 6) == 0 ? 0 : (tag >> 6) == 1 ? 1 : (tag >> 6) == 2 ? 4 : 8;
        if ((U64)at + size > have) return beyond((U64)at + size);
        U64 v = 0;
        for (U32 i = 0; i < size; i++) v = v << 8 | pu8Head[at + i];
        if (id == 0) info.u32Number = (U32)v;
        if (id == 1) {
            info.u32Time = (U32)v;
            haveTime = true;
        }
        if (id == 32) samples = v;
        at += size;
    }
}

U32 T_MMC_u32MendRecordings(const char* pcRecordFolder) {
    if (!pcRecordFolder) return 0;
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, pcRecordFolder);
    if (dirFd < 0) return 0;
    DIR* d = fdopendir(dirFd);
    if (!d) {
        close(dirFd);
        return 0;
    }
    std::vector<std::string> stems;
    while (dirent* de = readdir(d)) {
        const char* n = de->d_name;
        // The writer's names only: R and five digits.
        if (strlen(n) != 6 || (n[0] != 'R' && n[0] != 'r') || strspn(n + 1, "0123456789") != 5) continue;
        struct stat st;
        if (fstatat(dirFd, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) stems.push_back(n);
    }
    closedir(d);
    U32 mended = 0;
    for (const std::string& s : stems)
        if (mendRecording(pcRecordFolder, s)) mended++;
    return mended;
}

void T_MMC_vMendCardRecordings(int nSlot) {
    if (T_MMC_nRecordingSlot() == nSlot) return;
    const CARD_FLAGS f = T_MMC_sCardFlags(nSlot);
    if (!f.bCardPresent || !f.bWriteEnabled) return;
    T_MMC_u32MendRecordings((T_MMC_sCardRoot(nSlot) + "RECORD").c_str());
}
