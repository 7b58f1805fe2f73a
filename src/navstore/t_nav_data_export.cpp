// The card export of the whole store: DATA.QNV with every slot and route, one NNN.ZJ per track.
// Files are written under temporary names and renamed when complete, so a card that fills up or
// goes away never loses the export it already holds; stale files go only after a whole export.

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <set>
#include <string>
#include <vector>

#include "nav/t_nav_alarm.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr_internal.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "storage/standin_card.h"
#include "texts/u_text_nav.h"

using namespace twr;

namespace {

constexpr const char* kTemp = ".new";

// "QNV" or "ZJ" without regard to case: the files the format owns.
bool bOwnedFile(const char* name) {
    const char* dot = strrchr(name, '.');
    return dot && (strcasecmp(dot + 1, "QNV") == 0 || strcasecmp(dot + 1, "ZJ") == 0);
}

bool bWriteAll(FILE* f, const void* p, size_t n) {
    return fwrite(p, 1, n, f) == n;
}

// Closes and checks the close, which reports a card that filled up on the last block.
bool bClose(FILE* f) {
    const bool flushed = fflush(f) == 0;
    return fclose(f) == 0 && flushed;
}

bool bExportWaypointsAndRoutes(const std::string& temp) {
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    T_NAV_DATA_vFillBufferInitWaypoints();
    U8 segment[NAV_SEGMENT_SIZE];
    for (;;) {
        const U32 n = T_NAV_DATA_u32FillBufferSegment(segment, nullptr);
        if (n == 0) break;
        if (!bWriteAll(f, segment, n)) {
            T_NAV_DATA_vFillBufferAbandon();
            fclose(f);
            remove(temp.c_str());
            return false;
        }
    }
    if (!bClose(f)) {
        remove(temp.c_str());
        return false;
    }
    return true;
}

bool bExportTrack(U16 index, const std::string& temp, U8* block) {
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    const NAV_DATA_STRUCTURE_HEADER h = {1, 3, 0, index, 0};
    memcpy(block, &h, sizeof h);
    const TRACK* t = T_NAV_NVRAM_pLoadTrack(index);
    memcpy(block + sizeof h, t, sizeof(TRACK));
    T_NAV_NVRAM_vReleaseTrack();
    T_NAV_DATA_vHostToBigEndian(block);
    const bool ok = bWriteAll(f, block, NAV_ITEM_TRACK_SIZE);
    if (!bClose(f) || !ok) {
        remove(temp.c_str());
        return false;
    }
    return true;
}

void vEnd(bool ok) {
    H_DATABASE_bUpdateValueBoolean(FCC("CSNE"), FALSE, P_NORMAL);
    T_NAV_vSetNavUINote(ok ? Export_Success : Export_Fail, nullptr, FALSE);
}

}  // namespace

void T_NAV_DATA_vExportAllTracksWaypointsRoutes(void) {
    static const char* const kFolder[] = {"TESSIX", nullptr};
    char* folder = T_MMC_pcDeviceMakeDirectory(kFolder, nullptr);
    if (!folder) return vEnd(false);
    const std::string dir = folder;
    free(folder);

    vLock();
    std::vector<std::string> written;  // final names, their temporaries complete
    bool ok = true;
    const std::string data = dir + "/DATA.QNV";
    if (bExportWaypointsAndRoutes(data + kTemp))
        written.push_back(data);
    else
        ok = false;
    U8* block = (U8*)malloc(NAV_ITEM_TRACK_SIZE);
    if (!block) ok = false;
    for (U16 i = 0; block && i < MAX_TRACKS; i++) {
        if (s_TrackHeader[i].u16Count == 0) continue;
        char name[512];
        snprintf(name, sizeof name, "%s/%03d.%s", dir.c_str(), i, "ZJ");
        if (bExportTrack(i, std::string(name) + kTemp, block))
            written.push_back(name);
        else
            ok = false;
    }
    free(block);
    std::set<std::string> kept;
    for (const std::string& name : written) {
        if (rename((name + kTemp).c_str(), name.c_str()) != 0) {
            remove((name + kTemp).c_str());
            ok = false;
            continue;
        }
        kept.insert(name.substr(name.rfind('/') + 1));
    }
    if (ok) {
        if (FS_DIR* d = FS_OpenDir(dir.c_str())) {
            std::vector<std::string> stale;
            while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
                char name[256];
                FS_DirEnt2Name(e, name);
                if (bOwnedFile(name) && !kept.count(name)) stale.push_back(dir + "/" + name);
            }
            FS_CloseDir(d);
            for (const std::string& s : stale) remove(s.c_str());
        }
    }
    vUnlock();
    vEnd(ok);
}
