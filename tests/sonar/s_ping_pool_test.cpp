/*
 * Tests the pool of ping descriptors: taking and returning them, rebuilding their queue, the
 * semaphore a put signals, and the routing of a ping to the process task's mailbox. The tests
 * share the global PingDescriptor array and start from a rebuilt queue. They stand in for the
 * process task, so they read the mail from M_PROCESS, dump the messages and return a descriptor
 * that came with one.
 */
#include "sonar/s_ping_pool.h"

#include <gtest/gtest.h>

#include <set>

#include "fixtures/test_runtime.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

namespace {

class PingPool : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        // The rebuild refills the queue, so a test that stopped at an ASSERT with descriptors
        // still out does not leave the next one short.
        vInitialisePingDescriptorQueue();
    }
    void TearDown() override { drainProcessMailbox(); }

    // Messages the process task would receive, released as it would.
    static std::vector<GENERIC_MESSAGE*> takeProcessMail() {
        // Receives until the mailbox yields null. The caller owns the messages and must dump them;
        // the cast back relies on the header being at the start of a GENERIC_MESSAGE.
        std::vector<GENERIC_MESSAGE*> out;
        while (MsgHeader* m = L_MBOX_Receive(M_PROCESS)) out.push_back(reinterpret_cast<GENERIC_MESSAGE*>(m));
        return out;
    }
    static void drainProcessMailbox() {
        for (GENERIC_MESSAGE* m : takeProcessMail()) H_MEMORY_vDumpMail(&m->msghdr);
    }
};

TEST_F(PingPool, TwelveDistinctDescriptorsWithDisjointBuffersInArrayOrder) {
    ASSERT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
    std::set<const U8*> buffers;
    for (U32 i = 0; i < PING_DESCRIPTOR_COUNT; i++) {
        PING_DESCRIPTOR* p = S_PING_POOL_pTake();
        ASSERT_EQ(p, &PingDescriptor[i]) << "array order";
        ASSERT_NE(p->pu8RawSonarData, nullptr);
        // Both buffers lie back to back, the gain-corrected half starting PING_MAX_SAMPLES bytes
        // after the raw one.
        EXPECT_EQ(p->pu8TvgdData, p->pu8RawSonarData + PING_MAX_SAMPLES);
        EXPECT_EQ(p->u16MilliSecondsBetweenPings, 0);
        EXPECT_EQ(p->u16MilliSecondsBeforeNextPing, 0);
        // Both buffers are written end to end: the sanitizer catches any overlap with a block's end.
        memset(p->pu8RawSonarData, (int)i, PING_MAX_SAMPLES);
        memset(p->pu8TvgdData, (int)i + 100, PING_MAX_SAMPLES);
        buffers.insert(p->pu8RawSonarData);
        buffers.insert(p->pu8TvgdData);
    }
    EXPECT_EQ(buffers.size(), 2 * PING_DESCRIPTOR_COUNT);
    // Read back only after all the buffers are filled, so one that overlapped a later one would
    // show the wrong number. Descriptor 5 must hold 5 in its last raw byte and 105 in the byte
    // right after it.
    for (U32 i = 0; i < PING_DESCRIPTOR_COUNT; i++) {
        EXPECT_EQ(PingDescriptor[i].pu8RawSonarData[PING_MAX_SAMPLES - 1], (U8)i);
        EXPECT_EQ(PingDescriptor[i].pu8TvgdData[0], (U8)(i + 100));
    }
    EXPECT_EQ(S_PING_POOL_pTake(), nullptr) << "no thirteenth descriptor";
    // A thirteenth put is refused: the queue holds exactly the pool.
    for (U32 i = 0; i < PING_DESCRIPTOR_COUNT; i++) S_PING_POOL_vReturn(&PingDescriptor[i]);
    PING_DESCRIPTOR* extra = &PingDescriptor[0];
    // Puts straight into the queue to see its result code, which comes back negated.
    EXPECT_EQ(L_QUEUE_Put(Q_PING, &extra), -lsQUEUE_FULL);
}

TEST_F(PingPool, RebuildKeepsTheBuffersAndRefillsTheQueue) {
    U8* first = PingDescriptor[5].pu8RawSonarData;
    // Two descriptors are out and a third holds an old interval when the queue is rebuilt.
    S_PING_POOL_pTake();
    S_PING_POOL_pTake();
    PingDescriptor[3].u16MilliSecondsBetweenPings = 77;
    vInitialisePingDescriptorQueue();
    EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
    EXPECT_EQ(PingDescriptor[5].pu8RawSonarData, first);
    EXPECT_EQ(PingDescriptor[3].u16MilliSecondsBetweenPings, 0);
}

TEST_F(PingPool, EveryPutSignalsTheNotEmptySemaphore) {
    // Cleared first, because filling the queue in SetUp is itself a series of puts.
    L_SEMA_SetPending(SEMA_PING_QNE);
    PING_DESCRIPTOR* p = S_PING_POOL_pTake();
    S_PING_POOL_vReturn(p);
    const SEMA list[] = {SEMA_PING_QNE, 0};
    EXPECT_EQ(L_SEMA_WaitMultiple(list), SEMA_PING_QNE);
}

TEST_F(PingPool, DirectorRoutesOrReturnsEveryDescriptor) {
    const struct {
        const char* name;
        networkSonarProcessType type;
        BEAM beam;
        CMD_ID mailed;  // CMD_ID_INVALID_ID: nothing mailed
        // False means the descriptor travels with the mail and the receiver has to return it.
        bool descriptorReturned;
    } cases[] = {
        {"processed ping", NETWORK_SONAR_PROCESS, 1, CMD_ID_SONAR_PROCESS_PING, false},
        {"beam 255 is never mailed", NETWORK_SONAR_PROCESS, 255, CMD_ID_INVALID_ID, true},
        {"blank scroll", NETWORK_SONAR_PROCESS_BLANK, 3, CMD_ID_BLANK_SCROLL_PING, true},
        {"3D has no receiver", NETWORK_SONAR_PROCESS_3D, 0, CMD_ID_INVALID_ID, true},
        {"unknown type", (networkSonarProcessType)7, 0, CMD_ID_INVALID_ID, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PING_DESCRIPTOR* p = S_PING_POOL_pTake();
        ASSERT_NE(p, nullptr);
        p->Beam = c.beam;
        // Counted after the take: from 11 free, a returned descriptor gives 12 and a mailed one
        // leaves 11.
        const S32 before = S_PING_POOL_s32Free();
        X_pingDataDirector(c.type, p);
        EXPECT_EQ(S_PING_POOL_s32Free(), before + (c.descriptorReturned ? 1 : 0));
        std::vector<GENERIC_MESSAGE*> mail = takeProcessMail();
        if (c.mailed == CMD_ID_INVALID_ID) {
            EXPECT_TRUE(mail.empty());
        } else {
            ASSERT_EQ(mail.size(), 1u);
            EXPECT_EQ(mail[0]->Cmd, c.mailed);
            EXPECT_EQ(mail[0]->msghdr.MsgPriority, 3);
            if (c.mailed == CMD_ID_SONAR_PROCESS_PING) {
                EXPECT_EQ(reinterpret_cast<PING_MESSAGE*>(mail[0])->pReturnDescriptor, p);
                S_PING_POOL_vReturn(p);  // as the process task does
            } else {
                EXPECT_EQ(reinterpret_cast<MSG_BLANK_SCROLL_PING*>(mail[0])->Beam, c.beam);
            }
        }
        for (GENERIC_MESSAGE* m : mail) H_MEMORY_vDumpMail(&m->msghdr);
        // A case that lost its descriptor would leave the following ones a smaller pool.
        EXPECT_EQ(S_PING_POOL_s32Free(), (S32)PING_DESCRIPTOR_COUNT);
    }
}

}  // namespace
