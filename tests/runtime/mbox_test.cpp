#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"

using tessix_test::kTestTasks;
using tessix_test::TaskRunner;
using tessix_test::vInitRuntime;
using tessix_test::vRunAsTask;

namespace {

struct TextMsg {
    GENERIC_MESSAGE hdr;
    char tag;
};

TextMsg* newMsg(char tag) {
    TextMsg* m = static_cast<TextMsg*>(H_MEMORY_pvMalloc(sizeof(TextMsg)));
    m->hdr.Cmd = CMD_ID_USER_TEST;
    m->tag = tag;
    return m;
}

std::string drain(MBOX mbox) {
    std::string order;
    while (MsgHeader* m = L_MBOX_Receive(mbox)) {
        order += reinterpret_cast<TextMsg*>(m)->tag;
        H_MEMORY_vDumpMail(m);
    }
    return order;
}

}  // namespace

TEST(Mailbox, AscendingPriorityAndFirstInFirstOutAmongEquals) {
    vInitRuntime();
    struct Send {
        char tag;
        PRIORITY prio;
    };
    const std::vector<std::pair<std::vector<Send>, std::string>> cases = {
        {{{'A', 3}, {'B', 3}, {'C', 3}, {'D', 1}}, "DABC"},
        {{{'L', 5}, {'M', 3}, {'N', 5}}, "MLN"},
        {{{'A', 3}, {'B', 1}, {'C', 3}, {'D', 1}, {'E', 0}}, "EBDAC"},
    };
    for (const auto& c : cases) {
        for (const Send& s : c.first)
            ASSERT_EQ(L_MBOX_Send(M_DUMMY, &newMsg(s.tag)->hdr.msghdr, s.prio, 0), 0);
        EXPECT_EQ(drain(M_DUMMY), c.second);
    }
}

TEST(Mailbox, SignalsOnlyWhenAMessageArrivesInAnEmptyMailbox) {
    vInitRuntime();
    ASSERT_EQ(L_MBOX_DefineSema(M_DUMMY, SEMA_MBOX_DUMMY), 0);
    vRunAsTask(kTestTasks[0], [] {
        for (char t : std::string("abc")) L_MBOX_Send(M_DUMMY, &newMsg(t)->hdr.msghdr, 3, 0);
        // One signal for the three sends: one wait consumes it, a second one times out.
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_MBOX_DUMMY, 0), 0);
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_MBOX_DUMMY, 20), -lsTIMEOUT);
        EXPECT_EQ(drain(M_DUMMY), "abc");
        L_MBOX_Send(M_DUMMY, &newMsg('d')->hdr.msghdr, 3, 0);
        EXPECT_EQ(L_SEMA_WaitTicks(SEMA_MBOX_DUMMY, 0), 0);
        EXPECT_EQ(drain(M_DUMMY), "d");
    });
}

TEST(Mailbox, InvalidIdsAreRefusedAndTheMessageStaysTheSenders) {
    vInitRuntime();
    TextMsg* m = newMsg('x');
    m->hdr.msghdr.sema = 77;
    EXPECT_EQ(L_MBOX_Send(0, &m->hdr.msghdr, 3, 5), -lsMBOX_INVALID);
    EXPECT_EQ(L_MBOX_Send(84, &m->hdr.msghdr, 3, 5), -lsMBOX_INVALID);
    EXPECT_EQ(m->hdr.msghdr.sema, 77);  // untouched
    H_MEMORY_vFree(m);
    EXPECT_EQ(L_MBOX_Receive(0), nullptr);
    EXPECT_EQ(L_MBOX_ReceiveWait(84), nullptr);
    EXPECT_EQ(L_MBOX_DefineSema(5, 340), -lsSEMA_INVALID);
    EXPECT_EQ(L_MBOX_DefineSema(0, 5), -lsMBOX_INVALID);
    EXPECT_EQ(L_MBOX_DefineSema(5, 0), 0);
}

TEST(Mailbox, SendFillsTheHeader) {
    vInitRuntime();
    vRunAsTask(kTestTasks[1], [] {
        L_MBOX_Send(M_DUMMY, &newMsg('h')->hdr.msghdr, 7, 0);
        MsgHeader* m = L_MBOX_Receive(M_DUMMY);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->task, kTestTasks[1]);
        EXPECT_EQ(m->MsgPriority, 7);
        EXPECT_EQ(m->sema, 0);
        H_MEMORY_vDumpMail(m);
    });
}

TEST(Mailbox, AcknowledgedSendLetsTheSenderReadTheReply) {
    vInitRuntime();
    L_MBOX_DefineSema(M_DUMMY, SEMA_MBOX_DUMMY);
    TaskRunner receiver(kTestTasks[0], [] {
        const SEMA list[] = {SEMA_MBOX_DUMMY, 0};
        ASSERT_EQ(L_SEMA_WaitMultiple(list), SEMA_MBOX_DUMMY);
        MsgHeader* m = L_MBOX_Receive(M_DUMMY);
        ASSERT_NE(m, nullptr);
        reinterpret_cast<TextMsg*>(m)->tag = 'R';  // the reply travels in the record
        H_MEMORY_vDumpMail(m);                     // acknowledges instead of freeing
    });
    vRunAsTask(kTestTasks[1], [] {
        TextMsg* m = newMsg('Q');
        L_MBOX_SendWait(M_DUMMY, &m->hdr.msghdr, 3, KDEBUGSEMA);
        EXPECT_EQ(m->tag, 'R');
        EXPECT_EQ(H_MEMORY_vFree(m), 0);  // still the sender's block
    });
}

TEST(Mailbox, TimedWaits) {
    vInitRuntime();
    vRunAsTask(kTestTasks[2], [] {
        // Nobody acknowledges: the send gives up after its time; the message stays queued.
        TextMsg* m = newMsg('t');
        U64 t0 = L_CLOCK_qwGetTimeInMillis();
        EXPECT_EQ(L_MBOX_SendWaitTicks(M_DUMMY, &m->hdr.msghdr, 3, KDEBUGSEMA, 50), -lsTIMEOUT);
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 50u);
        EXPECT_EQ(L_MBOX_Receive(M_DUMMY), &m->hdr.msghdr);
        H_MEMORY_vFree(m);

        t0 = L_CLOCK_qwGetTimeInMillis();
        EXPECT_EQ(L_MBOX_ReceiveWaitTicks(M_DUMMY, 40), nullptr);
        EXPECT_GE(L_CLOCK_qwGetTimeInMillis() - t0, 40u);
    });
    // A send before the deadline ends the wait at once.
    TaskRunner receiver(kTestTasks[3], [] {
        MsgHeader* m = L_MBOX_ReceiveWaitTicks(M_KDEBUG, 10000);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(reinterpret_cast<TextMsg*>(m)->tag, 'w');
        H_MEMORY_vDumpMail(m);
    });
    L_CLOCK_Sleep(20);
    L_MBOX_Send(M_KDEBUG, &newMsg('w')->hdr.msghdr, 3, 0);
    receiver.Join();
}

// A sender gave up on its first message; its receiver acknowledges it only once the second one,
// sent with the same semaphore, is queued. That late acknowledgement must not end the second wait:
// the second message is still in its receiver's hands.
TEST(Mailbox, LateAcknowledgementOfAnEarlierMessageDoesNotEndTheWait) {
    struct Case {
        const char* name;
        std::function<S32(MsgHeader*)> send;
        bool acknowledged;
        S32 want;
    };
    const Case cases[] = {
        {"without limit", [](MsgHeader* m) { return L_MBOX_SendWait(M_KDEBUG, m, 3, KDEBUGSEMA), 0; }, true,
         0},
        {"ticks", [](MsgHeader* m) { return L_MBOX_SendWaitTicks(M_KDEBUG, m, 3, KDEBUGSEMA, 10000); }, true,
         0},
        {"seconds", [](MsgHeader* m) { return L_MBOX_SendWaitSeconds(M_KDEBUG, m, 3, KDEBUGSEMA, 10); }, true,
         0},
        {"send then wait",
         [](MsgHeader* m) {
             L_SEMA_SetPending(KDEBUGSEMA);
             EXPECT_EQ(L_MBOX_Send(M_KDEBUG, m, 3, KDEBUGSEMA), 0);
             return L_MBOX_WaitAck(m);
         },
         true, 0},
        {"never acknowledged",
         [](MsgHeader* m) { return L_MBOX_SendWaitTicks(M_KDEBUG, m, 3, KDEBUGSEMA, 50); }, false,
         -lsTIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vInitRuntime();
        MsgHeader* held = nullptr;
        TaskRunner receiver(kTestTasks[3], [&] {
            MsgHeader* second = L_MBOX_ReceiveWaitTicks(M_KDEBUG, 10000);
            ASSERT_NE(second, nullptr);
            MsgHeader* first = L_MBOX_Receive(M_DUMMY);
            ASSERT_NE(first, nullptr);
            H_MEMORY_vDumpMail(first);
            if (!c.acknowledged) {
                held = second;
                return;
            }
            reinterpret_cast<TextMsg*>(second)->tag = 'R';
            H_MEMORY_vDumpMail(second);
        });
        TextMsg* first = newMsg('1');
        TextMsg* second = newMsg('2');
        vRunAsTask(kTestTasks[2], [&] {
            ASSERT_EQ(L_MBOX_SendWaitTicks(M_DUMMY, &first->hdr.msghdr, 3, KDEBUGSEMA, 1), -lsTIMEOUT);
            EXPECT_EQ(c.send(&second->hdr.msghdr), c.want);
            // Read at once: a wait that ended early would see the message before the reply.
            EXPECT_EQ(second->tag, c.acknowledged ? 'R' : '2');
        });
        receiver.Join();
        EXPECT_EQ(held, c.acknowledged ? nullptr : &second->hdr.msghdr);
        H_MEMORY_vFree(first);
        H_MEMORY_vFree(second);
    }
}

// The state dump runs while the tasks go on: it must never read a message that a task takes out
// and frees meanwhile (the pools poison freed blocks, so AddressSanitizer sees such a read).
TEST(Mailbox, AStateDumpReadsNoMessageATaskFrees) {
    vInitRuntime();
    const BOOLEAN was = opt_nolog;
    opt_nolog = TRUE;  // the listing itself is not wanted, only its reads
    std::atomic<bool> done{false};
    TaskRunner churn(kTestTasks[0], [&done] {
        for (int i = 0; i < 20000; i++) {
            for (char t : std::string("abc")) L_MBOX_Send(M_DUMMY, &newMsg(t)->hdr.msghdr, 3, 0);
            drain(M_DUMMY);
        }
        done = true;
    });
    while (!done) L_MBOX_Debug();
    churn.Join();
    opt_nolog = was;
    EXPECT_EQ(drain(M_DUMMY), "");
}
