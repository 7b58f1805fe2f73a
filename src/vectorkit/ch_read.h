#pragma once
// The readers through which the vector chart kit and its data services read chart files: at an
// address of a file slot of the block cache, or from a byte cursor in memory. The kit declares
// them; the chart sources, which own the block cache, define them (chartsource/ch_read.cpp). Every
// reader advances the address or cursor by what it consumed; multi-byte values are little-endian.
//
// A file reader that cannot deliver (free or unknown slot, a failed load, bytes past the end of
// the file) does not return: it releases the cache mutex it took and goes back to the calling
// task's recovery point (chartsource/u_chart_cache.h). Each takes the cache mutex while it copies.
//
// Reading types of CHARTCONTEXT2: 1 reads at Address relative to the start of the slot's
// memory-resident address block (bytes past the block come from the file at the same absolute
// address); 5 switches the context to 1, Address made relative, when Address lies in the block,
// else reads the file; every other value reads the file at Address.

#include "vectorkit/gp2chart.h"

void ch2_ReadBlock(void* Buffer, UINT32 NumberOfBytes, CHARTCONTEXT2* pChartContext);
UCHAR ch2_ReadByte(CHARTCONTEXT2* pChartContext);
UINT16 ch2_ReadWord(CHARTCONTEXT2* pChartContext);
UINT32 ch2_ReadLong(CHARTCONTEXT2* pChartContext);

// The data services' form: reads the file at ChartContext's address (reading type 0).
void ch_ReadBlock(CHART_CONTEXT* ChartContext, UINT32 NumberOfBytes, void* Buffer);
UCHAR ch_ReadByte(CHART_CONTEXT* ChartContext);
UINT16 ch_ReadWord(CHART_CONTEXT* ChartContext);
UINT32 ch_GetChUDblWord(CHART_CONTEXT* pChCtx);
SLONG ch_GetChSDblWord(CHART_CONTEXT* pChCtx);

// Memory cursors: no lock, no bounds, no failure; the caller guarantees the bytes exist.
S8 ch_ReadByteCache(UCHAR** ppUChar);
SINT16 ch_ReadWordCache(UCHAR** ppUChar);
UINT32 ch_GetChUDblWordCache(UCHAR** ppUChar);
SLONG ch_GetChSDblWordCache(UCHAR** ppUChar);
// A little-endian single-precision float as a double: zeros and subnormals give 0.0, magnitudes
// from 2^-31 to below 2^32 their exact value, anything else (infinities and NaNs too) the
// no-value mark CH_NO_VALUE.
DOUBLE ch_ReadFloatCache(UCHAR** ppUChar);
// The no-value mark: all eight bytes 0xFF. Compare bytes, not values (it is a NaN).
bool CH_bIsNoValue(DOUBLE d);

// Whether the aerial photo pFilePath exists under "DEVEDIRO/CHARTS/TOPDOWN/" of the card of slot
// iCharID: 1 when it opens for reading, 0 otherwise.
BOOL ap_CheckFile(SINT iCharID, const char* pFilePath);
