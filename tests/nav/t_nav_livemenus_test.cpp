// The live-map menus as the menu task is left with them: by mode, chart selection, cards, shared
// data and bottom layer, and as their settings change afterwards.

#include "nav/t_nav_livemenus.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/registration_capture.h"
#include "fixtures/test_runtime.h"
#include "livemap/u_socialdatamng.h"
#include "livemap/t_quarvis_live.h"
#include "nav/t_nav.h"
#include "nav/t_nav_internal.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"
#include "storage/t_mmc.h"
#include "texts/u_text_nav.h"

namespace {

// A card in service in the slot, writable or locked by its switch.
void setCardLocked(int slot, BOOLEAN locked) {
    // The braces clear the whole struct, so flags not named here are 0. Write protection and write
    // permission are set as opposites: a locked card gets 1 and 0, a writable one 0 and 1, and the
    // card counts as present both ways.
    CARD_FLAGS f = {};
    f.bCardPresent = 1;
    f.bHardwareWP = locked ? 1 : 0;
    f.bWriteEnabled = locked ? 0 : 1;
    T_MMC_vSetCardFlags(slot, f);
}

}  // namespace

namespace {

using tessix_test::RegistrationCapture;

TESSIX_PROCESS_PER_TEST(NavLiveMenus);

// The key needs at least four characters, because put() reads k[0] to k[3] to build the database
// key.
struct Setting {
    const char* key;
    U32 value;
};

// One state of the device and the menu lines it must and must not produce. Lines are compared
// whole and in no particular order; a registered line found in neither list is not checked.
struct Case {
    const char* name;
    // Each flag drives one global in RegisteredItems: ice sets s_bInIceMode, blankCard gives slot
    // 1 the type 2, sharedData sets one inventory entry. A false flag writes 0 to the same global,
    // so a row states all three.
    bool ice, blankCard, sharedData;
    // Written to the database in this order before the menus are registered. Keys a row leaves out
    // keep the value they have at that point.
    std::vector<Setting> settings;
    // Hidden lines must be spelled exactly as the capture prints them, since a misspelt one is
    // absent anyway and would pass. Several of them are therefore the shown lines of another row,
    // such as "Bottom Type", which the first row hides and the bottom-layer rows need.
    std::vector<const char*> shown, hidden;
};

// The tests are named after the row index, so a new row belongs at the end if the names of the
// others are to stay. Rows differ in few settings on purpose: the shoreline rows both have a blank
// card, and SACR 2 brings the source sub-menu while SACR 1 does not.
const Case kCases[] = {
    {"live map on, raw soundings",
     false,
     false,
     false,
     {{"SACH", 1}, {"SACM", 0}, {"SABL", 0}},
     {"main \"Zvl Chart\" \"Quarvis\" -", "sub \"Quarvis\" \"Record\" CACL",
      "sub \"Quarvis\" \"Quarvis\" SACH", "sub \"Quarvis\" \"Quarvis Transparency\" SACT",
      "sub \"Quarvis\" \"Show Map Data\" -", "sub \"Quarvis Options\" \"Min Range\" SACN",
      "sub \"Quarvis Options\" \"Color Palette\" SAC1", "sub \"Quarvis Options\" \"Contour Intervals\" SACI",
      "sub \"Quarvis Options\" \"Contour Colors\" SAC4", "sub \"Quarvis\" \"Bottom Layer\" SABL",
      "sub \"Quarvis\" \"Quarvis Color Bar\" SACB", "hot CHART_VIEW_PRIORITY/full \"Quarvis\" -",
      "hot CHART_PLUS_SKYVIEW_VIEW_PRIORITY/right \"Quarvis\" -",
      "hot CHART_PLUS_CHART_VIEW_PRIORITY/right \"Quarvis\" -"},
     {"sub \"Quarvis\" \"Show Raw Data\" -", "sub \"Quarvis\" \"Bottom Type\" SABT",
      "sub \"Quarvis Options\" \"Shoreline Reference\" SACR", "sub \"Quarvis\" \"Quarvis Layer\" SACC",
      "hot SKYVIEW_VIEW_PRIORITY/full \"Quarvis\" -",
      "hot CHART_PLUS_SKYVIEW_VIEW_PRIORITY/left \"Quarvis\" -",
      "hot CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY/left \"Quarvis\" -"}},
    {"ice mode, live map off",
     true,
     false,
     false,
     {{"SACH", 0}, {"SACM", 1}},
     {"sub \"Quarvis\" \"Quarvis\" SACH"},
     {"sub \"Quarvis\" \"Record\" CACL", "sub \"Quarvis\" \"Quarvis Transparency\" SACT",
      "sub \"Quarvis\" \"Show Map Data\" -", "sub \"Quarvis\" \"Show Raw Data\" -"}},
    {"map data shown",
     false,
     false,
     false,
     {{"SACH", 1}, {"SACM", 1}},
     {"sub \"Quarvis\" \"Show Raw Data\" -"},
     {"sub \"Quarvis\" \"Show Map Data\" -"}},
    {"own vector chart: the preset's key",
     false,
     false,
     false,
     {{"SACH", 1}, {"SCSL", 4}, {"SCCS", 1}, {"SDz1", 0}},
     {"sub \"Quarvis\" \"Quarvis\" SDz1"},
     {"sub \"Quarvis\" \"Quarvis\" SACH", "sub \"Quarvis\" \"Quarvis Transparency\" SACT"}},
    {"bottom layer, stored type 0 counts as hardness",
     false,
     false,
     false,
     {{"SABL", 1}, {"SABT", 0}},
     {"sub \"Quarvis\" \"Bottom Type\" SABT", "sub \"Quarvis\" \"Hardness Transparency\" SAHL",
      "sub \"Quarvis\" \"Hardness Options\" -", "sub \"Hardness Options\" \"Min Hardness\" SABI",
      "sub \"Hardness Options\" \"Max Hardness\" SABA", "sub \"Hardness Options\" \"Gain Offset\" SACG",
      "sub \"Hardness Options\" \"Hardness Color\" SABC"},
     {"sub \"Quarvis\" \"Vegetation Transparency\" SAVL", "sub \"Quarvis\" \"Vegetation Options\" -"}},
    {"vegetation, blank card with manual shoreline, shared data",
     false,
     true,
     true,
     {{"SABL", 1}, {"SABT", 2}, {"SACR", 2}},
     {"sub \"Quarvis\" \"Vegetation Transparency\" SAVL",
      "sub \"Vegetation Options\" \"Min Vegetation\" SAVI",
      "sub \"Quarvis Options\" \"Shoreline Reference\" SACR",
      "sub \"Quarvis Options\" \"Shoreline Source\" -", "sub \"Shoreline Source\" \"Quarvis PC\" SZLP",
      "sub \"Shoreline Source\" \"Flatrule SD Card\" SZLC", "sub \"Quarvis\" \"Quarvis Layer\" SACC",
      "sub \"Quarvis Options\" \"Velmora Data Borders\" SACE"},
     {"sub \"Quarvis\" \"Hardness Transparency\" SAHL"}},
    {"blank card, automatic shoreline",
     false,
     true,
     false,
     {{"SACR", 1}},
     {"sub \"Quarvis Options\" \"Shoreline Reference\" SACR"},
     {"sub \"Quarvis Options\" \"Shoreline Source\" -"}},
};

// Parameterised and plain tests share this fixture. GetParam() works only in the TEST_P; the
// TEST_F tests have no parameter and bring their own tables or steps.
class NavLiveMenus : public ::testing::TestWithParam<Case> {
protected:
    // The two environment variables are set before the capture is built and any menu code runs, so
    // that whatever looks them up later finds the temporary folders. The chart tab is added before
    // the first registration, and both cards start out writable.
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        m_capture = std::make_unique<RegistrationCapture>();
        U_CONVERT_vInitialiseConversionUtility();
        m_capture->addTab(Zvl_Chart_Tab);
        setCardLocked(0, FALSE);
        setCardLocked(1, FALSE);
    }
    // These globals belong to the navigation code and not to the fixture, so they would outlive
    // it. Putting them back keeps one test's ice mode, card types and shared data out of the next
    // when both run in one process.
    void TearDown() override {
        s_bInIceMode = FALSE;
        s_eSlotType[0] = s_eSlotType[1] = 0;
        SocialDataMng.u32InventoryEntries = 0;
        setCardLocked(0, FALSE);
        setCardLocked(1, FALSE);
    }
    // Stores the value only; the test runs the menu function that should react to it afterwards.
    static void put(const char* k, U32 v) {
        H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, P_NORMAL);
    }
    // Asks the capture again at each call, so the answer reflects the latest run. The list is held
    // in a local so that begin() and end() belong to the same container.
    bool has(const std::string& line) const {
        const auto l = m_capture->lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }

    tessix_test::TempDir m_root, m_data;
    // Declared after the folders and so destroyed before them: the capture never outlives the
    // directories the environment points to.
    std::unique_ptr<RegistrationCapture> m_capture;
};

TEST_P(NavLiveMenus, RegisteredItems) {
    const Case& c = GetParam();
    // The three globals and the settings must all be in place before the run below, because the
    // checks look only at what that single registration recorded.
    s_bInIceMode = c.ice ? TRUE : FALSE;
    s_eSlotType[1] = c.blankCard ? 2 : 0;
    SocialDataMng.u32InventoryEntries = c.sharedData ? 1 : 0;
    for (const Setting& s : c.settings) put(s.key, s.value);
    m_capture->run(T_NAV_vRegisterQuarvisLiveMenus);
    // EXPECT and not ASSERT, so one run reports all wrong lines of a row, each with its text.
    for (const char* line : c.shown) EXPECT_TRUE(has(line)) << line;
    for (const char* line : c.hidden) EXPECT_FALSE(has(line)) << line;
}

// The index serves as name because googletest accepts only letters, digits and underscores there,
// and the row names hold spaces and commas. The first row runs as
// Conditions/NavLiveMenus.RegisteredItems/0.
INSTANTIATE_TEST_SUITE_P(Conditions, NavLiveMenus, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::to_string(i.index); });

// The colour choices of the options sub-menu: priorities, pictures and stored values.
TEST_F(NavLiveMenus, OptionColourChoices) {
    m_capture->run(T_NAV_vRegisterQuarvisLiveMenus);
    struct Item {
        const char* line;
        const char* detail;
    };
    // The detail string is compared as a whole, so the order of the choices counts as much as
    // their values.
    const Item items[] = {
        {"sub \"Quarvis Options\" \"Color Palette\" SAC1", "268 icons 1 2 3 6 8 9 10 11 31 32 33 34"},
        {"sub \"Quarvis Options\" \"Highlight Color\" SAC2", "270 icons 1 2"},
        {"sub \"Quarvis Options\" \"Shallow Color\" SAC3", "271 icons 1 2"},
        {"sub \"Quarvis Options\" \"Contour Colors\" SAC4", "340 1 2 3 4"},
    };
    for (const Item& i : items) {
        // Checked before the detail, so that a missing item can be told from one with other
        // choices.
        EXPECT_TRUE(has(i.line)) << i.line;
        EXPECT_EQ(m_capture->detail(i.line), i.detail) << i.line;
    }
}

// Items that follow their settings leave nothing of the previous state behind.
TEST_F(NavLiveMenus, LaterChangesReplaceTheirItems) {
    // The steps build on each other with a single capture: lines registered by one run are still
    // there in the next unless the code under test removes them. The start is a bottom layer of
    // type 1, hardness, and a blank card with the manual shoreline.
    put("SACH", 1);
    put("SACM", 0);
    put("SABL", 1);
    put("SABT", 1);
    s_eSlotType[0] = 2;
    put("SACR", 2);
    m_capture->run(T_NAV_vRegisterQuarvisLiveMenus);
    // The absence checks that follow prove something only if the hardness items were there first,
    // hence ASSERT.
    ASSERT_TRUE(has("sub \"Hardness Options\" \"Min Hardness\" SABI"));

    // Type 1 becomes 2: the vegetation items must appear and the hardness items go, the sub-menu's
    // own entries included.
    put("SABT", 2);
    m_capture->run(T_NAV_vZQLBottomOptionsMenu);
    EXPECT_TRUE(has("sub \"Vegetation Options\" \"Gain Offset\" SACG"));
    EXPECT_TRUE(has("sub \"Vegetation Options\" \"Vegetation Color\" SAVC"));
    EXPECT_FALSE(has("sub \"Quarvis\" \"Hardness Transparency\" SAHL"));
    EXPECT_FALSE(has("sub \"Hardness Options\" \"Min Hardness\" SABI"));
    EXPECT_FALSE(has("sub \"Hardness Options\" \"Hardness Color\" SABC"));

    // With the layer off no line in any menu may mention these words. "Bottom Layer", the switch
    // itself, is not caught by the search for "Bottom Type" and may stay.
    put("SABL", 0);
    m_capture->run(T_NAV_vZQLBottomOptionsMenu);
    for (const std::string& l : m_capture->lines()) {
        EXPECT_EQ(l.find("Vegetation"), std::string::npos) << l;
        EXPECT_EQ(l.find("Bottom Type"), std::string::npos) << l;
    }

    // Each run flips SACM and offers the opposite of the mode now in force: 0 becomes 1 and the
    // item reads "Show Raw Data", then 1 becomes 0 and it reads "Show Map Data".
    m_capture->run(T_NAV_vRawOrMapData);
    U32 mode = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SACM"), &mode));
    EXPECT_EQ(mode, 1u);
    EXPECT_TRUE(has("sub \"Quarvis\" \"Show Raw Data\" -"));
    EXPECT_FALSE(has("sub \"Quarvis\" \"Show Map Data\" -"));
    m_capture->run(T_NAV_vRawOrMapData);
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SACM"), &mode));
    EXPECT_EQ(mode, 0u);
    EXPECT_TRUE(has("sub \"Quarvis\" \"Show Map Data\" -"));
    EXPECT_FALSE(has("sub \"Quarvis\" \"Show Raw Data\" -"));
    // An out-of-range mode is not flipped or counted on: 5 ends as 0, neither 1 nor 6.
    put("SACM", 5);
    m_capture->run(T_NAV_vRawOrMapData);
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SACM"), &mode));
    EXPECT_EQ(mode, 0u) << "a mode above 1 becomes raw data";

    // The card leaves: the shoreline items go with it.
    s_eSlotType[0] = 0;
    // The lambda supplies the argument, as run() calls its function without any. Searching for the
    // bare word covers both the reference item and the source sub-menu.
    m_capture->run([] { T_NAV_vSetupShorelineReference(false); });
    for (const std::string& l : m_capture->lines()) EXPECT_EQ(l.find("Shoreline"), std::string::npos) << l;

    // The right pane's floating menu offers the same colours on the same key.
    put("SABL", 1);
    // SABT is still 2 from the earlier step, so switching the layer back on brings vegetation and
    // not hardness.
    m_capture->run(T_NAV_vRegisterZQLBottomOptionsFloatingMenus);
    EXPECT_TRUE(has("float \"Vegetation Options\" \"Vegetation Color\" SAVC"));
}

// The right pane's floating menu offers the data layer and the tile borders while shared map data
// exist, and loses them when they are gone.
TEST_F(NavLiveMenus, FloatingLayerItemsFollowSharedData) {
    m_capture->run(T_NAV_vRegisterQuarvisLiveMenus);
    const std::string layer = "float \"Quarvis\" \"Quarvis Layer\" SACC";
    // The borders have a key of their own in this menu, SARE where the main menu has SACE, while
    // the layer item uses SACC in both.
    const std::string borders = "float \"Quarvis Options\" \"Velmora Data Borders\" SARE";
    SocialDataMng.u32InventoryEntries = 1;
    m_capture->run(T_NAV_vUpdateQuarvis_Live_FloatingLayerMenu);
    EXPECT_TRUE(has(layer));
    EXPECT_TRUE(has(borders));
    // The menus are not registered anew in between, so the update itself has to take the two items
    // out.
    SocialDataMng.u32InventoryEntries = 0;
    m_capture->run(T_NAV_vUpdateQuarvis_Live_FloatingLayerMenu);
    EXPECT_FALSE(has(layer));
    EXPECT_FALSE(has(borders));
}

// In before and after, 0 and 1 are the card slots and 2 is the internal memory. From 2 a usable
// card takes over, as in the row with a card in slot 0 only that goes from 2 to 0; with none
// usable it stays 2 and no message comes.
struct SaveCase {
    bool gps;
    U32 slot0, slot1;
    bool locked0, locked1;
    U32 before, after;
    bool itemShown;
    ZQL_MESSAGES message;
};

// The save location follows the usable cards; locked or vanished cards are told to the live map,
// which shows them once a receiver was seen, but a save location already internal is left alone.
TEST_F(NavLiveMenus, SaveLocationFollowsTheCards) {
    // Rows without a receiver must stay at the top: once the loop has reported one, it is not
    // taken back. With two usable cards the choice stays; with slot 1 locked, 1 becomes 0. With
    // both locked the value stays 0, but the menu item disappears and the lock is reported.
    const SaveCase cases[] = {
        {false, 0, 0, false, false, 1, 2, true, NO_MESSAGE},  // no receiver seen yet: nobody to tell
        {false, 1, 1, true, true, 0, 0, false, NO_MESSAGE},
        {true, 1, 1, false, false, 1, 1, true, NO_MESSAGE},
        {true, 1, 1, false, true, 1, 0, true, NO_MESSAGE},
        {true, 1, 1, true, false, 0, 1, true, NO_MESSAGE},
        {true, 1, 1, true, true, 0, 0, false, ZQL_CARD_LOCKED},
        {true, 1, 0, false, false, 2, 0, true, NO_MESSAGE},
        {true, 1, 0, true, false, 0, 2, true, ZQL_CARD_LOCKED},
        {true, 1, 0, true, false, 2, 2, true, NO_MESSAGE},
        {true, 0, 1, false, false, 2, 1, true, NO_MESSAGE},
        {true, 0, 1, false, true, 1, 2, true, ZQL_CARD_LOCKED},
        {true, 0, 0, false, false, 2, 2, true, NO_MESSAGE},
        {true, 0, 0, false, false, 1, 2, true, ZQL_CARD_REMOVED},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.gps << c.slot0 << c.slot1 << c.locked0 << c.locked1 << " from " << c.before);
        // Runs once, for the first row with a receiver. Its own short-lived capture keeps the menu
        // items it may register out of the row's list.
        if (c.gps && !T_NAV_bGPSDetected()) RegistrationCapture().run(T_NAV_vHandleGPSDetected);
        // A fresh capture for each row, so an item from the row before cannot pass for one of this
        // row.
        auto capture = std::make_unique<RegistrationCapture>();
        setCardLocked(0, c.locked0 ? TRUE : FALSE);
        setCardLocked(1, c.locked1 ? TRUE : FALSE);
        put("SACS", c.before);
        // Clears the message the previous row left, so the one compared at the end comes from this
        // row.
        tessix_test::vRunAsTask(tessix_test::kTestTasks[5], T_QUARVIS_LIVE_vRemoveMessage);
        capture->run([&] { T_NAV_vAddZQLSaveLocationsMenu(c.slot0, c.slot1); });
        // The live-mapping task takes the notice up at its next tick.
        tessix_test::vRunAsTask(tessix_test::kTestTasks[5], T_QUARVIS_LIVE_vTakeUpRequests);
        // 99 is no save location, so a failed fetch cannot look like a correct result.
        U32 now = 99;
        H_DATABASE_bFetchU32(FCC("SACS"), &now);
        EXPECT_EQ(now, c.after);
        const auto l = capture->lines();
        EXPECT_EQ(std::find(l.begin(), l.end(), "sub \"Quarvis\" \"Save Location\" SACS") != l.end(),
                  c.itemShown);
        EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), c.message);
    }
}

// A card counts for the live map only with the live-map folder on it.
TEST_F(NavLiveMenus, OnlyLiveMapCardsAreSaveLocations) {
    // Slot 1 gets the folder but not yet the file in it, slot 0 an empty mount point. Both card
    // keys get the same value, so only the folders can tell the cards apart.
    const std::string card = m_root.path() + "/mnt/mmc1/Tkmark";
    std::filesystem::create_directories(m_root.path() + "/mnt/mmc0");
    std::filesystem::create_directories(card);
    put("CSD0", 1);
    put("CSD1", 1);
    // Starting from 0 makes the move to 2 visible.
    put("SACS", 0);
    m_capture->run(T_NAV_vRegisterQuarvisLiveMenus);
    U32 now = 99;
    H_DATABASE_bFetchU32(FCC("SACS"), &now);
    EXPECT_EQ(now, 2u) << "neither card holds the live-map file";

    // An empty file will do: its presence turns the card into a save location. It is closed before
    // the update looks for it.
    FILE* f = fopen((card + "/qzgrddef.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // Only the update runs this time; SACS must go from 2, internal, to 1, the slot with the file.
    m_capture->run(T_NAV_vUpdateZQLSaveLocations);
    H_DATABASE_bFetchU32(FCC("SACS"), &now);
    EXPECT_EQ(now, 1u);
}

}  // namespace
