/*
 * A canvas owns the pixel storage and gives drawing code a bitmap that points into it. A test
 * draws through that bitmap, then compares the set of changed positions, or single colours, with
 * what it expects. Clearing between steps lets one canvas serve several drawings, and on failure
 * the destructor saves whatever was drawn last.
 */
#pragma once
// A memory bitmap for drawing tests: logical pixel access, the set of pixels that differ from
// the background, and a PNG of the picture when a test fails.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_png.h"

namespace tessix_test {

using Pixel = std::pair<PIXEL, PIXEL>;
using PixelSet = std::set<Pixel>;

class Canvas {
public:
    // Both sides are rounded up to even and two 16-bit pixels share a U32: 5 x 3 takes 6 x 4 / 2 =
    // 12 words, and the extra word keeps the vector non-empty. Clear reads its sizes from the
    // bitmap, so it must come after the bitmap is created.
    Canvas(U32 width, U32 height, COLOR background = 0x0000)
        : m_buffer(((width + 1) & ~1u) * ((height + 1) & ~1u) / 2 + 1), m_background(background) {
        G_BUFFERS_pCreateBitmap(width, height, &m_bitmap, m_buffer.data());
        Clear();
    }
    ~Canvas() {
        if (::testing::Test::HasFailure()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            // Canvases of one test share this name, so the one destroyed last leaves its picture.
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char& c : name)
                if (c == '/') c = '_';
            const std::string path = ::testing::TempDir() + name + ".png";
            if (G_PNG_bWriteBitmap(path.c_str(), &m_bitmap)) fprintf(stderr, "picture: %s\n", path.c_str());
        }
    }
    // A copied bitmap would still point into the other canvas's buffer.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    BITMAP* bitmap() { return &m_bitmap; }
    void Clear() {
        for (U32 r = 0; r < m_bitmap.__u32PixelHeightOfBuffer; r++)
            for (U32 x = 0; x < m_bitmap.__u32PixelWidthOfBuffer; x++)
                reinterpret_cast<U16*>(m_bitmap.pBuffer)[x + r * m_bitmap.__u32PixelWidthOfBuffer] =
                    m_background;
    }
    COLOR At(PIXEL x, PIXEL y) const { return *G_PIXEL_pu16Logical(&m_bitmap, x, y); }
    void Set(PIXEL x, PIXEL y, COLOR c) { *G_PIXEL_pu16Logical(&m_bitmap, x, y) = c; }
    // Logical pixels that no longer hold the background.
    PixelSet Changed() const {
        // A pixel painted in the background colour itself is not reported.
        PixelSet out;
        for (PIXEL y = 0; y < m_bitmap.pixels_high; y++)
            for (PIXEL x = 0; x < m_bitmap.pixels_wide; x++)
                if (At(x, y) != m_background) out.insert({x, y});
        return out;
    }
    const U16* Raw() const { return reinterpret_cast<const U16*>(m_bitmap.pBuffer); }
    // Narrows both clip rectangles to a pane.
    void ClipTo(PIXEL left, PIXEL bottom, PIXEL right, PIXEL top) {
        m_bitmap.s32ClipLeft = m_bitmap.s32ClipLeft_full_screen = left;
        m_bitmap.s32ClipBottom = m_bitmap.s32ClipBottom_full_screen = bottom;
        m_bitmap.s32ClipRight = m_bitmap.s32ClipRight_full_screen = right;
        m_bitmap.s32ClipTop = m_bitmap.s32ClipTop_full_screen = top;
    }

private:
    std::vector<U32> m_buffer;
    COLOR m_background;
    BITMAP m_bitmap;
};

inline std::string Describe(const PixelSet& s) {
    std::string out;
    for (const auto& p : s) out += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ") ";
    return out;
}

}  // namespace tessix_test
