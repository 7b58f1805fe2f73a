#pragma once
// Chart database types of the vector chart kit, and its map directory calls. Until the kit's
// chart access library is built, the map directory calls are a small stand-in (gp2chart_mapdir.cpp)
// that walks the record chain for the map directory and reads the map headers it lists.
// Every byte is read through the chart-source readers (chartsource/ch_read.h), so a read that fails
// leaves through the calling task's recovery point instead of returning.

#include "base/gp_navig.h"
#include "graphics/raster/gp_gl.h"

typedef S16 SINT16;
typedef double FLOAT;

// The reading position on one chart file: the slot of the block cache, the byte address of the
// next read, and how the readers interpret the address (0, 2, 3, 4: the file; 1: relative to the
// slot's memory-resident address block; 5: switch to 1 when the address lies in that block).
typedef struct {
    SINT ChartId;
    UINT32 Address;
    SINT ReadingType;
} CHARTCONTEXT2;

// The data services' reading position: the slot and the address of the next read.
typedef struct {
    SINT ChartId;
    UINT32 Address;
} CHART_CONTEXT;

// First and last address, inclusive, of a range of a chart kept in memory; equal words: unused.
typedef struct {
    UINT32 ulEBSA;
    UINT32 ulEBEA;
} ADDRESSBLOCK2;

// One chart of the chart list that the card scan fills.
typedef struct {
    SINT iChartId;            // slot of the block cache; -1: the entry holds no chart
    BOOL bDeviceIsRemovable;  // read from a card
    UCHAR ucTressetFileType;  // 1 internal chart, 2 and 3 card charts, 0 other card files
    ADDRESSBLOCK2 sAddressBlock;
} CHARTCONFIG2;

typedef struct {
    SINT iMaxScale;
    SINT iMaxOvz;
} LIMITS2;

// One map's header as read from its record, with the derived scale and field values.
typedef struct {
    SINT iChartDeviceId;  // slot of the chart; -1 when cleared
    SINT iMapId;          // index in the chart's map directory; -1 when cleared
    SINT iMaxScale;
    UINT16 usMapCode;
    SINT16 usMapType;
    SLONG slLeftInMercatorMeters;
    SLONG slBottomInMercatorMeters;
    SLONG slRightInMercatorMeters;
    SLONG slTopInMercatorMeters;
    UINT16 usMapTitle;
    UINT16 usMapNotes;
    SLONG slResolutionX;  // map pixels with 14 fraction bits
    SLONG slResolutionY;
    UINT16 usIntendedUsage;
    UINT16 usUsageLimitations;
    SINT slRangeUpper;
    SINT slRangeLower;
    UINT32 ulAddressOfSpatialDataRecordForMap;
    UINT32 ulAddrOfTheFirstMapLayerRec;
    FLOAT fMaxField;
    FLOAT fMinField;
    LIMITS2 sEnvLim;
} MAPHEADER2;

// The map headers of one or more charts; the caller owns the header array of iMaxMaps entries.
typedef struct {
    SINT iNumOfMaps;
    SINT iMaxMaps;
    MAPHEADER2* sMapHeader;
} MAPDIRECTORY2;

#define CH2_NOT_PRESENT ((ERRORCODE)0x1000810Du)
#define CH2_DIRECTORY_FULL ((ERRORCODE)0x10008105u)
#define CH2_NO_MAP_DIRECTORY ((ERRORCODE)0x8101u)
#define CH2_NOT_A_MAP_HEADER ((ERRORCODE)0x8118u)

// Empties a directory: no maps, every header of its capacity zeroed. 0x80000000.
ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* pMapDirectory);
// How many map headers the chart's map directory record lists: 0x80000000, 0x1000810D when the
// chart is not present, 0x8101 when it has no map directory. Reads the card.
ERRORCODE ch2_GetMapDirectoryCount(CHARTCONFIG2* pChartConfig, SINT* piCount);
// Appends the chart's map headers to the directory up to its capacity (0x10008105 when it fills);
// 0x1000810D, 0x8101, 0x8118 (a listed record is no map header). piCount (may be null) receives
// the number of headers in the directory. Reads the card.
ERRORCODE ch2_LoadMapDirectory(CHARTCONFIG2* pChartConfig, MAPDIRECTORY2* pMapDirectory, SINT* piCount);
