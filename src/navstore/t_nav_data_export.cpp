// The card export of the whole store or of the waypoint manager's selection: DATA.QNV with the
// slots and routes, one NNN.ZJ per track. Files are written under temporary names and renamed when
// complete, so a card that fills up or goes away never loses the export it already holds; stale
// files go only after a whole export.

#include <ctype.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_manager.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr_internal.h"
#include "navstore/t_nav_twr_nav.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "runtime/u_hook.h"
#include "texts/u_text_nav.h"

using namespace twr;

namespace {

// Set through T_NAV_DATA_vSetMakeDirectoryHook. The string the hook returns belongs to the caller,
// and sFolder gives it back with H_MEMORY_vFree.
U_HOOK<char*(const char* const*, const U32*)> s_MakeDirectory;

// The export's copy of the chosen ids (set in the navigation task, read in the card task).
std::mutex s_jobExportLock;
std::vector<U16> s_jobExportIds;

}  // namespace

void T_NAV_GROUP_vSetSelectedDataItems(const U16* pu16Links, U16 u16Count) {
    std::lock_guard<std::mutex> lock(s_jobExportLock);
    // A null pointer turns the range into an empty one whatever the count, so the previous ids are
    // dropped and the next export gets none.
    s_jobExportIds.assign(pu16Links, pu16Links + (pu16Links ? u16Count : 0));
}

// Runs in the card task, on the copy taken at "Yes".
SELECT_EXPORT_DATA* T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelection) {
    if (!pSelection) return pSelection;
    std::lock_guard<std::mutex> lock(s_jobExportLock);
    // The request holds a fixed array of MAX_WAYPOINTS ids, so a longer list is cut here. Entries
    // from n onwards are not written, and readers must stop at SelectedExportCount.
    const size_t n = s_jobExportIds.size() < MAX_WAYPOINTS ? s_jobExportIds.size() : MAX_WAYPOINTS;
    pSelection->SelectedExportCount = (U16)n;
    for (size_t i = 0; i < n; i++) pSelection->SelectedExportIDs[i] = s_jobExportIds[i];
    return pSelection;
}

namespace {

// Appended to the final name, giving for example "DATA.QNV.new". The last extension is then "new",
// so bOwnedFile does not match a temporary and the stale-file pass ignores it.
constexpr const char* kTemp = ".new";

// "QNV" or "ZJ" without regard to case: the files the format owns.
bool bOwnedFile(const char* name) {
    // The last dot decides: "007.zj" is owned, "007.ZJ.new" is not, and a name without a dot is
    // not either.
    const char* dot = strrchr(name, '.');
    return dot && (strcasecmp(dot + 1, "QNV") == 0 || strcasecmp(dot + 1, "ZJ") == 0);
}

bool bWriteAll(FILE* f, const void* p, size_t n) {
    return fwrite(p, 1, n, f) == n;
}

// Closes and checks the close, which reports a card that filled up on the last block.
bool bClose(FILE* f) {
    // The flush must come first because fclose releases the stream. fclose still runs after a
    // failed flush, so the descriptor is not leaked, and both results count.
    const bool flushed = fflush(f) == 0;
    return fclose(f) == 0 && flushed;
}

// A file of the card folder created for writing. What already lies under the name is opened only
// when it is a regular file: a link could lead off the card and a FIFO would block (logged).
FILE* pCreateCardFile(int dirFd, const std::string& dir, const std::string& name) {
    const int fd = FS_nCreateRegularAt(dirFd, name.c_str());
    if (fd < 0) {
        struct stat st;
        // The lookup only decides whether to log. Other failures to create the file return null
        // silently, and the caller counts them as a failed export.
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
            log_me("nav export: %s/%s refused: not a regular file of the card", dir.c_str(), name.c_str());
        return nullptr;
    }
    FILE* f = fdopen(fd, "wb");
    // fdopen takes over the descriptor only when it succeeds; after a failure it is still ours to
    // close.
    if (!f) close(fd);
    return f;
}

// File operations go through fd, so they stay in the folder that was opened even if the path later
// leads elsewhere. The path serves the log texts. Whoever called sFolder closes fd.
struct Folder {
    int fd;
    std::string path;
};

// Drains the item producer into the temporary file, one segment at a time. True means the file is
// complete and closed; on a write or close error the temporary is removed. The final name is not
// touched here, as bExportFiles renames later.
bool bExportWaypointsAndRoutes(const Folder& dir, const std::string& temp, NAV_DATA_SPACE* pSpace) {
    FILE* f = pCreateCardFile(dir.fd, dir.path, temp);
    if (!f) return false;
    // Started only once the file exists, so the early return above leaves no producer run open.
    T_NAV_DATA_vFillBufferInitWaypoints();
    U8 segment[NAV_SEGMENT_SIZE];
    for (;;) {
        const U32 n = pSpace ? T_NAV_DATA_u32FillSelectedBufferSegment(pSpace, segment)
                             : T_NAV_DATA_u32FillBufferSegment(segment, nullptr);
        if (n == 0) break;
        if (!bWriteAll(f, segment, n)) {
            // A run ends by itself only when a fill call returns 0. Leaving the loop earlier must
            // abandon it, or its block and its hold on mutex 9 would remain.
            T_NAV_DATA_vFillBufferAbandon();
            fclose(f);
            unlinkat(dir.fd, temp.c_str(), 0);
            return false;
        }
    }
    if (!bClose(f)) {
        unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    return true;
}

// The block must hold NAV_ITEM_TRACK_SIZE bytes; the caller allocates it once and reuses it for
// all tracks.
bool bExportTrack(const Folder& dir, U16 index, const std::string& temp, U8* block) {
    FILE* f = pCreateCardFile(dir.fd, dir.path, temp);
    if (!f) return false;
    // Type 1, version 3. The size is 0 because 131080 does not fit 16 bits, and the index tells an
    // importer which track this was.
    const NAV_DATA_STRUCTURE_HEADER h = {1, 3, 0, index, 0};
    memcpy(block, &h, sizeof h);
    const TRACK* t = T_NAV_NVRAM_pLoadTrack(index);
    // The byte order is changed in place, so the conversion has to work on this copy and not on
    // the loaded track. The loaded track can be released as soon as it is copied.
    memcpy(block + sizeof h, t, sizeof(TRACK));
    T_NAV_NVRAM_vReleaseTrack();
    T_NAV_DATA_vHostToBigEndian(block);
    const bool ok = bWriteAll(f, block, NAV_ITEM_TRACK_SIZE);
    // bClose stands first in the condition so that the file is closed even when the write has
    // already failed.
    if (!bClose(f) || !ok) {
        unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    return true;
}

// Shared ending of both exports, also reached when no folder was found and the saving layer was
// never registered.
void vEnd(bool ok) {
    U_VIEW_bUnRegisterLayer(NAV_DATA_LOAD_MESSAGE_LAYER);
    H_DATABASE_bUpdateValueBoolean(FCC("CSNE"), FALSE, P_NORMAL);
    T_NAV_TWR_vNavSetNavUINote(ok ? Export_Success : Export_Fail, nullptr, FALSE);
}

// ---- The selection space ----

WAYPOINT wCopy(const WAYPOINT& w) {
    WAYPOINT c;
    // Fields not copied below stay zero, so store-only state does not travel into the selection
    // space.
    memset(&c, 0, sizeof c);
    c.u8Status = w.u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
    c.bHide = w.bHide;
    c.u8Icon = w.u8Icon;
    c.u16Depth = w.u16Depth;
    c.u32DateTime = w.u32DateTime;
    c.pt = w.pt;
    memcpy(c.sName, w.sName, sizeof c.sName);
    return c;
}

bool bStoreWaypoint(U16 slot) {
    const WAYPOINT* w = slot < MAX_WAYPOINTS ? T_NAV_pGetWaypoint(slot) : nullptr;
    // Groups live in the same slot table as waypoints, so a valid slot number alone is not enough;
    // the status has to be checked too.
    return w && (w->u8Status == WPT_STATUS_WAYPOINT || w->u8Status == WPT_STATUS_MOB);
}

// The space's waypoint equal to the store's slot, or a copy of it.
U16 u16SpaceWaypoint(NAV_DATA_SPACE* pData, U16 slot) {
    // The slot must have passed bStoreWaypoint, since the pointer is used without a test.
    // Searching before adding lets two routes through the same point share one waypoint in the
    // space.
    WAYPOINT c = wCopy(*T_NAV_pGetWaypoint(slot));
    const U16 found = T_NAV_TWR_u16FindWaypointEX(pData, &c);
    return found != NAV_NO_INDEX ? found : T_NAV_nAddWaypointEX(pData, &c, TRUE);
}

U16 u16CopyRoute(NAV_DATA_SPACE* pData, U16 index) {
    const ROUTE* src = T_NAV_pGetRoute(index);
    // A route counts as unused when both its point count and its date-time are 0; one with a date
    // but no points is still copied. A count above the limit would read past the point array, so
    // such a route is refused.
    if (!src || (src->nCount == 0 && src->u32DateTime == 0) || src->nCount > MAX_ROUTE_POINTS)
        return NAV_NO_INDEX;
    ROUTE r;
    memset(&r, 0, sizeof r);
    r.bHide = src->bHide;
    r.u32DateTime = src->u32DateTime;
    memcpy(r.sName, src->sName, sizeof r.sName);
    // The route is added with no points and gets them one at a time below, because the store's
    // slot numbers mean nothing in the space.
    const U16 ri = T_NAV_nAddRouteEX(pData, &r);
    if (ri == NAV_NO_INDEX) return NAV_NO_INDEX;
    const U16 link = (U16)(NAV_LINK_ROUTE | ri);
    for (U32 i = 0; i < src->nCount; i++) {
        // A point whose slot is no waypoint is skipped: of the slots 5, 9 and 7 with 9 unused, the
        // copy gets the points for 5 and 7. When the space is full the loop stops and the route
        // keeps the points it has.
        if (!bStoreWaypoint(src->anWaypoint[i])) continue;
        const U16 w = u16SpaceWaypoint(pData, src->anWaypoint[i]);
        if (w == NAV_NO_INDEX) break;
        T_NAV_GROUP_DATA_bAddLinkEX(pData, link, w);
        T_NAV_vSaveRouteEX(pData, ri, T_NAV_pGetRouteEX(pData, ri), TRUE);
    }
    return link;
}

// Declared ahead because groups and items call each other while the tree is walked.
BOOLEAN bCopyItem(NAV_DATA_SPACE* pData, U16 item, U16 to, TRACK* pWork, int depth,
                  std::vector<bool>& copied);

BOOLEAN bCopyGroup(NAV_DATA_SPACE* pData, U16 from, U16 to, TRACK* pWork, int depth,
                   std::vector<bool>& copied) {
    GROUP_SLOT* src = T_NAV_pGetGroupSlot(from);
    // The depth limit bounds the recursion, and with it the stack use, on a very deeply nested
    // tree.
    if (!src || src->header.u8Status != WPT_STATUS_GROUP_HEADER || depth > 64) return FALSE;
    const U16 slot = NAV_u16GroupSlot(from);
    if (copied[slot]) return FALSE;
    // Marked before the items are visited, so a group that contains itself through its children
    // ends at the test above. A group reachable by two paths is copied at the first one only.
    copied[slot] = true;
    GROUP_HEADER h;
    memset(&h, 0, sizeof h);
    h.u8Status = WPT_STATUS_GROUP_HEADER;
    h.u8Icon = src->header.u8Icon;
    h.bHide = src->header.bHide;
    h.u32DateTime = src->header.u32DateTime;
    h.u16ParentIndex = to;
    h.u16FirstBodyIndex = NAV_NO_INDEX;
    memcpy(h.sName, src->header.sName, sizeof h.sName);
    const U16 g = T_NAV_GROUP_DATA_nNewGroupEX(pData, &h);
    if (g == NAV_NO_INDEX) return FALSE;
    BOOLEAN result = T_NAV_GROUP_DATA_bAddLinkEX(pData, to, g);
    // Guards the body chain as the copied table guards the groups: a next index leading back to a
    // visited body ends the walk.
    std::vector<bool> seen(MAX_WAYPOINTS, false);
    for (U16 link = src->header.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
        GROUP_SLOT* b = T_NAV_pGetGroupSlot(link);
        if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
        // The locked root body has a link value of its own, and it is given the last entry of the
        // seen table.
        const U16 bs = link == NAV_LINK_ROOT_LOCKED_BODY ? MAX_WAYPOINTS - 1 : NAV_u16GroupSlot(link);
        if (seen[bs]) break;
        seen[bs] = true;
        // Copied by value, so the walk does not depend on the slot pointer staying valid while the
        // recursion adds groups and links.
        const GROUP_BODY body = b->body;
        for (U16 item : body.u16Item)
            if (item != NAV_NO_INDEX) result = bCopyItem(pData, item, g, pWork, depth + 1, copied);
        link = body.u16NextIndex;
    }
    T_NAV_TWR_u32NavActivateUpdateHideStatus(0);
    return result;
}

BOOLEAN bCopyItem(NAV_DATA_SPACE* pData, U16 item, U16 to, TRACK* pWork, int depth,
                  std::vector<bool>& copied) {
    if (NAV_bIsWaypointLink(item)) {
        if (!bStoreWaypoint(item)) return FALSE;
        WAYPOINT c = wCopy(*T_NAV_pGetWaypoint(item));
        const U16 w = T_NAV_nAddWaypointEX(pData, &c, TRUE);
        return w != NAV_NO_INDEX && T_NAV_GROUP_DATA_bAddLinkEX(pData, to, w);
    }
    // The locked body link also tests as a group link but names a body, not a group header, so it
    // is kept out of bCopyGroup.
    if (NAV_bIsGroupLink(item) && item != NAV_LINK_ROOT_LOCKED_BODY)
        return bCopyGroup(pData, item, to, pWork, depth, copied);
    if (NAV_bIsRouteLink(item)) {
        const U16 link = u16CopyRoute(pData, NAV_u16RouteIndex(item));
        return link != NAV_NO_INDEX && T_NAV_GROUP_DATA_bAddLinkEX(pData, to, link);
    }
    const U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
    // Tracks of other units are not copied, and without a work block no tracks are.
    if (pWork && NAV_bIsLocalTrackLink(item, unit)) {
        const U16 index = NAV_u16TrackIndex(item);
        const TRACK_HEADER* th = T_NAV_pGetTrackHeader(index);
        if (!th || th->u16Count == 0) return FALSE;
        // Only the header matters in the space. bExportTrack later reads the points from the store
        // under the same index.
        pWork->sHeader = *th;
        // Larger than the name field and zeroed, so a name that fills the field completely is
        // still terminated.
        char name[NAV_TRACK_NAME_SIZE + 2] = {};
        memcpy(name, th->sName, NAV_TRACK_NAME_SIZE);
        // The store's index is passed along because bExportFiles compares the space's header and
        // the store's header at the same position.
        if (T_NAV_nAddTrackEX(pData, pWork, th->u32DateTime, name, TRUE, index) == NAV_NO_INDEX) return FALSE;
        return T_NAV_GROUP_DATA_bAddLinkEX(pData, to, (U16)(NAV_LINK_TRACK | unit | index));
    }
    return FALSE;
}

// The card's folder "TESSIX", found or made by the card task; never through a link, so nothing is
// written or removed off the card. fd -1 when there is none or it is refused (logged).
Folder sFolder() {
    static const char* const kFolder[] = {"TESSIX", nullptr};
    Folder dir{-1, std::string()};
    char* folder = s_MakeDirectory(kFolder, nullptr);
    if (!folder) return dir;
    dir.path = folder;
    H_MEMORY_vFree(folder);
    dir.fd = FS_nOpenFolderAt(AT_FDCWD, dir.path.c_str());
    if (dir.fd < 0) log_me("nav export: %s refused: not a folder of the card", dir.path.c_str());
    return dir;
}

// Writes DATA.QNV and the track files of the store (or of the space's track headers), renames
// them when complete and then removes the stale ones, all inside the folder. Mutex 9 held
// throughout.
bool bExportFiles(const Folder& dir, NAV_DATA_SPACE* pSpace) {
    std::vector<std::string> written;  // final names, their temporaries complete
    bool ok = true;
    const std::string data = "DATA.QNV";
    if (bExportWaypointsAndRoutes(dir, data + kTemp, pSpace))
        written.push_back(data);
    else
        ok = false;
    U8* block = (U8*)malloc(NAV_ITEM_TRACK_SIZE);
    if (!block) ok = false;
    for (U16 i = 0; block && i < MAX_TRACKS; i++) {
        const TRACK_HEADER* th = pSpace ? T_NAV_pGetTrackHeaderEX(pSpace, i) : &s_TrackHeader[i];
        // A selected track also needs points in the store, since its ring is loaded from there.
        if (!th || th->u16Count == 0 || s_TrackHeader[i].u16Count == 0) continue;
        char name[16];
        // Track 7 becomes "007.ZJ", written first as "007.ZJ.new".
        snprintf(name, sizeof name, "%03d.%s", i, "ZJ");
        // A failed track does not stop the others; it only clears ok, which later keeps the old
        // files from being removed.
        if (bExportTrack(dir, i, std::string(name) + kTemp, block))
            written.push_back(name);
        else
            ok = false;
    }
    free(block);
    std::set<std::string> kept;
    for (const std::string& name : written) {
        // Files that were completed are renamed even if another one failed. The rename replaces an
        // older file of that name in one step, so the card holds either the old or the new one.
        if (renameat(dir.fd, (name + kTemp).c_str(), dir.fd, name.c_str()) != 0) {
            unlinkat(dir.fd, (name + kTemp).c_str(), 0);
            ok = false;
            continue;
        }
        kept.insert(name);
    }
    if (ok) {
        // closedir closes the descriptor it was given, so the listing works on a duplicate and
        // dir.fd stays usable for the removals.
        const int fd = dup(dir.fd);
        if (DIR* d = fd < 0 ? nullptr : fdopendir(fd)) {
            // Names are collected first and removed after the listing, because deleting while
            // reading a directory can disturb what readdir returns.
            std::vector<std::string> stale;
            while (const dirent* e = readdir(d))
                if (bOwnedFile(e->d_name) && !kept.count(e->d_name)) stale.push_back(e->d_name);
            closedir(d);
            // A link goes, never what it leads to; a folder stays.
            for (const std::string& st : stale) unlinkat(dir.fd, st.c_str(), 0);
        } else if (fd >= 0) {
            // A failed fdopendir does not take the descriptor. The stale files then simply stay,
            // and the export still counts as successful.
            close(fd);
        }
    }
    return ok;
}

void vShowSaving() {
    U_VIEW_bRegisterLayer(T_NAV_DATA_vDrawSavingMessage, NAV_DATA_LOAD_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

}  // namespace

void T_NAV_DATA_vDrawSavingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    const int lang = nCurrentLanguage();
    // The cast turns a negative language number into a large one, so a single comparison catches
    // both ends of the range and falls back to entry 0.
    U_DIALOG_vDrawDialog(pBitmap, Chartplotter_saving[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0],
                         U_MENU_pBold14(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

void T_NAV_DATA_vSetMakeDirectoryHook(char* (*pfnMakeDirectory)(const char* const*, const U32*)) {
    s_MakeDirectory.vSet(pfnMakeDirectory);
}

void T_NAV_DATA_vExportAllTracksWaypointsRoutes(void) {
    const Folder dir = sFolder();
    if (dir.fd < 0) return vEnd(false);
    vShowSaving();
    // Held over all files, so the waypoints, routes and tracks written belong to one state of the
    // store.
    vLock();
    const bool ok = bExportFiles(dir, nullptr);
    vUnlock();
    close(dir.fd);
    vEnd(ok);
}

void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes(void) {
    const Folder dir = sFolder();
    if (dir.fd < 0) return vEnd(false);
    vShowSaving();
    // The space must be set up before its pointer is fetched, and it is freed only after
    // bExportFiles has finished reading it.
    T_NAV_vInitializeNavDataBuffer();
    NAV_DATA_SPACE* space = T_NAV_nGetSelectNavDataSpace();
    vLock();
    bool ok = space && space->pWaypoint && space->pRoute && space->pTrackHeader;
    if (ok) {
        T_NAV_DATA_vCopySelectedBufferSegment(space);
        T_NAV_GROUP_MANAGER_vReturnToBrowseState();
        ok = bExportFiles(dir, space);
    }
    vUnlock();
    close(dir.fd);
    T_NAV_vFreeNavDataBuffer();
    vEnd(ok);
}

// Builds a small tree in the space: a root group with two chained bodies, then the chosen items
// linked below it. If the request or the track block cannot be allocated, the space is left as it
// was.
void T_NAV_DATA_vCopySelectedBufferSegment(NAV_DATA_SPACE* pData) {
    if (!pData) return;
    auto* sel = static_cast<SELECT_EXPORT_DATA*>(calloc(1, sizeof(SELECT_EXPORT_DATA)));
    TRACK* work = static_cast<TRACK*>(malloc(sizeof(TRACK)));
    if (!sel || !work) {
        free(sel);
        free(work);
        return;
    }
    T_NAV_GROUP_vExportSelectedDataItems(sel);
    GROUP_HEADER root;
    memset(&root, 0, sizeof root);
    root.u8Status = WPT_STATUS_GROUP_HEADER;
    root.u8Icon = 1;
    root.u16ParentIndex = NAV_NO_INDEX;
    root.u16FirstBodyIndex = NAV_NO_INDEX;
    vHomeName(root.sName);
    const U16 rootLink = T_NAV_GROUP_DATA_nNewGroupEX(pData, &root);
    const U16 bodyLink = T_NAV_nAllocGroupSlotEX(pData, FALSE);
    if (rootLink != NAV_NO_INDEX && bodyLink != NAV_NO_INDEX) {
        GROUP_SLOT b;
        // Sets each item entry to 0xFFFF; the fields that need other values are assigned one by
        // one afterwards.
        memset(&b, 0xFF, sizeof b);
        b.body.u8Status = WPT_STATUS_GROUP_BODY;
        b.body.bHide = 0;
        b.body.bWpNotShared = 0;
        b.body.u8Icon = 0;
        // The finished chain runs from the root header to bodyLink, then to the locked body, where
        // it ends. It must stand before the first link is added under the root.
        b.body.u16NextIndex = NAV_LINK_ROOT_LOCKED_BODY;
        T_NAV_bSetGroupSlotEX(pData, bodyLink, &b);
        b.body.bWpNotShared = 1;
        b.body.u16NextIndex = NAV_NO_INDEX;
        T_NAV_bSetGroupSlotEX(pData, NAV_LINK_ROOT_LOCKED_BODY, &b);
        GROUP_SLOT* h = T_NAV_pGetGroupSlotEX(pData, rootLink);
        if (h) {
            // The header is changed in a copy and stored through the setter, like the bodies
            // above.
            GROUP_SLOT withBody = *h;
            withBody.header.u16FirstBodyIndex = bodyLink;
            T_NAV_bSetGroupSlotEX(pData, rootLink, &withBody);
        }
        // One table for the whole selection: if a group and its parent are both chosen and the
        // parent comes first, the group is copied below the parent and its own entry then adds
        // nothing.
        std::vector<bool> copied(MAX_WAYPOINTS, false);
        for (U32 i = 0; i < sel->SelectedExportCount && i < MAX_WAYPOINTS; i++)
            bCopyItem(pData, sel->SelectedExportIDs[i], rootLink, work, 0, copied);
    }
    T_NAV_TWR_u32NavActivateUpdateHideStatus(0);
    free(work);
    free(sel);
}

BOOLEAN T_NAV_DATA_vCopySelectedGroupBufferSegment(NAV_DATA_SPACE* pData, U16 FromIndexGroup,
                                                   U16 ToIndexGroup) {
    // Without this block the copy still runs, but leaves out the tracks.
    TRACK* work = static_cast<TRACK*>(malloc(sizeof(TRACK)));
    std::vector<bool> copied(MAX_WAYPOINTS, false);
    const BOOLEAN result = bCopyGroup(pData, FromIndexGroup, ToIndexGroup, work, 0, copied);
    free(work);
    return result;
}
