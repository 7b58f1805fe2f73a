#pragma once
// Stand-in for the SD card task's side of snapshots and recordings until the card task is built: the
// thumbnail list over the card folders, the mail of the review screen (save, load, delete pictures
// and thumbnails) and the opening of a recording for playback. The task itself takes that mail and
// drops the rest.

#include <atomic>

#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"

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

// Snapshots, deletes, thumbnail and recording header loads, for the card task (storage/t_mmc.h). A
// snapshot is written under temporary names and renamed when whole; the card task then gives the
// good key click, or on failure the bad one and a notice, leaving nothing on the card.
// One message of the review screen; FALSE for any other command. Card task (or a test's thread).
BOOLEAN T_MMC_bHandleReviewMail(GENERIC_MESSAGE* pMsg);

// The thumbnail list: ".DAT" files of "IMAGES", "SNAPSHOT" and "RECORD" on both cards, with a valid
// waypoint newest first, the others by file name. Positions are 1-based. Any task; the look-ups
// read the list kept by the last scan and never touch the card.
// Scans the cards again (regular files only; folders that are links are not followed). Blocks
// for the scan: the card task calls it on card changes and after saving and deleting.
void T_MMC_vRescanThumbnails(void);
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
// The snapshot "S" + "SFID" or the recording "R" + the recording counter, in five digits.
THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pCurrentThumbNailName, THUMBNAIL_TYPE eThumbNailType,
                                          U32* u32PositionInList);
// Opens the beam files "<path cut at its first '.'>/B%03d.SON" and ".IDX" of a recording; with
// bOpenFile false closes them. TRUE when at least one beam opened (or on closing).
BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpenFile, char* pFilename);
