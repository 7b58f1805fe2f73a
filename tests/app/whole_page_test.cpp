// The whole unit started as scripts/run starts it: every view it registers paints its whole page.
// Pages leased for a frame are filled with a marker colour first; a marker pixel on a presented
// page is a pixel of an older frame that the view left standing. A PC announcing itself on the
// service port brings its page whole, whatever menu was open.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/t_startup.h"
#include "fixtures/key_device.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_color.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "platform/dd_display_pc.h"
#include "platform/dd_keyboard.h"
#include "platform/dd_lcd.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "sensors/t_uart.h"
#include "view/t_view.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::TempDir;

constexpr U16 kMarker = 0xF81F;
constexpr U32 kTransducer = 31;   // 2D, side-looking and down-looking imaging
constexpr U32 kTransducer2D = 1;  // 2D only

U32 fetch(const char (&k)[5]) {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v);
    return v;
}

class WholePage : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        setenv("TESSIX_SONAR", "sim", 1);
        unsetenv("TESSIX_SCREENSHOT");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        H_DATABASE_bUpdateValueU32(FCC("SENU"), 12345, P_NORMAL);  // a unit that left the factory
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        MAIN_vStart();
    }
    void TearDown() override { DD_LCD_vFillLeasedPages(FALSE, 0); }

    void tap(U32 raw) {
        m_keys->Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        m_keys->Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
    }
    // The key tapped again until cond: the scan took it, but the screen that takes it may not have
    // been up yet. Each tap waits long for cond: a second tap that the first already did is a key
    // too many.
    bool tapUntil(U32 raw, const std::function<bool()>& cond) {
        for (int i = 0; i < 3; i++) {
            tap(raw);
            if (eventually(cond, 20000)) return true;
        }
        return false;
    }

    // Background views in list order, each shown by its display key.
    static std::vector<LAYER_ID> views() {
        std::vector<LAYER_ID> out;
        std::vector<FOURCHARID> keys;
        L_MUTEX_LockWait(RES_VIEW_LIST);
        for (const LAYER_ITEM* p = T_VIEW_psLayerList(); p; p = p->next) {
            if (p->where_used != USED_BY_NONE) continue;
            out.push_back(p->layer);
            if (p->fcidDisplay) keys.push_back(p->fcidDisplay);
        }
        L_MUTEX_Unlock(RES_VIEW_LIST);
        for (FOURCHARID k : keys) H_DATABASE_bUpdateValueU32(k, 1, P_NORMAL);
        return out;
    }

    // Marker pixels on a page presented after two more frames of the current view.
    static size_t markerShown() {
        const U32 pans = DD_DISPLAY_PC_u32PanCount();
        EXPECT_TRUE(eventually([pans] {
            T_VIEW_vRequestExpeditedViewUpdate();
            return DD_DISPLAY_PC_u32PanCount() >= pans + 2;
        }));
        std::vector<U16> page(800 * 480);
        H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(page.data()));
        return (size_t)std::count(page.begin(), page.end(), kMarker);
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
};

// The unit's tasks run for the life of the process.
TESSIX_PROCESS_PER_TEST(WholePage);

TEST_F(WholePage, EveryViewOfANormalStartPaintsTheWholePage) {
    DD_LCD_vFillLeasedPages(TRUE, kMarker);
    ASSERT_TRUE(eventually([] { return (bool)bStartupTaskInitialized; }, 30000));
    // The start-up screens: splash, start menu, chart disclaimer.
    EXPECT_EQ(markerShown(), 0u) << "splash";
    ASSERT_TRUE(tapUntil(DKEY_MENU, [] { return fetch("CVEW") == STARTUP_MENU_VIEW_PRIORITY; }));
    EXPECT_EQ(markerShown(), 0u) << "start menu";
    ASSERT_TRUE(
        tapUntil(DKEY_CURSOR_RIGHT, [] { return fetch("CVEW") == STARTUP_CHART_DISCLAIMER; }));  // Normal
    EXPECT_EQ(markerShown(), 0u) << "chart disclaimer";
    // The disclaimer accepted.
    ASSERT_TRUE(tapUntil(DKEY_EXIT, [] { return fetch("CMNU") == QUICK_SETUP_MENU; }));
    EXPECT_EQ(markerShown(), 0u) << "quick set-up over view " << fetch("CVEW") << " drawn "
                                 << T_VIEW_eCurrentLayer();
    // The quick set-up closed.
    ASSERT_TRUE(tapUntil(DKEY_EXIT, [] { return fetch("SQCD") == 1 && fetch("CCST") == STATE_NORMAL_RUN; }));
    EXPECT_EQ(markerShown(), 0u) << "first view " << fetch("CVEW");

    // A receiver with a fix: the chart panes of the split views draw around the boat. Without one
    // they would raise the "No GPS Receiver Connected" note, whose alarm takes the keys (MENU below).
    H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5591295, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), 1113195, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 30.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // The sonar views come with the transducer chosen; one with both imaging beams brings most.
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), kTransducer, P_NORMAL);
    ASSERT_TRUE(eventually([] { return T_VIEW_bIsLayerActive(SONAR_VIEW_PRIORITY); }, 60000));
    const std::vector<LAYER_ID> all = views();
    for (LAYER_ID v : all) {
        T_VIEW_vWriteCurrentView(v);
        EXPECT_TRUE(eventually([v] { return T_VIEW_eCurrentLayer() == v; })) << "view " << v;
        EXPECT_EQ(markerShown(), 0u) << "view " << v;
    }

    // Over the sonar view: a message box, then the main menu, under which the transducer changes
    // (as from the Sonar tab), which takes views away and brings others.
    T_VIEW_vWriteCurrentView(SONAR_VIEW_PRIORITY);
    ASSERT_TRUE(eventually([] { return T_VIEW_eCurrentLayer() == SONAR_VIEW_PRIORITY; }));
    T_MESSAGEBOX_vSetupBasicMessage("Whole page", 2);
    EXPECT_EQ(markerShown(), 0u) << "message box";
    ASSERT_TRUE(
        tapUntil(DKEY_MENU, [] { return fetch("CMNU") == MAIN_MENU || fetch("CMNU") == ESKERRIT_MENU; }));
    EXPECT_EQ(markerShown(), 0u) << "menu " << fetch("CMNU");
    // The views as they stand now: those the first transducer brought late are not in the list above.
    const std::vector<LAYER_ID> before = views();
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), kTransducer2D, P_NORMAL);
    ASSERT_TRUE(eventually(
        [&before] {
            return std::any_of(before.begin(), before.end(),
                               [](LAYER_ID v) { return !T_VIEW_bIsLayerActive(v); });
        },
        60000));  // the history task's redraws behind it take seconds each under ThreadSanitizer
    EXPECT_EQ(markerShown(), 0u) << "menu over view " << T_VIEW_eCurrentLayer() << " after the change";
}

// A first start: the quick set-up is open when a PC announces itself on port 2. The "PC Connect"
// page is white above its notice at the bottom, with no menu left over it.
TEST_F(WholePage, ThePcConnectPageIsDrawnWholeOverAnOpenMenu) {
    ASSERT_TRUE(eventually([] { return (bool)bStartupTaskInitialized; }, 30000));
    tap(DKEY_MENU);
    ASSERT_TRUE(eventually([] { return fetch("CVEW") == STARTUP_MENU_VIEW_PRIORITY; }, 20000));
    tap(DKEY_CURSOR_RIGHT);  // Normal
    ASSERT_TRUE(eventually([] { return fetch("CVEW") == STARTUP_CHART_DISCLAIMER; }, 20000));
    tap(DKEY_EXIT);
    ASSERT_TRUE(eventually([] { return fetch("CMNU") == QUICK_SETUP_MENU; }, 20000));

    const std::string link = m_root.path() + "/dev/ttyO3";
    int pc = -1;
    ASSERT_TRUE(eventually([&] { return (pc = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) >= 0; }));
    struct termios t;
    ASSERT_EQ(tcgetattr(pc, &t), 0);
    cfmakeraw(&t);
    ASSERT_EQ(tcsetattr(pc, TCSANOW, &t), 0);
    // The NMEA task gives the port up some seconds after the start, and the first line after that
    // is lost: the PC asks until the unit answers with its mode.
    const bool connected = eventually(
        [pc] {
            const char ask[] = "#T\r";
            EXPECT_EQ(::write(pc, ask, sizeof ask - 1), (ssize_t)(sizeof ask - 1));
            return eventually([] { return fetch("CCST") == STATE_PC_CONNECT; }, 2000);
        },
        120000);
    close(pc);
    ASSERT_TRUE(connected);
    ASSERT_TRUE(eventually([] { return T_VIEW_eCurrentLayer() == PC_CONNECT_VIEW; }, 20000))
        << "CVEW " << fetch("CVEW") << ", view " << T_VIEW_eCurrentLayer() << ", the PC's page "
        << (T_VIEW_bIsLayerActive(PC_CONNECT_VIEW) ? "registered" : "not registered") << ", state "
        << fetch("CCST");
    EXPECT_TRUE(eventually([] { return fetch("CMNU") == NO_MENU; }, 20000)) << "menu " << fetch("CMNU");
    const COLOR white = COLOR_colEntry(35);
    size_t stray = 0;
    EXPECT_TRUE(eventually(
        [&] {
            markerShown();
            std::vector<U16> page(800 * 480);
            H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(page.data()));
            // Rows from the top down to just above the notice at the bottom.
            stray = (size_t)std::count_if(page.begin(), page.begin() + 800 * 440,
                                          [white](U16 p) { return p != white; });
            return stray == 0;
        },
        20000))
        << stray << " pixels not white above the notice";
}

}  // namespace
