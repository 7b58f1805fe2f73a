#include "platform/dd_lcd.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "platform/dd_display_pc.h"
#include "platform/h_display.h"

namespace {

constexpr size_t kPageBytes = 800 * 480 * 2;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", dir.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        unsetenv("TESSIX_SCREENSHOT");
        mkdir(dir.file("dev").c_str(), 0755);
    }
    U16* page(int i) { return reinterpret_cast<U16*>(g_displayBuffers[i].buf.buffer); }
    DISPLAY_BUFFER_STATUS status(int i) { return g_displayBuffers[i].bufferStatus; }
    int shown() {
        int n = -1, count = 0;
        for (int i = 0; i < OMAPFB_PAGES; i++)
            if (status(i) == BUFFER_IS_ON_DISPLAY) n = i, count++;
        EXPECT_LE(count, 1);
        return n;
    }
    tessix_test::TempDir dir;
};

TEST_F(DisplayTest, SetUpGivesFourIdlePagesOfTheVirtualScreen) {
    // A plain file where the device would be is no frame buffer either.
    tessix_test::writeFile(dir.file("dev/fb0"), "not a frame buffer");
    H_DISPLAY_vInitScreen(0);
    EXPECT_TRUE(omapfb_bStandIn());
    EXPECT_EQ(frame_buffer_fd, 1);
    EXPECT_EQ(g_lcdSurface.s.displaySize, (S32)kPageBytes);
    EXPECT_EQ(g_lcdSurface.varInfo.yres_virtual, 1920u);
    for (int i = 0; i < OMAPFB_PAGES; i++) {
        EXPECT_EQ(status(i), BUFFER_IS_IDLE);
        EXPECT_EQ(g_displayBuffers[i].buf.displayIdx, i);
        EXPECT_EQ(g_displayBuffers[i].buf.buffer, g_displayBuffers[0].buf.buffer + i * kPageBytes);
    }
    EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), 0u);
}

TEST_F(DisplayTest, LeasePresentRelease) {
    DD_LCD_vInit();
    U32* leased[4];
    for (auto& p : leased) ASSERT_NE(p = H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);

    BITMAP* screen = G_BUFFERS_pCreateFullScreenBitmapHeader();
    screen->pBuffer = leased[1];
    H_DISPLAY_vDisplayBitmap(screen);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(DD_DISPLAY_PC_s32VisiblePage(), 1);
    EXPECT_EQ(g_lcdSurface.varInfo.yoffset, 480u);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), 1u);
    EXPECT_EQ(DD_DISPLAY_PC_u32VsyncCount(), 1u);
    EXPECT_EQ(reinterpret_cast<U32*>(H_DISPLAY_psbGetFrameBufferPointer()), leased[1]);

    // The page already on display: no pan, no wait.
    H_DISPLAY_vDisplayBitmap(screen);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), 1u);
    EXPECT_EQ(DD_DISPLAY_PC_u32VsyncCount(), 1u);

    // Still all taken; the shown page goes idle when another is presented.
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
    screen->pBuffer = leased[3];
    H_DISPLAY_vDisplayBitmap(screen);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(status(1), BUFFER_IS_IDLE);
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), leased[1]);

    // Releasing the page on display makes it leasable while it is still scanned out.
    H_DISPLAY_vFreeDisplayBuffer(leased[3]);
    EXPECT_EQ(status(3), BUFFER_IS_IDLE);
    EXPECT_EQ(DD_DISPLAY_PC_s32VisiblePage(), 3);
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), leased[3]);

    // An address that is no page changes nothing.
    U32 other[4];
    H_DISPLAY_vFreeDisplayBuffer(other);
    for (int i = 0; i < OMAPFB_PAGES; i++) EXPECT_NE(status(i), BUFFER_IS_IDLE);
    G_BUFFERS_vFreeFullScreenBitmapHeader(screen);
}

TEST_F(DisplayTest, PresentingAnIdlePageShowsIt) {
    DD_LCD_vInit();
    U32* a = DD_LCD_pu32GetDisplayBuffer();
    DD_LCD_vDisplayScreen(a);
    DD_LCD_vDisplayScreen(reinterpret_cast<U32*>(page(2)));
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(status(0), BUFFER_IS_IDLE);
    EXPECT_EQ(DD_DISPLAY_PC_s32VisiblePage(), 2);
}

TEST_F(DisplayTest, PresentingOtherBuffersCopiesIntoTheVisiblePage) {
    DD_LCD_vInit();
    BITMAP* full = G_BUFFERS_pCreateFullScreenBitmap();
    std::fill_n(reinterpret_cast<U16*>(full->pBuffer), 800 * 480, 0x1234);
    std::vector<U32> dump(800 * 480 / 2, 0xDEADBEEF);

    // Nothing on display yet: nothing copied, nothing dumped.
    DD_LCD_vDisplayScreen(full->pBuffer);
    H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(dump.data()));
    for (int i = 0; i < OMAPFB_PAGES; i++) EXPECT_EQ(page(i)[1000], 0);
    EXPECT_EQ(dump[0], 0xDEADBEEFu);
    EXPECT_EQ(shown(), -1);

    DD_LCD_vDisplayScreen(reinterpret_cast<U32*>(page(0)));
    const U32 pans = DD_DISPLAY_PC_u32PanCount();
    DD_LCD_vDisplayScreen(full->pBuffer);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), pans);
    EXPECT_EQ(page(0)[0], 0x1234);
    EXPECT_EQ(page(0)[800 * 480 - 1], 0x1234);
    EXPECT_EQ(page(1)[0], 0);

    H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(dump.data()));
    EXPECT_EQ(dump.front(), 0x12341234u);
    EXPECT_EQ(dump.back(), 0x12341234u);
    G_BUFFERS_vFreeFullScreenBitmap(full);
}

TEST_F(DisplayTest, ClearScreenBlacksEveryPageAndShowsTheFirst) {
    DD_LCD_vInit();
    for (int i = 0; i < OMAPFB_PAGES; i++) std::fill_n(page(i), 800 * 480, (U16)(0x1111 * (i + 1)));
    DD_LCD_vDisplayScreen(reinterpret_cast<U32*>(page(2)));
    H_DISPLAY_vPowerDown();
    for (int i = 0; i < OMAPFB_PAGES; i++) {
        EXPECT_EQ(page(i)[0], 0);
        EXPECT_EQ(page(i)[800 * 480 - 1], 0);
    }
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(DD_DISPLAY_PC_s32VisiblePage(), 0);
}

TEST_F(DisplayTest, WithoutSetUpNothingIsLeasedOrShown) {
    U32 buffer[8] = {0};
    EXPECT_EQ(DD_LCD_pu32GetDisplayBuffer(), nullptr);
    DD_LCD_vDisplayScreen(buffer);
    DD_LCD_vScreenDump(buffer);
    EXPECT_EQ(DD_LCD_pu32GetFrameBufferPointer(), nullptr);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), 0u);
}

// A present leaves finished children to the code that started them.
TEST_F(DisplayTest, PresentDoesNotReapOtherChildren) {
    DD_LCD_vInit();
    const pid_t child = fork();
    if (child == 0) _exit(7);
    ASSERT_GT(child, 0);
    // Let it finish before the presents.
    tessix_test::sleepMs(200);
    U32* p = DD_LCD_pu32GetDisplayBuffer();
    DD_LCD_vDisplayScreen(p);
    DD_LCD_vDisplayScreen(reinterpret_cast<U32*>(page(3)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

// Reads back the RGB pixels of a PNG written by the display (8-bit RGB, no interlace).
std::vector<U8> readPng(const std::string& path, U32& w, U32& h) {
    const std::vector<U8> file = tessix_test::readBytes(path);
    std::vector<U8> idat;
    auto be32 = [&](size_t i) {
        return (U32)file[i] << 24 | (U32)file[i + 1] << 16 | (U32)file[i + 2] << 8 | file[i + 3];
    };
    if (file.size() < 8 || file[1] != 'P') return {};
    for (size_t i = 8; i + 8 <= file.size();) {
        const U32 n = be32(i);
        const std::string type(file.begin() + i + 4, file.begin() + i + 8);
        if (crc32(0, &file[i + 4], n + 4) != be32(i + 8 + n)) return {};
        if (type == "IHDR") w = be32(i + 8), h = be32(i + 12);
        if (type == "IDAT") idat.insert(idat.end(), file.begin() + i + 8, file.begin() + i + 8 + n);
        i += 12 + n;
    }
    std::vector<U8> raw((size_t)(w * 3 + 1) * h);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK || size != raw.size()) return {};
    return raw;
}

TEST_F(DisplayTest, ScreenshotOfThePresentedPage) {
    const std::string shot = dir.file("screen.png");
    setenv("TESSIX_SCREENSHOT", shot.c_str(), 1);
    DD_LCD_vInit();
    U32* p = DD_LCD_pu32GetDisplayBuffer();
    BITMAP b;
    G_BUFFERS_pCreateBitmap(800, 480, &b, p);
    std::fill_n(reinterpret_cast<U16*>(p), 800 * 480, 0x001F);
    G_PIXEL_vPut(&b, 0, 0, 0xF800);  // bottom-left: last row of the file
    DD_LCD_vDisplayScreen(p);

    std::vector<U8> raw;
    U32 w = 0, h = 0;
    for (int i = 0; i < 200 && raw.empty(); i++) {
        tessix_test::sleepMs(50);
        if (access(shot.c_str(), F_OK) == 0) raw = readPng(shot, w, h);
    }
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 480u);
    const U8* topLeft = &raw[1];
    const U8* bottomLeft = &raw[(size_t)479 * (800 * 3 + 1) + 1];
    EXPECT_EQ(topLeft[0], 0);
    EXPECT_EQ(topLeft[2], 255);
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(bottomLeft[2], 0);
}

}  // namespace
