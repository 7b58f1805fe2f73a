#pragma once
// Charts for the plotter written from a short description (layers of point, line and area features
// with their attributes), and a drawing set-up around them: a picture with a palette whose entry i
// is 0x100 + i, a rotation about the picture's centre, the polygon filler, the drawing constants.

#include <memory>
#include <vector>

#include "graphics/raster/gp_gl.h"
#include "kit_fixture.h"
#include "vectorkit/pl_priv.h"

namespace kit_test {

// An attribute: its code and its stored bytes.
struct Att {
    UINT16 code;
    Bytes bytes;
};
Att attEnum(UINT16 code, U8 v);
Att attList(UINT16 code, std::initializer_list<U8> v);
Att attWord(UINT16 code, U16 v);  // 16-bit forms (text ids, scaled floats of type J)
Att attLong(UINT16 code, U32 v);  // 32-bit forms (type M: tenths or hundredths of the depth unit)

using Ring = std::vector<std::pair<int, int>>;  // chart pixels

struct Feat {
    U8 obj;
    std::vector<Att> atts;
    std::vector<Ring> rings;  // lines and areas; each ring a segment starting a new ring
    int x = 0, y = 0;         // points: chart pixels, written as metres
    bool group = false;       // more members of a navaid group follow
    int valueWord = -1;       // valued point (spot sounding) word
    std::vector<bool> hidden = {};
};

struct Lay {
    U8 code;
    std::vector<Feat> feats;
    S32 lower = 0, upper = 0;
    U32 unit = 0;  // 0 metres, 1 feet, 2 fathoms
    U32 category = 0;
};

// The chart's map is 1024 x 1024 chart pixels over 1000 km (sSquareMap).
Bytes plotChart(const std::vector<Lay>& layers);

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
