#pragma once
// The sonar history's shared records: the seven sonar windows with their history rings, the
// per-beam routing of columns, the column stores and the state of the range, palette, drawing
// and inset modules. One instance, g_sHistory. Window flags and ranges change under RES_S_INFO
// (mutex 28), the rings and their next free columns under RES_HISTORY (mutex 4), the stores
// under RES_TSU (mutex 27). The few values other tasks read without a lock are atomics.

#include <atomic>

#include "graphics/g_types.h"
#include "menu/t_info.h"
#include "runtime/types.h"
#include "runtime/u_convert.h"
#include "sonar/s_grayscale.h"
#include "sonar/s_pescal.h"
#include "sonar/s_tsu.h"
#include "sonar/t_n_ping.h"
#include "view/u_view.h"

constexpr BEAM NO_BEAM = 255;
constexpr U32 SONAR_WINDOWS = 7;
constexpr U32 HISTORY_BEAMS = 7;  // 0-4 pinged, 5 combined 2D, 6 down-looking picture
constexpr U32 STORED_BEAMS = 5;
constexpr BEAM BEAM_COMBINED_2D = 5;
constexpr BEAM BEAM_NADREL_PICTURE = 6;
constexpr U32 HISTORY_BITMAP_COLUMNS = 820;
constexpr U32 HISTORY_BITMAP_ROWS = 480;
constexpr U32 HISTORY_SCREEN_WIDTH = 800;
constexpr U32 HISTORY_GRAYSCALE_TABLES = 75;

enum SIDE_BEAM_VIEW : U32 {
    SIDE_BEAM_LEFT = 1,
    SIDE_BEAM_RIGHT = 2,
    SIDE_BEAM_BOTH = 3,
};

enum QUAD_LAYOUT : U32 {
    QUAD_LAYOUT_VERTICAL = 0,
    QUAD_LAYOUT_HORIZONTAL = 1,
    QUAD_LAYOUT_3_PANE_FLAT = 2,
    QUAD_LAYOUT_3_PANE_SLANTED = 3,
};

struct SONAR_HISTORY {
    BITMAP* pBmp;
    U16 u16NextFreeColumn;
    MUTEX Resource;
};

struct SONAR_WINDOW {
    BEAM Beam;
    SONAR_HISTORY ScreenHistory;
    BOOLEAN bTriggerTotalScreenUpdate;
    BOOLEAN bManualDepthRange;
    float fUpperDisplayedMetres;
    float fLowerDisplayedMetres;
    U32 u32UpperDigits;
    U32 u32LowerDigits;
    U32 u32UpperSample;
    U32 u32LowerSample;
    U32 u32HistoryHeight;
    U32 u32DepthRangeLookback;
    BOOLEAN bVerticalScroll;
};

struct SONAR_VIEW_INFO {
    SONAR_WINDOW Window[SONAR_WINDOWS];
    BEAM RTSBeam;
    U32 u32RTSWidth;
    U32 u32DepthLines;
    U32 u32ZoomLevel;
    U32 u32ChartSpeed;
    POST_PROCESS_MODE BottomView;
    UNIT_TYPE unitsDepth;
    float fMinDepthRangeDifference;
    BOOLEAN bPescal;
    BOOLEAN bColorIntensityBar;
    BOOLEAN bBottomLockZoom;
    float fBottomRange;
    QUAD_LAYOUT eQuadLayout;
};

// Colour of a source pixel, its sample index and the column's noise flag -> colour for the
// target window; BackGroundColor leaves the target pixel as it is.
typedef COLOR BLENDING_FUNCTION(COLOR color, U32 u32Sample, BOOLEAN bNoiseTooHigh);

struct BEAM_INFO {
    BOOLEAN bPinging;
    BEAM beamBlend;
    BOOLEAN bFishListDirty;
    BLENDING_FUNCTION* pfBlend;
    SONAR_WINDOW* pMain;
    SONAR_WINDOW* pZoom;
    FULL_SCREEN_TSU* pTSUStore;
    FISH_TARGET_LIST FishList;
    FISH_TARGET_HISTORY FishHistory;
    S8 s8Gain;
    SONAR_WINDOW* pLowerMain;
    SONAR_WINDOW* pUpperMain;
};

struct VK_ZOOM_WINDOW_TYPE {
    BOOLEAN bActive;
    BOOLEAN bForceUpdate;
    S32 s32Width;
    S32 s32Height;
    S32 s32LeftEdge;
    S32 s32RightEdge;
    S32 s32TopEdge;
    S32 s32TopOffset;
    S32 s32BottomEdge;
    S32 s32ZoomWidth;
    S32 s32ZoomHeight;
    S32 s32ZoomFactor;
    POINT ptWindow;
    POINT ptCursor;
    BITMAP* pBitmap;
    LAYER_ID eView;
    const GRAYSCALE_TABLE* pGrayScaleTable;
};

enum FLASHER_TICK_STYLE : U32 { MAJOR_TICK_WITH_LABEL = 0, MINOR_TICK_WITH_LABEL = 1, TINY_TICK = 2 };
enum FLASHER_JUSTIFICATION : U32 {
    JUST_TOP_LEFT = 0,
    JUST_TOP_CENTER = 1,
    JUST_TOP_RIGHT = 2,
    JUST_RIGHT_CENTER = 3,
    JUST_BOTTOM_RIGHT = 4,
    JUST_BOTTOM_CENTER = 5,
    JUST_BOTTOM_LEFT = 6,
    JUST_LEFT_CENTER = 7,
    JUST_CENTER_CENTER = 8,
};

struct FLASHER_TICK_MARK {
    POINT Start;
    POINT Finish;
    FLASHER_TICK_STYLE Style;
    FLASHER_JUSTIFICATION Justification;
};

struct CIRCULAR_FLASHER_DESCRIPTOR {
    S32 CenterX;
    S32 CenterY;
    FLASHER_TICK_MARK TickMark[10];
    U32 au32CircleRadii[3];
    U8 au8LineThickness[3];
};

// The inset's bitmap lives in a buffer of 96,000 pixels; an inset larger than that is not drawn.
constexpr U32 WK_ZOOM_BUFFER_WORDS = 48000;
constexpr U32 WK_ZOOM_BUFFER_PIXELS = WK_ZOOM_BUFFER_WORDS * 2;
constexpr U32 WK_ZOOM_COLUMN_MAX = 320;

struct HISTORY_STATE {
    SONAR_VIEW_INFO SonarViewInfo;
    BEAM_INFO sBeamInfo[HISTORY_BEAMS];
    FULL_SCREEN_TSU TSUStore[STORED_BEAMS];
    BITMAP aHistoryBitmap[SONAR_WINDOWS];
    BOOLEAN gbSonarWindowsSetup;
    std::atomic<LAYER_ID> CurrentView;    // read by the renderers on the view task outside mutex 28
    std::atomic<COLOR> BackGroundColor;   // read by the view task while the history task sets palettes
    std::atomic<COLOR> BackGroundColor2;  // the view task also installs imaging palettes

    // settings copies of the history task
    BEAM beamSelect;                                // "SSSV" or the chirp type's beam
    U32 db_u32SideBeamView;                         // "SSWV"
    U32 db_u32SideBeamViewUpper;                    // "SSWU"
    U32 db_u32SideBeamViewLower;                    // "SSWL"
    std::atomic<DATA_BOXES_OPTION> eDataBoxOption;  // read by the renderers as well
    BOOLEAN bVKDataBoxColumn;                       // "VKRO"
    BOOLEAN bAnyDataBoxOn;
    BOOLEAN bFlasherICEOn;
    BOOLEAN bSelectTvgView;               // "STVG"
    std::atomic<BOOLEAN> bReverseScroll;  // playback scrolls backwards (t_n_history_playback)
    BOOLEAN bDrawDepthLine;
    BOOLEAN bSonarDoNotDisplayScale;
    std::atomic<BOOLEAN> bTerrainMode;  // read by the renderers
    U32 u32SideScanColor, u32SideScanGamma, u32SideScanSensitivity, u32SideScanContrast;
    std::atomic<U32> u32WKColor;  // read by the renderers
    U32 u32WKGammaCorrection, u32WKSensitivity, u32WKContrast;
    FOURCHARID fcidSideScanFrequency, fcidWKFrequency;
    U32 u32AmplitudeAdjust;      // "SA2D"
    U32 u32NadrelImagingFilter;  // "SDSL"
    U32 u32WKPingsSource;        // "SWKP"
    U32 u32ReadBeamPingMask;
    INTERFERENCE_REJECTION eInterferenceRejection;
    ICE_CONE_ANGLE eConeAngleSelection;
    BOOLEAN bVirtualRemoteSelectAdded;

    // ranges
    float fCurrentDepth;
    float fDeepestDepth;
    U64 u64TimeStampMs;
    float fOldUpperDisplayedDepthMetres, fOldLowerDisplayedDepthMetres;
    U32 u32OldUpperZoomDepthDigits, u32OldLowerZoomDepthDigits, u32LastZoomLevel;
    float fUpperZoomDisplayedDepthMetres;
    BOOLEAN bForceResample;
    float fVKRange, fVKRangeLeftOffset, fVKRangeRightOffset, fLastDepth, fOldLeftLowerDisplayedMetres;

    // palettes
    BOOLEAN bIsTrueWK;
    COLOR acImagingPaletteGammaAdjusted[32];

    // drawing
    GRAYSCALE_TABLE StandardBeamGrayScaleTable;
    S32 as32StandardIndex[256];
    GRAYSCALE_TABLE SidescanGrayScaleTable[HISTORY_GRAYSCALE_TABLES];
    GRAYSCALE_TABLE NadrelImagingGrayScaleTable[HISTORY_GRAYSCALE_TABLES];
    U8 su8Filter[1440];
    S32 s32Line;
    BOOLEAN sbWkFilterNeedsInit;

    // depth scale
    U32 u32ScaleBoxLeft;
    U32 u32Flasher2DZoomIconX;

    // zoom inset and flasher
    VK_ZOOM_WINDOW_TYPE WkZoomWin;
    BITMAP WkZoomBitmap;
    U32 au32WkZoomBuffer[WK_ZOOM_BUFFER_WORDS];
    CIRCULAR_FLASHER_DESCRIPTOR FlasherDescriptor;

    // the pane the history task works for, next to CurrentView
    SPLIT_WINDOW_TYPE CurrentSplit;
};

extern HISTORY_STATE g_sHistory;

// Read by other tasks without a lock.
extern std::atomic<BOOLEAN> s_bTrackBottomZoom;
extern std::atomic<BOOLEAN> s_bCompositeWKMode;
extern std::atomic<U32> s_db_TransducerSelect;
extern std::atomic<float> s_fCurrentDisplayedLowerRange;
extern std::atomic<U32> s_unitsDepth;  // mirror of SonarViewInfo.unitsDepth

// Puts every record back to its start-up values (bitmaps not created, stores empty).
void T_N_HISTORY_vResetState(void);
// Creates the seven history bitmaps over the static ring storage, filled with colour-table
// entry 0, and points beams 0-4 at their stores; sets gbSonarWindowsSetup.
void T_N_HISTORY_vCreateHistoryBitmaps(void);

// Sample index of a depth in metres (26 us of two-way travel per sample); negative depths give
// the surface.
U32 T_N_HISTORY_u32MetresToSamples(float fMetres);
// Whole display units of a depth in metres (rounded), in the history's depth unit.
U32 T_N_HISTORY_u32MetresToDigits(float fMetres);
float T_N_HISTORY_fDigitsToMetres(U32 u32Digits);
U32 T_N_HISTORY_u32DigitsToSamples(U32 u32Digits);
// The depth unit, metres, feet or fathoms. A unit read back from storage that is none of them
// falls back to the model's default, is written back to "SUDP" and logged.
UNIT_TYPE T_N_HISTORY_eDepthUnits(void);
// The side-beam view of a pane's key ("SSWV", "SSWU", "SSWL"); a stored value outside 1-3
// falls back to the key's default, is written back and logged.
U32 T_N_HISTORY_u32SideBeamView(FOURCHARID fcidKey);
