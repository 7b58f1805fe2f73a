#pragma once
// Page manager of the display: four full-screen RGB565 pages that drawing code leases, draws
// off screen and presents (a page flip) or releases.
//
// Locking: one lock inside this module guards the page table, the surface and the set-up flag;
// every call below takes it itself, so any task may call them and no caller holds a lock of its
// own for them. No call waits for a page to come free. The globals are exposed for reading by
// tests and benchmarks on one thread; other code reaches the display only through the calls.
//
// Ownership: the pages belong to this module. A leased page is the leaser's to draw into until it
// presents or releases it; after a present it belongs to the display again, and its pointer must
// not be written. Pointers to pages stay valid until DD_LCD_vClose or the next DD_LCD_vInit.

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

// Opens and maps the device (the memory stand-in when there is no frame buffer) and makes the
// four pages idle; nothing is on display afterwards. A display already set up is closed first.
// On failure the display stays unavailable: leases give null, presents show nothing. Does not
// wait for the display. Called by the display task at its start.
void DD_LCD_vInit(void);
// Unmaps and closes the device and forgets the pages; every page pointer handed out becomes
// invalid. Only once no task draws any more (tests, the end of a run).
void DD_LCD_vClose(void);
// Leases the first idle page: its pixels, or null when the display is not set up, has been
// blanked for power-down, or no page is idle (the caller then skips its frame). Never waits.
U32* DD_LCD_pu32GetDisplayBuffer(void);
// From now on every leased page is first filled with that RGB565 colour (bFill FALSE: leased
// pages keep their older frame, as on the unit). For checks that a frame paints its whole page.
void DD_LCD_vFillLeasedPages(BOOLEAN bFill, U16 u16Colour);
// Makes every page at that address idle, the page on display included; other addresses change
// nothing. Never waits.
void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer);
// A page is flipped to: the page on display before goes idle, and the call blocks for the flip
// and the vertical-sync wait while it holds the lock. Any other buffer must hold a whole screen
// (DD_LCD_SCREEN_BYTES); it is copied into the page on display without a flip. Shows nothing
// before set-up, after the power-down blanking, or (for a copy) while no page is on display.
void DD_LCD_vDisplayScreen(U32* pu32ScreenBuffer);
// The page on display, or null. Its pixels may change once another page has been presented and
// this one leased again: read them through DD_LCD_vScreenDump.
U32* DD_LCD_pu32GetFrameBufferPointer(void);
// Copies the page on display (DD_LCD_SCREEN_BYTES) into pu32Buffer, atomically with respect to
// presents; copies nothing while no page is on display. Never waits for the display.
void DD_LCD_vScreenDump(U32* pu32Buffer);
// Power-down blanking: every page that no task holds leased turns black and the first of them is
// shown (none when all are leased); leased pages are left to their leasers. From then on nothing
// is leased or presented until the next DD_LCD_vInit, so that no frame drawn meanwhile reaches
// the screen. Blocks for the flip. Nothing happens before set-up.
void DD_LCD_vCLS(void);

// Panel hooks; the board needs no action for them. They never block.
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
