/*
 * Checks what the sonar history does with keys, at three levels. The Keys cases feed key messages
 * in without starting a task, the KeysInTask cases mail them to a running history task, and the
 * KeypadToCursor case presses keys on a device that the keyboard task reads. Results are read from
 * the settings database, from the history's own flags, from the registrations mailed to the
 * keyboard task and from the clicks sounded. keyMail and clicks return what has gathered since
 * their last call, so a bare call to either throws away what came before. Many cases are tables
 * whose rows run in order on shared state.
 */
#include "history/t_n_history_keys.h"

#include <stdlib.h>

#include <memory>
#include <utility>

#include "fixtures/key_device.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_util.h"
#include "history/cursor_fixture.h"
#include "history/t_n_history_task.h"
#include "platform/dd_keyboard.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_process_internal.h"

namespace {

using history_test::Clicks;
using history_test::CursorTest;
using history_test::fourcc;
using history_test::kBad;
using history_test::kBoth;
using history_test::kGood;
using history_test::kNoClick;
using Mail = std::vector<std::string>;

// A plus is a registration, and a minus with the same first number gives it back, so "-96" undoes
// kZoomKeys. A Mail is compared element by element, so the order of the messages counts as well as
// their text.
const std::string kZoomKeys = "+96 2 0 0 3 3", kInfoKey = "+512 2 0 0 3 3", kCursorPad = "+16 2 1 1 2 3",
                  kCursorExit = "+8 2 1 1 2 3", kFlasherExit = "+8 2 0 0 3 3";

// A settings key and its value; kGone: the key does not exist.
constexpr S32 kGone = 0x7FFFFFF1;
struct Setting {
    const char* key;
    S32 value;
};

// Some settings hold a four character code as their value, as SVKF does with SSF4. The cast lets
// such a code stand in the same S32 field as a plain number.
S32 F(const char* s) {
    return (S32)fourcc(s);
}

class Keys : public CursorTest {
protected:
    static void apply(std::initializer_list<Setting> settings) {
        for (const Setting& s : settings) {
            if (s.value == kGone)
                H_DATABASE_vDeleteEntry(fourcc(s.key));
            else
                H_DATABASE_bUpdateValueS32(fourcc(s.key), s.value, P_NORMAL);
        }
    }
    // Returns the settings that differ, each with the value found, so an empty string means a full
    // match. If SSZL is 2 where 3 is expected, the result is "SSZL=2 ". The value starts as kGone
    // and a failed fetch must leave it so, which makes a missing key equal to an expected kGone.
    // Keys that are not listed are not checked.
    static std::string differences(std::initializer_list<Setting> expected) {
        std::string out;
        for (const Setting& s : expected) {
            S32 v = kGone;
            H_DATABASE_bFetchS32(fourcc(s.key), &v);
            if (v != s.value) out += std::string(s.key) + "=" + std::to_string(v) + " ";
        }
        return out;
    }
};

TEST_F(Keys, RegistrationsFollowThePane) {
    struct Step {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        bool flasherKeys;
        Mail mail;
    };
    // Each step builds on the registrations the one before left, so steps cannot be reordered or
    // removed alone. The second step repeats the first view and expects no mail, because what is
    // already registered is not sent again. The side view later expects no info key, since the
    // flasher view's registration was never given back.
    const Step steps[] = {
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, {kZoomKeys, kInfoKey, kCursorPad}},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, {}},
        {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, {"-96", "-512", "-16"}},
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, false, {kInfoKey}},
        // The info key is given back only together with the zoom keys.
        {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, {}},
        {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, false, {kZoomKeys, kCursorPad}},
        {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, false, {}},
        {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, false, {"-96", "-512", "-16"}},
        {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, {kZoomKeys, kInfoKey, kCursorPad}},
        // With the flasher key set registered the cursor pad is left alone.
        {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, true, {"-96", "-512"}},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, true, {kZoomKeys, kInfoKey}},
    };
    for (const Step& s : steps) {
        // The flag has to be set before the call, because the check reads it to decide whether the
        // pad may be touched. In the last two steps the pad is neither given back nor registered
        // again.
        s_bFlasherCursorRegistered = s.flasherKeys;
        vCheckKeyRegistration(s.view, s.split);
        EXPECT_EQ(keyMail(), s.mail) << s.view << "/" << s.split;
    }
    // -3 is the pane on screen.
    s_bFlasherCursorRegistered = FALSE;
    setView(CHART_VIEW_PRIORITY);
    vCheckKeyRegistration(UNKNOWN_VIEW, UNKNOWN_SPLIT);
    EXPECT_EQ(keyMail(), (Mail{"-96", "-512", "-16"}))
        << "the pad stayed registered while the flasher had it";
    EXPECT_FALSE(s_bZoomKeysRegistered);
    EXPECT_FALSE(s_bInfoKeyRegistered);
    EXPECT_FALSE(s_bCursorKeysRegistered);
}

// The dialog, the flasher cursor and the sonar cursor are all open at the start, and one press of
// exit may close only one of them. After each press the next one in line is checked to be still
// open where that matters, so closing two at once fails.
TEST_F(Keys, ExitClosesTheDialogThenTheFlasherCursorThenTheSonarCursor) {
    pane(SONAR_VIEW_PRIORITY);
    cursorWindow(0, 479, 799, 0);
    T_N_HISTORY_vSetCursorActive();
    s_bShowCursor = TRUE;
    s_bWkEnhanceDialogActive = TRUE;
    g_sHistory.bFlasherICEOn = TRUE;
    s_bFlasherCurorOn = TRUE;
    s_bShowCursorData = TRUE;
    s_u8cursor_counter = 7;
    s_u8FlasherCursorPressed = 5;
    keyMail();
    clicks();

    key(KEYBIT_EXIT);
    EXPECT_FALSE(s_bWkEnhanceDialogActive);
    EXPECT_EQ(keyMail(), (Mail{"-131055", "-16"}));
    EXPECT_EQ(clicks(), kGood);
    EXPECT_TRUE(s_bFlasherCurorOn);

    key(KEYBIT_EXIT);
    EXPECT_FALSE(s_bFlasherCurorOn);
    EXPECT_FALSE(s_bShowCursorData);
    EXPECT_EQ(s_u8cursor_counter, 0);
    EXPECT_EQ(s_u8FlasherCursorPressed, 0);
    EXPECT_EQ(keyMail(), Mail{"-8"});
    EXPECT_EQ(clicks(), kGood);
    EXPECT_TRUE(s_bCursorActive);

    // Cleared here so that finding it set afterwards can only come from closing the sonar cursor.
    g_sHistory.bForceResample = FALSE;
    key(KEYBIT_EXIT);
    EXPECT_FALSE(s_bCursorActive);
    EXPECT_EQ(getU32("ICAC"), 0u);
    EXPECT_FALSE(s_bShowCursor);
    EXPECT_TRUE(g_sHistory.bForceResample);
    EXPECT_EQ(keyMail(), Mail{"-8"});
    EXPECT_EQ(clicks(), kGood);

    key(KEYBIT_EXIT);  // nothing left to close: still a good click
    EXPECT_EQ(keyMail(), Mail{});
    EXPECT_EQ(clicks(), kGood);
    key(KEYBIT_MARK);  // not a key of the sonar views
    EXPECT_EQ(clicks(), kNoClick);
}

// A zoom key steps two settings in these panes, the pane's own and SSZL, and each step sounds its
// own click. kGood or kBad means that both steps agreed, and kBoth that one moved and the other
// was refused. With bottom lock, for instance, SSS2 goes from 5 to 6 with a good click while SSZL
// stays at 1 with a bad one. Bringing an out of range value back to the end it lies beyond, such
// as 50 to 20, counts as refused.
TEST_F(Keys, ZoomKeysStepThePanesSettings) {
    struct Case {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        bool cursor, bottomLock;
        U32 key;
        // An initializer_list does not own its elements. These live as long as the cases array,
        // which the loop walks by reference; a Case copied out and kept longer would point at dead
        // values.
        std::initializer_list<Setting> before, after;
        Clicks clicks;
    };
    const U32 in = KEYBIT_ZOOM_IN, out = KEYBIT_ZOOM_OUT;
    const Case cases[] = {
        // 2D zoom-key pane: sensitivity and zoom level both step.
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         in,
         {{"SSS2", 5}, {"SSZL", 1}},
         {{"SSS2", 6}, {"SSZL", 2}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         true,
         in,
         {{"SSS2", 5}, {"SSZL", 1}},
         {{"SSS2", 6}, {"SSZL", 1}},
         kBoth},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         out,
         {{"SSS2", 1}, {"SSZL", 0}},
         {{"SSS2", 1}, {"SSZL", 0}},
         kBad},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         out,
         {{"SSS2", 20}, {"SSZL", 3}},
         {{"SSS2", 19}, {"SSZL", 2}},
         kGood},
        // A stored value out of range is brought back to the range's end.
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         in,
         {{"SSS2", 50}, {"SSZL", 9}},
         {{"SSS2", 20}, {"SSZL", 3}},
         kBad},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         out,
         {{"SSS2", 0}, {"SSZL", 1}},
         {{"SSS2", 1}, {"SSZL", 0}},
         kBoth},
        // Down-looking pane: the cursor zoom while the cursor is on, else the sensitivity.
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         true,
         false,
         in,
         {{"IWKZ", 3}, {"SDSS", 0}, {"SSZL", 1}},
         {{"IWKZ", 3}, {"SDSS", 0}, {"SSZL", 2}},
         kBoth},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         true,
         false,
         out,
         {{"IWKZ", 1}, {"SSZL", 0}},
         {{"IWKZ", 0}, {"SSZL", 0}},
         kBoth},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         out,
         {{"SDSS", -9}, {"SSZL", 1}},
         {{"SDSS", -10}, {"SSZL", 0}},
         kGood},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         in,
         {{"SDSS", 20}, {"SSZL", 3}},
         {{"SDSS", 20}, {"SSZL", 3}},
         kBad},
        {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY,
         SPLIT_RIGHT_WINDOW,
         false,
         false,
         in,
         {{"SDSS", -10}, {"SSS2", 4}, {"SSZL", 0}},
         {{"SDSS", -9}, {"SSS2", 4}, {"SSZL", 1}},
         kGood},
        {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY,
         SPLIT_LEFT_WINDOW,
         false,
         false,
         in,
         {{"SDSS", 0}, {"SSS2", 20}, {"SSZL", 0}},
         {{"SDSS", 0}, {"SSS2", 20}, {"SSZL", 1}},
         kBoth},
        // Side-scan pane.
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         true,
         false,
         out,
         {{"IVKZ", 2}, {"SSSS", 3}, {"SSZL", 2}},
         {{"IVKZ", 1}, {"SSSS", 3}, {"SSZL", 1}},
         kGood},
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         false,
         false,
         in,
         {{"IVKZ", 2}, {"SSSS", 19}, {"SSZL", 3}},
         {{"IVKZ", 2}, {"SSSS", 20}, {"SSZL", 3}},
         kBoth},
        // A key that cannot be read is skipped without a click.
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         false,
         false,
         in,
         {{"SSS2", kGone}, {"SSZL", kGone}},
         {{"SSS2", kGone}, {"SSZL", kGone}},
         kNoClick},
        {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, false, in, {{"SSZL", 2}}, {{"SSZL", 3}}, kGood},
    };
    for (const Case& c : cases) {
        pane(c.view, c.split);
        s_bCursorActive = c.cursor;
        g_sHistory.SonarViewInfo.bBottomLockZoom = c.bottomLock;
        apply(c.before);
        // Drops the clicks of the previous row, so that the comparison below sees only this key.
        clicks();
        key(c.key);
        EXPECT_EQ(differences(c.after), "") << c.view << "/" << c.split << " key " << c.key;
        EXPECT_EQ(clicks(), c.clicks) << c.view << "/" << c.split << " key " << c.key;
    }
}

// In the ice flasher panes the first zoom in only switches the flasher zoom on and leaves the
// level at 0. Zooming out goes from level 2 to 1, and from level 0 it switches the zoom off
// without a click. Zooming out while it is already off is refused with a bad click. In these rows
// SSZL must keep the 1 it was given, which shows that the key did not reach the ordinary zoom as
// well.
TEST_F(Keys, ZoomKeysOfTheIceFlasherViewsDriveTheFlasherZoom) {
    struct Case {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        bool ice, zoomOn;
        U8 level;
        U32 key;
        bool zoomOnAfter;
        U8 levelAfter;
        S32 zoomLevelAfter;  // "SSZL", 1 before
        Clicks clicks;
    };
    const U32 in = KEYBIT_ZOOM_IN, out = KEYBIT_ZOOM_OUT;
    const Case cases[] = {
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, true, false, 0, in, true, 0, 1, kGood},
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, true, true, 0, in, true, 0, 1, kBad},
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, true, true, 0, out, false, 0, 1, kNoClick},
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, true, true, 2, out, true, 1, 1, kGood},
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, true, false, 0, out, false, 0, 1, kBad},
        {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW, true, false, 0, in, true, 0, 1, kGood},
        {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, true, false, 0, in, true, 0, 1, kGood},
        // The 2D pane of the same view, and open water, step the zoom level instead.
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW, true, false, 0, in, false, 0, 2, kGood},
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, false, false, 0, out, false, 0, 0, kGood},
    };
    for (const Case& c : cases) {
        pane(c.view, c.split);
        g_sHistory.bFlasherICEOn = c.ice;
        s_bFlasherZoomOn = c.zoomOn;
        s_zoomFlasherLevel = c.level;
        setS32("SSZL", 1);
        clicks();
        key(c.key);
        EXPECT_EQ(s_bFlasherZoomOn, c.zoomOnAfter) << c.view;
        EXPECT_EQ(s_zoomFlasherLevel, c.levelAfter) << c.view;
        EXPECT_EQ(getS32("SSZL"), c.zoomLevelAfter) << c.view;
        EXPECT_EQ(clicks(), c.clicks) << c.view;
    }
}

// What the key steps depends on the pane, on SSTS and, in the 2D panes, on SCFE. With SSTS 27 the
// 2D pane steps SICR when SCFE is 1 and SICA when it is 0. With other SSTS values it steps SCFT
// while SCFE is 1, and SSSV when SCFE is 0 or missing. The side-scan and down-looking panes step
// four character codes instead.
TEST_F(Keys, InfoKeyCyclesFrequenciesChirpAndBeams) {
    // The expected values of some rows depend on the model, so they are worked out from what it
    // supports. With SSTS 1, beam 1 moves on to 5 if bit 2 is set in the mask and otherwise stays
    // at 1, with a good click either way.
    const U32 m = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    const bool zavn = S_TRANSDUCER_bZavnImagingSupportedByModel();
    struct Case {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        // The starting points for SICA and SICR. They are put into g_sHistory rather than the
        // database, and the key writes the next value to the setting: a rejection of 3 gives SICR
        // 4, and 6 wraps to 0. A cone of 9, which is out of range, also gives 0.
        U32 cone, rejection;
        std::initializer_list<Setting> before, after;
        Clicks clicks;
    };
    // A good click does not prove a change: with SSTS 3 the SCFT value stays at 12 and the click
    // is still good. A bad click does not rule one out either: in the down-looking pane with SSTS
    // 5, SWKF goes from SSF1 to SSF5, the value SVKF has, and the click is bad.
    const Case cases[] = {
        // 2D panes.
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, 6, {{"SSTS", 27}, {"SCFE", 1}}, {{"SICR", 0}}, kGood},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, 3, {{"SSTS", 27}, {"SCFE", 1}}, {{"SICR", 4}}, kGood},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 1, 0, {{"SSTS", 27}, {"SCFE", 0}}, {{"SICA", 2}}, kGood},
        {SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 2, 0, {{"SSTS", 28}, {"SCFE", 1}}, {{"SICA", 0}}, kGood},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 9, 0, {{"SSTS", 37}, {"SCFE", 0}}, {{"SICA", 0}}, kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 1}, {"SCFE", 1}, {"SCFT", 12}},
         {{"SCFT", 13}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 26}, {"SCFE", 1}, {"SCFT", 13}},
         {{"SCFT", 16}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 9}, {"SCFE", 1}, {"SCFT", 16}},
         {{"SCFT", 12}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 5}, {"SCFE", 1}, {"SCFT", 13}},
         {{"SCFT", 15}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 22}, {"SCFE", 1}, {"SCFT", 12}},
         {{"SCFT", 11}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 15}, {"SCFE", 1}, {"SCFT", 13}},
         {{"SCFT", 17}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 15}, {"SCFE", 1}, {"SCFT", 17}},
         {{"SCFT", 13}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 19}, {"SCFE", 1}, {"SCFT", 12}},
         {{"SCFT", 11}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 20}, {"SCFE", 1}, {"SCFT", 11}},
         {{"SCFT", 12}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 21}, {"SCFE", 1}, {"SCFT", 11}},
         {{"SCFT", 13}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 23}, {"SCFE", 1}, {"SCFT", 12}},
         {{"SCFT", 14}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 3}, {"SCFE", 1}, {"SCFT", 12}},
         {{"SCFT", 12}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 1}, {"SCFE", 0}, {"SSSV", 1}},
         {{"SSSV", (m & 2) ? 5 : 1}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 4}, {"SCFE", kGone}, {"SSSV", 5}},
         {{"SSSV", (m & 4) ? 0 : 5}},
         kGood},
        {SONAR_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 15}, {"SCFE", 0}, {"SSSV", 1}},
         {{"SSSV", (m & 8) ? 0 : 1}},
         kGood},
        // Side-scan panes.
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 26}, {"SVKF", F("SSF4")}},
         {{"SVKF", F("SSF5")}},
         kGood},
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 36}, {"SVKF", F("SSF5")}},
         {{"SVKF", F(zavn ? "SSF1" : "SSF4")}},
         kGood},
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 31}, {"SVKF", F("SSF1")}},
         {{"SVKF", F("SSF4")}},
         kGood},
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 10}, {"SVKF", F("SSF5")}},
         {{"SVKF", F("SSF4")}},
         kGood},
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 33}, {"SVKF", F("SSF4")}},
         {{"SVKF", F("SSF1")}},
         kGood},
        {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 38}, {"SVKF", F("SSF4")}, {"SMIF", F("SSF1")}},
         {{"SVKF", F("SSF4")}, {"SMIF", F("SSF4")}},
         kGood},
        {SONAR_SIDEVIEW,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 5}, {"SVKF", F("SSF4")}},
         {{"SVKF", F("SSF4")}},
         kBad},
        // Down-looking panes.
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 5}, {"SVKF", F("SSF5")}, {"SWKF", F("SSF1")}},
         {{"SVKF", F("SSF5")}, {"SWKF", F("SSF5")}},
         kBad},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 10}, {"SVKF", F("SSF5")}, {"SWKF", F("SSF1")}},
         {{"SVKF", F("SSF4")}, {"SWKF", F("SSF1")}},
         kGood},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 34}, {"SVKF", F("SSF1")}, {"SWKF", F("SSF5")}},
         {{"SVKF", F("SSF4")}, {"SWKF", F("SSF5")}},
         kGood},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 33}, {"SWKF", F("SSF1")}},
         {{"SWKF", F("SSF4")}},
         kGood},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 17}, {"SWKF", F("SSF4")}},
         {{"SWKF", F("SSF5")}},
         kGood},
        {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_LEFT_WINDOW,
         0,
         0,
         {{"SSTS", 28}, {"SWKF", F("SSF4")}},
         {{"SWKF", F("SSF5")}},
         kGood},
        {NADRELIMAGING_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 1}, {"SWKF", F("SSF5")}},
         {{"SWKF", F("SSF4")}},
         kBad},
        // No info pane: nothing.
        {CHART_VIEW_PRIORITY,
         SPLIT_FULL_WINDOW,
         0,
         0,
         {{"SSTS", 27}, {"SCFE", 1}, {"SICR", 2}},
         {{"SICR", 2}},
         kNoClick},
    };
    for (const Case& c : cases) {
        pane(c.view, c.split);
        g_sHistory.eConeAngleSelection = (ICE_CONE_ANGLE)c.cone;
        g_sHistory.eInterferenceRejection = (INTERFERENCE_REJECTION)c.rejection;
        // Only the listed settings are written, so a key that a row leaves out keeps what earlier
        // rows gave it. A new row should list each setting its result depends on.
        apply(c.before);
        clicks();
        key(KEYBIT_INFO);
        // The message shows the first setting of the row to identify it. Each row lists SSTS
        // first, and a new one should do the same to keep the message useful.
        EXPECT_EQ(differences(c.after), "") << c.view << "/" << c.split << " " << c.before.begin()[0].value;
        EXPECT_EQ(clicks(), c.clicks) << c.view << "/" << c.split << " " << c.before.begin()[0].value;
    }
}

TEST_F(Keys, ThePadPansTheIceZoomWindow) {
    setUnits(U_METRES);
    g_sHistory.bFlasherICEOn = TRUE;
    g_sHistory.fCurrentDepth = 10.0f;
    SONAR_VIEW_INFO& v = g_sHistory.SonarViewInfo;
    v.u32ZoomLevel = 0;
    win(0).fUpperDisplayedMetres = 0;
    win(0).fLowerDisplayedMetres = 20;
    win(0).u32LowerDigits = 20;
    // Window 0 shows 20 m, zoom level 0 of the ice table (1.5x) makes the zoom window 13 m high.
    auto zoomAt = [&](U32 upper) {
        // Sets the edges of window 1 together with the remembered upper edge and zoom level, so
        // that a row starts from a consistent window and not from where the previous pan ended.
        win(1).u32UpperDigits = upper;
        win(1).u32LowerDigits = upper + 13;
        g_sHistory.u32OldUpperZoomDepthDigits = upper;
        g_sHistory.u32LastZoomLevel = 0;
    };
    struct Case {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        U32 upper;
        CURSOR_POSITION d;
        U32 upperAfter;
        Clicks clicks;
    };
    // North and south move the window by one. From 12 it spans 12 to 25 and can still step once;
    // at 13 it spans 13 to 26 and the step is refused. At the top, 0 is the end. East gets a bad
    // click because the window pans only up and down, and CURSOR_UP gives neither a move nor a
    // click.
    const Case cases[] = {
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, CURSOR_NORTH, 4, kGood},
        {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, CURSOR_SOUTH, 6, kGood},
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW, 5, CURSOR_SOUTH, 6, kGood},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, CURSOR_NORTH, 0, kBad},
        // Not below 1.25 times the depth (at least window 0's lower range): 25 here.
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 12, CURSOR_SOUTH, 13, kGood},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 13, CURSOR_SOUTH, 13, kBad},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, CURSOR_EAST, 5, kBad},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 5, CURSOR_UP, 5, kNoClick},
    };
    for (const Case& c : cases) {
        pane(c.view, c.split);
        zoomAt(c.upper);
        s_bTrackBottomZoom = TRUE;
        clicks();
        key(KEYBIT_CURSOR, c.d);
        EXPECT_EQ(win(1).u32UpperDigits, c.upperAfter) << c.view << " " << c.upper << " dir " << c.d;
        EXPECT_EQ(clicks(), c.clicks) << c.view << " " << c.upper << " dir " << c.d;
        // North and south end the bottom tracking even when the pan itself is refused, as from 0
        // or 13. The other directions leave it on.
        EXPECT_EQ(s_bTrackBottomZoom.load(), c.d != CURSOR_NORTH && c.d != CURSOR_SOUTH);
        EXPECT_FALSE(s_bCursorActive);
    }
    // Called up by the show-cursor action, or with bottom lock, the pad moves the sonar cursor.
    for (int i = 0; i < 2; i++) {
        // The first pass sets only the show cursor flag and the second only bottom lock, so each
        // is shown to be enough by itself. The window staying at 5 proves that the press was not
        // used for panning too.
        pane(SONAR_ZOOM_ICE_VIEW_PRIORITY);
        s_bShowCursor = i == 0;
        v.bBottomLockZoom = i == 1;
        s_bCursorActive = FALSE;
        zoomAt(5);
        key(KEYBIT_CURSOR, CURSOR_NORTH);
        EXPECT_TRUE(s_bCursorActive) << i;
        EXPECT_EQ(win(1).u32UpperDigits, 5u) << i;
    }
}

// The last argument of key is the repeat count. A first press with count 1 switches the cursor on
// at x 399, the next one moves it to 400, and a count of 3 then moves it six columns to 406.
TEST_F(Keys, ThePadActivatesThenMovesTheSonarCursor) {
    pane(SONAR_VIEW_PRIORITY);
    cursorWindow(0, 479, 799, 0);
    key(KEYBIT_CURSOR, CURSOR_EAST, 1);
    EXPECT_TRUE(s_bCursorActive);
    EXPECT_EQ(T_N_HISTORY_ptCursorPosition().x, 399) << "the first press only activates";
    EXPECT_EQ(clicks(), kGood);
    key(KEYBIT_CURSOR, CURSOR_EAST, 1);
    EXPECT_EQ(T_N_HISTORY_ptCursorPosition().x, 400);
    EXPECT_EQ(clicks(), kGood);
    key(KEYBIT_CURSOR, CURSOR_EAST, 3);  // repeats move without a click
    EXPECT_EQ(T_N_HISTORY_ptCursorPosition().x, 406);
    EXPECT_EQ(clicks(), kNoClick);
    // While the enhance dialog is open the pad is the dialog's.
    s_bWkEnhanceDialogActive = TRUE;
    key(KEYBIT_CURSOR, CURSOR_EAST, 1);
    EXPECT_EQ(T_N_HISTORY_ptCursorPosition().x, 406);
}

// The history task itself, with the keys mailed as the keyboard task sends them.
// Ends the history task, so that the state it reads can be reset under it.
void shutDownHistoryTask() {
    if (!H_DATABASE_bFetchU32(FCC("TSMG"), nullptr)) return;  // never started
    // L_MBOX_SendWait returns only after the task is done with the message, so the sender still
    // owns it and frees it here.
    auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    m->Cmd = CMD_ID_SHUTDOWN;
    L_MBOX_SendWait(M_HISTORY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    H_MEMORY_vFree(m);
}

class KeysInTask : public CursorTest {
protected:
    void TearDown() override {
        shutDownHistoryTask();
        CursorTest::TearDown();
    }
    // Brings up the history task on the given pane. A failed ASSERT leaves only this function and
    // not the test that called it, so the checks that follow would then run without a task.
    void start(LAYER_ID view, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW) {
        vInitializeAccumulators();
        pane(view, split);
        // The task's registration takes ice mode from the stored key.
        H_DATABASE_bUpdateValueU32(FCC("SICE"), g_sHistory.bFlasherICEOn, P_NORMAL);
        // The mailbox must exist before the task that reads it is started, and before anything is
        // mailed to it.
        L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
        ASSERT_EQ(L_TASK_Start(HISTORYTASK), lsSUCCESS);
        // Waits for the task to signal that it has come up before the three keys below are
        // written. The fixture starts no other task, so it writes those keys itself.
        L_SEMA_Wait(SEMA_TNHIST_WAIT);
        for (const char* k : {"TVUE", "TPNG", "TSNR"})
            H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 1, P_NORMAL);
        sync();
    }
    static void sync() { history_test::vSettleHistoryTask(); }
    // Mails one key as the keyboard task would and waits until the history task has settled, so a
    // case can check the flags on the next line. The message is not freed here, unlike one sent
    // with L_MBOX_SendWait.
    static void mailKey(U32 k, CURSOR_POSITION d, KEY_STATE state = KEY_DOWN, U32 count = 1) {
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        *m = keyMsg(k, d, count, state);
        L_MBOX_Send(M_HISTORY, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0);
        sync();
    }

    // As a member, the clock exists before SetUp and until after TearDown, so it outlasts the
    // history task that TearDown ends.
    tessix_test::TestClock m_clock;
};

// The flasher cursor is a position along the sectors plus a band that moves only with the flasher
// zoom on. The sonar cursor must stay off throughout, although both are driven by the same pad.
TEST_F(KeysInTask, TheIceFlasherCursor) {
    g_sHistory.bFlasherICEOn = TRUE;
    start(SONAR_FLASHER_ICE_PRIORITY);
    sync();
    keyMail();  // the flasher key set of the view change
    struct Step {
        CURSOR_POSITION d;
        KEY_STATE state;
        bool on;
        U16 pos, pressed;
        U8 band;
        Clicks clicks;
    };
    // The rows follow one another: south switches the cursor on at 0 without moving it, two more
    // presses take it to 2, and north brings it back to 1, where it stops. The pressed value is 5
    // after south and 1 after north; a refused east or north-east leaves it as it was.
    const Step steps[] = {
        {CURSOR_NORTH, KEY_DOWN, false, 0, 0, 10, {false, false}},  // off: north does nothing
        {CURSOR_SOUTH, KEY_DOWN, true, 0, 5, 10, kGood},            // south turns it on
        {CURSOR_SOUTH, KEY_DOWN, true, 1, 5, 10, kGood},
        {CURSOR_SOUTH, KEY_DOWN, true, 2, 5, 10, kGood},
        {CURSOR_NORTH, KEY_DOWN, true, 1, 1, 10, kGood},
        {CURSOR_NORTH, KEY_DOWN, true, 1, 1, 10, kBad},  // not below 1
        {CURSOR_EAST, KEY_DOWN, true, 1, 1, 10, kBad},   // the band moves only with the zoom on
        {CURSOR_NORTH_EAST, KEY_DOWN, true, 1, 1, 10, kBad},
    };
    for (const Step& s : steps) {
        clicks();
        mailKey(KEYBIT_CURSOR, s.d, s.state);
        EXPECT_EQ(s_bFlasherCurorOn, s.on) << s.d;
        EXPECT_EQ(s_u16FlasherCursorPos, s.pos) << s.d;
        EXPECT_EQ(s_u8FlasherCursorPressed, s.pressed) << s.d;
        EXPECT_EQ(s_u8FlasherZoomPos, s.band) << s.d;
        EXPECT_EQ(clicks(), s.clicks) << s.d;
    }
    // One registration for all the steps above: the exit key is claimed when the cursor comes on
    // and not again on each move.
    EXPECT_EQ(keyMail(), Mail{kFlasherExit});
    EXPECT_FALSE(s_bCursorActive) << "the sonar cursor is not involved";

    // The release shows the cursor depth for 5 s.
    EXPECT_FALSE(s_bShowCursorData);
    mailKey(KEYBIT_CURSOR, CURSOR_UP, KEY_UP);
    EXPECT_TRUE(s_bShowCursorData);
    EXPECT_EQ(s_u8FlasherCursorPressed, 0);
    EXPECT_GT(L_TIMER_GetRemaining(s_pCursorDataOnTimer), 0u);
    // The timer runs on the test clock, so the clock is moved forward instead of waiting in real
    // time. The 20000 is only an upper bound for the search.
    EXPECT_TRUE(m_clock.advanceUntil([] { return !s_bShowCursorData; }, 20000));

    // The band with the flasher zoom on: east toward 0, west up to 10.
    s_bFlasherZoomOn = TRUE;
    s_u8FlasherZoomPos = 1;
    // Starting from band 1, the second east finds the band at 0 already and leaves it there, and
    // west then goes back to 1.
    const std::pair<CURSOR_POSITION, U8> band[] = {{CURSOR_EAST, 0}, {CURSOR_EAST, 0}, {CURSOR_WEST, 1}};
    for (const auto& b : band) {
        mailKey(KEYBIT_CURSOR, b.first);
        EXPECT_EQ(s_u8FlasherZoomPos, b.second);
    }
    s_u8FlasherZoomPos = 10;
    mailKey(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_EQ(s_u8FlasherZoomPos, 10);
    // The clicks have not been collected since the steps above, so this covers the release and all
    // four band presses. Moves that worked and moves that were refused are both among them, hence
    // kBoth.
    EXPECT_EQ(clicks(), kBoth);

    // The far end of the sectors.
    s_u16FlasherCursorPos = 1021;
    mailKey(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_EQ(s_u16FlasherCursorPos, 1022);
    EXPECT_EQ(clicks(), kGood);
    mailKey(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_EQ(s_u16FlasherCursorPos, 1022);
    EXPECT_EQ(clicks(), kBad);

    mailKey(KEYBIT_EXIT, CURSOR_UP);
    EXPECT_FALSE(s_bFlasherCurorOn);
    EXPECT_EQ(keyMail(), Mail{"-8"});
}

TEST_F(KeysInTask, TheShowCursorActionWakesTheTask) {
    cursorWindow(0, 479, 799, 0);
    start(SONAR_VIEW_PRIORITY);
    T_N_HISTORY_vShowCursor();  // as the menu task calls it
    EXPECT_TRUE(m_clock.advanceUntil([] { return getU32("ICAC") == 1; }));
    // ICAC turning 1 shows that the task has woken, but it may still be busy with the same action.
    // The sync lets it finish before its flags and the position are read.
    sync();
    EXPECT_TRUE(s_bCursorActive);
    EXPECT_EQ(T_N_HISTORY_ptCursorPosition().x, 399);
}

TEST_F(KeysInTask, AFactoryResetTakesTheCursorAway) {
    cursorWindow(0, 479, 799, 0);
    start(SONAR_VIEW_PRIORITY);
    mailKey(KEYBIT_CURSOR, CURSOR_NORTH);
    EXPECT_TRUE(s_bCursorActive);
    // Switched on by hand so that the reset has something to clear. The zoom must go off and its
    // band return to 10, as well as the cursor being taken away.
    s_bFlasherZoomOn = TRUE;
    auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    m->Cmd = CMD_ID_RESET_POS;
    L_MBOX_Send(M_HISTORY, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
    sync();
    EXPECT_FALSE(s_bCursorActive);
    EXPECT_EQ(getU32("ICAC"), 0u);
    EXPECT_FALSE(s_bFlasherZoomOn);
    EXPECT_EQ(s_u8FlasherZoomPos, 10);
}

// The whole path: key device, keyboard task, history task. The keyboard driver's reader thread
// outlives the task and waits on the device for the life of the process (the unit has one), so
// each case runs in a process of its own; a later death test's copy would find the thread's
// memory without its thread.
TESSIX_PROCESS_PER_TEST(KeypadToCursor);

class KeypadToCursor : public CursorTest {
protected:
    void SetUp() override {
        // The two directories are set before the base SetUp runs, so that whatever reads the
        // variables from then on finds the temporary ones and not the real system's.
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_cwd.path().c_str(), 1);
        CursorTest::SetUp();
        // The key is removed so that its return, awaited below, can only mean that the keyboard
        // task started here is up.
        H_DATABASE_vDeleteEntry(FCC("TKBD"));
        // The device is created before the keyboard task starts, so it is already there when the
        // task's driver looks for it.
        m_keys = std::make_unique<tessix_test::KeyDevice>(m_root.path());
        L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
        ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
        ASSERT_TRUE(tessix_test::eventually([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr); }));
    }
    void TearDown() override {
        shutDownHistoryTask();
        HistoryTest::TearDown();
    }
    // Presses and releases one key. Each change is awaited until it has been scanned, because a
    // release that came too early could hide the press from the scan.
    void tap(U32 raw) {
        m_keys->Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        m_keys->Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
    }
    // Returns once the task has handled the mail of this priority or above sent before.
    static void syncTask(MBOX box, PRIORITY priority = KEY_MAIL_PRIORITY) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(box, &m->msghdr, priority, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    // Members are destroyed in reverse order, so the key device, which lives under m_root, goes
    // before the directory does.
    tessix_test::TempDir m_root, m_cwd;
    std::unique_ptr<tessix_test::KeyDevice> m_keys;
    tessix_test::TestClock m_clock;
};

TEST_F(KeypadToCursor, PadAndExitKeysReachTheCursor) {
    vInitializeAccumulators();
    pane(SONAR_VIEW_PRIORITY);
    cursorWindow(0, 479, 799, 0);
    L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
    ASSERT_EQ(L_TASK_Start(HISTORYTASK), lsSUCCESS);
    L_SEMA_Wait(SEMA_TNHIST_WAIT);
    // Written only after the task has signalled on SEMA_TNHIST_WAIT, in the same order as in
    // KeysInTask::start.
    for (const char* k : {"TVUE", "TPNG", "TSNR"})
        H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 1, P_NORMAL);
    // The settings notices the task asked for at start-up are handled first: a late view notice
    // would take the cursor away again.
    syncTask(M_HISTORY, MSG_PRIORITY_NORMAL);
    // The pane's keys, as the history registers them when the view is chosen; the keyboard
    // task must hold them before the first key.
    vCheckKeyRegistration(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    // Registrations travel as mail, so the keyboard task has to work through its mailbox first. A
    // key tapped before that might not be passed on to the history.
    syncTask(M_KEYB);

    tap(DKEY_CURSOR_RIGHT);
    ASSERT_TRUE(m_clock.advanceUntil([] { return getU32("ICAC") == 1; }));
    // The keyboard task is drained first because it feeds the history task. In the other order, a
    // key message could still reach the history after its own drain.
    syncTask(M_KEYB);
    syncTask(M_HISTORY);
    // The first press only activates the cursor, at the centre.
    const POINT centre = T_N_HISTORY_ptCursorPosition();
    EXPECT_EQ(centre.x, 399);
    EXPECT_EQ(centre.y, 239);
    tap(DKEY_CURSOR_UP);
    // The y coordinate grows upwards, so the up key must give a larger value than the centre's
    // 239. The x coordinate is compared afterwards to show that the move was purely vertical.
    ASSERT_TRUE(m_clock.advanceUntil([&] { return T_N_HISTORY_ptCursorPosition().y > centre.y; }));
    syncTask(M_HISTORY);
    EXPECT_EQ(T_N_HISTORY_ptCursorPosition().x, centre.x);
    EXPECT_EQ(getS32("ICPY"), T_N_HISTORY_ptCursorPosition().y) << "the readouts follow the cursor";

    tap(DKEY_EXIT);  // the cursor holds the exit key while it is on
    // ICAC is the published sign that the cursor is off. The history mailbox is drained after it,
    // so that the internal flag is read only when the exit key has been fully handled.
    ASSERT_TRUE(m_clock.advanceUntil([] { return getU32("ICAC") == 0; }));
    syncTask(M_HISTORY);
    EXPECT_FALSE(s_bCursorActive);
}

}  // namespace
