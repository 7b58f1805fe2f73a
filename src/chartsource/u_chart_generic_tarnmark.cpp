// The lake-chart render driver: the library's render parameters from the view and the settings,
// and its 8-bit palette image into the window's RGB565 bitmap.
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "base/gp_navig.h"
#include "base/u_nav_view.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_priv.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"

U32 g_u32ChartPaletteLookups;

namespace {

std::atomic<double> fLastAdjustment{1.0};

// A depth in metres in the chart's units: quarter metres, or whole feet.
int depthUnits(float metres, bool metric) {
    if (metric) return (int)(metres * 4.0f);
    return (int)std::lround(dGenericConvert((double)metres, U_METRES, U_FEET));
}

bool validFloat(FOURCHARID key, float* value) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(key, value, &valid) && valid;
}

bool validTrue(FOURCHARID key) {
    BOOLEAN value = FALSE, valid = FALSE;
    return H_DATABASE_bFetchBoolean(key, &value, &valid) && valid && value;
}

const char* fontProblem(ClError rc) {
    switch (rc) {
        case clError_FontFileMissing:
            return "it lists no font of the chart's text size; the chart is drawn without texts";
        case clError_FontFileEmpty:
            return "empty; the chart is drawn without texts";
        case clError_FontFileInvalid:
            return "not a font list; the chart is drawn without texts";
        default:
            return "missing or unreadable; the chart is drawn without texts";
    }
}

void vFontsRefused(const ClChartInstance* pInstance, ClError rc) {
    const std::string list = std::string(pInstance->szChartPath) + "fonts.txt";
    FS_vCardFileRefused(list.c_str(), fontProblem(rc));
}

}  // namespace

void U_CHART_GENERIC_vPaletteToRGB565(const ClBitmap* pSource, const ClPalette* pPalette, BITMAP* pDest) {
    COLOR cache[256];
    // Which entries are in the cache: black ones too, however many the palette has.
    bool known[256] = {};
    int last = -1;
    COLOR colour = 0;
    U16* buffer = reinterpret_cast<U16*>(pDest->pBuffer);
    const U32 pitch = pDest->__u32PixelWidthOfBuffer;
    const U8* src = pSource->pData;
    for (int r = 0; r < pSource->iHeight; r++) {
        U16* row = buffer + (size_t)(pDest->pixels_high_full_screen - 1 - r) * pitch;
        for (int x = 0; x < pSource->iWidth; x++) {
            const int index = *src++;
            if (index != last) {
                if (!known[index]) {
                    const ClColor& c = pPalette->colors[index];
                    cache[index] = (COLOR)(((c.ucRed & 0xF8) << 8) + ((c.ucGreen & 0xFC) << 3) + (c.ucBlue >> 3));
                    known[index] = true;
                    g_u32ChartPaletteLookups++;
                }
                colour = cache[index];
                last = index;
            }
            row[x] = colour;
        }
    }
}

int U_CHART_GENERIC_bAbortCallBack_Tarnmark(ClChartInstance*, void*) {
    return U_CHART_GENERIC_bChartAbortRequested() ? 1 : 0;
}

U32 U_CHART_GENERIC_vRenderChart_Tarnmark(NAV_VIEW_INFO* pNVI, BOOLEAN bRight) {
    U_CHART_GENERIC_ChartInstance_Tarnmark& t = s_ChartInstance_Tarnmark;
    if (!t.pXQInstance) return U_CHART_GENERIC_STATUS_OK;
    const U_CHART_GENERIC_LAKE_CALLS& lake = U_CHART_GENERIC_rLake();
    S32 overlayIndex = -1;
    H_DATABASE_bFetchS32(FCC("CLMO"), &overlayIndex);
    bool overlay = false;
    if (overlayIndex >= 0) {
        if (!U_CHART_GENERIC_bChartValid(overlayIndex) || (U32)overlayIndex >= U_CHART_GENERIC_u32NumOfRecords())
            return U_CHART_GENERIC_STATUS_NO_SOURCE;
        const char* id = U_CHART_GENERIC_psLayerList()->pRecord[overlayIndex].cCacheID;
        log_me("[%d]%s: pCacheID %s", __LINE__, __func__, id);
        overlay = strncmp(id, s_ChartPath, sizeof(LAYERITEM::cCacheID)) == 0;
    }
    BITMAP* dest = pNVI ? pNVI->pBitmap : nullptr;
    // The library draws into the bitmap carved at the open: a larger window does not fit it, and
    // the rows it writes must lie in the destination.
    if (!dest || !t.pXQPalette || dest->pixels_wide <= 0 || dest->pixels_high <= 0 ||
        (U64)dest->pixels_wide * (U64)dest->pixels_high > (U64)t.clBitmap.iWidth * (U64)t.clBitmap.iHeight ||
        (U32)dest->pixels_wide > dest->__u32PixelWidthOfBuffer ||
        dest->pixels_high_full_screen > (S32)dest->__u32PixelHeightOfBuffer ||
        dest->pixels_high > dest->pixels_high_full_screen) {
        log_me("[%d]%s: destination bitmap does not fit the lake chart's", __LINE__, __func__);
        return U_CHART_GENERIC_STATUS_NO_SOURCE;
    }
    t.clBitmap.iWidth = dest->pixels_wide;
    t.clBitmap.iHeight = dest->pixels_high;

    ClRenderChartParams p;
    memset(&p, 0, sizeof p);
    POSITION pos{0, 0};
    nv_MeterToDegr(&pNVI->ptOffsetCenterMM, &pos);
    p.dblLatitude = pos.lat;
    p.dblLongitude = pos.lon;
    p.dblScale = U_CHART_GENERIC_dMetresPerPixel(pNVI->ptCenterMM.y, pNVI->nPixelsPerMMM);
    U32 orientation = 0;
    H_DATABASE_bFetchU32(FCC("SCOR"), &orientation);
    if (pNVI->nChartRotation != 0 || orientation == 2)
        p.bIsNorthUp = 0;
    else if (orientation == 0)
        p.bIsNorthUp = 1;
    p.iHeadingRotation = pNVI->nChartRotation;
    const bool metric = !MODEL_bDomesticModel() && lake.IsQuarvisMetric();
    float value = 0;
    p.iLakeLevelOffset = validFloat(FCC("SCLO"), &value) ? depthUnits(value, metric) : 0;
    p.iHighLightXQLakes = 0;
    p.iSeamless = 0;
    BOOLEAN valid = FALSE;
    if (overlay) {
        S32 colours = 0;
        p.iWantDepthColors =
            H_DATABASE_bFetchS32(bRight ? FCC("SCRC") : FCC("SCOC"), &colours, &valid) && valid ? colours : 4;
    } else {
        U32 colours = 0;
        p.iWantDepthColors = H_DATABASE_bFetchU32(FCC("SCDC"), &colours, &valid) && valid ? (int)colours : 4;
    }
    BOOLEAN contours = TRUE;
    valid = FALSE;
    const bool contourKey = H_DATABASE_bFetchBoolean(overlay ? (bRight ? FCC("SCRL") : FCC("SCOL")) : FCC("SCCL"),
                                                     &contours, &valid) != FALSE;
    p.iWantContourLines = contourKey && valid && !contours ? 0 : 1;
    float low = 0, high = 0;
    if (validTrue(bRight ? FCC("SCHD") : FCC("SH10")) && validFloat(bRight ? FCC("SCRD") : FCC("SM10"), &low) &&
        validFloat(bRight ? FCC("SCRQ") : FCC("SX10"), &high)) {
        const float c = (high + low) * 0.5f;
        const float h = high - c;
        p.iHighlightDepth = depthUnits(c, metric);
        p.iHighlightDepthRange = depthUnits(h, metric);
    }
    float safety = 0;
    if (validTrue(bRight ? FCC("SCRZ") : FCC("SHP0")) && validFloat(bRight ? FCC("SCOZ") : FCC("SWH0"), &safety)) {
        p.iSafetyDepth = depthUnits(safety, metric);
        p.bShowSafetyDepths = p.iSafetyDepth != 0;
    }
    const ClError rc = lake.ClRenderChart(t.pXQInstance, &p, &t.clBitmap, U_CHART_GENERIC_bAbortCallBack_Tarnmark, nullptr);
    if (rc == clError_ChartRenderAbort) {
        U_CHART_GENERIC_bChartCheckpoint();
        return U_CHART_GENERIC_STATUS_NO_SOURCE;
    }
    // The library draws the picture before it loads the card's fonts: a card without a usable font
    // list (a blank live-map card carries none) has its chart shown without texts, the list named
    // once. No chart at all would take the live map drawn over it away too.
    if (rc >= clError_FontFileIo && rc <= clError_FontFileInvalid) {
        vFontsRefused(t.pXQInstance, rc);
    } else if (rc != clError_Success) {
        return U_CHART_GENERIC_STATUS_NO_SOURCE;
    }
    U_CHART_GENERIC_vPaletteToRGB565(&t.clBitmap, t.pXQPalette, dest);
    return U_CHART_GENERIC_STATUS_OK;
}

double U_CHART_GENERIC_fScaleAdjustment(const NAV_VIEW_INFO* pNVI) {
    if (U_CHART_GENERIC_eGetChartSourceMode() != CSM_TARNMARK) {
        fLastAdjustment = 1.0;
        return 1.0;
    }
    if (!pNVI) return fLastAdjustment.load();
    const double requested = U_CHART_GENERIC_dMetresPerPixel(pNVI->ptCenterMM.y, pNVI->nPixelsPerMMM);
    const double nearest = U_CHART_GENERIC_rLake().ClAdjustToClosestScale(requested);
    const double factor = nearest != 0 && std::isfinite(requested / nearest) ? requested / nearest : 1.0;
    if (U_CHART_GENERIC_eGetChartSourceMode() != CSM_TARNMARK) {
        fLastAdjustment = 1.0;
        return 1.0;
    }
    fLastAdjustment = factor;
    return factor;
}
