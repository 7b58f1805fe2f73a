#include "platform/dd_sd.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/dd_path.h"
#include "runtime/error.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_reset.h"

namespace {

struct SD_STATUS {
    char cDeviceName[12];
    char cFullName[12];
    char dir_name[256];
    int nLogicalID;
    // Written by the card task, read by any task.
    std::atomic<CARD_PRESENT> eCardPresent;
    std::atomic<BOOLEAN> bReadOnly;
    BOOLEAN bStandIn;  // found as a folder, not through sysfs
};

SD_STATUS s_sSDStatus[DD_SD_SLOTS];
std::atomic<pthread_t> s_hw_thread{0};
U32 s_au32LastMask[DD_SD_SLOTS];

// What told the mounted card from another when it was mounted; empty while none is. Set and cleared
// by whoever mounts and unmounts (the card task, the inline test).
std::mutex s_identityLock;
std::string s_mountedIdentity[DD_SD_SLOTS];

constexpr int kRetryPause = 1;   // seconds
constexpr int kSettlePause = 2;  // seconds before the card task is woken
constexpr int kEventBuffer = 512;

SD_STATUS* slotOf(U8 slot) {
    return slot < DD_SD_SLOTS ? &s_sSDStatus[slot] : nullptr;
}

std::string mountPoint(U8 slot) {
    char path[32];
    snprintf(path, sizeof path, "/mnt/mmc%1d", slot);
    return DD_PATH_sDevicePath(path);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Off the unit: unmounting removes the link that stood for a mount.
int unmountOnce(const std::string& target) {
    if (DD_PATH_bOnDevice()) return umount(target.c_str());
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return unlink(target.c_str());
    errno = EINVAL;
    return -1;
}

// Whether something stands at the mount point to be unmounted: on the unit a file system other
// than its parent's, off it the link that stands for a mount.
bool mountedAt(const std::string& target) {
    struct stat st, parent;
    if (!DD_PATH_bOnDevice()) return lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    const std::string up = target.substr(0, target.rfind('/'));
    return stat(target.c_str(), &st) == 0 && stat(up.empty() ? "/" : up.c_str(), &parent) == 0 &&
           st.st_dev != parent.st_dev;
}

// Nothing mounted: nothing to unmount and nothing to log (an unmount would only fail with EINVAL).
void unmountLoop(U8 slot) {
    const std::string target = mountPoint(slot);
    if (!mountedAt(target)) return;
    for (int retry = 5; retry >= 1; retry--) {
        const int result = unmountOnce(target);
        const int error = result == 0 ? 0 : errno;
        log_me("pmp Unmounting %s, retry = %d, result = %d, error = %d, %s", target.c_str(), retry, result,
               error, strerror(error));
        if (result == 0 || error != EBUSY) break;
        sleep(kRetryPause);
    }
}

// One mount attempt; 0, or -1 with errno. Off the unit a card folder is linked at the mount point,
// read-only when it has no write permission.
int mountOnce(const std::string& source, const std::string& target, BOOLEAN bReadOnly) {
    if (DD_PATH_bOnDevice())
        return mount(source.c_str(), target.c_str(), "msdos", bReadOnly ? MS_RDONLY : 0, "check=r");
    struct stat st;
    if (stat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        errno = ENOENT;
        return -1;
    }
    if (!bReadOnly && (st.st_mode & 0222) == 0) {
        errno = EROFS;
        return -1;
    }
    mkdir(std::string(target, 0, target.rfind('/')).c_str(), 0755);
    if (lstat(target.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            errno = EBUSY;
            return -1;
        }
        unlink(target.c_str());
    }
    return symlink(source.c_str(), target.c_str());
}

// Up to three attempts on one source; read-only after a refusal to write.
bool mountSource(const std::string& source, const std::string& target, SD_STATUS* s, bool logFailures) {
    for (int attempt = 0; attempt < 3; attempt++) {
        BOOLEAN bReadOnly = FALSE;
        int rc = mountOnce(source, target, FALSE);
        if (rc != 0 && errno == EROFS) {
            bReadOnly = TRUE;
            rc = mountOnce(source, target, TRUE);
        }
        if (rc == 0) {
            s->bReadOnly = bReadOnly;
            return true;
        }
        const int error = errno;
        if (logFailures) log_me("pmp mount failed %d, %s", error, strerror(error));
        // A missing folder stays missing; only the unit's card may need time to come up.
        if (DD_PATH_bOnDevice()) sleep(kRetryPause);
    }
    return false;
}

// What tells the card in the slot from another: the identification register the card itself holds
// (its serial number among it), as sysfs gives it; without one, and off the unit, the entry that
// stands for the card, which a card taken out and another put in replaces. The watcher's pause
// lets a card come out and another go in between two looks: only this says it is not the same.
std::string cardIdentity(const SD_STATUS* s) {
    const std::string entry = s->bStandIn ? std::string(s->dir_name) : DD_PATH_sDevicePath(s->dir_name);
    if (!s->bStandIn) {
        const int fd = open((entry + "/cid").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char cid[64];
            const ssize_t n = read(fd, cid, sizeof cid);
            close(fd);
            if (n > 0) return "cid " + std::string(cid, (size_t)n);
        }
    }
    struct stat st;
    if (stat(entry.c_str(), &st) != 0) return "";
    return "entry " + std::to_string((unsigned long long)st.st_dev) + ":" +
           std::to_string((unsigned long long)st.st_ino);
}

void vRecordIdentity(U8 slot, std::string identity) {
    std::lock_guard<std::mutex> lock(s_identityLock);
    s_mountedIdentity[slot] = std::move(identity);
}

bool findStandIn(U8 slot, SD_STATUS* s) {
    if (DD_PATH_bOnDevice()) return false;
    static const int kDevices[DD_SD_SLOTS][2] = {{0, 1}, {2, -1}};
    for (int n : kDevices[slot]) {
        if (n < 0) continue;
        char dev[32];
        snprintf(dev, sizeof dev, "/dev/mmcblk%d", n);
        const std::string path = DD_PATH_sDevicePath(dev);
        if (!isFolder(path)) continue;
        const std::string full = std::string(s->cDeviceName) + ":0001";
        snprintf(s->cFullName, sizeof s->cFullName, "%s", full.c_str());
        snprintf(s->dir_name, sizeof s->dir_name, "%s", path.c_str());
        s->nLogicalID = n;
        s->bStandIn = TRUE;
        return true;
    }
    return false;
}

void* DD_SD_vThread(void*) {
    L_UTILS_vSetRealtime("sd", 98);
    pthread_detach(pthread_self());
    const bool fatal = DD_PATH_bOnDevice();
    const int fd = inotify_init();
    if (fd < 0) {
        log_me("DD_SD inotify_init_fail");
        if (fatal) {
            ERROR_error("dd_sd", __LINE__, "DD_SD inotify_init_fail");
            U_RESET_vReset(FALSE, FALSE);
        }
        return nullptr;
    }
    // A card folder filled elsewhere and moved in (or out) whole comes and goes as one created.
    if (inotify_add_watch(fd, DD_PATH_sDevicePath("/dev").c_str(),
                          IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM) < 0) {
        log_me("DD_SD inotify_add_watch fail");
        if (fatal) {
            ERROR_error("dd_sd", __LINE__, "DD_SD inotify_add_watch fail");
            U_RESET_vReset(FALSE, FALSE);
        }
        close(fd);
        return nullptr;
    }
    alignas(struct inotify_event) char buffer[kEventBuffer];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at + (ssize_t)sizeof(struct inotify_event) <= n;) {
            const struct inotify_event* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += (ssize_t)sizeof(struct inotify_event) + e->len;
            int device = -1;
            if (e->len == 0 || sscanf(e->name, "mmcblk%d", &device) != 1 || device < 0 || device > 2)
                continue;
            const U8 slot = device < 2 ? 0 : 1;
            const int reported = device == 0 ? 1 : device;
            const U32 mask = e->mask & (IN_CREATE | IN_MOVED_TO) ? (U32)IN_CREATE : (U32)IN_DELETE;
            if (mask == s_au32LastMask[slot]) continue;
            s_au32LastMask[slot] = mask;
            if (mask == IN_CREATE)
                log_me("PMP DD_SD inserting MMC %d", reported);
            else
                log_me("PMP DD_SD removing MMC %d", reported);
            sleep(kSettlePause);
            L_SEMA_Signal(SEMA_TIMER_MMC);
        }
    }
    close(fd);
    return nullptr;
}

}  // namespace

void DD_SD_vInit(void) {
    if (!DD_PATH_bOnDevice()) {
        // The folders the watcher and the mount links need in a file tree of our own.
        const char* root = getenv("TESSIX_ROOT");
        if (root && *root) {
            mkdir(DD_PATH_sDevicePath("/dev").c_str(), 0755);
            mkdir(DD_PATH_sDevicePath("/mnt").c_str(), 0755);
        }
    }
    pthread_t none = 0;
    if (s_hw_thread == 0) {
        const pthread_t t = L_UTILS_threadCreateSimpleThread("sd", DD_SD_vThread, nullptr);
        s_hw_thread.compare_exchange_strong(none, t);
    }
    for (U8 slot = 0; slot < DD_SD_SLOTS; slot++) {
        SD_STATUS* s = &s_sSDStatus[slot];
        memset(s->cDeviceName, 0, sizeof s->cDeviceName);
        memset(s->cFullName, 0, sizeof s->cFullName);
        memset(s->dir_name, 0, sizeof s->dir_name);
        s->nLogicalID = 0;
        s->bStandIn = FALSE;
        snprintf(s->cDeviceName, sizeof s->cDeviceName, "mmc%1d", slot == 0 ? 0 : 2);
        s->eCardPresent = NO_CARD_PRESENT;
        s->bReadOnly = TRUE;
        unmountLoop(slot);
        vRecordIdentity(slot, "");
    }
}

BOOLEAN DD_SD_vFindDevice(U8 slot) {
    SD_STATUS* s = slotOf(slot);
    if (!s) return FALSE;
    s->bStandIn = FALSE;
    const std::string hostDir = std::string("/sys/class/mmc_host/") + s->cDeviceName;
    snprintf(s->dir_name, sizeof s->dir_name, "%s", hostDir.c_str());
    DIR* host = opendir(DD_PATH_sDevicePath(s->dir_name).c_str());
    if (!host) return findStandIn(slot, s);
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%s:", s->cDeviceName);
    bool found = false;
    while (struct dirent* e = readdir(host)) {
        const size_t length = strlen(e->d_name);
        if (strncmp(e->d_name, prefix, strlen(prefix)) != 0 || length >= sizeof s->cFullName) continue;
        memcpy(s->cFullName, e->d_name, length + 1);
        found = true;
        break;
    }
    closedir(host);
    if (!found) return FALSE;
    const std::string dir = std::string(s->dir_name) + "/" + s->cFullName;
    snprintf(s->dir_name, sizeof s->dir_name, "%s", dir.c_str());
    DIR* block = opendir(DD_PATH_sDevicePath((std::string(s->dir_name) + "/block").c_str()).c_str());
    if (!block) return FALSE;
    found = false;
    while (struct dirent* e = readdir(block)) {
        int n = 0;
        if (strncmp(e->d_name, "mmcblk", 6) == 0 && sscanf(e->d_name, "mmcblk%d", &n) == 1) {
            s->nLogicalID = n;
            found = true;
            break;
        }
    }
    closedir(block);
    return found;
}

BOOLEAN DD_SD_bIsCardPresent(U8 slot) {
    return DD_SD_vFindDevice(slot);
}

BOOLEAN DD_SD_bMount(int blockDevice, U8 slot) {
    SD_STATUS* s = slotOf(slot);
    if (!s) return FALSE;
    sync();
    char source[32];
    const std::string target = mountPoint(slot);
    snprintf(source, sizeof source, "/dev/mmcblk%1dp1", blockDevice);
    if (mountSource(DD_PATH_sDevicePath(source), target, s, false)) return TRUE;
    snprintf(source, sizeof source, "/dev/mmcblk%1d", blockDevice);
    return mountSource(DD_PATH_sDevicePath(source), target, s, true) ? TRUE : FALSE;
}

void DD_SD_vFetchType(U8 slot) {
    SD_STATUS* s = slotOf(slot);
    if (!s) return;
    if (s->bStandIn) {
        log_me("pmp %s:%d type = %s", "dd_sd", __LINE__, "SD");
        s->eCardPresent = SD_CARD_PRESENT;
        return;
    }
    char path[300];
    snprintf(path, sizeof path, "%s/type", s->dir_name);
    const int fd = open(DD_PATH_sDevicePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        s->eCardPresent = NO_CARD_PRESENT;
        return;
    }
    char type[6] = {};
    const ssize_t n = read(fd, type, 5);
    close(fd);
    if (n < 0) type[0] = 0;
    log_me("pmp %s:%d type = %s", "dd_sd", __LINE__, type);
    s->eCardPresent = strncmp(type, "SD", 2) == 0 ? SD_CARD_PRESENT : MMC_CARD_PRESENT;
}

BOOLEAN DD_SD_bInitCard(U8 slot) {
    SD_STATUS* s = slotOf(slot);
    if (!s || !DD_SD_vFindDevice(slot) || !DD_SD_bMount(s->nLogicalID, slot)) return FALSE;
    DD_SD_vFetchType(slot);
    s->eCardPresent = SD_CARD_PRESENT;
    vRecordIdentity(slot, cardIdentity(s));
    return TRUE;
}

BOOLEAN DD_SD_bSameCardPresent(U8 slot) {
    SD_STATUS* s = slotOf(slot);
    if (!s || !DD_SD_vFindDevice(slot)) return FALSE;
    const std::string now = cardIdentity(s);
    std::lock_guard<std::mutex> lock(s_identityLock);
    // A card mounted before its identity could be read (or not mounted here at all) gives nothing
    // to tell it apart by: taken for the same.
    return s_mountedIdentity[slot].empty() || now.empty() || now == s_mountedIdentity[slot];
}

BOOLEAN DD_SD_bIsHardwareWriteEnabled(U8 slot) {
    SD_STATUS* s = slotOf(slot);
    return s && !s->bReadOnly;
}

void DD_SD_vUmount(U8 slot) {
    SD_STATUS* s = slotOf(slot);
    if (!s) return;
    unmountLoop(slot);
    vRecordIdentity(slot, "");
    // The next card in the slot has its refused files named afresh.
    FS_vForgetCardRefusals(mountPoint(slot).c_str());
    s->eCardPresent = NO_CARD_PRESENT;
    s->bReadOnly = TRUE;
}

CARD_PRESENT DD_SD_eReadCardType(U8 slot) {
    SD_STATUS* s = slotOf(slot);
    return s ? s->eCardPresent.load() : NO_CARD_PRESENT;
}

void DD_SD_vWriteProtect(U8) {}

void DD_SD_vSetCallback(void (*)(void)) {}

BOOLEAN DD_SD_bMountSecond(U8 slot, const char* target) {
    SD_STATUS* s = slotOf(slot);
    if (!s || !target) return FALSE;
    if (DD_PATH_bOnDevice()) {
        char source[32];
        snprintf(source, sizeof source, "/dev/mmcblk%1dp1", slot == 0 ? 0 : 2);
        return mount(source, target, "vfat", 0, nullptr) == 0 ? TRUE : FALSE;
    }
    // Off the unit the mount point is a link: an empty folder standing there goes first.
    rmdir(target);
    for (const char* form : {"/dev/mmcblk%1dp1", "/dev/mmcblk%1d"}) {
        char source[32];
        snprintf(source, sizeof source, form, s->nLogicalID);
        if (mountOnce(DD_PATH_sDevicePath(source), target, FALSE) == 0 ||
            (errno == EROFS && mountOnce(DD_PATH_sDevicePath(source), target, TRUE) == 0))
            return TRUE;
    }
    return FALSE;
}

int DD_SD_nUnmountPath(const char* target) {
    if (!target) {
        errno = EINVAL;
        return -1;
    }
    return unmountOnce(target);
}
