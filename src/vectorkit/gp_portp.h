#pragma once
// The ports-and-services database of the vector chart kit: its table directory, the site records
// (ports, points of interest, towns, stations, ...), the site filters, the queries by name, by
// distance and by area, the service trees and service data, external file names, extended (XF2)
// service data and the other-data attributes of a site.
//
// Plain functions on a caller-owned descriptor (BPTABLE): no heap, no locks, no state of their own;
// the callers serialise the use of one descriptor. Every card byte comes through the data services'
// readers (chartsource/ch_read.h): a read that fails does not return but leaves through the calling
// task's recovery point, abandoning the whole call. Operations that read several values test the
// presence of the database before and after and answer its presence status when it has gone.
//
// Sites are named by their site code, the record number in the site data table from 1. Lengths,
// counts, offsets and record numbers from the card are checked against their table: a value that
// would lead a read past the end of its table answers 0x10009 (a record or offset outside the
// table's records) or 0x1000C (a list or text running past the table's end) instead. A capacity a
// caller asks for beyond its list's room (BUFFER 512 values or 256 pairs, UC_BUFFER 1536 bytes, the
// 50 nearest-site slots) is clamped to that room, and a list that then fills with more to come
// answers the list-full status; a capacity of 0 or less writes nothing and answers 0x10010005.

#include "vectorkit/gp2chart.h"
#include "vectorkit/tc_rotary.h"

typedef U32 UINT;

// Status words. Top four bits zero: an error; 0001: a condition the caller goes on from.
constexpr ERRORCODE BP_SUCCESS = 0x80000000u;
constexpr ERRORCODE BP_NO_POSITION = 0x10001u;         // a position argument is missing
constexpr ERRORCODE BP_NO_TABLE = 0x10008u;            // table absent, or id not in the directory
constexpr ERRORCODE BP_OUTSIDE_RECORDS = 0x10009u;     // offset or record number outside the records
constexpr ERRORCODE BP_BAD_QUALIFIER = 0x1000Au;       // unknown qualifier code in a site header
constexpr ERRORCODE BP_PAST_TABLE_END = 0x1000Cu;      // a list or text runs past its table's end
constexpr ERRORCODE BP_INCOMPLETE_DIRECTORY = 0x1000Du;
constexpr ERRORCODE BP_ID_NOT_FOUND = 0x10011u;        // not in the item-to-table or common data
constexpr ERRORCODE BP_BAD_ATTRIBUTE = 0x10025u;       // unknown attribute type or subtype
constexpr ERRORCODE BP_DOES_NOT_FIT = 0x10027u;        // a file name or icon larger than its field
constexpr ERRORCODE BP_NO_SITE_TABLES = 0x10010001u;   // site data, name or geographic index absent
constexpr ERRORCODE BP_NO_MAIN_PORT = 0x10010002u;     // a primary site
constexpr ERRORCODE BP_NO_SITE = 0x10010003u;
constexpr ERRORCODE BP_NO_SERVICES = 0x10010004u;      // or no external file name on a first call
constexpr ERRORCODE BP_LIST_FULL = 0x10010005u;        // the list is full and more entries exist
constexpr ERRORCODE BP_NO_SUBENTRIES = 0x10010006u;
constexpr ERRORCODE BP_NO_ICON = 0x10010007u;
constexpr ERRORCODE BP_NO_LANGUAGE = 0x10010008u;
constexpr ERRORCODE BP_NO_GRAPHIC_MODE = 0x10010009u;
constexpr ERRORCODE BP_NOT_A_GROUP = 0x1001000Au;      // sub-services asked of an item
constexpr ERRORCODE BP_NO_SUBSERVICES = 0x1001000Bu;
constexpr ERRORCODE BP_BAD_NUMBER = 0x1001000Cu;       // group, item or token number out of range
constexpr ERRORCODE BP_NAME_NOT_FOUND = 0x1001000Du;   // or a name longer than 50, or nothing listed
constexpr ERRORCODE BP_NONE_IN_LONGITUDE = 0x1001000Eu;
constexpr ERRORCODE BP_NONE_IN_AREA = 0x1001000Fu;
constexpr ERRORCODE BP_MORE = 0x10010010u;             // more follow (continue), or a value was read
constexpr ERRORCODE BP_BAD_KIND1_HEADER = 0x10010011u;
constexpr ERRORCODE BP_FILTERED = 0x10010012u;         // the site does not pass the qualifier filter
constexpr ERRORCODE BP_NOT_PRESENT = 0x10010013u;
constexpr ERRORCODE BP_NO_DATA = 0x10010014u;          // service without data, or no (more) of it
constexpr ERRORCODE BP_NO_ITEM_TABLE = 0x10010015u;    // the item-to-table table is absent
constexpr ERRORCODE BP_NO_SUCH_SERVICE = 0x10010017u;  // also: an attribute value marked missing
constexpr ERRORCODE BP_VALUE_MISSING = 0x10010017u;
constexpr ERRORCODE BP_TABLE_NOT_LISTED = 0x10010020u;  // table id not in the item-to-table table
constexpr ERRORCODE BP_NO_MORE = 0x10010022u;           // an iteration is exhausted
constexpr ERRORCODE BP_VALUE_NOT_APPLICABLE = 0x10010023u;

inline bool BP_bIsError(ERRORCODE status) {
    return (status & 0xF0000000u) == 0;
}

// Table ids of the directory.
enum : SINT {
    BP_TAB_LANGUAGES = 2,
    BP_TAB_GRAPHIC_MODES = 4,
    BP_TAB_GROUPS = 6,
    BP_TAB_ITEMS = 7,
    BP_TAB_GEO_INDEX = 8,
    BP_TAB_NAME_INDEX = 9,
    BP_TAB_SITE_DATA = 10,
    BP_TAB_ITEM_TO_TABLE = 11,
    BP_TAB_COMMON_DATA = 12,
    BP_TAB_TIDE_STATIONS = 13,
    BP_TAB_CURRENT_STATIONS = 14,
    BP_TAB_XF2 = 15,
    BP_TAB_EXTERNAL_FILE_NAMES = 16,
    BP_TAB_FIELD_DESCRIPTIONS = 17,
    BP_TAB_FIRST_OTHER_DATA = 256,
};

// Bytes of the common header of every table: length, id, unused, record size, record count.
constexpr UINT32 BP_TABLE_HEADER = 12;
constexpr SINT BP_MAX_NAME = 50;  // longest name a name search takes
constexpr SINT BP_BUFFER_VALUES = 512;
constexpr SINT BP_UC_BUFFER_BYTES = 1536;
constexpr SINT BP_NEAREST_SLOTS = 50;
constexpr SINT BP_FILE_NAME_BYTES = 128;
constexpr SINT BP_XF2_ENTITIES = 10;
constexpr SINT BP_OTHERDATA_STRING = 128;

typedef enum {
    VOID_QUALIFIER = 0,
    PORT = 1,
    POINT_OF_INTEREST = 2,
    LAKE_POND = 3,
    TOWN = 4,
    TIDE_STATION = 5,
    CURRENT_STATION = 6,
    HUT = 7,
    STARTING_POINT = 8,
    RESORT = 9,
    PARK = 10,
    GENERIC_SITE = 11,  // as a filter: every site passes
} SITE_QUALIFIER;

typedef enum {
    VOID_SITES = 0,       // filters as SECONDARY_SITES
    PRIMARY_SITES = 1,    // sites without a main port
    SECONDARY_SITES = 2,  // sites that belong to a main port
    ALL_SITES = 3,
} SITE_TYPE;

// One table: the card address of its header (0: absent), header address + length, and the record
// size and count of its header.
typedef struct {
    UINT32 BeginOfTabAddr;
    UINT32 EndOfTabAddr;
    SINT nrecords;
    SINT recordsize;
} INFOTABLE;

// Name-index entry numbers of the current filters: the first and last passing entries, where the
// next forward and the next backward page start.
typedef struct {
    SINT FirstIdx;
    SINT LastIdx;
    SINT PrevIdx;
    SINT NextIdx;
} WALKINFOTABLE;

// A range of card addresses that the card layer keeps in memory; equal words: unused.
typedef struct {
    UINT32 ulEBSA;
    UINT32 ulEBEA;
} BP_ADDRESSBLOCK;

typedef struct {
    SINT Count;
    UCHAR Buff[BP_UC_BUFFER_BYTES];
} UC_BUFFER;

// The engines' work space: per-constituent fixed values, the 256-entry result buffer of the array
// computations, rotary event classes and rotary velocities.
constexpr SINT TC_RESULT_BUFFER = 256;
typedef union {
    struct {
        fixed Fixed[2 * TC_RESULT_BUFFER];
        ULONG Enum[TC_RESULT_BUFFER];
        SLONG Sint[TC_RESULT_BUFFER];
    } Vect;
    struct {
        fixed Fixed[2 * TC_RESULT_BUFFER];
        ULONG Enum[TC_RESULT_BUFFER];
        ROTARY_VELOCITY CurrentData[TC_RESULT_BUFFER];
    } El;
} TC_WORK_BUFFER;

typedef struct {
    tide_component HarmonicComponentA[MAX_STATION_COMPONENTS];  // a station, or a rotary's axis A
    tide_component HarmonicComponentB[MAX_STATION_COMPONENTS];  // a rotary's axis B
    TC_WORK_BUFFER Buffer;
} HARMONIC_MEMORY;

// The tide and current service's work area: the card's common tide values, the user's local
// offset and magnetic variation, and what the station loaders and engines work in.
typedef struct {
    SINT first_year;
    SINT num_epochs;
    SINT max_cst;
    SINT num_cst;
    SINT LocalTimeOffset;      // seconds, local time minus UTC
    DOUBLE MagneticVariation;  // degrees
    HARMONIC_MEMORY MHC;
    UC_BUFFER UC_Buffer;  // a station's service data
} HARMONICINFOTABLE;

// The descriptor of one ports-and-services database.
typedef struct {
    SINT ChartId;  // -1 after a reset
    BP_ADDRESSBLOCK sAddressBlock;
    SITE_QUALIFIER SiteQual;
    SITE_TYPE SiteType;
    WALKINFOTABLE WalkNameInd;
    INFOTABLE BPDirTab;  // only BeginOfTabAddr: the directory base, to which table offsets refer
    INFOTABLE LangTab;
    INFOTABLE IconTab;  // graphic modes
    INFOTABLE ItemTab;
    INFOTABLE GroupTab;
    INFOTABLE GeoIndTab;
    INFOTABLE NameIndTab;
    INFOTABLE SiteDataTab;
    INFOTABLE TokenTab;     // texts of the selected language
    INFOTABLE IconDataTab;  // icons of the selected graphic mode
    INFOTABLE ItemToTableTab;
    INFOTABLE CommonDataTab;
    INFOTABLE TideStationDataTab;
    INFOTABLE CurrentStationDataTab;
    HARMONICINFOTABLE HarmonicInfoTable;
    UCHAR ucChartFormat;  // 1, 2 (inside a chart database) or 3 (a file of its own)
    UINT32 ulBPTableAddress;
    INFOTABLE Bp2Xf2DataTab;
    INFOTABLE ExternalFileNameDataTab;
    INFOTABLE FieldDescriptiveTab;
} BPTABLE;

// A list of values; pair lists hold (kind, number) pairs, kind 0 a group and 1 an item, and Count
// counts the pairs.
typedef struct {
    SINT Count;
    SINT Buff[BP_BUFFER_VALUES];
} BUFFER;


// A service icon. The caller sets pIconData and IconCapacity (the bytes pIconData can take).
typedef struct {
    SINT IconId;
    SINT IconSize;  // bytes of icon data
    UCHAR* pIconData;
    SINT IconCapacity;
} BP_ICON;

// A node of a site's service tree in an array of the caller; node 0 is the root.
typedef struct PORTSERV {
    SINT ServCode;  // group or item number
    SINT ServType;  // 0 group, 1 item
    struct PORTSERV* Children;
    struct PORTSERV* Brothers;
} PORTSERV;

// An area in Mercator metres; east below west crosses 180 degrees.
typedef struct {
    SLONG West;
    SLONG South;
    SLONG East;
    SLONG North;
} BP_AREA;

typedef struct {
    UINT32 uFirstHandle;
    UINT32 uEndHandle;
    UINT32 uNextHandle;
} SECTION_CONTEXT;

typedef struct {
    UCHAR ExtFileName[BP_FILE_NAME_BYTES];  // empty when none
    SECTION_CONTEXT ServiceContext;
} EXTERNALFILENAME_INFO;

typedef struct {
    UCHAR FileName[BP_FILE_NAME_BYTES];
    UCHAR S57Code;
    UINT32 UniqueID;
} XF2DATA;

typedef struct {
    UINT32 uNoOfEntites;  // entities of this call, 0 to 10
    XF2DATA XF2Data[BP_XF2_ENTITIES];
} SERVICE_DATA;

typedef struct {
    UINT32 uFirstHandle;  // the current section
    UINT32 uEndHandle;    // end of the site's area
    UINT32 uNextHandle;   // the next entity
    UINT32 uNextEntityIndex;
    UCHAR uLastS57Code;
} XF2_SECTION_CONTEXT;

typedef struct {
    SERVICE_DATA ServiceData;
    XF2_SECTION_CONTEXT ServiceContext;
} SERVICEDATA_INFO;

typedef enum {
    ATTRIB_INTEGER = 0,
    ATTRIB_FLOAT = 1,
    ATTRIB_UNSIGNED = 2,
    ATTRIB_IDNUMBER = 3,
    ATTRIB_STRING = 4,
    ATTRIB_SCHAR = 5,
    ATTRIB_UCHAR = 6,
} ATTRIBUTETYPE;

typedef union {
    DOUBLE Float;
    S8 SignedChar;
    SLONG SignedInteger;
    UCHAR String[BP_OTHERDATA_STRING];
    UCHAR UnSignedChar;
    UINT32 UnSignedInteger;
} ATTRIBUTEVALUE;

typedef struct {
    UCHAR AttributeName[BP_OTHERDATA_STRING];
    ATTRIBUTETYPE AttributeType;
    SINT NoOfAttributeValues;
    ATTRIBUTEVALUE AttribValue;
} OTHERDATA;

constexpr UINT32 BP_NO_FIELD = 0xFFFFFFFFu;  // field cursor: table finished or not carried

// The iterator over a site's other-data attributes.
typedef struct {
    OTHERDATA OtherData;
    SINT NextItemRecord;         // the next item-to-table record to examine, from 1
    SECTION_CONTEXT DataContext;  // the site's values in the current table
    UINT32 DescBegin;             // the current table's description block
    UINT32 DescEnd;
    UINT32 FieldCursor;  // card address of the next field description, or BP_NO_FIELD
} OTHERDATA_INFO;

// ---------------------------------------------------------------------------------------------
// Tables, reset and language

// Filters VOID_QUALIFIER and ALL_SITES, walk and tables (up to the common data table) cleared,
// kind 2, address 0. 0x80000000.
ERRORCODE bp_ResetBPTable(BPTABLE* pTable);
ERRORCODE bp_SetPortPagesStatus(BPTABLE* pTable, UCHAR ucKind, UINT32 ulAddress);
UCHAR bp_GetChartFormat(BPTABLE* pTable);
// 0x80000000 when the database of the kind is on the chart, else 0x10010013. Reads the card.
ERRORCODE bp_ChartPresence(BPTABLE* pTable, SINT iChartId);
// Reads the table directory into the descriptor and sets the qualifier filter to PORT: 0x80000000,
// 0x1000D (fewer than 9 tables, or a required one missing; the tables found are recorded),
// 0x10010011, or the presence status (descriptor untouched).
ERRORCODE bp_ReadBPTableAddr(BPTABLE* pTable, SINT iChartId);
// The card address of the first table with the id (0 when none): 0x80000000, 0x10008, 0x10010011,
// 0x10010013.
ERRORCODE bp_GetTableAddr(BPTABLE* pTable, SINT iTableId, UINT32* pulAddress, SINT iChartId);
// Selects the text table of a language code: 0x80000000, 0x10008, 0x10010008 (the previous table
// stays), or the presence status.
ERRORCODE bp_SetLanguage(BPTABLE* pTable, SINT iLanguage);
// Selects the icon table of a graphic mode: as bp_SetLanguage, 0x10010009 for a mode not listed.
ERRORCODE bp_SetGrphMode(BPTABLE* pTable, SINT iMode);
ERRORCODE bp_ItemToDataPresence(BPTABLE* pTable);

// ---------------------------------------------------------------------------------------------
// Site records. Operations on one site fill their outputs for a site that the qualifier filter
// does not pass and answer 0x10010012.

ERRORCODE bp_GetPortName(BPTABLE* pTable, SINT iCode, UCHAR* pBuf, SINT iLen);  // buf[len - 1] = 0
ERRORCODE bp_GetPortCoord(BPTABLE* pTable, SINT iCode, SLONG xy[2]);
ERRORCODE bp_GetPortIconCoord(BPTABLE* pTable, SINT iCode, SLONG xy[2]);
// 0x10010002, *piMain untouched, for a site without main port.
ERRORCODE bp_GetMainPort(BPTABLE* pTable, SINT iCode, SINT* piMain);
ERRORCODE bp_GetPortNumItems(BPTABLE* pTable, SINT iCode, SINT* piItems);
ERRORCODE bp_GetSiteQualifier(BPTABLE* pTable, SINT iCode, SITE_QUALIFIER* pQualifier);
ERRORCODE bp_GetPortFlag(BPTABLE* pTable, SINT iCode, UINT* puHeader);
ERRORCODE bp_GetPortHeaderPos(BPTABLE* pTable, SINT iCode, UINT* puOffset);
// The site code of a site record offset, with that site's qualifier when pQualifier is given.
ERRORCODE bp_CalcPortCode(BPTABLE* pTable, UINT uOffset, SINT* piCode, SITE_QUALIFIER* pQualifier);
ERRORCODE bp_ConvertSiteQualifier(UINT uHeader, SITE_QUALIFIER* pQualifier);

ERRORCODE bp_GetPortsNumber(BPTABLE* pTable, SINT* piCount);
ERRORCODE bp_GetMaxIconsRange(BPTABLE* pTable, DOUBLE* pdRange);
ERRORCODE bp_GetMaxSiteRange(BPTABLE* pTable, DOUBLE* pdRange, SINT iAll);

// Services: kind 1 an item, any other a group; number j from 1.
ERRORCODE bp_GetTokenCode(BPTABLE* pTable, SINT iKind, SINT j, SINT* piToken);
ERRORCODE bp_GetIconCode(BPTABLE* pTable, SINT iKind, SINT j, SINT* piIcon);
// Texts: at most len bytes, buf[len - 1] set to 0 in any case.
ERRORCODE bp_GetToken(BPTABLE* pTable, SINT iKind, SINT j, UCHAR* pBuf, SINT iLen);
// 0x1001000C and an empty text for a token outside the text table.
ERRORCODE bp_GetTokenStringById(BPTABLE* pTable, SINT iToken, UCHAR* pBuf, SINT iLen);
// Icons: id and size always; the data only when it fits IconCapacity, else 0x10027.
ERRORCODE bp_GetIcon(BPTABLE* pTable, SINT iKind, SINT j, BP_ICON* pIcon);
ERRORCODE bp_GetStandardIcon(BPTABLE* pTable, SINT iId, BP_ICON* pIcon);
// Language codes each followed by the characters of its name and the terminator, one value each;
// Count: the languages listed. 0x10010010 when more languages or values than room.
ERRORCODE bp_GetSupportedLanguage(BPTABLE* pTable, BUFFER* pList, SINT iMax);
ERRORCODE bp_GetSupportedGrphMode(BPTABLE* pTable, BUFFER* pList, SINT iMax);

// ---------------------------------------------------------------------------------------------
// Site filters and queries by name. Directions of the paged operations: 0 first page forward,
// 1 first page backward, 2 next page forward, 3 next page backward.

ERRORCODE bp_SetSiteFilters(BPTABLE* pTable, SITE_QUALIFIER eQualifier, SITE_TYPE eType, WALKINFOTABLE* pWalk);
ERRORCODE bp_SetFilterQualifier(BPTABLE* pTable, SITE_QUALIFIER eQualifier);
ERRORCODE bp_SelectSiteByType(BPTABLE* pTable, SINT iCode, SINT* piPasses);
ERRORCODE bp_SetNameNextIdx(BPTABLE* pTable, SINT i, WALKINFOTABLE* pWalk);
ERRORCODE bp_SetNamePrevIdx(BPTABLE* pTable, SINT i, WALKINFOTABLE* pWalk);
// Name search over name-index entries at card addresses {lo, hi}: forward from lo below hi,
// backward from hi down to lo. The range is kept by the caller between calls to continue.
ERRORCODE bp_ReadPortsForName(BPTABLE* pTable, UCHAR* pName, SINT iMode, UINT32 range[2], UINT32* pulFirst,
                              SINT iBackward, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetPortCodesByName(BPTABLE* pTable, UCHAR* pName, SINT iMode, UINT32 range[2], SINT iFresh,
                                BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetSiteCodesByName(BPTABLE* pTable, UCHAR* pName, SINT iMode, WALKINFOTABLE* pWalk,
                                SINT iDirection, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetSiteCodesByNameIdx(BPTABLE* pTable, SINT iDirection, BUFFER* pOut, SINT iMax);
ERRORCODE bp_ScanNamesForward(BPTABLE* pTable, SINT iDirection, BUFFER* pOut, SINT iMax);
ERRORCODE bp_ScanNamesBackward(BPTABLE* pTable, SINT iDirection, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetAllPortCodesByService(BPTABLE* pTable, SINT iDirection, SINT iKind, SINT iCode, BUFFER* pOut,
                                      SINT iMax);
ERRORCODE bp_ScanNamesForwardByService(BPTABLE* pTable, SINT iDirection, SINT iKind, SINT iCode, BUFFER* pOut,
                                       SINT iMax);
ERRORCODE bp_ScanNamesBackwardByService(BPTABLE* pTable, SINT iDirection, SINT iKind, SINT iCode, BUFFER* pOut,
                                        SINT iMax);
// Whether the site record at a card address offers an item or group (its direct parent group).
ERRORCODE bp_PortSupportItem(BPTABLE* pTable, UINT32 ulSiteRecord, SINT iItem, SINT* piOffers);
ERRORCODE bp_PortSupportGroup(BPTABLE* pTable, UINT32 ulSiteRecord, SINT iGroup, SINT* piOffers);
ERRORCODE bp_GetSecondaryPortCodesByMainPortCode(BPTABLE* pTable, SINT iMain, UINT32 range[2], SINT iFresh,
                                                 BUFFER* pOut, SINT iMax);
ERRORCODE bp_ReadPortsForMainPortCode(BPTABLE* pTable, SINT iMain, UINT32 range[2], BUFFER* pOut, SINT iMax);

// ---------------------------------------------------------------------------------------------
// Services and service data

ERRORCODE bp_GetItemId(BPTABLE* pTable, SINT iTableId, SINT* piItem);
ERRORCODE bp_GetServiceTableAddr(BPTABLE* pTable, SINT iItem, UINT32* pulTable);
ERRORCODE bp_CheckPortDataService(BPTABLE* pTable, SINT iCode, SINT iItem, UINT32* pulOffset);
ERRORCODE bp_GetPortServiceDataInfo(BPTABLE* pTable, SINT iItem, UINT32 ulOffset, SINT* piRecordWord,
                                    SINT* piLength, SINT* piBlockWord, UINT32* pulBlockValue);
ERRORCODE bp_GetPortServiceDataOffset(BPTABLE* pTable, SINT iItem, UINT32 ulOffset, SINT* piPos, UC_BUFFER* pOut,
                                      SINT iMax);
ERRORCODE bp_GetPortServiceData(BPTABLE* pTable, SINT iItem, UINT32 ulOffset, SINT* piLength, UC_BUFFER* pOut,
                                SINT iMax);
ERRORCODE bp_GetCommonData(BPTABLE* pTable, SINT iId, UC_BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetnCommonData(BPTABLE* pTable, SINT iId, SINT iStart, SINT iMax, UC_BUFFER* pOut);

// The site's service tree in tree[0 .. maxNodes - 1]; node 0 is the root.
ERRORCODE bp_GetPortBPServices(BPTABLE* pTable, SINT iCode, PORTSERV tree[], SINT iMaxNodes);
// Adds an item under the chain of its groups: 1 added, 0 no room (nothing linked, *piUsed kept).
SINT bp_CreateItemPath(BPTABLE* pTable, PORTSERV* pRoot, PORTSERV** ppNext, SINT iItem, SINT* piUsed,
                       SINT iMaxNodes);
PORTSERV* bp_VisitTree(PORTSERV* pList, SINT iKind, SINT iCode);
ERRORCODE bp_GetPortPrincipalServices(PORTSERV* pRoot, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetPortSubServices(PORTSERV* pRoot, SINT iKind, SINT iCode, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetAllPrincipalServices(BPTABLE* pTable, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetAllSubServices(BPTABLE* pTable, SINT iKind, SINT iGroup, BUFFER* pOut, SINT iMax);
// These four append to the list without clearing it.
ERRORCODE bp_GetPrincipalGroups(BPTABLE* pTable, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetPrincipalItems(BPTABLE* pTable, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetGroupsDown(BPTABLE* pTable, SINT iParent, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetItemsDown(BPTABLE* pTable, SINT iParent, BUFFER* pOut, SINT iMax);

// ---------------------------------------------------------------------------------------------
// External file names and extended service data

ERRORCODE bp_GetExternFileName(BPTABLE* pTable, SINT iCode, SINT iFirst, EXTERNALFILENAME_INFO* pInfo);
ERRORCODE bp_GetExtFileName(BPTABLE* pTable, UINT32 a, EXTERNALFILENAME_INFO* pOut, SINT iByOffset);
ERRORCODE bp_GetXF2ServiceData(BPTABLE* pTable, SINT iCode, SINT iObjectCode, SINT iFirst,
                               SERVICEDATA_INFO* pInfo);
ERRORCODE bp_getAllS57CodeData(BPTABLE* pTable, SERVICEDATA_INFO* pInfo, CHART_CONTEXT* pCtx);
ERRORCODE bp_getSpecificS57CodeData(BPTABLE* pTable, SINT iObjectCode, SERVICEDATA_INFO* pInfo,
                                    CHART_CONTEXT* pCtx);

// ---------------------------------------------------------------------------------------------
// Nearest-site, service and area queries (positions in Mercator metres)

ERRORCODE bp_GetClosestPortCodes(BPTABLE* pTable, SLONG x, SLONG y, BUFFER* pOut, SINT iMax);
ERRORCODE bp_SmartGetClosestPortCodes(BPTABLE* pTable, SLONG x, SLONG y, BUFFER* pOut, SINT iMax);
ERRORCODE bp_GetPortCodesByService(BPTABLE* pTable, SLONG x, SLONG y, SINT iKind, SINT iCode, BUFFER* pOut,
                                   SINT iMax);
ERRORCODE bp_SmartGetPortCodesByService(BPTABLE* pTable, SLONG x, SLONG y, SINT iKind, SINT iCode,
                                        BUFFER* pOut, SINT iMax);
ERRORCODE bp_CheckSitesForService(BPTABLE* pTable, SINT iKind, SINT iCode);
// Sites inside the area in geographic index order, continued through range {first, last entry}.
// A first call (fresh) of an area across 180 degrees rewrites its bounds.
ERRORCODE bp_GetPortCodesByArea(BPTABLE* pTable, BP_AREA* pArea, SINT iFresh, UINT32 range[2], BUFFER* pOut,
                                SINT iMax);
// Rhumb-line distance in nautical miles; 0x10001 (and 0.0) for a missing position.
ERRORCODE bp_LinearDistance(const SLONG a[2], const SLONG b[2], DOUBLE* pdMiles);
ERRORCODE bp_FindRangeAddrForLon(BPTABLE* pTable, BP_AREA* pArea, UINT32 range[2]);
ERRORCODE bp_ReadPortsForLat(BPTABLE* pTable, BP_AREA* pArea, UINT32 range[2], BUFFER* pOut, SINT iMax);

// ---------------------------------------------------------------------------------------------
// Other port data

// The site's next attribute (first = 1 from its first other-data table): 0x10010010 read and more
// follow, 0x80000000 the last one read or a step between tables, 0x10010017 / 0x10010023 a marked
// value, 0x10010022 no more, or an error.
ERRORCODE bp_GetOtherData(BPTABLE* pTable, SINT iCode, SINT iFirst, OTHERDATA_INFO* pInfo);
// The attribute whose name in language code 1 is `name`, its name in the selected language.
ERRORCODE bp_GetOtherDataByName(BPTABLE* pTable, SINT iCode, UCHAR* pName, OTHERDATA* pOut);
ERRORCODE bp_FillSectionContext(BPTABLE* pTable, SINT iCode, OTHERDATA_INFO* pInfo);
ERRORCODE bp_FillOtherDataInfo(BPTABLE* pTable, SINT iCode, OTHERDATA_INFO* pInfo);
ERRORCODE bp_FillSpecificOtherDataInfo(BPTABLE* pTable, SINT iCode, OTHERDATA_INFO* pInfo, UCHAR* pName);
ERRORCODE bp_FillAttributeValue(BPTABLE* pTable, OTHERDATA_INFO* pInfo, UINT uType, UINT uSubtype);
ERRORCODE bp_SkipAttributeValue(BPTABLE* pTable, OTHERDATA_INFO* pInfo, UINT uType, UINT uSubtype);
ERRORCODE bp_FillDescSectionContext(OTHERDATA_INFO* pInfo, CHART_CONTEXT* pCtx, UINT32 ulBase);
ERRORCODE bp_FillFieldSectionContext(BPTABLE* pTable, OTHERDATA_INFO* pInfo, CHART_CONTEXT* pCtx);
ERRORCODE bp_CheckValidDescTable(SINT iTableId, SINT iChartId, UINT32 ulF, SINT16* piNumber, SINT* piFound);
SINT bp_Power(SINT x, SINT n);
