// The frame's placed labels, kept in cells, meet a box as checking every placed box does: boxes on
// cell borders, far off the frame, over many cells, of no width or turned inside out (which
// QRect::intersects still meets), and after the list was emptied.

#include <gtest/gtest.h>

#include <random>

#include "chartengine/render/jub_render_item_filter.h"

using namespace JubLib;

namespace {

bool linear(const std::vector<QRect>& plotted, const QRect& box) {
    for (const QRect& p : plotted)
        if (box.intersects(p)) return true;
    return false;
}

JubPlottedItem placed(const QRect& box) {
    JubPlottedItem p;
    p.m_pixelLocation = box;
    return p;
}

// Boxes of every awkward kind about a few cell borders (multiples of 64).
QRect awkward(std::mt19937& rng) {
    std::uniform_int_distribution<int> near(-3, 3), cell(-2, 2), size(0, 40), kind(0, 9);
    const int x = cell(rng) * 64 + near(rng), y = cell(rng) * 64 + near(rng);
    switch (kind(rng)) {
        case 0:
            return QRect();
        case 1:
            return QRect(x, y, 0, size(rng));  // no width
        case 2:
            return QRect(QPoint(x, y), QPoint(x - size(rng) - 2, y - size(rng) - 2));  // inside out
        case 3:
            return QRect(x, y, 64 * 6 + size(rng), 64 * 4);  // over many cells
        case 4:
            return QRect(x + 1000000000, y - 1000000000, size(rng) + 1, size(rng) + 1);  // far off
        default:
            return QRect(x, y, size(rng) + 1, size(rng) + 1);
    }
}

TEST(PlottedItems, MeetABoxAsEveryBoxChecked) {
    std::mt19937 rng(158);
    for (int round = 0; round < 20; round++) {
        std::vector<QRect> boxes;
        JubPlottedItems plotted;
        for (int i = 0; i < 300; i++) {
            const QRect box = awkward(rng);
            ASSERT_EQ(plotted.collides(box), linear(boxes, box))
                << "round " << round << " box " << i << " " << box.x() << "," << box.y() << " " << box.width()
                << "x" << box.height();
            // As declutter does, mostly: a box that meets none is placed.
            if (!linear(boxes, box) || i % 7 == 0) {
                plotted.append(placed(box));
                boxes.push_back(box);
            }
        }
        ASSERT_EQ(plotted.size(), (qsizetype)boxes.size());
        for (size_t i = 0; i < boxes.size(); i++) EXPECT_EQ(plotted[(qsizetype)i].m_pixelLocation, boxes[i]);
    }
}

TEST(PlottedItems, EmptiedMeetNothingOfBefore) {
    JubPlottedItems plotted;
    plotted.append(placed(QRect(0, 0, 10, 10)));
    plotted.append(placed(QRect(-70, -70, 5, 5)));
    EXPECT_TRUE(plotted.collides(QRect(5, 5, 2, 2)));
    EXPECT_TRUE(plotted.collides(QRect(-66, -66, 1, 1)));
    plotted.clear();
    EXPECT_TRUE(plotted.isEmpty());
    EXPECT_FALSE(plotted.collides(QRect(5, 5, 2, 2)));
    plotted.append(placed(QRect(300, 300, 10, 10)));
    EXPECT_FALSE(plotted.collides(QRect(5, 5, 2, 2)));
    EXPECT_TRUE(plotted.collides(QRect(305, 305, 2, 2)));
    // Far past the frame a box over too many cells is checked with every placed box.
    EXPECT_TRUE(plotted.collides(QRect(-1000000, -1000000, 2000000, 2000000)));
}

}  // namespace
