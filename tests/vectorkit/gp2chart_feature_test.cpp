// Features of a layer: every record form, the zoom and view filters, groups, value words, relation
// data, and records whose contents run past their end.

#include <memory>

#include "kit_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::kGroupFlag;
using tessix_test::vkit::kValid;
using tessix_test::vkit::layerBody;
using tessix_test::vkit::zoomByte;

// The square map: window pixels are chart pixels (1000 km over 1024), the view covers 0 to 500 km.
constexpr S32 kViewMetres = 500000;

// A chart with one layer whose features are the records appended to it.
struct LayerDb : MapDb {
    U32 layer;
    explicit LayerDb(U8 code = 88, const std::vector<Mask>& masks = {}, U16 flags = kValid)
        : MapDb(sSquareMap()) {
        layer = record(18, layerBody(code, 0, 0, 0, masks), 1, flags);
        set32(Db::bodyOf(layer) + 3, at());
    }
    // Features are written with one-byte lengths.
    U32 feature(U32 type, const Body& b, U16 flags = kValid) { return record(type, b, 0, flags); }
    static U32 body(U32 at) { return Db::bodyOf(at, 0); }
    // A record of chart-pixel box, object code and the rest.
    static Body box(U16 x1, U16 y1, U16 x2, U16 y2) { return Body().u16(x1).u16(y1).u16(x2).u16(y2); }
};

struct Got {
    int type, object, minZoom, maxZoom;
    S32 lon, lat, x, y;
    double value;
    UINT32 data;
    int attributeLength;
    BOOL group;
};

class Features : public KitTest {
protected:
    // Fetches every feature of the map's first layer with the flags; the statuses in order.
    std::vector<Got> fetch(const Bytes& db, SINT flags, std::vector<ERRORCODE>* statuses = nullptr,
                           SINT zoomLevel = -1) {
        const S32 slot = open(db);
        std::vector<Got> got;
        got.reserve(64);
        std::vector<ERRORCODE> s;
        s.reserve(64);
        auto m = std::make_unique<MAPCONTEXT2>();
        auto l = std::make_unique<LAYERCONTEXT2>();
        auto f = std::make_unique<FEATURECONTEXT2>();
        EXPECT_TRUE(read([&] {
            vSetUpMap(m.get(), slot);
            if (zoomLevel >= 0) m->sChartView.iZoomLevel = zoomLevel;
            ch2_GetLayer(m.get(), l.get(), 1);
            *f = FEATURECONTEXT2();
            while (s.size() < 60) {
                s.push_back(ch2_GetFeature(m.get(), l.get(), f.get(), flags));
                if (s.back() != CH2_SUCCESS) break;
                const FEATUREINFO2& i = f->sFeatureRecordInfo;
                got.push_back({f->usRecordTypeOfFeature, i.ucS57Type, i.cMinZoomLevel, i.cMaxZoomLevel,
                               i.lLongitudeCoordinates, i.lLatitudeCoordinates, i.lxViewCoordinates,
                               i.lyViewCoordinates, i.fValue, f->ulVectorOrRelationDataAddress,
                               f->usLengthOfAttributeData, i.bGroupFlag});
            }
        }));
        EXPECT_EQ(l->usCurrentState,
                  s.back() == CH2_NO_MORE_FEATURES ? LAYERSTATE_ENDOF_LAYER2 : l->usCurrentState);
        if (statuses) *statuses = s;
        return got;
    }
};

std::vector<std::pair<int, int>> typesAndObjects(const std::vector<Got>& g) {
    std::vector<std::pair<int, int>> v;
    for (const Got& x : g) v.push_back({x.type, x.object});
    return v;
}

// Every record form, each entry of the multi forms a feature of its own; deleted records and types
// above 54 are passed over; with flags 0 every point gets its window pixels.
TEST_F(Features, EveryFormWithoutFilters) {
    LayerDb db;
    const U8 z = zoomByte(0, 15);
    db.feature(24, LayerDb::box(1, 2, 3, 4).u8(41).u8(z).u8(2).u16(0x9999).u8(0));
    db.feature(25, LayerDb::box(1, 2, 3, 4).u8(42).u8(z).u8(0).u8(0).u8(0).u8(z).u8(0).u8(1).u32(0).u8(0));
    db.feature(26, LayerDb::box(1, 2, 3, 4).u8(43).u8(z).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0));
    db.feature(32, LayerDb::box(1, 2, 3, 4).u8(44).u8(z).u8(0).u8(1).u32(0));
    db.feature(33, LayerDb::box(1, 2, 3, 4).u8(45).u8(z).u8(0).u8(0).u8(z).u8(0).u8(0));
    db.feature(34, LayerDb::box(1, 2, 3, 4).u8(46).u8(z).u8(0).u8(0).u8(0).u8(0));
    db.feature(40, Body().u8(47).u8(z).u8(0).u32(100000).u32(200000), 0);  // deleted
    db.feature(40, Body().u8(159).u8(z).u8(1).u8(0xAB).u32(100000).u32(200000), kValid | kGroupFlag);
    db.feature(41, Body()
                       .u32(50000)
                       .u32(60000)
                       .u16(1000)
                       .u16(1000)
                       .u8(z)
                       .u8(71)
                       .u8(0)
                       .u16(0)
                       .u16(0)
                       .u8(72)
                       .u8(0)
                       .u16(10000)
                       .u16(0));
    db.feature(
        42,
        Body().u32(50000).u32(60000).u16(1000).u16(1000).u8(73).u8(z).u8(0).u16(1).u16(2).u8(0).u16(3).u16(
            4));
    db.feature(44, Body().u8(136).u8(z).u8(0).u16(0xC005).u32(300000).u32(400000));
    db.feature(45, Body()
                       .u32(50000)
                       .u32(60000)
                       .u16(1000)
                       .u16(1000)
                       .u8(136)
                       .u8(z)
                       .u8(0)
                       .u16(0x4001)
                       .u16(5)
                       .u16(6)
                       .u16(0x4002)
                       .u16(7)
                       .u16(8));
    db.feature(60, Body().u8(1));
    db.feature(54, Body().u8(203).u8(0).u8(1).u32(2));
    db.feature(0, Body().u32(0xFFFFFFFF));
    db.feature(40, Body().u8(1).u8(z).u8(0).u32(0).u32(0));  // beyond the end
    std::vector<ERRORCODE> s;
    const std::vector<Got> g = fetch(db.b, 0, &s);
    const std::vector<std::pair<int, int>> want = {{24, 41},  {25, 42},  {25, 42},  {26, 43}, {26, 43},
                                                   {32, 44},  {33, 45},  {33, 45},  {34, 46}, {34, 46},
                                                   {40, 159}, {41, 71},  {41, 72},  {42, 73}, {42, 73},
                                                   {44, 136}, {45, 136}, {45, 136}, {54, 203}};
    EXPECT_EQ(typesAndObjects(g), want);
    EXPECT_EQ(s.back(), CH2_NO_MORE_FEATURES);
    ASSERT_EQ(g.size(), want.size());
    EXPECT_EQ(g[0].attributeLength, 2);
    EXPECT_EQ(g[10].lon, 100000);
    EXPECT_EQ(g[10].lat, 200000);
    EXPECT_EQ(g[10].x, 102);  // 100 km at 1024 chart pixels per 1000 km, rounded down
    EXPECT_EQ(g[10].y, 204);
    EXPECT_TRUE(g[10].group);
    EXPECT_EQ(g[10].attributeLength, 1);
    EXPECT_EQ(g[11].lon, 50000);
    EXPECT_EQ(g[12].lon, 60000);
    EXPECT_EQ(g[14].lon, 50003);
    EXPECT_EQ(g[14].lat, 60004);
    EXPECT_EQ(g[15].value, 500.0);
    EXPECT_EQ(g[15].lon, 300000);
    EXPECT_EQ(g[16].value, 1.0);
    EXPECT_EQ(g[17].value, 2.0);
    EXPECT_EQ(g[17].lat, 60008);
}

// With the zoom flag a feature is passed over unless the chart view's zoom level lies in its range,
// entries of records with a range per entry one by one.
TEST_F(Features, ZoomFilter) {
    LayerDb db;
    db.feature(32, LayerDb::box(1, 2, 3, 4).u8(1).u8(zoomByte(6, 9)).u8(0).u8(0));
    db.feature(32, LayerDb::box(1, 2, 3, 4).u8(2).u8(zoomByte(5, 5)).u8(0).u8(0));
    db.feature(40, Body().u8(3).u8(zoomByte(0, 4)).u8(0).u32(1).u32(1));
    db.feature(33,
               LayerDb::box(1, 2, 3, 4).u8(4).u8(zoomByte(0, 4)).u8(0).u8(0).u8(zoomByte(2, 7)).u8(0).u8(0));
    db.feature(34, LayerDb::box(1, 2, 3, 4).u8(5).u8(zoomByte(6, 7)).u8(0).u8(0).u8(0).u8(0));
    db.feature(41, Body().u32(50000).u32(60000).u16(1).u16(1).u8(zoomByte(0, 15)).u8(6).u8(0).u16(0).u16(0));
    db.link(0xFFFFFFFFu);
    const std::vector<Got> g = fetch(db.b, CH2_FILTER_ZOOM, nullptr, 5);
    EXPECT_EQ(typesAndObjects(g), (std::vector<std::pair<int, int>>{{32, 2}, {33, 4}, {41, 6}}));
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1].minZoom, 2);
    EXPECT_EQ(g[1].maxZoom, 7);
}

// With the view flag: pixel boxes wholly outside the window and points outside the view's metres are
// passed over; groups wholly outside are skipped to their skip address; a multi-point box wholly in
// the view returns its entries untested, one partly in tests each and stops at the first east of the
// view.
TEST_F(Features, ViewFilter) {
    LayerDb db;
    const U8 z = zoomByte(0, 15);
    db.feature(24, LayerDb::box(600, 10, 700, 20).u8(1).u8(z).u8(0).u8(0));
    db.feature(24, LayerDb::box(500, 10, 700, 20).u8(2).u8(z).u8(0).u8(0));
    db.feature(40, Body().u8(3).u8(z).u8(0).u32(kViewMetres + 1).u32(10));
    db.feature(40, Body().u8(4).u8(z).u8(0).u32(kViewMetres).u32(10));
    const U32 pixelGroup = db.feature(19, LayerDb::box(600, 0, 700, 100).u32(0));
    db.feature(40, Body().u8(5).u8(z).u8(0).u32(1).u32(1));
    db.set32(LayerDb::body(pixelGroup) + 8, db.at());
    const U32 metreGroup =
        db.feature(19, Body().u32(0).u32(600000).u32(100).u32(700000).u32(0), kValid | 0x100);
    db.feature(40, Body().u8(6).u8(z).u8(0).u32(1).u32(1));
    db.set32(LayerDb::body(metreGroup) + 16, db.at());
    db.feature(19, Body().u32(0).u32(0).u32(100).u32(100).u32(1), kValid | 0x200);  // inside: entered
    db.feature(
        42,
        Body().u32(450000).u32(100).u16(100).u16(100).u8(7).u8(z).u8(0).u16(0).u16(0).u8(0).u16(60000).u16(
            0));
    db.feature(42, Body()
                       .u32(480000)
                       .u32(100)
                       .u16(40000)
                       .u16(100)
                       .u8(8)
                       .u8(z)
                       .u8(0)
                       .u16(0)
                       .u16(0)
                       .u8(0)
                       .u16(10000)
                       .u16(0)
                       .u8(0)
                       .u16(30000)
                       .u16(0)
                       .u8(0)
                       .u16(15000)
                       .u16(0));
    db.link(0xFFFFFFFFu);
    const std::vector<Got> g = fetch(db.b, CH2_FILTER_VIEW, nullptr);
    EXPECT_EQ(typesAndObjects(g),
              (std::vector<std::pair<int, int>>{{24, 2}, {40, 4}, {42, 7}, {42, 7}, {42, 8}, {42, 8}}));
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g[3].lon, 510000);  // beyond the view, returned untested
    EXPECT_EQ(g[5].lon, 490000);
}

// Value word: a signed 14-bit value times 0.1, 1, 10 or 100 by bits 14-15.
TEST_F(Features, ValueWords) {
    const std::pair<U16, double> cases[] = {{0x2001, -819.1}, {0xC005, 500},  {0x4005, 5}, {0x8005, 50},
                                            {0x1FFF, 819.1},  {0x3FFF, -0.1}, {0x0000, 0}};
    LayerDb db;
    for (const auto& c : cases)
        db.feature(44, Body().u8(136).u8(zoomByte(0, 15)).u8(0).u16(c.first).u32(1).u32(2));
    db.link(0xFFFFFFFFu);
    const std::vector<Got> g = fetch(db.b, 0);
    ASSERT_EQ(g.size(), std::size(cases));
    for (size_t i = 0; i < g.size(); i++) EXPECT_DOUBLE_EQ(g[i].value, cases[i].second) << cases[i].first;
}

// A relation of 130 entries takes two calls: 128 with 0x10008103, then 2; any other feature is no
// relation.
TEST_F(Features, RelationData) {
    LayerDb db;
    Body relation = Body().u8(203).u32(0);
    for (U32 i = 0; i < 130; i++) relation.u8(i % 7).u32(1000 + i);
    relation.raw({9, 9});  // part of an entry
    db.record(54, relation, 2);
    db.feature(40, Body().u8(3).u8(zoomByte(0, 15)).u8(0).u32(1).u32(1));
    db.link(0xFFFFFFFFu);
    const S32 slot = open(db.b);
    auto m = std::make_unique<MAPCONTEXT2>();
    auto l = std::make_unique<LAYERCONTEXT2>();
    auto f = std::make_unique<FEATURECONTEXT2>();
    auto r = std::make_unique<RELATIONDATA2>();
    ERRORCODE s[4] = {};
    SINT n[2] = {};
    UINT32 last[2] = {};
    UCHAR kind[2] = {};
    ASSERT_TRUE(read([&] {
        vSetUpMap(m.get(), slot);
        ch2_GetLayer(m.get(), l.get(), 1);
        ch2_GetFeature(m.get(), l.get(), f.get(), 0);
        s[0] = ch2_GetRelationData(slot, f.get(), r.get(), 1);
        n[0] = r->iCount;
        last[0] = r->sEntry[127].ulValue;
        kind[0] = r->sEntry[127].ucKind;
        s[1] = ch2_GetRelationData(slot, f.get(), r.get(), 0);
        n[1] = r->iCount;
        last[1] = r->sEntry[1].ulValue;
        kind[1] = r->sEntry[1].ucKind;
        ch2_GetFeature(m.get(), l.get(), f.get(), 0);
        s[2] = ch2_GetRelationData(slot, f.get(), r.get(), 1);
    }));
    EXPECT_EQ(s[0], CH2_BUFFER_FULL);
    EXPECT_EQ(n[0], 128);
    EXPECT_EQ(last[0], 1127u);
    EXPECT_EQ(kind[0], 127 % 7);
    EXPECT_EQ(kind[1], 129 % 7);
    EXPECT_EQ(s[1], CH2_SUCCESS);
    EXPECT_EQ(n[1], 2);
    EXPECT_EQ(last[1], 1129u);
    EXPECT_EQ(s[2], CH2_NOT_A_RELATION);
}

// Attribute lengths, multi-record entries and skips that run past their record, and a fetch without
// a layer.
TEST_F(Features, BrokenRecordsEndTheLayer) {
    const U8 z = zoomByte(0, 15);
    for (int form = 0; form < 4; form++) {
        LayerDb db;
        const U32 first = db.feature(40, Body().u8(1).u8(z).u8(0).u32(1).u32(1));
        if (form == 0) db.feature(40, Body().u8(2).u8(z).u8(200).u32(1).u32(1));
        if (form == 1) db.feature(34, LayerDb::box(1, 2, 3, 4).u8(2).u8(z).u8(0).u8(3).u32(0));
        if (form == 2) db.feature(19, LayerDb::box(600, 0, 700, 100).u32(first));
        if (form == 3) db.feature(41, Body().u32(1).u32(1).u16(1).u16(1).u8(z).u8(2).u8(0).u16(0));
        db.feature(40, Body().u8(3).u8(z).u8(0).u32(1).u32(1));
        db.link(0xFFFFFFFFu);
        std::vector<ERRORCODE> s;
        const std::vector<Got> g = fetch(db.b, form == 2 ? CH2_FILTER_VIEW : 0, &s);
        EXPECT_EQ(typesAndObjects(g), (std::vector<std::pair<int, int>>{{40, 1}})) << form;
        EXPECT_EQ(s.back(), CH2_NO_MORE_FEATURES) << form;
    }
    LAYERCONTEXT2 none = {};
    FEATURECONTEXT2 f = {};
    MAPCONTEXT2 m = {};
    EXPECT_EQ(ch2_GetFeature(&m, &none, &f, 0), CH2_NO_LAYER);
}

TEST(FeatureContext, Reset) {
    FEATURECONTEXT2 f;
    memset(&f, 0x77, sizeof f);
    ch_ResetFeatureContext(&f);
    EXPECT_EQ(f.sFeatureRecordInfo.cMaxZoomLevel, 0);
    EXPECT_EQ(f.sFeatureRecordInfo.ucS57Type, 0);
    EXPECT_EQ(f.sFeatureRecordInfo.lLatitudeCoordinates, 0);
    EXPECT_EQ(f.sFeatureRecordInfo.fValue, 0.0);
    EXPECT_EQ(f.usRecordTypeOfFeature, 0);
    EXPECT_EQ(f.ulVectorOrRelationDataAddress, 0u);
    EXPECT_EQ(f.usLengthOfAttributeData, 0);
    EXPECT_EQ(f.ulAddressOfStartOfAttributes, 0u);
    EXPECT_EQ(f.bIsFeatureRecord, 0x77777777);
}

}  // namespace
}  // namespace kit_test
