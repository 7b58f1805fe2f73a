/*
 * Creates bitmap headers and their pixel buffers, and releases them. An allocated buffer keeps the
 * address of its memory block just below the first pixel, where the release code reads it back. A
 * buffer passed in by the caller has no such slot, so it must not go through the buffer release.
 */
#include "graphics/g_buffers.h"

#include <string.h>

#include "runtime/h_memory.h"

namespace {

// The allocation's address sits in the pointer-sized slot before the aligned pixels.
constexpr U32 kSlot = sizeof(void*);

// 5 becomes 6 and 6 stays. An even width makes each row of 16-bit pixels a whole number of 32-bit
// words.
U32 roundEven(U32 v) {
    return (v + 1) & ~1u;
}

}  // namespace

BITMAP* G_BUFFERS_pCreateBitmapHeader(U32 u32Width, U32 u32Height, BITMAP* pBitmap) {
    if (!pBitmap) pBitmap = static_cast<BITMAP*>(H_MEMORY_pvMalloc(sizeof(BITMAP)));
    pBitmap->pBuffer = nullptr;
    pBitmap->pixels_wide = pBitmap->pixels_wide_full_screen = (S32)u32Width;
    pBitmap->pixels_high = pBitmap->pixels_high_full_screen = (S32)u32Height;
    pBitmap->s32ClipLeft = pBitmap->s32ClipLeft_full_screen = 0;
    pBitmap->s32ClipBottom = pBitmap->s32ClipBottom_full_screen = 0;
    // Clip limits are inclusive, hence the last column and row rather than the size.
    pBitmap->s32ClipRight = pBitmap->s32ClipRight_full_screen = (PIXEL)u32Width - 1;
    pBitmap->s32ClipTop = pBitmap->s32ClipTop_full_screen = (PIXEL)u32Height - 1;
    pBitmap->__u32PixelWidthOfBuffer = roundEven(u32Width);
    pBitmap->__u32PixelHeightOfBuffer = roundEven(u32Height);
    return pBitmap;
}

U32* G_BUFFERS_pu32CreateBitmapBuffer(BITMAP* pBitmap, const U32* pu32Buffer) {
    if (pu32Buffer) {
        pBitmap->pBuffer = const_cast<U32*>(pu32Buffer);
        return pBitmap->pBuffer;
    }
    U32 bytes = pBitmap->__u32PixelWidthOfBuffer * pBitmap->__u32PixelHeightOfBuffer * 2;
    U8* block = static_cast<U8*>(H_MEMORY_pvMalloc(bytes + kSlot + 3));
    // Rounds up to 4 bytes while leaving room for the slot. With an 8-byte slot, a block at 1001
    // gives pixels at 1012 and the slot at 1004.
    U8* pixels = reinterpret_cast<U8*>(((uintptr_t)block + kSlot + 3) & ~(uintptr_t)3);
    // Copied bytewise because the slot is only sure to be 4-byte aligned, which may be too little
    // for a pointer.
    memcpy(pixels - kSlot, &block, kSlot);
    pBitmap->pBuffer = reinterpret_cast<U32*>(pixels);
    return pBitmap->pBuffer;
}

BITMAP* G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP* pBitmap, const U32* pu32Buffer) {
    pBitmap = G_BUFFERS_pCreateBitmapHeader(u32Width, u32Height, pBitmap);
    G_BUFFERS_pu32CreateBitmapBuffer(pBitmap, pu32Buffer);
    return pBitmap;
}

void G_BUFFERS_vFreeBitmapBuffer(BITMAP* pBitmap) {
    if (!pBitmap->pBuffer) return;
    void* block;
    memcpy(&block, reinterpret_cast<U8*>(pBitmap->pBuffer) - kSlot, kSlot);
    H_MEMORY_vFree(block);
    pBitmap->pBuffer = nullptr;
}

void G_BUFFERS_vFreeBitmap(BITMAP* pBitmap) {
    // The buffer goes first, as its address is held in the header.
    G_BUFFERS_vFreeBitmapBuffer(pBitmap);
    H_MEMORY_vFree(pBitmap);
}

BITMAP* G_BUFFERS_pCreateFullScreenBitmap(void) {
    return G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, nullptr, nullptr);
}

void G_BUFFERS_vFreeFullScreenBitmap(BITMAP* pBitmap) {
    G_BUFFERS_vFreeBitmap(pBitmap);
}

BITMAP* G_BUFFERS_pCreateFullScreenBitmapHeader(void) {
    return G_BUFFERS_pCreateBitmapHeader(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, nullptr);
}

void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP* pBitmap) {
    H_MEMORY_vFree(pBitmap);
}
