#pragma once
// Device layer of the display: the Linux frame buffer as a surface of four pages stacked in a
// virtual screen four pages tall, one of them scanned out at a time, chosen by panning.
// When the device does not open as a frame buffer, the PC stand-in (dd_display_pc.h) plays the
// device: same ioctls, pages in memory.

#include <linux/fb.h>

#include "runtime/types.h"

constexpr int OMAPFB_PAGES = 4;

typedef enum {
    OSAL_VIDEO_RGB24,
    OSAL_VIDEO_ARGB32,
    OSAL_VIDEO_RGBA32,
    OSAL_VIDEO_RGB565,
    OSAL_VIDEO_YCBCR,
} osalcolorspaceenum_t;

typedef struct {
    U8* virtDisplays[OMAPFB_PAGES];  // page bases inside the mapped memory
    S32 displaySize;                 // bytes of one page
    S32 fd;
} osal_surface_t;

typedef struct {
    osal_surface_t s;
    S32 displayIdx;  // page handed out next
    struct fb_var_screeninfo varInfo;
    struct fb_fix_screeninfo fixInfo;
} omapfb_osal_surface_t;

typedef struct {
    U8* buffer;
    S32 displayIdx;
} osal_buf_t;

// What the device layer needs of a frame-buffer device.
typedef struct {
    int (*open)(const char* path);
    int (*ioctl)(int fd, unsigned long request, void* arg);
    void* (*map)(size_t length, int fd);  // null on failure
    int (*unmap)(void* address, size_t length);
    int (*close)(int fd);
    // Tells a device that does not scan out continuously that the visible page changed.
    void (*refresh)(const U8* page, U32 bytes);
    U32 u32PanSettleMicroseconds;
} OMAPFB_DEVICE;

extern omapfb_osal_surface_t* g_pS;
extern S32 g_offset;

int omapfb_open(omapfb_osal_surface_t* pS);
int omapfb_start(omapfb_osal_surface_t* pS);
void omapfb_set_chromakey(omapfb_osal_surface_t* pS, int chroma_val);
void omapfb_getpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf);
// Pans to the page and waits for the vertical sync.
void omapfb_putpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf);
void omapfb_close(omapfb_osal_surface_t* pS);
int xioctl_trace(int fd, unsigned long req, const char* reqstr, void* arg);
int omapfb_setformat(omapfb_osal_surface_t* pS, int w, int h, osalcolorspaceenum_t pixfmt);
void omapfb_dump(omapfb_osal_surface_t* pS);
void omapfb_pan(omapfb_osal_surface_t* pS, int xoffset, int yoffset);
void omapfb_fillrgb(omapfb_osal_surface_t* pS, uint32_t rgbValue);
int omapfb_stop(omapfb_osal_surface_t* pS);
// The visible page was written in place.
void omapfb_refresh(omapfb_osal_surface_t* pS, const U8* page);

// True when the stand-in plays the device.
BOOLEAN omapfb_bStandIn(void);
