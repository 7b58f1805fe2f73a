// Vector chart databases, mutated, drawn window by window through the chart layer plotter as
// tools/vkit_plot draws them, with the range, rotation, large print, night colours, presentation,
// light sectors, chart detail, safety contour and depth unit taken from the input's last bytes. The
// plotter may end a window early with a status, or the reader abandon it at a read past the file's
// end, but nothing may read or write outside a buffer, loop, or stop the unit.

#include <memory>
#include <vector>

#include "graphics/raster/gl_standard_fonts.h"
#include "vectorkit/pl_defs.h"
#include "vkit_fuzz_unit.h"
#include "vkit_plot/vkit_draw.h"

namespace {

constexpr int kW = 160, kH = 96;

struct Picture {
    std::vector<UINT32> pixels = std::vector<UINT32>((size_t)(kW / 2) * kH);
    std::vector<UINT32> mask = std::vector<UINT32>((size_t)(kW / 32 + 2) * (kH + 1));
    std::unique_ptr<GL_POLYFILL> fill{new GL_POLYFILL()};
    GR_CONTEXT gc{};
    Picture() {
        gr_AddStandardFonts();
        plt_InstallPatternsAndBitmaps();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit& u = unit("PLOT.ZV1");
    static Picture* pic = new Picture();
    const uint8_t* t = size >= 8 ? data + size - 8 : nullptr;
    auto b = [&](int i) { return t ? (int)t[i] : (int)(size >> (i % 4)) & 0xFF; };
    VKIT_PLOT_OPTIONS o;
    // Centres over the seeds' maps (the Gulf of Finland and the Fiji map across 180 degrees).
    o.dLat = (b(0) & 1) ? -16.9 : 60.0 + (b(0) >> 1) * 0.002;
    o.dLon = (b(0) & 1) ? 179.8 + (b(1) & 31) * 0.02 : 24.6 + b(1) * 0.003;
    if (o.dLon > 180) o.dLon -= 360;
    static const double kRanges[] = {0.03, 0.1, 0.25, 0.5, 1, 2, 4.49, 4.5, 8.5, 16, 64, 500};
    o.dRange = kRanges[b(2) % 12];
    o.dAngle = (b(3) - 128) * 2.9;
    o.bLargePrint = b(4) & 1;
    o.bNight = b(4) & 2;
    o.bUS = b(4) & 4;
    o.bSectors = !(b(4) & 8);
    o.iDetail = 1 + b(5) % 3;
    o.iSafety = b(6) % 40;
    o.iDepthUnit = b(7) % 5;  // 0 and 4 lie outside the units
    o.iContour = (b(6) & 0x80) ? 255 : b(7);
    o.iMaxLayers = 256;
    gr_InitGC(&pic->gc, PIXELDIM{kW, kH}, pic->pixels.data());
    gr_PolyFillInit(pic->fill.get(), kW, kH, pic->mask.data());
    const S32 slot = s32OpenInput(u, data, size);
    u.run([&] { VKIT_bPlot(slot, o, &pic->gc, pic->fill.get(), nullptr); });
    vCloseInput(slot);
    return 0;
}
