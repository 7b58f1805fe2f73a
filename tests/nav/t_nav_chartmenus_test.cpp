// The chart option menus as the menu task is left with them: by chart source, by chart selection
// and cards, by preset, and the items that come and go with their switches.

#include "nav/t_nav_chartmenus.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "chartsource/u_chart_generic_layers.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_services.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "fixtures/chart_cards.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/registration_capture.h"
#include "fixtures/test_runtime.h"
#include "fixtures/tresset_cards.h"
#include "lakechart/u_vyd.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_newdata.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nav.h"

namespace {

using tessix_test::RegistrationCapture;

TESSIX_PROCESS_PER_TEST(NavChartMenus);

// A layer list of n records in one group.
void setLayerRecords(U32 n) {
    // Without the reset, records of an earlier call would add to n.
    // OverlayIndexOutsideTheLibraryBecomesNone calls this repeatedly and relies on exactly nine.
    U_CHART_GENERIC_vResetLayerLists();
    for (U32 i = 0; i < n; i++) U_CHART_GENERIC_pAppendLayerRecord();
    U_CHART_GENERIC_vSetLayerListLoaded(1);
}

class NavChartMenus : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables point to temporary directories before the capture sets up its database
        // and menu model, so whatever reads them from then on stays inside the test's own files.
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        m_capture = std::make_unique<RegistrationCapture>();
        U_CONVERT_vInitialiseConversionUtility();
        // Items need their tab in the model. These two serve most tests here; a test that uses
        // another one, such as Accessories, adds it itself.
        m_capture->addTab(Chart_Tab);
        m_capture->addTab(Zvl_Chart_Tab);
        // Charts of the vector chart kit, as the chart task chooses without an engine map.
        U_CHART_GENERIC_vSetChartSourceZadavezor();
    }
    void TearDown() override {
        // The cards, the layer lists, the lake list and the source mode live outside m_capture and
        // would outlast it, so they are put back by hand.
        tessix_test::setLegacyLakeCard(false);
        tessix_test::setEngineDetailMap(false);
        U_CHART_GENERIC_vResetLayerLists();
        U_CHART_GENERIC_bLoadXQLakeList();
        U_CHART_GENERIC_vSetChartSourceMode(CSM_NORMAL);
    }
    // The array type accepts exactly four characters plus the terminator, so a key of another
    // length does not compile. A key held as a plain pointer does not fit either, which is why
    // some tests use MAKE_FOURCHARID.
    static void put(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    // Rebuilds the menus inside the capture. Values written with put() show in the lines after
    // this call, unless a test sends the new-data message instead.
    void update() { m_capture->run(T_NAV_vUpdateChartMenu); }
    // Compares the whole line: kind, place, title and, last, the key, with "-" where there is
    // none. A different key under the same title doesn't count.
    bool has(const std::string& line) const {
        const auto l = m_capture->lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Counts lines that begin with the prefix. Leaving out the key finds an item under whatever
    // key it has, and leaving out the closing quote also takes in longer titles, which makes it
    // the stricter check for items that must be gone.
    size_t count(const std::string& prefix) const {
        const auto l = m_capture->lines();
        return (size_t)std::count_if(l.begin(), l.end(),
                                     [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }

    // Members are destroyed in reverse order, so the capture goes first, while its directories
    // still exist.
    tessix_test::TempDir m_root, m_data;
    std::unique_ptr<RegistrationCapture> m_capture;
};

// Goes through three chart sources in one model, so each update() must also remove what the
// previous source had registered.
TEST_F(NavChartMenus, ChartSourceItems) {
    update();
    for (const char* line :
         {"main \"Chart\" \"Map Datum\" SDTM", "main \"Chart\" \"Shaded Depth\" SCSD",
          "main \"Chart\" \"Lat/Lon Grid\" SCLG", "main \"Chart\" \"Chart Detail Level\" SCDL",
          "hot CHART_VIEW_PRIORITY/full \"Chart Declutter\" -",
          "hot CHART_PLUS_SKYVIEW_VIEW_PRIORITY/right \"Chart Declutter\" -"})
        EXPECT_TRUE(has(line)) << line;
    // Declutter belongs to panes that show a chart. In the combined chart and SkyView view that is
    // the right pane, not the left.
    EXPECT_FALSE(has("hot SKYVIEW_VIEW_PRIORITY/full \"Chart Declutter\" -"));
    EXPECT_FALSE(has("hot CHART_PLUS_SKYVIEW_VIEW_PRIORITY/left \"Chart Declutter\" -"));
    EXPECT_FALSE(has("main \"Chart\" \"Text Size\" SCTS"));

    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    // Setting the mode changes no menu by itself. The rebuild swaps datum, shaded depth and
    // declutter for text and symbol size, and records the source in s_eCurrentMapSource.
    update();
    EXPECT_TRUE(has("main \"Chart\" \"Text Size\" SCTS"));
    EXPECT_TRUE(has("main \"Chart\" \"Symbol Size\" SCYS"));
    EXPECT_EQ(count("main \"Chart\" \"Map Datum\""), 0u);
    EXPECT_EQ(count("main \"Chart\" \"Shaded Depth\""), 0u);
    EXPECT_EQ(count("hot CHART_VIEW_PRIORITY/full \"Chart Declutter\""), 0u);
    EXPECT_EQ(s_eCurrentMapSource, (U32)CSM_VOSSARTBASEMAP);

    // The lake-chart library keeps the shared items but has no shaded depth.
    U_CHART_GENERIC_vSetChartSourceMode(CSM_TARNMARK);
    update();
    EXPECT_TRUE(has("main \"Chart\" \"Lat/Lon Grid\" SCLG"));
    EXPECT_EQ(count("main \"Chart\" \"Shaded Depth\""), 0u);
    EXPECT_EQ(count("main \"Chart\" \"Text Size\""), 0u);
}

// A card with aerial photos ("IPEN", from the chart task) brings the Premium tab with its three
// selectors, and the overlay's transparency on the chart panes once an overlay is chosen; without
// the card both go again.
TEST_F(NavChartMenus, PremiumTabFollowsTheAerialPhotoCard) {
    // Writes the database first and then delivers the matching message, so that code reading
    // either one sees the same value.
    const auto notice = [&](const char(&k)[5], U32 v) {
        put(k, v);
        MESSAGE_NEW_DATA m{};
        m.FourCharId = FCC(k);
        m.dbValue.u32Val = v;
        m.bValid = TRUE;
        m_capture->run([&] { T_NAV_vHandleNewData(&m); });
    };
    const char* const kItems[] = {"main \"Premium\" \"Chart Aerial Overlay\" SPCO",
                                  "main \"Premium\" \"3D View\" SP3E",
                                  "main \"Premium\" \"3D Aerial Overlay\" SP3O"};
    const char* const kSlider = "hot CHART_VIEW_PRIORITY/full \"Overlay Transparency\" SPOT";
    notice("IPEN", TRUE);
    EXPECT_TRUE(has("tab \"Premium\""));
    for (const char* line : kItems) EXPECT_TRUE(has(line)) << line;
    // The detail starts with the item's priority, followed by the values its choices store: here
    // priority 361 and the values 0, 1 and 2.
    EXPECT_EQ(m_capture->detail(kItems[0]), "361 0 1 2");
    EXPECT_EQ(m_capture->detail(kItems[1]), "362 0 1");
    EXPECT_EQ(m_capture->detail(kItems[2]), "364 0 1");
    EXPECT_FALSE(has(kSlider)) << "no overlay chosen yet";
    notice("SPCO", 2);
    EXPECT_TRUE(has(kSlider));
    // update() has not run in this test, so hot items such as "Chart Declutter" are not there to
    // add to the 16.
    EXPECT_EQ(count("hot "), 16u) << "every chart pane";
    // "SPCO" is still 2 at this point, so the slider goes because of the card, not because the
    // overlay was deselected.
    notice("IPEN", FALSE);
    EXPECT_FALSE(has("tab \"Premium\""));
    for (const char* line : kItems) EXPECT_FALSE(has(line)) << line;
    EXPECT_FALSE(has(kSlider));
}

TEST_F(NavChartMenus, AutomaticSelectionWithALegacyLakeCard) {
    // Selection 0 is the automatic one, where the cards decide which items appear. It stays 0 to
    // the end of the test; what changes is the set of cards.
    put("SCSL", 0);
    tessix_test::setLegacyLakeCard(true);
    tessix_test::setLakeList(2);
    // Two items share the title "Shallow Water Highlight": the check mark "SHP0" and the slider
    // "SWH0". The slider is there because the check mark is on.
    put("SHP0", 1);
    update();
    for (const char* line :
         {"main \"Zvl Chart\" \"Depth Colors\" SCOC", "main \"Zvl Chart\" \"Shallow Water Highlight\" SHP0",
          "main \"Zvl Chart\" \"Shallow Water Highlight\" SWH0", "main \"Zvl Chart\" \"Highlight 1\" SH10",
          "main \"Zvl Chart\" \"Lake List\" -"})
        EXPECT_TRUE(has(line)) << line;
    EXPECT_EQ(count("main \"Zvl Chart\" \"Chart Preset\""), 0u);
    EXPECT_EQ(count("main \"Zvl Chart\" \"Highlight 1 Min\""), 0u) << "highlight 1 is off";
    // The shallow-water check mark is enough for this to be true; highlight 1 is still off.
    EXPECT_TRUE(T_NAV_bDepthHighlightOn());

    // A vector card takes over the automatic selection.
    tessix_test::setEngineDetailMap(true);
    update();
    EXPECT_EQ(count("main \"Zvl Chart\" \"Depth Colors\""), 0u);
    EXPECT_EQ(count("main \"Zvl Chart\" \"Lake List\""), 1u)
        << "the lake list stays until a lake selection drops it";
    EXPECT_TRUE(has("main \"Zvl Chart\" \"Chart Preset\" SCCS"));
}

// Most vector settings exist once per preset, and the last character of the key is the preset's
// number. With "SCCS" at 1 the navaids item therefore uses "SYA1", and settings of other presets
// have no effect on it.
TEST_F(NavChartMenus, VectorItemsFollowThePreset) {
    put("SCSL", 4);
    put("SCCS", 1);
    // One switch on and one off: navaids bring their labels, while POIs, being off, appear without
    // theirs.
    put("SYA1", 1);
    put("SYW1", 0);
    update();
    for (const char* line : {
             "main \"Zvl Chart\" \"Restore Navigation Preset\" -",
             "hot CHART_VIEW_PRIORITY/full \"Chart Preset\" SCCS",
             "hot CHART_PLUS_CHART_VIEW_PRIORITY/right \"Right Pane Chart Preset\" SCCR",
             "tabmenu \"Chart Objects\"/\"Navigation\" \"Navaids\" SYA1",
             "tabmenu \"Chart Objects\"/\"Navigation\" \"Navaid Labels\" SYB1",
             "tabmenu \"Chart Objects\"/\"Land\" \"POIs\" SYW1",
             "sub \"Safe Depth\" \"Safe Depth\" SRDS",
             "sub \"Depth/Contours\" \"Contour Lines\" SCL1",
             "sub \"Depth/Contour Source\" \"Fishing Bathymetry\" SDt1",
         })
        EXPECT_TRUE(has(line)) << line;
    // In the view with two charts the right pane has a preset of its own under "SCCR", so the main
    // preset's item must not turn up there.
    EXPECT_FALSE(has("hot CHART_PLUS_CHART_VIEW_PRIORITY/right \"Chart Preset\" SCCS"));
    EXPECT_EQ(count("tabmenu \"Chart Objects\"/\"Land\" \"POI Labels\""), 0u);
    EXPECT_EQ(count("main \"Zvl Chart\" \"Restore Fishing Preset\""), 0u);

    // Navaids off: its labels and lights go at the next rebuild.
    put("SYA1", 0);
    update();
    for (const char* gone : {"Navaid Labels", "Light Sectors", "Light Descriptions"})
        EXPECT_EQ(count(std::string("tabmenu \"Chart Objects\"/\"Navigation\" \"") + gone), 0u) << gone;

    // A stored preset out of range counts as the first.
    put("SCCS", 7);
    // The stored 7 acts as preset 0, so the keys now end in 0 and the restore item names the
    // fishing preset.
    update();
    EXPECT_TRUE(has("tabmenu \"Chart Objects\"/\"Navigation\" \"Navaids\" SYA0"));
    EXPECT_TRUE(has("main \"Zvl Chart\" \"Restore Fishing Preset\" -"));
}

TEST_F(NavChartMenus, BluePaletteColorsFromPaletteFour) {
    put("SCSL", 4);
    put("SCCS", 0);
    put("SDS0", 1);
    // The order 3, 4, 5, 1 crosses the limit in both directions: the item is missing at 3, present
    // at 4 and 5, and has to be removed again at 1. The range item stays throughout.
    for (U32 palette : {3u, 4u, 5u, 1u}) {
        put("SDY0", palette);
        update();
        EXPECT_EQ(has("sub \"Depth/Contours\" \"Blue Palette Colors\" SDZ0"), palette >= 4) << palette;
        EXPECT_TRUE(has("sub \"Depth/Contours\" \"Palette Max Range\" SDW0"));
    }
    put("SDS0", 0);
    update();
    // The open prefix finds titles that begin with "Palette", such as "Palette Max Range". "Blue
    // Palette Colors" and "Color Palette" begin differently and are not covered by it.
    EXPECT_EQ(count("sub \"Depth/Contours\" \"Palette"), 0u);
}

// The colour and palette choices: their priorities, icons and the values they store.
TEST_F(NavChartMenus, ColourAndPaletteChoices) {
    put("SCSL", 4);
    put("SCCS", 1);
    // These switches bring in the items checked below: contour lines, palettes, the highlight
    // master switch, the shallow-water range and ranges 1 and 3. Range 2 stays off for the check
    // that its colour item is missing.
    put("SCL1", 1);
    put("SDS1", 1);
    put("SDH0", 1);
    put("SHP0", 1);
    put("SH10", 1);
    put("SH30", 1);
    update();
    // The highlight items offer the same eight colours, so the list is written once and each row
    // adds its priority in front.
    const std::string highlightColors = " icons 15466501 16300320 586496 5243031 16711935 255 16776960 65535";
    struct Item {
        const char* line;
        std::string detail;
    };
    // A detail holds the priority and, for a choice, the word "icons" with the values it stores.
    // Sliders have the priority alone.
    const Item items[] = {
        {"sub \"Depth/Contours\" \"Contour Color\" SDy1", "308 icons 0 8355711 125"},
        {"sub \"Depth/Contours\" \"Color Palette\" SDY1", "312 icons 1 2 3 4 5"},
        {"hot CHART_VIEW_PRIORITY/full \"Depth Color Palette\" SDY1", "258 icons 1 2 3 4 5"},
        {"hot CHART_PLUS_CHART_VIEW_PRIORITY/left \"Depth Color Palette\" SDY1", "258 icons 1 2 3 4 5"},
        {"sub \"Depth Highlights\" \"Shallow Water Highlight\" SWH0", "316"},
        {"sub \"Depth Highlights\" \"Shallow Water Highlight Color\" SHC0", "317" + highlightColors},
        {"sub \"Depth Highlights\" \"Highlight 1 Color\" SJ10", "321" + highlightColors},
        {"sub \"Depth Highlights\" \"Highlight 1 Min\" SM10", "319"},
        {"sub \"Depth Highlights\" \"Highlight 3 Color\" SJ30", "329" + highlightColors},
        {"sub \"Depth Highlights\" \"Highlight 3 Max\" SX30", "328"},
    };
    for (const Item& i : items) {
        EXPECT_TRUE(has(i.line)) << i.line;
        EXPECT_EQ(m_capture->detail(i.line), i.detail) << i.line;
    }
    EXPECT_EQ(count("hot CHART_PLUS_CHART_VIEW_PRIORITY/right \"Depth Color Palette\""), 0u);
    const auto l = m_capture->lines();
    // Counts the item over all panes. The quotes in the search text keep "Color Palette" in the
    // submenu, which has the same key, out of the 18.
    EXPECT_EQ(std::count_if(l.begin(), l.end(),
                            [](const std::string& s) {
                                return s.find("\"Depth Color Palette\" SDY1") != std::string::npos;
                            }),
              18);
    EXPECT_EQ(count("sub \"Depth Highlights\" \"Highlight 2 Color\""), 0u) << "range 2 is off";

    // The shallow-water items follow their switch while highlighting is on.
    auto shallow = [](U32 on) {
        put("SHP0", on);
        MESSAGE_NEW_DATA m{};
        m.FourCharId = FCC("SHP0");
        m.dbValue.u32Val = on;
        m.bValid = TRUE;
        T_NAV_vHandleNewData(&m);
    };
    m_capture->run([&] { shallow(0); });
    EXPECT_EQ(count("sub \"Depth Highlights\" \"Shallow Water Highlight Color\""), 0u);
    EXPECT_EQ(count("sub \"Depth Highlights\" \"Shallow Water Highlight\" SWH0"), 0u);
    m_capture->run([&] { shallow(1); });
    EXPECT_TRUE(has("sub \"Depth Highlights\" \"Shallow Water Highlight Color\" SHC0"));

    // The palettes' hot item leaves with the palettes and follows the preset.
    put("SDS1", 0);
    update();
    EXPECT_EQ(count("sub \"Depth/Contours\" \"Color Palette\""), 0u);
    EXPECT_EQ(count("hot CHART_VIEW_PRIORITY/full \"Depth Color Palette\""), 0u);
    // Moving to preset 2 alone would not bring the item back: palettes are switched per preset, so
    // "SDS2" has to be on too. The item then returns under the key "SDY2".
    put("SCCS", 2);
    put("SDS2", 1);
    update();
    EXPECT_TRUE(has("hot CHART_VIEW_PRIORITY/full \"Depth Color Palette\" SDY2"));

    // Another chart selection takes every vector choice away.
    put("SCSL", 6);
    update();
    for (const char* gone : {"Depth Color Palette", "Color Palette", "Contour Color", "Highlight 1 Color",
                             "Shallow Water Highlight Color"}) {
        // The quotes are part of the search text, so "Color Palette" does not match inside "Depth
        // Color Palette". The spaces added around it tie the match to a title within a line.
        const std::string needle = std::string("\"") + gone + "\"";
        const auto now = m_capture->lines();
        EXPECT_EQ(std::count_if(
                      now.begin(), now.end(),
                      [&](const std::string& s) { return s.find(" " + needle + " ") != std::string::npos; }),
                  0)
            << gone;
    }
}

// Without the own vector charts there is no depth highlight switch: the shallow-water and first-range
// check marks of the "Zvl Chart" tab take their sliders with them whatever "SDH0" says.
TEST_F(NavChartMenus, NonVectorHighlightSlidersFollowTheirCheckMarks) {
    // Selection 7 is not the own vector charts. Highlighting is off in "SDH0", yet both sliders
    // must be there after the rebuild.
    put("SCSL", 7);
    put("SDH0", 0);
    put("SHP0", 1);
    put("SH10", 1);
    update();
    ASSERT_TRUE(has("main \"Zvl Chart\" \"Shallow Water Highlight\" SWH0"));
    ASSERT_TRUE(has("main \"Zvl Chart\" \"Highlight 1 Min\" SM10"));
    // The rows run in order on one model, and a row changes one key while the other keeps its
    // value. The last prefix stops at "Highlight 1 M", so it takes in both Min and Max and expects
    // 0 or 2.
    const struct {
        const char* key;
        U32 on;
        const char* slider;
        size_t shown;
    } rows[] = {{"SHP0", 0, "main \"Zvl Chart\" \"Shallow Water Highlight\" SWH0", 0},
                {"SHP0", 1, "main \"Zvl Chart\" \"Shallow Water Highlight\" SWH0", 1},
                {"SH10", 0, "main \"Zvl Chart\" \"Highlight 1 M", 0},
                {"SH10", 1, "main \"Zvl Chart\" \"Highlight 1 M", 2}};
    for (const auto& r : rows) {
        m_capture->run([&] {
            // r.key is a pointer, so the identifier is put together from its four characters. The
            // value is stored before the message goes out, as in the other tests.
            H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(r.key[0], r.key[1], r.key[2], r.key[3]), r.on,
                                       P_NORMAL);
            MESSAGE_NEW_DATA m{};
            m.FourCharId = MAKE_FOURCHARID(r.key[0], r.key[1], r.key[2], r.key[3]);
            m.dbValue.u32Val = r.on;
            m.bValid = TRUE;
            T_NAV_vHandleNewData(&m);
        });
        // For "SHP0" the slider's prefix includes its key "SWH0". Without it the check mark with
        // the same title would be counted too, and the row for "off" could not give 0.
        EXPECT_EQ(count(r.slider), r.shown) << r.key << " " << r.on;
        // The check mark itself stays, under its own name, beside at most one slider of that name.
        EXPECT_EQ(count("main \"Zvl Chart\" \"Shallow Water Highlight\" SHP0"), 1u) << r.key;
    }
}

TEST_F(NavChartMenus, DepthHighlightSubMenuFollowsItsSwitches) {
    put("SCSL", 4);
    // "SDH0" is the switch for the whole submenu and "SH20" the one for range 2. Range 1 is left
    // off, so its slider must be missing even while highlighting is on.
    put("SDH0", 1);
    put("SH20", 1);
    update();
    EXPECT_TRUE(has("sub \"Depth Highlights\" \"Depth Highlights\" SDH0"));
    EXPECT_TRUE(has("sub \"Depth Highlights\" \"Highlight 2\" SH20"));
    EXPECT_TRUE(has("sub \"Depth Highlights\" \"Highlight 2 Min\" SM20"));
    EXPECT_EQ(count("sub \"Depth Highlights\" \"Highlight 1 Min\""), 0u);
    put("SDH0", 0);
    update();
    EXPECT_TRUE(has("sub \"Depth Highlights\" \"Depth Highlights\" SDH0"));
    // The prefix has the quote right before "Highlight", so it finds the range items but not the
    // "Depth Highlights" switch, which has to remain so that highlighting can be turned on again.
    EXPECT_EQ(count("sub \"Depth Highlights\" \"Highlight"), 0u);
}

TEST_F(NavChartMenus, ObjectFiltersComeAndGoWithTheirSwitch) {
    put("SCSL", 4);
    update();
    struct Case {
        const char* key;
        const char* line;
    };
    const Case cases[] = {
        {"SYG0", "tabmenu \"Chart Objects\"/\"Navigation\" \"Soundings Filter\" SYH0"},
        {"SYM0", "tabmenu \"Chart Objects\"/\"Water\" \"Rock Filter\" SYN0"},
        {"SYW0", "tabmenu \"Chart Objects\"/\"Land\" \"POI Labels\" SYX0"},
    };
    for (const Case& c : cases) {
        const FOURCHARID id = MAKE_FOURCHARID(c.key[0], c.key[1], c.key[2], c.key[3]);
        // Calls the option menu directly with the key and its new state and writes nothing to the
        // database. The dependent item must therefore appear and leave on the argument alone,
        // without a rebuild.
        m_capture->run([id] { T_NAV_vChartOptionMenu(id, 1); });
        EXPECT_TRUE(has(c.line)) << c.key;
        m_capture->run([id] { T_NAV_vChartOptionMenu(id, 0); });
        EXPECT_FALSE(has(c.line)) << c.key;
    }
}

TEST_F(NavChartMenus, AISSubMenuOnceAISIsSeen) {
    // The AIS items hang under Accessories, which SetUp() doesn't add.
    m_capture->addTab(Accessories);
    EXPECT_FALSE(T_NAV_bAISMenusRegistered());
    m_capture->run(T_NAV_vSetupAISMenuItems);
    for (const char* line : {"main \"Accessories\" \"AIS\" -", "sub \"AIS\" \"Tracking Target\" SAIS",
                             "sub \"AIS\" \"CPA Limits\" -", "sub \"AIS\" \"Target List\" -",
                             "sub \"AIS\" \"Target Course Line\" STCL", "sub \"AIS\" \"MMSI Label\" SLBL"})
        EXPECT_TRUE(has(line)) << line;
    // The flag tells callers that the items exist. ChartInfoPages checks it before calling the
    // setup a second time.
    EXPECT_TRUE(T_NAV_bAISMenusRegistered());
}

}  // namespace

namespace {

constexpr U32 kLegacy = 5;  // legacy lake charts

// Lake-chart layer items by selection, layer records and cards.
struct LakeCase {
    const char* name;
    U32 selection;  // "SCSL"
    U32 records;    // layers in the lake library
    bool card;      // a card in slot 0
    // -1 means no base layer is chosen; the reset item is then expected to be missing.
    S32 base;       // "SCB1"
    bool ice;
    std::vector<const char*> present, absent;
};

class NavLakeChartItems : public NavChartMenus, public ::testing::WithParamInterface<LakeCase> {};

TEST_P(NavLakeChartItems, FollowTheLayersAndTheSelection) {
    const LakeCase& c = GetParam();
    put("SCSL", c.selection);
    // The lake list comes from a card's record, which the layers of the case then replace.
    tessix_test::setLakeList(3);
    // Must come after setLakeList(), since it resets the layer lists and so fixes the record count
    // for the case.
    setLayerRecords(c.records);
    H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), c.card ? TRUE : FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SCB1"), c.base, P_NORMAL);
    // Overlay 7 is a valid index in the cases with nine layers, and those that check the
    // transparency item expect it. The card case has a single record and leaves the transparency
    // out of its list.
    H_DATABASE_bUpdateValueS32(FCC("CLMO"), 7, P_NORMAL);
    // Ice mode is on for the setup call alone. The removal below runs with it off, so it must also
    // take away what was registered under the ice view's name.
    s_bInIceMode = c.ice ? TRUE : FALSE;
    m_capture->run([] { T_NAV_vSetupTarnmarkMenus(TRUE); });
    s_bInIceMode = FALSE;
    for (const char* line : c.present) EXPECT_TRUE(has(line)) << c.name << ": " << line;
    for (const char* prefix : c.absent) EXPECT_EQ(count(prefix), 0u) << c.name << ": " << prefix;

    // Everything registered goes again.
    m_capture->run([] { T_NAV_vSetupTarnmarkMenus(FALSE); });
    for (const char* line : c.present) EXPECT_FALSE(has(line)) << c.name << " after removal: " << line;
    // FALSE asks about the main overlay's transparency; the right pane's is asked for with TRUE in
    // RightPaneOverlayFloatingMenu.
    EXPECT_FALSE(T_CHART_bTransparencyRegistered(FALSE));
}

const char* const kBase = "main \"Zvl Chart\" \"Base Layer\" -";
const char* const kOverlay = "main \"Zvl Chart\" \"Overlay Options\" -";
const char* const kReset = "main \"Zvl Chart\" \"Base/Overlay Reset\" -";
const char* const kMapOverlay = "sub \"Overlay Options\" \"Map Overlay\" -";
const char* const kTransparency = "sub \"Overlay Options\" \"Overlay Transparency\" CALT";
// The same item under two view names: ice mode registers it for the ice view instead of the normal
// one, so a case expects one and rules out the other.
const char* const kHot = "hot CHART_PLUS_CHART_VIEW_PRIORITY/right \"Overlay Options\" -";
const char* const kHotIce = "hot CHART_PLUS_CHART_ICE_VIEW_PRIORITY/right \"Overlay Options\" -";
const char* const kLakeList = "main \"Zvl Chart\" \"Lake List\" -";
const char* const kContours = "main \"Zvl Chart\" \"Contour Lines\" SCCL";

// The cases vary what decides the items: the overlay entries need several layers or a card, the
// reset needs a base, and lake list, base layer and contours need the lake selection. Test names
// use the index because GoogleTest allows no spaces in them; the readable name appears in the
// failure messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavLakeChartItems,
    ::testing::Values(
        LakeCase{"lake selection with layers",
                 kLegacy,
                 9,
                 false,
                 2,
                 false,
                 {kBase, kOverlay, kReset, kMapOverlay, kTransparency, kHot, kLakeList, kContours},
                 {"hot CHART_PLUS_CHART_ICE_VIEW_PRIORITY"}},
        LakeCase{"no reset without a base",
                 kLegacy,
                 9,
                 false,
                 -1,
                 true,
                 {kBase, kOverlay, kHotIce, kContours},
                 {kReset, "hot CHART_PLUS_CHART_VIEW_PRIORITY/right \"Overlay"}},
        LakeCase{"one layer and no card: lake list and contours only",
                 kLegacy,
                 1,
                 false,
                 2,
                 false,
                 {kLakeList, kContours},
                 {kBase, kOverlay, kReset, "sub \"Overlay Options\"", "hot "}},
        LakeCase{
            "a card makes the layers", kLegacy, 1, true, 2, false, {kBase, kOverlay, kMapOverlay, kHot}, {}},
        LakeCase{"other selection: overlay items without base or lake list",
                 7,
                 9,
                 false,
                 2,
                 false,
                 {kMapOverlay, kTransparency, kHot},
                 {kBase, kOverlay, kReset, kLakeList, kContours}}),
    [](const ::testing::TestParamInfo<LakeCase>& i) { return "case" + std::to_string(i.index); });

}  // namespace

TEST_F(NavChartMenus, OverlayIndexOutsideTheLibraryBecomesNone) {
    // Nine layers have the indexes 0 to 8, and -1 means none. So -1, 0 and 8 are kept, while -2, 9
    // and 40 become -1.
    for (S32 stored : {-2, -1, 0, 8, 9, 40}) {
        put("SCSL", kLegacy);
        setLayerRecords(9);
        // The main and the right pane store their overlays under separate keys. Both get the same
        // value, and both must be corrected in the database itself, not just in the menu.
        H_DATABASE_bUpdateValueS32(FCC("CLMO"), stored, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CLRO"), stored, P_NORMAL);
        m_capture->run([] {
            T_NAV_vSetupTarnmarkMenus(TRUE);
            T_NAV_vRegisterXQFloatingMenus();
        });
        const S32 want = stored < -1 || stored >= 9 ? -1 : stored;
        S32 main = 0, right = 0;
        H_DATABASE_bFetchS32(FCC("CLMO"), &main);
        H_DATABASE_bFetchS32(FCC("CLRO"), &right);
        EXPECT_EQ(main, want) << stored;
        EXPECT_EQ(right, want) << stored;
    }
}

// The right pane's items have keys of their own, for example "SCRL" for contour lines where the
// main menu uses "SCCL", and "CART" for transparency instead of "CALT". The "active" line shows
// that the menu is also made the current one.
TEST_F(NavChartMenus, RightPaneOverlayFloatingMenu) {
    m_capture->run(T_NAV_vRegisterXQFloatingMenus);
    for (const char* line :
         {"floating \"Overlay Options\"", "float \"Overlay Options\" \"Contour Lines\" SCRL",
          "float \"Overlay Options\" \"Map Overlay\" -",
          "float \"Overlay Options\" \"Overlay Transparency\" CART",
          "float \"Overlay Options\" \"Depth Colors\" SCRC",
          "float \"Overlay Options\" \"Shallow Water Highlight\" SCRZ",
          "float \"Overlay Options\" \"Shallow Water Highlight\" SCOZ",
          "float \"Overlay Options\" \"Highlight 1\" SCHD",
          "float \"Overlay Options\" \"Highlight 1 Min\" SCRD",
          "float \"Overlay Options\" \"Highlight 1 Max\" SCRQ", "active \"Overlay Options\""})
        EXPECT_TRUE(has(line)) << line;
    EXPECT_TRUE(T_CHART_bTransparencyRegistered(TRUE));
}

namespace {

// The chart info pages by fishing-spot cards, chart source and AIS.
struct InfoCase {
    const char* name;
    bool lurecastCard;
    CHART_SOURCE_MODE source;
    bool ais;
    const char* want;  // the info line, or nullptr for none
};

// Without AIS first: the AIS items stay once registered.
const InfoCase kInfoCases[] = {
    {"fishing spots elsewhere", true, CSM_NORMAL, false,
     "info \"Chart Info\": \"Nearest Port\" \"Nearest Tide Station\" \"Nearest Current Station\""},
    {"no fishing spots, lake chart, no AIS", false, CSM_TARNMARK, false, nullptr},
    {"fishing spots on a lake chart", true, CSM_TARNMARK, true,
     "info \"Chart Info\": \"Lurecast\" \"Nearest Target Vessel\""},
    {"no fishing spots, plain source", false, CSM_NORMAL, true,
     "info \"Chart Info\": \"Nearest Port\" \"Nearest Tide Station\" \"Nearest Current Station\" "
     "\"Nearest Target Vessel\""},
    {"no fishing spots, base map", false, CSM_VOSSARTBASEMAP, true,
     "info \"Chart Info\": \"Nearest Target Vessel\""},
};

}  // namespace

TEST_F(NavChartMenus, ChartInfoPages) {
    for (const InfoCase& c : kInfoCases) {
        m_capture = std::make_unique<RegistrationCapture>();  // a fresh database and menu model
        // This flag is a global that the new capture does not reset, so a card from an earlier
        // case would still count without this line.
        s_bLurecastAvailable = FALSE;
        // The directory under m_root is shared by the cases, so the lakes written for an earlier
        // one are deleted first.
        std::filesystem::remove_all(m_root.path() + "/mnt/mmc1/lakes");
        if (c.lurecastCard) {
            // The card goes into the second slot while the load below asks for the first.
            // T_NAV_vSetupChartInfo must find the lakes by itself, which the path and the record
            // count at the end confirm.
            tessix_test::FishLake lake;
            lake.name = "Spot", lake.folder = "spot";
            tessix_test::writeFishCard(m_root.path() + "/mnt/mmc1", {lake});
        }
        U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0);  // none: the list is not loaded
        // Reports a card in the second slot for all cases, including those without fishing spots,
        // so the slot flag alone must not bring the Lurecast page.
        H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), TRUE, P_NORMAL);
        U_CHART_GENERIC_vSetChartSourceMode(c.source);
        // Without a position no page is shown; ChartInfoNeedsAPosition covers that side.
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5000000, P_NORMAL);
        // The registered flag carries over from case to case even though the capture is new, so
        // the setup runs for the first AIS case and is skipped afterwards.
        if (c.ais && !T_NAV_bAISMenusRegistered()) m_capture->run(T_NAV_vSetupAISMenuItems);
        m_capture->run(T_NAV_vSetupChartInfo);
        if (c.want)
            EXPECT_TRUE(has(c.want)) << c.name;
        else
            EXPECT_EQ(count("info"), 0u) << c.name;
        if (c.lurecastCard) {
            EXPECT_STREQ(U_VYD_pGetPath(0), "/mnt/mmc1/lakes") << c.name << ": only the second card";
            EXPECT_EQ(U_VYD_u32NumberOfRecords(), 1u) << c.name;
        }
    }
}

TEST_F(NavChartMenus, ChartInfoNeedsAPosition) {
    U_CHART_GENERIC_vSetChartSourceMode(CSM_NORMAL);  // pages to show, but no "ILAT" yet
    // The source would give three pages, as in InfoKeyOpensChartInfoOnKitCharts, so the missing
    // position is the one thing holding the menu back.
    m_capture->run(T_NAV_vSetupChartInfo);
    EXPECT_EQ(count("info"), 0u);
}

// With the vector kit's charts and no cursor the INFO key opens the menu itself (the engine's
// charts answer at the boat instead).
TEST_F(NavChartMenus, InfoKeyOpensChartInfoOnKitCharts) {
    // SetUp() has already chosen the kit's charts, so a position is all that is left to provide.
    // With no AIS registered and no lake chart, the key should bring up the three nearest-station
    // pages.
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5000000, P_NORMAL);
    m_capture->run(T_NAV_vHandleInfo);
    EXPECT_TRUE(
        has("info \"Chart Info\": \"Nearest Port\" \"Nearest Tide Station\" \"Nearest Current Station\""));
}
