// The whole unit against input that tries to get in or to hang it: a unit that left the factory
// asked over its service port to be taken over again, and lake cards holding FIFOs, links and
// sparse files far larger than a card could hold put in and taken out fifty times.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/hostile_cards.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_process.h"

namespace {

namespace fs = std::filesystem;
using tessix_test::TempDir;

constexpr int kHostileWait = 120000;  // ms: sanitizer builds on a loaded machine start slowly

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory's programming step: a serial number, so that the unit has left the factory.
        ASSERT_TRUE(tessix_test::UnitProcess::bStoreSettings(m_data.path()));
        fs::create_directories(m_root.file("dev"));
    }
    void TearDown() override {
        if (m_port >= 0) close(m_port);
    }
    void start() { m_unit.Start({"nodisclaimer"}); }
    // Waits for the text in the log after what was waited for before, or for a condition on the
    // unit: either stops once the unit has ended, and when it fails prints the log's last lines and
    // how the unit ended.
    bool logged(const std::string& text, int ms = kHostileWait) { return m_unit.Logged(text, ms); }
    bool until(const std::function<bool()>& cond, const std::string& what) {
        return m_unit.log().Until(cond, kHostileWait, what);
    }
    std::string ended() {
        const std::string end = m_unit.Ended();
        return end.empty() ? "the unit runs" : "the unit " + end;
    }
    size_t count(const std::string& text) { return m_unit.log().Count(text); }
    // The unit's resident size in MB, from the kernel.
    long residentMB() {
        std::string status = tessix_test::readFile("/proc/" + std::to_string(m_unit.Pid()) + "/status");
        const size_t at = status.find("VmRSS:");
        return at == std::string::npos ? -1 : atol(status.c_str() + at + 6) / 1024;
    }

    // ---- the service port: the far end of the pseudo-terminal the unit linked at its path
    bool openPort() {
        const std::string link = m_root.file("dev/ttyO3");
        if (!until([&] { return fs::is_symlink(link); }, "the service port's link")) return false;
        m_port = open(link.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_port < 0) return false;
        struct termios t;
        tcgetattr(m_port, &t);
        cfmakeraw(&t);
        tcsetattr(m_port, TCSANOW, &t);
        return true;
    }
    void send(const std::string& s) { ASSERT_EQ(write(m_port, s.data(), s.size()), (ssize_t)s.size()); }
    // What the port says until the text is there, or nothing more comes within ms.
    bool receive(const std::string& text, int ms = 3000) {
        char buf[512];
        while (m_got.find(text) == std::string::npos) {
            struct pollfd p = {m_port, POLLIN, 0};
            if (poll(&p, 1, ms) <= 0) return false;
            const ssize_t n = read(m_port, buf, sizeof buf);
            if (n <= 0) return false;
            m_got.append(buf, (size_t)n);
        }
        return true;
    }
    // Sends the request until its answer comes: the first line after the port changed hands is
    // the one the serial task drops.
    bool ask(const std::string& request, const std::string& answer, int tries = 5) {
        for (int i = 0; i < tries; i++) {
            m_got.clear();
            send("\r\n" + request);
            if (receive(answer)) return true;
        }
        return false;
    }

    void cardsInAndOut(int first, int last);

    TempDir m_root, m_data;
    tessix_test::UnitProcess m_unit{m_root.path(), m_data.path()};
    std::string m_got;
    int m_port = -1;
};

// The unit's state and process per test.
TESSIX_PROCESS_PER_TEST(HostileInput);

// A unit with a serial number refuses the factory takeover, and the PC link can neither give it its
// burn-in state back nor run a program: each refusal is answered, nothing runs, and the link keeps
// answering throughout.
TEST_F(HostileInput, FactoryTakeoverCannotBeReopenedThroughThePort) {
    start();
    ASSERT_TRUE(openPort());
    // A PC on the port reads what the unit sends meanwhile (the NMEA task's probes).
    ASSERT_TRUE(until(
        [&] {
            receive("\x01", 50);
            m_got.clear();
            return logged("nmea: no sentence on the external port: released", 0);
        },
        "the external port released"))
        << ended();
    const std::string touched = m_root.file("touched");
    ASSERT_TRUE(ask("?\r\n", "#NAK\r\n")) << m_got;
    ASSERT_TRUE(logged("inline test: takeover refused")) << ended();
    // The PC link answers at once after the refusal.
    ASSERT_TRUE(ask("#V\r", "#Ver.")) << m_got;
    // The serial number and the system state are not the PC's to write.
    ASSERT_TRUE(ask("#sSENU0xFFFFFFFF\r", "#NAK\n\r")) << m_got;
    ASSERT_TRUE(ask("#sCCST0x00000002\r", "#NAK\n\r")) << m_got;
    ASSERT_TRUE(ask("#RSENU\r", "#SENU0x00003039\r\n")) << m_got;
    ASSERT_TRUE(ask("#Q\r", "#ACK\n\r")) << m_got;
    // Still out of the factory: refused again, and a factory command runs nothing.
    ASSERT_TRUE(ask("?\r\n", "#NAK\r\n")) << m_got;
    m_got.clear();
    send("\r\n#l/usr/bin/touch " + touched + "\r");
    receive("Command Completed Successfully!", 2000);
    EXPECT_EQ(m_got.find("Command Completed"), std::string::npos) << m_got;
    ASSERT_TRUE(ask("#T\r", "#1234567890\r\n")) << m_got;
    EXPECT_FALSE(fs::exists(touched));
    ASSERT_TRUE(ask("#Q\r", "#ACK\n\r")) << m_got;
    EXPECT_EQ(count("inline test: takeover refused"), 2u);
}

// Lake cards with sparse 8 GiB lists and information files, FIFOs and links to /dev/zero in the
// places the unit reads, the cards first to last of fifty put in and taken out: the unit keeps going,
// its resident size stays bounded, and each refused file is named in the log.
void HostileInput::cardsInAndOut(int first, int last) {
    start();
    ASSERT_TRUE(logged("T_CHART_vEstablishChartTypesInSlots")) << ended();
    const long before = residentMB();
    ASSERT_GT(before, 0);
    long most = before;
    const std::vector<std::string> files = {"Tkmark/QMminfo.txt",     "Tkmark/lakelist.txt",
                                            "aer/Tkmark/QMminfo.txt", "aer/Tkmark/lakelist.txt",
                                            "lakes/lakelist.txt",     "lakes/0001/grid.txt"};
    for (int i = first; i < last; i++) {
        SCOPED_TRACE(i);
        // Both slots, five cards in each in turn: what one slot's card leaves behind meets the other's.
        const bool second = (i / 5) % 2 == 1;
        const std::string device = m_root.file(second ? "dev/mmcblk2" : "dev/mmcblk0");
        const std::string insertion = second ? "PMP DD_SD inserting MMC 2" : "PMP DD_SD inserting MMC 1";
        const std::string stage = m_root.file("dev/stage");
        fs::remove_all(stage);
        for (const char* d : {"Tkmark", "aer/Tkmark", "lakes/0001"}) fs::create_directories(stage + "/" + d);
        // A good set-up record with the prefix QM, or a huge one.
        if (i % 5 == 4) {
            ASSERT_TRUE(
                tessix_test::makeHostile(stage + "/Tkmark/setup.bin", tessix_test::Hostile::kHuge, "", ""));
        } else {
            std::string setup(24, '\0');
            setup[0] = 15, setup[4] = 7, setup[8] = 'Q', setup[9] = 'M', setup[10] = 'D';
            memcpy(&setup[12], "HOSTILE CARD", 12);
            ASSERT_TRUE(tessix_test::writeFile(stage + "/Tkmark/setup.bin", setup));
            ASSERT_TRUE(tessix_test::writeFile(stage + "/aer/Tkmark/setup.bin", setup));
        }
        ASSERT_TRUE(tessix_test::writeFile(stage + "/lakes/vorqex.bin", ""));
        static const tessix_test::Hostile kKinds[] = {
            tessix_test::Hostile::kHuge, tessix_test::Hostile::kFifo, tessix_test::Hostile::kLinkToZero};
        for (size_t f = 0; f < files.size(); f++)
            ASSERT_TRUE(
                tessix_test::makeHostile(stage + "/" + files[f], kKinds[(i + f) % 3], m_data.path(), "/"));
        const size_t inserted = count(insertion);
        const size_t served = count("card remounted as MSDOS");
        fs::rename(stage, device);
        ASSERT_TRUE(until([&] { return count(insertion) > inserted; }, "\"" + insertion + "\"")) << ended();
        // In service, and then looked at by the chart task: its look at the slot the last card left
        // may come as this one goes in, before the card task has seen it.
        ASSERT_TRUE(until([&] { return count("card remounted as MSDOS") > served; }, "the card in service"))
            << "the card task brought the card into service; " << ended();
        ASSERT_TRUE(until(
            [&] {
                const std::string& log = m_unit.log().Text();
                const size_t at = log.rfind("card remounted as MSDOS");
                return at != std::string::npos &&
                       log.find("T_CHART_vEstablishChartTypesInSlots", at) != std::string::npos;
            },
            "the chart task's look at the card"))
            << "the chart task looked at the card; " << ended();
        tessix_test::sleepMs(300);
        most = std::max(most, residentMB());
        const size_t removed = count("Unmounting ");
        fs::remove_all(device);
        // The card task has taken the card out of service before the next goes in.
        ASSERT_TRUE(until([&] { return count("Unmounting ") > removed; }, "the card out of service")) << ended();
        most = std::max(most, residentMB());
        ASSERT_TRUE(m_unit.Running()) << m_unit.Report();
    }
    const long after = residentMB();
    most = std::max(most, after);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's shadow memory and quarantine come on top: the growth is what is bounded there.
    EXPECT_LT(most - before, 200) << "from " << before << " MB";
#else
    EXPECT_LT(most, 200) << "from " << before << " MB";
#endif
    EXPECT_GT(count("refused: a FIFO"), 0u);
    EXPECT_GT(count("refused: a link"), 0u);
    EXPECT_GT(count("refused: of 8589934592 bytes"), 0u);
}

// Fifty cards in two units: the card and chart tasks pause some seconds for each card, so that fifty
// in one took half the time a test may run. Each half has cards of both slots, huge set-up records and
// every hostile kind in every file.
TEST_F(HostileInput, FiftyHostileLakeCardsInAndOutFirstHalf) {
    cardsInAndOut(0, 25);
}

TEST_F(HostileInput, FiftyHostileLakeCardsInAndOutSecondHalf) {
    cardsInAndOut(25, 50);
}

}  // namespace
