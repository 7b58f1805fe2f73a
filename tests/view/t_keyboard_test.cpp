/*
 * Runs the real keyboard task against a simulated key device and checks what its clients receive.
 * A test registers borrowed mailboxes as key owners, presses raw keys, moves the test clock and
 * then reads the key messages, semaphores or layer messages that result. Registrations are settled
 * by Sync() before a key is pressed, and a press counts only once the task's scan has seen it.
 * Cases in which the process must end run in the child process of a death test, where exit code 10
 * is the expected result.
 */
#include "view/t_keyboard.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "fixtures/key_device.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/canvas.h"
#include "graphics/g_truetype.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "platform/dd_keyboard.h"
#include "platform/h_keyboard.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "texts/u_text_system.h"
#include "view/t_keyboard_pos.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::sleepMs;
using tessix_test::TempDir;
using tessix_test::TestClock;

// Mailboxes of tasks that tests never start, lent to test owners.
constexpr MBOX kOwnerA = M_SLPTEST, kOwnerB = M_SLPCLIENT, kOwnerC = M_SLPCLIENT2;

// The fields of a key message, copied out so that they can be compared after the mail itself has
// been freed.
struct Key {
    U32 key;
    KEY_STATE state;
    U32 count;
    CURSOR_POSITION cursor;
    U32 flag;
    bool operator==(const Key& o) const {
        return key == o.key && state == o.state && count == o.count && cursor == o.cursor && flag == o.flag;
    }
};

std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << "{key " << k.key << " state " << k.state << " count " << k.count << " cursor " << k.cursor
              << "}";
}

U32 nowMs() {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

// The next message of a mailbox, or none within the time.
GENERIC_MESSAGE* nextMessage(MBOX mbox, TICKS ms) {
    // The caller owns the message it gets and has to free it with H_MEMORY_vDumpMail. Null means
    // that the time ran out.
    return reinterpret_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(mbox, ms));
}

// Takes one key message, copies it and frees the mail. When the time runs out it returns false and
// leaves out as it was. A message of another kind is reported as a failure, but the test goes on.
bool nextKey(MBOX mbox, Key* out, TICKS ms = 3000) {
    GENERIC_MESSAGE* m = nextMessage(mbox, ms);
    if (!m) return false;
    EXPECT_EQ(m->Cmd, CMD_ID_KEY_CHANGE);
    EXPECT_EQ(m->msghdr.MsgPriority, 1);
    const auto* k = reinterpret_cast<MSG_KEY_CHANGE*>(m);
    *out = {k->key, k->state, k->count, k->cursor, k->flag};
    H_MEMORY_vDumpMail(&m->msghdr);
    return true;
}

// Every key event a mailbox receives within the time.
std::vector<Key> keysWithin(MBOX mbox, TICKS ms) {
    std::vector<Key> out;
    // The time left is taken as a signed difference, which stays right when the 32-bit counter
    // wraps: with end at 5 and the timer at 0xFFFFFFFB, the difference is 10. Each wait gets only
    // the time still left, and the loop ends when no key comes within it, so an exact list also
    // proves that nothing further arrived in the window.
    const U32 end = nowMs() + ms;
    Key k;
    while ((S32)(end - nowMs()) > 0 && nextKey(mbox, &k, end - nowMs())) out.push_back(k);
    return out;
}

FOURCHARID fcc(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

// The type D_MAILBOX matters as much as the value: a mailbox published this way, even under a key
// such as TXYZ, is among those that get the reset message in the factory defaults test.
void publish(const char* key, U32 value) {
    H_DATABASE_bUpdateEverythingU32(fcc(key), value, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
}

U32 fetchU32Key(const char* k) {
    // A missing key reads as 0xDEAD, which can be mistaken for neither the 0 nor the 1 that tests
    // wait for.
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(fcc(k), &v);
    return v;
}

// Takes a signal left over from earlier key presses, if there is one, so that the next wait
// answers for the next press only. The result does not matter.
void clearSema(SEMA s) {
    L_SEMA_WaitTicks(s, 1);
}

// Starts the keyboard task on a device of its own and offers helpers that return only when the
// task has caught up. Their ASSERT lines leave the helper alone, so a test continues after a
// failed one.
class KeyboardTask : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_cwd.path().c_str(), 1);
        // The device exists before the task does, so the task finds it when it starts.
        m_device = std::make_unique<KeyDevice>(m_root.path());
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
        ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
        // The key TKBD is the sign that the task has come up; until it exists, U_KEYBOARD calls
        // fail, as the registration test shows. The null pointer asks only whether it exists.
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr); }));
        Sync();
    }

    // Returns once the task has handled everything mailed to it before.
    void Sync() {
        // With bReset and bPowerOff both zero the message asks for nothing, and only its answer is
        // of use.
        MSG_INITIATE_SHUTDOWN m = {};
        m.Header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
        // The call blocks until the task answers, which is why the message may live on the stack.
        L_MBOX_SendWait(M_KEYB, &m.Header.msghdr, KEY_MAIL_PRIORITY, SEMA_USER_TEST);
    }

    void Register(MBOX owner, U32 keys, KEY_STATE state, KEY_USAGE usage, bool repeat = false,
                  bool accelerate = false, CURSOR_MODE mode = CURSOR_4) {
        ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(owner, keys, state, repeat, accelerate, mode, usage));
        // Without this wait a key pressed right afterwards could be scanned before the task knows
        // the new owner.
        Sync();
    }
    void Unregister(MBOX owner, U32 keys) {
        ASSERT_TRUE(U_KEYBOARD_bUnregisterKeys(owner, keys));
        Sync();
    }

    // Holds the keys long enough for the task's scan to see them.
    void Press(std::initializer_list<U32> raws) {
        m_device->Keys(raws, 1);
        // The driver first, so that no scan sees part of a chord.
        for (U32 r : raws) ASSERT_TRUE(tessix_test::WaitRawKey(r, TRUE));
        // Only now has the task itself seen every key; the driver's state alone would not prove
        // that.
        for (U32 r : raws) ASSERT_TRUE(tessix_test::WaitKeyScanned(r, TRUE));
        // At one scan every 25 ms this gives the task about four more scans with the keys held.
        m_clock.advance(100);
    }
    void Release(std::initializer_list<U32> raws) {
        m_device->Keys(raws, 0);
        for (U32 r : raws) ASSERT_TRUE(tessix_test::WaitRawKey(r, FALSE));
        // Waits for the scan as well, so that the next Press starts from keys that the task knows
        // to be up.
        for (U32 r : raws) ASSERT_TRUE(tessix_test::WaitKeyScanned(r, FALSE));
        m_clock.advance(100);
    }
    void Tap(U32 raw) {
        Press({raw});
        Release({raw});
    }

    // Members are destroyed in reverse order: the clock first, then the device, and last the
    // directories, in which the device was set up.
    TempDir m_root, m_cwd;
    std::unique_ptr<KeyDevice> m_device;
    TestClock m_clock;  // the task scans on its timer, and repeats and long presses take time
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(KeyboardTask);

TEST_F(KeyboardTask, StartsWithItsMailboxAndSettings) {
    U32 v = 0;
    DB_ATTRIBUTES a;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("TKBD"), &v, nullptr, &a));
    EXPECT_EQ(v, (U32)M_KEYB);
    EXPECT_EQ(a.DataType, D_MAILBOX);
    for (const char* k : {"CKCK", "CDSM", "PPOS"}) {
        ASSERT_TRUE(H_DATABASE_bFetchU32(fcc(k), &v)) << k;
        // The second letter picks the expected value: only CKCK has a K there and must be 1, while
        // CDSM and PPOS must be 0.
        EXPECT_EQ(v, k[1] == 'K' ? 1u : 0u) << k;
    }
    // The system start offers "Restore Defaults" in the Setup tab.
    publish("TMNU", M_MENU);
    GENERIC_MESSAGE run = {};
    run.Cmd = CMD_ID_RUN_SYSTEM;
    // Waits for the task's answer, so the message on the stack stays valid while the task reads
    // it.
    L_MBOX_SendWait(M_KEYB, &run.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    GENERIC_MESSAGE* m = nextMessage(M_MENU, 3000);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Cmd, CMD_ID_REGISTER_MENU_ITEM);
    const auto* item = reinterpret_cast<MSG_ADD_MENU_ITEM*>(m);
    EXPECT_EQ(item->descriptor.pMenuName, Restore_Defaults);
    EXPECT_EQ(item->pTabName, ::Setup);
    EXPECT_EQ(item->descriptor.menuPriority, MENU_RESTORE_FACTORY_DEFAULTS);
    EXPECT_EQ(item->descriptor.control, M_ACTION);
    // The entry carries the function itself, the same one that the factory defaults test calls
    // directly.
    EXPECT_EQ(item->descriptor.parameters.action.pt2Function, &T_KEYBOARD_vRestoreFactoryDefaults);
    EXPECT_TRUE(item->descriptor.parameters.action.confirm);
    EXPECT_EQ(item->descriptor.menuUserLevel, M_BASIC);
    H_MEMORY_vDumpMail(&m->msghdr);
}

// The shop demonstration runs on the task's own timer; a person at the keys suspends it.
TEST_F(KeyboardTask, PointOfSaleStateRunsTheFixedCycle) {
    H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 1, P_NORMAL, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);  // no script
    // The state has to stand before the run message, since the demonstration is expected to be on
    // as soon as that message is answered.
    H_DATABASE_bUpdateEverythingU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    GENERIC_MESSAGE run = {};
    run.Cmd = CMD_ID_RUN_SYSTEM;
    L_MBOX_SendWait(M_KEYB, &run.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    EXPECT_TRUE(T_KEYBOARD_bPOSMode());
    // The cycle advances on the task's timer, so the clock is moved until the chart view shows up;
    // the return value of the fetch is checked because CVEW may not exist yet.
    ASSERT_TRUE(m_clock.advanceUntil([] {
        S32 v = 0;
        return H_DATABASE_bFetchS32(FCC("CVEW"), &v) && v == CHART_PLUS_2D_VIEW_PRIORITY;
    }));
    EXPECT_TRUE(T_KEYBOARD_bUseDefaultPOS());
    Tap(DKEY_MENU);
    // The tap must bring both values at once, CKCK at 1 and SCPP at 0, before the state is changed
    // back.
    EXPECT_TRUE(m_clock.advanceUntil([] { return fetchU32Key("CKCK") == 1 && fetchU32Key("SCPP") == 0; }));
    // Nothing is mailed to the task here: it has to notice the changed state by itself.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    EXPECT_TRUE(m_clock.advanceUntil([] { return !T_KEYBOARD_bPOSMode(); }));
}

TEST_F(KeyboardTask, TheHeadOwnerGetsPressesAndReleases) {
    Register(kOwnerA, 0x1FFFE, KEY_CHANGE, REGISTER_VIEW);
    Tap(DKEY_MENU);
    Tap(DKEY_CURSOR_RIGHT);
    // Count is 0 because no repeat was asked for. The direction belongs to the press alone: the
    // release of the right cursor key carries CURSOR_UP, the same value that keys without a
    // direction carry.
    const std::vector<Key> want = {
        {KEYBIT_MENU, KEY_DOWN, 0, CURSOR_UP, 0},
        {KEYBIT_MENU, KEY_UP, 0, CURSOR_UP, 0},
        {KEYBIT_CURSOR, KEY_DOWN, 0, CURSOR_EAST, 0},
        {KEYBIT_CURSOR, KEY_UP, 0, CURSOR_UP, 0},
    };
    EXPECT_EQ(keysWithin(kOwnerA, 1000), want);
}

// An idle keypad costs no scans; a key's change wakes the task, which polls while it is held
// (repeats, long presses) and stops again once all are released.
TEST_F(KeyboardTask, AnIdleKeypadIsNotPolledAndAKeyWakesTheScan) {
    Register(kOwnerA, KEYBIT_MENU, KEY_CHANGE, REGISTER_VIEW);
    // Lets whatever the start and the registration set going run out before the scans are counted.
    m_clock.advance(1000);
    const U32 idle = H_KEYBOARD_u32Scans();
    m_clock.advance(2000);
    EXPECT_EQ(H_KEYBOARD_u32Scans(), idle) << "scanned while nothing was pressed";
    // Uses the device directly, because the fixture's Press would also move the clock by 100 ms.
    m_device->Keys({DKEY_MENU}, 1);
    ASSERT_TRUE(tessix_test::WaitKeyScanned(DKEY_MENU, TRUE));
    const U32 held = H_KEYBOARD_u32Scans();
    m_clock.advance(1000);
    // One second at 25 ms a scan makes 40 scans; asking for 30 leaves room for timing.
    EXPECT_GE(H_KEYBOARD_u32Scans() - held, 30u) << "a held key is polled every 25 ms";
    Release({DKEY_MENU});
    m_clock.advance(1000);
    const U32 released = H_KEYBOARD_u32Scans();
    m_clock.advance(2000);
    EXPECT_EQ(H_KEYBOARD_u32Scans(), released) << "still polling after the release";
    const std::vector<Key> want = {{KEYBIT_MENU, KEY_DOWN, 0, CURSOR_UP, 0},
                                   {KEYBIT_MENU, KEY_UP, 0, CURSOR_UP, 0}};
    EXPECT_EQ(keysWithin(kOwnerA, 1000), want);
}

TEST_F(KeyboardTask, NewerAndStrongerOwnersTakeTheKeyAndGiveItBack) {
    // C registers before B and still comes first, because a dialog box outranks basic use. Between
    // the equals A and B the newer one wins, so the key passes from C to B and then to A as each
    // withdraws.
    Register(kOwnerA, KEYBIT_EXIT, KEY_CHANGE, REGISTER_BASIC);
    Register(kOwnerC, KEYBIT_EXIT, KEY_CHANGE, REGISTER_DIALOG_BOX);
    Register(kOwnerB, KEYBIT_EXIT, KEY_CHANGE, REGISTER_BASIC);
    const struct {
        MBOX unregister;  // 0: none
        MBOX owner;
    } steps[] = {{0, kOwnerC}, {kOwnerC, kOwnerB}, {kOwnerB, kOwnerA}};
    for (const auto& s : steps) {
        if (s.unregister) Unregister(s.unregister, KEYBIT_EXIT);
        Tap(DKEY_EXIT);
        // All three mailboxes are read on each step, so a key delivered twice or to the wrong
        // owner fails too. The 2 stands for a press and its release.
        for (MBOX m : {kOwnerA, kOwnerB, kOwnerC})
            EXPECT_EQ(keysWithin(m, 300).size(), m == s.owner ? 2u : 0u) << m << " after " << s.unregister;
    }
}

// An owner that took a press only to put its notice away hands it on: the next owner gets the press,
// and its release, once each and in their order, whether the key was let go before the owner
// withdrew, between its withdrawal and the hand-over, or after the hand-over.
TEST_F(KeyboardTask, APressHandedOnReachesTheNextOwnerWithItsRelease) {
    enum Released { BeforeTheWithdrawal, BeforeTheHandOver, AfterTheHandOver };
    for (Released released : {BeforeTheWithdrawal, BeforeTheHandOver, AfterTheHandOver}) {
        SCOPED_TRACE(testing::Message() << "released " << released);
        // A is registered first and B on top of it as an alarm, so the press goes to B although A
        // has exclusive use.
        Register(kOwnerA, KEYBIT_MENU, KEY_CHANGE, REGISTER_EXCLUSIVE);
        Register(kOwnerB, KEYBIT_MENU, KEY_DOWN, REGISTER_ALARM);
        Press({DKEY_MENU});
        if (released == BeforeTheWithdrawal) Release({DKEY_MENU});
        Key press;
        ASSERT_TRUE(nextKey(kOwnerB, &press));
        // nextKey has already freed the mail it read, so the press is built again from the copy
        // before it is handed on.
        auto* taken = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        *taken = {{}, press.key, press.state, press.count, press.cursor, press.flag};
        Unregister(kOwnerB, KEYBIT_MENU);
        if (released == BeforeTheHandOver) {
            Release({DKEY_MENU});
            Sync();
            // A must see nothing yet: the release waits until the press has been passed on, or A
            // would get a release for a press it never had.
            EXPECT_TRUE(keysWithin(kOwnerA, 200).empty()) << "a release before its press";
        }
        ASSERT_TRUE(U_KEYBOARD_bPassKeyOn(kOwnerB, taken));
        // The message stays the test's own after the hand-over, so it is freed here.
        H_MEMORY_vFree(taken);
        Sync();
        if (released == AfterTheHandOver) Release({DKEY_MENU});
        const std::vector<Key> want = {{KEYBIT_MENU, KEY_DOWN, 0, CURSOR_UP, 0},
                                       {KEYBIT_MENU, KEY_UP, 0, CURSOR_UP, 0}};
        // In all three orders the result is the same: one press, then one release.
        EXPECT_EQ(keysWithin(kOwnerA, 500), want);
        EXPECT_TRUE(keysWithin(kOwnerB, 200).empty());
        // Leaves the key without owners, so the next round starts from the same place.
        Unregister(kOwnerA, KEYBIT_MENU);
    }
}

// A key held as another owner takes the keys: an alarm (a note coming up) takes presses only, and
// the release goes to the owner that had the press, which does what the key says (VIEW steps on
// its release); a menu opened by the hold itself (VIEW held opens the view list) keeps it from that
// owner, and an owner that takes releases gets it as before.
TEST_F(KeyboardTask, TheReleaseOfAKeyHeldAsAnAlarmTakesTheKeysReachesItsPress) {
    // Each row registers a second owner during the hold and names who must get the release. Rows
    // one and two differ only in usage, alarm against menu, and that alone decides whether the
    // first owner still gets it. In the third row the new owner takes releases itself.
    const struct {
        KEY_STATE takes;
        KEY_USAGE usage;
        MBOX release;  // who gets it; 0: nobody
    } cases[] = {
        {KEY_DOWN, REGISTER_ALARM, kOwnerA},
        {KEY_DOWN, REGISTER_MENU, 0},
        {KEY_CHANGE, REGISTER_ALARM, kOwnerB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "usage " << c.usage << " takes " << c.takes);
        Register(kOwnerA, KEYBIT_VIEW, KEY_CHANGE, REGISTER_EXCLUSIVE);
        Press({DKEY_VIEW});
        const std::vector<Key> down = {{KEYBIT_VIEW, KEY_DOWN, 0, CURSOR_UP, 0}};
        // Empties A's mailbox before B comes in, so that what is read later can only be the
        // release.
        EXPECT_EQ(keysWithin(kOwnerA, 300), down);
        Register(kOwnerB, KEYBIT_VIEW, c.takes, c.usage);
        Release({DKEY_VIEW});
        Sync();
        const std::vector<Key> up = {{KEYBIT_VIEW, KEY_UP, 0, CURSOR_UP, 0}};
        // Reads both mailboxes in each row, so a release that went to both owners would fail as
        // well.
        for (MBOX m : {kOwnerA, kOwnerB})
            EXPECT_EQ(keysWithin(m, 300), m == c.release ? up : std::vector<Key>{}) << "owner " << m;
        Unregister(kOwnerB, KEYBIT_VIEW);
        Unregister(kOwnerA, KEYBIT_VIEW);
    }
}

TEST_F(KeyboardTask, AHeadThatWantsReleasesOnlyHidesThePresses) {
    Register(kOwnerA, 0x1FFFE, KEY_CHANGE, REGISTER_BASIC);
    // B is now the head for this one key and wants only releases. The press is not offered to A
    // below it, although A has asked for both.
    Register(kOwnerB, KEYBIT_ZOOM_IN, KEY_UP, REGISTER_POP_UP);
    Tap(DKEY_ZOOM_IN);
    const std::vector<Key> up = {{KEYBIT_ZOOM_IN, KEY_UP, 0, CURSOR_UP, 0}};
    EXPECT_EQ(keysWithin(kOwnerB, 500), up);
    EXPECT_TRUE(keysWithin(kOwnerA, 200).empty());
}

TEST_F(KeyboardTask, PowerIsTakenOnlyAlone) {
    Register(kOwnerA, 0x1FFFE, KEY_CHANGE, REGISTER_BASIC);
    // Asking for POWER together with another key gives no hold on POWER, but the rest of the
    // request counts: MENU still brings B its two events.
    Register(kOwnerB, KEYBIT_POWER | KEYBIT_MENU, KEY_CHANGE, REGISTER_BASIC);
    clearSema(SEMA_KEYCLICK_BAD);
    Tap(DKEY_POWER);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 2000), lsSUCCESS) << "a press without owner clicks bad";
    EXPECT_TRUE(keysWithin(kOwnerA, 200).empty());
    Tap(DKEY_MENU);
    EXPECT_EQ(keysWithin(kOwnerB, 500).size(), 2u);

    // The same owner asks again for POWER by itself, and now gets the press.
    Register(kOwnerA, KEYBIT_POWER, KEY_DOWN, REGISTER_BASIC);
    clearSema(SEMA_KEYCLICK_BAD);
    Tap(DKEY_POWER);
    const std::vector<Key> down = {{KEYBIT_POWER, KEY_DOWN, 0, CURSOR_UP, 0}};
    EXPECT_EQ(keysWithin(kOwnerA, 500), down);
    // The press has an owner this time, so no bad click may follow.
    EXPECT_NE(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 200), lsSUCCESS);
}

TEST_F(KeyboardTask, TheHeadChoosesRepeatAndCursorMode) {
    // Both cursor keys held together give one direction, north-east, because the head asked for
    // CURSOR_8.
    Register(kOwnerA, KEYBIT_CURSOR, KEY_DOWN, REGISTER_BASIC, true, true, CURSOR_8);
    Press({DKEY_CURSOR_UP, DKEY_CURSOR_RIGHT});
    Key k;
    // With repeat on, the count starts at 1 and rises by one with each message; an owner without
    // repeat sees 0.
    for (U32 count = 1; count <= 3; count++) {
        ASSERT_TRUE(nextKey(kOwnerA, &k));
        EXPECT_EQ(k, (Key{KEYBIT_CURSOR, KEY_DOWN, count, CURSOR_NORTH_EAST, 0}));
    }
    Release({DKEY_CURSOR_UP, DKEY_CURSOR_RIGHT});
    // Throws away the repeats and whatever else is still queued; how many there are depends on
    // timing, so they are not checked.
    keysWithin(kOwnerA, 300);

    // A new head without repeat in four-way mode.
    Unregister(kOwnerA, KEYBIT_CURSOR);
    Register(kOwnerB, KEYBIT_CURSOR, KEY_CHANGE, REGISTER_BASIC);
    Press({DKEY_CURSOR_UP, DKEY_CURSOR_RIGHT});
    // Long enough for repeats to come if the old head's setting still applied; the list below
    // allows one press and one release only.
    m_clock.advance(800);
    Release({DKEY_CURSOR_UP, DKEY_CURSOR_RIGHT});
    // In four-way mode the same two keys make no valid direction, but the press is still
    // delivered, with CURSOR_ILLEGAL.
    const std::vector<Key> want = {{KEYBIT_CURSOR, KEY_DOWN, 0, CURSOR_ILLEGAL, 0},
                                   {KEYBIT_CURSOR, KEY_UP, 0, CURSOR_UP, 0}};
    EXPECT_EQ(keysWithin(kOwnerB, 500), want);
}

TEST_F(KeyboardTask, LongGoToAndMarkSignalOncePerPress) {
    const struct {
        U32 raw;
        SEMA sema;
    } cases[] = {{DKEY_GOTO, SEMA_KEYBOARD_LONG_GOTO}, {DKEY_MARK, SEMA_KEYBOARD_LONG_MARK}};
    for (const auto& c : cases) {
        // Each round starts without an old signal, which would otherwise pass for the one
        // expected.
        clearSema(c.sema);
        Tap(c.raw);
        EXPECT_NE(L_SEMA_WaitTicks(c.sema, 1700), lsSUCCESS) << "a short press";
        // Held through the device, so that the clock is not moved before the start time is read.
        m_device->Press(c.raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(c.raw, TRUE));  // before the clock moves on
        const U32 start = nowMs();
        ASSERT_EQ(L_SEMA_WaitTicks(c.sema, 6000), lsSUCCESS);
        // The signal may not come before the key has been down for 1.4 seconds, counted from the
        // scan that saw it.
        EXPECT_GE(nowMs() - start, 1400u);
        // The key is still held during this second, so a signal that repeated would be caught.
        EXPECT_NE(L_SEMA_WaitTicks(c.sema, 1000), lsSUCCESS) << "once per press";
        Release({c.raw});
    }
}

// Publishes the view task's mailbox as well, so that the layer messages for the shutdown notice
// land where the test can read them.
class PowerKey : public KeyboardTask {
protected:
    void SetUp() override {
        // Comes first, because publish() needs the database that it sets up.
        KeyboardTask::SetUp();
        publish("TVUE", M_VIEW);
    }
};
TESSIX_PROCESS_PER_TEST(PowerKey);

TEST_F(PowerKey, HoldingPowerShowsTheCountDownUntilReleased) {
    Press({DKEY_POWER});
    GENERIC_MESSAGE* m = nextMessage(M_VIEW, 1800);
    // Let go at once: three seconds would power off.
    m_device->Release(DKEY_POWER);
    ASSERT_TRUE(tessix_test::WaitRawKey(DKEY_POWER, FALSE));
    // Checked only after the release: a failed ASSERT leaves the test at once, and with the key
    // still down the task could go on to power off.
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Cmd, CMD_ID_REGISTER_LAYER);
    const auto* reg = reinterpret_cast<MSG_REGISTER_LAYER*>(m);
    EXPECT_EQ(reg->layer, SHUTDOWN_LAYER);
    EXPECT_EQ(reg->where_used, USED_BY_ALL);
    EXPECT_EQ(reg->pDrawFunction, &T_KEYBOARD_vDrawShutdownMessage);
    EXPECT_EQ(reg->fcidDisplayFlag, 0u);
    EXPECT_TRUE(reg->bDisplay);
    H_MEMORY_vDumpMail(&m->msghdr);

    // The release takes the notice down again, as a second message naming the same layer.
    m = nextMessage(M_VIEW, 3000);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Cmd, CMD_ID_UNREGISTER_LAYER);
    EXPECT_EQ(reinterpret_cast<MSG_UNREGISTER_LAYER*>(m)->layer, SHUTDOWN_LAYER);
    H_MEMORY_vDumpMail(&m->msghdr);

    // The first stage's notice.
    ASSERT_TRUE(G_TRUETYPE_bInit());
    // The notice is drawn by its own function on one canvas and as a plain dialog on the other,
    // and the two are compared.
    tessix_test::Canvas drawn(800, 480), expected(800, 480);
    T_KEYBOARD_vDrawShutdownMessage(drawn.bitmap(), nullptr);
    U_DIALOG_vDrawDialog(expected.bitmap(), "Shutdown in 2 seconds", sans_bold_size17_font_def_ptr, nullptr,
                         nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
    // Without this check two blank canvases would count as equal.
    EXPECT_FALSE(drawn.Changed().empty());
    EXPECT_EQ(drawn.Changed(), expected.Changed());
    m_clock.advance(500);  // still running
}

TEST_F(PowerKey, AHeldGoToKeepsThePowerStagesBack) {
    // GOTO is down before POWER, so the power key is never held by itself.
    Press({DKEY_GOTO});
    Press({DKEY_POWER});
    // No layer may be registered in this time, although holding POWER alone brings the notice
    // within 1.8 seconds.
    EXPECT_EQ(nextMessage(M_VIEW, 1500), nullptr);
    Release({DKEY_POWER});
    Release({DKEY_GOTO});
    GENERIC_MESSAGE* m = nextMessage(M_VIEW, 500);
    ASSERT_NE(m, nullptr);
    // The first message is the removal of the layer: it is sent on release even though no notice
    // was put up.
    EXPECT_EQ(m->Cmd, CMD_ID_UNREGISTER_LAYER);
    H_MEMORY_vDumpMail(&m->msghdr);
}

TEST_F(KeyboardTask, FactoryDefaultsAndModelChangesResetTheTasks) {
    publish("TVUE", M_VIEW);
    publish("TXYZ", kOwnerC);
    // Runs twice because one default depends on SICE: SBAK becomes 10 without it and 7 with it.
    for (bool ice : {false, true}) {
        H_DATABASE_bUpdateValueBoolean(FCC("SICE"), ice ? TRUE : FALSE, P_NORMAL);
        clearSema(SEMA_KEYCLICK_GOOD);
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] { T_KEYBOARD_vRestoreFactoryDefaults(); });
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1000), lsSUCCESS);
        const struct {
            const char* key;
            U32 value;
        } want[] = {{"SDBV", 1}, {"SBAK", ice ? 7u : 10u}, {"SRDF", 1}, {"SCDW", 0}, {"SCIW", 0}};
        for (const auto& w : want) {
            // Starts at a value that none of the rows expects, so a fetch that wrote nothing
            // cannot pass.
            U32 v = 99;
            EXPECT_TRUE(H_DATABASE_bFetchU32(fcc(w.key), &v));
            EXPECT_EQ(v, w.value) << w.key;
        }
        // The cast gives both entries of the list one type, which the loop needs. Every mailbox
        // has to be emptied in each round, or the next round would read an old reset message.
        for (MBOX mbox : {(MBOX)M_VIEW, kOwnerC}) {
            GENERIC_MESSAGE* m = nextMessage(mbox, 1000);
            ASSERT_NE(m, nullptr) << mbox;
            EXPECT_EQ(m->Cmd, CMD_ID_RESET_POS);
            H_MEMORY_vDumpMail(&m->msghdr);
        }
    }
    // A new model resets every task as well.
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 600, P_NORMAL);
    for (MBOX mbox : {(MBOX)M_VIEW, kOwnerC}) {
        GENERIC_MESSAGE* m = nextMessage(mbox, 3000);
        ASSERT_NE(m, nullptr) << mbox;
        EXPECT_EQ(m->Cmd, CMD_ID_RESET_POS);
        H_MEMORY_vDumpMail(&m->msghdr);
    }
}

TEST(KeyRegistration, RegistrationsAndRemovalsKeepTheirOrder) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    // With no keyboard mailbox published there is nowhere to send the request, and both calls
    // report this by returning false.
    EXPECT_FALSE(
        U_KEYBOARD_bRegisterKeys(kOwnerA, KEYBIT_MENU, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_BASIC));
    EXPECT_FALSE(U_KEYBOARD_bUnregisterKeys(kOwnerA, KEYBIT_MENU));
    // A stand-in keyboard mailbox collects what the client calls send.
    publish("TKBD", kOwnerB);
    U_KEYBOARD_bRegisterKeys(kOwnerA, KEYBIT_MENU, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_BASIC);
    U_KEYBOARD_bUnregisterKeys(kOwnerA, KEYBIT_MENU);
    U_KEYBOARD_bRegisterKeys(kOwnerA, KEYBIT_MENU, KEY_UP, TRUE, FALSE, CURSOR_8, REGISTER_MENU);
    // The messages must arrive in the order of the calls. If the removal came last, it would wipe
    // out the second registration and leave the owner without its key.
    const CMD_ID want[] = {CMD_ID_REGISTER_FOR_KEYS, CMD_ID_UNREGISTER_FOR_KEYS, CMD_ID_REGISTER_FOR_KEYS};
    for (CMD_ID cmd : want) {
        GENERIC_MESSAGE* m = nextMessage(kOwnerB, 1000);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Cmd, cmd);
        // Only a registration may be read through this structure; the removal in the middle is
        // checked by its command alone.
        if (cmd == CMD_ID_REGISTER_FOR_KEYS) {
            const auto* r = reinterpret_cast<MSG_REGISTER_FOR_KEYS*>(m);
            EXPECT_EQ(r->mailbox, kOwnerA);
            EXPECT_EQ(r->keys, KEYBIT_MENU);
            EXPECT_EQ(r->flag, 0u);
        }
        H_MEMORY_vDumpMail(&m->msghdr);
    }
}

// The process ends in these; each sets up in the child of the death test.
class KeyboardEnds : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child starts the test program anew and runs the test from its
        // beginning, so SetUp is run there a second time.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Only the parent makes the directories. The child inherits their paths through the
        // environment, and since it ends by exiting, directories of its own would never be
        // removed.
        if (!::testing::internal::InDeathTestChild()) {
            m_root = std::make_unique<TempDir>();
            m_cwd = std::make_unique<TempDir>();
            setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
            setenv("TESSIX_CWD", m_cwd->path().c_str(), 1);
        }
    }

    static void StartTask() {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
        L_TASK_Start(KBDTASK);
        // An abort ends the child by a signal and not with code 10, so a failed start cannot pass
        // for the expected end.
        if (!eventually([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr); })) abort();
    }

    // Pointers rather than plain members, because they stay empty in the child.
    std::unique_ptr<TempDir> m_root, m_cwd;
};

TEST_F(KeyboardEnds, HoldingPowerThreeSecondsPowersOff) {
    // The clock is set up before the task starts. Holding for 3600 ms goes past the three seconds
    // with some to spare, and the further 20000 give the process time to end; a child that is
    // still running after that fails the test.
    EXPECT_EXIT(
        {
            TestClock clock;
            KeyDevice device(getenv("TESSIX_ROOT"));
            StartTask();
            device.Press(DKEY_POWER);
            if (!tessix_test::WaitKeyScanned(DKEY_POWER, TRUE)) abort();
            clock.advance(3600);
            device.Release(DKEY_POWER);
            clock.advance(20000);
        },
        ::testing::ExitedWithCode(10), "");
}

TEST_F(KeyboardEnds, ShutdownAndResetRequests) {
    // Exactly one flag is set in each row, and either must end the process with the same code.
    // Both or neither must not, as the next test and Sync() show.
    const struct { BOOLEAN bReset, bPowerOff; } ends[] = {{FALSE, TRUE}, {TRUE, FALSE}};
    for (const auto& e : ends) {
        // The message is allocated because this send does not wait for an answer. The long sleep
        // keeps the child alive until the task ends it.
        EXPECT_EXIT(
            {
                KeyDevice device(getenv("TESSIX_ROOT"));
                StartTask();
                auto* m =
                    static_cast<MSG_INITIATE_SHUTDOWN*>(H_MEMORY_pvMalloc(sizeof(MSG_INITIATE_SHUTDOWN)));
                m->Header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
                m->bReset = e.bReset;
                m->bPowerOff = e.bPowerOff;
                L_MBOX_Send(M_KEYB, &m->Header.msghdr, MSG_PRIORITY_NORMAL, 0);
                sleepMs(20000);
            },
            ::testing::ExitedWithCode(10), "");
    }
}

TEST_F(KeyboardEnds, BothFlagsAreIgnored) {
    KeyDevice device(getenv("TESSIX_ROOT"));
    StartTask();
    MSG_INITIATE_SHUTDOWN m = {};
    m.Header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
    m.bReset = m.bPowerOff = TRUE;
    // Runs in the test process itself, so an end of the process would be the failure. The answer
    // must come within 3000 ticks, which shows that the task has handled the message.
    EXPECT_EQ(L_MBOX_SendWaitTicks(M_KEYB, &m.Header.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST, 3000),
              lsSUCCESS);
    // Gives an ending set off by the message time to happen before the test is counted as passed.
    sleepMs(300);
}

TEST_F(KeyboardEnds, ASecondKeyboardMailboxIsFatal) {
    // TKBD is already taken, with another value and the highest priority, when the task starts,
    // and the task must then end the process instead of running without its mailbox being found.
    EXPECT_EXIT(
        {
            KeyDevice device(getenv("TESSIX_ROOT"));
            tessix_test::vInitRuntime();
            H_DATABASE_vInit();
            H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), 77, P_HIGHEST, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
            L_TASK_Start(KBDTASK);
            sleepMs(20000);
        },
        ::testing::ExitedWithCode(10), "");
}

}  // namespace
