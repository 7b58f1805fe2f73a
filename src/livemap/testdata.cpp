/*
 * Copies a constant track into a working table and replays it in a loop through one shared cursor.
 * Reading the depth advances that cursor, so latitude and longitude must be read first.
 */
#include "livemap/testdata.h"

namespace {

const double kTrack[1216][3] = {
#include "livemap/testdata_track.inc"
};

double m_SData[1216][3];
int m_nCount = 0;
int m_nNextToRead = 0;

}  // namespace

void vInitTestData(void) {
    for (int i = 0; i < 1216; i++)
        for (int k = 0; k < 3; k++) m_SData[i][k] = kTrack[i][k];
    m_nNextToRead = 0;
    m_nCount = 1215;
}

double GetLat(void) {
    return m_SData[m_nNextToRead][0];
}

double GetLong(void) {
    return m_SData[m_nNextToRead][1];
}

double GetDpt(void) {
    const double d = m_SData[m_nNextToRead][2];
    if (++m_nNextToRead > m_nCount) m_nNextToRead = 0;
    return d;
}

int GetTestDataCount(void) {
    return m_nCount;
}
