/*
 * Drives a frame buffer, real or in memory, through the function table s_pDevice. omapfb_open
 * picks the device and sets the geometry, omapfb_setformat can change the pixel format, and
 * omapfb_start maps the memory and works out the page bases. Drawing then takes a page with
 * omapfb_getpbuff and shows it with omapfb_putpbuff, which pans to it. varInfo in the surface
 * mirrors the driver's settings and also records the offsets of the last pan.
 */
#include "platform/omapfb.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/omapfb.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/dd_display_pc.h"
#include "platform/dd_path.h"
#include "runtime/l_log.h"

// The surface last given to omapfb_open; omapfb_pan works on this one, not on its argument.
omapfb_osal_surface_t* g_pS = nullptr;
// Horizontal offset that pan() puts into each request, so a page flip keeps the offset set by
// omapfb_pan. Opening resets it to 0.
S32 g_offset = 0;

namespace {

constexpr unsigned long kGetColorKey = 0x40104F33;
constexpr unsigned long kSetColorKey = 0x40104F32;
static_assert(kGetColorKey == OMAPFB_GET_COLOR_KEY && kSetColorKey == OMAPFB_SET_COLOR_KEY,
              "colour-key requests of the omapfb driver");

int realOpen(const char* path) {
    return ::open(path, O_RDWR);
}
int realIoctl(int fd, unsigned long request, void* arg) {
    return ::ioctl(fd, request, arg);
}
void* realMap(size_t length, int fd) {
    // MAP_SHARED makes writes reach the device's memory. MAP_FAILED is not null, so it is
    // translated for the null test in omapfb_start.
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : p;
}
int realUnmap(void* address, size_t length) {
    return ::munmap(address, length);
}
int realClose(int fd) {
    return ::close(fd);
}

// There is no refresh function, so omapfb_refresh does nothing on this device. The last value is
// the pause in microseconds between a pan and the wait for vertical sync.
const OMAPFB_DEVICE kLinuxFrameBuffer = {realOpen, realIoctl, realMap, realUnmap, realClose, nullptr, 200};

// omapfb_open may replace this before opening; the calls that follow must use the same table, as
// the descriptor belongs to its device.
const OMAPFB_DEVICE* s_pDevice = &kLinuxFrameBuffer;
void* s_pMapping = nullptr;
size_t s_mappingSize = 0;

// Retries while interrupted; other failures are traced without the perror of xioctl_trace.
int retryIoctl(int fd, unsigned long req, void* arg) {
    int rc;
    do {
        rc = s_pDevice->ioctl(fd, req, arg);
    } while (rc == -1 && errno == EINTR);
    return rc;
}

int tracedIoctl(int fd, unsigned long req, const char* reqstr, void* arg) {
    int rc = retryIoctl(fd, req, arg);
    if (rc == -1) {
        // printf may change errno, so it is saved and put back for perror.
        int e = errno;
        printf("errno %d %s\n", e, reqstr);
        errno = e;
        perror(reqstr);
    }
    return rc;
}

// A device that opens and answers the fixed-information request is a frame buffer.
bool linuxFrameBufferPresent(const char* path) {
    int fd = ::open(path, O_RDWR);
    if (fd < 0) return false;
    struct fb_fix_screeninfo fix;
    int rc;
    do {
        rc = ::ioctl(fd, FBIOGET_FSCREENINFO, &fix);
    } while (rc == -1 && errno == EINTR);
    ::close(fd);
    return rc == 0;
}

// Both offsets are stored in varInfo before the request, so its yoffset tells which page was asked
// for last.
void pan(omapfb_osal_surface_t* pS, int yoffset) {
    pS->varInfo.xoffset = (U32)g_offset;
    pS->varInfo.yoffset = (U32)yoffset;
    tracedIoctl(pS->s.fd, FBIOPAN_DISPLAY, "FBIOPAN_DISPLAY", &pS->varInfo);
}

void flip(omapfb_osal_surface_t* pS, int page) {
    pan(pS, (int)pS->varInfo.yres * page);
    if (s_pDevice->u32PanSettleMicroseconds) usleep(s_pDevice->u32PanSettleMicroseconds);
    // The request takes a pointer to a 32-bit display number, here 0, so it needs a variable to
    // point to.
    U32 arg = 0;
    tracedIoctl(pS->s.fd, FBIO_WAITFORVSYNC, "FBIO_WAITFORVSYNC", &arg);
}

}  // namespace

BOOLEAN omapfb_bStandIn(void) {
    return s_pDevice != &kLinuxFrameBuffer;
}

int xioctl_trace(int fd, unsigned long req, const char* reqstr, void* arg) {
    int rc = retryIoctl(fd, req, arg);
    if (rc == -1) {
        int e = errno;
        printf("errno %d %s\n", e, reqstr);
        errno = e;
        perror(reqstr);
        return -1;
    }
    return rc;
}

int omapfb_open(omapfb_osal_surface_t* pS) {
    g_pS = pS;
    const std::string path = DD_PATH_sDevicePath("/dev/fb0");
    if (!linuxFrameBufferPresent(path.c_str())) {
        // The swap has to come before the open below, which already goes through the table.
        s_pDevice = DD_DISPLAY_PC_pDevice();
        log_me("no frame buffer at %s: display pages in memory", path.c_str());
    }
    pS->s.fd = s_pDevice->open(path.c_str());
    if (pS->s.fd < 0) {
        perror("omapfb_open");
        return -1;
    }
    if (tracedIoctl(pS->s.fd, FBIOGET_FSCREENINFO, "FBIOGET_FSCREENINFO", &pS->fixInfo) == -1) return -1;
    if (tracedIoctl(pS->s.fd, FBIOGET_VSCREENINFO, "FBIOGET_VSCREENINFO", &pS->varInfo) == -1) return -1;
    pS->displayIdx = 0;
    // The page size follows the visible height the device reported before the new geometry.
    pS->s.displaySize = (S32)(pS->varInfo.yres * pS->fixInfo.line_length);
    if (xioctl_trace(pS->s.fd, FBIOGET_VSCREENINFO, "FBIOGET_VSCREENINFO", &pS->varInfo) == -1) return -1;
    pS->varInfo.xres = 800;
    pS->varInfo.yres = 480;
    pS->varInfo.xres_virtual = 800;
    // 480 lines times four pages make 1920 virtual lines, the room that flip() pans within.
    pS->varInfo.yres_virtual = 480 * OMAPFB_PAGES;
    pS->varInfo.xoffset = 0;
    pS->varInfo.yoffset = 0;
    g_offset = 0;
    if (xioctl_trace(pS->s.fd, FBIOPUT_VSCREENINFO, "FBIOPUT_VSCREENINFO", &pS->varInfo) == -1) return -1;
    return 0;
}

// Needs the line length, virtual height and displaySize already settled by omapfb_open or
// omapfb_setformat. The page bases are computed once here, so a later format change does not move
// them.
int omapfb_start(omapfb_osal_surface_t* pS) {
    const size_t size = (size_t)pS->varInfo.yres_virtual * pS->fixInfo.line_length;
    U8* base = static_cast<U8*>(s_pDevice->map(size, pS->s.fd));
    if (!base) {
        perror("omapfb_start");
        return -1;
    }
    s_pMapping = base;
    s_mappingSize = size;
    // With 3200 bytes a line and 480 lines, displaySize is 1536000 and page 2 begins 3072000 bytes
    // into the mapping.
    for (int i = 0; i < OMAPFB_PAGES; i++)
        pS->s.virtDisplays[i] = base + (size_t)i * (size_t)pS->s.displaySize;
    return 0;
}

int omapfb_stop(omapfb_osal_surface_t* pS) {
    (void)pS;
    // With nothing mapped this succeeds at once. After a failed unmap the pointer is kept, so the
    // call can be repeated.
    if (s_pMapping && s_pDevice->unmap(s_pMapping, s_mappingSize) != 0) {
        perror("omapfb_stop");
        return -1;
    }
    s_pMapping = nullptr;
    return 0;
}

void omapfb_close(omapfb_osal_surface_t* pS) {
    s_pDevice->close(pS->s.fd);
}

void omapfb_set_chromakey(omapfb_osal_surface_t* pS, int chroma_val) {
    struct omapfb_color_key key;
    // Zeroed first so that the set request below sends defined values even when reading the
    // current key fails. When the read succeeds, the fields not changed here go back as the driver
    // gave them.
    memset(&key, 0, sizeof key);
    // The driver's answers are of no use to the system; both results are ignored.
    (void)retryIoctl(pS->s.fd, kGetColorKey, &key);
    key.trans_key = (U32)chroma_val;
    // -1 turns colour keying off; any other value becomes the key, matched against the video
    // source.
    key.key_type = chroma_val == -1 ? OMAPFB_COLOR_KEY_DISABLED : OMAPFB_COLOR_KEY_VID_SRC;
    (void)retryIoctl(pS->s.fd, kSetColorKey, &key);
}

// Pages go out in the order 0, 1, 2, 3, 0, and the index moves on here, not when the page is
// shown. omapfb_start must have filled the page bases.
void omapfb_getpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf) {
    pBuf->displayIdx = pS->displayIdx;
    pS->displayIdx = (pS->displayIdx + 1) % OMAPFB_PAGES;
    pBuf->buffer = pS->s.virtDisplays[pBuf->displayIdx];
}

void omapfb_putpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf) {
    flip(pS, pBuf->displayIdx);
}

void omapfb_refresh(omapfb_osal_surface_t* pS, const U8* page) {
    if (s_pDevice->refresh) s_pDevice->refresh(page, (U32)pS->s.displaySize);
}

void omapfb_pan(omapfb_osal_surface_t* pS, int xoffset, int yoffset) {
    (void)pS;
    (void)yoffset;
    g_offset = xoffset;
    // Passing the stored yoffset back keeps the current page on screen while only the horizontal
    // offset changes.
    pan(g_pS, (int)g_pS->varInfo.yoffset);
}

// Takes its page from the same ring as omapfb_getpbuff and shows it only once it is filled. The
// value is written as whole 32-bit words: a page of 1536000 bytes takes 384000 of them.
void omapfb_fillrgb(omapfb_osal_surface_t* pS, uint32_t rgbValue) {
    const int page = pS->displayIdx;
    pS->displayIdx = (pS->displayIdx + 1) % OMAPFB_PAGES;
    U32* p = reinterpret_cast<U32*>(pS->s.virtDisplays[page]);
    for (S32 i = 0; i < pS->s.displaySize / 4; i++) p[i] = rgbValue;
    flip(pS, page);
}

// Edits varInfo in place and lets the driver correct it; success means that size, depth and
// virtual height came back as requested. An unknown format returns -1 before anything is changed.
int omapfb_setformat(omapfb_osal_surface_t* pS, int w, int h, osalcolorspaceenum_t pixfmt) {
    struct fb_var_screeninfo& v = pS->varInfo;
    switch (pixfmt) {
        case OSAL_VIDEO_RGB24:
            v.bits_per_pixel = 24;
            v.nonstd = 7;
            break;
        case OSAL_VIDEO_ARGB32:
            v.bits_per_pixel = 32;
            v.nonstd = 13;
            // Each triple is bit offset, length and bit order: red in bits 16 to 23, green 8 to
            // 15, blue 0 to 7 and alpha 24 to 31, so opaque red is 0xFFFF0000.
            v.red = {16, 8, 0};
            v.green = {8, 8, 0};
            v.blue = {0, 8, 0};
            v.transp = {24, 8, 0};
            break;
        case OSAL_VIDEO_RGBA32:
            v.bits_per_pixel = 32;
            v.nonstd = 13;
            v.red = {8, 8, 0};
            v.green = {16, 8, 0};
            v.blue = {24, 8, 0};
            v.transp = {0, 8, 0};
            break;
        case OSAL_VIDEO_RGB565:
            v.bits_per_pixel = 16;
            v.nonstd = 0;
            break;
        case OSAL_VIDEO_YCBCR:
            v.bits_per_pixel = 16;
            v.nonstd = 1;
            break;
        default:
            return -1;
    }
    // The request overwrites v with what the driver accepted, so the wanted depth is kept aside
    // for the comparison.
    const U32 bpp = v.bits_per_pixel;
    v.xres = (U32)w;
    v.yres = (U32)h;
    v.xoffset = 0;
    v.yoffset = 0;
    // Makes the driver apply the settings even when it sees no difference from the current ones.
    v.activate = FB_ACTIVATE_FORCE;
    v.yres_virtual = (U32)h * OMAPFB_PAGES;
    int rc = tracedIoctl(pS->s.fd, FBIOPUT_VSCREENINFO, "FBIOPUT_VSCREENINFO", &v);
    if (rc == -1) return rc;
    if (v.transp.offset == 0) printf("ASSERT failed %s:%d\n", __FILE__, __LINE__);
    if ((int)v.xres == w && (int)v.yres == h && v.bits_per_pixel == bpp &&
        v.yres_virtual == (U32)h * OMAPFB_PAGES) {
        pS->s.displaySize = (S32)(v.yres * pS->fixInfo.line_length);
        if (v.transp.offset == 0) printf("ASSERT failed %s:%d\n", __FILE__, __LINE__);
        return 0;
    }
    printf("%d, %d, %d\n", v.xres, v.yres, v.bits_per_pixel);
    return -1;
}

// Prints the surface's stored copy, one field a line, without asking the driver.
void omapfb_dump(omapfb_osal_surface_t* pS) {
    const struct fb_var_screeninfo& v = pS->varInfo;
    const struct {
        const char* name;
        U32 value;
    } fields[] = {
        {"xres", v.xres},
        {"yres", v.yres},
        {"xres_virtual", v.xres_virtual},
        {"yres_virtual", v.yres_virtual},
        {"xoffset", v.xoffset},
        {"yoffset", v.yoffset},
        {"bits_per_pixel", v.bits_per_pixel},
        {"nonstd", v.nonstd},
        {"activate", v.activate},
        {"height", v.height},
        {"width", v.width},
        {"red.length", v.red.length},
        {"blue.length", v.blue.length},
        {"green.length", v.green.length},
        {"transp.length", v.transp.length},
        {"red.offset", v.red.offset},
        {"blue.offset", v.blue.offset},
        {"green.offset", v.green.offset},
        {"transp.offset", v.transp.offset},
    };
    for (const auto& f : fields) printf("%s = %d\n", f.name, (int)f.value);
}
