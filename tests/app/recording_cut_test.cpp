// Sonar recordings cut off as a power cut cuts them: the whole program records the simulated sonar
// to a card folder, started from the Snapshot and Recording View's hot menu as a user starts it, and
// is killed (SIGKILL) at a random moment. What the card holds is walked by an independent reader of
// the format; after the next start the recordings play back, through the unit's playback code, every
// ping the card holds whole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/key_device.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "history/t_n_history_store.h"
#include "platform/dd_keyboard.h"
#include "runtime/h_database.h"
#include "storage/t_mmc_playback.h"
#include "view/t_view.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::TempDir;

constexpr int kUnitWait = 60000;  // ms: sanitizer builds on a loaded machine start slowly

// One recording as the reader walks it.
struct Walked {
    int pings = -1;        // whole records
    int cut = 0;           // records cut short at the end of a .SON
    int unindexed = 0;     // whole records behind the last index entry
    int headerPings = -1;  // -1: no header
};

class RecordingCut : public ::testing::Test {
protected:
    void SetUp() override {
        // A unit as sold.
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        ASSERT_TRUE(tessix_test::UnitProcess::bStoreSettings(m_data.path()));
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        std::filesystem::create_directories(card());
    }
    void TearDown() override { stop(); }

    std::string card() const { return m_root.path() + "/dev/mmcblk0"; }

    void start() {
        m_log.Open(m_root.path() + "/run" + std::to_string(++m_runs) + ".log");
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            const int fd = open(m_log.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
            setenv("TESSIX_DISPLAY", "none", 1);
            setenv("TESSIX_SONAR", "sim", 1);
            unsetenv("TESSIX_SCREENSHOT");
            execl(TESSIX_BIN, TESSIX_BIN, "nodisclaimer", (char*)nullptr);
            _exit(127);
        }
    }
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    std::string log() { return m_log.Text(); }
    std::string tail() { return m_log.Tail(); }
    bool logged(const std::string& text, int ms = kUnitWait) { return m_log.Wait(text, ms); }
    // A press the unit took: pressed again until its key click is in the log.
    bool press(U32 raw) { return tessix_test::PressUntilTaken(*m_keys, m_log, raw); }
    // The view on screen, from the history task's "U_VIEW_eCurrentView() <view>" lines.
    int currentView() {
        const std::string& l = m_log.Text();
        const char* key = "U_VIEW_eCurrentView() ";
        const size_t at = l.rfind(key);
        return at == std::string::npos ? -1 : atoi(l.c_str() + at + strlen(key));
    }
    // Up to the Snapshot and Recording View. The first view is a new unit's chart with down-looking
    // imaging, which comes with the transducer the start found; until it is registered the snapshot
    // view or the sky view stands in, whichever is registered first. A start whose settings were
    // never saved (each start here ends by a kill) brings the quick set-up over it, which EXIT
    // closes; VIEW then steps on to the snapshot view.
    bool toSnapshotView() {
        if (!eventually([&] { return currentView() == 54 || currentView() == 155 || currentView() == 45; },
                        kUnitWait, 25))
            return false;
        if (!tessix_test::LeaveQuickSetUp(*m_keys, m_log, kUnitWait)) return false;
        for (int i = 0; i < 20 && currentView() != 155; i++) {
            const int before = currentView();
            // Without a receiver a chart pane's GPS note comes up, holding the keys until put away.
            if (!tessix_test::PutGpsNoteAway(*m_keys, m_log)) return false;
            // Until the view task says it switched: a click may be the last key's, come late. One
            // round: a note come up meanwhile refuses the key, and is put away on the next.
            m_log.Skip();
            if (m_keys->PressUntil(
                    DKEY_VIEW, [&] { return m_log.Has("T_VIEW_vSetBackgroundLayer: update CVEW to"); }, 150,
                    8000, 1))
                eventually([&] { return currentView() != before; }, kUnitWait / 4, 25);
        }
        return currentView() == 155;
    }
    bool anySon(const std::string& folder) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == ".SON" && e.file_size(ec) > 0) return true;
        return false;
    }
    std::vector<Walked> walk() {
        const std::string out = m_root.path() + "/walk.json";
        const std::string cmd = std::string("python3 ") + TESSIX_SOURCE_DIR +
                                "/tests/storage/tools/sonar_rec.py --cut " + card() + "/RECORD > " + out +
                                " 2>&1";
        const int rc = system(cmd.c_str());
        const std::string text = tessix_test::readFile(out);
        EXPECT_EQ(rc, 0) << text.substr(0, 2000);
        std::vector<Walked> got;
        const std::regex one(
            R"re("pings": (\d+), "cut": (\d+), "unindexed": (\d+), "header": (null|\{"pings": (\d+)))re");
        for (std::sregex_iterator i(text.begin(), text.end(), one), end; i != end; ++i) {
            Walked w;
            w.pings = std::stoi((*i)[1]);
            w.cut = std::stoi((*i)[2]);
            w.unindexed = std::stoi((*i)[3]);
            w.headerPings = (*i)[4] == "null" ? -1 : std::stoi((*i)[5]);
            got.push_back(w);
        }
        return got;
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
    tessix_test::UnitLog m_log;
    int m_runs = 0;
    pid_t m_pid = -1;
};

TESSIX_PROCESS_PER_TEST(RecordingCut);

TEST_F(RecordingCut, KilledRecordingsPlayBackEveryPingTheCardHolds) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    constexpr int kRecordings = 3;
    for (int r = 1; r <= kRecordings; r++) {
        SCOPED_TRACE(testing::Message() << "recording " << r);
        start();
        ASSERT_TRUE(toSnapshotView()) << tail();
        char name[16];
        snprintf(name, sizeof name, "R%05d", r);
        const std::string folder = card() + "/RECORD/" + name;
        // The hot menu's first item: "Start Recording". Pressed until the menu task says it opened
        // the view's hot menu: a click may be the last VIEW's, come late, and RIGHT on the view's
        // list of recordings would play the one shown.
        m_log.Skip();
        ASSERT_TRUE(
            tessix_test::PressUntilTaken(*m_keys, m_log, DKEY_MENU, "menu: hot menu of view 155 open", false))
            << tail();
        // Right counts for nothing in the first half second of a hot menu.
        tessix_test::sleepMs(1000);
        // Pressed until the card task made the recording's folder.
        ASSERT_TRUE(m_keys->PressUntil(DKEY_CURSOR_RIGHT, [&] {
            return std::filesystem::is_directory(folder);
        })) << tail();
        // The simulated transducer is found some seconds into the start; pings come from then on.
        ASSERT_TRUE(eventually([&] { return anySon(folder); }, 2 * kUnitWait)) << "no pings recorded\n"
                                                                               << tail();
        tessix_test::sleepMs(std::uniform_int_distribution<int>(200, 6000)(rng));
        stop();
        // As the power cut leaves it: every ping but the one being written is indexed and counted.
        const std::vector<Walked> w = walk();
        ASSERT_EQ((int)w.size(), r);
        const Walked& now = w.back();
        EXPECT_GT(now.pings, 0);
        EXPECT_LE(now.cut, 1);
        EXPECT_LE(now.unindexed, 1);
        EXPECT_GE(now.headerPings, now.pings - 1);
        EXPECT_LE(now.headerPings, now.pings);
    }

    // The next start brings the card into service and mends what the cuts left.
    start();
    ASSERT_TRUE(logged("CSD0 to TRUE")) << tail();
    const std::string said = log();
    stop();
    const std::vector<Walked> w = walk();
    ASSERT_EQ((int)w.size(), kRecordings);
    for (int r = 0; r < kRecordings; r++) {
        SCOPED_TRACE(testing::Message() << "recording " << r + 1);
        EXPECT_EQ(w[r].unindexed, 0) << said;
        EXPECT_EQ(w[r].headerPings, w[r].pings);
    }

    // Played back as the ping-record playback task plays them, forward to the end of every beam.
    TempDir view;
    std::filesystem::create_directories(view.path() + "/mnt");
    std::filesystem::create_directory_symlink(card(), view.path() + "/mnt/mmc0");
    setenv("TESSIX_ROOT", view.path().c_str(), 1);
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    T_N_HISTORY_vInitColumnStores();
    std::vector<U8> raw(PING_MAX_SAMPLES);
    for (int r = 0; r < kRecordings; r++) {
        SCOPED_TRACE(testing::Message() << "recording " << r + 1);
        char dat[64];
        snprintf(dat, sizeof dat, "/mnt/mmc0/RECORD/R%05d.DAT", r + 1);
        ASSERT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, dat));
        int played = 0, ended = 0;
        for (int i = 0; i < 4 * w[r].pings + 100 && ended < 5; i++) {
            PING_DESCRIPTOR d = {};
            d.pu8RawSonarData = raw.data();
            S32 wait = 0;
            BOOLEAN needSeek = FALSE;
            const U32 result = T_MMC_u32ReadPingFromMMC(&d, &wait, PLAYBACK_MODE_FORWARD, &needSeek);
            if (result == 1) played++;
            if (result == 2) ended++;
            if (result == 0 && wait >= 300) break;
        }
        T_MMC_bOpenPlaybackFile(FALSE, nullptr);
        EXPECT_EQ(played, w[r].pings);
    }
    unsetenv("TESSIX_ROOT");
}

}  // namespace
