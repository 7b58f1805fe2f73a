// Point layers: depth conversions and spot soundings, navaid, light and point symbols, navaid
// groups with their light sectors.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "plot_fixture.h"

namespace kit_test {
namespace {

TEST(PlotDepths, ThresholdConversion) {
    struct Case {
        SLONG value;
        SINT chart;
        PL_DEPTHUNIT user;
        ERRORCODE status;
        SLONG out;
    };
    // The value is in the user's unit and is converted into the chart's, where 2 stands for
    // metres, 3 for feet and 4 for fathoms. Fractions are cut towards zero: 10 m are 32.8 ft and
    // give 32, and -10 m give -32. An unknown unit on either side returns PL_BAD_DEPTH_UNIT and
    // must leave the value at 10.
    const Case cases[] = {
        {10, 3, PL_METERS, PL_SUCCESS, 32},        {10, 2, PL_METERS, PL_SUCCESS, 10},
        {10, 4, PL_METERS, PL_SUCCESS, 5},         {100, 2, PL_FEET, PL_SUCCESS, 30},
        {10, 3, PL_FATHOMS, PL_SUCCESS, 59},       {-10, 3, PL_METERS, PL_SUCCESS, -32},
        {10, 5, PL_METERS, PL_BAD_DEPTH_UNIT, 10}, {10, 3, (PL_DEPTHUNIT)4, PL_BAD_DEPTH_UNIT, 10},
    };
    for (const Case& c : cases) {
        SLONG v = c.value;
        EXPECT_EQ(pl_ConvertDepthValue(&v, c.chart, c.user), c.status) << c.value << " " << c.chart;
        EXPECT_EQ(v, c.out) << c.value << " " << c.chart;
    }
}

TEST(PlotDepths, SoundingConversion) {
    struct Case {
        double depth;
        SINT from, to;
        UINT32 whole;
        SINT tenths;
        int flags;
    };
    // Units here count from 0: metres, feet, fathoms, unlike the chart codes of the threshold
    // test. 10 ft are 3.048 m and split into 3 and 0; 100 m are 54.68 fathoms and split into 54
    // and 7, so the tenths are rounded there. A negative depth keeps its magnitude in the two
    // numbers and shows its sign in the flags: -1.25 gives 1, 2 and flags 2.
    const Case cases[] = {
        {12.34, 0, 0, 12, 3, 0}, {31.2, 0, 0, 31, 2, 1}, {10, 1, 0, 3, 0, 1},
        {-1.25, 0, 0, 1, 2, 2},  {10, 0, 1, 32, 8, 0},   {100, 0, 2, 54, 7, 1},
    };
    for (const Case& c : cases) {
        // No case expects any of these starting values, so an output that is left unwritten fails
        // the comparison.
        UINT32 whole = 0;
        SINT tenths = -9;
        UCHAR flags = 99;
        EXPECT_EQ(ConvertSpotSoundings(c.depth, c.from, c.to, &whole, &tenths, &flags), PL_SUCCESS);
        EXPECT_EQ(whole, c.whole) << c.depth;
        EXPECT_EQ(tenths, c.tenths) << c.depth;
        EXPECT_EQ(flags, c.flags) << c.depth;
    }
}

// Gives the symbol rules a zeroed map in which the range alone is set. Its map id is 0, which
// counts as a map; -1 is the id that means none.
MAPCONTEXT2 rangeMap(double r) {
    MAPCONTEXT2 m{};
    m.sMapView.fRange = r;
    return m;
}

// Builds the attributes of a mark with 255 for "no value", the convention that the symbol rules
// read. The colours are COLOUR codes (1 white, 2 black, 3 red, 4 green, 6 yellow) in list order,
// and iNoInList holds their number. There is no bounds check, so the list must fit into ulColour.
NAVAID_DATA navaid(std::initializer_list<UINT32> colours, UINT32 boyshp = 255, UINT32 catcam = 255) {
    NAVAID_DATA d;
    for (UINT32& c : d.ulColour) c = 255;
    d.ulCatras = d.ulTopshp = d.ulMarsys = d.ulBcnshp = 255;
    d.ulBoyshp = boyshp;
    d.ulCatcam = catcam;
    d.iNoInList = (SINT)colours.size();
    int i = 0;
    for (UINT32 c : colours) d.ulColour[i++] = c;
    return d;
}

TEST(PlotNavaids, BuoyAndBeaconIcons) {
    struct Case {
        const char* what;
        UCHAR cls;
        NAVAID_DATA d;
        PL_PRESENTATION p;
        BOOL large;
        double r;
        // Bitmap table and icon within it; icon 255 means that no symbol is chosen, and the table
        // is then not compared.
        int table, icon;
    };
    NAVAID_DATA radar = navaid({});
    radar.ulCatras = 3;
    NAVAID_DATA topmark = navaid({});
    topmark.ulTopshp = 33;
    NAVAID_DATA usLateral = navaid({3, 6});
    // Range and print size choose the table, and the icon moves with it: the green conical buoy is
    // icon 58 of table 60 at range 1 and icon 62 of table 53 at range 0.25, while large print
    // takes the same icon from table 52. A cardinal spar of CATCAM 3 with colours 2, 6 gets icon
    // 82, the one of the north pillar, whereas CATCAM 1 gives 116. A class without a rule of its
    // own still gets an icon, 17 of table 55.
    const Case cases[] = {
        {"green conical, range 1", OBJ_BOYLAT, navaid({4}, 1), PL_TOGGLE_INT, 0, 1, 60, 58},
        {"green conical, range 0.25", OBJ_BOYLAT, navaid({4}, 1), PL_TOGGLE_INT, 0, 0.25, 53, 62},
        {"green conical, large print", OBJ_BOYLAT, navaid({4}, 1), PL_TOGGLE_INT, 1, 0.25, 52, 62},
        {"north cardinal pillar", OBJ_BOYCAR, navaid({2, 6}, 4, 1), PL_TOGGLE_INT, 0, 1, 60, 82},
        {"north cardinal pillar, big", OBJ_BOYCAR, navaid({2, 6}, 4, 1), PL_TOGGLE_INT, 0, 0.5, 53, 86},
        {"cardinal spar asking 6, 2", OBJ_BOYCAR, navaid({2, 6}, 5, 3), PL_TOGGLE_INT, 0, 1, 60, 82},
        {"cardinal spar, CATCAM 1", OBJ_BOYCAR, navaid({2, 6}, 5, 1), PL_TOGGLE_INT, 0, 1, 60, 116},
        {"US lateral beacon 3, 6", OBJ_BCNLAT, usLateral, PL_TOGGLE_US, 0, 1, 60, 255},
        {"US lateral beacon red", OBJ_BCNLAT, navaid({3}), PL_TOGGLE_US, 0, 1, 60, 1},
        {"topmark of no listed shape", OBJ_TOPMAR, topmark, PL_TOGGLE_INT, 0, 1, 60, 255},
        {"radar station, CATRAS 3", OBJ_RADSTA, radar, PL_TOGGLE_INT, 0, 1, 55, 10},
        {"special buoy, spar, yellow", OBJ_BOYSPP, navaid({6}, 5), PL_TOGGLE_INT, 0, 1, 60, 110},
        {"isolated danger, spherical", OBJ_BOYISD, navaid({2, 3, 2}, 3), PL_TOGGLE_INT, 0, 1, 60, 103},
        {"safe water, no shape", OBJ_BOYSAW, navaid({3, 1}), PL_TOGGLE_INT, 0, 1, 60, 87},
        {"cardinal beacon, west", OBJ_BCNCAR, navaid({6, 2, 6}), PL_TOGGLE_INT, 0, 1, 60, 12},
        {"beacon tower without colours", OBJ_BCNLAT, navaid({}), PL_TOGGLE_INT, 0, 1, 60, 4},
        {"US lateral buoy red-green-red", OBJ_BOYLAT, navaid({3, 4, 3}), PL_TOGGLE_US, 0, 1, 53, 145},
        {"fog signal", OBJ_FOGSIG, navaid({}), PL_TOGGLE_INT, 1, 1, 52, 156},
        {"unknown class", OBJ_DEPARE, navaid({}), PL_TOGGLE_INT, 0, 1, 55, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MAPCONTEXT2 m = rangeMap(c.r);
        // Starts at a position off the symbol; the pivot itself is compared in the light test, not
        // here.
        PIXELPOS pivot{-1, -1};
        const GBITMAPINFO s =
            pl_UnpackBitmapInfo(pl_ProcessNavaidBitmaps(&m, c.cls, &c.d, &pivot, c.p, c.large));
        EXPECT_EQ(s.ndx, c.icon);
        if (c.icon != 255) {
            EXPECT_EQ(s.type, c.table);
        }
    }
    MAPCONTEXT2 none{};
    none.sMapHeader.iMapId = -1;
    const NAVAID_DATA d = navaid({4}, 1);
    // Without a map the result is the packed form of "no symbol": the two low bytes are 255 and
    // the two high bytes 1. A null pivot must be accepted on this path.
    EXPECT_EQ(pl_ProcessNavaidBitmaps(&none, OBJ_BOYLAT, &d, nullptr, PL_TOGGLE_INT, 0), 0x0101FFFFu);
}

// Fills all three lists with 255 before setting their first entries, so the rules see one colour
// and at most one light category. The range is in nautical miles.
LIGHT_DATA light(UINT32 colour, double range, UINT32 catlit = 255) {
    LIGHT_DATA l;
    for (int i = 0; i < PL_LIST_VALUES; ++i) l.ulColour[i] = l.ulCatlit[i] = l.ulLitvis[i] = 255;
    l.ulColour[0] = colour;
    l.ulCatlit[0] = catlit;
    l.fValnmr = range;
    return l;
}

TEST(PlotLights, FlareIcons) {
    struct Case {
        const char* what;
        // Class of the object that carries the light; 0 means that the light stands alone.
        UCHAR structure;
        LIGHT_DATA l;
        PL_PRESENTATION p;
        BOOL large, fixed;
        double r;
        int table, icon;
    };
    // For a light alone, both its nominal range and the map's range move the icon: green at 20
    // miles is 7 at map range 1 and 15 at 0.25, and at 10 miles it is 23. The fixed size keeps 7
    // even at 0.25. A light on a structure changes table instead, from 64 to 57 for red on a buoy.
    // An unknown presentation falls back to icon 0 of table 64.
    const Case cases[] = {
        {"green alone, 20 miles, range 1", 0, light(4, 20), PL_TOGGLE_INT, 0, 0, 1, 64, 7},
        {"green alone, 20 miles, range 0.25", 0, light(4, 20), PL_TOGGLE_INT, 0, 0, 0.25, 64, 15},
        {"green alone, 10 miles, range 1", 0, light(4, 10), PL_TOGGLE_INT, 0, 0, 1, 64, 23},
        {"fixed size ignores the range", 0, light(4, 20), PL_TOGGLE_INT, 0, 1, 0.25, 64, 7},
        {"large print flare beyond its table", 0, light(4, 20), PL_TOGGLE_INT, 1, 0, 0.25, 64, 15},
        {"red on a buoy, range 1", 16, light(3, 5), PL_TOGGLE_INT, 0, 0, 1, 64, 1},
        {"red on a buoy, range 0.25", 16, light(3, 5), PL_TOGGLE_INT, 0, 0, 0.25, 57, 2},
        {"white on a lateral buoy, US", OBJ_BOYLAT, light(1, 5), PL_TOGGLE_US, 0, 0, 0.25, 57, 10},
        {"white on a lateral buoy, US, large", OBJ_BOYLAT, light(1, 5), PL_TOGGLE_US, 1, 0, 2, 51, 10},
        {"aero light", 0, light(1, 5, 9), PL_TOGGLE_INT, 0, 0, 1, 57, 9},
        {"other presentation", 0, light(1, 5), (PL_PRESENTATION)0, 0, 0, 1, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MAPCONTEXT2 m = rangeMap(c.r);
        PIXELPOS pivot{};
        const GBITMAPINFO s =
            pl_UnpackBitmapInfo(pl_ProcessLightBitmaps(&m, c.structure, &c.l, &pivot, c.p, c.large, c.fixed));
        EXPECT_EQ(s.type, c.table);
        EXPECT_EQ(s.ndx, c.icon);
        // The pivot returned has to be the one of the chosen icon. A pivot from another size would
        // shift the flare away from its light.
        const PIXELPOS want = plt_GetPivot(s.type, s.ndx);
        EXPECT_EQ(pivot.px, want.px);
        EXPECT_EQ(pivot.py, want.py);
    }
}

// The symbols as they are drawn: a buoy, beacon or top mark in the colours of its COLOUR list
// (black for the outline), banded top first; a light's flare in its colour, from the light towards
// the upper right; a top mark above its mark's position; rocks and wrecks in black, white at night.
class PlotSymbolArt : public PlotTest {
protected:
    struct Drawn {
        std::map<int, int> inks;  // palette entry: pixels
        int total = 0;
        // Holds the sum of the y values while the pixels are read and their mean afterwards; it
        // covers palette entries 0 to 15.
        double meanY[16] = {};
        // Start just outside the picture, so that the first painted pixel replaces them.
        int minX = kW, minY = kH;
    };
    // The symbol printed with its pivot on the picture's centre.
    Drawn print(GBITMAPINFO s, PIXELPOS pivot) {
        // Clears the pixels in place, since the drawing context keeps pointing at this buffer.
        // Without it, the previous symbol would be counted too.
        std::fill(pix.begin(), pix.end(), 0);
        gr_SetTranspAttr(&gc, 1, 7);
        // The pen goes to the corner from which the pivot falls on the centre. Positions in Drawn
        // can therefore be compared directly with kW / 2 and kH / 2.
        gr_SetAbsPenPos(&gc, kW / 2 - pivot.px, kH / 2 - pivot.py);
        gr_SetBitmapZoom(&gc, 1, 1);
        gr_PrintBitmapWithType(&gc, s.type, s.ndx);
        Drawn d;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const UINT16 v = at(x, y);
                if (v == 0) continue;
                // Undoes the fixture's palette, in which entry i is painted as 0x100 + i.
                const int i = v - 0x100;
                d.inks[i]++;
                d.total++;
                if (i >= 0 && i < 16) d.meanY[i] += y;
                d.minX = std::min(d.minX, x);
                d.minY = std::min(d.minY, y);
            }
        // An entry exists only if at least one pixel was counted for it, so n is never 0 here.
        for (auto& [i, n] : d.inks)
            if (i >= 0 && i < 16) d.meanY[i] /= n;
        return d;
    }
};

TEST_F(PlotSymbolArt, MarksInTheirColours) {
    // These are palette entries, not COLOUR codes: code 3 (red) is painted with entry 9, code 4
    // (green) with 10 and code 6 (yellow) with 11. A white light, code 1, is expected in entry 11
    // as well.
    constexpr int kBlack = 0, kRed = 9, kGreen = 10, kYellow = 11, kWhite = 15;
    // kOn checks the inks alone, kAbove also that the symbol stays above its position, and kFlare
    // that it runs up and to the right from it.
    enum Place { kOn, kAbove, kFlare };
    struct Case {
        const char* what;
        GBITMAPINFO s;
        PIXELPOS pivot;
        std::vector<int> fills;  // besides the black outline
        Place place;
    };
    std::vector<Case> cases;
    // Runs the real choice of symbol and stores its icon and pivot for printing, so the test
    // covers the rule and the artwork together.
    auto navaidCase = [&](const char* what, UCHAR cls, NAVAID_DATA d, PL_PRESENTATION p, double r,
                          std::vector<int> fills, Place place = kOn) {
        MAPCONTEXT2 m = rangeMap(r);
        PIXELPOS pivot{};
        // The braces matter: their elements are evaluated from left to right, so pivot is copied
        // after the call has filled it. As ordinary function arguments the two could be evaluated
        // in either order.
        cases.push_back({what, pl_UnpackBitmapInfo(pl_ProcessNavaidBitmaps(&m, cls, &d, &pivot, p, 0)), pivot,
                         fills, place});
    };
    auto lightCase = [&](const char* what, UCHAR structure, LIGHT_DATA l, double r, std::vector<int> fills) {
        MAPCONTEXT2 m = rangeMap(r);
        PIXELPOS pivot{};
        // Relies on the same left-to-right order for its pivot.
        cases.push_back(
            {what,
             pl_UnpackBitmapInfo(pl_ProcessLightBitmaps(&m, structure, &l, &pivot, PL_TOGGLE_INT, 0, 0)),
             pivot, fills, kFlare});
    };
    // Takes an icon straight from its table, without a selection rule, for the rocks and wrecks.
    auto tableCase = [&](const char* what, BMAPTYPE table, BMAPTABLENDX icon, std::vector<int> fills) {
        cases.push_back({what, GBITMAPINFO{table, icon, 1, 1}, plt_GetPivot(table, icon), fills, kOn});
    };
    NAVAID_DATA greenCone = navaid({4});
    greenCone.ulTopshp = 1;
    navaidCase("green conical lateral buoy, range 1", OBJ_BOYLAT, navaid({4}, 1), PL_TOGGLE_INT, 1, {kGreen});
    navaidCase("red can lateral buoy, range 0.25", OBJ_BOYLAT, navaid({3}, 2), PL_TOGGLE_INT, 0.25, {kRed});
    navaidCase("north cardinal pillar buoy, black over yellow", OBJ_BOYCAR, navaid({2, 6}, 4, 1),
               PL_TOGGLE_INT, 1, {kBlack, kYellow});
    navaidCase("US red lateral buoy", OBJ_BOYLAT, navaid({3}), PL_TOGGLE_US, 1, {kRed});
    navaidCase("US green lateral buoy", OBJ_BOYLAT, navaid({4}), PL_TOGGLE_US, 1, {kGreen});
    navaidCase("red lateral beacon", OBJ_BCNLAT, navaid({3}), PL_TOGGLE_INT, 1, {kRed});
    navaidCase("green cone top mark", OBJ_TOPMAR, greenCone, PL_TOGGLE_INT, 1, {kGreen}, kAbove);
    lightCase("red light on a buoy", OBJ_BOYLAT, light(3, 5), 1, {kRed});
    lightCase("green light alone, 20 miles", 0, light(4, 20), 1, {kGreen});
    lightCase("white light alone, range 0.25", 0, light(1, 10), 0.25, {kYellow});
    tableCase("rock", 56, 1, {kBlack});
    tableCase("wreck", 56, 5, {kBlack});
    tableCase("wreck at night", 56, 11, {kWhite});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the whole test, because 255 names no icon that could be printed.
        ASSERT_NE(c.s.ndx, 255);
        const Drawn d = print(c.s, c.pivot);
        ASSERT_GT(d.total, 8) << "table " << (int)c.s.type << " icon " << (int)c.s.ndx;
        // Any ink besides black and the listed fills fails, which catches artwork or a palette
        // entry of the wrong colour.
        for (const auto& [ink, n] : d.inks) {
            const bool wanted =
                ink == kBlack || std::find(c.fills.begin(), c.fills.end(), ink) != c.fills.end();
            EXPECT_TRUE(wanted) << "ink " << ink << ": " << n << " of " << d.total << " pixels";
        }
        for (int ink : c.fills) {
            const auto it = d.inks.find(ink);
            // Each fill needs at least a fifth of the painted pixels: in a symbol of 100 pixels,
            // 20 must have the colour. Black is held to this only where it is listed as a fill, as
            // for the north mark.
            EXPECT_GE(it == d.inks.end() ? 0 : it->second * 5, d.total) << "ink " << ink;
        }
        if (c.place == kAbove) {
            // y grows upwards in this picture, so the lowest painted row must not be under the
            // centre.
            EXPECT_GE(d.minY, kH / 2) << "stands above its mark's position";
        }
        if (c.place == kFlare) {
            // One pixel of the flare may lie beyond the light's position on the left and below.
            EXPECT_GE(d.minX, kW / 2 - 1) << "starts at the light";
            EXPECT_GE(d.minY, kH / 2 - 1) << "starts at the light";
        }
    }
    // Cardinal bands, top first: the north mark's yellow is below its black.
    const Drawn north = print(cases[2].s, cases[2].pivot);
    EXPECT_LT(north.meanY[kYellow], north.meanY[kBlack]);
}

class PlotPoints : public PlotTest {
protected:
    // The symbol and text of the first feature of a one-layer chart at a range class.
    std::pair<GBITMAPINFO, std::string> symbol(const Lay& layer, double range) {
        load(checkedChart({layer}));
        GBITMAPINFO s{};
        std::string text;
        EXPECT_TRUE(read([&] {
            // Has to follow load(), which sets the map up again and would otherwise replace the
            // range.
            map->sMapView.fRange = range;
            auto l = std::make_unique<LAYERCONTEXT2>();
            FEATURECONTEXT2 f{};
            f.bIsFeatureRecord = 1;
            ch2_GetLayer(map.get(), l.get(), 1);
            ASSERT_EQ(ch2_GetFeature(map.get(), l.get(), &f, 0), CH2_SUCCESS);
            auto nav = std::make_unique<NAVAID_GROUPDATA>();
            auto lig = std::make_unique<LIGHT_GROUPDATA>();
            // Both group tables must be emptied before the first feature, as the call collects
            // group members in them.
            pl_ClearNavaidGroupData(nav.get());
            pl_ClearLightGroupData(lig.get());
            PIXELPOS pivot{};
            // Not initialised: the call has to write a terminated string even for a symbol without
            // text, since the buffer is copied as one below.
            char buffer[PL_TEXT_BUFFER];
            EXPECT_EQ(plr_GetPointData(&win, &k, map.get(), res.get(), &f, layer.code, 0, &s, &pivot, buffer,
                                       nav.get(), lig.get(), 0),
                      PL_SUCCESS);
            text = buffer;
        }));
        return {s, text};
    }
    ERRORCODE draw(const std::vector<Lay>& layers) {
        load(checkedChart(layers));
        ERRORCODE st = 0;
        PL_DRAW_FLAGS flags{};
        EXPECT_TRUE(read([&] {
            for (SINT first = 1;; first = 0) {
                st = pltr_DrawLayer(&win, map.get(), res.get(), &k, first, &flags);
                if (st != PL_SUCCESS) break;
            }
        }));
        return st;
    }
};

TEST_F(PlotPoints, SymbolsByLayer) {
    struct Case {
        const char* what;
        Lay layer;
        double range;
        BOOL large;
        int table, icon;
        const char* text;
    };
    const Feat mooring{
        OBJ_MORFAC, {attEnum(ATT_CATMOR, 7), attEnum(ATT_BOYSHP, 2), attList(ATT_COLOUR, {3})}, {}, 30, 30};
    // A layer can answer with a symbol, a text or neither. Silt gives "Si" and no icon, and the
    // second NATSUR value adds nothing to the text; seabed 10 gives neither. Large print can
    // replace the effect of the range: the mooring buoy at range 1 then gets icon 54 of table 53,
    // the same as at range 0.5 in normal print.
    const Case cases[] = {
        {"mooring buoy, range 0.5", {104, {mooring}}, 0.5, 0, 53, 54, ""},
        {"mooring buoy, range 1", {104, {mooring}}, 1, 0, 60, 50, ""},
        {"mooring buoy, large print, range 1", {104, {mooring}}, 1, 1, 53, 54, ""},
        {"wreck without category", {176, {{OBJ_WRECKS, {}, {}, 30, 30}}}, 1, 0, 56, 5, ""},
        {"wreck without category, big", {176, {{OBJ_WRECKS, {}, {}, 30, 30}}}, 0.5, 0, 58, 6, ""},
        // This format's lists give RCTLPT no TRAFIC and panpho no ORIENT: those rules never see a value.
        {"lane part without traffic",
         {148, {{OBJ_RCTLPT, {attWord(ATT_ORIENT, 20000)}, {}, 30, 30}}},
         1,
         0,
         59,
         0,
         ""},
        {"other track point", {148, {{OBJ_NAVLNE, {}, {}, 30, 30}}}, 1, 1, 62, 25, ""},
        {"photo without orientation", {184, {{OBJ_PANPHO, {}, {}, 30, 30}}}, 1, 1, 66, 0, ""},
        {"not a photo", {184, {{OBJ_LNDMRK, {}, {}, 30, 30}}}, 1, 0, 65, 255, ""},
        {"seabed 10", {84, {{OBJ_SBDARE, {attList(ATT_NATSUR, {10})}, {}, 30, 30}}}, 1, 0, 55, 255, ""},
        {"seabed silt", {84, {{OBJ_SBDARE, {attList(ATT_NATSUR, {3, 4})}, {}, 30, 30}}}, 1, 0, 55, 255, "Si"},
        {"kelp", {84, {{OBJ_WEDKLP, {}, {}, 30, 30}}}, 1, 0, 55, 255, "Wd"},
        {"obstruction, range 1", {92, {{OBJ_OBSTRN, {}, {}, 30, 30}}}, 1, 0, 56, 0, ""},
        {"obstruction, range 0.5", {92, {{OBJ_OBSTRN, {}, {}, 30, 30}}}, 0.5, 0, 58, 0, ""},
        {"obstruction, large print", {92, {{OBJ_OBSTRN, {}, {}, 30, 30}}}, 0.5, 1, 61, 0, ""},
        {"port service 12", {188, {{OBJ_PSGIIO, {attEnum(ATT_CATSER, 12)}, {}, 30, 30}}}, 1, 0, 67, 21, ""},
        {"rock awash", {124, {{OBJ_UWTROC, {attEnum(ATT_WATLEV, 5)}, {}, 30, 30}}}, 1, 0, 56, 4, ""},
        {"landmark tower",
         {64, {{OBJ_LNDMRK, {attList(ATT_CATLMK, {17}), attList(ATT_FUNCTN, {30})}, {}, 30, 30}}},
         1,
         0,
         55,
         46,
         ""},
        {"land point", {60, {{74, {}, {}, 30, 30}}}, 1, 0, 55, 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, because k keeps its values from one case to the next.
        k.OldEyesOn = c.large ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
        const auto [s, text] = symbol(c.layer, c.range);
        EXPECT_EQ(s.ndx, c.icon);
        if (c.icon != 255) {
            EXPECT_EQ(s.type, c.table);
        }
        EXPECT_EQ(text, c.text);
    }
}

// A buoy carrying a light: the light's flare knows the buoy; the tables empty with the last member.
TEST_F(PlotPoints, NavaidGroupCollection) {
    // The final true says that more members of the group follow; the light leaves it false and so
    // closes the group.
    const Feat buoy{OBJ_BOYLAT, {attList(ATT_COLOUR, {3}), attEnum(ATT_BOYSHP, 1)}, {}, 60, 40, true};
    const Feat lit{OBJ_LIGHTS, {attList(ATT_COLOUR, {3}), attWord(ATT_VALNMR, 50)}, {}, 60, 40};
    load(checkedChart({{88, {buoy, lit}}}));
    std::vector<GBITMAPINFO> symbols;
    std::vector<int> indexes;
    EXPECT_TRUE(read([&] {
        map->sMapView.fRange = 1;
        auto l = std::make_unique<LAYERCONTEXT2>();
        FEATURECONTEXT2 f{};
        f.bIsFeatureRecord = 1;
        ch2_GetLayer(map.get(), l.get(), 1);
        // Created outside the loop, because the buoy stored in the first pass must still be there
        // when the light is drawn in the second.
        auto nav = std::make_unique<NAVAID_GROUPDATA>();
        auto lig = std::make_unique<LIGHT_GROUPDATA>();
        pl_ClearNavaidGroupData(nav.get());
        pl_ClearLightGroupData(lig.get());
        while (ch2_GetFeature(map.get(), l.get(), &f, 0) == CH2_SUCCESS) {
            GBITMAPINFO s{};
            PIXELPOS p{};
            char text[PL_TEXT_BUFFER] = "";
            EXPECT_EQ(pl_DrawNavaids(map.get(), &f, &gc, &s, &p, 60, 40, 0, text, PL_TOGGLE_ON, PL_TOGGLE_INT,
                                     nav.get(), lig.get(), 0, 0),
                      PL_SUCCESS);
            symbols.push_back(s);
            // Packs both table indexes into one number, with -1 for an empty table: navaid 0 and
            // light -1 give 0 * 10 - 1 = -1, and two empty tables give -10 - 1 = -11.
            indexes.push_back(nav->iIndex * 10 + lig->iIndex);
        }
    }));
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].type, 60);
    EXPECT_EQ(symbols[0].ndx, 57);  // red conical
    EXPECT_EQ(symbols[1].type, 64);
    EXPECT_EQ(symbols[1].ndx, 1);                     // red flare beside a structure
    EXPECT_EQ(indexes, (std::vector<int>{-1, -11}));  // after the buoy: navaid 0, light -1; then both empty
}

// Distances from the light of the pixels in a colour.
std::pair<double, double> spread(const PlotTest& t, UINT16 colour, int cx, int cy,
                                 UINT16 (PlotTest::*at)(int, int) const, int w, int h) {
    double lo = 1e9, hi = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((t.*at)(x, y) == colour) {
                const double d = std::hypot(x - cx, y - cy);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
    return {lo, hi};
}

class PlotSectors : public PlotPoints {
public:
    using PlotTest::at;
};

TEST_F(PlotSectors, RadiiByOverlap) {
    // 0..90 (red) overlaps the wider 45..200 (green): drawn at 90; the other at 60. Equal limits: a
    // circle of 30 (white, palette 11).
    const Feat a{OBJ_LIGHTS, {attList(ATT_COLOUR, {3}), attWord(ATT_SECTR1, 0), attWord(ATT_SECTR2, 9000)},
                 {},         120,
                 90,         true};
    const Feat b{OBJ_LIGHTS,
                 {attList(ATT_COLOUR, {4}), attWord(ATT_SECTR1, 4500), attWord(ATT_SECTR2, 20000)},
                 {},
                 120,
                 90};
    // Stands at another position and outside the group, so its radius does not depend on the two
    // sectors.
    const Feat circle{OBJ_LIGHTS,
                      {attList(ATT_COLOUR, {1}), attWord(ATT_SECTR1, 1000), attWord(ATT_SECTR2, 1000)},
                      {},
                      40,
                      40};
    EXPECT_EQ(draw({{88, {a, b, circle}}}), PL_END_OF_LAYERS);
    const auto red = spread(*this, 0x109, 120, 90, &PlotSectors::at, kW, kH);
    const auto green = spread(*this, 0x10A, 120, 90, &PlotSectors::at, kW, kH);
    const auto white = spread(*this, 0x10B, 40, 40, &PlotSectors::at, kW, kH);
    // The least distance is checked along with the greatest: a flare in the same colour at the
    // light itself would bring it down to almost 0.
    EXPECT_NEAR(red.first, 90, 3);
    EXPECT_NEAR(red.second, 90, 3);
    EXPECT_NEAR(green.first, 60, 3);
    EXPECT_NEAR(green.second, 60, 3);
    EXPECT_NEAR(white.first, 30, 3);
    EXPECT_NEAR(white.second, 30, 3);
    EXPECT_GT(count(0x108), 0);  // the dashed limits
}

TEST_F(PlotSectors, SectorsOff) {
    // The same red light as in the overlap test, now alone; without sectors there must be neither
    // an arc at a distance nor a limit line.
    k.LightSectorsOn = PL_TOGGLE_OFF;
    const Feat a{OBJ_LIGHTS,
                 {attList(ATT_COLOUR, {3}), attWord(ATT_SECTR1, 0), attWord(ATT_SECTR2, 9000)},
                 {},
                 120,
                 90};
    EXPECT_EQ(draw({{88, {a}}}), PL_END_OF_LAYERS);
    EXPECT_EQ(count(0x108), 0);
    const auto red = spread(*this, 0x109, 120, 90, &PlotSectors::at, kW, kH);
    EXPECT_LT(red.second, 25);  // at most the flare's own pixels
}

TEST_F(PlotPoints, ThirtyFirstGroupMember) {
    std::vector<Feat> group;
    // Each member announces another one, so the group never closes and the 31st finds the table
    // full.
    for (int i = 0; i < 31; ++i) group.push_back(Feat{OBJ_BOYLAT, {}, {}, 30, 30, true});
    EXPECT_EQ(draw({{88, group}}), PL_GROUP_FULL);
    // Thirty members fit. The last one must also drop its flag, so that the group ends with it.
    group.pop_back();
    group.back().group = false;
    EXPECT_EQ(draw({{88, group}}), PL_END_OF_LAYERS);
}

// Spot soundings follow group 0 even in the detailed setting; other points are drawn.
TEST_F(PlotPoints, SoundingsFollowTheirGroup) {
    const std::vector<Lay> chart = {{140, {{136, {}, {}, 100, 70, false, 0x4000 | 12}}},
                                    {60, {{74, {}, {}, 20, 20}}}};
    // Counts the painted pixels of a rectangle, both corners included. The two rectangles used
    // here surround the sounding at (100, 70) and the land point at (20, 20) without touching each
    // other.
    auto painted = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += at(x, y) != 0;
        return n;
    };
    // The run with the group off comes first, because draw() does not clear the picture: a
    // sounding painted earlier would still be counted.
    win.pltGroupOn[0] = 0;
    EXPECT_EQ(draw(chart), PL_END_OF_LAYERS);
    EXPECT_EQ(painted(80, 55, 127, 95), 0);
    EXPECT_GT(painted(0, 0, 40, 40), 20);  // the land icon
    win.pltGroupOn[0] = 1;
    EXPECT_EQ(draw(chart), PL_END_OF_LAYERS);
    EXPECT_GT(painted(80, 55, 127, 95), 5);
}

}  // namespace
}  // namespace kit_test
