// Snapshots, remote screenshots, the thumbnail list, thumbnail loads and deletes.

#include "storage/t_mmc_review.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/u_file.h"
#include "base/u_wstring.h"
#include "navstore/t_nav_twr.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_internal.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"

namespace {

constexpr U32 kPngWidth = 800, kPngHeight = 480;
// One filter byte and three colour bytes per pixel, 2401 in all.
constexpr U32 kRowBytes = 1 + kPngWidth * 3;
// Compressed data is collected up to this size before it goes out as one IDAT chunk.
constexpr U32 kIdatBytes = 16384;
constexpr U8 kSnapshotIcon = 29;
// Size in bytes of a full name with its terminator. Name buffers that callers hand to the find
// functions must hold this much.
constexpr U32 kNameOut = 42;

// ---- Compression arena ------------------------------------------------------------------------
// zlib's deflate state for window bits 12 and memory level 5 takes 38,720 bytes on a 64-bit host
// (Debian 12's zlib), more than the 38,584 a 32-bit build needs; blocks are aligned for any type.
constexpr U32 kArenaBytes = 40960;
alignas(max_align_t) U8 s_CompressMemory[kArenaBytes];
// Blocks are handed out from the end of the arena downwards; the space still free lies between
// s_CompressMemory and this pointer.
U8* s_CompressMemoryPtr = s_CompressMemory + kArenaBytes;
U32 s_u32ArenaBytes = kArenaBytes;

// Gives back all blocks at once, which is the only way they are returned, since
// T_MMC_vCompressFree does nothing. It must not run while a deflate stream is in use.
void resetArena() {
    s_CompressMemoryPtr = s_CompressMemory + s_u32ArenaBytes;
}

std::atomic<U32> s_numLineCnt{0};

// ---- The list ---------------------------------------------------------------------------------
std::recursive_mutex s_listLock;
// The nodes belong to the list and are used under s_listLock. The lock is recursive because a
// function that holds it may call T_MMC_vBuildThumbNailList, which takes it again.
ThumbNail_File_Node* s_tfnThumbNailListHead = nullptr;
U32 s_nThumbNailsInList = 0;
// Cleared without the lock; the next search that finds it FALSE rebuilds the list.
std::atomic<BOOLEAN> s_bThumbNailListValid{FALSE};

// The one buffer behind T_MMC_pFindThumbNailInListByLocation, overwritten by the next successful
// search.
THUMBNAIL_HEADER_TYPE s_u8aThumbNailPreviewBuffer;
THUMBNAIL_DATA_FILE s_u8aThumbNailPreviewData;

std::string device(const std::string& unitPath) {
    return DD_PATH_sDevicePath(unitPath.c_str());
}

// The path already ends in a slash, so both parts are simply joined. out must hold kNameOut bytes.
void fullName(const ThumbNail_File_Node* n, char* out) {
    snprintf(out, kNameOut, "%s%s", n->cFilePath, n->cFileName);
}

// The "None" text in the current language, as the name of no entry.
void noneText(char* out) {
    const int lang = nCurrentLanguage();
    // A language number outside the table, negative ones included, falls back to entry 0.
    const char* t = None_Text[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0];
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        snprintf(out, kNameOut, "%s", t);
        return;
    }
    U32 i = 0;
    // Characters take two bytes here, and only a pair of zeros ends the text. The limit stops i at
    // 40 at the latest, so both bytes of the terminator still fit into the 42.
    for (; i + 2 < kNameOut && (t[i] || t[i + 1]); i += 2) {
        out[i] = t[i];
        out[i + 1] = t[i + 1];
    }
    out[i] = out[i + 1] = '\0';
}

// Leaves the valid flag alone; the caller holds the lock and rebuilds the list.
void freeList() {
    for (ThumbNail_File_Node* n = s_tfnThumbNailListHead; n;) {
        ThumbNail_File_Node* next = n->next;
        H_MEMORY_vFree(n);
        n = next;
    }
    s_tfnThumbNailListHead = nullptr;
    s_nThumbNailsInList = 0;
}

// Positions start at 1, so 0 is free to mean none. Needed after entries have been added or
// removed.
void renumber() {
    U32 i = 0;
    for (ThumbNail_File_Node* n = s_tfnThumbNailListHead; n; n = n->next) n->u32PositionInList = ++i;
    s_nThumbNailsInList = i;
}

// at must be a node of the list; one without a predecessor is the head, which then moves to the
// new node.
void insertBefore(ThumbNail_File_Node* node, ThumbNail_File_Node* at) {
    node->next = at;
    node->prev = at->prev;
    if (at->prev)
        at->prev->next = node;
    else
        s_tfnThumbNailListHead = node;
    at->prev = node;
}

// last is the present tail, or null for an empty list.
void append(ThumbNail_File_Node* node, ThumbNail_File_Node* last) {
    node->prev = last;
    node->next = nullptr;
    if (last)
        last->next = node;
    else
        s_tfnThumbNailListHead = node;
}

// Newest first; among entries without a capture, by file name.
void insert(ThumbNail_File_Node* node) {
    ThumbNail_File_Node* last = nullptr;
    ThumbNail_File_Node* e = s_tfnThumbNailListHead;
    // Passes every entry that is newer than the node. Entries without a capture have the time 0
    // and are not passed by a dated node.
    for (; e && e->eCapture.u32DateTime > node->eCapture.u32DateTime; e = e->next) last = e;
    if (!e) {
        append(node, last);
        return;
    }
    if (e->eCapture.bDateTimeValid) {
        insertBefore(node, e);
        return;
    }
    for (; e; e = e->next) {
        if (strcmp(e->cFileName, node->cFileName) >= 0) {
            insertBefore(node, e);
            return;
        }
        last = e;
    }
    append(node, last);
}

// Also frees the node, so its next pointer and name have to be read beforehand. The positions are
// out of date until renumber runs.
void unlinkNode(ThumbNail_File_Node* n) {
    if (n->prev)
        n->prev->next = n->next;
    else
        s_tfnThumbNailListHead = n->next;
    if (n->next) n->next->prev = n->prev;
    H_MEMORY_vFree(n);
}

// Adds an entry for each .DAT file in one folder of a card that can be opened and whose name fits.
// The caller holds s_listLock and renumbers afterwards.
void scanFolder(int slot, const char* folder) {
    char unitFolder[64];
    snprintf(unitFolder, sizeof unitFolder, "/mnt/mmc%d/%s/", slot, folder);
    // Without the trailing "/", which would make the open follow a link.
    const int dirFd =
        FS_nOpenFolderAt(AT_FDCWD, device(std::string(unitFolder, strlen(unitFolder) - 1)).c_str());
    // A folder that does not exist simply adds nothing.
    if (dirFd < 0) return;
    DIR* d = fdopendir(dirFd);
    if (!d) {
        close(dirFd);
        return;
    }
    while (dirent* de = readdir(d)) {
        if (!U_FILE_bCheckExtension(de->d_name, "DAT")) continue;
        // Names the node cannot hold are left out rather than cut into another file's name.
        if (strlen(de->d_name) >= sizeof(ThumbNail_File_Node::cFileName) ||
            strlen(unitFolder) >= sizeof(ThumbNail_File_Node::cFilePath))
            continue;
        const int fd = FS_nOpenRegularAt(dirFd, de->d_name);
        if (fd < 0) continue;
        // The first letter of the file name decides the type, whichever folder the file is in.
        const bool recording = de->d_name[0] == 'R' || de->d_name[0] == 'r';
        // Zeroed, so that a file too short to reach its validity byte is listed as having no
        // capture.
        U8 b[RECORDING_SUMMARY_SIZE] = {};
        const size_t want = recording ? RECORDING_SUMMARY_SIZE : 32;
        size_t got = 0;
        while (got < want) {
            const ssize_t n = read(fd, b + got, want - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += (size_t)n;
        }
        close(fd);
        // The zeroed node gives an entry without a capture the time 0, which insert relies on for
        // its order.
        auto* node = static_cast<ThumbNail_File_Node*>(H_MEMORY_pvCalloc(1, sizeof(ThumbNail_File_Node)));
        node->eType = recording ? THUMBNAIL_RECORDING_TYPE : THUMBNAIL_IMAGE_TYPE;
        // The capture: validity, then time and position of the header's waypoint.
        const U8* w = recording ? b + 16 : b + 4;
        // Recordings keep the validity at byte 3 and the waypoint at 16, snapshots at 1 and 4.
        // With time at offset 4 and position at 8 and 12, a snapshot's time is at byte 8 and a
        // recording's at byte 20. These offsets follow T_MMC_vEncodeRecordingHeader and
        // writeThumbnail.
        if (recording ? b[3] : b[1]) {
            node->eCapture.bDateTimeValid = TRUE;
            node->eCapture.u32DateTime = T_MMC_u32GetBE32(w + 4);
            node->pt.x = (S32)T_MMC_u32GetBE32(w + 8);
            node->pt.y = (S32)T_MMC_u32GetBE32(w + 12);
        }
        // Both fit: checked above.
        memcpy(node->cFileName, de->d_name, strlen(de->d_name) + 1);
        memcpy(node->cFilePath, unitFolder, strlen(unitFolder) + 1);
        insert(node);
    }
    closedir(d);
}

// The caller holds s_listLock. A rebuild frees the old nodes, so node pointers must be fetched
// after this call; that is also why the find functions hand out names and not nodes.
void buildIfInvalid() {
    if (!s_bThumbNailListValid) T_MMC_vBuildThumbNailList();
}

// The list keeps no tail pointer, so this walks through it; null for an empty list.
ThumbNail_File_Node* lastNode() {
    ThumbNail_File_Node* n = s_tfnThumbNailListHead;
    while (n && n->next) n = n->next;
    return n;
}

// Compares path and file name together, in the form fullName hands out, so a name from an earlier
// search finds its entry again after a rebuild.
ThumbNail_File_Node* findByName(const char* current) {
    if (!current) return nullptr;
    for (ThumbNail_File_Node* n = s_tfnThumbNailListHead; n; n = n->next) {
        char name[kNameOut];
        fullName(n, name);
        if (strcmp(name, current) == 0) return n;
    }
    return nullptr;
}

// n must not be null and the lock must be held; either output may be left out.
THUMBNAIL_TYPE give(const ThumbNail_File_Node* n, char* name, U32* pos) {
    if (name) fullName(n, name);
    if (pos) *pos = n->u32PositionInList;
    return n->eType;
}

THUMBNAIL_TYPE none(char* name) {
    if (name) noneText(name);
    return THUMBNAIL_NONE;
}

// Next or previous entry of the current one, of any type or the nearest snapshot.
THUMBNAIL_TYPE step(const char* current, char* name, U32* pos, bool forward, bool images) {
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    buildIfInvalid();
    // The current entry may have been deleted in the meantime, or be the "None" text; there is
    // then no neighbour to give.
    ThumbNail_File_Node* n = findByName(current);
    if (!n) return none(name);
    // The search stops at the end of the list and does not wrap round.
    for (n = forward ? n->next : n->prev; n; n = forward ? n->next : n->prev)
        if (!images || n->eType == THUMBNAIL_IMAGE_TYPE) return give(n, name, pos);
    return none(name);
}

// ---- Snapshot ---------------------------------------------------------------------------------

bool bufferedWrite(BUFFERED_IO_CONTROL* io, const void* p, U32 n) {
    // Writing nothing counts as success, which lets the IEND chunk pass a null pointer with length
    // 0.
    return !n || U_MMC_bBufferedIO(BUFFERED_WRITE, io, const_cast<void*>(p), (S32)n, io->pFile) != FALSE;
}

// Length, type, data and the CRC-32 of type and data.
bool writeChunk(BUFFERED_IO_CONTROL* io, const char* type, const U8* data, U32 n) {
    // The eight head bytes are the big-endian length and the four type letters. The length stays
    // outside the checksum, which starts at head + 4.
    U8 head[8];
    T_MMC_vPutBE32(head, n);
    memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    // Skipped for an empty chunk, because crc32 with a null buffer returns its starting value and
    // would lose the checksum of the type.
    if (n) crc = crc32(crc, data, n);
    U8 tail[4];
    T_MMC_vPutBE32(tail, (U32)crc);
    return bufferedWrite(io, head, 8) && bufferedWrite(io, data, n) && bufferedWrite(io, tail, 4);
}

// An output file with a flag that remembers failure: after the first failed write the later ones
// are skipped, so callers need to look at ok only once at the end. Used for the picture and for
// its thumbnail file.
struct PngWriter {
    BUFFERED_IO_CONTROL io = {};
    bool ok = true;
    void write(const void* p, U32 n) { ok = ok && bufferedWrite(&io, p, n); }
    void chunk(const char* type, const U8* data, U32 n) { ok = ok && writeChunk(&io, type, data, n); }
};

// Set only while snapshot compresses the picture. T_MMC_bWritePngIDATSection finds its output
// through it.
BUFFERED_IO_CONTROL* s_pPngIo = nullptr;

// A file created for writing behind a buffered-write record; false when it cannot be made.
bool createBuffered(const std::string& path, BUFFERED_IO_CONTROL* io) {
    const int fd = FS_nCreateRegularAt(AT_FDCWD, path.c_str());
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        // Without a stream nobody else would close the descriptor.
        if (fd >= 0) close(fd);
        return false;
    }
    U_MMC_bBufferedIO(INITIALIZE_WRITE, io, nullptr, 0, f);
    io->pFile = f;
    return true;
}

// A record that was never set up has no buffer and counts as closed, so snapshot can call this for
// both files even when one could not be made.
bool closeBuffered(BUFFERED_IO_CONTROL* io) {
    if (!io->pcBuffer) return true;
    return U_MMC_bBufferedIO(CLOSE_WRITE, io, nullptr, 0, io->pFile) != FALSE;
}

// Anything outside the bitmap reads as 0, which is black, so a smaller picture needs no special
// handling by the callers.
COLOR pixelAt(const BITMAP* b, U32 row, U32 col) {
    if (row >= b->__u32PixelHeightOfBuffer || col >= b->__u32PixelWidthOfBuffer || !b->pBuffer) return 0;
    return reinterpret_cast<const U16*>(b->pBuffer)[(size_t)row * b->__u32PixelWidthOfBuffer + col];
}

// Turns the picture into deflate data and writes it as IDAT chunks. It needs a freshly reset arena
// and s_pPngIo set beforehand.
bool compressRows(PngWriter& png, const BITMAP* b) {
    z_stream z = {};
    z.zalloc = T_MMC_pvCompressMalloc;
    z.zfree = T_MMC_vCompressFree;
    z.opaque = nullptr;
    // Window bits 12 and memory level 5 are what the arena is sized for; larger values need a
    // larger arena. If the arena is too small, zlib reports it here and the snapshot fails.
    if (deflateInit2_(&z, 1, Z_DEFLATED, 12, 5, Z_DEFAULT_STRATEGY, ZLIB_VERSION, (int)sizeof(z_stream)) !=
        Z_OK)
        return false;
    // Static, which keeps these buffers off the stack but allows only one compression at a time.
    static U8 s_out[kIdatBytes];
    static U8 s_row[kRowBytes];
    z.next_out = s_out;
    z.avail_out = kIdatBytes;
    const S32 H = b->pixels_high_full_screen;
    bool ok = true;
    for (U32 i = 0; i < kPngHeight && ok; i++) {
        // Takes the bottom 480 rows of the screen. A height of 600 gives rows 120 to 599; with a
        // height of 400 the first 80 rows are negative and come out black.
        const S64 row = (S64)H - (S64)kPngHeight + i;
        // PNG filter type 0: the row follows unfiltered.
        s_row[0] = 0;
        for (U32 x = 0; x < kPngWidth; x++) {
            const COLOR c = row < 0 ? 0 : pixelAt(b, (U32)row, x);
            // Widens the 5, 6 and 5 bits of a pixel to bytes by shifting, with the low bits left
            // 0. Full white, 0xFFFF, becomes 248, 252, 248.
            s_row[1 + 3 * x] = (U8)((c >> 11) << 3);
            s_row[2 + 3 * x] = (U8)(((c >> 5) & 63) << 2);
            s_row[3 + 3 * x] = (U8)((c & 31) << 3);
        }
        z.next_in = s_row;
        z.avail_in = kRowBytes;
        // deflate may stop with input left over when the output buffer is full, so it is called
        // again until the row is used up.
        while (ok && z.avail_in) {
            if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) ok = false;
            if (z.avail_out == 0) {
                ok = ok && T_MMC_bWritePngIDATSection(nullptr, s_out, kIdatBytes);
                z.next_out = s_out;
                z.avail_out = kIdatBytes;
            }
        }
        // Progress for other readers, counted in finished rows.
        s_numLineCnt = i + 1;
        T_MMC_vSetSavedLines(i + 1);
    }
    // With no more input, deflate is called until it reports the end of the stream. Full buffers
    // go out on the way and the last, partly filled one at the end.
    for (int r = Z_OK; ok && r != Z_STREAM_END;) {
        r = deflate(&z, Z_FINISH);
        if (r == Z_STREAM_ERROR) ok = false;
        if (ok && (z.avail_out == 0 || r == Z_STREAM_END)) {
            ok = T_MMC_bWritePngIDATSection(nullptr, s_out, kIdatBytes - z.avail_out);
            z.next_out = s_out;
            z.avail_out = kIdatBytes;
        }
    }
    deflateEnd(&z);
    return ok && png.ok;
}

// Writes the 32 head bytes and then the small picture. scanFolder and
// T_MMC_vLoad_Snapshot_Thumbnail read the same offsets. Bytes 3 to 5 stay 0.
void writeThumbnail(PngWriter& t, const BITMAP* b, const THUMBNAIL_FILE_HEADER& h) {
    U8 head[32] = {};
    head[0] = h.Version;
    head[1] = h.WaypointValid;
    head[2] = h.Priority;
    const WAYPOINT_V2& w = h.Image_Waypoint;
    head[6] = (U8)(w.u16Depth >> 8);
    head[7] = (U8)w.u16Depth;
    T_MMC_vPutBE32(head + 8, w.u32DateTime);
    T_MMC_vPutBE32(head + 12, (U32)w.pt.x);
    T_MMC_vPutBE32(head + 16, (U32)w.pt.y);
    memcpy(head + 20, w.sName, sizeof w.sName);
    t.write(head, sizeof head);
    const S64 H = b->pixels_high_full_screen;
    static U8 s_row[THUMBNAIL_WIDTH * 2];
    for (U32 k = 0; k < THUMBNAIL_HEIGHT; k++) {
        // Takes every fourth row and column, beginning with the bottom row and going up: H - 1, H
        // - 5 and so on.
        const S64 row = H - 1 - 4 * (S64)k;
        for (U32 j = 0; j < THUMBNAIL_WIDTH; j++) {
            const COLOR c = row < 0 ? 0 : pixelAt(b, (U32)row, 4 * j);
            // High byte first, whatever the byte order of the processor.
            s_row[2 * j] = (U8)(c >> 8);
            s_row[2 * j + 1] = (U8)c;
        }
        t.write(s_row, sizeof s_row);
    }
}

// Shows the final status unless a message is up already. It is called after the last read of the
// bitmap, because it then signals the semaphore for its release.
void endJob() {
    if (!T_MMC_bMessageShown()) T_MMC_vShowMessage(T_MMC_eSaveStatus());
    L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
    T_VIEW_vSnapshotSaveComplete();
}

// The name is emptied first, so that the busy message does not carry the previous file's name.
void startJob() {
    T_MMC_vSetMessageName("");
    T_MMC_vShowMessage(BUSY);
}

// Saves the picture as a .PNG with a .DAT thumbnail beside it, both under one number. Either both
// files remain at the end or the ones made are removed, and each path ends in endJob.
void snapshot(const BITMAP* b) {
    startJob();
    resetArena();
    s_numLineCnt = 0;
    T_MMC_vSetSavedLines(0);
    static const char* const kFolders[] = {"SNAPSHOT", "IMAGES", nullptr};
    const U32 W = b ? (U32)b->pixels_wide_full_screen : kPngWidth,
              H = b ? (U32)b->pixels_high_full_screen : kPngHeight;
    // Room needed for each file, with 0 ending the list. 1152480 is the uncompressed picture, 480
    // rows of 2401 bytes. The thumbnail takes 2 bytes for each fourth pixel plus the head: 200 x
    // 120 x 2 + 32 = 48032 for a screen of 800 by 480.
    const U32 sizes[] = {1152480, ((W + 3) / 4 * ((H + 3) / 4)) * 2 + 32, 0};
    char* folder = b ? T_MMC_pcDeviceMakeDirectory(kFolders, sizes) : nullptr;
    T_MMC_vSetSaveStatus(BUSY);  // the folder choice reports its own success
    const U32 number = folder ? T_MMC_u32NextSnapshotNumber(folder) : 0;
    // Reached without a bitmap, a folder or a free number. The position is still marked, only
    // without a file to go with it.
    if (!number) {
        if (folder) H_MEMORY_vFree(folder);
        T_MMC_vInvalidateThumbNailList();
        T_MMC_vNavMark();
        // Has to come before endJob, which shows this status.
        T_MMC_vSetSaveStatus(NO_MMC);
        log_me("snapshot not saved: no writable card with room");
        endJob();
        return;
    }
    THUMBNAIL_FILE_HEADER head = {};
    head.Version = 1;
    BOOLEAN scsc = TRUE;
    // A missing switch counts as on; only a stored FALSE leaves out the mark.
    if (!H_DATABASE_bFetchBoolean(FCC("SCSC"), &scsc) || scsc) {
        char stem[16], mark[12];
        snprintf(stem, sizeof stem, "S%05u", (unsigned)number);
        T_MMC_vHandleWaypointLanguage(mark, stem);
        POINT pt{};
        BOOLEAN valid = FALSE;
        T_MMC_vNavNamedMark(mark, kSnapshotIcon, &pt, &valid);
        // This flag makes the snapshot a dated entry in the list. Without a mark the time is still
        // written, but scanFolder does not use it.
        head.WaypointValid = valid;
        if (valid) head.Image_Waypoint.pt = pt;
    }
    float depth = 0;
    BOOLEAN valid = FALSE;
    // Stored in hundredths, so 12.34 becomes 1234. The limit of 1e7 keeps the product within 32
    // bits.
    if (H_DATABASE_bFetchFloat(FCC("IDEP"), &depth, &valid) && valid && isfinite(depth) &&
        fabsf(depth) < 1e7f)
        head.Image_Waypoint.u16Depth = (U16)(U32)(S32)lroundf(depth * 100.0f);
    U32 when = 0;
    if (H_DATABASE_bFetchU32(FCC("IDTM"), &when, &valid) && valid) head.Image_Waypoint.u32DateTime = when;
    char picture[16];
    snprintf(picture, sizeof picture, "S%05u.PNG", (unsigned)number);
    memcpy(head.Image_Waypoint.sName, picture, sizeof head.Image_Waypoint.sName);
    T_MMC_vSetMessageName(picture);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    // The number has at most five digits, so the first six characters are the whole stem, as in
    // S00042. Deleting relies on both files sharing it.
    const std::string base = std::string(folder) + "/" + std::string(picture, 6);
    H_MEMORY_vFree(folder);
    const std::string pngPath = base + ".PNG", datPath = base + ".DAT";

    PngWriter png, thumb;
    const bool pngMade = createBuffered(pngPath, &png.io);
    // Tried only once the picture's file exists, so a failure leaves at most one file to remove.
    const bool datMade = pngMade && createBuffered(datPath, &thumb.io);
    bool ok = pngMade && datMade;
    if (ok) {
        // The eight bytes with which every PNG file begins.
        static const U8 kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        png.write(kSignature, 8);
        U8 ihdr[13] = {};
        T_MMC_vPutBE32(ihdr, kPngWidth);
        T_MMC_vPutBE32(ihdr + 4, kPngHeight);
        // 8 bits per channel and colour type 2, RGB. The three bytes left at 0 select deflate, the
        // standard filters and no interlacing.
        ihdr[8] = 8;
        ihdr[9] = 2;
        png.chunk("IHDR", ihdr, sizeof ihdr);
        s_pPngIo = &png.io;
        ok = png.ok && compressRows(png, b);
        // Cleared at once, so that an IDAT section asked for later is refused and does not reach a
        // closed file.
        s_pPngIo = nullptr;
        png.chunk("IEND", nullptr, 0);
        writeThumbnail(thumb, b, head);
        ok = ok && png.ok && thumb.ok;
    }
    // The close stands to the left of && so that it runs even after a failure. Its result counts,
    // because buffered data may still be written at that point.
    ok = closeBuffered(&png.io) && ok;
    ok = closeBuffered(&thumb.io) && ok;
    if (ok) {
        T_MMC_vSetSaveStatus(SUCCESS);
        log_me("snapshot %s saved", picture);
    } else {
        // Only files made here are deleted, so that no half-finished pair remains on the card.
        if (pngMade) FS_nRemoveAt(AT_FDCWD, pngPath.c_str());
        if (datMade) FS_nRemoveAt(AT_FDCWD, datPath.c_str());
        T_MMC_vSetSaveStatus(FAILURE);
        log_me("snapshot %s not saved", picture);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    // The next search then reads the cards again and finds the new entry.
    T_MMC_vInvalidateThumbNailList();
    endJob();
}

// Stores picture data that arrives ready made, without a thumbnail file. The folder TORVANE is not
// one the list scans, so the list needs no rebuilding.
void torvaneScreenshot(MSG_TORVANE_SCREENSHOT* m) {
    startJob();
    const U32 sizes[] = {m->u32Length, 0};
    static const char* const kFolders[] = {"TORVANE", nullptr};
    char* folder = T_MMC_pcDeviceMakeDirectory(kFolders, sizes);
    T_MMC_vSetSaveStatus(BUSY);
    // Uses the same SFID counter as the snapshots, so the two kinds of picture take their numbers
    // from one sequence.
    const U32 number = folder ? T_MMC_u32NextSnapshotNumber(folder) : 0;
    if (!number) {
        if (folder) H_MEMORY_vFree(folder);
        T_MMC_vSetSaveStatus(NO_MMC);
    } else {
        char name[16];
        snprintf(name, sizeof name, "S%05u.PNG", (unsigned)number);
        const std::string path = std::string(folder) + "/" + name;
        H_MEMORY_vFree(folder);
        BUFFERED_IO_CONTROL io = {};
        const bool made = createBuffered(path, &io);
        // Length 0 makes an empty file and succeeds; a length without data is a failure.
        bool ok = made && (!m->u32Length || (m->pData && bufferedWrite(&io, m->pData, m->u32Length)));
        ok = closeBuffered(&io) && ok;
        if (!ok && made) FS_nRemoveAt(AT_FDCWD, path.c_str());
        T_MMC_vSetSaveStatus(ok ? SUCCESS : FAILURE);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    // The data is freed here on success and failure alike, and the pointer cleared so that the
    // message no longer refers to it.
    if (m->pData) H_MEMORY_vFree(m->pData);
    m->pData = nullptr;
}

// ---- Deletes ----------------------------------------------------------------------------------

void removeWithExtension(const std::string& unitDat, const char* ext, bool* removed = nullptr) {
    // Replaces the last three letters and keeps the dot: S00042.DAT becomes S00042.PNG. This holds
    // because the list takes in only names with the extension DAT.
    const std::string path = device(unitDat.substr(0, unitDat.size() - 3) + ext);
    // Through the card's own folders: a folder swapped for a link since the list was made is
    // not followed.
    const bool ok = FS_nRemoveAt(AT_FDCWD, path.c_str()) == 0;
    if (removed) *removed = ok;
}

// Deletes the files but leaves the node, which the caller still needs for its messages and then
// unlinks.
void removeEntry(const ThumbNail_File_Node* n, bool* bmpRemoved) {
    char name[kNameOut];
    fullName(n, name);
    const std::string dat = name;
    // The .DAT goes first, because the list is built from these files alone.
    FS_nRemoveAt(AT_FDCWD, device(dat).c_str());
    if (n->eType == THUMBNAIL_IMAGE_TYPE) {
        removeWithExtension(dat, "PNG");
        // The list does not record which kind of picture belongs to an entry, so both extensions
        // are tried; bmpRemoved tells whether it was the BMP.
        removeWithExtension(dat, "BMP", bmpRemoved);
        return;
    }
    // The name without its last four characters, ".DAT", is the recording's folder.
    T_MMC_vRemoveRecordingFolder(device(dat.substr(0, dat.size() - 4)));
}

// Deletes one entry by its full name, or all of one type for the two special names. The lock is
// held throughout, so the list cannot be rebuilt under the loop.
void deleteImage(MSG_DELETE_IMAGE* m) {
    // Ends the name within its array, so that the string functions below stop there.
    m->FileName[sizeof m->FileName - 1] = '\0';
    T_MMC_vShowMessage(DELETING);
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    buildIfInvalid();
    const bool allImages = strcmp(m->FileName, "all images") == 0;
    const bool allRecordings = strcmp(m->FileName, "all recordings") == 0;
    if (allImages || allRecordings) {
        T_MMC_vSetMessageName(m->FileName);
        const THUMBNAIL_TYPE kind = allImages ? THUMBNAIL_IMAGE_TYPE : THUMBNAIL_RECORDING_TYPE;
        for (ThumbNail_File_Node* n = s_tfnThumbNailListHead; n;) {
            // Read first, because unlinkNode frees n.
            ThumbNail_File_Node* next = n->next;
            if (n->eType == kind) {
                removeEntry(n, nullptr);
                unlinkNode(n);
            }
            n = next;
        }
        renumber();
        T_VIEW_vDeleteAllComplete();
    } else if (ThumbNail_File_Node* n = findByName(m->FileName)) {
        char shown[24];
        const char* dot = strchr(n->cFileName, '.');
        // The stem is the part before the first dot, so the message can show the data file's
        // extension in place of DAT.
        const int stem = dot ? (int)(dot - n->cFileName) : (int)strlen(n->cFileName);
        bool bmp = false;
        removeEntry(n, &bmp);
        snprintf(shown, sizeof shown, "%.*s.%s", stem, n->cFileName,
                 n->eType == THUMBNAIL_RECORDING_TYPE ? "SON"
                 : bmp                                ? "BMP"
                                                      : "PNG");
        T_MMC_vSetMessageName(shown);
        // Only now, because the lines above still read the node's name and type.
        unlinkNode(n);
        renumber();
        T_VIEW_vDeleteComplete();
    } else {
        // An unknown name is reported as complete too, so the view hears back in either case.
        T_VIEW_vDeleteComplete();
    }
    T_MMC_vSetSaveStatus(DELETED);
}

}  // namespace

// ---- Compression hooks ------------------------------------------------------------------------

void* T_MMC_pvCompressMalloc(void*, unsigned items, unsigned size) {
    // Rounds the request up to the strictest alignment: with 16, 200 bytes take 208. The product
    // is formed in 64 bits, so large arguments cannot wrap to a small request.
    const U64 want =
        ((U64)items * size + alignof(max_align_t) - 1) / alignof(max_align_t) * alignof(max_align_t);
    // Exhausted: zlib fails the stream and the snapshot reports FAILURE; the unit goes on.
    if (want > (U64)(s_CompressMemoryPtr - s_CompressMemory)) {
        log_me("Out of PNG compression memory");
        return Z_NULL;
    }
    // Moves down by the rounded size, and the new position is the start of the block.
    s_CompressMemoryPtr -= want;
    return s_CompressMemoryPtr;
}

// zlib requires a free function, but single blocks are not taken back; resetArena does that before
// the next snapshot.
void T_MMC_vCompressFree(void*, void*) {}

// Limits how much of the arena is used. 0, or more than the buffer holds, selects all of it. It
// also resets the arena, so it must not be called during a snapshot.
void T_MMC_vSetCompressArenaSize(U32 u32Bytes) {
    s_u32ArenaBytes = u32Bytes && u32Bytes <= kArenaBytes ? u32Bytes : kArenaBytes;
    resetArena();
}

// The file argument is not used: the chunk goes to the snapshot in progress, and without one the
// call fails.
BOOLEAN T_MMC_bWritePngIDATSection(FS_FILE*, const U8* pu8Buffer, U32 u32Length) {
    return s_pPngIo && writeChunk(s_pPngIo, "IDAT", pu8Buffer, u32Length);
}

U32 T_MMC_u32SnapshotLines(void) {
    return s_numLineCnt;
}

// ---- Numbering --------------------------------------------------------------------------------

U32 T_MMC_u32NextSnapshotNumber(const char* pcFolder) {
    // Returns a number from 1 to 99999 that no file in the folder uses, starting after the last
    // one given out, or 0 if the folder cannot be read or is full.
    S32 last = 0;
    U32 candidate = 1;
    if (H_DATABASE_bFetchS32(FCC("SFID"), &last))
        candidate = (U32)last + 1;
    else
        H_DATABASE_bUpdateValueS32(FCC("SFID"), 1, P_NORMAL);
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, pcFolder);
    if (dirFd < 0) return 0;
    DIR* d = fdopendir(dirFd);
    if (!d) {
        close(dirFd);
        return 0;
    }
    // One bit for each five-digit number, so that the folder is read only once.
    std::vector<bool> taken(100000, false);
    while (dirent* de = readdir(d)) {
        const char* n = de->d_name;
        if (n[0] != 'S' && n[0] != 's') continue;
        U32 v = 0;
        int i = 1;
        for (; i <= 5 && n[i] >= '0' && n[i] <= '9'; i++) v = v * 10 + (U32)(n[i] - '0');
        // i reaches 6 only after five digits, which also keeps v below 100000. S00042.PNG and
        // S00042.DAT both mark 42.
        if (i == 6) taken[v] = true;
    }
    closedir(d);
    for (U32 tries = 0; tries < 100000; tries++, candidate++) {
        // After 99999 the count goes on at 1; 0 is left out because it reports failure.
        candidate %= 100000;
        if (candidate == 0) candidate = 1;
        if (!taken[candidate]) {
            // Stored before the caller has written a file, so a snapshot that fails uses up its
            // number and the next one tries the following.
            H_DATABASE_bUpdateValueS32(FCC("SFID"), (S32)candidate, P_NORMAL);
            return candidate;
        }
    }
    return 0;
}

// ---- The list ---------------------------------------------------------------------------------

void T_MMC_vInvalidateThumbNailList(void) {
    // Only the flag changes. The old nodes stay until the next rebuild, so this call needs no
    // lock.
    s_bThumbNailListValid = FALSE;
}

// Throws the old list away and reads the cards again, which makes earlier node pointers invalid.
void T_MMC_vBuildThumbNailList(void) {
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    freeList();
    for (int slot = 0; slot < 2; slot++) {
        if (!T_MMC_sCardFlags(slot).bCardPresent) continue;
        for (const char* folder : {"IMAGES", "SNAPSHOT", "RECORD"}) scanFolder(slot, folder);
    }
    renumber();
    // Set after renumber, when the order and the positions are complete.
    s_bThumbNailListValid = TRUE;
}

// The count as of the last build or delete; unlike the searches, this does not rebuild an invalid
// list.
U32 T_MMC_u32ThumbNailsInList(void) {
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    return s_nThumbNailsInList;
}

THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* name, U32* pos) {
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    buildIfInvalid();
    const ThumbNail_File_Node* n = s_tfnThumbNailListHead;
    if (!n) return THUMBNAIL_NONE;
    // The position is given only together with a name.
    return give(n, name, name ? pos : nullptr);
}

THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* name, U32* pos) {
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    buildIfInvalid();
    const ThumbNail_File_Node* n = lastNode();
    return n ? give(n, name, pos) : THUMBNAIL_NONE;
}

THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* name, U32* pos) {
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    buildIfInvalid();
    for (const ThumbNail_File_Node* n = s_tfnThumbNailListHead; n; n = n->next)
        if (n->eType == THUMBNAIL_IMAGE_TYPE) return give(n, name, pos);
    return THUMBNAIL_NONE;
}

THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* name, U32* pos) {
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    buildIfInvalid();
    for (const ThumbNail_File_Node* n = lastNode(); n; n = n->prev)
        if (n->eType == THUMBNAIL_IMAGE_TYPE) return give(n, name, pos);
    return THUMBNAIL_NONE;
}

THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* current, char* name, U32* pos) {
    // Cleared first, so that a search without a result leaves 0, which is no entry's position.
    if (pos) *pos = 0;
    return step(current, name, pos, true, false);
}

THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* current, char* name, U32* pos) {
    return step(current, name, pos, false, false);
}

THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* current, char* name, U32* pos) {
    if (pos) *pos = 0;
    return step(current, name, pos, true, true);
}

THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* current, char* name, U32* pos) {
    if (pos) *pos = 0;
    return step(current, name, pos, false, true);
}

// Looks for the file that carries the last number given out: SFID 42 gives S00042.DAT. If that
// file is gone the result is none, not the next older one.
THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* name, THUMBNAIL_TYPE type, U32* pos) {
    if (type != THUMBNAIL_IMAGE_TYPE && type != THUMBNAIL_RECORDING_TYPE) return THUMBNAIL_NONE;
    S32 counter = 0;
    if (!H_DATABASE_bFetchS32(type == THUMBNAIL_IMAGE_TYPE ? FCC("SFID") : FCC("SFSR"), &counter))
        counter = 0;
    char file[24];
    snprintf(file, sizeof file, "%c%05d.DAT", type == THUMBNAIL_IMAGE_TYPE ? 'S' : 'R', (int)counter);
    std::lock_guard<std::recursive_mutex> lock(s_listLock);
    buildIfInvalid();
    for (const ThumbNail_File_Node* n = s_tfnThumbNailListHead; n; n = n->next)
        if (strcmp(n->cFileName, file) == 0) return give(n, name, pos);
    return THUMBNAIL_NONE;
}

// Finds the snapshot taken at a waypoint's exact position and loads it into the shared preview
// buffer. Null means that there is no such waypoint or no such snapshot.
THUMBNAIL_HEADER_TYPE* T_MMC_pFindThumbNailInListByLocation(U16 u16Waypoint) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(u16Waypoint);
    if (!w) return nullptr;
    const POINT pt = w->pt;
    char name[kNameOut];
    {
        std::lock_guard<std::recursive_mutex> lock(s_listLock);
        buildIfInvalid();
        const ThumbNail_File_Node* found = nullptr;
        // Only snapshots with a position: one without has none to match.
        for (const ThumbNail_File_Node* n = s_tfnThumbNailListHead; n && !found; n = n->next)
            if (n->eType == THUMBNAIL_IMAGE_TYPE && n->eCapture.bDateTimeValid && n->pt.x == pt.x &&
                n->pt.y == pt.y)
                found = n;
        if (!found) return nullptr;
        // The name is copied because the node may be freed as soon as the lock is given up. The
        // file is then read without holding the lock.
        fullName(found, name);
    }
    THUMBNAIL_HEADER_TYPE& h = s_u8aThumbNailPreviewBuffer;
    // The loader only ever sets this flag, so it has to be cleared before each load.
    h.bWrongSizeThumbnail = FALSE;
    h.u32CardSizeKB = h.u32CardAvailableKB = 0;
    // If the file cannot be read the loader leaves the header alone, and the previous preview
    // would otherwise still pass as valid.
    s_u8aThumbNailPreviewData.Header.WaypointValid = FALSE;
    h.snapshot = &s_u8aThumbNailPreviewData;
    h.eType = THUMBNAIL_IMAGE_TYPE;
    // The loader frees the name it is given, hence a copy from the heap and not the local array.
    T_MMC_vLoad_Snapshot_Thumbnail(U_UTILS_strdup(name), &h);
    snprintf(h.sName, sizeof h.sName, "%s", name);
    return &h;
}

// Held by the mail handler while it fills a thumbnail destination. Code that reads or replaces
// those destinations has to take it as well.
std::recursive_mutex& T_MMC_mtxReviewSlots(void) {
    static std::recursive_mutex m;
    return m;
}

// Frees pcFileName on every path, like T_MMC_vLoadRecordingHeader, so callers must not use it
// afterwards.
void T_MMC_vLoad_Snapshot_Thumbnail(char* pcFileName, THUMBNAIL_HEADER_TYPE* info) {
    if (!info || !info->snapshot || !pcFileName) {
        if (pcFileName) H_MEMORY_vFree(pcFileName);
        return;
    }
    // One byte larger than a proper file, so that a file which is too long is noticed by its
    // length.
    static U8 s_file[THUMBNAIL_FILE_SIZE + 1];
    size_t got = 0;
    const int fd = FS_nOpenRegularAt(AT_FDCWD, device(pcFileName).c_str());
    if (fd >= 0) {
        while (got < sizeof s_file) {
            const ssize_t n = read(fd, s_file + got, sizeof s_file - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += (size_t)n;
        }
        close(fd);
    }
    // A missing file, a short one and a long one are all reported through this flag.
    if (fd < 0 || got != THUMBNAIL_FILE_SIZE) info->bWrongSizeThumbnail = TRUE;
    if (got > THUMBNAIL_FILE_SIZE) got = THUMBNAIL_FILE_SIZE;
    // As far as the file goes; what it does not cover keeps its value.
    THUMBNAIL_DATA_FILE* t = info->snapshot;
    // The header is taken over only when all 32 bytes of it are there.
    if (got >= 32) {
        t->Header.Version = s_file[0];
        t->Header.WaypointValid = s_file[1];
        t->Header.Priority = s_file[2];
        WAYPOINT_V2& w = t->Header.Image_Waypoint;
        w.u8Status = s_file[4] & 63;
        w.u8Icon = s_file[5];
        w.u16Depth = (U16)(s_file[6] << 8 | s_file[7]);
        w.u32DateTime = T_MMC_u32GetBE32(s_file + 8);
        w.pt.x = (S32)T_MMC_u32GetBE32(s_file + 12);
        w.pt.y = (S32)T_MMC_u32GetBE32(s_file + 16);
        memcpy(w.sName, s_file + 20, sizeof w.sName);
    }
    // A pixel is set only if both of its bytes were read: with 36 bytes that is pixels 0 and 1.
    for (size_t i = 0; 32 + 2 * i + 1 < got && i < THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT; i++)
        t->ImageData[i] = (COLOR)(s_file[32 + 2 * i] << 8 | s_file[33 + 2 * i]);
    char card[U_FILE_NAME_BLOCK];
    snprintf(card, sizeof card, "%s", pcFileName);
    U_FILE_vMarkDeviceName(card);
    VOL_INFO v;
    if (T_MMC_bGetVolumeInfoFromDeviceName(device(card).c_str(), &v)) {
        info->u32CardSizeKB = v.u32TotalKB;
        info->u32CardAvailableKB = v.u32FreeKB;
    } else {
        info->u32CardSizeKB = info->u32CardAvailableKB = 0;
    }
    H_MEMORY_vFree(pcFileName);
}

// Runs the job for one message and returns TRUE, or FALSE for a command that is not handled here,
// so that the caller can pass it on.
BOOLEAN T_MMC_bHandleReviewMail(GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_SCREEN_DUMP:
            snapshot(reinterpret_cast<MSG_GET_SCREEN_DUMP*>(pMsg)->pBitmap);
            return TRUE;
        case CMD_ID_TORVANE_SCREENSHOT:
            torvaneScreenshot(reinterpret_cast<MSG_TORVANE_SCREENSHOT*>(pMsg));
            return TRUE;
        case CMD_ID_DELETE_IMAGE:
            deleteImage(reinterpret_cast<MSG_DELETE_IMAGE*>(pMsg));
            return TRUE;
        case CMD_ID_LOAD_THUMBNAIL:
        case CMD_ID_LOAD_RECORDING: {
            auto* m = reinterpret_cast<MSG_LOAD_THUMBNAIL*>(pMsg);
            std::lock_guard<std::recursive_mutex> lock(T_MMC_mtxReviewSlots());
            if (pMsg->Cmd == CMD_ID_LOAD_RECORDING)
                T_MMC_vLoadRecordingHeader(m->pFilename, m->pThumbnailDestination);
            else
                T_MMC_vLoad_Snapshot_Thumbnail(m->pFilename, m->pThumbnailDestination);
            // The loader has freed the name, so the message must not keep pointing to it.
            m->pFilename = nullptr;
            return TRUE;
        }
        default:
            return FALSE;
    }
}
