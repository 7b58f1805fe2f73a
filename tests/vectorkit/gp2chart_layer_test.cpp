// Layers of a map: the walk with layer groups, depth units and depth numbering, the layer count with
// its depth list, the switches and the layer code texts.

#include <memory>

#include "kit_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::kValid;
using tessix_test::vkit::layerBody;

constexpr U16 kUnitFeet = 1 << 8, kUnitFathoms = 2 << 8;

struct Walk {
    std::vector<ERRORCODE> status;
    std::vector<int> codes, depthNumbers, units;
    std::vector<LAYERCONTEXT2> layers;
};

class Layers : public KitTest {
protected:
    // Walks every layer of the chart's map (view of the square map at scale 14).
    Walk walk(const Bytes& db) {
        const S32 slot = open(db);
        Walk w;
        auto m = std::make_unique<MAPCONTEXT2>();
        auto l = std::make_unique<LAYERCONTEXT2>();
        EXPECT_TRUE(read([&] {
            vSetUpMap(m.get(), slot);
            for (SINT first = 1; w.status.size() < 20; first = 0) {
                const ERRORCODE s = ch2_GetLayer(m.get(), l.get(), first);
                w.status.push_back(s);
                if (s != CH2_SUCCESS) break;
                w.codes.push_back(l->sLayerInformation.ucLayerCode);
                w.depthNumbers.push_back(l->iCurrentDepthLayerNumber);
                w.units.push_back(l->ucUnitOfMeasure);
                w.layers.push_back(*l);
            }
        }));
        return w;
    }
    // Counts the layers of the chart's map; the count and the depth list.
    ERRORCODE count(const Bytes& db, MAPCONTEXT2* m) {
        const S32 slot = open(db);
        ERRORCODE s = 0;
        EXPECT_TRUE(read([&] {
            vSetUpMap(m, slot);
            s = ch2_CountLayers(m);
        }));
        return s;
    }
};

TEST_F(Layers, AMapWithoutLayersEndsAtOnce) {
    MapDb db(sSquareMap());
    db.link(0xFFFFFFFFu);
    const Walk w = walk(db.b);
    EXPECT_EQ(w.status, std::vector<ERRORCODE>{CH2_END_OF_LAYERS});
    auto m = std::make_unique<MAPCONTEXT2>();
    EXPECT_EQ(count(db.b, m.get()), CH2_END_OF_LAYERS);
    EXPECT_EQ(m->usNumberOfLayers, 0);
}

// A group wholly left of the view is skipped to its skip address; one across the view's left edge is
// entered.
TEST_F(Layers, GroupsBeyondAnEdgeOfTheViewAreSkipped) {
    MapDb db(sSquareMap());
    const U32 left = db.record(19, Body().u32((U32)-300000).u32(100000).u32((U32)-100000).u32(200000).u32(0));
    db.record(18, layerBody(60, 0, 0, 0));
    const U32 across = db.at();
    db.set32(Db::bodyOf(left) + 16, across);
    const U32 straddle = db.record(19, Body().u32((U32)-100000).u32(100000).u32(100000).u32(200000).u32(0));
    db.record(18, layerBody(64, 0, 0, 0));
    db.set32(Db::bodyOf(straddle) + 16, db.at());
    db.link(0xFFFFFFFFu);
    const Walk w = walk(db.b);
    EXPECT_EQ(w.codes, std::vector<int>{64});
    EXPECT_EQ(w.status.back(), CH2_END_OF_LAYERS);
}

// Depth layers take their unit from the header; depth areas in a row are numbered from 1, any other
// layer between them starts the numbering again.
TEST_F(Layers, DepthUnitsAndDepthAreaNumbering) {
    MapDb db(sSquareMap());
    db.record(18, layerBody(38, 0, 0, 50), 1, kValid);
    db.record(18, layerBody(38, 0, 50, 100), 1, kValid | kUnitFeet);
    db.record(18, layerBody(37, 0, 0, 0), 1, kValid | kUnitFathoms);
    db.record(18, layerBody(38, 0, 0, 0), 1, kValid | (3 << 8));
    db.record(18, layerBody(60, 0, 0, 0), 1, kValid | kUnitFeet);
    db.record(18, layerBody(142, 0, 0, 0), 1, kValid | kUnitFathoms);
    db.link(0xFFFFFFFFu);
    const Walk w = walk(db.b);
    EXPECT_EQ(w.codes, (std::vector<int>{38, 38, 37, 38, 60, 142}));
    EXPECT_EQ(w.depthNumbers, (std::vector<int>{1, 2, 0, 1, 0, 0}));
    EXPECT_EQ(w.units, (std::vector<int>{2, 3, 4, 0, 0, 4}));
}

// Every field of the layer record, masks by object code, the others zero; a record of another type
// in the chain is read and passed over.
TEST_F(Layers, LayerRecordFields) {
    MapDb db(sSquareMap());
    db.record(18, layerBody(88, 0x4242, -25, 1234, {Mask{71, {0, 5, 40}}, Mask{5, {63}}}), 2);
    db.record(20, layerBody(92, 0, 0, 0));
    db.record(18, layerBody(124, 0, 0, 0));
    db.link(0xFFFFFFFFu);
    const Walk w = walk(db.b);
    ASSERT_EQ(w.codes, (std::vector<int>{88, 124}));
    const MAPLAYER2& l = w.layers[0].sLayerInformation;
    EXPECT_EQ(l.usLayerDescription, 0x1234);
    EXPECT_EQ(l.ulAddressOfFirstFeatureRecord, 0x4242u);
    EXPECT_EQ(l.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation, 0x55u);
    EXPECT_EQ(l.slLimitLower, -25);
    EXPECT_EQ(l.slLimitUpper, 1234);
    EXPECT_DOUBLE_EQ(l.dLimitLower, -2.5);
    EXPECT_DOUBLE_EQ(l.dLimitUpper, 123.4);
    EXPECT_EQ(l.sAttributesPresentMask[71].ulAttributeBitMask1, 0x84000000u);
    EXPECT_EQ(l.sAttributesPresentMask[71].ulAttributeBitMask2, 0x00800000u);
    EXPECT_EQ(l.sAttributesPresentMask[5].ulAttributeBitMask2, 1u);
    EXPECT_EQ(l.sAttributesPresentMask[6].ulAttributeBitMask1, 0u);
    EXPECT_EQ(w.layers[0].usCurrentState, LAYERSTATE_LAYERSPECIFIED2);
    EXPECT_EQ(w.layers[1].sLayerInformation.sAttributesPresentMask[71].ulAttributeBitMask1, 0u);
}

// A skip address that leads back, a layer record too short for its fields and one ending in part of
// a mask entry end the walk instead of looping or reading on.
TEST_F(Layers, BrokenChainsEndTheWalk) {
    for (int form = 0; form < 3; form++) {
        MapDb db(sSquareMap());
        const U32 first = db.record(18, layerBody(60, 0, 0, 0));
        if (form == 0) db.record(19, Body().u32((U32)-300000).u32(0).u32((U32)-200000).u32(10).u32(first));
        if (form == 1) db.record(18, Body().u8(64).u32(0).u32(0));
        if (form == 2) db.record(18, layerBody(64, 0, 0, 0).raw({71, 1, 2, 3}));
        db.record(18, layerBody(68, 0, 0, 0));
        db.link(0xFFFFFFFFu);
        const Walk w = walk(db.b);
        EXPECT_EQ(w.codes, std::vector<int>{60}) << form;
        EXPECT_EQ(w.status.back(), CH2_END_OF_LAYERS) << form;
    }
}

// The count: lower limits of depth areas (0 with upper 5, then 5, 5, 10 in stored tenths) give the
// list 10, 5, 0; feet and fathoms are converted; 0/0 is passed over and the greatest values count as
// 0; a group ends the count.
TEST_F(Layers, CountAndDepthList) {
    struct Case {
        std::vector<std::pair<S32, S32>> limits;
        U16 unit;
        SINT list[4];
    };
    const Case cases[] = {
        {{{0, 5}, {5, 9}, {5, 9}, {10, 20}}, 0, {10, 5, 0, 0x7FFFFFFE}},
        {{{100, 200}, {0, 0}, {0x7FFFFFFF, 0}}, kUnitFeet, {0, 30, 0x7FFFFFFE, 0x7FFFFFFE}},
        {{{10, 20}, {20, 30}, {30, 40}, {40, 50}, {50, 60}}, kUnitFathoms, {91, 73, 54, 36}},
    };
    for (const Case& c : cases) {
        MapDb db(sSquareMap());
        for (auto [lower, upper] : c.limits)
            db.record(18, layerBody(38, 0, lower, upper), 1, kValid | c.unit);
        db.record(18, layerBody(60, 0, 0x7FFFFFFF, 0));
        db.record(19, Body().u32(0).u32(0).u32(1).u32(1).u32(0));
        db.record(18, layerBody(38, 0, 70, 80));
        db.link(0xFFFFFFFFu);
        auto m = std::make_unique<MAPCONTEXT2>();
        EXPECT_EQ(count(db.b, m.get()), CH2_SUCCESS);
        EXPECT_EQ(m->usNumberOfLayers, c.limits.size() + 1);
        EXPECT_EQ(m->usCurrentLayerNumber, 0);
        for (int i = 0; i < 4; i++) EXPECT_EQ(m->slDepthValuesList[i], c.list[i]) << c.unit << " " << i;
    }
}

TEST(LayerCodes, SwitchesAndTexts) {
    MAPCONTEXT2 m = {};
    ch2_SetAllLayersOn(&m);
    EXPECT_TRUE(ch2_IsLayerOn(&m, 255));
    ch2_SetAllLayersOff(&m);
    for (SINT c = 0; c < 256; c++) EXPECT_FALSE(ch2_IsLayerOn(&m, c));
    ch2_SetLayerOn(&m, 37);
    ch2_SetLayerOn(&m, 200);
    EXPECT_EQ(m.ulLayerOnOffFlags[1], 1u << 5);
    EXPECT_EQ(m.ulLayerOnOffFlags[6], 1u << 8);
    EXPECT_TRUE(ch2_IsLayerOn(&m, 37));
    EXPECT_FALSE(ch2_IsLayerOn(&m, 36));
    ch2_SetLayerOff(&m, 37);
    EXPECT_FALSE(ch2_IsLayerOn(&m, 37));
    ch2_SetLayerOn(&m, 256);  // no such code: nothing changes
    EXPECT_FALSE(ch2_IsLayerOn(&m, 256));
    MAPCONTEXT2 copy = {};
    ch2_CopyLayerOnOffFlags(&copy, &m);
    EXPECT_TRUE(ch2_IsLayerOn(&copy, 200));

    EXPECT_EQ(ch2_GetLayerTypeFromLayerCode(38), 2);
    EXPECT_EQ(ch2_GetLayerIDFromLayerCode(38), 36);
    const struct {
        SINT code;
        const char* text;
    } texts[] = {{37, "Depth"},
                 {36, ""},
                 {4, ""},
                 {6, "Address Area"},
                 {0, "ILLEGAL Point"},
                 {3, "ILLEGAL Other"},
                 {52 + 3, "Group"},
                 {180 + 2, "Swept Area"},
                 {176 + 1, ""},
                 {136, "Shore line construction"},
                 {255, ""}};
    for (const auto& t : texts) EXPECT_STREQ(ch2_GetLayerTextDescription(t.code), t.text) << t.code;
}

}  // namespace
}  // namespace kit_test
