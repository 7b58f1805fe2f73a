// The info task: choice lists and their menus, factory choices, ice mode, palette and blink; and
// the box services other tasks call.

#include "menu/t_info.h"

#include <gtest/gtest.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/test_runtime.h"
#include "graphics/g_color.h"
#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_codes.h"
#include "texts/u_text_info.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/u_view.h"

namespace {

// Tests the info task on two levels. The first tests call its box, origin, width and palette
// services directly against a freshly initialised settings database, with no task running. The
// later ones start the task, steer it through its mailbox, database writes and semaphores, and
// read its answers back from the database, the colour table and the mailbox that would feed the
// menu. The small helpers here write and read settings by four-character key, and polling bridges
// the time the task needs to react on its own thread.
void setU32(FOURCHARID k, U32 v, DATA_TYPE t = D_UNKNOWN, U32 priority = P_NORMAL) {
    H_DATABASE_bUpdateEverythingU32(k, v, priority, t, nullptr, DB_NO_TIMEOUT);
}
// Stores a box entry: the value under key is itself a key, typed D_FCID, and the title travels
// with it as its text. entry("BDEP", FCC("IDEP"), kDepth) makes BDEP a choice called Depth whose
// reading comes from IDEP. The first four characters of key are read without a length check, so it
// must have at least four.
void entry(const char* key, FOURCHARID live, const char* const* title) {
    H_DATABASE_bUpdateEverythingU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), live, P_NORMAL, D_FCID,
                                    title, DB_NO_TIMEOUT);
}
// The success flag of the fetch is dropped, so a failed fetch can't be told from a stored value.
// Tests that need to know, or that need the attributes, call H_DATABASE_bFetchU32 themselves.
U32 fetch(FOURCHARID k) {
    U32 v = 0;
    H_DATABASE_bFetchU32(k, &v);
    return v;
}

// Polls every 10 ms, so the default 5000 gives 500 tries. The limit is a lower bound, because a
// sleep may last longer than asked and cond takes time of its own.
bool eventually(const std::function<bool()>& cond, int ms = 5000) {
    for (int i = 0; i < ms / 10; i++) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look after the last sleep, so a condition that came true during it still counts.
    // With ms below 10 this is the only look.
    return cond();
}

// Titles that need a 27-language form.
#define TITLE(name, text)                                                                                \
    const char* const name[NUMBER_OF_LANGUAGES] = {text, text, text, text, text, text, text, text, text, \
                                                   text, text, text, text, text, text, text, text, text, \
                                                   text, text, text, text, text, text, text, text, text}
// Each title reads the same in all 27 languages, so the expected lists hold whichever one is set.
// The spelling matters: the choice lists are checked in alphabetical order.
TITLE(kDepth, "Depth");
TITLE(kSpeed, "Speed");
TITLE(kTemperature, "Temperature");
TITLE(kAardvark, "Aardvark");
TITLE(kBearing, "Bearing");
TITLE(kXte, "XTE");
TITLE(kNew, "New Entry");

// The info task isn't started on this fixture, so a result here comes from the called service
// alone.
class InfoServices : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
    }
};

// One row describes the five boxes before the call and what the call must do with the entry BSPD.
struct SelectCase {
    std::vector<U32> boxes;  // "SIS1".. "SIS5"; 0xFFFFFFFF: the key does not exist
    // Counted from 1; the rows with 0 and 6 probe just outside the range and expect a refusal.
    U32 wanted;
    // TRUE also when the entry already stands in a box and nothing is written, so result and
    // written have to be read together.
    BOOLEAN result;
    int written;  // box number written, 0 for none
};

// The search starts at the wanted box, goes upward and wraps round. With boxes 1, 2, 3, 4, free
// and box 2 wanted, it passes 2, 3 and 4 and writes 5. An entry that is already shown isn't placed
// a second time.
TEST_F(InfoServices, SelectBoxFindsTheFirstFreeBoxFromTheWantedOne) {
    const U32 none = 0xFFFFFFFF, entryKey = FCC("BSPD");
    const SelectCase kCases[] = {
        {{0, 0, 0, 0, 0}, 1, TRUE, 1},    {{1, 2, FCC("BSPD"), 4, 5}, 1, TRUE, 0},  // already in box 3
        {{1, 0, 3, 4, 5}, 4, TRUE, 2},  // 4 and 5 taken: wraps to 2
        {{1, 2, 3, 4, 0}, 2, TRUE, 5},    {{1, 2, 3, 4, 5}, 1, FALSE, 0},
        {{none, 0, 3, 4, 5}, 1, TRUE, 2},  // a missing key is no free box
        {{0, 0, 0, 0, 0}, 0, FALSE, 0},   {{0, 0, 0, 0, 0}, 6, FALSE, 0},
    };
    for (const SelectCase& c : kCases) {
        // Starts each row from an empty database; otherwise SIS1 from an earlier row would still
        // exist in the row that wants it missing.
        H_DATABASE_vInit();
        for (U32 i = 0; i < 5; i++)
            if (c.boxes[i] != none) setU32(T_INFO_aSonarSet[i], c.boxes[i], D_FCID);
        // A free navigation box as a decoy. In the row where all five sonar boxes are taken it is
        // the only free one, and the call must still return FALSE.
        setU32(FCC("SC50"), 0, D_FCID);
        EXPECT_EQ(U_INFO_bSelectBox(entryKey, c.wanted), c.result) << "wanted " << c.wanted;
        // All boxes are compared, not just the written one, so a second or misplaced write fails
        // too. When written is 0, here is false for each box and the old contents must stand.
        for (U32 i = 0; i < 5; i++) {
            const bool here = c.written == (int)i + 1;
            if (c.boxes[i] == none) continue;
            EXPECT_EQ(fetch(T_INFO_aSonarSet[i]), here ? entryKey : c.boxes[i]) << "box " << i + 1;
        }
        EXPECT_EQ(fetch(FCC("SC50")), 0u) << "the navigation set is never touched";
    }
}

// All requests ask for box 1. The remembered ones are replayed in the order they came, so the
// first gets box 1, the second finds it taken and moves to 2, and so on up to 5.
TEST_F(InfoServices, PlacementRequestsAreRememberedUpToFive) {
    for (FOURCHARID box : T_INFO_aSonarSet) setU32(box, 0, D_FCID);
    const FOURCHARID entries[] = {FCC("BA01"), FCC("BA02"), FCC("BA03"),
                                  FCC("BA04"), FCC("BA05"), FCC("BA06")};
    for (int i = 0; i < 5; i++) EXPECT_TRUE(U_INFO_bDisplayInInfoBox(entries[i], 1));
    // Frees the boxes again, so that the refusal of the sixth request can't come from a lack of
    // room, and the entries found at the end can only have come from the remembered requests.
    for (FOURCHARID box : T_INFO_aSonarSet) setU32(box, 0, D_FCID);
    EXPECT_FALSE(U_INFO_bDisplayInInfoBox(entries[5], 1)) << "the sixth is refused";
    EXPECT_EQ(fetch(FCC("SIS1")), 0u);
    U_INFO_vReinitializeInfoBoxes();
    for (int i = 0; i < 5; i++) EXPECT_EQ(fetch(T_INFO_aSonarSet[i]), entries[i]);
}

struct OriginCase {
    S32 view;
    U32 option;
    bool navigating;
    bool sonarBox, navBox;
    U32 origin;
};

// In the sonar view the origin is 160 if the boxes are on and the set in use has a usable one: the
// SIS set normally, the SC set while navigating. As an overlay the boxes take no room, hence 0.
// The two digit views give 300 with or without a usable box, and the self test gives 160 even with
// boxes off.
TEST_F(InfoServices, XOriginFollowsViewOptionAndUsableBoxes) {
    const OriginCase kCases[] = {
        {SONAR_VIEW_PRIORITY, DATA_BOXES_ON, false, true, false, 160},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OVERLAY, false, true, true, 0},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_ON, false, false, true, 0},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_ON, true, false, true, 160},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_ON, true, true, false, 0},
        {ZAVN_DIGIT_VIEW_PRIORITY, DATA_BOXES_OFF, false, false, false, 300},
        {ZAVN_DIGIT_ICE_VIEW_PRIORITY, DATA_BOXES_OVERLAY, false, true, false, 300},
        {DIAGNOSTIC_SELF_TEST, DATA_BOXES_OFF, false, true, false, 160},
        {STARTUP_CHART_DISCLAIMER, DATA_BOXES_ON, false, true, false, 0},
        {NMEA2K_DATA_VIEW, DATA_BOXES_ON, false, true, false, 0},
        {SONAR_FLASHER_ICE_PRIORITY, DATA_BOXES_ON, false, true, false, 0},
    };
    for (const OriginCase& c : kCases) {
        H_DATABASE_vInit();
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), c.view, P_NORMAL);
        setU32(FCC("SDBO"), c.option, D_FCID);
        setU32(FCC("INIP"), c.navigating ? 1 : 0);
        // Gives the live key a value, because a box counts only if the key it names exists.
        setU32(FCC("IDEP"), 5);
        // The usable box is never the first of its set, so the function has to look past empty
        // ones to find it.
        setU32(FCC("SIS2"), c.sonarBox ? FCC("IDEP") : 0, D_FCID);
        setU32(FCC("SC53"), c.navBox ? FCC("IDEP") : 0, D_FCID);
        // A box naming a missing key, or a value of the wrong type, never counts.
        setU32(FCC("SIS4"), FCC("INON"), D_FCID);
        // These two decoys decide rows of their own. In the third row SIS4 is the only filled
        // sonar box, in the fifth SC51 is the only filled navigation box, and both rows expect 0.
        setU32(FCC("SC51"), FCC("IDEP"), D_UNKNOWN);
        EXPECT_EQ(T_INFO_u32XOrigin(), c.origin) << "view " << c.view << " option " << c.option;
    }
}

// A box counts when the band low to high touches its rows. Box 3 shows both ends: 0..189 gives 0
// but 0..190 gives 162, and 290..300 gives 162 but 291..300 gives 0, so it covers 190 to 290. The
// lower end of box 5 lies at -2, below the screen.
TEST_F(InfoServices, BoxColumnWidthByBand) {
    struct Case {
        S32 low, high;
        int box;  // the one usable box, 1..5
        S32 width;
    } kCases[] = {
        {0, 479, 1, 162},   {0, 479, 5, 162}, {383, 479, 1, 162}, {387, 479, 2, 0}, {300, 381, 1, 0},
        {300, 382, 1, 162}, {291, 300, 3, 0}, {290, 300, 3, 162}, {0, 189, 3, 0},   {0, 190, 3, 162},
        {0, -2, 5, 162},    {0, -3, 5, 0},    {99, 479, 5, 0},    {195, 479, 4, 0}, {483, 600, 1, 0},
    };
    setU32(FCC("IDEP"), 5);
    setU32(FCC("BDEP"), FCC("IDEP"), D_FCID);
    setU32(FCC("BPOS"), 0x1234, D_POINTER);
    for (const Case& c : kCases) {
        // Empties all five first, so that the width can come only from the box this row fills.
        for (FOURCHARID box : T_INFO_aSonarSet) setU32(box, 0, D_FCID);
        // Box entries of both kinds count: a live key, or a drawing function.
        setU32(T_INFO_aSonarSet[c.box - 1], c.box % 2 ? FCC("BDEP") : FCC("BPOS"), D_FCID);
        EXPECT_EQ(T_INFO_nBoxWidth_SonarView(c.low, c.high), c.width)
            << c.low << ".." << c.high << " box " << c.box;
    }
    // An entry that names a missing live key leaves the box empty.
    setU32(FCC("BGON"), FCC("IGON"), D_FCID);
    // All five boxes name the broken entry and the band spans the full height, so neither an empty
    // box nor a missed band can be the reason for the 0.
    for (FOURCHARID box : T_INFO_aSonarSet) setU32(box, FCC("BGON"), D_FCID);
    EXPECT_EQ(T_INFO_nBoxWidth_TrackChartView(0, 479), 0);
}

// Palettes 2 and 3 count as inverted; 7 gives the same colours and answer as 1. The four colours
// land in slots 128 to 131 of the colour table.
TEST_F(InfoServices, PaletteColoursAndBlinkPhase) {
    struct Case {
        U32 palette;
        COLOR colours[4];
        BOOLEAN inverted;
    } kCases[] = {{2, {0x2815, 0x7BFF, 0x8410, 0xFFFF}, TRUE},
                  {3, {0x0000, 0x5AF5, 0x4208, 0xFFFF}, TRUE},
                  {1, {0xFFFF, 0xA510, 0x4208, 0x0000}, FALSE},
                  {7, {0xFFFF, 0xA510, 0x4208, 0x0000}, FALSE}};
    // The colour table is shared by the whole process, so the four slots are saved here and put
    // back at the end.
    COLOR saved[4];
    COLOR_vFetchColorTableSection(128, 4, saved);
    for (const Case& c : kCases) {
        T_INFO_vLoadPalette(c.palette);
        for (int i = 0; i < 4; i++) EXPECT_EQ(gCOLOR_pcolColorTable[128 + i], c.colours[i]) << c.palette;
        EXPECT_EQ(T_INFO_bInvertedCrossTrackBoat(), c.inverted);
    }
    COLOR_vSetColorTableSection(128, 4, saved);
}

// The task itself, its registrations caught in the menu task's mailbox.
class InfoTask : public InfoServices {
protected:
    // TMNU tells the info task which mailbox takes its menu registrations. No menu task empties it
    // here, so they wait for the test to read them; mail left from before is thrown away first.
    void SetUp() override {
        InfoServices::SetUp();
        L_MBOX_DefineSema(M_INFO, SEMA_MBOX_INFO);
        setU32(FCC("TMNU"), M_MENU, D_MAILBOX);
        while (MsgHeader* m = L_MBOX_Receive(M_MENU)) H_MEMORY_vDumpMail(m);
    }
    // Returns only when the task has published its mailbox under TINF and seeded BTAW. A command
    // or a check made earlier could run ahead of its set-up.
    void start() {
        ASSERT_EQ(L_TASK_Start(INFOTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return fetch(FCC("TINF")) == M_INFO && fetch(FCC("BTAW")) != 0; }));
    }
    // Sends a bare command and returns once the task has handled it.
    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_SendWait(M_INFO, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        // The sender still owns the message: the task is done with it when the waiting send
        // returns, so it can be freed here and not before.
        H_MEMORY_vFree(m);
    }
    // A copy of one message, kept after the mail itself is released. Only the part that fits cmd
    // is filled; the other stays zero.
    struct Mail {
        CMD_ID cmd;
        MSG_ADD_MENU_ITEM item;
        MSG_REMOVE_MENU removal;
    };
    // Empties the mailbox, so a second call returns only what came since. Some tests call it just
    // to discard old mail.
    static std::vector<Mail> menuMail() {
        std::vector<Mail> out;
        while (MsgHeader* h = L_MBOX_Receive(M_MENU)) {
            Mail mail = {};
            mail.cmd = reinterpret_cast<GENERIC_MESSAGE*>(h)->Cmd;
            if (mail.cmd == CMD_ID_REGISTER_MENU_ITEM) mail.item = *reinterpret_cast<MSG_ADD_MENU_ITEM*>(h);
            if (mail.cmd == CMD_ID_UNREGISTER_MENU_ITEM)
                mail.removal = *reinterpret_cast<MSG_REMOVE_MENU*>(h);
            out.push_back(mail);
            // Released only after the copy. The copy is shallow: titles and selection lists are
            // still reached through the sender's pointers and read when a test looks at them.
            H_MEMORY_vDumpMail(h);
        }
        return out;
    }
    // Returns the last match, so a registration repeated later wins over the earlier one. Names
    // are compared by address, not by text, and a null sub accepts any submenu. The result points
    // into mail and goes stale if that vector grows.
    static const MSG_ADD_MENU_ITEM* find(const std::vector<Mail>& mail, MENU_TEXT name,
                                         MENU_TEXT sub = nullptr) {
        const MSG_ADD_MENU_ITEM* found = nullptr;
        for (const Mail& m : mail)
            if (m.cmd == CMD_ID_REGISTER_MENU_ITEM && m.item.descriptor.pMenuName == name &&
                (!sub || m.item.pSubMenuName == sub))
                found = &m.item;
        return found;
    }
    // Takes the text of language 0 for each choice; item must not be null.
    static std::vector<std::string> titles(const MSG_ADD_MENU_ITEM* item) {
        std::vector<std::string> out;
        const M_SELECTION_BOX_PARAMETERS& s = item->descriptor.parameters.selector;
        for (U32 i = 0; i < s.numberSelections; i++) out.push_back(s.pSelectionList[i][0]);
        return out;
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(InfoTask);

TEST_F(InfoTask, StartSeedsWeakDefaultsAndItsOwnKeys) {
    // Stored before the task starts, so the default for box 1 meets an existing choice and must
    // leave it alone. Box 2 has none and takes its default.
    setU32(FCC("SIS1"), FCC("BTMP"), D_FCID, P_NVR);  // restored from storage
    start();
    EXPECT_EQ(fetch(FCC("SIS1")), FCC("BTMP"));
    EXPECT_EQ(fetch(FCC("SIS2")), FCC("BTMP"));
    EXPECT_EQ(fetch(FCC("SIS3")), FCC("BPOS"));
    EXPECT_EQ(fetch(FCC("SC54")), FCC("QTSP"));
    EXPECT_EQ(fetch(FCC("SDBO")), (U32)DATA_BOXES_OVERLAY);
    EXPECT_EQ(fetch(FCC("SFMT")), 1u);
    DB_ATTRIBUTES a = {};
    U32 v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("BTAW"), &v, nullptr, &a));
    EXPECT_EQ(v, FCC("ITAW"));
    EXPECT_EQ(a.ppcText, Info_Timer);
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("ITAW"), &v, nullptr, &a));
    EXPECT_EQ(a.DataType, D_TIME);
    EXPECT_TRUE(menuMail().empty()) << "no menus before the system runs";
    // A factory reset overwrites the restored choice.
    command(CMD_ID_RESET_POS);
    EXPECT_EQ(fetch(FCC("SIS1")), FCC("BDEP"));
}

// Entries starting with B are offered in both sets, those with Q only in the navigation set, which
// therefore adds Bearing and XTE. Off and Timer aren't made here: they come from the task itself.
TEST_F(InfoTask, RunSystemRegistersSortedChoiceLists) {
    entry("BDEP", FCC("IDEP"), kDepth);
    entry("BSPD", FCC("ISPD"), kSpeed);
    entry("BTMP", FCC("ITMP"), kTemperature);
    entry("BAAA", FCC("IAAA"), kAardvark);
    entry("BNOT", FCC("INOT"), nullptr);  // no title: never offered
    entry("QBRG", FCC("IBRG"), kBearing);
    entry("QXTE", FCC("IXTE"), kXte);
    start();
    command(CMD_ID_RUN_SYSTEM);
    const auto mail = menuMail();
    const MSG_ADD_MENU_ITEM* digits = find(mail, Info_Digits_Format);
    ASSERT_NE(digits, nullptr);
    // The leading :: is needed: googletest's Test class declares a member called Setup to catch a
    // misspelt SetUp, and inside a test it would hide the menu text.
    EXPECT_EQ(digits->pTabName, ::Setup);
    EXPECT_EQ(digits->descriptor.parameters.selector.FourCharId, FCC("SFMT"));
    const MSG_ADD_MENU_ITEM* depth = find(mail, Info_Units_Depth);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->descriptor.parameters.selector.numberSelections, 3u);
    const MSG_ADD_MENU_ITEM* readouts = find(mail, Select_Readouts);
    ASSERT_NE(readouts, nullptr);
    EXPECT_EQ(readouts->descriptor.menuUserLevel, M_SUPER_USER);  // boxes are an overlay

    const MSG_ADD_MENU_ITEM* box1 = find(mail, Info_Readout_1, Select_Readouts);
    ASSERT_NE(box1, nullptr);
    EXPECT_EQ(box1->descriptor.parameters.selector.FourCharId, FCC("SIS1"));
    EXPECT_EQ(titles(box1),
              (std::vector<std::string>{"Aardvark", "Depth", "Off", "Speed", "Temperature", "Timer"}));
    const MSG_ADD_MENU_ITEM* nav5 = find(mail, Info_Readout_5, Select_CNavigating_Readouts);
    ASSERT_NE(nav5, nullptr);
    EXPECT_EQ(nav5->descriptor.parameters.selector.FourCharId, FCC("SC54"));
    EXPECT_EQ(nav5->descriptor.menuPriority, MENU_PRIORITY_4);
    EXPECT_EQ(titles(nav5), (std::vector<std::string>{"Aardvark", "Bearing", "Depth", "Off", "Speed",
                                                      "Temperature", "Timer", "XTE"}));
    // Titles and values are parallel arrays and must be sorted together: place 1 holds Bearing in
    // one and its key QBRG in the other.
    EXPECT_EQ(nav5->descriptor.parameters.selector.pSelectionValueArray[1], FCC("QBRG"));

    // A new entry and semaphore 111: the items are removed and offered again with it.
    entry("BNEW", FCC("INEW"), kNew);
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    std::vector<Mail> again;
    // Each poll empties the mailbox, and the registrations may arrive over several polls, so the
    // mail is gathered until the last readout of the navigation set is there.
    ASSERT_TRUE(eventually([&] {
        for (const Mail& m : menuMail()) again.push_back(m);
        return find(again, Info_Readout_5, Select_CNavigating_Readouts) != nullptr;
    }));
    int removals = 0;
    for (const Mail& m : again) removals += m.cmd == CMD_ID_UNREGISTER_MENU_ITEM;
    // Five sonar and five navigation items. The box 1 list then grows from six choices to seven
    // with New Entry.
    EXPECT_EQ(removals, 10);
    EXPECT_EQ(find(again, Info_Readout_1, Select_Readouts)->descriptor.parameters.selector.numberSelections,
              7u);

    // A second start message registers nothing new.
    command(CMD_ID_RUN_SYSTEM);
    // The command has been handled by the time it returns, so an empty mailbox here really means
    // that nothing was sent.
    EXPECT_TRUE(menuMail().empty());
}

TITLE(kLongA, "Longtitle A");
TITLE(kLongB, "Longtitle B");

TEST_F(InfoTask, ListsKeepWalkOrderForEqualTitlesAndHoldAHundred) {
    entry("BLNA", FCC("ILNA"), kLongA);
    entry("BLNB", FCC("ILNB"), kLongB);
    // Titles equal over their first ten characters stay in the order the settings walk meets them.
    std::vector<FOURCHARID> walked;
    // The order of the walk isn't assumed but recorded from the database, then compared with the
    // list. The two titles share the ten characters "Longtitle " and differ only in the eleventh.
    MULTI_FETCH_CONTROL_STRUCTURE walk = {};
    walk.cMatch = 'B';
    while (H_DATABASE_bFetchNextBeginningWith(&walk))
        if (walk.id == FCC("BLNA") || walk.id == FCC("BLNB")) walked.push_back(walk.id);
    ASSERT_EQ(walked.size(), 2u);
    start();
    command(CMD_ID_RUN_SYSTEM);
    auto mail = menuMail();
    const MSG_ADD_MENU_ITEM* box = find(mail, Info_Readout_2, Select_Readouts);
    ASSERT_NE(box, nullptr);
    const M_SELECTION_BOX_PARAMETERS& sel = box->descriptor.parameters.selector;
    std::vector<FOURCHARID> listed;
    for (U32 i = 0; i < sel.numberSelections; i++)
        if (sel.pSelectionValueArray[i] == FCC("BLNA") || sel.pSelectionValueArray[i] == FCC("BLNB"))
            listed.push_back(sel.pSelectionValueArray[i]);
    EXPECT_EQ(listed, walked);

    // 120 more entries: the lists stop at a hundred.
    static const char* const kMany[NUMBER_OF_LANGUAGES] = {
        "Many", "Many", "Many", "Many", "Many", "Many", "Many", "Many", "Many",
        "Many", "Many", "Many", "Many", "Many", "Many", "Many", "Many", "Many",
        "Many", "Many", "Many", "Many", "Many", "Many", "Many", "Many", "Many"};
    // The last two letters count in base 26 to keep the keys distinct: i = 0 gives BMAA and i =
    // 119 gives BMEP (119 / 26 = 4, remainder 15).
    for (int i = 0; i < 120; i++)
        H_DATABASE_bUpdateEverythingU32(MAKE_FOURCHARID('B', 'M', (char)('A' + i / 26), (char)('A' + i % 26)),
                                        FCC("IDEP"), P_NORMAL, D_FCID, kMany, DB_NO_TIMEOUT);
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    std::vector<Mail> again;
    ASSERT_TRUE(eventually([&] {
        for (const Mail& m : menuMail()) again.push_back(m);
        return find(again, Info_Readout_5, Select_CNavigating_Readouts) != nullptr;
    }));
    EXPECT_EQ(find(again, Info_Readout_1, Select_Readouts)->descriptor.parameters.selector.numberSelections,
              T_INFO_MAX_CHOICES);
    EXPECT_EQ(find(again, Info_Readout_1, Select_CNavigating_Readouts)
                  ->descriptor.parameters.selector.numberSelections,
              T_INFO_MAX_CHOICES);
}

TEST_F(InfoTask, IceModeRewritesTheBoxesAndOffersTheBattery) {
    // Set to 0 before the start, so that the later 1 is a change the task has to notice while
    // running.
    setU32(FCC("SICE"), 0);
    start();
    command(CMD_ID_RUN_SYSTEM);
    menuMail();
    // Ice mode must replace even a choice made by hand: BSPD gives way to BTMO.
    setU32(FCC("SIS2"), FCC("BSPD"), D_FCID);  // the user's choice
    setU32(FCC("SICE"), 1);
    ASSERT_TRUE(eventually([] { return fetch(FCC("SIS2")) == FCC("BTMO"); }));
    EXPECT_EQ(fetch(FCC("SIS3")), FCC("BBAT"));
    EXPECT_EQ(fetch(FCC("SIS4")), FCC("BVLT"));
    EXPECT_EQ(fetch(FCC("SIS5")), FCC("BPOS"));
    // The battery entry gets a wait of its own, as it need not appear together with the box
    // contents. Both its title and the live key behind it must be right.
    ASSERT_TRUE(eventually([] {
        DB_ATTRIBUTES a = {};
        U32 v = 0;
        return H_DATABASE_bFetchU32(FCC("BBAT"), &v, nullptr, &a) && a.ppcText == Info_Battery &&
               v == FCC("IBAT");
    }));
}

TEST_F(InfoTask, PaletteNoticeAndBlink) {
    COLOR saved[4];
    COLOR_vFetchColorTableSection(128, 4, saved);
    start();
    command(CMD_ID_RUN_SYSTEM);
    setU32(FCC("SPAL"), 2);
    EXPECT_TRUE(eventually([] {
        COLOR c;
        COLOR_vFetchColorTableSection(128, 1, &c);
        return c == 0x2815;
    }));
    const BOOLEAN phase = T_INFO_bBlinkState();
    // Done before the polling rather than just before the wait, so that a signal sent along with
    // the phase change can still end the wait.
    L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    EXPECT_TRUE(eventually([&] { return T_INFO_bBlinkState() != phase; }, 3000));
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 2000), lsSUCCESS);
    COLOR_vSetColorTableSection(128, 4, saved);
}

}  // namespace
