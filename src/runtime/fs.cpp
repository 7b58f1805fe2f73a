#include "runtime/fs.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_utils.h"

namespace {

void flushAll() {
    sync();
}

std::atomic<FS_FLUSH_FN> s_flush{flushAll};
std::atomic<bool> s_bSync{false};
std::atomic<U32> s_u32Flushes{0};
pthread_t s_sync_thread = 0;
std::once_flag s_syncOnce;

void* syncThread(void*) {
    pthread_detach(pthread_self());
    for (;;) {
        while (!s_bSync.exchange(false)) sleep(1);
        s_flush.load()();
        s_u32Flushes++;
        // Requests during the next seconds are served together by the next round.
        sleep(5);
    }
    return nullptr;
}

std::atomic<FS_READ_HOOK> s_readHook{nullptr};

ssize_t cookieRead(void* cookie, char* buf, size_t size) {
    if (FS_READ_HOOK hook = s_readHook.load()) hook();
    for (;;) {
        const ssize_t n = read((int)(intptr_t)cookie, buf, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

int cookieSeek(void* cookie, off64_t* pos, int whence) {
    const off64_t at = lseek64((int)(intptr_t)cookie, *pos, whence);
    if (at < 0) return -1;
    *pos = at;
    return 0;
}

int cookieClose(void* cookie) {
    return close((int)(intptr_t)cookie);
}

bool isRegular(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int FS_nOpenFolderAt(int dirFd, const char* name) {
    if (!name) return -1;
    return openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int FS_nOpenRegularAt(int dirFd, const char* name) {
    if (!name) return -1;
    const int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    if (!isRegular(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

FILE* FS_pOpenRegularAt(int dirFd, const char* name) {
    const int fd = FS_nOpenRegularAt(dirFd, name);
    if (fd < 0) return nullptr;
    const cookie_io_functions_t io = {cookieRead, nullptr, cookieSeek, cookieClose};
    FILE* f = fopencookie((void*)(intptr_t)fd, "rb", io);
    if (!f) close(fd);
    return f;
}

int FS_nCreateRegularAt(int dirFd, const char* name) {
    if (!name) return -1;
    // What lies there is looked at first, so that a FIFO is never opened; the check after opening
    // covers an entry swapped in between.
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        errno = EEXIST;
        return -1;
    }
    const int fd =
        openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (!isRegular(fd)) {
        close(fd);
        errno = EEXIST;
        return -1;
    }
    return fd;
}

void FS_vSetReadHook(FS_READ_HOOK hook) {
    s_readHook = hook;
}

FS_DIR* FS_OpenDir(const char* path) {
    if (!path || strlen(path) >= sizeof(FS_DIR::name)) return nullptr;
    DIR* d = opendir(path);
    if (!d) return nullptr;
    auto* h = static_cast<FS_DIR*>(H_MEMORY_pvMalloc(sizeof(FS_DIR)));
    memset(h, 0, sizeof *h);
    strcpy((char*)h->name, path);
    h->pDir = d;
    return h;
}

TESSIX_DIRENT* FS_ReadDir(FS_DIR* pDir) {
    if (!pDir) return nullptr;
    TESSIX_DIRENT* e = &pDir->mdirent;
    while (struct dirent* de = readdir(pDir->pDir)) {
        if (!strcmp(de->d_name, ".") || !strcmp(de->d_name, "..")) continue;
        int n =
            snprintf((char*)e->full_name, sizeof e->full_name, "%s/%s", (const char*)pDir->name, de->d_name);
        struct stat st;
        // An entry that cannot be examined is passed over; the rest of the listing still follows.
        if (n < 0 || (size_t)n >= sizeof e->full_name || stat((const char*)e->full_name, &st) != 0) continue;
        e->pDirent = de;
        e->attr = S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : FS_ATTR_FILE;
        e->size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : (U32)st.st_size;
        return e;
    }
    return nullptr;
}

void FS_RewindDir(FS_DIR* pDir) {
    if (pDir) rewinddir(pDir->pDir);
}

void FS_CloseDir(FS_DIR* pDir) {
    if (!pDir) return;
    closedir(pDir->pDir);
    H_MEMORY_vFree(pDir);
}

void FS_DirEnt2Name(TESSIX_DIRENT* pEntry, char* buffer) {
    strcpy(buffer, pEntry->pDirent->d_name);
}
void FS_DirEnt2Attr(TESSIX_DIRENT* pEntry, U8* attr) {
    *attr = pEntry->attr;
}
U32 FS_DirEnt2Size(TESSIX_DIRENT* pEntry) {
    return pEntry->size;
}

U8 FS_GetFileAttributes(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) return FS_ATTR_NONE;
    return S_ISDIR(st.st_mode) ? FS_ATTR_DIRECTORY : FS_ATTR_FILE;
}

U32 FS_GetFileSize(FILE* file) {
    long pos = ftell(file);
    if (pos < 0 || fseek(file, 0, SEEK_END) != 0) return 0xFFFFFFFF;
    long size = ftell(file);
    if (fseek(file, pos, SEEK_SET) != 0 || size < 0) return 0xFFFFFFFF;
    return (U32)size;
}

int FS_Remove(const char* path) {
    int rc = remove(path);
    s_flush.load()();
    return rc;
}

void FS_vSetFlushFunction(FS_FLUSH_FN flush) {
    s_flush = flush ? flush : flushAll;
}

int LS_fclose(FILE* file) {
    int rc = fclose(file);
    LS_sync();
    return rc;
}

BOOLEAN FS_bSetAside(const char* pcPath, char* pcAside, U32 u32Size) {
    if (!pcPath) return FALSE;
    std::string aside = std::string(pcPath) + FS_DAMAGED_SUFFIX;
    struct stat st;
    for (int n = 2; lstat(aside.c_str(), &st) == 0 && n <= 9; n++)
        aside = std::string(pcPath) + FS_DAMAGED_SUFFIX + "." + std::to_string(n);
    if (pcAside && u32Size) snprintf(pcAside, u32Size, "%s", aside.c_str());
    if (lstat(aside.c_str(), &st) == 0) {
        errno = EEXIST;
        return FALSE;
    }
    return rename(pcPath, aside.c_str()) == 0 ? TRUE : FALSE;
}

BOOLEAN FS_bIsSetAsideName(const char* pcName) {
    return pcName && strstr(pcName, FS_DAMAGED_SUFFIX) != nullptr ? TRUE : FALSE;
}

void LS_sync(void) {
    s_bSync = true;
}

int LS_feof(FILE* file) {
    if (fgetc(file) == EOF) return 1;
    fseek(file, -1, SEEK_CUR);
    return 0;
}

void LS_sync_vInit(void) {
    std::call_once(s_syncOnce,
                   [] { s_sync_thread = L_UTILS_threadCreateSimpleThread("sync", syncThread, nullptr); });
}

U32 LS_u32FlushCount(void) {
    return s_u32Flushes;
}

void FS_X_OS_Lock(void) {
    L_MUTEX_LockWait(RES_FS_FOP);
}
void FS_X_OS_Unlock(void) {
    L_MUTEX_Unlock(RES_FS_FOP);
}
int FS_X_OS_Init(void) {
    return 0;
}
int FS_X_OS_Exit(void) {
    return 0;
}
int FS_X_OS_GetDate(void) {
    return 0;
}
int FS_X_OS_GetTime(void) {
    return 0;
}
int FS__MMC_Init(void) {
    return -1;
}
int FS__MMC_CheckStatus(void) {
    return -1;
}
