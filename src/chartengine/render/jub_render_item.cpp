#include "chartengine/render/jub_render_item.h"

#include <QtGui/QPainter>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_text_utils.h"
#include "chartengine/tiles/jub_sounding.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "chartengine/tiles/jub_vector_object.h"

namespace JubLib {

namespace {
JubRenderItemRenderHook s_hook;
}  // namespace

void JubSetRenderItemRenderHook(JubRenderItemRenderHook hook) {
    s_hook = std::move(hook);
}

void JubRenderItem::Render(QPainter& painter, QTransform transform, QSharedPointer<JubPresentation>,
                           QSharedPointer<JubRenderAssets>, int level, double,
                           QSharedPointer<JubTextPlotInterface>) {
    if (s_hook) s_hook(*this, painter, transform, level);
}

JubRenderItem::JubRenderItem(const JubVectorObject& object, QSharedPointer<JubFile>, JubTileId)
    : m_minLevel((sbyte)(object.record().RenderHints & 0x1F)), m_featureId(object.featureId()) {
    if (const JubFeature* feature = object.feature().data()) {
        m_maxLevel = feature->maxLevel();
        m_zOrder = feature->zOrder();
        m_featureType = feature->featureType();
    }
}

void JubRenderItem::SetText(const QString& text) {
    m_text = text.trimmed();
    m_hasText = !m_text.isEmpty();
}

QString JubRenderItem::ToString() const {
    QString s = QStringLiteral("feature: %1").arg(m_featureId);
    s += m_hasText ? QStringLiteral(", text: %1").arg(m_text) : QStringLiteral(", (no text)");
    s += QStringLiteral(", textIndex: %1").arg(m_textStyleIndex);
    s += m_hasIcon ? QStringLiteral(", iconIndex: %1").arg(m_iconIndex) : QStringLiteral(", (no icon)");
    s += m_hasDepth ? QStringLiteral(", depth: %1").arg(m_jubDepth.Meters()) : QStringLiteral(", (no depth)");
    return s;
}

JubRenderItem JubRenderItemFactory::CreateFromSounding(const JubVectorObject& object, JubSounding sounding,
                                                       QSharedPointer<JubFile> file, JubTileId tileId,
                                                       QSharedPointer<JubPresentation> presentation,
                                                       QSharedPointer<JubRenderAssets> renderAssets) {
    JubRenderItem item(object, file, tileId);
    const QSharedPointer<JubViewOptions> view = renderAssets ? renderAssets->viewOptions() : nullptr;
    JubDepth depth = sounding.depth();
    if (item.m_featureType != JubFeatureTypes_DepthSounding && view) depth = depth + view->offset();
    item.SetDepth(depth);
    item.m_positions->append(
        JubRenderPosition({sounding.position().x() / 256.0, sounding.position().y() / 256.0}, 0.0f));
    if (!view || !presentation) return item;
    const UInt32 categories = object.feature() ? object.feature()->categories() : 0;
    const bool unsafe =
        depth <= view->safetyDepth() &&
        (view->getHazardTypes().contains(item.m_featureType) || (view->getHazardCategories() & categories));
    const float scale = presentation->themeSetsTextSize() ? 1.0f : view->textScaleFactor();
    const Int32 textIndex = presentation->GetDepthSoundingTextIndex();
    item.m_textStyleIndex = textIndex;
    item.m_textureMapUuid =
        presentation->GetSoundingTextureUuid(textIndex, scale, unsafe ? QColor(255, 64, 0) : QColor());
    return item;
}

void JubRenderItem::RenderText(QPainter& painter, QPointF anchorLocation, JubPixelPoint offset,
                               const QString& text, QSharedPointer<QFont> font,
                               QSharedPointer<QPen> foregroundPen, QSharedPointer<QPen> outlinePen,
                               QSharedPointer<QFontMetrics>) {
    if (!font) throw JubException("Font is missing");
    if (!foregroundPen) return;
    painter.setFont(*font);
    JubTextUtils::drawOutlinedText(painter, anchorLocation - QPointF(offset.x, offset.y), text,
                                   *foregroundPen, outlinePen.data());
}

void JubRenderItem::RenderText(QPainter& painter, QRectF rect, int flags, const QString& text,
                               QSharedPointer<QFont> font, QSharedPointer<QPen> foregroundPen,
                               QSharedPointer<QPen> outlinePen) {
    if (!font || !foregroundPen) return;
    painter.setFont(*font);
    JubTextUtils::drawOutlinedText(painter, rect, flags, text, *foregroundPen, outlinePen.data());
}

void JubRenderItem::RenderIcon(QPainter& painter, QPointF anchorLocation,
                               QSharedPointer<QImage> iconTextureMap, const TextureInfoStruct& textureInfo) {
    if (!iconTextureMap) return;
    painter.drawImage(
        QRectF(anchorLocation.x() + textureInfo.DeltaX, anchorLocation.y() + textureInfo.DeltaY,
               textureInfo.Width, textureInfo.Height),
        *iconTextureMap,
        QRectF(textureInfo.OriginX, textureInfo.OriginY, textureInfo.Width, textureInfo.Height));
}

}  // namespace JubLib
