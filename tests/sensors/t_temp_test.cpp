// The water-temperature task: the conversion table, the alarm state machine, and the task's
// sensors, primary-sensor rule, alarms, set points and units, with its start delay injected.

#include "sensors/t_temp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

#include "fixtures/test_runtime.h"
#include "sensor_task_fixture.h"

namespace {

using tessix_test::drain;
using tessix_test::eventually;
using tessix_test::Mail;
using tessix_test::SensorTask;

// Indices 0 and 67 both hold 99.9, and the fall starts at 68. The last entry climbs back from
// -83.96 to -65.0, so index 1023 is checked as a point but is no part of the falling run.
TEST(WaterTempTable, HoldsItsPointsAndFallsSteadily) {
    const struct {
        U32 index;
        float celsius;
    } points[] = {{0, 99.9f},     {67, 99.9f},     {68, 99.34f},    {100, 85.37f}, {128, 76.66f},
                  {200, 61.05f},  {256, 52.30f},   {300, 46.54f},   {400, 35.51f}, {512, 24.95f},
                  {600, 17.14f},  {640, 13.59f},   {700, 8.10f},    {800, -2.04f}, {896, -14.69f},
                  {960, -27.92f}, {1000, -44.19f}, {1022, -83.96f}, {1023, -65.0f}};
    for (const auto& p : points) EXPECT_FLOAT_EQ(s_fWaterTempLookup[p.index], p.celsius) << p.index;
    // The last pair compared is 1021 and 1022. rawFor searches this same range and needs the
    // strict fall to stop at the right entry.
    for (U32 i = 68; i < 1022; i++) EXPECT_LT(s_fWaterTempLookup[i + 1], s_fWaterTempLookup[i]) << i;
}

TEST(WaterTempTable, ConvertsWithTheCalibrationOfTheUnits) {
    float c = 0;
    // The table index sits above the low six bits of the raw value: 600 << 6 is 38400, and
    // shifting it back gives 600.
    ASSERT_TRUE(T_TEMP_bConvert(600u << 6, 0.0f, FALSE, &c));
    EXPECT_FLOAT_EQ(c, 17.14f);
    // Adding 63 fills the low six bits without reaching index 601, so the table value stays 17.14
    // and the offset of 2 makes it 19.14.
    ASSERT_TRUE(T_TEMP_bConvert((600u << 6) + 63, 2.0f, FALSE, &c));
    EXPECT_FLOAT_EQ(c, 19.14f) << "the offset is in degrees Celsius";
    ASSERT_TRUE(T_TEMP_bConvert(600u << 6, 9.0f, TRUE, &c));
    // 9 Fahrenheit degrees times 5/9 is 5 Celsius degrees, and 17.14 + 5 = 22.14.
    EXPECT_NEAR(c, 22.14f, 1e-4) << "an offset in Fahrenheit degrees counts five ninths";
    // Index 1023 is the last entry, so 1024 << 6 = 65536 is the first raw value that must be
    // refused.
    EXPECT_FALSE(T_TEMP_bConvert(1024u << 6, 0.0f, FALSE, &c)) << "beyond the table";
    EXPECT_FALSE(T_TEMP_bConvert(0xFFFF0, 0.0f, FALSE, &c));
}

// Set point 20 ºC, window and hysteresis 0.5 ºC: the alarm sounds on each crossing and re-arms
// once the water has moved a degree away.
TEST(TempAlarmStates, SoundOnEachCrossingAndReArm) {
    // Each row starts from the state the row before it left, so the order matters. Rising, the
    // alarm sounds from 20 - 0.5 = 19.5 and re-arms at 19.0, but not yet at 19.01. Falling, it
    // sounds at 20.4 but not at 20.6, and re-arms at 21.0. From the raised rising state, 21.0 is
    // not enough to change sides, while 21.1 is.
    const struct {
        float t;
        TEMP_ALARM_STATE next;
        bool raise;
    } rising[] = {
        {18.0f, WAITING_TO_EXCEED_SP, false},
        {19.4f, WAITING_TO_EXCEED_SP, false},
        {19.5f, WAITING_TO_EXCEED_SP_PLUS_HYST, true},
        {19.9f, WAITING_TO_EXCEED_SP_PLUS_HYST, false},
        {19.01f, WAITING_TO_EXCEED_SP_PLUS_HYST, false},
        {19.0f, WAITING_TO_EXCEED_SP, false},
        {19.6f, WAITING_TO_EXCEED_SP_PLUS_HYST, true},
        {21.0f, WAITING_TO_EXCEED_SP_PLUS_HYST, false},
        {21.1f, WAITING_TO_DROP_BELOW_SP, false},
        {20.6f, WAITING_TO_DROP_BELOW_SP, false},
        {20.4f, WAITING_TO_DROP_BELOW_SP_LESS_HYST, true},
        {21.0f, WAITING_TO_DROP_BELOW_SP, false},
        {20.0f, WAITING_TO_DROP_BELOW_SP_LESS_HYST, true},
        {18.9f, WAITING_TO_EXCEED_SP, false},
    };
    TEMP_ALARM_STATE state = INITIAL_STATE;
    for (const auto& r : rising) {
        // Reset for each row, so a TRUE can come from this call alone and not from an earlier
        // crossing.
        BOOLEAN raise = FALSE;
        state = T_TEMP_eNextAlarmState(state, r.t, 20.0f, 0.5f, 0.5f, &raise);
        EXPECT_EQ(state, r.next) << r.t;
        EXPECT_EQ(raise != FALSE, r.raise) << r.t;
    }
    BOOLEAN raise = FALSE;
    // The first reading picks the side to watch: 18.0 above led to waiting for a rise, and 25.0
    // leads to waiting for a drop.
    EXPECT_EQ(T_TEMP_eNextAlarmState(INITIAL_STATE, 25.0f, 20.0f, 0.5f, 0.5f, &raise),
              WAITING_TO_DROP_BELOW_SP);
    // A value that is no known state falls back to INITIAL_STATE, from which the next reading
    // picks a side again.
    EXPECT_EQ(T_TEMP_eNextAlarmState((TEMP_ALARM_STATE)9, 25.0f, 20.0f, 0.5f, 0.5f, &raise), INITIAL_STATE);
}

// Milliseconds handed to the task in place of the real clock. The test changes them while the task
// may be reading them, hence the atomic.
std::atomic<U32> s_now{0};
U32 clockNow() {
    return s_now;
}

// Raw analogue values of a temperature: the first table entry at or below it.
U32 rawFor(float celsius) {
    // The search skips the flat 99.9 entries and ends at 1022 at the latest. For 17.0 it passes
    // index 600, which holds 17.14, so the reading lands slightly below the request and the tests
    // compare with a tolerance of 0.1.
    U32 i = 68;
    while (i < 1022 && s_fWaterTempLookup[i] > celsius) i++;
    return i << 6;
}
const U32 kAbsent = 10u << 6;  // 99.9 ºC: no sensor

class TempTask : public SensorTask {
protected:
    // All of this has to stand before begin() starts the task: the mailbox that collects its
    // alarms, the clock it takes its start time from, and the units.
    void SetUp() override {
        SensorTask::SetUp();
        publish(FCC("TALR"), M_ALARM);
        s_now = 1000;
        T_TEMP_vSetClock(clockNow);
        H_DATABASE_bUpdateValueU32(FCC("SUTE"), U_CELSIUS, P_NORMAL);
    }
    // The clock is handed back after the base teardown, so anything still running during it keeps
    // reading s_now.
    void TearDown() override {
        SensorTask::TearDown();
        T_TEMP_vSetClock(nullptr);
    }
    // The transducer value is stored before the start, so the task finds it at once. The flush
    // lets the task work through its mail before the test looks at the results.
    void begin(U32 transducerRaw) {
        adc(FCC("AD02"), transducerRaw);
        start(T_TEMP_vMain, FCC("TTEM"));
        flush(M_WTEMP);
    }
    static void adc(FOURCHARID key, U32 raw) {
        H_DATABASE_bUpdateEverythingU32(key, raw, P_NORMAL, D_UNKNOWN, nullptr, 4000);
    }
    // Flushing after each value makes the task handle the temperatures one by one, which the alarm
    // states depend on.
    static void reading(FOURCHARID key, float celsius) {
        adc(key, rawFor(celsius));
        flush(M_WTEMP);
    }
    // Ends the start delay: the next notice comes more than five seconds after the start.
    static void afterStartDelay() { s_now = 7000; }
    // Writes each alarm set as "+priority" and each alarm cleared as "-priority", in order of
    // arrival. Draining empties the mailbox, so a call reports just what came since the last one;
    // other commands are skipped.
    static std::string alarmMail() {
        std::string out;
        for (const Mail& m : drain(M_ALARM)) {
            if (m.cmd == CMD_ID_SET_ALARM)
                out += "+" + std::to_string(m.as<ALARM_SET_MESSAGE>().Priority) + " ";
            if (m.cmd == CMD_ID_CLEAR_ALARM)
                out += "-" + std::to_string(m.as<ALARM_CLEAR_MESSAGE>().Priority) + " ";
        }
        return out;
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(TempTask);

TEST_F(TempTask, PublishesTheTransducerSensorAtOnce) {
    begin(rawFor(17.0f));
    // The clock still stands at the start time, so the start delay holds back alarms but not
    // readings.
    EXPECT_NEAR(fetchFloat(FCC("ITMT")), 17.0f, 0.1f);
    EXPECT_NEAR(fetchFloat(FCC("ITMP")), 17.0f, 0.1f);
    BOOLEAN found = FALSE;
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCC("IFTS"), &found) && found);
    EXPECT_TRUE(T_TEMP_bIsSensorPresent(0));
    EXPECT_FALSE(T_TEMP_bIsSensorPresent(1));
    EXPECT_EQ(fetchU32(FCC("BTMP")), FCC("ITMP"));
}

TEST_F(TempTask, ReadingsOutsideTheWindowAreDropped) {
    begin(kAbsent);
    // Both temperatures lie within the table, so it is the window of accepted readings that drops
    // them and not a failed conversion.
    for (const float c : {85.0f, -30.0f}) reading(FCC("AD02"), c);
    EXPECT_EQ(fetchFloat(FCC("ITMT")), -999.0f) << "an absent sensor publishes nothing";
    EXPECT_FALSE(T_TEMP_bIsSensorPresent(0));
    adc(FCC("AD02"), 0xFFFF0);
    flush(M_WTEMP);
    EXPECT_FALSE(T_TEMP_bIsSensorPresent(0)) << "a reading beyond the table is no reading";
}

TEST_F(TempTask, WithoutATransducerSensorTheAuxiliaryOneIsPrimaryAndRaisesTheAlarm) {
    begin(kAbsent);
    afterStartDelay();
    H_DATABASE_bUpdateValueFloat(FCC("SATM"), 20.0f, P_NORMAL);
    flush(M_WTEMP);
    // Throws away any alarm mail caused by the new set point, so that the final check sees just
    // the crossing.
    drain(M_ALARM);
    reading(FCC("AD00"), 15.0f);
    EXPECT_NEAR(fetchFloat(FCC("ITMP")), 15.0f, 0.1f);
    EXPECT_NEAR(fetchFloat(FCC("ITMS")), 15.0f, 0.1f);
    // 19.8 is still under the set point of 20, yet it raises the alarm because the window opens
    // below the set point.
    reading(FCC("AD00"), 19.8f);
    EXPECT_EQ(alarmMail(), "+25 ");
}

TEST_F(TempTask, OnlyThePrimarySensorRaisesAndAlarmsWaitForTheStartDelay) {
    begin(rawFor(15.0f));
    H_DATABASE_bUpdateValueFloat(FCC("SATM"), 20.0f, P_NORMAL);
    reading(FCC("AD02"), 15.0f);
    reading(FCC("AD02"), 20.0f);
    EXPECT_EQ(alarmMail(), "") << "no alarm in the first five seconds";
    afterStartDelay();
    reading(FCC("AD00"), 15.0f);
    reading(FCC("AD00"), 21.0f);
    EXPECT_EQ(alarmMail(), "") << "the auxiliary sensor is not primary";
    // Going back to 15 puts the primary sensor well below the re-arming point, so the step to 19.8
    // counts as a new crossing.
    reading(FCC("AD02"), 15.0f);
    reading(FCC("AD02"), 19.8f);
    EXPECT_EQ(alarmMail(), "+25 ");
    reading(FCC("AD02"), 19.9f);
    EXPECT_EQ(alarmMail(), "") << "once per crossing";
}

TEST_F(TempTask, SwitchingTheAlarmOffClearsBothAlarms) {
    begin(rawFor(15.0f));
    H_DATABASE_bUpdateValueFloat(FCC("SATM"), 20.0f, P_NORMAL);
    flush(M_WTEMP);
    drain(M_ALARM);
    // A set point of zero switches the alarm off. The clock has not moved, so clearing does not
    // wait for the start delay.
    H_DATABASE_bUpdateValueFloat(FCC("SATM"), 0.0f, P_NORMAL);
    flush(M_WTEMP);
    EXPECT_EQ(alarmMail(), "-25 -24 ");
}

TEST_F(TempTask, ChangingUnitsConvertsTheOffsets) {
    begin(rawFor(15.0f));
    const struct {
        // 2 * 9/5 = 3.6 fits, while 7 gives 12.6 and -8 gives -14.4, which are limited to 10 and
        // -10.
        float celsiusOffset, fahrenheitOffset;
    } cases[] = {{2.0f, 3.6f}, {7.0f, 10.0f}, {-8.0f, -10.0f}};
    for (const auto& c : cases) {
        // The units go back to Celsius and are flushed before the offset is written; otherwise the
        // task would convert the new offset as well.
        H_DATABASE_bUpdateValueU32(FCC("SUTE"), U_CELSIUS, P_NORMAL);
        flush(M_WTEMP);
        H_DATABASE_bUpdateValueFloat(FCC("SCAT"), c.celsiusOffset, P_NORMAL);
        flush(M_WTEMP);
        H_DATABASE_bUpdateValueU32(FCC("SUTE"), U_FAHRENHEIT, P_NORMAL);
        flush(M_WTEMP);
        EXPECT_NEAR(fetchFloat(FCC("SCAT")), c.fahrenheitOffset, 1e-4) << c.celsiusOffset;
    }
}

TEST_F(TempTask, DemonstrationPlaysAWaveBetweenItsBounds) {
    begin(rawFor(15.0f));
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_SIMULATION, P_NORMAL);
    auto* run = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    run->Cmd = CMD_ID_RUN_SYSTEM;
    post(M_WTEMP, run);
    float low = 100, high = -100;
    // 60 rounds of eight readings make 480 in all, with one sample taken per round. The input is
    // that of an absent sensor, so the temperatures seen come from the demonstration.
    for (int i = 0; i < 480; i += 8) {
        adc(FCC("AD02"), kAbsent);
        for (int j = 0; j < 7; j++) adc(FCC("AD02"), kAbsent);
        flush(M_WTEMP);
        const float t = fetchFloat(FCC("ITMT"));
        low = std::min(low, t);
        high = std::max(high, t);
    }
    EXPECT_NEAR(low, 12.7f, 0.3f);
    EXPECT_NEAR(high, 21.6f, 0.3f);
}

}  // namespace
