// Card slots: the folder a card job writes to, volume sizes, and the remount jobs that put a card
// on a second mount point for a bulk copy.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "base/u_file.h"
#include "chartsource/u_chart_generic.h"
#include "platform/dd_path.h"
#include "platform/dd_sd.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "storage/t_mmc_files.h"
#include "storage/t_mmc_internal.h"
#include "storage/t_mmc_review.h"
#include "view/t_view.h"

extern char** environ;

namespace {

std::atomic<U8> s_sCardFlags[2];
std::atomic<BOOLEAN> s_bCardUnmounted[2];
std::atomic<S32> s_s32TressetDevice{-1};

const char* const kSecondMount = "/mnt/mmc_ext4";

bool validSlot(int slot) {
    return slot == 0 || slot == 1;
}

int runProgram(const char* const* argv) {
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The map data update, run while the job waits. On the unit it ran in a vforked child, which
// shares its parent's memory: its progress, the chart selection it writes back and the chart
// engine's state after it are the program's own. A forked child would keep them to itself (and
// could not safely take the locks of a threaded program), so it runs in the calling thread,
// which waits for it as the child's parent did.
int runInPlace(int (*fn)(void*), void* arg) {
    return fn(arg);
}

// Whether a copy may go under the name in the folder: nothing there, or a file or folder of the card.
bool bCardEntryReplaceable(const std::string& folder, const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    struct stat st;
    if (lstat((folder + "/" + name).c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

// Whether b holds what a holds: the same files with the same bytes, the same folders, and no link
// or special file on either side.
bool bSameTree(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (lstat(a.c_str(), &sa) != 0 || lstat(b.c_str(), &sb) != 0) return false;
    if (S_ISDIR(sa.st_mode) && S_ISDIR(sb.st_mode)) {
        std::vector<std::string> na, nb;
        for (const auto* pair : {&a, &b}) {
            DIR* d = opendir(pair->c_str());
            if (!d) return false;
            std::vector<std::string>& names = pair == &a ? na : nb;
            while (const dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    names.emplace_back(e->d_name);
            closedir(d);
            std::sort(names.begin(), names.end());
        }
        if (na != nb) return false;
        for (const std::string& n : na)
            if (!bSameTree(a + "/" + n, b + "/" + n)) return false;
        return true;
    }
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return false;
    const int fa = FS_nOpenRegularAt(AT_FDCWD, a.c_str()), fb = FS_nOpenRegularAt(AT_FDCWD, b.c_str());
    bool same = fa >= 0 && fb >= 0;
    static char s_ba[65536], s_bb[65536];
    while (same) {
        const ssize_t ra = read(fa, s_ba, sizeof s_ba), rb = read(fb, s_bb, sizeof s_bb);
        same = ra == rb && ra >= 0 && memcmp(s_ba, s_bb, (size_t)ra) == 0;
        if (ra <= 0) break;
    }
    if (fa >= 0) close(fa);
    if (fb >= 0) close(fb);
    return same;
}

// Removes a tree of the card, following no link (a link is removed as one).
void vRemoveCardTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        // Opened through the card's folders: one swapped for a link since the look is not followed.
        const int fd = FS_nOpenFolderAt(AT_FDCWD, path.c_str());
        if (DIR* d = fd >= 0 ? fdopendir(fd) : nullptr) {
            std::vector<std::string> names;
            while (const dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    names.emplace_back(e->d_name);
            closedir(d);
            for (const std::string& n : names) vRemoveCardTree(path + "/" + n);
        } else if (fd >= 0) {
            close(fd);
        }
        rmdir(path.c_str());
    } else {
        FS_nRemoveAt(AT_FDCWD, path.c_str());
    }
}

// Puts the checked copy in place: what was there before goes into the fresh folder (and with it).
bool bPutInPlace(const std::string& copy, const std::string& at, const std::string& fresh) {
    struct stat st;
    if (lstat(at.c_str(), &st) == 0 &&
        FS_nRenameAt(AT_FDCWD, at.c_str(), AT_FDCWD, (fresh + "/.old").c_str()) != 0)
        return false;
    return FS_nRenameAt(AT_FDCWD, copy.c_str(), AT_FDCWD, at.c_str()) == 0;
}

int unmountPath(const char* target) {
    return DD_SD_nUnmountPath(target);
}

void sleepMs(U32 ms) {
    L_CLOCK_Sleep(ms);
}

const MMC_REMOUNT_OPS kSystemOps = {runProgram, runInPlace, unmountPath, sleepMs};
std::atomic<const MMC_REMOUNT_OPS*> s_pOps{&kSystemOps};

int (*s_pfnStatvfs)(const char*, struct statvfs*) = statvfs;

bool readVolume(const char* path, VOL_INFO* p, bool raw) {
    memset(p, 0, sizeof *p);
    struct statvfs vs;
    if (!path || s_pfnStatvfs(path, &vs) != 0) return false;
    const U64 bsize = vs.f_bsize, blocks = vs.f_blocks, free = vs.f_bfree;
    auto clamp = [](U64 v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : (U32)v; };
    p->u32BytesPerBlock = clamp(bsize);
    if (raw) {
        p->u32TotalKB = clamp(blocks);
        p->u32FreeKB = clamp(free);
    } else {
        // In 64 bits: a card above 4 GiB overflows 32.
        p->u32TotalKB = clamp(blocks * bsize / 1024);
        p->u32FreeKB = clamp(free * bsize / 1024);
    }
    return bsize != 0;
}

// Free blocks cover 1 + each size rounded up to whole blocks.
bool spaceFor(const std::string& root, const U32* sizes) {
    struct statvfs vs;
    if (s_pfnStatvfs(root.c_str(), &vs) != 0 || vs.f_bsize == 0) return false;
    U64 need = 1;
    for (const U32* s = sizes; s && *s; s++) need += ((U64)*s + vs.f_bsize - 1) / vs.f_bsize;
    return (U64)vs.f_bfree >= need;
}

// A new pool block holding the path; none when it does not fit one.
char* block(const std::string& path) {
    if (path.size() + 1 > U_FILE_NAME_BLOCK) return nullptr;
    char* p = (char*)H_MEMORY_pvMalloc(U_FILE_NAME_BLOCK);
    memcpy(p, path.c_str(), path.size() + 1);
    return p;
}

// The first folder of the list that exists on the slot (a folder, never a link).
char* existing(int slot, const char* const* folders) {
    const std::string root = T_MMC_sCardRoot(slot);
    for (const char* const* f = folders; *f; f++) {
        const std::string path = root + *f;
        const int fd = FS_nOpenFolderAt(AT_FDCWD, path.c_str());
        if (fd < 0) continue;
        close(fd);
        return block(path);
    }
    return nullptr;
}

char* created(int slot, const char* const* folders) {
    const std::string path = T_MMC_sCardRoot(slot) + folders[0];
    if (mkdir(path.c_str(), 0777) != 0) return nullptr;
    return block(path);
}

bool writeCandidate(const CARD_FLAGS& f) {
    return f.bCardPresent && (f.bWriteEnabled || (f.bCardZadavezor && !f.bHardwareWP && !f.bQuestionAsked));
}

void handBack(int slot) {
    s_bCardUnmounted[slot] = FALSE;
    L_SEMA_Signal(SEMA_TIMER_MMC);
}

void unmountSecond(int slot) {
    const MMC_REMOUNT_OPS* ops = s_pOps.load();
    const std::string target = DD_PATH_sDevicePath(kSecondMount);
    for (int retry = 5; retry >= 1; retry--) {
        const int result = ops->pfnUnmount(target.c_str());
        const int error = result == 0 ? 0 : errno;
        log_me("[%d]%s: Unmounting %s, retry = %d, result = %d, error = %d, %s", 0, "T_MMC_vUnmountVFAT",
               kSecondMount, retry, result, error, strerror(error));
        if (result == 0 || error != EBUSY) break;
        ops->pfnSleep(1000);
    }
    handBack(slot);
}

int updateChartData(void*) {
    // The chart source places unit paths under the device root itself.
    return U_CHART_GENERIC_u32UpdateVossartEmbeddedData("/mnt/mmc_ext4/") == 0 ? 0 : 1;
}

// Steps common to both remount jobs up to the mount; false when the job ends there.
bool prepare(S32 slot, BOOLEAN bSoftwareUpdate) {
    const std::string second = DD_PATH_sDevicePath(kSecondMount);
    const int fd = FS_nOpenFolderAt(AT_FDCWD, second.c_str());
    if (fd >= 0)
        close(fd);
    else
        mkdir(second.c_str(), 0777);
    if (!validSlot(slot)) return false;
    log_me("[%d]%s: stop sonar recording", 0, "T_MMC_bRemountForMapUpdate");
    T_MMC_vCloseSonarMMCFiles(FALSE);
    T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    const MMC_REMOUNT_OPS* ops = s_pOps.load();
    for (;;) {
        BOOLEAN exporting = FALSE;
        if (!H_DATABASE_bFetchBoolean(FCC("CSNE"), &exporting) || !exporting) break;
        ops->pfnSleep(2);
    }
    return T_MMC_bMountVFAT(slot, bSoftwareUpdate);
}

// A path handed over the phone link reaches mv, cp -R and rm -rf: no way out of its folder and
// nothing the programs could take for an option.
bool safePhonePath(const char* path) {
    if (!path || !*path || path[0] == '-') return false;
    const char* p = path;
    while (*p) {
        const char* end = strchr(p, '/');
        const size_t n = end ? (size_t)(end - p) : strlen(p);
        if (n == 2 && p[0] == '.' && p[1] == '.') return false;
        if (!end) break;
        p = end + 1;
    }
    return true;
}

}  // namespace

CARD_FLAGS T_MMC_sCardFlags(int nSlot) {
    CARD_FLAGS f;
    const U8 v = validSlot(nSlot) ? s_sCardFlags[nSlot].load() : 0;
    memcpy(&f, &v, 1);
    return f;
}

void T_MMC_vSetCardFlags(int nSlot, CARD_FLAGS sFlags) {
    if (!validSlot(nSlot)) return;
    U8 v;
    memcpy(&v, &sFlags, 1);
    s_sCardFlags[nSlot].store(v);
}

void T_MMC_vSetGoneFlags(int nSlot) {
    T_MMC_vUpdateCardFlags(nSlot, [](CARD_FLAGS& f) {
        f.bHardwareWP = 1;
        f.bZadavezorWP = 1;
        f.bWriteEnabled = 0;
        f.bQuestionAsked = 0;
        f.bCardPresent = 0;
    });
}

std::string T_MMC_sCardRoot(int nSlot) {
    char* root = U_FILE_psCreateDeviceName("mmc", nSlot);
    std::string s = root ? root : "";
    if (root) H_MEMORY_vFree(root);
    return s;
}

void T_MMC_vTakeOutOfService(int nSlot) {
    T_MMC_vSetGoneFlags(nSlot);
    T_MMC_vInvalidateThumbNailList();
    H_DATABASE_bUpdateValueBoolean(nSlot == 0 ? FCC("CSD0") : FCC("CSD1"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueVoidPointer(nSlot == 0 ? FCC("CCHA") : FCC("CCH1"), nullptr, P_NORMAL);
}

void T_MMC_vSetCardUnmounted(int nSlot, BOOLEAN b) {
    if (validSlot(nSlot)) s_bCardUnmounted[nSlot] = b;
}

BOOLEAN T_MMC_bCardUnmounted(int nSlot) {
    return validSlot(nSlot) && s_bCardUnmounted[nSlot].load();
}

char* T_MMC_pcDeviceMakeDirectory(const char* const* ppcFolders, const U32* pu32Sizes) {
    T_MMC_vSetSaveStatus(SUCCESS);
    if (!ppcFolders || !ppcFolders[0]) return nullptr;
    bool cand[2];
    CARD_FLAGS f[2];
    for (int s = 0; s < 2; s++) {
        f[s] = T_MMC_sCardFlags(s);
        cand[s] = writeCandidate(f[s]);
        if (cand[s] && pu32Sizes) cand[s] = spaceFor(T_MMC_sCardRoot(s), pu32Sizes);
        T_MMC_vUpdateCardFlags(s, [&](CARD_FLAGS& g) { g.bWriteCandidate = cand[s] ? 1 : 0; });
    }
    if (!cand[0] && !cand[1]) return nullptr;
    const S32 tresset = s_s32TressetDevice.load();
    auto ordinary = [&](int s) { return cand[s] && !f[s].bCardZadavezor && s != tresset; };
    for (int s = 0; s < 2; s++)
        if (ordinary(s))
            if (char* p = existing(s, ppcFolders)) return p;
    for (int s = 0; s < 2; s++)
        if (ordinary(s))
            if (char* p = created(s, ppcFolders)) return p;
    for (int s = 0; s < 2; s++)
        if (cand[s] && f[s].bWriteEnabled)
            if (char* p = existing(s, ppcFolders)) return p;
    for (int s = 0; s < 2; s++)
        if (cand[s] && f[s].bWriteEnabled)
            if (char* p = created(s, ppcFolders)) return p;
    for (int s = 0; s < 2; s++) {
        if (s == tresset || !cand[s] || !f[s].bCardZadavezor || f[s].bHardwareWP || f[s].bQuestionAsked)
            continue;
        T_MMC_vUpdateCardFlags(s, [](CARD_FLAGS& g) {
            g.bWriteEnabled = 1;
            g.bQuestionAsked = 1;
            g.bZadavezorWP = 0;
        });
        if (char* p = created(s, ppcFolders)) return p;
    }
    return nullptr;
}

BOOLEAN T_MMC_bDeviceSpaceCheck(int nSlot, const U32* pu32Sizes) {
    return validSlot(nSlot) && spaceFor(T_MMC_sCardRoot(nSlot), pu32Sizes);
}

BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int nSlot, VOL_INFO* pInfo) {
    if (!pInfo) return FALSE;
    if (!validSlot(nSlot)) {
        memset(pInfo, 0, sizeof *pInfo);
        return FALSE;
    }
    return readVolume(T_MMC_sCardRoot(nSlot).c_str(), pInfo, false);
}

BOOLEAN T_MMC_bGetVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo) {
    return pInfo && readVolume(pcPath, pInfo, false);
}

BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceIndex(int nSlot, VOL_INFO* pInfo) {
    if (!pInfo) return FALSE;
    if (!validSlot(nSlot)) {
        memset(pInfo, 0, sizeof *pInfo);
        return FALSE;
    }
    return readVolume(T_MMC_sCardRoot(nSlot).c_str(), pInfo, true);
}

BOOLEAN T_MMC_bGetRawVolumeInfoFromDeviceName(const char* pcPath, VOL_INFO* pInfo) {
    return pInfo && readVolume(pcPath, pInfo, true);
}

BOOLEAN T_MMC_bIsCardWriteable(S32 nSlot) {
    return nSlot >= 0 && T_MMC_sCardFlags(nSlot).bWriteEnabled;
}

U32 T_MMC_eReadMMCCardType(int nSlot) {
    return validSlot(nSlot) ? (U32)DD_SD_eReadCardType((U8)nSlot) : (U32)NO_CARD_PRESENT;
}

int T_MMC_vFindMMCSlot(int nDeviceIndex) {
    return nDeviceIndex;
}

S32 T_MMC_vTressetDevice(void) {
    return s_s32TressetDevice.load();
}

void T_MMC_vEnableMMCWrite(void) {
    s_s32TressetDevice = -1;
}

void T_MMC_vSetTressetDevice(S32 nSlot) {
    s_s32TressetDevice = nSlot;
}

void T_MMC_vSetRemountOps(const MMC_REMOUNT_OPS* pOps) {
    s_pOps = pOps ? pOps : &kSystemOps;
}

void T_MMC_vSetVolumeReader(int (*pfn)(const char*, struct statvfs*)) {
    s_pfnStatvfs = pfn ? pfn : statvfs;
}

BOOLEAN T_MMC_bMountVFAT(int nSlot, BOOLEAN bSoftwareUpdate) {
    if (!validSlot(nSlot)) return FALSE;
    const MMC_REMOUNT_OPS* ops = s_pOps.load();
    s_bCardUnmounted[nSlot] = TRUE;
    T_MMC_vTakeOutOfService(nSlot);
    ops->pfnSleep(1000);
    DD_SD_vUmount((U8)nSlot);
    log_me("[%d]%s: mount vfat", 0, "T_MMC_bMountVFAT");
    if (!DD_SD_bMountSecond((U8)nSlot, DD_PATH_sDevicePath(kSecondMount).c_str())) {
        log_me("[%d]%s: vfork error\n", 0, "T_MMC_bMountVFAT");
        handBack(nSlot);
        return FALSE;
    }
    log_me("[%d]%s: vfat mount done", 0, "T_MMC_bMountVFAT");
    H_DATABASE_bUpdateValueU32(FCC("CBMI"), bSoftwareUpdate ? 2 : 1, P_NORMAL);
    return TRUE;
}

void T_MMC_vUnmountVFAT(int nSlot) {
    if (validSlot(nSlot)) unmountSecond(nSlot);
}

BOOLEAN T_MMC_bRemountForMapUpdate(S32 nSlot) {
    log_me("[%d]%s: T_MMC_bRemountForMapUpdate s32Device %d", 0, "T_MMC_bRemountForMapUpdate", nSlot);
    if (!prepare(nSlot, FALSE)) return FALSE;
    const MMC_REMOUNT_OPS* ops = s_pOps.load();
    // An update that cannot be run still gives the card back.
    const int rc = ops->pfnRunUpdate(updateChartData, nullptr);
    if (rc < 0)
        log_me("[%d]%s: vfork error\n", 0, "T_MMC_bRemountForMapUpdate");
    else
        log_me("map data update %s", rc == 0 ? "done" : "failed, the old map stays");
    LS_sync();
    unmountSecond(nSlot);
    return FALSE;
}

void T_MMC_vRemountForBT(const char* pcSourceFolder, const char* pcFilePath, S32 nSlot,
                         BOOLEAN bSoftwareUpdate) {
    log_me("[%d]%s: path %s%s, s32Device %d", 0, "T_MMC_vRemountForBT", pcSourceFolder ? pcSourceFolder : "",
           pcFilePath ? pcFilePath : "", nSlot);
    if (!validSlot(nSlot) || !pcSourceFolder || !pcFilePath) return;
    if (!safePhonePath(pcFilePath)) {
        log_me("[%d]%s: refused path %s", 0, "T_MMC_vRemountForBT", pcFilePath);
        return;
    }
    const std::string source = std::string(pcSourceFolder) + pcFilePath;
    if (!prepare(nSlot, bSoftwareUpdate)) return;
    const MMC_REMOUNT_OPS* ops = s_pOps.load();
    const std::string target = DD_PATH_sDevicePath(kSecondMount);
    bool started = true;
    // What the card holds under the name must be the card's own: a link there would take the copy
    // wherever it points.
    std::string name = source;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    name = name.substr(name.rfind('/') + 1);
    if (!bCardEntryReplaceable(target, name)) {
        log_me("[%d]%s: %s/%s is no file or folder of the card: not replaced", 0, "T_MMC_vRemountForBT",
               target.c_str(), name.c_str());
    } else if (bSoftwareUpdate) {
        log_me("[%d]%s: cCmd %s", 0, "T_MMC_vRemountForBT", source.c_str());
        const char* mv[] = {"/bin/mv", "--", source.c_str(), target.c_str(), nullptr};
        started = ops->pfnRun(mv) >= 0;
    } else {
        // Copied into a fresh folder of the card, checked against the source, and only then put in
        // place of what the card had and the source removed: a failed or short copy (a full card)
        // keeps the source.
        const std::string fresh = target + "/.tessixcopy." + std::to_string((long)getpid());
        vRemoveCardTree(fresh);
        log_me("[%d]%s: cCmd %s", 0, "T_MMC_vRemountForBT", source.c_str());
        const int made = FS_nMakeFolderAt(AT_FDCWD, fresh.c_str());
        if (made >= 0) close(made);
        const char* cp[] = {"/bin/cp", "-R", "--", source.c_str(), fresh.c_str(), nullptr};
        const int status = made >= 0 ? ops->pfnRun(cp) : -1;
        started = status >= 0;
        const std::string copy = fresh + "/" + name;
        if (status == 0 && bSameTree(source, copy) && bPutInPlace(copy, target + "/" + name, fresh)) {
            log_me("[%d]%s: cCmd %s", 0, "T_MMC_vRemountForBT", source.c_str());
            const char* rm[] = {"/bin/rm", "-rf", "--", source.c_str(), nullptr};
            started = ops->pfnRun(rm) >= 0;
        } else {
            log_me("[%d]%s: copy of %s failed (%d) or differs: the source is kept", 0, "T_MMC_vRemountForBT",
                   source.c_str(), status);
        }
        vRemoveCardTree(fresh);
    }
    if (!started) log_me("[%d]%s: vfork error\n", 0, "T_MMC_vRemountForBT");
    LS_sync();
    unmountSecond(nSlot);
    if (!bSoftwareUpdate && started) s_s32TressetDevice = nSlot;
}
