// Contour label placement: the grid nest's fits and the candidates along chains.

#include "chartengine/query/jub_contour_label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chartengine/render/jub_geometry.h"

using namespace JubLib;

namespace {

// Defaults of the settings; leaf tiles get three over-zoomed levels.
JubContourLabel defaults(int overzoom = 3) {
    return JubContourLabel(4, 0.3, 100, 6, 60, overzoom);
}

JubGridNest leafNest() {
    return JubGridNest(4, 0.3, 3, JubContourLabelCallbackPtr());
}

// Every recorded label as (level, x in tile units, y in tile units, angle).
struct Label {
    int level;
    double x, y, angle;
};
std::vector<Label> labels(const JubContourLabel& placer) {
    std::vector<Label> out;
    for (int level = 0; level < placer.GetLevelCount(); level++)
        for (const JubRenderPosition& p : *placer.GetRenderPositions(level))
            out.push_back({level, p.m_location.x * 256, p.m_location.y * 256, p.m_angleRad});
    return out;
}

TEST(ContourLabel, LowestFitOnAnEmptyAndAnOccupiedNest) {
    EXPECT_EQ(defaults().GetLevelCount(), 4);
    EXPECT_EQ(defaults(0).GetLevelCount(), 1);
    JubGridNest nest = leafNest();
    const struct {
        double x, y;
        int want;
    } empty[] = {
        {0.1, 0.1, 0},    {0.26, 0.2, 3},  {0.25, 0.0, -1}, {0.25, 0.6, -1}, {0.25, 1.0, -1},
        {-0.01, 0.5, -1}, {0.5, 1.01, -1}, {1.0, 0.9, 0},  // x 1 is inside the last column's far edge
        {NAN, 0.5, -1},
    };
    for (const auto& c : empty) EXPECT_EQ(nest.LowestFit(c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_FALSE(nest.Fits(0, 0.1, 0.1));  // dead space at level 3
    EXPECT_TRUE(nest.Fits(0, 0.48, 0.48));
    EXPECT_FALSE(nest.Fits(0, 0.26, 0.2));
    EXPECT_TRUE(nest.Fits(3, 0.26, 0.2));
    EXPECT_TRUE(nest.Fits(4, 0.26, 0.2));  // beyond the finest level
    nest.Add(0, 0.1, 0.1, 0);
    EXPECT_EQ(nest.LowestFit(0.1, 0.1), -1);
    EXPECT_EQ(nest.LowestFit(0.2, 0.2), 1);
    EXPECT_EQ(nest.LowestFit(0.15, 0.15), 2);
    EXPECT_FALSE(nest.Fits(3, 0.1, 0.1));
}

TEST(ContourLabel, CandidatesAlongChainsAtTheirSpacing) {
    // One cell per tile and no dead space: every candidate fits somewhere unless its cell is taken
    // at every level, so the candidates' distances along the chain show.
    const auto along = [](const QVector<QPointF>& points) {
        JubContourLabel placer(1, 0.0, 100, 6, 60, 8);
        placer.add(points);
        std::vector<double> xs;
        for (const Label& l : labels(placer)) xs.push_back(std::round(l.x * 1000) / 1000);
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    EXPECT_EQ(along({{0, 100}, {200, 100}}), (std::vector<double>{1, 61, 121, 181}));
    EXPECT_EQ(along({{0, 100}, {200, 100}, {250, 100}}), (std::vector<double>{1, 61, 121, 181, 241}));
    QVector<QPointF> steps;
    for (int i = 0; i <= 25; i++) steps.append(QPointF(i * 10, 50));
    EXPECT_EQ(along(steps), (std::vector<double>{1, 61, 121, 181, 241}));
    // Segments reaching far off the tile keep their spacing and end.
    EXPECT_EQ(along({{0, 100}, {1e9, 100}}), (std::vector<double>{1, 61, 121, 181, 241}));
    EXPECT_EQ(along({{-1048576, 100}, {250, 100}}), (std::vector<double>{45, 105, 165, 225}));
    EXPECT_TRUE(along({{5, 5}}).empty());
    JubContourLabel silent(1, 0.0, 100, 0, 60, 8);
    silent.add(QVector<QPointF>{{0, 100}, {200, 100}});
    EXPECT_TRUE(labels(silent).empty());
    JubContourLabel stuck(1, 0.0, 100, 6, 0, 8);  // no spacing must not loop for ever
    stuck.add(QVector<QPointF>{{0, 100}, {200, 100}});
    EXPECT_TRUE(labels(stuck).empty());
}

TEST(ContourLabel, AnglesReadLeftToRight) {
    const struct {
        QPointF a, b;
        double angle;
    } cases[] = {
        {{10, 100}, {200, 100}, 0},         {{200, 100}, {10, 100}, 0},  // drawn right to left: folded by pi
        {{100, 10}, {100, 200}, -M_PI / 2}, {{100, 200}, {100, 10}, M_PI / 2},
        {{10, 200}, {200, 10}, M_PI / 4},   {{200, 10}, {10, 200}, M_PI / 4},
    };
    for (const auto& c : cases) {
        JubContourLabel placer(1, 0.0, 100, 6, 60, 8);
        placer.add(QVector<QPointF>{c.a, c.b});
        const std::vector<Label> got = labels(placer);
        ASSERT_FALSE(got.empty());
        for (const Label& l : got) EXPECT_NEAR(l.angle, c.angle, 1e-6) << c.a.x() << "," << c.a.y();
    }
}

TEST(ContourLabel, LinesLabelTheirFirstUnmaskedChainsAndKeepTheirCells) {
    std::vector<JubChain> chains;
    chains.push_back(JubChain(JubChainFlags_Masked, {{0, 20}, {250, 20}}));
    for (int i = 0; i < 150; i++) chains.push_back(JubChain(0, {{0, 1.0 + i}, {2, 1.0 + i}}));
    JubLineGeometry line(JubGeometryType_Line, chains);
    JubContourLabel placer(1, 0.0, 100, 6, 60, 0);
    placer.Add(line);
    // One cell: the first label takes it, every later one is dropped.
    EXPECT_EQ(labels(placer).size(), 1u);
    EXPECT_NEAR(labels(placer)[0].y, 1.0, 1e-9);

    // A grid fine enough for every chain: 100 of the 150 unmasked chains are labelled.
    JubContourLabel fine(256, 0.0, 100, 6, 60, 0);
    fine.Add(line);
    const std::vector<Label> got = labels(fine);
    ASSERT_EQ(got.size(), 100u);
    EXPECT_NEAR(got.back().y, 100.0, 1e-9);

    // New lists per feature, same cells: the line again finds every cell taken.
    fine.InitRenderPositions();
    EXPECT_TRUE(labels(fine).empty());
    fine.Add(line);
    EXPECT_TRUE(labels(fine).empty());
}

}  // namespace
