/*
 * Answers other tasks' questions about the sonar picture from shared atomics and the settings
 * database, and carries out small menu actions. The fishing mode actions do not switch the mode
 * themselves: they hand the change function to a confirmation box.
 */
#include "history/t_n_history.h"

#include "history/t_n_history_fishing.h"
#include "history/t_n_history_state.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "texts/u_text_history.h"

namespace {

void askFishingMode(void (*pYes)(void)) {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    T_MESSAGEBOX_vSetupConfMessageNoTitle(Fishing_Mode_String1[nCurrentLanguage()],
                                          T_N_HISTORY_vFishingModeChangeCancel, pYes, TRUE, 30);
    L_CLOCK_Sleep(100);
}

}  // namespace

BOOLEAN T_N_HISTORY_bGetNon360VKOrQuadViewLastVisited(void) {
    return TRUE;
}

BOOLEAN T_N_HISTORY_bGetCompositeWKMode(void) {
    return s_bCompositeWKMode.load();
}

U8 T_N_HISTORY_u8CurrentTransducer(void) {
    // Only the low byte of the stored selection is returned.
    return (U8)(s_db_TransducerSelect.load() & 0xFF);
}

float T_N_HISTORY_fGetLowerRangeForDisplay(void) {
    float fLower = 0;
    H_DATABASE_bFetchFloat(FCC("SSLD"), &fLower);
    // A failed fetch leaves fLower at 0, which goes through this same test.
    if (T_N_PING_bAutoDepthRange(fLower, T_N_HISTORY_eDepthUnits()))
        fLower = s_fCurrentDisplayedLowerRange.load();
    return fLower;
}

U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void) {
    // The added 0.5 turns the truncating cast below into rounding: 12.6 feet becomes 13.1 and
    // returns 13.
    const double dFeet = dConvertFromInternal(T_N_HISTORY_fGetLowerRangeForDisplay(), D_DEPTH, U_FEET) + 0.5;
    // A setting read back from storage may be anything: keep the result within the field.
    if (!(dFeet > 0)) return 0;
    // NaN has already left through the negated test above. Casting a double too large for U32 is
    // undefined in C++, so such values are capped first.
    if (!(dFeet < 4294967295.0)) return 0xFFFFFFFFu;
    return (U32)dFeet;
}

void T_N_HISTORY_vResetBottomZoom(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    s_bTrackBottomZoom = TRUE;
    T_MENU_vRemoveMenus();
}

void T_N_HISTORY_vActionOpenWater(void) {
    askFishingMode(T_N_HISTORY_vChangeToOpenWater);
}

void T_N_HISTORY_vActionIceFishing(void) {
    askFishingMode(T_N_HISTORY_vChangeToIceFishing);
}
