#pragma once
// The fishing-spot search engine's lake: one lake of a fishing-spot card decoded into internal storage
// ("/usr/tessix/lqresult/<lake folder>", the data folder on a PC) and loaded from there, with its grid
// and preview picture. One object for the process; its callers serialise loads, and other tasks read
// its state without a lock.

#include <atomic>
#include <cstdio>

struct _xmlDoc;
struct _xmlNode;
typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

#include "lakechart/vyd_readgrid.h"
#include "runtime/types.h"

// The species table of a lake ("fish.xml"): fixed capacity, counts give the filled elements and
// everything beyond a count is zero.
struct FISH_INFO_SPECIES_SINGLE_SEARCH_INFO {
    int m_minDepth, m_maxDepth;  // feet
    int m_minPlaniform, m_maxPlaniform;
    int m_minProfile, m_maxProfile;
    int m_minSlope, m_maxSlope;
    int m_minProximityType;   // the CS_Proximity_Type tested; others than 0 to 12: no test
    int m_maxProximityValue;  // the largest class of that proximity accepted
    int m_minRegion, m_maxRegion;
};

constexpr int VYD_MAX_SPECIES = 15;
constexpr int VYD_MAX_SEASONS = 20;
constexpr int VYD_MAX_TIMES_OF_DAY = 23;
constexpr int VYD_MAX_ENTRIES = 8;
constexpr int VYD_MAX_ADJUSTMENTS = 16;
constexpr int VYD_SPECIES_NAME_CHARS = 50;
constexpr int VYD_SEASON_NAME_CHARS = 30;
constexpr int VYD_ADJUSTMENT_NAME_CHARS = 40;

struct FISH_INFO_SPECIES_SEARCH_INFO {
    int s32SearchInfo;
    FISH_INFO_SPECIES_SINGLE_SEARCH_INFO sSearchInfo[VYD_MAX_ENTRIES];
    char* cMsg;
};

struct FISH_INFO_SPECIES_SEARCH_INFO_OTHERS {
    char cSearchInfoName[VYD_ADJUSTMENT_NAME_CHARS + 1];
    int s32ChangeInDepth;  // feet the search task adds to the depth limits
    char* cMsg;
};

struct FISH_INFO_SPECIES_CONDITION {
    FISH_INFO_SPECIES_SEARCH_INFO sFishSpeciesSearchInfo;
    int s32SearchInfoOthers;
    FISH_INFO_SPECIES_SEARCH_INFO_OTHERS sOtherInfo[VYD_MAX_ADJUSTMENTS];
};

struct FISH_INFO_TIME_OF_DAY {
    char cFishInfoTimeofDay[VYD_SEASON_NAME_CHARS + 1];
    FISH_INFO_SPECIES_CONDITION sSpeciesCondition;
};

struct FISH_INFO_SEASON {
    char cFishInfoSeasonName[VYD_SEASON_NAME_CHARS + 1];
    int s32FishTimeofDay;
    FISH_INFO_TIME_OF_DAY sFishTimeofDay[VYD_MAX_TIMES_OF_DAY];
};

struct SINGLE_FISH_INFO {
    char cFishSpeciesName[VYD_SPECIES_NAME_CHARS + 1];
    int s32FishSeason;
    FISH_INFO_SEASON sFishSeason[VYD_MAX_SEASONS];
};

struct VYD_FISH_SEARCH_INFO {
    int s32MaxFishInfo;
    SINGLE_FISH_INFO sFishInfo[VYD_MAX_SPECIES];
};

// CCustomSearchDefinitions
enum CS_Aspect_Type { CS_ASPECT_NS = 0, CS_N, CS_NE, CS_E, CS_SE, CS_S, CS_SW, CS_W, CS_NW };
enum CS_Slope_Type { CS_SLOPE_NS = 0, CS_FLAT, CS_GRADUAL, CS_MODERATE, CS_SHARP, CS_VERY_SHARP };
enum CS_Depth_Lgb_Type { CS_DEPTH_LGB_NS = 0, CS_DEPTH_LGB_LESS, CS_DEPTH_LGB_GREATER, CS_DEPTH_LGB_BETWEEN };
enum CS_Lake_Region_Type {
    CS_LAKE_ENTIRE_LAKE = 0,
    CS_LAKE_MAIN_LAKE_CHANNEL,
    CS_LAKE_INLETS,
    CS_LAKE_COVES_BAYS_WITH_INLETS,
    CS_LAKE_COVES_BAYS_SIDE_CHANNEL
};
enum CS_Proximity_Type {
    CS_SHORELINE = 0,
    CS_BOAT_RAMPS,
    CS_VEGETATION,
    CS_SHALLOW_WATER,
    CS_DEEP_WATER,
    CS_BASE_OF_DROP_OFFS,
    CS_POINTS,
    CS_INSIDE_BENDS,
    CS_LEDGES,
    CS_INLETS,
    CS_COVES_BAYS,
    CS_MAIN_LAKE,
    CS_DROP_OFFS,
    CS_PROXIMITY_TYPE_NS = 99
};

// The user's own criteria: 32 ints, flags 0 or non-zero.
struct CAdvancedSearchData {
    int bEntireLake, bInlets, bMainLakeChannel, bCovesBaysWithInlets, bCovesBaysSideChannel;
    int s32DepthEnum, s32DepthLower, s32DepthHigher;  // CS_Depth_Lgb_Type, feet
    int bFlat, bGradual, bModerate, bSharp, bVerySharp;
    int bNorth, bNortheast, bNorthwest, bSouth, bSoutheast, bSouthwest, bEast, bWest;
    int s32SunExposure;          // 0 none, else the 2-bit value wanted
    int s32Season;               // 0 none, 1 to 3
    int s32TimeOfDay;            // 1 to 3
    int s32ProximityEnum;        // 1 within, 2 farther than, else none
    int s32ProximityDistance;    // metres
    int s32ProximitySearchType;  // CS_Proximity_Type
    int bPointsHumps, bInsideBends, bLedgesLips, bBasesOfDropoffs, bSpotsOnSpots;
};
static_assert(sizeof(CAdvancedSearchData) == 32 * sizeof(int), "32 ints");

struct BITMAPFILEHEADER {
    U16 bfType;
    U32 bfSize;
    U16 bfReserved1;
    U16 bfReserved2;
    U32 bfOffBits;
};

struct BITMAPINFOHEADER {
    U32 biSize;
    S32 biWidth;
    S32 biHeight;
    U16 biPlanes;
    U16 biBitCount;
    U32 biCompression;
    U32 biSizeImage;
    S32 biXPelsPerMeter;
    S32 biYPelsPerMeter;
    U32 biClrUsed;
    U32 biClrImportant;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
};

// The unit's internal lake folder and the result bitmap's size, which is also the largest lake file
// that is copied.
constexpr const char* pcLakePathOnUnit = "/usr/tessix/lqresult";
constexpr U32 VYD_RESULT_BYTES = 10485760;
// The preview picture: 512 x 512 pixels of 32 bits at most.
constexpr U32 VYD_PREVIEW_PIXELS = 262144;
constexpr U32 VYD_PREVIEW_RAW_BYTES = 786432;

extern U8 VydResult[VYD_RESULT_BYTES];

class CFishSearch {
public:
    // "data.lq" starts with this header, followed by one zlib stream.
    struct COutputHeader {
        U32 compress_filesize;
        U32 uncompress_filesize;
        S16 width;
        S16 height;
    };
    // One 16-byte record of the decoded point file; delta 0xFFFF is an escape whose bytes 2 to 5
    // hold the distance as a U32, the point itself following.
    struct CVydData {
        U16 delta;
        U16 depth;
        U8 plan;
        U8 aspect;
        U8 dropoffDist;
        U8 boatrampDist;
        U8 shallowDist;
        U8 pointsDist;
        U8 ledgesDist;
        U8 inletsDist;
        U8 mainlakeDist;
        U8 springMorning;
        U8 summerMidday;
        U8 autumnAfternoon;
    };
    // "lakeinfo.txt": exactly these 144 bytes, little-endian.
    struct S_SingleLakeInfo {
        int s32Width;
        int s32Height;
        int s32TotalPoints;
        char cLakeName[128];
        int s32MaxDepth;
    };
    static constexpr U32 LAKE_INFO_BYTES = 144;
    static constexpr U32 RECORD_BYTES = 16;

    static CFishSearch* instance();

    void vInitLakeData();
    // Loads a lake of a card: path is the card's lake folder ("/mnt/mmc0/lakes"), lake the lake's
    // folder name, pLakeName its display name. FALSE when the card's files are missing, disagree or
    // are not a clean point stream, or the internal copy cannot be made; otherwise whether the lake
    // was loaded from internal storage afterwards.
    BOOLEAN bLoadLake(const char* path, const char* lake, const char* pLakeName);
    void vLoadLakeFromInternal();
    // Inflates the zlib stream from source's position into dest: 0 when the stream ended cleanly,
    // else a negative zlib status (Z_DATA_ERROR also for input that ends early or output past two
    // records per grid cell).
    int s32DecodeLakeFile(FILE* source, FILE* dest);
    // Copies pFileName of the current lake folder under pSourcePath to the folder of the same name
    // under pTargetPath (paths of the unit); a file over VYD_RESULT_BYTES is not copied.
    void vCopyFile(const char* pSourcePath, const char* pTargetPath, const char* pFileName);
    void vDeleteOldLakeDirectory();
    void vCreateLakeDirectory();
    void vWriteLakeInfo();
    BOOLEAN bReadLakeInfo();
    BOOLEAN bIfFileExist(const char* path);

    // Reads a BMP of 4, 8 or 24 bits into the 32-bit RGBA preview (rows bottom first, each row the
    // width rounded up to 4 pixels). FALSE, with the previous picture kept, for anything else that
    // is not a plain uncompressed bottom-up BMP within the buffers.
    BOOLEAN bLoadBmpFile(const char* pBitmapFile);
    BOOLEAN bGetPreViewIcon(int* s32Width, int* s32Height, unsigned char** pData);

    // --- Species file ---
    // Zeroes the species table and reads the file into it; always TRUE. A missing, oversized or
    // unparsable file leaves the table empty.
    BOOLEAN bParseXmlFile(const char* pGpxFilename);
    void vParseFishSearchInfo(const char* docname);
    void vParseSpecies(xmlDoc* doc, xmlNode* cur);
    void vParseTimeofDay(xmlDoc* doc, xmlNode* cur);
    void vParseCondition(xmlDoc* doc, xmlNode* cur);
    void vParseSearchCondition(xmlDoc* doc, xmlNode* cur);
    void vParseSearchAdjustCondition(const char* conditionName, xmlDoc* doc, xmlNode* cur);
    void vAddSpeciesName(const char* name);
    void vAddSeasonName(const char* name);
    void vAddTimeofDayName(const char* name);
    void vAddRegularCondition(FISH_INFO_SPECIES_SINGLE_SEARCH_INFO info);
    void vAddRegularConditionMsg(const char* msg);
    void vAddOtherConditionMsg(const char* name, int changeInDepth);
    // "Walleye1" to "Walleye15", any letter case.
    BOOLEAN bCheckInvalidSpecies(const char* name);
    VYD_FISH_SEARCH_INFO* pGetSearchCondition() { return &m_sFishSearchInfo; }
    void vPrintSearchInfo();

    // --- Searches (both walk the decoded points once and only add to the result) ---
    BOOLEAN bSearchSpieces(const FISH_INFO_SPECIES_SEARCH_INFO* pSpeciesSearchInfo);
    BOOLEAN bSearchSpieces();  // the built-in criteria
    // The match count after the search; 0 when no lake is loaded or its points cannot be read.
    S32 s32AdvancedSearch(const CAdvancedSearchData* critieria);
    void vSetupAdvancedSearch(const CAdvancedSearchData* criteria);
    BOOLEAN bCheckDepth(const CAdvancedSearchData* criteria, const CVydData* data);
    BOOLEAN bCheckSunExposure(const CAdvancedSearchData* criteria, const CVydData* data);
    BOOLEAN bCheckProximity(const CAdvancedSearchData* criteria, const CVydData* data);
    BOOLEAN bChekPlanProof(const CAdvancedSearchData* criteria, const CVydData* data);
    BOOLEAN bSpeciesFits(const FISH_INFO_SPECIES_SEARCH_INFO* criteria, const CVydData* data);
    BOOLEAN bAdvancedFits(const CAdvancedSearchData* criteria, const CVydData* data);
    // 1 when the bit of column posX, row posY was clear and is now set; 0 when already set or
    // outside the bitmap.
    int s32WriteMatchPixel(int posX, int posY);
    static BOOLEAN bResultBit(int posX, int posY);
    void vClearSearchResult();
    void vClearSearchStatusKeepResult();
    BOOLEAN bHasSearchResult() const { return m_s32MatchCount != 0 ? TRUE : FALSE; }
    S32 s32GetMatchingCount() const { return m_s32MatchCount; }
    // TRUE when the last search has finished with a sequence number other than 0 and s32SequenceNo.
    BOOLEAN bCheckSequenceNo(int s32SequenceNo) const;
    // The first result cell (rows from the bottom, each from the left) inside a UTM rectangle, as
    // longitude and latitude; outputs untouched when there is none.
    BOOLEAN bHasFishInBoundary(double dLeftUtm, double dBottomUtm, double dRightUtm, double dTopUtm,
                               double* pdFindLon, double* pdFindLat);

    BOOLEAN bIsLakeLoaded() const { return m_bLakeLoaded ? TRUE : FALSE; }
    S32 s32GetMaxDepth() const { return m_s32MaxDepth; }
    U32 u32GetTotalPoints() const { return m_u32TotalPoints; }
    S32 s32GetCellSize() const { return m_s32CellSize; }
    S32 s32GetUtmZone() const { return m_s32UtmZone; }
    S32 s32GetSequenceNo() const { return m_s32VydSearchSeqNo; }
    U32 u32GetWidth() const { return m_u32Width; }
    U32 u32GetHeight() const { return m_u32Height; }
    BOOLEAN bPreviewLoaded() const { return m_bPreviewBitmapLoaded ? TRUE : FALSE; }
    // The lower-left UTM point and the corners in degrees, whether or not a search has run.
    void vGetLakeCorners(double* pdUtmX, double* pdUtmY, double* pdLeftBottomLat, double* pdLeftBottomLong,
                         double* pdRightTopLat, double* pdRightTopLong) const;

    BOOLEAN bGetLakeBoundary(double* pdLeftLon, double* pdBottomLat, double* pdRightLon, double* pdTopLat);
    BOOLEAN bGetLakeBoundaryinUTM(double* pdLeftUtm, double* pdBottomUtm, double* pdRightUtm,
                                  double* pdTopUtm);
    void vGetUtmPosition(double dLat, double dLong, double* pdUtmX, double* pdUtmY);
    // pLakeName takes at most 127 characters and its zero.
    void vGetVydStatus(char* pLakeName, BOOLEAN* bIsLoaded, U32* pLoadingTimer, U32* pLoadingPercentage,
                       BOOLEAN* bIsSearching, U32* pSearchingTimer, U32* pSearchPercentage,
                       S32* s32TotalResult);

private:
    CFishSearch();
    // The unit path of the current internal lake folder's file, mapped for this machine; FALSE when
    // it does not fit the 256-byte path buffers.
    bool bInternalPath(const char* pcFile, char* pcOut) const;
    void vTakeGrid(const CReadGridFile::Lake_Data& grid);
    bool bRemoveInternalLake();
    // One pass of a search over the decoded points (species criteria or advanced criteria): the
    // number of records read, or -1 when it could not start.
    long lWalkPoints(const FISH_INFO_SPECIES_SEARCH_INFO* species, const CAdvancedSearchData* advanced);
    // The walk itself over an open point file: first() once the first point is read, fits(record)
    // for every point inside the grid. Records read, or -1 when the file holds no point.
    template <typename First, typename Fits>
    long lWalk(FILE* f, U32 start, First&& first, Fits&& fits);

    static CFishSearch* m_Instance;

public:
    S32 m_s32MaxDepth;
    U32 m_u32TotalPoints;
    // Read by the view task while the search task searches and the navigation task loads.
    std::atomic<S32> m_s32MatchCount;
    int m_s32VydSearchSeqNo;
    double m_dUtmLeftBottomX, m_dUtmLeftBottomY;
    double m_dUtmRightTopX, m_dUtmRightTopY;
    double m_dLeftBottomLat, m_dLeftBottomLong, m_dRightTopLat, m_dRightTopLong;
    S32 m_s32CellSize;
    bool m_bUtmProjection;
    S32 m_s32UtmZone;
    U32 m_u32Width, m_u32Height;
    std::atomic<bool> m_bLakeLoaded;
    std::atomic<bool> m_bLakeSearchFinished;
    bool m_bAspect[16], m_bSlope[16], m_bProximity[16], m_bRegion[16], m_bPlan[16], m_bProof[16];
    VYD_FISH_SEARCH_INFO m_sFishSearchInfo;
    char m_pcCurrentLakePathName[128];
    char m_pcCurrentLakeName[128];
    int m_LoadingTimeinMs, m_LoadingTimeStartinMs;
    int m_SearchTimeinMs;
    std::atomic<int> m_LoadingPercentage, m_SearchPercentage;
    S_SingleLakeInfo m_singleLakeInfo;
    BITMAPFILEHEADER m_bmpFileHeader;
    BITMAPINFO m_bmpFileInfo;
    unsigned char* m_pData;
    int m_bitmapWidth, m_bitmapHeight;
    unsigned char m_cPalette[256][4];
    bool m_bPreviewBitmapLoaded;
};

// A path of the unit ("/usr/tessix/..." in the data folder, "/mnt/..." under TESSIX_ROOT) as it is
// reached here, in a 256-byte buffer; FALSE when it does not fit.
BOOLEAN VYD_bRealPath(const char* pcUnitPath, char* pcOut);
constexpr U32 VYD_PATH_BYTES = 256;
