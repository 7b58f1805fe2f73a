#include "sonar/u_ping.h"

#include <gtest/gtest.h>
#include <string.h>

#include "fixtures/test_runtime.h"

namespace {

// The sonar state as a new process has it, before anything set it.
TESSIX_PROCESS_PER_TEST(PingState);

TEST(PingState, StartsWithBeamOneNoViewAndEmptyServerSlots) {
    EXPECT_EQ(U_PING_beamGetBeamSelected(), 1);
    EXPECT_EQ(U_PING_layeridGetCurrentView(), NO_VIEW_PRIORITY);
    EXPECT_EQ((U32)U_PING_eGetSystemState(), 0u);
    EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 0u);
    EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(0), 0);
    EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(7), -1);
}

TEST(PingState, SettersAreReadBackAndTheCountWraps) {
    U_PING_vSetSystemState(STATE_PLAYBACK);
    U_PING_vSetPlayback(TRUE);
    U_PING_vSetDeepWaterMode(TRUE);
    U_PING_vSetCurrentDepth(12.5f);
    U_PING_vSetBeamSelected(3);
    U_PING_vSetCurrentView(SONAR_VIEW_PRIORITY);
    EXPECT_EQ(U_PING_eGetSystemState(), STATE_PLAYBACK);
    EXPECT_TRUE(U_PING_bGetPlayback());
    EXPECT_TRUE(U_PING_bGetDeepWaterMode());
    EXPECT_EQ(U_PING_fGetCurrentDepth(), 12.5f);
    EXPECT_EQ(U_PING_beamGetBeamSelected(), 3);
    EXPECT_EQ(U_PING_layeridGetCurrentView(), SONAR_VIEW_PRIORITY);

    U_PING_vSetDepthKnownCnt(0xFFFFFFFE);
    U_PING_vIncrementDepthKnownCnt(3);
    EXPECT_EQ(U_PING_u32GetDepthKnownCnt(), 1u);
}

TEST(PingState, ServerSlotsKeepWholeAddressesAndHandles) {
    GMSG_ADDRESS a;
    memset(&a, 0xA5, sizeof a);
    U_PING_vSetServerAddress(&a, 2);
    GMSG_ADDRESS out{};
    U_PING_vGetServerAddress(&out, 2);
    EXPECT_EQ(memcmp(&a, &out, sizeof a), 0);
    U_PING_vInitServerAddress();
    U_PING_vGetServerAddress(&out, 2);
    EXPECT_EQ(out.MsgAddressType, GMSG_ADDRESS_NONE);

    U_PING_vSetServerMonitorHandle(42, 1);
    U_PING_vSetServerMonitorHandle(42, 3);
    EXPECT_EQ(U_PING_s32GetServerMonitorHandle(1), 42);
    EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(42), 1);
    EXPECT_EQ(U_PING_s32GetSonarIndexFromServerMonitorHandle(0), 0);
}

}  // namespace
