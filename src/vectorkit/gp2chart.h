#pragma once
// Chart database access of the vector chart kit: the record chain and its cursor, the map directory
// and map headers, zoom, views and coordinate conversions, layers, features, attributes, coordinate
// vectors, languages and texts.
//
// Plain functions on caller-owned contexts: no heap, no locks, no state of their own. Calls for one
// chart come from one task at a time. Every byte is read through the chart-source readers
// (chartsource/ch_read.h); a read that fails does not return but leaves through the calling task's
// recovery point (chartsource/u_chart_cache.h), so a call either completes or is abandoned as a
// whole, leaving its contexts as the last completed read left them: re-initialise them then.
//
// Everything on the card is little-endian. Lengths, counts and addresses come from the card: a field
// or entry that would run past the end of its record, a count beyond a caller's buffer, a chain that
// would visit a record twice, or a skip address that does not lead forward ends the operation with the
// nearest status of its walk (end of a list, not found), never a read or write outside a buffer.

#include "base/gp_navig.h"
#include "graphics/raster/gp_gl.h"

typedef S16 SINT16;
typedef S8 SCHAR;
typedef U32 ULONG;
typedef double FLOAT;

// Status words. Success; 0x1xxxxxxx: the call did what it could; top four bits zero: an error.
constexpr ERRORCODE CH2_SUCCESS = 0x80000000u;
constexpr ERRORCODE CH2_OVERZOOM = 0x10008101u;        // scale beyond the map's overzoom limit
constexpr ERRORCODE CH2_NEGATIVE_SCALE = 0x10008102u;  // scale below 0
constexpr ERRORCODE CH2_BUFFER_FULL = 0x10008103u;     // call again to continue
constexpr ERRORCODE CH2_OUTSIDE = 0x10008104u;         // point outside the map or the view
constexpr ERRORCODE CH2_DIRECTORY_FULL = 0x10008105u;  // map directory full
constexpr ERRORCODE CH2_NOT_PRESENT = 0x1000810Du;     // chart not present
constexpr ERRORCODE CH2_SAME_POINTS = 0x1000810Eu;     // auto range of coinciding points
constexpr ERRORCODE CH2_END_OF_LAYERS = 0x10008110u;   // end of layers
constexpr ERRORCODE CH2_NO_MORE_FEATURES = 0x10008111u;
constexpr ERRORCODE CH2_SEGMENT_ENDED = 0x10008112u;  // the next segment continues the ring
constexpr ERRORCODE CH2_NO_LANGUAGE = 0x10008113u;    // language not in the chart
constexpr ERRORCODE CH2_NO_TEXT = 0x10008114u;        // text not found
constexpr ERRORCODE CH2_RESERVED_TEXT = 0x10008115u;  // text ids 0 to 8
constexpr ERRORCODE CH2_NO_ATTRIBUTES = 0x10008116u;  // feature without attribute data
constexpr ERRORCODE CH2_ATTRIBUTE_ABSENT = 0x10008117u;
constexpr ERRORCODE CH2_NO_MORE_ATTRIBUTES = 0x10008118u;
constexpr ERRORCODE CH2_VALUE_UNKNOWN = 0x10008119u;
constexpr ERRORCODE CH2_VALUE_NOT_AVAILABLE = 0x1000811Au;
constexpr ERRORCODE CH2_NO_PORT_PAGES = 0x10008126u;  // chart without a port-database directory
constexpr ERRORCODE CH2_NO_MORE_PORT_PAGES = 0x10008127u;
constexpr ERRORCODE CH2_TEXT_TABLE_FULL = 0x10008128u;
constexpr ERRORCODE CH2_NO_UNIQUE_ID = 0x1000812Bu;
constexpr ERRORCODE CH2_NO_MAP_DIRECTORY = 0x8101u;
constexpr ERRORCODE CH2_NO_SEARCH = 0x8104u;       // search context not set up
constexpr ERRORCODE CH2_NORTHING_RANGE = 0x8105u;  // northing outside the Mercator range
constexpr ERRORCODE CH2_EASTING_RANGE = 0x8106u;   // easting outside the Mercator range
constexpr ERRORCODE CH2_ZERO_DIVISOR = 0x810Bu;    // zero resolution, extent or divisor
constexpr ERRORCODE CH2_BAD_STEP = 0x810Eu;        // non-positive rounding step
constexpr ERRORCODE CH2_NOT_A_MAP_HEADER = 0x8118u;
constexpr ERRORCODE CH2_NO_LAYER = 0x8119u;  // layer context holds no layer
constexpr ERRORCODE CH2_NOT_A_RELATION = 0x811Au;
constexpr ERRORCODE CH2_NO_LANGUAGE_DIRECTORY = 0x811Cu;
constexpr ERRORCODE CH2_NO_DECODER = 0x811Du;  // attribute code 0 or a type without decoder
constexpr ERRORCODE CH2_UNKNOWN_ATTRIBUTE = 0x811Eu;
constexpr ERRORCODE CH2_ATTRIBUTE_WALK = 0x811Fu;     // attribute walk passed 64 positions
constexpr ERRORCODE CH2_NO_ATTRIBUTE_CODE = 0x8120u;  // position without an attribute code
constexpr ERRORCODE CH2_BAD_LANGUAGE = 0x8126u;       // selection outside the directory

// Top four bits zero: an error; 0001: the call did what it could.
inline bool CH2_bIsError(ERRORCODE status) {
    return (status & 0xF0000000u) == 0;
}
inline bool CH2_bIsNonFatal(ERRORCODE status) {
    return (status & 0xF0000000u) == 0x10000000u;
}

// Presence word at address 4 of every chart database.
constexpr UINT32 CH2_PRESENCE_WORD = 0x081273ABu;

// Record types.
enum : SINT {
    CH2_REC_LINK = 0,  // chain continues at its first body word; 0xFFFFFFFF ends it; ends lists
    CH2_REC_MAP_DIRECTORY = 4,
    CH2_REC_LANGUAGE_DIRECTORY = 5,
    CH2_REC_PORT_PAGES_DIRECTORY = 6,
    CH2_REC_PHOTO_INDEX = 16,
    CH2_REC_MAP_HEADER = 17,
    CH2_REC_LAYER = 18,
    CH2_REC_GROUP = 19,
    CH2_REC_AREA = 24,
    CH2_REC_MULTI_AREA_ZOOMS = 25,  // a zoom range per entry
    CH2_REC_MULTI_AREA = 26,        // one zoom range
    CH2_REC_LINE = 32,
    CH2_REC_MULTI_LINE_ZOOMS = 33,
    CH2_REC_MULTI_LINE = 34,
    CH2_REC_POINT = 40,
    CH2_REC_MULTI_POINT_CODES = 41,  // an object code per entry
    CH2_REC_MULTI_POINT = 42,        // one object code
    CH2_REC_VALUED_POINT = 44,
    CH2_REC_3D_POINTS = 45,
    CH2_REC_TEXT = 48,
    CH2_REC_RELATION = 54,
};

// Reading types the library sets (chartsource/ch_read.h gives 1 and 5 their meaning).
enum : SINT {
    CH2_READ_PLAIN = 0,     // presence, directories, languages, texts
    CH2_READ_RESIDENT = 1,  // a map header in the chart's memory-resident address block
    CH2_READ_LAYER = 2,
    CH2_READ_FEATURE = 3,  // features, attributes, coordinate pointers
    CH2_READ_COORDS = 4,   // coordinate data
};

// ---------------------------------------------------------------------------------------------
// Records and cursor

// The reading position on one chart: the slot of the block cache, the byte address of the next read
// (every read advances it), and the reading type passed to the readers.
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

// The record cursor; it begins with its chart context, so it serves wherever one is taken.
// Record on the card: 16-bit header (bits 0-5 type, 6-7 width of the length field: 0 one byte,
// 1 two, 2 and 3 four; 8-10 a record-specific field; 14 group flag; 15 valid), the body length in
// that width, the body.
typedef struct {
    CHARTCONTEXT2 sChartContext;
    UINT16 usRecordType;  // the whole header word
    UINT32 ulRecordLength;
    UCHAR ucNoOfBytesForLengthsWithinRecord;  // 1, 2 or 4: also the width of lengths and counts inside
    UINT32 ulRecordAddress;                   // first body byte
    UINT32 ulNextRecordAddress;               // body address + length
} RECORDCONTEXT2;

void SetRecordContext(RECORDCONTEXT2* pRecord, SINT iChartId, UINT32 ulAddress);  // reading type 0
void SetRecordPointer(RECORDCONTEXT2* pRecord, UINT32 ulAddress);
void SetRecordReadingType(RECORDCONTEXT2* pRecord, SINT iReadingType);
void MoveRecordPointer(RECORDCONTEXT2* pRecord, SLONG slBytes);
void ResetRecordPointer(RECORDCONTEXT2* pRecord);
// Reads a 16-bit length at Address and moves past that many further bytes; returns the length.
UINT16 SkipBlockWithinRecord(CHARTCONTEXT2* pChart);
// Reads the header and length at Address into the cursor; Address is left at the body. Returns the
// record type (header bits 0-5).
SINT GetRecordTypeAndLength(RECORDCONTEXT2* pRecord);
// Moves to the next record, then as GetRecordTypeAndLength.
SINT GetNextRecordTypeAndLength(RECORDCONTEXT2* pRecord);
void NextRecord(RECORDCONTEXT2* pRecord);
// Walks the chain from Address to the first valid record of the type (Address at its body) and
// returns the type; 0 at the chain's end, at a record whose length wraps the address space, or when
// the chain's links lead back to a record already visited. Deleted records are passed over, links
// are followed whether valid or not.
SINT FindRecord(RECORDCONTEXT2* pRecord, SINT iWantedType);
BOOL IsEndOfRecord(const RECORDCONTEXT2* pRecord);
BOOL NotEndOfRecord(const RECORDCONTEXT2* pRecord);
BOOL IsRecordValid(const RECORDCONTEXT2* pRecord);
BOOL IsRecordDeleted(const RECORDCONTEXT2* pRecord);
// Reads a field of the record's length width at the cursor.
UINT32 ReadRecordLengthField(RECORDCONTEXT2* pRecord);
// 0x80000000 when the chart's presence word is in place, else 0x1000810D. Reads the card.
ERRORCODE ch2_ChartPresence(SINT iChartId);

// ---------------------------------------------------------------------------------------------
// Map directory and map header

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
    SINT iMaxOvz;  // fraction bits of map pixel coordinates
} LIMITS2;

// One map's header as read from its record, with the derived scale and field values.
typedef struct {
    SINT iChartDeviceId;  // slot of the chart; -1 when cleared
    SINT iMapId;          // index in the chart's map directory; -1 when cleared
    SINT iMaxScale;       // coarsest zoom exponent
    UINT16 usMapCode;
    SINT16 usMapType;
    SLONG slLeftInMercatorMeters;  // a map across 180 degrees has right < left
    SLONG slBottomInMercatorMeters;
    SLONG slRightInMercatorMeters;
    SLONG slTopInMercatorMeters;
    UINT16 usMapTitle;
    UINT16 usMapNotes;
    SLONG slResolutionX;  // map pixels: the stored value shifted left by 14
    SLONG slResolutionY;
    UINT16 usIntendedUsage;
    UINT16 usUsageLimitations;
    SINT slRangeUpper;
    SINT slRangeLower;
    UINT32 ulAddressOfSpatialDataRecordForMap;
    UINT32 ulAddrOfTheFirstMapLayerRec;
    FLOAT fMaxField;
    FLOAT fMinField;
    LIMITS2 sEnvLim;  // always {6, 14}
} MAPHEADER2;

// The map headers of one or more charts; the caller owns the array of iMaxMaps headers.
typedef struct {
    SINT iNumOfMaps;
    SINT iMaxMaps;
    MAPHEADER2* sMapHeader;
} MAPDIRECTORY2;

// Port-database directory cursor.
typedef struct {
    SINT iChartId;
    UINT32 ulBeginAddress;
    UINT32 ulEndAddress;
    UINT32 ulNextAddress;
} PORTPAGESCONTEXT2;

// ---------------------------------------------------------------------------------------------
// Zoom, views and coordinates
//
// Mercator metres on a sphere of radius 6378388 m; map pixels: 1/16384 of a stored map pixel from
// the map's lower-left corner; chart pixels: stored map pixels (the unit of stored coordinates);
// window pixels from the window's lower-left corner, y up. With zoom exponent s one window pixel
// covers 2^s map pixels.

typedef struct {
    SINT iScaling;  // zoom exponent s
    SLONG slMsize;
    SLONG slGCSizeX;  // window size in map pixels
    SLONG slGCSizeY;
    FLOAT fMmPixX;  // metres per map pixel
    FLOAT fMmPixY;
    FLOAT fEle;  // 2^s; 1.0 when cleared
    FLOAT fCve;  // longitude of the left edge
    FLOAT fCvf;  // degrees of longitude per map pixel
    FLOAT fCvd;  // longitude of the right edge
} MAPZOOM2;

typedef struct {
    POINT sPointScreenOrg;   // map pixel at the window's lower-left corner
    POINT sPointLeftBottom;  // view corners in map pixels, inset by the margin
    POINT sPointRightTop;
    POINT sPointMiddle;
    POINT sLeftBottomInMM;  // the view corners in Mercator metres
    POINT sRightTopInMM;
    FLOAT fRange;          // nautical miles
    POSITION sGridMiddle;  // grid anchor in minutes of arc
    FLOAT fGridStep;       // minutes of arc
    FLOAT fGridKlat;       // latitude correction factor at the middle
} MAPVIEW2;

typedef struct {
    SINT iZoomLevel;
    SINT iScaling;       // zoom exponent in chart pixels (negative when zoomed in beyond one per pixel)
    UINT32 ulViewOrigX;  // window origin and size in chart pixels
    UINT32 ulViewOrigY;
    UINT32 ulViewSizeX;
    UINT32 ulViewSizeY;
} CHARTVIEW2;

// The window in screen pixels, set by the caller; the pixel box filter uses it.
typedef struct {
    SINT iWidth;
    SINT iHeight;
} VIDEOMEMORYSIZE2;

// Everything the library knows about one open map; one per chart window or search.
typedef struct {
    RECORDCONTEXT2 sRecordContext;  // its ChartId is the chart of the map
    MAPHEADER2 sMapHeader;
    MAPZOOM2 sMapZoom;
    MAPVIEW2 sMapView;
    CHARTVIEW2 sChartView;
    UINT16 usNumberOfLayers;
    UINT16 usCurrentLayerNumber;
    UINT32 ulAddrOfTheNextMapLayerRec;
    UINT32 ulLayerOnOffFlags[8];  // bit c mod 32 of word c / 32 for layer code c
    // Lower limits of the last four distinct depth-area layers, newest first; 0x7FFFFFFE while not
    // filled. Tenths of a metre (metre layers keep their stored tenths, feet and fathoms are converted).
    SINT slDepthValuesList[4];
    VIDEOMEMORYSIZE2 sVideoSize;
} MAPCONTEXT2;

// Empties a directory: no maps, every header slot's ids, scales, extents, resolutions, limits,
// addresses and fields zeroed (the 16-bit code, type, title and usage fields keep theirs).
ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* pMapDirectory);
// How many map headers the chart's map directory record lists: 0x80000000, 0x1000810D, 0x8101.
ERRORCODE ch2_GetMapDirectoryCount(CHARTCONFIG2* pChartConfig, SINT* piCount);
// Appends the chart's map headers to the directory: 0x80000000, 0x10008105 when full (a directory
// full on entry is not written), 0x1000810D, 0x8101, 0x8118 (a listed record is no map header; the
// headers before it stay). piCount (may be null) receives the number of headers in the directory.
ERRORCODE ch2_LoadMapDirectory(CHARTCONFIG2* pChartConfig, MAPDIRECTORY2* pMapDirectory, SINT* piCount);
// Reads the map header record at pChart's address (relative to the address block, reading type 1,
// when it lies in it) and derives its scale and fields: 0x80000000, 0x8118.
ERRORCODE ch2_ReadMapHeader(CHARTCONTEXT2* pChart, SINT iMapIndex, const ADDRESSBLOCK2* pBlock,
                            MAPHEADER2* pHeader);
// Meridian distance between two northings over 2^(c - d): 0x80000000, 0x8105 (out 0.0).
ERRORCODE ch2_CalcField(SLONG slNorthing1, SLONG slNorthing2, SINT c, SINT d, FLOAT* pfOut);
ERRORCODE ch2_GetMapHeader(const MAPCONTEXT2* pMap, MAPHEADER2* pHeader);
ERRORCODE ch2_SetMapHeader(MAPCONTEXT2* pMap, const MAPHEADER2* pHeader);
// No layers, header ids -1, every other header field zero.
ERRORCODE ch2_ClearMapHeader(MAPCONTEXT2* pMap);
// 0x80000000, 0x10008126 (no directory: ids and addresses -1), 0x1000810D.
ERRORCODE ch2_LoadPortPagesDirectory(SINT iChartId, PORTPAGESCONTEXT2* pPortPages);
// The first (iFirst = 1) or next table address (out 0xFFFFFFFF otherwise): 0x80000000, 0x10008126,
// 0x10008127 after the last one, 0x1000810D.
ERRORCODE ch2_GetPortPagesAddress(PORTPAGESCONTEXT2* pPortPages, UINT32* pulAddress, SINT iFirst);

// Width and height 0 mean 512. 0x80000000, 0x10008101, 0x10008102 (the zoom is still set),
// 0x810B (a header without resolution; nothing changed).
ERRORCODE ch2_CalcMapZoom(MAPCONTEXT2* pMap, SINT iScale, SINT iWidth, SINT iHeight);
ERRORCODE ch2_SetScreenSize(MAPCONTEXT2* pMap, SINT iWidth, SINT iHeight);
// The view around a centre in map pixels with a margin in screen pixels; *pbUnclamped is 1 when the
// origin needed no clamping. 0x80000000, 0x10008104 (centre beyond the map), or a conversion error.
ERRORCODE ch2_CalcMapView(MAPCONTEXT2* pMap, const POINT* pCentre, SINT iMargin, BOOL* pbUnclamped);
ERRORCODE ch2_CalcChartView(MAPCONTEXT2* pMap);
ERRORCODE ch2_GetMapZoom(const MAPCONTEXT2* pMap, MAPZOOM2* pZoom);
ERRORCODE ch2_SetMapZoom(MAPCONTEXT2* pMap, const MAPZOOM2* pZoom);
ERRORCODE ch2_GetMapView(const MAPCONTEXT2* pMap, MAPVIEW2* pView);
ERRORCODE ch2_SetMapView(MAPCONTEXT2* pMap, const MAPVIEW2* pView);
ERRORCODE ch2_ClearMapZoom(MAPCONTEXT2* pMap);
ERRORCODE ch2_ClearMapView(MAPCONTEXT2* pMap);
ERRORCODE ch2_ClearChartView(MAPCONTEXT2* pMap);
// Map pixels to metres: 0x80000000, 0x10008104 outside the map (converted anyway), 0x810B for a
// header without resolution.
ERRORCODE ch2_PixelToMeter(const MAPCONTEXT2* pMap, const POINT* pPixel, POINT* pMeters);
// Metres to map pixels: 0x80000000, 0x10008104, 0x8105 and 0x8106 (out (0, 0)), 0x810B for a map
// without extent.
ERRORCODE ch2_MeterToPixel(const MAPCONTEXT2* pMap, const POINT* pMeters, POINT* pPixel);
ERRORCODE ch2_AbsolutePixels(const MAPCONTEXT2* pMap, const POINT* pWindow, POINT* pPixel);
ERRORCODE ch2_RelativePixels(const MAPCONTEXT2* pMap, const POINT* pPixel, POINT* pWindow);
ERRORCODE ch2_DegrToPixel(const MAPCONTEXT2* pMap, const POSITION* pDegrees, POINT* pPixel);
ERRORCODE ch2_PixelToDegr(const MAPCONTEXT2* pMap, const POINT* pPixel, POSITION* pDegrees);
ERRORCODE ch2_GeographicToPixel(const MAPCONTEXT2* pMap, const DMS_POSITION* pGeographic, POINT* pPixel);
ERRORCODE ch2_PixelToGeographic(const MAPCONTEXT2* pMap, DMS_POSITION* pGeographic, const POINT* pPixel);
ERRORCODE ch2_IsPointInsideView(const MAPCONTEXT2* pMap, const POINT* pPixel, SINT iMargin, BOOL* pbInside);
ERRORCODE ch2_IsSegmentOutsideView(const MAPCONTEXT2* pMap, const POINT* pA, const POINT* pB, SINT iMargin,
                                   BOOL* pbOutside);
ERRORCODE ch2_ViewIntersection(const MAPCONTEXT2* pMap, double dSlope, double dIntercept, POINT* pFirst,
                               POINT* pSecond);
ERRORCODE ch2_CalcScale(const MAPCONTEXT2* pMap, double dRange, SINT* piScale);
ERRORCODE ch2_CalcRatio(double dValue, SINT iDivisor, FLOAT* pfOut);
FLOAT ch2_RoundGridStep(double dRange);
// Rhumb-line distance in nautical miles; points in map pixels unless bInMeters (pMap may be null
// then).
ERRORCODE ch2_LinearDistance(const MAPCONTEXT2* pMap, const POINT* pA, const POINT* pB, BOOL bInMeters,
                             FLOAT* pfDistance);
ERRORCODE ch2_AutoRange(POINT a, POINT b, double dMinimumRange, SINT iWindowPixels, FLOAT* pfRange);
ERRORCODE ch2_RoundRange(double dValue, FLOAT* pfOut);
ERRORCODE ch2_RoundToMileFrac(double dValue, double dStep, FLOAT* pfOut);

// ---------------------------------------------------------------------------------------------
// Layers

typedef struct {
    UINT32 ulAttributeBitMask1;  // positions 0-31, position 0 the most significant bit
    UINT32 ulAttributeBitMask2;  // positions 32-63
} ATTRIBUTESPRESENT2;

typedef struct {
    UCHAR ucLayerCode;  // bits 0-1 type (0 point, 1 line, 2 area, 3 other), bits 2-7 identifier
    UINT16 usLayerDescription;
    SLONG slLimitLower;  // tenths of the layer's unit
    SLONG slLimitUpper;
    DOUBLE dLimitLower;
    DOUBLE dLimitUpper;
    UINT32 ulAddressOfFirstFeatureRecord;
    UINT32 ulAddressOfSpatialDataRecordOrCategoryOfAnnotation;
    ATTRIBUTESPRESENT2 sAttributesPresentMask[256];  // by object code
} MAPLAYER2;

typedef enum : UINT16 {
    LAYERSTATE_NONESPECIFIED2 = 0,
    LAYERSTATE_LAYERSPECIFIED2 = 1,
    LAYERSTATE_RETRIVED_FEATURE2 = 2,
    LAYERSTATE_ENDOF_RECORD2 = 3,  // the feature's coordinates are finished
    LAYERSTATE_ENDOF_LAYER2 = 4,
    LAYERSTATE_BUFFER_FULL2 = 5,
    LAYERSTATE_BUFFER_RETURNED2 = 6,  // a segment finished, more follow
} PROCESSSTATE2;

typedef struct {
    UCHAR ucUnitOfMeasure;            // depth layers: 2 metres, 3 feet, 4 fathoms; 0 otherwise
    UINT16 iLayerNumber;              // the caller's
    UINT16 iCurrentDepthLayerNumber;  // place in the current run of depth-area layers, from 1
    MAPLAYER2 sLayerInformation;
    UINT32 ulAddressOfNextFeature;
    PROCESSSTATE2 usCurrentState;
} LAYERCONTEXT2;

// The first (iFirst = 1) or next layer of the map, passing layer groups wholly beyond one edge of
// the view: 0x80000000, 0x10008110.
ERRORCODE ch2_GetLayer(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, SINT iFirst);
// Counts the map's consecutive layer records and fills the depth list: 0x80000000, 0x10008110.
ERRORCODE ch2_CountLayers(MAPCONTEXT2* pMap);
ERRORCODE ch2_SetAllLayersOn(MAPCONTEXT2* pMap);
ERRORCODE ch2_SetAllLayersOff(MAPCONTEXT2* pMap);
ERRORCODE ch2_SetLayerOn(MAPCONTEXT2* pMap, SINT iLayerCode);
ERRORCODE ch2_SetLayerOff(MAPCONTEXT2* pMap, SINT iLayerCode);
BOOL ch2_IsLayerOn(const MAPCONTEXT2* pMap, SINT iLayerCode);
ERRORCODE ch2_CopyLayerOnOffFlags(MAPCONTEXT2* pDestination, const MAPCONTEXT2* pSource);
SINT ch2_GetLayerTypeFromLayerCode(SINT iLayerCode);
SINT ch2_GetLayerIDFromLayerCode(SINT iLayerCode);
// The English description of a layer code; the empty text for codes without one.
const char* ch2_GetLayerTextDescription(SINT iLayerCode);

// ---------------------------------------------------------------------------------------------
// Features

typedef struct {
    SCHAR cMinZoomLevel;  // 0-15
    SCHAR cMaxZoomLevel;
    UCHAR ucS57Type;             // object code
    SLONG lLatitudeCoordinates;  // point features: northing and easting in Mercator metres
    SLONG lLongitudeCoordinates;
    SLONG lxViewCoordinates;  // point features: window pixels
    SLONG lyViewCoordinates;
    FLOAT fValue;     // valued points and 3D points
    BOOL bGroupFlag;  // header bit 14
} FEATUREINFO2;

typedef struct {
    FEATUREINFO2 sFeatureRecordInfo;
    UINT16 usRecordTypeOfFeature;
    UINT32 ulVectorOrRelationDataAddress;  // coordinates, position or relation data
    UINT16 usLengthOfRelationData;
    BOOL bIsFeatureRecord;  // 1: the next fetch starts at a new record
    BOOL bCheckWithinView;  // the entries of the current multi-point record need the view test
    UINT16 usLengthOfAttributeData;
    UINT32 ulAddressOfStartOfAttributes;
    UINT32 ulAddressOfNextAttribute;
    SLONG slCurrentAttributePosition;
    ATTRIBUTESPRESENT2 sAttributesPresentMask;  // the layer's mask for the object code
    UCHAR ucUnitOfMeasure;                      // the layer's depth unit
    SLONG slLowerLeftLonInMercatorMeters;       // multi-point record or metre group box
    SLONG slLowerLeftLatInMercatorMeters;
    // Box of the current record: window pixels for boxes stored in chart pixels, Mercator metres for
    // boxes stored in metres.
    SINT iLowerLeftLonInPixels;
    SINT iLowerLeftLatInPixels;
    SINT iUpperRightLonInPixels;
    SINT iUpperRightLatInPixels;
} FEATURECONTEXT2;

// Fetch flags.
enum : SINT {
    CH2_FILTER_VIEW = 1,
    CH2_FILTER_ZOOM = 2,
};

// Filters answer 0 (reject), 1 (partly inside) or 2 (accept, wholly inside).
typedef SINT (*CH2_FEATURE_FILTER)(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_NoFilter(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_WithinZoomRange(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_CheckBoundBoxInPixels(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_CheckBoundBoxInMeters(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_PointWithinView(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);
SINT ch2_PointWithoutFilter(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature);

// The next feature of the layer: 0x80000000, 0x10008111 (layer state 4), 0x8119.
ERRORCODE ch2_GetFeature(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature, SINT iFlags);

typedef struct {
    UCHAR ucKind;
    UINT32 ulValue;
} RELATIONENTRY2;

// The caller's relation buffer.
typedef struct {
    RELATIONENTRY2 sEntry[128];
    SINT iCount;
    UINT32 ulResumeAddress;
} RELATIONDATA2;

// Up to 128 relation entries per call: 0x80000000, 0x10008103 (call again with iFirst = 0), 0x811A.
ERRORCODE ch2_GetRelationData(SINT iChartId, const FEATURECONTEXT2* pFeature, RELATIONDATA2* pRelations,
                              SINT iFirst);
ERRORCODE ch_ResetFeatureContext(FEATURECONTEXT2* pFeature);

// The readers of the multi forms, each at an entry of the current record of the map context's
// cursor; TRUE when an entry was returned (*pulNext then the address after it), FALSE when the
// record is exhausted or broken.
BOOL ch2_GetMultiple1PolygonVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                                   CH2_FEATURE_FILTER pfnZoom);
BOOL ch2_GetMultiple2PolygonVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature);
BOOL ch2_GetMultiple1LineVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                                CH2_FEATURE_FILTER pfnZoom);
BOOL ch2_GetMultiple2LineVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature);
BOOL ch2_GetMultiple1Point(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                           CH2_FEATURE_FILTER pfnPoint);
BOOL ch2_GetMultiple2Point(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                           CH2_FEATURE_FILTER pfnPoint);
BOOL ch2_GetMultiple3DPoint(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                            CH2_FEATURE_FILTER pfnPoint);

// Out-codes of a point against a rectangle: 1 above, 2 below, 4 right, 8 left; 0 inside (edges
// included). The metre form compares across 180 degrees (right < left) through nv_AllAround.
SINT ch2_CheckPointAgainstRect(SINT x, SINT y, SINT left, SINT bottom, SINT right, SINT top);
SINT ch2_CheckPointAgainstRectInMeter(SLONG x, SLONG y, SLONG left, SLONG bottom, SLONG right, SLONG top);
// A box against a rectangle in metres: 2 wholly inside, 0 beyond one edge, 1 otherwise (also a box
// across 180 degrees beyond one edge).
SINT ch2_CheckBoundingBoxesInMeters(SLONG x1, SLONG y1, SLONG x2, SLONG y2, SLONG left, SLONG bottom,
                                    SLONG right, SLONG top);

// ---------------------------------------------------------------------------------------------
// Attributes

typedef struct {
    UCHAR ucDirectionAlignmentAndJustification;
    SINT iSymbolSizeAndRotation;
    SCHAR cOffsetX;
    SCHAR cOffsetY;
} ATTRIBUTEDSPCNT2;

// Result types of ucAttributeType.
enum : UCHAR {
    CH2_ATTR_NONE = 0,
    CH2_ATTR_ENUM = 1,
    CH2_ATTR_LIST = 2,
    CH2_ATTR_WORD = 3,
    CH2_ATTR_FLOAT = 4,
    CH2_ATTR_SIGNED = 5,
    CH2_ATTR_UNSIGNED = 6,
    CH2_ATTR_STRING = 7,
    CH2_ATTR_TEXT_ID = 8,
    CH2_ATTR_DISPLAY = 9,
};

typedef struct {
    UINT16 usAttributeCode;  // 0 when nothing was read
    UCHAR ucAttributeType;   // CH2_ATTR_*
    union {
        SLONG slSignedInteger;
        ULONG ulUnsignedInteger;
        FLOAT fFloat;
        ULONG ulResourceId;
        UCHAR ucEnum;
        struct {
            SINT iNoOfCharsInString;
            char cString[256];  // no terminator
        } sString;
        struct {
            SINT iNoInList;
            UCHAR ucAttributeListValue[256];
        } sList;
        struct {
            SINT iNoInDisplayControl;
            ATTRIBUTEDSPCNT2 sForZoomLevel[16];
        } sDisplayControl;
    } uAttributeValue;
    UCHAR ucUnitOfMeasure;  // unit code 2 becomes the feature's depth unit when it has one
} ATTRIBUTEINFO2;

// The attribute of the code: 0x80000000, 0x10008116, 0x10008117, 0x10008119, 0x1000811A, 0x811D,
// 0x811E, 0x811F. Reads through a chart context of its own; the map context serves for its chart.
ERRORCODE ch2_GetSpecificAttribute(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, ATTRIBUTEINFO2* pInfo,
                                   UINT16 usAttributeCode);
// The first (iFirst = 1) or next present attribute: 0x80000000, 0x10008118, 0x10008119, 0x1000811A,
// 0x811D, 0x811E, 0x8120.
ERRORCODE ch2_GetAttribute(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, ATTRIBUTEINFO2* pInfo, SINT iFirst);
// Direction (bits 5-6), alignment (0-3), bit 4, bit 7; size (bits 9-13) and rotation (0-8); offsets.
ERRORCODE ch2_DecodeAttributeDisplayControl(const ATTRIBUTEDSPCNT2* pEntry, SINT* piDirection,
                                            SINT* piAlignment, SINT* piBit4, SINT* piBit7, SINT* piSize,
                                            SINT* piRotation, SINT* piOffsetX, SINT* piOffsetY);
// Storage type letter of the attribute code, 0 for an unknown code.
char ch2_GetAttributeStorageType(SINT iAttributeCode);
// Divisor or text index, unit code and detail byte: 0, or -1 for an unknown code.
SINT ch2_GetAttributeDetailsFromAttributeCode(SINT iAttributeCode, SINT* piDivisorOrTextIndex,
                                              UCHAR aucUnitAndDetail[2]);
// English text of an enumerated value, or null.
const char* ch2_GetAttributeEnumText(SINT iAttributeCode, SINT iValue);
// The attribute's acronym (the empty text for codes outside the table).
const char* ch2_GetAttributeCodeTextPointer(SINT iAttributeCode);
const char* ch2_GetAttributeTextDescription(SINT iAttributeCode);
// The object's row of the translation table, its acronym first.
const char* ch2_GetS57CodeTextPointer(SINT iObjectCode);
// Position 0-63 of the attribute in the object's list, or -1.
SINT ch2_PositionOfAttributeInList(SINT iObjectCode, SINT iAttributeCode);
// Attribute code at a position of the object's list; 0 outside 0-63.
UINT16 ch2_AttributeAtPositionForS57(SINT iObjectCode, SINT iPosition);

// ---------------------------------------------------------------------------------------------
// Coordinate vectors

// Up to 64 points (x, y) in window pixels.
typedef struct {
    SINT iCount;  // integers used
    SINT iBuf[128];
} MAPDATA2;

typedef struct {
    SINT iAbsoluteX;  // last point, window pixels
    SINT iAbsoluteY;
    SINT iRemdX;  // sub-pixel remainders when zoomed out
    SINT iRemdY;
    UINT32 uiCurrentMemoryLocation;
    UINT32 ulAddressOfNextCOORDS;
    UINT32 ulNumberOfPointerInTheCOORDS;
    UINT32 ulCOORDSPointerCounter;
    UINT32 ulCurrentAddressOfSpatialData;
    BOOL bIsHiddenLine;
} VECTORCONTEXT2;

// The next buffer of the feature's outline (first coordinate block): 0x80000000 (layer state 3 when
// all segments are done, 6 when a new ring follows), 0x10008103 (buffer full, the segment goes on;
// the next buffer repeats this one's last point), 0x10008112 (the next segment continues the ring).
ERRORCODE ch2_GetVector(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                        VECTORCONTEXT2* pVector, MAPDATA2* pData);
// The same over the second coordinate block of a multi-area entry.
ERRORCODE ch2_GetVectorForBridge(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                                 VECTORCONTEXT2* pVector, MAPDATA2* pData);
// A count of the record's length width at the map context's cursor (reading type 3).
UINT32 ch2_ReadNumberOfLineSegments(MAPCONTEXT2* pMap);

// ---------------------------------------------------------------------------------------------
// Feature search
//
// The nearest features of a position, ten to a page: the first call of a search (iFirst = 1) runs
// it and hands out the nearest match; each later call (iFirst = 0) hands out the next one, and after
// the tenth of a full page runs the search again for the next ten. Equal distances keep the order in
// which the walk found them. A search uses the map context's record cursor: it must not be
// interleaved with a drawing on the same map context.

typedef struct {
    UCHAR ucS57Type;             // object code; 0 matches any
    ULONG ulUNIQID;              // unique id (attribute uniqid); 0 matches any
    UINT16 usVALFLAG;            // 0 passes over valued and 3D points, 1 plain points; else nothing
    SLONG lLatitudeCoordinates;  // the search position, Mercator metres
    SLONG lLongitudeCoordinates;
    FLOAT fMaxDistance;  // points: nautical miles, lines: window pixels; 0 = no limit
} SEARCHCRITERIA2;

constexpr SINT CH2_SEARCH_PAGE = 10;

typedef struct {
    UCHAR ucValidString[6];  // "VALID" once a search has started
    SEARCHCRITERIA2 sCriteria;
    FEATURECONTEXT2 sNearestTable[CH2_SEARCH_PAGE];  // nearest first
    FLOAT fDistanceTable[CH2_SEARCH_PAGE];
    FLOAT fMaxDist;      // distance of the last match of the previous page
    SINT iNearestCount;  // matches in the table
    SINT iNearestIdx;    // next match to hand out
    SINT iSameDistNum;   // matches of earlier pages to pass over
    SINT iSameDistIdx;   // of those, passed over so far in this run
} SEARCHCONTEXT2;

// The results of a search for several unique ids: the low 16 bits of uiCount are used.
typedef struct {
    UINT32 uiCount;
    MAPCONTEXT2 sMap[CH2_SEARCH_PAGE];
    FEATURECONTEXT2 sFeature[CH2_SEARCH_PAGE];
} IDSEARCHRESULT2;

// Point features (layer code 0: any) nearest the criteria's position; iZoomCheck 1 fetches with the
// view and zoom filters; iAnyState 1 searches layers that are switched off too. 0x80000000 (the
// match is in *pFeature), 0x10008111 (no more), 0x8104 (iFirst 0 without a started search), or an
// error of the fetches.
ERRORCODE ch2_FindPoint(MAPCONTEXT2* pMap, UCHAR ucLayerCode, FEATURECONTEXT2* pFeature,
                        SEARCHCONTEXT2* pSearch, SINT iFirst, SINT iZoomCheck, SINT iAnyState);
// Lines passing near the position, by window-pixel distance; mode 0 takes only lines whose box holds
// the position and measures to the edges as well as the vertices.
ERRORCODE ch2_FindLine(MAPCONTEXT2* pMap, UCHAR ucLayerCode, FEATURECONTEXT2* pFeature,
                       SEARCHCONTEXT2* pSearch, SINT iFirst, SINT iZoomCheck, SINT iAnyState, SINT iMode);
// Areas holding the position; box mode 1 takes the first area by the distance to its box instead.
ERRORCODE ch2_FindArea(MAPCONTEXT2* pMap, UCHAR ucLayerCode, FEATURECONTEXT2* pFeature,
                       SEARCHCONTEXT2* pSearch, SINT iFirst, SINT iZoomCheck, SINT iAnyState, SINT iBoxMode);
// One run of a search into the table (iNewSearch 1: the first page, 0: the next one).
ERRORCODE ch2_SearchPoints(MAPCONTEXT2* pMap, UCHAR ucLayerCode, SEARCHCONTEXT2* pSearch, SINT iNewSearch,
                           SINT iZoomCheck, SINT iAnyState);
ERRORCODE ch2_SearchLines(MAPCONTEXT2* pMap, UCHAR ucLayerCode, SEARCHCONTEXT2* pSearch, SINT iNewSearch,
                          SINT iZoomCheck, SINT iAnyState, SINT iMode);
ERRORCODE ch2_SearchAreas(MAPCONTEXT2* pMap, UCHAR ucLayerCode, SEARCHCONTEXT2* pSearch, SINT iNewSearch,
                          SINT iZoomCheck, SINT iAnyState, SINT iBoxMode);
// The first point feature of the chart's maps in the directory carrying the unique id (maps, layers
// and features unfiltered); *pMap and *pFeature then hold it. 0x80000000, 0x1000812B, or an error.
ERRORCODE ch2_FindPointByID(SINT iChartId, MAPDIRECTORY2* pDirectory, ULONG ulId, MAPCONTEXT2* pMap,
                            FEATURECONTEXT2* pFeature);
// The same over the maps that meet the area (metres), features filtered by the area as the view.
ERRORCODE ch2_FindPointByIDInArea(SINT iChartId, SLONG slLeft, SLONG slBottom, SLONG slRight, SLONG slTop,
                                  MAPDIRECTORY2* pDirectory, ULONG ulId, MAPCONTEXT2* pMap,
                                  FEATURECONTEXT2* pFeature);
// Adds a result for every id of the array that a feature in the area carries, after the results
// already in *pResults, until the count reaches the number of ids plus the count on entry:
// 0x80000000, 0x1000812B (none before or now), or an error; 0x10008103 when the ten result slots
// filled first (the count is then 10).
ERRORCODE ch2_FindPointByMultipeIDsInArea(SINT iChartId, SLONG slLeft, SLONG slBottom, SLONG slRight,
                                          SLONG slTop, MAPDIRECTORY2* pDirectory, const ULONG* pulIds,
                                          SINT iIds, IDSEARCHRESULT2* pResults);
// Whether a layer takes part: the wanted code is 0 or the layer's, and the layer is on or iAnyState.
BOOL ch2_LayerMatching(const MAPCONTEXT2* pMap, UCHAR ucLayerCode, UCHAR ucWanted, SINT iAnyState);
// Whether the feature meets the criteria (may read its uniqid).
BOOL ch2_FeatureMatching(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const SEARCHCRITERIA2* pCriteria);
ERRORCODE ch2_InitNearest(SEARCHCONTEXT2* pSearch, SINT iNewSearch);
ERRORCODE ch2_AddNewNearest(SEARCHCONTEXT2* pSearch, SINT iNewSearch, double dDistance,
                            const FEATURECONTEXT2* pFeature);
// 0.0 when the window-pixel point lies in the area's outline and in none of its holes, else -1.0.
// Reads the feature's vectors from its fetch on; the status of the vector reading.
ERRORCODE ch2_PointInsidePolygon(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature,
                                 const POINT* pPoint, FLOAT* pfResult);

// ---------------------------------------------------------------------------------------------
// Languages and texts

typedef struct {
    UCHAR cLanguage[2];
    UCHAR ucUnicodeIndicator;  // 1: 16-bit characters
    UINT32 ulAddressOfTheResourceTable;
} LANGUAGEDIRECTORYITEM2;

typedef struct {
    SINT iNumOfLanguages;
    LANGUAGEDIRECTORYITEM2 sLanglist[10];
} LANGUAGEDIRECTORY2;

constexpr SINT CH2_TEXT_RECORDS = 5000;

// The index of the selected language's text records: each record's address (its header, so that a
// look-up knows where it ends) and id range. With every record indexed the address outside the table
// is the chain's end record; with the index full, the first record not indexed.
typedef struct {
    SINT iNumOfEntries;
    UINT32 ulAddressOfFirstRecordOutsideTable;
    UINT32 ulStartAddress[CH2_TEXT_RECORDS];
    UINT16 usMinId[CH2_TEXT_RECORDS];
    UINT16 usMaxId[CH2_TEXT_RECORDS];
} RESOURCETABLE2;

typedef struct {
    SINT iChartDeviceId;  // set by the caller
    UINT16 usCurrentlySelectedLanguage;
    LANGUAGEDIRECTORY2 sLanguageDirectory;
    RESOURCETABLE2 sTextResourceTable;
} RESOURCECONTEXT2;

// Reads the language directory (its first 10 languages): 0x80000000, 0x1000810D, 0x811C.
ERRORCODE ch2_LoadLanguageDirectory(SINT iChartId, RESOURCECONTEXT2* pResource, SINT* piCount);
// Selects the first language of the code: 0x80000000, 0x10008113 (the selection is kept).
ERRORCODE ch2_SetLanguage(const char* pcLanguage, RESOURCECONTEXT2* pResource);
ERRORCODE ch2_GetLanguage(char* pcLanguage, const RESOURCECONTEXT2* pResource);
// Indexes the selected language's text records: 0x80000000, 0x10008128 (5000 indexed, later ones
// are scanned), 0x8126.
ERRORCODE ch2_LoadTextResourceTable(RESOURCECONTEXT2* pResource);
// Copies text ulTextId (no terminator) into pcBuffer; *pusLength is the capacity in bytes and
// receives the bytes copied (whole characters of 16-bit texts). Falls back to the first language.
// 0x80000000, 0x10008114 (buffer unchanged), 0x10008115 for ids 0 to 8 (first byte 0).
ERRORCODE ch2_GetResourceText(UINT32 ulTextId, RESOURCECONTEXT2* pResource, char* pcBuffer,
                              UINT16* pusLength);
