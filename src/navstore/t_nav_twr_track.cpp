// The saved-track store: headers in RAM, whole tracks in their flash files, and the line style,
// colour and visibility of each track packed into settings keys.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

using namespace twr;

namespace {

// Adds, renames, deletes and lists saved tracks by slot, where a header count of 0 marks a slot as
// free. Adding takes the lowest free slot, writes header and file, then gives the track its look
// from the default settings. Style and colour take four bits per track and visibility one, so each
// change reads a whole key, alters one field and writes the key back. Point data is loaded from
// flash only for a rename. Changes to the headers are made under the lock.
constexpr FOURCHARID fcidStyleSelection[8] = {FCC("SNS1"), FCC("SNS2"), FCC("SNS3"), FCC("SNS4"),
                                              FCC("SNS5"), FCC("SNS6"), FCC("SNS7"), FCC("SNS8")};
// Each 32-bit key serves eight tracks, slot / 8 choosing the key and slot % 8 the nibble. Slot 13
// uses the second key, bits 20 to 23.
constexpr FOURCHARID fcidColorSelection[8] = {FCC("SNC1"), FCC("SNC2"), FCC("SNC3"), FCC("SNC4"),
                                              FCC("SNC5"), FCC("SNC6"), FCC("SNC7"), FCC("SNC8")};
constexpr S32 kStyleMissing = 4;
// Lies outside a nibble's 0 to 15, so a caller can tell an unreadable key from a stored colour.
constexpr S32 kColorMissing = 16;
// As the default colour setting, this value asks for a random colour for each new track.
constexpr U32 kRandomColor = 16;

bool bSlot(U16 slot) {
    return slot < MAX_TRACKS;
}

// One 32-bit key holds 32 flags, so slots from 32 up use the second key: slot 40 is bit 8 of SNV2.
FOURCHARID fcidVisibility(U16 slot) {
    return slot < 32 ? FCC("SNTV") : FCC("SNV2");
}

U32 u32VisibilityBit(U16 slot) {
    return 1u << (slot % 32);
}

S32 s32Nibble(const FOURCHARID* keys, U16 slot, S32 missing) {
    U32 v = 0;
    // The range test comes first because the slot also indexes the key table.
    if (!bSlot(slot) || !H_DATABASE_bFetchU32(keys[slot / 8], &v)) return missing;
    return (S32)((v >> (4 * (slot % 8))) & 0xF);
}

BOOLEAN bSetNibble(const FOURCHARID* keys, U16 slot, U32 value) {
    if (!bSlot(slot)) return FALSE;
    U32 v = 0;
    // The key is read first so that the other seven tracks keep their nibbles.
    H_DATABASE_bFetchU32(keys[slot / 8], &v);
    const U32 shift = 4 * (slot % 8);
    // For slot 13 and value 5, bits 20 to 23 are cleared and 0x00500000 is put in. Only the low
    // four bits of the value count, so 16 is stored as 0.
    v = (v & ~(0xFu << shift)) | ((value & 0xF) << shift);
    return H_DATABASE_bUpdateValueU32(keys[slot / 8], v, P_NORMAL);
}

void vSetVisibility(U16 slot, bool bVisible) {
    // Starts with all bits set, in line with the readers, which take a track as visible when the
    // key cannot be read.
    U32 v = 0xFFFFFFFF;
    H_DATABASE_bFetchU32(fcidVisibility(slot), &v);
    v = bVisible ? v | u32VisibilityBit(slot) : v & ~u32VisibilityBit(slot);
    H_DATABASE_bUpdateValueU32(fcidVisibility(slot), v, P_NORMAL);
}

void vCopyName(char* pcField, const char* pcName) {
    // Clearing the whole field keeps bytes of a longer former name out of the saved header.
    memset(pcField, 0, NAV_TRACK_NAME_SIZE);
    U_WSTRING_vw_strncpy(pcField, pcName, NAV_TRACK_NAME_SIZE, FALSE);
    pcField[NAV_TRACK_NAME_SIZE - 1] = 0;
}

bool bCountsFit(const TRACK_HEADER& h) {
    return h.u16Count <= MAX_TRACK_DELTAS + 1 && h.u16FirstDelta < MAX_TRACK_DELTAS;
}

}  // namespace

// Returns the slot taken, or NAV_NO_INDEX when the track is null, its counts do not fit or no slot
// is free. The caller's track is changed as well: its header receives the date and name.
U16 T_NAV_nAddTrack(TRACK* pTrack, U32 u32DateTime, const char* pcName, BOOLEAN bOverridePointOfSale) {
    if (!pTrack || !bCountsFit(pTrack->sHeader)) return NAV_NO_INDEX;
    vLock();
    U16 slot = 0;
    while (slot < MAX_TRACKS && s_TrackHeader[slot].u16Count != 0) slot++;
    if (slot == MAX_TRACKS) {
        vUnlock();
        return NAV_NO_INDEX;
    }
    TRACK_HEADER& h = pTrack->sHeader;
    // Never left at 0: an undated track is refused by every group.
    h.u32DateTime = u32DateTime != 0 ? u32DateTime : u32Now();
    if (pcName) {
        vCopyName(h.sName, pcName);
    } else {
        memset(h.sName, 0, sizeof h.sName);
        // An unnamed track is named by its slot counted from 1, so slot 4 becomes "05".
        snprintf(h.sName, sizeof h.sName, "%02d", slot + 1);
    }
    s_TrackHeader[slot] = h;
    T_NAV_NVRAM_vSaveTrack(pTrack, slot, bOverridePointOfSale);

    // These values stand for settings that have not been stored.
    U32 style = kStyleMissing, color = kRandomColor, visible = 1;
    H_DATABASE_bFetchU32(FCC("SNDS"), &style);
    H_DATABASE_bFetchU32(FCC("SNRC"), &color);
    H_DATABASE_bFetchU32(FCC("SNDV"), &visible);
    // Gives 0 to 14, so colour 15 is never picked at random.
    if (color == kRandomColor) color = (U32)(rand() % 15);
    bSetNibble(fcidStyleSelection, slot, style);
    bSetNibble(fcidColorSelection, slot, color);
    vSetVisibility(slot, visible != 0);
    vUnlock();
    return slot;
}

BOOLEAN T_NAV_vRenameTrack(U16 u16Slot, const char* pcName) {
    if (!bSlot(u16Slot) || !pcName) return FALSE;
    vLock();
    // The loaded track must be given back with T_NAV_NVRAM_vReleaseTrack, which happens below on
    // success and failure alike, still under the lock.
    TRACK* t = T_NAV_NVRAM_pLoadTrack(u16Slot);
    // The points live in the file only: a track that did not load is not written back.
    const bool loaded = s_TrackHeader[u16Slot].u16Count != 0 && t->sHeader.u16Count != 0;
    if (loaded) {
        vCopyName(t->sHeader.sName, pcName);
        // The header is taken whole from the file, so RAM and flash agree afterwards.
        s_TrackHeader[u16Slot] = t->sHeader;
        T_NAV_NVRAM_vSaveTrack(t, u16Slot, FALSE);
    } else {
        log_me("NAV - track %u cannot be renamed: its file cannot be read; left as it is", (unsigned)u16Slot);
    }
    T_NAV_NVRAM_vReleaseTrack();
    vUnlock();
    return loaded ? TRUE : FALSE;
}

void T_NAV_vDeleteTrack(U16 u16Slot, BOOLEAN bOverridePointOfSale) {
    if (!bSlot(u16Slot)) return;
    vLock();
    // The flash file is deleted only for a used slot, and before the header that tells this is
    // cleared.
    if (s_TrackHeader[u16Slot].u16Count != 0) T_NAV_NVRAM_vDeleteTrack(u16Slot, bOverridePointOfSale);
    memset(&s_TrackHeader[u16Slot], 0, sizeof(TRACK_HEADER));
    // Leaves the flag set, so a freed slot does not keep the hidden state of its old track.
    vSetVisibility(u16Slot, true);
    vUnlock();
}

// The pointer leads into the live table, not to a copy: later changes to the slot show through it.
// An invalid slot gives null.
TRACK_HEADER* T_NAV_pGetTrackHeader(U16 u16Slot) {
    if (!bSlot(u16Slot)) return nullptr;
    vWidenName(s_TrackHeader[u16Slot].sName, NAV_TRACK_NAME_SIZE);
    return &s_TrackHeader[u16Slot];
}

// Outputs passed as null are skipped, and for an invalid slot nothing is written, so callers
// should preset their variables.
void T_NAV_vCopyTrackInfo(U16 u16Slot, char* pcName, U32 u32Limit, U16* pu16Count, U32* pu32DateTime) {
    if (!bSlot(u16Slot)) return;
    vLock();
    TRACK_HEADER& h = s_TrackHeader[u16Slot];
    vWidenName(h.sName, NAV_TRACK_NAME_SIZE);
    if (pcName && u32Limit) {
        char text[NAV_TRACK_NAME_SIZE + 2];
        T_NAV_vNameText(text, h.sName, NAV_TRACK_NAME_SIZE);
        U_WSTRING_vw_strncpy(pcName, text, u32Limit, FALSE);
    }
    if (pu16Count) *pu16Count = h.u16Count;
    if (pu32DateTime) *pu32DateTime = h.u32DateTime;
    vUnlock();
}

// Lists used slots, hidden ones included, in the order of T_NAV_nCompareTracks. The array needs
// room for MAX_TRACKS entries.
void T_NAV_vGetTracks(S32* ps32Count, U16* pu16Slots) {
    S32 n = 0;
    vLock();
    for (U16 i = 0; i < MAX_TRACKS; i++)
        if (s_TrackHeader[i].u16Count != 0) pu16Slots[n++] = i;
    qsort(pu16Slots, (size_t)n, sizeof(U16), T_NAV_nCompareTracks);
    vUnlock();
    *ps32Count = n;
}

S32 T_NAV_nGetTracksCount(void) {
    S32 n = 0;
    vLock();
    // Counts only visible tracks, so the result can be lower than the list's count.
    for (U16 i = 0; i < MAX_TRACKS; i++) n += s_TrackHeader[i].u16Count != 0 && T_NAV_bGetTrackVisibility(i);
    vUnlock();
    return n;
}

BOOLEAN T_NAV_bGetTrackVisibility(U16 u16Slot) {
    if (!bSlot(u16Slot)) return FALSE;
    U32 v = 0;
    // No readable key means nothing was hidden yet.
    if (!H_DATABASE_bFetchU32(fcidVisibility(u16Slot), &v)) return TRUE;
    return (v & u32VisibilityBit(u16Slot)) != 0;
}

void T_NAV_vSetTrackVisibility(U16 u16Slot, BOOLEAN bVisible) {
    if (bSlot(u16Slot)) vSetVisibility(u16Slot, bVisible);
}

S32 T_NAV_nGetTrackStyle(U16 u16Slot) {
    return s32Nibble(fcidStyleSelection, u16Slot, kStyleMissing);
}

BOOLEAN T_NAV_bSetTrackStyle(U16 u16Slot, U32 u32Style) {
    return bSetNibble(fcidStyleSelection, u16Slot, u32Style);
}

S32 T_NAV_nGetTrackColor(U16 u16Slot) {
    return s32Nibble(fcidColorSelection, u16Slot, kColorMissing);
}

BOOLEAN T_NAV_bSetTrackColor(U16 u16Slot, U32 u32Color) {
    return bSetNibble(fcidColorSelection, u16Slot, u32Color);
}

// Works as an iterator: start with *ps32Slot at -1 and pass it back unchanged for the next hit. At
// the end it is MAX_TRACKS and the result is FALSE.
BOOLEAN T_NAV_bScanVisibleTracks(const POINT* pCentre, S32 nMMClipLimit, S32* ps32Slot,
                                 TRACK_HEADER** ppHeader) {
    // 64-bit arithmetic keeps the coordinate differences and the negated limit from overflowing.
    const S64 clip = nMMClipLimit;
    for (++*ps32Slot; *ps32Slot >= 0 && *ps32Slot < MAX_TRACKS; ++*ps32Slot) {
        const U16 slot = (U16)*ps32Slot;
        U32 v = 0;
        if (H_DATABASE_bFetchU32(fcidVisibility(slot), &v) && !(v & u32VisibilityBit(slot))) continue;
        const TRACK_HEADER& h = s_TrackHeader[slot];
        // Drops a track only when its box lies wholly outside the window. With centre x 5000 and
        // limit 1000, a box from 6500 to 7000 is dropped (1500 > 1000), while one from 5900 to
        // 7000 stays. Only x differences are wrapped.
        if (s32WrapDx((S64)h.ptLowerLeft.x - pCentre->x) > clip || (S64)h.ptLowerLeft.y - pCentre->y > clip ||
            s32WrapDx((S64)h.ptUpperRight.x - pCentre->x) < -clip ||
            (S64)h.ptUpperRight.y - pCentre->y < -clip)
            continue;
        *ppHeader = &s_TrackHeader[slot];
        return TRUE;
    }
    *ps32Slot = MAX_TRACKS;
    return FALSE;
}
