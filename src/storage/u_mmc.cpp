/*
 * Moves card file data through one buffer per record, so that the stream is used a block at a
 * time. U_MMC_bBufferedIO works on a record and a stream that the caller passes each time; the
 * U_MMC_nBuffered calls work on a record from U_MMC_psBufferedOpen, which also holds the stream.
 * Both refill through fill and empty through writePending, and what a write leaves over stays at
 * the buffer start for the next try. A written record has to be closed, because its last partial
 * block reaches the file only then. The picture calls at the end just copy from an array in
 * memory.
 */
#include "storage/u_mmc.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/fs.h"
#include "runtime/h_memory.h"

extern const U8 s_u8TarnmarkImage_code[];
extern const S32 s_nTarnmarkImage_size;

namespace {

// Matched by exact text, so "r+" finds no entry. None joins reading with writing: numCount counts
// unread bytes in the one case and held bytes in the other.
const tag_ACCESS_MODE s_AccessModes[] = {
    {"r", BUFFERED_IO_READ},
    {"rb", BUFFERED_IO_READ},
    {"w", BUFFERED_IO_WRITE},
    {"wb", BUFFERED_IO_WRITE},
    {"a", BUFFERED_IO_WRITE | BUFFERED_IO_APPEND},
    {"ab", BUFFERED_IO_WRITE | BUFFERED_IO_APPEND},
};

// Sets the buffer, its size and who frees it, but leaves numCount to the caller, since its meaning
// differs by use. A pool block from an earlier use is not freed here, so a record is closed before
// it is set up again.
void chooseBuffer(BUFFERED_IO_CONTROL* p, void* pData, S32 size) {
    if (pData) {
        p->pcBuffer = (U8*)pData;
        p->numBufferSize = size;
        p->bAllocated = FALSE;
    } else {
        p->numBufferSize = size > 0 ? size : BUFFERED_IO_DEFAULT_SIZE;
        p->pcBuffer = (U8*)H_MEMORY_pvMalloc((U32)p->numBufferSize);
        p->bAllocated = TRUE;
    }
    p->pcCurrentPointer = p->pcBuffer;
}

// A buffer the caller gave is only forgotten, not freed. The cleared pcBuffer is what later read
// and write commands test to refuse a released record.
void releaseBuffer(BUFFERED_IO_CONTROL* p) {
    if (p->bAllocated && p->pcBuffer) H_MEMORY_vFree(p->pcBuffer);
    p->pcBuffer = nullptr;
    p->pcCurrentPointer = nullptr;
}

// One whole buffer from the stream; the bytes read. A read of nothing keeps the block held, so
// that a seek back into it still finds it.
S32 fill(BUFFERED_IO_CONTROL* p, FS_FILE* f) {
    if (!f) return 0;
    // With an element size of 1 the result counts bytes, so a short last block is kept: with a
    // 5000-byte file and a 4096-byte buffer the second call gets 904.
    const size_t got = fread(p->pcBuffer, 1, (size_t)p->numBufferSize, f);
    if (got == 0) return 0;
    p->pcCurrentPointer = p->pcBuffer;
    p->numCount = (S32)got;
    return (S32)got;
}

// Writes the first n bytes of the buffer; what was not taken moves to the buffer start. The bytes
// still pending.
S32 writePending(BUFFERED_IO_CONTROL* p, FS_FILE* f, S32 n) {
    if (n <= 0) return 0;
    // Without a stream nothing counts as written and all n bytes stay pending.
    const size_t put = f ? fwrite(p->pcBuffer, 1, (size_t)n, f) : 0;
    const S32 left = n - (S32)put;
    // The two ranges can overlap, hence memmove: if 1000 of 4096 bytes were taken, the other 3096
    // move down by 1000. If none were taken they already lie at the start.
    if (left > 0 && put > 0) memmove(p->pcBuffer, p->pcBuffer + put, (size_t)left);
    return left;
}

// Written streams: the module's buffer is the only one, each block one system call.
FS_FILE* unbuffered(FS_FILE* f, int fd) {
    // Takes over fd: when no stream could be made from it, it is closed here and the callers have
    // nothing to clean up.
    if (!f) {
        if (fd >= 0) close(fd);
        return nullptr;
    }
    // Has to come before any other operation on the stream.
    setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

// Opened for writing without truncation and without O_APPEND (which would put every write at the
// end, after the partial block the append writes again). Regular files only, never a link.
FS_FILE* openForAppend(const char* name) {
    const int fd = FS_nOpenRegularForWritingAt(AT_FDCWD, name, O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return nullptr;
    // fdopen does not truncate, even with "wb", so the file keeps its contents.
    return unbuffered(fdopen(fd, "wb"), fd);
}

FS_FILE* openForWrite(const char* name) {
    const int fd = FS_nCreateRegularAt(AT_FDCWD, name);
    if (fd < 0) return nullptr;
    return unbuffered(fdopen(fd, "wb"), fd);
}

// The last size % buffer bytes of an existing file go into the buffer; false when the file is
// there but cannot be read.
bool loadTail(BUFFERED_IO_CONTROL* p, const char* name) {
    FS_FILE* r = FS_pOpenRegularAt(AT_FDCWD, name);
    if (!r) {
        struct stat st;
        // A missing file is no failure and leaves numCount at 0, an empty buffer. lstat looks at
        // the name itself, so a link without a target counts as present and the append is refused.
        return lstat(name, &st) != 0 && errno == ENOENT;
    }
    bool ok = true;
    const U32 size = FS_GetFileSize(r);
    if (size == 0xFFFFFFFFu) {
        ok = false;
    } else {
        // With 10000 bytes in the file and a 4096-byte buffer the tail is 1808 bytes, read from
        // offset 8192. A size that is a multiple of the buffer gives 0, and nothing is read.
        const S32 tail = (S32)(size % (U32)p->numBufferSize);
        if (tail > 0) {
            ok = fseek(r, (long)(size - (U32)tail), SEEK_SET) == 0 &&
                 fread(p->pcBuffer, 1, (size_t)tail, r) == (size_t)tail;
        }
        p->numCount = tail;
        p->pcCurrentPointer = p->pcBuffer + tail;
    }
    LS_fclose(r);
    return ok;
}

}  // namespace

// The stream comes in with each call and p->pFile is neither read nor set, so the caller passes
// the same pFile from the initialising command to the close.
BOOLEAN U_MMC_bBufferedIO(U32 eCommand, BUFFERED_IO_CONTROL* p, void* pData, S32 numByteCount,
                          FS_FILE* pFile) {
    switch (eCommand) {
        case INITIALIZE_READ:
            chooseBuffer(p, pData, numByteCount);
            // fill leaves numCount alone when it gets nothing, so an empty file needs the 0 set
            // here.
            p->numCount = 0;
            return fill(p, pFile) > 0;
        case INITIALIZE_WRITE:
            chooseBuffer(p, pData, numByteCount);
            p->numCount = p->numBufferSize;
            return TRUE;
        case BUFFERED_READ: {
            if (!p->pcBuffer) return FALSE;
            U8* out = (U8*)pData;
            for (S32 done = 0; done < numByteCount;) {
                if (p->numCount <= 0 && fill(p, pFile) == 0) return FALSE;
                const S32 n = numByteCount - done < p->numCount ? numByteCount - done : p->numCount;
                memcpy(out + done, p->pcCurrentPointer, (size_t)n);
                p->pcCurrentPointer += n;
                p->numCount -= n;
                done += n;
            }
            return TRUE;
        }
        case BUFFERED_WRITE: {
            if (!p->pcBuffer) return FALSE;
            const U8* in = (const U8*)pData;
            for (S32 done = 0; done < numByteCount;) {
                // A full buffer is written only when a further byte needs room, so a file of
                // exactly one block is written by CLOSE_WRITE.
                if (p->numCount <= 0) {
                    // A short write keeps its rest pending at the buffer start: nothing is lost,
                    // and the caller hears of it.
                    const S32 left = writePending(p, pFile, p->numBufferSize);
                    p->numCount = p->numBufferSize - left;
                    p->pcCurrentPointer = p->pcBuffer + left;
                    if (left > 0) return FALSE;
                }
                const S32 n = numByteCount - done < p->numCount ? numByteCount - done : p->numCount;
                memcpy(p->pcCurrentPointer, in + done, (size_t)n);
                p->pcCurrentPointer += n;
                p->numCount -= n;
                done += n;
            }
            return TRUE;
        }
        case CLOSE_READ:
            if (pFile) LS_fclose(pFile);
            releaseBuffer(p);
            return TRUE;
        case CLOSE_WRITE: {
            S32 left = 0;
            if (p->pcBuffer) {
                // numCount is the room left, so the difference is what is held. This is the last
                // try: bytes still left over go with the buffer, and only the result tells of
                // them.
                left = writePending(p, pFile, p->numBufferSize - p->numCount);
                releaseBuffer(p);
            }
            if (pFile) LS_fclose(pFile);
            return left == 0;
        }
        default:
            return TRUE;
    }
}

BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, void* pBuffer,
                                          S32 nBufferLength) {
    if (!pcName || !pcMode || nBufferLength < 0) return nullptr;
    const tag_ACCESS_MODE* mode = nullptr;
    for (const tag_ACCESS_MODE& m : s_AccessModes)
        if (strcmp(m.cMode, pcMode) == 0) mode = &m;
    if (!mode) return nullptr;
    auto* p = (BUFFERED_IO_CONTROL*)H_MEMORY_pvMalloc(sizeof(BUFFERED_IO_CONTROL));
    // The cleared pFile is what the check at the end sees when loadTail fails and no stream is
    // opened; the cleared numCount is the right start for all modes.
    memset(p, 0, sizeof *p);
    chooseBuffer(p, pBuffer, nBufferLength ? nBufferLength : BUFFERED_IO_DEFAULT_SIZE);
    p->u8ModeFlags = mode->u8Flags;
    bool ok = true;
    // The tail is read through a stream of its own before the file is opened for writing, because
    // the append stream is write-only. It needs the buffer and its size, so chooseBuffer has to
    // run first.
    if (mode->u8Flags & BUFFERED_IO_APPEND) ok = loadTail(p, pcName);
    if (ok) {
        if (mode->u8Flags & BUFFERED_IO_APPEND)
            p->pFile = openForAppend(pcName);
        else if (mode->u8Flags & BUFFERED_IO_WRITE)
            p->pFile = openForWrite(pcName);
        else
            // Kept buffered: a cookie stream without a buffer reads byte by byte.
            p->pFile = FS_pOpenRegularAt(AT_FDCWD, pcName);
    }
    // The held partial block is written again in place, so the stream starts at its beginning.
    if (p->pFile && (mode->u8Flags & BUFFERED_IO_APPEND)) {
        // Going back by the held bytes lands on a block boundary, as in 10000 - 1808 = 8192. A
        // file now shorter than the tail read from it fails the open.
        const U32 size = FS_GetFileSize(p->pFile);
        if (size == 0xFFFFFFFFu || size < (U32)p->numCount ||
            fseek(p->pFile, (long)(size - (U32)p->numCount), SEEK_SET) != 0) {
            LS_fclose(p->pFile);
            p->pFile = nullptr;
        }
    }
    if (!p->pFile) {
        releaseBuffer(p);
        H_MEMORY_vFree(p);
        return nullptr;
    }
    return p;
}

S32 U_MMC_nBufferedRead(void* pBuffer, S32 nSize, BUFFERED_IO_CONTROL* p) {
    if (!p || !p->pcBuffer || !(p->u8ModeFlags & BUFFERED_IO_READ) || nSize <= 0) return 0;
    U8* out = (U8*)pBuffer;
    S32 done = 0;
    while (done < nSize) {
        // The end of the file and a read error both end the loop here, and the caller gets the
        // count so far.
        if (p->numCount <= 0 && fill(p, p->pFile) == 0) break;
        const S32 n = nSize - done < p->numCount ? nSize - done : p->numCount;
        memcpy(out + done, p->pcCurrentPointer, (size_t)n);
        p->pcCurrentPointer += n;
        p->numCount -= n;
        done += n;
    }
    return done;
}

S32 U_MMC_nBufferedWrite(const void* pBuffer, S32 nSize, BUFFERED_IO_CONTROL* p) {
    if (!p || !p->pcBuffer || !(p->u8ModeFlags & BUFFERED_IO_WRITE) || nSize <= 0) return 0;
    const U8* in = (const U8*)pBuffer;
    S32 done = 0;
    while (done < nSize) {
        const S32 room = p->numBufferSize - p->numCount;
        const S32 n = nSize - done < room ? nSize - done : room;
        memcpy(p->pcBuffer + p->numCount, in + done, (size_t)n);
        p->numCount += n;
        done += n;
        // After a write that took nothing, the buffer is still full when the next call comes: room
        // and n are then 0, and this test tries the write again before any new byte is taken.
        if (p->numCount == p->numBufferSize) {
            // A short write keeps the rest pending and ends the call.
            p->numCount = writePending(p, p->pFile, p->numBufferSize);
            if (p->numCount > 0) break;
        }
    }
    p->pcCurrentPointer = p->pcBuffer + p->numCount;
    return done;
}

S32 U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* p) {
    if (!p || !p->pFile) return -1;
    const long pos = ftell(p->pFile);
    if (pos < 0) return -1;
    // The stream runs ahead of the reader and behind the writer. After 100 bytes read from a
    // 4096-byte block it is 4096 - 3996 = 100; with 1808 bytes held after 8192 written it is 8192
    // + 1808 = 10000.
    if (p->u8ModeFlags & BUFFERED_IO_READ) return (S32)(pos - p->numCount);
    if (p->u8ModeFlags & BUFFERED_IO_WRITE) return (S32)(pos + p->numCount);
    return -1;
}

S32 U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* p, S32 nOffset, S32 nOrigin) {
    if (!p || !p->pcBuffer || !p->pFile || !(p->u8ModeFlags & BUFFERED_IO_READ)) return -1;
    const long streamPos = ftell(p->pFile);
    if (streamPos < 0) return -1;
    // The buffer holds the file's bytes [heldStart, streamPos).
    const S64 held = (S64)(p->pcCurrentPointer + p->numCount - p->pcBuffer);
    const S64 heldStart = (S64)streamPos - held;
    S64 target;
    if (nOrigin == 0) {
        target = nOffset;
    } else if (nOrigin == 1) {
        target = (S64)streamPos - p->numCount + nOffset;
    } else if (nOrigin == 2) {
        const U32 size = FS_GetFileSize(p->pFile);
        if (size == 0xFFFFFFFFu) return -1;
        target = (S64)size + nOffset;
    } else {
        return -1;
    }
    if (target < 0) return -1;
    const S32 s = p->numBufferSize;
    const S64 m = target % s;
    const S64 block = target - m;
    const S64 pos = (S64)streamPos - p->numCount;
    // Served from memory when the target's block is the one held. With a 4096-byte buffer and
    // bytes 4096 to 8191 held, target 5000 gives block 4096 and m 904, so 3192 bytes are left
    // unread. A target equal to streamPos passes too when the held block is a short last one, and
    // leaves 0 unread.
    if (block < pos && pos - block <= s && block == heldStart && target <= streamPos) {
        p->pcCurrentPointer = p->pcBuffer + m;
        p->numCount = (S32)(held - m);
        return 0;
    }
    // Past the end the count would leave the buffer.
    const U32 size = FS_GetFileSize(p->pFile);
    // The limit on block keeps the offset within a 32-bit long.
    if (size == 0xFFFFFFFFu || target > (S64)size || block > 0x7FFFFFFF) return -1;
    if (fseek(p->pFile, (long)block, SEEK_SET) != 0) return -1;
    // A read here would bring 0 bytes and be taken for the read error below.
    if (target == (S64)size && m == 0) {
        // The end of a file of whole blocks: nothing to hold.
        p->pcCurrentPointer = p->pcBuffer;
        p->numCount = 0;
        return 0;
    }
    const S32 got = fill(p, p->pFile);
    if (got == 0 || got < m) {
        // A read error: nothing is held, and the position is where the stream stopped.
        p->pcCurrentPointer = p->pcBuffer;
        p->numCount = 0;
        fseek(p->pFile, (long)(block + got), SEEK_SET);
        return -1;
    }
    p->pcCurrentPointer = p->pcBuffer + m;
    p->numCount = got - (S32)m;
    return 0;
}

S32 U_MMC_nBufferedFlush(BUFFERED_IO_CONTROL*) {
    return 0;
}

S32 U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* p) {
    if (!p || !p->pcBuffer || !p->pFile) return -1;
    if ((p->u8ModeFlags & BUFFERED_IO_WRITE) && p->numCount > 0) {
        // After a short write numCount is only what is left, so another close tries just those
        // bytes.
        p->numCount = writePending(p, p->pFile, p->numCount);
        p->pcCurrentPointer = p->pcBuffer + p->numCount;
        if (p->numCount > 0) return -1;
    }
    // The stream is taken out first, because the record is gone by the time it is closed.
    FS_FILE* f = p->pFile;
    releaseBuffer(p);
    H_MEMORY_vFree(p);
    return LS_fclose(f);
}

S32 U_MMC_nTarnmarkImageSize(void) {
    return s_nTarnmarkImage_size;
}

// The position belongs to the caller, so separate readers do not disturb each other. One outside
// the picture gives 0 and is left unchanged.
S32 U_MMC_nTarnmarkImageRead(void* pBuffer, S32 nSize, S32* pnCurrentPos) {
    if (!pnCurrentPos || nSize <= 0 || *pnCurrentPos < 0 || *pnCurrentPos >= s_nTarnmarkImage_size) return 0;
    const S32 left = s_nTarnmarkImage_size - *pnCurrentPos;
    // Comparing with what is left, rather than adding nSize to the position, cannot overflow.
    const S32 n = nSize < left ? nSize : left;
    memcpy(pBuffer, s_u8TarnmarkImage_code + *pnCurrentPos, (size_t)n);
    *pnCurrentPos += n;
    return n;
}
