/*
 * Creates, grows, reads and patches a binary index made of a 28-byte little-endian header and one
 * table of 32-byte entries per resolution. Creating and resizing work on a path and close the file
 * again. Entry calls go through a DamTxlMgr, which opening fills from the header, so each later
 * lookup computes its position from the counts and offsets held in memory. The last three
 * functions do the same on the shared gTxtLinkMgr, which has to be opened before links can be
 * read.
 */
#include "terrain/dam_txl.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "runtime/fs.h"
#include "terrain/dam_types.h"

DamTxlMgr gTxtLinkMgr = {0, 0, {0, 0, 0, 0, 0}, nullptr};

namespace {

// Shifts the unsigned value, so a negative number is stored as its two's-complement bytes and
// DamGetS32 reads the same number back on any machine.
void txlPut32(U8* p, S32 v) {
    for (int i = 0; i < 4; i++) p[i] = (U8)((U32)v >> (8 * i));
}

struct txlHeader {
    S32 resolutionCount, tileCount, offset[DAM_TXL_MAX_RESOLUTIONS];
};

bool txlReadHeader(FILE* f, txlHeader* h) {
    U8 b[DAM_TXL_HEADER_SIZE];
    if (fseeko(f, 0, SEEK_SET) != 0 || fread(b, 1, sizeof b, f) != sizeof b) return false;
    h->resolutionCount = DamGetS32(b);
    h->tileCount = DamGetS32(b + 4);
    // All five offset slots are read whatever the count says, because a header rewritten after a
    // resize must carry the existing ones over unchanged.
    for (int i = 0; i < DAM_TXL_MAX_RESOLUTIONS; i++) h->offset[i] = DamGetS32(b + 8 + 4 * i);
    // The header has room for five tables only.
    return h->resolutionCount >= 0 && h->resolutionCount <= DAM_TXL_MAX_RESOLUTIONS && h->tileCount >= 0;
}

bool txlWriteHeader(FILE* f, const txlHeader& h) {
    U8 b[DAM_TXL_HEADER_SIZE];
    txlPut32(b, h.resolutionCount);
    txlPut32(b + 4, h.tileCount);
    for (int i = 0; i < DAM_TXL_MAX_RESOLUTIONS; i++) txlPut32(b + 8 + 4 * i, h.offset[i]);
    return fseeko(f, 0, SEEK_SET) == 0 && fwrite(b, 1, sizeof b, f) == sizeof b;
}

// Table offsets of a file made here: the tables one after the other in resolution order; 0 past
// the 32-bit offsets.
S32 txlTableOffset(S32 resolution, S32 tileCount) {
    // Worked in 64 bits so the limit test sees the true size. With 1000 tiles, index 2 starts at
    // 28 + 2 * 1000 * 32 = 64028. Passing the resolution count itself gives the end of the last
    // table, which callers use to test whether the whole file fits.
    const S64 at = DAM_TXL_HEADER_SIZE + (S64)resolution * tileCount * DAM_TXL_ENTRY_SIZE;
    return at <= 0x7fffffff ? (S32)at : 0;
}

// Where an entry lies; false for a resolution or tile the file does not have.
bool txlEntryAt(const DamTxlMgr* mgr, S32 k, S32 t, U64* at) {
    // k counts from 1 and t from 0: with a first table at 28, k = 1 and t = 3 give 28 + 3 * 32 =
    // 124.
    if (!mgr->file || k < 1 || k > mgr->resolutionCount || t < 0 || t >= mgr->tileCount) return false;
    const S32 table = mgr->tableOffset[k - 1];
    // An offset of 0 or less means the table has no usable place, so its entries count as absent.
    if (table <= 0) return false;
    *at = (U64)table + (U64)t * DAM_TXL_ENTRY_SIZE;
    return true;
}

// A regular file of its card opened for writing, through no link.
FILE* fopenWritable(const char* path, int flags, const char* mode) {
    // Once fdopen succeeds the stream owns the descriptor and fclose ends both; only when it fails
    // must the descriptor be closed here.
    const int fd = FS_nOpenRegularForWritingAt(AT_FDCWD, path, flags, 0644);
    FILE* f = fd >= 0 ? fdopen(fd, mode) : nullptr;
    if (fd >= 0 && !f) close(fd);
    return f;
}

}  // namespace

S32 DamTxl_CreateIndexFile(const char* path, S32 r, S32 n) {
    // Checked before the file is opened, since opening truncates: a refused request leaves an
    // existing file as it was.
    if (r < 0 || r > DAM_TXL_MAX_RESOLUTIONS || n < 0 || txlTableOffset(r, n) == 0) return 0;
    FILE* f = fopenWritable(path, O_WRONLY | O_CREAT | O_TRUNC, "wb");
    if (!f) return 0;
    txlHeader h = {r, n, {0, 0, 0, 0, 0}};
    for (S32 i = 0; i < r; i++) h.offset[i] = txlTableOffset(i, n);
    bool ok = txlWriteHeader(f, h);
    static const U8 zero[DAM_TXL_ENTRY_SIZE] = {};
    // Every entry starts out as zeros, which reads back as a tile without a link.
    for (S64 i = 0; ok && i < (S64)r * n; i++) ok = fwrite(zero, 1, sizeof zero, f) == sizeof zero;
    // fclose comes first so that the stream is closed after a failed write too, and an error while
    // flushing the last bytes counts as failure.
    return fclose(f) == 0 && ok ? 1 : 0;
}

// Only grows: a count not above the present one changes nothing and still returns 1. Just the
// header is rewritten, so an entry of an added table that lies past the end of the file reads as
// absent until data is written there.
S32 DamTxl_ResizeResolutionCount(const char* path, S32 count) {
    if (count > DAM_TXL_MAX_RESOLUTIONS) return 0;
    FILE* f = fopenWritable(path, O_RDWR, "rb+");
    if (!f) return 0;
    txlHeader h;
    bool ok = txlReadHeader(f, &h);
    if (ok && h.resolutionCount < count) {
        for (S32 i = h.resolutionCount; i < count; i++) h.offset[i] = txlTableOffset(i, h.tileCount);
        h.resolutionCount = count;
        ok = txlTableOffset(count, h.tileCount) != 0 && txlWriteHeader(f, h);
    }
    return fclose(f) == 0 && ok ? 1 : 0;
}

S32 DamTxl_OpenTxlMgr(DamTxlMgr* mgr, const char* path, S32 mode) {
    // The count is cleared and the previous file closed before anything can fail, so after a
    // return of 0 the manager has no file and every entry lookup is refused. The manager must
    // therefore be initialised before its first open.
    mgr->resolutionCount = 0;
    DamTxl_CloseTxlMgr(mgr);
    if (mode != 0 && mode != 1) return 0;
    mgr->file = mode == 0 ? FS_pOpenCardFile(path, FS_CARD_FILE_BYTES) : fopenWritable(path, O_RDWR, "rb+");
    if (!mgr->file) return 0;
    txlHeader h;
    if (!txlReadHeader(mgr->file, &h)) {
        DamTxl_CloseTxlMgr(mgr);
        return 0;
    }
    mgr->resolutionCount = h.resolutionCount;
    mgr->tileCount = h.tileCount;
    memcpy(mgr->tableOffset, h.offset, sizeof h.offset);
    return 1;
}

void DamTxl_CloseTxlMgr(DamTxlMgr* mgr) {
    if (mgr->file) fclose(mgr->file);
    mgr->file = nullptr;
}

// out is filled only after all 32 bytes were read; on failure it keeps its contents.
S32 DamTxl_GetEntry(DamTxlMgr* mgr, S32 k, S32 t, DamTxlEntry* out) {
    U64 at;
    U8 b[DAM_TXL_ENTRY_SIZE];
    if (!txlEntryAt(mgr, k, t, &at) || at > 0x7fffffffffffULL || fseeko(mgr->file, (off_t)at, SEEK_SET) != 0 ||
        fread(b, 1, sizeof b, mgr->file) != sizeof b)
        return 0;
    memcpy(out->name, b, 16);
    out->left = DamGetS32(b + 16);
    out->top = DamGetS32(b + 20);
    out->width = DamGetS32(b + 24);
    out->height = DamGetS32(b + 28);
    return 1;
}

S32 DamTxl_UpdateEntry(DamTxlMgr* mgr, S32 k, S32 t, const DamTxlEntry* entry) {
    U64 at;
    if (!txlEntryAt(mgr, k, t, &at) || at > 0x7fffffffffffULL) return 0;
    U8 b[DAM_TXL_ENTRY_SIZE];
    memcpy(b, entry->name, 16);
    txlPut32(b + 16, entry->left);
    txlPut32(b + 20, entry->top);
    txlPut32(b + 24, entry->width);
    txlPut32(b + 28, entry->height);
    if (fseeko(mgr->file, (off_t)at, SEEK_SET) != 0 || fwrite(b, 1, sizeof b, mgr->file) != sizeof b) return 0;
    // Flushing here lets a write error show in the result of this update instead of at some later
    // close.
    return fflush(mgr->file) == 0 ? 1 : 0;
}

S32 OpenTextureLinkFile(const char* path) { return DamTxl_OpenTxlMgr(&gTxtLinkMgr, path, 0); }

void CloseTextureLinkFile() { DamTxl_CloseTxlMgr(&gTxtLinkMgr); }

// Takes the tile before the resolution, the reverse of DamTxl_GetEntry. A zero-filled entry still
// returns 1, with an empty name, so callers have to look at name[0]. On 0 no output is touched.
S32 GetTextureLink(S32 tile, S32 resolution, char* name, S32* left, S32* top, S32* width, S32* height) {
    DamTxlEntry e;
    if (!gTxtLinkMgr.file || !DamTxl_GetEntry(&gTxtLinkMgr, resolution, tile, &e)) return 0;
    memcpy(name, e.name, 16);
    name[16] = 0;
    *left = e.left;
    *top = e.top;
    *width = e.width;
    *height = e.height;
    return 1;
}
