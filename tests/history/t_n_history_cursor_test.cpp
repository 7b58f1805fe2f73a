/*
 * Drives the history cursor through its life: which panes accept it, switching it on and off,
 * moving it, and handing the show request from the menu task to the history task. State lives in
 * file-level flags, the database and g_sHistory, so a test first sets the view with pane() and the
 * cursor's bounds with cursorWindow(), then calls the module. Key registrations are read as text
 * from keyMail(), which hands over what has gathered since the last read, so the order of reads
 * matters.
 */
#include "history/t_n_history_cursor.h"

#include "history/cursor_fixture.h"
#include "runtime/system_state.h"

namespace {

using history_test::CursorTest;
using history_test::kGood;
using history_test::kNoClick;

// Registrations as the fixture prints them.
const std::string kCursorExit = "+8 2 1 1 2 3", kZoomKeys = "+96 2 0 0 3 3";

class Cursor : public CursorTest {};

TEST_F(Cursor, PaneSets) {
    // One row names a pane and the answer expected from each of the five view tests. The sets
    // overlap: pane 61/3 takes the cursor and counts as both side and down, while 37/2 is a down
    // pane without a cursor.
    struct Case {
        S32 view, split;
        bool cursor, side, down, zoomRange, flasher;
    };
    const Case cases[] = {
        {21, 1, true, false, false, false, false},  {22, 2, true, false, false, false, false},
        {23, 3, true, false, true, false, false},   {24, 1, true, true, false, false, false},
        {26, 2, true, false, false, false, false},  {26, 3, true, false, true, false, false},
        {32, 1, true, false, false, true, false},   {33, 1, true, false, false, false, false},
        {36, 3, true, true, false, false, false},   {37, 2, false, false, true, false, false},
        {39, 2, true, true, false, false, false},   {39, 3, true, false, true, false, false},
        {41, 1, false, false, false, false, false}, {53, 2, true, false, false, false, false},
        {53, 3, false, false, false, false, false}, {54, 2, true, false, true, false, false},
        {54, 3, false, false, false, false, false}, {29, 2, true, false, false, false, false},
        {29, 3, true, false, false, false, false},  {59, 3, true, false, true, false, false},
        {59, 2, false, false, false, false, false}, {61, 3, true, true, true, false, false},
        {61, 2, false, false, false, false, false}, {68, 2, false, false, false, false, true},
        {68, 3, true, false, false, false, false},  {69, 2, false, false, false, false, true},
        {69, 3, true, false, false, true, false},   {70, 1, false, false, false, false, true},
        {72, 1, true, false, false, true, false},   {76, 2, false, false, false, false, true},
        {77, 2, true, false, false, false, false},  {56, 2, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        const LAYER_ID v = (LAYER_ID)c.view;
        const SPLIT_WINDOW_TYPE s = (SPLIT_WINDOW_TYPE)c.split;
        EXPECT_EQ(T_N_HISTORY_bIsMyCursorView(v, s), c.cursor) << c.view << "/" << c.split;
        EXPECT_EQ(T_N_HISTORY_bIsLatrelImageView(v, s), c.side) << c.view << "/" << c.split;
        EXPECT_EQ(T_N_HISTORY_bIsNadrelImageView(v, s), c.down) << c.view << "/" << c.split;
        EXPECT_EQ(T_N_HISTORY_bIsZoomRangeView(v, s), c.zoomRange) << c.view << "/" << c.split;
        EXPECT_EQ(T_N_HISTORY_bIsFlasherView(v, s), c.flasher) << c.view << "/" << c.split;
    }
    // The side-looking view takes no cursor when side transducer 3 is in use; -3 is the screen's.
    setU32("YST3", 3);
    EXPECT_FALSE(T_N_HISTORY_bIsMyCursorView(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW));
    setView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
    // The unknown values stand for the current view and split, here the left pane. An explicit
    // right pane is not replaced, so the second call asks about the other half and gets FALSE.
    EXPECT_TRUE(T_N_HISTORY_bIsMyCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
    EXPECT_FALSE(T_N_HISTORY_bIsMyCursorView(UNKNOWN_VIEW, SPLIT_RIGHT_WINDOW));
}

TEST_F(Cursor, ActivationCentresTheCursorTakesExitAndClearsTheInsetZoom) {
    struct Case {
        LAYER_ID view;
        DATA_BOXES_OPTION boxes;
        U32 readouts;  // "VKRO"
        S32 x;
    };
    // The pane is x 0..799, y 0..479; a data-box column covers its left 160 pixels.
    const Case cases[] = {
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, 0, 399},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_ON, 0, 479},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OVERLAY, 0, 399},
        {SONAR_SIDEVIEW, DATA_BOXES_ON, 0, 399},
        {SONAR_SIDEVIEW, DATA_BOXES_ON, 1, 479},
        {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, DATA_BOXES_ON, 0, 399},
    };
    for (const Case& c : cases) {
        // After the first case the cursor is still on from the one before, so the state is reset
        // to make this a first activation again.
        resetCursorModules();
        pane(c.view);
        g_sHistory.eDataBoxOption = c.boxes;
        setU32("VKRO", c.readouts);
        // A step of 2 is preset so that the check for 0 below proves that activation cleared it.
        setU32("IWKZ", 2);
        cursorWindow(0, 479, 799, 0);
        T_N_HISTORY_vSetCursorActive();
        // The centre is (left + right) / 2 rounded down: (0 + 799) / 2 = 399, or (160 + 799) / 2 =
        // 479 when the data boxes take space from the pane. For y it is 479 / 2 = 239.
        EXPECT_EQ(T_N_HISTORY_ptCursorPosition().x, c.x) << c.view;
        EXPECT_EQ(T_N_HISTORY_ptCursorPosition().y, 239);
        EXPECT_TRUE(s_bCursorActive);
        EXPECT_EQ(getU32("ICAC"), 1u);
        EXPECT_EQ(getU32("IWKZ"), 0u);
        EXPECT_EQ(keyMail(), std::vector<std::string>{kCursorExit}) << c.view;
    }
    // The cursor of the last case is still on, and its mail was read in the loop, so the removal
    // of the exit key is what remains.
    vMakeCursorInactive();
    EXPECT_FALSE(s_bCursorActive);
    EXPECT_EQ(getU32("ICAC"), 0u);
    EXPECT_EQ(keyMail(), std::vector<std::string>{"-8"});
}

TEST_F(Cursor, TheDownLookingPaneLendsItsZoomKeysToTheCursorZoom) {
    pane(NADRELIMAGING_VIEW_PRIORITY);
    cursorWindow(0, 479, 799, 0);
    T_N_HISTORY_vSetCursorActive();
    EXPECT_EQ(keyMail(), (std::vector<std::string>{kCursorExit, kZoomKeys}));
    vMakeCursorInactive();
    EXPECT_EQ(keyMail(), (std::vector<std::string>{"-8", "-96"}));
    // With the pane's own zoom registration in place the keys stay where they are.
    vCheckKeyRegistration(NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    // Discards the pane's own registrations, so the next read shows what the cursor adds and
    // removes.
    keyMail();
    T_N_HISTORY_vSetCursorActive();
    vMakeCursorInactive();
    EXPECT_EQ(keyMail(), (std::vector<std::string>{kCursorExit, "-8"}));
}

TEST_F(Cursor, PlaybackPausesWhileTheCursorIsOn) {
    pane(SONAR_VIEW_PRIORITY);
    setU32("CCST", STATE_PLAYBACK);
    setU32("CPSP", 9);
    T_N_HISTORY_vSetCursorActive();
    EXPECT_EQ(getU32("CPSP"), 6u);
    // A second activation must not save the paused mode 6 over the remembered 9, or playback would
    // stay paused after the cursor goes.
    T_N_HISTORY_vSetCursorActive();  // shown again by the menu action
    EXPECT_EQ(getU32("CPSP"), 6u);
    vMakeCursorInactive();
    EXPECT_EQ(getU32("CPSP"), 9u) << "the mode before the first activation comes back";
    // Outside playback the mode is left alone.
    setU32("CCST", STATE_NORMAL_RUN);
    setU32("CPSP", 8);
    T_N_HISTORY_vSetCursorActive();
    vMakeCursorInactive();
    EXPECT_EQ(getU32("CPSP"), 8u);
}

TEST_F(Cursor, Moves) {
    // The step is one pixel for a count of 0 or 1 and two pixels per count above that, up to 200:
    // count 7 moves 14, while count 150 would be 300 and moves 200. Diagonals apply the step to
    // both axes, and north adds to y.
    struct Case {
        LAYER_ID view;
        DATA_BOXES_OPTION boxes;
        POINT from;
        CURSOR_POSITION d;
        U32 count;
        POINT to;
    };
    // Pane x 0..799, y 0..479; "SSZW" 320 puts the zoom window's edge at 476..480.
    const Case cases[] = {
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_NORTH, 1, {300, 201}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_NORTH, 0, {300, 201}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_SOUTH, 2, {300, 196}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_NORTH_EAST, 7, {314, 214}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_SOUTH_WEST, 3, {294, 194}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_NORTH_WEST, 1, {299, 201}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_SOUTH_EAST, 1, {301, 199}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 240}, CURSOR_WEST, 100, {100, 240}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {500, 240}, CURSOR_WEST, 150, {300, 240}},  // capped at 200
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 470}, CURSOR_NORTH, 9, {300, 479}},   // held in the pane
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {3, 5}, CURSOR_SOUTH_WEST, 50, {0, 0}},
        {SONAR_VIEW_PRIORITY, DATA_BOXES_OFF, {300, 200}, CURSOR_UP, 1, {300, 200}},
        {SONAR_ZOOM_VIEW_PRIORITY, DATA_BOXES_OFF, {476, 100}, CURSOR_EAST, 1, {480, 100}},
        {SONAR_ZOOM_VIEW_PRIORITY, DATA_BOXES_OFF, {475, 100}, CURSOR_EAST, 1, {476, 100}},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, DATA_BOXES_OFF, {470, 100}, CURSOR_NORTH_EAST, 4, {480, 108}},
        {SONAR_ZOOM_VIEW_PRIORITY, DATA_BOXES_OFF, {481, 100}, CURSOR_WEST, 2, {477, 100}},
        {SONAR_DUAL_BEAM_VIEW_PRIORITY, DATA_BOXES_OFF, {397, 100}, CURSOR_EAST, 1, {401, 100}},
        {SONAR_DUAL_BEAM_VIEW_PRIORITY, DATA_BOXES_OFF, {401, 100}, CURSOR_WEST, 1, {397, 100}},
        {SONAR_DUAL_BEAM_VIEW_PRIORITY, DATA_BOXES_OFF, {396, 100}, CURSOR_EAST, 3, {402, 100}},
        {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, DATA_BOXES_ON, {477, 100}, CURSOR_SOUTH_EAST, 1, {481, 99}},
        {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, DATA_BOXES_ON, {482, 100}, CURSOR_WEST, 2, {477, 100}},
        {SONAR_DUAL_BEAM_VIEW_PRIORITY, DATA_BOXES_ON, {397, 100}, CURSOR_EAST, 1, {398, 100}},
    };
    setU32("SSZW", 320);
    for (const Case& c : cases) {
        pane(c.view);
        g_sHistory.eDataBoxOption = c.boxes;
        cursorWindow(0, 479, 799, 0);
        T_N_HISTORY_vSetCursorPosition(c.from);
        // A step that ends on the dual-beam divider is carried across it: 397 + 1 = 398 goes on to
        // 401, and 401 - 1 = 400 goes back to 397, while 396 + 6 = 402 is already past it. With
        // data boxes the divider moves from about 399 to about 479, so 398 is an ordinary position
        // there.
        vMoveSonarCursor(c.d, c.count);
        const POINT p = T_N_HISTORY_ptCursorPosition();
        EXPECT_EQ(p.x, c.to.x) << c.view << " from " << c.from.x << "," << c.from.y << " dir " << c.d;
        EXPECT_EQ(p.y, c.to.y) << c.view << " from " << c.from.x << "," << c.from.y << " dir " << c.d;
    }
}

TEST_F(Cursor, TheShowCursorActionIsCarriedOutByTheHistoryTask) {
    pane(SONAR_VIEW_PRIORITY);
    cursorWindow(0, 479, 799, 0);
    T_N_HISTORY_vShowCursor();  // as the menu task runs it
    // The menu task gets its click and sets a flag, but the cursor is still off: the switch itself
    // waits for T_N_HISTORY_vServiceShowCursor().
    EXPECT_EQ(clicks(), kGood);
    EXPECT_TRUE(s_bShowCursor);
    EXPECT_FALSE(s_bCursorActive);
    EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_MBOX_HISTORY), -lsSEMA_DONE) << "the task is woken";
    L_SEMA_SetPending(SEMA_MBOX_HISTORY);
    T_N_HISTORY_vServiceShowCursor();
    EXPECT_TRUE(s_bCursorActive);
    EXPECT_EQ(getU32("ICAC"), 1u);
    // The request was used up by the first call, so this one registers no second exit key.
    T_N_HISTORY_vServiceShowCursor();  // once only
    EXPECT_EQ(keyMail(), std::vector<std::string>{kCursorExit});
    EXPECT_EQ(clicks(), kNoClick);
}

}  // namespace
