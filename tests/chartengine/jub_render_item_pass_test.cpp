// Render items drawn within an item pass (styles, fonts and label images looked up once for the
// pass, labels and icons blended without moving the painter) give the pixels of the same items drawn
// one by one outside a pass.
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <vector>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_composite_tile.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_frames.h"
#include "render_test_util.h"
#include "tile_test_util.h"

using namespace JubLib;
using chart_test::qpath;

namespace item_pass_test {

// Draws every tile handed over, so that the frame keeps the tiles and their items.
class Drawer : public JubTileCallbackInterface {
public:
    JubFrame* frame = nullptr;
    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr info) override {
        JubTilePtr rendered;
        frame->RenderTile(frame->m_previousOptions, tileId, info, rendered, true, true, 256, 0);
        return true;
    }
};

class NoProgress : public JubRenderProgressCallbackInterface {
public:
    void RenderProgressCallback() override {}
};

struct Placed {
    JubRenderItem item;
    QTransform toFrame;
    JubRenderAssetsPtr assets;
};

// Every item of the frame's drawn tiles, in the order and place the frame's pass draws them, turned
// by the view's rotation.
std::vector<Placed> itemsOf(JubFrame& frame, const JubViewPtr& view) {
    std::vector<Placed> out;
    for (const JubTilePtr& tile : frame.GetRenderedTiles()) {
        JubFileWeakPtr tileFile = tile->file();
        if (const auto* composite = dynamic_cast<const JubCompositeTile*>(tile.data()))
            if (tileFile.isNull()) tileFile = composite->sourceFile();
        for (const JubRenderItem& item : *tile->GetRenderItems()) {
            const JubFilePtr file = (item.m_jubFile.isNull() ? tileFile : item.m_jubFile).toStrongRef();
            const auto found =
                file ? frame.GetRenderAssetsMap()->find(file) : frame.GetRenderAssetsMap()->end();
            if (found == frame.GetRenderAssetsMap()->end()) continue;
            out.push_back({item, view->GridTileToFrame(tile->TileId()), found->second});
        }
    }
    return out;
}

QImage drawn(std::vector<Placed> items, int w, int h, double rotation, QPointF shift) {
    QImage image(w, h, QImage::Format_RGB16);
    image.fill(QColor(120, 180, 230));
    QPainter painter(&image);
    painter.translate(shift);
    const QSharedPointer<JubTextPlotInterface> checker(
        new JubFrame::RectangleOverlapChecker(QRectF(0, 0, w, h), false, false));
    for (Placed& p : items)
        p.item.Render(painter, p.toFrame, p.assets->presentation(), p.assets, 5, rotation, checker);
    return image;
}

JubMMPointF mm(double x, double y) {
    JubMMPointF p;
    p.x = x;
    p.y = y;
    return p;
}

// The labelled frame chart's points (icons and labels of one text style, the same texts on every
// tile) north up and turned, the painter plain and moved: drawn in a pass, twice (the second time
// every label's image is kept), they give the pixels of each item drawn alone outside a pass.
TEST(RenderItemPass, ItemsDrawnInAPassGiveThePixelsOfItemsDrawnAlone) {
    chart_test::guiApp();
    tessix_test::FrameChartSpec spec;
    spec.level = 5;
    spec.pointsPerTile = 40;
    spec.labelled = true;
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::frameChart(spec).write(dir.file("frame.jub")));
    const JubFileWithBackgroundPtr set = JubFileWithBackground::Create();
    set->AddFile(JubFile::Create(JubFileSourceFile::Create(qpath(dir.file("frame.jub")))));
    const double ec = WebMercator::ec;
    for (const double rotation : {0.0, 0.4}) {
        const JubViewPtr view(
            new JubView(400, 300, ec / (256.0 * 32), rotation, mm((0.6 - 0.5) * ec, (0.5 - 0.3) * ec), 192));
        JubFrame frame;
        frame.SetFile(set);
        frame.SetView(view);
        const QSharedPointer<Drawer> drawer(new Drawer);
        drawer->frame = &frame;
        ASSERT_TRUE(frame.RenderTiles(JubViewOptionsPtr(new JubViewOptions), drawer,
                                      QSharedPointer<NoProgress>(new NoProgress), 256, 0, -1));
        const std::vector<Placed> items = itemsOf(frame, view);
        int labels = 0;
        for (const Placed& p : items) labels += p.item.HasText();
        ASSERT_GT(labels, 100) << items.size() << " items of " << frame.GetRenderedTiles().size() << " tiles";
        // On a plain painter and on one moved by a fraction of a pixel, which the pass's blends
        // take as they are.
        for (const QPointF shift : {QPointF(), QPointF(0.375, -0.5)}) {
            const QImage alone = drawn(items, 400, 300, rotation, shift);
            const JubRenderItemPass pass;
            for (int round = 0; round < 2; round++)
                EXPECT_TRUE(drawn(items, 400, 300, rotation, shift) == alone)
                    << "rotation " << rotation << " moved " << shift.x() << " round " << round;
        }
    }
}

}  // namespace item_pass_test
