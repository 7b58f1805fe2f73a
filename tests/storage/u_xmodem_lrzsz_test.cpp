// XMODEM against lrzsz, as a PC runs it on the unit's port 2: the serial driver's pseudo-terminal,
// the UART task and its queues on our side; sx on the terminal side, rx through a relay of ours to
// it (see runBoth). Real time: each transfer has a generous bound, after which the program is
// killed and the test fails instead of waiting on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_path.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "sensors/t_uart.h"
#include "storage/u_xmodem.h"

extern char** environ;

using namespace tessix_test;

namespace {

constexpr TASK kUartTask = kTestTasks[0];
constexpr TASK kOwner = kTestTasks[1];
constexpr auto kBound = std::chrono::seconds(90);

std::vector<U8> lrzszPayload(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<U8> v(n);
    for (U8& b : v) b = (U8)rng();
    return v;
}

// A line between the unit and the PC that loses and damages what the sender sends: the sender's
// bytes are cut into frames (SOH and STX blocks with the check the receiver asked for, EOT and
// single bytes), and chosen frames are dropped or have a data byte changed; chosen answers of the
// receiver (its ACKs, counted) are dropped.
struct Faults {
    enum Side { kProgram, kUnit };
    Side sender = kProgram;
    std::set<int> dropFrames, corruptFrames, dropAcks;
    std::vector<U8> held;
    int frames = 0, acks = 0, checkBytes = 0;

    std::vector<U8> pass(Side from, const std::vector<U8>& bytes) {
        std::vector<U8> out;
        if (from != sender) {
            for (U8 b : bytes) {
                // The receiver's first request says which check the blocks carry.
                if (!checkBytes && (b == 'C' || b == 0x15)) checkBytes = b == 'C' ? 2 : 1;
                if (b == 0x06 && dropAcks.count(acks++)) continue;
                out.push_back(b);
            }
            return out;
        }
        held.insert(held.end(), bytes.begin(), bytes.end());
        for (;;) {
            if (held.empty()) break;
            size_t n = 1;
            if (held[0] == 0x01) n = 3 + 128 + (size_t)checkBytes;
            if (held[0] == 0x02) n = 3 + 1024 + (size_t)checkBytes;
            if (held.size() < n) break;
            std::vector<U8> frame(held.begin(), held.begin() + (long)n);
            held.erase(held.begin(), held.begin() + (long)n);
            if (n == 1) {
                out.push_back(frame[0]);
                continue;
            }
            const int k = frames++;
            if (dropFrames.count(k)) continue;
            if (corruptFrames.count(k)) frame[3 + 50] ^= 0x40;
            out.insert(out.end(), frame.begin(), frame.end());
        }
        return out;
    }
};

class XmodemLrzsz : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(haveProgram("/usr/bin/sx") && haveProgram("/usr/bin/rx"))
            << "lrzsz is missing: scripts/install-deps installs it";
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_root.path().c_str(), 1);
        vInitRuntime();
        H_DATABASE_vInit();
        MAIN_vBindMailboxes();
        m_uart = std::make_unique<TaskRunner>(kUartTask, [] { T_UART_vMain(); });
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TURT"), nullptr); }));
        // The driver links its pseudo-terminal's far end where the PC's program opens it.
        m_port = DD_PATH_sDevicePath("/dev/ttyO3");
        ASSERT_TRUE(eventually([this] { return std::filesystem::exists(m_port); }));
        T_UART_vSetUpChannelForTest(2, kOwner);
    }
    void TearDown() override {
        if (m_uart) {
            auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
            m->Cmd = CMD_ID_SHUTDOWN;
            vRunAsTask(kTestTasks[2], [m] { L_MBOX_SendWait(M_COM1A, &m->msghdr, 3, SEMA_USER_TEST); });
            H_MEMORY_vFree(m);
            L_TASK_Terminate(kUartTask);
            m_uart->Abandon();
        }
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }

    // Runs the program on the port (standard input and output, in the work folder) while `unit`
    // runs as the channel's owner. Both must end within the bound; the program's exit status.
    // With `relayed` the program talks to a socket whose bytes a thread of ours carries to and from
    // the port: rx acknowledges the end and flushes its terminal at once as it exits, which on a
    // pseudo-terminal drops the acknowledgement unless the unit's side has read it already (a
    // real line has sent it by then).
    int runBoth(const std::vector<std::string>& args, const std::function<void()>& unit, bool relayed = false,
                Faults* faults = nullptr) {
        int pair[2] = {-1, -1};
        if (relayed && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            ADD_FAILURE() << "no socket pair";
            return -1;
        }
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        if (relayed)
            posix_spawn_file_actions_adddup2(&fa, pair[1], 0);
        else
            posix_spawn_file_actions_addopen(&fa, 0, m_port.c_str(), O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_adddup2(&fa, 0, 1);
        const std::string log = m_work.file("lrzsz.log");
        posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&fa, m_work.path().c_str());
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (relayed) close(pair[1]);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << args[0];
            if (relayed) close(pair[0]);
            return -1;
        }
        std::atomic<bool> stop{false};
        std::thread relay;
        if (relayed) relay = std::thread([&] { carry(pair[0], stop, faults); });
        TaskRunner task(kOwner, unit);
        const auto until = std::chrono::steady_clock::now() + kBound;
        int status = -1;
        bool exited = false;
        while (std::chrono::steady_clock::now() < until) {
            if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
            if (exited && task.WaitFor(10)) break;
            if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!exited) {
            ADD_FAILURE() << args[0] << " did not end within the bound; its log:\n" << readFile(log);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        // Without its peer our side gives up by its own time-outs.
        task.Join();
        if (relayed) {
            stop = true;
            relay.join();
            close(pair[0]);
        }
        if (exited && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            ADD_FAILURE() << args[0] << " failed; its log:\n" << readFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Copies between the socket and the port until stopped, through the faults when given.
    void carry(int sock, const std::atomic<bool>& stop, Faults* faults) {
        const int port = open(m_port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (port < 0) {
            ADD_FAILURE() << "cannot open " << m_port;
            return;
        }
        U8 buf[4096];
        while (!stop) {
            struct pollfd p[2] = {{sock, POLLIN, 0}, {port, POLLIN, 0}};
            if (poll(p, 2, 20) <= 0) continue;
            for (int i = 0; i < 2; i++) {
                if (!(p[i].revents & POLLIN)) continue;
                const ssize_t n = read(p[i].fd, buf, sizeof buf);
                if (n <= 0) continue;
                // i 0: from the program, 1: from the unit.
                std::vector<U8> out(buf, buf + n);
                if (faults) out = faults->pass(i == 0 ? Faults::kProgram : Faults::kUnit, out);
                for (size_t at = 0; at < out.size();) {
                    const ssize_t w = write(p[1 - i].fd, out.data() + at, out.size() - at);
                    if (w <= 0) break;
                    at += (size_t)w;
                }
            }
        }
        close(port);
    }

    TempDir m_root, m_work;
    std::string m_port;
    std::unique_ptr<TaskRunner> m_uart;
};

// sx sends a file (1024-byte blocks with -k) into our receiver: the file, then only pad bytes.
TEST_F(XmodemLrzsz, ReceivesWhatSxSends) {
    for (size_t size : {5000u, 4096u}) {
        SCOPED_TRACE(size);
        const std::vector<U8> data = lrzszPayload(size, (unsigned)size);
        ASSERT_TRUE(writeBytes(m_work.file("out.bin"), data));
        std::vector<U8> buffer(16384);
        S32 count = (S32)buffer.size();
        BOOLEAN ok = FALSE;
        EXPECT_EQ(runBoth({"/usr/bin/sx", "-k", "out.bin"},
                          [&] { ok = U_XMODEM_bReceive(2, buffer.data(), &count, nullptr, nullptr); }),
                  0);
        EXPECT_TRUE(ok);
        ASSERT_GE(count, (S32)size);
        EXPECT_LT(count, (S32)size + 1024);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
        EXPECT_TRUE(
            std::all_of(buffer.begin() + size, buffer.begin() + count, [](U8 b) { return b == 0x1A; }));
    }
}

// rx -c (CRC) takes what our sender sends: the data, then the last block's 0x1A pad.
TEST_F(XmodemLrzsz, RxReceivesWhatWeSend) {
    for (size_t size : {5000u, 2048u}) {
        SCOPED_TRACE(size);
        std::vector<U8> data = lrzszPayload(size, (unsigned)size + 1);
        const std::string name = "in" + std::to_string(size) + ".bin";
        BOOLEAN ok = FALSE;
        EXPECT_EQ(
            runBoth(
                {"/usr/bin/rx", "-c", name},
                [&] { ok = U_XMODEM_bTransmit(2, data.data(), (S32)data.size(), nullptr, nullptr); }, true),
            0);
        EXPECT_TRUE(ok);
        const std::vector<U8> got = readBytes(m_work.file(name));
        ASSERT_EQ(got.size(), (size + 1023) / 1024 * 1024);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
        EXPECT_TRUE(std::all_of(got.begin() + size, got.end(), [](U8 b) { return b == 0x1A; }));
    }
}

// sx sends through a line that loses a block, damages another and loses one of our ACKs: the
// unit's receiver asks again after a time-out or a bad block, takes the repeated block once, and
// receives the file whole; in 1024-byte blocks (-k) and in 128-byte ones.
TEST_F(XmodemLrzsz, ReceivesThroughALossyLine) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::set<int> drop, corrupt, dropAcks;
    } cases[] = {
        {"1024-byte blocks", {"/usr/bin/sx", "-k", "out.bin"}, {1}, {3}, {}},
        {"128-byte blocks, an ACK lost", {"/usr/bin/sx", "out.bin"}, {}, {6}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<U8> data = lrzszPayload(6000, 77);
        ASSERT_TRUE(writeBytes(m_work.file("out.bin"), data));
        std::vector<U8> buffer(16384);
        S32 count = (S32)buffer.size();
        BOOLEAN ok = FALSE;
        Faults faults;
        faults.sender = Faults::kProgram;
        faults.dropFrames = c.drop;
        faults.corruptFrames = c.corrupt;
        faults.dropAcks = c.dropAcks;
        EXPECT_EQ(runBoth(
                      c.args, [&] { ok = U_XMODEM_bReceive(2, buffer.data(), &count, nullptr, nullptr); },
                      true, &faults),
                  0);
        EXPECT_TRUE(ok);
        ASSERT_GE(count, (S32)data.size());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
        EXPECT_GT(faults.frames, (int)(data.size() / 1024) + 1) << "blocks were sent again";
    }
}

// rx takes what the unit sends through a line that loses a block and damages another: plain rx
// (the 8-bit sum, which it asks for with NAK) gets 128-byte blocks, rx -c 1024-byte ones.
TEST_F(XmodemLrzsz, RxReceivesThroughALossyLine) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        size_t block;
        std::set<int> drop, corrupt;
    } cases[] = {
        {"checksum, 128-byte blocks", {"/usr/bin/rx", "sum.bin"}, 128, {4}, {9}},
        {"CRC, 1024-byte blocks", {"/usr/bin/rx", "-c", "crc.bin"}, 1024, {2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<U8> data = lrzszPayload(3000, 78);
        BOOLEAN ok = FALSE;
        Faults faults;
        faults.sender = Faults::kUnit;
        faults.dropFrames = c.drop;
        faults.corruptFrames = c.corrupt;
        EXPECT_EQ(
            runBoth(
                c.args, [&] { ok = U_XMODEM_bTransmit(2, data.data(), (S32)data.size(), nullptr, nullptr); },
                true, &faults),
            0);
        EXPECT_TRUE(ok);
        const std::vector<U8> got = readBytes(m_work.file(c.args.back()));
        ASSERT_EQ(got.size(), (data.size() + c.block - 1) / c.block * c.block);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
        EXPECT_TRUE(std::all_of(got.begin() + (long)data.size(), got.end(), [](U8 b) { return b == 0x1A; }));
    }
}

}  // namespace
