#pragma once
// Shared map tiles of a card: the record and the calls the sounding store makes. Until the
// shared-tile manager is built its stand-in (standin_socialdatamng.h) reads no tiles. Whether shared
// data exist and the chart-frame enumeration are in standin_mapgenerator.h.

#include <stdio.h>

#include "runtime/types.h"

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
    BOOLEAN bHasInventory;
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

// Unpacks waiting archives and rebuilds the inventory; the number of tiles.
S32 U_SOCIALDATAMNG_s32ScanSocialData(void);
// Empties the inventory; the result is not used.
S32 U_SOCIALDATAMNG_s32ClearSocialData(void);
// FALSE when the shared-tile folder cBasePath cannot be listed.
BOOLEAN U_SOCIALDATAMNG_bHasQZSocialData(void);
// Prepares the tiles covering the box; their number.
S32 U_SOCIALDATAMNG_s32EnumerateTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Appends the next tile's soundings (bGetSL: its shoreline samples) from *ps32AddIndex on, within
// s32AddBufferSize; TRUE while tiles remained.
BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double* pdAddLat, double* pdAddLong, float* pfAddDpt,
                                          float* pfAddBT, S32* ps32AddIndex, S32 s32AddBufferSize,
                                          BOOLEAN bGetSL);
