#ifndef JUB_QUILLET_QUERY_H
#define JUB_QUILLET_QUERY_H
/* The chart objects near a position and what the info window shows of them: the proximity
 * search, its items' icons and texts, and the tide and current texts of a station it found.
 * Included by jub_quillet_interface.h; plain C, C linkage. */

#ifdef __cplusplus
#include "graphics/g_types.h"
extern "C" {
#else
/* The layout of the graphics library's icon record. */
typedef struct tag_ICON {
    const void* pBitmap;
    const void* pMask;
    S32 nWidth;
    S32 nHeight;
    U32 eCompression;
    U32 u32BitmapBytes;
    U32 u32MaskBytes;
} ICON;
#endif

typedef struct tag_vossart_info {
    char cTemp[256];
    int s32InfoLength;
} VOSSARTINFO;

typedef struct tag_vossart_tide {
    float fTideHight;
} VOSSARTTIDE;

typedef struct tag_vossart_current {
    float fCurrentSpeed;
    float fCurrentDirection;
} VOSSARTCURRENT;

/* Records a day series writes at most: 24 hours at 6-minute steps, both ends. */
#define JUB_DAY_SERIES_MAX 241

/* False, with the last answer cleared, for a radius below zero or not finite. */
BOOLEAN bProximitySearch(double dLatitude, double dLongitude, double dRadiusInMeter, double dMMPerPixel,
                         int s32TimeZoneShiftInSeconds);
U32 u32GetQueryResultCount(void);
/* One of 256 icon records per item, the same on a second call, none past 256; null without one. */
ICON* pGetIcon(int s32IconIndex);
ICON* pGetVossartInfoAtIndex(U32 u32Index, U32* u32AttribCnt, double* fLat, double* fLon);
char* bGetVossartInfoAttrib(U32 u32Index, U32 u32AttribIndex, U32* pu32Len);
char* bGetVossartInfoFeatureType(U32 u32Index, U32* pu32Len);
char* bGetVossartInfoName(U32 u32Index, U32* pu32Len);
char* bGetVossartInfoDescription(U32 u32Index, U32* pu32Len);
char* bGetVossartInfoCredit(U32 u32Index, U32* pu32Len);

BOOLEAN bFindTideStation(BOOLEAN* bTide);
/* tides and currents need room for JUB_DAY_SERIES_MAX records. */
BOOLEAN bGetVossartTideInfo(int s32StartDateTime, int s32EndDateTime, VOSSARTTIDE* tides, int* ps32TideSize);
BOOLEAN bGetVossartCurrentInfo(int s32StartDateTime, int s32EndDateTime, VOSSARTCURRENT* currents,
                               int* ps32CurrentSize);
/* tideinfoHighLow and currentinfoEbbFlood hold 6 records. */
BOOLEAN bGetVossartInfoTide(U32 u32Index, VOSSARTINFO* tideinfoNow, VOSSARTINFO* tideinfoHighLow,
                            U32* pu32InfoNum);
BOOLEAN bGetVossartInfoCurrent(U32 u32Index, VOSSARTINFO* currentinfoNow, VOSSARTINFO* currentinfoSlack,
                               VOSSARTINFO* currentinfoEbbFlood, U32* pu32InfoNum);

#ifdef __cplusplus
}
#endif
#endif
