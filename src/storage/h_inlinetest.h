#pragma once
// The factory test steps: sensor readings judged against limits, the card tests, file checks, the
// keypad walk, one backlight step and the chart checksums. Each returns a TEST_RESULT; pDisplay
// receives the value the screen shows.

#include "runtime/types.h"
#include "storage/t_inlinetest.h"
#include "view/u_keyboard.h"

// "ISTW", "ITMS" (both need the key valid) and "ITMT" (needs it to exist): the reading plus 0.5,
// cut, is the display value; PASS when min <= reading <= max.
TEST_RESULT H_INLINETEST_eTestSpeed(U32* pDisplay, S32 min, S32 max);
TEST_RESULT H_INLINETEST_eTestSpeedWaterTemperatue(U32* pDisplay, S32 min, S32 max);
TEST_RESULT H_INLINETEST_eTestTransducerWaterTemperatue(U32* pDisplay, S32 min, S32 max);
// "IVLT" rounded to a whole number, compared as unsigned (note the order of the limits).
TEST_RESULT H_INLINETEST_eBatteryVoltage(U32* pDisplay, U32 max, U32 min);
TEST_RESULT H_INLINETEST_eAccessoryPort(void);
TEST_RESULT H_INLINETEST_eTestGPS(U32* pDisplay, U32 max, U32 min, U32 satellite);
// Card write test on a slot: 1 no card, 2 pass, 3 write failed, 4 read failed.
S32 H_INLINETEST_eTestMMC(U8 slot);
// PASS when the slot is empty, PENDING while a card is in it.
TEST_RESULT H_INLINETEST_eTestMMCCardPresent(U8 slot);
TEST_RESULT H_INLINETEST_eCheckNand(const char* file1, const char* file2, BOOLEAN bRequireBoth);
// One key message of the keypad walk: advances *pCurrentKey, writes the key actions (the caller
// holds mutex 37).
void H_INLINETEST_vHandleKeypadTest(const MSG_KEY_CHANGE* pKeyMessage, TESTING_KEY* pCurrentKey,
                                    char* lastAction, char* prevAction);
// The next backlight level of 3, 6 and 10, written to "SBAK" and set.
TEST_RESULT H_INLINETEST_eTestBackLight(void);
// True when "SNMV" is set, else when "md5sum -c" accepts the checksum file (then "SNMV" is set).
BOOLEAN H_INLINETEST_bVerifyMapChecksums(const char* md5Name);
