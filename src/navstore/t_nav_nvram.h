#pragma once
// Flash record files of the waypoint, route and track store: one file per waypoint-table slot,
// route and saved track under the data folder ("wpts", "routes", "tracks"; "cr_track" holds the
// current-track log), each an 8-byte little-endian FILE_HEADER followed by the record as it lies
// in memory. A file is named by its index in decimal ("wpts/17").
//
// A record is replaced whole: written under the name "<index>.new", synced to the storage and
// renamed over the old file (the folder synced after), so an interrupted or refused write or a
// power cut leaves the old file (a refusal is logged). A record without a file is written under its
// own name; a refused write removes it, an interrupted one leaves a short file that the scan sets
// aside. In the system
// state STATE_POINT_OF_SALE, and while "CCST" cannot be read, saves and deletes change nothing
// unless bOverridePointOfSale is set. No function reports failure to its caller; the store calls
// them holding mutex 9 (RES_NAV_DATA).

#include "base/u_nav_twr.h"
#include "runtime/types.h"

constexpr U32 NAV_FS_VERSION = 147984;  // 0x00024210
constexpr U8 NAV_FS_RECORD_VERSION = 3;

enum NAV_FILE_TYPE : U8 {
    NAV_FILE_TRACK = 1,
    NAV_FILE_WAYPOINT = 2,  // waypoints and group slots
    NAV_FILE_ROUTE = 3,
};

typedef struct {
    U32 U32FSVersion;
    U8 u8Type;
    U8 u8Version;
    U16 u16Index;
} FILE_HEADER;
static_assert(sizeof(FILE_HEADER) == 8, "flash file header layout");

// Index above the table: nothing.
void T_NAV_NVRAM_vSaveWaypoint(const void* pRecord, U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveRoute(const ROUTE_V3* pRoute, U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveTrack(const TRACK_V3* pTrack, U16 u16Index, BOOLEAN bOverridePointOfSale);
// A missing file is no error.
void T_NAV_NVRAM_vDeleteWaypoint(U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteRoute(U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteTrack(U16 u16Index, BOOLEAN bOverridePointOfSale);

// What brings a written record file, and then its folder, to the storage before and after the
// rename that publishes it: fsync unless replaced (tests follow the steps, measurements take the
// cost out). Null restores fsync. The store's caller holds mutex 9 while it runs.
typedef int (*NAV_SYNC_FN)(int fd);
void T_NAV_NVRAM_vSetSyncFunction(NAV_SYNC_FN pfnSync);

// Between TRUE and FALSE (nesting), saves of group headers and bodies only change what will be
// written: FALSE writes each held slot once with its last content, every slot after the held
// slots its links name. A delete first writes what is held; a plain record saved to a held slot
// replaces it.
void T_NAV_NVRAM_vHoldGroupSlots(BOOLEAN bHold);

// Reads every record file back into the tables (wpts, then routes, then tracks; of a track only
// its header). *pnMaxUsedWaypoint is raised to one above every waypoint-table slot read. Files
// with a foreign magic, an index beyond the table, a size other than their record's, or counts or
// a slot status their record cannot hold leave the table as it was and are kept, renamed with
// FS_DAMAGED_SUFFIX (logged); such names are passed over. Files of another type are kept and
// ignored; leftovers of an interrupted save are removed.
void T_NAV_NVRAM_vScan(TRACK_HEADER* pTrackHeaders, WAYPOINT* pWaypoints, S32* pnMaxUsedWaypoint,
                       ROUTE* pRoutes);
// One directory of the scan: pTableBase is the table of the records that directory holds
// (named by its last path component); pCounter may be null.
void T_NAV_NVRAM_vScanData(void* pTableBase, const char* pcDirectory, S32* pCounter);

// Takes mutex 38 (RES_STATIC_TRACK, nesting) and loads saved track s32Index into the one shared
// buffer; a missing or damaged file loads as an empty track (all zero). The caller uses the
// track and then calls T_NAV_NVRAM_vReleaseTrack once per load.
TRACK_V3* T_NAV_NVRAM_pLoadTrack(S32 s32Index);
// As T_NAV_NVRAM_pLoadTrack for code that only reads the track's points: the header and the ring
// slots of its points are read, the other slots keep what the buffer held. Released the same way.
TRACK_V3* T_NAV_NVRAM_pLoadTrackPoints(S32 s32Index);
void T_NAV_NVRAM_vReleaseTrack(void);
// The same load into the caller's buffer (no lock); FALSE when it loaded as empty.
BOOLEAN T_NAV_NVRAM_bReadTrack(S32 s32Index, TRACK_V3* pTrack);

// Creates the missing ones of the four directories (mode 0755).
void T_NAV_NVRAM_vInit(void);
// Empties and removes the four directories; T_NAV_NVRAM_vInit follows.
void T_NAV_NVRAM_vErase(void);
// Deletes every file of the directory, then the directory; the result of the removal (0 = done).
int T_NAV_NVRAM_vRemoveDir(const char* pcDirectory);

// The record file of an index, "<data folder>/<dir>/<index>", in a buffer of u32Size bytes.
void T_NAV_NVRAM_vRecordPath(NAV_FILE_TYPE eType, U32 u32Index, char* pcPath, U32 u32Size);

// Current-track log: "cr_track/track.1" (the older half) and "cr_track/track.2" (being appended),
// each a 10-byte base point (S32 x, S32 y, U16 depth) followed by 6-byte ring entries (S16 dx,
// S16 dy, U16 depth), little-endian. All calls come from the navigation task holding mutex 9.

// Logs ring entry nDeltaIndex of pTrack (with bGapPoint the gap's three entries from there);
// nLastDeltaIndex is the ring index of the newest entry, NAV_NO_INDEX while the ring holds only
// its first point. A file that starts with this call gets the point of that entry as its base.
// A log that cannot be opened loses the point; write errors are not reported.
void T_NAV_NVRAM_vAddCurrentTrackPoint(TRACK* pTrack, U16 nDeltaIndex, U16 nLastDeltaIndex,
                                       BOOLEAN bGapPoint);
// In STATE_NORMAL_RUN only: clears the track and rebuilds it from track.1 then track.2;
// appending then continues after the last whole record of track.2.
void T_NAV_NVRAM_vScanCurrentTrack(TRACK* pTrack);
// Replays one log file into the track; the bytes taken (10 + 6 per whole record), 0 when the file
// is missing, empty or rejected (a base point off the plane or a gap marker in its place, which
// deletes the file). A record cut short by a power loss is dropped and cut off the file.
U32 T_NAV_NVRAM_vScanCurrentTrackFile(TRACK* pTrack, const char* pcPath);
// The replay of a log held in memory (no file is touched); *pbReject is set when the whole log
// must be discarded.
U32 T_NAV_NVRAM_u32ReplayCurrentTrack(TRACK* pTrack, const U8* pu8Log, U32 u32Size, BOOLEAN* pbReject);
// In STATE_NORMAL_RUN only: deletes both files; the next point starts a new track.2.
void T_NAV_NVRAM_vEraseCurrentTrack(void);

// Bytes of a log file beyond which the next point rotates the log: a base point and one full ring.
constexpr S32 NAV_CURRENT_TRACK_ROTATE = 10 + MAX_TRACK_DELTAS * 6 - 1;
