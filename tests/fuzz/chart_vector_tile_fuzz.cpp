// Vector tile blocks loaded against a chart of nine features and an ENC table: the input's first
// byte chooses the block id, the opaque flag, the load options and what the view shows; the rest
// is the payload. Every accepted tile's objects are asked whether they show and are prepared, the
// tile is drawn whole and by run into a small image, and its objects are selected.

#include <stdint.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "chart_fuzz_files.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_features.h"

using namespace JubLib;

namespace {
QSharedPointer<JubFile> s_file;
volatile double s_sink;  // keeps the reads
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    tessix_test::ChartWriter w = tessix_test::sampleTileFeatures({1, 2, 3, 5, -1, 0, 4, 7, 6}, 9.0f);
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
        drawing->m_viewOptions = view;
        drawing->m_settings.reset(new JubSettings);
        const JubContextPtr context(new JubContext({}, view, drawing->m_settings, 1));
        QImage image(8, 8, QImage::Format_RGB16);
        QPainter painter(&image);
        for (const JubVectorObject& o : tile->objects()) {
            sum += o.isVisible(s_file, context, drawing);
            const JubFeaturePtr f = o.feature();
            sum += f->PreRender(0, drawing, o.geometry(), tile, QTransform(), 1.0);
            sum += f->Render(painter, 1.0 / 8, drawing, o.geometry(), tile->tileRenderAssets(), context);
        }
        tile->SetRenderAssets(drawing);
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
