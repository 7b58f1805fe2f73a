// Area layers: the looks of depth areas, anchorages, land and seabed features, and what the
// drawer paints (fills, outlines, dredged areas, the checkpoint).

#include <string>

#include "plot_fixture.h"

namespace kit_test {
namespace {

// Closed ring, the last corner repeating the first, 40 wide and 30 high: about 1200 pixels when
// filled.
const Ring kSquare = {{40, 30}, {80, 30}, {80, 60}, {40, 60}, {40, 30}};

struct Fill {
    WL_COLOR c;
    int t, i;
    bool operator==(const Fill& o) const { return c == o.c && t == o.t && i == o.i; }
};
struct Line {
    WL_COLOR c;
    int t, s;
    bool operator==(const Line& o) const { return c == o.c && t == o.t && s == o.s; }
};
std::ostream& operator<<(std::ostream& o, const Fill& f) {
    return o << "{" << f.c << "," << f.t << "," << f.i << "}";
}
std::ostream& operator<<(std::ostream& o, const Line& l) {
    return o << "{" << l.c << "," << l.t << "," << l.s << "}";
}

// What pl_ProcessAreaData answers for one feature. In the cases below the style goes with the
// lists: 2 for fills and lines, 3 for lines alone, 4 for fills alone, and 1 for a depth area
// without a fill.
struct Look {
    ERRORCODE status = 0;
    int style = 0;
    std::vector<Fill> fills;
    std::vector<Line> lines;
};

class PlotAreas : public PlotTest {
protected:
    // The look of the first feature of a one-layer chart, as the drawer asks for it.
    Look look(const Lay& layer) {
        load(checkedChart({layer}));
        Look out;
        EXPECT_TRUE(read([&] {
            auto l = std::make_unique<LAYERCONTEXT2>();
            FEATURECONTEXT2 f{};
            f.bIsFeatureRecord = 1;
            ch2_GetLayer(map.get(), l.get(), 1);
            // A failed ASSERT leaves just the lambda, so look() goes on and returns the default
            // Look.
            ASSERT_EQ(ch2_GetFeature(map.get(), l.get(), &f, 0), CH2_SUCCESS);
            AREA_INFO info{};
            // The limits and their unit come from the stored layer, the safety contour and display
            // mode from the settings in k, so a test must set k before it calls look().
            info.ucLayerCode = layer.code;
            info.slLimitLower = l->sLayerInformation.slLimitLower;
            info.slLimitUpper = l->sLayerInformation.slLimitUpper;
            info.ucUnitOfMeasure = l->ucUnitOfMeasure;
            info.ucSafetyContour = k.ucSafetyContour;
            info.DepthUnit = k.DepthUnit;
            info.DispMode = k.DispMode;
            info.PortogueseSeabedAreaOn = k.PortogueseSeabedAreaOn;
            AREA_LAYER_DATA d{};
            out.status = pl_ProcessAreaData(map.get(), &f, &info, &d);
            out.style = d.DrawStyle;
            for (int i = 0; i < d.NumOfAreas; ++i)
                out.fills.push_back(
                    {d.AreaData[i].AreaColor, d.AreaData[i].AreaPttrnType, d.AreaData[i].AreaPttrnNdx});
            for (int i = 0; i < d.NumOfLines; ++i)
                out.lines.push_back(
                    {d.BorderData[i].LineColor, d.BorderData[i].LineType, d.BorderData[i].PixelSize});
        }));
        return out;
    }
    ERRORCODE draw(const std::vector<Lay>& layers, PL_DRAW_FLAGS* flags) {
        load(checkedChart(layers));
        ERRORCODE st = 0;
        EXPECT_TRUE(read([&] {
            // The first call passes 1 to start the walk, later ones 0 to go on. The loop ends on a
            // status other than PL_SUCCESS, so a complete walk returns PL_END_OF_LAYERS and an
            // interrupted one its own status.
            for (SINT first = 1;; first = 0) {
                st = pltr_DrawLayer(&win, map.get(), res.get(), &k, first, flags);
                if (st != PL_SUCCESS) break;
            }
        }));
        return st;
    }
};

// Depth areas by their limits (tenths of a metre) against a safety contour of 3 m.
TEST_F(PlotAreas, DepthColours) {
    struct Case {
        S32 lower, upper;
        int safety;
        U32 unit;
        std::vector<Fill> fills;
    };
    // In tenths the 3 m contour is 30: 0 to 20 stays below it and takes colour 6, 10 to 50 spans
    // it and takes 14, 50 to 100 lies beyond it and gets no fill. In feet the contour is 90
    // tenths, so 50 to 200 spans it and 100 to 200 does not. A contour of 0 leaves both areas
    // tried with it unfilled.
    const Case cases[] = {
        {0, 20, 3, 0, {{6, 1, 99}}},
        {10, 50, 3, 0, {{14, 1, 99}}},
        {50, 100, 3, 0, {}},
        {-20, 0, 3, 0, {{2, 1, 99}}},
        {0, 20, 0, 0, {}},
        {10, 50, 0, 0, {}},
        {0x7FFFFFFE, 0x7FFFFFFF, 3, 0, {{6, 1, 99}}},
        {20, 0x7FFFFFFE, 3, 0, {{6, 1, 99}}},
        {50, 200, 3, 1, {{14, 1, 99}}},
        {100, 200, 3, 1, {}},  // feet: 3 m is 9 ft
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + ".." + std::to_string(c.upper) + " unit " +
                     std::to_string(c.unit));
        k.ucSafetyContour = (UCHAR)c.safety;
        const Look l = look({38, {{OBJ_DEPARE, {}, {kSquare}}}, c.lower, c.upper, c.unit});
        EXPECT_EQ(l.status, PL_SUCCESS);
        EXPECT_EQ(l.fills, c.fills);
        EXPECT_EQ(l.style, c.fills.empty() ? 1 : 4);
    }
}

TEST_F(PlotAreas, LooksByClassAndAttributes) {
    struct Case {
        const char* what;
        Lay layer;
        PL_DISPLAYMODE mode;
        int style;
        std::vector<Fill> fills;
        std::vector<Line> lines;
    };
    // The first anchorage gets index 0, then 3 and 6 for restrictions 1 and 3, then 0 again. With
    // fifteen restrictions the list stops at ten fills, the leading 0 and nine 3s, and the CATACH
    // values find no room. The dredged area's limits 10 to 50 span the contour, so it takes colour
    // 14 like a depth area, plus a border.
    const Case cases[] = {
        {"anchorage, four fills",
         {14, {{OBJ_ACHARE, {attList(ATT_RESTRN, {1, 3}), attList(ATT_CATACH, {1})}, {kSquare}}}},
         PL_DISPMODE_DAY,
         2,
         {{13, 5, 0}, {13, 5, 3}, {13, 5, 6}, {13, 5, 0}},
         {{10, 4, 1}}},
        {"anchorage, more entries than room",
         {14,
          {{OBJ_ACHARE,
            {attList(ATT_RESTRN, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), attList(ATT_CATACH, {1, 4})},
            {kSquare}}}},
         PL_DISPMODE_DAY,
         2,
         {{13, 5, 0},
          {13, 5, 3},
          {13, 5, 3},
          {13, 5, 3},
          {13, 5, 3},
          {13, 5, 3},
          {13, 5, 3},
          {13, 5, 3},
          {13, 5, 3},
          {13, 5, 3}},
         {{10, 4, 1}}},
        {"administrative area at night",
         {10, {{OBJ_ADMARE, {}, {kSquare}}}},
         PL_DISPMODE_NIGHT,
         3,
         {},
         {{13, 0, 1}}},
        {"jurisdiction 2 at night",
         {10, {{OBJ_ADMARE, {attEnum(99, 2)}, {kSquare}}}},
         PL_DISPMODE_NIGHT,
         3,
         {},
         {{15, 254, 1}}},
        {"bridge", {34, {{OBJ_BRIDGE, {}, {kSquare}}}}, PL_DISPMODE_DAY, 2, {{3, 1, 99}}, {{0, 0, 1}}},
        {"traffic separation zone",
         {150, {{OBJ_TSEZNE, {}, {kSquare}}}},
         PL_DISPMODE_DAY,
         4,
         {{13, 1, 5}},
         {}},
        {"military",
         {82, {{93, {attList(ATT_CATMPA, {5})}, {kSquare}}}},
         PL_DISPMODE_DAY,
         2,
         {{13, 5, 8}},
         {{9, 4, 1}}},
        {"dredged area",
         {38, {{OBJ_DRGARE, {}, {kSquare}}}, 10, 50},
         PL_DISPMODE_DAY,
         2,
         {{14, 1, 99}},
         {{0, 4, 1}}},
        {"land", {62, {{74, {}, {kSquare}}}}, PL_DISPMODE_DAY, 4, {{3, 1, 99}}, {}},
        {"periodic river",
         {174, {{OBJ_RIVERS, {attList(ATT_STATUS, {5})}, {kSquare}}}},
         PL_DISPMODE_DAY,
         4,
         {{0x8000001F, 1, 99}, {15, 5, 12}},
         {}},
        {"marsh",
         {62, {{OBJ_LNDRGN, {attList(ATT_CATLND, {12, 2})}, {kSquare}}}},
         PL_DISPMODE_DAY,
         4,
         {{0x800007FF, 1, 99}, {0x80008430, 5, 13}, {0x8000001F, 5, 14}},
         {}},
        {"vegetation pair",
         {166, {{OBJ_VEGATN, {attList(ATT_CATVEG, {20, 4})}, {kSquare}}}},
         PL_DISPMODE_DAY,
         4,
         {{0x8000D7EE, 1, 99}, {0x80004E80, 5, 26}, {0x80008400, 5, 27}},
         {}},
        {"unsurveyed", {158, {{153, {}, {kSquare}}}}, PL_DISPMODE_DAY, 3, {}, {{0, 4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        k.DispMode = c.mode;
        k.ucSafetyContour = 3;
        const Look l = look(c.layer);
        EXPECT_EQ(l.status, PL_SUCCESS);
        EXPECT_EQ(l.style, c.style);
        EXPECT_EQ(l.fills, c.fills);
        EXPECT_EQ(l.lines, c.lines);
    }
}

// Nature-of-seabed areas by the two module switches and the first NATSUR value.
TEST_F(PlotAreas, SeabedBySwitches) {
    struct Case {
        bool creeks, nature;
        U8 natsur;
        std::vector<Fill> fills;
        bool outline;
    };
    // A filled seabed has three fills with pattern indices 9, 10 and 11, and the middle colour
    // follows the value: 10 for 1, 9 for 98. A value that the active switch does not cover gives
    // nothing, such as 6 with nature alone or 4 with creeks alone. With both on, value 3 still
    // gets an outline.
    const Case cases[] = {
        {false, false, 1, {}, false}, {false, true, 1, {{11, 1, 9}, {10, 1, 10}, {15, 1, 11}}, false},
        {false, true, 6, {}, false},  {true, false, 98, {{11, 1, 9}, {9, 1, 10}, {15, 1, 11}}, false},
        {true, false, 4, {}, false},  {true, true, 9, {{11, 1, 9}, {0x80008400, 1, 10}, {15, 1, 11}}, false},
        {true, true, 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.creeks) + std::to_string(c.nature) + " " + std::to_string(c.natsur));
        pl_CreekBedsOn(c.creeks);
        pl_NatureOfSeabedOn(c.nature);
        const Look l = look({86, {{OBJ_SBDARE, {attList(ATT_NATSUR, {c.natsur})}, {kSquare}}}});
        EXPECT_EQ(l.fills, c.fills);
        const std::vector<Line> outline = {{0, 2, 1}};
        EXPECT_EQ(l.lines, c.outline ? outline : std::vector<Line>());
    }
    // The switches take no context, so their values outlast this test; the pair set here is also
    // what the detailed setting leaves.
    pl_CreekBedsOn(1);
    pl_NatureOfSeabedOn(0);
}

TEST_F(PlotAreas, FillsTheOutlineAndSkipsTheDredgedBorder) {
    PL_DRAW_FLAGS flags{};
    k.ucSafetyContour = 3;
    EXPECT_EQ(draw({{62, {{74, {}, {kSquare}}}},
                    {38, {{OBJ_DRGARE, {}, {{{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}}}}}, 0, 20}},
                   &flags),
              PL_END_OF_LAYERS);
    EXPECT_TRUE(flags.bDrgAreaFound);
    // Palette colour n appears in the picture as 0x100 + n. The dredged area's limits 0 to 20 stay
    // below 30 tenths, hence colour 6. The margins allow for edge pixels: with both edges counted
    // the land has 41 x 31 = 1271, within 80 of 1200, and the dredged area 21 x 11 = 231, within
    // 40 of 200.
    const int land = count(0x103), shallow = count(0x106);
    EXPECT_NEAR(land, 40 * 30, 80);
    EXPECT_NEAR(shallow, 20 * 10, 40);
    EXPECT_EQ(count(0x100), 0);  // no black outline
    EXPECT_EQ(at(60, 45), 0x103);
    EXPECT_EQ(at(20, 15), 0x106);
}

// A square a quarter turn about the picture's centre covers the same pixels turned.
TEST_F(PlotAreas, RotatedWindow) {
    PL_DRAW_FLAGS flags{};
    setAngle(90);
    // The first corner (64, 48) is taken as the pivot. An offset (x, y) turns to (-y, x), which
    // moves the square to x 54 to 64 and y 48 to 68. So (58, 58) lies inside it, while (74, 53),
    // the middle of the unturned square, stays empty.
    const Ring r = {{64, 48}, {84, 48}, {84, 58}, {64, 58}, {64, 48}};
    EXPECT_EQ(draw({{62, {{74, {}, {r}}}}}, &flags), PL_END_OF_LAYERS);
    EXPECT_EQ(at(58, 58), 0x103);
    EXPECT_EQ(at(74, 53), 0);
    EXPECT_NEAR(count(0x103), 200, 40);
}

// A nonzero answer tells the drawer to stop, and this one gives it at the first call.
BOOLEAN bStop() {
    return 1;
}

// The filler asks first where there is a fill; outlines alone end after the feature.
TEST_F(PlotAreas, CheckpointAbandons) {
    PL_DRAW_FLAGS flags{};
    win.pCheckpointFunction = bStop;
    // Land has a fill, so the filler's cancel status comes back. The administrative area has lines
    // alone, so its outline in colour 13 is already in the picture when the walk reports
    // PL_ABANDONED.
    EXPECT_EQ(draw({{62, {{74, {}, {kSquare}}}}}, &flags), GL_ERR_CANCELLED);
    EXPECT_EQ(draw({{10, {{OBJ_ADMARE, {}, {kSquare}}}}}, &flags), PL_ABANDONED);
    EXPECT_GT(count(0x10D), 0);
}

}  // namespace
}  // namespace kit_test
