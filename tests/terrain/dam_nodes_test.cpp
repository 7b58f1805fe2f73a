// Node records: fields, scales, child layouts and links, read only inside their block.

#include <set>
#include <vector>

#include "dam_fixture.h"
#include "runtime/h_memory.h"
#include "terrain_dump/terrain_walk.h"

namespace {

using dam_test::DamLib;
namespace dam = tessix_test::dam;

// Checks how one packed terrain record becomes a DamNode. The tests on this fixture set the root
// triangle by hand, pass raw bytes to DamNode_InitBlockNode, through parse or directly, and
// compare the decoded fields, child pointers and links. parse fills tree.nodes[1] on every call,
// so a later call overwrites the earlier result. Child pointers lead into the caller's byte
// vector, which must still be alive when they are compared. The last test leaves hand-made bytes
// for a generated tile and walks both of its trees.
class DamNodes : public ::testing::Test {
protected:
    DamTile tile{};
    DamTree tree{};

    void SetUp() override {
        tile.blockCount = 1000;
        tile.spacing = 16;
        // A different radius per level: the 999 expected at level 1 can only come from radii[1].
        for (int i = 0; i <= DAM_MAX_LEVELS; i++) tile.radii[i] = 1000 - i;
        DamTree_DamTree(&tree, &tile, 0);
        // Leaves room below the root; with a count of 1 the root, itself at level 1, gets no
        // children.
        tree.levelCount = 20;
        DamNode& root = tree.nodes[1];
        // The triangle is split at the middle of p1 and p2, here (8, 8), so a height delta is
        // added to the mean of z1 and z2 and z0 plays no part.
        root.p0 = {0, 0};
        root.p1 = {16, 0};
        root.p2 = {0, 16};
        root.z0 = 80;
        root.z1 = 40;
        root.z2 = 20;
        root.w0 = -6;
    }
    DamNode& parse(const std::vector<U8>& rec, bool normals = false, size_t cut = 0) {
        tile.hasNormals = normals;
        DamNode_InitBlockNode(&tree.nodes[1], nullptr, 0, rec.data(), rec.data() + rec.size() - cut);
        return tree.nodes[1];
    }
};

// A record is a flags byte, an optional S16 water level, the height delta, the error and, if the
// tile has normals, a U16 normal, low byte first. Bit 4 makes the delta S8, bit 5 the error U8.
// Values are halved, or multiplied by 4 when bit 7 is set: delta -10 gives 30 - 5 = 25, coarse -3
// gives 30 - 12 = 18. Bits 5 and 6 together announce the water level and are cleared from the
// stored flags, so 0x61 ends as 0x01 with the wide delta and error.
TEST_F(DamNodes, FieldsAndScales) {
    struct {
        const char* what;
        std::vector<U8> rec;
        bool normals;
        S32 zMid, error, wMid;
        U16 normalMid;
        U8 flags;
    } cases[] = {
        // (z1 + z2) >> 1 = 30
        {"S16 delta, U16 error", {0x00, 0x0a, 0x00, 0x21, 0x00}, false, 35, 16, -6, 0, 0x00},
        {"S8 delta, U8 error", {0x30, 0xf6, 0x09}, false, 25, 4, -6, 0, 0x30},
        {"coarse, delta -3", {0x90, 0xfd, 0x02, 0x00}, false, 18, 8, -6, 0, 0x90},
        {"root with bit 6 reads its error", {0x50, 0x02, 0x07, 0x00}, false, 31, 3, -6, 0, 0x50},
        {"water level", {0x61, 0xf1, 0xff, 0x04, 0x00, 0x08, 0x00, 0x34, 0x12}, true, 32, 4, -8, 0x1234, 0x01},
        {"coarse water level", {0xe0, 0xfe, 0xff, 0x01, 0x00, 0x01, 0x00}, false, 34, 4, -8, 0, 0x80},
    };
    for (const auto& c : cases) {
        DamNode& n = parse(c.rec, c.normals);
        EXPECT_EQ(n.zMid, c.zMid) << c.what;
        EXPECT_EQ(n.error, c.error) << c.what;
        // Halving rounds down, so a stored -15 becomes -8. Records without a water level keep the
        // -6 set in root.w0.
        EXPECT_EQ(n.wMid, c.wMid) << c.what;
        EXPECT_EQ(n.normalMid, c.normalMid) << c.what;
        EXPECT_EQ(n.flags, c.flags) << c.what;
        EXPECT_EQ(n.level, 1);
        EXPECT_EQ(n.midX, 8);
        EXPECT_EQ(n.midY, 8);
        EXPECT_EQ(n.radius, 999);
        EXPECT_EQ(n.spacing, 16);
    }
    // flags 0x61: child 0's record follows the normal.
    DamNode& n = parse(cases[4].rec, true);
    EXPECT_EQ(n.child0Data, nullptr);  // nothing left for it
    std::vector<U8> withChild = cases[4].rec;
    withChild.insert(withChild.end(), {0x30, 0x00, 0x00});
    // n already refers to nodes[1], so this assigns the node to itself after parse has refilled
    // it.
    n = parse(withChild, true);
    // Flags, water level, delta, error and normal take 1 + 2 + 2 + 2 + 2 = 9 bytes.
    EXPECT_EQ(n.child0Data, withChild.data() + 9);
    EXPECT_EQ(n.dataEnd, withChild.data() + 12);
}

// Layout bits 0 and 1 say that child 0 and child 1 exist, bits 2 and 3 that the matching child is
// reached by a link. Links come first, 3 bytes each, then an inline child. Two inline children
// follow a U16 length L of the first: L = 18 puts child 0 at 3 + 2 = 5 and child 1 at 5 + 18 = 23.
TEST_F(DamNodes, ChildLayoutsAndLinks) {
    // A record of S8 delta and U8 error (3 bytes), then what its layout says.
    struct {
        std::vector<U8> tail;
        int inline0, inline1;  // offsets from the record's start, -1 none
        // A link is 24 bits, low byte first: the low 14 hold the offset, the upper 10 the block.
        // 05 30 4A reads as 0x4A3005, which gives offset 0x3005 = 12293 and block 296.
        S16 block0, block1;
        S32 offset0, offset1;
    } cases[] = {
        {{}, -1, -1, -1, -1, -1, -1},
        {{0x30}, 3, -1, -1, -1, -1, -1},
        {{0x30}, -1, 3, -1, -1, -1, -1},
        {{18, 0, 0x30}, 5, 23, -1, -1, -1, -1},  // layout 3, L = 18
        {{0x05, 0x30, 0x4A}, -1, -1, 296, -1, 12293, -1},
        {{0x05, 0x30, 0x4A, 0x30}, -1, 6, 296, -1, 12293, -1},
        {{0x01, 0x40, 0x00}, -1, -1, -1, 1, -1, 1},
        {{0x01, 0x40, 0x00, 0x30}, 6, -1, -1, 1, -1, 1},
        {{0x00, 0x40, 0x00, 0x02, 0xc0, 0x00}, -1, -1, 1, 3, 0, 2},
    };
    // Runs parallel to cases: entry i is the layout that tail i was written for, so both must
    // change together.
    int layouts[] = {0, 1, 2, 3, 5, 7, 10, 11, 15};
    for (size_t i = 0; i < sizeof layouts / sizeof layouts[0]; i++) {
        std::vector<U8> rec = {(U8)(0x30 | layouts[i]), 0x00, 0x00};
        rec.insert(rec.end(), cases[i].tail.begin(), cases[i].tail.end());
        rec.resize(rec.size() + 30, 0x30);  // room for the inline children
        DamNode& n = parse(rec);
        const U8* base = rec.data();
        EXPECT_EQ(n.child0Data, cases[i].inline0 < 0 ? nullptr : base + cases[i].inline0) << layouts[i];
        EXPECT_EQ(n.child1Data, cases[i].inline1 < 0 ? nullptr : base + cases[i].inline1) << layouts[i];
        EXPECT_EQ(n.child0Block, cases[i].block0) << layouts[i];
        EXPECT_EQ(n.child1Block, cases[i].block1) << layouts[i];
        EXPECT_EQ(n.child0Offset, cases[i].offset0) << layouts[i];
        EXPECT_EQ(n.child1Offset, cases[i].offset1) << layouts[i];
    }
    // Each of these sets a link bit without the bit of its child. The whole layout then yields no
    // children, even where the other child is marked, as in 6 or 9.
    for (int layout : {4, 6, 8, 9, 12, 13, 14}) {
        std::vector<U8> rec = {(U8)(0x30 | layout), 0, 0, 0x05, 0x30, 0x4A, 0x30, 0, 0};
        DamNode& n = parse(rec);
        EXPECT_TRUE(!n.child0Data && !n.child1Data && n.child0Block == -1 && n.child1Block == -1) << layout;
    }
}

TEST_F(DamNodes, RecordsAreReadOnlyInsideTheirBlock) {
    struct {
        const char* what;
        std::vector<U8> rec;
        size_t cut;
        // Block numbers must stay below this count: a link to block 296 fails in a tile of 296
        // blocks, whose last is 295.
        S32 blockCount;
        U16 levelCount;
    } cases[] = {
        {"record cut in its error", {0x01, 0x0a, 0x00, 0x21}, 0, 1000, 20},
        {"link cut short", {0x35, 0, 0, 0x05, 0x30}, 0, 1000, 20},
        {"inline child at the block's end", {0x31, 0, 0}, 0, 1000, 20},
        {"link to a block the tile lacks", {0x35, 0, 0, 0x05, 0x30, 0x4A}, 0, 296, 20},
        {"children below the last level", {0x33, 0, 0, 3, 0, 0x30, 0, 0, 0x30, 0, 0}, 0, 1000, 1},
    };
    for (const auto& c : cases) {
        tile.blockCount = (U16)c.blockCount;
        tree.levelCount = c.levelCount;
        DamNode& n = parse(c.rec, false, c.cut);
        EXPECT_TRUE(!n.child0Data && !n.child1Data && n.child0Block == -1 && n.child1Block == -1) << c.what;
    }
    // A length of layout 3 past the block: child 0 is there, child 1 is not.
    tile.blockCount = 1000;
    // The last case left a level count of 1, under which child 0 would be missing too.
    tree.levelCount = 20;
    // L = 40 would put child 1 at 5 + 40 = 45, beyond the 8 bytes given.
    std::vector<U8> rec = {0x33, 0, 0, 40, 0, 0x30, 0, 0};
    DamNode& n = parse(rec);
    EXPECT_EQ(n.child0Data, rec.data() + 5);
    EXPECT_EQ(n.child1Data, nullptr);
}

TEST_F(DamNodes, ChildGeometryAlternatesWithTheLevel) {
    std::vector<U8> rec = {0x30, 0x04, 0x00};  // zMid 32
    DamNode& root = parse(rec);
    // The record carries no normal, so one is set by hand to show that a child's normal0 is its
    // parent's normalMid.
    root.normalMid = 7;
    DamNode& c0 = tree.nodes[2];
    DamNode_InitBlockNode(&c0, &root, 0, rec.data(), rec.data() + rec.size());
    // Level 1 is odd: child 0 is (m; p2, p0).
    EXPECT_EQ(c0.level, 2);
    EXPECT_EQ(c0.p0.x, 8);
    EXPECT_EQ(c0.z0, 32);
    EXPECT_EQ(c0.normal0, 7);
    EXPECT_EQ(c0.p1.y, 16);
    EXPECT_EQ(c0.z1, 20);
    EXPECT_EQ(c0.p2.x, 0);
    EXPECT_EQ(c0.z2, 80);
    EXPECT_EQ(c0.w0, -6);
    EXPECT_EQ(c0.zMid, 52);  // (20 + 80) >> 1 + 2
    // This is the slot c0 refers to, so the checks on c0 have to come before it is refilled.
    DamNode& c1 = tree.nodes[2];
    DamNode_InitBlockNode(&c1, &root, 1, rec.data(), rec.data() + rec.size());
    EXPECT_EQ(c1.p1.x, 0);
    EXPECT_EQ(c1.p1.y, 0);
    EXPECT_EQ(c1.p2.x, 16);
    // Level 2 is even: child 0 is (m; p0, p1); errors are inherited from the parent.
    DamNode& g = tree.nodes[3];
    // Bit 6 without bit 5 means that no error is stored, so these two bytes are a complete record.
    // A root has no parent to inherit from and reads an error even with bit 6 set.
    std::vector<U8> inherit = {0x50, 0x00};
    DamNode_InitBlockNode(&g, &c1, 0, inherit.data(), inherit.data() + inherit.size());
    EXPECT_EQ(g.p1.x, c1.p0.x);
    EXPECT_EQ(g.p2.x, c1.p1.x);
    EXPECT_EQ(g.error, c1.error);
    EXPECT_EQ(g.level, 3);
}

// Generated tiles use every record form, and the walk finds every node the writer wrote.
TEST_F(DamLib, GeneratedTreesUseEveryRecordForm) {
    dam::Options o;
    o.k = 6;
    o.tilesX = o.tilesY = 1;
    o.blockSize = 1024;
    open(o);
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
    DamTile* t = gDatasetMgr.loaded[0];
    std::set<int> layouts;
    std::set<int> forms;
    long nodes = 0;
    for (int k = 0; k < 2; k++) {
        nodes += TERRAIN_lWalkTree(t, k, [&](const DamNode& n) {
            layouts.insert(n.flags & 15);
            // These are the flags after parsing. A water record such as 0x61 counts as form 0x00
            // here, because its two marker bits are gone.
            forms.insert(n.flags & 0xf0);
            EXPECT_LE(n.level, t->levelCount);
        });
    }
    EXPECT_GT(nodes, 2000);
    EXPECT_EQ(layouts, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    for (int f : {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x80, 0x90, 0xa0, 0xb0})
        EXPECT_TRUE(forms.count(f)) << std::hex << f;
}

}  // namespace
