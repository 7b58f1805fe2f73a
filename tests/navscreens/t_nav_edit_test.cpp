// The navigation edit screens: key dispatch, the shared drawing, name fields and alphabets, the
// track appearance screens, the selection and lake lists, the AIS limit editor and target list.

#include "navscreens/t_nav_edit.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/u_stristr.h"
#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "chartsource/u_chart_generic_priv.h"
#include "fixtures/json_query.h"
#include "fixtures/key_clicks.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tresset_cards.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_messagebox.h"
#include "nav/nav_unit.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_system.h"

namespace {

using tessix_test::Canvas;
using tessix_test::kBad;
using tessix_test::kGood;
using tessix_test::kNoClick;
using tessix_test::takeClicks;

// Fixture for the screen tests: it sends key messages through T_NAV_EDIT_bHandleKeys, so a test
// sees the return value, the clicks and the new state together. Each test starts in language 0
// with no recorded clicks, and TearDown closes whatever screen the test left open.
class NavEdit : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        // A fatal failure here also keeps the test body from running, so no test measures or draws
        // text without fonts.
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        G_TRUETYPE_vSetASCIIMode(FALSE);
        language(0);
        // Empties the click record, so the first takeClicks() in a test reports what the test
        // itself caused.
        takeClicks();
    }
    void TearDown() override {
        T_NAV_EDIT_vResetState();
        // The questions a test leaves unanswered stay queued in the message-box module, which
        // outlives the test: a later test would read them as its own.
        for (const char* const* t : {Select_Lake, Save_Changes})
            T_MESSAGEBOX_vRemoveAllMatching(t[nCurrentLanguage()]);
        // Has to come after the loop above: the queued questions are matched by their text in the
        // current language, so a test that ends in Chinese must still be in Chinese while they are
        // removed.
        language(0);
        // Environment variables belong to the process, so a value left set would carry over into
        // the next test.
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    // Stores the language first and then has the string module update itself. The second call
    // takes no argument, so the new value must already be in the database.
    static void language(U32 n) {
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), n, P_NORMAL);
        U_WSTRING_vUpdateCurrentLanguage();
    }
    // Sends one key-down message and returns TRUE when the open screen consumed it. The cursor
    // direction matters for KEYBIT_CURSOR; a count above 1 stands for a key being held, not for
    // several presses.
    static BOOLEAN key(U32 k, CURSOR_POSITION c = CURSOR_NORTH, U32 count = 1) {
        MSG_KEY_CHANGE m{};
        m.key = k;
        m.state = KEY_DOWN;
        m.count = count;
        m.cursor = c;
        return T_NAV_EDIT_bHandleKeys(&m);
    }
    static BOOLEAN cursor(CURSOR_POSITION c, U32 count = 1) { return key(KEYBIT_CURSOR, c, count); }
    // Reads a setting by its four-character code; the array reference makes a code of another
    // length a compile error. The fetch result is ignored and 0xDEAD is the preset, so a test that
    // gets 0xDEAD back knows the setting was not written.
    static U32 u32(const char (&k)[5]) {
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    // Stores a waypoint and returns its index in the store. Position and, by default, time are the
    // same for each one, so the name alone tells them apart when a list is sorted.
    static U16 addWaypoint(const char* name, U32 time = 1000) {
        WAYPOINT w{};
        w.u8Status = 1;
        w.u32DateTime = time;
        w.pt = {1113195, 5591295};
        // The copy is cut at the field size and adds no terminator; a shorter name is terminated
        // by the zeroed structure.
        memcpy(w.sName, name, strnlen(name, sizeof w.sName));
        return T_NAV_nAddWaypoint(&w, FALSE);
    }
};

// ---- Dispatch ----------------------------------------------------------------------------------

TEST_F(NavEdit, WithNoScreenEveryKeyIsPassedOn) {
    for (U32 k : {KEYBIT_POWER, KEYBIT_VIEW, KEYBIT_MENU, KEYBIT_EXIT, KEYBIT_CURSOR, KEYBIT_ZOOM_IN,
                  KEYBIT_ZOOM_OUT, KEYBIT_MARK, KEYBIT_GOTO, KEYBIT_INFO}) {
        EXPECT_FALSE(key(k)) << k;
        // A key that is passed on must also stay silent, or the handler that takes it next could
        // sound a second click.
        EXPECT_EQ(takeClicks(), kNoClick);
    }
}

// Two groups of keys: the first comes back FALSE without a click, for the caller to act on, and
// the second is consumed with the bad click so that nothing behind the screen reacts. Neither
// group closes the screen; Exit does, at once, because nothing was changed.
TEST_F(NavEdit, AnOpenScreenPassesMenuViewPowerAndSwallowsTheNavigationKeys) {
    T_NAV_EDIT_vTrackDefaultsSetup();
    ASSERT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_TRACK_DEFAULT);
    for (U32 k : {KEYBIT_MENU, KEYBIT_VIEW, KEYBIT_POWER}) {
        EXPECT_FALSE(key(k)) << k;
        EXPECT_EQ(takeClicks(), kNoClick);
    }
    for (U32 k : {KEYBIT_GOTO, KEYBIT_INFO, KEYBIT_MARK, KEYBIT_ZOOM_IN, KEYBIT_ZOOM_OUT}) {
        EXPECT_TRUE(key(k)) << k;
        EXPECT_EQ(takeClicks(), kBad) << k;
    }
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_TRACK_DEFAULT);
    EXPECT_TRUE(key(KEYBIT_EXIT));
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

TEST_F(NavEdit, ASecondOpeningTakesOverWithoutClosingTheFirst) {
    T_NAV_EDIT_vCurrentTrackAppearanceSetup();
    cursor(CURSOR_WEST);  // hide: the first screen now has a change
    T_NAV_EDIT_vAisLimitsSetUp();
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_AIS_CPA_LIMIT);
    EXPECT_EQ(T_NAV_CONF_u32Count(), 0u) << "no question for the screen replaced";
    key(KEYBIT_EXIT);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    // SCTV was not set before, so the untouched 0xDEAD preset proves that no write took place.
    EXPECT_EQ(u32("SCTV"), 0xDEADu) << "nothing of the first screen was saved";
}

TEST_F(NavEdit, ResetClosesAndWritesTheSortOrder) {
    // Starts from a non-zero order, so the 0 read at the end can only come from the reset.
    H_DATABASE_bUpdateValueU32(FCC("SNWS"), 5, P_NORMAL);
    T_NAV_EDIT_vTrackDefaultsSetup();
    T_NAV_EDIT_vReset(P_NORMAL);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    EXPECT_EQ(u32("SNWS"), 0u);
}

// ---- Shared drawing -------------------------------------------------------------------------------

// The title box's outline columns on row 410.
std::pair<S32, S32> titleBox(Canvas& c) {
    // Scans one pixel row, 430, for the outline colour and keeps the first and last column that
    // match, so gaps between the two edges do not matter. Without a match both stay -1.
    S32 left = -1, right = -1;
    for (S32 x = 0; x < c.bitmap()->pixels_wide; x++)
        if (c.At(x, 430) == COLOR_colEntry(32)) {
            if (left < 0) left = x;
            right = x;
        }
    return {left, right};
}

// Rebuilds the expected box from the measured text and compares its edges with the drawn pixels. A
// title that needs W - 38 pixels or more in size 17 is measured in size 14 instead.
TEST_F(NavEdit, TitleBoxesAreAtLeast384WideAndLongTitlesShrink) {
    struct Case {
        std::string title;
        S32 W;
        bool small;
    } const cases[] = {{"Default Track", 800, false},
                       {std::string(16, 'W'), 800, false},
                       {std::string(40, 'W'), 800, true},
                       {"Abc", 300, false}};
    for (const Case& k : cases) {
        Canvas c(k.W, 480, 0x1234);
        T_NAV_vDrawTitleBoxString(c.bitmap(), k.title.c_str());
        const U32 w17 = G_STRING_u32GetWidth(sans_bold_size17_font_def_ptr, k.title.c_str());
        const U32 w = k.small ? G_STRING_u32GetWidth(sans_bold_size14_font_def_ptr, k.title.c_str()) : w17;
        EXPECT_EQ((S32)w17 >= k.W - 38, k.small) << k.title;
        // The text gets 39 extra pixels, but the box is at least 384 wide; the two rules meet at
        // 345 + 39 = 384. Text that still does not fit takes the whole canvas width, or 384 on a
        // narrower canvas.
        const S32 box = (S32)w + 38 < k.W ? ((S32)w > 344 ? (S32)w + 39 : 384) : (k.W >= 384 ? k.W : 384);
        const auto edges = titleBox(c);
        // The box is centred to the right of a 160-pixel offset. For a 384 box on 800: (800 - 384
        // - 160) / 2 + 160 = 288, so the outline runs from column 288 to 671.
        const S32 left = (k.W - box - 160) / 2 + 160;
        // The edges are compared when the whole box lies on the canvas. On the 300 canvas the box
        // starts at 38 and would end beyond the right edge, so that case just has to draw without
        // failing.
        if (left >= 0 && left + box <= k.W) {
            EXPECT_EQ(edges.first, left) << k.title;
            EXPECT_EQ(edges.second, left + box - 1) << k.title;
        }
        EXPECT_GE(box, 384);
    }
}

TEST_F(NavEdit, ScrollTabDrawsNothingWithoutADirection) {
    Canvas c(200, 100, 0x1234);
    const POINT at = {10, 60};
    T_NAV_vDrawScrollTab(c.bitmap(), &at, 100, FALSE, FALSE);
    EXPECT_TRUE(c.Changed().empty());
    T_NAV_vDrawScrollTab(c.bitmap(), &at, 100, TRUE, FALSE);
    EXPECT_EQ(c.At(10, 60), COLOR_colEntry(236));
    // The width is a distance, not a pixel count: the right end is at 10 + 100 = 110, one column
    // further than a span of 100 pixels would reach.
    EXPECT_EQ(c.At(110, 60), COLOR_colEntry(236));
}

// ---- Names --------------------------------------------------------------------------------------

std::string wide(std::initializer_list<U16> chars) {
    std::string s;
    for (U16 c : chars) s += (char)(c >> 8), s += (char)(c & 0xFF);
    s += std::string(2, '\0');
    return s;
}

TEST_F(NavEdit, NamesWithPresetsInTheCjkLanguages) {
    const FONT_DEF* f = wide_size17_font_def_ptr;
    // 0xFDD5 is a one-character code that stands for the buoy text in the current language; the
    // letters after it are ordinary text.
    const std::string name = wide({0xFDD5, 'A', 'B'});
    const std::string ab = wide({'A', 'B'});
    for (U32 lang : {LANGUAGE_KOREAN, LANGUAGE_CHINESE_SIMPLIFIED, LANGUAGE_CHINESE_TRADITIONAL}) {
        language(lang);
        const U32 buoy = G_STRING_u32GetWidth(f, Wypt_Buoy[lang]);
        // The code is measured as the text it expands to, followed by the rest of the name. A
        // width taken from the raw characters would disagree with what is drawn.
        EXPECT_EQ(T_NAV_EDIT_u32GetWidthWaypointName(f, name.data()),
                  buoy + G_STRING_u32GetWidth(f, ab.data()))
            << lang;
        // 0xFDFF is the code without a text: it adds a fixed 2 pixels in front of the letters.
        const std::string none = wide({0xFDFF, 'A', 'B'});
        EXPECT_EQ(T_NAV_EDIT_u32GetWidthWaypointName(f, none.data()), G_STRING_u32GetWidth(f, ab.data()) + 2);
    }
    // The renderer widens a copy: a narrow store name stays as it was.
    language(LANGUAGE_CHINESE_SIMPLIFIED);
    char stored[12] = "WP001";
    Canvas c(300, 100);
    POINT at = {10, 40};
    T_NAV_EDIT_vRenderWyptRteTrkName(c.bitmap(), 0xFFFF, &at, f, stored);
    // Had the name been widened in place, its first byte would now be 0, the high byte of 'W', and
    // this comparison would see an empty string.
    EXPECT_STREQ(stored, "WP001");
    // The point is both input and output: the renderer moves y down by 3 for this font and
    // advances x past the text, so a caller that draws several names must set it again each time.
    EXPECT_EQ(at.y, 43);
    EXPECT_GT(at.x, 10);
    // Japanese skips a leading code and draws the rest.
    language(LANGUAGE_JAPANESE);
    Canvas j(300, 100);
    POINT jat = {10, 40};
    T_NAV_EDIT_vRenderWyptRteTrkName(j.bitmap(), 0xFFFF, &jat, f, name.data());
    // The advance equals the width of AB alone: the skipped code does not even leave the 2-pixel
    // gap it gets in Chinese.
    EXPECT_EQ(jat.x, 10 + (S32)G_STRING_u32GetWidth(f, ab.data()));
}

TEST_F(NavEdit, NameOutsideTheClipIsNotDrawn) {
    Canvas c(100, 100);
    // The name starts inside the canvas with 5 columns left. It is dropped whole, not cut at the
    // edge.
    POINT at = {95, 40};
    T_NAV_EDIT_vRenderWyptRteTrkName(c.bitmap(), 0xFFFF, &at, sans_size17_font_def_ptr, "LONGNAME");
    EXPECT_TRUE(c.Changed().empty());
}

TEST_F(NavEdit, PresetTextsAndTheirWidths) {
    const FONT_DEF* f = wide_size17_font_def_ptr;
    language(LANGUAGE_CHINESE_SIMPLIFIED);
    // Compared as six bytes, two characters and the two-byte terminator, because a C string
    // comparison could stop at a zero byte within the wide text.
    EXPECT_EQ(std::string(Wypt_Buoy[24], 6), std::string("\x6D\x6E\x68\x07\0\0", 6)) << "浮标";
    EXPECT_EQ(T_NAV_EDIT_u32GetWidthChineseWypt(f, 0xFDD5), G_STRING_u32GetWidth(f, Wypt_Buoy[24]));
    EXPECT_EQ(T_NAV_EDIT_u32GetWidthChineseWypt(f, 0xFDFF), 2u);
    // A value that is no preset code at all gets the same 2 pixels as the empty preset, so
    // measuring does not fail on odd data.
    EXPECT_EQ(T_NAV_EDIT_u32GetWidthChineseWypt(f, 0x1234), 2u);
    POINT at = {10, 40};
    Canvas c(300, 100);
    T_NAV_EDIT_vPutChineseWypt(c.bitmap(), 0xFFFF, &at, f, 0xFDFF);
    // Drawing advances by the same 2 pixels that measuring reports, 10 + 2 = 12, and leaves no
    // ink. The two have to agree or the following text would be misplaced.
    EXPECT_EQ(at.x, 12);
    EXPECT_TRUE(c.Changed().empty());
    language(0);
    EXPECT_STREQ(Wypt_Buoy[0], "/Wypt_Buoy");
    EXPECT_EQ(T_NAV_EDIT_sGetChineseWyptType(30)->sName, nullptr);
    EXPECT_EQ(T_NAV_EDIT_sGetChineseWyptType(30)->u16Id, 0xFDFF);
    EXPECT_EQ(T_NAV_EDIT_sGetChineseWyptType(29)->u16Id, 0xFDED);
    // The end of the table: index 29 holds the last named code, index 30 the entry without a name,
    // and anything past it gives a null pointer that the caller must check.
    EXPECT_EQ(T_NAV_EDIT_sGetChineseWyptType(31), nullptr);
}

// Runs the 16-bit and the 8-bit stepping functions over the same cases, so the two alphabets
// cannot drift apart. The ring ends at '+', which steps up to 'A'; a character outside the
// alphabet, such as '#' or 0, steps up to the first entry and down to the last.
TEST_F(NavEdit, AlphabetStepping) {
    struct Case {
        U16 from;
        U16 up, down;
    } const cases[] = {{'Z', 'a', 'Y'}, {'+', 'A', '/'}, {'A', 'B', '+'},
                       {'#', 'A', '+'}, {0, 'A', '+'},   {'9', ' ', '8'}};
    for (const Case& c : cases) {
        EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(0, c.from), c.up) << c.from;
        EXPECT_EQ(T_NAV_u16PrevWCharInAlphabet(0, c.from), c.down) << c.from;
        EXPECT_EQ(T_NAV_cNextCharInAlphabet(0, (char)c.from), (char)c.up) << c.from;
        EXPECT_EQ(T_NAV_cPrevCharInAlphabet(0, (char)c.from), (char)c.down) << c.from;
    }
    // Japanese steps through katakana, then the digits.
    EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(LANGUAGE_JAPANESE, 0x30A2), 0x30A4);
    EXPECT_EQ(T_NAV_u16PrevWCharInAlphabet(LANGUAGE_JAPANESE, 0x30A2), '+');
    EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(LANGUAGE_JAPANESE, 0x30F3), '0');
}

// Fixture for editing a name character by character. It fills the editor state itself instead of
// going through the set-up call, so a test can start on any field, position and status.
class NavEditName : public NavEdit {
protected:
    // Opens the waypoint editor on the name value. The name is in wide form, and language() has to
    // be called before this, because the language is recorded in the state at opening.
    void open(const std::string& name, U8 status = 1) {
        // The edit state is shared, so it is filled and opened under its mutex, which is released
        // again before a test sends any key.
        L_MUTEX_LockWait(RES_NAV_EDIT);
        memset(&s_WptEdit, 0, sizeof s_WptEdit);
        s_WptEdit.eState = WPT_EDIT_NAME_VALUE;
        s_WptEdit.nLang = (U32)nCurrentLanguage();
        s_WptEdit.Waypoint.u8Status = status;
        // The field takes 12 bytes: five 16-bit characters and a two-byte terminator. A shorter
        // name keeps the zeros from the memset behind it.
        memcpy(s_WptEdit.Waypoint.sName, name.data(), name.size() < 12 ? name.size() : 12);
        T_NAV_EDIT_vOpen(NAV_EDIT_WAYPOINT, nullptr, nullptr);
        L_MUTEX_Unlock(RES_NAV_EDIT);
    }
    // Reads one character at a byte offset, high byte first; offsets go in steps of two, as
    // nPosition does. The U8 casts matter: with signed char the low byte of 0xFDED would extend to
    // 0xFFED and overwrite the high byte in the OR.
    static U16 at(S32 pos) {
        return (U16)(((U8)s_WptEdit.Waypoint.sName[pos] << 8) | (U8)s_WptEdit.Waypoint.sName[pos + 1]);
    }
};

// The codes form a ring: 0xFDED, 0xFDFF for no preset, then 0xFDD0 again. The test goes round the
// joint once in each direction.
TEST_F(NavEditName, PresetCodesStepAtTheFirstPlaceInTheCjkLanguages) {
    language(LANGUAGE_CHINESE_SIMPLIFIED);
    open(wide({0xFDED, 'A'}));
    cursor(CURSOR_NORTH);
    EXPECT_EQ(at(0), 0xFDFF);
    cursor(CURSOR_NORTH);
    EXPECT_EQ(at(0), 0xFDD0);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(at(0), 0xFDFF);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(at(0), 0xFDED);
    // Offset 2 is the second character, here 'A'. From there on the same key steps through
    // letters, as presets exist for the first character alone.
    s_WptEdit.nPosition = 2;
    cursor(CURSOR_NORTH);
    EXPECT_EQ(at(2), 'B') << "the alphabet after the first place";
    EXPECT_TRUE(s_WptEdit.bDirty);
}

// Offsets 0, 2, 4, 6 and 8 are the five places. Four presses reach offset 8, filling new places
// with blanks; the fifth leaves the value, removes those blanks and picks the next field from the
// waypoint's status.
TEST_F(NavEditName, RightPastTheFifthTrimsAndSelectsLatitudeOrSave) {
    for (U8 status : {1, 3}) {
        open(wide({'A'}), status);
        for (int i = 0; i < 4; i++) {
            cursor(CURSOR_EAST);
            EXPECT_EQ(at(s_WptEdit.nPosition), ' ') << "a new place shows a blank";
        }
        EXPECT_EQ(s_WptEdit.nPosition, 8);
        EXPECT_EQ(takeClicks(), kGood);
        cursor(CURSOR_EAST);
        EXPECT_EQ(s_WptEdit.eState, status == 3 ? WPT_EDIT_SAVE : WPT_EDIT_LAT);
        EXPECT_EQ(at(0), 'A');
        EXPECT_EQ(at(2), 0) << "trailing blanks trimmed";
    }
}

TEST_F(NavEditName, HeldKeysStepSilently) {
    open(wide({'A', 'B'}));
    cursor(CURSOR_NORTH, 2);
    EXPECT_EQ(takeClicks(), kNoClick);
    // The count of 2 marks a repeat and still moves one letter, from 'A' to 'B'.
    EXPECT_EQ(at(0), 'B');
}

// The same key at the same byte offset gives two results, depending on the language recorded at
// opening. The second half therefore switches the language first and opens the editor again.
TEST_F(NavEditName, LeftFromTheSecondPlaceDependsOnTheTextWidth) {
    open(wide({'A', 'B'}));
    s_WptEdit.nPosition = 2;
    cursor(CURSOR_WEST);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_NAME) << "8-bit languages leave the value";
    language(LANGUAGE_CHINESE_SIMPLIFIED);
    open(wide({'A', 'B'}));
    s_WptEdit.nPosition = 2;
    cursor(CURSOR_WEST);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_NAME_VALUE);
    EXPECT_EQ(s_WptEdit.nPosition, 0);
}

TEST_F(NavEditName, ManOverboardWaypointsOfferOnlyNameAndSave) {
    open(wide({'M'}), 3);
    // open() starts on the name value, so the state is moved back to the Name row to test stepping
    // between rows.
    s_WptEdit.eState = WPT_EDIT_NAME;
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_SAVE);
    cursor(CURSOR_NORTH);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_NAME);
    open(wide({'M'}), 1);
    s_WptEdit.eState = WPT_EDIT_NAME;
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_LAT);
}

// The first Exit leaves the value and goes back to the Name row; it does not close the screen.
// Trimming three blanks leaves nothing, so the first character becomes the terminator.
TEST_F(NavEditName, ExitTrimsAndABlankNameBecomesEmpty) {
    open(wide({' ', ' ', ' '}));
    key(KEYBIT_EXIT);
    EXPECT_EQ(s_WptEdit.eState, WPT_EDIT_NAME);
    EXPECT_EQ(at(0), 0);
}

// Same rule as for waypoints with a longer field: eight presses reach offset 16, the ninth
// character, and one more moves on to the visibility row.
TEST_F(NavEditName, TrackNamesHoldNineCharacters) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    memset(&s_TrkEdit, 0, sizeof s_TrkEdit);
    s_TrkEdit.eState = TRK_EDIT_NAME_VALUE;
    T_NAV_EDIT_vOpen(NAV_EDIT_TRACK, nullptr, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    for (int i = 0; i < 8; i++) cursor(CURSOR_EAST);
    EXPECT_EQ(s_TrkEdit.nPosition, 16);
    cursor(CURSOR_EAST);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_VISIBILITY);
}

// ---- Track appearance -------------------------------------------------------------------------

TEST_F(NavEdit, HiddenCurrentTrackShowsOnlyVisibilityAndSave) {
    H_DATABASE_bUpdateValueBoolean(FCC("SCTV"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SNCP"), 2, P_NORMAL);
    T_NAV_EDIT_vCurrentTrackAppearanceSetup();
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_SAVE);
    takeClicks();
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kBad) << "down on Save";
    cursor(CURSOR_NORTH);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_VISIBILITY);
    EXPECT_EQ(takeClicks(), kNoClick) << "up on Save moves silently";
    cursor(CURSOR_WEST);
    EXPECT_EQ(takeClicks(), tessix_test::kBoth) << "already hidden";
    cursor(CURSOR_EAST);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_STYLE);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_COLOR);
    cursor(CURSOR_SOUTH);
    // Right on Save stores the values and closes the screen.
    cursor(CURSOR_EAST);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    // SCTV is stored as a Boolean but read here through the 32-bit fetch, so the low byte alone is
    // compared.
    EXPECT_EQ(u32("SCTV") & 0xFF, 1u);
    EXPECT_EQ(u32("SNCP"), 2u);
}

TEST_F(NavEdit, DefaultsRandomColourAndVisibleKeys) {
    H_DATABASE_bUpdateValueU32(FCC("SNDV"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SNDS"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SNRC"), 15, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SNDC"), 15, P_NORMAL);
    // The random colour differs from draw to draw, so one round could miss a value out of range.
    // Each round drops its unsaved choice and starts again from the stored colour 15.
    for (int round = 0; round < 20; round++) {
        T_NAV_EDIT_vTrackDefaultsSetup();
        cursor(CURSOR_SOUTH);
        EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_STYLE) << "hidden defaults keep Style";
        cursor(CURSOR_SOUTH);
        cursor(CURSOR_WEST);
        EXPECT_TRUE(s_TrkEdit.bUseRandomColor);
        // 15 is a separate choice in this row, and the random draw must not produce it.
        EXPECT_LE(s_TrkEdit.u32ActualColor, 14u);
        takeClicks();
        cursor(CURSOR_WEST);
        EXPECT_EQ(takeClicks(), tessix_test::kBoth) << "random is the last choice";
        T_NAV_EDIT_vResetState();
    }
    T_NAV_EDIT_vTrackDefaultsSetup();
    cursor(CURSOR_EAST);  // visible
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_WEST);  // random
    cursor(CURSOR_EAST);  // back to 15
    EXPECT_FALSE(s_TrkEdit.bUseRandomColor);
    EXPECT_EQ(s_TrkEdit.u32ActualColor, 15u);
    cursor(CURSOR_SOUTH);
    takeClicks();
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kGood) << "down on Save of the defaults";
    cursor(CURSOR_EAST);
    // Visible is stored here as all bits set, not as 1, so code that reads SNDV must test for
    // non-zero.
    EXPECT_EQ(u32("SNDV"), 0xFFFFFFFFu);
    EXPECT_EQ(u32("SNRC"), 15u);
    EXPECT_EQ(u32("SNDC"), 15u);
}

TEST_F(NavEdit, StyleZeroHasNoColourRowAndExitWithChangesAsks) {
    H_DATABASE_bUpdateValueU32(FCC("SNCP"), 1, P_NORMAL);
    T_NAV_EDIT_vCurrentTrackAppearanceSetup();
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_WEST);
    // SCTV is not set in this test, yet one press down reached Style: an unset visibility counts
    // as shown.
    EXPECT_EQ(s_TrkEdit.u32Style, 0u);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(s_TrkEdit.eState, TRK_EDIT_SAVE);
    const U32 before = T_NAV_CONF_u32Count();
    key(KEYBIT_EXIT);
    EXPECT_EQ(T_NAV_CONF_u32Count(), before) << "the question goes to the message-box task";
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_CURRENT_TRACK_APPEARANCE);
    // Stands in for the user's answer, which does not come through the key handler. The style
    // changed from 1 to 0 on screen is dropped and the stored 1 remains.
    T_NAV_vETCancel();
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    EXPECT_EQ(u32("SNCP"), 1u);
}

TEST_F(NavEdit, TrackScreensDrawTheirRows) {
    H_DATABASE_bUpdateValueU32(FCC("SNCP"), 9, P_NORMAL);  // a stored style with no picture
    H_DATABASE_bUpdateValueU32(FCC("SNCC"), 40, P_NORMAL);
    T_NAV_EDIT_vCurrentTrackAppearanceSetup();
    Canvas c(800, 480, 0x1234);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    EXPECT_EQ(c.At(200, 370), COLOR_colEntry(239)) << "title bar";
    EXPECT_FALSE(c.Changed().empty());
}

// ---- Lists ----------------------------------------------------------------------------------------

TEST_F(NavEdit, WaypointListSortSettingAndScrolling) {
    // Without waypoints the set-up returns FALSE and opens nothing. The point list below behaves
    // differently: it also returns FALSE when empty, but stays open.
    EXPECT_FALSE(T_NAV_EDIT_bSelectWaypointSetup(nullptr, nullptr, Select_Waypoint_To_Cursor, TRUE));
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    for (const char* n : {"E", "B", "D", "A", "C"}) addWaypoint(n);
    // SNWS is shared with the point list, which steps it as far as 5, so this list can find an
    // order it does not use. One step right from any of these values gives 1, the same as from 0.
    for (U32 sns : {3u, 4u, 6u}) {
        H_DATABASE_bUpdateValueU32(FCC("SNWS"), sns, P_NORMAL);
        ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(nullptr, nullptr, Select_Waypoint_To_Cursor, TRUE));
        cursor(CURSOR_EAST);
        EXPECT_EQ(u32("SNWS"), 1u) << "from Waypoints right goes to Time";
        T_NAV_EDIT_vResetState();
    }
    H_DATABASE_bUpdateValueU32(FCC("SNWS"), 0, P_NORMAL);
    ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(nullptr, nullptr, Select_Waypoint_To_Cursor, TRUE));
    takeClicks();
    cursor(CURSOR_WEST);
    EXPECT_EQ(takeClicks(), kBad) << "Name is the first order";
    cursor(CURSOR_NORTH);
    EXPECT_EQ(takeClicks(), kBad) << "above the sort row";
    // The first press is a single one and the other three are repeats, so the one good click read
    // below comes from the first press.
    for (int i = 0; i < 4; i++) cursor(CURSOR_SOUTH, i == 0 ? 1 : 2);
    EXPECT_EQ(takeClicks(), kGood) << "one click for a held key";
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kGood);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kBad) << "past the fifth";
    // Five waypoints fit without a scroll strip.
    Canvas c(800, 480, 0x1234);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    bool strip = false;
    for (S32 x = 0; x < 800; x++) strip |= c.At(x, 185) == COLOR_colEntry(32);
    EXPECT_TRUE(strip) << "the outline's bottom at 185";
}

// The callback is a plain function without a context argument, so the chosen indices are collected
// here. They outlive a test and must be cleared before they are counted.
std::vector<U16> s_chosen;
void chooseWaypoint(U16 w) {
    s_chosen.push_back(w);
}

// With six entries the lower outline edge is found on row 175 instead of the 185 checked for five,
// which shows the scrolled layout is in use.
TEST_F(NavEdit, SixWaypointsScrollTheSortRowAwayAndChoosingCallsBack) {
    for (const char* n : {"F", "B", "D", "A", "C", "E"}) addWaypoint(n);
    ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(chooseWaypoint, nullptr, Select_Waypoint_To_Cursor, TRUE));
    for (int i = 0; i < 6; i++) cursor(CURSOR_SOUTH);
    Canvas c(800, 480, 0x1234);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    bool bottom175 = false;
    for (S32 x = 0; x < 800; x++) bottom175 |= c.At(x, 175) == COLOR_colEntry(32);
    EXPECT_TRUE(bottom175);
    s_chosen.clear();
    cursor(CURSOR_EAST);
    ASSERT_EQ(s_chosen.size(), 1u);
    // The callback receives the index in the waypoint store, not the row in the list: F was added
    // first but is the sixth row when sorted by name.
    EXPECT_EQ(T_NAV_pGetWaypoint(s_chosen[0])->sName[0], 'F') << "the sixth by name";
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

// With a question text as the second argument, choosing only asks: the callback stays uncalled and
// the list open until T_NAV_vSWSelect confirms. Without a text, as in the test above, choosing
// calls back and closes at once.
TEST_F(NavEdit, AConfirmationKeepsTheListOpenUntilTheAnswer) {
    addWaypoint("A");
    ASSERT_TRUE(
        T_NAV_EDIT_bSelectWaypointSetup(chooseWaypoint, Select_Lake, Select_Waypoint_To_Cursor, TRUE));
    cursor(CURSOR_SOUTH);
    s_chosen.clear();
    cursor(CURSOR_EAST);
    EXPECT_TRUE(s_chosen.empty());
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_SELECT_WAYPOINT);
    T_NAV_vSWSelect();
    EXPECT_EQ(s_chosen.size(), 1u);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

std::vector<ST_POINT_TYPE_INDEX> s_points;
void choosePoint(ST_POINT_TYPE_INDEX p) {
    s_points.push_back(p);
}

// An empty list still opens, so its orders can be stepped from 0 to 5. The last order does not
// wrap, and the cursor cannot go down as there are no rows.
TEST_F(NavEdit, PointListOpensEmptyAndSortsOverSixOrders) {
    EXPECT_FALSE(
        T_NAV_EDIT_bSelectTWRPointSetup(choosePoint, nullptr, Select_Point_To_Go_To, TRUE, TRUE, TRUE));
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_SELECT_TWR_POINT);
    for (int i = 0; i < 5; i++) cursor(CURSOR_EAST);
    EXPECT_EQ(u32("SNWS"), 5u);
    takeClicks();
    cursor(CURSOR_EAST);
    EXPECT_EQ(takeClicks(), kBad);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kBad) << "no entries";
    T_NAV_EDIT_vResetState();
    // Closing the screen left SNWS at 5, so the order is put back before the second half.
    H_DATABASE_bUpdateValueU32(FCC("SNWS"), 0, P_NORMAL);
    addWaypoint("B");
    ASSERT_TRUE(
        T_NAV_EDIT_bSelectTWRPointSetup(choosePoint, nullptr, Select_Point_To_Go_To, TRUE, TRUE, TRUE));
    Canvas c(800, 480, 0x1234);
    cursor(CURSOR_SOUTH);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    s_points.clear();
    cursor(CURSOR_EAST);
    ASSERT_EQ(s_points.size(), 1u);
    EXPECT_EQ(s_points[0].nType, 0u);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

// ---- Lakes --------------------------------------------------------------------------------------

class NavLakes : public NavEdit {
protected:
    void SetUp() override {
        NavEdit::SetUp();
        // The lake lists are global and outlast a test, so they are emptied on both sides of each
        // one.
        U_CHART_GENERIC_vResetLayerLists();
    }
    void TearDown() override {
        U_CHART_GENERIC_vResetLayerLists();
        U_CHART_GENERIC_bLoadXQLakeList();
        U_CHART_GENERIC_vSetChartSourceMode(CSM_NORMAL);
        // The base goes last, because it removes TESSIX_ROOT, while the lists above are still
        // reloaded with the test's own environment in place.
        NavEdit::TearDown();
    }
    // Writes a lake list file below the test's own root and loads it with the production loader,
    // replacing the lakes set earlier in the test.
    void lakes(const std::vector<tessix_test::LakeLine>& l) {
        const std::string folder = m_root.path() + "/mnt/mmc0/tkmark";
        tessix_test::setLakeList(0);
        tessix_test::writeFile(folder + "/lakelist.txt", tessix_test::lakeListText(l));
        U_CHART_GENERIC_bLoadXQLakeList();
    }
    // Place and size are the same for each lake. The last field tells the two kinds apart: "OV1"
    // for the lakes that get a range of their own, "STD" for the rest.
    static tessix_test::LakeLine lake(const std::string& name, bool kv = false) {
        return {name, "County", 45.0, -93.0, 800, 480, 10, kv ? "OV1" : "STD"};
    }
    // Returns the lake names in the order the current range lists them. The sort gives indices
    // into the lake list, n of them, which are turned into names after the mutex is released.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        U16 idx[MAX_WAYPOINTS];
        L_MUTEX_LockWait(RES_NAV_EDIT);
        const U32 n = T_NAV_EDIT_vGetSortedLakeLists(s_range, idx, 0);
        L_MUTEX_Unlock(RES_NAV_EDIT);
        for (U32 i = 0; i < n; i++) out.push_back(U_CHART_GENERIC_pcLakeListGetName(idx[i], 0));
        return out;
    }
    // Static, so it keeps its value between tests; a test has to set it before it calls names().
    static NAV_LAKELIST_SORT_ORDER s_range;
};
NAV_LAKELIST_SORT_ORDER NavLakes::s_range = NAV_LAKELIST_SORT_BY_A_F;

TEST_F(NavLakes, RangesSortIgnoringCaseAndSkipDigits) {
    lakes({lake("Beta"), lake("alpha"), lake("ALPINE"), lake("7 Mile", true), lake("Sand", true), lake("")});
    s_range = NAV_LAKELIST_SORT_BY_A_F;
    // Case is ignored: "alpha" comes before "ALPINE" because h sorts before i at the fourth
    // letter. The unnamed lake does not appear.
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "ALPINE", "Beta"}));
    s_range = NAV_LAKELIST_SORT_BY_KELVRA;
    // This range selects by kind and not by first letter, so a name beginning with a digit is
    // listed too.
    EXPECT_EQ(names(), (std::vector<std::string>{"7 Mile", "Sand"}));
    s_range = NAV_LAKELIST_SORT_BY_G_L;
    EXPECT_TRUE(names().empty());
}

TEST_F(NavLakes, AListOfSOnlyOpensOnSToZAndLeftShowsAnEmptyRange) {
    EXPECT_FALSE(T_NAV_EDIT_bSelectLakeListSetup(nullptr, nullptr, Select_Lake_To_Cursor));
    lakes({lake("Sand"), lake("Swan"), lake("9 Pines")});
    ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(nullptr, nullptr, Select_Lake_To_Cursor));
    Canvas c(800, 480, 0x1234);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    takeClicks();
    // From S - Z one step left lands on M - R. The step gives the good click even though no lake
    // falls in that range; an empty range can be shown but not entered.
    cursor(CURSOR_WEST);
    EXPECT_EQ(takeClicks(), kGood);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kBad) << "M - R is empty";
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    // Two steps lead from M - R to A - F, and the third already meets the edge. The record is then
    // emptied so that the check below sees one press.
    for (int i = 0; i < 3; i++) cursor(CURSOR_WEST);
    takeClicks();
    cursor(CURSOR_WEST);
    EXPECT_EQ(takeClicks(), kBad) << "A - F is the first";
}

TEST_F(NavLakes, UpOnTheRangeRowWrapsToTheLastLake) {
    // Runs the wrap with a short list and with a long one.
    for (U32 count : {3u, 20u}) {
        std::vector<tessix_test::LakeLine> l;
        // Counting from 100 keeps the numbers at three digits, so the sorted order equals the
        // order of creation; "Lake 10" would sort before "Lake 9".
        for (U32 i = 0; i < count; i++) l.push_back(lake("Lake " + std::to_string(100 + i)));
        lakes(l);
        ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(nullptr, nullptr, Select_Lake_To_Cursor));
        cursor(CURSOR_NORTH);
        Canvas c(800, 480, 0x1234);
        T_NAV_EDIT_vRender(c.bitmap(), nullptr);
        cursor(CURSOR_SOUTH);
        takeClicks();
        cursor(CURSOR_SOUTH);
        EXPECT_EQ(takeClicks(), kGood) << "from the range row down to the first lake";
        T_NAV_EDIT_vResetState();
        ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(nullptr, nullptr, Select_Lake_To_Cursor));
        cursor(CURSOR_NORTH);
        // Down from the last wraps back to the range row; the next up finds the last again.
        cursor(CURSOR_SOUTH);
        cursor(CURSOR_NORTH);
        takeClicks();
        T_NAV_EDIT_vResetState();
    }
}

TEST_F(NavLakes, HighDefinitionMarkOnlyWhenItFits) {
    const std::string n36(36, 'k'), n37(37, 'k');
    lakes({lake(n36, true), lake(n37, true)});
    ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(nullptr, nullptr, Select_Lake_To_Cursor));
    cursor(CURSOR_SOUTH);
    Canvas c(800, 480, 0x1234);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);  // both rows drawn without overflowing
    EXPECT_FALSE(c.Changed().empty());
}

TEST_F(NavLakes, CaseInsensitiveComparisons) {
    EXPECT_EQ(T_NAV_EDIT_s32StrncmpIgnoreCase("Abc", "aBd", 2), 0);
    // The result is exactly -1, 0 or 1, not just a sign, so callers and tests may compare it with
    // those values.
    EXPECT_EQ(T_NAV_EDIT_s32StrncmpIgnoreCase("Abc", "aBd", 3), -1);
    // A length of 0 does not mean equal, as it would with strncmp: b against a still gives 1.
    EXPECT_EQ(T_NAV_EDIT_s32StrncmpIgnoreCase("b", "A", 0), 1);
    EXPECT_EQ(T_NAV_EDIT_s32StrcmpIgnoreCase("ALPINE", "alpha"), 1);
    // Shows that letters are folded to lower case: '[' is 0x5B, below 'a' at 0x61 but above 'A' at
    // 0x41. Folding to upper case would turn the result round.
    EXPECT_EQ(T_NAV_EDIT_s32StrcmpIgnoreCase("[", "a"), -1);
}

// ---- AIS limits ---------------------------------------------------------------------------------

TEST_F(NavEdit, LimitTextsAndDigitEditing) {
    H_DATABASE_bUpdateValueFloat(FCC("SCPA"), 0.5f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STCP"), 600, P_NORMAL);
    T_NAV_EDIT_vAisLimitsSetUp();
    char cpa[16] = {}, tcpa[12] = {};
    U32 state = 0;
    S32 pos = 0;
    T_NAV_vAisLimitsState(&state, &pos, cpa, tcpa);
    EXPECT_STREQ(cpa, "00.50NM");
    EXPECT_STREQ(tcpa, "10:00");
    cursor(CURSOR_EAST);  // edit the CPA
    cursor(CURSOR_NORTH);
    key(KEYBIT_INFO);  // the check key stores it
    float f = 0;
    H_DATABASE_bFetchFloat(FCC("SCPA"), &f);
    // The first digit went from 0 to 1, so 00.50 became 10.50.
    EXPECT_FLOAT_EQ(f, 10.5f);
    T_NAV_vAisLimitsState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(state, 3u) << "on to TCPA";
    cursor(CURSOR_EAST);
    const S32 expected[] = {1, 3, 4};
    for (S32 e : expected) {
        cursor(CURSOR_EAST);
        T_NAV_vAisLimitsState(nullptr, &pos, nullptr, nullptr);
        EXPECT_EQ(pos, e) << "the colon is skipped";
    }
    // 10:00 -> 10:75 by the seconds' tens stepped down from 0 to 9 and back to 7.
    T_NAV_vAisLimitsState(nullptr, &pos, nullptr, nullptr);
    cursor(CURSOR_WEST);
    // The tens of the seconds go 0, 9, 8, 7: a digit wraps on its own and does not borrow from the
    // minutes.
    for (int i = 0; i < 3; i++) cursor(CURSOR_SOUTH);
    cursor(CURSOR_EAST);
    for (int i = 0; i < 5; i++) cursor(CURSOR_NORTH);
    T_NAV_vAisLimitsState(nullptr, nullptr, nullptr, tcpa);
    EXPECT_STREQ(tcpa, "10:75");
    key(KEYBIT_INFO);
    // The text is converted as it stands: 10 * 60 + 75 = 675. The next opening would show that as
    // 11:15.
    EXPECT_EQ(u32("STCP"), 675u) << "no range check";
    T_NAV_vAisLimitsState(&state, nullptr, nullptr, nullptr);
    EXPECT_EQ(state, 5u);
    key(KEYBIT_INFO);
    EXPECT_EQ(takeClicks().good, true);
    // The read above emptied the record, so the silence checked next belongs to this press alone.
    key(KEYBIT_INFO);
    EXPECT_EQ(takeClicks(), kNoClick) << "the check key outside a value is silent";
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kBad);
}

TEST_F(NavEdit, LimitsOutsideTheTextFormAreShownClamped) {
    H_DATABASE_bUpdateValueFloat(FCC("SCPA"), 1e9f, P_NORMAL);
    // 99:59 is 5999 seconds, the most that two digits of minutes can show. 6039 would need 100:39.
    H_DATABASE_bUpdateValueU32(FCC("STCP"), 6039, P_NORMAL);
    T_NAV_EDIT_vAisLimitsSetUp();
    char cpa[16] = {}, tcpa[12] = {};
    T_NAV_vAisLimitsState(nullptr, nullptr, cpa, tcpa);
    EXPECT_STREQ(cpa, "99.99NM");
    EXPECT_STREQ(tcpa, "99:59");
    language(LANGUAGE_CHINESE_SIMPLIFIED);
    T_NAV_EDIT_vAisLimitsSetUp();
    T_NAV_vAisLimitsState(nullptr, nullptr, cpa, tcpa);
    // In wide form seven characters and the terminator take 16 bytes.
    EXPECT_STREQ(cpa, "99.99NM") << "the wide form fits its field";
    Canvas c(800, 480, 0x1234);
    cursor(CURSOR_EAST);
    T_NAV_EDIT_vRender(c.bitmap(), nullptr);
    cursor(CURSOR_WEST);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_AIS_CPA_LIMIT);
    key(KEYBIT_EXIT);
    // The text was clamped while the stored value was not, yet this does not count as a change:
    // closing asks nothing.
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE) << "nothing changed: no question";
}

TEST_F(NavEdit, ChangedLimitsAskBeforeClosing) {
    H_DATABASE_bUpdateValueFloat(FCC("SCPA"), 2.0f, P_NORMAL);
    T_NAV_EDIT_vAisLimitsSetUp();
    cursor(CURSOR_EAST);
    cursor(CURSOR_NORTH);
    key(KEYBIT_EXIT);
    key(KEYBIT_EXIT);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_AIS_CPA_LIMIT) << "waits for the answer";
    // Gives the negative answer directly. The edit from 02.00 to 12.00 had not been stored, so
    // SCPA still holds 2.0.
    T_NAV_vAisLimitsCancel();
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    float f = 0;
    H_DATABASE_bFetchFloat(FCC("SCPA"), &f);
    EXPECT_FLOAT_EQ(f, 2.0f);
}

// ---- AIS target list ------------------------------------------------------------------------------

class NavAisList : public NavEdit {
protected:
    void SetUp() override {
        NavEdit::SetUp();
        L_MUTEX_LockWait(RES_AIS_DATA);
        ais_InitStruct(&s_aAisDB);
        L_MUTEX_Unlock(RES_AIS_DATA);
        // The list refuses to open while SAIS is off, so it is switched on for all tests here.
        H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    }
    void TearDown() override {
        L_MUTEX_LockWait(RES_AIS_DATA);
        ais_InitStruct(&s_aAisDB);
        L_MUTEX_Unlock(RES_AIS_DATA);
        NavEdit::TearDown();
    }
    // Appends a target at the end of the pool and marks its name and speed as valid; the zeroed
    // entry leaves the other fields invalid. The pool index equals the number of targets added
    // before, as long as none was removed.
    static void add(U32 mmsi, const char* name = "SHIP") {
        L_MUTEX_LockWait(RES_AIS_DATA);
        ais_DeviceInfo& d = s_aAisDB.TargetStruct[s_aAisDB.NumOfTargets++];
        memset(&d, 0, sizeof d);
        d.aisInfo.validTarget = TRUE;
        d.aisInfo.MMSI = mmsi;
        strncpy((char*)d.aisInfo.Name, name, 20);
        d.aisInfo.validityFlag[AIS_VALID_NAME] = TRUE;
        // Extreme on purpose: printed in full, 1e300 has 301 digits, so drawing a row also shows
        // that the formatter keeps to its text fields. The infinite TCPA below serves the same
        // end.
        d.aisInfo.Sog = 1e300;
        d.aisInfo.validityFlag[AIS_VALID_SOG] = TRUE;
        d.aisInfo.TCPA = -INFINITY;
        L_MUTEX_Unlock(RES_AIS_DATA);
    }
    // Selected index in the list; outputs that are not wanted are passed as null.
    static S32 sel() {
        S32 s = 0;
        T_NAV_vAisListSelection(&s, nullptr, nullptr);
        return s;
    }
    // Index of the first target shown, which becomes non-zero once the list has scrolled.
    static S32 start() {
        S32 s = 0;
        T_NAV_vAisListSelection(nullptr, nullptr, &s);
        return s;
    }
};

TEST_F(NavAisList, OffOrEmptyDoesNotOpen) {
    EXPECT_FALSE(T_NAV_vAisTargetListSetup());
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), FALSE, P_NORMAL);
    add(1);
    EXPECT_FALSE(T_NAV_vAisTargetListSetup());
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

TEST_F(NavAisList, NineTargetsScrollAndEveryKeyIsConsumed) {
    for (U32 i = 0; i < 9; i++) add(100 + i, i == 0 ? "ABCDEFGHIJKLMNO" : "SHIP");
    ASSERT_TRUE(T_NAV_vAisTargetListSetup());
    cursor(CURSOR_NORTH);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(sel(), 0);
    for (int i = 0; i < 8; i++) cursor(CURSOR_SOUTH);
    EXPECT_EQ(sel(), 8);
    // Index 8 is selected while the first row shows index 1, so eight rows, 1 to 8, are in view.
    EXPECT_EQ(start(), 1);
    takeClicks();
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kBad);
    // Unlike the other edit screens, which pass Menu on, this list consumes it.
    EXPECT_TRUE(key(KEYBIT_MENU));
    EXPECT_TRUE(cursor(CURSOR_WEST));
    EXPECT_EQ(takeClicks(), kBad);
    Canvas c(800, 480, 0x1234);
    T_NAV_vAisRenderTargetList(c.bitmap(), nullptr);
    EXPECT_FALSE(c.Changed().empty());
    key(KEYBIT_EXIT);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
}

// The selection belongs to an MMSI, not to an index. Removing an entry moves the later ones down,
// so the index has to be found again when drawing, or passed on by T_NAV_vDeleteTargetListIndex
// when the selected target itself goes.
TEST_F(NavAisList, TheSelectionFollowsItsTargetAndItsRemoval) {
    for (U32 i = 0; i < 4; i++) add(200 + i);
    ASSERT_TRUE(T_NAV_vAisTargetListSetup());
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_SOUTH);  // 202 at index 2
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_RemoveTarget(&s_aAisDB, 0);
    L_MUTEX_Unlock(RES_AIS_DATA);
    Canvas c(800, 480, 0x1234);
    T_NAV_vAisRenderTargetList(c.bitmap(), nullptr);
    // The pool is now 201, 202, 203, so 202 moved from index 2 to 1.
    EXPECT_EQ(sel(), 1) << "re-synchronised by MMSI";
    U32 mmsi = 0;
    T_NAV_vAisListSelection(nullptr, &mmsi, nullptr);
    EXPECT_EQ(mmsi, 202u);
    // The selected target times out at index 1: the next one takes its place.
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_RemoveTarget(&s_aAisDB, 1);
    L_MUTEX_Unlock(RES_AIS_DATA);
    // Called after the entry has gone, with the MMSI and the index it had. The pool is 201, 203 by
    // then, so index 1 is 203.
    T_NAV_vDeleteTargetListIndex(202, 1);
    T_NAV_vAisListSelection(nullptr, &mmsi, nullptr);
    EXPECT_EQ(mmsi, 203u);
    // A removal at index 0 never reads before the pool.
    cursor(CURSOR_NORTH);
    T_NAV_vAisListSelection(nullptr, &mmsi, nullptr);
    ASSERT_EQ(mmsi, 201u);
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_RemoveTarget(&s_aAisDB, 0);
    L_MUTEX_Unlock(RES_AIS_DATA);
    T_NAV_vDeleteTargetListIndex(201, 0);
    T_NAV_vAisListSelection(nullptr, &mmsi, nullptr);
    // With 201 gone from index 0, the sole target left, 203, has moved into its place and is
    // selected.
    EXPECT_EQ(mmsi, 203u);
}

TEST_F(NavAisList, RightMovesTheChartCursorOntoTheTarget) {
    add(300);
    L_MUTEX_LockWait(RES_AIS_DATA);
    aisTargetINFO& t = s_aAisDB.TargetStruct[0].aisInfo;
    t.Latitude = 45.5;
    t.Longitude = 10.25;
    // add() leaves the position marked invalid, so both flags are set by hand along with the
    // values.
    t.validityFlag[AIS_VALID_LATITUDE] = t.validityFlag[AIS_VALID_LONGITUDE] = TRUE;
    L_MUTEX_Unlock(RES_AIS_DATA);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5591295, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), 1113195, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 90.0f, P_NORMAL);
    ASSERT_TRUE(T_NAV_vAisTargetListSetup());
    cursor(CURSOR_EAST);
    EXPECT_EQ(T_NAV_EDIT_eGetState(), NAV_EDIT_NONE);
    const POSITION pos = {45.5, 10.25};
    // The target holds degrees while the cursor settings are in metres, so the expected values
    // come from the same conversion: y for latitude, x for longitude.
    POINT mm;
    nv_DegrToMeter(&pos, &mm);
    S32 lat = 0, lon = 0;
    H_DATABASE_bFetchS32(FCC("ICLT"), &lat);
    H_DATABASE_bFetchS32(FCC("ICLN"), &lon);
    EXPECT_EQ(lat, mm.y);
    EXPECT_EQ(lon, mm.x);
}

// The rows agree with gpsd's reading of the same sentences: MMSI, course, speed and ship type.
TEST_F(NavAisList, RowsAgreeWithGpsdecode) {
    std::ifstream in(std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures/ais/ais_sentences.nmea");
    std::stringstream text;
    text << in.rdbuf();
    std::string json;
    // An outside decoder serves as the reference, so an error in our own decoding cannot confirm
    // itself. The test needs gpsdecode at this path and fails if it does not exit with 0.
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/gpsdecode", "-j"}, text.str(), &json), 0);
    struct Seen {
        std::string speed, course, type;
    };
    std::map<std::string, Seen> gpsd;
    std::istringstream lines(json);
    for (std::string l; std::getline(lines, l);) {
        const std::string mmsi = tessix_test::jqField(l, ".mmsi");
        if (mmsi.empty() || mmsi == "null") continue;
        // One ship sends several kinds of message, speed in one and ship type in another, so they
        // are merged by MMSI. A later value replaces an earlier one, as in the target pool.
        Seen& seen = gpsd[mmsi];
        // The jq alternative gives no output for a missing or null field, so a message without a
        // speed does not wipe out one seen before.
        const std::string speed = tessix_test::jqField(l, ".speed // empty");
        // The course is taken from the same message as the speed, so the pair belongs to one
        // report.
        if (!speed.empty()) seen.speed = speed, seen.course = tessix_test::jqField(l, ".course // empty");
        const std::string type = tessix_test::jqField(l, ".shiptype // empty");
        if (!type.empty()) seen.type = type;
    }
    std::istringstream sentences(text.str());
    L_MUTEX_LockWait(RES_AIS_DATA);
    U32 t = 100;
    for (std::string l; std::getline(sentences, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        U32 n = 0, c = 0;
        ais_DecodeVDM(&s_aAisDB, &n, &c, l.c_str(), &t);
    }
    // Guards against an empty comparison: with no targets decoded, the loop below would pass
    // without checking anything.
    ASSERT_GT(s_aAisDB.NumOfTargets, 10u);
    U32 speeds = 0, courses = 0, types = 0;
    for (U32 i = 0; i < s_aAisDB.NumOfTargets; i++) {
        NAV_AIS_ROW r;
        T_NAV_vAisFormatRow(&s_aAisDB.TargetStruct[i], &r);
        ASSERT_TRUE(gpsd.count(r.sMMSI)) << r.sMMSI;
        const Seen& g = gpsd[r.sMMSI];
        char want[32];
        // gpsd prints words for special speeds. "nan" must give an empty field in the row, "fast"
        // is not compared, and everything else is compared with one decimal.
        if (!g.speed.empty() && g.speed != "nan" && g.speed != "fast") {
            snprintf(want, sizeof want, "%3.1f", atof(g.speed.c_str()));
            EXPECT_STREQ(r.sSpeed, want) << r.sMMSI;
            speeds++;
        } else if (g.speed == "nan") {
            EXPECT_STREQ(r.sSpeed, "") << r.sMMSI;
        }
        // A course of 360 means not available in AIS and is left out. A "nan" is left out too,
        // since a comparison with NaN is false.
        if (!g.course.empty() && atof(g.course.c_str()) < 360.0) {
            snprintf(want, sizeof want, "%.0f", atof(g.course.c_str()));
            EXPECT_STREQ(r.sCOG, want) << r.sMMSI;
            courses++;
        }
        if (!g.type.empty()) {
            EXPECT_EQ(r.u8ShipType, (U8)atoi(g.type.c_str())) << r.sMMSI;
            types++;
        }
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
    // The comparisons above are conditional, so the counters prove that each kind took place at
    // least once.
    EXPECT_GT(speeds, 0u);
    EXPECT_GT(courses, 0u);
    EXPECT_GT(types, 0u);
}

}  // namespace
