// Busy notice: a centred note over every view while a long store operation runs.

#include <atomic>

#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav.h"
#include "runtime/l_clock.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"
#include "view/t_view.h"

namespace {

// Written by the task that starts the work, read by others.
std::atomic<bool> s_bProcessingData{false};

// A language index outside the table, negative ones included, falls back to entry 0.
void vDrawNotice(BITMAP* pBitmap, const char* const* pText) {
    const int lang = nCurrentLanguage();
    U_DIALOG_vDrawDialog(pBitmap, pText[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0], U_MENU_pBold14(),
                         nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

}  // namespace

void T_NAV_vStartBusy(void) {
    s_bProcessingData = true;
    U_VIEW_bRegisterLayer(T_NAV_vBusyNoticeDisplay, NOTE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
    T_VIEW_vRequestExpeditedViewUpdate();
    // Blocks the calling task, giving the view time to draw the note before the caller begins its
    // long work. Without the pause, that work could start with no note on screen.
    L_CLOCK_Sleep(1000);
}

void T_NAV_vStopBusy(void) {
    s_bProcessingData = false;
    // Removes whatever is registered under NOTE_LAYER, so it belongs after the work that
    // T_NAV_vStartBusy announced.
    U_VIEW_bUnRegisterLayer(NOTE_LAYER);
}

void T_NAV_vRefreshBusy(void) {}

BOOLEAN T_NAV_bIsBusyNotice(void) {
    return s_bProcessingData;
}

void T_NAV_vSetBusyNotice(BOOLEAN notice) {
    // Changes only the flag: no layer is registered or removed, so T_NAV_bIsBusyNotice can report
    // TRUE with no note drawn.
    s_bProcessingData = notice != FALSE;
}

void T_NAV_vBusyNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    vDrawNotice(pBitmap, Busy_Notice);
}

void T_NAV_vBusyFormatNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    vDrawNotice(pBitmap, Format_Notice);
}
