#include "storage/standin_review.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "graphics/g_png.h"
#include "platform/dd_path.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "storage/standin_card.h"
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

// Waypoint validity and time from the first bytes of a thumbnail or recording summary file.
void readWaypointTime(ENTRY& e) {
    U8 head[32];
    FILE* f = fopen(device(e.path).c_str(), "rb");
    e.valid = false;
    e.time = 0;
    if (!f) return;
    const size_t n = fread(head, 1, sizeof head, f);
    fclose(f);
    if (e.type == THUMBNAIL_RECORDING_TYPE) {
        if (n >= 24 && head[3]) e.valid = true, e.time = be32(head + 20);
    } else if (n >= 12 && head[1]) {
        e.valid = true, e.time = be32(head + 8);
    }
}

// Rebuilt at every look-up: the stand-in keeps no list that could go stale.
std::vector<ENTRY> buildList() {
    std::vector<ENTRY> list;
    for (int slot = 0; slot < 2; slot++) {
        char mount[24];
        snprintf(mount, sizeof mount, "/mnt/mmc%d", slot);
        if (!isDirectory(device(mount))) continue;
        for (const char* folder : kFolders) {
            const std::string unitFolder = std::string(mount) + "/" + folder;
            DIR* d = opendir(device(unitFolder).c_str());
            if (!d) continue;
            while (dirent* de = readdir(d)) {
                if (!endsWithDat(de->d_name)) continue;
                ENTRY e;
                e.file = de->d_name;
                e.path = unitFolder + "/" + de->d_name;
                if (e.path.size() >= THUMBNAIL_NAME_SIZE) continue;
                e.type = (de->d_name[0] == 'R' || de->d_name[0] == 'r') ? THUMBNAIL_RECORDING_TYPE
                                                                        : THUMBNAIL_IMAGE_TYPE;
                readWaypointTime(e);
                list.push_back(e);
            }
            closedir(d);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const ENTRY& a, const ENTRY& b) {
        if (a.valid != b.valid) return a.valid;
        if (a.valid && a.time != b.time) return a.time > b.time;
        if (a.file != b.file) return a.file < b.file;
        return a.path < b.path;
    });
    return list;
}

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
    const std::vector<ENTRY> list = buildList();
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
    const std::vector<ENTRY> list = buildList();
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
    w->status = p[0];
    w->icon = p[1];
    w->depth = (U16)(p[2] << 8 | p[3]);
    w->u32DateTime = be32(p + 4);
    w->position.x = (S32)be32(p + 8);
    w->position.y = (S32)be32(p + 12);
    memcpy(w->sName, p + 16, sizeof w->sName);
    w->sName[sizeof w->sName - 1] = '\0';
}

bool readWhole(const std::string& unitPath, std::vector<U8>& out, size_t expected) {
    FILE* f = fopen(device(unitPath).c_str(), "rb");
    if (!f) return false;
    out.resize(expected + 1);
    const size_t n = fread(out.data(), 1, expected + 1, f);
    fclose(f);
    return n == expected;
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

void loadRecording(MSG_LOAD_THUMBNAIL* m) {
    THUMBNAIL_HEADER_TYPE* slot = m->pThumbnailDestination;
    const std::string path = m->pFilename ? m->pFilename : "";
    std::vector<U8> d;
    if (slot && slot->recording && readWhole(path, d, RECORDING_SUMMARY_SIZE)) {
        SONAR_RECORD_THUMB_HEADER* r = slot->recording;
        r->u8Version = d[0];
        r->u8WaterType = d[1];
        r->u8BatteryVoltage = d[2];
        r->bWaypointValid = d[3];
        r->u32ModelNumber = be32(&d[4]);
        r->u32Temperature = be32(&d[8]);
        r->u32Pressure = be32(&d[12]);
        readWaypoint(&d[16], &r->RecordingStartWaypoint);
        r->u32NumberOfPings = be32(&d[44]);
        r->u32TotalTimeMs = be32(&d[48]);
        r->u32PingSizeBytes = be32(&d[52]);
        r->u32FirstPingPeriodMs = be32(&d[56]);
        r->u32BeamMask = be32(&d[60]);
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
    unlink(device(e.path).c_str());
    if (e.type == THUMBNAIL_IMAGE_TYPE) {
        unlink(device(base + ".PNG").c_str());
        return;
    }
    // A recording's beam files live in the folder named after it.
    const std::string folder = device(base);
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* de = readdir(d)) {
            if (de->d_name[0] == '.') continue;
            unlink((folder + "/" + de->d_name).c_str());
        }
        closedir(d);
        rmdir(folder.c_str());
    }
}

void deleteImage(MSG_DELETE_IMAGE* m) {
    m->FileName[sizeof m->FileName - 1] = '\0';
    const std::vector<ENTRY> list = buildList();
    const bool allImages = strcmp(m->FileName, "all images") == 0;
    const bool allRecordings = strcmp(m->FileName, "all recordings") == 0;
    for (const ENTRY& e : list) {
        if ((allImages && e.type == THUMBNAIL_IMAGE_TYPE) ||
            (allRecordings && e.type == THUMBNAIL_RECORDING_TYPE) ||
            (!allImages && !allRecordings && e.path == m->FileName))
            deleteEntry(e);
    }
    if (allImages || allRecordings)
        T_VIEW_vDeleteAllComplete();
    else
        T_VIEW_vDeleteComplete();
}

// The first card slot that is mounted, or -1.
int writableSlot() {
    for (int slot = 0; slot < 2; slot++) {
        char mount[24];
        snprintf(mount, sizeof mount, "/mnt/mmc%d", slot);
        if (isDirectory(device(mount))) return slot;
    }
    return -1;
}

void saveSnapshot(MSG_GET_SCREEN_DUMP* m) {
    const BITMAP* b = m->pBitmap;
    const int slot = writableSlot();
    if (b && slot >= 0) {
        char folder[32];
        snprintf(folder, sizeof folder, "/mnt/mmc%d/SNAPSHOT", slot);
        mkdir(device(folder).c_str(), 0777);
        U32 last = 0;
        H_DATABASE_bFetchU32(FCC("SFID"), &last);
        U32 number = 0;
        for (U32 k = 1; k <= 99999 && number == 0; k++) {
            const U32 candidate = (last + k - 1) % 99999 + 1;
            char name[64];
            snprintf(name, sizeof name, "%s/S%05u.DAT", folder, (unsigned)candidate);
            if (access(device(name).c_str(), F_OK) != 0) number = candidate;
        }
        if (number != 0) {
            char base[64];
            snprintf(base, sizeof base, "%s/S%05u", folder, (unsigned)number);
            G_PNG_bWriteBitmap(device(std::string(base) + ".PNG").c_str(), b);
            std::vector<U8> file(THUMBNAIL_FILE_SIZE, 0);
            file[0] = 1;
            const U16* px = reinterpret_cast<const U16*>(b->pBuffer);
            const U32 pitch = b->__u32PixelWidthOfBuffer;
            const U32 rows = (U32)b->pixels_high;
            for (U32 ty = 0; ty < THUMBNAIL_HEIGHT; ty++) {
                // The first stored row is drawn lowest: it comes from the bottom of the screen.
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
            if (FILE* f = fopen(device(std::string(base) + ".DAT").c_str(), "wb")) {
                fwrite(file.data(), 1, file.size(), f);
                fclose(f);
            }
            H_DATABASE_bUpdateValueU32(FCC("SFID"), number, P_NORMAL);
        }
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
    T_VIEW_vSnapshotSaveComplete();
}

void loadBitmap(MSG_LOAD_BITMAP* m) {
    const bool stale = m->pu32LatestRequestID && m->pu32LatestRequestID->load() != m->u32RequestID;
    if (!stale && m->pBitmap && m->pFileName) {
        BITMAP* b = m->pBitmap;
        G_BMP_vSet(b, gCOLOR_pcolColorTable[34]);
        G_PNG_bReadRGB565(device(m->pFileName).c_str(), reinterpret_cast<U16*>(b->pBuffer),
                          (U32)b->pixels_wide, (U32)b->pixels_high, b->__u32PixelWidthOfBuffer);
    }
    if (m->ackSema) L_SEMA_Signal(m->ackSema);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

}  // namespace

U32 T_MMC_u32ThumbNailsInList(void) {
    return (U32)buildList().size();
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
        counter = T_MMC_u32RecordingCounter();
    else
        return THUMBNAIL_NONE;
    char file[16];
    snprintf(file, sizeof file, "%c%05u.DAT", type == THUMBNAIL_IMAGE_TYPE ? 'S' : 'R', (unsigned)counter);
    const std::vector<ENTRY> list = buildList();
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

U32 T_MMC_u32RecordingCounter(void) {
    return 0;
}

BOOLEAN T_MMC_bHandleReviewMail(GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_SCREEN_DUMP:
            saveSnapshot(reinterpret_cast<MSG_GET_SCREEN_DUMP*>(pMsg));
            return TRUE;
        case CMD_ID_LOAD_BMP: {
            auto* m = reinterpret_cast<MSG_LOAD_BITMAP*>(pMsg);
            loadBitmap(m);
            if (m->pFileName) H_MEMORY_vFree(m->pFileName);
            m->pFileName = nullptr;
            return TRUE;
        }
        case CMD_ID_DELETE_IMAGE:
            deleteImage(reinterpret_cast<MSG_DELETE_IMAGE*>(pMsg));
            return TRUE;
        case CMD_ID_LOAD_THUMBNAIL:
        case CMD_ID_LOAD_RECORDING: {
            auto* m = reinterpret_cast<MSG_LOAD_THUMBNAIL*>(pMsg);
            if (pMsg->Cmd == CMD_ID_LOAD_THUMBNAIL)
                loadThumbnail(m);
            else
                loadRecording(m);
            if (m->pFilename) H_MEMORY_vFree(m->pFilename);
            m->pFilename = nullptr;
            return TRUE;
        }
        default:
            return FALSE;
    }
}

void T_MMC_vMain(void) {
    if (H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the SD Card Task Mailbox");
    const SEMA waitList[] = {SEMA_MBOX_MMC, 0};
    for (;;) {
        L_SEMA_WaitMultiple(waitList);
        while (MsgHeader* msg = L_MBOX_Receive(M_MMC)) {
            if (!T_MMC_bHandleNavMail(reinterpret_cast<GENERIC_MESSAGE*>(msg)))
                T_MMC_bHandleReviewMail(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
    }
}
