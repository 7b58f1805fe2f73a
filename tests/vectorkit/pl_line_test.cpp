// Line layers: the looks of contours, cables, roads and tracks, and the drawing of every segment
// of a feature in entry order.

#include <string>

#include "plot_fixture.h"

namespace kit_test {
namespace {

// A level line whose midpoint (60, 40) is the pixel that EveryRingAndEntryOrder reads.
const Ring kLine = {{20, 40}, {100, 40}};

struct LineEntry {
    WL_COLOR c;
    int t, s;
    bool operator==(const LineEntry& o) const { return c == o.c && t == o.t && s == o.s; }
};
// EXPECT_EQ prints both vectors through this when they differ, so a failing case shows its
// colours, types and sizes instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const LineEntry& e) {
    return o << "{" << e.c << "," << e.t << "," << e.s << "}";
}

class PlotLines : public PlotTest {
protected:
    // Steps through the layers until a status other than PL_SUCCESS comes back and returns that
    // status, so a complete run gives PL_END_OF_LAYERS and an error gives its own code.
    ERRORCODE draw(const std::vector<Lay>& layers) {
        load(checkedChart(layers));
        ERRORCODE st = 0;
        PL_DRAW_FLAGS flags{};
        EXPECT_TRUE(read([&] {
            // Set after load(), which sets the map up again for each chart.
            map->sChartView.iZoomLevel = 5;
            // The first call starts the walk with first = 1; later calls pass 0 to go on from
            // there. Keeping it at 1 would start over each time.
            for (SINT first = 1;; first = 0) {
                st = pltr_DrawLayer(&win, map.get(), res.get(), &k, first, &flags);
                if (st != PL_SUCCESS) break;
            }
        }));
        return st;
    }
};

TEST_F(PlotLines, LooksByClassAndAttributes) {
    struct Case {
        const char* what;
        Lay layer;
        int contour;
        int zoom;
        PL_DISPLAYMODE mode;
        // Expected entries in drawing order, so a later one lies on top. An empty list means that
        // nothing is drawn, while the status must still be PL_SUCCESS.
        std::vector<LineEntry> lines;
    };
    const Att valdco = attLong(ATT_VALDCO, 124);  // 12.4 m
    // A contour of 12.4 answers to both whole settings around it, 12 and 13, but not to 11; 255
    // lets all valued contours through. The chart in feet follows the same pattern: 4 m is 13.1
    // ft, so 12.4 ft lies just below the setting. Road 1 loses its second line between zoom 9 and
    // zoom 10.
    const Case cases[] = {
        {"contour 12.4 at setting 12",
         {37, {{OBJ_DEPCNT, {valdco}, {kLine}}}},
         12,
         5,
         PL_DISPMODE_DAY,
         {{8, 0, 1}}},
        {"contour 12.4 at setting 13",
         {37, {{OBJ_DEPCNT, {valdco}, {kLine}}}},
         13,
         5,
         PL_DISPMODE_DAY,
         {{8, 0, 1}}},
        {"contour 12.4 at setting 11", {37, {{OBJ_DEPCNT, {valdco}, {kLine}}}}, 11, 5, PL_DISPMODE_DAY, {}},
        {"contour 12.4, every contour",
         {37, {{OBJ_DEPCNT, {valdco}, {kLine}}}},
         255,
         5,
         PL_DISPMODE_NIGHT,
         {{15, 0, 1}}},
        {"contour without value", {37, {{OBJ_DEPCNT, {}, {kLine}}}}, 255, 5, PL_DISPMODE_DAY, {}},
        {"contour in feet, setting 4 m",
         {37, {{OBJ_DEPCNT, {attLong(ATT_VALDCO, 124)}, {kLine}}}, 0, 0, 1},
         4,
         5,
         PL_DISPMODE_DAY,
         {{8, 0, 1}}},
        {"submarine cable", {25, {{OBJ_CBLSUB, {}, {kLine}}}}, 255, 5, PL_DISPMODE_DAY, {{9, 255, 1}}},
        {"overhead cable", {25, {{OBJ_CBLOHD, {}, {kLine}}}}, 255, 5, PL_DISPMODE_DAY, {{9, 0, 1}}},
        {"road 1",
         {121, {{OBJ_ROAEDG, {attEnum(ATT_CATROA, 1)}, {kLine}}}},
         255,
         9,
         PL_DISPMODE_DAY,
         {{4, 0, 4}, {15, 0, 2}}},
        {"road 1 at zoom 10",
         {121, {{OBJ_ROAEDG, {attEnum(ATT_CATROA, 1)}, {kLine}}}},
         255,
         10,
         PL_DISPMODE_DAY,
         {{4, 0, 2}}},
        {"road 5",
         {121, {{OBJ_ROAEDG, {attEnum(ATT_CATROA, 5)}, {kLine}}}},
         255,
         9,
         PL_DISPMODE_DAY,
         {{0, 0, 2}, {15, 0, 1}}},
        {"road without category", {121, {{OBJ_ROAEDG, {}, {kLine}}}}, 255, 9, PL_DISPMODE_DAY, {{0, 0, 1}}},
        {"recommended track 2",
         {149, {{OBJ_RECTRC, {attEnum(ATT_CATTRK, 2)}, {kLine}}}},
         255,
         5,
         PL_DISPMODE_DAY,
         {{0, 1, 1}}},
        {"coastline at night", {61, {{OBJ_COALNE, {}, {kLine}}}}, 255, 5, PL_DISPMODE_NIGHT, {{15, 0, 1}}},
        {"pontoon", {137, {{OBJ_PONTON, {}, {kLine}}}}, 255, 5, PL_DISPMODE_DAY, {{3, 0, 1}}},
        {"layer not drawn as lines", {53, {{OBJ_COALNE, {}, {kLine}}}}, 255, 5, PL_DISPMODE_DAY, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        k.ucDepthContour = (UCHAR)c.contour;
        k.DispMode = c.mode;
        ERRORCODE st = 0;
        const Lay layer = c.layer;
        load(checkedChart({layer}));
        std::vector<LineEntry> got;
        EXPECT_TRUE(read([&] {
            map->sChartView.iZoomLevel = c.zoom;
            auto l = std::make_unique<LAYERCONTEXT2>();
            FEATURECONTEXT2 f{};
            f.bIsFeatureRecord = 1;
            ch2_GetLayer(map.get(), l.get(), 1);
            // A failed assertion leaves only this lambda, not the test; the comparison after it
            // then sees an empty list.
            ASSERT_EQ(ch2_GetFeature(map.get(), l.get(), &f, 0), CH2_SUCCESS);
            // The settings come from k, so the case's contour and mode must be stored there first.
            // The depth unit stays at the metres chosen in SetUp.
            const LINE_INFO info = {layer.code, k.ucDepthContour, k.DepthUnit, k.DispMode};
            LINE_LAYER_DATA d{};
            st = pl_ProcessLineData(map.get(), &f, &info, &d);
            for (int i = 0; i < d.NumOfLines; ++i)
                got.push_back({d.LineData[i].LineColor, d.LineData[i].LineType, d.LineData[i].PixelSize});
        }));
        EXPECT_EQ(st, PL_SUCCESS);
        EXPECT_EQ(got, c.lines);
    }
}

// Every ring of a line feature is drawn, and the second road line lies over the first.
TEST_F(PlotLines, EveryRingAndEntryOrder) {
    const Ring second = {{20, 80}, {100, 80}};
    // Road 1 is a line of colour 4, 4 pixels wide, under one of colour 15, 2 pixels wide. The
    // middle of both rings must therefore show 0x10F, with 0x104 left visible at the edges. In the
    // reverse order the wide line would hide the narrow one.
    EXPECT_EQ(draw({{121, {{OBJ_ROAEDG, {attEnum(ATT_CATROA, 1)}, {kLine, second}}}}}), PL_END_OF_LAYERS);
    EXPECT_EQ(at(60, 40), 0x10F);
    EXPECT_EQ(at(60, 80), 0x10F);
    EXPECT_GT(count(0x104), 0);
    EXPECT_GT(count(0x10F), 2 * 70);
}

TEST_F(PlotLines, LayerNotDrawnReadsNothing) {
    EXPECT_EQ(draw({{53, {{OBJ_COALNE, {}, {kLine}}}}}), PL_END_OF_LAYERS);
    // Palette values start at 0x100, so 0 marks a pixel that was never painted.
    EXPECT_EQ(count(0), kW * kH);
}

}  // namespace
}  // namespace kit_test
