/*
 * Connects the point layer entry points with the drawers that choose a symbol for a feature. The
 * entry points hand map and feature to a drawer; symbol, pivot and text come back through
 * pointers, the return value being the status. The navaid and light groups are the state that
 * outlives a single feature: the caller owns them, clears them first and passes them to
 * pl_DrawNavaids again and again. Throughout, 255 stands for no icon or no value. Packed symbols
 * from pl::ulSymbol must be unpacked before they serve as a GBITMAPINFO.
 */
#pragma once
// The plotter's point layers: symbol choices, navaid and light groups with their sectors; the
// object and attribute codes the drawers test; helpers the drawers share.

#include "vectorkit/pl_defs.h"

// Object codes of the chart format (its order of the S-57 classes, then its own).
enum : UCHAR {
    // Compared with the class byte of the feature record, so a code must fit in a UCHAR. The
    // values come from the chart data and leave gaps; they cannot be renumbered.
    OBJ_ACHARE = 1,
    OBJ_ADMARE = 3,
    OBJ_BCNCAR = 5,
    OBJ_BCNISD = 6,
    OBJ_BCNLAT = 7,
    OBJ_BCNSAW = 8,
    OBJ_BCNSPP = 9,
    OBJ_BOYCAR = 11,
    OBJ_BOYINB = 12,
    OBJ_BOYISD = 13,
    OBJ_BOYLAT = 14,
    OBJ_BOYSAW = 15,
    OBJ_BOYSPP = 16,
    OBJ_BRIDGE = 17,
    OBJ_BUAARE = 18,
    OBJ_BUISGL = 19,
    OBJ_CANALS = 22,
    OBJ_CBLOHD = 25,
    OBJ_CBLSUB = 26,
    OBJ_CGUSTA = 27,
    OBJ_COALNE = 29,
    OBJ_CONVYR = 30,
    OBJ_CTRPNT = 35,
    OBJ_DAMCON = 39,
    OBJ_DAYMAR = 40,
    OBJ_DEPARE = 41,
    OBJ_DEPCNT = 42,
    OBJ_DRGARE = 46,
    OBJ_FAIRWY = 52,
    OBJ_FLODOC = 54,
    OBJ_FOGSIG = 56,
    OBJ_FORSTC = 57,
    OBJ_FSHFAC = 59,
    OBJ_HULKES = 66,
    OBJ_ICEARE = 67,
    OBJ_LAKARE = 70,
    OBJ_LIGHTS = 71,
    OBJ_LITFLT = 72,
    OBJ_LITVES = 73,
    OBJ_LNDMRK = 76,
    OBJ_LNDRGN = 77,
    // Gets icon 23 instead of 16 on layer 48, in the INT presentation only.
    OBJ_MARCUL = 92,
    OBJ_MORFAC = 94,
    OBJ_NAVLNE = 95,
    OBJ_OBSTRN = 96,
    OBJ_OFSPLF = 97,
    // Keeps icon 33 in both the INT and the US presentation, unlike the other classes of layer
    // 128.
    OBJ_PILBOP = 100,
    OBJ_PILPNT = 101,
    OBJ_PIPOHD = 103,
    OBJ_PONTON = 105,
    OBJ_PRDARE = 107,
    // Gets icon 17 instead of 9 on layer 32, in the INT presentation only.
    OBJ_PYLONS = 108,
    OBJ_RADLNE = 109,
    OBJ_RADRFL = 110,
    OBJ_RADSTA = 112,
    OBJ_RAPIDS = 114,
    OBJ_RCRTCL = 115,
    OBJ_RCTLPT = 116,
    OBJ_RDOSTA = 118,
    OBJ_RECTRC = 119,
    OBJ_RESARE = 120,
    OBJ_RETRFL = 121,
    OBJ_RIVERS = 122,
    OBJ_RSCSTA = 123,
    OBJ_RTPBCN = 124,
    OBJ_SBDARE = 126,
    OBJ_SILTNK = 128,
    // Shares icon 38 with OBJ_SISTAW in the INT presentation.
    OBJ_SISTAT = 129,
    OBJ_SISTAW = 130,
    OBJ_SLCONS = 131,
    OBJ_SPLARE = 137,
    OBJ_TOPMAR = 143,
    OBJ_TSEZNE = 146,
    OBJ_UWTROC = 154,
    OBJ_VEGATN = 155,
    OBJ_WEDKLP = 158,
    OBJ_WRECKS = 159,
    OBJ_ANNOTA = 201,
    OBJ_ROAEDG = 208,
    OBJ_POIWRK = 213,
    OBJ_PSGIIO = 214,
    OBJ_PANPHO = 215,
};

// Attribute codes.
enum : UINT16 {
    // UINT16 matches the code parameter of pl::bAttr and pl::ulValue.
    ATT_BCNSHP = 1,
    ATT_BOYSHP = 2,
    ATT_CATACH = 7,
    ATT_CATBUA = 10,
    ATT_CATCAM = 11,
    ATT_CATCTR = 19,
    ATT_CATFIF = 24,
    ATT_CATICE = 32,
    ATT_CATLIT = 35,
    ATT_CATLMK = 36,
    ATT_CATLND = 37,
    ATT_CATMOR = 39,
    ATT_CATMPA = 40,
    ATT_CATPRA = 48,
    ATT_CATRAS = 51,
    ATT_CATREA = 52,
    ATT_CATSIL = 59,
    ATT_CATSLC = 62,
    ATT_CATTRK = 65,
    ATT_CATVEG = 67,
    ATT_CATWRK = 70,
    ATT_COLOUR = 72,
    ATT_COMCHA = 74,
    ATT_FUNCTN = 89,
    ATT_JRSDTN = 99,
    ATT_LITVIS = 102,
    ATT_MARSYS = 103,
    ATT_NATSUR = 108,
    ATT_OBJNAM = 109,
    ATT_ORIENT = 110,
    ATT_RESTRN = 120,
    ATT_SECTR1 = 122,
    ATT_SECTR2 = 123,
    ATT_STATUS = 131,
    ATT_TOPSHP = 135,
    ATT_TRAFIC = 136,
    ATT_VALDCO = 138,
    ATT_VALNMR = 142,
    ATT_VALSOU = 143,
    ATT_WATLEV = 151,
    ATT_CATROA = 158,
    // Holds the label placement per zoom level; eAnnotation checks the attribute type before it
    // reads the union as display control.
    ATT_DSPCNT = 164,
    ATT_SUBCAT = 199,
    ATT_CATSER = 204,
};

// Sizes both the navaid and the light tables, with slots 0 to 29. pltr_DrawPointLayer keeps both
// groups on the stack, so a larger value costs stack space there.
constexpr SINT PL_GROUP_SIZE = 30;
// Room for one list attribute; valid indexes are 0 to 14.
constexpr SINT PL_LIST_VALUES = 15;
// The same number pl::ulValue answers when there is no value, so a genuine 255 could not be told
// from a missing one.
constexpr UINT32 PL_NONE = 255;

typedef struct {
    UINT32 ulColour[PL_LIST_VALUES];
    // One value per attribute, in contrast to the colour list above.
    UINT32 ulCatras, ulTopshp, ulMarsys, ulBoyshp, ulBcnshp, ulCatcam;
    SINT iNoInList;
} NAVAID_DATA;

typedef struct {
    // Runs parallel to sNavaidData: NAVAID_DATA has no class field, which is why
    // pl_DrawNavaidGroup takes class and data separately.
    UCHAR ucObjtype[PL_GROUP_SIZE];
    NAVAID_DATA sNavaidData[PL_GROUP_SIZE];
    BOOL bIsFloating;
    SINT iIndex;
} NAVAID_GROUPDATA;

typedef struct {
    // Unlike NAVAID_DATA, no count is kept beside these lists.
    UINT32 ulColour[PL_LIST_VALUES];
    UINT32 ulCatlit[PL_LIST_VALUES];
    UINT32 ulLitvis[PL_LIST_VALUES];
    DOUBLE fValnmr;
} LIGHT_DATA;

typedef struct {
    DOUBLE fSectr1;
    DOUBLE fSectr2;
    // Needed because 0.0 is a valid bearing and so cannot mark a missing limit.
    BOOL bIsSectorPresent;
} SECTOR_DATA;

typedef struct {
    // Lights and sectors have the same number of slots, so one index can address both.
    LIGHT_DATA sLightData[PL_GROUP_SIZE];
    SECTOR_DATA sSectorData[PL_GROUP_SIZE];
    SINT iIndex;
} LIGHT_GROUPDATA;

// ---------------------------------------------------------------------------------------------
// Point layers

ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                              RESOURCECONTEXT2* pResource, LAYERCONTEXT2* pLayer);
// The groups are passed on as they come, so the caller must have cleared them before the first
// feature. Symbol, pivot and text are reset on entry, which means none of these pointers may be
// null.
ERRORCODE plr_ProcessPointLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                                RESOURCECONTEXT2* pResource, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode,
                                BOOL bObjectInfo, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, char* pcText,
                                NAVAID_GROUPDATA* pNavaids, LIGHT_GROUPDATA* pLights,
                                UINT32 ulAnnotationCategory);
// Takes the same arguments as plr_ProcessPointLayer but resets the outputs without touching
// OldEyesOn.
ERRORCODE plr_GetPointData(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                           RESOURCECONTEXT2* pResource, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode,
                           BOOL bObjectInfo, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, char* pcText,
                           NAVAID_GROUPDATA* pNavaids, LIGHT_GROUPDATA* pLights, UINT32 ulAnnotationCategory);

// Sub-rules of the line look.
ERRORCODE pl_ProcessDepthData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const LINE_INFO* pInfo,
                              LINE_LAYER_DATA* pData);
ERRORCODE pl_ProcessRecTracks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_DISPLAYMODE eMode,
                              LINE_LAYER_DATA* pData);
ERRORCODE pl_ProcessRiversData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, LINE_LAYER_DATA* pData);
ERRORCODE pl_ProcessRoadgData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, LINE_LAYER_DATA* pData);

// Point symbols (text buffers hold PL_TEXT_BUFFER bytes).
ERRORCODE pl_DrawPorts(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                       PL_PRESENTATION ePresentation, BOOL bLargePrint);
// Works from attribute values already read: it gets no feature and returns no status, so reading
// and its errors belong to the caller.
UINT32 pl_ProcessPortsBitmaps(MAPCONTEXT2* pMap, UCHAR ucClass, UINT32 ulCatmor, UINT32 ulBoyshp,
                              UINT32 ulColour, PIXELPOS* pPivot, PL_PRESENTATION ePresentation,
                              BOOL bLargePrint);
// Wrecks and rocks take the display mode where ports and landmarks take the presentation.
ERRORCODE pl_DrawWrecks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                        PL_DISPLAYMODE eMode, BOOL bLargePrint);
UINT32 pl_ProcessWreckBitmaps(MAPCONTEXT2* pMap, UCHAR ucClass, UINT32 ulCatwrk, PIXELPOS* pPivot,
                              PL_DISPLAYMODE eMode, BOOL bLargePrint);
ERRORCODE pl_DrawRocks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                       PL_DISPLAYMODE eMode, BOOL bLargePrint);
UINT32 pl_ProcessRockBitmaps(MAPCONTEXT2* pMap, UINT32 ulWatlev, PIXELPOS* pPivot, PL_DISPLAYMODE eMode,
                             BOOL bLargePrint);
ERRORCODE pl_DrawLandmark(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                          PIXELPOS* pPivot, PL_PRESENTATION ePresentation, BOOL bLargePrint);
ERRORCODE pl_DrawShoreline(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                           PIXELPOS* pPivot, BOOL bLargePrint);
ERRORCODE pl_DrawControlPoint(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                              PIXELPOS* pPivot, PL_PRESENTATION ePresentation, BOOL bLargePrint);
// The category comes from the layer information, not from the feature. On success the text must be
// zero-terminated, as eAnnotation measures it with strlen.
ERRORCODE pl_DrawAnnotation(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                            PIXELPOS* pPivot, RESOURCECONTEXT2* pResource, char* pcText, UINT32 ulCategory,
                            BOOL bLargePrint);
ERRORCODE pl_DrawNatureofSeabed(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                                PIXELPOS* pPivot, char* pcText, BOOL bLargePrint);
UINT32 pl_ProcessNatureofSeabed(UCHAR ucClass, BOOL bPresent, UINT32 ulNatsur, char* pcText, PIXELPOS* pPivot,
                                BOOL bLargePrint);
// Receives the window's graphics context, which most symbol drawers here do without.
ERRORCODE plr_DrawTrackRoute(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                             PIXELPOS* pPivot, GR_CONTEXT* pGC, RESOURCECONTEXT2* pResource, char* pcText,
                             BOOL bLargePrint);
// The angle is in radians, and 0.0 when the window has no rotation data.
ERRORCODE pl_DrawPP(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                    DOUBLE dAngleRad, BOOL bLargePrint);
ERRORCODE pl_DrawPortServices(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                              PIXELPOS* pPivot, BOOL bLargePrint);
void plr_DrawOrientedBeam(GR_CONTEXT* pGC, SINT x, SINT y, DOUBLE dAngleRad);

// Navaid and light groups.
ERRORCODE pl_ClearNavaidGroupData(NAVAID_GROUPDATA* pGroup);
LIGHT_GROUPDATA* pl_ClearLightGroupData(LIGHT_GROUPDATA* pGroup);
// choose() passes a null context together with sectors switched off. The point x, y is already
// rotated, and dAngleRad is the chart's rotation.
ERRORCODE pl_DrawNavaids(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GR_CONTEXT* pGC, GBITMAPINFO* pSymbol,
                         PIXELPOS* pPivot, SINT x, SINT y, DOUBLE dAngleRad, char* pcText,
                         PL_TOGGLE eLightSectors, PL_PRESENTATION ePresentation, NAVAID_GROUPDATA* pNavaids,
                         LIGHT_GROUPDATA* pLights, BOOL bLargePrint, BOOL bFixedSize);
// Takes collected data instead of a feature, so no attribute is read from the chart through it.
ERRORCODE pl_DrawNavaidGroup(MAPCONTEXT2* pMap, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, UCHAR ucClass,
                             const NAVAID_DATA* pData, char* pcText, PL_PRESENTATION ePresentation,
                             BOOL bLargePrint);
// bFixedSize originates in the bObjectInfo argument of the single-feature calls; whole layers pass
// 0.
ERRORCODE pl_DrawLightGroup(MAPCONTEXT2* pMap, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, UCHAR ucStructure,
                            const LIGHT_DATA* pData, char* pcText, PL_PRESENTATION ePresentation,
                            BOOL bLargePrint, BOOL bFixedSize);
UINT32 pl_ProcessNavaidBitmaps(MAPCONTEXT2* pMap, UCHAR ucClass, const NAVAID_DATA* pData, PIXELPOS* pPivot,
                               PL_PRESENTATION ePresentation, BOOL bLargePrint);
UINT32 pl_ProcessLightBitmaps(MAPCONTEXT2* pMap, UCHAR ucStructure, const LIGHT_DATA* pData, PIXELPOS* pPivot,
                              PL_PRESENTATION ePresentation, BOOL bLargePrint, BOOL bFixedSize);

// ---------------------------------------------------------------------------------------------
// Shared helpers of the drawers

namespace pl {

// A symbol packed from table and icon, zoom 1 x 1; its pivot written (checked against the table).
UINT32 ulSymbol(BMAPTYPE type, UINT32 icon, PIXELPOS* pPivot);
// The two low bytes are the 255s and the two high bytes the zoom of 1 x 1, matching
// GBITMAPINFO{255, 255, 1, 1}.
constexpr UINT32 kNoSymbol = 0x0101FFFFu;  // table 255, icon 255

// Reads an attribute: true when the read answered success; an error status goes to *pErr.
bool bAttr(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UINT16 code, ATTRIBUTEINFO2* pInfo, ERRORCODE* pErr);
// A single value (enum or list's first value) or 255; the error status of the read in *pErr.
UINT32 ulValue(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UINT16 code, ERRORCODE* pErr);
// Feature fetch flags for the map's zoom.
SINT iFetchFlags(const MAPCONTEXT2* pMap);
// The view range class, or false when the map holds none.
bool bRangeClass(MAPCONTEXT2* pMap, double* pr);
// Copies a card text into a buffer of PL_TEXT_BUFFER bytes, zero-terminated.
void vResourceText(RESOURCECONTEXT2* pResource, UINT32 id, char* pcText);

}  // namespace pl
