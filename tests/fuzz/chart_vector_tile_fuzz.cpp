// Vector tile blocks loaded against a chart of nine features and an ENC table: the input's first
// byte chooses the block id, the opaque flag, the load options and what the view shows; the rest
// is the payload. Every accepted tile's objects are asked whether they show and are prepared, its
// render items are built and handed to a deeper tile, the tile is drawn whole and by run into a
// small image, and its objects are selected. A load with render items is made again for the
// items alone, which must hand out the same items or refuse the block the same way.

#include <stdint.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "chart_fuzz_files.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_enc_samples.h"
#include "fixtures/chart_features.h"

using namespace JubLib;

namespace {
QSharedPointer<JubFile> s_file;

// Every geometry in both drawing forms, with what an S-52 instruction would hand it.
void drawGeometries(const JubVectorTile& tile, const JubRenderAssetsPtr& drawing, QPainter& painter,
                    uint8_t control) {
    static const JubQImagePtr symbol = [] {
        JubQImagePtr image(new QImage(3, 2, QImage::Format_ARGB32));
        image->fill(Qt::red);
        return image;
    }();
    const JubEncRenderAssetsPtr enc(new JubEncRenderAssets(
        drawing, QPenPtr(new QPen(Qt::blue, 0.5, Qt::DashLine)), QBrushPtr(new QBrush(*symbol)),
        (control & 4) ? symbol : JubQImagePtr(), symbol));
    enc->setViewBox(QRect(0, 0, 3, 2));
    enc->setOverlayBrush(QBrushPtr(new QBrush(Qt::green, Qt::Dense4Pattern)));
    const QSharedPointer<JubTileRenderAssets> tileAssets(new JubTileRenderAssets);
    tileAssets->m_xOffset = 300;
    for (const JubVectorObject& o : tile.objects()) {
        JubGeometryInterface* const g = o.geometry();
        if (!g || !o.feature()) continue;
        try {
            for (int pass = 0; pass < 2 && !g->isPoint(); pass++)
                g->Render(painter, 1.0, drawing, o.feature(), tileAssets, {}, pass);
            g->Render(painter, 1.0, enc, o.feature(), tileAssets, {});
        } catch (const JubException&) {
            // Complex lines refuse chains of fewer than two points.
        }
        g->GetRenderPositionCount(true);
        if (const auto* line = dynamic_cast<const JubLineGeometry*>(g))
            line->CreateContourLinePossibilities();
    }
}
volatile double s_sink;  // keeps the reads

// The render items a load hands out (feature, text, depth, icon, places), or its refusal.
std::string loadOutcome(const QByteArray& bytes, JubBlockId id, JubBlockFlags flags,
                        const JubRenderAssetsPtr& assets, unsigned options) {
    const JubBlockPtr block(new JubBlock(bytes, id, flags, 0));
    try {
        const QSharedPointer<JubVectorTile> tile =
            JubVectorTile::Create(JubTileId(1, 1, 1), 0, block, s_file.toWeakRef(), assets, 0, true, options);
        std::string out;
        for (const JubRenderItem& i : *tile->GetRenderItems()) {
            out += std::to_string(i.m_featureId) + " " + i.m_text.toStdString() + " " +
                   std::to_string(i.m_hasDepth ? i.m_jubDepth.ToInt() : -1) + " " +
                   std::to_string(i.m_iconIndex);
            if (i.m_positions)
                for (const JubRenderPosition& p : *i.m_positions)
                    out += " " + std::to_string(p.m_location.x) + "," + std::to_string(p.m_location.y);
            out += "\n";
        }
        return out + "contours " + std::to_string(tile->contourLabelRenderItems().size());
    } catch (const JubException& e) {
        return std::string("refused: ") + e.what();
    } catch (const JubNotImplementedException& e) {
        return std::string("not implemented: ") + e.what();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    // Sounding figures are drawn in the presentation's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "chart_vector_tile_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    // Nine chart features of mixed types, symbols, labels and hazard definitions, one ENC feature.
    const float zOrders[] = {1, 2, 3, 5, -1, 0, 4, 7, 6};
    const int32_t types[] = {0, 1, 3, 5, 7, 17, 18, 0, 8};
    std::vector<tessix_test::DefinitionRecord> chartFeatures(9), enc(4);
    for (int i = 0; i < 9; i++) {
        tessix_test::DefinitionRecord& d = chartFeatures[(size_t)i];
        d.zOrder = zOrders[i];
        d.featureType = types[i];
        d.point = i % 5;
        d.line = i % 7;
        d.area = i % 3;
        d.hazardPoint = i % 2 ? 4 : -1;
        d.hazardLine = i % 3 ? 2 : -1;
        d.hazardArea = i % 4 ? 2 : -1;
    }
    enc[0].zOrder = 9;
    // The areas the safety contour runs between: a depth area 0 m deep, land, a depth area of
    // unknown depth.
    const uint16_t classes[] = {42, 71, 42};
    for (int i = 1; i < 4; i++) {
        enc[(size_t)i].zOrder = (float)(9 + i);
        enc[(size_t)i].featureType = 12;
        enc[(size_t)i].sourceId = classes[i - 1];
    }
    tessix_test::Bytes unused;
    tessix_test::encAttributes({tessix_test::encInt(87, 0)}, enc[1], unused);
    tessix_test::ChartWriter w = tessix_test::tileFeatureChart(chartFeatures, enc);
    w.setChain(tessix_test::ChainField::Presentation, w.chain(tessix_test::itemPresentationBlocks()));
    const std::string chart = chart_fuzz::folder() + "/vector.jub";
    if (!w.write(chart)) abort();
    s_file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(chart)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t control = data[0];
    const JubBlockId id = (control & 1) ? JubBlockId_EncTile : JubBlockId_VectorTile;
    const JubBlockFlags flags = (control & 2) ? JubBlockFlags_Opaque : JubBlockFlags_None;
    const unsigned options = (control >> 2) & 3;
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    view->SetSpotSounding(control & 16);
    if (control & 32) view->enableForcedHazards();
    JubRenderAssetsPtr assets;
    if (control & 64) {
        assets.reset(new JubRenderAssets);
        if (control & 128) assets->m_viewOptions = view;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), (qsizetype)(size - 1));
    if ((options & JubTileOptions_RenderItems) && assets && assets->m_viewOptions &&
        loadOutcome(bytes, id, flags, assets, options) !=
            loadOutcome(bytes, id, flags, assets, options | JubTileOptions_ItemsOnly))
        abort();
    const JubBlockPtr block(new JubBlock(bytes, id, flags, 0));
    try {
        const QSharedPointer<JubVectorTile> tile =
            JubVectorTile::Create(JubTileId(1, 1, 1), 0, block, s_file.toWeakRef(), assets, 0, true, options);
        double sum = 0;
        for (const JubVectorObject& o : tile->objects()) {
            for (const QPointF& p : o.points()) sum += p.x() + p.y();
            for (const JubSounding& s : o.soundings()) sum += s.position().x() + s.depth().ToInt();
        }
        const JubRenderAssetsPtr drawing(new JubRenderAssets);
        // Below the ENC depth areas (-1 m, of unknown depth) the edges between them and land
        // cross the safety depth.
        view->setSafetyDepth(size % 2 ? 5 : -2);
        view->addHazardType(JubFeatureTypes_General);
        if (control & 8) view->enableSymbolHighlight();
        drawing->m_viewOptions = view;
        drawing->m_settings.reset(new JubSettings);
        const JubContextPtr context =
            JubContextIfComplete(s_file->GetPresentation(), view, drawing->m_settings, 1);
        QImage image(8, 8, QImage::Format_RGB16);
        QPainter painter(&image);
        for (const JubVectorObject& o : tile->objects()) {
            sum += o.isVisible(s_file, context, drawing);
            const JubFeaturePtr f = o.feature();
            sum += f->PreRender(0, drawing, o.geometryPtr(), tile, QTransform(), 1.0);
            sum += f->Render(painter, 1.0 / 8, drawing, o, tile->tileRenderAssets(), context);
        }
        drawing->m_presentation = s_file->GetPresentation();
        const JubRenderAssetsPtr sized(new JubRenderAssets(drawing->m_presentation, drawing->m_settings));
        sized->SetViewOptions(view);
        if (control & 16) view->enableDepthShading();
        view->setDepthSources(control >> 6);
        drawGeometries(*tile, sized, painter, control);
        tile->SetRenderAssets(drawing);
        tile->createRenderItems(true);
        const JubRenderItemVectorPtr items =
            tile->GetRenderItems(QSharedPointer<JubTileId>(new JubTileId(2, 3, 2)));
        for (const JubRenderItem& item : *items)
            for (const JubRenderPosition& p : *item.m_positions)
                sum += p.m_location.x + item.m_jubDepth.ToInt();
        sum += tile->contourLabelRenderItems().size();
        tile->PreRender(JubTileId(2, 3, 2), 1.0);
        painter.scale(8, 8);
        tile->Render(painter, 1.0 / 8, JubTileId(2, 3, 2), control & 1, false, true, QTransform());
        for (double z = -100, next; (next = tile->GetNextObjectZOrder(z)) > z; z = next) {
            sum += next;
            tile->RenderZOrder(painter, 1.0 / 8, next, JubTileId(1, 1, 1), control & 2,
                               QTransform::fromScale(2, 2));
        }
        sum += tile->SelectObjects(3, {}, {}).size() +
               tile->SelectObjects(3, JubGeometryType_Line, 0xFFFF).size();
        s_sink = sum;
    } catch (const JubException&) {
    } catch (const JubNotImplementedException&) {
    }
    return 0;
}
