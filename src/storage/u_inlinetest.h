#pragma once
// The factory test screen's drawing helpers and the stored test record: the 508-byte sonar data
// block of the settings-store task, whose first 264 bytes are the limits of the last run.

#include "graphics/g_types.h"
#include "runtime/h_nvram.h"
#include "runtime/types.h"
#include "storage/t_inlinetest.h"

// The start-up task's splash screen, which the display test shows; the start-up task hands its draw
// function down at its start. Nothing is drawn while it is unset.
void U_INLINETEST_vSetSplashScreenDraw(DRAW_FUNCTION* pfnDraw);
// One centred dialog in the middle of the screen.
void U_INLINETEST_vDrawStatusMessage(BITMAP* pBitmap, const char* text);
// The prompt as a status message, the last key action from (2, 28) and the previous one below it.
void U_INLINETEST_vDrawKeyMessage(BITMAP* pBitmap, const char* prompt, const char* lastAction,
                                  const char* prevAction);
// One line (1 to 8) of sonar data in an outlined box.
void U_INLINETEST_vDrawSonarData(BITMAP* pBitmap, const char* text, U32 line);
// Stores the block through the settings-store task ("TNVR"); false without it or on failure.
BOOLEAN U_INLINETEST_bWriteSonarData(SONAR_DATA_BLOCK* pBlock);
// The stored record as a V3 record, older forms converted. Nothing calls it in the unit.
void U_INLINETEST_vLoadTestParametersUserTest(V3_TEST_PARAMETERS* pParams);
// The conversion on a block in memory (the loader's second half).
void U_INLINETEST_vConvertStoredBlock(SONAR_DATA_BLOCK* pBlock, V3_TEST_PARAMETERS* pParams);
