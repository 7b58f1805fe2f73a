/*
 * Renders the source's chart into a kept off-screen image, one per pane side, and copies the part
 * around the pane's centre pixel into the page. The percentage stored with each image carries
 * render progress from one redraw to the next and returns to zero when centre, scale or rotation
 * changes. A render result below 0x10000000 leaves the page untouched.
 */
#include "charttask/standin_chartimage.h"

#include <algorithm>
#include <vector>

#include "chartsource/u_chart_generic.h"

namespace {

constexpr S32 kWidth = 1024, kHeight = 768;

struct Image {
    // Two 16-bit pixels share one U32, hence half as many elements as pixels.
    std::vector<U32> pixels = std::vector<U32>((size_t)kWidth * kHeight / 2);
    BITMAP bitmap{};
    POINT centre{0, 0};
    S32 pixelsPerMMM = 0, rotation = 0;
    S32 percentage = 0;
    Image() {
        bitmap.pBuffer = pixels.data();
        bitmap.pixels_wide = bitmap.pixels_wide_full_screen = kWidth;
        bitmap.pixels_high = bitmap.pixels_high_full_screen = kHeight;
        bitmap.s32ClipRight = bitmap.s32ClipRight_full_screen = kWidth - 1;
        bitmap.s32ClipTop = bitmap.s32ClipTop_full_screen = kHeight - 1;
        bitmap.__u32PixelWidthOfBuffer = kWidth;
        bitmap.__u32PixelHeightOfBuffer = kHeight;
    }
};

}  // namespace

void T_CHART_vDrawSourceChart(const NAV_VIEW_INFO* pNVI, BITMAP* pPage, BOOLEAN bRight) {
    static Image s_images[2];
    Image& im = s_images[bRight ? 1 : 0];
    NAV_VIEW_INFO view = *pNVI;
    view.pBitmap = &im.bitmap;
    if (view.ptCenterMM.x != im.centre.x || view.ptCenterMM.y != im.centre.y ||
        view.nPixelsPerMMM != im.pixelsPerMMM || view.nChartRotation != im.rotation)
        im.percentage = 0;
    im.centre = view.ptCenterMM;
    im.pixelsPerMMM = view.nPixelsPerMMM;
    im.rotation = view.nChartRotation;
    if (U_CHART_GENERIC_vRenderChart(&view, bRight, &im.percentage) < 0x10000000u) return;
    // The image's middle at the pane's centre pixel; rows top first in both.
    const U16* src = reinterpret_cast<const U16*>(im.pixels.data());
    U16* dst = reinterpret_cast<U16*>(pPage->pBuffer);
    const S32 cx = pNVI->CenterOffset.x, cy = pNVI->CenterOffset.y;
    for (S32 y = pPage->s32ClipBottom; y <= pPage->s32ClipTop; y++) {
        // y grows upwards while rows run downwards: with cy = 240, y = 240 reads row 384 and y =
        // 250 reads row 374.
        const S32 row = kHeight / 2 - (y - cy);
        const S32 out = pPage->pixels_high_full_screen - 1 - y;
        if (row < 0 || row >= kHeight || out < 0 || out >= (S32)pPage->__u32PixelHeightOfBuffer) continue;
        // Only columns the image covers are copied: cx = 400 allows -112 to 911, then clip and
        // buffer width narrow that.
        const S32 from = std::max(pPage->s32ClipLeft, cx - kWidth / 2);
        const S32 to = std::min({pPage->s32ClipRight, cx + kWidth / 2 - 1, (S32)pPage->__u32PixelWidthOfBuffer - 1});
        for (S32 x = std::max(from, 0); x <= to; x++)
            dst[(size_t)out * pPage->__u32PixelWidthOfBuffer + x] = src[(size_t)row * kWidth + kWidth / 2 + (x - cx)];
    }
}
