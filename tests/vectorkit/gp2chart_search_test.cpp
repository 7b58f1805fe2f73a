// Feature search: nearest points paged by ten with equal distances in found order, the distance
// limit and the criteria; lines by vertex and edge; areas with holes and by box; unique ids in a
// directory and an area; out-codes.

#include <math.h>

#include <memory>

#include "kit_fixture.h"

namespace kit_test {
namespace search_test {

using tessix_test::vkit::kValid;
using tessix_test::vkit::layerBody;
using tessix_test::vkit::zoomByte;

constexpr U32 kRing = 0x80000000u;
constexpr U8 kPointLayer = 4, kLineLayer = 5, kAreaLayer = 6;
constexpr U8 kObject = 75;
// The square map: one chart pixel, at zoom exponent 14 one window pixel, is 1000 km / 1024.
constexpr double kPixelMetres = 1000000.0 / 1024;

struct Pt {
    S32 x, y;       // Mercator metres
    U32 uid;        // uniqid
    U32 type = 40;  // 40 plain point, 44 valued point
    U8 object = kObject;
};

// A ring of points in chart pixels.
using Ring = std::vector<std::pair<U16, U16>>;

// A segment of absolute points (code 0x88 after the start point).
Body ringSegment(const Ring& r) {
    Body s;
    s.u16(r[0].first).u16(r[0].second);
    for (size_t i = 1; i < r.size(); i++) s.u8(0x88).u16(r[i].first).u16(r[i].second);
    return s.u8(0);
}

// A chart of one point layer, one line layer and one area layer (each line or area one feature of
// rings, the later rings of an area its holes).
struct SearchDb : MapDb {
    explicit SearchDb(const std::vector<Pt>& points, const std::vector<std::vector<Ring>>& lines = {},
                      const std::vector<std::vector<Ring>>& areas = {})
        : MapDb(sSquareMap()) {
        const std::vector<Mask> masks = {Mask{kObject, {0}}, Mask{40, {0}}};
        const U32 pl = record(18, layerBody(kPointLayer, 0, 0, 0, masks));
        const U32 ll = record(18, layerBody(kLineLayer, 0, 0, 0, masks));
        const U32 al = record(18, layerBody(kAreaLayer, 0, 0, 0, masks));
        link(0xFFFFFFFFu);
        set32(Db::bodyOf(pl) + 3, at());
        for (const Pt& p : points) {
            Body b = Body().u8(p.object).u8(zoomByte(0, 15)).u8(4).u32(p.uid);
            if (p.type == 44) b.u16(5);
            record(p.type, b.u32((U32)p.x).u32((U32)p.y), 0);
        }
        link(0xFFFFFFFFu);
        shapes(ll, 32, lines);
        shapes(al, 24, areas);
    }
    void shapes(U32 layer, U32 type, const std::vector<std::vector<Ring>>& all) {
        set32(Db::bodyOf(layer) + 3, at());
        std::vector<std::pair<U32, const std::vector<Ring>*>> pending;
        for (const auto& rings : all) {
            U16 x1 = 0xFFFF, y1 = 0xFFFF, x2 = 0, y2 = 0;
            for (const Ring& r : rings)
                for (auto p : r) {
                    x1 = std::min(x1, p.first), y1 = std::min(y1, p.second);
                    x2 = std::max(x2, p.first), y2 = std::max(y2, p.second);
                }
            Body rec = Body().u16(x1).u16(y1).u16(x2).u16(y2).u8(40).u8(zoomByte(0, 15)).u8(0);
            rec.u8((U32)rings.size());
            const U32 firstPointer = rec.size();
            for (size_t i = 0; i < rings.size(); i++) rec.u32(0);
            const U32 r = record(type, rec, 0);
            pending.push_back({Db::bodyOf(r, 0) + firstPointer, &rings});
        }
        link(0xFFFFFFFFu);
        for (const auto& p : pending) {
            U32 pointer = p.first;
            for (const Ring& ring : *p.second) {
                set32(pointer, at() | kRing);
                pointer += 4;
                raw(ringSegment(ring).v);
            }
        }
    }
};

// Metres at the middle of a chart pixel.
S32 metres(double pixel) {
    return (S32)lround((pixel + 0.5) * kPixelMetres);
}

struct Handed {
    ERRORCODE status;
    U32 uid;  // 0 when nothing was handed out
};

enum Kind { POINTS, LINES, AREAS };

class Search : public KitTest {
protected:
    // `calls` calls of the find of the kind (the first with iFirst 1) on a search from (x, y).
    std::vector<Handed> find(const Bytes& db, Kind kind, S32 x, S32 y, int calls, double maxDistance = 0,
                             SINT mode = 0, U32 uid = 0, U16 valFlag = 0) {
        const S32 slot = open(db);
        std::vector<Handed> out;
        out.reserve(calls);
        auto m = std::make_unique<MAPCONTEXT2>();
        auto s = std::make_unique<SEARCHCONTEXT2>();
        auto f = std::make_unique<FEATURECONTEXT2>();
        auto a = std::make_unique<ATTRIBUTEINFO2>();
        s->sCriteria.lLongitudeCoordinates = x;
        s->sCriteria.lLatitudeCoordinates = y;
        s->sCriteria.fMaxDistance = maxDistance;
        s->sCriteria.ulUNIQID = uid;
        s->sCriteria.usVALFLAG = valFlag;
        EXPECT_TRUE(read([&] {
            vSetUpMap(m.get(), slot);
            for (int i = 0; i < calls; i++) {
                const SINT first = i == 0 ? 1 : 0;
                *f = FEATURECONTEXT2();
                ERRORCODE st;
                if (kind == POINTS)
                    st = ch2_FindPoint(m.get(), 0, f.get(), s.get(), first, 0, 1);
                else if (kind == LINES)
                    st = ch2_FindLine(m.get(), 0, f.get(), s.get(), first, 0, 1, mode);
                else
                    st = ch2_FindArea(m.get(), 0, f.get(), s.get(), first, 0, 1, mode);
                U32 id = 0;
                if (st == CH2_SUCCESS &&
                    ch2_GetSpecificAttribute(m.get(), f.get(), a.get(), 191) == CH2_SUCCESS)
                    id = a->uAttributeValue.ulUnsignedInteger;
                if (st == CH2_SUCCESS && kind != POINTS) id = f->iLowerLeftLonInPixels;
                out.push_back({st, id});
            }
        }));
        return out;
    }
};

std::vector<U32> ids(const std::vector<Handed>& h) {
    std::vector<U32> v;
    for (const Handed& x : h) v.push_back(x.uid);
    return v;
}

std::vector<ERRORCODE> statuses(const std::vector<Handed>& h) {
    std::vector<ERRORCODE> v;
    for (const Handed& x : h) v.push_back(x.status);
    return v;
}

constexpr S32 kX = 300000, kY = 300000;

// Eleven points at distinct distances, written out of order: ten calls hand out the first page
// nearest first, the eleventh runs the search again for the eleventh point, then nothing is left.
TEST_F(Search, ElevenPointsInPagesOfTen) {
    std::vector<Pt> pts;
    const int order[11] = {7, 2, 10, 0, 5, 9, 1, 3, 8, 6, 4};
    for (int k : order) pts.push_back({kX + 500 * (k + 1), kY, (U32)(k + 1)});
    const std::vector<Handed> h = find(SearchDb(pts).b, POINTS, kX, kY, 13);
    std::vector<U32> want;
    for (U32 k = 1; k <= 11; k++) want.push_back(k);
    want.push_back(0);
    want.push_back(0);
    EXPECT_EQ(ids(h), want);
    std::vector<ERRORCODE> st(11, CH2_SUCCESS);
    st.push_back(CH2_NO_MORE_FEATURES);
    st.push_back(CH2_NO_MORE_FEATURES);
    EXPECT_EQ(statuses(h), st);
}

// Twelve points at one distance keep the order they were found in, across the page too.
TEST_F(Search, EqualDistancesKeepFoundOrder) {
    std::vector<Pt> pts;
    pts.push_back({kX + 5000, kY, 100});
    for (U32 k = 1; k <= 12; k++) pts.push_back({kX + 1000, kY, k});
    const std::vector<Handed> h = find(SearchDb(pts).b, POINTS, kX, kY, 14);
    EXPECT_EQ(ids(h), (std::vector<U32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 0}));
}

// The distance limit in nautical miles, and the criteria: unique id, record-type filter.
TEST_F(Search, LimitAndCriteria) {
    // North of the search point a nautical mile is about 1855 Mercator metres here.
    const std::vector<Pt> pts = {{kX, kY + 1150, 1}, {kX, kY + 800, 2}, {kX, kY + 300, 3, 44}};
    const Bytes db = SearchDb(pts).b;
    EXPECT_EQ(ids(find(db, POINTS, kX, kY, 3, 0.5)), (std::vector<U32>{2, 0, 0}));  // 0.62 NM left out
    EXPECT_EQ(ids(find(db, POINTS, kX, kY, 3)), (std::vector<U32>{2, 1, 0}));       // valued point left out
    EXPECT_EQ(ids(find(db, POINTS, kX, kY, 2, 0, 0, 0, 1)), (std::vector<U32>{3, 0}));
    EXPECT_EQ(ids(find(db, POINTS, kX, kY, 4, 0, 0, 0, 2)), (std::vector<U32>{3, 2, 1, 0}));
    EXPECT_EQ(ids(find(db, POINTS, kX, kY, 2, 0, 0, 1)), (std::vector<U32>{1, 0}));
}

TEST_F(Search, NextWithoutStart) {
    const S32 slot = open(SearchDb({{kX, kY, 1}}).b);
    auto m = std::make_unique<MAPCONTEXT2>();
    auto s = std::make_unique<SEARCHCONTEXT2>();
    auto f = std::make_unique<FEATURECONTEXT2>();
    memset(s->ucValidString, 'V', sizeof s->ucValidString);  // garbage, no terminator
    ERRORCODE st[3] = {};
    EXPECT_TRUE(read([&] {
        vSetUpMap(m.get(), slot);
        st[0] = ch2_FindPoint(m.get(), 0, f.get(), s.get(), 0, 0, 1);
        st[1] = ch2_FindLine(m.get(), 0, f.get(), s.get(), 0, 0, 1, 0);
        st[2] = ch2_FindArea(m.get(), 0, f.get(), s.get(), 0, 0, 1, 0);
    }));
    for (ERRORCODE x : st) EXPECT_EQ(x, CH2_NO_SEARCH);
}

// Lines: mode 0 takes lines whose box holds the position, measured to the edges; mode 1 any line,
// measured to the vertices. Features are named by the left of their box.
TEST_F(Search, Lines) {
    const std::vector<std::vector<Ring>> lines = {{{{100, 100}, {300, 120}}}, {{{400, 400}, {410, 400}}}};
    const Bytes db = SearchDb({}, lines).b;
    const S32 x = metres(200), y = metres(112);
    EXPECT_EQ(ids(find(db, LINES, x, y, 2, 0, 0)), (std::vector<U32>{100, 0}));
    EXPECT_EQ(ids(find(db, LINES, x, y, 3, 0, 1)), (std::vector<U32>{100, 400, 0}));
    // Mode 0 measures about 2 pixels to the edge, mode 1 about 100 to the nearest vertex.
    EXPECT_EQ(ids(find(db, LINES, x, y, 1, 5, 0)), (std::vector<U32>{100}));
    EXPECT_EQ(ids(find(db, LINES, x, y, 1, 5, 1)), (std::vector<U32>{0}));
}

// Areas: an outline with a hole; a position in the hole is outside. Box mode ends with the first
// area entered.
TEST_F(Search, AreasWithHolesAndBoxes) {
    const Ring outline = {{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}};
    const Ring hole = {{150, 150}, {250, 150}, {250, 250}, {150, 250}, {150, 150}};
    const Ring other = {{500, 500}, {600, 500}, {600, 600}, {500, 500}};
    const Bytes db = SearchDb({}, {}, {{outline, hole}, {other}}).b;
    EXPECT_EQ(ids(find(db, AREAS, metres(120), metres(200), 2)), (std::vector<U32>{100, 0}));
    EXPECT_EQ(ids(find(db, AREAS, metres(200), metres(200), 1)), (std::vector<U32>{0}));
    EXPECT_EQ(ids(find(db, AREAS, metres(700), metres(700), 2, 0, 1)), (std::vector<U32>{100, 0}));
}

// Window coordinates of a map zoomed far in: the crossing products pass 32 bits.
TEST_F(Search, PointInsidePolygonZoomedIn) {
    const Ring triangle = {{0, 0}, {1000, 0}, {0, 1000}, {0, 0}};  // x + y <= 256000 in the window
    const S32 slot = open(SearchDb({}, {}, {{triangle}}).b);
    auto m = std::make_unique<MAPCONTEXT2>();
    auto l = std::make_unique<LAYERCONTEXT2>();
    auto f = std::make_unique<FEATURECONTEXT2>();
    struct Case {
        POINT p;
        FLOAT want;
    };
    const Case cases[] = {
        {{100000, 100000}, 0.0}, {{220000, 30000}, 0.0}, {{240000, 30000}, -1.0}, {{-5, 9}, -1.0}};
    for (const Case& c : cases) {
        FLOAT got = 7;
        ERRORCODE st = 0;
        EXPECT_TRUE(read([&] {
            vSetUpMap(m.get(), slot);
            m->sChartView.iScaling = -8;
            ch2_GetLayer(m.get(), l.get(), 1);
            while (l->sLayerInformation.ucLayerCode != kAreaLayer) ch2_GetLayer(m.get(), l.get(), 0);
            *f = FEATURECONTEXT2();
            ch2_GetFeature(m.get(), l.get(), f.get(), 0);
            st = ch2_PointInsidePolygon(m.get(), l.get(), f.get(), &c.p, &got);
        }));
        EXPECT_EQ(st, CH2_SUCCESS);
        EXPECT_EQ(got, c.want) << c.p.x << "," << c.p.y;
    }
}

TEST(SearchRect, OutCodes) {
    struct Case {
        SINT x, y, code;
    };
    const Case cases[] = {{15, 25, 5}, {10, 15, 0}, {0, 15, 0}, {-1, 15, 8},
                          {5, 31, 1},  {5, 9, 2},   {-1, 9, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(ch2_CheckPointAgainstRect(c.x, c.y, 0, 10, 10, 20), c.code) << c.x << "," << c.y;
}

class UniqueIds : public KitTest {
protected:
    // The directory of the chart's maps.
    void directory(S32 slot, MAPHEADER2* headers, MAPDIRECTORY2* d) {
        *d = {0, 2, headers};
        CHARTCONFIG2 chart = {slot, 0, 1, {0, 0}};
        ch2_ClearMapDirectory(d);
        ch2_LoadMapDirectory(&chart, d, nullptr);
    }
};

TEST_F(UniqueIds, InDirectoryAndArea) {
    const S32 slot = open(SearchDb({{kX, kY, 7}, {kX + 100000, kY, 8}}).b);
    auto headers = std::make_unique<MAPHEADER2[]>(2);
    auto m = std::make_unique<MAPCONTEXT2>();
    auto f = std::make_unique<FEATURECONTEXT2>();
    MAPDIRECTORY2 d;
    ERRORCODE st[5] = {};
    S32 x[2] = {};
    EXPECT_TRUE(read([&] {
        directory(slot, headers.get(), &d);
        st[0] = ch2_FindPointByID(slot, &d, 8, m.get(), f.get());
        x[0] = f->sFeatureRecordInfo.lLongitudeCoordinates;
        st[1] = ch2_FindPointByID(slot, &d, 9, m.get(), f.get());
        st[2] = ch2_FindPointByID(slot + 1, &d, 8, m.get(), f.get());  // no map of that chart
        st[3] = ch2_FindPointByIDInArea(slot, kX - 1000, kY - 1000, kX + 1000, kY + 1000, &d, 7, m.get(),
                                        f.get());
        x[1] = m->sMapView.sRightTopInMM.x;
        st[4] = ch2_FindPointByIDInArea(slot, 2000000, 0, 3000000, 10000, &d, 7, m.get(), f.get());
    }));
    EXPECT_EQ(st[0], CH2_SUCCESS);
    EXPECT_EQ(x[0], kX + 100000);
    EXPECT_EQ(st[1], CH2_NO_UNIQUE_ID);
    EXPECT_EQ(st[2], CH2_NO_UNIQUE_ID);
    EXPECT_EQ(st[3], CH2_SUCCESS);
    EXPECT_EQ(x[1], kX + 1000);
    EXPECT_EQ(st[4], CH2_NO_UNIQUE_ID);
}

// Several ids: results follow those already in the set; ten slots at most.
TEST_F(UniqueIds, SeveralIdsStopAtTenSlots) {
    std::vector<Pt> pts;
    for (U32 k = 1; k <= 6; k++) pts.push_back({kX + (S32)k * 100, kY, k});
    const S32 slot = open(SearchDb(pts).b);
    auto headers = std::make_unique<MAPHEADER2[]>(2);
    auto r = std::make_unique<IDSEARCHRESULT2>();
    MAPDIRECTORY2 d;
    const ULONG want[] = {2, 5, 9};
    const ULONG many[] = {1, 2, 3, 4, 5};
    struct Case {
        UINT32 countIn;
        const ULONG* ids;
        SINT n;
        ERRORCODE status;
        UINT32 countOut;
    };
    const Case cases[] = {
        {0, want, 2, CH2_SUCCESS, 2},       // both found
        {0, want, 3, CH2_NO_UNIQUE_ID, 0},  // 9 missing: the count stays
        {4, want, 3, CH2_SUCCESS, 4},       // ... and with results before
        {8, many, 5, CH2_BUFFER_FULL, 10},  // the slots fill first
    };
    for (const Case& c : cases) {
        *r = IDSEARCHRESULT2();
        r->uiCount = c.countIn;
        ERRORCODE st = 0;
        EXPECT_TRUE(read([&] {
            directory(slot, headers.get(), &d);
            st = ch2_FindPointByMultipeIDsInArea(slot, 0, 0, 1000000, 1000000, &d, c.ids, c.n, r.get());
        }));
        EXPECT_EQ(st, c.status) << c.countIn << " " << c.n;
        EXPECT_EQ(r->uiCount, c.countOut);
        if (c.countIn == 0 && c.status == CH2_SUCCESS) {
            EXPECT_EQ(r->sFeature[0].sFeatureRecordInfo.lLongitudeCoordinates, kX + 200);
            EXPECT_EQ(r->sFeature[1].sFeatureRecordInfo.lLongitudeCoordinates, kX + 500);
            EXPECT_EQ(r->sMap[2].sMapHeader.iChartDeviceId, -1);
            EXPECT_EQ(r->sMap[2].sRecordContext.sChartContext.ChartId, slot);
        }
        if (c.status == CH2_BUFFER_FULL) {
            EXPECT_EQ(r->sFeature[9].sFeatureRecordInfo.lLongitudeCoordinates, kX + 200);
        }
    }
}

}  // namespace search_test
}  // namespace kit_test
