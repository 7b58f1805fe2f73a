#pragma once
// Block-buffered card files: reads and writes reach the card in whole blocks of the buffer size,
// aligned at multiples of it from the file start, and a seek inside the block held touches no
// file. Two interfaces on one record, a record driven through one only: the command interface
// (the caller owns the stream and the record) and the stream interface (the module owns both).
// Also the built-in brand picture, read like a file through a running position.

#include <stdio.h>

#include "runtime/types.h"

typedef FILE FS_FILE;

struct BUFFERED_IO_CONTROL {
    U8* pcBuffer;          // none once released
    U8* pcCurrentPointer;  // next byte to hand out (reading) or to fill (writing)
    FS_FILE* pFile;        // the stream interface's stream; callers may test and clear its error state
    // Reading: unread bytes from pcCurrentPointer on. Stream writing: bytes held, not written yet.
    // Command writing: room left in the buffer.
    S32 numCount;
    S32 numBufferSize;
    U8 u8ModeFlags;  // BUFFERED_IO_READ, BUFFERED_IO_WRITE, BUFFERED_IO_APPEND
    BOOLEAN bAllocated;  // the buffer is a pool block of the module's
};

constexpr U8 BUFFERED_IO_READ = 1;
constexpr U8 BUFFERED_IO_WRITE = 2;
constexpr U8 BUFFERED_IO_APPEND = 4;
constexpr S32 BUFFERED_IO_DEFAULT_SIZE = 4096;

struct tag_ACCESS_MODE {
    const char* cMode;
    U8 u8Flags;
};

enum BUFFERED_IO_COMMAND : U32 {
    INITIALIZE_READ = 1,
    INITIALIZE_WRITE = 2,
    BUFFERED_READ = 3,
    BUFFERED_WRITE = 4,
    CLOSE_READ = 5,
    CLOSE_WRITE = 6,
};

// Command interface. INITIALIZE_*: the buffer is pData of numByteCount bytes when given, else a
// pool block of numByteCount (4096 for 0); INITIALIZE_READ then reads one buffer and is true when
// a byte came. BUFFERED_READ/WRITE: numByteCount bytes; false without a buffer, when the file ends
// first (the bytes there were are copied) or when a buffer write fell short: the bytes it did not
// take stay pending at the buffer start and are tried again by the next write or the close.
// CLOSE_*: writes what is pending (CLOSE_WRITE), frees a pool buffer, closes pFile when given
// (LS_fclose); CLOSE_WRITE is false when pending bytes were not all written. Other commands: true.
BOOLEAN U_MMC_bBufferedIO(U32 eCommand, BUFFERED_IO_CONTROL* pIoControl, void* pData, S32 numByteCount,
                          FS_FILE* pFile);

// Stream interface. Modes "r", "rb", "w", "wb", "a", "ab" exactly; none for any other text or a
// file that cannot be opened (nothing stays allocated). Only regular files are opened, never
// through a link. The buffer is pBuffer when given (never freed here), else a pool block of
// nBufferLength (4096 for 0). Append keeps the file's last partial block in the buffer and writes
// it again in place, so that every buffer write starts on a block boundary.
BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, void* pBuffer,
                                          S32 nBufferLength);
// Bytes copied; short at the end of the file; 0 without a buffer or read flag.
S32 U_MMC_nBufferedRead(void* pBuffer, S32 nSize, BUFFERED_IO_CONTROL* pIoControl);
// Bytes taken (including a block a short buffer write left pending); 0 without a buffer or write
// flag or for nSize <= 0.
S32 U_MMC_nBufferedWrite(const void* pBuffer, S32 nSize, BUFFERED_IO_CONTROL* pIoControl);
// The logical position, -1 when it cannot be had.
S32 U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* pIoControl);
// Reading only. Origin 0 start, 1 current, 2 end. 0, or -1 for another origin, a target below 0 or
// past the end of the file (the position then stays), or one whose block cannot be read.
S32 U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* pIoControl, S32 nOffset, S32 nOrigin);
// Does nothing: pending bytes go when the buffer fills or at the close.
S32 U_MMC_nBufferedFlush(BUFFERED_IO_CONTROL* pIoControl);
// Writes what is pending, frees the buffer (a pool one) and the record, closes the stream: the
// close's result. -1 without a buffer or stream, or when the pending bytes were not all written
// (the record and stream then stay as they are).
S32 U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* pIoControl);

// The built-in brand picture: a PNG of 800 x 480 RGB pixels.
S32 U_MMC_nTarnmarkImageSize(void);
// Copies up to nSize bytes from *pnCurrentPos on and advances it; the count, 0 at the end or for
// nSize <= 0.
S32 U_MMC_nTarnmarkImageRead(void* pBuffer, S32 nSize, S32* pnCurrentPos);
