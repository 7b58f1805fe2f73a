#pragma once
// The state of the chart object info window, shared by its files and read by the tests. Every
// field is guarded by RES_NAV_INFO (mutex 12).

#include "base/u_nav.h"
#include "graphics/g_fonts.h"
#include "navscreens/t_nav_info.h"

constexpr U32 NAV_INFO_MAX_LINES = 286;
constexpr U32 NAV_INFO_MAX_ITEMS = 256;
// A stored text: at most 86 bytes, then two zero bytes (either text width ends there).
constexpr U32 NAV_INFO_LINE_BYTES = 90;
constexpr U32 NAV_INFO_TEXT_BYTES = 86;
constexpr U32 NAV_INFO_GRAPH_WIDTH = 460;
constexpr U32 NAV_INFO_GRAPH_HEIGHT = 180;
constexpr U32 NAV_INFO_LIST_VISIBLE = 6;

struct NAV_INFO_LIST {
    BOOLEAN bActive;
    BOOLEAN bRetrievingData;
    BOOLEAN bMallocedLine[NAV_INFO_MAX_LINES];
    char* sLineLeft[NAV_INFO_MAX_LINES];
    char* sLine[NAV_INFO_MAX_LINES];
    const char* const* psTitle;
    U32 nIndent[NAV_INFO_MAX_LINES];
    U32 nCount;
    U32 nTop;
    U32 nLang;
    NAV_FORMAT_ENUM ePosFormat;
    void* pPortPagesTable;  // BPTABLE* of the graph's station
    S32 nSiteCode;
    BOOLEAN bGraphPresent;
    BITMAP* pGraphBitmap;
    BOOLEAN bGraphIsTideStation;
    S32 nGraphDate;
    BOOLEAN bPhotoActive;
    BOOLEAN bPhotoPresent;
    char* pPhotoName;
    BITMAP* pPhotoBitmap;
};

struct NAV_INFO_OBJECTS {
    BOOLEAN bActive;
    BOOLEAN bRetrievingData;
    char* sData[NAV_INFO_MAX_ITEMS];
    const char* const* psTitle;
    BOOLEAN bPosition[NAV_INFO_MAX_ITEMS];
    POSITION pPosition[NAV_INFO_MAX_ITEMS];
    const ICON* pIcon[NAV_INFO_MAX_ITEMS];
    U32 nCount;
    U32 nTop;
    U32 nLines;
    U32 nLang;
    NAV_FORMAT_ENUM ePosFormat;
    BOOLEAN bGraphPresent;
    BITMAP* pGraphBitmap;
    BOOLEAN bGraphIsTideStation;
    S32 nGraphDate;
};

extern NAV_INFO_LIST s_Info;
extern NAV_INFO_OBJECTS s_VossartInfo;
extern U32 s_u32MaxLineWidth;
extern int s32MaxVossartInfoLines;
extern BOOLEAN s_bKeysRegistered;
extern int s_PHOTO_POS_X, s_PHOTO_POS_Y, s_PHOTO_SIZE_X, s_PHOTO_SIZE_Y;
// 800 x 480 16-bit pixels behind the graph image of either window and the decoded photo.
extern U32 s_aSharedBitmapBuffer[800 * 480 / 2];

// Releases mutex 12 after a change to either window record, so that the next frame draws the
// window afresh instead of copying the picture it keeps.
void T_NAV_INFO_vUnlock(void);

// The 17- and 14-pixel text fonts of the current language.
const FONT_DEF* T_NAV_INFO_pTextFont(void);
const FONT_DEF* T_NAV_INFO_pSmallFont(void);
// A store copy of a dual-width text (pool block of NAV_INFO_LINE_BYTES); none for none.
char* T_NAV_INFO_psCopyText(const char* pText);
// Appends a line; the texts are released after copying when their flag is set.
BOOLEAN T_NAV_INFO_bAddChartInfoLineEx(char* sLineLeft, BOOLEAN bFreeLeft, char* sLine, BOOLEAN bFreeLine,
                                       U32 nIndent);
// A 460 x 180 graph image over the shared buffer (pool header).
BITMAP* T_NAV_INFO_pCreateGraphBitmap(void);

// The common frame and the curves of a graph, from samples already read. Tides: heights in
// metres; currents: speeds in knots and directions in degrees. Samples are `step` pixels apart
// (4 for the vector kit, 1.6 for the engine); bAbsolute takes the speeds' absolute value (engine),
// else a negative speed counts as out of range.
void T_NAV_INFO_vPlotTides(BITMAP* pGraph, S32 nGraphDate, S32 s32Offset, const float* pHeights, U32 u32Count,
                           double dStep);
void T_NAV_INFO_vPlotCurrents(BITMAP* pGraph, S32 nGraphDate, S32 s32Offset, const float* pSpeeds,
                              const float* pDirections, U32 u32Count, double dStep, BOOLEAN bAbsolute);
// The local offset (seconds) of "SLTZ" and "SDST".
S32 T_NAV_INFO_s32LocalOffset(void);
// Loads the first file named after the photo number (no digit may follow it) from the folder on
// each card present, while the photo window is open and shows none yet.
BOOLEAN T_NAV_INFO_bLoadPhoto(const char* pcFolder, const char* pcPrefix);
// The card path of a pilot-book page ("devediro/charts/pb" and the name, its backslashes made slashes):
// FALSE for a name with a ".." part or one that does not fit nPath bytes.
BOOLEAN T_NAV_INFO_bPilotBookPath(char* pFile, char* pPath, U32 nPath);
