// The fishing-spot search panel: opening for a lake, keys over tabs, rows, popups, sliders and the
// preset flyout, the criteria rules and presets, the two searches and what they hand the engine,
// and the drawing's placement, fills and summaries.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "base/u_wstring.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/fishspot_folders.h"
#include "fixtures/key_clicks.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_pixel.h"
#include "graphics/g_png.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "lakechart/t_lure_cast_internal.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_interface.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_lurecast.h"
#include "view/u_keyboard.h"

using tessix_test::FishLake;
using tessix_test::kBad;
using tessix_test::kGood;
using tessix_test::kNoClick;
using tessix_test::takeClicks;

// Drives the panel by handing key and shutdown messages straight to its handler, then checks its
// s_ variables, its "CSnn" database keys, the clicks it made and the pixels it drew. Most tests
// open a lake, move by keys and read the result. A key press is followed by pump(), which delivers
// the mail that changed values caused, and by draw(), because keys act on the rows last drawn.
// Criteria live in the database and in the menu rows at once, so tests look at both. Steps in a
// table mostly run on from one another, so their order matters.
TESSIX_PROCESS_PER_TEST(LureCast);

namespace t_lure_cast_test {

// The text goes in unescaped, so it must not hold characters that XML reserves.
std::string entry(const std::string& text, const std::string& name = "c") {
    return "<str name=\"" + name + "\">" + text + "</str>";
}
// Feet are signed: -3 moves a depth range up towards the surface and 5 moves it deeper.
std::string adjust(const std::string& name, int feet) {
    return "<condition name=\"" + name + "\">" + entry(std::to_string(feet), "changeInDepth") +
           "</condition>";
}
// Any record but by depth.
std::string depths(int lo, int hi) {
    // Only the first two numbers vary. The rest keep the other fields wide, so that the number of
    // matches depends on depth alone.
    return entry(std::to_string(lo) + "," + std::to_string(hi) + ",0,15,0,15,0,15,99,0,0,15");
}

// Two species: "walleye" (two seasons; spring's first time of day is "None"), and one the panel
// has no name for.
const std::string kFishXml =
    "<fish>"
    "<species name=\"walleye\">"
    "<season name=\"Spring\">"
    "<time_of_day name=\"None\"><condition name=\"none\">" +
    depths(195, 200) + "</condition>" + adjust("clear skies", -3) + adjust("Windy", 5) +
    adjust("Murky/Stained", 2) +
    "</time_of_day>"
    "<time_of_day name=\"Dawn/Dusk\"><condition name=\"none\">" +
    depths(300, 400) +
    "</condition></time_of_day>"
    "</season>"
    "<season name=\"Summer\"><time_of_day name=\"Midday\"><condition name=\"none\">" +
    depths(1, 5) +
    "</condition></time_of_day></season>"
    "</species>"
    "<species name=\"Goldfish\"><season name=\"Fall\"><time_of_day name=\"Morning\"><condition "
    "name=\"none\">" +
    depths(1, 5) + "</condition></time_of_day></season></species></fish>";

// The fixture builds a card with two lakes, starts the panel and leaves it closed. Lake 0 is
// Alder, 200 ft deep and with species; lake 1 is Birch, 20 ft deep and without.
class LureCast : public ::testing::Test {
public:
    tessix_test::FishspotFolders folders;
    // A pixel takes 16 bits, so two share a U32: 800 * 480 / 2 = 192000 words, and one to spare.
    std::vector<U32> pixels = std::vector<U32>(800 * 480 / 2 + 1);
    BITMAP bmp{};

    void SetUp() override {
        U_CONVERT_vInitialiseConversionUtility();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        MAIN_vBindMailboxes();
        // Opening looks up the keyboard's and the view's mailboxes under these two keys. Without
        // either entry the panel refuses to open, which a test below provokes by deleting them.
        for (auto [key, mbox] : {std::pair{FCC("TKBD"), M_KEYB}, std::pair{FCC("TVUE"), M_VIEW}})
            H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        G_BUFFERS_pCreateBitmap(800, 480, &bmp, pixels.data());
        FishLake alder, birch;
        alder.name = "Alder", alder.folder = "alder";  // 200 points, 1 to 200 ft
        birch.name = "Birch", birch.folder = "birch", birch.cols = 5, birch.rows = 4;  // 1 to 20 ft
        const std::string slot = folders.root.path() + "/mnt/mmc0";
        tessix_test::writeFishCard(slot, {alder, birch});
        // Only Alder gets this species table. It must be on the card before a test opens the lake,
        // since the panel reads it then.
        ASSERT_TRUE(tessix_test::writeFile(slot + "/lakes/alder/fish.xml", kFishXml));
        ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0));
        T_LURE_CAST_vInit();
        // Starting up writes first values and so causes mail and perhaps clicks. Both are used up
        // here, so that a test sees only what it causes itself.
        pump();
        takeClicks();
    }
    // A test may have shut the panel down already, so the handler has to bear this message twice.
    void TearDown() override {
        GENERIC_MESSAGE m{};
        m.Cmd = CMD_ID_SHUTDOWN;
        T_LURE_CAST_vHandleMessage(&m);
    }
    // The task's mail (its criteria rules), and the keyboard's and view's, which nobody reads here.
    static void pump() {
        // Handling one message can change further keys and so bring more mail: a raised start
        // depth raises the end depth, for example. The loop goes on until a round finds nothing
        // for the panel, and stops after 8 rounds so that rules which keep setting each other off
        // cannot hang the test.
        for (int round = 0; round < 8; round++) {
            bool any = false;
            while (MsgHeader* h = L_MBOX_Receive(M_LURE_CAST)) {
                T_LURE_CAST_vHandleMessage(reinterpret_cast<const GENERIC_MESSAGE*>(h));
                // Whoever receives a message also frees it, and only after the handler has
                // finished reading it.
                H_MEMORY_vDumpMail(h);
                any = true;
            }
            // Emptied on each round so that long key sequences do not pile up mail. A test that
            // wants to read the view's mail must therefore do so before it calls pump().
            for (MBOX m : {M_KEYB, M_VIEW})
                while (MsgHeader* h = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(h);
            if (!any) break;
        }
    }
    // A background no drawing uses, so that black frames show.
    static constexpr U32 kBackground = 0x18E318E3;
    // Refills the whole buffer first, so that nothing of the previous picture survives and
    // untouched pixels can be told from drawn ones.
    void draw() {
        std::fill(pixels.begin(), pixels.end(), kBackground);
        T_LURE_CAST_vDrawLurecastMenu(&bmp);
    }
    // Clicks made while opening are dropped at the end, so a test's first takeClicks() covers only
    // its own keys. The draw is needed before the first key.
    void open(U32 lake = 0) {
        T_LURE_CAST_vSetupLurecastMenu(lake);
        pump();
        draw();
        takeClicks();
    }
    // A count of 1 is a fresh press and a higher one a key held down, which sliders treat
    // differently in their clicks. Bit 0x10 carries the cursor direction in c, and 0x8 is EXIT.
    void key(U32 bit, CURSOR_POSITION c = CURSOR_UP, U32 count = 1) {
        MSG_KEY_CHANGE k{};
        k.Header.Cmd = CMD_ID_KEY_CHANGE;
        k.key = bit;
        k.state = KEY_DOWN;
        k.count = count;
        k.cursor = c;
        T_LURE_CAST_vHandleMessage(&k.Header);
        pump();
        draw();
    }
    void up() { key(0x10, CURSOR_NORTH); }
    void down(int n = 1) {
        for (int i = 0; i < n; i++) key(0x10, CURSOR_SOUTH);
    }
    void right(U32 count = 1) { key(0x10, CURSOR_EAST, count); }
    void left(U32 count = 1) { key(0x10, CURSOR_WEST, count); }
    void exitKey() { key(0x8); }
    // The "Advanced" tab's row n (1-based) with its popup open.
    void popup(int n) {
        while (s_s16CurrentTab != ADVANCED) right();
        // Counts from the tab row, so the cursor must be there (index 0) when popup() is called.
        // On any other row, Right would act on that row instead of changing the tab.
        down(n);
        right();
        takeClicks();
    }
    // Moves the popup's cursor to the active row titled t.
    void to(VYD_TEXT t) {
        // Titles are compared by pointer, not by text. Twelve presses are more than the nine rows
        // of the longest popup used here, and the cursor wraps, so an active row is found from any
        // starting point.
        for (int i = 0; i < 12 && !(s_pSelectedSubmenuItem && s_pSelectedSubmenuItem->pMenuTitle == t); i++)
            down();
        // A failed ASSERT here ends only this helper; the calling test goes on with the cursor on
        // another row.
        ASSERT_TRUE(s_pSelectedSubmenuItem && s_pSelectedSubmenuItem->pMenuTitle == t) << t[0];
        takeClicks();
    }
    static U32 u32(const char* k) { return VYD_u32Fetch(k); }
    // Writes the key as another task would, without a key press, then lets the panel's rules for
    // that key run.
    static void set(const char* k, U32 v) {
        H_DATABASE_bUpdateValueU32(VYD_Key(k), v, P_NORMAL);
        pump();
    }
    // A null parent asks for one of the tab's own rows; otherwise the row is looked for in the
    // popup of that parent. The same title can occur in two tabs, as "Time of Day" does, hence the
    // tab argument.
    static VYD_menu_item* item(VYD_TEXT t, VYD_TEXT parent, S16 tab = ADVANCED) {
        return T_LURE_CAST_pFindItem(t, parent, tab);
    }
    // Takes the first text of each choice, which is the English one the tests compare with.
    static std::vector<std::string> choices(const VYD_menu_item* p) {
        std::vector<std::string> out;
        for (int i = 0; i < p->s16NumChoices; i++) out.push_back(p->pChoices[i][0]);
        return out;
    }
    // Row 0 is the tab row itself; the menu's rows count from 1.
    static S16 index() { return s_VYDMenuTabs[s_s16CurrentTab].s16CurrentMenuIndex; }
    // Columns of x0 .. x1 (exclusive) in which two pictures differ.
    static int differingColumns(const BITMAP& a, const BITMAP& b, int x0, int x1) {
        // A column counts once however many of its pixels differ, so the result is the width of a
        // change and does not depend on its height.
        int n = 0;
        for (int x = x0; x < x1; x++)
            for (int y = 0; y < 480; y++)
                if (G_PIXEL_colorGetPhysicalPixel(&a, x, y) != G_PIXEL_colorGetPhysicalPixel(&b, x, y)) {
                    n++;
                    break;
                }
        return n;
    }
};

TEST_F(LureCast, OpeningLoadsTheLakeAndBuildsTheSpeciesTab) {
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp());
    open(0);
    EXPECT_TRUE(T_LURE_CAST_bMenuIsUp());
    EXPECT_TRUE(s_bVYDLoadingComplete);
    EXPECT_EQ(s_s16CurrentTab, OPTIONS);
    EXPECT_STREQ(s_pLakeName.load(), "Alder");
    // Row 4 is "Weather" and row 7 "Execute Search"; the tests below count their key presses from
    // this.
    EXPECT_EQ(s_VYDMenuTabs[SPECIES].s16NumMenuItems, 7);
    // Names match letter case aside; a name the panel lacks shows "UNKNOWN"; a first "None" is "Select".
    EXPECT_EQ(choices(item(Lurecast_Target_Species, nullptr, SPECIES)),
              (std::vector<std::string>{"Walleye", "UNKNOWN"}));
    EXPECT_EQ(choices(item(Lurecast_Time_Of_Year, nullptr, SPECIES)),
              (std::vector<std::string>{"Spring", "Summer"}));
    EXPECT_EQ(choices(item(Lurecast_Time_Of_Day, nullptr, SPECIES)),
              (std::vector<std::string>{"Select", "Dawn/Dusk"}));
    for (const char* k : {"CS01", "CS02", "CS03", "CS04", "CS05", "CS06"}) EXPECT_EQ(u32(k), 0u) << k;
    // These three start at 1 where the others start at 0. CS08 is "Entire Lake" and CS37 the
    // spot-on-spots limit.
    EXPECT_EQ(u32("CS07"), 1u);
    EXPECT_EQ(u32("CS08"), 1u);
    EXPECT_EQ(u32("CS37"), 1u);
}

TEST_F(LureCast, ReopeningKeepsTheCriteriaAnotherLakeClearsThem) {
    open(0);
    right();  // "Species"
    down(4);  // "Weather"
    right();
    EXPECT_EQ(u32("CS04"), 1u);
    set("CS15", 1);
    // Kept to compare addresses later: the same first row after reopening means that the tab was
    // left as it was.
    VYD_menu_item* firstRow = s_VYDMenuTabs[SPECIES].pFirstItem;
    up(), up(), up(), up(), exitKey();  // to the tab row, then closed
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp());
    open(0);
    EXPECT_EQ(u32("CS04"), 1u);
    EXPECT_EQ(u32("CS15"), 1u);
    EXPECT_EQ(s_VYDMenuTabs[SPECIES].pFirstItem, firstRow) << "not rebuilt";
    EXPECT_EQ(s_s16CurrentTab, OPTIONS);
    exitKey();
    open(1);  // Birch: an empty species file
    EXPECT_STREQ(s_pLakeName.load(), "Birch");
    EXPECT_EQ(u32("CS04"), 0u);
    EXPECT_EQ(u32("CS15"), 0u);
    EXPECT_EQ(item(Lurecast_Target_Species, nullptr, SPECIES)->s16NumChoices, 0);
    EXPECT_EQ(takeClicks(), kNoClick);
}

TEST_F(LureCast, FailedLoadOrMissingViewLeavesThePanelClosed) {
    // Only Birch loses its data file. Alder stays whole, so the refusals further down cannot be
    // blamed on a failed load.
    std::filesystem::remove(folders.root.path() + "/mnt/mmc0/lakes/birch/data.lq");
    T_LURE_CAST_vSetupLurecastMenu(1);
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp());
    T_LURE_CAST_vSetupLurecastMenu(7);  // no such record
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp());
    H_DATABASE_vDeleteEntry(FCC("TKBD"));
    // Called directly and not through open(), because pump() would throw away the view's mail that
    // is examined next.
    T_LURE_CAST_vSetupLurecastMenu(0);
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp()) << "the keys were refused";
    bool unregistered = false;
    while (MsgHeader* h = L_MBOX_Receive(M_VIEW)) {
        // Registering the layer comes before asking for the keys, so a refusal of the keys must
        // undo it. Other mail for the view may be queued as well, hence the search through all of
        // it.
        unregistered |= reinterpret_cast<const GENERIC_MESSAGE*>(h)->Cmd == CMD_ID_UNREGISTER_LAYER;
        H_MEMORY_vDumpMail(h);
    }
    EXPECT_TRUE(unregistered) << "the layer is given back";
    H_DATABASE_vDeleteEntry(FCC("TVUE"));
    T_LURE_CAST_vSetupLurecastMenu(0);
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp()) << "the layer was refused";
}

// Row 0 belongs to the circle, so Up from it lands on the tab's last row: 4 in "Options" and 7 in
// "Advanced".
TEST_F(LureCast, CursorWrapsAndTabsCycle) {
    open(0);
    struct Step {
        CURSOR_POSITION c;
        S16 tab, index;
        tessix_test::Clicks clicks;
    } const steps[] = {
        {CURSOR_NORTH, OPTIONS, 4, kGood},  // up from the tab row: the last row
        {CURSOR_SOUTH, OPTIONS, 0, kGood},  // down from the last row: the tab row
        {CURSOR_EAST, SPECIES, 0, kGood},   {CURSOR_EAST, ADVANCED, 0, kGood},
        {CURSOR_EAST, OPTIONS, 0, kGood},   {CURSOR_WEST, ADVANCED, 0, kGood},
        {CURSOR_NORTH, ADVANCED, 7, kGood}, {CURSOR_SOUTH_EAST, ADVANCED, 7, kNoClick},
    };
    // Each step starts where the last one ended; the final one, a diagonal, must change nothing
    // and stay silent.
    for (const Step& s : steps) {
        key(0x10, s.c);
        EXPECT_EQ(s_s16CurrentTab, s.tab) << s.c;
        EXPECT_EQ(index(), s.index) << s.c;
        EXPECT_EQ(takeClicks(), s.clicks) << s.c;
    }
    key(0x200);  // INFO: not the panel's
    EXPECT_EQ(takeClicks(), kBad);
    exitKey();  // off the row
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(T_LURE_CAST_bMenuIsUp());
    exitKey();
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp());
    EXPECT_EQ(takeClicks(), kGood);
}

// CS08 is "Entire Lake", CS09 "Inlets" and CS12 the side channel region. The test starts with only
// CS08 at 1, and each step builds on the values before it.
TEST_F(LureCast, LakeRegionsAndEntireLake) {
    open(0);
    popup(2);  // "Lake Region"
    struct Step {
        VYD_TEXT row;
        bool right;
        U32 cs08, cs09, cs12;
    } const steps[] = {
        {Lurecast_Inlets, true, 0, 1, 0},                   // a region unticks "Entire Lake"
        {Lurecast_Inlets, true, 1, 0, 0},                   // unticking the last of the three ticks it again
        {Lurecast_Coves_Bays_Side_Channel, true, 1, 0, 1},  // not followed: "Entire Lake" stays
        {Lurecast_Entire_Lake, true, 1, 0, 0},              // ticked: stays, the other regions go
        {Lurecast_Inlets, true, 0, 1, 0},
        {Lurecast_Entire_Lake, true, 1, 0, 0},   // unticked: ticked, the others go
        {Lurecast_Entire_Lake, false, 0, 0, 0},  // Left unticks it
    };
    for (const Step& s : steps) {
        to(s.row);
        s.right ? right() : left();
        EXPECT_EQ(u32("CS08"), s.cs08) << s.row[0];
        EXPECT_EQ(u32("CS09"), s.cs09) << s.row[0];
        EXPECT_EQ(u32("CS12"), s.cs12) << s.row[0];
        const VYD_menu_item* row = item(s.row, Lurecast_Lake_Region);
        // The 99 is no value a tick row can have, so a fetch that fails shows up as a mismatch
        // instead of passing by chance.
        U32 stored = 99;
        H_DATABASE_bFetchU32(row->fcid, &stored);
        EXPECT_EQ((U32)row->s16CurrentSelection, stored) << s.row[0];
    }
    EXPECT_EQ(takeClicks(), kGood);
}

// Presses move the value by 1 between 0 and the lake's greatest depth. Trace: 0 to 1, back to 0,
// then refused at 0; held keys move it the same way but make no good click.
TEST_F(LureCast, SlidersStepWithinTheLake) {
    open(0);
    popup(3);                   // "Depth/Slope"
    // The popup opens with its cursor on "Depth Range", so three presses take it from 0 to 3. Only
    // then do the start and end rows exist for to() to find.
    right(), right(), right();  // "Depth Range": "Less Than", "Greater Than", "Between"
    EXPECT_EQ(u32("CS39"), 3u);
    to(Lurecast_Depth_Start);
    struct Step {
        bool right;
        U32 count, value;
        tessix_test::Clicks clicks;
    } const steps[] = {
        {true, 1, 1, kGood},     {false, 1, 0, kGood}, {false, 1, 0, kBad},  // 0 is the floor
        {true, 3, 1, kNoClick},                                              // held: redraw only
        {false, 2, 0, kNoClick}, {false, 2, 0, kBad},  // held at the limit: the bad click each time
    };
    for (const Step& s : steps) {
        s.right ? right(s.count) : left(s.count);
        EXPECT_EQ(u32("CS13"), s.value);
        EXPECT_EQ(takeClicks(), s.clicks);
    }
    // Jumps to the ceiling in place of 199 presses. The following Right must leave 200 as it is
    // and make the bad click.
    T_LURE_CAST_vResetValue(Lurecast_Depth_Start, Lurecast_Depth_Slope, ADVANCED, 200);
    pump();
    right();
    EXPECT_EQ(u32("CS13"), 200u) << "the lake's greatest depth is the ceiling";
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(u32("CS14"), 200u) << "the end follows the start";
}

// The panel is never opened here: the rule hangs on the database keys, not on the drawn menu.
TEST_F(LureCast, DepthRangeStaysOrdered) {
    struct Case {
        const char* key;
        U32 start0, end0, value, start, end;
    } const cases[] = {
        {"CS13", 5, 10, 12, 12, 12},  // a start above the end raises the end
        {"CS14", 5, 10, 3, 3, 3},     // an end below the start lowers the start
        {"CS13", 5, 10, 7, 7, 10},    // in order: nothing else moves
        {"CS14", 5, 10, 5, 5, 5},
    };
    for (const Case& c : cases) {
        // Both ends are written before any mail is delivered, so the rules see the finished pair 5
        // and 10 and not one new value beside an old one from the previous case.
        T_LURE_CAST_vResetValue(Lurecast_Depth_Start, Lurecast_Depth_Slope, ADVANCED, (S16)c.start0);
        T_LURE_CAST_vResetValue(Lurecast_Depth_End, Lurecast_Depth_Slope, ADVANCED, (S16)c.end0);
        pump();
        set(c.key, c.value);
        EXPECT_EQ(u32("CS13"), c.start) << c.key << " " << c.value;
        EXPECT_EQ(u32("CS14"), c.end) << c.key << " " << c.value;
    }
}

// Values are rounded to the nearest whole unit, so 10 ft becomes 3 m and 3 m becomes 10 ft again.
// Each step converts what the one before it left.
TEST_F(LureCast, DepthUnitSwitchConvertsTheSliders) {
    T_LURE_CAST_vResetValue(Lurecast_Depth_Start, Lurecast_Depth_Slope, ADVANCED, 10);
    T_LURE_CAST_vResetValue(Lurecast_Depth_End, Lurecast_Depth_Slope, ADVANCED, 33);
    pump();
    struct Step {
        U32 sudp;
        UNIT_TYPE unit;
        U32 start, end, depth;
    } const steps[] = {
        {U_FATHOMS, U_FEET, 10, 33, 0},  // fathoms count as feet: nothing to convert
        {U_METRES, U_METRES, 3, 10, 0},  // 3.05 and 10.06 m; a slider at 0 stays
        {U_FEET, U_FEET, 10, 33, 0},     // 9.84 and 32.8 ft
    };
    for (const Step& s : steps) {
        set("SUDP", s.sudp);
        EXPECT_EQ(s_eCurrentDepthUnit, s.unit) << s.sudp;
        EXPECT_EQ(u32("CS13"), s.start) << s.sudp;
        EXPECT_EQ(u32("CS14"), s.end) << s.sudp;
        EXPECT_EQ(u32("CS40"), s.depth) << s.sudp;
    }
}

// A selector at 0 hides the rows that depend on it. For CS39, 1 needs the single depth and 3 needs
// the start and end, so these two sets must never show together.
TEST_F(LureCast, DependentRowsFollowTheirSelectors) {
    struct Case {
        const char* key;
        U32 value;
        std::vector<VYD_TEXT> shown, hidden;
    } const cases[] = {
        {"CS39", 3, {Lurecast_Depth_Start, Lurecast_Depth_End}, {Lurecast_Depth}},  // "Between"
        {"CS39", 1, {Lurecast_Depth}, {Lurecast_Depth_Start, Lurecast_Depth_End}},  // "Less Than"
        {"CS39", 0, {}, {Lurecast_Depth, Lurecast_Depth_Start, Lurecast_Depth_End}},
        {"CS28", 2, {Lurecast_Season, Lurecast_Time_Of_Day}, {}},
        {"CS28", 0, {}, {Lurecast_Season, Lurecast_Time_Of_Day}},
        {"CS31", 1, {Lurecast_Distance, Lurecast_Distance_From}, {}},
        {"CS31", 0, {}, {Lurecast_Distance, Lurecast_Distance_From}},
        {"CS35", 1, {Lurecast_Limit_To_Spot_On_Spots}, {}},
        {"CS35", 0, {}, {Lurecast_Limit_To_Spot_On_Spots}},
    };
    // The rows sit in four different popups, so each is tried in turn; null means that none has
    // the title.
    auto find = [](VYD_TEXT t) {
        for (VYD_TEXT parent :
             {Lurecast_Depth_Slope, Lurecast_Sun_And_Direction, Lurecast_Proximity, Lurecast_Structure})
            if (VYD_menu_item* p = item(t, parent)) return p;
        return (VYD_menu_item*)nullptr;
    };
    for (const Case& c : cases) {
        set(c.key, c.value);
        for (VYD_TEXT t : c.shown) EXPECT_TRUE(find(t)->bActive) << c.key << "=" << c.value << " " << t[0];
        for (VYD_TEXT t : c.hidden) EXPECT_FALSE(find(t)->bActive) << c.key << "=" << c.value << " " << t[0];
    }
    // The popup's rows follow: "Between" shows 8 of the 9 "Depth/Slope" rows.
    open(0);
    // With CS39 back at 0, all three depth rows are hidden and 9 - 3 = 6 remain. "Between" brings
    // back two of them, which makes 8, one more than the seven that fit, so the lower scroll mark
    // must show.
    popup(3);
    EXPECT_EQ(s_s16ActiveSubMenus, 6);
    right(), right(), right();
    draw();
    EXPECT_EQ(s_s16ActiveSubMenus, 8);
    EXPECT_TRUE(s_bScrollDown);
}

// Seven rows fit at a time. The window moves only when the cursor would leave it: going to row 8
// shifts 1..7 to 2..8, while going up from 9 to 3 keeps 3..9 because all those rows are in view.
TEST_F(LureCast, PopupOfNineRowsScrolls) {
    open(0);
    popup(4);  // "Sun and Direction": "Exposure" and eight directions
    EXPECT_EQ(s_s16ActiveSubMenus, 9);
    struct Step {
        bool down;
        S16 row, top, bottom;
        bool above, below;
    } const steps[] = {
        {true, 2, 1, 7, false, true},  {true, 3, 1, 7, false, true},  {true, 4, 1, 7, false, true},
        {true, 5, 1, 7, false, true},  {true, 6, 1, 7, false, true},  {true, 7, 1, 7, false, true},
        {true, 8, 2, 8, true, true},   {true, 9, 3, 9, true, false},  {true, 1, 1, 7, false, true},  // wraps
        {false, 9, 3, 9, true, false},  // and back
        {false, 8, 3, 9, true, false}, {false, 3, 3, 9, true, false},
    };
    for (const Step& s : steps) {
        if (s.down)
            down();
        else
            do up();
            while (item(Lurecast_Sun_And_Direction, nullptr)->s16CurrentSubMenuIndex != s.row);
        EXPECT_EQ(item(Lurecast_Sun_And_Direction, nullptr)->s16CurrentSubMenuIndex, s.row);
        EXPECT_EQ(s_s16TopMenuIndex, s.top) << s.row;
        EXPECT_EQ(s_s16BottomMenuIndex, s.bottom) << s.row;
        EXPECT_EQ((bool)s_bScrollUp, s.above) << s.row;
        EXPECT_EQ((bool)s_bScrollDown, s.below) << s.row;
    }
    exitKey();
    EXPECT_EQ(s_pFirstSubmenu, nullptr);
    EXPECT_EQ(index(), 4) << "the popup closes, the row stays";
}

// One preset and what it must leave behind. Start and end are in feet, and "shown" lists the rows
// that have to be active afterwards because the preset turned on their selector.
struct PresetCase {
    void (*loader)(void);
    U32 start, end;
    std::vector<const char*> ones;  // keys the preset sets to 1
    std::vector<VYD_TEXT> shown;
};

// Every preset sets "Between" with its own limits, leaves the cursor on row 7 of the "Advanced"
// tab and closes the popup. The lists name the keys that are checked, not everything a preset may
// write.
TEST_F(LureCast, PresetsFillTheCriteria) {
    const std::vector<const char*> structure = {"CS33", "CS34", "CS35"};
    const std::vector<const char*> spots = {"CS33", "CS34", "CS35", "CS36", "CS37"};
    const std::vector<const char*> shelves = {"CS15", "CS16", "CS17", "CS31", "CS38"};
    const PresetCase cases[] = {
        {T_LURE_CAST_vLoadShallowStructure, 0, 15, structure, {Lurecast_Limit_To_Spot_On_Spots}},
        {T_LURE_CAST_vLoadShallowSpots, 0, 15, spots, {Lurecast_Limit_To_Spot_On_Spots}},
        {T_LURE_CAST_vLoadShallowShelves, 4, 15, shelves, {Lurecast_Distance, Lurecast_Distance_From}},
        {T_LURE_CAST_vLoadMidDepthStructure, 16, 30, structure, {Lurecast_Limit_To_Spot_On_Spots}},
        {T_LURE_CAST_vLoadMidDepthSpots, 16, 30, spots, {Lurecast_Limit_To_Spot_On_Spots}},
        {T_LURE_CAST_vLoadDeepStructure, 31, 45, structure, {Lurecast_Limit_To_Spot_On_Spots}},
        {T_LURE_CAST_vLoadDeepSpots, 31, 45, spots, {Lurecast_Limit_To_Spot_On_Spots}},
        {T_LURE_CAST_vLoadDeepShelves, 16, 25, shelves, {Lurecast_Distance, Lurecast_Distance_From}},
        {T_LURE_CAST_vLoadOtherDrops, 5, 40, {"CS18", "CS19"}, {}},
        {T_LURE_CAST_vLoadOtherWeedline,
         9,
         15,
         {"CS33", "CS34", "CS35", "CS36"},
         {Lurecast_Limit_To_Spot_On_Spots}},
        {T_LURE_CAST_vLoadOtherThermocline,
         22,
         28,
         {"CS33", "CS34", "CS35", "CS36"},
         {Lurecast_Limit_To_Spot_On_Spots}},
    };
    open(0);
    while (s_s16CurrentTab != ADVANCED) right();
    for (const PresetCase& c : cases) {
        // Cleared before each case, since otherwise keys set by the preset before could make this
        // one pass.
        T_LURE_CAST_vClearCriteria();
        pump();
        c.loader();
        pump();
        EXPECT_EQ(u32("CS13"), c.start);
        EXPECT_EQ(u32("CS14"), c.end);
        EXPECT_EQ(u32("CS39"), 3u);
        for (const char* k : c.ones) EXPECT_EQ(u32(k), 1u) << k;
        if (c.loader == T_LURE_CAST_vLoadShallowShelves) {
            EXPECT_EQ(u32("CS32"), 8u) << "from ledges";
        }
        EXPECT_FALSE(item(Lurecast_Depth, Lurecast_Depth_Slope)->bActive);
        EXPECT_TRUE(item(Lurecast_Depth_Start, Lurecast_Depth_Slope)->bActive);
        for (VYD_TEXT t : c.shown) {
            // Dependent rows belong to either the structure or the proximity popup, so the second
            // is asked when the first does not have the title.
            const VYD_menu_item* p =
                item(t, Lurecast_Structure) ? item(t, Lurecast_Structure) : item(t, Lurecast_Proximity);
            EXPECT_TRUE(p->bActive) << t[0];
        }
        EXPECT_EQ(index(), 7);
        EXPECT_EQ(s_pFirstSubmenu, nullptr);
    }
    // Weedline leaves "Limit Search to Spot on Spots" as it was.
    T_LURE_CAST_vResetValue(Lurecast_Limit_To_Spot_On_Spots, Lurecast_Structure, ADVANCED, 0);
    // Clearing leaves CS37 at 1, so the loop above could not tell whether this preset writes it.
    // Starting from 0 does.
    T_LURE_CAST_vLoadOtherWeedline();
    EXPECT_EQ(u32("CS37"), 0u);
}

// The preset asks for 16 to 25 ft, but the lake ends at 20 ft, so the end is cut to 20. In metres
// 16 ft is 4.88, rounded to 5, and the 20 ft limit is 6.10, rounded to 6.
TEST_F(LureCast, DeepShelvesByKeysOnAShallowLakeInBothUnits) {
    struct Case {
        U32 sudp, start, end;
    } const cases[] = {{U_FEET, 16, 20}, {U_METRES, 5, 6}};
    open(1);  // Birch: 20 ft at its deepest
    for (const Case& c : cases) {
        set("SUDP", c.sudp);
        // The previous case left the cursor on row 7, and popup() counts from the tab row.
        s_VYDMenuTabs[ADVANCED].s16CurrentMenuIndex = 0;
        popup(1);  // "Preset Searches"
        down(2);   // "Deep"
        right();   // its flyout
        EXPECT_NE(s_pFirstFlyoutSubmenu, nullptr);
        down(2);  // "Feeding Shelves"
        // Checks the row's function before pressing, so that a changed order of the flyout shows
        // up here and not as wrong depths.
        EXPECT_EQ(s_pSelectedFlyoutSubmenuItem->p2Function, T_LURE_CAST_vLoadDeepShelves);
        right();
        EXPECT_EQ(u32("CS13"), c.start) << c.sudp;
        EXPECT_EQ(u32("CS14"), c.end) << c.sudp;
        EXPECT_EQ(u32("CS39"), 3u);
        EXPECT_EQ(index(), 7);
        EXPECT_EQ(s_pFirstSubmenu, nullptr);
        EXPECT_EQ(s_pFirstFlyoutSubmenu, nullptr);
        // The selected row must be refreshed too, and not still point to the popup's parent row.
        EXPECT_EQ(s_pSelectedMenuItem->eMenuType, PNG_ACTION);
        EXPECT_EQ(takeClicks(), kGood);
    }
}

// Each key is first moved away from its starting value: the zeros to 1 and CS07 to 0. CS31 and
// CS35 also bring up dependent rows, which clearing has to hide again.
TEST_F(LureCast, ClearCriteriaRestoresTheFirstValues) {
    open(0);
    for (const char* k : {"CS09", "CS15", "CS28", "CS31", "CS35", "CS39", "CS04"}) set(k, 1);
    set("CS07", 0);
    down(4);  // "Clear Criteria"
    right();
    for (const char* k : {"CS09", "CS15", "CS28", "CS31", "CS35", "CS39", "CS04"}) EXPECT_EQ(u32(k), 0u) << k;
    for (const char* k : {"CS07", "CS08", "CS37"}) EXPECT_EQ(u32(k), 1u) << k;
    EXPECT_FALSE(item(Lurecast_Limit_To_Spot_On_Spots, Lurecast_Structure)->bActive);
    for (VYD_TEXT t : {Lurecast_Distance, Lurecast_Distance_From})
        EXPECT_FALSE(item(t, Lurecast_Proximity)->bActive);
    // The row's own selection has to return as well as the stored key, since the menu shows the
    // row.
    EXPECT_EQ(item(Lurecast_Display_Results, nullptr, OPTIONS)->s16CurrentSelection, 1);
}

// Seasons depend on the species, and times of day on both. A change therefore rebuilds the lists
// below it and puts their selections back to 0, because an old index could point past the end of a
// shorter list.
TEST_F(LureCast, SpeciesAndSeasonChangesRebuildAndReset) {
    open(0);
    right();  // "Species"
    down(4);  // "Weather"
    right();
    EXPECT_EQ(u32("CS04"), 1u);
    // From "Weather" on row 4 to row 2.
    up(), up();  // "Time of Year"
    right();     // "Summer"
    EXPECT_EQ(u32("CS02"), 1u);
    EXPECT_EQ(choices(item(Lurecast_Time_Of_Day, nullptr, SPECIES)), (std::vector<std::string>{"Midday"}));
    EXPECT_EQ(u32("CS04"), 0u);
    up();     // "Target Species"
    right();  // the unknown one
    EXPECT_EQ(choices(item(Lurecast_Time_Of_Year, nullptr, SPECIES)), (std::vector<std::string>{"Fall"}));
    EXPECT_EQ(choices(item(Lurecast_Time_Of_Day, nullptr, SPECIES)), (std::vector<std::string>{"Morning"}));
    EXPECT_EQ(u32("CS02"), 0u);
    // Unlike the rows' cursor, the choices do not wrap: 1 is the last of two and stays. The clicks
    // checked below show that this is not answered with the bad click either.
    right();  // the last choice: no change
    EXPECT_EQ(u32("CS01"), 1u);
    EXPECT_EQ(takeClicks(), kGood);
}

// Matches are whole feet inside the shifted range. Windy gives 200 to 205, which only the 200 ft
// point meets; -3 + 5 = 2 gives 197 to 202 and four points; adding 2 for murky water gives 199 to
// 204 and two points.
TEST_F(LureCast, SpeciesSearchMovesOnlyTheDepthLimits) {
    // The first entry covers 195 to 200 ft of a lake of points 1 to 200 ft deep.
    struct Case {
        U32 weather, wind, water;
        S32 matches;
    } const cases[] = {
        {0, 0, 0, 6},  // the loaded record as it is
        {0, 2, 0, 1},  // windy: +5
        {1, 2, 0, 4},  // clear skies -3, windy +5
        {1, 2, 2, 2},  // and murky +2: +4
        {2, 1, 1, 6},  // no adjustment of those names: 0
    };
    open(0);
    // A copy taken before any search. If a search shifted the loaded record itself, the shifts
    // would add up from case to case and this copy would differ at the end.
    const FISH_INFO_SPECIES_SEARCH_INFO before =
        s_pFishSearch->sFishInfo[0].sFishSeason[0].sFishTimeofDay[0].sSpeciesCondition.sFishSpeciesSearchInfo;
    for (const Case& c : cases) {
        set("CS04", c.weather), set("CS05", c.wind), set("CS06", c.water);
        Vyd_ClearSearchResult();  // results add up until cleared
        T_LURE_CAST_vExecSpeciesSearch();
        EXPECT_EQ(Vyd_GetTotalSearchResultPoints(), c.matches) << c.weather << c.wind << c.water;
        EXPECT_FALSE(T_LURE_CAST_bMenuIsUp()) << "a match closes the panel";
        EXPECT_FALSE(s_bSearching);
        // The match closed the panel, and the next case needs it open. Reopening the same lake
        // does not load it again, so the table stays the same one throughout.
        open(0);
    }
    const FISH_INFO_SPECIES_SEARCH_INFO& after =
        s_pFishSearch->sFishInfo[0].sFishSeason[0].sFishTimeofDay[0].sSpeciesCondition.sFishSpeciesSearchInfo;
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0) << "the loaded table is untouched";
}

// With no match, the panel stays open on the search row so that the user can change the criteria.
// After a match it closes and the cursor returns to the tab row.
TEST_F(LureCast, SearchWithoutMatchesKeepsThePanelOnItsRow) {
    open(0);
    right();  // "Species"
    down(3);  // "Time of Day"
    right();  // "Dawn/Dusk": 300 to 400 ft, deeper than the lake
    down(4);  // "Execute Search"
    EXPECT_EQ(index(), 7);
    right();
    EXPECT_EQ(Vyd_GetTotalSearchResultPoints(), 0);
    EXPECT_TRUE(T_LURE_CAST_bMenuIsUp());
    EXPECT_EQ(index(), 7);
    // The flag for the "no results" notice must be down again once the key has been handled.
    EXPECT_FALSE(s_bNoResults);
    // From row 7 back to row 3, "Time of Day", where Left brings back the 195 to 200 ft entry that
    // does match.
    up(), up(), up(), up();
    left();  // "Select"
    down(4);
    right();  // a later search that matches closes it
    EXPECT_FALSE(T_LURE_CAST_bMenuIsUp());
    EXPECT_EQ(index(), 0);
}

// The search record always holds feet, whatever unit the sliders use. In the metres case, 3 m is
// 9.84 ft and becomes 10, and 10 m is 32.8 ft and becomes 33.
TEST_F(LureCast, AdvancedSearchRecordFromTheKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, U32>> keys;
        U32 sudp;
        // Pairs of a record field and its expected value. Pointers to members let one loop check a
        // different set of fields for each case.
        std::vector<std::pair<int CAdvancedSearchData::*, int>> fields;
    } const cases[] = {
        {"entire lake keeps side channels only",
         {{"CS08", 1}, {"CS09", 1}, {"CS10", 1}, {"CS11", 1}, {"CS12", 1}},
         U_FEET,
         {{&CAdvancedSearchData::bEntireLake, 1},
          {&CAdvancedSearchData::bCovesBaysSideChannel, 1},
          {&CAdvancedSearchData::bInlets, 0},
          {&CAdvancedSearchData::bMainLakeChannel, 0},
          {&CAdvancedSearchData::bCovesBaysWithInlets, 0},
          {&CAdvancedSearchData::s32ProximitySearchType, CS_PROXIMITY_TYPE_NS}}},
        {"regions without entire lake",
         {{"CS08", 0}, {"CS09", 1}, {"CS11", 1}},
         U_FEET,
         {{&CAdvancedSearchData::bInlets, 1}, {&CAdvancedSearchData::bCovesBaysWithInlets, 1}}},
        {"between in metres to whole feet",
         {{"CS39", 3}, {"CS13", 3}, {"CS14", 10}, {"CS40", 7}},
         U_METRES,
         {{&CAdvancedSearchData::s32DepthEnum, 3},
          {&CAdvancedSearchData::s32DepthLower, 10},
          {&CAdvancedSearchData::s32DepthHigher, 33}}},
        {"less than takes the single depth",
         {{"CS39", 1}, {"CS13", 3}, {"CS40", 7}},
         U_FEET,
         {{&CAdvancedSearchData::s32DepthLower, 7}, {&CAdvancedSearchData::s32DepthHigher, 0}}},
        {"exposure brings season and time",
         {{"CS28", 2}, {"CS29", 1}, {"CS30", 2}, {"CS20", 1}, {"CS27", 1}},
         U_FEET,
         {{&CAdvancedSearchData::s32SunExposure, 2},
          {&CAdvancedSearchData::s32Season, 1},
          {&CAdvancedSearchData::s32TimeOfDay, 2},
          {&CAdvancedSearchData::bNorth, 1},
          {&CAdvancedSearchData::bNorthwest, 1},
          {&CAdvancedSearchData::bEast, 0}}},
        {"no exposure: no season",
         {{"CS28", 0}, {"CS29", 1}},
         U_FEET,
         {{&CAdvancedSearchData::s32Season, 0}}},
        {"proximity distance and type",
         {{"CS31", 2}, {"CS38", 3}, {"CS32", 8}},
         U_FEET,
         {{&CAdvancedSearchData::s32ProximityEnum, 2},
          {&CAdvancedSearchData::s32ProximityDistance, 250},
          {&CAdvancedSearchData::s32ProximitySearchType, 8}}},
        {"an unknown distance leaves 0",
         {{"CS31", 1}, {"CS38", 5}},
         U_FEET,
         {{&CAdvancedSearchData::s32ProximityDistance, 0}}},
        {"spot on spots only with a structure",
         {{"CS37", 1}},
         U_FEET,
         {{&CAdvancedSearchData::bSpotsOnSpots, 0}}},
        {"spot on spots with a structure",
         {{"CS37", 1}, {"CS36", 1}},
         U_FEET,
         {{&CAdvancedSearchData::bSpotsOnSpots, 1}, {&CAdvancedSearchData::bBasesOfDropoffs, 1}}},
    };
    open(0);
    for (const Case& c : cases) {
        T_LURE_CAST_vClearCriteria();
        set("SUDP", c.sudp);
        // The unit switch must be fully handled before the keys are written. Otherwise the panel
        // would convert the case's own depths: 10 meant as metres would be taken for feet and
        // become 3.
        pump();
        // Written without pumping, so the panel's rules have not yet run when the record is built.
        // This allows combinations that the menu would not leave standing, such as "Entire Lake"
        // together with all the regions.
        for (auto [k, v] : c.keys) H_DATABASE_bUpdateValueU32(VYD_Key(k), v, P_NORMAL);
        T_LURE_CAST_vExecAdvancedSearch();
        for (auto [field, v] : c.fields) EXPECT_EQ(s_AdvancedSearch->*field, v) << c.name;
        // Delivers the mail that was held back, so that it does not reach the next case. The panel
        // is opened again only if the search found something and closed it.
        pump();
        if (!T_LURE_CAST_bMenuIsUp()) open(0);
    }
}

// After shutdown the rows and the search record are gone, so a late key, a changed value or a draw
// must stop before using them.
TEST_F(LureCast, MessagesAfterShutdownAreIgnored) {
    open(0);
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_SHUTDOWN;
    T_LURE_CAST_vHandleMessage(&m);
    EXPECT_EQ(s_VYDMenuTabs[ADVANCED].pFirstItem, nullptr);
    EXPECT_EQ(s_AdvancedSearch, nullptr);
    key(0x10, CURSOR_EAST);
    set("CS09", 1);
    draw();
    EXPECT_EQ(takeClicks(), kNoClick);
}

// The navigation task opens (and loads), the search task takes keys and runs a search and a preset,
// the view task draws, all at once: under ThreadSanitizer, without a report.
TEST_F(LureCast, OpeningKeysAndDrawingRunTogether) {
    std::atomic<bool> stop{false};
    std::atomic<int> draws{0};
    tessix_test::TaskRunner view(tessix_test::kTestTasks[0], [&] {
        // The view task draws into a bitmap of its own, since the fixture's pixels belong to the
        // main thread.
        std::vector<U32> px(800 * 480 / 2 + 1);
        BITMAP b;
        G_BUFFERS_pCreateBitmap(800, 480, &b, px.data());
        while (!stop) {
            T_LURE_CAST_vDrawLurecastMenu(&b);
            draws++;
        }
    });
    {
        // Runs the opening to its end while the view is already drawing, so that loading and
        // drawing overlap. It is joined before any key is sent, because the script counts from the
        // freshly opened panel.
        tessix_test::TaskRunner nav(tessix_test::kTestTasks[1], [] { T_LURE_CAST_vSetupLurecastMenu(0); });
        nav.Join();
    }
    ASSERT_TRUE(T_LURE_CAST_bMenuIsUp());
    std::atomic<bool> keysDone{false};
    // From here on this task only keeps asking whether the menu is up, to read that state while
    // keys change it.
    tessix_test::TaskRunner nav(tessix_test::kTestTasks[1], [&] {
        while (!keysDone) (void)T_LURE_CAST_bMenuIsUp();
    });
    tessix_test::TaskRunner task(tessix_test::kTestTasks[2], [&] {
        const CURSOR_POSITION E = CURSOR_EAST, W = CURSOR_WEST, S = CURSOR_SOUTH, N = CURSOR_NORTH;
        const CURSOR_POSITION X = CURSOR_ILLEGAL;  // EXIT
        // The first line ends with a search that matches, which puts the cursor back on the tab
        // row; the second line relies on that when it starts with a tab change. EXIT in the third
        // closes the popup on row 3, and two steps up lead to row 1.
        const CURSOR_POSITION script[] = {
            E, S, S, S, S, E, W, S, S, S, E,     // "Species": weather, then "Execute Search"
            E, S, S, S, E, E, E, E, S, E, E, W,  // "Advanced", "Depth/Slope": "Between", a slider
            X, N, N, E, E, S, E,                 // "Preset Searches", "Shallow", "Spot on Spots"
        };
        for (CURSOR_POSITION c : script) {
            MSG_KEY_CHANGE k{};
            k.Header.Cmd = CMD_ID_KEY_CHANGE;
            k.key = c == X ? 0x8 : 0x10;
            k.state = KEY_DOWN;
            k.count = 1;
            k.cursor = c;
            // The fixture's key() is not used, because it would draw from this task as well and
            // empty the other mailboxes.
            T_LURE_CAST_vHandleMessage(&k.Header);
            while (MsgHeader* h = L_MBOX_Receive(M_LURE_CAST)) {
                T_LURE_CAST_vHandleMessage(reinterpret_cast<const GENERIC_MESSAGE*>(h));
                H_MEMORY_vDumpMail(h);
            }
            // Keys act on the rows last drawn.
            const int seen = draws;
            while (draws < seen + 2) {
            }
        }
        keysDone = true;
    });
    task.Join();
    nav.Join();
    // The view is stopped last, as the script waits for its draws. The mail is pumped only after
    // all tasks have ended.
    stop = true;
    view.Join();
    pump();
    EXPECT_EQ(u32("CS36"), 1u) << "the preset ran";
}

// --- Drawing ---

TEST_F(LureCast, SliderFillFollowsTheValue) {
    open(0);
    popup(3);
    right(), right(), right();  // "Between"
    to(Lurecast_Depth_Start);
    // A tray of 132 columns centred in 410 that start at 195: 195 + 139 = 334. The fill begins 3
    // columns inside it and is at most 126 wide, which leaves 3 at the other end.
    const S32 x1 = 195, tray = 195 + (410 - 132) / 2;
    std::vector<U32> empty;
    T_LURE_CAST_vResetValue(Lurecast_Depth_Start, Lurecast_Depth_Slope, ADVANCED, 0);
    draw();
    // A copy of the picture at value 0, because draw() overwrites the original. Everything that
    // differs from it within the tray is fill.
    empty = pixels;
    BITMAP at0;
    G_BUFFERS_pCreateBitmap(800, 480, &at0, empty.data());
    (void)x1;
    // The fill is the value's share of the 200 ft lake: 126 / 200 * 37 = 23.31, so 23 columns, and
    // the full 126 at 200.
    for (auto [value, columns] :
         {std::pair{0, 0}, std::pair{37, (int)lroundf(126.0f / 200 * 37)}, std::pair{200, 126}}) {
        T_LURE_CAST_vResetValue(Lurecast_Depth_Start, Lurecast_Depth_Slope, ADVANCED, (S16)value);
        draw();
        EXPECT_EQ(differingColumns(bmp, at0, tray + 3, tray + 129), columns) << value;
    }
}

TEST_F(LureCast, ProgressFillAndPlacement) {
    // The dialog is 420 wide and centred in the 640 columns of the panel: 80 + 110 = 190 for
    // origin 0, and 160 + 110 = 270 for origin 160. An origin of 300 gives 270 too, since a panel
    // starting beyond 160 would run off the 800 columns.
    for (auto [origin, xp] : {std::pair{0, 190}, std::pair{160, 270}, std::pair{300, 270}}) {
        s_s32OriginOverride = origin;
        std::vector<U32> none(pixels.size(), kBackground);
        BITMAP empty;
        G_BUFFERS_pCreateBitmap(800, 480, &empty, none.data());
        T_LURE_CAST_vDrawProgressBar(&empty, 0, Lurecast_Searching);
        // The bar is 364 columns at 100 percent, so 37 percent is 134.68, rounded to 135. A value
        // above 100 fills no more than 100 does.
        for (auto [pct, columns] :
             {std::pair{0u, 0}, std::pair{37u, 135}, std::pair{100u, 364}, std::pair{250u, 364}}) {
            std::fill(pixels.begin(), pixels.end(), kBackground);
            T_LURE_CAST_vDrawProgressBar(&bmp, pct, Lurecast_Searching);
            EXPECT_EQ(differingColumns(bmp, empty, 0, 800), columns) << origin << " " << pct;
            // The same count over the whole width and over the bar's span proves that nothing
            // changed outside the bar.
            EXPECT_EQ(differingColumns(bmp, empty, xp + 28, xp + 28 + 364), columns) << origin << " " << pct;
        }
        // The dialog's frame: 420 columns from xp.
        std::fill(pixels.begin(), pixels.end(), kBackground);
        T_LURE_CAST_vDrawProgressBar(&bmp, 0, Lurecast_Searching);
        std::vector<U32> blank(pixels.size(), kBackground);
        BITMAP b0;
        G_BUFFERS_pCreateBitmap(800, 480, &b0, blank.data());
        EXPECT_EQ(differingColumns(bmp, b0, 0, 800), 420) << origin;
        EXPECT_EQ(differingColumns(bmp, b0, xp, xp + 420), 420) << origin;
    }
    // Put back so that later drawing is not placed by the last origin tried here.
    s_s32OriginOverride = -1;
}

TEST_F(LureCast, PanelSpansItsSixHundredFortyColumns) {
    open(0);
    // With origin 0 the panel is centred, (800 - 640) / 2 = 80; origin 160 puts it against the
    // right edge.
    for (auto [origin, x0] : {std::pair{0, 80}, std::pair{160, 160}}) {
        s_s32OriginOverride = origin;
        draw();
        std::vector<U32> blank(pixels.size(), kBackground);
        BITMAP b0;
        G_BUFFERS_pCreateBitmap(800, 480, &b0, blank.data());
        // The edge line one column left of the panel, then 640 columns.
        EXPECT_EQ(differingColumns(bmp, b0, 0, 800), 641) << origin;
        // Equal counts here and over the full width show that no column outside the panel was
        // touched.
        EXPECT_EQ(differingColumns(bmp, b0, x0 - 1, x0 + 640), 641) << origin;
    }
    s_s32OriginOverride = -1;
}

// Forty characters still fit. One more cuts the name to 39 and adds three dots, so the shown text
// is then 42 characters long.
TEST_F(LureCast, LongLakeNamesAreCut) {
    const std::string forty(40, 'x'), fortyOne = forty + "y";
    struct Case {
        std::string name, shown;
    } const cases[] = {{forty, forty}, {fortyOne, std::string(39, 'x') + "..."}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(T_LURE_CAST_sShownLakeName(c.name.c_str()), c.shown) << c.name.size();
    EXPECT_EQ(T_LURE_CAST_sShownLakeName(nullptr), "");
}

TEST_F(LureCast, RegionAndStructureSummaries) {
    // Copies only up to the first NUL, so that whatever the returned string holds after it does
    // not affect the comparison.
    auto text = [](const std::string& s) { return std::string(s.c_str()); };
    const VYD_menu_item* region = item(Lurecast_Lake_Region, nullptr);
    const VYD_menu_item* structure = item(Lurecast_Structure, nullptr);
    EXPECT_EQ(text(T_LURE_CAST_sRowSummary(region)), "Entire Lake");
    T_LURE_CAST_vResetValue(Lurecast_Inlets, Lurecast_Lake_Region, ADVANCED, 1);
    T_LURE_CAST_vResetValue(Lurecast_Entire_Lake, Lurecast_Lake_Region, ADVANCED, 0);
    T_LURE_CAST_vResetValue(Lurecast_Coves_Bays_Side_Channel, Lurecast_Lake_Region, ADVANCED, 1);
    EXPECT_EQ(text(T_LURE_CAST_sRowSummary(region)), "Inlets, Coves/Bays/Side Channel");
    // CS37 starts at 1, so the row is ticked here and the summary still has to be empty.
    EXPECT_EQ(text(T_LURE_CAST_sRowSummary(structure)), "") << "the spot-on-spots row is never named";
    for (VYD_TEXT t : {Lurecast_Points_Humps, Lurecast_Inside_Bends_Holes, Lurecast_Ledge_Drop_Offs,
                       Lurecast_Base_Of_Drop_Offs})
        T_LURE_CAST_vResetValue(t, Lurecast_Structure, ADVANCED, 1);
    pump();
    const std::string all = text(T_LURE_CAST_sRowSummary(structure));
    const U32 full =
        G_STRING_u32GetWidth(sans_bold_size17_font_def_ptr,
                             "Points/Humps, Inside Bends/Holes, Ledge/Drop-offs, Base of Drop-offs");
    // Whether all four names fit depends on the font's widths, so the test measures them first. If
    // they are too wide, the shortened text must fit into 468 pixels with its dots included.
    if (full > 468) {
        EXPECT_EQ(all.substr(all.size() - 3), "...");
        EXPECT_LE(G_STRING_u32GetWidth(sans_bold_size17_font_def_ptr, all.c_str()), 468u);
    } else {
        EXPECT_EQ(all, "Points/Humps, Inside Bends/Holes, Ledge/Drop-offs, Base of Drop-offs");
    }
}

// The panel as a user sees it, against reference pictures reviewed once (tests/lakechart/reference;
// TESSIX_UPDATE_REFERENCES=1 writes them anew).
TEST_F(LureCast, SnapshotsMatchTheirReferences) {
    // One picture: where the panel stands, its language, and the keys that bring it to the state
    // to be drawn. Setup runs on the opened panel, with the cursor on the tab row.
    struct Shot {
        const char* name;
        S32 origin;
        U32 language;
        void (*setup)(LureCast&);
        U32 progress;  // 1 to 100: the "Searching" dialog over the panel
    } const shots[] = {
        {"options_origin0", 0, 0, [](LureCast&) {}, 0},
        {"options_origin160_wide", 160, 26, [](LureCast&) {}, 0},
        {"fish_tab_origin0", 0, 0, [](LureCast& t) { t.right(), t.down(4), t.right(); }, 0},
        {"depth_popup_origin160", 160, 0,
         [](LureCast& t) {
             t.popup(3);
             t.right(), t.right(), t.right();
             t.to(Lurecast_Depth_Start);
             T_LURE_CAST_vResetValue(Lurecast_Depth_Start, Lurecast_Depth_Slope, ADVANCED, 37);
         },
         0},
        {"sun_popup_scrolled_origin0", 0, 0, [](LureCast& t) { t.popup(4), t.down(7); }, 0},
        {"preset_flyout_origin0", 0, 0, [](LureCast& t) { t.popup(1), t.down(2), t.right(), t.down(2); }, 0},
        {"preset_flyout_origin160", 160, 0, [](LureCast& t) { t.popup(1), t.right(); }, 0},
        {"summaries_origin0", 0, 0,
         [](LureCast& t) {
             for (const char* k : {"CS09", "CS12", "CS33", "CS34", "CS35", "CS36"}) t.set(k, 1);
             for (VYD_TEXT r : {Lurecast_Inlets, Lurecast_Coves_Bays_Side_Channel})
                 T_LURE_CAST_vResetValue(r, Lurecast_Lake_Region, ADVANCED, 1);
             for (VYD_TEXT r : {Lurecast_Points_Humps, Lurecast_Inside_Bends_Holes, Lurecast_Ledge_Drop_Offs,
                                Lurecast_Base_Of_Drop_Offs})
                 T_LURE_CAST_vResetValue(r, Lurecast_Structure, ADVANCED, 1);
             t.pump();
             while (s_s16CurrentTab != ADVANCED) t.right();
             t.down(2);
         },
         0},
        {"searching_origin0", 0, 0, [](LureCast&) {}, 37},
        {"searching_origin160_wide", 160, 26, [](LureCast&) {}, 37},
    };
    const std::string dir = std::string(TESSIX_SOURCE_DIR) + "/tests/lakechart/reference/";
    // Only the variable's presence counts: set to any value, even 0, it makes the test write the
    // references and compare nothing.
    const bool update = getenv("TESSIX_UPDATE_REFERENCES") != nullptr;
    tessix_test::TempDir out;
    for (const Shot& shot : shots) {
        // The language has to be switched before the panel is opened and drawn, so that widths and
        // texts come from the same language.
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), shot.language, P_NORMAL);
        U_WSTRING_vUpdateCurrentLanguage();
        s_s32OriginOverride = shot.origin;
        open(0);
        shot.setup(*this);
        pump();
        draw();
        if (shot.progress) T_LURE_CAST_vDrawProgressBar(&bmp, shot.progress, Lurecast_Searching);
        const std::string ref = dir + shot.name + ".png";
        if (update) {
            ASSERT_TRUE(G_PNG_bWriteBitmap(ref.c_str(), &bmp)) << ref;
        } else {
            const std::string got = out.path() + "/" + shot.name + ".png";
            // The new picture is written and read back like the reference, so both have gone
            // through the same conversion before their pixels are compared.
            ASSERT_TRUE(G_PNG_bWriteBitmap(got.c_str(), &bmp));
            std::vector<U16> want(800 * 480), have(800 * 480);
            ASSERT_TRUE(G_PNG_bReadRGB565(ref.c_str(), want.data(), 800, 480, 800)) << ref;
            ASSERT_TRUE(G_PNG_bReadRGB565(got.c_str(), have.data(), 800, 480, 800));
            int differ = 0;
            for (size_t i = 0; i < want.size(); i++) differ += want[i] != have[i];
            // The picture stays in the temporary folder only while the test runs: name it for a look.
            EXPECT_EQ(differ, 0) << shot.name << " differs from " << ref;
        }
        // Back to the panel's start for the next picture.
        exitKey(), exitKey(), exitKey(), exitKey();
        // Four EXITs leave a flyout, a popup, a row and the panel in turn. If the panel is still
        // up, the cursor is put on the tab row, from where one EXIT closes it.
        if (T_LURE_CAST_bMenuIsUp()) {
            s_VYDMenuTabs[s_s16CurrentTab].s16CurrentMenuIndex = 0;
            exitKey();
        }
        // The other tabs keep their own cursor rows, and the next setup counts its steps from row
        // 0.
        for (S16 t = 0; t < VYD_NUM_TABS; t++) s_VYDMenuTabs[t].s16CurrentMenuIndex = 0;
        T_LURE_CAST_vClearCriteria();
        pump();
    }
    s_s32OriginOverride = -1;
}

// There are 21 seasons and 23 times of day in the file, and both lists stop at 15 choices.
TEST_F(LureCast, LongListsShowTheirFirstFifteen) {
    std::string seasons, times;
    for (int i = 0; i < 20; i++)
        seasons +=
            "<season name=\"S" + std::to_string(i) + "\"><time_of_day name=\"T\"></time_of_day></season>";
    for (int i = 0; i < 23; i++) times += "<time_of_day name=\"Midday\"></time_of_day>";
    // "Summer" stands first so that it is the selected season and its 23 times fill the list. The
    // season after it, "S0", is a name the panel does not know.
    const std::string xml = "<fish><species name=\"Walleye\"><season name=\"Summer\">" + times + "</season>" +
                            seasons + "</species></fish>";
    // Birch has not been opened yet, so the new file is what its first opening reads.
    ASSERT_TRUE(tessix_test::writeFile(folders.root.path() + "/mnt/mmc0/lakes/birch/fish.xml", xml));
    open(1);
    EXPECT_EQ(item(Lurecast_Time_Of_Year, nullptr, SPECIES)->s16NumChoices, 15);
    EXPECT_EQ(item(Lurecast_Time_Of_Day, nullptr, SPECIES)->s16NumChoices, 15);
    EXPECT_EQ(choices(item(Lurecast_Time_Of_Year, nullptr, SPECIES))[1], "UNKNOWN");
}

}  // namespace t_lure_cast_test
