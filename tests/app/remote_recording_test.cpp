// The remote's menu key, given "Sonar Recording" for the 2D view, on the whole unit: a dongle on
// the external port (a pseudo-terminal) sends its frames as a real one does, and the recording on
// the card in slot 0 starts with the first press and ends with the second. Read from the card: a
// recording's folder fills with sample files, which stop growing once the stop has clicked.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fixtures/key_device.h"
#include "fixtures/nmea_frames.h"
#include "fixtures/serial_peer.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "platform/dd_keyboard.h"

namespace {

using tessix_test::eventually;
using tessix_test::TempDir;
using tessix_test::UnitProcess;

constexpr int kRecordingWait = 90000;  // ms: sanitizer builds on a loaded machine start slowly

class RemoteRecording : public ::testing::Test {
protected:
    void TearDown() override {
        m_unit.Stop();
        if (m_peer >= 0) close(m_peer);
        if (m_slave >= 0) close(m_slave);
    }
    off_t size(const std::string& path) const {
        struct stat st;
        return stat((m_root.path() + path).c_str(), &st) == 0 ? st.st_size : -1;
    }
    void send(const std::string& body) {
        const std::string f = tessix_test::withChecksum(body);
        ASSERT_EQ(write(m_peer, f.data(), f.size()), (ssize_t)f.size());
    }
    // A short press of the remote's menu key, sent again until the unit logs that it took one: a
    // frame can be lost while the port changes hands.
    bool pressMenuKey() {
        for (int i = 0; i < 5; i++) {
            m_unit.Mark();
            send("PZRK100,3D,01");
            tessix_test::sleepMs(200);
            send("PZRK100,3D,00");
            if (m_unit.Logged("the remote's menu key pressed", 15000)) return true;
            if (!m_unit.Running()) return false;
        }
        return false;
    }
    // What the unit sent on the port until text came, waiting at most ms.
    bool received(const std::string& text, int ms = kRecordingWait) {
        return eventually(
            [&] {
                pollfd p{m_peer, POLLIN, 0};
                char buf[512];
                while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
                    const ssize_t n = read(m_peer, buf, sizeof buf);
                    if (n <= 0) break;
                    m_heard.append(buf, (size_t)n);
                }
                const size_t at = m_heard.find(text);
                if (at == std::string::npos) return false;
                m_heard.erase(0, at + text.size());
                return true;
            },
            ms);
    }
    TempDir m_root, m_data;
    UnitProcess m_unit{m_root.path(), m_data.path()};
    std::unique_ptr<tessix_test::KeyDevice> m_keys;
    int m_peer = -1, m_slave = -1;
    std::string m_heard;
};

TESSIX_PROCESS_PER_TEST(RemoteRecording);

TEST_F(RemoteRecording, MenuKeyStartsAndStopsARecording) {
    ASSERT_TRUE(UnitProcess::bStoreSettings(m_data.path()));
    m_keys = std::make_unique<tessix_test::KeyDevice>(m_root.path());
    // A first start sets the factory defaults; the remote's assignment is stored after it, as a
    // user's choice in the "Wireless Remote" menu is, with the transducer the unit found (the PC's
    // simulated one, down-looking imaging with 2D), whose views the next start offers.
    ASSERT_TRUE(m_unit.FirstRun(*m_keys, kRecordingWait)) << m_unit.Log();
    ASSERT_TRUE(UnitProcess::bStoreSettings(
        m_data.path(), {{FCC("SK13"), DB_dbFromU32(1)}, {FCC("SSTS"), DB_dbFromU32(15)}}));

    std::filesystem::create_directories(m_root.path() + "/dev/mmcblk0");
    ASSERT_TRUE(tessix_test::bAttachSerialPeer(m_root.path() + "/dev/ttyO3", &m_peer, &m_slave));
    m_unit.Start({"nodisclaimer"});
    ASSERT_TRUE(m_unit.LeaveSplash(*m_keys, kRecordingWait)) << m_unit.Log();
    // Running (a view may have come before the splash was left); then VIEW until the 2D view shows.
    ASSERT_TRUE(m_unit.Logged(tessix_test::kUnitRuns, kRecordingWait, true)) << m_unit.Log();
    ASSERT_TRUE(m_unit.ToView(*m_keys, 21, 20)) << m_unit.Log();
    // A dongle that alone speaks on the port has it released after a while; the next line takes
    // it back and is lost, so a heartbeat goes first.
    ASSERT_TRUE(m_unit.Logged("nmea: no sentence on the external port: released", kRecordingWait, true))
        << m_unit.Log();
    send("PZRK103,50");
    tessix_test::sleepMs(1000);
    send("PZRK102");
    ASSERT_TRUE(received("$PZRK127")) << "the unit asks the dongle for its mode once it has said hello";
    send("PZRK101,01,05");
    ASSERT_TRUE(received("$PZRK125")) << "normal operation acknowledged";

    const std::string record = "/dev/mmcblk0/RECORD/R00001";
    ASSERT_TRUE(pressMenuKey()) << m_unit.Log();
    ASSERT_TRUE(eventually([&] { return size(record + "/B001.SON") > 0; }, kRecordingWait))
        << "the recording's samples\n"
        << m_unit.Log();
    const off_t first = size(record + "/B001.SON");
    EXPECT_TRUE(eventually([&] { return size(record + "/B001.SON") > first; }, kRecordingWait))
        << "recording on";

    ASSERT_TRUE(pressMenuKey()) << m_unit.Log();
    // Stopping a recording clicks; closed, its files stop growing.
    EXPECT_TRUE(m_unit.Logged("buzzer: ", kRecordingWait)) << "the stop's click\n" << m_unit.Log();
    off_t last = -1;
    EXPECT_TRUE(eventually(
        [&] {
            const off_t now = size(record + "/B001.SON");
            if (now == last) return true;
            last = now;
            tessix_test::sleepMs(1000);
            return false;
        },
        kRecordingWait));
    tessix_test::sleepMs(2000);
    EXPECT_EQ(size(record + "/B001.SON"), last) << "nothing more is recorded";
    EXPECT_EQ(size(record + ".DAT"), 64) << "its header";
    const std::string log = m_unit.Log();
    EXPECT_TRUE(m_unit.Running()) << log.substr(log.size() > 8000 ? log.size() - 8000 : 0);
    EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos);
    const size_t report = log.find("WARNING: ThreadSanitizer");
    EXPECT_EQ(report, std::string::npos) << log.substr(report == std::string::npos ? 0 : report, 8000);
}

}  // namespace
