#pragma once
// Page manager of the display: four full-screen RGB565 pages that drawing code leases, draws
// off screen and presents (a page flip) or releases. No lock guards the page table: leases,
// releases and presents run in the threads of their callers.

#include "platform/omapfb.h"
#include "runtime/types.h"

typedef enum {
    BUFFER_IS_ON_DISPLAY = 1,
    BUFFER_IS_IDLE = 2,
    BUFFER_IS_ALLOCATED = 3,
    BUFFER_IS_WAITING_TO_BE_DISPLAYED = 4,
} DISPLAY_BUFFER_STATUS;

typedef struct {
    osal_buf_t buf;
    DISPLAY_BUFFER_STATUS bufferStatus;
} DISPLAY_BUF;

// Bytes of one screen as the screen dump copies it.
constexpr U32 DD_LCD_SCREEN_BYTES = 800 * 480 * 2;

extern omapfb_osal_surface_t g_lcdSurface;
extern DISPLAY_BUF g_displayBuffers[OMAPFB_PAGES];
// 1 once the device is set up; presents show nothing otherwise.
extern S32 frame_buffer_fd;

void DD_LCD_vInit(void);
// Null when no page is idle; the caller skips its frame.
U32* DD_LCD_pu32GetDisplayBuffer(void);
void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer);
// A page is flipped to; any other buffer is copied into the page on display.
void DD_LCD_vDisplayScreen(U32* pu32ScreenBuffer);
U32* DD_LCD_pu32GetFrameBufferPointer(void);
void DD_LCD_vScreenDump(U32* pu32Buffer);
// All pages black, page 0 shown.
void DD_LCD_vCLS(void);

// Panel hooks; the board needs no action for them.
void DD_LCD_vSetupPins(void);
void DD_LCD_vDisplayPowerOn(void);
void DD_LCD_vDisplayPowerOff(void);
void DD_LCD_vLCDPowerOn(void);
void DD_LCD_vLCDPowerOff(void);
void DD_LCD_vEnable(void);
void DD_LCD_vDisable(void);
void DD_LCD_vDisplayOn(void);
void DD_LCD_vDisplayOff(void);
void DD_LCD_vSetVCom(float fDutyCycle);
