#include "platform/dd_lcd.h"

#include <string.h>

#include <algorithm>

#include "platform/dd_util.h"

omapfb_osal_surface_t g_lcdSurface;
DISPLAY_BUF g_displayBuffers[OMAPFB_PAGES];
S32 frame_buffer_fd = 0;

namespace {

constexpr int kColourKey = 0x8401;

DISPLAY_BUF* pageOf(const U32* p) {
    for (DISPLAY_BUF& b : g_displayBuffers) {
        if (b.buf.buffer && reinterpret_cast<const U8*>(p) == b.buf.buffer) return &b;
    }
    return nullptr;
}

DISPLAY_BUF* pageOnDisplay() {
    for (DISPLAY_BUF& b : g_displayBuffers) {
        if (b.bufferStatus == BUFFER_IS_ON_DISPLAY) return &b;
    }
    return nullptr;
}

}  // namespace

void DD_LCD_vInit(void) {
    if (omapfb_open(&g_lcdSurface) != 0) return;
    if (omapfb_start(&g_lcdSurface) != 0) {
        omapfb_close(&g_lcdSurface);
        return;
    }
    omapfb_set_chromakey(&g_lcdSurface, kColourKey);
    frame_buffer_fd = 1;
    for (DISPLAY_BUF& b : g_displayBuffers) {
        b.bufferStatus = BUFFER_IS_IDLE;
        omapfb_getpbuff(&g_lcdSurface, &b.buf);
    }
}

U32* DD_LCD_pu32GetDisplayBuffer(void) {
    for (DISPLAY_BUF& b : g_displayBuffers) {
        if (b.bufferStatus == BUFFER_IS_IDLE) {
            b.bufferStatus = BUFFER_IS_ALLOCATED;
            return reinterpret_cast<U32*>(b.buf.buffer);
        }
    }
    return nullptr;
}

void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer) {
    for (DISPLAY_BUF& b : g_displayBuffers) {
        if (b.buf.buffer && reinterpret_cast<U8*>(pu32Buffer) == b.buf.buffer)
            b.bufferStatus = BUFFER_IS_IDLE;
    }
}

// Finished child processes are left to the code that started them: collecting any child here
// would take exit statuses that others wait for.
void DD_LCD_vDisplayScreen(U32* pu32ScreenBuffer) {
    if (frame_buffer_fd != 1) return;
    if (DISPLAY_BUF* page = pageOf(pu32ScreenBuffer)) {
        if (page->bufferStatus == BUFFER_IS_ON_DISPLAY) return;
        if (DISPLAY_BUF* shown = pageOnDisplay()) shown->bufferStatus = BUFFER_IS_IDLE;
        page->bufferStatus = BUFFER_IS_ON_DISPLAY;
        omapfb_putpbuff(&g_lcdSurface, &page->buf);
        return;
    }
    if (DISPLAY_BUF* shown = pageOnDisplay()) {
        // The caller's buffer holds one screen; a wider device line never reads past it.
        const U32 bytes = std::min((U32)g_lcdSurface.s.displaySize, DD_LCD_SCREEN_BYTES);
        DD_UTIL_Memcpy(shown->buf.buffer, pu32ScreenBuffer, bytes);
        omapfb_refresh(&g_lcdSurface, shown->buf.buffer);
    }
}

U32* DD_LCD_pu32GetFrameBufferPointer(void) {
    DISPLAY_BUF* shown = pageOnDisplay();
    return shown ? reinterpret_cast<U32*>(shown->buf.buffer) : nullptr;
}

void DD_LCD_vScreenDump(U32* pu32Buffer) {
    if (DISPLAY_BUF* shown = pageOnDisplay())
        DD_UTIL_Memcpy(pu32Buffer, shown->buf.buffer, DD_LCD_SCREEN_BYTES);
}

void DD_LCD_vCLS(void) {
    static const U16 kClearColours[OMAPFB_PAGES] = {0, 0, 0, 0};
    for (int i = 0; i < OMAPFB_PAGES; i++) {
        U8* p = g_displayBuffers[i].buf.buffer;
        if (!p) continue;
        std::fill_n(reinterpret_cast<U16*>(p), g_lcdSurface.s.displaySize / 2, kClearColours[i]);
    }
    DD_LCD_vDisplayScreen(reinterpret_cast<U32*>(g_displayBuffers[0].buf.buffer));
}

void DD_LCD_vSetupPins(void) {}
void DD_LCD_vDisplayPowerOn(void) {}
void DD_LCD_vDisplayPowerOff(void) {}
void DD_LCD_vLCDPowerOn(void) {}
void DD_LCD_vLCDPowerOff(void) {}
void DD_LCD_vEnable(void) {}
void DD_LCD_vDisable(void) {}
void DD_LCD_vDisplayOn(void) {}
void DD_LCD_vDisplayOff(void) {}
void DD_LCD_vSetVCom(float) {}
