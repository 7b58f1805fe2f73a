// The index of the dated logs ("index.qzi") and the loading of soundings around a map centre:
// shared tiles, then the logs of the save folder, then shoreline points.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_format.h"
#include "livemap/u_datafilemng_internal.h"
#include "livemap/u_shorelineextractor.h"
#include "livemap/u_socialdatamng.h"
#include "runtime/h_database.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"

namespace {

// About 537 m of latitude by the scale the deletion uses; kLatSpacing is about half a metre.
constexpr double kLoadHalfHeight = 0.004830115164603643;
constexpr double kLatSpacing = 4.497303416871244e-6;
constexpr double kDegToRad = 0.017453292519943295;
// The spacing's own degree factor.
constexpr double kSpacingDegToRad = 0.017453333333333335;
// kGatherStop is looked at between files and tiles and ends the gathering; kBlockStop, 100 higher,
// is looked at before a block of samples goes in.
constexpr S32 kGatherStop = 431899;
constexpr S32 kBlockStop = 431999;
constexpr float kShallow = 0.1f;
// Card logs are outside input: values the live-map cells cannot hold (either sign) count as none.
constexpr float kDeepest = 409.0f;
constexpr float kBottomMost = 3276.0f;

S32 s_s32ModeOverride = 0;
// The stream buffer of the log being loaded.
char s_u8StreamBuffer[65536];

// At the deadline the budget is used up: a budget of 0 handles one entry per call.
BOOLEAN bPassed(U32 u32Deadline) {
    // The signed difference keeps working when the millisecond counter wraps. With a deadline of
    // 0x10 and a time of 0xFFFFFFF8 it is -24, not yet passed; at 0x12 it is 2, passed. This holds
    // for budgets below 2^31 ms.
    return (S32)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - u32Deadline) >= 0 ? TRUE : FALSE;
}

bool bIndexUsed(void) {
    return U_SHORELINEEXTRACTOR_bFlatruleSLAviable() && !DATAFILEMNG_bSimulating();
}

// There is no check for room here: the caller must have made sure of it, as the loader does for
// each block against kBlockStop.
void vAppend(double dLat, double dLong, float fDpt, float fBT) {
    DataFileMng_Struct& m = DataFileMng;
    const S32 i = m.s32AddIndex++;
    m.dAddLat[i] = dLat;
    m.dAddLong[i] = dLong;
    m.fAddDpt[i] = fDpt;
    m.fAddBT[i] = fBT;
}

// More logs than the index holds: it is kept but not used until a folder holds fewer.
void vIndexOverrun(FS_DIR* d, const char* pcFunc) {
    // Having an index stops the Setup call from building it again, and the overrun flag makes
    // DATAFILEMNG_bIndexUsable refuse it, so logs are judged by their own headers. The listing is
    // closed here, and the caller must return without using it.
    DataFileMng_Index.bHasIndex = TRUE;
    DataFileMng_Index.bIndexOverrun = TRUE;
    log_me("[%d]%s: Index overrun", __LINE__, pcFunc);
    FS_CloseDir(d);
}

// A new load starts with no soundings.
void vResetLoaded(double dLat, double dLong) {
    // Only the counters go back; the old values stay in the arrays, beyond the reach of
    // s32AddIndex. Clearing the cancel flag means that a cancel raised before this point does not
    // stop the new load.
    DataFileMng_Struct& m = DataFileMng;
    m.dLatLastAddLoad = dLat;
    m.dLongLastAddLoad = dLong;
    m.bLoaderCancelFlag = FALSE;
    m.s32AddIndex = 0;
    m.s32AddDataSize = 0;
    m.s32AddDataPointsFromFileBeforeSD = 0;
    m.s32AddDataPointsFromSocial = 0;
}

void vLoadArea(double dLat, double dLong) {
    DataFileMng_Struct& m = DataFileMng;
    m.dLoadLatMax = dLat + kLoadHalfHeight;
    m.dLoadLatMin = dLat - kLoadHalfHeight;
    // Dividing by the cosine keeps the width in metres equal to the height: at 60 degrees the half
    // width doubles to about 0.00966 degrees.
    const double w = kLoadHalfHeight / std::cos(dLat * kDegToRad);
    m.dLoadLongMax = dLong + w;
    m.dLoadLongMin = dLong - w;
}

// Reads the layout that U_DATAFILEMNG_bSaveIndex writes: a 4-byte count, then 32 bytes of bounds
// per entry, then 8 bytes of key per entry, so ten entries take 404 bytes. The size and flags are
// set only after all reads succeeded; after a failure the tables may be partly overwritten, and
// the caller builds them anew.
bool bLoadIndexFile(void) {
    DataFileMng_Struct& m = DataFileMng;
    DataFileMng_IndexStruct& x = DataFileMng_Index;
    const char* fn = "U_DATAFILEMNG_bLoadIndex";
    if (!QZLOG_bJoin(m.cLoadLogPath, m.cBasePath, "index.qzi")) return false;
    log_me("[%d]%s:index/cLoadLogPath %s", __LINE__, fn, m.cLoadLogPath);
    DATAFILEMNG_vCloseLoadFile();
    FILE* f = QZLOG_fpOpenRegular(m.cLoadLogPath);
    if (!f) {
        log_me("[%d]%s: Error loading index, does not exist", __LINE__, fn);
        return false;
    }
    S32 n = 0;
    bool ok = false;
    // The range test comes before the tables are read, as a larger count would run past their end.
    // A count of 0 passes, since reading no items returns 0.
    if (fread(&n, 1, 4, f) != 4 || n < 0 || n > DATAFILEMNG_INDEX_SIZE)
        log_me("[%d]%s: Error loading index size", __LINE__, fn);
    else if (fread(x.dBBIndexTable, 32, (size_t)n, f) != (size_t)n)
        log_me("[%d]%s: Error loading index - BB", __LINE__, fn);
    else if (fread(x.u64HashIndexTable, 8, (size_t)n, f) != (size_t)n)
        log_me("[%d]%s: Error loading index - H", __LINE__, fn);
    else
        ok = true;
    fclose(f);
    if (!ok) return false;
    x.s32IndexSize = n;
    x.bIndexOverrun = FALSE;
    x.bHasIndex = TRUE;
    x.s32LastLookupIndex = 0;
    log_me("[%d]%s: Index loaded OK, size: %d", __LINE__, fn, (int)n);
    return true;
}

// Builds the index from the headers of the logs in the folder. n moves on only when a log gave its
// bounds, so one that fails leaves its slot to the next. If the folder cannot be opened bHasIndex
// is not set, and the next Setup call tries again.
void vCreateIndex(void) {
    DataFileMng_Struct& m = DataFileMng;
    DataFileMng_IndexStruct& x = DataFileMng_Index;
    const char* fn = "U_DATAFILEMNG_bCreateIndex";
    x.s32IndexSize = 0;
    FS_DIR* d = FS_OpenDir(m.cBasePath);
    if (!d) {
        log_me("[%d]%s: Error opening data dir", __LINE__, fn);
        return;
    }
    x.bIndexOverrun = FALSE;
    S32 n = 0;
    while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
        const char* name = e->pDirent->d_name;
        if (!QZLOG_bIsLogFileName(name)) continue;
        const U64 key = QZLOG_u64NameKey(name);
        if (n % 100 == 0) log_me("[%d]%s: File %s, hash: %d", __LINE__, fn, name, (int)key);
        if (U_DATAFILEMNG_bLoadBBoxFromFile(name, n)) {
            x.u64HashIndexTable[n] = key;
            x.s32IndexSize = ++n;
        }
        if (n >= DATAFILEMNG_INDEX_SIZE) {
            vIndexOverrun(d, fn);
            return;
        }
    }
    x.bHasIndex = TRUE;
    FS_CloseDir(d);
    log_me("[%d]%s: Index created", __LINE__, fn);
    if (n > 0) U_DATAFILEMNG_bSaveIndex();
}

}  // namespace

// Clearing the handle lets this be called again with nothing open; closing the same FILE twice
// would be undefined.
void DATAFILEMNG_vCloseLoadFile(void) {
    if (DataFileMng.fpLoadLogFile) fclose(DataFileMng.fpLoadLogFile);
    DataFileMng.fpLoadLogFile = nullptr;
}

BOOLEAN DATAFILEMNG_bIndexUsable(void) {
    return DataFileMng_Index.s32IndexSize > 0 && !DataFileMng_Index.bIndexOverrun ? TRUE : FALSE;
}

S32 DATAFILEMNG_s32LookupKey(U64 u64Key) {
    DataFileMng_IndexStruct& x = DataFileMng_Index;
    const S32 n = x.s32IndexSize;
    if (n <= 0) return -1;
    // The remembered position can lie beyond a table that has since shrunk, so it is checked
    // first. From start 3 of 5 entries the order is 3, 4, 0, 1, 2, which finds an entry quickly
    // when the folder lists its files in index order.
    const S32 start = x.s32LastLookupIndex >= 0 && x.s32LastLookupIndex < n ? x.s32LastLookupIndex : 0;
    for (S32 k = 0; k < n; k++) {
        const S32 i = (start + k) % n;
        if (x.u64HashIndexTable[i] == u64Key) {
            x.s32LastLookupIndex = i;
            return i;
        }
    }
    return -1;
}

BOOLEAN DATAFILEMNG_bOverlapsLoadArea(double dLatMax, double dLatMin, double dLongMax, double dLongMin) {
    const DataFileMng_Struct& m = DataFileMng;
    return dLatMax > m.dLoadLatMin && dLatMin < m.dLoadLatMax && dLongMax > m.dLoadLongMin &&
                   dLongMin < m.dLoadLongMax
               ? TRUE
               : FALSE;
}

void U_DATAFILEMNG_vSetRequestedDataMode(S32 s32Mode) {
    s_s32ModeOverride = s32Mode;
}

// Writes only the bounds into the slot; the caller stores the key and raises the index size. A
// damaged log is mended on the way, so this can change files in the save folder.
BOOLEAN U_DATAFILEMNG_bLoadBBoxFromFile(const char* cName, S32 s32Entry) {
    DataFileMng_Struct& m = DataFileMng;
    if (s32Entry < 0 || s32Entry >= DATAFILEMNG_INDEX_SIZE) return FALSE;
    if (!QZLOG_bJoin(m.cLoadLogPath, m.cBasePath, cName)) {
        log_me("[%d]%s: name too long, skipped: %s", __LINE__, __func__, cName);
        return FALSE;
    }
    log_me("[%d]%s: cLoadLogPath %s", __LINE__, __func__, m.cLoadLogPath);
    DATAFILEMNG_vCloseLoadFile();
    QZLOG_HEADER h;
    const QZLOG_STATE state = DATAFILEMNG_eMendLog(m.cLoadLogPath, &h);
    if (state != QZLOG_READABLE && state != QZLOG_MENDED) return FALSE;
    QZLOG_vEncodeHeader(&h, m.u8HeaderBuffer8);
    double* bb = &DataFileMng_Index.dBBIndexTable[4 * s32Entry];
    // The minimum comes before the maximum for each axis, and index.qzi holds this order too.
    // Callers of DATAFILEMNG_bOverlapsLoadArea pass bb[1], bb[0], bb[3], bb[2] because it takes
    // the maxima first.
    bb[0] = h.dLatMin;
    bb[1] = h.dLatMax;
    bb[2] = h.dLongMin;
    bb[3] = h.dLongMax;
    return TRUE;
}

// An existing file is truncated at once. If writing ends early, bLoadIndexFile gets fewer entries
// than the count says and refuses the file, and the index is built from the folder again.
BOOLEAN U_DATAFILEMNG_bSaveIndex(void) {
    DataFileMng_Struct& m = DataFileMng;
    DataFileMng_IndexStruct& x = DataFileMng_Index;
    if (!QZLOG_bJoin(m.cLoadLogPath, m.cBasePath, "index.qzi")) return FALSE;
    log_me("[%d]%s: save index %s", __LINE__, __func__, m.cLoadLogPath);
    DATAFILEMNG_vCloseLoadFile();
    FILE* f = DATAFILEMNG_fpCreate(m.cLoadLogPath, FALSE);
    if (!f) {
        log_me("[%d]%s: Could not create writable index file (SD lock on?)", __LINE__, __func__);
        return FALSE;
    }
    const S32 n = x.s32IndexSize;
    const char* error = nullptr;
    if (fwrite(&n, 1, 4, f) != 4)
        error = "[%d]%s: Error saving index size";
    else if (fwrite(x.dBBIndexTable, 32, (size_t)n, f) != (size_t)n)
        error = "[%d]%s:Error saving index - BB";
    else if (fwrite(x.u64HashIndexTable, 8, (size_t)n, f) != (size_t)n)
        error = "[%d]%s:Error saving index - H";
    else if (fflush(f) != 0)
        error = "[%d]%s:Error saving index - H";
    if (error) {
        log_me(error, __LINE__, __func__);
        fclose(f);
        return FALSE;
    }
    if (fclose(f) != 0) {
        log_me("[%d]%s:Error saving index - H", __LINE__, __func__);
        return FALSE;
    }
    log_me("[%d]%s:Index saved  OK, size: %d", __LINE__, __func__, (int)n);
    return TRUE;
}

// Brings the index in line with the folder: entries whose file is listed are marked, new logs are
// appended and marked, then unmarked entries are squeezed out. Known files are matched by name key
// alone; their headers are not read again.
void U_DATAFILEMNG_vSyncIndex(void) {
    DataFileMng_Struct& m = DataFileMng;
    DataFileMng_IndexStruct& x = DataFileMng_Index;
    FS_DIR* d = FS_OpenDir(m.cBasePath);
    if (!d) {
        log_me("[%d]%s: Error opening data dir", __LINE__, __func__);
        return;
    }
    memset(x.u8SyncIndexTable, 0, sizeof x.u8SyncIndexTable);
    x.bIndexOverrun = FALSE;
    bool added = false;
    while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
        const char* name = e->pDirent->d_name;
        if (!QZLOG_bIsLogFileName(name)) continue;
        const U64 key = QZLOG_u64NameKey(name);
        const S32 found = DATAFILEMNG_s32LookupKey(key);
        if (found >= 0) {
            x.u8SyncIndexTable[found] = 1;
            continue;
        }
        log_me("[%d]%s: new file! %s, hash: %d", __LINE__, __func__, name, (int)key);
        const S32 n = x.s32IndexSize;
        if (U_DATAFILEMNG_bLoadBBoxFromFile(name, n)) {
            x.u64HashIndexTable[n] = key;
            x.u8SyncIndexTable[n] = 1;
            x.s32IndexSize = n + 1;
            added = true;
        }
        if (x.s32IndexSize > DATAFILEMNG_INDEX_SIZE - 1) {
            vIndexOverrun(d, __func__);
            return;
        }
    }
    x.bHasIndex = TRUE;
    // With marks 1, 0, 1 entry 2 moves to slot 1 and the size becomes 2. Bounds and key must move
    // together, as only their position ties them to each other.
    S32 kept = 0;
    for (S32 i = 0; i < x.s32IndexSize; i++) {
        if (!x.u8SyncIndexTable[i]) continue;
        if (kept != i) {
            x.u64HashIndexTable[kept] = x.u64HashIndexTable[i];
            memcpy(&x.dBBIndexTable[4 * kept], &x.dBBIndexTable[4 * i], 4 * sizeof(double));
            x.u8SyncIndexTable[kept] = 1;
        }
        kept++;
    }
    const bool dropped = kept != x.s32IndexSize;
    x.s32IndexSize = kept;
    if (x.s32LastLookupIndex >= kept) x.s32LastLookupIndex = 0;
    FS_CloseDir(d);
    log_me("[%d]%s: Index synced", __LINE__, __func__);
    if (added || dropped) {
        log_me("[%d]%s: Index modified", __LINE__, __func__);
        U_DATAFILEMNG_bSaveIndex();
    }
}

// First of three steps: this call, then U_DATAFILEMNG_bLoadAddData_GetFiles until it returns TRUE,
// then U_DATAFILEMNG_bLoadAddData_Finalize, which closes the listing opened here. TRUE means there
// is a folder or shared tiles to read from.
BOOLEAN U_DATAFILEMNG_bLoadAddData_Setup(double dLat, double dLong) {
    DataFileMng_Struct& m = DataFileMng;
    DataFileMng_IndexStruct& x = DataFileMng_Index;
    vResetLoaded(dLat, dLong);
    m.u32LoadStartTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (bIndexUsed()) {
        // An index read from its file is synced at once, because the folder may have changed since
        // it was written; without a usable file it is built from the log headers.
        if (!x.bHasIndex) {
            if (bLoadIndexFile())
                U_DATAFILEMNG_vSyncIndex();
            else
                vCreateIndex();
        } else if (x.bIndexSyncRequired) {
            U_DATAFILEMNG_vSyncIndex();
        }
    } else {
        // Size 0 makes DATAFILEMNG_bIndexUsable return FALSE, so logs are judged by their own
        // headers.
        x.s32IndexSize = 0;
    }
    vLoadArea(dLat, dLong);
    // When set, samples shallower than kShallow keep their depth in
    // U_DATAFILEMNG_bLoadAddDataFromFile; otherwise that depth is dropped.
    m.bGetSLFromLocal =
        m.s32UseShoreLine == 1 || (m.s32UseShoreLine == 2 && m.s32UseQzpc == 1) ? TRUE : FALSE;
    U32 layer = 0;
    const BOOLEAN bLayer = H_DATABASE_bFetchU32(FCC("SACC"), &layer, nullptr, nullptr);
    S32 mode = QUARVIS_DATA_USE_MODE_LOCAL;
    if (bLayer && layer == 1)
        mode = QUARVIS_DATA_USE_MODE_SOCIAL;
    else if (bLayer && layer == 2)
        mode = QUARVIS_DATA_USE_MODE_SOCIAL_LOCAL;
    if (s_s32ModeOverride > 0) mode = s_s32ModeOverride;
    m.s32ReqestedDataMode = mode;
    m.s32InUseDataMode = mode;
    log_me("[%d]%s: social req mode, from SACT: %d\n", __LINE__, __func__, (int)mode);
    const bool social = U_SHORELINEEXTRACTOR_bFlatruleSLAviable() && !DATAFILEMNG_bSimulating() && mode > 1 &&
                        U_SOCIALDATAMNG_bHasQZSocialData();
    SocialDataMng.bUseSocialData = social ? TRUE : FALSE;
    if (social)
        U_SOCIALDATAMNG_s32EnumerateTiles(m.dLoadLatMin, m.dLoadLatMax, m.dLoadLongMin, m.dLoadLongMax);
    const U32 now = (U32)L_CLOCK_tGetWallTime();
    if (!social) {
        // A limit of 0 makes no log too old, since an unsigned start time cannot be below it.
        m.u32ConditionalLoadTs = 0;
        m.s32InUseDataMode = QUARVIS_DATA_USE_MODE_LOCAL;
    } else if (mode <= QUARVIS_DATA_USE_MODE_LOCAL || mode == QUARVIS_DATA_USE_MODE_SOCIAL_LOCAL) {
        m.u32ConditionalLoadTs = 0;
    } else if (mode == QUARVIS_DATA_USE_MODE_SOCIAL_1W_LOCAL) {
        // 30 days of 86400 seconds. Logs begun before the limit give no depth, but their bottom
        // values are still loaded.
        m.u32ConditionalLoadTs = now - 2592000u;
    } else if (mode == QUARVIS_DATA_USE_MODE_SOCIAL_2W_LOCAL) {
        m.u32ConditionalLoadTs = now - 5184000u;
    } else {
        // With the present moment as the limit, a log begun before it gives bottom values only.
        m.u32ConditionalLoadTs = now;
    }
    m.s32AddDataPointsFromSocial = 0;
    __atomic_store_n(&SocialDataMng.bDisplaySocialFrames, (BOOLEAN)TRUE, __ATOMIC_RELEASE);
    log_me(social ? "[%d]%s: after social check: TRUE, %d, Ts: %d\n"
                  : "[%d]%s: after social check: FALSE, %d, Ts: %d\n",
           __LINE__, __func__, (int)m.s32InUseDataMode, (int)m.u32ConditionalLoadTs);
    m.s32FilesRead = 0;
    // A load that was not finalised leaves its listing behind.
    if (m.dp) FS_CloseDir(m.dp);
    m.dp = FS_OpenDir(m.cBasePath);
    if (m.dp || social) {
        m.nSLcnt = 0;
        return TRUE;
    }
    log_me("[%d]%s: error opening data dir\n", __LINE__, __func__);
    return FALSE;
}

// Does a slice of the load and returns FALSE when the time is used up, TRUE when it is finished or
// there is no folder to read. What is needed to go on lies in bUseSocialData, dp and s32AddIndex,
// so the call can simply be repeated. The shoreline stage has no time check and runs to its end
// within one call.
BOOLEAN U_DATAFILEMNG_bLoadAddData_GetFiles(U32 u32TimeBudgetMs) {
    DataFileMng_Struct& m = DataFileMng;
    const U32 deadline = H_TICK_u32ReadFreeRunningTimerInMilliSeconds() + u32TimeBudgetMs;
    log_me("[%d]%s: %d", __LINE__, __func__, (int)deadline);
    // While simulating nothing is written to files: what was recorded is in the active log alone,
    // and the simulated track shows only as far as it has been recorded.
    if (!DATAFILEMNG_bSimulating()) {
        if (SocialDataMng.bUseSocialData) {
            while (U_SOCIALDATAMNG_bLoadNextTileFile(m.dAddLat, m.dAddLong, m.fAddDpt, m.fAddBT,
                                                     &m.s32AddIndex, DATAFILEMNG_ADD_SIZE, FALSE)) {
                if (m.s32AddIndex > kGatherStop) {
                    log_me("[%d]%s: loading social data, buffer ran out of space, add index = %d\n", __LINE__,
                           __func__, (int)m.s32AddIndex);
                    break;
                }
                if (bPassed(deadline)) return FALSE;
            }
            // Later calls skip the tiles once this is cleared. The index at this point becomes the
            // lower mark of the log soundings, below which s32DeleteFromAddData removes nothing.
            SocialDataMng.bUseSocialData = FALSE;
            m.s32AddDataPointsFromSocial = m.s32AddIndex;
        }
        if (!m.dp) {
            log_me("[%d]%s: error reading data dir\n", __LINE__, __func__);
            return TRUE;
        }
        while (!m.bLoaderCancelFlag && (m.dirp = FS_ReadDir(m.dp)) != nullptr) {
            const char* name = m.dirp->pDirent->d_name;
            if (QZLOG_bIsLogFileName(name)) {
                bool read = true;
                if (DATAFILEMNG_bIndexUsable()) {
                    const S32 i = DATAFILEMNG_s32LookupKey(QZLOG_u64NameKey(name));
                    // Subscript 0 only keeps the pointer within the table when there is no entry.
                    // Its bounds are then not looked at, because i >= 0 is tested first and the
                    // log is passed over.
                    const double* bb = &DataFileMng_Index.dBBIndexTable[4 * (i < 0 ? 0 : i)];
                    read = i >= 0 && DATAFILEMNG_bOverlapsLoadArea(bb[1], bb[0], bb[3], bb[2]);
                }
                if (read && U_DATAFILEMNG_bLoadAddDataFromFile(name))
                    log_me("[%d]%s: loaded file %s\n", __LINE__, __func__, name);
                m.s32FilesRead++;
                if (m.s32AddIndex > kGatherStop) {
                    log_me("[%d]%s: loading add data, buffer ran out of space, add index = %d\n", __LINE__,
                           __func__, (int)m.s32AddIndex);
                    break;
                }
            }
            if (bPassed(deadline)) return FALSE;
        }
    }
    // Upper mark: s32DeleteFromAddData leaves alone what is added after it, such as the shoreline
    // points, unless the mark is moved again at the end.
    m.s32AddDataPointsFromFileBeforeSD = m.s32AddIndex;
    const bool grid = U_SHORELINEEXTRACTOR_bFlatruleSLAviable();
    if (!m.bLoaderCancelFlag && m.s32UseShoreLine > 0 && grid && !DATAFILEMNG_bSimulating()) {
        SocialDataMng.nSLcnt = 0;
        auto shared = [&] {
            if (!U_SOCIALDATAMNG_bHasQZSocialData()) return;
            U_SOCIALDATAMNG_s32EnumerateTiles(m.dLoadLatMin, m.dLoadLatMax, m.dLoadLongMin, m.dLoadLongMax);
            while (U_SOCIALDATAMNG_bLoadNextTileFile(m.dAddLat, m.dAddLong, m.fAddDpt, m.fAddBT,
                                                     &m.s32AddIndex, DATAFILEMNG_ADD_SIZE, TRUE)) {
                if (m.s32AddIndex >= kGatherStop + 1) {
                    log_me("[%d]%s: loading social SL data, buffer ran out of space, add index = %d\n",
                           __LINE__, __func__, (int)m.s32AddIndex);
                    break;
                }
            }
        };
        auto card = [&] {
            const U32 t0 = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
            if (U_SHORELINEEXTRACTOR_bPrepareSLTiling(m.dLoadLatMin, m.dLoadLatMax, m.dLoadLongMin,
                                                      m.dLoadLongMax)) {
                const S32 n = U_SHORELINEEXTRACTOR_s32GetSL(m.dAddLat, m.dAddLong, m.fAddDpt, m.fAddBT,
                                                            m.s32AddIndex, DATAFILEMNG_ADD_SIZE);
                // The index is raised here, and only when the returned count fits the room left;
                // otherwise the points are ignored.
                if (n > 0 && n <= DATAFILEMNG_ADD_SIZE - m.s32AddIndex) m.s32AddIndex += n;
            }
            log_me("[%d]%s: SL ext time %d \n", __LINE__, __func__,
                   (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - t0));
        };
        // Setting 1 uses the shoreline sources as a fallback: with nSLcnt above 4 neither is
        // asked, and the card is asked only if the shared tiles gave no more than 4. Setting 2
        // asks each source by its own switch, whatever the counts.
        if (m.s32UseShoreLine == 1) {
            if (m.nSLcnt <= 4) {
                shared();
                if (m.nSLcnt <= 4 && SocialDataMng.nSLcnt <= 4) card();
            }
        } else if (m.s32UseShoreLine == 2) {
            if (m.s32UsePellisk == 1) shared();
            if (m.s32UseFlatrule == 1) card();
        }
    }
    if (grid && U_SOCIALDATAMNG_bHasQZSocialData()) {
        char marker[300];
        snprintf(marker, sizeof marker, "%s/ojojoj.txt", SocialDataMng.cBasePath);
        struct stat st;
        if (stat(marker, &st) == 0) {
            // With the marker file present the upper mark moves to the end, so the shoreline
            // points fall within the range of s32DeleteFromAddData and of the check in
            // U_DATAFILEMNG_bLoadAddData_Finalize.
            m.s32AddDataPointsFromFileBeforeSD = m.s32AddIndex;
            log_me("[%d]%s: has ojojoj\n", __LINE__, __func__);
        }
    }
    m.u32LoadEndTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    return TRUE;
}

// The number of entries with both values negative is only logged; nothing is removed. The result
// is TRUE only if there was a listing to close and at least one sounding is loaded.
BOOLEAN U_DATAFILEMNG_bLoadAddData_Finalize(void) {
    DataFileMng_Struct& m = DataFileMng;
    S32 bad = 0;
    for (S32 i = 0; i < m.s32AddDataPointsFromFileBeforeSD; i++)
        if (m.fAddDpt[i] < 0 && m.fAddBT[i] < 0) bad++;
    if (bad)
        log_me("[%d]%s: has bad data, dpt and bt both -1: %d\n", __LINE__, __func__, (int)bad);
    else
        log_me("[%d]%s: ok data, no samples w. dpt and bt both -1\n", __LINE__, __func__);
    if (!m.dp) {
        log_me("[%d]%s: error closing data dir\n", __LINE__, __func__);
        return FALSE;
    }
    FS_CloseDir(m.dp);
    m.dp = nullptr;
    m.dirp = nullptr;
    log_me("[%d]%s: Load duration: %d, N: %d, N2: %d, N3: %d", __LINE__, __func__,
           (int)(m.u32LoadEndTime - m.u32LoadStartTime), (int)m.s32AddDataPointsFromSocial,
           (int)m.s32AddDataPointsFromFileBeforeSD, (int)m.s32AddIndex);
    return m.s32AddIndex > 0 ? TRUE : FALSE;
}

// Takes one log: header and area test first, then the samples in blocks, each filtered by
// position, spacing and values before vAppend. TRUE means the log was read, not that it added
// soundings. FALSE covers a log that could not be opened or mended as well as one outside the
// area.
BOOLEAN U_DATAFILEMNG_bLoadAddDataFromFile(const char* cName) {
    DataFileMng_Struct& m = DataFileMng;
    if (!QZLOG_bJoin(m.cLoadLogPath, m.cBasePath, cName)) {
        log_me("[%d]%s: name too long, skipped: %s", __LINE__, __func__, cName);
        return FALSE;
    }
    log_me("[%d]%s: cLoadLogPath %s", __LINE__, __func__, m.cLoadLogPath);
    DATAFILEMNG_vCloseLoadFile();
    FILE* f = QZLOG_fpOpenRegular(m.cLoadLogPath);
    if (!f) return FALSE;
    m.fpLoadLogFile = f;
    // The samples stream through a large buffer; the headers are read past it, so that a log that
    // is passed over costs no more than its headers.
    setvbuf(f, s_u8StreamBuffer, _IOFBF, sizeof s_u8StreamBuffer);
    QZLOG_HEADER h;
    // A log that cannot be read as it is is mended (or set aside) and, once mended, read again.
    auto mend = [&]() -> BOOLEAN {
        DATAFILEMNG_vCloseLoadFile();
        if (DATAFILEMNG_eMendLog(m.cLoadLogPath, nullptr) != QZLOG_MENDED) return FALSE;
        return U_DATAFILEMNG_bLoadAddDataFromFile(cName);
    };
    if (pread(fileno(f), m.u8HeaderBuffer8, QZLOG_HEADER_SIZE, 0) != (ssize_t)QZLOG_HEADER_SIZE)
        return mend();
    QZLOG_vDecodeHeader(m.u8HeaderBuffer8, &h);
    if (h.u32Version != QZLOG_VERSION_10 && h.u32Version != QZLOG_VERSION_11) return mend();
    const bool tooOld =
        m.s32InUseDataMode != QUARVIS_DATA_USE_MODE_LOCAL && h.u32StartTime < m.u32ConditionalLoadTs;
    char date[16];
    DATAFILEMNG_vDate(h.u32StartTime, date);
    log_me("[%d]%s: File Ts date: %s\n ", __LINE__, __func__, date);
    if (tooOld)
        log_me("[%d]%s: File is too old for dpt, days vs limit: %d:\n ", __LINE__, __func__,
               (int)((m.u32ConditionalLoadTs - h.u32StartTime) / 86400));
    else
        log_me("[%d]%s: File is ok for dpt, days vs limit: %d\n ", __LINE__, __func__,
               (int)((h.u32StartTime - m.u32ConditionalLoadTs) / 86400));
    if (!QZLOG_bReadable(&h)) return mend();
    U8 fields = 0;
    if (h.u32Version == QZLOG_VERSION_11) {
        if (pread(fileno(f), m.u8SubHeaderBuffer8_V1, QZLOG_SUBHEADER_SIZE, QZLOG_HEADER_SIZE) !=
            (ssize_t)QZLOG_SUBHEADER_SIZE)
            return mend();
        fields = m.u8SubHeaderBuffer8_V1[3];
    }
    const U32 size = QZLOG_u32SampleSize(h.u32Version, fields);
    const U32 bottom = QZLOG_u32BottomOffset(h.u32Version, fields, m.s32BTDataSelector);
    if (h.u32Version == QZLOG_VERSION_11)
        log_me(
            "[%d]%s: nWaterType: %d, nSampleFields:  %d, fGlobalGainHB: %f, nXFields: %d, s32BytesPerSample: "
            "%d\n ",
            __LINE__, __func__, (int)m.u8SubHeaderBuffer8_V1[0], (int)fields,
            (double)QZLOG_fGet(m.u8SubHeaderBuffer8_V1 + 4), __builtin_popcount(fields), (int)size);
    // A count from a card can be anything: the measure saturates.
    const S64 dataSize = (S64)m.s32AddDataSize + 20 * (S64)h.u32Count;
    // Counts 20 bytes a sample whatever the version, and does so before the area test, so a log
    // that is passed over counts too.
    m.s32AddDataSize = dataSize > 0x7FFFFFFF ? 0x7FFFFFFF : (S32)dataSize;
    // The same distance in metres as the latitude step, taken at the northern edge of the area: at
    // 60 degrees it is about 8.99e-6 degrees.
    const double lonSpacing = kLatSpacing / std::cos(m.dLoadLatMax * kSpacingDegToRad);
    if (!DATAFILEMNG_bOverlapsLoadArea(h.dLatMax, h.dLatMin, h.dLongMax, h.dLongMin)) {
        DATAFILEMNG_vCloseLoadFile();
        return FALSE;
    }
    log_me("[%d]%s: s32Data = %d\n", __LINE__, __func__, (int)h.u32Count);
    // The headers were read with pread, which does not move the stream, so the samples have to be
    // sought, 56 or 64 bytes in.
    if (fseek(f, (long)QZLOG_u32SamplesStart(h.u32Version), SEEK_SET) != 0) {
        DATAFILEMNG_vCloseLoadFile();
        return FALSE;
    }
    const U32 perBlock = (U32)sizeof m.u8MultiSampleBuffer8 / size;
    U32 left = h.u32Count;
    double lastLat = 0, lastLon = 0;
    const double latMin = m.dLoadLatMin, latMax = m.dLoadLatMax, lonMin = m.dLoadLongMin,
                 lonMax = m.dLoadLongMax;
    while (left > 0) {
        const U32 want = left < perBlock ? left : perBlock;
        const size_t got = fread(m.u8MultiSampleBuffer8, 1, (size_t)want * size, f);
        const S32 n = (S32)(got / size);
        if (n == 0) break;
        // A block is taken or refused as a whole, by its size before filtering. This is what
        // guarantees vAppend its room.
        if (m.s32AddIndex + n > kBlockStop) {
            log_me("[%d]%s: loading add data, buffer ran out of space, addindex = %d\n", __LINE__, __func__,
                   (int)m.s32AddIndex);
            break;
        }
        left -= (U32)n;
        for (S32 k = 0; k < n; k++) {
            const U8* s = m.u8MultiSampleBuffer8 + (size_t)k * size;
            const double lat = QZLOG_dGet(s), lon = QZLOG_dGet(s + 8);
            // Needed before the range test, whose comparisons are all false for NaN and would let
            // it through.
            if (!std::isfinite(lat) || !std::isfinite(lon)) continue;
            if (lat < latMin || lat > latMax || lon < lonMin || lon > lonMax) continue;
            // Thins the track: a sample counts only when it is more than the spacing away from the
            // last one appended, not the last one read. Steps of 0.3 m northward drop the sample
            // at 0.3 m and keep the one at 0.6 m.
            if (!(std::fabs(lat - lastLat) > kLatSpacing || std::fabs(lon - lastLon) > lonSpacing)) continue;
            float dpt = -1.0f;
            if (!tooOld) {
                dpt = QZLOG_fGet(s + 16);
                // The negated test also catches NaN, for which the comparison is false.
                if (!(std::fabs(dpt) <= kDeepest)) dpt = -1.0f;
                if (dpt < kShallow && !m.bGetSLFromLocal) dpt = -1.0f;
            }
            // Offset 0 can only mean that there is no such value, as the latitude starts there.
            float bt = bottom ? QZLOG_fGet(s + bottom) : -1.0f;
            if (!(std::fabs(bt) <= kBottomMost)) bt = -1.0f;
            if (!(dpt > -1.0f || bt > -1.0f)) continue;
            if (dpt < kShallow) m.nSLcnt++;
            vAppend(lat, lon, dpt, bt);
            lastLat = lat;
            lastLon = lon;
        }
        if ((S32)got < (S32)(want * size)) break;
    }
    DATAFILEMNG_vCloseLoadFile();
    return TRUE;
}

// Empties the memory through its counters alone; neither the log files nor the index are touched.
void U_DATAFILEMNG_vClearAllData(void) {
    DataFileMng_Struct& m = DataFileMng;
    m.s32ActiveLogIndex = 0;
    m.s32AddIndex = 0;
    m.s32AddDataSize = 0;
    m.s32AddDataPointsFromFileBeforeSD = 0;
    m.s32AddDataPointsFromSocial = 0;
}

// Loads in one call and from log files only, without tiles, shoreline, time budget or index, so
// logs are judged by their own headers. The data mode, age limit and shoreline choice are not set
// here; those already in DataFileMng apply.
BOOLEAN U_DATAFILEMNG_bLoadAddData(double dLat, double dLong) {
    DataFileMng_Struct& m = DataFileMng;
    vResetLoaded(dLat, dLong);
    vLoadArea(dLat, dLong);
    FS_DIR* d = FS_OpenDir(m.cBasePath);
    if (!d) {
        log_me("[%d]%s: error opening data dir\n", __LINE__, __func__);
        return FALSE;
    }
    if (!DATAFILEMNG_bSimulating()) {
        while (!m.bLoaderCancelFlag && m.s32AddIndex <= kGatherStop) {
            TESSIX_DIRENT* e = FS_ReadDir(d);
            if (!e) break;
            const char* name = e->pDirent->d_name;
            log_me("[%d]%s: try loading... %s\n", __LINE__, __func__, name);
            if (QZLOG_bIsLogFileName(name) && U_DATAFILEMNG_bLoadAddDataFromFile(name))
                log_me("[%d]%s: loaded file %s\n", __LINE__, __func__, name);
        }
        if (m.s32AddIndex > kGatherStop)
            log_me("[%d]%s: loading add data, buffer ran out of space, add index = %d\n", __LINE__, __func__,
                   (int)m.s32AddIndex);
    }
    FS_CloseDir(d);
    // The loaded soundings all come from log files.
    m.s32AddDataPointsFromFileBeforeSD = m.s32AddIndex;
    // After a cancel the result is FALSE, yet the soundings read so far stay in the arrays, with
    // the mark set to match.
    if (m.bLoaderCancelFlag) {
        log_me("[%d]%s: Loader externally terminated \n", __LINE__, __func__);
        m.bLoaderCancelFlag = FALSE;
        return FALSE;
    }
    return m.s32AddIndex > 0 ? TRUE : FALSE;
}
