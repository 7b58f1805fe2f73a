// A card as the card task finds it in a slot: its folders are scanned into the thumbnail list, the
// list is walked both ways, every entry's thumbnail or recording summary and picture are loaded,
// the last entry is deleted by name, then all snapshots or all recordings. The input is a list of entries:
//   folder (1 byte: IMAGES, SNAPSHOT, RECORD, or a recording's folder R00001 in RECORD), kind
//   (1 byte: regular file, folder, FIFO, link to the card's root, link to a file), name length
//   (1 byte, at most 20) and name (dots and letters as given, '/' and NUL replaced), content
//   length (2 bytes, little-endian) and content (fewer at the end of the input).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/lsvc_objects.h"
#include "storage/t_mmc_internal.h"
#include "storage/t_mmc_review.h"

namespace {

constexpr const char* kFolders[] = {"IMAGES", "SNAPSHOT", "RECORD", "RECORD/R00001"};

struct Unit {
    tessix_test::TempDir root, data;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        CARD_FLAGS f = {};
        f.bCardPresent = 1;
        f.bWriteEnabled = 1;
        T_MMC_vSetCardFlags(0, f);
    }
};

const std::string& cardDir() {
    static Unit unit;
    static const std::string card = unit.root.path() + "/mnt/mmc0";
    return card;
}

void writeCard(const std::string& card, const uint8_t* data, size_t size) {
    std::filesystem::remove_all(card);
    for (const char* f : kFolders) std::filesystem::create_directories(card + "/" + f);
    size_t at = 0;
    while (size - at >= 5) {
        const uint8_t* h = data + at;
        const char* folder = kFolders[h[0] % 4];
        const unsigned kind = h[1] % 5;
        const size_t nameLength = h[2] % 21;
        at += 3;
        if (size - at < nameLength + 2) break;
        std::string name((const char*)data + at, nameLength);
        at += nameLength;
        for (char& c : name)
            if (c == '/' || c == '\0') c = '_';
        if (name.empty() || name == "." || name == "..") name = "S00001.DAT";
        size_t n = (size_t)data[at] | (size_t)data[at + 1] << 8;
        at += 2;
        if (n > size - at) n = size - at;
        const std::string path = card + "/" + folder + "/" + name;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        switch (kind) {
            case 0:
                if (FILE* f = fopen(path.c_str(), "wb")) {
                    if (n) fwrite(data + at, 1, n, f);
                    fclose(f);
                }
                break;
            case 1:
                mkdir(path.c_str(), 0755);
                break;
            case 2:
                mkfifo(path.c_str(), 0644);
                break;
            case 3:
                symlink(card.c_str(), path.c_str());
                break;
            default:
                symlink("S00001.DAT", path.c_str());
                break;
        }
        at += n;
    }
}

THUMBNAIL_DATA_FILE s_thumbnail;
SONAR_RECORD_THUMB_HEADER s_recording;

void load(const char* name, THUMBNAIL_TYPE type) {
    THUMBNAIL_HEADER_TYPE slot = {};
    slot.eType = type;
    slot.snapshot = &s_thumbnail;
    slot.recording = &s_recording;
    MSG_LOAD_THUMBNAIL m = {};
    m.header.Cmd = type == THUMBNAIL_RECORDING_TYPE ? CMD_ID_LOAD_RECORDING : CMD_ID_LOAD_THUMBNAIL;
    m.pFilename = U_UTILS_strdup(name);
    m.pThumbnailDestination = &slot;
    T_MMC_bHandleReviewMail(&m.header);
    if (type == THUMBNAIL_IMAGE_TYPE && !slot.bWrongSizeThumbnail) {
        static std::vector<U16> page(800 * 480);
        BITMAP b = {};
        b.pBuffer = reinterpret_cast<U32*>(page.data());
        b.pixels_wide = 800;
        b.pixels_high = 480;
        b.__u32PixelWidthOfBuffer = 800;
        MSG_LOAD_BITMAP p = {};
        p.header.Cmd = CMD_ID_LOAD_BMP;
        p.pBitmap = &b;
        std::string picture = name;
        picture.replace(picture.size() - 3, 3, "PNG");
        p.pFileName = U_UTILS_strdup(picture.c_str());
        T_MMC_vHandleLoadBitmap(&p.header);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& card = cardDir();
    writeCard(card, data, size);
    T_MMC_vInvalidateThumbNailList();
    char name[THUMBNAIL_NAME_SIZE], next[THUMBNAIL_NAME_SIZE];
    U32 position = 0, steps = 0;
    THUMBNAIL_TYPE type = T_MMC_eFindFirstThumbNail(name, &position);  // builds the list
    const U32 count = T_MMC_u32ThumbNailsInList();
    while (type != THUMBNAIL_NONE) {
        if (++steps > count || position != steps || strlen(name) >= THUMBNAIL_NAME_SIZE) abort();
        load(name, type);
        type = T_MMC_eFindNextThumbNail(name, next, &position);
        memcpy(name, next, sizeof name);
    }
    if (steps != count) abort();
    for (type = T_MMC_eFindLastThumbNailImage(name, &position); type != THUMBNAIL_NONE;) {
        if (type != THUMBNAIL_IMAGE_TYPE || position == 0 || position > count) abort();
        type = T_MMC_eFindPreviousThumbNailImage(name, next, &position);
        memcpy(name, next, sizeof name);
    }
    for (type = T_MMC_eFindFirstThumbNailImage(name, &position); type != THUMBNAIL_NONE;) {
        if (type != THUMBNAIL_IMAGE_TYPE || position == 0 || position > count) abort();
        type = T_MMC_eFindNextThumbNailImage(name, next, &position);
        memcpy(name, next, sizeof name);
    }
    if (T_MMC_eFindLastThumbNail(name, &position) != THUMBNAIL_NONE) {
        if (position != count) abort();
        MSG_DELETE_IMAGE d = {};
        d.header.Cmd = CMD_ID_DELETE_IMAGE;
        snprintf(d.FileName, sizeof d.FileName, "%s", name);
        T_MMC_bHandleReviewMail(&d.header);
        if (T_MMC_u32ThumbNailsInList() != count - 1) abort();
    }
    if (count) {
        MSG_DELETE_IMAGE d = {};
        d.header.Cmd = CMD_ID_DELETE_IMAGE;
        snprintf(d.FileName, sizeof d.FileName, "%s", size % 2 ? "all recordings" : "all images");
        T_MMC_bHandleReviewMail(&d.header);
    }
    return 0;
}
