// Readers of the vector chart kit (see the header).
#include "vectorkit/ch_read.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "chartsource/u_chart_cache_priv.h"
#include "runtime/fs.h"
#include "runtime/h_memory.h"

namespace {

// Splits an address into block start and offset, which works only while the block size is a power
// of two.
constexpr U32 kOffsetMask = U_CHART_CACHE_BLOCK_SIZE - 1;

// Locks the cache and returns the context's open slot; fails (unlocked) for any other.
inline U32 u32LockSlot(const CHARTCONTEXT2* p) {
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    const U32 slot = (U32)p->ChartId;
    // The cast makes a negative id a huge slot number, so one comparison covers both ends; it must
    // stand before the table is indexed.
    if (slot >= U_CHART_CACHE_FILES || s_sFileControl[slot].device == DEVICE_NONE) U_CHART_CACHE_vFail();
    // The mutex is still held here; the calling reader unlocks it once the bytes are out of the
    // cache.
    return slot;
}

// Copies count bytes at the file address into dst; chunk by chunk, Address advancing after each.
void vCopyFile(CHARTCONTEXT2* p, U32 slot, U32 base, U8* dst, U32 count) {
    while (count > 0) {
        const U32 at = base + p->Address;
        const U32 offset = at & kOffsetMask;
        const U32 room = U_CHART_CACHE_BLOCK_SIZE - offset;
        // A read that crosses a block boundary takes the rest of this block, and the next turn
        // starts at offset 0 of the following one.
        const U32 n = count < room ? count : room;
        const CACHE_BLOCK* b = U_CHART_CACHE_psBlock(slot, at & ~kOffsetMask);
        // The block's tail past the end of the file holds nothing of this file.
        if (offset + n > b->u32Length) U_CHART_CACHE_vFail();
        memcpy(dst, b->data + offset, n);
        p->Address += n;
        dst += n;
        count -= n;
    }
}

// Any read of reading type 1 or 5, or one that does not lie in the shortcut block.
void vCopy(CHARTCONTEXT2* p, U32 slot, U8* dst, U32 count) {
    const FILE_CONTROL& f = s_sFileControl[slot];
    const ADDRESSBLOCK2& block = f.sAddressBlock;
    // A type 5 address is absolute until it falls inside the resident address block, both ends
    // included. The context then switches to type 1 with an address relative to the block and
    // stays that way for later reads. With a block from 1000 to 1999, address 1200 becomes 200.
    if (p->ReadingType == 5 && f.pu8Resident && p->Address >= block.ulEBSA && p->Address <= block.ulEBEA) {
        p->ReadingType = 1;
        p->Address -= block.ulEBSA;
    }
    // What is left besides type 1, including type 5 outside the block, addresses the file from its
    // start, hence base 0.
    if (p->ReadingType != 1) {
        vCopyFile(p, slot, 0, dst, count);
        return;
    }
    // Relative to the address block: from its copy while it lasts, then from the file.
    const U32 length = f.pu8Resident ? block.ulEBEA - block.ulEBSA + 1 : 0;
    while (count > 0 && p->Address < length) {
        const U32 n = length - p->Address < count ? length - p->Address : count;
        memcpy(dst, f.pu8Resident + p->Address, n);
        p->Address += n;
        dst += n;
        count -= n;
    }
    // Address is still relative, so the block start is added back as the base. With the block 1000
    // to 1999, four bytes at relative 998 take two from the copy and two from file address 2000. A
    // count of 0 does nothing.
    vCopyFile(p, slot, block.ulEBSA, dst, count);
}

// The bytes of a value inside the shortcut block, or none (then vCopy does the work).
inline const U8* pu8Fast(const CHARTCONTEXT2* p, U32 slot, U32 size) {
    // These types may need the translation in vCopy, so their address cannot be used as a file
    // address here.
    if (p->ReadingType == 1 || p->ReadingType == 5) return nullptr;
    const U32 offset = p->Address & kOffsetMask;
    const CACHE_BLOCK* b = U_CHART_CACHE_psShortcut(slot, p->Address & ~kOffsetMask);
    // A value running past the valid bytes of the block is left to vCopy, which can go on into the
    // next block. The pointer is to be used only while the mutex is held.
    return b && offset + size <= b->u32Length ? b->data + offset : nullptr;
}

// Lets the ch_ readers reuse the ch2_ ones. Type 0 makes the address absolute and allows the
// shortcut; since this is a copy, each caller must write the advanced Address back.
CHARTCONTEXT2 sKitContext(const CHART_CONTEXT* c) {
    CHARTCONTEXT2 k;
    k.ChartId = c->ChartId;
    k.Address = c->Address;
    k.ReadingType = 0;
    return k;
}

}  // namespace

void ch2_ReadBlock(void* Buffer, UINT32 NumberOfBytes, CHARTCONTEXT2* pChartContext) {
    const U32 slot = u32LockSlot(pChartContext);
    // Skips the shortcut test and lets vCopy split the range as needed.
    vCopy(pChartContext, slot, static_cast<U8*>(Buffer), NumberOfBytes);
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
}

UCHAR ch2_ReadByte(CHARTCONTEXT2* pChartContext) {
    const U32 slot = u32LockSlot(pChartContext);
    U8 b[1];
    if (const U8* fast = pu8Fast(pChartContext, slot, 1)) {
        b[0] = fast[0];
        // The shortcut leaves Address alone, so it is advanced here; vCopy advances it by itself.
        pChartContext->Address += 1;
    } else {
        vCopy(pChartContext, slot, b, 1);
    }
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    return b[0];
}

UINT16 ch2_ReadWord(CHARTCONTEXT2* pChartContext) {
    const U32 slot = u32LockSlot(pChartContext);
    U8 b[2];
    if (const U8* fast = pu8Fast(pChartContext, slot, 2)) {
        // Copied out before the unlock, after which the cache block may be reused.
        memcpy(b, fast, 2);
        pChartContext->Address += 2;
    } else {
        vCopy(pChartContext, slot, b, 2);
    }
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    // Lowest byte first, whatever the host's byte order: 34 12 gives 0x1234.
    return (UINT16)(b[0] | b[1] << 8);
}

UINT32 ch2_ReadLong(CHARTCONTEXT2* pChartContext) {
    const U32 slot = u32LockSlot(pChartContext);
    U8 b[4];
    if (const U8* fast = pu8Fast(pChartContext, slot, 4)) {
        memcpy(b, fast, 4);
        pChartContext->Address += 4;
    } else {
        vCopy(pChartContext, slot, b, 4);
    }
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain
    // int would reach the sign bit.
    return (UINT32)b[0] | (UINT32)b[1] << 8 | (UINT32)b[2] << 16 | (UINT32)b[3] << 24;
}

void ch_ReadBlock(CHART_CONTEXT* ChartContext, UINT32 NumberOfBytes, void* Buffer) {
    CHARTCONTEXT2 k = sKitContext(ChartContext);
    ch2_ReadBlock(Buffer, NumberOfBytes, &k);
    ChartContext->Address = k.Address;
}

UCHAR ch_ReadByte(CHART_CONTEXT* ChartContext) {
    CHARTCONTEXT2 k = sKitContext(ChartContext);
    const UCHAR v = ch2_ReadByte(&k);
    ChartContext->Address = k.Address;
    return v;
}

UINT16 ch_ReadWord(CHART_CONTEXT* ChartContext) {
    CHARTCONTEXT2 k = sKitContext(ChartContext);
    const UINT16 v = ch2_ReadWord(&k);
    ChartContext->Address = k.Address;
    return v;
}

UINT32 ch_GetChUDblWord(CHART_CONTEXT* pChCtx) {
    CHARTCONTEXT2 k = sKitContext(pChCtx);
    const UINT32 v = ch2_ReadLong(&k);
    pChCtx->Address = k.Address;
    return v;
}

SLONG ch_GetChSDblWord(CHART_CONTEXT* pChCtx) {
    // Same bytes and same advance as the unsigned read; only the result type differs.
    return (SLONG)ch_GetChUDblWord(pChCtx);
}

// The Cache readers take their bytes from memory and advance the caller's pointer, without a
// context or lock. No length is passed, so the caller must make sure the whole value lies in its
// buffer.
S8 ch_ReadByteCache(UCHAR** ppUChar) {
    const S8 v = (S8)(*ppUChar)[0];
    *ppUChar += 1;
    return v;
}

SINT16 ch_ReadWordCache(UCHAR** ppUChar) {
    const UCHAR* p = *ppUChar;
    *ppUChar += 2;
    // Passes through 16 bits so that the top bit becomes the sign: FF FF gives -1.
    return (SINT16)(U16)(p[0] | p[1] << 8);
}

UINT32 ch_GetChUDblWordCache(UCHAR** ppUChar) {
    const UCHAR* p = *ppUChar;
    *ppUChar += 4;
    return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

SLONG ch_GetChSDblWordCache(UCHAR** ppUChar) {
    return (SLONG)ch_GetChUDblWordCache(ppUChar);
}

// Decodes a little-endian IEEE 754 single by arithmetic. Bytes 00 00 C0 3F give e = 127 and m =
// 4194304, so 1 × (1 + 0.5) = 1.5; with BF as the last byte it is -1.5.
DOUBLE ch_ReadFloatCache(UCHAR** ppUChar) {
    const UCHAR* p = *ppUChar;
    *ppUChar += 4;
    const S32 e = ((p[3] & 0x7F) << 1) | (p[2] >> 7);
    const U32 m = ((U32)(p[2] & 0x7F) << 16) + ((U32)p[1] << 8) + p[0];
    const S32 c = e >= 127 ? e - 127 : 127 - e;
    // Ignores mantissa and sign, so subnormals and negative zero come out as plain 0.
    if (e == 0) return 0.0;
    // Only exponents 96 to 158 are decoded, as the shift below is limited to 31 bits. Anything
    // else, infinities and NaN included, yields the all-ones pattern that CH_bIsNoValue
    // recognises.
    if (c > 31) {
        DOUBLE none;
        memset(&none, 0xFF, sizeof none);
        return none;
    }
    const DOUBLE power = (DOUBLE)(1u << c);
    // Below 127 the power divides: e = 126 gives c = 1 and a scale of 0.5.
    const DOUBLE scale = e >= 127 ? power : 1.0 / power;
    const DOUBLE v = scale * (1.0 + m / 8388608.0);
    return (p[3] & 0x80) ? -v : v;
}

// Compares bytes because the pattern is a NaN, which is unequal even to itself. A NaN with other
// bits is not a match.
bool CH_bIsNoValue(DOUBLE d) {
    U8 b[sizeof d];
    memcpy(b, &d, sizeof d);
    for (U8 x : b) {
        if (x != 0xFF) return false;
    }
    return true;
}

// Tests for the file by opening it and closing it at once; a path that cannot be composed counts
// as no file.
BOOL ap_CheckFile(SINT iCharID, const char* pFilePath) {
    char* path = U_CHART_CACHE_pComposeAerialPhotoName(iCharID, pFilePath);
    if (!path) return 0;
    const int fd = FS_nOpenCardFile(path, FS_CARD_FILE_BYTES);
    // Freed before the result is examined, so both outcomes release the path.
    H_MEMORY_vFree(path);
    if (fd < 0) return 0;
    close(fd);
    return 1;
}
