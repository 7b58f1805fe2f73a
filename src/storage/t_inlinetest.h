#pragma once
// The factory in-line test task ("TTST", mailbox 26). A test station on serial port 2 wakes it with
// "?" at a line start; the task then takes the unit over (the disturbing tasks shut down, its own
// screen as the background view, port 2 captured for good) and answers "#<letter>[data]" frames
// ended by CR or LF with "Command received--processing" and one reply line, each ending in CR LF.
// Only a unit in the factory answers: in the burn-in state or without a stored serial number.

#include "graphics/g_types.h"
#include "platform/h_xmitpower.h"
#include "runtime/types.h"
#include "view/u_view.h"

enum TEST_TYPE : S32 {
    WAITING_FOR_TEST = 0,
    TESTING_KEYPAD = 1,
    TESTING_DISPLAY = 2,
    TESTING_CONTRAST = 3,
    TESTING_VCOM = 4,
    TESTING_BACK_LIGHT = 5,
    TESTING_BUZZER = 6,
    TESTING_SONAR = 7,
    TESTING_SPEED = 8,
    TESTING_TRANSDUCER_WATER_TEMPERATURE = 9,
    TESTING_SPEED_WATER_TEMPERATURE = 10,
    TESTING_ACCESSORY_PORT = 11,
    TESTING_BATTERY_VOLTAGE = 12,
    TESTING_NAND_MAP = 13,
    TESTING_NAND_SIM = 14,
    TESTING_INTERNAL_GPS = 15,
    TESTING_MMC = 16,
    TESTING_IF_MMC_CARD_PRESENT = 17,
    TESTING_EXTERNAL_NMEA = 18,
    TESTING_LCD_TEMP = 19,
    TESTING_ETHERNET = 20,
    TEST_SONAR_TUNING = 21,
    TEST_TRANSDUCER_ID = 22,
    TEST_EXT_ALARM = 23,
    TEST_GPS_POWER = 24,
    TEST_USB = 25,
    TEST_SONAR_VERSION = 26,
    TEST_NMEA_2K = 27,
    RESERVED_8 = 28,
    RESERVED_9 = 29,
    RESERVED_10 = 30,
    TESTING_FINISHED_PASS = 31,
    TESTING_FINISHED_FAIL = 32,
    TESTING_MSS_POD_ROTATE = 33,
    TESTING_MSS_POD_FINDHOME = 34,
    TESTING_MSS_POD_SPEED = 35,
    TESTING_STM32_DEPLOY = 36,
    TESTING_STM32_RETRACT = 37,
    TESTING_STM32_FINDHOME = 38,
    TESTING_STM32_DEPLOY_BUTTON = 39,
    TESTING_STM32_RETRACT_BUTTON = 40,
    TESTING_STM32_INLINETEST_MODE = 41,
    RESERVED_42 = 42,
    RESERVED_43 = 43,
    RESERVED_44 = 44,
    RESERVED_45 = 45,
    TESTING_MFI = 46,
    TESTING_BLUETOOTH = 47,
    TESTING_RS485 = 48,
    TESTING_WIRELESS = 49,
};

// The card write test also returns 3 (write failed) and 4 (read failed).
enum TEST_RESULT : S32 { PENDING = 1, PASS = 2, FAIL = 3 };
enum TEST_CONTROL : S32 { USER_TEST = 1, PC_DRIVEN_TEST = 2 };

enum TESTING_KEY : S32 {
    TESTING_KEY_VIEW_DOWN = 0,
    TESTING_KEY_VIEW_UP,
    TESTING_KEY_MENU_DOWN,
    TESTING_KEY_MENU_UP,
    TESTING_KEY_EXIT_DOWN,
    TESTING_KEY_EXIT_UP,
    TESTING_KEY_POWER_DOWN,
    TESTING_KEY_POWER_UP,
    TESTING_KEY_GOTO_DOWN,
    TESTING_KEY_GOTO_UP,
    TESTING_KEY_MARK_DOWN,
    TESTING_KEY_MARK_UP,
    TESTING_KEY_INFO_DOWN,
    TESTING_KEY_INFO_UP,
    TESTING_KEY_ZOOM_OUT_DOWN,
    TESTING_KEY_ZOOM_OUT_UP,
    TESTING_KEY_ZOOM_IN_DOWN,
    TESTING_KEY_ZOOM_IN_UP,
    TESTING_KEY_CURSOR_NORTH_DOWN,
    TESTING_KEY_CURSOR_NORTH_UP,
    TESTING_KEY_CURSOR_SOUTH_DOWN,
    TESTING_KEY_CURSOR_SOUTH_UP,
    TESTING_KEY_CURSOR_EAST_DOWN,
    TESTING_KEY_CURSOR_EAST_UP,
    TESTING_KEY_CURSOR_WEST_DOWN,
    TESTING_KEY_CURSOR_WEST_UP,
};

struct V3_BEAM_DATA {
    S16 s16TransmitFrequency;
    S16 s16RecieverNumber;
    S16 s16Bandwidth;
    S16 s16MinSignalLevel;
    S16 s16MaxSignalLevel;
    S16 s16MinDepth;
    S16 s16MaxDepth;
    S16 s16NoiseFloor;
    S16 s16BeamReserve[6];
};

// The limits in use; stored as the start of the 508-byte sonar data block.
struct V3_TEST_PARAMETERS {
    U32 u32Version_X10;
    S16 s16MaxSpeed, s16MinSpeed;
    S16 s16MaxTransducerTemp, s16MinTransducerTemp;
    S16 s16MaxPaddleWheelTemp, s16MinPaddleWheelTemp;
    S16 s16MaxVoltage, s16MinVoltage;
    S16 s16SatelliteNo, s16MinCNOvalue, s16MaxCNOvalue;
    U8 u8NumberMMC_Slots;
    U8 u8NumberSonarBeams;
    S16 s16Reserve[6];
    V3_BEAM_DATA aBeamData[8];
};
static_assert(sizeof(V3_TEST_PARAMETERS) == 264, "the stored limits record is 264 bytes");

struct SONAR_DISPLAY_DATA {
    U16 u16Depth;
    BOOLEAN bDepthPass;
    U16 u16Signal;
    BOOLEAN bSignalPass;
    U16 u16Noise;
    BOOLEAN bNoisePass;
};

// Task entry; never returns.
void T_INLINETEST_vMain(void);
// A text and CR LF to the station (queue 5, waiting while it is full).
void T_INLINETEST_vSendString(const char* text);
// Puts semaphore 20 into the wait list's free slot, or takes it out.
void T_INLINETEST_vGrabRecieveQueue(void);
void T_INLINETEST_vReleaseRecieveQueue(void);

// One received character through the frame receiver (frames run their commands at once).
void T_INLINETEST_vHandleRX(U8 u8Char);
// The takeover, as on the "?" trigger; the unit must be one in the factory (see above).
void T_INLINETEST_vTakeOver(void);
// True when the unit answers a takeover: burn-in state, or no serial number stored.
BOOLEAN T_INLINETEST_bTakeOverAllowed(void);
// One mailbox message and one test timer tick, as the task handles them.
void T_INLINETEST_vHandleMessage(void* pMessage);
void T_INLINETEST_vHandleTimer(void);

// The command handlers (frame buffer in, reply written into it).
BOOLEAN T_INLINETEST_bWriteDatabaseItem(U8* pBuffer);
BOOLEAN T_INLINETEST_bReadDatabaseItem(U8* pBuffer);
BOOLEAN T_INLINETEST_bClearUserInfo(U8* pBuffer);
BOOLEAN T_INLINETEST_bReturnSoftwareVersion(U8* pBuffer);
BOOLEAN T_INLINETEST_bResetGps(U8* pBuffer);
BOOLEAN T_INLINETEST_bHandleScratchNVR(U8* pBuffer);
BOOLEAN T_INLINETEST_bStopPing(U8* pBuffer);
BOOLEAN T_INLINETEST_bExitTest(U8* pBuffer);
BOOLEAN T_INLINETEST_bDisplayMsg(U8* pBuffer);
BOOLEAN T_INLINETEST_bRunTest(U8* pBuffer);
BOOLEAN T_INLINETEST_bChecksumMaps(U8* pBuffer);
BOOLEAN T_INLINETEST_bLinuxCommand(U8* pBuffer);
BOOLEAN T_INLINETEST_bLinuxGPUCheck(U8* pBuffer);
BOOLEAN T_INLINETEST_bCustomScreen(U8* pBuffer);
BOOLEAN T_INLINETEST_bReadEfuse(U8* pBuffer);

// The frame buffer's size: 511 data characters and the terminator.
constexpr U32 INLINETEST_FRAME_BYTES = 512;
constexpr const char* INLINETEST_MD5_FILE = "/usr/tessix/DEVEDIRO/CHARTS/linevex.md5";

// Sonar, authentication chip and Bluetooth (t_inlinetest_links.cpp).
void T_INLINETEST_vPingForSonarTestData(U8 beam);

// What the factory test asks of the NMEA task about the internal GPS, handed down by
// T_NMEA_vRegisterHooks before any task starts. Unset, nothing is reset, the e-fuse answer stays
// empty and every satellite's C/N0 reads 0.
struct INLINETEST_GPS_HOOKS {
    void (*pfnFactoryReset)(void);                   // T_NMEA_vResetGPS of the internal GPS
    void (*pfnEfuseData)(char* pBuffer, U32 which);  // T_NMEA_vGetEfuseData
    U32 (*pfnAvgCno)(U32 satNum);                    // T_NMEA_u32GetAvgCnoValues
};
void T_INLINETEST_vSetGpsHooks(const INLINETEST_GPS_HOOKS* pHooks);

// One ping of the sonar test. The sonar's code builds the coprocessor's transmit block for it, sends
// it and takes the reply apart: handed down by T_N_PING_vRegisterHooks before any task starts.
struct INLINETEST_SONAR_PING {
    U8 u8Beam;  // 0 low frequency, 1 200 kHz, 2 side left, 3 side right
    U16 u16FrequencykHz;
    TXPOWER ePower;
    U8 u8Cycles;
    U32 u32SetDepthFeet;
    U8 u8IceMode;
    U8 u8NoiseFilter;  // "SSNF"
    U8 u8Receiver;     // the channel whose samples are taken
    U8* pau8Noise;
    U16 u16NoiseSamples;
    U8* pau8Sonar;
    U32 u32SonarSamples;
};
// The hook answers the reply's length in bytes, or -1 when the coprocessor gave none; a reply too
// short to hold its echoed sequence leaves the samples as they were. Unset, nothing is pinged and 0
// is answered.
void T_INLINETEST_vSetSonarPingHook(S32 (*pfnPing)(const INLINETEST_SONAR_PING* pPing));
void T_INLINETEST_vMSSTestResults(S32 result, S32 position);
// The Bluetooth library's device iteration callback: true when adapter devId has a connection to
// the address that arg points at (a bdaddr_t).
int find_conn(int s, int dev_id, long arg);

// The layer IN_LINE_TEST_LAYER (view task).
void T_INLINETEST_vDrawTestLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_INLINETEST_vDisplayMMC_TestResults(BITMAP* pBitmap);

// For fuzzing: programs the task would start (the "l" command's words, md5sum, uname) go to this
// function instead, which returns their exit status; null runs them.
typedef int (*INLINETEST_PROGRAM_RUNNER)(const char* const* argv);
void T_INLINETEST_vSetProgramRunner(INLINETEST_PROGRAM_RUNNER pfnRunner);

// For tests: the task's state as at process start.
void T_INLINETEST_vResetForTest(void);
// For tests: the current test, its result and the stored limits.
TEST_TYPE T_INLINETEST_eCurrentTest(void);
TEST_RESULT T_INLINETEST_eTestResult(void);
const V3_TEST_PARAMETERS* T_INLINETEST_pTestParams(void);
SONAR_DISPLAY_DATA T_INLINETEST_sSonarData(void);
