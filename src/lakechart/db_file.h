#pragma once
// Card file access of the lake chart library. Files opened by key (db_fopen2) have a virtual read
// position, and their reads go through a read cache of (file, position, size) -> bytes, so that the
// index blocks and tile records a frame reads again come from memory. Plain opens (db_fopen) read
// the file directly. The cache and its index come from the library heap (cl_malloc.h). No locks:
// the layer belongs to the thread that drives the library.

#include <stdio.h>

#include "runtime/types.h"

constexpr int DB_MAX_OPENED_FILES = 32;
constexpr int DB_KEY_SIZE = 10;  // 9 characters and the terminator
constexpr int DB_READ_INDEX_ENTRIES = 1024;
constexpr int DB_READ_TAGS = 36;
constexpr int DB_ORD_SLOTS = 8;

// One read the cache remembers.
struct DB_READ_ENTRY {
    int slot;      // -1: no longer valid
    int position;  // virtual position of the read
    int size;      // bytes asked for
    int count;     // bytes obtained
    int offset;    // where they lie in pReadBuffer
};

// Slot table of the keyed files.
extern char OpenedFiles[DB_MAX_OPENED_FILES][DB_KEY_SIZE];
extern int FilePos[DB_MAX_OPENED_FILES];  // -1 after a failed open
extern int FileLength[DB_MAX_OPENED_FILES];
extern int NumOpenedFiles;
extern int CurrentOpenFile;  // -1: none, or the last open was plain

// Read cache; READ_BUFFER_SIZE is set by the card's parameter file ("READBUF=", 0 = off).
extern int READ_BUFFER_SIZE;
extern U8* pReadBuffer;
extern int ReadBufferLength;
extern DB_READ_ENTRY* pReadBufferIndex;
extern int nInBuffer;

// Statistics, kept in debug mode (Dbug).
extern int Dbug;
extern int readloc[DB_READ_TAGS];
extern long readtim[DB_READ_TAGS];
extern long filetim[DB_MAX_OPENED_FILES];
extern long filecnt[DB_MAX_OPENED_FILES];
extern long numopen, maxopentime, numseek, maxseektime, numreads, totread, totreadtime, actualRead,
    NotNeededReads;
extern long nRepeats, nReads;
extern int ord[DB_ORD_SLOTS];
extern int nOpenFiles;
extern char openFile[256];

// Plain fopen, counted; the file is read directly.
FILE* db_fopen(const char* path, const char* mode);
// Keyed open for reading through the cache; NULL when the file cannot be opened, and at once,
// without touching the card, when its key failed to open before.
FILE* db_fopen2(const char* path);
// On a keyed file: moves the virtual position (origin 0 from the start, 2 from the end; 1 leaves
// it) and returns 0. Otherwise fseek.
int db_fseek(FILE* file, long offset, int origin);
long db_ftell(FILE* file);
// Bytes read, <= 0 on failure. tag: the call site, for the statistics only.
int db_fread(void* buffer, int tag, int size, FILE* file);
// Through the cache when buffered is set, a plain fread otherwise; TRUE when anything was read.
BOOLEAN db_fread2(void* buffer, int tag, int size, FILE* file, BOOLEAN buffered);
// Closes and asks the file-system flush thread to sync.
int db_fclose(FILE* file);

// With release: frees the cache and forgets the slot table (the next keyed open builds it again).
// Otherwise builds the cache on its first use; when it cannot be allocated the cache stays off.
void InitReadBuffer(int release);
// Empties the cache; with release frees it too, else keeps only the given slot (moved to slot 0)
// or, for a slot below 0, no slot.
void ClearReadBuffer(int release, int slot);
// A read of a keyed slot at its virtual position through the cache; slot -2 returns the share of
// bytes served from the cache in percent since the last such call.
int BufferedRead(FILE* file, int slot, int size, void* buffer);

// Milliseconds in debug mode, else 0.
long GetClockTicks(void);
void SortFileTimes(void);
BOOLEAN FileNotInOrd(int slot);
void QMKTrace(const char* format, ...);
void QMKErrorTrace(const char* format, ...);

// The key of a path: its base name without extension, at most 9 characters, lower case.
void DB_vFileKey(const char* path, char key[DB_KEY_SIZE]);
