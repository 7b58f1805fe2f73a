#pragma once
// The fishing-spot lake list: the lakes of the fishing-spot cards in the two slots ("lakes/lakelist.txt"
// and one folder per lake), read from one slot or both merged, each lake paired with its folder and
// the pairing checked against the folders' grid files. Built by the navigation task; read without a
// lock by the navigation and search tasks.

#include "runtime/types.h"

// Scoped: the sonar's side channels have a BOTH of their own.
enum class VYD_CARD_LOCATION : U32 { MMC0 = 0, MMC1 = 1, BOTH = 2 };

typedef struct LQLakeListItemTag {
    char cLakeName[128];  // display name
    char cPath[20];       // the slot's lake folder as the unit names it: "/mnt/mmc0/lakes"
    char cLakeDir[20];    // the lake's folder name
    double dLon1, dLat1, dLon2, dLat2, dLon3, dLat3, dLon4, dLat4;  // corner 1 is the grid's lower left
} LQLakeListItem;

typedef struct LQLakeListTag {
    BOOLEAN bIsLoaded;
    U32 u32NumRecords;
    LQLakeListItem* pRecord;  // a pool block
} LQLakeList;

typedef struct LQMismatchTag {
    U32 u32Index;
    char cLakeDir[20];
    double dLat, dLon;  // the folder's grid lower-left point
    BOOLEAN bMatched;
} LQMismatchItem;

typedef struct LQLakeDirTag {
    char cLakeDir[20];
} LQLakeDir;

extern LQLakeList s_VYDLakeList;

// Whether the slot's card holds "lakes/lakelist.txt".
BOOLEAN U_VYD_bIsLurecastCard(U32 u32DeviceNum);
// (Re)builds the list; FALSE, with no list loaded, when a list file or a "lakes" folder cannot be
// read. A list line that does not parse, or whose name (127 characters at most), folder (19) or
// line (255) is too long, is left out with its folder; lakes of the second slot that the first
// lacks are inserted in name order.
BOOLEAN U_VYD_bLoadLakeList(VYD_CARD_LOCATION eCardLocation);
// The first record after s32Index whose name begins with pcNewLake; -1 at a record that compares
// greater or at the end. -1 searches from the start.
S32 U_VYD_s32ExistingLakeIndex(const char* pcNewLake, S32 s32Index);
BOOLEAN U_VYD_bIsRecordValid(U32 u32Index);
// The record's fields; none when the list is not loaded or the index is out of range.
char* U_VYD_pGetLakeName(U32 u32Index);
char* U_VYD_pGetPath(U32 u32Index);
char* U_VYD_pGetLakeDirectory(U32 u32Index);
U32 U_VYD_u32NumberOfRecords(void);
