// The tile coverage map: the stored form (the worked 15 bytes, both buffer forms, damaged and
// deep data), queries, adding with merges, removing (also out of full nodes), and random changes
// against a plain set of covered cells.
#include "chartengine/tiles/jub_tile_map.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "chart_test_util.h"

using namespace JubLib;
using chart_test::thrownText;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append((char)v);
    return b;
}

QByteArray header(int width, int height, int depth) {
    return bytes({width & 0xFF, (width >> 8) & 0xFF, (width >> 16) & 0xFF, (width >> 24) & 0xFF,
                  height & 0xFF, (height >> 8) & 0xFF, (height >> 16) & 0xFF, (height >> 24) & 0xFF,
                  depth & 0xFF, (depth >> 8) & 0xFF, (depth >> 16) & 0xFF, (depth >> 24) & 0xFF});
}

// The map of depth 2 holding only cell (3, 1).
const QByteArray kWorked = header(4, 4, 2) + bytes({0x02, 0x08, 0x00});

QSharedPointer<QBuffer> reading(const QByteArray& data) {
    auto b = QSharedPointer<QBuffer>::create();
    b->setData(data);
    return b;
}

QByteArray written(const JubTileMap& map) {
    QSharedPointer<QBuffer> out;
    int offset = 99;
    map.CopyToBuffer(out, offset);
    EXPECT_EQ(offset, 12 + map.CountNodes());
    return out->data();
}

TEST(JubTileMap, WorkedExampleBothBufferForms) {
    JubTileMap fromBuffer(reading(kWorked), 0);
    int offset = 0;
    JubTileMap fromArray(kWorked, &offset);
    EXPECT_EQ(offset, 15);
    for (const JubTileMap* map : {&fromBuffer, &fromArray}) {
        EXPECT_EQ(map->width(), 4);
        EXPECT_EQ(map->height(), 4);
        EXPECT_EQ(map->depth(), 2);
        EXPECT_EQ(map->CountNodes(), 3);
        EXPECT_TRUE(map->ContainsNode(3, 1));
        EXPECT_FALSE(map->ContainsNode(2, 1));
        EXPECT_TRUE(map->ContainsNode(1, 0, 1));
        EXPECT_FALSE(map->ContainsNode(0, 0, 1));
        EXPECT_TRUE(map->ContainsNode(0, 0, 0));
        EXPECT_TRUE(map->GetNode(3, 1)->IsFull());
        EXPECT_EQ(map->GetNode(1, 0, 1)->CountNodes(), 2);
        EXPECT_TRUE(map->GetNode(1, 0, 1)->BR()->IsFull());
        EXPECT_TRUE(map->GetNode(2, 1).isNull());
        EXPECT_EQ(map->GetNode(0, 0, 0), map->root());
        EXPECT_EQ(written(*map), kWorked);
    }
    EXPECT_TRUE(fromBuffer == fromArray);

    // Built by adding the cell: the same bytes.
    JubTileMap built(2);
    built.Add(3, 1);
    EXPECT_EQ(written(built), kWorked);
    EXPECT_TRUE(built == fromBuffer);
}

TEST(JubTileMap, ReadsAtAnOffset) {
    const QByteArray data = bytes({1, 2, 3}) + kWorked + bytes({0x55});
    const JubTileMap fromBuffer(reading(data), 3);
    EXPECT_TRUE(fromBuffer.ContainsNode(3, 1));
    int offset = 3;
    const JubTileMap fromArray(data, &offset);
    EXPECT_EQ(offset, 18);
    EXPECT_TRUE(fromArray == fromBuffer);
    // An open buffer is read where the offset says, as the layer information hands it over.
    auto open = reading(data);
    open->open(QIODevice::ReadOnly);
    open->seek(1);
    EXPECT_TRUE(JubTileMap(open, 3) == fromBuffer);
}

TEST(JubTileMap, HeadersAndEmptyMaps) {
    const struct {
        int width, height, depth;
        int size, wantDepth;
    } cases[] = {{5, 3, 0, 8, 3},
                 {4, 4, 5, 32, 5},
                 {1, 1, 0, 1, 0},
                 {0, 0, 0, 1, 0},
                 {-3, -7, 2, 4, 2},
                 {1 << 30, 1, 0, 1 << 30, 30},
                 {(1 << 29) + 1, 0, 0, 1 << 30, 30}};
    for (const auto& c : cases) {
        const JubTileMap fromBuffer(reading(header(c.width, c.height, c.depth)), 0);
        int offset = 0;
        const JubTileMap fromArray(header(c.width, c.height, c.depth), &offset);
        EXPECT_EQ(offset, 12);
        for (const JubTileMap* map : {&fromBuffer, &fromArray}) {
            EXPECT_EQ(map->depth(), c.wantDepth) << c.width << "x" << c.height << "@" << c.depth;
            EXPECT_EQ(map->width(), c.size);
            EXPECT_EQ(map->height(), c.size);
            EXPECT_EQ(map->CountNodes(), 0);
            EXPECT_TRUE(map->root().isNull());
        }
        EXPECT_EQ(written(fromBuffer), header(c.size, c.size, c.wantDepth));
    }
    const JubTileMap fromSize(5, 3);
    EXPECT_EQ(fromSize.depth(), 3);
    EXPECT_EQ(fromSize.width(), 8);
    EXPECT_EQ(JubTileMap(0).width(), 1);
    EXPECT_EQ(thrownText([] { JubTileMap(-1); }), "invalid depth");
    EXPECT_EQ(thrownText([] { JubTileMap(31); }), "invalid depth");
    EXPECT_EQ(thrownText([] { JubTileMap((1 << 30) + 1, 1); }), "invalid depth");
    EXPECT_EQ(JubTileMapHeader(7, 9).m_depth, 0);

    // Depth 0: the one cell is covered even in an empty map; level 0 likewise.
    const JubTileMap zero(0);
    EXPECT_TRUE(zero.ContainsNode(0, 0));
    EXPECT_TRUE(JubTileMap(3).ContainsNode(0, 0, 0));
    EXPECT_FALSE(JubTileMap(3).ContainsNode(5, 5));
    EXPECT_TRUE(JubTileMap(3).GetNode(5, 5).isNull());
}

TEST(JubTileMap, DamagedOrTooDeepDataIsABadBuffer) {
    const struct {
        const char* what;
        QByteArray data;
        int offset;
    } cases[] = {
        {"empty", QByteArray(), 0},
        {"short header", header(4, 4, 2).left(11), 0},
        {"offset past the header", kWorked, 4},
        {"negative offset", kWorked, -1},
        {"depth above 30", header(1, 1, 31) + bytes({0}), 0},
        {"negative depth", header(1, 1, -1), 0},
        {"size above 2^30", header((1 << 30) + 1, 1, 0), 0},
        {"node below the deepest level", header(4, 4, 2) + bytes({0x02, 0x08, 0x01, 0x00}), 0},
        {"children at depth 0", header(1, 1, 0) + bytes({0x0F}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thrownText([&] { JubTileMap(reading(c.data), c.offset); }), "bad buffer") << c.what;
        int offset = c.offset;
        EXPECT_EQ(thrownText([&] { JubTileMap(c.data, &offset); }), "bad buffer") << c.what;
    }
    EXPECT_EQ(thrownText([] { JubTileMap(QSharedPointer<QBuffer>(), 0); }), "bad buffer");
    // A buffer that cannot be read.
    auto writeOnly = reading(kWorked);
    writeOnly->open(QIODevice::WriteOnly);
    EXPECT_EQ(thrownText([&] { JubTileMap(writeOnly, 0); }), "bad buffer");
}

TEST(JubTileMap, NodeBytesMissingAtTheEndReadAsFullNodes) {
    // The root names children 0 and 3; the data ends after the first one's byte.
    const QByteArray cut = header(2, 2, 1) + bytes({0x09, 0x00});
    const JubTileMap fromBuffer(reading(cut), 0);
    int offset = 0;
    const JubTileMap fromArray(cut, &offset);
    EXPECT_EQ(offset, 14);
    for (const JubTileMap* map : {&fromBuffer, &fromArray}) {
        EXPECT_EQ(map->CountNodes(), 3);
        EXPECT_TRUE(map->ContainsNode(1, 1));
        EXPECT_FALSE(map->ContainsNode(1, 0));
    }
    // The high bits of a node byte are ignored.
    const JubTileMap high(reading(header(4, 4, 2) + bytes({0xF2, 0x78, 0x50})), 0);
    EXPECT_EQ(written(high), kWorked);
}

TEST(JubTileMap, FourCellsMergeIntoAFullNode) {
    JubTileMap map(1);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) map.Add(x, y);
    EXPECT_EQ(map.CountNodes(), 1);
    EXPECT_TRUE(map.root()->IsFull());
    // Inside a full node every cell is covered.
    EXPECT_TRUE(map.ContainsNode(0, 0));
    EXPECT_TRUE(map.ContainsNode(1, 1));
    EXPECT_TRUE(map.ContainsNode(0, 0, 0));
    EXPECT_TRUE(map.GetNode(0, 0).isNull());
    map.Add(1, 0);
    EXPECT_EQ(map.CountNodes(), 1);
    EXPECT_EQ(written(map), header(2, 2, 1) + bytes({0}));

    // Merges reach up as far as they go: sixteen cells of a depth-2 map make a full root.
    JubTileMap deeper(2);
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) deeper.Add(x, y);
    }
    EXPECT_EQ(deeper.CountNodes(), 1);
    EXPECT_TRUE(deeper.ContainsNode(2, 3));
    EXPECT_TRUE(deeper.ContainsNode(7, 7, 3));
}

TEST(JubTileMap, RemovingCells) {
    JubTileMap map(3);
    map.Add(5, 2);
    map.Remove(5, 2);
    EXPECT_EQ(map.CountNodes(), 0);
    EXPECT_TRUE(map.root().isNull());
    map.Add(1, 1);
    EXPECT_TRUE(map.ContainsNode(1, 1));
    // Removing what is not there changes nothing.
    map.Remove(6, 6);
    map.Remove(1, 0, 1);
    EXPECT_EQ(map.CountNodes(), 4);
    // Removing a coarse cell takes its subtree.
    map.Add(7, 7);
    map.Remove(0, 0, 1);
    EXPECT_FALSE(map.ContainsNode(1, 1));
    EXPECT_TRUE(map.ContainsNode(7, 7));
    // Level or depth 0 empties the map.
    map.Remove(0, 0, 0);
    EXPECT_EQ(map.CountNodes(), 0);
    JubTileMap zero(0);
    zero.Add(0, 0);
    EXPECT_EQ(zero.CountNodes(), 1);
    zero.Remove(0, 0);
    EXPECT_EQ(zero.CountNodes(), 0);
    // An empty map stays empty.
    map.Remove(3, 3);
    EXPECT_EQ(map.CountNodes(), 0);
}

TEST(JubTileMap, RemovingFromAFullNodeSplitsIt) {
    JubTileMap map(2);
    map.Add(0, 0, 0);
    ASSERT_TRUE(map.root()->IsFull());
    map.Remove(1, 2);
    EXPECT_FALSE(map.ContainsNode(1, 2));
    int covered = 0;
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) covered += map.ContainsNode(x, y);
    }
    EXPECT_EQ(covered, 15);
    // The root's three full quadrants and the split one with three full cells.
    EXPECT_EQ(map.CountNodes(), 1 + 4 + 3);
    // Adding the cell back merges everything again.
    map.Add(1, 2);
    EXPECT_EQ(map.CountNodes(), 1);
    // A whole quadrant out of a full root.
    map.Remove(1, 1, 1);
    EXPECT_FALSE(map.ContainsNode(3, 3));
    EXPECT_TRUE(map.ContainsNode(1, 3));
    EXPECT_EQ(map.CountNodes(), 4);

    // A cell below the deepest level taken out of a full cell deepens the map, so that its stored
    // form reads back.
    JubTileMap shallow(1);
    shallow.Add(0, 0);
    shallow.Remove(1, 1, 2);
    EXPECT_EQ(shallow.depth(), 2);
    EXPECT_EQ(shallow.width(), 4);
    EXPECT_FALSE(shallow.ContainsNode(1, 1));
    EXPECT_TRUE(shallow.ContainsNode(0, 1));
    EXPECT_FALSE(shallow.ContainsNode(2, 0));
    int offset = 0;
    EXPECT_TRUE(JubTileMap(written(shallow), &offset) == shallow);
    // An empty map keeps its depth.
    JubTileMap empty(1);
    empty.Remove(3, 3, 2);
    EXPECT_EQ(empty.depth(), 1);
}

TEST(JubTileMap, AddingDeeperRaisesTheDepth) {
    JubTileMap map(2);
    map.Add(1, 0);
    map.Add(5, 2, 3);
    EXPECT_EQ(map.depth(), 3);
    EXPECT_EQ(map.width(), 8);
    EXPECT_EQ(map.height(), 8);
    EXPECT_TRUE(map.ContainsNode(5, 2));
    EXPECT_TRUE(map.ContainsNode(2, 1, 2));
    // The old cell (1, 0) of level 2 is a full node covering four cells of level 3.
    EXPECT_TRUE(map.ContainsNode(3, 1));
    // Coarser levels do not lower it.
    map.Add(0, 1, 1);
    EXPECT_EQ(map.depth(), 3);
    // A fresh map gets its root from a deep add.
    JubTileMap empty(0);
    empty.Add(1, 1, 1);
    EXPECT_EQ(empty.depth(), 1);
    EXPECT_EQ(empty.CountNodes(), 2);
}

TEST(JubTileMap, CoordinateAndDepthErrors) {
    JubTileMap map(2);
    map.Add(3, 1);
    const std::vector<std::function<void()>> coordinateErrors = {
        [&] { map.ContainsNode(4, 0); },
        [&] { map.ContainsNode(0, 4); },
        [&] { map.ContainsNode(-1, 0); },
        [&] { map.ContainsNode(2, 0, 1); },
        [&] { map.ContainsNode(0, 0, -1); },
        [&] { map.ContainsNode(0, 0, 31); },
        [&] { map.GetNode(0, -1); },
        [&] { map.GetNode(4, 0, 2); },
        [&] { map.Add(4, 0); },
        [&] { map.Add(-1, 0); },
        [&] { map.Add(8, 0, 3); },
        [&] { map.Add(0, 0, 31); },
        [&] { map.Add(0, 0, -1); },
        [&] { map.Remove(4, 4); },
        [&] { map.Remove(0, 2, 1); },
        [&] { map.Remove(0, 0, 40); },
    };
    for (size_t i = 0; i < coordinateErrors.size(); i++) {
        EXPECT_EQ(thrownText(coordinateErrors[i]), "coordinate error") << i;
    }
    EXPECT_EQ(map.CountNodes(), 3);
    // A level deeper than any node: covered inside the full cell (3, 1), else a missing child.
    EXPECT_TRUE(map.ContainsNode(6, 2, 3));
    EXPECT_TRUE(map.GetNode(6, 2, 3).isNull());
    EXPECT_FALSE(map.ContainsNode(4, 2, 3));
    const JubTileNode& root = *map.root();
    EXPECT_EQ(thrownText([&] { root.ContainsNode(0, 0, -1); }), "invalid depth");
    EXPECT_EQ(thrownText([&] { root.GetNode(0, 0, -1); }), "invalid depth");
    EXPECT_EQ(thrownText([&] { map.root()->Remove(0, 0, -1); }), "invalid depth");
    EXPECT_EQ(thrownText([&] { map.root()->Add(0, 0, 31); }), "invalid depth");
    EXPECT_EQ(thrownText([&] { JubTileNode(0, 0, -1); }), "invalid depth");
    EXPECT_TRUE(root.ContainsNode(0, 0, 0));
    EXPECT_TRUE(root.GetNode(0, 0, 0).isNull());
    int cx, cy;
    EXPECT_EQ(JubTileNode::getChildIndex(5, 2, 3, cx, cy), 1);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(JubTileNode::getChildIndex(3, 6, 3, cx, cy), 2);
}

TEST(JubTileMap, WritingIntoBuffers) {
    JubTileMap map(2);
    map.Add(3, 1);
    // A given buffer too small for the map.
    auto small = QSharedPointer<QBuffer>::create();
    small->setData(QByteArray(14, 0));
    small->open(QIODevice::WriteOnly);
    int offset = 0;
    EXPECT_EQ(thrownText([&] { map.CopyToBuffer(small, offset); }), "Buffer too small");
    // A large enough one is written in place at the offset, the bytes around it kept.
    auto big = QSharedPointer<QBuffer>::create();
    big->setData(QByteArray(20, 'x'));
    big->open(QIODevice::WriteOnly);
    offset = 2;
    map.CopyToBuffer(big, offset);
    EXPECT_EQ(offset, 17);
    EXPECT_FALSE(big->isOpen());
    EXPECT_EQ(big->data(), QByteArray("xx") + kWorked + QByteArray("xxx"));
    // A given buffer not open for writing is still written, not silently left as it was.
    auto closed = QSharedPointer<QBuffer>::create();
    closed->setData(QByteArray(15, 0));
    offset = 0;
    map.CopyToBuffer(closed, offset);
    EXPECT_EQ(closed->data(), kWorked);
    // With no buffer a new one is made from offset 0.
    QSharedPointer<QBuffer> none;
    offset = 7;
    map.CopyToBuffer(none, offset);
    ASSERT_FALSE(none.isNull());
    EXPECT_EQ(none->data(), kWorked);
    EXPECT_EQ(offset, 15);

    // The byte-array form of the map is not provided; a node writes into an array.
    QByteArray array("ab");
    int at = 1;
    try {
        map.CopyToBuffer(array, &at);
        FAIL();
    } catch (const JubNotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Not implemented yet!");
    }
    map.root()->CopyToBuffer(array, &at);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(array, bytes({'a', 0x02, 0x08, 0x00}));
    at = 10;
    JubTileNode(0, 0, 0).CopyToBuffer(array, &at);
    EXPECT_EQ(array.size(), 5);
    at = -1;
    EXPECT_EQ(thrownText([&] { map.root()->CopyToBuffer(array, &at); }), "Unable to write to buffer");
}

// Random adds and removes at random levels against a set of covered cells of the deepest level.
TEST(JubTileMap, RandomChangesMatchASetOfCells) {
    std::mt19937 rng(108);
    for (int round = 0; round < 20; round++) {
        const int depth = 1 + round % 4, n = 1 << depth;
        JubTileMap map(depth);
        std::set<std::pair<int, int>> cells;
        for (int step = 0; step < 60; step++) {
            const int level = (int)(rng() % (depth + 1)), m = 1 << level, span = n / m;
            const int x = (int)(rng() % m), y = (int)(rng() % m);
            const bool add = rng() % 3 != 0;
            if (add) {
                map.Add(x, y, level);
            } else {
                map.Remove(x, y, level);
            }
            for (int cy = y * span; cy < (y + 1) * span; cy++) {
                for (int cx = x * span; cx < (x + 1) * span; cx++) {
                    if (add) {
                        cells.insert({cx, cy});
                    } else {
                        cells.erase({cx, cy});
                    }
                }
            }
            for (int cy = 0; cy < n; cy++) {
                for (int cx = 0; cx < n; cx++) {
                    ASSERT_EQ(map.ContainsNode(cx, cy), cells.count({cx, cy}) == 1)
                        << "round " << round << " step " << step << " cell " << cx << "," << cy;
                }
            }
            EXPECT_EQ(map.CountNodes() == 0, cells.empty() && depth > 0);
            // Coarser cells exist when any cell inside them is covered.
            const int coarse = depth - 1, cs = n >> coarse;
            for (int cy = 0; cy < (1 << coarse); cy++) {
                for (int cx = 0; cx < (1 << coarse); cx++) {
                    bool any = false;
                    for (int dy = 0; dy < cs; dy++) {
                        for (int dx = 0; dx < cs; dx++) any |= cells.count({cx * cs + dx, cy * cs + dy}) == 1;
                    }
                    ASSERT_EQ(map.ContainsNode(cx, cy, coarse), any || coarse == 0);
                }
            }
        }
        // The map survives its stored form unchanged.
        const QByteArray data = written(map);
        int offset = 0;
        const JubTileMap back(data, &offset);
        EXPECT_TRUE(back == map);
        EXPECT_EQ(written(back), data);
    }
}

}  // namespace
