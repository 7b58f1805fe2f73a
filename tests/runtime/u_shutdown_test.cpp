// Fatal errors, reset and the power-off broadcast.

#include "runtime/u_shutdown.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/u_reset.h"

namespace {

using tessix_test::kTestTasks;
using tessix_test::readFile;
using tessix_test::TaskRunner;
using tessix_test::TempDir;

// Gives each test a log of its own in a temporary folder. A death test's child shares that folder
// through the environment, which lets the parent read the record the child wrote before it ended.
class Fatal : public ::testing::Test {
protected:
    void SetUp() override {
        // With this style the child runs the test from its start, SetUp included, so everything
        // before the EXPECT_EXIT happens in both processes.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A death test's child writes into its parent's folder.
        if (!::testing::internal::InDeathTestChild()) {
            m_dir = std::make_unique<TempDir>();
            setenv("TESSIX_CWD", m_dir->path().c_str(), 1);
        }
        // Taken from the environment and not from m_dir, which is null in the child.
        m_log = std::string(getenv("TESSIX_CWD")) + "/FATAL.LOG";
        tessix_test::vInitRuntime();
    }
    std::unique_ptr<TempDir> m_dir;
    std::string m_log;
};

TEST_F(Fatal, EachErrorAppendsATwoLineRecord) {
    ERROR_error("t_test", 12, "first problem");
    ERROR_error("t_test", 345, "second problem");
    std::string log = readFile(m_log);
    std::vector<std::string> lines;
    std::stringstream s(log);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    // Two errors of two lines each: the second call must append and not overwrite the first
    // record.
    ASSERT_EQ(lines.size(), 4u) << log;
    // "Wed Jun 30 21:49:08 1993": the 24-character calendar time.
    EXPECT_EQ(lines[0].size(), 24u);
    EXPECT_EQ(lines[1], "error: first problem in t_test at 12");
    EXPECT_EQ(lines[2].size(), 24u);
    EXPECT_EQ(lines[3], "error: second problem in t_test at 345");
}

TEST_F(Fatal, LongDescriptionIsCut) {
    ERROR_error("t_test", 1, std::string(300, 'x').c_str());
    std::stringstream s(readFile(m_log));
    std::string date, line;
    std::getline(s, date);
    std::getline(s, line);
    // The description alone has 300 characters, yet the whole line, with its "error: " prefix and
    // without the line end, stops at 127.
    EXPECT_EQ(line.size(), 127u);
}

TEST_F(Fatal, ResetEndsTheProcessWithStatus10) {
    EXPECT_EXIT(U_RESET_vReset(TRUE, TRUE), ::testing::ExitedWithCode(10), "");
}

TEST_F(Fatal, FatalPathRecordsThenResets) {
    EXPECT_EXIT(
        {
            ERROR_error(__FILE__, __LINE__, "Impossible state");
            U_RESET_vReset(FALSE, FALSE);
        },
        ::testing::ExitedWithCode(10), "");
    // Runs in the parent, after the child has ended, and reads the file the child left in the
    // shared folder.
    EXPECT_NE(readFile(m_log).find("error: Impossible state in "), std::string::npos);
}

// Fatal paths of the runtime: each record names the source line that raised it.
struct FatalPath {
    // Used twice: as the description expected in the log and as the text that must stand on the
    // source line the record names. A reworded message has to be changed here too.
    const char* text;
    // Must not return: EXPECT_EXIT fails if the statement comes to its end.
    void (*raise)();
};

const FatalPath kFatalPaths[] = {
    {"Invalid data type", [] { H_DATABASE_DataType((DATA_TYPE)9999); }},
    {"Unknown units", [] { H_DATABASE_pcUnitsString((UNIT_TYPE)9999, 0); }},
    {"Requested ID not found", [] { H_DATABASE_vRelinquishOwnership(FCC("ZZZZ")); }},
    {"Requesting a partition that is too large", [] { H_MEMORY_pvMalloc(H_MEMORY_MAX_REQUEST + 1); }},
    {"rt_raise", [] { __rt_raise(); }},
};

// Inherits the folder and the log path from Fatal and adds one run for each entry of kFatalPaths.
class FatalRecord : public Fatal, public ::testing::WithParamInterface<FatalPath> {};

TEST_P(FatalRecord, NamesTheLineThatRaisedIt) {
    // Fatal::SetUp starts only the runtime, and some of the paths go through the database.
    H_DATABASE_vInit();
    EXPECT_EXIT(GetParam().raise(), ::testing::ExitedWithCode(10), "");
    std::string log = readFile(m_log);
    std::string head = std::string("error: ") + GetParam().text + " in ";
    size_t at = log.find(head);
    ASSERT_NE(at, std::string::npos) << log;
    std::stringstream record(log.substr(at + head.size()));
    std::string file, word;
    unsigned line = 0;
    record >> file >> word >> line;
    ASSERT_EQ(word, "at") << log;
    // The recorded path is taken as relative to the source folder, so the test needs the sources
    // at run time.
    std::ifstream source(std::string(TESSIX_SOURCE_DIR) + "/" + file);
    std::string text;
    for (unsigned i = 0; i < line && std::getline(source, text);) i++;
    EXPECT_NE(text.find(GetParam().text), std::string::npos) << file << ":" << line << ": " << text;
}

INSTANTIATE_TEST_SUITE_P(Runtime, FatalRecord, ::testing::ValuesIn(kFatalPaths),
                         [](const ::testing::TestParamInfo<FatalPath>& info) {
                             std::string name;
                             for (const char* c = info.param.text; *c; c++) {
                                 // Test names may hold only letters and digits here, so "Unknown
                                 // units" becomes "Unknownunits". Two texts that differ only in
                                 // other characters would clash.
                                 if (isalnum((unsigned char)*c)) name += *c;
                             }
                             return name;
                         });

// Stand-in tasks that record the shutdown messages they get.
struct Received {
    // Records which task was told and with which message. The pointer mostly serves as an
    // identity: the task may have given the message back by the time it is compared.
    FOURCHARID key;
    MsgHeader* msg;
};

class PowerOff : public Fatal {
protected:
    void SetUp() override {
        Fatal::SetUp();
        H_DATABASE_vInit();
    }

    // A task under key that takes one message and acknowledges it after ackDelayMs (never for -1).
    void task(TASK id, FOURCHARID key, MBOX mbox, int ackDelayMs = 0) {
        // The mailbox is in the store before the runner starts, and tests add their tasks before
        // the broadcast, so it finds all of them.
        H_DATABASE_bUpdateValueU32(key, (U32)mbox, P_NORMAL);
        m_tasks.push_back(std::make_unique<TaskRunner>(id, [this, key, mbox, ackDelayMs] {
            MsgHeader* msg = L_MBOX_ReceiveWaitTicks(mbox, 4000);
            if (!msg) return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_received.push_back({key, msg});
                EXPECT_EQ(reinterpret_cast<GENERIC_MESSAGE*>(msg)->Cmd, CMD_ID_SHUTDOWN);
                EXPECT_EQ(msg->sema, SEMA_SHUTDOWN_KEYB);
                if (ackDelayMs < 0) {
                    // Ends without giving the message back. The test owns it from here and frees
                    // it.
                    m_held = msg;
                    return;
                }
            }
            // Outside the lock, so that a slow task does not keep others from recording theirs.
            L_CLOCK_Sleep((TICKS)ackDelayMs);
            // Giving the message back is the acknowledgement the broadcast waits for.
            H_MEMORY_vDumpMail(msg);
        }));
    }

    // The "T" keys in the order the store returns them.
    std::vector<FOURCHARID> storeOrder() {
        // Tests derive the expected order from the store instead of assuming that it follows the
        // order in which keys were written.
        std::vector<FOURCHARID> keys;
        MULTI_FETCH_CONTROL_STRUCTURE it = {};
        it.cMatch = 'T';
        while (H_DATABASE_bFetchNextBeginningWith(&it)) keys.push_back(it.id);
        return keys;
    }

    std::vector<std::unique_ptr<TaskRunner>> m_tasks;
    std::mutex m_mutex;
    std::vector<Received> m_received;
    MsgHeader* m_held = nullptr;
    // Acknowledgements come after the unit's time, and its time-outs pass, on the test clock.
    tessix_test::TestClock m_clock;
};

// Keys of the tasks the broadcast leaves alone; the zero ends the list.
const FOURCHARID kKeep[] = {FCC("TDSP"), FCC("TKBD"), FCC("TSND"), 0};

TEST_F(PowerOff, EveryTaskButTheKeptOnesIsToldTheSettingsTaskLast) {
    task(kTestTasks[0], FCC("TAAA"), M_DEVELOPMENT);
    task(kTestTasks[1], FCC("TNVR"), M_DOWNRIGGER, 300);  // saves for a while before it acknowledges
    task(kTestTasks[2], FCC("TBBB"), M_BATHYMETRY);
    task(kTestTasks[3], FCC("TZZZ"), M_ETHERNET);
    const MBOX kept[] = {M_GATEWAY, M_GWNAVDATA, M_GATEWAY_NAV};
    // No task reads the kept mailboxes, so a message sent to one by mistake would still lie there
    // for the check after the broadcast.
    H_DATABASE_bUpdateValueU32(FCC("TDSP"), kept[0], P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("TSND"), kept[1], P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("TKBD"), kept[2], P_NORMAL);
    // Starts at a value other than the expected 0, so that a broadcast that never ran cannot pass.
    S32 rc = -99;
    tessix_test::vRunAsTask(kTestTasks[10], [&] { rc = U_SHUTDOWN_vShutdown(kKeep); });
    EXPECT_EQ(rc, 0);
    for (MBOX m : kept) EXPECT_EQ(L_MBOX_Receive(m), nullptr) << m;
    std::vector<FOURCHARID> want;
    for (FOURCHARID k : storeOrder()) {
        // Filters the store's order down to the tasks that should be told. TNVR is left out here
        // and added at the end, wherever the store has it.
        if (k == FCC("TAAA") || k == FCC("TBBB") || k == FCC("TZZZ")) want.push_back(k);
    }
    want.push_back(FCC("TNVR"));
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<FOURCHARID> got;
    for (const Received& r : m_received) got.push_back(r.key);
    EXPECT_EQ(got, want);
}

TEST_F(PowerOff, TaskThatNeverAcknowledgesIsPassedOverAfter500Ticks) {
    task(kTestTasks[0], FCC("TSLO"), M_DEVELOPMENT, -1);
    task(kTestTasks[1], FCC("TFST"), M_DOWNRIGGER);
    task(kTestTasks[2], FCC("TNVR"), M_BATHYMETRY);
    const U64 t0 = L_CLOCK_qwGetTimeInMillis();
    tessix_test::vRunAsTask(kTestTasks[10], [&] { U_SHUTDOWN_vShutdown(kKeep); });
    // The silent task alone must cost its full waiting time before the broadcast goes on.
    EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, (U64)SHUTDOWN_ACK_TICKS);
    std::lock_guard<std::mutex> lock(m_mutex);
    ASSERT_EQ(m_received.size(), 3u);
    ASSERT_NE(m_held, nullptr);
    // Every task after the silent one got a message of its own.
    bool bAfter = false;
    // Only messages after TSLO's are compared. Tasks told before it gave theirs back, so sharing
    // one with TSLO is allowed.
    for (const Received& r : m_received) {
        if (bAfter) {
            EXPECT_NE(r.msg, m_held) << std::hex << r.key;
        }
        if (r.key == FCC("TSLO")) bAfter = true;
    }
    // The broadcast no longer owns a message whose time ran out, so it is freed here.
    H_MEMORY_vFree(m_held);
}

// A task that acknowledges just after its time ran out must not release the message the next
// task still holds: the broadcast would pass that message on while it is queued or in use there.
TEST_F(PowerOff, LateAcknowledgementDoesNotReleaseTheNextTasksMessage) {
    const FOURCHARID slow = FCC("TSLO"), next = FCC("TNXT");
    // The zeros only put both keys into the store so that its order can be read; run() writes the
    // real mailboxes later.
    H_DATABASE_bUpdateValueU32(slow, 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(next, 0, P_NORMAL);
    const std::vector<FOURCHARID> order = storeOrder();
    const bool slowFirst =
        std::find(order.begin(), order.end(), slow) < std::find(order.begin(), order.end(), next);
    // The late task must be the one told first, whichever key that is, so that another task holds
    // a message when the late acknowledgement comes.
    const FOURCHARID first = slowFirst ? slow : next, second = slowFirst ? next : slow;
    std::atomic<bool> lateAckDone{false};
    std::mutex heldMutex;
    std::set<MsgHeader*> held;  // received and not yet acknowledged
    std::atomic<int> overlaps{0};
    auto run = [&](TASK id, FOURCHARID key, MBOX mbox, std::function<void()> beforeAck) {
        H_DATABASE_bUpdateValueU32(key, (U32)mbox, P_NORMAL);
        // The key, mailbox and callback are copied because the task outlives this call; the shared
        // state is captured by reference and must last until the tasks are joined.
        m_tasks.push_back(std::make_unique<TaskRunner>(id, [&, key, mbox, beforeAck] {
            MsgHeader* msg = L_MBOX_ReceiveWaitTicks(mbox, 4000);
            if (!msg) return;
            {
                std::lock_guard<std::mutex> lock(heldMutex);
                // The insert fails if another task still holds the same message, which is the
                // overlap the test looks for.
                if (!held.insert(msg).second) overlaps++;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_received.push_back({key, msg});
            }
            beforeAck();
            {
                std::lock_guard<std::mutex> lock(heldMutex);
                // Must come before the message is given back: from then on the broadcast may pass
                // it to the next task, whose insert would count a false overlap.
                held.erase(msg);
            }
            H_MEMORY_vDumpMail(msg);
        }));
    };
    run(kTestTasks[0], first, M_DEVELOPMENT, [&] {
        // Acknowledges 100 ticks after its time ran out, while the second task, told at about that
        // time, still holds its message.
        L_CLOCK_Sleep(SHUTDOWN_ACK_TICKS + 100);
        lateAckDone = true;
    });
    // Holds its message until the late acknowledgement has come, and a little longer.
    run(kTestTasks[1], second, M_DOWNRIGGER, [&] {
        while (!lateAckDone) L_CLOCK_Sleep(1);
        // Gives a wrongly released message time to reach TNVR while it is still held here. The
        // second task needs about 150 ticks in all and so stays within its own time.
        L_CLOCK_Sleep(50);
    });
    run(kTestTasks[2], FCC("TNVR"), M_BATHYMETRY, [] {});
    S32 rc = -99;
    tessix_test::vRunAsTask(kTestTasks[10], [&] { rc = U_SHUTDOWN_vShutdown(kKeep); });
    EXPECT_EQ(rc, 0);
    // Waits for the tasks to finish before the count is read; they also use locals of this test by
    // reference.
    for (auto& t : m_tasks) t->Join();
    EXPECT_EQ(overlaps.load(), 0);
    std::lock_guard<std::mutex> lock(m_mutex);
    ASSERT_EQ(m_received.size(), 3u);
    EXPECT_EQ(m_received.back().key, FCC("TNVR"));
    // The message the late task kept stays with it: the broadcast left it behind.
    H_MEMORY_vFree(m_received.front().msg);
}

TEST_F(PowerOff, WithoutSettingsTaskTheBroadcastReturnsZero) {
    task(kTestTasks[0], FCC("TAAA"), M_DEVELOPMENT);
    H_DATABASE_bUpdateValueU32(FCC("TBAD"), 0, P_NORMAL);  // no such mailbox
    S32 rc = -99;
    // A null list keeps no task out of the broadcast.
    tessix_test::vRunAsTask(kTestTasks[10], [&] { rc = U_SHUTDOWN_vShutdown(nullptr); });
    EXPECT_EQ(rc, 0);
    std::lock_guard<std::mutex> lock(m_mutex);
    EXPECT_EQ(m_received.size(), 1u);
}

}  // namespace
