#pragma once
// Between the sounding store's files.

#include <stdio.h>

#include "runtime/types.h"

// The simulated track feeds the live map: no file is touched.
BOOLEAN DATAFILEMNG_bSimulating(void);
// The index has entries and did not overrun: loads and deletions may pass files over.
BOOLEAN DATAFILEMNG_bIndexUsable(void);
// The entry of the key, or -1; the search starts where the last one ended.
S32 DATAFILEMNG_s32LookupKey(U64 u64Key);
// Bounds overlap the load area (or the deletion area) with more than an edge.
BOOLEAN DATAFILEMNG_bOverlapsLoadArea(double dLatMax, double dLatMin, double dLongMax, double dLongMin);
void DATAFILEMNG_vCloseLoadFile(void);
// Opens a file for writing as a regular file only (never blocking on a pipe or a device); with
// bExclusive only when it does not exist yet, else truncated.
FILE* DATAFILEMNG_fpCreate(const char* pcPath, BOOLEAN bExclusive);
// Ends writing a file: flush, sync to storage and close, each checked; the file is closed in any case.
BOOLEAN DATAFILEMNG_bFinishFile(FILE* f);
// Writes a new file in place of pcPath: into "<pcPath>.tmp", then renamed over it. FALSE (nothing
// changed, the temporary file removed) when any step fails.
BOOLEAN DATAFILEMNG_bReplaceFile(const char* pcPath, const U8* pu8Head, U32 u32Head, const U8* pu8Body,
                                 U32 u32Body);
// What became of a log file whose header was looked at.
enum QZLOG_STATE {
    QZLOG_READABLE,   // sealed as it was
    QZLOG_MENDED,     // set aside as damaged and sealed again from its samples in its place
    QZLOG_SET_ASIDE,  // nothing readable: moved to its ".damaged" name
    QZLOG_LEFT,       // of another version, or it could not be opened, mended or moved
};
struct QZLOG_HEADER;
// A dated log's header checked, and a damaged log mended: one that is not closed or whose check word
// fails keeps every whole sample, its bounds, count and check word worked out from them, once the
// damaged file is kept under its ".damaged" name; one without a whole header or any sample with a
// position is set aside. Logged. The header as the file now stands when readable or mended.
QZLOG_STATE DATAFILEMNG_eMendLog(const char* pcPath, QZLOG_HEADER* pHeader);
// Local date of a time as "%02d%02d%02d" year (two digits), month, day.
void DATAFILEMNG_vDate(U32 u32Time, char* pcDate7);
