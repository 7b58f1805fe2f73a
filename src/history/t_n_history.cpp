#include "history/t_n_history.h"

#include <initializer_list>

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

LAYER_ID resolve(LAYER_ID v) {
    return v == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : v;
}

bool in(LAYER_ID v, std::initializer_list<S32> list) {
    for (S32 x : list)
        if (x == (S32)v) return true;
    return false;
}

void askFishingMode(void (*pYes)(void)) {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    T_MESSAGEBOX_vSetupConfMessageNoTitle(Fishing_Mode_String1[nCurrentLanguage()],
                                          T_N_HISTORY_vFishingModeChangeCancel, pYes, TRUE, 30);
    L_CLOCK_Sleep(100);
}

}  // namespace

BOOLEAN T_N_HISTORY_bIsNadrelImageViewWithoutSplit(LAYER_ID eView) {
    return in(resolve(eView), {23, 26, 39, 40, 54, 59, 61});
}

BOOLEAN T_N_HISTORY_bIsLatrelImageViewWithoutSplit(LAYER_ID eView) {
    return in(resolve(eView), {24, 36, 39, 40, 61});
}

BOOLEAN T_N_HISTORY_bInLatrelImageView(void) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    const SPLIT_WINDOW_TYPE pane = U_VIEW_eCurrentSplit();
    if (in(view, {24, 36})) return TRUE;
    if (in(view, {39, 40})) return pane == SPLIT_LEFT_WINDOW;
    return view == CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY && pane == SPLIT_RIGHT_WINDOW;
}

BOOLEAN T_N_HISTORY_bInNadrelImageView(void) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    const SPLIT_WINDOW_TYPE pane = U_VIEW_eCurrentSplit();
    if (view == NADRELIMAGING_VIEW_PRIORITY) return TRUE;
    if (in(view, {26, 39, 40, 59, 61})) return pane == SPLIT_RIGHT_WINDOW;
    return in(view, {37, 54}) && pane == SPLIT_LEFT_WINDOW;
}

BOOLEAN T_N_HISTORY_bIsSideOrDownView(LAYER_ID eView) {
    return in(eView, {23, 24, 26, 36, 39, 40, 54, 56, 59, 61});
}

BOOLEAN T_N_HISTORY_bIs2DiewWithoutSplit(LAYER_ID eView) {
    return in(resolve(eView), {21, 22, 26, 29, 30, 32, 53, 63, 68, 69, 70, 71, 72, 73, 76, 77});
}

BOOLEAN T_N_HISTORY_bGetNon360VKOrQuadViewLastVisited(void) {
    return TRUE;
}

BOOLEAN T_N_HISTORY_bIsVantrekDataEnabled(void) {
    return FALSE;
}

BOOLEAN T_N_HISTORY_bGetCompositeWKMode(void) {
    return s_bCompositeWKMode.load();
}

U8 T_N_HISTORY_u8CurrentTransducer(void) {
    return (U8)(s_db_TransducerSelect.load() & 0xFF);
}

float T_N_HISTORY_fGetLowerRangeForDisplay(void) {
    float fLower = 0;
    H_DATABASE_bFetchFloat(FCC("SSLD"), &fLower);
    if (T_N_PING_bAutoDepthRange(fLower, T_N_HISTORY_eDepthUnits()))
        fLower = s_fCurrentDisplayedLowerRange.load();
    return fLower;
}

U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void) {
    const double dFeet = dConvertFromInternal(T_N_HISTORY_fGetLowerRangeForDisplay(), D_DEPTH, U_FEET) + 0.5;
    // A setting read back from storage may be anything: keep the result within the field.
    if (!(dFeet > 0)) return 0;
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
