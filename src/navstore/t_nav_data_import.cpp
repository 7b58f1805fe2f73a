// The card import: the folder "TESSIX" of a card is read into the import buffer (DATA.QNV's slots
// and routes, the headers of the NNN.ZJ tracks) and merged below the unit's root without deleting
// anything; what the unit already holds is linked instead of copied. Everything read from the card
// is bounded before use: slots, route points, track counts, group chains and group nesting.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "base/u_file.h"
#include "base/u_wstring.h"
#include "menu/t_messagebox.h"
#include "menu/u_menu_fonts.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_manager.h"
#include "navstore/t_nav_group_names.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "navstore/t_nav_twr_nav.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

using namespace twr;

namespace {

// Device value for "no card import running". vDoImportFromMMC replaces it with the real device,
// and while it stands bMergeTrack reads no points from a card and so files no tracks.
constexpr int kNoCard = 2;
// The cursor keys are left out here because vDoImportFromMMC registers them in a second call with
// different flags.
constexpr U32 kKeysButCursor = 0x1FFEF;
constexpr U32 kCapturedKeys = 0x1FFFE;
// A card's tree cannot nest deeper than its slots; this bounds the recursion well below the stack.
constexpr int kMaxDepth = 64;

// Carries the device from the confirmation request to vDoImportFromMMC, which the message box
// calls without arguments.
S32 s_s32DeviceID = 0;
std::atomic<int> s_nImportedMMCDeviceID{kNoCard};
// The four counters tell what was new to the unit, not what the card held: an item that was merely
// found and linked adds nothing. vMerge zeroes them at its start and hands them to the status text
// at its end.
U32 s_nGroupsLoadedFromMMC = 0;
U32 s_nWaypointsLoadedFromMMC = 0;
U32 s_nRoutesLoadedFromMMC = 0;
U32 s_nTracksLoadedFromMMC = 0;
// Raised when a store has no free slot, a new item cannot be linked into its group, or the track
// buffer cannot be allocated. The merge may still go on afterwards; the flag adds a sentence to
// the final status.
BOOLEAN s_bOutOfMemoryForLoading = FALSE;
// Set as soon as one item lands in the import buffer, and the result of bReadCard;
// vDoImportFromMMC clears it before reading.
BOOLEAN s_bNavDataImportFromHere = FALSE;
BOOLEAN s_bNoNavDataForImport = FALSE;
std::atomic<GROUP_MMC_DISPLAY_STRING> s_eMMCLoadingString{MMC_STRING_INITIAL};

void vDefaultWait(U32 ms) {
    L_CLOCK_Sleep(ms);
}
// The import sleeps through this pointer, so T_NAV_DATA_vSetImportWait can replace the waiting
// without touching the import's steps.
void (*s_pfnWait)(U32) = vDefaultWait;

// The card's links name the indexes its files gave; these give the card slot each landed in.
U16 s_au16TrackSlot[MAX_TRACKS];
// Indexed by the index a file gave, holding the buffer slot the item landed in. It is empty until
// the first bReadCard sizes it, which u16CardSlot checks before looking anything up.
std::vector<U16> s_au16CardSlot;
// Card groups merged during the current merge, so a looping card tree ends.
std::vector<bool> s_abMerged;
// The header of each whole-file track the current import has looked into, by name: every track
// merged scans the card's track files, and a file whose header differs need not be opened again.
std::map<std::string, TRACK_HEADER> s_peekedTracks;
// Card entries the current import would not open; any gives the bad click.
U32 s_u32Refused = 0;
// Set while the import's merge holds the store's lock once, which it lets go while it reads a
// track from the card.
bool s_bMergeHoldsLock = false;

// Each text is an array with one entry per language. The cast turns a negative language into a
// large number, so one comparison catches both ends of the range and falls back to entry 0.
const char* pcText(const char* const* pText) {
    const int lang = nCurrentLanguage();
    return pText[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0];
}

// Describes the import buffer as a data space, with the address of entry 0 serving as array base.
// The route searches need it because the points of a card route are slots of this buffer, not of
// the unit's store.
NAV_DATA_SPACE sCardSpace() {
    NAV_DATA_SPACE s = {T_NAV_pGetWaypointDataSpaceOnMMC(),
                        T_NAV_pGetRouteFromMMC(0),
                        T_NAV_pGetTrackHeaderFromMMC(0),
                        MAX_WAYPOINTS,
                        MAX_ROUTES,
                        MAX_TRACKS};
    return s;
}

// The device name belongs to this function and is freed once copied. A name of "/a" or "/a/" both
// give "/a/TESSIX"; no name gives an empty string, which callers take as no card.
std::string sCardFolder(int nDevice) {
    char* dev = U_FILE_psCreateDeviceName("mmc", nDevice);
    if (!dev) return std::string();
    std::string s = dev;
    H_MEMORY_vFree(dev);
    if (!s.empty() && s.back() != '/') s += '/';
    return s + "TESSIX";
}

// The card's folder, never through a link; -1 when it is missing or refused (logged, counted).
int nOpenCardFolder(const std::string& dir) {
    const int fd = FS_nOpenFolderAt(AT_FDCWD, dir.c_str());
    struct stat st;
    // The lstat after a failed open separates the two cases: a path that still exists was refused
    // and counts, while a card without the folder is ordinary and stays silent.
    if (fd < 0 && lstat(dir.c_str(), &st) == 0) {
        log_me("nav import: %s refused: not a folder of the card", dir.c_str());
        s_u32Refused++;
    }
    return fd;
}

// The folder's entry names in the order the directory gives them.
std::vector<std::string> vsEntries(int dirFd) {
    std::vector<std::string> names;
    // closedir also closes the descriptor behind the stream, so it gets a duplicate and the
    // caller's dirFd stays usable for opening the files. The duplicate shares the read position
    // with dirFd, so a second listing through the same descriptor would start where this one
    // ended.
    const int fd = dup(dirFd);
    DIR* d = fd < 0 ? nullptr : fdopendir(fd);
    if (!d) {
        if (fd >= 0) close(fd);
        return names;
    }
    while (const dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
    return names;
}

// A file of the card folder as a stream; null when it is gone or refused: a link, a FIFO, a
// device or anything else but a regular file of the folder (logged; counted when bCount).
FILE* pOpenCardFile(int dirFd, const std::string& dir, const std::string& name, bool bCount) {
    FILE* f = FS_pOpenRegularAt(dirFd, name.c_str());
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes the check look at the entry itself, so a dangling link is reported
    // as refused rather than taken for a file that has gone.
    if (!f && fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        log_me("nav import: %s/%s refused: not a regular file of the card", dir.c_str(), name.c_str());
        if (bCount) s_u32Refused++;
    }
    return f;
}

bool bIsTrackFile(const std::string& name) {
    return U_FILE_bCheckExtension(name.c_str(), "ZJ");
}

bool bIsDataFile(const std::string& name) {
    return U_FILE_bCheckExtension(name.c_str(), "QNV");
}

// The count may exceed the delta array by one, and the index of the first delta must lie inside
// the array. Tracks are tested on reading and again before merging.
bool bSoundTrackCounts(const TRACK_HEADER& h) {
    return h.u16Count <= MAX_TRACK_DELTAS + 1 && h.u16FirstDelta < MAX_TRACK_DELTAS;
}

// Shows the loading dialog before the first file of interest. The card is read into the import's
// own buffer without the store's lock: the view and the navigation task wait for that lock, and a
// slow card must not stop them.
void vShowDialog(bool* pbShown) {
    // The caller's flag keeps this to one registration per card, and tells bReadCard whether there
    // is a layer to remove. The wait after the signal gives the view time to draw before the
    // reading starts.
    if (*pbShown) return;
    *pbShown = true;
    U_VIEW_bRegisterLayer(T_NAV_DATA_vDrawLoadingMessage, NAV_DATA_LOAD_MESSAGE_LAYER, USED_BY_ALL, 0, 0,
                          TRUE, nullptr, nullptr, nullptr);
    s_pfnWait(100);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s_pfnWait(500);
}

// Files one track in the import buffer and notes where it went. The header and the item are both
// heap blocks owned here, and both are freed whether or not the track was accepted.
void vReadTrackFile(FILE* f) {
    NAV_DATA_STRUCTURE_HEADER* h = T_NAV_DATA_pheaderReadHeader(f);
    if (h) {
        void* item = T_NAV_DATA_pvReadItem(f, h);
        // The type is tested after the read, as the reader was handed the header too and the cast
        // below depends on it.
        if (item && h->u8Type == NAV_FILE_TRACK) {
            TRACK* t = static_cast<TRACK*>(item);
            if (bSoundTrackCounts(t->sHeader) && t->sHeader.u16Count != 0) {
                const U16 slot = T_NAV_nAddTrackFromMMC(t, t->sHeader.u32DateTime);
                if (slot != NAV_NO_INDEX) {
                    // A track with an index of MAX_TRACKS or more stays in the buffer, but no
                    // group link can lead to it because the table has no entry for it.
                    if (h->u16Index < MAX_TRACKS) s_au16TrackSlot[h->u16Index] = slot;
                    s_bNavDataImportFromHere = TRUE;
                }
            }
        }
        free(item);
        free(h);
    }
}

// Route points name slots of the file: each becomes its card slot, or none when the file did not
// hold that slot.
bool bTranslateRoute(ROUTE* r, const U16* map) {
    // Rewrites the points in place. With map[5] = 12 and nothing for 9, the points 5, 9 become 12,
    // NAV_NO_INDEX and the result is false. A count above MAX_ROUTE_POINTS also gives false, after
    // the points that fit were translated.
    bool all = true;
    const U32 n = r->nCount < MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
    for (U32 i = 0; i < MAX_ROUTE_POINTS; i++) {
        if (i >= n) continue;
        const U16 p = r->anWaypoint[i];
        const U16 slot = p < MAX_WAYPOINTS ? map[p] : NAV_NO_INDEX;
        r->anWaypoint[i] = slot;
        if (slot == NAV_NO_INDEX) all = false;
    }
    return all && r->nCount <= MAX_ROUTE_POINTS;
}

// Reads items until a header or an item cannot be read. Routes are translated with the map as
// filled so far, so a waypoint has to precede the routes that use it. The map is local because
// route points refer to their own file, while s_au16CardSlot serves the group links across all
// files.
void vReadDataFile(FILE* f) {
    std::vector<U16> map(MAX_WAYPOINTS, NAV_NO_INDEX);
    for (;;) {
        NAV_DATA_STRUCTURE_HEADER* h = T_NAV_DATA_pheaderReadHeader(f);
        if (!h) break;
        const U8 type = h->u8Type;
        if (type != NAV_FILE_WAYPOINT && type != NAV_FILE_ROUTE) {
            free(h);
            continue;
        }
        void* item = T_NAV_DATA_pvReadItem(f, h);
        // After a failed read, or one that changed the type, the start of the next header is no
        // longer known, so the rest of the file is given up. Items already filed stay.
        if (!item || h->u8Type != type) {
            free(item);
            free(h);
            break;
        }
        const U16 index = h->u16Index;
        if (type == NAV_FILE_WAYPOINT && index < MAX_WAYPOINTS) {
            const WAYPOINT* w = static_cast<const WAYPOINT*>(item);
            // Group headers and group bodies travel as waypoint items, since they occupy waypoint
            // slots; the status byte tells them apart.
            const bool group = w->u8Status == WPT_STATUS_GROUP_HEADER || w->u8Status == WPT_STATUS_GROUP_BODY;
            {
                S32 slot = T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC();
                // The highest used slot is raised to the file's index but not lowered: with 40 in
                // use, index 55 makes it 55 and index 12 leaves it at 40.
                if (slot < index) slot = index;
                if (slot < (S32)MAX_WAYPOINTS) {
                    T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(slot);
                    const U16 at = group ? T_NAV_nAddGroupFromMMC(static_cast<const GROUP_SLOT*>(item), TRUE)
                                         : T_NAV_nAddWaypointFromMMC(w, TRUE);
                    if (at != NAV_NO_INDEX) {
                        map[index] = at;
                        s_au16CardSlot[index] = at;
                        s_bNavDataImportFromHere = TRUE;
                    }
                }
            }
        } else if (type == NAV_FILE_ROUTE && index < MAX_ROUTES) {
            ROUTE* r = static_cast<ROUTE*>(item);
            const bool all = bTranslateRoute(r, map.data());
            // A route with a date is kept even when points are missing, since bMergeRoute can
            // still recognise it and leaves the gaps out. An empty route also passes this test.
            if (r->nCount > 0 && !all && r->u32DateTime == 0) {
                // Nothing can tell this route apart once its points are gone.
            } else {
                // Routes are saved under the file's own index, so route links need no translation
                // table as waypoint and track links do.
                T_NAV_vSaveRouteFromMMC(index, r);
                s_bNavDataImportFromHere = TRUE;
            }
        }
        free(item);
        free(h);
    }
}

// Reads the card folder into the import buffer; TRUE when anything was found.
bool bReadCard(const std::string& dir) {
    // Both tables are reset before the folder is opened, so links cannot resolve to slots of a
    // card read earlier, even when this one has no folder.
    for (U16& s : s_au16TrackSlot) s = NAV_NO_INDEX;
    s_au16CardSlot.assign(MAX_WAYPOINTS, NAV_NO_INDEX);
    const int dirFd = nOpenCardFolder(dir);
    if (dirFd < 0) return false;
    bool shown = false;
    for (const std::string& name : vsEntries(dirFd)) {
        const bool track = bIsTrackFile(name);
        if (!track && !bIsDataFile(name)) continue;
        vShowDialog(&shown);
        FILE* f = pOpenCardFile(dirFd, dir, name, true);
        // A file that cannot be opened costs just itself; the remaining files are still read.
        if (!f) continue;
        if (track)
            vReadTrackFile(f);
        else
            vReadDataFile(f);
        fclose(f);
    }
    close(dirFd);
    if (shown) U_VIEW_bUnRegisterLayer(NAV_DATA_LOAD_MESSAGE_LAYER);
    return s_bNavDataImportFromHere != FALSE;
}

// ---- Merge ----------------------------------------------------------------------------------

// The card slot a group or waypoint link of the card names.
U16 u16CardSlot(U16 link) {
    // Turns a link into the index the file gave, then into the slot it landed in. Links of other
    // kinds, indexes out of range and items that were not stored all give NAV_NO_INDEX.
    U16 index = NAV_NO_INDEX;
    // This link stands for the last waypoint slot and is tested first, ahead of the general group
    // link test that would work out an index from its bits.
    if (link == NAV_LINK_ROOT_LOCKED_BODY)
        index = MAX_WAYPOINTS - 1;
    else if (NAV_bIsGroupLink(link))
        index = NAV_u16GroupSlot(link);
    else if (NAV_bIsWaypointLink(link))
        index = link;
    if (index >= MAX_WAYPOINTS || s_au16CardSlot.size() != MAX_WAYPOINTS) return NAV_NO_INDEX;
    return s_au16CardSlot[index];
}

// The status test is what permits the cast: a waypoint slot may be viewed as a group header or
// body just when its status says it is one. A null result therefore covers both a dead link and a
// link to the wrong kind of slot.
const GROUP_SLOT* pCardGroupSlot(U16 link, U8 status) {
    const U16 slot = u16CardSlot(link);
    const WAYPOINT* w = slot == NAV_NO_INDEX ? nullptr : T_NAV_pGetWaypointFromMMC(slot);
    if (!w || w->u8Status != status) return nullptr;
    return reinterpret_cast<const GROUP_SLOT*>(w);
}

// Group headers, group bodies and empty slots share the waypoint array and are turned away here,
// as is a null pointer.
bool bCardWaypoint(const WAYPOINT* w) {
    return w && (w->u8Status == WPT_STATUS_WAYPOINT || w->u8Status == WPT_STATUS_MOB);
}

// The unit's waypoint equal to the card's, or a new copy (counted); none when the store is full.
U16 u16UnitWaypoint(const WAYPOINT* cw, bool* pbNew) {
    // The copy is built field by field on a cleared record, so anything else the card's record
    // holds is not carried into the unit.
    WAYPOINT w;
    memset(&w, 0, sizeof w);
    w.u8Status = cw->u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
    w.bHide = cw->bHide;
    w.bWpNotShared = cw->bWpNotShared;
    w.u8Icon = cw->u8Icon;
    w.u16Depth = cw->u16Depth;
    w.u32DateTime = cw->u32DateTime;
    w.pt = cw->pt;
    memcpy(w.sName, cw->sName, sizeof w.sName);
    *pbNew = false;
    // Searching before adding lets the same card be imported twice without doubling its waypoints.
    // pbNew is also true when the add fails, so callers must test the returned slot first.
    const U16 found = T_NAV_GROUP_u16FindWaypoint(&w);
    if (found != NAV_NO_INDEX) return found;
    *pbNew = true;
    return T_NAV_u16WaypointAdd(&w, TRUE, FALSE);
}

// FALSE when the store was full (the caller stops its group).
bool bMergeWaypoint(const WAYPOINT* cw, U16 parent) {
    bool added = false;
    const U16 slot = u16UnitWaypoint(cw, &added);
    if (slot == NAV_NO_INDEX) {
        s_bOutOfMemoryForLoading = TRUE;
        return false;
    }
    // A new waypoint that cannot be linked is reported as lack of memory, yet the result stays
    // true: a full group does not mean a full store, and later items may still be merged. For a
    // waypoint the unit already had, a failed link is passed over.
    if (T_NAV_GROUP_DATA_bAddLink(parent, slot)) {
        if (added) s_nWaypointsLoadedFromMMC++;
    } else if (added) {
        s_bOutOfMemoryForLoading = TRUE;
    }
    return true;
}

// Tries the cheapest outcome first: already in the group, then held elsewhere in the unit and just
// linked, then copied. Undated, missing or overlong routes return true, so one bad route does not
// end the walk. False means a store ran full.
bool bMergeRoute(U16 cardIndex, U16 parent) {
    const ROUTE* cr = T_NAV_pGetRouteFromMMC(cardIndex);
    if (!cr || cr->u32DateTime == 0 || cr->nCount > MAX_ROUTE_POINTS) return true;
    const NAV_DATA_SPACE space = sCardSpace();
    if (T_NAV_bFindRouteInGroup(cr, &space, parent)) return true;
    const U16 same = T_NAV_u16FindRouteEx(cr, &space);
    if (same != NAV_NO_INDEX) {
        T_NAV_GROUP_DATA_bAddLink(parent, (U16)(NAV_LINK_ROUTE | same));
        return true;
    }
    ROUTE r;
    memset(&r, 0, sizeof r);
    // Points beyond the count read 0xFFFF, where zeroes would name waypoint 0.
    memset(r.anWaypoint, 0xFF, sizeof r.anWaypoint);
    r.bHide = cr->bHide;
    r.bRtNotShared = cr->bRtNotShared;
    r.u32DateTime = cr->u32DateTime;
    memcpy(r.sName, cr->sName, sizeof r.sName);
    // The points first, each a waypoint of the route's own zone (found or copied), a point equal
    // to the one before left out; points the card does not hold are left out. The route is then
    // written once, not once per point.
    bool full = false;
    U32 n = 0;
    for (U32 i = 0; i < cr->nCount; i++) {
        const WAYPOINT* cw = T_NAV_pGetWaypointFromMMC(cr->anWaypoint[i]);
        if (!bCardWaypoint(cw)) continue;
        WAYPOINT inZone = *cw;
        inZone.bWpNotShared = r.bRtNotShared;
        bool added = false;
        const U16 slot = u16UnitWaypoint(&inZone, &added);
        if (slot == NAV_NO_INDEX) {
            s_bOutOfMemoryForLoading = TRUE;
            // A route cut short by a full waypoint store is still stored with the points it has;
            // the flag then makes the function return false so that the group's walk stops.
            full = true;
            break;
        }
        // Points are counted as soon as they are added, since this function links the route and
        // not its points into the group.
        if (added) s_nWaypointsLoadedFromMMC++;
        // Neighbours are compared by content, not by slot number. Points A, B, B, C are stored as
        // A, B, C with a count of 3, while A, B, A keeps all three because the equal points are
        // not adjacent.
        if (n > 0 &&
            T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(r.anWaypoint[n - 1]), T_NAV_pGetWaypoint(slot)))
            continue;
        r.anWaypoint[n++] = slot;
    }
    r.nCount = n;
    // Finding the free route and filling it happen under one lock, so no other task can take the
    // slot in between. During an import vMerge already holds the lock, so this one nests inside
    // it.
    vLock();
    const U16 index = T_NAV_u16FindAvailableRoute(r.bRtNotShared);
    if (index != NAV_NO_INDEX) T_NAV_vRouteStore(index, &r, TRUE);
    vUnlock();
    if (index == NAV_NO_INDEX) {
        s_bOutOfMemoryForLoading = TRUE;
        return false;
    }
    if (T_NAV_GROUP_DATA_bAddLink(parent, (U16)(NAV_LINK_ROUTE | index)))
        s_nRoutesLoadedFromMMC++;
    else
        s_bOutOfMemoryForLoading = TRUE;
    return !full;
}

// The card buffer holds just the track headers, so the points are fetched from the card here, for
// tracks the group lacks. False is returned when the track store is full; other failures let the
// walk continue.
bool bMergeTrack(const TRACK_HEADER* th, U16 parent) {
    if (!th || th->u16Count == 0 || th->u32DateTime == 0 || !bSoundTrackCounts(*th)) return true;
    if (T_NAV_u16FindInGroup(FIND_TRACK_IN_GROUP, th, parent) != NAV_NO_INDEX) return true;
    TRACK* t = static_cast<TRACK*>(malloc(sizeof(TRACK)));
    if (!t) {
        s_bOutOfMemoryForLoading = TRUE;
        return true;
    }
    // A count of 0 is the sign that nothing was fetched: the fetch writes to t only when a file
    // matches, so the cleared header must be in place before it.
    memset(&t->sHeader, 0, sizeof t->sHeader);
    if (s_nImportedMMCDeviceID != kNoCard) {
        // The points come from the card without the store's lock (a slow card must not stop the
        // view and the navigation task); the track may have been filed meanwhile.
        const TRACK_HEADER wanted = *th;
        // The flag is needed because T_NAV_DATA_vInsertNewToUnit can also be entered without
        // vMerge, and then there is no lock here to let go.
        if (s_bMergeHoldsLock) vUnlock();
        T_NAV_DATA_vGetTrackFromMMCByTrackHeader(s_nImportedMMCDeviceID, const_cast<TRACK_HEADER*>(&wanted),
                                                 t);
        if (s_bMergeHoldsLock) vLock();
        // Zeroing the count sends a track that turned up during the unlocked read through the same
        // exit as one that was not found.
        if (T_NAV_u16FindInGroup(FIND_TRACK_IN_GROUP, th, parent) != NAV_NO_INDEX) t->sHeader.u16Count = 0;
    }
    if (t->sHeader.u16Count == 0) {
        free(t);
        return true;
    }
    // The two spare zero bytes end the name in both 8-bit and 16-bit text, even when it fills the
    // whole field.
    char name[NAV_TRACK_NAME_SIZE + 2] = {};
    memcpy(name, th->sName, NAV_TRACK_NAME_SIZE);
    // An unnamed track takes the store's default name, as a track without one cannot be filed.
    const bool named = name[0] != 0 || name[1] != 0;
    const U16 index = T_NAV_nAddTrack(t, th->u32DateTime, named ? name : nullptr, FALSE);
    free(t);
    if (index >= MAX_TRACKS) {
        s_bOutOfMemoryForLoading = TRUE;
        return false;
    }
    if (T_NAV_GROUP_DATA_bAddLink(parent, (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | index)))
        s_nTracksLoadedFromMMC++;
    else
        s_bOutOfMemoryForLoading = TRUE;
    return true;
}

// Tests the kind bits and the six index bits. The seven bits between them, 0x37C0, are ignored, so
// a link counts as a track link whatever they hold.
bool bCardTrackLink(U16 link) {
    return (link & 0xC800) == NAV_LINK_TRACK && (link & 0x3F) < MAX_TRACKS;
}

void vInsertGroup(const GROUP_HEADER* g, U16 parent, int depth);

// FALSE when the store was full: the walk of this group stops.
bool bMergeItem(U16 item, U16 parent, int depth) {
    if (NAV_bIsGroupLink(item) && item != NAV_LINK_ROOT_LOCKED_BODY) {
        const GROUP_SLOT* s = pCardGroupSlot(item, WPT_STATUS_GROUP_HEADER);
        // A group already merged is skipped, so one linked from two places on the card appears
        // under the parent reached first. The index is valid because s is non-null only when the
        // link resolved.
        if (!s || s_abMerged[u16CardSlot(item)]) return true;
        const GROUP_HEADER* ch = &s->header;
        // A matching group under this parent is reused, and the card's contents are added to what
        // it already holds.
        U16 g = T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, ch, parent);
        if (g == NAV_NO_INDEX) {
            GROUP_HEADER h;
            memset(&h, 0, sizeof h);
            h.u8Status = WPT_STATUS_GROUP_HEADER;
            h.u8Icon = ch->u8Icon;
            h.bHide = ch->bHide;
            h.bWpNotShared = ch->bWpNotShared;
            h.u32DateTime = ch->u32DateTime;
            // The parent and body indexes of the card's header name card slots, so the new header
            // gets the unit's parent and starts without a body.
            h.u16ParentIndex = parent;
            h.u16FirstBodyIndex = NAV_NO_INDEX;
            memcpy(h.sName, ch->sName, sizeof h.sName);
            g = T_NAV_GROUP_DATA_nNewGroup(&h);
            if (g == NAV_NO_INDEX) {
                s_bOutOfMemoryForLoading = TRUE;
                return false;
            }
            if (T_NAV_GROUP_DATA_bAddLink(parent, g)) {
                s_nGroupsLoadedFromMMC++;
                T_NAV_GROUP_vUpdateGroupNameCounter();
            } else {
                s_bOutOfMemoryForLoading = TRUE;
            }
        }
        // A store that fills up inside the nested group ends that group's walk but is not passed
        // up: the outer group goes on with its next item.
        vInsertGroup(ch, g, depth + 1);
        return true;
    }
    if (NAV_bIsWaypointLink(item)) {
        const U16 slot = u16CardSlot(item);
        const WAYPOINT* cw = slot == NAV_NO_INDEX ? nullptr : T_NAV_pGetWaypointFromMMC(slot);
        return !bCardWaypoint(cw) || bMergeWaypoint(cw, parent);
    }
    if (NAV_bIsRouteLink(item)) return bMergeRoute(NAV_u16RouteIndex(item), parent);
    if (bCardTrackLink(item)) {
        const U16 slot = s_au16TrackSlot[item & 0x3F];
        return slot == NAV_NO_INDEX || bMergeTrack(T_NAV_pGetTrackHeaderFromMMC(slot), parent);
    }
    return true;
}

// Follows the chain of bodies of a card group and merges each link under the unit's parent. It
// ends at NAV_NO_INDEX, at a link that is not a body, at a body met before, or when an item
// reports a full store.
void vInsertGroup(const GROUP_HEADER* g, U16 parent, int depth) {
    const U8* base = reinterpret_cast<const U8*>(T_NAV_pGetWaypointDataSpaceOnMMC());
    if (depth > kMaxDepth || !base) return;
    // The slot comes from the header's position in the import buffer: one lying three records past
    // the base gives 3. It is marked before the walk, so a group that contains itself through
    // others is not entered again.
    const size_t self = (size_t)(reinterpret_cast<const U8*>(g) - base) / sizeof(WAYPOINT);
    if (self < MAX_WAYPOINTS) s_abMerged[self] = true;
    // This guards the chain of one group against looping back, while s_abMerged guards the nesting
    // of groups.
    std::vector<bool> seen(MAX_WAYPOINTS, false);
    for (U16 link = g->u16FirstBodyIndex; link != NAV_NO_INDEX;) {
        const GROUP_SLOT* s = pCardGroupSlot(link, WPT_STATUS_GROUP_BODY);
        if (!s) return;
        const U16 slot = u16CardSlot(link);
        if (seen[slot]) return;
        seen[slot] = true;
        const GROUP_BODY body = s->body;
        for (U16 item : body.u16Item)
            if (item != NAV_NO_INDEX && !bMergeItem(item, parent, depth)) return;
        link = body.u16NextIndex;
    }
}

// Used when the card has no root group: everything in the buffer goes directly under the parent.
// The loops run over buffer slots, so no link translation is needed. A full waypoint store also
// leaves out the routes and tracks that would follow.
void vInsertFlat(U16 parent) {
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const WAYPOINT* cw = T_NAV_pGetWaypointFromMMC(i);
        if (!bCardWaypoint(cw)) continue;
        if (T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, cw, parent) != NAV_NO_INDEX) continue;
        if (!bMergeWaypoint(cw, parent)) return;
    }
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (!bMergeRoute(i, parent)) return;
    for (U16 i = 0; i < MAX_TRACKS; i++)
        if (!bMergeTrack(T_NAV_pGetTrackHeaderFromMMC(i), parent)) return;
}

// Merges a filled import buffer below the root and reports the result. Each switch set before the
// walk is undone after it, in reverse order, before the lock is released.
void vMerge(void) {
    s_nGroupsLoadedFromMMC = s_nWaypointsLoadedFromMMC = s_nRoutesLoadedFromMMC = s_nTracksLoadedFromMMC = 0;
    s_bOutOfMemoryForLoading = FALSE;
    vLock();
    const U16 parent = T_NAV_GROUP_DATA_vGetRootGroupIndex();
    // Null when the card has no root group, which makes T_NAV_DATA_vInsertNewToUnit take the flat
    // path.
    GROUP_HEADER* root = T_NAV_pGetRootSlotFromMMC();
    T_NAV_TWR_vTemporarilyDisableCLWCUpdate(TRUE);
    // A group body takes many links in one import: each is written once at the end.
    T_NAV_NVRAM_vHoldGroupSlots(TRUE);
    s_bMergeHoldsLock = true;
    T_NAV_DATA_vInsertNewToUnit(root, parent);
    s_bMergeHoldsLock = false;
    T_NAV_NVRAM_vHoldGroupSlots(FALSE);
    s_nImportedMMCDeviceID = kNoCard;
    // Each track fetched from the card disables this update again without enabling it, so this
    // call also ends what those fetches switched off.
    T_NAV_TWR_vTemporarilyDisableCLWCUpdate(FALSE);
    vUnlock();
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    vLock();
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    vUnlock();
    T_NAV_DATA_vShowImportStatus(s_nGroupsLoadedFromMMC, s_nWaypointsLoadedFromMMC, s_nRoutesLoadedFromMMC,
                                 s_nTracksLoadedFromMMC, s_bOutOfMemoryForLoading);
}

// A current track file is told by its header before its 131 KB are read and converted.
bool bTrackFileMatches(FILE* f, const std::string& name, const TRACK_HEADER* pWanted, TRACK* pOut) {
    NAV_DATA_STRUCTURE_HEADER* h = T_NAV_DATA_pheaderReadHeader(f);
    if (!h) return false;
    // Files of this form can be judged from the track header that follows the file header. Others
    // are read in full and leave nothing in s_peekedTracks, so each later scan opens them again.
    if (h->u8Type == NAV_FILE_TRACK && h->u8Version == 3 && h->u16Size == 0) {
        TRACK_HEADER th;
        const bool peeked = fread(&th, sizeof th, 1, f) == 1;
        if (peeked) {
            T_NAV_DATA_vTrackHeaderToHost(&th);
            // Kept whether or not it matches, so scans for other tracks can pass over this file
            // without opening it.
            s_peekedTracks[name] = th;
        }
        // Seeking to just behind the file header puts the stream back where T_NAV_DATA_pvReadItem
        // takes over, as if nothing had been peeked.
        if (!peeked || !T_NAV_DATA_bTrackHeaderCompare(&th, pWanted) || fseek(f, sizeof *h, SEEK_SET) != 0) {
            free(h);
            return false;
        }
    }
    void* item = T_NAV_DATA_pvReadItem(f, h);
    const bool match = item && h->u8Type == NAV_FILE_TRACK &&
                       T_NAV_DATA_bTrackHeaderCompare(&static_cast<TRACK*>(item)->sHeader, pWanted);
    // pOut is written on a match and left alone otherwise, so a later file that does not match
    // cannot spoil a track already found.
    if (match) memcpy(pOut, item, sizeof(TRACK));
    free(item);
    free(h);
    return match;
}

// A setting that cannot be fetched counts as off.
bool bSharingOn(void) {
    BOOLEAN send = FALSE;
    return H_DATABASE_bFetchBoolean(FCC("SEND"), &send) && send;
}

}  // namespace

// Null brings back the real sleep.
void T_NAV_DATA_vSetImportWait(void (*pfnWait)(U32 u32Ms)) {
    s_pfnWait = pfnWait ? pfnWait : vDefaultWait;
}

void T_NAV_DATA_vImportFromMMC(int nDeviceID) {
    // Starts at 0, so a failed fetch still leads to the question; any other value ends the request
    // without a message.
    U32 mounting = 0;
    H_DATABASE_bFetchU32(FCC("CBMI"), &mounting);
    if (mounting != 0) return;
    s_s32DeviceID = nDeviceID;
    T_MESSAGEBOX_vSetupConfMessageWithTitle(pcText(Load_data_confirm), nullptr, T_NAV_DATA_vDoImportFromMMC,
                                            TRUE, 0);
}

// Runs once the user has confirmed: prepares the buffer, reads the card, merges, then cleans up.
// The cleanup is shared by both outcomes, so keys, loading display and buffer are restored even
// when nothing was found.
void T_NAV_DATA_vDoImportFromMMC(void) {
    const std::string dir = sCardFolder(s_s32DeviceID);
    const bool send = bSharingOn();
    if (send) T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    s_nImportedMMCDeviceID = s_s32DeviceID;
    // The headers are cached by file name, and another card may use the same names, so the cache
    // lives for one import and is cleared at both ends.
    s_peekedTracks.clear();
    T_NAV_vInitializeImportingBuffer();
    s_bNavDataImportFromHere = FALSE;
    U_KEYBOARD_bRegisterKeys(M_NAV, kKeysButCursor, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
    T_NAV_DATA_vStartDisplayMMCLoading();
    s_u32Refused = 0;
    // The order matters: without a folder name or an import buffer, bReadCard must not run, and
    // the import ends as if the card were empty.
    const bool found = !dir.empty() && T_NAV_pGetWaypointDataSpaceOnMMC() && bReadCard(dir);
    if (send) T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    s_bNoNavDataForImport = found ? FALSE : TRUE;
    if (found)
        vMerge();
    else
        T_NAV_DATA_vShowImportStatus(0, 0, 0, 0, FALSE);
    s_nImportedMMCDeviceID = kNoCard;
    s_peekedTracks.clear();
    // Cleared whatever the sharing setting, because fetching a track from the card sets this flag
    // as well.
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    // Freed after the merge, which works on pointers into this buffer from start to end.
    T_NAV_vFreeImportingBuffer();
    T_NAV_GROUP_MANAGER_vRefreshDirectory();
    T_NAV_DATA_vStopDisplayMMCLoading();
    U_KEYBOARD_bUnregisterKeys(M_NAV, kCapturedKeys);
    T_NAV_TWR_u32NavActivateUpdateHideStatus(0);
    // One click however many entries were refused, given after the rest of the card has been
    // imported.
    if (s_u32Refused) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

// Expects the import buffer to be filled already. Outside vDoImportFromMMC no card device is set,
// so tracks are then left out.
void T_NAV_DATA_vInsertFromRootToUnit(void) {
    vMerge();
}

void T_NAV_DATA_vInsertNewToUnit(GROUP_HEADER* pGroupHeader, U16 u16ParentIndex) {
    // Sized afresh before the walk, since bMergeItem indexes it without a check and marks from an
    // earlier merge would hide groups.
    s_abMerged.assign(MAX_WAYPOINTS, false);
    if (pGroupHeader)
        vInsertGroup(pGroupHeader, u16ParentIndex, 0);
    else
        vInsertFlat(u16ParentIndex);
}

// Searches the card's track files for one with this header. Without a match pGetTrack stays as it
// was, so the caller must clear its count first to tell the difference.
void T_NAV_DATA_vGetTrackFromMMCByTrackHeader(int nDeviceID, TRACK_HEADER* pTrackHeader, TRACK* pGetTrack) {
    if (!pTrackHeader || !pGetTrack) return;
    T_NAV_TWR_vTemporarilyDisableCLWCUpdate(TRUE);
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    const std::string dir = sCardFolder(nDeviceID);
    if (dir.empty()) return;
    // Refusals were counted when the folder was read.
    const int dirFd = FS_nOpenFolderAt(AT_FDCWD, dir.c_str());
    if (dirFd < 0) return;
    bool waited = false;
    for (const std::string& name : vsEntries(dirFd)) {
        if (!bIsTrackFile(name)) continue;
        // The waits are spent once per call, and not at all when the folder holds no track file.
        if (!waited) {
            s_pfnWait(100);
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            s_pfnWait(500);
            waited = true;
        }
        const auto peeked = s_peekedTracks.find(name);
        // A remembered header that differs rules the file out; a file that matches, or was never
        // peeked at, is opened.
        if (peeked != s_peekedTracks.end() && !T_NAV_DATA_bTrackHeaderCompare(&peeked->second, pTrackHeader))
            continue;
        FILE* f = pOpenCardFile(dirFd, dir, name, false);
        if (!f) continue;
        // Every file is read: when several match, the last one wins.
        bTrackFileMatches(f, name, pTrackHeader, pGetTrack);
        fclose(f);
    }
    close(dirFd);
}

// Compares shape and name: end points, bounds, count, first delta, deltas and text. The date is
// not compared, so two tracks that differ only in it are equal.
BOOLEAN T_NAV_DATA_bTrackCompare(const TRACK* pTrack1, const TRACK* pTrack2) {
    const TRACK_HEADER& a = pTrack1->sHeader;
    const TRACK_HEADER& b = pTrack2->sHeader;
    auto same = [](const POINT& p, const POINT& q) { return p.x == q.x && p.y == q.y; };
    if (!same(a.ptFirst, b.ptFirst) || !same(a.ptLast, b.ptLast) || !same(a.ptLowerLeft, b.ptLowerLeft) ||
        !same(a.ptUpperRight, b.ptUpperRight) || a.u16Count != b.u16Count ||
        a.u16FirstDelta != b.u16FirstDelta)
        return FALSE;
    // The count may be one more than the array holds, so it is clamped before it bounds the loop.
    const U32 n = a.u16Count < MAX_TRACK_DELTAS ? a.u16Count : MAX_TRACK_DELTAS;
    for (U32 i = 0; i < n; i++) {
        const TRACK_DELTA_DEPTH_TRIPLE& p = pTrack1->aDelta[i];
        const TRACK_DELTA_DEPTH_TRIPLE& q = pTrack2->aDelta[i];
        if (p.x != q.x || p.y != q.y || p.u16Depth != q.u16Depth) return FALSE;
    }
    return U_WSTRING_s32w_strncmp(a.sName, b.sName, NAV_TRACK_NAME_SIZE) == 0;
}

// Cuts the template in place at each '#', so the markers point into it and last as long as it
// does. "A#B#C" with room for three gives "A", "B", "C" and returns 3; with room for two it gives
// "A" and "B#C". nMaxMessage limits how many characters are searched.
int T_NAV_DATA_nSplitString(char* pTemplate, char** pStringMarkers, int nMaxMessage, int nMaxStrings) {
    pStringMarkers[0] = pTemplate;
    if (nMaxStrings < 2 || nMaxMessage <= 0) return 1;
    int n = 1;
    for (int i = 0; i < nMaxMessage && pTemplate[i] && n < nMaxStrings; i++) {
        if (pTemplate[i] != '#') continue;
        pTemplate[i] = 0;
        pStringMarkers[n++] = &pTemplate[i + 1];
    }
    return n;
}

void T_NAV_DATA_vShowImportStatus(U32 nGroups, U32 nWaypoints, U32 nRoutes, U32 nTracks,
                                  BOOLEAN bOutOfMemory) {
    char text[256] = {};
    const bool none = nGroups == 0 && nWaypoints == 0 && nRoutes == 0 && nTracks == 0;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (none) {
        const char* t = pcText(No_new_nav_data_found);
        if (wide)
            U_WSTRING_vw_strncpy(text, t, sizeof text, TRUE);
        else
            snprintf(text, sizeof text, "%s", t);
    } else {
        // The counts must stand in the order of the template's '#' marks: tracks, waypoints,
        // routes, groups. With 3 tracks and 2 groups the group text is chosen and gets 3, 0, 0, 2.
        const char* tmpl;
        U32 counts[4];
        int needed;
        if (nGroups) {
            tmpl = pcText(Loaded_tracks_waypoints_routes_and_groups);
            counts[0] = nTracks, counts[1] = nWaypoints, counts[2] = nRoutes, counts[3] = nGroups, needed = 4;
        } else if (nWaypoints || nRoutes) {
            tmpl = pcText(Loaded_tracks_waypoints_and_routes);
            counts[0] = nTracks, counts[1] = nWaypoints, counts[2] = nRoutes, needed = 3;
        } else {
            tmpl = pcText(Loaded_tracks);
            counts[0] = nTracks, needed = 1;
        }
        if (wide) {
            char numbers[4][12];
            const char* args[4];
            for (int i = 0; i < needed; i++) {
                // The remainder keeps at most eight digits, which fit the 12 bytes with their end
                // mark.
                snprintf(numbers[i], sizeof numbers[i], "%u", counts[i] % 100000000u);
                args[i] = numbers[i];
            }
            U_WSTRING_vReplaceCrossHatchWithNString(tmpl, text, args, needed, FALSE, FALSE);
        } else {
            char copy[256];
            snprintf(copy, sizeof copy, "%.254s", tmpl);
            char* m[5];
            const int n = T_NAV_DATA_nSplitString(copy, m, 254, needed + 1);
            // A translation with too few marks shows just its part before the first '#', as the
            // missing markers were never set and must not be printed.
            if (n < needed + 1)
                snprintf(text, sizeof text, "%s", m[0]);
            else if (needed == 4)
                snprintf(text, sizeof text, "%s%d%s%d%s%d%s%d%s", m[0], (int)counts[0], m[1], (int)counts[1],
                         m[2], (int)counts[2], m[3], (int)counts[3], m[4]);
            else if (needed == 3)
                snprintf(text, sizeof text, "%s%d%s%d%s%d%s", m[0], (int)counts[0], m[1], (int)counts[1],
                         m[2], (int)counts[2], m[3]);
            else
                snprintf(text, sizeof text, "%s%d%s", m[0], (int)counts[0], m[1]);
        }
    }
    if (bOutOfMemory) {
        if (wide) {
            const U32 used = U_WSTRING_u32w_strlen(text, TRUE);
            // Lengths are in bytes here: two for the space and two for the end mark. At 252 used
            // bytes it still fits, at 254 the sentence is left out.
            if (used + 4 <= sizeof text) {
                text[used] = 0;
                text[used + 1] = ' ';
                U_WSTRING_vw_strncpy(text + used + 2, pcText(Loaded_not_enough_memory),
                                     sizeof text - used - 2, TRUE);
            }
        } else {
            const size_t used = strlen(text);
            // Asks for room for the space and at least one character; a longer sentence is cut by
            // snprintf.
            if (sizeof text - 1 - used >= 2)
                snprintf(text + used, sizeof text - used, " %s", pcText(Loaded_not_enough_memory));
        }
    }
    T_NAV_TWR_vNavSetNavUIRawNote(text);
}

// The draw callback of the layer that vShowDialog registers and bReadCard removes.
void T_NAV_DATA_vDrawLoadingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    U_DIALOG_vDrawDialog(pBitmap, pcText(Loading_Data3), U_MENU_pBold14(), nullptr, nullptr,
                         JUSTIFICATION_LEFT, JUSTIFICATION_CENTER);
}

void T_NAV_DATA_vStartDisplayMMCLoading(void) {
    s_eMMCLoadingString = MMC_STRING_ONE_DOT;
}

// Moves one step on each call: one dot, two, three, then one again. The initial state is left as
// it is, so asking for the display does not start it.
GROUP_MMC_DISPLAY_STRING T_NAV_DATA_vDisplayMMCLoading(void) {
    GROUP_MMC_DISPLAY_STRING s = s_eMMCLoadingString;
    switch (s) {
        case MMC_STRING_ONE_DOT:
            s = MMC_STRING_TWO_DOT;
            break;
        case MMC_STRING_TWO_DOT:
            s = MMC_STRING_THREE_DOT;
            break;
        case MMC_STRING_THREE_DOT:
            s = MMC_STRING_ONE_DOT;
            break;
        default:
            break;
    }
    s_eMMCLoadingString = s;
    return s;
}

void T_NAV_DATA_vStopDisplayMMCLoading(void) {
    s_eMMCLoadingString = MMC_STRING_INITIAL;
}

// Anything but the initial state means an import is under way, so the start and stop calls must
// stay paired.
BOOLEAN T_NAV_DATA_vGetMMCLoading(void) {
    return s_eMMCLoadingString != MMC_STRING_INITIAL ? TRUE : FALSE;
}
