// Tile render info texts, the performance timer's interval and the performance store's eviction.

#include <gtest/gtest.h>

#include "chartengine/tiles/performance_timer.h"
#include "chartengine/tiles/tile_performance_store.h"
#include "chartengine/tiles/tile_render_info.h"

using namespace JubLib;

namespace {

TEST(TileRenderInfo, Texts) {
    EXPECT_EQ(TileRenderInfo(2, 1234).ToString().toStdString(), "No Frame Tile. Layer: 2 | Offset: 1234");
    QSharedPointer<JubQuadTreeNodeInterface> node;
    // A frame tile needs a source node: one read from a two-key root.
    QByteArray bytes(20, 0);
    bytes[16] = 1;
    bytes.append(QByteArray::fromHex("0900000000000000"));
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    node.reset(new JubQuadTreeNode(buffer, JubTileId(3, 5, 4), 0));
    const JubFrameTilePtr frame(new JubQuadTreeFrameTile(JubFileWeakPtr(), node, JubCommonAncestorPtr(),
                                                         JubTileId(12, 20, 6), 0, false, 0));
    const TileRenderInfo info(0, 9, frame);
    EXPECT_EQ(info.ToString().toStdString(),
              "Frame Tile source id: (3, 5) [4] | Frame tile id: (12, 20) [6] | Layer: 0 | Offset: 9 |");
    EXPECT_EQ(info.frameTilePtr(), frame);
    EXPECT_EQ(frame->getOffset(), 9);
}

TEST(PerformanceTimer, Elapsed) {
    struct Case {
        long beginS, beginUs, endS, endUs;
        double micro;
    } cases[] = {
        {10, 999999, 11, 1, 2.0},          {10, 0, 11, 1500000, 2500000.0},  // the end's microseconds carried
        {10, 2000001, 12, 5, 4.0},                                           // the begin's too
        {0, 0, 3000, 0, 3000.0 * 1000000},                                   // past 2147 s: no 32-bit wrap
        {5, 500, 5, 200, -300.0},
    };
    for (const Case& c : cases) {
        PerformanceTimer timer;
        timer.m_beginTime = {c.beginS, c.beginUs};
        timer.m_endTime = {c.endS, c.endUs};
        EXPECT_EQ(timer.Elapsed(), c.micro) << c.beginS << "." << c.beginUs;
    }
    PerformanceTimer timer;
    timer.Start();
    timer.Stop();
    EXPECT_GE(timer.Elapsed(), 0);
}

TilePerformanceMetricPtr renderTime(Int64 ms) {
    return TilePerformanceMetricPtr(new TilePerformanceMetrics(0, 0, ms, 0, 0));
}

TEST(TileRenderPerformanceStore, KeepsTheSlowest) {
    struct Case {
        bool worstToBest;
        int limit;
        std::vector<Int64> times;  // tile i has time times[i]
        std::vector<Int64> kept;   // in the store's order
    } cases[] = {
        {true, 2, {5, 7, 3}, {7, 3}},  // the fastest kept tile goes, then the new one comes
        {false, 2, {5, 7, 3}, {3, 7}},
        {true, 3, {4, 9, 1, 6}, {9, 6, 4}},
        {true, 0, {4, 9}, {9}},  // a limit below 1 keeps one
    };
    for (const Case& c : cases) {
        TileRenderPerformanceStore store(c.limit, c.worstToBest);
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_TRUE(store.add(JubTileId(int(i), 0, 5), renderTime(c.times[i])));
        std::vector<Int64> kept;
        for (const auto& item : store.ordered()) kept.push_back(item->renderTime());
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(store.size(), int(c.kept.size()));
        store.printOrdered();
    }
}

TEST(TileRenderPerformanceStore, SameTileTwice) {
    TileRenderPerformanceStore store(4, true);
    EXPECT_TRUE(store.add(JubTileId(1, 2, 3), renderTime(5)));
    // The same tile by its wrapped column.
    EXPECT_FALSE(store.add(JubTileId(1 + 8, 2, 3), renderTime(50)));
    ASSERT_EQ(store.ordered().size(), 1);
    EXPECT_EQ(store.ordered()[0]->renderTime(), 5);
}

}  // namespace
