#pragma once
// The aerial photo index of a photo chart: a file in the record format of the chart database
// (presence word 0x1103EF70) listing top-down photos with the area each covers, its resolution, the
// scales it suits and its file name in the card's photo folder. The searches hand out the photos that
// meet a view, ten to a batch, resumable through the caller's section context.
//
// Plain functions on caller-owned contexts, reading through the chart-source readers like the chart
// database (vectorkit/gp2chart.h): a failed read leaves through the calling task's recovery point.
// Addresses come from the card: a section or link that does not lead forward ends a search as its end
// record would, so every walk ends.

#include "vectorkit/gp2chart.h"

constexpr ERRORCODE AP_SUCCESS = 0x80000000u;
constexpr ERRORCODE AP_NOT_PRESENT = 0x10040001u;  // not a photo chart
constexpr ERRORCODE AP_NO_PHOTOS_RECORD = 0x10040005u;
constexpr ERRORCODE AP_BATCH_FULL = 0x1004000Du;  // ten photos: call again with the first flag clear
constexpr ERRORCODE AP_NO_PHOTOS = 0x1004000Eu;   // the search ended without any photo
constexpr ERRORCODE AP_BAD_RECORD = 0x40001u;     // no directory record, or a record of another type
constexpr ERRORCODE AP_SHORT_RECORD = 0x40008u;   // photos record under 130 bytes

constexpr UINT32 AP_PRESENCE_WORD = 0x1103EF70u;
constexpr SINT AP_BATCH = 10;
constexpr SINT AP_FILE_PATH = 256;

typedef struct {
    SLONG ilongitude;  // Mercator metres
    SLONG ilatitude;
} AP_LATLONG;

typedef struct {
    AP_LATLONG sLowerLeft;
    AP_LATLONG sUpperRight;
} AP_VIEW_CORNERS;

typedef struct {
    UCHAR ucFilePath[AP_FILE_PATH];  // the file name, zero-terminated
    AP_VIEW_CORNERS sAreaCovered;
    UINT32 usXResolution;
    UINT32 usYResolution;
    UINT32 usLowerRange;
    UINT32 usUpperRange;
} AP_TOPDOWN_INFO;

typedef struct {
    AP_TOPDOWN_INFO sAp_TopDown_Info[AP_BATCH];
    UINT16 iNoOfPhotos;
} AP_TOPDOWN_INFO_PHOTOS;

// Where a search goes on.
typedef struct {
    UINT32 usNextEntryAddress;
    UINT16 usNextEntryIndex;  // photos listed since the search began
} AP_SECTIONCONTEXT;

// File addresses [ulEBSA, ulEBEA) that the card layer serves under reading type 1.
typedef struct {
    UINT32 ulEBSA;
    UINT32 ulEBEA;
} AP_ADDRESSBLOCK;

typedef struct {
    SINT iChartId;
    AP_ADDRESSBLOCK sAddressBlock;
} AP_CHARTCONFIG;

// The photos record's values in their stored order, texts zero-terminated; the system gives them no
// meaning.
typedef struct {
    UCHAR ucValue0;
    UINT16 usValue1;
    UINT32 ulValue2;
    UINT16 usValues3[7];
    char cText1[9];
    char cText2[9];
    UINT32 ulValues4[4];
    UINT16 usValues5[11];
    UCHAR ucValue6;
    UINT16 usValues7[2];
    UCHAR ucValues8[2];
    UINT16 usValue9;
    UINT32 ulValues10[7];
    UINT16 usValue11;
    UINT32 ulValue12;
    UINT16 usValue13;
} AP_CHARTINFO;

// The record cursor over the photo chart.
void ap_SetRecordContext(RECORDCONTEXT2* pRecord, SINT iChartId, UINT32 ulAddress);  // reading type 0
void ap_SetRecordPointer(RECORDCONTEXT2* pRecord, UINT32 ulAddress);
void ap_SetRecordReadingType(RECORDCONTEXT2* pRecord, SINT iReadingType);
void ap_MoveRecordPointer(RECORDCONTEXT2* pRecord, SLONG slBytes);
void ap_NextRecord(RECORDCONTEXT2* pRecord);
SINT ap_GetRecordTypeAndLength(RECORDCONTEXT2* pRecord);
SINT ap_GetNextRecordTypeAndLength(RECORDCONTEXT2* pRecord);
// The first valid record of the type from the address on (links followed); 0 at the chain's end.
SINT ap_FindRecord(RECORDCONTEXT2* pRecord, SINT iWantedType);
BOOL ap_IsEndOfRecord(const RECORDCONTEXT2* pRecord);
BOOL ap_IsRecordDeleted(const RECORDCONTEXT2* pRecord);
// 0x80000000 when the word at address 4 is the photo chart's, else 0x10040001.
ERRORCODE ap_ChartPresence(SINT iChartId);

// 0x80000000, 0x10040001, 0x10040005, 0x40008.
ERRORCODE ap_ChartInfo(SINT iChartId, AP_CHARTINFO* pInfo);
// Box A against box B (left, bottom, right, top; metres, B may cross 180 degrees): 2 A inside B,
// 1 A may meet B, 0 A outside B.
SINT ap_CheckBoundingBoxesInMeters(SLONG aLeft, SLONG aBottom, SLONG aRight, SLONG aTop, SLONG bLeft,
                                   SLONG bBottom, SLONG bRight, SLONG bTop);

// The photos meeting the view (metres), at most ten per call into *pPhotos (refilled from entry 0):
// iFirst 1 starts, 0 goes on where the section context says. 0x80000000 (done: photos were listed
// since the start), 0x1004000D (batch full, call again), 0x1004000E (none), 0x40001. "Best": only
// photos whose scale range holds floor(log2(scale) + 3.5); "InDevice": only photos whose file is on
// the card. A photo whose name could lead outside the photo folder ("/", "\" or "..") is never
// listed.
ERRORCODE ap_GetBestTopdownPhotosInfoInView(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                            double dScale, SLONG slLeft, SLONG slBottom, SLONG slRight,
                                            SLONG slTop, AP_SECTIONCONTEXT* pSection,
                                            AP_TOPDOWN_INFO_PHOTOS* pPhotos);
ERRORCODE ap_GetBestTopdownPhotosInfoInViewInDevice(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                                    double dScale, SLONG slLeft, SLONG slBottom,
                                                    SLONG slRight, SLONG slTop, AP_SECTIONCONTEXT* pSection,
                                                    AP_TOPDOWN_INFO_PHOTOS* pPhotos);
ERRORCODE ap_GetTopdownPhotosInfoInView(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                        SLONG slLeft, SLONG slBottom, SLONG slRight, SLONG slTop,
                                        AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos);
ERRORCODE ap_GetTopdownPhotosInfoInViewInDevice(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iFirst,
                                                SLONG slLeft, SLONG slBottom, SLONG slRight, SLONG slTop,
                                                AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos);
// Every photo, sections not consulted, until iMaxCount have been listed since the start.
ERRORCODE ap_GetAllTopDownHandles(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iMaxCount, SINT iFirst,
                                  AP_SECTIONCONTEXT* pSection, AP_TOPDOWN_INFO_PHOTOS* pPhotos);
ERRORCODE ap_GetTopDownHandlesInDevice(SINT iChartId, const AP_CHARTCONFIG* pConfig, SINT iMaxCount,
                                       SINT iFirst, AP_SECTIONCONTEXT* pSection,
                                       AP_TOPDOWN_INFO_PHOTOS* pPhotos);
