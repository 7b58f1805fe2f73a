// Depth units: thresholds from the user's unit into a chart layer's, spot soundings into the
// user's unit, and the printing of a sounding.

#include <string.h>

#include "vectorkit/pl_defs.h"
#include "vectorkit/ut_string.h"

namespace {

// Rows: user unit 1..3; columns: chart unit 2..4; value x factor / 1024.
const SLONG kFactor[3][3] = {{1, 3359, 560}, {312, 1, 170}, {1871, 6141, 1}};

// Both tables are indexed by the sounding units 0 to 2, and a conversion goes through metres, so
// three factors each way cover every pair.
const double kToMetres[3] = {1.0, 0.3048000000012192, 1.8280867578532185};
const double kFromMetres[3] = {1.0, 3.280839895, 0.54701999};
// The same depth, 30 metres, in each unit; beyond it a sounding is flagged as whole number only.
const double kWholeAbove[3] = {30.0, 98.42519685, 16.4105997};

}  // namespace

// Thresholds are scaled in place; 100 (10.0 m) for a chart in feet gives 100 x 3359 / 1024 = 328,
// or 32.8 ft, with the fraction cut off. On a bad unit the value stays as it was.
ERRORCODE pl_ConvertDepthValue(SLONG* pslValue, SINT iChartUnit, PL_DEPTHUNIT eUserUnit) {
    if (eUserUnit < PL_METERS || eUserUnit > PL_FATHOMS || iChartUnit < 2 || iChartUnit > 4)
        return PL_BAD_DEPTH_UNIT;
    const SLONG f = kFactor[eUserUnit - 1][iChartUnit - 2];
    // Factor 1 marks equal units, which must skip the division by 1024. The product is taken in 64
    // bits so that a large threshold can't overflow.
    if (f != 1) *pslValue = (SLONG)((S64)*pslValue * f / 1024);
    return PL_SUCCESS;
}

// Rounds to thousandths, then cuts to tenths: 12.39 in equal units gives k = 12390, whole 12,
// tenths 3.
ERRORCODE ConvertSpotSoundings(DOUBLE dDepth, SINT iFrom, SINT iTo, UINT32* pulWhole, SINT* piTenths,
                               UCHAR* pucFlags) {
    const SINT from = iFrom >= 0 && iFrom <= 2 ? iFrom : 0, to = iTo >= 0 && iTo <= 2 ? iTo : 0;
    double d = dDepth < 0 ? -dDepth : dDepth;
    if (from != to) d = d * kToMetres[from] * kFromMetres[to];
    // Card values are bounded; the clamp keeps the conversion defined for any input.
    const double scaled = 0.5 + d * 1000;
    // Only a NaN differs from itself, and it becomes 0.
    const UINT32 k = !(scaled == scaled) ? 0 : scaled >= 4294967295.0 ? 4294967295u : (UINT32)scaled;
    *pulWhole = k / 1000;
    *piTenths = (SINT)((k % 1000) / 100);
    UCHAR flags = 0;
    if (dDepth < 0) flags |= 2;
    if (*piTenths == 0 || d > kWholeAbove[to]) flags |= 1;
    *pucFlags = flags;
    return PL_SUCCESS;
}

void PrintSpotSoundings(PLTK_WINDOWINFO* pWindow, SINT x, SINT y, BOOL bDrying, UINT32 ulWhole, SINT iTenths,
                        PL_TOGGLE eLargePrint) {
    GR_CONTEXT* gc = pWindow->ptrGC;
    const bool large = eLargePrint == PL_TOGGLE_ON;
    char text[16];
    ut_itoa((S32)(ulWhole > 2147483647u ? 2147483647u : ulWhole), text, 10);
    const FONTINDEX font = large ? 4 : 1;
    const SINT w = gr_GetFontWidth(font), h = gr_GetFontHeight(font), desc = gr_GetFontDescender(font);
    const SINT len = (SINT)strlen(text);
    // A tenths value of -1 means no decimal digit; otherwise one more full character width is
    // reserved, so the pair is centred as a whole.
    const SINT width = w * len + (iTenths != -1 ? w : 0);
    x -= width / 2;
    y -= (h - desc) / 2;
    if (GL_bIsError(gr_SetFontType(gc, font))) return;
    gr_SetAbsPenPos(gc, x, y);
    if (GL_bIsError(gr_PrintString(gc, text))) return;
    if (bDrying) {
        gr_SetAbsPenPos(gc, x, y - 1);
        if (GL_bIsError(gr_PrintString(gc, "_"))) return;
    }
    if (iTenths != -1) {
        if (GL_bIsError(gr_SetFontType(gc, large ? 3 : 0))) return;
        const char digit[2] = {(char)('0' + (iTenths % 10 + 10) % 10), 0};
        gr_SetAbsPenPos(gc, x + w * len, y - 2);
        gr_PrintString(gc, digit);
    }
}
