// The live-mapping task driven tick by tick on the test clock: what it logs, where it logs, the
// notices it shows and the requests other tasks leave for it; and the live-map manager's state
// machine step by step.

#include "livemap/t_quarvis_live.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixtures/key_device.h"
#include "fixtures/test_clock.h"
#include "graphics/canvas.h"
#include "graphics/g_truetype.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_mapgenerator.h"
#include "livemap_env.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav.h"
#include "platform/dd_keyboard.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "storage/t_mmc.h"
#include "texts/u_text_nav.h"
#include "view/u_keyboard.h"

namespace {

using tessix_test::Canvas;
using tessix_test::TestClock;

// The task that step() runs the live-mapping code as. Tests that need a request from elsewhere use
// kTestTasks[1] instead, so the request crosses from one task to another.
constexpr TASK kLiveTask = tessix_test::kTestTasks[0];
// Metres to degrees of latitude on the map frame's sphere.
constexpr double kDegPerMetre = 8.99462786704589e-06;

// Free KB per card slot as the card task's volume reader reports it.
std::map<std::string, unsigned long> s_freeKB;
// Stands in for statvfs: the slot is found by "/mnt/mmc" and its number anywhere in the path, and
// a slot without an entry in s_freeKB fails with -1 as an unreadable volume would.
int fakeStatvfs(const char* path, struct statvfs* vs) {
    *vs = {};
    for (const auto& [slot, kb] : s_freeKB)
        if (std::string(path).find("/mnt/mmc" + slot) != std::string::npos) {
            // With blocks of 1024 bytes the free-block count is the free KB itself: an entry of
            // 9999 reads as 9999 KB, one short of the limit the tests probe.
            vs->f_bsize = 1024;
            vs->f_blocks = 1000000;
            vs->f_bfree = kb;
            return 0;
        }
    return -1;
}

// Drives the task's handlers by hand in place of its loop. The timer handler runs when tick()
// calls it, and mail waits in M_QUARVIS_LIVE until drain() delivers it, so a test decides the
// order in which settings, positions and ticks are seen.
class LiveTask : public livemap_test::LiveMapTest {
protected:
    void SetUp() override {
        LiveMapTest::SetUp();
        // The map is shared by the whole file; emptied here, each card's volume query fails until
        // a test gives its slot a size.
        s_freeKB.clear();
        T_MMC_vSetVolumeReader(fakeStatvfs);
        makeCard(0, true);
        makeCard(1, true);
        // Comes after the base set-up, which readies the database and the store, and after the
        // cards and the volume reader, so that initialisation already finds them in place.
        step(T_QUARVIS_LIVE_vInit);
        drain();
    }
    void TearDown() override {
        T_MMC_vSetVolumeReader(nullptr);
        LiveMapTest::TearDown();
    }
    static void step(const std::function<void()>& fn) { tessix_test::vRunAsTask(kLiveTask, fn); }
    static void gps() { step(T_NAV_vHandleGPSDetected); }
    // What the task's loop does with its mail: the settings it follows.
    static void drain() {
        // Empties the mailbox in one step as the live task. New-data mail is acted on and mail
        // with another command is dropped, but both are freed here, since the receiver owns what
        // it takes out.
        step([] {
            while (MsgHeader* m = L_MBOX_Receive(M_QUARVIS_LIVE)) {
                auto* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
                if (g->Cmd == CMD_ID_NEW_DATA)
                    T_QUARVIS_LIVE_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(m));
                H_MEMORY_vDumpMail(m);
            }
        });
    }
    // Takes a four-letter key (five characters with the terminator, so another length does not
    // compile). The drain makes the task's reaction part of the call: when set() returns, a change
    // of save location or of Record has been handled.
    static void set(const char (&key)[5], U32 v) {
        H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        drain();
    }
    // Calls the timer handler n times without moving m_clock, so work counted in ticks advances
    // while timers on the test clock stand still.
    static void tick(int n = 1) {
        for (int i = 0; i < n; i++) step(T_QUARVIS_LIVE_vHandleTimer);
    }
    // Puts a depth and position where the task reads them, without draining. Positions go in as
    // floats: near 10 degrees neighbouring values lie about 1e-6 degree apart, some 0.1 m, fine
    // enough for the two-metre step used below.
    static void fix(double lat, double lon, float depth, BOOLEAN valid = TRUE) {
        H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), depth, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
        // Written first and then deleted, so that the entry is missing altogether and no depth
        // from an earlier fix is left to be read.
        if (!valid) H_DATABASE_vDeleteEntry(FCC("IDEP"));
        H_DATABASE_bUpdateEverythingFloat(FCC("ILTD"), (float)lat, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingFloat(FCC("ILND"), (float)lon, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NO_TIMEOUT);
    }
    // The index of the next free entry in the active log, which is also the number of soundings in
    // it; it returns to 0 when the log is closed or cleared.
    static S32 soundings() { return DataFileMng.s32ActiveLogIndex; }
    // Reads Record from the database, not from the mapper, so a refusal shows up here when the
    // setting has been put back to off. A missing entry counts as off.
    static BOOLEAN logging() {
        BOOLEAN b = FALSE;
        H_DATABASE_bFetchBoolean(FCC("CACL"), &b);
        return b;
    }

    TestClock m_clock;
};

// The store, the mapper and the map generator keep their state in globals, which one test would
// otherwise hand on to the next.
TESSIX_PROCESS_PER_TEST(LiveTask);

// The one test of the task that leaves out gps(): creating the log hangs on the Record setting
// alone, while soundings, the manager and messages wait for a receiver.
TEST_F(LiveTask, WithoutAReceiverTheLogIsCreatedButNothingElseHappens) {
    set("CACL", 1);
    EXPECT_FALSE(names(internal()).empty()) << "the active log exists";
    fix(10.0, 10.0, 5.0f);
    tick(30);
    EXPECT_EQ(soundings(), 0);
    // The request is cleared when the manager takes it up, so finding it still here after 30 ticks
    // shows that no manager step ran.
    EXPECT_EQ(LiveMapper.s16MapperActionRequest.load(), QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP)
        << "the manager did not run: the start's request is still pending";
    step([] { T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_LOCKED); });
    EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), NO_MESSAGE);
}

// Both ends of the range are excluded: 0 and 408 are refused, 0.1 and 407.9 logged. NaN has its
// own row because it compares false with either limit and would slip through a test that merely
// looks for values outside them.
TEST_F(LiveTask, DepthsOutsideTheRangeAndLostPositionsAreNotLogged) {
    gps();
    set("CACL", 1);
    const struct {
        float depth;
        bool valid, position;
        bool logged;
    } cases[] = {{0.0f, true, true, false},  {408.0f, true, true, false}, {407.9f, true, true, true},
                 {-3.0f, true, true, false}, {NAN, true, true, false},    {5.0f, false, true, false},
                 {5.0f, true, false, false}, {0.1f, true, true, true}};
    double lat = 10.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        // About 111 m further for each case, so that a sounding left out is due to its depth or
        // position and not to the boat lying still.
        lat += 0.001;
        fix(lat, 10.0, c.depth, c.valid ? TRUE : FALSE);
        // Latitude alone is taken away; one missing coordinate is enough to lose the position.
        if (!c.position) H_DATABASE_vDeleteEntry(FCC("ILTD"));
        // The log grows over the cases, so each one is judged by the difference and not by the
        // total.
        const S32 before = soundings();
        tick(10);
        EXPECT_EQ(soundings() - before, c.logged ? 1 : 0);
    }
}

// A hundred ticks are ten times what one sounding is given here, yet the unmoved position adds no
// second one. Two metres of latitude, about 1.8e-5 degree, are enough for the next.
TEST_F(LiveTask, ABoatAtRestLogsOnce) {
    gps();
    set("CACL", 1);
    fix(10.0, 10.0, 5.0f);
    tick(100);
    EXPECT_EQ(soundings(), 1);
    EXPECT_TRUE(U_LIVEMAPPER_bIsRecordingOn());
    EXPECT_FALSE(U_LIVEMAPPER_vUpdateChartCenterPosition(11.0, 11.0))
        << "live depth keeps coming, so the boat drives the map";
    fix(10.0 + 2 * kDegPerMetre, 10.0, 5.0f);
    tick(10);
    EXPECT_EQ(soundings(), 2) << "two metres on";
}

// The limit is inclusive: 9999 KB leaves the device at -1, internal storage, and asks about
// overwriting; 10000 KB makes slot 0 the save location. The order of the cases matters, because
// the last part starts from the card that the second one selected.
TEST_F(LiveTask, ACardNeedsTenThousandKBToBecomeTheSaveLocation) {
    gps();
    const struct {
        unsigned long kb;
        S32 device;
        ZQL_MESSAGES message;
    } cases[] = {{9999, -1, ZQL_OVERWRITE_CONFIRM}, {10000, 0, ZQL_SAVE_LOCATION_CHANGE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kb);
        s_freeKB["0"] = c.kb;
        step(T_QUARVIS_LIVE_vRemoveMessage);
        set("SACS", 2);
        // Cleared a second time because going back to internal storage may leave a message of its
        // own; what is read below then comes from the change to slot 0.
        step(T_QUARVIS_LIVE_vRemoveMessage);
        set("SACS", 0);
        EXPECT_EQ(U_DATAFILEMNG_s32GetCurrentDeviceNum(), c.device);
        EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), c.message);
    }
    // Slot 1 had no entry until now and its volume query failed; with room on it the change goes
    // from card to card.
    s_freeKB["1"] = 20000;
    step(T_QUARVIS_LIVE_vRemoveMessage);
    set("SACS", 1);
    EXPECT_EQ(U_DATAFILEMNG_s32GetCurrentDeviceNum(), 1);
    EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), NO_MESSAGE) << "from a card to the other card: no box";
}

// The card has room when it is chosen and falls one KB short before Record is switched on, so the
// space must be checked again at the start of logging. The task then turns the setting itself back
// off.
TEST_F(LiveTask, LoggingOnAFullCardIsRefused) {
    gps();
    s_freeKB["0"] = 20000;
    set("SACS", 0);
    s_freeKB["0"] = 9999;
    set("CACL", 1);
    EXPECT_FALSE(logging());
    EXPECT_FALSE(U_LIVEMAPPER_bIsRecordingOn());
    EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), ZQL_OVERWRITE_CONFIRM);
    // The box is queued once however often the layer is drawn.
    for (int i = 0; i < 3; i++) T_QUARVIS_LIVE_vDrawMessage(nullptr, nullptr);
    EXPECT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF), 1u);
}

// Storage is internal already when 2 is written again. The unchanged value still closes the log,
// opens a new one and leaves a reload for the next tick.
TEST_F(LiveTask, WritingTheSaveLocationAgainRunsTheChangeAgain) {
    gps();
    set("CACL", 1);
    fix(10.0, 10.0, 5.0f);
    tick(11);
    ASSERT_EQ(soundings(), 1);
    // Counted beforehand, so that the check holds whatever files the folder has at this point.
    const size_t before = logs(internal()).size();
    set("SACS", 2);
    EXPECT_EQ(logs(internal()).size(), before + 1) << "the log was closed into a dated log";
    EXPECT_EQ(soundings(), 0) << "and a new one opened";
    tick();
    EXPECT_EQ(LiveMapper.s16MapperCurrentAction, QUARVIS_MAPPING_CURRENTACTION_NULL);
    EXPECT_TRUE(LiveMapper.bCPosSet) << "the soundings were reloaded around the boat";
}

// The second message comes at 4 s. At 8 s a five-second timer left running from the first would
// have fired at 5 s; restarted, it is due at 9 s, and the last look is at 9.1 s.
TEST_F(LiveTask, ASecondCardMessageRestartsTheRemovalTimer) {
    gps();
    step([] { T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_LOCKED); });
    TestClock::advance(4000);
    step([] { T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_REMOVED); });
    TestClock::advance(4000);
    // A wait of zero ticks only polls: non-zero means the semaphore has not been signalled, 0 that
    // the timer has fired.
    EXPECT_NE(L_SEMA_WaitTicks(SEMA_TIMER_ZQL_MSG, 0), 0) << "not yet due 8 s after the first";
    TestClock::advance(1100);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_ZQL_MSG, 0), 0);
}

// Deletion empties the active log and removes the dated ones, but Record stays on both in the
// setting and in the mapper. The drain lets the task react to any mail the deletion caused before
// the checks.
TEST_F(LiveTask, DeletingTheInternalMapLeavesLoggingOn) {
    gps();
    set("CACL", 1);
    fix(10.0, 10.0, 5.0f);
    tick(10);
    step(T_QUARVIS_LIVE_vDeleteFull);
    drain();
    EXPECT_TRUE(logging());
    EXPECT_TRUE(U_LIVEMAPPER_bIsRecordingOn());
    EXPECT_EQ(soundings(), 0);
    EXPECT_TRUE(logs(internal()).empty());
}

// CACL is never set here, so the sounding comes from the mark alone. Two marks set before the task
// looks count as one request.
TEST_F(LiveTask, TwoIceMarksBeforeASoundingAskForOne) {
    gps();
    fix(10.0, 10.0, 5.0f);
    // From the navigation task.
    tessix_test::vRunAsTask(tessix_test::kTestTasks[1], [] {
        T_QUARVIS_LIVE_vIceModeRecord();
        T_QUARVIS_LIVE_vIceModeRecord();
    });
    // The first tick takes up the mark and re-centres on the new log; the next two take the sounding.
    tick(3);
    EXPECT_TRUE(T_QUARVIS_LIVE_bIsIceModeRecording());
    EXPECT_EQ(soundings(), 1);
    // Some 111 m away, far more than the two metres that bring a new sounding while Record is on;
    // what holds the second one back is that the mark has been used up.
    fix(10.001, 10.0, 5.0f);
    tick(30);
    EXPECT_EQ(soundings(), 1);
}

// In the Simulator the recorded track gives the boat its way, and the soundings along it take the
// depth the unit shows: a map that disagreed with the depth readout would be no map of this boat.
// Without Record nothing is logged, and no sounding of the track comes in unrecorded.
TEST_F(LiveTask, SimulatedSoundingsTakeTheTracksWayAndTheShownDepth) {
    // The first five rounds run with Record off and the next five with it on, each feeding one
    // piece of the track and then ten ticks, so the setting is the one difference between them.
    gps();
    set("CCST", STATE_SIMULATION);
    fix(0, 0, 3.5f);
    for (int i = 0; i < 5; i++) {
        step(T_QUARVIS_LIVE_vHandleSimDataTimer);
        tick(10);
    }
    EXPECT_EQ(soundings(), 0) << "Record is off";
    set("CACL", 1);
    for (int i = 0; i < 5; i++) {
        step(T_QUARVIS_LIVE_vHandleSimDataTimer);
        tick(10);
    }
    ASSERT_GT(soundings(), 2);
    float track = 0;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("SBAO"), &track));
    // Guards the test itself: with the track's depth above 7 m, the 3.5 m found in every sounding
    // below cannot have come from the track.
    EXPECT_GT(track, 7.0f) << "the track's own depths are deeper";
    float lat = 0, lon = 0;
    H_DATABASE_bFetchFloat(FCC("ILTD"), &lat);
    H_DATABASE_bFetchFloat(FCC("ILND"), &lon);
    const S32 last = soundings() - 1;
    for (S32 i = 0; i <= last; i++) EXPECT_FLOAT_EQ(DataFileMng.fActiveLogDpt[i], 3.5f) << i;
    // 1e-5 degree is about 1.1 m of latitude, which leaves room for the rounding of the position
    // fetched as a float.
    EXPECT_NEAR(DataFileMng.dActiveLogLat[last], lat, 1e-5) << "where the track put the boat";
    EXPECT_NEAR(DataFileMng.dActiveLogLong[last], lon, 1e-5);
}

TEST_F(LiveTask, ANewSimulationOriginClearsAndRecentres) {
    gps();
    set("CCST", STATE_SIMULATION);
    fix(0, 0, 6.0f);
    set("CACL", 1);
    step([] { T_QUARVIS_LIVE_vHandleSimDataTimer(); });
    tick(20);
    EXPECT_GT(soundings(), 0);
    // Sent from another task, so the new origin is just a request until the live task's next tick
    // clears the log and moves the centre.
    tessix_test::vRunAsTask(tessix_test::kTestTasks[1],
                            [] { T_QUARVIS_LIVE_vSetZQLSimulationPosition(45.0, 7.0); });
    tick();
    EXPECT_EQ(soundings(), 0);
    EXPECT_DOUBLE_EQ(LiveMapper.dSetLat, 45.0);
    EXPECT_DOUBLE_EQ(LiveMapper.dSetLong, 7.0);
    step(T_QUARVIS_LIVE_vHandleSimDataTimer);
    step(T_QUARVIS_LIVE_vHandleSimDataTimer);
    float lat = 0;
    H_DATABASE_bFetchFloat(FCC("ILTD"), &lat);
    // A loose bound of roughly 5.5 km: the track runs around its origin, not through it, and the
    // check merely has to tell this origin from the earlier one.
    EXPECT_NEAR(lat, 45.0, 0.05) << "the track plays round the new origin";
}

// ---- The box a card raises when it becomes the save location.

class SaveLocationBox : public LiveTask {
protected:
    // A receiver is needed because messages are dropped without one, and 20000 KB lets slot 0
    // become the save location without the overwrite question.
    void SetUp() override {
        LiveTask::SetUp();
        gps();
        s_freeKB["0"] = 20000;
    }
    // The box is recognised by its text in the current language, both when looking for it and when
    // removing it.
    static const char* text() { return ZQL_Card_Location[nCurrentLanguage()]; }
    static bool boxUp() { return T_MESSAGEBOX_bQueuedMatching(text()) == TRUE; }
    // The view task draws the message layer, which queues the box.
    static void view() { T_QUARVIS_LIVE_vDrawMessage(nullptr, nullptr); }
    // The view's next drawing and the task's next tick.
    static void settle() {
        // Drawing comes first, so the checks after settle() also show that a closed box is not
        // queued again by the next drawing. The task's part then matches the message to the box.
        view();
        step(T_QUARVIS_LIVE_vTakeUpRequests);
    }
    // From internal storage to the card in slot 1, which raises the box.
    static void insertCard() {
        set("SACS", 2);
        // Removes what the change to internal storage may have left, so the message that view()
        // draws belongs to the card.
        step(T_QUARVIS_LIVE_vRemoveMessage);
        set("SACS", 0);
        view();
    }
    // What the message-box task does with a key event sent to it: the answer runs in its thread.
    static void boxTaskGets(const MSG_KEY_CHANGE& k) {
        // Runs as a task other than the live one: the answer cannot be taken up on the spot, and
        // the message stays until the live task looks.
        tessix_test::vRunAsTask(tessix_test::kTestTasks[1], [&] {
            T_MESSAGEBOX_vHandleKeys(reinterpret_cast<const GENERIC_MESSAGE*>(&k));
        });
    }
    // Builds a single key press. CURSOR_ILLEGAL is the direction for keys that have none, such as
    // EXIT.
    static void boxTaskGets(U32 keyBit, CURSOR_POSITION cursor = CURSOR_ILLEGAL) {
        MSG_KEY_CHANGE k = {};
        k.Header.Cmd = CMD_ID_KEY_CHANGE;
        k.key = keyBit;
        k.state = KEY_DOWN;
        k.cursor = cursor;
        k.count = 1;
        boxTaskGets(k);
    }
};

TESSIX_PROCESS_PER_TEST(SaveLocationBox);

// Each case raises the box, closes it in its own way, and raises it again. The second raising is
// the real check: state left over from the first box would keep the new one from being queued.
TEST_F(SaveLocationBox, EveryWayItClosesClearsItsStateSoTheNextCardRaisesItAgain) {
    const struct {
        const char* name;
        std::function<void()> close;
        ZQL_MESSAGES after;
    } cases[] = {
        {"its answer, RIGHT", [] { boxTaskGets(KEYBIT_CURSOR, CURSOR_EAST); }, NO_MESSAGE},
        {"EXIT, which has no action for it", [] { boxTaskGets(KEYBIT_EXIT); }, NO_MESSAGE},
        {"a removal, as a time-out leaves it", [] { T_MESSAGEBOX_vRemoveAllMatching(text()); }, NO_MESSAGE},
        {"the card taken out",
         [] {
             set("SACS", 2);
             // The removal posts a message of its own, so this case ends with ZQL_CARD_REMOVED
             // where the others end with none.
             step([] { T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_REMOVED); });
         },
         ZQL_CARD_REMOVED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        insertCard();
        ASSERT_TRUE(boxUp());
        ASSERT_EQ(T_QUARVIS_LIVE_eMessage(), ZQL_SAVE_LOCATION_CHANGE);
        c.close();
        settle();
        EXPECT_FALSE(boxUp());
        EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), c.after) << "the message went with its box";
        insertCard();
        EXPECT_TRUE(boxUp()) << "the box's state still said it was up";
        boxTaskGets(KEYBIT_CURSOR, CURSOR_EAST);  // answered, for the next case
        settle();
    }
}

// Uses tick() and no view() between the answer and the check, so the timer handler by itself has
// to find that the box is gone.
TEST_F(SaveLocationBox, TheTaskNoticesAClosedBoxAtItsTickWithoutADrawing) {
    insertCard();
    boxTaskGets(KEYBIT_EXIT);
    tick();
    EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), NO_MESSAGE);
    insertCard();
    EXPECT_TRUE(boxUp());
}

TEST_F(SaveLocationBox, LeftHasNoChoiceAndLeavesTheBoxUp) {
    insertCard();
    boxTaskGets(KEYBIT_CURSOR, CURSOR_WEST);
    settle();
    EXPECT_TRUE(boxUp());
    EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), ZQL_SAVE_LOCATION_CHANGE);
    EXPECT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF), 1u) << "drawn again, it is not queued twice";
}

// The keypad through the keyboard task: the chart's cursor (the navigation task's registration) has
// RIGHT until the box is drawn, the box while it is up, the chart again once it is answered.
TEST_F(SaveLocationBox, WhileItIsUpRightGoesToTheBoxNotToTheChartCursor) {
    // Held open for the rest of the process: the key driver's thread outlives the test, and a writer
    // that went away would have it report so while the fixture ends.
    static tessix_test::KeyDevice* const s_keys = new tessix_test::KeyDevice(m_root.path());
    tessix_test::KeyDevice& keys = *s_keys;
    // The mailbox gets its semaphore before the keyboard task starts, so the task can wait on it
    // from the beginning.
    L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
    ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
    // The TKBD entry appearing in the database is taken as the sign that the keyboard task is
    // running; the test clock has to be moved for it to get there.
    ASSERT_TRUE(m_clock.advanceUntil([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr); }));
    ASSERT_TRUE(G_TRUETYPE_bInit());
    U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
    // Returns once the keyboard task has read what was mailed to it, registrations included.
    auto keyboardRead = [] {
        // The send returns once the keyboard task has answered on SEMA_USER_TEST. The message
        // remains the sender's, which is why it is freed here and not by the receiver.
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_KEYB, &m->msghdr, KEY_MAIL_PRIORITY, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    };
    // Waits for the scan after the press and again after the release, as a tap shorter than a scan
    // could go unseen. A failed assertion leaves just this lambda; the counts checked after it
    // then show the loss.
    auto tapRight = [&] {
        keys.Press(DKEY_CURSOR_RIGHT);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(DKEY_CURSOR_RIGHT, TRUE));
        keys.Release(DKEY_CURSOR_RIGHT);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(DKEY_CURSOR_RIGHT, FALSE));
    };
    // The presses of RIGHT mailed to a task since the last look (key mail is sent within the scan).
    auto rightPresses = [](MBOX box) {
        // Empties the mailbox, so the next call counts from zero. Releases, other keys and other
        // mail are discarded, and a match is copied before its mail is freed.
        std::vector<MSG_KEY_CHANGE> out;
        while (MsgHeader* h = L_MBOX_Receive(box)) {
            const auto* k = reinterpret_cast<MSG_KEY_CHANGE*>(h);
            if (k->Header.Cmd == CMD_ID_KEY_CHANGE && k->key == KEYBIT_CURSOR && k->state == KEY_DOWN &&
                k->cursor == CURSOR_EAST)
                out.push_back(*k);
            H_MEMORY_vDumpMail(h);
        }
        return out;
    };
    keyboardRead();
    tapRight();
    EXPECT_EQ(rightPresses(M_NAV).size(), 1u) << "no box: the chart's cursor moves";

    insertCard();
    ASSERT_TRUE(boxUp());
    Canvas screen(800, 480);
    WINDOW_SPECIFICATION spec{};
    // Queuing alone does not give the box the keys; it registers for them when it is drawn. The
    // keyboard task must then read that registration before the next tap.
    T_MESSAGEBOX_vDrawMessageBoxLayer(screen.bitmap(), &spec);
    ASSERT_TRUE(T_MESSAGEBOX_bKeysRegistered(nullptr)) << "the box drawn takes the keys";
    keyboardRead();
    tapRight();
    EXPECT_TRUE(rightPresses(M_NAV).empty()) << "the chart's cursor moved under the box";
    const std::vector<MSG_KEY_CHANGE> toBox = rightPresses(M_MESSAGEBOX);
    ASSERT_EQ(toBox.size(), 1u);
    // The press that the keyboard task really mailed is handed on, not one built by hand, so the
    // whole way from key to answer is covered.
    boxTaskGets(toBox[0]);
    settle();
    EXPECT_FALSE(boxUp()) << "RIGHT answered it";
    EXPECT_EQ(T_QUARVIS_LIVE_eMessage(), NO_MESSAGE);

    // Lets the keyboard task read that the box has given up its keys; tapping earlier could still
    // send RIGHT to the box.
    keyboardRead();
    tapRight();
    EXPECT_EQ(rightPresses(M_NAV).size(), 1u) << "the box gone, the cursor is the chart's again";
}

// ---- The manager.

class Manager : public LiveTask {
protected:
    void SetUp() override {
        LiveTask::SetUp();
        // Finishes the map that initialisation asked for, so each test starts from an idle manager
        // with no request of its own pending.
        gridAll();
    }
    // Steps until the map is gridded; the number of steps.
    static int gridAll() {
        // At least one step is made, because a fresh request shows neither in bIsMapping nor in
        // the current action until the manager takes it up. The limit of 1000 keeps a manager that
        // does not settle from hanging the test.
        int n = 0;
        do {
            step([] { U_LIVEMAPPER_bUpdateManager(); });
            n++;
        } while ((LiveMapper.bIsMapping || LiveMapper.s16MapperCurrentAction) && n < 1000);
        return n;
    }
    static void centreAt(double lat, double lon) {
        step([=] { U_LIVEMAPPER_vUpdateCenterPosition(lat, lon); });
        gridAll();
    }
};

TESSIX_PROCESS_PER_TEST(Manager);

// There is a single place for a request. With no manager step between the two calls, the request
// to show data replaces the one for the new centre.
TEST_F(Manager, ANewerRequestOverwritesOneNotTakenUp) {
    step([] { U_LIVEMAPPER_vSwitchDisplayMode(TRUE, FALSE); });
    step([] {
        U_LIVEMAPPER_vUpdateCenterPosition(10, 10);
        U_LIVEMAPPER_vSwitchDisplayMode(FALSE, FALSE);
    });
    EXPECT_EQ(LiveMapper.s16MapperActionRequest.load(), QUARVIS_MAPPING_ACTION_REQUEST_SHOW_DATA);
}

// No soundings lie round the centre, so all 25 sub-tiles are empty. Five steps pass them at five
// each, and a sixth finds none left and ends the mapping, which is why 25 is expected twice.
TEST_F(Manager, EmptySubTilesAreSkippedFiveAStep) {
    step([] { U_LIVEMAPPER_vSwitchDisplayMode(TRUE, FALSE); });
    step([] { U_LIVEMAPPER_vUpdateCenterPosition(10, 10); });
    S16 next[8] = {};
    int steps = 0;
    for (; steps < 8; steps++) {
        step([] { U_LIVEMAPPER_bUpdateManager(); });
        next[steps] = MapGenerator.s16TileNext;
        if (!LiveMapper.bIsMapping && steps > 0) break;
    }
    const S16 expected[] = {5, 10, 15, 20, 25, 25};
    // Also protects the loop below: had the mapping not ended, steps would be 8 and the reads
    // would run past both arrays.
    ASSERT_EQ(steps, 5);
    for (int i = 0; i <= steps; i++) EXPECT_EQ(next[i], expected[i]) << i;
    EXPECT_FALSE(LiveMapper.bIsMapping);
}

// The frame is 1015 m high, so a fifth of it is a sub-tile of 203 m, and one and a quarter are
// 253.75 m: 250 m stays and 260 m re-centres, northward and eastward alike. With location 0, set
// as SACP 3, even 2000 m asks for nothing.
TEST_F(Manager, TheBoatMovesTheCentreOnlyBeyondOneAndAQuarterSubTiles) {
    step([] { U_LIVEMAPPER_vSwitchDisplayMode(TRUE, FALSE); });
    const struct {
        S32 location;
        double north, east;
        bool recentred;
    } cases[] = {{1, 250, 0, false}, {1, 260, 0, true},    {1, 0, 250, false},
                 {1, 0, 260, true},  {0, 260, 260, false}, {0, 2000, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << " " << c.north << " " << c.east);
        set("SACP", c.location == 1 ? 1 : 3);
        centreAt(10.0, 10.0);
        ASSERT_TRUE(LiveMapper.bCPosSet);
        const double lat = 10.0 + c.north * kDegPerMetre;
        // A degree of longitude shrinks with the cosine of the latitude, so 260 m east at 10
        // degrees takes 0.002375 degree against 0.002339 to the north.
        const double lon = 10.0 + c.east * kDegPerMetre / cos(10.0 * M_PI / 180.0);
        step([=] {
            // The position goes straight into the mapper, without the rounding of the database
            // floats, and the decision is called directly, so no tick can take up the request
            // before it is checked.
            LiveMapper.dCurrentLat = lat;
            LiveMapper.dCurrentLong = lon;
            U_LIVEMAPPER_vAutomationManager();
        });
        EXPECT_EQ(LiveMapper.s16MapperActionRequest.load() != 0, c.recentred);
    }
}

// A move of 250 m is still covered by the map and is turned down; 400 m is accepted and cancels
// the current mapping at once. The new centre is held back: 19 ticks leave the old one in place,
// 21 have changed it.
TEST_F(Manager, TheChartCentreAsksForAMapTwoSecondsAfterItStops) {
    gps();
    step([] { U_LIVEMAPPER_vSwitchDisplayMode(TRUE, FALSE); });
    tick();
    centreAt(10.0, 10.0);
    EXPECT_FALSE(U_LIVEMAPPER_vUpdateChartCenterPosition(10.0 + 250 * kDegPerMetre, 10.0))
        << "within the frame";
    const double lat = 10.0 + 400 * kDegPerMetre;
    EXPECT_TRUE(U_LIVEMAPPER_vUpdateChartCenterPosition(lat, 10.0));
    EXPECT_EQ(LiveMapper.s16MapperActionRequest.load(), QUARVIS_MAPPING_ACTION_REQUEST_CANCEL);
    tick(19);
    EXPECT_DOUBLE_EQ(LiveMapper.dSetLat, 10.0);
    tick(2);
    EXPECT_DOUBLE_EQ(LiveMapper.dSetLat, lat);
    set("SACP", 3);
    EXPECT_FALSE(U_LIVEMAPPER_vUpdateChartCenterPosition(20.0, 20.0)) << "manual location";
}

// The height stays 1015 m in degrees of latitude, about 0.00913, while the width is divided by the
// cosine of the latitude: at 60 degrees that is 0.5, so the frame spans twice the longitude it
// does at the equator.
TEST_F(Manager, TheMapFrameWidensWithLatitude) {
    double width[2];
    const double lats[] = {0.0, 60.0};
    for (int i = 0; i < 2; i++) {
        LiveMapper.dSetLat = lats[i];
        LiveMapper.dSetLong = 0;
        U_LIVEMAPPER_vSetMapFrame();
        width[i] = LiveMapper.dSetLongMax - LiveMapper.dSetLongMin;
        EXPECT_NEAR(LiveMapper.dSetLatMax - LiveMapper.dSetLatMin, 1015 * kDegPerMetre, 1e-12);
    }
    EXPECT_NEAR(width[1] / width[0], 2.0, 1e-9);
}

TEST_F(Manager, RawDataNearTheCursor) {
    QZShmGrid_Struct& g = QZShmGrid;
    g.bSurfaceIsRawData = TRUE;
    g.s32CurrentArray = 0;
    // Cells are 1/1024 of a degree; rows count southward from latitude 1.
    g.dLat[0] = g.dLat[1] = 1.0;
    g.dLat[2] = g.dLat[3] = 0.0;
    g.dLong[2] = g.dLong[3] = 0.0;
    g.dLong[0] = g.dLong[1] = 1.0;
    for (auto& col : g.s16Depth0)
        for (S16& v : col) v = -1;
    // The one cell with a depth, all others being -1 for none. The first index is the column and
    // the second the row, so it lies on the west edge at longitude 0 and latitude 1 - 500/1024,
    // about 0.5117.
    g.s16Depth0[0][500] = 80;
    const double cell = 1.0 / 1024, rowLat = 1.0 - 500 * cell;
    // A diameter of 4 reaches two cells from the cursor, the second included: -1 and -2 find the
    // sounding, -3 does not. The cursor may itself lie west of the grid, and a diameter of 0 still
    // looks at its own cell.
    const struct {
        double lat, lon, diameter;
        bool found;
    } cases[] = {{rowLat, -1 * cell, 4, true}, {rowLat, -3 * cell, 4, false},
                 {rowLat, -2 * cell, 4, true}, {rowLat + 3 * cell, 0, 4, false},
                 {rowLat, 0, 0, true},         {rowLat, 5 * cell, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.diameter);
        EXPECT_EQ(U_LIVEMAPPER_bRawDataCloseToCursor(c.lat, c.lon, c.diameter) != FALSE, c.found);
    }
    g.bSurfaceIsRawData = FALSE;
    EXPECT_FALSE(U_LIVEMAPPER_bRawDataCloseToCursor(rowLat, 0, 4)) << "a gridded map has no raw soundings";
}

// The sounding is put into the active log by hand. A deletion 100 m away removes nothing and
// leaves the gridded map on display; one at the sounding empties the log and takes the map down.
TEST_F(Manager, DeletingShowsTheRawSoundingsAgain) {
    DataFileMng_Struct& d = DataFileMng;
    d.dActiveLogLat[0] = 10.0;
    d.dActiveLogLong[0] = 10.0;
    d.fActiveLogDpt[0] = 5.0f;
    d.s32ActiveLogIndex = 1;
    LiveMapper.bMapDisplayed = TRUE;
    const struct {
        double lat;
        S32 left;
        bool requested;
    } cases[] = {{10.0 + 100 * kDegPerMetre, 1, false}, {10.0, 0, true}};
    for (const auto& c : cases) {
        // Asked for by another task; the live task's manager step that follows is what carries its
        // effect through to the display.
        tessix_test::vRunAsTask(tessix_test::kTestTasks[1],
                                [&] { U_LIVEMAPPER_vDeleteDataAndRefresh(c.lat, 10.0, 10.0); });
        step([] { U_LIVEMAPPER_bUpdateManager(); });
        EXPECT_EQ(d.s32ActiveLogIndex, c.left);
        EXPECT_EQ(LiveMapper.bMapDisplayed, c.requested ? FALSE : TRUE);
    }
}

TEST_F(Manager, AFullLogReloadsBeforeAnyLocalUpdate) {
    centreAt(10.0, 10.0);
    DataFileMng.bActiveLogRestarted = TRUE;
    // A made-up count that the reload must overwrite: there are no soundings round the centre, so
    // a real load ends at 0, while 7 would mean that it had been skipped.
    DataFileMng.s32AddIndex = 7;
    step([] { U_LIVEMAPPER_bUpdateManager(); });
    EXPECT_FALSE(DataFileMng.bActiveLogRestarted);
    EXPECT_EQ(DataFileMng.s32AddIndex, 0) << "the soundings round the centre were loaded again";
    EXPECT_EQ(LiveMapper.s16MapperCurrentAction, QUARVIS_MAPPING_CURRENTACTION_NULL);
}

}  // namespace
