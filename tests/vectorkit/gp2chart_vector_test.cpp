// Coordinate vectors: segment pointers and delta-coded segments decoded into window pixels, buffer by
// buffer, zoomed out (remainders carried) and in, with rings, hidden segments and the bridge block.

#include <memory>
#include <random>

#include "kit_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::kValid;
using tessix_test::vkit::layerBody;
using tessix_test::vkit::segment;
using tessix_test::vkit::zoomByte;

constexpr U32 kRing = 0x80000000u, kHidden = 0x40000000u;

struct Seg {
    Body data;
    U32 flags = 0;  // kRing, kHidden
};

// A chart with one layer holding one line feature (or, with a second block, a multi-area entry) whose
// pointers lead to the segments, which lie after the layer's end record. `count` overrides the count
// of the first block.
Bytes lineChart(const std::vector<Seg>& segs, const std::vector<Seg>& second = {}, int count = -1) {
    MapDb db(sSquareMap());
    const U32 layer = db.record(18, layerBody(36, 0, 0, 0));
    db.set32(Db::bodyOf(layer) + 3, db.at());
    Body rec = Body().u16(0).u16(0).u16(1).u16(1).u8(42);
    const bool area = !second.empty();
    rec.u8(zoomByte(0, 15));
    rec.u8(0);  // attribute length
    rec.u8(count >= 0 ? (U32)count : (U32)segs.size());
    const U32 firstPointer = rec.size();
    for (size_t i = 0; i < segs.size(); i++) rec.u32(0);
    if (area) {
        rec.u8((U32)second.size());
        for (size_t i = 0; i < second.size(); i++) rec.u32(0);
    }
    const U32 r = db.record(area ? 26 : 32, rec, 0);
    db.link(0xFFFFFFFFu);
    U32 pointer = Db::bodyOf(r, 0) + firstPointer;
    for (const std::vector<Seg>* block : {&segs, &second}) {
        for (const Seg& s : *block) {
            db.set32(pointer, db.at() | s.flags);
            pointer += 4;
            db.raw(s.data.v);
        }
        pointer += 1;  // the second block's count
    }
    return db.b;
}

struct Buffer {
    ERRORCODE status;
    int state;
    std::vector<std::pair<int, int>> points;
    BOOL hidden;
};

class Vectors : public KitTest {
protected:
    // Every buffer of the chart's first feature at chart zoom exponent s with the view origin.
    std::vector<Buffer> vectors(const Bytes& db, SINT s, U32 ox = 0, U32 oy = 0, bool bridge = false) {
        const S32 slot = open(db);
        std::vector<Buffer> out;
        out.reserve(64);
        auto m = std::make_unique<MAPCONTEXT2>();
        auto l = std::make_unique<LAYERCONTEXT2>();
        auto f = std::make_unique<FEATURECONTEXT2>();
        auto v = std::make_unique<VECTORCONTEXT2>();
        auto d = std::make_unique<MAPDATA2>();
        EXPECT_TRUE(read([&] {
            vSetUpMap(m.get(), slot);
            m->sChartView.iScaling = s;
            m->sChartView.ulViewOrigX = ox;
            m->sChartView.ulViewOrigY = oy;
            ch2_GetLayer(m.get(), l.get(), 1);
            if (ch2_GetFeature(m.get(), l.get(), f.get(), 0) != CH2_SUCCESS) return;
            while (out.size() < 60) {
                const ERRORCODE status =
                    bridge ? ch2_GetVectorForBridge(m.get(), l.get(), f.get(), v.get(), d.get())
                           : ch2_GetVector(m.get(), l.get(), f.get(), v.get(), d.get());
                out.push_back({status, l->usCurrentState, {}, v->bIsHiddenLine});
                for (SINT i = 0; i + 1 < d->iCount; i += 2)
                    out.back().points.push_back({d->iBuf[i], d->iBuf[i + 1]});
                if (l->usCurrentState == LAYERSTATE_ENDOF_RECORD2) break;
            }
        }));
        return out;
    }
};

// At s = 0 a start point and 199 deltas give buffers of 64, 64, 64 and 11 points, each after the
// first beginning with the point the one before ended with.
TEST_F(Vectors, FullBuffersContinueWithTheirLastPoint) {
    const std::vector<Buffer> b = vectors(lineChart({{segment(100, 50, Bytes(199, 0x10))}}), 0);
    ASSERT_EQ(b.size(), 4u);
    const size_t sizes[] = {64, 64, 64, 11};
    int x = 100;
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(b[i].points.size(), sizes[i]);
        EXPECT_EQ(b[i].status, i < 3 ? CH2_BUFFER_FULL : CH2_SUCCESS);
        EXPECT_EQ(b[i].state, i < 3 ? LAYERSTATE_BUFFER_FULL2 : LAYERSTATE_ENDOF_RECORD2);
        if (i > 0) {
            EXPECT_EQ(b[i].points.front(), b[i - 1].points.back());
        }
        for (size_t k = i > 0 ? 1 : 0; k < b[i].points.size(); k++)
            EXPECT_EQ(b[i].points[k], std::make_pair(x++, 50));
    }
    EXPECT_EQ(x, 300);
}

// Zoomed out by 2^3 from a window-pixel boundary, seven steps of +1 add nothing and the eighth crosses
// into the next pixel; a step back from the boundary falls into the pixel before. Zoomed in by 2^2 a
// step of 1 moves 4 pixels. The view origin is taken off first.
TEST_F(Vectors, ZoomedOutAndIn) {
    std::vector<Buffer> b = vectors(lineChart({{segment(64 + 24, 64, Bytes(8, 0x10))}}), 3, 24, 0);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].points, (std::vector<std::pair<int, int>>{{8, 8}, {9, 8}}));
    b = vectors(lineChart({{segment(64, 64, {0xF0, 0x0F, 0x10})}}), 3);
    EXPECT_EQ(b[0].points, (std::vector<std::pair<int, int>>{{8, 8}, {7, 8}, {7, 7}, {8, 7}}));
    b = vectors(lineChart({{segment(10, 10, {0x10, 0x0F})}}), -2, 2, 0);
    EXPECT_EQ(b[0].points, (std::vector<std::pair<int, int>>{{32, 40}, {36, 40}, {36, 36}}));
}

// The code bytes: nibbles (8 the escape to a following signed byte), two signed bytes (0x89) and an
// absolute point (0x88).
TEST_F(Vectors, CodeBytes) {
    const struct {
        Bytes codes;
        int dx, dy;
    } cases[] = {
        {{0x80, 0xFF}, -1, 0},    {{0x1F}, 1, -1},         {{0x77}, 7, 7},         {{0x99}, -7, -7},
        {{0x89, 5, 0xFB}, 5, -5}, {{0x38, 0x80}, 3, -128}, {{0x8F, 0x10}, 16, -1}, {{0x08, 0x7F}, 0, 127},
    };
    for (const auto& c : cases) {
        const std::vector<Buffer> b = vectors(lineChart({{segment(1000, 1000, c.codes)}}), 0);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].points, (std::vector<std::pair<int, int>>{{1000, 1000}, {1000 + c.dx, 1000 + c.dy}}))
            << (int)c.codes[0];
    }
    const std::vector<Buffer> b =
        vectors(lineChart({{segment(1000, 1000, {0x88, 0x34, 0x12, 0x78, 0x56})}}), 0);
    EXPECT_EQ(b[0].points, (std::vector<std::pair<int, int>>{{1000, 1000}, {0x1234, 0x5678}}));
}

// A segment whose successor starts a ring ends with 0x80000000 and state 6, one whose successor goes
// on with the ring with 0x10008112; either way the next buffer starts at the next segment's start.
// The hidden bit of each pointer is handed on.
TEST_F(Vectors, SegmentsAndRings) {
    for (const U32 ring : {kRing, 0u}) {
        const std::vector<Buffer> b = vectors(
            lineChart({{segment(10, 10, {0x11}), kRing}, {segment(50, 60, {0x11}), ring | kHidden}}), 0);
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[0].status, ring ? CH2_SUCCESS : CH2_SEGMENT_ENDED);
        EXPECT_EQ(b[0].state, LAYERSTATE_BUFFER_RETURNED2);
        EXPECT_FALSE(b[0].hidden);
        EXPECT_EQ(b[1].points, (std::vector<std::pair<int, int>>{{50, 60}, {51, 61}}));
        EXPECT_EQ(b[1].status, CH2_SUCCESS);
        EXPECT_EQ(b[1].state, LAYERSTATE_ENDOF_RECORD2);
        EXPECT_TRUE(b[1].hidden);
    }
}

// No segments: an empty buffer and the end. A count beyond the record's pointers is no outline.
TEST_F(Vectors, FeaturesWithoutSegments) {
    for (const int count : {0, 50}) {
        const std::vector<Buffer> b = vectors(lineChart({{segment(1, 1, {0x11})}}, {}, count), 0);
        ASSERT_EQ(b.size(), 1u) << count;
        EXPECT_EQ(b[0].status, CH2_SUCCESS);
        EXPECT_EQ(b[0].state, LAYERSTATE_ENDOF_RECORD2);
        EXPECT_TRUE(b[0].points.empty());
    }
}

// The outline of a multi-area entry is its first block; the bridge reading reads the second.
TEST_F(Vectors, BridgeReadsTheSecondBlock) {
    const Bytes db = lineChart({{segment(1, 2, {0x11})}}, {{segment(7, 8, {0x22})}});
    EXPECT_EQ(vectors(db, 0)[0].points, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_EQ(vectors(db, 0, 0, 0, true)[0].points, (std::vector<std::pair<int, int>>{{7, 8}, {9, 10}}));
}

int floorDiv(long long v, int s) {
    return (int)(v >= 0 ? v >> s : -((-v + (1LL << s) - 1) >> s));
}

// Against the exact positions: every point is the exact position over 2^s rounded down, added when a
// delta moves it into another window pixel and always at an absolute point; zoomed in, every code
// adds its point. Random segments at every zoom exponent the tables cover and beyond.
TEST_F(Vectors, PointsFollowTheExactPositions) {
    std::mt19937 random(85);
    for (const SINT s : {-3, -1, 0, 1, 2, 3, 5, 6, 7, 8}) {
        const U32 ox = random() % 500, oy = random() % 500;
        Bytes codes;
        const U16 x0 = (U16)(1000 + random() % 20000), y0 = (U16)(1000 + random() % 20000);
        long long x = (long long)x0 - ox, y = (long long)y0 - oy;
        std::vector<std::pair<int, int>> want;
        auto add = [&](bool always) {
            const std::pair<int, int> p = s >= 0 ? std::make_pair(floorDiv(x, s), floorDiv(y, s))
                                                 : std::make_pair((int)(x * (1 << -s)), (int)(y * (1 << -s)));
            if (always || s < 0 || want.empty() || want.back() != p) want.push_back(p);
        };
        add(true);
        for (int k = 0; k < 300; k++) {
            const int form = random() % 10;
            int dx, dy;
            if (form == 0) {
                const U16 ax = (U16)(1000 + random() % 20000), ay = (U16)(1000 + random() % 20000);
                codes.insert(codes.end(), {0x88, (U8)ax, (U8)(ax >> 8), (U8)ay, (U8)(ay >> 8)});
                x = (long long)ax - ox;
                y = (long long)ay - oy;
                add(true);
                continue;
            }
            if (form == 1) {
                dx = (S8)(random() & 0xFF);
                dy = (S8)(random() & 0xFF);
                codes.insert(codes.end(), {0x89, (U8)dx, (U8)dy});
            } else {
                int hi = random() % 16, lo = random() % 16;
                if (hi == 0 && lo == 0) lo = 1;
                if (hi == 8 && lo == 8) lo = 9;
                if (hi == 8 && lo == 9) hi = 7;
                codes.push_back((U8)(hi << 4 | lo));
                const auto nibble = [](int n) { return n < 8 ? n : n - 16; };
                dx = nibble(hi);
                dy = nibble(lo);
                if (hi == 8) {
                    dx = (S8)(random() & 0xFF);
                    codes.push_back((U8)dx);
                }
                if (lo == 8) {
                    dy = (S8)(random() & 0xFF);
                    codes.push_back((U8)dy);
                }
            }
            x += dx;
            y += dy;
            add(false);
        }
        const std::vector<Buffer> b = vectors(lineChart({{segment(x0, y0, codes)}}), s, ox, oy);
        std::vector<std::pair<int, int>> got;
        for (size_t i = 0; i < b.size(); i++)
            got.insert(got.end(), b[i].points.begin() + (i > 0 ? 1 : 0), b[i].points.end());
        EXPECT_EQ(got, want) << "s = " << s;
    }
}

}  // namespace
}  // namespace kit_test
