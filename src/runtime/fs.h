#pragma once
// The file-system layer: directory listings with attributes and sizes, a few file helpers, and a
// background thread that flushes written data to storage shortly after files are closed.

#include <dirent.h>
#include <stdio.h>
#include <sys/types.h>

#include "runtime/types.h"

constexpr U8 FS_ATTR_DIRECTORY = 16;
constexpr U8 FS_ATTR_FILE = 0;
constexpr U8 FS_ATTR_NONE = 255;  // the path cannot be examined

struct TESSIX_DIRENT {
    S8 full_name[256];  // directory path, "/", entry name
    struct dirent* pDirent;
    U32 size;  // bytes; 0xFFFFFFFF for a file too large for 32 bits
    U8 attr;
};

struct FS_DIR {
    S8 name[256];
    DIR* pDir;
    TESSIX_DIRENT mdirent;
    BOOLEAN bCard;  // a folder of a card: links and special files are not listed
};

// A folder of a card is opened as the card's own (no link on its way, names in any case).
FS_DIR* FS_OpenDir(const char* path);
// The next entry (never "." or ".."), valid until the next read; none at the end. In a card's
// folder a link, FIFO, device or socket is no entry: each is named in the log once and passed over.
TESSIX_DIRENT* FS_ReadDir(FS_DIR* pDir);
void FS_RewindDir(FS_DIR* pDir);
void FS_CloseDir(FS_DIR* pDir);
void FS_DirEnt2Name(TESSIX_DIRENT* pEntry, char* buffer);
void FS_DirEnt2Attr(TESSIX_DIRENT* pEntry, U8* attr);
U32 FS_DirEnt2Size(TESSIX_DIRENT* pEntry);
// FS_ATTR_DIRECTORY, FS_ATTR_FILE or FS_ATTR_NONE; on a card a link is FS_ATTR_NONE (it stands for
// nothing of the card's) and names match in any case.
U8 FS_GetFileAttributes(const char* path);
// Size found by seeking to the end; the position is restored. All ones when seeking fails.
U32 FS_GetFileSize(FILE* file);
// Deletes the file and flushes all file systems; 0 or -1 as the deletion went.
int FS_Remove(const char* path);

// Suffix of the names under which damaged files are kept for a look.
constexpr const char* FS_DAMAGED_SUFFIX = ".damaged";
// Renames a damaged file to its FS_DAMAGED_SUFFIX name (".damaged", or ".damaged.2" to ".damaged.9"
// while earlier copies are still there), so that nothing that could not be read is ever lost.
// The name taken goes to pcAside (u32Size bytes, may be null). FALSE, with errno, when all ten
// names are taken or the rename fails; the file then stays where it was.
BOOLEAN FS_bSetAside(const char* pcPath, char* pcAside, U32 u32Size);
// Whether a directory entry's name is one FS_bSetAside gave.
BOOLEAN FS_bIsSetAsideName(const char* pcName);

// Card contents are outside input. These open an entry only when it is what it claims to be and
// never through a link, and opening never waits: a FIFO or a device under a card file's name would
// block the task for good. dirFd is a folder from FS_nOpenFolderAt, or AT_FDCWD with a path; a
// path below a card's root ("/mnt/mmc0", "/mnt/mmc1", "/mnt/mmc_ext4", under TESSIX_ROOT) is
// walked from that root one folder at a time, so that no component of it is a link or "..": a
// card cannot point the unit's reads or writes anywhere else.
// A folder, not a link; -1 otherwise. The caller closes it.
int FS_nOpenFolderAt(int dirFd, const char* name);
// A regular file, read-only; -1 for a link, FIFO, device, folder or missing entry.
int FS_nOpenRegularAt(int dirFd, const char* name);
// The same as a stream whose reads first call the read hook; null when refused. fclose closes it.
FILE* FS_pOpenRegularAt(int dirFd, const char* name);
// A regular file created or emptied for writing; -1, with nothing opened, when the entry is a
// link, a FIFO or anything else but a regular file, or cannot be created.
int FS_nCreateRegularAt(int dirFd, const char* name);
// The same for a file opened with the given flags (O_WRONLY or O_RDWR, with O_CREAT, O_TRUNC,
// O_EXCL or O_APPEND as wanted); -1, with nothing opened, for anything but a regular file.
int FS_nOpenRegularForWritingAt(int dirFd, const char* name, int flags, mode_t mode);
// A folder made (mode 0777) or found under its name, opened: -1 when the name is a link or
// anything else but a folder, or it cannot be made.
int FS_nMakeFolderAt(int dirFd, const char* name);
// Renames an entry, or removes one that is no folder, without following a link on the way; 0 or
// -1 (errno).
int FS_nRenameAt(int fromDirFd, const char* from, int toDirFd, const char* to);
int FS_nRemoveAt(int dirFd, const char* name);

// Card files the unit reads: regular files as above whose size fits the bound of their kind (a
// card's file system holds no file of 4 GiB or more). A file refused (a link, a FIFO, a device, a
// folder, too large, or not readable) is named in the log once, with the reason; a missing file is
// no refusal and is not logged. -1, or null, when refused or missing (errno says which: ENOENT for
// a missing file).
constexpr U64 FS_CARD_FILE_BYTES = 0xFFFFFFFFull;  // chart, tile, picture, recording files
constexpr U64 FS_CARD_LIST_BYTES = 16ull << 20;    // lists and tables read whole or by line
constexpr U64 FS_CARD_RECORD_BYTES = 64ull << 10;  // set-up records and information texts
int FS_nOpenCardFile(const char* path, U64 u64MaxBytes);
int FS_nOpenCardFileAt(int dirFd, const char* name, U64 u64MaxBytes);
// The same as a stream of the descriptor (fclose closes it; fileno gives the descriptor).
FILE* FS_pOpenCardFile(const char* path, U64 u64MaxBytes);
FILE* FS_pOpenCardFileAt(int dirFd, const char* name, U64 u64MaxBytes);
// Names a card file that opened but cannot be used (its content is damaged or of another kind),
// once, with the reason; the file opening functions above call it for their refusals.
void FS_vCardFileRefused(const char* path, const char* reason);
// Forgets the files named under a card root, so that a card put in again is reported afresh.
void FS_vForgetCardRefusals(const char* rootPath);
// Whether a path lies below a card's root (as TESSIX_ROOT places it).
BOOLEAN FS_bIsCardPath(const char* path);

// Called before every read of a stream of FS_pOpenRegularAt: tests make a slow card with it. Null
// removes it.
typedef void (*FS_READ_HOOK)(void);
void FS_vSetReadHook(FS_READ_HOOK hook);

// What flushing all file systems means: sync() unless replaced (tests count flushes instead of
// flushing the machine). Null restores sync().
typedef void (*FS_FLUSH_FN)(void);
void FS_vSetFlushFunction(FS_FLUSH_FN flush);

int LS_fclose(FILE* file);
void LS_sync(void);
int LS_feof(FILE* file);
void LS_sync_vInit(void);
// Flushes done by the flush thread so far (diagnostics).
U32 LS_u32FlushCount(void);

// Hooks of a file-system library the system does not use.
void FS_X_OS_Lock(void);
void FS_X_OS_Unlock(void);
int FS_X_OS_Init(void);
int FS_X_OS_Exit(void);
int FS_X_OS_GetDate(void);
int FS_X_OS_GetTime(void);
int FS__MMC_Init(void);
int FS__MMC_CheckStatus(void);
