#pragma once
// The block cache's state, shared with the readers of ch_read.cpp only.

#include "chartsource/u_chart_cache.h"

struct CACHE_BLOCK {
    U32 nearestBlock;     // file address of data[0], a multiple of the block size
    CACHE_BLOCK* pOlder;  // recency list
    CACHE_BLOCK* pNewer;  // recency list; also links the free pool
    CACHE_BLOCK* pNext;   // hash chain of the owner slot
    U32 ownerIndex;
    U32 u32Length;  // bytes of the file in data; the rest lies past the end of the file
    // The block's bytes live apart from the headers, so that walking a hash chain or the recency
    // list touches a few cache lines instead of one page per block.
    U8* data;
};

struct FILE_CONTROL {
    CHART_DEVICE device;
    S32 unit;
    union {
        int fd;
        U32 id;
    } u;
    CACHE_BLOCK* pHashEntry[U_CHART_CACHE_BUCKETS];
    char cFileName[255];
    CHART_FILETYPE eChartFileType;
    S32 s32EchartIndex;
    S32 s32PortPages2Index;
    S32 s32PanphoIndex;
    S32 s32PsgIndex;
    S32 s32ApIndex;
    // Taken once at the open: a file whose size changes afterwards fails its next load.
    U64 u64FileSize;
    ADDRESSBLOCK2 sAddressBlock;
    U8* pu8Resident;  // the address block's bytes, or none
};

struct LOADED_BLOCK {
    U32 chartIndex;  // U_CHART_CACHE_NONE: none
    U32 nearestBlock;
    CACHE_BLOCK* pCacheBlock;
};

extern FILE_CONTROL s_sFileControl[U_CHART_CACHE_FILES];
extern LOADED_BLOCK s_sLoadedBlock;

// The block of slot u32Slot at key u32Key (a multiple of the block size), from the shortcut or
// loaded; with the mutex held. Does not return when the load fails.
CACHE_BLOCK* U_CHART_CACHE_psBlock(U32 u32Slot, U32 u32Key);
// Releases one level of the mutex and goes back to the calling task's recovery point.
[[noreturn]] void U_CHART_CACHE_vFail(void);

inline CACHE_BLOCK* U_CHART_CACHE_psShortcut(U32 u32Slot, U32 u32Key) {
    return s_sLoadedBlock.chartIndex == u32Slot && s_sLoadedBlock.nearestBlock == u32Key
               ? s_sLoadedBlock.pCacheBlock
               : nullptr;
}
