#pragma once
// Snapshots, remote screenshots and the thumbnail list of the capture review. The writers run in
// the SD card task on its mail; the list functions are called by the view and navigation tasks
// (each builds the list first when it is not valid) and share one lock with the card task's
// deletes.
//
// A snapshot Snnnnn ("SFID" counts them) is Snnnnn.PNG (800 x 480 RGB) with its thumbnail file
// Snnnnn.DAT (THUMBNAIL_DATA_FILE, 48,032 bytes) in "SNAPSHOT" or "IMAGES"; list entries are
// named by their full name on the unit, "/mnt/mmc0/SNAPSHOT/S00012.DAT".

#include <atomic>

#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "storage/u_mmc.h"

struct MSG_GET_SCREEN_DUMP {
    GENERIC_MESSAGE header;
    BITMAP* pBitmap;
};

struct MSG_LOAD_BITMAP {
    GENERIC_MESSAGE header;
    BITMAP* pBitmap;
    char* pFileName;  // pool copy, freed by the card task
    U32 u32RequestID;
    const std::atomic<U32>* pu32LatestRequestID;  // the newest request; older ones are not decoded
    SEMA ackSema;                                 // signalled when done; 0 for none
};

struct MSG_DELETE_IMAGE {
    GENERIC_MESSAGE header;
    char FileName[THUMBNAIL_NAME_SIZE];  // a thumbnail path, "all images" or "all recordings"
};

struct MSG_LOAD_THUMBNAIL {
    GENERIC_MESSAGE header;
    char* pFilename;  // pool copy, freed by the card task
    THUMBNAIL_HEADER_TYPE* pThumbnailDestination;
};

struct MSG_TORVANE_SCREENSHOT {
    GENERIC_MESSAGE header;
    U32 u32Length;
    U8* pData;  // pool block, freed by the card task
};

struct THUMBNAIL_DATE_TIME_TYPE {
    BOOLEAN bDateTimeValid;
    U32 u32DateTime;
};

// One list entry (pool memory).
struct ThumbNail_File_Node {
    ThumbNail_File_Node* next;
    ThumbNail_File_Node* prev;
    THUMBNAIL_DATE_TIME_TYPE eCapture;
    THUMBNAIL_TYPE eType;
    POINT pt;
    char cFileName[14];  // the .DAT file
    char cFilePath[28];  // its folder with a trailing "/"
    U32 u32PositionInList;
};

// The card task's mail of snapshots, remote screenshots, deletes and thumbnail and recording
// header loads; FALSE for any other command.
BOOLEAN T_MMC_bHandleReviewMail(GENERIC_MESSAGE* pMsg);

// Name outputs are buffers of at least 42 characters; position outputs are optional.
void T_MMC_vBuildThumbNailList(void);
U32 T_MMC_u32ThumbNailsInList(void);
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* pFirstThumbNailName, U32* u32PositionInList);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* pLastThumbNailName, U32* u32PositionInList);
THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* pCurrentThumbNailName, char* pNextThumbNailName,
                                        U32* u32PositionInList);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* pCurrentThumbNailName, char* pPreviousThumbNailName,
                                            U32* u32PositionInList);
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* pFirstThumbNailName, U32* u32PositionInList);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* pLastThumbNailName, U32* u32PositionInList);
THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* pCurrentThumbNailName, char* pNextThumbNailName,
                                             U32* u32PositionInList);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* pCurrentThumbNailName,
                                                 char* pPreviousThumbNailName, U32* u32PositionInList);
// The entry of the last snapshot ("S" and "SFID") or recording ("R" and "SFSR") made.
THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pCurrentThumbNailName, THUMBNAIL_TYPE eThumbNailType,
                                          U32* u32PositionInList);
// The snapshot taken at a waypoint, loaded into the one preview buffer; none when there is none.
THUMBNAIL_HEADER_TYPE* T_MMC_pFindThumbNailInListByLocation(U16 u16Waypoint);
// Loads a thumbnail file into pInfo->snapshot and measures its card; frees the name.
void T_MMC_vLoad_Snapshot_Thumbnail(char* pcFileName, THUMBNAIL_HEADER_TYPE* pInfo);

// zlib's allocation hooks over the snapshot's fixed arena; null when it is exhausted.
void* T_MMC_pvCompressMalloc(void* opaque, unsigned items, unsigned size);
void T_MMC_vCompressFree(void* opaque, void* address);
// One IDAT chunk through buffered-write record 0.
BOOLEAN T_MMC_bWritePngIDATSection(FS_FILE* pFile, const U8* pu8Buffer, U32 u32Length);
// The next free snapshot number in a folder (device path), stored in "SFID"; 0 when none.
U32 T_MMC_u32NextSnapshotNumber(const char* pcFolder);
// Rows of the current snapshot compressed so far.
U32 T_MMC_u32SnapshotLines(void);
// Tests: the compression arena's size in bytes (0 restores the host's).
void T_MMC_vSetCompressArenaSize(U32 u32Bytes);
