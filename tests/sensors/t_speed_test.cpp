// The speed task: calibrated water speed, boat speed from GPS or the wheel, the trip log and its
// reset through the task, playback and the demonstration speed, driven tick by tick with the
// paddle wheel and the clock injected.

#include "sensors/t_speed.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/test_runtime.h"
#include "sensor_task_fixture.h"

namespace {

using tessix_test::SensorTask;

float s_wheel = 0.0f;
bool s_wheelValid = false;
U32 s_elapsed = 1000;
// Hands out the speed even when the reading is invalid; only the return value tells the two apart.
BOOLEAN wheel(float* speed) {
    *speed = s_wheel;
    return s_wheelValid;
}
U32 elapsed(U32*) {
    return s_elapsed;
}
const SPEED_INPUT kInput = {wheel, elapsed};

// Calls the speed task's handlers directly, one at a time under a borrowed task identity, so no
// mailbox or real timer decides when a step happens.
class SpeedSteps : public SensorTask {
protected:
    void SetUp() override {
        SensorTask::SetUp();
        T_SPEED_vSetInput(&kInput);
        step([] {
            T_SPEED_vSetDefaultSettings(FALSE);
            T_SPEED_vHandleRunSystem();
        });
    }
    void TearDown() override {
        T_SPEED_vSetInput(nullptr);
        SensorTask::TearDown();
    }
    // Takes a plain function pointer, so only lambdas without captures fit; notice() needs its
    // message and calls vRunAsTask itself.
    static void step(void (*fn)(void)) { tessix_test::vRunAsTask(tessix_test::kSender, fn); }
    static void tick(float speed, bool valid = true, U32 ms = 1000) {
        s_wheel = speed;
        s_wheelValid = valid;
        s_elapsed = ms;
        step(T_SPEED_vTimerTick);
    }
    // Gives the handler a new-data message built by hand. The value travels only in the message:
    // the database entry of that key is not written here.
    static void notice(FOURCHARID key, DB_DATA_TYPE value) {
        MESSAGE_NEW_DATA m = {};
        m.Header.Cmd = CMD_ID_NEW_DATA;
        m.FourCharId = key;
        m.dbValue = value;
        m.bValid = TRUE;
        tessix_test::vRunAsTask(tessix_test::kSender, [&] { T_SPEED_vHandleNewData(&m); });
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(SpeedSteps);

TEST_F(SpeedSteps, WaterSpeedIsCalibratedAndPublishedFromTheSecondReading) {
    // 10 is a percentage: 5.0 on the wheel becomes 5.0 * 1.10 = 5.5.
    notice(FCC("SCAS"), DB_dbFromS32(10));
    tick(5.0f);
    EXPECT_EQ(fetchFloat(FCC("ISTW")), -999.0f) << "the first reading after none is not published";
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISPD")), 5.5f) << "the boat speed is";
    tick(5.0f);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISTW")), 5.5f);
    EXPECT_EQ(fetchU32(FCC("BSTW")), FCC("ISTW"));
    EXPECT_EQ(fetchU32(FCC("BSPD")), FCC("ISPD"));
    tick(0.0f, false);
    // Calibrated, this reading would be 4.4; the 5.5 still found below is the value from before
    // the gap.
    tick(4.0f);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISTW")), 5.5f) << "again the first reading after a gap is held back";
}

TEST_F(SpeedSteps, ACalibrationBeyondTheMenuIsIgnored) {
    notice(FCC("SCAS"), DB_dbFromS32(1000000));
    tick(5.0f);
    tick(5.0f);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISTW")), 5.0f);
    // A value within range still takes effect after the refused one: 5.0 less 20 percent is 4.0.
    notice(FCC("SCAS"), DB_dbFromS32(-20));
    tick(5.0f);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISTW")), 4.0f);
}

TEST_F(SpeedSteps, AFreshGpsSpeedWinsOverTheWheel) {
    H_DATABASE_bUpdateEverythingFloat(FCC("ISOG"), 3.0f, P_NORMAL, D_SPEED, nullptr, 30);
    tick(5.0f);
    // 1.5 s at the GPS speed of 3.0 adds 4.5; the wheel's 5.0 would have added 7.5. The tick
    // before only restored the stored total.
    tick(5.0f, true, 1500);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISPD")), 3.0f);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("STLD")), 4.5f) << "the trip log runs on the GPS speed";
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISTW")), 5.0f);
}

TEST_F(SpeedSteps, ADamagedStoredDistanceStartsAtZero) {
    // A NaN would survive every later addition, so the total has to be replaced when it is
    // restored on the first tick.
    H_DATABASE_bUpdateValueFloat(FCC("STLD"), std::nanf(""), P_NORMAL);
    tick(2.0f);
    tick(2.0f, true, 1000);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("STLD")), 2.0f);
}

TEST_F(SpeedSteps, TheTripLogAddsDistanceAndWholeSeconds) {
    tick(2.0f);
    EXPECT_EQ(fetchFloat(FCC("STLD")), 0.0f) << "restored when the first speed is seen";
    EXPECT_EQ(fetchU32(FCC("STLT")), 0u);
    EXPECT_EQ(fetchFloat(FCC("ITLS")), 0.0f);
    // The part seconds carry over: 1.5 s shows as 1, 3.0 s as 3, and 3.4 s still as 3. The average
    // divides by the unrounded time, 6.8 / 3.4 = 2.0, where whole seconds would give about 2.27.
    const struct {
        U32 ms;
        float distance;
        U32 seconds;
        float average;
    } polls[] = {{1500, 3.0f, 1, 2.0f}, {1500, 6.0f, 3, 2.0f}, {400, 6.8f, 3, 6.8f / 3.4f}};
    for (const auto& p : polls) {
        tick(2.0f, true, p.ms);
        EXPECT_FLOAT_EQ(fetchFloat(FCC("STLD")), p.distance);
        EXPECT_EQ(fetchU32(FCC("STLT")), p.seconds);
        EXPECT_NEAR(fetchFloat(FCC("ITLS")), p.average, 1e-5);
    }
}

TEST_F(SpeedSteps, ResetWaitsForTheTaskAndStartsTheLogAfresh) {
    tick(2.0f);
    tick(2.0f, true, 3000);
    ASSERT_FLOAT_EQ(fetchFloat(FCC("STLD")), 6.0f);
    step(T_SPEED_vResetTripLog);  // as the menu task runs it
    EXPECT_FLOAT_EQ(fetchFloat(FCC("STLD")), 6.0f) << "the menu's thread leaves the totals to the task";
    // The reset leaves its request under this key; passing the value on by hand plays the part of
    // the delivery to the task.
    const U32 request = fetchU32(FCC("CTLR"));
    notice(FCC("CTLR"), DB_dbFromU32(request));
    EXPECT_EQ(fetchFloat(FCC("STLD")), 0.0f);
    EXPECT_EQ(fetchU32(FCC("STLT")), 0u);
    EXPECT_EQ(fetchFloat(FCC("ITLS")), 0.0f);
    // Totals kept from before the reset would show here as 8.0 and 4 seconds.
    tick(2.0f, true, 1000);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("STLD")), 2.0f) << "the old totals are not written back";
    EXPECT_EQ(fetchU32(FCC("STLT")), 1u);
}

TEST_F(SpeedSteps, PlaybackWritesNothing) {
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PLAYBACK, P_NORMAL);
    tick(5.0f);
    // One tick would prove nothing for the water speed, whose first reading is held back anyway.
    tick(5.0f);
    EXPECT_EQ(fetchFloat(FCC("ISTW")), -999.0f);
    EXPECT_EQ(fetchFloat(FCC("ISPD")), -999.0f);
}

TEST_F(SpeedSteps, TheDemonstrationSpeedStaysInItsBand) {
    notice(FCC("CCST"), DB_dbFromU32(STATE_POINT_OF_SALE));
    for (int i = 0; i < 200; i++) {
        // With the wheel invalid, the speed can only come from the demonstration.
        tick(0.0f, false);
        const float speed = fetchFloat(FCC("ISPD"));
        ASSERT_GE(speed, 4.0f);
        ASSERT_LE(speed, 9.9f);
    }
    EXPECT_GE(fetchFloat(FCC("ISTW")), 4.0f);
}

class SpeedBeforeRun : public SpeedSteps {
protected:
    // Calls the base set-up directly, passing over SpeedSteps::SetUp, because that one would
    // already run the system.
    void SetUp() override {
        SensorTask::SetUp();
        T_SPEED_vSetInput(&kInput);
        step([] { T_SPEED_vSetDefaultSettings(FALSE); });
    }
};

TEST_F(SpeedBeforeRun, OnlyTheInlineTestStartsPollingBeforeTheSystemRuns) {
    tick(3.0f);
    tick(3.0f);
    EXPECT_EQ(fetchFloat(FCC("ISPD")), -999.0f) << "ticks are skipped until the system runs";
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_INLINE_TEST, P_NORMAL);
    tick(3.0f);
    EXPECT_FLOAT_EQ(fetchFloat(FCC("ISTW")), 3.0f) << "in the in-line test the first reading counts";
}

class SpeedTask : public SensorTask {
protected:
    void TearDown() override {
        // Base teardown goes first here: the task started by the test may still poll through the
        // input until then.
        SensorTask::TearDown();
        T_SPEED_vSetInput(nullptr);
    }
};

TEST_F(SpeedTask, TheResetReachesTheTaskThroughItsMailbox) {
    T_SPEED_vSetInput(&kInput);
    // Without a valid wheel reading, the running task has no wheel speed to add to the totals
    // under test.
    s_wheelValid = false;
    start(T_SPEED_vMain, FCC("TSPD"));
    flush(M_SPEED);
    EXPECT_EQ(fetchU32(FCC("SCAS")), 0u);
    // Totals other than zero, so that the zeros at the end can only come from the reset.
    H_DATABASE_bUpdateValueFloat(FCC("STLD"), 7.0f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STLT"), 70, P_NORMAL);
    tessix_test::vRunAsTask(tessix_test::kSender, T_SPEED_vResetTripLog);
    flush(M_SPEED);
    EXPECT_EQ(fetchFloat(FCC("STLD")), 0.0f);
    EXPECT_EQ(fetchU32(FCC("STLT")), 0u);
}

}  // namespace
