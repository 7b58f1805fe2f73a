#pragma once
// Stand-in for the buffered card-file stream until the card module is built: the read side only
// (open for reading, read, tell, seek, close), with the block alignment of the real one.

#include <stdio.h>

#include "runtime/types.h"

struct BUFFERED_IO_CONTROL {
    U8* pcBuffer;          // none once released
    U8* pcCurrentPointer;  // next byte to hand out
    FILE* pFile;           // the underlying stream; callers test and clear its error state
    S32 numCount;          // unread bytes from pcCurrentPointer on
    S32 numBufferSize;
    U8 u8ModeFlags;  // 1 read
    BOOLEAN bAllocated;
};

// Opens pcName for buffered reading ("r" or "rb"; any other mode gives none). The buffer is
// pBuffer when given (the caller keeps it), otherwise a pool block of nBufferLength bytes (4096
// for 0). None when the file cannot be opened; nothing stays allocated then.
BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, void* pBuffer,
                                          S32 nBufferLength);
// Copies up to nSize bytes; returns the count, short at the end of the file or on a read error.
S32 U_MMC_nBufferedRead(void* pBuffer, S32 nSize, BUFFERED_IO_CONTROL* pIoControl);
// The logical position, -1 when it cannot be had.
S32 U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* pIoControl);
// Origin 0 start, 1 current, 2 end. 0, or -1 when the target cannot be read.
S32 U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* pIoControl, S32 nOffset, S32 nOrigin);
// Closes the stream and frees the record (and a pool buffer); the result of the close, -1 without
// a buffer.
S32 U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* pIoControl);
