// The NMEA task running in the test process, its serial ports pseudo-terminals whose other ends
// the test writes and reads.
#include "sensors/t_nmea.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <math.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/receiver_logs.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "nav/t_nav.h"
#include "nav/t_nav_chartmenus.h"
#include "platform/dd_uart.h"
#include "platform/h_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/t_uart.h"
#include "serial_ports_fixture.h"

namespace {

using tessix_test::eventually;
using tessix_test::withChecksum;

class NmeaTask : public tessix_test::SerialPortsTest {
protected:
    void SetUp() override {
        SetUpPorts();
        L_MBOX_DefineSema(M_NMEA, SEMA_MBOX_NMEA);
        ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNME"), nullptr) != 0; }));
        sync();
    }
    // Returns once the task has handled everything mailed to it so far.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_NMEA, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_Send(M_NMEA, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }
    static void runSystem(U32 state) {
        H_DATABASE_bUpdateValueU32(FCC("CCST"), state, P_NORMAL);
        command(CMD_ID_RUN_SYSTEM);
    }

    // Every byte written to the port has been read from the device and taken from its queue.
    bool inputConsumed(U8 port, QUEUE queue) const {
        int pending = -1;
        return ioctl(m_slave[port], FIONREAD, &pending) == 0 && pending == 0 && !DD_UART_bRxCharAvail(port) &&
               L_QUEUE_Inquire(queue) == 0;
    }

    static float flt(const char (&k)[5]) {
        float v = -9999;
        H_DATABASE_bFetchFloat(FCC(k), &v);
        return v;
    }
    static S32 s32(const char (&k)[5]) {
        S32 v = -12345678;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    static U32 u32(const char (&k)[5]) {
        U32 v = 0xDEADBEEF;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
};

TEST_F(NmeaTask, SeedsItsSettingsAndDropsInputUntilTheSystemRuns) {
    EXPECT_EQ(u32("SGPP"), 14u);
    EXPECT_EQ(u32("GPSC"), 6u);
    EXPECT_EQ(s32("STCL"), 300);
    EXPECT_EQ(u32("GPSI"), 0u);
    send(1, withChecksum("GPHDT,10.0,T"));
    ASSERT_TRUE(eventually([] { return !DD_UART_bRxCharAvail(1) && L_QUEUE_Inquire(Q_RECEIVE_UART1) == 0; }));
    sync();
    EXPECT_FALSE(H_DATABASE_bFetchFloat(FCC("IHDT"), nullptr));

    runSystem(STATE_NORMAL_RUN);
    // Both receivers are told to speak NMEA.
    for (U8 port : {1, 2}) {
        // The supervision timer may already have sent more behind it.
        const std::string out = received(port, 32);
        ASSERT_GE(out.size(), 32u) << (int)port;
        EXPECT_EQ((U8)out[0], 0xA0);
        EXPECT_EQ((U8)out[4], 0x81);
    }
}

// Recorded logs of an internal u-blox receiver and of a compass with an AIS receiver on the
// external port, through the serial ports.
TEST_F(NmeaTask, RecordedStreamsThroughTheSerialPorts) {
    runSystem(STATE_NORMAL_RUN);
    received(1, 32);
    received(2, 32);
    const std::string dir = std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures/nmea/";
    send(1, tessix_test::readFile(dir + "ublox.log"));
    send(2, tessix_test::readFile(dir + "compass_ais.log"));
    ASSERT_TRUE(eventually([] { return T_NAV_bAISMenusRegistered() != 0; }));
    ASSERT_TRUE(eventually([] { return flt("IEPE") == 2.5f && u32("ISB2") != 0xDEADBEEF; }));
    sync();
    EXPECT_EQ(s32("IPTH"), 5);
    EXPECT_EQ(s32("IROL"), -3);
    EXPECT_NEAR(flt("IHDM"), 20.0f, 1e-4);
    EXPECT_EQ(T_NMEA_u32GetGPSType(TRUE), (U32)GPS_TYPE_COMPASS);
    EXPECT_EQ(T_NMEA_u32GetGPSType(FALSE), (U32)GPS_TYPE_UBLOX);
    EXPECT_EQ(T_NMEA_u32GetInternalIPFI(), 1u);
    EXPECT_EQ(u32("CGPS"), (U32)ID_INTERNAL_GPS) << "the compass port does not claim the source";
    EXPECT_EQ(received(2, 15), withChecksum("PZRK153,5")) << "the compass is asked for its heading rate";
}

// A stray "=" on the external bus no longer hands the internal receiver over; in the PC-connect
// state it does, until a line holding only "=".
TEST_F(NmeaTask, PassThroughToTheInternalReceiverOnlyInServiceStates) {
    runSystem(STATE_NORMAL_RUN);
    received(1, 32);
    received(2, 32);
    auto openChannel = [this] {
        const U16 equals = '=';
        L_QUEUE_Put(Q_RECEIVE_UART2, &equals);
        L_SEMA_Signal(SEMA_OPEN_GPS_CHANNEL);
        sync();
    };
    openChannel();
    // As a receiver does, the sentence comes again: a baud scan of the supervision may purge one.
    bool parsed = false;
    for (int i = 0; i < 100 && !parsed; i++) {
        send(2, withChecksum("GPHDT,77.0,T"));
        parsed = eventually([] { return flt("IHDT") == 77.0f; }, 200);
    }
    ASSERT_TRUE(parsed) << "the external port is parsed";
    // A sentence is taken at its checksum: its line end, and copies sent again, must be read
    // before the pass-through opens, or they would go through ahead of what follows.
    ASSERT_TRUE(eventually([this] { return inputConsumed(2, Q_RECEIVE_UART2); }));

    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PC_CONNECT, P_NORMAL);
    sync();
    openChannel();
    // What the supervision sent the two receivers before is not part of the exchange.
    drainOutput(1);
    drainOutput(2);
    const std::string config = withChecksum("PUBX,41,1,0007,0003,38400,0");
    send(2, config);
    EXPECT_EQ(received(1, config.size()), config) << "external bytes reach the internal receiver unchanged";
    const std::string answer = withChecksum("GPTXT,01,01,02,ANTSTATUS=OK");
    send(1, answer);
    EXPECT_EQ(received(2, answer.size()), answer) << "and its answers come back";
    const std::string hdt = withChecksum("GPHDT,78.0,T");
    send(2, hdt);
    EXPECT_EQ(received(1, hdt.size()), hdt);
    EXPECT_EQ(flt("IHDT"), 77.0f) << "passed-through bytes are not parsed";

    send(2, "=\r\n");
    send(2, withChecksum("GPHDT,79.0,T"));
    ASSERT_TRUE(eventually([] { return flt("IHDT") == 79.0f; })) << "a line of \"=\" ends the pass-through";
}

TEST_F(NmeaTask, ReceiverOverrideLiftsTheChosenPort) {
    runSystem(STATE_NORMAL_RUN);
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), ID_INTERNAL_GPS, P_NORMAL);
    sync();
    EXPECT_EQ(u32("CGPS"), (U32)ID_INTERNAL_GPS);
    DB_ATTRIBUTES attrs{};
    U32 source = 0;
    H_DATABASE_bFetchU32(FCC("CGPS"), &source, nullptr, &attrs);
    EXPECT_EQ(attrs.u32TimeOut, 4u);
    EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_INDEX_INTERNAL_GPS)->GPSWritePriority, (U32)P_SELECTED_GPS_OVERRIDE);
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), ID_AUTO_SELECT, P_NORMAL);
    sync();
    EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_INDEX_INTERNAL_GPS)->GPSWritePriority, (U32)P_INTERNAL_GPS);
    EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_INDEX_EXTERNAL_GPS)->GPSWritePriority, (U32)P_EXTERNAL_GPS);
}

// Keys as the test thread reads them while the task runs.
float keyFloat(const char (&k)[5]) {
    float v = -9999;
    H_DATABASE_bFetchFloat(FCC(k), &v);
    return v;
}
U32 keyU32(const char (&k)[5]) {
    U32 v = 0xDEADBEEF;
    H_DATABASE_bFetchU32(FCC(k), &v);
    return v;
}
bool keyHas(const char (&k)[5]) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetch(FCC(k), nullptr, &valid) && valid;
}
// Satellite number n is the record's and in use; a missing record is neither.
bool used(const char (&k)[5], U32 n) {
    U32 r = 0;
    return H_DATABASE_bFetchU32(FCC(k), &r) && (r & 0x7F) == n && (r & 0x80000000u) != 0;
}
bool unused(const char (&k)[5], U32 n) {
    U32 r = 0;
    return H_DATABASE_bFetchU32(FCC(k), &r) && (r & 0x7F) == n && (r & 0x80000000u) == 0;
}
bool at(double lat, double lon) {
    POSITION pos = {lat, lon};
    POINT pt = {0, 0};
    nv_DegrToMeter(&pos, &pt);
    S32 y = 0, x = 0;
    return H_DATABASE_bFetchS32(FCC("ILAT"), &y) && H_DATABASE_bFetchS32(FCC("ILON"), &x) && y == pt.y &&
           x == pt.x;
}

// A receiver kind's log on one port of the running task, epoch by epoch: what shows that each
// epoch was taken, what must hold after the first and after the last, and the heading the unit
// then sends in its own HDT ("" without a heading sensor).
struct ReceiverCase {
    tessix_test::ReceiverLog (*log)();
    U8 port;
    std::vector<std::function<bool()>> taken;
    std::function<void()> check;
    const char* hdt;
    std::function<void()> first = [] {};
};

const std::vector<ReceiverCase>& receiverCases() {
    using namespace tessix_test;
    static const std::vector<ReceiverCase> cases = {
        {sirfLog,
         2,
         {[] { return fabsf(keyFloat("IEPE") - 12.34f) < 1e-4f; },
          [] { return at(sirfLog().lat, sirfLog().lon) && keyU32("ITME") == 1306574870u; }},
         [] { EXPECT_EQ(keyU32("CGPS"), (U32)ID_EXTERNAL_GPS); },
         ""},
        {mediatekLog,
         1,
         {[] { return keyHas("IPFI") && keyU32("IPFI") == 0 && keyU32("IGSM") == 1; },
          [] { return keyU32("ITME") == 1146034191u; }},  // 2006-04-26 06:49:51
         [] {
             EXPECT_TRUE(at(mediatekLog().lat, mediatekLog().lon));
             EXPECT_EQ(keyU32("IPFI"), 1u);
             EXPECT_EQ(keyU32("ISAN"), 8u);
             EXPECT_TRUE(used("ISA1", 29));
             EXPECT_EQ(keyU32("ISA9") & 0x7F, 7u);
         },
         ""},
        {ubloxLog,
         1,
         {[] { return keyHas("IPFI") && keyU32("IPFI") == 0; },
          [] { return keyFloat("IEPE") == 2.5f && at(ubloxLog().lat, ubloxLog().lon); }},
         [] {
             EXPECT_EQ(T_NMEA_u32GetGPSType(FALSE), (U32)GPS_TYPE_UBLOX) << "named by its PUBX";
             EXPECT_NEAR(keyFloat("IHDG"), 77.52f, 1e-4);
         },
         "",
         [] { EXPECT_FALSE(keyHas("IEPE")) << "an accuracy of 0xFFFFFFFF mm is no estimate"; }},
        {ubloxGnssLog,
         1,
         // GLONASS comes last in each epoch.
         {[] { return keyU32("IGSM") == 3 && used("ISA5", 24) && used("ISB2", 66); },
          [] { return used("ISB3", 67); }},
         [] {
             EXPECT_TRUE(at(ubloxGnssLog().lat, ubloxGnssLog().lon));
             EXPECT_EQ(keyU32("IGSM"), 3u) << "written again in the second epoch";
             EXPECT_TRUE(used("ISA7", 29));
             EXPECT_TRUE(unused("ISA5", 24)) << "GPS 24 left the fix";
             EXPECT_TRUE(unused("ISA6", 25)) << "Galileo 25 is not GPS 25";
             EXPECT_FALSE(keyHas("IHDG")) << "no course at rest";
         },
         ""},
        {hemisphereLog,
         2,
         {[] { return keyU32("IPFI") == 2 && keyU32("IDGS") == 133; },
          [] { return keyU32("IDGS") == 133 && keyFloat("IDGA") == 4.0f; }},
         [] {
             EXPECT_TRUE(at(hemisphereLog().lat, hemisphereLog().lon));
             EXPECT_FLOAT_EQ(keyFloat("IHDT"), 123.4f);
             EXPECT_FLOAT_EQ(keyFloat("IROT"), -0.5f);
             EXPECT_FLOAT_EQ(keyFloat("IHDM"), 109.5f);
             EXPECT_NEAR(keyFloat("IHDC"), 123.4f, 1e-4) << "variation without deviation";
         },
         "123.4",
         [] { EXPECT_FALSE(keyHas("IHDT")) << "an empty heading is no heading"; }},
        {aisGpsLog,
         2,
         {[] { return T_NMEA_s32GetAisIndex(kAisLogTarget) >= 0 && at(54.5, 10.0); },
          [] { return at(aisGpsLog().lat, aisGpsLog().lon); }},
         [] {
             L_MUTEX_LockWait(RES_AIS_DATA);
             const S32 i = T_NMEA_s32GetAisIndex(kAisLogTarget);
             ais_DeviceInfo* t = nullptr;
             ASSERT_TRUE(i >= 0 && T_NMEA_bScanAisPoints((U32)i, &t));
             EXPECT_STREQ((const char*)t->aisInfo.Name, "NORDIC STAR");
             EXPECT_TRUE(t->aisInfo.Rot.Right);
             EXPECT_FALSE(t->aisInfo.validityFlag[AIS_VALID_ROT]) << "turning, no rate available";
             L_MUTEX_Unlock(RES_AIS_DATA);
         },
         ""},
    };
    return cases;
}

// The task's waits (the receivers' set-up, the output's pauses) run on the test clock; the ports'
// bytes still arrive in real time, so while the test waits for them the clock moves in small steps.
class ReceiverLogs : public NmeaTask, public ::testing::WithParamInterface<size_t> {
protected:
    static bool eventuallyOnClock(const std::function<bool()>& cond) {
        return eventually([&cond] {
            tessix_test::TestClock::advance(10);
            return cond();
        });
    }
    tessix_test::TestClock m_clock;
};

// The NMEA task keeps its ports and sentence state in its module for the life of the process, as
// on the unit: each test runs in a process of its own.
TESSIX_PROCESS_PER_TEST(NmeaTask);
TESSIX_PROCESS_PER_TEST(ReceiverLogs);

// The sentences the unit sends that carry its own talker, each with a good checksum.
std::vector<std::string> ownSentences(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        const size_t dollar = line.rfind("$IN");
        if (dollar == std::string::npos) continue;
        const std::string s = line.substr(dollar);
        const size_t star = s.find('*');
        if (star == std::string::npos || star + 3 != s.size()) continue;
        EXPECT_EQ(s + "\r\n", tessix_test::withChecksum(s.substr(1, star - 1))) << s;
        out.push_back(s.substr(0, star));
    }
    return out;
}

std::vector<std::string> fields(const std::string& sentence) {
    std::vector<std::string> f;
    size_t start = 0, comma;
    while ((comma = sentence.find(',', start)) != std::string::npos) {
        f.push_back(sentence.substr(start, comma - start));
        start = comma + 1;
    }
    f.push_back(sentence.substr(start));
    return f;
}

TEST_P(ReceiverLogs, PublishTheirKeysAndFeedTheNmeaOutput) {
    const ReceiverCase& c = receiverCases()[GetParam()];
    const tessix_test::ReceiverLog log = c.log();
    SCOPED_TRACE(log.name);
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SDST"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SLTZ"), 0, P_NORMAL);
    runSystem(STATE_NORMAL_RUN);
    received(1, 32);
    received(2, 32);
    ASSERT_EQ(log.epochs.size(), c.taken.size());
    for (size_t i = 0; i < log.epochs.size(); i++) {
        if (i == 1) H_DATABASE_vDeleteEntry(FCC("IGSM"));  // as its time-out would
        send(c.port, log.epochs[i]);
        ASSERT_TRUE(eventuallyOnClock(c.taken[i])) << "epoch " << i;
        if (i == 0) c.first();
    }
    sync();
    c.check();

    // The output runs once a second after the start-up acquisition; the timer is driven here.
    H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
    std::string out;
    std::vector<std::string> own;
    auto has = [&own](const char* prefix) {
        for (const std::string& s : own)
            if (s.compare(0, strlen(prefix), prefix) == 0) return true;
        return false;
    };
    // Two timer periods are a second, and the receiver sends its last epoch again every second.
    auto tickUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); i++) {
            if (i % 2) send(c.port, log.epochs.back());
            L_SEMA_Signal(SEMA_TIMER_NMEA);
            sync();
            out += received(2, 1 << 16, 2);
            own = ownSentences(out);
        }
        return done();
    };
    ASSERT_TRUE(tickUntil([&] { return has("$IN"); })) << "the output starts";
    out.clear();
    own.clear();
    ASSERT_TRUE(tickUntil([&] { return has("$INRMC,") && has("$INHDT,"); })) << out.size() << " bytes out";
    EXPECT_EQ(out.find("nan"), std::string::npos);
    EXPECT_EQ(out.find("inf"), std::string::npos);
    for (const std::string& s : own) {
        const std::vector<std::string> f = fields(s);
        if (f[0] == "$INHDT") {
            EXPECT_EQ(f[1], c.hdt) << s;
        } else if (f[0] == "$INRMC") {
            ASSERT_GE(f.size(), 7u) << s;
            ASSERT_EQ(f[2], "A") << s;
            const double lat = atof(f[3].substr(0, 2).c_str()) + atof(f[3].substr(2).c_str()) / 60;
            const double lon = atof(f[5].substr(0, 3).c_str()) + atof(f[5].substr(3).c_str()) / 60;
            EXPECT_NEAR(f[4] == "S" ? -lat : lat, log.lat, 2e-5) << s;
            EXPECT_NEAR(f[6] == "W" ? -lon : lon, log.lon, 2e-5) << s;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReceiverLogs, ::testing::Range<size_t>(0, receiverCases().size()),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = receiverCases()[info.param].log().name; *c; c++)
                                 if (isalnum((unsigned char)*c)) name += *c;
                             return name;
                         });

}  // namespace
