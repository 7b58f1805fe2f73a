#include "platform/dd_lcd.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "platform/dd_display_pc.h"
#include "platform/h_display.h"

namespace {

constexpr size_t kPageBytes = 800 * 480 * 2;

// Sets an environment variable for the scope and puts back what was there.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        mkdir(dir.file("dev").c_str(), 0755);
    }
    // Whatever a test did, the next one finds no display set up.
    void TearDown() override { DD_LCD_vClose(); }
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
    EnvScope root{"TESSIX_ROOT", dir.path().c_str()};
    EnvScope display{"TESSIX_DISPLAY", "none"};
    EnvScope screenshot{"TESSIX_SCREENSHOT", nullptr};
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

// Never set up, closed after use, or a set-up flag that no set-up of this driver backs: the driver
// goes by its own state, so nothing is leased, shown or copied out of the small buffer.
TEST_F(DisplayTest, WithoutSetUpNothingIsLeasedOrShown) {
    enum { kNever, kClosed, kForgedFlag };
    for (int c : {kNever, kClosed, kForgedFlag}) {
        SCOPED_TRACE(c);
        if (c != kNever) {
            DD_LCD_vInit();
            DD_LCD_vDisplayScreen(DD_LCD_pu32GetDisplayBuffer());
            ASSERT_NE(DD_LCD_pu32GetFrameBufferPointer(), nullptr);
            DD_LCD_vClose();
        }
        if (c == kForgedFlag) frame_buffer_fd = 1;
        const U32 pans = DD_DISPLAY_PC_u32PanCount();
        U32 buffer[8] = {0};
        EXPECT_EQ(DD_LCD_pu32GetDisplayBuffer(), nullptr);
        DD_LCD_vDisplayScreen(buffer);
        DD_LCD_vScreenDump(buffer);
        DD_LCD_vCLS();
        EXPECT_EQ(DD_LCD_pu32GetFrameBufferPointer(), nullptr);
        EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), pans);
        frame_buffer_fd = 0;
    }
}

// After the power-down blanking no frame reaches the screen, not even one drawn into a page that
// was leased before it. The blanking leaves that page to its leaser, who draws into it unlocked.
TEST_F(DisplayTest, BlankingKeepsLaterFramesOffTheScreen) {
    H_DISPLAY_vInitScreen(0);
    U32* drawing = DD_LCD_pu32GetDisplayBuffer();
    ASSERT_EQ(drawing, reinterpret_cast<U32*>(page(0)));
    std::fill_n(reinterpret_cast<U16*>(drawing), 800 * 480, 0x5555);
    DD_LCD_vDisplayScreen(reinterpret_cast<U32*>(page(2)));
    H_DISPLAY_vPowerDown();
    const int blank = shown();
    EXPECT_EQ(blank, 1);  // page 0 is still being drawn into
    EXPECT_EQ(DD_DISPLAY_PC_s32VisiblePage(), 1);
    EXPECT_EQ(std::count(page(0), page(0) + 800 * 480, 0x5555), 800 * 480) << "the leased page was written";
    for (int i = 1; i < OMAPFB_PAGES; i++) EXPECT_EQ(std::count(page(i), page(i) + 800 * 480, 0), 800 * 480);
    const U32 pans = DD_DISPLAY_PC_u32PanCount();

    std::fill_n(reinterpret_cast<U16*>(drawing), 800 * 480, 0xFFFF);
    DD_LCD_vDisplayScreen(drawing);
    DD_LCD_vDisplayScreen(reinterpret_cast<U32*>(page(3)));
    std::vector<U32> screen(800 * 480 / 2, 0xFFFFFFFF);
    DD_LCD_vDisplayScreen(screen.data());
    EXPECT_EQ(DD_LCD_pu32GetDisplayBuffer(), nullptr);

    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), pans);
    EXPECT_EQ(shown(), blank);
    std::vector<U32> dump(800 * 480 / 2, 0xDEADBEEF);
    DD_LCD_vScreenDump(dump.data());
    EXPECT_EQ(std::count(dump.begin(), dump.end(), 0u), (long)dump.size());

    // A new set-up ends the hold.
    DD_LCD_vInit();
    EXPECT_NE(DD_LCD_pu32GetDisplayBuffer(), nullptr);
}

// Drawers on several threads lease, present and release at once: no page is handed to two of them,
// and the table ends consistent.
TEST_F(DisplayTest, ConcurrentDrawersNeverShareAPage) {
    DD_LCD_vInit();
    constexpr int kThreads = 4, kRounds = 20000;
    std::atomic<int> owners[OMAPFB_PAGES] = {};
    std::atomic<int> clashes{0}, frames{0};
    U8* const base = g_displayBuffers[0].buf.buffer;
    auto drawer = [&](U16 mark) {
        for (int i = 0; i < kRounds; i++) {
            U32* p = DD_LCD_pu32GetDisplayBuffer();
            if (!p) continue;
            const size_t n = (size_t)(reinterpret_cast<U8*>(p) - base) / kPageBytes;
            if (owners[n].exchange(1)) clashes++;
            U16* px = reinterpret_cast<U16*>(p);
            px[0] = px[799] = mark;
            if (px[0] != mark || px[799] != mark) clashes++;
            owners[n] = 0;
            if (i % 3 == 0) {
                DD_LCD_vFreeDisplayBuffer(p);
            } else {
                DD_LCD_vDisplayScreen(p);
                frames++;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) threads.emplace_back(drawer, (U16)(t + 1));
    for (auto& t : threads) t.join();
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_GT(frames.load(), 0);
    EXPECT_GE(shown(), 0);
    for (int i = 0; i < OMAPFB_PAGES; i++) EXPECT_NE(status(i), BUFFER_IS_ALLOCATED) << "page " << i;
    EXPECT_EQ(DD_DISPLAY_PC_s32VisiblePage(), shown());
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
    EnvScope wanted("TESSIX_SCREENSHOT", shot.c_str());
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
