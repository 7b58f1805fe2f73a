#include "runtime/fs.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include "platform/dd_path.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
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

constexpr const char* kCardRoots[] = {"/mnt/mmc0", "/mnt/mmc1", "/mnt/mmc_ext4"};

// The path with each run of slashes as one: "a//b" names what "a/b" names, and must not pass for
// a path outside the cards.
std::string sCollapsed(const char* path) {
    std::string out;
    for (const char* p = path; *p; p++)
        if (*p != '/' || out.empty() || out.back() != '/') out.push_back(*p);
    return out;
}

// Where the part of a path (collapsed) below a card's root begins, 0 when it lies below none;
// *pRoot is the root as TESSIX_ROOT places it.
size_t belowCardRoot(const std::string& path, std::string* pRoot) {
    for (const char* r : kCardRoots) {
        std::string root = sCollapsed(DD_PATH_sDevicePath(r).c_str());
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        const size_t n = root.size();
        if (path.compare(0, n, root) != 0 || (path.size() > n && path[n] != '/')) continue;
        if (pRoot) *pRoot = std::move(root);
        return path.size() > n ? n + 1 : n;
    }
    return 0;
}

// Why an entry was not opened, for the log.
struct Why {
    std::string text;
    void set(const char* t) { text = t; }
};

// A card's file system (FAT) finds a name in any letter case; a card that is a folder of this
// machine gets the same: a name missing as written stands for the first entry that matches it
// ignoring case. Unchanged when nothing matches.
void caseless(int dirFd, std::string& name) {
    struct stat st;
    if (name.empty() || name == "." || name == ".." ||
        fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return;
    const int list = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = list >= 0 ? fdopendir(list) : nullptr;
    if (!d) {
        if (list >= 0) close(list);
        return;
    }
    std::string found;
    while (const struct dirent* e = readdir(d))
        if (strcasecmp(e->d_name, name.c_str()) == 0 &&
            (found.empty() || strcmp(e->d_name, found.c_str()) < 0))
            found = e->d_name;
    closedir(d);
    if (!found.empty()) name = found;
}

// Walks the folders of rel from fd (which it takes over), following no link and no "..": the
// folder holding the last component, which goes to leaf. -1, with errno and why, when a folder on
// the way is a link, not a folder, or missing. Names are matched ignoring case on a card.
int walk(int fd, const char* rel, std::string& leaf, bool card, Why* why) {
    const char* p = rel;
    for (;;) {
        const size_t n = strcspn(p, "/");
        std::string name(p, n);
        const char* next = p + n;
        while (*next == '/') next++;
        if (*next == 0) {
            if (card) caseless(fd, name);
            leaf = name;
            return fd;
        }
        if (name == "..") {
            close(fd);
            if (why) why->set("\"..\" in its path");
            errno = EPERM;
            return -1;
        }
        if (!name.empty() && name != ".") {
            if (card) caseless(fd, name);
            const int sub = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            int err = errno;
            struct stat st;
            const bool link =
                sub < 0 && fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            close(fd);
            if (sub < 0) {
                if (link) err = ELOOP;
                if (why) {
                    if (link)
                        why->set(("its folder " + name + " is a link").c_str());
                    else if (err == ENOTDIR)
                        why->set(("its folder " + name + " is no folder").c_str());
                    else if (err != ENOENT)
                        why->set(strerror(err));
                }
                errno = err;
                return -1;
            }
            fd = sub;
        }
        p = next;
    }
}

// The folder that holds the entry (dirFd and name as the functions of the header take them), opened;
// -1 with errno when it cannot be reached. Below a card's root nothing on the way is a link and names
// match in any case; a name relative to a folder of ours is walked without links too.
int openParent(int dirFd, const char* name, std::string& leaf, Why* why) {
    if (!name) {
        errno = EINVAL;
        return -1;
    }
    if (dirFd != AT_FDCWD) {
        const int fd = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
        return fd < 0 ? -1 : walk(fd, name, leaf, false, why);
    }
    std::string root;
    const std::string collapsed = sCollapsed(name);
    const size_t below = belowCardRoot(collapsed, &root);
    if (below) {
        const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd < 0 ? -1 : walk(fd, collapsed.c_str() + below, leaf, true, why);
    }
    // The unit's own storage: its folders as the system has them ("a/b/" names b as "a/b" does).
    std::string path = name;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    leaf = slash == std::string::npos ? path : path == "/" ? "." : path.substr(slash + 1);
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The entry as a regular file, opened with flags (O_NONBLOCK, O_NOFOLLOW and O_CLOEXEC added):
// what lies there is looked at first, so that a FIFO or a device is never opened, and the opened
// file again, for an entry swapped in between. -1 with errno and why.
int openRegular(int dirFd, const char* name, int flags, mode_t mode, U64 max, Why* why) {
    std::string leaf;
    const int parent = openParent(dirFd, name, leaf, why);
    if (parent < 0) return -1;
    if (leaf.empty() || leaf == "." || leaf == "..") {
        close(parent);
        if (why) why->set("a folder");
        errno = EISDIR;
        return -1;
    }
    struct stat st;
    if (fstatat(parent, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        close(parent);
        if (why) why->set(kindOf(st.st_mode));
        errno = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
        return -1;
    }
    const int fd = openat(parent, leaf.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    const int err = errno;
    close(parent);
    if (fd < 0) {
        if (why && err != ENOENT) why->set(err == ELOOP ? "a link" : strerror(err));
        errno = err;
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        if (why) why->set("not a regular file");
        errno = EEXIST;
        return -1;
    }
    if ((U64)st.st_size > max) {
        close(fd);
        if (why)
            why->set(("of " + std::to_string((unsigned long long)st.st_size) +
                      " bytes, more than its kind's " + std::to_string((unsigned long long)max))
                         .c_str());
        errno = EFBIG;
        return -1;
    }
    return fd;
}

FILE* streamOf(int fd) {
    if (fd < 0) return nullptr;
    const cookie_io_functions_t io = {cookieRead, nullptr, cookieSeek, cookieClose};
    FILE* f = fopencookie((void*)(intptr_t)fd, "rb", io);
    if (!f) close(fd);
    return f;
}

// A stream of the descriptor itself, for readers that also read it by position (fileno).
FILE* plainStreamOf(int fd) {
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

// The files named so far, so that each is named once; a card put in again starts afresh.
std::mutex s_refusedLock;
std::set<std::string> s_refused;
constexpr size_t kMaxNamed = 4096;

std::string pathOf(int dirFd, const char* name) {
    if (dirFd == AT_FDCWD || !name || name[0] == '/') return name ? name : "";
    char link[64], folder[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
    const ssize_t n = readlink(link, folder, sizeof folder - 1);
    if (n <= 0) return name;
    folder[n] = 0;
    return std::string(folder) + "/" + name;
}

int openCardFile(int dirFd, const char* name, U64 max) {
    Why why;
    const int fd = openRegular(dirFd, name, O_RDONLY, 0, max, &why);
    if (fd < 0 && !why.text.empty()) {
        const int err = errno;
        FS_vCardFileRefused(pathOf(dirFd, name).c_str(), why.text.c_str());
        errno = err;
    }
    return fd;
}

}  // namespace

int FS_nOpenFolderAt(int dirFd, const char* name) {
    std::string leaf;
    const int parent = openParent(dirFd, name, leaf, nullptr);
    if (parent < 0) return -1;
    if (leaf == "..") {
        close(parent);
        errno = EPERM;
        return -1;
    }
    const int fd =
        openat(parent, leaf.empty() ? "." : leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int err = errno;
    close(parent);
    errno = err;
    return fd;
}

int FS_nOpenRegularAt(int dirFd, const char* name) {
    return openRegular(dirFd, name, O_RDONLY, 0, ~0ull, nullptr);
}

FILE* FS_pOpenRegularAt(int dirFd, const char* name) {
    return streamOf(FS_nOpenRegularAt(dirFd, name));
}

int FS_nCreateRegularAt(int dirFd, const char* name) {
    return openRegular(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC, 0644, ~0ull, nullptr);
}

int FS_nOpenRegularForWritingAt(int dirFd, const char* name, int flags, mode_t mode) {
    return openRegular(dirFd, name, flags, mode, ~0ull, nullptr);
}

int FS_nMakeFolderAt(int dirFd, const char* name) {
    std::string leaf;
    const int parent = openParent(dirFd, name, leaf, nullptr);
    if (parent < 0) return -1;
    if (leaf.empty() || leaf == "..") {
        close(parent);
        errno = EPERM;
        return -1;
    }
    if (mkdirat(parent, leaf.c_str(), 0777) != 0 && errno != EEXIST) {
        const int err = errno;
        close(parent);
        errno = err;
        return -1;
    }
    const int fd = openat(parent, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int err = errno;
    close(parent);
    errno = err;
    return fd;
}

int FS_nRenameAt(int fromDirFd, const char* from, int toDirFd, const char* to) {
    std::string a, b;
    const int pa = openParent(fromDirFd, from, a, nullptr);
    if (pa < 0) return -1;
    const int pb = openParent(toDirFd, to, b, nullptr);
    int rc = -1, err = errno;
    if (pb >= 0) {
        err = EPERM;
        if (!a.empty() && !b.empty() && a != "." && a != ".." && b != "." && b != "..") {
            rc = renameat(pa, a.c_str(), pb, b.c_str());
            err = errno;
        }
        close(pb);
    }
    close(pa);
    if (rc != 0) errno = err;
    return rc;
}

int FS_nRemoveAt(int dirFd, const char* name) {
    std::string leaf;
    const int parent = openParent(dirFd, name, leaf, nullptr);
    if (parent < 0) return -1;
    int rc = -1;
    if (!leaf.empty() && leaf != "." && leaf != "..") {
        rc = unlinkat(parent, leaf.c_str(), 0);
    } else {
        errno = EPERM;
    }
    const int err = errno;
    close(parent);
    errno = err;
    return rc;
}

int FS_nOpenCardFile(const char* path, U64 u64MaxBytes) {
    return openCardFile(AT_FDCWD, path, u64MaxBytes);
}

int FS_nOpenCardFileAt(int dirFd, const char* name, U64 u64MaxBytes) {
    return openCardFile(dirFd, name, u64MaxBytes);
}

FILE* FS_pOpenCardFile(const char* path, U64 u64MaxBytes) {
    return plainStreamOf(openCardFile(AT_FDCWD, path, u64MaxBytes));
}

FILE* FS_pOpenCardFileAt(int dirFd, const char* name, U64 u64MaxBytes) {
    return plainStreamOf(openCardFile(dirFd, name, u64MaxBytes));
}

void FS_vCardFileRefused(const char* path, const char* reason) {
    if (!path) return;
    {
        std::lock_guard<std::mutex> lock(s_refusedLock);
        if (s_refused.size() >= kMaxNamed || !s_refused.insert(path).second) return;
    }
    log_me("%s %s refused: %s", FS_bIsCardPath(path) ? "card file" : "file", path,
           reason ? reason : "cannot be read");
}

void FS_vForgetCardRefusals(const char* rootPath) {
    if (!rootPath) return;
    const size_t n = strlen(rootPath);
    std::lock_guard<std::mutex> lock(s_refusedLock);
    for (auto it = s_refused.begin(); it != s_refused.end();)
        it = it->compare(0, n, rootPath) == 0 ? s_refused.erase(it) : std::next(it);
}

BOOLEAN FS_bIsCardPath(const char* path) {
    return path && belowCardRoot(sCollapsed(path), nullptr) ? TRUE : FALSE;
}

void FS_vSetReadHook(FS_READ_HOOK hook) {
    s_readHook = hook;
}

FS_DIR* FS_OpenDir(const char* path) {
    if (!path || strlen(path) >= sizeof(FS_DIR::name)) return nullptr;
    const bool card = FS_bIsCardPath(path);
    DIR* d = nullptr;
    if (card) {
        const int fd = FS_nOpenFolderAt(AT_FDCWD, path);
        d = fd >= 0 ? fdopendir(fd) : nullptr;
        if (fd >= 0 && !d) close(fd);
    } else {
        d = opendir(path);
    }
    if (!d) return nullptr;
    auto* h = static_cast<FS_DIR*>(H_MEMORY_pvMalloc(sizeof(FS_DIR)));
    memset(h, 0, sizeof *h);
    strcpy((char*)h->name, path);
    h->pDir = d;
    h->bCard = card ? TRUE : FALSE;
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
        if (n < 0 || (size_t)n >= sizeof e->full_name) continue;
        if (pDir->bCard) {
            if (fstatat(dirfd(pDir->pDir), de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
                FS_vCardFileRefused((const char*)e->full_name, kindOf(st.st_mode));
                continue;
            }
        } else if (stat((const char*)e->full_name, &st) != 0) {
            continue;
        }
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
    if (path && FS_bIsCardPath(path)) {
        std::string leaf;
        const int parent = openParent(AT_FDCWD, path, leaf, nullptr);
        if (parent < 0) return FS_ATTR_NONE;
        const int rc = fstatat(parent, leaf.empty() ? "." : leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW);
        close(parent);
        if (rc != 0 || leaf == "..") return FS_ATTR_NONE;
        // A link where the unit looks for a file or folder of the card stands for nothing: named.
        if (S_ISLNK(st.st_mode)) {
            FS_vCardFileRefused(path, "a link");
            return FS_ATTR_NONE;
        }
    } else if (!path || stat(path, &st) != 0) {
        return FS_ATTR_NONE;
    }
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
    // A link under the name is renamed as a link, and a card's folders are the card's own.
    return FS_nRenameAt(AT_FDCWD, pcPath, AT_FDCWD, aside.c_str()) == 0 ? TRUE : FALSE;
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
