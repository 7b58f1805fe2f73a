/*
 * Gives the plotting tests a small in-memory picture, the drawing contexts around it and a way to
 * load a generated chart. SetUp ties the contexts to buffers owned by the fixture, so those
 * buffers may be refilled but not resized during a test. load() then opens a chart and prepares
 * the map, after which a test adjusts zoom or range, draws, and reads the result with at() and
 * count().
 */
#include "plot_fixture.h"

#include <algorithm>
#include <cstring>

#include "graphics/raster/gl_standard_fonts.h"

namespace kit_test {

namespace {

UINT16 s_palette[256];

}  // namespace

Bytes checkedChart(const std::vector<Lay>& layers) {
    // A mismatch is reported but does not stop the build of the chart.
    for (const Lay& l : layers)
        for (const Feat& f : l.feats)
            for (const Att& a : f.atts)
                EXPECT_GE(ch2_PositionOfAttributeInList(f.obj, a.code), 0)
                    << "object " << (int)f.obj << " has no attribute " << a.code;
    return tessix_test::vkit::plotChart(layers);
}

void PlotTest::SetUp() {
    KitTest::SetUp();
    // Gives each palette entry its own nonzero value, which keeps 0 free for unpainted pixels.
    for (int i = 0; i < 256; ++i) s_palette[i] = (UINT16)(0x100 + i);
    gr_SetColorPalette(s_palette);
    plt_InstallPatternsAndBitmaps();
    gr_AddStandardFonts();
    // Two 16-bit pixels share one element, so kW must be even.
    pix.assign((size_t)(kW / 2) * kH, 0);
    gr_InitGC(&gc, PIXELDIM{kW, kH}, pix.data());
    gr_ResetRotationContext(&rot);
    gr_SetRotationAngle(&rot, 0);
    fill = std::make_unique<GL_POLYFILL>();
    mask.assign((size_t)(kW / 32 + 1) * (kH + 1), 0);
    gr_PolyFillInit(fill.get(), kW, kH, mask.data());
    map = std::make_unique<MAPCONTEXT2>();
    res = std::make_unique<RESOURCECONTEXT2>();
    pltr_InitWL(&win, &gc, &rot, &centreRel, &centrePixel);
    k = PLT_CONSTDBASE{};
    k.DepthUnit = PL_METERS;
    k.ucDepthContour = 255;
    k.pRotateInfo = &rot;
    k.pPolyFillDescr = fill.get();
    k.LightSectorsOn = PL_TOGGLE_ON;
    k.OldEyesOn = PL_TOGGLE_OFF;
    k.PresentationType = PL_TOGGLE_INT;
    k.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
    k.DispMode = PL_DISPMODE_DAY;
    k.ChartDetail = PL_DETAILED;
    k.APViewType = AP_NONE;
    // Comes after pltr_InitWL, which sets up win.
    for (BOOL& g : win.pltGroupOn) g = 1;
}

void PlotTest::setAngle(double degrees) {
    gr_SetRotationAngle(&rot, degrees);
}

S32 PlotTest::load(const Bytes& chart) {
    slot = open(chart);
    EXPECT_TRUE(read([&] {
        vSetUpMap(map.get(), slot, 14, kW, kH);
        ch2_SetAllLayersOn(map.get());
        res->iChartDeviceId = slot;
    }));
    return slot;
}

UINT16 PlotTest::at(int x, int y) const {
    // Row 0 of the buffer is the top, while y counts from the bottom. Coordinates are not checked
    // and must lie inside the picture.
    return reinterpret_cast<const UINT16*>(pix.data())[(size_t)(kH - 1 - y) * kW + x];
}

int PlotTest::count(UINT16 v) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += at(x, y) == v;
    return n;
}

}  // namespace kit_test
