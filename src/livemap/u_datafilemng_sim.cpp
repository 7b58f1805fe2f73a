// The simulated log: the recorded test track moved to the simulation origin and played in a loop.
#include "livemap/testdata.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_internal.h"
#include "runtime/l_log.h"

namespace {

constexpr double kTrackLat = 57.8253666;
constexpr double kTrackLong = 11.6242166;

BOOLEAN s_bZQLSimulationMode = FALSE;
double s_dSimulationLat = 34.10404;
double s_dSimulationLong = -84.20632;

void vFill(void) {
    DataFileMng_Struct& m = DataFileMng;
    vInitTestData();
    const int last = GetTestDataCount();
    for (int i = 0; i <= last && i < DATAFILEMNG_ACTIVE_LOG_SIZE; i++) {
        // Shifts the recorded track so that a sample at kTrackLat lands on the simulation origin:
        // with the default origin the latitude shift is 34.10404 - 57.8253666 = -23.7213266
        // degrees. Longitude gets its own shift in the same way.
        m.dSimLogLat[i] = (s_dSimulationLat - kTrackLat) + GetLat();
        m.dSimLogLong[i] = (s_dSimulationLong - kTrackLong) + GetLong();
        m.fSimLogDpt[i] = (float)GetDpt();
    }
    // The last index is inclusive, as in the loop above and the wrap in
    // U_DATAFILEMNG_bGetNextSimulationData. The index of -1 makes the next read start at sample 0.
    m.s32SimLogMax = last;
    m.s32SimLogIndex = -1;
}

}  // namespace

BOOLEAN DATAFILEMNG_bSimulating(void) {
    return s_bZQLSimulationMode;
}

void U_DATAFILEMNG_vInitSimulation(void) {
    // A maximum of 0 stands for "not filled yet", so repeated calls keep the track and the playing
    // position.
    if (s_bZQLSimulationMode && DataFileMng.s32SimLogMax == 0) vFill();
}

BOOLEAN U_DATAFILEMNG_bGetSimulationMode(void) {
    return s_bZQLSimulationMode;
}

void U_DATAFILEMNG_vSetSimulationMode(BOOLEAN bSimulation) {
    // Cleared first, or the call below would take the old track as still good and skip the refill.
    DataFileMng.s32SimLogMax = 0;
    s_bZQLSimulationMode = bSimulation ? TRUE : FALSE;
    U_DATAFILEMNG_vInitSimulation();
    log_me("[%d]%s: simulation mode %s\n", __LINE__, __func__, bSimulation ? "ON" : "OFF");
}

void U_DATAFILEMNG_vSetSimulationPosition(double dLat, double dLong) {
    s_dSimulationLat = dLat;
    s_dSimulationLong = dLong;
    // The stored samples already hold the old origin, so they are dropped and built again; with
    // simulation off they stay empty until it is switched on.
    DataFileMng.s32SimLogMax = 0;
    U_DATAFILEMNG_vInitSimulation();
    log_me("[%d]%s: sim lat %f, sim long %f\n", __LINE__, __func__, dLat, dLong);
}

void U_DATAFILEMNG_vGetSimulationPosition(double* pdLat, double* pdLong) {
    *pdLat = s_dSimulationLat;
    *pdLong = s_dSimulationLong;
}

BOOLEAN U_DATAFILEMNG_bGetNextSimulationData(double* pdLat, double* pdLong, float* pfDepth) {
    DataFileMng_Struct& m = DataFileMng;
    if (m.s32SimLogMax < 1) return FALSE;
    if (m.s32SimLogIndex < 0 || m.s32SimLogIndex > m.s32SimLogMax) m.s32SimLogIndex = 0;
    const S32 i = m.s32SimLogIndex;
    *pdLat = m.dSimLogLat[i];
    *pdLong = m.dSimLogLong[i];
    *pfDepth = m.fSimLogDpt[i];
    // Steps past the sample just returned and wraps after the last one: with a maximum of 3 the
    // indices run 0, 1, 2, 3, 0.
    if (++m.s32SimLogIndex > m.s32SimLogMax) m.s32SimLogIndex = 0;
    return TRUE;
}
