#include "platform/dd_lcd.h"

#include <string.h>

#include <algorithm>
#include <mutex>

#include "platform/dd_util.h"

omapfb_osal_surface_t g_lcdSurface;
DISPLAY_BUF g_displayBuffers[OMAPFB_PAGES];
S32 frame_buffer_fd = 0;

namespace {

constexpr int kColourKey = 0x8401;

// The display task sets up and blanks, the view task and the snapshot code lease, draw and
// present: every use of the page table, the surface and the flags goes through this lock.
std::mutex s_lock;
// The descriptor that set-up opened; -1 while the display is not set up.
S32 s_s32SetUpFd = -1;
// After the power-down blanking nothing is leased or presented until the next set-up.
bool s_bBlanked = false;
bool s_bFillLeased = false;
U16 s_u16LeaseFill = 0;

// Set up by this driver and still holding its own descriptor and pages.
bool ready() {
    if (frame_buffer_fd != 1 || s_s32SetUpFd < 0 || g_lcdSurface.s.fd != s_s32SetUpFd) return false;
    for (const DISPLAY_BUF& b : g_displayBuffers) {
        if (!b.buf.buffer) return false;
    }
    return true;
}

void forgetPages() {
    for (DISPLAY_BUF& b : g_displayBuffers) b = DISPLAY_BUF{};
    frame_buffer_fd = 0;
    s_s32SetUpFd = -1;
    s_bBlanked = false;
}

void closeDevice() {
    if (s_s32SetUpFd >= 0) {
        omapfb_stop(&g_lcdSurface);
        omapfb_close(&g_lcdSurface);
    }
    forgetPages();
    g_lcdSurface.s.fd = -1;
}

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

// Finished child processes are left to the code that started them: collecting any child here
// would take exit statuses that others wait for.
void present(U32* pu32ScreenBuffer) {
    if (!ready() || s_bBlanked) return;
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

}  // namespace

void DD_LCD_vInit(void) {
    std::lock_guard<std::mutex> g(s_lock);
    // A second set-up starts afresh rather than keep pages of the earlier one.
    closeDevice();
    if (omapfb_open(&g_lcdSurface) != 0) {
        if (g_lcdSurface.s.fd >= 0) omapfb_close(&g_lcdSurface);
        g_lcdSurface.s.fd = -1;
        return;
    }
    if (omapfb_start(&g_lcdSurface) != 0) {
        omapfb_close(&g_lcdSurface);
        g_lcdSurface.s.fd = -1;
        return;
    }
    omapfb_set_chromakey(&g_lcdSurface, kColourKey);
    frame_buffer_fd = 1;
    s_s32SetUpFd = g_lcdSurface.s.fd;
    for (DISPLAY_BUF& b : g_displayBuffers) {
        b.bufferStatus = BUFFER_IS_IDLE;
        omapfb_getpbuff(&g_lcdSurface, &b.buf);
    }
}

void DD_LCD_vClose(void) {
    std::lock_guard<std::mutex> g(s_lock);
    closeDevice();
}

U32* DD_LCD_pu32GetDisplayBuffer(void) {
    std::lock_guard<std::mutex> g(s_lock);
    if (!ready() || s_bBlanked) return nullptr;
    for (DISPLAY_BUF& b : g_displayBuffers) {
        if (b.bufferStatus == BUFFER_IS_IDLE) {
            b.bufferStatus = BUFFER_IS_ALLOCATED;
            if (s_bFillLeased)
                std::fill_n(reinterpret_cast<U16*>(b.buf.buffer), DD_LCD_SCREEN_BYTES / 2, s_u16LeaseFill);
            return reinterpret_cast<U32*>(b.buf.buffer);
        }
    }
    return nullptr;
}

void DD_LCD_vFillLeasedPages(BOOLEAN bFill, U16 u16Colour) {
    std::lock_guard<std::mutex> g(s_lock);
    s_bFillLeased = bFill;
    s_u16LeaseFill = u16Colour;
}

void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer) {
    std::lock_guard<std::mutex> g(s_lock);
    for (DISPLAY_BUF& b : g_displayBuffers) {
        if (b.buf.buffer && reinterpret_cast<U8*>(pu32Buffer) == b.buf.buffer)
            b.bufferStatus = BUFFER_IS_IDLE;
    }
}

void DD_LCD_vDisplayScreen(U32* pu32ScreenBuffer) {
    std::lock_guard<std::mutex> g(s_lock);
    present(pu32ScreenBuffer);
}

U32* DD_LCD_pu32GetFrameBufferPointer(void) {
    std::lock_guard<std::mutex> g(s_lock);
    DISPLAY_BUF* shown = pageOnDisplay();
    return shown ? reinterpret_cast<U32*>(shown->buf.buffer) : nullptr;
}

void DD_LCD_vScreenDump(U32* pu32Buffer) {
    std::lock_guard<std::mutex> g(s_lock);
    if (DISPLAY_BUF* shown = pageOnDisplay())
        DD_UTIL_Memcpy(pu32Buffer, shown->buf.buffer, DD_LCD_SCREEN_BYTES);
}

void DD_LCD_vCLS(void) {
    static const U16 kClearColours[OMAPFB_PAGES] = {0, 0, 0, 0};
    std::lock_guard<std::mutex> g(s_lock);
    if (!ready()) return;
    // A leased page is its leaser's to draw into without this lock: it is neither cleared nor
    // shown. Nothing is presented after the blanking, so what it is drawn with never shows.
    DISPLAY_BUF* blank = nullptr;
    for (int i = 0; i < OMAPFB_PAGES; i++) {
        DISPLAY_BUF& b = g_displayBuffers[i];
        if (b.bufferStatus == BUFFER_IS_ALLOCATED) continue;
        std::fill_n(reinterpret_cast<U16*>(b.buf.buffer), g_lcdSurface.s.displaySize / 2, kClearColours[i]);
        if (!blank) blank = &b;
    }
    if (blank) {
        s_bBlanked = false;
        present(reinterpret_cast<U32*>(blank->buf.buffer));
    }
    s_bBlanked = true;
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
