// The navigation edit screens that nothing in the unit opens: edit waypoint with its position
// fields, edit track, the track and route lists, edit route and route info, each opened by its
// set-up over a store with waypoints, routes and tracks and driven by the dispatcher's keys; the
// datum-shifted texts against PROJ's cs2cs and the legs against GeographicLib's RhumbSolve.

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "fixtures/key_clicks.h"
#include "fixtures/run_program.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_messagebox.h"
#include "menu/u_info.h"
#include "nav/nav_unit.h"
#include "nav/t_nav.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "base/u_datum.h"
#include "sensors/t_alarm.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_navedit.h"

namespace {

using tessix_test::Canvas;
using tessix_test::kBad;
using tessix_test::kGood;
using tessix_test::kNoClick;
using tessix_test::takeClicks;

// Short names for the four cursor keys, so that a path through a screen reads as its key presses:
// {S, S, S, E} is three times down and once right.
constexpr CURSOR_POSITION N = CURSOR_NORTH, E = CURSOR_EAST, S = CURSOR_SOUTH, W = CURSOR_WEST;
// Indexed by language number. The first 22 entries are 8-bit text, the last five two bytes to a
// character, high byte first. In those the written "\0" and the literal's own terminator together
// make the two zero bytes that end a wide text.
const char* const kTitle[NUMBER_OF_LANGUAGES] = {
    "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit",
    "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "\0E\0d\0i\0t\0", "\0E\0d\0i\0t\0",
    "\0E\0d\0i\0t\0", "\0E\0d\0i\0t\0", "\0E\0d\0i\0t\0"};

// What the completion operations were given.
std::vector<std::string> s_calls;
// Each operation appends to s_calls rather than setting a flag, so a test that compares the whole
// vector also catches a second call or a call of the wrong operation.
void saved(U32 n) {
    s_calls.push_back("save " + std::to_string(n));
}
void cancelled(U32 n) {
    s_calls.push_back("cancel " + std::to_string(n));
}
// The number starts at offset 6, behind "track ", and the list test reads it back from there with
// atoi. A change to the word must change that offset too.
void trackChosen(U16 n) {
    s_calls.push_back("track " + std::to_string(n));
}
// "route " is six characters as well, so the number sits at the same offset as a track's. atoi
// stops at the blank before the direction.
void routeChosen(U16 n, BOOLEAN bReverse) {
    s_calls.push_back("route " + std::to_string(n) + (bReverse ? " reverse" : " forward"));
}

// Waypoints are stored as points in metres, so tests give their places in degrees and convert
// here. The conversion rounds: a test that needs the exact place must convert the stored point
// back instead of using the degrees it passed in. A failed conversion marks the test failed but
// still returns.
POINT mm(double lat, double lon) {
    const POSITION p = {lat, lon};
    POINT pt{};
    EXPECT_TRUE(NV_bSucceeded(nv_DegrToMeter(&p, &pt)));
    return pt;
}

// Common ground for the screen tests. The editors keep their state in globals such as s_WptEdit,
// s_TrkEdit and s_RteEdit, which outlive a test object. The tests look into them directly, and
// TearDown must reset them so that the next test starts with no screen open.
class NavScreens : public navtest::NavUnit {
protected:
    // The base class goes first because the helpers need its store and database. A failed font
    // initialisation is fatal here, and GoogleTest then skips the test body, which would otherwise
    // draw without fonts.
    void SetUp() override {
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        language(0);
        // The recorded calls, clicks and alarm texts are process-wide. Reading the last two and
        // dropping the result empties them, so a test's first check sees its own events alone.
        s_calls.clear();
        takeClicks();
        alarms();
    }
    void TearDown() override {
        T_NAV_EDIT_vResetState();
        // Questions are removed by their text in the current language, so this has to come before
        // the return to language 0. The other way round, a question queued in Chinese would be
        // looked up under the text of language 0 and stay in the queue for the next test.
        for (const char* const* t : {Save_Changes, Discard_Incomplete_Route})
            T_MESSAGEBOX_vRemoveAllMatching(t[nCurrentLanguage()]);
        language(0);
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    // Writes the setting first and then has the string code take it up. An editor builds its texts
    // at set-up, so the language must be chosen before the screen is opened.
    static void language(U32 n) {
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), n, P_NORMAL);
        U_WSTRING_vUpdateCurrentLanguage();
    }
    // Sends one key-down message straight to the dispatcher, without a release. A count of 1 is a
    // fresh press. A count of 2 stands for the repeat of a held key, which moves the cursor
    // without another click.
    static BOOLEAN key(U32 k, CURSOR_POSITION c = CURSOR_NORTH, U32 count = 1) {
        MSG_KEY_CHANGE m{};
        m.key = k;
        m.state = KEY_DOWN;
        m.count = count;
        m.cursor = c;
        return T_NAV_EDIT_bHandleKeys(&m);
    }
    // The dispatcher's answers are dropped, so a refused key does not stop the path. Tests
    // therefore check the state reached before they rely on it.
    static void keys(std::initializer_list<CURSOR_POSITION> cs) {
        for (CURSOR_POSITION c : cs) key(KEYBIT_CURSOR, c);
    }
    static BOOLEAN exitKey() { return key(KEYBIT_EXIT); }
    // The texts mailed to the alarm task since the last call (navigation errors and notes).
    static std::vector<std::string> alarms() {
        // Empties the mailbox completely. Messages other than alarm settings are taken out and
        // freed too, so a call also throws away whatever else was waiting there.
        std::vector<std::string> out;
        while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
            auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
            if (g->Cmd == CMD_ID_SET_ALARM) {
                auto* s = reinterpret_cast<ALARM_SET_MESSAGE*>(h);
                // The text is copied into a std::string before the mail is freed below. A message
                // without a text counts as an empty string, so it still shows up in a comparison.
                out.push_back(s->pMessageString ? s->pMessageString : "");
            }
            // Whoever receives a mail owns it, so it is freed whether or not it carried an alarm.
            H_MEMORY_vDumpMail(h);
        }
        return out;
    }
    static std::string question() {
        // Zeroed first, so the result is an empty string when no statement is written into it, and
        // a comparison with an expected question then fails cleanly.
        char text[200] = {};
        T_MESSAGEBOX_bHeadStatement(MESSAGEBOX_QUEUE_CONF, text, sizeof text);
        return text;
    }
    static U16 waypoint(const char* name, POINT pt, U8 icon = 0, U8 status = WPT_STATUS_WAYPOINT, U16 depth = 0,
                        U32 time = 1700000000) {
        // Zero-filled, so fields not set below have a known value and the name is padded with
        // zeros.
        WAYPOINT w{};
        w.u8Status = status;
        w.u8Icon = icon;
        w.u16Depth = depth;
        w.u32DateTime = time;
        w.pt = pt;
        // Copies at most the size of the field and adds no terminator of its own: a name that
        // fills the field ends without a zero. Read names back with storedName, not as a C string.
        memcpy(w.sName, name, strnlen(name, sizeof w.sName));
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        EXPECT_NE(slot, NAV_NO_INDEX);
        return slot;
    }
    static U16 route(const char* name, const std::vector<U16>& points, U32 time = 1700000000) {
        ROUTE r{};
        r.u32DateTime = time;
        memcpy(r.sName, name, strnlen(name, sizeof r.sName));
        // Waypoints are appended without a check against the array's size, so the caller must stay
        // within it. The longest route used here has 50 points.
        for (U16 p : points) r.anWaypoint[r.nCount++] = p;
        const U16 index = T_NAV_u16RouteAdd(&r);
        EXPECT_NE(index, NAV_NO_INDEX);
        return index;
    }
    static U16 track(const char* name, U32 points = 3) {
        // The track is built in the shared current-track buffer. Clearing it before and after
        // keeps points left by earlier code out of this track and this track's points out of later
        // ones.
        U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
        // The points lie 50 apart in x at the same y: 1000000, 1000050, 1000100 for the default of
        // three.
        for (U32 i = 0; i < points; i++) U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{1000000 + 50 * (S32)i, 5000000}, 0, FALSE);
        const U16 t = T_NAV_nAddTrack(&s_CurrentTrack, 1700000000, name, FALSE);
        U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
        EXPECT_NE(t, NAV_NO_INDEX);
        return t;
    }
    // strnlen stops at the first zero or at the end of the field, so a name that fills its field
    // is read without running past it.
    static std::string storedName(const char* field, U32 size) {
        return std::string(field, strnlen(field, size));
    }
    // pos is a byte offset, so the n-th character, counted from 0, is at 2n. The casts to U8 stop
    // sign extension: with a signed char the bytes 00 BA would otherwise come out as FFBA instead
    // of 00BA.
    static U16 wchar(const char* s, S32 pos) { return (U16)(((U8)s[pos] << 8) | (U8)s[pos + 1]); }
};

// ---- Edit waypoint ----------------------------------------------------------------------------

TEST_F(NavScreens, EditWaypointExitWithAndWithoutChanges) {
    const U16 w = waypoint("PIKE", mm(45.2, -93.2));
    T_NAV_EDIT_vEditWaypointSetup(w, saved, cancelled, kTitle);
    ASSERT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_WAYPOINT);
    EXPECT_TRUE(exitKey());
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    // Leaving without a change reports through the cancel operation, with the waypoint's slot as
    // its argument. The caller thus hears of the closing in either case.
    EXPECT_EQ(s_calls, std::vector<std::string>{"cancel " + std::to_string(w)});

    // A change asks first and keeps the screen until the answer.
    s_calls.clear();
    T_NAV_EDIT_vEditWaypointSetup(w, saved, cancelled, kTitle);
    // Three downs pass Latitude and Longitude to reach Icon, and right enters its value. The
    // waypoint has icon 0, and up from 0 wraps to 70, the value checked after the save.
    keys({S, S, S, E, N});  // Icon value, one step
    // The queue's length is taken beforehand, so the check below holds whatever else is already
    // queued.
    const U32 before = T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF);
    exitKey();  // back to the Icon field
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_WAYPOINT);
    exitKey();
    EXPECT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF), before + 1);
    EXPECT_EQ(question(), "Save Changes?");
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_WAYPOINT);
    EXPECT_TRUE(s_calls.empty());
    // The test calls the Yes operation directly instead of working the message box. It needs the
    // editor still open, because the edited copy lives in the editor's state until it is written.
    T_NAV_vEWSave();  // Yes
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    EXPECT_EQ(s_calls, std::vector<std::string>{"save " + std::to_string(w)});
    EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Icon, 70);
    EXPECT_EQ(storedName(T_NAV_pGetWaypoint(w)->sName, NAV_WAYPOINT_NAME_SIZE), "PIKE");
}

TEST_F(NavScreens, IconStepsSkipThirtyAndWrapAtSeventy) {
    const struct {
        U8 from;
        CURSOR_POSITION c;
        U8 to;
    } cases[] = {{0, N, 70}, {70, S, 0}, {29, S, 31}, {31, N, 29}, {72, N, 70}, {75, S, 0}, {5, N, 4}, {5, S, 6}};
    for (const auto& k : cases) {
        const U16 w = waypoint("ICON", mm(10, 10), k.from);
        // Both operations are null, since the test looks at the editing state alone.
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        keys({S, S, S, E});
        ASSERT_EQ(s_WptEdit.eState, WPT_EDIT_ICON_VALUE);
        // Drops the clicks of the way here, so the check below is about the icon step alone.
        takeClicks();
        key(KEYBIT_CURSOR, k.c);
        EXPECT_EQ(s_WptEdit.Waypoint.u8Icon, k.to) << (int)k.from;
        EXPECT_EQ(takeClicks(), kGood);
        key(KEYBIT_CURSOR, E);
        EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_SAVE) << "right in the icon value goes on to Save";
        // Closes the changed editor without saving or asking, so the next case opens a fresh one.
        T_NAV_EDIT_vResetState();
    }
}

TEST_F(NavScreens, ManOverboardOffersOnlyItsNameAndSaveAndDrawsNoValueBoxes) {
    const U16 mob = waypoint("MOB", mm(20, 20), 0, WPT_STATUS_MOB);
    const U16 plain = waypoint("PLAIN", mm(20, 20));
    T_NAV_EDIT_vEditWaypointSetup(mob, nullptr, nullptr, kTitle);
    key(KEYBIT_CURSOR, S);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_SAVE);
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_NAME);
    // Down goes from Name straight to Save, and left from Save returns to Name, past the rows that
    // are not offered.
    keys({S, W});
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_NAME);
    // The first right enters the first place, four more reach the fifth, and the sixth leaves the
    // value. For this waypoint the next row is Save, where an ordinary one goes on to Latitude.
    keys({E, E, E, E, E, E});  // through the name's five places
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_SAVE);
    // The latitude's value box: its outline's top edge at y 314.
    for (U16 w : {mob, plain}) {
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        // The fill 0x1234 marks pixels that nothing has drawn. The two waypoints are rendered
        // alike, so the outline colour at the sampled pixels must appear for the plain one and be
        // missing for the man overboard one.
        Canvas c(800, 480, 0x1234);
        T_NAV_EDIT_vRender(c.bitmap(), nullptr);
        EXPECT_EQ(c.At(548, 314) == COLOR_colEntry(130), w == plain) << w;
        EXPECT_EQ(c.At(450, 211) == COLOR_colEntry(130), w == plain) << "icon box, " << w;
    }
}

// The position texts are rounded, so writing back a coordinate the user did not touch would shift
// the point a little. Each coordinate therefore has its own changed flag, and the untouched one
// must come out equal to the last unit.
TEST_F(NavScreens, OnlyTheChangedCoordinateIsSaved) {
    const POINT at = mm(45.2, -93.2);
    for (bool lat : {true, false}) {
        const U16 w = waypoint("ONE", at);
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        if (lat)
            keys({S, E, E, E, N});  // the latitude's units of degrees, one up
        else
            keys({S, S, E, E, E, E, N});  // the longitude's
        // Up on the units makes 45 into 46 in the latitude and 93 into 94 in the longitude. The
        // letter stays W, so the longitude goes from -93.2 to -94.2.
        EXPECT_TRUE(lat ? s_WptEdit.bLatDirty : s_WptEdit.bLonDirty);
        EXPECT_FALSE(lat ? s_WptEdit.bLonDirty : s_WptEdit.bLatDirty);
        exitKey();
        // Save lies three rows below Latitude and two below Longitude. The path presses one down
        // more than needed in both cases, and the cursor stays on Save, the last row.
        keys({S, S, S});
        if (lat) keys({S});
        ASSERT_EQ(s_WptEdit.eState, WPT_EDIT_SAVE);
        key(KEYBIT_CURSOR, E);
        EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
        const POINT now = T_NAV_pGetWaypoint(w)->pt;
        POSITION p;
        nv_MeterToDegr(&now, &p);
        if (lat) {
            EXPECT_EQ(now.x, at.x) << "the longitude kept exactly";
            EXPECT_NEAR(p.lat, 46.2, 0.001);
        } else {
            EXPECT_EQ(now.y, at.y) << "the latitude kept exactly";
            EXPECT_NEAR(p.lon, -94.2, 0.001) << "a degree more to the west";
        }
    }
}

TEST_F(NavScreens, CreatedLineDropsSecondsWhenTooWide) {
    const FONT_DEF* f = sans_bold_size17_font_def_ptr;
    // Fixes the time and date formats, so the measured widths do not depend on settings left in
    // the database.
    H_DATABASE_bUpdateValueU32(FCC("SITF"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SIDF"), 0, P_NORMAL);
    char line[124], date[T_INFO_TIME_SIZE];
    T_NAV_EDIT_vCreatedLine(1700000000, 0, f, 100000, line, sizeof line, date);
    // Copied at once, because the next calls write into the same buffers.
    const std::string wide = line;
    // The room needed is the line and the date together, as they stand side by side. This width
    // must be accepted as it is, and one pixel less must make the line shorter.
    const U32 need = G_STRING_u32GetWidth(f, line) + G_STRING_u32GetWidth(f, date);
    T_NAV_EDIT_vCreatedLine(1700000000, 0, f, need, line, sizeof line, date);
    EXPECT_EQ(std::string(line), wide) << "fits exactly";
    T_NAV_EDIT_vCreatedLine(1700000000, 0, f, need - 1, line, sizeof line, date);
    EXPECT_LT(strlen(line), wide.size()) << "seconds dropped";
    EXPECT_EQ(wide.rfind("Created: ", 0), 0u);
    // The date is drawn directly behind the line, so the line itself ends with the separating
    // blank.
    EXPECT_EQ(wide.back(), ' ');
}

TEST_F(NavScreens, DepthLineOnlyForADepth) {
    H_DATABASE_bUpdateValueU32(FCC("SUDP"), U_METRES, P_NORMAL);
    for (U16 depth : {(U16)0, (U16)1234}) {
        const U16 w = waypoint("DEEP", mm(30, 30), 0, WPT_STATUS_WAYPOINT, depth);
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        Canvas c(800, 480, 0x1234);
        T_NAV_EDIT_vRender(c.bitmap(), nullptr);
        // Counts the pixels in the text colour within the depth line's area. A depth of 0 means
        // none is known and must leave the area without a single one.
        int ink = 0;
        for (S32 y = 66; y < 86; y++)
            for (S32 x = 306; x < 500; x++) ink += c.At(x, y) == COLOR_colEntry(131);
        EXPECT_EQ(ink > 0, depth != 0) << depth;
    }
}

// ---- Position fields --------------------------------------------------------------------------

TEST_F(NavScreens, CursorStopsOnTheDigitsOfEachFormat) {
    // The numbers are indexes into the position text. In "N 45.20000" the letter is at 0, the
    // degrees at 2 and 3, the point at 4 and the decimals at 5 to 9, so the stops leave out 1 and
    // 4. A longitude has three digits of degrees, which moves what follows by one.
    const struct {
        U32 format;
        std::vector<S32> lat, lon;
    } cases[] = {
        {F_DD_DDDDD, {2, 3, 5, 6, 7, 8, 9}, {2, 3, 4, 6, 7, 8, 9, 10}},
        {F_DD_MM_MMM, {2, 3, 5, 6, 8, 9, 10}, {2, 3, 4, 6, 7, 9, 10, 11}},
        {F_DD_MM_SS, {2, 3, 5, 6, 8, 9}, {2, 3, 4, 6, 7, 9, 10}},
    };
    const U16 w = waypoint("POS", mm(45.2, -93.2));
    for (const auto& k : cases) {
        // The format is set before the editor opens, because the set-up writes the texts the
        // cursor walks over.
        H_DATABASE_bUpdateValueU32(FCC("SIPF"), k.format, P_NORMAL);
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        keys({S, E});
        for (bool lat : {true, false}) {
            ASSERT_EQ(s_WptEdit.eState, lat ? WPT_EDIT_LAT_VALUE : WPT_EDIT_LON_VALUE);
            EXPECT_EQ(s_WptEdit.nPosition, 0);
            std::vector<S32> stops;
            // The limit of 20 turns a cursor that does not leave the value into a failed
            // comparison instead of an endless loop.
            while (s_WptEdit.eState == (lat ? WPT_EDIT_LAT_VALUE : WPT_EDIT_LON_VALUE) && stops.size() < 20) {
                key(KEYBIT_CURSOR, E);
                // The last right leaves the value, so a position counts as a stop only while the
                // editor is still in it.
                if (s_WptEdit.eState == (lat ? WPT_EDIT_LAT_VALUE : WPT_EDIT_LON_VALUE))
                    stops.push_back(s_WptEdit.nPosition);
            }
            EXPECT_EQ(stops, lat ? k.lat : k.lon) << k.format << (lat ? " lat " : " lon ") << s_WptEdit.sLat;
            EXPECT_EQ(s_WptEdit.eState, lat ? WPT_EDIT_LON : WPT_EDIT_ICON);
            // Leaving the latitude lands on the Longitude row, not in its value, so one more right
            // is needed before the second pass.
            if (lat) key(KEYBIT_CURSOR, E);
        }
        // Left walks back the same stops to the letter and out of the value.
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        keys({S, E, E, E});
        key(KEYBIT_CURSOR, W);
        // The path went to the letter, the tens and the units. Three lefts then give the tens, the
        // letter, and the row itself.
        EXPECT_EQ(s_WptEdit.nPosition, k.lat[0]);
        key(KEYBIT_CURSOR, W);
        EXPECT_EQ(s_WptEdit.nPosition, 0);
        key(KEYBIT_CURSOR, W);
        EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_LAT);
        T_NAV_EDIT_vResetState();
    }
}

TEST_F(NavScreens, DigitsStepWithinTheirPlaces) {
    H_DATABASE_bUpdateValueU32(FCC("SIPF"), F_DD_MM_MMM, P_NORMAL);
    const U16 w = waypoint("DIG", mm(45.2, -93.2));
    // Steps from the value's start: rights, then ups (+) or downs (-); the text after.
    const struct {
        bool lat;
        int rights;
        int steps;
        char place;
        char expect;
    } cases[] = {
        {true, 0, 1, 0, 'S'},   {true, 0, 2, 0, 'N'},   {false, 0, 1, 0, 'E'},  {false, 0, -1, 0, 'E'},
        {true, 1, 3, 2, '7'},   {true, 1, 4, 2, '0'},   {true, 1, -5, 2, '7'},  {true, 1, 2, 2, '6'},
        {true, 3, 4, 5, '5'},   {true, 3, 5, 5, '0'},   {true, 3, -1, 5, '0'},  {true, 3, -2, 5, '5'},
        {false, 1, 1, 2, '1'},  {false, 1, 2, 2, '0'},  {false, 1, -1, 2, '1'}, {false, 2, 1, 3, '0'},
        {false, 3, 6, 4, '9'},  {false, 3, 7, 4, '0'},  {true, 2, 5, 3, '0'},   {true, 2, -6, 3, '9'},
    };
    // The start texts read N 45 and W 093 degrees, 12 minutes. The tens of latitude run 0 to 7, so
    // four ups from 4 give 0. The tens of minutes run 0 to 5, so two downs from 1 give 5. The
    // longitude's hundreds are 0 or 1, and the letter swaps either way.
    for (const auto& k : cases) {
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        keys({S});
        if (!k.lat) keys({S});
        keys({E});
        for (int i = 0; i < k.rights; i++) key(KEYBIT_CURSOR, E);
        for (int i = 0; i < abs(k.steps); i++) key(KEYBIT_CURSOR, k.steps > 0 ? N : S);
        const char* t = k.lat ? s_WptEdit.sLat : s_WptEdit.sLon;
        EXPECT_EQ(t[(int)k.place], k.expect) << t << " rights " << k.rights << " steps " << k.steps;
        // The flag follows the key press, not a comparison of texts: N stepped twice is N again
        // and still counts as changed.
        EXPECT_TRUE(k.lat ? s_WptEdit.bLatDirty : s_WptEdit.bLonDirty);
        EXPECT_TRUE(s_WptEdit.bDirty);
        T_NAV_EDIT_vResetState();
    }
}

TEST_F(NavScreens, ALongitudeBeyond180IsRefusedOnLeaving) {
    H_DATABASE_bUpdateValueU32(FCC("SIPF"), F_DD_MM_MMM, P_NORMAL);
    const U16 w = waypoint("FAR", mm(45.2, -93.2));
    T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
    // Two downs reach Longitude, the first right enters at the letter and the second goes to the
    // hundreds.
    keys({S, S, E, E});
    key(KEYBIT_CURSOR, S);  // hundreds '0' down to '1'
    keys({E, E});
    for (int i = 0; i < 6; i++) key(KEYBIT_CURSOR, N);  // units '3' up to '9'
    // Six bytes hold the letter, the blank, three digits and the degree sign, which is the single
    // byte BA in the 8-bit text. The keys may build 199, since digits are stepped one by one and
    // the whole value is checked on leaving.
    ASSERT_EQ(std::string(s_WptEdit.sLon, 6), "W 199\xBA");
    alarms();
    takeClicks();
    exitKey();
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_LON_VALUE);
    EXPECT_EQ(alarms(), std::vector<std::string>{"Invalid Longitude"});
    // Ten presses are more than the value has stops, so the later ones try to leave on the right
    // and are refused.
    for (int i = 0; i < 10; i++) key(KEYBIT_CURSOR, E);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_LON_VALUE) << "nor to the right";
    EXPECT_EQ(s_WptEdit.nPosition, 11) << "the cursor stays on the last digit";
    takeClicks();
    while (s_WptEdit.nPosition > 0) key(KEYBIT_CURSOR, W);
    // From the letter this is the press that would leave on the left.
    key(KEYBIT_CURSOR, W);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_LON_VALUE) << "nor to the left";
    // Both sounds have gathered since the last reading: good ones for the moves to the letter, a
    // bad one for the refused exit.
    EXPECT_EQ(takeClicks(), tessix_test::kBoth);
    // 179 is taken.
    keys({E, E, S, S});
    // Two rights from the letter reach the tens, and two downs take 9 to 7.
    ASSERT_EQ(std::string(s_WptEdit.sLon, 6), "W 179\xBA");
    exitKey();
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_LON);
}

TEST_F(NavScreens, WideTextsKeepFullWidthDigitsAndWrapToAscii) {
    // In this language the position texts have two bytes to a character, so offsets double: the
    // letter is at 0, the tens of degrees at 4, the units at 6, the degree sign at 8 and the
    // minutes from 10.
    language(LANGUAGE_CHINESE_SIMPLIFIED);
    H_DATABASE_bUpdateValueU32(FCC("SIPF"), F_DD_MM_MMM, P_NORMAL);
    const U16 w = waypoint("W", mm(45.2, -93.2));
    T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
    ASSERT_EQ(wchar(s_WptEdit.sLat, 0), 'N');
    // Full-width digits as a wide language's text may hold them.
    s_WptEdit.sLat[6] = (char)0xFF, s_WptEdit.sLat[7] = 0x13;   // units of degrees: 3
    // The tens of latitude go up to 7, so 9 is past the limit and the next up must wrap. The units
    // are set to 3, which leaves room for an ordinary step.
    s_WptEdit.sLat[4] = (char)0xFF, s_WptEdit.sLat[5] = 0x19;   // tens: 9
    keys({S, E, E});
    EXPECT_EQ(s_WptEdit.nPosition, 4) << "a full-width digit is a stop";
    key(KEYBIT_CURSOR, N);
    // A wrap writes a new '0' (0030), while a step inside the range adds one to the character that
    // is there, so FF13 becomes FF14 and keeps its width.
    EXPECT_EQ(wchar(s_WptEdit.sLat, 4), '0') << "the wrap writes an ASCII digit";
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(s_WptEdit.nPosition, 6);
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(wchar(s_WptEdit.sLat, 6), 0xFF14) << "full-width 3 up to full-width 4";
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(s_WptEdit.nPosition, 10) << "past the degree sign";
}

TEST_F(NavScreens, DatumShiftedTextsAgreeWithCs2cs) {
    const char* cs2cs = "/usr/bin/cs2cs";
    // The reference values come from an outside program, so the test is skipped, not failed, where
    // that is missing.
    if (!tessix_test::haveProgram(cs2cs)) GTEST_SKIP() << "PROJ's cs2cs is not installed";
    H_DATABASE_bUpdateValueU32(FCC("SIPF"), F_DD_DDDDD, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SDTM"), DATUM_Tokyo_Mean, P_NORMAL);
    const struct {
        double lat, lon;
    } places[] = {{35.6, 139.7}, {34.0, 135.0}, {-20.5, 140.25}};
    for (const auto& p : places) {
        const U16 w = waypoint("DTM", mm(p.lat, p.lon));
        T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
        double lat = 0, lon = 0;
        // The texts are read back in the format they were written in, so the comparison covers
        // what the user sees.
        ASSERT_TRUE(U_NAV_bParsePosition(D_POSITION_LAT, s_WptEdit.sLat, &lat, F_DD_DDDDD, 0)) << s_WptEdit.sLat;
        ASSERT_TRUE(U_NAV_bParsePosition(D_POSITION_LON, s_WptEdit.sLon, &lon, F_DD_DDDDD, 0)) << s_WptEdit.sLon;
        POSITION wgs;
        // The reference starts from the stored point turned back into degrees. Starting from the
        // degrees in the table would add the rounding to metres to the difference.
        const POINT pt = T_NAV_pGetWaypoint(w)->pt;
        nv_MeterToDegr(&pt, &wgs);
        std::ostringstream in;
        // A stream writes six significant digits by default, which leaves three decimals of 139.7
        // degrees, a step of about 90 metres. That would swamp the tolerance below.
        in.precision(12);
        in << wgs.lon << " " << wgs.lat << "\n";
        std::string out;
        // For longlat systems cs2cs reads and writes longitude before latitude, so the input above
        // and the reading below have that order. The -f option asks for decimal degrees in place
        // of degrees, minutes and seconds.
        ASSERT_EQ(tessix_test::runProgram({cs2cs, "+proj=longlat", "+datum=WGS84", "+to", "+proj=longlat",
                                           "+ellps=bessel", "+towgs84=-148,507,685", "-f", "%.9f"},
                                          in.str(), &out),
                  0);
        double refLon = 0, refLat = 0;
        std::istringstream(out) >> refLon >> refLat;
        // The datum functions' metre, and the last decimal of the text.
        const double tol = 1.0 / 111320.0 + 0.5e-5;
        // One metre is about 0.000009 degrees and half the fifth decimal 0.000005, together
        // 0.000014. A degree of longitude is shorter by the cosine of the latitude, so its
        // tolerance grows: at 35.6 degrees to about 0.000017.
        EXPECT_NEAR(lat, refLat, tol) << s_WptEdit.sLat;
        EXPECT_NEAR(lon, refLon, tol / cos(p.lat * M_PI / 180)) << s_WptEdit.sLon;
        // Guards against agreement by accident: the text must lie more than 100 metres from the
        // WGS84 longitude, so an editor that ignored the datum fails here.
        EXPECT_GT(fabs(lon - wgs.lon) * 111320 * cos(p.lat * M_PI / 180), 100) << "the shift shows";
        // Saved unchanged, the point stays where it was (within the text's rounding).
        keys({S, E, E, N, S});  // a digit up and back: the latitude marked changed
        ASSERT_TRUE(s_WptEdit.bLatDirty);
        T_NAV_vEWSave();
        const POINT back = T_NAV_pGetWaypoint(w)->pt;
        // The latitude has gone through the text and back through the datum shift, so it may
        // differ by a few units. The longitude was not marked as changed and must be equal.
        EXPECT_NEAR(back.y, pt.y, 3);
        EXPECT_EQ(back.x, pt.x);
    }
}

// ---- Names in the 8-bit languages ---------------------------------------------------------------

TEST_F(NavScreens, EightBitNamesAreWidenedForEditingAndNarrowedOnSave) {
    const U16 w = waypoint("AB", mm(1, 1));
    T_NAV_EDIT_vEditWaypointSetup(w, nullptr, nullptr, kTitle);
    // The editor works on a two-byte copy of the name even in an 8-bit language, so the second
    // letter is at offset 2.
    EXPECT_EQ(wchar(s_WptEdit.Waypoint.sName, 0), 'A');
    EXPECT_EQ(wchar(s_WptEdit.Waypoint.sName, 2), 'B');
    keys({E, E, E, N});  // a third place shows a blank, which steps on to '-'
    keys({E, E, E});  // blanks at the last two places, trimmed on leaving
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_LAT);
    // Saves directly, without the question. The name must be narrowed to one byte a character
    // again, or the store would receive the zero high bytes.
    T_NAV_bEWSave();
    EXPECT_EQ(storedName(T_NAV_pGetWaypoint(w)->sName, NAV_WAYPOINT_NAME_SIZE), "AB-");

    // A name longer than the editor's five places is kept whole when it is not changed.
    const U16 long_ = waypoint("LONGNAME", mm(1, 1));
    T_NAV_EDIT_vEditWaypointSetup(long_, nullptr, nullptr, kTitle);
    // The path passes every row without entering the name, so the name is not marked as changed.
    // Writing the editor's five places regardless would leave "LONGN" in the store.
    keys({S, S, S, S});
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(storedName(T_NAV_pGetWaypoint(long_)->sName, NAV_WAYPOINT_NAME_SIZE), "LONGNAME");
}

// ---- Edit track -------------------------------------------------------------------------------

TEST_F(NavScreens, EditTrackRowsStylesAndColours) {
    const U16 t = track("TROLL");
    // Style 0 is set first because it takes the Color row away. The first part of the test needs
    // that, and style 1 brings the row back further down.
    T_NAV_bSetTrackStyle(t, 0);
    T_NAV_EDIT_vEditTrackSetup(t, saved, cancelled, kTitle);
    ASSERT_EQ(s_TrkEdit.eState, TRK_EDIT_NAME);
    EXPECT_EQ(s_TrkEdit.u16Count, 3u);
    keys({S, S});
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_STYLE);
    key(KEYBIT_CURSOR, S);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_SAVE) << "style 0 has no Color row";
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_STYLE);
    // On a row's label, left goes to the row above, just as up does.
    key(KEYBIT_CURSOR, W);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_VISIBILITY);
    // Right through the values: visibility, style, colour, Save.
    const struct {
        TRK_EDIT_STATE from;
        CURSOR_POSITION c;
        TRK_EDIT_STATE to;
        tessix_test::Clicks clicks;
    } steps[] = {
        {TRK_EDIT_VISIBILITY, E, TRK_EDIT_VISIBILITY_VALUE, kGood},
        {TRK_EDIT_VISIBILITY_VALUE, S, TRK_EDIT_VISIBILITY_VALUE, tessix_test::kBoth},  // already visible
        {TRK_EDIT_VISIBILITY_VALUE, E, TRK_EDIT_STYLE, kGood},
        {TRK_EDIT_STYLE, E, TRK_EDIT_STYLE_VALUE, kGood},
        {TRK_EDIT_STYLE_VALUE, N, TRK_EDIT_STYLE_VALUE, tessix_test::kBoth},  // style 0
        {TRK_EDIT_STYLE_VALUE, S, TRK_EDIT_STYLE_VALUE, kGood},               // style 1
        {TRK_EDIT_STYLE_VALUE, E, TRK_EDIT_COLOR, kGood},
        {TRK_EDIT_COLOR, E, TRK_EDIT_COLOR_VALUE, kGood},
        {TRK_EDIT_COLOR_VALUE, E, TRK_EDIT_SAVE, kGood},
    };
    takeClicks();
    for (const auto& s : steps) {
        ASSERT_EQ(s_TrkEdit.eState, s.from);
        key(KEYBIT_CURSOR, s.c);
        EXPECT_EQ(s_TrkEdit.eState, s.to) << s.from;
        EXPECT_EQ(takeClicks(), s.clicks) << s.from;
    }
    EXPECT_TRUE(s_TrkEdit.bStyleDirty);
    EXPECT_FALSE(s_TrkEdit.bColorDirty);
    const S32 colour = T_NAV_nGetTrackColor(t);
    // The store gets a colour that differs from the one the editor loaded, whichever that was. If
    // the save wrote its own copy regardless of the flag, the old colour would come back.
    T_NAV_bSetTrackColor(t, colour == 9 ? 10 : 9);  // changed behind the screen
    key(KEYBIT_CURSOR, E);  // Save
    EXPECT_EQ(s_calls, std::vector<std::string>{"save " + std::to_string(t)});
    EXPECT_EQ(T_NAV_nGetTrackStyle(t), 1);
    EXPECT_EQ(T_NAV_nGetTrackColor(t), colour == 9 ? 10 : 9) << "an unchanged colour is not written";
    EXPECT_EQ(storedName(T_NAV_pGetTrackHeader(t)->sName, NAV_TRACK_NAME_SIZE), "TROLL");
}

TEST_F(NavScreens, ColourLimitsAndUnsetValues) {
    const U16 t = track("C");
    // Colours run 0 to 15 and stop at both ends instead of wrapping like the icons. 16 serves as a
    // value that is not set, and either direction brings it to 15.
    const struct {
        U32 style, color;
        CURSOR_POSITION c;
        U32 expect;
        tessix_test::Clicks clicks;
    } cases[] = {
        {2, 15, S, 15, tessix_test::kBoth}, {2, 0, N, 0, tessix_test::kBoth}, {2, 7, S, 8, kGood},
        {2, 16, N, 15, kGood},  // unset: the first step brings it into range
        {2, 16, S, 15, kGood},
    };
    for (const auto& k : cases) {
        // A style other than 0 is needed, or the third down would land on Save and not on Color.
        T_NAV_bSetTrackStyle(t, k.style);
        if (k.color <= 15) T_NAV_bSetTrackColor(t, k.color);
        T_NAV_EDIT_vEditTrackSetup(t, nullptr, nullptr, kTitle);
        // The value outside the range is put into the editor after the set-up, which would
        // otherwise load the track's stored colour over it.
        if (k.color > 15) s_TrkEdit.u32ActualColor = k.color;
        keys({S, S, S, E});
        ASSERT_EQ(s_TrkEdit.eState, TRK_EDIT_COLOR_VALUE);
        Canvas c(800, 480, 0x1234);
        T_NAV_EDIT_vRender(c.bitmap(), nullptr);
        // Read before the key is pressed, so it shows the starting colour. Colour 7 is palette
        // entry 155 and 15 is entry 163; an unset colour leaves the background entry, 128.
        EXPECT_EQ(c.At(500, 190), COLOR_colEntry(k.color <= 15 ? 148 + k.color : 128)) << "swatch of " << k.color;
        takeClicks();
        key(KEYBIT_CURSOR, k.c);
        EXPECT_EQ(s_TrkEdit.u32ActualColor, k.expect) << k.color;
        EXPECT_EQ(takeClicks(), k.clicks) << k.color;
        T_NAV_EDIT_vResetState();
    }
}

TEST_F(NavScreens, TrackNameChangesAndTheWholeNameKeptUnchanged) {
    const U16 t = track("A LONG TRACK NAME");
    T_NAV_EDIT_vEditTrackSetup(t, nullptr, nullptr, kTitle);
    keys({S, S, S, S});
    ASSERT_EQ(s_TrkEdit.eState, TRK_EDIT_SAVE);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(storedName(T_NAV_pGetTrackHeader(t)->sName, NAV_TRACK_NAME_SIZE), "A LONG TRACK NAME");
    T_NAV_EDIT_vEditTrackSetup(t, nullptr, cancelled, kTitle);
    // Right enters the name at its first place.
    keys({E, N});  // 'A' up to 'B'
    exitKey();
    exitKey();
    EXPECT_EQ(question(), "Save Changes?");
    T_NAV_vETSave();
    // Once the name is changed the editor's nine places are what is stored, so "A LONG TRACK NAME"
    // is cut to nine characters with the new first letter.
    EXPECT_EQ(storedName(T_NAV_pGetTrackHeader(t)->sName, NAV_TRACK_NAME_SIZE), "B LONG TR");
    EXPECT_TRUE(s_calls.empty()) << "no save operation given";
}

TEST_F(NavScreens, TrackPointLine) {
    const U16 t = track("PTS", 27);
    T_NAV_EDIT_vEditTrackSetup(t, nullptr, nullptr, kTitle);
    // The expected text uses the count the editor holds, which is compared with the stored header
    // below, so the test does not assume that each of the 27 points added was kept.
    const std::string text = std::to_string(s_TrkEdit.u16Count) + " Trackpoints";
    EXPECT_EQ(s_TrkEdit.u16Count, T_NAV_pGetTrackHeader(t)->u16Count);
    // The second canvas is the reference: background colour, with the expected text drawn by the
    // same text function. Comparing the area pixel by pixel checks wording, font, colour and place
    // together.
    Canvas c(800, 480, 0x1234), expect(800, 480, COLOR_colEntry(128));
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    T_NAV_EDIT_vText(expect.bitmap(), 306, 62, sans_bold_size17_font_def_ptr, 131, text.c_str());
    // The area is kept to the line itself, since the reference holds nothing else of the screen.
    // The check is fatal, so a difference reports one pixel and not thousands.
    for (S32 y = 56; y < 82; y++)
        for (S32 x = 300; x < 640; x++) ASSERT_EQ(c.At(x, y), expect.At(x, y)) << x << "," << y << " " << text;
}

// ---- Track and route lists ----------------------------------------------------------------------

TEST_F(NavScreens, SevenTracksScroll) {
    // With nothing to choose from, the set-up must return false and leave no screen open, so the
    // caller can tell that no answer will follow.
    EXPECT_FALSE(T_NAV_EDIT_bSelectTrackSetup(trackChosen, nullptr, kTitle)) << "no tracks";
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    for (char c = 'A'; c < 'A' + 7; c++) track(std::string(1, c).c_str());
    ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(trackChosen, nullptr, kTitle));
    EXPECT_EQ(s_TrkSel.nCount, 7u);
    takeClicks();
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(takeClicks(), kBad);
    key(KEYBIT_CURSOR, W);
    EXPECT_EQ(takeClicks(), kBad);
    // The first press has count 1 and the other five count 2, as from one held key. The cursor
    // moves each time, from row 0 to row 6.
    for (int i = 0; i < 6; i++) key(KEYBIT_CURSOR, S, i == 0 ? 1 : 2);
    EXPECT_EQ(takeClicks(), kGood) << "one click for the held key";
    EXPECT_EQ(s_TrkSel.nPosition, 6);
    // Six rows fit, so with the cursor on row 6 the window shows rows 1 to 6.
    EXPECT_EQ(s_TrkSel.nTop, 1);
    key(KEYBIT_CURSOR, S);
    EXPECT_EQ(takeClicks(), kBad);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    ASSERT_EQ(s_calls.size(), 1u);
    // The row is checked by the name behind the reported index, because a row number need not be
    // the track's slot.
    EXPECT_EQ(storedName(T_NAV_pGetTrackHeader((U16)atoi(s_calls[0].c_str() + 6))->sName, NAV_TRACK_NAME_SIZE), "G");
}

TEST_F(NavScreens, NineRoutesWithTheDirectionRow) {
    const U16 a = waypoint("A", mm(1, 1)), b = waypoint("B", mm(1, 2));
    for (char c = 'A'; c < 'A' + 9; c++) route((std::string("R") + c).c_str(), {a, b});
    ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(TRUE, routeChosen, nullptr, kTitle));
    // The direction row counts as -1, above the first route at 0. The top of the window is -1 as
    // well while that row is in view.
    EXPECT_EQ(s_RteSel.nPosition, -1);
    EXPECT_EQ(s_RteSel.nTop, -1);
    Canvas c(800, 480, 0x1234);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    EXPECT_EQ(c.At(650, 110), COLOR_colEntry(236)) << "the scroll tab: routes below";
    takeClicks();
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(takeClicks(), kBad);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_TRUE(s_RteSel.bReverse);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(takeClicks(), kBad) << "already reverse";
    // Eight downs lead from -1 to 7. Eight rows fit, so the window then shows routes 0 to 7 and
    // the direction row has scrolled out.
    for (int i = 0; i < 8; i++) key(KEYBIT_CURSOR, S);
    EXPECT_EQ(s_RteSel.nPosition, 7);
    EXPECT_EQ(s_RteSel.nTop, 0);
    key(KEYBIT_CURSOR, W);
    // Looks at the bad sound alone, because the eight downs before it have left a good one in the
    // same reading.
    EXPECT_EQ(takeClicks().bad, true) << "left on a route";
    key(KEYBIT_CURSOR, E);
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_NE(s_calls[0].find(" reverse"), std::string::npos);
    // Row 7 counted from RA is RH.
    EXPECT_EQ(storedName(T_NAV_pGetRoute((U16)atoi(s_calls[0].c_str() + 6))->sName, NAV_ROUTE_NAME_SIZE), "RH");

    // Without the direction row the first route is the first row; a confirmation asks first.
    s_calls.clear();
    // An existing question serves as the confirmation. TearDown removes it by its text, so it does
    // not stay in the queue.
    const char* const* confirm = Save_Changes;
    ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(FALSE, routeChosen, confirm, kTitle));
    EXPECT_EQ(s_RteSel.nPosition, 0);
    takeClicks();
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(takeClicks(), kBad);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_SELECT_ROUTE) << "open until the answer";
    EXPECT_TRUE(s_calls.empty());
    // Stands for the answer Yes. The chosen row is still held by the open screen, which closes
    // with this call.
    T_NAV_vSRSelect();
    EXPECT_EQ(s_calls.size(), 1u);
    // The reverse direction chosen in the earlier opening must not carry over: a new set-up starts
    // forward.
    EXPECT_NE(s_calls[0].find(" forward"), std::string::npos);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

// ---- Edit route ---------------------------------------------------------------------------------

class NavRoute : public NavScreens {
protected:
    void SetUp() override {
        // The base class prepares the store the waypoints go into. They are added in this order,
        // so A, B and C are rows 0, 1 and 2 of the waypoint list, which the row numbers given to
        // append() rely on.
        NavScreens::SetUp();
        a = waypoint("A", mm(1, 1));
        b = waypoint("B", mm(1, 2));
        c = waypoint("C", mm(1, 3));
    }
    // Opens the editor on the route and goes to the list of all waypoints.
    void open(U16 r) {
        // The set-up leaves the cursor on the first field. The tests walk on from there with {S,
        // E}, and their click checks start from nothing.
        T_NAV_EDIT_vEditRouteSetup(r, saved, cancelled, kTitle);
        takeClicks();
    }
    // Appends the waypoint in row i of the list of all waypoints.
    void append(S32 i) {
        // A successful append moves the focus to the route's own list, so a following call has to
        // go back left first. After a refusal the focus may still be in the waypoint list.
        if (s_RteEdit.eState == RTE_EDIT_WPTS_RTE) key(KEYBIT_CURSOR, W);
        ASSERT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS_ALL);
        while (s_RteEdit.nPosition < i) key(KEYBIT_CURSOR, S);
        while (s_RteEdit.nPosition > i) key(KEYBIT_CURSOR, N);
        // Drops the clicks of the scrolling, so that a test reading clicks after this call hears
        // the result of the append itself.
        takeClicks();
        key(KEYBIT_CURSOR, E);
    }
    std::vector<U16> points() const {
        return std::vector<U16>(s_RteEdit.Route.anWaypoint, s_RteEdit.Route.anWaypoint + s_RteEdit.Route.nCount);
    }
    U16 a = 0, b = 0, c = 0;
};

TEST_F(NavRoute, AppendingRefusesTheSameWaypointTwiceInARow) {
    // No route has been added in this test, so slot 40 is unused and the editor starts with no
    // points.
    open(40);  // a free slot: a new, empty route
    keys({S, E});
    EXPECT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS_ALL) << "an empty route starts in the waypoint list";
    append(0);
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS_RTE);
    EXPECT_EQ(s_RteEdit.nRtePosition, 0);
    append(0);
    EXPECT_EQ(takeClicks(), kBad) << "A A";
    // B between the two As makes the second A legal: a waypoint is compared with the point before
    // it, not with the whole route.
    append(1);
    append(0);
    EXPECT_EQ(takeClicks(), kGood) << "A B A";
    EXPECT_EQ(points(), (std::vector<U16>{a, b, a}));
    EXPECT_EQ(s_RteEdit.nRtePosition, 2);
}

TEST_F(NavRoute, FiftyPointsAtMost) {
    std::vector<U16> full;
    // The route runs B, A, B and so on, and ends with A at index 49. The neighbours differ, as the
    // editor demands, and C appended below differs from the last point, so the refusal can come
    // from the limit alone.
    for (int i = 0; i < 50; i++) full.push_back(i % 2 ? a : b);
    open(route("FULL", full));
    keys({S, E, W});
    ASSERT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS_ALL);
    append(2);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(s_RteEdit.Route.nCount, 50u);
}

TEST_F(NavRoute, ThePopUpOpensOnUpDownOrDelete) {
    // The pop-up starts on a choice that can be carried out: Up where a point lies before this
    // one, else Down where one follows, else Delete.
    const struct {
        std::vector<U16> route;
        int at;
        RTE_EDIT_STATE opens;
    } cases[] = {{{a}, 0, RTE_EDIT_MENU_DEL}, {{a, b, c}, 0, RTE_EDIT_MENU_DOWN}, {{a, b, c}, 1, RTE_EDIT_MENU_UP},
                 {{a, b, c}, 2, RTE_EDIT_MENU_UP}};
    for (const auto& k : cases) {
        open(route("POP", k.route));
        keys({S, E});
        ASSERT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS_RTE);
        for (int i = 0; i < k.at; i++) key(KEYBIT_CURSOR, S);
        key(KEYBIT_CURSOR, E);
        EXPECT_EQ(s_RteEdit.eState, k.opens) << k.at;
        // Draws the pop-up in each of its states. No pixel is compared, so this checks that the
        // drawing runs through.
        Canvas canvas(800, 480, 0x1234);
        T_NAV_EDIT_vRender(canvas.bitmap(), nullptr);
        T_NAV_EDIT_vResetState();
    }
    // Up from the first point's Down is refused; moving the first point down focuses Up once last.
    open(route("MOVE", {a, b}));
    // Right on the first of two points opens the pop-up on Down. Up cannot be carried out there,
    // which is why the next key is refused.
    keys({S, E, E});
    takeClicks();
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(takeClicks(), kBad);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(points(), (std::vector<U16>{b, a}));
    // The focus follows the moved point. As the last one it cannot go further down, so the pop-up
    // changes to Up, and the next right takes the point back to the front.
    EXPECT_EQ(s_RteEdit.eState, RTE_EDIT_MENU_UP);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(points(), (std::vector<U16>{a, b}));
    EXPECT_EQ(s_RteEdit.eState, RTE_EDIT_MENU_DOWN);
}

TEST_F(NavRoute, DeletingTheOnlyPointAndLeavingAnIncompleteRoute) {
    const U16 r = route("ONE", {a});
    open(r);
    keys({S, E, E});
    ASSERT_EQ(s_RteEdit.eState, RTE_EDIT_MENU_DEL);
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(s_RteEdit.Route.nCount, 0u);
    // With no point left the route's list has no row for the cursor, so the focus goes to the
    // waypoint list.
    EXPECT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS_ALL);
    exitKey();
    EXPECT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS);
    // Save refuses an incomplete route with a note.
    key(KEYBIT_CURSOR, S);
    // Empties the alarm texts and clicks, so the note and the sound below belong to the refused
    // save.
    alarms();
    takeClicks();
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(alarms(), std::vector<std::string>{"Can't Save Incomplete Route"});
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_ROUTE);
    exitKey();
    EXPECT_EQ(question(), "Discard Incomplete Route?");
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_ROUTE);
    // Carries out the Yes of the discard question. The deletion was made in the editor's copy of
    // the route, so the stored route keeps its point.
    T_NAV_vERCancel();  // Yes
    EXPECT_EQ(s_calls, std::vector<std::string>{"cancel " + std::to_string(r)});
    EXPECT_EQ(T_NAV_pGetRoute(r)->nCount, 1u) << "the store untouched";
}

TEST_F(NavRoute, NameCursorStopsAfterTheFourthAndSavingWritesTheRoute) {
    const U16 r = route("RT1", {a});
    open(r);
    key(KEYBIT_CURSOR, E);
    ASSERT_EQ(s_RteEdit.eState, RTE_EDIT_NAME_VALUE);
    key(KEYBIT_CURSOR, N);  // 'R' up to 'S'
    keys({E, E, E});
    // The position is a byte offset into the two-byte name: three rights from 0 give 2, 4 and 6,
    // the fourth character.
    EXPECT_EQ(s_RteEdit.nPosition, 6);
    EXPECT_EQ(wchar(s_RteEdit.Route.sName, 6), ' ') << "a new place shows a blank";
    key(KEYBIT_CURSOR, E);
    EXPECT_EQ(s_RteEdit.eState, RTE_EDIT_SAVE);
    exitKey();
    // A route needs two points to have a leg, so with one the editor offers to discard even though
    // the name has changed.
    EXPECT_EQ(question(), "Discard Incomplete Route?") << "one point";
    // Takes the question away unanswered, so the editor stays open and the next question is the
    // first in the queue.
    T_MESSAGEBOX_vRemoveAllMatching(Discard_Incomplete_Route[0]);
    keys({N, E});  // the route list
    ASSERT_EQ(s_RteEdit.eState, RTE_EDIT_WPTS_RTE);
    key(KEYBIT_CURSOR, W);
    // The second point completes the route, and the same exit now asks about saving instead of
    // discarding.
    append(1);
    key(KEYBIT_CURSOR, W);
    // The first exit leaves the waypoint list for its row, the second asks the question.
    exitKey();
    exitKey();
    EXPECT_EQ(question(), "Save Changes?");
    T_NAV_vERSave();  // Yes
    EXPECT_EQ(s_calls, std::vector<std::string>{"save " + std::to_string(r)});
    const ROUTE* saved = T_NAV_pGetRoute(r);
    EXPECT_EQ(std::vector<U16>(saved->anWaypoint, saved->anWaypoint + saved->nCount), (std::vector<U16>{a, b}));
    // The blank from the new fourth place is stored with the name, whereas a waypoint's name loses
    // its trailing blanks on leaving the field.
    EXPECT_EQ(storedName(saved->sName, NAV_ROUTE_NAME_SIZE), "ST1 ") << "narrowed back, blank kept";
}

TEST_F(NavRoute, UnchangedExitCancels) {
    const U16 r = route("SAME", {a, b});
    open(r);
    exitKey();
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    EXPECT_EQ(s_calls, std::vector<std::string>{"cancel " + std::to_string(r)});
}

// ---- Route info ---------------------------------------------------------------------------------

TEST_F(NavScreens, NinePointsScrollAndTheLastRowHasNoLeg) {
    std::vector<U16> pts;
    for (int i = 0; i < 9; i++) pts.push_back(waypoint(("P" + std::to_string(i)).c_str(), mm(10 + 0.1 * i, 20)));
    const U16 r = route("NINE", pts);
    T_NAV_EDIT_vRouteInfoSetup(r, kTitle);
    ASSERT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_ROUTE_INFO);
    // Row -1 is the boat's current position, above the first point at 0.
    EXPECT_EQ(s_RteInfo.nRteTop, -1);
    takeClicks();
    key(KEYBIT_CURSOR, N);
    EXPECT_EQ(takeClicks(), kBad);
    key(KEYBIT_CURSOR, S);
    key(KEYBIT_CURSOR, S, 2);
    EXPECT_EQ(takeClicks(), kGood);
    // The nine points and the position row make ten rows, of which eight fit. The top can
    // therefore go from -1 to 1, and a further down is refused.
    EXPECT_EQ(s_RteInfo.nRteTop, 1);
    key(KEYBIT_CURSOR, S);
    EXPECT_EQ(takeClicks(), kBad);
    for (CURSOR_POSITION c : {E, W}) {
        key(KEYBIT_CURSOR, c);
        EXPECT_EQ(takeClicks(), kBad);
    }
    // A route of three: the last point's row shows no leg 16 pixels under it.
    T_NAV_EDIT_vRouteInfoSetup(route("THREE", {pts[0], pts[1], pts[2]}), kTitle);
    Canvas c(800, 480, 0x1234);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    // Counts text-coloured pixels in a band 16 high at the right, where a leg's values are drawn.
    auto ink = [&](S32 y0) {
        int n = 0;
        for (S32 y = y0; y < y0 + 16; y++)
            for (S32 x = 520; x < 666; x++) n += c.At(x, y) == COLOR_colEntry(131);
        return n;
    };
    // y falls towards the bottom of the screen. The position row is at 340 and each point 32
    // lower, with its leg another 16 down, so the bands start at 292, 260 and 228 for the three
    // points.
    EXPECT_GT(ink(340 - 32 * 1 - 16), 0) << "the first point's leg";
    EXPECT_GT(ink(340 - 32 * 2 - 16), 0) << "the second's";
    EXPECT_EQ(ink(340 - 32 * 3 - 16), 0) << "none under the last";
    exitKey();
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

TEST_F(NavScreens, MagneticBearingsAndMissingWaypoints) {
    // The second point lies due north of the first, so the true bearings are 0 and 180 degrees.
    const U16 s = waypoint("S", mm(10, 20)), n = waypoint("N", mm(10.5, 20));
    const U16 r = route("NORTH", {s, n, s});
    H_DATABASE_bUpdateValueU32(FCC("SUHD"), U_DEG_MAGNETIC, P_NORMAL);
    ASSERT_EQ(H_DATABASE_CurrentUnits(D_HEADING), U_DEG_MAGNETIC);
    // The variation of 10 degrees is taken off the true bearing: 0 becomes -10, which must be
    // brought back into the circle as 350, and 180 becomes 170.
    H_DATABASE_bUpdateValueFloat(FCC("IMGV"), 10.0f, P_NORMAL);
    T_NAV_EDIT_vRouteInfoSetup(r, kTitle);
    EXPECT_NEAR(s_RteInfo.fBRG[0], 350.0, 1e-6);
    EXPECT_NEAR(s_RteInfo.fBRG[1], 170.0, 1e-6);
    // A later route whose first waypoint is gone shows that leg blank, not the earlier values.
    ASSERT_TRUE(T_NAV_bDeleteWaypoint(s, FALSE));
    T_NAV_EDIT_vRouteInfoSetup(r, kTitle);
    EXPECT_FALSE(s_RteInfo.abLeg[0]);
    EXPECT_EQ(s_RteInfo.fDTG[0], 0.0);
    EXPECT_FALSE(s_RteInfo.abLeg[1]) << "nor a leg to a missing waypoint";
}

// RhumbSolve -i: azimuth and distance (metres) of the rhumb line from one point to another.
bool rhumb(double lat1, double lon1, double lat2, double lon2, double* azi, double* metres) {
    std::ostringstream in;
    // Twelve digits keep the rounding of the input far below a metre.
    in.precision(12);
    in << lat1 << " " << lon1 << " " << lat2 << " " << lon2 << "\n";
    std::string out;
    if (tessix_test::runProgram({"/usr/bin/RhumbSolve", "-i"}, in.str(), &out) != 0) return false;
    std::istringstream(out) >> *azi >> *metres;
    // RhumbSolve gives azimuths from -180 to 180 and the screen 0 to 360, so -90 becomes 270.
    if (*azi < 0) *azi += 360;
    return true;
}

TEST_F(NavScreens, LegsAgreeWithRhumbSolve) {
    if (!tessix_test::haveProgram("/usr/bin/RhumbSolve")) GTEST_SKIP() << "GeographicLib's RhumbSolve is not installed";
    // The first two legs are short. The third runs from 92.1 west to 151.2 east, so it crosses
    // both the equator and the 180 degree meridian, where a plain difference of longitudes would
    // send it the long way round.
    const struct {
        double lat, lon;
    } places[] = {{45.0, -93.0}, {45.3, -92.6}, {44.8, -92.1}, {-33.9, 151.2}, {-34.2, 151.0}};
    std::vector<U16> pts;
    std::vector<POSITION> at;
    for (const auto& p : places) {
        const U16 w = waypoint("L", mm(p.lat, p.lon));
        pts.push_back(w);
        POSITION d;
        // The reference gets the degrees of the stored point, so the rounding to metres is the
        // same on both sides.
        nv_MeterToDegr(&T_NAV_pGetWaypoint(w)->pt, &d);
        at.push_back(d);
    }
    H_DATABASE_bUpdateValueU32(FCC("SUHD"), U_DEG_TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SUDS"), U_KM, P_NORMAL);
    const U16 r = route("RHUMB", pts);
    T_NAV_EDIT_vRouteInfoSetup(r, kTitle);
    for (size_t i = 0; i + 1 < pts.size(); i++) {
        double azi, metres;
        ASSERT_TRUE(rhumb(at[i].lat, at[i].lon, at[i + 1].lat, at[i + 1].lon, &azi, &metres));
        ASSERT_TRUE(s_RteInfo.abLeg[i]);
        // The distance is held in the internal unit, so it is converted to metres here whatever
        // unit the screen displays.
        const double got = dConvertFromInternal(s_RteInfo.fDTG[i], D_DISTANCE, U_METRES);
        EXPECT_NEAR(got, metres, metres * 0.005 + 1) << "leg " << i;
        // Folds the difference into -180 to 180. For 359.9 against 0.1 it gives -0.2, where a
        // plain subtraction would give 359.8.
        EXPECT_NEAR(fmod(s_RteInfo.fBRG[i] - azi + 540, 360) - 180, 0, 0.2) << "leg " << i;
    }
    // The boat's leg, drawn on the "Current Position" row from its keys.
    const double boatLat = 44.5, boatLon = -93.5;
    const POINT boat = mm(boatLat, boatLon);
    // The position is written in both forms, as a point in metres with y for the latitude and x
    // for the longitude, and in degrees.
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), boat.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), boat.x, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ILTD"), (float)boatLat, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ILND"), (float)boatLon, P_NORMAL);
    double azi, metres;
    // The degrees are stored as floats, so the reference gets the same narrowed values.
    ASSERT_TRUE(rhumb((float)boatLat, (float)boatLon, at[0].lat, at[0].lon, &azi, &metres));
    double d = 0, b = 0;
    ASSERT_TRUE(T_NAV_EDIT_bRouteInfoBoatLeg(&d, &b));
    EXPECT_NEAR(dConvertFromInternal(d, D_DISTANCE, U_METRES), metres, metres * 0.005 + 1);
    EXPECT_NEAR(fmod(b - azi + 540, 360) - 180, 0, 0.2);
    // Without the latitude in degrees the row shows its label only.
    H_DATABASE_vDeleteEntry(FCC("ILTD"));
    // The point in metres is still in the database. The leg must be refused all the same, as half
    // a position in degrees is not enough.
    EXPECT_FALSE(T_NAV_EDIT_bRouteInfoBoatLeg(&d, &b));
}

}  // namespace
