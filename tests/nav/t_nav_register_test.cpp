// What a GPS detection leaves registered with the menu and view tasks: views and their panes,
// data-box layers and keys, tabs and their items, for normal and ice mode, the chart source, the
// transducer and the cards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "fixtures/chart_cards.h"
#include "fixtures/tresset_cards.h"
#include "fixtures/registration_capture.h"
#include "fixtures/test_runtime.h"
#include "menu/t_info.h"
#include "menu/u_menu.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "navscreens/t_nav_infobox.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"

namespace {

using tessix_test::RegistrationCapture;

// Runs the navigation task's handler for a detected GPS against a capture that renders
// registrations as text lines, then checks those lines. The fixture starts from a normal run
// state, the default model and a generic chart source; a test alters database keys or global
// flags, calls detect() and looks for exact lines with has() or for prefixes with count(). The
// lines describe what is registered at that moment, not a history, so a layer withdrawn by a later
// run is gone from them. Ice mode, track recording and the map source are globals, which the tests
// that change them set again at their end.
TESSIX_PROCESS_PER_TEST(NavRegister);

class NavRegister : public ::testing::Test {
protected:
    // The directories go into the environment before the capture, the conversion utility and the
    // track store are set up, so whatever reads the two variables during those steps finds the
    // temporary paths.
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        m_capture = std::make_unique<RegistrationCapture>();
        U_CONVERT_vInitialiseConversionUtility();
        T_NAV_vInitTracksWaypointsRoutes();
        // The tabs the start-up task registers.
        m_capture->addTab(Alarms);
        put("CCST", STATE_NORMAL_RUN);
        put("SMDL", MODEL_DEFAULT);
        // Charts of the vector chart kit, as the chart task chooses without an engine map.
        U_CHART_GENERIC_vSetChartSourceZadavezor();
    }
    // The array reference accepts a four-character literal plus its terminator and nothing else,
    // so a key of the wrong length fails to compile. Signed and boolean keys are written with
    // their own database calls instead.
    static void put(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    size_t detect() { return m_capture->run(T_NAV_vHandleGPSDetected); }
    std::vector<std::string> lines() const { return m_capture->lines(); }
    bool has(const std::string& line) const {
        // lines() returns a new vector on each call, so one copy is kept; begin() and end() taken
        // from two calls would belong to different vectors.
        const auto l = lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Lines starting with the prefix.
    size_t count(const std::string& prefix) const {
        const auto l = lines();
        // rfind with position 0 can match at the start of the string only, which makes it a
        // starts-with test. "layer CHART_VIEW_PRIORITY" therefore counts that view's panes but not
        // "layer CHART_ICE_VIEW_PRIORITY/full SV17".
        return (size_t)std::count_if(l.begin(), l.end(),
                                     [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }

    // Declared before the capture, so the directories are destroyed after it: members go in
    // reverse order of declaration.
    tessix_test::TempDir m_root, m_data;
    std::unique_ptr<RegistrationCapture> m_capture;
};

TEST_F(NavRegister, NormalModeViewsPanesAndDataBoxLayers) {
    detect();
    // A layer line holds the view, the pane and the four-character data-box key; an overlay line
    // names an info layer and the view it lies over. has() compares whole lines, so a right view
    // with a wrong key fails too.
    for (const char* line : {
             "layer CHART_VIEW_PRIORITY/full SVNA",
             "layer CHART_PLUS_CHART_VIEW_PRIORITY/left SVCC",
             "layer CHART_PLUS_CHART_VIEW_PRIORITY/right SVCC",
             "layer CHART_INSTRUMENT_VIEW_PRIORITY/full SVIC",
             "layer SKYVIEW_VIEW_PRIORITY/full SVHI",
             "layer CHART_PLUS_SKYVIEW_VIEW_PRIORITY/left SVCB",
             "layer CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY/right SVI2",
             "overlay INFO_CHART_LAYER over CHART_VIEW_PRIORITY",
             "overlay INFO_CHART_CHART_LAYER over CHART_PLUS_CHART_VIEW_PRIORITY",
             "overlay INFO_CHART_2D_LAYER over CHART_PLUS_2D_VIEW_PRIORITY",
             "overlay INFO_SKYVIEW_LAYER over SKYVIEW_VIEW_PRIORITY",
             "overlay INFO_CHART_INSTRUMENT_LAYER over CHART_INSTRUMENT_VIEW_PRIORITY",
             "overlay INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER over "
             "CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY",
         })
        EXPECT_TRUE(has(line)) << line;
    EXPECT_EQ(count("layer CHART_ICE_VIEW_PRIORITY"), 0u);
    EXPECT_EQ(count("layer CHART_PLUS_CHART_ICE_VIEW_PRIORITY"), 0u);
    EXPECT_EQ(count("layer CHART_PLUS_2D_VIEW_PRIORITY"), 0u) << "no sonar enabled";
    EXPECT_EQ(count("overlay INFO_CHART_FLASHER_LAYER"), 0u);
    // Every pane of the table has its shortcut menu and the track items while recording is on.
    EXPECT_EQ(count("hotmenu "), (size_t)NAV_VIEW_COUNT);
    // Exactly one, so an item registered twice for the same pane fails as well as a missing one.
    EXPECT_EQ(count("hot CHART_VIEW_PRIORITY/full \"Clear Current Track\""), 1u);
    EXPECT_EQ(count("hot CHART_PLUS_CHART_VIEW_PRIORITY/left \"Save Current Track\""), 1u);
}

TEST_F(NavRegister, IceModeShowsTheIceChartAndNoInstrumentOrPerspectiveView) {
    // The normal-mode detection comes first on purpose: the ice-mode run then has to withdraw the
    // normal views, and the zero counts below would not show that on an empty capture.
    detect();
    s_bInIceMode = TRUE;
    detect();
    EXPECT_TRUE(has("layer CHART_ICE_VIEW_PRIORITY/full SV17"));
    EXPECT_TRUE(has("layer CHART_PLUS_CHART_ICE_VIEW_PRIORITY/left SV20"));
    EXPECT_TRUE(has("overlay INFO_CHART_LAYER over CHART_ICE_VIEW_PRIORITY"));
    EXPECT_TRUE(has("overlay INFO_CHART_CHART_LAYER over CHART_PLUS_CHART_ICE_VIEW_PRIORITY"));
    // These are prefixes without a pane, so one entry covers the left, right and full panes of its
    // view.
    for (const char* gone : {"layer CHART_VIEW_PRIORITY", "layer CHART_PLUS_CHART_VIEW_PRIORITY",
                             "layer CHART_INSTRUMENT_VIEW_PRIORITY", "layer CHART_PLUS_SKYVIEW_INSTRUMENT",
                             "overlay INFO_CHART_INSTRUMENT_LAYER", "overlay INFO_SKYVIEW_LAYER",
                             "overlay INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER"})
        EXPECT_EQ(count(gone), 0u) << gone;
    s_bInIceMode = FALSE;
}

TEST_F(NavRegister, ASecondDetectionRegistersNoSecondTabOrKeyAndLeavesTheSameState) {
    detect();
    const auto first = lines();
    // The Alarms tab that SetUp adds to the capture is not among these mails, which is why three
    // are expected and not four.
    const size_t tabs = m_capture->mails(CMD_ID_REGISTER_MENU_TAB);
    EXPECT_EQ(tabs, 3u) << "Nav, Chart and Zvl Chart";
    for (const char* tab : {"tab \"Nav\"", "tab \"Chart\"", "tab \"Zvl Chart\""})
        EXPECT_TRUE(has(tab)) << tab;
    detect();
    // An unchanged count after another run means that no further tab mail was posted.
    EXPECT_EQ(m_capture->mails(CMD_ID_REGISTER_MENU_TAB), tabs);
    // Vector equality also compares order and duplicates, so a key or item added again by the
    // second run would show here.
    EXPECT_EQ(lines(), first);
    EXPECT_TRUE(T_NAV_bGPSDetected());
}

TEST_F(NavRegister, TrackItemsOnlyWhileRecording) {
    s_bTrackEnable = FALSE;
    detect();
    // The prefix stops inside the quoted title, so it rejects whatever item of this pane begins
    // with "Clear", not just "Clear Current Track".
    EXPECT_EQ(count("hot CHART_VIEW_PRIORITY/full \"Clear"), 0u);
    EXPECT_EQ(count("hot CHART_VIEW_PRIORITY/full \"Save"), 0u);
    s_bTrackEnable = TRUE;
}

TEST_F(NavRegister, TimeZonesAndFormatsFollowTheModel) {
    struct Case {
        MODEL_TYPE model;
        bool formats;
    };
    // The domestic model goes first, while nothing is registered yet. In the other order its
    // missing format items would depend on the second run removing those of the default model.
    for (const Case c : {Case{MODEL_DOMESTIC, false}, Case{MODEL_DEFAULT, true}}) {
        put("SMDL", c.model);
        detect();
        EXPECT_TRUE(has("main \"Setup\" \"Local Time Zone\" SLTZ"));
        EXPECT_EQ(has("main \"Setup\" \"Date Format\" SIDF"), c.formats);
        EXPECT_EQ(has("main \"Setup\" \"Time Format\" SITF"), c.formats);
    }
}

TEST_F(NavRegister, MainItemsEditTheirKeys) {
    // With both offsets at zero there is nothing to clear, so the menu offers "Set Map Offset"
    // rather than "Clear Map Offset".
    put("SCOT", 0);
    put("SCON", 0);
    detect();
    // A main line gives the tab, the item's title and the key it edits; a dash stands in place of
    // the key for items that have none.
    for (const char* line : {
             "main \"Chart\" \"Auto Zoom\" SAZM",
             "main \"Chart\" \"Offset Speed\" SNOS",
             "main \"Alarms\" \"Off Course Alarm\" SNAO",
             "main \"Alarms\" \"Drift Alarm\" CNDA",
             "main \"Nav\" \"Course Projection Line\" SCCP",
             "main \"Nav\" \"Trackpoint Interval\" SNTI",
             "main \"Chart\" \"North Reference\" SUHD",
             "main \"Zvl Chart\" \"Water Level Offset\" SCLO",
             "main \"Nav\" \"Current Track\" -",
             "main \"Chart\" \"Set Map Offset\" -",
         })
        EXPECT_TRUE(has(line)) << line;
    EXPECT_FALSE(has("main \"Chart\" \"Set Simulation Position\" -")) << "normal operation";
    EXPECT_FALSE(has("main \"Nav\" \"VK Navigation\" SSIN")) << "no side-looking transducer";
}

TEST_F(NavRegister, SimulationAndMapOffsetItems) {
    put("CCST", STATE_SIMULATION);
    // One offset different from zero is enough: with 40 and 0 the clear item replaces the set
    // item.
    H_DATABASE_bUpdateValueS32(FCC("SCOT"), 40, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SCON"), 0, P_NORMAL);
    detect();
    EXPECT_TRUE(has("main \"Chart\" \"Set Simulation Position\" -"));
    EXPECT_TRUE(has("main \"Chart\" \"Clear Map Offset\" -"));
    EXPECT_FALSE(has("main \"Chart\" \"Set Map Offset\" -"));
}

// Transducer 6 has no down-looking element, 5 has one.
TEST_F(NavRegister, SonarSplitViewsFollowTheTransducer) {
    struct Case {
        U32 transducer;
        bool down;
    };
    // Going from 6 to 5 makes the second detection add the down-looking views to a registry that
    // already holds the chart-plus-2D view.
    for (const Case c : {Case{6, false}, Case{5, true}}) {
        H_DATABASE_bUpdateValueBoolean(FCC("SSEN"), TRUE, P_NORMAL);
        put("SSTS", c.transducer);
        detect();
        EXPECT_TRUE(has("layer CHART_PLUS_2D_VIEW_PRIORITY/right SVCO"));
        EXPECT_EQ(has("layer CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY/left SVCQ"), c.down) << c.transducer;
        // The three-way view needs the down-looking element as well, although its name begins like
        // the plain 2D view that both transducers get.
        EXPECT_EQ(has("layer CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY/right SVC1"), c.down)
            << c.transducer;
        EXPECT_EQ(has("main \"Nav\" \"VK Navigation\" SSIN"), c.transducer == 5);
    }
    // Switches the displays off directly, without another detection. The two prefixes below also
    // take in the three-way view, since "CHART_PLUS_2D" is the start of its name.
    m_capture->run([] { T_NAV_vEnableSonarDisplays(FALSE, 0); });
    EXPECT_EQ(count("layer CHART_PLUS_2D"), 0u);
    EXPECT_EQ(count("layer CHART_PLUS_NADRELIMAGING"), 0u);
}

// A sonar without a GPS receiver brings the chart-plus-sonar views by itself; each must come with
// its data-box layer, or its sonar pane shows neither depth nor temperature until a fix. The cases
// run in this order so that a layer a case must not have cannot be one an earlier case left.
TEST_F(NavRegister, SonarSplitViewsBringTheirDataBoxLayersWithoutAReceiver) {
    // One sonar set-up, with overlays as complete lines that must be present and absent as
    // prefixes that must not occur, whatever view they lie over.
    struct Case {
        bool ice;
        U32 transducer;
        std::vector<const char*> overlays, absent;
    };
    const Case cases[] = {
        {false,
         6,
         {"overlay INFO_CHART_2D_LAYER over CHART_PLUS_2D_VIEW_PRIORITY"},
         {"overlay INFO_NADRELIMAGING_VIEW_CHART_LAYER", "overlay INFO_CHART_2D_NADRELIMAGING_LAYER"}},
        {false,
         15,
         {"overlay INFO_CHART_2D_LAYER over CHART_PLUS_2D_VIEW_PRIORITY",
          "overlay INFO_NADRELIMAGING_VIEW_CHART_LAYER over CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY",
          "overlay INFO_CHART_2D_NADRELIMAGING_LAYER over CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY"},
         {}},
        {true,
         15,
         {"overlay INFO_CHART_2D_LAYER over CHART_PLUS_2D_ICE_VIEW_PRIORITY",
          "overlay INFO_CHART_FLASHER_LAYER over CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY"},
         {"overlay INFO_CHART_2D_LAYER over CHART_PLUS_2D_VIEW_PRIORITY"}},
    };
    for (const Case& c : cases) {
        s_bInIceMode = c.ice;
        const U32 transducer = c.transducer;
        // Only the sonar call runs here, never detect(), so the overlays found can't have come
        // from the GPS handler.
        m_capture->run([transducer] { T_NAV_vEnableSonarDisplays(TRUE, transducer); });
        for (const char* o : c.overlays) EXPECT_TRUE(has(o)) << c.ice << " " << c.transducer << ": " << o;
        for (const char* a : c.absent) EXPECT_EQ(count(a), 0u) << c.ice << " " << c.transducer << ": " << a;
        m_capture->run([] { T_NAV_vEnableSonarDisplays(FALSE, 0); });
    }
    s_bInIceMode = FALSE;
    // Enabling the sonar displays must not count as a GPS detection, even though it registers
    // chart views.
    EXPECT_FALSE(T_NAV_bGPSDetected());
}

TEST_F(NavRegister, IceModeSonarViewsIncludeTheFlasher) {
    s_bInIceMode = TRUE;
    H_DATABASE_bUpdateValueBoolean(FCC("SSEN"), TRUE, P_NORMAL);
    put("SSTS", 5);
    detect();
    EXPECT_TRUE(has("layer CHART_PLUS_2D_ICE_VIEW_PRIORITY/left SV19"));
    EXPECT_TRUE(has("layer CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY/left SV18"));
    EXPECT_TRUE(has("overlay INFO_CHART_FLASHER_LAYER over CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY"));
    // Transducer 5 has a down-looking element, so in normal mode this view would exist; ice mode
    // leaves it out all the same.
    EXPECT_EQ(count("layer CHART_PLUS_NADRELIMAGING"), 0u);
    s_bInIceMode = FALSE;
}

TEST_F(NavRegister, PerspectiveViewsFollowTheChartSource) {
    detect();
    // detect() has just registered the perspective views for the generic source. The refresh has
    // to take them away again, so the zero counts prove a removal.
    s_eCurrentMapSource = CSM_VOSSARTBASEMAP;
    m_capture->run(T_NAV_vRefreshSkyViewsViews);
    EXPECT_EQ(count("layer SKYVIEW_VIEW_PRIORITY"), 0u);
    EXPECT_EQ(count("layer CHART_PLUS_SKYVIEW"), 0u);
    EXPECT_EQ(count("overlay INFO_CHART_PLUS_SKYVIEW_INSTRUMENT_LAYER"), 0u);
    // The lake-chart library keeps the full perspective view only.
    s_eCurrentMapSource = CSM_TARNMARK;
    put("IPCS", CSM_TARNMARK);
    m_capture->run(T_NAV_vRefreshSkyViewsViews);
    // The previous refresh removed this layer, so finding it means that the change of source
    // registered it anew.
    EXPECT_TRUE(has("layer SKYVIEW_VIEW_PRIORITY/full SVHI"));
    EXPECT_EQ(count("layer CHART_PLUS_SKYVIEW"), 0u);
    s_eCurrentMapSource = CSM_UNKNOWN;
}

TEST_F(NavRegister, LakeListFollowsTheCardsAndTheSelection) {
    // select goes into "SCSL", legacy and vector say which kinds of card are present, and lakes is
    // the length of the lake list.
    struct Case {
        U32 select;
        bool legacy, vector;
        S32 lakes;
        bool offered;
    };
    // With a legacy card and three lakes, selections 5 and 0 offer the list and 4 does not. An
    // empty list withdraws the item, as the second row shows right after the first has offered it.
    // Under selection 0 a detail map on the vector side also hides it, even with three lakes.
    const Case cases[] = {
        {5, true, false, 3, true}, {5, true, false, 0, false}, {0, true, false, 3, true},
        {0, true, true, 3, false},  {4, true, false, 3, false},
    };
    for (const Case& c : cases) {
        put("SCSL", c.select);
        tessix_test::setLegacyLakeCard(c.legacy);
        tessix_test::setEngineDetailMap(c.vector);
        tessix_test::setLakeList(c.lakes);
        detect();
        EXPECT_EQ(has("main \"Zvl Chart\" \"Lake List\" -"), c.offered)
            << c.select << " " << c.legacy << c.vector << " " << c.lakes;
    }
    // The card fixtures are set through free functions and not through the test object, so they
    // are returned to "no card, no lakes" by hand.
    tessix_test::setLegacyLakeCard(false);
    tessix_test::setEngineDetailMap(false);
    tessix_test::setLakeList(0);
}

TEST_F(NavRegister, DataBoxKeysNameALiveKeyOrARenderer) {
    detect();
    struct Case {
        const char* key;
        const char* live;  // null: the renderer
        INFO_BOX_RENDERING_FUNCTION render;
        const char* title;
    };
    // A data-box key holds one of two things: the identifier of another key whose value is shown,
    // or a pointer to the function that draws the box. "BHDG" holds the identifier IHDG, while
    // "BPOS" holds the address of the position renderer.
    const Case cases[] = {
        {"BHDG", "IHDG", nullptr, "Course"},
        {"QTTG", "ITTG", nullptr, "TTG"},
        {"BPOS", nullptr, IBRF_vRenderPositionInfoBox, "Position"},
        {"QETF", nullptr, IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox, "WPTend/ETA/DTG"},
        {"QTOC", nullptr, IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox, "TRK/CMG"},
    };
    for (const Case& c : cases) {
        const FOURCHARID id = MAKE_FOURCHARID(c.key[0], c.key[1], c.key[2], c.key[3]);
        DB_DATA_TYPE v;
        DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, 0};
        // The assertions end the test at once, because the value, the attributes and the text list
        // read below have meaning only after a successful fetch.
        ASSERT_TRUE(H_DATABASE_bFetch(id, &v, nullptr, &a)) << c.key;
        ASSERT_NE(a.ppcText, nullptr);
        EXPECT_STREQ(a.ppcText[0], c.title);
        // The data type decides which union member is valid, so it is checked along with the
        // value: u32Val for an identifier, vpPointer for a renderer.
        if (c.live) {
            EXPECT_EQ(a.DataType, D_FCID);
            EXPECT_EQ(v.u32Val, MAKE_FOURCHARID(c.live[0], c.live[1], c.live[2], c.live[3]));
        } else {
            EXPECT_EQ(a.DataType, D_POINTER);
            EXPECT_EQ(v.vpPointer, reinterpret_cast<void*>(c.render));
        }
    }
    // "QTTG" above points at this key, so it must exist after a detection; -1 is its value while
    // there is no time to go.
    S32 ttg = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(FCC("ITTG"), &ttg));
    EXPECT_EQ(ttg, -1);
}

}  // namespace
