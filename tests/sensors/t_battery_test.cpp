// The battery monitor: volts and percentage of a reading, the shown percentage, the low-battery
// alarm and high-voltage warning, and power-off through the keyboard task's mailbox.

#include "sensors/t_battery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fixtures/test_paths.h"
#include "sensor_task_fixture.h"

namespace {

using tessix_test::drain;
using tessix_test::Mail;
using tessix_test::SensorTask;

// The raw reading of r / 64 = steps.
constexpr U32 raw(U32 steps) {
    // raw(532) is 34048, for example. Readings in between are possible too: the 30000 used below
    // is 468 steps with 48 left over.
    return steps * 64;
}

TEST(BatteryReading, VoltsAndPercentage) {
    // A reading of 0 still gives 0.71 V, so the conversion has an offset. The percentage is held
    // between 0 and 100: 10.47 V gives 0, and 12.42 V and 18.01 V both give 100.
    const struct {
        U32 raw;
        float volts;
        S32 percent;
    } cases[] = {
        {30000, 11.33f, 7},      {raw(453), 10.99f, 4},   {raw(455), 11.04f, 4},
        {raw(532), 12.79f, 100}, {raw(516), 12.42f, 100}, {raw(430), 10.47f, 0},
        {0, 0.71f, 0},           {raw(762), 18.01f, 100}, {raw(484), 11.70f, 25},
    };
    for (const auto& c : cases) {
        const float v = T_BATTERY_fVolts(c.raw);
        EXPECT_NEAR(v, c.volts, 0.005f) << c.raw;
        EXPECT_EQ(T_BATTERY_s32Percentage(v), c.percent) << c.raw;
    }
}

TEST(BatteryReading, ShownPercentageFollowsFallsAndIgnoresSmallRises) {
    // A shown value of -1 stands for nothing shown yet and takes the reading as it is. A fall of 1
    // is followed at once, but a rise needs 3: 52 leaves 50 standing and 53 replaces it. Full
    // charge is the exception, or a display at 98 could never reach 100.
    const struct {
        S8 shown;
        S32 next;
        S8 result;
    } cases[] = {{-1, 40, 40},  {50, 52, 50},  {50, 53, 53}, {50, 49, 49}, {98, 100, 100},
                 {100, 99, 99}, {100, 98, 98}, {0, 2, 0},    {0, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(T_BATTERY_s8DisplayPercentage(c.shown, c.next), c.result)
            << (int)c.shown << " -> " << c.next;
}

class BatteryTask : public SensorTask {
protected:
    void SetUp() override {
        SensorTask::SetUp();
        publish(FCC("TALR"), M_ALARM);
        publish(FCC("TKBD"), M_KEYB);
        // A healthy reading of 12.79 V is in the database before the monitor starts, so its first
        // look does not find an empty supply.
        reading(raw(532));
        start(T_BATTERY_vMain, FCC("TBAT"));
        flush(M_BATTERY);
    }
    static void reading(U32 value) {
        H_DATABASE_bUpdateEverythingU32(FCC("AD05"), value, P_NORMAL, D_UNKNOWN, nullptr, 4000);
    }
    // All values are written before the single flush, so a check afterwards sees the mail of the
    // whole series together and not of one reading.
    static void readings(std::initializer_list<U32> values) {
        for (U32 v : values) reading(v);
        flush(M_BATTERY);
    }
    static std::string alarmMail() {
        std::string out;
        for (const Mail& m : drain(M_ALARM)) {
            if (m.cmd == CMD_ID_SET_ALARM) {
                const auto& a = m.as<ALARM_SET_MESSAGE>();
                out += "+" + std::to_string(a.Priority) + "(" + std::to_string(a.InitialToneID) + ") ";
            }
            if (m.cmd == CMD_ID_CLEAR_ALARM)
                out += "-" + std::to_string(m.as<ALARM_CLEAR_MESSAGE>().Priority) + " ";
        }
        return out;
    }
};

TEST_F(BatteryTask, PublishesVoltageAndPercentage) {
    readings({raw(532)});
    EXPECT_NEAR(fetchFloat(FCC("IVLT")), 12.79f, 0.005f);
    EXPECT_EQ(fetchU32(FCC("IBAT")), 100u);
    // These two items hold the code of another item, not a measurement: BVLT names IVLT and BBAT
    // names IBAT.
    EXPECT_EQ(fetchU32(FCC("BVLT")), FCC("IVLT"));
    EXPECT_EQ(fetchU32(FCC("BBAT")), FCC("IBAT"));
    EXPECT_EQ(fetchFloat(FCC("SLBV")), 8.0f) << "the alarm starts off";
    readings({30000});
    EXPECT_EQ(fetchU32(FCC("IBAT")), 7u);
    EXPECT_EQ(alarmMail(), "") << "no alarm while it is off";
}

TEST_F(BatteryTask, LowBatteryAlarmsOncePerFallBelowTheSetPoint) {
    H_DATABASE_bUpdateValueFloat(FCC("SLBV"), 11.0f, P_NORMAL);
    // With the set point at 11 V, the first reading (11.04 V) lies just above and the second
    // (10.99 V) just below, so the pair makes one fall through it.
    readings({raw(455), raw(453)});
    EXPECT_EQ(alarmMail(), "+5(8) ") << "the first reading at or below 11 V, with the general alert";
    readings({raw(453), raw(440)});
    EXPECT_EQ(alarmMail(), "") << "not again while it stays low";
    // Rising to 11.04 V is enough to arm the alarm again; no wider margin above the set point is
    // needed.
    readings({raw(455), raw(453)});
    EXPECT_EQ(alarmMail(), "+5(8) ") << "again after a rise above the set point";
    H_DATABASE_bUpdateValueFloat(FCC("SLBV"), 8.0f, P_NORMAL);
    // No reading follows the change of the set point: the monitor reacts to the setting itself and
    // sends the clear.
    flush(M_BATTERY);
    EXPECT_EQ(alarmMail(), "-5 ") << "switching the alarm off withdraws it";
}

TEST_F(BatteryTask, HighVoltageWarnsAndClears) {
    // Two high readings in a row give one warning, so the monitor remembers that it has already
    // warned.
    readings({raw(762), raw(770)});
    EXPECT_EQ(alarmMail(), "+33(0) ");
    readings({raw(700)});
    EXPECT_EQ(alarmMail(), "-33 ");
}

// The smoothed supply lives on in the monitor from start to start of its task: drawn down to
// nothing, it would power the next test's unit off at its first reading.
class BatteryTaskPowerOff : public BatteryTask {};
TESSIX_PROCESS_PER_TEST(BatteryTaskPowerOff);

TEST_F(BatteryTaskPowerOff, PowersOffOnlyWhenTheSmoothedVoltageStaysLow) {
    readings({0});
    EXPECT_TRUE(drain(M_KEYB).empty()) << "a single bad reading does not switch the unit off";
    EXPECT_FALSE(T_BATTERY_bWaitingForShutdown());
    int count = 1;
    // Feeds dead readings until the smoothed voltage has fallen far enough. The limit of 50 keeps
    // the test from hanging if that never happens, and the assertion after the loop tells the two
    // endings apart.
    while (!T_BATTERY_bWaitingForShutdown() && count < 50) {
        readings({0});
        count++;
    }
    ASSERT_TRUE(T_BATTERY_bWaitingForShutdown());
    EXPECT_GT(count, 3);
    const auto mail = drain(M_KEYB);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0].cmd, CMD_ID_SHUTDOWN) << "the keyboard task is asked to power off";
    // The supply stays dead while the unit waits for its shutdown; further readings must not mail
    // a second request.
    readings({0, 0});
    EXPECT_TRUE(drain(M_KEYB).empty()) << "asked once";
}

TEST_F(BatteryTask, AnInvalidReadingIsIgnored) {
    readings({raw(532)});
    // Mailed straight to the monitor with the valid flag FALSE. A zero reading means 0.71 V, so
    // the voltage checked below would show it had the value been used.
    newData(M_BATTERY, FCC("AD05"), DB_dbFromU32(0), FALSE);
    flush(M_BATTERY);
    EXPECT_NEAR(fetchFloat(FCC("IVLT")), 12.79f, 0.005f);
}

}  // namespace

namespace {

// The whole program on a dead supply: the battery monitor asks the keyboard task, which shuts
// every task down and ends the process with the power-off status.
TEST(BatteryPowerOff, ADeadSupplySwitchesTheUnitOff) {
    tessix_test::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/dev");
    // The program started below takes this directory as its root, so this file stands in for the
    // supply's input and reads 0.
    ASSERT_TRUE(tessix_test::writeFile(dir.path() + "/dev/ainput0", "0\n"));
    const std::string log = dir.file("tessix.log");
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // An absolute time on the monotonic clock, not a span: at 500 s on that clock the program
    // would be told to quit at 590.
    const std::string quit = std::to_string(now.tv_sec + 90);  // a safety net only
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Output and errors both go to the log file. Descriptors 1 and 2 stay open across execl,
        // so the program writes there without knowing about it.
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("TESSIX_CWD", dir.path().c_str(), 1);
        setenv("TESSIX_ROOT", dir.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        execl(TESSIX_BIN, TESSIX_BIN, "nodisclaimer", "quit_sec", quit.c_str(), (char*)nullptr);
        // Reached only if execl fails. _exit ends the child without running the test program's own
        // exit work a second time, and 127 cannot be mistaken for the expected 10.
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    // Waits without a time limit of its own; the quit time passed to the program is what bounds
    // it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status means something only after a normal exit, so a program killed by a signal
    // fails here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10) << tessix_test::readFile(log);
    // The status alone does not say why the program powered off; the log line ties it to the low
    // supply.
    EXPECT_NE(tessix_test::readFile(log).find("supply below 8.0 V, powering off"), std::string::npos);
}

}  // namespace
