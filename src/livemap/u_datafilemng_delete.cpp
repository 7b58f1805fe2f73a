// Deleting the soundings of a circle: from the active log (memory and file), from the loaded
// soundings that came from log files, and from the dated logs of the save folder.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <cmath>

#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_format.h"
#include "livemap/u_datafilemng_internal.h"
#include "runtime/l_log.h"

namespace {

// kDegreesPerMetre is the reciprocal of this value and kMetresPer180 is 180 times it. The three
// express one scale and must change together, or the circle in bInside and the box searched around
// it would no longer match.
constexpr double kMetresPerDegree = 111177.4733520388;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kDegreesPerMetre = 8.99462786704589e-6;
constexpr double kMetresPer180 = 20011945.203366984;
constexpr double kMaxRadius = 26.0;

// The remaining samples of one file; a file holds at most as many as an active log.
U8 s_u8Work[(size_t)DATAFILEMNG_ACTIVE_LOG_SIZE * QZLOG_MAX_SAMPLE_SIZE];

// Turns the offsets from the centre into metres with the factors that U_DATAFILEMNG_s32DeleteData
// sets beforehand. With a radius of 10 the limit is 100: a point 0.00005 degrees north lies 5.56 m
// away, 30.9 squared, and is inside; at 0.0001 degrees the square is 123.6 and it is outside. A
// point exactly on the rim or with a NaN position stays.
bool bInside(double dLat, double dLong) {
    const DataFileMng_Struct& m = DataFileMng;
    const double y = (dLat - m.dLatCursor) * m.ddLat2m;
    const double x = (dLong - m.dLongCursor) * m.ddLong2m;
    return y * y + x * x < m.dSquareRadius;
}

S32 s32DeleteFromActiveLog(void) {
    DataFileMng_Struct& m = DataFileMng;
    const char* fn = "U_DATAFILEMNG_s32DeleteDataFromActiveLog";
    S32 kept = 0;
    for (S32 i = 0; i < m.s32ActiveLogIndex; i++) {
        if (bInside(m.dActiveLogLat[i], m.dActiveLogLong[i])) continue;
        // kept never runs ahead of i, so moving entries down cannot overwrite one that has yet to
        // be tested. With entries 1 and 3 of five inside, 2 moves to 1 and 4 to 2, and kept ends
        // at 3.
        if (kept != i) {
            m.dActiveLogLat[kept] = m.dActiveLogLat[i];
            m.dActiveLogLong[kept] = m.dActiveLogLong[i];
            m.fActiveLogDpt[kept] = m.fActiveLogDpt[i];
            m.fActiveLogHardness[kept] = m.fActiveLogHardness[i];
            m.fActiveLogWeed[kept] = m.fActiveLogWeed[i];
            m.u32ActiveLogTimeStampms[kept] = m.u32ActiveLogTimeStampms[i];
        }
        kept++;
    }
    const S32 removed = m.s32ActiveLogIndex - kept;
    m.s32ActiveLogIndex = kept;
    if (DATAFILEMNG_bSimulating()) return removed;
    if (removed > 0 && m.fpActiveLogFile) {
        FILE* f = m.fpActiveLogFile;
        bool ok = fseek(f, (long)(QZLOG_HEADER_SIZE + QZLOG_SUBHEADER_SIZE), SEEK_SET) == 0;
        for (S32 i = 0; ok && i < kept; i++) {
            U8* s = m.u8SampleBuffer8;
            QZLOG_vPut(s, m.dActiveLogLat[i]);
            QZLOG_vPut(s + 8, m.dActiveLogLong[i]);
            QZLOG_vPut(s + 16, m.fActiveLogDpt[i]);
            QZLOG_vPut(s + 20, m.u32ActiveLogTimeStampms[i]);
            QZLOG_vPut(s + 24, m.fActiveLogHardness[i]);
            QZLOG_vPut(s + 28, m.fActiveLogWeed[i]);
            ok = fwrite(s, 1, QZLOG_SAMPLE_SIZE, f) == QZLOG_SAMPLE_SIZE;
        }
        // The buffered samples must reach the file before its length is cut. Three kept samples
        // make 64 + 96 = 160 bytes; without the cut the old tail would remain behind them.
        ok = ok && fflush(f) == 0;
        ok = ok && ftruncate(fileno(f), (off_t)(QZLOG_HEADER_SIZE + QZLOG_SUBHEADER_SIZE +
                                                (off_t)kept * QZLOG_SAMPLE_SIZE)) == 0;
        if (!ok) log_me("[%d]%s: rewriting the active log failed\n", __LINE__, fn);
    }
    log_me("[%d]%s: delete from active log, nos: %d\n", __LINE__, fn, (int)removed);
    return removed;
}

// The arrays hold shared-tile soundings first, then those up to the second mark, then what was
// added after it. Only the middle stretch is tested; the entries behind it are kept and just move
// down.
S32 s32DeleteFromAddData(void) {
    DataFileMng_Struct& m = DataFileMng;
    const S32 first = m.s32AddDataPointsFromSocial < 0 ? 0 : m.s32AddDataPointsFromSocial;
    const S32 end = m.s32AddDataPointsFromFileBeforeSD < m.s32AddIndex ? m.s32AddDataPointsFromFileBeforeSD
                                                                       : m.s32AddIndex;
    S32 kept = first;
    for (S32 i = first; i < m.s32AddIndex; i++) {
        if (i < end && bInside(m.dAddLat[i], m.dAddLong[i])) continue;
        if (kept != i) {
            m.dAddLat[kept] = m.dAddLat[i];
            m.dAddLong[kept] = m.dAddLong[i];
            m.fAddDpt[kept] = m.fAddDpt[i];
            m.fAddBT[kept] = m.fAddBT[i];
        }
        kept++;
    }
    const S32 removed = m.s32AddIndex - kept;
    m.s32AddIndex = kept;
    // Everything removed lay below this mark, so it falls by the same count: with 600 entries, a
    // mark at 500 and 20 removed, the count becomes 580 and the mark 480.
    m.s32AddDataPointsFromFileBeforeSD -= removed;
    log_me("[%d]%s: deleted in add array: %d\n", __LINE__, "U_DATAFILEMNG_s32DeleteDataFromAddData",
           (int)removed);
    return removed;
}

}  // namespace

// The circle and its scales go into DataFileMng first, because the helpers and the file pass read
// them there through bInside. Returns what was removed from memory; soundings removed from the
// dated logs are not added to it.
S32 U_DATAFILEMNG_s32DeleteData(double dLat, double dLong, double dDiameter) {
    DataFileMng_Struct& m = DataFileMng;
    log_me("[%d]%s: delete active\n", __LINE__, __func__);
    m.dLatCursor = dLat;
    m.dLongCursor = dLong;
    m.ddLat2m = kMetresPerDegree;
    m.dRadius = dDiameter / 2 > kMaxRadius ? kMaxRadius : dDiameter / 2;
    m.dSquareRadius = m.dRadius * m.dRadius;
    m.ddLong2m = std::cos(dLat * kDegToRad) * kMetresPerDegree;
    const S32 active = m.s32ActiveLogIndex > 0 ? s32DeleteFromActiveLog() : 0;
    log_me("[%d]%s: delete add\n", __LINE__, __func__);
    const S32 added = m.s32AddIndex > 0 ? s32DeleteFromAddData() : 0;
    // The save folder is gone through only when a loaded sounding between the two marks was
    // removed.
    if (DATAFILEMNG_bSimulating() || added <= 0) return active + added;
    const double dy = m.dRadius * kDegreesPerMetre;
    const double dx = m.dRadius * 180.0 / (std::cos(dLat * kDegToRad) * kMetresPer180);
    // A box that just encloses the circle, put into the limits the loader also uses, so that
    // DATAFILEMNG_bOverlapsLoadArea tests against the deletion. At 26 m it reaches about 0.000234
    // degrees north and south.
    m.dLoadLatMin = dLat - dy;
    m.dLoadLatMax = dLat + dy;
    m.dLoadLongMin = dLong - dx;
    m.dLoadLongMax = dLong + dx;
    FS_DIR* d = FS_OpenDir(m.cBasePath);
    if (!d) {
        log_me("[%d]%s: error opening data dir\n", __LINE__, __func__);
        return active;
    }
    const BOOLEAN indexed = DATAFILEMNG_bIndexUsable();
    while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
        const char* name = e->pDirent->d_name;
        if (!QZLOG_bIsLogFileName(name)) continue;
        if (indexed) {
            const S32 i = DATAFILEMNG_s32LookupKey(QZLOG_u64NameKey(name));
            if (i < 0) continue;
            const double* bb = &DataFileMng_Index.dBBIndexTable[4 * i];
            if (!DATAFILEMNG_bOverlapsLoadArea(bb[1], bb[0], bb[3], bb[2])) continue;
        }
        U_DATAFILEMNG_s32DeleteDataFromFile(name);
    }
    FS_CloseDir(d);
    log_me("[%d]%s: delete from active log, nos: %d\n", __LINE__, __func__, (int)added);
    return active + added;
}

// Reads the samples twice: once up to the first one inside the circle, so that a log without any
// is left alone, then all of them to gather the kept ones for the rewrite. Needs the circle and
// the limits set by U_DATAFILEMNG_s32DeleteData. Returns 0 whenever no sample was removed from the
// file.
S32 U_DATAFILEMNG_s32DeleteDataFromFile(const char* cName) {
    DataFileMng_Struct& m = DataFileMng;
    if (!QZLOG_bJoin(m.cLoadLogPath, m.cBasePath, cName)) {
        log_me("[%d]%s: name too long, skipped: %s\n", __LINE__, __func__, cName);
        return 0;
    }
    log_me("[%d]%s: checking in file: %s\n", __LINE__, __func__, m.cLoadLogPath);
    DATAFILEMNG_vCloseLoadFile();
    FILE* f = QZLOG_fpOpenRegular(m.cLoadLogPath);
    if (!f) return 0;
    m.fpLoadLogFile = f;
    const U32 fileSize = FS_GetFileSize(f);
    QZLOG_HEADER h;
    // Soundings of a damaged log are deleted from it too, once it is mended.
    auto mend = [&]() -> S32 {
        DATAFILEMNG_vCloseLoadFile();
        if (DATAFILEMNG_eMendLog(m.cLoadLogPath, nullptr) != QZLOG_MENDED) return 0;
        return U_DATAFILEMNG_s32DeleteDataFromFile(cName);
    };
    if (fileSize == 0xFFFFFFFFu || fileSize < QZLOG_HEADER_SIZE ||
        fread(m.u8HeaderBuffer8, 1, QZLOG_HEADER_SIZE, f) != QZLOG_HEADER_SIZE)
        return mend();
    QZLOG_vDecodeHeader(m.u8HeaderBuffer8, &h);
    U8 sub[QZLOG_SUBHEADER_SIZE] = {};
    if (!QZLOG_bReadable(&h) ||
        (h.u32Version == QZLOG_VERSION_11 && fread(sub, 1, sizeof sub, f) != sizeof sub))
        return mend();
    if (h.u32Version == QZLOG_VERSION_11) memcpy(m.u8SubHeaderBuffer8_V1, sub, sizeof sub);
    // At most eight field bits can be set, which gives (5 + 8) * 4 = 52 bytes, the sample size
    // s_u8Work allows for.
    const U32 size = QZLOG_u32SampleSize(h.u32Version, sub[3]);
    const U32 start = QZLOG_u32SamplesStart(h.u32Version);
    if (!DATAFILEMNG_bOverlapsLoadArea(h.dLatMax, h.dLatMin, h.dLongMax, h.dLongMin)) {
        DATAFILEMNG_vCloseLoadFile();
        return 0;
    }
    log_me("[%d]%s: points in file: %d\n", __LINE__, __func__, (int)h.u32Count);
    // A count the file cannot hold is not the file's: it is left as it is.
    if (h.u32Count > (U32)DATAFILEMNG_ACTIVE_LOG_SIZE || (U64)start + (U64)h.u32Count * size > fileSize) {
        DATAFILEMNG_vCloseLoadFile();
        return 0;
    }
    U8* s = m.u8SampleBuffer8;
    U32 firstInside = h.u32Count;
    for (U32 i = 0; i < h.u32Count; i++) {
        if (fread(s, 1, size, f) != size) break;
        if (bInside(QZLOG_dGet(s), QZLOG_dGet(s + 8))) {
            firstInside = i;
            break;
        }
    }
    if (firstInside == h.u32Count) {
        DATAFILEMNG_vCloseLoadFile();
        return 0;
    }
    log_me("[%d]%s: deleting in file: %s\n", __LINE__, __func__, m.cLoadLogPath);
    if (fseek(f, (long)start, SEEK_SET) != 0) {
        DATAFILEMNG_vCloseLoadFile();
        return 0;
    }
    U32 kept = 0;
    for (U32 i = 0; i < h.u32Count; i++) {
        // A sample inside the circle leaves kept as it is, so the next read overwrites it. With B
        // of A, B, C inside, C lands in B's place and kept ends at 2.
        U8* at = s_u8Work + (size_t)kept * size;
        if (fread(at, 1, size, f) != size) {
            DATAFILEMNG_vCloseLoadFile();
            return 0;
        }
        if (!bInside(QZLOG_dGet(at), QZLOG_dGet(at + 8))) kept++;
    }
    DATAFILEMNG_vCloseLoadFile();
    const S32 removed = (S32)(h.u32Count - kept);
    log_me("[%d]%s: deleted points in file: %d\n", __LINE__, __func__, (int)removed);
    if (removed <= 0) return 0;
    // Only the count changes. The check word does not cover it, and the old bounds still enclose
    // the kept samples, so the header still passes QZLOG_bReadable.
    h.u32Count = kept;
    U8 head[QZLOG_HEADER_SIZE + QZLOG_SUBHEADER_SIZE];
    QZLOG_vEncodeHeader(&h, head);
    // Version 10 writes only the first 56 bytes of head, so these zeros stay out of the file;
    // version 11 writes all 64, with the sub-header as it was read.
    memcpy(head + QZLOG_HEADER_SIZE, sub, sizeof sub);
    memcpy(m.u8HeaderBuffer8, head, QZLOG_HEADER_SIZE);
    // The file is replaced only by a complete copy.
    if (!DATAFILEMNG_bReplaceFile(m.cLoadLogPath, head, start, s_u8Work, kept * size)) {
        log_me("[%d]%s: rewriting %s failed, left unchanged\n", __LINE__, __func__, m.cLoadLogPath);
        return 0;
    }
    return removed;
}
