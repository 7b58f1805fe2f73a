#pragma once
// Card files and transfer items (stand-in until the card export and import exist): the item
// header, the conversion of current-version items to host order and into store records, the
// track comparison the group tree uses, and the start-up rewrite of waypoint files of an older
// record version, which keeps the older files as they are.

#include "base/u_nav_twr.h"

// The 8-byte header in front of every card-file and stream item; big-endian on the wire.
typedef struct {
    U8 u8Type;     // 1 track, 2 waypoint-table slot, 3 route, 4 old point-list track; 0 = skip
    U8 u8Version;  // 3 for the current records
    U16 u16Size;   // whole item in bytes; 0 for a current track (too large)
    U16 u16Index;  // slot or index in the store
    U16 u16Reserved;
} NAV_DATA_STRUCTURE_HEADER;
static_assert(sizeof(NAV_DATA_STRUCTURE_HEADER) == 8, "item header layout");

// Converts an item's header (size, index) and data from file order to host order. Only current
// records are converted (tracks and routes of version 3, waypoint-table slots up to version 3);
// any other shape keeps its data and gets type 0, which callers skip.
void T_NAV_DATA_vBigEndianToHost(NAV_DATA_STRUCTURE_HEADER* pHeader, U8* pSource);
// A host-order item (header and data) as a current record at pDestData, its new header at
// pDestHeader (when given); the new item size: 36, 136, or 0 for tracks and anything else.
int T_NAV_DATA_nConvertRecord(void* pDestHeader, void* pDestData, const U8* pSource);

// Points, count, first delta and date-time equal and the names equal as dual-width text.
BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK* pTrack1, const TRACK* pTrack2);
// The same comparison of two headers.
BOOLEAN T_NAV_DATA_bTrackHeaderCompare(const TRACK_HEADER* pHeader1, const TRACK_HEADER* pHeader2);

// Called for every waypoint file the start-up scan reads, with its record version.
void T_NAV_DATA_vFixBadTallekIcon(U16 u16Index, U8 u8Version, WAYPOINT* pWaypt);
// Writes again, in the current version, the slots whose files were older; the store's table.
void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints);
