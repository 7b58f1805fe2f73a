// The chart engine's render driver and the engine queries of the chart info window.
#include <cmath>
#include <cstdio>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_nav_view.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_priv.h"
#include "runtime/h_database.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"

namespace {

bool b(FOURCHARID key, bool fallback) {
    BOOLEAN v = fallback ? TRUE : FALSE;
    H_DATABASE_bFetchBoolean(key, &v);
    return v != FALSE;
}

U32 u32(FOURCHARID key, U32 fallback) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(key, &v);
    return v;
}

double f(FOURCHARID key, float fallback) {
    float v = fallback;
    H_DATABASE_bFetchFloat(key, &v);
    return (double)v;
}

// A per-style key: its last character becomes the style's digit.
FOURCHARID styled(const char (&key)[5], char digit) {
    const char k[5] = {key[0], key[1], key[2], digit, 0};
    return FCC(k);
}

// Band n's key of the form "S?n0".
FOURCHARID band(char letter, int n) {
    const char k[5] = {'S', letter, (char)('0' + n), '0', 0};
    return FCC(k);
}

}  // namespace

void U_CHART_GENERIC_vPassVossartSettings(BOOLEAN bRight) {
    const U_CHART_GENERIC_ENGINE_CALLS& e = U_CHART_GENERIC_rEngine();
    const U32 style = u32(bRight ? FCC("SCCR") : FCC("SCCS"), 0);
    const char d = style == 1 ? '1' : style == 2 ? '2' : '0';
    auto s = [d](const char(&key)[5]) { return styled(key, d); };
    e.vSetNightMode(u32(FCC("SPAL"), 0) == 3 ? TRUE : FALSE);
    e.vSetTextSize(b(FCC("SCTS"), false));
    e.vSetIconSize(b(FCC("SCYS"), false));
    e.vSetWaterLevelOffset(f(FCC("SCLO"), 0));
    e.vSetDepthUnit(U_CHART_GENERIC_eEngineDepthUnit());
    e.vSetSpeedUnit(U_CHART_GENERIC_eEngineSpeedUnit());
    U32 gpsTime = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("IDTM"), &gpsTime, &valid) && valid) e.bSetVossartGPSTimeInSec(gpsTime);
    e.vSetDepthHighlight(b(FCC("SDH0"), true));
    decltype(e.vSetDepthHighlight1) on[4] = {e.vSetDepthHighlight1, e.vSetDepthHighlight2, e.vSetDepthHighlight3,
                                             e.vSetDepthHighlight4};
    decltype(e.vSetDepthHighlight1Color) colour[4] = {e.vSetDepthHighlight1Color, e.vSetDepthHighlight2Color,
                                                      e.vSetDepthHighlight3Color, e.vSetDepthHighlight4Color};
    decltype(e.vSetDepthHighlight1MinRange) from[4] = {e.vSetDepthHighlight1MinRange, e.vSetDepthHighlight2MinRange,
                                                       e.vSetDepthHighlight3MinRange, e.vSetDepthHighlight4MinRange};
    decltype(e.vSetDepthHighlight1MaxRange) to[4] = {e.vSetDepthHighlight1MaxRange, e.vSetDepthHighlight2MaxRange,
                                                     e.vSetDepthHighlight3MaxRange, e.vSetDepthHighlight4MaxRange};
    for (int n = 1; n <= 4; n++) {
        on[n - 1](b(band('H', n), true));
        colour[n - 1]((int)u32(band('J', n), 0xFFFFFFFFu));
        from[n - 1](f(band('M', n), 0));
        to[n - 1](f(band('X', n), 10));
    }
    e.vSetShallowWaterHighlight(b(FCC("SHP0"), true));
    e.vSetShallowWaterDepth(b(FCC("SSDS"), false) ? f(FCC("SRDS"), 0) : f(FCC("SWH0"), 10));
    e.vSetShallowWaterColor((int)u32(FCC("SHC0"), 0xFFFFFFFFu));
    e.vSetDepthShading(b(s("SDS0"), true));
    e.vSetDepthShadingColor((int)u32(s("SDY0"), 0));
    e.vSetDepthShadingColorBlue((int)u32(s("SDZ0"), 20));
    e.vSetDepthShadingMinRange(f(s("SDX0"), 0));
    e.vSetDepthShadingMaxRange(f(s("SDW0"), 10));
    e.vSetContourLines(b(s("SCL0"), true));
    e.vSetContourLinesFilter(TRUE);
    e.vSetContourLinesMinRange(f(s("SDx0"), 0));
    e.vSetContourLinesMaxRange(f(s("SDw0"), 10));
    e.vSetContourLinesColor((int)u32(s("SDy0"), 0));
    const U32 interval = u32(s("SDv0"), 1);
    e.vSetContourLinesInterval(interval == 1 ? 0.9144 : interval == 2 ? 3.048 : 0.3048);
    e.vSetDisplayNavAid(b(s("SYA0"), true));
    e.vSetDisplayNavAidLabel(b(s("SYB0"), true));
    e.vSetDisplayAncorage(b(s("SYC0"), true));
    e.vSetDisplayCautionAndRouting(b(s("SYD0"), true));
    e.vSetDisplayNaturalObject(b(s("SYE0"), true));
    e.vSetDisplayTideCurrent(b(s("SYF0"), true));
    const bool card = bHasVossartSdCard.load();
    e.vSetDisplaySpotSoundings(card ? b(s("SYG0"), true) : b(FCC("SCSS"), true));
    const double soundings = f(s("SYH0"), 0);
    if (card && soundings > 0) {
        e.vSetVossartSoundingFilter(TRUE);
        e.vSetVossartSoundingFilterRange(soundings);
    } else {
        e.vSetVossartSoundingFilter(FALSE);
    }
    e.vSetDisplayLightSectors(b(s("SYI0"), true));
    e.vSetDisplayLightSectorText(b(s("SYJ0"), true));
    e.vSetDisplayOilGasArea(b(s("SZA0"), true));
    e.vSetDisplayWreck(b(s("SYL0"), true));
    e.vSetDisplayRock(b(s("SYM0"), true));
    const double rocks = f(s("SYN0"), 0);
    if (card && rocks > 0) {
        e.vSetVossartRockFilter(TRUE);
        e.vSetVossartRockFilterRange(rocks);
    } else {
        e.vSetVossartRockFilter(FALSE);
    }
    e.vSetDisplayObstruction(b(s("SYO0"), true));
    e.vSetDisplayNaturalWaterFeature(b(s("SYQ0"), true));
    e.vSetDisplayFishingObject(b(s("SYR0"), true));
    e.vSetDisplayNatureOfSeabed(b(s("SYS0"), true));
    e.vSetDisplayPorts(b(s("SYT0"), true));
    e.vSetDisplayShoreLine(b(s("SYU0"), true));
    e.vSetDisplayRoads(b(s("SYV0"), true));
    e.vSetDisplayPointsOfInterest(b(s("SYW0"), true));
    e.vSetDisplayPointsOfInterestLabels(b(s("SYX0"), true));
    e.vSetDisplayNaturalLandFeature(b(s("SYZ0"), true));
    e.vSetFishingDataSource(b(s("SDt0"), true));
    e.vSetNavigationDataSource(b(s("SDu0"), true));
    e.vSetHDBoundaries(b(s("SFB0"), true));
    e.vSetSafeDepth(f(FCC("SRDS"), 0));
    // Not set: the chart's own mariner settings.
    e.vSetShallowContour(f(FCC("SCSH"), NAN));
    e.vSetDeepContour(f(FCC("SCDP"), NAN));
    e.vSetDepthShades((S32)u32(FCC("SCDS"), 0));
    e.vSetDetailedTideStations((BOOLEAN)(u32(FCC("SCDT"), 0) & 0xFF));
    e.vSetSoundingHighlight(b(FCC("SHSR"), false));
    e.vSetSymbolHighlight(b(FCC("SOSR"), false));
    e.vSetInternational(u32(FCC("SCSY"), 0) == 0 ? TRUE : FALSE);
    e.vSetAlwaysShowHazards(b(FCC("SSDJ"), false));
}

U32 U_CHART_GENERIC_vRenderChart_Vossart(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage) {
    if (!s_bHasInternalBasemap && !s_bHasDetailmapInSlot1 && !s_bHasDetailmapInSlot2) return 0;
    if (bUpdatingData) return 0;
    const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const U_CHART_GENERIC_ENGINE_CALLS& e = U_CHART_GENERIC_rEngine();
    U_CHART_GENERIC_Lock lock;
    if (bAddMapData) {
        e.vInitJubChart();
        if (s_bHasInternalBasemap)
            e.vAddMapFilePath(const_cast<char*>(U_CHART_GENERIC_sDevicePath("/usr/tessix/Vossart/").c_str()));
        for (U32 slot = 0; slot < 2; slot++) {
            if (!(slot ? s_bHasDetailmapInSlot2 : s_bHasDetailmapInSlot1)) continue;
            printf("add map %u %s\n", (unsigned)slot, U_CHART_GENERIC_pcDetailPath(slot));
            e.vAddMapFilePath(const_cast<char*>(U_CHART_GENERIC_sDevicePath(slot ? "/mnt/mmc1" : "/mnt/mmc0").c_str()));
        }
        e.vUpdateJubChartSource();
        e.SetViewSize(1024, 768);
        bAddMapData = false;
    }
    L_MUTEX_Unlock(RES_CHART_GENERIC);
    L_MUTEX_LockWait(RES_CHART_GENERIC);
    U_CHART_GENERIC_vPassVossartSettings(bRight);
    if (!pNVI || !pNVI->pBitmap || !pRenderingPercentage) return U_CHART_GENERIC_STATUS_NO_SOURCE;
    BITMAP* bm = pNVI->pBitmap;
    // The engine writes width x height pixels in rows of width: the bitmap must be laid out so.
    if (bm->pixels_wide <= 0 || bm->pixels_high <= 0 || bm->__u32PixelWidthOfBuffer != (U32)bm->pixels_wide ||
        bm->__u32PixelHeightOfBuffer < (U32)bm->pixels_high) {
        log_me("[%d]%s: bitmap %dx%d in rows of %u refused", __LINE__, __func__, (int)bm->pixels_wide,
               (int)bm->pixels_high, (unsigned)bm->__u32PixelWidthOfBuffer);
        return U_CHART_GENERIC_STATUS_NO_SOURCE;
    }
    POSITION pos{0, 0};
    nv_MeterToDegr(&pNVI->ptCenterMM, &pos);
    e.SetViewPosition(pos.lat, pos.lon);
    const float rotation = (float)std::fmod(360.0 - (double)pNVI->nChartRotation, 360.0);
    printf("view rotation  %f\n", (double)rotation);
    e.SetViewRotation(rotation);
    const double scale = U_CHART_GENERIC_dMetresPerPixel(pNVI->ptCenterMM.y, pNVI->nPixelsPerMMM);
    e.SetViewScale(scale);
    const BOOLEAN fast = *pRenderingPercentage == 0 ? TRUE : FALSE;
    printf("fast rendering %d\n", (int)fast);
    e.SetFastRendering(fast);
    e.vSetJubViews();
    const int view = bRight ? 1 : 0;
    e.vRenderJubChart(bm->pixels_wide, bm->pixels_high, reinterpret_cast<unsigned char*>(bm->pBuffer), view);
    *pRenderingPercentage = e.GetRenderingPercentage(view);
    printf("total rendering time in ms %d, scale %f, pos %f, %f\n",
           (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start), scale, pos.lat, pos.lon);
    // Renders are rare once their images are cached: the engine's lines of this one reach the log now.
    fflush(stdout);
    return U_CHART_GENERIC_STATUS_OK;
}

BOOLEAN U_CHART_GENERIC_bVossartInfo(double fLatitude, double fLongitude) {
    U_CHART_GENERIC_Lock lock;
    S32 pixelsPerMMM = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchS32(FCC("ICPM"), &pixelsPerMMM, &valid) || !valid || pixelsPerMMM <= 0) return FALSE;
    const POSITION pos{fLatitude, fLongitude};
    POINT mm{0, 0};
    nv_DegrToMeter(&pos, &mm);
    const double s = (double)U_NAV_u16ScalingMMPerKm(mm.y);
    if (s <= 0) return FALSE;
    S32 zone = 0, dst = 0;
    H_DATABASE_bFetchS32(FCC("SLTZ"), &zone);
    H_DATABASE_bFetchS32(FCC("SDST"), &dst);
    const U_CHART_GENERIC_ENGINE_CALLS& e = U_CHART_GENERIC_rEngine();
    e.vSetDepthUnit(U_CHART_GENERIC_eEngineDepthUnit());
    e.vSetSpeedUnit(U_CHART_GENERIC_eEngineSpeedUnit());
    const int shift = zone * 60 + (dst ? 3600 : 0);
    printf("time shift base on setting, time zone %d, dts %d, total %d\n", (int)zone, (int)dst, shift);
    const double radius = (1024.0 / s) * 26214400.0 / (double)pixelsPerMMM;
    const double scale = (1024.0 / s) * 1048576.0 / (double)pixelsPerMMM;
    return e.bProximitySearch(fLatitude, fLongitude, radius, scale, shift);
}

U32 U_CHART_GENERIC_u32GetTotalVossartItem(void) {
    return U_CHART_GENERIC_rEngine().u32GetQueryResultCount();
}

BOOLEAN U_CHART_GENERIC_bVossartInfoFindTideStation(BOOLEAN* bTide) {
    return U_CHART_GENERIC_rEngine().bFindTideStation(bTide);
}

ICON* U_CHART_GENERIC_pGetVossartInfo(U32 u32Cnt, U32* u32AttribCnt, double* fLat, double* fLon) {
    return U_CHART_GENERIC_rEngine().pGetVossartInfoAtIndex(u32Cnt, u32AttribCnt, fLat, fLon);
}

char* U_CHART_GENERIC_pcVossartInfoAttrib(U32 u32Item, U32 u32Attrib, U32* pu32Len) {
    return U_CHART_GENERIC_rEngine().bGetVossartInfoAttrib(u32Item, u32Attrib, pu32Len);
}

char* U_CHART_GENERIC_pcVossartInfoName(U32 u32Item, U32* pu32Len) {
    return U_CHART_GENERIC_rEngine().bGetVossartInfoName(u32Item, pu32Len);
}

char* U_CHART_GENERIC_pcVossartInfoFeatureType(U32 u32Item, U32* pu32Len) {
    return U_CHART_GENERIC_rEngine().bGetVossartInfoFeatureType(u32Item, pu32Len);
}

char* U_CHART_GENERIC_pcVossartInfoDescription(U32 u32Item, U32* pu32Len) {
    return U_CHART_GENERIC_rEngine().bGetVossartInfoDescription(u32Item, pu32Len);
}

char* U_CHART_GENERIC_pcVossartInfoCredit(U32 u32Item, U32* pu32Len) {
    return U_CHART_GENERIC_rEngine().bGetVossartInfoCredit(u32Item, pu32Len);
}

BOOLEAN U_CHART_GENERIC_bVossartInfoCurrent(U32 u32Item, VOSSARTINFO* pNow, VOSSARTINFO* pSlack,
                                            VOSSARTINFO* pEbbFlood, U32* pu32InfoNum) {
    return U_CHART_GENERIC_rEngine().bGetVossartInfoCurrent(u32Item, pNow, pSlack, pEbbFlood, pu32InfoNum);
}

BOOLEAN U_CHART_GENERIC_bVossartInfoTide(U32 u32Item, VOSSARTINFO* pNow, VOSSARTINFO* pHighLow, U32* pu32InfoNum) {
    return U_CHART_GENERIC_rEngine().bGetVossartInfoTide(u32Item, pNow, pHighLow, pu32InfoNum);
}

BOOLEAN U_CHART_GENERIC_bGetVossartTideInfo(S32 s32StartDateTime, S32 s32EndDateTime, VOSSARTTIDE* tides,
                                            S32* ps32TideSize) {
    return U_CHART_GENERIC_rEngine().bGetVossartTideInfo(s32StartDateTime, s32EndDateTime, tides, ps32TideSize);
}

BOOLEAN U_CHART_GENERIC_bGetVossartCurrentInfo(U32, S32 s32StartDateTime, S32 s32EndDateTime, VOSSARTCURRENT* currents,
                                               S32* ps32CurrentSize) {
    return U_CHART_GENERIC_rEngine().bGetVossartCurrentInfo(s32StartDateTime, s32EndDateTime, currents,
                                                            ps32CurrentSize);
}

void U_CHART_GENERIC_vFreeVossartInfo(void) {}
