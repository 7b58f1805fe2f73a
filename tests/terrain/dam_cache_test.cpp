// The block cache's slots, use list and refinement marker, and the load buffer.

#include <vector>

#include "dam_fixture.h"
#include "runtime/h_memory.h"
#include "terrain/dam_cache.h"

namespace {

using dam_test::DamLib;

TEST_F(DamLib, CacheOfTheChartTaskAndSlotOrder) {
    initCache(4096, 4096);
    EXPECT_EQ(gBlockCache.recordCount, 4096);
    DamTile owner{};
    DamBlockRecord* a = DamCache_TakeRecord(&owner, 0);
    DamBlockRecord* b = DamCache_TakeRecord(&owner, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(b->data, memory.data() + 4096);
    EXPECT_EQ(gBlockCache.head.next, b);  // most recently used first
    EXPECT_EQ(GetLoadedBlocks(), 2);
    DamCache_GiveBack(a);
    EXPECT_EQ(a->block, -1);
    EXPECT_EQ(a->tile, nullptr);
    EXPECT_EQ(DamCache_TakeRecord(&owner, 7)->id, 0);  // the slot given back is the next taken
    EXPECT_EQ(DamCache_TakeRecord(&owner, 8)->id, 2);
}

TEST_F(DamLib, SizesBeyondThePoolsAreRefusedNotFatal) {
    ReleaseBlockCache();
    struct {
        S32 records, size;
        bool own;
        S32 result;
    } cases[] = {
        {4096, 4096, true, 0},        // 16 MB from the pools
        {32766, 64, false, 0},        // records of 32766 slots exceed the largest request
        {32767, 64, false, 0},        // beyond the record limit
        {0, 4096, false, 0},
        {16, 0, false, 0},
        {16, 4096, true, 65536},
        {1000, 16, false, 16000},
    };
    for (const auto& c : cases) {
        memory.assign(c.own ? 0 : (size_t)c.records * (c.size > 0 ? c.size : 1), 0);
        EXPECT_EQ(InitBlockCache(c.records, c.size, c.own ? nullptr : memory.data()), c.result)
            << c.records << " x " << c.size;
        if (c.result == 0) {
            EXPECT_EQ(gBlockCache.records, nullptr);
            EXPECT_EQ(gBlockCache.freeIds, nullptr);
        }
        ReleaseBlockCache();
    }
    initCache(64, 4096);
}

TEST_F(DamLib, RefinementMarkerBoundsTheRelease) {
    DamTile owner{};
    for (S16& s : owner.blockSlot) s = -1;
    // Nothing is released before the first refinement.
    DamBlockRecord* r[6];
    for (int i = 0; i < 6; i++) {
        r[i] = DamCache_TakeRecord(&owner, i);
        owner.blockSlot[i] = (S16)r[i]->id;
    }
    EXPECT_EQ(DiscardUnusedBlocks(3), 0);
    EXPECT_EQ(DamTile_ReleaseUnusedBlocks(4), 4);

    BeginNewRefinement();
    EXPECT_EQ(GetLoadedBlocks(), 7);  // the marker counts once
    BeginNewRefinement();
    EXPECT_EQ(GetLoadedBlocks(), 7);
    EXPECT_EQ(gBlockCache.head.next, &gBlockCache.marker);

    // Blocks 4 and 5 are used in this pass; 0 is the least recently used of the others.
    DamCache_Touch(r[4]);
    DamCache_Touch(r[5]);
    EXPECT_EQ(DiscardUnusedBlocks(2), 2);
    EXPECT_EQ(owner.blockSlot[0], -1);
    EXPECT_EQ(owner.blockSlot[1], -1);
    EXPECT_NE(owner.blockSlot[2], -1);
    EXPECT_EQ(DamTile_ReleaseUnusedBlocks(10), 8);  // 2 and 3 go, then the marker stops it
    EXPECT_NE(owner.blockSlot[4], -1);
    EXPECT_NE(owner.blockSlot[5], -1);

    // After a pass that touched every block nothing is released.
    BeginNewRefinement();
    DamCache_Touch(r[4]);
    DamCache_Touch(r[5]);
    EXPECT_EQ(DamTile_ReleaseUnusedBlocks(5), 5);
    EXPECT_EQ(GetLoadedBlocks(), 3);
}

TEST_F(DamLib, LoadBufferOfTheCallerIsNeverFreed) {
    std::vector<U8> buffer(1048576);
    EXPECT_EQ(InitLoadBuffer(1048576, buffer.data()), 1);
    EXPECT_EQ(gLoadBuffer, buffer.data());
    EXPECT_EQ(gOwnsLoadBuffer, 0);
    ReleaseLoadBuffer();
    EXPECT_EQ(gLoadBuffer, nullptr);
    buffer[0] = 1;  // still the caller's

    EXPECT_EQ(InitLoadBuffer(65536, nullptr), 1);
    EXPECT_EQ(gOwnsLoadBuffer, 1);
    EXPECT_EQ(gLoadBufferSize, 65536);
    ReleaseLoadBuffer();
    // Larger than the pools serve: refused instead of a fatal reset.
    EXPECT_EQ(InitLoadBuffer(1048576, nullptr), 0);
    EXPECT_EQ(gLoadBufferSize, 0);
    ReleaseLoadBuffer();
}

}  // namespace
