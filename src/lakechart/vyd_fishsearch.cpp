/*
 * Copies one lake from a card into the unit's internal storage and keeps its geometry for queries.
 * bLoadLake compares the data header with the grid file, removes the previous lake, inflates the
 * points while a second thread writes them, copies the companion files and records a summary. It
 * then wipes its state and rebuilds it with vLoadLakeFromInternal, which checks the stored files
 * and marks the lake loaded. Decoding, copying and deleting share static buffers and an unlocked
 * descriptor list, so two loads must not overlap.
 */
#include "lakechart/vyd_fishsearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/u_file.h"
#include "lakechart/vyd_utm.h"
#include "runtime/fs.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"

// Also the scratch buffer of vCopyFile, so a load overwrites whatever results it held.
U8 VydResult[VYD_RESULT_BYTES];

namespace {

constexpr U32 kLakeChunk = 262144;
// Output in steps of a quarter megabyte, eight of them queued for the writer: a writer that waits
// for a processor a while does not hold the inflate up.
constexpr U32 kLakeOutChunk = 262144;
constexpr U32 kLakeOutBuffers = 8;
// Static, so only one decode can run at a time.
U8 s_au8In[kLakeChunk];
U8 s_au8Out[kLakeOutBuffers][kLakeOutChunk];

// The deepest point of the records as they are decoded; escape records carry a distance where a
// point carries its depth.
struct DepthScan {
    // The start of a record whose rest comes with the next buffer, as buffers need not end on a
    // record boundary.
    U8 carry[CFishSearch::RECORD_BYTES];
    U32 have = 0;
    S32 deepest = 0;
    void vRecord(const U8* r) {
        // The first two bytes, low byte first, mark an escape record when both are 0xFF; its
        // distance must not be taken for a depth.
        if ((r[0] | r[1] << 8) == 0xFFFF) return;
        const S32 depth = r[2] | r[3] << 8;
        if (depth > deepest) deepest = depth;
    }
    // If a buffer ends 3 bytes into a record, those 3 wait in carry and the next call supplies the
    // rest before it reads whole records in place. An incomplete record at the very end is not
    // counted.
    void vFeed(const U8* p, size_t n) {
        if (have) {
            const size_t take = n < sizeof carry - have ? n : sizeof carry - have;
            memcpy(carry + have, p, take);
            have += (U32)take, p += take, n -= take;
            if (have < sizeof carry) return;
            vRecord(carry);
            have = 0;
        }
        for (; n >= sizeof carry; p += sizeof carry, n -= sizeof carry) vRecord(p);
        memcpy(carry, p, n);
        have = (U32)n;
    }
};
// Fed by the writer thread and read by bLoadLake only after that thread has been joined, so it has
// no lock. It must be reset before each decode.
DepthScan s_depthScan;

// Files of the previous lake, removed but still open: the storage a removed file holds is given
// back when its last descriptor closes, which takes about as long as writing it did. A thread of
// their own closes them while the next lake inflates; the load waits for it before it returns.
constexpr int kUnlinkedMax = 32;
int s_as32Unlinked[kUnlinkedMax];
// Neither vRemoveLater nor vCloseUnlinked locks this count, so they must not run at the same time.
int s_s32Unlinked = 0;

void vCloseUnlinked() {
    while (s_s32Unlinked > 0) close(s_as32Unlinked[--s_s32Unlinked]);
}

// Removes a file, keeping it open for vCloseUnlinked when there is room.
void vRemoveLater(const char* path) {
    // Only regular files are kept open: lstat and O_NOFOLLOW keep links from being followed, and
    // O_NONBLOCK keeps the open from waiting on a pipe. When the list is full, the file is simply
    // removed.
    struct stat st;
    const int fd = s_s32Unlinked < kUnlinkedMax && lstat(path, &st) == 0 && S_ISREG(st.st_mode)
                       ? open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)
                       : -1;
    // The open has to come first, as the name is gone afterwards. A failed open still removes the
    // file.
    remove(path);
    if (fd >= 0) s_as32Unlinked[s_s32Unlinked++] = fd;
}

// Writes the output buffers, in the order they were filled, while the next ones are inflated, so
// that a load costs the inflate and not the inflate plus the write; looks for the deepest point in
// them on the way. The first failure is kept.
class LakeWriter {
public:
    explicit LakeWriter(FILE* dest) : m_dest(dest), m_thread([this] { vRun(); }) {}
    ~LakeWriter() { bFinish(); }
    // Queues a filled buffer and returns once the buffer to be filled next is written; false once a
    // write has failed.
    bool bSubmit(const U8* p, size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_failed) return false;
        // Only the pointer is queued, so the caller must leave the buffer alone until its turn
        // comes round again.
        m_queue[m_submitted % kLakeOutBuffers] = {p, n};
        m_submitted++;
        m_cv.notify_all();
        // The buffer filled next is the oldest one queued. After eight submits with nothing
        // written the difference is 8, and the call waits until buffer 0 is on its way out and can
        // be reused. A failure also ends the wait.
        m_cv.wait(lock, [this] { return m_submitted - m_written < kLakeOutBuffers || m_failed; });
        return !m_failed;
    }
    // Waits for the queued buffers; whether every write succeeded.
    bool bFinish() {
        {
            // Runs twice when called before the destructor; the second time the queue is empty and
            // the thread no longer joinable. After the join m_failed can be read without the lock.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_written == m_submitted; });
            m_stop = true;
            m_cv.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
        return !m_failed;
    }

private:
    struct Buffer {
        const U8* p;
        size_t n;
    };
    void vRun() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_written < m_submitted || m_stop; });
            // A stop is obeyed only once the queue is empty, so buffers already submitted are
            // still dealt with.
            if (m_written == m_submitted) return;
            const Buffer b = m_queue[m_written % kLakeOutBuffers];
            // After a failure the rest is only taken off the queue.
            const bool write = !m_failed;
            // Unlocked during the slow write so that more buffers can be queued. This one cannot
            // be refilled meanwhile, since m_written has not yet moved past it.
            lock.unlock();
            bool ok = true;
            if (write) {
                ok = fwrite(b.p, 1, b.n, m_dest) == b.n;
                s_depthScan.vFeed(b.p, b.n);
            }
            lock.lock();
            if (!ok) m_failed = true;
            // Counted after a failure too; otherwise bFinish would wait for ever.
            m_written++;
            m_cv.notify_all();
        }
    }
    FILE* m_dest;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    Buffer m_queue[kLakeOutBuffers] = {};
    U64 m_submitted = 0, m_written = 0;
    bool m_stop = false, m_failed = false;
    // Declared last: members are initialised in this order, and vRun uses the mutex, queue and
    // counters as soon as the thread starts.
    std::thread m_thread;
};

U8 s_au8Preview[VYD_PREVIEW_PIXELS * 4];

// Built byte by byte, so neither the alignment of p nor the processor's byte order matters.
U32 u32LakeLe(const U8* p) {
    return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24;
}

void vPutLakeLe(U8* p, U32 v) {
    for (int i = 0; i < 4; i++) p[i] = (U8)(v >> (8 * i));
}

int s32LakeNow() {
    return (int)H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

// "%s/%s/%s" of a unit path, mapped; FALSE when it does not fit.
bool bLakeJoin(char* out, const char* a, const char* b, const char* c = nullptr) {
    char unit[VYD_PATH_BYTES];
    const int n =
        c ? snprintf(unit, sizeof unit, "%s/%s/%s", a, b, c) : snprintf(unit, sizeof unit, "%s/%s", a, b);
    if (n < 0 || (size_t)n >= sizeof unit) return false;
    return VYD_bRealPath(unit, out) == TRUE;
}

// Stricter than bIfFileExist, which also accepts folders and devices.
bool bLakeRegular(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Leaves the file at its start; -1 when the length cannot be found.
long lLakeFileLength(FILE* f) {
    if (fseek(f, 0, SEEK_END) != 0) return -1;
    const long n = ftell(f);
    rewind(f);
    return n;
}

}  // namespace

// pcOut must hold VYD_PATH_BYTES.
BOOLEAN VYD_bRealPath(const char* pcUnitPath, char* pcOut) {
    return QZLOG_bRealPath(pcUnitPath, pcOut, VYD_PATH_BYTES);
}

CFishSearch* CFishSearch::m_Instance = nullptr;

CFishSearch* CFishSearch::instance() {
    if (!m_Instance) m_Instance = new CFishSearch();
    return m_Instance;
}

// Sets up what vInitLakeData leaves alone, such as the mask arrays, the search settings and the
// sequence number; these outlast a change of lake.
CFishSearch::CFishSearch() {
    memset(m_bAspect, 0, sizeof m_bAspect);
    memset(m_bSlope, 0, sizeof m_bSlope);
    memset(m_bProximity, 0, sizeof m_bProximity);
    memset(m_bRegion, 0, sizeof m_bRegion);
    memset(m_bPlan, 0, sizeof m_bPlan);
    memset(m_bProof, 0, sizeof m_bProof);
    memset(&m_sFishSearchInfo, 0, sizeof m_sFishSearchInfo);
    memset(&m_bmpFileHeader, 0, sizeof m_bmpFileHeader);
    memset(&m_bmpFileInfo, 0, sizeof m_bmpFileInfo);
    memset(m_cPalette, 0, sizeof m_cPalette);
    memset(&m_singleLakeInfo, 0, sizeof m_singleLakeInfo);
    m_bitmapWidth = m_bitmapHeight = 0;
    m_LoadingTimeStartinMs = 0;
    m_s32VydSearchSeqNo = 0;
    m_pData = s_au8Preview;
    vInitLakeData();
}

// Also clears the folder name, so anything that needs it, such as bRemoveInternalLake, must run
// first. m_LoadingTimeStartinMs is kept on purpose: bLoadLake still needs it after
// vLoadLakeFromInternal has called this.
void CFishSearch::vInitLakeData() {
    m_u32Width = m_u32Height = 0;
    m_s32MaxDepth = 0;
    m_u32TotalPoints = 0;
    m_s32MatchCount = 0;
    m_s32CellSize = 0;
    m_s32UtmZone = 0;
    m_dUtmLeftBottomX = m_dUtmLeftBottomY = m_dUtmRightTopX = m_dUtmRightTopY = 0;
    m_dLeftBottomLat = m_dLeftBottomLong = m_dRightTopLat = m_dRightTopLong = 0;
    m_bLakeLoaded = m_bLakeSearchFinished = m_bUtmProjection = m_bPreviewBitmapLoaded = false;
    m_LoadingTimeinMs = m_SearchTimeinMs = 0;
    m_LoadingPercentage = m_SearchPercentage = 0;
    memset(m_pcCurrentLakePathName, 0, sizeof m_pcCurrentLakePathName);
    memset(m_pcCurrentLakeName, 0, sizeof m_pcCurrentLakeName);
    memset(VydResult, 0, sizeof VydResult);
}

void CFishSearch::vTakeGrid(const CReadGridFile::Lake_Data& grid) {
    m_u32Height = (U32)grid.iNumberRows;
    m_u32Width = (U32)grid.iNumberCols;
    m_s32CellSize = grid.s32CellSize;
    m_bUtmProjection = grid.bUtmProjection;
    m_s32UtmZone = grid.s32UtmZone;
    // Despite their names, these two values are used as the lower-left corner.
    m_dUtmLeftBottomX = grid.dUtmXCenter;
    m_dUtmLeftBottomY = grid.dUtmYCenter;
    // 400 columns of 5 m from 431000 put the right edge at 433000. Callers have checked that rows,
    // columns and cell size are at least 1.
    m_dUtmRightTopX = m_dUtmLeftBottomX + (U32)((U32)grid.iNumberCols * (U32)grid.s32CellSize);
    m_dUtmRightTopY = m_dUtmLeftBottomY + (U32)((U32)grid.iNumberRows * (U32)grid.s32CellSize);
    Vyd::ConvertUTMtoLatLonDouble(m_dUtmLeftBottomX, m_dUtmLeftBottomY, &m_dLeftBottomLat, &m_dLeftBottomLong,
                                  m_s32UtmZone);
    Vyd::ConvertUTMtoLatLonDouble(m_dUtmRightTopX, m_dUtmRightTopY, &m_dRightTopLat, &m_dRightTopLong,
                                  m_s32UtmZone);
}

bool CFishSearch::bInternalPath(const char* pcFile, char* pcOut) const {
    return bLakeJoin(pcOut, pcLakePathOnUnit, m_pcCurrentLakePathName, pcFile);
}

BOOLEAN CFishSearch::bIfFileExist(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 ? TRUE : FALSE;
}

// Returns TRUE only if the lake could also be read back from internal storage. A card refused
// before the deletion step leaves the previous lake's files in place, though the state in memory
// is already cleared.
BOOLEAN CFishSearch::bLoadLake(const char* path, const char* lake, const char* pLakeName) {
    // The previous lake's storage is all given back by the time the load returns.
    struct UnlinkedCloser {
        // Declared ahead of the work so that its destructor runs on each return. It joins before
        // it closes the rest, because both use the same list.
        std::thread closing;
        ~UnlinkedCloser() {
            if (closing.joinable()) closing.join();
            vCloseUnlinked();
        }
    } closer;
    m_LoadingTimeStartinMs = s32LakeNow();
    m_LoadingTimeinMs = m_SearchTimeinMs = 0;
    m_LoadingPercentage = m_SearchPercentage = 0;
    // Raised even for a load that fails below.
    m_s32VydSearchSeqNo++;
    vInitLakeData();
    snprintf(m_pcCurrentLakePathName, sizeof m_pcCurrentLakePathName, "%s", lake);
    snprintf(m_pcCurrentLakeName, sizeof m_pcCurrentLakeName, "%s", pLakeName);
    log_me("bLoadLake %s, %s, %s\n", path, lake, pLakeName);

    char dataPath[VYD_PATH_BYTES], gridPath[VYD_PATH_BYTES], decPath[VYD_PATH_BYTES], decName[VYD_PATH_BYTES];
    // A name that was cut when copied above would point to another folder, so its full length is
    // tested here.
    if (strlen(lake) >= sizeof m_pcCurrentLakePathName || !bLakeJoin(dataPath, path, lake, "data.lq") ||
        !bLakeJoin(gridPath, path, lake, "grid.txt")) {
        log_me("lake path too long\n");
        return FALSE;
    }
    FILE* source = FS_pOpenCardFile(dataPath, FS_CARD_FILE_BYTES);
    if (!source) return FALSE;
    U8 header[12];
    if (fread(header, 1, sizeof header, source) != sizeof header) {
        FS_vCardFileRefused(dataPath, "shorter than its 12-byte header");
        fclose(source);
        return FALSE;
    }
    COutputHeader h;
    // The header, low byte first: compressed size, uncompressed size, then width and height in 16
    // bits each.
    h.compress_filesize = u32LakeLe(header);
    h.uncompress_filesize = u32LakeLe(header + 4);
    // Read as signed, so 0xFFFF becomes -1 and is refused below; a side is at most 32767.
    h.width = (S16)(header[8] | header[9] << 8);
    h.height = (S16)(header[10] | header[11] << 8);
    m_u32Width = (U32)(S32)h.width;
    m_u32Height = (U32)(S32)h.height;

    CReadGridFile reader;
    CReadGridFile::Lake_Data grid{};
    if (h.width < 1 || h.height < 1 || !reader.bGetLakeDataFromGrid(gridPath, grid) ||
        (U32)grid.iNumberRows != m_u32Height || (U32)grid.iNumberCols != m_u32Width || grid.s32CellSize < 1) {
        log_me("lake %s: header %d x %d, grid %d x %d, cell %d\n", lake, h.width, h.height, grid.iNumberCols,
               grid.iNumberRows, grid.s32CellSize);
        fclose(source);
        vInitLakeData();
        return FALSE;
    }
    vTakeGrid(grid);

    // The old lake has to go before the new folder is made, because vLoadLakeFromInternal takes
    // the first folder it finds.
    vDeleteOldLakeDirectory();
    if (s_s32Unlinked > 0) {
        try {
            // From here to the join the descriptor list belongs to this thread, so nothing further
            // down may call vRemoveLater.
            closer.closing = std::thread(vCloseUnlinked);
        } catch (const std::system_error&) {
            // Without a thread they are closed when the load ends.
        }
    }
    vCreateLakeDirectory();
    if (snprintf(decName, sizeof decName, "%s.dec", lake) >= (int)sizeof decName ||
        !bInternalPath(decName, decPath)) {
        fclose(source);
        return FALSE;
    }
    FILE* dest = fopen(decPath, "wb");
    if (!dest) {
        log_me("cannot create %s\n", decPath);
        fclose(source);
        vInitLakeData();
        return FALSE;
    }
    fseek(source, 12, SEEK_SET);
    // Lends the field to s32DecodeLakeFile, which takes the compressed size from it for the
    // progress; the real count replaces it after decoding.
    m_u32TotalPoints = h.compress_filesize;
    s_depthScan = DepthScan();
    const int status = s32DecodeLakeFile(source, dest);
    fclose(source);
    // Taken before the close, as the length of the decoded data. fclose flushes what is still
    // buffered, so its failure counts as a failed write.
    const long decoded = ftell(dest);
    const bool written = fclose(dest) == 0;
    if (status != Z_OK || !written || decoded < 0) {
        // The card's file is left as it is; only the partial copy made of it goes.
        log_me("lake %s: point stream refused (%d)\n", lake, status);
        // Needs the folder name, which the next call clears.
        bRemoveInternalLake();
        vInitLakeData();
        return FALSE;
    }
    m_u32TotalPoints = (U32)((unsigned long)decoded / RECORD_BYTES);

    m_s32MaxDepth = s_depthScan.deepest;
    log_me("max depth of this lake: %d\n", (int)m_s32MaxDepth);

    char cardLakes[VYD_PATH_BYTES];
    snprintf(cardLakes, sizeof cardLakes, "%s", path);
    // A copy that fails is not reported here; vLoadLakeFromInternal finds the file missing and
    // refuses the lake. Even preview.png is therefore required.
    for (const char* name : {"grid.txt", "fish.xml", "preview.bmp", "preview.png"})
        vCopyFile(cardLakes, pcLakePathOnUnit, name);

    memset(&m_singleLakeInfo, 0, sizeof m_singleLakeInfo);
    m_singleLakeInfo.s32Width = (int)m_u32Width;
    m_singleLakeInfo.s32Height = (int)m_u32Height;
    m_singleLakeInfo.s32TotalPoints = (int)m_u32TotalPoints;
    snprintf(m_singleLakeInfo.cLakeName, sizeof m_singleLakeInfo.cLakeName, "%s", m_pcCurrentLakeName);
    m_singleLakeInfo.s32MaxDepth = m_s32MaxDepth;
    // Must be on storage before the next step, which clears the state and reads this summary back.
    vWriteLakeInfo();

    vLoadLakeFromInternal();
    // Set again because vLoadLakeFromInternal has reset it and put in a stand-by figure.
    m_LoadingTimeinMs = s32LakeNow() - m_LoadingTimeStartinMs;
    log_me("decompress finished, used time %d\n", m_LoadingTimeinMs);
    return m_bLakeLoaded ? TRUE : FALSE;
}

// Expects source at the start of the zlib stream and returns Z_OK only if the stream reached its
// end and was written in full. Input is read in chunks, and each chunk is inflated into as many
// output buffers as it fills.
int CFishSearch::s32DecodeLakeFile(FILE* source, FILE* dest) {
    z_stream strm;
    memset(&strm, 0, sizeof strm);
    int ret = inflateInit(&strm);
    if (ret != Z_OK) return ret;
    // A grid holds at most one point and one escape per cell.
    const unsigned long long limit = 2ull * m_u32Width * m_u32Height * RECORD_BYTES;
    // Held against the limit so that a small file cannot inflate without bound: a 100 x 50 grid
    // allows 2 x 100 x 50 = 10000 records.
    unsigned long long produced = 0;
    unsigned long long consumed = 0;
    // The header's size only drives the progress; a missing one falls back on what is left of the file.
    double total = m_u32TotalPoints;
    if (total <= 0) {
        // Measures from the current position to the end, then goes back so that the decode starts
        // where it should.
        const long here = ftell(source);
        if (here >= 0 && fseek(source, 0, SEEK_END) == 0) {
            total = (double)(ftell(source) - here);
            fseek(source, here, SEEK_SET);
        }
    }
    // dest must stay open until the writer has finished, since its thread writes there.
    LakeWriter writer(dest);
    int next = 0;
    do {
        m_LoadingTimeinMs = s32LakeNow() - m_LoadingTimeStartinMs;
        strm.avail_in = (uInt)fread(s_au8In, 1, kLakeChunk, source);
        if (ferror(source)) {
            ret = Z_ERRNO;
            break;
        }
        consumed += strm.avail_in;
        if (total > 0) {
            const double pct = (double)consumed / total * 100;
            // With a stated size of 1000000, the first chunk of 262144 bytes shows 26. The cap
            // covers a header that states too little.
            m_LoadingPercentage = pct > 100 ? 100 : (int)pct;
        }
        if (strm.avail_in == 0) {
            ret = Z_DATA_ERROR;  // the input ran out before the stream ended
            break;
        }
        strm.next_in = s_au8In;
        // A full output buffer means inflate may hold more for the same input, so it is called
        // again before more is read.
        do {
            U8* out = s_au8Out[next];
            strm.avail_out = kLakeOutChunk;
            strm.next_out = out;
            ret = inflate(&strm, Z_NO_FLUSH);
            // A stream that asks for a preset dictionary cannot be decoded here, so it is treated
            // as bad data.
            if (ret == Z_NEED_DICT) ret = Z_DATA_ERROR;
            if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) break;
            const unsigned have = kLakeOutChunk - strm.avail_out;
            produced += have;
            if (produced > limit) {
                log_me("decoded data beyond the grid\n");
                ret = Z_DATA_ERROR;
                break;
            }
            // Goes to the loop's condition; with nothing produced the buffer is not full, so the
            // loop ends and more input is read.
            if (!have) continue;
            // The buffers go round in the order they are queued; an empty one is filled again.
            next = (next + 1) % kLakeOutBuffers;
            if (!writer.bSubmit(out, have)) {
                log_me("something wrong during write file\n");
                ret = Z_ERRNO;
                break;
            }
        } while (strm.avail_out == 0 && ret != Z_STREAM_END);
        // Z_BUF_ERROR only says that no progress was possible with this input, for instance when
        // the last output just filled its buffer, so reading goes on.
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) break;
    } while (ret != Z_STREAM_END);
    inflateEnd(&strm);
    // Waits for all writes before the caller asks for the file's length. A decoding error already
    // found is kept in preference to a write error.
    if (!writer.bFinish() && (ret == Z_OK || ret == Z_STREAM_END || ret == Z_BUF_ERROR)) {
        log_me("something wrong during write file\n");
        ret = Z_ERRNO;
    }
    log_me("ret %d\n", ret);
    // Leaving the loop with Z_OK or Z_BUF_ERROR means the stream never ended, so both are reported
    // as bad data.
    return ret == Z_STREAM_END ? Z_OK : (ret == Z_OK || ret == Z_BUF_ERROR ? Z_DATA_ERROR : ret);
}

// Copies a companion file in one piece through VydResult, so a file larger than that buffer is not
// copied. Both paths get the current lake's folder name, which must be set.
void CFishSearch::vCopyFile(const char* pSourcePath, const char* pTargetPath, const char* pFileName) {
    char from[VYD_PATH_BYTES], to[VYD_PATH_BYTES];
    if (!bLakeJoin(from, pSourcePath, m_pcCurrentLakePathName, pFileName) ||
        !bLakeJoin(to, pTargetPath, m_pcCurrentLakePathName, pFileName))
        return;
    FILE* source = FS_pOpenCardFile(from, VYD_RESULT_BYTES);
    const long size = source ? lLakeFileLength(source) : -1;
    log_me("cOriginalFilePath %s, %s, size %d\n", from, to, (int)size);
    if (!source) return;
    if (size < 0 || (unsigned long)size > VYD_RESULT_BYTES) {
        fclose(source);
        return;
    }
    const size_t got = fread(VydResult, 1, (size_t)size, source);
    fclose(source);
    // Nothing is created unless the source was read in full.
    if (got != (size_t)size) return;
    FILE* target = fopen(to, "wb");
    if (!target) return;
    const bool ok = fwrite(VydResult, 1, got, target) == got;
    if (fclose(target) != 0 || !ok) {
        // A short copy would pass for the lake's file.
        log_me("copy of %s failed\n", to);
        remove(to);
    }
}

// Empties the lake root one level deep: files in each folder go first, as remove only takes an
// empty folder. A folder that itself holds a filled folder stays.
void CFishSearch::vDeleteOldLakeDirectory() {
    char root[VYD_PATH_BYTES];
    if (!VYD_bRealPath(pcLakePathOnUnit, root)) return;
    DIR* dir = opendir(root);
    if (!dir) return;
    while (struct dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        char entry[VYD_PATH_BYTES];
        if (snprintf(entry, sizeof entry, "%s/%s", root, e->d_name) >= (int)sizeof entry) continue;
        struct stat st;
        // lstat, so a link to a folder is removed as a link and its target is not entered.
        if (lstat(entry, &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (DIR* inner = opendir(entry)) {
                while (struct dirent* f = readdir(inner)) {
                    if (strcmp(f->d_name, ".") == 0 || strcmp(f->d_name, "..") == 0) continue;
                    char file[VYD_PATH_BYTES];
                    if (snprintf(file, sizeof file, "%s/%s", entry, f->d_name) >= (int)sizeof file) continue;
                    log_me("[%d]%s: deleting %s\n", __LINE__, __func__, file);
                    // The descriptor is kept so that the slow release of storage happens later, in
                    // vCloseUnlinked.
                    vRemoveLater(file);
                }
                closedir(inner);
            }
        }
        log_me("[%d]%s: deleting %s\n", __LINE__, __func__, entry);
        remove(entry);
    }
    closedir(dir);
}

// Removes only the current lake's folder and deletes its files at once, without the descriptor
// list, which the closing thread may be using.
bool CFishSearch::bRemoveInternalLake() {
    char folder[VYD_PATH_BYTES];
    if (!bLakeJoin(folder, pcLakePathOnUnit, m_pcCurrentLakePathName)) return false;
    if (DIR* dir = opendir(folder)) {
        while (struct dirent* e = readdir(dir)) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
            char file[VYD_PATH_BYTES];
            if (snprintf(file, sizeof file, "%s/%s", folder, e->d_name) < (int)sizeof file) remove(file);
        }
        closedir(dir);
    }
    return remove(folder) == 0;
}

void CFishSearch::vCreateLakeDirectory() {
    char root[VYD_PATH_BYTES], folder[VYD_PATH_BYTES];
    if (!VYD_bRealPath(pcLakePathOnUnit, root) ||
        !bLakeJoin(folder, pcLakePathOnUnit, m_pcCurrentLakePathName))
        return;
    // Failures are not tested here; they show when bLoadLake cannot create the point file.
    if (!bIfFileExist(root)) mkdir(root, 0755);
    if (!bIfFileExist(folder)) mkdir(folder, 0755);
}

void CFishSearch::vWriteLakeInfo() {
    char path[VYD_PATH_BYTES];
    if (!bInternalPath("lakeinfo.txt", path)) return;
    U8 bytes[LAKE_INFO_BYTES] = {};
    vPutLakeLe(bytes, (U32)m_singleLakeInfo.s32Width);
    vPutLakeLe(bytes + 4, (U32)m_singleLakeInfo.s32Height);
    vPutLakeLe(bytes + 8, (U32)m_singleLakeInfo.s32TotalPoints);
    // The name takes 128 bytes from offset 12, so the depth follows at 140. bReadLakeInfo relies
    // on the same offsets.
    memcpy(bytes + 12, m_singleLakeInfo.cLakeName, sizeof m_singleLakeInfo.cLakeName);
    bytes[12 + 127] = 0;
    vPutLakeLe(bytes + 140, (U32)m_singleLakeInfo.s32MaxDepth);
    FILE* f = fopen(path, "wb");
    if (!f) return;
    const bool ok = fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    // A partial file is removed, so the next load sees it as missing.
    if (fclose(f) != 0 || !ok) remove(path);
}

BOOLEAN CFishSearch::bReadLakeInfo() {
    memset(&m_singleLakeInfo, 0, sizeof m_singleLakeInfo);
    char path[VYD_PATH_BYTES];
    if (!bInternalPath("lakeinfo.txt", path)) return FALSE;
    FILE* f = bLakeRegular(path) ? fopen(path, "rb") : nullptr;
    if (!f) return FALSE;
    U8 bytes[LAKE_INFO_BYTES];
    const bool ok = fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
    fclose(f);
    if (!ok) return FALSE;
    m_singleLakeInfo.s32Width = (int)u32LakeLe(bytes);
    m_singleLakeInfo.s32Height = (int)u32LakeLe(bytes + 4);
    m_singleLakeInfo.s32TotalPoints = (int)u32LakeLe(bytes + 8);
    memcpy(m_singleLakeInfo.cLakeName, bytes + 12, sizeof m_singleLakeInfo.cLakeName);
    // The stored name may lack its NUL, so one is set before it is used as text.
    m_singleLakeInfo.cLakeName[sizeof m_singleLakeInfo.cLakeName - 1] = 0;
    m_singleLakeInfo.s32MaxDepth = (int)u32LakeLe(bytes + 140);
    return TRUE;
}

// Rebuilds the whole state from storage and needs no card. Whichever check fails, the object is
// left without a loaded lake.
void CFishSearch::vLoadLakeFromInternal() {
    log_me("**********************************\n");
    log_me("start loading lake from internal\n");
    log_me("**********************************\n");
    vInitLakeData();

    // The listing is taken in name order so that the same storage always gives the same lake.
    char root[VYD_PATH_BYTES];
    if (!VYD_bRealPath(pcLakePathOnUnit, root)) return;
    struct dirent** entries = nullptr;
    const int n = scandir(root, &entries, nullptr, alphasort);
    if (n < 0) return;
    bool found = false;
    // The loop runs on after the first fitting name because scandir allocated each entry, and all
    // have to be freed.
    for (int i = 0; i < n; i++) {
        const char* name = entries[i]->d_name;
        if (!found && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 &&
            strlen(name) < sizeof m_pcCurrentLakePathName) {
            memcpy(m_pcCurrentLakePathName, name, strlen(name) + 1);
            found = true;
        }
        free(entries[i]);
    }
    free(entries);
    if (!found) return;

    char decName[VYD_PATH_BYTES];
    snprintf(decName, sizeof decName, "%s.dec", m_pcCurrentLakePathName);
    // The indexes are used below: 0 the grid, 1 the points, 2 the search file, 3 the bitmap.
    const char* const names[6] = {"grid.txt",    decName,       "fish.xml",
                                  "preview.bmp", "preview.png", "lakeinfo.txt"};
    char paths[6][VYD_PATH_BYTES];
    bool all = true;
    // Does not stop at the first missing file, so that the log shows all six paths.
    for (int i = 0; i < 6; i++) {
        if (!bInternalPath(names[i], paths[i])) {
            paths[i][0] = 0;
            all = false;
        } else if (!bIfFileExist(paths[i])) {
            all = false;
        }
    }
    if (!all) {
        log_me("some file is missing\n");
        for (int i = 0; i < 6; i++) log_me("files %s\n", paths[i]);
        vInitLakeData();
        return;
    }
    if (!bReadLakeInfo()) {
        vInitLakeData();
        return;
    }
    // A stored depth of 0 is replaced by 999, so m_s32MaxDepth is never 0 for a loaded lake.
    if (m_singleLakeInfo.s32MaxDepth == 0) m_singleLakeInfo.s32MaxDepth = 999;

    CReadGridFile reader;
    CReadGridFile::Lake_Data grid{};
    const bool gridRead = reader.bGetLakeDataFromGrid(paths[0], grid) == TRUE;
    // An unreadable preview only leaves this flag false; the lake still loads.
    m_bPreviewBitmapLoaded = bLoadBmpFile(paths[3]) == TRUE;
    log_me("width height %d, %d, %d, %d \n", grid.iNumberRows, m_singleLakeInfo.s32Height, grid.iNumberCols,
           m_singleLakeInfo.s32Width);
    if (!gridRead || grid.iNumberRows != m_singleLakeInfo.s32Height ||
        grid.iNumberCols != m_singleLakeInfo.s32Width || grid.iNumberRows < 1 || grid.iNumberCols < 1 ||
        grid.s32CellSize < 1) {
        vInitLakeData();
        return;
    }

    FILE* f = bLakeRegular(paths[1]) ? fopen(paths[1], "rb") : nullptr;
    if (!f) {
        vInitLakeData();
        return;
    }
    const long length = lLakeFileLength(f);
    fclose(f);
    // The point file must hold whole records, exactly as many as the summary says, which catches a
    // file cut short. Negative values are ruled out before the casts to unsigned.
    if (length < 0 || (unsigned long)length % RECORD_BYTES != 0 || m_singleLakeInfo.s32TotalPoints < 0 ||
        (unsigned long)length / RECORD_BYTES != (unsigned long)m_singleLakeInfo.s32TotalPoints) {
        log_me("%s file might broken\n", paths[1]);
        vInitLakeData();
        return;
    }
    m_s32MaxDepth = m_singleLakeInfo.s32MaxDepth;
    m_u32TotalPoints = (U32)m_singleLakeInfo.s32TotalPoints;

    // The result is ignored, so a search file that does not parse does not stop the load.
    bParseXmlFile(paths[2]);

    snprintf(m_pcCurrentLakeName, sizeof m_pcCurrentLakeName, "%s", m_singleLakeInfo.cLakeName);
    vTakeGrid(grid);
    // Set after the geometry is in place, as callers test this flag before they use the corners.
    m_bLakeLoaded = true;
    m_LoadingPercentage = 100;
    // vInitLakeData has zeroed the time, so a load from storage alone shows 101; bLoadLake
    // overwrites it with the measured time.
    if (m_LoadingTimeinMs == 0) m_LoadingTimeinMs = 101;
    log_me("****************Lake %s was loaded, total points %d, max depth %d!********************\n",
           m_pcCurrentLakeName, (int)m_u32TotalPoints, (int)m_s32MaxDepth);
    vClearSearchResult();
}

// Works without a loaded lake too; the corners are then 0.
void CFishSearch::vGetLakeCorners(double* pdUtmX, double* pdUtmY, double* pdLeftBottomLat,
                                  double* pdLeftBottomLong, double* pdRightTopLat,
                                  double* pdRightTopLong) const {
    *pdUtmX = m_dUtmLeftBottomX;
    *pdUtmY = m_dUtmLeftBottomY;
    *pdLeftBottomLat = m_dLeftBottomLat;
    *pdLeftBottomLong = m_dLeftBottomLong;
    *pdRightTopLat = m_dRightTopLat;
    *pdRightTopLong = m_dRightTopLong;
}

// Answers only when a lake is loaded and its search has finished; on FALSE the outputs are left
// untouched.
BOOLEAN CFishSearch::bGetLakeBoundary(double* pdLeftLon, double* pdBottomLat, double* pdRightLon,
                                      double* pdTopLat) {
    if (!m_bLakeLoaded || !m_bLakeSearchFinished) return FALSE;
    *pdLeftLon = m_dLeftBottomLong;
    *pdBottomLat = m_dLeftBottomLat;
    *pdRightLon = m_dRightTopLong;
    *pdTopLat = m_dRightTopLat;
    return TRUE;
}

// Same condition as bGetLakeBoundary, with the edges in metres of the lake's own zone.
BOOLEAN CFishSearch::bGetLakeBoundaryinUTM(double* pdLeftUtm, double* pdBottomUtm, double* pdRightUtm,
                                           double* pdTopUtm) {
    if (!m_bLakeLoaded || !m_bLakeSearchFinished) return FALSE;
    *pdLeftUtm = m_dUtmLeftBottomX;
    *pdBottomUtm = m_dUtmLeftBottomY;
    *pdRightUtm = m_dUtmRightTopX;
    *pdTopUtm = m_dUtmRightTopY;
    return TRUE;
}

void CFishSearch::vGetUtmPosition(double dLat, double dLong, double* pdUtmX, double* pdUtmY) {
    // Projects into the lake's zone, not the position's natural one, so that points across a zone
    // border stay on the lake's grid.
    Vyd::ConvertLatLontoUtmDouble(dLat, dLong, m_s32UtmZone, pdUtmX, pdUtmY);
}

void CFishSearch::vGetVydStatus(char* pLakeName, BOOLEAN* bIsLoaded, U32* pLoadingTimer,
                                U32* pLoadingPercentage, BOOLEAN* bIsSearching, U32* pSearchingTimer,
                                U32* pSearchPercentage, S32* s32TotalResult) {
    // pLakeName must hold 128 bytes. The other values are copied one by one without a lock, so
    // during a load they may belong to different moments.
    snprintf(pLakeName, 128, "%s", m_pcCurrentLakeName);
    *bIsLoaded = m_bLakeLoaded ? TRUE : FALSE;
    *pLoadingTimer = (U32)m_LoadingTimeinMs;
    *pLoadingPercentage = (U32)m_LoadingPercentage;
    *bIsSearching = m_bLakeSearchFinished ? TRUE : FALSE;
    *pSearchingTimer = (U32)m_SearchTimeinMs;
    *pSearchPercentage = (U32)m_SearchPercentage;
    *s32TotalResult = m_s32MatchCount;
}
