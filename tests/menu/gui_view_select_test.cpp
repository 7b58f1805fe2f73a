// The view-select hot menu built against the running menu task: which views it offers for a
// few unit configurations, and its refused choice.

#include "menu/gui_view_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "menu/menu_fixture.h"
#include "menu/t_menu.h"
#include "runtime/l_clock.h"
#include "texts/u_text_info.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_startup.h"

namespace {

using tessix_test::MenuTaskTest;

// The view-select groups are sub menus, and the menu model outlives the menu task: a task started
// again counts its sub menus from the first slot while the slots the last test filled stay
// registered, so a test after another finds its groups in a slot of the one before. Only a new
// process has an empty model.
TESSIX_PROCESS_PER_TEST(ViewSelect);

class ViewSelect : public MenuTaskTest {
protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        // The marks are process-wide: start every test with none.
        for (U32 id = 0; id <= (U32)RADAR_VIEW_PRIORITY; id++) GUI_vSetViewRegisteration(id, FALSE);
    }
    static void key(const char (&k)[5], BOOLEAN value, BOOLEAN valid = TRUE) {
        H_DATABASE_bUpdateEverythingBoolean(FCC(k), value, P_NORMAL, D_UNKNOWN, nullptr,
                                            valid ? DB_NO_TIMEOUT : 1);
        // A value with a time-out of a second is invalid once that second has passed.
        BOOLEAN bValid = valid;
        while (!valid && H_DATABASE_bFetchBoolean(FCC(k), nullptr, &bValid) && bValid) L_CLOCK_Sleep(50);
    }
    static void open() {
        GUI_vUnRegisterSelectViewMenu();
        GUI_vRegisterSelectViewMenu();
        sync();
    }
    static const HOT_MENU* hotMenu() {
        const MENU_MODEL m = T_MENU_sGetModel();
        for (U32 i = 0; i < MENU_NUM_HOT_MENUS; i++)
            if (m.pHotMenus[i].view == VIRTUAL_DISPLAY_VIEW_LAYER) return &m.pHotMenus[i];
        return nullptr;
    }
    static std::vector<MENU_TEXT> groups() {
        const HOT_MENU* h = hotMenu();
        return h ? titles(h->pFirstItem) : std::vector<MENU_TEXT>{};
    }
    static const SUB_MENU* subMenu(MENU_TEXT name) {
        const MENU_MODEL m = T_MENU_sGetModel();
        for (U32 i = 0; i < MENU_NUM_SUB_MENUS; i++)
            if (m.pSubMenus[i].menuRegistered && m.pSubMenus[i].pSubMenuName == name) return &m.pSubMenus[i];
        return nullptr;
    }
    static std::vector<MENU_TEXT> items(MENU_TEXT name) {
        const SUB_MENU* s = subMenu(name);
        return s ? titles(s->pFirstItem) : std::vector<MENU_TEXT>{};
    }
    static std::vector<S32> priorities(MENU_TEXT name) {
        std::vector<S32> out;
        const SUB_MENU* s = subMenu(name);
        for (const MENU_ITEM* p = s ? s->pFirstItem : nullptr; p; p = p->pNextMenu)
            out.push_back(p->priority);
        return out;
    }
};

TEST_F(ViewSelect, OffersPresentViewsWhoseKeysAreValidAndTheNmea2000GroupOnNetworkUnits) {
    for (LAYER_ID v : {SONAR_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY, SONAR_DUAL_BEAM_VIEW_PRIORITY,
                       SONAR_ICE_VIEW_PRIORITY, CHART_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY,
                       DIAGNOSTIC_SELF_TEST, DIAGNOSTIC_GPS_CARTOGRAPHY})
        GUI_vSetViewRegisteration((U32)v, TRUE);
    key("SVSO", TRUE);
    key("SVSZ", FALSE);        // hidden from the rotation: still offered
    key("SVSS", TRUE, FALSE);  // not valid: not offered
    key("SV14", TRUE);         // the ice 2D view replaces the open-water one of the same title
    key("SVNA", TRUE);
    // "SVCO" does not exist: the chart/2D view is not offered.
    key("SVST", TRUE);
    key("SVGD", TRUE);
    key("SVDO", TRUE);  // a key without its layer: not offered
    put("SNID", 1);
    open();

    EXPECT_EQ(groups(), (std::vector<MENU_TEXT>{View_Sonar, View_Chart, View_System, VIEW_NMEA_2000}));
    // The ice variant took the open-water item's place (an item is known by its title).
    EXPECT_EQ(items(View_Sonar), (std::vector<MENU_TEXT>{View_2D, View_2D_Zoom}));
    EXPECT_EQ(priorities(View_Sonar), (std::vector<S32>{SONAR_ICE_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY}));
    EXPECT_EQ(items(View_Chart), (std::vector<MENU_TEXT>{Chart_View}));
    EXPECT_EQ(items(View_System), (std::vector<MENU_TEXT>{System_Status, GPS_Diagnostic_View}));
    EXPECT_EQ(items(VIEW_NMEA_2000),
              (std::vector<MENU_TEXT>{Data_Box, Gauge_View, One_Engine_View, Engine_View}));

    // Rebuilding after the removal gives the same menu, not a doubled one.
    open();
    EXPECT_EQ(items(View_Sonar), (std::vector<MENU_TEXT>{View_2D, View_2D_Zoom}));
    EXPECT_EQ(groups().size(), 4u);
}

TEST_F(ViewSelect, IceModeOrAnotherNetworkLeavesTheNmea2000GroupOut) {
    GUI_vSetViewRegisteration((U32)CHART_ICE_VIEW_PRIORITY, TRUE);
    key("SV17", TRUE);
    struct Case {
        BOOLEAN ice;
        U32 network;
        bool nmea;
    } const kCases[] = {{FALSE, 1, true}, {TRUE, 1, false}, {FALSE, 0, false}, {FALSE, 2, false}};
    for (const Case& c : kCases) {
        key("SICE", c.ice);
        put("SNID", c.network);
        open();
        const std::vector<MENU_TEXT> g = groups();
        EXPECT_EQ(std::find(g.begin(), g.end(), (MENU_TEXT)VIEW_NMEA_2000) != g.end(), c.nmea)
            << c.ice << " " << c.network;
        EXPECT_EQ(items(View_Chart), (std::vector<MENU_TEXT>{Chart_View}));
    }
}

TEST_F(ViewSelect, MarkingFollowsTheViewIdOnly) {
    GUI_vSetViewRegisteration((U32)CHART_VIEW_PRIORITY, TRUE);
    EXPECT_TRUE(GUI_bViewRegistered(17));
    GUI_vSetViewRegisteration(12345, TRUE);  // no such view
    GUI_vSetViewRegisteration((U32)NMEA2K_DATA_VIEW, TRUE);
    for (U32 row = 0; row < 35; row++) EXPECT_EQ(GUI_bViewRegistered(row), row == 17 ? TRUE : FALSE) << row;
    GUI_vSetViewRegisteration((U32)CHART_VIEW_PRIORITY, FALSE);
    EXPECT_FALSE(GUI_bViewRegistered(17));
}

TEST_F(ViewSelect, ChoosingAViewWhoseLayerIsGoneChangesNothing) {
    GUI_vSetViewRegisteration((U32)SONAR_ZOOM_VIEW_PRIORITY, TRUE);
    key("SVSZ", FALSE);
    open();
    const SUB_MENU* s = subMenu(View_Sonar);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->pFirstItem, nullptr);
    // No view task holds the layer, so the action refuses it.
    s->pFirstItem->parameters.action.pt2Function();
    BOOLEAN shown = TRUE;
    H_DATABASE_bFetchBoolean(FCC("SVSZ"), &shown);
    EXPECT_FALSE(shown);
}

}  // namespace
