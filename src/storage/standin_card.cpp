/*
 * Finds or makes the navigation folder on a card, offers imports, passes export commands on to the
 * navigation store and keeps a lock flag for each slot. Cards are looked up as directories below
 * the device path.
 */
#include "storage/standin_card.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <string>

#include "base/u_file.h"
#include "navstore/t_nav_data.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"

namespace {

bool bIsDirectory(const std::string& path) {
    struct stat st;
    // A path that cannot be examined counts as no directory.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

char* pcCopy(const std::string& s) {
    // The block comes from malloc because the caller releases it with free; null when memory runs
    // out.
    char* p = (char*)malloc(s.size() + 1);
    if (p) memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

}  // namespace

char* T_MMC_pcDeviceMakeDirectory(const char* const* ppcFolders, const U32*) {
    if (!ppcFolders || !ppcFolders[0]) return nullptr;
    std::string firstCard;
    for (int slot = 0; slot < 2; slot++) {
        char mount[24];
        snprintf(mount, sizeof mount, "/mnt/mmc%d", slot);
        const std::string card = DD_PATH_sDevicePath(mount);
        if (!bIsDirectory(card)) continue;
        // The first card is only remembered here, since an existing folder on the second card wins
        // over making a new one on the first.
        if (firstCard.empty()) firstCard = card;
        for (const char* const* f = ppcFolders; *f; f++)
            if (bIsDirectory(card + "/" + *f)) return pcCopy(card + "/" + *f);
    }
    if (firstCard.empty()) return nullptr;
    const std::string folder = firstCard + "/" + ppcFolders[0];
    // This also fails when a plain file already has the name, and the caller then gets null.
    if (mkdir(folder.c_str(), 0755) != 0) return nullptr;
    return pcCopy(folder);
}

void T_MMC_vOfferNavImport(int nSlot) {
    char mount[24];
    snprintf(mount, sizeof mount, "/mnt/mmc%d/TESSIX", nSlot);
    bool found = false;
    if (FS_DIR* d = FS_OpenDir(DD_PATH_sDevicePath(mount).c_str())) {
        while (TESSIX_DIRENT* e = FS_ReadDir(d)) {
            char name[256];
            FS_DirEnt2Name(e, name);
            // One matching file is enough; further matches do not repeat the offer, which waits
            // until the directory is closed.
            if (U_FILE_bCheckExtension(name, "QNV") || U_FILE_bCheckExtension(name, "ZJ")) found = true;
        }
        FS_CloseDir(d);
    }
    if (found) T_NAV_DATA_vImportFromMMC(nSlot);
}

BOOLEAN T_MMC_bHandleNavMail(GENERIC_MESSAGE* pMsg) {
    if (!pMsg) return FALSE;
    if (pMsg->Cmd == CMD_ID_EXPORT_NAV_DATA) {
        H_DATABASE_bUpdateValueBoolean(FCC("CSNE"), TRUE, P_NORMAL);
        T_NAV_DATA_vExportAllTracksWaypointsRoutes();
        return TRUE;
    }
    if (pMsg->Cmd == CMD_ID_EXPORT_SELECTED_NAV_DATA) {
        T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
        return TRUE;
    }
    return FALSE;
}

namespace {
std::atomic<BOOLEAN> s_abCardLocked[2] = {{FALSE}, {FALSE}};
}

BOOLEAN T_MMC_bIsCardWriteable(U32 u32Slot) {
    // A slot above 1 is reported as not writable, and the setter ignores it.
    return u32Slot < 2 && !s_abCardLocked[u32Slot].load();
}

void T_MMC_vSetCardLocked(U32 u32Slot, BOOLEAN bLocked) {
    if (u32Slot < 2) s_abCardLocked[u32Slot].store(bLocked);
}
