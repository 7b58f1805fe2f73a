#include "sonar/s_depthalarm.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc.h"
#include "runtime/u_convert.h"

namespace {

using tessix_test::kTestTasks;
using tessix_test::vRunAsTask;

// One alarm mail as text: "set 3 Depth Alarm" or "clear 3".
std::vector<std::string> drain() {
    std::vector<std::string> out;
    while (MsgHeader* m = L_MBOX_Receive(M_ALARM)) {
        const auto* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
        if (g->Cmd == CMD_ID_SET_ALARM) {
            const auto* s = reinterpret_cast<ALARM_SET_MESSAGE*>(m);
            out.push_back("set " + std::to_string(s->Priority) + " " + s->pMessageString);
            EXPECT_EQ(s->InitialToneID, TONE_USE_CUSTOM);
            EXPECT_EQ(s->pInitialCustomTone, &g_tDepthAlarmTone);
            EXPECT_EQ(s->ReminderToneID, TONE_USE_CUSTOM);
            EXPECT_EQ(s->pReminderCustomTone, &g_tDepthAlarmReminderTone);
            EXPECT_EQ(s->pLeftIcon, nullptr);
            EXPECT_EQ(s->pRightIcon, nullptr);
            EXPECT_EQ(s->pFunctionAlarmCancel,
                      s->Priority == DEPTH_ALARM ? vAlarmCancelledCallback : vRemoteAlarmCancelledCallback);
        } else if (g->Cmd == CMD_ID_CLEAR_ALARM) {
            out.push_back("clear " + std::to_string(reinterpret_cast<ALARM_CLEAR_MESSAGE*>(m)->Priority));
        } else {
            out.push_back("other");
        }
        H_MEMORY_vDumpMail(m);
    }
    return out;
}

class DepthAlarm : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    }
    // Each step: a depth and the mails it must cause ("" for none).
    struct Step {
        float depth;
        const char* mail;
    };
    void run(DEPTH_SOURCE source, float setPoint, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            vRunAsTask(kTestTasks[0],
                       [&] { S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(source, s.depth, setPoint); });
            const std::vector<std::string> got = drain();
            EXPECT_EQ(got, s.mail[0] ? std::vector<std::string>{s.mail} : std::vector<std::string>{})
                << "depth " << s.depth;
        }
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(DepthAlarm);

// Set point 10 m: the alarm holds within 10 ft (3.048 m) beyond it and clears past that.
TEST_F(DepthAlarm, RaisesAtTheSetPointAndClearsTenFeetBeyond) {
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f,
        {{11.0f, ""},
         {9.9f, "set 3 Depth Alarm"},
         {9.0f, ""},
         {10.5f, ""},
         {13.0f, ""},
         {13.2f, "clear 3"},
         {13.2f, ""},
         {10.0f, "set 3 Depth Alarm"}});
}

TEST_F(DepthAlarm, RemoteSourceHasItsOwnSlotTextAndState) {
    run(DEPTH_SOURCE_REMOTE_DEPTH, 5.0f, {{4.0f, "set 4 Remote Depth Alarm"}, {4.0f, ""}});
    // The local alarm is still cleared.
    run(DEPTH_SOURCE_LOCAL_DEPTH, 5.0f, {{4.0f, "set 3 Depth Alarm"}});
    run(DEPTH_SOURCE_REMOTE_DEPTH, 5.0f, {{9.0f, "clear 4"}});
}

TEST_F(DepthAlarm, CancelledAlarmStaysSilentUntilOneSafeReadingRearmsIt) {
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{9.0f, "set 3 Depth Alarm"}});
    vAlarmCancelledCallback();
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{8.0f, ""}, {10.0f, ""}, {20.0f, ""}, {9.0f, "set 3 Depth Alarm"}});
    // The remote callback does not touch the local alarm.
    vRemoteAlarmCancelledCallback();
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{14.0f, "clear 3"}});
}

TEST_F(DepthAlarm, SetPointZeroClearsAnActiveAlarmAtOnce) {
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{9.0f, "set 3 Depth Alarm"}});
    run(DEPTH_SOURCE_LOCAL_DEPTH, 0.0f, {{9.0f, "clear 3"}, {9.0f, ""}, {0.0f, ""}});
}

TEST_F(DepthAlarm, WithoutTheAlarmTaskNothingIsSentButTheStateMoves) {
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), 0, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{9.0f, ""}});
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{9.0f, ""}, {14.0f, "clear 3"}});
}

// A reading just past the set point clears once 5 s have passed since the last shallow one.
TEST_F(DepthAlarm, ClearsFiveSecondsAfterTheLastShallowReading) {
    tessix_test::TestClock clock;  // the sleeps below move it on
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{9.0f, "set 3 Depth Alarm"}, {10.5f, ""}});
    const U64 start = L_CLOCK_qwGetTimeInMillis();
    while (L_CLOCK_qwGetTimeInMillis() - start <= 5100) L_CLOCK_Sleep(100);
    run(DEPTH_SOURCE_LOCAL_DEPTH, 10.0f, {{10.5f, "clear 3"}});
}

class DepthAlarm2 : public DepthAlarm {
protected:
    void run2(float shallow, float deep, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            vRunAsTask(kTestTasks[0], [&] {
                S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, s.depth, shallow,
                                                                   deep);
            });
            const std::vector<std::string> got = drain();
            EXPECT_EQ(got, s.mail[0] ? std::vector<std::string>{s.mail} : std::vector<std::string>{})
                << "depth " << s.depth;
        }
    }
};

// Each set point keeps the alarm it raised: neither clears the other's on every reading.
TEST_F(DepthAlarm2, ShallowAndDeepSetPointsShareOneAlarm) {
    run2(5.0f, 0.0f, {{4.0f, "set 3 Shallow Water2"}, {4.0f, ""}, {4.5f, ""}, {9.0f, "clear 3"}});
    run2(5.0f, 30.0f,
         {{20.0f, ""},
          {31.0f, "set 3 Deep Water"},
          {31.0f, ""},
          {29.0f, ""},
          {26.0f, "clear 3"},
          {4.0f, "set 3 Shallow Water2"},
          {6.0f, ""},
          {9.0f, "clear 3"}});
}

}  // namespace
