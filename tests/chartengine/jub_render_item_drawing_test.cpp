// Drawing primitives of render items, read back pixel by pixel.

#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_render_item.h"
#include "render_test_util.h"

using namespace JubLib;

namespace {

QImage clearImage(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Pixels of exactly that opaque colour.
int count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) n += image.pixel(x, y) == colour;
    return n;
}

TEST(RenderItemDrawing, TextIsOutlinedAroundItsBaselineOnlyWithAnOutlinePen) {
    chart_test::guiApp();
    const QSharedPointer<QFont> font(new QFont("DejaVu Sans"));
    font->setPixelSize(20);
    const QSharedPointer<QPen> black(new QPen(QColor(0, 0, 0))), white(new QPen(QColor(255, 255, 255)));
    for (bool outlined : {false, true}) {
        QImage image = clearImage(40, 40);
        {
            QPainter painter(&image);
            // Baseline at (10, 30) - (−2, 5) = (12, 25).
            JubRenderItem::RenderText(painter, QPointF(10, 30), JubPixelPoint{-2, 5}, "I", font, black,
                                      outlined ? white : QSharedPointer<QPen>(), {});
        }
        SCOPED_TRACE(outlined);
        EXPECT_GT(count(image, qRgb(0, 0, 0)), 10);
        EXPECT_EQ(count(image, qRgb(255, 255, 255)) > 10, outlined);
        // Nothing below the baseline but the outline's one pixel.
        for (int y = 27; y < 40; y++)
            for (int x = 0; x < 40; x++) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
        // The glyph starts right of the anchor's x less the offset.
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 11; x++) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    }
    QImage image = clearImage(4, 4);
    QPainter painter(&image);
    EXPECT_EQ(chart_test::thrownText([&] {
                  JubRenderItem::RenderText(painter, QPointF(0, 0), JubPixelPoint{}, "I", {}, black, white,
                                            {});
              }),
              "Font is missing");
}

TEST(RenderItemDrawing, IconCellLandsAtTheAnchorPlusItsDelta) {
    const QSharedPointer<QImage> sheet(new QImage(clearImage(4, 2)));
    sheet->fill(QColor(0, 0, 255));
    for (int y = 0; y < 2; y++)
        for (int x = 2; x < 4; x++) sheet->setPixel(x, y, qRgb(255, 0, 0));
    TextureInfoStruct cell;
    cell.OriginX = 2, cell.OriginY = 0, cell.Width = 2, cell.Height = 2;
    cell.DeltaX = -3, cell.DeltaY = 1;
    QImage image = clearImage(10, 10);
    {
        QPainter painter(&image);
        JubRenderItem::RenderIcon(painter, QPointF(5, 5), sheet, cell);
        JubRenderItem::RenderIcon(painter, QPointF(0, 0), {}, cell);
    }
    EXPECT_EQ(count(image, qRgb(255, 0, 0)), 4);
    EXPECT_EQ(count(image, qRgb(0, 0, 255)), 0);
    for (auto [x, y] : {std::pair{2, 6}, {3, 6}, {2, 7}, {3, 7}})
        EXPECT_EQ(image.pixel(x, y), qRgb(255, 0, 0));
}

}  // namespace
