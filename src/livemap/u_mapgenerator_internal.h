#pragma once
// Between the gridder, the shared grid and the overlays.

#include "livemap/u_mapgenerator_overlay.h"
#include "runtime/l_mutex.h"

// Both depth buffers empty, no surface yet.
void MAPGENERATOR_vInitShmGrid(void);
// No depth or bottom surface until the next sub-tile of a new map.
void MAPGENERATOR_vInvalidateShmGrid(void);

// Mutex 107 held for a scope: every writer and reader of QZShmGrid takes it.
struct MAPGENERATOR_GridLock {
    MAPGENERATOR_GridLock() { L_MUTEX_LockWait(RES_ZQL_BUFFER); }
    ~MAPGENERATOR_GridLock() { L_MUTEX_Unlock(RES_ZQL_BUFFER); }
    MAPGENERATOR_GridLock(const MAPGENERATOR_GridLock&) = delete;
    MAPGENERATOR_GridLock& operator=(const MAPGENERATOR_GridLock&) = delete;
};

// The named palette of a depth palette number (0 included), and BtDefault; lists end with the
// end word.
const Union_CLR* MAPGENERATOR_pDepthPalette(int s32Number);
const Union_CLR* MAPGENERATOR_pBtDefaultPalette(void);
// Fills the hardness and vegetation palettes (the depth file fills its own).
void MAPGENERATOR_vInitBTPalettes(void);

// A named palette's colours as listed, filled into a colour list ended by the end word.
struct MAPGENERATOR_RGB {
    U8 r, g, b;
};
// A palette's colours as 0xRRGGBB words, at most u32Max written; their number.
inline U32 MAPGENERATOR_u32Colours(const MAPGENERATOR_RGB* p, U32 n, U32* pu32Out, U32 u32Max) {
    for (U32 i = 0; i < n && i < u32Max && pu32Out; i++)
        pu32Out[i] = (U32)p[i].r << 16 | (U32)p[i].g << 8 | p[i].b;
    return n;
}
template <size_t N>
void MAPGENERATOR_vFillPalette(Union_CLR (&out)[32], const MAPGENERATOR_RGB (&in)[N]) {
    static_assert(N < 32, "room for the end word");
    for (size_t i = 0; i < N; i++) out[i].rgba = {in[i].r, in[i].g, in[i].b, 0};
    out[N].u32Color = MAPGENERATOR_COLOR_END;
}
