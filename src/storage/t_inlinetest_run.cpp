// The "t" command: one numbered test with the station's parameters, the operator's key answers
// and the timer-driven halves of the tests.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/h_backlight.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"
#include "storage/h_inlinetest.h"
#include "storage/t_inlinetest_internal.h"
#include "storage/u_inlinetest.h"
#include "view/u_keyboard.h"

namespace inlinetest {

// Carries out the numbered test command: T_INLINETEST_bRunTest splits the station's text, makes
// the test current and overwrites the same buffer with the reply. Measurements, card, NAND and GPS
// checks are decided within that call. Keypad, display, backlight and buzzer tests only begin
// there and go on through T_INLINETEST_vHandleTimer and T_INLINETEST_vHandleMessage, which choose
// their action by s_eCurrentTest. Their later answers are sent with T_INLINETEST_vSendString.
// Limits in s_testParams gather over the run and are written out when a run driven by the PC ends.
V3_TEST_PARAMETERS s_testParams;
std::atomic<U32> s_u32DisplayValue{0};
std::atomic<TESTING_KEY> s_eCurrentKey{TESTING_KEY_VIEW_DOWN};
std::atomic<S32> s_s32DisplayNextColor{5};
S32 s_s32backlightLevelCount = 0;
U32 s_u32Sequence = 0;
int sc_ints[16];
// These point into s_acSplit, so they are valid only until the next scan_strs call overwrites that
// copy.
char* sc_strs[16];
int sc_count = 0;

namespace {
// The parameters are split in a copy: a test that is not run answers with its data as sent.
char s_acSplit[INLINETEST_FRAME_BYTES];
}  // namespace

// Takes at most 16 comma-separated fields and drops the rest. Each gets a string and an integer: a
// field that begins with F counts as 1, and one without a leading number as 0. For example, 9,F,30
// gives the integers 9, 1, 30 and a count of 3. Empty text still counts as one field with value 0.
int scan_strs(char* text) {
    snprintf(s_acSplit, sizeof s_acSplit, "%s", text);
    sc_count = 0;
    char* p = s_acSplit;
    while (sc_count < 16) {
        sc_strs[sc_count] = p;
        char* comma = strchr(p, ',');
        sc_ints[sc_count] = p[0] == 'F' ? 1 : atoi(p);
        sc_count++;
        if (!comma) break;
        *comma = 0;
        p = comma + 1;
    }
    // Fields not sent become 0 and an empty string, so the tests can read any of the 16 without
    // checking the count. The pointer lands on the terminator of the first field, as the commas
    // have been replaced by then.
    for (int i = sc_count; i < 16; i++) {
        sc_strs[i] = s_acSplit + strlen(s_acSplit);
        sc_ints[i] = 0;
    }
    return sc_count;
}

int nScanInts(char* data) {
    return scan_strs(data);
}

void vResetRunForTest() {
    memset(&s_testParams, 0, sizeof s_testParams);
    s_u32DisplayValue = 0;
    s_eCurrentKey = TESTING_KEY_VIEW_DOWN;
    s_s32DisplayNextColor = 5;
    s_s32backlightLevelCount = 0;
    s_u32Sequence = 0;
    sc_count = 0;
}

}  // namespace inlinetest

using namespace inlinetest;

namespace {

void reply(U8* buffer, const char* fmt, const char* textPart, int value) {
    snprintf(reinterpret_cast<char*>(buffer), INLINETEST_FRAME_BYTES, fmt, textPart, value);
}

void setText(U8* buffer, const char* t) {
    snprintf(reinterpret_cast<char*>(buffer), INLINETEST_FRAME_BYTES, "%s", t);
}

// Readings one after another until one passes or the duration (whole 10 ms) has gone by. Each
// waits a tick, so that the clock and the sensor tasks move on meanwhile.
template <typename F>
TEST_RESULT readFor(U32 durationMs, F read) {
    TEST_RESULT r = read();
    // Rounds down: 25 becomes 20, and anything below 10 becomes 0, which means the one reading
    // already taken. If nothing passes in time the last reading is returned, not the best one.
    const U32 limit = durationMs / 10 * 10;
    if (limit == 0) return r;
    const U32 start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    while (r != PASS &&
           H_TICK_u32ElapsedTime(start, H_TICK_u32ReadFreeRunningTimerInMilliSeconds()) < limit) {
        L_CLOCK_Sleep(1);
        r = read();
    }
    return r;
}

void endTest() {
    // Leaves s_eTestResult alone, so the outcome stays readable after the test has ended. Timer
    // ticks that still arrive then fall into the default case and only redraw.
    s_eCurrentTest = WAITING_FOR_TEST;
}

const char* slotName(U32 slot) {
    return slot == 0 ? "Left " : (slot == 1 ? "Right " : "");
}

void lockParams() {
    L_MUTEX_LockWait(RES_INLINETEST);
}
void unlockParams() {
    L_MUTEX_Unlock(RES_INLINETEST);
}

void measure(U8* buffer, TEST_TYPE test) {
    // The station sends the maximum before the minimum. The speed and temperature checks take them
    // as minimum, maximum, but the battery check takes maximum, minimum, so the argument order
    // differs between the calls below.
    const S32 max = sc_ints[1], min = sc_ints[2];
    const U32 duration = (U32)sc_ints[3];
    U32 value = 0;
    char t[64];
    TEST_RESULT r = PENDING;
    switch (test) {
        case TESTING_SPEED:
            // Speed and battery limits are stored before measuring and so stay even if the test
            // fails. Temperature limits are stored further down, only after a pass.
            lockParams();
            s_testParams.s16MaxSpeed = (S16)max;
            s_testParams.s16MinSpeed = (S16)min;
            unlockParams();
            r = readFor(duration, [&] { return H_INLINETEST_eTestSpeed(&value, min, max); });
            snprintf(t, sizeof t, "Paddle Wheel Test ");
            break;
        case TESTING_TRANSDUCER_WATER_TEMPERATURE:
            // The analog inputs are read once, ahead of the repeated readings. The speed case has
            // no such step.
            H_COPROC_vReadAdcInputs();
            r = readFor(duration,
                        [&] { return H_INLINETEST_eTestTransducerWaterTemperatue(&value, min, max); });
            snprintf(t, sizeof t, "Transducer Water Test ");
            break;
        case TESTING_SPEED_WATER_TEMPERATURE:
            H_COPROC_vReadAdcInputs();
            r = readFor(duration, [&] { return H_INLINETEST_eTestSpeedWaterTemperatue(&value, min, max); });
            snprintf(t, sizeof t, "Speed Water Test ");
            break;
        default:  // battery
            H_COPROC_vReadAdcInputs();
            lockParams();
            s_testParams.s16MaxVoltage = (S16)max;
            s_testParams.s16MinVoltage = (S16)min;
            unlockParams();
            r = readFor(duration, [&] { return H_INLINETEST_eBatteryVoltage(&value, (U32)max, (U32)min); });
            snprintf(t, sizeof t, "Battery Test ");
            break;
    }
    s_u32DisplayValue = value;
    s_eTestResult = r;
    // A result still PENDING has its own answer for each kind: speed reports that none was
    // detected, the temperatures answer #NAK, and the battery goes on to the normal reply, where
    // anything but PASS is worded as Fail.
    if (r == PENDING && test == TESTING_SPEED) {
        snprintf(reinterpret_cast<char*>(buffer), INLINETEST_FRAME_BYTES, "%s--No speed detected", t);
        return;
    }
    if (r == PENDING && test != TESTING_BATTERY_VOLTAGE) {
        setText(buffer, "#NAK");
        return;
    }
    if (r == PASS) {
        if (test == TESTING_TRANSDUCER_WATER_TEMPERATURE || test == TESTING_SPEED_WATER_TEMPERATURE) {
            lockParams();
            if (test == TESTING_TRANSDUCER_WATER_TEMPERATURE) {
                s_testParams.s16MaxTransducerTemp = (S16)max;
                s_testParams.s16MinTransducerTemp = (S16)min;
            } else {
                s_testParams.s16MaxPaddleWheelTemp = (S16)max;
                s_testParams.s16MinPaddleWheelTemp = (S16)min;
            }
            unlockParams();
        }
        // Only a pass ends the test. After a failure it stays current, so the screen can go on
        // showing it.
        endTest();
    }
    strncat(t, r == PASS ? "Pass " : "Fail ", sizeof t - strlen(t) - 1);
    // The text already ends in a space, so a battery value of 12 is answered as "Battery Test Pass
    // , 12". The station receives that space before the comma.
    reply(buffer, "%s, %d", t, (int)value);
}

// "%TEST PASSED" and LF go out and must come back as they went, terminator included.
void serialEcho(U8* buffer) {
    static const char kSent[] = "%TEST PASSED\n";
    for (const char* p = kSent; *p; p++) L_QUEUE_PutWait(Q_TRANSMIT_UART2, p);
    // Zeroed and one byte longer than the 14 characters the loop can store, so it is always
    // terminated for the reply below.
    char got[15] = {};
    int n = 0;
    U16 e = 0;
    // The first byte is waited for at most 250 ticks. If none comes, the buffer stays empty and
    // the comparison fails. Reading stops at the line feed or after 14 characters.
    if (L_QUEUE_GetWaitTicks(Q_RECEIVE_UART2, &e, 250) == 0) {
        got[n++] = (char)e;
        while (got[n - 1] != '\n' && n < 14 && L_QUEUE_GetWait(Q_RECEIVE_UART2, &e) == 0) got[n++] = (char)e;
    }
    // The size includes the terminator, so 14 bytes are compared: the 13 sent and the zero after
    // them. A stray extra character before the line feed therefore fails too.
    const bool pass = memcmp(got, kSent, sizeof kSent) == 0;
    s_eTestResult = pass ? PASS : FAIL;
    if (pass) endTest();
    snprintf(reinterpret_cast<char*>(buffer), INLINETEST_FRAME_BYTES, "External NMEA Test %s%s",
             pass ? "Pass " : "Fail", got);
}

void endOfRun(U8* buffer, bool passed) {
    // Outside a run driven by the PC only the state changes: nothing is recorded and the buffer
    // keeps the text as it was sent.
    if (s_eTestControl != PC_DRIVEN_TEST) {
        s_eCurrentTest = passed ? TESTING_FINISHED_PASS : TESTING_FINISHED_FAIL;
        return;
    }
    // Only a pass sets bit 30 of the stored record; the other bits are fetched first and kept. The
    // test parameters are written out below after a pass and a failure alike.
    if (passed) {
        U32 record = 0;
        H_DATABASE_bFetchU32(FCC("STTP"), &record);
        record |= 1u << 30;
        H_DATABASE_bUpdateEverythingU32(FCC("STTP"), record, 1, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        s_u32PassedTests = record;
    }
    // Signalled after the record has been changed, so the update it asks for can include the new
    // bit.
    L_SEMA_Signal(SEMA_NVRAM_UPDATE);
    SONAR_DATA_BLOCK* block = static_cast<SONAR_DATA_BLOCK*>(H_MEMORY_pvCalloc(1, sizeof(SONAR_DATA_BLOCK)));
    lockParams();
    // SONAR_DATA_BLOCK has to be at least as large as the parameters for this copy to fit. Copying
    // under the mutex lets the write that follows run without holding up the screen.
    memcpy(block, &s_testParams, sizeof s_testParams);
    unlockParams();
    U_INLINETEST_bWriteSonarData(block);
    H_MEMORY_vFree(block);
    setText(buffer, passed ? "#ACK" : "#NAK");
    s_eCurrentTest = passed ? TESTING_FINISHED_PASS : TESTING_FINISHED_FAIL;
}

void cardTest(U8* buffer, TEST_TYPE test) {
    // A negative number becomes a very large one here, and the limit of 255 below catches it.
    // Without that limit, slot 256 would be cut to 0 and test the left slot.
    const U32 slot = (U32)sc_ints[1];
    s_u32DisplayValue = slot;
    char t[64];
    if (test == TESTING_MMC) {
        // The returned number is stored as the test result and also picks the text. Slot 1 with
        // result 2 is answered as "MMC Test Pass in Right slot"; slots other than 0 and 1 get no
        // side name.
        const S32 r = H_INLINETEST_eTestMMC((U8)(slot > 255 ? 255 : slot));
        s_eTestResult = (TEST_RESULT)r;
        snprintf(t, sizeof t, "MMC Test %s",
                 r == 2   ? "Pass"
                 : r == 1 ? "Fail Card not Found"
                 : r == 3 ? "Fail on write"
                          : "Fail on read");
        if (r == 2) endTest();
    } else {
        // Here a pass means that the card has been taken out. Unlike the card test above, a pass
        // does not end this test.
        const TEST_RESULT r = H_INLINETEST_eTestMMCCardPresent((U8)(slot > 255 ? 255 : slot));
        s_eTestResult = r;
        snprintf(t, sizeof t, "MMC Test %s", r == PASS ? "Pass" : "Fail Card Still in Unit");
    }
    snprintf(reinterpret_cast<char*>(buffer), INLINETEST_FRAME_BYTES, "%s in %sslot", t, slotName(slot));
}

}  // namespace

// The buffer carries the command in and the reply out, so it must hold INLINETEST_FRAME_BYTES. An
// unknown test number leaves it as sent, and the return value is TRUE in either case.
BOOLEAN T_INLINETEST_bRunTest(U8* pBuffer) {
    char* data = reinterpret_cast<char*>(pBuffer);
    scan_strs(data);
    // The first field is used directly as the enumeration value, so the numbering of TEST_TYPE is
    // part of the station's protocol and must not shift.
    const TEST_TYPE test = (TEST_TYPE)sc_ints[0];
    switch (test) {
        case TESTING_KEYPAD: {
            vSetTest(test);
            s_eTestResult = PENDING;
            vStopTimer();
            s_eCurrentKey = TESTING_KEY_VIEW_DOWN;
            // The time limit is rounded down to whole 10 ms, so 2505 becomes 2500; a missing, zero
            // or negative value gives 2000. The timer fires once and covers the whole key
            // sequence, not each key.
            const U32 timeout = sc_ints[1] > 0 ? (U32)sc_ints[1] / 10 * 10 : 2000;
            vStartTimer(timeout, 0);
            data[0] = 0;
            break;
        }
        case TESTING_DISPLAY:
            vSetTest(test);
            s_eTestResult = PENDING;
            // Ticks act on whatever test is current. The splash and plain colour modes start no
            // timer of their own, so one left running by an earlier test would go on stepping the
            // colour number.
            vStopTimer();
            s_s32DisplayNextColor = 5;
            if (sc_ints[1] == 0) {
                vStartTimer(500, 500);
            } else if (sc_ints[1] == 1) {
                s_s32DisplaySplash = 1;
            } else if (sc_ints[1] == 2) {
                // Each part is cut to 8 bits and packed as 5 bits red, 6 green and 5 blue. 255,
                // 128, 0 becomes 31 << 11 | 32 << 5 | 0 = 0xFC00.
                const U32 r = (U32)sc_ints[2] & 0xFF, g = (U32)sc_ints[3] & 0xFF, b = (U32)sc_ints[4] & 0xFF;
                s_s32DisplayColor = (S32)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            }
            data[0] = 0;
            break;
        case TESTING_CONTRAST:
            vSetTest(test);
            vRedraw();
            data[0] = 0;
            break;
        case TESTING_BACK_LIGHT:
            vSetTest(test);
            s_eTestResult = PENDING;
            vStopTimer();
            // The level is sent one higher than it is meant, so that 0 or a missing field can ask
            // for the timed run instead: 4 sets level 3. The timed run uses the count in the first
            // parameter, or 3, and the MENU key is refused until that count has gone down to 0.
            if (sc_ints[2] >= 1) {
                H_BACKLIGHT_vChangeIntensity((U32)(sc_ints[2] - 1));
                snprintf(data, INLINETEST_FRAME_BYTES, "Backlight is now level %d\n", sc_ints[2] - 1);
            } else {
                s_s32backlightLevelCount = sc_ints[1] > 0 ? sc_ints[1] : 3;
                s_u32Sequence = 0;
                vStartTimer(500, 500);
                data[0] = 0;
            }
            break;
        case TESTING_BUZZER:
            vSetTest(test);
            s_eTestResult = PENDING;
            vStartTimer(500, 500);
            snprintf(data, INLINETEST_FRAME_BYTES, "%s", sc_strs[0]);
            break;
        case TESTING_SONAR:
            vSetTest(test);
            vRunSonarTest(data);
            break;
        case TESTING_SPEED:
        case TESTING_TRANSDUCER_WATER_TEMPERATURE:
        case TESTING_SPEED_WATER_TEMPERATURE:
        case TESTING_BATTERY_VOLTAGE:
            vSetTest(test);
            s_eTestResult = PENDING;
            measure(pBuffer, test);
            break;
        case TESTING_NAND_MAP:
        case TESTING_NAND_SIM: {
            vSetTest(test);
            // A missing name arrives as an empty string. The last argument is true only when the
            // third parameter is exactly "1", so "01" or "true" count as false.
            const TEST_RESULT r = H_INLINETEST_eCheckNand(sc_strs[1], sc_strs[2], !strcmp(sc_strs[3], "1"));
            s_eTestResult = r;
            if (r == PASS) endTest();
            snprintf(data, INLINETEST_FRAME_BYTES, "%s%s",
                     test == TESTING_NAND_MAP ? "NAND Map Test " : "NAND Simulator Test ",
                     r == PASS ? "Pass " : "Fail ");
            break;
        }
        case TESTING_INTERNAL_GPS: {
            vSetTest(test);
            lockParams();
            s_testParams.s16SatelliteNo = (S16)sc_ints[1];
            s_testParams.s16MinCNOvalue = (S16)sc_ints[2];
            s_testParams.s16MaxCNOvalue = (S16)sc_ints[3];
            unlockParams();
            U32 value = 0;
            const TEST_RESULT r =
                H_INLINETEST_eTestGPS(&value, (U32)sc_ints[3], (U32)sc_ints[2], (U32)sc_ints[1]);
            s_u32DisplayValue = value;
            s_eTestResult = r;
            if (r == PASS) endTest();
            reply(pBuffer, "%s, %d", r == PASS ? "GPS Test Pass " : "GPS Test Fail ", (int)value);
            break;
        }
        case TESTING_MMC:
        case TESTING_IF_MMC_CARD_PRESENT:
            vSetTest(test);
            cardTest(pBuffer, test);
            break;
        case TESTING_EXTERNAL_NMEA:
            vSetTest(test);
            s_eTestResult = PENDING;
            serialEcho(pBuffer);
            break;
        case TEST_SONAR_TUNING:
            vSetTest(test);
            vRunSonarTuning(data);
            break;
        case TESTING_FINISHED_PASS:
        case TESTING_FINISHED_FAIL:
            // No vSetTest here: endOfRun needs s_eTestControl to choose its path and sets the
            // finished state itself as its last step.
            endOfRun(pBuffer, test == TESTING_FINISHED_PASS);
            break;
        case TESTING_MFI:
            vSetTest(test);
            vRunMfiTest(data);
            break;
        case TESTING_BLUETOOTH:
            vSetTest(test);
            vRunBluetoothTest(data);
            break;
        default:
            break;
    }
    vRedraw();
    return TRUE;
}

// ---- Operator keys and timer ticks ---------------------------------------------------------------

namespace {

// Shared end of the tests the operator judges. The good tone confirms that the key was accepted,
// so it sounds for Fail as well as for Pass. The flag is set by the display test only, which has
// to take its splash or colour off the screen again.
void answer(const char* word, bool normalDisplay) {
    endTest();
    if (normalDisplay) {
        s_s32DisplaySplash = 0;
        s_s32DisplayColor = -1;
    }
    T_INLINETEST_vSendString(word);
    vGoodTone();
}

// Runs with RES_INLINETEST held by T_INLINETEST_vHandleMessage, because it rewrites the key texts
// that the screen draws.
void handleKey(const MSG_KEY_CHANGE* m) {
    const bool press = m->state == KEY_DOWN;
    switch (s_eCurrentTest.load()) {
        case TESTING_KEYPAD: {
            // The atomic cannot be handed out as a plain pointer, so the step works on a copy that
            // is stored back. Both presses and releases go through here, unlike in the other
            // tests, since the sequence expects both.
            TESTING_KEY key = s_eCurrentKey;
            H_INLINETEST_vHandleKeypadTest(m, &key, s_strLastKeyAction, s_strPrevKeyAction);
            s_eCurrentKey = key;
            if (s_strLastKeyAction[0]) T_INLINETEST_vSendString(s_strLastKeyAction);
            // Past the last expected key the sequence is complete. The texts are cleared so that
            // the next keypad test does not start with old ones. The timer is left running, but
            // its tick finds no keypad test current and reports no timeout.
            if (key > TESTING_KEY_CURSOR_WEST_UP) {
                s_strLastKeyAction[0] = s_strPrevKeyAction[0] = 0;
                s_eTestResult = PASS;
                endTest();
                T_INLINETEST_vSendString("Pass");
            }
            break;
        }
        case TESTING_DISPLAY:
            if (!press) break;
            if (m->key == KEYBIT_MENU) {
                // A pass is refused while the colour number is 4 or less; it starts at 5 and each
                // tick adds 1. EXIT can fail the test at any time.
                if (s_s32DisplayNextColor <= 4)
                    vBadTone();
                else
                    answer("Pass", true);
            } else if (m->key == KEYBIT_EXIT) {
                answer("Fail", true);
            } else {
                vBadTone();
            }
            break;
        case TESTING_BACK_LIGHT:
            if (!press) break;
            if (m->key == KEYBIT_MENU) {
                if (s_s32backlightLevelCount > 0) {
                    vBadTone();
                } else {
                    s_s32backlightLevelCount = 0;
                    answer("Pass", false);
                }
            } else if (m->key == KEYBIT_EXIT) {
                answer("Fail", false);
            } else {
                vBadTone();
            }
            break;
        case TESTING_BUZZER:
        case TEST_SONAR_TUNING:
            if (!press) break;
            if (m->key == KEYBIT_MENU)
                answer("Pass", false);
            else if (m->key == KEYBIT_EXIT)
                answer("Fail", false);
            else
                vBadTone();
            break;
        default:
            if (press && m->key == KEYBIT_MENU) vBadTone();
            break;
    }
}

}  // namespace

void T_INLINETEST_vHandleMessage(void* pMessage) {
    GENERIC_MESSAGE* msg = static_cast<GENERIC_MESSAGE*>(pMessage);
    if (msg->Cmd == CMD_ID_RUN_SYSTEM) {
        U32 state = 0;
        // The map checksums are verified only when the stored state could be fetched and says
        // burn-in; any other start does nothing here.
        if (H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_BURN_IN)
            H_INLINETEST_bVerifyMapChecksums(INLINETEST_MD5_FILE);
    } else if (msg->Cmd == CMD_ID_KEY_CHANGE) {
        L_MUTEX_LockWait(RES_INLINETEST);
        handleKey(reinterpret_cast<const MSG_KEY_CHANGE*>(msg));
        L_MUTEX_Unlock(RES_INLINETEST);
        // Asked for after the unlock, because the screen needs the same mutex to draw.
        vRedraw();
    }
}

void T_INLINETEST_vHandleTimer(void) {
    switch (s_eCurrentTest.load()) {
        case TESTING_KEYPAD:
            // The timeout is reported but the test stays current, so keys pressed afterwards are
            // still handled as part of it.
            T_INLINETEST_vSendString("Fail--Timeout occured");
            break;
        case TESTING_DISPLAY:
            s_s32DisplayNextColor++;
            break;
        case TESTING_BACK_LIGHT:
            H_INLINETEST_eTestBackLight();
            break;
        case TESTING_BUZZER:
            L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
            break;
        case TESTING_SONAR:
            vSonarTick();
            break;
        default:
            break;
    }
    vRedraw();
}

// Points at the live parameters, not a copy. A reader in another task has to hold RES_INLINETEST
// while it uses them.
const V3_TEST_PARAMETERS* T_INLINETEST_pTestParams(void) {
    return &s_testParams;
}
