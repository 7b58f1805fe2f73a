// Stand-in: the read side of the buffered card-file stream.
#include "storage/standin_simson.h"

#include <fcntl.h>
#include <string.h>

#include "runtime/fs.h"
#include "runtime/h_memory.h"

namespace {
constexpr S32 kDefaultBuffer = 4096;

// One whole buffer from the stream's position; the bytes read. A read of nothing keeps the pointer
// at the end of the block held, so that a later seek back into that block still finds it.
S32 fill(BUFFERED_IO_CONTROL* p) {
    size_t got = fread(p->pcBuffer, 1, (size_t)p->numBufferSize, p->pFile);
    if (got == 0) return 0;
    p->pcCurrentPointer = p->pcBuffer;
    p->numCount = (S32)got;
    return (S32)got;
}

void release(BUFFERED_IO_CONTROL* p) {
    if (p->bAllocated && p->pcBuffer) H_MEMORY_vFree(p->pcBuffer);
    p->pcBuffer = nullptr;
    H_MEMORY_vFree(p);
}
}  // namespace

BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, void* pBuffer,
                                          S32 nBufferLength) {
    if (!pcName || !pcMode || (strcmp(pcMode, "r") != 0 && strcmp(pcMode, "rb") != 0)) return nullptr;
    if (nBufferLength < 0) return nullptr;
    auto* p = (BUFFERED_IO_CONTROL*)H_MEMORY_pvMalloc(sizeof(BUFFERED_IO_CONTROL));
    memset(p, 0, sizeof *p);
    p->numBufferSize = nBufferLength ? nBufferLength : kDefaultBuffer;
    p->bAllocated = pBuffer == nullptr;
    p->pcBuffer = pBuffer ? (U8*)pBuffer : (U8*)H_MEMORY_pvMalloc((U32)p->numBufferSize);
    p->pcCurrentPointer = p->pcBuffer;
    p->u8ModeFlags = 1;
    p->pFile = fopen(pcName, "rbe");
    if (!p->pFile) {
        release(p);
        return nullptr;
    }
    return p;
}

S32 U_MMC_nBufferedRead(void* pBuffer, S32 nSize, BUFFERED_IO_CONTROL* p) {
    if (!p || !p->pcBuffer || !(p->u8ModeFlags & 1) || nSize <= 0) return 0;
    U8* out = (U8*)pBuffer;
    S32 done = 0;
    while (done < nSize) {
        if (p->numCount <= 0 && fill(p) == 0) break;
        S32 n = nSize - done < p->numCount ? nSize - done : p->numCount;
        memcpy(out + done, p->pcCurrentPointer, (size_t)n);
        p->pcCurrentPointer += n;
        p->numCount -= n;
        done += n;
    }
    return done;
}

S32 U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* p) {
    if (!p || !p->pFile || !(p->u8ModeFlags & 1)) return -1;
    long pos = ftell(p->pFile);
    if (pos < 0) return -1;
    return (S32)(pos - p->numCount);
}

S32 U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* p, S32 nOffset, S32 nOrigin) {
    if (!p || !p->pcBuffer || !(p->u8ModeFlags & 1)) return -1;
    S64 target;
    if (nOrigin == 0) {
        target = nOffset;
    } else if (nOrigin == 1) {
        S32 pos = U_MMC_nBufferedTell(p);
        if (pos < 0) return -1;
        target = (S64)pos + nOffset;
    } else if (nOrigin == 2) {
        U32 size = FS_GetFileSize(p->pFile);
        if (size == 0xFFFFFFFFu) return -1;
        target = (S64)size + nOffset;
    } else {
        return -1;
    }
    if (target < 0 || target > 0x7FFFFFFF) return -1;
    const S32 size = p->numBufferSize;
    const S32 m = (S32)(target % size);
    const S32 block = (S32)target - m;
    const S32 pos = U_MMC_nBufferedTell(p);
    if (pos >= 0 && block < pos && pos - block <= size) {
        // The buffer already holds this block.
        U8* end = p->pcCurrentPointer + p->numCount;
        p->pcCurrentPointer = p->pcBuffer + m;
        p->numCount = (S32)(end - p->pcCurrentPointer);
        return 0;
    }
    if (fseek(p->pFile, block, SEEK_SET) != 0) return -1;
    S32 got = fill(p);
    if (got == 0) return -1;
    p->pcCurrentPointer = p->pcBuffer + m;
    p->numCount = got - m;
    return 0;
}

S32 U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* p) {
    if (!p || !p->pcBuffer) return -1;
    if (!p->pFile) return -1;
    FILE* f = p->pFile;
    release(p);
    return LS_fclose(f);
}
