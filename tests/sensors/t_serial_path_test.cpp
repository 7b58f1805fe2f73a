// The serial path as the unit runs it: the ports' drivers, the UART task and the NMEA task, with
// pseudo-terminals whose far ends stand for the receivers and for peers that never read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <math.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "fixtures/nmea_frames.h"
#include "fixtures/serial_peer.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "nav/t_nav.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "platform/dd_uart.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/t_nmea_internal.h"

namespace {

using tessix_test::eventually;
using tessix_test::withChecksum;

TESSIX_PROCESS_PER_TEST(SerialPath);

void noFlush() {}

POINT mercator(double lat, double lon) {
    POSITION pos = {lat, lon};
    POINT pt;
    nv_DegrToMeter(&pos, &pt);
    return pt;
}

// "ddmm.mmmm" or "dddmm.mmmm" of a position in ten-thousandths of a minute.
std::string nmeaAngle(long tenThousandths, int degreeDigits) {
    char s[24];
    snprintf(s, sizeof s, "%0*ld%02ld.%04ld", degreeDigits, tenThousandths / 600000,
             tenThousandths / 10000 % 60, tenThousandths % 10000);
    return s;
}

// One second of a multi-constellation receiver, a kilobyte and more: RMC and GGA at a position
// given in ten-thousandths of a minute, and the satellites. (The port reads a second's output
// at once then, rather than gathering it for a while; the test goes faster.)
std::string epoch(int second, long lat, long lon) {
    char t[16];
    snprintf(t, sizeof t, "%02d%02d%02d.00", second / 3600 % 24, second / 60 % 60, second % 60);
    const std::string pos = nmeaAngle(lat, 2) + ",N," + nmeaAngle(lon, 3) + ",E";
    std::string out = withChecksum(std::string("GPRMC,") + t + ",A," + pos + ",21.4,0.0,230324,,,A") +
                      withChecksum(std::string("GPGGA,") + t + "," + pos + ",1,08,0.9,12.0,M,46.9,M,,") +
                      withChecksum("GPGSA,A,3,04,05,09,12,24,,,,,,,,1.8,0.9,1.6");
    for (const char* talker : {"GP", "GL", "GA", "GB"})
        for (int m = 1; m <= 4; m++)
            out += withChecksum(std::string(talker) + "GSV,4," + std::to_string(m) +
                                ",16,04,40,083,46,05,17,308,41,09,07,344,39,12,77,210,47");
    return out;
}

double degrees(long tenThousandths) {
    return tenThousandths / 600000 + (double)(tenThousandths % 600000) / 10000.0 / 60.0;
}

class SerialPath : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        std::filesystem::create_directories(m_root.path() + "/dev");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        FS_vSetFlushFunction(noFlush);
        H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
        attach(1, "/dev/ttyO5");
        attach(2, "/dev/ttyO3");
        MAIN_vBindMailboxes();
    }
    void TearDown() override {
        m_stop = true;
        for (std::thread& w : m_writers) w.join();
        // The far ends go first: a port stuck writing to them fails and lets go.
        for (int& fd : m_master) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
        if (m_started) {
            // Stops the ports' readers before the tasks end.
            auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
            m->Cmd = CMD_ID_SHUTDOWN;
            L_MBOX_SendWait(M_COM1A, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
            H_MEMORY_vFree(m);
        }
        for (int fd : m_master)
            if (fd >= 0) close(fd);
        for (int fd : m_slave)
            if (fd >= 0) close(fd);
    }

    void attach(U8 port, const char* path) {
        ASSERT_TRUE(tessix_test::bAttachSerialPeer(m_root.path() + path, &m_master[port], &m_slave[port]));
        fcntl(m_master[port], F_SETFL, O_NONBLOCK);
    }

    // The UART task, then the NMEA task, which runs the system normally.
    void start() {
        m_started = true;
        ASSERT_EQ(L_TASK_Start(UARTTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TURT"), nullptr) != 0; }));
        ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNME"), nullptr) != 0; }));
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        command(CMD_ID_RUN_SYSTEM);
    }
    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_SendWait(M_NMEA, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }

    // Writes all of bytes into the port's far end as fast as the port takes them, on a thread of
    // its own; done is set at the end.
    void feed(U8 port, const std::string& bytes, std::atomic<bool>* done) {
        m_writers.emplace_back([this, port, &bytes, done] {
            size_t at = 0;
            while (at < bytes.size() && !m_stop) {
                struct pollfd p = {m_master[port], POLLOUT, 0};
                if (poll(&p, 1, 100) <= 0) continue;
                const ssize_t n = write(m_master[port], bytes.data() + at, bytes.size() - at);
                if (n > 0) at += (size_t)n;
            }
            *done = at == bytes.size();
        });
    }
    void send(U8 port, const std::string& bytes) {
        ASSERT_EQ(write(m_master[port], bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }
    // The port has read all that was written to it and handed it on.
    bool taken(U8 port) const {
        int pending = -1;
        return ioctl(m_slave[port], FIONREAD, &pending) == 0 && pending == 0 && !DD_UART_bRxCharAvail(port);
    }
    static S32 s32(const char (&k)[5]) {
        S32 v = -12345678;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    static bool at(POINT p) { return abs(s32("ILAT") - p.y) <= 1 && abs(s32("ILON") - p.x) <= 1; }

    tessix_test::TempDir m_root, m_data;
    int m_master[3] = {-1, -1, -1};
    int m_slave[3] = {-1, -1, -1};
    bool m_started = false;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_writers;
};

// A receiver's log and an AIS receiver's sentences written as fast as the ports take them: the
// ports hold the input back while the NMEA task catches up, so the last fix and the last report
// of every ship arrive.
TEST_F(SerialPath, AFileFedUnpacedLosesNoFixAndNoTarget) {
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    start();
    const long lat0 = 48L * 600000, lon0 = 11L * 600000 + 310000;
    std::string gps;
    int seconds = 0;
    for (; gps.size() < 400000; seconds++) gps += epoch(seconds, lat0 + seconds * 60, lon0);
    const POINT lastFix = mercator(degrees(lat0 + (seconds - 1) * 60), degrees(lon0));

    constexpr int kShips = 140, kReports = 30;
    const auto shipLat = [](int ship, int report) { return 54.0 + ship * 0.01 + report * 0.0001; };
    std::string ais;
    for (int r = 0; r < kReports; r++) {
        for (int k = 0; k < kShips; k++) {
            tessix_test::AisPosition p;
            p.mmsi = 211000000 + (U32)k;
            p.lat = shipLat(k, r);
            p.lon = 11.0 + k * 0.01;
            p.knots = 8;
            p.cog = 90;
            ais += tessix_test::aisPositionReport(p).sentences();
        }
    }
    std::atomic<bool> gpsDone{false}, aisDone{false};
    feed(1, gps, &gpsDone);
    feed(2, ais, &aisDone);
    EXPECT_TRUE(eventually([&] { return gpsDone && aisDone; }, 120000)) << "the ports stopped taking input";
    EXPECT_TRUE(eventually([&] { return at(lastFix); }, 60000))
        << "the last fix: " << s32("ILAT") << " " << s32("ILON") << ", not " << lastFix.y << " " << lastFix.x;

    // Every ship, at the position of its last report.
    auto missing = [&] {
        std::vector<int> out;
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [&] {
            L_MUTEX_LockWait(RES_AIS_DATA);
            for (int k = 0; k < kShips; k++) {
                bool found = false;
                for (U32 i = 0; i < s_aAisDB.NumOfTargets && !found; i++) {
                    const aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
                    found =
                        t.MMSI == 211000000u + (U32)k && fabs(t.Latitude - shipLat(k, kReports - 1)) < 1e-5;
                }
                if (!found) out.push_back(k);
            }
            L_MUTEX_Unlock(RES_AIS_DATA);
        });
        return out;
    };
    std::vector<int> lost;
    EXPECT_TRUE(eventually([&] { return (lost = missing()).empty(); }, 60000))
        << lost.size() << " ships lack their last report, the first " << (lost.empty() ? -1 : lost[0]);
}

// Peers that never read: the external port's NMEA output and the receiver's set-up strings go to
// pseudo-terminals nobody reads, while a receiver replays twenty minutes of a boat heading north.
// Sending never stalls the UART task: the published position follows the replay to its end and
// the current track grows every cycle.
TEST_F(SerialPath, PeersThatNeverReadStopNeitherThePositionNorTheTrack) {
    tessix_test::TestClock clock;
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    H_DATABASE_bUpdateValueS32(FCC("SNTI"), 1, P_NORMAL);
    // NMEA output with positions in it.
    H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SLTZ"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SDST"), 0, P_NORMAL);
    start();
    // Past the UART task's start-up discard.
    clock.advance(1000);

    constexpr int kSeconds = 1200;
    // About 11 m a second, past the track's 5 m minimum every cycle.
    const long lat0 = 45L * 600000, lon0 = 10L * 600000;
    const U64 t0 = tessix_test::TestClock::nowMs();
    std::vector<U16> counts;
    // Seconds whose fix the unit dropped itself: its receiver set-up in the first minute purges
    // the receive queue, more or less often as the tasks meet the real-time reader.
    std::vector<int> missed;
    constexpr int kSetUp = 60;
    for (int s = 0; s < kSeconds; s++) {
        const long lat = lat0 + s * 60;
        send(1, epoch(s, lat, lon0));
        const POINT fix = mercator(degrees(lat), degrees(lon0));
        // The reader runs in real time: wait until the second's bytes are parsed, or all read and
        // queued for a task that waits on the clock (the queue was empty), or a while longer when
        // the task took them already and waits on the clock with them.
        eventually([&] { return taken(1) && (at(fix) || L_QUEUE_Inquire(Q_RECEIVE_UART1) > 0); }, 1000);
        // Then parsed, to the last sentence.
        const auto parsed = [&] { return at(fix) && L_QUEUE_Inquire(Q_RECEIVE_UART1) == 0; };
        bool ok = clock.advanceUntil(parsed, 250);
        // The kernel hands a write on to the terminal in pieces, late on a busy machine, and the
        // reader may be slow to run: what comes late is parsed when it comes, within the second.
        for (int late = 0; !ok && late < 3; late++) {
            eventually([] { return L_QUEUE_Inquire(Q_RECEIVE_UART1) > 0; }, 1000);
            ok = clock.advanceUntil(parsed, 250);
        }
        if (!ok) missed.push_back(s);
        ASSERT_TRUE(missed.empty() || missed.back() < kSetUp)
            << "the position stopped following the replay at second " << s << ": at " << s32("ILAT") << " "
            << s32("ILON") << ", not " << fix.y << " " << fix.x << "; " << L_QUEUE_Inquire(Q_RECEIVE_UART1)
            << " queued, " << (taken(1) ? "all" : "not all") << " read";
        clock.advance((U32)(t0 + (U64)(s + 1) * 1000 - tessix_test::TestClock::nowMs()));
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] { T_NAV_vHandleUpdateTimer(); });
        if ((s + 1) % 300 == 0) counts.push_back(s_CurrentTrack.sHeader.u16Count);
    }
    EXPECT_LE(missed.size(), 10u) << "fixes missed during the set-up";
    ASSERT_EQ(counts.size(), 4u);
    for (size_t i = 1; i < counts.size(); i++)
        EXPECT_GT(counts[i], counts[i - 1]) << "minute " << (i + 1) * 5;
    EXPECT_GE(counts.back() + missed.size(), kSeconds - 2u) << "a point every cycle";
    EXPECT_GT(DD_UART_u32FetchTxDropped(2), 0u) << "the output never filled its peer: the test shows nothing";
    EXPECT_GT(DD_UART_u32FetchTxDropped(1), 0u) << "nor did the receiver's set-up";
}

}  // namespace
