// The menu layers drawn into a memory screen from the menu task's real state, probed where the
// layout fixes the pixels (frames, fills, separators, the highlight's amber frame).

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/test_runtime.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/text_reference.h"
#include "menu/menu_fixture.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/t_menu_internal.h"
#include "menu/u_menu_fonts.h"
#include "menu/u_menu_icons.h"
#include "navstore/t_nav_twr.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_sonar.h"

using namespace tessix_test;

namespace {

// Checks what the menu layers paint. A test registers its tabs and rows, opens a menu by key
// presses or a jump, lets the menu task catch up and draws a layer into an 800 by 480 canvas whose
// background colour marks untouched pixels. Expected places are worked out from the menu's width
// and the data-box origin. Rows are 54 pixels high, y grows upward, and so lists extend towards
// smaller y. Registrations and task state outlast a test, which is why tests get processes of
// their own or clean up.
constexpr COLOR kBackground = 0x1234, kBlack = 0x0000, kGrey = 0x8410, kPanel = 0x5ACB, kShadow = 0x2104,
                kAmber = 0xFDC4;

const MenuText kTab("Tab"), kA("A"), kB("B"), kC("C");

class MenuDrawTest : public MenuTaskTest {
protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        // Drawing text needs the TrueType fonts, so a test stops here if they can't be set up.
        ASSERT_TRUE(G_TRUETYPE_bInit());
    }
    // The left edge of a menu of width w, centred right of the data-box column.
    static S32 left(S32 w) {
        const S32 x = (S32)T_INFO_u32XOrigin();
        // Without a data-box column (x = 0) a menu 401 wide stands at 0 - 1 + 399 / 2 = 198. With
        // x = 160 it stands at 159 + 239 / 2 = 278. One 700 wide no longer fits beside the column
        // and is centred on the whole screen: 100 / 2 - 1 = 49.
        const S32 l = 800 - w > x ? x - 1 + (800 - x - w) / 2 : (800 - w) / 2 - 1;
        // A menu as wide as the screen would come out at -1 and is held at 0.
        return l > 0 ? l : 0;
    }
    // The sync lets the task finish earlier key presses and registrations before its state is
    // drawn. Clearing afterwards means that any changed pixel belongs to this layer and not to a
    // previous drawing.
    static void draw(void (*layer)(BITMAP*, WINDOW_SPECIFICATION_POINTER), Canvas& c) {
        sync();
        c.Clear();
        layer(c.bitmap(), nullptr);
    }
    // count includes kTab, which is registered last under the Setup priority and carries the rows.
    // kNames has six fillers, so count may be at most 7.
    static void mainTabs(int count) {
        static const MenuText kNames[] = {MenuText("T0"), MenuText("T1"), MenuText("T2"),
                                          MenuText("T3"), MenuText("T4"), MenuText("T5")};
        for (int i = 0; i < count - 1; i++) U_MENU_bRegisterTab(kNames[i], (TAB_PRIORITY)i, nullptr, M_BASIC);
        U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    }
    static void actions(MENU_TEXT tab, int count) {
        // The titles are registered by address. They are static so as to outlive the call, and
        // each is held by its own pointer so that a growing vector doesn't move them.
        static std::vector<std::unique_ptr<MenuText>> s_titles;
        for (int i = 0; i < count; i++) {
            s_titles.push_back(std::make_unique<MenuText>("Row"));
            // Priorities run from 1 in the order of creation. The FALSE means that the row acts
            // without asking for confirmation.
            U_MENU_bRegisterMainActionMenu(*s_titles.back(), tab, (MENU_PRIORITY)(i + 1), nullptr, FALSE,
                                           M_BASIC);
        }
    }
    // The picture's opaque pixels stand at (x, y) in c, as the picture alone would put them there.
    static void expectIconAt(const Canvas& c, const ICON* icon, PIXEL x, PIXEL y) {
        // Draws the picture alone on a second canvas and compares only the pixels it changed
        // there, so its transparent parts may show whatever the menu has behind them.
        Canvas alone(800, 480, kBackground);
        POINT at = {x, y};
        G_ICON_vPut(alone.bitmap(), icon, &at);
        int opaque = 0, wrong = 0;
        for (const Pixel& p : alone.Changed()) {
            opaque++;
            wrong += c.At(p.first, p.second) != alone.At(p.first, p.second) ? 1 : 0;
        }
        // Without this a picture that paints nothing would match anywhere.
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(wrong, 0) << "at (" << x << ", " << y << ")";
    }
    static void hotActions(int count) {
        static std::vector<std::unique_ptr<MenuText>> s_titles;
        // The hot rows are registered for the full-window chart view, so that view has to be the
        // current one when the menu is opened.
        put("CVEW", CHART_VIEW_PRIORITY);
        put("CVAS", SPLIT_FULL_WINDOW);
        for (int i = 0; i < count; i++) {
            s_titles.push_back(std::make_unique<MenuText>("Hot"));
            U_MENU_bRegisterHotActionMenu(*s_titles.back(), nullptr, (MENU_PRIORITY)(i + 1), nullptr, FALSE,
                                          M_BASIC, CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
        }
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(MenuDrawTest);
// This class, defined further down, works on the same task state through MenuDrawTest and needs
// the same separation.
TESSIX_PROCESS_PER_TEST(HotSubMenuHeaderTest);

// Stored names that fill their fields have no end of their own; the rows show them whole.
TEST_F(MenuDrawTest, ActionListsShowTheWholeNamesOfStoredRecords) {
    ROUTE r = {};
    r.nCount = 1;
    r.u32DateTime = 5;
    // Exactly 20 characters are copied, without a terminator. The waypoint set next is made of the
    // letters A and B in ASCII, so a name read too far would show extra text instead of ending by
    // luck.
    memcpy(r.sName, "TWENTY-CHARS-LONG-NA", 20);
    r.anWaypoint[0] = 0x4142;  // bytes a runaway name would read on
    ASSERT_TRUE(T_NAV_bSaveRoute(3, &r, FALSE));
    WAYPOINT w = {};
    w.u8Status = WPT_STATUS_WAYPOINT;
    memcpy(w.sName, "TWELVECHARSX", 12);
    T_NAV_vSaveWaypoint(7, &w, FALSE, FALSE);
    // Select the records just saved, route 3 and waypoint 7. The two list rows below are
    // registered with these keys.
    put("CLRT", 3);
    put("CLWC", 7);
    static const MENU_ACTION kActions[] = {nullptr, nullptr};
    static const MENU_TEXT kChoices[] = {kB, kC};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionListMenu(kA, kTab, (MENU_PRIORITY)5, kChoices, kActions, 2, M_BASIC,
                                       FCC("CLRT"), nullptr);
    U_MENU_bRegisterMainActionListMenu(kB, kTab, (MENU_PRIORITY)6, kChoices, kActions, 2, M_BASIC,
                                       FCC("CLWC"), nullptr);
    press(KEYBIT_MENU);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawMainMenuLayer, c);
    EXPECT_STREQ(tmenu::s_acLastSavedRouteName, "TWENTY-CHARS-LONG-NA");
    EXPECT_STREQ(tmenu::s_acLastCreatedWaypointName, "TWELVECHARSX");
}

TEST_F(MenuDrawTest, TheMainMenuIsAsWideAsItsTabsAndFramesItsRows) {
    mainTabs(5);
    actions(kTab, 1);
    press(KEYBIT_MENU);
    ASSERT_EQ(fetch("CMNU"), (U32)MAIN_MENU);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawMainMenuLayer, c);
    // The smallest active tab and four 54-pixel cells.
    const S32 W = 185 + 4 * 54;
    // The reported width is one more than W, here 402 for W = 401. The other tests therefore
    // subtract 1 before they work out the left edge.
    EXPECT_EQ(T_MENU_u32GetMinMenuWidth(), (U32)W + 1);
    const S32 L = left(W);
    EXPECT_EQ(c.At(L, 460), kBlack);
    EXPECT_EQ(c.At(L + W + 1, 460), kBlack);
    EXPECT_EQ(c.At(L + 1, 450), kGrey) << "the first inactive tab cell";
    // Four inactive cells of 54 come first, so the active tab starts 216 pixels in. Its 185
    // columns end at x + 184, which is L + W, the last column inside the right frame.
    const S32 x = L + 1 + 4 * 54;
    EXPECT_EQ(c.At(x, 450), kAmber) << "the focused tab strip marks the active tab";
    EXPECT_EQ(c.At(x + 184, 450), kAmber);
    // One row, no footer: the frame closes 54 pixels under the tab bar.
    EXPECT_EQ(c.At(L, 384), kBlack);
    EXPECT_EQ(c.At(L + 5, 386), kPanel);
    EXPECT_EQ(c.At(L + 5, 383), kBackground);

    cursor(CURSOR_SOUTH);  // the list takes the focus: the row opens with its amber frame
    release(CURSOR_SOUTH);
    draw(T_MENU_vDrawMainMenuLayer, c);
    // Only one part has the focus at a time: as the row turns amber, the tab strip goes back to
    // grey.
    EXPECT_EQ(c.At(x, 450), kGrey);
    EXPECT_EQ(c.At(L + 1, 400), kAmber);
    EXPECT_EQ(c.At(L + W, 400), kAmber);
}

// Bold titles and values are measured in bold: the active tab's frame and the panel hold them.
TEST_F(MenuDrawTest, TheActiveTabAndSelectorValuesFitTheirFrames) {
    static const MenuText kLong("Accessories and Sensors"), kWide("Down-Looking Imaging 200/455 kHz"),
        kShort("Off");
    static const MENU_TEXT kChoices[] = {kWide, kShort};
    static const U32 kValues[] = {0, 1};
    // Value 0 selects the first choice, the wide one, so the longest text is the one to be fitted.
    H_DATABASE_bUpdateEverythingU32(FCC("STSE"), 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterTab(kLong, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kA, kLong, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(kB, kLong, (MENU_PRIORITY)2, FCC("STSE"), 2, kChoices, kValues, M_BASIC);
    press(KEYBIT_MENU);
    ASSERT_EQ(fetch("CMNU"), (U32)MAIN_MENU);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawMainMenuLayer, c);
    const COLOR kWhite = gCOLOR_pcolColorTable[35];
    // Finds the leftmost and rightmost column of a colour within rows y0 to y1. If the colour
    // doesn't occur, the result is 800 and -1, so the first is greater than the second; the
    // assertions on frame and value catch that case.
    auto extent = [&c](COLOR colour, PIXEL y0, PIXEL y1) {
        PIXEL lo = 800, hi = -1;
        for (PIXEL y = y0; y <= y1; y++)
            for (PIXEL x = 0; x < 800; x++)
                if (c.At(x, y) == colour) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::make_pair(lo, hi);
    };
    // The focused active tab: an amber frame three pixels thick, the title in white inside it.
    const auto frame = extent(kAmber, 460, 460);
    const auto title = extent(kWhite, 445, 475);
    ASSERT_LT(frame.first, frame.second);
    // The right side of the frame takes the columns second - 2 to second, so the title has to end
    // left of all three.
    EXPECT_LT(title.second, frame.second - 2) << "the tab title runs over its frame";
    // The second row's value, right-aligned in amber, starts inside the panel's left edge.
    const auto panel = extent(kBlack, 360, 360);
    // The second row spans 330 to 384 (438 - 108 and 438 - 54), and the search stays inside it,
    // clear of the amber tab frame above.
    const auto value = extent(kAmber, 334, 365);
    ASSERT_LE(value.first, value.second);
    EXPECT_GT(value.first, panel.first + 2) << "the value runs over the panel's edge";
}

TEST_F(MenuDrawTest, AListLongerThanSevenRowsGetsAFooter) {
    struct Case {
        int rows;
        S32 frameBottom;
    };
    // Seven rows end at 438 - 378 = 60. With eight, still only seven are shown, and a footer of 24
    // pixels takes the frame down to 36.
    for (const Case& k : {Case{7, 438 - 7 * 54}, Case{8, 438 - 7 * 54 - 24}}) {
        SCOPED_TRACE(k.rows);
        // Both passes use the same tab, so the one from the previous pass goes first, and the sync
        // makes sure it is gone before it is registered again.
        U_MENU_bUnregisterTab(kTab);
        sync();
        mainTabs(1);
        actions(kTab, k.rows);
        press(KEYBIT_MENU);
        Canvas c(800, 480, kBackground);
        draw(T_MENU_vDrawMainMenuLayer, c);
        const S32 L = left((S32)T_MENU_u32GetMinMenuWidth() - 1);
        EXPECT_EQ(c.At(L, k.frameBottom), kBlack);
        EXPECT_EQ(c.At(L, k.frameBottom - 1), kBackground);
        // No separator under the last row when nothing follows it.
        EXPECT_EQ(c.At(L + 20, 439 - 7 * 54), k.rows == 7 ? kPanel : kGrey);
        // Closes the menu, because the same key opens it on the next pass.
        press(KEYBIT_MENU);
    }
}

TEST_F(MenuDrawTest, AShortHotMenuShowsEveryRowWithoutFooter) {
    hotActions(3);
    press(KEYBIT_MENU);
    // Moves the highlight from the first row to the second, where the amber frame is looked for.
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawHotMenuLayer, c);
    const MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.topMenuItem, 0);
    // The bottom index is one past the last visible row: three rows have the indices 0 to 2.
    EXPECT_EQ(m.bottomMenuItem, 3);
    const S32 W = (S32)T_MENU_u32GetMinMenuWidth() - 1;
    EXPECT_EQ(W, 378) << "short titles take the least width";
    // The hot menu hangs from 478 downward, so three rows reach 478 - 162 = 316.
    const S32 X = left(W), Y0 = 478 - 3 * 54;
    EXPECT_EQ(c.At(X, Y0), kBlack);
    EXPECT_EQ(c.At(X + 1, Y0 + 1), kShadow);
    EXPECT_EQ(c.At(X + 1, 478), kGrey);
    // The first row fills 425 to 478. One row further down is 371, just above the second row's
    // lower edge.
    EXPECT_EQ(c.At(X + 1, 425 - 54), kAmber) << "the second row is highlighted";
    EXPECT_EQ(c.At(X, Y0 - 1), kBackground);
}

TEST_F(MenuDrawTest, ALongHotMenuScrollsToItsLastRow) {
    hotActions(9);
    press(KEYBIT_MENU);
    cursor(CURSOR_NORTH);  // wraps to the ninth row
    release(CURSOR_NORTH);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawHotMenuLayer, c);
    const S32 W = (S32)T_MENU_u32GetMinMenuWidth() - 1, X = left(W);
    // Rows 2 to 8 are shown, the highlighted ninth in the seventh place, over a footer.
    EXPECT_EQ(c.At(X + 1, 425 - 6 * 54), kAmber);
    // Seven rows and the footer: 478 - 378 - 24 = 76.
    EXPECT_EQ(c.At(X, 478 - 7 * 54 - 24), kBlack);
}

TEST_F(MenuDrawTest, ATabbedMenuStandsAtTheLeftEdgeWithItsStripFocused) {
    static const MenuText kTabbed("Tabbed"), kT1("One"), kT2("Two");
    static const MENU_TEXT kTabs[] = {kT1, kT2};
    // The names and the enabled flags are registered by address, so they are static and outlive
    // the registering code.
    static BOOLEAN s_enabled[] = {TRUE, TRUE};
    mainTabs(1);
    U_MENU_bRegisterMainTabMenu(kTabbed, kTab, (MENU_PRIORITY)5, kTabs, 2, nullptr, nullptr, nullptr,
                                s_enabled, M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kB, kTabbed, kT1, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    // The tabbed menu must be known to the task before the jump can go into it.
    sync();
    T_MENU_vJumpIntoTabMenu(kTabbed);
    ASSERT_EQ(fetch("CMNU"), (U32)MAIN_TAB_MENU);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawTabMenuLayer, c);
    EXPECT_EQ(c.At(0, 441), kBlack) << "header frame";
    EXPECT_EQ(c.At(1, 402), kAmber) << "focused strip";
    // The strip's lower edge is at 400 and the single row ends at 346. All the columns probed here
    // are 0 or 1, since this menu isn't centred by left().
    EXPECT_EQ(c.At(0, 400 - 54), kBlack) << "one row under the strip";
    EXPECT_EQ(c.At(0, 400 - 55), kBackground);
}

TEST_F(MenuDrawTest, AConfirmationIsDrawnOnlyWhileItIsAsked) {
    mainTabs(1);
    // The TRUE makes the row ask before it runs its action. The action is empty because only the
    // question matters here.
    U_MENU_bRegisterMainActionMenu(
        kA, kTab, (MENU_PRIORITY)1, [] {}, TRUE, M_BASIC);
    press(KEYBIT_MENU);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    Canvas c(800, 480, kBackground);
    // Only the question's layer is drawn, so any changed pixel comes from it.
    draw(T_MENU_vDrawConfirmMenuLayer, c);
    EXPECT_FALSE(c.Changed().empty());
    // The question isn't a menu of its own: CMNU stays at MAIN_MENU while it is open, and Exit
    // takes away the question but not the menu below.
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_MENU);
    press(KEYBIT_EXIT);  // cancels the question only
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_MENU);
    EXPECT_TRUE(T_MENU_sGetModel().bMenuItemActive);
}

TEST_F(MenuDrawTest, ATitleWithoutTranslationFallsBackToEnglishWidened) {
    // Longer than any fixed buffer of 32 or 50 bytes once widened.
    static const char* kLong[27];
    static const char* kWideTab[27];
    for (int i = 0; i < 27; i++) {
        // The title has 40 characters, so it needs 80 bytes once each is widened to two. The
        // entries from 22 on hold no letters, which makes the drawing fall back to the English
        // text.
        kLong[i] = i < 22 ? "Select Nav Readouts and a good deal more" : "\0\0";
        // From language 22 on a character takes two bytes, the high one first, hence the zero
        // before each letter. The last written zero and the literal's own terminator together form
        // the two-byte end.
        kWideTab[i] = i < 22 ? "Tab" : "\0T\0a\0b\0";
    }
    U_MENU_bRegisterTab(kWideTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kLong, kWideTab, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    SetLanguage(22);
    press(KEYBIT_MENU);
    Canvas c(800, 480, kBackground);
    // The first pass draws the title in a closed row. The cursor press at the end opens that row,
    // and the second pass draws it there.
    for (int focus = 0; focus < 2; focus++) {
        SCOPED_TRACE(focus);
        draw(T_MENU_vDrawMainMenuLayer, c);
        const S32 L = left((S32)T_MENU_u32GetMinMenuWidth() - 1);
        int white = 0;
        // Counts white pixels inside the first row only, which spans 384 to 438, so the tab's own
        // white title above can't stand in for the missing one.
        for (PIXEL x = L + 11; x < L + 300; x++)
            for (PIXEL y = 400; y < 430; y++) white += c.At(x, y) == 0xFFFF;
        EXPECT_GT(white, 50) << "the English title is drawn";
        cursor(CURSOR_SOUTH);  // the same title in the opened row
        release(CURSOR_SOUTH);
    }
    SetLanguage(0);
}

}  // namespace

// The three tabs put one before and one after the active tab, since cells on the two sides are
// placed by different sums.
TEST_F(MenuDrawTest, TheActiveTabShowsTheActiveVariantOfItsPicture) {
    U_MENU_bRegisterTab(kA, ALARM_TAB_PRIORITY, &Alarm_icon, M_BASIC);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, &Setup_icon, M_BASIC);
    U_MENU_bRegisterTab(kB, SELECT_VIEWS_TAB_PRIORITY, &ViewTab_icon, M_BASIC);
    actions(kTab, 1);
    press(KEYBIT_MENU);
    ASSERT_EQ(fetch("CMNU"), (U32)MAIN_MENU);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawMainMenuLayer, c);
    const S32 W = (S32)T_MENU_u32GetMinMenuWidth() - 1;
    const S32 L = left(W);
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const S32 F = (S32)G_STRING_u32GetHeight(r17), D = (S32)G_FONTS_u32GetDescenderHeight(r17),
              E = (S32)G_FONTS_u32GetAscenderHeight(r17);
    // The baseline of a text line of height F centred in the 40-pixel tab bar above 438. With F =
    // 20 and D = 4 it would be 438 + 10 + 4 = 452. The picture, 34 pixels high, is then centred on
    // the letters rather than on the bar.
    const S32 Y = 438 + (40 - F) / 2 + D;
    const S32 x = L + 1 + 54;  // one tab before the active one
    expectIconAt(c, &Setup_icon_over, x + 9, Y + 2 + (F - D - E) / 2 - 34 / 2);
    // The other tabs keep their own pictures in their cells, before and after the active one.
    expectIconAt(c, &Alarm_icon, L + 1 - 1 + (54 - 34) / 2, 440 + (40 - 34) / 2);
    // This cell is measured from the right edge, because what lies before it includes the active
    // tab, whose width isn't fixed. The 20 pixels a picture leaves free in its cell are split into
    // 10 on each side.
    expectIconAt(c, &ViewTab_icon, L + W - 52 + (54 - 34) / 2, 439 + (40 - 34) / 2);
}

const MenuText kNmeaNetwork("NMEA 2000 Network");

// name becomes the end of the test's name, where googletest allows no spaces or punctuation; that
// is why it is kept apart from the menu text.
struct ViewHeaderCase {
    const char* name;
    MENU_TEXT subMenu;
    const ICON* icon;
};

class HotSubMenuHeaderTest : public MenuDrawTest, public ::testing::WithParamInterface<ViewHeaderCase> {};

TEST_P(HotSubMenuHeaderTest, ShowsTheViewsPictureBeforeItsName) {
    // Static because the registration receives the array itself; the test fills it with the name
    // of its own case.
    static MENU_TEXT s_subName[1];
    s_subName[0] = GetParam().subMenu;
    put("CVEW", SONAR_PPI_DISPLAY_VIEW_PRIORITY);
    put("CVAS", SPLIT_FULL_WINDOW);
    // The same array serves as the list of choices and of submenus, so the single choice leads to
    // the submenu of the same name, and that name is what the header shows.
    U_MENU_bRegisterHotSubMenuWithNoArrow(kA, nullptr, (MENU_PRIORITY)1, s_subName, s_subName, nullptr, 1,
                                          M_BASIC, SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterSubMenuActionMenu(kB, GetParam().subMenu, nullptr, (MENU_PRIORITY)1, nullptr, FALSE,
                                      M_BASIC);
    press(KEYBIT_MENU);
    ASSERT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    waitGuard();
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    ASSERT_EQ(fetch("CMNU"), (U32)ESKERRIT_SUB_MENU);
    Canvas c(800, 480, kBackground);
    draw(T_MENU_vDrawSubMenuLayer, c);
    const S32 W = (S32)T_MENU_u32GetMinMenuWidth() - 1;
    // The header's 40-pixel bar starts at 441, and a picture 34 high leaves 3 pixels below it, so
    // it stands at 444.
    expectIconAt(c, GetParam().icon, left(W) + 9, 441 + (40 - 34) / 2);
}

INSTANTIATE_TEST_SUITE_P(Views, HotSubMenuHeaderTest,
                         ::testing::Values(ViewHeaderCase{"Sonar", View_Sonar, &SonarTab_icon_over},
                                           ViewHeaderCase{"Radar", View_Radar, &Radar_icon_over},
                                           ViewHeaderCase{"Chart", View_Chart, &ChartTab_icon_over},
                                           ViewHeaderCase{"System", View_System, &System_icon_over},
                                           ViewHeaderCase{"Nmea2000", kNmeaNetwork, &NMEA2K_icon_over}),
                         [](const ::testing::TestParamInfo<ViewHeaderCase>& i) { return i.param.name; });

namespace {

const MenuText kPlain("Plain");
const MENU_TEXT kChirp[] = {Sonar_CHIRP_Configuration}, kOther[] = {kPlain};

// Runs once with the CHIRP name and once with a plain one. The two runs are otherwise the same, so
// only the name can account for a different position.
class PinnedSubMenuTest : public MenuDrawTest, public ::testing::WithParamInterface<bool> {
protected:
    // The menus a test registers outlive the menu task: a later test in this process would find
    // the Setup tab taken by this one's and its own registrations there refused.
    void TearDown() override {
        // Must make the same choice as the test body, or the row would stay registered under the
        // other submenu.
        const MENU_TEXT* names = GetParam() ? kChirp : kOther;
        // Taken down from the inside out: open menus first, then the submenu's row, the main row
        // and last the tab that holds it.
        U_MENU_vClearMenus();
        U_MENU_bUnregisterSubMenuItem(names[0], kC);
        U_MENU_bUnregisterMainMenuItem(kB, kTab);
        U_MENU_bUnregisterTab(kTab);
        // The removals have to be carried out before the base class takes its part down.
        sync();
        MenuDrawTest::TearDown();
    }
};

TEST_P(PinnedSubMenuTest, ChirpSubMenusStandAtTheLeftEdge) {
    const MENU_TEXT* names = GetParam() ? kChirp : kOther;
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kB, kTab, (MENU_PRIORITY)1, names, names, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(kC, names[0], nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    // Both jump calls rely on the task knowing the submenu already, so the registrations are
    // finished first.
    sync();
    T_MENU_vSetJumpReady(TRUE);
    T_MENU_vJumpIntoSubMenu(names[0], FALSE);
    ASSERT_EQ(fetch("CMNU"), (U32)MAIN_SUB_MENU);
    Canvas c(800, 480, kBackground);
    // With the CHIRP name the bar must cover column 2. With the other name the panel is placed
    // further right, and the same pixel has to keep the background colour.
    draw(T_MENU_vDrawSubMenuLayer, c);
    // The title bar's fill starts two columns right of the panel's left edge.
    EXPECT_EQ(c.At(2, 450) != kBackground, GetParam());
}

// Bool() supplies false and true, which give the tests ending in Other and Chirp.
INSTANTIATE_TEST_SUITE_P(Names, PinnedSubMenuTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Chirp" : "Other"; });

}  // namespace
