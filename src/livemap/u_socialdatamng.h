#pragma once
// Shared map tiles of a card: zip archives unpacked into the card's "qzsocial/" folder, tile files
// "%04X%04X.qzs" of the zoom-15 Web Mercator grid with an AES-256-CBC payload of soundings, their
// sorted inventory by quadkey, the tiles' loading into the sounding store and the enumeration of the
// tile frames that the chart overlay outlines.

#include <stdio.h>

#include "runtime/types.h"

struct dirent;

struct SocialDataMng_Struct {
    BOOLEAN bUseSocialData;  // the running load takes shared tiles
    S32 s32TileX_UL, s32TileY_UL, s32TileX_LR, s32TileY_LR;
    S32 s32SplitX, s32SplitY;
    S32 s32TilesThisArea;
    S32 s32NextTile;
    char cBasePath[256];  // the card's shared-tile folder, ending in "/"
    char cRootPath[256];
    char cQzPath[256];
    double dLoadLatMin, dLoadLatMax, dLoadLongMin, dLoadLongMax;
    char cLoadTilePath[256];
    FILE* fpLoadTileFile;
    U8 u8DecryptBuffer[1200];
    U8 u8IVBufferA[16], u8IVBufferB[16];
    S32 nSLcnt;  // shoreline samples taken from tiles since the loader cleared it
    BOOLEAN bHasInventory;  // written atomically: the navigation and live-mapping tasks both clear it at start-up
    U32 u32InventoryQK[50000];
    U32 u32InventoryEntries;
    char cHexKey[9];
    S32 s32ChartTileX_UL, s32ChartTileY_UL, s32ChartTileX_LR, s32ChartTileY_LR, s32ChartSplitX,
        s32ChartSplitY, s32ChartTilesThisArea, s32ChartNextTile;
    S32 s32ChartEnumZoom;
    BOOLEAN bHadPreviousTile;
    BOOLEAN bDisplaySocialFrames;
};
extern SocialDataMng_Struct SocialDataMng;

// Unpacks waiting archives and rebuilds the inventory; the number of tiles. Blocks while unzip runs.
S32 U_SOCIALDATAMNG_s32ScanSocialData(void);
// The archive step of the scan: archives ("qzs" + digit ... "zip", 12 characters) of the card root
// and of its "qzdata/" folder are moved into cBasePath and unpacked there; an archive is removed only
// when unzip succeeded.
void U_SOCIALDATAMNG_vProcessZipFiles(void);
void U_SOCIALDATAMNG_vMoveFileToBase(const char* strPath, const char* strFile);
void U_SOCIALDATAMNG_vUnzipAndWipe(const char* strFile);
// 1 when the entry's name is an archive name, else 0 (a scandir filter).
int U_SOCIALDATAMNG_s32VerifyQzsZip(const struct dirent* entry);
// TRUE when the name is a tile file name (5 to 128 characters ending in "qzs", any case).
BOOLEAN U_SOCIALDATAMNG_bIsTileName(const char* pcName);
// The quadkey of the tile a name of 12 or more characters names; FALSE for shorter names.
BOOLEAN U_SOCIALDATAMNG_bNameKey(const char* pcName, U32* pu32Key);
// Quadkey of zoom-15 tile (x, y): bit 2i + 1 is bit i of x, bit 2i bit i of y.
U32 U_SOCIALDATAMNG_u32QuadKey(U32 x, U32 y);
// Tile of a position at zoom z (truncated toward zero); FALSE when the result is not finite or
// beyond +-2^30.
BOOLEAN U_SOCIALDATAMNG_bTileX(double dLong, int zoom, S32* ps32X);
BOOLEAN U_SOCIALDATAMNG_bTileY(double dLat, int zoom, S32* ps32Y);
// North-west corner of tile (x, y) of zoom; (x + 1, y + 1) gives its south-east corner.
void U_SOCIALDATAMNG_XY2LatLong(double* dLat, double* dLong, int zoom, double x, double y);
// ascending sort and masked bsearch comparison of the inventory
int U_SOCIALDATAMNG_u32SortFun(const void* a, const void* b);
int U_SOCIALDATAMNG_u32CompFun(const void* key, const void* entry);
// TRUE when the inventory holds a zoom-15 tile inside tile (kx, ky) of zoom 15 - nShift.
BOOLEAN U_SOCIALDATAMNG_bInventoryLookUpQK(U32 kx, U32 ky, U32 nShift);
// u32InventoryEntries != 0.
BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void);
// Empties the inventory; the result is not used.
S32 U_SOCIALDATAMNG_s32ClearSocialData(void);
// FALSE when the shared-tile folder cBasePath cannot be listed or the tile key is not provisioned;
// else expands the tile key.
BOOLEAN U_SOCIALDATAMNG_bHasQZSocialData(void);
// Prepares the zoom-15 tiles covering the box; their number (0 for a box with its minimum above its
// maximum).
S32 U_SOCIALDATAMNG_s32EnumerateTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Appends the next tile's soundings (bGetSL: its shoreline samples) from *ps32AddIndex on, within
// s32AddBufferSize; TRUE while tiles remain. A tile that is missing, not of version 20, whose payload
// is shorter than 24 bytes or not whole cipher blocks is passed over.
BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double* pdAddLat, double* pdAddLong, float* pfAddDpt,
                                          float* pfAddBT, S32* ps32AddIndex, S32 s32AddBufferSize,
                                          BOOLEAN bGetSL);

// Chart frames. Flags of a tile:
constexpr U32 SOCIAL_TILE_LAST = 1, SOCIAL_TILE_PRESENT = 2, SOCIAL_TILE_LEFT_EDGE = 4,
              SOCIAL_TILE_TOP_EDGE = 8;
// TRUE when frames may be drawn (a load started, the inventory has tiles) and 2^20 / nPixelsPerMMM
// metres per pixel lie between 3 and 800; picks the zoom level (12 to 15) of the enumeration.
BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM);
// Starts the frame enumeration of the box (a minimum longitude above the maximum crosses the 180th
// meridian); the number of tiles.
S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Flags of the next tile; the box of a present tile.
U32 U_SOCIALDATAMNG_u32GetNextChartTile(double* pdLatMin, double* pdLatMax, double* pdLongMin,
                                        double* pdLongMax);

// Deciphers the whole 16-byte blocks of n bytes in place in cipher-block-chaining mode: au8Chain is
// the chaining value and runs on to the next call; au8Saved holds the last ciphertext block.
void U_SOCIALDATAMNG_vDecipherCBC(const U32* rk, int nRounds, U8* pu8Buf, size_t n, U8 au8Chain[16],
                                  U8 au8Saved[16]);
// The tile key's file in the data folder (TESSIX_CWD): the 256-bit key every unit's tiles are
// enciphered with, as 64 hexadecimal digits. It is provisioned with the unit, never built in.
#define U_SOCIALDATAMNG_KEY_FILE "social_key.txt"
// The 256-bit key the tiles are enciphered with; FALSE (logged) when it is not provisioned.
BOOLEAN U_SOCIALDATAMNG_bTileKey(U8 au8Key[32]);
