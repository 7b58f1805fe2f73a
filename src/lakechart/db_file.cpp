/*
 * Reads card files through a cache of earlier read results and a table of slots keyed by file
 * name. db_fopen2 assigns a slot; db_fseek then just records a position, and db_fread goes through
 * BufferedRead, which looks for an identical read before it touches the file. Files opened by
 * db_fopen have no slot and are read directly. The slot table, the index and the byte buffer are
 * shared state: index entries hold slot numbers, so the cache is emptied whenever slots are
 * renumbered.
 */
#include "lakechart/db_file.h"

#include <ctype.h>
#include <limits.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "runtime/fs.h"
#include "runtime/l_clock.h"

char OpenedFiles[DB_MAX_OPENED_FILES][DB_KEY_SIZE];
// The position the next read of a slot starts from, kept apart from the position of the real file;
// -1 marks a file that could not be opened.
int FilePos[DB_MAX_OPENED_FILES];
int FileLength[DB_MAX_OPENED_FILES];
int NumOpenedFiles = 0;
int CurrentOpenFile = -1;

// Set to 0 when the buffers cannot be allocated, which turns caching off.
int READ_BUFFER_SIZE = 1048576;
U8* pReadBuffer = nullptr;
int ReadBufferLength = 0;
DB_READ_ENTRY* pReadBufferIndex = nullptr;
int nInBuffer = 0;

int Dbug = 0;
int readloc[DB_READ_TAGS];
long readtim[DB_READ_TAGS];
long filetim[DB_MAX_OPENED_FILES];
long filecnt[DB_MAX_OPENED_FILES];
long numopen, maxopentime, numseek, maxseektime, numreads, totread, totreadtime, actualRead, NotNeededReads;
long nRepeats, nReads;
int ord[DB_ORD_SLOTS];
int nOpenFiles = 0;
char openFile[256];

namespace {

bool s_bFirstUse = true;
// The open file of each slot: reads of a keyed file go to its own slot even when another keyed
// file was opened after it (an object enumeration reads "text.bin" between its own reads).
FILE* s_slotFile[DB_MAX_OPENED_FILES];

void forgetSlotFiles(int from) {
    for (int i = from; i < DB_MAX_OPENED_FILES; i++) s_slotFile[i] = nullptr;
}

// Makes the slot of file current; a file of no slot is read directly.
void selectSlot(FILE* file) {
    if (CurrentOpenFile >= 0 && CurrentOpenFile < NumOpenedFiles && s_slotFile[CurrentOpenFile] == file) return;
    CurrentOpenFile = -1;
    for (int i = 0; file && i < NumOpenedFiles; i++)
        if (s_slotFile[i] == file) CurrentOpenFile = i;
}

bool cacheOn() {
    return READ_BUFFER_SIZE > 0 && pReadBuffer && pReadBufferIndex;
}

// The stored bytes may stay: entries from nInBuffer on are not looked at.
void emptyCache() {
    nInBuffer = 0;
    ReadBufferLength = 0;
}

// The slot becomes slot 0, the only one and the current one; below 0 no slot is left.
void keepOnlySlot(int slot) {
    // Callers empty the cache first, since entries with the old slot numbers would otherwise
    // answer for another file.
    if (slot >= 0 && slot < NumOpenedFiles) {
        if (slot != 0) {
            memcpy(OpenedFiles[0], OpenedFiles[slot], DB_KEY_SIZE);
            FilePos[0] = FilePos[slot];
            FileLength[0] = FileLength[slot];
            s_slotFile[0] = s_slotFile[slot];
        }
        forgetSlotFiles(1);
        NumOpenedFiles = 1;
        CurrentOpenFile = 0;
    } else {
        forgetSlotFiles(0);
        NumOpenedFiles = 0;
        CurrentOpenFile = -1;
    }
}

int clampInt(long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

// size bytes at pos of the real file.
int readAt(FILE* file, int pos, int size, void* buffer) {
    // Seeks before each read, because db_fseek on a slot leaves the real file where it was.
    if (pos < 0 || fseek(file, pos, SEEK_SET) != 0) return -1;
    actualRead += size;
    return (int)fread(buffer, 1, (size_t)size, file);
}

}  // namespace

void DB_vFileKey(const char* path, char key[DB_KEY_SIZE]) {
    const char* name = path;
    for (const char* c = path; *c; c++)
        if (*c == '/' || *c == '\\') name = c + 1;
    // Searched in the name part alone, so a dot in a folder name cuts nothing. Folder, extension
    // and case drop out: A/Lake.DAT gives lake. Files need different base names to get slots of
    // their own.
    const char* dot = strrchr(name, '.');
    size_t n = dot ? (size_t)(dot - name) : strlen(name);
    if (n > DB_KEY_SIZE - 1) n = DB_KEY_SIZE - 1;
    // The cast matters: tolower is undefined for a negative char.
    for (size_t i = 0; i < n; i++) key[i] = (char)tolower((unsigned char)name[i]);
    key[n] = '\0';
}

long GetClockTicks(void) {
    // With Dbug at 0 the clock is not read and the time statistics add up zeros.
    return Dbug ? (long)L_CLOCK_qwGetTimeInMillis() : 0;
}

FILE* db_fopen(const char* path, const char* mode) {
    const long t0 = GetClockTicks();
    // The library only reads its card's files: regular files of the card, through no link.
    FILE* file =
        mode && mode[0] == 'r' && !strchr(mode, '+') ? FS_pOpenCardFile(path, FS_CARD_FILE_BYTES) : nullptr;
    const long spent = GetClockTicks() - t0;
    if (spent > maxopentime) maxopentime = spent;
    numopen++;
    // The new file has no slot yet; db_fopen2 sets one after this returns.
    CurrentOpenFile = -1;
    if (file) {
        nOpenFiles++;
        snprintf(openFile, sizeof openFile, "%s", path);
    }
    return file;
}

FILE* db_fopen2(const char* path) {
    // Allocates the buffers on first use and does nothing on later calls until they are released.
    InitReadBuffer(0);
    if (!cacheOn()) return db_fopen(path, "rb");

    char key[DB_KEY_SIZE];
    DB_vFileKey(path, key);
    int slot = -1;
    for (int i = 0; i < NumOpenedFiles; i++)
        if (strcmp(OpenedFiles[i], key) == 0) slot = i;
    if (slot >= 0) {
        // An earlier attempt to open this name failed, so the card is not asked again while the
        // slot lasts.
        if (FilePos[slot] < 0) return nullptr;
    } else {
        if (NumOpenedFiles < DB_MAX_OPENED_FILES) {
            slot = NumOpenedFiles++;
        } else {
            // The table is full: numbering restarts at slot 0, and the cache goes too because its
            // entries name the old slots.
            slot = 0;
            NumOpenedFiles = 1;
            forgetSlotFiles(0);
            emptyCache();
        }
        // An entry still carrying this number would answer for the new file; -1 matches no slot
        // that BufferedRead searches for.
        for (int i = 0; i < nInBuffer; i++)
            if (pReadBufferIndex[i].slot == slot) pReadBufferIndex[i].slot = -1;
        memcpy(OpenedFiles[slot], key, DB_KEY_SIZE);
        filetim[slot] = 0;
        filecnt[slot] = 0;
    }
    // A known name is opened again as well, but its cached reads stay valid for the slot and can
    // serve the new handle.
    FILE* file = db_fopen(path, "rb");
    s_slotFile[slot] = file;
    if (!file) {
        FilePos[slot] = -1;
        CurrentOpenFile = -1;
        return nullptr;
    }
    CurrentOpenFile = slot;
    FilePos[slot] = 0;
    if (fseek(file, 0, SEEK_END) != 0) {
        db_fclose(file);
        return nullptr;
    }
    // db_fseek needs the length to work out positions from the end of the file.
    FileLength[slot] = clampInt(ftell(file));
    if (fseek(file, 0, SEEK_SET) != 0) {
        db_fclose(file);
        return nullptr;
    }
    return file;
}

int db_fseek(FILE* file, long offset, int origin) {
    selectSlot(file);
    if (CurrentOpenFile < 0) {
        const long t0 = GetClockTicks();
        const int result = fseek(file, offset, origin);
        const long spent = GetClockTicks() - t0;
        numseek++;
        if (spent > maxseektime) maxseektime = spent;
        return result;
    }
    if (origin == SEEK_SET) FilePos[CurrentOpenFile] = clampInt(offset);
    // With a length of 500 and an offset of -20 the next read starts at 480.
    if (origin == SEEK_END) FilePos[CurrentOpenFile] = clampInt((long)FileLength[CurrentOpenFile] + offset);
    return 0;
}

long db_ftell(FILE* file) {
    selectSlot(file);
    return CurrentOpenFile >= 0 ? FilePos[CurrentOpenFile] : ftell(file);
}

int db_fread(void* buffer, int tag, int size, FILE* file) {
    const long t0 = GetClockTicks();
    selectSlot(file);
    const int slot = CurrentOpenFile;
    const int count = BufferedRead(file, slot, size, buffer);
    const long spent = GetClockTicks() - t0;
    numreads++;
    totreadtime += spent;
    // The count is -1 when positioning failed, so just positive counts enter the totals.
    if (count > 0) totread += count;
    if (tag >= 0 && tag < DB_READ_TAGS) {
        readloc[tag]++;
        readtim[tag] += spent;
    }
    if (slot >= 0 && slot < DB_MAX_OPENED_FILES) {
        filetim[slot] += spent;
        if (count > 0) filecnt[slot] += count;
    }
    return count;
}

BOOLEAN db_fread2(void* buffer, int tag, int size, FILE* file, BOOLEAN buffered) {
    if (buffered) return db_fread(buffer, tag, size, file) > 0 ? TRUE : FALSE;
    // The unbuffered way reads at the real file's position; it neither uses nor moves FilePos and
    // leaves the statistics alone.
    if (size <= 0) return FALSE;
    return fread(buffer, 1, (size_t)size, file) > 0 ? TRUE : FALSE;
}

int db_fclose(FILE* file) {
    // Detaches the handle before it is closed, since a later open may return the same address and
    // would then be taken for this slot. Key, length and cached reads remain for the next
    // db_fopen2 of the name.
    for (FILE*& f : s_slotFile)
        if (f == file) f = nullptr;
    const int result = fclose(file);
    openFile[0] = '\0';
    if (nOpenFiles > 0) nOpenFiles--;
    CurrentOpenFile = -1;
    LS_sync();
    return result;
}

void InitReadBuffer(int release) {
    // Release has to come before ClReleaseHeap, as cl_free without a heap is fatal.
    if (release) {
        if (pReadBufferIndex) cl_free(pReadBufferIndex);
        if (pReadBuffer) cl_free(pReadBuffer);
        pReadBufferIndex = nullptr;
        pReadBuffer = nullptr;
        emptyCache();
        forgetSlotFiles(0);
        s_bFirstUse = true;
        NumOpenedFiles = 0;
        CurrentOpenFile = -1;
        return;
    }
    if (!s_bFirstUse) return;
    // Set before the allocation, so a failed attempt is not repeated on each open.
    s_bFirstUse = false;
    emptyCache();
    if (READ_BUFFER_SIZE <= 0) return;
    pReadBufferIndex =
        static_cast<DB_READ_ENTRY*>(cl_malloc(sizeof(DB_READ_ENTRY) * (size_t)DB_READ_INDEX_ENTRIES));
    pReadBuffer = pReadBufferIndex ? static_cast<U8*>(cl_malloc((size_t)READ_BUFFER_SIZE)) : nullptr;
    if (!pReadBuffer) {
        // Without the data buffer the index is useless, so its memory goes back to the heap.
        if (pReadBufferIndex) cl_free(pReadBufferIndex);
        pReadBufferIndex = nullptr;
        READ_BUFFER_SIZE = 0;
    }
}

void ClearReadBuffer(int release, int slot) {
    emptyCache();
    if (release) {
        InitReadBuffer(1);
        return;
    }
    keepOnlySlot(slot);
}

int BufferedRead(FILE* file, int slot, int size, void* buffer) {
    // Slot -2 is a query, not a read: it returns the percentage of requested bytes served from the
    // cache and resets both counters. 300 repeated of 1200 give 25.
    if (slot == -2) {
        const int share = nReads > 0 ? (int)(nRepeats * 100 / nReads) : 0;
        nRepeats = 0;
        nReads = 0;
        return share;
    }
    if (size <= 0) return 0;
    nReads += size;
    if (!cacheOn() || slot < 0 || slot >= NumOpenedFiles) {
        const size_t n = fread(buffer, 1, (size_t)size, file);
        actualRead += (long)n;
        return (int)n;
    }

    const int pos = FilePos[slot];
    for (int i = 0; i < nInBuffer; i++) {
        const DB_READ_ENTRY& e = pReadBufferIndex[i];
        // Slot, position and size must all match. After a read of 100 bytes at 0, a request for 50
        // bytes at 0 still goes to the file.
        if (e.slot != slot || e.position != pos || e.size != size) continue;
        nRepeats += size;
        NotNeededReads++;
        if (e.count <= 0) return e.count;
        memcpy(buffer, pReadBuffer + e.offset, (size_t)e.count);
        FilePos[slot] += e.count;
        return e.count;
    }

    // A read that can never fit is not kept: the cache would be emptied for nothing.
    if (size >= READ_BUFFER_SIZE) {
        const int count = readAt(file, pos, size, buffer);
        if (count > 0) FilePos[slot] += count;
        return count;
    }
    // Index or buffer is full: everything kept is dropped at once instead of evicting single
    // entries.
    if (nInBuffer >= DB_READ_INDEX_ENTRIES || ReadBufferLength + size >= READ_BUFFER_SIZE) {
        emptyCache();
        keepOnlySlot(slot);
        // keepOnlySlot has moved the file to slot 0, so the old number must not be used below; pos
        // was taken earlier and still holds.
        slot = CurrentOpenFile;
    }
    DB_READ_ENTRY& e = pReadBufferIndex[nInBuffer];
    e.slot = slot;
    e.position = pos;
    e.size = size;
    e.offset = ReadBufferLength;
    e.count = readAt(file, pos, size, buffer);
    // A failed or empty read does not claim the entry, so the same request tries the file again. A
    // short read is kept with its real count and the requested size, and so matches when repeated.
    if (e.count > 0) {
        nInBuffer++;
        memcpy(pReadBuffer + ReadBufferLength, buffer, (size_t)e.count);
        ReadBufferLength += e.count;
        FilePos[slot] += e.count;
    }
    return e.count;
}

void SortFileTimes(void) {
    for (int k = 0; k < DB_ORD_SLOTS; k++) {
        // Places beyond the number of slots keep this value, which is no valid slot.
        ord[k] = NumOpenedFiles;
        if (k >= NumOpenedFiles) continue;
        int best = -1;
        for (int s = 0; s < NumOpenedFiles; s++) {
            bool taken = false;
            for (int j = 0; j < k; j++) taken = taken || ord[j] == s;
            // Picks the largest time not yet taken; on a tie the lower slot wins. Times 5, 9, 9
            // give the order 1, 2, 0.
            if (!taken && (best < 0 || filetim[s] > filetim[best])) best = s;
        }
        ord[k] = best;
    }
}

// Tells whether a slot fell outside the slowest DB_ORD_SLOTS files; it relies on the order
// SortFileTimes left in ord.
BOOLEAN FileNotInOrd(int slot) {
    for (int k = 0; k < DB_ORD_SLOTS; k++)
        if (ord[k] == slot) return FALSE;
    return TRUE;
}

// Discards its message, though callers still evaluate the arguments.
void QMKTrace(const char*, ...) {}

void QMKErrorTrace(const char*, ...) {}
