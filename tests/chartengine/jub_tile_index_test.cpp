// The two tile indexes over generated trees: frame tiles, sub tiles and their shared ancestors,
// node look-ups and point paths, and the points where the two indexes differ.

#include <set>

#include "chartengine/tiles/jub_raster_tile.h"
#include "chartengine/tiles/jub_tile_index_quad_tree.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using chart_test::area;
using chart_test::thrownText;
using chart_test::world;

namespace {

struct Built {
    chart_test::OpenChart chart;
    std::vector<int> blocks;  // tile block handles, by the order asked for
    ChartWriter w;
    JubQuadTreePtr tree;

    int64_t offset(int i) { return w.offsetOf(blocks.at(i)); }
};

// A chart with `blockCount` small tile blocks and the index of `tree` over them (entries name
// blocks by their position in `blocks`).

void build(Built& b, TileTree tree, TileIndexKind kind, uint32_t productFamily = 0x10001,
           int blockCount = 4) {
    b.w.header.productFamily = productFamily;
    for (int i = 0; i < blockCount; ++i)
        b.blocks.push_back(b.w.add(dataBlock(516, chart_test::pattern(12, i))));
    for (TileEntry& e : tree.tiles)
        if (e.block >= 0) e.block = b.blocks.at(e.block);
    addTileIndex(b.w, tree, kind);
    b.chart.open(b.w);
    b.tree = b.chart.tree();
}

void build(Built& b, std::vector<TileEntry> tiles, TileIndexKind kind) {
    build(b, TileTree{tiles, {}}, kind);
}

TileEntry tile(int x, int y, int level, int layer = 0, int block = 0) {
    TileEntry e;
    e.x = x, e.y = y, e.level = level, e.layer = layer, e.block = block;
    return e;
}

// The tile with the layer and block, and its ancestors with the layer and block 0.
std::vector<TileEntry> withAncestors(int x, int y, int level, int block) {
    std::vector<TileEntry> out{tile(x, y, level, 0, block)};
    for (int l = level - 1; l >= 0; --l) out.push_back(tile(x >> (level - l), y >> (level - l), l));
    return out;
}

std::set<JubCommonAncestor*> ancestors(const std::vector<JubFrameTilePtr>& tiles) {
    std::set<JubCommonAncestor*> out;
    for (const auto& t : tiles) out.insert(t->getAncestor().data());
    return out;
}

class TileIndexKinds : public ::testing::TestWithParam<TileIndexKind> {
protected:
    bool tileIndex() const { return GetParam() == TileIndexKind::TileIndex; }
};

TEST_P(TileIndexKinds, MaxLevelZeroGivesTheRootAlone) {
    Built b;
    build(b, {tile(0, 0, 0), tile(1, 0, 1), tile(3, 3, 2)}, GetParam());
    for (int level : {0, -3}) {
        const auto tiles = b.tree->GetFrameTiles(world(level), 0);
        ASSERT_EQ(tiles.size(), 1u) << level;
        EXPECT_EQ(tiles[0]->getFrameTileId(), JubTileId::Root());
        EXPECT_FALSE(tiles[0]->isSubtile());
        EXPECT_TRUE(tiles[0]->loadTile());
        EXPECT_EQ(tiles[0]->getOffset(), b.offset(0));
    }
}

TEST_P(TileIndexKinds, RootWithoutTheLayer) {
    Built b;
    build(b, {tile(1, 0, 1, 1), tile(0, 0, 1, 0)}, GetParam());  // the root holds no layer
    JubTileId root = JubTileId::Root();
    EXPECT_TRUE(b.tree->GetFrameTiles(world(3), 0).empty());
    EXPECT_TRUE(b.tree->GetNodes(world(3), 0, root).empty());
    EXPECT_TRUE(b.tree->getNode(JubTileId(1, 0, 1), 1).isNull());
    // Point paths: the quad tree does not test the root, the tile-index tree does.
    const JubTilePointF p{0.75, 0.25};
    if (tileIndex()) {
        EXPECT_TRUE(b.tree->getLeafNode(p, 1).isNull());
        EXPECT_TRUE(b.tree->getNodesToLeaf(p, 1).isEmpty());
    } else {
        const auto path = b.tree->getNodesToLeaf(p, 1);
        ASSERT_EQ(path.size(), 2);
        EXPECT_EQ(path[0]->getTileId(), JubTileId::Root());
        EXPECT_EQ(path[1]->getTileId(), JubTileId(1, 0, 1));
        EXPECT_EQ(b.tree->getLeafNode(JubTilePointF{0.25, 0.75}, 1)->getTileId(), JubTileId::Root());
    }
}

TEST_P(TileIndexKinds, SixteenSubTilesTwoLevelsUnderALeaf) {
    Built b;
    build(b, withAncestors(1, 1, 2, 2), GetParam());
    // The leaf (1, 1, 2) spans root x and y 0.25 to 0.5.
    const auto tiles = b.tree->GetFrameTiles(area(0.25, 0.25, 0.5, 0.5, 4), 0);
    ASSERT_EQ(tiles.size(), 16u);
    std::set<JubTileId> ids;
    for (const auto& t : tiles) {
        ids.insert(t->getFrameTileId());
        EXPECT_EQ(t->getSourceTileId(), JubTileId(1, 1, 2));
        EXPECT_TRUE(t->isSubtile());
        EXPECT_EQ(t->getOffset(), b.offset(2));
        // Load flag: the quad tree's sub tiles of a leaf are not loaded on their own.
        EXPECT_EQ(t->loadTile(), tileIndex());
    }
    EXPECT_EQ(ids.size(), 16u);
    // One ancestor for the whole leaf, or one per over-zoomed quadrant.
    EXPECT_EQ(ancestors(tiles).size(), tileIndex() ? 4u : 1u);
    // Nearest the filter's centre first.
    for (size_t i = 1; i < tiles.size(); ++i)
        EXPECT_LE(tiles[i - 1]->getDistanceSqr(), tiles[i]->getDistanceSqr());
}

TEST_P(TileIndexKinds, LoadedSourceTileIsSharedThroughTheAncestor) {
    Built b;
    build(b, {tile(0, 0, 0)}, GetParam());
    const auto tiles = b.tree->GetFrameTiles(world(2), 0);
    ASSERT_EQ(tiles.size(), 16u);
    const JubTilePtr tileStandIn(new JubRasterTile);
    tiles[0]->setTile(tileStandIn);
    int sharing = 0;
    for (const auto& t : tiles) sharing += t->sourceTileLoaded();
    EXPECT_EQ(sharing, tileIndex() ? 4 : 16);

    // Without an ancestor setTile makes one of its own.
    tiles[1]->removeAncestor();
    EXPECT_FALSE(tiles[1]->sourceTileLoaded());
    tiles[1]->setTile(tileStandIn);
    EXPECT_TRUE(tiles[1]->sourceTileLoaded());
    EXPECT_NE(tiles[1]->getAncestor(), tiles[0]->getAncestor());
}

TEST_P(TileIndexKinds, RepeatedKeysAndRawOffsets) {
    Built b;
    TileEntry raw = tile(0, 0, 0, 3, -1);
    raw.offset = 0x12345;
    build(b, {tile(0, 0, 0, 0, 1), tile(0, 0, 0, 0, 2), raw}, GetParam());
    JubTileId t = JubTileId::Root();
    const JubQuadTreeNodePtr node = b.tree->getNode(t);
    EXPECT_EQ(node->getLayerOffset(0), b.offset(2));  // the later key
    EXPECT_EQ(node->getLayerOffset(3), 0x12345);
    EXPECT_EQ(thrownText([&] { node->getLayerOffset(7); }), "Layer does not exist!");
    const auto tiles = b.tree->GetFrameTiles(world(0), 3);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(thrownText([&] { tiles[0]->getOffset(7); }), "Layer does not exist!");
}

TEST_P(TileIndexKinds, NodeLookUps) {
    Built b;
    build(b, {tile(0, 0, 0, 0), tile(0, 0, 0, 1), tile(1, 0, 1, 0), tile(2, 1, 2, 0, 3)}, GetParam());
    struct Case {
        JubTileId asked;
        int layer;
        JubTileId found;
    } cases[] = {
        {JubTileId(5, 2, 3), 0, JubTileId(2, 1, 2)},    // the deepest stored ancestor with the layer
        {JubTileId(5, 2, 3), 1, JubTileId::Root()},     // only the root has layer 1
        {JubTileId(2, 1, 2), 0, JubTileId(2, 1, 2)},    // the tile itself
        {JubTileId(0, 1, 1), 0, JubTileId::Root()},     // no child there
        {JubTileId(-3, 2, 3), 0, JubTileId(-2, 1, 2)},  // west of the date line: the same node
    };
    for (const Case& c : cases) {
        const JubQuadTreeNodePtr node = b.tree->getNode(c.asked, c.layer);
        ASSERT_FALSE(node.isNull()) << c.asked.ToString().toStdString();
        EXPECT_EQ(node->getTileId(), c.found) << c.asked.ToString().toStdString();
    }
    EXPECT_EQ(b.tree->getNode(JubTileId(-3, 2, 3), 0)->getTileId().GetX(), -2);
    EXPECT_EQ(b.tree->getNode(JubTileId(5, 2, 3), 0)->getLayerOffset(0), b.offset(3));
    // Any layer: layers are not consulted on the way down.
    JubTileId deep(5, 2, 3);
    EXPECT_EQ(b.tree->getNode(deep)->getTileId(), JubTileId(2, 1, 2));
}

TEST_P(TileIndexKinds, PointPaths) {
    Built b;
    build(b, {tile(0, 0, 0), tile(0, 0, 1), tile(1, 0, 1), tile(0, 1, 1), tile(1, 1, 1), tile(1, 1, 2)},
          GetParam());
    struct Case {
        double x, y;
        int depth;  // nodes on the path
        JubTileId leaf;
    } cases[] = {
        {0.5, 0.5, 3, JubTileId(1, 1, 2)},  // centre lines go north-west, twice
        {0.0, 0.0, 2, JubTileId(0, 0, 1)},  // the outer edge is inside
        {1.0, 1.0, 2, JubTileId(1, 1, 1)},
        {0.3, 0.3, 3, JubTileId(1, 1, 2)},
    };
    for (const Case& c : cases) {
        const auto path = b.tree->getNodesToLeaf(JubTilePointF{c.x, c.y}, 0);
        ASSERT_EQ(path.size(), c.depth) << c.x << "," << c.y;
        EXPECT_EQ(path.first()->getTileId(), JubTileId::Root());
        EXPECT_EQ(path.last()->getTileId(), c.leaf);
        EXPECT_EQ(b.tree->getLeafNode(JubTilePointF{c.x, c.y}, 0)->getTileId(), c.leaf);
    }
    for (JubTilePointF outside : {JubTilePointF{-0.01, 0.5}, JubTilePointF{0.5, 1.01}}) {
        EXPECT_TRUE(b.tree->getNodesToLeaf(outside, 0).isEmpty());
        EXPECT_TRUE(b.tree->getLeafNode(outside, 0).isNull());
    }
}

TEST_P(TileIndexKinds, NodesOfAViewStopAtTheFilterLevel) {
    Built b;
    build(b, {tile(0, 0, 0), tile(0, 0, 1), tile(0, 0, 2), tile(0, 0, 3), tile(1, 0, 1)}, GetParam());
    JubTileId root = JubTileId::Root();
    for (int level : {0, 1, 2, 5}) {
        const auto nodes = b.tree->GetNodes(world(level), 0, root);
        ASSERT_FALSE(nodes.empty());
        for (const auto& n : nodes) EXPECT_LE(n->getTileId().GetLevel(), level);
        for (size_t i = 1; i < nodes.size(); ++i)
            EXPECT_LE(nodes[i - 1]->getDistanceSqr(), nodes[i]->getDistanceSqr());
    }
    // A node without a child in an admitted quadrant is kept beside what its earlier quadrants
    // gave.
    std::set<JubTileId> ids;
    for (const auto& n : b.tree->GetNodes(world(5), 0, root)) ids.insert(n->getTileId());
    EXPECT_TRUE(ids.count(JubTileId(0, 0, 3)));
    EXPECT_TRUE(ids.count(JubTileId::Root()));
}

TEST_P(TileIndexKinds, DateLineCopies) {
    Built b;
    build(b,
          {tile(0, 0, 0), tile(0, 0, 1, 0, 1), tile(1, 0, 1, 0, 2), tile(0, 1, 1, 0, 1), tile(1, 1, 1, 0, 2)},
          GetParam());
    struct Case {
        double left, right;
        int copyX;  // the world copy: -1 west, 1 east
        std::set<std::pair<int, int>> copyTiles;
    } cases[] = {
        {-0.6, 0.4, -1, {{-2, 0}, {-1, 0}, {-2, 1}, {-1, 1}}},
        {0.6, 1.2, 1, {{2, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        const auto tiles = b.chart.file->GetFrameTiles(area(c.left, 0, c.right, 1, 1), 0);
        std::set<std::pair<int, int>> copy;
        for (const auto& t : tiles) {
            const JubTileId id = t->getFrameTileId();
            EXPECT_EQ(id, t->getSourceTileId());
            EXPECT_EQ(id.GetX(), t->getSourceTileId().GetX());  // unwrapped columns
            if (id.GetX() < 0 || id.GetX() > 1) copy.insert({id.GetX(), id.GetY()});
            // The copy's tiles have the stored blocks of the wrapped columns.
            EXPECT_EQ(t->getOffset(), b.offset(id.GetX(true) == 0 ? 1 : 2));
        }
        EXPECT_EQ(copy, c.copyTiles);
    }
}

TEST_P(TileIndexKinds, ChildWithoutTheLayerOrMissing) {
    // The root has layer 0 and two children: (0, 0, 1) with it, (1, 0, 1) without.
    for (uint32_t family : {0x10001u, 0x20000u}) {
        const bool baseMap = (family & 0xFFFF) == 0;
        Built b;
        TileTree tree{{tile(0, 0, 0), tile(0, 0, 1, 0, 1)}, {tile(1, 0, 1, 5)}};
        build(b, tree, GetParam(), family);
        std::map<JubTileId, JubFrameTilePtr> byId;
        for (const auto& t : b.tree->GetFrameTiles(world(1), 0)) byId[t->getFrameTileId()] = t;
        ASSERT_TRUE(byId.count(JubTileId(0, 0, 1)));
        EXPECT_FALSE(byId[JubTileId(0, 0, 1)]->isSubtile());
        if (tileIndex() || baseMap) {
            ASSERT_EQ(byId.size(), 4u) << family;
            EXPECT_TRUE(byId[JubTileId(1, 0, 1)]->loadTile());  // a child exists, without the layer
            EXPECT_EQ(byId[JubTileId(0, 1, 1)]->loadTile(), tileIndex());
            EXPECT_EQ(byId[JubTileId(1, 1, 1)]->getSourceTileId(), JubTileId::Root());
        } else {
            EXPECT_EQ(byId.size(), 1u) << family;  // left free for what is drawn beneath
        }
    }
}

TEST_P(TileIndexKinds, FrameTileTexts) {
    Built b;
    build(b, withAncestors(3, 5, 4, 1), GetParam());
    const auto tiles = b.tree->GetFrameTiles(area(12.0 / 64, 20.0 / 64, 13.0 / 64, 21.0 / 64, 6), 0);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->getFrameTileId(), JubTileId(12, 20, 6));
    EXPECT_EQ(tiles[0]->ToString().toStdString(), tileIndex() ? "(12, 20) [6]" : "[(3, 5) [4],(12, 20) [6]]");
    EXPECT_EQ(tiles[0]->isLeaf(), !tileIndex());
}

INSTANTIATE_TEST_SUITE_P(Both, TileIndexKinds,
                         ::testing::Values(TileIndexKind::QuadTree, TileIndexKind::TileIndex),
                         [](const auto& info) {
                             return std::string(info.param == TileIndexKind::QuadTree ? "QuadTree"
                                                                                      : "TileIndex");
                         });

// Quad-tree blocks written by hand: loops and offsets out of the block.
std::vector<uint8_t> node(std::array<int32_t, 4> children, std::vector<uint64_t> keys) {
    std::vector<uint8_t> out;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    for (int32_t c : children) put(uint32_t(c), 4);
    put(keys.size(), 4);
    for (uint64_t k : keys) put(k, 8);
    return out;
}

QSharedPointer<JubQuadTree> rawTree(const std::vector<uint8_t>& payload, Int64 payloadSize = -1) {
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->setData(chart_test::qbytes(payload));
    buffer->open(QIODevice::ReadOnly);
    return QSharedPointer<JubQuadTree>(new JubQuadTree(JubFileWeakPtr(), buffer, payloadSize));
}

TEST(QuadTreeBlock, LoopingTreeStopsAtLevelThirty) {
    // The root's first child is a node whose first child is itself.
    std::vector<uint8_t> payload = node({28, 0, 0, 0}, {7});
    const std::vector<uint8_t> self = node({28, 0, 0, 0}, {9});
    payload.insert(payload.end(), self.begin(), self.end());
    const auto tree = rawTree(payload);
    JubTileId root = JubTileId::Root();
    for (int level : {30, 40, 1000}) {
        const auto tiles = tree->GetFrameTiles(world(level), 0);
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0]->getFrameTileId(), JubTileId(0, 0, 30));
        EXPECT_EQ(tiles[0]->getOffset(), 9);
        const auto nodes = tree->GetNodes(world(level), 0, root);
        for (const auto& n : nodes) EXPECT_LE(n->getTileId().GetLevel(), 30);
    }
    EXPECT_EQ(tree->getNodesToLeaf(JubTilePointF{0, 0}, 0).size(), 31);
    JubTileId deep(0, 0, 1000);
    EXPECT_EQ(tree->getNode(deep)->getTileId().GetLevel(), 30);
    EXPECT_EQ(tree->getNode(deep, 0)->getTileId().GetLevel(), 30);
}

TEST(QuadTreeBlock, ChildOutsideThePayloadIsNoChild) {
    struct Case {
        int32_t child;
        bool present;
    } cases[] = {{28, true}, {37, false}, {1000, false}, {-5, false}, {0, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> payload = node({0, c.child, 0, 0}, {1});
        const std::vector<uint8_t> child = node({0, 0, 0, 0}, {2});
        payload.insert(payload.end(), child.begin(), child.end());
        const auto tree = rawTree(payload);
        JubTileId t(1, 0, 1);
        const JubQuadTreeNodePtr found = tree->getNode(t, 0);
        EXPECT_EQ(found->getTileId().GetLevel(), c.present ? 1 : 0) << c.child;
        JubTileId root = JubTileId::Root();
        EXPECT_EQ(tree->getNode(root)->isLeaf(), !c.present) << c.child;
    }
}

TEST(QuadTreeBlock, KeyBits) {
    const auto tree = rawTree(node({0, 0, 0, 0}, {(uint64_t(3) << 48) | 0x12345, 0xFFFFFFFFFFFFFFFFULL}));
    JubTileId root = JubTileId::Root();
    const auto n = tree->getNode(root);
    EXPECT_EQ(n->getLayerOffset(3), 0x12345);
    EXPECT_EQ(n->getLayerOffset(0xFFFF), 0xFFFFFFFFFFFFLL);
    EXPECT_FALSE(n->containsLayer(-1));
}

TEST(QuadTreeBlock, ShortRecordsThrow) {
    struct Case {
        std::vector<uint8_t> payload;
        const char* text;
    } cases[] = {
        {{1, 2, 3}, "Error reading quad tree node"},
        {[] {
             auto n = node({0, 0, 0, 0}, {1, 2});
             n.resize(n.size() - 3);
             return n;
         }(),
         "Error reading tile key"},
    };
    for (const Case& c : cases) {
        const auto tree = rawTree(c.payload);
        EXPECT_EQ(thrownText([&] { tree->GetFrameTiles(world(3), 0); }), c.text);
        // The tree stays usable: the lock was released.
        EXPECT_EQ(thrownText([&] { tree->GetFrameTiles(world(3), 0); }), c.text);
    }
}

// A tree is read whole into memory at its first query while it is small; a node whose keys run
// past the payload, and every node of a tree too large to be kept, are read from the device as
// before, with the same keys.
TEST(QuadTreeBlock, NodesReadWholeOrFromTheDeviceGiveTheSameKeys) {
    const uint64_t first = (uint64_t(2) << 48) | 0x777, second = (uint64_t(5) << 48) | 0x999;
    struct Case {
        int filler;         // bytes after the two nodes
        Int64 payloadSize;  // -1: the device's size
    } cases[] = {{0, -1}, {0, 28 + 20}, {0, 28 + 20 + 4}, {(1 << 20) + 1, -1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> payload = node({0, 28, 0, 0}, {first});
        const std::vector<uint8_t> child = node({0, 0, 0, 0}, {first, second});
        payload.insert(payload.end(), child.begin(), child.end());
        payload.resize(payload.size() + (size_t)c.filler, 0xEE);
        const auto tree = rawTree(payload, c.payloadSize);
        for (int pass = 0; pass < 2; pass++) {
            JubTileId t(1, 0, 1);
            const JubQuadTreeNodePtr found = tree->getNode(t, 2);
            ASSERT_EQ(found->getTileId().GetLevel(), 1) << c.filler << " " << c.payloadSize;
            EXPECT_EQ(found->getLayerOffset(2), 0x777);
            EXPECT_EQ(found->getLayerOffset(5), 0x999);
            JubTileId root = JubTileId::Root();
            EXPECT_EQ(tree->getNode(root)->getLayerOffset(2), 0x777);
        }
    }
}

JubBlockPtr block(uint16_t id, const std::vector<uint8_t>& payload) {
    return JubBlockPtr(new JubBlock(chart_test::qbytes(payload), (JubBlockId)id, JubBlockFlags_None, 0));
}

std::vector<uint8_t> tileIndexPayload(std::vector<int64_t> children,
                                      std::vector<std::array<int64_t, 3>> pointers) {
    std::vector<uint8_t> out;
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    for (int64_t c : children) put(uint64_t(c), 8);
    for (const auto& p : pointers) {
        put(uint64_t(p[0]), 4);
        put(uint64_t(p[1]), 4);
        put(uint64_t(p[2]), 8);
    }
    return out;
}

TEST(TileIndexBlock, Decoding) {
    const JubTileIndex index(
        block(4, tileIndexPayload({100, 0, -4, 300}, {{2, 7, 55}, {1, 0, 66}, {2, 9, 77}})));
    EXPECT_EQ(index.TopLeft(), 100);
    EXPECT_EQ(index.BottomLeft(), -4);
    EXPECT_EQ(index.Child(3), 300);
    EXPECT_FALSE(index.IsLeaf());
    EXPECT_TRUE(index.HasSomeChildren());
    EXPECT_FALSE(index.HasAllChildren());
    EXPECT_EQ(index.tiles.size(), 2u);
    EXPECT_EQ(index.GetOffset(2), 77);  // the later record
    EXPECT_EQ(index.TilePointer(2).Flags, 9u);
    EXPECT_EQ(thrownText([&] { index.GetOffset(5); }), "Layer does not exist!");
    // A look-up of an absent layer gives a zero record and leaves the index as it was.
    EXPECT_EQ(index.TilePointer(5).Offset, 0);
    EXPECT_EQ(index.TilePointer(5).LayerId, 5);
    EXPECT_FALSE(index.ContainsLayer(5));

    // Another block id: no children, the whole payload is tile pointers.
    const JubTileIndex other(block(5, tileIndexPayload({}, {{1, 0, 10}, {3, 0, 30}})));
    EXPECT_TRUE(other.IsLeaf());
    EXPECT_EQ(other.GetOffset(3), 30);

    // Fewer than 32 bytes: the offsets present, the rest 0.
    std::vector<uint8_t> shortPayload = tileIndexPayload({9}, {});
    const JubTileIndex partial(block(4, shortPayload));
    EXPECT_EQ(partial.TopLeft(), 9);
    EXPECT_EQ(partial.TopRight(), 0);
    EXPECT_TRUE(partial.tiles.empty());
}

TEST(TileIndexBlock, PointerCutShort) {
    for (int extra = 0; extra < 16; ++extra) {
        std::vector<uint8_t> payload = tileIndexPayload({0, 0, 0, 0}, {{1, 0, 10}, {2, 0, 20}});
        payload.resize(payload.size() + extra, 0xAB);
        const std::string thrown = thrownText([&] { JubTileIndex index(block(4, payload)); });
        EXPECT_EQ(thrown, extra == 0 ? "" : "Error decoding tile pointer") << extra;
    }
}

}  // namespace
