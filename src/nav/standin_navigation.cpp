// Stand-ins of the navigation task's later parts (see the header).
#include "nav/standin_navigation.h"

#include <atomic>

#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_generic_tresset.h"
#include "menu/u_menu.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_conf.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "view/u_keyboard.h"

void T_NAV_vRegisterPremiumMenus(bool) {}

namespace {

// A key that is missing, invalid or false counts as no card.
bool present(FOURCHARID key) {
    BOOLEAN on = FALSE, valid = FALSE;
    return H_DATABASE_bFetchBoolean(key, &on, &valid) && valid && on;
}

// The chart task published the slot types: the layer list is rebuilt from the cards.
void vReviewCards(U32 u32Value) {
    // The list's keys and layer are taken down before its data is cleaned up below.
    if (T_CHART_SELECT_bIsLayerListUp()) {
        U_KEYBOARD_bUnregisterKeys(M_CHART_SELECT, 131070);
        U_VIEW_bUnRegisterLayer(NAV_CHART_SELECT_LAYER);
        U_MENU_vClearMenus();
    }
    T_CHART_SELECT_vCleanUp();
    // -1 means the type is not known yet, which the scan below accepts as a candidate.
    S32 type[2] = {-1, -1};
    H_DATABASE_bFetchS32(FCC("CSL0"), &type[0]);
    H_DATABASE_bFetchS32(FCC("CSL1"), &type[1]);
    // Any other value still closes and cleans up the list and resets the flags, but adds no cards.
    if (u32Value == 1) {
        const bool card[2] = {present(FCC("CSD0")), present(FCC("CSD1"))};
        U32 scan[2];
        // Scans a slot only if its card is present and its type is unknown or already TRESSET.
        // With both cards present and types -1 and some other type, scan becomes 1, 0.
        for (int i = 0; i < 2; i++) scan[i] = card[i] && (type[i] == -1 || type[i] == TRESSET) ? 1 : 0;
        BOOLEAN cs[2], ss[2];
        U_CHART_GENERIC_vSetupTresset(scan[0], scan[1], &cs[0], &cs[1], &ss[0], &ss[1]);
        for (int i = 0; i < 2; i++)
            if (cs[i]) {
                // The local copy changes along with the database, so the loop below does not add
                // this slot a second time as another card type.
                type[i] = TRESSET;
                H_DATABASE_bUpdateValueS32(i ? FCC("CSL1") : FCC("CSL0"), TRESSET, P_NORMAL);
            }
        // One load serves both slots, with a 1 for each slot the scan flagged.
        if (ss[0] || ss[1]) {
            T_NAV_vLoadVydLakelist(ss[0] ? 1 : 0, ss[1] ? 1 : 0);
            s_bLurecastAvailable = TRUE;
        }
        for (U32 i = 0; i < 2; i++)
            if (type[i] > 0 && type[i] != TRESSET) U_CHART_GENERIC_vAddCard((LK_MAP_CARD_TYPE)type[i], i);
    }
    // Both flags change only after the cards are added, so a reader that waits for them finds the
    // rebuilt list.
    H_DATABASE_bUpdateValueBoolean(FCC("CSLR"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CLMR"), TRUE, P_NORMAL);
    log_me("[%d]%s: CSLR to 0, CLMR to 1", __LINE__, __func__);
    if (type[0] > 0 || type[1] > 0) {
        // Without a stored index, grouping is taken from index 0.
        U32 base = 0;
        H_DATABASE_bFetchU32(FCC("CLMB"), &base);
        H_DATABASE_bUpdateValueU32(FCC("CLGB"), U_CHART_GENERIC_u32GetGroupingFromIndex(base), P_NORMAL);
    }
}

}  // namespace

// Every change is logged, but only "CSLR" starts a rebuild.
void T_NAV_vCardsChanged(FOURCHARID id, U32 u32Value) {
    log_me("[%d]%s: %08X = %u", __LINE__, __func__, (unsigned)id, (unsigned)u32Value);
    if (id == FCC("CSLR")) vReviewCards(u32Value);
}

void T_NAV_vShowWaterLevelOffset(float fOffset) {
    log_me("[%d]%s: water level offset %.2f", __LINE__, __func__, (double)fOffset);
}
