// Stand-in of the chart access library's map directory (see gp2chart.h): the record chain from
// address 0, the presence word at address 4, the map directory record (type 4) and the map header
// records (type 17) it lists.
#include <math.h>
#include <string.h>

#include "chartsource/ch_read.h"
#include "vectorkit/gp2chart.h"

namespace {

constexpr UINT32 kPresenceWord = 0x081273ABu;
constexpr UINT32 kChainEnd = 0xFFFFFFFFu;
constexpr UINT32 kMapDirectory = 4, kMapHeader = 17;
// A chain that loops through its link records would never end; the stand-in gives up here.
constexpr UINT32 kMaxRecords = 1u << 16;

struct RECORD {
    UINT16 usHeader;
    UINT32 ulLength;
    UINT32 ulBody;
};

UINT32 ulRecordType(CHARTCONTEXT2* c, RECORD* r) {
    r->usHeader = ch2_ReadWord(c);
    const UINT32 width = (r->usHeader >> 6) & 3;
    r->ulLength = width == 0 ? ch2_ReadByte(c) : width == 1 ? ch2_ReadWord(c) : ch2_ReadLong(c);
    r->ulBody = c->Address;
    return r->usHeader & 0x3F;
}

bool bPresent(SINT iChartId) {
    CHARTCONTEXT2 c = {iChartId, 4, 0};
    return ch2_ReadLong(&c) == kPresenceWord;
}

// Walks the chain from address 0 to the first valid record of the type; Address at its body.
bool bFindRecord(CHARTCONTEXT2* c, UINT32 type, RECORD* r) {
    c->Address = 0;
    c->ReadingType = 0;
    for (UINT32 n = 0; n < kMaxRecords; n++) {
        const UINT32 t = ulRecordType(c, r);
        if (t == type && (r->usHeader & 0x8000)) return true;
        if (t == 0) {
            const UINT32 to = ch2_ReadLong(c);
            if (to == kChainEnd) return false;
            c->Address = to;
        } else {
            c->Address = r->ulBody + r->ulLength;
        }
    }
    return false;
}

double dLatitude(SLONG y) {
    return atan(tan(2 * atan(exp(y * 1.5677942451917318e-07)) - 1.570796327) * 1.0067642927);
}

ERRORCODE ulCalcField(SLONG y1, SLONG y2, SINT c, SINT d, FLOAT* out) {
    if (y1 < -15433198 || y1 > 15433198 || y2 < -15433198 || y2 > 15433198) {
        *out = 0.0;
        return 0x8105;
    }
    const double v = fabs(dLatitude(y2) * 57.29577951308 - dLatitude(y1) * 57.29577951308) * 111136.2 /
                     pow(2.0, (double)(c - d));
    *out = (float)v;
    return NV_SUCCESS;
}

ERRORCODE ulReadMapHeader(CHARTCONTEXT2* c, SINT iMapIndex, const ADDRESSBLOCK2* block, MAPHEADER2* h) {
    if (block && c->Address >= block->ulEBSA && c->Address <= block->ulEBEA) {
        c->ReadingType = 1;
        c->Address -= block->ulEBSA;
    } else {
        c->ReadingType = 0;
    }
    RECORD r;
    if (ulRecordType(c, &r) != kMapHeader) return CH2_NOT_A_MAP_HEADER;
    h->iChartDeviceId = c->ChartId;
    h->iMapId = iMapIndex;
    h->iMaxScale = 0;
    h->usMapCode = ch2_ReadWord(c);
    h->usMapType = (SINT16)ch2_ReadWord(c);
    h->slLeftInMercatorMeters = (SLONG)ch2_ReadLong(c);
    h->slBottomInMercatorMeters = (SLONG)ch2_ReadLong(c);
    h->slRightInMercatorMeters = (SLONG)ch2_ReadLong(c);
    h->slTopInMercatorMeters = (SLONG)ch2_ReadLong(c);
    h->usMapTitle = ch2_ReadWord(c);
    h->usMapNotes = ch2_ReadWord(c);
    h->slResolutionX = (SLONG)ch2_ReadLong(c);
    h->slResolutionY = (SLONG)ch2_ReadLong(c);
    h->usIntendedUsage = ch2_ReadWord(c);
    h->usUsageLimitations = ch2_ReadWord(c);
    h->slRangeUpper = (SINT)ch2_ReadLong(c);
    h->slRangeLower = (SINT)ch2_ReadLong(c);
    h->ulAddressOfSpatialDataRecordForMap = ch2_ReadLong(c);
    h->ulAddrOfTheFirstMapLayerRec = ch2_ReadLong(c);
    h->sEnvLim = {6, 14};
    h->fMaxField = 6.0;
    h->fMinField = -14.0;
    h->slResolutionX = (SLONG)((UINT32)h->slResolutionX << 14);
    h->slResolutionY = (SLONG)((UINT32)h->slResolutionY << 14);
    const SLONG l = h->slLeftInMercatorMeters, rt = h->slRightInMercatorMeters;
    const SLONG b = h->slBottomInMercatorMeters, t = h->slTopInMercatorMeters;
    if (l < -20038300 || l > 20038300 || rt < -20038300 || rt > 20038300 || b < -15433199 || b > 15433199 ||
        t < -15433199 || t > 15433199)
        return NV_SUCCESS;
    // The stand-in leaves the derived values of a map without a size.
    if (h->slResolutionX <= 0 || h->slResolutionY <= 0) return NV_SUCCESS;
    h->iMaxScale = (SINT)floor(pow(2.0, -52) + log(h->slResolutionY / 512.0) * 1.4426950420544162);
    const double height = (double)(t - b) / ((double)h->slResolutionY / h->slResolutionX);
    if (!(fabs(height) < 2147483647.0)) return NV_SUCCESS;
    const S64 top64 = (S64)b + (S64)height;
    if (top64 < -2147483647 - 1 || top64 > 2147483647) return NV_SUCCESS;
    const SLONG top = (SLONG)top64;
    if (ulCalcField(b, top, h->iMaxScale, h->iMaxScale, &h->fMaxField) & 0xF0000000u)
        ulCalcField(b, top, h->iMaxScale, 0, &h->fMinField);
    return NV_SUCCESS;
}

}  // namespace

ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* pMapDirectory) {
    pMapDirectory->iNumOfMaps = 0;
    for (SINT i = 0; i < pMapDirectory->iMaxMaps; i++) {
        MAPHEADER2& h = pMapDirectory->sMapHeader[i];
        const UINT16 code = h.usMapCode, title = h.usMapTitle, notes = h.usMapNotes,
                     usage = h.usIntendedUsage, limits = h.usUsageLimitations;
        const SINT16 type = h.usMapType;
        memset(&h, 0, sizeof h);
        h.usMapCode = code;
        h.usMapType = type;
        h.usMapTitle = title;
        h.usMapNotes = notes;
        h.usIntendedUsage = usage;
        h.usUsageLimitations = limits;
    }
    return NV_SUCCESS;
}

ERRORCODE ch2_GetMapDirectoryCount(CHARTCONFIG2* pChartConfig, SINT* piCount) {
    if (!bPresent(pChartConfig->iChartId)) return CH2_NOT_PRESENT;
    CHARTCONTEXT2 c = {pChartConfig->iChartId, 0, 0};
    RECORD r;
    if (!bFindRecord(&c, kMapDirectory, &r)) return CH2_NO_MAP_DIRECTORY;
    *piCount = (SINT)(r.ulLength / 4);
    return NV_SUCCESS;
}

ERRORCODE ch2_LoadMapDirectory(CHARTCONFIG2* pChartConfig, MAPDIRECTORY2* pMapDirectory, SINT* piCount) {
    if (!bPresent(pChartConfig->iChartId)) return CH2_NOT_PRESENT;
    CHARTCONTEXT2 c = {pChartConfig->iChartId, 0, 0};
    RECORD r;
    if (!bFindRecord(&c, kMapDirectory, &r)) return CH2_NO_MAP_DIRECTORY;
    const UINT32 n = r.ulLength / 4;
    ERRORCODE status = NV_SUCCESS;
    if (n > 0 && pMapDirectory->iNumOfMaps >= pMapDirectory->iMaxMaps) status = CH2_DIRECTORY_FULL;
    for (UINT32 i = 0; i < n && status == NV_SUCCESS; i++) {
        CHARTCONTEXT2 list = {pChartConfig->iChartId, r.ulBody + 4 * i, 0};
        CHARTCONTEXT2 header = {pChartConfig->iChartId, ch2_ReadLong(&list), 0};
        const ERRORCODE read = ulReadMapHeader(&header, (SINT)i, &pChartConfig->sAddressBlock,
                                               &pMapDirectory->sMapHeader[pMapDirectory->iNumOfMaps]);
        if (!(read & 0xF0000000u)) return read;
        pMapDirectory->iNumOfMaps++;
        if (i + 1 == n) {
            status = read;
            break;
        }
        if (pMapDirectory->iNumOfMaps >= pMapDirectory->iMaxMaps) status = CH2_DIRECTORY_FULL;
    }
    if (piCount) *piCount = pMapDirectory->iNumOfMaps;
    if (!bPresent(pChartConfig->iChartId)) return CH2_NOT_PRESENT;
    return status;
}
