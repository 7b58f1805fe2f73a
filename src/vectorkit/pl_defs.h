#pragma once
// The chart layer plotter of the vector chart kit: draws the layers of a map into a raster graphics
// context, one layer record per pltr_DrawLayer call (areas, lines, points with their symbols,
// navaid and light groups with light sectors, spot soundings), with the chart rotated about a
// centre and optionally in large print.
//
// No heap and no locks: windows, constants, flags and group tables belong to the caller; one
// drawing at a time. The icon and pattern tables are registered once at start-up
// (plt_InstallPatternsAndBitmaps) and the module switches are one set for the whole program.

#include "graphics/raster/gp_gl.h"
#include "vectorkit/gp2chart.h"

// Status words of the plotter.
constexpr ERRORCODE PL_SUCCESS = 0x80000000u;
constexpr ERRORCODE PL_END_OF_LAYERS = 0x10008110u;
constexpr ERRORCODE PL_END_OF_FEATURES = 0x10008111u;
constexpr ERRORCODE PL_ABANDONED = 0x8100u;       // the checkpoint asked to stop
constexpr ERRORCODE PL_BAD_DEPTH_UNIT = 0x8104u;  // unit outside the depth conversion's codes
constexpr ERRORCODE PL_NO_MAP = 0x810Fu;          // view range of a map context without a map
constexpr ERRORCODE PL_GROUP_FULL = 0x8122u;      // a navaid or light group of more than 30 members

typedef UINT32 WL_COLOR;  // bit 31: RGB565 in the low 16 bits; else a palette index

typedef enum : SINT {
    PL_TOGGLE_BEGIN = 0,
    PL_TOGGLE_OFF = 1,
    PL_TOGGLE_ON = 2,
    PL_TOGGLE_AUTO = 3,
    PL_TOGGLE_END
} PL_TOGGLE;
typedef enum : SINT {
    PL_PRESENTATION_BEGIN = 0,
    PL_TOGGLE_US = 1,
    PL_TOGGLE_INT = 2,
    PL_PRESENTATION_END
} PL_PRESENTATION;
typedef enum : SINT {
    PL_DEPTHUNIT_BEGIN = 0,
    PL_METERS = 1,
    PL_FEET = 2,
    PL_FATHOMS = 3,
    PL_DEPTHUNIT_END
} PL_DEPTHUNIT;
typedef enum : SINT {
    PL_DISPMODE_BEGIN = 0,
    PL_DISPMODE_DAY = 1,
    PL_DISPMODE_NIGHT = 2,
    PL_DISPMODE_BRIGHT = 3,
    PL_DISPMODE_END
} PL_DISPLAYMODE;
typedef enum : SINT {
    PL_CHARTDETAIL_BEGIN = 0,
    PL_STANDARD = 1,
    PL_DETAILED = 2,
    PL_USER = 3,
    PL_CHARTDETAIL_END
} PL_CHARTDETAIL;
typedef enum : SINT {
    AP_VIEWTYPE_BEGIN = 0,
    AP_NONE = 1,
    AP_LAND_ONLY = 2,
    AP_FULL = 3,
    AP_VIEWTYPE_END
} AP_VIEWTYPE;

typedef PIXELDIM PL_PIXELDIM;

// Rotation and large-print ("old eyes") data; the plotter uses only pChRotContext.
typedef struct {
    GP_ROTCONTEXT* pChRotContext;
    GL_POLYFILL* pPolyFillDescr;
    VSCREENPTR pPolyFillMem;
    PIXELDIM regularDim;
    PIXELDIM oldEyesDim;
    PL_TOGGLE oldEyesValue;
    PL_TOGGLE chArUpdateReq;
} PL_RE_OE_DATA;

// Nonzero abandons the drawing; the area drawer also hands it to the polygon filler.
typedef GL_CANCEL_CALLBACK PL_CHECKPOINT_CALLBACK;

constexpr SINT PL_GROUPS = 33;

struct pltk_windowinfo_tag;
// Called before each layer that is drawn; it may replace or clear the window's field.
typedef void (*PL_LAYERCODE_CALLBACK)(struct pltk_windowinfo_tag* pWindow, UCHAR ucLayerCode);

typedef struct pltk_windowinfo_tag {
    BOOL pltGroupOn[PL_GROUPS];
    GR_CONTEXT* ptrGC;
    PL_RE_OE_DATA plReOeData;
    POINT* ptrCenterRel;    // rotation centre, chart-view pixels
    POINT* ptrCenterPixel;  // where it lies in the graphics context
    PL_CHECKPOINT_CALLBACK pCheckpointFunction;
    PL_LAYERCODE_CALLBACK LayerCodeCallback;
} PLTK_WINDOWINFO;

typedef struct {
    PL_DEPTHUNIT DepthUnit;
    UCHAR ucDepthContour;        // 255: every contour
    UCHAR ucSafetyContour;       // user unit; 0 none
    GP_ROTCONTEXT* pRotateInfo;  // only AngleRad is read
    GL_POLYFILL* pPolyFillDescr;
    PL_TOGGLE LightSectorsOn;
    PL_TOGGLE OldEyesOn;
    PL_PRESENTATION PresentationType;
    PL_TOGGLE PortogueseSeabedAreaOn;
    PL_DISPLAYMODE DispMode;
    PL_CHARTDETAIL ChartDetail;
    AP_VIEWTYPE APViewType;
} PLT_CONSTDBASE;

typedef struct {
    UCHAR ucLayerType;  // of the last layer met: 0 point, 1 line, 2 area
    BOOL bRequiredRedraw;
    BOOL bDrgAreaFound;
} PL_DRAW_FLAGS;

typedef struct {
    WL_COLOR LineColor;
    UCHAR LineType;  // 0 solid, 1..15 dashes, 99 solid, 254 cross strokes, 255 undulating
    UCHAR PixelSize;
    UCHAR Mode;
} LINE_DATA;

typedef struct {
    WL_COLOR AreaColor;
    PTTRNTYPE AreaPttrnType;
    PTTRNTABLENDX AreaPttrnNdx;  // 99: solid
} AREA_DATA;

constexpr SINT PL_MAX_ENTRIES = 10;

typedef struct {
    SINT DrawStyle;  // 1 nothing, 2 fill and border, 3 border, 4 fill
    UCHAR NumOfLines;
    LINE_DATA BorderData[PL_MAX_ENTRIES];
    UCHAR NumOfAreas;
    AREA_DATA AreaData[PL_MAX_ENTRIES];
} AREA_LAYER_DATA;

typedef struct {
    UCHAR NumOfLines;
    LINE_DATA LineData[PL_MAX_ENTRIES];
} LINE_LAYER_DATA;

// What the area drawer hands to the look decision.
typedef struct {
    UCHAR ucLayerCode;
    SLONG slLimitLower;  // tenths of the layer's unit; depth-area layer only
    SLONG slLimitUpper;
    UCHAR ucUnitOfMeasure;  // 2 metres, 3 feet, 4 fathoms
    UCHAR ucSafetyContour;
    PL_DEPTHUNIT DepthUnit;
    PL_DISPLAYMODE DispMode;
    PL_TOGGLE PortogueseSeabedAreaOn;
} AREA_INFO;

typedef struct {
    UCHAR ucLayerCode;
    UCHAR ucDepthContour;
    PL_DEPTHUNIT DepthUnit;
    PL_DISPLAYMODE DispMode;
} LINE_INFO;

// A point symbol: icon table (50..68), icon (255 none), zoom.
typedef struct {
    BMAPTYPE type;
    BMAPTABLENDX ndx;
    ZOOMFACTOR zx;
    ZOOMFACTOR zy;
} GBITMAPINFO;

constexpr BMAPTABLENDX PL_NO_ICON = 255;
constexpr SINT PL_TEXT_BUFFER = 1024;

// The one packing of a point symbol into 32 bits, for every side that exchanges it: table in the
// lowest byte, then icon, zoom x, zoom y.
UINT32 pl_PackBitmapInfo(const GBITMAPINFO* pInfo);
GBITMAPINFO pl_UnpackBitmapInfo(UINT32 ulPacked);

// ---------------------------------------------------------------------------------------------
// Window, layer walk and switches

ERRORCODE pltr_InitWL(PLTK_WINDOWINFO* pWindow, GR_CONTEXT* pGC, GP_ROTCONTEXT* pRot, POINT* pCenterRel,
                      POINT* pCenterPixel);
// First (iFirst 1) or next layer: 0x80000000 while more may follow, 0x10008110 at the end, else
// the error of the drawer.
ERRORCODE pltr_DrawLayer(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, RESOURCECONTEXT2* pResource,
                         PLT_CONSTDBASE* pConst, SINT iFirst, PL_DRAW_FLAGS* pFlags);
// Group lists: pointers ended by null, each at bytes ended by 0xFF; layer lists: pointers ended by
// null, each at codes ended by 0.
ERRORCODE plt_SetLayerOnOff(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, PL_CHARTDETAIL eDetail,
                            const UCHAR* const* ppGroupLists, const UCHAR* const* ppLayerLists);
ERRORCODE pl_ProcessUserChartDetail(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode,
                                    PL_CHARTDETAIL eDetail, const PLTK_WINDOWINFO* pWindow, BOOL* pbDraw);
ERRORCODE ctk2r_GetViewRange(const MAPCONTEXT2* pMap, FLOAT* pfRange);
void pl_SetDryingLinesOn(PLTK_WINDOWINFO* pWindow);
SINT plu_GetIndex(SINT iLayerCode);
GR_CONTEXT* plur_GetChartAreaGC(const PLTK_WINDOWINFO* pWindow);
ERRORCODE plu_PrepareWLForDrawing(GR_CONTEXT* pGC, UCHAR ucMode, SINT iPixelSize, WL_COLOR colour,
                                  PTTRNTYPE type, PTTRNTABLENDX index);
ERRORCODE plu_ResetWL(GR_CONTEXT* pGC);
// The buffer's pairs as a polyline; fewer than two points draw nothing.
ERRORCODE plur_DrawLineBuffer(GR_CONTEXT* pGC, const MAPDATA2* pBuffer);

// Icon and pattern tables with the graphics library; the first error, else 0x80000000.
UINT32 plt_InstallPatternsAndBitmaps(void);
// Icons in a registered table, 0 for a table the plotter does not register.
SINT plt_GetIconCount(BMAPTYPE type);
// The pivot of an icon ((0, 0) for an icon outside its table). Point tables 55 follow the current
// point pivots (the drawing's or the object-information ones).
PIXELPOS plt_GetPivot(BMAPTYPE type, BMAPTABLENDX index);
// Selects the point pivots of table 55: 0 for the drawing's, 1 for the object-information window's.
void plt_SetPointPivots(BOOL bObjectInfo);
// A symbol whose icon lies outside its table moves to the normal-print table of its family, or
// becomes no icon; the pivot follows. True when the symbol names a printable icon.
BOOL plt_CheckSymbol(GBITMAPINFO* pSymbol, PIXELPOS* pPivot);

// Module switches: creek beds (initially on) and nature of seabed (initially off).
void pl_CreekBedsOn(BOOL bOn);
BOOL pl_AreCreekBedsOn(void);
void pl_NatureOfSeabedOn(BOOL bOn);
BOOL pl_IsNatureOfSeabedOn(void);

// ---------------------------------------------------------------------------------------------
// Rotation and large print

ERRORCODE plr_RotateVectorialData(const PLTK_WINDOWINFO* pWindow, const DOUBLE* pdAngleRad, SINT* piVertices,
                                  SINT iPoints, BOOL bRotate, BOOL bLargePrint);
ERRORCODE plr_RotatePointOnChartArea(const PLTK_WINDOWINFO* pWindow, const POINT* pIn, BOOL bRotate,
                                     BOOL bLargePrint, POINT* pOut);

// ---------------------------------------------------------------------------------------------
// Areas and lines

ERRORCODE pltr_DrawAreaLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                             LAYERCONTEXT2* pLayer, BOOL* pbDrgAreaFound);
ERRORCODE pl_ProcessAreaData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const AREA_INFO* pInfo,
                             AREA_LAYER_DATA* pData);
WL_COLOR plt_GetAreaLayerColor(SINT iLayerCode);
ERRORCODE pltr_DrawDrgArea(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, PLT_CONSTDBASE* pConst, SINT iFirst,
                           BOOL* pbEnd);

ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                             LAYERCONTEXT2* pLayer);
ERRORCODE pl_ProcessLineData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const LINE_INFO* pInfo,
                             LINE_LAYER_DATA* pData);
ERRORCODE plr_PrepareWLForDrawingLines(const LINE_DATA* pLine, GR_CONTEXT* pGC);

// ---------------------------------------------------------------------------------------------
// Depths and soundings

ERRORCODE pl_ConvertDepthValue(SLONG* pslValue, SINT iChartUnit, PL_DEPTHUNIT eUserUnit);
// Units 0 metres, 1 feet, 2 fathoms. Flags: bit 0 whole number only, bit 1 drying height.
ERRORCODE ConvertSpotSoundings(DOUBLE dDepth, SINT iFrom, SINT iTo, UINT32* pulWhole, SINT* piTenths,
                               UCHAR* pucFlags);
void PrintSpotSoundings(PLTK_WINDOWINFO* pWindow, SINT x, SINT y, BOOL bDrying, UINT32 ulWhole, SINT iTenths,
                        PL_TOGGLE eLargePrint);
