// Port supervision with scripted receivers on pseudo-terminals behind the UART task: each peer
// talks only at its own baud rate and answers the messages a real receiver answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "fixtures/nmea_frames.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_path.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea.h"

namespace {

using tessix_test::eventually;

std::string nmea(const std::string& body) {
    return tessix_test::withChecksum(body);
}

// UBX frames found in a byte stream whose Fletcher checksum (computed here) is right.
std::vector<std::string> ubxFrames(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i + 8 <= s.size(); i++) {
        if ((unsigned char)s[i] != 0xB5 || (unsigned char)s[i + 1] != 0x62) continue;
        const size_t len = (unsigned char)s[i + 4] | ((unsigned char)s[i + 5] << 8);
        if (i + 8 + len > s.size()) continue;
        unsigned char a = 0, b = 0;
        for (size_t k = i + 2; k < i + 6 + len; k++) {
            a = (unsigned char)(a + (unsigned char)s[k]);
            b = (unsigned char)(b + a);
        }
        if (a == (unsigned char)s[i + 6 + len] && b == (unsigned char)s[i + 7 + len])
            out.push_back(s.substr(i, 8 + len));
    }
    return out;
}

// A receiver on the far end of a port: it hears and speaks only while the port runs at its
// rate; react() sees everything heard so far and returns what to send now.
class Peer {
public:
    Peer(const std::string& path, speed_t rate, std::function<std::string(const std::string&)> react)
        : m_rate(rate), m_react(std::move(react)) {
        EXPECT_TRUE(eventually([&] { return (m_fd = open(path.c_str(), O_RDWR | O_NOCTTY)) >= 0; })) << path;
        struct termios t;
        tcgetattr(m_fd, &t);
        cfmakeraw(&t);
        tcsetattr(m_fd, TCSANOW, &t);
        m_thread = std::thread([this] { run(); });
    }
    ~Peer() {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    std::string heard() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_heard;
    }
    std::set<speed_t> speeds() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_speeds;
    }

private:
    void run() {
        char buf[512];
        while (!m_stop) {
            struct termios t;
            tcgetattr(m_fd, &t);
            const bool match = cfgetospeed(&t) == m_rate;
            struct pollfd p = {m_fd, POLLIN, 0};
            std::string now;
            if (poll(&p, 1, 20) > 0) {
                const ssize_t n = read(m_fd, buf, sizeof buf);
                if (n > 0) now.assign(buf, (size_t)n);
            }
            std::string say;
            {
                std::lock_guard<std::mutex> l(m_mutex);
                m_speeds.insert(cfgetospeed(&t));
                if (match) m_heard += now;
                if (match) say = m_react(m_heard);
            }
            if (!say.empty() && write(m_fd, say.data(), say.size()) < 0) break;
        }
    }
    int m_fd = -1;
    speed_t m_rate;
    std::function<std::string(const std::string&)> m_react;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::string m_heard;
    std::set<speed_t> m_speeds;
    std::thread m_thread;
};

class PortSupervision : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<tessix_test::TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        MAIN_vBindMailboxes();
        ASSERT_EQ(L_TASK_Start(UARTTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TURT"), nullptr) != 0; }));
        ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNME"), nullptr) != 0; }));
    }
    static void runSystem() {
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_RUN_SYSTEM;
        L_MBOX_Send(M_NMEA, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
    }
    static U32 u32(const char (&k)[5]) {
        U32 v = 0;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    static std::string port(int n) {
        static const char* const paths[3] = {"/dev/ttyO4", "/dev/ttyO5", "/dev/ttyO3"};
        return DD_PATH_sDevicePath(paths[n]);
    }
    std::unique_ptr<tessix_test::TempDir> m_root;
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(PortSupervision);

// An internal u-blox receiver at 9600 baud: the port scans 38400, then 9600, hears it, probes
// it, recognises it from its answer and sets it up, all at 9600.
TEST_F(PortSupervision, InternalUbloxAt9600IsScannedIdentifiedAndSetUp) {
    const std::string gga = nmea("GPGGA,120000.00,5430.000,N,01000.000,E,1,07,1.2,10.0,M,40.0,M,,");
    const std::string answer = nmea("PUBX,04,120000.00,121226,475200.00,2440,18,512345,100.5,21");
    int ticks = 0;
    Peer internal(port(1), B9600, [&](const std::string& heard) {
        std::string say;
        if (++ticks % 10 == 0) say += gga;
        if (heard.find("$PUBX,04*") != std::string::npos && heard.find(answer) == std::string::npos)
            say += answer;
        return say;
    });
    Peer external(port(2), B38400, [](const std::string&) { return std::string(); });
    runSystem();
    ASSERT_TRUE(eventually([] { return u32("GPSI") == GPS_TYPE_UBLOX; }, 30000)) << internal.heard().size();
    ASSERT_TRUE(eventually(
        [&] {
            for (const std::string& f : ubxFrames(internal.heard()))
                if (f.compare(2, 2, "\x06\x08") == 0) return true;
            return false;
        },
        30000))
        << "the measurement rate is set once the receiver is known";
    const std::string heard = internal.heard();
    EXPECT_NE(heard.find(nmea("PUBX,04").c_str()), std::string::npos) << "the identification probe";
    for (const std::string& f : ubxFrames(heard))
        if (f.compare(2, 2, "\x06\x08") == 0) {
            EXPECT_EQ(f.substr(6, 6), std::string("\xC8\x00\x01\x00\x00\x00", 6))
                << "200 ms, one per solution";
        }
    EXPECT_NE(heard.find(nmea("PUBX,40,RMC,0,1,0,0")), std::string::npos) << "chart sentence rates";
    EXPECT_NE(heard.find(nmea("PUBX,40,GSV,0,0,0,0")), std::string::npos);
    EXPECT_TRUE(internal.speeds().count(B9600));
    // The silent external port scans and polls for an AIS receiver meanwhile.
    ASSERT_TRUE(eventually([&] { return external.speeds().size() >= 2; }, 30000));
    EXPECT_NE(external.heard().find(nmea("PSMT,0,0,0,2,appver,0")), std::string::npos);
}

// A SiRF receiver talking binary on the external port: switched to SBAS with a binary message,
// back to NMEA, then given its sentence rates.
TEST_F(PortSupervision, ExternalSirfInBinaryIsTakenThroughSbasSetUp) {
    const std::string frame = tessix_test::sirfFrame(tessix_test::sirfGeodetic(54.5, 10, 500));
    const std::string enableSbas = tessix_test::sirfFrame({0x85, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
    const std::string gga = nmea("GPGGA,120000.00,5430.000,N,01000.000,E,1,07,1.2,10.0,M,40.0,M,,");
    int ticks = 0;
    Peer external(port(2), B38400, [&](const std::string& heard) {
        if (++ticks % 5) return std::string();
        const size_t sbas = heard.find(enableSbas);
        // Switched to NMEA only by the switch message that follows the SBAS set-up.
        const bool nmeaMode =
            sbas != std::string::npos &&
            heard.find(std::string("\xA0\xA2\x00\x18\x81\x02", 6), sbas) != std::string::npos;
        return nmeaMode ? gga : frame;
    });
    Peer internal(port(1), B9600, [](const std::string&) { return std::string(); });
    runSystem();
    ASSERT_TRUE(eventually([] { return u32("GPSE") == GPS_TYPE_NAVMAN; }, 30000));
    const std::string rates[] = {nmea("PSRF103,04,00,01,01"), nmea("PSRF103,00,00,05,01"),
                                 nmea("PSRF103,03,00,00,01"), nmea("PSRF103,02,00,00,01"),
                                 nmea("PSRF103,05,00,00,01"), nmea("PSRF103,01,00,00,01"),
                                 nmea("PSRF103,07,00,00,01")};
    ASSERT_TRUE(eventually([&] { return external.heard().find(rates[6]) != std::string::npos; }, 30000));
    const std::string heard = external.heard();
    size_t at = heard.find(enableSbas);
    ASSERT_NE(at, std::string::npos) << "the SBAS message with its checksum";
    for (const std::string& r : rates) {
        const size_t next = heard.find(r, at);
        ASSERT_NE(next, std::string::npos) << r;
        at = next;
    }
}

// The unit looks for its own receiver from the task's start until the internal port has heard a
// sentence; only then may a chart say "No GPS Receiver Connected" (the chart's check asks
// T_NMEA_bSearchingForReceiver). A round of the rates without a sentence does not end it: a
// receiver that starts talking late, or whose output falls between the round's dwells at its rate,
// is there all the same. Without one the search ends with the acquisition period. The task lives
// as long as its process, so each case is a test of its own.
class ReceiverSearch : public PortSupervision {
protected:
    // A receiver at 4800 silent for silentMs after the run begins (-1: always), then sending a
    // fix five times a second.
    void searchEnds(int silentMs) {
        const std::string gga = nmea("GPGGA,120000.00,5430.000,N,01000.000,E,1,07,1.2,10.0,M,40.0,M,,");
        int ticks = 0;
        std::atomic<bool> talking{false};
        Peer internal(port(1), B4800, [&](const std::string&) {
            return talking && ++ticks % 10 == 0 ? gga : std::string();
        });
        Peer external(port(2), B38400, [](const std::string&) { return std::string(); });
        EXPECT_TRUE(T_NMEA_bSearchingForReceiver()) << "from the task's start, before the run";
        runSystem();
        if (silentMs >= 0) {
            tessix_test::sleepMs(silentMs);
            EXPECT_TRUE(T_NMEA_bSearchingForReceiver()) << "still looking while the receiver is silent";
            talking = true;
        }
        ASSERT_TRUE(eventually([] { return !T_NMEA_bSearchingForReceiver(); }, 40000));
        if (silentMs >= 0) {
            EXPECT_EQ(u32("IPFI"), 1u) << "the fix is there by the time the search is over";
        } else {
            EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("IPFI"), nullptr));
            EXPECT_EQ(internal.speeds(), (std::set<speed_t>{B38400, B9600, B4800})) << "every rate tried";
        }
    }
};
TESSIX_PROCESS_PER_TEST(ReceiverSearch);

TEST_F(ReceiverSearch, EndsWithTheFirstSentenceOfAReceiverAt4800) {
    searchEnds(0);
}

// Silent for two rounds of the rates (4 s each), as a receiver still starting up is.
TEST_F(ReceiverSearch, LastsUntilAReceiverSlowToStartIsHeard) {
    searchEnds(9000);
}

TEST_F(ReceiverSearch, EndsWithTheAcquisitionPeriodWithoutAReceiver) {
    searchEnds(-1);
}

}  // namespace
