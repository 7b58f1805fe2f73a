#pragma once
// What the card modules share among themselves.

#include <string>

#include "storage/t_mmc.h"

// Changes a slot's flags as one step.
template <typename F>
void T_MMC_vUpdateCardFlags(int nSlot, F change) {
    CARD_FLAGS f = T_MMC_sCardFlags(nSlot);
    change(f);
    T_MMC_vSetCardFlags(nSlot, f);
}
// Bits 1 and 2 set, 0, 3 and 4 clear; bit 5 kept.
void T_MMC_vSetGoneFlags(int nSlot);
// The slot's card root with its trailing "/", as a string.
std::string T_MMC_sCardRoot(int nSlot);
// Takes the slot's card out of service for a remount job or because it went.
void T_MMC_vTakeOutOfService(int nSlot);
void T_MMC_vSetCardUnmounted(int nSlot, BOOLEAN bUnmounted);
// The picture load mail (CMD_ID_LOAD_BMP): loads, acknowledges, asks for a redraw.
void T_MMC_vHandleLoadBitmap(GENERIC_MESSAGE* pMsg);
// Of the snapshot and thumbnail code (storage/t_mmc_review.h).
BOOLEAN T_MMC_bHandleReviewMail(GENERIC_MESSAGE* pMsg);
// Removes a recording folder with the entries in it that do not begin with ".".
void T_MMC_vRemoveRecordingFolder(const std::string& folder);
// Sets the job state and puts the message layer up when it is not (asks for a redraw then).
void T_MMC_vShowMessage(SAVE_STATUS eStatus);
// The thumbnail list is built again at its next use.
void T_MMC_vInvalidateThumbNailList(void);
// The replay's current time (with the replay offset when asked) and the record offset last read.
void T_MMC_vPlaybackPosition(U32* pu32Time, U32* pu32Bytes, BOOLEAN bWithReplayOffset);
// The card task's part of a shutdown: no more card checks, the depth-map log closed, both slots
// unmounted.
void T_MMC_vStopForShutdown(void);
// The system state the card check last found other than STATE_UPDATING_CODE.
U32 T_MMC_u32ReturnState(void);
void T_MMC_vSetUpdateQueried(BOOLEAN bQueried);
// The beams a recording keeps a sample file and an index for (B001 to B005).
constexpr U32 kFileBeams = 5;
// Big-endian 32-bit values of the card files.
inline U32 T_MMC_u32GetBE32(const U8* p) {
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}
inline void T_MMC_vPutBE32(U8* p, U32 v) {
    p[0] = (U8)(v >> 24);
    p[1] = (U8)(v >> 16);
    p[2] = (U8)(v >> 8);
    p[3] = (U8)v;
}
