#include "view/t_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "fixtures/key_device.h"
#include "fixtures/test_runtime.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "platform/dd_keyboard.h"
#include "platform/h_backlight.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/system_state.h"
#include "view/u_keyboard.h"
#include "view/view_fixture.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;

constexpr const char* kBrightness = "/sys/class/backlight/pwm-backlight/brightness";
constexpr const char* kRun = "/sys/class/pwm/ehrpwm.2:0/run";

// A pixel of the power-key menu's interior (four rows, no data-box column), left of the titles.
constexpr PIXEL kMenuX = 270, kMenuY = 300;

U32 fetch(FOURCHARID key) {
    U32 v = 0xFFFFFFFF;
    H_DATABASE_bFetchU32(key, &v);
    return v;
}

void set(FOURCHARID key, U32 value) {
    H_DATABASE_bUpdateValueU32(key, value, P_NORMAL);
}

// The display and view tasks, the backlight's sysfs files as plain files.
class DisplayTask : public tessix_test::ViewTaskTest {
protected:
    void startDisplay() override {
        for (const char* f : {kBrightness, kRun}) {
            const std::string path = m_root->path() + f;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            tessix_test::writeFile(path, "");
        }
        ASSERT_TRUE(G_TRUETYPE_bInit());
        L_MBOX_DefineSema(M_DISPLAY, SEMA_MBOX_DISPLAY);
        ASSERT_EQ(L_TASK_Start(DISPTASK), lsSUCCESS);
        ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DISPINIT_COMPLETE, 10000), lsSUCCESS);
        H_BACKLIGHT_vSetup(M_DISPLAY);
    }

    std::string sysfs(const char* f) const { return tessix_test::readFile(m_root->path() + f); }

    static void send(GENERIC_MESSAGE* m) {
        L_MBOX_SendWait(M_DISPLAY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    }

    // A key event as the keyboard task mails it; returns once the task has handled it.
    static void key(U32 bit, KEY_STATE state = KEY_DOWN, CURSOR_POSITION cursor = CURSOR_UP) {
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        m->Header.Cmd = CMD_ID_KEY_CHANGE;
        m->key = bit;
        m->state = state;
        m->cursor = cursor;
        send(&m->Header);
        H_MEMORY_vFree(m);
    }
    static void cursor(CURSOR_POSITION direction) { key(KEYBIT_CURSOR, KEY_DOWN, direction); }

    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        send(m);
        H_MEMORY_vFree(m);
    }

    static bool menuRegistered() {
        sync();
        return T_VIEW_bIsLayerActive(CONTRAST_LAYER);
    }

    // Which click a key gave: 1 good, -1 bad, 0 none.
    static int clickOf(const std::function<void()>& act) {
        L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
        L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
        act();
        const bool good = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == lsSUCCESS;
        const bool bad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == lsSUCCESS;
        return good ? (bad ? 2 : 1) : (bad ? -1 : 0);
    }

    // Opens the menu with sonar, backlight, night mode and standby.
    void openFourItemMenu() {
        set(FCC("SQCD"), 1);
        set(FCC("SSEN"), 1);
        key(KEYBIT_POWER);
        ASSERT_TRUE(menuRegistered());
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(DisplayTask);

TEST_F(DisplayTask, PublishesItselfAndSeedsItsSettings) {
    U32 v = 0;
    DB_ATTRIBUTES a = {};
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("TDSP"), &v, nullptr, &a));
    EXPECT_EQ(v, (U32)M_DISPLAY);
    EXPECT_EQ(a.DataType, D_MAILBOX);
    EXPECT_TRUE(H_DATABASE_bFetch(FCC("DSFB"), nullptr));
    EXPECT_EQ(fetch(FCC("SPAL")), 1u);
    EXPECT_EQ(fetch(FCC("SICE")), 0u);
    EXPECT_EQ(fetch(FCC("CSBM")), 0u);
    // The backlight set-up follows "SBAK" through the display task.
    EXPECT_EQ(sysfs(kBrightness), "250");
    set(FCC("SBAK"), 4);
    EXPECT_TRUE(eventually([&] { return sysfs(kBrightness) == "25"; }));
}

TEST_F(DisplayTask, FollowsTheSystemStateWithBacklightAndPalette) {
    const struct {
        SYSTEM_STATE state;
        bool full;
    } kCases[] = {{STATE_NORMAL_RUN, false},
                  {STATE_POINT_OF_SALE, true},
                  {STATE_SIMULATION, false},
                  {STATE_INLINE_TEST, true},
                  {STATE_BURN_IN, true}};
    for (const auto& c : kCases) {
        set(FCC("SBAK"), 3);
        set(FCC("SPAL"), 3);
        set(FCC("CCST"), c.state);
        command(CMD_ID_USER_TEST);  // the change notice is handled
        EXPECT_EQ(fetch(FCC("SBAK")), c.full ? 10u : 3u) << "state " << c.state;
        EXPECT_EQ(fetch(FCC("SPAL")), c.full ? 1u : 3u) << "state " << c.state;
    }
    EXPECT_TRUE(eventually([&] { return sysfs(kBrightness) == "250"; }));
}

TEST_F(DisplayTask, PowerOpensTheMenuAndExitClosesItFromTheFirstRow) {
    // Not before the quick set-up is done.
    key(KEYBIT_POWER);
    EXPECT_FALSE(menuRegistered());
    set(FCC("SBAK"), 7);
    openFourItemMenu();
    EXPECT_TRUE(eventually([] { return shownPixel(kMenuX, kMenuY) == gCOLOR_pcolColorTable[237]; }));

    // EXIT away from the first row goes back to it; on the first row it closes.
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(clickOf([] { key(KEYBIT_EXIT); }), 1);
    EXPECT_TRUE(menuRegistered());
    key(KEYBIT_EXIT);
    EXPECT_FALSE(menuRegistered());
    EXPECT_TRUE(eventually([] { return shownPixel(kMenuX, kMenuY) == gCOLOR_pcolColorTable[34]; }));
    EXPECT_EQ(fetch(FCC("SBAK")), 7u);
}

TEST_F(DisplayTask, CursorKeysEditTheHighlightedItem) {
    set(FCC("SBAK"), 5);
    openFourItemMenu();
    // Sonar: already on, so right is refused; left turns it off.
    EXPECT_EQ(clickOf([] { cursor(CURSOR_EAST); }), -1);
    EXPECT_EQ(fetch(FCC("SSEN")), 1u);
    EXPECT_EQ(clickOf([] { cursor(CURSOR_WEST); }), 1);
    EXPECT_EQ(fetch(FCC("SSEN")), 0u);
    EXPECT_EQ(clickOf([] { cursor(CURSOR_NORTH_EAST); }), -1);

    // Backlight: one step up; a changed backlight is kept when the menu closes.
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_EAST);
    EXPECT_EQ(fetch(FCC("SBAK")), 6u);
    // Night mode dims the backlight with it once the menu is drawn.
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_EAST);
    EXPECT_EQ(fetch(FCC("SPAL")), 3u);
    EXPECT_EQ(clickOf([] { cursor(CURSOR_EAST); }), -1);
    key(KEYBIT_POWER);
    key(KEYBIT_POWER);
    EXPECT_FALSE(menuRegistered());
    EXPECT_EQ(fetch(FCC("SBAK")), 6u);
    // Other keys are refused while the menu is open.
    openFourItemMenu();
    EXPECT_EQ(clickOf([] { key(KEYBIT_MARK); }), -1);
}

TEST_F(DisplayTask, StandbyDarkensTheScreenUntilPower) {
    openFourItemMenu();
    // The highlight wraps from the first row to the last, standby.
    cursor(CURSOR_NORTH);
    cursor(CURSOR_EAST);
    EXPECT_EQ(fetch(FCC("CSBM")), 1u);
    EXPECT_EQ(sysfs(kRun), "0");
    EXPECT_FALSE(menuRegistered());
    // Only POWER counts in standby.
    EXPECT_EQ(clickOf([] { cursor(CURSOR_WEST); }), 0);
    EXPECT_EQ(fetch(FCC("SSEN")), 1u);
    EXPECT_EQ(clickOf([] { key(KEYBIT_POWER); }), 1);
    EXPECT_EQ(fetch(FCC("CSBM")), 0u);
    EXPECT_EQ(sysfs(kRun), "1");
    EXPECT_FALSE(menuRegistered());
    // An alarm may end standby too.
    T_DISPLAY_vStandbyMode(TRUE);
    T_DISPLAY_vStandbyMode(FALSE);
    EXPECT_EQ(fetch(FCC("CSBM")), 0u);
}

TEST_F(DisplayTask, SevenItemsWrapToTheLastRow) {
    set(FCC("SOFC"), 1);
    set(FCC("SICE"), 1);
    openFourItemMenu();
    // With seven items the last one is still standby.
    cursor(CURSOR_NORTH);
    sync();
    cursor(CURSOR_EAST);
    EXPECT_EQ(fetch(FCC("CSBM")), 1u);
    key(KEYBIT_POWER);
    // Down from the sixth row scrolls; down from the last wraps to the first (Dovrig: an action).
    openFourItemMenu();
    for (int i = 0; i < 7; i++) cursor(CURSOR_SOUTH);
    EXPECT_EQ(clickOf([] { cursor(CURSOR_EAST); }), -1);
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(clickOf([] { cursor(CURSOR_WEST); }), 1);  // sonar off
    EXPECT_EQ(fetch(FCC("SSEN")), 0u);
}

TEST_F(DisplayTask, JigChargeLightsTheScreenAndExitEndsIt) {
    set(FCC("SICE"), 1);
    set(FCC("SBAK"), 4);
    openFourItemMenu();
    cursor(CURSOR_SOUTH);                                 // jig charge follows sonar in ice mode
    EXPECT_EQ(clickOf([] { cursor(CURSOR_WEST); }), -1);  // only extends a running charge
    cursor(CURSOR_EAST);
    EXPECT_EQ(fetch(FCC("SBAK")), 10u);
    // The jig-charge screen covers the menu.
    EXPECT_TRUE(eventually([] {
        T_VIEW_vRequestExpeditedViewUpdate();
        return shownPixel(kMenuX, kMenuY) != gCOLOR_pcolColorTable[237] &&
               shownPixel(kMenuX, kMenuY) != gCOLOR_pcolColorTable[34];
    }));
    cursor(CURSOR_WEST);  // ten seconds more
    key(KEYBIT_EXIT);
    EXPECT_EQ(fetch(FCC("SBAK")), 4u);
    EXPECT_TRUE(menuRegistered());
}

TEST_F(DisplayTask, PointOfSaleOpensWithoutSetUpAndNotesPresses) {
    set(FCC("CCST"), STATE_POINT_OF_SALE);
    command(CMD_ID_USER_TEST);
    set(FCC("CKCK"), 0);
    key(KEYBIT_POWER);
    EXPECT_TRUE(menuRegistered());
    EXPECT_EQ(fetch(FCC("CKCK")), 1u);
    key(KEYBIT_CURSOR, KEY_UP);
    EXPECT_EQ(fetch(FCC("CKCK")), 0u);
    // A factory reset closes the menu.
    command(CMD_ID_RESET_POS);
    EXPECT_FALSE(menuRegistered());
    EXPECT_EQ(fetch(FCC("SPAL")), 1u);
}

TEST_F(DisplayTask, PresentsBitmapsAndBlanksAtShutdown) {
    BITMAP* b = G_BUFFERS_pCreateFullScreenBitmapHeader();
    b->pBuffer = H_DISPLAY_pu32GetDisplayBuffer();
    ASSERT_NE(b->pBuffer, nullptr);
    G_BMP_vSet(b, 0x07E0);
    auto* m = static_cast<MSG_DISPLAY_SCREEN*>(H_MEMORY_pvCalloc(1, sizeof(MSG_DISPLAY_SCREEN)));
    m->header.Cmd = CMD_ID_DISPLAY_SCREEN;
    m->pBitmap = b;
    send(&m->header);
    H_MEMORY_vFree(m);
    EXPECT_EQ(shownPixel(10, 10), 0x07E0);
    command(CMD_ID_SHUTDOWN);
    EXPECT_EQ(shownPixel(10, 10), 0x0000);
}

// A stored sonar value above on reads as on and is written back as 1, whether the sonar row is
// highlighted (its selector) or not (its value text).
TEST_F(DisplayTask, SonarValueAboveOnIsCorrectedOnEitherRow) {
    set(FCC("SQCD"), 1);
    for (bool highlighted : {true, false}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "not highlighted");
        key(KEYBIT_POWER);
        ASSERT_TRUE(menuRegistered());
        if (!highlighted) cursor(CURSOR_SOUTH);
        set(FCC("SSEN"), 2);
        EXPECT_TRUE(eventually([] {
            T_VIEW_vRequestExpeditedViewUpdate();
            return fetch(FCC("SSEN")) == 1;
        }));
        if (!highlighted) cursor(CURSOR_NORTH);
        // Already on: right is refused and the value stays.
        EXPECT_EQ(clickOf([] { cursor(CURSOR_EAST); }), -1);
        EXPECT_EQ(fetch(FCC("SSEN")), 1u);
        key(KEYBIT_POWER);
        ASSERT_FALSE(menuRegistered());
    }
}

// The view task goes on drawing while the display task blanks for power-down: none of its later
// frames reaches the screen.
TEST_F(DisplayTask, NoViewFrameIsShownAfterThePowerDownBlanking) {
    const COLOR noView = gCOLOR_pcolColorTable[34];
    ASSERT_NE(noView, 0);
    ASSERT_TRUE(eventually([&] {
        T_VIEW_vRequestExpeditedViewUpdate();
        return shownPixel(10, 10) == noView;
    }));
    command(CMD_ID_SHUTDOWN);
    const U32 pans = DD_DISPLAY_PC_u32PanCount();
    T_VIEW_s32RefreshesSinceLastRequest();  // counts from here
    for (int i = 0; i < 100; i++) {
        T_VIEW_vRequestExpeditedViewUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        ASSERT_EQ(shownPixel(10, 10), 0x0000) << "round " << i;
    }
    // The view task was still asked to draw; nothing was flipped to.
    EXPECT_GT(T_VIEW_s32RefreshesSinceLastRequest(), 0);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), pans);
}

// Keys typed into the key device reach the menu through the keyboard task.
TEST_F(DisplayTask, PowerKeyFromTheKeypad) {
    KeyDevice keys(m_root->path());
    L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
    ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
    set(FCC("SQCD"), 1);
    // The display task takes POWER once the keyboard task is there.
    auto tap = [&](U32 raw) {
        keys.Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        tessix_test::sleepMs(100);
        keys.Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
        tessix_test::sleepMs(100);
    };
    ASSERT_TRUE(eventually([] { return T_DISPLAY_bPowerKeyRegistered(); }));
    // The registration is mail to the keyboard task; the probe queues behind it.
    auto* probe = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    probe->Cmd = CMD_ID_USER_TEST;
    L_MBOX_SendWait(M_KEYB, &probe->msghdr, KEY_MAIL_PRIORITY, SEMA_USER_TEST);
    H_MEMORY_vFree(probe);
    tap(DKEY_POWER);
    EXPECT_TRUE(eventually([] { return shownPixel(kMenuX, kMenuY) == gCOLOR_pcolColorTable[237]; }));
    tap(DKEY_EXIT);
    EXPECT_TRUE(eventually([] { return shownPixel(kMenuX, kMenuY) == gCOLOR_pcolColorTable[34]; }));
}

}  // namespace
