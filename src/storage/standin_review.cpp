#include "storage/standin_review.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "graphics/g_png.h"
#include "menu/t_messagebox.h"
#include "platform/dd_path.h"
#include "platform/dd_sd.h"
#include "runtime/error.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"

namespace {

struct ENTRY {
    std::string path;  // the unit's path
    std::string file;
    THUMBNAIL_TYPE type;
    bool valid;
    U32 time;
};

const char* const kFolders[] = {"IMAGES", "SNAPSHOT", "RECORD"};

U32 be32(const U8* p) {
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

std::string device(const std::string& unitPath) {
    return DD_PATH_sDevicePath(unitPath.c_str());
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool endsWithDat(const char* name) {
    const size_t n = strlen(name);
    return n > 4 && strcasecmp(name + n - 4, ".DAT") == 0;
}

// Up to max bytes of a regular file; false when it is not one or cannot be read.
bool readRegular(const std::string& devicePath, std::vector<U8>& out, size_t max) {
    const int fd = FS_nOpenRegularAt(AT_FDCWD, devicePath.c_str());
    if (fd < 0) return false;
    out.resize(max);
    size_t got = 0;
    while (got < max) {
        const ssize_t n = read(fd, out.data() + got, max - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += (size_t)n;
    }
    close(fd);
    out.resize(got);
    return true;
}

// Waypoint validity and time from the first bytes of a thumbnail or recording summary file.
void readWaypointTime(int dirFd, ENTRY& e) {
    U8 head[32];
    e.valid = false;
    e.time = 0;
    const int fd = FS_nOpenRegularAt(dirFd, e.file.c_str());
    if (fd < 0) return;
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    if (e.type == THUMBNAIL_RECORDING_TYPE) {
        if (n >= 24 && head[3]) e.valid = true, e.time = be32(head + 20);
    } else if (n >= 12 && head[1]) {
        e.valid = true, e.time = be32(head + 8);
    }
}

// The entries of one card folder. A folder that is a link is not followed: nothing the browser
// shows or deletes may lie outside the card.
void scanFolder(const std::string& unitFolder, std::vector<ENTRY>& list) {
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, device(unitFolder).c_str());
    if (dirFd < 0) return;
    DIR* d = fdopendir(dirFd);
    if (!d) {
        close(dirFd);
        return;
    }
    while (dirent* de = readdir(d)) {
        if (!endsWithDat(de->d_name)) continue;
        struct stat st;
        if (fstatat(dirFd, de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        ENTRY e;
        e.file = de->d_name;
        e.path = unitFolder + "/" + de->d_name;
        if (e.path.size() >= THUMBNAIL_NAME_SIZE) continue;
        e.type =
            (de->d_name[0] == 'R' || de->d_name[0] == 'r') ? THUMBNAIL_RECORDING_TYPE : THUMBNAIL_IMAGE_TYPE;
        readWaypointTime(dirFd, e);
        list.push_back(e);
    }
    closedir(d);
}

std::vector<ENTRY> buildList() {
    std::vector<ENTRY> list;
    for (int slot = 0; slot < 2; slot++) {
        char mount[24];
        snprintf(mount, sizeof mount, "/mnt/mmc%d", slot);
        if (!isDirectory(device(mount))) continue;
        for (const char* folder : kFolders) scanFolder(std::string(mount) + "/" + folder, list);
    }
    std::stable_sort(list.begin(), list.end(), [](const ENTRY& a, const ENTRY& b) {
        if (a.valid != b.valid) return a.valid;
        if (a.valid && a.time != b.time) return a.time > b.time;
        if (a.file != b.file) return a.file < b.file;
        return a.path < b.path;
    });
    return list;
}

// The thumbnail list, kept between look-ups (the view task asks several times a frame) and built
// again by the card task when a card comes or goes and after it saves or deletes.
std::mutex s_listLock;
std::vector<ENTRY> s_list;

THUMBNAIL_TYPE give(const std::vector<ENTRY>& list, size_t i, char* name, U32* pos) {
    if (name) snprintf(name, THUMBNAIL_NAME_SIZE, "%s", list[i].path.c_str());
    if (pos) *pos = (U32)i + 1;
    return list[i].type;
}

THUMBNAIL_TYPE none(char* name, U32* pos) {
    if (pos) *pos = 0;
    if (name) snprintf(name, THUMBNAIL_NAME_SIZE, "%s", None_Text[0]);
    return THUMBNAIL_NONE;
}

bool imagesOnly(const ENTRY& e) {
    return e.type == THUMBNAIL_IMAGE_TYPE;
}

THUMBNAIL_TYPE findEnd(bool last, bool images, char* name, U32* pos) {
    std::lock_guard<std::mutex> lock(s_listLock);
    const std::vector<ENTRY>& list = s_list;
    if (last) {
        for (size_t i = list.size(); i-- > 0;)
            if (!images || imagesOnly(list[i])) return give(list, i, name, pos);
    } else {
        for (size_t i = 0; i < list.size(); i++)
            if (!images || imagesOnly(list[i])) return give(list, i, name, pos);
    }
    return THUMBNAIL_NONE;
}

THUMBNAIL_TYPE findStep(const char* current, int step, bool images, char* name, U32* pos) {
    std::lock_guard<std::mutex> lock(s_listLock);
    const std::vector<ENTRY>& list = s_list;
    for (size_t i = 0; i < list.size(); i++) {
        if (list[i].path != current) continue;
        for (long j = (long)i + step; j >= 0 && j < (long)list.size(); j += step)
            if (!images || imagesOnly(list[(size_t)j])) return give(list, (size_t)j, name, pos);
        break;
    }
    return none(name, pos);
}

void cardSizes(const std::string& unitPath, THUMBNAIL_HEADER_TYPE* slot) {
    slot->u32CardSizeKB = slot->u32CardAvailableKB = 0;
    if (unitPath.size() < 9) return;
    struct statvfs vs;
    if (statvfs(device(unitPath.substr(0, 9)).c_str(), &vs) != 0) return;
    slot->u32CardSizeKB = (U32)std::min<unsigned long long>(
        (unsigned long long)vs.f_blocks * vs.f_frsize / 1024, 0xFFFFFFFFull);
    slot->u32CardAvailableKB = (U32)std::min<unsigned long long>(
        (unsigned long long)vs.f_bavail * vs.f_frsize / 1024, 0xFFFFFFFFull);
}

void readWaypoint(const U8* p, WAYPOINT_V2* w) {
    w->u8Status = p[0] & 63;
    w->u8Icon = p[1];
    w->u16Depth = (U16)(p[2] << 8 | p[3]);
    w->u32DateTime = be32(p + 4);
    w->pt.x = (S32)be32(p + 8);
    w->pt.y = (S32)be32(p + 12);
    memcpy(w->sName, p + 16, sizeof w->sName);
    w->sName[sizeof w->sName - 1] = '\0';
}

bool readWhole(const std::string& unitPath, std::vector<U8>& out, size_t expected) {
    return readRegular(device(unitPath), out, expected + 1) && out.size() == expected;
}

void loadThumbnail(MSG_LOAD_THUMBNAIL* m) {
    THUMBNAIL_HEADER_TYPE* slot = m->pThumbnailDestination;
    const std::string path = m->pFilename ? m->pFilename : "";
    std::vector<U8> data;
    if (slot && slot->snapshot && readWhole(path, data, THUMBNAIL_FILE_SIZE)) {
        THUMBNAIL_DATA_FILE* t = slot->snapshot;
        t->Header.Version = data[0];
        t->Header.WaypointValid = data[1];
        t->Header.Priority = data[2];
        readWaypoint(data.data() + 4, &t->Header.Image_Waypoint);
        for (U32 i = 0; i < THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT; i++)
            t->ImageData[i] = (COLOR)(data[32 + 2 * i] << 8 | data[33 + 2 * i]);
    } else if (slot) {
        slot->bWrongSizeThumbnail = TRUE;
    }
    if (slot) cardSizes(path, slot);
}

std::string withoutExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.find('.', slash == std::string::npos ? 0 : slash);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

void deleteEntry(const ENTRY& e) {
    const std::string base = withoutExtension(e.path);
    // unlink removes a link itself, never what it points to.
    unlink(device(e.path).c_str());
    if (e.type == THUMBNAIL_IMAGE_TYPE) {
        unlink(device(base + ".PNG").c_str());
        return;
    }
    // A recording's beam files live in the folder named after it; a link in its place is removed,
    // not followed, and so are links inside it.
    const std::string folder = device(base);
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        unlink(folder.c_str());
        return;
    }
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, folder.c_str());
    if (dirFd < 0) return;
    if (DIR* d = fdopendir(dirFd)) {
        while (dirent* de = readdir(d)) {
            if (strcmp(de->d_name, ".") == 0 || strcmp(de->d_name, "..") == 0) continue;
            struct stat inner;
            if (fstatat(dirFd, de->d_name, &inner, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(inner.st_mode))
                unlinkat(dirFd, de->d_name, 0);
        }
        closedir(d);
    } else {
        close(dirFd);
    }
    rmdir(folder.c_str());
}

void deleteImage(MSG_DELETE_IMAGE* m) {
    m->FileName[sizeof m->FileName - 1] = '\0';
    // From a fresh scan: what is deleted is what the card holds now.
    const std::vector<ENTRY> list = buildList();
    const bool allImages = strcmp(m->FileName, "all images") == 0;
    const bool allRecordings = strcmp(m->FileName, "all recordings") == 0;
    for (const ENTRY& e : list) {
        if ((allImages && e.type == THUMBNAIL_IMAGE_TYPE) ||
            (allRecordings && e.type == THUMBNAIL_RECORDING_TYPE) ||
            (!allImages && !allRecordings && e.path == m->FileName))
            deleteEntry(e);
    }
    T_MMC_vRescanThumbnails();
    if (allImages || allRecordings)
        T_VIEW_vDeleteAllComplete();
    else
        T_VIEW_vDeleteComplete();
}

// The first card slot holding a mounted card that takes writing, or -1.
int writableSlot() {
    for (U8 slot = 0; slot < DD_SD_SLOTS; slot++) {
        const CARD_PRESENT c = DD_SD_eReadCardType(slot);
        if ((c == SD_CARD_PRESENT || c == MMC_CARD_PRESENT || c == HCSD_CARD_PRESENT) &&
            DD_SD_bIsHardwareWriteEnabled(slot))
            return slot;
    }
    return -1;
}

// The thumbnail file of a screen: 200 x 120 pixels, every fourth, the first stored row drawn lowest.
std::vector<U8> thumbnailFile(const BITMAP* b) {
    std::vector<U8> file(THUMBNAIL_FILE_SIZE, 0);
    file[0] = 1;
    const U16* px = reinterpret_cast<const U16*>(b->pBuffer);
    const U32 pitch = b->__u32PixelWidthOfBuffer;
    const U32 rows = (U32)b->pixels_high;
    for (U32 ty = 0; ty < THUMBNAIL_HEIGHT; ty++) {
        const U32 logicalY = ty * 4;
        if (logicalY >= rows) break;
        const U16* row = px + (size_t)(rows - 1 - logicalY) * pitch;
        for (U32 tx = 0; tx < THUMBNAIL_WIDTH && tx * 4 < (U32)b->pixels_wide; tx++) {
            const U16 c = row[tx * 4];
            U8* out = &file[32 + 2 * (ty * THUMBNAIL_WIDTH + tx)];
            out[0] = (U8)(c >> 8);
            out[1] = (U8)c;
        }
    }
    return file;
}

bool writeFile(const std::string& devicePath, const std::vector<U8>& data) {
    const int fd = FS_nCreateRegularAt(AT_FDCWD, devicePath.c_str());
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += (size_t)n;
    }
    const bool ok = done == data.size() && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

// Both files go under temporary names first and are renamed when whole, the thumbnail (what the
// list shows) last: a full or failing card leaves nothing behind and "SFID" is not advanced.
bool saveSnapshotFiles(const BITMAP* b) {
    const int slot = writableSlot();
    if (!b || slot < 0) {
        log_me("snapshot not saved: no writable card");
        return false;
    }
    char folder[32];
    snprintf(folder, sizeof folder, "/mnt/mmc%d/SNAPSHOT", slot);
    if (mkdir(device(folder).c_str(), 0777) != 0 && errno != EEXIST) {
        log_me("snapshot not saved: %s: %s", folder, strerror(errno));
        return false;
    }
    U32 last = 0;
    H_DATABASE_bFetchU32(FCC("SFID"), &last);
    U32 number = 0;
    for (U32 k = 1; k <= 99999 && number == 0; k++) {
        const U32 candidate = (last + k - 1) % 99999 + 1;
        char name[64];
        snprintf(name, sizeof name, "%s/S%05u.DAT", folder, (unsigned)candidate);
        struct stat st;
        if (lstat(device(name).c_str(), &st) != 0 && errno == ENOENT) number = candidate;
    }
    if (number == 0) {
        log_me("snapshot not saved: no free number");
        return false;
    }
    char base[64];
    snprintf(base, sizeof base, "%s/S%05u", folder, (unsigned)number);
    const std::string picture = device(std::string(base) + ".PNG"),
                      thumb = device(std::string(base) + ".DAT");
    const std::string pictureTemp = device(std::string(base) + ".PTM"),
                      thumbTemp = device(std::string(base) + ".TTM");
    const bool ok = G_PNG_bWriteBitmap(pictureTemp.c_str(), b) && writeFile(thumbTemp, thumbnailFile(b)) &&
                    rename(pictureTemp.c_str(), picture.c_str()) == 0 &&
                    rename(thumbTemp.c_str(), thumb.c_str()) == 0;
    if (!ok) {
        log_me("snapshot not saved: %s: %s", base, strerror(errno));
        unlink(pictureTemp.c_str());
        unlink(thumbTemp.c_str());
        // The picture alone is no snapshot: the list shows the thumbnail.
        struct stat st;
        if (lstat(thumb.c_str(), &st) != 0) unlink(picture.c_str());
        return false;
    }
    H_DATABASE_bUpdateValueU32(FCC("SFID"), number, P_NORMAL);
    return true;
}

void saveSnapshot(MSG_GET_SCREEN_DUMP* m) {
    const bool saved = saveSnapshotFiles(m->pBitmap);
    if (saved) {
        T_MMC_vRescanThumbnails();
        L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    } else {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        T_MESSAGEBOX_vSetupInfoMessage(Snapshot_Not_Saved[nCurrentLanguage()], 3);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
    // Capturing is allowed again either way; only a saved snapshot is jumped to.
    if (saved)
        T_VIEW_vSnapshotSaveComplete();
    else
        T_VIEW_vSnapshotSaveFailed();
}

}  // namespace

U32 T_MMC_u32ThumbNailsInList(void) {
    std::lock_guard<std::mutex> lock(s_listLock);
    return (U32)s_list.size();
}

void T_MMC_vRescanThumbnails(void) {
    std::vector<ENTRY> list = buildList();
    std::lock_guard<std::mutex> lock(s_listLock);
    s_list.swap(list);
}

THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* name, U32* pos) {
    return findEnd(false, false, name, pos);
}
THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* name, U32* pos) {
    return findEnd(true, false, name, pos);
}
THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* current, char* name, U32* pos) {
    return findStep(current, 1, false, name, pos);
}
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* current, char* name, U32* pos) {
    return findStep(current, -1, false, name, pos);
}
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* name, U32* pos) {
    return findEnd(false, true, name, pos);
}
THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* name, U32* pos) {
    return findEnd(true, true, name, pos);
}
THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* current, char* name, U32* pos) {
    return findStep(current, 1, true, name, pos);
}
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* current, char* name, U32* pos) {
    return findStep(current, -1, true, name, pos);
}

THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* name, THUMBNAIL_TYPE type, U32* pos) {
    U32 counter = 0;
    if (type == THUMBNAIL_IMAGE_TYPE)
        H_DATABASE_bFetchU32(FCC("SFID"), &counter);
    else if (type == THUMBNAIL_RECORDING_TYPE)
        H_DATABASE_bFetchU32(FCC("SFSR"), &counter);
    else
        return THUMBNAIL_NONE;
    char file[16];
    snprintf(file, sizeof file, "%c%05u.DAT", type == THUMBNAIL_IMAGE_TYPE ? 'S' : 'R', (unsigned)counter);
    std::lock_guard<std::mutex> lock(s_listLock);
    const std::vector<ENTRY>& list = s_list;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].type == type && strcasecmp(list[i].file.c_str(), file) == 0)
            return give(list, i, name, pos);
    return THUMBNAIL_NONE;
}

BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpenFile, char* pFilename) {
    if (!bOpenFile) return TRUE;
    if (!pFilename) return FALSE;
    const std::string folder = withoutExtension(pFilename);
    int beams = 0;
    for (int n = 0; n <= 4; n++) {
        char son[64], idx[64];
        snprintf(son, sizeof son, "%s/B%03d.SON", folder.c_str(), n);
        snprintf(idx, sizeof idx, "%s/B%03d.IDX", folder.c_str(), n);
        if (access(device(son).c_str(), R_OK) == 0 && access(device(idx).c_str(), R_OK) == 0) beams++;
    }
    return beams > 0;
}

void T_MMC_vInvalidateThumbNailList(void) {
    T_MMC_vRescanThumbnails();
}

BOOLEAN T_MMC_bHandleReviewMail(GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_SCREEN_DUMP:
            saveSnapshot(reinterpret_cast<MSG_GET_SCREEN_DUMP*>(pMsg));
            return TRUE;
        case CMD_ID_DELETE_IMAGE:
            deleteImage(reinterpret_cast<MSG_DELETE_IMAGE*>(pMsg));
            return TRUE;
        case CMD_ID_LOAD_THUMBNAIL:
        case CMD_ID_LOAD_RECORDING: {
            auto* m = reinterpret_cast<MSG_LOAD_THUMBNAIL*>(pMsg);
            if (pMsg->Cmd == CMD_ID_LOAD_RECORDING) {
                T_MMC_vLoadRecordingHeader(m->pFilename, m->pThumbnailDestination);
                m->pFilename = nullptr;
                return TRUE;
            }
            loadThumbnail(m);
            if (m->pFilename) H_MEMORY_vFree(m->pFilename);
            m->pFilename = nullptr;
            return TRUE;
        }
        default:
            return FALSE;
    }
}
