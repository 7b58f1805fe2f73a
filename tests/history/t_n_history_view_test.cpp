/*
 * Checks what happens when a view or pane is drawn that differs from the last one: windows are set
 * up again, redraw flags raised, depth ranges carried over and keyboard keys registered or
 * withdrawn. The draw helper stores the pane and view, then calls vVerifyAndUpdateWindowSettings,
 * which compares them with the state kept from the previous draw. The result of a draw thus
 * depends on the one before it, and the order of draws inside a test matters.
 */
#include "history/t_n_history_view.h"

#include <vector>

#include "history/react_fixture.h"
#include "history/t_n_history_task.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "view/u_keyboard.h"

namespace {

using history_test::ReactTest;

// The keyboard's mailbox is published but unserved, so the registrations can be read back.
class ViewChange : public ReactTest {
protected:
    void SetUp() override {
        ReactTest::SetUp();
        H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        // Empties the mailbox, so that the first check in a test sees only the mail its own draws
        // caused.
        keyMail();
    }
    void TearDown() override {
        // The mailbox is drained before its entry is set to 0, because nothing else would receive
        // and release these messages.
        keyMail();
        H_DATABASE_bUpdateValueU32(FCC("TKBD"), 0, P_NORMAL);
        ReactTest::TearDown();
    }
    // "+mask" for each registration, "-mask" for each withdrawal mailed since the last call.
    static std::string keyMail() {
        std::string out;
        // Receiving returns null once the mailbox is empty, which ends the loop. Other commands
        // add nothing to the text but are released too.
        while (MsgHeader* m = L_MBOX_Receive(M_KEYB)) {
            const auto* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
            if (g->Cmd == CMD_ID_REGISTER_FOR_KEYS)
                out += "+" + std::to_string(reinterpret_cast<MSG_REGISTER_FOR_KEYS*>(m)->keys) + " ";
            if (g->Cmd == CMD_ID_UNREGISTER_FOR_KEYS)
                out += "-" + std::to_string(reinterpret_cast<MSG_UNREGISTER_FOR_KEYS*>(m)->keys) + " ";
            H_MEMORY_vDumpMail(m);
        }
        return out;
    }
    static void draw(LAYER_ID view, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW) {
        // The pane reaches the call only through the database, so it has to be stored beforehand.
        setU32("CVAS", (U32)split);
        setU32("CVEW", (U32)view);
        vVerifyAndUpdateWindowSettings(view);
    }
};

TEST_F(ViewChange, FirstDrawingSwitchesAndRedrawingTheSameLayerDoesNothing) {
    // With no current view, the first draw has to count as a change.
    g_sHistory.CurrentView = NO_VIEW_PRIORITY;
    draw(SONAR_VIEW_PRIORITY);
    EXPECT_EQ(g_sHistory.CurrentView, SONAR_VIEW_PRIORITY);
    EXPECT_EQ(win(0).Beam, 1);
    EXPECT_TRUE(allRedrawn());
    EXPECT_TRUE(g_sHistory.bForceResample);
    EXPECT_TRUE(bRtsWindowUpdateable);
    EXPECT_TRUE(g_sHistory.sBeamInfo[1].bPinging);

    // The flags raised by the first draw are cleared, otherwise the repeated draw could not be
    // shown to raise none.
    clearFlags();
    draw(SONAR_VIEW_PRIORITY);
    EXPECT_TRUE(noneRedrawn());
    EXPECT_FALSE(g_sHistory.bForceResample);

    // Only the pane changes: the whole switch runs.
    draw(SONAR_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
    EXPECT_TRUE(allRedrawn());
    EXPECT_EQ(T_N_HISTORY_eCurrentSplit(), SPLIT_LEFT_WINDOW);
    EXPECT_EQ(keyMail(), "");
}

TEST_F(ViewChange, StripViewsAndUpperRangeFollowTheView) {
    setUnits(U_METRES);
    setFloat("SSUD", 4.0f);
    // The zoom views start at depth 0 although 4 m is stored; the others take the stored 4 m. In
    // metres the digits equal the depth, so 4.0 gives 4.
    const struct {
        LAYER_ID view;
        bool strip;
        float upper;
    } cases[] = {{SONAR_VIEW_PRIORITY, true, 4.0f},
                 {SONAR_ZOOM_VIEW_PRIORITY, true, 0.0f},
                 {SONAR_ZOOM_ICE_VIEW_PRIORITY, true, 0.0f},
                 {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, true, 0.0f},
                 {SONAR_DUAL_BEAM_VIEW_PRIORITY, false, 4.0f},
                 {SONAR_SIDEVIEW, false, 4.0f},
                 {CHART_PLUS_2D_VIEW_PRIORITY, true, 4.0f},
                 {NADRELIMAGING_VIEW_PRIORITY, false, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        draw(c.view);
        EXPECT_EQ((bool)bRtsWindowUpdateable, c.strip);
        EXPECT_FLOAT_EQ(win(0).fUpperDisplayedMetres, c.upper);
        EXPECT_EQ(win(0).u32UpperDigits, (U32)c.upper);
    }
}

TEST_F(ViewChange, SecondPanesTakeWindowZerosRange) {
    setUnits(U_METRES);
    win(0).fLowerDisplayedMetres = 30.0f;
    win(0).bManualDepthRange = TRUE;
    const struct {
        LAYER_ID view;
        U32 pane;
    } cases[] = {{SONAR_DUAL_BEAM_VIEW_PRIORITY, 1},
                 {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, 1},
                 {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, 1},
                 {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // The pane's own range is wiped first, so the 30 and the manual flag can only have come
        // from window 0.
        win(c.pane).u32LowerDigits = 0;
        win(c.pane).bManualDepthRange = FALSE;
        draw(c.view);
        EXPECT_EQ(win(c.pane).u32LowerDigits, 30u);
        EXPECT_TRUE(win(c.pane).bManualDepthRange);
    }
}

TEST_F(ViewChange, FlasherKeysAreRegisteredOnEnteringAndWithdrawnOnLeavingInIceMode) {
    g_sHistory.bFlasherICEOn = TRUE;
    draw(SONAR_VIEW_PRIORITY);
    // Throws away mail from the first draw, leaving only the flasher's registrations for the next
    // check.
    keyMail();
    draw(SONAR_FLASHER_ICE_PRIORITY);
    EXPECT_EQ(keyMail(), "+96 +16 ");
    EXPECT_TRUE(s_bFlasherCursorRegistered);
    // Flasher to flasher (the left pane of view 68) keeps them.
    draw(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW);
    EXPECT_EQ(keyMail(), "");
    EXPECT_TRUE(allRedrawn());
    // The right pane of view 68 is no flasher pane.
    s_bFlasherCurorOn = TRUE;
    draw(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
    // ... and takes the 2D pane's zoom, info and cursor keys.
    EXPECT_EQ(keyMail(), "-8 -96 -16 +96 +512 +16 ");
    EXPECT_FALSE(s_bFlasherCursorRegistered);
    draw(SONAR_FLASHER_ICE_PRIORITY);
    // With s_bFlasherCurorOn set, key mask 8 goes along with 96 and 16, both on entering and on
    // leaving; the first entry, with it clear, sent just 96 and 16.
    EXPECT_EQ(keyMail(), "+8 +96 +16 ");
    draw(SONAR_VIEW_PRIORITY);
    EXPECT_EQ(keyMail(), "-8 -96 -16 ");
    s_bFlasherCurorOn = FALSE;
}

// The same switch as above but without setting bFlasherICEOn: the view still becomes current, only
// the key mail is missing.
TEST_F(ViewChange, EnteringTheFlasherOutsideIceModeRegistersNoKeys) {
    draw(SONAR_VIEW_PRIORITY);
    draw(SONAR_FLASHER_ICE_PRIORITY);
    EXPECT_EQ(keyMail(), "");
    EXPECT_FALSE(s_bFlasherCursorRegistered);
    EXPECT_EQ(g_sHistory.CurrentView, SONAR_FLASHER_ICE_PRIORITY);
}

}  // namespace
