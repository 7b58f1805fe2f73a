// The sounding logs: the active log in memory and in "actvelog.qzu", its transfer into closed dated
// logs, the save folders and their sequence numbers, the move of internal logs to a card.
#include "livemap/u_datafilemng.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cmath>

#include "livemap/t_quarvis_live_hooks.h"
#include "livemap/u_datafilemng_format.h"
#include "livemap/u_datafilemng_internal.h"
#include "livemap/u_shorelineextractor.h"
#include "livemap/u_socialdatamng.h"
#include "platform/dd_path.h"
#include "runtime/h_database.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"

DataFileMng_Struct DataFileMng;
DataFileMng_IndexStruct DataFileMng_Index;

namespace {

// Records the number for callers; setting it switches no folder. The folder follows the argument
// of U_DATAFILEMNG_vSetActiveLogPath.
S32 s_s32CurrentDeviceNum = -1;
// Where U_DATAFILEMNG_vMoveFilesToMMC starts looking for a free name for today's logs. It is a
// hint: the exclusive creation in s32ReserveDatedName decides what is really free.
S32 s_s32NextSequence = 0;
// The last transfer could not write its dated copy: the active log file waits for the next one and
// must not be started anew over it.
BOOLEAN s_bTransferPending = FALSE;

const char kInternalFolder[] = "/usr/tessix/qzdata/";
const char kSimFolder[] = "/usr/tessix/qz_sim/";
// Attempts at a free dated name before a transfer or a move gives up.
constexpr int kNameAttempts = 1024;

void vToday(char* pcDate) {
    DATAFILEMNG_vDate((U32)L_CLOCK_tGetWallTime(), pcDate);
}

// Reads two characters as hexadecimal, stopping at the first that is not.
S32 s32Hex2(const char* p) {
    S32 v = 0;
    for (int i = 0; i < 2; i++) {
        const char c = p[i];
        S32 d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // "7F" gives 7 * 16 + 15 = 127; "5x" stops after the first digit and gives 5.
        v = v * 16 + d;
    }
    return v;
}

// The highest sequence of the date among the folder's logs (-1 none); FALSE when it cannot be listed.
BOOLEAN bHighestSequence(const char* pcRealFolder, const char* pcDate, S32* ps32Highest) {
    FS_DIR* d = FS_OpenDir(pcRealFolder);
    if (!d) return FALSE;
    // Starting at -1 lets callers take highest + 1 in every case: an empty folder then yields
    // sequence 0.
    S32 highest = -1;
    while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
        const char* name = e->pDirent->d_name;
        if (!QZLOG_bIsLogFileName(name) || strncmp(name, pcDate, 6) != 0) continue;
        const size_t n = strlen(name);
        // The two digits stand before ".qzu": in "2405170A.qzu", n is 12, the digits start at 6
        // and the value is 10. The date match above ensures n is at least 6, so the pointer stays
        // inside the name.
        const S32 v = s32Hex2(name + n - 6);
        if (v > highest) highest = v;
    }
    FS_CloseDir(d);
    *ps32Highest = highest;
    return TRUE;
}

// Takes the first free dated name of the date from sequence s32From on in the folder, by creating it
// empty; the sequence taken, or -1.
S32 s32ReserveDatedName(const char* pcRealFolder, const char* pcDate, S32 s32From, char* pcPath) {
    // With s32From 3 and the names for 03 and 04 taken, this creates 05 and returns 5. A negative
    // start counts as 0.
    for (S32 seq = s32From < 0 ? 0 : s32From, n = 0; n < kNameAttempts; seq++, n++) {
        char name[32];
        snprintf(name, sizeof name, "%.6s%02X.qzu", pcDate, (unsigned)seq);
        if (!QZLOG_bJoin(pcPath, pcRealFolder, name)) return -1;
        // The empty file holds the name for the caller, who then writes into it or renames a
        // finished copy over it. A caller that gives up has to remove it.
        if (FILE* f = DATAFILEMNG_fpCreate(pcPath, TRUE)) {
            fclose(f);
            return seq;
        }
        // Just a taken name is worth another try; a full or read-only folder would fail for the
        // following sequences too.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Copies u64Bytes from the source's position into the destination; false on a short read or write.
bool bCopyBytes(FILE* src, FILE* dst, U64 u64Bytes) {
    U8 chunk[4096];
    while (u64Bytes > 0) {
        // 10000 bytes go as 4096, 4096 and 1808, so exactly the requested length is copied even
        // when the source holds more.
        const size_t want = u64Bytes < sizeof chunk ? (size_t)u64Bytes : sizeof chunk;
        if (fread(chunk, 1, want, src) != want || fwrite(chunk, 1, want, dst) != want) return false;
        u64Bytes -= want;
    }
    return true;
}

void vChooseFolder(S32 s32DeviceNum) {
    DataFileMng_Struct& m = DataFileMng;
    char folder[256];
    bool ok;
    // Simulation takes precedence over the device number, so a card passed in while simulating is
    // neither selected nor scanned.
    if (DATAFILEMNG_bSimulating()) {
        ok = QZLOG_bRealPath(kSimFolder, folder, sizeof folder);
    } else if (s32DeviceNum < 0) {
        ok = QZLOG_bRealPath(kInternalFolder, folder, sizeof folder);
    } else {
        char unit[64];
        snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata/", (int)s32DeviceNum);
        ok = QZLOG_bRealPath(unit, folder, sizeof folder);
        snprintf(unit, sizeof unit, "/mnt/mmc%d/qzsocial/", (int)s32DeviceNum);
        if (!QZLOG_bRealPath(unit, SocialDataMng.cBasePath, sizeof SocialDataMng.cBasePath))
            SocialDataMng.cBasePath[0] = 0;
        snprintf(unit, sizeof unit, "/mnt/mmc%d/", (int)s32DeviceNum);
        if (!QZLOG_bRealPath(unit, SocialDataMng.cRootPath, sizeof SocialDataMng.cRootPath))
            SocialDataMng.cRootPath[0] = 0;
        snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata/", (int)s32DeviceNum);
        if (!QZLOG_bRealPath(unit, SocialDataMng.cQzPath, sizeof SocialDataMng.cQzPath))
            SocialDataMng.cQzPath[0] = 0;
        // The social paths are filled before this point because the scan takes no argument and the
        // card check is handed the root path.
        U_SOCIALDATAMNG_s32ScanSocialData();
        U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(SocialDataMng.cRootPath, s32DeviceNum);
    }
    // The base path changes only when the new name was built completely. Both arrays hold 256
    // bytes, so the whole array can be copied.
    if (ok)
        memcpy(m.cBasePath, folder, sizeof m.cBasePath);
    else
        log_me("[%d]%s: save folder name too long, keeping %s\n", __LINE__, "U_DATAFILEMNG_vSetActiveLogPath",
               m.cBasePath);
    // An empty path means there is no usable active log; starting and transferring a log both test
    // its first character before opening anything.
    if (!QZLOG_bJoin(m.cActiveLogPath, m.cBasePath, "actvelog.qzu")) m.cActiveLogPath[0] = 0;
}

}  // namespace

// With bExclusive an existing file makes this fail with errno EEXIST, which callers test right
// after the call to tell a taken name from other errors. Without it an existing file is emptied.
FILE* DATAFILEMNG_fpCreate(const char* pcPath, BOOLEAN bExclusive) {
    // A card's logs go into the card's own folders: no link on the way, nothing but a regular file.
    const int fd = FS_nOpenRegularForWritingAt(AT_FDCWD, pcPath,
                                               O_WRONLY | O_CREAT | (bExclusive ? O_EXCL : O_TRUNC), 0666);
    if (fd < 0) return nullptr;
    // Clears O_NONBLOCK if the open left it set, so that the stream writes in ordinary blocking
    // mode.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "wb");
    // When fdopen fails it does not take over the descriptor, which would leak if it were not
    // closed here.
    if (!f) close(fd);
    return f;
}

// pcDate needs room for seven characters. The date is in local time: 17 May 2024 has tm_year 124
// and gives "240517".
void DATAFILEMNG_vDate(U32 u32Time, char* pcDate) {
    const time_t t = (time_t)u32Time;
    struct tm tm;
    // A time that cannot be converted leaves all fields zero, which prints as "000100" because one
    // is added to the month.
    if (!localtime_r(&t, &tm)) memset(&tm, 0, sizeof tm);
    // Two digits whatever the century: 2000 is "00", not "100".
    snprintf(pcDate, 7, "%02u%02u%02u", (unsigned)(tm.tm_year % 100) % 100u, (unsigned)(tm.tm_mon + 1) % 100u,
             (unsigned)tm.tm_mday % 100u);
}

BOOLEAN DATAFILEMNG_bFinishFile(FILE* f) {
    // Each step runs even after an earlier one failed, since "ok" stands last in the conditions.
    // The stream is thus closed in every case and the caller must not use it again. fflush hands
    // the data to the system, and fsync then puts it on storage.
    bool ok = fflush(f) == 0 && !ferror(f);
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    return ok ? TRUE : FALSE;
}

BOOLEAN DATAFILEMNG_bReplaceFile(const char* pcPath, const U8* pu8Head, U32 u32Head, const U8* pu8Body,
                                 U32 u32Body) {
    char tmp[300];
    // The temporary file lies beside the target, so the rename stays within one file system and
    // swaps the file in one step: a reader finds the old content or the new, not a half-written
    // mix.
    const int w = snprintf(tmp, sizeof tmp, "%s.tmp", pcPath);
    FILE* f = w > 0 && w < (int)sizeof tmp ? DATAFILEMNG_fpCreate(tmp, FALSE) : nullptr;
    if (!f) return FALSE;
    bool ok = fwrite(pu8Head, 1, u32Head, f) == u32Head;
    // An empty body is skipped, so pu8Body is not read when u32Body is 0.
    ok = ok && (u32Body == 0 || fwrite(pu8Body, 1, u32Body, f) == u32Body);
    // Syncing has to come before the rename; otherwise a power loss could leave the final name on
    // data that never reached storage.
    ok = DATAFILEMNG_bFinishFile(f) && ok;
    ok = ok && FS_nRenameAt(AT_FDCWD, tmp, AT_FDCWD, pcPath) == 0;
    // On failure only the temporary file goes; the file at pcPath keeps its old content.
    if (!ok) FS_nRemoveAt(AT_FDCWD, tmp);
    return ok ? TRUE : FALSE;
}

void U_DATAFILEMNG_vVerifyNextSequence(const char* cPath, const char* cDate) {
    char real[256];
    S32 highest = -1;
    if (!QZLOG_bRealPath(cPath, real, sizeof real) || !bHighestSequence(real, cDate, &highest)) {
        s_s32NextSequence = 0;
        return;
    }
    // A highest sequence of 0A gives 11; a folder without logs of that date gives -1 + 1 = 0.
    s_s32NextSequence = highest + 1;
    log_me("[%d]%s: s_s32NextSequence = %d\n", __LINE__, __func__, (int)s_s32NextSequence);
}

void U_DATAFILEMNG_vFindNextSequence(const char* cPath) {
    char real[256];
    if (!QZLOG_bRealPath(cPath, real, sizeof real)) {
        log_me("[%d]%s: folder name too long: %s\n", __LINE__, __func__, cPath);
        s_s32NextSequence = 0;
        return;
    }
    char today[16];
    vToday(today);
    // The folder must be the card's own: a link in its place would take the logs elsewhere.
    const int fd = FS_nOpenFolderAt(AT_FDCWD, real);
    // The descriptor serves just as proof that a real folder is there, so it is closed at once.
    if (fd >= 0) {
        close(fd);
        U_DATAFILEMNG_vVerifyNextSequence(cPath, today);
        return;
    }
    // ENOENT means nothing occupies the name and the folder can simply be made below. With any
    // other error something may be in the way and has to be moved first.
    if (errno != ENOENT) {
        // A file or a link where the folder belongs is kept aside, not deleted.
        char entry[256], aside[300];
        snprintf(entry, sizeof entry, "%s", real);
        // A trailing slash would make the path refer to what a link points to rather than to the
        // link itself. The test n > 1 keeps a lone "/" intact.
        for (size_t n = strlen(entry); n > 1 && entry[n - 1] == '/'; n--) entry[n - 1] = 0;
        if (FS_bSetAside(entry, aside, sizeof aside))
            log_me("[%d]%s: %s set aside as %s\n", __LINE__, __func__, entry, aside);
    }
    const int made = FS_nMakeFolderAt(AT_FDCWD, real);
    if (made >= 0) close(made);
    s_s32NextSequence = 0;
    log_me("[%d]%s: s_s32NextSequence = %d\n", __LINE__, __func__, (int)s_s32NextSequence);
}

// Selects where logs are written and read from now on. A stream still open on the previous folder
// is closed by the transfer step, but its file stays in that folder, because the transfer looks at
// the new path. In-memory points are dropped by the same step, as the active index returns to 0.
void U_DATAFILEMNG_vSetActiveLogPath(S32 s32DeviceNum) {
    DataFileMng_Index.s32LastLookupIndex = 0;
    DataFileMng_Index.bHasIndex = FALSE;
    DataFileMng_Index.bIndexSyncRequired = FALSE;
    DataFileMng_Index.bIndexOverrun = FALSE;
    // Clearing precedes vChooseFolder because selecting a card scans its social data there;
    // clearing afterwards would discard the fresh result.
    U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard();
    U_SOCIALDATAMNG_s32ClearSocialData();
    vChooseFolder(s32DeviceNum);
    // Must follow vChooseFolder, which sets the path the transfer reads. It turns an active log
    // left behind in the new folder into a dated one before a new log can be started over it.
    if (!DATAFILEMNG_bSimulating()) U_DATAFILEMNG_bCheckTransferLog();
    T_QUARVIS_LIVE_vUpdateLayerMenus();
    log_me("[%d]%s: active log path is %s\n", __LINE__, __func__, DataFileMng.cActiveLogPath);
}

S32 U_DATAFILEMNG_s32GetCurrentDeviceNum(void) {
    return s_s32CurrentDeviceNum;
}

void U_DATAFILEMNG_vSetCurrentDeviceNum(S32 s32DeviceNum) {
    s_s32CurrentDeviceNum = s32DeviceNum;
}

void U_DATAFILEMNG_vInit(void) {
    DataFileMng_Struct& m = DataFileMng;
    // Comes before the sequence search, since it may turn a leftover active log into a dated one,
    // and the search must count that file too.
    U_DATAFILEMNG_vSetActiveLogPath(-1);
    U_DATAFILEMNG_vFindNextSequence("/usr/tessix/qzdata");
    m.bLoaderCancelFlag = FALSE;
    m.dLatLastAddLoad = 0;
    // Closed rather than forgotten, so that no stream is left open.
    if (m.fpActiveLogFile) fclose(m.fpActiveLogFile);
    // While simulating, the path change above skips the transfer and so does not close the stream;
    // this close covers that case.
    m.fpActiveLogFile = nullptr;
    DATAFILEMNG_vCloseLoadFile();
    m.fBTGain = 1.0f;
    DataFileMng_Index.s32LastLookupIndex = 0;
    DataFileMng_Index.bHasIndex = FALSE;
    DataFileMng_Index.bIndexSyncRequired = FALSE;
    DataFileMng_Index.bIndexOverrun = FALSE;
    m.s32AddIndex = 0;
    m.s32AddDataSize = 0;
    m.s32ActiveLogIndex = 0;
    m.s32SimLogIndex = 0;
    m.s32SimLogMax = 0;
    m.bHasNewData = FALSE;
    m.bActiveLogRestarted = FALSE;
    m.s32UseShoreLine = 1;
    // Keeps the pointer and the selector in step: selector 1 stands for the hardness array, as in
    // U_DATAFILEMNG_vSetBTDataType.
    m.pfActiveLogBT = m.fActiveLogHardness;
    m.s32BTDataSelector = 1;
    // Release order lets another thread that reads the flag with acquire order also see the writes
    // made before it.
    __atomic_store_n(&SocialDataMng.bHasInventory, (BOOLEAN)FALSE, __ATOMIC_RELEASE);
    __atomic_store_n(&SocialDataMng.bDisplaySocialFrames, (BOOLEAN)FALSE, __ATOMIC_RELEASE);
}

BOOLEAN U_DATAFILEMNG_bStartNewLog(void) {
    DataFileMng_Struct& m = DataFileMng;
    if (DATAFILEMNG_bSimulating()) return TRUE;
    if (m.fpActiveLogFile) {
        fclose(m.fpActiveLogFile);
        m.fpActiveLogFile = nullptr;
    }
    // The result is not used because FALSE also covers harmless cases, such as no active log or
    // one without samples. s_bTransferPending singles out the case where the old file still holds
    // data.
    U_DATAFILEMNG_bCheckTransferLog();
    m.s32ActiveLogIndex = 0;
    if (s_bTransferPending) {
        log_me("[%d]%s: active log kept for the next transfer, no new log\n", __LINE__, __func__);
        return FALSE;
    }
    // This open empties an existing file, which is why a pending transfer has to return before it.
    m.fpActiveLogFile = m.cActiveLogPath[0] ? DATAFILEMNG_fpCreate(m.cActiveLogPath, FALSE) : nullptr;
    if (!m.fpActiveLogFile) return FALSE;
    QZLOG_HEADER h = {};
    h.u32Version = QZLOG_VERSION_11;
    h.u32StartTime = (U32)L_CLOCK_tGetWallTime();
    h.u32Version2 = 10;
    QZLOG_vEncodeHeader(&h, m.u8HeaderBuffer8);
    // Preset to 0, so the flag in the sub-header is 0 if the database supplies no value.
    U32 water = 0;
    H_DATABASE_bFetchU32(FCC("SSWA"), &water, nullptr, nullptr);
    // Byte 0 tells whether "SSWA" is nonzero, byte 3 holds the field flags from which the transfer
    // derives the sample size, and the gain fills bytes 4 to 7. The gain is thus the one in force
    // when the log starts; later changes do not reach this log.
    U8 sub[QZLOG_SUBHEADER_SIZE] = {(U8)(water != 0 ? 1 : 0), 0, 0, QZLOG_FIELDS};
    QZLOG_vPut(sub + 4, m.fBTGain);
    fwrite(m.u8HeaderBuffer8, 1, QZLOG_HEADER_SIZE, m.fpActiveLogFile);
    fwrite(sub, 1, sizeof sub, m.fpActiveLogFile);
    // The log is whole on storage before its first sample.
    fflush(m.fpActiveLogFile);
    return TRUE;
}

BOOLEAN U_DATAFILEMNG_bAddPointToActiveLog(double dLat, double dLong, float fDpt, float fHardness,
                                           float fWeed) {
    DataFileMng_Struct& m = DataFileMng;
    const U32 stamp = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (DATAFILEMNG_bSimulating()) {
        // The simulated log stops growing at twice the track maximum or at the array size,
        // whichever comes first: a maximum of 1215 allows 2430 points. Further points are accepted
        // without being stored.
        if (m.s32ActiveLogIndex >= 2 * m.s32SimLogMax || m.s32ActiveLogIndex >= DATAFILEMNG_ACTIVE_LOG_SIZE)
            return TRUE;
    } else if (m.s32ActiveLogIndex > DATAFILEMNG_ACTIVE_LOG_SIZE - 1) {
        // Reached when all 36000 places are filled. The point that arrives now only triggers the
        // change of log; the next one goes to index 0.
        log_me("[%d]%s: End of act log buffer reached, starting new log\n", __LINE__, __func__);
        U_DATAFILEMNG_bStartNewLog();
        // Set whether or not the new file could be created, because the transfer has already put
        // the index back to 0 and the arrays fill from the start again.
        m.bActiveLogRestarted = TRUE;
        return TRUE;
    }
    // One index serves all the parallel arrays, so a point must be written to each of them.
    const S32 i = m.s32ActiveLogIndex++;
    m.dActiveLogLat[i] = dLat;
    m.dActiveLogLong[i] = dLong;
    m.fActiveLogDpt[i] = fDpt;
    m.fActiveLogHardness[i] = fHardness;
    m.fActiveLogWeed[i] = fWeed;
    m.u32ActiveLogTimeStampms[i] = stamp;
    m.bHasNewData = TRUE;
    if (DATAFILEMNG_bSimulating()) return TRUE;
    // Fields are packed without gaps: two 8-byte doubles, then four 4-byte values at 16, 20, 24
    // and 28, 32 bytes in all. The transfer relies on latitude at 0 and longitude at 8.
    U8* s = m.u8SampleBuffer8;
    QZLOG_vPut(s, dLat);
    QZLOG_vPut(s + 8, dLong);
    QZLOG_vPut(s + 16, fDpt);
    QZLOG_vPut(s + 20, stamp);
    QZLOG_vPut(s + 24, fHardness);
    QZLOG_vPut(s + 28, fWeed);
    // Without an open file the point lives in memory only, and this does not count as a failure.
    if (!m.fpActiveLogFile) return TRUE;
    // A full storage shows at the flush of a buffered stream, so both count.
    if (fwrite(s, 1, QZLOG_SAMPLE_SIZE, m.fpActiveLogFile) != QZLOG_SAMPLE_SIZE ||
        fflush(m.fpActiveLogFile) != 0) {
        log_me("[%d]%s: write to active log failed\n", __LINE__, __func__);
        return FALSE;
    }
    return TRUE;
}

// Turns the active log file into a closed, dated one. It works from the file rather than from the
// arrays, so it also handles a log left by an earlier run. The samples are read once for count and
// bounds, then copied behind a completed header.
BOOLEAN U_DATAFILEMNG_bCheckTransferLog(void) {
    DataFileMng_Struct& m = DataFileMng;
    if (DATAFILEMNG_bSimulating()) return TRUE;
    log_me("[%d]%s: points on storage: %d\n", __LINE__, __func__, (int)m.s32ActiveLogIndex);
    // Closing first writes out buffered samples, so the file read below is complete.
    if (m.fpActiveLogFile) {
        fclose(m.fpActiveLogFile);
        m.fpActiveLogFile = nullptr;
    }
    m.s32ActiveLogIndex = 0;
    // Cleared for each attempt and set again only on the paths below that must stop a new log from
    // overwriting the file.
    s_bTransferPending = FALSE;
    FILE* src = m.cActiveLogPath[0] ? QZLOG_fpOpenRegular(m.cActiveLogPath) : nullptr;
    if (!src) return FALSE;
    U8* hdr = m.u8HeaderBuffer8;
    U8* sub = m.u8SubHeaderBuffer8_V1;
    const bool whole = fread(hdr, 1, QZLOG_HEADER_SIZE, src) == QZLOG_HEADER_SIZE;
    // A short header counts as version 0, which matches neither known version and leads to the
    // set-aside branch.
    const U32 version = whole ? QZLOG_u32Get(hdr) : 0;
    const bool known = version == QZLOG_VERSION_10 || version == QZLOG_VERSION_11;
    // Version 10 has no sub-header read here, so its field byte stays 0 when the sample size is
    // worked out, instead of holding a value from an earlier log.
    memset(sub, 0, QZLOG_SUBHEADER_SIZE);
    if (!whole || !known ||
        (version == QZLOG_VERSION_11 && fread(sub, 1, QZLOG_SUBHEADER_SIZE, src) != QZLOG_SUBHEADER_SIZE)) {
        // Never made into a dated log no reader would take, nor started over: kept for a look.
        fclose(src);
        char aside[300];
        if (FS_bSetAside(m.cActiveLogPath, aside, sizeof aside)) {
            log_me("[%d]%s: active log %s cannot be read (%s): set aside as %s\n", __LINE__, __func__,
                   m.cActiveLogPath, whole ? "unknown version" : "no whole header", aside);
        } else {
            // No new log over it.
            log_me("[%d]%s: active log %s cannot be read and cannot be set aside\n", __LINE__, __func__,
                   m.cActiveLogPath);
            s_bTransferPending = TRUE;
        }
        return FALSE;
    }
    const U32 start = QZLOG_u32SamplesStart(version);
    const U32 sampleSize = QZLOG_u32SampleSize(version, sub[3]);
    const U32 size = FS_GetFileSize(src);
    // The division drops a sample cut off at the end: with samples starting at 64 and 32 bytes
    // each, a file of 170 bytes gives 106 / 32 = 3.
    const S64 samples = size == 0xFFFFFFFFu ? 0 : ((S64)size - start) / sampleSize;
    if (size == 0xFFFFFFFFu) {
        fclose(src);
        return FALSE;
    }
    // A log that was started but received no whole sample is deleted, so no empty dated log
    // appears in the folder.
    if (samples <= 0) {
        fclose(src);
        FS_nRemoveAt(AT_FDCWD, m.cActiveLogPath);
        return FALSE;
    }
    // The limits start reversed, so the first sample sets all four. That needs separate tests
    // rather than "else if", because one value can be both the new maximum and the new minimum.
    double latMax = -90, latMin = 90, lonMax = -180, lonMin = 180;
    U32 count = 0;
    U8* s = m.u8SampleBuffer8;
    if (fseek(src, (long)start, SEEK_SET) == 0) {
        while ((S64)count < samples && fread(s, 1, sampleSize, src) == sampleSize) {
            count++;
            const double lat = QZLOG_dGet(s), lon = QZLOG_dGet(s + 8);
            if (lat > latMax) latMax = lat;
            if (lat < latMin) latMin = lat;
            if (lon > lonMax) lonMax = lon;
            if (lon < lonMin) lonMin = lon;
        }
    }
    if (count == 0) {
        fclose(src);
        FS_nRemoveAt(AT_FDCWD, m.cActiveLogPath);
        return FALSE;
    }
    QZLOG_HEADER h;
    QZLOG_vDecodeHeader(hdr, &h);
    h.u32Closed = 1;
    h.dLatMax = latMax;
    h.dLatMin = latMin;
    h.dLongMax = lonMax;
    h.dLongMin = lonMin;
    // The check word covers the start time and the four bounds, so it has to be computed after
    // them and again whenever one of them changes.
    h.u32Check = QZLOG_u32CheckWord(h.u32StartTime, latMax, latMin, lonMax, lonMin);
    h.u32Count = count;
    QZLOG_vEncodeHeader(&h, hdr);

    // The copy goes to a temporary name under a dated name taken exclusively, and only a complete,
    // synced copy replaces it; the active log goes only then.
    char date[16];
    // The name uses the day the log began, not today: a log started before midnight and closed
    // after it keeps the earlier date.
    DATAFILEMNG_vDate(h.u32StartTime, date);
    S32 highest = -1;
    // If the folder cannot be listed, highest stays -1 and the search begins at 0; exclusive
    // creation still protects existing logs.
    bHighestSequence(m.cBasePath, date, &highest);
    const S32 seq = s32ReserveDatedName(m.cBasePath, date, highest + 1, m.cLoadLogPath);
    bool ok = seq >= 0;
    char tmp[300] = "";
    if (ok) {
        log_me("[%d]%s: new filename: %s%.6s%02X.qzu\n", __LINE__, __func__, m.cBasePath, date,
               (unsigned)seq);
        const int w = snprintf(tmp, sizeof tmp, "%s.tmp", m.cLoadLogPath);
        FILE* dst = w > 0 && w < (int)sizeof tmp ? DATAFILEMNG_fpCreate(tmp, FALSE) : nullptr;
        ok = dst != nullptr;
        if (ok) {
            // The second write covers whatever lies between header and samples, and its length
            // follows from the version. The copy is limited to the counted samples, so a cut-off
            // last one is left behind and the file agrees with its header.
            ok = fwrite(hdr, 1, QZLOG_HEADER_SIZE, dst) == QZLOG_HEADER_SIZE &&
                 fwrite(sub, 1, start - QZLOG_HEADER_SIZE, dst) == start - QZLOG_HEADER_SIZE &&
                 fseek(src, (long)start, SEEK_SET) == 0 && bCopyBytes(src, dst, (U64)count * sampleSize);
            ok = DATAFILEMNG_bFinishFile(dst) && ok;
            ok = ok && FS_nRenameAt(AT_FDCWD, tmp, AT_FDCWD, m.cLoadLogPath) == 0;
        }
    }
    fclose(src);
    if (!ok) {
        if (tmp[0]) FS_nRemoveAt(AT_FDCWD, tmp);
        // Removes the empty file that reserved the name, which would otherwise remain as a dated
        // log without content.
        if (seq >= 0) FS_nRemoveAt(AT_FDCWD, m.cLoadLogPath);
        s_s32NextSequence = seq >= 0 ? seq : highest + 1;
        s_bTransferPending = TRUE;
        log_me("[%d]%s: dated copy failed, active log kept\n", __LINE__, __func__);
        return FALSE;
    }
    log_me("[%d]%s: s32DataVer: %d\n", __LINE__, __func__, (int)count);
    // Allowed only now that the dated copy is synced and in place. A stop just before this line
    // leaves the samples in both files rather than in none.
    FS_nRemoveAt(AT_FDCWD, m.cActiveLogPath);
    // The folder now holds a log the index does not know yet.
    DataFileMng_Index.bIndexSyncRequired = TRUE;
    s_s32NextSequence = seq + 1;
    return TRUE;
}

void U_DATAFILEMNG_vExit(void) {
    // Without an open stream nothing is transferred here; an active log still on storage waits for
    // the next path selection or log start.
    if (DataFileMng.fpActiveLogFile) U_DATAFILEMNG_bCheckTransferLog();
    DATAFILEMNG_vCloseLoadFile();
}

// Moves the internal logs into the current save folder. The card must already be selected, and
// s_s32NextSequence should have been determined for it, as today's logs are numbered from there.
void U_DATAFILEMNG_vMoveFilesToMMC(void) {
    DataFileMng_Struct& m = DataFileMng;
    if (DATAFILEMNG_bSimulating()) return;
    char internal[256];
    if (!QZLOG_bRealPath(kInternalFolder, internal, sizeof internal)) return;
    FS_DIR* d = FS_OpenDir(internal);
    if (!d) return;
    char today[16];
    vToday(today);
    while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
        const char* name = e->pDirent->d_name;
        if (!QZLOG_bIsLogFileName(name)) continue;
        char from[256], to[256];
        if (!QZLOG_bJoin(from, internal, name)) {
            log_me("[%d]%s: name too long, skipped: %s\n", __LINE__, __func__, name);
            continue;
        }
        FILE* src = QZLOG_fpOpenRegular(from);
        if (!src) continue;
        FILE* dst = nullptr;
        if (strncmp(name, today, 6) == 0) {
            // Today's logs follow the card's own sequences.
            const S32 seq = s32ReserveDatedName(m.cBasePath, today, s_s32NextSequence, to);
            if (seq >= 0) {
                s_s32NextSequence = seq + 1;
                // Opened without bExclusive because the name was just reserved by creating it
                // empty.
                dst = DATAFILEMNG_fpCreate(to, FALSE);
            }
        } else if (QZLOG_bJoin(to, m.cBasePath, name)) {
            dst = DATAFILEMNG_fpCreate(to, TRUE);
            // A log of the same name on the card is never overwritten: a dated one takes the
            // next free sequence of its date there.
            if (!dst && errno == EEXIST && strlen(name) == 12) {
                char date[7];
                memcpy(date, name, 6);
                date[6] = 0;
                S32 highest = -1;
                // Length alone does not prove a dated name: "actvelog.qzu" also has 12 characters.
                // The digit test keeps such names from being split into date and sequence.
                if (strspn(date, "0123456789") == 6 && bHighestSequence(m.cBasePath, date, &highest) &&
                    s32ReserveDatedName(m.cBasePath, date, highest + 1, to) >= 0)
                    dst = DATAFILEMNG_fpCreate(to, FALSE);
            }
        }
        if (!dst) {
            log_me("[%d]%s: %s kept, no free name on the card\n", __LINE__, __func__, from);
            fclose(src);
            continue;
        }
        log_me("[%d]%s: copy %s to %s\n", __LINE__, __func__, from, to);
        bool ok = true;
        U8 chunk[4096];
        for (;;) {
            const size_t got = fread(chunk, 1, sizeof chunk, src);
            // Zero bytes mean either the end of the file or a read error; the ferror test after
            // the loop tells them apart.
            if (got == 0) break;
            const size_t put = fwrite(chunk, 1, got, dst);
            log_me("[%d]%s: wrote %d bytes\n", __LINE__, __func__, (int)put);
            if (put != got) {
                log_me("[%d]%s: write to new file failed\n", __LINE__, __func__);
                ok = false;
                break;
            }
        }
        ok = ok && !ferror(src);
        // The copy must be on storage before the source is removed, or a power loss could cost
        // both.
        ok = DATAFILEMNG_bFinishFile(dst) && ok;
        fclose(src);
        if (ok) {
            FS_nRemoveAt(AT_FDCWD, from);
        } else {
            // Deletes the partial copy so that the card holds no truncated log; the internal file
            // remains for another attempt.
            FS_nRemoveAt(AT_FDCWD, to);
            log_me("[%d]%s: %s kept\n", __LINE__, __func__, from);
        }
    }
    FS_CloseDir(d);
    log_me("[%d]%s: s_s32NextSequence = %d\n", __LINE__, __func__, (int)s_s32NextSequence);
}

void U_DATAFILEMNG_vRemoveAllInternalFiles(void) {
    if (DATAFILEMNG_bSimulating()) return;
    char internal[256];
    if (!QZLOG_bRealPath(kInternalFolder, internal, sizeof internal)) return;
    FS_DIR* d = FS_OpenDir(internal);
    if (!d) return;
    while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
        const char* name = e->pDirent->d_name;
        char path[256];
        // Files whose names are not log names stay in the folder.
        if (!QZLOG_bIsLogFileName(name)) continue;
        if (!QZLOG_bJoin(path, internal, name)) {
            log_me("[%d]%s: name too long, skipped: %s\n", __LINE__, __func__, name);
            continue;
        }
        log_me("[%d]%s: deleting %s\n", __LINE__, __func__, path);
        FS_nRemoveAt(AT_FDCWD, path);
    }
    FS_CloseDir(d);
}

S32 U_DATAFILEMNG_s32GetSavedDataInSec(void) {
    log_me("[%d]%s: add data size %d, active log index %d\n", __LINE__, __func__,
           (int)DataFileMng.s32AddDataSize, (int)DataFileMng.s32ActiveLogIndex);
    // The integer division counts 20 loaded units as one: an active index of 99 and a loaded size
    // of 45 give 99 + 1 + 2 = 102.
    return DataFileMng.s32ActiveLogIndex + 1 + DataFileMng.s32AddDataSize / 20;
}

void U_DATAFILEMNG_vSetBTDataType(U32 u32Value) {
    DataFileMng_Struct& m = DataFileMng;
    if (u32Value > 2) return;
    // Values 0 and 1 both select hardness, but the selector keeps them apart. Values above 2 leave
    // pointer and selector unchanged.
    m.pfActiveLogBT = u32Value == 2 ? m.fActiveLogWeed : m.fActiveLogHardness;
    m.s32BTDataSelector = (S32)u32Value;
}

void U_DATAFILEMNG_vSetBTGain(S32 s32Value) {
    // Converts decibels to a linear power ratio: 0 gives 1, 10 gives 10, 3 gives about 2 and -10
    // gives 0.1.
    DataFileMng.fBTGain = (float)std::pow(10.0, s32Value * 0.1);
    log_me("[%d]%s: quarvis live bt linear gain: %f\n", __LINE__, __func__, (double)DataFileMng.fBTGain);
}

void U_DATAFILEMNG_vSetUseShoreline(S32 s32Value) {
    DataFileMng.s32UseShoreLine = s32Value;
}

void U_DATAFILEMNG_vSetUseFlatruleCard(S32 s32Value) {
    DataFileMng.s32UseFlatrule = s32Value;
}

void U_DATAFILEMNG_vSetUsePelliskData(S32 s32Value) {
    DataFileMng.s32UsePellisk = s32Value;
}

void U_DATAFILEMNG_vSetUseQzpcData(S32 s32Value) {
    DataFileMng.s32UseQzpc = s32Value;
}
