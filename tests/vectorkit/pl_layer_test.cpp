// The plotter's layer walk, layer and group switches, feature selection, range classes and the
// mapping of chart pixels into the picture (rotation and large print).

#include <string>

#include "plot_fixture.h"

namespace kit_test {
namespace {

// The callback is a plain function that cannot capture a local list, so the codes gather here and
// each case clears them first.
std::vector<int> s_seen;
void vSeen(PLTK_WINDOWINFO*, UCHAR code) {
    s_seen.push_back(code);
}

class PlotLayers : public PlotTest {};

// Skipped layers (groups, metadata, cultural features from range 4.5, lakes and relief from 8.5,
// layers switched off) never reach the callback; the walk ends with its status and a redraw.
TEST_F(PlotLayers, WalkSkipsByCodeRangeAndSwitch) {
    const Bytes chart =
        checkedChart({{53, {}}, {78, {}}, {32, {}}, {58, {}}, {113, {}}, {38, {}}, {37, {}}, {121, {}}});
    load(chart);
    struct Case {
        double range;
        std::vector<int> seen;
    };
    // Codes 53 and 78 are skipped at each range tried, and 121 is switched off below. 32 drops out
    // at 4.5, 58 and 113 at 8.5, while 38 and 37 stay.
    const Case cases[] = {
        {4.49, {32, 58, 113, 38, 37}}, {4.5, {58, 113, 38, 37}}, {8.49, {58, 113, 38, 37}}, {8.5, {38, 37}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        s_seen.clear();
        win.LayerCodeCallback = vSeen;
        PL_DRAW_FLAGS flags{};
        std::vector<ERRORCODE> statuses;
        EXPECT_TRUE(read([&] {
            map->sMapView.fRange = c.range;
            ch2_SetLayerOff(map.get(), 121);
            // A skipped layer still takes one call that returns PL_SUCCESS, so eight layers give
            // nine statuses with the end. The bound of 20 stops a walk that would not finish.
            for (SINT first = 1; statuses.size() < 20; first = 0) {
                statuses.push_back(pltr_DrawLayer(&win, map.get(), res.get(), &k, first, &flags));
                if (statuses.back() != PL_SUCCESS) break;
            }
        }));
        EXPECT_EQ(s_seen, c.seen);
        ASSERT_EQ(statuses.size(), 9u);
        EXPECT_EQ(statuses.back(), PL_END_OF_LAYERS);
        EXPECT_TRUE(flags.bRequiredRedraw);
    }
}

TEST_F(PlotLayers, RedrawWhenTheLayerTypeChanges) {
    load(checkedChart({{38, {}}, {58, {}}, {37, {}}}));
    PL_DRAW_FLAGS flags{};
    std::vector<int> redraw;
    EXPECT_TRUE(read([&] {
        for (SINT first = 1; redraw.size() < 4; first = 0) {
            const ERRORCODE st = pltr_DrawLayer(&win, map.get(), res.get(), &k, first, &flags);
            if (st != PL_SUCCESS) break;
            redraw.push_back(flags.bRequiredRedraw);
        }
    }));
    // The types differ in the low two bits of the code: 38 and 58 both have 2 there, 37 has 1. So
    // the first layer asks for a redraw, 58 does not, and 37 does again.
    EXPECT_EQ(redraw, (std::vector<int>{1, 0, 1}));
}

TEST_F(PlotLayers, SwitchesFromTheLists) {
    load(checkedChart({{38, {}}}));
    // A group list ends with 0xFF, since 0 is a group number; a layer list ends with 0, and the
    // outer arrays with a null pointer. Group 40 is expected to switch nothing on.
    const UCHAR groupsA[] = {3, 20, 40, 0xFF}, groupsEmpty[] = {0xFF};
    const UCHAR layersA[] = {38, 121, 0}, layersEmpty[] = {0};
    const UCHAR* const groups[] = {groupsA, groupsEmpty, nullptr};
    const UCHAR* const noGroups[] = {groupsEmpty, nullptr};
    const UCHAR* const layers[] = {layersA, nullptr};
    const UCHAR* const noLayers[] = {layersEmpty, nullptr};
    EXPECT_TRUE(read([&] {
        // Both switches start opposite to what the detailed setting leaves, so the checks after it
        // can tell a change from no change.
        pl_CreekBedsOn(0);
        pl_NatureOfSeabedOn(1);
        EXPECT_EQ(plt_SetLayerOnOff(&win, map.get(), PL_STANDARD, groups, layers), CH2_SUCCESS);
        for (int g = 0; g < PL_GROUPS; ++g) EXPECT_EQ(win.pltGroupOn[g], g == 3 || g == 20) << g;
        EXPECT_TRUE(ch2_IsLayerOn(map.get(), 38));
        EXPECT_TRUE(ch2_IsLayerOn(map.get(), 121));
        EXPECT_FALSE(ch2_IsLayerOn(map.get(), 37));
        EXPECT_FALSE(pl_AreCreekBedsOn());  // left as they were
        plt_SetLayerOnOff(&win, map.get(), PL_USER, noGroups, noLayers);
        for (int g = 0; g < PL_GROUPS; ++g) EXPECT_FALSE(win.pltGroupOn[g]) << g;
        for (int c = 0; c < 256; ++c) EXPECT_FALSE(ch2_IsLayerOn(map.get(), c)) << c;
        // Detailed: the lists count for nothing.
        EXPECT_EQ(plt_SetLayerOnOff(&win, map.get(), PL_DETAILED, noGroups, noLayers), CH2_SUCCESS);
        for (int g = 0; g < PL_GROUPS; ++g) EXPECT_TRUE(win.pltGroupOn[g]) << g;
        EXPECT_TRUE(ch2_IsLayerOn(map.get(), 37));
        EXPECT_TRUE(pl_AreCreekBedsOn());
        EXPECT_FALSE(pl_IsNatureOfSeabedOn());
    }));
}

TEST(PlotRanges, Classes) {
    // Below 1 the class is the nearest power of two, the lower one on a tie: 0.09375 lies midway
    // between 0.0625 and 0.125 and gives 0.0625. From 1 up it is the nearest whole number, halves
    // going up, so 2.5 gives 3. Zero stays zero.
    const std::pair<double, double> cases[] = {
        {0.03, 0.03125}, {0.09375, 0.0625}, {0.1, 0.125}, {0.3, 0.25}, {0.55, 0.5},
        {1.05, 1},       {1.2, 1},          {2.5, 3},     {4.49, 4},   {0, 0}};
    MAPCONTEXT2 m{};
    for (const auto& c : cases) {
        m.sMapView.fRange = c.first;
        // No class is -1, so a result left unwritten fails the check.
        FLOAT r = -1;
        EXPECT_EQ(ctk2r_GetViewRange(&m, &r), PL_SUCCESS);
        EXPECT_DOUBLE_EQ(r, c.second) << c.first;
    }
    m.sMapHeader.iMapId = -1;
    // The missing map must be reported before the result is written, as the pointer is null here.
    EXPECT_EQ(ctk2r_GetViewRange(&m, nullptr), PL_NO_MAP);
}

// Selection outside the detailed setting: the group a feature is governed by, or a fixed answer.
TEST_F(PlotLayers, FeatureSelection) {
    struct Case {
        U8 layer, obj;
        std::vector<Att> atts;
        int group;  // -1 always drawn, -2 never
    };
    // RESTRN 1 anywhere in the list picks group 14, and 3 alone picks 13. A depth contour of value
    // 0 follows group 4, one of 50 is always drawn and one without a value never. A wreck with
    // VALSOU 6000 follows group 20, with 5000 or no value group 1.
    const Case cases[] = {
        {10, OBJ_ADMARE, {}, 18},
        {14, OBJ_ACHARE, {attList(ATT_RESTRN, {3, 1})}, 14},
        {14, OBJ_ACHARE, {attList(ATT_RESTRN, {3})}, 13},
        {26, OBJ_CBLSUB, {}, 20},
        {26, OBJ_CBLOHD, {}, 6},
        {37, OBJ_DEPCNT, {attLong(ATT_VALDCO, 0)}, 4},
        {37, OBJ_DEPCNT, {attLong(ATT_VALDCO, 50)}, -1},
        {37, OBJ_DEPCNT, {}, -2},
        {37, OBJ_DEPARE, {}, -1},
        {61, OBJ_COALNE, {}, 5},
        {113, OBJ_DEPCNT, {}, -2},
        {140, 136, {}, 0},
        {149, OBJ_RCRTCL, {}, 10},
        {149, OBJ_NAVLNE, {}, 20},
        {149, OBJ_FAIRWY, {}, 3},
        {173, OBJ_RIVERS, {}, 2},
        {93, OBJ_WRECKS, {attLong(ATT_VALSOU, 6000)}, 20},
        {93, OBJ_WRECKS, {attLong(ATT_VALSOU, 5000)}, 1},
        {93, OBJ_WRECKS, {}, 1},
        {93, OBJ_HULKES, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.obj));
        Feat f{c.obj, c.atts, {}};
        // Codes with a low bit set get a ring; 140 has neither, so its feature carries none.
        if ((c.layer & 3) != 0) f.rings = {{{1, 1}, {5, 5}, {1, 5}, {1, 1}}};
        load(checkedChart({{c.layer, {f}}}));
        int answers[2] = {9, 9};
        EXPECT_TRUE(read([&] {
            auto l = std::make_unique<LAYERCONTEXT2>();
            FEATURECONTEXT2 fc{};
            fc.bIsFeatureRecord = 1;
            ch2_GetLayer(map.get(), l.get(), 1);
            ASSERT_EQ(ch2_GetFeature(map.get(), l.get(), &fc, 0), CH2_SUCCESS);
            for (int on = 0; on < 2; ++on) {
                // Pass 0 turns on every group but the governing one, pass 1 that group alone. With
                // -1 or -2 no group matches, so pass 0 has all groups on and pass 1 all off: an
                // always drawn feature must survive the second, and a never drawn one must stay
                // hidden in the first.
                for (int g = 0; g < PL_GROUPS; ++g) win.pltGroupOn[g] = (g == c.group) == (on == 1) ? 1 : 0;
                BOOL draw = 7;
                EXPECT_EQ(pl_ProcessUserChartDetail(map.get(), &fc, c.layer, PL_STANDARD, &win, &draw),
                          PL_SUCCESS);
                answers[on] = draw;
            }
        }));
        const int want0 = c.group == -1 ? 1 : 0, want1 = c.group == -2 ? 0 : 1;
        EXPECT_EQ(answers[0], want0);
        EXPECT_EQ(answers[1], want1);
    }
}

// Offsets from the centre, doubled in large print, turned by the rotation context; vertices below a
// whole degree are not turned while symbol positions always are; halves round away from zero.
TEST(PlotRotation, VerticesAndPoints) {
    GP_ROTCONTEXT rot{};
    POINT rel{100, 100}, pixel{50, 40};
    PLTK_WINDOWINFO w;
    pltr_InitWL(&w, nullptr, &rot, &rel, &pixel);
    struct Case {
        double angle;
        SLONG cosv, sinv;
        BOOL large;
        int x, y;
        int vx, vy;  // vertex result
        int px, py;  // point result
    };
    // 1024 stands for 1.0 in the cosine and sine. (110, 100) less rel is the offset (10, 0), which
    // lands at (60, 40) after adding pixel, or at (70, 40) when doubled. A sine of 1024 turns it
    // to (0, 10), giving (50, 50). The angle only decides whether vertices turn; the turn itself
    // comes from the cosine and sine.
    const Case cases[] = {
        {0.0, 1024, 0, 0, 110, 100, 60, 40, 60, 40},
        {0.0, 1024, 0, 1, 110, 100, 70, 40, 70, 40},
        {0.9 / 57.29577951308, 0, 1024, 0, 110, 100, 60, 40, 50, 50},  // 0.9 degrees: vertices unturned
        {1.0, 512, 0, 0, 101, 99, 51, 39, 51, 39},                     // +0.5 and -0.5 round outward
        {1.0, 0, 1024, 0, 110, 100, 50, 50, 50, 50},
        {1.0, 0, 1024, 1, 110, 100, 50, 60, 50, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // The rotation changes after pltr_InitWL has run, so the results depend on w reading it
        // through the pointer it was given.
        rot.AngleRad = c.angle;
        rot.IntCosAngle = c.cosv;
        rot.IntSinAngle = c.sinv;
        SINT v[2] = {c.x, c.y};
        EXPECT_EQ(plr_RotateVectorialData(&w, &c.angle, v, 1, 1, c.large), PL_SUCCESS);
        EXPECT_EQ(v[0], c.vx);
        EXPECT_EQ(v[1], c.vy);
        POINT in{c.x, c.y}, out{};
        EXPECT_EQ(plr_RotatePointOnChartArea(&w, &in, 1, c.large, &out), PL_SUCCESS);
        EXPECT_EQ(out.x, c.px);
        EXPECT_EQ(out.y, c.py);
    }
    SINT untouched[2] = {7, 8};
    const double angle = 1.0;
    EXPECT_EQ(plr_RotateVectorialData(&w, &angle, untouched, 0, 1, 0), PL_SUCCESS);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[1], 8);
}

TEST(PlotSymbols, PackingAndIndexChecks) {
    const GBITMAPINFO s{63, 12, 1, 1};
    // The type is the low byte and the index the next one: 63 is 0x3F and 12 is 0x0C.
    EXPECT_EQ(pl_PackBitmapInfo(&s), 0x01010C3Fu);
    const GBITMAPINFO u = pl_UnpackBitmapInfo(0x01010C3Fu);
    EXPECT_EQ(u.type, 63);
    EXPECT_EQ(u.ndx, 12);
    // type2 and icon2 are what the call leaves in the structure. Table 63 holds icon 5, but 12 and
    // 20 move to table 64. Icon 25 is not in 64 either, so the index becomes 255, the type stays
    // and the call answers 0.
    struct Case {
        BMAPTYPE type;
        BMAPTABLENDX icon;
        BOOL ok;
        BMAPTYPE type2;
        BMAPTABLENDX icon2;
    };
    // Icons a table does not hold move to the normal-print table of the family, or to none.
    const Case cases[] = {{63, 5, 1, 63, 5},     {63, 12, 1, 64, 12},   {63, 20, 1, 64, 20},
                          {64, 25, 0, 64, 255},  {52, 178, 1, 52, 178}, {60, 160, 0, 60, 255},
                          {55, 255, 0, 55, 255}, {99, 0, 0, 99, 255}};
    for (const Case& c : cases) {
        GBITMAPINFO b{c.type, c.icon, 1, 1};
        PIXELPOS p{};
        EXPECT_EQ(plt_CheckSymbol(&b, &p), c.ok) << (int)c.type << " " << (int)c.icon;
        EXPECT_EQ(b.type, c.type2);
        EXPECT_EQ(b.ndx, c.icon2);
    }
}

}  // namespace
}  // namespace kit_test
