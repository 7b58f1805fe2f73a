#pragma once
// Charts for the plotter written from a short description (layers of point, line and area features
// with their attributes), and a drawing set-up around them: a picture with a palette whose entry i
// is 0x100 + i, a rotation about the picture's centre, the polygon filler, the drawing constants.

#include <memory>
#include <vector>

#include "fixtures/vkit_plot_db.h"
#include "graphics/raster/gp_gl.h"
#include "kit_fixture.h"
#include "vectorkit/pl_priv.h"

namespace kit_test {

using tessix_test::vkit::Att;
using tessix_test::vkit::attEnum;
using tessix_test::vkit::attList;
using tessix_test::vkit::attLong;
using tessix_test::vkit::attWord;
using tessix_test::vkit::Feat;
using tessix_test::vkit::Lay;
using tessix_test::vkit::Ring;

// The chart of the layers (plotChart), each attribute checked to be in its
// object's list.
Bytes checkedChart(const std::vector<Lay>& layers);

constexpr int kW = 128, kH = 96;

class PlotTest : public KitTest {
protected:
    void SetUp() override;
    UINT16 at(int x, int y) const;  // y up
    int count(UINT16 v) const;
    void setAngle(double degrees);
    // Opens the chart and sets up map, window and constants (zoom exponent 14: a chart pixel a
    // window pixel, window at the map's lower-left corner, rotation centre at the picture's centre).
    S32 load(const Bytes& chart);

    std::vector<UINT32> pix;
    GR_CONTEXT gc{};
    GP_ROTCONTEXT rot{};
    POINT centreRel{kW / 2, kH / 2}, centrePixel{kW / 2, kH / 2};
    std::unique_ptr<GL_POLYFILL> fill;
    std::vector<UINT32> mask;
    std::unique_ptr<MAPCONTEXT2> map;
    std::unique_ptr<RESOURCECONTEXT2> res;
    PLTK_WINDOWINFO win{};
    PLT_CONSTDBASE k{};
    S32 slot = -1;
};

}  // namespace kit_test
