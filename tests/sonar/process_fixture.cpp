#include "process_fixture.h"

#include "runtime/u_convert.h"
#include "sonar/s_bottomtype.h"

namespace tessix_test {

void vInitProcessRuntime() {
    static bool s_bDone = false;
    if (!s_bDone) {
        s_bDone = true;
        vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
    }
    // Every time: the runtime reset after each test gives every queue its table shape back, and
    // Q_PING's there is two bytes wide, which keeps only the low half-word of a descriptor pointer.
    L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTOR_COUNT, nullptr, 0);
    g_u32SpeedOfSoundInWater = 1463;
    g_sProcess = PROCESS_STATE{};
    g_sProcess.s_BeamSelected = 255;
    g_sProcess.s_bSonarEnabled = TRUE;
    g_sProcess.s_bSelectTvgView = TRUE;
    g_sProcess.s_u32ExpAverageFactor = 3;
    g_sProcess.db_u32FishSensitivity = 5;
    g_sProcess.u8PescalCutOffThreshold83kHz = 100;
    g_sProcess.u8PescalCutOffThreshold50kHz = 80;
    g_sProcess.u8PescalCutOffThreshold200kHz = 160;
    g_sProcess.u8PescalCutOffThreshold455kHz = 255;
    vInitializeAccumulators();
    T_N_PROCESS_vInitDepthChoice();
    T_N_PROCESS_vInitColumns();
    T_N_PROCESS_vResetFilterState();
    T_N_PROCESS_vResetPingRate();
    S_BOTTOMTYPE_vReset();
}

float fMetresOfSample(U32 index) {
    return (float)(index * 26.0 * g_u32SpeedOfSoundInWater * 5e-7);
}

}  // namespace tessix_test
