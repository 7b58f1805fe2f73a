#pragma once
// The display as the rest of the system reaches it. Drawing code leases a page, draws into it
// through a full-screen BITMAP and presents or releases it. Each call passes to its page-manager
// call (platform/dd_lcd.h), which says what it returns, blocks on, owns and locks.

#include "graphics/g_types.h"
#include "runtime/types.h"

// One screen of pixels as 32-bit words.
typedef U32 SCREEN_BUFFER[800 * 480 / 2];

void H_DISPLAY_vInitScreen(MBOX mailbox);
U32* H_DISPLAY_pu32GetDisplayBuffer(void);
void H_DISPLAY_vFreeDisplayBuffer(U32* pu32Buffer);
void H_DISPLAY_vDisplayBitmap(BITMAP* pBitmap);
// The page on display; null when none is shown.
SCREEN_BUFFER* H_DISPLAY_psbGetFrameBufferPointer(void);
void H_DISPLAY_vScreenDump(SCREEN_BUFFER* psbBuffer);
// Blanks the screen (DD_LCD_vCLS), then the panel hooks; no later frame is shown until set-up.
void H_DISPLAY_vPowerDown(void);
