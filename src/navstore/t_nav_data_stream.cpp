/*
 * Turns the navigation store into a run of segments and rebuilds a store from such a run. Both
 * directions share one layout: an 8-byte header with type, version, size and index, then the
 * record. A sender calls one of the Init functions, then a segment function until it returns 0,
 * which also frees the buffer and gives back the lock. A receiver calls Init, feeds segments, then
 * calls Complete and Free; the old store is replaced only once Complete accepts the transfer.
 * Progress lives in file-level statics, so one sending run and one receiving run can exist at a
 * time.
 */
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <new>
#include <vector>

#include "navstore/t_nav_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr_internal.h"

using namespace twr;

namespace {

enum FILL_BUFFER_STATE { FBS_DONE = 0, FBS_TRACKS = 1, FBS_WAYPOINTS = 2, FBS_ROUTES = 3 };

// Kind of item being walked; FBS_DONE can be set while bytes of the last item still wait in the
// buffer, so the end of a run also needs position == length.
FILL_BUFFER_STATE s_eFillBufferState = FBS_DONE;
S32 s_nFillIndex = 0;
U8* s_pu8FillBuffer = nullptr;
S32 s_nFillBufferPosition = 0;
S32 s_nFillBufferLength = 0;
// Records that this run holds the lock, so that abandoning twice unlocks once.
BOOLEAN s_bFillLocked = FALSE;

// Full sends the own store with its group slots, NoGroup sends it without them, and Space reads
// waypoints and routes from the caller's data space.
enum class Source { Full, NoGroup, Space };

void vFillStart(FILL_BUFFER_STATE state) {
    if (s_bFillLocked) T_NAV_DATA_vFillBufferAbandon();
    s_eFillBufferState = state;
    s_nFillIndex = 0;
    s_nFillBufferPosition = s_nFillBufferLength = 0;
    s_pu8FillBuffer = (U8*)malloc(NAV_ITEM_TRACK_SIZE);
    // With no buffer the run is empty: the first segment call finds nothing to send, returns 0 and
    // releases the lock taken below.
    if (!s_pu8FillBuffer) s_eFillBufferState = FBS_DONE;
    vLock();
    s_bFillLocked = TRUE;
}

// The record already lies after the header's place (a null record).
void vItem(U8 type, U16 index, U16 size, const void* record, U32 length) {
    // The stated size is separate from the number of bytes sent: a track states 0 and the receiver
    // supplies its length from the type and version.
    const NAV_DATA_STRUCTURE_HEADER h = {type, 3, size, index, 0};
    memcpy(s_pu8FillBuffer, &h, sizeof h);
    if (record) memcpy(s_pu8FillBuffer + sizeof h, record, length);
    // Converted once the whole item is in place, because u32Fill copies the buffer out as plain
    // bytes.
    T_NAV_DATA_vHostToBigEndian(s_pu8FillBuffer);
    s_nFillBufferPosition = 0;
    s_nFillBufferLength = (S32)(sizeof h + length);
}

// Group headers and bodies share the waypoint slots, so the status tells them apart. Free and
// reserved slots are not sent.
bool bStreamedSlot(U8 status, Source source) {
    if (status == WPT_STATUS_WAYPOINT || status == WPT_STATUS_MOB) return true;
    return source != Source::NoGroup &&
           (status == WPT_STATUS_GROUP_HEADER || status == WPT_STATUS_GROUP_BODY);
}

// Makes the next item of the run current; false once the run is exhausted.
bool bNextItem(Source source, const NAV_DATA_SPACE* pSpace) {
    for (;;) {
        switch (s_eFillBufferState) {
            case FBS_TRACKS:
                while (s_nFillIndex < MAX_TRACKS) {
                    // The index moves on before the slot is tested, so the next call resumes
                    // behind this slot whether it was sent or skipped.
                    const U16 i = (U16)s_nFillIndex++;
                    if (s_TrackHeader[i].u16Count == 0) continue;
                    // Read in place: a track is most of the stream.
                    T_NAV_NVRAM_bReadTrack(
                        i, reinterpret_cast<TRACK*>(s_pu8FillBuffer + sizeof(NAV_DATA_STRUCTURE_HEADER)));
                    vItem(1, i, 0, nullptr, sizeof(TRACK));
                    return true;
                }
                s_eFillBufferState = FBS_WAYPOINTS;
                s_nFillIndex = 0;
                break;
            case FBS_WAYPOINTS:
                while (s_nFillIndex < MAX_WAYPOINTS) {
                    const U16 i = (U16)s_nFillIndex++;
                    const WAYPOINT* w =
                        source == Source::Space ? T_NAV_pGetWaypointEX(pSpace, i) : &s_Waypoint[i];
                    if (!w || !bStreamedSlot(w->u8Status, source)) continue;
                    // The changes for the group-free form are made on a copy, leaving the stored
                    // waypoint as it is.
                    WAYPOINT copy = *w;
                    if (source == Source::NoGroup) {
                        copy.bHide = 0;
                        // Icons up to 30 pass unchanged in the group-free form; 31, for example,
                        // becomes 0.
                        if (copy.u8Icon > 30) copy.u8Icon = 0;
                    }
                    vItem(2, i, NAV_ITEM_WAYPOINT_SIZE, &copy, sizeof copy);
                    return true;
                }
                s_eFillBufferState = FBS_ROUTES;
                s_nFillIndex = 0;
                break;
            case FBS_ROUTES:
                while (s_nFillIndex < MAX_ROUTES) {
                    const U16 i = (U16)s_nFillIndex++;
                    const ROUTE* r = source == Source::Space ? T_NAV_pGetRouteEX(pSpace, i) : &s_Route[i];
                    if (!r || !bRouteUsed(*r)) continue;
                    vItem(3, i, NAV_ITEM_ROUTE_SIZE, r, sizeof(ROUTE));
                    return true;
                }
                s_eFillBufferState = FBS_DONE;
                s_nFillIndex = 0;
                return false;
            default:
                s_eFillBufferState = FBS_DONE;
                return false;
        }
    }
}

// Packs items back to back and cuts them at segment borders. With 1024-byte segments and 1000
// bytes placed, a 100-byte item gives 24 bytes now and 76 at the start of the next call. The last
// segment may be shorter than the others.
U32 u32Fill(U8* pu8Buffer, Source source, const NAV_DATA_SPACE* pSpace) {
    U32 placed = 0;
    while (s_eFillBufferState != FBS_DONE || s_nFillBufferPosition < s_nFillBufferLength) {
        if (s_nFillBufferPosition < s_nFillBufferLength) {
            U32 n = (U32)(s_nFillBufferLength - s_nFillBufferPosition);
            if (n > NAV_SEGMENT_SIZE - placed) n = NAV_SEGMENT_SIZE - placed;
            memcpy(pu8Buffer + placed, s_pu8FillBuffer + s_nFillBufferPosition, n);
            placed += n;
            s_nFillBufferPosition += (S32)n;
            if (placed == NAV_SEGMENT_SIZE) return placed;
        } else if (!bNextItem(source, pSpace)) {
            break;
        }
    }
    // A partly filled segment goes out first; the clean-up waits for the following call, which
    // places nothing and returns 0. A caller that stops earlier must abandon the run itself to
    // release the lock.
    if (placed > 0) return placed;
    T_NAV_DATA_vFillBufferAbandon();
    return 0;
}

// Receiver: one item reassembled at a time; complete items are staged in file order. The header
// is gathered in the save buffer; an item to be staged is assembled straight into its own block.
U8* s_pu8SaveBuffer = nullptr;
// Points either to the save buffer or into the block of the last staged entry. Growth of the
// vector moves the owning pointers but not the blocks, so it stays valid.
U8* s_pu8Into = nullptr;  // where the current item is assembled
S32 s_nSaveBufferPosition = 0;
// Above 0: bytes the current item still lacks. Below 0: a header is split over two segments. 0:
// the next byte starts a new header.
S32 s_nSaveBufferExpecting = 0;
BOOLEAN s_bSaveLocked = FALSE;
BOOLEAN s_bReceiveFailed = FALSE;
struct Staged {
    std::unique_ptr<U8[]> pu8Item;
    U32 u32Length;
};
std::vector<Staged> s_Staged;

bool bStagedType(const U8* h) {
    return h[0] >= 1 && h[0] <= 3 && h[1] <= 3;
}

// The whole length of an item from its header (file order): 0 for a size-0 header that is no
// current track, -1 for a shape the stream never carries.
S32 s32ItemLength(const U8* h) {
    // Only the first four bytes are read, so a header cut after its size field can already be
    // checked. The size is high byte first: 0x01 0x2C is 300.
    const U8 type = h[0], version = h[1];
    const U32 size = (U32)h[2] << 8 | h[3];
    if (size == 0) return type == 1 && version == 3 ? (S32)NAV_ITEM_TRACK_SIZE : 0;
    // The size counts the 8-byte header too, so a smaller one cannot be right.
    if (size < 8) return -1;
    if (version > 3 || type < 1 || type > 3) return (S32)size;  // skipped by the intake
    U32 fit;
    if (type == 1)
        fit = version == 3 ? 0 : 8 + (version == 2 ? sizeof(TRACK_V2) : sizeof(TRACK_V1));
    else if (type == 2)
        fit = NAV_ITEM_WAYPOINT_SIZE;
    else
        fit = version == 3 ? NAV_ITEM_ROUTE_SIZE : 8 + sizeof(ROUTE_V1);
    // A version 3 track that states a size has fit 0 and is refused, as it must state 0. The other
    // known shapes need an exact match.
    return size == fit ? (S32)size : -1;
}

// Setting the length is what marks a staged item as whole; the assembly then returns to the save
// buffer for the next header.
void vItemDone() {
    if (s_pu8Into != s_pu8SaveBuffer) {
        s_Staged.back().u32Length = (U32)s_nSaveBufferPosition;
        s_pu8Into = s_pu8SaveBuffer;
    }
    s_nSaveBufferPosition = 0;
    s_nSaveBufferExpecting = 0;
}

// The failure is final for this transfer: later segments are ignored and Complete returns FALSE
// until a new Init.
void vFail() {
    s_bReceiveFailed = TRUE;
    s_pu8Into = s_pu8SaveBuffer;
    s_nSaveBufferPosition = 0;
    s_nSaveBufferExpecting = 0;
}

// Starts the item whose header is complete in the block; copies what the segment holds of it.
void vStartItem(const U8* p, U32* pAt) {
    const S32 length = s32ItemLength(s_pu8SaveBuffer);
    if (length < 0) return vFail();
    // The 8 header bytes are already gathered, so only the rest is missing. A length of 0 or 8
    // leaves nothing to copy and the item ends at once.
    S32 missing = length > 8 ? length - s_nSaveBufferPosition : 0;
    if (missing > 0 && bStagedType(s_pu8SaveBuffer)) {
        // Left without its length until whole, so that a cut item is never taken.
        s_Staged.push_back({std::unique_ptr<U8[]>(new (std::nothrow) U8[length]), 0});
        if (!s_Staged.back().pu8Item) return vFail();
        s_pu8Into = s_Staged.back().pu8Item.get();
        // The block gets the header as well, so the replay sees the item as it was in the stream.
        memcpy(s_pu8Into, s_pu8SaveBuffer, 8);
    }
    const U32 n = (U32)missing < NAV_SEGMENT_SIZE - *pAt ? (U32)missing : NAV_SEGMENT_SIZE - *pAt;
    memcpy(s_pu8Into + s_nSaveBufferPosition, p + *pAt, n);
    s_nSaveBufferPosition += (S32)n;
    *pAt += n;
    missing -= (S32)n;
    if (missing > 0)
        s_nSaveBufferExpecting = missing;
    else
        vItemDone();
}

}  // namespace

void T_NAV_DATA_vFillBufferInit(void) {
    vFillStart(FBS_TRACKS);
}

// Leaves out the tracks; the routes still follow the waypoints.
void T_NAV_DATA_vFillBufferInitWaypoints(void) {
    vFillStart(FBS_WAYPOINTS);
}

void T_NAV_DATA_vFillBufferAbandon(void) {
    free(s_pu8FillBuffer);
    s_pu8FillBuffer = nullptr;
    s_eFillBufferState = FBS_DONE;
    s_nFillBufferPosition = s_nFillBufferLength = 0;
    if (s_bFillLocked) {
        s_bFillLocked = FALSE;
        vUnlock();
    }
}

U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void*) {
    return u32Fill(pu8Buffer, Source::Full, nullptr);
}

U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void*) {
    return u32Fill(pu8Buffer, Source::NoGroup, nullptr);
}

U32 T_NAV_DATA_u32FillSelectedBufferSegment(NAV_DATA_SPACE* pData, U8* pu8Buffer) {
    // A data space is asked for waypoints and routes only, so a run begun with the full Init skips
    // its tracks here.
    if (s_eFillBufferState == FBS_TRACKS) s_eFillBufferState = FBS_WAYPOINTS;
    return u32Fill(pu8Buffer, pData ? Source::Space : Source::Full, pData);
}

void T_NAV_DATA_vSaveBufferInit(void) {
    if (s_bSaveLocked) T_NAV_DATA_vSaveBufferFree();
    s_pu8SaveBuffer = s_pu8Into = (U8*)malloc(NAV_ITEM_TRACK_SIZE);
    s_nSaveBufferPosition = s_nSaveBufferExpecting = 0;
    // The lock is taken even when the allocation fails, so Free must follow Init in either case.
    s_bReceiveFailed = s_pu8SaveBuffer == nullptr;
    s_Staged.clear();
    vLock();
    s_bSaveLocked = TRUE;
}

void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, U8* pu8Buffer, void*) {
    // The count is only tested for 0. A full NAV_SEGMENT_SIZE is read from the buffer, so a short
    // last segment must arrive padded to that size.
    if (u32Count == 0 || !pu8Buffer || !s_bSaveLocked || s_bReceiveFailed) return;
    U32 at = 0;
    while (at < NAV_SEGMENT_SIZE && !s_bReceiveFailed) {
        if (s_nSaveBufferExpecting > 0) {
            U32 n = NAV_SEGMENT_SIZE - at;
            if (n > (U32)s_nSaveBufferExpecting) n = (U32)s_nSaveBufferExpecting;
            memcpy(s_pu8Into + s_nSaveBufferPosition, pu8Buffer + at, n);
            s_nSaveBufferPosition += (S32)n;
            s_nSaveBufferExpecting -= (S32)n;
            at += n;
            if (s_nSaveBufferExpecting == 0) vItemDone();
        } else if (s_nSaveBufferExpecting < 0) {
            // Completes a split header: if 3 bytes ended the last segment, the first 5 of this one
            // are taken, and the item's data starts at offset 5.
            const U32 n = 8 - (U32)s_nSaveBufferPosition;
            if (NAV_SEGMENT_SIZE - at < n) return vFail();  // cannot happen with 1024-byte segments
            memcpy(s_pu8SaveBuffer + s_nSaveBufferPosition, pu8Buffer + at, n);
            s_nSaveBufferPosition = 8;
            at += n;
            s_nSaveBufferExpecting = 0;
            vStartItem(pu8Buffer, &at);
        } else if (NAV_SEGMENT_SIZE - at < 4) {
            const U32 n = NAV_SEGMENT_SIZE - at;
            memcpy(s_pu8SaveBuffer, pu8Buffer + at, n);
            s_nSaveBufferPosition = (S32)n;
            s_nSaveBufferExpecting = -1;
            return;
        } else {
            const U8* h = pu8Buffer + at;
            // A size of 0 on anything but a current track marks padding: the rest of this segment
            // is dropped and the next one starts with a fresh header.
            if (h[2] == 0 && h[3] == 0 && !(h[0] == 1 && h[1] == 3)) {
                s_nSaveBufferPosition = s_nSaveBufferExpecting = 0;
                return;
            }
            // The size field is read here; the rest of the header may lie in the next segment.
            const U32 n = NAV_SEGMENT_SIZE - at < 8 ? NAV_SEGMENT_SIZE - at : 8;
            memcpy(s_pu8SaveBuffer, h, n);
            s_nSaveBufferPosition = (S32)n;
            at += n;
            if (n < 8) {
                if (s32ItemLength(s_pu8SaveBuffer) < 0) return vFail();
                s_nSaveBufferExpecting = -1;
                return;
            }
            vStartItem(pu8Buffer, &at);
        }
    }
}

BOOLEAN T_NAV_DATA_bSaveBufferComplete(void) {
    if (!s_bSaveLocked || s_bReceiveFailed) return FALSE;
    // What is left half-assembled must be the transport's padding, never a cut item.
    if (s_nSaveBufferExpecting != 0 || s_nSaveBufferPosition != 0) {
        const U8 type = s_pu8SaveBuffer[0];
        // Leftover bytes of type 1 to 3 mean a track, waypoint or route was cut off, and the
        // transfer is refused with the old store untouched.
        if (s_nSaveBufferPosition > 0 && type >= 1 && type <= 3) return FALSE;
    }
    // From here the old content is gone. A transfer that staged no items also gets this far, and
    // leaves the store empty.
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (const Staged& item : s_Staged) {
        if (item.u32Length == 0) continue;
        // Items differ in length, so the buffer is cleared first; otherwise a short item would be
        // followed by remains of the longer one before it.
        memset(s_pu8SaveBuffer, 0, NAV_ITEM_TRACK_SIZE);
        memcpy(s_pu8SaveBuffer, item.pu8Item.get(), item.u32Length);
        T_NAV_vConvertAndSaveItem(s_pu8SaveBuffer);
    }
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    s_Staged.clear();
    s_nSaveBufferPosition = s_nSaveBufferExpecting = 0;
    return TRUE;
}

// Ends a transfer, whether completed, refused or given up. Complete keeps both the buffer and the
// lock, so this call is needed after it too; a repeated call does no harm.
void T_NAV_DATA_vSaveBufferFree(void) {
    s_Staged.clear();
    s_Staged.shrink_to_fit();
    free(s_pu8SaveBuffer);
    s_pu8SaveBuffer = s_pu8Into = nullptr;
    s_nSaveBufferPosition = s_nSaveBufferExpecting = 0;
    if (s_bSaveLocked) {
        s_bSaveLocked = FALSE;
        vUnlock();
    }
}
