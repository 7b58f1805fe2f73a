// The tone task: play times of the bursts, the player's pulses, gaps and pauses at each pitch,
// and the task's modes, key clicks and pitch setting heard through the buzzer hook.

#include "sensors/t_tone.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "platform/h_tone.h"
#include "runtime/l_sema.h"
#include "sensor_task_fixture.h"

namespace {

using tessix_test::eventually;
using tessix_test::SensorTask;

TEST(ToneLength, IsRepeatsTimesPulsesAndPause) {
    // The fields are the pulse count, the repeats, the pulses with their three pitches, length and
    // gap, and the pause. One round lasts 10 + 5 + 20 + 0 + 7 = 42 ms, and three rounds last 126
    // ms.
    const TONE_BURST custom = {2, 3, {{{1, 1, 1}, 10, 5}, {{1, 1, 1}, 20, 0}}, 7};
    // Zero repeats means without end, which has no length and is reported as 0.
    const TONE_BURST endless = {1, 0, {{{1, 1, 1}, 10, 5}}, 7};
    // The count says nine but the array holds five pulses, so five of 1 ms each are added up.
    const TONE_BURST tooMany = {
        9,
        1,
        {{{1, 1, 1}, 1, 0}, {{1, 1, 1}, 1, 0}, {{1, 1, 1}, 1, 0}, {{1, 1, 1}, 1, 0}, {{1, 1, 1}, 1, 0}},
        0};
    // A standard tone ignores the burst passed with it: TONE_ALARM_ALERT stays at 200 ms.
    // NUM_STANDARD_TONES is past the standard ones and takes the burst, as TONE_USE_CUSTOM does;
    // without a burst the length is 0. The pause counts after the last repeat too, so TONE_TEST is
    // 2 * (400 + 100 + 1000) = 3000.
    const struct {
        TONE_SEQUENCE id;
        const TONE_BURST* burst;
        U32 ms;
    } cases[] = {
        {TONE_TEST, nullptr, 3000},         {TONE_USE_CUSTOM, nullptr, 0},
        {TONE_LARGE_FISH, nullptr, 240},    {TONE_KEYCLICK_BAD, nullptr, 190},
        {TONE_MEDIUM_FISH, nullptr, 120},   {TONE_ALARM_ALERT, &custom, 200},
        {TONE_USE_CUSTOM, &custom, 3 * 42}, {NUM_STANDARD_TONES, &custom, 126},
        {TONE_USE_CUSTOM, &endless, 0},     {TONE_USE_CUSTOM, &tooMany, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T_TONE_u32CalculateToneLength(c.id, c.burst), c.ms) << "tone " << c.id;
}

// The player driven through an output that records instead of sounding, with its timer fired
// by hand: "hz/ms" a pulse, "~ms" a gap, "|ms" the pause between repeats.
std::string s_trace;
// The semaphore of the pending timer, or 0 when none is pending, which is what ends the loop in
// play.
SEMA s_armed = 0;
TICKS s_armedMs = 0;
bool s_on = false;

void on(float hz) {
    s_trace += (s_trace.empty() ? "" : " ") + std::to_string((int)hz);
    s_on = true;
}
void off() {
    s_on = false;
}
// SEMA_TIMER_TONE1 times a pulse, and any other semaphore times a silence. A silence that follows
// another with no pulse between them is the pause between repeats: after "1390/40 ~20" an arm of 0
// adds " |0". The test for it is whether the last "~" or "|" comes after the last "/".
void arm(TICKS ms, SEMA sema) {
    s_armed = sema;
    s_armedMs = ms;
    if (sema == SEMA_TIMER_TONE1)
        s_trace += "/" + std::to_string(ms);
    else if (!s_trace.empty() && s_trace.back() != ' ' && s_trace.find_last_of("~|") != std::string::npos &&
             s_trace.find_last_of("~|") > s_trace.find_last_of('/'))
        s_trace += " |" + std::to_string(ms);
    else
        s_trace += " ~" + std::to_string(ms);
}
void disarm() {
    s_armed = 0;
}
const TONE_OUTPUT kRecorder = {on, off, arm, disarm};

// Sets the output and pitch before starting the burst, then stands in for the timers by calling
// the handler that belongs to the armed semaphore. The limit of 200 firings stops a burst that
// would repeat for ever, and the check on T_TONE_bPlaying then fails.
std::string play(const TONE_BURST* burst, TONE_PITCH pitch) {
    s_trace.clear();
    T_TONE_vSetOutput(&kRecorder);
    T_TONE_vSetPitch(pitch);
    T_TONE_vStartBurst(burst);
    for (int guard = 0; s_armed && guard < 200; guard++) {
        const SEMA fired = s_armed;
        // Cleared before the handler runs, because the handler may arm the next timer and clearing
        // afterwards would lose it.
        s_armed = 0;
        if (fired == SEMA_TIMER_TONE1)
            T_TONE_vHandleTonePulseEnd();
        else
            T_TONE_vHandleTonePulseStart();
    }
    EXPECT_FALSE(T_TONE_bPlaying());
    EXPECT_FALSE(s_on) << "the buzzer is left silent";
    T_TONE_vSetOutput(nullptr);
    return s_trace;
}

TEST(TonePlayer, PlaysPulsesGapsAndPausesAtThePitch) {
    // A pulse without a gap still arms a 1 ms timer, seen as "~1", while a pause of zero is armed
    // as 0. No pause follows the last repeat, so TONE_TEST shows "|1000" once although its
    // calculated length counts it twice.
    const struct {
        TONE_SEQUENCE id;
        TONE_PITCH pitch;
        const char* trace;
    } cases[] = {
        {TONE_LARGE_FISH, PITCH_LOW, "1390/40 ~20 |0 1390/40 ~20 |0 1390/40 ~20 |0 1390/40 ~20"},
        {TONE_SMALL_FISH, PITCH_HIGH, "3670/40 ~20 |0 3670/40 ~20"},
        {TONE_KEYCLICK_BAD, PITCH_NORMAL, "1010/70 ~1 990/110 ~1"},
        {TONE_TEST, PITCH_NORMAL,
         "1575/100 ~1 650/200 ~100 2500/100 ~1 |1000 1575/100 ~1 650/200 ~100 2500/100 ~1"},
        {TONE_START, PITCH_HIGH, "1500/50 ~1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(play(T_TONE_pStandardBurst(c.id), c.pitch), c.trace) << "tone " << c.id;
}

TEST(TonePlayer, OddBurstsStayBounded) {
    // The count of 50 is far beyond the five entries filled in below. The three frequencies
    // differ, so 200 shows that the middle one belongs to the normal pitch.
    TONE_BURST many = {50, 1, {}, 0};
    for (auto& p : many.tone) p = {{100, 200, 300}, 5, 0};
    EXPECT_EQ(play(&many, PITCH_NORMAL), "200/5 ~1 200/5 ~1 200/5 ~1 200/5 ~1 200/5 ~1")
        << "at most five pulses are read";
    // Zero repeats would mean endless, but with no pulses the player arms no timer and stays
    // silent.
    const TONE_BURST none = {0, 0, {}, 0};
    EXPECT_EQ(play(&none, PITCH_NORMAL), "") << "a burst without pulses plays nothing";
}

// The task itself, heard through the buzzer hook: each start as its frequency, each stop as 0.
std::mutex s_heardLock;
// The hook fills this from the task while the test reads it, so both sides take s_heardLock.
std::vector<int> s_heard;
void hear(float hz) {
    std::lock_guard<std::mutex> lock(s_heardLock);
    s_heard.push_back((int)hz);
}
// Returns a copy, so a test can index and compare it without holding the lock while more tones
// come in.
std::vector<int> heard() {
    std::lock_guard<std::mutex> lock(s_heardLock);
    return s_heard;
}
size_t heardCount() {
    return heard().size();
}

class ToneTask : public SensorTask {
protected:
    // The hook is in place before a test starts the task, so the start tone is recorded as well.
    void SetUp() override {
        SensorTask::SetUp();
        H_TONE_vSetHook(hear);
    }
    void TearDown() override {
        SensorTask::TearDown();
        H_TONE_vSetHook(nullptr);
    }
    // Requests a standard tone in the name of the sender task; the alarm flag is what lets it
    // through in the alarms-only mode.
    void play(TONE_SEQUENCE id, BOOLEAN alarm) {
        tessix_test::vRunAsTask(tessix_test::kSender, [&] { T_TONE_bRequestTone(id, nullptr, alarm); });
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(ToneTask);

TEST_F(ToneTask, StartsWithTheStartToneAndKeepsItsSettings) {
    start(T_TONE_vMain, FCC("TTON"));
    ASSERT_TRUE(eventually([] { return heardCount() >= 2; }));
    EXPECT_EQ(heard(), (std::vector<int>{1000, 0})) << "the start burst at medium pitch";
    // Nothing was stored before the start, so these are the defaults the task publishes itself.
    EXPECT_EQ(fetchU32(FCC("STON")), (U32)PITCH_NORMAL);
    EXPECT_EQ(fetchU32(FCC("STMD")), (U32)TONE_MODE_ALL);
    BOOLEAN clicks = FALSE;
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCC("CKCK"), &clicks) && clicks);
}

TEST_F(ToneTask, AlarmsOnlyModePlaysOnlyAlarmTones) {
    // The mode is stored before the start, because the start tone is already subject to it.
    H_DATABASE_bUpdateValueU32(FCC("STMD"), TONE_MODE_ALARMS_ONLY, P_NORMAL);
    start(T_TONE_vMain, FCC("TTON"));
    play(TONE_START, FALSE);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    // Requested last, so that the six events of its three pulses show the earlier tone and click
    // were dropped and not merely late.
    play(TONE_GENERAL_ALERT, TRUE);
    ASSERT_TRUE(eventually([] { return heardCount() >= 6; }));
    EXPECT_EQ(heard(), (std::vector<int>{2070, 0, 2070, 0, 2070, 0}))
        << "no start tone, no key click, the alert three times";
}

TEST_F(ToneTask, SilentModePlaysNothingAndTheIceSettingForcesAlarmsOnly) {
    H_DATABASE_bUpdateValueU32(FCC("STMD"), TONE_MODE_SILENT, P_NORMAL);
    start(T_TONE_vMain, FCC("TTON"));
    play(TONE_ALARM_ALERT, TRUE);
    // Waits until the silent request has been handled. Without this the mode could change first
    // and the alert would sound twice.
    tessix_test::SensorTask::flush(M_TONE);
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
    ASSERT_TRUE(eventually([] { return fetchU32(FCC("STMD")) == TONE_MODE_ALARMS_ONLY; }));
    play(TONE_ALARM_ALERT, TRUE);
    ASSERT_TRUE(eventually([] { return heardCount() >= 2; }));
    EXPECT_EQ(heard(), (std::vector<int>{2070, 0})) << "only the alert after ice mode came on";
}

TEST_F(ToneTask, PitchOutOfRangeIsWrittenBackAndANewPitchIsPreviewed) {
    H_DATABASE_bUpdateValueU32(FCC("STMD"), TONE_MODE_ALARMS_ONLY, P_NORMAL);
    start(T_TONE_vMain, FCC("TTON"));
    // A pitch above the range wraps to the lowest and one below it to the highest: 7 becomes
    // PITCH_LOW and 0 becomes PITCH_HIGH.
    const struct { U32 written, kept; } cases[] = {{7, PITCH_LOW}, {0, PITCH_HIGH}};
    for (const auto& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("STON"), c.written, P_NORMAL);
        EXPECT_TRUE(eventually([&] { return fetchU32(FCC("STON")) == c.kept; })) << c.written;
    }
    // Waits until the second-last event is a frequency, so that at least one pulse has begun and
    // another event has followed it.
    ASSERT_TRUE(eventually([] {
        const auto h = heard();
        return h.size() >= 2 && h[h.size() - 2] != 0;
    }));
    // The second pitch may be written before the first preview begins, so either the low 875 or
    // the high 2575 can come first. The preview sounds although the mode is alarms only.
    const int first = heard()[0];
    EXPECT_TRUE(first == 875 || first == 2575) << "the test burst previews the new pitch: " << first;
}

// As a setting read back from storage: corrected at the start, and the alarms sound at it.
TEST_F(ToneTask, AStoredPitchOutOfRangeIsCorrectedAtTheStart) {
    H_DATABASE_bUpdateValueU32(FCC("STMD"), TONE_MODE_ALARMS_ONLY, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STON"), 7, P_NORMAL);
    start(T_TONE_vMain, FCC("TTON"));
    ASSERT_TRUE(eventually([] { return fetchU32(FCC("STON")) == PITCH_LOW; }));
    L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
    // Four pulses give four starts and four stops. A preview would have put 875 in front of them.
    ASSERT_TRUE(eventually([] { return heardCount() >= 8; }));
    EXPECT_EQ(heard(), (std::vector<int>{1390, 0, 1390, 0, 1390, 0, 1390, 0})) << "no preview, the low pitch";
}

TEST_F(ToneTask, AKeyClickDuringAFishAlarmIsDropped) {
    H_DATABASE_bUpdateValueU32(FCC("STMD"), TONE_MODE_ALARMS_ONLY, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STON"), PITCH_LOW, P_NORMAL);
    start(T_TONE_vMain, FCC("TTON"));
    L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
    // Waits for the first pulse, so that the click arrives while the fish alarm is still playing.
    ASSERT_TRUE(eventually([] { return heardCount() >= 1; }));
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    ASSERT_TRUE(eventually([] { return heardCount() >= 8; }));
    // The alert marks the end: a click that had been kept for later would show up before its 1380,
    // the alert's low pitch.
    play(TONE_ALARM_ALERT, TRUE);
    ASSERT_TRUE(eventually([] { return heardCount() >= 10; }));
    EXPECT_EQ(heard(), (std::vector<int>{1390, 0, 1390, 0, 1390, 0, 1390, 0, 1380, 0}))
        << "four large-fish pulses at low pitch, no click, then the alert";
}

TEST_F(ToneTask, ACustomToneIsCopiedWithItsRequest) {
    H_DATABASE_bUpdateValueU32(FCC("STMD"), TONE_MODE_ALARMS_ONLY, P_NORMAL);
    start(T_TONE_vMain, FCC("TTON"));
    // The three frequencies differ, so hearing 800 shows the pitch was chosen from the copied
    // burst at the normal setting.
    TONE_BURST burst = {1, 1, {{{900, 800, 700}, 30, 0}}, 0};
    tessix_test::vRunAsTask(tessix_test::kSender,
                            [&] { T_TONE_bRequestTone(TONE_USE_CUSTOM, &burst, TRUE); });
    burst.tone[0].sFreq.fNormal = 5;  // the request carries its own copy
    ASSERT_TRUE(eventually([] { return heardCount() >= 2; }));
    EXPECT_EQ(heard(), (std::vector<int>{800, 0}));
}

}  // namespace
