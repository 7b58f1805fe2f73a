#include "platform/h_keyboard.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixtures/key_device.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_keyboard.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"

namespace {

using tessix_test::WaitRawKey;

// One fetched event; the time is the clock reading when it was fetched, which Scan fills in.
struct Event {
    U32 key;
    KEY_STATE state;
    U32 count;
    CURSOR_POSITION cursor;
    U32 at;  // ms
};

class KeyEvents : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        // The device has to be there before the driver is initialized below.
        m_device = std::make_unique<tessix_test::KeyDevice>(m_root.path());
        tessix_test::vInitRuntime();
        DD_KEYBOARD_vInit();
    }

    // Changes raw keys and waits until the driver has them.
    void Set(std::initializer_list<U32> raws, BOOLEAN pressed) {
        // All keys are changed before any is waited for, and nothing is scanned in between, so the
        // next Scan meets them together. Without the wait a scan could run before the driver has
        // read the records.
        for (U32 r : raws) pressed ? m_device->Press(r) : m_device->Release(r);
        for (U32 r : raws) ASSERT_TRUE(WaitRawKey(r, pressed)) << r;
    }

    std::vector<Event> Scan() {
        std::vector<Event> out;
        H_KEYBOARD_bProcessKeys();
        Event e;
        while (H_KEYBOARD_bFetchKeyEvent(&e.key, &e.state, &e.count, &e.cursor)) {
            e.at = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
            out.push_back(e);
        }
        return out;
    }

    // Scans every 25 ms of the test clock for the given time.
    std::vector<Event> ScanFor(U32 ms) {
        std::vector<Event> out;
        const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        // The unsigned difference stays right even if the millisecond counter wraps during the
        // loop.
        while (H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - start < ms) {
            for (const Event& e : Scan()) out.push_back(e);
            // Advancing after the scan puts the first scan at time 0; ScanFor(1200) scans 48
            // times, the last at 1175 ms.
            m_clock.advance(25);
        }
        return out;
    }

    tessix_test::TempDir m_root;
    std::unique_ptr<tessix_test::KeyDevice> m_device;
    tessix_test::TestClock m_clock;
};

// The driver's reader stays with its device for the life of the process, as on the unit.
TESSIX_PROCESS_PER_TEST(KeyEvents);

TEST_F(KeyEvents, KeyHeldAtStartGivesNoPressButItsRelease) {
    // The press comes before H_KEYBOARD_vInit, unlike in the other tests: the state found there is
    // the starting point, so only the later release counts as a change.
    Set({DKEY_MENU}, TRUE);
    H_KEYBOARD_vInit();
    EXPECT_TRUE(Scan().empty());
    EXPECT_TRUE(H_KEYBOARD_bIsDown(HKEY_MENU));
    Set({DKEY_MENU}, FALSE);
    const auto ev = Scan();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].key, (U32)HKEY_MENU);
    EXPECT_EQ(ev[0].state, KEY_UP);
}

TEST_F(KeyEvents, KeysChangingInOneScanComeInKeyOrder) {
    H_KEYBOARD_vInit();
    // Pressed in a different order from the one expected, so the events can't merely be following
    // the order of the records.
    Set({DKEY_INFO, DKEY_ZOOM_OUT, DKEY_POWER}, TRUE);
    const auto ev = Scan();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].key, (U32)HKEY_POWER);
    EXPECT_EQ(ev[1].key, (U32)HKEY_ZOOM_OUT);
    EXPECT_EQ(ev[2].key, (U32)HKEY_INFO);
    for (const Event& e : ev) {
        EXPECT_EQ(e.state, KEY_DOWN);
        // Keys not set up for repeating report a count of 0; repeating ones start at 1.
        EXPECT_EQ(e.count, 0u);
        // CURSOR_UP means that no direction is held, as for keys outside the pad; the upward
        // direction is CURSOR_NORTH.
        EXPECT_EQ(e.cursor, CURSOR_UP);
    }
    EXPECT_TRUE(H_KEYBOARD_bIsPowerPressed());
}

// The four arrow keys act as a single key with a direction. Two neighbours make a diagonal in
// eight-way mode but are illegal in four-way mode; opposite arrows, or three at once, are illegal
// in eight-way mode.
TEST_F(KeyEvents, CursorDirectionsInFourAndEightWayMode) {
    H_KEYBOARD_vInit();
    const struct {
        CURSOR_MODE mode;
        std::vector<U32> raws;
        CURSOR_POSITION want;
    } cases[] = {
        {CURSOR_4, {DKEY_CURSOR_UP}, CURSOR_NORTH},
        {CURSOR_4, {DKEY_CURSOR_LEFT}, CURSOR_WEST},
        {CURSOR_4, {DKEY_CURSOR_UP, DKEY_CURSOR_RIGHT}, CURSOR_ILLEGAL},
        {CURSOR_8, {DKEY_CURSOR_UP, DKEY_CURSOR_RIGHT}, CURSOR_NORTH_EAST},
        {CURSOR_8, {DKEY_CURSOR_DOWN, DKEY_CURSOR_LEFT}, CURSOR_SOUTH_WEST},
        {CURSOR_8, {DKEY_CURSOR_UP, DKEY_CURSOR_DOWN}, CURSOR_ILLEGAL},
        {CURSOR_8, {DKEY_CURSOR_LEFT, DKEY_CURSOR_RIGHT, DKEY_CURSOR_UP}, CURSOR_ILLEGAL},
    };
    for (const auto& c : cases) {
        H_KEYBOARD_vSetupKey(HKEY_CURSOR, FALSE, FALSE, c.mode);
        for (U32 r : c.raws) Set({r}, TRUE);
        auto ev = Scan();
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ(ev.back().key, (U32)HKEY_CURSOR);
        EXPECT_EQ(ev.back().state, KEY_DOWN);
        EXPECT_EQ(ev.back().cursor, c.want) << c.raws.size() << " keys, mode " << c.mode;
        for (U32 r : c.raws) Set({r}, FALSE);
        ev = Scan();
        // Letting go of two or three arrows within one scan still gives a single release.
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].state, KEY_UP);
        EXPECT_EQ(ev[0].cursor, CURSOR_UP);
    }
}

TEST_F(KeyEvents, RepeatsAfterHalfASecondThenEvery125Ms) {
    H_KEYBOARD_vInit();
    for (bool accelerate : {false, true}) {
        H_KEYBOARD_vSetupKey(HKEY_ZOOM_IN, TRUE, accelerate, NOT_CURSOR_KEY);
        Set({DKEY_ZOOM_IN}, TRUE);
        const auto ev = ScanFor(1200);
        Set({DKEY_ZOOM_IN}, FALSE);
        // Takes the release out of the queue so that the second pass starts with its own press.
        Scan();
        ASSERT_GE(ev.size(), 3u) << "a press and at least two repeats";
        // 475 is half a second less one 25 ms scan step; the 95 below likewise leaves room under
        // 125.
        EXPECT_GE(ev[1].at - ev[0].at, 475u);
        for (size_t i = 0; i < ev.size(); i++) {
            EXPECT_EQ(ev[i].state, KEY_DOWN);
            // With acceleration the count climbs 1, 2, 3 over the press and its repeats; without
            // it the count stays at 1.
            EXPECT_EQ(ev[i].count, accelerate ? i + 1 : 1u) << i;
            if (i >= 2) {
                EXPECT_GE(ev[i].at - ev[i - 1].at, 95u) << i;
            }
        }
    }
}

TEST_F(KeyEvents, TheCursorPadRepeatsSooner) {
    H_KEYBOARD_vInit();
    // In mode 3 the first repeat may come from 190 ms after the press, in mode 0 from 390 ms.
    const struct {
        U32 mode;
        U32 atLeast, before;
    } cases[] = {{3, 190, 475}, {0, 390, 475}};
    for (const auto& c : cases) {
        H_KEYBOARD_vSetCursorKeyMode(c.mode);
        H_KEYBOARD_vSetupKey(HKEY_CURSOR, TRUE, FALSE, CURSOR_4);
        Set({DKEY_CURSOR_DOWN}, TRUE);
        const auto ev = ScanFor(700);
        Set({DKEY_CURSOR_DOWN}, FALSE);
        Scan();
        ASSERT_GE(ev.size(), 2u);
        EXPECT_GE(ev[1].at - ev[0].at, c.atLeast);
        // A repeat carries the direction still held, not just the key.
        EXPECT_EQ(ev[1].cursor, CURSOR_SOUTH);
    }
}

TEST_F(KeyEvents, KernelRepeatsUnknownCodesAndSplitRecordsAreHandled) {
    H_KEYBOARD_vInit();
    // Value 2 is the kernel's own repeat. It must not count as a press, since repeats are made by
    // the scan.
    m_device->Key(DKEY_VIEW, 2);
    m_device->Send(2, dev_key_codes[DKEY_EXIT], 1);  // not a key record
    m_device->Send(1, 200, 1);
    // A record arriving in two parts still counts once.
    m_device->Send(1, dev_key_codes[DKEY_MARK], 1, true);
    // MARK was sent last and records arrive in order, so once it shows, the driver has dealt with
    // the three before it.
    ASSERT_TRUE(WaitRawKey(DKEY_MARK, TRUE));
    const auto ev = Scan();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].key, (U32)HKEY_MARK);
}

TEST_F(KeyEvents, AChordIsNeverSeenHalfPressed) {
    std::atomic<bool> stop{false};
    std::atomic<int> halves{0};
    std::thread watcher([&] {
        while (!stop) {
            BOOLEAN s[DKEY_NUM_KEYS];
            DD_KEYBOARD_vGetState(s);
            // Both arrows change in one call to the device, so a snapshot in which they differ
            // would mean the driver published half a report.
            if (s[DKEY_CURSOR_UP] != s[DKEY_CURSOR_RIGHT]) halves++;
        }
    });
    for (int i = 0; i < 200; i++) {
        const BOOLEAN pressed = i % 2 == 0;
        m_device->Keys({DKEY_CURSOR_UP, DKEY_CURSOR_RIGHT}, pressed ? 1 : 0);
        // A fatal assertion would return with the watcher still running, and destroying a joinable
        // thread ends the process. The failure is noted instead, and the loop left so that the
        // join below is reached.
        if (!WaitRawKey(DKEY_CURSOR_UP, pressed) || !WaitRawKey(DKEY_CURSOR_RIGHT, pressed)) {
            ADD_FAILURE() << "the driver missed a chord";
            break;
        }
    }
    stop = true;
    watcher.join();
    EXPECT_EQ(halves, 0);
}

TEST_F(KeyEvents, AWriterClosingReleasesItsKeysAndTheNextWriterIsRead) {
    H_KEYBOARD_vInit();
    Set({DKEY_GOTO}, TRUE);
    m_device->Close();
    // No release record was sent; the closing alone must clear the key.
    ASSERT_TRUE(WaitRawKey(DKEY_GOTO, FALSE));
    Scan();
    EXPECT_FALSE(H_KEYBOARD_bIsDown(HKEY_GOTO));
    ASSERT_TRUE(m_device->Reopen());
    Set({DKEY_MARK}, TRUE);
    Set({DKEY_MARK}, FALSE);
    m_device->Close();  // a second time, with nothing held
    ASSERT_TRUE(m_device->Reopen());
    // The wait inside Set is the check here: it fails unless the driver reads from the third
    // writer.
    Set({DKEY_INFO}, TRUE);
}

TEST_F(KeyEvents, FakeKeyPressesItselfOverAndOver) {
    H_KEYBOARD_vInit();
    // No device key is pressed in this test, so the presses and releases come from this setting
    // alone; 0xFFFFFFFF turns it off again.
    opt_fakekey = DKEY_INFO;
    const auto ev = ScanFor(1500);
    opt_fakekey = 0xFFFFFFFF;
    int downs = 0, ups = 0;
    for (const Event& e : ev) {
        EXPECT_EQ(e.key, (U32)HKEY_INFO);
        (e.state == KEY_DOWN ? downs : ups)++;
    }
    EXPECT_GE(downs, 2);
    EXPECT_GE(ups, 2);
}

// Uses no fixture, so the driver's raw states may carry over from before and are cleared first.
// Several window keys can share a raw key, as Escape and Backspace do for DKEY_EXIT.
TEST(PcKeys, TheWindowKeysFeedTheRawStates) {
    const struct {
        S32 sdl;
        U32 raw;
    } map[] = {
        {SDLK_p, DKEY_POWER},
        {SDLK_m, DKEY_MENU},
        {SDLK_ESCAPE, DKEY_EXIT},
        {SDLK_BACKSPACE, DKEY_EXIT},
        {SDLK_v, DKEY_VIEW},
        {SDLK_EQUALS, DKEY_ZOOM_IN},
        {SDLK_KP_PLUS, DKEY_ZOOM_IN},
        {SDLK_MINUS, DKEY_ZOOM_OUT},
        {SDLK_PAGEDOWN, DKEY_ZOOM_OUT},
        {SDLK_k, DKEY_MARK},
        {SDLK_g, DKEY_GOTO},
        {SDLK_i, DKEY_INFO},
        {SDLK_UP, DKEY_CURSOR_UP},
        {SDLK_DOWN, DKEY_CURSOR_DOWN},
        {SDLK_LEFT, DKEY_CURSOR_LEFT},
        {SDLK_RIGHT, DKEY_CURSOR_RIGHT},
    };
    // Keys an earlier test left pressed on a device that went away stay so until released.
    for (const auto& m : map) DD_KEYBOARD_vPcKey(m.sdl, FALSE);
    for (const auto& m : map) {
        BOOLEAN s[DKEY_NUM_KEYS];
        DD_KEYBOARD_vPcKey(m.sdl, TRUE);
        DD_KEYBOARD_vGetState(s);
        // Compares every raw key, so a window key that also sets a second one fails.
        for (U32 r = 0; r < DKEY_NUM_KEYS; r++) EXPECT_EQ(s[r], r == m.raw ? 1 : 0) << m.sdl << " " << r;
        DD_KEYBOARD_vPcKey(m.sdl, FALSE);
        // z belongs to no raw key; with the mapped key released, all states must read 0.
        DD_KEYBOARD_vPcKey(SDLK_z, TRUE);
        DD_KEYBOARD_vGetState(s);
        for (U32 r = 0; r < DKEY_NUM_KEYS; r++) EXPECT_EQ(s[r], 0);
    }
}

}  // namespace
