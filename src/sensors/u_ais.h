#pragma once
// The AIS decoder: VDM/VDO sentences (IEC 61162-1) carrying ITU-R M.1371 messages 1 to 3, 5, 9,
// 18, 19 and 24 decoded into a fixed pool of 150 targets. No locks of its own: the NMEA task and
// the navigation task hold RES_AIS_DATA around every call on the shared pool.

#include "base/u_ais_target.h"
#include "runtime/types.h"

constexpr U32 AIS_STATUS_OK = 0x80000000u;
// Non-fatal: a valid sentence of a message type the pool does not keep.
constexpr U32 AIS_STATUS_NOT_HANDLED = 0x10000001u;
// Errors: malformed sentence, bad checksum, armour or length; a fragment out of order.
constexpr U32 AIS_STATUS_BAD_SENTENCE = 0x00000001u;
constexpr U32 AIS_STATUS_BAD_FRAGMENT = 0x00000002u;
constexpr U32 AIS_STATUS_BAD_MESSAGE = 0x00000003u;

// A multi-sentence message being put together, one per sequential message id (blank and 0-9).
struct AIS_FRAGMENTS {
    U8 u8Count;     // 0: none in progress
    U8 u8Next;      // number of the next sentence expected
    char cChannel;  // the channel of the first sentence
    U16 u16Chars;
    char sPayload[170];
};

struct AISPOOL {
    ais_DeviceInfo TargetStruct[AIS_MAX_TARGETS];
    UINT NumOfTargets;
    // The decoder's own state: messages spread over several sentences.
    AIS_FRAGMENTS Fragments[11];
    // The entry the last decoded message went to, -1 when the last sentence changed none.
    S32 s32LastApplied;
    // When each entry was last decoded, counted in decoded messages: the ships a full pool keeps
    // when their times are the same (a second's reports, or all of them while there is no clock).
    U32 au32Heard[AIS_MAX_TARGETS];
    U32 u32Heard;
};

// One decoded message, before it is applied to the pool.
struct AIS_MESSAGE {
    U8 u8Type;
    U8 u8PartNumber;  // message 24: 0 part A, 1 part B
    U32 u32MMSI;
    BOOL carried[AIS_VALIDITY_FLAGS];       // the fields of this message type
    BOOL validityFlag[AIS_VALIDITY_FLAGS];  // those it carries with a value
    aisTargetINFO Info;                     // the values of those fields
};

void ais_InitStruct(AISPOOL* pPool);
// Decodes one sentence ("AIVDM,..." or with its "!" and "*hh"; a checksum present must match).
// The counters get the sentence's number and count. AIS_STATUS_OK when the sentence was taken
// (a non-final part too); the pool then holds the message when it was the last part. Any other
// status leaves the targets as they were. A new MMSI in a full pool replaces the target heard
// longest ago. s32LastApplied names the entry the message changed (-1 when none did).
U32 ais_DecodeVDM(AISPOOL* pPool, U32* pu32SentenceNumber, U32* pu32SentenceCount, const char* pSentence,
                  const U32* pTime);
// Removes entry nIndex; later entries move down one place.
void ais_RemoveTarget(AISPOOL* pPool, U32 nIndex);

// Decodes an armoured payload (6-bit characters "0" to "W" and "`" to "w") with its fill bits.
// AIS_STATUS_OK, AIS_STATUS_NOT_HANDLED for a type the pool does not keep, or an error.
U32 U_AIS_u32DecodePayload(const char* pPayload, U32 u32Chars, U32 u32FillBits, AIS_MESSAGE* pMsg);
