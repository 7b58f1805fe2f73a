#include "storage/u_inlinetest.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_string.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/t_nvram.h"
#include "runtime/u_hook.h"
#include "runtime/u_mail.h"
#include "storage/t_inlinetest_internal.h"

using namespace inlinetest;

namespace {
U_HOOK<DRAW_FUNCTION> s_SplashScreen;
}  // namespace

void U_INLINETEST_vSetSplashScreenDraw(DRAW_FUNCTION* pfnDraw) {
    s_SplashScreen.vSet(pfnDraw);
}

void U_INLINETEST_vDrawStatusMessage(BITMAP* pBitmap, const char* text) {
    U_DIALOG_vDrawDialog(pBitmap, text, U_MENU_pBold17(), nullptr, nullptr, JUSTIFICATION_CENTER,
                         JUSTIFICATION_SCREEN_CENTER);
}

void U_INLINETEST_vDrawKeyMessage(BITMAP* pBitmap, const char* prompt, const char* lastAction,
                                  const char* prevAction) {
    U_INLINETEST_vDrawStatusMessage(pBitmap, prompt);
    POINT at = {2, 28};
    const U32 h =
        U_DIALOG_u32DrawMessageBlock(pBitmap, lastAction, U_MENU_pBold17(), 0, JUSTIFICATION_LEFT,
                                     JUSTIFICATION_TOP, &at, 800, COLOR_colEntry(35), COLOR_colEntry(32));
    at.y -= (PIXEL)h;
    U_DIALOG_u32DrawMessageBlock(pBitmap, prevAction, U_MENU_pBold17(), 0, JUSTIFICATION_LEFT,
                                 JUSTIFICATION_TOP, &at, 800, COLOR_colEntry(35), COLOR_colEntry(32));
}

void U_INLINETEST_vDrawSonarData(BITMAP* pBitmap, const char* text, U32 line) {
    const FONT_DEF* font = U_MENU_pBold17();
    U32 width = G_STRING_u32GetWidth(font, text) + 8;
    if (pBitmap->pixels_wide > 2 && width > (U32)pBitmap->pixels_wide - 2)
        width = (U32)pBitmap->pixels_wide - 2;
    POINT at = {0, pBitmap->s32ClipTop - pBitmap->pixels_high * ((S32)line - 1) / 8 - 2};
    U_DIALOG_vDrawMessageBlockOutlined(pBitmap, text, font, 0, JUSTIFICATION_CENTER, JUSTIFICATION_TOP, &at,
                                       width, COLOR_colEntry(35), COLOR_colEntry(32), COLOR_colEntry(32));
}

BOOLEAN U_INLINETEST_bWriteSonarData(SONAR_DATA_BLOCK* pBlock) {
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (nvr == 0) return FALSE;
    auto* m = U_MAIL_pNew<MSG_WRITE_SONAR_DATA>(CMD_ID_WRITE_SONAR_DATA);
    m->pSonarData = pBlock;
    L_MBOX_SendWait(nvr, &m->Header.msghdr, 3, SEMA_TEST_PARAMS);
    const BOOLEAN ok = m->bSuccess;
    H_MEMORY_vFree(m);
    return ok;
}

// ---- Older stored records ------------------------------------------------------------------------

namespace {

template <int BEAMS>
struct BEAM_DATA_OLD {
    U32 iNumberOfBeam;
    U32 iTransmittFrequency[BEAMS];
    U32 iSonarMinTestDepth[BEAMS];
    U32 iSonarMaxTestDepth[BEAMS];
    U32 iSonarMinPeakReturn[BEAMS];
    U32 iSonarMaxPeakReturn[BEAMS];
    U32 iSonarMaxTestNoiseFloor[BEAMS];
    char aSwitch[BEAMS][24];
};

template <int BEAMS>
struct HEAD_OLD {
    U32 iNumberOfBeams;
    U32 iNumberOfBeamRelatedParameters;
    BEAM_DATA_OLD<BEAMS> MyBeamData;
    float fSpeedMinTestSpeed, fSpeedMaxTestSpeed;
    float fWaterTemperatureMinTestWaterTemp, fWaterTemperatureMaxTestWaterTemp;
    float fLcdTemperatureMinTestLcdTemp, fLcdTemperatureMaxTestLcdTemp;
    float fBatteryVoltageMinTestBatteryVoltage, fBatteryVoltageMaxTestBatteryVoltage;
    U8 cUnitType[10];
    U32 UnitMODEL_TYPE;
    U16 iFactoryContrast;
    U16 iTestType;
};

typedef HEAD_OLD<5> V1_TEST_PARAMETERS;

struct V2_TEST_PARAMETERS : HEAD_OLD<8> {
    U8 maxCNOvalue, minCNOvalue, satelliteNo;
    U32 u32factoryVcom;
    U8 GPSInternal;
    U32 eCountry;
    float fWaterTempMinTestAuxWaterTemp, fWaterTempMaxTestAuxWaterTemp;
    U8 bandwidth;
};

static_assert(sizeof(V1_TEST_PARAMETERS) == 304, "the first stored form is 304 bytes");
static_assert(sizeof(V2_TEST_PARAMETERS) == 476, "the second stored form is 476 bytes");

// The receivers of the beams as the unit's beam order has them.
const S16 kV2Receivers[8] = {0, 0, 1, 1, 2, 2, 0, 0};

void widen(const V1_TEST_PARAMETERS& v1, V2_TEST_PARAMETERS* v2) {
    memset(v2, 0, sizeof *v2);
    v2->iNumberOfBeams = v1.iNumberOfBeams;
    v2->iNumberOfBeamRelatedParameters = v1.iNumberOfBeamRelatedParameters;
    v2->MyBeamData.iNumberOfBeam = v1.MyBeamData.iNumberOfBeam;
    for (int b = 0; b < 5; b++) {
        v2->MyBeamData.iTransmittFrequency[b] = v1.MyBeamData.iTransmittFrequency[b];
        v2->MyBeamData.iSonarMinTestDepth[b] = v1.MyBeamData.iSonarMinTestDepth[b];
        v2->MyBeamData.iSonarMaxTestDepth[b] = v1.MyBeamData.iSonarMaxTestDepth[b];
        v2->MyBeamData.iSonarMinPeakReturn[b] = v1.MyBeamData.iSonarMinPeakReturn[b];
        v2->MyBeamData.iSonarMaxPeakReturn[b] = v1.MyBeamData.iSonarMaxPeakReturn[b];
        v2->MyBeamData.iSonarMaxTestNoiseFloor[b] = v1.MyBeamData.iSonarMaxTestNoiseFloor[b];
        memcpy(v2->MyBeamData.aSwitch[b], v1.MyBeamData.aSwitch[b], 24);
    }
    memcpy(&v2->fSpeedMinTestSpeed, &v1.fSpeedMinTestSpeed,
           sizeof(V1_TEST_PARAMETERS) - offsetof(V1_TEST_PARAMETERS, fSpeedMinTestSpeed));
}

// A stored float outside what a limit can hold gives 0, not an undefined conversion.
S16 cut(float f) {
    return f == f && f > -32768.0f && f < 32768.0f ? (S16)f : 0;
}

void convert(const V2_TEST_PARAMETERS& v2, V3_TEST_PARAMETERS* p) {
    memset(p, 0, sizeof *p);
    p->u32Version_X10 = 30;
    p->s16SatelliteNo = v2.satelliteNo;
    p->s16MinCNOvalue = v2.minCNOvalue;
    p->s16MaxCNOvalue = v2.maxCNOvalue;
    p->u8NumberSonarBeams = (U8)v2.iNumberOfBeams;
    p->s16MinSpeed = cut(v2.fSpeedMinTestSpeed);
    p->s16MaxSpeed = cut(v2.fSpeedMaxTestSpeed);
    p->s16MinVoltage = cut(v2.fBatteryVoltageMinTestBatteryVoltage);
    p->s16MaxVoltage = cut(v2.fBatteryVoltageMaxTestBatteryVoltage);
    p->s16MinTransducerTemp = cut(v2.fWaterTemperatureMinTestWaterTemp);
    p->s16MaxTransducerTemp = cut(v2.fWaterTemperatureMaxTestWaterTemp);
    p->s16MinPaddleWheelTemp = cut(v2.fWaterTempMinTestAuxWaterTemp);
    p->s16MaxPaddleWheelTemp = cut(v2.fWaterTempMaxTestAuxWaterTemp);
    p->u8NumberMMC_Slots = 1;
    for (int b = 0; b < 8; b++) {
        V3_BEAM_DATA& row = p->aBeamData[b];
        row.s16TransmitFrequency = (S16)v2.MyBeamData.iTransmittFrequency[b];
        row.s16MinDepth = (S16)v2.MyBeamData.iSonarMinTestDepth[b];
        row.s16MaxDepth = (S16)v2.MyBeamData.iSonarMaxTestDepth[b];
        row.s16MinSignalLevel = (S16)v2.MyBeamData.iSonarMinPeakReturn[b];
        row.s16MaxSignalLevel = (S16)v2.MyBeamData.iSonarMaxPeakReturn[b];
        row.s16NoiseFloor = (S16)v2.MyBeamData.iSonarMaxTestNoiseFloor[b];
        row.s16Bandwidth = v2.bandwidth;
        row.s16RecieverNumber = kV2Receivers[b];
    }
}

}  // namespace

void U_INLINETEST_vConvertStoredBlock(SONAR_DATA_BLOCK* pBlock, V3_TEST_PARAMETERS* pParams) {
    U8* bytes = reinterpret_cast<U8*>(pBlock);
    U32 version = 0;
    memcpy(&version, bytes, sizeof version);
    if (version <= 9) {
        int used = (int)sizeof(SONAR_DATA_BLOCK);
        while (used > 0 && bytes[used - 1] == 0) used--;
        V2_TEST_PARAMETERS v2;
        if (used > 300) {
            memcpy(&v2, bytes, sizeof v2);
        } else {
            V1_TEST_PARAMETERS v1;
            memcpy(&v1, bytes, sizeof v1);
            widen(v1, &v2);
        }
        V3_TEST_PARAMETERS v3;
        convert(v2, &v3);
        memcpy(bytes, &v3, sizeof v3);
    }
    memcpy(pParams, bytes, sizeof *pParams);
}

void U_INLINETEST_vLoadTestParametersUserTest(V3_TEST_PARAMETERS* pParams) {
    SONAR_DATA_BLOCK* block = static_cast<SONAR_DATA_BLOCK*>(H_MEMORY_pvCalloc(1, sizeof(SONAR_DATA_BLOCK)));
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (nvr != 0) {
        auto* m = U_MAIL_pNew<MSG_READ_SONAR_DATA>(CMD_ID_READ_SONAR_DATA);
        m->pSonarData = block;
        L_MBOX_SendWait(nvr, &m->Header.msghdr, 3, SEMA_TEST_PARAMS);
        H_MEMORY_vFree(m);
    }
    U_INLINETEST_vConvertStoredBlock(block, pParams);
    H_MEMORY_vFree(block);
}

// ---- The test screen -----------------------------------------------------------------------------

namespace {

const char* const kPrompts[26] = {
    "Press VIEW Key.",           "Release VIEW Key.",         "Press MENU Key.",
    "Release MENU Key.",         "Press EXIT Key.",           "Release EXIT Key.",
    "Press POWER Key.",          "Release POWER Key.",        "Press GO TO Key.",
    "Release GO TO Key.",        "Press MARK Key.",           "Release MARK Key.",
    "Press INFO Key.",           "Release INFO To Key.",      "Press Zoom Out (-) Key.",
    "Release Zoom Out (-) Key.", "Press Zoom In (+) Key.",    "Release Zoom In (+) Key.",
    "Press Cursor North Key.",   "Release Cursor North Key.", "Press Cursor South Key.",
    "Release Cursor South Key.", "Press Cursor East Key.",    "Release Cursor East Key.",
    "Press Cursor West Key.",    "Release Cursor West Key.",
};

const char* resultWord(TEST_RESULT r) {
    return r == PENDING ? "PENDING" : (r == PASS ? "PASS" : (r == FAIL ? "FAIL" : ""));
}

void outlinedBlock(BITMAP* b, const char* text, U32 gap, JUSTIFICATION box, PIXEL y, COLOR outline) {
    POINT at = {5, y};
    U_DIALOG_vDrawMessageBlockOutlined(b, text, U_MENU_pBold17(), gap, JUSTIFICATION_CENTER, box, &at, 790,
                                       COLOR_colEntry(35), COLOR_colEntry(32), outline);
}

void bypassLine(BITMAP* b) {
    if (s_eTestControl != PC_DRIVEN_TEST)
        outlinedBlock(b, "Press Menu to bypass this test", 0, JUSTIFICATION_BOTTOM, 0, COLOR_colEntry(130));
}

void valueText(char* out, size_t n, const char* label, TEST_RESULT r) {
    if (r == PENDING)
        snprintf(out, n, "%sMissing", label);
    else
        snprintf(out, n, "%s%d--%s", label, (int)s_u32DisplayValue.load(), resultWord(r));
}

void drawSonar(BITMAP* b) {
    const U8 row = s_CurrentBeam < kBeamRows ? s_CurrentBeam.load() : 0;
    char line[120];
    snprintf(line, sizeof line, "%s %d %s %s", "Sonar Frequency   ",
             (int)s_testParams.aBeamData[row].s16TransmitFrequency, aBeamOrder[row].freqString,
             aBeamOrder[row].beamDisplayNumber);
    U_INLINETEST_vDrawSonarData(b, line, 1);
    const SONAR_DISPLAY_DATA& d = s_sonarCurrentDisplayData;
    snprintf(line, sizeof line, "Depth   %d   %s", (int)d.u16Depth, d.bDepthPass ? "PASS" : "FAIL");
    U_INLINETEST_vDrawSonarData(b, line, 5);
    snprintf(line, sizeof line, "Signal   %d   %s", (int)d.u16Signal, d.bSignalPass ? "PASS" : "FAIL");
    U_INLINETEST_vDrawSonarData(b, line, 6);
    snprintf(line, sizeof line, "Noise   %d   %s", (int)d.u16Noise, d.bNoisePass ? "PASS" : "FAIL");
    U_INLINETEST_vDrawSonarData(b, line, 7);
}

}  // namespace

void T_INLINETEST_vDisplayMMC_TestResults(BITMAP* pBitmap) {
    const TEST_TYPE test = s_eCurrentTest;
    const S32 r = s_eTestResult;
    const char* tail;
    if (test == TESTING_MMC)
        tail = r == PENDING ? "-- Card Not Found!"
               : r == PASS  ? "-- PASS"
               : r == 3     ? "-- FAIL on write"
                            : "-- FAIL on read";
    else
        tail = r == PENDING ? "-- Card in Unit!" : "-- PASS!";
    const U32 slot = s_u32DisplayValue;
    char line[96];
    snprintf(line, sizeof line, "%sMMC Test %s", slot == 0 ? "Left " : (slot == 1 ? "Right " : ""), tail);
    outlinedBlock(pBitmap, line, 0, JUSTIFICATION_CENTER, 240, COLOR_colEntry(130));
    bypassLine(pBitmap);
}

void T_INLINETEST_vDrawTestLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    L_MUTEX_LockWait(RES_INLINETEST);
    G_BMP_vSet(pBitmap, COLOR_colEntry(35));
    const TEST_RESULT r = s_eTestResult;
    const char* word = resultWord(r);
    char line[240];
    switch (s_eCurrentTest.load()) {
        case TESTING_KEYPAD: {
            const S32 step = s_eCurrentKey;
            if (step < 0 || step > TESTING_KEY_CURSOR_WEST_UP) break;
            U_INLINETEST_vDrawKeyMessage(pBitmap, kPrompts[step], s_strLastKeyAction, s_strPrevKeyAction);
            if (step == TESTING_KEY_INFO_UP) {
                T_INLINETEST_vSendString("Release INFO Key");
            } else {
                snprintf(line, sizeof line, "%s", kPrompts[step]);
                line[strlen(line) - 1] = 0;
                T_INLINETEST_vSendString(line);
            }
            break;
        }
        case TESTING_DISPLAY:
            if (s_s32DisplaySplash) {
                s_SplashScreen(pBitmap, psWindowSpec);
            } else {
                static const COLOR kCycle[4] = {0x001F, 0x07E0, 0xF800, 0x0000};
                const S32 fixed = s_s32DisplayColor;
                const COLOR c = fixed == -1 ? kCycle[(U32)s_s32DisplayNextColor.load() % 4] : (COLOR)fixed;
                POINT origin = {0, 0};
                G_BOX_vDrawFilled(pBitmap, c, &origin, 800, 480);
            }
            break;
        case TESTING_BACK_LIGHT:
            U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Back Light ");
            break;
        case TESTING_BUZZER:
            U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Audio Press MENU if Good");
            break;
        case TESTING_SONAR:
            drawSonar(pBitmap);
            break;
        case TESTING_SPEED:
            valueText(line, sizeof line, "Speed = ", r);
            U_INLINETEST_vDrawStatusMessage(pBitmap, line);
            bypassLine(pBitmap);
            break;
        case TESTING_TRANSDUCER_WATER_TEMPERATURE:
        case TESTING_SPEED_WATER_TEMPERATURE: {
            const bool transducer = s_eCurrentTest == TESTING_TRANSDUCER_WATER_TEMPERATURE;
            valueText(line, sizeof line,
                      transducer ? "Water Temp. from Transducer = " : "Water Temp. from Speed Port = ", r);
            outlinedBlock(pBitmap, line, transducer ? 0 : 3, JUSTIFICATION_CENTER, 240, COLOR_colEntry(32));
            bypassLine(pBitmap);
            break;
        }
        case TESTING_BATTERY_VOLTAGE:
            if (r == PENDING)
                snprintf(line, sizeof line, "Battery Voltage = ");
            else
                snprintf(line, sizeof line, "Battery Voltage = %d--%s", (int)s_u32DisplayValue.load(), word);
            U_INLINETEST_vDrawStatusMessage(pBitmap, line);
            break;
        case TESTING_NAND_MAP:
        case TESTING_NAND_SIM:
            snprintf(line, sizeof line, "%s%s",
                     s_eCurrentTest == TESTING_NAND_MAP ? "NAND Map Test " : "NAND Simulator Test ", word);
            U_INLINETEST_vDrawStatusMessage(pBitmap, line);
            break;
        case TESTING_INTERNAL_GPS:
            valueText(line, sizeof line, "GPS CNO Average = ", r);
            U_INLINETEST_vDrawStatusMessage(pBitmap, line);
            break;
        case TESTING_MMC:
        case TESTING_IF_MMC_CARD_PRESENT:
            T_INLINETEST_vDisplayMMC_TestResults(pBitmap);
            break;
        case TESTING_EXTERNAL_NMEA:
        case TEST_TRANSDUCER_ID:
        case TESTING_MFI:
        case TESTING_BLUETOOTH:
        case TESTING_WIRELESS: {
            const TEST_TYPE t = s_eCurrentTest;
            const char* label = t == TESTING_EXTERNAL_NMEA ? "External NMEA Test "
                                : t == TEST_TRANSDUCER_ID  ? "Transducer ID Test "
                                : t == TESTING_MFI         ? "MFI Chip Test "
                                : t == TESTING_BLUETOOTH   ? "Bluetooth Test "
                                                           : "Wifi Test ";
            snprintf(line, sizeof line, "%s%s", label, word);
            U_INLINETEST_vDrawStatusMessage(pBitmap, line);
            break;
        }
        case TESTING_FINISHED_PASS:
            U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Passed");
            break;
        case TESTING_FINISHED_FAIL:
            U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Failed");
            break;
        default:
            U_INLINETEST_vDrawStatusMessage(pBitmap, s_strStartingTest);
            break;
    }
    L_MUTEX_Unlock(RES_INLINETEST);
}
