#pragma once
// The card files of sonar recordings and snapshots, and the recording writer. The writer runs in
// the process task: it starts a recording, appends each processed ping and closes it; its
// statistics keys ("CRCP" to "CRBS") are published during recording and replay alike.
//
// A recording Rnnnnn under the card folder "RECORD": Rnnnnn.DAT (the 64-byte header, written from
// the first ping on as the recording goes and at the close), and in the folder Rnnnnn/ per file beam bbb the
// ping records Bbbb.SON and their index Bbbb.IDX (8 bytes per ping: U32 time, U32 record offset). All values
// big-endian.

#include <mutex>

#include "base/u_nav_twr.h"
#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/ping_descriptor.h"
#include "runtime/types.h"

enum THUMBNAIL_TYPE : U32 {
    THUMBNAIL_NONE = 0,
    THUMBNAIL_IMAGE_TYPE = 1,
    THUMBNAIL_RECORDING_TYPE = 2,
};

// Files store these fields big-endian: 32 bytes of header, then 200 x 120 pixels, the first row drawn
// lowest (48,032 bytes).
struct THUMBNAIL_FILE_HEADER {
    U8 Version;
    BOOLEAN WaypointValid;
    U8 Priority;
    WAYPOINT_V2 Image_Waypoint;
};

constexpr U32 THUMBNAIL_WIDTH = 200;
constexpr U32 THUMBNAIL_HEIGHT = 120;
constexpr U32 THUMBNAIL_FILE_SIZE = 32 + THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT * 2;
constexpr U32 RECORDING_SUMMARY_SIZE = 64;

struct THUMBNAIL_DATA_FILE {
    THUMBNAIL_FILE_HEADER Header;
    COLOR ImageData[THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT];
};

// A recording's 64-byte summary file, big-endian on the card.
struct SONAR_RECORD_THUMB_HEADER {
    U8 u8Version;
    U8 u8WaterType;
    U8 u8BatteryVoltage;
    BOOLEAN bWaypointValid;
    U32 u32ModelNumber;
    U32 u32Temperature;
    U32 u32Pressure;
    WAYPOINT_V2 RecordingStartWaypoint;
    U32 u32NumberOfPings;
    U32 u32TotalTimeMs;
    U32 u32PingSizeBytes;
    U32 u32FirstPingPeriodMs;
    U32 u32BeamMask;
};

constexpr U32 THUMBNAIL_NAME_SIZE = 50;

// One slot of the review screen; the card task fills it on CMD_ID_LOAD_THUMBNAIL and
// CMD_ID_LOAD_RECORDING.
struct THUMBNAIL_HEADER_TYPE {
    BOOLEAN bWrongSizeThumbnail;
    U32 u32CardSizeKB;
    U32 u32CardAvailableKB;
    THUMBNAIL_TYPE eType;
    char sName[THUMBNAIL_NAME_SIZE];  // the unit's path ("/mnt/mmc0/SNAPSHOT/S00001.DAT")
    THUMBNAIL_DATA_FILE* snapshot;
    SONAR_RECORD_THUMB_HEADER* recording;
};

// A ping record's fixed head before its samples, and the recording header's version.
constexpr U32 SONAR_RECORD_HEAD_SIZE = 67;
constexpr U8 SONAR_RECORD_VERSION = 193;
// A .SON file ends before 2 GiB: its offsets are stored in 32 bits and read back as signed ones.
constexpr U64 SONAR_FILE_LIMIT = 0x7FFFFFFFull;

// Starts a recording; true when it is open.
BOOLEAN T_MMC_bOpenSonarMMCFiles(void);
// Appends one ping to the open recording; nothing without one.
void T_MMC_vSaveRawDataToMMC(const PING_DESCRIPTOR* pPing);
// Closes the recording; bRemove deletes it.
void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove);
// The lowest beam set in "CSBP" (bits 0 to 4), 255 when none or not valid.
U32 T_MMC_u32LowBeamPinging(void);
// Publishes the statistics keys; ePlaybackMode 14 while recording, pPing may be none.
void T_MMC_vUpdateViewParameters(const PING_DESCRIPTOR* pPing, U32 ePlaybackMode);
// The next statistics call starts over (a new recording, a replay opened or positioned).
void T_MMC_vResetViewParameters(void);
// The file beam a ping of this beam and transducer is stored under.
U32 T_MMC_u32FileBeam(U32 u32Beam, U8 u8Transducer);
// Whether a transducer is down-looking imaging, and whether it has side-looking beams too.
BOOLEAN T_MMC_bDownImagingTransducer(U8 u8Transducer);
BOOLEAN T_MMC_bSideImagingTransducer(U8 u8Transducer);
// Builds the record of a ping into pu8Out (SONAR_RECORD_HEAD_SIZE + samples bytes); its size.
U32 T_MMC_u32BuildPingRecord(U8* pu8Out, const PING_DESCRIPTOR* pPing, U32 u32PingNumber, U32 u32TimeMs,
                             U32 u32FileBeam);
// The review slots are filled here while the view task draws them: both hold this lock. The
// card task takes it for the fill alone, with no other lock held, so the view may call in here
// while holding it.
std::recursive_mutex& T_MMC_mtxReviewSlots(void);
// Reads and converts the 64-byte header (CMD_ID_LOAD_RECORDING); frees the name.
void T_MMC_vLoadRecordingHeader(char* pcFileName, THUMBNAIL_HEADER_TYPE* pDestination);
// The 64-byte header in its card form and back.
void T_MMC_vEncodeRecordingHeader(const SONAR_RECORD_THUMB_HEADER* pHeader, U8* pu8Out);
void T_MMC_vDecodeRecordingHeader(const U8* pu8In, SONAR_RECORD_THUMB_HEADER* pHeader);
// Bits 16 to 31 of a header's beam mask from the settings as they are.
U32 T_MMC_u32RecordingBeamMaskHigh(void);
// The slot of the card that holds the open recording; -1 while none is open.
int T_MMC_nRecordingSlot(void);

// What a ping record at the start of pu8Head is (u32HeadLen bytes read, u64Available bytes in the
// file from there): whole, cut off by the end of the file, or not a record (a wrong sync word, no
// time, more samples than a ping holds, fields before the samples longer than what was read).
enum PING_RECORD_SCAN : U32 { PING_RECORD_WHOLE, PING_RECORD_CUT, PING_RECORD_BAD };
struct PING_RECORD_INFO {
    U32 u32Number;  // field 0, all ones when absent
    U32 u32Time;    // field 1
    U64 u64Length;  // the whole record, samples included
};
PING_RECORD_SCAN T_MMC_eScanPingRecord(const U8* pu8Head, U32 u32HeadLen, U64 u64Available,
                                       PING_RECORD_INFO* pInfo);
// Brings the recordings in a RECORD folder whose index or header fall short of their .SON files
// (a recording cut off before its close) level with them, and logs each; how many were mended.
// The .SON files are never changed; a header of another version is left alone.
U32 T_MMC_u32MendRecordings(const char* pcRecordFolder);
// The same for the RECORD folder of a writable card in a slot, unless it holds the open recording.
void T_MMC_vMendCardRecordings(int nSlot);
// Tests: the largest .SON file size (SONAR_FILE_LIMIT; 0 restores it).
void T_MMC_vSetSonarFileLimit(U64 u64Limit);
