#pragma once
// Card files and transfer items: the big-endian item format of the card files and the transfer
// stream, its conversion to host order and from older record versions, the track comparison the
// group tree uses, the card export and import, and the start-up rewrite of waypoint files of an
// older record version.

#include <stdio.h>

#include "base/u_nav_twr.h"
#include "view/u_view.h"

// The 8-byte header in front of every card-file and stream item; big-endian on the wire.
typedef struct {
    U8 u8Type;     // 1 track, 2 waypoint-table slot, 3 route, 4 old point-list track; 0 = skip
    U8 u8Version;  // 3 for the current records
    U16 u16Size;   // whole item in bytes; 0 for a current track (too large)
    U16 u16Index;  // slot or index in the store
    U16 u16Reserved;
} NAV_DATA_STRUCTURE_HEADER;
static_assert(sizeof(NAV_DATA_STRUCTURE_HEADER) == 8, "item header layout");

// Item sizes as written: a track's 131080 bytes do not fit the 16-bit size, which is then 0.
constexpr U32 NAV_ITEM_WAYPOINT_SIZE = 8 + sizeof(WAYPOINT);
constexpr U32 NAV_ITEM_ROUTE_SIZE = 8 + sizeof(ROUTE);
constexpr U32 NAV_ITEM_TRACK_SIZE = 8 + sizeof(TRACK);

// One host-order item (header, then a current record of type 1, 2 or 3) to file order in place;
// other types get only their header converted.
void T_NAV_DATA_vHostToBigEndian(U8* pSource);
// Converts an item's header (size, index) and data from file order to host order by type and
// version; a type other than 1-3 or a version above 3 keeps its data and gets type 0 (skip).
void T_NAV_DATA_vBigEndianToHost(NAV_DATA_STRUCTURE_HEADER* pHeader, U8* pSource);
// The same field rules on a bare record: 1 track, 2 slot (by status), 3 route, 16 group header,
// 17 group body; other types are left alone. The version is not used.
void T_NAV_DATA_vGNDHostToBigEndian(U8 DataType, U8* pSource);
void T_NAV_DATA_vGNDBigEndianToHost(U8 dataVersion, U8 dataType, U8* pSource);
// A host-order item (header and data) as a current record at pDestData, its new header at
// pDestHeader (when given); the new item size: 36, 136, or 0 for tracks and anything else.
// Older routes keep their own hide and lock bits and at most 20 points; older tracks become
// linear rings with their counts bounded by the old ring and the rest of the ring zeroed.
int T_NAV_DATA_nConvertRecord(void* pDestHeader, void* pDestData, const U8* pSource);
void vConvertV2ToV3Track(const TRACK_V2* pOldTrack, TRACK_V3* pNewTrack);
void vConvertV1ToV3Track(const TRACK_V1* pOldTrack, TRACK_V3* pNewTrack);

// The 8-byte header of the next item of a card file, in file order, in a new block (null at the
// end of the file); the caller frees it.
NAV_DATA_STRUCTURE_HEADER* T_NAV_DATA_pheaderReadHeader(FILE* pFile);
// The data of the item whose header (file order) was just read, in host order and the current
// version, in a new block the caller frees; null for a shape cards do not carry or a short read.
// The header is left in host order (a type-4 item comes back as type 0).
void* T_NAV_DATA_pvReadItem(FILE* pFile, NAV_DATA_STRUCTURE_HEADER* pHeader);

// The header of a current track item's record, file order to host order.
void T_NAV_DATA_vTrackHeaderToHost(TRACK_HEADER* pHeader);

// Big-endian values and records of a byte buffer.
U16 U_ACCESSORY_vExtractBigendianU16(U8* pu8Buffer);
U32 U_ACCESSORY_vExtractBigendianU32(U8* pu8Buffer);
void U_ACCESSORY_vReverseGroupWaypoint(WAYPOINT* pWaypointDest);
void U_ACCESSORY_vReverseGroupHeader(GROUP_HEADER* pGroupDest);
void U_ACCESSORY_vReverseGroupBody(GROUP_BODY* pGroupDest);

// The transfer stream: the whole store as concatenated items in 1024-byte segments.
constexpr U32 NAV_SEGMENT_SIZE = 1024;
// A producer run: tracks, then waypoint-table slots, then routes. Holds mutex 9 until the fill
// call that returns 0 (or T_NAV_DATA_vFillBufferAbandon).
void T_NAV_DATA_vFillBufferInit(void);
// Fills one segment; the bytes placed (1024, fewer for the last, 0 at the end).
U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void* pParam);
// As above without group slots; waypoints go visible and icons above 30 become 0.
U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void* pParam);
// Slots and routes of a data space (the store when null); starts at the slots.
U32 T_NAV_DATA_u32FillSelectedBufferSegment(NAV_DATA_SPACE* pData, U8* pu8Buffer);
// Starts a run at the slots (the card's data file).
void T_NAV_DATA_vFillBufferInitWaypoints(void);
// Ends a run the transport gave up: block freed, mutex 9 released.
void T_NAV_DATA_vFillBufferAbandon(void);

// A receive: items are staged and replace the store only once the transport reports the stream
// complete (T_NAV_DATA_bSaveBufferComplete); a receive that fails or stops keeps the store.
void T_NAV_DATA_vSaveBufferInit(void);
void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, U8* pu8Buffer, void* pParam);
// The transport got the whole stream: when every item was sound, the store is deleted and the
// staged items stored; FALSE (store kept) when the stream was damaged.
BOOLEAN T_NAV_DATA_bSaveBufferComplete(void);
void T_NAV_DATA_vSaveBufferFree(void);

// The card export of the whole store into the card folder "TESSIX" (card task), with the saving
// dialog; ends with a note.
// The export's folder on the card, found or made by the card task (T_MMC_pcDeviceMakeDirectory,
// handed down by T_MMC_vRegisterHooks before any task starts; a pool string or none). Unset, the
// export finds no card.
void T_NAV_DATA_vSetMakeDirectoryHook(char* (*pfnMakeDirectory)(const char* const* ppcFolders,
                                                                const U32* pu32Sizes));
void T_NAV_DATA_vExportAllTracksWaypointsRoutes(void);
// The same for the waypoint manager's selection, copied first into the selection space (waypoints
// shared, groups with everything below them, routes with their waypoints, this unit's tracks).
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes(void);
void T_NAV_DATA_vCopySelectedBufferSegment(NAV_DATA_SPACE* pData);
// Copies the store's group with everything below it under the space's group; the last link's
// result (FALSE when the source is no group).
BOOLEAN T_NAV_DATA_vCopySelectedGroupBufferSegment(NAV_DATA_SPACE* pData, U16 FromIndexGroup,
                                                   U16 ToIndexGroup);
void T_NAV_DATA_vDrawSavingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// ---- Card import ----
// The loading indicator's state while a card import runs.
enum GROUP_MMC_DISPLAY_STRING : U32 {
    MMC_STRING_INITIAL = 0,
    MMC_STRING_ONE_DOT = 1,
    MMC_STRING_TWO_DOT = 2,
    MMC_STRING_THREE_DOT = 3,
};
// Offers the import of the card in slot nDeviceID (0 or 1) with a question; nothing while a card
// is being mounted ("CBMI" not 0).
void T_NAV_DATA_vImportFromMMC(int nDeviceID);
// The import itself (the question's Yes): reads the card's folder "TESSIX" and merges it below the
// unit's root, then shows the result note.
void T_NAV_DATA_vDoImportFromMMC(void);
// Merges the import buffer's group (a null group: the whole buffer flat) below the unit's group.
void T_NAV_DATA_vInsertNewToUnit(GROUP_HEADER* pGroupHeader, U16 u16ParentIndex);
// The merge of the import buffer with its note.
void T_NAV_DATA_vInsertFromRootToUnit(void);
// Copies into pGetTrack the track of the card's track files whose header equals pTrackHeader; the
// block stays as it was when none does.
void T_NAV_DATA_vGetTrackFromMMCByTrackHeader(int nDeviceID, TRACK_HEADER* pTrackHeader, TRACK* pGetTrack);
// Headers, then the ring entries by position, then the names; the date-time is not compared.
BOOLEAN T_NAV_DATA_bTrackCompare(const TRACK* pTrack1, const TRACK* pTrack2);
// The import's result note.
void T_NAV_DATA_vShowImportStatus(U32 nGroups, U32 nWaypoints, U32 nRoutes, U32 nTracks,
                                  BOOLEAN bOutOfMemory);
// Cuts the template at each "#" (made 0): marker 0 is the template, each further one follows a
// "#"; at most nMaxStrings markers within nMaxMessage bytes. The number of markers.
int T_NAV_DATA_nSplitString(char* pTemplate, char** pStringMarkers, int nMaxMessage, int nMaxStrings);
void T_NAV_DATA_vDrawLoadingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_NAV_DATA_vStartDisplayMMCLoading(void);
GROUP_MMC_DISPLAY_STRING T_NAV_DATA_vDisplayMMCLoading(void);
void T_NAV_DATA_vStopDisplayMMCLoading(void);
BOOLEAN T_NAV_DATA_vGetMMCLoading(void);
// The import's deliberate waits (the loading dialog's 600 ms before reading and before each
// track-file scan) go through this function; null restores the runtime's sleep.
void T_NAV_DATA_vSetImportWait(void (*pfnWait)(U32 u32Ms));

// Points, count, first delta and date-time equal and the names equal as dual-width text.
BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK* pTrack1, const TRACK* pTrack2);
// The same comparison of two headers.
BOOLEAN T_NAV_DATA_bTrackHeaderCompare(const TRACK_HEADER* pHeader1, const TRACK_HEADER* pHeader2);

// Called for every waypoint file the start-up scan reads, with its record version.
void T_NAV_DATA_vFixBadTallekIcon(U16 u16Index, U8 u8Version, WAYPOINT* pWaypt);
// Writes again, in the current version, the slots whose files were older; the store's table.
void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints);

// ---- The card export's request ------------------------------------------------------------------
typedef struct {
    U16 SelectedExportCount;
    U16 SelectedExportIDs[MAX_WAYPOINTS];
} SELECT_EXPORT_DATA;
// Fills the request with the ids chosen at the last export's "Yes" (a copy taken then, so that a
// new selection cannot change what the card task writes); the request itself.
SELECT_EXPORT_DATA* T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelection);
// Sets the ids the next export hands out (the waypoint manager's "Yes" of the export does this).
void T_NAV_GROUP_vSetSelectedDataItems(const U16* pu16Links, U16 u16Count);
