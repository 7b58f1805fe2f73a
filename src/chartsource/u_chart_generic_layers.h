#pragma once
// The available layer list: every layer found on the lake cards of both slots, grouped by lake
// (a group's records side by side, ordered by ascending priority), with the cache ID that names
// each layer, the side lists of partial and duplicate layers, and the queries of the chart tasks.
// No lock: only the navigation task builds and extends the lists; the others read them.

#include <cstddef>

#include "runtime/types.h"

// The kind of card a slot holds ("CSL0", "CSL1") and the kind a layer record came from.
enum LK_MAP_CARD_TYPE : S32 {
    UNKNOWN = -1,
    ZADAVEZOR = 0,
    ORBILAY = 1,
    FLATRULES = 2,
    TRESSET = 3,
    TARNMARK = 4,
    LURECAST = 5,
    TARNMARK_PLUS = 6,
    VOSSART_BASEMAP = 7,
    VOSSART_MAP = 8,
};

// One layer. cPath is the card path of the folder that holds the layer's "tkmark" folder; a
// path longer than cPath runs on into cLakeDir (together LAYERITEM_PATH_SIZE bytes): read and
// write it only through U_CHART_GENERIC_pcRecordPath and U_CHART_GENERIC_bSetRecordPath.
typedef struct LayerItemTag {
    char cLakeName[64];
    char cCountyName[32];
    char cStateName[32];
    char cPath[20];
    char cLakeDir[128];
    char cLayerDescriptor[128];
    char cLayerType[16];
    char cGroupLakeId[20];
    char cCacheID[4];
    char cLayerId[64];
    char cVersion[64];
    double dLat;
    double dLon;
    U32 u32Width, u32Height;
    U32 u32Acres;
    U32 u32Grouping;
    U32 u32GroupID;
    U32 u32GroupDisplayType;
    S32 s32Priority;
    LK_MAP_CARD_TYPE eCardType;
} LAYERITEM;

constexpr size_t LAYERITEM_PATH_SIZE = sizeof(LAYERITEM::cPath) + sizeof(LAYERITEM::cLakeDir);
static_assert(offsetof(LAYERITEM, cLakeDir) == offsetof(LAYERITEM, cPath) + sizeof(LAYERITEM::cPath),
              "the path runs on into cLakeDir");

typedef struct LayerListTag {
    BOOLEAN bIsLoaded;
    U32 u32NumRecords;
    U32 u32NumGroups;
    LAYERITEM* pRecord;
} LAYERLIST;

typedef struct {
    char cLayerId[64];
    char cPath[64];
} INCOMPLETE_LAYERITEM;

typedef struct {
    U32 u32NumRecords;
    INCOMPLETE_LAYERITEM* pRecord;
} INCOMPLETE_LAYERLIST;

typedef struct {
    char cLayerId[64];
    char cPath[64];
    char cVersion[64];
} DUPLICATE_LAYERITEM;

typedef struct {
    U32 u32NumRecords;
    DUPLICATE_LAYERITEM* pRecord;
} DUPLICATE_LAYERLIST;

// One entry of the chart-select task's layer window; texts in the dual-width form.
typedef struct InfoNodeTag {
    U32 u32Index;
    S32 s32GroupIndex;
    char cLakeName[64];
    char cLayerName[16];
    char cLayerDescriptor[128];
} LAYERINFONODE;

// Distinct cache IDs of one slot: "nAA" to "nYZ" and "nZA".
constexpr U32 U_CHART_GENERIC_CACHE_IDS_PER_SLOT = 651;

// --- Building (the lake-card scan) ---
// Empties the three lists (their blocks freed) and restarts both slots' cache IDs at "0AA"/"1AA".
void U_CHART_GENERIC_vResetLayerLists(void);
// Appends a zeroed record and returns it; none (logged) when the list is at its limit.
LAYERITEM* U_CHART_GENERIC_pAppendLayerRecord(void);
// Drops the last record (one that turned out not to fit).
void U_CHART_GENERIC_vDropLastLayerRecord(void);
// Marks the list as built with u32NumGroups groups; loaded only when it holds a record.
void U_CHART_GENERIC_vSetLayerListLoaded(U32 u32NumGroups);
// Bounded copy of a card text into a record field of `size` bytes: FALSE (field left empty,
// logged) when the text does not fit.
BOOLEAN U_CHART_GENERIC_bCopyRecordText(char* pcField, size_t size, const char* pcText);
#define U_CHART_GENERIC_bSetRecordText(field, text) U_CHART_GENERIC_bCopyRecordText((field), sizeof(field), (text))
// The record's whole card path (up to LAYERITEM_PATH_SIZE - 1 characters).
const char* U_CHART_GENERIC_pcRecordPath(const LAYERITEM* pRecord);
BOOLEAN U_CHART_GENERIC_bSetRecordPath(LAYERITEM* pRecord, const char* pcPath);
// Whether slot u32Device still has a cache ID to give; a slot that has given all 651 refuses
// further records (their layers would share the last ID).
BOOLEAN U_CHART_GENERIC_bCacheIDLeft(U32 u32Device);
// Gives record u32Entry the next cache ID of slot u32Device (0 or 1) and advances the slot.
void U_CHART_GENERIC_vSetCacheID(U32 u32Entry, U32 u32Device);
// Record i takes record i - 1 for i from u32End down to u32Start + 1.
void U_CHART_GENERIC_vShiftRecords(U32 u32Start, U32 u32End);
// Moves the record just added at u32LastEntry (at least 1) back to its place in its group.
void U_CHART_GENERIC_vReprioritizeLayerList(U32 u32LastEntry);
// The descriptor of a layer folder code ("bt2" -> "Bottom Hardness (2)"); the code itself when
// no row of the default names holds it.
const char* U_CHART_GENERIC_pcFindLayerDescriptor(const char* pLayerDir);
// Side lists; FALSE (logged) when a text does not fit its field.
BOOLEAN U_CHART_GENERIC_bAddPartialLayer(const char* pcLayerId, const char* pcPath);
BOOLEAN U_CHART_GENERIC_bAddDuplicateLayer(const char* pcLayerId, const char* pcPath, const char* pcVersion);
const LAYERLIST* U_CHART_GENERIC_psLayerList(void);

// --- Queries ---
U32 U_CHART_GENERIC_u32NumOfRecords(void);
U32 U_CHART_GENERIC_u32GetTressetGroups(void);
U32 U_CHART_GENERIC_u32NumOfPartialRecords(void);
U32 U_CHART_GENERIC_u32NumOfDuplicateRecords(void);
U32 U_CHART_GENERIC_u32FirstLayerOfType(LK_MAP_CARD_TYPE eType);
U32 U_CHART_GENERIC_u32FirstLayerOfGroup(U32 u32Grouping);
U32 U_CHART_GENERIC_u32NumberLayers(U32 u32Grouping);
U32 U_CHART_GENERIC_u32IndexFromCacheID(const char* pCacheID);
S32 U_CHART_GENERIC_s32GetIndexFromProductLayerID(const char* pProductID);
U32 U_CHART_GENERIC_u32GetGroupingFromIndex(U32 u32Index);
U32 U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(U32 u32Index);
LK_MAP_CARD_TYPE U_CHART_GENERIC_eGetCardTypeFromIndex(U32 u32Index);
const char* U_CHART_GENERIC_pGetLayerID(U32 u32Index);
const char* U_CHART_GENERIC_pGetGroupLakeID(U32 u32Grouping);
const char* U_CHART_GENERIC_pGetTressetLakeName(U32 u32Grouping);
// Folder checks: "<cPath>/tkmark" must exist (a card path of the unit, under TESSIX_ROOT).
BOOLEAN U_CHART_GENERIC_bChartValid(S32 s32Index);
const char* U_CHART_GENERIC_pGetLayerPath(U32 u32Index);
const char* U_CHART_GENERIC_pGetChartCacheID(U32 u32Index);
const char* U_CHART_GENERIC_pGetProductLayerID(U32 u32Index);
const char* U_CHART_GENERIC_pGetProductLayerVersion(U32 u32Index);
const char* U_CHART_GENERIC_pGetPartialProductLayerID(U32 u32Index);
const char* U_CHART_GENERIC_pGetPartialLayerPath(const char* pProductLayerID);
// cPath of partial record u32Index; null when out of range.
const char* U_CHART_GENERIC_pGetPartialLayerPathAt(U32 u32Index);
const char* U_CHART_GENERIC_pGetDuplicateProductLayerID(U32 u32Index);
const char* U_CHART_GENERIC_pGetDuplicateProductLayerVersion(U32 u32Index);
BOOLEAN U_CHART_GENERIC_vGetTressetLayers(LAYERINFONODE* pLayerInfo, U32 u32Grouping, U32 u32AllocatedLayers);
// Whether the record's lake-chart folder exists (no range check: u32Index below the count).
BOOLEAN U_CHART_GENERIC_bRecordFolderValid(U32 u32Index);
