/*
 * Decides which beams are pinged for the windows on screen, and writes default band limits for a
 * selected transducer. vSelectPingMode reads the window assignments in g_sHistory, so it has to
 * run after they change; its result goes both to the ping list and to the bPinging flags, which
 * must agree outside playback. The band defaults travel the other way, into database keys, with
 * the interference rejection setting as the one piece of shared state reset alongside them.
 */
#include "history/t_n_history_pingselect.h"

#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping.h"
#include "texts/u_text_history.h"
#include "texts/u_text_menu.h"

namespace {

// A beam counts as shown when a window displays it directly or displays the beam it blends into,
// since that picture draws on its echoes too. The NO_BEAM test keeps a beam without a blend target
// from matching a window whose Beam is NO_BEAM.
bool shown(BEAM b) {
    const HISTORY_STATE& h = g_sHistory;
    const BEAM blend = h.sBeamInfo[b].beamBlend;
    for (const SONAR_WINDOW& w : h.SonarViewInfo.Window)
        if (w.Beam == b || (blend != NO_BEAM && w.Beam == blend)) return true;
    return false;
}

// The key has to be a literal of exactly four characters: the reference to a five-element array,
// terminating null included, makes other lengths fail to compile.
void writeU32(const char (&key)[5], U32 v) {
    H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL);
}

void writeFloat(const char (&key)[5], float v) {
    H_DATABASE_bUpdateValueFloat(FCC(key), v, P_NORMAL);
}

// The side-looking bands everyone gets unless the side transducer in use is 38.
void sideDefault(void) {
    U32 side = 0;
    // Only a successful read of 38 returns early, leaving the stored bands as they are. A failed
    // read writes the defaults.
    if (H_DATABASE_bFetchU32(FCC("YST3"), &side) && side == 38) return;
    writeFloat("SCAL", 1.15f);
    writeFloat("SCAU", 1.275f);
    writeU32("SCEL", 405);
    writeU32("SCEU", 535);
    writeU32("SCFL", 780);
    writeU32("SCFU", 860);
}

void ruleR(void) {
    U32 combined = 0;
    BOOLEAN valid = FALSE;
    // The 1.175/1.075 pair needs "SSCS" to be read, marked valid and equal to 5. A missing or
    // invalid value takes the other pair.
    if (H_DATABASE_bFetchU32(FCC("SSCS"), &combined, &valid) && valid && combined == 5) {
        writeFloat("SC1U", 1.175f);
        writeFloat("SC1L", 1.075f);
    } else {
        writeFloat("SC1U", 1.2f);
        writeFloat("SC1L", 1.1f);
    }
}

// Choices and values pair up by index, and both lengths must match the count of 2 given at
// registration.
const MENU_TEXT kVirtualRemoteChoices[] = {History_Torvane_Controls, History_Dovrig_Controls};
const U32 kVirtualRemoteValues[] = {0, 1};

}  // namespace

void vSelectPingMode(void) {
    HISTORY_STATE& h = g_sHistory;
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    const U8 transducer = S_TRANSDUCER_u8CurrentTransducer();
    if (state == STATE_PLAYBACK) {
        T_N_PING_vClearPingList(FALSE);
        // Bit b of the mask stands for beam b, so a mask of 5 marks beams 0 and 2. The flags
        // describe the recorded beams here, while the ping list stays empty.
        for (BEAM b = 0; b < STORED_BEAMS; b++) h.sBeamInfo[b].bPinging = (h.u32ReadBeamPingMask >> b) & 1;
        return;
    }
    const bool pos = state == STATE_POINT_OF_SALE;
    bool ping[STORED_BEAMS];
    const bool downOnlyView = h.CurrentView == NADRELIMAGING_VIEW_PRIORITY ||
                              h.CurrentView == CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY;
    // Beam 0 is wanted by the beam selection or by a window, but a down-only view with
    // u32WKPingsSource at 1 drops it even then.
    ping[0] = (h.beamSelect == 0 || h.beamSelect == BEAM_COMBINED_2D || shown(0)) &&
              !(h.u32WKPingsSource == 1 && downOnlyView);
    // Beam 1 depends on the transducer alone, not on the windows.
    ping[1] = transducer != 19 && transducer != 20;
    const bool latrel = S_TRANSDUCER_bIsLatrelImaging();
    // Beams 2 to 4 follow the windows, but point of sale and the matching imaging transducer keep
    // them on even when no window shows them.
    ping[2] = pos || shown(2) || latrel;
    ping[3] = pos || shown(3) || latrel;
    ping[4] = pos || shown(4) || S_TRANSDUCER_bIsNadrelImaging();
    // Cleared and refilled in one hold: the ping task never sees the list empty or half filled.
    L_MUTEX_LockWait(RES_PINGLIST);
    T_N_PING_vClearPingList(FALSE);
    for (BEAM b = 0; b < STORED_BEAMS; b++) {
        if (ping[b]) T_N_PING_bAddBeamToPingList(b, FALSE);
        // Written for unselected beams too, so a flag left from the previous selection or from
        // playback is cleared.
        h.sBeamInfo[b].bPinging = ping[b];
    }
    L_MUTEX_Unlock(RES_PINGLIST);
}

void T_N_HISTORY_vResetChirpFrequencies(U32 u32Transducer) {
    HISTORY_STATE& h = g_sHistory;
    const U32 t = u32Transducer;
    // The state and its database key are reset together so that they don't disagree after a
    // transducer change.
    h.eInterferenceRejection = IR_Setting_Off;
    writeU32("SICR", 0);
    log_me("[%d]%s: u32Transducer %d\n", 30, __func__, (int)t);

    const bool ice = (t >= 27 && t <= 31) || (t >= 33 && t <= 37);
    if (ice) {
        writeU32("SSSV", 1);
        writeU32("SCFT", 13);
        // "SCF5" and "SCF6" serve every cone angle except the two tested below, which swap in
        // their own pair of keys. The limits found there are copied to "SCHL" and "SCHU".
        FOURCHARID lo = FCC("SCF5"), hi = FCC("SCF6");
        if (h.eConeAngleSelection == Spectrum_21) {
            lo = FCC("SCF3");
            hi = FCC("SCF4");
        } else if (h.eConeAngleSelection == Spectrum_15) {
            lo = FCC("SCF1");
            hi = FCC("SCF2");
        }
        U32 l = 0, u = 0;
        H_DATABASE_bFetchU32(lo, &l);
        H_DATABASE_bFetchU32(hi, &u);
        writeU32("SCHL", l);
        writeU32("SCHU", u);
    } else {
        writeU32("SCLL", 40);
        writeU32("SCLU", 60);
        writeU32("SCML", 75);
        writeU32("SCMU", 95);
        // Within this group a few transducers narrow the band: 4 gets 180 to 220, 15 raises only
        // the lower limit and gets 185 to 225, and 2 keeps 175 to 225.
        if (t <= 18) {
            U32 hl = 175, hu = 225;
            if (t == 4 || t == 5 || t == 8 || t == 18) {
                hl = 180;
                hu = 220;
            } else if (t == 15) {
                hl = 185;
            }
            writeU32("SCHL", hl);
            writeU32("SCHU", hu);
            writeU32("SCTL", 440);
            writeU32("SCTU", 490);
        } else {
            writeU32("SCHL", 175);
            writeU32("SCHU", 225);
            writeU32("SCTL", 410);
            writeU32("SCTU", 500);
        }
    }
    writeU32("SC2L", 210);
    writeU32("SC2U", 300);

    // A zero l8 means no second band: "SC8L" and "SC8U" then keep the values they already have.
    auto wk = [](U32 l4, U32 u4, U32 l8, U32 u8) {
        writeU32("SC4L", l4);
        writeU32("SC4U", u4);
        if (l8) {
            writeU32("SC8L", l8);
            writeU32("SC8U", u8);
        }
    };
    auto side262 = [] {
        writeU32("SCBL", 210);
        writeU32("SCBU", 300);
    };
    // The float pair is passed upper limit first, the integer pairs lower limit first. A zero fl
    // leaves "SCFL" and "SCFU" untouched.
    auto sideBands = [](float a1u, float a1l, U32 el, U32 eu, U32 fl, U32 fu) {
        writeFloat("SCAU", a1u);
        writeFloat("SCAL", a1l);
        writeU32("SCEL", el);
        writeU32("SCEU", eu);
        if (fl) {
            writeU32("SCFL", fl);
            writeU32("SCFU", fu);
        }
    };
    // This chain is separate from the ice test above. Transducers 27 to 29 have no case of their
    // own, so they combine the cone angle band with the general defaults of the last branch.
    if (t == 36) {
        writeFloat("SC1U", 1.175f);
        writeFloat("SC1L", 1.075f);
        wk(420, 520, 800, 860);
        side262();
        sideBands(1.2f, 1.1f, 405, 505, 780, 840);
    } else if (t == 31) {
        ruleR();
        wk(420, 520, 800, 860);
        side262();
        sideBands(1.175f, 1.05f, 405, 505, 780, 840);
    } else if (t == 30 || t == 35) {
        ruleR();
        wk(420, 520, 800, 860);
        side262();
        sideDefault();
    } else if (t == 37) {
        writeFloat("SC1U", 1.175f);
        writeFloat("SC1L", 1.075f);
        wk(420, 520, 790, 850);
        side262();
        sideBands(1.125f, 1.025f, 400, 500, 790, 850);
    } else if (t == 33) {
        writeFloat("SC1U", 1.15f);
        writeFloat("SC1L", 1.075f);
        wk(440, 500, 0, 0);
        side262();
        sideDefault();
    } else if (t == 34) {
        writeFloat("SC1U", 1.275f);
        writeFloat("SC1L", 1.15f);
        wk(405, 535, 780, 860);
        side262();
        sideBands(1.15f, 1.075f, 440, 500, 0, 0);
    } else {
        writeFloat("SC1U", 1.275f);
        writeFloat("SC1L", 1.15f);
        wk(405, 535, 780, 860);
        side262();
        sideDefault();
    }
}

void T_N_HISTORY_vMenuVirtualRemoteSelect(BOOLEAN bEnable) {
    HISTORY_STATE& h = g_sHistory;
    if (bEnable) {
        U_MENU_bRegisterMainSelectorMenu(History_Virtual_Remote, Accessories, MENU_VIRTUAL_REMOTE_SELECT,
                                         FCC("SVMS"), 2, kVirtualRemoteChoices, kVirtualRemoteValues,
                                         M_BASIC);
        // Kept in step with the menu registration; a new path that adds or removes the item has to
        // set it as well.
        h.bVirtualRemoteSelectAdded = TRUE;
    } else {
        U_MENU_bUnregisterMainMenuItem(History_Virtual_Remote, Accessories);
        h.bVirtualRemoteSelectAdded = FALSE;
    }
}
