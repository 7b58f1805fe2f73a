#include "storage/u_emmc.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/u_file.h"
#include "base/u_wstring.h"
#include "graphics/g_bmp.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "platform/dd_emmc.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "runtime/u_hook.h"
#include "runtime/u_reset.h"
#include "runtime/u_shutdown.h"
#include "view/u_view.h"

namespace {

constexpr U32 kChunk = 1u << 20;
constexpr U32 kChunkSectors = kChunk / DD_EMMC_SECTOR;
constexpr U32 kTextSize = 100;
constexpr U32 kSignatureBlock = 16u << 10;

const char* const kSignatures[] = {"EMMC_SIGNATURE_ARDENTIS", "EMMC_SIGNATURE_LVXMAP",
                                   "EMMC_SIGNATURE_ZVBMAP"};
const EMMC_STATE kSignatureStates[] = {EMMC_STATE_ARDENTIS, EMMC_STATE_LINEVEX, EMMC_STATE_ZEZ};

std::mutex s_stateLock;
std::atomic<EMMC_STATE> s_eState{EMMC_STATE_BLANK};
std::atomic<BOOLEAN> s_bCheckedeMMCState{FALSE};

// The view task draws the message while the card task writes it.
std::mutex s_textLock;
char s_cMvnMessage[kTextSize];
char s_cMvnSubMsg[kTextSize];
U8* s_pu8eMMCCompareBuffer1 = nullptr;
U8* s_pu8eMMCCompareBuffer2 = nullptr;
U_HOOK<void*()> s_ScratchMemory;

U8* scratchMemory() {
    return (U8*)s_ScratchMemory();
}

// Messages are cut at 99 characters.
__attribute__((format(printf, 2, 3))) void setText(char* which, const char* format, ...) {
    std::lock_guard<std::mutex> lock(s_textLock);
    va_list args;
    va_start(args, format);
    vsnprintf(which, kTextSize, format, args);
    va_end(args);
}

// The 1 MiB transfer area, taken once: the operation runs once per run of the system.
U8* transferArea() {
    static U8* const s_area = (U8*)H_MMU_pu32AllocateNonCachedArea(kChunk);
    return s_area;
}

void redraw() {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void progress(const char* format, U64 done, U64 total) {
    const int percent = total ? (int)(done * 100 / total) : 0;
    {
        std::lock_guard<std::mutex> lock(s_textLock);
        snprintf(s_cMvnMessage, kTextSize, format, percent);
    }
    redraw();
}

std::string storageRoot() {
    char* root = U_FILE_psCreateDeviceName("mvn", 0);
    std::string s = root ? root : "";
    if (root) H_MEMORY_vFree(root);
    return s;
}

// "emmc.sig" of internal storage unit 0: up to 512 bytes as text; false when it does not open.
bool readSignature(std::string& text) {
    const int fd = FS_nOpenRegularAt(AT_FDCWD, (storageRoot() + "emmc.sig").c_str());
    if (fd < 0) return false;
    char buf[512];
    ssize_t n;
    do n = read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    close(fd);
    // A longer file counts by its first 512 bytes, as text up to a zero byte.
    text.assign(buf, n > 0 ? (size_t)n : 0);
    text = text.c_str();
    return true;
}

bool isDirectory(const std::string& path) {
    const int fd = FS_nOpenFolderAt(AT_FDCWD, path.c_str());
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

FILE* openRegular(const std::string& path) {
    const int fd = FS_nOpenRegularAt(AT_FDCWD, path.c_str());
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

U64 fileSize(FILE* f) {
    struct stat st;
    return fstat(fileno(f), &st) == 0 ? (U64)st.st_size : 0;
}

size_t readUpTo(FILE* f, U8* p, size_t n) {
    return fread(p, 1, n, f);
}

// Copies a folder tree, folders and regular files only; false at the first failure.
bool copyTree(const std::string& from, const std::string& to) {
    mkdir(to.c_str(), 0777);
    if (!isDirectory(to)) return false;
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, from.c_str());
    if (dirFd < 0) return false;
    DIR* d = fdopendir(dirFd);
    if (!d) {
        close(dirFd);
        return false;
    }
    bool ok = true;
    std::vector<U8> buf(kChunk);
    while (dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        const std::string src = from + "/" + e->d_name, dst = to + "/" + e->d_name;
        struct stat st;
        if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            ok = copyTree(src, dst);
        } else if (S_ISREG(st.st_mode)) {
            const int in = FS_nOpenRegularAt(dirFd, e->d_name);
            const int out = FS_nCreateRegularAt(AT_FDCWD, dst.c_str());
            ok = in >= 0 && out >= 0;
            while (ok) {
                const ssize_t n = read(in, buf.data(), buf.size());
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) ok = false;
                if (n <= 0) break;
                ok = write(out, buf.data(), (size_t)n) == n;
            }
            if (out >= 0 && (fsync(out) != 0 || close(out) != 0)) ok = false;
            if (in >= 0) close(in);
        }
        if (!ok) {
            setText(s_cMvnSubMsg, "Copy failed on %s", src.c_str());
            break;
        }
    }
    closedir(d);
    return ok;
}

bool copyImage(const std::string& source) {
    FILE* f = openRegular(source);
    if (!f) {
        setText(s_cMvnSubMsg, "Couldn't open image %s", source.c_str());
        return false;
    }
    U8* area = transferArea();
    const U64 size = fileSize(f);
    U64 done = 0;
    U32 sector = 0;
    bool ok = true;
    while (!LS_feof(f)) {
        progress("Copying SD Image to eMMC (%d%%)", done, size);
        const size_t n = readUpTo(f, area, kChunk);
        if (n == 0) {
            if (LS_feof(f) && done == size && size > 0) break;
            setText(s_cMvnSubMsg, "Read failed on image copy from %s", source.c_str());
            ok = false;
            break;
        }
        // The last chunk goes in whole sectors, the rest of the sector zero.
        const U32 sectors = (U32)((n + DD_EMMC_SECTOR - 1) / DD_EMMC_SECTOR);
        memset(area + n, 0, sectors * DD_EMMC_SECTOR - n);
        if (!DD_EMMC_bWriteSectors(sector, area, sectors)) {
            setText(s_cMvnSubMsg, "Write failed on image copy from %s", source.c_str());
            ok = false;
            break;
        }
        sector += kChunkSectors;
        done += n;
    }
    progress("Copying SD Image to eMMC (%d%%)", done, size);
    fclose(f);
    return ok;
}

bool compareImage(const std::string& source) {
    FILE* f = openRegular(source);
    if (!f) {
        setText(s_cMvnSubMsg, "Couldn't open image %s", source.c_str());
        return false;
    }
    U8* file = scratchMemory();
    if (!file) {
        setText(s_cMvnSubMsg, "No memory to compare image %s", source.c_str());
        fclose(f);
        return false;
    }
    U8* area = transferArea();
    const U64 size = fileSize(f);
    U64 done = 0;
    U32 sector = 0;
    bool ok = true;
    while (done < size || size == 0) {
        progress("Comparing SD Image to eMMC (%d%%)", done, size);
        const size_t n = readUpTo(f, file, kChunk);
        if (n == 0) {
            setText(s_cMvnSubMsg, "MMC Read failed on compare image %s", source.c_str());
            ok = false;
            break;
        }
        if (!DD_EMMC_bReadSectors(sector, area, kChunkSectors) || memcmp(file, area, n) != 0) {
            setText(s_cMvnSubMsg, "File data mismatch on compare image %s", source.c_str());
            ok = false;
            break;
        }
        sector += kChunkSectors;
        done += n;
    }
    progress("Comparing SD Image to eMMC (%d%%)", done, size);
    fclose(f);
    return ok;
}

bool imageStorage(const std::string& target) {
    const EMMC_STATE state = U_EMMC_eGetEmmcState(0);
    if (state != EMMC_STATE_ARDENTIS && state != EMMC_STATE_ZEZ) {
        setText(s_cMvnSubMsg, "Nothing to image");
        return false;
    }
    const char* signature = state == EMMC_STATE_ARDENTIS ? kSignatures[0] : kSignatures[2];
    const size_t sigLen = strlen(signature);
    const int fd = FS_nCreateRegularAt(AT_FDCWD, target.c_str());
    if (fd < 0) {
        setText(s_cMvnSubMsg, "Couldn't create image %s", target.c_str());
        return false;
    }
    U8* area = transferArea();
    const U64 storage = DD_EMMC_u64Size();
    U32 mib = 0;
    bool found = false, ok = true;
    // Internal storage ends somewhere: an image without its signature block is no image.
    while (!found && (U64)mib * kChunk < storage) {
        {
            std::lock_guard<std::mutex> lock(s_textLock);
            snprintf(s_cMvnMessage, kTextSize, "Copying eMMC to SD Image (%d MB)", (int)mib);
        }
        redraw();
        if (!DD_EMMC_bReadSectors(mib * kChunkSectors, area, kChunkSectors)) {
            ok = false;
            break;
        }
        size_t length = kChunk;
        for (size_t at = 0; at < kChunk; at += kSignatureBlock) {
            if (memcmp(area + at, signature, sigLen) == 0) {
                length = at + kSignatureBlock;
                found = true;
            }
        }
        size_t put = 0;
        while (put < length) {
            const ssize_t n = write(fd, area + put, length - put);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            put += (size_t)n;
        }
        if (put != length) {
            setText(s_cMvnSubMsg, "Write failed on imaging to %s", target.c_str());
            ok = false;
            break;
        }
        mib++;
    }
    {
        std::lock_guard<std::mutex> lock(s_textLock);
        snprintf(s_cMvnMessage, kTextSize, "Copying eMMC to SD Image (%d MB)", (int)mib);
    }
    redraw();
    if (fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && !found) setText(s_cMvnSubMsg, "Nothing to image");
    return ok && found;
}

bool compareFiles(const std::string& a, const std::string& b, const char* name) {
    FILE* f1 = openRegular(a);
    FILE* f2 = openRegular(b);
    if (!f1 || !f2) {
        setText(s_cMvnSubMsg, "Open file failed on compare %s", a.c_str());
        if (f1) fclose(f1);
        if (f2) fclose(f2);
        return false;
    }
    const U64 size = fileSize(f1);
    bool ok = true;
    if (size != fileSize(f2)) {
        setText(s_cMvnSubMsg, "File size mismatch on compare %s", a.c_str());
        ok = false;
    }
    U64 done = 0;
    char format[kTextSize];
    snprintf(format, sizeof format, "Comparing %.60s to eMMC (%%d%%%%)", name);
    while (ok && done < size) {
        progress(format, done, size);
        const size_t n = readUpTo(f1, s_pu8eMMCCompareBuffer1, kChunk);
        if (n == 0) {
            setText(s_cMvnSubMsg, "MMC Read failed on compare %s", a.c_str());
            ok = false;
        } else if (readUpTo(f2, s_pu8eMMCCompareBuffer2, n) != n) {
            setText(s_cMvnSubMsg, "eMMC Read failed on compare %s", a.c_str());
            ok = false;
        } else if (memcmp(s_pu8eMMCCompareBuffer1, s_pu8eMMCCompareBuffer2, n) != 0) {
            setText(s_cMvnSubMsg, "File data mismatch on compare %s", a.c_str());
            ok = false;
        }
        done += n;
    }
    if (ok) progress(format, done, size);
    fclose(f1);
    fclose(f2);
    return ok;
}

bool compareTree(const std::string& one, const std::string& two) {
    const int fd1 = FS_nOpenFolderAt(AT_FDCWD, one.c_str());
    const int fd2 = FS_nOpenFolderAt(AT_FDCWD, two.c_str());
    if (fd2 >= 0) close(fd2);
    if (fd1 < 0 || fd2 < 0) {
        if (fd1 >= 0) close(fd1);
        setText(s_cMvnSubMsg, "Couldn't find directories %s %s", one.c_str(), two.c_str());
        return false;
    }
    DIR* d = fdopendir(fd1);
    if (!d) {
        close(fd1);
        return false;
    }
    bool ok = true;
    while (ok) {
        dirent* e = readdir(d);
        if (!e) break;
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        struct stat st;
        if (fstatat(fd1, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode))
            ok = compareTree(one + e->d_name + "/", two + e->d_name + "/");
        else
            ok = compareFiles(one + e->d_name, two + e->d_name, e->d_name);
    }
    closedir(d);
    return ok;
}

bool compareDirectory(const std::string& source, const char* signature) {
    setText(s_cMvnSubMsg, "Directory %s was compared successfully", source.c_str());
    U8* lent = scratchMemory();
    if (!lent) {
        setText(s_cMvnSubMsg, "No memory to compare directory %s", source.c_str());
        return false;
    }
    s_pu8eMMCCompareBuffer1 = lent;
    s_pu8eMMCCompareBuffer2 = lent + kChunk;
    bool ok = U_EMMC_bCompareDirectory(source.c_str(), storageRoot().c_str());
    if (ok) {
        std::string sig;
        if (!readSignature(sig)) {
            setText(s_cMvnSubMsg, "Signature open failure");
            ok = false;
        } else if (sig != signature) {
            setText(s_cMvnSubMsg, "Signature mismatch");
            ok = false;
        }
    }
    s_pu8eMMCCompareBuffer1 = s_pu8eMMCCompareBuffer2 = nullptr;
    return ok;
}

char* poolText(const std::string& s) {
    char* p = (char*)H_MEMORY_pvMalloc((U32)s.size() + 1);
    memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

bool staysOnCard(const char* path) {
    if (!path[0] || path[0] == '/') return false;
    for (const char* p = path; *p;) {
        const char* end = strchr(p, '/');
        const size_t n = end ? (size_t)(end - p) : strlen(p);
        if (n == 2 && p[0] == '.' && p[1] == '.') return false;
        if (!end) break;
        p = end + 1;
    }
    return true;
}

}  // namespace

void U_EMMC_vSetScratchMemory(void* (*pfnScratch)(void)) {
    s_ScratchMemory.vSet(pfnScratch);
}

EMMC_STATE U_EMMC_eGetEmmcState(U32) {
    if (s_bCheckedeMMCState) return s_eState.load();
    std::lock_guard<std::mutex> lock(s_stateLock);
    if (s_bCheckedeMMCState) return s_eState.load();
    std::string text;
    EMMC_STATE state = EMMC_STATE_BLANK;
    if (readSignature(text)) {
        state = EMMC_STATE_INCOMPLETE;
        for (size_t i = 0; i < 3; i++)
            if (text.compare(0, strlen(kSignatures[i]), kSignatures[i]) == 0) {
                state = kSignatureStates[i];
                break;
            }
    }
    s_eState = state;
    s_bCheckedeMMCState = TRUE;
    return state;
}

void U_EMMC_vForgetState(void) {
    std::lock_guard<std::mutex> lock(s_stateLock);
    s_bCheckedeMMCState = FALSE;
    s_eState = EMMC_STATE_BLANK;
}

const char* U_EMMC_pcGetEmmcStateText(EMMC_STATE eState) {
    switch (eState) {
        case EMMC_STATE_INCOMPLETE:
            return "eMMC Incomplete";
        case EMMC_STATE_ARDENTIS:
            return "Ardentis Complete";
        case EMMC_STATE_ZEZ:
            return "ZEZ Complete";
        case EMMC_STATE_LINEVEX:
            return "Linevex Complete";
        default:
            return "eMMC Blank";
    }
}

char* U_EMMC_psParseEmmcInfLine(const char* pLine, const char* pKey) {
    if (!pLine || !pKey) return nullptr;
    const char* eq = strchr(pLine, '=');
    if (!eq) return nullptr;
    const char* a = pLine;
    const char* b = eq;
    while (a < b && isspace((unsigned char)*a)) a++;
    while (b > a && isspace((unsigned char)b[-1])) b--;
    if (a == b || (size_t)(b - a) != strlen(pKey) || strncmp(a, pKey, (size_t)(b - a)) != 0) return nullptr;
    const char* v = eq + 1;
    const char* w = v + strlen(v);
    while (v < w && isspace((unsigned char)*v)) v++;
    while (w > v && isspace((unsigned char)w[-1])) w--;
    if (v == w) return nullptr;
    return poolText(std::string(v, (size_t)(w - v)));
}

BOOLEAN U_EMMC_bParseEmmcInf(const char* pEmmcInf, EMMC_INF_DATA* pInfData) {
    if (!pEmmcInf || !pInfData) return FALSE;
    const int fd = FS_nOpenCardFile(pEmmcInf, FS_CARD_RECORD_BYTES);
    if (fd < 0) return FALSE;
    char text[513] = {};
    ssize_t n;
    do n = read(fd, text, 512);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n <= 0) return FALSE;
    char* values[3] = {nullptr, nullptr, nullptr};
    const char* const keys[3] = {"FILE", "METHOD", "SIGNATURE"};
    char* p = text;
    for (int line = 0; line < 10 && *p;) {
        while (*p == '\r' || *p == '\n') p++;
        if (!*p) break;
        char* end = p + strcspn(p, "\r\n");
        const char keep = *end;
        *end = '\0';
        for (int k = 0; k < 3; k++)
            if (!values[k]) values[k] = U_EMMC_psParseEmmcInfLine(p, keys[k]);
        *end = keep;
        p = end;
        line++;
    }
    EMMC_METHOD method = EMMC_METHOD_UNDEFINED;
    if (values[1]) {
        if (!strcasecmp(values[1], "COPY"))
            method = EMMC_METHOD_COPY;
        else if (!strcasecmp(values[1], "COMPARE"))
            method = EMMC_METHOD_COMPARE;
        else if (!strcasecmp(values[1], "IMAGE"))
            method = EMMC_METHOD_IMAGE;
    }
    const bool ok = values[0] && values[2] && method != EMMC_METHOD_UNDEFINED && staysOnCard(values[0]);
    if (values[1]) H_MEMORY_vFree(values[1]);
    if (!ok) {
        if (values[0]) H_MEMORY_vFree(values[0]);
        if (values[2]) H_MEMORY_vFree(values[2]);
        return FALSE;
    }
    pInfData->pFileName = values[0];
    pInfData->pSignature = values[2];
    pInfData->eMethod = method;
    return TRUE;
}

BOOLEAN U_EMMC_bCompareDirectory(const char* pDirName1, const char* pDirName2) {
    if (!pDirName1 || !pDirName2) return FALSE;
    std::string one = pDirName1, two = pDirName2;
    if (one.empty() || one.back() != '/') one += "/";
    if (two.empty() || two.back() != '/') two += "/";
    return compareTree(one, two) ? TRUE : FALSE;
}

void U_EMMC_vMessages(char* pcMessage, char* pcDetail) {
    std::lock_guard<std::mutex> lock(s_textLock);
    if (pcMessage) memcpy(pcMessage, s_cMvnMessage, kTextSize);
    if (pcDetail) memcpy(pcDetail, s_cMvnSubMsg, kTextSize);
}

void U_EMMC_vDrawProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    G_BMP_vSet(pBitmap, 0x2080);
    char text[kTextSize];
    U_EMMC_vMessages(text, nullptr);
    U_DIALOG_vDrawDialog(pBitmap, text, U_MENU_pBold17(), nullptr, nullptr, JUSTIFICATION_CENTER,
                         JUSTIFICATION_CENTER);
}

BOOLEAN U_EMMC_bApplies(const EMMC_INF_DATA* pInf) {
    std::string sig;
    const bool differs = !readSignature(sig) || sig != pInf->pSignature;
    return pInf->eMethod == EMMC_METHOD_COPY ? differs : !differs;
}

BOOLEAN U_EMMC_bRunMethod(const EMMC_INF_DATA* pInf, const char* pcSource) {
    const std::string source = pcSource;
    bool ok = false;
    switch (pInf->eMethod) {
        case EMMC_METHOD_COPY:
            if (!exists(source)) {
                setText(s_cMvnSubMsg, "Couldn't find image/directory %s for copy", source.c_str());
            } else if (isDirectory(source)) {
                setText(s_cMvnSubMsg, "Directory %s was copied successfully", source.c_str());
                std::string root = storageRoot();
                if (!root.empty() && root.back() == '/') root.pop_back();
                ok = copyTree(source, root);
            } else {
                setText(s_cMvnSubMsg, "Image %s was copied successfully", source.c_str());
                ok = copyImage(source);
            }
            break;
        case EMMC_METHOD_COMPARE:
            if (!exists(source)) {
                setText(s_cMvnSubMsg, "Couldn't find image/directory %s for compare", source.c_str());
            } else if (isDirectory(source)) {
                ok = compareDirectory(source, pInf->pSignature);
            } else {
                setText(s_cMvnSubMsg, "Image %s was compared successfully", source.c_str());
                ok = compareImage(source);
            }
            break;
        case EMMC_METHOD_IMAGE:
            setText(s_cMvnSubMsg, "Image %s was created successfully", source.c_str());
            ok = imageStorage(source);
            break;
        default:
            break;
    }
    char detail[kTextSize];
    U_EMMC_vMessages(nullptr, detail);
    L_SEMA_Signal(ok ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
    setText(s_cMvnMessage, ok ? "DONE: %s" : "ERROR: %s", detail);
    redraw();
    return ok ? TRUE : FALSE;
}

BOOLEAN U_EMMC_bUpdateeMMC(U32 numID) {
    setText(s_cMvnSubMsg, "%s", "");
    const std::string card = [&] {
        char* root = U_FILE_psCreateDeviceName("mmc", (int)numID);
        std::string s = root ? root : "";
        if (root) H_MEMORY_vFree(root);
        return s;
    }();
    const std::string inf = card + "emmc.inf";
    if (FS_GetFileAttributes(inf.c_str()) == 255) return FALSE;
    EMMC_INF_DATA data = {};
    if (!U_EMMC_bParseEmmcInf(inf.c_str(), &data)) return FALSE;
    if (!U_EMMC_bApplies(&data)) {
        H_MEMORY_vFree(data.pFileName);
        H_MEMORY_vFree(data.pSignature);
        return FALSE;
    }
    const std::string source = card + data.pFileName;
    setText(s_cMvnMessage, "Starting");
    H_DATABASE_bUpdateEverythingBoolean(FCC("SVL9"), TRUE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_VIEW_bRegisterLayer(U_EMMC_vDrawProgressScreen, COLOR_TEST9_PRIORITY, USED_BY_NONE, 0, FCC("SVL9"),
                          TRUE, nullptr, nullptr, nullptr);
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), COLOR_TEST9_PRIORITY, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_UPDATING_CODE, P_NORMAL);
    static const FOURCHARID kKeep[] = {FCC("TMMC"), FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(kKeep);
    L_TASK_Terminate(CHARTTASK);
    redraw();
    L_CLOCK_Sleep(1000);
    U_EMMC_bRunMethod(&data, source.c_str());
    L_CLOCK_Sleep(10000);
    const EMMC_METHOD method = data.eMethod;
    H_MEMORY_vFree(data.pFileName);
    H_MEMORY_vFree(data.pSignature);
    if (method == EMMC_METHOD_COPY) U_RESET_vReset(FALSE, FALSE);
    for (;;) L_CLOCK_Sleep(60000);
}
