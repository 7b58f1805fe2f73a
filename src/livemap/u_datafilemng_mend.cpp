// Damaged sounding logs: a log whose header no longer seals it keeps every sounding it holds. The
// damaged file is set aside under a ".damaged" name, and a log sealed again from its samples takes
// its place; a log with nothing readable is only set aside. Each is logged.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <cmath>
#include <set>
#include <string>

#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_format.h"
#include "livemap/u_datafilemng_internal.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"

namespace {

// Logs of versions this system does not read are another program's: told once, left alone.
std::set<std::string> s_foreign;

bool bSetAside(const char* pcPath, const char* pcWhy) {
    char aside[300];
    if (FS_bSetAside(pcPath, aside, sizeof aside)) {
        log_me("[%d]%s: %s %s, nothing readable: set aside as %s\n", __LINE__, __func__, pcPath, pcWhy,
               aside);
        return true;
    }
    log_me("[%d]%s: %s %s, nothing readable; cannot be set aside (%s)\n", __LINE__, __func__, pcPath, pcWhy,
           strerror(errno));
    return false;
}

}  // namespace

QZLOG_STATE DATAFILEMNG_eMendLog(const char* pcPath, QZLOG_HEADER* pHeader) {
    FILE* f = QZLOG_fpOpenRegular(pcPath);
    if (!f) return QZLOG_LEFT;
    U8 head[QZLOG_HEADER_SIZE + QZLOG_SUBHEADER_SIZE] = {};
    const size_t got = fread(head, 1, sizeof head, f);
    QZLOG_HEADER h{};
    QZLOG_vDecodeHeader(head, &h);
    const bool known = got >= 4 && (h.u32Version == QZLOG_VERSION_10 || h.u32Version == QZLOG_VERSION_11);
    if (got >= 4 && !known) {
        fclose(f);
        if (s_foreign.insert(pcPath).second)
            log_me("[%d]%s: %s is of version %u, not read here; left as it is\n", __LINE__, __func__, pcPath,
                   (unsigned)h.u32Version);
        return QZLOG_LEFT;
    }
    const U32 start = known ? QZLOG_u32SamplesStart(h.u32Version) : QZLOG_HEADER_SIZE;
    if (!known || got < start) {
        fclose(f);
        return bSetAside(pcPath, "has no whole header") ? QZLOG_SET_ASIDE : QZLOG_LEFT;
    }
    if (QZLOG_bReadable(&h)) {
        fclose(f);
        if (pHeader) *pHeader = h;
        return QZLOG_READABLE;
    }
    const U8 fields = h.u32Version == QZLOG_VERSION_11 ? head[QZLOG_HEADER_SIZE + 3] : 0;
    const U32 size = QZLOG_u32SampleSize(h.u32Version, fields);
    const U32 fileSize = FS_GetFileSize(f);
    const U64 samples = fileSize == 0xFFFFFFFFu || fileSize < start ? 0 : (fileSize - start) / size;
    // The bounds of the positions a sounding can have; the others stay in the file, as the readers
    // pass them over.
    double latMax = -90, latMin = 90, lonMax = -180, lonMin = 180;
    U64 placed = 0;
    U8 s[QZLOG_MAX_SAMPLE_SIZE];
    bool readOk = fseek(f, (long)start, SEEK_SET) == 0;
    for (U64 i = 0; readOk && i < samples; i++) {
        if (fread(s, 1, size, f) != size) break;
        const double lat = QZLOG_dGet(s), lon = QZLOG_dGet(s + 8);
        if (!(std::fabs(lat) <= 90.0) || !(std::fabs(lon) <= 180.0)) continue;
        latMax = lat > latMax ? lat : latMax;
        latMin = lat < latMin ? lat : latMin;
        lonMax = lon > lonMax ? lon : lonMax;
        lonMin = lon < lonMin ? lon : lonMin;
        placed++;
    }
    const char* why = h.u32Closed == 0 ? "not closed" : "with a wrong check word";
    if (placed == 0) {
        fclose(f);
        return bSetAside(pcPath, why) ? QZLOG_SET_ASIDE : QZLOG_LEFT;
    }
    QZLOG_HEADER sealed = h;
    sealed.u32Closed = 1;
    sealed.dLatMax = latMax;
    sealed.dLatMin = latMin;
    sealed.dLongMax = lonMax;
    sealed.dLongMin = lonMin;
    sealed.u32Check = QZLOG_u32CheckWord(h.u32StartTime, latMax, latMin, lonMax, lonMin);
    sealed.u32Count = (U32)(samples > 0xFFFFFFFFu ? 0xFFFFFFFFu : samples);
    QZLOG_vEncodeHeader(&sealed, head);
    // The sealed log is whole on storage before the damaged one moves aside, and the damaged one is
    // aside before the sealed one takes its name: a power cut at any step loses nothing.
    char tmp[300];
    const int w = snprintf(tmp, sizeof tmp, "%s.tmp", pcPath);
    FILE* out = w > 0 && w < (int)sizeof tmp ? DATAFILEMNG_fpCreate(tmp, FALSE) : nullptr;
    bool ok = out != nullptr;
    if (ok) {
        ok = fwrite(head, 1, start, out) == start && fseek(f, (long)start, SEEK_SET) == 0;
        U8 chunk[4096];
        for (U64 left = (U64)samples * size; ok && left > 0;) {
            const size_t n = left < sizeof chunk ? (size_t)left : sizeof chunk;
            ok = fread(chunk, 1, n, f) == n && fwrite(chunk, 1, n, out) == n;
            left -= n;
        }
        ok = DATAFILEMNG_bFinishFile(out) && ok;
    }
    fclose(f);
    char aside[300] = "";
    const bool moved = ok && FS_bSetAside(pcPath, aside, sizeof aside);
    // Through the card's own folders, as the sealed copy was made.
    ok = moved && FS_nRenameAt(AT_FDCWD, tmp, AT_FDCWD, pcPath) == 0;
    if (!ok) {
        const int e = errno;
        if (moved) FS_nRenameAt(AT_FDCWD, aside, AT_FDCWD, pcPath);
        if (out) FS_nRemoveAt(AT_FDCWD, tmp);
        errno = e;
        log_me("[%d]%s: %s %s; cannot be mended (%s), left as it is\n", __LINE__, __func__, pcPath, why,
               strerror(errno));
        return QZLOG_LEFT;
    }
    log_me("[%d]%s: %s %s: set aside as %s, sealed again with its %u soundings\n", __LINE__, __func__, pcPath,
           why, aside, (unsigned)sealed.u32Count);
    DataFileMng_Index.bIndexSyncRequired = TRUE;
    if (pHeader) *pHeader = sealed;
    return QZLOG_MENDED;
}
