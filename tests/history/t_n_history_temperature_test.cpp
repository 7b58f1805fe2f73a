/*
 * Checks how the temperature trace and its displayed span follow the reading held in the database.
 * Each test stores or deletes a reading, calls vProcessTemperature, then looks at the globals that
 * call leaves behind: the trace with its newest value first, the minimum and maximum, and the
 * range. The first call after a restart only centres the span, so at least two calls are needed
 * before the trace holds a value.
 */
#include "history/t_n_history_temperature.h"

#include "history/history_fixture.h"
#include "runtime/u_convert.h"

namespace {

using history_test::HistoryTest;

class Temperature : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        bInitialTemperatureCycle = TRUE;
    }
    static void reading(float t) {
        H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), t, P_NORMAL, D_TEMPERATURE, nullptr, DB_NO_TIMEOUT);
    }
};

TEST_F(Temperature, RestartThenTraceKeepsItsExtremesPerUnit) {
    struct Case {
        UNIT_TYPE unit;
        U32 range;
        float margin;
    };
    // A reading of 12 opens the span at 7 to 17 in Celsius and at 2 to 22 in Fahrenheit.
    for (Case k : {Case{U_CELSIUS, 10, 5.0f}, Case{U_FAHRENHEIT, 20, 10.0f}}) {
        setU32("SUTE", k.unit);
        bInitialTemperatureCycle = TRUE;
        reading(12.0f);
        vProcessTemperature();
        EXPECT_EQ(u32TemperatureRange, k.range);
        EXPECT_FLOAT_EQ(fMinTemperatureReading, 12.0f - k.margin);
        EXPECT_FLOAT_EQ(fMaxTemperatureReading, 12.0f + k.margin);
        for (float f : fTemperatureReading) ASSERT_EQ(f, NO_TEMPERATURE);  // the first reading is not stored
        reading(15.0f);
        vProcessTemperature();
        reading(11.0f);
        vProcessTemperature();
        EXPECT_FLOAT_EQ(fTemperatureReading[0], 11.0f);
        EXPECT_FLOAT_EQ(fTemperatureReading[1], 15.0f);
        // Empty slots never lower the minimum.
        EXPECT_FLOAT_EQ(fMinTemperatureReading, 11.0f);
        EXPECT_FLOAT_EQ(fMaxTemperatureReading, 15.0f);
    }
}

TEST_F(Temperature, WithoutAReadingTheTraceStandsButTheSpanFollowsTheUnit) {
    setU32("SUTE", U_CELSIUS);
    reading(12.0f);
    vProcessTemperature();
    reading(14.0f);
    vProcessTemperature();
    // With the entry gone, the 14 is not shifted or stored twice, yet the range still goes from 10
    // to 20.
    H_DATABASE_vDeleteEntry(FCC("ITMP"));
    setU32("SUTE", U_FAHRENHEIT);
    vProcessTemperature();
    EXPECT_EQ(u32TemperatureRange, 20u);
    EXPECT_FLOAT_EQ(fTemperatureReading[0], 14.0f);
    EXPECT_EQ(fTemperatureReading[1], NO_TEMPERATURE);
    EXPECT_FLOAT_EQ(fMaxTemperatureReading, 14.0f);
}

}  // namespace
