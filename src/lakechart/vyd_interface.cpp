/*
 * Passes the tasks' calls on to the single CFishSearch instance and adds what they need around it.
 * Loading by path, both searches and clearing let the engine finish first and then raise "CSMR",
 * so the redraw finds the new state. The status calls only read from the engine. Setting up an
 * advanced search record and converting UTM work without it.
 */
#include "lakechart/vyd_interface.h"

#include <cmath>
#include <cstring>

#include "graphics/g_image.h"
#include "lakechart/vyd_utm.h"
#include "runtime/h_database.h"

namespace {

CFishSearch* engine() {
    return CFishSearch::instance();
}

BOOLEAN bRaiseResultChanged() {
    return H_DATABASE_bUpdateValueBoolean(FCC("CSMR"), TRUE, P_NORMAL);
}

}  // namespace

BOOLEAN Vyd_LoadLakeData(const char* pPath, const char* pLakeNamePath, const char* pLakeName) {
    const BOOLEAN loaded = engine()->bLoadLake(pPath, pLakeNamePath, pLakeName);
    // The outcome of this update is ignored; the caller gets the result of the load, kept from
    // before.
    bRaiseResultChanged();
    return loaded;
}

void Vyd_LoadLakeDataFromInternal(void) {
    engine()->vLoadLakeFromInternal();
}

BOOLEAN Vyd_SearchLakeBySpieces(const FISH_INFO_SPECIES_SEARCH_INFO* pSpeciesSearchInfo) {
    const BOOLEAN searched = engine()->bSearchSpieces(pSpeciesSearchInfo);
    bRaiseResultChanged();
    return searched;
}

BOOLEAN Vyd_SearchLakeAdvanceSearch(const CAdvancedSearchData* pAdvanceSearch) {
    // The count's low byte would call 256 matches none.
    const S32 matches = engine()->s32AdvancedSearch(pAdvanceSearch);
    bRaiseResultChanged();
    return matches != 0 ? TRUE : FALSE;
}

VYD_FISH_SEARCH_INFO* pGetSearchCondition(void) {
    return engine()->pGetSearchCondition();
}

BOOLEAN Vyd_ClearSearchResult(void) {
    engine()->vClearSearchResult();
    return bRaiseResultChanged();
}

void Vyd_InitAdvanceSearch(CAdvancedSearchData* pAdvanceSearch) {
    if (!pAdvanceSearch) return;
    memset(pAdvanceSearch, 0, sizeof *pAdvanceSearch);
    pAdvanceSearch->s32ProximitySearchType = CS_PROXIMITY_TYPE_NS;
}

BOOLEAN Vyd_bRenderOverlay(int s32SequenceNo) {
    return engine()->bCheckSequenceNo(s32SequenceNo);
}

BOOLEAN Vyd_IsLakeLoaded(void) {
    return engine()->bIsLakeLoaded();
}

void vGetVydStatus(char* pLakeName, BOOLEAN* bIsLoaded, U32* pLoadingTimer, U32* pLoadingPercentage,
                   BOOLEAN* bIsSearching, U32* pSearchingTimer, U32* pSearchPercentage, S32* s32TotalResult) {
    engine()->vGetVydStatus(pLakeName, bIsLoaded, pLoadingTimer, pLoadingPercentage, bIsSearching,
                            pSearchingTimer, pSearchPercentage, s32TotalResult);
}

U32 Vyd_u32LoadingPercentage(void) {
    return (U32)engine()->m_LoadingPercentage.load();
}

U32 Vyd_GetTotalPoints(void) {
    return engine()->u32GetTotalPoints();
}

S32 Vyd_GetMaxDepth(UNIT_TYPE eDepthUnit) {
    const S32 feet = engine()->s32GetMaxDepth();
    // Every unit other than U_METRES gets feet. The engine's whole feet are converted and then
    // rounded: 5 feet are 1.524 m and give 2.
    if (eDepthUnit != U_METRES) return feet;
    return (S32)std::lround(dGenericConvert(feet, U_FEET, U_METRES));
}

S32 Vyd_GetTotalSearchResultPoints(void) {
    return engine()->s32GetMatchingCount();
}

void Vyd_vRenderPreview(BITMAP* pBitmap, POINT pt) {
    int width = 0, height = 0;
    unsigned char* data = nullptr;
    if (!engine()->bGetPreViewIcon(&width, &height, &data)) return;
    const IMAGE32 image = {data, nullptr, width, height, ICON_PNG_IMAGE32};
    // A picture larger than 150 in either direction is drawn at pt unshifted. One of 100 x 60
    // moves by 25 and 45. pt is a copy, so the caller's point stays.
    if (width <= 150 && height <= 150) {
        pt.x += (150 - width) / 2;
        pt.y += (150 - height) / 2;
    }
    G_IMAGE32_vPut(pBitmap, &image, &pt);
}

void Vyd_vUTMtoLatLon(double dUTMx, double dUTMy, double* pdLat, double* pdLon, U32 u32Zone) {
    double lat = 0, lon = 0;
    // The cast brings back the sign of a southern zone: -33 arrives as 4294967263 and becomes -33
    // again.
    Vyd::ConvertUTMtoLatLonDouble(dUTMx, dUTMy, &lat, &lon, (int)u32Zone);
    *pdLat = lat;
    *pdLon = lon;
}

BOOLEAN Vyd_LoadLake(void) {
    // Kept between calls: the first call loads "Alder", the second "Birch", the third "Alder"
    // again.
    static int s_count = 0;
    if (s_count % 2 == 0)
        engine()->bLoadLake("/usr/tessix/lqtest", "Alder", "Alder (Pine) ");
    else
        engine()->bLoadLake("/usr/tessix/lqtest", "Birch", "Birch");
    s_count++;
    engine()->bSearchSpieces();
    return TRUE;
}
