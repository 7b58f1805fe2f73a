// What loading a lake calls of the species file and the searches, not built yet: no species are
// read, and clearing the result zeroes it.

#include <cstring>

#include "lakechart/vyd_fishsearch.h"

BOOLEAN CFishSearch::bParseXmlFile(const char*) {
    memset(&m_sFishSearchInfo, 0, sizeof m_sFishSearchInfo);
    return FALSE;
}

void CFishSearch::vClearSearchResult() {
    memset(VydResult, 0, sizeof VydResult);
    m_s32MatchCount = 0;
    m_bLakeSearchFinished = false;
    m_s32VydSearchSeqNo++;
}
