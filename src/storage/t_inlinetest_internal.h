#pragma once
// State of the factory test task shared by its files. Everything runs in the task, except the
// screen, which runs in the view task: the values it reads are atomics, and the texts, the limits
// and the sonar readings change only under mutex 37 (RES_INLINETEST), which the screen holds while
// it draws.

#include <atomic>

#include "runtime/l_timer.h"
#include "storage/t_inlinetest.h"

namespace inlinetest {

extern char s_strStartingTest[200];
extern std::atomic<TEST_TYPE> s_eCurrentTest;
extern std::atomic<TEST_RESULT> s_eTestResult;
extern std::atomic<TEST_CONTROL> s_eTestControl;
extern BOOLEAN s_bInInlineTest;
extern U32 s_u32PassedTests;
extern TIMER_INFO* s_pUpdateTimer;
extern char s_strLastKeyAction[200];
extern char s_strPrevKeyAction[200];
extern std::atomic<S32> s_s32DisplaySplash;
extern std::atomic<S32> s_s32DisplayColor;

// The sequencer's (t_inlinetest_run.cpp).
extern V3_TEST_PARAMETERS s_testParams;
extern std::atomic<U32> s_u32DisplayValue;
extern std::atomic<TESTING_KEY> s_eCurrentKey;
extern std::atomic<S32> s_s32DisplayNextColor;
extern S32 s_s32backlightLevelCount;
extern U32 s_u32Sequence;
extern int sc_ints[16];
extern char* sc_strs[16];
extern int sc_count;

// The links' (t_inlinetest_links.cpp).
extern S32 s_s32TxPower;
extern S32 s_s32TxCycles;
extern S32 s_s32timeBetweenPingsMs;
extern S32 s_s32BeamTimeoutms;
extern std::atomic<U8> s_CurrentBeam;
extern SONAR_DISPLAY_DATA s_sonarCurrentDisplayData;

struct BEAM_ORDER {
    U8 sonarBeamEnum;
    const char* freqString;
    const char* beamDisplayNumber;
    U8 u8Reciever;
};
extern const BEAM_ORDER aBeamOrder[6];
constexpr U8 kBeamRows = 6;

// Timer start helpers: stop, then start once (period 0) or periodically.
void vStartTimer(U32 firstMs, U32 periodMs);
void vStopTimer();
// Good or bad key click.
void vGoodTone();
void vBadTone();
void vRedraw();
// Sets the current test and the result together.
void vSetTest(TEST_TYPE test);

// Calls through the GPS hooks (T_INLINETEST_vSetGpsHooks).
void vGpsFactoryReset();
void vGpsEfuseData(char* pBuffer, U32 which);
U32 u32GpsAvgCno(U32 satNum);

// Splits the data at commas into sc_ints (and sc_strs): returns the count.
int nScanInts(char* data);
int scan_strs(char* text);

// The sonar and link tests of the sequencer; each writes its reply into the buffer.
void vRunSonarTest(char* buffer);
void vRunSonarTuning(char* buffer);
void vRunMfiTest(char* buffer);
void vRunBluetoothTest(char* buffer);
// One timer tick of the sonar test.
void vSonarTick();
void vResetLinksForTest();
void vResetRunForTest();

// A program run with an argument list, no shell: the exit status, -1 when it could not run.
// stdoutPath (or null) receives its standard output; workDir (or null) is its working folder.
int nRunProgram(const char* const* argv, const char* stdoutPath, const char* workDir);
void vSetProgramRunner(INLINETEST_PROGRAM_RUNNER pfn);

}  // namespace inlinetest
