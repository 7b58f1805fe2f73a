// The map directory, map headers and the port-database directory of a chart database.
#include <string.h>

#include "platform/dd_util.h"
#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"

namespace {

// Eight words and nine long values: 16 + 36 = 52 bytes, the sum of the reads in ch2_ReadMapHeader.
constexpr UINT32 kHeaderBody = 52;

// The inner part is the inverse Mercator formula on a sphere, the outer one corrects the result
// for the flattened earth. The angle is in radians, and a northing of 0 gives practically 0.
double dLatitude(SLONG y) {
    return atan(tan(2 * atan(exp(y * 1.5677942451917318e-07)) - 1.570796327) * 1.0067642927);
}

// The chart's record of the type from address 0, the cursor at its body; false when there is none.
bool bFind(SINT iChartId, SINT iType, RECORDCONTEXT2* r) {
    SetRecordContext(r, iChartId, 0);
    return FindRecord(r, iType) == iType;
}

}  // namespace

// Takes the distance in latitude between the two northings, in either order, from degrees to a
// length and divides it by 2 to the power c - d. With equal c and d it stays undivided.
ERRORCODE ch2_CalcField(SLONG slNorthing1, SLONG slNorthing2, SINT c, SINT d, FLOAT* pfOut) {
    if (slNorthing1 < -15433198 || slNorthing1 > 15433198 || slNorthing2 < -15433198 ||
        slNorthing2 > 15433198) {
        *pfOut = 0.0;
        // The limits themselves are still accepted. The result has been set to 0, so the caller
        // does not keep an old value.
        return CH2_NORTHING_RANGE;
    }
    const double v = fabs(dLatitude(slNorthing2) * 57.29577951308 - dLatitude(slNorthing1) * 57.29577951308) *
                     111136.2 / pow(2.0, (double)c - (double)d);
    *pfOut = ch2::dSingle(v);
    return CH2_SUCCESS;
}

// Reads the header record at the cursor in pChart and derives scale and field limits from it. If
// the record is of another type or too short, pHeader stays untouched; the cursor is handed back
// in either case. pBlock may be null.
ERRORCODE ch2_ReadMapHeader(CHARTCONTEXT2* pChart, SINT iMapIndex, const ADDRESSBLOCK2* pBlock,
                            MAPHEADER2* pHeader) {
    RECORDCONTEXT2 r = {};
    r.sChartContext = *pChart;
    CHARTCONTEXT2* c = &r.sChartContext;
    // Addresses from the block's first to its last, both included, are read from the resident
    // copy, where positions count from the block's start: with a start of 1000, address 1200
    // becomes 200. The cursor handed back is then relative as well.
    if (pBlock && c->Address >= pBlock->ulEBSA && c->Address <= pBlock->ulEBEA) {
        c->ReadingType = CH2_READ_RESIDENT;
        c->Address -= pBlock->ulEBSA;
    } else {
        c->ReadingType = CH2_READ_PLAIN;
    }
    const SINT type = GetRecordTypeAndLength(&r);
    if (type != CH2_REC_MAP_HEADER || !ch2::bFits(&r, kHeaderBody)) {
        *pChart = *c;
        return CH2_NOT_A_MAP_HEADER;
    }
    MAPHEADER2* h = pHeader;
    h->iChartDeviceId = c->ChartId;
    h->iMapId = iMapIndex;
    // Stays 0 unless the end of the function can derive a scale.
    h->iMaxScale = 0;
    h->usMapCode = ch2_ReadWord(c);
    h->usMapType = (SINT16)ch2_ReadWord(c);
    h->slLeftInMercatorMeters = ch2::slReadSigned(c);
    h->slBottomInMercatorMeters = ch2::slReadSigned(c);
    h->slRightInMercatorMeters = ch2::slReadSigned(c);
    h->slTopInMercatorMeters = ch2::slReadSigned(c);
    h->usMapTitle = ch2_ReadWord(c);
    h->usMapNotes = ch2_ReadWord(c);
    h->slResolutionX = ch2::slReadSigned(c);
    h->slResolutionY = ch2::slReadSigned(c);
    h->usIntendedUsage = ch2_ReadWord(c);
    h->usUsageLimitations = ch2_ReadWord(c);
    h->slRangeUpper = ch2::slReadSigned(c);
    h->slRangeLower = ch2::slReadSigned(c);
    h->ulAddressOfSpatialDataRecordForMap = ch2_ReadLong(c);
    h->ulAddrOfTheFirstMapLayerRec = ch2_ReadLong(c);
    *pChart = *c;
    // Defaults that remain when the map's extent or resolution does not allow the calculation
    // below; those early returns still report CH2_SUCCESS.
    h->sEnvLim = {6, 14};
    h->fMaxField = 6.0;
    h->fMinField = -14.0;
    // From here on the header holds the resolution times 16384, and the scale below is derived
    // from this value, not from the stored one.
    h->slResolutionX = ch2::s32ShiftLeft(h->slResolutionX, 14);
    h->slResolutionY = ch2::s32ShiftLeft(h->slResolutionY, 14);
    const SLONG l = h->slLeftInMercatorMeters, rt = h->slRightInMercatorMeters;
    const SLONG b = h->slBottomInMercatorMeters, t = h->slTopInMercatorMeters;
    if (l < -NV_MAX_X || l > NV_MAX_X || rt < -NV_MAX_X || rt > NV_MAX_X || b < -NV_MAX_Y_BEARING ||
        b > NV_MAX_Y_BEARING || t < -NV_MAX_Y_BEARING || t > NV_MAX_Y_BEARING)
        return CH2_SUCCESS;
    // A map without a size has no scale to derive (the zoom refuses it with 0x810B).
    if (h->slResolutionX <= 0 || h->slResolutionY <= 0) return CH2_SUCCESS;
    // The factor turns the natural logarithm into one to base 2, and the tiny addend is there for
    // exact powers of two, which floor could otherwise put one step too low. A stored resolution
    // of 1 gives 16384 / 512 = 32 and so a scale of 5.
    h->iMaxScale = ch2::s32Trunc(floor(pow(2.0, -52) + log(h->slResolutionY / 512.0) * 1.4426950420544162));
    // Scales the map's height by the ratio of the resolutions: 3000 becomes 1500 when Y is twice
    // X.
    const S32 height = ch2::s32Trunc((double)(t - b) / ((double)h->slResolutionY / (double)h->slResolutionX));
    const S64 top64 = (S64)b + height;
    // A top beyond the 32-bit range is beyond the Mercator range too: the field stays refused.
    const SLONG top = top64 > 2147483647 ? 2147483647 : (top64 < -2147483647 ? -2147483647 : (SLONG)top64);
    // With equal scales the divisor is 1, which gives the maximum. The second call divides the
    // same distance by 2 to the power iMaxScale, so a scale of 5 makes the minimum 1/32 of the
    // maximum. If the first call fails, the minimum keeps its default.
    if (!CH2_bIsError(ch2_CalcField(b, top, h->iMaxScale, h->iMaxScale, &h->fMaxField)))
        ch2_CalcField(b, top, h->iMaxScale, 0, &h->fMinField);
    return CH2_SUCCESS;
}

// Empties the slots up to iMaxMaps, used or not, so iMaxMaps must be set. Code, type, title,
// notes, usage and limitations of each header survive.
ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* pMapDirectory) {
    pMapDirectory->iNumOfMaps = 0;
    for (SINT i = 0; i < pMapDirectory->iMaxMaps; i++) {
        MAPHEADER2& h = pMapDirectory->sMapHeader[i];
        // The copy has to be taken before memset wipes the slot.
        const MAPHEADER2 kept = h;
        memset(&h, 0, sizeof h);
        h.usMapCode = kept.usMapCode;
        h.usMapType = kept.usMapType;
        h.usMapTitle = kept.usMapTitle;
        h.usMapNotes = kept.usMapNotes;
        h.usIntendedUsage = kept.usIntendedUsage;
        h.usUsageLimitations = kept.usUsageLimitations;
    }
    return CH2_SUCCESS;
}

// The directory is a list of four-byte map addresses, so the count is the record's length divided
// by 4.
ERRORCODE ch2_GetMapDirectoryCount(CHARTCONFIG2* pChartConfig, SINT* piCount) {
    const SINT id = pChartConfig->iChartId;
    if (ch2_ChartPresence(id) != CH2_SUCCESS) return CH2_NOT_PRESENT;
    RECORDCONTEXT2 r;
    if (!bFind(id, CH2_REC_MAP_DIRECTORY, &r)) return CH2_NO_MAP_DIRECTORY;
    *piCount = (SINT)(r.ulRecordLength / 4);
    // A second look at the end: if the chart went away during the read, the caller learns it from
    // the status, although the count is already written.
    return ch2_ChartPresence(id);
}

// Appends the chart's map headers behind those already in the directory, so several charts can
// share one. iMapId in each header is the index within its own chart, not the slot.
ERRORCODE ch2_LoadMapDirectory(CHARTCONFIG2* pChartConfig, MAPDIRECTORY2* pMapDirectory, SINT* piCount) {
    const SINT id = pChartConfig->iChartId;
    if (ch2_ChartPresence(id) != CH2_SUCCESS) return CH2_NOT_PRESENT;
    RECORDCONTEXT2 r;
    if (!bFind(id, CH2_REC_MAP_DIRECTORY, &r)) return CH2_NO_MAP_DIRECTORY;
    const UINT32 n = r.ulRecordLength / 4;
    ERRORCODE status = CH2_SUCCESS;
    // A directory full on entry has no slot to write into.
    if (n > 0 && pMapDirectory->iNumOfMaps >= pMapDirectory->iMaxMaps) status = CH2_DIRECTORY_FULL;
    for (UINT32 i = 0; i < n && status == CH2_SUCCESS; i++) {
        CHARTCONTEXT2 header = {id, ch2_ReadLong(&r.sChartContext), CH2_READ_PLAIN};
        const ERRORCODE read = ch2_ReadMapHeader(&header, (SINT)i, &pChartConfig->sAddressBlock,
                                                 &pMapDirectory->sMapHeader[pMapDirectory->iNumOfMaps]);
        // Headers read before the error stay in the directory and are counted in iNumOfMaps, but
        // *piCount is not written.
        if (CH2_bIsError(read)) return read;
        pMapDirectory->iNumOfMaps++;
        // Leaves before the check for space, so a directory that the last map just fills is no
        // error: ten maps in ten slots succeed, an eleventh gives CH2_DIRECTORY_FULL after the
        // tenth.
        if (i + 1 == n) {
            status = read;
            break;
        }
        if (pMapDirectory->iNumOfMaps >= pMapDirectory->iMaxMaps) status = CH2_DIRECTORY_FULL;
    }
    // The total of the directory, including maps from earlier calls. The pointer may be null.
    if (piCount) *piCount = pMapDirectory->iNumOfMaps;
    // A chart that is gone takes precedence over a full directory.
    if (ch2_ChartPresence(id) != CH2_SUCCESS) return CH2_NOT_PRESENT;
    return status;
}

ERRORCODE ch2_GetMapHeader(const MAPCONTEXT2* pMap, MAPHEADER2* pHeader) {
    DD_UTIL_Memcpy(pHeader, &pMap->sMapHeader, sizeof *pHeader);
    return CH2_SUCCESS;
}

// Replaces only the header, and with it the address where ch2_GetLayer and ch2_CountLayers start.
// The layer count and position in pMap still belong to the previous map until those two are called
// again.
ERRORCODE ch2_SetMapHeader(MAPCONTEXT2* pMap, const MAPHEADER2* pHeader) {
    DD_UTIL_Memcpy(&pMap->sMapHeader, pHeader, sizeof *pHeader);
    return CH2_SUCCESS;
}

// The ids become -1 and not 0, because 0 is the index of a chart's first map.
ERRORCODE ch2_ClearMapHeader(MAPCONTEXT2* pMap) {
    pMap->usNumberOfLayers = 0;
    pMap->usCurrentLayerNumber = 0;
    memset(&pMap->sMapHeader, 0, sizeof pMap->sMapHeader);
    pMap->sMapHeader.iChartDeviceId = -1;
    pMap->sMapHeader.iMapId = -1;
    return CH2_SUCCESS;
}

// Notes the address range of the directory's body for ch2_GetPortPagesAddress. If the chart is
// absent at the start, pPortPages is left as it was.
ERRORCODE ch2_LoadPortPagesDirectory(SINT iChartId, PORTPAGESCONTEXT2* pPortPages) {
    if (ch2_ChartPresence(iChartId) != CH2_SUCCESS) return CH2_NOT_PRESENT;
    // With all bits set, the position lies beyond the end, so reading without iFirst = 1 yields
    // CH2_NO_MORE_PORT_PAGES.
    pPortPages->ulNextAddress = 0xFFFFFFFFu;
    RECORDCONTEXT2 r;
    if (!bFind(iChartId, CH2_REC_PORT_PAGES_DIRECTORY, &r)) {
        // The mark by which ch2_GetPortPagesAddress recognizes that there is no directory.
        pPortPages->iChartId = -1;
        pPortPages->ulBeginAddress = 0xFFFFFFFFu;
        pPortPages->ulEndAddress = 0xFFFFFFFFu;
        return CH2_NO_PORT_PAGES;
    }
    pPortPages->iChartId = iChartId;
    pPortPages->ulBeginAddress = r.ulRecordAddress;
    pPortPages->ulEndAddress = r.ulNextRecordAddress;
    return ch2_ChartPresence(iChartId);
}

// Returns one four-byte address per call, starting over when iFirst is 1. *pulAddress is preset to
// all ones, which remains when nothing could be read.
ERRORCODE ch2_GetPortPagesAddress(PORTPAGESCONTEXT2* pPortPages, UINT32* pulAddress, SINT iFirst) {
    *pulAddress = 0xFFFFFFFFu;
    if (pPortPages->iChartId == -1) return CH2_NO_PORT_PAGES;
    if (iFirst == 1) pPortPages->ulNextAddress = pPortPages->ulBeginAddress;
    // The last whole address read (also a body that ends in part of one, or no first call yet).
    if ((U64)pPortPages->ulNextAddress + 4 > pPortPages->ulEndAddress) return CH2_NO_MORE_PORT_PAGES;
    if (ch2_ChartPresence(pPortPages->iChartId) != CH2_SUCCESS) return CH2_NOT_PRESENT;
    CHARTCONTEXT2 c = {pPortPages->iChartId, pPortPages->ulNextAddress, CH2_READ_PLAIN};
    *pulAddress = ch2_ReadLong(&c);
    pPortPages->ulNextAddress += 4;
    // Asked again after the read, because the value cannot be relied on if the chart went away
    // meanwhile.
    if (ch2_ChartPresence(pPortPages->iChartId) != CH2_SUCCESS) return CH2_NOT_PRESENT;
    return CH2_SUCCESS;
}
