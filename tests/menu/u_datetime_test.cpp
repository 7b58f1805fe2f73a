// The date and time set-up screen: where it starts, moving and editing, saving through the
// runtime's clock service (which off the unit only remembers the time) and the question on leaving.

#include "menu/u_datetime.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_codes.h"

namespace {

using tessix_test::Canvas;

// Seconds since 1970 of a UTC calendar time.
time_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // Zeroing the struct first gives every field not set here a defined value. The year counts
    // from 1900 and the month from 0, so 4 July 2031 is passed on as 131 and 6. timegm reads the
    // fields as UTC whatever TZ holds, so the expected values do not depend on the zone.
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

// The screen is driven only through its public calls: keys go in through the handler, and state
// comes back as copies through the getter. The helpers are static because the state they act on
// belongs to the module and not to the fixture.
class DateTimeScreen : public ::testing::Test {
protected:
    // The zone and the root directory are put in the environment before the runtime and database
    // start. UTC makes the fields on the screen agree with utc(). The closing clicks() takes any
    // click left pending, so that a test counts only its own.
    void SetUp() override {
        const char* tz = getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz) m_tz = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        clicks();
    }
    // An unset TZ and an empty one mean different things, so m_hadTz remembers which it was and
    // the string alone does not decide. The second tzset makes the C library take up the restored
    // zone.
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Sends one key press with no release after it and returns the handler's answer. Keys other
    // than the cursor leave the direction at CURSOR_ILLEGAL.
    static BOOLEAN key(U32 keyBit, CURSOR_POSITION dir = CURSOR_ILLEGAL) {
        MSG_KEY_CHANGE m = {};
        m.Header.Cmd = CMD_ID_KEY_CHANGE;
        m.key = keyBit;
        m.state = KEY_DOWN;
        m.cursor = dir;
        m.count = 1;
        return U_DATETIME_bHandleKeys(&m);
    }
    // Plays a path of one letter per key: N, S, E and W are the cursor directions, X is exit.
    // Other letters are skipped without notice, and the handler's answers are dropped, so a test
    // that needs an answer calls key() itself.
    static void keys(const char* path) {
        for (const char* p = path; *p; p++) {
            switch (*p) {
                case 'N':
                    key(KEYBIT_CURSOR, CURSOR_NORTH);
                    break;
                case 'S':
                    key(KEYBIT_CURSOR, CURSOR_SOUTH);
                    break;
                case 'E':
                    key(KEYBIT_CURSOR, CURSOR_EAST);
                    break;
                case 'W':
                    key(KEYBIT_CURSOR, CURSOR_WEST);
                    break;
                case 'X':
                    key(KEYBIT_EXIT);
                    break;
            }
        }
    }
    // Returns {good, bad} and uses up what it finds, so each call reports the clicks since the one
    // before. Several good clicks in between still read as one true. A click that did not come
    // costs a wait of one tick.
    static std::pair<bool, bool> clicks() {
        const bool good = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == lsSUCCESS;
        const bool bad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == lsSUCCESS;
        return {good, bad};
    }
    static DATE_TIME_VALUES values() {
        DATE_TIME_VALUES v = {};
        U_DATETIME_bGetState(nullptr, &v);
        return v;
    }
    static DATE_TIME_MENU_CTRL ctrl() {
        DATE_TIME_MENU_CTRL c = {};
        U_DATETIME_bGetState(&c, nullptr);
        return c;
    }
    // With both pointers null the getter copies nothing, and its return value alone tells whether
    // the screen is open.
    static bool open() { return U_DATETIME_bGetState(nullptr, nullptr); }

    tessix_test::TempDir m_root;
    bool m_hadTz = false;
    std::string m_tz;
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(DateTimeScreen);

TEST_F(DateTimeScreen, OpensOnTheCurrentTime) {
    // The clock may move on while the screen opens, so the time shown is held between two readings
    // and not compared with one.
    const time_t before = time(nullptr);
    U_DATETIME_vDateTimeSetup();
    const time_t after = time(nullptr);
    ASSERT_TRUE(open());
    EXPECT_EQ(ctrl().eMenuState, EDIT_TIME);
    const DATE_TIME_VALUES v = values();
    // The year field counts from 2000, while month and day already start at 1 as utc() expects.
    const time_t shown = utc((int)v.u32Year + 2000, (int)v.u32Month, (int)v.u32Day, (int)v.u32Hours,
                             (int)v.u32Minutes, (int)v.u32Seconds);
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, after);

    // The screen is still open here: a second set-up replaces the values without closing first.
    U_DATETIME_vDateTimeSetupAt(utc(2031, 7, 4, 13, 5, 9));
    const DATE_TIME_VALUES w = values();
    EXPECT_EQ(std::vector<U32>({w.u32Hours, w.u32Minutes, w.u32Seconds, w.u32Month, w.u32Day, w.u32Year}),
              std::vector<U32>({13, 5, 9, 7, 4, 31}));
}

TEST_F(DateTimeScreen, ChangingOneFieldSavesTheRestAsShown) {
    const time_t start = utc(2030, 3, 10, 8, 20, 0);
    U_DATETIME_vDateTimeSetupAt(start);
    keys("EN");  // hours plus one
    clicks();
    // From hours the seven steps pass minutes, seconds, the date row, month, day and year, and end
    // on the save row.
    keys("EEEEEEE");  // to the save row
    EXPECT_EQ(ctrl().eMenuState, EDIT_SAVE);
    keys("E");
    // No click is taken between the moves and the save, so the false half covers all eight keys:
    // none was refused.
    EXPECT_EQ(clicks(), std::make_pair(true, false));
    EXPECT_FALSE(open());
    EXPECT_EQ((time_t)L_UTILS_u32LastSysDate(), start + 3600);
}

// Year, month and day are expected twice, in the fields after the path and in the clock after
// saving.
struct ClampCase {
    time_t start;
    const char* path;  // from the time row
    int year, month, day;
};

// In each path S goes to the date row, and one, two or three E reach month, day or year. The day
// wraps without touching the month: 28 February plus one gives 1 February, and 1 April taken down
// twice gives 30, then 29.
const ClampCase kClamp[] = {
    {utc(2025, 1, 31), "SEN", 2025, 2, 28},    // month up: 31 January becomes 28 February
    {utc(2024, 1, 31), "SEN", 2024, 2, 29},    // in a leap year 29
    {utc(2024, 2, 29), "SEEEN", 2025, 2, 28},  // a year on from a leap day
    {utc(2025, 2, 28), "SEEN", 2025, 2, 1},    // the day wraps at the month's end
    {utc(2025, 4, 1), "SEESS", 2025, 4, 29},   // and back below 1 to it
};

TEST_F(DateTimeScreen, DayStaysInsideTheMonth) {
    for (const ClampCase& c : kClamp) {
        SCOPED_TRACE(c.path);
        U_DATETIME_vDateTimeSetupAt(c.start);
        keys(c.path);
        const DATE_TIME_VALUES v = values();
        EXPECT_EQ(v.u32Year + 2000, (U32)c.year);
        EXPECT_EQ(v.u32Month, (U32)c.month);
        EXPECT_EQ(v.u32Day, (U32)c.day);
        // Every start is at midnight, so the saved time can be compared whole. Successive cases
        // save dates weeks or more apart, which keeps them clear of the refusal of small
        // corrections tested below.
        keys("X");  // with changes: the question
        ASSERT_TRUE(ctrl().bConfirm);
        keys("E");  // saves
        EXPECT_FALSE(open());
        EXPECT_EQ((time_t)L_UTILS_u32LastSysDate(), utc(c.year, c.month, c.day));
    }
}

TEST_F(DateTimeScreen, DatesAfter2038Save) {
    U_DATETIME_vDateTimeSetupAt(utc(2038, 6, 1, 12));
    keys("SEEENNN");  // year 2041
    EXPECT_EQ(values().u32Year, 41u);
    keys("EE");
    EXPECT_EQ(clicks().first, true);
    EXPECT_EQ((time_t)L_UTILS_u32LastSysDate(), utc(2041, 6, 1, 12));
    // 0x7FFFFFFF is the last second a signed 32-bit time can hold, in January 2038. The saved date
    // lies beyond it and so must be carried as unsigned.
    EXPECT_GT((long long)L_UTILS_u32LastSysDate(), 0x7FFFFFFFLL);

    U_DATETIME_vDateTimeSetupAt(utc(2099, 1, 1));
    keys("SEEEN");
    EXPECT_EQ(values().u32Year, 0u) << "2099 plus one wraps to 2000";
    keys("S");
    EXPECT_EQ(values().u32Year, 99u);
}

// The first save moves the clock from the present to 2030, a large step, and is accepted. The
// second differs from that saved time by ten minutes only and is refused.
TEST_F(DateTimeScreen, CorrectionUnderAnHourIsAnsweredAsNotApplied) {
    const time_t start = utc(2030, 1, 1);
    U_DATETIME_vDateTimeSetupAt(start);
    keys("EEN");  // one minute on
    keys("EEEEEE");
    // Draining here leaves the pair below to speak for the save key alone.
    clicks();
    keys("E");
    ASSERT_EQ(clicks(), std::make_pair(true, false));
    ASSERT_EQ((time_t)L_UTILS_u32LastSysDate(), start + 60);

    U_DATETIME_vDateTimeSetupAt(start + 60);
    keys("EENNNNNNNNNN");  // ten minutes on
    keys("EEEEEE");
    clicks();
    EXPECT_FALSE(key(KEYBIT_CURSOR, CURSOR_EAST));
    EXPECT_EQ(clicks(), std::make_pair(false, true));
    EXPECT_EQ((time_t)L_UTILS_u32LastSysDate(), start + 60) << "the clock kept its time";
    EXPECT_TRUE(open()) << "the screen stays with its changes";
    EXPECT_TRUE(ctrl().bDateTimeChanged);

    // After the refusal the changes are still pending, so exit asks. West discards them, clears
    // the change flag and closes the screen.
    keys("X");
    EXPECT_TRUE(ctrl().bConfirm);
    clicks();
    keys("W");  // discards
    EXPECT_EQ(clicks(), std::make_pair(true, false));
    EXPECT_FALSE(open());
    EXPECT_FALSE(ctrl().bDateTimeChanged);
}

struct MoveCase {
    const char* path;
    DATE_TIME_MENU_STATE state;
    bool lastGood;  // the last key's click
};

// N and S change rows as long as no field is selected, and E past the last field of a row goes on
// to the next row. W from the first field returns to its row, but on the row itself it is refused.
const MoveCase kMoves[] = {
    {"N", EDIT_TIME, false},    {"S", EDIT_DATE, true},      {"SS", EDIT_SAVE, true},
    {"SSS", EDIT_SAVE, false},  {"SSN", EDIT_DATE, true},    {"EEE", EDIT_SECONDS, true},
    {"EEEE", EDIT_DATE, true},  {"EEEEW", EDIT_DATE, false}, {"SEW", EDIT_DATE, true},
    {"SEEEE", EDIT_SAVE, true}, {"SEEW", EDIT_MONTH, true},  {"W", EDIT_TIME, false},
};

TEST_F(DateTimeScreen, RowsAndFields) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.path);
        U_DATETIME_vDateTimeSetupAt(utc(2030, 1, 1));
        const std::string path = c.path;
        // The path is split so that only its last key is judged: for "SSN" the two S are played,
        // their clicks dropped, then N is checked. A path of one letter plays nothing first.
        keys(path.substr(0, path.size() - 1).c_str());
        clicks();
        keys(path.substr(path.size() - 1).c_str());
        EXPECT_EQ(ctrl().eMenuState, c.state);
        EXPECT_EQ(clicks(), std::make_pair(c.lastGood, !c.lastGood));
        EXPECT_FALSE(ctrl().bDateTimeChanged);
    }
}

TEST_F(DateTimeScreen, LeavingWithoutChanges) {
    U_DATETIME_vDateTimeSetupAt(utc(2030, 1, 1));
    keys("SS");
    clicks();
    EXPECT_FALSE(key(KEYBIT_CURSOR, CURSOR_EAST)) << "nothing to save";
    EXPECT_EQ(clicks(), std::make_pair(false, true));
    EXPECT_TRUE(key(KEYBIT_EXIT));
    EXPECT_EQ(clicks(), std::make_pair(false, false)) << "closes without a click";
    EXPECT_FALSE(open());
    EXPECT_FALSE(key(KEYBIT_CURSOR, CURSOR_NORTH)) << "a late key after closing is dropped";
    EXPECT_EQ(clicks(), std::make_pair(false, false));
}

TEST_F(DateTimeScreen, QuestionBlocksExitOnTheSaveRow) {
    U_DATETIME_vDateTimeSetupAt(utc(2030, 1, 1));
    // Inside a field N and S change the value, so W has to return to the time row before SS can
    // reach the save row.
    keys("ENWSS");  // hours changed, then to the save row
    keys("X");
    ASSERT_TRUE(ctrl().bConfirm);
    clicks();
    EXPECT_FALSE(key(KEYBIT_EXIT));
    EXPECT_EQ(clicks(), std::make_pair(false, true));
    EXPECT_FALSE(key(KEYBIT_MENU));
}

TEST_F(DateTimeScreen, DrawsTheSelectionAndTheQuestion) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    Canvas canvas(800, 480, 0x1234);
    WINDOW_SPECIFICATION spec{};
    U_DATETIME_vDrawDateTimeMenu(canvas.bitmap(), &spec);
    EXPECT_TRUE(canvas.Changed().empty()) << "nothing while closed";

    U_DATETIME_vDateTimeSetupAt(utc(2030, 1, 1));
    keys("E");  // hours
    U_DATETIME_vDrawDateTimeMenu(canvas.bitmap(), &spec);
    const COLOR selection = gCOLOR_pcolColorTable[64], panel = gCOLOR_pcolColorTable[129];
    // Just inside the lower-left corners of the hours and minutes fields.
    EXPECT_EQ(canvas.At(288 + 128 + 3, 105 + 164 + 3), selection);
    // Only the selected field takes the selection colour. Its neighbour, 90 pixels to the right,
    // keeps that of the panel.
    EXPECT_EQ(canvas.At(288 + 218 + 3, 105 + 164 + 3), panel);

    // N changes the hours first, because exit without a change would close the screen instead of
    // asking.
    keys("NX");
    canvas.Clear();
    U_DATETIME_vDrawDateTimeMenu(canvas.bitmap(), &spec);
    size_t question = 0;
    for (const auto& p : canvas.Changed())
        if (canvas.At(p.first, p.second) == gCOLOR_pcolColorTable[71]) question++;
    EXPECT_GT(question, 10000u) << "the question is drawn on top";
}

}  // namespace
