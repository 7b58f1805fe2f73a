/*
 * Passes display calls on to the LCD layer and keeps no state of its own; pointers are only recast
 * between 32-bit words and whole screens.
 */
#include "platform/h_display.h"

#include "platform/dd_lcd.h"

void H_DISPLAY_vInitScreen(MBOX) {
    DD_LCD_vInit();
    DD_LCD_vDisplayPowerOn();
}

U32* H_DISPLAY_pu32GetDisplayBuffer(void) {
    return DD_LCD_pu32GetDisplayBuffer();
}

void H_DISPLAY_vFreeDisplayBuffer(U32* pu32Buffer) {
    DD_LCD_vFreeDisplayBuffer(pu32Buffer);
}

// Only pBuffer is handed on.
void H_DISPLAY_vDisplayBitmap(BITMAP* pBitmap) {
    DD_LCD_vDisplayScreen(pBitmap->pBuffer);
}

SCREEN_BUFFER* H_DISPLAY_psbGetFrameBufferPointer(void) {
    return reinterpret_cast<SCREEN_BUFFER*>(DD_LCD_pu32GetFrameBufferPointer());
}

void H_DISPLAY_vScreenDump(SCREEN_BUFFER* psbBuffer) {
    DD_LCD_vScreenDump(reinterpret_cast<U32*>(psbBuffer));
}

// The screen is cleared while the display is still on.
void H_DISPLAY_vPowerDown(void) {
    DD_LCD_vCLS();
    DD_LCD_vDisplayOff();
    DD_LCD_vDisplayPowerOff();
    DD_LCD_vLCDPowerOff();
}
