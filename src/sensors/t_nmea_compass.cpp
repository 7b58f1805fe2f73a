// The heading compass: its menu items, the hard-iron calibration and the requests that other
// tasks post to the NMEA task, which alone talks to the compass's port.
#include <atomic>

#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/u_mail.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/t_nmea_setup.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nmea.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"

namespace {

// Normal-mode commands still to try after a calibration stop; NMEA task only.
int s_nNormalModeTries = 0;
// Each call of T_NMEA_vCompassNormalModeRetry uses up one of these.
constexpr int kNormalModeTries = 10;

// The meaning of value depends on cmd. If no mail can be allocated the command is lost and the
// caller is not told.
void vPost(CMD_ID cmd, S32 value) {
    auto* m = U_MAIL_pNew<COMPASS_MSG>(cmd);
    if (!m) return;
    m->s32CompassCmd = value;
    U_MAIL_bPost(M_NMEA, m, MSG_PRIORITY_NORMAL);
}

}  // namespace

// Safe to call repeatedly: menus change only when the wanted state differs from s_bCompassMenusOn,
// so no item is registered twice in a row.
void T_NMEA_vUpdateNavCompassMenus(void) {
    static const MENU_LIMITS OffsetLimits = {U_NONE, -30.0f, 30.0f, 1.0f};
    static const MENU_TEXT aHeadingLineChoices[] = {Off, On};
    static const U32 aHeadingLineValues[] = {0, 1};
    BOOLEAN wanted = FALSE;
    H_DATABASE_bFetchBoolean(FCC("IPCD"), &wanted);
    // An identified compass overrides the stored "IPCD"; a failed fetch leaves FALSE.
    if (s_bcompassIdentified) wanted = TRUE;
    // Reduced to exactly TRUE or FALSE, because the next line compares for equality and another
    // non-zero value would look like a change.
    wanted = wanted ? TRUE : FALSE;
    if (wanted == s_bCompassMenusOn) return;
    s_bCompassMenusOn = wanted;
    if (!wanted) {
        U_MENU_bUnregisterMainMenuItem(Heading_Offset, Nav_Tab);
        U_MENU_bUnregisterMainMenuItem(Heading_Line, Nav_Tab);
        return;
    }
    U_MENU_bRegisterMainSliderMenu(Heading_Offset, Nav_Tab, MENU_HEADING_OFFSET, FCC("SCHO"), &OffsetLimits,
                                   nullptr, nullptr, nullptr, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Heading_Line, Nav_Tab, MENU_HEADING_LINE, FCC("SNHL"), 2,
                                     aHeadingLineChoices, aHeadingLineValues, M_ADVANCED);
    // The stored values are themselves codes of other entries: "BPTH" holds the code "IPTH", not a
    // pitch angle.
    H_DATABASE_bUpdateEverythingU32(FCC("BPTH"), FCC("IPTH"), P_NORMAL, D_FCID, Compass_Pitch, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("BROL"), FCC("IROL"), P_NORMAL, D_FCID, Compass_Roll, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("BHDI"), FCC("IHDC"), P_NORMAL, D_FCID, Compass_Heading,
                                    DB_NO_TIMEOUT);
    // Signalled last, so that whoever wakes finds all three entries in place.
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

// Menu actions run in the menu task: they only post the commands, in order, to the NMEA task.
void T_NMEA_vCompassCalibrationStart(void) {
    // Test mode is posted ahead of the calibration run, and both have the same priority.
    T_NMEA_vSetCompassMode(COMPASS_TEST_MODE);
    T_NMEA_vRunCompassTest(TEST_RUN_HARD_IRON_CAL);
    // Start and stop replace each other in the menu, so just the action that makes sense next is
    // offered.
    U_MENU_bUnregisterMainMenuItem(Compass_Calibration_Start, Accessories);
    U_MENU_bRegisterMainActionMenu(Compass_Calibration_Stop, Accessories, MENU_COMPASS_CALIBRATION,
                                   T_NMEA_vCompassCalibrationStop, FALSE, M_ADVANCED);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NMEA_vCompassCalibrationStop(void) {
    // No normal-mode command is posted here: T_NMEA_vSendQwexTestCmd arms it when it handles the
    // stop.
    T_NMEA_vRunCompassTest(TEST_STOP_HARD_IRON_CAL);
    U_MENU_bUnregisterMainMenuItem(Compass_Calibration_Stop, Accessories);
    U_MENU_bRegisterMainActionMenu(Compass_Calibration_Start, Accessories, MENU_COMPASS_CALIBRATION,
                                   T_NMEA_vCompassCalibrationStart, FALSE, M_ADVANCED);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// Arming again before the tries are used up sets the count back to ten.
void T_NMEA_vArmCompassNormalMode(void) {
    s_nNormalModeTries = kNormalModeTries;
}

// Sends at most one command per call, and may block for ten ticks while waiting for the answer. An
// answer to the third try takes the count from 10 to 7 and then to 0; after ten unanswered tries
// it gives up silently.
void T_NMEA_vCompassNormalModeRetry(void) {
    if (s_nNormalModeTries <= 0) return;
    s_nNormalModeTries--;
    if (T_NMEA_bSetQwexCompassMode(COMPASS_NORMAL_MODE)) s_nNormalModeTries = 0;
}

// Returns once the request is posted; the compass's answer does not come back to the caller.
void T_NMEA_vSetCompassMode(COMPASS_MODE eMode) {
    vPost(CMD_ID_COMPASS_MODE_CMD, eMode);
}

void T_NMEA_vSetCompassBaudRate(S32 baud) {
    vPost(CMD_ID_COMPASS_BAUD_RATE, baud);
}

// Other message types are ignored. The rate is not checked here; the functions that send it accept
// 1 to 10.
void T_NMEA_vSetCompassMsgRate(COMPASS_MSG_TYPE eMsg, S32 rateInHz) {
    if (eMsg == HDG_MSG)
        vPost(CMD_ID_COMPASS_HDG_RATE, rateInHz);
    else if (eMsg == PNR_MSG)
        vPost(CMD_ID_COMPASS_PNR_RATE, rateInHz);
}

void T_NMEA_vRunCompassTest(COMPASS_TEST eTest) {
    vPost(CMD_ID_COMPASS_TEST_CMD, eTest);
}
