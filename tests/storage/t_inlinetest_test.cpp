// The factory test task: its frames and their exact reply bytes, the takeover by "?" from a
// station on a pseudo-terminal, the tests the station runs (on the test clock), the test screen and
// the stored test record.

#include "storage/t_inlinetest.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "fixtures/run_program.h"
#include "fixtures/serial_peer.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "platform/dd_path.h"
#include "platform/dd_sonar_sim.h"
#include "platform/h_coproc.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "sensors/t_uart.h"
#include "sensors/u_uart.h"
#include "storage/u_inlinetest.h"
#include "view/u_keyboard.h"

using namespace tessix_test;

TESSIX_LEND_UNIT_TASK(INLINETESTTASK);
// The sonar coprocessor's stand-in and the task's mutex are the process's: a test of its own each.
TESSIX_PROCESS_PER_TEST(InlineTaskTest);
TESSIX_PROCESS_PER_TEST(InlineStationTest);

namespace {

const std::string kAck = "Command received--processing\r\n";

std::string drain() {
    std::string out;
    U8 b;
    while (L_QUEUE_Get(Q_TRANSMIT_UART2, &b) == 0) out += (char)b;
    return out;
}

void setU32(const char* key, U32 v) {
    H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), v, P_NORMAL);
}

U32 value(const char* key, U32 fallback = 0xDEADBEEF) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), &v);
    return v;
}

class InlineTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", cwd.path().c_str(), 1);
        vInitRuntime();
        H_DATABASE_vInit();
        FS_vSetFlushFunction([] {});
        T_INLINETEST_vResetForTest();
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
    }
    void TearDown() override {
        T_INLINETEST_vResetForTest();
        FS_vSetFlushFunction(nullptr);
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    // The characters through the frame receiver on a task; everything sent meanwhile.
    std::string frames(const std::string& in) {
        std::string out;
        TaskRunner task(kTestTasks[0], [&] {
            for (char c : in) T_INLINETEST_vHandleRX((U8)c);
        });
        while (!task.WaitFor(1)) out += drain();
        return out + drain();
    }
    void file(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root.file(path)).parent_path());
        ASSERT_TRUE(writeFile(root.file(path), text));
    }
    TempDir root, cwd;
};

// ---- Frames ----------------------------------------------------------------------------------------

using InlineFrames = InlineTestBase;

TEST_F(InlineFrames, RepliesByteForByte) {
    setU32("SLNG", 3);
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"#rSLNG\r", kAck + "3\r\n"},
        {"#rSLNG\n", kAck + "3\r\n"},
        {"noise before#rSLNG\r\r\n", kAck + "3\r\n"},  // the second line end waits for "#"
        {"#rNONE\r", kAck + "#NAK\r\n"},
        {"#rSL\r", kAck + "#NAK\r\n"},
        // Unknown letters, and stray characters before the line end, are dropped silently.
        {"#Z\r", ""},
        {"#SQ\r", ""},
        {"#S\r", kAck + "\r\n"},
        {"#ihello station\r", kAck + "hello station\r\n"},
        {"#i\r", kAck + "\r\n"},
        {"#t4,1,2\r", kAck + "4,1,2\r\n"},  // a test number that is not run: the data as sent
        {"#t44\r", kAck + "44\r\n"},
        {"#p\r", kAck + "No GPU\r\n"},
        {"#e\r", kAck + "\r\n"},  // before the takeover: nothing erased
        {"#f7\r", kAck + "7\r\n"},
        {"#vxother\r", kAck + "xother\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(frames(c.in), c.out) << c.in;
    EXPECT_TRUE(std::filesystem::exists(cwd.path()));
}

TEST_F(InlineFrames, WriteSkipsTheFifthCharacter) {
    const struct {
        const char* in;
        U32 stored;
    } cases[] = {
        {"#wSBAK=5\r", 5},
        {"#wSBAK 17\r", 17},
        {"#wSBAK57\r", 7},  // no separator: the first digit is lost
        {"#wSBAK5\r", 0},   // a single digit stores 0
        {"#wSBAK=-1\r", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frames(c.in), kAck + "#ACK\r\n") << c.in;
        EXPECT_EQ(value("SBAK"), c.stored) << c.in;
    }
    // A stronger writer's value does not give way: the read-back differs.
    H_DATABASE_bUpdateValueU32(FCC("SBAK"), 9, 0);
    EXPECT_EQ(frames("#wSBAK=4\r"), kAck + "#NAK\r\n");
    EXPECT_EQ(frames("#wSB\r"), kAck + "#NAK\r\n");
    // The serial number and the unit's make-up are written by the factory's programming alone.
    setU32("SENU", 12345);
    for (const char* frame : {"#wSENU=4294967295\r", "#wSMDL=1\r", "#wSEDU=0\r"})
        EXPECT_EQ(frames(frame), kAck + "#NAK\r\n") << frame;
    EXPECT_EQ(value("SENU"), 12345u);
    EXPECT_EQ(value("SMDL"), 0xDEADBEEFu);
}

TEST_F(InlineFrames, LongLineRunsWithItsFirst511Characters) {
    const std::string line(600, 'A');
    EXPECT_EQ(frames("#i" + line + "\r#i1\r"), kAck + std::string(511, 'A') + "\r\n" + kAck + "1\r\n");
    // The display text keeps 199 characters and its end.
    EXPECT_EQ(frames("#d" + std::string(300, 'D') + "\r"), kAck + std::string(300, 'D') + "\r\n");
}

TEST_F(InlineFrames, Versions) {
    char version[16];
    snprintf(version, sizeof version, "%d.%03d", (int)VERSION_NUMBER / 1000, (int)VERSION_NUMBER % 1000);
    const std::string app = kAck + "app version " + version + "\r\n";
    EXPECT_EQ(frames("#v\r"), app);
    EXPECT_EQ(frames("#vxapp\r"), app);
    EXPECT_EQ(frames("#v spi\r"), app);  // a blank first character: the application's
    // The boot loader's text in the partition: the first that names it with a date wins.
    std::string image = std::string(100, '\xff') + "U-nothing" + std::string(1, '\0') +
                        "xxU-Boot 2016.05 (Oct 12 2019)" + std::string(1, '\0') + "U-Boot later (x)";
    image.append(50, '\0');
    file("dev/mtd1", image);
    EXPECT_EQ(frames("#v.spi\r"), kAck + "U-Boot 2016.05 (Oct 12 2019)\r\n");
    file("dev/mtd1", std::string("abU-one") + '\0' + "U-two");
    EXPECT_EQ(frames("#v.spi\r"), kAck + "U-two\r\n");  // none names it: the last one
    std::filesystem::remove(root.file("dev/mtd1"));
    EXPECT_EQ(frames("#v.spi\r"), kAck + "\r\n");  // unreadable partition: empty reply
    // The root file system's version is uname's.
    std::string uname;
    ASSERT_EQ(runProgram({"/usr/bin/uname", "-v"}, "", &uname), 0);
    uname.erase(uname.find_last_not_of("\r\n") + 1);
    EXPECT_EQ(frames("#v.fs\r"), kAck + "root_fs version " + uname + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(cwd.file("root_fsVersion.txt")));
}

TEST_F(InlineFrames, ShellWordsAreArgumentsNotAShell) {
    const std::string marker = cwd.file("made");
    EXPECT_EQ(frames("#l/bin/true\r"), kAck + "Command Completed Successfully!\r\n");
    EXPECT_EQ(frames("#lfalse\r"), kAck + "Error in system command!\r\n");
    EXPECT_EQ(frames("#l\r"), kAck + "Error in system command!\r\n");
    EXPECT_EQ(frames("#ltouch " + marker + "\r"), kAck + "Command Completed Successfully!\r\n");
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    // A shell would run the second command; as words they are only echo's arguments.
    EXPECT_EQ(frames("#lecho a;touch " + marker + "\r"), kAck + "Command Completed Successfully!\r\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    file("sys/devices/platform/sgx", "");
    EXPECT_EQ(frames("#p\r"), kAck + "GPU present\r\n");
}

// md5sum itself checks the chart files against the file the test writes.
TEST_F(InlineFrames, ChartChecksumsByMd5sum) {
    ASSERT_TRUE(haveProgram("/usr/bin/md5sum"));
    file("usr/tessix/DEVEDIRO/CHARTS/a.jub", "chart a");
    std::string sum;
    ASSERT_EQ(runProgram({"/usr/bin/md5sum", root.file("usr/tessix/DEVEDIRO/CHARTS/a.jub")}, "", &sum), 0);
    const std::string digest = sum.substr(0, 32);
    file("usr/tessix/DEVEDIRO/CHARTS/linevex.md5", std::string(32, '0') + "  a.jub\n");
    EXPECT_EQ(frames("#m\r"), kAck + "\r\n");
    BOOLEAN verified = FALSE;
    EXPECT_FALSE(H_DATABASE_bFetchBoolean(FCC("SNMV"), &verified));
    file("usr/tessix/DEVEDIRO/CHARTS/linevex.md5", digest + "  a.jub\n");
    EXPECT_EQ(frames("#m\r"), kAck + "\r\n");
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCC("SNMV"), &verified));
    EXPECT_TRUE(verified);
    // Once verified the charts are not read again.
    std::filesystem::remove(root.file("usr/tessix/DEVEDIRO/CHARTS/a.jub"));
    EXPECT_EQ(frames("#m\r"), kAck + "\r\n");
}

TEST_F(InlineFrames, StoredRecordConversion) {
    SONAR_DATA_BLOCK block = {};
    U8* b = reinterpret_cast<U8*>(&block);
    V3_TEST_PARAMETERS p;
    // A current record is taken as it is.
    const U32 v3 = 30;
    memcpy(b, &v3, 4);
    b[100] = 7;
    U_INLINETEST_vConvertStoredBlock(&block, &p);
    EXPECT_EQ(memcmp(&p, b, sizeof p), 0);
    // The second form: beams from the arrays, limits cut from their floats.
    memset(b, 0, sizeof block);
    const U32 beams = 2;
    memcpy(b, &beams, 4);
    const U32 freq0 = 200;
    memcpy(b + 12, &freq0, 4);  // iTransmittFrequency[0]
    const float maxSpeed = 20.7f, minVolt = 10.2f;
    memcpy(b + 400, &maxSpeed, 4);  // the floats follow the eight beams
    memcpy(b + 420, &minVolt, 4);
    b[472] = 9;  // bandwidth: the last byte in use
    U_INLINETEST_vConvertStoredBlock(&block, &p);
    EXPECT_EQ(p.u32Version_X10, 30u);
    EXPECT_EQ(p.u8NumberSonarBeams, 2);
    EXPECT_EQ(p.s16MaxSpeed, 20);
    EXPECT_EQ(p.s16MinVoltage, 10);
    EXPECT_EQ(p.aBeamData[0].s16TransmitFrequency, 200);
    EXPECT_EQ(p.aBeamData[3].s16Bandwidth, 9);
    EXPECT_EQ(p.u8NumberMMC_Slots, 1);
}

// ---- The task after the takeover, on the test clock --------------------------------------------------

// Acknowledges the mail of the tasks the takeover talks to, as those tasks would.
void sink() {
    static const SEMA kSemas[] = {SEMA_MBOX_PING, SEMA_MBOX_PROCESS, SEMA_MBOX_HISTORY, SEMA_MBOX_QUARVISLIVE,
                                  SEMA_MBOX_MMC,  SEMA_MBOX_NMEA,    SEMA_MBOX_INFO,    0};
    static const MBOX kBoxes[] = {M_PING, M_PROCESS, M_HISTORY, M_QUARVIS_LIVE, M_MMC, M_NMEA, M_INFO};
    for (;;) {
        L_SEMA_WaitMultiple(kSemas);
        for (MBOX b : kBoxes)
            while (MsgHeader* m = L_MBOX_Receive(b)) H_MEMORY_vDumpMail(m);
    }
}

class InlineTaskTest : public InlineTestBase {
protected:
    void SetUp() override {
        InlineTestBase::SetUp();
        setenv("TESSIX_SONAR", "sim", 1);
        MAIN_vBindMailboxes();
        L_QUEUE_DefineSema(Q_RECEIVE_UART2, SEMA_QUEUE_RX2, QNE);
        H_COPROC_vInitialize();
        clock = std::make_unique<TestClock>();
        sinkTask = std::make_unique<TaskRunner>(kTestTasks[1], sink);
        // The keys of the tasks the takeover waits for; the view task's mail goes to the sink.
        setU32("TSMG", M_HISTORY);
        setU32("TNME", M_NMEA);
        setU32("TVUE", M_INFO);
    }
    void TearDown() override {
        if (task) {
            L_TASK_Terminate(INLINETESTTASK);
            task->Abandon();
        }
        L_TASK_Terminate(kTestTasks[1]);
        sinkTask->Abandon();
        clock.reset();
        unsetenv("TESSIX_SONAR");
        InlineTestBase::TearDown();
    }
    void start(bool takeOver = true) {
        task = std::make_unique<TaskRunner>(INLINETESTTASK, T_INLINETEST_vMain);
        ASSERT_TRUE(TestClock::advanceUntil([] { return value("TTST") == M_INLINETEST; }));
        if (!takeOver) return;
        L_SEMA_Signal(SEMA_TEST_CONNECT);
        ASSERT_TRUE(until("Unit Ready for Test--")) << out;
        out.clear();
    }
    // Advances the clock until pred holds for what was sent (collected in out). Taking the
    // replies out of the line's short queue lets the task go on: the clock then stops, so that the
    // task settles before the next step is chosen.
    bool collect(const std::function<bool()>& pred, U32 ms = 60000) {
        const U64 end = TestClock::nowMs() + ms;
        for (;;) {
            bool progressed = false;
            const U64 now = TestClock::nowMs();
            TestClock::advanceUntil(
                [&] {
                    const std::string more = drain();
                    out += more;
                    progressed = !more.empty();
                    return progressed || pred();
                },
                (U32)(end > now ? end - now : 0));
            if (pred()) return true;
            if (!progressed || TestClock::nowMs() >= end) return false;
        }
    }
    bool until(const std::string& text, U32 ms = 60000) {
        return collect([&] { return out.find(text) != std::string::npos; }, ms);
    }
    void station(const std::string& s) {
        for (char c : s) {
            const U16 e = (U8)c;
            L_QUEUE_Put(Q_RECEIVE_UART2, &e);
        }
    }
    // A frame and its reply line (up to its CR LF).
    std::string ask(const std::string& frame) {
        out.clear();
        station(frame);
        EXPECT_TRUE(until(kAck)) << frame;
        EXPECT_TRUE(collect([&] {
            return out.size() > kAck.size() && out.compare(out.size() - 2, 2, "\r\n") == 0;
        })) << frame;
        return out.substr(kAck.size(), out.size() - kAck.size() - 2);
    }
    void key(U32 mask, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_ILLEGAL) {
        auto* m = U_MAIL_pNew<MSG_KEY_CHANGE>(CMD_ID_KEY_CHANGE);
        m->key = mask;
        m->state = state;
        m->cursor = cursor;
        U_MAIL_bPost(M_INLINETEST, m, 1);
        // What the key makes the task send, taken as it comes (the line's queue is short).
        for (;;) {
            TestClock::settle();
            const std::string more = drain();
            if (more.empty()) break;
            out += more;
        }
    }
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<TaskRunner> sinkTask, task;
    std::string out;
};

TEST_F(InlineTaskTest, TakeOverSequence) {
    start(false);
    L_SEMA_Signal(SEMA_TEST_CONNECT);
    ASSERT_TRUE(until("Unit Ready for Test--"));
    ASSERT_TRUE(until(" seconds\r\n"));
    EXPECT_TRUE(std::regex_match(out, std::regex("#ACK\r\nWaiting for Coprocessor\r\nCoprocessor Ready\r\n"
                                                 "Shutting down Tasks\r\nAll Conflicting tasks shut down\r\n"
                                                 "Unit Ready for Test--[0-9]+\\.[0-9]{6} seconds\r\n")))
        << out;
    EXPECT_EQ(value("CCST"), (U32)STATE_INLINE_TEST);
    EXPECT_EQ(value("CVEW"), (U32)IN_LINE_TEST_LAYER);
    // A second "?" changes nothing.
    out.clear();
    L_SEMA_Signal(SEMA_TEST_CONNECT);
    TestClock::advance(1000);
    EXPECT_EQ(drain(), "");
}

// A unit that left the factory (a serial number stored, not in burn-in) says no, and drops what
// the station sent after its "?" instead of leaving it to the port's next owner.
TEST_F(InlineTaskTest, UnitOutOfTheFactoryRefusesTheStation) {
    setU32("SENU", 1234);
    setU32("CCST", STATE_NORMAL_RUN);
    start(false);
    station("?#lrm -rf /\r");
    L_SEMA_Signal(SEMA_TEST_CONNECT);
    ASSERT_TRUE(until("#NAK\r\n"));
    TestClock::advance(3000);
    EXPECT_EQ(out + drain(), "#NAK\r\n");
    EXPECT_EQ(L_QUEUE_Inquire(Q_RECEIVE_UART2), 0);
    EXPECT_EQ(value("CCST"), (U32)STATE_NORMAL_RUN);
    out.clear();
    setU32("CCST", STATE_BURN_IN);
    L_SEMA_Signal(SEMA_TEST_CONNECT);
    EXPECT_TRUE(until("Unit Ready for Test--"));
}

// A wake-up while another task holds port 2 (the NMEA task looking for a receiver there) is
// answered that the unit is not ready; once the port is the test's, the takeover runs.
TEST_F(InlineTaskTest, AWakeUpWhileThePortIsHeldIsAnsweredNotReady) {
    start(false);
    T_UART_vSetUpChannelForTest(2, NMEATASK);
    L_SEMA_Signal(SEMA_TEST_CONNECT);
    EXPECT_TRUE(until("send ? again\r\n")) << out;
    EXPECT_EQ(out, "#NAK\r\nNot Ready for Test--port in use, send ? again\r\n");
    EXPECT_NE(value("CCST"), (U32)STATE_INLINE_TEST);
    out.clear();
    T_UART_vSetUpChannelForTest(2, INLINETESTTASK);  // as the "?" gives it once the port is free
    L_SEMA_Signal(SEMA_TEST_CONNECT);
    EXPECT_TRUE(until("Unit Ready for Test--")) << out;
    EXPECT_EQ(out.rfind("#ACK\r\n", 0), 0u) << out;
    T_UART_vSetUpChannelForTest(2, 0);
}

TEST_F(InlineTaskTest, KeypadWalk) {
    start();
    EXPECT_EQ(ask("#t1,5000\r"), "");
    // A wrong key sounds the bad tone and still expects VIEW.
    key(KEYBIT_MENU, KEY_DOWN);
    EXPECT_TRUE(until("Menu Key--Pressed\r\n"));
    out.clear();
    static const U32 kOrder[] = {KEYBIT_VIEW, KEYBIT_MENU, KEYBIT_EXIT,     KEYBIT_POWER,  KEYBIT_GOTO,
                                 KEYBIT_MARK, KEYBIT_INFO, KEYBIT_ZOOM_OUT, KEYBIT_ZOOM_IN};
    for (U32 k : kOrder) {
        key(k, KEY_DOWN);
        if (k == KEYBIT_MARK) key(k, KEY_DOWN);  // the expected key in the wrong state: no change
        key(k, KEY_UP);
    }
    // The time-out tells the station, and the walk goes on.
    TestClock::advance(6000);
    for (CURSOR_POSITION c : {CURSOR_NORTH, CURSOR_SOUTH, CURSOR_EAST, CURSOR_WEST}) {
        key(KEYBIT_CURSOR, KEY_DOWN, c);
        key(KEYBIT_CURSOR, KEY_UP, CURSOR_UP);
    }
    ASSERT_TRUE(until("Pass\r\n"));
    EXPECT_NE(out.find("View Key--Pressed\r\nView Key--Released\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Fail--Timeout occured\r\n"), std::string::npos);
    EXPECT_NE(out.find("Cursor West Key--Pressed\r\nCursor Key--Released\r\nPass\r\n"), std::string::npos);
    EXPECT_EQ(T_INLINETEST_eCurrentTest(), WAITING_FOR_TEST);
}

TEST_F(InlineTaskTest, BacklightSteps) {
    start();
    EXPECT_EQ(ask("#t5,0,4\r"), "Backlight is now level 3\n");
    EXPECT_EQ(ask("#t5,0,0\r"), "");
    std::vector<U32> levels;
    for (int i = 0; i < 4; i++) {
        TestClock::advance(500);
        levels.push_back(value("SBAK"));
    }
    EXPECT_EQ(levels, (std::vector<U32>{3, 6, 10, 3}));
    key(KEYBIT_MENU, KEY_DOWN);
    EXPECT_TRUE(until("Pass\r\n"));
    // Fewer steps than asked: MENU is refused until they are shown.
    EXPECT_EQ(ask("#t5,3,0\r"), "");
    TestClock::advance(500);
    out.clear();
    key(KEYBIT_MENU, KEY_DOWN);
    EXPECT_EQ(drain(), "");
    EXPECT_EQ(T_INLINETEST_eCurrentTest(), TESTING_BACK_LIGHT);
}

TEST_F(InlineTaskTest, MeasurementsAgainstLimits) {
    start();
    H_DATABASE_bUpdateValueFloat(FCC("IVLT"), 12.6f, P_NORMAL);
    EXPECT_EQ(ask("#t12,14,11,0\r"), "Battery Test Pass , 13");
    H_DATABASE_bUpdateValueFloat(FCC("IVLT"), 15.4f, P_NORMAL);
    EXPECT_EQ(ask("#t12,14,11,0\r"), "Battery Test Fail , 15");
    EXPECT_EQ(T_INLINETEST_pTestParams()->s16MaxVoltage, 14);
    EXPECT_EQ(ask("#t8,20,5,0\r"), "Paddle Wheel Test --No speed detected");
    H_DATABASE_bUpdateValueFloat(FCC("ISTW"), 3.0f, P_NORMAL);
    EXPECT_EQ(ask("#t8,20,5,0\r"), "Paddle Wheel Test Fail , 3");
    // With a duration the readings go on until one passes.
    out.clear();
    station("#t8,20,5,3000\r");
    TestClock::advance(100);
    H_DATABASE_bUpdateValueFloat(FCC("ISTW"), 7.6f, P_NORMAL);
    ASSERT_TRUE(until("Paddle Wheel Test Pass , 8\r\n"));
    EXPECT_EQ(ask("#t9,30,10,0\r"), "#NAK");
    H_DATABASE_bUpdateValueFloat(FCC("ITMT"), 21.0f, P_NORMAL);
    EXPECT_EQ(ask("#t9,30,10,0\r"), "Transducer Water Test Pass , 21");
    EXPECT_EQ(T_INLINETEST_pTestParams()->s16MinTransducerTemp, 10);
}

TEST_F(InlineTaskTest, CardTestsOnBothSlots) {
    start();
    const struct {
        int slot;
        const char* device;
        const char* name;
    } slots[] = {{0, "dev/mmcblk0", "Left "}, {1, "dev/mmcblk2", "Right "}};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.slot);
        const std::string n = std::to_string(s.slot);
        EXPECT_EQ(ask("#t16," + n + "\r"), std::string("MMC Test Fail Card not Found in ") + s.name + "slot");
        EXPECT_EQ(ask("#t17," + n + "\r"), std::string("MMC Test Pass in ") + s.name + "slot");
        std::filesystem::create_directories(root.file(s.device));
        EXPECT_EQ(ask("#t16," + n + "\r"), std::string("MMC Test Pass in ") + s.name + "slot");
        EXPECT_TRUE(std::filesystem::is_empty(root.file(s.device)));  // the test file is gone
        EXPECT_EQ(ask("#t17," + n + "\r"),
                  std::string("MMC Test Fail Card Still in Unit in ") + s.name + "slot");
        std::filesystem::remove_all(root.file(s.device));
    }
}

TEST_F(InlineTaskTest, SerialEcho) {
    start();
    out.clear();
    station("#t18\r");
    ASSERT_TRUE(until("%TEST PASSED\n"));
    station("%TEST PASSED\n");
    ASSERT_TRUE(until("Pass %TEST PASSED\n\r\n"));
    out.clear();
    station("#t18\r");
    ASSERT_TRUE(until("%TEST PASSED\n"));
    station("%TEST FAILED\n");
    ASSERT_TRUE(until("External NMEA Test Fail%TEST FAILED\n\r\n"));
    out.clear();
    station("#t18\r");
    ASSERT_TRUE(until("External NMEA Test Fail\r\n"));  // nothing within 250 ms
}

TEST_F(InlineTaskTest, RunPassedAndFailedStoreTheRecord) {
    L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);
    ASSERT_EQ(L_TASK_Start(NVRTASK), lsSUCCESS);
    ASSERT_TRUE(TestClock::advanceUntil([] { return U_MAIL_mbxTaskMailbox(FCC("TNVR")) != 0; }));
    start();
    H_DATABASE_bUpdateValueFloat(FCC("IVLT"), 12.6f, P_NORMAL);
    ask("#t12,14,11,0\r");
    EXPECT_EQ(ask("#t32\r"), "#NAK");
    EXPECT_EQ(value("STTP") & (1u << 30), 0u);
    EXPECT_EQ(ask("#t31\r"), "#ACK");
    EXPECT_EQ(value("STTP") & (1u << 30), 1u << 30);
    EXPECT_EQ(T_INLINETEST_eCurrentTest(), TESTING_FINISHED_PASS);
    const std::vector<U8> stored = readBytes(cwd.file("sonar.dat"));
    ASSERT_GE(stored.size(), 508u);
    V3_TEST_PARAMETERS p;
    memcpy(&p, stored.data(), sizeof p);
    EXPECT_EQ(p.s16MaxVoltage, 14);
    EXPECT_EQ(p.s16MinVoltage, 11);
    EXPECT_TRUE(std::all_of(stored.begin() + 264, stored.begin() + 508, [](U8 b) { return b == 0; }));
    L_TASK_Terminate(NVRTASK);
}

TEST_F(InlineTaskTest, SonarTestOnTheSimulatedCoprocessor) {
    start();
    // The scene on the unit's clock, each reply at once.
    DD_SONAR_SIM_vSetClock([]() -> U64 { return L_CLOCK_qwGetTimeInMillis(); });
    // Each run starts the scene afresh, so that the same ticks see the same water.
    auto run = [&](const std::string& frame, int ticks) {
        std::vector<SONAR_DISPLAY_DATA> seen;
        DD_SONAR_SIM_vOpen();
        out.clear();
        station(frame);
        EXPECT_TRUE(until(kAck + "\r\n"));
        TestClock::advance(15);
        seen.push_back(T_INLINETEST_sSonarData());
        for (int i = 1; i < ticks; i++) {
            TestClock::advance(500);
            seen.push_back(T_INLINETEST_sSonarData());
        }
        return seen;
    };
    // Limits nothing meets: the readings of three pings.
    const auto dry = run("#t7,0,200,0,0,300,301,0,1000,255,100000\r", 3);
    ASSERT_EQ(dry.size(), 3u);
    EXPECT_EQ(drain(), "");
    const SONAR_DISPLAY_DATA& third = dry[2];
    EXPECT_GT(third.u16Signal, 0);
    for (int i = 0; i < 2; i++)
        ASSERT_TRUE(dry[i].u16Signal != third.u16Signal || dry[i].u16Depth != third.u16Depth ||
                    dry[i].u16Noise > third.u16Noise)
            << "ping " << i << " meets the third ping's limits too";
    // Limits that only the third ping meets: the pass is reported one tick later.
    char frame[96];
    snprintf(frame, sizeof frame, "#t7,0,200,0,0,%d,%d,%d,%d,%d,100000\r", third.u16Signal, third.u16Signal,
             third.u16Depth, third.u16Depth, third.u16Noise);
    run(frame, 3);
    EXPECT_EQ(T_INLINETEST_eTestResult(), PASS);
    EXPECT_EQ(drain(), "");
    TestClock::advance(500);
    EXPECT_TRUE(std::regex_match(drain(), std::regex("Sonar Test Pass,[0-9]+,[0-9]+,[0-9]+\r\n")));
    EXPECT_EQ(T_INLINETEST_pTestParams()->u8NumberSonarBeams, 1);
    EXPECT_EQ(ask("#S\r"), "");
    // Time allowed 0: one ping, the result at once, and no report.
    run("#t7,0,200,0,0,300,301,0,1000,255,0\r", 4);
    EXPECT_EQ(T_INLINETEST_eTestResult(), FAIL);
    EXPECT_EQ(drain(), "");
    // Beam kind 4 is no ping of this coprocessor, nor receiver 9 one of its receivers: refused.
    EXPECT_EQ(ask("#t7,5,83,2,0,0,255,0,5000,255,0\r"), "Sonar Test Fail");
    EXPECT_EQ(ask("#t7,1,83,9,0,0,255,0,5000,255,0\r"), "Sonar Test Fail");
    DD_SONAR_SIM_vSetClock(nullptr);
}

TEST_F(InlineTaskTest, SonarTuningWindow) {
    start();
    const std::string reply = ask("#t21,1,200,0,0,16,100\r");
    // Samples 247 to 265, the centre 256 marked.
    EXPECT_TRUE(std::regex_match(reply, std::regex("([0-9]+, ){9}>> [0-9]+ << ([0-9]+, ){9}"))) << reply;
    EXPECT_TRUE(std::regex_match(ask("#t21,1,200,0,0,16,0\r"), std::regex("[0-9]+")));
    // Windows and rows outside a ping: the data as sent.
    EXPECT_EQ(ask("#t21,1,200,0,0,300,100\r"), "21,1,200,0,0,300,100");
    EXPECT_EQ(ask("#t21,6,200,0,0,16,100\r"), "21,6,200,0,0,16,100");
    key(KEYBIT_MENU, KEY_DOWN);
    EXPECT_TRUE(until("Pass\r\n"));
}

TEST_F(InlineTaskTest, AuthenticationChipRegisters) {
    start();
    EXPECT_EQ(ask("#t46\r"), "MFI Chip--FAIL--cant open i2c bus");
    const std::string good("\x05\x01\x02\x00\x00\x00\x02\x00", 8);
    const struct {
        std::string regs;
        const char* reply;
    } cases[] = {
        {good, "MFI Chip--PASS"},
        {std::string("\x06\x01\x02\x00\x00\x00\x02\x00", 8), "FAIL--error code 0x01"},
        {std::string("\x05\x01\x03\x00\x00\x00\x02\x01", 8), "FAIL--error code 0x14"},
        {std::string("\x05\x01", 2), "MFI Chip--FAIL--cant read MFI chip"},
    };
    for (const auto& c : cases) {
        file("dev/i2c-1", c.regs);
        EXPECT_EQ(ask("#t46\r"), c.reply);
    }
}

TEST_F(InlineTaskTest, BluetoothPeer) {
    start();
    out.clear();
    station("#t47,00:11:22:33:44:55\r");
    ASSERT_TRUE(until("Bluetooth Test--Fail--RSSI value: 9999\r\n")) << out;
    EXPECT_NE(out.find("Error connecting "), std::string::npos);
    file("dev/bluetooth/00:11:22:33:44:55", "");
    out.clear();
    station("#t47,00:11:22:33:44:55\r");
    ASSERT_TRUE(until("Bluetooth Test--Pass--")) << out;
    EXPECT_NE(out.find("dest = 00:11:22:33:44:55\r\nConnecting to 00:11:22:33:44:55 ...\r\n"),
              std::string::npos);
    EXPECT_NE(out.find("RSSI return value: -40\n\r\n"), std::string::npos);
    EXPECT_TRUE(until("Bluetooth Test--Pass--RSSI value: -40\r\n")) << out;
    // Not six hex pairs: nothing is connected to.
    out.clear();
    station("#t47,00:11:22:33:44:55:66:77\r");
    ASSERT_TRUE(until("Bluetooth Test--Fail--RSSI value: 9999\r\n"));
}

TEST_F(InlineTaskTest, EraseAfterTheTakeover) {
    start();
    writeFile(cwd.file("sonar.dat"), std::string(508, 'x'));
    const NVR_ENTRY model = {FCC("SMDL"), DB_dbFromU32(MODEL_DOMESTIC)};
    ASSERT_TRUE(H_NVRAM_bWriteFCID(&model));
    ASSERT_TRUE(H_NVRAM_vFlashWriteBack());
    EXPECT_EQ(ask("#e\r"), "");
    EXPECT_FALSE(std::filesystem::exists(cwd.file("sonar.dat")));
    // What the factory programmed outlives the erase.
    H_NVRAM_vForget();
    NVR_ENTRY e = {FCC("SMDL"), DB_dbFromU32(0)};
    EXPECT_TRUE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.data.u32Val, (U32)MODEL_DOMESTIC);
}

// ---- The screen ---------------------------------------------------------------------------------------

TEST_F(InlineTaskTest, ScreenPromptsAndColours) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    start();
    BITMAP* screen = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
    auto draw = [&] {
        out.clear();
        vRunAsTask(kTestTasks[2], [&] { T_INLINETEST_vDrawTestLayer(screen, nullptr); });
        out += drain();
    };
    auto pixel = [&](int x, int y) {
        const U16* p = reinterpret_cast<const U16*>(screen->pBuffer);
        return p[(size_t)(479 - y) * screen->__u32PixelWidthOfBuffer + x];
    };
    ask("#t1,5000\r");
    for (U32 k : {KEYBIT_VIEW, KEYBIT_MENU, KEYBIT_EXIT}) {
        key(k, KEY_DOWN);
        key(k, KEY_UP);
    }
    draw();
    EXPECT_EQ(out, "Press POWER Key\r\n");
    for (U32 k : {KEYBIT_POWER, KEYBIT_GOTO, KEYBIT_MARK}) {
        key(k, KEY_DOWN);
        key(k, KEY_UP);
    }
    key(KEYBIT_INFO, KEY_DOWN);
    draw();
    EXPECT_EQ(out, "Release INFO Key\r\n");
    // Cycle mode: green first, then red, black, blue.
    ask("#t2,0\r");
    std::vector<U16> colours;
    for (int i = 0; i < 4; i++) {
        draw();
        colours.push_back(pixel(400, 240));
        TestClock::advance(500);
    }
    EXPECT_EQ(colours, (std::vector<U16>{0x07E0, 0xF800, 0x0000, 0x001F}));
    ask("#t2,2,255,0,255\r");
    draw();
    EXPECT_EQ(pixel(10, 10), 0xF81F);
    G_BUFFERS_vFreeBitmap(screen);
}

// ---- A station on a pseudo-terminal ------------------------------------------------------------------

class InlineStationTest : public InlineTaskTest {
protected:
    void SetUp() override {
        InlineTestBase::SetUp();
        setenv("TESSIX_SONAR", "sim", 1);
        MAIN_vBindMailboxes();
        H_COPROC_vInitialize();
        std::filesystem::create_directories(root.file("dev"));
        ASSERT_TRUE(bAttachSerialPeer(root.file("dev/ttyO3"), &master, &slave));
        uart = std::make_unique<TaskRunner>(kTestTasks[0], T_UART_vMain);
        sinkTask = std::make_unique<TaskRunner>(kTestTasks[1], sink);
        setU32("TSMG", M_HISTORY);
        setU32("TNME", M_NMEA);
        setU32("TVUE", M_INFO);
        ASSERT_TRUE(eventually([] { return value("TURT") == M_COM1A; }));
        task = std::make_unique<TaskRunner>(INLINETESTTASK, T_INLINETEST_vMain);
        ASSERT_TRUE(eventually([] { return value("TTST") == M_INLINETEST; }));
        sleepMs(1000);  // the serial task's start-up period, which drops what comes
    }
    void TearDown() override {
        L_TASK_Terminate(INLINETESTTASK);
        task->Abandon();
        task.reset();
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_SHUTDOWN;
        vRunAsTask(kTestTasks[2], [m] { L_MBOX_SendWait(M_COM1A, &m->msghdr, 3, SEMA_USER_TEST); });
        H_MEMORY_vFree(m);
        L_TASK_Terminate(kTestTasks[0]);
        uart->Abandon();
        L_TASK_Terminate(kTestTasks[1]);
        sinkTask->Abandon();
        close(master);
        close(slave);
        unsetenv("TESSIX_SONAR");
        InlineTestBase::TearDown();
    }
    void send(const std::string& s) { ASSERT_EQ(write(master, s.data(), s.size()), (ssize_t)s.size()); }
    // What the station has received until the text is there, or nothing more comes within ms.
    bool receive(const std::string& text, int ms = 10000) {
        char buf[256];
        while (got.find(text) == std::string::npos) {
            struct pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) return false;
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return false;
            got.append(buf, (size_t)n);
        }
        return true;
    }
    int master = -1, slave = -1;
    std::unique_ptr<TaskRunner> uart;
    std::string got;
};

TEST_F(InlineStationTest, QuestionMarkAtALineStartTakesTheUnitOver) {
    send("\r\nnot a ?trigger\r\n");
    EXPECT_FALSE(receive("#ACK", 500));
    send("?\r\n");
    ASSERT_TRUE(receive("Unit Ready for Test--")) << got;
    ASSERT_TRUE(receive(" seconds\r\n"));
    EXPECT_EQ(got.substr(0, 6), "#ACK\r\n");
    got.clear();
    send("#Z\r\n");
    send("#rCCST\r\n");
    ASSERT_TRUE(receive(kAck + "9\r\n")) << got;
    EXPECT_EQ(got, kAck + "9\r\n");
}

// A refusal leaves the port at the rate it had (the rate the NMEA task left it at, at which a PC
// talks to the unit next), not at the port's first rate.
TEST_F(InlineStationTest, RefusalKeepsThePortsRate) {
    setU32("SENU", 1234);
    setU32("CCST", STATE_NORMAL_RUN);
    vRunAsTask(kTestTasks[2], [] { U_UART_bChangeBaudRate(2, 4800); });
    ASSERT_TRUE(eventually([&] {
        struct termios t;
        return tcgetattr(slave, &t) == 0 && cfgetospeed(&t) == B4800;
    }));
    send("\r\n?\r\n");
    ASSERT_TRUE(receive("#NAK\r\n")) << got;
    sleepMs(500);
    struct termios t;
    ASSERT_EQ(tcgetattr(slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), (speed_t)B4800);
}

}  // namespace
