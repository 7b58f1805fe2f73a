// The whole unit with an AIS receiver on its external port: a burst of 150 ships, each with its
// position and its static report over two sentences, written into the port's pseudo-terminal as
// fast as it takes them. Every ship arrives in the target pool, where its report put it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <math.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "app/t_startup.h"
#include "fixtures/key_device.h"
#include "fixtures/nmea_frames.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_keyboard.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/t_uart.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::TempDir;

constexpr int kPoolShips = 150;       // as many as the pool holds
constexpr int kStartWaitMs = 120000;  // sanitizer builds on a loaded machine start slowly

U32 fetchU32(const char (&k)[5]) {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v);
    return v;
}

struct Ship {
    U32 mmsi;
    double lat, lon;
    std::string name;
};

Ship shipOf(int k) {
    return {219000000u + (U32)k * 37u, 55.5 + k * 0.001, 11.0 + (k % 10) * 0.01, "SHIP " + std::to_string(k)};
}

std::string positionReport(const Ship& s) {
    tessix_test::AisPosition p;
    p.mmsi = s.mmsi;
    p.lat = s.lat;
    p.lon = s.lon;
    p.knots = 6;
    p.cog = 45;
    return tessix_test::aisPositionReport(p).sentences();
}

// Waits for cond, looking every 50 ms: each look at the pool starts a task of its own.
bool before(int ms, const std::function<bool()>& cond) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        tessix_test::sleepMs(50);
    }
    return true;
}

class AisTargets : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        setenv("TESSIX_SONAR", "sim", 1);
        unsetenv("TESSIX_SCREENSHOT");
        unsetenv("TESSIX_GPS");  // no simulated receiver on the GPS port
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        H_DATABASE_bUpdateValueU32(FCC("SENU"), 12345, P_NORMAL);  // a unit that left the factory
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        MAIN_vStart();
    }
    void TearDown() override {
        m_stop = true;
        if (m_writer.joinable()) m_writer.join();
        if (m_port >= 0) close(m_port);
    }

    // Pressed again until the unit is in the state: a loaded machine can miss a short press.
    void pressUntil(U32 raw, const std::function<bool()>& done) {
        for (int i = 0; i < 10 && !done(); i++) {
            m_keys->Press(raw);
            ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
            m_keys->Release(raw);
            ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
            if (eventually(done, 5000)) return;
        }
        ASSERT_TRUE(done());
    }

    // Past the splash and the chart disclaimer into the normal run, where the NMEA task has taken
    // the external port (before, the UART task drops what comes, as on a unit starting up); then
    // AIS switched on, as from its menu.
    void vRunNormally() {
        ASSERT_TRUE(eventually([] { return (bool)bStartupTaskInitialized; }, kStartWaitMs));
        ASSERT_TRUE(
            eventually([] { return fetchU32("CVEW") == STARTUP_SPLASH_VIEW_PRIORITY; }, kStartWaitMs));
        pressUntil(DKEY_EXIT, [] { return fetchU32("CVEW") != STARTUP_SPLASH_VIEW_PRIORITY; });
        pressUntil(DKEY_EXIT, [] { return fetchU32("CCST") == STATE_NORMAL_RUN; });
        ASSERT_TRUE(eventually([] { return T_UART_bChannelIsOwned(2) != FALSE; }, kStartWaitMs));
        H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    }

    // The far end of the external port, as a receiver's cable is plugged in.
    void vPlugIn() {
        const std::string link = m_root.path() + "/dev/ttyO3";
        ASSERT_TRUE(
            eventually([&] { return (m_port = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) >= 0; }));
        struct termios t;
        ASSERT_EQ(tcgetattr(m_port, &t), 0);
        cfmakeraw(&t);
        ASSERT_EQ(tcsetattr(m_port, TCSANOW, &t), 0);
    }

    // All of bytes, as fast as the port takes them; true when it took them.
    bool write(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size() && !m_stop) {
            struct pollfd p = {m_port, POLLOUT, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::write(m_port, bytes.data() + at, bytes.size() - at);
            if (n > 0) at += (size_t)n;
        }
        return at == bytes.size();
    }
    // The same on a thread of its own; m_fed at the end.
    void feed(const std::string& bytes) {
        m_writer = std::thread([this, bytes] { m_fed = write(bytes); });
    }

    // The ships not in the pool as given.
    static std::vector<int> missing(const std::vector<Ship>& ships, bool named) {
        std::vector<int> out;
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [&] {
            L_MUTEX_LockWait(RES_AIS_DATA);
            for (size_t k = 0; k < ships.size(); k++) {
                const Ship& s = ships[k];
                bool found = false;
                for (U32 i = 0; i < s_aAisDB.NumOfTargets && !found; i++) {
                    const aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
                    found = t.MMSI == s.mmsi && fabs(t.Latitude - s.lat) < 1e-5 &&
                            fabs(t.Longitude - s.lon) < 1e-5 &&
                            (!named || strcmp(reinterpret_cast<const char*>(t.Name), s.name.c_str()) == 0);
                }
                if (!found) out.push_back((int)k);
            }
            L_MUTEX_Unlock(RES_AIS_DATA);
        });
        return out;
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
    int m_port = -1;
    std::thread m_writer;
    std::atomic<bool> m_stop{false}, m_fed{false};
};

// The unit's tasks run for the life of the process.
TESSIX_PROCESS_PER_TEST(AisTargets);

TEST_F(AisTargets, EveryShipOfAnUnpacedBurstArrivesInThePool) {
    vRunNormally();
    vPlugIn();
    // Until the receiver has been heard, the unit looks for it at one baud rate after another and
    // drops what came at the last one: the first ship's report, elsewhere, is sent again until it
    // has arrived. (The port takes input from a first line end on, as from a receiver already
    // talking.)
    Ship first = shipOf(0);
    first.lat -= 0.5;
    bool heard = false;
    for (int i = 0; i < 20 && !heard; i++) {
        ASSERT_TRUE(write("\r\n" + positionReport(first)));
        heard = before(2000, [&] { return missing({first}, false).empty(); });
    }
    ASSERT_TRUE(heard) << "the unit never took the receiver's first report";

    std::vector<Ship> ships;
    std::string burst;
    for (int k = 0; k < kPoolShips; k++) {
        ships.push_back(shipOf(k));
        burst += positionReport(ships.back());
        burst += tessix_test::aisStaticReport(ships.back().mmsi, "CALL", ships.back().name, 70, "HOME")
                     .sentences(2, k % 10);
    }
    feed(burst);
    ASSERT_TRUE(eventually([this] { return (bool)m_fed; }, kStartWaitMs)) << "the port stopped taking input";
    std::vector<int> lost;
    EXPECT_TRUE(before(kStartWaitMs, [&] { return (lost = missing(ships, true)).empty(); }))
        << lost.size() << " ships missing, the first " << (lost.empty() ? -1 : lost[0]);
}

}  // namespace
