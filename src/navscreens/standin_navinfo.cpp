// Stand-ins of the chart object info window (see the header).
#include "navscreens/standin_navinfo.h"

#include <stdarg.h>
#include <stdio.h>

#include <mutex>

namespace {

// Guards both s_answers and s_calls. It is not recursive, so no function may record a call while
// holding it.
std::mutex s_m;
T_NAV_INFO_STANDIN s_answers;
std::string s_calls;

// Returns a copy, so a look-up works from one consistent set of answers and the lock is free again
// before T_NAV_INFO_vRecordCall takes it.
T_NAV_INFO_STANDIN sAnswers() {
    std::lock_guard<std::mutex> lock(s_m);
    return s_answers;
}

}  // namespace

void T_NAV_INFO_vRecordCall(const char* pcFormat, ...) {
    // Formatted before the lock is taken. vsnprintf cuts a line at 255 characters plus the
    // terminator.
    char line[256];
    va_list a;
    va_start(a, pcFormat);
    vsnprintf(line, sizeof line, pcFormat, a);
    va_end(a);
    std::lock_guard<std::mutex> lock(s_m);
    s_calls += line;
    s_calls += "\n";
}

void T_NAV_INFO_vSetStandIn(const T_NAV_INFO_STANDIN& sAnswers) {
    std::lock_guard<std::mutex> lock(s_m);
    // The parameter hides the function of the same name here, so this copies the caller's struct.
    s_answers = sAnswers;
}

std::string T_NAV_INFO_sTakeCalls(void) {
    std::lock_guard<std::mutex> lock(s_m);
    std::string calls;
    // Swapping with an empty string takes and clears the log under one lock, so a call recorded by
    // another thread is neither lost nor returned twice.
    calls.swap(s_calls);
    return calls;
}

// The call is recorded whatever the answer. The outputs may be null and are written only on TRUE;
// the chart point must not be null, as it is read for the record.
BOOLEAN T_NAV_INFO_bGetPortAtCursor(const POINT* pChartPointMM, POINT* pPortPointMM, S32* pPortCode) {
    const T_NAV_INFO_STANDIN a = sAnswers();
    T_NAV_INFO_vRecordCall("PortAtCursor %d %d", (int)pChartPointMM->x, (int)pChartPointMM->y);
    if (!a.bPort) return FALSE;
    if (pPortPointMM) *pPortPointMM = a.ptPort;
    if (pPortCode) *pPortCode = a.s32PortCode;
    return TRUE;
}

// The outputs are reset even when the answer is TRUE: empty strings and chart id -1. A buffer of
// length 0 is left alone.
BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(const POINT* pPortPointMM, char* pFile, U32 u32FileLength,
                                          char* pMarina, U32 u32MarinaLength, S32* pChartId) {
    T_NAV_INFO_vRecordCall("PilotBookEntry %d %d", (int)pPortPointMM->x, (int)pPortPointMM->y);
    if (pFile && u32FileLength) pFile[0] = 0;
    if (pMarina && u32MarinaLength) pMarina[0] = 0;
    if (pChartId) *pChartId = -1;
    return sAnswers().bPilotBook;
}

// The three context pointers are ignored, so callers find them unchanged after a TRUE answer.
// bIsPortPos picks which of the two photo answers applies.
BOOLEAN T_NAV_INFO_bSearchForPhoto(const POINT* pPointMM, MAPCONTEXT2*, FEATURECONTEXT2*, RESOURCECONTEXT2*,
                                   BOOLEAN bIsPortPos) {
    T_NAV_INFO_vRecordCall("SearchForPhoto %d %d %d", (int)pPointMM->x, (int)pPointMM->y, (int)bIsPortPos);
    const T_NAV_INFO_STANDIN a = sAnswers();
    return bIsPortPos ? a.bPortPhoto : a.bPointPhoto;
}

void T_NAV_INFO_vFill(const POINT* pPointMM, const POSITION* pPosition) {
    T_NAV_INFO_vRecordCall("Fill %d %d %.6f %.6f", (int)pPointMM->x, (int)pPointMM->y, pPosition->lat,
                           pPosition->lon);
}

void T_NAV_INFO_vOpenPanoramicPhoto(const POINT* pPointMM, const POSITION* pPosition, BOOLEAN bIsPortPos) {
    T_NAV_INFO_vRecordCall("OpenPanoramicPhoto %d %d %.6f %.6f %d", (int)pPointMM->x, (int)pPointMM->y,
                           pPosition->lat, pPosition->lon, (int)bIsPortPos);
}

void T_NAV_INFO_vOpenPilotBook(const POINT* pPointMM) {
    T_NAV_INFO_vRecordCall("OpenPilotBook %d %d", (int)pPointMM->x, (int)pPointMM->y);
}

void T_NAV_INFO_vRedrawGraph(void) {
    T_NAV_INFO_vRecordCall("RedrawGraph");
}
