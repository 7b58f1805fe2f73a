// Display settings read back from storage reach the sonar history as change notices: any value
// under any of its keys must leave every setting that picks a table entry inside its table.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fixtures/test_runtime.h"
#include "history/t_n_history_react.h"
#include "history/t_n_history_react_colour.h"
#include "history/t_n_history_state.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"

namespace {

const char kKeys[][5] = {
    "CVEW", "CVAS", "SSZW", "CSCH", "SDBW", "SDBO", "SIS1", "SC50", "VKRO", "SSQL", "SZC1", "SSDL",
    "SSSP", "SSRW", "SZRW", "SSRT", "SSRF", "SSCI", "SSFI", "SSFA", "SSZB", "SSLD", "SSUD", "SUDP",
    "SSWA", "SUDS", "SSZL", "SSBL", "SSBR", "SSSR", "VKOL", "IDEP", "CSPD", "SSTS", "SSSV", "SSEN",
    "CSBP", "SWKP", "SZWK", "CCST", "SICE", "SLNG", "IPUF", "SOFC", "OFBT", "SSS2", "S2SG", "SSWF",
    "SSBV", "STVG", "SA2D", "SSS8", "SSS5", "SSS4", "CPTS", "SSSC", "SSSS", "SSGC", "SDSC", "SDSS",
    "SDSN", "SDSL", "SDGC", "SWKF", "SVKF", "SCW3", "CICZ", "SCFB", "SCFE", "YCFE", "SCFT", "SCIE",
    "SCJE", "SCLL", "SCHU", "SC1L", "SCAU", "SM1L", "SCF1", "SCF4", "SICA", "SICR"};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

bool init() {
    opt_nolog = TRUE;
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_N_HISTORY_vResetState();
    T_N_HISTORY_vCreateHistoryBitmaps();
    // An ice-mode change re-registers the display keys, which first waits for a system state.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    return true;
}

FOURCHARID fcc(const char* k) {
    return (U32)(U8)k[0] | (U32)(U8)k[1] << 8 | (U32)(U8)k[2] << 16 | (U32)(U8)k[3] << 24;
}

void check() {
    const HISTORY_STATE& h = g_sHistory;
    const SONAR_VIEW_INFO& v = h.SonarViewInfo;
    const U32 units = v.unitsDepth;
    if (h.beamSelect > BEAM_COMBINED_2D || v.eQuadLayout > QUAD_LAYOUT_3_PANE_SLANTED || v.u32ZoomLevel > 3 ||
        v.BottomView > POST_PROCESS_INVERSE || h.eConeAngleSelection > Spectrum_15 ||
        h.eInterferenceRejection > IR_Setting6 || h.u32WKColor >= 20 || h.u32SideScanColor >= 20 ||
        h.eDataBoxOption > DATA_BOXES_ON || s_FishAlarmSize > 3 ||
        (units != U_METRES && units != U_FEET && units != U_FATHOMS))
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    // Records of one key byte and four value bytes, each stored and then noticed.
    for (size_t i = 0; i + 5 <= size; i += 5) {
        MESSAGE_NEW_DATA m = {};
        m.Header.Cmd = CMD_ID_NEW_DATA;
        m.FourCharId = fcc(kKeys[data[i] % kKeyCount]);
        memcpy(&m.dbValue.u32Val, data + i + 1, 4);
        m.bValid = TRUE;
        H_DATABASE_bUpdateValue(m.FourCharId, m.dbValue, P_NORMAL);
        L_MUTEX_LockWait(RES_S_INFO);
        T_N_HISTORY_vHandleNewData(&m.Header);
        L_MUTEX_Unlock(RES_S_INFO);
        check();
    }
    // The notices the reactions mailed the history to itself are not for this run.
    while (MsgHeader* mail = L_MBOX_Receive(M_HISTORY)) H_MEMORY_vDumpMail(mail);
    return 0;
}
