#pragma once
// The block cache between the vector chart kit and the chart files on the cards and the internal
// storage: 472 file slots share a pool of 2048 blocks of 16 KiB, found per slot through 128 hash
// buckets and replaced least recently used first. The kit reads only through the readers of
// chartsource/ch_read.h; a read that cannot be served does not return but goes back to the
// recovery point of the calling task.
//
// Recovery points. The seven tasks that read charts (chart display, chart-info, navigation, view,
// HTML page, 3D chart and menu tasks) each have one jump buffer. Arm it only through
// U_CHART_CACHE_bRunWithRecovery, which keeps the previous recovery point and puts it back on both
// ways out, so that no buffer is left pointing into a frame that has returned. A failed read
// long-jumps over every frame between that call and the reader, without running destructors:
// while the function it runs reads charts, no object with a destructor (strings, containers,
// locks held by guards) may be alive in it or in anything it calls up to the reader.

#include <pthread.h>
#include <setjmp.h>
#include <sys/types.h>

#include "runtime/types.h"
#include "vectorkit/gp2chart.h"

constexpr U32 U_CHART_CACHE_FILES = 472;
constexpr U32 U_CHART_CACHE_BLOCKS = 2048;
constexpr U32 U_CHART_CACHE_BLOCK_SIZE = 16384;
constexpr U32 U_CHART_CACHE_BLOCK_SHIFT = 14;
constexpr U32 U_CHART_CACHE_BUCKETS = 128;
constexpr U32 U_CHART_CACHE_NONE = 0xFFFFFFFFu;

enum CHART_DEVICE : S32 {
    DEVICE_NONE = 0,  // slot free
    DEVICE_NAND0 = 1,
    DEVICE_MMC = 2,   // a card
    DEVICE_EMMC = 3,  // internal storage
};

enum CHART_FILETYPE : S32 {
    CHART_FILETYPE_UNKNOWN = 0,
    CHART_FILETYPE_ZV1 = 1,  // chart
    CHART_FILETYPE_BP2 = 2,  // ports and services database
    CHART_FILETYPE_PSG = 3,
    CHART_FILETYPE_PP = 4,  // panoramic photos
    CHART_FILETYPE_AP = 5,  // aerial photos
};

// Guards the slots, the blocks, the pool, the recency list and the shortcut; recursive.
extern pthread_mutex_t g_U_CHART_CACHE_mutex;

// All blocks into the pool, every slot free. Once at start-up, before any other call.
void U_CHART_CACHE_vInit(void);

// Opens a regular file read-only into the first free slot and returns the slot, or 0xFFFFFFFF
// when no slot is free, the device is neither DEVICE_MMC nor DEVICE_EMMC, the name (without its
// folder) does not fit 254 characters, or the file does not open as a regular file. A card file
// records the slot digit of its "/mnt/mmc<n>/" folder as its unit (0 for other paths).
U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE device, const char* pbyteFileName,
                                   CHART_FILETYPE eChartFileType);
// Gives the slot's blocks back to the pool and frees the slot; a free or unknown slot is left.
void U_CHART_CACHE_vCloseChartFile(U32 u32ChartIndex);
void U_CHART_CACHE_vCloseAllChartFiles(void);
// Makes the block holding pChart's address (taken as a file address) the shortcut block, loading
// it when needed. The caller holds g_U_CHART_CACHE_mutex once more than its own nesting; returns
// only on success: a failed load releases one level and goes back to the recovery point.
void U_CHART_CACHE_vLoadBlock(const CHARTCONTEXT2* pChart);

// Slot queries. A slot outside 0..471 answers as a free one: false, CHART_FILETYPE_UNKNOWN, -1.
// pFileName receives up to 255 bytes.
BOOLEAN U_CHART_CACHE_bGetChartFilename(S32 s32ChartId, char* pFileName);
CHART_FILETYPE U_CHART_CACHE_eGetChartFileType(S32 s32ChartId);
// The card unit of the slot (0 or 1 for the card slots).
S32 U_CHART_CACHE_s32GetChartDevice(S32 s32ChartId);
// Companion slots linked by U_CHART_CACHE_bSetupPremiumCharts; -1 for none.
S32 U_CHART_CACHE_s32GetZV2ChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetBP2ChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetPSGChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetPPChartId(S32 s32ChartId);
S32 U_CHART_CACHE_s32GetAPChartId(S32 s32ChartId);

// The calling task's jump buffer; any task but the seven chart readers records a fatal error and
// resets the unit.
jmp_buf* U_CHART_CACHE_pJumpBuffer(void);
// Runs pfnRead(pvArg) under a recovery point of the calling task (see the top of this file): TRUE
// when it returned, FALSE when a chart read failed inside it. Nests; must not be left by any
// other jump. Called from a task without a jump buffer it records a fatal error and resets.
BOOLEAN U_CHART_CACHE_bRunWithRecovery(void (*pfnRead)(void* pvArg), void* pvArg);

// Keeps the inclusive file range of psBlock of the slot in memory, where reads of reading type 1
// find it (ch_read.h); equal bounds drop the copy. FALSE, leaving the slot without a copy, when the
// slot is not open or the range does not lie in the file or cannot be read.
BOOLEAN U_CHART_CACHE_bLoadAddressBlock(S32 s32ChartId, const ADDRESSBLOCK2* psBlock);

// Links every open card file to its companions of the same base name (the part before the first
// "."): chart, ports database, PSG, panoramic and aerial photos, made afresh on every call. Runs over
// the open slots from 0 up to the first free one; TRUE when one of them is a panoramic or aerial
// photo file.
BOOLEAN U_CHART_CACHE_bSetupPremiumCharts(void);
// The card folder of the slot's unit, then "DEVEDIRO/CHARTS/TOPDOWN/", then pFileName, in a new
// pool block that the caller frees; none for a slot outside 0..471, a path that does not fit, or a
// name that is empty, has U_CHART_CACHE_PHOTO_NAME_MAX bytes or more, or holds "/", "\" or "..".
constexpr size_t U_CHART_CACHE_PHOTO_NAME_MAX = 256;
char* U_CHART_CACHE_pComposeAerialPhotoName(S32 s32ChartId, const char* pFileName);

// What the cache reads a block with: pread unless replaced (tests inject short reads). Null
// restores pread.
typedef ssize_t (*U_CHART_CACHE_READ_FN)(int fd, void* pvBuffer, size_t count, off_t offset);
void U_CHART_CACHE_vSetReadFunction(U_CHART_CACHE_READ_FN pfnRead);
// Self-check of the pool, the recency list, the hash chains and the shortcut (every block in
// exactly one place, links both ways, owners open); FALSE with the first fault in pcWhy.
BOOLEAN U_CHART_CACHE_bConsistent(char* pcWhy, U32 u32Size);
